// The transfer window driven as a clerk drives it, on a fresh account set: a transfer typed into
// the boxes and cells, saved, audited (the generated issue and receipt written unaudited; stock
// moves only by their own audits), refused to change while audited, refused to unaudit while a
// generated document is audited, unaudited and deleted.

#include <QApplication>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>

#include "common/windows/stockforms/kf_frm_dbd.h"
#include "common/windows/stockforms/kf_frm_other_stock.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/layout/header_box_panel.h"
#include "common/documents/stock/stock_store.h"
#include "common/documents/stock/other_stock.h"
#include "common/forms/controls/ftextbox.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/entry_form.h"
#include "tests/support/installation.h"
#include "tests/support/list_preview.h"
#include "tests/support/screenshots.h"
#include "tests/support/stock_window_fixture.h"
#include "tests/support/stored_lines.h"

using namespace qorv;
using test::cell;
using test::typeBox;
using test::typeCell;

namespace {

// The login date saved in initTestCase() and the date a new transfer opens with. The receipts of
// receiveInOutgoing() carry the same day, so their accounting period 2026/5 fits it, and the
// expiry 2026-05-19 of the data rows lies exactly one day before it. Changing it means changing
// those as well.
const QString kDate = QStringLiteral("2026-05-20");

// Closes a window whose document was typed but not saved. The expected message is scripted before
// close(), because the dialog comes up while close() is still running and nothing after that call
// could answer it.
void closeUnsaved(KF_FrmDBD& f)
{
    TestDialogScript closing;
    closing.message(QStringLiteral("单据尚未保存"));
    f.close();
}

// Presses F6 and checks that the given message came up. The message may be a refusal as well as a
// success: remarkWithNulRefused() passes the text of the refused save. QVERIFY2 returns from this
// function only, so after a failure the calling test still runs its next line.
template <typename Form> void save(Form& f, const QString& message)
{
    TestDialogScript script;
    script.message(message);
    QTest::keyClick(&f, Qt::Key_F6);
    QVERIFY2(script.finished(), qPrintable(script.report()));
}

}   // namespace

// Drives the transfer window against one account set that initTestCase() fills once and all the
// tests share through conn, while init() starts the frame anew before each run. Qt Test calls the
// slots in the order they are declared, and that order counts: the first test leaves an audited
// receipt behind (M1: 10, M2: 8) whose stock cellRules() relies on, and the later
// receiveInOutgoing() calls raise that stock. Several checks count whole tables, so a test has to
// delete the transfers it stores and put back the warehouse, material and area rows it changes.
class TstTransferForm : public QObject, public test::StockWindowFixture
{
    Q_OBJECT

    double stock(const char* warehouse, const char* material)
    {
        // Sums over all stock rows of the material in the warehouse, so several rows of one
        // material add up. COALESCE turns the NULL of an empty sum into 0, which lets a material
        // that never reached warehouse "02" compare equal to 0.0.
        return conn
            ->scalar("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan WHERE MNumber = ? AND WhCode = ?",
                     {QString::fromLatin1(material), QString::fromLatin1(warehouse)})
            .toDouble();
    }
    int generated()
    {
        // Counts over the whole account set and not for one transfer, so 2 means one issue and one
        // receipt only while no other transfer has generated documents. The receipts that bring
        // the stock in do not count: the first test expects 0 with one of them already audited.
        return conn->scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE OperType IN ('调拨出库', '调拨入库')").toInt();
    }
    // 20 of each of `materials` received into the outgoing warehouse "01" by an audited receipt.
    void receiveInOutgoing(std::initializer_list<const char*> materials)
    {
        // Goes through the store functions and not through a window. Nothing takes this stock
        // back, so each call, and each data row that calls it, adds another 20 of every material
        // named.
        StockDocument in;
        in.header.date = QDate(2026, 5, 20);
        in.header.warehouse = QStringLiteral("01");
        for (const char* m : materials) {
            StockLine l;
            l.material = QString::fromLatin1(m);
            l.quantity = 20;
            in.lines << l;
        }
        StockContext sc;
        sc.options.KF_Check = 1;
        sc.operatorName = QStringLiteral("库管.李四");
        sc.accYear = 2026;
        sc.accPeriod = 5;
        QVERIFY(saveStockDocument(*conn, otherReceiptPolicy(), in, sc).ok());
        // The id is read from the header after the save, since nothing here sets it before. A
        // failed QVERIFY leaves this helper only; modifyFromRequest() therefore asks
        // currentTestFailed() after the call.
        QVERIFY(auditStockDocument(*conn, otherReceiptPolicy(), in.header.id, sc).ok());
    }

