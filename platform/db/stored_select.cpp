// The check that lets SQL texts stored in the database run only when they read.
#include "platform/db/connection.h"

#include <QSet>

namespace qorv {

namespace {

// Words that write, change the schema or the session, or run other statements. A stored
// read may use none of them outside string literals and quoted names.
const QSet<QString> &forbiddenWords()
{
    static const QSet<QString> words = {
        QStringLiteral("insert"), QStringLiteral("update"), QStringLiteral("delete"), QStringLiteral("merge"),
        QStringLiteral("upsert"), QStringLiteral("drop"), QStringLiteral("create"), QStringLiteral("alter"),
        QStringLiteral("truncate"), QStringLiteral("grant"), QStringLiteral("revoke"), QStringLiteral("exec"),
        QStringLiteral("execute"), QStringLiteral("call"), QStringLiteral("do"), QStringLiteral("attach"),
        QStringLiteral("detach"), QStringLiteral("pragma"), QStringLiteral("vacuum"), QStringLiteral("reindex"),
        QStringLiteral("analyze"), QStringLiteral("copy"), QStringLiteral("lock"), QStringLiteral("into"),
        QStringLiteral("set"), QStringLiteral("begin"), QStringLiteral("commit"), QStringLiteral("rollback"),
        QStringLiteral("savepoint"), QStringLiteral("release"), QStringLiteral("listen"), QStringLiteral("notify"),
        QStringLiteral("load"), QStringLiteral("prepare"), QStringLiteral("deallocate"), QStringLiteral("discard"),
        QStringLiteral("reset"), QStringLiteral("refresh"), QStringLiteral("cluster"), QStringLiteral("comment"),
        QStringLiteral("security"), QStringLiteral("nextval"), QStringLiteral("setval"), QStringLiteral("set_config"),
        QStringLiteral("load_extension"), QStringLiteral("pg_terminate_backend"), QStringLiteral("pg_cancel_backend"),
        QStringLiteral("lo_import"), QStringLiteral("lo_export"), QStringLiteral("pg_read_file"),
        QStringLiteral("pg_read_binary_file"), QStringLiteral("pg_ls_dir"), QStringLiteral("dblink"),
        QStringLiteral("dblink_exec"), QStringLiteral("pg_sleep"),
    };
    return words;
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

} // namespace

bool Connection::isReadOnlySelect(const QString &sql, QString *why)
{
    auto refuse = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    const int n = int(sql.size());
    QStringList words;
    bool statementEnded = false;
    int i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const int end = sql.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0)
                return refuse(QStringLiteral("unterminated comment"));
            i = end + 2;
            continue;
        }
        if (statementEnded)
            return refuse(QStringLiteral("more than one statement"));
        if (c == QLatin1Char(';')) {
            statementEnded = true;
            ++i;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            // A literal or a quoted name. Texts written E'...' take backslash escapes.
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            const bool backslashEscapes = c == QLatin1Char('\'') && i > 0
                && (sql.at(i - 1) == QLatin1Char('E') || sql.at(i - 1) == QLatin1Char('e'))
                && (i < 2 || !isWordChar(sql.at(i - 2)));
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar d = sql.at(i);
                if (backslashEscapes && d == QLatin1Char('\\')) {
                    i += 2;
                    continue;
                }
                if (d == close) {
                    if (i + 1 < n && sql.at(i + 1) == close && close != QLatin1Char(']')) {
                        i += 2;   // doubled quote inside the literal
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                ++i;
            }
            if (!closed)
                return refuse(QStringLiteral("unterminated quoted text"));
            continue;
        }
        if (c == QLatin1Char('$'))
            return refuse(QStringLiteral("dollar-quoted text is not allowed"));
        if (isWordChar(c)) {
            const int start = i;
            while (i < n && isWordChar(sql.at(i)))
                ++i;
            const QString word = sql.mid(start, i - start).toLower();
            if (words.isEmpty() && word != QLatin1String("select") && word != QLatin1String("with"))
                return refuse(QStringLiteral("only a SELECT statement may run here"));
            if (forbiddenWords().contains(word))
                return refuse(QStringLiteral("\"%1\" is not allowed in a stored query").arg(word.toUpper()));
            words << word;
            continue;
        }
        ++i;   // operators, parentheses, commas, placeholders
    }
    if (words.isEmpty())
        return refuse(QStringLiteral("empty statement"));
    if (words.first() == QLatin1String("with") && !words.contains(QLatin1String("select")))
        return refuse(QStringLiteral("only a SELECT statement may run here"));
    return true;
}

} // namespace qorv
