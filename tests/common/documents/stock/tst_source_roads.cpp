// Stock documents filled from a source document, walked as the clerk walks them: new from the
// source and saved; the stored document saved again unchanged, changed and saved, changed beyond
// what the source still lacks; audited; unaudited; changed again; deleted. After each step the
// source's line holds what the kind takes of it: what stored documents hold where the save takes
// (the purchase receipt from its notice), what audited ones hold where the audit takes (every
// kind with a received or issued quantity), never a quantity counted twice by a save over a
// stored document, nothing left behind by the unaudit or the delete, and the kind's refusal at
// the step where it refuses more than the source lacks.
//
// One table of the roads: the purchase receipt from a receipt notice and the red one from a return
// notice, the consignment receipt from a receipt notice, the finished-product
// receipt from an inspection request and from a finished-goods issue, the material issue from an
// issue request, the finished-goods issue from a delivery note and the red one from a sales
// return, and the material issue of a batch
// that came in with the opening stock (the opening line's issued quantity).
#include "common/documents/delivery/delivery_note.h"
#include "common/documents/docstate/stored_version.h"
#include "common/documents/shipping/finished_goods_issue.h"
#include "common/documents/stock/issue_request.h"
#include "common/documents/stock/material_issue.h"
#include "common/documents/stock/opening_documents.h"
#include "common/documents/stock/product_receipt.h"
#include "common/documents/stock/purchase_receipt.h"
#include "common/documents/stock/stock_cover.h"
#include "platform/db/connection.h"
#include "tests/support/installation.h"
#include "tests/support/sales_return_rows.h"
#include "tests/support/stock_fixture.h"

#include <QtTest>

#include <memory>

using namespace qorv;

namespace {

const QDate day(2026, 3, 5);
const QString lineOne = QStringLiteral("(第 1 行分录)-");

enum class Road {
    NoticeReceipt,
    ReturnNoticeReceipt,
    NoticeConsignment,
    InspectionReceipt,
    RequestIssue,
    NoteIssue,
    ReturnNoteIssue,
    IssueReceipt,
    OpeningBatchIssue
};

// Where the kind refuses more than its source still lacks; never: the source takes it all.
enum class Refuses { AtSave, AtAudit, Never };

StockContext context()
{
    StockContext ctx;
    ctx.options.KF_Check = 1;
    ctx.options.KF_Batch = 1;
    // An issue takes no more from its request than the request still lacks.
    ctx.options.KF_Exceed = 0;
    ctx.operatorName = QStringLiteral("主管.张三");
    ctx.accYear = 2026;
    ctx.accPeriod = 3;
    ctx.quantityDecimals = 2;
    ctx.amountDecimals = 2;
    return ctx;
}

}   // namespace

Q_DECLARE_METATYPE(Road)
Q_DECLARE_METATYPE(Refuses)

