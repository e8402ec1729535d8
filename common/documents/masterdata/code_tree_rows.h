#pragma once
// The rows of a code tree (common/forms/masterdata/code_tree.h): a table with a code, a name and
// ParentCode, each row with the number of its children.

#include "platform/db/connection.h"

#include <QString>

#include <utility>

namespace qorv {

// What a code tree reads: a table with a code, a name and ParentCode.
struct CodeTreeTable
{
    CodeTreeTable(QString table, QString codeColumn, QString nameColumn)
        : table(std::move(table)), codeColumn(std::move(codeColumn)), nameColumn(std::move(nameColumn))
    { }

    QString table;
    QString codeColumn;
    QString nameColumn;
    // One more column read with each row (as "Extra"), for the node hook.
    QString extraColumn;
    // A row whose parent has no node hangs under the root; false: the load
    // fails with a DbError.
    bool orphansUnderRoot = false;
    // A node with children shows "Cl"; false: every node shows "C".
    bool childPictures = true;
};

// Each row as NodeCode, NodeName, ParentCode, Children (and Extra), in code order: parents
// before children (a child's code begins with its parent's). The names are the caller's own,
// never typed. Throws DbError.
RecordSet readCodeTreeRows(Connection& conn, const CodeTreeTable& source);

}   // namespace qorv
