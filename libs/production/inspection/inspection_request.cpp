#include "libs/production/inspection/inspection_request.h"

#include "platform/compat/text_routines.h"
#include "common/documents/stock/line_rules.h"
#include "common/documents/stock/unit_conversions.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"

namespace qorv::millvale {

namespace {

const DocumentStateTable& stateTable()
{
    static const DocumentStateTable t {QStringLiteral("PP_ApplyIOMain"), QStringLiteral("ApplyIOMainID")};
    return t;
}

// A state step; a request deleted meanwhile is said in the request's own words.
StateResult step(Connection& conn, const StateTransition& t, qint64 id)
{
    StateResult r = changeDocumentState(conn, stateTable(), t, id);
    if (r.kind == StateResult::Missing)
        r.message = inspectionGoneText;
    return r;
}

QString nameOf(const QString& operatorLabel) { return TextAfterLastDot(operatorLabel).trimmed(); }

WorkOrderProduct productOf(const Row& r)
{
    return {r.string("MNumber").trimmed(), r.string("MName").trimmed(), r.string("model").trimmed(),
            r.string("primaryunitname").trimmed()};
}

}   // namespace

const OwnDocumentTables& inspectionTables()
{
    static const OwnDocumentTables t {
        .billCode = inspectionBillCode,
        .header = QStringLiteral("PP_ApplyIOMain"),
        .lines = QStringLiteral("PP_ApplyIOSub"),
        .idColumn = QStringLiteral("ApplyIOMainID"),
        .numberColumn = QStringLiteral("BillNum"),
        .lineNumberColumn = QStringLiteral("ApplyIOSubID"),
        .stateColumns = {QStringLiteral("Checker")},
        .changeRefusal = inspectionAuditedText,
        .deleteRefusals = {},
        .deleteGuards = {},
        .idBillCode = QStringLiteral("2412"),
    };
    return t;
}

OwnSaveResult saveInspectionRequest(Connection& conn, InspectionRequest& r, const QString& operatorLabel)
{
    OwnDocument doc;
    doc.id = r.id;
    doc.storedVersion = r.storedVersion;
    doc.header = {
        {QStringLiteral("billdate"), r.date.isValid() ? QVariant(r.date) : QVariant(QMetaType(QMetaType::QDate))},
        {QStringLiteral("DeptCode"), r.deptCode.trimmed()},
        {QStringLiteral("PersonCode"), r.personCode.trimmed()},
        {QStringLiteral("remark"), r.remark.trimmed()},
        {QStringLiteral("Maker"), nameOf(operatorLabel)}};
    if (r.id == 0)
        doc.header.append({QStringLiteral("billcode"), inspectionBillCode});
    for (const InspectionLine& l : r.lines)
        doc.lines.append({{QStringLiteral("MNumber"), l.product.trimmed()},
                          {QStringLiteral("BatchNum"), l.workOrder.trimmed()},
                          {QStringLiteral("AssiUnitCode"), l.assiUnitCode.trimmed()},
                          {QStringLiteral("AssiQuantity"), l.assiQuantity},
                          {QStringLiteral("planquantity"), l.planQuantity},
                          {QStringLiteral("GradeCode"), l.gradeCode.trimmed()},
                          {QStringLiteral("subRemark"), l.remark.trimmed()}});
    const OwnSaveResult saved = saveOwnDocument(conn, inspectionTables(), doc);
    if (saved.kind == OwnSaveResult::Done) {
        r.id = doc.id;
        r.number = doc.number;
    }
    return saved;
}

OwnDeleteResult deleteInspectionRequest(Connection& conn, qint64 id)
{
    return deleteOwnDocument(conn, inspectionTables(), id);
}

StateResult auditInspection(Connection& conn, qint64 id, const QString& operatorLabel)
{
    return step(
        conn, StateTransition::setting(QStringLiteral("Checker"), nameOf(operatorLabel), inspectionAlreadyAuditedText),
        id);
}

StateResult unauditInspection(Connection& conn, qint64 id)
{
    StateTransition t = StateTransition::clearing(QStringLiteral("Checker"), inspectionNotAuditedText);
    // A line the finished-product receipt (or another function) took up keeps the audit.
    t.laterDocuments = {
        {QStringLiteral("SELECT 1 FROM PP_ApplyIOSub WHERE ApplyIOMainID = ? AND COALESCE(checkflag, 0) <> 0"),
         inspectionTakenText}};
    return step(conn, t, id);
}

StateResult approveInspection(Connection& conn, qint64 id, const QString& operatorLabel)
{
    return step(conn,
                StateTransition::setting(QStringLiteral("ExecuteChecker"), nameOf(operatorLabel),
                                         inspectionAlreadyApprovedText),
                id);
}

StateResult unapproveInspection(Connection& conn, qint64 id)
{
    return step(conn, StateTransition::clearing(QStringLiteral("ExecuteChecker"), inspectionNotApprovedText), id);
}

StateResult completeInspection(Connection& conn, qint64 id)
{
    StateTransition t = StateTransition::setting(QStringLiteral("IFComplete"), QString());
    t.flag = true;
    t.repeatable = true;
    t.conditions = {{QStringLiteral("IfBuildDemand"), true, inspectionNotGeneratedText, true}};
    return step(conn, t, id);
}

StateResult reopenInspection(Connection& conn, qint64 id)
{
    StateTransition t = StateTransition::clearing(QStringLiteral("IFComplete"), inspectionNotCompleteText);
    t.flag = true;
    return step(conn, t, id);
}

std::optional<WorkOrderProduct> productOfWorkOrder(Connection& conn, const QString& workOrder)
{
    const RecordSet wo =
        conn.query(QStringLiteral("SELECT wlbh FROM YW_printGD WHERE scdh = ?"), {workOrder.trimmed()}, 1);
    if (wo.isEmpty())
        return std::nullopt;
    const QString material = wo.first().string("wlbh").trimmed();
    if (material.isEmpty())
        return WorkOrderProduct {};
    const RecordSet m =
        conn.query(QStringLiteral("SELECT MNumber, MName, model, primaryunitname FROM Gy_Material WHERE MNumber = ?"),
                   {material}, 1);
    return m.isEmpty() ? WorkOrderProduct {} : productOf(m.first());
}

std::optional<WorkOrderProduct> producibleProduct(Connection& conn, const QString& text)
{
    const RecordSet m = findMaterial(conn, text, {.producible = true});
    if (m.isEmpty())
        return std::nullopt;
    return productOf(m.first());
}

std::optional<double> auxiliaryRate(Connection& conn, const QString& product, const QString& assiUnitCode)
{
    const std::optional<UnitRates> rates = auxiliaryUnitRates(conn, product, assiUnitCode);
    if (!rates)
        return std::nullopt;
    const double r1 = rates->baseUnits, r2 = rates->otherUnits;
    // A rate of 0 either way gives no auxiliary quantity rather than a division by zero.
    if (r1 == 0 || r2 == 0)
        return std::nullopt;
    return r1 / r2;
}

}   // namespace qorv::millvale
