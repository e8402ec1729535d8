// The currency window driven as a user drives it, on a fresh account set:
// adding, changing and deleting currencies, the base currency that can be
// neither changed nor deleted, a currency in use, and the refusals.

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"
#include "libs/base/gy_foreign_currency.h"
#include "libs/base/public_common.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/card_test.h"
#include "tests/support/installation.h"

using namespace qorv;
using namespace qorv::rootvale;

namespace {

void type(Gy_ForeignCurrency& w, int box, const QString& text) { test::typeInCard(w, box, text); }

// Fills the card (code only while box 0 is open) and presses Save; `expect`
// is the message the save must show (none when empty).
void save(Gy_ForeignCurrency& w, const QStringList& boxes, const QString& expect)
{
    for (int i = 0; i < boxes.size(); ++i)
        if (i > 0 || w.card.box(0)->Enabled())
            type(w, i, boxes[i]);
    test::pressSave(w, expect);
}

QString cell(Gy_ForeignCurrency& w, const QString& code, const char* col)
{
    return w.CzxsGrid.textMatrix(w.findCodeRow(code), w.CzxsGrid.findColumn(QString::fromLatin1(col)));
}

void pressDelete(Gy_ForeignCurrency& w, const QString& code, const QString& expect)
{
    w.CzxsGrid.select(w.findCodeRow(code), 1);
    TestDialogScript script;
    script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerOk);
    if (!expect.isEmpty())
        script.message(expect);
    w.key("sc")->trigger();
}

}   // namespace

