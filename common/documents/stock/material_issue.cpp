#include "common/documents/stock/material_issue.h"

#include "common/documents/docstate/column_fields.h"
#include "common/documents/doclink/source_link.h"
#include "common/documents/stock/issue_request.h"
#include "common/documents/stock/line_stock.h"
#include "common/documents/stock/stock_cover.h"
#include "common/documents/stock/stock_store.h"
#include "common/documents/stock/stock_document_checks.h"
#include "common/documents/stock/stock_level.h"
#include "database/procedures/audit_mark.h"
#include "database/procedures/stock_posting.h"
#include "common/documents/numbering/numbering.h"
#include "common/documents/values/document_words.h"
#include "database/server/procedure_functions.h"
#include "platform/db/bound_values.h"
#include "platform/db/connection.h"
#include "platform/db/key_locks.h"
#include "platform/db/procedure_text.h"
#include "common/documents/accountset/stock_options.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>
#include <utility>

namespace qorv {

namespace {

// A work order's material line counts the sheets its component needs (net and allowance). A
// paper kept in reams is issued in reams: the works' ream (令) is 500 sheets. A material kept in
// any other unit takes the count as it stands.
const QString kReam = QStringLiteral("令");
constexpr double kSheetsPerReam = 500;

double stockQuantityOfSheets(double sheets, const QString& stockUnit)
{
    return stockUnit.trimmed() == kReam ? sheets / kSheetsPerReam : sheets;
}

StockOutcome headerRefused(const QString& message)
{
    StockOutcome r = stockRefusal(message);
    r.why = StockRefusalReason::HeaderRule;
    return r;
}

LineStockOptions stockOptionsOf(const StockOptions& o)
{
    LineStockOptions s;
    s.byBatch = o.KF_Batch == 1;
    s.assiUnits = o.AssiUnit == 1;
    s.throwOnError = true;
    return s;
}

// A material bought directly for the issues that take it: it comes in through the receipt the
// issue's audit makes, not from stock.
bool boughtDirectly(Connection& conn, const QString& material)
{
    return conn.scalar(QStringLiteral("SELECT IsDgtMnumber FROM Gy_Material WHERE MNumber = ?"), {material.trimmed()})
               .toInt()
        == 1;
}

struct IssueHead
{
    QString warehouse, project, billNum, dept, person, remark;
    QDate date;
    bool red = false;
};

// What the issue's audit and unaudit read of its header beside the warehouse, project and
// colour, with their mark.
const QString ownHeadColumns = QStringLiteral("BillNum, DeptCode, PersonCode, Remark, BillDate");

// The header as the audit's or the unaudit's mark returned it.
IssueHead auditedHead(const AuditedDocument& d)
{
    using H = IssueHead;
    static const ColumnFields<H> fields = {{"BillNum", &H::billNum},
                                           {"DeptCode", &H::dept},
                                           {"PersonCode", &H::person},
                                           {"Remark", &H::remark},
                                           {"BillDate", &H::date}};
    IssueHead h;
    h.warehouse = d.warehouse;
    h.project = d.project;
    h.red = d.red;
    fields.read(*d.header, h);
    return h;
}

// The audit's mark and posting of an issue with directly bought lines (`lines`, where the audit
// read them before the mark; else they are asked for here) whose date an open period holds: one
// call of its procedure (issue_direct_audit.sql), which writes the audited purchase receipts
// (1201, DcFlag '1') of those lines, one per supplier in the order of their codes, linked to the
// issue (the purchase recorded against its supplier), then marks and posts the issue, so that no
// issue is audited without them. Their ids and numbers are drawn here as every save draws them
// (the numbers by their own rule, 1280, among the purchase receipts; a number a receipt holds
// already is passed over and the procedure called again). They are not posted: the issue alone
// moves stock. A red issue's receipt holds the issue's figures negated (positive) under
// RedBlueFlag 1, which the stock books read as a receipt of that much; posted, it raised stock
// by what the issue brought back once more, and no posting of it could leave stock as it was
// without current stock and the books of posted documents parting. Any other issue is audited
// by the audit's own procedure; a closed period of its date is said by issueAudited() as a
// warning.
// Locks a material issue's header row for the rest of the transaction (SQLite's write
// transaction holds the whole database).
void lockIssueRow(Connection& conn, qint64 issueId)
{
    conn.lockForUpdate(QStringLiteral("SELECT InOutMainID FROM Gy_InOutMain WHERE InOutMainID = ?"), {issueId});
}

StockMarked issueAuditMark(Connection& conn, qint64 issueId, const QVector<CoverLine>* lines, const StockContext& ctx,
                           bool posts)
{
    // The issue's row locked before its mark and lines are read (the audit that checks its stock
    // first holds it already, and hands its lines): an unaudit elsewhere takes its receipts back
    // under that lock, and a plain audit of the issue it then unaudited would be refused.
    if (!lines)
        lockIssueRow(conn, issueId);
    const QString auditor = ctx.operatorName.trimmed();
    const bool anyDirect =
        !lines || std::any_of(lines->cbegin(), lines->cend(), [](const CoverLine& l) { return l.exempt; });
    // The suppliers of the issue's lines bought directly, their codes trimmed of every blank as
    // the procedure trims them; each line's material asked for by its key (a join has
    // PostgreSQL's planner hash every material while they are a few thousand).
    QSet<QString> named;
    if (anyDirect)
        for (const Row& r :
             conn.query(QStringLiteral("SELECT DISTINCT COALESCE((SELECT m.DgtSupplierCode FROM "
                                       "Gy_Material m WHERE m.MNumber = s.MNumber), '') AS Supplier "
                                       "FROM Gy_InOutSub s WHERE s.InOutMainID = ? AND (SELECT "
                                       "m.IsDgtMnumber FROM Gy_Material m WHERE m.MNumber = s.MNumber) = 1"),
                        {issueId}))
            named.insert(r.string("Supplier").trimmed());
    const int suppliers = int(named.size());
    const RecordSet head = suppliers == 0
        ? RecordSet()
        : conn.query(QStringLiteral("SELECT BillDate, TRIM(COALESCE(WhCode, '')) AS WhCode, KFChecker "
                                    "FROM Gy_InOutMain WHERE InOutMainID = ?"),
                     {issueId});
    int year = 0, period = 0;
    if (head.isEmpty() || !isBlankMark(head.first().string("KFChecker"))
        || documentPeriodRefusal(conn, head.first().date("BillDate"), year, period))
        return auditStockMark(conn, issueId, auditor, posts);
    const QString receiptCode = QStringLiteral("1201");
    const QString rule = QStringLiteral("1280");
    const QHash<QString, BillNumberRule> rules = readBillNumberRules(conn, {rule});
    const auto found = rules.constFind(rule);
    const BillNumberDraw draw {found == rules.cend() ? std::nullopt : std::optional(*found), ctx.accYear, ctx.accPeriod,
                               head.first().string("WhCode")};
    const QVector<BillNumberDraw> draws(suppliers, draw);
    // The numbers first, then the ids, as a document's own save draws them.
    QStringList numbers = NextBillNumbers(conn, draws);
    const QStringList codes(suppliers, receiptCode);
    const QVector<qint64> ids = NextBillIds(conn, codes);
    for (int i = 0; i < suppliers; ++i)
        if (ids.at(i) == 0 || ids.at(i) != ids.first() + i)
            throw DbError(DbError::Other, numberRuleMissingText(receiptCode));
    static const ProcedureText& audit = server::procedureText(QStringLiteral("issue_direct_audit"));
    StockMarked m = StockMarked::Done;
    WriteUnderFreeBillNumbers(
        conn, QStringLiteral("Gy_InOutMain"), codes, draws, numbers, [&](const QVariantList& given) {
            QJsonArray handed;
            for (const QVariant& n : given)
                handed.append(n.isNull() ? QJsonValue() : QJsonValue(n.toString()));
            int answer = 0;
            m = stockMarkBy(conn, audit, issueId, StockPosting::Audit,
                            {{"id", issueId},
                             {"auditor", auditor},
                             {"posts", posts ? 1 : 0},
                             {"first", ids.first()},
                             {"numbers", QString::fromUtf8(QJsonDocument(handed).toJson(QJsonDocument::Compact))}},
                            answer);
            // Audited already or gone: nothing to number.
            return m == StockMarked::Done ? answer : 1;
        });
    return m;
}

// The unaudit's mark and posting of an issue whose receipts of its direct purchases stand (its
// links): one call of its procedure (issue_direct_unaudit.sql), which deletes them with their
// links and then unaudits the issue, so that no issue is unaudited with them standing; while
// the account set posts, what an earlier build's audit posted of them is taken back first, each
// one's mark emptied by the unaudit's procedure (the server's posting takes back only a document
// whose mark is empty). Any other issue is unaudited by the unaudit's own procedure.
StockMarked issueUnauditMark(Connection& conn, qint64 issueId, const StockContext& ctx, bool posts,
                             NegativeStock negative)
{
    // The issue's row locked before its links are read: an audit under way elsewhere writes them
    // under that lock, and a plain unaudit of the issue it then audited would be refused.
    lockIssueRow(conn, issueId);
    if (!conn.scalar(QStringLiteral("SELECT 1 FROM KF_MateToStockINInfo WHERE MateOutID = ?"), {issueId}).isValid())
        return unauditStockMark(conn, issueId, posts, negative);
    if (ctx.options.KF_Check != 0) {
        const RecordSet posted =
            conn.query(QStringLiteral("SELECT DISTINCT l.StockINID FROM KF_MateToStockINInfo l WHERE l.MateOutID = ? "
                                      "AND EXISTS (SELECT 1 FROM Kf_NowQuanMove m WHERE m.InOutMainID = l.StockINID) "
                                      "ORDER BY l.StockINID"),
                       {issueId});
        for (const Row& r : posted) {
            const qint64 id = r.toInt64("StockINID");
            unauditStockMarkWhereSet(conn, id, false, NegativeStock::Allowed);
            postStockDocument(conn, id, StockPosting::Unaudit);
        }
    }
    static const ProcedureText& unaudit = server::procedureText(QStringLiteral("issue_direct_unaudit"));
    int answer = 0;
    return stockMarkBy(conn, unaudit, issueId, StockPosting::Unaudit,
                       {{"id", issueId}, {"posts", posts ? 1 : 0}, {"negative", int(negative)}}, answer);
}

}   // namespace

namespace {

// The issue's own checks of the save: the warehouse and the date given; the stock of every blue
// line not bought directly (within the stock of its position, as KF_Allow and KF_Batch say); the
// stock-level warnings of an issue for a work order.
std::optional<StockOutcome> headerRefusal(Connection& conn, const StockDocument& doc, const StockContext&)
{
    if (doc.header.warehouse.trimmed().isEmpty())
        return headerRefused(QStringLiteral("仓库不能为空!"));
    if (!doc.header.date.isValid())
        return headerRefused(QStringLiteral("出库日期不能为空!"));
    // Audited or closed since the window showed it: said before the lines are looked at.
    if (doc.header.id != 0)
        if (auto r = stockChangeRefused(conn, materialIssuePolicy(), doc.header.id))
            return r;
    return std::nullopt;
}

std::optional<StockOutcome> coverRefusal(Connection& conn, const StockDocument& doc, int i, const StockContext& ctx)
{
    const StockHeader& h = doc.header;
    const StockLine& l = doc.lines.at(i);
    if (h.red || boughtDirectly(conn, l.material))
        return std::nullopt;
    LineStockKey k;
    k.warehouse = h.warehouse.trimmed();
    k.material = l.material.trimmed();
    k.area = l.area.trimmed();
    k.batch = l.batch.trimmed();
    k.assiUnit = l.assiUnit.trimmed();
    k.grade = l.grade.trimmed();
    k.project = h.project.trimmed();
    double stock = 0;
    GetLineStock(conn, stockOptionsOf(ctx.options), k, l.quantity, h.id, stock);
    if (!overIssueRefused(ctx.options, l.batchManaged, stock, l.quantity))
        return std::nullopt;
    StockOutcome r = stockLineRefused(i + 1, QStringLiteral("011"), stockRefusalText(stock));
    r.why = StockRefusalReason::OverStock;
    r.stock = stock;
    return r;
}

// The stock-level warnings of a blue issue for a work order while KF_Alart is on, one for each
// line whose quantity leaves its stock past a limit, after every check of the save passed.
StockOutcome stockLevelWarnings(Connection& conn, const StockDocument& doc, const StockContext& ctx)
{
    const StockHeader& h = doc.header;
    const StockOptions& o = ctx.options;
    StockOutcome checked;
    if (extraValue(h, QStringLiteral("IssueNum")).toString().trimmed().isEmpty() || h.red || o.KF_Alart != 1)
        return checked;
    for (const StockLine& l : doc.lines) {
        StockLevelQuery q;
        q.byWarehouse = o.KF_HLFlag;
        q.warehouse = h.warehouse.trimmed();
        q.material = l.material.trimmed();
        q.area = l.area.trimmed();
        q.quantity = l.quantity;
        q.direction = 0;
        q.documentId = h.id;
        const QString w = stockLevelWarning(conn, q);
        if (!w.isEmpty())
            checked.warnings << w;
    }
    return checked;
}

// The rows of the work orders `workOrders` (their codes; empty ones left out), locked until the
// transaction ends, in code order. Whatever changes which issues carry a work order (a save, a
// delete) takes its row first, after the issue's own, as the unaudit's procedure takes it before
// it counts them to clear the order's issued mark (stock_unaudit.sql): the count then reads after
// the change before it has committed, where a count beside a delete still found the issue being
// deleted and left the mark on.
void lockWorkOrders(Connection& c, const QStringList& workOrders)
{
    lockRowsByKey(c, QStringLiteral("YW_printGD"), QStringLiteral("scdh"), workOrders);
}

// The work order the stored issue `id` carries, empty for none.
QString storedWorkOrder(Connection& c, qint64 id)
{
    return c.scalar(QStringLiteral("SELECT IssueNum FROM Gy_InOutMain WHERE InOutMainID = ?"), {id})
        .toString()
        .trimmed();
}

// The audit's steps after the store marked the issue, checked its stock on locked rows and
// posted it (with the receipts of its directly bought lines, issueAuditMark()): the period of its
// date, whose refusal is a warning (no receipt was made), whether or not a line is bought
// directly. The mark set the work order's issued mark, and the posting charged the batches and
// the issue request it answers (stock_audit.sql, stock_post.sql).
QStringList issueAudited(Connection& c, const AuditedDocument& d, const StockContext&)
{
    int year = 0, period = 0;
    if (auto r = documentPeriodRefusal(c, auditedHead(d).date, year, period))
        return {*r};
    return {};
}

}   // namespace

QVector<QPair<QString, QVariant>> issueHeaderColumns(const IssueHeaderCodes& c)
{
    return {{QStringLiteral("IssueNum"), orNull(c.workOrder)},
            {QStringLiteral("ApplyIOMainCode"), orNull(c.applyCode)},
            {QStringLiteral("IssueUse"), orNull(c.issueUse)},
            {QStringLiteral("OldBillNum"), c.oldBillNum.trimmed()},
            {QStringLiteral("IssueId"), c.requestId != 0 ? QVariant(QString::number(c.requestId)) : QVariant()}};
}

QVariantList issueLineColumns(const QString& costObject, const QString& project)
{
    return {orNull(costObject), orNull(project)};
}

const StockPolicy& materialIssuePolicy()
{
    static const StockPolicy p = [] {
        StockPolicy k = stockKind(issueBillCode, StockFamily::Issue, BatchRule::ByBatch);
        k.columns = StockColumns::wideGrid();
        k.defaultOperType = QStringLiteral("材料出库");
        k.auditCover = AuditCover::ButDirectPurchases;
        k.operBillNum = OperBillNumWhenEmpty::StoredKept;
        k.emptyMaterial = EmptyMaterial::Refused;
        k.auxiliaryCells = AuxiliaryCells::Unchecked;
        k.lineColumns = {QStringLiteral("CostObjectCode"), QStringLiteral("ProjectCode")};
        k.dueColumn = QStringLiteral("QuanIssue");
        k.outGas = OutGasColumn::Stored;
        // IssueId is written as the source box names it: a modified issue whose box names a work
        // order, or nothing, answers no request any more.
        k.checkHeader = headerRefusal;
        k.checkLine = coverRefusal;
        k.warnings = stockLevelWarnings;
        k.auditColumns = ownHeadColumns;
        // What its posting gives the issue request, more than the request's lines lack, as the
        // window says it.
        k.procedureRefusal = [](const ProcedureRefusal& r) -> std::optional<StockOutcome> {
            if (r.refusal() == QLatin1String("overrequest"))
                return stockRefusal(StockRefusalReason::OverSource, issueOverRequestText);
            return std::nullopt;
        };
        k.onAudit = issueAudited;
        k.auditMark = issueAuditMark;
        k.unauditMark = issueUnauditMark;
        k.beforeSave = [](Connection& c, qint64 id, const StockDocument& d) {
            lockWorkOrders(c,
                           {id != 0 ? storedWorkOrder(c, id) : QString(),
                            extraValue(d.header, QStringLiteral("IssueNum")).toString()});
        };
        k.onDelete = [](Connection& c, qint64 id) { lockWorkOrders(c, {storedWorkOrder(c, id)}); };
        return k;
    }();
    return p;
}

bool workOrderIssuedInFull(Connection& conn, const QString& workOrder)
{
    const QString number = workOrder.trimmed();
    // The order's materials and what its issues took of each are summed once apiece, their codes
    // trimmed there, and then meet as values: asked per material of the order, the issues'
    // trimmed codes were read and trimmed again for every material, every issue line each time.
    // The issues are summed per number and code as stored (and by the trimmed code, which is
    // what meets the order's): a code stored with and without a blank stays two sums.
    return !conn.query(
                    QStringLiteral(
                        "WITH w AS MATERIALIZED (SELECT TRIM(MNumber) AS MNumber, (SUM(COALESCE(zs, 0)) + "
                        "SUM(COALESCE(jfs, 0))) / CASE WHEN MAX(TRIM(PrimaryUnitName)) = ? THEN ? ELSE 1.0 END "
                        "AS needed FROM VIEW_gongdanWL WHERE scdh = ? GROUP BY scdh, MNumber), "
                        "o AS MATERIALIZED (SELECT TRIM(MNumber) AS MNumber, SUM(COALESCE(factIssueQuan, 0)) AS issued "
                        "FROM Kf_V_MateOut WHERE TRIM(IssueNum) = ? GROUP BY IssueNum, MNumber, TRIM(MNumber)) "
                        "SELECT 1 FROM w JOIN o ON o.MNumber = w.MNumber WHERE o.issued >= w.needed"),
                    {kReam, kSheetsPerReam, number, number}, 1)
                .isEmpty();
}

bool workOrderExists(Connection& conn, const QString& workOrder)
{
    return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM YW_printGD WHERE scdh = ?"), {workOrder.trimmed()}).toInt()
        > 0;
}

double GetBatchPrice(Connection& conn, const QString& material, const QString& batch)
{
    const RecordSet rs =
        conn.query(QStringLiteral("SELECT inprice FROM kf_batch WHERE TRIM(MNumber) = ? AND TRIM(BatchNum) = ? "
                                  "ORDER BY FatherTableNum, SubTableNum"),
                   {material.trimmed(), batch.trimmed()}, 1);
    return rs.isEmpty() ? 0 : rs.first().toDouble("inprice");
}

StockDocument issueFromIssueRequest(Connection& conn, qint64 requestId, bool red)
{
    StockDocument doc;
    if (red || requestId == 0)
        return doc;
    const RecordSet head =
        conn.query(QStringLiteral("SELECT h.Whcode, w.WhName, h.DeptCode, d.DeptName FROM Kf_IssueMain h "
                                  "LEFT JOIN Gy_Warehouse w ON w.WhCode = h.Whcode "
                                  "LEFT JOIN Gy_Department d ON d.DeptCode = h.DeptCode WHERE h.IssueMainId = ?"),
                   {requestId}, 1);
    if (!head.isEmpty()) {
        const Row& h = head.first();
        doc.header.warehouse = h.string(0).trimmed();
        doc.header.names.insert(QStringLiteral("WhName"), h.string(1).trimmed());
        doc.header.dept = h.string(2).trimmed();
        doc.header.names.insert(QStringLiteral("DeptName"), h.string(3).trimmed());
    }
    // The request's own lines, each line's material then asked for by its key: the request's
    // line view joins every material in, which PostgreSQL hashes while they are a few thousand.
    openSourceLines(conn, issueFromRequest(), issueFromRequest().lines, requestId, [&](const OpenSourceLine& s) {
        if (s.open <= sourceQuantityTolerance)
            return;
        const Row& r = s.row;
        StockLine l;
        l.material = r.string("MNumber").trimmed();
        l.quantity = l.quantityDue = s.open;
        l.price = r.toDouble("Price");
        l.amount = l.price * s.open;
        l.extra = issueLineColumns(r.string("CostobjectCode"), r.string("ProjectCode"));
        doc.lines << l;
    });
    for (StockLine& l : doc.lines) {
        const RecordSet m = conn.query(
            QStringLiteral("SELECT COALESCE(ispcgl, 0), COALESCE(isbzqgl, 0), COALESCE(IsAssiUnit, 0), MName, model, "
                           "primaryunitname FROM Gy_Material WHERE MNumber = ?"),
            {l.material}, 1);
        if (m.isEmpty())
            continue;
        const Row& r = m.first();
        l.batchManaged = r.toInt(0) != 0;
        l.shelfLife = r.toInt(1) != 0;
        l.hasAssiUnit = r.toInt(2) != 0;
        l.materialName = r.string(3).trimmed();
        l.model = r.string(4).trimmed();
        l.unitName = r.string(5).trimmed();
    }
    return doc;
}

std::optional<StockDocument> issueFromWorkOrder(Connection& conn, const QString& workOrder, bool red)
{
    StockDocument doc;
    const RecordSet rows = conn.query(
        QStringLiteral("SELECT mnumber, mname, Model, PrimaryUnitName, batchnum, zs, jfs, avgpurprice, Ispcgl, "
                       "Isbzqgl, IsAssiUnit, ishqgl FROM VIEW_gongdanWL WHERE scdh = ? "
                       "ORDER BY sx"),
        {workOrder.trimmed()});
    if (rows.isEmpty())
        return std::nullopt;
    doc.header.areasKept = rows.first().toBool("ishqgl");
    for (const Row& r : rows) {
        double q = stockQuantityOfSheets(r.toDouble("zs") + r.toDouble("jfs"), r.string("PrimaryUnitName"));
        if (red)
            q = -q;
        if (!(q > 0))
            continue;
        StockLine l;
        l.material = r.string("mnumber").trimmed();
        l.batchManaged = r.toBool("Ispcgl");
        l.batch = r.string("batchnum").trimmed();
        l.materialName = r.string("mname").trimmed();
        l.model = r.string("Model").trimmed();
        l.unitName = r.string("PrimaryUnitName").trimmed();
        l.shelfLife = r.toBool("Isbzqgl");
        l.hasAssiUnit = r.toBool("IsAssiUnit");
        l.quantityDue = q;
        l.quantity = q;
        l.price = l.batch.isEmpty() ? r.toDouble("avgpurprice") : GetBatchPrice(conn, l.material, l.batch);
        l.amount = l.price * q;
        doc.lines << l;
    }
    return doc;
}

qint64 storedIssueRequest(Connection& conn, qint64 id)
{
    return conn.scalar(QStringLiteral("SELECT IssueId FROM Gy_InOutMain WHERE InOutMainID = ?"), {id})
        .toString()
        .trimmed()
        .toLongLong();
}

}   // namespace qorv
