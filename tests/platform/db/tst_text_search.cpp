// Text searches with LIKE: what PostgreSQL is given for a LIKE of a column, the rows both
// engines find with and without search indexes, and the indexes the schema builder declares;
// on SQLite the text indexes' pending lists, and an account set's indexes from before them.
#include "platform/db/like_text.h"
#include "platform/db/text_index.h"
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
    int fillers = 0;

    QStringList sorted(const RecordSet& rs)
    {
        QStringList codes;
        for (const Row& r : rs)
            codes << r.string(0);
        std::sort(codes.begin(), codes.end());
        return codes;
    }

    // SQLite: a table of codes and names with search indexes, made afresh for a test.
    QString indexedTable()
    {
        static int made = 0;
        const QString name = QStringLiteral("Tx_Wait%1").arg(++made);
        // clang-format off
        createTable(*conn, Table(name).varchar("code", 20).notNull().nvarchar("name", 50).primaryKey({"code"})
                               .searchIndex({"code", "name"}));
        // clang-format on
        return name;
    }

    // The codes holding `word` in code or name: as a search finds them, from the text index that
    // serves the word and its pending list with the LIKEs deciding, or (`indexed` false) from the
    // LIKEs alone over every row.
    QStringList searched(Connection& c, const QString& table, const QString& word, bool indexed)
    {
        QString sql = QStringLiteral("SELECT code FROM %1 WHERE (code LIKE ? OR name LIKE ?)").arg(table);
        const QString pattern = QLatin1Char('%') + word + QLatin1Char('%');
        QVariantList params {pattern, pattern};
        if (indexed)
            for (const IndexedRows& rows :
                 textIndexRows(table, {QStringLiteral("code"), QStringLiteral("name")}, {word})) {
                sql += QStringLiteral(" AND ") + rows.condition();
                params << rows.params;
            }
        return sorted(c.query(sql + QStringLiteral(" ORDER BY code"), params));
    }

    int waiting(const QString& index)
    {
        return conn->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(pendingListName(index))).toInt();
    }

    // Rows of no searched word until the writer that passes the limit has moved the pending
    // lists into their indexes.
    void moveThePendingRows(const QString& table)
    {
        Transaction tx(*conn);
        for (int i = waiting(textIndexName(table)); i <= kPendingLimit; ++i)
            conn->exec(QStringLiteral("INSERT INTO %1 (code, name) VALUES (?, 'filler')").arg(table),
                       {QStringLiteral("F%1").arg(++fillers)});
        tx.commit();
        QCOMPARE(waiting(textIndexName(table)), 0);
        QCOMPARE(waiting(gramIndexName(table)), 0);
    }

    // The indexes agree with their rows (the trigram index with the table's values; the gram
    // index, which holds no text, in itself): a 'delete' of values an index does not hold
    // spoils it. Only while no row waits, as the trigram index's check reads every row.
    void indexesWhole(const QString& table)
    {
        for (const QString& index : {textIndexName(table), gramIndexName(table)}) {
            try {
                conn->exec(QStringLiteral("INSERT INTO %1 (%1, rank) VALUES ('integrity-check', 1)").arg(index));
            } catch (const DbError& e) {
                QFAIL(qPrintable(index + QStringLiteral(": ") + e.text()));
            }
        }
    }

    bool sqliteIndexed() { return conn->isSqlite() && trigramIndexAvailable(*conn); }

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
        QTest::newRow("in parentheses tested IS TRUE, beside another")
            << "SELECT a FROM t WHERE ((yjmc LIKE ?) IS TRUE AND yjmc LIKE ?) ORDER BY a"
            << "SELECT a FROM t WHERE ((lower(yjmc::text) LIKE lower(?)) IS TRUE AND lower(yjmc::text) LIKE lower(?)) "
               "ORDER BY a";
        QTest::newRow("a text anywhere, its value lowered inside the pattern")
            << "SELECT 1 FROM t g WHERE g.khmc LIKE '%' || ? || '%' ESCAPE '!' AND x = ?"
            << "SELECT 1 FROM t g WHERE lower(g.khmc::text) LIKE (SELECT like_escape('%' || lower(?) || '%', '!')) "
               "AND x = ?";
        QTest::newRow("a text anywhere, NOT LIKE")
            << "SELECT 1 FROM t WHERE a NOT LIKE '%' || ? || '%'"
            << "SELECT 1 FROM t WHERE lower(a::text) NOT LIKE (SELECT '%' || lower(?) || '%')";
        const QStringList unchanged = {
            "SELECT 'a LIKE ?' FROM t WHERE b = ?",                  // inside a text
            "SELECT \"x LIKE y\" FROM t -- c LIKE ?\nWHERE d = ?",   // quoted name, comment
            "SELECT 1 FROM t WHERE 'abc' LIKE ?",                    // literal on the left
            "SELECT 1 FROM t WHERE UPPER(CAST(q.f AS VARCHAR(400))) LIKE ?",
            "SELECT 1 FROM t WHERE a || b LIKE ?",
            "SELECT 1 FROM t WHERE a::text LIKE ?",
            "SELECT 1 FROM t WHERE a LIKE ? || '%'",
            "SELECT 1 FROM t WHERE a LIKE '%' || ?",
            "SELECT 1 FROM t WHERE a LIKE 'x' || ? || '%'",
            "SELECT 1 FROM t WHERE a LIKE '%' || ? || '%' || b",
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

    // The pattern PostgreSQL's trigram index is asked for instead of a text's own: a long word
    // by its characters in threes, a short one with the characters beside it, each piece apart;
    // none where the text has no word of three characters, a pattern character or a backslash,
    // or where nothing would be left out.
    void trigramNarrowing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("narrowing");
        QTest::newRow("words long and short") << "label stock 17"
                                              << "%lab%sto% 17%";
        QTest::newRow("case as typed") << "Kraft B"
                                       << "%Kra% B%";
        QTest::newRow("threes of one word, the rest left out") << "newsprints"
                                                               << "%new%spr%int%";
        QTest::newRow("short words sharing a blank stay one piece") << "a 1 board"
                                                                    << "%a 1 %boa%";
        QTest::newRow("short word at the start, blank after") << "17 label"
                                                              << "%17 %lab%";
        QTest::newRow("punctuation parts words") << "x-ray/2"
                                                 << "%x-%ray%/2%";
        QTest::newRow("Chinese letters and digits are one word") << "客户123印"
                                                                 << "%客户1%23印%";
        QTest::newRow("beyond the basic plane") << "\U00020000\U00020001\U00020002\U00020003"
                                                << "%\U00020000\U00020001\U00020002%";
        QTest::newRow("three characters: the text's own") << "abc"
                                                          << "";
        QTest::newRow("no word of three") << "ab 17"
                                          << "";
        QTest::newRow("percent") << "50%折扣卡"
                                 << "";
        QTest::newRow("underscore") << "产品_卡片"
                                    << "";
        QTest::newRow("backslash") << "lab\\el stock"
                                   << "";
        QTest::newRow("nothing but punctuation") << "--- !!"
                                                 << "";
    }

    void trigramNarrowing()
    {
        QFETCH(QString, text);
        QFETCH(QString, narrowing);
        QCOMPARE(qorv::trigramNarrowing(text), narrowing);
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
        QTest::newRow("text anywhere, mixed case")
            << "name LIKE '%' || ? || '%'" << QVariantList {"PaPeR"} << QStringList {"AB-01", "ab_02"};
        QTest::newRow("text anywhere, escaped percent")
            << "t.name LIKE '%' || ? || '%' ESCAPE '!'" << QVariantList {"0!% R"} << QStringList {"B%04"};
        QTest::newRow("text anywhere, escaped underscore")
            << "code LIKE '%' || ? || '%' ESCAPE '!'" << QVariantList {"!_"} << QStringList {"AX_03", "ab_02"};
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
    // and a plain query with such a LIKE is kept for the five runs the server plans for their
    // values, then prepared afresh: no run of either is planned for any pattern.
    void patternPlannedForEachRun()
    {
        if (!conn->isPostgres())
            QSKIP("SQLite plans a LIKE for the pattern bound");
        const QString plain = QStringLiteral("SELECT code FROM Tx_Item WHERE name LIKE ? ORDER BY code");
        for (int i = 0; i < 8; ++i) {
            conn->runStoredSelect(QStringLiteral("SELECT code FROM Tx_Item WHERE code LIKE ? ORDER BY code"),
                                  {QStringLiteral("a%")}, 10);
            QCOMPARE(sorted(conn->query(plain, {i % 2 ? QStringLiteral("o%") : QStringLiteral("%paper%")})),
                     i % 2 ? QStringList({"AB-01", "c-06"}) : QStringList({"AB-01", "ab_02"}));
        }
        const auto plans = [&](const QString& part) {
            return conn->query(QStringLiteral("SELECT generic_plans, custom_plans FROM pg_prepared_statements "
                                              "WHERE statement LIKE ?"),
                               {QLatin1Char('%') + part + QLatin1Char('%')});
        };
        const RecordSet stored =
            plans(QStringLiteral("FROM Tx_Item WHERE lower(code::text) LIKE lower($1) ORDER BY code LIMIT 10"));
        QCOMPARE(stored.count(), 1);
        QCOMPARE(stored.first().value(0).toInt(), 0);
        const RecordSet kept =
            plans(QStringLiteral("FROM Tx_Item WHERE lower(name::text) LIKE lower($1) ORDER BY code"));
        QCOMPARE(kept.count(), 1);
        QCOMPARE(kept.first().value(0).toInt(), 0);   // runs six to eight, each planned for its pattern
        QCOMPARE(kept.first().value(1).toInt(), 3);

        // A cursor open on the kept statement: the same text run meanwhile gets a statement of
        // its own, and one closed after its first row leaves the kept one to read whole.
        {
            Cursor open = conn->openCursor(plain, {QStringLiteral("%paper%")});
            QStringList read;
            QVERIFY(open.next());
            read << open.values().at(0).toString();
            QCOMPARE(sorted(conn->query(plain, {QStringLiteral("o%")})), QStringList({"AB-01", "c-06"}));
            while (open.next())
                read << open.values().at(0).toString();
            std::sort(read.begin(), read.end());
            QCOMPARE(read, QStringList({"AB-01", "ab_02"}));
        }
        for (int i = 0; i < 6; ++i) {
            Cursor first = conn->openCursor(plain, {QStringLiteral("%o%")});
            QVERIFY(first.next());
        }
        QCOMPARE(sorted(conn->query(plain, {QStringLiteral("%o%")})), QStringList({"AB-01", "AX_03", "ab_02", "c-06"}));
        QCOMPARE(plans(QStringLiteral("FROM Tx_Item WHERE lower(name::text) LIKE lower($1) ORDER BY code")).count(), 1);

        // A text anywhere has no prefix to plan for: its statement stays prepared, its pattern
        // made by a subquery whose value no plan knows, so that the server keeps its plan for any
        // value from the sixth run on.
        const QString anywhere =
            QStringLiteral("SELECT code FROM Tx_Item WHERE name LIKE '%' || ? || '%' ORDER BY code");
        for (int i = 0; i < 8; ++i)
            QCOMPARE(sorted(conn->query(anywhere, {i % 2 ? QStringLiteral("PAPER") : QStringLiteral("版纸")})),
                     i % 2 ? QStringList({"AB-01", "ab_02"}) : QStringList({"AB-01", "C-05"}));
        const RecordSet generic =
            plans(QStringLiteral("FROM Tx_Item WHERE lower(name::text) LIKE (SELECT '%' || lower($1) || '%') "
                                 "ORDER BY code"));
        QCOMPARE(generic.count(), 1);
        QCOMPARE(generic.first().value(0).toInt(), 3);
        QCOMPARE(generic.first().value(1).toInt(), 5);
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

    // A row's life through the pending lists, each step one transaction as a card saves it:
    // after each step a search from the index and its pending list finds exactly the rows the
    // LIKEs find over every row, for words the trigram index serves and words of one and two
    // characters the gram index serves; in the end, every row moved, the indexes agree with
    // their rows (a 'delete' of a row an index does not hold would spoil it).
    void pendingRowsFound_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("inserted, waiting") << QStringList {"insert"};
        QTest::newRow("inserted, moved") << QStringList {"insert", "move"};
        QTest::newRow("inserted and renamed in one save") << QStringList {"insert and rename"};
        QTest::newRow("renamed while waiting") << QStringList {"insert", "rename"};
        QTest::newRow("renamed twice while waiting") << QStringList {"insert", "rename", "rename back or roll back"};
        QTest::newRow("renamed after the move") << QStringList {"insert", "move", "rename"};
        QTest::newRow("renamed after the move, then again")
            << QStringList {"insert", "move", "rename", "rename back or roll back"};
        QTest::newRow("case changed after the move") << QStringList {"insert", "move", "upper"};
        QTest::newRow("code changed after the move") << QStringList {"insert", "move", "recode"};
        QTest::newRow("renamed, moved, renamed, moved") << QStringList {"insert", "rename", "move", "upper", "move"};
        QTest::newRow("saved unchanged after the move") << QStringList {"insert", "move", "same"};
        QTest::newRow("deleted while waiting") << QStringList {"insert", "delete"};
        QTest::newRow("deleted after the move") << QStringList {"insert", "move", "delete"};
        QTest::newRow("renamed after the move, deleted while waiting")
            << QStringList {"insert", "move", "rename", "delete"};
        QTest::newRow("inserted again after a delete") << QStringList {"insert", "move", "delete", "insert"};
        QTest::newRow("deleted while waiting, inserted again") << QStringList {"insert", "delete", "insert", "move"};
    }

    void pendingRowsFound()
    {
        if (!sqliteIndexed())
            QSKIP("the text indexes and their pending lists are SQLite's, with FTS5");
        QFETCH(QStringList, steps);
        const QString t = indexedTable();
        // Rows beside the one the steps write, in the indexes and waiting.
        conn->exec(QStringLiteral("INSERT INTO %1 (code, name) VALUES ('B-1', 'Probe Quartz 2'), ('B-2', 'Xylo Tape')")
                       .arg(t));
        moveThePendingRows(t);
        conn->exec(QStringLiteral("INSERT INTO %1 (code, name) VALUES ('W-1', '石英 Quartz')").arg(t));
        const QStringList words {"xylo", "QUARTZ", "probe x", "石英 q", "xy", "tZ", "z", "石", "k-1", "z-9", "-"};
        // The statements of each step, one transaction ("move": rows until the lists move).
        const QHash<QString, QStringList> statements {
            {"insert", {"INSERT INTO %1 (code, name) VALUES ('K-1', 'Probe Xylo')"}},
            {"insert and rename",
             {"INSERT INTO %1 (code, name) VALUES ('K-1', 'Probe Xylo')",
              "UPDATE %1 SET name = 'Probe Quartz' WHERE code = 'K-1'"}},
            {"rename", {"UPDATE %1 SET name = 'Probe Quartz' WHERE code = 'K-1'"}},
            // A statement's own conflict rule takes over its triggers' statements: theirs meet none.
            {"rename back or roll back", {"UPDATE OR ROLLBACK %1 SET name = 'Probe Xylo' WHERE code = 'K-1'"}},
            {"upper", {"UPDATE %1 SET name = upper(name) WHERE code = 'K-1'"}},
            {"recode", {"UPDATE %1 SET code = 'Z-9' WHERE code = 'K-1'"}},
            {"same", {"UPDATE %1 SET code = code, name = name WHERE code = 'K-1'"}},
            {"delete", {"DELETE FROM %1 WHERE code IN ('K-1', 'Z-9')"}},
        };
        for (const QString& step : steps) {
            if (step == QLatin1String("move")) {
                moveThePendingRows(t);
            } else {
                QVERIFY2(statements.contains(step), qPrintable(step));
                Transaction tx(*conn);
                for (const QString& sql : statements.value(step))
                    conn->exec(sql.arg(t));
                tx.commit();
            }
            for (const QString& w : words)
                QVERIFY2(searched(*conn, t, w, true) == searched(*conn, t, w, false),
                         qPrintable(step + QStringLiteral(": ") + w));
        }
        QVERIFY(!searched(*conn, t, QStringLiteral("quartz"), false).isEmpty());
        moveThePendingRows(t);
        for (const QString& w : words)
            QVERIFY2(searched(*conn, t, w, true) == searched(*conn, t, w, false), qPrintable(w));
        indexesWhole(t);
    }

    // A word of three characters or more is looked up by some of its trigrams, so the index
    // gives rows holding those trigrams apart (or some in the code, the others in the name) as
    // well: the LIKEs decide, and the rows found are the LIKEs' own, for words of any length,
    // with quotes, letters outside the basic plane and repeated trigrams, in the index and
    // waiting in its pending list.
    void trigramsOfAWordFindTheLikesRows()
    {
        if (!sqliteIndexed())
            QSKIP("the trigram index is SQLite's, with FTS5");
        const QString t = indexedTable();
        const QList<QPair<QString, QString>> rows = {
            {"R-1", "Kraft Board 250"},
            {"R-2", "kra soft aft"},
            {"KRA", "aft"},
            {"R-3", "KRAFT"},
            {"R-4", "say \"hello\" twice"},
            {"R-5", "emoji \U0001F600\U0001F600\U0001F600 end"},
            {"R-6", "aaaaaaa"},
            {"R-7", "label stock 17"},
            {"R-8", "label stock 170"},
            {"R-9", "label stock 7 1"},
            {"R-10", "stock label 17"},
        };
        const QStringList words {"Kraft",
                                 "kraft b",
                                 "y \"hel",
                                 "\"hello\"",
                                 "\U0001F600\U0001F600\U0001F600",
                                 "\U0001F600\U0001F600 e",
                                 "aaaaa",
                                 "aaa",
                                 "label stock 17",
                                 "stock 1",
                                 "bel stock 7",
                                 "abc",
                                 "ft b",
                                 "kra"};
        const auto check = [&](const char* where) {
            for (const QString& w : words)
                QVERIFY2(searched(*conn, t, w, true) == searched(*conn, t, w, false),
                         qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(where), w)));
        };
        for (const auto& [code, name] : rows)
            conn->exec(QStringLiteral("INSERT INTO %1 (code, name) VALUES (?, ?)").arg(t), {code, name});
        check("waiting");
        moveThePendingRows(t);
        check("in the index");
        QCOMPARE(searched(*conn, t, QStringLiteral("Kraft"), false), (QStringList {"R-1", "R-3"}));
        // The index's own rows for "Kraft" hold the two that have its trigrams apart.
        const QVector<IndexedRows> kraft =
            textIndexRows(t, {QStringLiteral("code"), QStringLiteral("name")}, {QStringLiteral("Kraft")});
        QCOMPARE(kraft.size(), 1);
        const QStringList given = sorted(conn->query(
            QStringLiteral("SELECT code FROM %1 WHERE %2").arg(t, kraft.first().condition()), kraft.first().params));
        QCOMPARE(given, (QStringList {"KRA", "R-1", "R-2", "R-3"}));
        indexesWhole(t);
    }

    // A document's number is found from the trigrams of its digits, where it has three at
    // least: the letters of its series, which every number of the series holds, are left to the
    // LIKE. The rows found by the LIKEs are the same.
    void seriesLettersLeftToTheLike()
    {
        if (!sqliteIndexed())
            QSKIP("the trigram index is SQLite's, with FTS5");
        const QString t = indexedTable();
        {
            Transaction tx(*conn);
            for (int i = 100; i < 200; ++i)
                conn->exec(QStringLiteral("INSERT INTO %1 (code, name) VALUES (?, 'n')").arg(t),
                           {QStringLiteral("SCD%1").arg(i)});
            for (const char* code : {"X150"})
                conn->exec(QStringLiteral("INSERT INTO %1 (code, name) VALUES (?, 'n')").arg(t), {QLatin1String(code)});
            tx.commit();
        }
        moveThePendingRows(t);
        // The rows the index gives for a word, but the fillers (F1, F2 ...) that moved the list.
        const auto given = [&](const QString& word) {
            const QVector<IndexedRows> rows =
                textIndexRows(t, {QStringLiteral("code"), QStringLiteral("name")}, {word});
            return sorted(conn->query(
                QStringLiteral("SELECT code FROM %1 WHERE %2 AND name <> 'filler'").arg(t, rows.first().condition()),
                rows.first().params));
        };
        // "SCD150": the rows of "150" alone; "SCD15", of two digits, of "SCD" and "D15".
        QCOMPARE(given(QStringLiteral("SCD150")), (QStringList {"SCD150", "X150"}));
        QCOMPARE(given(QStringLiteral("scd150")), (QStringList {"SCD150", "X150"}));
        QCOMPARE(searched(*conn, t, QStringLiteral("SCD150"), true), QStringList {"SCD150"});
        QCOMPARE(given(QStringLiteral("SCD15")).size(), 10);
        QVERIFY(!given(QStringLiteral("SCD15")).contains(QStringLiteral("X150")));
        for (const QString& w :
             {QStringLiteral("SCD150"), QStringLiteral("SCD1"), QStringLiteral("CD15"), QStringLiteral("scd199"),
              QStringLiteral("X15"), QStringLiteral("SCD1000"), QStringLiteral("XSCD150"), QStringLiteral("SCD15 0")})
            QCOMPARE(searched(*conn, t, w, true), searched(*conn, t, w, false));
        indexesWhole(t);
    }

    // An index keeps few segments, which every search reads: a fill of rows the engine reads in
    // another order than their rowids' (by the index of the table's key) ends in one segment,
    // and so does a rebuild; twenty moves of the pending list leave a few, not one each.
    void segmentsKeptFew()
    {
        if (!sqliteIndexed())
            QSKIP("the trigram index is SQLite's, with FTS5");
        const auto segments = [&](const QString& index) {
            return conn->scalar(QStringLiteral("SELECT COUNT(DISTINCT segid) FROM %1_idx").arg(index)).toInt();
        };
        const QString t = QStringLiteral("Tx_Segments");
        {
            Transaction tx(*conn);
            // A note beside the search columns makes their index the shorter read of them.
            conn->exec(QStringLiteral("CREATE TABLE %1 (code varchar(20) NOT NULL PRIMARY KEY, name varchar(50), "
                                      "note varchar(400))")
                           .arg(t));
            conn->exec(QStringLiteral("CREATE INDEX ix_tx_segments_code_name ON %1 (code, name)").arg(t));
            for (int i = 0; i < 3000; ++i)
                conn->exec(QStringLiteral("INSERT INTO %1 (code, name, note) VALUES (?, ?, ?)").arg(t),
                           {QStringLiteral("C%1").arg(2999 - i, 4, 10, QLatin1Char('0')),
                            QStringLiteral("name %1").arg(i), QString(300, QLatin1Char('n'))});
            // Made as an account set's upgrade makes a table's search index over its rows.
            // clang-format off
            for (const QString& stmt : textIndexDdl(Table(t).varchar("code", 20).notNull().nvarchar("name", 50)
                                                        .primaryKey({"code"}).searchIndex({"code", "name"})))
                conn->exec(stmt);
            // clang-format on
            tx.commit();
        }
        for (const QString& index : {textIndexName(t), gramIndexName(t)})
            QCOMPARE(segments(index), 1);
        int next = 3000;
        for (int move = 0; move < 20; ++move) {
            Transaction tx(*conn);
            for (int i = 0; i <= kPendingLimit; ++i, ++next)
                conn->exec(QStringLiteral("INSERT INTO %1 (code, name) VALUES (?, 'more')").arg(t),
                           {QStringLiteral("C%1").arg(next)});
            tx.commit();
        }
        QCOMPARE(waiting(textIndexName(t)), 0);
        for (const QString& index : {textIndexName(t), gramIndexName(t)})
            QVERIFY2(segments(index) <= 4, qPrintable(QStringLiteral("%1: %2").arg(index).arg(segments(index))));
        QCOMPARE(searched(*conn, t, QStringLiteral("C3100"), true), searched(*conn, t, QStringLiteral("C3100"), false));
        rebuildTextIndexes(*conn);
        for (const QString& index : {textIndexName(t), gramIndexName(t)})
            QCOMPARE(segments(index), 1);
        QCOMPARE(searched(*conn, t, QStringLiteral("C3100"), true), QStringList {"C3100"});
        indexesWhole(t);
    }

    // The writer that passes the limit moves the pending rows into the indexes, in its own
    // transaction: single rows or one statement of many rows, the list holds what was written
    // since the last move, and the searches find every row throughout.
    void movedAtTheLimit_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("oneStatement");
        QTest::addColumn<int>("waitingAfter");
        QTest::newRow("up to the limit") << kPendingLimit << false << kPendingLimit;
        QTest::newRow("one past it") << kPendingLimit + 1 << false << 0;
        QTest::newRow("two past it") << kPendingLimit + 2 << false << 1;
        QTest::newRow("one statement, one past it") << kPendingLimit + 1 << true << 0;
        QTest::newRow("one statement, three moves") << 3 * (kPendingLimit + 1) + 4 << true << 4;
    }

    void movedAtTheLimit()
    {
        if (!sqliteIndexed())
            QSKIP("the text indexes and their pending lists are SQLite's, with FTS5");
        QFETCH(int, rows);
        QFETCH(bool, oneStatement);
        QFETCH(int, waitingAfter);
        const QString t = indexedTable();
        const QString insert = QStringLiteral("INSERT INTO %1 (code, name) ").arg(t);
        if (oneStatement) {
            conn->exec(insert
                           + QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE "
                                            "n < ?) SELECT 'R' || n, 'Row 纸' || n FROM s"),
                       {rows});
        } else {
            Transaction tx(*conn);
            for (int i = 1; i <= rows; ++i)
                conn->exec(insert + QStringLiteral("VALUES (?, ?)"),
                           {QStringLiteral("R%1").arg(i), QStringLiteral("Row 纸%1").arg(i)});
            tx.commit();
        }
        QCOMPARE(waiting(textIndexName(t)), waitingAfter);
        QCOMPARE(waiting(gramIndexName(t)), waitingAfter);
        for (const QString w : {"ow 纸1", "w 纸25", "纸2", "R1", "7"})
            QCOMPARE(searched(*conn, t, w, true), searched(*conn, t, w, false));
        QCOMPARE(searched(*conn, t, QStringLiteral("row"), true).size(), rows);
        if (waitingAfter == 0)
            indexesWhole(t);
    }

    // Workstations share the pending lists of one database file: the rows one writes wait for
    // the writer that passes the limit, whoever that is, and each finds the other's rows.
    void writersShareTheList()
    {
        static_assert(kPendingLimit % 2 == 0, "the two writers fill the list to its limit");
        if (!sqliteIndexed())
            QSKIP("the text indexes and their pending lists are SQLite's, with FTS5");
        const QString t = indexedTable();
        Connection other = server->open(QStringLiteral("SearchDb"));
        const auto write = [&t](Connection& c, const QString& who, int rows) {
            Transaction tx(c);
            for (int i = 0; i < rows; ++i)
                c.exec(QStringLiteral("INSERT INTO %1 (code, name) VALUES (?, ?)").arg(t),
                       {who + QString::number(i), QStringLiteral("Writer %1 row %2").arg(who).arg(i)});
            tx.commit();
        };
        write(*conn, QStringLiteral("A"), kPendingLimit / 2);
        write(other, QStringLiteral("B"), kPendingLimit / 2);
        QCOMPARE(searched(other, t, QStringLiteral("er A row 1"), true),
                 searched(other, t, QStringLiteral("er A row 1"), false));
        write(other, QStringLiteral("C"), 3);     // passes the limit: the other's rows move too
        QCOMPARE(waiting(textIndexName(t)), 2);   // moved with the first of the three
        other.exec(QStringLiteral("UPDATE %1 SET name = 'Writer B renamed' WHERE code IN ('A1', 'B1')").arg(t));
        other.exec(QStringLiteral("DELETE FROM %1 WHERE code IN ('A2', 'C0')").arg(t));
        for (Connection* c : {conn.get(), &other})
            for (const QString w : {"er A row 1", "B renamed", "row 2", "C", "A2"})
                QCOMPARE(searched(*c, t, w, true), searched(*c, t, w, false));
        moveThePendingRows(t);
        indexesWhole(t);
    }

    // An account set made before the pending lists: its trigram index kept by triggers that
    // wrote it directly, and no gram index (as made before the gram indexes). The first search
    // replaces the triggers with those of the lists and makes the gram index; the rows written
    // before and after are found, and the indexes stay whole.
    void olderIndexGetsItsPendingList()
    {
        if (!sqliteIndexed())
            QSKIP("the text indexes and their pending lists are SQLite's, with FTS5");
        const QString t = indexedTable();
        const QString ixf = textIndexName(t);
        const QString ixg = gramIndexName(t);
        for (const QString& index : {ixf, ixg}) {
            for (const char* trigger : {"_i", "_d", "_u"})
                conn->exec(QStringLiteral("DROP TRIGGER %1%2").arg(index, QString::fromLatin1(trigger)));
            conn->exec(QStringLiteral("DROP TABLE %1").arg(pendingListName(index)));
        }
        conn->exec(QStringLiteral("DROP TABLE %1").arg(ixg));
        // The triggers as an older build made them.
        const QString add =
            QStringLiteral("INSERT INTO %1 (rowid, code, name) VALUES (NEW.rowid, NEW.code, NEW.name);");
        const QString remove =
            QStringLiteral("INSERT INTO %1 (%1, rowid, code, name) VALUES ('delete', OLD.rowid, OLD.code, OLD.name);");
        conn->exec(QStringLiteral("CREATE TRIGGER %1_i AFTER INSERT ON %2 BEGIN %3 END").arg(ixf, t, add.arg(ixf)));
        conn->exec(QStringLiteral("CREATE TRIGGER %1_d AFTER DELETE ON %2 BEGIN %3 END").arg(ixf, t, remove.arg(ixf)));
        conn->exec(QStringLiteral("CREATE TRIGGER %1_u AFTER UPDATE OF code, name ON %2 BEGIN %3 %4 END")
                       .arg(ixf, t, remove.arg(ixf), add.arg(ixf)));
        const QStringList words {"probe", "xylo", "quartz", "tape", "xy", "tz", "q", "-2"};
        conn->exec(QStringLiteral("INSERT INTO %1 (code, name) VALUES ('K-1', 'Probe Xylo'), ('K-2', 'Probe Quartz'), "
                                  "('K-3', 'Tape'), ('K-4', 'Xylo Probe')")
                       .arg(t));
        conn->exec(QStringLiteral("UPDATE %1 SET name = 'Quartz Tape' WHERE code = 'K-3'").arg(t));
        conn->exec(QStringLiteral("DELETE FROM %1 WHERE code = 'K-2'").arg(t));

        QVERIFY(ensureTextIndex(*conn, t));
        for (const QString& index : {ixf, ixg}) {
            QVERIFY(conn->tableExists(index));
            QCOMPARE(waiting(index), 0);
            for (const char* trigger : {"_i", "_d", "_u"}) {
                const QString sql = conn->scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' "
                                                                "AND name = ?"),
                                                 {index + QString::fromLatin1(trigger)})
                                        .toString();
                QVERIFY2(sql.contains(pendingListName(index)), qPrintable(sql));
            }
        }
        for (const QString& w : words)
            QVERIFY2(searched(*conn, t, w, true) == searched(*conn, t, w, false), qPrintable(w));
        // Rows the older triggers put into the index, and new ones.
        conn->exec(QStringLiteral("UPDATE %1 SET name = 'Probe Tape' WHERE code = 'K-1'").arg(t));
        conn->exec(QStringLiteral("DELETE FROM %1 WHERE code = 'K-3'").arg(t));
        conn->exec(QStringLiteral("INSERT INTO %1 (code, name) VALUES ('K-99', 'Quartz Xylo')").arg(t));
        QCOMPARE(waiting(ixf), 2);
        for (const QString& w : words)
            QVERIFY2(searched(*conn, t, w, true) == searched(*conn, t, w, false), qPrintable(w));
        moveThePendingRows(t);
        for (const QString& w : words)
            QVERIFY2(searched(*conn, t, w, true) == searched(*conn, t, w, false), qPrintable(w));
        indexesWhole(t);
    }

    // A table's indexes and their pending lists go with it.
    void indexesGoWithTheirTable()
    {
        if (!sqliteIndexed())
            QSKIP("the text indexes and their pending lists are SQLite's, with FTS5");
        const QString t = indexedTable();
        dropObject(*conn, t);
        for (const QString& index : {textIndexName(t), gramIndexName(t)}) {
            QVERIFY(!conn->tableExists(index));
            QVERIFY(!conn->tableExists(pendingListName(index)));
        }
    }
};

QTEST_GUILESS_MAIN(TstTextSearch)
#include "tst_text_search.moc"
