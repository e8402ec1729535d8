#include "common/documents/lookup/lookup_queries.h"

#include "platform/db/db_error.h"
#include "platform/db/engine_sql.h"
#include "platform/compat/text_routines.h"
#include "platform/db/text_index.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>

#include <algorithm>

namespace qorv {

namespace {

// bindLookupQuery writing `seedSlot` for each "@".
BoundQuery bindMarkers(const QString& storedSql, const QString& seed, const QString& condition,
                       const QString& conditionMarker, const std::optional<QString>& operatorCode,
                       const QString& seedSlot)
{
    BoundQuery q;
    q.sql.reserve(storedSql.size());
    for (int i = 0; i < storedSql.size(); ++i) {
        if (!conditionMarker.isEmpty() && QStringView(storedSql).mid(i).startsWith(conditionMarker)) {
            q.sql += QLatin1Char('?');
            q.params.append(condition.trimmed());
            i += int(conditionMarker.size()) - 1;
        } else if (storedSql.at(i) == QLatin1Char('@')) {
            q.sql += seedSlot;
            q.params.append(seed.trimmed() + QLatin1Char('%'));
        } else if (operatorCode && storedSql.at(i) == QLatin1Char('$')) {
            q.sql += QLatin1Char('?');
            q.params.append(operatorCode->trimmed());
        } else {
            q.sql += storedSql.at(i);
        }
    }
    return q;
}

// Rows matching the typed text from which a lookup reads its list in the list's order: so many
// rows start with it that the first rows of the row limit lie close together in that order,
// where taking every match from the code and name indexes and ordering them costs more (on
// 100,000 materials both ways take about as long at some 4,000 matches).
constexpr int kOrderedWalk = 4000;

// The statement without its closing ORDER BY (none inside parentheses after it); empty when it
// has none.
QString withoutClosingOrder(const QString& sql)
{
    static const QRegularExpression order(QStringLiteral("\\s+order\\s+by\\s+[^()']*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = order.match(sql);
    return m.hasMatch() ? sql.left(m.capturedStart()) : QString();
}

}   // namespace

BoundQuery bindLookupQuery(const QString& storedSql, const QString& seed, const QString& condition,
                           const QString& conditionMarker, const std::optional<QString>& operatorCode)
{
    return bindMarkers(storedSql, seed, condition, conditionMarker, operatorCode, QStringLiteral("?"));
}

BoundQuery listLookupQuery(Connection& conn, const QString& storedSql, const QString& seed, const QString& condition,
                           int rowLimit, const QString& conditionMarker, const std::optional<QString>& operatorCode)
{
    const BoundQuery q = bindLookupQuery(storedSql, seed, condition, conditionMarker, operatorCode);
    if (searchesByColumnTrigrams(conn) || rowLimit <= 0 || seed.trimmed().isEmpty()
        || !storedSql.contains(QLatin1Char('@')))
        return q;
    const QString unordered = withoutClosingOrder(q.sql);
    if (unordered.isEmpty())
        return q;
    try {
        const int matches = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM (%1) q LIMIT %2) n")
                                            .arg(unordered)
                                            .arg(kOrderedWalk),
                                        q.params)
                                .toInt();
        if (matches < kOrderedWalk)
            return q;
    } catch (const DbError&) {
        return q;   // the list's own run tells what is wrong
    }
    // A pattern that is an expression is one no index serves: SQLite reads the list in its order.
    return bindMarkers(storedSql, seed, condition, conditionMarker, operatorCode, QStringLiteral("(? || '')"));
}

BoundQuery narrowLookupQuery(const BoundQuery& listed, const QStringList& fields, const QStringList& words)
{
    if (words.isEmpty() || fields.isEmpty())
        return listed;
    // The listed query stays whole as a subquery; each word must stand in one of the fields, its
    // "%" and "_" as the characters typed. A LIKE of the column itself ignores case on both
    // engines and is the one PostgreSQL's trigram search indexes serve (platform/db/like_text.h).
    BoundQuery q = listed;
    QStringList conditions;
    for (const QString& word : words) {
        QStringList any;
        for (const QString& f : fields) {
            any << QStringLiteral("q.%1 LIKE ? ESCAPE '!'").arg(f);
            q.params << QLatin1Char('%') + likeLiteral(word) + QLatin1Char('%');
        }
        conditions << QLatin1Char('(') + any.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    q.sql = QStringLiteral("SELECT * FROM (") + listed.sql + QStringLiteral(") q WHERE ")
        + conditions.join(QStringLiteral(" AND "));
    return q;
}

namespace {

// Rows of a text index above which a narrowing reads the list in its order instead: so
// many rows hold the words that the list's row limit is reached after a short walk, where
// taking them all from the index and ordering them costs more.
constexpr int kIndexedCandidates = 3000;

// The one table every field of the listed query is read from, with the column each field
// reads, when the query reads that table once and combines no other query's rows with its own
// (the narrowing by its rows is then the narrowing by the values of its fields).
struct FieldSource
{
    QString table;
    QStringList columns;
};

std::optional<FieldSource> fieldSource(Connection& conn, const QString& sql, const QStringList& fields)
{
    static const QRegularExpression combined(QStringLiteral("\\b(union|intersect|except)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (combined.match(sql).hasMatch())
        return std::nullopt;
    const QVector<ColumnOrigin> origins = columnOrigins(conn, sql);
    FieldSource source;
    for (const QString& f : fields) {
        const auto o = std::find_if(origins.begin(), origins.end(), [&f](const ColumnOrigin& c) {
            return c.name.compare(f, Qt::CaseInsensitive) == 0;
        });
        if (o == origins.end() || o->table.isEmpty() || o->column.isEmpty()
            || (!source.table.isEmpty() && o->table.compare(source.table, Qt::CaseInsensitive) != 0))
            return std::nullopt;
        source.table = o->table;
        source.columns << o->column;
    }
    const QRegularExpression named(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(source.table)),
                                   QRegularExpression::CaseInsensitiveOption);
    qsizetype times = 0;
    for (auto it = named.globalMatch(sql); it.hasNext(); it.next())
        ++times;
    if (times != 1)
        return std::nullopt;
    return source;
}

// SQLite: the narrowing that reads only the rows the trigram or gram index gives (the one of
// them that gives fewer), when they are few.
BoundQuery narrowedByTextIndex(Connection& conn, const BoundQuery& listed, const BoundQuery& plain,
                               const QStringList& fields, const QStringList& words)
{
    if (!trigramIndexAvailable(conn))
        return plain;
    const std::optional<FieldSource> source = fieldSource(conn, listed.sql, fields);
    if (!source || !ensureTextIndex(conn, source->table))
        return plain;
    // The rows holding the words in their own case or another (the LIKEs above decide).
    std::optional<IndexedRows> fewest;
    int fewestCount = kIndexedCandidates;
    for (const IndexedRows& rows : textIndexRows(source->table, source->columns, words)) {
        const int candidates =
            conn.scalar(QStringLiteral("SELECT COUNT(*) FROM (%1 LIMIT %2)").arg(rows.rows()).arg(kIndexedCandidates),
                        rows.params)
                .toInt();
        if (candidates < fewestCount) {
            fewest = rows;
            fewestCount = candidates;
        }
    }
    if (!fewest)
        return plain;
    BoundQuery q = plain;
    q.sql += QStringLiteral(" AND q.%1 IN (SELECT \"%2\" FROM \"%3\" WHERE %4)")
                 .arg(fields.first(), source->columns.first(), source->table, fewest->condition());
    q.params << fewest->params;
    return q;
}

// PostgreSQL: the gram indexes of the columns `fields` are read from, when they are columns of
// one table. Kept for the database and statement, which a lookup window narrows again at each
// word typed: its origins and indexes stay (a table made anew keeps the names of its indexes,
// and an estimate read from a stale entry only chooses how the same rows are read).
GramIndexes fieldGramIndexes(Connection& conn, const BoundQuery& listed, const QStringList& fields)
{
    static QMutex lock;
    static QHash<QString, GramIndexes> kept;
    const QString key = conn.physicalName() + QChar(0) + listed.sql + QChar(0) + fields.join(QChar(0));
    {
        QMutexLocker locked(&lock);
        if (const auto it = kept.constFind(key); it != kept.constEnd())
            return *it;
    }
    const QVector<ColumnOrigin> origins = columnOrigins(conn, listed.sql, listed.params);
    quint32 table = 0;
    QVector<int> columns;
    for (const QString& f : fields) {
        const auto o = std::find_if(origins.begin(), origins.end(), [&f](const ColumnOrigin& c) {
            return c.name.compare(f, Qt::CaseInsensitive) == 0;
        });
        if (o == origins.end() || o->tableOid == 0 || o->columnNumber <= 0 || (table != 0 && o->tableOid != table))
            return {};
        table = o->tableOid;
        columns << o->columnNumber;
    }
    const GramIndexes indexes = gramIndexes(conn, table, columns);
    if (!indexes.names.isEmpty()) {
        QMutexLocker locked(&lock);
        if (kept.size() > 256)
            kept.clear();
        kept.insert(key, indexes);
    }
    return indexes;
}

// PostgreSQL: its trigram indexes serve the LIKEs of longer words by themselves. For a word of
// one or two characters the narrowing also asks that a field hold its grams, which the gram
// indexes serve, when their statistics say that few rows hold it (many are read sooner in the
// list's order).
BoundQuery narrowedByGrams(Connection& conn, const BoundQuery& listed, const BoundQuery& plain,
                           const QStringList& fields, const QStringList& words)
{
    QStringList shortWords;
    for (const QString& w : words)
        if (const int n = trigramLength(w); n > 0 && n <= kGramLength)
            shortWords << w;
    if (shortWords.isEmpty())
        return plain;
    const GramIndexes indexes = fieldGramIndexes(conn, listed, fields);
    QString rarest;
    double fewest = kIndexedCandidates;
    for (const QString& w : shortWords) {
        const double rows = gramRowsEstimate(conn, indexes, w);
        if (rows < 0)
            return plain;
        if (rows < fewest) {
            rarest = w;
            fewest = rows;
        }
    }
    if (rarest.isEmpty())
        return plain;
    BoundQuery q = plain;
    QStringList any;
    for (const QString& f : fields) {
        any << gramCondition(QStringLiteral("q.") + f);
        q.params << rarest;
    }
    q.sql += QStringLiteral(" AND (") + any.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    return q;
}

}   // namespace

BoundQuery narrowLookupQuery(Connection& conn, const BoundQuery& listed, const QStringList& fields,
                             const QStringList& words)
{
    const BoundQuery plain = narrowLookupQuery(listed, fields, words);
    if (words.isEmpty() || fields.isEmpty())
        return plain;
    try {
        return searchesByColumnTrigrams(conn) ? narrowedByGrams(conn, listed, plain, fields, words)
                                              : narrowedByTextIndex(conn, listed, plain, fields, words);
    } catch (const DbError&) {
        return plain;
    }
}

RecordSet readLookupDefinition(Connection& conn, const QString& helpCode)
{
    return conn.query(QStringLiteral("SELECT grid_code, sql_string, code_field, name_field, edit_enable, help_name "
                                     "FROM xt_tyhelp WHERE help_code = ?"),
                      {helpCode});
}

RecordSet runLookupList(Connection& conn, const BoundQuery& q) { return conn.query(q.sql, q.params); }

RecordSet runLookupList(Connection& conn, const BoundQuery& q, int rowLimit)
{
    return conn.runStoredSelect(q.sql, q.params, rowLimit);
}

}   // namespace qorv
