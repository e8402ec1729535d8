#include "platform/db/text_index.h"

#include "platform/db/connection.h"
#include "platform/db/names.h"
#include "platform/db/table_def.h"
#include "platform/db/transaction.h"
#include "platform/db/quoting.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QSet>
#include <QSqlResult>

#include <functional>

#include <libpq-fe.h>
#include <sqlite3.h>

namespace qorv {

namespace {

QString quoted(const QString& name)
{
    checkObjectName(name, QStringLiteral("index"));
    return quoteIdentifier(name);
}

QString joined(const QStringList& columns, const QString& prefix)
{
    QStringList out;
    for (const QString& c : columns)
        out << prefix + quoted(c);
    return out.join(QStringLiteral(", "));
}

// A text inside a MATCH string: in double quotes, a double quote written twice.
QString matchString(const QString& text)
{
    QString s = text;
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// The gram tokens of the value `value` (an SQL expression): each character and each pair that
// starts at it, lower-cased as LIKE compares, in hex (the tokenizer's one word), space-separated;
// NULL for an empty or NULL value. The positions 1..length come from a JSON array of that many
// elements and one: a trigger may not hold a recursive query.
QString gramTokens(const QString& value)
{
    return QStringLiteral(
               "(SELECT group_concat(hex(lower(substr(%1, key, 1))) || ' ' || hex(lower(substr(%1, key, 2))), "
               "' ') FROM json_each('[' || replace(hex(zeroblob(length(%1))), '00', '0,') || '0]') "
               "WHERE key >= 1)")
        .arg(value);
}

QString gramTokenList(const QStringList& columns, const QString& prefix)
{
    QStringList out;
    for (const QString& c : columns)
        out << gramTokens(prefix + quoted(c));
    return out.join(QStringLiteral(", "));
}

// The statements that fill the gram index `index` of `table` from its rows.
QString gramFill(const QString& index, const QString& table, const QStringList& columns)
{
    return QStringLiteral("INSERT INTO %1 (rowid, %2) SELECT rowid, %3 FROM %4")
        .arg(quoted(index), joined(columns, QString()), gramTokenList(columns, QString()), quoted(table));
}

// How a full-text index of a table's search columns is made, kept and filled.
struct IndexParts
{
    QString name;
    QString table;
    QStringList columns;
    QString create;   // the virtual table
    // The index's values of a row (NEW., OLD., or "" for the table's own columns).
    std::function<QString(const QString&)> values;
    QString fill;   // fills it from every row of the table
};

// The statements that move the rows of the pending list into the index and empty the list.
QStringList moveOfPending(const IndexParts& x)
{
    const QString pending = quoted(pendingListName(x.name));
    return {
        QStringLiteral("INSERT INTO %1 (rowid, %2) SELECT rowid, %3 FROM %4 WHERE rowid IN (SELECT rowid FROM %5);")
            .arg(quoted(x.name), joined(x.columns, QString()), x.values(QString()), quoted(x.table), pending),
        QStringLiteral("DELETE FROM %1;").arg(pending),
    };
}

// The triggers that keep the index `x` in step with its table, through its pending list.
//
// Each write to the index in a transaction of its own makes a segment of its own, which the
// index merges with others later: most of the cost of a row's save. So a row inserted, or one
// whose indexed values change, only has its rowid put into the pending list, and when the list
// holds more than kPendingLimit rows the writer that passes the limit moves them all into the
// index at once (one segment for many rows). Every search reads the pending rows beside those
// the index gives (IndexedRows::condition), and its LIKE decides on them. A row is in the index
// or in the list, never both: a delete, or a change of a row the index holds, takes its old
// values out of the index, and one of a row that only waits touches the index not at all (a
// 'delete' of values the index does not hold would spoil it). The triggers run inside the
// writer's transaction, which SQLite runs one at a time: the list and its moves are consistent
// for every workstation.
QStringList triggersOf(const IndexParts& x)
{
    const QString index = quoted(x.name);
    const QString t = quoted(x.table);
    const QString pending = quoted(pendingListName(x.name));
    const QString cols = joined(x.columns, QString());
    const QString pend = QStringLiteral("INSERT INTO %1 (rowid) SELECT NEW.rowid WHERE NOT EXISTS (SELECT 1 FROM %1 "
                                        "WHERE rowid = NEW.rowid);")
                             .arg(pending);
    const QString remove = QStringLiteral("INSERT INTO %1 (%1, rowid, %2) SELECT 'delete', OLD.rowid, %3 WHERE NOT "
                                          "EXISTS (SELECT 1 FROM %4 WHERE rowid = OLD.rowid);")
                               .arg(index, cols, x.values(QStringLiteral("OLD.")), pending);
    // An update that leaves every indexed value as it was (a card saved with all its columns,
    // its code and name unchanged) changes nothing in the index: the trigger does not run, so
    // that such a save pays no index work. Compared byte for byte, whatever the column's
    // collation: a change of case alone still goes in.
    QStringList changed;
    for (const QString& c : x.columns)
        changed << QStringLiteral("OLD.%1 IS NOT NEW.%1 COLLATE BINARY").arg(quoted(c));
    const QString insertTrigger = quoted(x.name + QStringLiteral("_i"));
    const QString deleteTrigger = quoted(x.name + QStringLiteral("_d"));
    const QString updateTrigger = quoted(x.name + QStringLiteral("_u"));
    const QString moveTrigger = quoted(pendingListName(x.name) + QStringLiteral("_move"));
    return {
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (rowid INTEGER PRIMARY KEY)").arg(pending),
        // An account set made before the pending lists has triggers that write the index itself.
        QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(insertTrigger),
        QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(deleteTrigger),
        QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(updateTrigger),
        QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(moveTrigger),
        QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 BEGIN %3 END").arg(insertTrigger, t, pend),
        QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 BEGIN %3 DELETE FROM %4 WHERE rowid = OLD.rowid; END")
            .arg(deleteTrigger, t, remove, pending),
        QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 WHEN %4 BEGIN %5 %6 END")
            .arg(updateTrigger, cols, t, changed.join(QStringLiteral(" OR ")), remove, pend),
        QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 WHEN (SELECT COUNT(*) FROM %2) > %3 BEGIN %4 END")
            .arg(moveTrigger, pending)
            .arg(kPendingLimit)
            .arg(moveOfPending(x).join(QLatin1Char(' '))),
    };
}

// How the index `index` keeps its segments few, and the statement that merges them into one.
//
// Each move of a pending list writes a segment of its own, and every search looks its terms up
// in every segment. The engine merges a level's segments only once it holds 16 of them (or by
// work in proportion to the pages written, which a move of small rows hardly gives), so that an
// index of a month's rows read 8 to 16 segments a search: a third of a short search's time, and
// more as the books grew. At four a level are merged at once: a few more pages written a move
// of many rows, and as many levels as the moves' count has digits in base four.
QString segmentsKeptFew(const QString& index)
{
    return QStringLiteral("INSERT INTO %1 (%1, rank) VALUES ('crisismerge', %2)").arg(quoted(index)).arg(4);
}

// A fill of the whole table reads its rows in the order the engine finds them (by an index on a
// search column, where one covers it), and each row of a lower rowid than the one before makes
// the index write a segment: the fill left an index of a few thousand rows in eight segments.
QString segmentsMerged(const QString& index)
{
    return QStringLiteral("INSERT INTO %1 (%1) VALUES ('optimize')").arg(quoted(index));
}

// The index, its pending list and its triggers; filled from the table's rows when `fill` (the
// list then emptied: the index holds every row, in one segment).
QStringList indexDdl(const IndexParts& x, bool fill)
{
    QStringList out {x.create, segmentsKeptFew(x.name)};
    out << triggersOf(x);
    if (fill)
        out << x.fill << QStringLiteral("DELETE FROM %1").arg(quoted(pendingListName(x.name)))
            << segmentsMerged(x.name);
    return out;
}

// The trigram index reads the table's rows (external content).
IndexParts trigramParts(const Table& table, const QStringList& columns)
{
    const QString name = textIndexName(table.name());
    return {name,
            table.name(),
            columns,
            QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS %1 USING fts5(%2, content=%3, content_rowid='rowid', "
                           "tokenize='trigram')")
                .arg(quoted(name), joined(columns, QString()), quoted(table.name())),
            [columns](const QString& row) { return joined(columns, row); },
            QStringLiteral("INSERT INTO %1 (%1) VALUES ('rebuild')").arg(quoted(name))};
}

// The gram index holds no text (content=''): its triggers give it the tokens of the old values
// to take out, as they gave it those of the new ones.
IndexParts gramParts(const Table& table, const QStringList& columns)
{
    const QString name = gramIndexName(table.name());
    return {name,
            table.name(),
            columns,
            QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS %1 USING fts5(%2, content='', "
                           "tokenize='ascii', detail='column')")
                .arg(quoted(name), joined(columns, QString())),
            [columns](const QString& row) { return gramTokenList(columns, row); },
            gramFill(name, table.name(), columns)};
}

}   // namespace

QString textIndexName(const QString& table) { return QStringLiteral("ixf_") + table.trimmed().toLower(); }

QString gramIndexName(const QString& table) { return QStringLiteral("ixg_") + table.trimmed().toLower(); }

QString pendingListName(const QString& index) { return index + QStringLiteral("_pending"); }

bool trigramIndexAvailable(Connection& conn)
{
    if (!conn.isSqlite())
        return false;
    // One answer for the engine library the process runs on: the tokenizer came with 3.34.
    static const bool available = [&conn] {
        if (sqlite3_libversion_number() < 3034000)
            return false;
        for (const Row& r : conn.query(QStringLiteral("PRAGMA compile_options")))
            if (r.string(0) == QLatin1String("ENABLE_FTS5"))
                return true;
        return false;
    }();
    return available;
}

QStringList textIndexDdl(const Table& table)
{
    const QStringList columns = table.searchColumns();
    if (columns.isEmpty())
        return {};
    return indexDdl(trigramParts(table, columns), true) + indexDdl(gramParts(table, columns), true);
}

QString gramFunctionDdl()
{
    // Each character of the text and each pair that starts at it (the last alone again), once.
    return QStringLiteral("CREATE FUNCTION qorv_grams(text) RETURNS text[] LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE "
                          "AS 'SELECT array_agg(DISTINCT substr($1, i, k)) FROM generate_series(1, length($1)) i, "
                          "generate_series(1, 2) k'");
}

QString gramIndexDdl(const QString& index, const QString& table, const QString& column)
{
    // A small pending list, as for the trigram indexes (schema.cpp): searches read it through.
    return QStringLiteral("CREATE INDEX %1 ON %2 USING gin (qorv_grams(lower(%3::text))) "
                          "WITH (gin_pending_list_limit = 256)")
        .arg(index, table, column);
}

namespace {

// Whether the schema this SQLite connection has read holds the table, asked of the engine's
// own copy of it: reading sqlite_master instead walks every entry of an account set's schema,
// several times the cost of a narrowing's other reads. The copy can miss a table another
// workstation made since it was read (the caller then asks the database); the suite drops no
// index table, and a statement that finds one gone reads the schema again and fails, which a
// narrowing takes as no index.
bool schemaHolds(Connection& conn, const QString& name)
{
    const QVariant h = conn.qtDatabase().driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3* db = *static_cast<sqlite3* const*>(h.constData());
    return db
        && sqlite3_table_column_metadata(db, nullptr, name.toUtf8().constData(), nullptr, nullptr, nullptr, nullptr,
                                         nullptr, nullptr)
        == SQLITE_OK;
}

}   // namespace

bool ensureTextIndex(Connection& conn, const QString& table)
{
    if (!trigramIndexAvailable(conn))
        return false;
    const QString name = textIndexName(table);
    const QString grams = gramIndexName(table);
    const auto present = [&conn](const QString& t) { return schemaHolds(conn, t) || conn.tableExists(t); };
    if (present(name) && present(grams) && present(pendingListName(name)) && present(pendingListName(grams)))
        return true;
    try {
        const RecordSet entry = conn.query(
            QStringLiteral("SELECT definition FROM qorv_schema WHERE lower(name) = lower(?) AND kind = 'table'"),
            {table.trimmed()}, 1);
        if (entry.isEmpty())
            return false;
        const Table t = Table::fromJson(entry.first().string(0));
        const QStringList columns = t.searchColumns();
        if (columns.isEmpty())
            return false;
        // Made one by one: an account set may have the trigram index from before the gram index.
        // An index without its pending list was kept whole by triggers that wrote it directly:
        // they give way to those of the list, and it needs no filling.
        Transaction tx(conn);
        for (const IndexParts& x : {trigramParts(t, columns), gramParts(t, columns)}) {
            if (!conn.tableExists(x.name))
                for (const QString& stmt : indexDdl(x, true))
                    conn.exec(stmt);
            else if (!conn.tableExists(pendingListName(x.name)))
                for (const QString& stmt : indexDdl(x, false))
                    conn.exec(stmt);
        }
        tx.commit();
        return true;
    } catch (const DbError&) {
        // No catalogue, or another workstation writing: this search reads the rows.
        return false;
    }
}

namespace {

// Runs `refill` on each trigram and gram index of the database (SQLite), then merges the index
// into one segment and has it merge its segments early from then on; in one transaction.
void withEachTextIndex(Connection& conn, const std::function<void(const QString&)>& refill)
{
    if (!conn.isSqlite())
        return;
    const RecordSet indexes = conn.query(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND (name LIKE 'ixf!_%' ESCAPE '!' "
                       "OR name LIKE 'ixg!_%' ESCAPE '!') AND sql LIKE 'CREATE VIRTUAL TABLE%'"));
    if (indexes.isEmpty())
        return;
    Transaction tx(conn);
    for (const Row& r : indexes) {
        const QString name = r.string(0);
        refill(name);
        conn.exec(segmentsKeptFew(name));
        conn.exec(segmentsMerged(name));
    }
    tx.commit();
}

}   // namespace

void rebuildTextIndexes(Connection& conn)
{
    withEachTextIndex(conn, [&conn](const QString& name) {
        // Every row goes into the index anew: none waits any more.
        if (conn.tableExists(pendingListName(name)))
            conn.exec(QStringLiteral("DELETE FROM %1").arg(quoted(pendingListName(name))));
        if (name.startsWith(QLatin1String("ixf_"))) {
            conn.exec(QStringLiteral("INSERT INTO %1(%1) VALUES ('rebuild')").arg(quoted(name)));
            return;
        }
        // The gram index holds no text to rebuild from: emptied and filled from its table (named
        // as the index, in any case), column by column as the index has them.
        QStringList columns;
        for (const Row& c : conn.query(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {name}))
            columns << c.string(0);
        conn.exec(QStringLiteral("INSERT INTO %1(%1) VALUES ('delete-all')").arg(quoted(name)));
        conn.exec(gramFill(name, name.mid(4), columns));
    });
}

void compactTextIndexes(Connection& conn)
{
    withEachTextIndex(conn, [](const QString&) {});
}

namespace {

// The trigrams of `word` a match asks for: every third one from the first, and the last, which
// together cover each of its characters. A row that holds the word holds each of them, so the
// rows holding all of them are a superset of the rows holding the word (the search's LIKE
// decides); the index finds them from a third of the trigrams and without their positions,
// where the word as a phrase asks for every trigram at its place (a long word of common
// trigrams took the index several times as long).
//
// A word that opens with three ASCII letters or more and goes on with a digit is a document's
// number, its letters those of the number's series ("SCD" of every work order), which every
// number of the series holds: the index finds the rows holding all trigrams by seeking each
// trigram's list of rows to each row the others hold, and along the list of the series' letters
// each such seek reads the rows of the series between, so that the search grew with the books
// while the rows found stayed the same. The trigrams of the number from its first digit are
// asked for alone where it has three digits or characters at least from there on; the series'
// letters are then left to the LIKE.
QStringList coveringTrigrams(const QString& word)
{
    const QList<uint> characters = word.toUcs4();
    const auto isAsciiLetter = [](uint c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    qsizetype series = 0;
    while (series < characters.size() && isAsciiLetter(characters.at(series)))
        ++series;
    const bool numbered = series >= 3 && series < characters.size() && characters.at(series) >= '0'
        && characters.at(series) <= '9' && characters.size() - series >= 3;
    const qsizetype from = numbered ? series : 0;
    const qsizetype n = characters.size() - from;
    const auto trigramAt = [&](qsizetype at) {
        return QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()) + from + at, 3);
    };
    QStringList out;
    for (qsizetype at = 0; at + 3 <= n; at += 3)
        out << trigramAt(at);
    if (n > 3 && n % 3 != 0)
        out << trigramAt(n - 3);
    out.removeDuplicates();
    return out;
}

}   // namespace

QString trigramMatch(const QStringList& columns, const QStringList& words)
{
    QStringList names;
    for (const QString& c : columns)
        names << quoted(c);
    const QString filter = QLatin1Char('{') + names.join(QLatin1Char(' ')) + QStringLiteral("} : ");
    QStringList parts;
    for (const QString& w : words) {
        QStringList trigrams = coveringTrigrams(w);
        for (QString& t : trigrams)
            t = matchString(t);
        parts << filter
                + (trigrams.size() == 1 ? trigrams.first()
                                        : QLatin1Char('(') + trigrams.join(QStringLiteral(" AND ")) + QLatin1Char(')'));
    }
    return parts.join(QStringLiteral(" AND "));
}

int trigramLength(const QString& text) { return int(text.toUcs4().size()); }

QString trigramNarrowing(const QString& text)
{
    if (text.contains(QLatin1Char('%')) || text.contains(QLatin1Char('_')) || text.contains(QLatin1Char('\\')))
        return {};
    const QList<uint> characters = text.toUcs4();
    const qsizetype n = characters.size();
    // Letters and digits make words, as the trigrams are made of them; anything else parts them.
    const auto inWord = [&](qsizetype at) { return QChar::isLetterOrNumber(char32_t(characters.at(at))); };
    struct Piece
    {
        qsizetype from, to;   // characters [from, to)
    };
    QVector<Piece> pieces;
    bool longWord = false;
    for (qsizetype at = 0; at < n;) {
        if (!inWord(at)) {
            ++at;
            continue;
        }
        qsizetype end = at;
        while (end < n && inWord(end))
            ++end;
        if (end - at >= 3) {
            longWord = true;
            for (qsizetype from = at; from + 3 <= end; from += 3)
                pieces.push_back({from, from + 3});
        } else {
            // Two short words that share the character between them stay one piece.
            const Piece p {at > 0 ? at - 1 : at, end < n ? end + 1 : end};
            if (!pieces.isEmpty() && p.from < pieces.last().to)
                pieces.last().to = p.to;
            else
                pieces.push_back(p);
        }
        at = end;
    }
    if (!longWord || (pieces.size() == 1 && pieces.first().from == 0 && pieces.first().to == n))
        return {};
    QStringList parts;
    for (const Piece& p : pieces)
        parts << QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()) + p.from, p.to - p.from);
    return QLatin1Char('%') + parts.join(QLatin1Char('%')) + QLatin1Char('%');
}

