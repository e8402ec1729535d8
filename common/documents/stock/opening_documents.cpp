/*
 * Builds what the stock document store needs for the documents of a warehouse's opening, and ends
 * that opening. Two kinds of receipt are described only as policies and notice rules that the
 * store reads. The opening stock document is instead checked here line by line, turned into column
 * values and handed to the generic own-document save with steps that run inside its transaction.
 * Those steps refuse by throwing, so a refusal also takes back what the transaction has already
 * written. Both ways of ending the initialisation go through finish(), which takes the posting
 * locks before any write.
 */
#include "common/documents/stock/opening_documents.h"

#include "common/documents/values/line_prefix.h"
#include "common/documents/docstate/own_document.h"
#include "common/documents/accountset/stock_options.h"
#include "common/documents/stock/line_write.h"
#include "common/documents/stock/own_stock_save.h"
#include "common/documents/stock/purchase_receipt.h"
#include "common/documents/values/failure_texts.h"
#include "database/procedures/opening_stock_procedures.h"
#include "database/procedures/stock_posting.h"
#include "platform/db/bound_values.h"
#include "platform/db/connection.h"
#include "platform/db/procedure_text.h"
#include "platform/db/retry.h"
#include "common/documents/docstate/outcome.h"

#include <QHash>

#include <functional>

