// A storekeeper's day through Stockvale, opened the way the shell opens it: the library made by
// its class identifier, each function key opened through it. Opening stock and an opening
// purchase receipt; a consignment receipt from an audited receipt notice; an other receipt with
// a batch line, a graded line, a line of a material with an auxiliary unit and one of a material
// that is not purchased; an other issue of that stock; the list of each kind; a transfer to a
// second warehouse whose issue and receipt the other-issue and other-receipt windows audit.
// Between the steps the stored rows a clerk relies on: the document's kind and operation, its
// auditor, the stock and the notice's received quantity.
//
// With QORV_SCREENSHOT_DIR set every window is kept as a picture at each step, numbered in the
// order of the road.
//
// A few rules of these windows are still being built; their checks stand as the windows must
// behave and are marked as expected failures until then.

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <initializer_list>
#include <utility>

#include "common/forms/doclist/document_list_window.h"
#include "common/forms/doclist/query_dialog.h"
#include "common/forms/docform/document_entry_form.h"
#include "common/windows/stockforms/kf_frm_dbd.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/plugins/section_library.h"
#include "tests/road/road_walk.h"
#include "tests/support/document_list_test.h"
#include "tests/support/entry_form.h"
#include "tests/support/installation.h"
#include "tests/support/screenshots.h"

using namespace qorv;
using test::cell;
using test::kSaved;
using test::pressQuietly;
using test::typeBox;
using test::typeCell;
using test::typeLine;

namespace {

const QString kDate = QStringLiteral("2026-05-20");
const QString kClerk = QStringLiteral("仓管.张三");

// Whatever editor the grid holds open is emptied and committed.
void commitEmptyEditor(LineGrid& g)
{
    if (QLineEdit* editor = test::cellEditor(g)) {
        editor->clear();
        QTest::keyClick(editor, Qt::Key_Return);
    }
}

void pressF6(DocumentEntryForm& f, const QString& message)
{
    TestDialogScript script;
    script.message(message);
    QTest::keyClick(&f, Qt::Key_F6);
    QVERIFY2(script.finished(), qPrintable(script.report()));
}

}   // namespace

class TstStorekeeperRoad : public QObject, public test::RoadWalk
{
    Q_OBJECT

    qint64 openingStock = 0;
    qint64 openingReceipt = 0;
    qint64 consignment = 0;
    qint64 otherIn = 0;
    qint64 otherOut = 0;

    double stock(const char* material, const char* batch = "")
    {
        return conn
            ->scalar("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan WHERE MNumber = ? AND WhCode = '01' "
                     "AND TRIM(COALESCE(BatchNum, '')) = ?",
                     {QString::fromLatin1(material), QString::fromLatin1(batch)})
            .toDouble();
    }

    double noticeReceived()
    {
        return conn->scalar("SELECT FactReceiptQuan FROM Cg_PurReciptSub WHERE PurReciptMainID = 70").toDouble();
    }

    // "BillCode|OperType|KFChecker" of a stock document.
    QString stored(qint64 id)
    {
        const RecordSet h =
            conn->query("SELECT BillCode, OperType, KFChecker FROM Gy_InOutMain WHERE InOutMainID = ?", {id});
        if (h.isEmpty())
            return QStringLiteral("<none>");
        return QStringList {h.first().string(0).trimmed(), h.first().string(1).trimmed(), h.first().string(2).trimmed()}
            .join(QLatin1Char('|'));
    }

    // Opens Stockvale's `key` as the shell does; the window `window` (modal or modeless) driven
    // by `clerk` and closed after it.
    void openKey(const QString& key, const QString& window, bool modal,
                 const std::function<void(DocumentEntryForm&)>& clerk)
    {
        RoadWalk::openKey(kStockvaleClassId, key, window, modal, [&](QWidget& w) {
            w.resize(1150, 620);
            clerk(static_cast<DocumentEntryForm&>(w));
        });
    }

