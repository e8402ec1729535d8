// The consignment receipt and the opening purchase receipt windows driven as a clerk drives them
// on a fresh account set: a consignment receipt filled from a notice, corrected, saved (its notice and
// supplier stored, the quantity to receive and the batch quantity beside the received one),
// audited (stock in, the notice's received quantity up) and shown again as stored, also from the
// consignment receipt list; an opening receipt saved into the opening period and audited without
// stock; the notice lookup listing only the operator's notices of the document's colour.
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>
#include "common/forms/frame/library_frame.h"
#include "libs/warehouse/ck_public.h"
#include "libs/warehouse/opening/opening_forms.h"
#include "libs/warehouse/lists/receipt_list_hooks.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/entry_form.h"
#include "tests/support/installation.h"
#include "tests/support/screenshots.h"
#include "tests/support/stock_window_fixture.h"
#include "tests/support/stored_lines.h"

using namespace qorv;
using namespace qorv::stockvale;
using test::cell;
using test::emptyBox;
using test::typeBox;
using test::typeCell;

namespace {

const QString kDate = QStringLiteral("2026-05-20");

template <typename Form> void save(Form& f, const QString& message)
{
    TestDialogScript script;
    script.message(message);
    QTest::keyClick(&f, Qt::Key_F6);
    QVERIFY2(script.finished(), qPrintable(script.report()));
}

// Closes a form holding an unsaved document, confirming the question.
template <typename Form> void closeUnsaved(Form& f)
{
    TestDialogScript script;
    script.message(QStringLiteral("单据尚未保存,是否退出?"));
    QVERIFY(f.close());
    QVERIFY2(script.finished(), qPrintable(script.report()));
}

}   // namespace

class TstOpeningForms : public QObject, public test::StockWindowFixture
{
    Q_OBJECT

