#include "common/documents/stock/stock_count.h"
#include "database/procedures/audit_mark.h"
#include "common/documents/values/written_values.h"
#include "common/documents/values/line_prefix.h"
#include "common/documents/values/document_words.h"

#include "common/documents/docstate/document_state.h"
#include "common/documents/docstate/own_document.h"
#include "common/documents/numbering/numbering.h"
#include "common/documents/stock/line_write.h"
#include "common/documents/stock/own_stock_save.h"
#include "database/procedures/stock_writer.h"
#include "common/documents/stock/stock_audit.h"
#include "common/documents/stock/stock_document_checks.h"
#include "common/documents/stock/unit_conversions.h"
#include "common/documents/stock/other_stock.h"
#include "database/procedures/stock_posting.h"
#include "database/procedures/stock_deletes.h"
#include "platform/db/bound_values.h"
#include "platform/db/connection.h"
#include "platform/db/key_locks.h"
#include "platform/db/record_set.h"

#include <QHash>

#include <algorithm>
#include <utility>

namespace qorv {

namespace {

const QString postedText = QStringLiteral("该单据已记帐,不能修改或删除!");
const QString activatedText = QStringLiteral("该单据已激活,不能修改或删除!");

// The refusal of the cell `column` of line `line` (1 for the first), said as the count names a line.
StockOutcome lineRefused(int line, const QString& column, const QString& message)
{
    return stockCellRefusal(line, column, refusedLinePrefix(line) + message);
}

// The count is gone: another workstation deleted it.
StockOutcome missing() { return stockOvertaken(StockOutcome::Missing, documentDeletedText); }

bool isPosted(const Row& r) { return !r.string("ChalkitupMan").trimmed().isEmpty(); }
bool isActivated(const Row& r)
{
    return r.toInt("actstate") != 0 && r.string("investate").trimmed() == QLatin1String("A");
}

// The count's row, locked until the transaction ends.
RecordSet lockCount(Connection& conn, qint64 id)
{
    return conn.lockForUpdate(
        QStringLiteral("SELECT InventoryMainId, BillNum, WhCode, DeptCode, InClass, OutClass, "
                       "PersonCode, Remark, PrjCode, actstate, investate, ChalkitupMan, InMainId, "
                       "OutMainId FROM Kf_InventoryMain WHERE InventoryMainId = ?"),
        {id});
}

// The refusal of a change or delete of the count on its locked row: posted, then activated (a
// posted count is told as posted); none while it may change.
std::optional<StockOutcome> lockedStateRefusal(const Row& r)
{
    if (isPosted(r))
        return stockOvertaken(StockOutcome::Refused, postedText, StockRefusalReason::Posted);
    if (isActivated(r))
        return stockOvertaken(StockOutcome::Refused, activatedText, StockRefusalReason::Activated);
    return std::nullopt;
}

const DocumentStateTable countTable {QStringLiteral("Kf_InventoryMain"), QStringLiteral("InventoryMainId")};

// A refusal of a state change's step, thrown through its transaction, said as the count says
// its refusals (error icon).
StockRefusal stepRefusal(const QString& message = {}) { return StockRefusal {stockRefusal(message)}; }

// Runs `change` on count `id`, answered as every stock document of its own tables answers a
// change of state (`already`: what a count in the asked state already is); a failure of the
// database goes on to the window, which names it.
StockOutcome changeCountState(Connection& conn, qint64 id, const StateTransition& change,
                              StockRefusalReason already = StockRefusalReason::None)
{
    OwnStockStateChange how;
    how.already = already;
    return changeOwnStockDocumentState(conn, countTable, change, id, how);
}

// The count's warehouse, locked before anything else of the transaction: every transaction that
// activates, posts, undoes or deletes a count takes it first, ahead of the count's own row (the
// store's lock order: the warehouse's posting lock, the warehouse's row, then the document), so
// that two of them on counts of one warehouse run one after the other and never wait for each
// other in a circle. Taken late, after the count's row and the documents a posting writes, the
// row's lock met the share locks the same transactions had taken of it on the way, and two
// workstations on one warehouse deadlocked. An activation that freezes the warehouse
// (`againstPostings`) takes its posting lock before the row, as the month-end close and the
// rebuild of current stock do. Returns the code locked, empty for a count without warehouse or
// gone; the count's row read later confirms it (sameWarehouse()).
QString lockCountWarehouse(Connection& conn, qint64 id, bool againstPostings = false)
{
    const QString code =
        conn.scalar(QStringLiteral("SELECT WhCode FROM Kf_InventoryMain WHERE InventoryMainId = ?"), {id})
            .toString()
            .trimmed();
    if (code.isEmpty())
        return code;
    if (againstPostings)
        lockWarehouseAgainstPostings(conn, code);
    lockRowsByKey(conn, QStringLiteral("Gy_Warehouse"), QStringLiteral("WhCode"), {code});
    return code;
}

// The count's locked row names the warehouse lockCountWarehouse() locked. A save that moved the
// count to another warehouse between the read and the lock of the row makes the transaction run
// again, on the warehouse the count has now.
void sameWarehouse(const QString& locked, const Row& count)
{
    if (count.string("WhCode").trimmed().compare(locked, Qt::CaseInsensitive) != 0)
        throw DbError::serializationFailure(
            QStringLiteral("The count moved to another warehouse while it was being locked."));
}

// Frees the count's warehouse unless another count of it is still running (activated and not
// posted): that count keeps the warehouse frozen until it is done. The caller holds the
// warehouse's row from the start of its transaction (lockCountWarehouse()): a count activated
// meanwhile held the row until it committed, and the update, a statement begun after the lock
// was granted, sees it activated. An update that waited for the row itself would still read the
// other counts as they stood when it began, and free a warehouse another count has just frozen.
void releaseWarehouse(Connection& conn, const QString& warehouse, qint64 countId)
{
    const QString code = warehouse.trimmed();
    conn.exec(QStringLiteral("UPDATE Gy_Warehouse SET FreezeFlag = 0 WHERE WhCode = ? AND NOT EXISTS ("
                             "SELECT 1 FROM Kf_InventoryMain c WHERE c.WhCode = ? AND c.InventoryMainId <> ? "
                             "AND c.actstate <> 0 AND c.investate = 'A' AND TRIM(COALESCE(c.ChalkitupMan, '')) = '')"),
              {code, code, countId});
}

// The count's tables as the own-table store writes them: the states (activated, posted) are
// the count's own, judged on its locked row; a new count takes the next free number, its
// lines written 200 to a statement (a count of a whole warehouse has tens of thousands).
const OwnDocumentTables& countTables()
{
    static const OwnDocumentTables t = [] {
        OwnDocumentTables d;
        d.billCode = countBillCode;
        d.header = QStringLiteral("Kf_InventoryMain");
        d.lines = QStringLiteral("Kf_InventorySub");
        d.idColumn = QStringLiteral("InventoryMainId");
        d.numberColumn = QStringLiteral("BillNum");
        d.lineNumberColumn = QStringLiteral("InventorySubId");
        d.freeNumber = true;
        d.noRuleText = numberRuleMissingText(countBillCode);
        d.linesPerStatement = 200;
        return d;
    }();
    return t;
}

// The header's columns as the save writes them (a stored count keeps its number).
ColumnValues headerValues(const CountHeader& h, int year, int period, const CountContext& ctx)
{
    ColumnValues v;
    if (h.id == 0)
        v.append({QStringLiteral("BillCode"), countBillCode});
    v += ColumnValues {{QStringLiteral("BillDate"), h.date},
                       {QStringLiteral("DeptCode"), orNull(h.dept)},
                       {QStringLiteral("WhCode"), orNull(h.warehouse)},
                       {QStringLiteral("OutClass"), orNull(h.outClass)},
                       {QStringLiteral("InClass"), orNull(h.inClass)},
                       {QStringLiteral("PersonCode"), orNull(h.person)},
                       {QStringLiteral("PrjCode"), orNull(h.project)},
                       {QStringLiteral("kjyear"), year},
                       {QStringLiteral("period"), period},
                       {QStringLiteral("Remark"), h.remark.trimmed()},
                       {QStringLiteral("Maker"), ctx.operatorName}};
    return v;
}

ColumnValues lineValues(const StockLine& l)
{
    return {{QStringLiteral("MNumber"), l.material.trimmed()},
            {QStringLiteral("MArea"), orNull(l.area)},
            {QStringLiteral("GradeCode"), l.gradeName.trimmed().isEmpty() ? QVariant() : orNull(l.grade)},
            {QStringLiteral("BatchNum"), l.batch.trimmed()},
            {QStringLiteral("AccQuan"), l.bookQuantity},
            {QStringLiteral("QuanInve"), l.countedQuantity},
            {QStringLiteral("PlanPrice"), l.planPrice},
            {QStringLiteral("Price"), l.price},
            {QStringLiteral("PlanMoney"), l.planAmount},
            {QStringLiteral("EMoney"), l.amount},
            {QStringLiteral("Cause"), l.cause.trimmed()},
            {QStringLiteral("InvalidDate"), l.expiry.isValid() ? QVariant(l.expiry) : QVariant()}};
}

// The line of a stock position, as both fills write it.
struct LineMapping
{
    const CountFill& fill;
    Connection& conn;
    bool assiUnitName;   // "014" filled whatever AssiUnit says ("choice")
    QHash<QString, QDate> expiries;

