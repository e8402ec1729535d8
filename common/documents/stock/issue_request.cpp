#include "common/documents/stock/issue_request.h"

#include "common/documents/values/line_prefix.h"
#include "common/documents/docstate/document_state.h"
#include "common/documents/docstate/own_document.h"
#include "common/documents/doclink/source_link.h"
#include "common/documents/stock/line_write.h"
#include "common/documents/stock/own_stock_save.h"
#include "common/documents/stock/stock_document_checks.h"
#include "common/documents/values/failure_texts.h"
#include "database/server/procedure_functions.h"
#include "platform/db/bound_values.h"
#include "platform/db/connection.h"
#include "platform/db/procedure_text.h"
#include "platform/db/record_set.h"

namespace qorv {

namespace {

const QString systemMadeText = QStringLiteral("该单据是系统传递单据,不能修改或删除!");
const QString usedText = QStringLiteral("该单据已被使用,不能修改或删除!");
const QString usedUnauditText = QStringLiteral("该单据已被使用,不能弃审!");

// A material issue names the request it answers in IssueId, a text column: the id bound as a
// number meets it as a text of the column's own kind on both engines, so its index serves (a
// cast to another text type would compare every row's text instead).
const QString usedQuery = QStringLiteral("SELECT 1 FROM Gy_InOutMain WHERE IssueId = ?");

const DocumentStateTable requestTable {QStringLiteral("Kf_IssueMain"), QStringLiteral("IssueMainId")};

}   // namespace

const OwnDocumentTables& issueRequestTables()
{
    static const OwnDocumentTables t = [] {
        OwnDocumentTables d;
        d.billCode = issueRequestBillCode;
        d.header = QStringLiteral("Kf_IssueMain");
        d.lines = QStringLiteral("Kf_IssueSub");
        d.idColumn = QStringLiteral("IssueMainId");
        d.numberColumn = QStringLiteral("BillNum");
        d.lineNumberColumn = QStringLiteral("IssueSubId");
        d.stateColumns = {QStringLiteral("Checker"), QStringLiteral("ChalkItupMan")};
        d.changeRefusal = auditedOrPostedText;
        d.deleteGuards = {{usedQuery, usedText}};
        return d;
    }();
    return t;
}

namespace {

// Refused outright: a request the system passed in, one a material issue was made from.
enum class RequestHold { Free, SystemMade, Used };

RequestHold requestHold(Connection& c, qint64 id)
{
    const RecordSet rs = c.query(QStringLiteral("SELECT mrpflag FROM Kf_IssueMain WHERE IssueMainId = ?"), {id});
    if (!rs.isEmpty() && !rs.first().isNull("mrpflag") && rs.first().toInt("mrpflag") != 0)
        return RequestHold::SystemMade;
    if (!c.query(usedQuery, {id}, 1).isEmpty())
        return RequestHold::Used;
    return RequestHold::Free;
}

QString systemOrUsedRefusal(Connection& c, qint64 id)
{
    switch (requestHold(c, id)) {
    case RequestHold::Free: break;
    case RequestHold::SystemMade: return systemMadeText;
    case RequestHold::Used: return usedText;
    }
    return QString();
}

// The header's typed texts as the shared check of written values judges them: a text its column
// cannot take is the header's refusal, named by its box's caption, not a line's overflow.
std::optional<StockOutcome> headerValueRefusal(const IssueRequestHeader& h)
{
    const QString main = QStringLiteral("Kf_IssueMain");
    return stockValueRefused(
        firstRefusedValue({{QStringLiteral("单据号"), main, QStringLiteral("BillNum"), h.billNum.trimmed()},
                           {QStringLiteral("备注"), main, QStringLiteral("Remark"), h.remark.trimmed()}}),
        entryLineTooLongText);
}

}   // namespace

StockOutcome checkIssueRequest(Connection& conn, IssueRequest& r, const IssueRequestContext& ctx)
{
    if (auto refused = headerValueRefusal(r.header))
        return *refused;
    int year = 0, period = 0;
    if (r.header.date.isNull())
        return stockRefusal(QStringLiteral("单据日期不能为空!"));
    if (auto why = documentPeriodRefusal(conn, r.header.date, year, period))
        return stockRefusal(*why);
    if (auto why = warehouseClosedRefusal(conn, r.header.warehouse.trimmed(), r.header.date))
        return stockRefusal(*why, OutcomeIcon::Information);
    for (int i = 0; i < r.lines.size() && ctx.lineRules; ++i)
        if (const auto rule = ctx.lineRules(r.lines.at(i)))
            return stockCellRefusal(i + 1, rule->first, refusedLinePrefix(i + 1) + rule->second);
    if (r.lines.isEmpty())
        return stockRefusal(QStringLiteral("单据分录行数不能为零!"));
    return {};
}

StockOutcome saveIssueRequest(Connection& conn, IssueRequest& r, const IssueRequestContext& ctx)
{
    IssueRequestHeader& h = r.header;
    OwnDocument doc;
    doc.id = h.id;
    doc.number = h.billNum;
    doc.storedVersion = h.storedVersion;
    OwnDocumentSteps steps;
    // The period and the warehouse's closing read inside the save's transaction.
    steps.beforeWritten = [&](Connection& c, OwnDocument& d) {
        if (const StockOutcome checked = checkIssueRequest(c, r, ctx); !checked.ok())
            throw StockRefusal {checked};
        int year = 0, period = 0;
        documentPeriodRefusal(c, h.date, year, period);
        d.header = {{QStringLiteral("BillCode"), issueRequestBillCode},
                    {QStringLiteral("Whcode"), h.warehouse.trimmed()},
                    {QStringLiteral("BillDate"), h.date},
                    {QStringLiteral("Kjyear"), year},
                    {QStringLiteral("Period"), period},
                    {QStringLiteral("DeptCode"), orNull(h.dept)},
                    {QStringLiteral("Remark"), h.remark.trimmed()},
                    {QStringLiteral("PersonCode"), orNull(h.person)},
                    {QStringLiteral("PrjCode"), orNull(h.project)},
                    {QStringLiteral("Maker"), ctx.operatorName}};
        // The purpose is chosen once: a change of the request keeps it.
        if (h.id == 0)
            d.header.append({QStringLiteral("IssueUse"), orNull(h.issueUse)});
        else
            d.number = h.billNum.trimmed();
        d.lines.clear();
        for (const StockLine& l : r.lines) {
            ColumnValues v {{QStringLiteral("MNumber"), l.material.trimmed()},
                            {QStringLiteral("IssueQuan"), l.quantity},
                            {QStringLiteral("Price"), l.price},
                            {QStringLiteral("IssueMoney"), l.amount},
                            {QStringLiteral("ProjectCode"), orNull(l.project)},
                            {QStringLiteral("CostobjectCode"), orNull(l.costObject)}};
            if (ctx.assiUnits) {
                v.append({QStringLiteral("AssiUnitcode"), orNull(l.assiUnit)});
                for (const auto& [column, value] :
                     {std::pair {"ConverRate1", l.rate1}, std::pair {"ConverRate2", l.rate2},
                      std::pair {"Assiquan", l.assiQuantity}})
                    v.append({QString::fromLatin1(column), value == 0 ? QVariant() : QVariant(value)});
            }
            d.lines << v;
        }
    };
    // A request made by the system, or one an issue was made from, is not rewritten.
    steps.beforeLinesRemoved = [](Connection& c, qint64 id) {
        if (const QString why = systemOrUsedRefusal(c, id); !why.isEmpty())
            throw OwnRefusal {why};
    };
    const StockOutcome o = saveOwnStockDocument(conn, issueRequestTables(), doc, steps, entryLineTooLongText);
    if (o.ok()) {
        h.id = doc.id;
        h.billNum = doc.number;
    }
    return o;
}

StockOutcome deleteIssueRequest(Connection& conn, qint64 id)
{
    OwnDocumentSteps steps;
    steps.deleteRefusal = [](Connection& c, qint64 request) {
        return requestHold(c, request) == RequestHold::SystemMade ? systemMadeText : QString();
    };
    try {
        const OwnDeleteResult r = deleteOwnDocument(conn, issueRequestTables(), id, steps);
        if (r.kind == OwnDeleteResult::Refused) {
            StockOutcome o = stockRefusal(r.message, OutcomeIcon::Information);
            // The state columns refuse an audited or posted request; the step one the system made.
            o.why = r.why == OwnRefusalSource::State ? StockRefusalReason::AuditedOrPosted
                : r.why == OwnRefusalSource::Step    ? StockRefusalReason::Generated
                                                     : StockRefusalReason::KindGuard;
            return o;
        }
    } catch (const DbError&) {
        return stockRefusal(documentDeleteFailedText);
    }
    return {};
}

namespace {

// Runs `change` on request `id`, answered as every stock document of its own tables answers a
// change of state (`already`: what a request in the asked state already is): the state's
// refusals said as information, a failure of the database by `failedText`.
StockOutcome changeRequestState(Connection& conn, const StateTransition& change, qint64 id, StockRefusalReason already,
                                const QString& failedText)
{
    OwnStockStateChange how;
    how.already = already;
    how.icon = OutcomeIcon::Information;
    how.failedText = failedText;
    return changeOwnStockDocumentState(conn, requestTable, change, id, how);
}

// The request's mark set (`audits`) or emptied and its lines' quantities reserved on their
// materials or given back, in one procedure: on a server the owner's function, which asks the
// audit right itself (an operator's login writes neither the mark nor the reservation). Answers 1
// where the mark changed, 0 where it did not (the state change reads why in the same
// transaction); the unaudit of a request an issue names, and a reservation beyond its column
// (at the request's first line of that material), are refused in the window's words.
int markAndReserve(Connection& c, qint64 id, const QString& auditor, bool audits)
{
    static const ProcedureText& procedure = server::procedureText(QStringLiteral("issue_request_audit"));
    try {
        return runProcedure(c, procedure, {{"id", id}, {"auditor", auditor.trimmed()}, {"audits", audits ? 1 : 0}});
    } catch (const ProcedureRefusal& r) {
        if (r.refusal() == QLatin1String("used"))
            throw StockRefusal {stockRefusal(usedUnauditText, OutcomeIcon::Information)};
        if (r.refusal() == QLatin1String("overflow"))
            throw StockRefusal {
                stockRefusal(entryLineTooLongText(r.value(QStringLiteral("line")).toInt()), OutcomeIcon::Information)};
        throw;
    }
}

}   // namespace

StockOutcome auditIssueRequest(Connection& conn, qint64 id, const QString& operatorName)
{
    StateTransition audit = StateTransition::setting(QStringLiteral("Checker"), operatorName, alreadyAuditedText);
    audit.conditions = {{QStringLiteral("mrpflag"), false, QStringLiteral("该单据是系统传递单据,不能审核!"), true}};
    audit.written = [&](Connection& c, qint64 request) { return markAndReserve(c, request, operatorName, true); };
    return changeRequestState(conn, audit, id, StockRefusalReason::AlreadyAudited, documentAuditFailedText);
}

StockOutcome unauditIssueRequest(Connection& conn, qint64 id)
{
    StateTransition unaudit = StateTransition::clearing(QStringLiteral("Checker"), noLongerAuditedText);
    unaudit.conditions = {{QStringLiteral("mrpflag"), false, QStringLiteral("该单据是系统传递单据,不能弃审!"), true}};
    unaudit.written = [](Connection& c, qint64 request) { return markAndReserve(c, request, QString(), false); };
    return changeRequestState(conn, unaudit, id, StockRefusalReason::NotAudited, documentUnauditFailedText);
}

QString issueRequestChangeRefusal(Connection& conn, qint64 id)
{
    if (requestHold(conn, id) == RequestHold::SystemMade)
        return systemMadeText;
    if (const QString why = ownDocumentChangeRefusal(conn, issueRequestTables(), id); !why.isEmpty())
        return why;
    return systemOrUsedRefusal(conn, id);
}

const LinkKind& issueFromRequest()
{
    static const LinkKind k = [] {
        LinkKind l;
        l.header = QStringLiteral("Kf_IssueMain");
        l.lines = QStringLiteral("Kf_IssueSub");
        l.idColumn = QStringLiteral("IssueMainId");
        l.lineColumn = QStringLiteral("IssueSubId");
        l.materialColumn = QStringLiteral("MNumber");
        l.announced = QStringLiteral("COALESCE(IssueQuan, 0)");
        l.savedColumn = QStringLiteral("factIssueQuan");
        l.openCondition = QStringLiteral("TRIM(COALESCE(Checker, '')) <> ''");
        return l;
    }();
    return k;
}

qint64 openIssueRequest(Connection& conn, const QString& number)
{
    return findOpenSource(conn, issueFromRequest(), QStringLiteral("BillNum"), number.trimmed());
}

RecordSet issueRequestViewRows(Connection& conn, qint64 id)
{
    return conn.query(QStringLiteral("SELECT * FROM KF_V_IssueApply WHERE IssueMainId = ? ORDER BY IssueSubId"), {id});
}

RecordSet issueRequestTarget(Connection& conn, const QString& text, bool costObject)
{
    return conn.query(costObject
                          ? QStringLiteral("SELECT costobjectcode, costobjectname FROM KF_costobject "
                                           "WHERE costobjectcode = ? OR costobjectname = ?")
                          : QStringLiteral("SELECT projectcode, projectname FROM KF_project WHERE projectcode = ? "
                                           "OR projectname = ?"),
                      {text, text}, 1);
}

}   // namespace qorv
