#include "common/windows/stockforms/kf_frm_mate_out.h"
#include "common/windows/stockforms/layout_key.h"

#include "common/forms/controls/ftextbox.h"
#include "common/forms/docform/line_amounts.h"
#include "common/forms/frame/library_frame.h"
#include "common/documents/numbering/numbering.h"
#include "common/documents/stock/issue_request.h"
#include "common/documents/stock/material_issue.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"

namespace qorv {

namespace {

enum Box { WorkOrderBox = 0, UseBox = 6, RequestBox = 12, OldNumberBox = 14 };

const StoredLineField kLineFields[] = {
    {"001", "MNumber", StoredLineField::Always},       {"002", "MName", StoredLineField::Always},
    {"003", "Model", StoredLineField::Always},         {"004", "PrimaryUnitName", StoredLineField::Always},
    {"014", "AssiUnitName", StoredLineField::Always},  {"021", "OutGasQuan", StoredLineField::NotZero},
    {"007", "QuanIssue", StoredLineField::Signed},     {"008", "Price", StoredLineField::NotZero},
    {"009", "IssueMoney", StoredLineField::Signed},    {"011", "factIssueQuan", StoredLineField::Signed},
    {"016", "Assiissuequan", StoredLineField::Signed}, {"015", "ConverRate1", StoredLineField::NotZero},
    {"017", "ConverRate2", StoredLineField::NotZero},  {"012", "PlanPrice", StoredLineField::NotZero},
    {"013", "PlanMoney", StoredLineField::Signed},
};

StockFormMap issueMap()
{
    StockFormMap m;
    m.warehouse = 1, m.number = 2, m.dept = 3, m.date = 4, m.inOutClass = 5, m.person = 7, m.remark = 8;
    m.maker = 9, m.auditor = 10, m.poster = 11, m.project = 13;
    m.operType = m.business = -1;
    m.grade = key("020");
    m.extraCodes = {{KF_FrmMateOut::LineProject, "ProjectCode"}, {KF_FrmMateOut::CostObject, "CostObjectCode"}};
    m.extraBoxes = {{WorkOrderBox, "IssueNum"},
                    {UseBox, "IssueUseName", "IssueUse"},
                    {RequestBox, "ApplyIOMainCode"},
                    {OldNumberBox, "OldBillNum"}};
    return m;
}

using Steps = CellSteps;

StockLineRules issueLineRules(const StockFormOptions& o, const StockFormMap& m)
{
    StockLineRules r = StockStoreForm::issueRules(o, m);
    const Steps typedInUse {CellStep::TypedOnly, CellStep::UsedLineOnly, CellStep::MaterialFirst};
    r.cells[m.batch] = typedInUse
        + Steps {CellStep::BatchApplies, CellStep::BatchKnown, CellStep::BatchPrice, CellStep::StockAfterBatch};
    r.cells[o.lineKeys.quantity] =
        typedInUse + Steps {CellStep::AreaFirst,  CellStep::BatchFirst, CellStep::QuantityWithinDue,
                            CellStep::StockCover, CellStep::StockLevel, CellStep::Recompute};
    r.cells[m.grade] = {CellStep::TakeGrade, CellStep::StockWithQuantity};
    r.line = {LineCheck::FirstColumn, LineCheck::WarehouseAsked, LineCheck::Area,
              LineCheck::Batch,       LineCheck::Grade,          LineCheck::OtherColumns};
    r.texts = {};
    r.expiryColumn = ExpiryColumn::AsOptions;   // the issue rules hide it
    r.materialEffects << MaterialEffect::AveragePrice;
    r.due.key = key("007");
    r.due.refusal = issueOverRequestText;
    r.due.exceed = DueLimit::Exceed::ByOption;
    return r;
}

}   // namespace

StockStoreFormKind KF_FrmMateOut::issueKind()
{
    StockStoreFormKind k = storeKind(materialIssuePolicy(), QStringLiteral("Kf_V_MateOut"), issueMap(), kLineFields,
                                     QStringLiteral("Kf_MaterialOut"));
    StockFormOptions& o = k.options;
    o.batchLookup = QStringLiteral("KF_BatchHelp");
    o.dateEmptyMessage = QStringLiteral("出库日期不能为空!");
    o.lookupCaller = QStringLiteral("材料出库");
    // The grid is not entered while the warehouse box is enabled and empty.
    o.warehouseBeforeGrid = true;
    o.firstBox = WorkOrderBox;
    o.enterLimit = 16;
    o.stockColumns = {AreaCode, BatchFlag, ShelfLifeFlag, AssiUnitCode, AssiUnitFlag, GradeCode};
    o.lineKeys = {};
    k.rules = issueLineRules(o, k.map);
    k.planColumnsByWarehouse = false;
    return k;
}

KF_FrmMateOut::KF_FrmMateOut(LibraryFrame& frame, QWidget* parent) : StockStoreForm(frame, issueKind(), parent)
{
    setObjectName(QStringLiteral("KF_FrmMateOut"));
}

// A work order typed fills the lines while the issue is entered; a number typed short is
// completed by the numbering rule of the issue requests (a work order's own number stays). An
// audited issue request's number names the request the issue answers (its id in the box's
// tag) and fills the lines with what the request has not yet been issued.
void KF_FrmMateOut::headerAccepted(int box)
{
    HeaderBoxPanel& h = header();
    if (box != WorkOrderBox || h.text(box).trimmed().isEmpty()) {
        if (box == WorkOrderBox)
            h.setTag(box, QString());
        StockStoreForm::headerAccepted(box);
        return;
    }
    Connection& conn = connection();
    const QString typed = h.text(WorkOrderBox).trimmed();
    if (!workOrderExists(conn, typed)) {
        const QString number = ExpandBillNumber(conn, typed, issueRequestBillCode).trimmed();
        if (!number.isEmpty() && number != typed)
            h.setText(WorkOrderBox, number);
    }
    const QString number = h.text(WorkOrderBox).trimmed();
    const qint64 request = workOrderExists(conn, number) ? 0 : openIssueRequest(conn, number);
    if (request == 0 && !workOrderExists(conn, number)) {
        frame().ShowMsg(QStringLiteral("此工单号不存在!"), kMsgOk, kIconError, this);
        h.setText(WorkOrderBox, QString());
        h.setTag(WorkOrderBox, QString());
        h.box(WorkOrderBox)->textField()->setFocus();
        return;
    }
    h.setTag(WorkOrderBox, request != 0 ? QString::number(request) : QString());
    if (state() == State::Browse)
        return;
    if (request != 0) {
        const StockDocument fill = issueFromIssueRequest(conn, request, isRed());
        takeRequestHeader(fill.header);
        showFill(fill);
    } else {
        FillLinesFromWorkOrder();
    }
}

// The issue goes out of the request's warehouse to the department that asked, each box showing
// the name and keeping the code, as its check writes them; the warehouse is taken as a typed one
// is (a warehouse being counted refused, the number it would give shown), and both are judged
// again by their checks at saving. A changed issue keeps its warehouse.
void KF_FrmMateOut::takeRequestHeader(const StockHeader& request)
{
    HeaderBoxPanel& h = header();
    const auto take = [&](int box, const QString& code, const QString& name) {
        if (code.isEmpty() || !h.hasBox(box) || !h.box(box)->Enabled())
            return false;
        h.setText(box, name.isEmpty() ? code : name);
        h.setTag(box, code);
        h.setChecked(box, false);
        return true;
    };
    const StockFormMap m = issueMap();
    take(m.dept, request.dept, request.names.value(QStringLiteral("DeptName")));
    if (take(m.warehouse, request.warehouse, request.names.value(QStringLiteral("WhName"))))
        headerAccepted(m.warehouse);
}

// A new issue takes only a work order its layout's check finds not yet issued.
void KF_FrmMateOut::adjustBoxCheck(int box, QString& sql, QHash<QChar, QVariant>& markers)
{
    StockStoreForm::adjustBoxCheck(box, sql, markers);
    if (box == WorkOrderBox && state() == State::New)
        sql += QStringLiteral(" and IssueFlag=0");
}

void KF_FrmMateOut::FillLinesFromWorkOrder()
{
    const QString workOrder = header().text(WorkOrderBox).trimmed();
    showFill(issueFromWorkOrder(connection(), workOrder, isRed()));
}

// The lines of a source replace the grid's. No source (an unknown work order, one without
// materials) leaves the lines as they are; one without a quantity left to issue leaves none.
void KF_FrmMateOut::showFill(const std::optional<StockDocument>& fill)
{
    LineGrid& g = lines();
    const NumberFormats n = frame().numbers();
    if (fill) {
        g.hideEditor();
        g.clearLines();
        const int areaCol = g.findColumn(key("005"));
        if (frame().stockOptions().KF_Area == 1 && areaCol >= 0)
            g.setColHidden(areaCol, !fill->header.areasKept);
        for (int i = 0; i < fill->lines.size(); ++i) {
            const StockLine& l = fill->lines.at(i);
            const int row = g.fixedRows() + i;
            if (row >= g.rows())
                g.appendEmptyRow();
            g.setTextMatrix(row, 0, QStringLiteral("*"));
            g.setTextMatrix(row, BatchFlag, flagText(l.batchManaged));
            g.setTextMatrix(row, ShelfLifeFlag, flagText(l.shelfLife));
            g.setTextMatrix(row, AssiUnitFlag, flagText(l.hasAssiUnit));
            g.setTextMatrix(row, CostObject, l.extra.value(0).toString().trimmed());
            g.setTextMatrix(row, LineProject, l.extra.value(1).toString().trimmed());
            const QPair<const char*, QString> cells[] = {
                {"001", l.material},
                {"002", l.materialName},
                {"003", l.model},
                {"004", l.unitName},
                {"006", l.batch},
                {"007", priceOrQuantityText(l.quantityDue, n.QuantityDecimals)},
                {"008", l.batch.isEmpty() ? priceOrQuantityText(l.price, n.PriceDecimals) : numberText(l.price)},
                {"009", amountText(l.amount, n.AmountDecimals)},
                {"011", priceOrQuantityText(l.quantity, n.QuantityDecimals)}};
            for (const auto& [k, text] : cells)
                setCell(row, key(k), text);
            g.setRowHeight(row, qRound(g.layout().settings.DataRowHeight));
        }
    }
    g.ensureRows();
    g.placeSumGrid();
    g.updateSums();
}

// A stored issue shows the request it answers as the tag of its number box.
bool KF_FrmMateOut::showDocument(qint64 id)
{
    if (!StockStoreForm::showDocument(id))
        return false;
    const qint64 request = storedIssueRequest(connection(), id);
    header().setTag(WorkOrderBox, request != 0 ? QString::number(request) : QString());
    return true;
}

// The issue's own header columns, and of each line its requested quantity, its outgassed
// quantity, its auxiliary unit's code, its cost object and project.
void KF_FrmMateOut::completeDocument(StockDocument& doc)
{
    // The purpose box checks the purpose list and keeps the code in its tag. An account set of an
    // older template has a plain box there, whose text is the purpose as typed.
    const QString use = boxTag(UseBox).isEmpty() ? boxText(UseBox) : boxTag(UseBox);
    doc.header.extra =
        issueHeaderColumns({.workOrder = boxText(WorkOrderBox),
                            .applyCode = boxText(RequestBox),
                            .issueUse = use,
                            .oldBillNum = boxText(OldNumberBox),
                            .requestId = boxText(WorkOrderBox).isEmpty() ? 0 : boxTag(WorkOrderBox).toLongLong()});
    LineGrid& g = lines();
    for (int i = 0; i < doc.lines.size(); ++i) {
        const int row = g.fixedRows() + i;
        StockLine& l = doc.lines[i];
        l.quantityDue = Val(cell(row, key("007")).trimmed());
        l.outGas = Val(cell(row, key("021")).trimmed());
        l.materialName = cell(row, key("002")).trimmed();
        l.assiUnit = g.textMatrix(row, AssiUnitCode).trimmed();
        l.extra = issueLineColumns(g.textMatrix(row, CostObject), g.textMatrix(row, LineProject));
    }
}

}   // namespace qorv
