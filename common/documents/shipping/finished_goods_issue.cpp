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
#include "platform/db/procedure_text.h"
#include "platform/db/record_set.h"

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

// The refusals of the note's step in the posting's procedures (stock_post.sql,
// stock_unpost.sql, which move an issue's quantities onto its note), in the issue's words: a
// note no longer audited or closed, a line of goods the note does not hold or beyond what it
// still lacks; a material that cannot be turned into the sales unit fails the audit.
std::optional<StockOutcome> noteRefusal(const ProcedureRefusal& r)
{
    if (r.refusal() == QLatin1String("noteclosed"))
        return stockRefusal(issueNoteSource(r.value(QStringLiteral("noteret")).toInt() == 1).closedMessage);
    if (r.refusal() != QLatin1String("noteline"))
        return std::nullopt;
    const int place = r.value(QStringLiteral("place")).toInt();
    const QString fault = r.value(QStringLiteral("fault")).toString();
    if (fault == QLatin1String("lacks"))
        return stockLineRefused(place, QStringLiteral("001"), noteLacksGoodsText);
    if (fault == QLatin1String("toomuch"))
        return stockLineRefused(place, QStringLiteral("011"), noteOverIssuedText);
    return std::nullopt;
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
        // What it issues moves onto its note with the posting, inside the posting's procedures.
        k.procedureRefusal = noteRefusal;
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