    // A new transfer out of "01" (into "02" with `incoming`), the auxiliary-unit columns the
    // layout hides shown for typing.
    std::unique_ptr<KF_FrmDBD> openTyping(bool incoming)
    {
        auto f = test::openEntryForm<KF_FrmDBD>(*frame, 1100, 600);
        // The outgoing warehouse goes in first, because without it the window answers a character
        // typed on the grid with a request for the warehouse, as warehouseBeforeTyping() shows.
        typeBox(*f, KF_FrmDBD::WhOutBox, QStringLiteral("01"));
        if (incoming)
            typeBox(*f, KF_FrmDBD::WhInBox, QStringLiteral("02"));
        for (const char* k : {"014", "015", "016", "017"})
            f->lines().setColHidden(f->lines().findColumn(QString::fromLatin1(k)), false);
        return f;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(openStockWindows(
            QStringLiteral("DBTRANSFERFORM"),
            {"Kf_DBD", "Kf_DBD_edit", "Kf_DBD_check", "Kf_OtherIn", "Kf_OtherIn_edit", "Kf_OtherIn_check"}));
        Connection& c = *conn;
        // Both warehouses start with ishqgl 0, that is without goods areas. Tests that need areas
        // set the flag to 1 and reset it at their end, because later tests count on the plain
        // state.
        c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName, ishqgl) VALUES ('01', ?, 0), ('02', ?, 0)",
               {QStringLiteral("原料库"), QStringLiteral("车间库")});
        // The user code is the one given to saveLogin() below, and both warehouses are entered for
        // it.
        c.exec("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('001', '01'), ('001', '02')");
        c.exec("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('D1', ?), ('D2', ?)",
               {QStringLiteral("仓储部"), QStringLiteral("印刷车间")});
        c.exec("INSERT INTO Gy_InOutClass (InOutClassCode, InOutClassName) VALUES ('Q9', ?)",
               {QStringLiteral("其它收发")});
        // M1 and M2 have every flag at 0, so no batch, expiry, unit or grade is demanded of their
        // lines. That makes them the materials for tests that are about something else.
        for (const char* m : {"M1", "M2"})
            c.exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, ispurchase, stopflag, ispcgl, "
                   "isbzqgl, IsGrade, IsAssiUnit, planprice) VALUES (?, ?, 'A4', ?, 1, 0, 0, 0, 0, 0, 0)",
                   {QString::fromLatin1(m), QStringLiteral("物料") + QString::fromLatin1(m), QStringLiteral("张")});
        // Kept by batch, by shelf life, with an auxiliary unit (3 to 2), by grade.
        const struct
        {
            const char *code, *flag;
        } kept[] = {{"M3", "ispcgl"}, {"M4", "isbzqgl"}, {"M5", "IsAssiUnit"}, {"M6", "IsGrade"}};
        // Two passes: the first stores the four materials with all flags at 0, the second switches
        // on the one flag that sets each apart. The column name is put into the text with arg(),
        // as a bound parameter can stand for a value only; for M3 the statement reads SET ispcgl =
        // 1.
        for (const auto& k : kept)
            c.exec(
                QStringLiteral("INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, ispurchase, stopflag, "
                               "ispcgl, isbzqgl, IsGrade, IsAssiUnit, planprice) VALUES (?, ?, 'A4', ?, 1, 0, 0, 0, 0, "
                               "0, 0)"),
                {QString::fromLatin1(k.code), QStringLiteral("物料") + QString::fromLatin1(k.code),
                 QStringLiteral("张")});
        for (const auto& k : kept)
            c.exec(QStringLiteral("UPDATE Gy_Material SET %1 = 1 WHERE MNumber = ?").arg(QLatin1String(k.flag)),
                   {QString::fromLatin1(k.code)});
        // The two rates are expected back in the line: cellsCompleted() types 10 of M5 with unit
        // BX and gets 10 × 2 / 3 = 6.66666666666667 auxiliary units.
        c.exec("INSERT INTO Gy_UnitConver (mnumber, AssiUnitCode, AssiUnitName, ConverRate1, ConverRate2, DefaultFlag) "
               "VALUES ('M5', 'BX', ?, 3, 2, 0)",
               {QStringLiteral("箱")});
        c.exec("INSERT INTO qc_grade (gradecode, gradename) VALUES ('A', ?)", {QStringLiteral("一等")});
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), kDate);
    }
    void cleanupTestCase() { closeStockWindows(); }
    // Runs before each test function and again before each data row. KF_Check is on by default
    // here, so a transfer's save generates nothing and its audit writes the issue and the receipt;
    // storedTransferModified() overrides it to see the other way too.
    void init()
    {
        startStockFrame();
        frame->stockOptions().KF_Check = 1;
    }

    void transferTypedAuditedUnauditedDeleted()
    {
        {
            // Stock in the outgoing warehouse: an other receipt.
            auto r = test::openEntryForm<KF_FrmOtherIn>(*frame, 1000, 560);
            // The receipt window's boxes are addressed by bare index: 1 takes the warehouse, 5 the
            // class Q9 inserted in initTestCase().
            typeBox(*r, 1, QStringLiteral("01"));
            typeBox(*r, 5, QStringLiteral("Q9"));
            const int row = r->lines().fixedRows();
            typeCell(*r, row, "001", QStringLiteral("M1"));
            typeCell(*r, row, "007", QStringLiteral("10"));
            typeCell(*r, row + 1, "001", QStringLiteral("M2"));
            typeCell(*r, row + 1, "007", QStringLiteral("8"));
            save(*r, QStringLiteral("单据保存完毕! 单据号:"));
            // The receipt has to be audited before the transfer is typed, since its audit is what
            // brings the 10 of M1 into stock. The print preview follows the audit because the
            // auditor's name is among the texts looked for.
            QVERIFY(r->press(QStringLiteral("shsh")));
            // The printed receipt: its warehouse, lines and auditor.
            const QString printed = test::previewedTexts(*r, QStringLiteral("other_receipt"));
            for (const QString& t :
                 {QStringLiteral("原料库"), QStringLiteral("物料M1"), QStringLiteral("物料M2"), QStringLiteral("张三")})
                QVERIFY2(printed.contains(t), qPrintable(t + QLatin1Char('\n') + printed));
            QVERIFY(r->close());
        }
        QCOMPARE(stock("01", "M1"), 10.0);
        auto f = test::openEntryForm<KF_FrmDBD>(*frame, 1100, 600);
        // Status "2" is a new document not yet stored; F3 on a stored one turns it to "3", as the
        // modifying tests check.
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        QCOMPARE(f->header().text(KF_FrmDBD::DateBox), kDate);
        typeBox(*f, KF_FrmDBD::DeptOutBox, QStringLiteral("D1"));
        typeBox(*f, KF_FrmDBD::WhOutBox, QStringLiteral("01"));
        // The code typed is replaced by the warehouse's name in the box. The code itself stays
        // available as the box's tag, which filledFromTransferRequest() reads.
        QCOMPARE(f->header().text(KF_FrmDBD::WhOutBox), QStringLiteral("原料库"));
        typeBox(*f, KF_FrmDBD::DeptInBox, QStringLiteral("D2"));
        typeBox(*f, KF_FrmDBD::WhInBox, QStringLiteral("02"));
        typeBox(*f, KF_FrmDBD::RemarkBox, QStringLiteral("车间备料"));
        const int row = f->lines().fixedRows();
        typeCell(*f, row, "001", QStringLiteral("M1"));
        QCOMPARE(cell(*f, row, "002"), QStringLiteral("物料M1"));
        typeCell(*f, row, "008", QStringLiteral("4"));
        typeCell(*f, row, "010", QStringLiteral("2"));
        // The amount follows from quantity and price, 4 × 2 = 8.00, shown with two decimals.
        QCOMPARE(cell(*f, row, "012"), QStringLiteral("8.00"));
        typeCell(*f, row + 1, "001", QStringLiteral("M2"));
        typeCell(*f, row + 1, "008", QStringLiteral("3"));
        save(*f, QStringLiteral("单据保存完毕! 单据号:"));
        // The id is 0 until a save succeeds, so a value other than 0 proves that the document was
        // stored. All later queries of this test go by it.
        const qint64 id = f->documentId();
        QVERIFY(id != 0);
        QVERIFY(f->header().text(KF_FrmDBD::NumberBox).startsWith(QStringLiteral("DB")));
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM KF_MoveSub WHERE MoveMainID = ?", {id}).toInt(), 2);
        QCOMPARE(generated(), 0);

        QVERIFY(f->press(QStringLiteral("shsh")));
        QCOMPARE(f->header().text(KF_FrmDBD::AuditorBox), QStringLiteral("张三"));
        // The audit writes one issue and one receipt but moves nothing: M1 still stands at 10 in
        // "01" and 0 in "02". Only the audits of those two documents further down change the
        // stock.
        QCOMPARE(generated(), 2);
        QCOMPARE(stock("01", "M1"), 10.0);
        QCOMPARE(stock("02", "M1"), 0.0);
        test::keepShot(*f, QStringLiteral("transfer_audited"));
        // The printed transfer: both warehouses, its lines, the remark.
        const QString printed = test::previewedTexts(*f, QStringLiteral("transfer"));
        for (const QString& t : {QStringLiteral("原料库"), QStringLiteral("物料M1"), QStringLiteral("车间备料")})
            QVERIFY2(printed.contains(t), qPrintable(t + QLatin1Char('\n') + printed));
        // The generated documents audited as other issue and receipt: the stock moves, and the
        // transfer is no longer unaudited.
        StockContext sc;
        sc.options.KF_Check = 1;
        sc.operatorName = QStringLiteral("库管.李四");
        sc.accYear = 2026;
        sc.accPeriod = 5;
        // The transfer's own row links to what the audit generated: InMainId is the receipt,
        // OutMainId the issue. Both are read now, as the unaudit later removes the documents.
        const qint64 receipt = conn->scalar("SELECT InMainId FROM KF_MoveMain WHERE MoveMainID = ?", {id}).toLongLong();
        const qint64 issue = conn->scalar("SELECT OutMainId FROM KF_MoveMain WHERE MoveMainID = ?", {id}).toLongLong();
        QVERIFY(auditStockDocument(*conn, otherIssuePolicy(), issue, sc).ok());
        QVERIFY(auditStockDocument(*conn, otherReceiptPolicy(), receipt, sc).ok());
        // The issue takes 4 of M1 out of "01" (10 - 4 = 6) and the receipt puts the same 4 into
        // "02"; the 3 of M2 arrive likewise.
        QCOMPARE(stock("01", "M1"), 6.0);
        QCOMPARE(stock("02", "M1"), 4.0);
        QCOMPARE(stock("02", "M2"), 3.0);
        {
            // With the generated documents audited, the transfer's unaudit must be refused, and
            // the auditor's name still in its box shows that nothing was undone.
            TestDialogScript script;
            script.message(QStringLiteral("该单据的系统生成单据已审核,不能修改或删除!"));
            QVERIFY(f->press(QStringLiteral("shqs")));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(f->header().text(KF_FrmDBD::AuditorBox), QStringLiteral("张三"));
        // Both generated documents are unaudited before the transfer can be. This step alone takes
        // the stock back to 10 and 0; the transfer's unaudit below only removes the two documents.
        QVERIFY(unauditStockDocument(*conn, otherReceiptPolicy(), receipt, sc).ok());
        QVERIFY(unauditStockDocument(*conn, otherIssuePolicy(), issue, sc).ok());
        {
            // The transfer itself is still audited at this point, so F3 is refused, and with a
            // different message from the one about generated documents.
            TestDialogScript script;
            script.message(QStringLiteral("该单据已审核或记帐,不能修改或删除!"));
            QTest::keyClick(f.get(), Qt::Key_F3);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QVERIFY(f->press(QStringLiteral("shqs")));
        QCOMPARE(f->header().text(KF_FrmDBD::AuditorBox), QString());
        QCOMPARE(generated(), 0);
        QCOMPARE(stock("01", "M1"), 10.0);
        QCOMPARE(stock("02", "M1"), 0.0);
        {
            TestDialogScript script;
            // The deletion goes on only when the question is answered with OK, so the answer is
            // scripted along with the text.
            script.message(QStringLiteral("请确认是否删除当前单据?"), kAnswerOk);
            QVERIFY(f->press(QStringLiteral("sc")));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM KF_MoveMain").toInt(), 0);
        QVERIFY(f->close());
    }

    // A remark holding a NUL (pasted in; the box limits its length to the column's): the save
    // says which box, the window keeps what was typed, and nothing is stored.
    void remarkWithNulRefused()
    {
        auto f = openTyping(true);
        typeBox(*f, KF_FrmDBD::DeptOutBox, QStringLiteral("D1"));
        typeBox(*f, KF_FrmDBD::DeptInBox, QStringLiteral("D2"));
        const QString remark = QStringLiteral("车间") + QChar(0) + QStringLiteral("备料");
        typeBox(*f, KF_FrmDBD::RemarkBox, remark);
        // Makes sure the box kept the NUL. Had it dropped the character while typing, the refusal
        // below would not come from the save's own check.
        QCOMPARE(f->header().text(KF_FrmDBD::RemarkBox), remark);
        const int row = f->lines().fixedRows();
        typeCell(*f, row, "001", QStringLiteral("M1"));
        typeCell(*f, row, "008", QStringLiteral("1"));
        save(*f, QStringLiteral("“备注”中含有不能保存的空字符!"));
        QCOMPARE(f->documentId(), qint64(0));
        QCOMPARE(f->header().text(KF_FrmDBD::RemarkBox), remark);
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM KF_MoveMain").toInt(), 0);
        closeUnsaved(*f);
    }

    // The remark takes what its column holds and no more, typed or pasted; the text typed
    // before a paste stays.
    void remarkTakesItsColumn()
    {
        auto f = openTyping(true);
        QLineEdit* remark = f->header().box(KF_FrmDBD::RemarkBox)->textField();
        remark->setFocus();
        // One character more than the limit is typed: 201 go in, 200 stay.
        QTest::keyClicks(remark, QString(201, QLatin1Char('a')));
        QCOMPARE(remark->text().size(), 200);
        remark->clear();
        QTest::keyClicks(remark, QStringLiteral("ab"));
        // The paste is cut, not refused: 2 typed characters and the first 198 of the 300 inserted
        // make 200. The inserted character is a Chinese one, so the limit is seen to count
        // characters and not bytes.
        remark->insert(QString(300, QChar(0x5b57)));   // what a paste puts in
        QCOMPARE(remark->text().size(), 200);
        QVERIFY(remark->text().startsWith(QStringLiteral("ab")));
        closeUnsaved(*f);
    }

    // The checks of a typed cell and of a line left: the message and the cell the editor opens
    // on to correct. "!key=text" is written without a check, "down" leaves the line. The stock
    // of the outgoing warehouse "01" is what the first test left there (M1: 10).
    void cellRules_data()
    {
        // A step has the form "key=text", the key being the grid column. All steps but the last
        // must pass without a message, because the script expects a single one.
        QTest::addColumn<QStringList>("typed");   // in typing order; the last one is refused
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("fixAt");
        // The refusal quotes today's date as the format sample. That is the computer's date and
        // not the login date kDate, so it has to be worked out at run time.
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        QTest::newRow("unknown material") << QStringList {"001=ZZ"} << "此物料编码不存在!"
                                          << "001";
        QTest::newRow("quantity above the stock")
            << QStringList {"001=M1", "008=11"} << "您要出库的数量大于现存量,现存量为:10"
            << "008";
        // A 0 is checked as any quantity: no stock row of the line covers it.
        QTest::newRow("quantity 0 without stock")
            << QStringList {"001=M4", "008=0"} << "您要出库的数量大于现存量,现存量为:0"
            << "008";
        // The amount is written unchecked so that the line already holds 100 when -5 is typed as
        // its quantity; the cell typed last is the one refused. The next row is the mirror case,
        // with the quantity 5 present and the amount -100 refused.
        QTest::newRow("negative quantity, positive amount")
            << QStringList {"001=M1", "!012=100", "008=-5"} << "金额为正值,数量不允许为负值!"
            << "008";
        QTest::newRow("positive quantity, negative amount")
            << QStringList {"001=M1", "!008=5", "012=-100"} << "数量为正值,金额不允许为负值!"
            << "012";
        // M4 is the material kept by shelf life. The date is one day before the login date; the
        // same date typed for M1 is simply emptied, see cellsCompleted_data().
        QTest::newRow("expiry before the login date")
            << QStringList {"001=M4", "013=2026-05-19"} << "失效日期不能小于系统登录日期!"
            << "013";
        QTest::newRow("expiry not a date")
            << QStringList {"001=M4", "013=2026-13-45"}
            << QStringLiteral("日期格式不正确!(格式:") + today + QStringLiteral(")") << "013";
        // The cell to correct is not always the one typed in: a batch without a material sends the
        // cursor back to the material, and a quantity without its batch, further down, sends it to
        // the batch.
        QTest::newRow("batch before the material") << QStringList {"007=B1"} << "请先输入物料!"
                                                   << "001";
        // Said and accepted: the cursor goes on to the next cell.
        QTest::newRow("expiry before the material") << QStringList {"013=2026-06-01"} << "请先输入物料编码!"
                                                    << "014";
        QTest::newRow("auxiliary unit before the material") << QStringList {"014=BOX"} << "请先输入物料编码!"
                                                            << "015";
        QTest::newRow("quantity before the batch") << QStringList {"001=M3", "008=1"} << "请先输入批号!"
                                                   << "007";
        QTest::newRow("unknown batch") << QStringList {"001=M3", "007=ZZ"} << "此批号不存在!"
                                       << "007";
        QTest::newRow("unknown auxiliary unit") << QStringList {"001=M5", "014=Q"} << "此辅单位不存在!"
                                                << "014";
        QTest::newRow("auxiliary quantity without unit") << QStringList {"001=M1", "016=3"} << "请输入辅助计量单位!"
                                                         << "014";
        QTest::newRow("unknown grade") << QStringList {"001=M1", "018=Z"} << "此质量等级不存在!"
                                       << "018";
        // The missing batch is noticed only by the check that runs when the line is left, so
        // "down" is the refused step. In the two rows after this one the quantity is written
        // unchecked, which leaves the grade or the unit as the thing still missing.
        QTest::newRow("batch missing when the line is left")
            << QStringList {"001=M3", "down"} << "此物料是批次管理，批号不能为空!"
            << "007";
        QTest::newRow("grade missing when the line is left")
            << QStringList {"001=M6", "!008=1", "down"} << "此物料需要等级管理，质量等级不能为空!"
            << "018";
        QTest::newRow("unit missing when the line is left")
            << QStringList {"001=M5", "!008=1", "down"} << "辅助计量单位不能为空!"
            << "014";
    }
    void cellRules()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        QFETCH(QString, fixAt);
        // The options are set before the window is opened, so that they are in force from its
        // first typed cell on.
        frame->stockOptions().KF_Batch = 1;
        frame->stockOptions().KF_Quan = 1;
        frame->stockOptions().AssiUnit = 1;
        auto f = openTyping(true);
        const int row = f->lines().fixedRows();
        TestDialogScript script;
        script.message(message);
        test::typeSteps(*f, row, typed);
        QVERIFY2(script.finished(), qPrintable(script.report()));
        // The row must be unchanged even where the last step was "down": a refused line is not
        // left.
        QCOMPARE(f->lines().row(), row);
        QCOMPARE(f->lines().col(), f->lines().findColumn(fixAt));
        closeUnsaved(*f);
    }

    // The goods areas of both sides under KF_Area, both warehouses keeping areas: each side's
    // area looked up in its own warehouse, the incoming one asked for before the batch and the
    // quantity, the incoming warehouse before a quantity (said, its box given the focus).
    void incomingSide_data()
    {
        QTest::addColumn<bool>("incoming");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("fixAt");   // empty: the incoming warehouse box
        // One message covers three causes: the area is unknown, belongs to another warehouse, or
        // is not a leaf. The first two rows test the second cause, with B1 of "02" typed as the
        // outgoing area and A1 of "01" as the incoming one.
        const QString unknownArea = QStringLiteral("此货区不存在或不属于本仓库或不是末级货区!");
        QTest::newRow("outgoing area of the other warehouse") << true << QStringList {"005=B1"} << unknownArea << "005";
        QTest::newRow("incoming area of the other warehouse") << true << QStringList {"006=A1"} << unknownArea << "006";
        // A1 is a valid outgoing area and is accepted; the message already concerns the next cell,
        // the incoming area, and the cursor waits there.
        QTest::newRow("outgoing area, then the incoming one asked")
            << true << QStringList {"005=A1"} << "请先输入转入货区!"
            << "006";
        QTest::newRow("batch before the outgoing area")
            << true << QStringList {"001=M1", "007=X"} << "请先输入转出货区!"
            << "005";
        QTest::newRow("quantity before the incoming area")
            << true << QStringList {"001=M1", "!005=A1", "008=1"} << "请先输入转入货区!"
            << "006";
        // The outgoing area is written unchecked, because typing it normally would bring up the
        // request for the incoming area before the quantity is reached.
        QTest::newRow("quantity before the incoming warehouse")
            << false << QStringList {"001=M1", "!005=A1", "008=1"} << "请先输入转入仓库!"
            << "";
    }
    void incomingSide()
    {
        QFETCH(bool, incoming);
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        QFETCH(QString, fixAt);
        Connection& c = *conn;
        // Area checking takes both switches in this test: ishqgl on the warehouses and KF_Area in
        // the options.
        c.exec("UPDATE Gy_Warehouse SET ishqgl = 1");
        // The table is emptied first because the same two areas are inserted for each data row,
        // and a row that failed halfway never reached the deletes at the end.
        c.exec("DELETE FROM KF_MArea");
        c.exec("INSERT INTO KF_MArea (MArea, MAreaName, WhCode, EndFlag) VALUES ('A1', ?, '01', 1), ('B1', ?, '02', 1)",
               {QStringLiteral("一区"), QStringLiteral("二区")});
        frame->stockOptions().KF_Area = 1;
        frame->stockOptions().KF_Batch = 1;
        {
            // The window lives in its own block so that it is gone before the options and tables
            // below are put back.
            auto f = openTyping(incoming);
            const int row = f->lines().fixedRows();
            TestDialogScript script;
            script.message(message);
            test::typeSteps(*f, row, typed);
            QVERIFY2(script.finished(), qPrintable(script.report()));
            // The incoming warehouse is a box in the header and no grid column, so for an empty
            // fixAt the focus is checked instead of the grid's column.
            if (fixAt.isEmpty())
                QVERIFY(f->header().box(KF_FrmDBD::WhInBox)->textField()->hasFocus());
            else
                QCOMPARE(f->lines().col(), f->lines().findColumn(fixAt));
            // A quantity refused for an area still to type stays as typed.
            if (typed.contains(QStringLiteral("008=1")))
                QCOMPARE(f->lines().textMatrix(row, f->lines().findColumn(QStringLiteral("008"))), QStringLiteral("1"));
            closeUnsaved(*f);
        }
        frame->stockOptions().KF_Area = 0;
        frame->stockOptions().KF_Batch = 0;
        c.exec("DELETE FROM KF_MArea");
        c.exec("UPDATE Gy_Warehouse SET ishqgl = 0");
    }

    // What an accepted cell completes: the cells expected afterwards.
    void cellsCompleted_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("expected");   // "key=text"
        QTest::newRow("material") << QStringList {"001=M1"} << QStringList {"001=M1", "002=物料M1", "004=张"};
        // The price comes first, 100 / 3 rounded to 33.33, and the amount is then worked out anew
        // from it: 3 × 33.33 = 99.99. The 100 that was typed does not survive.
        QTest::newRow("amount 100, then quantity 3")
            << QStringList {"001=M1", "012=100", "008=3"} << QStringList {"010=33.33", "012=99.99"};
        // The unit is typed by its code BX and shown by its name. The rates 3 and 2 fill 015 and
        // 017, and the quantity of 016 is 10 × 2 / 3, written with 15 significant digits.
        QTest::newRow("auxiliary unit 3 to 2 on 10")
            << QStringList {"001=M5", "!008=10", "014=BX"}
            << QStringList {"014=箱", "015=3", "017=2", "016=6.66666666666667"};
        QTest::newRow("grade shown by its name")
            << QStringList {"001=M1", "!008=1", "018=A"} << QStringList {"018=一等"};
        // "013=" expects an empty cell: M1 has no shelf life, so the date is dropped without a
        // message, though for M4 the same date is refused as too early.
        QTest::newRow("expiry of a material without shelf life")
            << QStringList {"001=M1", "013=2026-05-19"} << QStringList {"013="};
    }
    void cellsCompleted()
    {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, expected);
        frame->stockOptions().KF_Quan = 1;
        frame->stockOptions().AssiUnit = 1;
        frame->stockOptions().KF_Allow = 1;
        // No incoming warehouse is given. The quantity typed with a check is accepted all the
        // same, as goods areas are off here; with KF_Area on, incomingSide() sees it asked for.
        auto f = openTyping(false);
        const int row = f->lines().fixedRows();
        test::typeSteps(*f, row, typed);
        for (const QString& e : expected) {
            // Splits "key=text" at the equals sign. An expectation such as "013=" gives an empty
            // second part, which then compares equal to an empty cell. An expected text may not
            // itself contain an equals sign.
            const QStringList kv = e.split(QLatin1Char('='));
            QCOMPARE(f->cell(row, kv[0]), kv.value(1));
        }
        closeUnsaved(*f);
    }

    // A new transfer previews the number its save takes (the counter unmoved, so a second new
    // transfer shows it again) and shows the goods-area columns while goods areas are kept at
    // all, the batch column while batches are kept.
    void newTransfer_data()
    {
        QTest::addColumn<int>("areas");
        QTest::addColumn<int>("batches");
        QTest::newRow("neither") << 0 << 0;
        // The value 2 tells the two options apart: any value other than 0 shows the area columns,
        // but only 1 shows the batch column. With 2 and 2 the areas are visible and the batch is
        // not.
        QTest::newRow("areas 2, batches 2") << 2 << 2;
        QTest::newRow("areas 1, batches 1") << 1 << 1;
    }
    void newTransfer()
    {
        QFETCH(int, areas);
        QFETCH(int, batches);
        frame->stockOptions().KF_Area = areas;
        frame->stockOptions().KF_Batch = batches;
        auto f = test::openEntryForm<KF_FrmDBD>(*frame, 1100, 600);
        const QString number = f->header().text(KF_FrmDBD::NumberBox);
        QVERIFY(number.startsWith(QStringLiteral("DB")));
        // "fq" gives up the new transfer and "xz" starts another. The same number appearing again
        // shows that merely opening a transfer does not use one up.
        QVERIFY(f->press(QStringLiteral("fq")));
        QVERIFY(f->press(QStringLiteral("xz")));
        QCOMPARE(f->header().text(KF_FrmDBD::NumberBox), number);
        LineGrid& g = f->lines();
        for (const char* k : {"005", "006"})
            QCOMPARE(!g.colHidden(g.findColumn(QString::fromLatin1(k))), areas != 0);
        QCOMPARE(!g.colHidden(g.findColumn(QStringLiteral("007"))), batches == 1);
        // Enter moves on from the boxes of tab index below 11 only.
        QLineEdit* remark = f->header().box(KF_FrmDBD::RemarkBox)->textField();
        remark->setFocus();
        QTest::keyClick(remark, Qt::Key_Return);
        QVERIFY(!remark->hasFocus());
        QLineEdit* request = f->header().box(KF_FrmDBD::RequestBox)->textField();
        request->setFocus();
        QTest::keyClick(request, Qt::Key_Return);
        QVERIFY(request->hasFocus());
        closeUnsaved(*f);
        frame->stockOptions().KF_Area = 0;
        frame->stockOptions().KF_Batch = 0;
    }

    // F2 on the material cell opens the material lookup; the chosen material fills the line.
    void materialLookup()
    {
        auto f = openTyping(false);
        const int row = f->lines().fixedRows();
        test::pickInCellLookup(*f, row, QStringLiteral("001"), QStringLiteral("M2"));
        QCOMPARE(cell(*f, row, "002"), QStringLiteral("物料M2"));
        closeUnsaved(*f);
    }

    // The goods-area lookups list the leaf areas of their own side's warehouse: the outgoing
    // area's the outgoing warehouse's, the incoming area's the incoming one's.
    void areaLookups_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QStringList>("listed");
        // A0 belongs to warehouse "01" too but has EndFlag 0, so it is no leaf and must be missing
        // from the list.
        QTest::newRow("outgoing") << QStringLiteral("005") << QStringList {QStringLiteral("A1")};
        QTest::newRow("incoming") << QStringLiteral("006") << QStringList {QStringLiteral("B1"), QStringLiteral("B2")};
    }
    void areaLookups()
    {
        QFETCH(QString, column);
        QFETCH(QStringList, listed);
        Connection& c = *conn;
        c.exec("INSERT INTO KF_MArea (MArea, MAreaName, WhCode, EndFlag) VALUES ('A0', ?, '01', 0), "
               "('A1', ?, '01', 1), ('B1', ?, '02', 1), ('B2', ?, '02', 1)",
               {QStringLiteral("A库"), QStringLiteral("A区"), QStringLiteral("B区"), QStringLiteral("B二区")});
        frame->stockOptions().KF_Area = 2;
        auto f = openTyping(true);
        LineGrid& g = f->lines();
        g.setFocus();
        g.select(g.fixedRows(), g.findColumn(column));
        TestDialogScript script;
        // This runs while the lookup is open, that is inside the F2 key click below, and so must
        // be registered before the key is sent. It compares the complete list in its order, then
        // chooses the first row.
        script.form<XT_TybmczFrm>([&](XT_TybmczFrm& l) {
            Grid* lg = l.CzxsGrid();
            const int col = l.layout().findColumn(QStringLiteral("001"));
            QStringList codes;
            for (int r = lg->fixedRows(); r < lg->rows(); ++r)
                codes << lg->textMatrix(r, col).trimmed();
            QCOMPARE(codes, listed);
            lg->select(lg->fixedRows(), col);
            l.ChooseRow();
        });
        QTest::keyClick(&g, Qt::Key_F2);
        QVERIFY2(script.finished(), qPrintable(script.report()));
        // The choice puts the area's code into an editor still open on the cell. Escape ends that
        // editor before the window is closed.
        QLineEdit* editor = test::cellEditor(g);
        QVERIFY(editor);
        QCOMPARE(editor->text(), listed.first());
        QTest::keyClick(editor, Qt::Key_Escape);
        closeUnsaved(*f);
        frame->stockOptions().KF_Area = 0;
        c.exec("DELETE FROM KF_MArea");
    }

    // A new transfer without its outgoing warehouse: a character typed on the grid or a double
    // click asks for it and sends the focus to its box; F2 opens the editor unasked.
    void warehouseBeforeTyping_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("asked");
        QTest::newRow("typed") << QStringLiteral("typed") << true;
        QTest::newRow("double click") << QStringLiteral("double click") << true;
        QTest::newRow("F2") << QStringLiteral("F2") << false;
    }
    void warehouseBeforeTyping()
    {
        QFETCH(QString, how);
        QFETCH(bool, asked);
        auto f = test::openEntryForm<KF_FrmDBD>(*frame, 1100, 600);
        LineGrid& g = f->lines();
        const int row = g.fixedRows();
        const int col = g.findColumn(QStringLiteral("008"));
        g.setFocus();
        g.select(row, col);
        {
            // For F2 no message is scripted, and the editor is expected to be open. For the other
            // two ways the message must come and no editor may open.
            TestDialogScript script;
            if (asked)
                script.message(QStringLiteral("请先输入仓库!"));
            if (how == QLatin1String("typed"))
                QTest::keyClick(&g, Qt::Key_1);
            else if (how == QLatin1String("F2"))
                QTest::keyClick(&g, Qt::Key_F2);
            else
                QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(row, col).center());
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(test::cellEditor(g) != nullptr, !asked);
        if (asked)
            QVERIFY(f->header().box(KF_FrmDBD::WhOutBox)->textField()->hasFocus());
        else
            QTest::keyClick(test::cellEditor(g), Qt::Key_Escape);
        closeUnsaved(*f);
    }

    // A warehouse box applied: the plan price and amount columns follow the warehouse applied
    // last, the transfer's price mode (and print template) the incoming one, a plan-priced
    // transfer takes the material's plan price, and that side's goods areas are emptied.
    void warehousesApplied()
    {
        Connection& c = *conn;
        // The stored price mode has blanks around it on purpose: priceMode() below is expected to
        // return it without them.
        c.exec("UPDATE Gy_Warehouse SET PriceMode = ? WHERE WhCode = '02'", {QStringLiteral(" 计划价法 ")});
        c.exec("UPDATE Gy_Material SET planprice = 1.5 WHERE MNumber = 'M1'");
        auto f = test::openEntryForm<KF_FrmDBD>(*frame, 1100, 600);
        LineGrid& g = f->lines();
        const int row = g.fixedRows();
        typeBox(*f, KF_FrmDBD::WhOutBox, QStringLiteral("01"));
        // The incoming warehouse is typed by its name here; the box accepts that as well as the
        // code. Being applied last and plan-priced, it makes the plan price and plan amount
        // columns 009 and 011 visible.
        typeBox(*f, KF_FrmDBD::WhInBox, QStringLiteral("车间库"));
        QCOMPARE(f->priceMode(), QStringLiteral("计划价法"));
        QVERIFY(!g.colHidden(g.findColumn(QStringLiteral("009"))));
        QVERIFY(!g.colHidden(g.findColumn(QStringLiteral("011"))));
        typeCell(*f, row, "001", QStringLiteral("M1"));
        QCOMPARE(cell(*f, row, "009"), QStringLiteral("1.5"));
        // An area is held twice in a line, its name in the visible cell and its code in a separate
        // code column. Both are filled directly, without the checks of typing, so that the next
        // step has something to clear on each side.
        f->setCell(row, QStringLiteral("005"), QStringLiteral("A区"));
        g.setTextMatrix(row, KF_FrmDBD::AreaOutCode, QStringLiteral("A1"));
        f->setCell(row, QStringLiteral("006"), QStringLiteral("B区"));
        g.setTextMatrix(row, KF_FrmDBD::AreaInCode, QStringLiteral("B1"));
        // Typing the same warehouse again still applies it. Now "01", which has no price mode, is
        // the last one applied: 009 and 011 disappear and the outgoing area loses both name and
        // code, while the price mode and the incoming area stay, as they belong to "02".
        typeBox(*f, KF_FrmDBD::WhOutBox, QStringLiteral("01"));
        QVERIFY(g.colHidden(g.findColumn(QStringLiteral("009"))));
        QVERIFY(g.colHidden(g.findColumn(QStringLiteral("011"))));
        QCOMPARE(f->priceMode(), QStringLiteral("计划价法"));
        QCOMPARE(cell(*f, row, "005"), QString());
        QCOMPARE(g.textMatrix(row, KF_FrmDBD::AreaOutCode), QString());
        QCOMPARE(cell(*f, row, "006"), QStringLiteral("B区"));
        QCOMPARE(g.textMatrix(row, KF_FrmDBD::AreaInCode), QStringLiteral("B1"));
        closeUnsaved(*f);
        c.exec("UPDATE Gy_Warehouse SET PriceMode = NULL");
        c.exec("UPDATE Gy_Material SET planprice = 0");
    }

    // A transfer request's number typed short is completed by the requests' rule; the checked
    // request fills the header (its warehouses then fixed) and replaces the lines; the request
    // is only read. Emptying the box starts a new transfer.
    void filledFromTransferRequest()
    {
        Connection& c = *conn;
        // The rule that completes a short request number: prefix RQ and four digits turn the typed
        // 25 into RQ0025.
        c.exec(
            "UPDATE Gy_BillNumber SET Profix = 'RQ', CodeLen = 4, BillCodeMode = 0, Glida = 0 WHERE BillCode = '1418'");
        // Only the incoming warehouse keeps areas, so after filling, the column 006 is expected to
        // show and 005 to stay hidden.
        c.exec("UPDATE Gy_Warehouse SET ishqgl = 1 WHERE WhCode = '02'");
        c.exec("INSERT INTO Kf_MoveApplyMain (MoveConsignBillMainID, BillNum, BillDate, OutDeptCode, InDeptCode, "
               "OutWhCode, InWhCode, remark, maker) VALUES (7, 'RQ0025', '2026-05-18 00:00:00', 'D1', 'D2', '01', "
               "'02', ?, ?)",
               {QStringLiteral("月底备料"), QStringLiteral("总部.李四")});
        // The first line has a plan amount to work out, 5 × 1.5 = 7.5. The second has quantity 0,
        // which the window must show as an empty cell.
        c.exec(
            "INSERT INTO Kf_MoveApplySub (MoveConsignBillMainID, MoveConsignBillSubID, MNumber, Quantity, PlanPrice) "
            "VALUES (7, 1, 'M1', 5, 1.5), (7, 2, 'M2', 0, 0)");
        auto f = test::openEntryForm<KF_FrmDBD>(*frame, 1100, 600);
        HeaderBoxPanel& h = f->header();
        const int row = f->lines().fixedRows();
        typeBox(*f, KF_FrmDBD::WhOutBox, QStringLiteral("01"));
        typeCell(*f, row, "001", QStringLiteral("M2"));   // replaced by the request's lines
        typeBox(*f, KF_FrmDBD::RequestBox, QStringLiteral("25"));
        QCOMPARE(h.text(KF_FrmDBD::RequestBox), QStringLiteral("RQ0025"));
        // The box shows the request's number while its tag holds the request's id 7, the key of
        // its stored header.
        QCOMPARE(h.tag(KF_FrmDBD::RequestBox), QStringLiteral("7"));
        QCOMPARE(h.text(KF_FrmDBD::DateBox), QStringLiteral("2026-05-18"));
        QCOMPARE(h.tag(KF_FrmDBD::DeptOutBox), QStringLiteral("D1"));
        QCOMPARE(h.text(KF_FrmDBD::DeptInBox), QStringLiteral("印刷车间"));
        QCOMPARE(h.tag(KF_FrmDBD::WhOutBox), QStringLiteral("01"));
        QCOMPARE(h.text(KF_FrmDBD::WhInBox), QStringLiteral("车间库"));
        QVERIFY(!h.box(KF_FrmDBD::WhOutBox)->Enabled());
        QVERIFY(!h.box(KF_FrmDBD::WhInBox)->Enabled());
        QCOMPARE(h.text(KF_FrmDBD::RemarkBox), QStringLiteral("月底备料"));
        // The maker is stored as "总部.李四", and only the part after the dot is shown.
        QCOMPARE(h.text(KF_FrmDBD::MakerBox), QStringLiteral("李四"));
        LineGrid& g = f->lines();
        QVERIFY(g.colHidden(g.findColumn(QStringLiteral("005"))));
        QVERIFY(!g.colHidden(g.findColumn(QStringLiteral("006"))));
        QCOMPARE(cell(*f, row, "001"), QStringLiteral("M1"));
        QCOMPARE(cell(*f, row, "002"), QStringLiteral("物料M1"));
        QCOMPARE(cell(*f, row, "008"), QStringLiteral("5"));
        QCOMPARE(cell(*f, row, "009"), QStringLiteral("1.5"));
        QCOMPARE(cell(*f, row, "011"), QStringLiteral("7.5"));
        QCOMPARE(cell(*f, row + 1, "001"), QStringLiteral("M2"));
        QCOMPARE(cell(*f, row + 1, "008"), QString());
        // Two lines in the request, so the third row must be unused.
        QVERIFY(!f->lines().isLineUsed(row + 2));
        test::keepShot(*f, QStringLiteral("transfer_from_request"));

        // Emptied: a new transfer, every box empty again.
        test::emptyBox(*f, KF_FrmDBD::RequestBox);
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        QCOMPARE(h.text(KF_FrmDBD::RemarkBox), QString());
        QCOMPARE(cell(*f, row, "001"), QString());
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM Kf_MoveApplySub").toInt(), 2);
        // The cell editor is closed and the empty transfer given up first, so that close() goes
        // through without the unsaved message that closeUnsaved() answers.
        f->lines().hideEditor();
        QVERIFY(f->press(QStringLiteral("fq")));
        QVERIFY(f->close());
        c.exec("DELETE FROM Kf_MoveApplySub");
        c.exec("DELETE FROM Kf_MoveApplyMain");
        c.exec("UPDATE Gy_Warehouse SET ishqgl = 0");
    }

    // A stored transfer of a request modified: its header opens as the layout says (the request
    // box with it), another request fills the header and lines again (its warehouses then
    // fixed), an emptied request box starts a new transfer and leaves the stored one as it was.
    // A transfer takes from a request without a limit and writes nothing back to it: the
    // requests stay as they were through the save, audit, unaudit and delete.
    void modifyFromRequest_data()
    {
        QTest::addColumn<QString>("source");     // "" kept, "-" emptied, or a request's number
        QTest::addColumn<QString>("material");   // the first line's, after the source
        QTest::newRow("kept") << QString() << "M1";
        QTest::newRow("another request") << "RQ0027"
                                         << "M2";
        QTest::newRow("emptied") << "-" << QString();
    }
    void modifyFromRequest()
    {
        QFETCH(QString, source);
        QFETCH(QString, material);
        Connection& c = *conn;
        c.exec(
            "UPDATE Gy_BillNumber SET Profix = 'RQ', CodeLen = 4, BillCodeMode = 0, Glida = 0 WHERE BillCode = '1418'");
        // Stock to take from the outgoing warehouse.
        receiveInOutgoing({"M1", "M2"});
        // The helper's checks return from the helper alone, so a failure there would otherwise let
        // this test go on without the stock it needs.
        if (QTest::currentTestFailed())
            return;
        c.exec("INSERT INTO Kf_MoveApplyMain (MoveConsignBillMainID, BillNum, BillDate, OutDeptCode, InDeptCode, "
               "OutWhCode, InWhCode, maker) VALUES (7, 'RQ0026', '2026-05-18 00:00:00', 'D1', 'D2', '01', '02', ?), "
               "(8, 'RQ0027', '2026-05-19 00:00:00', 'D2', 'D1', '01', '02', ?)",
               {QStringLiteral("总部.李四"), QStringLiteral("总部.王五")});
        c.exec("INSERT INTO Kf_MoveApplySub (MoveConsignBillMainID, MoveConsignBillSubID, MNumber, Quantity) "
               "VALUES (7, 1, 'M1', 5), (8, 1, 'M2', 3)");
        // Removes the requests however the test ends, including the early return of the "emptied"
        // row and a failed check, so that the next data row can insert ids 7 and 8 again.
        const auto dropped = qScopeGuard([&] {
            c.exec("DELETE FROM Kf_MoveApplySub");
            c.exec("DELETE FROM Kf_MoveApplyMain");
        });
        // Packs both tables into one number for comparison: the quantities 5 + 3 count a
        // hundredfold and the two headers singly, 8 × 100 + 2 = 802. A lost header changes it by
        // 1, a quantity altered by 1 changes it by 100.
        const auto requests = [&] {
            return c.scalar("SELECT SUM(Quantity) FROM Kf_MoveApplySub").toDouble() * 100
                + c.scalar("SELECT COUNT(*) FROM Kf_MoveApplyMain").toDouble();
        };
        const double asStored = requests();
        auto f = test::openEntryForm<KF_FrmDBD>(*frame, 1100, 600);
        HeaderBoxPanel& h = f->header();
        const int row = f->lines().fixedRows();
        typeBox(*f, KF_FrmDBD::RequestBox, QStringLiteral("RQ0026"));
        QCOMPARE(cell(*f, row, "008"), QStringLiteral("5"));
        save(*f, QStringLiteral("单据保存完毕! 单据号:"));
        const qint64 id = f->documentId();
        const QString number = h.text(KF_FrmDBD::NumberBox);
        QCOMPARE(requests(), asStored);

        QTest::keyClick(f.get(), Qt::Key_F3);
        QCOMPARE(f->operStatus(), QStringLiteral("3"));
        QVERIFY(h.box(KF_FrmDBD::RequestBox)->Enabled());
        if (source == QLatin1String("-")) {
            test::emptyBox(*f, KF_FrmDBD::RequestBox);
            QCOMPARE(f->operStatus(), QStringLiteral("2"));
            // The window has let go of the stored transfer, whose line still holds its 5. As the
            // window can no longer delete it, its rows are removed directly below; it was never
            // audited, so with KF_Check on there are no generated documents to remove.
            QCOMPARE(f->documentId(), 0);
            QVERIFY(!f->lines().isLineUsed(row));
            QCOMPARE(c.scalar("SELECT SUM(Quan) FROM KF_MoveSub WHERE MoveMainID = ?", {id}).toDouble(), 5.0);
            f->lines().hideEditor();
            QVERIFY(f->press(QStringLiteral("fq")));
            QVERIFY(f->close());
            c.exec("DELETE FROM KF_MoveSub WHERE MoveMainID = ?", {id});
            c.exec("DELETE FROM KF_MoveMain WHERE MoveMainID = ?", {id});
            QCOMPARE(requests(), asStored);
            return;
        }
        if (!source.isEmpty()) {
            typeBox(*f, KF_FrmDBD::RequestBox, source);
            // Request RQ0027 goes from D2 to D1, the reverse of RQ0026, so the changed department
            // shows that the header was filled again and not just the lines.
            QCOMPARE(h.text(KF_FrmDBD::DeptOutBox), QStringLiteral("印刷车间"));
            QVERIFY(!h.box(KF_FrmDBD::WhOutBox)->Enabled());
            QVERIFY(!h.box(KF_FrmDBD::WhInBox)->Enabled());
            QVERIFY(!f->lines().isLineUsed(row + 1));
        }
        QCOMPARE(cell(*f, row, "001"), material);
        // More than the request names: nothing limits it.
        typeCell(*f, row, "008", QStringLiteral("9"));
        save(*f, QStringLiteral("单据保存完毕!"));
        // Same id and same number: the save rewrote the stored transfer and did not add a second
        // one, even when its request was exchanged.
        QCOMPARE(f->documentId(), id);
        QCOMPARE(h.text(KF_FrmDBD::NumberBox), number);
        QCOMPARE(c.scalar("SELECT MNumber FROM KF_MoveSub WHERE MoveMainID = ?", {id}).toString().trimmed(), material);
        QCOMPARE(c.scalar("SELECT SUM(Quan) FROM KF_MoveSub WHERE MoveMainID = ?", {id}).toDouble(), 9.0);
        QCOMPARE(c.scalar("SELECT DeptCode1 FROM KF_MoveMain WHERE MoveMainID = ?", {id}).toString().trimmed(),
                 source.isEmpty() ? QStringLiteral("D1") : QStringLiteral("D2"));
        QCOMPARE(cell(*f, row, "008"), QStringLiteral("9"));
        QCOMPARE(requests(), asStored);
        QVERIFY(f->press(QStringLiteral("shsh")));
        QCOMPARE(generated(), 2);
        QCOMPARE(requests(), asStored);
        QVERIFY(f->press(QStringLiteral("shqs")));
        QCOMPARE(requests(), asStored);
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前单据?"), kAnswerOk);
            QVERIFY(f->press(QStringLiteral("sc")));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM KF_MoveMain WHERE MoveMainID = ?", {id}).toInt(), 0);
        QCOMPARE(requests(), asStored);
        QVERIFY(f->close());
    }

    // A stored transfer walked through by the clerk (test::walkStoredDocument). While KF_Check is
    // on its audit writes the issue and the receipt of the lines it holds then only and the
    // unaudit takes them away; while it is off each save writes them, the same two documents
    // rewritten. Deleted, nothing of it stays.
    void storedTransferModified_data()
    {
        QTest::addColumn<int>("check");
        for (const int check : {1, 0})
            QTest::newRow(check ? "generated by the audit" : "generated by the save") << check;
    }
    void storedTransferModified()
    {
        QFETCH(int, check);
        frame->stockOptions().KF_Check = check;
        Connection& c = *conn;
        // The test runs once for each data row on the same account set, so M7 is inserted only if
        // it is not there yet.
        if (c.scalar("SELECT COUNT(*) FROM Gy_Material WHERE MNumber = 'M7'").toInt() == 0)
            c.exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, ispurchase, stopflag, ispcgl, "
                   "isbzqgl, IsGrade, IsAssiUnit, planprice) VALUES ('M7', ?, 'A4', ?, 1, 0, 0, 0, 0, 0, 0)",
                   {QStringLiteral("物料M7"), QStringLiteral("张")});
        receiveInOutgoing({"M1", "M2", "M7"});
        test::StoredWalk w;
        // Tells the walk where a transfer's lines are stored; the keys below name the grid columns
        // that show the same quantity, price and amount. generatedAsShown() copies this and swaps
        // the table and columns.
        w.lines = {"KF_MoveSub", "MoveMainID", "MoveSubID", "Quan", "Price", "EMoney"};
        w.lines.quantityKey = QStringLiteral("008");
        w.lines.priceKey = QStringLiteral("010");
        w.lines.amountKey = QStringLiteral("012");
        // The ids of the generated receipt and issue.
        const auto links = [&](qint64 id) {
            const RecordSet r = c.query("SELECT InMainId, OutMainId FROM KF_MoveMain WHERE MoveMainID = ?", {id});
            return qMakePair(r.first().toInt64("InMainId"), r.first().toInt64("OutMainId"));
        };
        // The generated issue and receipt hold the shown lines too.
        const auto generatedAsShown = [&](DocumentEntryForm& f, qint64 id) {
            QString why;
            // Issue and receipt share one table but not their columns: the issue is compared by
            // FactIssueQuan and IssueMoney, the receipt by FactReceiptQuan and EMoney.
            for (const bool out : {true, false}) {
                test::StoredLineColumns g = w.lines;
                g.table = "Gy_InOutSub";
                g.documentColumn = "InOutMainID";
                g.lineColumn = "InOutSubID";
                g.quantity = out ? "FactIssueQuan" : "FactReceiptQuan";
                g.amount = out ? "IssueMoney" : "EMoney";
                const qint64 doc = out ? links(id).second : links(id).first;
                QVERIFY2(test::storedLinesAsShown(c, f, doc, g, &why), qPrintable(why));
            }
        };
        const test::StoredWalk::Opener stored = test::openerOf<KF_FrmDBD>(*frame, 1100, 600);
        // Id 0 asks for a new transfer, opened ready for typing with both warehouses; any other id
        // opens the stored document.
        w.open = [&](qint64 id) -> std::unique_ptr<DocumentEntryForm> {
            if (id == 0)
                return openTyping(true);
            return stored(id);
        };
        w.fillNew = [](DocumentEntryForm& f, int row) {
            typeBox(f, KF_FrmDBD::DeptOutBox, QStringLiteral("D1"));
            typeBox(f, KF_FrmDBD::DeptInBox, QStringLiteral("D2"));
            test::typeSteps(f, row, {"001=M1", "008=4", "010=2"});
            test::typeSteps(f, row + 1, {"001=M2", "008=3"});
        };
        w.remark(KF_FrmDBD::RemarkBox, QStringLiteral("SELECT Remark FROM KF_MoveMain WHERE MoveMainID = ?"));
        // The changed first line is 5 at a price of 3, hence the 15.00 expected in the amount
        // column 012.
        w.edit({"008=5", "010=3"}, {"001=M7", "008=2", "010=1"}, QStringLiteral("012"), QStringLiteral("15.00"));
        w.changeAgain = [](DocumentEntryForm& f, int row) { test::typeSteps(f, row + 1, {"008=6"}); };
        // Shared by savedNew and moved, which both hold it by reference: each stores the links of
        // the moment, and the next change is compared with them. It must therefore outlive the
        // walk.
        QPair<qint64, qint64> linked;
        w.savedNew = [&](qint64 id) {
            linked = links(id);
            QCOMPARE(generated(), check ? 0 : 2);
        };
        w.moved = [&](test::StoredWalk::Moment m, DocumentEntryForm* f, qint64 id) {
            using W = test::StoredWalk;
            switch (m) {
            case W::Changed:
            // With KF_Check off, two documents must exist after each save and carry the same ids
            // as before, so a save that created new ones in place of rewriting them would be
            // caught here.
            case W::ChangedAgain:
                // The save keeps the links; the unaudit left those of the audit's documents.
                QCOMPARE(generated(), check ? 0 : 2);
                QCOMPARE(links(id), linked);
                if (!check)
                    generatedAsShown(*f, id);
                break;
            case W::Audited:
            case W::AuditedAgain:
                QCOMPARE(generated(), 2);
                generatedAsShown(*f, id);
                linked = links(id);
                break;
            // The unaudit removes the documents only where the audit had written them. With
            // KF_Check off they belong to the save and stay until the transfer is deleted.
            case W::Unaudited: QCOMPARE(generated(), check ? 0 : 2); break;
            case W::Deleted: QCOMPARE(generated(), 0); break;
            }
        };
        test::walkStoredDocument(c, w);
    }

    // A stored transfer opened from its list and saved again unchanged keeps what its lines hold
    // beside the figures: the grade, the auxiliary unit with its rates and quantity, the expiry
    // date, which the window keeps in code columns and cells the stored lines fill.
    void storedCodesKeptWhenSavedAgain()
    {
        Connection& c = *conn;
        frame->stockOptions().KF_Quan = 1;
        frame->stockOptions().AssiUnit = 1;
        // Neither M4, M5 nor M6 is received into stock in these tests; the quantities typed below
        // have to pass the check all the same.
        frame->stockOptions().KF_Allow = 1;
        // Gives one text for each line with the fields separated by "|", in line order. The line's
        // own id is among them, so the second save must keep the ids as well as the codes.
        const auto lines = [&](qint64 id) {
            return test::storedRows(
                c,
                "SELECT MoveSubID, MNumber, GradeCode, AssiUnitCode, ConverRate1, ConverRate2, "
                "AssiQuan, InvalidDate, Quan FROM KF_MoveSub WHERE MoveMainID = ? ORDER BY MoveSubID",
                id);
        };
        DocumentOpening o;
        {
            auto f = openTyping(true);
            typeBox(*f, KF_FrmDBD::DeptOutBox, QStringLiteral("D1"));
            typeBox(*f, KF_FrmDBD::DeptInBox, QStringLiteral("D2"));
            const int row = f->lines().fixedRows();
            // One line for each kind of extra data: a grade for M6, an auxiliary unit for M5, an
            // expiry date for M4.
            test::typeSteps(*f, row, {"001=M6", "008=1", "018=A"});
            test::typeSteps(*f, row + 1, {"001=M5", "008=10", "014=BX"});
            test::typeSteps(*f, row + 2, {"001=M4", "008=1", "013=2026-12-31"});
            save(*f, QStringLiteral("单据保存完毕! 单据号:"));
            o = test::listOpening(f->documentId());
            QVERIFY(f->close());
        }
        const QStringList before = lines(o.id);
        QCOMPARE(before.size(), 3);
        // Checked before the second save, because codes that were never stored would also compare
        // equal afterwards. Fields count from 0: 2 is the grade, 3 the unit code, 7 the expiry
        // date. The grade and the unit are stored as codes, though the window shows their names.
        QCOMPARE(before.at(0).section(QLatin1Char('|'), 2, 2), QStringLiteral("A"));
        QCOMPARE(before.at(1).section(QLatin1Char('|'), 3, 3), QStringLiteral("BX"));
        QVERIFY2(before.at(2).section(QLatin1Char('|'), 7, 7).startsWith(QStringLiteral("2026-12-31")),
                 qPrintable(before.at(2)));
        auto f = test::openEntryForm<KF_FrmDBD>(*frame, 1100, 600, o);
        QTest::keyClick(f.get(), Qt::Key_F3);
        QCOMPARE(f->operStatus(), QStringLiteral("3"));
        // Nothing is typed between F3 and this save, so any difference in the stored lines would
        // come from loading them into the window and writing them back.
        save(*f, QStringLiteral("单据保存完毕!"));
        QCOMPARE(lines(o.id), before);
        test::deleteShownDocument(*f);
        QVERIFY(f->close());
    }
};

// Supplies main() with the application object the windows need. The moc include after it is
// required because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TstTransferForm)
#include "tst_transfer_form.moc"