QString IndexedRows::rows() const
{
    return QStringLiteral("SELECT rowid FROM %1 WHERE %1 MATCH %2 UNION ALL SELECT rowid FROM %3")
        .arg(quoted(index), match, quoted(pendingListName(index)));
}

QString IndexedRows::condition() const { return QStringLiteral("rowid IN (%1)").arg(rows()); }

QVector<IndexedRows> textIndexRows(const QString& table, const QStringList& columns, const QStringList& words)
{
    QStringList names;
    for (const QString& c : columns)
        names << quoted(c);
    const QString filter = QLatin1Char('{') + names.join(QLatin1Char(' ')) + QStringLiteral("} : \"");
    QStringList trigrams;
    IndexedRows grams {gramIndexName(table), QString(), {}};
    QStringList gramMatches;
    for (const QString& w : words) {
        const int length = trigramLength(w);
        if (length > kGramLength) {
            trigrams << w;
        } else if (length > 0) {
            // The word's gram token as the triggers write it, from the engine's own lower().
            gramMatches << QStringLiteral("? || hex(lower(?)) || '\"'");
            grams.params << filter << w;
        }
    }
    QVector<IndexedRows> out;
    if (!trigrams.isEmpty())
        out.push_back({textIndexName(table), QStringLiteral("?"), {trigramMatch(columns, trigrams)}});
    if (!gramMatches.isEmpty()) {
        grams.match = gramMatches.join(QStringLiteral(" || ' AND ' || "));
        out.push_back(grams);
    }
    return out;
}

