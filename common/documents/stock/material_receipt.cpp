#include "common/documents/stock/material_receipt.h"

#include "common/documents/doclink/source_link.h"
#include "common/documents/stock/stock_document_checks.h"
#include "database/account/settlement_terms.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"

#include <algorithm>

namespace qorv {

namespace {

const QString kBillCode = QStringLiteral("1212");

QVariant extraValue(const StockHeader& h, const char* column)
{
    for (const auto& e : h.extra)
        if (e.first == QLatin1String(column))
            return e.second;
    return {};
}

// The invoice a stored receipt names (id 0: none).
struct NamedInvoice
{
    qint64 id = 0;
    QString number;
};

NamedInvoice storedInvoice(Connection& conn, qint64 receiptId)
{
    if (receiptId == 0)
        return {};
    const RecordSet rs =
        conn.query(QStringLiteral("SELECT InvoiceID, InvoiceNum FROM Gy_InOutMain WHERE InOutMainID = ?"), {receiptId});
    if (rs.isEmpty())
        return {};
    return {rs.first().string(0).trimmed().toLongLong(), rs.first().string(1).trimmed()};
}

void clearMarks(Connection& conn, const NamedInvoice& invoice)
{
    if (invoice.id == 0)
        return;
    conn.exec(QStringLiteral("UPDATE Cg_InvoiceMain SET BanlanceDate = NULL, BanlanPeriod = NULL, BanlanKjYear = NULL "
                             "WHERE InvoiceMainID = ? AND InvoiceNum = ?"),
              {invoice.id, invoice.number});
}

// Before the header is written: the marks of the invoice the stored receipt named come off,
// then the invoice the receipt names now (locked) must be open and named by no other receipt,
// and is marked with the receipt's date, period and year.
void takeInvoice(Connection& conn, qint64 id, const StockDocument& doc)
{
    clearMarks(conn, storedInvoice(conn, id));
    const NamedInvoice named {extraValue(doc.header, "InvoiceID").toString().trimmed().toLongLong(),
                              extraValue(doc.header, "InvoiceNum").toString().trimmed()};
    if (named.id == 0)
        return;
    const SourceLines invoice(conn, receiptFromInvoice(), named.id);
    const QVariant number =
        conn.scalar(QStringLiteral("SELECT InvoiceNum FROM Cg_InvoiceMain WHERE InvoiceMainID = ?"), {named.id});
    if (!number.isValid() || number.toString().trimmed() != named.number)
        throw StockRefusal {stockRefusal(invoiceMissingText)};
    const int others =
        conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = ? AND InvoiceID = ? "
                                   "AND InOutMainID <> ?"),
                    {kBillCode, QString::number(named.id), id})
            .toInt();
    // Read after the invoice's lock, so that a settlement committed while the lock was awaited
    // is seen.
    const bool byBills =
        conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Kf_BalanceInvoiceLine WHERE InvoiceMainID = ?"), {named.id})
            .toInt()
        > 0;
    if (byBills)
        throw StockRefusal {stockRefusal(invoiceSettledText, OutcomeIcon::Information)};
    if (!invoice.open() || others > 0)
        throw StockRefusal {stockRefusal(invoiceTakenText, OutcomeIcon::Information)};
    int year = 0, period = 0;
    documentPeriodRefusal(conn, doc.header.date, year, period);
    conn.exec(QStringLiteral("UPDATE Cg_InvoiceMain SET BanlanceDate = ?, BanlanPeriod = ?, BanlanKjYear = ? "
                             "WHERE InvoiceMainID = ?"),
              {doc.header.date, period, year, named.id});
}

