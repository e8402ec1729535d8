#include "platform/db/sql_resource.h"

#include "platform/db/quoting.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <stdexcept>

namespace qorv {

SqlBinding SqlBinding::identifier(const QString& key, const QString& name)
{
    return SqlBinding(key, quoteIdentifier(name));
}

SqlBinding SqlBinding::literal(const QString& key, const QString& text) { return SqlBinding(key, quoteLiteral(text)); }

SqlBinding SqlBinding::literals(const QString& key, const QStringList& texts)
{
    QStringList quoted;
    for (const QString& t : texts)
        quoted << quoteLiteral(t);
    return SqlBinding(key, quoted.join(QStringLiteral(", ")));
}

SqlBinding SqlBinding::caseArms(const QString& key, const std::vector<std::pair<QString, QStringList>>& arms)
{
    QStringList whens;
    for (const auto& [when, texts] : arms)
        whens << QStringLiteral("WHEN %1 THEN ARRAY[%2]::text[]").arg(quoteLiteral(when), literals(key, texts).text());
    return SqlBinding(key, whens.join(QLatin1Char(' ')));
}

namespace {

// The statements of a file as written, split at the semicolons that end them.
QStringList splitStatements(const QString& text)
{
    static const QRegularExpression dollarTag(QStringLiteral("\\G\\$([A-Za-z_][A-Za-z_0-9]*)?\\$"));
    QStringList statements;
    QString current;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('-') && i + 1 < n && text.at(i + 1) == QLatin1Char('-')) {
            while (i < n && text.at(i) != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && text.at(i + 1) == QLatin1Char('*')) {
            // A block comment, nested ones inside it as the server reads them; it parts the
            // words either side as a space does.
            int depth = 0;
            while (i < n) {
                if (text.at(i) == QLatin1Char('/') && i + 1 < n && text.at(i + 1) == QLatin1Char('*')) {
                    ++depth;
                    i += 2;
                } else if (text.at(i) == QLatin1Char('*') && i + 1 < n && text.at(i + 1) == QLatin1Char('/')) {
                    i += 2;
                    if (--depth == 0)
                        break;
                } else {
                    ++i;
                }
            }
            if (depth > 0)
                throw std::logic_error("an SQL text ends inside a block comment");
            current += QLatin1Char(' ');
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A quoted text or name, its doubled quotes inside it.
            const qsizetype start = i++;
            while (i < n) {
                if (text.at(i) == c) {
                    if (i + 1 < n && text.at(i + 1) == c) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            if (i >= n)
                throw std::logic_error("an SQL text ends inside a quoted string");
            current += text.mid(start, i + 1 - start);
            ++i;
            continue;
        }
        if (c == QLatin1Char('$')) {
            const QRegularExpressionMatch tag = dollarTag.match(text, i);
            if (tag.hasMatch()) {
                const QString delimiter = tag.captured(0);
                const qsizetype end = text.indexOf(delimiter, i + delimiter.size());
                if (end < 0)
                    throw std::logic_error("an SQL text ends inside a dollar-quoted body");
                current += text.mid(i, end + delimiter.size() - i);
                i = end + delimiter.size();
                continue;
            }
        }
        if (c == QLatin1Char(';')) {
            if (!current.trimmed().isEmpty())
                statements << current.trimmed();
            current.clear();
            ++i;
            continue;
        }
        current += c;
        ++i;
    }
    if (!current.trimmed().isEmpty())
        throw std::logic_error("an SQL text ends with a statement without its ';'");
    return statements;
}

}   // namespace

QStringList splitSqlStatements(const QString& text, const std::vector<SqlBinding>& bindings)
{
    static const QRegularExpression placeholder(QStringLiteral("\\{\\{([A-Za-z_][A-Za-z_0-9]*)\\}\\}"));
    QSet<QString> used;
    QStringList statements;
    for (const QString& statement : splitStatements(text)) {
        QString filled;
        qsizetype from = 0;
        auto it = placeholder.globalMatch(statement);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            const QString key = m.captured(1);
            const auto b = std::find_if(bindings.begin(), bindings.end(),
                                        [&key](const SqlBinding& binding) { return binding.key() == key; });
            if (b == bindings.end())
                throw std::logic_error(("no binding for the placeholder " + key).toStdString());
            used.insert(key);
            filled += statement.mid(from, m.capturedStart() - from) + b->text();
            from = m.capturedEnd();
        }
        statements << filled + statement.mid(from);
    }
    for (const SqlBinding& b : bindings)
        if (!used.contains(b.key()))
            throw std::logic_error(("no statement uses the binding " + b.key()).toStdString());
    return statements;
}

QStringList sqlStatements(const QString& path, const std::vector<SqlBinding>& bindings)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::logic_error(("the build holds no SQL resource " + path).toStdString());
    return splitSqlStatements(QString::fromUtf8(file.readAll()), bindings);
}

QString statementsDigest(const QStringList& statements)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const QString& s : statements) {
        h.addData(s.toUtf8());
        h.addData(QByteArrayView("\n", 1));
    }
    return QString::fromLatin1(h.result().toHex());
}

}   // namespace qorv