class TstGyForeignCurrency : public QObject, public test::BaseWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        openRootvale(QStringLiteral("DBCURR"),
                     {QStringLiteral("Gy_ForeignCurrency"), QStringLiteral("Gy_ForeignCurrency_Edit")});
    }
    void cleanupTestCase() { closeRootvale(); }
    void init()
    {
        conn->exec(QStringLiteral("DELETE FROM Cg_InvoiceMain"));
        conn->exec(QStringLiteral("DELETE FROM Gy_ForeignCurrency WHERE StandardFlag = 0"));
    }

    void addChangeDelete()
    {
        Gy_ForeignCurrency w(*frame);
        w.show();
        QCOMPARE(cell(w, "RMB", "007"), QStringLiteral("1"));   // the base currency is listed
        w.key("zj")->trigger();
        QVERIFY(!w.CzxsGrid.isEnabled());   // the list waits while a card is open
        w.ComboZsfs->setCurrentIndex(1);
        save(w, {"USD", QStringLiteral("美元"), "7.1", "7.05", "2"}, QStringLiteral("保存完毕!"));
        // Still adding: the card is empty, the direction kept, the new row selected.
        QCOMPARE(w.editMode(), 1);
        QCOMPARE(w.card.text(0), QString());
        QCOMPARE(w.ComboZsfs->currentIndex(), 1);
        QCOMPARE(w.CzxsGrid.row(), w.findCodeRow("USD"));
        save(w, {"EUR", QStringLiteral("欧元"), "", "", ""}, QStringLiteral("保存完毕!"));
        test::shot(w, "currency");
        // The list is sorted by code after the add.
        QVERIFY(w.findCodeRow("EUR") < w.findCodeRow("RMB"));
        QVERIFY(w.findCodeRow("RMB") < w.findCodeRow("USD"));

        RecordSet rs = conn->query("SELECT * FROM Gy_ForeignCurrency WHERE ForeignCurrCode = 'USD'");
        QCOMPARE(rs.count(), 1);
        QCOMPARE(rs.first().string("ForeignCurrName"), QStringLiteral("美元"));
        QCOMPARE(rs.first().toDouble("AccRate"), 7.1);
        QCOMPARE(rs.first().toDouble("AdjustRate"), 7.05);
        QCOMPARE(rs.first().toInt("IDec"), 2);
        QCOMPARE(rs.first().toInt("ConVertFlag"), 1);
        QCOMPARE(rs.first().toInt("StandardFlag"), 0);
        QCOMPARE(cell(w, "USD", "003"), QStringLiteral("1-外币/汇率=本位币"));
        // The base-currency flag reads as a tick, not as the stored 1 and 0.
        const int flag = w.CzxsGrid.findColumn("007");
        QCOMPARE(w.CzxsGrid.textDisplay(w.findCodeRow("RMB"), flag), QStringLiteral("√"));
        QCOMPARE(w.CzxsGrid.textDisplay(w.findCodeRow("USD"), flag), QString());
        // Empty boxes store 0, and 0 is shown as an empty cell.
        QCOMPARE(conn->scalar("SELECT AccRate FROM Gy_ForeignCurrency WHERE ForeignCurrCode = 'EUR'").toDouble(), 0.0);
        QCOMPARE(cell(w, "EUR", "004"), QString());
        QCOMPARE(cell(w, "EUR", "006"), QString());

        // Cancel goes back to browsing and frees the list.
        w.QxCommand->click();
        QVERIFY(w.CzxsGrid.isEnabled());

        // A change: its own name passes, another currency's name does not.
        w.CzxsGrid.select(w.findCodeRow("USD"), 1);
        w.key("xg")->trigger();
        QCOMPARE(w.editMode(), 2);
        QCOMPARE(w.ComboZsfs->currentIndex(), 1);
        QVERIFY(!w.card.box(0)->Enabled());
        save(w, {"USD", QStringLiteral("欧元")}, QStringLiteral("币种名称重复!"));
        w.ComboZsfs->setCurrentIndex(0);
        save(w, {"USD", QStringLiteral("美元"), "0", "6.9", "3"}, QString());
        QCOMPARE(w.editMode(), 0);
        rs = conn->query("SELECT * FROM Gy_ForeignCurrency WHERE ForeignCurrCode = 'USD'");
        QCOMPARE(rs.first().toDouble("AdjustRate"), 6.9);
        QCOMPARE(rs.first().toInt("IDec"), 3);
        QCOMPARE(rs.first().toInt("ConVertFlag"), 0);
        QCOMPARE(cell(w, "USD", "003"), QStringLiteral("0-外币*汇率=本位币"));
        QCOMPARE(cell(w, "USD", "004"), QString());   // a zero rate after the refresh too
        QCOMPARE(cell(w, "USD", "005"), QStringLiteral("6.9"));

        // A delete shows no message.
        pressDelete(w, "USD", QString());
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_ForeignCurrency WHERE ForeignCurrCode = 'USD'"), 0);
        QCOMPARE(w.findCodeRow("USD"), -1);
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("added");
        QTest::newRow("duplicate code") << QStringList {"USD", QStringLiteral("新币")}
                                        << QStringLiteral("币种编码重复!") << 0;
        QTest::newRow("code with blanks")
            << QStringList {" USD ", QStringLiteral("新币")} << QStringLiteral("币种编码重复!") << 0;
        QTest::newRow("duplicate name") << QStringList {"JPY", QStringLiteral("美元")}
                                        << QStringLiteral("币种名称重复!") << 0;
        QTest::newRow("empty code") << QStringList {"", QStringLiteral("日元")} << QStringLiteral("币种编码不能为空!")
                                    << 0;
        QTest::newRow("empty name") << QStringList {"JPY", ""} << QStringLiteral("币种名称不能为空!") << 0;
        QTest::newRow("7 decimals") << QStringList {"JPY", QStringLiteral("日元"), "1", "1", "7"}
                                    << QStringLiteral("小数位数最大值为6!") << 0;
        QTest::newRow("6.5 decimals") << QStringList {"JPY", QStringLiteral("日元"), "1", "1", "6.5"}
                                      << QStringLiteral("小数位数最大值为6!") << 0;
        QTest::newRow("6 decimals") << QStringList {"JPY", QStringLiteral("日元"), "1", "1", "6"}
                                    << QStringLiteral("保存完毕!") << 1;
    }
    void refusals()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QString, message);
        QFETCH(int, added);
        conn->exec("INSERT INTO Gy_ForeignCurrency (ForeignCurrCode, ForeignCurrName) VALUES ('USD', '美元')");
        Gy_ForeignCurrency w(*frame);
        w.key("zj")->trigger();
        save(w, boxes, message);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_ForeignCurrency"), 2 + added);
        QCOMPARE(w.editMode(), 1);
    }

    // A name longer than its column (the layout here sets no limit) is
    // refused by the database and named by its box; nothing is written.
    // With the layout's limit the box takes no more than the column holds.
    void tooLong()
    {
        conn->exec("UPDATE Xt_text_input SET text_length = 0 WHERE Text_Group_Code = 'Gy_ForeignCurrency' "
                   "AND text_index = 1");
        {
            Gy_ForeignCurrency w(*frame);
            w.key("zj")->trigger();
            save(w, {"JPY", QString(40, QChar(0x65E5))}, QStringLiteral("“币种名称”的内容太长"));
        }
        conn->exec("UPDATE Xt_text_input SET text_length = 30 WHERE Text_Group_Code = 'Gy_ForeignCurrency' "
                   "AND text_index = 1");
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_ForeignCurrency"), 1);
        Gy_ForeignCurrency w(*frame);
        w.key("zj")->trigger();
        type(w, 0, "ABCDEFGHIJKLMN");
        QCOMPARE(w.card.text(0).size(), 10);
    }

    // The base currency is neither changed nor deleted, and no right check
    // comes before the refusal of a change.
    void baseCurrency()
    {
        Gy_ForeignCurrency w(*frame);
        w.CzxsGrid.select(w.findCodeRow("RMB"), 1);
        {
            TestDialogScript script;
            script.message(QStringLiteral("本位币，不能修改!"));
            w.key("xg")->trigger();
        }
        QCOMPARE(w.editMode(), 0);
        QVERIFY(!w.Frame1->isEnabled());
        pressDelete(w, "RMB", QStringLiteral("本位币，不能删除!"));
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_ForeignCurrency WHERE StandardFlag = 1"), 1);
        QVERIFY(w.findCodeRow("RMB") >= 0);
    }

    // A currency that an invoice names is refused by the database's reference.
    void inUseNotDeleted()
    {
        conn->exec("INSERT INTO Gy_ForeignCurrency (ForeignCurrCode, ForeignCurrName) VALUES ('USD', '美元')");
        conn->exec("INSERT INTO Cg_InvoiceMain (InvoiceMainID, InvoiceNum, ForeignCurrCode) VALUES (1, 'F1', 'USD')");
        Gy_ForeignCurrency w(*frame);
        pressDelete(w, "USD", QStringLiteral("此币种已被使用,不能删除!"));
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_ForeignCurrency WHERE ForeignCurrCode = 'USD'"), 1);
        QVERIFY(w.findCodeRow("USD") >= 0);
        conn->exec("DELETE FROM Cg_InvoiceMain");
        pressDelete(w, "USD", QString());
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_ForeignCurrency WHERE ForeignCurrCode = 'USD'"), 0);
    }

    // Two users save the same new code: the second is told the code is taken.
    void codeSavedMeanwhile()
    {
        Connection other = inst->openAsSuite(db);
        // Another user saves the same code between this window's duplicate test and its insert.
        test::Racing<Gy_ForeignCurrency> w(other,
                                           QStringLiteral("INSERT INTO Gy_ForeignCurrency (ForeignCurrCode, "
                                                          "ForeignCurrName) VALUES ('USD', '别人的美元')"),
                                           {}, *frame);
        w.key("zj")->trigger();
        save(w, {"USD", QStringLiteral("我的美元")}, QStringLiteral("币种编码重复!"));
        QCOMPARE(
            conn->scalar("SELECT ForeignCurrName FROM Gy_ForeignCurrency WHERE ForeignCurrCode = 'USD'").toString(),
            QStringLiteral("别人的美元"));
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_ForeignCurrency"), 2);
    }

    // A stored currency opened in a window of its own and saved again untouched keeps every
    // column, rates with all six decimals included; a cancelled change writes nothing and the
    // next modify shows the stored rates again.
    void storedCurrencySavedAgain()
    {
        conn->exec("INSERT INTO Gy_ForeignCurrency (ForeignCurrCode, ForeignCurrName, AccRate, AdjustRate, IDec, "
                   "ConVertFlag, StandardFlag) VALUES ('JPY', '日元', 0.048765, 0, 4, 1, 0)");
        auto storedRow = [&] {
            return test::storedColumns(*conn, "SELECT * FROM Gy_ForeignCurrency WHERE ForeignCurrCode = 'JPY'");
        };
        const QStringList before = storedRow();
        Gy_ForeignCurrency w(*frame);
        w.CzxsGrid.select(w.findCodeRow("JPY"), 1);
        w.key("xg")->trigger();
        QCOMPARE(w.card.text(2), QStringLiteral("0.048765"));
        test::pressSave(w, QString());
        QCOMPARE(w.editMode(), 0);
        QCOMPARE(storedRow(), before);

        w.key("xg")->trigger();
        type(w, 2, "0.05");
        w.ComboZsfs->setCurrentIndex(0);
        w.QxCommand->click();
        QCOMPARE(storedRow(), before);
        w.key("xg")->trigger();
        QCOMPARE(w.card.text(2), QStringLiteral("0.048765"));
        QCOMPARE(w.ComboZsfs->currentIndex(), 1);
    }

    // A currency deleted by another workstation: opening it and saving it
    // both tell the user; the save writes nothing and stays in modify mode.
    void deletedMeanwhile()
    {
        conn->exec("INSERT INTO Gy_ForeignCurrency (ForeignCurrCode, ForeignCurrName) VALUES ('USD', '美元')");
        Gy_ForeignCurrency w(*frame);
        w.CzxsGrid.select(w.findCodeRow("USD"), 1);
        w.key("xg")->trigger();
        QCOMPARE(w.editMode(), 2);
        conn->exec("DELETE FROM Gy_ForeignCurrency WHERE ForeignCurrCode = 'USD'");
        save(w, {"USD", QStringLiteral("美金")}, QStringLiteral("该记录已经被删除,请刷新当前数据!"));
        QCOMPARE(w.editMode(), 2);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_ForeignCurrency"), 1);
        w.QxCommand->click();
        {
            TestDialogScript script;
            script.message(QStringLiteral("该记录已经被删除,请刷新当前数据!"));
            w.key("xg")->trigger();
        }
        QCOMPARE(w.editMode(), 0);
    }

    void openedByDispatch() { test::checkOpenedByDispatch<Gy_ForeignCurrency>(QStringLiteral("Gy_ForeignCurrency")); }
};

QTEST_MAIN(TstGyForeignCurrency)
#include "tst_gy_foreign_currency.moc"
