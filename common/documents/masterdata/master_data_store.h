#pragma once
// The reads and writes of the master-data form (common/forms/masterdata/): the records of one
// base-data table by code, the duplicate tests of code and name, the add, the change and the
// delete, each write one transaction. The names of tables and columns and the statements are the
// window's own, never typed.

#include "platform/db/connection.h"

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

namespace qorv {

// The table a master-data window keeps, by its code and name columns.
struct MasterDataTable
{
    QString table;
    QString codeColumn;
    QString nameColumn;
};

// The rows of a list statement. Throws DbError.
RecordSet readRecords(Connection& conn, const QString& listSql);
// The rows of a record statement whose "?" is the code. Throws DbError.
RecordSet readRecord(Connection& conn, const QString& recordSql, const QString& code);

// The delete a window without statements of its own runs: the record by its code.
QString recordDeleteStatement(const MasterDataTable& t);
// The list and record statements of a window that reads `from` (a table or a view) whole: every
// record in code order, and one record by its code ("?").
QString recordListStatement(const QString& from, const QString& codeColumn);
QString recordByCodeStatement(const QString& from, const QString& codeColumn);

// Whether a record of the code, of the name, or of the name under another code is stored.
// Throw DbError.
bool codeStored(Connection& conn, const MasterDataTable& t, const QString& code);
bool nameStored(Connection& conn, const MasterDataTable& t, const QString& name);
bool nameStoredElsewhere(Connection& conn, const MasterDataTable& t, const QString& name, const QString& code);
// The same after a refused write: a read that fails counts as none.
bool codeStoredQuietly(Connection& conn, const MasterDataTable& t, const QString& code);
bool nameStoredElsewhereQuietly(Connection& conn, const MasterDataTable& t, const QString& name, const QString& code);

// Whether one of the probe statements (one "?" each) finds a row for `value`. Throws DbError.
bool probesFind(Connection& conn, const QStringList& probes, const QVariant& value);

// Column and value of a written field.
using RecordValues = QVector<QPair<QString, QVariant>>;

// Adds the record (code, name and `values`) or changes the one of `code` (its name and `values`)
// in one transaction; `more` writes what the window keeps beside it in the same one. Throws
// DbError, and then nothing is written.
void writeRecord(Connection& conn, const MasterDataTable& t, bool adding, const QString& code, const QString& name,
                 const RecordValues& values, const std::function<void()>& more);

enum class RecordDelete { Deleted, InUse };

// Deletes the record of `code` by the window's statements in one transaction, unless one of the
// probes finds a row for it under the write lock (a reference saved meanwhile is seen): then
// nothing changes. `more` deletes what the window keeps beside it in the same one. Throws
// DbError (a foreign key: the record is in use), and then nothing changes.
RecordDelete deleteRecord(Connection& conn, const QStringList& statements, const QStringList& probes,
                          const QString& code, const std::function<void()>& more);

// Whether the record of `code` is in use: its delete statements, then `more`, and the probes run
// in a transaction that is rolled back; a foreign key refusal means in use. Throws any other
// DbError.
bool recordInUse(Connection& conn, const QStringList& statements, const QStringList& probes, const QString& code,
                 const std::function<void()>& more = {});

}   // namespace qorv
