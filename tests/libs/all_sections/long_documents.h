#pragma once

// Documents over the rows of long texts (long_rows.h), saved and audited through their data layers
// as their windows save them, so that the stock document lists, the ledgers, the settlement,
// delivery and money lists open with rows: a purchase receipt of the longest material into the
// longest warehouse with the store's other receipts beside it (finished product, consignment,
// material, opening), the opening stock, an issue request, a material issue with the month's plan
// lines of its material, a transfer and a count of part of it, a receipt of money against the
// longest work order, and a delivery note of that work order with its finished-goods issue. Their
// texts are the longest their columns take; their figures carry decimals (kLongFigures), so that a
// list showing them rounded, cut or in another column shows another figure than its document holds.

#include <QDate>
#include <QString>
#include <QTest>

#include "common/documents/accountset/stock_options.h"
#include "common/documents/delivery/delivery_note.h"
#include "common/documents/payment/payment_ledger.h"
#include "common/documents/shipping/finished_goods_issue.h"
#include "common/documents/stock/issue_request.h"
#include "common/documents/stock/material_issue.h"
#include "common/documents/stock/material_receipt.h"
#include "common/documents/stock/opening_documents.h"
#include "common/documents/stock/product_receipt.h"
#include "common/documents/stock/purchase_receipt.h"
#include "common/documents/stock/stock_count.h"
#include "common/documents/stock/stock_store.h"
#include "common/documents/stock/stock_transfer.h"
#include "platform/db/connection.h"
#include "tests/libs/all_sections/long_rows.h"
#include "tests/support/finished_goods_rows.h"