QString gramCondition(const QString& field)
{
    return QStringLiteral("qorv_grams(lower(%1::text)) @> ARRAY[lower(CAST(? AS text))]").arg(field);
}

GramIndexes gramIndexes(Connection& conn, quint32 tableOid, const QVector<int>& columnNumbers)
{
    if (!conn.isPostgres() || columnNumbers.isEmpty())
        return {};
    // The gram index of each column, found by its expression.
    QStringList numbers;
    QVariantList params {qint64(tableOid)};
    for (int n : columnNumbers) {
        numbers << QStringLiteral("CAST(? AS int2)");
        params << n;
    }
    const RecordSet rs = conn.query(
        QStringLiteral("SELECT DISTINCT a.attnum, n.nspname, ic.relname, t.reltuples FROM pg_index i "
                       "JOIN pg_class ic ON ic.oid = i.indexrelid JOIN pg_namespace n ON n.oid = ic.relnamespace "
                       "JOIN pg_class t ON t.oid = i.indrelid JOIN pg_attribute a ON a.attrelid = i.indrelid "
                       "WHERE i.indrelid = CAST(CAST(? AS bigint) AS oid) AND a.attnum IN (%1) "
                       "AND pg_get_indexdef(i.indexrelid, 1, true) = 'qorv_grams(lower(' || quote_ident(a.attname) "
                       "|| '::text))'")
            .arg(numbers.join(QStringLiteral(", "))),
        params);
    QSet<int> found;
    GramIndexes out;
    for (const Row& r : rs) {
        found.insert(r.toInt(0));
        out.names.push_back({r.string(1), r.string(2)});
        out.tableRows = r.toDouble(3);
    }
    if (found.size() != QSet<int>(columnNumbers.begin(), columnNumbers.end()).size())
        return {};
    return out;
}