    StockLine map(const Row& r)
    {
        StockLine l;
        const StockOptions& o = fill.options;
        l.area = r.string("marea");
        l.batchManaged = r.toBool("ispcgl");
        l.shelfLife = r.toBool("Isbzqgl");
        l.grade = r.string("GradeCode").trimmed();
        l.material = r.string("mnumber").trimmed();
        l.materialName = r.string("mname").trimmed();
        l.model = r.string("model").trimmed();
        l.unitName = r.string("PrimaryUnitName").trimmed();
        l.gradeName = r.string("GradeName").trimmed();
        if (o.AssiUnit == 1 || assiUnitName)
            l.assiUnitName = r.string("AssiUnitName").trimmed();
        if (o.AssiUnit == 1) {
            l.rate1 = r.toDouble("converrate1");
            l.rate2 = r.toDouble("converrate2");
            l.assiUnit = r.string("AssiUnitcode");
            l.assiBook = r.toDouble("AssiQuan");
        }
        if (o.KF_Area == 1)
            l.areaName = r.string("mareaname").trimmed();
        if (l.batchManaged)
            l.batch = r.string("batchnum").trimmed();
        l.bookQuantity = r.toDouble("endquan");
        if (fill.planColumnsShown) {
            l.planPrice = r.toDouble("planprice");
            l.planAmount = -l.bookQuantity * l.planPrice;
        }
        if (o.KF_Quan == 1 && l.shelfLife) {
            auto it = expiries.find(l.material);
            if (it == expiries.end()) {
                QDate d = fill.date;
                it = expiries.insert(l.material, GetExpiryDate(conn, l.material, d));
            }
            l.expiry = *it;
        }
        return l;
    }
};

const QString nowQuanColumns = QStringLiteral(
    "SELECT whcode, PrjCode, mnumber, mname, model, PrimaryUnitName, GradeCode, GradeName, marea, mareaname, "
    "batchnum, ispcgl, Isbzqgl, endquan, AssiQuan, AssiUnitcode, AssiUnitName, converrate1, converrate2, planprice "
    "FROM kf_v_nowquan");

}   // namespace

std::optional<CountState> stockCountState(Connection& conn, qint64 id)
{
    const RecordSet rs = conn.query(
        QStringLiteral("SELECT actstate, investate, ChalkitupMan FROM Kf_InventoryMain WHERE InventoryMainId = ?"),
        {id});
    if (rs.isEmpty())
        return std::nullopt;
    if (isPosted(rs.first()))
        return CountState::Posted;
    return isActivated(rs.first()) ? CountState::Activated : CountState::Saved;
}

QString countChangeRefusal(Connection& conn, qint64 id)
{
    const std::optional<CountState> s = stockCountState(conn, id);
    if (s == CountState::Posted)
        return postedText;
    if (s == CountState::Activated)
        return activatedText;
    return QString();
}

namespace {

// What the count writes, as the shared check of written values judges it: a line's value that
// does not fit its column is the line's overflow as the count says it, a NUL names the box.
std::optional<StockOutcome> writtenValueRefusal(const StockCount& count)
{
    const QString main = QStringLiteral("Kf_InventoryMain"), sub = QStringLiteral("Kf_InventorySub");
    const CountHeader& h = count.header;
    if (const auto r =
            firstRefusedValue({{QStringLiteral("单据号"), main, QStringLiteral("BillNum"), h.billNum.trimmed()},
                               {QStringLiteral("备注"), main, QStringLiteral("Remark"), h.remark}}))
        return stockValueRefused(r, countLineTooLongText);
    const auto r = firstRefusedLine(int(count.lines.size()), [&](int i) -> QVector<WrittenValue> {
        const StockLine& l = count.lines.at(i);
        const auto cell = [](const char* key) { return QString::fromLatin1(key); };
        return {{QStringLiteral("批号"), sub, QStringLiteral("BatchNum"), l.batch.trimmed(), false, cell("006")},
                {QStringLiteral("帐面数量"), sub, QStringLiteral("AccQuan"), l.bookQuantity, false, cell("007")},
                {QStringLiteral("盘点数量"), sub, QStringLiteral("QuanInve"), l.countedQuantity, false, cell("008")},
                {QStringLiteral("计划单价"), sub, QStringLiteral("PlanPrice"), l.planPrice, false, cell("010")},
                {QStringLiteral("单价"), sub, QStringLiteral("Price"), l.price, false, cell("011")},
                {QStringLiteral("计划金额"), sub, QStringLiteral("PlanMoney"), l.planAmount, false, cell("012")},
                {QStringLiteral("盈亏金额"), sub, QStringLiteral("EMoney"), l.amount, false, cell("013")},
                {QStringLiteral("盈亏原因"), sub, QStringLiteral("Cause"), l.cause.trimmed(), false, cell("020")}};
    });
    return stockValueRefused(r, countLineTooLongText);
}

// How the differences' lines are written: every figure as a number, the grade and the auxiliary
// unit as trimmed text; a surplus line leaves an empty area and batch NULL, a shortage line
// writes them as the empty text too.
const GeneratedLineValues& surplusLineValues()
{
    static const GeneratedLineValues v {EmptyCode::Null, EmptyCode::Null,    EmptyCode::Text,
                                        EmptyCode::Text, ZeroFigure::Number, ZeroFigure::Number};
    return v;
}
const GeneratedLineValues& shortageLineValues()
{
    static const GeneratedLineValues v {EmptyCode::Text, EmptyCode::Text,    EmptyCode::Text,
                                        EmptyCode::Text, ZeroFigure::Number, ZeroFigure::Number};
    return v;
}

// The surplus (`side` 1) or shortage (-1) document of the count `c` (its locked row) from the
// lines `lineSql` reads of it: the differences of quantities and amounts, taken so that the
// document's quantities are positive, dated the login date, on the count's warehouse and codes.
StockDocument differenceDocument(Connection& conn, const Row& c, const QString& lineSql, qint64 id,
                                 const CountContext& ctx, double side)
{
    StockDocument d;
    StockHeader& h = d.header;
    h.date = ctx.loginDate;
    h.warehouse = c.string("WhCode").trimmed();
    h.operBillNum = c.string("BillNum").trimmed();
    h.dept = c.string("DeptCode");
    h.person = c.string("PersonCode");
    h.remark = c.string("Remark");
    h.project = c.string("PrjCode");
    conn.eachRow(lineSql, {id}, [&](const Row& r) {
        StockLine l;
        l.material = r.string("MNumber").trimmed();
        l.area = r.string("MArea").trimmed();
        l.batch = r.string("batchnum").trimmed();
        l.quantity = side * (r.toDouble("QuanInve") - r.toDouble("AccQuan"));
        l.assiQuantity = side * (r.toDouble("AssiQuanInve") - r.toDouble("AssiAccQuan"));
        l.planPrice = r.toDouble("PlanPrice");
        l.price = r.toDouble("price");
        l.planAmount = side * r.toDouble("PlanMoney");
        l.amount = side * r.toDouble("EMoney");
        l.rate1 = r.toDouble("ConverRate1");
        l.rate2 = r.toDouble("ConverRate2");
        l.assiUnit = r.string("AssiUnitCode").trimmed();
        l.grade = r.string("GradeCode").trimmed();
        d.lines << l;
    });
    return d;
}

}   // namespace

StockOutcome saveStockCount(Connection& conn, StockCount& count, const CountContext& ctx)
{
    const CountHeader& h = count.header;
    if (h.warehouse.trimmed().isEmpty())
        return stockRefusal(QStringLiteral("仓库不能为空!"));
    if (auto r = writtenValueRefusal(count))
        return *r;
    // The lines' own rules, after the period checks.
    const auto lineRefusal = [&]() -> std::optional<StockOutcome> {
        for (int i = 0; i < count.lines.size(); ++i) {
            const StockLine& l = count.lines.at(i);
            if (l.material.trimmed().isEmpty())
                return lineRefused(i + 1, QStringLiteral("001"), QStringLiteral("物料编码不能为空!"));
            if (ctx.options.KF_Quan == 1 && l.shelfLife) {
                if (!l.expiry.isValid())
                    return lineRefused(i + 1, QStringLiteral("022"),
                                       QStringLiteral("物料设置为保质期管理,失效日期不能为空!"));
                if (h.date > l.expiry)
                    return lineRefused(i + 1, QStringLiteral("022"), QStringLiteral("失效日期不能小于单据日期!"));
            }
        }
        if (count.lines.isEmpty())
            return stockRefusal(QStringLiteral("单据分录行数不能为零!"));
        return std::nullopt;
    };

    OwnDocument doc;
    doc.id = h.id;
    doc.number = h.billNum.trimmed();
    // The state shown is compared in the count's own step below, after its states, and not as
    // the store's OwnDocument::storedVersion: the store compares before any step runs, and a
    // count posted or activated meanwhile would be told as changed.
    OwnDocumentSteps steps;
    // The period and the warehouse's period end are read inside the save's transaction (under a
    // share lock): a period closed meanwhile refuses the save.
    steps.beforeWritten = [&](Connection& c, OwnDocument& d) {
        int year = 0, period = 0;
        if (auto r = documentPeriodRefusal(c, h.date, year, period))
            throw StockRefusal {stockRefusal(*r)};
        if (auto r = warehouseClosedRefusal(c, h.warehouse, h.date))
            throw StockRefusal {stockRefusal(StockRefusalReason::ClosedMonth, *r, OutcomeIcon::Information)};
        if (auto r = lineRefusal())
            throw StockRefusal {*r};
        d.header = headerValues(h, year, period, ctx);
        d.lines.clear();
        d.lines.reserve(count.lines.size());
        for (const StockLine& l : count.lines)
            d.lines << lineValues(l);
    };
    steps.beforeHeaderRewritten = [&](Connection& c, qint64 id) {
        const RecordSet row = lockCount(c, id);
        if (row.isEmpty())
            throw StockRefusal {missing()};
        // Its state first: a count activated or posted meanwhile is told so, not as changed.
        if (auto r = lockedStateRefusal(row.first()))
            throw StockRefusal {*r};
        // Read under the row's lock: another workstation's save of the count waits for this one.
        if (!h.storedVersion.isEmpty()
            && storedDocumentVersion(c, id, StoredDocumentKind::StockCount) != h.storedVersion)
            throw StockRefusal {
                stockOvertaken(StockOutcome::Refused, documentChangedText, StockRefusalReason::Changed)};
    };
    const StockOutcome r = saveOwnStockDocument(conn, countTables(), doc, steps, countLineTooLongText);
    if (r.ok()) {
        count.header.id = doc.id;
        count.header.billNum = doc.number;
    }
    return r;
}

StockOutcome activateStockCount(Connection& conn, qint64 id, const CountContext& ctx)
{
    // Activated again when it is already: the warehouse frozen once more.
    StateTransition activate = StateTransition::setting(QStringLiteral("actstate"), QString());
    activate.flag = true;
    activate.repeatable = true;
    activate.alsoSet = {{QStringLiteral("investate"), QStringLiteral("A")}};
    activate.conditions = {{QStringLiteral("ChalkitupMan"), false, postedText}};
    activate.retry = {};
    // The warehouse's row is held until the activation commits, with the freeze off too: a
    // count of the warehouse posted, undone or deleted meanwhile decides whether the warehouse
    // stays frozen once it sees this count activated. With the freeze, the postings into the
    // warehouse under way end first; those after see the flag.
    QString locked;
    activate.lockFirst = [&](Connection& c, qint64 count) {
        locked = lockCountWarehouse(c, count, ctx.options.KF_Forbid == 1);
    };
    activate.steps = [&](Connection& c, qint64 count) {
        const RecordSet row = lockCount(c, count);
        const QString warehouse = row.first().string("WhCode").trimmed();
        if (warehouse.isEmpty())
            throw stepRefusal();   // nothing to activate, nothing to say
        sameWarehouse(locked, row.first());
        if (ctx.options.KF_Forbid == 1)
            c.exec(QStringLiteral("UPDATE Gy_Warehouse SET FreezeFlag = 1 WHERE WhCode = ?"), {warehouse});
    };
    return changeCountState(conn, id, activate);
}

StockOutcome postStockCount(Connection& conn, qint64 id, const CountContext& ctx, CountPosting* made,
                            const std::function<void(int, int)>& progress)
{
    // Posted once: a second workstation posting the same count finds it posted.
    StateTransition post = StateTransition::setting(QStringLiteral("ChalkitupMan"), ctx.operatorName, postedText);
    post.conditions = {{QStringLiteral("actstate"), true, QStringLiteral("盘点单尚未激活,不能记帐!"), true}};
    post.retry = {};
    CountPosting posted;
    // An activated count keeps its warehouse: the row read after it names the one locked.
    post.lockFirst = [](Connection& conn, qint64 id) { lockCountWarehouse(conn, id); };
    post.steps = [&](Connection& conn, qint64 id) {
        const RecordSet locked = lockCount(conn, id);
        const Row c = locked.first();
        const RecordSet periods =
            conn.query(QStringLiteral("SELECT Period FROM Gy_kjrlb WHERE qsrq <= ? AND zzrq >= ? ORDER BY Period"),
                       {ctx.loginDate, ctx.loginDate}, 1);
        if (periods.isEmpty())
            throw stepRefusal(QStringLiteral("系统登陆日期应在当前会计期间内!"));
        const int period = periods.first().toInt("Period");
        const int year = ctx.loginDate.year();

        // Both counters advance, whether or not the kind gets a document; the count's numbers are
        // drawn without year, period or warehouse. They are drawn before the ids, in the order
        // every save and the transfer lock a number's counter and then the id counter: drawn
        // after, a posting holding the ids waited for a receipt's number while the receipt's
        // save, holding that number, waited for the ids.
        const StockNumbering numbering;
        QStringList numbers;
        for (const StockPolicy* kind : {&otherReceiptPolicy(), &otherIssuePolicy()})
            numbers << NextBillNumber(conn, kind->billCode, true, numbering.year, numbering.period,
                                      numbering.warehouse);
        CountPosting out;
        out.surplusId = NextBillId(conn, QStringLiteral("1203"));
        out.shortageId = NextBillId(conn, QStringLiteral("1206"));
        const QString lineSql = QStringLiteral(
            "SELECT MNumber, MArea, batchnum, QuanInve, AccQuan, PlanPrice, price, PlanMoney, EMoney, AssiQuanInve, "
            "AssiAccQuan, ConverRate1, ConverRate2, AssiUnitCode, GradeCode FROM KF_V_PDD WHERE InventoryMainId = ? "
            "AND QuanInve %1 AccQuan ORDER BY InventorySubId");
        StockDocument surplus = differenceDocument(conn, c, lineSql.arg(QLatin1Char('>')), id, ctx, 1);
        StockDocument shortage = differenceDocument(conn, c, lineSql.arg(QLatin1Char('<')), id, ctx, -1);
        surplus.header.id = out.surplusId;
        surplus.header.operType = QStringLiteral("盘盈入库");
        surplus.header.inOutClass = c.string("InClass");
        shortage.header.id = out.shortageId;
        shortage.header.operType = QStringLiteral("盘亏出库");
        shortage.header.inOutClass = c.string("OutClass");
        StockContext sc;
        sc.operatorName = ctx.operatorName;
        sc.planColumnsShown = true;   // the view's plan price and amount are written
        const int total = int(surplus.lines.size() + shortage.lines.size());
        int before = 0;   // the lines of the documents written so far
        int k = 0;
        for (auto [doc, kind] :
             {std::pair {&surplus, &otherReceiptPolicy()}, std::pair {&shortage, &otherIssuePolicy()}}) {
            StockNumbering drawn = numbering;
            drawn.drawn = numbers.at(k++);
            if (doc->lines.isEmpty())
                continue;
            const GeneratedLineValues& values = doc == &surplus ? surplusLineValues() : shortageLineValues();
            writeGeneratedStockDocument(conn, *kind, *doc, sc, year, period, drawn, values, [&](int lines) {
                if (progress)
                    progress(before + lines, total);
            });
            before += int(doc->lines.size());
        }
        conn.exec(QStringLiteral("UPDATE Kf_InventoryMain SET InMainId = ?, OutMainId = ? WHERE InventoryMainId = ?"),
                  {out.surplusId, out.shortageId, id});
        releaseWarehouse(conn, c.string("WhCode").trimmed(), id);
        if (surplus.lines.isEmpty())
            out.surplusId = 0;
        if (shortage.lines.isEmpty())
            out.shortageId = 0;
        posted = out;
    };
    const StockOutcome r = changeCountState(conn, id, post, StockRefusalReason::Posted);
    if (r.ok() && made)
        *made = posted;
    return r;
}

StockOutcome undoStockCountPosting(Connection& conn, qint64 id, const CountContext& ctx)
{
    StateTransition undo =
        StateTransition::clearing(QStringLiteral("ChalkitupMan"), QStringLiteral("盘点单尚未记帐,不能恢复记帐!"));
    undo.retry = {};
    // A posted count keeps its warehouse: the row read after it names the one locked.
    undo.lockFirst = [](Connection& conn, qint64 count) { lockCountWarehouse(conn, count); };
    undo.steps = [&](Connection& conn, qint64 count) {
        const RecordSet locked = lockCount(conn, count);
        const Row c = locked.first();
        const qint64 docs[2] = {c.toInt64("InMainId"), c.toInt64("OutMainId")};
        // The documents are locked while they are judged: an audit cannot slip in before the delete.
        for (qint64 doc : docs) {
            const RecordSet d = conn.lockForUpdate(
                QStringLiteral("SELECT CheckFlag, KFChecker FROM Gy_InOutMain WHERE InOutMainID = ?"), {doc});
            if (d.isEmpty())
                continue;
            if (ctx.options.KF_Check != 0 && !isBlankMark(d.first().string("KFChecker")))
                throw stepRefusal(QStringLiteral("盈亏单据已经审核确认,不能再恢复盘点记帐!"));
            if (d.first().toBool("CheckFlag"))
                throw stepRefusal(QStringLiteral("盈亏单据已经结帐，不能再恢复盘点记帐!"));
        }
        claimStockWrite(conn, StockWriter::Count);
        for (qint64 doc : docs) {
            // A document audited while the option was on is still in stock: taken out first, its
            // audit mark emptied before by the unaudit's procedure (an operator's login writes no
            // mark itself; the server's posting takes back only a document whose mark is empty).
            unauditStockMarkWhereSet(conn, doc, false, NegativeStock::Allowed);
            postStockDocument(conn, doc, StockPosting::Unaudit);
            deleteStockRows(conn, StockRows::Document, doc);
        }
        conn.exec(QStringLiteral("UPDATE Kf_InventoryMain SET InMainId = 0, OutMainId = 0, ChalkitupMan = NULL, "
                                 "actstate = 0, investate = 'N' WHERE InventoryMainId = ?"),
                  {count});
        releaseWarehouse(conn, c.string("WhCode"), count);
    };
    return changeCountState(conn, id, undo);
}

StockOutcome deleteStockCount(Connection& conn, qint64 id)
{
    OwnDocumentSteps steps;
    // A saved count goes, its warehouse freed unless another count of it still runs.
    QString warehouse;
    steps.lockFirst = [&](Connection& c, qint64 count) { warehouse = lockCountWarehouse(c, count); };
    steps.beforeLinesRemoved = [&](Connection& c, qint64 count) {
        const RecordSet locked = lockCount(c, count);
        const Row row = locked.first();
        if (auto r = lockedStateRefusal(row))
            throw StockRefusal {*r};
        sameWarehouse(warehouse, row);
        releaseWarehouse(c, row.string("WhCode"), count);
    };
    try {
        if (deleteOwnDocument(conn, countTables(), id, steps).kind == OwnDeleteResult::Missing)
            return missing();
    } catch (const StockRefusal& r) {
        return r.outcome;
    }
    return {};
}

int fillCountFromStock(Connection& conn, const CountFill& fill, QVector<StockLine>& lines,
                       const std::function<bool(int)>& progress)
{
    lines.clear();
    QString sql = nowQuanColumns + QStringLiteral(" WHERE whcode = ?");
    QVariantList params {fill.warehouse.trimmed()};
    if (!fill.project.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND PrjCode = ?");
        params << fill.project.trimmed();
    }
    sql += QStringLiteral(" ORDER BY mnumber, marea, batchnum, GradeCode, AssiUnitcode, PrjCode");
    LineMapping mapping {fill, conn, false, {}};
    bool go = true;
    conn.forEachRow(sql, params, [&](const Row& r) {
        lines << mapping.map(r);
        if (progress && lines.size() % 1000 == 0)
            go = progress(int(lines.size()));
        return go;
    });
    if (progress && go)
        progress(int(lines.size()));
    return int(lines.size());
}

int fillCountFromChoice(Connection& conn, const CountFill& fill, const QStringList& materials,
                        QVector<StockLine>& lines)
{
    if (materials.isEmpty())
        return int(lines.size());   // nothing chosen: the lines stay
    lines.clear();
    QStringList marks;
    QVariantList params {fill.warehouse.trimmed()};
    for (const QString& m : materials) {
        marks << QStringLiteral("?");
        params << m.trimmed();
    }
    const QString sql = nowQuanColumns
        + QStringLiteral(" WHERE whcode = ? AND mnumber IN (%1) "
                         "ORDER BY mnumber, marea, batchnum, GradeCode, AssiUnitcode, PrjCode")
              .arg(marks.join(QStringLiteral(", ")));
    LineMapping mapping {fill, conn, true, {}};
    conn.forEachRow(sql, params, [&](const Row& r) {
        lines << mapping.map(r);
        return true;
    });
    return int(lines.size());
}

void refreshBookQuantities(Connection& conn, const QString& warehouse, QVector<StockLine>& lines)
{
    for (StockLine& l : lines) {
        QString sql =
            QStringLiteral("SELECT endquan FROM kf_v_nowquan WHERE whcode = ? AND mnumber = ? AND batchnum = ?");
        QVariantList params {warehouse.trimmed(), l.material.trimmed(), l.batch.trimmed()};
        if (l.area.trimmed().isEmpty()) {
            sql += QStringLiteral(" AND marea IS NULL");
        } else {
            sql += QStringLiteral(" AND marea = ?");
            params << l.area.trimmed();
        }
        // A position without a batch reads NULL there and matches a line without one too.
        sql.replace(QStringLiteral("batchnum = ?"), QStringLiteral("COALESCE(batchnum, '') = ?"));
        const RecordSet rs = conn.query(sql + QStringLiteral(" ORDER BY NowQuanID"), params, 1);
        if (!rs.isEmpty() && rs.first().toDouble("endquan") != 0)
            l.bookQuantity = rs.first().toDouble("endquan");
    }
}

double GetLineBookQuantity(Connection& conn, const QString& warehouse, const QString& area, const QString& batch,
                           const QString& material, const QString& assiUnit, double& assiBook)
{
    QString sql = QStringLiteral("SELECT endquan, AssiQuan FROM kf_v_nowquan WHERE whcode = ? AND mnumber = ? "
                                 "AND TRIM(COALESCE(batchnum, '')) = ? AND TRIM(COALESCE(AssiUnitcode, '')) = ?");
    QVariantList params {warehouse.trimmed(), material.trimmed(), batch.trimmed(), assiUnit.trimmed()};
    if (area.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND marea IS NULL");
    } else {
        sql += QStringLiteral(" AND marea = ?");
        params << area.trimmed();
    }
    const RecordSet rs = conn.query(sql + QStringLiteral(" ORDER BY NowQuanID"), params, 1);
    if (rs.isEmpty())
        return 0;
    assiBook = rs.first().toDouble("AssiQuan");
    return rs.first().toDouble("endquan");
}

RecordSet countViewRows(Connection& conn, qint64 id)
{
    return conn.query(QStringLiteral("SELECT * FROM KF_V_PDD WHERE InventoryMainId = ? ORDER BY InventorySubId"), {id});
}

RecordSet countMaterialClasses(Connection& conn)
{
    return conn.query(
        QStringLiteral("SELECT InvSortCode, InvSortName, ParentCode FROM Kf_InvSort ORDER BY InvSortCode"));
}

RecordSet countClassesUnder(Connection& conn, const QString& code)
{
    return conn.query(
        QStringLiteral("SELECT InvSortCode FROM Kf_InvSort WHERE InvSortCode LIKE ? ORDER BY InvSortCode"),
        {code.trimmed() + QStringLiteral("%")});
}

RecordSet countableMaterials(Connection& conn, const QStringList& classes, const QString& warehouse)
{
    QStringList marks;
    QVariantList values;
    for (const QString& c : classes) {
        marks << QStringLiteral("?");
        values << c;
    }
    values << warehouse;
    return conn.query(QStringLiteral("SELECT DISTINCT mnumber, mname, model, PrimaryUnitName FROM kf_v_nowquan "
                                     "WHERE InvSortCode IN (%1) AND whcode = ? ORDER BY mnumber")
                          .arg(marks.join(QStringLiteral(", "))),
                      values);
}

}   // namespace qorv
