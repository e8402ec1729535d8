#include "common/documents/stock/stock_transfer.h"
#include "database/procedures/audit_mark.h"

#include "common/documents/values/line_prefix.h"
#include "common/documents/docstate/document_state.h"
#include "common/documents/docstate/own_document.h"
#include "common/documents/stock/line_stock.h"
#include "common/documents/stock/line_write.h"
#include "common/documents/stock/own_stock_save.h"
#include "common/documents/stock/stock_document_checks.h"
#include "common/documents/stock/stock_store.h"
#include "common/documents/stock/other_stock.h"
#include "common/documents/values/failure_texts.h"
#include "database/account/account_template.h"
#include "database/server/procedure_functions.h"
#include "platform/db/bound_values.h"
#include "platform/db/connection.h"
#include "common/documents/accountset/stock_options.h"

#include <QStringList>

namespace qorv {

namespace {

const QString generatedAuditedText = QStringLiteral("该单据的系统生成单据已审核或记帐,不能修改或删除!");
const QString generatedUnauditText = QStringLiteral("该单据的系统生成单据已审核,不能修改或删除!");
const QString loginPeriodText = QStringLiteral("系统登陆日期应在当前会计期间内!");

constexpr int linesPerStatement = 50;

const DocumentStateTable transferTable {QStringLiteral("KF_MoveMain"), QStringLiteral("MoveMainID")};

// A refusal thrown through the transaction, which it rolls back.
using Refusal = StockRefusal;

StockOutcome lineRefused(int line, const QString& column, const QString& message,
                         StockRefusalReason reason = StockRefusalReason::LineRule)
{
    StockOutcome r = stockCellRefusal(line, column, refusedLinePrefix(line) + message);
    r.why = reason;
    return r;
}

// Refused because a generated document is audited (or was, meanwhile): the transfer as stored
// is to be shown again.
StockOutcome generatedRefused(const QString& message)
{
    StockOutcome r = stockOvertaken(StockOutcome::Refused, message);
    r.why = StockRefusalReason::Generated;
    return r;
}

// A refusal of the store on a generated document, as the transfer tells it: one audited
// meanwhile refuses as the guard does, one gone fails the operation (`failedText`), a refused
// line is the transfer's line of that number, its quantity the cell.
StockOutcome fromStore(StockOutcome s, const QString& failedText)
{
    switch (s.why) {
    case StockRefusalReason::Audited:
    case StockRefusalReason::AuditedOrPosted:
    case StockRefusalReason::Closed:
    case StockRefusalReason::Costed:
    case StockRefusalReason::Posted: return generatedRefused(generatedAuditedText);
    default: break;
    }
    if (s.kind == StockOutcome::Missing || s.why == StockRefusalReason::Gone)
        return stockRefusal(StockRefusalReason::Failed, failedText);
    s.kind = StockOutcome::Refused;
    s.shows = RefusalShows::Typed;
    s.column = s.line > 0 ? QStringLiteral("008") : QString();
    return s;
}

using qorv::orNull;   // a text trimmed, or NULL
QVariant orNull(double value) { return value == 0 ? QVariant() : QVariant(value); }

bool generatedBySave(const TransferContext& ctx) { return ctx.options.KF_Check != 1; }

// The warehouse's own closing of the month, told for the side it refuses.
std::optional<QString> sideClosedRefusal(Connection& conn, const QString& warehouse, const QDate& date, bool outgoing)
{
    const WarehouseClosed by = warehouseClosure(conn, warehouse, date);
    if (by == WarehouseClosed::ByStock)
        return outgoing ? QStringLiteral("调出仓库在所选会计期间已经结帐,不能再填制单据!")
                        : QStringLiteral("调入仓库在所选会计期间已经结帐,不能再填制单据!");
    if (by == WarehouseClosed::ByCosting)
        return warehouseCostingClosedText;
    return std::nullopt;
}

std::optional<StockOutcome> lineRefusal(Connection& conn, const Transfer& t, StockLine& l, int n,
                                        const TransferContext& ctx)
{
    const StockOptions& o = ctx.options;
    if (ctx.lineRules)
        if (const auto rule = ctx.lineRules(l))
            return lineRefused(n, rule->first, rule->second);
    if (o.KF_Batch == 1 && l.batchManaged && l.batch.trimmed().isEmpty())
        return lineRefused(n, QStringLiteral("007"), QStringLiteral("此物料是批次管理，批号不能为空!"));
    if (o.AssiUnit == 1 && l.hasAssiUnit) {
        if (l.assiUnit.trimmed().isEmpty())
            return lineRefused(n, QStringLiteral("014"), QStringLiteral("辅助计量单位不能为空!"));
        if (l.rate1 == 0)
            return lineRefused(n, QStringLiteral("015"), QStringLiteral("换算率分子不能为零!"));
        if (l.rate2 == 0)
            return lineRefused(n, QStringLiteral("017"), QStringLiteral("换算率分母不能为零!"));
    } else {
        l.assiUnit.clear();
        l.rate1 = l.rate2 = l.assiQuantity = 0;
    }
    if (o.KF_Area == 1 && ctx.inAreaShown && l.areaIn.trimmed().isEmpty())
        return lineRefused(n, QStringLiteral("006"), QStringLiteral("请先输入转入货区!"));
    LineStockOptions so;
    so.byBatch = o.KF_Batch == 1;
    so.assiUnits = o.AssiUnit == 1;
    const LineStockKey key {t.header.whOut.trimmed(),  l.material.trimmed(), l.area.trimmed(),
                            l.batch.trimmed(),         l.assiUnit.trimmed(), l.grade.trimmed(),
                            t.header.project.trimmed()};
    double stock = 0;
    if (!GetLineStock(conn, so, key, l.quantity, 0, stock) && ((o.KF_Batch == 1 && l.batchManaged) || o.KF_Allow != 1))
        return lineRefused(n, QStringLiteral("008"),
                           QStringLiteral("您要出库的数量大于现存量,现存量为:") + QString::number(stock, 'g', 15),
                           StockRefusalReason::OverStock);
    return std::nullopt;
}

// The stored header's state columns and links (locked when `lock`); none when missing.
std::optional<Row> storedHeader(Connection& conn, qint64 id, bool lock, RecordSet& keep)
{
    const QString sql = QStringLiteral("SELECT MoveMainID, BillNum, Checker, ChalkitupMan, InMainId, OutMainId "
                                       "FROM KF_MoveMain WHERE MoveMainID = ?");
    keep = lock ? conn.lockForUpdate(sql, {id}) : conn.query(sql, {id});
    if (keep.isEmpty())
        return std::nullopt;
    return keep.first();
}

// Whether one of the generated documents `receipt` and `issue` is audited; their rows locked
// when `lock` (an audit of one of them at the same moment waits, or came first).
bool generatedAudited(Connection& conn, qint64 receipt, qint64 issue, bool lock)
{
    const QString sql = QStringLiteral("SELECT KFChecker FROM Gy_InOutMain WHERE InOutMainID IN (?, ?) "
                                       "ORDER BY InOutMainID");
    const RecordSet rs = lock ? conn.lockForUpdate(sql, {receipt, issue}) : conn.query(sql, {receipt, issue});
    for (const Row& r : rs)
        if (!isBlankMark(r.string(0)))
            return true;
    return false;
}

// The change guard on the stored header: audited or posted, else a generated document audited;
// the refusal as the document shown again.
std::optional<StockOutcome> changeRefusalOf(Connection& conn, const Row& h, bool lock)
{
    if (!h.string("Checker").trimmed().isEmpty() || !h.string("ChalkitupMan").trimmed().isEmpty()) {
        StockOutcome r = stockOvertaken(StockOutcome::Refused, auditedOrPostedText);
        r.why = StockRefusalReason::AuditedOrPosted;
        return r;
    }
    if (generatedAudited(conn, h.toInt64("InMainId"), h.toInt64("OutMainId"), lock))
        return generatedRefused(generatedAuditedText);
    return std::nullopt;
}

}   // namespace

const OwnDocumentTables& transferTables()
{
    static const OwnDocumentTables t = [] {
        OwnDocumentTables d;
        d.billCode = transferBillCode;
        d.header = QStringLiteral("KF_MoveMain");
        d.lines = QStringLiteral("KF_MoveSub");
        d.idColumn = QStringLiteral("MoveMainID");
        d.numberColumn = QStringLiteral("BillNum");
        d.lineNumberColumn = QStringLiteral("MoveSubID");
        d.stateColumns = {QStringLiteral("Checker"), QStringLiteral("ChalkitupMan")};
        d.changeRefusal = auditedOrPostedText;
        d.freeNumber = true;
        d.noRuleText = QStringLiteral("单据1207没有编号规则!");
        d.linesPerStatement = linesPerStatement;
        return d;
    }();
    return t;
}

namespace {

// The header's columns as the save writes them (the number of a stored transfer too; a new one
// takes its own).
ColumnValues headerValues(const TransferHeader& h, const TransferContext& ctx, int year, int period)
{
    ColumnValues v;
    if (h.id == 0)
        v << qMakePair(QStringLiteral("BillCode"), QVariant(transferBillCode));
    else
        v << qMakePair(QStringLiteral("BillNum"), QVariant(h.billNum.trimmed()));
    v << qMakePair(QStringLiteral("BillDate"), QVariant(h.date))
      << qMakePair(QStringLiteral("DeptCode1"), orNull(h.deptOut))
      << qMakePair(QStringLiteral("DeptCode2"), orNull(h.deptIn))
      << qMakePair(QStringLiteral("WhCode1"), orNull(h.whOut)) << qMakePair(QStringLiteral("WhCode2"), orNull(h.whIn))
      << qMakePair(QStringLiteral("Outclass"), orNull(h.classOut))
      << qMakePair(QStringLiteral("Inclass"), orNull(h.classIn))
      << qMakePair(QStringLiteral("PersonCode"), orNull(h.person))
      << qMakePair(QStringLiteral("PrjCode"), orNull(h.project)) << qMakePair(QStringLiteral("kjyear"), QVariant(year))
      << qMakePair(QStringLiteral("period"), QVariant(period))
      << qMakePair(QStringLiteral("Remark"), QVariant(h.remark.trimmed()))
      << qMakePair(QStringLiteral("Maker"), QVariant(ctx.operatorName));
    if (h.id == 0)
        v << qMakePair(QStringLiteral("InMainId"), QVariant(0)) << qMakePair(QStringLiteral("OutMainId"), QVariant(0));
    return v;
}

// Line `i`'s columns (without the transfer's id and the line number); both links of the
// generated documents' lines name the line.
ColumnValues lineValues(const StockLine& l, int i)
{
    return {{QStringLiteral("MNumber"), l.material.trimmed()},
            {QStringLiteral("MArea1"), orNull(l.area)},
            {QStringLiteral("MArea2"), orNull(l.areaIn)},
            {QStringLiteral("GradeCode"), orNull(l.grade)},
            {QStringLiteral("BatchNum"), l.batch.trimmed()},
            {QStringLiteral("Quan"), l.quantity},
            {QStringLiteral("PlanPrice"), l.planPrice},
            {QStringLiteral("Price"), l.price},
            {QStringLiteral("PlanMoney"), l.planAmount},
            {QStringLiteral("EMoney"), l.amount},
            {QStringLiteral("InvalidDate"), l.expiry.isValid() ? QVariant(l.expiry) : QVariant()},
            {QStringLiteral("AssiUnitCode"), orNull(l.assiUnit)},
            {QStringLiteral("ConverRate1"), orNull(l.rate1)},
            {QStringLiteral("ConverRate2"), orNull(l.rate2)},
            {QStringLiteral("AssiQuan"), orNull(l.assiQuantity)},
            {QStringLiteral("InOutSubId1"), i + 1},
            {QStringLiteral("InOutSubId2"), i + 1}};
}

// When a generated document is written: by the save (the transfer's date) or by the audit (the
// login date). Both carry the transfer's project and its lines' grades: without them the
// generated issue looks for stock of no project and no grade, and graded or project stock could
// never be moved while KF_Check is on.
enum class WrittenBy { Save, Audit };

// The generated document of one side of transfer `t`.
StockDocument generatedDocument(const Transfer& t, bool outgoing, const TransferContext& ctx, WrittenBy by)
{
    const TransferHeader& h = t.header;
    StockDocument d;
    d.header.date = by == WrittenBy::Audit ? ctx.loginDate : h.date;
    d.header.warehouse = outgoing ? h.whOut : h.whIn;
    d.header.dept = outgoing ? h.deptOut : h.deptIn;
    d.header.inOutClass = outgoing ? h.classOut : h.classIn;
    d.header.person = h.person;
    d.header.project = h.project;
    d.header.remark = h.remark;
    d.header.operType = outgoing ? QStringLiteral("调拨出库") : QStringLiteral("调拨入库");
    d.header.operBillNum = h.billNum;
    d.lines.reserve(t.lines.size());
    for (const StockLine& tl : t.lines) {
        // The line as the transfer holds it, on the side's goods area; the grade and the
        // auxiliary unit as the document stores them.
        StockLine l = tl;
        l.area = outgoing ? tl.area : tl.areaIn;
        l.areaName = outgoing ? tl.areaName : tl.areaInName;
        l.areaIn.clear();
        l.areaInName.clear();
        l.hasAssiUnit = !tl.assiUnit.isEmpty();
        d.lines << l;
    }
    return d;
}

// How the generated documents write the transfer's lines: the batch as trimmed text, the plan
// price and amount as numbers; an empty area, grade and auxiliary unit and a zero rate or
// auxiliary quantity are not written (NULL).
const GeneratedLineValues& transferLineValues()
{
    static const GeneratedLineValues v {EmptyCode::Null, EmptyCode::Text,    EmptyCode::Null,
                                        EmptyCode::Null, ZeroFigure::Number, ZeroFigure::Null};
    return v;
}

StockContext storeContext(const TransferContext& ctx)
{
    StockContext sc;
    sc.options = ctx.options;
    sc.operatorName = ctx.operatorName;
    sc.accYear = ctx.accYear;
    sc.accPeriod = ctx.accPeriod;
    sc.areaColumnShown = false;   // the transfer's own checks have asked for the areas
    sc.planColumnsShown = true;
    return sc;
}

// Writes the generated documents `docs` of a transfer: each checked as the store's save checks
// it, then `checked` (may be empty) runs, then all are written together (their counters, shared
// by every stock document, locked from the first draw to the commit), each under a new number,
// one whose id is set keeping it. Throws the refusal as the store's save tells it.
struct NewGenerated
{
    const StockPolicy* kind;
    StockDocument* doc;
    const DocumentDateRead* read;   // what the checks read of its date and warehouse; none: they read it
    std::optional<GeneratedLinesSource> linesFrom;   // its lines copied from the transfer's rows
};

// Each of `docs` checked as the store's save checks it, in their order; a refusal thrown as the
// store's save tells it. Answers them as the store writes them.
QVector<GeneratedStockDocument> checkedGenerated(Connection& c, const QVector<NewGenerated>& docs,
                                                 const StockContext& sc, const QString& failedText)
{
    QVector<GeneratedStockDocument> checked;
    for (const auto& [kind, doc, read, linesFrom] : docs) {
        int year = 0, period = 0;
        if (const StockOutcome r = checkStockDocument(c, *kind, *doc, sc, year, period, read); !r.ok())
            throw Refusal {fromStore(r, failedText)};
        checked.push_back({kind,
                           doc,
                           year,
                           period,
                           {kind->billCode, sc.accYear, sc.accPeriod, doc->header.warehouse.trimmed(), {}},
                           transferLineValues(),
                           linesFrom});
    }
    return checked;
}

// A failure of the database while the generated documents are checked or written, as the
// store's save tells it; a conflict with another workstation runs the caller's transaction
// again.
[[noreturn]] void generatedFailed(const DbError& e, const QString& failedText)
{
    if (e.isRetryable())
        throw;
    throw Refusal {fromStore(stockRefusal(StockRefusalReason::Failed, saveFailedText), failedText)};
}

void writeNewGenerated(Connection& c, const QVector<NewGenerated>& docs, const StockContext& sc,
                       const QString& failedText, const std::function<void()>& checked = {})
{
    try {
        const QVector<GeneratedStockDocument> written = checkedGenerated(c, docs, sc, failedText);
        if (checked)
            checked();
        writeGeneratedStockDocuments(c, written, sc);
    } catch (const DbError& e) {
        generatedFailed(e, failedText);
    }
}

ViewLineColumns transferLineColumns();

// Where the server copies the lines of the generated document of one side of transfer `id` from:
// the transfer's lines, on the side's goods area.
GeneratedLinesSource storedLinesOf(qint64 id, bool outgoing)
{
    static const ViewLineColumns out = transferLineColumns();
    static const ViewLineColumns in = [] {
        ViewLineColumns c = transferLineColumns();
        c.area = c.areaIn;
        return c;
    }();
    return {QStringLiteral("KF_MoveSub"), QStringLiteral("MoveMainID"), QStringLiteral("MoveSubID"), id,
            outgoing ? &out : &in};
}

// Writes the generated receipt and issue of transfer `id` from `t` and links them: new ones
// while `receiptId` and `issueId` are 0, else those two written again under their ids and new
// numbers (their rows deleted once both are checked, so that a number is passed over as a new
// document's is). `reads`: what the new ones' checks read of their date and warehouses, the
// receipt's and the issue's, read before (none: the checks read it). `spelt`: `t`'s lines are
// the transfer's stored lines as postingLines() reads them, their material codes the master's
// spelling already: the server copies them from those rows. Throws the refusal.
void writeGenerated(Connection& c, qint64 id, const Transfer& t, const TransferContext& ctx, WrittenBy by,
                    qint64 receiptId, qint64 issueId, const QString& failedText,
                    const std::pair<const DocumentDateRead*, const DocumentDateRead*>& reads = {}, bool spelt = false)
{
    const StockContext sc = storeContext(ctx);
    StockDocument receipt = generatedDocument(t, false, ctx, by);
    StockDocument issue = generatedDocument(t, true, ctx, by);
    receipt.header.id = receiptId;
    issue.header.id = issueId;
    // Both documents hold the transfer's lines in its order: their codes are spelt as the
    // material master holds them once, for both.
    if (!spelt) {
        spellMaterialsAsStored(c, receipt.lines);
        for (qsizetype i = 0; i < issue.lines.size(); ++i)
            issue.lines[i].material = receipt.lines.at(i).material;
    }
    receipt.materialsSpelt = issue.materialsSpelt = true;
    // A stored one gone, audited or closed meanwhile refuses the rewrite as the store's save did.
    const auto removeStored = [&] {
        for (const auto& [doc, kind] :
             {std::pair {receiptId, &transferReceiptPolicy()}, std::pair {issueId, &transferIssuePolicy()}})
            if (doc != 0)
                if (const StockOutcome r = deleteStockDocument(c, *kind, doc); !r.ok())
                    throw Refusal {fromStore(r, failedText)};
    };
    std::optional<GeneratedLinesSource> receiptLines, issueLines;
    if (spelt) {
        receiptLines = storedLinesOf(id, false);
        issueLines = storedLinesOf(id, true);
    }
    writeNewGenerated(c,
                      {{&transferReceiptPolicy(), &receipt, reads.first, receiptLines},
                       {&transferIssuePolicy(), &issue, reads.second, issueLines}},
                      sc, failedText, removeStored);
    // The links by their procedure (an operator's login holds no UPDATE of them), which finds
    // both documents unaudited and of their kinds. The transfer's lines were written by this save,
    // so their links lock nothing more after the counters' draws.
    static const ProcedureText& links = server::procedureText(QStringLiteral("stock_transfer_links"));
    try {
        runProcedure(c, links, {{"id", id}, {"receipt", receipt.header.id}, {"issue", issue.header.id}});
    } catch (const ProcedureRefusal&) {
        throw Refusal {stockRefusal(StockRefusalReason::Failed, failedText)};
    }
}

// Deletes the generated documents `receipt` and `issue` (unaudited; 0 or gone: nothing).
void deleteGenerated(Connection& c, qint64 receipt, qint64 issue, const QString& failedText)
{
    for (const auto& [doc, kind] :
         {std::pair {receipt, &transferReceiptPolicy()}, std::pair {issue, &transferIssuePolicy()}})
        if (doc != 0)
            if (const StockOutcome r = deleteStockDocument(c, *kind, doc); !r.ok() && r.kind != StockOutcome::Missing)
                throw Refusal {fromStore(r, failedText)};
}

TransferHeader headerOf(const Row& r, qint64 id);
QVector<StockLine> postingLines(Connection& conn, qint64 id);
const QString& headerColumns();

int auditByProcedure(Connection& c, qint64 id, const TransferContext& ctx,
                     const QVector<GeneratedStockDocument>& generated = {});

// The audit while KF_Check is on, in place of the mark's UPDATE: the transfer's row locked and
// read; where it is unaudited and unposted, the login date's open period and both generated
// documents checked as their saves check them (dated the login date: their checks read the
// calendar rows and both warehouses' rows in one statement, the receipt's side also whether the
// date's period is open in the login's year), then the transfer audited by its procedure, which
// marks it and writes both documents unaudited and linked under the ids and numbers drawn for
// them as their saves draw them. Answers 1 where it was marked, 0 where the row was not there to
// mark (the state change tells why). Throws the refusal.
int auditGenerating(Connection& c, qint64 id, const TransferContext& ctx)
{
    static const QString locked =
        QStringLiteral("SELECT ") + headerColumns() + QStringLiteral(" FROM KF_MoveMain WHERE MoveMainID = ?");
    const RecordSet header = c.lockForUpdate(locked, {id});
    if (header.isEmpty() || !isBlankMark(header.first().string("Checker"))
        || !isBlankMark(header.first().string("ChalkitupMan")))
        return 0;
    Transfer t;
    t.header = headerOf(header.first(), id);
    const auto [receiptRead, issueRead] =
        readDocumentDate(c, ctx.loginDate, t.header.whIn, t.header.whOut, ctx.accYear);
    if (!receiptRead.openInYear)
        throw Refusal {stockRefusal(StockRefusalReason::Period, loginPeriodText)};
    t.lines = postingLines(c, id);
    StockDocument receipt = generatedDocument(t, false, ctx, WrittenBy::Audit);
    StockDocument issue = generatedDocument(t, true, ctx, WrittenBy::Audit);
    receipt.materialsSpelt = issue.materialsSpelt = true;
    QVector<GeneratedStockDocument> generated;
    try {
        generated = checkedGenerated(
            c,
            {{&transferReceiptPolicy(), &receipt, &receiptRead, {}}, {&transferIssuePolicy(), &issue, &issueRead, {}}},
            storeContext(ctx), documentAuditFailedText);
    } catch (const DbError& e) {
        if (e.privilegeRefused())
            throw;
        generatedFailed(e, documentAuditFailedText);
    }
    return auditByProcedure(c, id, ctx, generated);
}

// The transfer audited by its procedure, in place of the mark's UPDATE (an operator's login
// holds no UPDATE of the mark): it marks the transfer, and with `generated` (KF_Check on: the
// receipt and the issue, checked) writes both unaudited and linked, under the ids and numbers
// drawn here as the store draws a generated document's (a number another document holds writes
// nothing, and the next is drawn). Answers 1 where it was marked, 0 where the row was not there
// to mark (the state change tells why). Throws the refusal.
int auditByProcedure(Connection& c, qint64 id, const TransferContext& ctx,
                     const QVector<GeneratedStockDocument>& generated)
{
    // The row locked and read first: a refusal of the server's function ends the transaction
    // there, and the state change reads why it changed nothing in the same one.
    RecordSet keep;
    const auto stored = storedHeader(c, id, true, keep);
    if (!stored || !isBlankMark(stored->string("Checker")) || !isBlankMark(stored->string("ChalkitupMan")))
        return 0;
    static const ProcedureText& audit = server::procedureText(QStringLiteral("stock_transfer_audit"));
    const auto run = [&](const QVariantList& numbers) {
        const bool generates = !generated.isEmpty();
        return runProcedure(c, audit,
                            {{"id", id},
                             {"auditor", ctx.operatorName},
                             {"logindate", ctx.loginDate},
                             {"accyear", ctx.accYear},
                             {"accperiod", ctx.accPeriod},
                             {"assiunits", ctx.options.AssiUnit == 1 ? 1 : 0},
                             {"generates", generates ? 1 : 0},
                             {"receipt", generates ? generated.at(0).doc->header.id : 0},
                             {"issue", generates ? generated.at(1).doc->header.id : 0},
                             {"rnum", generates ? numbers.at(0) : QVariant()},
                             {"inum", generates ? numbers.at(1) : QVariant()}});
    };
    try {
        if (generated.isEmpty())
            run({});
        else
            writeGeneratedStockDocumentsBy(c, generated, run);
    } catch (const ProcedureRefusal& r) {
        const QString why = r.refusal();
        if (why == QLatin1String("nodocument") || why == QLatin1String("audited") || why == QLatin1String("posted"))
            return 0;
        if (why == QLatin1String("loginperiod"))
            throw Refusal {stockRefusal(StockRefusalReason::Period, loginPeriodText)};
        generatedFailed(r, documentAuditFailedText);
    } catch (const DbError& e) {
        // The server's refusal of the operator's right is the audit's own failure.
        if (e.privilegeRefused())
            throw;
        generatedFailed(e, documentAuditFailedText);
    }
    return 1;
}

// The receipt and issue transfer `id` generated (0: none); nothing when the transfer is gone.
std::optional<std::pair<qint64, qint64>> generatedOf(Connection& c, qint64 id)
{
    const RecordSet rs =
        c.query(QStringLiteral("SELECT InMainId, OutMainId FROM KF_MoveMain WHERE MoveMainID = ?"), {id});
    if (rs.isEmpty())
        return std::nullopt;
    return std::pair {rs.first().toInt64("InMainId"), rs.first().toInt64("OutMainId")};
}

// The unaudit's refusal while a generated document is audited (`lock`: read with its row
// locked).
std::optional<StockOutcome> generatedUnauditRefusal(Connection& c, const std::pair<qint64, qint64>& generated,
                                                    bool lock)
{
    if (!generatedAudited(c, generated.first, generated.second, lock))
        return std::nullopt;
    return stockRefusal(StockRefusalReason::Generated, generatedUnauditText, OutcomeIcon::Information);
}

// The unaudit, in place of the mark's UPDATE (an operator's login holds no UPDATE of the mark):
// the transfer unaudited by its procedure, which empties the mark, refused while a generated
// document is audited (its row locked after the transfer's), and where `generated` (KF_Check
// on: the audit wrote them) deletes both generated documents, refused as their own delete
// refuses it.
// Answers 1 where the mark was emptied, 0 where the row was not there to empty (the state change
// tells why). Throws the refusal.
int unauditGenerated(Connection& c, qint64 id, bool generated)
{
    // The row locked and read first: a refusal of the server's function ends the transaction
    // there, and the state change reads why it changed nothing in the same one.
    RecordSet keep;
    const auto stored = storedHeader(c, id, true, keep);
    if (!stored || isBlankMark(stored->string("Checker")) || !isBlankMark(stored->string("ChalkitupMan")))
        return 0;
    static const ProcedureText& unaudit = server::procedureText(QStringLiteral("stock_transfer_unaudit"));
    try {
        runProcedure(c, unaudit, {{"id", id}, {"generates", generated ? 1 : 0}});
    } catch (const ProcedureRefusal& r) {
        const QString why = r.refusal();
        if (why == QLatin1String("nodocument") || why == QLatin1String("notaudited") || why == QLatin1String("posted"))
            return 0;
        if (why == QLatin1String("generated"))
            throw Refusal {stockRefusal(StockRefusalReason::Generated, generatedUnauditText, OutcomeIcon::Information)};
        if (why == QLatin1String("closed"))
            throw Refusal {generatedRefused(generatedAuditedText)};
        if (why == QLatin1String("settled"))
            throw Refusal {
                fromStore(stockOvertaken(StockOutcome::Refused, QStringLiteral("该单据已结算,不能修改或删除!"),
                                         StockRefusalReason::Settled),
                          documentUnauditFailedText)};
        throw Refusal {stockRefusal(StockRefusalReason::Failed, documentUnauditFailedText)};
    }
    return 1;
}

// The audit's or unaudit's change of transfer `id` (`already`: what a transfer in the asked state
// already is, audited or not audited any more), refused once the transfer is posted; a statement
// that fails rolls it back and answers `failedText`.
StockOutcome changeTransferState(Connection& conn, qint64 id, StateTransition change, StockRefusalReason already,
                                 const QString& failedText,
                                 std::function<std::optional<StockOutcome>(Connection&)> serverRefusal = {})
{
    change.conditions = {{QStringLiteral("ChalkitupMan"), false, auditedOrPostedText}};
    OwnStockStateChange how;
    how.already = already;
    how.refused = StockRefusalReason::AuditedOrPosted;
    how.icon = OutcomeIcon::Information;
    how.failedText = failedText;
    how.serverRefusal = std::move(serverRefusal);
    return changeOwnStockDocumentState(conn, transferTable, change, id, how);
}

// What the transfer writes, as the shared check of written values judges it: its header's
// number and remark, then each line's numbers and batch.
std::optional<ValueRefusal> writtenValueRefusal(const Transfer& t)
{
    const QString main = QStringLiteral("KF_MoveMain"), sub = QStringLiteral("KF_MoveSub");
    const TransferHeader& h = t.header;
    if (auto r = firstRefusedValue({{QStringLiteral("调拨单号"), main, QStringLiteral("BillNum"), h.billNum.trimmed()},
                                    {QStringLiteral("备注"), main, QStringLiteral("Remark"), h.remark.trimmed()}}))
        return r;
    return firstRefusedLine(int(t.lines.size()), [&](int i) -> QVector<WrittenValue> {
        const StockLine& l = t.lines.at(i);
        return {
            {QStringLiteral("批号"), sub, QStringLiteral("BatchNum"), l.batch.trimmed(), false, QStringLiteral("007")},
            {QStringLiteral("数量"), sub, QStringLiteral("Quan"), l.quantity, false, QStringLiteral("008")},
            {QStringLiteral("计划单价"), sub, QStringLiteral("PlanPrice"), l.planPrice, false, QStringLiteral("009")},
            {QStringLiteral("单价"), sub, QStringLiteral("Price"), l.price, false, QStringLiteral("010")},
            {QStringLiteral("计划金额"), sub, QStringLiteral("PlanMoney"), l.planAmount, false, QStringLiteral("011")},
            {QStringLiteral("金额"), sub, QStringLiteral("EMoney"), l.amount, false, QStringLiteral("012")},
            {QStringLiteral("换算率分子"), sub, QStringLiteral("ConverRate1"), l.rate1, false, QStringLiteral("015")},
            {QStringLiteral("辅助数量"), sub, QStringLiteral("AssiQuan"), l.assiQuantity, false, QStringLiteral("016")},
            {QStringLiteral("换算率分母"), sub, QStringLiteral("ConverRate2"), l.rate2, false, QStringLiteral("017")}};
    });
}

// The template's columns of what a save writes (the transfer's tables, and the generated
// documents' of the stock document store) or an audit writes (the generated documents' alone:
// it checks no value of the transfer's own), found before its transaction begins: the checks of
// written values inside it then find them at once, with no rows locked meanwhile. (The
// template's tables are made module by module as a look-up first needs them, once a process: a
// look-up of a table makes them up to its own, and the transfer's module comes long after the
// stock documents'.)
void findTransferColumns(WrittenBy by)
{
    for (const char* table : {"Gy_InOutMain", "Gy_InOutSub"})
        account::templateColumn(QLatin1String(table), QString());
    if (by == WrittenBy::Save)
        for (const char* table : {"KF_MoveMain", "KF_MoveSub"})
            account::templateColumn(QLatin1String(table), QString());
}

}   // namespace

StockOutcome checkTransfer(Connection& conn, Transfer& t, const TransferContext& ctx)
{
    const TransferHeader& h = t.header;
    if (auto r = stockValueRefused(writtenValueRefusal(t), entryLineTooLongText))
        return *r;
    const bool sameSides = h.deptOut.trimmed() == h.deptIn.trimmed() && h.whOut.trimmed() == h.whIn.trimmed();
    if (sameSides && ctx.options.KF_Area == 0)
        return stockRefusal(StockRefusalReason::HeaderRule,
                            QStringLiteral("相同部门、相同仓库的调拨单无效,不允许保存!"));
    if (sameSides)
        for (int i = 0; i < t.lines.size(); ++i)
            if (t.lines.at(i).area.trimmed() == t.lines.at(i).areaIn.trimmed())
                return lineRefused(i + 1, QStringLiteral("005"),
                                   QStringLiteral("相同部门、相同仓库、相同货区的调拨单无效,不允许保存!"));
    int year = 0, period = 0;
    if (auto r = documentPeriodRefusal(conn, h.date, year, period))
        return stockRefusal(StockRefusalReason::Period, *r);
    if (auto r = sideClosedRefusal(conn, h.whOut.trimmed(), h.date, true))
        return stockRefusal(StockRefusalReason::ClosedMonth, *r, OutcomeIcon::Information);
    if (auto r = sideClosedRefusal(conn, h.whIn.trimmed(), h.date, false))
        return stockRefusal(StockRefusalReason::ClosedMonth, *r, OutcomeIcon::Information);
    for (int i = 0; i < t.lines.size(); ++i)
        if (auto r = lineRefusal(conn, t, t.lines[i], i + 1, ctx))
            return *r;
    if (t.lines.isEmpty())
        return stockRefusal(StockRefusalReason::NoLines, QStringLiteral("单据分录行数不能为零!"));
    return {};
}

StockOutcome saveTransfer(Connection& conn, Transfer& t, const TransferContext& ctx)
{
    findTransferColumns(WrittenBy::Save);
    const Transfer before = t;
    qint64 receiptId = 0, issueId = 0;   // a stored transfer's generated documents
    OwnDocument doc;
    doc.id = t.header.id;
    doc.storedVersion = t.header.storedVersion;
    doc.number = t.header.billNum.trimmed();
    OwnDocumentSteps steps;
    // The checks read inside the save's transaction (the period, the closings, the stock).
    steps.beforeWritten = [&](Connection& c, OwnDocument& d) {
        t = before;
        receiptId = issueId = 0;
        if (const StockOutcome checked = checkTransfer(c, t, ctx); !checked.ok())
            throw Refusal {checked};
        int year = 0, period = 0;
        documentPeriodRefusal(c, t.header.date, year, period);
        d.header = headerValues(t.header, ctx, year, period);
        d.lines.clear();
        d.lines.reserve(t.lines.size());
        for (int i = 0; i < t.lines.size(); ++i)
            d.lines << lineValues(t.lines.at(i), i);
    };
    // Locked: another workstation's audit or delete waits for this save, or came first; so does
    // an audit of a generated document.
    steps.beforeHeaderRewritten = [&](Connection& c, qint64 id) {
        RecordSet keep;
        const auto stored = storedHeader(c, id, true, keep);
        if (!stored)
            throw Refusal {stockOvertaken(StockOutcome::Missing, documentDeletedText)};
        if (auto why = changeRefusalOf(c, *stored, true))
            throw Refusal {*why};
        receiptId = stored->toInt64("InMainId");
        issueId = stored->toInt64("OutMainId");
        // A stored transfer's generated documents are rewritten, never made anew.
        if (generatedBySave(ctx) && (receiptId == 0 || issueId == 0))
            throw Refusal {stockRefusal(StockRefusalReason::Failed, saveFailedText)};
    };
    steps.afterLinesWritten = [&](Connection& c, qint64 id) {
        TransferHeader& h = t.header;
        h.id = id;
        h.billNum =
            c.scalar(QStringLiteral("SELECT BillNum FROM KF_MoveMain WHERE MoveMainID = ?"), {id}).toString().trimmed();
        if (generatedBySave(ctx))
            writeGenerated(c, id, t, ctx, WrittenBy::Save, receiptId, issueId, saveFailedText);
        const auto links = generatedOf(c, id).value();
        h.receiptId = links.first;
        h.issueId = links.second;
    };
    const StockOutcome r = saveOwnStockDocument(conn, transferTables(), doc, steps, entryLineTooLongText);
    if (!r.ok()) {
        const Transfer checked = t;
        t = before;
        keepEmptiedAssiCells(t.lines, checked.lines);
        return r;
    }
    t.header.id = doc.id;
    t.header.billNum = doc.number;
    return r;
}

namespace {

// The header columns a transfer is shown and audited from.
const QString& headerColumns()
{
    static const QString columns =
        QStringLiteral("BillNum, BillDate, DeptCode1, DeptCode2, WhCode1, WhCode2, Outclass, Inclass, PersonCode, "
                       "PrjCode, Remark, Maker, Checker, ChalkitupMan, InMainId, OutMainId");
    return columns;
}

// Transfer `id`'s header from its row `r` (headerColumns() at least).
TransferHeader headerOf(const Row& r, qint64 id)
{
    TransferHeader h;
    h.id = id;
    h.billNum = r.string("BillNum").trimmed();
    h.date = r.date("BillDate");
    h.deptOut = r.string("DeptCode1").trimmed();
    h.deptIn = r.string("DeptCode2").trimmed();
    h.whOut = r.string("WhCode1").trimmed();
    h.whIn = r.string("WhCode2").trimmed();
    h.classOut = r.string("Outclass").trimmed();
    h.classIn = r.string("Inclass").trimmed();
    h.person = r.string("PersonCode").trimmed();
    h.project = r.string("PrjCode").trimmed();
    h.remark = r.string("Remark");
    h.maker = r.string("Maker").trimmed();
    h.checker = r.string("Checker").trimmed();
    h.chalkitupMan = r.string("ChalkitupMan").trimmed();
    h.receiptId = r.toInt64("InMainId");
    h.issueId = r.toInt64("OutMainId");
    return h;
}

// The columns of the transfer's lines as the stock document store reads them: the outgoing
// goods area is the line's area, the incoming one its areaIn.
ViewLineColumns transferLineColumns()
{
    ViewLineColumns c;
    c.area = "MArea1";
    c.areaName = "MAreaName1";
    c.areaIn = "MArea2";
    c.areaInName = "MAreaName2";
    c.grade = "GradeCode";
    c.batch = "BatchNum";
    c.quantity = "Quan";
    c.planPrice = "PlanPrice";
    c.planAmount = "PlanMoney";
    c.amount = "EMoney";
    c.expiry = "InvalidDate";
    c.assiUnit = "AssiUnitCode";
    c.rate1 = "ConverRate1";
    c.rate2 = "ConverRate2";
    c.assiQuantity = "AssiQuan";
    c.batchManaged = "Ispcgl";
    c.hasAssiUnit = "IsAssiUnit";
    return c;
}

// The audit's lines of transfer `id`, from the line table, each line's material flags asked for
// by its key, as the line view's fifteen joins cost more to plan than the generated documents
// need of them (the same lines, without the names). Each material code comes spelt as the
// master holds it (spellMaterialsAsStored(): the key compares without regard to letter case),
// one the master does not know as the line holds it.
QVector<StockLine> postingLines(Connection& conn, qint64 id)
{
    ViewLineColumns c = transferLineColumns();
    c.materialName = c.model = c.unitName = nullptr;
    c.areaName = c.areaInName = nullptr;
    return viewStockLines(
        conn.query(
            QStringLiteral(
                "SELECT COALESCE((SELECT TRIM(m.MNumber) FROM Gy_Material m WHERE m.MNumber = s.MNumber), "
                "s.MNumber) AS MNumber, s.MArea1, s.MArea2, s.GradeCode, s.BatchNum, s.Quan, s.PlanPrice, s.Price, "
                "s.PlanMoney, s.EMoney, s.InvalidDate, s.AssiUnitCode, s.ConverRate1, s.ConverRate2, "
                "s.AssiQuan, COALESCE((SELECT m.ispcgl FROM Gy_Material m WHERE m.MNumber = s.MNumber), 0) "
                "AS Ispcgl, COALESCE((SELECT m.IsAssiUnit FROM Gy_Material m WHERE m.MNumber = s.MNumber), 0) "
                "AS IsAssiUnit FROM KF_MoveSub s WHERE s.MoveMainID = ? ORDER BY s.MoveSubID"),
            {id}),
        c);
}

}   // namespace

StockOutcome deleteTransfer(Connection& conn, qint64 id)
{
    OwnDocumentSteps steps;
    // The header found unaudited and unposted: refused while a generated document is audited
    // (its row locked), else the generated documents, unaudited, go with the transfer.
    steps.beforeLinesRemoved = [](Connection& c, qint64 transfer) {
        RecordSet keep;
        const auto stored = storedHeader(c, transfer, true, keep);
        if (auto why = changeRefusalOf(c, *stored, true))
            throw Refusal {*why};
        deleteGenerated(c, stored->toInt64("InMainId"), stored->toInt64("OutMainId"), documentDeleteFailedText);
    };
    try {
        const OwnDeleteResult r = deleteOwnDocument(conn, transferTables(), id, steps);
        if (r.kind == OwnDeleteResult::Missing)
            return stockOvertaken(StockOutcome::Missing, documentDeletedText);
        if (r.kind == OwnDeleteResult::Refused) {
            StockOutcome o = stockOvertaken(StockOutcome::Refused, auditedOrPostedText);
            o.why = StockRefusalReason::AuditedOrPosted;
            return o;
        }
    } catch (const Refusal& r) {
        return r.outcome;
    } catch (const DbError&) {
        return stockRefusal(StockRefusalReason::Failed, documentDeleteFailedText);
    }
    return {};
}

StockOutcome auditTransfer(Connection& conn, qint64 id, const TransferContext& ctx)
{
    findTransferColumns(WrittenBy::Audit);
    StateTransition audit = StateTransition::setting(QStringLiteral("Checker"), ctx.operatorName, alreadyAuditedText);
    // The audit's procedure marks the transfer, and while KF_Check is on writes its documents.
    audit.written = [&](Connection& c, qint64 transfer) {
        return generatedBySave(ctx) ? auditByProcedure(c, transfer, ctx) : auditGenerating(c, transfer, ctx);
    };
    audit.steps = [&](Connection& c, qint64) {
        if (ctx.alsoInAudit)
            ctx.alsoInAudit(c);
    };
    return changeTransferState(conn, id, audit, StockRefusalReason::AlreadyAudited, documentAuditFailedText);
}

StockOutcome unauditTransfer(Connection& conn, qint64 id, const TransferContext& ctx)
{
    StateTransition unaudit = StateTransition::clearing(QStringLiteral("Checker"), noLongerAuditedText);
    // The unaudit's procedure empties the mark, and while KF_Check is on deletes the documents.
    unaudit.written = [&](Connection& c, qint64 transfer) {
        return unauditGenerated(c, transfer, !generatedBySave(ctx));
    };
    unaudit.steps = [&](Connection& c, qint64) {
        if (ctx.alsoInUnaudit)
            ctx.alsoInUnaudit(c);
    };
    // On a server the mark's emptying is itself refused while a generated document is audited
    // (an operator's own login): said as the steps say it.
    const auto generatedRefusal = [id](Connection& c) -> std::optional<StockOutcome> {
        const auto generated = generatedOf(c, id);
        return generated ? generatedUnauditRefusal(c, *generated, false) : std::nullopt;
    };
    return changeTransferState(conn, id, unaudit, StockRefusalReason::NotAudited, documentUnauditFailedText,
                               generatedRefusal);
}

QString transferChangeRefusal(Connection& conn, qint64 id)
{
    RecordSet keep;
    const auto stored = storedHeader(conn, id, false, keep);
    if (!stored)
        return QString();
    const auto why = changeRefusalOf(conn, *stored, false);
    return why ? why->message : QString();
}

namespace {

// The transfer's own kind of a generated document: the store's kind, here allowed to write
// and delete what the transfer made, with a material on several lines and the auxiliary cells
// stored.
StockPolicy generatedKind(const StockPolicy& base, const char* operType)
{
    StockPolicy k = base;
    k.generatedOperTypes.clear();
    k.onAudit = nullptr;
    k.lockFirst = nullptr;   // the transfer's own transaction holds its row already
    k.defaultOperType = QString::fromUtf8(operType);
    k.takes.oneLinePerMaterial = false;
    k.auxiliaryCells = AuxiliaryCells::StoredOrNull;
    return k;
}

}   // namespace

const StockPolicy& transferIssuePolicy()
{
    static const StockPolicy p = generatedKind(otherIssuePolicy(), "调拨出库");
    return p;
}

const StockPolicy& transferReceiptPolicy()
{
    static const StockPolicy p = generatedKind(otherReceiptPolicy(), "调拨入库");
    return p;
}

RecordSet transferViewRows(Connection& conn, qint64 id)
{
    return conn.query(QStringLiteral("SELECT * FROM KF_V_DBD WHERE MoveMainID = ? ORDER BY MoveSubID"), {id});
}

RecordSet transferRequestLines(Connection& conn, qint64 requestId)
{
    // In line order: either engine returns the view's rows as it likes.
    return conn.query(
        QStringLiteral(
            "SELECT * FROM Kf_V_MoveApplyBill WHERE MoveConsignBillMainID = ? ORDER BY MoveConsignBillSubID"),
        {requestId});
}

}   // namespace qorv
