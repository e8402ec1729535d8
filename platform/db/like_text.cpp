#include "platform/db/like_text.h"

#include "platform/db/sql_tokens.h"

#include <QSet>

namespace qorv {

namespace {

using sql::Token;
using sql::TokenKind;

bool isSymbol(const Token& t, char16_t c) { return t.kind == TokenKind::Symbol && t.value.at(0).unicode() == c; }

bool isWordIn(const Token& t, const QSet<QString>& words)
{
    return t.kind == TokenKind::Word && words.contains(t.value);
}

// Words that stand where a column could but never name one.
const QSet<QString>& notColumnNames()
{
    static const QSet<QString> words = {
        QStringLiteral("null"),
        QStringLiteral("true"),
        QStringLiteral("false"),
        QStringLiteral("end"),
        QStringLiteral("case"),
        QStringLiteral("not"),
        QStringLiteral("and"),
        QStringLiteral("or"),
        QStringLiteral("select"),
        QStringLiteral("where"),
        QStringLiteral("on"),
        QStringLiteral("when"),
        QStringLiteral("then"),
        QStringLiteral("else"),
        QStringLiteral("having"),
        QStringLiteral("distinct"),
        QStringLiteral("all"),
        QStringLiteral("any"),
        QStringLiteral("some"),
        QStringLiteral("exists"),
        QStringLiteral("like"),
        QStringLiteral("ilike"),
        QStringLiteral("escape"),
        QStringLiteral("is"),
        QStringLiteral("in"),
        QStringLiteral("between"),
        QStringLiteral("current_date"),
        QStringLiteral("current_time"),
        QStringLiteral("current_timestamp"),
        QStringLiteral("localtime"),
        QStringLiteral("localtimestamp"),
        QStringLiteral("current_user"),
        QStringLiteral("session_user"),
    };
    return words;
}

// Words after which a column begins an operand of its own: nothing before the column binds
// tighter than LIKE, so the column alone is LIKE's left side.
const QSet<QString>& wordsBeforeOperand()
{
    static const QSet<QString> words = {
        QStringLiteral("select"), QStringLiteral("where"),  QStringLiteral("and"),  QStringLiteral("or"),
        QStringLiteral("not"),    QStringLiteral("on"),     QStringLiteral("when"), QStringLiteral("then"),
        QStringLiteral("else"),   QStringLiteral("having"),
    };
    return words;
}

// Words that bind tighter than LIKE when they follow its pattern ("? COLLATE ...", "AT TIME ZONE").
const QSet<QString>& wordsBindingThePattern()
{
    static const QSet<QString> words = {QStringLiteral("collate"), QStringLiteral("at")};
    return words;
}

bool isName(const Token& t)
{
    return t.kind == TokenKind::QuotedName || (t.kind == TokenKind::Word && !notColumnNames().contains(t.value));
}

// The first token of the column reference (column, table.column or schema.table.column) that
// ends with token `last`, or -1 when the tokens there are no plain column reference.
qsizetype columnStart(const QVector<Token>& tokens, qsizetype last)
{
    if (last < 0 || !isName(tokens.at(last)))
        return -1;
    qsizetype first = last;
    for (int parts = 1; parts < 3 && first >= 2 && isSymbol(tokens.at(first - 1), '.') && isName(tokens.at(first - 2));
         ++parts)
        first -= 2;
    if (first == 0)
        return first;
    const Token& before = tokens.at(first - 1);
    const bool opens = isSymbol(before, '(') || isSymbol(before, ',') || isWordIn(before, wordsBeforeOperand());
    return opens ? first : -1;
}

// True when the token after LIKE's pattern (none at the end) ends the pattern there.
bool endsPattern(const QVector<Token>& tokens, qsizetype at)
{
    if (at >= tokens.size())
        return true;
    const Token& t = tokens.at(at);
    if (t.kind == TokenKind::Semicolon || isSymbol(t, ')') || isSymbol(t, ','))
        return true;
    return t.kind == TokenKind::Word && !wordsBindingThePattern().contains(t.value);
}

// An ESCAPE character that lower() leaves as it is, so that it still escapes in the lowered pattern.
bool keepsItsCase(const Token& t)
{
    return t.kind == TokenKind::Text && t.value.size() == 1 && t.value.toLower() == t.value
        && t.value.toUpper() == t.value;
}

bool isText(const Token& t, const char* value) { return t.kind == TokenKind::Text && t.value == QLatin1String(value); }

// Whether the tokens from `at` are '%' || ? || '%': a text anywhere in the value.
bool isAnywherePattern(const QVector<Token>& tokens, qsizetype at)
{
    return at + 6 < tokens.size() && isText(tokens.at(at), "%") && isSymbol(tokens.at(at + 1), '|')
        && isSymbol(tokens.at(at + 2), '|') && tokens.at(at + 3).kind == TokenKind::Parameter
        && isSymbol(tokens.at(at + 4), '|') && isSymbol(tokens.at(at + 5), '|') && isText(tokens.at(at + 6), "%")
        && tokens.at(at + 1).end == tokens.at(at + 2).begin && tokens.at(at + 4).end == tokens.at(at + 5).begin;
}

// Whether `sql` holds "like" in any case: asked of every statement a connection prepares or
// runs unprepared, so one pass over its ASCII characters; a text with others (which may fold
// to these letters) is searched as Qt compares without case.
bool mentionsLike(const QString& sql)
{
    const QChar* p = sql.constData();
    const qsizetype n = sql.size();
    const auto is = [&](qsizetype i, char16_t lower) { return (p[i].unicode() | 0x20) == lower; };
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i].unicode() > 0x7F)
            return sql.contains(QLatin1String("like"), Qt::CaseInsensitive);
        if (i + 3 < n && is(i, u'l') && is(i + 1, u'i') && is(i + 2, u'k') && is(i + 3, u'e'))
            return true;
    }
    return false;
}

}   // namespace

