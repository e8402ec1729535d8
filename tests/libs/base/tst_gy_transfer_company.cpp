// The carriers window driven as a user drives it, on a fresh account set:
// adding one after another, changing, the refusals of the save, deleting a
// carrier and refusing to delete one a document names, the edit right, and
// hostile text stored and found again unchanged.

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/forms/controls/ftextbox.h"
#include "libs/base/gy_transfer_company.h"
#include "libs/base/public_common.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/card_test.h"
#include "tests/support/installation.h"
#include "tests/support/naming_records.h"

using namespace qorv;
using namespace qorv::rootvale;

namespace {

// Boxes are addressed by their index on the card: 0 is the code, 1 the name, 2 the address, 3 the
// phone and 4 the person. The stop flag is no text box and is set through LrCheck0.
void type(Gy_TransferCompany& w, int box, const QString& text) { test::typeInCard(w, box, text); }

// Finds the column by its key, so a test doesn't depend on column positions. Key "001" holds the
// code, "002" the name and "006" the stop flag as "1" or "0". Row 0 is the heading, so carriers
// start at row 1.
QString cell(Gy_TransferCompany& w, int row, const char* key)
{
    return w.CzxsGrid.textMatrix(row, w.CzxsGrid.findColumn(QString::fromLatin1(key)));
}

}   // namespace

// The tests share one connection and one frame from the fixture, opened once for the whole run.
// What keeps them independent is init(), which brings carriers, documents and the edit right back
// to the same start before each test and each data row.
class TstGyTransferCompany : public QObject, public test::BaseWindowFixture
{
    Q_OBJECT

    // Shown and active, so that its keys reach it.
    void active(QWidget& w)
    {
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }

private slots:
    void initTestCase()
    {
        openRootvale(QStringLiteral("DBCARRIER"),
                     {QStringLiteral("Gy_TransferCompany"), QStringLiteral("Gy_TransferCompany_Edit")});
    }
    void cleanupTestCase() { closeRootvale(); }
    void init()
    {
        // The first three tables hold the documents that can name a carrier. They are emptied too,
        // because a leftover row naming 'C1' would block the deletion in a later test. Plain SQL
        // goes past the window's own check for use.
        for (const char* table : {"Gy_InOutMain", "Xs_ConsignBillMain", "Cg_PurReciptMain", "Gy_TransferCompany"})
            conn->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        // Deleting before granting gives the same result whether the previous test kept the right
        // or took it away, as editRight() does.
        conn->exec(QStringLiteral("DELETE FROM Sys_RoleFunction WHERE FunctionCode = 'Gy_TransferCompany_Edit'"));
        test::Installation::grantRight(*conn, QStringLiteral("01"), QStringLiteral("Gy_TransferCompany_Edit"));
    }

