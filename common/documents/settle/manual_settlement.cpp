#include "common/documents/settle/manual_settlement.h"
#include "common/documents/settle/settlement.h"

#include "common/documents/accountset/stock_options.h"
#include "common/documents/settle/manual_steps.h"
#include "common/documents/values/written_values.h"
#include "database/account/settlement_terms.h"
#include "platform/compat/format.h"
#include "platform/db/column_range.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/record_set.h"
#include "platform/db/retry.h"
#include "platform/db/transaction.h"

#include <QMap>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <utility>

namespace qorv {

namespace {

using settle::ReceiptLine;
using settle::StoredInvoiceLine;

// The decimals of the apportioned charge an invoice line stores (DistributeCharge).
constexpr int chargeDecimals = 2;

using Refused = settle::ManualRefusal;

void step(const ManualSettlement& m)
{
    if (m.step)
        m.step();
}

template <typename Key> QVector<Key> distinctKeys(QVector<Key> keys, qint64 Key::*first, qint64 Key::*second)
{
    std::sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
        return a.*first != b.*first ? a.*first < b.*first : a.*second < b.*second;
    });
    keys.erase(std::unique(keys.begin(), keys.end(),
                           [&](const Key& a, const Key& b) { return a.*first == b.*first && a.*second == b.*second; }),
               keys.end());
    return keys;
}

// Reads the chosen lines, their invoice headers locked; a line missing, settled already or of the
// wrong kind (goods or charge) refuses the settlement.
QVector<StoredInvoiceLine> readChosenInvoiceLines(Connection& conn, const QVector<QPair<qint64, qint64>>& keys,
                                                  bool charges)
{
    QVector<StoredInvoiceLine> out;
    for (const auto& k : keys) {
        const std::optional<StoredInvoiceLine> l = settle::openInvoiceLine(conn, k.first, k.second);
        if (!l || l->isCharge != charges)
            throw Refused {ManualRefusalKind::Changed, invoiceOrReceiptChangedText};
        out << *l;
    }
    return out;
}

// Reads the chosen receipt lines as the costing reads them, each with the quantity entered for it
// as its settled quantity (the last entry of the line; 0 without one), and adds those up by
// material into `byMaterial`; a line that is no longer a purchase receipt line refuses the
// settlement with `changedText`.
QVector<ReceiptLine> readChosenReceiptLines(Connection& conn, const QVector<ManualReceiptLine>& chosen,
                                            const QVector<ManualReceiptLine>& entered,
                                            QMap<QString, double>& byMaterial, const QString& changedText)
{
    QVector<ReceiptLine> receipts;
    for (const ManualReceiptLine& c : chosen) {
        std::optional<ReceiptLine> stored = settle::purchaseReceiptLine(conn, c.document, c.line);
        if (!stored)
            throw Refused {ManualRefusalKind::Changed, changedText};
        ReceiptLine& r = *stored;
        r.nowBalance = 0;
        for (const ManualReceiptLine& x : entered)
            if (x.document == c.document && x.line == c.line)
                r.nowBalance = x.quantity;
        byMaterial[r.material] += r.nowBalance;
        receipts << r;
    }
    return receipts;
}

