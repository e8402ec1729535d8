#include "common/windows/stockforms/kf_frm_issue_apply.h"
#include "common/windows/stockforms/layout_key.h"

#include "common/forms/controls/ftextbox.h"
#include "common/forms/docform/outcome_answer.h"
#include "common/forms/docform/line_amounts.h"
#include "common/forms/frame/library_frame.h"
#include "common/documents/stock/issue_request.h"
#include "common/documents/stock/stock_store.h"
#include "platform/compat/dates.h"
#include "platform/db/record_set.h"

namespace qorv {

namespace {

using B = KF_FrmIssueApply::Box;

const StoredHeaderField kHeaderFields[] = {
    {B::NumberBox, "BillNum"},
    {B::WarehouseBox, "WhName", "WhCode"},
    {B::DateBox, "BillDate", nullptr, StoredHeaderField::Date},
    {B::DeptBox, "DeptName", "DeptCode"},
    {B::UseBox, "IssueUseName", "IssueUse"},
    {B::RemarkBox, "Remark"},
    {B::PersonBox, "PersonName", "PersonCode"},
    {B::ProjectBox, "PrjName", "PrjCode"},
    {B::PosterBox, "ChalkItupMan", nullptr, StoredHeaderField::Person},
    {B::AuditorBox, "Checker", nullptr, StoredHeaderField::Person},
    {B::MakerBox, "Maker", nullptr, StoredHeaderField::Person},
};

const StoredCodeField kCodeFields[] = {
    {KF_FrmIssueApply::CostObjectCode, "CostobjectCode"},
    {KF_FrmIssueApply::ProjectCode, "ProjectCode"},
    {KF_FrmIssueApply::AssiUnitCode, "AssiUnitcode"},
    {KF_FrmIssueApply::AssiUnitFlag, "IsAssiUnit", true},
};

const StoredLineField kLineFields[] = {
    {"001", "MNumber", StoredLineField::Always},      {"002", "MName", StoredLineField::Always},
    {"003", "Model", StoredLineField::Always},        {"004", "PrimaryUnitName", StoredLineField::Always},
    {"005", "IssueQuan", StoredLineField::NotZero},   {"006", "Price", StoredLineField::NotZero},
    {"007", "IssueMoney", StoredLineField::NotZero},  {"008", "CostobjectName", StoredLineField::Always},
    {"009", "ProjectName", StoredLineField::Always},  {"010", "AssiUnitName", StoredLineField::Always},
    {"011", "AssiQuan", StoredLineField::NotZero},    {"012", "ConverRate1", StoredLineField::NotZero},
    {"013", "ConverRate2", StoredLineField::NotZero},
};

using Steps = CellSteps;

// The request's cells and line by the stock stack's steps: a material taken marks its line; the
// amount lasts; every auxiliary refusal of a typed cell opens the unit's cell, a rate of 0
// found when the line is left the line itself.
StockLineRules requestRules()
{
    StockLineRules r;
    StockRulePlaces& p = r.places;
    p.area = p.batch = p.expiry = p.grade = QString();
    p.price = key("006");
    p.amount = key("007");
    p.dateBox = KF_FrmIssueApply::DateBox;
    p.projectBox = KF_FrmIssueApply::ProjectBox;
    p.receipt = false;
    r.materialEffects = {MaterialEffect::EmptiesUnitCode, MaterialEffect::MarksLine};
    r.lotCells = LotCellsOnMaterial::Kept;
    r.rateCellTyped = key("010");
    r.rateCellLeft = QString();
    r.amounts = KF_FrmIssueApply::requestOptions().lineAmounts;
    r.cells[key("001")] = {CellStep::TakeMaterial, CellStep::PriceZerosEmptied, CellStep::RecomputeQuantity,
                           CellStep::RecomputePrice};
    for (const char* c : {"005", "007"})
        r.cells[key(c)] = {CellStep::SignsAgree, CellStep::Recompute};
    r.cells[key("006")] = {CellStep::Recompute};
    r.cells[key("011")] = {CellStep::TypedOnly, CellStep::UnitRatesTyped, CellStep::Recompute,
                           CellStep::RecomputeQuantity};
    r.line = {LineCheck::FirstColumn, LineCheck::AssiUnit, LineCheck::OtherColumns};
    return r;
}

}   // namespace

StockFormOptions KF_FrmIssueApply::requestOptions()
{
    // The requests of the login date.
    StockFormOptions o = ownTableDayStockOptions(
        issueRequestBillCode, QStringLiteral("KF_IssueApply_edit"), QStringLiteral("KF_IssueApply_check"),
        QStringLiteral("KF_V_IssueApply"), QStringLiteral("IssueMainId"), QStringLiteral("Kf_IssueMain"));
    OwnDocumentBoxes {MakerBox, AuditorBox, WarehouseBox, NumberBox}.setInto(o);
    o.storedTables = &issueRequestTables();
    o.dateBox = DateBox;
    // A TabIndex above the highest box index leaves its box where it stands.
    o.headerTabIndexUpToLastBox = true;
    o.projectBox = ProjectBox;
    o.warehouseBox = WarehouseBox;
    // A double click on a new request's grid asks for the warehouse first; typing and F2 do not.
    o.warehouseAsk = LineGridOptions::WarehouseAsk::DoubleClick;
    o.stockColumns = {-1, -1, -1, AssiUnitCode, AssiUnitFlag, -1};
    o.lineKeys.quantity = key("005");
    o.lineKeys.price = key("006");
    o.lineKeys.amount = key("007");
    o.lineKeys.assiUnit = key("010");
    o.lineKeys.assiQuantity = key("011");
    o.lineKeys.rate1 = key("012");
    o.lineKeys.rate2 = key("013");
    o.lineKeys.planPrice = o.lineKeys.planAmount = QString();
    // A request has no expiry date; a cell's lookup lists what the request's warehouse may take,
    // the auxiliary units those of the line's material.
    // The amount lasts; a price typed without a quantity waits for it.
    o.lineAmounts.priceDroppedWithoutQuantity = false;
    o.lineAmounts.amountLasts = true;
    return o;
}

KF_FrmIssueApply::KF_FrmIssueApply(LibraryFrame& frame, QWidget* parent)
    : StockEntryForm(frame, requestOptions(), parent)
{
    setObjectName(QStringLiteral("KF_FrmIssueApply"));
    setLineRules(requestRules());
}

KF_FrmIssueApply::~KF_FrmIssueApply() = default;

bool KF_FrmIssueApply::showDocument(qint64 id)
{
    const RecordSet rs = showStoredHeader(issueRequestViewRows(connection(), id), kHeaderFields);
    if (rs.isEmpty())
        return false;
    for (const Row& r : rs)
        appendStoredLine(r, kCodeFields, kLineFields, false);
    return true;
}

void KF_FrmIssueApply::fillNewDocument() { showNewNumberAndDate(*this, formOptions().dateBox); }

// The purpose is chosen once: a change of the request keeps it.
void KF_FrmIssueApply::lockBoxesForModify()
{
    if (header().hasBox(UseBox))
        header().box(UseBox)->setEnabled(false);
}

QString KF_FrmIssueApply::changeRefusal(qint64 id) { return issueRequestChangeRefusal(connection(), id); }

IssueRequest KF_FrmIssueApply::requestFromForm()
{
    const LineGrid& g = lines();
    IssueRequest r;
    IssueRequestHeader& d = r.header;
    d.id = documentId();
    d.storedVersion = shownVersion();
    d.billNum = boxText(NumberBox);
    d.warehouse = boxCode(WarehouseBox);
    d.date = parseDateText(boxText(DateBox)).value_or(QDate());
    d.dept = boxCode(DeptBox);
    d.issueUse = boxCode(UseBox);
    d.remark = boxText(RemarkBox);
    d.person = boxCode(PersonBox);
    d.project = boxCode(ProjectBox);
    for (int row : savedRows()) {
        auto num = [&](const char* c) { return cellNumber(row, c); };
        StockLine l;
        l.material = cell(row, key("001")).trimmed();
        l.quantity = num("005");
        l.price = num("006");
        l.amount = num("007");
        l.costObject = g.textMatrix(row, CostObjectCode).trimmed();
        l.project = g.textMatrix(row, ProjectCode).trimmed();
        l.assiUnit = cell(row, key("010")).trimmed().isEmpty() ? QString() : g.textMatrix(row, AssiUnitCode).trimmed();
        l.assiQuantity = num("011");
        l.rate1 = num("012");
        l.rate2 = num("013");
        r.lines.append(l);
    }
    return r;
}

DocumentResult KF_FrmIssueApply::saveDocument()
{
    if (!markedLinesComplete())
        return DocumentResult::refused(QString());
    IssueRequest r = requestFromForm();
    const StockOutcome o =
        saveIssueRequest(connection(), r, {frame().login().OperatorName, frame().stockOptions().AssiUnit == 1, {}});
    return savedAnswer(o, r.header.id, r.header.billNum);
}

DocumentResult KF_FrmIssueApply::deleteDocument(qint64 id)
{
    return outcomeAnswer(*this, deleteIssueRequest(connection(), id), id);
}

DocumentResult KF_FrmIssueApply::auditDocument(qint64 id)
{
    return outcomeAnswer(*this, auditIssueRequest(connection(), id, frame().login().OperatorName), id);
}

DocumentResult KF_FrmIssueApply::unauditDocument(qint64 id)
{
    return outcomeAnswer(*this, unauditIssueRequest(connection(), id), id);
}

// A cost object ("008") or a project ("009") typed as code or name: its name in the cell, its
// code in the code column.
bool KF_FrmIssueApply::codeTaken(int row, const QString& text, bool costObject)
{
    const RecordSet rs = issueRequestTarget(connection(), text, costObject);
    if (rs.isEmpty())
        return false;
    lines().setTextMatrix(row, costObject ? CostObjectCode : ProjectCode, rs.first().string(0).trimmed());
    setCell(row, key(costObject ? "008" : "009"), rs.first().string(1).trimmed());
    return true;
}

// A cost object or a project: its lookup; every other cell by the request's steps.
bool KF_FrmIssueApply::checkChangedCell(int row, int col, const QString& code, const QString& text)
{
    if (code != QLatin1String("008") && code != QLatin1String("009"))
        return StockEntryForm::checkChangedCell(row, col, code, text);
    LineGrid& grid = lines();
    const bool costObject = code == QLatin1String("008");
    if (text.isEmpty())
        grid.setTextMatrix(row, costObject ? CostObjectCode : ProjectCode, QString());
    else if (!codeTaken(row, text, costObject))
        return fail(row, costObject ? QStringLiteral("此成本对象不存在!") : QStringLiteral("此工程不存在!"), code);
    return cellAccepted(row, col);
}

}   // namespace qorv