QString likeForPostgres(const QString& sql, bool* patternParameter)
{
    if (patternParameter)
        *patternParameter = false;
    if (!mentionsLike(sql))
        return sql;
    const sql::Lexed lexed = sql::lex(sql, Engine::PostgreSql);
    if (!lexed.error.isEmpty())
        return sql;
    const QVector<Token>& tokens = lexed.tokens;

    QString out;
    qsizetype copied = 0;   // sql up to here is in `out`
    for (qsizetype k = 0; k < tokens.size(); ++k) {
        if (tokens.at(k).kind != TokenKind::Word || tokens.at(k).value != QLatin1String("like"))
            continue;
        const bool negated =
            k > 0 && tokens.at(k - 1).kind == TokenKind::Word && tokens.at(k - 1).value == QLatin1String("not");
        const qsizetype columnLast = negated ? k - 2 : k - 1;
        const qsizetype columnFirst = columnStart(tokens, columnLast);
        if (columnFirst < 0 || tokens.at(columnFirst).begin < copied)
            continue;
        const qsizetype pattern = k + 1;
        if (pattern >= tokens.size()
            || (tokens.at(pattern).kind != TokenKind::Parameter && tokens.at(pattern).kind != TokenKind::Text))
            continue;
        // A text anywhere: '%' || ? || '%', whose value is lowered inside the pattern.
        const bool anywhere = isAnywherePattern(tokens, pattern);
        const qsizetype parameter = anywhere ? pattern + 3 : pattern;
        qsizetype after = anywhere ? pattern + 7 : pattern + 1;
        qsizetype escape = -1;
        if (after < tokens.size() && tokens.at(after).kind == TokenKind::Word
            && tokens.at(after).value == QLatin1String("escape")) {
            if (after + 1 >= tokens.size() || !keepsItsCase(tokens.at(after + 1)))
                continue;
            escape = after + 1;
            after += 2;
        }
        if (!endsPattern(tokens, after))
            continue;

        const Token& first = tokens.at(columnFirst);
        const Token& last = tokens.at(columnLast);
        const Token& p = tokens.at(parameter);
        out += QStringView(sql).mid(copied, first.begin - copied);
        out += QLatin1String("lower(");
        out += QStringView(sql).mid(first.begin, last.end - first.begin);
        out += QLatin1String("::text)");
        if (anywhere) {
            // The pattern made once a run, by a subquery the server runs before the rows: the
            // plan reads it as a value it does not know whatever the run's value, so a plan for
            // any value costs what a plan for one does and the server keeps it, rather than
            // planning every run; the pattern is not made again for each row either.
            const Token& like = tokens.at(k);
            const Token& end = tokens.at(after - 1);
            out += QStringView(sql).mid(last.end, like.end - last.end);
            out += QLatin1String(" (SELECT ");
            out += escape < 0 ? QLatin1String("") : QLatin1String("like_escape(");
            out += QLatin1String("'%' || lower(");
            out += QStringView(sql).mid(p.begin, p.end - p.begin);
            out += QLatin1String(") || '%'");
            if (escape >= 0) {
                out += QLatin1String(", ");
                out += QStringView(sql).mid(tokens.at(escape).begin, tokens.at(escape).end - tokens.at(escape).begin);
                out += QLatin1Char(')');
            }
            out += QLatin1Char(')');
            copied = end.end;
            continue;
        }
        out += QStringView(sql).mid(last.end, p.begin - last.end);
        out += QLatin1String("lower(");
        out += QStringView(sql).mid(p.begin, p.end - p.begin);
        out += QLatin1Char(')');
        copied = p.end;
        // A pattern opening with '%' has no prefix for a plan to know: any plan serves its values.
        if (patternParameter && p.kind == TokenKind::Parameter && !anywhere)
            *patternParameter = true;
    }
    if (copied == 0)
        return sql;
    out += QStringView(sql).mid(copied);
    return out;
}

}   // namespace qorv