// Receipts settled against returns of the same goods, without invoices: per material the
// quantities to settle add up to zero. One settlement of receipts alone (RkdFlag 1) with a zero
// line per material and a relation row per receipt line; the lines are credited by their
// quantity, each only while that much is still open in its direction, so a line settled
// meanwhile by another workstation refuses the whole settlement.
ManualOutcome writeReceiptsOnly(Connection& conn, const ManualSettlement& m, const SettlementLogin& login)
{
    if (!m.invoices.isEmpty() || !m.charges.isEmpty())
        throw Refused {ManualRefusalKind::Other, receiptsOnlyText};
    if (m.receipts.isEmpty())
        throw Refused {ManualRefusalKind::Other, receiptsUnbalancedText};
    const QVector<ManualReceiptLine> chosen =
        distinctKeys(m.receipts, &ManualReceiptLine::document, &ManualReceiptLine::line);
    Transaction tx(conn);
    settle::lockSettlementWriters(conn);
    QVector<qint64> documents;
    for (const ManualReceiptLine& c : chosen)
        documents << c.document;
    if (!settle::lockReceiptHeaders(conn, documents))
        throw Refused {ManualRefusalKind::Changed, receiptsOnlyChangedText};
    QMap<QString, double> sums;   // by material
    const QVector<ReceiptLine> receipts =
        readChosenReceiptLines(conn, chosen, m.receipts, sums, receiptsOnlyChangedText);
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
        if (std::fabs(*it) > manualBalanceTolerance)
            throw Refused {ManualRefusalKind::Other, receiptsUnbalancedText};
    step(m);

    // The quantity settled goes onto the line only while the line still has that much open, in
    // the direction of its received quantity (a return counts downwards); a settled quantity
    // held as empty counts as 0.
    for (int i = 0; i < receipts.size(); ++i) {
        const ReceiptLine& r = receipts.at(i);
        if (execFitting(
                conn,
                QStringLiteral("UPDATE Gy_InOutSub SET BalanceQuan = COALESCE(BalanceQuan, 0) + ?, NowBalanceQuan = ?, "
                               "BalanceDate = ?, BalanceYear = ?, BalancePeriod = ? WHERE InOutMainID = ? "
                               "AND InOutSubID = ? AND (CASE WHEN COALESCE(FactReceiptQuan, 0) < 0 THEN -1 ELSE 1 END) "
                               "* (COALESCE(FactReceiptQuan, 0) - COALESCE(BalanceQuan, 0) - ?) > ? "
                               "AND (CASE WHEN COALESCE(FactReceiptQuan, 0) < 0 THEN -1 ELSE 1 END) * ? >= 0 AND %1 "
                               "RETURNING BalanceQuan, NowBalanceQuan")
                    .arg(settlement_terms::receiptLineWaits(QStringLiteral("Gy_InOutSub"))),
                {r.nowBalance, r.nowBalance, login.date, login.accYear, login.period, r.document, r.line, r.nowBalance,
                 -settle::sameQuantity, r.nowBalance},
                i + 1)
            != 1)
            throw Refused {ManualRefusalKind::Changed, receiptsOnlyChangedText};
    }

    const ReceiptLine& first = receipts.first();
    const qint64 id = settle::insertSettlementHeader(
        conn, {first.project, first.supplier, first.dept, first.person, /*receiptsOnly=*/true}, login);
    int sub = 0;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
        conn.exec(
            QStringLiteral("INSERT INTO Kf_BalanceSub (BalanceMainId, BalanceSubId, MNumber, Quan, Price, EMoney, "
                           "TaxMoney, TotalMoney) VALUES (?, ?, ?, 0, 0, 0, 0, 0)"),
            {id, ++sub, it.key()});
    for (const ReceiptLine& r : receipts)
        conn.exec(
            QStringLiteral("INSERT INTO Kf_BalanceRelation (BalanceMainID, InvoiceMainID, InvoiceSubID, InOutMainID, "
                           "InOutSubID, DistributeCharge, InreasonWasteQuan, NotinreasonWasteQuan, "
                           "NotinreasonWasteMoney, NowBalanceQuan, EvaluationMoney, EMoney) "
                           "VALUES (?, 0, 0, ?, ?, 0, 0, 0, 0, ?, ?, ?)"),
            {id, r.document, r.line, r.nowBalance, r.evaluation, r.emoney});
    step(m);
    tx.commit();
    return {{ManualOutcome::Done, manualDoneText}, id, {}};
}

