#include "common/documents/delivery/sales_return.h"

#include "common/documents/values/line_prefix.h"
#include "common/documents/delivery/delivery_note.h"
#include "common/documents/delivery/return_amounts.h"

#include "platform/compat/format.h"
#include "platform/db/bound_values.h"
#include "platform/db/column_range.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"

#include <QHash>
#include <QMap>

#include <cmath>

namespace qorv {

namespace {

// A code kept in a number column (the sales type): its number, or null.
QVariant numberOrNull(const QString& s)
{
    bool ok = false;
    const int n = s.trimmed().toInt(&ok);
    return ok ? QVariant(n) : QVariant(QMetaType(QMetaType::Int));
}

QVariant nullNumber() { return QVariant(QMetaType(QMetaType::Double)); }

// The documents that follow an audited return and forbid its unaudit, in the order they are told.
const QVector<LaterDocument>& followingDocuments()
{
    static const QVector<LaterDocument> later = {
        {QStringLiteral("SELECT 1 FROM Xs_Invoice_Consign WHERE ConsignBillMainID = ?"), salesReturnInvoicedText},
        // The number as stored meets the write-offs' index on PostgreSQL (TRIM's text would not).
        {QStringLiteral("SELECT 1 FROM Xs_MoneyWare w JOIN Xs_ConsignBillMain m ON w.BillCode = m.ConsignCode "
                        "WHERE m.ConsignBillMainID = ?"),
         salesReturnWrittenOffText},
    };
    return later;
}

// Executed quantities of the return's lines that do not sum to 0.
const LaterDocument& executedLines()
{
    static const LaterDocument executed {
        QStringLiteral("SELECT 1 FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ? GROUP BY ConsignBillMainID "
                       "HAVING ABS(SUM(COALESCE(emergequantity, 0))) > 0.000000001"),
        salesReturnExecutedText};
    return executed;
}

bool exists(Connection& conn, const QString& sql, qint64 id) { return !conn.query(sql, {id}, 1).isEmpty(); }

qint64 storedSource(Connection& c, qint64 id)
{
    return c
        .scalar(QStringLiteral("SELECT COALESCE(returnsource, 0) FROM Xs_ConsignBillMain WHERE ConsignBillMainID = ?"),
                {id})
        .toLongLong();
}

// What giveBack does with the return's sales order links when it names no note: a save over
// such a return keeps them (its links are written from a note only), a delete removes them.
enum class LinksWithoutNote { Kept, Removed };

// Gives the quantities of the stored lines of return `id` back to its note and removes its
// sales order links, in the caller's transaction.
void giveBack(Connection& c, qint64 id, LinksWithoutNote withoutNote)
{
    const qint64 source = storedSource(c, id);
    if (source != 0) {
        SourceLines note(c, returnSourceNote(), source);
        for (const Row& r : c.query(QStringLiteral("SELECT wareCode, quantity FROM Xs_ConsignBillSub "
                                                   "WHERE ConsignBillMainID = ? ORDER BY ConsignBillSubID"),
                                    {id}))
            note.spread(r.string(0), SourceLines::Saved, -std::fabs(r.toDouble(1)), false);
        note.flush();
    }
    if (source != 0 || withoutNote == LinksWithoutNote::Removed)
        c.exec(QStringLiteral("DELETE FROM Xs_OrderConsign WHERE ConsignBillMainID = ?"), {id});
}

// Takes the lines of return `id` from its note, each capped by what the note's lines of its
// goods still lack, and writes the sales order lines each return line goes back to: the links
// of the delivery line it was made from, in turn, until its quantity is allotted. That line is
// the one the return line names when it holds the line's goods (read on the locked note), else
// the note's first line of those goods: a line whose goods were changed after the fill never
// goes back to the order line of other goods. Each link takes at most what it still holds:
// its quantity less what the returns saved against the note (this one's lines before, too)
// took from it already. The note stays locked until the save ends, so of two returns saved at
// once the second reads what the first took; no order line is taken below what the note gave
// it while another of its links still has some.
void takeFromNote(Connection& c, qint64 id, const QVector<ReturnLine>& lines)
{
    const qint64 source = storedSource(c, id);
    if (source == 0)
        return;
    SourceLines note(c, returnSourceNote(), source);
    if (!note.open())
        throw OwnRefusal {returnSourceRefusal(c, source), 0};
    for (int n = 0; n < lines.size(); ++n) {
        const ReturnLine& l = lines.at(n);
        if (!note.holds(l.wareCode))
            throw OwnRefusal {returnLineMessage(n + 1, salesReturnNotOnNoteText), n + 1};
        if (!note.spread(l.wareCode, SourceLines::Saved, l.quantity, true))
            throw OwnRefusal {returnLineMessage(n + 1, salesReturnTooMuchText), n + 1};
    }
    note.flush();
    for (int n = 0; n < lines.size(); ++n) {
        const ReturnLine& l = lines.at(n);
        const qint64 made = note.lineOf(l.wareCode, l.sourceLine);
        if (made != l.sourceLine)
            c.exec(QStringLiteral("UPDATE Xs_ConsignBillSub SET returnsourcesub = ? WHERE ConsignBillMainID = ? "
                                  "AND ConsignBillSubID = ?"),
                   {made, id, n + 1});
        double rest = l.quantity;
        // A return's links are stored negative: adding them to the link's own quantity leaves
        // what it still holds.
        const RecordSet links = c.query(
            QStringLiteral("SELECT l.orderBillMainID, l.orderBillsubID, COALESCE(l.quantity, 0) + COALESCE(("
                           "SELECT SUM(o.quantity) FROM Xs_OrderConsign o JOIN Xs_ConsignBillSub s "
                           "ON s.ConsignBillMainID = o.ConsignBillMainID AND s.ConsignBillSubID = o.consignbillsubid "
                           "JOIN Xs_ConsignBillMain m ON m.ConsignBillMainID = o.ConsignBillMainID "
                           "WHERE m.BillType = 1 AND m.returnsource = ? AND s.returnsourcesub = ? "
                           "AND o.orderBillMainID = l.orderBillMainID AND o.orderBillsubID = l.orderBillsubID), 0) "
                           "FROM Xs_OrderConsign l WHERE l.ConsignBillMainID = ? "
                           "AND l.consignbillsubid = ? ORDER BY l.orderBillMainID, l.orderBillsubID"),
            {source, made, source, made});
        for (const Row& link : links) {
            if (rest <= sourceQuantityTolerance)
                break;
            const double holds = link.toDouble(2);
            if (holds <= sourceQuantityTolerance)
                continue;
            const double allotted = holds >= rest ? rest : holds;
            c.exec(QStringLiteral("INSERT INTO Xs_OrderConsign (ConsignBillMainID, consignbillsubid, orderBillMainID, "
                                  "orderBillsubID, mnumber, quantity) VALUES (?, ?, ?, ?, ?, ?)"),
                   {id, n + 1, link.value(0), link.value(1), l.wareCode, -allotted});
            rest -= allotted;
        }
    }
}

// Adds the linked quantities and amounts of return `id` times `sign` to its sales order lines,
// one sum per order line written in key order (returns of the same order lines queue up
// instead of deadlocking), in the caller's transaction. The audit and the unaudit move the
// same rows: those naming an order and an order line.
void postToOrderLines(Connection& c, qint64 id, int sign)
{
    struct Sums
    {
        double quantity = 0, money = 0, capital = 0;
        int firstLine = 0;   // the return's first line of the order line, where an overflow is said
    };
    QMap<QPair<qint64, qint64>, Sums> byLine;
    QHash<qint64, int> lineOf;   // the return's lines by their position
    for (const Row& r : c.query(QStringLiteral("SELECT ConsignBillSubID FROM Xs_ConsignBillSub "
                                               "WHERE ConsignBillMainID = ? ORDER BY ConsignBillSubID"),
                                {id}))
        lineOf.insert(r.toInt64(0), int(lineOf.size()) + 1);
    for (const Row& r : c.query(QStringLiteral("SELECT orderBillMainID, orderBillsubID, quantity, TaxUnitPrice, "
                                               "CapitalTaxUnitPrice, consignbillsubid FROM Xs_V_ConsignOrder "
                                               "WHERE ConsignBillMainID = ? AND orderBillsubID IS NOT NULL "
                                               "AND COALESCE(orderBillMainID, 0) <> 0 ORDER BY consignbillsubid"),
                                {id})) {
        Sums& s = byLine[{r.toInt64(0), r.toInt64(1)}];
        if (s.firstLine == 0)
            s.firstLine = lineOf.value(r.toInt64(5));
        const double q = r.toDouble(2);
        s.quantity += q;
        s.money += q * r.toDouble(3);
        s.capital += q * r.toDouble(4);
    }
    for (auto it = byLine.cbegin(); it != byLine.cend(); ++it) {
        requireFitting({it->quantity, it->money, it->capital}, it->firstLine);
        execFitting(c,
                    QStringLiteral("UPDATE Xs_OrderBillsub SET ConsignQuantity = COALESCE(ConsignQuantity, 0) + ?, "
                                   "ConsignMoney = COALESCE(ConsignMoney, 0) + ?, "
                                   "CapConsignMoney = COALESCE(CapConsignMoney, 0) + ? "
                                   "WHERE orderBillMainID = ? AND orderBillsubID = ? "
                                   "RETURNING ConsignQuantity, ConsignMoney, CapConsignMoney"),
                    {sign * it->quantity, sign * it->money, sign * it->capital, it.key().first, it.key().second},
                    it->firstLine);
    }
}

// The layout key of a line's return quantity: where the window points at a refused line.
const QString returnQuantityCell = QStringLiteral("006");

QString returnOverflowText(int line) { return QStringLiteral("单据中第  %1 条分录录入数据超出允许范围!").arg(line); }

}   // namespace

QString returnLineMessage(int line, const QString& message) { return refusedLinePrefix(line) + message; }

const OwnDocumentTables& salesReturnTables()
{
    // The delivery note's tables under the return's numbering and refusal.
    static const OwnDocumentTables t = [] {
        OwnDocumentTables r = deliveryNoteTables();
        r.billCode = salesReturnBillCode;
        r.changeRefusal = salesReturnLockedText;
        return r;
    }();
    return t;
}

const LinkKind& returnSourceNote()
{
    // The delivery note's lines as the finished-goods issue reads them, with what returns took
    // kept apart and the note's own condition for returns.
    static const LinkKind k = [] {
        LinkKind l = deliveryNoteSource();
        l.savedColumn = QStringLiteral("backquantity");
        l.openCondition = QStringLiteral("BillType = 0 AND TRIM(COALESCE(Checker, '')) <> '' "
                                         "AND NOT (ConsignFlag = 1 AND ReceiveFlag = 0)");
        l.closedMessage = returnNoteNotAuditedText;
        return l;
    }();
    return k;
}

QString returnSourceRefusal(Connection& conn, qint64 noteId)
{
    const RecordSet rs = conn.query(QStringLiteral("SELECT Checker, ConsignFlag, ReceiveFlag FROM Xs_ConsignBillMain "
                                                   "WHERE ConsignBillMainID = ? AND BillType = 0"),
                                    {noteId}, 1);
    if (rs.isEmpty())
        return returnNoteMissingText;
    const Row h = rs.first();
    if (h.string(0).trimmed().isEmpty())
        return returnNoteNotAuditedText;
    if (h.toInt(1) == 1 && h.toInt(2) == 0)
        return returnNoteUnreceiptedText;
    return {};
}

double returnableQuantity(Connection& conn, qint64 noteId, const QString& wareCode)
{
    return conn
        .scalar(QStringLiteral("SELECT SUM(ABS(COALESCE(quantity, 0)) - COALESCE(backquantity, 0)) "
                               "FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ? AND wareCode = ?"),
                {noteId, wareCode.trimmed()})
        .toDouble();
}

QString checkSalesReturn(Connection& conn, const SalesReturn& r, int* line)
{
    const auto refuse = [&](int n, const QString& message) {
        if (line)
            *line = n;
        return n == 0 ? message : returnLineMessage(n, message);
    };
    if (!r.currency.trimmed().isEmpty() && r.exchrate == 0)
        return refuse(0, returnExchangeRateRefusal);
    for (int n = 0; n < r.lines.size(); ++n) {
        const ReturnLine& l = r.lines.at(n);
        if (!(l.quantity > 0) || !std::isfinite(l.quantity))
            return refuse(n + 1, salesReturnQuantityText);
        if (conn.query(QStringLiteral("SELECT Mnumber FROM xs_v_Material WHERE Mnumber = ?"), {l.wareCode.trimmed()}, 1)
                .isEmpty())
            return refuse(n + 1, salesReturnUnknownGoodsText);
        if (l.taxrate == -1)
            return refuse(n + 1, returnTaxRateRefusal);
    }
    if (r.lines.isEmpty())
        return refuse(0, salesReturnNoLinesText);
    return {};
}

OwnSaveResult SaveSalesReturn(Connection& conn, SalesReturn& r, const ReturnLogin& login)
{
    int line = 0;
    if (const QString refusal = checkSalesReturn(conn, r, &line); !refusal.isEmpty()) {
        // Of what the clerk typed, the header's as a line's: the return left as typed, a refused
        // line at its quantity.
        const QString cell = line > 0 ? returnQuantityCell : QString();
        return {OwnSaveResult::Refused, refusal, line, cell, OwnRefusalSource::None, RefusalShows::Typed};
    }
    const bool currency = !r.currency.trimmed().isEmpty();
    const auto base = [&](double v) { return toBaseCurrency(v, r.exchrate, r.convertDivides).value_or(0); };
    const int pd = login.priceDecimals, ad = login.amountDecimals;

    OwnDocument doc;
    doc.captions = consignCaptions();
    doc.id = r.id;
    doc.number = r.number;
    doc.storedVersion = r.storedVersion;
    const QDate date = r.ConsignDate;
    doc.header = {{QStringLiteral("BillType"), 1},
                  {QStringLiteral("ConsignFlag"), r.credit ? 1 : 0},
                  {QStringLiteral("ConsignDate"), date},
                  {QStringLiteral("kjyear"), date.isValid() ? QVariant(date.year()) : QVariant()},
                  {QStringLiteral("Period"), date.isValid() ? QVariant(date.month()) : QVariant()},
                  {QStringLiteral("SellTypeCode"), numberOrNull(r.SellTypeCode)},
                  {QStringLiteral("cuscode"), orNull(r.cuscode)},
                  {QStringLiteral("DeptCode"), orNull(r.DeptCode)},
                  {QStringLiteral("PersonCode"), orNull(r.PersonCode)},
                  {QStringLiteral("FinallyCusCode"), orNull(r.FinallyCusCode)},
                  {QStringLiteral("TransferWayCode"), orNull(r.TransferWayCode)},
                  {QStringLiteral("TranCompanyCode"), orNull(r.TranCompanyCode)},
                  {QStringLiteral("fetchperson"), r.fetchperson.trimmed()},
                  {QStringLiteral("storagecode"), orNull(r.storagecode)},
                  {QStringLiteral("Remark"), r.Remark.trimmed()},
                  {QStringLiteral("maker"), login.operatorName},
                  {QStringLiteral("makedate"), login.loginDate}};
    if (currency)
        doc.header += {{QStringLiteral("foreigncurrcode"), orNull(r.currency)},
                       {QStringLiteral("exchrate"), r.exchrate},
                       {QStringLiteral("ConVertFlag"), r.convertDivides ? 1 : 0}};
    if (r.id == 0)
        // Number, source and sales order are a new return's; a save over it keeps them.
        doc.header +=
            {{QStringLiteral("returnsource"), r.sourceNote != 0 ? QVariant(r.sourceNote) : QVariant()},
             {QStringLiteral("returnsourceCode"), r.sourceNote != 0 ? QVariant(r.sourceNoteCode) : QVariant()},
             {QStringLiteral("orderbillmainid"), r.orderId != 0 ? QVariant(r.orderId) : QVariant()},
             {QStringLiteral("OrderCode"), orNull(r.orderCode)}};
    for (const ReturnLine& l : r.lines) {
        ColumnValues row {
            {QStringLiteral("wareCode"), l.wareCode.trimmed()},
            {QStringLiteral("quantity"), -l.quantity},
            {QStringLiteral("RecQuantity"), -l.quantity},
            {QStringLiteral("taxUnitPrice"), roundByFormat(l.taxUnitPrice, pd)},
            {QStringLiteral("taxMoney"), -roundByFormat(l.taxMoney, ad)},
            {QStringLiteral("wholeMoney"), -roundByFormat(l.wholeMoney, ad)},
            {QStringLiteral("consignMoney"), -roundByFormat(l.consignMoney, ad)},
            {QStringLiteral("remark"), l.remark.trimmed()},
            {QStringLiteral("taxrate"), roundByFormat(l.taxrate, pd)},
            {QStringLiteral("unitPrice"), roundByFormat(l.unitPrice, pd)},
            {QStringLiteral("consultcost"), roundByFormat(l.consultcost, ad)},
            {QStringLiteral("AssiQuan"), l.AssiQuan},
            {QStringLiteral("ConverRate1"), l.ConverRate1},
            {QStringLiteral("ConverRate2"), l.ConverRate2},
            {QStringLiteral("Assiunitcode"), orNull(l.Assiunitcode)},
            {QStringLiteral("returnsourcesub"), l.sourceLine > 0 ? QVariant(l.sourceLine) : nullNumber()}};
        if (currency)
            row += {{QStringLiteral("CapitalTaxUnitPrice"), roundByFormat(base(l.taxUnitPrice), pd)},
                    {QStringLiteral("capitalUnitPrice"), roundByFormat(base(l.unitPrice), pd)},
                    {QStringLiteral("capitalTax"), roundByFormat(base(-l.taxMoney), ad)},
                    {QStringLiteral("capitalWhole"), roundByFormat(base(-l.wholeMoney), ad)},
                    {QStringLiteral("capitalMoney"), roundByFormat(base(-l.consignMoney), ad)}};
        doc.lines.append(row);
    }
    OwnDocumentSteps steps;
    steps.beforeLinesRemoved = [](Connection& c, qint64 id) { giveBack(c, id, LinksWithoutNote::Kept); };
    const QVector<ReturnLine> lines = r.lines;
    steps.afterLinesWritten = [&lines](Connection& c, qint64 id) {
        c.exec(
            QStringLiteral("UPDATE Xs_ConsignBillSub SET ConsignCode = (SELECT m.ConsignCode FROM Xs_ConsignBillMain m "
                           "WHERE m.ConsignBillMainID = ?) WHERE ConsignBillMainID = ?"),
            {id, id});
        takeFromNote(c, id, lines);
    };
    OwnSaveResult result = saveOwnDocument(conn, salesReturnTables(), doc, steps);
    if (result.kind == OwnSaveResult::Refused) {
        // The note's refusals are of what the clerk typed against it, not of the stored return:
        // the return is left as typed.
        if (result.why == OwnRefusalSource::Step)
            result.shows = RefusalShows::Typed;
        if (result.line > 0)
            result.column = returnQuantityCell;
    }
    if (result.kind == OwnSaveResult::Done) {
        r.id = doc.id;
        r.number = doc.number;
    }
    return result;
}

OwnDeleteResult DeleteSalesReturn(Connection& conn, qint64 id)
{
    OwnDocumentSteps steps;
    steps.beforeLinesRemoved = [](Connection& c, qint64 doc) { giveBack(c, doc, LinksWithoutNote::Removed); };
    return deleteOwnDocument(conn, salesReturnTables(), id, steps);
}

StateResult AuditSalesReturn(Connection& conn, qint64 id, const QString& operatorName)
{
    StateTransition audit = StateTransition::setting(QStringLiteral("Checker"), operatorName, salesReturnAuditedText);
    audit.steps = [](Connection& c, qint64 doc) { postToOrderLines(c, doc, 1); };
    audit.overflowText = returnOverflowText;
    StateResult r = changeDocumentState(conn, deliveryNoteStateTable(), audit, id);
    if (r.kind == StateResult::Missing)
        r.message = salesReturnGoneText;
    return r;
}

StateResult UnauditSalesReturn(Connection& conn, qint64 id)
{
    // Told in the order the clerks know; tested again on the locked return inside the
    // transaction.
    for (const LaterDocument& later : followingDocuments())
        if (exists(conn, later.query, id))
            return {StateResult::Refused, later.message};
    const RecordSet head =
        conn.query(QStringLiteral("SELECT Checker FROM Xs_ConsignBillMain WHERE ConsignBillMainID = ?"), {id}, 1);
    if (head.isEmpty())
        return {StateResult::Missing, salesReturnGoneText};
    if (head.first().string(0).trimmed().isEmpty())
        return {StateResult::Refused, salesReturnUnauditedText};
    if (exists(conn, executedLines().query, id))
        return {StateResult::Refused, executedLines().message};
    StateTransition unaudit = StateTransition::clearing(QStringLiteral("Checker"), salesReturnUnauditedText);
    unaudit.conditions = {{QStringLiteral("AccountOpt"), false, salesReturnSettledText},
                          {QStringLiteral("ReturnMoneyFlag"), false, salesReturnPaidText, true}};
    unaudit.laterDocuments = followingDocuments();
    unaudit.laterDocuments.append(executedLines());
    unaudit.steps = [](Connection& c, qint64 doc) { postToOrderLines(c, doc, -1); };
    unaudit.overflowText = returnOverflowText;
    StateResult r = changeDocumentState(conn, deliveryNoteStateTable(), unaudit, id);
    if (r.kind == StateResult::Missing)
        r.message = salesReturnGoneText;
    return r;
}

}   // namespace qorv