double gramRowsEstimate(Connection& conn, const GramIndexes& indexes, const QString& word)
{
    if (!conn.isPostgres() || indexes.names.isEmpty())
        return -1;
    // The share of the rows whose gram array holds the word's, from the statistics of those
    // indexes (a gram not among the most common ones is held by few rows). The view is read
    // for the indexes named, as its own filters read the catalogue by name.
    QStringList names;
    QVariantList params {word};
    for (const auto& [schema, name] : indexes.names) {
        names << QStringLiteral("(?, ?)");
        params << schema << name;
    }
    const RecordSet stats = conn.query(
        QStringLiteral("SELECT COALESCE(most_common_elem_freqs[array_position(most_common_elems::text::text[], "
                       "lower(CAST(? AS text)))], 0) FROM pg_stats WHERE (schemaname, tablename) IN (%1)")
            .arg(names.join(QStringLiteral(", "))),
        params);
    if (stats.count() != indexes.names.size())
        return -1;
    double share = 0;
    for (const Row& r : stats)
        share += r.toDouble(0);
    return share * indexes.tableRows;
}

namespace {

QVector<ColumnOrigin> sqliteOrigins(Connection& conn, const QString& sql)
{
    QSqlQuery q(conn.qtDatabase());
    if (!q.prepare(sql))
        return {};
    const QSqlResult* r = q.result();
    const QVariant h = r ? r->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3_stmt*") != 0)
        return {};
    auto* st = *static_cast<sqlite3_stmt* const*>(h.constData());
    if (!st)
        return {};
    const auto text = [](const char* s) { return s ? QString::fromUtf8(s) : QString(); };
    QVector<ColumnOrigin> out;
    for (int i = 0; i < sqlite3_column_count(st); ++i)
        out.push_back({text(sqlite3_column_name(st, i)), text(sqlite3_column_table_name(st, i)),
                       text(sqlite3_column_origin_name(st, i)), 0, 0});
    return out;
}

// The server describes where each column of a result comes from (a table's id and the column's
// number, none for an expression): the statement is run for no rows.
QVector<ColumnOrigin> postgresOrigins(Connection& conn, const QString& sql, const QVariantList& params)
{
    QSqlQuery q(conn.qtDatabase());
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT * FROM (") + sql + QStringLiteral(") q LIMIT 0")))
        return {};
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, params.at(i));
    if (!q.exec())
        return {};
    const QSqlResult* r = q.result();
    const QVariant h = r ? r->handle() : QVariant();
    if (!h.isValid() || (qstrcmp(h.typeName(), "pg_result*") != 0 && qstrcmp(h.typeName(), "PGresult*") != 0))
        return {};
    const PGresult* res = *static_cast<const PGresult* const*>(h.constData());
    if (!res)
        return {};
    QVector<ColumnOrigin> out;
    for (int i = 0; i < PQnfields(res); ++i)
        out.push_back(
            {QString::fromUtf8(PQfname(res, i)), QString(), QString(), quint32(PQftable(res, i)), PQftablecol(res, i)});
    return out;
}

}   // namespace

QVector<ColumnOrigin> columnOrigins(Connection& conn, const QString& sql, const QVariantList& params)
{
    if (conn.isPostgres())
        return postgresOrigins(conn, sql, params);
    return sqliteOrigins(conn, sql);
}

}   // namespace qorv