namespace qorv {

namespace {

// Thrown inside a save or delete of an opening purchase receipt once the initialisation is
// finished (the option read under lock): nothing is written.
void refuseOnceInitialised(Connection& conn)
{
    if (!initialisationFinishedLocked(conn))
        return;
    StockOutcome r;
    r.kind = StockOutcome::Refused;
    r.message = openingEntryRefusedText;
    throw StockRefusal {r};
}

// ----- opening stock ------------------------------------------------------------------------

struct Refused
{
    StockOutcome outcome;
};

// Gives the first refusal of one line, or nothing when the line passes. n counts from 1 and
// appears both in the message's prefix and in the outcome's line, so the text and the marked row
// agree.
std::optional<StockOutcome> openingLineRefusal(const StockLine& l, int n, const StockContext& ctx,
                                               const QDate& loginDate)
{
    // The column keys come from a default StockColumns, not from the columns of some policy.
    const StockColumns c;
    const StockOptions& o = ctx.options;
    // This hook returns a finished outcome, which goes back unchanged. The lineRules hook below
    // supplies only a column and a text, which get the line prefix at the end like the built-in
    // checks.
    if (ctx.lineRefusal)
        if (auto r = ctx.lineRefusal(l, n))
            return r;
    // Holds the column key and the text of the first rule broken. Each later check runs only while
    // it is empty, so the order of the checks decides which message the user sees.
    std::optional<QPair<QString, QString>> why;
    if (ctx.lineRules)
        why = ctx.lineRules(l);
    // An area is demanded only while its column is shown, since a user could not fill in a hidden
    // one.
    if (!why && o.KF_Area == 1 && ctx.areaColumnShown && l.areaName.isEmpty())
        why = QPair<QString, QString>(c.area, QStringLiteral("仓库设置为货区管理,货区不能为空!"));
    if (!why && o.KF_Batch == 1 && l.batchManaged && l.batch.isEmpty())
        why = QPair<QString, QString>(c.batch, QStringLiteral("物料设置为批次管理,批号不能为空!"));
    if (!why && o.KF_Quan == 1 && l.shelfLife) {
        // The missing date has to be tested first: an invalid QDate sorts before every valid one
        // and would otherwise get the message of the comparison below. With a login date of 15
        // March, an expiry of 15 March passes and 14 March is refused.
        if (!l.expiry.isValid())
            why = QPair<QString, QString>(c.expiry, QStringLiteral("物料设置为保质期管理,失效日期不能为空!"));
        else if (l.expiry < loginDate)
            why = QPair<QString, QString>(c.expiry, QStringLiteral("失效日期不能小于单据日期!"));
    }
    if (!why)
        return std::nullopt;
    StockOutcome r = stockRefusal(refusedLinePrefix(n) + why->second);
    r.line = n;
    r.column = why->first;
    return r;
}

// The first entry with exactly this column name wins. A missing entry and a blank one both give an
// empty string, so callers cannot tell them apart.
QString extraValue(const StockHeader& h, const char* column)
{
    for (const auto& e : h.extra)
        if (e.first == QLatin1String(column))
            return e.second.toString().trimmed();
    return QString();
}

// Translates the typed document into column and value pairs for the generic save. The id decides
// between new (0) and stored, and the stored version travels with it.
OwnDocument ownOf(const StockDocument& doc, const StockContext& ctx)
{
    const StockHeader& h = doc.header;
    OwnDocument d;
    d.id = h.id;
    d.number = h.billNum;
    d.storedVersion = h.storedVersion;
    // The maker is the operator of this save, also when a stored document is modified.
    d.header = {{QStringLiteral("BillCode"), QStringLiteral("1213")},
                {QStringLiteral("WhCode"), h.warehouse.trimmed()},
                {QStringLiteral("PrjCode"), orNull(h.project)},
                {QStringLiteral("Maker"), ctx.operatorName},
                {QStringLiteral("remark"), h.remark.trimmed()}};
    // A new document leaves an empty supplier, department or person at the column's default;
    // a stored one gets the empty text.
    const QPair<const char*, QString> codes[] = {{"SupplierCode", extraValue(h, "SupplierCode")},
                                                 {"DeptCode", h.dept.trimmed()},
                                                 {"PersonCode", h.person.trimmed()}};
    // A stored document must name the column even when it is empty, or an update would leave the
    // old code standing. For example, clearing the department of document 7 writes an empty
    // DeptCode, while a new document (id 0) without one omits the column.
    for (const auto& [column, value] : codes)
        if (h.id != 0 || !value.isEmpty())
            d.header.append({QString::fromLatin1(column), value});
    for (const StockLine& l : doc.lines) {
        // Plan figures depend on both the line and the context. Even where they are written, a
        // zero price or amount is stored as Null, not as 0.
        const bool plan = planFiguresWritten(l, ctx);
        // Area and grade follow their names: once the name is blank, Null is stored even if the
        // line still carries the old code. The auxiliary quantity needs both the option and a
        // material with such a unit, and is then stored even when it is 0.
        ColumnValues v {{QStringLiteral("MNumber"), l.material.trimmed()},
                        {QStringLiteral("MArea"), l.areaName.trimmed().isEmpty() ? QVariant() : orNull(l.area)},
                        {QStringLiteral("BatchNum"), orNull(l.batch)},
                        {QStringLiteral("AssiQuan"),
                         ctx.options.AssiUnit == 1 && l.hasAssiUnit ? QVariant(l.assiQuantity) : QVariant()},
                        {QStringLiteral("Quan"), l.quantity},
                        {QStringLiteral("Price"), l.price},
                        {QStringLiteral("EMoney"), l.amount},
                        {QStringLiteral("InvalidDate"), l.expiry.isValid() ? QVariant(l.expiry) : QVariant()},
                        {QStringLiteral("gradecode"), l.gradeName.trimmed().isEmpty() ? QVariant() : QVariant(l.grade)},
                        {QStringLiteral("AssiMeterage"), orNull(l.assiUnit)},
                        {QStringLiteral("PlanPrice"), plan && l.planPrice != 0 ? QVariant(l.planPrice) : QVariant()},
                        {QStringLiteral("PlanMoney"), plan && l.planAmount != 0 ? QVariant(l.planAmount) : QVariant()}};
        d.lines << v;
    }
    return d;
}

// The warehouse is captured by copy, so the returned steps do not depend on the caller's string.
// Only the save's check uses it; a delete looks up the stored warehouse itself.
OwnDocumentSteps openingStockSteps(const QString& warehouse)
{
    OwnDocumentSteps s;
    const auto entryAllowed = [warehouse](Connection& c) {
        // Of the warehouse's opening, not of the document: the document stays as typed.
        if (const QString why = openingEntryRefusal(c, warehouse); !why.isEmpty())
            throw StockRefusal {stockRefusal(why)};
    };
    // Once the initialisation is finished nothing of the document is written (on a server the
    // header's and the lines' guards refuse it besides): the window's text before any write.
    s.beforeWritten = [](Connection& c, OwnDocument&) { refuseOnceInitialised(c); };
    // Batch rows point at the document by id only, so they are removed with its lines. The isqc
    // condition keeps rows of another isqc value that carry the same FatherTableNum.
    s.beforeLinesRemoved = [](Connection& c, qint64 id) {
        c.exec(QStringLiteral("DELETE FROM kf_batch WHERE FatherTableNum = ? AND isqc = 0"), {id});
    };
    s.afterLinesWritten = [entryAllowed](Connection& c, qint64 id) {
        entryAllowed(c);
        c.exec(
            QStringLiteral("INSERT INTO kf_batch (FatherTableNum, SubTableNum, WhCode, MNumber, BatchNum, isqc) "
                           "SELECT s.StartMainId, s.StartSubId, TRIM(h.WhCode), TRIM(s.MNumber), TRIM(s.BatchNum), 0 "
                           "FROM Kf_StartSub s JOIN KF_StartMain h ON h.StartMainId = s.StartMainId "
                           "WHERE s.StartMainId = ? AND TRIM(COALESCE(s.BatchNum, '')) <> '' ORDER BY s.StartSubId"),
            {id});
    };
    // The warehouse is read from the stored header because a delete has only the id. Unlike the
    // save's check, this one returns its text, and an empty text lets the delete go on.
    s.deleteRefusal = [](Connection& c, qint64 id) {
        const QString wh =
            c.scalar(QStringLiteral("SELECT WhCode FROM KF_StartMain WHERE StartMainId = ?"), {id}).toString();
        return openingEntryRefusal(c, wh);
    };
    return s;
}

// ----- the end of the initialisation --------------------------------------------------------

const QString failedText = QStringLiteral("初始化完成设置失败,系统恢复到初始状态!");

// Leaves positions at 0; only a completed run sets it.
InitialisationOutcome outcome(InitialisationOutcome::Kind kind, const QString& message)
{
    InitialisationOutcome r;
    r.kind = kind;
    r.message = message;
    return r;
}

// The end of the initialisation in one transaction: `before` the writes of the caller (the
// parameters), then the procedure, which refuses once the initialisation is finished and, when
// `requireClosed`, while a warehouse's opening period is open; a refusal takes `before`'s writes
// back with the rest.
InitialisationOutcome finish(Connection& conn, bool requireClosed, const QString& doneText,
                             const std::function<void(Connection&)>& before)
{
    try {
        // The whole block may run again after a failed attempt, so `before` must be repeatable.
        // Writing fixed values, as the parameters do, gives the same result each time.
        return withRetry(conn, [&]() -> InitialisationOutcome {
            Transaction tx(conn);
            // The posting locks before the caller's writes: the first locks of every transaction
            // that writes stock (the one order of locks); the procedure takes them again.
            lockEveryWarehouseAgainstPostings(conn);
            if (before)
                before(conn);
            InitialisationOutcome r = outcome(InitialisationOutcome::Done, doneText);
            r.positions = endInitialisation(conn, requireClosed);
            // The outcome leaves the block only after this commit. An exception thrown earlier
            // ends the transaction uncommitted, which also takes back the caller's writes.
            tx.commit();
            return r;
        });
    } catch (const ProcedureRefusal& refused) {
        // Only this one refusal means that the initialisation was already finished. Every other
        // refusal of the procedure is reported with the text about an open opening period.
        if (refused.refusal() == initialisationEndedRefusal)
            return outcome(InitialisationOutcome::Already, initialisationFinishedText);
        return outcome(InitialisationOutcome::Refused, QStringLiteral("未完成期初结帐,不能进行初始化完成操作!"));
    } catch (const DbError&) {
        return outcome(InitialisationOutcome::Failed, failedText);
    }
}

}   // namespace

// ----- the kinds ------------------------------------------------------------------------------

const StockPolicy& openingReceiptPolicy()
{
    // Built once, on the first call, and then shared as a constant. The lambda allows starting
    // from the defaults of stockKind() and changing only what differs.
    static const StockPolicy p = [] {
        StockPolicy k = stockKind(QStringLiteral("1211"), StockFamily::Receipt, BatchRule::None);
        k.defaultOperType = QStringLiteral("采购入库");
        k.columns.quantity = QStringLiteral("011");
        k.lineColumns = {QStringLiteral("QuanReceipt"), QStringLiteral("OutGasQuan")};
        k.posting = AuditPosting::MarkOnly;
        k.takes.closedMonth = ClosedMonthCheck::Never;
        k.period = BookingPeriod::Opening;
        // Its unaudit only takes the auditor off: a settlement stops it, nothing else does (the
        // unaudit's refusals of its bill code).
        k.settled = SettledStops::Change;
        // The notice's id and number stay as stored when the document brings none, as for the
        // consignment receipt.
        k.keptWhenNull = {QStringLiteral("ReceiptID"), QStringLiteral("ReceiptNum")};
        // Its save checks no repeated material and no expiry date before the document's.
        k.takes.oneLinePerMaterial = false;
        k.receiptExpiry = ReceiptExpiry::AnyDate;
        // Its lines have no auxiliary-unit cells.
        k.auxiliaryCells = AuxiliaryCells::Unchecked;
        // Not saved or deleted once the initialisation is finished (read inside the transaction).
        k.beforeSave = [](Connection& c, qint64, const StockDocument&) { refuseOnceInitialised(c); };
        k.onDelete = [](Connection& c, qint64) { refuseOnceInitialised(c); };
        return k;
    }();
    return p;
}

const StockPolicy& consignmentReceiptPolicy()
{
    static const StockPolicy p = [] {
        StockPolicy k = stockKind(QStringLiteral("1220"), StockFamily::Receipt, BatchRule::ByBatch);
        k.defaultOperType = QStringLiteral("代储入库");
        // Replaces the whole set of columns, so a change to a single column has to come after it.
        k.columns = StockColumns::wideGrid();
        k.settled = SettledStops::Change;
        k.lineColumns = {QStringLiteral("QuanReceipt"), QStringLiteral("OutGasQuan")};
        k.auxiliaryCells = AuxiliaryCells::StoredOrNull;
        // A modified receipt whose notice box is empty keeps its notice.
        k.keptWhenNull = {QStringLiteral("ReceiptID"), QStringLiteral("ReceiptNum")};
        // What its posting receives into the notice's lines, and its unposting takes back, the
        // posting's procedures write (stock_post.sql, stock_unpost.sql).
        return k;
    }();
    return p;
}

const NoticeLineRule& consignmentNoticeRule()
{
    // The expressions are SQL over a notice line. With HshNetW 48.5, Quantity 50 and RegularQuan
    // 47, a weighed line gives 48.5 on either receipt, an unweighed one 50 on a blue and 47 on a
    // red. A Null IsPonderation does not satisfy the condition and counts as unweighed.
    static const NoticeLineRule r {
        .blueDue =
            QStringLiteral("CASE WHEN IsPonderation <> 0 THEN COALESCE(HshNetW, 0) ELSE COALESCE(Quantity, 0) END"),
        .redDue =
            QStringLiteral("CASE WHEN IsPonderation <> 0 THEN COALESCE(HshNetW, 0) ELSE COALESCE(RegularQuan, 0) END"),
        .ownAssiQuantity = true,
    };
    return r;
}

const NoticeLineRule& openingNoticeRule()
{
    // Blue and red share one expression, and a Null quantity counts as 0.
    static const NoticeLineRule r {
        .blueDue = QStringLiteral("COALESCE(Quantity, 0)"),
        .redDue = QStringLiteral("COALESCE(Quantity, 0)"),
        .ownAssiQuantity = false,
    };
    return r;
}

// Only reads and builds the text; asking the user and acting on the answer is left to the caller.
QString consignmentInspectionQuestion(Connection& conn, qint64 noticeId, const QStringList& materials)
{
    const RecordSet notice = conn.query(
        QStringLiteral("SELECT COALESCE(NotCheck, 0) FROM Cg_PurReciptMain WHERE PurReciptMainID = ?"), {noticeId});
    // A Null NotCheck is read as 0, so such a notice is not exempt and its lines are looked at.
    if (notice.isEmpty() || notice.first().toInt(0) != 0)
        return QString();
    // The first notice line of each material: its grade and its name.
    QHash<QString, QPair<QString, QString>> first;
    // The order by line id is what makes "first line" below well defined. The inner join drops
    // notice lines whose material has no Gy_Material row, so these never appear in the question.
    const RecordSet lines = conn.query(
        QStringLiteral("SELECT TRIM(s.Mnumber), TRIM(COALESCE(s.GradeCode, '')), TRIM(COALESCE(m.MName, '')) "
                       "FROM Cg_PurReciptSub s JOIN Gy_Material m ON m.MNumber = s.Mnumber "
                       "WHERE s.PurReciptMainID = ? ORDER BY s.PurReciptSubID"),
        {noticeId});
    // Later lines of the same material are ignored. If M1 comes first without a grade and then
    // with grade A, it is listed; the other way round it is not.
    for (const Row& r : lines)
        if (!first.contains(r.string(0)))
            first.insert(r.string(0), {r.string(1), r.string(2)});
    QString list;
    // Walks the caller's list because a QHash has no order of its own. A material that is not on
    // the notice is passed over, and one given twice is listed twice.
    for (const QString& material : materials) {
        const auto it = first.constFind(material.trimmed());
        if (it != first.constEnd() && it->first.isEmpty())
            list += QStringLiteral("     ") + material.trimmed() + QStringLiteral("  ") + it->second;
    }
    if (list.isEmpty())
        return QString();
    return QStringLiteral("下列物料没有进行检验且不是免检产品，是否入库？\n\n") + list;
}

// ----- opening stock --------------------------------------------------------------------------

const OwnDocumentTables& openingStockTables()
{
    // The save, the delete and the change check all work from this one description, so they agree
    // on the tables, the key columns and the closed-document text.
    static const OwnDocumentTables t {
        .billCode = QStringLiteral("1213"),
        .header = QStringLiteral("KF_StartMain"),
        .lines = QStringLiteral("Kf_StartSub"),
        .idColumn = QStringLiteral("StartMainId"),
        .numberColumn = QStringLiteral("BillNum"),
        .lineNumberColumn = QStringLiteral("StartSubId"),
        .stateColumns = {QStringLiteral("ChalkitupMan")},
        .changeRefusal = QStringLiteral("该期初单据已结帐,不能修改或删除!"),
        .deleteRefusals = {},
        .deleteGuards = {},
        .idBillCode = {},
    };
    return t;
}

StockOutcome saveOpeningStock(Connection& conn, StockDocument& doc, const StockContext& ctx, const QDate& loginDate)
{
    // The lines are checked before the database is touched, and the first refused line ends the
    // save.
    for (int i = 0; i < doc.lines.size(); ++i)
        if (auto r = openingLineRefusal(doc.lines.at(i), i + 1, ctx, loginDate))
            return *r;
    // The loop above finds nothing to refuse in an empty document, so that case needs its own
    // test.
    if (doc.lines.isEmpty())
        return stockRefusal(QStringLiteral("单据分录行数不能为零!"));
    OwnDocument own = ownOf(doc, ctx);
    const StockOutcome r = saveOwnStockDocument(conn, openingStockTables(), own,
                                                openingStockSteps(doc.header.warehouse), entryLineTooLongText);
    // The id and number are copied back only on success. After a refusal a new document keeps id
    // 0, so the next attempt saves it as new again.
    if (r.ok()) {
        doc.header.id = own.id;
        doc.header.billNum = own.number;
    }
    return r;
}

OwnDeleteResult deleteOpeningStockDocument(Connection& conn, qint64 id, const QString& closedRefusal)
{
    // A copy, because the shared description is constant and the caller's text may apply to this
    // delete only.
    OwnDocumentTables tables = openingStockTables();
    if (!closedRefusal.isEmpty())
        tables.changeRefusal = closedRefusal;
    // No warehouse is passed: the step that uses it belongs to the save, and the delete's own
    // refusal reads the stored one.
    return deleteOwnDocument(conn, tables, id, openingStockSteps(QString()));
}

StockOutcome deleteOpeningStock(Connection& conn, qint64 id)
{
    try {
        const OwnDeleteResult r = deleteOpeningStockDocument(conn, id);
        if (r.kind == OwnDeleteResult::Refused)
            // The stored state (audited, posted) is said as information, a step's refusal as an error.
            return stockRefusal(r.message,
                                r.why == OwnRefusalSource::State ? OutcomeIcon::Information : OutcomeIcon::Error);
    } catch (const DbError&) {
        return stockRefusal(documentDeleteFailedText);
    }
    return {};
}

QString openingStockChangeRefusal(Connection& conn, qint64 id)
{
    return ownDocumentChangeRefusal(conn, openingStockTables(), id);
}

// ----- opening period and the end of the initialisation -----------------------------------------

OpeningCloseOutcome closeOpeningPeriods(Connection& conn, const QStringList& warehouses, const QString& operatorName,
                                        bool close, const std::function<void(int done)>& done)
{
    if (warehouses.isEmpty())
        return {OpeningCloseOutcome::Refused, QStringLiteral("您没有选仓库,请先选择!")};
    try {
        // One transaction covers all the warehouses, so a failure at the third also undoes the
        // first two. A retry starts the list again, and `done` may then report 1, 2, 1, 2, 3.
        withRetry(conn, [&] {
            Transaction tx(conn);
            for (int i = 0; i < warehouses.size(); ++i) {
                conn.callProcedure(QStringLiteral("KF_SP_StartCheck"),
                                   {warehouses.at(i).trimmed(), operatorName, close ? 1 : 0});
                // Reported before the commit, so even the last count does not yet mean that
                // anything is stored.
                if (done)
                    done(i + 1);
            }
            tx.commit();
        });
    } catch (const DbError&) {
        return {OpeningCloseOutcome::Failed,
                close ? QStringLiteral("结帐失败,系统恢复到初始状态!")
                      : QStringLiteral("恢复结帐失败,系统恢复到初始状态!")};
    }
    return {OpeningCloseOutcome::Done, close ? QStringLiteral("结帐成功!") : QStringLiteral("恢复结帐成功!")};
}

InitialisationOutcome finishStockInitialisation(Connection& conn)
{
    // The empty function means no writes before the procedure; finish() tests for it.
    return finish(conn, true, QStringLiteral("初始化完成设置成功!"), {});
}

const QStringList& warehouseParameterCodes()
{
    // applyParameterRules() addresses these by position: 1 is KF_Batch, 2 KF_Quan, 5 KF_Alart and
    // 7 KF_HLFlag. Reordering the list means changing those indexes too.
    static const QStringList codes {
        QStringLiteral("KF_Area"),   QStringLiteral("KF_Batch"),  QStringLiteral("KF_Quan"),
        QStringLiteral("KF_Forbid"), QStringLiteral("KF_Exceed"), QStringLiteral("KF_Alart"),
        QStringLiteral("KF_Allow"),  QStringLiteral("KF_HLFlag"), QStringLiteral("KF_Check")};
    return codes;
}

void applyParameterRules(QVector<int>& values)
{
    // A short vector is filled up with zeros and a long one cut, so the fixed indexes below exist
    // whatever the caller passed.
    values.resize(warehouseParameterCodes().size());
    // For example, 1,0,1,0,0,0,1,1,1 becomes 1,0,0,0,0,0,1,0,1: batches are off, so shelf life
    // goes off, and alarms are off, so the high and low check does too.
    if (values[1] == 0)
        values[2] = 0;
    if (values[5] == 0)
        values[7] = 0;
}

QVector<int> loadWarehouseParameters(Connection& conn)
{
    const QStringList& codes = warehouseParameterCodes();
    QVector<int> values(codes.size(), 0);
    const RecordSet rs = conn.query(
        QStringLiteral("SELECT TRIM(ItemCode) AS ItemCode, ItemValue FROM Gy_AccInformation WHERE SystemCode = 'KF'"));
    // Rows of the same system with other item codes are skipped. Any nonzero number counts as 1,
    // while an empty or non-numeric text converts to 0.
    for (const Row& r : rs) {
        const qsizetype i = codes.indexOf(r.string(0));
        if (i >= 0)
            values[i] = r.string(1).trimmed().toDouble() != 0 ? 1 : 0;
    }
    // Corrects only the values returned; the stored rows stay as they are until the parameters are
    // confirmed.
    applyParameterRules(values);
    return values;
}

InitialisationOutcome confirmWarehouseParameters(Connection& conn, QVector<int> values)
{
    // Works on this function's own copy, so the caller's values stay as they were and what is
    // stored obeys the rules.
    applyParameterRules(values);
    // Open opening periods do not stop this way of finishing, hence false. The procedure's check
    // for a finished initialisation comes after these updates, and its refusal rolls them back.
    // Capturing by reference is enough because finish() runs the function before it returns.
    return finish(conn, false, QStringLiteral("参数信息保存完毕!"), [&](Connection& c) {
        const QStringList& codes = warehouseParameterCodes();
        for (int i = 0; i < codes.size(); ++i)
            c.exec(
                QStringLiteral("UPDATE Gy_AccInformation SET ItemValue = ? WHERE SystemCode = 'KF' AND ItemCode = ?"),
                {QString::number(values.at(i)), codes.at(i)});
    });
}

}   // namespace qorv