class TstSourceRoads : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Installation> inst_;
    QString db_;
    std::unique_ptr<Connection> conn_;
    qint64 issue_ = 0;   // the audited finished-goods issue a receipt is made from

    QVariant value(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params); }

    // An audited delivery note of 10 M1 to customer C1 from W1; its id.
    qint64 auditedNote()
    {
        DeliveryNote n;
        n.ConsignDate = day;
        n.cuscode = QStringLiteral("C1");
        n.storagecode = QStringLiteral("W1");
        n.lines = {{QStringLiteral("M1"), 10, QString(), 5, 50, {}}};
        const DeliveryLogin login {QStringLiteral("主管.张三"), day, 4, 2};
        if (SaveDeliveryNote(*conn_, n, login).kind != OwnSaveResult::Done)
            return 0;
        return AuditDeliveryNote(*conn_, n.id, login.operatorLabel, 2).ok() ? n.id : 0;
    }

    // The source of `road`, one line of 10 M1 of which nothing is taken yet.
    void addSource(Road road)
    {
        switch (road) {
        case Road::NoticeReceipt:
            conn_->exec("INSERT INTO Cg_PurReciptMain (PurReciptMainID, BillCode, PurReciptNum, WhCode, SupplierCode, "
                        "Checker) VALUES (7, '1104', 'SL7', 'W1', 'S1', '主管.李四')");
            conn_->exec("INSERT INTO Cg_PurReciptSub (PurReciptMainID, PurReciptSubID, Mnumber, RegularQuan, "
                        "FactReceiptQuan, Price, IsPonderation, HshNetW) VALUES (7, 1, 'M1', 10, 0, 2, 0, 0)");
            break;
        case Road::NoticeConsignment:
            conn_->exec("INSERT INTO Cg_PurReciptMain (PurReciptMainID, BillCode, PurReciptNum, WhCode, SupplierCode, "
                        "Checker) VALUES (7, '1104', 'SL7', 'W1', 'S1', '主管.李四')");
            conn_->exec("INSERT INTO Cg_PurReciptSub (PurReciptMainID, PurReciptSubID, Mnumber, RegularQuan, Quantity, "
                        "FactReceiptQuan, Price, IsPonderation, HshNetW) VALUES (7, 1, 'M1', 10, 10, 0, 2, 0, 0)");
            break;
        case Road::ReturnNoticeReceipt:
            // A return notice stores its quantities negative.
            conn_->exec("INSERT INTO Cg_PurReciptMain (PurReciptMainID, BillCode, PurReciptNum, WhCode, SupplierCode, "
                        "Checker) VALUES (7, '1105', 'TL7', 'W1', 'S1', '主管.李四')");
            conn_->exec("INSERT INTO Cg_PurReciptSub (PurReciptMainID, PurReciptSubID, Mnumber, RegularQuan, "
                        "FactReceiptQuan, Price, IsPonderation, HshNetW) VALUES (7, 1, 'M1', -10, 0, 2, 0, 0)");
            break;
        case Road::InspectionReceipt:
            conn_->exec("INSERT INTO PP_ApplyIOMain (ApplyIOMainID, BillNum, billcode, billdate, DeptCode, Maker, "
                        "Checker) VALUES (5, 'BJ5', '2414', ?, 'D1', '张三', '王五')",
                        {day});
            conn_->exec("INSERT INTO PP_ApplyIOSub (ApplyIOMainID, ApplyIOSubID, MNumber, planquantity) "
                        "VALUES (5, 1, 'M1', 10)");
            break;
        case Road::RequestIssue: {
            IssueRequest r;
            r.header.warehouse = QStringLiteral("W1");
            r.header.date = day;
            r.header.dept = QStringLiteral("D1");
            r.header.issueUse = QStringLiteral("01");
            StockLine l;
            l.material = QStringLiteral("M1");
            l.quantity = 10;
            l.price = 2;
            l.amount = 20;
            r.lines = {l};
            const StockOutcome saved = saveIssueRequest(*conn_, r, {context().operatorName});
            QVERIFY2(saved.ok(), qPrintable(saved.message));
            const StockOutcome audited = auditIssueRequest(*conn_, r.header.id, context().operatorName);
            QVERIFY2(audited.ok(), qPrintable(audited.message));
            break;
        }
        case Road::NoteIssue: QVERIFY(auditedNote() != 0); break;
        case Road::ReturnNoteIssue: {
            const qint64 note = auditedNote();
            const QString number =
                value("SELECT ConsignCode FROM Xs_ConsignBillMain WHERE ConsignBillMainID = ?", {note}).toString();
            const SalesReturn back = test::auditedSalesReturn(*conn_, note, number, QStringLiteral("C1"),
                                                              QStringLiteral("W1"), QStringLiteral("M1"), 10, day);
            QVERIFY(back.id != 0);
            break;
        }
        case Road::IssueReceipt: {
            FinishedGoodsIssue issue = issueFromDeliveryNote(*conn_, auditedNote(), 2);
            QCOMPARE(issue.lines.size(), 1);
            issue.doc.header.date = day;
            StockDocument d = finishedGoodsDocument(issue);
            const StockOutcome saved = saveStockDocument(*conn_, finishedGoodsIssuePolicy(), d, context());
            QVERIFY2(saved.ok(), qPrintable(saved.message));
            const StockOutcome audited = auditStockDocument(*conn_, finishedGoodsIssuePolicy(), d.header.id, context());
            QVERIFY2(audited.ok(), qPrintable(audited.message));
            issue_ = d.header.id;
            break;
        }
        case Road::OpeningBatchIssue:
            // Batch B1 of MB came in with the opening stock: its line, its batch row, its stock.
            conn_->exec("INSERT INTO KF_StartMain (StartMainId, BillCode, WhCode) VALUES (900, '1213', 'W1')");
            conn_->exec("INSERT INTO Kf_StartSub (StartMainId, StartSubId, MNumber, BatchNum, Quan, IssueQuan) "
                        "VALUES (900, 1, 'MB', 'B1', 10, 0)");
            conn_->exec("INSERT INTO kf_batch (FatherTableNum, SubTableNum, WhCode, MNumber, BatchNum, isqc) "
                        "VALUES (900, 1, 'W1', 'MB', 'B1', 0)");
            conn_->exec("INSERT INTO Kf_NowQuan (MNumber, WhCode, BatchNum, EndQuan) VALUES ('MB', 'W1', 'B1', 10)");
            break;
        }
    }

    // The source line's column that stored documents of `road` take at their save (empty: none).
    static QString takenBySave(Road road)
    {
        return road == Road::NoticeReceipt || road == Road::ReturnNoticeReceipt
            ? QStringLiteral("SELECT SaveQuan FROM Cg_PurReciptSub WHERE PurReciptMainID = 7 AND PurReciptSubID = 1")
            : QString();
    }
    // The source line's column that audited documents of `road` take (a red source's without its
    // sign).
    QString takenByAudit(Road road) const
    {
        switch (road) {
        case Road::NoticeReceipt:
        case Road::ReturnNoticeReceipt:
        case Road::NoticeConsignment:
            return QStringLiteral(
                "SELECT ABS(FactReceiptQuan) FROM Cg_PurReciptSub WHERE PurReciptMainID = 7 AND PurReciptSubID = 1");
        case Road::InspectionReceipt:
            return QStringLiteral(
                "SELECT FactReceiptQuan FROM PP_ApplyIOSub WHERE ApplyIOMainID = 5 AND ApplyIOSubID = 1");
        case Road::RequestIssue: return QStringLiteral("SELECT factIssueQuan FROM Kf_IssueSub WHERE MNumber = 'M1'");
        case Road::NoteIssue:
        case Road::ReturnNoteIssue:
            return QStringLiteral("SELECT ABS(s.emergequantity) FROM Xs_ConsignBillSub s JOIN Xs_ConsignBillMain h "
                                  "ON h.ConsignBillMainID = s.ConsignBillMainID WHERE h.BillType = %1")
                .arg(road == Road::ReturnNoteIssue ? 1 : 0);
        case Road::IssueReceipt:
            return QStringLiteral("SELECT ProductInQuan FROM Gy_InOutSub WHERE InOutMainID = %1").arg(issue_);
        case Road::OpeningBatchIssue:
            return QStringLiteral("SELECT IssueQuan FROM Kf_StartSub WHERE StartMainId = 900 AND StartSubId = 1");
        }
        return {};
    }
    double taken(const QString& sql) { return sql.isEmpty() ? 0 : value(sql).toDouble(); }

    static const StockPolicy& policyOf(Road road)
    {
        switch (road) {
        case Road::NoticeReceipt:
        case Road::ReturnNoticeReceipt: return purchaseReceiptPolicy();
        case Road::NoticeConsignment: return consignmentReceiptPolicy();
        case Road::InspectionReceipt:
        case Road::IssueReceipt: return productReceiptPolicy();
        case Road::RequestIssue:
        case Road::OpeningBatchIssue: return materialIssuePolicy();
        case Road::NoteIssue:
        case Road::ReturnNoteIssue: return finishedGoodsIssuePolicy();
        }
        return purchaseReceiptPolicy();
    }

    // A new document of `road` from its source as its window fills it, the clerk's header boxes
    // typed; a finished-goods issue also in `issue`, which its window keeps.
    StockDocument filled(Road road, FinishedGoodsIssue& issue)
    {
        StockDocument d;
        switch (road) {
        case Road::NoticeReceipt:
        case Road::ReturnNoticeReceipt:
            d = receiptFromNotice(*conn_, 7, road == Road::ReturnNoticeReceipt, context(), day);
            break;
        case Road::NoticeConsignment:
            // The consignment window's own header columns: the notice, the supplier; its lines'
            // due quantity and weight.
            d = receiptFromNotice(*conn_, 7, false, context(), day, QStringLiteral("1220"), consignmentNoticeRule());
            d.header.extra = {{QStringLiteral("ReceiptID"), 7},
                              {QStringLiteral("ReceiptNum"), QStringLiteral("SL7")},
                              {QStringLiteral("SupplierCode"), QStringLiteral("S1")},
                              {QStringLiteral("TransferWayCode"), QVariant()},
                              {QStringLiteral("TranCompanyCode"), QVariant()}};
            for (StockLine& l : d.lines)
                l.extra = {l.quantityDue, 0.0};
            break;
        case Road::InspectionReceipt:
            d = receiptFromInspection(*conn_, QStringLiteral("BJ5"), false);
            d.header.warehouse = QStringLiteral("W1");
            d.header.date = day;
            break;
        case Road::RequestIssue: {
            const qint64 request = value("SELECT IssueMainId FROM Kf_IssueMain").toLongLong();
            d = issueFromIssueRequest(*conn_, request);
            d.header.date = day;
            d.header.extra = issueHeaderColumns({.requestId = request});
            break;
        }
        case Road::NoteIssue:
        case Road::ReturnNoteIssue:
            issue = issueFromDeliveryNote(*conn_,
                                          value("SELECT ConsignBillMainID FROM Xs_ConsignBillMain WHERE BillType = ?",
                                                {road == Road::ReturnNoteIssue ? 1 : 0})
                                              .toLongLong(),
                                          2);
            issue.doc.header.date = day;
            d = finishedGoodsDocument(issue);
            break;
        case Road::IssueReceipt: d = receiptFromIssue(*conn_, issue_, context().options); break;
        case Road::OpeningBatchIssue: {
            // The batch picked as the batch lookup offers it: the whole of what it holds.
            d.header.warehouse = QStringLiteral("W1");
            d.header.date = day;
            d.header.dept = QStringLiteral("D1");
            d.header.extra = issueHeaderColumns({});
            StockLine l;
            l.material = QStringLiteral("MB");
            l.batch = QStringLiteral("B1");
            l.batchManaged = true;
            l.quantity = 10;
            l.price = 2;
            l.amount = 20;
            d.lines = {l};
            break;
        }
        }
        return d;
    }

    // The document as its window holds it after the clerk typed `quantity` into the first line,
    // with the stored state the window showed.
    StockDocument typed(Road road, const StockDocument& shown, FinishedGoodsIssue& issue, double quantity)
    {
        StockDocument d = shown;
        if (road == Road::NoteIssue || road == Road::ReturnNoteIssue) {
            issue.lines[0].stock.quantity = quantity;
            issue.lines[0].stock.amount = quantity * issue.lines[0].stock.price;
            issue.doc.header.id = shown.header.id;
            issue.doc.header.billNum = shown.header.billNum;
            d = finishedGoodsDocument(issue);
        } else {
            d.lines[0].quantity = quantity;
            d.lines[0].amount = quantity * d.lines[0].price;
        }
        if (d.header.id != 0)
            d.header.storedVersion = storedDocumentVersion(*conn_, d.header.id);
        return d;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        test::openStockAccountSet(QStringLiteral("DBSOURCEROADS"), inst_, db_, conn_);
        test::addWarehouse(*conn_, "W1");
        conn_->exec(
            "INSERT INTO Gy_Material (MNumber, MName, purinvcon1, purinvcon2, saleinvcon1, saleinvcon2, issale) "
            "VALUES ('M1', ?, 1, 1, 1, 1, 1)",
            {QStringLiteral("物料")});
        conn_->exec("INSERT INTO Gy_Material (MNumber, MName, ispcgl) VALUES ('MB', ?, 1)", {QStringLiteral("版材")});
        conn_->exec("INSERT INTO Gy_Supplier (suppliercode, suppliername) VALUES ('S1', '供应商一')");
        conn_->exec("INSERT INTO Gy_Customer (CusCode, CusName) VALUES ('C1', '华光印业')");
        conn_->exec("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('D1', '印刷车间')");
        conn_->exec("INSERT INTO KF_IssueUse (IssueUse, IssueUseName) VALUES ('01', '生产领用')");
        test::addPeriods(*conn_, 2026);
    }
    void cleanupTestCase()
    {
        conn_.reset();
        inst_.reset();
    }
    // No documents but 20 M1 in stock in W1.
    void init()
    {
        test::emptyTables(*conn_,
                          {"kf_batch", "Kf_NowQuanMove", "Kf_NowQuan", "KF_BalanceRelation", "Gy_InOutSub",
                           "Gy_InOutMain", "Cg_PurReciptSub", "Cg_PurReciptMain", "PP_ApplyIOSub", "PP_ApplyIOMain",
                           "Kf_IssueSub", "Kf_IssueMain", "Xs_ConsignBillSub", "Xs_ConsignBillMain"});
        conn_->exec("UPDATE Gy_Material SET allocatestorage = 0");
        conn_->exec("INSERT INTO Kf_NowQuan (MNumber, WhCode, BatchNum, EndQuan) VALUES ('M1', 'W1', '', 20)");
        issue_ = 0;
    }

    void road_data()
    {
        QTest::addColumn<Road>("road");
        QTest::addColumn<Refuses>("refuses");
        QTest::addColumn<QString>("overText");
        QTest::newRow("purchase receipt from a receipt notice")
            << Road::NoticeReceipt << Refuses::AtSave << lineOne + QStringLiteral("实收数量不能大于应收数量!");
        QTest::newRow("red purchase receipt from a return notice")
            << Road::ReturnNoticeReceipt << Refuses::AtSave << lineOne + QStringLiteral("实收数量不能大于应收数量!");
        QTest::newRow("consignment receipt from a receipt notice")
            << Road::NoticeConsignment << Refuses::Never << QString();
        QTest::newRow("product receipt from an inspection request")
            << Road::InspectionReceipt << Refuses::AtAudit << lineOne + inspectionOverReceivedText;
        QTest::newRow("material issue from an issue request")
            << Road::RequestIssue << Refuses::AtAudit << issueOverRequestText;
        QTest::newRow("finished-goods issue from a delivery note")
            << Road::NoteIssue << Refuses::AtAudit << lineOne + noteOverIssuedText;
        QTest::newRow("red finished-goods issue from a sales return")
            << Road::ReturnNoteIssue << Refuses::AtAudit << lineOne + noteOverIssuedText;
        QTest::newRow("product receipt from a finished-goods issue")
            << Road::IssueReceipt << Refuses::AtAudit << lineOne + issueOverReceivedText;
        QTest::newRow("material issue of a batch of the opening stock")
            << Road::OpeningBatchIssue << Refuses::AtSave << lineOne + stockRefusalText(10);
    }
    void road()
    {
        QFETCH(Road, road);
        QFETCH(Refuses, refuses);
        QFETCH(QString, overText);
        addSource(road);
        if (QTest::currentTestFailed())
            return;
        const StockPolicy& kind = policyOf(road);
        const StockContext ctx = context();
        const QString bySave = takenBySave(road), byAudit = takenByAudit(road);
        // What the source's line holds: taken by stored documents, taken by audited ones.
        const auto source = [&] { return std::pair {taken(bySave), taken(byAudit)}; };
        const auto stored = [&](double q) { return bySave.isEmpty() ? 0.0 : q; };

        FinishedGoodsIssue issue;
        StockDocument shown = filled(road, issue);
        QCOMPARE(shown.lines.size(), 1);
        QCOMPARE(shown.lines[0].quantity, 10.0);
        // The clerk's steps: 's' saves the document with its first line's quantity typed, 'a'
        // audits, 'u' unaudits, 'd' deletes it; a step marked refused must answer the kind's
        // refusal of more than the source lacks and change nothing.
        struct Step
        {
            char what;
            double quantity = 0;
            bool refused = false;
        };
        QVector<Step> steps {{'s', 4}, {'s', 4}, {'s', 6}};
        switch (refuses) {
        case Refuses::AtSave: steps += {{'s', 11, true}}; break;
        case Refuses::AtAudit: steps += {{'s', 11}, {'a', 0, true}, {'s', 6}}; break;
        case Refuses::Never: steps += {{'s', 11}, {'a'}, {'u'}, {'s', 6}}; break;
        }
        steps += {{'a'}, {'u'}, {'s', 3}, {'a'}, {'u'}, {'d'}};
        // What the document holds as stored, and whether it is audited.
        double held = 0;
        bool audited = false;
        for (int i = 0; i < steps.size(); ++i) {
            const Step& step = steps.at(i);
            const QByteArray at = QByteArray::number(i + 1) + ' ' + step.what;
            StockOutcome r;
            switch (step.what) {
            case 's': {
                StockDocument d = typed(road, shown, issue, step.quantity);
                r = saveStockDocument(*conn_, kind, d, ctx);
                if (r.ok())
                    shown = d;
                break;
            }
            case 'a': r = auditStockDocument(*conn_, kind, shown.header.id, ctx); break;
            case 'u': r = unauditStockDocument(*conn_, kind, shown.header.id, ctx); break;
            default: r = deleteStockDocument(*conn_, kind, shown.header.id); break;
            }
            if (step.refused) {
                QVERIFY2(r.kind == StockOutcome::Refused && r.message == overText, at + ' ' + r.message.toUtf8());
            } else {
                QVERIFY2(r.ok(), at + ' ' + r.message.toUtf8());
                if (step.what == 's')
                    held = step.quantity;
                else if (step.what == 'd')
                    held = 0;
                audited = step.what == 'a';
            }
            QVERIFY2(source() == std::pair(stored(held), audited ? held : 0.0),
                     at + QByteArray(" source ") + QByteArray::number(source().first) + ' '
                         + QByteArray::number(source().second));
            QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutSub WHERE InOutMainID = ?", {shown.header.id}).toInt(),
                     step.what == 'd' ? 0 : 1);
        }
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutMain WHERE InOutMainID = ?", {shown.header.id}).toInt(), 0);
        // The source offers its whole line again.
        FinishedGoodsIssue again;
        const StockDocument next = filled(road, again);
        QCOMPARE(next.lines.size(), 1);
        QCOMPARE(next.lines[0].quantity, 10.0);
    }
};

QTEST_GUILESS_MAIN(TstSourceRoads)
#include "tst_source_roads.moc"
