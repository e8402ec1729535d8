#pragma once

// What a connection hands its engine, for a program that sends the same statement through Qt's
// own connection (a benchmark's plain baseline): the text of a statement as the engine of that
// kind receives it (on PostgreSQL a column's LIKE rewritten, like_text.h), and a value as the
// connection binds it (a date as "yyyy-MM-dd 00:00:00", a bool as 1 or 0, an empty text as the
// empty text). These are the routines the connection itself sends its statements through.
//
//   QSqlQuery q(conn.qtDatabase());
//   q.prepare(engineStatementText(conn.engine(), sql));
//   q.addBindValue(boundValue(QDate(2026, 3, 31), 0));

#include "platform/db/install_settings.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

namespace qorv {

QString engineStatementText(Engine engine, const QString& sql);
// Throws DbError for a value the connection refuses (a number that is not finite, a text it does
// not store); `position` (from 0) names the parameter in that message.
QVariant boundValue(const QVariant& value, int position);

// For a benchmark that sends again what a whole program sent (its windows open connections of
// their own): every connection opened from now on in this process (of this copy of the data
// layer; a section library carries its own) hands `watch` its serial number (from 1) with
// "OPEN" and its database (the file on SQLite, the server's name of it on PostgreSQL) once
// opened, then each statement as Connection::setStatementObserver hands it (which it takes the
// place of), and "CLOSE" as it closes. Statements of the opening itself (SQLite's pragmas) are
// not handed over. It may be called from any thread that opens a connection; an empty function
// stops it for connections opened later.
using ConnectionWatch = std::function<void(quint64 serial, const QString& engineSql, const QVariantList& values)>;
void watchNewConnections(ConnectionWatch watch);

}   // namespace qorv
