#pragma once

// The system database qorvsysDataBase: the list of account sets, the backups
// made of them, Keepdesk's administrator password and the (unused) program
// file table. Keepdesk creates the database itself through the server
// administration and then calls createSystemDatabaseSchema on a connection to
// it; no row is inserted.
//
//   qorv::Connection sys = qorv::Connection::open(
//       qorv::ConnectionText::build(server, qorv::systemDatabaseName()), user, password);
//   qorv::createSystemDatabaseSchema(sys);

#include <QString>
#include <QVector>
#include "platform/db/table_def.h"

namespace qorv {

class Connection;

// "qorvsysDataBase"
QString systemDatabaseName();

// The tables of the system database, in creation order: what createSystemDatabaseSchema makes.
QVector<Table> systemTables();

// The number of characters a text column of the system database holds (its declared length),
// for limiting what a box takes: systemColumnLength("KeepSystem_DataBases", "Number") is 8.
// 0 for a column that is not a text of limited length.
int systemColumnLength(const QString& table, const QString& column);

// Creates the four tables in one transaction. Tables that exist already are
// kept with their rows, so running it again on a half-made system database
// only adds what is missing. Throws DbError when a statement fails; then
// nothing is left changed.
void createSystemDatabaseSchema(Connection& conn);

}   // namespace qorv
