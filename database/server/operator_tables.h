#pragma once

// The map of an operator's rights to the tables he may write on the server, and the tables and
// columns no operator reads or writes (operator_grants.h gives a login what they say). Text and
// lists only: the statement that grants from them runs on the server.

#include <QString>
#include <QStringList>

#include <vector>

namespace qorv::server {

// One row of the map of rights to tables: a function key of the tree
// (Sys_RoleFunction.FunctionCode) and the tables its windows write. An entry is a table's name
// (INSERT, UPDATE and DELETE of the table), or a table's name with columns in parentheses,
// "YW_printGDsubGX(wcFlag, scjhsx)" (UPDATE of those columns alone), for a window that writes
// only a few columns of a table other functions' windows write whole.
struct FunctionTables
{
    const char* functionKey;
    QStringList tables;
};

// An entry of a row, taken apart: the table and, for a column entry, its columns (empty for the
// whole table).
struct TableEntry
{
    QString table;
    QStringList columns;
};
TableEntry tableEntry(const QString& entry);

// The map, in one place. A table one of its rows names may be written only by
// an operator whose role has a function whose row names it; a table no row
// names, nor the guarded list (guarded_writes.h), no operator writes.
const std::vector<FunctionTables>& functionTables();

// The tables of the rights themselves, which no operator's role writes.
const QStringList& rightsTables();

// Tables no operator's role reads at all: the sessions, the bond of login to operator and the
// passwords waiting for their logins, which only the server's functions touch.
const QStringList& unreadTables();
// Columns of a rights table that no operator's role reads (the password hashes).
const QStringList& unreadColumns();

// The statement that makes the server's function xt_grant_operator_tables(login, operator),
// run by the owner's functions (sql/session_functions.sql): takes back what the login held on the
// account set's tables and grants it the table rights above for the operator's role as it
// stands, from the map, the rights' tables and their hidden columns of this build.
QString operatorTablesGrantFunction();

}   // namespace qorv::server
