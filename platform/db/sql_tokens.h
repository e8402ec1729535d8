// SQL text read token by token with the quoting rules of an engine: what the stored-query check
// and the data layer's rewriting of LIKE see is what the engine will see.
//
//   const qorv::sql::Lexed l = qorv::sql::lex(text, qorv::Engine::PostgreSql);
//   if (!l.error.isEmpty()) ...;                       // not closed, a NUL, ...
//   for (const qorv::sql::Token &t : l.tokens) ...      // t.begin, t.end: where it stands in `text`
#pragma once

#include "platform/db/install_settings.h"

#include <QPair>
#include <QString>
#include <QVector>

namespace qorv::sql {

enum class TokenKind { Word, QuotedName, Text, Number, Parameter, Symbol, Semicolon };

struct Token
{
    TokenKind kind;
    qsizetype begin;
    qsizetype end;
    QString value;   // a word in lower case, a quoted name's content, a symbol's character
};

struct Lexed
{
    QVector<Token> tokens;
    QVector<QPair<qsizetype, qsizetype>> comments;   // [begin, end) of each comment
    QString error;
};

// Splits `sql` into tokens as `engine` does:
//  - SQLite: '...', "...", `...` (a doubled quote stands for itself), [...]; -- comments to the
//    end of the line, /* */ comments not nested; $, @, : and # start named parameters (refused).
//  - PostgreSQL: '...', E'...' with backslash escapes, "...", $tag$...$tag$; -- comments to the
//    end of the line (\n or \r), /* */ comments nested; [ ] and ` are operators; $1 is refused.
// A NUL character is refused: the engines would stop reading there.
Lexed lex(const QString& sql, Engine engine);

}   // namespace qorv::sql
