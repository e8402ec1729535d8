// The search indexes of an account set restored from the template, and the plans of typed
// lookups and narrowings that use them.
#include "common/forms/lookup/lookup_service.h"
#include "common/documents/lookup/lookup_queries.h"
#include "platform/db/connection.h"
#include "platform/db/statistics.h"
#include "platform/db/text_index.h"
#include "platform/db/schema.h"
#include "platform/db/transaction.h"
#include "tests/support/account_set_fixture.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlField>
#include <QtTest>

#include <algorithm>

using namespace qorv;

class TstLookupSearch : public QObject, public test::AccountSetFixture
{
    Q_OBJECT

    std::unique_ptr<Connection> conn;

    // The plan the engine makes for `q` with its values (EXPLAIN takes no bound values: they are
    // written in as the driver writes literals; they are this test's own).
    QString plan(const BoundQuery& q, int maxRows)
    {
        QString sql = q.sql + QStringLiteral(" LIMIT %1").arg(maxRows);
        for (const QVariant& v : q.params) {
            QSqlField f(QString(), v.metaType());
            f.setValue(v);
            sql.replace(sql.indexOf(QLatin1Char('?')), 1, conn->qtDatabase().driver()->formatValue(f));
        }
        QStringList lines;
        const QString explain = conn->isPostgres() ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ");
        for (const Row& r : conn->query(explain + sql))
            lines << r.string(r.columnCount() - 1);
        return lines.join(QLatin1Char('\n'));
    }

    QString materialLookup()
    {
        return conn
            ->scalar(QStringLiteral("SELECT sql_string FROM xt_tyhelp WHERE help_code = ?"),
                     {QStringLiteral("Gy_material_pack")})
            .toString();
    }

    // Code and name of each row the narrowed lookup lists with the login's row limit.
    QStringList rows(const BoundQuery& q)
    {
        QStringList out;
        for (const Row& r : conn->runStoredSelect(q.sql, q.params, 1000))
            out << r.string(0).trimmed() + QLatin1Char(' ') + r.string(1).trimmed();
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        makeAccountSet(QStringLiteral("DBSEARCH"));
        conn = std::make_unique<Connection>(open());
        // Enough materials that reading every row costs more than an index.
        conn->exec(
            QStringLiteral("INSERT INTO Gy_Material (MNumber, MName) WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL "
                           "SELECT n + 1 FROM s WHERE n < 20000) SELECT 'M' || (100000 + n), 'Kraft ' || n FROM s"));
        // Texts the narrowing must take as they are typed.
        const char* const odd[][2] = {{"M2-50%", "Ink 50% off"}, {"M2-50X", "Ink 50x off"}, {"M2-A_B", "Tape a_b"},
                                      {"M2-AXB", "Tape axb"},    {"M2-QT", "Mark \"!x"},    {"M2-QX", "Mark !x"},
                                      {"M2-UP", "ÄRMEL"},        {"M2-LO", "ärmel"},        {"M2-TB", "铜版纸 80g"},
                                      {"M2-BZ", "胶版纸"},       {"M2-ZH", "纸箱"},         {"M2-77-09", "Kraft 5"}};
        for (const auto& m : odd)
            conn->exec(QStringLiteral("INSERT INTO Gy_Material (MNumber, MName) VALUES (?, ?)"),
                       {QString::fromUtf8(m[0]), QString::fromUtf8(m[1])});
        // As the suite leaves a table after a bulk write: statistics taken and (PostgreSQL) the
        // fresh rows marked visible to all.
        refreshStatistics(*conn, {QStringLiteral("Gy_Material")});
    }

    void cleanupTestCase()
    {
        conn.reset();
        inst_.reset();
    }

