// Typed text searches over 100,000 materials and 100,000 work orders of an account set made from
// the template, each beside a bare query that an index can serve.
//
//  - The material lookup (xt_tyhelp "Gy_material_pack": code or name LIKE the typed text + "%")
//    bound by listLookupQuery and run by runStoredSelect with the login's row limit (1000), as
//    the lookup window fills its list (a search from the start of a code or name); its "cx"
//    narrowing (a word anywhere in code or name, narrowLookupQuery made for each run as the
//    window makes it: a code part, and words of 3+, 2 and 1 characters held by many rows, by
//    few and by none) the same way.
//  - The work order list's conditions (workOrderConditions: number, customer, product name
//    contained) in the list's statement (workOrderListSql), run by Connection::query; on SQLite
//    narrowed by the work orders' trigram index as the query dialog narrows them, on PostgreSQL
//    matched by the text's trigram narrowing too (trigramNarrowing), which the bare has as well.
//
// A list's search is also timed to its first screen (the rows the list window puts before it
// paints, 100): the list's statement opened as the window's loader opens it (a cursor read row by
// row, Connection::openCursor) and its first 100 rows read, beside the bare's first 100 rows of
// a forward-only query of the same statement; the statement runs once, and the clerk scrolls
// on through the rest as they come.
//
// The bare is a plain program with statements of its own for the same rows, as a careful
// engineer writes them against the tables and the indexes of the schema (plainLookup,
// plainNarrowing, plainWorkOrders): a lookup's code or name LIKE the typed text and "%"; a
// narrowing's word anywhere in code or name, its LIKE narrowed on SQLite by the text table of
// the trigrams (a word of three characters or more, as a phrase) or of the grams (one or two),
// with their pending rows, on PostgreSQL by the gram arrays' index for a short word (the
// trigram indexes serve the LIKE itself); a list's column LIKE the text, narrowed on SQLite by
// the trigram table; each up to the same row limit in the same order, as the engine gets it
// (PostgreSQL: a column's LIKE in the lower-case form of the search indexes), on a plain
// prepared QSqlQuery kept on the connection (on PostgreSQL prepared afresh after five runs,
// planned for each run's pattern), every row read. It sends no count before its statement and
// runs it in no read-only transaction: those are the suite's choice of text and its guard of a
// stored query. The first column of every row both sides give is compared after every timed
// pair of runs, untimed ("same", or WRONG).
// The "sent" column gives the statements a run sends.
// The bench also prints the indexes the plan of the suite's statement reads (EXPLAIN; on
// PostgreSQL with ANALYZE, and the server's execution time), and the time of the search as it
// ran before the search indexes, run bare the same way: on PostgreSQL the statement as written
// (citext's LIKE, which no index serves), on SQLite without an index (the names had none, so a
// lookup's "code or name" read every row); and for a narrowing, the plain LIKEs the suite sends
// where no text index serves the words (as it did for a word of one or two characters before
// the gram indexes), run as the suite runs them.
// It then times a material save (its row written and renamed in one transaction) with the gram
// index and without it, in turns, and on SQLite without the trigram index's triggers either: the
// median, and the mean and the slowest save, which show what a few saves pay for the others.
// Figures only; nothing is asserted.
//
// SQLite always; PostgreSQL too when the environment names the test server
// (QORV_TEST_ENGINE=postgresql or QORV_TEST_PG_HOST/PORT, as for the tests). Optional
// arguments: rows of each table (100000), timed runs of each search (41; the median counts; the
// suite's and the bare runs take turns). QORV_BENCH_ONLY=<part of a label> runs those searches
// alone, without the saves; QORV_BENCH_SERVER_ONLY skips SQLite.

#include "bench/common/account_set.h"
#include "common/documents/lookup/lookup_queries.h"
#include "bench/common/timing.h"
#include "bench/common/list_bench.h"
#include "bench/common/window_bench.h"
#include "common/forms/lookup/lookup_service.h"
#include "common/windows/workorder/work_order_list.h"
#include "platform/db/connection.h"
#include "platform/db/engine_text.h"
#include "platform/db/statistics.h"
#include "platform/db/like_text.h"
#include "platform/db/text_index.h"
#include "platform/db/transaction.h"
#include "tests/support/bench_setup.h"
#include "tests/support/installation.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

using namespace qorv;

