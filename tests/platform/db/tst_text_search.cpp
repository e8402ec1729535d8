// Text searches with LIKE: what PostgreSQL is given for a LIKE of a column, the rows both
// engines find with and without search indexes, and the indexes the schema builder declares.
#include "platform/db/like_text.h"
#include "platform/db/transaction.h"
#include "scratch_db.h"

#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <algorithm>

using namespace qorv;

class TstTextSearch : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::ScratchServer> server;
    std::unique_ptr<Connection> conn;

    QStringList sorted(const RecordSet& rs)
    {
        QStringList codes;
        for (const Row& r : rs)
            codes << r.string(0);
        std::sort(codes.begin(), codes.end());
        return codes;
    }

private slots:
    void initTestCase()
    {
        server = std::make_unique<test::ScratchServer>();
        server->createDatabase(QStringLiteral("SearchDb"));
        conn = std::make_unique<Connection>(server->open(QStringLiteral("SearchDb")));
        // The same rows with search indexes and, as in an account set made before them, without.
        const auto items = [](const QString& name) {
            // clang-format off
            return Table(name).varchar("code", 20).notNull().nvarchar("name", 50).primaryKey({"code"});
            // clang-format on
        };
        createTable(*conn, items(QStringLiteral("Tx_Item")).searchIndex({"code", "name"}).lookupIndex());
        createTable(*conn, items(QStringLiteral("Tx_Plain")));
        const QList<QPair<QString, QString>> rows = {
            {"AB-01", "Offset Paper 胶版纸"}, {"ab_02", "coated paper"}, {"AX_03", "Müller Karton"},
            {"B%04", "100% recycled"},        {"C-05", "铜版纸 157g"},   {"c-06", "offset ink"},
        };
        for (const QString table : {"Tx_Item", "Tx_Plain"})
            for (const auto& [code, name] : rows)
                conn->exec(QStringLiteral("INSERT INTO %1 (code, name) VALUES (?, ?)").arg(table), {code, name});
    }

    void cleanupTestCase()
    {
        conn.reset();
        server.reset();
    }

    void postgresText_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain column") << "SELECT a FROM t WHERE MNumber LIKE ?"
                                      << "SELECT a FROM t WHERE lower(MNumber::text) LIKE lower(?)";
        QTest::newRow("alias.column, both of an OR")
            << "SELECT a FROM t m WHERE m.stopflag = 0 AND (m.MNumber LIKE ? OR m.MName LIKE ?) ORDER BY 1"
            << "SELECT a FROM t m WHERE m.stopflag = 0 AND (lower(m.MNumber::text) LIKE lower(?) OR "
               "lower(m.MName::text) LIKE lower(?)) ORDER BY 1";
        QTest::newRow("quoted name") << "SELECT 1 FROM t WHERE \"Name\" LIKE ?"
                                     << "SELECT 1 FROM t WHERE lower(\"Name\"::text) LIKE lower(?)";
        QTest::newRow("ESCAPE kept")
            << "SELECT 1 FROM t a WHERE a.CusName LIKE ? ESCAPE '!' AND x = ?"
            << "SELECT 1 FROM t a WHERE lower(a.CusName::text) LIKE lower(?) ESCAPE '!' AND x = ?";
        QTest::newRow("NOT LIKE, literal pattern")
            << "SELECT gnbm FROM x WHERE gnbm NOT LIKE '99%' ORDER BY gnbm"
            << "SELECT gnbm FROM x WHERE lower(gnbm::text) NOT LIKE lower('99%') ORDER BY gnbm";
        QTest::newRow("in a CASE") << "SELECT CASE WHEN c LIKE ? THEN 1 ELSE 0 END FROM t"
                                   << "SELECT CASE WHEN lower(c::text) LIKE lower(?) THEN 1 ELSE 0 END FROM t";
        QTest::newRow("narrowed subquery") << "SELECT * FROM (SELECT a FROM t) q WHERE q.a LIKE ? AND (q.b LIKE ?)"
                                           << "SELECT * FROM (SELECT a FROM t) q WHERE lower(q.a::text) LIKE lower(?) "
                                              "AND (lower(q.b::text) LIKE lower(?))";
        const QStringList unchanged = {
            "SELECT 'a LIKE ?' FROM t WHERE b = ?",                  // inside a text
            "SELECT \"x LIKE y\" FROM t -- c LIKE ?\nWHERE d = ?",   // quoted name, comment
            "SELECT 1 FROM t WHERE 'abc' LIKE ?",                    // literal on the left
            "SELECT 1 FROM t WHERE UPPER(CAST(q.f AS VARCHAR(400))) LIKE ?",
            "SELECT 1 FROM t WHERE a || b LIKE ?",
            "SELECT 1 FROM t WHERE a::text LIKE ?",
            "SELECT 1 FROM t WHERE a LIKE '%' || ? || '%'",
            "SELECT 1 FROM t WHERE a LIKE b",   // pattern from a column
            "SELECT 1 FROM t WHERE a ILIKE ?",
            "SELECT 1 FROM t WHERE a LIKE ? ESCAPE 'x'",   // lower() would change it
            "SELECT 1 FROM t WHERE a LIKE ? COLLATE \"C\"",
            "SELECT 1 FROM t WHERE a LIKE 'unclosed",
            "SELECT 1 FROM t WHERE a = ?",
        };
        for (const QString& sql : unchanged)
            QTest::newRow(qPrintable(QStringLiteral("left alone: ") + sql)) << sql << sql;
    }

    void postgresText()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QCOMPARE(likeForPostgres(sql), expected);
    }

    // Each search as it reaches the database: plainly and as a stored query, on the table with
    // search indexes and on the one without. Letters beyond ASCII match in the case written
    // (SQLite folds only ASCII letters); Chinese text has no case.
    void sameRows_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("prefix typed in another case")
            << "code LIKE ?" << QVariantList {"ab%"} << QStringList {"AB-01", "ab_02"};
        QTest::newRow("lookup: code or name")
            << "code LIKE ? OR name LIKE ?" << QVariantList {"c%", "c%"} << QStringList {"C-05", "ab_02", "c-06"};
        QTest::newRow("prefix of a name") << "name LIKE ?" << QVariantList {"OFFSET%"} << QStringList {"AB-01", "c-06"};
        QTest::newRow("contains, mixed case")
            << "name LIKE ?" << QVariantList {"%PaPeR%"} << QStringList {"AB-01", "ab_02"};
        QTest::newRow("contains Chinese") << "name LIKE ?" << QVariantList {"%版纸%"} << QStringList {"AB-01", "C-05"};
        QTest::newRow("non-ASCII prefix") << "name LIKE ?" << QVariantList {"mü%"} << QStringList {"AX_03"};
        QTest::newRow("underscore is a wildcard")
            << "code LIKE ?" << QVariantList {"a__0%"} << QStringList {"AB-01", "AX_03", "ab_02"};
        QTest::newRow("escaped underscore")
            << "code LIKE ? ESCAPE '!'" << QVariantList {"%!_%"} << QStringList {"AX_03", "ab_02"};
        QTest::newRow("escaped percent") << "t.name LIKE ? ESCAPE '!'" << QVariantList {"%0!% R%"}
                                         << QStringList {"B%04"};
        QTest::newRow("escaped prefix") << "code LIKE ? ESCAPE '!'" << QVariantList {"b!%%"} << QStringList {"B%04"};
        QTest::newRow("NOT LIKE") << "code NOT LIKE ?" << QVariantList {"A%"} << QStringList {"B%04", "C-05", "c-06"};
        QTest::newRow("literal pattern") << "t.code LIKE 'C%'" << QVariantList {} << QStringList {"C-05", "c-06"};
    }

    void sameRows()
    {
        QFETCH(QString, where);
        QFETCH(QVariantList, params);
        QFETCH(QStringList, codes);
        for (const QString table : {"Tx_Item", "Tx_Plain"}) {
            const QString sql = QStringLiteral("SELECT code FROM %1 t WHERE %2 ORDER BY code").arg(table, where);
            QCOMPARE(sorted(conn->query(sql, params)), codes);
            QCOMPARE(sorted(conn->runStoredSelect(sql, params, 100)), codes);
        }
        // The lookup's narrowing: the listed query whole as a subquery.
        const QString narrowed =
            QStringLiteral("SELECT * FROM (SELECT code, name FROM Tx_Item t ORDER BY code) t WHERE %1").arg(where);
        QCOMPARE(sorted(conn->runStoredSelect(narrowed, params, 100)), codes);
    }

    // The declared search indexes go into the catalogue and are on the engine: PostgreSQL has a
    // prefix, a trigram and a gram index of each column; SQLite one for the name, the code's key
    // serving its prefixes already.
    void searchIndexesDeclaredAndCreated()
    {
        const QVector<CatalogueEntry> entries = catalogue(*conn);
        const auto entry = std::find_if(entries.begin(), entries.end(),
                                        [](const CatalogueEntry& e) { return e.name == QLatin1String("Tx_Item"); });
        QVERIFY(entry != entries.end());
        QCOMPARE(Table::fromJson(entry->definition).searchColumns(), QStringList({"code", "name"}));
        QVERIFY(Table::fromJson(entry->definition).hasLookupIndex());
        QVERIFY(Table::fromJson(entries.last().definition).searchColumns().isEmpty());   // Tx_Plain
        QVERIFY(!Table::fromJson(entries.last().definition).hasLookupIndex());

        const QString indexes = conn->isPostgres()
            ? QStringLiteral("SELECT indexname FROM pg_indexes WHERE tablename = 'tx_item' AND indexname LIKE 'ix%' "
                             "ORDER BY indexname")
            : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Tx_Item' "
                             "AND name LIKE 'ix%' ORDER BY name");
        const QStringList expected = conn->isPostgres()
            ? QStringList {"ixg_tx_item_code", "ixg_tx_item_name", "ixo_tx_item_code", "ixs_tx_item_code",
                           "ixs_tx_item_name", "ixt_tx_item_code", "ixt_tx_item_name"}
            : QStringList {"ixs_tx_item_name"};
        QCOMPARE(sorted(conn->query(indexes)), expected);
    }

    // PostgreSQL plans a statement kept prepared once for any values after five runs, a plan
    // that cannot read a prefix index for a LIKE pattern bound as a parameter. Typed many times,
    // the lookup's stored query stays prepared (it runs with plans made for each run's values),
    // and a plain query with such a LIKE is prepared for each run.
    void patternPlannedForEachRun()
    {
        if (!conn->isPostgres())
            QSKIP("SQLite plans a LIKE for the pattern bound");
        for (int i = 0; i < 8; ++i) {
            conn->runStoredSelect(QStringLiteral("SELECT code FROM Tx_Item WHERE code LIKE ? ORDER BY code"),
                                  {QStringLiteral("a%")}, 10);
            conn->query(QStringLiteral("SELECT code FROM Tx_Item WHERE name LIKE ?"), {QStringLiteral("o%")});
        }
        const auto prepared = [&](const QString& part) {
            return conn
                ->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_prepared_statements WHERE statement LIKE ?"),
                         {QLatin1Char('%') + part + QLatin1Char('%')})
                .toInt();
        };
        QCOMPARE(prepared(QStringLiteral("FROM Tx_Item WHERE lower(code::text) LIKE lower($1) ORDER BY code LIMIT 10")),
                 1);
        QCOMPARE(prepared(QStringLiteral("FROM Tx_Item WHERE lower(name::text) LIKE lower($1)")), 0);
    }

    // PostgreSQL: the lookup index in the code's order with the lower-case forms the LIKEs
    // compare, carrying the name.
    void lookupIndexDefinition()
    {
        if (!conn->isPostgres())
            QSKIP("SQLite makes no lookup index");
        QCOMPARE(
            conn->scalar(QStringLiteral("SELECT indexdef FROM pg_indexes WHERE indexname = 'ixo_tx_item_code'"))
                .toString(),
            QStringLiteral("CREATE INDEX ixo_tx_item_code ON public.tx_item USING btree (code, lower((code)::text), "
                           "lower((name)::text)) INCLUDE (name) WITH (fillfactor='100')"));
    }

    // A lookup over the lookup index lists the same rows in the same order as one that reads
    // the table (the index-only scan forced on and off; the rows are made visible to all first,
    // as vacuum would).
    void lookupIndexSameRowsAndOrder()
    {
        if (!conn->isPostgres())
            QSKIP("SQLite makes no lookup index");
        QSqlQuery v(conn->qtDatabase());
        QVERIFY2(v.exec(QStringLiteral("VACUUM tx_item")), qPrintable(v.lastError().text()));
        const QString sql =
            QStringLiteral("SELECT code, name FROM Tx_Item WHERE code LIKE ? OR name LIKE ? ORDER BY code");
        const auto run = [&](bool indexOnly, const QString& typed) {
            Transaction tx(*conn);
            conn->exec(
                QStringLiteral("SELECT set_config('enable_indexonlyscan', ?, true), "
                               "set_config('enable_indexscan', ?, true), set_config('enable_bitmapscan', ?, true), "
                               "set_config('enable_seqscan', ?, true)"),
                {indexOnly ? "on" : "off", indexOnly ? "off" : "on", indexOnly ? "off" : "on",
                 indexOnly ? "off" : "on"});
            QStringList out;
            for (const Row& r : conn->runStoredSelect(sql, {typed, typed}, 3))
                out << r.string(0) + QLatin1Char('|') + r.string(1);
            QString plan;
            for (const Row& r : conn->query(QStringLiteral("EXPLAIN ")
                                            + QString(sql).replace(QLatin1Char('?'), QStringLiteral("'x%'"))))
                plan += r.string(0) + QLatin1Char('\n');
            tx.rollback();
            return qMakePair(out, plan);
        };
        for (const QString typed : {"o%", "OFF%", "c%", "A%", "%", "铜%", "mü%", "b!%"}) {
            const auto viaIndex = run(true, typed);
            const auto viaTable = run(false, typed);
            QVERIFY2(viaIndex.second.contains(QLatin1String("Index Only Scan using ixo_tx_item_code")),
                     qPrintable(viaIndex.second));
            QVERIFY2(!viaTable.second.contains(QLatin1String("Index Only Scan")), qPrintable(viaTable.second));
            QCOMPARE(viaIndex.first, viaTable.first);
        }
    }

    void searchIndexNeedsText()
    {
        QVERIFY_THROWS_EXCEPTION(DbError, tableDdl(Table("Tx_Bad").varchar("c", 5).lookupIndex(), true));
        QVERIFY_THROWS_EXCEPTION(DbError, tableDdl(Table("Tx_Bad").varchar("c", 5).lookupIndex(), false));
        QVERIFY_THROWS_EXCEPTION(DbError, tableDdl(Table("Tx_Bad").integer("n").searchIndex({"n"}), false));
        QVERIFY_THROWS_EXCEPTION(DbError, tableDdl(Table("Tx_Bad").varchar("c", 5).searchIndex({"missing"}), true));
    }
};

QTEST_GUILESS_MAIN(TstTextSearch)
#include "tst_text_search.moc"
