// Charges settled by themselves: a targeted charge line becomes a settlement of its own that
// books the charge onto the material and warehouse the clerk named, and the charge-only
// settlement settles such lines against the receipt lines of their charge item, each reversed by
// a red copy of its document.
#include "common/documents/settle/manual_settlement.h"
#include "database/procedures/audit_mark.h"
#include "common/documents/settle/manual_steps.h"

#include "common/documents/accountset/stock_options.h"
#include "database/procedures/stock_posting.h"
#include "platform/db/bound_values.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/db/transaction.h"

#include <QPair>

#include <algorithm>

namespace qorv::settle {

namespace {

using MatchKey = QPair<QString, QString>;   // charge item (material), project; both trimmed

// The red copy of receipt line `r`'s document holding the line reversed (insertRedCopy()), its
// number drawn in `warehouse`'s counter. A copy born audited (its source was) is posted, so that
// stock follows the documents.
void writeRedCopy(Connection& conn, const ReceiptLine& r, const QString& warehouse, qint64 settlement,
                  const SettlementLogin& login)
{
    const std::optional<qint64> id = insertRedCopy(conn, r.document, r.line, warehouse, settlement, login);
    if (!id)
        throw ManualRefusal {ManualRefusalKind::Changed, receiptsOnlyChangedText};
    if (!isBlankMark(
            conn.scalar(QStringLiteral("SELECT KFChecker FROM Gy_InOutMain WHERE InOutMainID = ?"), {*id}).toString()))
        postStockDocument(conn, *id, StockPosting::Audit);
}

void step(const ManualSettlement& m)
{
    if (m.step)
        m.step();
}

}   // namespace

qint64 writeChargeSettlement(Connection& conn, const ManualChargeLine& c, bool goods, bool byWarehouse,
                             const SettlementLogin& login)
{
    const std::optional<StoredInvoiceLine> l = openInvoiceLine(conn, c.invoice, c.line);
    if (!l || (goods && !l->isCharge))
        throw ManualRefusal {ManualRefusalKind::Changed, chargeLineChangedText};
    const QString warehouse = c.targetWarehouse.trimmed();
    const QString material = c.targetMaterial.trimmed();
    if (material.isEmpty())
        throw ManualRefusal {ManualRefusalKind::Other, chargeTargetMissingText};
    const double money = l->money, tax = l->tax;

    const qint64 id = insertSettlementHeader(conn, {QString(), l->supplier, l->dept, l->person}, login);
    conn.exec(QStringLiteral("INSERT INTO Kf_BalanceRelation (BalanceMainID, InvoiceMainID, InOutMainID, InOutSubID) "
                             "VALUES (?, ?, 0, 0)"),
              {id, c.invoice});
    // The charge booked onto the material in the warehouse; the line is settled once.
    conn.exec(QStringLiteral("INSERT INTO Kf_BalanceSub (BalanceMainId, BalanceSubId, MNumber, WhCode, Quan, Price, "
                             "EMoney, TaxMoney, TotalMoney) VALUES (?, 1, ?, ?, 0, 0, ?, ?, ?)"),
              {id, material, orNull(warehouse), money, tax, money + tax});
    conn.exec(QStringLiteral("INSERT INTO Kf_BalanceInvoiceLine (InvoiceMainID, InvoiceSubID, BalanceMainId) "
                             "VALUES (?, ?, ?)"),
              {c.invoice, c.line, id});
    if (byWarehouse) {
        if (warehouse.isEmpty())
            throw ManualRefusal {ManualRefusalKind::Other, chargeWarehouseEmptyText};
        insertChargeReceipt(conn, c.invoice, warehouse, id, login, {1, material, 0, 0, money, money, 0, 0});
    }
    return id;
}

ManualOutcome writeChargeOnly(Connection& conn, const ManualSettlement& m, const SettlementLogin& login)
{
    for (const ManualChargeLine& c : m.charges)
        if (c.targetWarehouse.trimmed().isEmpty() || c.targetMaterial.trimmed().isEmpty())
            throw ManualRefusal {ManualRefusalKind::Other, chargeTargetMissingText};
    // Goods invoice lines have no place in a settlement of charges.
    if (!m.invoices.isEmpty())
        throw ManualRefusal {ManualRefusalKind::Other, receiptsOnlyText};
    const bool byWarehouse = ReceiptByWarehouseOn(conn);
    StockOptions options;
    LoadStockOptions(conn, options);

    Transaction tx(conn);
    lockSettlementWriters(conn);
    QVector<qint64> headers;
    for (const ManualChargeLine& c : m.charges)
        headers << c.invoice;
    lockInvoiceHeaders(conn, headers, chargeLineChangedText);
    QVector<qint64> documents;
    for (const ManualReceiptLine& l : m.receipts)
        documents << l.document;
    if (!lockReceiptHeaders(conn, documents))
        throw ManualRefusal {ManualRefusalKind::Changed, receiptsOnlyChangedText};

    // The charge lines in the order given, each once, with their charge item and project.
    struct Charge
    {
        ManualChargeLine line;
        MatchKey key;
    };
    QVector<Charge> charges;
    for (const ManualChargeLine& c : m.charges) {
        if (std::any_of(charges.cbegin(), charges.cend(),
                        [&](const Charge& x) { return x.line.invoice == c.invoice && x.line.line == c.line; }))
            continue;
        const RecordSet rs = conn.query(
            QStringLiteral("SELECT s.MNumber, i.ProjectCode FROM Cg_InvoiceSub s JOIN Cg_InvoiceMain i "
                           "ON i.InvoiceMainID = s.InvoiceMainID WHERE s.InvoiceMainID = ? AND s.InvoiceSubID = ?"),
            {c.invoice, c.line});
        if (rs.isEmpty())
            throw ManualRefusal {ManualRefusalKind::Changed, chargeLineChangedText};
        charges << Charge {c, {rs.first().string(0).trimmed(), rs.first().string(1).trimmed()}};
    }
    // The receipt lines in the order given, each once; each must be of a charge line's item and
    // project.
    QVector<ReceiptLine> receipts;
    for (const ManualReceiptLine& c : m.receipts) {
        if (std::any_of(receipts.cbegin(), receipts.cend(),
                        [&](const ReceiptLine& x) { return x.document == c.document && x.line == c.line; }))
            continue;
        std::optional<ReceiptLine> stored = purchaseReceiptLine(conn, c.document, c.line);
        if (!stored)
            throw ManualRefusal {ManualRefusalKind::Changed, receiptsOnlyChangedText};
        ReceiptLine& r = *stored;
        r.nowBalance = c.quantity;
        if (std::none_of(charges.cbegin(), charges.cend(), [&](const Charge& x) {
                return x.key == MatchKey {r.material, r.project};
            }))
            throw ManualRefusal {ManualRefusalKind::Other, chargeReceiptsMismatchText};
        receipts << r;
    }
    if (charges.isEmpty())
        throw ManualRefusal {ManualRefusalKind::Other, chooseChargeLinesText};

    ManualOutcome out {{ManualOutcome::Done, manualDoneText}, 0, {}};
    for (const Charge& c : charges) {
        step(m);
        const qint64 id = writeChargeSettlement(conn, c.line, /*goods=*/false, byWarehouse, login);
        out.chargeSettlementIds << id;
        QVector<ReceiptLine> matched;
        for (const ReceiptLine& r : receipts) {
            if (MatchKey {r.material, r.project} != c.key)
                continue;
            // The line is marked settled by its quantity to settle, only while that much is open.
            if (!creditReceiptLine(conn, r, r.nowBalance, /*accumulate=*/true))
                throw ManualRefusal {ManualRefusalKind::Changed, receiptsOnlyChangedText};
            // The bill's row of the line first: its red copy names itself in it (insertRedCopy()).
            conn.exec(QStringLiteral("INSERT INTO Kf_BalanceRelation (BalanceMainID, InvoiceMainID, InOutMainID, "
                                     "InOutSubID, NowBalanceQuan) VALUES (?, 0, ?, ?, ?)"),
                      {id, r.document, r.line, r.nowBalance});
            writeRedCopy(conn, r, c.line.targetWarehouse.trimmed(), id, login);
            matched << r;
            step(m);
        }
        writeManualRedEntries(conn, matched, id, login, options.Chhs_Qmclcy);
        step(m);
    }
    out.settlementId = out.chargeSettlementIds.first();
    tx.commit();
    return out;
}

}   // namespace qorv::settle
