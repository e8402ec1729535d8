// The source lines a later document takes from, on a fresh account set: a source line stored as
// "A" or "a" is found by a code given as "A", "a" or " A " alike, and takes, limits, names its
// line and tells what it lacks as for the same code spelled as the source spells it.
#include "common/documents/doclink/source_link.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "tests/support/installation.h"

#include <QtTest>

#include <memory>

using namespace qorv;

namespace {

// A receipt notice's lines as a source whose later documents record what they saved.
const LinkKind& noticeLines()
{
    static const LinkKind k = [] {
        LinkKind l;
        l.header = QStringLiteral("Cg_PurReciptMain");
        l.lines = QStringLiteral("Cg_PurReciptSub");
        l.idColumn = QStringLiteral("PurReciptMainID");
        l.lineColumn = QStringLiteral("PurReciptSubID");
        l.materialColumn = QStringLiteral("Mnumber");
        l.announced = QStringLiteral("COALESCE(RegularQuan, 0)");
        l.savedColumn = QStringLiteral("SaveQuan");
        return l;
    }();
    return k;
}

}   // namespace

class TstSourceLink : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Installation> inst_;
    std::unique_ptr<Connection> conn_;

    double saved(int line)
    {
        return conn_
            ->scalar("SELECT COALESCE(SaveQuan, 0) FROM Cg_PurReciptSub WHERE PurReciptMainID = 1 AND "
                     "PurReciptSubID = ?",
                     {line})
            .toDouble();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        inst_ = std::make_unique<test::Installation>();
        inst_->createSystemDatabase();
        conn_ = std::make_unique<Connection>(inst_->openAsSuite(inst_->createAccountSet(QStringLiteral("DBLINK"))));
        conn_->exec("INSERT INTO Gy_Material (MNumber, MName) VALUES ('A', ?), ('B', ?)",
                    {QStringLiteral("甲"), QStringLiteral("乙")});
        conn_->exec("INSERT INTO Cg_PurReciptMain (PurReciptMainID, BillCode, PurReciptNum) VALUES (1, '1104', 'SL1')");
    }
    void cleanupTestCase()
    {
        conn_.reset();
        inst_.reset();
    }

    // The source's code as stored (its key to the material compares without regard to letter
    // case) against the code the later line gives: each pair finds the
    // source's two lines of the material (6 and 4) and fills them in line order, refuses more
    // than they lack, names the first line for a line it was not made from, and gives back.
    void foundWhateverTheSpelling_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("given");
        for (const char* stored : {"A", "a"})
            for (const char* given : {"A", "a", " A "})
                QTest::addRow("stored [%s], given [%s]", stored, given) << stored << given;
    }
    void foundWhateverTheSpelling()
    {
        QFETCH(QString, stored);
        QFETCH(QString, given);
        conn_->exec("DELETE FROM Cg_PurReciptSub");
        conn_->exec("INSERT INTO Cg_PurReciptSub (PurReciptMainID, PurReciptSubID, Mnumber, RegularQuan) "
                    "VALUES (1, 1, ?, 6), (1, 2, 'B', 5), (1, 3, ?, 4)",
                    {stored, stored});
        {
            Transaction tx(*conn_);
            SourceLines lines(*conn_, noticeLines(), 1);
            QVERIFY(lines.open());
            QVERIFY(lines.holds(given));
            QVERIFY(!lines.holds(QStringLiteral("AB")));
            QCOMPARE(lines.lacking(given, SourceLines::Saved), 10.0);
            QCOMPARE(lines.lineOf(given, 3), qint64(3));
            QCOMPARE(lines.lineOf(given, 2), qint64(1));   // line 2 holds B
            QVERIFY(!lines.spread(given, SourceLines::Saved, 11, true));
            QVERIFY(lines.spread(given, SourceLines::Saved, 8, true));
            QCOMPARE(lines.lacking(given, SourceLines::Saved), 2.0);
            lines.flush();
            tx.commit();
        }
        QCOMPARE(saved(1), 6.0);
        QCOMPARE(saved(2), 0.0);
        QCOMPARE(saved(3), 2.0);
        {
            Transaction tx(*conn_);
            SourceLines lines(*conn_, noticeLines(), 1);
            QVERIFY(lines.spread(given.toUpper(), SourceLines::Saved, -7, false));
            lines.flush();
            tx.commit();
        }
        QCOMPARE(saved(1), 1.0);
        QCOMPARE(saved(3), 0.0);
    }
};

QTEST_GUILESS_MAIN(TstSourceLink)
#include "tst_source_link.moc"
