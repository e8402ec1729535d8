// Document numbers and internal ids from the numbering rules of an account set.
#include "common/numbering/numbering.h"
#include "platform/db/connection.h"
#include "platform/db/retry.h"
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
void putRule(Connection &c, const QString &code, int mode, const QVariant &prefix, int glida, int codeLength)
{
    // Counters go along with the rule, so a reused bill code starts without a leftover scope.
    // IDNow is set to 1, which makes 1 the first id handed out.
    c.exec("DELETE FROM Gy_Maxnum WHERE BillCode = ?", {code});
    c.exec("DELETE FROM Gy_BillNumber WHERE BillCode = ?", {code});
    c.exec("INSERT INTO Gy_BillNumber (BillCode, BillType, BillName, BillCodeMode, Profix, Glida, CodeLen, totallen, "
           "IDNow) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 1)",
           {code, code, code, mode, prefix, glida, codeLength});
}

// A workstation of its own: this program started again with "--worker <database> <count>". It
// saves `count` documents of bill code "T1" (per warehouse and period, a scope without a counter
// at first), each taking an id and a number in one transaction, and prints "id number" a line.
int worker(const QStringList &args)
{
    // A wrong argument count ends the process with code 2, which the parent test reports as a
    // failure because it expects 0.
    if (args.size() != 2)
        return 2;
    const InstallSettings settings = InstallSettings::current();
    Connection c = Connection::open(ConnectionText::build(QStringLiteral("127.0.0.1"), args.at(0)),
                                   InstallSettings::suiteUser(), settings.suitePassword, settings);
    QTextStream out(stdout);
    for (int i = 0, n = args.at(1).toInt(); i < n; ++i) {
        // The whole transaction sits inside the retried function: a failed attempt is rolled back
        // when tx is destroyed, and the next one takes a new id and number. The line is printed
        // outside, after the commit, so an abandoned attempt leaves no output.
        const QString line = withRetry(c, [&] {
            Transaction tx(c);
            const qint32 id = NextBillId(c, QStringLiteral("T1"));
            const QString number = NextBillNumber(c, QStringLiteral("T1"), true, 2024, 5, QStringLiteral("01"));
            tx.commit();
            return QString::number(id) + QLatin1Char(' ') + number;
        });
        out << line << '\n';
    }
    return 0;
}

} // namespace

// Runs the numbering routines against a real account set that is created once and shared by all
// slots. Each slot writes its own rule under its own bill code, calls the routines, and compares
// both the returned value and the stored counters, since a correct number with a wrongly advanced
// counter would spoil the next document. The last slot starts this same program as several worker
// processes, so main() has to sort out worker runs before the test object is executed.
class TstNumbering : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Installation> inst_;
    // Kept as a member because the worker processes need the database name on their command line.
    QString db_;
    std::unique_ptr<Connection> conn_;

    // Gives the highest counter over all scopes of the bill code, or 0 when there is no row,
    // because MAX is then NULL. With more than one year or warehouse in use, select the scope
    // explicitly instead.
    int counter(const QString &code)
    {
        return conn_->scalar("SELECT MAX(NowNumber) FROM Gy_Maxnum WHERE BillCode = ?", {code}).toInt();
    }

