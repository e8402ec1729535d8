/*
 * Builds the entry form for issue requests on top of StockEntryForm, which receives its settings
 * once, in the constructor. A stored request travels from the view KF_V_IssueApply through the
 * three field tables into header boxes and grid cells; on saving, requestFromForm gathers the same
 * cells into an IssueRequest for the stock functions. Their outcomes come back as a DocumentResult
 * through answerStockOutcome. Edits pass checkCell, a line being left passes checkLine, and both
 * build their rule input with ruleContext and ruleLine. A "*" in column 0 marks a line in use.
 */
#include "common/docform/kf_frm_issue_apply.h"

#include "common/controls/ftextbox.h"
#include "common/docform/line_amounts.h"
#include "common/frame/library_frame.h"
#include "common/stock/issue_request.h"
#include "common/stock/line_rules.h"
#include "common/stock/stock_store.h"
#include "platform/compat/dates.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/dialogs/dialogs.h"

namespace qorv {

namespace {

using B = KF_FrmIssueApply::Box;

// The third entry names the column with the box's code. The five boxes that have one here without
// being a date or person field are the five that requestFromForm reads back with boxCode.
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

// Codes stand in their own columns beside the name the user sees. The entry marked true is a flag,
// read back with flagOn in ruleLine.
const StoredCodeField kCodeFields[] = {
    {KF_FrmIssueApply::CostObjectCode, "CostobjectCode"},
    {KF_FrmIssueApply::ProjectCode, "ProjectCode"},
    {KF_FrmIssueApply::AssiUnitCode, "AssiUnitcode"},
    {KF_FrmIssueApply::AssiUnitFlag, "IsAssiUnit", true},
};

// The three-digit keys are the layout's column codes, the ones checkCell compares with ColIndex.
// Text columns are marked Always, quantities, prices, amounts and rates NotZero.
const StoredLineField kLineFields[] = {
    {"001", "MNumber", StoredLineField::Always},        {"002", "MName", StoredLineField::Always},
    {"003", "Model", StoredLineField::Always},          {"004", "PrimaryUnitName", StoredLineField::Always},
    {"005", "IssueQuan", StoredLineField::NotZero},     {"006", "Price", StoredLineField::NotZero},
    {"007", "IssueMoney", StoredLineField::NotZero},    {"008", "CostobjectName", StoredLineField::Always},
    {"009", "ProjectName", StoredLineField::Always},    {"010", "AssiUnitName", StoredLineField::Always},
    {"011", "AssiQuan", StoredLineField::NotZero},      {"012", "ConverRate1", StoredLineField::NotZero},
    {"013", "ConverRate2", StoredLineField::NotZero},
};

QString key(const char* k)
{
    return QString::fromLatin1(k);
}

} // namespace

// Runs as an argument of the base constructor, before any part of the form exists, so it must not
// use the frame, the grid or the header.
StockFormOptions KF_FrmIssueApply::requestOptions()
{
    StockFormOptions o;
    o.billCode = issueRequestBillCode;
    o.editRightKey = QStringLiteral("KF_IssueApply_edit");
    o.checkRightKey = QStringLiteral("KF_IssueApply_check");
    // The requests of the login date.
    o.entryIdQuery = QStringLiteral("SELECT IssueMainId FROM Kf_IssueMain WHERE BillDate = ? ORDER BY IssueMainId");
    o.entryIdValues = {DocumentFormOptions::EntryValue::LoginDate};
    // The view holds a row for each line of a request, hence DISTINCT: a request with three
    // matching lines is listed once. %1 is the place of the search condition.
    o.listIdQuery =
        QStringLiteral("SELECT DISTINCT a.IssueMainId FROM KF_V_IssueApply a WHERE %1 ORDER BY a.IssueMainId");
    // Requests have no red form, which agrees with the fixed false that showDocument passes to
    // appendStoredLine.
    o.redBlue = false;
    o.stockLines = false;
    o.requiredHeaderBoxes = true;
    o.numberBox = NumberBox;
    o.dateBox = DateBox;
    o.dateEmptyMessage = QStringLiteral("单据日期不能为空!");
    o.makerBox = MakerBox;
    o.auditorBox = AuditorBox;
    o.firstBox = WarehouseBox;
    o.projectBox = ProjectBox;
    o.warehouseBox = WarehouseBox;
    o.baseData = {stockneeds::anyWarehouse(), stockneeds::units(), stockneeds::materials()};
    o.saveFailed = QStringLiteral("保存过程中出现异常,程序自动恢复保存前状态!");
    o.deleteFailed = QStringLiteral("单据删除过程中出现异常,程序自动恢复保存前状态!");
    // The slots go by position: area code, batch flag, shelf-life flag, auxiliary unit code, its
    // flag, grade code. -1 stands for a column this grid does not have.
    o.stockColumns = {-1, -1, -1, AssiUnitCode, AssiUnitFlag, -1};
    // The numbers belong to this form's layout alone. Here "005" is the quantity, while in the
    // material issue "005" is the area and "011" the issued quantity.
    o.lineKeys.quantity = key("005");
    o.lineKeys.price = key("006");
    o.lineKeys.amount = key("007");
    o.lineKeys.assiUnit = key("010");
    o.lineKeys.assiQuantity = key("011");
    o.lineKeys.rate1 = key("012");
    o.lineKeys.rate2 = key("013");
    o.lineKeys.planPrice = o.lineKeys.planAmount = QString();
    // A cell's lookup lists what the request's warehouse may take; the auxiliary units those of
    // the line's material.
    o.narrowCellLookups = true;
    // The amount lasts; a price typed without a quantity waits for it.
    o.lineAmounts.priceDroppedWithoutQuantity = false;
    o.lineAmounts.amountLasts = true;
    return o;
}

KF_FrmIssueApply::KF_FrmIssueApply(LibraryFrame& frame, QWidget* parent)
    : StockEntryForm(frame, requestOptions(), parent)
{
    setObjectName(QStringLiteral("KF_FrmIssueApply"));
}

KF_FrmIssueApply::~KF_FrmIssueApply() = default;

// Returns false when the id has no rows; the grid has already been emptied by then, so no lines of
// the earlier request remain in view.
bool KF_FrmIssueApply::showDocument(qint64 id)
{
    LineGrid& grid = lines();
    const RecordSet rs =
        connection().query(QStringLiteral("SELECT * FROM KF_V_IssueApply WHERE IssueMainId = ? ORDER BY IssueSubId"), {id});
    grid.setRows(grid.fixedRows());
    if (rs.isEmpty())
        return false;
    // The header values repeat on each row of the view, so the first row is enough to fill the
    // boxes.
    showHeaderFields(rs.first(), kHeaderFields);
    for (const Row& r : rs)
        appendStoredLine(r, kCodeFields, kLineFields, false);
    return true;
}

void KF_FrmIssueApply::fillNewDocument()
{
    // The date is the login date, not the computer's clock, written as year-month-day text that
    // requestFromForm parses again. A layout may lack the box, hence the test.
    if (header().hasBox(DateBox))
        header().setText(DateBox, frame().login().LoginDate.toString(QStringLiteral("yyyy-MM-dd")));
}

// The purpose is chosen once: a change of the request keeps it.
void KF_FrmIssueApply::lockBoxesForModify()
{
    if (header().hasBox(UseBox))
        header().box(UseBox)->setEnabled(false);
}

QString KF_FrmIssueApply::changeRefusal(qint64 id)
{
    return issueRequestChangeRefusal(connection(), id);
}

// Reads the form without judging it: an unreadable date becomes a null QDate and the save gets the
// values as they are.
IssueRequest KF_FrmIssueApply::requestFromForm()
{
    LineGrid& g = lines();
    IssueRequest r;
    IssueRequestHeader& d = r.header;
    d.id = documentId();
    d.billNum = boxText(NumberBox);
    d.warehouse = boxCode(WarehouseBox);
    d.date = parseDateText(boxText(DateBox)).value_or(QDate());
    d.dept = boxCode(DeptBox);
    d.issueUse = boxCode(UseBox);
    d.remark = boxText(RemarkBox);
    d.person = boxCode(PersonBox);
    d.project = boxCode(ProjectBox);
    // Stops at the first row without the mark, so used lines have to follow each other from the
    // top: marks on rows 1 and 2 and none on row 3 give two lines.
    for (int row = g.fixedRows(); row < g.rows() && g.textMatrix(row, 0) == QLatin1String("*"); ++row) {
        auto num = [&](const char* c) { return Val(cell(row, key(c)).trimmed()); };
        IssueRequestLine l;
        l.material = cell(row, key("001")).trimmed();
        l.quantity = num("005");
        l.price = num("006");
        l.amount = num("007");
        l.costObject = g.textMatrix(row, CostObjectCode).trimmed();
        l.project = g.textMatrix(row, ProjectCode).trimmed();
        // The unit's code counts only while its name is in the cell. With the name emptied and a
        // code still in the code column, the line goes out without a unit.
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
    // The refusal carries no text of its own, and nothing has been read or written at this point.
    if (!markedLinesComplete())
        return DocumentResult::refused(QString());
    // Not const, because the id and the bill number are read from this header again after the
    // save.
    IssueRequest r = requestFromForm();
    const StockOutcome o =
        saveIssueRequest(connection(), r, {frame().login().OperatorName, frame().stockOptions().AssiUnit == 1, {}});
    const DocumentResult result = answerStockOutcome(o, r.header.id);
    if (result.ok()) {
        // The number goes into its box before the message opens, so the user already sees it
        // behind the message.
        header().setText(NumberBox, r.header.billNum);
        frame().ShowMsg(o.message, kMsgOk, kIconInformation, this);
    }
    return result;
}

DocumentResult KF_FrmIssueApply::deleteDocument(qint64 id)
{
    return answerStockOutcome(deleteIssueRequest(connection(), id), id);
}

// Auditing passes on the operator who is logged in; taking the audit back needs the id alone.
DocumentResult KF_FrmIssueApply::auditDocument(qint64 id)
{
    return answerStockOutcome(auditIssueRequest(connection(), id, frame().login().OperatorName), id);
}

DocumentResult KF_FrmIssueApply::unauditDocument(qint64 id)
{
    return answerStockOutcome(unauditIssueRequest(connection(), id), id);
}

// The line's cells as the stock stack's rules read them.
RuleLine KF_FrmIssueApply::ruleLine(int row)
{
    // The cells stay text instead of going through Val, so a rule can still tell an empty quantity
    // from a typed 0.
    RuleLine l;
    l.material = cell(row, key("001")).trimmed();
    l.quantity = cell(row, key("005")).trimmed();
    l.amount = cell(row, key("007")).trimmed();
    l.assiUnit = cell(row, key("010")).trimmed();
    l.assiQuantity = cell(row, key("011")).trimmed();
    l.rate1 = cell(row, key("012")).trimmed();
    l.rate2 = cell(row, key("013")).trimmed();
    l.hasAssiUnit = flagOn(row, AssiUnitFlag);
    return l;
}

// The rules' keys are the request's; every auxiliary refusal of a typed cell opens the unit's
// cell, and a rate of 0 found when the line is left the line itself.
LineRuleContext KF_FrmIssueApply::ruleContext(bool lineLeft)
{
    LineRuleContext ctx{connection(), frame().stockOptions()};
    // Read from the box at each check, so a warehouse changed in the header counts from the next
    // cell on.
    ctx.warehouse = boxCode(WarehouseBox);
    RuleKeys& k = ctx.keys;
    k.material = key("001");
    k.quantity = key("005");
    k.price = key("006");
    k.amount = key("007");
    k.assiUnit = key("010");
    k.assiQuantity = key("011");
    k.rateNumerator = lineLeft ? QString() : key("010");
    k.rateDenominator = k.rateNumerator;
    return ctx;
}

// Says a rule's refusal and opens its cell; true when there is none.
bool KF_FrmIssueApply::materialTaken(int row, const QString& text)
{
    // An emptied material is accepted: its name, model, unit and auxiliary unit code go with it.
    // False comes back only for a text that no material answers, and the caller gives the message.
    if (text.isEmpty()) {
        for (const char* k : {"002", "003", "004"})
            setCell(row, key(k), QString());
        lines().setTextMatrix(row, AssiUnitCode, QString());
        return true;
    }
    const RecordSet found = findMaterial(connection(), text);
    if (found.isEmpty())
        return false;
    const Row m = found.first();
    LineGrid& g = lines();
    fillDefaultAssiUnit(row, m.string("MNumber").trimmed());
    // Without this mark requestFromForm would stop at the line and leave it out of the request.
    g.setTextMatrix(row, 0, QStringLiteral("*"));
    g.setTextMatrix(row, AssiUnitFlag, flagText(m.toBool("IsAssiUnit")));
    // The stored number replaces what was typed, so the cell holds the material's own number from
    // here on.
    setCell(row, key("001"), m.string("MNumber").trimmed());
    setCell(row, key("002"), m.string("MName").trimmed());
    setCell(row, key("003"), m.string("model").trimmed());
    setCell(row, key("004"), m.string("primaryunitname").trimmed());
    return true;
}

// A cost object ("008") or a project ("009") typed as code or name: its name in the cell, its
// code in the code column.
bool KF_FrmIssueApply::codeTaken(int row, const QString& text, bool costObject)
{
    const RecordSet rs = connection().query(
        costObject ? QStringLiteral("SELECT costobjectcode, costobjectname FROM KF_costobject "
                                    "WHERE costobjectcode = ? OR costobjectname = ?")
                   : QStringLiteral("SELECT projectcode, projectname FROM KF_project WHERE projectcode = ? OR projectname = ?"),
        {text, text}, 1);
    if (rs.isEmpty())
        return false;
    // Both statements return the code first and the name second, so the columns can be read by
    // position whichever table was asked.
    lines().setTextMatrix(row, costObject ? CostObjectCode : ProjectCode, rs.first().string(0).trimmed());
    setCell(row, key(costObject ? "008" : "009"), rs.first().string(1).trimmed());
    return true;
}

bool KF_FrmIssueApply::checkCell(int row, int col)
{
    LineGrid& grid = lines();
    if (row < grid.fixedRows())
        return true;
    // Branches go by the column's key, not its position, so a layout may place the columns in
    // another order.
    const QString code = grid.layout().column(col).ColIndex;
    const QString text = grid.textMatrix(row, col).trimmed();
    const LineRuleContext ctx = ruleContext(false);
    if (code == QLatin1String("001")) {
        if (!materialTaken(row, text))
            return fail(row, ctx.texts.materialUnknown, code);
        // The line's amounts again from what it holds: a price and an amount of 0 are none.
        for (const char* k : {"006", "007"})
            if (Val(cell(row, key(k)).trimmed()) == 0)
                setCell(row, key(k), QString());
        recomputeLine(row, key("005"));
        recomputeLine(row, key("006"));
    } else if (code == QLatin1String("005") || code == QLatin1String("007")) {
        // The sign rule runs before the recomputation, so a refused quantity or amount does not
        // spread to the other cells. The last argument says whether the quantity was the one
        // typed.
        if (!ruleHolds(row, signsAgree(ctx, ruleLine(row), code == QLatin1String("005"))))
            return false;
        recomputeLine(row, code);
    } else if (code == QLatin1String("006")) {
        recomputeLine(row, code);
    } else if (code == QLatin1String("008") || code == QLatin1String("009")) {
        const bool costObject = code == QLatin1String("008");
        // The code has to go with the name, or requestFromForm would still send the old code for a
        // cell that looks empty.
        if (text.isEmpty())
            grid.setTextMatrix(row, costObject ? CostObjectCode : ProjectCode, QString());
        else if (!codeTaken(row, text, costObject))
            return fail(row, costObject ? QStringLiteral("此成本对象不存在!") : QStringLiteral("此工程不存在!"), code);
    } else if (code == QLatin1String("011") && !text.isEmpty()) {
        // The rates are tested first because the quantity is derived through them.
        if (!ruleHolds(row, unitRatesTyped(ctx, ruleLine(row))))
            return false;
        // Two passes, as if the auxiliary quantity and then the quantity had been typed, so that
        // what depends on the quantity follows as well.
        recomputeLine(row, code);
        recomputeLine(row, key("005"));
    }
    // Also reached by columns without a branch above and by an emptied auxiliary quantity.
    return cellAccepted(row, col);
}

// The layout's rule of the first column, the auxiliary unit of a material kept in one (else its
// cells emptied), the layout's rules of the other columns.
bool KF_FrmIssueApply::checkLine(int row)
{
    if (!lineToCheck(row))
        return true;
    LineGrid& g = lines();
    if (!columnRuleHolds(row, g.beginCol()))
        return false;
    const LineRuleContext ctx = ruleContext(true);
    const RuleLine line = ruleLine(row);
    // The && keeps the order: while the auxiliary unit is refused the other columns are not looked
    // at, so the user deals with one refusal at a time.
    return assiUnitLineHolds(row, ctx, line, {key("010"), key("011"), key("012"), key("013")})
           && otherColumnsHold(row);
}

} // namespace qorv
