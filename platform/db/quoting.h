// Names and texts quoted for a statement the server cannot bind them in (GRANT, CREATE
// DATABASE, SET ROLE, a function's body made from a list): pure text work, no connection.
//
//   conn.exec(QStringLiteral("GRANT %1 TO %2").arg(quoteIdentifier(role), quoteIdentifier(login)));
//   conn.exec(quotedStatement(QStringLiteral("ALTER ROLE %I PASSWORD %L"), {login, verifier}));
#pragma once

#include <QString>
#include <QStringList>

namespace qorv {

// `name` as an SQL identifier in double quotes, each double quote in it doubled: a role,
// database or table name that reaches a statement the server cannot bind it in.
QString quoteIdentifier(const QString& name);

// `text` as an SQL literal of PostgreSQL: in single quotes, each single quote doubled, and
// where it holds a backslash as an escape string (E'...') with each backslash doubled, so that
// it reads the same whatever standard_conforming_strings says.
QString quoteLiteral(const QString& text);

// `formatText` with each %I put as the next of `values` quoted as a name and each %L as a
// text, in order; "%%" stands for one "%". Throws DbError (Other) when the markers and the
// values do not count alike, or a "%" is followed by anything else.
QString quotedStatement(const QString& formatText, const QStringList& values);

}   // namespace qorv
