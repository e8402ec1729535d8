#include "common/documents/stock/stock_store.h"

#include "common/documents/values/line_prefix.h"
#include "common/documents/docstate/column_fields.h"
#include "common/documents/docstate/document_state.h"
#include "common/documents/numbering/numbering.h"
#include "common/documents/stock/batch_sources.h"
#include "common/documents/stock/line_stock.h"
#include "common/documents/stock/line_write.h"
#include "common/documents/stock/stock_audit.h"
#include "common/documents/stock/stock_cover.h"
#include "common/documents/stock/stock_document_checks.h"
#include "common/documents/stock/stock_transfer.h"
#include "common/documents/values/failure_texts.h"
#include "database/account/settlement_terms.h"
#include "database/procedures/stock_posting.h"
#include "platform/compat/numbers.h"
#include "platform/db/bound_values.h"
#include "platform/db/column_range.h"
#include "platform/db/connection.h"
#include "platform/db/retry.h"
#include "platform/db/statement_cache.h"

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

namespace {

// Lines written per statement by the save.
constexpr int linesPerStatement = 50;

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

bool filled(const Row& r, const char* column) { return !r.string(column).trimmed().isEmpty(); }

bool flagSet(const Row& r, const char* column) { return !r.isNull(column) && r.toBool(column); }

const QString headerState = QStringLiteral(
    "SELECT BillCode, KFChecker, CheckFlag, ChhsChecker, ChalkitupMan, OperType, RedBlueFlag, WhCode FROM Gy_InOutMain "
    "WHERE InOutMainID = ?");

// A refusal of a guard: its kind and its text.
struct Why
{
    StockRefusalReason reason;
    QString text;
};

std::optional<Why> changeRefusalOf(const StockPolicy& kind, const Row& h)
{
    if (!kind.changeRefusedText.isEmpty()) {
        if (filled(h, "KFChecker") || filled(h, "ChalkitupMan"))
            return Why {StockRefusalReason::AuditedOrPosted, kind.changeRefusedText};
    } else if (filled(h, "KFChecker")) {
        return Why {StockRefusalReason::Audited, QStringLiteral("该单据已审核确认,不能修改或删除!")};
    } else if (flagSet(h, "CheckFlag")) {
        return Why {StockRefusalReason::Closed, QStringLiteral("该单据已结帐,不能修改或删除!")};
    } else if (filled(h, "ChalkitupMan")) {
        return Why {StockRefusalReason::Posted, QStringLiteral("该单据在物料核算系统已经记帐,不能修改或删除!")};
    }
    if (kind.generatedOperTypes.contains(h.string("OperType").trimmed()))
        return Why {StockRefusalReason::Generated, QStringLiteral("该单据由其它业务生成,不能修改或删除!")};
    return std::nullopt;
}

// The change guard with the settlement's: a settled document keeps its lines.
std::optional<Why> changeRefusalOf(Connection& conn, const StockPolicy& kind, qint64 id, const Row& h)
{
    if (auto why = changeRefusalOf(kind, h))
        return why;
    if (kind.settled != SettledStops::Nothing && stockDocumentSettled(conn, id))
        return Why {StockRefusalReason::Settled, QStringLiteral("该单据已结算,不能修改或删除!")};
    return std::nullopt;
}

std::optional<Why> kindUnauditRefusal(Connection& conn, const StockPolicy& kind, qint64 id)
{
    if (kind.unauditGuard)
        if (const QString why = kind.unauditGuard(conn, id); !why.isEmpty())
            return Why {StockRefusalReason::KindGuard, why};
    return std::nullopt;
}

std::optional<Why> unauditRefusalOf(Connection& conn, const StockPolicy& kind, qint64 id, const Row& h)
{
    const bool guardLast = kind.unauditGuardTurn == KindGuardTurn::AfterStore;
    if (kind.unauditGuardTurn == KindGuardTurn::BeforeStore)
        if (auto why = kindUnauditRefusal(conn, kind, id))
            return why;
    if (kind.settled == SettledStops::ChangeAndUnaudit && stockDocumentSettled(conn, id))
        return Why {StockRefusalReason::Settled, kind.settledUnauditText};
    if (!kind.takes.unauditStateGuards)
        return guardLast ? kindUnauditRefusal(conn, kind, id) : std::nullopt;
    if (flagSet(h, "CheckFlag"))
        return Why {StockRefusalReason::Closed, QStringLiteral("该单据已结帐,不能弃审!")};
    if (filled(h, "ChhsChecker"))
        return Why {StockRefusalReason::Costed, QStringLiteral("该单据在物料核算系统已经审核,不能修改或删除!")};
    if (filled(h, "ChalkitupMan"))
        return Why {StockRefusalReason::Posted, QStringLiteral("该单据在物料核算系统已经记帐,不能修改或删除!")};
    if (guardLast)
        return kindUnauditRefusal(conn, kind, id);
    return std::nullopt;
}

// A guard's refusal of a stored document shown as it is now.
StockOutcome overtakenBy(const Why& why)
{
    StockOutcome r = stockOvertaken(StockOutcome::Refused, why.text);
    r.why = why.reason;
    return r;
}

// The stored header of the kind, locked when `lock` (a missing one or one of another kind: none).
std::optional<Row> storedHeader(Connection& conn, const StockPolicy& kind, qint64 id, bool lock, RecordSet& keep)
{
    keep = lock ? conn.lockForUpdate(headerState, {id}) : conn.query(headerState, {id});
    if (keep.isEmpty() || keep.first().string("BillCode").trimmed() != kind.billCode)
        return std::nullopt;
    return keep.first();
}

// The stored document locked for a save over it or its delete, so that another clerk's audit or
// delete waits for this transaction or has already happened (it cannot slip in between the
// guard and the write); gone or refused by the change guard, a refusal is thrown.
void lockChangeable(Connection& conn, const StockPolicy& kind, qint64 id)
{
    RecordSet keep;
    const auto stored = storedHeader(conn, kind, id, true, keep);
    if (!stored)
        throw Refusal {overtaken(StockOutcome::Missing, documentDeletedText)};
    if (auto why = changeRefusalOf(conn, kind, id, *stored))
        throw Refusal {overtakenBy(*why)};
}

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

// ----- the save ------------------------------------------------------------------------------

// The opening period a kind booked there takes (0 and 0 without one).
void openingBookingPeriod(Connection& conn, int& year, int& period)
{
    const RecordSet rs = conn.query(QStringLiteral("SELECT KjYear, Period FROM Gy_kjrlb WHERE beginflag = 1 "
                                                   "ORDER BY KjYear, Period"),
                                    {}, 1);
    year = rs.isEmpty() ? 0 : rs.first().toInt(0);
    period = rs.isEmpty() ? 0 : rs.first().toInt(1);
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

QVariantList headerValues(const StockPolicy& kind, const StockHeader& h, const StockContext& ctx, int year, int period)
{
    const QString operType = h.operType.trimmed().isEmpty() ? kind.defaultOperType : h.operType;
    QVariantList v {year,
                    period,
                    orNull(operType),
                    kind.family == StockFamily::Receipt ? 1 : 0,
                    h.date,
                    h.billNum.trimmed(),
                    h.warehouse.trimmed(),
                    orNull(h.inOutClass),
                    orNull(h.dept),
                    orNull(h.operBillNum),
                    orNull(h.person),
                    h.remark.trimmed(),
                    orNull(h.project),
                    ctx.operatorName,
                    h.red ? 1 : 0};
    for (const auto& e : h.extra)
        v << e.second;
    return v;
}

QString extraColumns(const StockHeader& h, const QString& before, const QString& after)
{
    QString s;
    for (const auto& e : h.extra)
        s += before + e.first + after;
    return s;
}

// The refusal of a bill code without a numbering rule: the texts of the few codes a connection
// saves documents of, kept (one is needed only when the rule is missing).
const QString& noNumberRuleText(const Connection& conn, const QString& billCode)
{
    static const StatementCache<QString, QString, 8> texts;
    return texts.of(conn, billCode, [&] { return QStringLiteral("单据%1没有编号规则!").arg(billCode); });
}

QString makeHeaderInsert(const StockHeader& h)
{
    return QStringLiteral("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, KFChecker, kjYear, Period, "
                          "OperType, InOutFlag, BillDate, BillNum, WhCode, InOutClassCode, DeptCode, "
                          "OperbillNum, PersonCode, Remark, PrjCode, Maker, RedBlueFlag")
        + extraColumns(h, QStringLiteral(", "), QString()) + QStringLiteral(") VALUES (")
        + QStringList(18 + int(h.extra.size()), QStringLiteral("?")).join(QStringLiteral(", ")) + QStringLiteral(")");
}

// The INSERT of a new document's header: a header without columns of its kind's own has the
// one text, made once.
QString headerInsert(const StockHeader& h)
{
    if (!h.extra.isEmpty())
        return makeHeaderInsert(h);
    static const QString plain = makeHeaderInsert(h);
    return plain;
}

// The kind's own columns of an update: those it keeps when Null take the stored value then.
QString extraUpdate(const StockPolicy& kind, const StockHeader& h)
{
    QString s;
    for (const auto& e : h.extra)
        s += kind.keptWhenNull.contains(e.first) ? QStringLiteral(", %1 = COALESCE(?, %1)").arg(e.first)
                                                 : QStringLiteral(", %1 = ?").arg(e.first);
    return s;
}

// Whether the kind stores its lines' auxiliary cells.
bool auxiliaryCellsStored(const StockPolicy& kind)
{
    return kind.auxiliaryCells == AuxiliaryCells::Stored || kind.auxiliaryCells == AuxiliaryCells::StoredOrNull;
}

// What the columns a kind writes its lines in follow from: the kind's family, its own line
// columns, its due column and whether it stores the gas taken out and the auxiliary units.
struct LineShape
{
    explicit LineShape(const StockPolicy& kind)
        : family(kind.family), lineColumns(kind.lineColumns), dueColumn(kind.dueColumn), outGas(kind.outGas),
          auxiliaryStored(auxiliaryCellsStored(kind))
    { }
    bool operator==(const LineShape&) const = default;

    StockFamily family;
    QStringList lineColumns;
    QString dueColumn;
    OutGasColumn outGas;
    bool auxiliaryStored;
};

// The columns a kind writes its lines in (LineShape), and the INSERTs of a number of lines of them.
struct LineInserts
{
    QString columns;
    int width = 0;
    std::vector<std::pair<int, QString>> texts;   // by the number of lines

    explicit LineInserts(const StockPolicy& kind)
    {
        const bool auxiliaryStored = auxiliaryCellsStored(kind);
        columns = QStringLiteral("InOutSubID, InOutMainID, MNumber, MArea, BatchNum, Price, %1, PlanMoney, %2, "
                                 "InvalidDate, PlanPrice, GradeCode")
                      .arg(QLatin1String(moneyColumn(kind)), QLatin1String(quantityColumn(kind)));
        width = 12;
        for (const QString& c : kind.lineColumns)
            columns += QStringLiteral(", ") + c;
        width += int(kind.lineColumns.size());
        if (!kind.dueColumn.isEmpty()) {
            columns += QStringLiteral(", ") + kind.dueColumn;
            ++width;
        }
        if (kind.outGas == OutGasColumn::Stored) {
            columns += QStringLiteral(", OutGasQuan");
            ++width;
        }
        if (auxiliaryStored) {
            columns += QStringLiteral(", AssiUnitCode, ConverRate1, ConverRate2, %1")
                           .arg(QLatin1String(assiQuantityColumn(kind)));
            width += 4;
        }
    }

    QString insertOf(int count)
    {
        for (const auto& [n, text] : texts)
            if (n == count)
                return text;
        const QString row =
            QStringLiteral("(") + QStringList(width, QStringLiteral("?")).join(QStringLiteral(", ")) + u')';
        texts.emplace_back(count,
                           QStringLiteral("INSERT INTO Gy_InOutSub (") + columns + QStringLiteral(") VALUES ")
                               + QStringList(count, row).join(QStringLiteral(", ")));
        return texts.back().second;
    }
};

// The line INSERTs of `kind`: a connection's documents write a few shapes of lines over and
// over, each shape's texts made once and found inside the save's transaction without being made
// again.
LineInserts& lineInserts(const Connection& conn, const StockPolicy& kind)
{
    static const StatementCache<LineShape, LineInserts, 16> shapes;
    return shapes.of(conn, LineShape(kind), [&] { return LineInserts(kind); });
}

// Line `i` of `doc` as `kind` writes it, in the columns of its LineInserts, onto `v`: as the
// clerk's save writes it, or with `generated` as a generated document's function does.
void appendLineValues(const StockPolicy& kind, const StockDocument& doc, int i, qint64 id, const StockContext& ctx,
                      QVariantList& v, const GeneratedLineValues* generated = nullptr)
{
    const double sign = doc.header.red ? -1 : 1;
    const StockLine& l = doc.lines.at(i);
    const auto code = [](const QString& text, EmptyCode empty) {
        const QString t = text.trimmed();
        return t.isEmpty() && empty == EmptyCode::Null ? QVariant() : QVariant(t);
    };
    const auto figure = [](double value, ZeroFigure zero) {
        return value == 0 && zero == ZeroFigure::Null ? QVariant() : QVariant(value);
    };
    // What the clerk's save writes of them is the generated form's NULL, but for the area and
    // grade, which it leaves NULL by their shown names, and the auxiliary cells below.
    static const GeneratedLineValues saved;
    const GeneratedLineValues& g = generated ? *generated : saved;
    const bool plan = g.plan == ZeroFigure::Number || ctx.planColumnsShown;
    const bool noArea = !generated && l.areaName.trimmed().isEmpty();
    v << i + 1 << id << l.material.trimmed() << (noArea ? QVariant() : code(l.area, g.area)) << code(l.batch, g.batch)
      << l.price << sign * l.amount << (plan ? figure(sign * l.planAmount, g.plan) : QVariant()) << sign * l.quantity
      << (l.expiry.isValid() ? QVariant(l.expiry) : QVariant()) << (plan ? figure(l.planPrice, g.plan) : QVariant())
      << (l.gradeName.trimmed().isEmpty() && g.grade == EmptyCode::Null ? QVariant() : code(l.grade, g.grade));
    for (int k = 0; k < kind.lineColumns.size(); ++k)
        v << (k < l.extra.size() ? l.extra.at(k) : QVariant());
    if (!kind.dueColumn.isEmpty())
        v << (l.quantityDue != 0 ? QVariant(sign * l.quantityDue) : QVariant());
    if (kind.outGas == OutGasColumn::Stored)
        v << (l.outGas != 0 ? QVariant(l.outGas) : QVariant());
    if (!auxiliaryCellsStored(kind))
        return;
    if (generated)
        v << code(l.assiUnit, g.assiUnit) << figure(l.rate1, g.auxiliary) << figure(l.rate2, g.auxiliary)
          << figure(sign * l.assiQuantity, g.auxiliary);
    else if (kind.auxiliaryCells == AuxiliaryCells::StoredOrNull && l.assiUnit.trimmed().isEmpty())
        v << QVariant() << QVariant() << QVariant() << QVariant();
    else
        v << orNull(l.assiUnit) << l.rate1 << l.rate2 << sign * l.assiQuantity;
}

// `written` (may be empty) hears the number of lines written so far after each statement.
void writeLines(Connection& conn, const StockPolicy& kind, qint64 id, const StockDocument& doc, const StockContext& ctx,
                const std::function<void(int lines)>& written = {}, const GeneratedLineValues* generated = nullptr)
{
    LineInserts& inserts = lineInserts(conn, kind);
    const int width = inserts.width;
    writeDocumentLines(conn, int(doc.lines.size()), linesPerStatement, [&](int first, int last) {
        QVariantList v;
        v.reserve((last - first) * width);
        for (int i = first; i < last; ++i)
            appendLineValues(kind, doc, i, id, ctx, v, generated);
        conn.exec(inserts.insertOf(last - first), v);
        if (written)
            written(last);
    });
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
// without the test that the document takes something out, made once; the materials' flags are
// asked for line by line (lineMaterialFlags).
QString makeStoredLinesQuery(StockFamily family, bool onlyWhenTakingOut, const QString& ownColumns = {})
{
    const QLatin1String quantity(family == StockFamily::Receipt ? "FactReceiptQuan" : "FactIssueQuan");
    QString sql =
        QStringLiteral("SELECT s.InOutSubID, TRIM(s.MNumber) AS MNumber, TRIM(COALESCE(s.MArea, '')) AS MArea, "
                       "TRIM(COALESCE(s.BatchNum, '')) AS BatchNum, "
                       "TRIM(COALESCE(s.AssiUnitCode, '')) AS AssiUnitCode, "
                       "TRIM(COALESCE(s.GradeCode, '')) AS GradeCode, COALESCE(s.%1, 0) AS Quan, %2 AS Flags%3 "
                       "FROM Gy_InOutSub s WHERE s.InOutMainID = ?")
            .arg(quantity, lineMaterialFlags, ownColumns.isEmpty() ? QString() : QStringLiteral(", ") + ownColumns);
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
    static const QString queries[2][2] = {
        {makeStoredLinesQuery(StockFamily::Receipt, false), makeStoredLinesQuery(StockFamily::Receipt, true)},
        {makeStoredLinesQuery(StockFamily::Issue, false), makeStoredLinesQuery(StockFamily::Issue, true)}};
    QVector<CoverLine> out;
    const double outward = kind.family == StockFamily::Issue ? 1 : -1;
    const QString own = rows && !kind.auditLineColumns.isEmpty()
        ? makeStoredLinesQuery(kind.family, onlyWhenTakingOut, kind.auditLineColumns)
        : QString();
    const QString& sql =
        own.isEmpty() ? queries[kind.family == StockFamily::Receipt ? 0 : 1][onlyWhenTakingOut ? 1 : 0] : own;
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

// The issue's batches: each line's quantity charged to (audit) or taken back from (unaudit)
// the source lines of its batch, the whole document's in a few statements.
void chargeBatches(Connection& conn, const QString& warehouse, const QVector<CoverLine>& lines, bool audit)
{
    QList<BatchCharge> charges;
    for (const CoverLine& l : lines)
        if (!l.batch.isEmpty())
            charges << BatchCharge {l.material, l.batch, l.quantity};
    ChargeBatchSources(conn, warehouse, charges, audit ? 0 : 1);
}

// The receipt's batches: a kf_batch row for each stored line with a batch number, in one
// statement; the line's position is its stored number, its OutGasQuan the line's.
// With whole prices, the price is rounded to a whole number, halves to the even neighbour, as
// Round() does: ROUND() takes halves away from zero on SQLite and to the even neighbour on
// PostgreSQL, but half of a half (x.25, x.75) is never a tie, so twice the rounded half is the
// even neighbour on both.
void recordBatches(Connection& conn, const StockPolicy& kind, qint64 id, const QString& warehouse)
{
    const bool wholePrice = kind.batchRows == BatchRowValues::WholePrice;
    const bool chroma = kind.batchRows == BatchRowValues::Chroma;
    conn.exec(QStringLiteral("INSERT INTO kf_batch (FatherTableNum, SubTableNum, WhCode, MNumber, BatchNum, OutGasQuan")
                  + (wholePrice ? QStringLiteral(", inprice") : QString())
                  + (chroma ? QStringLiteral(", SellChroma") : QString())
                  + QStringLiteral(
                      ") SELECT InOutMainID, InOutSubID, ?, TRIM(MNumber), TRIM(BatchNum), COALESCE(OutGasQuan, 0)")
                  + (wholePrice
                         ? QStringLiteral(", CASE WHEN ABS(COALESCE(Price, 0) - ROUND(COALESCE(Price, 0))) = 0.5 "
                                          "THEN 2 * ROUND(COALESCE(Price, 0) / 2) ELSE ROUND(COALESCE(Price, 0)) END")
                         : QString())
                  + (chroma ? QStringLiteral(", COALESCE(SellChroma, 0)") : QString())
                  + QStringLiteral(" FROM Gy_InOutSub "
                                   "WHERE InOutMainID = ? AND TRIM(COALESCE(BatchNum, '')) <> '' ORDER BY InOutSubID"),
              {warehouse, id});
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
        return stockRefusal(StockRefusalReason::OverStock, e.text(), true);
    } catch (const PostingRefusedError& e) {
        return postingRefusal(conn, kind, id, direction, e, failedText);
    } catch (const DbError& e) {
        return failed(e);
    }
}

}   // namespace

StockOutcome stockRefusal(const QString& message, bool information)
{
    StockOutcome r;
    r.kind = StockOutcome::Refused;
    r.message = message;
    r.information = information;
    return r;
}

StockOutcome stockRefusal(StockRefusalReason reason, const QString& message, bool information)
{
    StockOutcome r = stockRefusal(message, information);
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
    done.information = true;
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
    r.information = true;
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
            return stockRefusal(StockRefusalReason::ClosedMonth, *r, true);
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

// The header of a new document of `kind` under the next number of `numbering` that no document
// of the kind holds (the number first, then the id, drawn while `id` is 0), audited by `checker`
// (empty: not audited); sets h.billNum and `id`.
void insertHeader(Connection& conn, const StockPolicy& kind, StockHeader& h, const StockContext& ctx, int year,
                  int period, const StockNumbering& numbering, const QString& checker, qint64& id)
{
    const QString& rule = numbering.rule.isEmpty() ? kind.billCode : numbering.rule;
    const auto values = [&](const QVariant& number) -> QVariantList {
        DrawBillIdOnce(conn, kind.billCode, id, noNumberRuleText(conn, kind.billCode));
        QVariantList v {id, kind.billCode, checker};
        v += headerValues(kind, h, ctx, year, period);
        v[8] = number;   // BillNum
        return v;
    };
    h.billNum = InsertUnderFreeBillNumber(conn, rule, numbering.year, numbering.period, numbering.warehouse,
                                          headerInsert(h), values, nullptr, numbering.drawn);
}

// Writes document `doc` of `kind` that its checks let through (the period `year`/`period` they
// read): a new one draws its number and id, a saved one is written over under its lock and has
// its lines replaced. Sets doc.header.id.
void writeCheckedDocument(Connection& conn, const StockPolicy& kind, StockDocument& doc, const StockContext& ctx,
                          int year, int period)
{
    if (kind.period == BookingPeriod::Opening)
        openingBookingPeriod(conn, year, period);
    StockHeader& h = doc.header;
    qint64 id = h.id;
    if (kind.beforeSave && id == 0)
        kind.beforeSave(conn, 0, doc);
    if (id == 0) {
        insertHeader(conn, kind, h, ctx, year, period,
                     {kind.billCode, ctx.accYear, ctx.accPeriod, h.warehouse.trimmed(), {}}, QString(), id);
    } else {
        lockChangeable(conn, kind, id);
        if (!h.storedVersion.isEmpty() && storedDocumentVersion(conn, id) != h.storedVersion)
            throw Refusal {overtakenBy({StockRefusalReason::Changed, documentChangedText})};
        if (kind.beforeSave)
            kind.beforeSave(conn, id, doc);
        QVariantList v = headerValues(kind, h, ctx, year, period);
        v << id;
        conn.exec(QStringLiteral("UPDATE Gy_InOutMain SET kjYear = ?, Period = ?, OperType = ?, InOutFlag = ?, "
                                 "BillDate = ?, BillNum = ?, WhCode = ?, InOutClassCode = ?, DeptCode = ?, ")
                      + (kind.operBillNum == OperBillNumWhenEmpty::StoredKept
                             ? QStringLiteral("OperbillNum = COALESCE(?, OperbillNum), ")
                             : QStringLiteral("OperbillNum = ?, "))
                      + QStringLiteral("PersonCode = ?, Remark = ?, PrjCode = ?, Maker = ?, RedBlueFlag = ?")
                      + extraUpdate(kind, h) + QStringLiteral(", KFChecker = '' WHERE InOutMainID = ?"),
                  v);
        conn.exec(QStringLiteral("DELETE FROM Gy_InOutSub WHERE InOutMainID = ?"), {id});
    }
    writeLines(conn, kind, id, doc, ctx);
    if (kind.onSave)
        kind.onSave(conn, id, doc);
    h.id = id;
}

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

void writeGeneratedStockDocument(Connection& conn, const StockPolicy& kind, StockDocument& doc, const StockContext& ctx,
                                 int year, int period, const StockNumbering& numbering,
                                 const GeneratedLineValues& values, const std::function<void(int lines)>& written)
{
    StockHeader& h = doc.header;
    qint64 id = h.id;
    insertHeader(conn, kind, h, ctx, year, period, numbering, h.checker, id);
    try {
        writeLines(conn, kind, id, doc, ctx, written, &values);
    } catch (const LineTooLong& t) {
        // No clerk typed the line: its value too long is the caller's failure.
        throw DbError(DbError::ValueTooLong, kind.takes.words.overflowing(t.line));
    }
    h.id = id;
}

namespace {

// The texts of the generated documents' multi-row inserts, by their columns and rows.
const StatementCache<StatementShape, QString> lineInsertTexts, headerInsertTexts;

QString valueRows(int width, int count)
{
    const QString row = QStringLiteral("(") + QStringList(width, QStringLiteral("?")).join(QStringLiteral(", ")) + u')';
    return QStringList(count, row).join(QStringLiteral(", "));
}

// Whether two kinds write their lines in the same columns but for their direction's quantity,
// money and auxiliary quantity.
bool sameLineColumns(const StockPolicy& a, const StockPolicy& b)
{
    return a.lineColumns == b.lineColumns && a.dueColumn == b.dueColumn && a.outGas == b.outGas
        && auxiliaryCellsStored(a) == auxiliaryCellsStored(b);
}

// The lines of every document of `docs` (kinds of sameLineColumns()) in as few INSERTs as
// linesPerStatement allows: each line in its own kind's columns, NULL in the other direction's.
// Those columns have no default in the template, so the row is the one its own INSERT writes.
// The values are put together before the documents' ids are drawn (the counters are held the
// shorter), and take them in write().
class LinesTogether
{
public:
    LinesTogether(const Connection& conn, const QVector<GeneratedStockDocument>& docs, const StockContext& ctx)
        : docs_(docs)
    {
        const Shape& shape = shapeOf(conn, docs);
        const QVector<QVector<int>>& places = shape.places;
        shape_ = shape.columns;
        width_ = shape.width;
        QVariantList own;
        for (int k = 0; k < docs.size(); ++k) {
            const GeneratedStockDocument& d = docs.at(k);
            for (int i = 0; i < d.doc->lines.size(); ++i) {
                if (statements_.isEmpty() || statements_.last().rows == linesPerStatement)
                    statements_.push_back({});
                Statement& st = statements_.last();
                own.clear();
                appendLineValues(*d.kind, *d.doc, i, 0, ctx, own, &d.values);
                const qsizetype start = st.values.size();
                st.values.resize(start + width_);
                for (int c = 0; c < own.size(); ++c)
                    st.values[start + places.at(k).at(c)] = own.at(c);
                // InOutMainID, the second of a kind's columns.
                st.ids.push_back({int(start + places.at(k).at(1)), k});
                ++st.rows;
            }
        }
    }

    void write(Connection& conn)
    {
        for (Statement& st : statements_) {
            for (const auto& [at, doc] : st.ids)
                st.values[at] = docs_.at(doc).doc->header.id;
            conn.exec(lineInsertTexts.of(conn, {shape_, st.rows},
                                         [&] {
                                             return QStringLiteral("INSERT INTO Gy_InOutSub (") + shape_
                                                 + QStringLiteral(") VALUES ") + valueRows(width_, st.rows);
                                         }),
                      st.values);
        }
    }

private:
    // The columns of the documents' kinds together, and where each kind's are among them.
    struct Shape
    {
        QString columns;
        int width = 0;
        QVector<QVector<int>> places;   // per document, where each of its columns is in `columns`
    };
    // Found once a connection for each sequence of kinds' columns (a transfer's receipt and issue).
    static const Shape& shapeOf(const Connection& conn, const QVector<GeneratedStockDocument>& docs)
    {
        QStringList kinds;
        for (const GeneratedStockDocument& d : docs)
            kinds << lineInserts(conn, *d.kind).columns;
        static const StatementCache<QStringList, Shape, 16> found;
        return found.of(conn, kinds, [&] { return shapeFrom(kinds); });
    }
    static Shape shapeFrom(const QStringList& kinds)
    {
        Shape s;
        QStringList columns;
        for (const QString& kind : kinds) {
            QVector<int> at;
            for (const QString& c : kind.split(QStringLiteral(", "))) {
                qsizetype i = columns.indexOf(c);
                if (i < 0) {
                    i = columns.size();
                    columns << c;
                }
                at << int(i);
            }
            s.places << at;
        }
        s.columns = columns.join(QStringLiteral(", "));
        s.width = int(columns.size());
        return s;
    }
    struct Statement
    {
        QVariantList values;
        std::vector<std::pair<int, int>> ids;   // where a document's id goes, and whose
        int rows = 0;
    };
    const QVector<GeneratedStockDocument>& docs_;
    QString shape_;
    int width_ = 0;
    QVector<Statement> statements_;
};

}   // namespace

void writeGeneratedStockDocuments(Connection& conn, const QVector<GeneratedStockDocument>& docs,
                                  const StockContext& ctx)
{
    const int n = int(docs.size());
    if (n == 0)
        return;
    // The lines' values are made and the rules read while no counter is locked; then each
    // number, then the ids.
    const bool together = n > 1 && std::all_of(docs.begin(), docs.end(), [&](const GeneratedStockDocument& d) {
                              return sameLineColumns(*d.kind, *docs.first().kind);
                          });
    std::optional<LinesTogether> lines;
    if (together)
        lines.emplace(conn, docs, ctx);
    QVector<QVariantList> heads;   // each header's values, its id and number set once drawn
    for (const GeneratedStockDocument& d : docs) {
        const StockHeader& h = d.doc->header;
        heads << (QVariantList {0, d.kind->billCode, h.checker} + headerValues(*d.kind, h, ctx, d.year, d.period));
    }
    QStringList rules, drawFor;
    for (const GeneratedStockDocument& d : docs)
        rules << (d.numbering.rule.isEmpty() ? d.kind->billCode : d.numbering.rule);
    const QHash<QString, BillNumberRule> found = readBillNumberRules(conn, rules);
    QStringList numbers;
    for (int i = 0; i < n; ++i) {
        const StockNumbering& s = docs.at(i).numbering;
        const auto rule = found.constFind(rules.at(i).trimmed().toLower());
        numbers << NextBillNumber(conn, rule == found.cend() ? std::nullopt : std::optional(*rule), s.year, s.period,
                                  s.warehouse);
    }
    QVector<int> drawn;
    for (int i = 0; i < n; ++i)
        if (docs.at(i).doc->header.id == 0) {
            drawFor << docs.at(i).kind->billCode;
            drawn << i;
        }
    const QVector<qint64> ids = NextBillIds(conn, drawFor);
    for (int j = 0; j < drawn.size(); ++j) {
        const StockPolicy& kind = *docs.at(drawn.at(j)).kind;
        if (ids.at(j) == 0)
            throw DbError(DbError::Other, noNumberRuleText(conn, kind.billCode));
        docs.at(drawn.at(j)).doc->header.id = ids.at(j);
    }

    const auto headerRow = [&](int i, const QVariant& number) {
        QVariantList& v = heads[i];
        v[0] = docs.at(i).doc->header.id;   // InOutMainID
        v[8] = number;                      // BillNum
        return v;
    };
    const auto numberOf = [&](int i) { return numbers.at(i).isEmpty() ? QVariant() : QVariant(numbers.at(i)); };
    // A number another document holds already writes nothing (see InsertUnderFreeBillNumber).
    const QString& passOver = passOverTakenNumber();
    QVector<bool> stored(n, false);
    const bool oneInsert = n > 1 && std::all_of(docs.begin(), docs.end(), [](const GeneratedStockDocument& d) {
                               return d.doc->header.extra.isEmpty();
                           });
    if (oneInsert) {
        QVariantList v;
        for (int i = 0; i < n; ++i)
            v += headerRow(i, numberOf(i));
        const QString& insert = headerInsertTexts.of(conn, {QStringLiteral("Gy_InOutMain"), n}, [&] {
            return headerInsert(docs.first().doc->header) + QStringLiteral(", ") + valueRows(18, n - 1) + passOver
                + QStringLiteral(" RETURNING InOutMainID");
        });
        for (const Row& r : conn.query(insert, v))
            for (int i = 0; i < n; ++i)
                if (docs.at(i).doc->header.id == r.toInt64(0))
                    stored[i] = true;
    } else {
        for (int i = 0; i < n; ++i) {
            const QString insert = headerInsert(docs.at(i).doc->header);
            stored[i] = conn.exec(numbers.at(i).isEmpty() ? insert : insert + passOver, headerRow(i, numberOf(i))) != 0;
        }
    }
    for (int i = 0; i < n; ++i) {
        StockHeader& h = docs.at(i).doc->header;
        if (stored.at(i)) {
            h.billNum = numbers.at(i);
            continue;
        }
        const StockNumbering& s = docs.at(i).numbering;
        h.billNum = InsertUnderFreeBillNumber(conn, rules.at(i), s.year, s.period, s.warehouse, headerInsert(h),
                                              [&](const QVariant& number) { return headerRow(i, number); });
    }

    if (together) {
        lines->write(conn);
        return;
    }
    for (const GeneratedStockDocument& d : docs) {
        try {
            writeLines(conn, *d.kind, d.doc->header.id, *d.doc, ctx, {}, &d.values);
        } catch (const LineTooLong& t) {
            throw DbError(DbError::ValueTooLong, d.kind->takes.words.overflowing(t.line));
        }
    }
}

std::optional<StockDocument> loadStockDocument(Connection& conn, const StockPolicy& kind, qint64 id)
{
    const RecordSet head = conn.query(
        QStringLiteral("SELECT * FROM Gy_InOutMain WHERE InOutMainID = ? AND BillCode = ?"), {id, kind.billCode});
    if (head.isEmpty())
        return std::nullopt;
    const Row h = head.first();
    StockDocument doc = storedDocumentOf(h, id);
    StockHeader& d = doc.header;
    d.date = h.date("BillDate");
    d.operType = h.string("OperType").trimmed();
    d.operBillNum = h.string("OperbillNum").trimmed();
    d.inOutClass = h.string("InOutClassCode").trimmed();
    d.remark = h.string("Remark");
    d.red = h.toInt("RedBlueFlag") == 1;
    d.checker = h.string("KFChecker").trimmed();
    for (const QString& c : kind.headerColumns) {
        const QVariant v = h.value(c);
        d.extra.append({c,
                        h.isNull(c)                            ? QVariant()
                            : v.typeId() == QMetaType::QString ? QVariant(v.toString().trimmed())
                                                               : v});
    }
    d.storedVersion = storedDocumentVersion(conn, id);
    const double sign = d.red ? -1 : 1;
    const RecordSet lines = conn.query(storedLineJoins(QStringLiteral("Gy_InOutSub"))
                                           + QStringLiteral(" WHERE s.InOutMainID = ? ORDER BY s.InOutSubID"),
                                       {id});
    const StoredLineColumns columns {quantityColumn(kind), moneyColumn(kind), assiQuantityColumn(kind), "GradeCode",
                                     "AssiUnitCode"};
    for (const Row& r : lines) {
        StockLine l = storedStockLine(r, columns, sign);
        l.rate1 = r.toDouble("ConverRate1");
        l.rate2 = r.toDouble("ConverRate2");
        for (const QString& c : kind.lineColumns)
            l.extra << r.value(c);
        if (!kind.dueColumn.isEmpty())
            l.quantityDue = sign * r.toDouble(kind.dueColumn);
        if (kind.outGas == OutGasColumn::Stored)
            l.outGas = r.toDouble("OutGasQuan");
        doc.lines << l;
    }
    return doc;
}

StockDocument storedDocumentOf(const Row& r, qint64 id)
{
    using H = StockHeader;
    static const ColumnFields<H> fields = {{"BillNum", &H::billNum}, {"WhCode", &H::warehouse},
                                           {"DeptCode", &H::dept},   {"PersonCode", &H::person},
                                           {"PrjCode", &H::project}, {"Maker", &H::maker}};
    StockDocument doc;
    doc.header.id = id;
    fields.read(r, doc.header);
    return doc;
}

QString storedLineJoins(const QString& lineTable)
{
    return QStringLiteral("SELECT s.*, COALESCE(m.ispcgl, 0) AS ispcgl, COALESCE(m.Isbzqgl, 0) AS Isbzqgl, "
                          "COALESCE(m.IsAssiUnit, 0) AS IsAssiUnit, m.MName, m.Model, a.MAreaName FROM %1 s "
                          "LEFT JOIN Gy_Material m ON m.MNumber = s.MNumber LEFT JOIN KF_MArea a ON a.MArea = s.MArea")
        .arg(lineTable);
}

StockLine storedStockLine(const Row& r, const StoredLineColumns& c, double sign)
{
    StockLine l;
    l.material = r.string("MNumber").trimmed();
    l.materialName = r.string("MName").trimmed();
    l.model = r.string("Model").trimmed();
    l.area = r.string("MArea").trimmed();
    l.areaName = r.isNull("MArea") ? QString() : r.string("MAreaName").trimmed();
    l.batch = r.string("BatchNum").trimmed();
    l.batchManaged = r.toBool("ispcgl");
    l.shelfLife = r.toBool("Isbzqgl");
    l.hasAssiUnit = r.toBool("IsAssiUnit");
    l.quantity = sign * r.toDouble(c.quantity);
    l.price = r.toDouble("Price");
    l.amount = sign * r.toDouble(c.amount);
    l.planPrice = r.toDouble("PlanPrice");
    l.planAmount = sign * r.toDouble("PlanMoney");
    l.expiry = r.date("InvalidDate");
    l.grade = r.string(c.grade).trimmed();
    l.gradeName = l.grade;
    l.assiUnit = r.string(c.assiUnit).trimmed();
    l.assiQuantity = sign * r.toDouble(c.assiQuantity);
    return l;
}

QVector<StockLine> viewStockLines(const RecordSet& rows, const ViewLineColumns& c)
{
    QVector<StockLine> lines;
    lines.reserve(rows.count());
    // Every line reads the same columns in the same order: each is found by its name on the
    // first line, and the others read it by its position.
    QVarLengthArray<int, 32> positions;
    for (const Row& r : rows) {
        StockLine l;
        qsizetype next = 0;
        const auto position = [&](const char* column) {
            if (next == positions.size())
                positions.push_back(rows.requireColumn(column));
            return positions[next++];
        };
        const auto text = [&](const char* column, QString& into) {
            if (column)
                into = r.string(position(column)).trimmed();
        };
        const auto number = [&](const char* column, double& into) {
            if (column)
                into = r.toDouble(position(column));
        };
        const auto flag = [&](const char* column, bool& into) {
            if (column)
                into = r.toBool(position(column));
        };
        text(c.material, l.material);
        text(c.materialName, l.materialName);
        text(c.model, l.model);
        text(c.unitName, l.unitName);
        text(c.area, l.area);
        text(c.areaName, l.areaName);
        text(c.areaIn, l.areaIn);
        text(c.areaInName, l.areaInName);
        text(c.batch, l.batch);
        text(c.grade, l.grade);
        text(c.gradeName, l.gradeName);
        flag(c.batchManaged, l.batchManaged);
        flag(c.shelfLife, l.shelfLife);
        flag(c.hasAssiUnit, l.hasAssiUnit);
        number(c.quantity, l.quantity);
        number(c.price, l.price);
        number(c.amount, l.amount);
        number(c.planPrice, l.planPrice);
        number(c.planAmount, l.planAmount);
        if (c.expiry)
            l.expiry = r.date(position(c.expiry));
        text(c.assiUnit, l.assiUnit);
        text(c.assiUnitName, l.assiUnitName);
        number(c.rate1, l.rate1);
        number(c.rate2, l.rate2);
        number(c.assiQuantity, l.assiQuantity);
        number(c.bookQuantity, l.bookQuantity);
        number(c.countedQuantity, l.countedQuantity);
        text(c.cause, l.cause);
        text(c.project, l.project);
        text(c.costObject, l.costObject);
        number(c.issued, l.issued);
        number(c.quantityDue, l.quantityDue);
        number(c.outGas, l.outGas);
        lines << l;
    }
    return lines;
}

void materialOf(StockLine& l, const Row& r)
{
    l.material = r.string("MNumber").trimmed();
    l.materialName = r.string("MName").trimmed();
    l.model = r.string("Model").trimmed();
    l.unitName = r.string("PrimaryUnitName").trimmed();
    l.batchManaged = r.toInt("Ispcgl") != 0;
    l.shelfLife = r.toInt("Isbzqgl") != 0;
    l.hasAssiUnit = r.toInt("IsAssiUnit") != 0;
    l.assiUnit = r.string("AssiUnitCode").trimmed();
}

StockOutcome deleteStockDocument(Connection& conn, const StockPolicy& kind, qint64 id)
{
    try {
        withRetry(conn, [&] {
            Transaction tx(conn);
            lockChangeable(conn, kind, id);
            if (kind.onDelete)
                kind.onDelete(conn, id);
            conn.exec(QStringLiteral("DELETE FROM Gy_InOutSub WHERE InOutMainID = ?"), {id});
            conn.exec(QStringLiteral("DELETE FROM Gy_InOutMain WHERE InOutMainID = ?"), {id});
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
    a.checkPeriod = checksClosedMonth(kind, a);
    const bool covered = kind.auditCover != AuditCover::None;
    // The lines read once per run of the transaction, after the mark, with the kind's columns.
    QVector<CoverLine> lines;
    RecordSet lineRows;
    bool everyLine = false;   // `lines` are all the document's
    QStringList warnings;     // the kind's, of the last run
    StoredHead head;
    // The header's row of the mark, valid for the rest of its run.
    std::optional<Row> markRow;
    // The header comes with the audit's mark: what the steps need of it is read once.
    static const StatementCache<QString, QString> markColumns;   // by the kind's columns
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
    a.beforePosting = [&](Connection& c) {
        readDocument(c);
        // Only what takes goods out is checked: a blue issue's lines, a red receipt's.
        if (!covered)
            return;
        if (const auto shortfall = lockAndFindUncoveredLine(c, head.warehouse, head.project, lines, ctx.options)) {
            StockOutcome r = stockRefusal(StockRefusalReason::OverStock, stockRefusalText(shortfall->stock));
            r.line = shortfall->index + 1;
            r.column = kind.columns.quantity;
            r.stock = shortfall->stock;
            throw Refusal {r};
        }
    };
    a.alsoInTransaction = [&](Connection& c) {
        if (!a.postStock)
            readDocument(c);
        if (a.postStock && kind.batchRule == BatchRule::ByBatch) {
            if (kind.family == StockFamily::Receipt)
                recordBatches(c, kind, id, head.warehouse);
            else
                chargeBatches(c, head.warehouse, lines, true);
        }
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
        if (auto why = unauditRefusalOf(c, kind, id, *stored))
            return stockRefusal(why->reason, why->text, true);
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
    a.checkPeriod = checksClosedMonth(kind, a);
    // Audited, the document cannot change: its colour read before the transaction holds.
    a.negativeStock = onlyGivesBack ? NegativeStock::Allowed : unauditStockRule(ctx.options);
    QStringList warnings;   // the kind's, of the last run
    // The header comes with the unaudit's mark: what the steps need of it is read once. Its row
    // is valid for the rest of the mark's run.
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
                lines = storedLines(c, kind, id, false, &lineRows);
                chargeBatches(c, warehouse, lines, false);
                d.lines = &lines;
                d.lineRows = &lineRows;
            }
        }
        warnings = closingSteps(c, kind, d, ctx, a.postStock, StockPosting::Unaudit);
    };
    return postingOutcome(
        conn, kind, id, StockPosting::Unaudit, [&] { return postStockUnaudit(conn, a); }, warnings,
        documentUnauditFailedText);
}

namespace {

// What a guard (changeRefusalOf, unauditRefusalOf) finds of the stored header, read without a
// lock; nothing for a document that is not there.
using Guard = std::optional<Why> (*)(Connection&, const StockPolicy&, qint64, const Row&);
std::optional<Why> storedRefusal(Connection& conn, const StockPolicy& kind, qint64 id, Guard guard)
{
    RecordSet keep;
    const auto stored = storedHeader(conn, kind, id, false, keep);
    return stored ? guard(conn, kind, id, *stored) : std::nullopt;
}

}   // namespace

QString stockChangeRefusal(Connection& conn, const StockPolicy& kind, qint64 id)
{
    const auto why = storedRefusal(conn, kind, id, changeRefusalOf);
    return why ? why->text : QString();
}

std::optional<StockOutcome> stockChangeRefused(Connection& conn, const StockPolicy& kind, qint64 id)
{
    if (const auto why = storedRefusal(conn, kind, id, changeRefusalOf))
        return overtakenBy(*why);
    return std::nullopt;
}

QString stockUnauditRefusal(Connection& conn, const StockPolicy& kind, qint64 id)
{
    const auto why = storedRefusal(conn, kind, id, unauditRefusalOf);
    return why ? why->text : QString();
}

bool stockDocumentSettled(Connection& conn, qint64 id)
{
    return conn.scalar(
                   QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM Kf_BalanceRelation WHERE InOutMainID = ?) "
                                  "OR EXISTS (SELECT 1 FROM Gy_InOutSub s WHERE s.InOutMainID = ? AND %1) "
                                  "THEN 1 ELSE 0 END")
                       .arg(settlement_terms::receiptLineWrittenOff(QStringLiteral("s"))),
                   {id, id})
               .toInt()
        == 1;
}

QString systemOperationRefusal(Connection& conn, const QString& operType)
{
    const RecordSet rs =
        conn.query(QStringLiteral("SELECT useFlag FROM KF_Operation WHERE operationName = ?"), {operType.trimmed()}, 1);
    if (!rs.isEmpty() && flagSet(rs.first(), "useFlag"))
        return QStringLiteral("该单据由系统生成,不允许修改或删除!");
    return QString();
}

StockPolicy stockKind(const QString& billCode, StockFamily family, BatchRule batchRule)
{
    StockPolicy k;
    k.billCode = billCode;
    k.family = family;
    k.batchRule = batchRule;
    return k;
}

namespace {

// A kind of the store by its bill code and direction, kept by batch; its auxiliary cells by their
// layout codes: the unit, the numerator and the denominator of its rate.
StockPolicy kindOf(const char* billCode, StockFamily family, const char* assiUnit, const char* numerator,
                   const char* denominator)
{
    StockPolicy k = stockKind(QString::fromLatin1(billCode), family, BatchRule::ByBatch);
    k.columns.assiUnit = QString::fromLatin1(assiUnit);
    k.columns.rateNumerator = QString::fromLatin1(numerator);
    k.columns.rateDenominator = QString::fromLatin1(denominator);
    return k;
}

}   // namespace

const StockPolicy& otherReceiptPolicy()
{
    static const StockPolicy p = [] {
        StockPolicy k = kindOf("1203", StockFamily::Receipt, "013", "014", "016");
        k.generatedOperTypes = {QStringLiteral("调拨入库"), QStringLiteral("盘盈入库")};
        k.settled = SettledStops::ChangeAndUnaudit;
        k.operBillNum = OperBillNumWhenEmpty::StoredKept;
        // A transfer's receipt waits for its issue.
        k.onAudit = [](Connection& c, const AuditedDocument& d, const StockContext&) -> QStringList {
            if (const QString why = transferReceiptAuditRefusal(c, d.id); !why.isEmpty())
                throw Refusal {stockRefusal(StockRefusalReason::KindGuard, why, true)};
            return {};
        };
        k.auxiliaryCells = AuxiliaryCells::StoredOrNull;
        return k;
    }();
    return p;
}

const StockPolicy& otherIssuePolicy()
{
    static const StockPolicy p = [] {
        StockPolicy k = kindOf("1206", StockFamily::Issue, "014", "015", "013");
        k.generatedOperTypes = {QStringLiteral("调拨出库"), QStringLiteral("盘亏出库")};
        // A transfer's issue is not taken back while its receipt holds the goods.
        k.unauditGuard = transferIssueUnauditRefusal;
        k.auxiliaryCells = AuxiliaryCells::StoredOrNull;
        return k;
    }();
    return p;
}

}   // namespace qorv
