// The finished-product receipt window driven as a clerk drives it on a fresh account set: the
// number of an audited inspection request typed into the source box fills the receipt from the
// request's open lines; saved (request number, production date, work orders stored), audited
// (stock in, the request's received quantity up), shown again as stored, printed to PDF,
// unaudited; the finished-product receipt list opens its receipts in this window. A receipt
// made from a finished-goods issue (open mode "4"): the issue's header and lines, saved with the
// issue named, audited (the issue's received quantity up); a delivery note typed into box 10,
// captioned "发货单号", or picked in its lookup (the operator's delivery notes), gives the lines.
#include <QAction>
#include <QLabel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>
#include "common/forms/frame/library_frame.h"
#include "common/forms/print/preview_window.h"
#include "libs/warehouse/ck_public.h"
#include "libs/warehouse/receipts/product_receipt_form.h"
#include "libs/warehouse/lists/receipt_list_hooks.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/print/print_document.h"
#include "platform/print/print_output.h"
#include "tests/support/print_test_util.h"
#include "tests/support/entry_form.h"
#include "tests/support/installation.h"
#include "tests/support/screenshots.h"
#include "tests/support/stock_window_fixture.h"
#include "tests/support/stored_lines.h"

using namespace qorv;
using namespace qorv::stockvale;
using test::cell;
using test::typeBox;
using test::typeCell;

namespace {

const QString kDate = QStringLiteral("2026-05-20");

}   // namespace

class TstProductReceiptForm : public QObject, public test::StockWindowFixture
{
    Q_OBJECT