    // Opens the list `key` as the shell does, its conditions dialog answered with OK over every
    // date; the ids the list shows.
    QList<qint64> openList(const QString& key, const QString& name)
    {
        SectionCreation created = createSectionLibrary(kStockvaleClassId);
        if (!created) {
            QTest::qFail(qPrintable(created.error), __FILE__, __LINE__);
            return {};
        }
        TestDialogScript script;
        script.form(QStringLiteral("QueryDialog"), [&](QWidget& w) {
            auto& q = static_cast<QueryDialog&>(w);
            for (const int box : q.options().loginDateBoxes)
                q.setText(box, QString());
            shot(q, name + QStringLiteral("_query"));
            q.QdCommand->click();
        });
        created.instance->Zxxymk(key);
        if (!script.finished()) {
            QTest::qFail(qPrintable(script.report()), __FILE__, __LINE__);
            return {};
        }
        auto* list = static_cast<DocumentListWindow*>(test::shownWindow(QStringLiteral("DocumentListWindow")));
        if (!list) {
            QTest::qFail("the list is not shown", __FILE__, __LINE__);
            return {};
        }
        if (!QTest::qWaitFor([&] { return !list->Timer1->isActive(); })) {
            QTest::qFail("the list did not load", __FILE__, __LINE__);
            return {};
        }
        list->finishLoad();
        list->resize(1150, 420);
        shot(*list, name);
        const QList<qint64> ids = test::listedDocumentIds(*list);
        list->close();
        return ids;
    }