namespace qorv::test {

// The figures of the documents: quantities, prices and amounts with all the decimals the
// account set shows (two, four for a price), none of them whole.
struct LongFigures
{
    double received = 12345.67;                  // the purchase receipt's quantity
    double price = 8.7654;                       // its price
    double issued = 2345.61;                     // the material issue's quantity
    double moved = 345.62;                       // the transfer's quantity
    QString money = QStringLiteral("4321.09");   // the money received against the work order
    double shipped = 1234.56;                    // the delivery note's quantity
    double shippedPrice = 12.3456;               // its price with tax
    double shippedAmount() const { return std::round(shipped * shippedPrice * 100) / 100; }
    double amount() const { return std::round(received * price * 100) / 100; }
};
inline const LongFigures kLongFigures;

// The longest text `table`.`column` takes (a code referring elsewhere: the longest key there).
inline QString longText(Connection& c, const QString& table, const QString& column)
{
    for (const CatalogueEntry& e : catalogue(c))
        if (e.kind == QLatin1String("table") && e.name.compare(table, Qt::CaseInsensitive) == 0) {
            const Table t = Table::fromJson(e.definition);
            for (const ColumnDef& col : t.columns())
                if (col.name.compare(column, Qt::CaseInsensitive) == 0)
                    return longValue(c, t, col).toString();
        }
    return {};
}

// The stored document numbers, for the checks that find a document's row in its list.
struct LongDocuments
{
    QString receipt, issue, transfer, workOrder, moneyReceipt, deliveryNote;
    QStringList others;   // the other receipts: finished product, consignment, material, opening
    QString openingStock, issueRequest, count, finishedGoodsIssue, settlementBill;
};

// Saves and audits the documents as operator `operatorName` in the login's period 2026-05.
// Fails the running test (and returns what it stored so far) when a data layer refuses.
inline LongDocuments addLongDocuments(Connection& c, const QString& operatorName)
{
    LongDocuments stored;
    const LongFigures& f = kLongFigures;
    StockContext ctx;
    LoadStockOptions(c, ctx.options);
    ctx.operatorName = operatorName;
    ctx.accYear = 2026;
    ctx.accPeriod = 5;
    const QDate day(2026, 5, 20);
    const QString warehouse = longestKey(c, QStringLiteral("Gy_Warehouse"), QStringLiteral("WhCode")).toString();
    const QString material = longestKey(c, QStringLiteral("Gy_Material"), QStringLiteral("MNumber")).toString();
    // Stock kept by storage area, batch and expiry date, and material receipts made by the
    // warehouse, so that the batch ledger, the area and batch summaries, the shelf-life alert
    // and the material receipts for settlement have something to list; the long material is
    // kept by batch and expiry date, and is a product made and sold (the product sales).
    for (const char* item : {"KF_Area", "KF_Batch", "KF_Quan", "Chhs_ClrkdKfsc"})
        c.exec(QStringLiteral("UPDATE Gy_AccInformation SET ItemValue = '1' WHERE ItemCode = ?"),
               {QString::fromLatin1(item)});
    c.exec(
        QStringLiteral("UPDATE Gy_Material SET ispcgl = 1, isbzqgl = 1, isproduce = 1, issale = 1 WHERE MNumber = ?"),
        {material});
    c.exec(QStringLiteral("UPDATE Gy_Warehouse SET ishqgl = 1"));
    const QString area = longestKey(c, QStringLiteral("KF_MArea"), QStringLiteral("MArea")).toString();
    const QString areaName =
        c.scalar(QStringLiteral("SELECT MAreaName FROM KF_MArea WHERE MArea = ?"), {area}).toString();
    c.exec(QStringLiteral("INSERT INTO KF_MArea (MArea, MAreaName, WhCode) VALUES ('01', '一号货区', 'W01')"));
    const auto text = [&](const char* column) {
        return longText(c, QStringLiteral("Gy_InOutMain"), QString::fromLatin1(column));
    };
    const auto refused = [](const char* what, const StockOutcome& r) {
        if (r.ok())
            return false;
        QTest::qFail(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(what), r.message)), __FILE__, __LINE__);
        return true;
    };

    StockLine line;
    line.material = material;
    line.area = area;
    line.areaName = areaName;
    line.batch = longText(c, QStringLiteral("Gy_InOutSub"), QStringLiteral("BatchNum"));
    line.batchManaged = true;
    line.shelfLife = true;
    line.expiry = QDate(2026, 6, 30);
    line.quantity = f.received;
    line.price = f.price;
    line.amount = f.amount();
    const QString receiptSupplier =
        longestKey(c, QStringLiteral("Gy_Supplier"), QStringLiteral("SupplierCode")).toString();
    StockDocument receipt;
    receipt.header.date = day;
    receipt.header.warehouse = warehouse;
    receipt.header.person = longestKey(c, QStringLiteral("Gy_Person"), QStringLiteral("PersonCode")).toString();
    receipt.header.remark = text("Remark");
    receipt.header.extra = receiptHeaderColumns({.supplier = receiptSupplier, .oldBillNum = text("OldBillNum")});
    receipt.lines = {line};
    if (refused("purchase receipt", saveStockDocument(c, purchaseReceiptPolicy(), receipt, ctx))
        || refused("its audit", auditStockDocument(c, purchaseReceiptPolicy(), receipt.header.id, ctx)))
        return stored;
    stored.receipt = receipt.header.billNum;

    // The other receipts of the store, each of its kind's own columns as its window writes them.
    struct OtherReceipt
    {
        const char* what;
        const StockPolicy& kind;
        QVector<QPair<QString, QVariant>> header;
        QVariantList line;
    };
    const QString oldBill = text("OldBillNum");
    const OtherReceipt others[] = {
        {"finished-product receipt", productReceiptPolicy(), productReceiptHeader(day, {}, oldBill),
         productLineExtra(longestKey(c, QStringLiteral("YW_printGD"), QStringLiteral("scdh")).toString(), 0, 0, 0)},
        {"consignment receipt", consignmentReceiptPolicy(), {}, {}},
        {"material receipt", settlementReceiptPolicy(), {}, {}},
        {"opening purchase receipt", openingReceiptPolicy(), receipt.header.extra, {}},
    };
    const auto initialised = [&](bool done) {
        c.exec(QStringLiteral("UPDATE Gy_AccInformation SET ItemValue = ? WHERE ItemCode = 'KFInit'"),
               {done ? QStringLiteral("1") : QStringLiteral("0")});
    };
    for (const OtherReceipt& o : others) {
        // An opening document is entered while the warehouse initialisation is not finished yet.
        const bool opening = &o.kind == &openingReceiptPolicy();
        if (opening)
            initialised(false);
        StockDocument doc;
        doc.header = receipt.header;
        doc.header.id = 0;
        doc.header.billNum.clear();
        doc.header.extra = o.header;
        StockLine l = line;
        l.extra = o.line;
        doc.lines = {l};
        const bool done = !refused(o.what, saveStockDocument(c, o.kind, doc, ctx))
            && !refused(o.what, auditStockDocument(c, o.kind, doc.header.id, ctx));
        if (opening)
            initialised(true);
        if (!done)
            return stored;
        stored.others << doc.header.billNum;
    }

    // The opening stock, entered before the initialisation was finished, as its window saves it.
    initialised(false);
    StockDocument opening;
    opening.header = receipt.header;
    opening.header.id = 0;
    opening.header.billNum.clear();
    opening.lines = {line};
    const StockOutcome openingSaved = saveOpeningStock(c, opening, ctx, day);
    initialised(true);
    if (refused("opening stock", openingSaved))
        return stored;
    stored.openingStock = opening.header.billNum;

    IssueRequest request;
    request.header.warehouse = warehouse;
    request.header.date = day;
    request.header.person = receipt.header.person;
    request.header.remark = longText(c, QStringLiteral("KF_IssueMain"), QStringLiteral("Remark"));
    StockLine wanted = line;
    wanted.quantity = f.issued;
    request.lines = {wanted};
    IssueRequestContext requesting;
    requesting.operatorName = operatorName;
    if (refused("issue request", saveIssueRequest(c, request, requesting))
        || refused("its audit", auditIssueRequest(c, request.header.id, operatorName)))
        return stored;
    stored.issueRequest = request.header.billNum;

    // A count of the received material that finds less than the books hold.
    StockCount count;
    count.header.warehouse = warehouse;
    count.header.date = day;
    count.header.person = receipt.header.person;
    count.header.remark = longText(c, QStringLiteral("Kf_InventoryMain"), QStringLiteral("Remark"));
    StockLine counted = line;
    counted.bookQuantity = f.received;
    counted.countedQuantity = f.received - f.moved;
    counted.quantity = counted.difference();
    counted.amount = std::round(counted.difference() * f.price * 100) / 100;
    count.lines = {counted};
    CountContext counting;
    counting.options = ctx.options;
    counting.operatorName = operatorName;
    counting.loginDate = day;
    if (refused("stock count", saveStockCount(c, count, counting)))
        return stored;
    stored.count = count.header.billNum;

    StockDocument issue;
    issue.header = receipt.header;
    issue.header.id = 0;
    issue.header.billNum.clear();
    // The work order of long texts: the one whose customer has the longest name.
    stored.workOrder =
        c.scalar(QStringLiteral("SELECT scdh FROM YW_printGD ORDER BY LENGTH(khmc) DESC, scdh")).toString();
    issue.header.extra = issueHeaderColumns({.workOrder = stored.workOrder, .oldBillNum = text("OldBillNum")});
    line.quantity = f.issued;
    line.amount = std::round(f.issued * f.price * 100) / 100;
    line.extra = issueLineColumns({}, {});
    issue.lines = {line};
    if (refused("material issue", saveStockDocument(c, materialIssuePolicy(), issue, ctx))
        || refused("its audit", auditStockDocument(c, materialIssuePolicy(), issue.header.id, ctx)))
        return stored;
    stored.issue = issue.header.billNum;

    // Monthly plan lines of the long material, which no window writes: one of the issue's month,
    // department and project, so that its issued quantities stand beside the demand, and one of
    // the longest department.
    c.exec(QStringLiteral("INSERT INTO PP_OtherPlan (PlanID, kjYear, period, deptcode, MNumber, DemandNumber, prjcode) "
                          "SELECT 1, kjYear, Period, COALESCE(DeptCode, ''), ?, ?, COALESCE(PrjCode, '') "
                          "FROM Gy_InOutMain WHERE InOutMainID = ?"),
           {material, f.received, issue.header.id});
    c.exec(QStringLiteral("INSERT INTO PP_OtherPlan (PlanID, kjYear, period, deptcode, MNumber, DemandNumber) "
                          "VALUES (2, 2026, 5, ?, ?, ?)"),
           {longestKey(c, QStringLiteral("Gy_Department"), QStringLiteral("DeptCode")), material, f.issued});

    TransferContext tctx;
    tctx.options = ctx.options;
    tctx.operatorName = operatorName;
    tctx.accYear = ctx.accYear;
    tctx.accPeriod = ctx.accPeriod;
    tctx.loginDate = day;
    Transfer move;
    move.header.date = day;
    move.header.whOut = warehouse;
    move.header.whIn = QStringLiteral("W01");
    move.header.remark = longText(c, QStringLiteral("KF_MoveMain"), QStringLiteral("Remark"));
    line.quantity = f.moved;
    line.amount = std::round(f.moved * f.price * 100) / 100;
    line.extra.clear();
    line.areaIn = QStringLiteral("01");
    line.areaInName = QStringLiteral("一号货区");
    move.lines = {line};
    if (refused("transfer", saveTransfer(c, move, tctx))
        || refused("its audit", auditTransfer(c, move.header.id, tctx)))
        return stored;
    stored.transfer = move.header.billNum;

    // The long work order's settler is a long text too: its discount settlement is taken back
    // first, as the finance window does, so that money may be received against it.
    UndoDiscount(c, stored.workOrder);
    WorkOrderReceiptLine paid;
    paid.workOrder = stored.workOrder;
    paid.amountText = f.money;
    paid.remark = longText(c, QStringLiteral("YW_receiveMeony"), QStringLiteral("by1"));
    WorkOrderReceiptInput receiving;
    receiving.date = day;
    receiving.receiver = longText(c, QStringLiteral("YW_receiveMeony"), QStringLiteral("Sman"));
    receiving.lines = {paid};
    const WorkOrderReceiptResult money = SaveWorkOrderReceipt(c, receiving, {});
    if (!money.ok()) {
        QTest::qFail(
            qPrintable(QStringLiteral("money receipt refused (%1): %2").arg(int(money.why)).arg(money.message)),
            __FILE__, __LINE__);
        return stored;
    }
    stored.moneyReceipt = money.receiptId;

    DeliveryNote note;
    note.ConsignDate = day;
    note.cuscode = longestKey(c, QStringLiteral("Gy_Customer"), QStringLiteral("CusCode")).toString();
    note.PersonCode = receipt.header.person;
    note.storagecode = warehouse;
    note.ConsignAddress = longText(c, QStringLiteral("Xs_ConsignBillMain"), QStringLiteral("ConsignAddress"));
    note.Remark = longText(c, QStringLiteral("Xs_ConsignBillMain"), QStringLiteral("Remark"));
    DeliveryLine goods;
    goods.wareCode = material;
    goods.quantity = f.shipped;
    goods.scdh = stored.workOrder;
    goods.taxUnitPrice = f.shippedPrice;
    goods.wholeMoney = f.shippedAmount();
    note.lines = {goods};
    DeliveryLogin deliveryLogin;
    deliveryLogin.operatorLabel = operatorName;
    deliveryLogin.loginDate = day;
    const OwnSaveResult delivered = SaveDeliveryNote(c, note, deliveryLogin);
    if (!delivered.ok()) {
        QTest::qFail(qPrintable(QStringLiteral("delivery note: ") + delivered.message), __FILE__, __LINE__);
        return stored;
    }
    const StateResult audited = AuditDeliveryNote(c, note.id, operatorName, 2);
    if (!audited.ok()) {
        QTest::qFail(qPrintable(QStringLiteral("its audit: ") + audited.message), __FILE__, __LINE__);
        return stored;
    }
    stored.deliveryNote = note.number;

    // The delivered goods issued out of the warehouse against the note.
    FinishedGoodsIssue out;
    out.doc.header = receipt.header;
    out.doc.header.id = 0;
    out.doc.header.billNum.clear();
    out.doc.header.extra.clear();
    out.noteId = note.id;
    out.noteNumber = note.number;
    out.customer = note.cuscode;
    out.oldBillNum = text("OldBillNum");
    FinishedGoodsLine sent;
    sent.stock = line;
    sent.stock.quantity = f.shipped;
    sent.stock.amount = std::round(f.shipped * f.price * 100) / 100;
    sent.due = f.shipped;
    out.lines = {sent};
    if (refused("finished-goods issue", test::saveAsTheIssueWindow(c, out, ctx))
        || refused("its audit", auditStockDocument(c, finishedGoodsIssuePolicy(), out.doc.header.id, ctx)))
        return stored;
    stored.finishedGoodsIssue = out.doc.header.billNum;

    // A payment to the supplier against the purchase receipt.
    SupplierPaymentInput paying;
    paying.receiptNo = stored.receipt;
    paying.date = day;
    paying.payer = longText(c, QStringLiteral("YW_supReceiveMeony"), QStringLiteral("Sman"));
    paying.amountText = f.money;
    paying.remark = longText(c, QStringLiteral("YW_supReceiveMeony"), QStringLiteral("by1"));
    const SupplierPaymentResult payment = SaveSupplierPayment(c, paying, 2);
    if (!payment.ok()) {
        QTest::qFail(qPrintable(QStringLiteral("supplier payment: ") + payment.message), __FILE__, __LINE__);
        return stored;
    }

    // A settlement bill of the purchase receipt's goods, dated, as the settlement writes one for
    // receipts made by the warehouse (RkdFlag 1).
    const auto settlementText = [&](const char* column) {
        return longText(c, QStringLiteral("Kf_BalanceMain"), QString::fromLatin1(column));
    };
    c.exec(QStringLiteral("INSERT INTO Kf_BalanceMain (BalanceMainId, BillNum, BillCode, SupplierCode, OperType, "
                          "PersonCode, Maker, BillDate, KjYear, Period, RkdFlag, Remark) "
                          "VALUES (1, ?, '1210', ?, ?, ?, ?, ?, 2026, 5, 1, ?)"),
           {settlementText("BillNum"), receiptSupplier, settlementText("OperType"), receipt.header.person, operatorName,
            day, settlementText("Remark")});
    c.exec(QStringLiteral("INSERT INTO Kf_BalanceSub (BalanceMainId, BalanceSubId, MNumber, WhCode, Quan, Price, "
                          "EMoney, TaxMoney, TotalMoney) VALUES (1, 1, ?, ?, ?, ?, ?, 0, ?)"),
           {material, warehouse, f.received, f.price, f.amount(), f.amount()});
    c.exec(QStringLiteral("INSERT INTO Kf_BalanceRelation (BalanceMainID, InOutMainID, InOutSubID, BalanceQuan, "
                          "BalanceMoney) VALUES (1, ?, 1, ?, ?)"),
           {receipt.header.id, f.received, f.amount()});
    stored.settlementBill = settlementText("BillNum");

    // The cost accounting's quantities of the long material, which no program writes: they
    // differ from the stock ledger's, so that the reconciliation lists the material.
    c.exec(QStringLiteral("INSERT INTO Chhs_Mate (KjYear, Period, WhCode, MNumber, StartQuan, InQuan, OutQuan) "
                          "VALUES (2026, 5, ?, ?, 0, ?, ?)"),
           {warehouse, material, f.received, f.issued});

    // The material's minimum lies above what it now holds: the low-stock alert lists it.
    c.exec(QStringLiteral("UPDATE Gy_Material SET lowstorage = COALESCE((SELECT SUM(EndQuan) FROM Kf_NowQuan "
                          "WHERE MNumber = ?), 0) + ? WHERE MNumber = ?"),
           {material, f.received, material});

    return stored;
}

}   // namespace qorv::test