ManualOutcome write(Connection& conn, const ManualSettlement& m, const SettlementLogin& login)
{
    const QString type = m.type.trimmed().left(1);
    if (type == QLatin1String("5"))   // the type that settles nothing, silently
        throw Refused {ManualRefusalKind::Other, QString()};
    if (type == QLatin1String("4"))
        return writeReceiptsOnly(conn, m, login);
    if (type == QLatin1String("3"))
        return settle::writeChargeOnly(conn, m, login);
    if (type != QLatin1String("1") && type != QLatin1String("2"))
        throw Refused {ManualRefusalKind::Other, noSettlementTypeText};
    if (type == QLatin1String("2") && !m.charges.isEmpty())
        throw Refused {ManualRefusalKind::Other, chargesChosenText};
    if (m.invoices.isEmpty() || m.receipts.isEmpty())
        throw Refused {ManualRefusalKind::Other, goodsUnbalancedText};
    const bool byWarehouse = ReceiptByWarehouseOn(conn);
    StockOptions options;
    LoadStockOptions(conn, options);

    Transaction tx(conn);
    settle::lockSettlementWriters(conn);
    // The invoice headers, goods and charges together.
    QVector<qint64> headers;
    for (const ManualInvoiceLine& l : m.invoices)
        headers << l.invoice;
    for (const ManualChargeLine& l : m.charges)
        headers << l.invoice;
    settle::lockInvoiceHeaders(conn, headers, invoiceOrReceiptChangedText);
    QVector<qint64> documents;
    for (const ManualReceiptLine& l : m.receipts)
        documents << l.document;
    if (!settle::lockReceiptHeaders(conn, documents))
        throw Refused {ManualRefusalKind::Changed, invoiceOrReceiptChangedText};

    QVector<QPair<qint64, qint64>> goodsKeys, chargeKeys;
    QMap<QPair<qint64, qint64>, ManualInvoiceLine> entered;
    for (const ManualInvoiceLine& l : m.invoices) {
        if (!entered.contains({l.invoice, l.line}))
            goodsKeys << qMakePair(l.invoice, l.line);
        entered.insert({l.invoice, l.line}, l);
    }
    // Targeted charge lines become settlements of their own at the end; the others are
    // apportioned over the goods lines.
    QVector<ManualChargeLine> targeted;
    const auto isTargetedLine = [&](const ManualChargeLine& l) {
        return std::any_of(targeted.cbegin(), targeted.cend(),
                           [&](const ManualChargeLine& t) { return t.invoice == l.invoice && t.line == l.line; });
    };
    for (const ManualChargeLine& l : m.charges)
        if (l.targeted() && !isTargetedLine(l))
            targeted << l;
    for (const ManualChargeLine& l : distinctKeys(m.charges, &ManualChargeLine::invoice, &ManualChargeLine::line))
        if (!isTargetedLine(l))
            chargeKeys << qMakePair(l.invoice, l.line);
    QVector<StoredInvoiceLine> goods = readChosenInvoiceLines(conn, goodsKeys, false);
    const QVector<StoredInvoiceLine> charges = readChosenInvoiceLines(conn, chargeKeys, true);
    for (StoredInvoiceLine& g : goods) {
        const ManualInvoiceLine& e = entered.value({g.invoice, g.line});
        g.reasonable = e.reasonableLoss;
        g.unreasonable = e.unreasonableLoss;
        g.unreasonableMoney = e.unreasonableLossMoney;
    }

    // The receipt lines as the costing reads them; each must still be a purchase receipt line.
    const QVector<ManualReceiptLine> chosenReceipts =
        distinctKeys(m.receipts, &ManualReceiptLine::document, &ManualReceiptLine::line);
    QMap<QString, double> receiptQuantity;   // by material
    const QVector<ReceiptLine> receipts =
        readChosenReceiptLines(conn, chosenReceipts, m.receipts, receiptQuantity, invoiceOrReceiptChangedText);

    // Per material the receipt quantity equals the invoice quantity net of both losses, and is
    // not zero.
    QMap<QString, double> invoiceQuantity;
    for (const StoredInvoiceLine& g : goods)
        invoiceQuantity[g.material] += g.quantity * g.factor - g.reasonable - g.unreasonable;
    QSet<QString> groups;
    for (auto it = invoiceQuantity.cbegin(); it != invoiceQuantity.cend(); ++it)
        groups.insert(it.key());
    for (auto it = receiptQuantity.cbegin(); it != receiptQuantity.cend(); ++it)
        groups.insert(it.key());
    for (const QString& g : groups) {
        const double n = invoiceQuantity.value(g);
        if (std::fabs(receiptQuantity.value(g) - n) > manualBalanceTolerance || n == 0)
            throw Refused {ManualRefusalKind::Other, goodsUnbalancedText};
    }

    // The losses onto the invoice lines (in invoice units), then the charges apportioned by
    // amount or by quantity, the first goods line taking what rounding left over.
    double chargeTotal = 0;
    for (const StoredInvoiceLine& c : charges)
        chargeTotal += c.money;
    double netMoney = 0, netQuantity = 0;
    for (const StoredInvoiceLine& g : goods) {
        netMoney += g.money - g.unreasonableMoney;
        netQuantity += g.quantity * g.factor - g.reasonable - g.unreasonable;
    }
    const double byAmount = netMoney != 0 ? chargeTotal / netMoney : 0;
    const double byQuantity = netQuantity != 0 ? chargeTotal / netQuantity : 0;
    // The shares are kept as the invoice line stores them (cents), so that the stored shares add
    // up to the charge.
    double apportioned = 0;
    for (StoredInvoiceLine& g : goods) {
        g.charge = roundByFormat(m.basis == ChargeBasis::ByQuantity ? g.quantity * g.factor * byQuantity
                                                                    : (g.money - g.unreasonableMoney) * byAmount,
                                 chargeDecimals);
        apportioned += g.charge;
    }
    goods.first().charge = roundByFormat(goods.first().charge + chargeTotal - apportioned, chargeDecimals);
    // A share or a loss that its decimal column cannot hold (a large charge over goods of almost
    // no amount) is refused as a sum out of range: SQLite would store it beyond the column's
    // precision, PostgreSQL refuse it with its own words.
    for (int i = 0; i < goods.size(); ++i) {
        const StoredInvoiceLine& g = goods.at(i);
        const QString sub = QStringLiteral("Cg_InvoiceSub");
        if (firstRefusedValue({{QString(), sub, QStringLiteral("InreasonWasteQuan"), g.reasonable / g.factor},
                               {QString(), sub, QStringLiteral("NotinreasonWasteQuan"), g.unreasonable / g.factor},
                               {QString(), sub, QStringLiteral("NotinreasonWasteMoney"), g.unreasonableMoney},
                               {QString(), sub, QStringLiteral("DistributeCharge"), g.charge}}))
            throw SumOutOfRangeError(i + 1);
    }
    for (const StoredInvoiceLine& g : goods)
        conn.exec(
            QStringLiteral("UPDATE Cg_InvoiceSub SET InreasonWasteQuan = ?, NotinreasonWasteQuan = ?, "
                           "NotinreasonWasteMoney = ?, DistributeCharge = ? WHERE InvoiceMainID = ? "
                           "AND InvoiceSubID = ?"),
            {g.reasonable / g.factor, g.unreasonable / g.factor, g.unreasonableMoney, g.charge, g.invoice, g.line});

    step(m);
    // The receipt lines credited, never beyond what they received.
    for (int i = 0; i < receipts.size(); ++i)
        if (!settle::creditReceiptLine(conn, receipts.at(i), receipts.at(i).nowBalance, /*accumulate=*/false, i + 1))
            throw Refused {ManualRefusalKind::Changed, invoiceOrReceiptChangedText};

    // The header from the first invoice; a line per material.
    const StoredInvoiceLine& first = goods.first();
    const qint64 id =
        settle::insertSettlementHeader(conn, {first.project, first.supplier, first.dept, first.person}, login);
    struct MaterialLine
    {
        double money = 0, tax = 0;
    };
    QMap<QString, MaterialLine> lines;
    for (const StoredInvoiceLine& g : goods) {
        lines[g.material].money += g.money + g.charge - g.unreasonableMoney;
        lines[g.material].tax += g.tax;
    }
    QMap<QString, double> linePrice;
    int sub = 0;
    for (auto it = lines.cbegin(); it != lines.cend(); ++it) {
        const double q = receiptQuantity.value(it.key());
        const double price = it->money / (receiptQuantity.contains(it.key()) ? q : 1);
        linePrice.insert(it.key(), price);
        conn.exec(
            QStringLiteral("INSERT INTO Kf_BalanceSub (BalanceMainId, BalanceSubId, MNumber, Quan, Price, EMoney, "
                           "TaxMoney, TotalMoney) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {id, ++sub, it.key(), q, price, it->money, it->tax, it->money + it->tax});
    }

    // Relation rows: the goods lines with their charges and losses, the charge invoices, the
    // receipt lines; each invoice line settled once.
    for (const StoredInvoiceLine& g : goods) {
        conn.exec(
            QStringLiteral("INSERT INTO Kf_BalanceRelation (BalanceMainID, InvoiceMainID, InvoiceSubID, InOutMainID, "
                           "InOutSubID, DistributeCharge, InreasonWasteQuan, NotinreasonWasteQuan, "
                           "NotinreasonWasteMoney, NowBalanceQuan, EvaluationMoney, EMoney) "
                           "VALUES (?, ?, ?, 0, 0, ?, ?, ?, ?, 0, 0, 0)"),
            {id, g.invoice, g.line, g.charge, g.reasonable / g.factor, g.unreasonable / g.factor, g.unreasonableMoney});
    }
    QSet<qint64> chargeInvoices;
    for (const StoredInvoiceLine& c : charges)
        if (!chargeInvoices.contains(c.invoice)) {
            chargeInvoices.insert(c.invoice);
            conn.exec(
                QStringLiteral("INSERT INTO Kf_BalanceRelation (BalanceMainID, InvoiceMainID, InOutMainID, InOutSubID) "
                               "VALUES (?, ?, 0, 0)"),
                {id, c.invoice});
        }
    for (const QVector<StoredInvoiceLine>* set : {static_cast<const QVector<StoredInvoiceLine>*>(&goods), &charges})
        for (const StoredInvoiceLine& l : *set)
            conn.exec(QStringLiteral("INSERT INTO Kf_BalanceInvoiceLine (InvoiceMainID, InvoiceSubID, BalanceMainId) "
                                     "VALUES (?, ?, ?)"),
                      {l.invoice, l.line, id});
    for (const ReceiptLine& r : receipts)
        conn.exec(
            QStringLiteral("INSERT INTO Kf_BalanceRelation (BalanceMainID, InvoiceMainID, InvoiceSubID, InOutMainID, "
                           "InOutSubID, DistributeCharge, InreasonWasteQuan, NotinreasonWasteQuan, "
                           "NotinreasonWasteMoney, NowBalanceQuan, BalanceQuan, EvaluationMoney, EMoney) "
                           "VALUES (?, 0, 0, ?, ?, 0, 0, 0, 0, ?, ?, ?, ?)"),
            {id, r.document, r.line, r.nowBalance, r.nowBalance, r.evaluation, r.emoney});

    // A material receipt per warehouse and project, a line per material at the settled price; a
    // line that takes the material's whole settled quantity takes its settled amount as it is
    // (the price multiplied back would carry the division's rounding), a part its share.
    if (byWarehouse) {
        QVector<QPair<QString, QString>> places;
        for (const ReceiptLine& r : receipts) {
            if (r.warehouse.isEmpty())
                throw Refused {ManualRefusalKind::Changed, receiptWarehouseEmptyText};
            if (!places.contains(qMakePair(r.warehouse, r.project)))
                places << qMakePair(r.warehouse, r.project);
        }
        for (const auto& place : places) {
            qint64 source = 0;
            QMap<QString, QPair<double, double>> byMaterial;   // quantity, plan amount
            QMap<QString, double> planPrice;
            for (const ReceiptLine& r : receipts)
                if (r.warehouse == place.first && r.project == place.second) {
                    if (source == 0)
                        source = r.document;
                    byMaterial[r.material].first += r.nowBalance;
                    byMaterial[r.material].second += r.nowBalance * r.planPrice;
                    planPrice.insert(r.material, r.planPrice);
                }
            QVector<settle::MaterialReceiptLine> written;
            for (auto it = byMaterial.cbegin(); it != byMaterial.cend(); ++it) {
                const double price = linePrice.value(it.key());
                const double q = it->first;
                const double money = q == receiptQuantity.value(it.key()) ? lines.value(it.key()).money : price * q;
                written.append({written.size() + 1, it.key(), q, price, money, money,
                                q != 0 ? it->second / q : planPrice.value(it.key()), it->second});
                try {
                    settle::requireFittingLine(written.last());
                } catch (const SumOutOfRangeError&) {
                    throw SumOutOfRangeError(int(written.size()));   // the material receipt's line
                }
            }
            settle::insertMaterialReceipt(conn, source, place.first, id, login, written, first.supplier.trimmed(),
                                          place.second);
        }
    }

    step(m);
    // The red back-flush entries of the costed lines; a line settled to its received quantity is
    // marked so.
    settle::writeManualRedEntries(conn, receipts, id, login, options.Chhs_Qmclcy);
    step(m);

    // Each targeted charge line a settlement of its own.
    ManualOutcome out {{ManualOutcome::Done, manualDoneText}, id, {}};
    for (const ManualChargeLine& c : targeted) {
        out.chargeSettlementIds << settle::writeChargeSettlement(conn, c, /*goods=*/true, byWarehouse, login);
        step(m);
    }
    tx.commit();
    return out;
}

}   // namespace

namespace settle {

void lockInvoiceHeaders(Connection& conn, QVector<qint64> headers, const QString& changedText)
{
    if (!lockInvoiceHeadersInOrder(conn, std::move(headers)))
        throw ManualRefusal {ManualRefusalKind::Changed, changedText};
}

std::optional<StoredInvoiceLine> openInvoiceLine(Connection& conn, qint64 invoice, qint64 line)
{
    const RecordSet rs = conn.query(
        QStringLiteral("SELECT s.MNumber, s.Quantity, m.purinvcon1, m.purinvcon2, s.MoneyBb, s.TaxMoneyBb, s.IsCharge, "
                       "b.BalanceMainId, i.SupplierCode, i.DeptCode, i.PersonCode, i.ProjectCode, "
                       "CASE WHEN %1 THEN 1 ELSE 0 END "
                       "FROM Cg_InvoiceSub s JOIN Cg_InvoiceMain i ON i.InvoiceMainID = s.InvoiceMainID "
                       "LEFT JOIN Gy_Material m ON m.MNumber = s.MNumber "
                       "LEFT JOIN Kf_BalanceInvoiceLine b ON b.InvoiceMainID = s.InvoiceMainID "
                       "AND b.InvoiceSubID = s.InvoiceSubID WHERE s.InvoiceMainID = ? AND s.InvoiceSubID = ?")
            .arg(settlement_terms::invoiceOpenToBills(QStringLiteral("i"))),
        {invoice, line});
    if (rs.isEmpty() || !rs.first().isNull(7) || rs.first().toInt(12) != 1)
        return std::nullopt;
    const Row r = rs.first();
    StoredInvoiceLine l;
    l.invoice = invoice;
    l.line = line;
    l.material = r.string(0).trimmed();
    l.quantity = r.toDouble(1);
    l.factor = invoiceStockQuantity(1, 0, 0, r.value(2), r.value(3));
    l.money = r.toDouble(4);
    l.tax = r.toDouble(5);
    l.isCharge = r.toInt(6) == 1;
    l.supplier = r.string(8);
    l.dept = r.string(9);
    l.person = r.string(10);
    l.project = r.string(11);
    return l;
}

bool creditReceiptLine(Connection& conn, const ReceiptLine& r, double q, bool accumulate, int line)
{
    return execFitting(
               conn,
               QStringLiteral("UPDATE Gy_InOutSub SET NowBalanceQuan = %1, BalanceQuan = COALESCE(BalanceQuan, 0) + ? "
                              "WHERE InOutMainID = ? AND InOutSubID = ? AND COALESCE(FactReceiptQuan, 0) - "
                              "COALESCE(BalanceQuan, 0) - ? > ? AND %2 RETURNING NowBalanceQuan, BalanceQuan")
                   .arg(accumulate ? QStringLiteral("COALESCE(NowBalanceQuan, 0) + ?") : QStringLiteral("?"),
                        settlement_terms::receiptLineWaits(QStringLiteral("Gy_InOutSub"))),
               {q, q, r.document, r.line, q, -sameQuantity}, line)
        == 1;
}

void writeManualRedEntries(Connection& conn, const QVector<ReceiptLine>& receipts, qint64 settlement,
                           const SettlementLogin& login, bool periodEndDifference)
{
    RedEntryRule rule;
    rule.periodEndDifference = periodEndDifference;
    for (int i = 0; i < receipts.size(); ++i) {
        const ReceiptLine& r = receipts.at(i);
        if (r.costed != QLatin1String("1"))
            continue;
        const bool full = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Gy_InOutSub WHERE InOutMainID = ? AND "
                                                     "InOutSubID = ? AND ABS(COALESCE(FactReceiptQuan, 0) - "
                                                     "COALESCE(BalanceQuan, 0)) < ?"),
                                      {r.document, r.line, sameQuantity})
                              .toInt()
            == 1;
        try {
            writeRedEntry(conn, r, r.nowBalance, full, settlement, login, rule);
        } catch (const SumOutOfRangeError&) {
            throw SumOutOfRangeError(i + 1);
        }
        if (full)
            conn.exec(QStringLiteral("UPDATE Gy_InOutSub SET Chhsbz = '2' WHERE InOutMainID = ? AND InOutSubID = ?"),
                      {r.document, r.line});
    }
}

}   // namespace settle