    QVariant value(const QString& sql, const QVariantList& params = {}) { return conn->scalar(sql, params); }

private slots:
    void initTestCase()
    {
        QVERIFY(openStockWindows(QStringLiteral("DBPRODFORM"),
                                 {"Kf_ProductIn", "Kf_ProductIn_edit", "Kf_ProductIn_check"}));
        Connection& c = *conn;
        addWarehouse(QStringLiteral("01"), QStringLiteral("成品库"));
        c.exec("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('D1', ?)", {QStringLiteral("印刷车间")});
        for (const char* m : {"P1", "P2", "P3"})
            c.exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, isproduce, stopflag, ispcgl, "
                   "isbzqgl, IsGrade, IsAssiUnit, planprice) VALUES (?, ?, 'A4', ?, 1, 0, 1, 0, 0, 0, 0)",
                   {QString::fromLatin1(m), QStringLiteral("画册") + QString::fromLatin1(m), QStringLiteral("本")});
        c.exec(
            "INSERT INTO PP_ApplyIOMain (ApplyIOMainID, BillNum, billcode, billdate, DeptCode, remark, Maker, Checker) "
            "VALUES (5, 'BJ5', '2414', ?, 'D1', ?, '张三', '王五')",
            {QDate(2026, 5, 18), QStringLiteral("首批")});
        c.exec(
            "INSERT INTO PP_ApplyIOSub (ApplyIOMainID, ApplyIOSubID, MNumber, BatchNum, planquantity, FactReceiptQuan) "
            "VALUES (5, 1, 'P1', 'WO1', 1200, 200), (5, 2, 'P2', 'WO2', 300, 0)");
        c.exec("INSERT INTO YW_printGD (scdh, yjmc, Checker, wlbh, ysdj) VALUES ('WO9', ?, ?, 'P2', 3)",
               {QStringLiteral("画册"), QStringLiteral("主管.王五")});
        c.exec("INSERT INTO yw_WLtoGD (MNumber, gdh) VALUES ('P2', 'WO9')");
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), kDate);
    }
    void cleanupTestCase() { closeStockWindows(); }
    void init()
    {
        startStockFrame();
        frame->stockOptions().KF_Check = 1;
        frame->stockOptions().KF_Batch = 1;
    }

    void receiptFromRequest()
    {
        auto f = test::openEntryForm<KF_FrmProductIn>(*frame, 1200, 640);
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        QCOMPARE(f->header().text(0), kDate);
        typeBox(*f, 1, QStringLiteral("01"));
        QCOMPARE(f->header().text(1), QStringLiteral("成品库"));
        typeBox(*f, 5, QStringLiteral("02"));
        typeBox(*f, KF_FrmProductIn::RequestBox, QStringLiteral("BJ5"));
        QCOMPARE(f->header().text(3), QStringLiteral("印刷车间"));
        QCOMPARE(f->header().text(KF_FrmProductIn::ProduceDateBox), QStringLiteral("2026-05-18"));
        QCOMPARE(f->header().text(6), QStringLiteral("首批"));
        const int row = f->lines().fixedRows();
        QCOMPARE(cell(*f, row, "001"), QStringLiteral("P1"));
        QCOMPARE(cell(*f, row, "006"), QStringLiteral("WO1"));
        QCOMPARE(cell(*f, row, "007"), QStringLiteral("1000"));
        QCOMPARE(cell(*f, row + 1, "007"), QStringLiteral("300"));
        typeCell(*f, row, "008", QStringLiteral("2"));
        QCOMPARE(cell(*f, row, "009"), QStringLiteral("2000.00"));
        typeCell(*f, row + 1, "007", QStringLiteral("250"));
        typeCell(*f, row + 1, "019", QStringLiteral("7.5"));
        // A line typed by its work order: the product made under it and the work order's price.
        {
            TestDialogScript script;
            script.message(QStringLiteral("物料档案没有该工单号对应的产品名称,建议您先去添加!"));
            typeCell(*f, row + 2, "006", QStringLiteral("WO8"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QLineEdit* editor = test::cellEditor(f->lines());
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        typeCell(*f, row + 2, "006", QStringLiteral("WO9"));
        QCOMPARE(cell(*f, row + 2, "001"), QStringLiteral("P2"));
        QCOMPARE(cell(*f, row + 2, "008"), QStringLiteral("3"));
        typeCell(*f, row + 2, "007", QStringLiteral("5"));
        QCOMPARE(cell(*f, row + 2, "009").toDouble(), 15.0);
        // A volume with PH and proportion gives the quantity (volume x PH x proportion / 100);
        // without them the quantity stays.
        typeCell(*f, row + 2, "018", QStringLiteral("40"));
        QCOMPARE(cell(*f, row + 2, "007").toDouble(), 5.0);
        typeCell(*f, row + 2, "019", QStringLiteral("2.5"));
        typeCell(*f, row + 2, "020", QStringLiteral("20"));
        typeCell(*f, row + 2, "018", QStringLiteral("10"));
        QCOMPARE(cell(*f, row + 2, "007").toDouble(), 5.0);
        QCOMPARE(cell(*f, row + 2, "009").toDouble(), 15.0);
        typeCell(*f, row + 2, "018", QStringLiteral("20"));
        QCOMPARE(cell(*f, row + 2, "007").toDouble(), 10.0);
        QCOMPARE(cell(*f, row + 2, "009").toDouble(), 30.0);
        typeCell(*f, row + 2, "018", QStringLiteral("10"));
        test::keepShot(*f, QStringLiteral("product_receipt"));
        // P2 stands on two lines: refused at the first of them; the third line then takes P3.
        test::pressWith(*f, "bc", {QStringLiteral("(第 2 行分录)-物料编码重复!")});
        QCOMPARE(f->documentId(), 0);
        typeCell(*f, row + 2, "001", QStringLiteral("P3"));
        test::pressWith(*f, "bc", {QStringLiteral("单据保存完毕! 单据号:")});
        const qint64 id = f->documentId();
        QVERIFY(id != 0);
        const RecordSet h =
            conn->query("SELECT BillCode, OperType, ApplyCheckCode, ProduceDate, DeptCode FROM Gy_InOutMain "
                        "WHERE InOutMainID = ?",
                        {id});
        QCOMPARE(h.first().string(0).trimmed(), QStringLiteral("1202"));
        QCOMPARE(h.first().string(1).trimmed(), QStringLiteral("产品入库"));
        QCOMPARE(h.first().string(2).trimmed(), QStringLiteral("BJ5"));
        QCOMPARE(h.first().value(3).toDate(), QDate(2026, 5, 18));
        QCOMPARE(h.first().string(4).trimmed(), QStringLiteral("D1"));
        QCOMPARE(value("SELECT gdh FROM Gy_InOutSub WHERE InOutMainID = ? AND InOutSubID = 2", {id}).toString(),
                 QStringLiteral("WO2"));
        QVERIFY(f->press(QStringLiteral("shsh")));
        QCOMPARE(f->header().text(8), QStringLiteral("张三"));
        QCOMPARE(value("SELECT SUM(EndQuan) FROM Kf_NowQuan WHERE MNumber = 'P1'").toDouble(), 1000.0);
        QCOMPARE(value("SELECT FactReceiptQuan FROM PP_ApplyIOSub WHERE ApplyIOSubID = 1").toDouble(), 1200.0);
        // The line of P2 from the request is received against the request's line of P2; P3 is
        // not the request's.
        QCOMPARE(value("SELECT FactReceiptQuan FROM PP_ApplyIOSub WHERE ApplyIOSubID = 2").toDouble(), 250.0);
        QCOMPARE(
            value("SELECT SellChroma FROM kf_batch WHERE FatherTableNum = ? AND BatchNum = 'WO2'", {id}).toDouble(),
            7.5);
        QVERIFY(f->close());

        // Shown again as stored, then unaudited.
        DocumentOpening shown;
        shown.mode = QStringLiteral("2");
        shown.id = id;
        shown.condition = QStringLiteral("a.InOutMainID = ?");
        shown.values = {id};
        auto again = test::openEntryForm<KF_FrmProductIn>(*frame, 1200, 640, shown);
        QCOMPARE(again->header().text(KF_FrmProductIn::RequestBox), QStringLiteral("BJ5"));
        QCOMPARE(again->header().text(KF_FrmProductIn::ProduceDateBox), QStringLiteral("2026-05-18"));
        QCOMPARE(again->header().text(3), QStringLiteral("印刷车间"));
        QCOMPARE(cell(*again, again->lines().fixedRows(), "006"), QStringLiteral("WO1"));
        QCOMPARE(cell(*again, again->lines().fixedRows() + 1, "007"), QStringLiteral("250"));
        QCOMPARE(cell(*again, again->lines().fixedRows() + 1, "019"), QStringLiteral("7.5"));
        test::keepShot(*again, QStringLiteral("product_receipt_stored"));

        // Printed through the preview: the header and the lines.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("product_receipt.pdf"));
        TestDialogScript preview;
        preview.form<DY_Tybbyldy>([&](DY_Tybbyldy& p) {
            QString why;
            QVERIFY2(writePdf(p.Tydy(), pdf, {}, &why), qPrintable(why));
            p.key(QStringLiteral("fh"))->trigger();
        });
        QVERIFY(again->press(QStringLiteral("yl")));
        QVERIFY2(preview.finished(), qPrintable(preview.report()));
        const QString text = printtest::pdfText(pdf).simplified();
        for (const char* expected : {"PR00000001", "BJ5", "成品库", "画册P1", "WO1", "1,000.00", "2,000.00"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), qPrintable(text));
        if (const QString keep = test::screenshotDir(); !keep.isEmpty()) {
            QDir().mkpath(keep);
            QFile::remove(QDir(keep).filePath(QStringLiteral("product_receipt.pdf")));
            QFile::copy(pdf, QDir(keep).filePath(QStringLiteral("product_receipt.pdf")));
        }
        QVERIFY(again->press(QStringLiteral("shqs")));
        QCOMPARE(again->header().text(8), QString());
        QCOMPARE(value("SELECT FactReceiptQuan FROM PP_ApplyIOSub WHERE ApplyIOSubID = 1").toDouble(), 200.0);
        QCOMPARE(value("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan WHERE MNumber = 'P1'").toDouble(), 0.0);
        QVERIFY(again->close());
    }

    // A stored receipt of a request modified: its number and warehouse stay, its request box takes
    // another request (whose open lines replace the lines) or, emptied, starts a new receipt and
    // leaves the stored one as it was. A line takes up to what its request still lacks (the
    // receipt's own quantity reaches the request only at its audit); one more is saved but
    // refused at the audit. The requests' received quantities follow the audited receipts only.
    void modifyFromRequest_data()
    {
        QTest::addColumn<QString>("source");          // "" kept, "-" emptied, or a request's number
        QTest::addColumn<QString>("quantity");        // of P1's line
        QTest::addColumn<QString>("refusal");         // at the audit
        QTest::addColumn<QList<double>>("audited");   // BJ5's two lines and BJ6's, audited
        const QString over = QStringLiteral("入库数量大于报检单未入库数量,不能审核!");
        QTest::newRow("kept, all it lacks") << QString() << "1000" << QString() << QList<double> {1200, 300, 0};
        QTest::newRow("kept, one above") << QString() << "1001" << over << QList<double> {200, 0, 0};
        QTest::newRow("another request, all it lacks") << "BJ6"
                                                       << "50" << QString() << QList<double> {200, 0, 50};
        QTest::newRow("another request, one above") << "BJ6"
                                                    << "51" << over << QList<double> {200, 0, 0};
        QTest::newRow("emptied") << "-" << QString() << QString() << QList<double> {200, 0, 0};
    }
    void modifyFromRequest()
    {
        QFETCH(QString, source);
        QFETCH(QString, quantity);
        QFETCH(QString, refusal);
        QFETCH(QList<double>, audited);
        const auto received = [&] {
            QList<double> r;
            for (const char* line : {"5 AND ApplyIOSubID = 1", "5 AND ApplyIOSubID = 2", "6"})
                r << value(QStringLiteral("SELECT COALESCE(SUM(FactReceiptQuan), 0) FROM PP_ApplyIOSub "
                                          "WHERE ApplyIOMainID = %1")
                               .arg(QLatin1String(line)))
                         .toDouble();
            return r;
        };
        const QList<double> before {200, 0, 0};
        // A second request, of 50 of P1, for this test alone.
        conn->exec("INSERT INTO PP_ApplyIOMain (ApplyIOMainID, BillNum, billcode, billdate, DeptCode, Maker, Checker) "
                   "VALUES (6, 'BJ6', '2414', ?, 'D1', '张三', '王五')",
                   {QDate(2026, 5, 19)});
        conn->exec("INSERT INTO PP_ApplyIOSub (ApplyIOMainID, ApplyIOSubID, MNumber, BatchNum, planquantity) "
                   "VALUES (6, 1, 'P1', 'WO1', 50)");
        const auto dropped = qScopeGuard([&] {
            conn->exec("DELETE FROM PP_ApplyIOSub WHERE ApplyIOMainID = 6");
            conn->exec("DELETE FROM PP_ApplyIOMain WHERE ApplyIOMainID = 6");
        });
        auto f = test::openEntryForm<KF_FrmProductIn>(*frame, 1200, 640);
        HeaderBoxPanel& h = f->header();
        typeBox(*f, 1, QStringLiteral("01"));
        typeBox(*f, 5, QStringLiteral("02"));
        typeBox(*f, KF_FrmProductIn::RequestBox, QStringLiteral("BJ5"));
        const int row = f->lines().fixedRows();
        typeCell(*f, row, "007", QStringLiteral("100"));
        test::pressWith(*f, "bc", {QStringLiteral("单据保存完毕! 单据号:")});
        const qint64 id = f->documentId();
        const QString number = h.text(2);
        QCOMPARE(received(), before);

        test::pressWith(*f, "xg", {});
        QCOMPARE(f->operStatus(), QStringLiteral("3"));
        QVERIFY(!h.box(1)->Enabled());
        QVERIFY(!h.box(2)->Enabled());
        QVERIFY(h.box(KF_FrmProductIn::RequestBox)->Enabled());
        if (source == QLatin1String("-")) {
            test::emptyBox(*f, KF_FrmProductIn::RequestBox);
            QCOMPARE(f->operStatus(), QStringLiteral("2"));
            QCOMPARE(f->documentId(), 0);
            QVERIFY(!f->lines().isLineUsed(row));
            QCOMPARE(value("SELECT ApplyCheckCode FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toString().trimmed(),
                     QStringLiteral("BJ5"));
            QCOMPARE(value("SELECT SUM(FactReceiptQuan) FROM Gy_InOutSub WHERE InOutMainID = ?", {id}).toDouble(),
                     400.0);
            QCOMPARE(received(), before);
            TestDialogScript closing;
            closing.message(QStringLiteral("单据尚未保存"));
            f->close();
            conn->exec("DELETE FROM Gy_InOutSub WHERE InOutMainID = ?", {id});
            conn->exec("DELETE FROM Gy_InOutMain WHERE InOutMainID = ?", {id});
            return;
        }
        if (!source.isEmpty())
            typeBox(*f, KF_FrmProductIn::RequestBox, source);
        const QString named = source.isEmpty() ? QStringLiteral("BJ5") : source;
        QCOMPARE(cell(*f, row, "001"), QStringLiteral("P1"));
        typeCell(*f, row, "007", quantity);
        test::pressWith(*f, "bc", {QStringLiteral("单据保存完毕!")});
        QCOMPARE(f->documentId(), id);
        QCOMPARE(h.text(2), number);
        QCOMPARE(value("SELECT ApplyCheckCode FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toString().trimmed(),
                 named);
        QCOMPARE(h.text(KF_FrmProductIn::RequestBox), named);
        QCOMPARE(
            value("SELECT FactReceiptQuan FROM Gy_InOutSub WHERE InOutMainID = ? AND InOutSubID = 1", {id}).toDouble(),
            quantity.toDouble());
        QCOMPARE(cell(*f, row, "007"), quantity);
        QCOMPARE(received(), before);

        if (!refusal.isEmpty()) {
            test::pressWith(*f, "shsh", {refusal});
            QCOMPARE(h.text(8), QString());
            QCOMPARE(received(), audited);
        } else {
            QVERIFY(f->press(QStringLiteral("shsh")));
            QCOMPARE(received(), audited);
            QVERIFY(f->press(QStringLiteral("shqs")));
            QCOMPARE(received(), before);
        }
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前单据?"), kAnswerOk);
            QVERIFY(f->press(QStringLiteral("sc")));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toInt(), 0);
        QCOMPARE(received(), before);
        QVERIFY(f->close());
    }

    // A stored receipt of a request walked through by the clerk (test::walkStoredDocument), the
    // request's other line deleted and a line of a work order added: its audit receives onto the
    // request and brings in the stock of the lines it holds then only; the unaudit and the delete
    // give both back.
    void storedReceiptModified()
    {
        Connection& c = *conn;
        const auto stock = [&](const char* m, const char* batch) {
            return value("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan WHERE MNumber = ? AND BatchNum = ?",
                         {QString::fromLatin1(m), QString::fromLatin1(batch)})
                .toDouble();
        };
        test::StoredWalk w;
        w.open = test::openerOf<KF_FrmProductIn>(*frame, 1200, 640);
        w.fillNew = [](DocumentEntryForm& f, int row) {
            typeBox(f, 1, QStringLiteral("01"));
            typeBox(f, 5, QStringLiteral("02"));
            typeBox(f, KF_FrmProductIn::RequestBox, QStringLiteral("BJ5"));
            test::typeSteps(f, row, {"007=100", "008=2"});
            typeCell(f, row + 1, "007", QStringLiteral("250"));
        };
        w.remark(6, QStringLiteral("SELECT Remark FROM Gy_InOutMain WHERE InOutMainID = ?"));
        w.edit({"007=150", "008=3"}, {"006=WO9", "007=5"}, QStringLiteral("009"), QStringLiteral("450.00"));
        w.changeAgain = [](DocumentEntryForm& f, int row) { test::typeSteps(f, row + 1, {"007=6"}); };
        w.lines = {"Gy_InOutSub", "InOutMainID", "InOutSubID", "FactReceiptQuan", "Price", "EMoney"};
        // Received of P1 and of P2 under the work order WO9.
        w.check = [&](const QList<double>& q) {
            QCOMPARE(stock("P1", "WO1"), q[0]);
            QCOMPARE(stock("P2", "WO2"), 0.0);
            QCOMPARE(stock("P2", "WO9"), q[1]);
            QCOMPARE(value("SELECT FactReceiptQuan FROM PP_ApplyIOSub WHERE ApplyIOMainID = 5 AND ApplyIOSubID = 1")
                         .toDouble(),
                     200 + q[0]);
            QCOMPARE(value("SELECT COALESCE(FactReceiptQuan, 0) FROM PP_ApplyIOSub WHERE ApplyIOMainID = 5 "
                           "AND ApplyIOSubID = 2")
                         .toDouble(),
                     q[1]);
            QCOMPARE(value("SELECT COUNT(*) FROM kf_batch").toInt(), q[0] != 0 ? 2 : 0);
        };
        w.audited = {150, 5};
        w.auditedAgain = {150, 6};
        w.moved = [&](test::StoredWalk::Moment m, DocumentEntryForm* f, qint64 id) {
            if (m != test::StoredWalk::Changed)
                return;
            // The work order's product.
            QCOMPARE(cell(*f, f->lines().fixedRows() + 1, "001"), QStringLiteral("P2"));
            QCOMPARE(value("SELECT gdh FROM Gy_InOutSub WHERE InOutMainID = ? AND InOutSubID = 2", {id}).toString(),
                     QStringLiteral("WO9"));
        };
        test::walkStoredDocument(c, w);
    }

    // A receipt made from a finished-goods issue, opened again from its list, its quantity and
    // price changed and saved: it still names the issue, and its audit receives the changed
    // quantity onto the issue's line; the unaudit and the delete give it back.
    void storedReceiptOfAnIssueModified()
    {
        Connection& c = *conn;
        c.exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, BillDate, WhCode, DeptCode, Maker, "
               "RedBlueFlag, kjYear, Period) VALUES (901, '1205', 'XC901', ?, '01', 'D1', ?, 0, 2026, 5)",
               {QDate(2026, 5, 19), QStringLiteral("主管.李四")});
        c.exec("INSERT INTO Gy_InOutSub (InOutSubID, InOutMainID, MNumber, gdh, BatchNum, FactIssueQuan, "
               "Price, IssueMoney) VALUES (1, 901, 'P1', 'WO1', 'WO1', 40, 2, 80)");
        const auto dropped = qScopeGuard([&] {
            c.exec("DELETE FROM Gy_InOutSub WHERE InOutMainID = 901");
            c.exec("DELETE FROM Gy_InOutMain WHERE InOutMainID = 901");
        });
        const auto received = [&] {
            return value("SELECT COALESCE(ProductInQuan, 0) FROM Gy_InOutSub WHERE InOutMainID = 901").toDouble();
        };
        const test::StoredLineColumns cols {"Gy_InOutSub",     "InOutMainID", "InOutSubID",
                                            "FactReceiptQuan", "Price",       "EMoney"};
        DocumentOpening o {.mode = QStringLiteral("4"), .id = 901, .condition = {}, .values = {}};
        {
            auto f = test::openEntryForm<KF_FrmProductIn>(*frame, 1200, 640, o);
            test::pressWith(*f, "bc", {QStringLiteral("单据保存完毕! 单据号:")});
            o.id = f->documentId();
            QVERIFY(f->close());
        }
        const qint64 id = o.id;
        o.mode = QStringLiteral("2");
        o.condition = QStringLiteral("1 = 1");
        auto f = test::openEntryForm<KF_FrmProductIn>(*frame, 1200, 640, o);
        const int row = f->lines().fixedRows();
        test::pressWith(*f, "xg", {});
        QCOMPARE(f->operStatus(), QStringLiteral("3"));
        test::typeSteps(*f, row, {"007=30", "008=3"});
        test::pressWith(*f, "bc", {QStringLiteral("单据保存完毕!")});
        QCOMPARE(value("SELECT IssueId FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toString().trimmed(),
                 QStringLiteral("901"));
        QString why;
        QVERIFY2(test::storedLinesAsShown(c, *f, id, cols, &why), qPrintable(why));
        QVERIFY(f->press(QStringLiteral("shsh")));
        QCOMPARE(received(), 30.0);
        QVERIFY(f->press(QStringLiteral("shqs")));
        QCOMPARE(received(), 0.0);
        test::deleteShownDocument(*f);
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toInt(), 0);
        QCOMPARE(received(), 0.0);
        QVERIFY(f->close());
    }

    // The finished-product receipt list opens a listed receipt in this window once the section's
    // keys are served.
    // Emptying the request starts a new receipt: no line of the request stays without it. An
    // emptied warehouse takes its number along.
    void emptiedBoxes()
    {
        auto f = test::openEntryForm<KF_FrmProductIn>(*frame, 1200, 640);
        typeBox(*f, 1, QStringLiteral("01"));
        QVERIFY(!f->header().text(2).isEmpty());
        typeBox(*f, KF_FrmProductIn::RequestBox, QStringLiteral("BJ5"));
        const int row = f->lines().fixedRows();
        QCOMPARE(cell(*f, row, "007"), QStringLiteral("1000"));
        test::emptyBox(*f, KF_FrmProductIn::RequestBox);
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        QVERIFY(!f->lines().isLineUsed(row));
        QCOMPARE(cell(*f, row, "001"), QString());
        QCOMPARE(f->header().text(3), QString());
        QCOMPARE(f->header().text(KF_FrmProductIn::RequestBox), QString());
        typeBox(*f, 1, QStringLiteral("01"));
        QVERIFY(!f->header().text(2).isEmpty());
        test::emptyBox(*f, 1);
        QCOMPARE(f->header().text(2), QString());
    }

    void receiptFromList()
    {
        const qint64 id = value("SELECT MAX(InOutMainID) FROM Gy_InOutMain WHERE BillCode = '1202'").toLongLong();
        QVERIFY(id != 0);
        ckPublicDispatcher();
        ListOpening at;
        at.mode = QStringLiteral("2");
        at.id = id;
        at.condition = {QStringLiteral("a.InOutMainID = ?"), {id}};
        QString request;
        TestDialogScript script;
        script.form(QStringLiteral("KF_FrmProductIn"), [&](QWidget& w) {
            request = static_cast<KF_FrmProductIn&>(w).header().text(KF_FrmProductIn::RequestBox);
            w.close();
        });
        QVERIFY(!openReceiptFromList(*frame, productReceiptBill, at, nullptr));
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QCOMPARE(request, QStringLiteral("BJ5"));
    }

    // Made from a stored finished-goods issue: a new receipt of the issue's header and lines;
    // only saving or leaving is offered. Saved, it names the issue; audited, the issue counts
    // what came back.
    void receiptFromIssue()
    {
        Connection& c = *conn;
        c.exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, BillDate, WhCode, DeptCode, Remark, Maker, "
               "RedBlueFlag, kjYear, Period) VALUES (900, '1205', 'XC900', ?, '01', 'D1', ?, ?, 0, 2026, 5)",
               {QDate(2026, 5, 19), QStringLiteral("退回重检"), QStringLiteral("主管.李四")});
        c.exec("INSERT INTO Gy_InOutSub (InOutSubID, InOutMainID, MNumber, gdh, BatchNum, FactIssueQuan, "
               "Price, IssueMoney) VALUES (1, 900, 'P1', 'WO1', 'WO1', 40, 2, 80)");
        DocumentOpening fromIssue;
        fromIssue.mode = QStringLiteral("4");
        fromIssue.id = 900;
        auto f = test::openEntryForm<KF_FrmProductIn>(*frame, 1200, 640, fromIssue);
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        QCOMPARE(f->header().label(KF_FrmProductIn::RequestBox)->text(), QStringLiteral("发货单号"));
        QCOMPARE(f->header().text(0), QStringLiteral("2026-05-19"));
        QCOMPARE(f->header().text(1), QStringLiteral("成品库"));
        QCOMPARE(f->header().text(3), QStringLiteral("印刷车间"));
        QCOMPARE(f->header().text(5), QStringLiteral("产品入库"));
        QCOMPARE(f->header().text(6), QStringLiteral("退回重检"));
        QCOMPARE(f->header().text(7), QStringLiteral("李四"));
        const int row = f->lines().fixedRows();
        QCOMPARE(cell(*f, row, "001"), QStringLiteral("P1"));
        QCOMPARE(cell(*f, row, "006"), QStringLiteral("WO1"));
        QCOMPARE(cell(*f, row, "007"), QStringLiteral("40"));
        QCOMPARE(cell(*f, row, "009"), QStringLiteral("80"));
        for (const char* off : {"fq", "xz", "shsh", "first"})
            QVERIFY2(!f->action(QString::fromLatin1(off))->isEnabled(), off);
        QVERIFY(f->action(QStringLiteral("bc"))->isEnabled());
        test::keepShot(*f, QStringLiteral("product_receipt_from_issue"));
        test::pressWith(*f, "bc", {QStringLiteral("单据保存完毕! 单据号:")});
        const qint64 id = f->documentId();
        QVERIFY(id != 0);
        const RecordSet h =
            conn->query("SELECT IssueId, IssueNum, ApplyCheckCode FROM Gy_InOutMain WHERE InOutMainID = ?", {id});
        QCOMPARE(h.first().string(0).trimmed(), QStringLiteral("900"));
        QCOMPARE(h.first().string(1).trimmed(), QStringLiteral("XC900"));
        QVERIFY(h.first().value(2).isNull());
        QVERIFY(f->press(QStringLiteral("shsh")));
        QCOMPARE(value("SELECT ProductInQuan FROM Gy_InOutSub WHERE InOutMainID = 900").toDouble(), 40.0);
        QVERIFY(f->press(QStringLiteral("shqs")));
        QCOMPARE(value("SELECT ProductInQuan FROM Gy_InOutSub WHERE InOutMainID = 900").toDouble(), 0.0);
        QVERIFY(f->close());

        // Box 10 takes an audited delivery note, whose lines replace the receipt's.
        c.exec("INSERT INTO Xs_ConsignBillMain (ConsignBillMainID, ConsignCode, BillType, ConsignDate, storagecode, "
               "DeptCode, Checker) VALUES (77, 'FH77', 0, ?, '01', 'D1', ?)",
               {QDate(2026, 5, 17), QStringLiteral("王五")});
        c.exec("INSERT INTO Xs_ConsignBillSub (ConsignBillMainID, ConsignBillSubID, wareCode, quantity, Thickness) "
               "VALUES (77, 1, 'P2', 5, 0.8), (77, 2, 'P1', -2, 0)");
        auto g = test::openEntryForm<KF_FrmProductIn>(*frame, 1200, 640, fromIssue);
        {
            TestDialogScript script;
            script.message(QStringLiteral("此发货单号不存在!"));
            typeBox(*g, KF_FrmProductIn::RequestBox, QStringLiteral("FH00"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        g->header().setText(KF_FrmProductIn::RequestBox, QString());
        typeBox(*g, KF_FrmProductIn::RequestBox, QStringLiteral("FH77"));
        QCOMPARE(g->header().text(KF_FrmProductIn::ProduceDateBox), QStringLiteral("2026-05-17"));
        QCOMPARE(cell(*g, row, "001"), QStringLiteral("P2"));
        QCOMPARE(cell(*g, row, "007"), QStringLiteral("5"));
        QCOMPARE(cell(*g, row, "019"), QStringLiteral("0.8"));
        QCOMPARE(g->lines().textMatrix(row + 1, 0), QString());
        test::keepShot(*g, QStringLiteral("product_receipt_from_delivery_note"));
        TestDialogScript closing;
        closing.message(QStringLiteral("单据尚未保存,是否退出?"));
        QVERIFY(g->close());
    }

    // A delivery note's lines on a receipt made from an issue: its warehouse's price mode shows
    // or hides the plan columns; of a plan-price one they hold the material's plan price and its
    // amount of the line's quantity with no digit forced before the point, else nothing.
    void deliveryNotePlanFigures_data()
    {
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<bool>("planned");
        QTest::newRow("plan prices") << QStringLiteral("05") << true;
        QTest::newRow("other prices") << QStringLiteral("01") << false;
    }
    void deliveryNotePlanFigures()
    {
        QFETCH(QString, warehouse);
        QFETCH(bool, planned);
        Connection& c = *conn;
        // The case's rows go again after it: the other tests list the notes and issues there are.
        const auto dropped = qScopeGuard([&c] {
            c.exec("DELETE FROM Xs_ConsignBillSub WHERE ConsignBillMainID = 85");
            c.exec("DELETE FROM Xs_ConsignBillMain WHERE ConsignBillMainID = 85");
            c.exec("DELETE FROM Gy_InOutSub WHERE InOutMainID = 902");
            c.exec("DELETE FROM Gy_InOutMain WHERE InOutMainID = 902");
            c.exec("DELETE FROM Gy_Whlimit WHERE whcode = '05'");
            c.exec("DELETE FROM Gy_Warehouse WHERE WhCode = '05'");
            c.exec("DELETE FROM Gy_Material WHERE MNumber = 'P4'");
        });
        addWarehouse(QStringLiteral("05"), QStringLiteral("计划库"));
        c.exec("UPDATE Gy_Warehouse SET PriceMode = ? WHERE WhCode = '05'", {QStringLiteral("计划价法")});
        c.exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, isproduce, stopflag, ispcgl, "
               "isbzqgl, IsGrade, IsAssiUnit, planprice) VALUES ('P4', ?, 'A4', ?, 1, 0, 0, 0, 0, 0, 2.5)",
               {QStringLiteral("画册P4"), QStringLiteral("本")});
        c.exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, BillDate, WhCode, DeptCode, Maker, "
               "RedBlueFlag, kjYear, Period) VALUES (902, '1205', 'XC902', ?, '01', 'D1', ?, 0, 2026, 5)",
               {QDate(2026, 5, 19), QStringLiteral("主管.李四")});
        c.exec("INSERT INTO Gy_InOutSub (InOutSubID, InOutMainID, MNumber, FactIssueQuan, Price, IssueMoney) "
               "VALUES (1, 902, 'P4', 4, 2, 8)");
        const QString number = QStringLiteral("FH85");
        c.exec("INSERT INTO Xs_ConsignBillMain (ConsignBillMainID, ConsignCode, BillType, ConsignDate, storagecode, "
               "DeptCode, Checker) VALUES (85, ?, 0, ?, ?, 'D1', ?)",
               {number, QDate(2026, 5, 17), warehouse, QStringLiteral("王五")});
        c.exec("INSERT INTO Xs_ConsignBillSub (ConsignBillMainID, ConsignBillSubID, wareCode, quantity) "
               "VALUES (85, 1, 'P4', 0.2)");
        DocumentOpening fromIssue;
        fromIssue.mode = QStringLiteral("4");
        fromIssue.id = 902;
        auto f = test::openEntryForm<KF_FrmProductIn>(*frame, 1200, 640, fromIssue);
        typeBox(*f, KF_FrmProductIn::RequestBox, number);
        LineGrid& g = f->lines();
        const int row = g.fixedRows();
        QCOMPARE(cell(*f, row, "001"), QStringLiteral("P4"));
        for (const char* key : {"011", "012"})
            QCOMPARE(g.colHidden(g.findColumn(QString::fromLatin1(key))), !planned);
        QCOMPARE(cell(*f, row, "011"), planned ? QStringLiteral("2.5") : QString());
        QCOMPARE(cell(*f, row, "012"), planned ? QStringLiteral(".50") : QString());
        TestDialogScript closing;
        closing.message(QStringLiteral("单据尚未保存,是否退出?"));
        QVERIFY(f->close());
    }

    // Box 10's lookup: the audited inspection requests; on a receipt made from an issue the
    // audited delivery notes with open accounts of the operator's warehouses, sales returns
    // on a red one. The chosen document shows by its number, keeps its id and fills the lines.
    void sourceLookup_data()
    {
        QTest::addColumn<qint64>("issue");   // 0: a new receipt
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("material");   // of the first line it gives
        QTest::newRow("inspection requests")
            << qint64(0) << QStringList {QStringLiteral("BJ5")} << QStringLiteral("5") << QStringLiteral("P1");
        QTest::newRow("delivery notes") << qint64(900) << QStringList {QStringLiteral("FH77")} << QStringLiteral("77")
                                        << QStringLiteral("P2");
        QTest::newRow("sales returns, red")
            << qint64(901) << QStringList {QStringLiteral("TH80")} << QStringLiteral("80") << QStringLiteral("P1");
    }
    void sourceLookup()
    {
        QFETCH(qint64, issue);
        QFETCH(QStringList, listed);
        QFETCH(QString, id);
        QFETCH(QString, material);
        Connection& c = *conn;
        if (value("SELECT COUNT(*) FROM Gy_InOutMain WHERE InOutMainID = 901").toInt() == 0) {
            c.exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, BillDate, WhCode, DeptCode, Maker, "
                   "RedBlueFlag, kjYear, Period) VALUES (901, '1205', 'XC901', ?, '01', 'D1', ?, 1, 2026, 5)",
                   {QDate(2026, 5, 19), QStringLiteral("主管.李四")});
            c.exec("INSERT INTO Gy_InOutSub (InOutSubID, InOutMainID, MNumber, gdh, BatchNum, FactIssueQuan, Price, "
                   "IssueMoney) VALUES (1, 901, 'P1', 'WO1', 'WO1', -4, 2, -8)");
            addWarehouse(QStringLiteral("02"), QStringLiteral("他人库"), false);
            // FH78 stands in another's warehouse, FH79 is not audited, FH82's accounts are closed.
            c.exec(
                "INSERT INTO Xs_ConsignBillMain (ConsignBillMainID, ConsignCode, BillType, ConsignDate, storagecode, "
                "Checker, AccountOpt) VALUES (78, 'FH78', 0, ?, '02', ?, NULL), (79, 'FH79', 0, ?, '01', '', NULL), "
                "(82, 'FH82', 0, ?, '01', ?, ?), (80, 'TH80', 1, ?, '01', ?, NULL)",
                {QDate(2026, 5, 17), QStringLiteral("王五"), QDate(2026, 5, 17), QDate(2026, 5, 17),
                 QStringLiteral("王五"), QStringLiteral("王五"), QDate(2026, 5, 17), QStringLiteral("王五")});
            c.exec("INSERT INTO Xs_ConsignBillSub (ConsignBillMainID, ConsignBillSubID, wareCode, quantity) "
                   "VALUES (80, 1, 'P1', -3)");
        }
        DocumentOpening opening;
        if (issue != 0) {
            opening.mode = QStringLiteral("4");
            opening.id = issue;
        }
        auto f = test::openEntryForm<KF_FrmProductIn>(*frame, 1200, 640, opening);
        QCOMPARE(f->redOption()->isChecked(), issue == 901);
        const QStringList got = test::pickFirstInBoxLookup(*f, KF_FrmProductIn::RequestBox);
        QCOMPARE(got, listed);
        QCOMPARE(f->header().text(KF_FrmProductIn::RequestBox), listed.first());
        QCOMPARE(f->header().tag(KF_FrmProductIn::RequestBox), id);
        // The choice is checked at once and gives the lines.
        QCOMPARE(cell(*f, f->lines().fixedRows(), "001"), material);
        test::keepShot(*f, QStringLiteral("product_receipt_source_lookup_%1").arg(issue));
        f->header().setText(KF_FrmProductIn::RequestBox, QString());
        TestDialogScript closing;
        closing.message(QStringLiteral("单据尚未保存,是否退出?"));
        f->close();
    }

    // A red receipt gives back what was received: box 10 lists and takes only the audited
    // requests that have received products (BJ5, not BJ6).
    void redReceiptTakesReceivedRequests()
    {
        conn->exec("INSERT INTO PP_ApplyIOMain (ApplyIOMainID, BillNum, billcode, billdate, DeptCode, Maker, Checker) "
                   "VALUES (6, 'BJ6', '2414', ?, 'D1', '张三', '王五')",
                   {QDate(2026, 5, 18)});
        conn->exec("INSERT INTO PP_ApplyIOSub (ApplyIOMainID, ApplyIOSubID, MNumber, BatchNum, planquantity, "
                   "FactReceiptQuan) VALUES (6, 1, 'P1', 'WO6', 50, 0)");
        auto f = test::openEntryForm<KF_FrmProductIn>(*frame, 1200, 640);
        QTest::mouseClick(f->redOption(), Qt::LeftButton);
        QVERIFY(f->redOption()->isChecked());
        {
            TestDialogScript script;
            script.message(QStringLiteral("此产品报检单不存在或尚未审核!"));
            typeBox(*f, KF_FrmProductIn::RequestBox, QStringLiteral("BJ6"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        f->header().setText(KF_FrmProductIn::RequestBox, QString());
        QCOMPARE(test::pickFirstInBoxLookup(*f, KF_FrmProductIn::RequestBox), QStringList {QStringLiteral("BJ5")});
        QCOMPARE(f->header().tag(KF_FrmProductIn::RequestBox), QStringLiteral("5"));
        conn->exec("DELETE FROM PP_ApplyIOSub WHERE ApplyIOMainID = 6");
        conn->exec("DELETE FROM PP_ApplyIOMain WHERE ApplyIOMainID = 6");
        TestDialogScript closing;
        closing.message(QStringLiteral("单据尚未保存,是否退出?"));
        f->close();
    }

    // The quantity of a line: on a red receipt held to the line's stock (also when a volume gives
    // it, said at the volume); then, while KF_Alart is on, the stock-level warning of what it
    // brings in (a red one's taken out), said with the error icon, the cell accepted. P5 is kept
    // between 5 and 50 and has no stock.
    void quantityChecks_data()
    {
        QTest::addColumn<bool>("red");
        QTest::addColumn<int>("alart");
        QTest::addColumn<int>("allow");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("fixAt");   // the refused cell; empty: accepted
        const QString over = QStringLiteral("库存超储,请检查库存量!");
        const QString under = QStringLiteral("库存低储,请检查库存量!");
        const QString lacking = QStringLiteral("红字入库的数量大于现存量,现存量为:0");
        const QStringList typed100 {"001=P5", "007=100"};
        QTest::newRow("over the upper limit") << false << 1 << 0 << typed100 << over << QString();
        QTest::newRow("at the upper limit")
            << false << 1 << 0 << QStringList {"001=P5", "007=50"} << QString() << QString();
        QTest::newRow("below the lower limit")
            << false << 1 << 0 << QStringList {"001=P5", "007=2"} << under << QString();
        QTest::newRow("warnings off") << false << 0 << 0 << typed100 << QString() << QString();
        QTest::newRow("red, let below zero, below the lower limit")
            << true << 1 << 1 << QStringList {"001=P5", "007=3"} << under << QString();
        QTest::newRow("red beyond the stock")
            << true << 1 << 0 << QStringList {"001=P5", "007=3"} << lacking << QStringLiteral("007");
        QTest::newRow("red volume beyond the stock")
            << true << 0 << 0 << QStringList {"001=P5", "!019=2", "!020=50", "018=3"} << lacking
            << QStringLiteral("018");
    }
    void quantityChecks()
    {
        QFETCH(bool, red);
        QFETCH(int, alart);
        QFETCH(int, allow);
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        QFETCH(QString, fixAt);
        conn->exec("DELETE FROM Gy_Material WHERE MNumber = 'P5'");
        conn->exec("INSERT INTO Gy_Material (MNumber, MName, primaryunitname, isproduce, stopflag, ispcgl, isbzqgl, "
                   "IsGrade, IsAssiUnit, planprice, HighStorage, LowStorage) "
                   "VALUES ('P5', ?, ?, 1, 0, 0, 0, 0, 0, 0, 50, 5)",
                   {QStringLiteral("画册P5"), QStringLiteral("本")});
        frame->stockOptions().KF_Alart = alart;
        frame->stockOptions().KF_Allow = allow;
        auto f = test::openEntryForm<KF_FrmProductIn>(*frame, 1200, 640);
        if (red)
            QTest::mouseClick(f->redOption(), Qt::LeftButton);
        typeBox(*f, 1, QStringLiteral("01"));
        const int row = f->lines().fixedRows();
        {
            TestDialogScript script;
            if (!message.isEmpty())
                script.message(message);
            test::typeSteps(*f, row, typed);
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QList<int> icons;
            for (const ShownPrompt& p : script.log())
                icons << p.icon;
            const QList<int> expected = message.isEmpty() ? QList<int> {} : QList<int> {kIconError};
            QCOMPARE(icons, expected);
        }
        if (!fixAt.isEmpty()) {
            QCOMPARE(f->lines().row(), row);
            QCOMPARE(f->lines().col(), f->lines().findColumn(fixAt));
        }
        TestDialogScript closing;
        closing.message(QStringLiteral("单据尚未保存,是否退出?"));
        f->close();
    }

    // "查询现存量" on the line under the cursor names the warehouse, the area and the product a
    // line each and counts the product's stock without a work order, whatever work order the line
    // names: P7 holds 7 without one and 5 under WO7.
    void currentStockQuery_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("message");
        const QString named = QStringLiteral("仓库:成品库\r\n物料:画册P7\r\n现存量为:  7");
        QTest::newRow("blank line") << QStringList {} << QStringLiteral("输入信息不全,无法统计现存量!");
        QTest::newRow("product") << QStringList {"!001=P7", "!002=画册P7"} << named;
        QTest::newRow("product and its work order") << QStringList {"!001=P7", "!002=画册P7", "!006=WO7"} << named;
        QTest::newRow("product without its name")
            << QStringList {"!001=P7"} << QStringLiteral("仓库:成品库\r\n现存量为:  7");
    }
    void currentStockQuery()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        addBatchedProduct("P7", QStringLiteral("画册P7"), "isproduce", 7, QStringLiteral("WO7"), 5);
        checkCurrentStock<KF_FrmProductIn>(1, typed, message);
    }

    // A work order typed for a product not kept by batch stays in its cell (batches on) and is
    // stored with the line, not as its batch.
    void workOrderOfUnbatchedProduct()
    {
        Connection& c = *conn;
        c.exec(
            "INSERT INTO Gy_Material (MNumber, MName, primaryunitname, isproduce, stopflag, ispcgl, isbzqgl, IsGrade, "
            "IsAssiUnit, planprice) VALUES ('P4', ?, ?, 1, 0, 0, 0, 0, 0, 0)",
            {QStringLiteral("画册P4"), QStringLiteral("本")});
        c.exec("INSERT INTO YW_printGD (scdh, yjmc, Checker, wlbh, ysdj) VALUES ('WO10', ?, ?, 'P4', 2)",
               {QStringLiteral("画册"), QStringLiteral("主管.王五")});
        c.exec("INSERT INTO yw_WLtoGD (MNumber, gdh) VALUES ('P4', 'WO10')");
        auto f = test::openEntryForm<KF_FrmProductIn>(*frame, 1200, 640);
        typeBox(*f, 1, QStringLiteral("01"));
        typeBox(*f, 5, QStringLiteral("02"));
        const int row = f->lines().fixedRows();
        typeCell(*f, row, "006", QStringLiteral("WO10"));
        QCOMPARE(cell(*f, row, "001"), QStringLiteral("P4"));
        QCOMPARE(cell(*f, row, "006"), QStringLiteral("WO10"));
        typeCell(*f, row, "007", QStringLiteral("4"));
        QCOMPARE(cell(*f, row, "006"), QStringLiteral("WO10"));
        test::pressWith(*f, "bc", {QStringLiteral("单据保存完毕! 单据号:")});
        const RecordSet stored =
            conn->query("SELECT gdh, BatchNum FROM Gy_InOutSub WHERE InOutMainID = ?", {f->documentId()});
        QCOMPARE(stored.first().string(0).trimmed(), QStringLiteral("WO10"));
        QCOMPARE(stored.first().string(1).trimmed(), QString());
        QVERIFY(f->close());
    }
};

QTEST_MAIN(TstProductReceiptForm)
#include "tst_product_receipt_form.moc"
