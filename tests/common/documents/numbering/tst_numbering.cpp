// Document numbers and internal ids from the numbering rules of an account set.
#include "common/documents/numbering/numbering.h"
#include "platform/db/connection.h"
#include "platform/db/retry.h"
#include "platform/db/schema.h"
#include "platform/db/transaction.h"
#include "tests/support/account_set_fixture.h"
#include "tests/support/installation.h"
#include "tests/support/worker_main.h"

#include <QProcess>
#include <QSet>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace qorv;

namespace {

// A rule of its own for a test: bill code and bill type `code`.
void putRule(Connection& c, const QString& code, int mode, const QVariant& prefix, int glida, int codeLength)
{
    c.exec("DELETE FROM Gy_Maxnum WHERE BillCode = ?", {code});
    c.exec("DELETE FROM Gy_BillNumber WHERE BillCode = ?", {code});
    c.exec("INSERT INTO Gy_BillNumber (BillCode, BillType, BillName, BillCodeMode, Profix, Glida, CodeLen, totallen, "
           "IDNow) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 1)",
           {code, code, code, mode, prefix, glida, codeLength});
}

// A table of documents stored under free numbers: an id, and a number unique within its kind.
Table numberedTable(const char* name)
{
    return Table(QString::fromLatin1(name))
        .integer("id")
        .notNull()
        .varchar("BillNum", 30)
        .varchar("BillCode", 10)
        .notNull()
        .primaryKey({"id"})
        .uniqueKey({"BillCode", "BillNum"});
}

// Stores document `id` of bill code `code` in `table` (a numberedTable) under a free number, in
// the caller's transaction; the id is drawn from the code's rule while `id` is 0. Its number.
QString storeNumbered(Connection& c, const QString& table, const QString& code, qint64& id)
{
    return InsertUnderFreeBillNumber(
        c, code, 0, 0, QString(), QStringLiteral("INSERT INTO %1 (id, BillNum, BillCode) VALUES (?, ?, ?)").arg(table),
        [&](const QVariant& number) {
            DrawBillIdOnce(c, code, id, QStringLiteral("no rule"));
            return QVariantList {id, number, code};
        });
}

// A workstation of its own: this program started again with "--worker <database> <count> <kind>".
// It saves `count` documents, each in one transaction of its own, and prints what each took, a
// line each:
//  - "rule": bill code "T1" (per warehouse and period, a scope without a counter at first): "id number";
//  - "business": a delivery note (bill code "1402" of the template, year 0, period 0, no warehouse,
//    as the business library's forms number it) stored in nm_bills: "id number";
//  - "monthly": a self-numbered order ("SCD", May 2024) reserved in nm_orders: "number";
//  - "product": a product material of a work order (May 2024) stored in Gy_Material: "number".
Connection openSuite(const QString& database)
{
    const InstallSettings settings = InstallSettings::current();
    return Connection::open(ConnectionText::build(QStringLiteral("127.0.0.1"), database), InstallSettings::suiteUser(),
                            settings.suitePassword, settings);
}

int worker(const QStringList& args)
{
    if (args.size() != 3)
        return 2;
    Connection c = openSuite(args.at(0));
    const QString kind = args.at(2);
    const QDate may(2024, 5, 17);
    QTextStream out(stdout);
    for (int i = 0, n = args.at(1).toInt(); i < n; ++i) {
        const QString line = withRetry(c, [&] {
            Transaction tx(c);
            QString taken;
            if (kind == QLatin1String("rule")) {
                const qint32 id = NextBillId(c, QStringLiteral("T1"));
                taken = QString::number(id) + QLatin1Char(' ')
                    + NextBillNumber(c, QStringLiteral("T1"), true, 2024, 5, QStringLiteral("01"));
            } else if (kind == QLatin1String("business")) {
                const qint32 id = NextBillId(c, QStringLiteral("1402"));
                const QString number = NextBillNumber(c, QStringLiteral("1402"), true, 0, 0, QString());
                c.exec("INSERT INTO nm_bills (id, number) VALUES (?, ?)", {id, number});
                taken = QString::number(id) + QLatin1Char(' ') + number;
            } else if (kind == QLatin1String("monthly")) {
                taken = NextMonthlyNumber(c, QStringLiteral("SCD"), QStringLiteral("nm_orders"),
                                          QStringLiteral("TheCode"), may);
                c.exec("INSERT INTO nm_orders (TheCode) VALUES (?)", {taken});
            } else {
                taken = NextProductNumber(c, may);
                c.exec("INSERT INTO Gy_Material (MNumber, MName, gdh, StopFlag) VALUES (?, ?, ?, 0)",
                       {taken, taken, QStringLiteral("SCD2024050001")});
            }
            tx.commit();
            return taken;
        });
        out << line << '\n';
    }
    return 0;
}

// "--holder <database>": stores a document of bill code T9 in nm_held under a free number (its
// number and id drawn, its row written), then holds the transaction open until it is killed.
int holder(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    Transaction tx(c);
    qint64 id = 0;
    storeNumbered(c, QStringLiteral("nm_held"), QStringLiteral("T9"), id);
    test::holdUntilKilled();
    return 3;
}

}   // namespace