    void declaredAndPresent_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QStringList>("sqliteIndexes");   // a key serves the code there
        QTest::newRow("materials") << "Gy_Material" << QStringList {"MNumber", "MName"}
                                   << QStringList {};   // the name's own index (a check's) serves it
        QTest::newRow("customers") << "Gy_Customer" << QStringList {"CusCode", "CusName"}
                                   << QStringList {};   // the name's own index (a check's) serves it
        QTest::newRow("units (code list)") << "Gy_UnitSet" << QStringList {"UnitCode", "UnitName"} << QStringList {};
        QTest::newRow("work orders") << "YW_printGD"
                                     << QStringList {"scdh", "khmc", "yjmc", "yjbh"}
                                     // the customer's own index (a statement's) serves khmc
                                     << QStringList {"ixs_yw_printgd_yjbh", "ixs_yw_printgd_yjmc"};
    }

    void declaredAndPresent()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        QFETCH(QStringList, sqliteIndexes);
        const QVector<CatalogueEntry> entries = catalogue(*conn);
        const auto e =
            std::find_if(entries.begin(), entries.end(), [&](const CatalogueEntry& c) { return c.name == table; });
        QVERIFY(e != entries.end());
        QCOMPARE(Table::fromJson(e->definition).searchColumns(), columns);

        QStringList expected;
        if (conn->isPostgres()) {
            for (const QString& c : columns)
                expected << QStringLiteral("ixs_%1_%2").arg(table, c).toLower()
                         << QStringLiteral("ixt_%1_%2").arg(table, c).toLower()
                         << QStringLiteral("ixg_%1_%2").arg(table, c).toLower();
        } else {
            expected = sqliteIndexes;
        }
        expected.sort();
        QStringList present;
        const RecordSet rs = conn->isPostgres()
            ? conn->query(
                QStringLiteral("SELECT indexname FROM pg_indexes WHERE tablename = lower(?) "
                               "AND (indexname LIKE 'ixs!_%' ESCAPE '!' OR indexname LIKE 'ixt!_%' ESCAPE '!' "
                               "OR indexname LIKE 'ixg!_%' ESCAPE '!')"),
                {table})
            : conn->query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? "
                                         "AND name LIKE 'ixs!_%' ESCAPE '!'"),
                          {table});
        for (const Row& r : rs)
            present << r.string(0);
        present.sort();
        QCOMPARE(present, expected);
    }

    // The material lookup as the window binds it, typed and narrowed: the indexes its plan
    // reads (none given: that engine reads the rows in turn for it, and it is not checked).
    void plansUseTheIndexes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("postgres");
        QTest::addColumn<QStringList>("sqlite");
        QTest::newRow("code typed") << "m1001"
                                    << "" << QStringList {"ixs_gy_material_mnumber", "ixs_gy_material_mname"}
                                    << QStringList {"sqlite_autoindex_Gy_Material_1", "ix_gy_material_mname"};
        QTest::newRow("name typed") << "KRAFT 1999"
                                    << "" << QStringList {"ixs_gy_material_mnumber", "ixs_gy_material_mname"}
                                    << QStringList {"sqlite_autoindex_Gy_Material_1", "ix_gy_material_mname"};
        QTest::newRow("narrowed by a part")
            << ""
            << "0123" << QStringList {"ixt_gy_material_mnumber", "ixt_gy_material_mname"}
            << QStringList {"ixf_gy_material"};
        QTest::newRow("narrowed by two characters")
            << ""
            << "版纸" << QStringList {"ixg_gy_material_mnumber", "ixg_gy_material_mname"}
            << QStringList {"ixg_gy_material"};
        QTest::newRow("narrowed by one character")
            << ""
            << "纸" << QStringList {"ixg_gy_material_mnumber", "ixg_gy_material_mname"}
            << QStringList {"ixg_gy_material"};
    }

    void plansUseTheIndexes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, word);
        QFETCH(QStringList, postgres);
        QFETCH(QStringList, sqlite);
        const QString stored = conn->scalar(QStringLiteral("SELECT sql_string FROM xt_tyhelp WHERE help_code = ?"),
                                            {QStringLiteral("Gy_material_pack")})
                                   .toString();
        QVERIFY(!stored.isEmpty());
        BoundQuery q = bindLookupQuery(stored, typed, QString());
        if (!word.isEmpty())
            q = narrowLookupQuery(*conn, q, {QStringLiteral("MNumber"), QStringLiteral("MName")}, {word});
        const QStringList indexes = conn->isPostgres() ? postgres : sqlite;
        if (indexes.isEmpty())
            QSKIP("no index serves this search on this engine");
        const QString p = plan(q, 1000);
        for (const QString& index : indexes)
            QVERIFY2(p.contains(index), qPrintable(p));
        // The rows found are the ones the search means.
        const RecordSet rs = conn->runStoredSelect(q.sql, q.params, 1000);
        QVERIFY(!rs.isEmpty());
        for (const Row& r : rs) {
            const QString code = r.string(0), name = r.string(1);
            const bool hit = word.isEmpty()
                ? code.startsWith(typed, Qt::CaseInsensitive) || name.startsWith(typed, Qt::CaseInsensitive)
                : code.contains(word, Qt::CaseInsensitive) || name.contains(word, Qt::CaseInsensitive);
            QVERIFY2(hit, qPrintable(code + QLatin1Char(' ') + name));
        }
    }

    // The narrowing as the window runs it (from the trigram or gram index on SQLite, the gram
    // indexes on PostgreSQL, where they serve) lists exactly the rows of the plain LIKEs, in their
    // order, up to the login's row limit: case, Chinese, "%" and "_" as typed characters, codes in
    // parts, several words, words of one or two characters that few rows hold or none, and words
    // held by so many rows that the list is read in its order.
    void narrowingFindsTheRowsOfTheLikes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<bool>("indexed");   // SQLite reads the rows a text index gives
        QTest::addColumn<bool>("grams");     // PostgreSQL asks for a short word's grams
        QTest::newRow("code part") << "" << QStringList {"0123"} << true << false;
        QTest::newRow("code part across its dash") << "" << QStringList {"7-0"} << true << false;
        QTest::newRow("name part in another case") << "" << QStringList {"RAFT 1234"} << true << false;
        QTest::newRow("Chinese, three characters") << "" << QStringList {"铜版纸"} << true << false;
        QTest::newRow("Chinese, two characters") << "" << QStringList {"版纸"} << true << true;
        QTest::newRow("one character") << "" << QStringList {"纸"} << true << true;
        QTest::newRow("per cent typed") << "" << QStringList {"50%"} << true << false;
        QTest::newRow("underscore typed") << "" << QStringList {"a_b"} << true << false;
        QTest::newRow("quote and escape typed") << "" << QStringList {"\"!x"} << true << false;
        QTest::newRow("non-ASCII letter in its case") << "" << QStringList {"ÄRM"} << true << false;
        // "12" stands in a tenth of the codes and names: PostgreSQL reads the list in its order.
        QTest::newRow("two words, one short") << "" << QStringList {"ft 19", "12"} << true << false;
        QTest::newRow("two words") << "" << QStringList {"m100", "raft 19"} << true << false;
        QTest::newRow("after a typed prefix") << "M1000" << QStringList {"ft 5"} << true << false;
        QTest::newRow("held by most rows") << "" << QStringList {"kraft"} << false << false;
        QTest::newRow("held by none") << "" << QStringList {"qqq"} << true << false;
        QTest::newRow("two characters held by none") << "" << QStringList {"zq"} << true << true;
        QTest::newRow("one character held by none") << "" << QStringList {"Ж"} << true << true;
        QTest::newRow("two letters in mixed case") << "" << QStringList {"qT"} << true << true;
        QTest::newRow("non-ASCII pair in mixed case") << "" << QStringList {"äR"} << true << true;
        QTest::newRow("per cent typed after a digit") << "" << QStringList {"0%"} << true << true;
        QTest::newRow("per cent alone") << "" << QStringList {"%"} << true << true;
        QTest::newRow("underscore typed before a letter") << "" << QStringList {"_B"} << true << true;
        QTest::newRow("escape character alone") << "" << QStringList {"!"} << true << true;
        QTest::newRow("two short words") << "" << QStringList {"纸", "zh"} << true << true;
        QTest::newRow("a common word and a rare short one") << "" << QStringList {"kraft", "7-"} << true << true;
        QTest::newRow("one character most rows hold") << "" << QStringList {"f"} << false << false;
    }

    void narrowingFindsTheRowsOfTheLikes()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, words);
        QFETCH(bool, indexed);
        QFETCH(bool, grams);
        const BoundQuery listed = bindLookupQuery(materialLookup(), typed, QString());
        const QStringList fields {QStringLiteral("MNumber"), QStringLiteral("MName")};
        const BoundQuery plain = narrowLookupQuery(listed, fields, words);
        const BoundQuery served = narrowLookupQuery(*conn, listed, fields, words);
        QCOMPARE(served.sql.contains(QLatin1String("MATCH")), indexed && conn->isSqlite());
        QCOMPARE(served.sql.contains(QLatin1String("qorv_grams")), grams && conn->isPostgres());
        const QStringList expected = rows(plain);
        QCOMPARE(rows(served), expected);
    }

    // The listed lookup as the window runs it lists the rows of the stored query, in its order,
    // up to the row limit; on SQLite a text that starts many rows is read in the list's order.
    void listingFindsTheRowsOfTheLookup_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("inOrder");
        QTest::newRow("name starting many rows") << "kraft 1" << true;
        QTest::newRow("code starting some rows") << "m1001" << false;
        QTest::newRow("one row") << "KRAFT 1999" << false;
        QTest::newRow("nothing typed") << "" << false;
    }

    void listingFindsTheRowsOfTheLookup()
    {
        QFETCH(QString, typed);
        QFETCH(bool, inOrder);
        const BoundQuery served = listLookupQuery(*conn, materialLookup(), typed, QString(), 1000);
        QCOMPARE(served.sql.contains(QLatin1String("(? || '')")), inOrder && conn->isSqlite());
        QCOMPARE(rows(served), rows(bindLookupQuery(materialLookup(), typed, QString())));
    }

    // The index follows the table's writes, and an account set made before it gets it at its
    // first narrowing.
    void indexFollowsTheRows()
    {
        const BoundQuery listed = bindLookupQuery(materialLookup(), QString(), QString());
        const QStringList fields {QStringLiteral("MNumber"), QStringLiteral("MName")};
        const auto found = [&](const QString& word) { return rows(narrowLookupQuery(*conn, listed, fields, {word})); };
        conn->exec(QStringLiteral("INSERT INTO Gy_Material (MNumber, MName) VALUES ('ZW-77', 'Probe Xylo')"));
        QCOMPARE(found(QStringLiteral("xylo")), QStringList {"ZW-77 Probe Xylo"});
        QCOMPARE(found(QStringLiteral("xy")), QStringList {"ZW-77 Probe Xylo"});
        conn->exec(QStringLiteral("UPDATE Gy_Material SET MName = 'Probe Quartz' WHERE MNumber = 'ZW-77'"));
        QCOMPARE(found(QStringLiteral("xylo")), QStringList {});
        QCOMPARE(found(QStringLiteral("xy")), QStringList {});
        QCOMPARE(found(QStringLiteral("quartz")), QStringList {"ZW-77 Probe Quartz"});
        QCOMPARE(found(QStringLiteral("tz")), QStringList {"ZW-77 Probe Quartz"});
        // A card saved with every column, its code and name as they were, and renamed after it.
        const auto save = [&](const char* name) {
            conn->exec(QStringLiteral("UPDATE Gy_Material SET MNumber = 'ZW-77', MName = ?, model = 'A4' "
                                      "WHERE MNumber = 'ZW-77'"),
                       {QString::fromUtf8(name)});
        };
        save("Probe Quartz");
        QCOMPARE(found(QStringLiteral("quartz")), QStringList {"ZW-77 Probe Quartz"});
        QCOMPARE(found(QStringLiteral("tz")), QStringList {"ZW-77 Probe Quartz"});
        save("Probe QUARTZ Öl");
        QCOMPARE(found(QStringLiteral("Öl")), QStringList {"ZW-77 Probe QUARTZ Öl"});
        QCOMPARE(found(QStringLiteral("quartz Ö")), QStringList {"ZW-77 Probe QUARTZ Öl"});
        save("Probe Quartz");
        QCOMPARE(found(QStringLiteral("Öl")), QStringList {});
        if (conn->isSqlite()) {
            const auto dropIn = [](Connection& c, const char* index) {
                for (const char* trigger : {"_i", "_d", "_u"})
                    c.exec(QStringLiteral("DROP TRIGGER %1%2")
                               .arg(QString::fromLatin1(index), QString::fromLatin1(trigger)));
                c.exec(QStringLiteral("DROP TABLE %1").arg(QString::fromLatin1(index)));
            };
            const auto drop = [&](const char* index) { dropIn(*conn, index); };
            // As an account set made with the trigram index and before the gram index.
            drop("ixg_gy_material");
            QCOMPARE(found(QStringLiteral("tz")), QStringList {"ZW-77 Probe Quartz"});
            QVERIFY(conn->tableExists(QStringLiteral("ixg_gy_material")));
            // As an account set made before both: neither the indexes nor their triggers.
            drop("ixf_gy_material");
            drop("ixg_gy_material");
            QCOMPARE(found(QStringLiteral("quartz")), QStringList {"ZW-77 Probe Quartz"});
            QVERIFY(conn->tableExists(QStringLiteral("ixf_gy_material")));
            QVERIFY(conn->tableExists(QStringLiteral("ixg_gy_material")));
            QCOMPARE(found(QStringLiteral("tz")), QStringList {"ZW-77 Probe Quartz"});
            // Dropped at another workstation after this one read the schema: the narrowing
            // still finds the rows, and the next one makes the index again.
            {
                Connection other = open();
                dropIn(other, "ixf_gy_material");
            }
            QCOMPARE(found(QStringLiteral("quartz")), QStringList {"ZW-77 Probe Quartz"});
            QCOMPARE(found(QStringLiteral("quartz")), QStringList {"ZW-77 Probe Quartz"});
            QVERIFY(conn->tableExists(QStringLiteral("ixf_gy_material")));
            // Made at another workstation after this one read the schema without it.
            drop("ixf_gy_material");
            {
                Connection other = open();
                QVERIFY(ensureTextIndex(other, QStringLiteral("Gy_Material")));
            }
            QVERIFY(ensureTextIndex(*conn, QStringLiteral("Gy_Material")));
            QCOMPARE(found(QStringLiteral("quartz")), QStringList {"ZW-77 Probe Quartz"});
        }
        conn->exec(QStringLiteral("DELETE FROM Gy_Material WHERE MNumber = 'ZW-77'"));
        QCOMPARE(found(QStringLiteral("quartz")), QStringList {});
        QCOMPARE(found(QStringLiteral("tz")), QStringList {});
    }

    // A name prefix that many materials match, right after the statistics refresh that follows
    // the fill (which marked the rows visible to all): PostgreSQL walks the lookup index in the
    // list's order and stops at the row limit, listing the rows a walk of the table lists.
    void broadPrefixFromTheLookupIndex()
    {
        if (!conn->isPostgres())
            QSKIP("the lookup index is PostgreSQL's");
        const QString stored = conn->scalar(QStringLiteral("SELECT sql_string FROM xt_tyhelp WHERE help_code = ?"),
                                            {QStringLiteral("Gy_material_pack")})
                                   .toString();
        const BoundQuery q = bindLookupQuery(stored, QStringLiteral("KRAFT 1"), QString());
        const QString p = plan(q, 1000);
        QVERIFY2(p.contains(QLatin1String("Index Only Scan using ixo_gy_material_mnumber")), qPrintable(p));
        const auto codes = [&](bool indexOnly) {
            Transaction tx(*conn);
            conn->exec(QStringLiteral("SELECT set_config('enable_indexonlyscan', ?, true)"),
                       {indexOnly ? QStringLiteral("on") : QStringLiteral("off")});
            QStringList out;
            for (const Row& r : conn->runStoredSelect(q.sql, q.params, 1000))
                out << r.string(0) + QLatin1Char(' ') + r.string(1);
            tx.rollback();
            return out;
        };
        const QStringList viaIndex = codes(true);
        QCOMPARE(viaIndex.size(), 1000);
        QCOMPARE(viaIndex, codes(false));
        QVERIFY2(viaIndex.first().startsWith(QLatin1String("M100001 Kraft 1")), qPrintable(viaIndex.first()));
    }
};

QTEST_GUILESS_MAIN(TstLookupSearch)
#include "tst_lookup_search.moc"
