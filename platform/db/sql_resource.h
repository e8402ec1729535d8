#pragma once
// Statements kept in .sql files compiled into the program as Qt resources: the server's own
// functions, triggers and grants (PostgreSQL), written as SQL rather than as C++ strings. The
// folder that owns the files reads them through a small routine of its own, which makes sure
// its resources are linked in and then calls sqlStatements():
//
//   const QStringList s = qorv::sqlStatements(QStringLiteral(":/database/server/ledger_guards.sql"),
//                                             {qorv::SqlBinding::identifier("role", roleName)});
//
// A file holds statements, each ended by ";" (a ";" inside a quoted text or a dollar-quoted
// body does not end it); a line comment ("--") or a block comment ("/* */", nested ones
// within it) outside them is dropped. "{{key}}" in a
// statement stands for a binding's text: a name quoted by quoteIdentifier(), a text, a list
// of texts or the arms of a CASE of texts, each quoted as a literal; nothing else reaches a
// placeholder.

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace qorv {

class SqlBinding
{
public:
    // `name` in double quotes (quoteIdentifier()).
    static SqlBinding identifier(const QString& key, const QString& name);
    // `text` in single quotes, each quote in it doubled (quoteLiteral()).
    static SqlBinding literal(const QString& key, const QString& text);
    // Each of `texts` quoted as literal(), joined by ", " (empty for no texts): the items of
    // an ARRAY[...] or an IN (...).
    static SqlBinding literals(const QString& key, const QStringList& texts);
    // The arms of a CASE over texts, one for each entry: WHEN 'text' THEN ARRAY['a', 'b']::text[],
    // every text quoted as literal(), the arms joined by a space.
    static SqlBinding caseArms(const QString& key, const std::vector<std::pair<QString, QStringList>>& arms);

    const QString& key() const { return key_; }
    const QString& text() const { return text_; }

private:
    SqlBinding(const QString& key, const QString& text) : key_(key), text_(text) { }
    QString key_;
    QString text_;
};

// The statements of `text`, split at each ";" that ends one, comments outside them dropped,
// each trimmed, with its placeholders filled from `bindings`. Throws std::logic_error for a
// placeholder no binding names, or a binding no statement uses.
QStringList splitSqlStatements(const QString& text, const std::vector<SqlBinding>& bindings = {});

// splitSqlStatements() of the resource at `path` (":/..."). Throws std::logic_error where the
// build holds no such resource.
QStringList sqlStatements(const QString& path, const std::vector<SqlBinding>& bindings = {});

// The digest (SHA-256, in hexadecimal) of `statements` in their order, each ended by a line
// feed: the version of what a set of statements installs, which changes with any of them.
QString statementsDigest(const QStringList& statements);

}   // namespace qorv
