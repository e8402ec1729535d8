#pragma once
// The reads a document entry form makes of statements its window hands it: whether the base
// data a new document needs is there, and the ids of the documents the form steps through.

#include "platform/db/connection.h"

#include <QString>
#include <QVariantList>
#include <QVector>

namespace qorv {

// True when the statement gives at least one row. Throws DbError.
bool statementGivesARow(Connection& conn, const QString& sql, const QVariantList& values);

// The first column of every row of the statement, as ids; none for an empty statement.
// Throws DbError.
QVector<qint64> readIdColumn(Connection& conn, const QString& sql, const QVariantList& values);

}   // namespace qorv
