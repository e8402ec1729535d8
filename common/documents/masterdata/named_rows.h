#pragma once
// The statements of the list-and-boxes form (common/forms/masterdata/list_boxes_form.h): rows
// of a small table known by their name (the first of their written columns), each write one
// transaction. The names of the table and columns are the window's own, never typed.

#include "platform/db/connection.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace qorv {

struct NamedRowTable
{
    QString table;
    QString nameColumn;
    QString orderColumn;        // the names' order; empty: by name
    QString systemFlagColumn;   // 1 marks a row of the system; empty: none is
};

// The names, trimmed, in their order. Throws DbError.
QStringList readRowNames(Connection& conn, const NamedRowTable& t);
// The row of a name (none when it is gone). Throws DbError.
RecordSet readNamedRow(Connection& conn, const NamedRowTable& t, const QString& name);
// The system flag column of the row of a name (none when it is gone). Throws DbError.
RecordSet readSystemFlag(Connection& conn, const NamedRowTable& t, const QString& name);
// Whether a row of the name is stored. Throws DbError.
bool rowNameStored(Connection& conn, const NamedRowTable& t, const QString& name);

// A text among the values of the two writes below that goes into a column of numbers is written
// as the number it stands for (columnValueOfText, common/documents/values/written_values.h); one
// that stands for none fails the write inside its transaction, as a DbError, and nothing is
// written.

// Adds a row of `values` to `columns`. Throws DbError.
void addNamedRow(Connection& conn, const NamedRowTable& t, const QStringList& columns, const QVariantList& values);

enum class NamedRowChange { Written, SystemRow };

// Writes `values` to `columns` of the row loaded as `loadedName`, locked until it is written: a
// row of the system is left alone, and a row gone meanwhile writes nothing. Throws DbError.
NamedRowChange changeNamedRow(Connection& conn, const NamedRowTable& t, const QString& loadedName,
                              const QStringList& columns, const QVariantList& values);

// Deletes the row of a name. Throws DbError (a foreign key: the row is in use).
void deleteNamedRow(Connection& conn, const NamedRowTable& t, const QString& name);

}   // namespace qorv