private slots:
    void initTestCase()
    {
        // A failure here makes QtTest skip the test slots, so none of them runs without a
        // database.
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        inst_ = std::make_unique<test::Installation>();
        inst_->createSystemDatabase();
        db_ = inst_->createAccountSet(QStringLiteral("DBNUMBER"));
        conn_ = std::make_unique<Connection>(inst_->openAsSuite(db_));
    }
    void cleanupTestCase()
    {
        // The connection is closed before the installation it was opened from is released.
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
        // The code length counts what follows the prefix: with 6 and no scope parts, 37 is padded
        // to 000037.
        QTest::newRow("continuous") << 0 << QVariant("XS") << 0 << 6 << 0 << 0 << "" << 37 << "XS000037";
        // Twelve characters after RK: warehouse 01, year 2008 and period 03 use eight, leaving
        // four for the serial 0001. The warehouse is trimmed first, otherwise its blanks would
        // take up room.
        QTest::newRow("warehouse, year and period") << 1 << QVariant("RK") << 2 << 12 << 2008 << 3 << " 01 " << 0
                                                    << "RK012008030001";
        // Year 0 is written as the single character 0, so five of the six places remain for the
        // serial: P, 0, 00001.
        QTest::newRow("year 0 counts one character") << 0 << QVariant("P") << 1 << 6 << 0 << 0 << "" << 0 << "P000001";
        QTest::newRow("period 12") << 0 << QVariant("Q") << 2 << 10 << 2024 << 12 << "" << 9 << "Q2024120009";
        // The prefix is trimmed to W, and A7 takes two of the six places. The year and period
        // passed in don't appear, because Glida is 0.
        QTest::newRow("warehouse only") << 1 << QVariant(" W ") << 0 << 6 << 2024 << 1 << "A7" << 5 << "WA70005";
        QTest::newRow("no prefix") << 0 << QVariant() << 0 << 4 << 0 << 0 << "" << 12 << "0012";
        // A rule with an unknown mode or Glida yields an empty number instead of an error.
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
        // Rows share one database, so the rule and its counters are rebuilt for each row.
        putRule(*conn_, "T9", mode, prefix, glida, codeLength);
        if (stored > 0)
            conn_->exec("INSERT INTO Gy_Maxnum (BillCode, KjYear, Period, WhCode, NowNumber) VALUES (?, ?, ?, ?, ?)",
                        {"T9", year, period, warehouse.trimmed(), stored});
        // A preview shows the number and leaves the counter; the save takes it and advances.
        QCOMPARE(NextBillNumber(*conn_, " T9 ", false, year, period, warehouse), number);
        // The blanks in " T9 " and the lower case of "t9" both lead to the same rule and the same
        // counter.
        QCOMPARE(NextBillNumber(*conn_, "t9", true, year, period, warehouse), number);
        // A rule that gives no number must not leave a counter row behind either, even after the
        // saving call.
        if (number.isEmpty()) {
            QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM Gy_Maxnum WHERE BillCode = 'T9'").toInt(), 0);
            return;
        }
        // The counter holds the next number to hand out: a stored 37 becomes 38, and a fresh scope
        // is created with 1 and moves to 2.
        QCOMPARE(counter("T9"), qMax(stored, 1) + 1);
        // The seeded row has year, period and warehouse filled in even where the rule ignores
        // them. A count of 1 shows that it was still found, not doubled by a second row.
        QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM Gy_Maxnum WHERE BillCode = 'T9'").toInt(), 1);
        // The counter row carries the scope's columns only.
        const RecordSet row = conn_->query("SELECT KjYear, Period, WhCode FROM Gy_Maxnum WHERE BillCode = 'T9'");
        // Only a row created by the routine is checked, as a seeded one has its columns filled by
        // the test. Year needs Glida 1 or more, period needs 2, and warehouse needs mode 1; the
        // rest stay NULL.
        if (stored == 0) {
            QCOMPARE(row.first().isNull("KjYear"), glida < 1);
            QCOMPARE(row.first().isNull("Period"), glida < 2);
            QCOMPARE(row.first().isNull("WhCode"), mode != 1);
        }
    }

    void scopesAndLimits()
    {
        // Six places less the four of the year leave two for the serial, so 99 is the last number
        // that fits.
        putRule(*conn_, "T8", 0, "Y", 1, 6);
        // A fresh scope: the preview creates the counter with 1 and shows the same number twice.
        QCOMPARE(NextBillNumber(*conn_, "T8", false, 2023, 0, ""), QStringLiteral("Y202301"));
        QCOMPARE(NextBillNumber(*conn_, "T8", false, 2023, 0, ""), QStringLiteral("Y202301"));
        QCOMPARE(counter("T8"), 1);
        QCOMPARE(NextBillNumber(*conn_, "T8", true, 2023, 0, ""), QStringLiteral("Y202301"));
        QCOMPARE(NextBillNumber(*conn_, "T8", true, 2023, 0, ""), QStringLiteral("Y202302"));
        // A new year starts again at 1; the old year's counter stays.
        QCOMPARE(NextBillNumber(*conn_, "T8", true, 2024, 0, ""), QStringLiteral("Y202401"));
        // Numbers 01 and 02 of 2023 were taken, so 3 is next and the calls for 2024 haven't
        // touched it.
        QCOMPARE(conn_->scalar("SELECT NowNumber FROM Gy_Maxnum WHERE BillCode = 'T8' AND KjYear = 2023").toInt(), 3);
        // A serial that outgrew its room fails and leaves the counter as it was.
        conn_->exec("UPDATE Gy_Maxnum SET NowNumber = 100 WHERE BillCode = 'T8' AND KjYear = 2024");
        // 100 needs three digits where two are left; a cut or longer number could collide or break
        // the fixed width.
        QVERIFY_THROWS_EXCEPTION(DbError, NextBillNumber(*conn_, "T8", true, 2024, 0, ""));
        QCOMPARE(conn_->scalar("SELECT NowNumber FROM Gy_Maxnum WHERE BillCode = 'T8' AND KjYear = 2024").toInt(), 100);
        {
            // The same failure inside the caller's own transaction must leave that transaction
            // usable: the counter can still be read and the commit goes through.
            Transaction tx(*conn_);
            QVERIFY_THROWS_EXCEPTION(DbError, NextBillNumber(*conn_, "T8", true, 2024, 0, ""));
            QCOMPARE(conn_->scalar("SELECT NowNumber FROM Gy_Maxnum WHERE BillCode = 'T8' AND KjYear = 2024").toInt(), 100);
            tx.commit();
        }
        // The save's rollback gives the number back.
        {
            // Without a commit, tx rolls back at the end of the block, so Y202303 is handed out
            // again below.
            Transaction tx(*conn_);
            QCOMPARE(NextBillNumber(*conn_, "T8", true, 2023, 0, ""), QStringLiteral("Y202303"));
        }
        QCOMPARE(NextBillNumber(*conn_, "T8", true, 2023, 0, ""), QStringLiteral("Y202303"));
        QCOMPARE(NextBillNumber(*conn_, "NOSUCH", true, 2023, 0, ""), QString());
    }

    void nextBillIdSharesTheBillType()
    {
        putRule(*conn_, "T7", 0, "A", 0, 6);
        // T6 has its own bill code but shares bill type T7, with IDNow apart at 40 so that the two
        // rules can be told from each other.
        conn_->exec("INSERT INTO Gy_BillNumber (BillCode, BillType, Profix, CodeLen, IDNow) VALUES ('T6', 'T7', 'B', 6, 40)");
        QCOMPARE(NextBillId(*conn_, " T7 "), 1);    // the rule's own IDNow
        // Taking an id advances IDNow in both rules of the type: the first call moved them to 2
        // and 41, and this one returns T6's 41 and moves them to 3 and 42.
        QCOMPARE(NextBillId(*conn_, "T6"), 41);
        QCOMPARE(conn_->scalar("SELECT IDNow FROM Gy_BillNumber WHERE BillCode = 'T7'").toInt(), 3);
        QCOMPARE(conn_->scalar("SELECT IDNow FROM Gy_BillNumber WHERE BillCode = 'T6'").toInt(), 42);
        // An unknown bill code gives 0, which callers must not store as an id.
        QCOMPARE(NextBillId(*conn_, "NOSUCH"), 0);
        {
            Transaction tx(*conn_);
            QCOMPARE(NextBillId(*conn_, "T7"), 3);
        }
        QCOMPARE(NextBillId(*conn_, "T7"), 3);
        // putRule clears by bill code only, so the extra rule would otherwise outlive this slot
        // and keep advancing with type T7.
        conn_->exec("DELETE FROM Gy_BillNumber WHERE BillCode = 'T6'");
    }

    void expandBillNumber_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("glida");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expanded");
        QTest::newRow("serial completed") << 0 << 0 << "37" << "FH000037";
        // The typed text isn't trimmed: " 7" counts as two characters, so four zeros are put in
        // front and the blank stays inside.
        QTest::newRow("blanks count") << 0 << 0 << " 7" << "FH0000 7";
        QTest::newRow("one short") << 0 << 0 << "12345" << "FH012345";
        // At six characters or more the text is taken as complete and gets neither zeros nor
        // prefix.
        QTest::newRow("full length") << 0 << 0 << "123456" << "123456";
        QTest::newRow("longer") << 0 << 0 << "1234567" << "1234567";
        // A bare serial is ambiguous once numbers restart per year or warehouse, so it comes back
        // as typed.
        QTest::newRow("per year") << 0 << 1 << "37" << "37";
        QTest::newRow("per warehouse") << 1 << 0 << "37" << "37";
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

    // Eight workstations save documents at once, each taking an id and a number in its save
    // transaction: every id and every number is handed out once, none is lost.
    void severalProcessesTakeNumbers()
    {
        // Fourteen places hold warehouse 01, year 2024, period 05 and a six-digit serial. The rule
        // must exist before the workers start, and it has no counter yet, so they also compete to
        // create the first one.
        putRule(*conn_, "T1", 1, "T", 2, 14);
        const int processes = 8, each = 200;
        std::vector<std::unique_ptr<QProcess>> workers;
        // All workers are started before any is waited for, otherwise they would run one after
        // another. Destroying a QProcess kills its process, so an early failure leaves no worker
        // running.
        for (int i = 0; i < processes; ++i) {
            auto p = std::make_unique<QProcess>();
            p->start(QCoreApplication::applicationFilePath(), {"--worker", db_, QString::number(each)});
            QVERIFY(p->waitForStarted());
            workers.push_back(std::move(p));
        }
        QList<int> ids;
        QStringList numbers;
        for (auto &p : workers) {
            QVERIFY(p->waitForFinished(600000));
            QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0, p->readAllStandardError().constData());
            for (const QByteArray &line : p->readAllStandardOutput().split('\n')) {
                const QList<QByteArray> parts = line.trimmed().split(' ');
                // The last newline leaves an empty piece after the split, which is skipped here.
                if (parts.size() == 2) {
                    ids << parts.at(0).toInt();
                    numbers << QString::fromLatin1(parts.at(1));
                }
            }
        }
        QCOMPARE(ids.size(), processes * each);
        std::sort(ids.begin(), ids.end());
        // Serials are zero-padded to equal width, so sorting as text is also numeric order.
        std::sort(numbers.begin(), numbers.end());
        for (int i = 0; i < ids.size(); ++i) {
            // After sorting, a duplicate or a gap shifts the sequence and fails at its first
            // position; 8 times 200 documents must give exactly 1 to 1600.
            QCOMPARE(ids.at(i), i + 1);
            QCOMPARE(numbers.at(i), QStringLiteral("T01202405%1").arg(i + 1, 6, 10, QLatin1Char('0')));
        }
        // One row shows that the race for the first number created a single counter for the scope.
        QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM Gy_Maxnum WHERE BillCode = 'T1'").toInt(), 1);
        QCOMPARE(counter("T1"), processes * each + 1);
        QCOMPARE(conn_->scalar("SELECT IDNow FROM Gy_BillNumber WHERE BillCode = 'T1'").toInt(), processes * each + 1);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A value means this process was started as a worker and is done; falling through would run
    // the whole suite again inside each worker.
    if (const auto code = test::runAsWorker(app, worker))
        return *code;
    TstNumbering tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_numbering.moc"
