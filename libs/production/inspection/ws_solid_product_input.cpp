#include "libs/production/inspection/ws_solid_product_input.h"

#include "common/forms/controls/ftextbox.h"
#include "common/forms/docform/state_answer.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/operator_tests.h"
#include "platform/compat/text_routines.h"
#include "common/documents/stock/line_rules.h"
#include "common/documents/values/failure_texts.h"
#include "platform/compat/dates.h"
#include "platform/compat/format.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/dialogs/dialogs.h"

#include <QAction>

namespace qorv::millvale {

namespace {

using W = WS_SolidProductInput;

const StoredHeaderField kHeaderFields[] = {
    {W::NumberBox, "BillNum"},
    {W::DateBox, "billdate", nullptr, StoredHeaderField::DateOrEmpty},
    {W::DeptBox, "deptname", "deptcode"},
    {W::PersonBox, "personname", "personcode"},
    {W::RemarkBox, "remark"},
    {W::MakerBox, "Maker", nullptr, StoredHeaderField::Person},
    {W::CheckerBox, "Checker", nullptr, StoredHeaderField::Person},
    {W::ApproverBox, "ExecuteChecker", nullptr, StoredHeaderField::Person},
};

const StoredCodeField kCodeFields[] = {{W::AssiUnitCodeCol, "assiunitcode"}};

const StoredLineField kLineFields[] = {
    {"001", "MNumber", StoredLineField::Always},       {"002", "Mname", StoredLineField::Always},
    {"003", "model", StoredLineField::Always},         {"004", "primaryunitname", StoredLineField::Always},
    {"005", "Batchnum", StoredLineField::Always},      {"006", "assiunitname", StoredLineField::Always},
    {"007", "AssiQuantity", StoredLineField::NotZero}, {"009", "PlanQuantity", StoredLineField::NotZero},
    {"010", "gradename", StoredLineField::Always},     {"011", "subremark", StoredLineField::Always},
};

const QString kQuantityShown = QStringLiteral("#,##0.0000");

DocumentResult stateAnswer(const std::function<StateResult()>& change, qint64 id)
{
    return stateChangeAnswer(change, id, saveFailedText);
}

}   // namespace

DocumentFormOptions WS_SolidProductInput::optionsOf(LibraryFrame& frame)
{
    using V = DocumentFormOptions::EntryValue;
    DocumentFormOptions o = ownDocumentOptions(inspectionBillCode, {MakerBox, CheckerBox, DateBox, NumberBox});
    o.storedTables = &inspectionTables();
    o.editRightKey = QStringLiteral("scgl_cpbj_edit");
    o.checkRightKey = QStringLiteral("scgl_cpbj_check");
    o.keyTips = DocumentFormOptions::shortcutTips();
    o.deleteRightKey = QStringLiteral("scgl_cpbjdsc");
    // The requests paged through: those of makers whose role lies below the operator's.
    const QString role = RoleDataCondition(frame, QStringLiteral("Maker"), QString()).where;
    o.entryIdQuery = QStringLiteral("SELECT ApplyIOMainID FROM PP_ApplyIOMain WHERE billcode = ? AND %1 "
                                    "ORDER BY ApplyIOMainID")
                         .arg(role);
    o.entryIdValues = {V::BillCode, V::OperatorCode, V::OperatorCode};
    o.listIdQuery =
        QStringLiteral("SELECT DISTINCT a.ApplyIOMainID FROM PP_V_SolidList a WHERE (%1) AND a.billcode = '2414' AND ")
        + RoleDataCondition(frame, QStringLiteral("a.Maker"), QString()).where
        + QStringLiteral(" ORDER BY a.ApplyIOMainID");
    o.listIdValues = {V::OperatorCode, V::OperatorCode};
    // Every refusal of a change or of a state step is said with the error icon.
    o.changeRefusalIsError = true;
    o.stateRefusalIsError = true;
    o.enterLimit = 17;
    // Delete removes a line from whatever control has the focus; Insert is the grid's alone.
    o.deleteEverywhere = true;
    // The auxiliary unit lookup lists the units of the line's product, narrowed for that one
    // lookup with the product bound.
    o.narrowCellLookups = true;
    o.auxUnitLookup = QStringLiteral("Mrp_AssiUnitHelp");
    o.materialKey = QStringLiteral("001");
    o.saveFailed = saveFailedText;
    o.deleteFailed = QStringLiteral("单据删除过程中出现异常,程序自动恢复保存前状态!");
    o.hiddenKeys = {QStringLiteral("sz")};
    // A new request leaves the line keys as they stood; a modified one has them.
    o.newStateKept = {QStringLiteral("zh"), QStringLiteral("sh")};
    // The four keys open enabled. Adding and modifying turn approval off and browsing leaves
    // it as it stands, so no state turns it on again; no state touches completion.
    o.formKeys = {{QStringLiteral("PZ"), QStringLiteral("批准"), {}, true},
                  {QStringLiteral("QP"), QStringLiteral("弃批"), {}, true},
                  {QStringLiteral("Finish"), QStringLiteral("完成"), {}, true},
                  {QStringLiteral("AbandonFinish"), QStringLiteral("弃完"), {}, true}};
    return o;
}

WS_SolidProductInput::WS_SolidProductInput(LibraryFrame& frame, QWidget* parent)
    : DocumentEntryForm(frame, optionsOf(frame), parent)
{
    setObjectName(QStringLiteral("WS_SolidProductInput"));
}

// ------------------------------------------------------------------ a stored request

bool WS_SolidProductInput::showDocument(qint64 id)
{
    const RecordSet rs = showStoredHeader(
        loadOwnDocument(connection(), inspectionTables(), QStringLiteral("PP_V_SolidList"), id), kHeaderFields);
    if (rs.isEmpty())
        return false;
    LineGrid& grid = lines();
    for (const Row& r : rs) {
        const int row = appendStoredLine(r, kCodeFields, kLineFields, false);
        for (const char* key : {"007", "009"})
            if (const int c = grid.findColumn(QString::fromLatin1(key)); c >= 0 && grid.valueMatrix(row, c) != 0)
                grid.setTextMatrix(row, c, Format(grid.valueMatrix(row, c), kQuantityShown));
    }
    return true;
}

void WS_SolidProductInput::fillNewDocument()
{
    HeaderBoxPanel& h = header();
    // The number asked in the login's accounting year.
    showNewNumberAndDate(*this, DateBox, frame().login().AccYear);
    if (h.hasBox(ApproverBox))
        h.setText(ApproverBox, QString());
}

void WS_SolidProductInput::lockBoxesForModify()
{
    // Who changes the request becomes its maker when saving.
    header().setText(MakerBox, TextAfterLastDot(frame().login().OperatorName));
}

QString WS_SolidProductInput::changeRefusal(qint64 id)
{
    return ownDocumentChangeRefusal(connection(), inspectionTables(), id);
}

// ------------------------------------------------------------------ lines

void WS_SolidProductInput::clearQuantities(int row)
{
    lines().setTextMatrix(row, AssiUnitCodeCol, QString());
    for (const char* key : {"006", "007", "009"})
        setCell(row, QString::fromLatin1(key), QString());
}

void WS_SolidProductInput::showProduct(int row, const WorkOrderProduct& p)
{
    setCell(row, QStringLiteral("001"), p.mnumber);
    setCell(row, QStringLiteral("002"), p.mname);
    setCell(row, QStringLiteral("003"), p.model);
    setCell(row, QStringLiteral("004"), p.unit);
}

bool WS_SolidProductInput::checkChangedCell(int row, int col, const QString& key, const QString& t)
{
    LineGrid& g = lines();
    Connection& conn = connection();
    if (key == QLatin1String("005")) {
        if (t.isEmpty()) {
            showProduct(row, {});
            clearQuantities(row);
        } else {
            const std::optional<WorkOrderProduct> p = productOfWorkOrder(conn, t);
            if (!p)
                return fail(row, inspectionWorkOrderMissingText);
            // A work order without its product material leaves the line as it is.
            if (p->found()) {
                showProduct(row, *p);
                clearQuantities(row);
            }
        }
    } else if (key == QLatin1String("009")) {
        const QString unit = g.textMatrix(row, AssiUnitCodeCol).trimmed();
        if (t.isEmpty()) {
            setCell(row, QStringLiteral("007"), QString());
        } else if (!unit.isEmpty()) {
            if (const std::optional<double> rate = auxiliaryRate(conn, cell(row, QStringLiteral("001")), unit))
                setCell(row, QStringLiteral("007"),
                        Format(g.valueMatrix(row, col) / *rate, QStringLiteral("#,###.0000")));
        }
    } else if (key == QLatin1String("001")) {
        if (t.isEmpty()) {
            showProduct(row, {});
        } else {
            const std::optional<WorkOrderProduct> p = producibleProduct(conn, t);
            if (!p)
                return fail(row, inspectionProductMissingText);
            // The cell keeps what was typed (a code or a name).
            showProduct(row, {t, p->mname, p->model, p->unit});
        }
        clearQuantities(row);
        if (otherLineHolds(row, col, t))
            return fail(row, QStringLiteral("物料编码重复!"));
    } else if (key == QLatin1String("006")) {
        // The auxiliary unit of the line's product, by name or code; its code kept in column 1.
        if (t.isEmpty()) {
            g.setTextMatrix(row, AssiUnitCodeCol, QString());
            setCell(row, QStringLiteral("007"), QString());
        } else {
            const RecordSet rs = findAssiUnit(conn, cell(row, QStringLiteral("001")).trimmed(), t);
            if (rs.isEmpty())
                return fail(row, QStringLiteral("此辅助计量单位不存在!"));
            g.setTextMatrix(row, AssiUnitCodeCol, rs.first().string("AssiUnitCode").trimmed());
            setCell(row, QStringLiteral("006"), rs.first().string("AssiUnitName").trimmed());
            const std::optional<double> rate =
                auxiliaryRate(conn, cell(row, QStringLiteral("001")), rs.first().string("AssiUnitCode"));
            const int plan = g.findColumn(QStringLiteral("009"));
            if (rate && plan >= 0 && g.valueMatrix(row, plan) != 0)
                setCell(row, QStringLiteral("007"),
                        Format(g.valueMatrix(row, plan) / *rate, QStringLiteral("#,###.0000")));
        }
    } else if (key == QLatin1String("010") && !t.isEmpty()) {
        const RecordSet rs = findGrade(conn, t);
        if (rs.isEmpty())
            return fail(row, QStringLiteral("此质量等级不存在!"));
        setCell(row, QStringLiteral("010"), rs.first().string("gradename").trimmed());
    }
    return cellAccepted(row, col);
}

bool WS_SolidProductInput::checkLine(int row)
{
    if (!lineToCheck(row))
        return true;
    LineGrid& g = lines();
    for (int c = g.beginCol(); c < g.cols(); ++c)
        if (!columnRuleHolds(row, c))
            return false;
    return true;
}

// ------------------------------------------------------------------ writes

DocumentResult WS_SolidProductInput::saveDocument()
{
    if (!markedLinesComplete())
        return DocumentResult::refused({});
    HeaderBoxPanel& h = header();
    InspectionRequest r;
    r.id = state() == State::New ? 0 : documentId();
    r.storedVersion = shownVersion();
    r.date = parseDateText(h.text(DateBox).trimmed()).value_or(QDate());
    r.deptCode = h.tag(DeptBox);
    r.personCode = h.tag(PersonBox);
    r.remark = h.text(RemarkBox);
    LineGrid& g = lines();
    const int plan = g.findColumn(QStringLiteral("009")), assi = g.findColumn(QStringLiteral("007"));
    for (int row = g.fixedRows(); row < g.rows() && g.textMatrix(row, 0) == QLatin1String("*"); ++row) {
        InspectionLine l;
        l.product = cell(row, QStringLiteral("001"));
        l.workOrder = cell(row, QStringLiteral("005"));
        l.assiUnitCode = g.textMatrix(row, AssiUnitCodeCol);
        l.assiQuantity = assi >= 0 ? g.valueMatrix(row, assi) : 0;
        l.planQuantity = plan >= 0 ? g.valueMatrix(row, plan) : 0;
        l.remark = cell(row, QStringLiteral("011"));
        const QString grade = cell(row, QStringLiteral("010")).trimmed();
        if (!grade.isEmpty()) {
            const RecordSet rs = findGrade(connection(), grade);
            l.gradeCode = rs.isEmpty() ? QString() : rs.first().string("gradecode");
        }
        r.lines.append(l);
    }

    const OwnSaveResult s = saveInspectionRequest(connection(), r, frame().login().OperatorName);
    if (s.ok())
        frame().ShowMsg(QStringLiteral("单据保存完毕! "), kMsgOk, kIconInformation, this);
    // A value that does not fit its column is said as its line's, the header's as the line one
    // past the last.
    FormAnswer how {inspectionGoneText, true};
    how.headerOverflowLine = int(r.lines.size()) + 1;
    return outcomeAnswer(*this, s, r.id, how);
}

DocumentResult WS_SolidProductInput::deleteDocument(qint64 id)
{
    return ownDeleteAnswer(deleteInspectionRequest(connection(), id), id);
}

DocumentResult WS_SolidProductInput::auditDocument(qint64 id)
{
    return stateAnswer([&] { return auditInspection(connection(), id, frame().login().OperatorName); }, id);
}

DocumentResult WS_SolidProductInput::unauditDocument(qint64 id)
{
    return stateAnswer([&] { return unauditInspection(connection(), id); }, id);
}

// ------------------------------------------------------------------ approval and completion

void WS_SolidProductInput::ApproveDocument()
{
    changeAuditState(QStringLiteral("Mrp_YearPlan_PZ"), [this](qint64 id) {
        return stateAnswer([&] { return approveInspection(connection(), id, frame().login().OperatorName); }, id);
    });
}

void WS_SolidProductInput::UnapproveDocument()
{
    changeAuditState(QStringLiteral("Mrp_YearPlan_PZ"), [this](qint64 id) {
        return stateAnswer([&] { return unapproveInspection(connection(), id); }, id);
    });
}

void WS_SolidProductInput::CompleteDocument()
{
    changeAuditState(
        QString(), [this](qint64 id) { return stateAnswer([&] { return completeInspection(connection(), id); }, id); });
}

void WS_SolidProductInput::UncompleteDocument()
{
    changeAuditState(QString(),
                     [this](qint64 id) { return stateAnswer([&] { return reopenInspection(connection(), id); }, id); });
}

void WS_SolidProductInput::runFormKey(const QString& key)
{
    if (key == QLatin1String("PZ"))
        ApproveDocument();
    else if (key == QLatin1String("QP"))
        UnapproveDocument();
    else if (key == QLatin1String("Finish"))
        CompleteDocument();
    else if (key == QLatin1String("AbandonFinish"))
        UncompleteDocument();
}

void WS_SolidProductInput::toolbarStateSet(const QString& code)
{
    if (code != QLatin1String("20") && code != QLatin1String("30"))
        return;
    for (const char* key : {"PZ", "QP"})
        if (QAction* a = action(QString::fromLatin1(key)))
            a->setEnabled(false);
}

}   // namespace qorv::millvale