StockPolicy receiptKind(bool marksInvoice)
{
    StockPolicy k = stockKind(kBillCode, StockFamily::Receipt, BatchRule::None);
    k.columns.quantity = QStringLiteral("005");
    k.posting = AuditPosting::MarkOnly;
    k.changeRefusedText = receiptChangeRefusedText;
    // Of the store's rules the receipt takes only the period of its date, the warehouse's own
    // closing of the month after the last closed one and the freeze: an invoice may hold one
    // material on several lines, and the lines' positions are not checked. Its audit and
    // unaudit only set and clear the auditor, whatever the period, costing or posting did.
    k.takes.oneLinePerMaterial = false;
    k.takes.positionChecks = false;
    k.takes.warehouseClosing = WarehouseClosing::StockOnly;
    k.takes.closedMonth = ClosedMonthCheck::Never;
    k.takes.words.prefix = LinePrefix::Entry;
    k.takes.words.overflow = QStringLiteral("单据中第  %1 条分录录入数据超出允许范围!");
    if (marksInvoice)
        k.beforeSave = takeInvoice;
    // Whichever window deletes the receipt, its invoice is no longer settled by it.
    k.onDelete = [](Connection& conn, qint64 id) { clearMarks(conn, storedInvoice(conn, id)); };
    return k;
}

}   // namespace

const LinkKind& receiptFromInvoice()
{
    static const LinkKind k {
        .header = QStringLiteral("Cg_InvoiceMain"),
        .lines = QStringLiteral("Cg_InvoiceSub"),
        .idColumn = QStringLiteral("InvoiceMainID"),
        .lineColumn = QStringLiteral("InvoiceSubID"),
        .materialColumn = QStringLiteral("MNumber"),
        .announced = QStringLiteral("COALESCE(Quantity, 0)"),
        // A receipt takes the whole invoice at once: nothing is counted per line.
        .savedColumn = QStringLiteral("0"),
        .openCondition = settlement_terms::invoiceOpenToReceipt(QStringLiteral("Cg_InvoiceMain")),
        .closedMessage = invoiceTakenText,
    };
    return k;
}

const StockPolicy& materialReceiptPolicy()
{
    static const StockPolicy p = receiptKind(true);
    return p;
}

const StockPolicy& settlementReceiptPolicy()
{
    static const StockPolicy p = receiptKind(false);
    return p;
}

void setReceiptInvoice(StockHeader& header, qint64 invoiceId, const QString& invoiceNumber, const QString& supplier)
{
    header.extra.erase(std::remove_if(header.extra.begin(), header.extra.end(),
                                      [](const auto& e) {
                                          return e.first == QLatin1String("InvoiceID")
                                              || e.first == QLatin1String("InvoiceNum")
                                              || e.first == QLatin1String("SupplierCode");
                                      }),
                       header.extra.end());
    header.extra.append({QStringLiteral("InvoiceNum"), invoiceNumber.trimmed()});
    header.extra.append({QStringLiteral("InvoiceID"), QString::number(invoiceId)});
    header.extra.append(
        {QStringLiteral("SupplierCode"), supplier.trimmed().isEmpty() ? QVariant() : QVariant(supplier.trimmed())});
}

QVector<StockLine> invoiceReceiptLines(Connection& conn, qint64 invoiceId, QString* supplier)
{
    QVector<StockLine> lines;
    openSourceLines(conn, receiptFromInvoice(), QStringLiteral("CG_V_InvoiceBill"), invoiceId,
                    [&](const OpenSourceLine& l) {
                        StockLine s;
                        s.material = l.row.string("mnumber").trimmed();
                        s.materialName = l.row.string("mname").trimmed();
                        s.model = l.row.string("model").trimmed();
                        s.unitName = l.row.string("PrimaryUnitName").trimmed();
                        s.quantity = l.row.toDouble("Quantity");
                        s.planPrice = l.row.toDouble("PlanPrice");
                        s.amount = l.row.toDouble("MoneyYb");
                        s.price = s.quantity != 0 ? s.amount / s.quantity : 0;
                        s.planAmount = s.planPrice * s.quantity;
                        if (supplier)
                            *supplier = l.row.string("suppliercode").trimmed();
                        lines << s;
                    });
    return lines;
}

}   // namespace qorv