namespace {

// What the clerk typed into the settlement's grids, as the shared check of written values judges
// it: the invoice lines' losses, the receipt lines' quantities, the charge lines' targets.
std::optional<ValueRefusal> typedValueRefusal(const ManualSettlement& s)
{
    if (auto r = firstRefusedLine(int(s.invoices.size()), [&](int i) -> QVector<WrittenValue> {
            const ManualInvoiceLine& l = s.invoices.at(i);
            return {{QStringLiteral("合理损耗"), {}, {}, l.reasonableLoss},
                    {QStringLiteral("非合理损耗"), {}, {}, l.unreasonableLoss},
                    {QStringLiteral("非合理损耗金额"), {}, {}, l.unreasonableLossMoney}};
        }))
        return r;
    if (auto r = firstRefusedLine(int(s.receipts.size()), [&](int i) -> QVector<WrittenValue> {
            return {{QStringLiteral("结算数量"), {}, {}, s.receipts.at(i).quantity}};
        }))
        return r;
    return firstRefusedLine(int(s.charges.size()), [&](int i) -> QVector<WrittenValue> {
        const ManualChargeLine& l = s.charges.at(i);
        return {{QStringLiteral("对应仓库"), {}, {}, l.targetWarehouse.trimmed()},
                {QStringLiteral("对应物料"), {}, {}, l.targetMaterial.trimmed()}};
    });
}

}   // namespace

ManualOutcome writeManualSettlement(Connection& conn, const ManualSettlement& settlement, const SettlementLogin& login)
{
    if (const auto r = typedValueRefusal(settlement))
        return {{ManualOutcome::Refused, r->message}};
    try {
        // Run again from the start when the engine ended it for another workstation's sake.
        return withRetry(conn, [&] { return write(conn, settlement, login); });
    } catch (const Refused& r) {
        return {{ManualOutcome::Refused, r.message, 0, {}, r.why}};
    } catch (const SumOutOfRangeError& e) {
        return {{ManualOutcome::Failed, settlementOverflowText(e.line())}};
    } catch (const DbError& e) {
        // The server's own refusal of a value beyond its column says the same as ours.
        if (isOutOfRange(e))
            return {{ManualOutcome::Failed, settlementOverflowText(1)}};
        return {{ManualOutcome::Failed, settlementFailedText}};
    }
}

}   // namespace qorv
