#include "platform/db/sql_tokens.h"

namespace qorv::sql {

namespace {

bool isBlank(char16_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

bool isDigit(char16_t c) { return c >= '0' && c <= '9'; }

// Both engines take letters, "_" and every character beyond ASCII as the start of a name, and
// also digits and "$" inside it.
bool isWordStart(char16_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80; }
bool isWordChar(char16_t c) { return isWordStart(c) || isDigit(c) || c == '$'; }

// The end (one past the closing quote) of the quoted part opening at `i`, or -1 when it is not
// closed. A doubled closing quote stands for itself where `doubled`; `backslash` escapes the
// next character (PostgreSQL's E'...').
qsizetype quotedEnd(const QString& sql, qsizetype i, char16_t close, bool doubled, bool backslash)
{
    const qsizetype n = sql.size();
    for (qsizetype j = i + 1; j < n; ++j) {
        const char16_t c = sql.at(j).unicode();
        if (backslash && c == '\\') {
            ++j;
            continue;
        }
        if (c != close)
            continue;
        if (doubled && j + 1 < n && sql.at(j + 1).unicode() == close) {
            ++j;
            continue;
        }
        return j + 1;
    }
    return -1;
}

}   // namespace

Lexed lex(const QString& sql, Engine engine)
{
    const bool pg = engine == Engine::PostgreSql;
    Lexed out;
    const qsizetype n = sql.size();
    auto at = [&](qsizetype k) -> char16_t { return k < n ? sql.at(k).unicode() : char16_t(0); };
    auto fail = [&](const QString& why) {
        out.error = why;
        return out;
    };
    qsizetype i = 0;
    while (i < n) {
        const char16_t c = at(i);
        if (c == 0)
            return fail(QStringLiteral("the text holds a NUL character"));
        if (isBlank(c)) {
            ++i;
            continue;
        }
        if (c == '-' && at(i + 1) == '-') {
            const qsizetype start = i;
            while (i < n && at(i) != '\n' && !(pg && at(i) == '\r'))
                ++i;
            out.comments.append({start, i});
            continue;
        }
        if (c == '/' && at(i + 1) == '*') {
            const qsizetype start = i;
            int depth = 1;
            i += 2;
            while (i < n && depth > 0) {
                if (pg && at(i) == '/' && at(i + 1) == '*') {
                    ++depth;
                    i += 2;
                } else if (at(i) == '*' && at(i + 1) == '/') {
                    --depth;
                    i += 2;
                } else {
                    ++i;
                }
            }
            if (depth > 0)
                return fail(QStringLiteral("a comment is not closed"));
            out.comments.append({start, i});
            continue;
        }
        const qsizetype start = i;
        auto quoted = [&](TokenKind kind, char16_t close, bool doubled, bool backslash, qsizetype from) {
            const qsizetype end = quotedEnd(sql, from, close, doubled, backslash);
            if (end < 0)
                return false;
            QString content = sql.mid(from + 1, end - from - 2);
            if (doubled)
                content.replace(QString(2, QChar(close)), QString(QChar(close)));
            out.tokens.append({kind, start, end, content});
            i = end;
            return true;
        };
        if (c == '\'') {
            if (!quoted(TokenKind::Text, '\'', true, false, i))
                return fail(QStringLiteral("a text is not closed"));
            continue;
        }
        if (c == '"' || (!pg && c == '`')) {
            if (!quoted(TokenKind::QuotedName, c, true, false, i))
                return fail(QStringLiteral("a quoted name is not closed"));
            continue;
        }
        if (!pg && c == '[') {
            if (!quoted(TokenKind::QuotedName, ']', false, false, i))
                return fail(QStringLiteral("a quoted name is not closed"));
            continue;
        }
        if (c == '$' && pg) {
            if (isDigit(at(i + 1)))
                return fail(QStringLiteral("parameters are written \"?\""));
            qsizetype j = i + 1;
            if (isWordStart(at(j))) {
                while (j < n && isWordChar(at(j)) && at(j) != '$')
                    ++j;
            }
            if (at(j) != '$')
                return fail(QStringLiteral("a \"$\" that opens no quoted text"));
            const QString tag = sql.mid(i, j + 1 - i);
            const qsizetype close = sql.indexOf(tag, j + 1);
            if (close < 0)
                return fail(QStringLiteral("a text is not closed"));
            out.tokens.append({TokenKind::Text, i, close + tag.size(), sql.mid(j + 1, close - j - 1)});
            i = close + tag.size();
            continue;
        }
        if (!pg && (c == '$' || c == '@' || c == ':' || c == '#'))
            return fail(QStringLiteral("parameters are written \"?\""));
        if (isWordStart(c)) {
            qsizetype j = i + 1;
            while (j < n && isWordChar(at(j)))
                ++j;
            if (pg && j == i + 1 && (c == 'e' || c == 'E') && at(j) == '\'') {
                if (!quoted(TokenKind::Text, '\'', true, true, j))
                    return fail(QStringLiteral("a text is not closed"));
                continue;
            }
            out.tokens.append({TokenKind::Word, i, j, sql.mid(i, j - i).toLower()});
            i = j;
            continue;
        }
        if (isDigit(c) || (c == '.' && isDigit(at(i + 1)))) {
            qsizetype j = i;
            while (isDigit(at(j)))
                ++j;
            if (at(j) == '.') {
                ++j;
                while (isDigit(at(j)))
                    ++j;
            }
            if (at(j) == 'e' || at(j) == 'E') {
                const qsizetype k = (at(j + 1) == '+' || at(j + 1) == '-') ? j + 2 : j + 1;
                if (isDigit(at(k))) {
                    j = k;
                    while (isDigit(at(j)))
                        ++j;
                }
            }
            out.tokens.append({TokenKind::Number, i, j, sql.mid(i, j - i)});
            i = j;
            continue;
        }
        const TokenKind kind = c == '?' ? TokenKind::Parameter : c == ';' ? TokenKind::Semicolon : TokenKind::Symbol;
        out.tokens.append({kind, i, i + 1, QString(QChar(c))});
        ++i;
    }
    return out;
}

}   // namespace qorv::sql
