// The issue request window driven as a clerk drives it, on a fresh account set: a request
// typed into the boxes and cells (the amount follows the price, the quantity's sign checked
// against the amount), saved, audited (its quantities reserved on the materials), refused to
// change while audited, unaudited (the reservation taken back) and deleted.

#include <QApplication>
#include <QTest>

#include "common/docform/kf_frm_issue_apply.h"
#include "common/frame/library_frame.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/entry_form.h"
#include "tests/support/installation.h"
#include "tests/support/screenshots.h"
#include "tests/support/stock_window_fixture.h"

using namespace qorv;
using test::cell;
using test::typeBox;
using test::typeCell;

namespace {

// The saved login carries this day, and the date box of a newly opened request has to show the
// same text.
const QString kDate = QStringLiteral("2026-05-20");

} // namespace

// Qt Test runs the private slots through the meta-object that Q_OBJECT adds: initTestCase once,
// then init before each case. The fixture base supplies conn, which reaches the tables directly,
// and frame, in which the form opens. The checks can therefore set what the window shows against
// what was stored.
class TstIssueRequestForm : public QObject, public test::StockWindowFixture
{
    Q_OBJECT

    double reserved(const char* material)
    {
        // Read from the material row itself and not from the window. COALESCE makes a NULL column
        // count as 0, so the check after the unaudit holds whether the column goes back to 0 or to
        // NULL.
        return conn->scalar("SELECT COALESCE(allocatestorage, 0) FROM Gy_Material WHERE MNumber = ?",
                            {QString::fromLatin1(material)})
            .toDouble();
    }

private slots:
    void initTestCase()
    {
        // QVERIFY leaves the slot when it fails, so the inserts below run only after the windows
        // and their connection have been opened.
        QVERIFY(openStockWindows(QStringLiteral("DBREQUESTFORM"),
                                 {"KF_IssueApply", "KF_IssueApply_edit", "KF_IssueApply_check"}));
        Connection& c = *conn;
        addWarehouse(QStringLiteral("01"), QStringLiteral("原料库"));
        // The case types the codes entered here (D2, 01, C1) and expects the boxes and cells to
        // answer with the names, so changing a code or a name here means changing the case too.
        c.exec("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('D2', ?)", {QStringLiteral("印刷车间")});
        c.exec("INSERT INTO KF_IssueUse (IssueUse, IssueUseName) VALUES ('01', ?)", {QStringLiteral("生产领用")});
        c.exec("INSERT INTO KF_costobject (costobjectcode, costobjectname) VALUES ('C1', ?)", {QStringLiteral("画册")});
        // The name is built from the number: M1 becomes 物料M1, the text expected in column 002 once
        // the number is typed.
        for (const char* m : {"M1", "M2"})
            c.exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, ispurchase, stopflag, ispcgl, "
                   "isbzqgl, IsGrade, IsAssiUnit, planprice) VALUES (?, ?, 'A4', ?, 1, 0, 0, 0, 0, 0, 0)",
                   {QString::fromLatin1(m), QStringLiteral("物料") + QString::fromLatin1(m), QStringLiteral("张")});
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), kDate);
    }
    void cleanupTestCase() { closeStockWindows(); }
    void init() { startStockFrame(); }

    void requestTypedAuditedUnauditedDeleted()
    {
        // Status 2 straight after opening is the state of a new, unsaved request, so the case can
        // type at once.
        auto f = test::openEntryForm<KF_FrmIssueApply>(*frame, 1100, 600);
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        QCOMPARE(f->header().text(KF_FrmIssueApply::DateBox), kDate);
        typeBox(*f, KF_FrmIssueApply::WarehouseBox, QStringLiteral("01"));
        QCOMPARE(f->header().text(KF_FrmIssueApply::WarehouseBox), QStringLiteral("原料库"));
        typeBox(*f, KF_FrmIssueApply::DeptBox, QStringLiteral("D2"));
        typeBox(*f, KF_FrmIssueApply::UseBox, QStringLiteral("01"));
        QCOMPARE(f->header().text(KF_FrmIssueApply::UseBox), QStringLiteral("生产领用"));
        const int row = f->lines().fixedRows();
        typeCell(*f, row, "001", QStringLiteral("M1"));
        QCOMPARE(cell(*f, row, "002"), QStringLiteral("物料M1"));
        // Quantity 5 at price 2 must give the amount 10.00 in column 007 without anything being
        // typed there.
        typeCell(*f, row, "005", QStringLiteral("5"));
        typeCell(*f, row, "006", QStringLiteral("2"));
        QCOMPARE(cell(*f, row, "007"), QStringLiteral("10.00"));
        {
            // The script has to exist before the keystrokes, because the message comes up while
            // typeCell is still running. The amount stands at 10.00, so -5 has the opposite sign
            // and is refused. finished() fails the case if the message never came.
            TestDialogScript script;
            script.message(QStringLiteral("金额为正值,数量不允许为负值!"));
            typeCell(*f, row, "005", QStringLiteral("-5"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        // The refused value leaves the cell's editor open. The correction goes into that same
        // editor, and Return commits it, which puts the quantity back to 5.
        QLineEdit* editor = test::cellEditor(f->lines());
        QVERIFY(editor);
        editor->setText(QStringLiteral("5"));
        QTest::keyClick(editor, Qt::Key_Return);
        typeCell(*f, row, "008", QStringLiteral("C1"));
        QCOMPARE(cell(*f, row, "008"), QStringLiteral("画册"));
        // The second line gets a quantity but no price, so the save and the reservation are also
        // tried on a line without an amount.
        typeCell(*f, row + 1, "001", QStringLiteral("M2"));
        typeCell(*f, row + 1, "005", QStringLiteral("3"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("单据保存完毕! 单据号:"));
            QTest::keyClick(f.get(), Qt::Key_F6);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        // The id is 0 until the save has stored the document; the query below needs the real one
        // to find its lines.
        const qint64 id = f->documentId();
        QVERIFY(id != 0);
        QVERIFY(f->header().text(KF_FrmIssueApply::NumberBox).startsWith(QStringLiteral("LS")));
        // The cell shows the cost object's name, but the line must store its code: 画册 on the
        // screen, C1 in the table.
        QCOMPARE(conn->scalar("SELECT CostobjectCode FROM Kf_IssueSub WHERE IssueMainId = ? AND IssueSubId = 1", {id})
                     .toString(),
                 QStringLiteral("C1"));

        // The audit reserves each line's quantity on its own material: 5 for M1, which is the
        // corrected value, and 3 for M2.
        QVERIFY(f->press(QStringLiteral("shsh")));
        QCOMPARE(f->header().text(KF_FrmIssueApply::AuditorBox), QStringLiteral("张三"));
        QCOMPARE(reserved("M1"), 5.0);
        QCOMPARE(reserved("M2"), 3.0);
        test::keepShot(*f, QStringLiteral("issue_request_audited"));
        {
            // F3 asks to change the request. The audit must block that, with a message that covers
            // deleting as well, which is why the unaudit has to come before the delete below.
            TestDialogScript script;
            script.message(QStringLiteral("该单据已审核或记帐,不能修改或删除!"));
            QTest::keyClick(f.get(), Qt::Key_F3);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QVERIFY(f->press(QStringLiteral("shqs")));
        QCOMPARE(reserved("M1"), 0.0);
        {
            TestDialogScript script;
            // The delete asks first, so the script answers OK.
            script.message(QStringLiteral("请确认是否删除当前单据?"), kAnswerOk);
            QVERIFY(f->press(QStringLiteral("sc")));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        // The whole table can be counted because this case saves the only request in the account
        // set.
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Kf_IssueMain").toInt(), 0);
        QVERIFY(f->close());
    }
};

// QTEST_MAIN supplies main(). The .moc include after it is needed because the Q_OBJECT class is
// declared in a .cpp file.
QTEST_MAIN(TstIssueRequestForm)
#include "tst_issue_request_form.moc"