    QVariant value(const QString& sql, const QVariantList& params = {}) { return conn->scalar(sql, params); }

private slots:
    void initTestCase()
    {
        QVERIFY(openStockWindows(QStringLiteral("DBOPENFORMS"),
                                 {"Kf_Consignment", "Kf_ConsignmentEdit", "Kf_ConsignmentCheck", "Kf_StartStockIn",
                                  "Kf_StartStockIn_edit", "Kf_StartStockIn_check"}));
        Connection& c = *conn;
        c.exec("UPDATE Gy_kjrlb SET beginflag = CASE WHEN Period = 1 THEN 1 ELSE 0 END");
        addWarehouse(QStringLiteral("01"), QStringLiteral("代储库"));
        c.exec("INSERT INTO Gy_Supplier (SupplierCode, SupplierName) VALUES ('S1', ?)", {QStringLiteral("华南纸业")});
        for (const char* m : {"M1", "M2"})
            c.exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, ispurchase, stopflag, ispcgl, "
                   "isbzqgl, IsGrade, IsAssiUnit, planprice, purinvcon1, purinvcon2) "
                   "VALUES (?, ?, 'A4', ?, 1, 0, 0, 0, 0, 0, 0, 2, 1)",
                   {QString::fromLatin1(m), QStringLiteral("物料") + QString::fromLatin1(m), QStringLiteral("张")});
        c.exec("INSERT INTO Cg_PurReciptMain (PurReciptMainID, BillCode, PurReciptNum, WhCode, SupplierCode, Checker) "
               "VALUES (70, '1104', 'SL70', '01', 'S1', '主管.李四')");
        // Its line graded, the grade named.
        c.exec("INSERT INTO qc_grade (gradecode, gradename) VALUES ('G1', ?)", {QStringLiteral("一等品")});
        c.exec("INSERT INTO Cg_PurReciptSub (PurReciptMainID, PurReciptSubID, Mnumber, Quantity, RegularQuan, "
               "FactReceiptQuan, IsPonderation, GradeCode) VALUES (70, 1, 'M1', 10, 10, 0, 0, 'G1')");
        // Exempt from inspection: its receipts are saved without the inspection question.
        c.exec("UPDATE Cg_PurReciptMain SET NotCheck = 1 WHERE PurReciptMainID = 70");
        // Its transport way and carrier, shown by their names.
        c.exec("INSERT INTO Gy_TransferWay (TransferWayCode, TransferWayName) VALUES ('T1', ?)",
               {QStringLiteral("汽运")});
        c.exec("INSERT INTO Gy_TransferCompany (TranCompanyCode, TranCompanyName) VALUES ('C1', ?)",
               {QStringLiteral("顺达物流")});
        c.exec("UPDATE Cg_PurReciptMain SET TransferWayCode = 'T1', TranCompanyCode = 'C1' WHERE PurReciptMainID = 70");
        // Not exempt, its line of M2 without a grade.
        c.exec("INSERT INTO Cg_PurReciptMain (PurReciptMainID, BillCode, PurReciptNum, WhCode, SupplierCode, Checker) "
               "VALUES (72, '1104', 'SL72', '01', 'S1', '主管.李四')");
        c.exec("INSERT INTO Cg_PurReciptSub (PurReciptMainID, PurReciptSubID, Mnumber, Quantity, RegularQuan, "
               "FactReceiptQuan, IsPonderation) VALUES (72, 1, 'M2', 4, 4, 0, 0)");
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), kDate);
    }
    void cleanupTestCase() { closeStockWindows(); }
    void init()
    {
        startStockFrame();
        frame->stockOptions().KF_Check = 1;
    }

    void consignmentReceipt()
    {
        auto f = test::openEntryForm<Kf_Consignment>(*frame, 1100, 600);
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        QCOMPARE(f->header().text(1), kDate);
        // The notice fills the warehouse (then fixed), the supplier, the number a save would draw
        // and its open line in the stock unit.
        typeBox(*f, 0, QStringLiteral("SL70"));
        QCOMPARE(f->header().text(3), QStringLiteral("代储库"));
        QVERIFY(!f->header().box(3)->Enabled());
        QCOMPARE(f->header().text(4), QStringLiteral("华南纸业"));
        QCOMPARE(f->header().text(8), QStringLiteral("汽运"));
        QCOMPARE(f->header().text(9), QStringLiteral("顺达物流"));
        QVERIFY(!f->header().text(2).isEmpty());
        const int row = f->lines().fixedRows();
        QCOMPARE(cell(*f, row, "001"), QStringLiteral("M1"));
        QCOMPARE(cell(*f, row, "007").toDouble(), 20.0);
        QCOMPARE(cell(*f, row, "011").toDouble(), 20.0);
        QCOMPARE(cell(*f, row, "018"), QStringLiteral("一等品"));   // the notice line's grade by its name
        // The notice quantity the notice filled stays as it gave it: typing and F2 open nothing.
        QCOMPARE(f->lines().findColumn(QStringLiteral("007")), 16);
        typeCell(*f, row, "007", QStringLiteral("10"));
        QCOMPARE(cell(*f, row, "007").toDouble(), 20.0);
        f->lines().select(row, 16);
        QTest::keyClick(&f->lines(), Qt::Key_F2);
        QVERIFY(!test::cellEditor(f->lines()));
        // Nor does a double click, on an empty cell of the column either.
        for (const int r : {row, row + 1}) {
            f->lines().select(r, 16);
            QTest::mouseDClick(f->lines().viewport(), Qt::LeftButton, {}, f->lines().cellRect(r, 16).center());
            QVERIFY(!test::cellEditor(f->lines()));
        }
        QCoreApplication::processEvents();   // the double clicks handled
        typeCell(*f, row, "011", QStringLiteral("8"));
        typeCell(*f, row, "008", QStringLiteral("2"));
        QCOMPARE(cell(*f, row, "009"), QStringLiteral("16.00"));
        typeCell(*f, row, "019", QStringLiteral("3"));
        test::keepShot(*f, QStringLiteral("consignment_receipt"));
        save(*f, QStringLiteral("单据保存完毕! 单据号:"));
        const qint64 id = f->documentId();
        QVERIFY(id != 0);
        const RecordSet h =
            conn->query("SELECT BillCode, OperType, ReceiptID, ReceiptNum, SupplierCode, TransferWayCode, "
                        "TranCompanyCode FROM Gy_InOutMain WHERE InOutMainID = ?",
                        {id});
        QCOMPARE(h.first().string(5).trimmed(), QStringLiteral("T1"));
        QCOMPARE(h.first().string(6).trimmed(), QStringLiteral("C1"));
        QCOMPARE(h.first().string(0).trimmed(), QStringLiteral("1220"));
        QCOMPARE(h.first().string(1).trimmed(), QStringLiteral("代储入库"));
        QCOMPARE(h.first().toInt64(2), 70);
        QCOMPARE(h.first().string(3).trimmed(), QStringLiteral("SL70"));
        QCOMPARE(h.first().string(4).trimmed(), QStringLiteral("S1"));
        const RecordSet l = conn->query(
            "SELECT QuanReceipt, FactReceiptQuan, OutGasQuan, GradeCode FROM Gy_InOutSub WHERE InOutMainID = ?", {id});
        QCOMPARE(l.first().string(3).trimmed(), QStringLiteral("G1"));
        QCOMPARE(l.first().toDouble(0), 20.0);
        QCOMPARE(l.first().toDouble(1), 8.0);
        QCOMPARE(l.first().toDouble(2), 3.0);
        QVERIFY(f->press(QStringLiteral("shsh")));
        QCOMPARE(f->header().text(12), QStringLiteral("张三"));
        QCOMPARE(value("SELECT SUM(EndQuan) FROM Kf_NowQuan WHERE MNumber = 'M1'").toDouble(), 8.0);
        QCOMPARE(value("SELECT FactReceiptQuan FROM Cg_PurReciptSub WHERE PurReciptMainID = 70").toDouble(), 4.0);
        QVERIFY(f->close());

        // Shown again as stored.
        DocumentOpening shown;
        shown.mode = QStringLiteral("2");
        shown.id = id;
        shown.condition = QStringLiteral("a.InOutMainID = ?");
        shown.values = {id};
        auto again = test::openEntryForm<Kf_Consignment>(*frame, 1100, 600, shown);
        QCOMPARE(again->header().text(0), QStringLiteral("SL70"));
        QCOMPARE(again->header().text(4), QStringLiteral("华南纸业"));
        QCOMPARE(again->header().text(8), QStringLiteral("汽运"));
        QCOMPARE(again->header().tag(9), QStringLiteral("C1"));
        QCOMPARE(cell(*again, again->lines().fixedRows(), "007"), QStringLiteral("20"));
        QCOMPARE(cell(*again, again->lines().fixedRows(), "019"), QStringLiteral("3"));
        test::keepShot(*again, QStringLiteral("consignment_receipt_stored"));
        QVERIFY(again->close());
    }

    // A notice serial typed short is completed by the receipt notices' rule when box 0 is left;
    // a weighed notice line is received by its net weight with the line's own auxiliary
    // quantity. A change of warehouse empties every line's area code and name.
    // An emptied notice starts the document anew; an emptied warehouse takes its number along.
    void emptiedNoticeAndWarehouse()
    {
        auto f = test::openEntryForm<Kf_Consignment>(*frame, 1100, 600);
        typeBox(*f, 0, QStringLiteral("SL70"));
        const int row = f->lines().fixedRows();
        QCOMPARE(cell(*f, row, "001"), QStringLiteral("M1"));
        emptyBox(*f, 0);
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        QCOMPARE(cell(*f, row, "001"), QString());
        QCOMPARE(f->header().text(4), QString());
        typeBox(*f, 3, QStringLiteral("01"));
        QVERIFY(!f->header().text(2).isEmpty());
        emptyBox(*f, 3);
        QCOMPARE(f->header().text(2), QString());
        QCOMPARE(f->header().tag(3), QString());
        closeUnsaved(*f);
    }

    void shortNoticeNumberAndWarehouseChange()
    {
        Connection& c = *conn;
        c.exec(
            "UPDATE Gy_BillNumber SET Profix = 'SL', CodeLen = 4, BillCodeMode = 0, Glida = 0 WHERE BillCode = '1104'");
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_BillNumber WHERE BillCode = '1104'").toInt(), 1);
        c.exec("INSERT INTO Cg_PurReciptMain (PurReciptMainID, BillCode, PurReciptNum, WhCode, SupplierCode, Checker) "
               "VALUES (71, '1104', 'SL0071', '01', 'S1', '主管.李四')");
        c.exec("INSERT INTO Cg_PurReciptSub (PurReciptMainID, PurReciptSubID, Mnumber, Quantity, RegularQuan, HshNetW, "
               "FactReceiptQuan, IsPonderation, AssiQuan, PercentConversion1, PercentConversion2) "
               "VALUES (71, 1, 'M2', 100, 100, 98.5, 0, 1, 5, 1, 1)");
        auto f = test::openEntryForm<Kf_Consignment>(*frame, 1100, 600);
        typeBox(*f, 0, QStringLiteral("71"));
        QCOMPARE(f->header().text(0), QStringLiteral("SL0071"));
        QCOMPARE(f->header().tag(0), QStringLiteral("71"));
        const int row = f->lines().fixedRows();
        QCOMPARE(cell(*f, row, "001"), QStringLiteral("M2"));
        QCOMPARE(cell(*f, row, "011").toDouble(), 197.0);
        QCOMPARE(cell(*f, row, "016").toDouble(), 5.0);
        test::keepShot(*f, QStringLiteral("consignment_short_notice"));
        closeUnsaved(*f);

        c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName, ishqgl) VALUES ('02', ?, 1)", {QStringLiteral("二号库")});
        c.exec("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('001', '02')");
        auto g = test::openEntryForm<Kf_Consignment>(*frame, 1100, 600);
        typeBox(*g, 3, QStringLiteral("01"));
        typeCell(*g, row, "001", QStringLiteral("M1"));
        LineGrid& grid = g->lines();
        grid.setTextMatrix(row, StockStoreForm::AreaCode, QStringLiteral("A1"));
        grid.setTextMatrix(row, grid.findColumn(QStringLiteral("005")), QStringLiteral("一区"));
        typeBox(*g, 3, QStringLiteral("02"));
        QCOMPARE(g->header().tag(3), QStringLiteral("02"));
        QCOMPARE(grid.textMatrix(row, StockStoreForm::AreaCode), QString());
        QCOMPARE(cell(*g, row, "005"), QString());
        QCOMPARE(cell(*g, row, "001"), QStringLiteral("M1"));
        closeUnsaved(*g);
    }

    // A consignment receipt taken from a notice, then modified: its number and warehouse stay,
    // its notice box takes another notice, whose lines it shows, and the first again, which
    // offers what it has not received yet (the receipt's own quantities reach the notice only
    // with its audit). Saved, audited, unaudited, its notice emptied in a modify (a new
    // document, given up) and deleted; after each step the notices'
    // received quantities equal the sum over the audited receipts that name them, and the
    // window shows what is stored.
    void consignmentModifiedFromItsNotice()
    {
        Connection& c = *conn;
        c.exec("INSERT INTO Cg_PurReciptMain (PurReciptMainID, BillCode, PurReciptNum, WhCode, SupplierCode, Checker, "
               "NotCheck) VALUES (96, '1104', 'SL96', '01', 'S1', ?, 1), (97, '1104', 'SL97', '01', 'S1', ?, 1)",
               {QStringLiteral("主管.李四"), QStringLiteral("主管.李四")});
        c.exec("INSERT INTO Cg_PurReciptSub (PurReciptMainID, PurReciptSubID, Mnumber, Quantity, RegularQuan, "
               "FactReceiptQuan, IsPonderation) VALUES (96, 1, 'M1', 10, 10, 0, 0), (97, 1, 'M2', 4, 4, 0, 0)");
        // Two stock units make one purchase unit.
        const auto noticesMatchReceipts = [&] {
            for (const char* notice : {"96", "97"}) {
                const double audited =
                    value(QStringLiteral("SELECT COALESCE(SUM(s.FactReceiptQuan), 0) FROM Gy_InOutSub s "
                                         "JOIN Gy_InOutMain h ON h.InOutMainID = s.InOutMainID WHERE h.BillCode = "
                                         "'1220' AND TRIM(h.ReceiptID) = ? AND TRIM(COALESCE(h.KFChecker, '')) <> ''"),
                          {QString::fromLatin1(notice)})
                        .toDouble();
                QCOMPARE(value("SELECT SUM(FactReceiptQuan) FROM Cg_PurReciptSub WHERE PurReciptMainID = ?",
                               {QString::fromLatin1(notice)})
                             .toDouble(),
                         audited / 2);
            }
        };
        auto f = test::openEntryForm<Kf_Consignment>(*frame, 1100, 600);
        HeaderBoxPanel& h = f->header();
        const int row = f->lines().fixedRows();
        const auto shownAsStored = [&] {
            QCOMPARE(h.tag(0),
                     value("SELECT ReceiptID FROM Gy_InOutMain WHERE InOutMainID = ?", {f->documentId()})
                         .toString()
                         .trimmed());
            QCOMPARE(
                cell(*f, row, "011").toDouble(),
                value("SELECT FactReceiptQuan FROM Gy_InOutSub WHERE InOutMainID = ?", {f->documentId()}).toDouble());
        };
        typeBox(*f, 0, QStringLiteral("SL96"));
        QCOMPARE(cell(*f, row, "001"), QStringLiteral("M1"));
        typeCell(*f, row, "011", QStringLiteral("8"));
        typeCell(*f, row, "008", QStringLiteral("2"));
        save(*f, QStringLiteral("单据保存完毕! 单据号:"));
        const qint64 id = f->documentId();
        const QString number = h.text(2);
        shownAsStored();
        noticesMatchReceipts();

        QVERIFY(f->press(QStringLiteral("xg")));
        QCOMPARE(f->operStatus(), QStringLiteral("3"));
        QVERIFY(!h.box(2)->Enabled());
        QVERIFY(!h.box(3)->Enabled());
        QVERIFY(h.box(0)->Enabled());
        typeBox(*f, 0, QStringLiteral("SL97"));
        QCOMPARE(h.tag(0), QStringLiteral("97"));
        QCOMPARE(cell(*f, row, "001"), QStringLiteral("M2"));
        QCOMPARE(cell(*f, row, "011").toDouble(), 8.0);
        QCOMPARE(h.text(2), number);
        typeBox(*f, 0, QStringLiteral("SL96"));
        QCOMPARE(h.tag(0), QStringLiteral("96"));
        QCOMPARE(cell(*f, row, "001"), QStringLiteral("M1"));
        QCOMPARE(cell(*f, row, "011").toDouble(), 20.0);
        typeCell(*f, row, "008", QStringLiteral("2"));
        save(*f, QStringLiteral("单据保存完毕! 单据号:") + number);
        QCOMPARE(f->documentId(), id);
        QCOMPARE(value("SELECT BillNum FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toString().trimmed(), number);
        shownAsStored();
        noticesMatchReceipts();

        QVERIFY(f->press(QStringLiteral("shsh")));
        QCOMPARE(h.text(12), QStringLiteral("张三"));
        shownAsStored();
        noticesMatchReceipts();
        QCOMPARE(value("SELECT FactReceiptQuan FROM Cg_PurReciptSub WHERE PurReciptMainID = 96").toDouble(), 10.0);
        QVERIFY(f->press(QStringLiteral("shqs")));
        QCOMPARE(h.text(12), QString());
        noticesMatchReceipts();
        // Its notice emptied in a modify starts a new document; given up, the stored one is
        // shown as it was.
        QVERIFY(f->press(QStringLiteral("xg")));
        emptyBox(*f, 0);
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        QCOMPARE(cell(*f, row, "001"), QString());
        QVERIFY(f->press(QStringLiteral("fq")));
        QCOMPARE(f->documentId(), id);
        QCOMPARE(h.text(0), QStringLiteral("SL96"));
        shownAsStored();
        noticesMatchReceipts();
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前单据?"));
            QVERIFY(f->press(QStringLiteral("sc")));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toInt(), 0);
        noticesMatchReceipts();
        QVERIFY(f->close());
    }

    // A stored consignment receipt of a notice walked through by the clerk
    // (test::walkStoredDocument), the notice's deleted line typed again as the new one: its audit
    // receives onto the notice and brings in the stock of the lines it holds then only; the
    // unaudit and the delete give both back.
    void storedConsignmentModified()
    {
        Connection& c = *conn;
        c.exec("INSERT INTO Cg_PurReciptMain (PurReciptMainID, BillCode, PurReciptNum, WhCode, SupplierCode, Checker, "
               "NotCheck) VALUES (98, '1104', 'SL98', '01', 'S1', ?, 1)",
               {QStringLiteral("主管.李四")});
        c.exec("INSERT INTO Cg_PurReciptSub (PurReciptMainID, PurReciptSubID, Mnumber, Quantity, RegularQuan, "
               "FactReceiptQuan, IsPonderation) VALUES (98, 1, 'M1', 10, 10, 0, 0), (98, 2, 'M2', 4, 4, 0, 0)");
        // The stock positions it made go with it: the other tests count them.
        c.exec("DELETE FROM Kf_NowQuan");
        const auto dropped = qScopeGuard([&] { c.exec("DELETE FROM Kf_NowQuan"); });
        // Two stock units make one purchase unit.
        const auto received = [&](double m1, double m2) {
            for (const auto& [m, q] : {std::pair {"M1", m1}, std::pair {"M2", m2}}) {
                QCOMPARE(value("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan WHERE MNumber = ?",
                               {QString::fromLatin1(m)})
                             .toDouble(),
                         q);
                QCOMPARE(value("SELECT FactReceiptQuan FROM Cg_PurReciptSub WHERE PurReciptMainID = 98 "
                               "AND Mnumber = ?",
                               {QString::fromLatin1(m)})
                             .toDouble(),
                         q / 2);
            }
        };
        test::StoredWalk w;
        w.open = test::openerOf<Kf_Consignment>(*frame, 1100, 600);
        w.fillNew = [](DocumentEntryForm& f, int row) {
            typeBox(f, 0, QStringLiteral("SL98"));
            QCOMPARE(test::shownLines(f), 2);
            test::typeSteps(f, row, {"011=8", "008=2"});
        };
        w.remark(10, QStringLiteral("SELECT Remark FROM Gy_InOutMain WHERE InOutMainID = ?"));
        w.edit({"011=10", "008=3"}, {"001=M2", "011=6"}, QStringLiteral("009"), QStringLiteral("30.00"));
        w.changeAgain = [](DocumentEntryForm& f, int row) { test::typeSteps(f, row + 1, {"011=4"}); };
        w.lines = {"Gy_InOutSub", "InOutMainID", "InOutSubID", "FactReceiptQuan", "Price", "EMoney"};
        w.lines.quantityKey = QStringLiteral("011");
        w.check = [&](const QList<double>& q) { received(q[0], q[1]); };
        w.audited = {10, 6};
        w.auditedAgain = {10, 4};
        test::walkStoredDocument(c, w);
    }

    // The consignment receipt list opens a listed receipt in this window once the section's keys
    // are served.
    void consignmentFromList()
    {
        const qint64 id = value("SELECT MAX(InOutMainID) FROM Gy_InOutMain WHERE BillCode = '1220'").toLongLong();
        QVERIFY(id != 0);
        ckPublicDispatcher();
        ListOpening at;
        at.mode = QStringLiteral("2");
        at.id = id;
        at.condition = {QStringLiteral("a.InOutMainID = ?"), {id}};
        QString notice;
        TestDialogScript script;
        script.form(QStringLiteral("Kf_Consignment"), [&](QWidget& w) {
            notice = static_cast<Kf_Consignment&>(w).header().text(0);
            w.close();
        });
        QVERIFY(!openReceiptFromList(*frame, consignmentReceiptBill, at, nullptr));
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QCOMPARE(notice, QStringLiteral("SL70"));
    }

    // A new receipt from a notice that is not exempt asks about the materials not inspected once
    // its checks passed: Cancel saves nothing and the document stays new, OK saves it. Saved, it
    // is not asked again.
    void inspectionAskedBeforeSaving()
    {
        auto f = test::openEntryForm<Kf_Consignment>(*frame, 1100, 600);
        typeBox(*f, 0, QStringLiteral("SL72"));
        const int row = f->lines().fixedRows();
        QCOMPARE(cell(*f, row, "001"), QStringLiteral("M2"));
        const QString question = QStringLiteral("下列物料没有进行检验且不是免检产品，是否入库？\n\n     M2  物料M2");
        const int before = value("SELECT COUNT(*) FROM Gy_InOutMain").toInt();
        {
            TestDialogScript script;
            script.message(question, kAnswerCancel);
            QTest::keyClick(f.get(), Qt::Key_F6);
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QCOMPARE(script.messages().first(), question);
        }
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutMain").toInt(), before);
        {
            TestDialogScript script;
            script.message(question, kAnswerOk).message(QStringLiteral("单据保存完毕! 单据号:"));
            QTest::keyClick(f.get(), Qt::Key_F6);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutMain").toInt(), before + 1);
        QVERIFY(f->press(QStringLiteral("xg")));
        save(*f, QStringLiteral("单据保存完毕! 单据号:"));
        QVERIFY(f->close());
    }

    // The save checks line by line, the same material on another line first: two lines of M1
    // around a line refused by the layout are refused at the first of them.
    void duplicateMaterialCheckedFirst()
    {
        auto f = test::openEntryForm<Kf_Consignment>(*frame, 1100, 600);
        typeBox(*f, 3, QStringLiteral("01"));
        typeBox(*f, 4, QStringLiteral("S1"));
        LineGrid& g = f->lines();
        const int row = g.fixedRows();
        const QStringList materials {"M1", "M2", "M1"};
        const QStringList received {"5", "", "5"};
        for (int i = 0; i < 3; ++i) {
            g.setTextMatrix(row + i, 0, QStringLiteral("*"));
            g.setTextMatrix(row + i, g.findColumn(QStringLiteral("001")), materials.at(i));
            g.setTextMatrix(row + i, g.findColumn(QStringLiteral("011")), received.at(i));
        }
        save(*f, QStringLiteral("(第 1 行分录)-物料编码重复!"));
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        closeUnsaved(*f);
    }

    void openingReceipt()
    {
        auto f = test::openEntryForm<KF_FrmStartStockIn>(*frame, 1100, 600);
        typeBox(*f, 3, QStringLiteral("01"));
        typeBox(*f, 4, QStringLiteral("S1"));
        const int row = f->lines().fixedRows();
        typeCell(*f, row, "001", QStringLiteral("M2"));
        typeCell(*f, row, "011", QStringLiteral("6"));
        save(*f, QStringLiteral("单据保存完毕! 单据号:"));
        const qint64 id = f->documentId();
        const RecordSet h =
            conn->query("SELECT BillCode, kjYear, Period FROM Gy_InOutMain WHERE InOutMainID = ?", {id});
        QCOMPARE(h.first().string(0).trimmed(), QStringLiteral("1211"));
        QCOMPARE(h.first().toInt(2), 1);
        QVERIFY(f->press(QStringLiteral("shsh")));
        QCOMPARE(value("SELECT COUNT(*) FROM Kf_NowQuan WHERE MNumber = 'M2'").toInt(), 0);
        test::keepShot(*f, QStringLiteral("opening_receipt"));
        QVERIFY(f->close());
    }

    // Modified, an opening receipt made from a notice keeps its notice, number, warehouse and
    // supplier; one without a notice lets its supplier change.
    void openingReceiptModified_data()
    {
        QTest::addColumn<bool>("fromNotice");
        QTest::newRow("from a notice") << true;
        QTest::newRow("without") << false;
    }
    void openingReceiptModified()
    {
        QFETCH(bool, fromNotice);
        auto f = test::openEntryForm<KF_FrmStartStockIn>(*frame, 1100, 600);
        if (fromNotice) {
            typeBox(*f, 0, QStringLiteral("SL70"));
        } else {
            typeBox(*f, 3, QStringLiteral("01"));
            typeBox(*f, 4, QStringLiteral("S1"));
            typeCell(*f, f->lines().fixedRows(), "001", QStringLiteral("M2"));
            typeCell(*f, f->lines().fixedRows(), "011", QStringLiteral("6"));
        }
        save(*f, QStringLiteral("单据保存完毕! 单据号:"));
        QVERIFY(f->press(QStringLiteral("xg")));
        QCOMPARE(f->operStatus(), QStringLiteral("3"));
        for (int box : {0, 2, 3})
            QVERIFY(!f->header().box(box)->Enabled());
        QCOMPARE(f->header().box(4)->Enabled(), !fromNotice);
        save(*f, QStringLiteral("单据保存完毕! 单据号:"));
        QVERIFY(f->close());
    }

    // A stored opening receipt walked through by the clerk (test::walkStoredDocument), the deleted
    // line typed again as the new one: it stays in the opening period and its audit moves no
    // stock.
    void storedOpeningReceiptModified()
    {
        Connection& c = *conn;
        const double stockBefore = value("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan").toDouble();
        test::StoredWalk w;
        w.open = test::openerOf<KF_FrmStartStockIn>(*frame, 1100, 600);
        w.fillNew = [](DocumentEntryForm& f, int row) {
            typeBox(f, 3, QStringLiteral("01"));
            typeBox(f, 4, QStringLiteral("S1"));
            test::typeSteps(f, row, {"001=M1", "011=6", "008=2"});
            test::typeSteps(f, row + 1, {"001=M2", "011=3"});
        };
        w.remark(10, QStringLiteral("SELECT Remark FROM Gy_InOutMain WHERE InOutMainID = ?"));
        w.edit({"011=7", "008=3"}, {"001=M2", "011=4"}, QStringLiteral("009"), QStringLiteral("21.00"));
        w.changeAgain = [](DocumentEntryForm& f, int row) { test::typeSteps(f, row + 1, {"011=5"}); };
        w.lines = {"Gy_InOutSub", "InOutMainID", "InOutSubID", "FactReceiptQuan", "Price", "EMoney"};
        w.lines.quantityKey = QStringLiteral("011");
        w.moved = [&](test::StoredWalk::Moment m, DocumentEntryForm*, qint64 id) {
            if (m == test::StoredWalk::Changed)
                QCOMPARE(value("SELECT Period FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toInt(), 1);
            QCOMPARE(value("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan").toDouble(), stockBefore);
        };
        test::walkStoredDocument(c, w);
    }

    // Box 0's lookup lists the audited, open notices of the operator's warehouses and of the
    // document's colour; the operator's code, a quote in it, is a value like any other. The
    // notice chosen is checked at once and fills the warehouse and the lines.
    void noticeLookupOfTheOperator_data()
    {
        QTest::addColumn<bool>("red");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("id");
        QTest::newRow("blue: receipt notices") << false << QStringList {QStringLiteral("SL91")} << QStringLiteral("91");
        QTest::newRow("red: return notices") << true << QStringList {QStringLiteral("TH94")} << QStringLiteral("94");
    }
    void noticeLookupOfTheOperator()
    {
        QFETCH(bool, red);
        QFETCH(QStringList, listed);
        QFETCH(QString, id);
        const QString me = QStringLiteral("0'9");
        Connection& c = *conn;
        if (value("SELECT COUNT(*) FROM Gy_Whlimit WHERE czybm = ?", {me}).toInt() == 0) {
            addOperator(me, QStringLiteral("赵九"), QStringLiteral("01"), QString());
            addWarehouse(QStringLiteral("09"), QStringLiteral("九号库"), false);
            c.exec("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES (?, '09')", {me});
            // SL92 is not audited, SL93 frozen, SL95 received in full; SL70 stands in another's warehouse.
            c.exec(
                "INSERT INTO Cg_PurReciptMain (PurReciptMainID, BillCode, PurReciptNum, WhCode, SupplierCode, Checker, "
                "FreezeFlag, ReceiptFlag) VALUES (91, '1104', 'SL91', '09', 'S1', ?, 0, 0), "
                "(92, '1104', 'SL92', '09', 'S1', '', 0, 0), (93, '1104', 'SL93', '09', 'S1', ?, 1, 0), "
                "(95, '1104', 'SL95', '09', 'S1', ?, 0, 1), (94, '1105', 'TH94', '09', 'S1', ?, 0, 0)",
                {QStringLiteral("主管.李四"), QStringLiteral("主管.李四"), QStringLiteral("主管.李四"),
                 QStringLiteral("主管.李四")});
            c.exec("INSERT INTO Cg_PurReciptSub (PurReciptMainID, PurReciptSubID, Mnumber, Quantity, RegularQuan, "
                   "FactReceiptQuan, IsPonderation) VALUES (91, 1, 'M1', 5, 5, 0, 0), (94, 1, 'M1', -3, -3, 0, 0)");
        }
        saveLogin(me, QStringLiteral("01"), kDate);
        startStockFrame();
        auto f = test::openEntryForm<Kf_Consignment>(*frame, 1100, 600);
        if (red)
            QTest::mouseClick(f->redOption(), Qt::LeftButton);
        const QStringList got = test::pickFirstInBoxLookup(*f, 0);
        QCOMPARE(got, listed);
        QCOMPARE(f->header().text(0), listed.first());
        QCOMPARE(f->header().tag(0), id);
        QCOMPARE(f->header().text(3), QStringLiteral("九号库"));
        QCOMPARE(cell(*f, f->lines().fixedRows(), "001"), QStringLiteral("M1"));
        test::keepShot(
            *f, red ? QStringLiteral("consignment_return_notice_lookup") : QStringLiteral("consignment_notice_lookup"));
        closeUnsaved(*f);
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), kDate);
    }
};

QTEST_MAIN(TstOpeningForms)
#include "tst_opening_forms.moc"