class TstNumbering : public QObject, public test::AccountSetFixture
{
    Q_OBJECT

    std::unique_ptr<Connection> conn_;

    // A numberedTable `table` and a rule `code` of its own numbering from "<prefix>" and six
    // digits: the number the rule gives next, its counter left where it is.
    QString freshNumbering(const char* table, const QString& code, const QString& prefix)
    {
        createTable(*conn_, numberedTable(table));
        putRule(*conn_, code, 0, prefix, 0, 6);
        Transaction peek(*conn_);   // rolled back
        return NextBillNumber(*conn_, code, true, 0, 0, QString());
    }

    int counter(const QString& code)
    {
        return conn_->scalar("SELECT MAX(NowNumber) FROM Gy_Maxnum WHERE BillCode = ?", {code}).toInt();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        makeAccountSet(QStringLiteral("DBNUMBER"));
        conn_ = std::make_unique<Connection>(open());
        createTable(*conn_, Table("nm_orders").varchar("TheCode", 20).notNull());
        createTable(*conn_, Table("nm_bills").integer("id").notNull().varchar("number", 20).notNull());
    }
    void cleanupTestCase()
    {
        conn_.reset();
        inst_.reset();
    }

    void nextBillNumber_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QVariant>("prefix");
        QTest::addColumn<int>("glida");
        QTest::addColumn<int>("codeLength");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("period");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<int>("stored");   // NowNumber of an existing counter, 0 for none
        QTest::addColumn<QString>("number");
        QTest::newRow("continuous") << 0 << QVariant("XS") << 0 << 6 << 0 << 0 << "" << 37 << "XS000037";
        QTest::newRow("warehouse, year and period")
            << 1 << QVariant("RK") << 2 << 12 << 2008 << 3 << " 01 " << 0 << "RK012008030001";
        QTest::newRow("year 0 counts one character") << 0 << QVariant("P") << 1 << 6 << 0 << 0 << "" << 0 << "P000001";
        QTest::newRow("period 12") << 0 << QVariant("Q") << 2 << 10 << 2024 << 12 << "" << 9 << "Q2024120009";
        QTest::newRow("warehouse only") << 1 << QVariant(" W ") << 0 << 6 << 2024 << 1 << "A7" << 5 << "WA70005";
        QTest::newRow("no prefix") << 0 << QVariant() << 0 << 4 << 0 << 0 << "" << 12 << "0012";
        QTest::newRow("unknown mode") << 2 << QVariant("X") << 0 << 6 << 0 << 0 << "" << 0 << "";
        QTest::newRow("unknown Glida") << 0 << QVariant("X") << 3 << 6 << 0 << 0 << "" << 0 << "";
    }

    void nextBillNumber()
    {
        QFETCH(int, mode);
        QFETCH(QVariant, prefix);
        QFETCH(int, glida);
        QFETCH(int, codeLength);
        QFETCH(int, year);
        QFETCH(int, period);
        QFETCH(QString, warehouse);
        QFETCH(int, stored);
        QFETCH(QString, number);
        putRule(*conn_, "T9", mode, prefix, glida, codeLength);
        if (stored > 0)
            conn_->exec("INSERT INTO Gy_Maxnum (BillCode, KjYear, Period, WhCode, NowNumber) VALUES (?, ?, ?, ?, ?)",
                        {"T9", year, period, warehouse.trimmed(), stored});
        // A preview shows the number and leaves the counter; the save takes it and advances.
        QCOMPARE(NextBillNumber(*conn_, " T9 ", false, year, period, warehouse), number);
        QCOMPARE(NextBillNumber(*conn_, "t9", true, year, period, warehouse), number);
        if (number.isEmpty()) {
            QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM Gy_Maxnum WHERE BillCode = 'T9'").toInt(), 0);
            return;
        }
        QCOMPARE(counter("T9"), qMax(stored, 1) + 1);
        QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM Gy_Maxnum WHERE BillCode = 'T9'").toInt(), 1);
        // The counter row carries the scope's columns only.
        const RecordSet row = conn_->query("SELECT KjYear, Period, WhCode FROM Gy_Maxnum WHERE BillCode = 'T9'");
        if (stored == 0) {
            QCOMPARE(row.first().isNull("KjYear"), glida < 1);
            QCOMPARE(row.first().isNull("Period"), glida < 2);
            QCOMPARE(row.first().isNull("WhCode"), mode != 1);
        }
    }

    void scopesAndLimits()
    {
        putRule(*conn_, "T8", 0, "Y", 1, 6);
        // A fresh scope: the preview creates the counter with 1 and shows the same number twice.
        QCOMPARE(NextBillNumber(*conn_, "T8", false, 2023, 0, ""), QStringLiteral("Y202301"));
        QCOMPARE(NextBillNumber(*conn_, "T8", false, 2023, 0, ""), QStringLiteral("Y202301"));
        QCOMPARE(counter("T8"), 1);
        QCOMPARE(NextBillNumber(*conn_, "T8", true, 2023, 0, ""), QStringLiteral("Y202301"));
        QCOMPARE(NextBillNumber(*conn_, "T8", true, 2023, 0, ""), QStringLiteral("Y202302"));
        // A new year starts again at 1; the old year's counter stays.
        QCOMPARE(NextBillNumber(*conn_, "T8", true, 2024, 0, ""), QStringLiteral("Y202401"));
        QCOMPARE(conn_->scalar("SELECT NowNumber FROM Gy_Maxnum WHERE BillCode = 'T8' AND KjYear = 2023").toInt(), 3);
        // A serial that outgrew its room fails and leaves the counter as it was.
        conn_->exec("UPDATE Gy_Maxnum SET NowNumber = 100 WHERE BillCode = 'T8' AND KjYear = 2024");
        QVERIFY_THROWS_EXCEPTION(DbError, NextBillNumber(*conn_, "T8", true, 2024, 0, ""));
        QCOMPARE(conn_->scalar("SELECT NowNumber FROM Gy_Maxnum WHERE BillCode = 'T8' AND KjYear = 2024").toInt(), 100);
        {
            Transaction tx(*conn_);
            QVERIFY_THROWS_EXCEPTION(DbError, NextBillNumber(*conn_, "T8", true, 2024, 0, ""));
            QCOMPARE(conn_->scalar("SELECT NowNumber FROM Gy_Maxnum WHERE BillCode = 'T8' AND KjYear = 2024").toInt(),
                     100);
            tx.commit();
        }
        // The save's rollback gives the number back.
        {
            Transaction tx(*conn_);
            QCOMPARE(NextBillNumber(*conn_, "T8", true, 2023, 0, ""), QStringLiteral("Y202303"));
        }
        QCOMPARE(NextBillNumber(*conn_, "T8", true, 2023, 0, ""), QStringLiteral("Y202303"));
        QCOMPARE(NextBillNumber(*conn_, "NOSUCH", true, 2023, 0, ""), QString());
    }

    // A preview of an existing counter reads it: it neither waits for another workstation's
    // write transaction nor takes the write lock itself.
    void previewWhileAnotherWrites()
    {
        putRule(*conn_, "T5", 0, "V", 0, 6);
        QCOMPARE(NextBillNumber(*conn_, "T5", true, 0, 0, ""), QStringLiteral("V000001"));
        Connection other = open();
        Transaction writing(other);   // SQLite: holds the write lock from here
        other.exec("UPDATE Gy_Maxnum SET NowNumber = NowNumber WHERE BillCode = 'T5'");
        conn_->setLockTimeout(200);
        const auto timeoutBack = qScopeGuard([this] { conn_->setLockTimeout(conn_->isPostgres() ? 0 : 10000); });
        QCOMPARE(NextBillNumber(*conn_, "T5", false, 0, 0, ""), QStringLiteral("V000002"));
        QCOMPARE(counter("T5"), 2);
        writing.rollback();
    }

    void nextBillIdSharesTheBillType()
    {
        putRule(*conn_, "T7", 0, "A", 0, 6);
        conn_->exec(
            "INSERT INTO Gy_BillNumber (BillCode, BillType, Profix, CodeLen, IDNow) VALUES ('T6', 'T7', 'B', 6, 40)");
        QCOMPARE(NextBillId(*conn_, " T7 "), 1);   // the rule's own IDNow
        QCOMPARE(NextBillId(*conn_, "T6"), 41);
        QCOMPARE(conn_->scalar("SELECT IDNow FROM Gy_BillNumber WHERE BillCode = 'T7'").toInt(), 3);
        QCOMPARE(conn_->scalar("SELECT IDNow FROM Gy_BillNumber WHERE BillCode = 'T6'").toInt(), 42);
        QCOMPARE(NextBillId(*conn_, "NOSUCH"), 0);
        {
            Transaction tx(*conn_);
            QCOMPARE(NextBillId(*conn_, "T7"), 3);
        }
        QCOMPARE(NextBillId(*conn_, "T7"), 3);
        conn_->exec("DELETE FROM Gy_BillNumber WHERE BillCode = 'T6'");
    }

    // Ids drawn for several codes at once are those of successive draws, and leave every rule's
    // IDNow where those draws leave it: in one step when the codes share a bill type, drawn one
    // by one when one of them is of another type or has no rule. The one step hands back the
    // numbering rules of the type as the numbering reads them; the draws one by one none.
    void nextBillIdsAsSuccessiveDraws_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<bool>("oneStep");
        QTest::newRow("one type") << QStringList {"T7", "T6"} << true;
        QTest::newRow("one type, the other first") << QStringList {"T6", "T7"} << true;
        QTest::newRow("one code twice") << QStringList {"T7", "T7"} << true;
        QTest::newRow("another type") << QStringList {"T7", "T8"} << false;
        QTest::newRow("no rule") << QStringList {"T7", "NOSUCH"} << false;
    }
    void nextBillIdsAsSuccessiveDraws()
    {
        QFETCH(QStringList, codes);
        QFETCH(bool, oneStep);
        putRule(*conn_, "T7", 0, "A", 0, 6);
        putRule(*conn_, "T8", 0, "C", 0, 6);
        conn_->exec(
            "INSERT INTO Gy_BillNumber (BillCode, BillType, Profix, CodeLen, IDNow) VALUES ('T6', 'T7', 'B', 6, 40)");
        const auto cleanup = qScopeGuard([this] { conn_->exec("DELETE FROM Gy_BillNumber WHERE BillCode = 'T6'"); });
        const QString idNow = QStringLiteral("SELECT BillCode, IDNow FROM Gy_BillNumber WHERE BillCode IN "
                                             "('T6', 'T7', 'T8') ORDER BY BillCode");
        const auto rules = [&] {
            QStringList r;
            for (const Row& row : conn_->query(idNow))
                r << row.string(0) + u'=' + QString::number(row.toInt64(1));
            return r;
        };
        QVector<qint64> successive;
        QStringList after;
        {
            Transaction tx(*conn_);
            for (const QString& code : codes)
                successive << NextBillId(*conn_, code);
            after = rules();
        }
        Transaction tx(*conn_);
        QHash<QString, BillNumberRule> handed;
        QCOMPARE(NextBillIds(*conn_, codes, &handed), successive);
        QCOMPARE(rules(), after);
        QCOMPARE(handed.isEmpty(), !oneStep);
        if (!oneStep)
            return;
        const QHash<QString, BillNumberRule> read = readBillNumberRules(*conn_, {"T6", "T7"});
        QCOMPARE(read.size(), 2);
        for (auto r = read.cbegin(); r != read.cend(); ++r) {
            const BillNumberRule h = handed.value(r.key());
            QCOMPARE(h.billCode, r->billCode);
            QCOMPARE(h.prefix, r->prefix);
            QCOMPARE(h.codeLength, r->codeLength);
            QCOMPARE(h.mode, r->mode);
            QCOMPARE(h.glida, r->glida);
        }
    }

    // Several numbers taken at once are those NextBillNumber takes one after the other, and leave
    // the counters as those draws do: counters with rows advanced in one statement, one without
    // its row made, one code twice, rules of other scopes, a code without a rule, and a number
    // too long for its rule (refused, its counter and the later ones as they were).
    void billNumbersAsSuccessiveDraws_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<bool>("refused");
        QTest::newRow("two counters") << QStringList {"T7", "T8"} << false;
        QTest::newRow("one without its row") << QStringList {"T7", "T5"} << false;
        QTest::newRow("one code twice") << QStringList {"T7", "T7"} << false;
        QTest::newRow("by warehouse beside by code") << QStringList {"T7", "T4"} << false;
        QTest::newRow("no rule between") << QStringList {"T7", "NOSUCH", "T8"} << false;
        QTest::newRow("too long first") << QStringList {"T3", "T8"} << true;
        QTest::newRow("too long last") << QStringList {"T7", "T8", "T3"} << true;
    }
    void billNumbersAsSuccessiveDraws()
    {
        QFETCH(QStringList, codes);
        QFETCH(bool, refused);
        putRule(*conn_, "T7", 0, "A", 0, 6);
        putRule(*conn_, "T8", 0, "C", 0, 6);
        putRule(*conn_, "T5", 0, "E", 0, 6);
        putRule(*conn_, "T4", 1, "W", 0, 8);
        putRule(*conn_, "T3", 0, "F", 0, 2);
        for (const auto& [code, now] : {std::pair {"T7", 5}, std::pair {"T8", 9}, std::pair {"T3", 100}})
            conn_->exec("INSERT INTO Gy_Maxnum (BillCode, NowNumber) VALUES (?, ?)", {code, now});
        conn_->exec("INSERT INTO Gy_Maxnum (BillCode, WhCode, NowNumber) VALUES ('T4', 'W1', 3)");
        const auto counters = [&] {
            QStringList c;
            for (const Row& row : conn_->query("SELECT BillCode, WhCode, NowNumber FROM Gy_Maxnum WHERE BillCode IN "
                                               "('T3', 'T4', 'T5', 'T7', 'T8') ORDER BY BillCode"))
                c << row.string(0).trimmed() + u'/' + row.string(1).trimmed() + u'=' + QString::number(row.toInt64(2));
            return c;
        };
        QVector<BillNumberDraw> draws;
        for (const QString& code : codes)
            draws.push_back({readBillNumberRule(*conn_, code), 2026, 3, QStringLiteral("W1")});
        QStringList successive, after;
        bool successiveRefused = false;
        {
            Transaction tx(*conn_);
            try {
                for (const BillNumberDraw& d : draws)
                    successive << NextBillNumber(*conn_, d.rule, d.year, d.period, d.warehouse);
            } catch (const DbError&) {
                successiveRefused = true;
            }
            after = counters();
        }
        QCOMPARE(successiveRefused, refused);
        Transaction tx(*conn_);
        QStringList together;
        bool togetherRefused = false;
        try {
            together = NextBillNumbers(*conn_, draws);
        } catch (const DbError&) {
            togetherRefused = true;
        }
        QCOMPARE(togetherRefused, refused);
        if (!refused)
            QCOMPARE(together, successive);
        QCOMPARE(counters(), after);
    }

    void expandBillNumber_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("glida");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expanded");
        QTest::newRow("serial completed") << 0 << 0 << "37"
                                          << "FH000037";
        QTest::newRow("blanks count") << 0 << 0 << " 7"
                                      << "FH0000 7";
        QTest::newRow("one short") << 0 << 0 << "12345"
                                   << "FH012345";
        QTest::newRow("full length") << 0 << 0 << "123456"
                                     << "123456";
        QTest::newRow("longer") << 0 << 0 << "1234567"
                                << "1234567";
        QTest::newRow("per year") << 0 << 1 << "37"
                                  << "37";
        QTest::newRow("per warehouse") << 1 << 0 << "37"
                                       << "37";
    }

    void expandBillNumber()
    {
        QFETCH(int, mode);
        QFETCH(int, glida);
        QFETCH(QString, typed);
        QFETCH(QString, expanded);
        putRule(*conn_, "T5", mode, " FH ", glida, 6);
        QCOMPARE(ExpandBillNumber(*conn_, typed, " T5"), expanded);
        QCOMPARE(ExpandBillNumber(*conn_, typed, "NOSUCH"), QString());
    }

    // Eight workstations save documents at once, each taking its numbers in its save
    // transaction: every id and every number is handed out once, none is lost.
    void severalProcessesTakeNumbers_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("head");   // what every number begins with
        QTest::addColumn<int>("digits");     // digits of the serial after it, from 1
        QTest::addColumn<bool>("withIds");
        QTest::newRow("rule per warehouse and period") << "rule"
                                                       << "T01202405" << 6 << true;
        QTest::newRow("business documents") << "business"
                                            << "FH" << 8 << true;
        QTest::newRow("monthly numbers") << "monthly"
                                         << "SCD202405" << 4 << false;
        QTest::newRow("product materials") << "product"
                                           << "202405" << 4 << false;
    }

    void severalProcessesTakeNumbers()
    {
        QFETCH(QString, kind);
        QFETCH(QString, head);
        QFETCH(int, digits);
        QFETCH(bool, withIds);
        putRule(*conn_, "T1", 1, "T", 2, 14);
        const int firstId = withIds ? NextBillId(*conn_, kind == "rule" ? "T1" : "1402") + 1 : 0;
        const int processes = 8, each = 100;
        std::vector<std::unique_ptr<QProcess>> workers;
        for (int i = 0; i < processes; ++i) {
            auto p = std::make_unique<QProcess>();
            p->start(QCoreApplication::applicationFilePath(), {"--worker", db_, QString::number(each), kind});
            QVERIFY(p->waitForStarted());
            workers.push_back(std::move(p));
        }
        QList<int> ids;
        QStringList numbers;
        for (auto& p : workers) {
            QVERIFY(p->waitForFinished(600000));
            QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0,
                     p->readAllStandardError().constData());
            for (const QByteArray& line : p->readAllStandardOutput().split('\n')) {
                const QList<QByteArray> parts = line.trimmed().split(' ');
                if (parts.size() == 2) {
                    ids << parts.at(0).toInt();
                    numbers << QString::fromLatin1(parts.at(1));
                } else if (parts.size() == 1 && !parts.at(0).isEmpty()) {
                    numbers << QString::fromLatin1(parts.at(0));
                }
            }
        }
        QCOMPARE(numbers.size(), processes * each);
        std::sort(ids.begin(), ids.end());
        std::sort(numbers.begin(), numbers.end());
        // The numbers follow one another from the first without a gap or a repeat.
        for (int i = 0; i < numbers.size(); ++i) {
            if (withIds)
                QCOMPARE(ids.at(i), firstId + i);
            QCOMPARE(numbers.at(i), head + QString::number(1 + i).rightJustified(digits, QLatin1Char('0')));
        }
        if (kind == "rule")
            QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM Gy_Maxnum WHERE BillCode = 'T1'").toInt(), 1);
        if (kind == "business")
            QCOMPARE(conn_->scalar("SELECT COUNT(DISTINCT number) FROM nm_bills").toInt(), processes * each);
    }

    // A number the table holds already under the row's bill code is passed over, with nothing
    // written for it; a row that clashes on another key is refused, not stored under a new number.
    void freeNumberPassesOverATakenNumberOnly()
    {
        const QString next = freshNumbering("nm_taken", QStringLiteral("T8"), QStringLiteral("G"));
        const auto dropTable = qScopeGuard([this] { conn_->exec("DROP TABLE nm_taken"); });
        // Another counter's document holds it.
        conn_->exec("INSERT INTO nm_taken (id, BillNum, BillCode) VALUES (100, ?, 'T8')", {next});
        const auto store = [&](qint64 id) {
            Transaction tx(*conn_);
            const QString n = storeNumbered(*conn_, QStringLiteral("nm_taken"), QStringLiteral("T8"), id);
            tx.commit();
            return n;
        };
        const QString stored = store(1);
        QVERIFY(stored != next);
        QCOMPARE(conn_->scalar("SELECT BillNum FROM nm_taken WHERE id = 1").toString(), stored);
        QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM nm_taken").toInt(), 2);
        try {
            store(1);
            QFAIL("a row whose id is taken was stored");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::UniqueViolation);
        }
        QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM nm_taken").toInt(), 2);
    }

    // A workstation killed while its new document, stored under a free number, is not yet
    // committed leaves no row and its counters where they were: the next document takes the
    // number and id the killed one held.
    void killedWhileStoringUnderAFreeNumber()
    {
        const QString first = freshNumbering("nm_held", QStringLiteral("T9"), QStringLiteral("H"));
        const auto dropTable = qScopeGuard([this] { conn_->exec("DROP TABLE nm_held"); });
        QVERIFY(test::killWhenHolding({"--holder", db_}));   // SIGKILL while it holds
        QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM nm_held").toInt(), 0);
        QCOMPARE(conn_->scalar("SELECT IDNow FROM Gy_BillNumber WHERE BillCode = 'T9'").toInt(), 1);
        qint64 id = 0;
        Transaction tx(*conn_);
        QCOMPARE(storeNumbered(*conn_, QStringLiteral("nm_held"), QStringLiteral("T9"), id), first);
        tx.commit();
        QCOMPARE(id, qint64(1));
    }

    // A long transaction that stores many documents under free numbers (the settlement run)
    // stores each in a table it fills itself: whether a number is taken must keep being found
    // through the table's key, not by reading every row stored so far.
    void freeNumberStoreUsesTheKeyAsTheTableGrows()
    {
        if (!conn_->isPostgres())
            QSKIP("a kept statement's plan for any values is PostgreSQL's");
        createTable(*conn_, numberedTable("nm_free"));
        conn_->exec("ANALYZE nm_free");   // its statistics say it is empty, as a new account set's do
        putRule(*conn_, QStringLiteral("T7"), 0, QStringLiteral("F"), 0, 6);
        const auto seqScans = [&] {
            return conn_->scalar("SELECT seq_scan FROM pg_stat_xact_user_tables WHERE relname = 'nm_free'")
                .toLongLong();
        };
        qint64 id = 0;
        const auto store = [&] {
            qint64 next = ++id;
            storeNumbered(*conn_, QStringLiteral("nm_free"), QStringLiteral("T7"), next);
        };
        Transaction tx(*conn_);
        for (int i = 0; i < 8; ++i)   // past the runs after which a kept statement gets one plan
            store();
        conn_->exec("INSERT INTO nm_free (id, BillNum, BillCode) SELECT 1000 + g, 'X' || g, 'T7' "
                    "FROM generate_series(1, 3000) g");
        const qint64 before = seqScans();
        for (int i = 0; i < 3; ++i)
            store();
        QCOMPARE(seqScans(), before);
        QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM nm_free WHERE BillNum LIKE 'F%'").toInt(), 11);
        tx.rollback();
    }

    // Self-numbered documents: the month's highest number as a number, not as a text.
    void monthlyNumbers()
    {
        const QDate june(2024, 6, 3);
        Transaction tx(*conn_);
        QCOMPARE(NextMonthlyNumber(*conn_, "WX", "nm_orders", "TheCode", june), QString("WX2024060001"));
        for (const char* code : {"WX2024050077", "WX2024069998", "WX2024069999", "XWX2024060500", "WX202406abc"})
            conn_->exec("INSERT INTO nm_orders (TheCode) VALUES (?)", {QString(code)});
        QCOMPARE(NextMonthlyNumber(*conn_, "WX", "nm_orders", "TheCode", june), QString("WX20240610000"));
        conn_->exec("INSERT INTO nm_orders (TheCode) VALUES ('WX20240610000')");
        // A month's 10000th number stays above its 9999th: no number of the next month is taken.
        QCOMPARE(NextMonthlyNumber(*conn_, "WX", "nm_orders", "TheCode", june), QString("WX20240610001"));
        QCOMPARE(NextMonthlyNumber(*conn_, "WX", "nm_orders", "TheCode", QDate(2024, 7, 1)), QString("WX2024070001"));
        // Product materials count only those made for a work order.
        conn_->exec("INSERT INTO Gy_Material (MNumber, MName, gdh, StopFlag) VALUES ('2008070041', 'a', 'G1', 0)");
        conn_->exec("INSERT INTO Gy_Material (MNumber, MName, gdh, StopFlag) VALUES ('2008070090', 'b', '', 0)");
        conn_->exec("INSERT INTO Gy_Material (MNumber, MName, gdh, StopFlag) VALUES ('2008070095', 'c', NULL, 0)");
        conn_->exec("INSERT INTO Gy_Material (MNumber, MName, gdh, StopFlag) VALUES ('2008060099', 'd', 'G2', 0)");
        QCOMPARE(NextProductNumber(*conn_, QDate(2008, 7, 12)), QString("2008070042"));
        QCOMPARE(NextProductNumber(*conn_, QDate(2008, 8, 1)), QString("2008080001"));
        QCOMPARE(NextProductNumber(*conn_, QDate(2009, 1, 1)), QString("2009010001"));
        QCOMPARE(NextProductNumber(*conn_).left(6), conn_->serverNow().date().toString("yyyyMM"));
        // Only plain names reach the statement.
        QVERIFY_THROWS_EXCEPTION(DbError, NextMonthlyNumber(*conn_, "X", "nm_orders; DROP", "TheCode", june));
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (const auto code = test::runAsWorker(app, worker))
        return *code;
    if (const auto code = test::runAsWorker(app, "--holder", holder))
        return *code;
    TstNumbering tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_numbering.moc"
