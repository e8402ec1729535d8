#include "common/documents/settle/settlement.h"
#include "database/procedures/audit_mark.h"

#include "common/documents/settle/settlement_writes.h"

#include "common/documents/docstate/document_state.h"
#include "common/documents/accountset/stock_options.h"
#include "common/documents/numbering/numbering.h"
#include "database/account/settlement_terms.h"
#include "database/procedures/stock_posting.h"
#include "database/procedures/stock_deletes.h"
#include "platform/db/column_range.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/record_set.h"
#include "platform/db/retry.h"
#include "platform/db/statistics.h"
#include "platform/db/temporary_table.h"
#include "platform/db/transaction.h"
#include "common/documents/values/document_words.h"
#include "common/documents/values/failure_texts.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qorv {

namespace {

using settle::ReceiptLine;
using settle::sameQuantity;

// A receipt line the run may pair, with what its relation row and credit need; the columns of
// its costing and material receipt are read when it is settled.
struct Candidate
{
    qint64 document = 0, line = 0;
    double open = 0;      // FactReceiptQuan - BalanceQuan before the run
    double settled = 0;   // BalanceQuan before the run
    double evaluation = 0, emoney = 0;
    bool costed = false;   // Chhsbz "1"
    bool used = false;     // settled by this run
};

struct InvoiceLine
{
    qint64 invoice = 0, line = 0;
    QString key;
    double quantity = 0;   // in stock units
};

struct Pair
{
    qint64 invoice = 0, invoiceLine = 0;
    int receipt = -1;   // index into the run's receipt lines
};

// The ids the run took ahead and did not use go back when it ends, however it ends; a failure to
// give them back leaves them unused.
struct GiveBackUnused
{
    Connection& conn;
    BillIdReservation& ids;
    ~GiveBackUnused()
    {
        try {
            ids.giveBack(conn);
        } catch (const DbError&) {
        }
    }
};

// Thrown when a settled document changed meanwhile: the run is rolled back with the message.
struct DocumentChanged
{ };
struct RunCancelled
{ };

// A bound condition added to a query.
struct Conditions
{
    QString text;
    QVariantList values;
    void add(const QString& term, const QVariant& value)
    {
        text += QStringLiteral(" AND ") + term;
        values << value;
    }
    // The column's code starts with `prefix` (a class and its subclasses).
    void addPrefix(const QString& column, const QString& prefix)
    {
        text += QStringLiteral(" AND SUBSTR(%1, 1, ?) = ?").arg(column);
        values << int(prefix.size()) << prefix;
    }
    void addIn(const QString& column, const QStringList& codes)
    {
        if (codes.isEmpty())
            return;
        text += QStringLiteral(" AND %1 IN (%2)").arg(column, QStringList(codes.size(), QStringLiteral("?")).join(','));
        for (const QString& c : codes)
            values << c.trimmed();
    }
};

Conditions invoiceConditions(const AutoSettleConditions& c)
{
    Conditions out;
    if (c.from.isValid())
        out.add(QStringLiteral("v.InvoiceDate >= ?"), c.from);
    if (c.to.isValid())
        out.add(QStringLiteral("v.InvoiceDate <= ?"), c.to);
    if (!c.supplier.trimmed().isEmpty())
        out.add(QStringLiteral("v.SupplierCode = ?"), c.supplier.trimmed());
    if (!c.materialClass.trimmed().isEmpty())
        out.addPrefix(QStringLiteral("v.InvSortcode"), c.materialClass.trimmed());
    if (!c.material.trimmed().isEmpty())
        out.add(QStringLiteral("v.MNumber = ?"), c.material.trimmed());
    if (!c.projectClass.trimmed().isEmpty())
        out.add(QStringLiteral("v.PrjSortcode = ?"), c.projectClass.trimmed());   // that very class
    if (!c.project.trimmed().isEmpty())
        out.add(QStringLiteral("v.ProjectCode = ?"), c.project.trimmed());
    return out;
}

Conditions receiptConditions(const AutoSettleConditions& c)
{
    Conditions out;
    if (c.from.isValid())
        out.add(QStringLiteral("h.BillDate >= ?"), c.from);
    if (c.to.isValid())
        out.add(QStringLiteral("h.BillDate <= ?"), c.to);
    out.addIn(QStringLiteral("h.WhCode"), c.warehouses);
    if (!c.operatorCode.trimmed().isEmpty())
        out.add(settlement_terms::operatorWarehouse(QStringLiteral("h.WhCode")), c.operatorCode.trimmed());
    return out;
}

// Whether some invoice line's quantity (`sorted`) lies within a millionth of `quantity`. Two
// quantities of one key are equal to six decimals, so no further apart than that: a receipt line
// that fails the test can pair with no invoice line, and its key need not be made.
bool nearAnInvoiceQuantity(const std::vector<double>& sorted, double quantity)
{
    constexpr double apart = 0.0000015;
    const auto first = std::lower_bound(sorted.cbegin(), sorted.cend(), quantity - apart);
    return first != sorted.cend() && *first <= quantity + apart;
}

// A line's matching key as one text, made by the engine from the line's project, supplier and
// material, trimmed as the key has them (a missing project or supplier blank), and `quantity` in
// hundred-thousandths, rounded (its bucket), as a whole number. A code holding a separator can
// make two keys one text: that reads a line more, never less.
QString keyText(const char* project, const char* supplier, const char* material, const QString& quantity)
{
    return QStringLiteral("TRIM(COALESCE(%1, '')) || '!' || TRIM(COALESCE(%2, '')) || '#' || TRIM(%3) || '$' || "
                          "CAST(CAST(ROUND((%4) * 100000) AS BIGINT) AS VARCHAR(24))")
        .arg(QLatin1String(project), QLatin1String(supplier), QLatin1String(material), quantity);
}

// The keys of the open invoice lines the run settles, collected into a table of the session
// before the receipt lines are read, each line's key with its quantity in stock units less 1.5
// millionths and with it plus 1.5 millionths. The engine makes the quantity in doubles as
// invoiceStockQuantity makes it, and the receipt line's bucket in the same way: two quantities
// of one key lie less than a millionth apart, so a receipt line that may pair with an invoice
// line has the bucket of one of its two bounds (a bucket is wider than the bounds are apart).
// The table's key is the text, so that a receipt line, its header's codes and its own made into
// one text once, is tested by one probe of the key or of a hash of the table, whatever plan the
// engine makes. Tested against the invoices' view itself, statistics taken when every invoice
// line was settled made PostgreSQL expect one open line and loop over every pair of receipt
// line and invoice line, for minutes; against the codes kept apart, the planner joined each
// receipt header to every key of its supplier before it looked at the header's lines.
void collectInvoiceKeys(Connection& conn, const TemporaryTable& keys, const Conditions& invoices)
{
    const auto number = [](const char* column) {
        return QStringLiteral("CAST(COALESCE(v.%1, 0) AS DOUBLE PRECISION)").arg(QLatin1String(column));
    };
    const auto factor = [](const char* column) {
        return QStringLiteral("CASE WHEN COALESCE(v.%1, 0) = 0 THEN 1.0 ELSE v.%1 END").arg(QLatin1String(column));
    };
    const QString quantity = QStringLiteral("(%1 - %2 - %3) * ((%4) / (%5)) + n.d")
                                 .arg(number("Quantity"), number("InreasonWasteQuan"), number("NotinreasonWasteQuan"),
                                      factor("PurInvCon1"), factor("PurInvCon2"));
    conn.exec(QStringLiteral("INSERT INTO %1 (MatchKey) SELECT DISTINCT %2 FROM kf_V_BalanceCG v "
                             "CROSS JOIN (SELECT -0.0000015 AS d UNION ALL SELECT 0.0000015) n WHERE 1 = 1%3")
                  .arg(keys.name(), keyText("v.ProjectCode", "v.SupplierCode", "v.MNumber", quantity), invoices.text),
              invoices.values);
}

// The purchase and opening purchase receipt lines that may be settled, by their matching key, the
// oldest first. Only the lines whose key with their open quantity's bucket is one of an invoice
// line of the run (collectInvoiceKeys) are read: the others can pair with nothing, and
// taking each of the books' open lines into a key cost more than the engine's test. The lines
// come in the order the engine finds them and are put in id order here (a sort of the whole
// result in the engine took a third of the read), and a line's material is looked up only when
// its code carries blanks: a trimmed code that matches an invoice line's is that line's
// material, which exists (the invoice lines are read joined with the materials). A key is made
// only for a line whose open quantity is near one of `invoiceLines`.
QVector<Candidate> readReceiptLines(Connection& conn, const AutoSettleConditions& c,
                                    const QVector<InvoiceLine>& invoiceLines, QHash<QString, QVector<int>>& byKey)
{
    const Conditions cond = receiptConditions(c);
    TemporaryTable keys(conn, QStringLiteral("kf_settle_run_keys"), QStringLiteral("MatchKey TEXT PRIMARY KEY"));
    collectInvoiceKeys(conn, keys, invoiceConditions(c));
    keys.refreshStatistics();
    std::vector<double> quantities;
    quantities.reserve(std::size_t(invoiceLines.size()));
    for (const InvoiceLine& l : invoiceLines)
        quantities.push_back(l.quantity);
    std::sort(quantities.begin(), quantities.end());
    struct Read
    {
        Candidate line;
        QString key;
    };
    std::vector<Read> read;
    conn.eachRow(
        QStringLiteral(
            "SELECT h.InOutMainID, s.InOutSubID, h.PrjCode, h.SupplierCode, s.MNumber, s.FactReceiptQuan, "
            "s.BalanceQuan, s.EvaluationMoney, s.EMoney, s.Chhsbz "
            "FROM Gy_InOutMain h JOIN Gy_InOutSub s ON s.InOutMainID = h.InOutMainID "
            "JOIN Gy_Warehouse w ON w.WhCode = h.WhCode "
            "WHERE w.EndDealFlagChhs = 0 AND h.BillCode IN ('1201', '1211') AND %1 "
            "AND (s.MNumber = TRIM(s.MNumber) OR EXISTS (SELECT 1 FROM Gy_Material m WHERE m.MNumber = s.MNumber)) "
            "AND COALESCE(s.FactReceiptQuan, 0) - COALESCE(s.BalanceQuan, 0) <> 0 "
            "AND EXISTS (SELECT 1 FROM %2 k WHERE k.MatchKey = %3)%4")
            .arg(settlement_terms::receiptLineWaits(QStringLiteral("s")), keys.name(),
                 keyText("h.PrjCode", "h.SupplierCode", "s.MNumber",
                         QStringLiteral("COALESCE(s.FactReceiptQuan, 0) - COALESCE(s.BalanceQuan, 0)")),
                 cond.text),
        cond.values, [&](const Row& r) {
            const double open = r.toDouble(5) - r.toDouble(6);
            if (!nearAnInvoiceQuantity(quantities, open))
                return;
            Candidate l;
            l.document = r.toInt64(0);
            l.line = r.toInt64(1);
            l.open = open;
            l.settled = r.toDouble(6);
            l.evaluation = r.toDouble(7);
            l.emoney = r.toDouble(8);
            l.costed = r.string(9).trimmed() == QLatin1String("1");
            read.push_back({l, settlementKey(r.string(2), r.string(3), r.string(4), l.open)});
        });
    std::sort(read.begin(), read.end(), [](const Read& a, const Read& b) {
        return a.line.document != b.line.document ? a.line.document < b.line.document : a.line.line < b.line.line;
    });
    QVector<Candidate> out;
    out.reserve(qsizetype(read.size()));
    for (const Read& r : read) {
        byKey[r.key] << int(out.size());
        out << r.line;
    }
    return out;
}

// The receipt line with its costing columns, its open quantity as the run read it. A candidate
// was read as a purchase receipt line, so the one reader of those serves; a line gone since
// refuses the run as changed.
ReceiptLine costingLine(Connection& conn, const Candidate& c)
{
    std::optional<ReceiptLine> l = settle::purchaseReceiptLine(conn, c.document, c.line);
    if (!l)
        throw DocumentChanged {};
    l->open = c.open;
    return *l;
}

QVector<InvoiceLine> readInvoiceLines(Connection& conn, const AutoSettleConditions& c)
{
    const Conditions cond = invoiceConditions(c);
    QVector<InvoiceLine> out;
    conn.eachRow(QStringLiteral("SELECT v.InvoiceMainID, v.InvoiceSubID, v.ProjectCode, v.SupplierCode, v.MNumber, "
                                "v.Quantity, v.InreasonWasteQuan, v.NotinreasonWasteQuan, v.PurInvCon1, v.PurInvCon2 "
                                "FROM kf_V_BalanceCG v WHERE 1 = 1%1 ORDER BY v.InvoiceMainID, v.InvoiceSubID")
                     .arg(cond.text),
                 cond.values, [&](const Row& r) {
                     InvoiceLine l;
                     l.invoice = r.toInt64(0);
                     l.line = r.toInt64(1);
                     l.quantity =
                         invoiceStockQuantity(r.toDouble(5), r.toDouble(6), r.toDouble(7), r.value(8), r.value(9));
                     l.key = settlementKey(r.string(2), r.string(3), r.string(4), l.quantity);
                     out << l;
                 });
    return out;
}

struct RunState
{
    Connection& conn;
    const SettlementLogin& login;
    QVector<Candidate>& receipts;
    bool receiptByWarehouse = false;
    bool periodEndDifference = false;
    AutoSettleOutcome& out;
    BillIdReservation* ids = nullptr;     // the run's settlement and material receipt ids
    BillNumberBlock* numbers = nullptr;   // the run's settlement numbers
};

// The ids of bill type "12" the run may draw, taken before its transaction so that it holds no
// counter of the stock documents while it runs: one settlement per invoice at most and, when
// the warehouse makes material receipts, one material receipt per invoice line at most.
BillIdReservation reserveRunIds(Connection& conn, const AutoSettleConditions& c, bool byWarehouse)
{
    const Conditions cond = invoiceConditions(c);
    const RecordSet rs =
        conn.query(QStringLiteral("SELECT COUNT(DISTINCT v.InvoiceMainID), COUNT(*) FROM kf_V_BalanceCG v "
                                  "WHERE 1 = 1%1")
                       .arg(cond.text),
                   cond.values);
    const qint64 count = rs.first().toInt64(0) + (byWarehouse ? rs.first().toInt64(1) : 0);
    return BillIdReservation::take(conn, QStringLiteral("1210"), count);
}

// Settles one invoice whose lines were paired: only when every line of the invoice, read again
// under the invoice's lock, has its pair of equal quantity (a line settled before the run was
// never read as open, so it has none); else nothing is
// written and false is answered (the pairs' receipt lines stay free for later invoices).
bool settleOneInvoice(RunState& s, const QVector<Pair>& pairs)
{
    if (pairs.isEmpty())
        return false;
    Connection& conn = s.conn;
    const qint64 invoice = pairs.first().invoice;
    static const QString headSql =
        QStringLiteral("SELECT ProjectCode, SupplierCode, DeptCode, PersonCode, CASE WHEN %1 THEN 1 ELSE 0 END "
                       "FROM Cg_InvoiceMain WHERE InvoiceMainID = ?")
            .arg(settlement_terms::invoiceOpenToBills(QStringLiteral("Cg_InvoiceMain")));
    const RecordSet head = conn.lockForUpdate(headSql, {invoice});
    if (head.isEmpty() || head.first().toInt(4) != 1)
        return false;
    QHash<qint64, int> pairOf;   // invoice line -> index into pairs
    for (int i = 0; i < pairs.size(); ++i)
        pairOf.insert(pairs.at(i).invoiceLine, i);
    const QString project = head.first().string(0).trimmed();
    const bool withProject = !project.isEmpty();
    struct Settled
    {
        qint64 line;
        QString material;
        double quantity, price, money, tax, total;
        const Candidate* receipt;
    };
    QVector<Settled> settled;
    bool complete = true;
    // No line of the invoice can have been settled since the run read it from the open lines: every
    // writer of settlement marks waits for the run's lock, and the run takes each invoice once
    // (a line settled twice would still meet the key of Kf_BalanceInvoiceLine).
    conn.eachRow(
        QStringLiteral("SELECT s.InvoiceSubID, s.MNumber, s.Quantity, s.InreasonWasteQuan, s.NotinreasonWasteQuan, "
                       "s.NotinreasonWasteMoney, s.MoneyBb, s.TaxMoneyBb, s.TotalMoneyBb, m.purinvcon1, "
                       "m.purinvcon2 FROM Cg_InvoiceSub s JOIN Gy_Material m ON m.MNumber = s.MNumber "
                       "WHERE s.InvoiceMainID = ? ORDER BY s.InvoiceSubID"),
        {invoice}, [&](const Row& r) {
            const auto p = pairOf.constFind(r.toInt64(0));
            if (p == pairOf.cend()) {
                complete = false;
                return;
            }
            const Candidate& receipt = s.receipts.at(pairs.at(*p).receipt);
            const double q = invoiceStockQuantity(r.toDouble(2), r.toDouble(3), r.toDouble(4), r.value(9), r.value(10));
            if (std::fabs(q - receipt.open) >= sameQuantity) {   // the line changed since it was read
                complete = false;
                return;
            }
            const double waste = r.toDouble(5), tax = r.toDouble(7);
            const double money = withProject ? r.toDouble(8) : r.toDouble(6);
            // With a project the goods are costed with their tax: the amount is the one
            // with tax, and so is the total.
            settled << Settled {r.toInt64(0),
                                r.string(1).trimmed(),
                                q,
                                q == 0 ? 0 : (money - waste) / q,
                                money,
                                tax,
                                withProject ? money : money + tax,
                                &receipt};
        });
    if (!complete || settled.size() != pairs.size())
        return false;
    // The receipts' headers, locked: a clerk's change, delete or unaudit of one of them has
    // committed before (a receipt gone or a line changed fails the run as below) or waits and
    // then sees the relation.
    QVector<qint64> documents;
    for (const Settled& l : settled)
        documents << l.receipt->document;
    if (!settle::lockReceiptHeaders(conn, documents))
        throw DocumentChanged {};

    const Row& h = head.first();
    // A value beyond its column is refused at its line of the invoice (all of them are settled,
    // in line order).
    for (int i = 0; i < settled.size(); ++i) {
        const Settled& l = settled.at(i);
        requireFitting({l.quantity, l.price, l.money, l.tax, l.total}, i + 1);
    }
    const qint64 id = settle::insertSettlementHeader(conn, {project, h.string(1), h.string(2), h.string(3)}, s.login,
                                                     s.ids, s.numbers);
    for (const Settled& l : settled) {
        conn.exec(
            QStringLiteral("INSERT INTO Kf_BalanceSub (BalanceMainId, BalanceSubId, MNumber, Quan, Price, EMoney, "
                           "TaxMoney, TotalMoney) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {id, l.line, l.material, l.quantity, l.price, l.money, l.tax, l.total});
        conn.exec(
            QStringLiteral("INSERT INTO Kf_BalanceRelation (BalanceMainID, InvoiceMainID, InvoiceSubID, InOutMainID, "
                           "InOutSubID, NowBalanceQuan, BalanceQuan, EvaluationMoney, EMoney) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {id, invoice, l.line, l.receipt->document, l.receipt->line, l.quantity, l.quantity, l.receipt->evaluation,
             l.receipt->emoney});
        conn.exec(QStringLiteral("INSERT INTO Kf_BalanceInvoiceLine (InvoiceMainID, InvoiceSubID, BalanceMainId) "
                                 "VALUES (?, ?, ?)"),
                  {invoice, l.line, id});
    }
    if (s.receiptByWarehouse) {
        QHash<QPair<qint64, qint64>, int> invoiceLineOf;   // a receipt line's line of the invoice
        for (int i = 0; i < settled.size(); ++i)
            invoiceLineOf.insert({settled.at(i).receipt->document, settled.at(i).receipt->line}, i + 1);
        QVector<qint64> documents;
        QHash<qint64, QVector<ReceiptLine>> linesOf;
        for (const Settled& l : settled) {
            if (!linesOf.contains(l.receipt->document))
                documents << l.receipt->document;
            linesOf[l.receipt->document] << costingLine(conn, *l.receipt);
        }
        for (qint64 d : documents) {
            const QVector<ReceiptLine>& lines = linesOf[d];
            QVector<settle::MaterialReceiptLine> written;
            for (const ReceiptLine& l : lines) {
                written.append(
                    {l.line, l.material, l.open, l.price, l.open * l.price, l.evaluation, l.planPrice, l.planMoney});
                try {
                    settle::requireFittingLine(written.last());
                } catch (const SumOutOfRangeError&) {
                    throw SumOutOfRangeError(invoiceLineOf.value({l.document, l.line}));
                }
            }
            settle::insertMaterialReceipt(conn, d, lines.first().warehouse, id, s.login, written, {}, {}, s.ids);
        }
    }
    settle::RedEntryRule rule;
    rule.periodEndDifference = s.periodEndDifference;
    rule.automatic = true;
    for (int i = 0; i < settled.size(); ++i) {
        const Settled& l = settled.at(i);
        if (!l.receipt->costed)
            continue;
        try {
            settle::writeRedEntry(conn, costingLine(conn, *l.receipt), l.receipt->open, false, id, s.login, rule);
        } catch (const SumOutOfRangeError&) {
            throw SumOutOfRangeError(i + 1);
        }
    }
    // The receipt lines, credited only while their open quantity is the one matched: a line
    // another workstation settled meanwhile fails the whole run. So the settled quantity a line
    // is credited on is the one the run read, and the sums it gets are known before the write
    // (a write returning them cost SQLite two and a half times the update).
    static const QString credit =
        QStringLiteral("UPDATE Gy_InOutSub SET NowBalanceQuan = ?, BalanceQuan = "
                       "COALESCE(BalanceQuan, 0) + ? WHERE InOutMainID = ? AND InOutSubID = ? "
                       "AND ABS(COALESCE(FactReceiptQuan, 0) - COALESCE(BalanceQuan, 0) - ?) < ? AND %1")
            .arg(settlement_terms::receiptLineWaits(QStringLiteral("Gy_InOutSub")));
    for (int i = 0; i < settled.size(); ++i) {
        const Settled& l = settled.at(i);
        requireFitting({l.receipt->settled + l.quantity}, i + 1);
        int n = 0;
        try {
            n = conn.exec(
                credit, {l.quantity, l.quantity, l.receipt->document, l.receipt->line, l.receipt->open, sameQuantity});
        } catch (const DbError& e) {
            if (isOutOfRange(e))
                throw SumOutOfRangeError(i + 1);
            throw;
        }
        if (n != 1)
            throw DocumentChanged {};
        if (l.receipt->costed)
            conn.exec(QStringLiteral("UPDATE Gy_InOutSub SET Chhsbz = '2' WHERE InOutMainID = ? AND InOutSubID = ? "
                                     "AND ABS(COALESCE(FactReceiptQuan, 0) - COALESCE(BalanceQuan, 0)) < ?"),
                      {l.receipt->document, l.receipt->line, sameQuantity});
    }
    s.out.settlementIds << id;
    ++s.out.settlements;
    return true;
}

// The settlements after which the run brings the statistics of the settlement headers up to
// date, inside its transaction (PostgreSQL counts the rows the transaction wrote). The check of
// each settlement line's key on its header is planned once for the session: planned while the
// headers were few (an account set just made holds none), it reads every header the run has
// written, for every line; planned again on the statistics of a thousand headers, it reads
// the header's key.
constexpr qint64 settlementsBeforeStatistics = 1000;

// The invoices of the run's lines (which come invoice by invoice).
qint64 invoiceCount(const QVector<InvoiceLine>& lines)
{
    qint64 n = 0;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (i == 0 || lines.at(i).invoice != lines.at(i - 1).invoice)
            ++n;
    return n;
}

void runGroups(RunState& s, const QVector<InvoiceLine>& lines, QHash<QString, QVector<int>>& byKey,
               const AutoSettleProgress& progress, qint64 total)
{
    QVector<Pair> group;
    QSet<int> taken;   // receipt lines paired in the group being collected
    const auto flush = [&] {
        if (settleOneInvoice(s, group)) {
            for (const Pair& p : group)
                s.receipts[p.receipt].used = true;
            if (s.out.settlements == settlementsBeforeStatistics)
                refreshStatistics(s.conn, {QStringLiteral("Kf_BalanceMain")});
        }
        group.clear();
        taken.clear();
    };
    qint64 done = 0;
    qint64 groupInvoice = lines.isEmpty() ? 0 : lines.first().invoice;
    for (const InvoiceLine& l : lines) {
        if (progress && !progress(++done, total))
            throw RunCancelled {};
        ++s.out.invoiceLines;
        if (l.invoice != groupInvoice) {
            flush();
            groupInvoice = l.invoice;
        }
        int found = -1;
        for (int idx : byKey.value(l.key))
            if (!s.receipts.at(idx).used && !taken.contains(idx)) {
                found = idx;
                break;
            }
        if (found < 0)
            continue;
        taken.insert(found);
        group << Pair {l.invoice, l.line, found};
    }
    flush();
}

}   // namespace

QString settlementKey(const QString& project, const QString& supplier, const QString& material, double quantity)
{
    if (std::fabs(quantity) < sameQuantity)
        quantity = 0;   // no "-0.000000"
    return project.trimmed() + QLatin1Char('!') + supplier.trimmed() + QLatin1Char('#') + material.trimmed()
        + QLatin1Char('$') + QString::number(quantity, 'f', 6);
}

double invoiceStockQuantity(double quantity, double reasonableWaste, double unreasonableWaste, const QVariant& con1,
                            const QVariant& con2)
{
    const double c1 = con1.isNull() || con1.toDouble() == 0 ? 1 : con1.toDouble();
    const double c2 = con2.isNull() || con2.toDouble() == 0 ? 1 : con2.toDouble();
    return (quantity - reasonableWaste - unreasonableWaste) * (c1 / c2);
}

bool receiptsToSettle(Connection& conn, const AutoSettleConditions& c)
{
    Conditions cond = receiptConditions(c);
    if (!c.supplier.trimmed().isEmpty())
        cond.add(QStringLiteral("h.SupplierCode = ?"), c.supplier.trimmed());
    if (!c.material.trimmed().isEmpty())
        cond.add(QStringLiteral("s.MNumber = ?"), c.material.trimmed());
    if (!c.materialClass.trimmed().isEmpty())
        cond.addPrefix(QStringLiteral("m.invsortcode"), c.materialClass.trimmed());
    if (!c.project.trimmed().isEmpty())
        cond.add(QStringLiteral("h.PrjCode = ?"), c.project.trimmed());
    if (!c.projectClass.trimmed().isEmpty())
        cond.add(QStringLiteral("p.PrjSortCode = ?"), c.projectClass.trimmed());
    // Whether there is one: the first such line answers, not a count of every line of the books.
    return conn
        .scalar(QStringLiteral(
                    "SELECT 1 FROM Gy_InOutMain h JOIN Gy_InOutSub s ON s.InOutMainID = h.InOutMainID "
                    "JOIN Gy_Material m ON m.MNumber = s.MNumber LEFT JOIN Gy_Project p ON p.PrjCode = h.PrjCode "
                    "WHERE s.BalanceDate IS NULL AND %1 AND h.BillCode IN ('1201', '1211')%2 LIMIT 1")
                    .arg(setMarkTerm(QStringLiteral("h.KFChecker")), cond.text),
                cond.values)
        .isValid();
}

AutoSettleOutcome runAutoSettlement(Connection& conn, const AutoSettleConditions& conditions,
                                    const SettlementLogin& login, const AutoSettleProgress& progress)
{
    AutoSettleOutcome out;
    const auto ended = [&out](AutoSettleOutcome::Kind kind, const QString& message,
                              AutoSettleRefusal why = AutoSettleRefusal::Other) {
        out.kind = kind;
        out.message = message;
        out.why = why;
        if (kind != AutoSettleOutcome::Done) {
            out.settlements = 0;
            out.settlementIds.clear();
        }
        return out;
    };
    try {
        if (!receiptsToSettle(conn, conditions))
            return ended(AutoSettleOutcome::Refused, noReceiptsToSettleText, AutoSettleRefusal::NoReceipts);
        StockOptions options;
        LoadStockOptions(conn, options);
        const bool byWarehouse = ReceiptByWarehouseOn(conn);
        BillIdReservation ids = reserveRunIds(conn, conditions, byWarehouse);
        const GiveBackUnused giveBack {conn, ids};
        // Run again from the start when the engine ended it for another workstation's sake.
        const bool any = withRetry(conn, [&] {
            out = AutoSettleOutcome {};
            ids.rewind();
            Transaction tx(conn);
            settle::lockSettlementWriters(conn);
            const QVector<InvoiceLine> lines = readInvoiceLines(conn, conditions);
            if (lines.isEmpty())
                return false;
            QHash<QString, QVector<int>> byKey;
            QVector<Candidate> receipts = readReceiptLines(conn, conditions, lines, byKey);
            // The settlement numbers as a block of one per invoice at most: the counter row is
            // written twice in the run, not once per settlement (each new version of the one row
            // made every later draw of the run slower on PostgreSQL).
            BillNumberBlock numbers(QStringLiteral("1210"), 0, 0, QString(), invoiceCount(lines));
            RunState state {conn, login, receipts, byWarehouse, options.Chhs_Qmclcy, out, &ids, &numbers};
            const qint64 total = lines.size() + 1;
            if (progress && !progress(0, total))
                throw RunCancelled {};
            runGroups(state, lines, byKey, progress, total);
            numbers.settle(conn);
            tx.commit();
            if (progress)
                progress(total, total);
            return true;
        });
        if (!any)
            return ended(AutoSettleOutcome::Refused, noInvoicesToSettleText, AutoSettleRefusal::NoInvoices);
    } catch (const RunCancelled&) {
        return ended(AutoSettleOutcome::Refused, autoSettleCancelledText, AutoSettleRefusal::Cancelled);
    } catch (const DocumentChanged&) {
        return ended(AutoSettleOutcome::Refused, settlementChangedText, AutoSettleRefusal::Changed);
    } catch (const SumOutOfRangeError& e) {
        return ended(AutoSettleOutcome::Failed, settlementOverflowText(e.line()));
    } catch (const DbError&) {
        return ended(AutoSettleOutcome::Failed, settlementFailedText);
    }
    return ended(AutoSettleOutcome::Done, autoSettleDoneText);
}

QString settlementOverflowText(int line) { return lineOverflowText.arg(line); }

// --- the settlement bill ---

namespace {

const DocumentStateTable& billTable()
{
    static const DocumentStateTable t {QStringLiteral("Kf_BalanceMain"), QStringLiteral("BalanceMainId")};
    return t;
}

// The settled quantities of the bill's lines taken off the materials' quantity on order (sign -1)
// or given back (+1): speakquan -/+ PurInvCon2 x quantity / PurInvCon1. A line whose material or
// factors are missing, or whose PurInvCon1 is 0, fails the change.
void moveQuantitiesOnOrder(Connection& conn, qint64 id, int sign)
{
    const RecordSet rs = conn.query(QStringLiteral("SELECT s.MNumber, s.Quan, m.MNumber AS Found, m.speakquan, "
                                                   "m.purinvcon1, m.purinvcon2 FROM Kf_BalanceSub s "
                                                   "LEFT JOIN Gy_Material m ON m.MNumber = s.MNumber "
                                                   "WHERE s.BalanceMainId = ? ORDER BY s.BalanceSubId"),
                                    {id});
    int line = 0;
    for (const Row& r : rs) {
        ++line;
        const QString material = r.string("MNumber").trimmed();
        if (material.isEmpty())
            break;
        if (r.isNull("Found") || r.isNull("speakquan") || r.isNull("purinvcon1") || r.isNull("purinvcon2")
            || r.toDouble("purinvcon1") == 0)
            throw DbError(DbError::Other,
                          QStringLiteral("material %1 has no quantity on order or purchase factors").arg(material));
        const double moved = sign * (r.toDouble("purinvcon2") * r.toDouble("Quan")) / r.toDouble("purinvcon1");
        requireFitting({moved}, line);
        execFitting(conn,
                    QStringLiteral("UPDATE Gy_Material SET speakquan = speakquan + ? WHERE MNumber = ? "
                                   "RETURNING speakquan"),
                    {moved, material}, line);
    }
}

BillOutcome stateChange(Connection& conn, qint64 id, StateTransition change, int sign, const QString& failedText)
{
    change.steps = [sign](Connection& c, qint64 bill) { moveQuantitiesOnOrder(c, bill, sign); };
    change.overflowText = settlementOverflowText;
    try {
        const StateResult r = changeDocumentState(conn, billTable(), change, id);
        if (r.kind == StateResult::Missing)
            return {BillOutcome::Missing, r.message};
        if (!r.ok())
            return {BillOutcome::Refused, r.message};
    } catch (const DbError&) {
        return {BillOutcome::Failed, failedText};
    }
    return {};
}

struct Refusal
{
    BillOutcome outcome;
};

}   // namespace

BillOutcome auditSettlementBill(Connection& conn, qint64 id, const QString& operatorName)
{
    return stateChange(conn, id, StateTransition::setting(QStringLiteral("Checker"), operatorName), -1,
                       billAuditFailedText);
}

BillOutcome unauditSettlementBill(Connection& conn, qint64 id)
{
    return stateChange(conn, id, StateTransition::clearing(QStringLiteral("Checker")), +1, billUnauditFailedText);
}

BillOutcome deleteSettlementBill(Connection& conn, qint64 id)
{
    try {
        withRetry(conn, [&] {
            Transaction tx(conn);
            settle::lockSettlementWriters(conn);
            const RecordSet bill =
                conn.lockForUpdate(QStringLiteral("SELECT Checker FROM Kf_BalanceMain WHERE BalanceMainId = ?"), {id});
            if (bill.isEmpty())
                throw Refusal {{BillOutcome::Missing, documentDeletedText}};
            if (!bill.first().string(0).trimmed().isEmpty())
                throw Refusal {{BillOutcome::Refused, billAuditedText}};
            const auto any = [&](const QString& sql) { return conn.scalar(sql, {id}).toLongLong() > 0; };
            if (any(QStringLiteral(
                    "SELECT COUNT(*) FROM Cg_InvoiceMain i WHERE i.apbookflag = 1 AND i.InvoiceMainID IN "
                    "(SELECT r.InvoiceMainID FROM Kf_BalanceRelation r WHERE r.BalanceMainID = ? "
                    "AND r.InvoiceMainID <> 0)")))
                throw Refusal {{BillOutcome::Refused, billInvoicePostedText}};
            if (any(QStringLiteral("SELECT COUNT(*) FROM Chhs_List c JOIN Kf_BalanceRelation r ON r.InOutMainID = "
                                   "c.inoutmainid AND r.InOutSubID = c.inoutsubid WHERE r.BalanceMainID = ? "
                                   "AND c.inoutflag = 1 AND c.billcode = '1304' AND c.opertype = '暂估入库'")))
                throw Refusal {{BillOutcome::Refused, billEstimatedReceiptText}};
            const QString billText = QString::number(id);
            // The first column of each row: the invoice or the receipt document whose header is locked.
            const auto documentsOf = [](const RecordSet& rows) {
                QVector<qint64> ids;
                for (const Row& r : rows)
                    ids << r.toInt64(0);
                return ids;
            };
            // Every header the delete writes under is locked before any line is written, in the
            // order of every writer of settlement marks: the invoices, the receipts the bill
            // credited, then the documents the settlement made (its material receipts and the
            // red copies of a charge settled by itself), each kind in id order.
            const RecordSet lossLines =
                conn.query(QStringLiteral("SELECT DISTINCT InvoiceMainID, InvoiceSubID FROM Kf_BalanceRelation "
                                          "WHERE BalanceMainID = ? AND COALESCE(InvoiceSubID, 0) <> 0 "
                                          "AND COALESCE(InOutMainID, 0) = 0 ORDER BY InvoiceMainID, InvoiceSubID"),
                           {id});
            settle::lockInvoiceHeadersInOrder(conn, documentsOf(lossLines));
            const RecordSet credited = conn.query(
                QStringLiteral(
                    "SELECT InOutMainID, InOutSubID, SUM(COALESCE(NowBalanceQuan, 0)) FROM Kf_BalanceRelation "
                    "WHERE BalanceMainID = ? AND InOutSubID <> 0 GROUP BY InOutMainID, InOutSubID "
                    "ORDER BY InOutMainID, InOutSubID"),
                {id});
            settle::lockReceiptHeaders(conn, documentsOf(credited));
            // Each with whether it is a material receipt and, one, whether it was posted or costed
            // since: that stops the delete, as read under its lock.
            const RecordSet made = conn.lockForUpdate(
                QStringLiteral("SELECT InOutMainID, CASE WHEN BillCode = '1212' AND BanlanceId = ? THEN 1 ELSE 0 END, "
                               "CASE WHEN TRIM(COALESCE(ChalkitupMan, '')) <> '' OR TRIM(COALESCE(ChhsChecker, '')) "
                               "<> '' OR CheckFlag = 1 THEN 1 ELSE 0 END FROM Gy_InOutMain "
                               "WHERE (BillCode = '1212' AND BanlanceId = ?) OR InOutMainID IN "
                               "(SELECT FYFPInOutMainID FROM Kf_BalanceRelation WHERE BalanceMainID = ? "
                               "AND FYFPInOutMainID IS NOT NULL AND FYFPInOutMainID <> 0) ORDER BY InOutMainID"),
                {billText, billText, id});
            for (const Row& r : made)
                if (r.toInt(1) == 1 && r.toInt(2) == 1)
                    throw Refusal {{BillOutcome::Refused, billReceiptPostedText}};
            // The goods invoice lines a manual settlement settled get back the losses and the
            // apportioned charge it wrote onto them (the columns' 0: no other writer sets them),
            // so that a later settlement of the lines, the automatic one above all, does not read
            // them as the lines' own.
            for (const Row& r : lossLines)
                conn.exec(QStringLiteral("UPDATE Cg_InvoiceSub SET InreasonWasteQuan = 0, NotinreasonWasteQuan = 0, "
                                         "NotinreasonWasteMoney = 0, DistributeCharge = 0 WHERE InvoiceMainID = ? "
                                         "AND InvoiceSubID = ?"),
                          {r.toInt64(0), r.toInt64(1)});
            // The receipt lines get back what this settlement credited; a line it marked fully
            // costed is marked costed again.
            // The quantity of the latest settlement (NowBalanceQuan) becomes what the line's other
            // settlements leave, replayed in the order they were written: a settlement sets it to
            // its quantity, a charge settled by itself raises it by its quantity; 0 without one.
            // Taking this settlement's quantity off instead is wrong when a later settlement set
            // it since (the line settled in two parts, the earlier part deleted first).
            for (const Row& r : credited) {
                double latest = 0;
                for (const Row& o : conn.query(
                         QStringLiteral("SELECT COALESCE(NowBalanceQuan, 0), CASE WHEN COALESCE(FYFPInOutMainID, 0) "
                                        "<> 0 THEN 1 ELSE 0 END FROM Kf_BalanceRelation WHERE InOutMainID = ? "
                                        "AND InOutSubID = ? AND BalanceMainID <> ? ORDER BY BalanceMainID"),
                         {r.toInt64(0), r.toInt64(1), id}))
                    latest = o.toInt(1) == 1 ? latest + o.toDouble(0) : o.toDouble(0);
                execFitting(conn,
                            QStringLiteral("UPDATE Gy_InOutSub SET BalanceQuan = COALESCE(BalanceQuan, 0) - ?, "
                                           "NowBalanceQuan = ?, Chhsbz = CASE WHEN "
                                           "TRIM(COALESCE(Chhsbz, '')) = '2' THEN '1' ELSE Chhsbz END "
                                           "WHERE InOutMainID = ? AND InOutSubID = ? "
                                           "RETURNING BalanceQuan, NowBalanceQuan"),
                            {r.toDouble(2), latest, r.toInt64(0), r.toInt64(1)});
            }
            // The red copies of the receipt lines of a charge settled by itself: taken out of stock
            // again, then deleted.
            const RecordSet redCopies = conn.query(
                QStringLiteral("SELECT DISTINCT FYFPInOutMainID FROM Kf_BalanceRelation WHERE BalanceMainID = ? "
                               "AND FYFPInOutMainID IS NOT NULL AND FYFPInOutMainID <> 0"),
                {id});
            for (const Row& r : redCopies) {
                // Unaudited first, by the unaudit's procedure (its mark is the owner's functions' to
                // empty on a server, with the posting taken back); what it posted while the
                // option was on is taken back besides.
                unauditStockMarkWhereSet(conn, r.toInt64(0), true, NegativeStock::Allowed);
                postStockDocument(conn, r.toInt64(0), StockPosting::Unaudit);
                deleteStockRows(conn, StockRows::Document, r.toInt64(0));
            }
            conn.exec(QStringLiteral("DELETE FROM Chhs_AssiPrice WHERE listid IN (SELECT listid FROM Chhs_List WHERE "
                                     "BalanceID = ? AND billcode = '1305')"),
                      {id});
            conn.exec(QStringLiteral("DELETE FROM Chhs_List WHERE BalanceID = ? AND billcode = '1305'"), {id});
            // The material receipts the settlement made, their headers locked above.
            for (const Row& r : made)
                if (r.toInt(1) == 1)
                    deleteStockRows(conn, StockRows::Document, r.toInt64(0));
            for (const char* table : {"Kf_BalanceInvoiceLine", "Kf_BalanceSub"})
                conn.exec(QStringLiteral("DELETE FROM %1 WHERE BalanceMainId = ?").arg(QLatin1String(table)), {id});
            conn.exec(QStringLiteral("DELETE FROM Kf_BalanceRelation WHERE BalanceMainID = ?"), {id});
            conn.exec(QStringLiteral("DELETE FROM Kf_BalanceMain WHERE BalanceMainId = ?"), {id});
            tx.commit();
        });
    } catch (const Refusal& r) {
        return r.outcome;
    } catch (const DbError&) {
        return {BillOutcome::Failed, documentDeleteFailedText};
    }
    return {};
}

}   // namespace qorv
