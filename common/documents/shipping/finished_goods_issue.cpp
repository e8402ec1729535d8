#include "common/documents/shipping/finished_goods_issue.h"

#include "common/documents/delivery/delivery_note.h"
#include "common/documents/doclink/source_link.h"
#include "common/documents/stock/line_rules.h"
#include "common/documents/stock/line_stock.h"
#include "common/documents/stock/stock_cover.h"
#include "common/documents/stock/stock_level.h"
#include "common/documents/stock/unit_conversions.h"
#include "platform/compat/format.h"
#include "platform/db/bound_values.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/db/statement_cache.h"

namespace qorv {

namespace {

// The line columns of the kind: the work order (the line's batch, kept also where the work
// order columns of the lines are read), then FinishedGoodsLine's cells.
const QStringList ownLineColumns {QStringLiteral("gdh"), QStringLiteral("QuanIssue"), QStringLiteral("SellNetW"),
                                  QStringLiteral("SellChroma")};

// A material that keeps grades needs one on its line.
std::optional<QPair<QString, QString>> gradeRule(Connection& conn, const StockLine& l)
{
    if (l.material.trimmed().isEmpty() || !l.gradeName.trimmed().isEmpty())
        return std::nullopt;
    if (materialGraded(conn, l.material).value_or(false))
        return QPair<QString, QString> {QStringLiteral("018"), LineRuleTexts {}.gradeMissing};
    return std::nullopt;
}

// The source note of an issue: a delivery note, or the sales return note (BillType 1) a red
// issue takes the goods back against, by the note's own kind; none for a note that is gone.
const LinkKind* sourceKindOf(Connection& conn, qint64 note)
{
    const RecordSet rs =
        conn.query(QStringLiteral("SELECT BillType FROM Xs_ConsignBillMain WHERE ConsignBillMainID = ?"), {note}, 1);
    if (rs.isEmpty())
        return nullptr;
    return &issueNoteSource(rs.first().toInt(0) == 1);
}

// The note of a stored issue's header, 0 for none.
qint64 noteOfIssue(Connection& conn, qint64 id)
{
    const RecordSet head =
        conn.query(QStringLiteral("SELECT Consignbillid FROM Gy_InOutMain WHERE InOutMainID = ?"), {id}, 1);
    return head.isEmpty() ? 0 : head.first().string(0).trimmed().toLongLong();
}

// The note of an issue locked (its header, before its lines, as every writer of the note
// locks), by its own kind as sourceKindOf() finds it, with whether it is open for that kind;
// no kind for a note that is gone.
struct LockedNote
{
    const LinkKind* kind = nullptr;
    bool open = false;
};
LockedNote lockNote(Connection& conn, qint64 note)
{
    const LinkKind& deliveries = issueNoteSource(false);
    const LinkKind& returns = issueNoteSource(true);
    static const QString sql =
        QStringLiteral("SELECT BillType, CASE WHEN %1 THEN 1 ELSE 0 END, CASE WHEN %2 THEN 1 ELSE 0 END "
                       "FROM %3 WHERE %4 = ?")
            .arg(deliveries.openCondition, returns.openCondition, deliveries.header, deliveries.idColumn);
    const RecordSet rs = conn.lockForUpdate(sql, {note});
    if (rs.isEmpty())
        return {};
    const bool isReturn = rs.first().toInt(0) == 1;
    return {&issueNoteSource(isReturn), rs.first().toInt(isReturn ? 2 : 1) == 1};
}

// The issued quantities of the stored issue `id` moved onto its note: `direction` 1 takes them
// from what the note's lines still lack (the audit), -1 gives them back (the unaudit). Each
// line's quantity is converted into the material's sales unit. Against a delivery note a red
// issue's stored quantities are negative and give back on audit; against a return note (its
// issued quantity stored negative) the red issue's quantity is what it takes.
void moveNoteQuantities(Connection& conn, const AuditedDocument& d, int direction)
{
    const qint64 id = d.id;
    // The audit's mark returned the note, its read of the lines their sale-unit counts.
    const qint64 note = d.header ? d.header->string("Consignbillid").trimmed().toLongLong() : noteOfIssue(conn, id);
    const LockedNote locked = note == 0 ? LockedNote {} : lockNote(conn, note);
    const LinkKind* kind = locked.kind;
    if (!kind)
        return;
    const bool returns = kind == &issueNoteSource(true);
    const SourceLines::Column column = returns ? SourceLines::Received : SourceLines::Saved;
    SourceLines source(conn, *kind, note, locked.open);
    if (direction > 0 && !source.open())
        throw StockRefusal {stockRefusal(kind->closedMessage)};
    // Each line's material, its issued quantity and its material's sale-unit counts (NULL for
    // a material the master does not know), from line `n` (from 1) on.
    const auto moveLine = [&](int n, const QString& material, double issued, const Row& counts, int at) {
        if (!source.holds(material)) {
            if (direction < 0)
                return;
            throw StockRefusal {stockLineRefused(n, QStringLiteral("001"), noteLacksGoodsText)};
        }
        const std::optional<UnitRates> rates = counts.isNull(at)
            ? std::nullopt
            : std::optional<UnitRates>(UnitRates {counts.toDouble(at), counts.toDouble(at + 1)});
        const double quantity = (returns ? -direction : direction) * ConvertByMaterialRates(issued, rates, material, 1);
        if (!source.spread(material, column, quantity, direction > 0))
            throw StockRefusal {stockLineRefused(n, QStringLiteral("011"), noteOverIssuedText)};
    };
    if (d.lines) {
        const int at = d.lineRows->isEmpty() ? 0 : d.lineRows->requireColumn("SaleStock");
        for (int i = 0; i < d.lines->size(); ++i)
            moveLine(i + 1, d.lines->at(i).material, d.lines->at(i).quantity, d.lineRows->row(i), at);
    } else {
        // The lines come with their materials' sale-unit counts: one statement for the document
        // rather than one a line, each line's material looked up once.
        static const StatementCache<int, QString> text;   // made once a connection: the join is the engine's
        const QString& lines = text.of(conn, 0, [&] {
            return QStringLiteral("SELECT TRIM(s.MNumber), COALESCE(s.FactIssueQuan, 0), %1 FROM Gy_InOutSub s%2 "
                                  "WHERE s.InOutMainID = ? ORDER BY s.InOutSubID")
                .arg(joinedSaleRateColumns, lineMaterialJoin(conn));
        });
        int n = 0;
        for (const Row& r : conn.query(lines, {id}))
            moveLine(++n, r.string(0), r.toDouble(1), r, 2);
    }
    source.flush();
}

// An issue saved against a note holds the note's header for the rest of the save and finds it
// still open (audited, not closed): the note's unaudit, which tests for saved issues on its
// header under the same lock, and the save exclude each other, so no issue is left saved
// against a note unaudited meanwhile.
void noteStillOpen(Connection& conn, const StockDocument& d)
{
    const StockHeader& h = d.header;
    if (extraValue(h, QStringLiteral("ConsignbillNum")).toString().trimmed().isEmpty())
        return;
    const qint64 note = extraValue(h, QStringLiteral("Consignbillid")).toString().trimmed().toLongLong();
    const LinkKind* kind = note == 0 ? nullptr : sourceKindOf(conn, note);
    const LinkKind& k = kind ? *kind : issueNoteSource(h.red);
    const RecordSet rs = conn.lockForUpdate(QStringLiteral("SELECT CASE WHEN %1 THEN 1 ELSE 0 END FROM %2 WHERE %3 = ?")
                                                .arg(k.openCondition, k.header, k.idColumn),
                                            {note});
    if (rs.isEmpty() || rs.first().toInt(0) != 1)
        throw StockRefusal {stockRefusal(k.closedMessage)};
}

// A blue issue against a delivery note is saved only while the stock of the warehouse covers
// each line (its work order as its batch): the clerk hears of a shortage before the audit,
// which tests it again under lock. Whichever window or caller saves it. After every other check
// of the lines, line by line: a line short of stock refuses the save, one that is covered (or
// that KF_Allow lets go below zero) gets the stock-level warning while KF_Alart is on. A line of
// a batch-managed product without its work order is passed over.
StockOutcome stockOfTheLines(Connection& conn, const StockDocument& d, const StockContext& ctx)
{
    const StockHeader& h = d.header;
    StockOutcome checked;
    if (h.red || extraValue(h, QStringLiteral("ConsignbillNum")).toString().trimmed().isEmpty()
        || extraValue(h, QStringLiteral("Consignbillid")).toString().trimmed().toLongLong() == 0)
        return checked;
    const StockOptions& o = ctx.options;
    for (int i = 0; i < d.lines.size(); ++i) {
        const StockLine& l = d.lines.at(i);
        if (o.KF_Batch == 1 && l.batchManaged && l.batch.trimmed().isEmpty())
            continue;
        const QString area = l.areaName.trimmed().isEmpty() ? QString() : l.area.trimmed();
        const LineStockKey key {h.warehouse.trimmed(),
                                l.material.trimmed(),
                                area,
                                l.batch.trimmed(),
                                l.assiUnit.trimmed(),
                                l.gradeName.trimmed().isEmpty() ? QString() : l.grade.trimmed(),
                                h.project.trimmed()};
        double stock = 0;
        if (!GetLineStock(conn, {o.KF_Batch == 1, o.AssiUnit == 1}, key, l.quantity, h.id, stock)
            && overIssueRefused(o, l.batchManaged, stock, l.quantity)) {
            StockOutcome r =
                stockLineRefused(i + 1, finishedGoodsIssuePolicy().columns.quantity, stockRefusalText(stock));
            r.stock = stock;
            r.warnings = checked.warnings;
            return r;
        }
        if (o.KF_Alart != 1)
            continue;
        StockLevelQuery q;
        q.byWarehouse = o.KF_HLFlag;
        q.warehouse = h.warehouse.trimmed();
        q.material = l.material.trimmed();
        q.area = area;
        q.quantity = l.quantity;
        q.direction = 0;
        q.documentId = h.id;
        if (const QString w = stockLevelWarning(conn, q); !w.isEmpty())
            checked.warnings << w;
    }
    return checked;
}

}   // namespace

StockDocument finishedGoodsDocument(const FinishedGoodsIssue& issue)
{
    StockDocument d = issue.doc;
    const bool sourced = !issue.noteNumber.trimmed().isEmpty() && issue.noteId != 0;
    d.header.extra = {{QStringLiteral("ConsignbillNum"), orNull(issue.noteNumber)},
                      {QStringLiteral("Consignbillid"), sourced ? QVariant(QString::number(issue.noteId)) : QVariant()},
                      {QStringLiteral("CusCode"), orNull(issue.customer)},
                      {QStringLiteral("TransferWayCode"), orNull(issue.transferWay)},
                      {QStringLiteral("TranCompanyCode"), orNull(issue.carrier)},
                      {QStringLiteral("BusNum"), orNull(issue.busNum)},
                      {QStringLiteral("OldBillNum"), orNull(issue.oldBillNum)}};
    // In the order of ownLineColumns.
    const double sign = d.header.red ? -1 : 1;
    d.lines.clear();
    for (const FinishedGoodsLine& l : issue.lines) {
        StockLine s = l.stock;
        s.extra = {orNull(s.batch), sign * l.due, l.netWeight, l.chroma};
        d.lines << s;
    }
    return d;
}

const StockPolicy& finishedGoodsIssuePolicy()
{
    static const StockPolicy p = [] {
        StockPolicy k = stockKind(finishedGoodsIssueBillCode, StockFamily::Issue, BatchRule::ByBatch);
        k.batchMissingText = QStringLiteral("物料设置为批次管理对应工单,工单号不能为空!");
        k.columns = StockColumns::wideGrid();
        k.defaultOperType = QStringLiteral("销售出库");
        k.lineColumns = ownLineColumns;
        k.checkLine = [](Connection& c, const StockDocument& d, int line,
                         const StockContext&) -> std::optional<StockOutcome> {
            if (const auto rule = gradeRule(c, d.lines.at(line)))
                return stockLineRefused(line + 1, rule->first, rule->second);
            return std::nullopt;
        };
        k.warnings = stockOfTheLines;
        // Finished products received back against the issue (a product receipt made from it)
        // keep it audited: taking the issue back would leave their receipt counted against
        // lines that issued nothing. Inside the unaudit the issue's header is held, which every
        // receipt's audit locks first, so no receipt counts against it meanwhile.
        k.unauditRefusalTexts.insert(QStringLiteral("received_back"),
                                     {StockRefusalReason::KindGuard, issueReceivedBackText});
        k.beforeSave = [](Connection& c, qint64, const StockDocument& d) { noteStillOpen(c, d); };
        k.auditColumns = QStringLiteral("Consignbillid");
        k.auditLineColumns = joinedSaleRateColumns;
        k.onPostedAudit = [](Connection& c, const AuditedDocument& d) { moveNoteQuantities(c, d, 1); };
        k.onPostedUnaudit = [](Connection& c, const AuditedDocument& d) { moveNoteQuantities(c, d, -1); };
        return k;
    }();
    return p;
}

FinishedGoodsIssue issueFromDeliveryNote(Connection& conn, qint64 noteId, int quantityDecimals)
{
    FinishedGoodsIssue issue;
    const LinkKind* kind = sourceKindOf(conn, noteId);
    if (!kind)
        return issue;
    issue.doc.header.red = kind == &issueNoteSource(true);
    struct Open
    {
        FinishedGoodsLine line;
        double open;
        bool mustWeigh;
    };
    QVector<Open> open;
    bool first = true;
    openSourceLines(conn, *kind, QStringLiteral("Kf_V_ConsignBill"), noteId, [&](const OpenSourceLine& l) {
        const Row& r = l.row;
        if (first) {
            first = false;
            issue.noteId = noteId;
            issue.noteNumber = r.string("ConsignCode").trimmed();
            issue.doc.header.warehouse = r.string("StorageCode").trimmed();
            issue.customer = r.string("CusCode").trimmed();
            issue.transferWay = r.string("Transferwaycode").trimmed();
            issue.carrier = r.string("TranCompanyCode").trimmed();
        }
        if (l.open <= 0)
            return;
        FinishedGoodsLine f;
        StockLine& s = f.stock;
        materialOf(s, r);
        s.planPrice = r.toDouble("planprice");
        s.rate1 = r.toDouble("ConverRate1");
        s.rate2 = r.toDouble("ConverRate2");
        // The auxiliary quantity of the open quantity as the note counts it.
        s.assiQuantity = s.rate1 != 0 ? l.open * s.rate2 / s.rate1 : 0;
        f.assiUnitName = r.string("AssiUnitName").trimmed();
        f.netWeight = r.toDouble("HshNetw");
        open << Open {f, l.open, r.toInt("isMustMetage") != 0};
    });
    // Converted after the read: the rows are handed on while the statement runs.
    for (Open& o : open) {
        FinishedGoodsLine& l = o.line;
        StockLine& s = l.stock;
        l.due = roundByFormat(ConvertSaleUnit(conn, o.open, s.material, 0), quantityDecimals);
        // A quantity to be weighed at issue is the clerk's to enter.
        s.quantity = o.mustWeigh ? 0 : l.due;
        s.planAmount = s.planPrice * s.quantity;
        issue.lines << l;
    }
    return issue;
}

qint64 findIssuableDeliveryNote(Connection& conn, const QString& number, bool red)
{
    return findOpenSource(conn, issueNoteSource(red), QStringLiteral("ConsignCode"), number);
}

const LinkKind& issueNoteSource(bool red)
{
    if (!red)
        return deliveryNoteSource();
    // A return note's quantities and the quantity issued against it are stored negative.
    static const LinkKind returns = [] {
        LinkKind k = deliveryNoteSource();
        k.receivedColumn = QStringLiteral("emergequantity");
        k.receivedSign = -1;
        k.openAgainstReceived = true;
        k.openCondition = QStringLiteral("BillType = 1 AND TRIM(COALESCE(Checker, '')) <> '' "
                                         "AND TRIM(COALESCE(AccountOpt, '')) = ''");
        k.closedMessage = returnNoteClosedText;
        return k;
    }();
    return returns;
}

RecordSet deliveryNoteNames(Connection& conn, qint64 noteId)
{
    return conn.query(QStringLiteral("SELECT WhName, CusName, trancompanyname, TransferwayName FROM Kf_V_ConsignBill "
                                     "WHERE ConsignBillMainID = ?"),
                      {noteId}, 1);
}

}   // namespace qorv