namespace {

const char* const kWords[] = {"Offset Paper", "铜版纸", "Kraft Board", "胶版纸",
                              "Art Card",     "白卡纸", "Newsprint",   "Label Stock"};
constexpr int kLookupRows = 1000;    // the login's RecCountOption as the template sets it
constexpr int kCustomPlanRuns = 5;   // the runs of a prepared statement PostgreSQL plans for their values

void fill(Connection& c, int rows)
{
    Transaction tx(c);
    for (int i = 0; i < rows; ++i)
        c.exec(QStringLiteral("INSERT INTO Gy_Material (MNumber, MName, model, stopflag) VALUES (?, ?, ?, ?)"),
               {QStringLiteral("M%1").arg(i, 8, 10, QLatin1Char('0')),
                // Ten rows of words that no other row holds.
                i % 10000 == 7 ? QStringLiteral("特种纸 Ω%1").arg(i)
                               : QStringLiteral("%1 %2").arg(QString::fromUtf8(kWords[i % 8])).arg(i % 5000),
                QStringLiteral("%1×%2").arg(i % 37).arg(i % 11), i % 50 == 0 ? 1 : 0});
    for (int i = 0; i < rows; ++i)
        c.exec(QStringLiteral("INSERT INTO YW_printGD (scdh, kdrq, jbr, khmc, yjmc, yjbh, zdr, Checker) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
               {QStringLiteral("GD%1").arg(i, 8, 10, QLatin1Char('0')), QDate(2025, 1, 1).addDays(i % 700),
                QStringLiteral("业务员%1").arg(i % 20), QStringLiteral("客户%1印务").arg(i % 800),
                QStringLiteral("%1 %2").arg(QString::fromUtf8(kWords[(i / 3) % 8])).arg(i % 2000),
                QStringLiteral("P%1").arg(i % 999), QStringLiteral("制单%1").arg(i % 10),
                i % 2 ? QStringLiteral("审核员") : QString()});
    tx.commit();
    // Both paths plan with the same statistics, as the server keeps them; the refresh also
    // marks the fresh rows visible to all (PostgreSQL), as it does after every bulk write.
    refreshStatistics(c, {QStringLiteral("Gy_Material"), QStringLiteral("YW_printGD")});
}

// One search: the suite's statement and values, the statement as it was sent before, and
// whether it runs as a stored query (lookup) or a plain query (list).
struct Search
{
    QString label;
    QString sql;
    QVariantList params;
    QString before;
    bool stored = true;
    QVariantList beforeParams;   // the values of `before` when they differ
    // A narrowing the suite makes afresh for each run (on SQLite it asks the trigram index how
    // many rows hold the words); `sql` and `params` are what it made once.
    std::function<BoundQuery()> build {};
    // The narrowing's plain LIKEs, which the suite sends when no text index serves the words
    // (as it did for words of one or two characters before the gram indexes).
    std::optional<BoundQuery> unindexed {};
    // The plain program's statement for the same rows, as the engine gets it, and its values.
    BoundQuery plain {};
};

double median(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

double mean(const QVector<double>& v)
{
    double sum = 0;
    for (double x : v)
        sum += x;
    return v.isEmpty() ? 0 : sum / v.size();
}

double slowest(const QVector<double>& v) { return v.isEmpty() ? 0 : *std::max_element(v.begin(), v.end()); }

// Median milliseconds of `runs` runs of each, after three warm-up runs of each; the two take
// turns, so that whatever else the machine does falls on both alike. `afterEach`, untimed,
// follows each timed pair.
QPair<double, double> timeBoth(int runs, const std::function<int()>& first, int* firstRows,
                               const std::function<int()>& second, int* secondRows,
                               const std::function<void()>& afterEach = {})
{
    for (int i = 0; i < 3; ++i) {
        *firstRows = first();
        *secondRows = second();
    }
    QVector<double> a, b;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        *firstRows = first();
        a << t.nsecsElapsed() / 1e6;
        t.restart();
        *secondRows = second();
        b << t.nsecsElapsed() / 1e6;
        if (afterEach)
            afterEach();
    }
    return {median(a), median(b)};
}

void must(QSqlQuery& q, bool ok)
{
    if (!ok)
        throw DbError(DbError::Other, q.lastError().text() + QStringLiteral(" in ") + q.lastQuery());
}

// Reads every row (or the first `most`) into memory, as a RecordSet holds them; `keys`, when
// given, gets the first column's texts.
int readAll(QSqlQuery& q, int most = -1, QStringList* keys = nullptr)
{
    QVector<QVector<QVariant>> rows;
    const int columns = q.record().count();
    while ((most < 0 || rows.size() < most) && q.next()) {
        QVector<QVariant> row(columns);
        for (int c = 0; c < columns; ++c)
            row[c] = q.value(c);
        rows.append(std::move(row));
    }
    q.finish();
    if (keys) {
        keys->clear();
        for (const QVector<QVariant>& row : std::as_const(rows))
            *keys << row.value(0).toString();
    }
    return int(rows.size());
}

// The statement with its values written in as the driver writes literals (EXPLAIN takes none
// bound); the values are the bench's own.
QString withValues(Connection& conn, QString sql, const QVariantList& params)
{
    for (const QVariant& v : params) {
        QSqlField f(QString(), v.metaType());
        f.setValue(v);
        const qsizetype at = sql.indexOf(QLatin1Char('?'));
        sql.replace(at, 1, conn.qtDatabase().driver()->formatValue(f));
    }
    return sql;
}

struct Plan
{
    double ms = -1;        // the server's execution time (PostgreSQL)
    QStringList indexes;   // the indexes the plan reads
};

// The plan of the statement as the engine gets it from the suite, with its values.
Plan explain(Connection& conn, const QString& sql, const QVariantList& params)
{
    const bool pg = conn.isPostgres();
    // QORV_BENCH_PLAN=1 prints each plan as the server gives it, below the search's line.
    const bool print = qEnvironmentVariableIntValue("QORV_BENCH_PLAN") == 1;
    QSqlQuery q(conn.qtDatabase());
    must(q,
         q.exec((pg ? (print ? QStringLiteral("EXPLAIN (ANALYZE, BUFFERS) ") : QStringLiteral("EXPLAIN ANALYZE "))
                    : QStringLiteral("EXPLAIN QUERY PLAN "))
                + withValues(conn, pg ? likeForPostgres(sql) : sql, params)));
    Plan p;
    static const QRegularExpression pgIndex(QStringLiteral("Index(?: Only)? Scan(?: Backward)? (?:using|on) (\\S+)"));
    // SQLite: "search" for a range of the index, "scan" for all of it in its order.
    static const QRegularExpression sqliteIndex(
        QStringLiteral("(SCAN|SEARCH) \\S+ USING (?:COVERING )?INDEX (\\S+)|(SCAN) (\\S+) VIRTUAL TABLE"));
    static const QRegularExpression time(QStringLiteral("Execution Time: ([0-9.]+) ms"));
    while (q.next()) {
        const QString line = q.value(q.record().count() - 1).toString();
        if (print)
            std::printf("      | %s\n", qPrintable(line));
        const QRegularExpressionMatch i = (pg ? pgIndex : sqliteIndex).match(line);
        const QString index = !i.hasMatch() ? QString()
            : pg                            ? i.captured(1)
            : i.hasCaptured(3)              ? QStringLiteral("trigram ") + i.captured(4)
                                            : i.captured(1).toLower() + QLatin1Char(' ') + i.captured(2);
        if (!index.isEmpty() && !p.indexes.contains(index))
            p.indexes << index;
        const QRegularExpressionMatch t = time.match(line);
        if (t.hasMatch())
            p.ms = t.captured(1).toDouble();
    }
    return p;
}

// A plain run of `sql` in the transaction and settings of the suite's path: a list's bare, and
// the statements of before. A lookup's stored
// query: prepared once, in a read-only transaction with the stored query's timeouts and plans
// made for each run's values. A list's query: on PostgreSQL kept prepared for five runs and then
// prepared afresh (the suite keeps a statement whose LIKE pattern is a parameter for the runs the
// server plans for their values, so that each is planned for its pattern; one kept prepared for
// good would be planned once for any pattern), on SQLite kept.
class Bare
{
public:
    Bare(Connection& conn, const QString& sql, bool stored)
        : m_conn(conn), m_sql(sql), m_stored(stored), m_perRun(!stored && conn.isPostgres())
    {
        if (!m_perRun)
            prepare(m_kept);
    }

    // Only the first `rows` rows of the result read, as a list's first screen.
    int firstRows(const QVariantList& params, int rows)
    {
        m_first = rows;
        const int n = run(params);
        m_first = -1;
        return n;
    }

    // The first column's texts of every row, untimed, for the comparison.
    QStringList keys(const QVariantList& params)
    {
        m_keys = std::make_unique<QStringList>();
        run(params);
        QStringList out = *m_keys;
        m_keys.reset();
        return out;
    }

    int run(const QVariantList& params)
    {
        if (m_perRun) {
            // Prepared afresh every fifth run: the runs the server plans for their values.
            if (m_runs++ % kCustomPlanRuns == 0) {
                m_kept = QSqlQuery(m_conn.qtDatabase());
                prepare(m_kept);
            }
            return exec(m_kept, params);
        }
        if (!m_stored)
            return exec(m_kept, params);
        QSqlQuery s(m_conn.qtDatabase());
        const bool pg = m_conn.isPostgres();
        if (pg) {
            must(s, s.exec(QStringLiteral("BEGIN")));
            must(s,
                 s.exec(QStringLiteral(
                     "SELECT set_config('transaction_read_only', 'on', true), set_config('statement_timeout', "
                     "'5000', true), set_config('lock_timeout', '2000', true), "
                     "set_config('standard_conforming_strings', 'on', true), "
                     "set_config('plan_cache_mode', 'force_custom_plan', true)")));
        } else {
            must(s, s.exec(QStringLiteral("PRAGMA query_only = ON")));
        }
        const int rows = exec(m_kept, params);
        must(s, s.exec(pg ? QStringLiteral("ROLLBACK") : QStringLiteral("PRAGMA query_only = OFF")));
        return rows;
    }

private:
    void prepare(QSqlQuery& q)
    {
        q.setForwardOnly(true);
        must(q, q.prepare(m_sql));
    }

    int exec(QSqlQuery& q, const QVariantList& params) const
    {
        for (int i = 0; i < params.size(); ++i)
            q.bindValue(i, params.at(i));
        must(q, q.exec());
        return readAll(q, m_first, m_keys.get());
    }

    Connection& m_conn;
    int m_first = -1;
    std::unique_ptr<QStringList> m_keys;
    QString m_sql;
    bool m_stored;
    bool m_perRun;
    int m_runs = 0;
    QSqlQuery m_kept {m_conn.qtDatabase()};
};

// A text as a LIKE's pattern finds it anywhere, "!" its escape.
QString containing(QString text)
{
    text.replace(QLatin1Char('!'), QStringLiteral("!!"));
    text.replace(QLatin1Char('%'), QStringLiteral("!%"));
    text.replace(QLatin1Char('_'), QStringLiteral("!_"));
    return QLatin1Char('%') + text + QLatin1Char('%');
}

// Whether the account set's SQLite file holds the trigram index of `table` (the schema's, kept
// by its triggers), which the plain program narrows by as well.
bool hasTrigramIndex(Connection& conn, const QString& table)
{
    return !conn.isPostgres()
        && conn.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = ?"),
                       {QStringLiteral("ixf_") + table.toLower()})
               .toInt()
        > 0;
}

// The plain program's statements, written as a careful engineer writes them against the tables
// and the indexes of the schema (on PostgreSQL its lower-case expression indexes, on SQLite its
// text and gram tables), not the suite's: a material's code or name beginning with the typed
// text, up to the lookup's 1,000 rows in code order.
BoundQuery plainLookup(Connection& conn, const QString& typed)
{
    const QString sql = QStringLiteral("SELECT MNumber, MName FROM Gy_Material WHERE MNumber LIKE ? OR MName LIKE ? "
                                       "ORDER BY MNumber LIMIT %1")
                            .arg(kLookupRows);
    const QString pattern = typed + QLatin1Char('%');
    return {engineStatementText(conn.engine(), sql), {pattern, pattern}};
}

// A word anywhere in a material's code or name, up to 1,000 rows in code order: a word of three
// characters or more narrowed by the trigrams, a shorter one by the grams (on SQLite the text
// and gram tables with their pending rows, on PostgreSQL the gram arrays' index), the LIKE
// deciding.
BoundQuery plainNarrowing(Connection& conn, const QString& word)
{
    const bool shortWord = word.toUcs4().size() <= 2;
    QString sql = QStringLiteral("SELECT MNumber, MName FROM Gy_Material WHERE (MNumber LIKE ? ESCAPE '!' OR MName "
                                 "LIKE ? ESCAPE '!')");
    QVariantList values {containing(word), containing(word)};
    if (conn.isPostgres()) {
        if (shortWord) {
            sql += QStringLiteral(" AND (qorv_grams(lower(MNumber::text)) @> ARRAY[lower(CAST(? AS text))] OR "
                                  "qorv_grams(lower(MName::text)) @> ARRAY[lower(CAST(? AS text))])");
            values << word << word;
        }
    } else if (hasTrigramIndex(conn, QStringLiteral("Gy_Material"))) {
        QString phrase = word;
        phrase.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        if (shortWord) {
            sql += QStringLiteral(" AND rowid IN (SELECT rowid FROM ixg_gy_material WHERE ixg_gy_material MATCH "
                                  "'{MNumber MName} : \"' || hex(lower(?)) || '\"' UNION ALL SELECT rowid FROM "
                                  "ixg_gy_material_pending)");
            values << word;
        } else {
            sql += QStringLiteral(" AND rowid IN (SELECT rowid FROM ixf_gy_material WHERE ixf_gy_material MATCH ? "
                                  "UNION ALL SELECT rowid FROM ixf_gy_material_pending)");
            values << QStringLiteral("{MNumber MName} : \"%1\"").arg(phrase);
        }
    }
    sql += QStringLiteral(" ORDER BY MNumber LIMIT %1").arg(kLookupRows);
    return {engineStatementText(conn.engine(), sql), values};
}

// The work orders whose `column` holds `typed`, with the columns the list shows, up to its
// 10,000 rows in number order; on SQLite narrowed by the trigram table too.
BoundQuery plainWorkOrders(Connection& conn, const char* column, const QString& typed)
{
    QString sql =
        QStringLiteral("SELECT scdh, kdrq, khmc, yjzl, yjmc, yjsl, yjsla, yjslb, yjdw, Model, yszj, jieqing, ifJZ, "
                       "ifCY, ifBY, sfzdwf, fhsl, ifJJ, ysdj, jbr, zdr, Checker, jhrq, khry, jzr, ddbh, jzje, jzyy "
                       "FROM YW_printGD WHERE %1 LIKE ? ESCAPE '!'")
            .arg(QLatin1String(column));
    QVariantList values {containing(typed)};
    if (hasTrigramIndex(conn, QStringLiteral("YW_printGD")) && typed.toUcs4().size() > 2) {
        QString phrase = typed;
        phrase.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        sql += QStringLiteral(" AND rowid IN (SELECT rowid FROM ixf_yw_printgd WHERE ixf_yw_printgd MATCH ? UNION ALL "
                              "SELECT rowid FROM ixf_yw_printgd_pending)");
        values << QStringLiteral("{%1} : \"%2\"").arg(QLatin1String(column), phrase);
    }
    sql += QStringLiteral(" ORDER BY scdh LIMIT 10000");
    return {engineStatementText(conn.engine(), sql), values};
}

QVector<Search> searches(Connection& conn)
{
    const QString stored = conn.scalar(QStringLiteral("SELECT sql_string FROM xt_tyhelp WHERE help_code = ?"),
                                       {QStringLiteral("Gy_material_pack")})
                               .toString()
                               .trimmed();
    const QString limit = QStringLiteral(" LIMIT %1").arg(kLookupRows);
    QVector<Search> out;
    const auto lookup = [&](const char* label, const QString& typed) {
        const auto build = [&conn, stored, typed] {
            return listLookupQuery(conn, stored, typed, QString(), kLookupRows);
        };
        const BoundQuery q = build();
        out.push_back({QString::fromUtf8(label),
                       q.sql,
                       q.params,
                       bindLookupQuery(stored, typed, QString()).sql + limit,
                       true,
                       {},
                       build,
                       {},
                       plainLookup(conn, typed)});
    };
    lookup("material code typed, 1000 rows", QStringLiteral("m00012"));
    lookup("material code typed, 10 rows", QStringLiteral("m0001234"));
    lookup("material name typed", QStringLiteral("kraft b"));

    const auto narrowed = [&](const char* label, const QString& word) {
        const BoundQuery listed = bindLookupQuery(stored, QString(), QString());
        const QStringList fields {QStringLiteral("MNumber"), QStringLiteral("MName")};
        const auto build = [&conn, listed, fields, word] { return narrowLookupQuery(conn, listed, fields, {word}); };
        const BoundQuery q = build();
        // The narrowing as it was written before: upper-case forms of a cast, the word upper-cased.
        QVariantList beforeParams = listed.params;
        beforeParams << QStringLiteral("%") + word.toUpper() + QStringLiteral("%");
        beforeParams << beforeParams.last();
        const QString before = QStringLiteral("SELECT * FROM (") + listed.sql
            + QStringLiteral(") q WHERE (UPPER(CAST(q.MNumber AS VARCHAR(400))) LIKE ? OR "
                             "UPPER(CAST(q.MName AS VARCHAR(400))) LIKE ?)");
        const BoundQuery unindexed = narrowLookupQuery(listed, fields, {word});
        out.push_back({QString::fromUtf8(label), q.sql, q.params, before + limit, true, beforeParams, build, unindexed,
                       plainNarrowing(conn, word)});
    };
    narrowed("inside: a code part", QStringLiteral("12345"));
    narrowed("inside: 3+ chars, many rows", QStringLiteral("RAFT"));
    narrowed("inside: 3+ chars, few rows", QStringLiteral("stock 17"));
    narrowed("inside: 3+ chars, none", QStringLiteral("QQQ"));
    narrowed("inside: 2 chars, many rows", QStringLiteral("版纸"));
    narrowed("inside: 2 chars, few rows", QStringLiteral("特种"));
    narrowed("inside: 2 chars, none", QStringLiteral("zq"));
    narrowed("inside: 1 char, many rows", QStringLiteral("纸"));
    narrowed("inside: 1 char, few rows", QStringLiteral("Ω"));
    narrowed("inside: 1 char, none", QStringLiteral("Ж"));

    const auto list = [&](const char* label, QString WorkOrderQuery::*field, const QString& typed, const char* column) {
        WorkOrderQuery wq;
        wq.*field = typed;
        // As the query dialog makes them: on SQLite narrowed by the work orders' trigram index.
        const QueryConditions c =
            workOrderConditions(wq, conn.engine(), ensureTextIndex(conn, QStringLiteral("YW_printGD")));
        const QString sql = workOrderListSql(c, false);
        // Before the search indexes: the text's one LIKE.
        const QueryConditions plain {QString::fromLatin1(column) + QStringLiteral(" LIKE ?"),
                                     {QStringLiteral("%") + typed + QStringLiteral("%")}};
        out.push_back({QString::fromUtf8(label),
                       sql,
                       c.params,
                       workOrderListSql(plain, false),
                       false,
                       plain.params,
                       {},
                       {},
                       plainWorkOrders(conn, column, typed)});
    };
    list("work order number part", &WorkOrderQuery::number, QStringLiteral("0012345"), "scdh");
    list("work order customer part", &WorkOrderQuery::customer, QStringLiteral("客户123印"), "khmc");
    list("work order product part", &WorkOrderQuery::productName, QStringLiteral("label stock 17"), "yjmc");
    return out;
}

// The suite's path: the lookup window's stored query with its row limit, or the list's query.
int suiteRun(Connection& conn, const Search& s)
{
    if (s.build) {
        const BoundQuery q = s.build();
        return conn.runStoredSelect(q.sql, q.params, kLookupRows).count();
    }
    return (s.stored ? conn.runStoredSelect(s.sql, s.params, kLookupRows) : conn.query(s.sql, s.params)).count();
}

// The first column's texts of the rows the suite's path gives, untimed, for the comparison.
QStringList suiteKeys(Connection& conn, const Search& s)
{
    RecordSet rows;
    if (s.build) {
        const BoundQuery q = s.build();
        rows = conn.runStoredSelect(q.sql, q.params, kLookupRows);
    } else {
        rows = s.stored ? conn.runStoredSelect(s.sql, s.params, kLookupRows) : conn.query(s.sql, s.params);
    }
    QStringList keys;
    for (const Row& r : rows)
        keys << r.value(0).toString();
    return keys;
}

// A list's first screen as its loader reads it: the statement on a cursor, its first rows read
// (values kept as the loader's row fill sees them).
constexpr int kFirstScreen = 100;
// The values of a cursor's first `most` rows (every row when negative), kept as a list keeps them.
QVector<QVector<QVariant>> keptRows(Cursor& rows, int most)
{
    QVector<QVector<QVariant>> kept;
    while ((most < 0 || kept.size() < most) && rows.next())
        kept.append(rows.values());
    return kept;
}

int suiteFirstScreen(Connection& conn, const Search& s)
{
    Cursor rows = conn.openCursor(s.sql, s.params);
    return int(keptRows(rows, kFirstScreen).size());
}

// Milliseconds of each of `n` card writes of the materials saved with codes from `first`: the
// code made, then `write(i, code)` timed in one transaction.
template <typename Write> QVector<double> cardWritesMs(Connection& conn, int n, int first, Write write)
{
    QVector<double> v;
    for (int i = 0; i < n; ++i) {
        const QString code = QStringLiteral("S%1").arg(first + i, 8, 10, QLatin1Char('0'));
        QElapsedTimer t;
        t.start();
        Transaction tx(conn);
        write(i, code);
        tx.commit();
        v << t.nsecsElapsed() / 1e6;
    }
    return v;
}

// Milliseconds of each of `n` material saves as the card makes one (its row written and its
// name changed, in one transaction), with codes from `first`.
QVector<double> saveMs(Connection& conn, int n, int first)
{
    return cardWritesMs(conn, n, first, [&](int i, const QString& code) {
        conn.exec(QStringLiteral("INSERT INTO Gy_Material (MNumber, MName, model, stopflag) VALUES (?, ?, ?, 0)"),
                  {code, QStringLiteral("铜版纸 saved %1").arg(i), QStringLiteral("787×1092")});
        conn.exec(QStringLiteral("UPDATE Gy_Material SET MName = ? WHERE MNumber = ?"),
                  {QStringLiteral("Kraft Board saved %1").arg(i), code});
    });
}

// Milliseconds of each of `n` changes of a material's card that keep its code and name, as the
// card sends them (every column of the row, the code and name as they were), on the rows the
// saves from `first` wrote.
QVector<double> changeMs(Connection& conn, int n, int first, int turn)
{
    return cardWritesMs(conn, n, first, [&](int i, const QString& code) {
        conn.exec(
            QStringLiteral("UPDATE Gy_Material SET MNumber = ?, MName = ?, model = ?, stopflag = 0 WHERE MNumber = ?"),
            {code, QStringLiteral("Kraft Board saved %1").arg(i), QStringLiteral("787×%1").arg(turn), code});
    });
}

// The statements that make the gram index's triggers (SQLite) or indexes (PostgreSQL) of the
// materials again after they were dropped, and those that drop them.
struct Removable
{
    QStringList make;
    QStringList drop;
};

Removable gramIndexOf(Connection& conn, const QString& index)
{
    Removable r;
    const RecordSet rs = conn.isPostgres()
        ? conn.query(QStringLiteral("SELECT indexdef, indexname FROM pg_indexes WHERE indexname LIKE ? ESCAPE '!'"),
                     {index + QStringLiteral("!_%")})
        : conn.query(QStringLiteral("SELECT sql, name FROM sqlite_master WHERE type = 'trigger' AND name LIKE ? "
                                    "ESCAPE '!'"),
                     {index + QStringLiteral("!_%")});
    for (const Row& row : rs) {
        r.make << row.string(0);
        r.drop << (conn.isPostgres() ? QStringLiteral("DROP INDEX %1") : QStringLiteral("DROP TRIGGER %1"))
                      .arg(row.string(1));
    }
    return r;
}

// A material save with the text indexes of the names and without the gram index, in turns
// (SQLite: the gram index's triggers dropped and made again; PostgreSQL: its indexes), then on
// SQLite without the trigram index's triggers either.
void saveFigures(Connection& conn)
{
    constexpr int kRounds = 10, kSaves = 60;
    const QString material = QStringLiteral("Gy_Material");
    const auto escaped = [](QString name) { return name.replace(QLatin1Char('_'), QStringLiteral("!_")); };
    const Removable grams = gramIndexOf(conn, escaped(gramIndexName(material)));
    if (grams.drop.isEmpty()) {
        std::printf("  material save: no gram index on this engine\n");
        return;
    }
    QVector<double> with, without, changeWith, changeWithout;
    int code = 0;
    for (int round = 0; round < kRounds; ++round) {
        with << saveMs(conn, kSaves, code);
        changeWith << changeMs(conn, kSaves, code, round);
        code += kSaves;
        for (const QString& d : grams.drop)
            conn.exec(d);
        without << saveMs(conn, kSaves, code);
        changeWithout << changeMs(conn, kSaves, code, round);
        code += kSaves;
        for (const QString& m : grams.make)
            conn.exec(m);
    }
    std::printf("  material save (insert and rename, one transaction), median of %d in %d turns: %.3f ms with the "
                "gram index, %.3f ms without (%.2fx)\n",
                kRounds * kSaves, kRounds, median(with), median(without), median(with) / median(without));
    // The mean carries whatever a few saves pay for many (an index's merge, a move of waiting rows).
    std::printf("    mean %.3f ms with the gram index, %.3f ms without (%.2fx); slowest %.3f ms, %.3f ms\n", mean(with),
                mean(without), mean(with) / mean(without), slowest(with), slowest(without));
    std::printf("  card change keeping code and name (every column written): %.3f ms with the gram index, %.3f ms "
                "without (%.2fx)\n",
                median(changeWith), median(changeWithout), median(changeWith) / median(changeWithout));
    if (conn.isPostgres())
        return;
    // Without either index, in turns with both: the triggers of both dropped and made again.
    const Removable trigrams = gramIndexOf(conn, escaped(textIndexName(material)));
    QVector<double> bare, changeBare;
    with.clear();
    changeWith.clear();
    for (int round = 0; round < kRounds; ++round) {
        with << saveMs(conn, kSaves, code);
        changeWith << changeMs(conn, kSaves, code, round);
        code += kSaves;
        for (const QString& d : grams.drop + trigrams.drop)
            conn.exec(d);
        bare << saveMs(conn, kSaves, code);
        changeBare << changeMs(conn, kSaves, code, round);
        code += kSaves;
        for (const QString& m : grams.make + trigrams.make)
            conn.exec(m);
    }
    std::printf("  without the trigram index either, in turns: save %.3f ms against %.3f ms with both (%.2fx); card "
                "change %.3f ms against %.3f ms (%.2fx)\n",
                median(bare), median(with), median(with) / median(bare), median(changeBare), median(changeWith),
                median(changeWith) / median(changeBare));
    std::printf("    mean save %.3f ms against %.3f ms with both (%.2fx); slowest %.3f ms, %.3f ms\n", mean(bare),
                mean(with), mean(with) / mean(bare), slowest(bare), slowest(with));
    // The card change with update triggers that run whatever the values (as made before they
    // asked whether an indexed value changed), in turns with those of now.
    static const QRegularExpression when(QStringLiteral(" WHEN .* BEGIN "));
    QStringList always, dropUpdates, makeUpdates;
    for (const Removable* r : {&grams, &trigrams})
        for (int i = 0; i < r->make.size(); ++i)
            if (r->drop.at(i).endsWith(QLatin1String("_u"))) {
                dropUpdates << r->drop.at(i);
                makeUpdates << r->make.at(i);
                always << QString(r->make.at(i)).replace(when, QStringLiteral(" BEGIN "));
            }
    QVector<double> changeAlways;
    changeWith.clear();
    for (int round = 0; round < kRounds; ++round) {
        changeWith << changeMs(conn, kSaves, 0, round + 10);
        for (const QString& d : dropUpdates)
            conn.exec(d);
        for (const QString& m : always)
            conn.exec(m);
        changeAlways << changeMs(conn, kSaves, 0, round + 10);
        for (const QString& d : dropUpdates)
            conn.exec(d);
        for (const QString& m : makeUpdates)
            conn.exec(m);
    }
    std::printf("  card change with update triggers that always run: %.3f ms against %.3f ms now (%.2fx the bare "
                "before, %.2fx now)\n",
                median(changeAlways), median(changeWith), median(changeAlways) / median(changeBare),
                median(changeWith) / median(changeBare));
}

void run(const char* engine, int rows, int runs)
{
    bench::BenchAccountSet set(engine, QStringLiteral("BENCHLOOKUP"));
    Connection conn = set.open();
    const double filling = bench::timed([&] { fill(conn, rows); });
    std::printf("engine: %s, %d materials and %d work orders written in %.1f s; median of %d runs\n", engine, rows,
                rows, filling / 1000.0, runs);
    const bool pg = conn.isPostgres();
    std::printf("  %-34s %6s %4s %9s %9s %7s %10s %9s %9s  %s\n", "search", "rows", "sent", "suite ms", "bare ms",
                "ratio", "before ms", "LIKEs ms", "server ms", "indexes of the plan");
    // QORV_BENCH_ONLY names a part of the searches' labels: only those run, the saves not.
    const QString only = qEnvironmentVariable("QORV_BENCH_ONLY");
    for (const Search& s : searches(conn)) {
        if (!only.isEmpty() && !s.label.contains(only))
            continue;
        const QString suiteText = s.stored ? s.sql + QStringLiteral(" LIMIT %1").arg(kLookupRows) : s.sql;
        int suiteRows = 0, bareRows = 0, beforeRows = 0;
        // The statements one run of the suite's side sends, counted after a run that readies what
        // the suite keeps between runs.
        suiteRun(conn, s);
        int sent = 0;
        conn.setStatementObserver([&sent](const QString&, const QVariantList&) { ++sent; });
        suiteRun(conn, s);
        conn.setStatementObserver({});
        // The plain program's statement, kept prepared as a careful engineer keeps it (on
        // PostgreSQL prepared afresh every fifth run, so that each is planned for its pattern).
        Bare plain(conn, s.plain.sql, false);
        bool same = true;
        const auto compared = [&] { same = same && suiteKeys(conn, s) == plain.keys(s.plain.params); };
        const auto [suite, bareMs] = timeBoth(
            runs, [&] { return suiteRun(conn, s); }, &suiteRows, [&] { return plain.run(s.plain.params); }, &bareRows,
            compared);
        // Before: PostgreSQL got the text as written (citext's LIKE); SQLite had no index of
        // the names, so a lookup's "code or name" read every row.
        QString beforeText = s.before;
        if (!pg && s.stored)
            beforeText.replace(QStringLiteral("FROM Gy_Material "), QStringLiteral("FROM Gy_Material NOT INDEXED "));
        Bare before(conn, beforeText, s.stored);
        const QVariantList beforeParams = s.beforeParams.isEmpty() ? s.params : s.beforeParams;
        // The plain LIKEs as the suite sends them, taking turns with the statement of before.
        int unindexedRows = 0;
        const auto unindexed = [&]() -> int {
            return s.unindexed ? conn.runStoredSelect(s.unindexed->sql, s.unindexed->params, kLookupRows).count() : 0;
        };
        const auto [beforeMs, unindexedMs] = timeBoth(
            std::max(3, runs / 5), [&] { return before.run(beforeParams); }, &beforeRows, unindexed, &unindexedRows);
        const Plan plan = explain(conn, suiteText, s.params);
        std::printf("  %-34s %6d %4d %9.2f %9.2f %6.2fx %10.2f %9s %9s  %s", qPrintable(s.label), suiteRows, sent,
                    suite, bareMs, suite / bareMs, beforeMs,
                    s.unindexed ? qPrintable(QString::number(unindexedMs, 'f', 2)) : "-",
                    plan.ms < 0 ? "-" : qPrintable(QString::number(plan.ms, 'f', 2)),
                    plan.indexes.isEmpty() ? "none (rows read in turn)" : qPrintable(plan.indexes.join(", ")));
        if (bareRows != suiteRows || beforeRows != suiteRows || (s.unindexed && unindexedRows != suiteRows))
            std::printf("  [rows: bare %d, before %d, LIKEs %d]", bareRows, beforeRows, unindexedRows);
        std::printf("  %s\n", same ? "same" : "WRONG (the plain program's rows differ)");
        // A list's search by itself, as a clerk runs it: the timing above takes turns with the
        // bare, so each side reads after the other's rows were freed. Then, on PostgreSQL, where
        // its time goes: its statement as one whole result, timed until the client library holds
        // every row (the server's work and the transfer), then the reading of those rows into the
        // values the list keeps.
        if (!s.stored) {
            QVector<double> alone, received, read;
            for (int i = 0; i < runs; ++i)
                alone << bench::timed([&] { suiteRun(conn, s); });
            for (int i = 0; pg && i < runs; ++i) {
                QElapsedTimer t;
                t.start();
                Cursor rows = conn.openCursor(s.sql, s.params, CursorFetch::Whole);
                received << t.nsecsElapsed() / 1e6;
                t.restart();
                const QVector<QVector<QVariant>> kept = keptRows(rows, -1);
                read << t.nsecsElapsed() / 1e6;
            }
            std::printf("  %-34s %9.2f", "  by itself", median(alone));
            if (pg)
                std::printf("   as one whole result: %.2f ms received, %.2f ms read into values", median(received),
                            median(read));
            std::printf("\n");
        }
        if (!s.stored) {
            int suiteFirst = 0, bareFirst = 0;
            const auto [suiteMs, bareFirstMs] = timeBoth(
                runs, [&] { return suiteFirstScreen(conn, s); }, &suiteFirst,
                [&] { return plain.firstRows(s.plain.params, kFirstScreen); }, &bareFirst);
            std::printf("  %-34s %6d %9.2f %9.2f %6.2fx%s\n", "  its first screen", suiteFirst, suiteMs, bareFirstMs,
                        suiteMs / bareFirstMs,
                        bareFirst == suiteFirst ? "" : qPrintable(QStringLiteral("  [rows: bare %1]").arg(bareFirst)));
        }
    }
    if (only.isEmpty())
        saveFigures(conn);
}

}   // namespace

int main(int argc, char** argv)
{
    bench::WindowBenchApplication app(argc, argv);
    const int rows = bench::countArgument(argc, argv, 1, 100000);
    const int runs = bench::runsArgument(argc, argv, 2, 41);
    std::printf("typed lookup benchmark: %d rows per table\n", rows);
    return bench::runOnEngines([&](const char* engine) { run(engine, rows, runs); });
}
