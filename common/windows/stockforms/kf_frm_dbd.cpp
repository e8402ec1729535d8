#include "common/windows/stockforms/kf_frm_dbd.h"
#include "common/documents/values/document_words.h"
#include "common/windows/stockforms/layout_key.h"

#include "common/forms/controls/ftextbox.h"
#include "common/forms/docform/outcome_answer.h"
#include "common/forms/docform/own_document_form.h"
#include "common/forms/frame/library_frame.h"
#include "platform/compat/text_routines.h"
#include "common/documents/stock/line_rules.h"
#include "common/documents/stock/stock_transfer.h"
#include "platform/compat/dates.h"
#include "platform/compat/numbers.h"
#include "platform/db/record_set.h"

namespace qorv {

namespace {

using B = KF_FrmDBD::Box;

const StoredHeaderField kHeaderFields[] = {
    {B::NumberBox, "BillNum"},
    {B::DateBox, "BillDate", nullptr, StoredHeaderField::Date},
    {B::DeptOutBox, "DeptName1", "DeptCode1"},
    {B::DeptInBox, "DeptName2", "DeptCode2"},
    {B::WhOutBox, "WhName1", "WhCode1"},
    {B::WhInBox, "WhName2", "WhCode2"},
    {B::OutClassBox, "OutclassName", "Outclass"},
    {B::InClassBox, "InclassName", "Inclass"},
    {B::PersonBox, "PersonName", "PersonCode"},
    {B::ProjectBox, "PrjName", "PrjCode"},
    {B::RemarkBox, "Remark"},
    {B::PosterBox, "ChalkitupMan", nullptr, StoredHeaderField::Person},
    {B::AuditorBox, "Checker", nullptr, StoredHeaderField::Person},
    {B::MakerBox, "Maker", nullptr, StoredHeaderField::Person},
};

const StoredCodeField kCodeFields[] = {
    {KF_FrmDBD::AreaOutCode, "MArea1"},
    {KF_FrmDBD::BatchFlag, "Ispcgl", true},
    {KF_FrmDBD::AreaInCode, "MArea2"},
    {KF_FrmDBD::AssiUnitCode, "AssiUnitCode"},
    {KF_FrmDBD::AssiUnitFlag, "IsAssiUnit", true},
    {KF_FrmDBD::GradeCode, "GradeCode"},
};

const StoredLineField kLineFields[] = {
    {"001", "MNumber", StoredLineField::Always},      {"002", "MName", StoredLineField::Always},
    {"003", "Model", StoredLineField::Always},        {"004", "PrimaryUnitName", StoredLineField::Always},
    {"005", "MAreaName1", StoredLineField::Always},   {"006", "MAreaName2", StoredLineField::Always},
    {"007", "BatchNum", StoredLineField::Always},     {"008", "Quan", StoredLineField::NotZero},
    {"009", "PlanPrice", StoredLineField::NotZero},   {"010", "Price", StoredLineField::NotZero},
    {"011", "PlanMoney", StoredLineField::NotZero},   {"012", "EMoney", StoredLineField::NotZero},
    {"014", "AssiUnitName", StoredLineField::Always}, {"015", "ConverRate1", StoredLineField::NotZero},
    {"016", "AssiQuan", StoredLineField::NotZero},    {"017", "ConverRate2", StoredLineField::NotZero},
    {"018", "GradeName", StoredLineField::Always},
};

// A transfer request's line as the fill writes it (Kf_V_MoveApplyBill): the flags and the
// auxiliary unit in the hidden columns, the plain values in the cells, zeros left empty.
const StoredCodeField kRequestCodeFields[] = {
    {KF_FrmDBD::BatchFlag, "ispcgl", true},
    {KF_FrmDBD::ShelfLifeFlag, "isbzqgl", true},
    {KF_FrmDBD::AssiUnitCode, "AssiUnitCode"},
    {KF_FrmDBD::AssiUnitFlag, "IsAssiUnit", true},
};

const StoredLineField kRequestLineFields[] = {
    {"001", "MNumber", StoredLineField::Always},      {"002", "MName", StoredLineField::Always},
    {"003", "Model", StoredLineField::Always},        {"004", "PrimaryUnitName", StoredLineField::Always},
    {"014", "AssiUnitName", StoredLineField::Always}, {"008", "Quantity", StoredLineField::NotZero},
    {"009", "PlanPrice", StoredLineField::NotZero},   {"015", "ConverRate1", StoredLineField::NotZero},
    {"017", "ConverRate2", StoredLineField::NotZero}, {"016", "AssiQuan", StoredLineField::NotZero},
};

using Steps = CellSteps;
constexpr StockSide In = StockSide::In;

// The transfer's cells and line by the stock stack's steps: the outgoing warehouse's goods area
// "005" and stock, the incoming one's goods area "006"; the login date bounds the expiry date.
StockLineRules transferRules()
{
    StockLineRules r;
    StockRulePlaces& p = r.places;
    p.area = key("005");
    p.batch = key("007");
    p.price = key("010");
    p.amount = key("012");
    p.expiry = key("013");
    p.grade = key("018");
    p.dateBox = -1;
    p.projectBox = KF_FrmDBD::ProjectBox;
    p.receipt = false;
    p.incoming = {KF_FrmDBD::WhInBox, key("006"), KF_FrmDBD::AreaInCode, QStringLiteral("请先输入转入货区!")};
    r.texts.areaFirst = QStringLiteral("请先输入转出货区!");
    r.texts.batchMissing = QStringLiteral("此物料是批次管理，批号不能为空!");
    r.texts.expiryTooEarly = QStringLiteral("失效日期不能小于系统登录日期!");
    r.texts.assiUnitUnknown = QStringLiteral("此辅单位不存在!");
    r.materialFirstSaid = QStringLiteral("请先输入物料编码!");
    r.warehouseFirst = QStringLiteral("请先输入转入仓库!");
    r.clearedWithMaterial = {key("014"), key("015"), key("017")};
    r.materialEffects = {MaterialEffect::EmptiesUnitCode, MaterialEffect::PlanPriceOfPlanMode};
    r.lotCells = LotCellsOnMaterial::Kept;
    r.amounts.priceFromAmount = true;
    r.amounts.rateRewritesPlanAmount = false;
    const Steps areasFirst {
        CellStep::MaterialFirst, CellStep::AreaFirstKeepsQuantity, {CellStep::AreaFirstKeepsQuantity, In}};
    r.cells[key("001")] = {CellStep::TakeMaterial,   CellStep::TypedOnly,       CellStep::RecomputeQuantity,
                           CellStep::RecomputePrice, CellStep::RecomputeAmount, CellStep::PlanZerosEmptied};
    r.cells[key("005")] = {
        CellStep::TakeArea, {CellStep::WarehouseTypedOnly, In}, {CellStep::AreaFirstKeepsQuantity, In}};
    r.cells[key("006")] = {{CellStep::TakeArea, In}};
    r.cells[key("007")] =
        Steps {CellStep::UsedLineOnly} + areasFirst + Steps {CellStep::BatchApplies, CellStep::BatchKnown};
    r.cells[key("008")] = Steps {CellStep::UsedLineOnly,
                                 CellStep::TypedOnly,
                                 CellStep::MaterialFirst,
                                 CellStep::AreaFirstKeepsQuantity,
                                 {CellStep::WarehouseFirst, In},
                                 {CellStep::AreaFirstKeepsQuantity, In},
                                 CellStep::BatchFirstKeepsQuantity,
                                 CellStep::SignsAgree,
                                 CellStep::StockCover,
                                 CellStep::StockLevel,
                                 CellStep::Recompute};
    r.cells[key("010")] = {CellStep::Recompute};
    r.cells[key("012")] = {CellStep::SignsAgree, CellStep::Recompute};
    r.cells[key("013")] = {CellStep::MaterialFirstSaidEvenEmpty, CellStep::TypedOnly, CellStep::Expiry};
    r.cells[key("014")] = {CellStep::MaterialFirstSaidEvenEmpty, CellStep::TakeAssiUnitShowsName, CellStep::TypedOnly,
                           CellStep::AssiQuantityOfUnit};
    for (const char* rate : {"015", "017"})
        r.cells[key(rate)] = {CellStep::TypedOnly, CellStep::Recompute};
    r.cells[key("016")] = {CellStep::TypedOnly, CellStep::UnitRatesTyped,    CellStep::NonZeroOnly,
                           CellStep::Recompute, CellStep::RecomputeQuantity, CellStep::StockCover};
    r.cells[key("018")] = {CellStep::TakeGrade, CellStep::StockCover, CellStep::StockLevel};
    r.line = {LineCheck::FirstColumn, LineCheck::Batch, LineCheck::Grade, LineCheck::AssiUnit, LineCheck::OtherColumns};
    return r;
}

}   // namespace

StockFormOptions KF_FrmDBD::transferOptions()
{
    // The transfers of the login date.
    StockFormOptions o = ownTableDayStockOptions(transferBillCode, QStringLiteral("Kf_DBD_edit"),
                                                 QStringLiteral("Kf_DBD_check"), QStringLiteral("KF_V_DBD"),
                                                 QStringLiteral("MoveMainID"), QStringLiteral("KF_MoveMain"));
    o.keyTips.insert(QStringLiteral("dy"), QStringLiteral("点击或按Ctrl+P打印 "));
    o.boxColumns = {{RemarkBox, QStringLiteral("KF_MoveMain"), QStringLiteral("Remark")}};
    OwnDocumentBoxes {MakerBox, AuditorBox, DateBox, NumberBox}.setInto(o);
    o.storedTables = &transferTables();
    o.dateBox = DateBox;
    o.enterLimit = 11;   // Enter moves on from a box of tab index below 11
    o.projectBox = ProjectBox;
    o.warehouseBox = WhOutBox;   // the lines' stock is the outgoing warehouse's
    o.warehouseAsk = LineGridOptions::WarehouseAsk::TypingOrDoubleClick;
    o.stockColumns = {AreaOutCode, BatchFlag, ShelfLifeFlag, AssiUnitCode, AssiUnitFlag, GradeCode};
    // Quantity "008", price "010", amount "012", plan price "009", plan amount "011".
    o.lineKeys.quantity = key("008");
    o.lineKeys.price = key("010");
    o.lineKeys.amount = key("012");
    o.lineKeys.planPrice = key("009");
    o.lineKeys.planAmount = key("011");
    // A cell's lookup lists what the outgoing warehouse holds; the batches start from the line's
    // material, the auxiliary units are the material's.
    o.cellWarehouseBoxes = {{key("006"), WhInBox}};   // the incoming goods area is the incoming warehouse's
    o.batchLookup = QStringLiteral("KF_BatchHelp");
    return o;
}

KF_FrmDBD::KF_FrmDBD(LibraryFrame& frame, QWidget* parent) : StockEntryForm(frame, transferOptions(), parent)
{
    setObjectName(QStringLiteral("KF_FrmDBD"));
    setLineRules(transferRules());
}

// A short request number is completed by the transfer requests' numbering rule before the box's
// check looks the request up.
void KF_FrmDBD::headerLeaving(int box)
{
    if (box == RequestBox)
        completeShortNumber(RequestBox, QStringLiteral("1418"));
}

void KF_FrmDBD::headerAccepted(int box)
{
    DocumentEntryForm::headerAccepted(box);
    if (box == WhOutBox || box == WhInBox) {
        warehouseApplied(box == WhInBox);
        return;
    }
    if (box != RequestBox || header().checkingAll())
        return;
    if (header().text(RequestBox).trimmed().isEmpty()) {
        // An emptied request box starts a new transfer, as the new key does.
        if (state() != State::Browse)
            NewDocument();
        return;
    }
    if (!header().tag(RequestBox).trimmed().isEmpty())
        FillFromRequest();
}

void KF_FrmDBD::showColumn(const char* layoutKey, bool shown)
{
    const int c = lines().findColumn(key(layoutKey));
    if (c >= 0)
        lines().setColHidden(c, !shown);
}

// The columns a transfer's warehouses and price mode show: each side's goods area as its
// warehouse keeps areas, the plan price and amount under the plan price method.
void KF_FrmDBD::showTransferColumns(bool areasOut, bool areasIn, const QString& priceMode)
{
    showColumn("005", areasOut);
    showColumn("006", areasIn);
    const bool plan = priceMode.trimmed() == planPriceMode;
    showColumn("009", plan);
    showColumn("011", plan);
}

// A warehouse box applied (accepted, or emptied): the warehouse found by code or name shows
// its side's goods-area column (goods areas kept) and the plan columns by its price mode, the
// incoming one's price mode becomes the transfer's; that side's goods areas are emptied on
// every row whether it is found or not.
void KF_FrmDBD::warehouseApplied(bool incoming)
{
    const QString typed = header().text(incoming ? WhInBox : WhOutBox).trimmed();
    const RecordSet rs = warehouseByCodeOrName(connection(), typed);
    if (!rs.isEmpty()) {
        const QString mode = rs.first().string("PriceMode").trimmed();
        if (incoming)
            setPriceMode(mode);
        if (frame().stockOptions().KF_Area == 1)
            showColumn(incoming ? "006" : "005", rs.first().toBool("ishqgl"));
        const bool plan = mode == planPriceMode;
        showColumn("009", plan);
        showColumn("011", plan);
    }
    LineGrid& g = lines();
    for (int row = g.fixedRows(); row < g.rows(); ++row) {
        setCell(row, key(incoming ? "006" : "005"), QString());
        g.setTextMatrix(row, incoming ? AreaInCode : AreaOutCode, QString());
    }
    g.placeSumGrid();
}

void KF_FrmDBD::FillFromRequest()
{
    LineGrid& g = lines();
    HeaderBoxPanel& h = header();
    // The request's lines in their line order.
    const RecordSet rs = transferRequestLines(connection(), h.tag(RequestBox).trimmed().toLongLong());
    g.hideEditor();
    g.setRows(g.fixedRows());
    if (rs.isEmpty()) {
        g.ensureRows();
        g.placeSumGrid();
        return;
    }
    const Row first = rs.first();
    const auto text = [](const Row& r, const char* column) { return r.string(column).trimmed(); };
    setPriceMode(text(first, "PriceMode2"));
    showTransferColumns(first.toInt("ishqgl1") != 0, first.toInt("ishqgl2") != 0, priceMode());
    if (!first.isNull("BillDate"))
        h.setText(DateBox, first.date("BillDate").toString(QStringLiteral("yyyy-MM-dd")));
    const struct
    {
        int box;
        const char *code, *name;
    } boxes[] = {{DeptOutBox, "OutDeptCode", "OutDeptName"},
                 {DeptInBox, "InDeptCode", "InDeptName"},
                 {WhOutBox, "OutWhCode", "OutWhName"},
                 {WhInBox, "InWhCode", "InWhName"},
                 {PersonBox, "PersonCode", "PersonName"}};
    for (const auto& b : boxes) {
        if (!h.hasBox(b.box))
            continue;
        h.setTag(b.box, text(first, b.code));
        h.setText(b.box, text(first, b.name));
    }
    if (h.hasBox(RemarkBox))
        h.setText(RemarkBox, text(first, "remark"));
    if (h.hasBox(MakerBox))
        h.setText(MakerBox, TextAfterLastDot(text(first, "maker")));
    // The warehouses come from the request.
    for (int box : {int(WhOutBox), int(WhInBox)})
        if (h.hasBox(box))
            h.box(box)->setEnabled(false);

    for (const Row& r : rs) {
        const int row = appendStoredLine(r, kRequestCodeFields, kRequestLineFields, false);
        // The plan amount is the request's quantity at its plan price, written unrounded.
        const double planPrice = r.toDouble("PlanPrice");
        if (planPrice != 0)
            setCell(row, key("011"), numberText(r.toDouble("Quantity") * planPrice));
    }
    g.ensureRows();
    g.placeSumGrid();
    g.updateSums();
}

KF_FrmDBD::~KF_FrmDBD() = default;

bool KF_FrmDBD::showDocument(qint64 id)
{
    // The header's boxes are shown once the price mode and the columns are the stored ones.
    const RecordSet rs = showStoredHeader(transferViewRows(connection(), id));
    if (rs.isEmpty())
        return false;
    const Row first = rs.first();
    setPriceMode(first.string("PriceMode2").trimmed());
    showTransferColumns(first.toBool("ishqgl1"), first.toBool("ishqgl2"), priceMode());
    issueBillId_ = first.toInt64("OutMainId");
    showHeaderFields(first, kHeaderFields);
    for (const Row& r : rs) {
        const int row = appendStoredLine(r, kCodeFields, kLineFields, false);
        if (!r.isNull("InvalidDate"))
            setCell(row, key("013"), r.date("InvalidDate").toString(QStringLiteral("yyyy-MM-dd")));
    }
    return true;
}

// A new transfer shows the number its save would take (the counter is not moved) and the login
// date.
void KF_FrmDBD::fillNewDocument() { showNewNumberAndDate(*this, formOptions().dateBox); }

void KF_FrmDBD::VisulGrid()
{
    const StockOptions& o = frame().stockOptions();
    showColumn("005", o.KF_Area != 0);
    showColumn("006", o.KF_Area != 0);
    showColumn("007", o.KF_Batch == 1);
    lines().placeSumGrid();
}

QString KF_FrmDBD::changeRefusal(qint64 id) { return transferChangeRefusal(connection(), id); }

Transfer KF_FrmDBD::transferFromForm()
{
    LineGrid& g = lines();
    Transfer t;
    TransferHeader& d = t.header;
    d.id = documentId();
    d.storedVersion = shownVersion();
    d.billNum = boxText(NumberBox);
    d.date = parseDateText(boxText(DateBox)).value_or(QDate());
    d.deptOut = boxCode(DeptOutBox);
    d.deptIn = boxCode(DeptInBox);
    d.whOut = boxCode(WhOutBox);
    d.whIn = boxCode(WhInBox);
    d.classOut = boxCode(OutClassBox);
    d.classIn = boxCode(InClassBox);
    d.person = boxCode(PersonBox);
    d.project = boxCode(ProjectBox);
    d.remark = boxText(RemarkBox);
    for (int row : savedRows()) {
        auto num = [&](const char* c) { return cellNumber(row, c); };
        StockLine l;
        l.material = cell(row, key("001")).trimmed();
        l.area = cell(row, key("005")).trimmed().isEmpty() ? QString() : g.textMatrix(row, AreaOutCode).trimmed();
        l.areaIn = cell(row, key("006")).trimmed().isEmpty() ? QString() : g.textMatrix(row, AreaInCode).trimmed();
        l.batch = cell(row, key("007")).trimmed();
        l.quantity = num("008");
        l.planPrice = num("009");
        l.price = num("010");
        l.planAmount = num("011");
        l.amount = num("012");
        l.expiry = parseDateText(cell(row, key("013")).trimmed()).value_or(QDate());
        l.assiUnit = g.textMatrix(row, AssiUnitCode).trimmed();
        l.rate1 = num("015");
        l.assiQuantity = num("016");
        l.rate2 = num("017");
        l.grade = cell(row, key("018")).trimmed().isEmpty() ? QString() : g.textMatrix(row, GradeCode).trimmed();
        l.batchManaged = flagOn(row, BatchFlag);
        l.hasAssiUnit = flagOn(row, AssiUnitFlag);
        t.lines.append(l);
    }
    return t;
}

TransferContext KF_FrmDBD::context()
{
    TransferContext ctx;
    ctx.options = frame().stockOptions();
    ctx.operatorName = frame().login().OperatorName;
    ctx.accYear = frame().login().AccYear;
    ctx.accPeriod = frame().login().Period;
    ctx.loginDate = frame().login().LoginDate;
    const int inArea = lines().findColumn(key("006"));
    ctx.inAreaShown = inArea >= 0 && !lines().colHidden(inArea);
    return ctx;
}

DocumentResult KF_FrmDBD::saveDocument()
{
    if (!markedLinesComplete())
        return DocumentResult::refused(QString());
    Transfer t = transferFromForm();
    const StockOutcome r = saveTransfer(connection(), t, context());
    // The generated issue's id is kept before the number and the message are shown.
    if (r.ok())
        issueBillId_ = t.header.issueId;
    return savedAnswer(r, t.header.id, t.header.billNum);
}

DocumentResult KF_FrmDBD::deleteDocument(qint64 id)
{
    return outcomeAnswer(*this, deleteTransfer(connection(), id), id);
}

DocumentResult KF_FrmDBD::auditDocument(qint64 id)
{
    return outcomeAnswer(*this, auditTransfer(connection(), id, context()), id);
}

DocumentResult KF_FrmDBD::unauditDocument(qint64 id)
{
    return outcomeAnswer(*this, unauditTransfer(connection(), id, context()), id);
}

// ------------------------------------------------------------------ line cells

// The transfer's lines take stock out of the outgoing warehouse under its generated issue.
qint64 KF_FrmDBD::stockDocumentId() { return issueBillId_; }

}   // namespace qorv
