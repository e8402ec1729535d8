#include "common/documents/stock/stock_store.h"
#include "common/documents/stock/stock_store_parts.h"

#include "common/documents/values/line_prefix.h"
#include "common/documents/docstate/document_state.h"
#include "common/documents/stock/line_stock.h"
#include "common/documents/stock/line_write.h"
#include "common/documents/stock/stock_audit.h"
#include "common/documents/stock/stock_cover.h"
#include "common/documents/stock/stock_document_checks.h"
#include "common/documents/values/failure_texts.h"
#include "database/procedures/stock_posting.h"
#include "database/procedures/stock_deletes.h"
#include "platform/compat/numbers.h"
#include "platform/db/bound_values.h"
#include "platform/db/column_range.h"
#include "platform/db/connection.h"
#include "platform/db/procedure_text.h"
#include "platform/db/retry.h"
#include "platform/db/statement_cache.h"
#include "platform/db/record_set.h"

#include <QStringList>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

namespace qorv {

using namespace stock_store_parts;

namespace {

using Refusal = StockRefusal;

// Inside a caller's transaction a conflict with another workstation goes up to the caller,
// whose transaction is the one to run again.
void passConflictToCaller(const Connection& conn, const DbError& e)
{
    if (conn.inTransaction() && e.isRetryable())
        throw e;
}

// What another workstation did first, as the window says it; the document shown is stale.
StockOutcome overtaken(StockOutcome::Kind kind, const QString& message,
                       StockRefusalReason why = StockRefusalReason::None)
{
    return stockOvertaken(kind, message, why);
}

std::optional<StockOutcome> lineRefusal(Connection& /*conn*/, const StockPolicy& kind, const StockDocument& doc,
                                        StockLine& l, int n, const StockContext& ctx)
{
    const StockColumns& c = kind.columns;
    const StockOptions& o = ctx.options;
    const auto lineRefused = [&](const QString& column, const QString& message) {
        return stockCellRefusal(n, column, kind.takes.words.refusedLine(n, message));
    };
    for (int j = 0; j < doc.lines.size() && kind.takes.oneLinePerMaterial; ++j)
        if (j != n - 1 && doc.lines.at(j).material == l.material)
            return lineRefused(c.material, QStringLiteral("物料编码重复!"));
    if (kind.emptyMaterial == EmptyMaterial::Refused && l.material.trimmed().isEmpty())
        return lineRefused(c.material, QStringLiteral("物料编码不能为空!"));
    if (ctx.lineRules)
        if (const auto rule = ctx.lineRules(l))
            return lineRefused(rule->first, rule->second);
    if (ctx.lineRefusal)
        if (auto r = ctx.lineRefusal(l, n)) {
            if (r->why == StockRefusalReason::None)
                r->why = StockRefusalReason::LineRule;
            return r;
        }
    if (!kind.zeroPriceText.isEmpty() && l.price == 0)
        return lineRefused(c.price, kind.zeroPriceText);
    if (!kind.takes.positionChecks)
        return std::nullopt;
    if (o.KF_Area == 1 && ctx.areaColumnShown && l.areaName.isEmpty())
        return lineRefused(c.area, QStringLiteral("仓库设置为货区管理,货区不能为空!"));
    if (o.KF_Batch == 1 && l.batchManaged && l.batch.isEmpty())
        return lineRefused(c.batch, kind.batchMissingText);
    if (kind.family == StockFamily::Receipt && o.KF_Quan == 1 && l.shelfLife) {
        if (!l.expiry.isValid())
            return lineRefused(c.expiry, QStringLiteral("物料设置为保质期管理,失效日期不能为空!"));
        if (kind.receiptExpiry == ReceiptExpiry::NotBeforeDocumentDate && doc.header.date > l.expiry)
            return lineRefused(c.expiry, QStringLiteral("失效日期不能小于单据日期!"));
    }
    if (kind.auxiliaryCells == AuxiliaryCells::Unchecked)
        return std::nullopt;
    if (o.AssiUnit != 1 || !l.hasAssiUnit) {
        l.assiUnit.clear();
        l.rate1 = l.rate2 = l.assiQuantity = 0;
        return std::nullopt;
    }
    if (l.assiUnit.trimmed().isEmpty())
        return lineRefused(c.assiUnit, QStringLiteral("辅助计量单位不能为空!"));
    if (l.rate1 == 0)
        return lineRefused(c.rateNumerator, QStringLiteral("换算率分子不能为零!"));
    if (l.rate2 == 0)
        return lineRefused(c.rateDenominator, QStringLiteral("换算率分母不能为零!"));
    return std::nullopt;
}

// ----- the audit ---------------------------------------------------------------------------

// Whether the audit or unaudit `a` of the kind reads the document's period: only while it posts,
// for a kind whose closed month refuses its posting.
bool checksClosedMonth(const StockPolicy& kind, const StockAudit& a)
{
    return a.postStock && kind.takes.closedMonth == ClosedMonthCheck::WhilePosting;
}

struct StoredHead
{
    QString billCode, warehouse, project;
    bool red = false;
};

// The stored lines with their materials' batch flag; the quantity is what the line takes out
// of stock (an issue's as stored, a receipt's negated: a red receipt takes goods out). With
// `onlyWhenTakingOut`, none unless a line takes goods out (what a receipt's stock check needs:
// a receipt bringing in only is not read line by line).
// The statement of storedLines() for a kind of `family`: one text for each family, with and
// without the test that the document takes something out, made once; each line's material is
// joined by its key (lineMaterialJoin), so that the flags and the kind's own columns of it probe
// the key once a line.
QString makeStoredLinesQuery(const Connection& conn, StockFamily family, bool onlyWhenTakingOut,
                             const QString& ownColumns)
{
    const QLatin1String quantity(family == StockFamily::Receipt ? "FactReceiptQuan" : "FactIssueQuan");
    QString sql =
        QStringLiteral("SELECT s.InOutSubID, TRIM(s.MNumber) AS MNumber, TRIM(COALESCE(s.MArea, '')) AS MArea, "
                       "TRIM(COALESCE(s.BatchNum, '')) AS BatchNum, "
                       "TRIM(COALESCE(s.AssiUnitCode, '')) AS AssiUnitCode, "
                       "TRIM(COALESCE(s.GradeCode, '')) AS GradeCode, COALESCE(s.%1, 0) AS Quan, %2 AS Flags%3 "
                       "FROM Gy_InOutSub s%4 WHERE s.InOutMainID = ?")
            .arg(quantity, joinedMaterialFlags, ownColumns.isEmpty() ? QString() : QStringLiteral(", ") + ownColumns,
                 lineMaterialJoin(conn));
    // Not correlated: asked once for the document, not once a line.
    if (onlyWhenTakingOut)
        sql += QStringLiteral(
                   " AND EXISTS (SELECT 1 FROM Gy_InOutSub o WHERE o.InOutMainID = ? AND COALESCE(o.%1, 0) %2 0)")
                   .arg(quantity, family == StockFamily::Issue ? QLatin1String(">") : QLatin1String("<"));
    return sql + QStringLiteral(" ORDER BY s.InOutSubID");
}

// With `rows`, the kind's auditLineColumns are read too, and the rows are kept there.
QVector<CoverLine> storedLines(Connection& conn, const StockPolicy& kind, qint64 id, bool onlyWhenTakingOut = false,
                               RecordSet* rows = nullptr)
{
    // Put together once for each family, test and kind's own columns.
    static const StatementCache<StatementShape, QString> queries;
    QVector<CoverLine> out;
    const double outward = kind.family == StockFamily::Issue ? 1 : -1;
    const QString own = rows ? kind.auditLineColumns : QString();
    const QString& sql = queries.of(conn, {own, int(kind.family) * 2 + (onlyWhenTakingOut ? 1 : 0)},
                                    [&] { return makeStoredLinesQuery(conn, kind.family, onlyWhenTakingOut, own); });
    QVariantList params {id};
    if (onlyWhenTakingOut)
        params << id;
    RecordSet kept;
    RecordSet& rs = rows ? *rows : kept;
    rs = conn.query(sql, params);
    out.reserve(rs.count());
    for (const Row& r : rs) {
        const int flags = r.isNull(7) ? 0 : r.toInt(7);
        CoverLine l;
        l.sub = r.toInt64(0);
        l.material = r.string(1);
        l.area = r.string(2);
        l.batch = r.string(3);
        l.assiUnit = r.string(4);
        l.grade = r.string(5);
        l.quantity = outward * r.toDouble(6);
        l.batchManaged = (flags & lineMaterialBatches) != 0;
        l.exempt = kind.auditCover == AuditCover::ButDirectPurchases && (flags & lineMaterialDirect) != 0;
        l.known = !r.isNull(7);
        l.graded = (flags & lineMaterialGraded) != 0;
        out << l;
    }
    return out;
}

// The receipt's batches: a kf_batch row for each stored line with a batch number, in one
// statement; the line's position is its stored number, its OutGasQuan the line's.
// With whole prices, the price is rounded to a whole number, halves to the even neighbour, as
// Round() does: ROUND() takes halves away from zero on SQLite and to the even neighbour on
// PostgreSQL, but half of a half (x.25, x.75) is never a tie, so twice the rounded half is the
// even neighbour on both.
void recordBatches(Connection& conn, const StockPolicy& kind, qint64 id, const QString& warehouse)
{
    // Put together once for each kind of batch row.
    static const StatementCache<BatchRowValues, QString> inserts;
    const QString& sql = inserts.of(conn, kind.batchRows, [&] {
        const bool wholePrice = kind.batchRows == BatchRowValues::WholePrice;
        const bool chroma = kind.batchRows == BatchRowValues::Chroma;
        return QStringLiteral(
                   "INSERT INTO kf_batch (FatherTableNum, SubTableNum, WhCode, MNumber, BatchNum, OutGasQuan")
            + (wholePrice ? QStringLiteral(", inprice") : QString())
            + (chroma ? QStringLiteral(", SellChroma") : QString())
            + QStringLiteral(
                   ") SELECT InOutMainID, InOutSubID, ?, TRIM(MNumber), TRIM(BatchNum), COALESCE(OutGasQuan, 0)")
            + (wholePrice ? QStringLiteral(", CASE WHEN ABS(COALESCE(Price, 0) - ROUND(COALESCE(Price, 0))) = 0.5 "
                                           "THEN 2 * ROUND(COALESCE(Price, 0) / 2) ELSE ROUND(COALESCE(Price, 0)) END")
                          : QString())
            + (chroma ? QStringLiteral(", COALESCE(SellChroma, 0)") : QString())
            + QStringLiteral(" FROM Gy_InOutSub "
                             "WHERE InOutMainID = ? AND TRIM(COALESCE(BatchNum, '')) <> '' ORDER BY InOutSubID");
    });
    conn.exec(sql, {warehouse, id});
}

// The posting's refusal by the state of the warehouse or of the period, as the window says it.
StockOutcome postingRefusal(const PostingRefusedError& e)
{
    return stockRefusal(e.reason() == PostingRefusedError::FrozenWarehouse ? StockRefusalReason::FrozenWarehouse
                                                                           : StockRefusalReason::ClosedMonth,
                        e.text());
}

// The first line (from 1) at which the document's amounts, added up in line order, leave the
// range of a float column; 0 when they never do.
int amountOverflowLine(Connection& conn, const StockPolicy& kind, qint64 id)
{
    long double sum = 0;
    int line = 0, first = 0;
    conn.eachRow(QStringLiteral("SELECT COALESCE(%1, 0) FROM Gy_InOutSub WHERE InOutMainID = ? ORDER BY InOutSubID")
                     .arg(QLatin1String(moneyColumn(kind))),
                 {id}, [&](const Row& r) {
                     ++line;
                     sum += r.toDouble(0);
                     if (first == 0 && !fitsFloatColumn(double(sum)))
                         first = line;
                 });
    return first;
}

// A posting refused, its transaction rolled back. A stock position that would not be finite or
// would not fit its column is said as the kind says a line's overflow, at the first line of that
// position; `failedText` when no line is found.
StockOutcome postingRefusal(Connection& conn, const StockPolicy& kind, qint64 id, StockPosting direction,
                            const PostingRefusedError& e, const QString& failedText)
{
    if (e.reason() != PostingRefusedError::Overflow)
        return postingRefusal(e);
    int line = 0;
    try {
        line = stockOverflowLine(conn, id, direction);
        if (line == 0 && direction == StockPosting::Audit)
            line = amountOverflowLine(conn, kind, id);
    } catch (const DbError&) {
        line = 0;
    }
    if (line == 0)
        return stockRefusal(StockRefusalReason::Failed, failedText);
    StockOutcome r = stockRefusal(StockRefusalReason::LineRule, kind.takes.words.overflowing(line));
    r.line = line;
    return r;
}

StockOutcome outcomeOf(StockAuditResult r)
{
    switch (r) {
    case StockAuditResult::Done: return {};
    case StockAuditResult::AlreadyAudited:
        return overtaken(StockOutcome::Already, alreadyAuditedText, StockRefusalReason::AlreadyAudited);
    case StockAuditResult::NotAudited:
        return overtaken(StockOutcome::Already, noLongerAuditedText, StockRefusalReason::NotAudited);
    case StockAuditResult::Missing: break;
    }
    return overtaken(StockOutcome::Missing, documentDeletedText);
}

// The end of an audit's or an unaudit's transaction: the kind's steps (what they return is that
// run's warnings), its steps after the posting while the document posts, then the caller's.
QStringList closingSteps(Connection& c, const StockPolicy& kind, const AuditedDocument& document,
                         const StockContext& ctx, bool posts, StockPosting direction)
{
    const bool audit = direction == StockPosting::Audit;
    QStringList warnings;
    if (const auto& own = audit ? kind.onAudit : kind.onUnaudit)
        warnings = own(c, document, ctx);
    if (const auto& posted = audit ? kind.onPostedAudit : kind.onPostedUnaudit; posts && posted)
        posted(c, document);
    if (const auto& caller = audit ? ctx.alsoInAudit : ctx.alsoInUnaudit)
        caller(c);
    return warnings;
}

// The answer of an audit or an unaudit (`direction`) that `post` runs: done with `warnings`
// (those of the run that committed), a step's refusal, the posting's refusal, a shortfall the
// unaudit would leave, or `failedText`; a sum the audit wrote beyond its column is said as the
// posting's overflow. A conflict inside the caller's transaction goes up to the caller.
StockOutcome postingOutcome(Connection& conn, const StockPolicy& kind, qint64 id, StockPosting direction,
                            const std::function<StockAuditResult()>& post, const QStringList& warnings,
                            const QString& failedText)
{
    const bool audit = direction == StockPosting::Audit;
    const auto failed = [&](const DbError& e) {
        passConflictToCaller(conn, e);
        if (audit && isOutOfRange(e))
            return postingRefusal(conn, kind, id, direction,
                                  PostingRefusedError(PostingRefusedError::Overflow, QString()), failedText);
        return stockRefusal(StockRefusalReason::Failed, failedText);
    };
    try {
        StockOutcome done = outcomeOf(post());
        if (done.ok())
            done.warnings = warnings;
        return done;
    } catch (const Refusal& r) {
        return r.outcome;
    } catch (const StockShortfallError& e) {
        if (audit)
            return failed(e);
        return stockRefusal(StockRefusalReason::OverStock, e.text(), OutcomeIcon::Information);
    } catch (const PostingRefusedError& e) {
        return postingRefusal(conn, kind, id, direction, e, failedText);
    } catch (const ProcedureRefusal& e) {
        if (kind.procedureRefusal)
            if (auto own = kind.procedureRefusal(e))
                return *own;
        return failed(e);
    } catch (const DbError& e) {
        return failed(e);
    }
}

}   // namespace

namespace stock_store_parts {

const char* quantityColumn(const StockPolicy& kind)
{
    return kind.family == StockFamily::Receipt ? "FactReceiptQuan" : "FactIssueQuan";
}

const char* moneyColumn(const StockPolicy& kind)
{
    return kind.family == StockFamily::Receipt ? "EMoney" : "IssueMoney";
}

const char* assiQuantityColumn(const StockPolicy& kind)
{
    return kind.family == StockFamily::Receipt ? "AssiReceiptQuan" : "AssiIssueQuan";
}

}   // namespace stock_store_parts

StockOutcome stockRefusal(const QString& message, OutcomeIcon icon)
{
    StockOutcome r;
    r.kind = StockOutcome::Refused;
    r.message = message;
    r.icon = icon;
    return r;
}

StockOutcome stockRefusal(StockRefusalReason reason, const QString& message, OutcomeIcon icon)
{
    StockOutcome r = stockRefusal(message, icon);
    r.why = reason;
    return r;
}

std::optional<StockOutcome> stockValueRefused(const std::optional<ValueRefusal>& refusal,
                                              const std::function<QString(int line)>& overflowText)
{
    if (!refusal)
        return std::nullopt;
    // An overflow is the line's (the window selects its first cell), a NUL or negative the cell's.
    if (refusal->line > 0 && refusal->overflows())
        return stockCellRefusal(refusal->line, QString(), overflowText(refusal->line));
    if (refusal->line > 0)
        return stockCellRefusal(refusal->line, refusal->cell, refusal->message);
    StockOutcome r = stockRefusal(refusal->message);
    r.why = StockRefusalReason::HeaderRule;
    return r;
}

StockOutcome stockCellRefusal(int line, const QString& column, const QString& message)
{
    StockOutcome r = stockRefusal(message);
    r.why = StockRefusalReason::LineRule;
    r.line = line;
    r.column = column;
    return r;
}

StockOutcome stockLineRefused(int line, const QString& column, const QString& message)
{
    return stockCellRefusal(line, column, refusedLinePrefix(line, LinePrefix::Row) + message);
}

StockOutcome stockSaved(const QString& billNum)
{
    StockOutcome done;
    done.message = QStringLiteral("单据保存完毕! 单据号:") + billNum.trimmed();
    done.icon = OutcomeIcon::Information;
    return done;
}

std::optional<StockOutcome> redReceiptStockRefusal(Connection& conn, const StockDocument& doc, int i,
                                                   const StockContext& ctx, const QString& column)
{
    if (!doc.header.red)
        return std::nullopt;
    const StockOptions& o = ctx.options;
    const StockLine& l = doc.lines.at(i);
    double stock = 0;
    const LineStockKey key {doc.header.warehouse.trimmed(),
                            l.material.trimmed(),
                            l.area.trimmed(),
                            l.batch.trimmed(),
                            l.assiUnit.trimmed(),
                            l.grade.trimmed(),
                            doc.header.project.trimmed()};
    const bool covered = GetLineStock(conn, {o.KF_Batch == 1, o.AssiUnit == 1}, key, l.quantity, doc.header.id, stock);
    if (covered || (!(o.KF_Batch == 1 && l.batchManaged) && o.KF_Allow == 1))
        return std::nullopt;
    StockOutcome r =
        stockLineRefused(i + 1, column, QStringLiteral("红字入库的数量大于现存量,现存量为:") + numberText(stock));
    r.why = StockRefusalReason::OverStock;
    r.stock = stock;
    return r;
}

StockOutcome stockOvertaken(StockOutcome::Kind kind, const QString& message, StockRefusalReason why)
{
    StockOutcome r;
    r.kind = kind;
    r.message = message;
    r.icon = OutcomeIcon::Information;
    r.shows = RefusalShows::Stored;
    r.why = kind == StockOutcome::Missing ? StockRefusalReason::Gone : why;
    return r;
}

QVariant extraValue(const StockHeader& h, const QString& column)
{
    for (const auto& e : h.extra)
        if (e.first == column)
            return e.second;
    return {};
}

namespace {

// The checks of checkStockDocument; the period of the date, which they read, in `year` and
// `period` (left as they are for a kind booked into the opening period).
// What the document writes, as the shared check of written values judges it: the header's texts
// and the kind's own header columns, then each line's numbers and texts.
std::optional<ValueRefusal> writtenValueRefusal(const Connection& conn, const StockPolicy& kind,
                                                const StockDocument& doc)
{
    const StockHeader& h = doc.header;
    const QString main = QStringLiteral("Gy_InOutMain"), sub = QStringLiteral("Gy_InOutSub");
    QVector<WrittenValue> head {
        {QStringLiteral("单据号"), main, QStringLiteral("BillNum"), h.billNum.trimmed()},
        {QStringLiteral("单据号"), main, QStringLiteral("OperbillNum"), h.operBillNum.trimmed()},
        {QStringLiteral("备注"), main, QStringLiteral("Remark"), h.remark}};
    for (const auto& [column, value] : h.extra)
        head << WrittenValue {column, main, column, value};
    if (auto r = firstRefusedValue(head))
        return r;
    const StockColumns& c = kind.columns;
    // The columns of the lines, found once for all of them: a line whose values all pass is
    // passed over without its values being made (most lines of most documents).
    struct LineColumns
    {
        LineColumns(const StockPolicy& kind, const QString& sub)
            : family(kind.family), dueColumn(kind.dueColumn), quantity(sub, QLatin1String(quantityColumn(kind))),
              price(sub, QStringLiteral("Price")), amount(sub, QLatin1String(moneyColumn(kind))),
              planPrice(sub, QStringLiteral("PlanPrice")), planAmount(sub, QStringLiteral("PlanMoney")),
              rate1(sub, QStringLiteral("ConverRate1")), rate2(sub, QStringLiteral("ConverRate2")),
              assiQuantity(sub, QLatin1String(assiQuantityColumn(kind))), batch(sub, QStringLiteral("BatchNum")),
              due(sub, kind.dueColumn), outGas(sub, QStringLiteral("OutGasQuan"))
        { }
        StockFamily family;
        QString dueColumn;
        WrittenColumn quantity, price, amount, planPrice, planAmount, rate1, rate2, assiQuantity, batch, due, outGas;
    };
    // They follow from the kind's family and its due column: those of each such pair a
    // connection met are kept, so that a transaction saving a receipt and an issue in turn (a
    // transfer's audit) finds both without looking the template up while it holds its rows.
    static const StatementCache<std::pair<StockFamily, QString>, LineColumns, 16> kept;
    const LineColumns& lc = kept.of(conn, {kind.family, kind.dueColumn}, [&] { return LineColumns(kind, sub); });
    const WrittenColumn &quantity = lc.quantity, &price = lc.price, &amount = lc.amount, &planPrice = lc.planPrice,
                        &planAmount = lc.planAmount, &rate1 = lc.rate1, &rate2 = lc.rate2,
                        &assiQuantity = lc.assiQuantity, &batch = lc.batch, &due = lc.due, &outGas = lc.outGas;
    const auto passes = [&](int i) {
        const StockLine& l = doc.lines.at(i);
        const auto fits = [](double v, const WrittenColumn& column) {
            return numberRefusalKind(v, column) == ValueRefusalKind::None;
        };
        return std::min(kind.lineColumns.size(), l.extra.size()) == 0 && fits(l.quantity, quantity)
            && fits(l.price, price) && fits(l.amount, amount) && fits(l.planPrice, planPrice)
            && fits(l.planAmount, planAmount) && fits(l.rate1, rate1) && fits(l.rate2, rate2)
            && fits(l.assiQuantity, assiQuantity) && textRefusalKind(l.batch.trimmed(), batch) == ValueRefusalKind::None
            && fits(l.quantityDue, due) && fits(l.outGas, outGas);
    };
    return firstRefusedLine(int(doc.lines.size()), passes, [&](int i) {
        const StockLine& l = doc.lines.at(i);
        QVector<WrittenValue> v {
            {QStringLiteral("数量"), sub, QLatin1String(quantityColumn(kind)), l.quantity, false, c.quantity},
            {QStringLiteral("单价"), sub, QStringLiteral("Price"), l.price, false, c.price},
            {QStringLiteral("金额"), sub, QLatin1String(moneyColumn(kind)), l.amount},
            {QStringLiteral("计划单价"), sub, QStringLiteral("PlanPrice"), l.planPrice},
            {QStringLiteral("计划金额"), sub, QStringLiteral("PlanMoney"), l.planAmount},
            {QStringLiteral("换算率分子"), sub, QStringLiteral("ConverRate1"), l.rate1, false, c.rateNumerator},
            {QStringLiteral("换算率分母"), sub, QStringLiteral("ConverRate2"), l.rate2, false, c.rateDenominator},
            {QStringLiteral("辅助数量"), sub, QLatin1String(assiQuantityColumn(kind)), l.assiQuantity},
            {QStringLiteral("批号"), sub, QStringLiteral("BatchNum"), l.batch.trimmed(), false, c.batch},
            {QStringLiteral("数量"), sub, kind.dueColumn, l.quantityDue},
            {QStringLiteral("数量"), sub, QStringLiteral("OutGasQuan"), l.outGas}};
        for (int k = 0; k < kind.lineColumns.size() && k < l.extra.size(); ++k)
            v << WrittenValue {kind.lineColumns.at(k), sub, kind.lineColumns.at(k), l.extra.at(k)};
        return v;
    });
}

}   // namespace

// Codes compare without regard to letter case on both engines: the line then carries the
// master's spelling, and the checks, the source links, the stock and every later statement meet
// one spelling. The distinct codes are asked for in one statement per few hundred, by the
// master's key.
void spellMaterialsAsStored(Connection& conn, QVector<StockLine>& lines)
{
    constexpr int codesPerStatement = 400;
    QStringList codes;
    QHash<QString, QString> stored;   // folded code -> the master's code; empty until read
    for (const StockLine& l : lines) {
        const QString code = l.material.trimmed();
        const QString key = code.toLower();
        if (!code.isEmpty() && !stored.contains(key)) {
            stored.insert(key, QString());
            codes << code;
        }
    }
    static const StatementCache<StatementShape, QString> texts;
    for (qsizetype first = 0; first < codes.size(); first += codesPerStatement) {
        const qsizetype count = std::min<qsizetype>(codesPerStatement, codes.size() - first);
        QVariantList params;
        params.reserve(count);
        for (qsizetype i = first; i < first + count; ++i)
            params << codes.at(i);
        const QString& text = texts.of(conn, {QStringLiteral("Gy_Material"), int(count)}, [&] {
            return QStringLiteral("SELECT MNumber FROM Gy_Material WHERE MNumber IN (%1)")
                .arg(placeholders(int(count)));
        });
        conn.eachRow(text, params, [&](const Row& r) {
            const QString code = r.string(0).trimmed();
            stored.insert(code.toLower(), code);
        });
    }
    for (StockLine& l : lines) {
        const QString master = stored.value(l.material.trimmed().toLower());
        if (!master.isEmpty())
            l.material = master;
    }
}

namespace {

StockOutcome checkDocument(Connection& conn, const StockPolicy& kind, StockDocument& doc, const StockContext& ctx,
                           int& year, int& period, const DocumentDateRead* read = nullptr)
{
    if (!doc.materialsSpelt)
        spellMaterialsAsStored(conn, doc.lines);
    const StockHeader& h = doc.header;
    const auto overflowing = [&](int line) { return kind.takes.words.overflowing(line); };
    if (auto r = stockValueRefused(writtenValueRefusal(conn, kind, doc), overflowing))
        return *r;
    if (kind.checkHeader)
        if (auto r = kind.checkHeader(conn, doc, ctx))
            return *r;
    if (kind.period == BookingPeriod::OfDate) {
        if (auto r = read ? documentPeriodRefusal(h.date, *read, year, period)
                          : documentPeriodRefusal(conn, h.date, year, period))
            return stockRefusal(StockRefusalReason::Period, *r);
        if (auto r = read ? warehouseClosedRefusal(*read, h.date, kind.takes.warehouseClosing)
                          : warehouseClosedRefusal(conn, h.warehouse.trimmed(), h.date, kind.takes.warehouseClosing))
            return stockRefusal(StockRefusalReason::ClosedMonth, *r, OutcomeIcon::Information);
        if (auto r = read ? frozenWarehouseRefusal(*read) : frozenWarehouseRefusal(conn, h.warehouse.trimmed()))
            return stockRefusal(StockRefusalReason::FrozenWarehouse, *r);
    }
    for (int i = 0; i < doc.lines.size(); ++i) {
        if (auto r = lineRefusal(conn, kind, doc, doc.lines[i], i + 1, ctx))
            return *r;
        if (kind.checkLine)
            if (auto r = kind.checkLine(conn, doc, i, ctx))
                return *r;
    }
    if (doc.lines.isEmpty())
        return stockRefusal(StockRefusalReason::NoLines, QStringLiteral("单据分录行数不能为零!"));
    return kind.warnings ? kind.warnings(conn, doc, ctx) : StockOutcome {};
}

}   // namespace

StockOutcome checkStockDocument(Connection& conn, const StockPolicy& kind, StockDocument& doc, const StockContext& ctx)
{
    int year = 0, period = 0;
    return checkDocument(conn, kind, doc, ctx, year, period);
}

StockOutcome checkStockDocument(Connection& conn, const StockPolicy& kind, StockDocument& doc, const StockContext& ctx,
                                int& year, int& period, const DocumentDateRead* read)
{
    return checkDocument(conn, kind, doc, ctx, year, period, read);
}

namespace {

// The save of `saves` as one: every document's checks, then every document written, in one
// transaction (a savepoint inside the caller's). A refusal or failure leaves each document as
// it was given (but for the auxiliary cells its checks emptied) and answers for the document
// it came from; `warnings` gets those of the checks that let the save through.
StockOutcome saveCheckedDocuments(Connection& conn, const QVector<StockSave>& saves, const StockContext& ctx,
                                  QStringList& warnings)
{
    QVector<StockDocument> before;
    before.reserve(saves.size());
    for (const StockSave& s : saves)
        before << *s.doc;
    const auto restore = [&] {
        for (int i = 0; i < saves.size(); ++i)
            *saves.at(i).doc = before.at(i);
    };
    const StockSave* current = saves.isEmpty() ? nullptr : &saves.first();
    // The warnings are shown before the transaction opens, while nothing is locked.
    const bool warnFirst = ctx.warn && !conn.inTransaction()
        && std::any_of(saves.begin(), saves.end(), [](const StockSave& s) { return bool(s.kind->warnings); });
    try {
        if (warnFirst)
            for (const StockSave& s : saves) {
                if (!s.kind->warnings)
                    continue;
                current = &s;
                int year = 0, period = 0;
                StockOutcome first = checkDocument(conn, *s.kind, *s.doc, ctx, year, period);
                for (const QString& w : std::exchange(first.warnings, {}))
                    ctx.warn(w);
                if (!first.ok())
                    throw Refusal {first};
            }
        withRetry(conn, [&] {
            restore();
            warnings.clear();
            Transaction tx(conn);
            // The checks read what they guard inside the save's transaction (the period and the
            // warehouse under a share lock): a period closed meanwhile refuses the save. Every
            // document is checked before any is written, so that the counters and rows the
            // writes lock are held only while they run.
            QVector<QPair<int, int>> periods;
            for (const StockSave& s : saves) {
                current = &s;
                int year = 0, period = 0;
                const StockOutcome checked = checkDocument(conn, *s.kind, *s.doc, ctx, year, period);
                if (!checked.ok())
                    throw Refusal {checked};
                if (!warnFirst || !s.kind->warnings)
                    warnings += checked.warnings;
                periods << qMakePair(year, period);
            }
            for (int i = 0; i < saves.size(); ++i) {
                const StockSave& s = saves.at(i);
                current = &s;
                writeCheckedDocument(conn, *s.kind, *s.doc, ctx, periods.at(i).first, periods.at(i).second);
            }
            tx.commit();
        });
    } catch (const Refusal& r) {
        QVector<StockDocument> checked;
        for (const StockSave& s : saves)
            checked << *s.doc;
        restore();
        for (int i = 0; i < saves.size(); ++i)
            keepEmptiedAssiCells(saves.at(i).doc->lines, checked.at(i).lines);
        return r.outcome;
    } catch (const LineTooLong& t) {
        restore();
        StockOutcome r = stockRefusal(StockRefusalReason::LineRule, current->kind->takes.words.overflowing(t.line));
        r.line = t.line;
        return r;
    } catch (const DbError& e) {
        passConflictToCaller(conn, e);
        restore();
        const QString& failed = current ? current->kind->saveFailedText : QString();
        return stockRefusal(StockRefusalReason::Failed, failed.isEmpty() ? saveFailedText : failed);
    }
    return {};
}

}   // namespace

StockOutcome saveStockDocument(Connection& conn, const StockPolicy& kind, StockDocument& doc, const StockContext& ctx)
{
    QStringList warnings;
    StockOutcome done = saveCheckedDocuments(conn, {{&kind, &doc}}, ctx, warnings);
    if (!done.ok())
        return done;
    done = stockSaved(doc.header.billNum);
    done.warnings = warnings;
    return done;
}

StockOutcome deleteStockDocument(Connection& conn, const StockPolicy& kind, qint64 id)
{
    try {
        withRetry(conn, [&] {
            Transaction tx(conn);
            lockChangeable(conn, kind, id);
            if (kind.onDelete)
                kind.onDelete(conn, id);
            deleteStockRows(conn, StockRows::Document, id);
            tx.commit();
        });
    } catch (const Refusal& r) {
        return r.outcome;
    } catch (const DbError& e) {
        passConflictToCaller(conn, e);
        return stockRefusal(StockRefusalReason::Failed, documentDeleteFailedText);
    }
    return {};
}

StockOutcome auditStockDocument(Connection& conn, const StockPolicy& kind, qint64 id, const StockContext& ctx)
{
    StockAudit a;
    a.documentId = id;
    a.auditor = ctx.operatorName;
    a.postStock = kind.posting == AuditPosting::Stock && ctx.options.KF_Check != 0;
    if (kind.lockFirst)
        a.lockFirst = [&](Connection& c) { kind.lockFirst(c, id, StockPosting::Audit); };
    const bool covered = kind.auditCover != AuditCover::None;
    // The lines read once per run of the transaction, after the mark, with the kind's columns.
    QVector<CoverLine> lines;
    RecordSet lineRows;
    bool everyLine = false;   // `lines` are all the document's
    QStringList warnings;     // the kind's, of the last run
    StoredHead head;
    // The header's row of the mark, valid for the rest of its run.
    std::optional<Row> markRow;
    // The header is read right after the audit's mark: what the steps need of it is read once,
    // by the kind's columns.
    static const StatementCache<QString, QString> markColumns;
    a.markColumns = markColumns.of(conn, kind.auditColumns, [&] {
        return QStringLiteral("TRIM(BillCode) AS StoreBillCode, TRIM(COALESCE(WhCode, '')) AS StoreWhCode, "
                              "TRIM(COALESCE(PrjCode, '')) AS StorePrjCode, RedBlueFlag AS StoreRed")
            + (kind.auditColumns.isEmpty() ? QString() : QStringLiteral(", ") + kind.auditColumns);
    });
    a.marked = [&](const Row& r) {
        head = {r.string("StoreBillCode"), r.string("StoreWhCode"), r.string("StorePrjCode"), r.toInt("StoreRed") == 1};
        markRow.emplace(r);
        everyLine = false;
    };
    const auto readDocument = [&](Connection& c) {
        if (head.billCode != kind.billCode)
            throw Refusal {stockRefusal(StockRefusalReason::Failed, documentAuditFailedText)};
        // The lines are for the stock check and an issue's batches; only the check needs those of
        // a receipt, and only when one of them takes goods out.
        const bool batches = kind.family == StockFamily::Issue && kind.batchRule == BatchRule::ByBatch;
        if (covered || batches) {
            lines = storedLines(c, kind, id, !batches, &lineRows);
            everyLine = batches || !lines.isEmpty();
        }
    };
    const auto audited = [&] {
        AuditedDocument d;
        d.id = id;
        d.warehouse = head.warehouse;
        d.project = head.project;
        d.red = head.red;
        d.header = &*markRow;
        if (everyLine) {
            d.lines = &lines;
            d.lineRows = &lineRows;
        }
        return d;
    };
    // Only what takes goods out is checked, under lock before the posting: a blue issue's lines,
    // a red receipt's.
    if (covered)
        a.beforePosting = [&](Connection& c) {
            readDocument(c);
            if (const auto shortfall = lockAndFindUncoveredLine(c, head.warehouse, head.project, lines, ctx.options)) {
                StockOutcome r = stockRefusal(StockRefusalReason::OverStock, stockRefusalText(shortfall->stock));
                r.line = shortfall->index + 1;
                r.column = kind.columns.quantity;
                r.stock = shortfall->stock;
                throw Refusal {r};
            }
        };
    // The lines read before the mark in this run where the stock check read them.
    if (kind.auditMark)
        a.mark = [&](Connection& c, bool posts) {
            return kind.auditMark(c, id, a.postStock && covered ? &lines : nullptr, ctx, posts);
        };
    a.alsoInTransaction = [&](Connection& c) {
        if (!a.postStock || !covered)
            readDocument(c);
        // An issue's batches are charged by its posting (stock_post.sql).
        if (a.postStock && kind.batchRule == BatchRule::ByBatch && kind.family == StockFamily::Receipt)
            recordBatches(c, kind, id, head.warehouse);
        warnings = closingSteps(c, kind, audited(), ctx, a.postStock, StockPosting::Audit);
    };
    return postingOutcome(
        conn, kind, id, StockPosting::Audit, [&] { return postStockAudit(conn, a); }, warnings,
        documentAuditFailedText);
}

StockOutcome unauditStockDocument(Connection& conn, const StockPolicy& kind, qint64 id, const StockContext& ctx)
{
    // The guards run before the transaction for a quick answer, and again inside it on the
    // header the unaudit's update holds, so that a settlement or costing mark set meanwhile
    // still refuses.
    // A blue issue's unaudit only gives stock back: no position can go below zero by it.
    bool onlyGivesBack = false;
    QString warehouse;   // of the stored header the guards read
    const auto guards = [&](Connection& c) -> std::optional<StockOutcome> {
        RecordSet keep;
        const auto stored = storedHeader(c, kind, id, false, keep);
        if (!stored)
            return keep.isEmpty()
                ? std::nullopt
                : std::optional<StockOutcome>(stockRefusal(StockRefusalReason::Failed, documentUnauditFailedText));
        onlyGivesBack = kind.family == StockFamily::Issue && stored->toInt("RedBlueFlag") != 1;
        warehouse = stored->string("WhCode").trimmed();
        if (auto why = unauditRefusalOf(c, kind, id))
            return stockRefusal(why->reason, why->text, OutcomeIcon::Information);
        return std::nullopt;
    };
    try {
        if (auto r = guards(conn))
            return *r;
    } catch (const DbError& e) {
        passConflictToCaller(conn, e);
        return stockRefusal(StockRefusalReason::Failed, documentUnauditFailedText);
    }
    StockAudit a;
    a.documentId = id;
    a.postStock = kind.posting == AuditPosting::Stock && ctx.options.KF_Check != 0;
    if (kind.lockFirst)
        a.lockFirst = [&](Connection& c) { kind.lockFirst(c, id, StockPosting::Unaudit); };
    // Audited, the document cannot change: its colour read before the transaction holds.
    a.negativeStock = onlyGivesBack ? NegativeStock::Allowed : unauditStockRule(ctx.options);
    if (kind.unauditMark)
        a.mark = [&](Connection& c, bool posts) { return kind.unauditMark(c, id, ctx, posts, a.negativeStock); };
    QStringList warnings;   // the kind's, of the last run
    // The header is read right after the unaudit's mark: what the steps need of it is read once.
    // Its row is valid for the rest of the mark's run.
    std::optional<Row> markRow;
    a.markColumns = QStringLiteral("TRIM(COALESCE(PrjCode, '')) AS StorePrjCode, RedBlueFlag AS StoreRed")
        + (kind.auditColumns.isEmpty() ? QString() : QStringLiteral(", ") + kind.auditColumns);
    a.marked = [&](const Row& r) { markRow.emplace(r); };
    a.alsoInTransaction = [&](Connection& c) {
        if (auto r = guards(c))
            throw Refusal {*r};
        AuditedDocument d;
        d.id = id;
        d.warehouse = warehouse;
        d.project = markRow->string("StorePrjCode");
        d.red = markRow->toInt("StoreRed") == 1;
        d.header = &*markRow;
        QVector<CoverLine> lines;
        RecordSet lineRows;
        if (a.postStock && kind.batchRule == BatchRule::ByBatch) {
            if (kind.family == StockFamily::Receipt) {
                // Opening-stock rows (isqc 0) carry opening-document ids in the same column:
                // never theirs to remove.
                c.exec(QStringLiteral("DELETE FROM kf_batch WHERE FatherTableNum = ? AND isqc <> 0"), {id});
            } else {
                // Its batches are given back by the posting's taking back (stock_unpost.sql).
                lines = storedLines(c, kind, id, false, &lineRows);
                d.lines = &lines;
                d.lineRows = &lineRows;
            }
        }
        warnings = closingSteps(c, kind, d, ctx, a.postStock, StockPosting::Unaudit);
    };
    // On a server the mark's statement itself is refused where these guards refuse (an operator's
    // own login): a state set since the guards above read it, or a closed month, which the run
    // reads after the mark. The refusal is then said as the guards say it, read again once the
    // transaction is gone; a refusal they do not find (a right) stays the failed unaudit.
    const auto unaudit = [&] {
        try {
            return postStockUnaudit(conn, a);
        } catch (const DbError& e) {
            if (!e.privilegeRefused() || conn.inTransaction())
                throw;
            if (auto r = guards(conn))
                throw Refusal {*r};
            if (checksClosedMonth(kind, a) && storedInClosedMonth(conn, id))
                throw PostingRefusedError(PostingRefusedError::ClosedMonth, closedMonthText);
            throw;
        }
    };
    return postingOutcome(conn, kind, id, StockPosting::Unaudit, unaudit, warnings, documentUnauditFailedText);
}

StockPolicy stockKind(const QString& billCode, StockFamily family, BatchRule batchRule)
{
    StockPolicy k;
    k.billCode = billCode;
    k.family = family;
    k.batchRule = batchRule;
    return k;
}

}   // namespace qorv