    // Audited, unaudited and audited again, the stored auditor and `stockAfter` (the stock of the
    // audited document) checked at each press.
    void auditRound(DocumentEntryForm& f, int auditorBox, const std::function<void(bool audited)>& stockAfter,
                    const QString& name)
    {
        for (const bool audit : {true, false, true}) {
            pressQuietly(f, audit ? "shsh" : "shqs");
            QCOMPARE(f.header().text(auditorBox), audit ? QStringLiteral("张三") : QString());
            QCOMPARE(stored(f.documentId()).section(QLatin1Char('|'), 2), audit ? kClerk : QString());
            stockAfter(audit);
            if (QTest::currentTestFailed())
                return;
        }
        shot(f, name + QStringLiteral("_audited"));
    }

private slots:
    void initTestCase()
    {
        openRoad(QStringLiteral("DBSTOREROAD"), QStringLiteral("张三"), QStringLiteral("仓管"),
                 {"Kf_StartInput",        "Kf_StartInput_edit",    "Kf_StartInputList",   "Kf_StartStockIn",
                  "Kf_StartStockIn_edit", "Kf_StartStockIn_check", "Kf_StartStockInList", "Kf_Consignment",
                  "Kf_ConsignmentEdit",   "Kf_ConsignmentCheck",   "Kf_ConsignmentList",  "Kf_OtherIn",
                  "Kf_OtherIn_edit",      "Kf_OtherIn_check",      "Kf_OtherInList",      "Kf_OtherOut",
                  "Kf_OtherOut_edit",     "Kf_OtherOut_check",     "Kf_OtherOutList",     "Kf_DBD",
                  "Kf_DBD_edit",          "Kf_DBD_check"},
                 2026);
        if (QTest::currentTestFailed())
            return;
        Connection& c = *conn;
        c.exec("UPDATE Gy_kjrlb SET beginflag = CASE WHEN Period = 1 THEN 1 ELSE 0 END");
        // Audits post stock; batches, storage areas and auxiliary units are kept; the
        // initialisation is still open.
        setOption("KF", "KFInit", "0");
        setOption("KF", "KF_Check", "1");
        setOption("KF", "KF_Batch", "1");
        setOption("KF", "KF_Area", "1");
        setOption("gy", "assiunit", "1");

        addRawMaterialStore();
        c.exec("INSERT INTO Gy_Supplier (SupplierCode, SupplierName) VALUES ('S1', ?)", {QStringLiteral("华南纸业")});
        for (const Material& m :
             {Material {"M1", "胶版纸", "张", 1, 0, 0, 0}, Material {"M2", "铜版纸", "张", 1, 1, 0, 0},
              Material {"M3", "油墨", "千克", 1, 0, 1, 0}, Material {"M4", "纸箱", "个", 1, 0, 0, 1},
              Material {"M5", "废纸边", "千克", 0, 0, 0, 0}})
            addMaterial(m);
        c.exec("INSERT INTO Gy_UnitConver (mnumber, AssiUnitCode, AssiUnitName, ConverRate1, ConverRate2, DefaultFlag) "
               "VALUES ('M4', 'X', ?, 12, 1, 1)",
               {QStringLiteral("箱")});
        // An audited receipt notice, not exempt from inspection: 10 of M1 to receive.
        c.exec("INSERT INTO Cg_PurReciptMain (PurReciptMainID, BillCode, PurReciptNum, WhCode, SupplierCode, Checker, "
               "NotCheck) VALUES (70, '1104', 'SL70', '01', 'S1', ?, 0)",
               {QStringLiteral("主管.李四")});
        c.exec("INSERT INTO Cg_PurReciptSub (PurReciptMainID, PurReciptSubID, Mnumber, Quantity, RegularQuan, "
               "FactReceiptQuan, IsPonderation) VALUES (70, 1, 'M1', 10, 10, 0, 0)");
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), kDate);
    }

    void cleanupTestCase() { closeAccountSet(); }

    // The opening stock typed and saved into its own tables; no current stock yet. The opening
    // purchase receipt typed, saved into the opening period and audited, unaudited and audited
    // again without stock.
    void openingDocuments()
    {
        openKey(QStringLiteral("Kf_StartInput"), QStringLiteral("KF_StartInput"), false, [&](DocumentEntryForm& f) {
            QCOMPARE(f.operStatus(), QStringLiteral("2"));
            typeBox(f, 1, QStringLiteral("01"));
            QCOMPARE(f.header().text(1), QStringLiteral("原料库"));
            typeBox(f, 2, QStringLiteral("S1"));
            QCOMPARE(f.header().text(2), QStringLiteral("华南纸业"));
            const int row = f.lines().fixedRows();
            typeCell(f, row, "001", QStringLiteral("M1"));
            QCOMPARE(cell(f, row, "002"), QStringLiteral("胶版纸"));
            typeCell(f, row, "005", QStringLiteral("A1"));
            QCOMPARE(cell(f, row, "005"), QStringLiteral("一区"));
            typeLine(f, row, {{"007", "5"}, {"008", "2"}});
            QCOMPARE(cell(f, row, "009").toDouble(), 10.0);
            typeLine(f, row + 1, {{"001", "M2"}, {"005", "A1"}, {"006", "B0"}, {"007", "3"}});
            shot(f, QStringLiteral("opening_stock_typed"));
            pressF6(f, kSaved);
            openingStock = f.documentId();
            QVERIFY(openingStock != 0);
            shot(f, QStringLiteral("opening_stock_saved"));
            const RecordSet h = conn->query("SELECT BillCode, WhCode, BillNum FROM KF_StartMain WHERE StartMainId = ?",
                                            {f.documentId()});
            QCOMPARE(h.count(), 1);
            QCOMPARE(h.first().string(0).trimmed(), QStringLiteral("1213"));
            QCOMPARE(h.first().string(1).trimmed(), QStringLiteral("01"));
            QCOMPARE(f.header().text(0), h.first().string(2).trimmed());
            QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Kf_StartSub WHERE StartMainId = ?", {f.documentId()}).toInt(),
                     2);
        });
        QCOMPARE(stock("M1"), 0.0);

        openKey(
            QStringLiteral("Kf_StartStockIn"), QStringLiteral("KF_FrmStartStockIn"), false, [&](DocumentEntryForm& f) {
                typeBox(f, 3, QStringLiteral("01"));
                typeBox(f, 4, QStringLiteral("S1"));
                const int row = f.lines().fixedRows();
                typeLine(f, row, {{"001", "M1"}, {"005", "A1"}, {"011", "6"}});
                shot(f, QStringLiteral("opening_receipt_typed"));
                pressF6(f, kSaved);
                openingReceipt = f.documentId();
                QVERIFY(openingReceipt != 0);
                QCOMPARE(stored(openingReceipt), QStringLiteral("1211|采购入库|"));
                QCOMPARE(
                    conn->scalar("SELECT Period FROM Gy_InOutMain WHERE InOutMainID = ?", {openingReceipt}).toInt(), 1);
                auditRound(
                    f, 12, [&](bool) { QCOMPARE(stock("M1"), 0.0); }, QStringLiteral("opening_receipt"));
            });
    }

    // The consignment receipt from the notice: box 0 takes it, its line fills, the notice's
    // quantity stays as the notice has it; saved after the inspection question, audited (stock
    // in, the notice's received quantity up), unaudited (both back) and audited again.
    void consignmentReceipt()
    {
        openKey(QStringLiteral("Kf_Consignment"), QStringLiteral("Kf_Consignment"), true, [&](DocumentEntryForm& f) {
            QCOMPARE(f.header().text(1), kDate);
            typeBox(f, 0, QStringLiteral("SL70"));
            QCOMPARE(f.header().tag(0), QStringLiteral("70"));
            QCOMPARE(f.header().text(3), QStringLiteral("原料库"));
            QCOMPARE(f.header().text(4), QStringLiteral("华南纸业"));
            const int row = f.lines().fixedRows();
            QCOMPARE(cell(f, row, "001"), QStringLiteral("M1"));
            QCOMPARE(cell(f, row, "002"), QStringLiteral("胶版纸"));
            QCOMPARE(cell(f, row, "007").toDouble(), 10.0);
            shot(f, QStringLiteral("consignment_from_notice"));

            // The notice's quantity: no editor opens on it.
            LineGrid& g = f.lines();
            g.setFocus();
            g.select(row, g.findColumn(QStringLiteral("007")));
            QTest::keyClick(&g, Qt::Key_Space);
            QVERIFY(!test::cellEditor(g));
            if (QLineEdit* editor = test::cellEditor(g))
                QTest::keyClick(editor, Qt::Key_Escape);
            QCOMPARE(cell(f, row, "007").toDouble(), 10.0);

            typeLine(f, row, {{"005", "A1"}, {"011", "8"}, {"008", "2"}});
            QCOMPARE(cell(f, row, "009").toDouble(), 16.0);
            shot(f, QStringLiteral("consignment_typed"));
            {
                TestDialogScript script;
                script
                    .message(QStringLiteral("下列物料没有进行检验且不是免检产品，是否入库？\n\n     M1  胶版纸"),
                             kAnswerOk)
                    .message(kSaved);
                QTest::keyClick(&f, Qt::Key_F6);
                QVERIFY2(script.finished(), qPrintable(script.report()));
            }
            consignment = f.documentId();
            QVERIFY(consignment != 0);
            QCOMPARE(stored(consignment), QStringLiteral("1220|代储入库|"));
            QCOMPARE(
                conn->scalar("SELECT ReceiptID FROM Gy_InOutMain WHERE InOutMainID = ?", {consignment}).toLongLong(),
                70);
            QCOMPARE(noticeReceived(), 0.0);
            shot(f, QStringLiteral("consignment_saved"));
            auditRound(
                f, 12,
                [&](bool audited) {
                    QCOMPARE(stock("M1"), audited ? 8.0 : 0.0);
                    QCOMPARE(noticeReceived(), audited ? 8.0 : 0.0);
                },
                QStringLiteral("consignment"));
        });
    }

    // The other receipt: a new document is of operation "其它入库"; a batch line, a graded line
    // (left without its grade, refused), a line of a material kept in boxes of twelve and one of a
    // material never purchased; saved, audited (stock in by batch), unaudited and audited again.
    void otherReceipt()
    {
        openKey(QStringLiteral("Kf_OtherIn"), QStringLiteral("KF_FrmOtherIn"), true, [&](DocumentEntryForm& f) {
            QCOMPARE(f.operStatus(), QStringLiteral("2"));
            QCOMPARE(f.header().text(0), kDate);
            QCOMPARE(f.header().text(9), QStringLiteral("张三"));
            QCOMPARE(f.header().text(3), QStringLiteral("其它入库"));
            typeBox(f, 1, QStringLiteral("01"));
            QCOMPARE(f.header().text(1), QStringLiteral("原料库"));
            typeBox(f, 5, QStringLiteral("Q1"));
            QCOMPARE(f.header().text(5), QStringLiteral("其它收发"));
            shot(f, QStringLiteral("other_receipt_new"));

            const int row = f.lines().fixedRows();
            typeLine(f, row, {{"001", "M2"}, {"005", "A1"}, {"006", "B1"}, {"007", "5"}, {"008", "3"}});
            QCOMPARE(cell(f, row, "009").toDouble(), 15.0);

            typeLine(f, row + 1, {{"001", "M3"}, {"005", "A1"}, {"007", "2"}});
            {
                TestDialogScript script;
                script.message(QStringLiteral("此物料需要等级管理，质量等级不能为空!"));
                LineGrid& g = f.lines();
                g.setFocus();
                g.select(row + 2, g.findColumn(QStringLiteral("001")));
                QVERIFY2(script.finished(), qPrintable(script.report()));
                shot(f, QStringLiteral("other_receipt_grade_refused"));
            }
            typeCell(f, row + 1, "017", QStringLiteral("A"));
            QCOMPARE(cell(f, row + 1, "017"), QStringLiteral("一等品"));

            typeCell(f, row + 2, "001", QStringLiteral("M4"));
            QCOMPARE(cell(f, row + 2, "013"), QStringLiteral("箱"));
            typeLine(f, row + 2, {{"005", "A1"}, {"007", "24"}});

            typeCell(f, row + 3, "001", QStringLiteral("M5"));
            QCOMPARE(cell(f, row + 3, "002"), QStringLiteral("废纸边"));
            typeLine(f, row + 3, {{"005", "A1"}, {"007", "7"}});
            shot(f, QStringLiteral("other_receipt_typed"));

            pressF6(f, kSaved);
            otherIn = f.documentId();
            QVERIFY(otherIn != 0);
            QCOMPARE(stored(otherIn), QStringLiteral("1203|其它入库|"));
            QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Gy_InOutSub WHERE InOutMainID = ?", {otherIn}).toInt(), 4);
            auditRound(
                f, 10,
                [&](bool audited) {
                    QCOMPARE(stock("M2", "B1"), audited ? 5.0 : 0.0);
                    QCOMPARE(stock("M3"), audited ? 2.0 : 0.0);
                    QCOMPARE(stock("M5"), audited ? 7.0 : 0.0);
                },
                QStringLiteral("other_receipt"));
        });
    }

    // The other issue of the received batch: a new document is of operation "其它出库"; the
    // quantity of a batch line waits for its batch; a quantity beyond the stock is refused with
    // the stock; saved, audited (stock down), unaudited (back) and audited again.
    void otherIssue()
    {
        openKey(QStringLiteral("Kf_OtherOut"), QStringLiteral("KF_FrmOtherOut"), true, [&](DocumentEntryForm& f) {
            QCOMPARE(f.header().text(0), kDate);
            QCOMPARE(f.header().text(3), QStringLiteral("其它出库"));
            typeBox(f, 1, QStringLiteral("01"));
            typeBox(f, 5, QStringLiteral("Q1"));
            shot(f, QStringLiteral("other_issue_new"));

            const int row = f.lines().fixedRows();
            typeLine(f, row, {{"001", "M2"}, {"005", "A1"}});
            {
                TestDialogScript script;
                script.message(QStringLiteral("请先输入批号!"));
                typeCell(f, row, "007", QStringLiteral("3"));
                QVERIFY2(script.finished(), qPrintable(script.report()));
                QCOMPARE(f.lines().col(), f.lines().findColumn(QStringLiteral("006")));
                shot(f, QStringLiteral("other_issue_batch_first"));
                commitEmptyEditor(f.lines());
            }
            typeCell(f, row, "006", QStringLiteral("B1"));
            {
                TestDialogScript script;
                script.message(QStringLiteral("您要出库的数量大于现存量,现存量为:5"));
                typeCell(f, row, "007", QStringLiteral("9"));
                QVERIFY2(script.finished(), qPrintable(script.report()));
            }
            QLineEdit* editor = test::cellEditor(f.lines());
            QVERIFY(editor);
            editor->setText(QStringLiteral("4"));
            QTest::keyClick(editor, Qt::Key_Return);
            QCOMPARE(cell(f, row, "007"), QStringLiteral("4"));
            shot(f, QStringLiteral("other_issue_typed"));

            pressF6(f, kSaved);
            otherOut = f.documentId();
            QVERIFY(otherOut != 0);
            QCOMPARE(stored(otherOut), QStringLiteral("1206|其它出库|"));
            QCOMPARE(conn->scalar("SELECT FactIssueQuan FROM Gy_InOutSub WHERE InOutMainID = ?", {otherOut}).toDouble(),
                     4.0);
            auditRound(
                f, 10, [&](bool audited) { QCOMPARE(stock("M2", "B1"), audited ? 1.0 : 5.0); },
                QStringLiteral("other_issue"));
        });
    }

    // Each kind's list, opened through its key, shows the day's documents.
    void listsShowTheDay()
    {
        QCOMPARE(openList(QStringLiteral("Kf_OtherInList"), QStringLiteral("other_receipt_list")),
                 QList<qint64> {otherIn});
        QCOMPARE(openList(QStringLiteral("Kf_OtherOutList"), QStringLiteral("other_issue_list")),
                 QList<qint64> {otherOut});
        QCOMPARE(openList(QStringLiteral("Kf_ConsignmentList"), QStringLiteral("consignment_list")),
                 QList<qint64> {consignment});
        QCOMPARE(openList(QStringLiteral("Kf_StartStockInList"), QStringLiteral("opening_receipt_list")),
                 QList<qint64> {openingReceipt});
        QCOMPARE(openList(QStringLiteral("Kf_StartInputList"), QStringLiteral("opening_stock_list")),
                 QList<qint64> {openingStock});
    }

    // A transfer of M1 from the raw-material warehouse's area to the workshop warehouse: typed,
    // saved and audited in the transfer window (its issue and receipt written unaudited, no
    // stock moved); the issue audited in the other-issue window, the receipt in the
    // other-receipt window, each moving its warehouse's stock; the transfer's unaudit then
    // refused.
    void transferBetweenWarehouses()
    {
        Connection& c = *conn;
        c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName, ishqgl) VALUES ('02', ?, 0)", {QStringLiteral("车间库")});
        c.exec("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('001', '02')");
        const double before = stockOf("01", "M1");
        QVERIFY(before >= 3);
        openKey(QStringLiteral("Kf_DBD"), QStringLiteral("KF_FrmDBD"), false, [&](DocumentEntryForm& f) {
            QCOMPARE(f.operStatus(), QStringLiteral("2"));
            QVERIFY(f.header().text(KF_FrmDBD::NumberBox).startsWith(QStringLiteral("DB")));
            typeBox(f, KF_FrmDBD::WhOutBox, QStringLiteral("01"));
            typeBox(f, KF_FrmDBD::WhInBox, QStringLiteral("02"));
            QCOMPARE(f.header().text(KF_FrmDBD::WhInBox), QStringLiteral("车间库"));
            const int row = f.lines().fixedRows();
            typeLine(f, row, {{"001", "M1"}, {"005", "A1"}, {"008", "3"}});
            QCOMPARE(cell(f, row, "005"), QStringLiteral("一区"));
            shot(f, QStringLiteral("transfer_typed"));
            pressF6(f, kSaved);
            const qint64 transfer = f.documentId();
            QVERIFY(transfer != 0);
            pressQuietly(f, "shsh");
            shot(f, QStringLiteral("transfer_audited"));
            const qint64 issue =
                c.scalar("SELECT OutMainId FROM KF_MoveMain WHERE MoveMainID = ?", {transfer}).toLongLong();
            const qint64 receipt =
                c.scalar("SELECT InMainId FROM KF_MoveMain WHERE MoveMainID = ?", {transfer}).toLongLong();
            QCOMPARE(stored(issue), QStringLiteral("1206|调拨出库|"));
            QCOMPARE(stored(receipt), QStringLiteral("1203|调拨入库|"));
            QCOMPARE(stockOf("01", "M1"), before);

            // The warehouses' own windows, the transfer's still open.
            openKey(QStringLiteral("Kf_OtherOut"), QStringLiteral("KF_FrmOtherOut"), true, [&](DocumentEntryForm& o) {
                pressQuietly(o, "fq");
                pressQuietly(o, "last");
                QCOMPARE(o.documentId(), issue);
                QCOMPARE(o.header().text(3), QStringLiteral("调拨出库"));
                pressQuietly(o, "shsh");
                QCOMPARE(o.header().text(10), QStringLiteral("张三"));
                shot(o, QStringLiteral("transfer_issue_audited"));
            });
            QCOMPARE(stockOf("01", "M1"), before - 3);
            QCOMPARE(stockOf("02", "M1"), 0.0);
            openKey(QStringLiteral("Kf_OtherIn"), QStringLiteral("KF_FrmOtherIn"), true, [&](DocumentEntryForm& r) {
                pressQuietly(r, "fq");
                pressQuietly(r, "last");
                QCOMPARE(r.documentId(), receipt);
                QCOMPARE(r.header().text(1), QStringLiteral("车间库"));
                pressQuietly(r, "shsh");
                shot(r, QStringLiteral("transfer_receipt_audited"));
            });
            QCOMPARE(stockOf("02", "M1"), 3.0);
            QCOMPARE(stored(receipt), QStringLiteral("1203|调拨入库|") + kClerk);

            TestDialogScript script;
            script.message(QStringLiteral("该单据的系统生成单据已审核,不能修改或删除!"));
            QVERIFY(f.press(QStringLiteral("shqs")));
            QVERIFY2(script.finished(), qPrintable(script.report()));
            shot(f, QStringLiteral("transfer_unaudit_refused"));
        });
        QCOMPARE(stockOf("01", "M1"), before - 3);
        QCOMPARE(stockOf("02", "M1"), 3.0);
    }
};

QTEST_MAIN(TstStorekeeperRoad)
#include "tst_storekeeper_road.moc"