    // One continuous scenario: each step builds on the rows, the selected line and the mode left
    // by the step before, so steps can't be reordered or removed singly.
    void addChangeDelete()
    {
        Gy_TransferCompany w(*frame);
        active(w);
        QCOMPARE(w.labHJ->text(), QStringLiteral(" "));   // an empty table
        QVERIFY(!w.key("first") && !w.key("next"));       // no list stepping here
        w.key("zj")->trigger();
        QCOMPARE(w.editMode(), int(MasterDataForm::Add));
        QVERIFY(!w.key("sc")->isEnabled() && !w.key("sx")->isEnabled() && w.key("fh")->isEnabled());
        // Codes "9" and "10" are chosen because their order as text differs from their order as
        // numbers, which the grid checks below rely on.
        type(w, 0, "9");
        type(w, 1, QStringLiteral("顺风快运"));
        type(w, 2, QStringLiteral("上海市浦东新区"));
        type(w, 3, "021-5555");
        type(w, 4, QStringLiteral("李四"));
        w.LrCheck0->setChecked(true);
        // The second argument is the message the save is expected to give. Saving a new carrier
        // reports success and stays in Add; saving a change further down passes an empty string
        // and ends in Browse.
        test::pressSave(w, QStringLiteral("保存完毕!"));
        // Added one after another: the panel is empty for the next carrier.
        QCOMPARE(w.editMode(), int(MasterDataForm::Add));
        QCOMPARE(w.card.text(0), QString());
        // If the tick survived the save, carrier "10" would be stored as stopped too; the stopflag
        // of 0 checked below covers the same point in the table.
        QVERIFY(!w.LrCheck0->isChecked());
        type(w, 0, "10");
        type(w, 1, QStringLiteral("德邦物流"));
        test::pressSave(w, QStringLiteral("保存完毕!"));
        test::shot(w, "carriers");
        RecordSet rs = conn->query("SELECT * FROM Gy_TransferCompany WHERE TranCompanyCode = '9'");
        QCOMPARE(rs.first().string("TranCompanyName"), QStringLiteral("顺风快运"));
        QCOMPARE(rs.first().string("phone"), QStringLiteral("021-5555"));
        QCOMPARE(rs.first().toInt("stopflag"), 1);   // a stopped carrier stays listed
        QCOMPARE(conn->scalar("SELECT stopflag FROM Gy_TransferCompany WHERE TranCompanyCode = '10'").toInt(), 0);
        // Sorted as text: "10" before "9"; the new row is current and on top; the count waits for a reload.
        QCOMPARE(cell(w, 1, "001"), QStringLiteral("10"));
        QCOMPARE(cell(w, 2, "001"), QStringLiteral("9"));
        QCOMPARE(cell(w, 2, "006"), QStringLiteral("1"));
        QCOMPARE(w.CzxsGrid.row(), 1);
        QCOMPARE(w.labHJ->text(), QStringLiteral(" "));

        // A change: the code is locked; another carrier's name is refused, its own passes.
        w.QxCommand->click();
        QCOMPARE(w.editMode(), int(MasterDataForm::Browse));
        // Row 2 is carrier "9", since "10" sorts above it.
        w.CzxsGrid.select(2, 1);
        w.key("xg")->trigger();
        QVERIFY(!w.card.box(0)->Enabled());
        QVERIFY(w.LrCheck0->isChecked());
        type(w, 1, QStringLiteral("德邦物流"));
        test::pressSave(w, QStringLiteral("承运单位名称重复!"));
        // Carrier "9" already has this name in the table, so the check for duplicates has to leave
        // out the row being changed.
        type(w, 1, QStringLiteral("顺风快运"));
        type(w, 4, QStringLiteral("王五"));
        w.LrCheck0->setChecked(false);
        test::pressSave(w, QString());
        QCOMPARE(w.editMode(), int(MasterDataForm::Browse));
        QCOMPARE(conn->scalar("SELECT person FROM Gy_TransferCompany WHERE TranCompanyCode = '9'").toString(),
                 QStringLiteral("王五"));
        // Read without pressing "sx", so the save itself must have refreshed the grid row.
        QCOMPARE(cell(w, 2, "006"), QStringLiteral("0"));

        // A carrier a document names stays; once free it goes.
        conn->exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, TranCompanyCode) VALUES (1, '1401', '9')");
        {
            // The script has to exist before the trigger, as the dialogs come up while trigger()
            // runs. Its messages are listed in order: the question first, then, after OK, the
            // refusal because document 1401 names the carrier.
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerOk)
                .message(QStringLiteral("该编码已被使用,不能删除!"));
            w.key("sc")->trigger();
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_TransferCompany"), 2);
        // The heading plus two carriers.
        QCOMPARE(w.CzxsGrid.rows(), 3);
        conn->exec("DELETE FROM Gy_InOutMain");
        {
            TestDialogScript script;
            // Cancel ends the deletion at the question: no second message is scripted and both
            // carriers remain.
            script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerCancel);
            w.key("sc")->trigger();
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_TransferCompany"), 2);
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerOk);
            // Ctrl+D takes the same path as "sc", with the same question. Carrier "9" is still the
            // selected row from the change above.
            QTest::keyClick(&w, Qt::Key_D, Qt::ControlModifier);
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_TransferCompany WHERE TranCompanyCode = '9'"), 0);
        QCOMPARE(w.CzxsGrid.rows(), 2);
        w.key("sx")->trigger();
        QCOMPARE(w.labHJ->text(), QStringLiteral("共有记录: 1 条"));
    }

    // Each row is typed against one stored carrier, 'C1' with the name 顺风快运. The first row clashes
    // on both fields and expects the code's message, which fixes the order of the checks.
    void refusals_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // The code is tested before the name; codes compare as the database compares them.
        QTest::newRow("code and name taken")
            << "C1" << QStringLiteral("顺风快运") << QStringLiteral("承运单位编码重复!");
        QTest::newRow("code in other letter case")
            << "c1" << QStringLiteral("新的") << QStringLiteral("承运单位编码重复!");
        QTest::newRow("code with blanks") << "  C1 " << QStringLiteral("新的") << QStringLiteral("承运单位编码重复!");
        QTest::newRow("name taken") << "C2" << QStringLiteral("顺风快运") << QStringLiteral("承运单位名称重复!");
        QTest::newRow("empty code") << "" << QStringLiteral("新的") << QStringLiteral("承运单位编码不能为空!");
        // "C2" is free, so the name alone can cause the refusal: three blanks count as empty.
        QTest::newRow("blank name") << "C2"
                                    << "   " << QStringLiteral("承运单位名称不能为空!");
    }
    void refusals()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, message);
        conn->exec("INSERT INTO Gy_TransferCompany (TranCompanyCode, TranCompanyName) VALUES ('C1', '顺风快运')");
        Gy_TransferCompany w(*frame);
        w.key("zj")->trigger();
        type(w, 0, code);
        type(w, 1, name);
        test::pressSave(w, message);
        QCOMPARE(w.editMode(), int(MasterDataForm::Add));   // the panel keeps what was typed
        // For the blank name this means the three blanks are still in the box: the check ignores
        // them but does not rewrite the text.
        QCOMPARE(w.card.text(1), name);
        // The one row is the carrier inserted at the start, so the refused save added nothing.
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_TransferCompany"), 1);
    }

    // A box that must not be zero: the number its text begins with counts.
    void notZero_data()
    {
        // The phone is tested by its leading number: "12abc" counts as 12 and is saved, while
        // "abc" and blanks count as 0 and are refused like "0.00".
        QTest::addColumn<QString>("phone");
        QTest::addColumn<bool>("saved");
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("zero with decimals") << "0.00" << false;
        QTest::newRow("blanks") << "   " << false;
        QTest::newRow("no number first") << "abc" << false;
        QTest::newRow("a number first") << "12abc" << true;
    }
    void notZero()
    {
        QFETCH(QString, phone);
        QFETCH(bool, saved);
        // The window takes its box rules when it is constructed, so the rule for box 3 is changed
        // just before and put back just after. Restoring it ahead of the first check matters: a
        // failed check leaves the test at once, and init() does not reset this table.
        conn->exec("UPDATE Xt_text_input SET NotAllowEmpty_Type = 2 WHERE Text_Group_Code = 'Gy_TransferCompany' "
                   "AND text_index = 3");
        Gy_TransferCompany w(*frame);
        conn->exec("UPDATE Xt_text_input SET NotAllowEmpty_Type = 0 WHERE Text_Group_Code = 'Gy_TransferCompany' "
                   "AND text_index = 3");
        w.key("zj")->trigger();
        type(w, 0, "Z1");
        type(w, 1, QStringLiteral("零号"));
        type(w, 3, phone);
        test::pressSave(w, saved ? QStringLiteral("保存完毕!") : QStringLiteral("电话不能为零!"));
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_TransferCompany"), saved ? 1 : 0);
    }

    // A box whose layout allows more than its column holds: the save names the box and writes nothing.
    void tooLong()
    {
        // A text_length of 0 lifts the limit of the name box, so that 101 characters can be typed.
        // As in notZero(), the change surrounds the constructor and is undone before any check can
        // fail.
        conn->exec("UPDATE Xt_text_input SET text_length = 0 WHERE Text_Group_Code = 'Gy_TransferCompany' "
                   "AND text_index = 1");
        Gy_TransferCompany w(*frame);
        conn->exec("UPDATE Xt_text_input SET text_length = 100 WHERE Text_Group_Code = 'Gy_TransferCompany' "
                   "AND text_index = 1");
        w.key("zj")->trigger();
        type(w, 0, "L1");
        type(w, 1, QString(101, QChar(0x8FD0)));
        test::pressSave(w, DbError::valueTooLongText(QStringLiteral("承运单位名称")));
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_TransferCompany"), 0);
        // Exactly 100 fits, which sets the boundary between 100 and 101, counted in characters and
        // not in bytes.
        type(w, 1, QString(100, QChar(0x8FD0)));
        test::pressSave(w, QStringLiteral("保存完毕!"));
        QCOMPARE(conn->scalar("SELECT TranCompanyName FROM Gy_TransferCompany").toString(),
                 QString(100, QChar(0x8FD0)));
    }

    // Whatever is typed reaches the table as typed (the apostrophe is never accepted) and comes back.
    void hostileText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("quotes") << QStringLiteral("O'Neil \"快\" 运");
        QTest::newRow("statement") << QStringLiteral("x; DROP TABLE Gy_TransferCompany;--");
        QTest::newRow("sql words") << QStringLiteral("SELECT * FROM Gy_Czygl WHERE 1=1 OR ''=''");
        QTest::newRow("wildcards") << QStringLiteral("100% _a_ \\ [x]");
        // Three characters replace three, so the length stays 100: the name is filled exactly and
        // the person is cut to 50.
        QTest::newRow("long chinese") << QString(100, QChar(0x627F)).replace(10, 3, QStringLiteral("运单位"));
    }
    void hostileText()
    {
        QFETCH(QString, text);
        // The expected text is the typed one without apostrophes: "O'Neil" becomes "ONeil", and
        // the ''='' of the sql words row shrinks to a bare =.
        const QString kept = QString(text).remove(QLatin1Char('\''));
        const QString code = kept.left(20);
        Gy_TransferCompany w(*frame);
        w.key("zj")->trigger();
        // One character more than the code box keeps. In the statement row 21 are typed and the
        // first 20 remain, "x; DROP TABLE Gy_Tra".
        type(w, 0, text.left(21));
        for (int box = 1; box <= 4; ++box)
            type(w, box, text);
        QCOMPARE(w.card.text(0), code);
        test::pressSave(w, QStringLiteral("保存完毕!"));
        // The code is bound as a parameter, so the test's own query can't be altered by the text
        // it looks for.
        RecordSet rs = conn->query("SELECT * FROM Gy_TransferCompany WHERE TranCompanyCode = ?", {code});
        QCOMPARE(rs.count(), 1);
        QCOMPARE(rs.first().string("TranCompanyName"), kept.left(100));
        QCOMPARE(rs.first().string("address"), kept.left(200));
        QCOMPARE(rs.first().string("person"), kept.left(50));
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Czygl") > 0, true);   // nothing else was touched
        // Found again: the list row and the panel show it as stored.
        w.QxCommand->click();
        // Reload is disabled while adding, hence the return to Browse first. The reload makes the
        // list come from the table and not from what the save put in the grid.
        w.key("sx")->trigger();
        const int row = w.findCodeRow(code);
        QVERIFY(row > 0);
        QCOMPARE(cell(w, row, "002"), kept.left(100));
        w.CzxsGrid.select(row, 1);
        w.key("xg")->trigger();
        QCOMPARE(w.card.text(0), code);
        QCOMPARE(w.card.text(2), kept.left(200));
    }

    // Without the edit right: adding is refused with the library's text; a
    // carrier opens for reading but cannot be saved.
    void editRight()
    {
        // Inserted before the window is constructed, because the list is filled then and this test
        // does not reload it.
        conn->exec("INSERT INTO Gy_TransferCompany (TranCompanyCode, TranCompanyName) VALUES ('C1', '顺风快运')");
        conn->exec("DELETE FROM Sys_RoleFunction WHERE FunctionCode = 'Gy_TransferCompany_Edit'");
        Gy_TransferCompany w(*frame);
        active(w);
        {
            TestDialogScript script;
            script.message(QStringLiteral("没有此功能的操作权限"));
            // F5 is the key for adding. The refusal comes before the mode changes, so the window
            // is still in Browse.
            QTest::keyClick(&w, Qt::Key_F5);
        }
        QCOMPARE(w.editMode(), int(MasterDataForm::Browse));
        w.CzxsGrid.select(1, 1);
        // F3 opens the selected carrier for changing. Without the right it still enters Modify and
        // shows the data, but the save button stays disabled.
        QTest::keyClick(&w, Qt::Key_F3);
        QCOMPARE(w.editMode(), int(MasterDataForm::Modify));
        QCOMPARE(w.card.text(1), QStringLiteral("顺风快运"));
        QVERIFY(!w.BcCommand->isEnabled());
        {
            TestDialogScript script;
            script.message(QStringLiteral("没有此功能的操作权限"));
            // Leaves Modify before the deletion is tried. The script holds the refusal alone, so
            // the right is tested before the question whether to delete.
            w.QxCommand->click();
            QTest::keyClick(&w, Qt::Key_D, Qt::ControlModifier);
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_TransferCompany"), 1);
    }

    // A stored carrier that a document of the account set names (a stock document, a delivery
    // note, a receipt notice) takes a change of its details but is not deleted; free again it goes.
    void namedByDocuments_data()
    {
        // Each record gives a label, the table and an insert naming 'C1'. The table name is used
        // again to remove the document and free the carrier.
        test::addNamingRecords(
            {{"stock document", "Gy_InOutMain",
              "INSERT INTO Gy_InOutMain (InOutMainID, BillCode, TranCompanyCode) VALUES (1, '1401', 'C1')"},
             {"delivery note", "Xs_ConsignBillMain",
              "INSERT INTO Xs_ConsignBillMain (ConsignBillMainID, TranCompanyCode) VALUES (1, 'C1')"},
             {"receipt notice", "Cg_PurReciptMain",
              "INSERT INTO Cg_PurReciptMain (PurReciptMainID, BillCode, TranCompanyCode) VALUES (1, '1104', 'C1')"}});
    }
    void namedByDocuments()
    {
        QFETCH(QString, table);
        QFETCH(QString, insertSql);
        // All six columns get a value, the stop flag a 1, so that a save which loses or resets one
        // of them shows in the comparison below.
        conn->exec(
            "INSERT INTO Gy_TransferCompany (TranCompanyCode, TranCompanyName, address, phone, person, stopflag) "
            "VALUES ('C1', ?, ?, '021-5555', ?, 1)",
            {QStringLiteral("顺风快运"), QStringLiteral("上海市"), QStringLiteral("李四")});
        conn->exec(insertSql);
        const QString row = QStringLiteral("SELECT * FROM Gy_TransferCompany WHERE TranCompanyCode = 'C1'");
        const QStringList before = test::storedColumns(*conn, row);
        Gy_TransferCompany w(*frame);
        active(w);
        w.CzxsGrid.select(w.findCodeRow("C1"), 1);
        w.key("xg")->trigger();
        QVERIFY(w.LrCheck0->isChecked());
        type(w, 4, QStringLiteral("王五"));
        test::pressSave(w, QString());
        // The row must equal the earlier snapshot with just the person replaced; this also proves
        // that a carrier in use can still be changed.
        QCOMPARE(test::storedColumns(*conn, row), test::withColumns(before, {"person=王五"}));
        test::confirmDelete(w, QStringLiteral("该编码已被使用,不能删除!"));
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_TransferCompany"), 1);
        QVERIFY(w.findCodeRow("C1") >= 0);
        // A table name can't be bound as a parameter, so it is put into the statement text.
        conn->exec(QStringLiteral("DELETE FROM %1").arg(table));
        test::confirmDelete(w);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_TransferCompany"), 0);
    }

    // A carrier deleted at another workstation is reported when it is opened or saved.
    void goneMeanwhile()
    {
        // The second carrier stays throughout. The count of 1 after the refused save therefore
        // shows that 'C1' was not inserted again.
        conn->exec(
            "INSERT INTO Gy_TransferCompany (TranCompanyCode, TranCompanyName) VALUES ('C1', '甲'), ('C2', '乙')");
        Gy_TransferCompany w(*frame);
        w.CzxsGrid.select(1, 1);
        w.key("xg")->trigger();
        conn->exec("DELETE FROM Gy_TransferCompany WHERE TranCompanyCode = 'C1'");
        type(w, 1, QStringLiteral("甲一"));
        test::pressSave(w, QStringLiteral("该记录已经被删除,请刷新当前数据!"));
        // The refused save leaves the panel open in Modify, so it has to be cancelled before the
        // next step.
        QCOMPARE(w.editMode(), int(MasterDataForm::Modify));
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_TransferCompany"), 1);
        w.QxCommand->click();
        {
            TestDialogScript script;
            script.message(QStringLiteral("该记录已经被删除,请刷新当前数据!"));
            // The grid was not reloaded and still lists 'C1'. Opening it looks the carrier up in
            // the table again, gives the message and stays in Browse.
            w.key("xg")->trigger();
        }
        QCOMPARE(w.editMode(), int(MasterDataForm::Browse));
    }

    void openedByDispatch()
    {
        test::checkOpenedByDispatch<Gy_TransferCompany>(QStringLiteral("Gy_TransferCompany"),
                                                        QStringLiteral("承运单位设置"));
    }
};

// Supplies main() with the QApplication that widgets need. The .moc include after it is required
// because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TstGyTransferCompany)
#include "tst_gy_transfer_company.moc"
