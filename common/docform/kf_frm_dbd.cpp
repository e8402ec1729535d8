#include "common/docform/kf_frm_dbd.h"

#include "common/controls/ftextbox.h"
#include "common/frame/library_frame.h"
#include "common/frame/text_routines.h"
#include "common/numbering/numbering.h"
#include "common/stock/line_rules.h"
#include "common/stock/stock_transfer.h"
#include "platform/compat/dates.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/dialogs/dialogs.h"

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
    {KF_FrmDBD::AreaOutCode, "MArea1"},          {KF_FrmDBD::BatchFlag, "Ispcgl", true},
    {KF_FrmDBD::AreaInCode, "MArea2"},           {KF_FrmDBD::AssiUnitCode, "AssiUnitCode"},
    {KF_FrmDBD::AssiUnitFlag, "IsAssiUnit", true}, {KF_FrmDBD::GradeCode, "GradeCode"},
};

const StoredLineField kLineFields[] = {
    {"001", "MNumber", StoredLineField::Always},     {"002", "MName", StoredLineField::Always},
    {"003", "Model", StoredLineField::Always},       {"004", "PrimaryUnitName", StoredLineField::Always},
    {"005", "MAreaName1", StoredLineField::Always},  {"006", "MAreaName2", StoredLineField::Always},
    {"007", "BatchNum", StoredLineField::Always},    {"008", "Quan", StoredLineField::NotZero},
    {"009", "PlanPrice", StoredLineField::NotZero},  {"010", "Price", StoredLineField::NotZero},
    {"011", "PlanMoney", StoredLineField::NotZero},  {"012", "EMoney", StoredLineField::NotZero},
    {"014", "AssiUnitName", StoredLineField::Always}, {"015", "ConverRate1", StoredLineField::NotZero},
    {"016", "AssiQuan", StoredLineField::NotZero},   {"017", "ConverRate2", StoredLineField::NotZero},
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
    {"001", "MNumber", StoredLineField::Always},       {"002", "MName", StoredLineField::Always},
    {"003", "Model", StoredLineField::Always},         {"004", "PrimaryUnitName", StoredLineField::Always},
    {"014", "AssiUnitName", StoredLineField::Always},  {"008", "Quantity", StoredLineField::NotZero},
    {"009", "PlanPrice", StoredLineField::NotZero},    {"015", "ConverRate1", StoredLineField::NotZero},
    {"017", "ConverRate2", StoredLineField::NotZero},  {"016", "AssiQuan", StoredLineField::NotZero},
};

QString key(const char* k)
{
    return QString::fromLatin1(k);
}

const QString planPriceMode = QStringLiteral("计划价法");

// The transfer's words where the stock stack's rules say them otherwise.
LineRuleTexts transferTexts(bool incoming)
{
    LineRuleTexts t;
    t.areaFirst = incoming ? QStringLiteral("请先输入转入货区!") : QStringLiteral("请先输入转出货区!");
    t.batchMissing = QStringLiteral("此物料是批次管理，批号不能为空!");
    t.expiryTooEarly = QStringLiteral("失效日期不能小于系统登录日期!");
    t.assiUnitUnknown = QStringLiteral("此辅单位不存在!");
    return t;
}

} // namespace

StockFormOptions KF_FrmDBD::transferOptions()
{
    StockFormOptions o;
    o.billCode = transferBillCode;
    o.editRightKey = QStringLiteral("Kf_DBD_edit");
    o.checkRightKey = QStringLiteral("Kf_DBD_check");
    // The transfers of the login date.
    o.entryIdQuery = QStringLiteral("SELECT MoveMainID FROM KF_MoveMain WHERE BillDate = ? ORDER BY MoveMainID");
    o.entryIdValues = {DocumentFormOptions::EntryValue::LoginDate};
    o.listIdQuery = QStringLiteral("SELECT DISTINCT a.MoveMainID FROM KF_V_DBD a WHERE %1 ORDER BY a.MoveMainID");
    o.redBlue = false;
    o.stockLines = false;
    o.requiredHeaderBoxes = true;
    o.numberBox = NumberBox;
    o.dateBox = DateBox;
    o.dateEmptyMessage = QStringLiteral("单据日期不能为空!");
    o.makerBox = MakerBox;
    o.auditorBox = AuditorBox;
    o.firstBox = DateBox;
    o.projectBox = ProjectBox;
    o.warehouseBox = WhOutBox;   // the lines' stock is the outgoing warehouse's
    o.baseData = {stockneeds::anyWarehouse(), stockneeds::units(), stockneeds::materials()};
    o.saveFailed = QStringLiteral("保存过程中出现异常,程序自动恢复保存前状态!");
    o.deleteFailed = QStringLiteral("单据删除过程中出现异常,程序自动恢复保存前状态!");
    o.stockColumns = {AreaOutCode, BatchFlag, ShelfLifeFlag, AssiUnitCode, AssiUnitFlag, GradeCode};
    // Quantity "008", price "010", amount "012", plan price "009", plan amount "011".
    o.lineKeys.quantity = key("008");
    o.lineKeys.price = key("010");
    o.lineKeys.amount = key("012");
    o.lineKeys.planPrice = key("009");
    o.lineKeys.planAmount = key("011");
    o.materialExpiryKey.clear();   // a material taken leaves the expiry date alone
    return o;
}

KF_FrmDBD::KF_FrmDBD(LibraryFrame& frame, QWidget* parent) : StockEntryForm(frame, transferOptions(), parent)
{
    setObjectName(QStringLiteral("KF_FrmDBD"));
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

bool KF_FrmDBD::columnShown(const char* layoutKey)
{
    const int c = lines().findColumn(key(layoutKey));
    return c >= 0 && !lines().colHidden(c);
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
    const RecordSet rs = connection().query(
        QStringLiteral("SELECT PriceMode, ishqgl FROM Gy_Warehouse WHERE WhCode = ? OR WhName = ?"), {typed, typed}, 1);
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
    // The request's lines in their line order (either engine returns the view's rows as it likes).
    const RecordSet rs = connection().query(
        QStringLiteral("SELECT * FROM Kf_V_MoveApplyBill WHERE MoveConsignBillMainID = ? ORDER BY MoveConsignBillSubID"),
        {h.tag(RequestBox).trimmed().toLongLong()});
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
    } boxes[] = {{DeptOutBox, "OutDeptCode", "OutDeptName"}, {DeptInBox, "InDeptCode", "InDeptName"},
                 {WhOutBox, "OutWhCode", "OutWhName"},       {WhInBox, "InWhCode", "InWhName"},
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
    LineGrid& grid = lines();
    const RecordSet rs =
        connection().query(QStringLiteral("SELECT * FROM KF_V_DBD WHERE MoveMainID = ? ORDER BY MoveSubID"), {id});
    grid.setRows(grid.fixedRows());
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

void KF_FrmDBD::fillNewDocument()
{
    if (header().hasBox(DateBox))
        header().setText(DateBox, frame().login().LoginDate.toString(QStringLiteral("yyyy-MM-dd")));
}

QString KF_FrmDBD::changeRefusal(qint64 id)
{
    return transferChangeRefusal(connection(), id);
}

Transfer KF_FrmDBD::transferFromForm()
{
    LineGrid& g = lines();
    Transfer t;
    TransferHeader& d = t.header;
    d.id = documentId();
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
    for (int row = g.fixedRows(); row < g.rows() && g.textMatrix(row, 0) == QLatin1String("*"); ++row) {
        auto num = [&](const char* c) { return Val(cell(row, key(c)).trimmed()); };
        TransferLine l;
        l.material = cell(row, key("001")).trimmed();
        l.areaOut = cell(row, key("005")).trimmed().isEmpty() ? QString() : g.textMatrix(row, AreaOutCode).trimmed();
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

DocumentResult KF_FrmDBD::answer(const StockOutcome& r, qint64 id)
{
    return answerStockOutcome(r, id);
}

DocumentResult KF_FrmDBD::saveDocument()
{
    if (!markedLinesComplete())
        return DocumentResult::refused(QString());
    Transfer t = transferFromForm();
    const StockOutcome r = saveTransfer(connection(), t, context());
    const DocumentResult result = answer(r, t.header.id);
    if (result.ok()) {
        issueBillId_ = t.header.issueId;
        header().setText(NumberBox, t.header.billNum);
        frame().ShowMsg(r.message, kMsgOk, kIconInformation, this);
    }
    return result;
}

DocumentResult KF_FrmDBD::deleteDocument(qint64 id)
{
    return answer(deleteTransfer(connection(), id), id);
}

DocumentResult KF_FrmDBD::auditDocument(qint64 id)
{
    return answer(auditTransfer(connection(), id, context()), id);
}

DocumentResult KF_FrmDBD::unauditDocument(qint64 id)
{
    return answer(unauditTransfer(connection(), id, context()), id);
}

// ------------------------------------------------------------------ line cells

// What the stock stack's line rules read of a transfer: the outgoing warehouse (the incoming
// one for its goods area), the project, the login date (an expiry date may not lie before it),
// whether that side's goods-area column is shown; the lines take stock out of the outgoing
// warehouse under the generated issue.
LineRuleContext KF_FrmDBD::ruleContext(bool incoming)
{
    LineRuleContext ctx{connection(), frame().stockOptions()};
    ctx.keys = ruleKeys(key(incoming ? "006" : "005"), key("007"), key("013"), key("018"));
    ctx.texts = transferTexts(incoming);
    ctx.warehouse = header().tag(incoming ? WhInBox : WhOutBox).trimmed();
    ctx.project = header().tag(ProjectBox).trimmed();
    ctx.date = frame().login().LoginDate;
    ctx.areaShown = columnShown(incoming ? "006" : "005");
    ctx.receipt = false;
    ctx.documentId = issueBillId_;
    return ctx;
}

RuleLine KF_FrmDBD::ruleLine(int row)
{
    const LineGrid& g = lines();
    RuleLine l;
    l.material = cell(row, key("001")).trimmed();
    l.area = cell(row, key("005")).trimmed();
    l.areaCode = g.textMatrix(row, AreaOutCode).trimmed();
    l.batch = cell(row, key("007")).trimmed();
    l.quantity = cell(row, key("008")).trimmed();
    l.amount = cell(row, key("012")).trimmed();
    l.expiry = cell(row, key("013")).trimmed();
    l.grade = cell(row, key("018")).trimmed();
    l.gradeCode = g.textMatrix(row, GradeCode).trimmed();
    l.assiUnit = cell(row, key("014")).trimmed();
    l.assiUnitCode = g.textMatrix(row, AssiUnitCode).trimmed();
    l.rate1 = cell(row, key("015")).trimmed();
    l.rate2 = cell(row, key("017")).trimmed();
    l.assiQuantity = cell(row, key("016")).trimmed();
    l.batchManaged = flagOn(row, BatchFlag);
    l.shelfLife = flagOn(row, ShelfLifeFlag);
    l.hasAssiUnit = flagOn(row, AssiUnitFlag);
    return l;
}

// Says a rule's refusal and opens its cell; true when the rule held.
void KF_FrmDBD::recalc(int row, const char* edited)
{
    LineAmountRules rules;
    rules.priceFromAmount = true;
    rules.rateRewritesPlanAmount = false;
    const LineCells cells{[&](const QString& k) { return cell(row, k); },
                          [&](const QString& k, const QString& t) { setCell(row, k, t); }};
    RecalcLineAmounts(key(edited), cells, frame().numbers(), formOptions().lineKeys, rules);
}

// The material typed (code or name, active): its cells, flags and default auxiliary unit; its
// plan price under the plan price method; the amounts of the line again. Emptied: its names and
// auxiliary unit go.
bool KF_FrmDBD::materialCell(int row, const QString& text)
{
    if (text.isEmpty()) {
        for (const char* k : {"002", "003", "004", "014", "015", "017"})
            setCell(row, key(k), QString());
        lines().setTextMatrix(row, AssiUnitCode, QString());
    } else {
        const RecordSet m = findMaterial(connection(), text);
        if (m.isEmpty()) {
            RuleLine typed;
            typed.material = text;
            return ruleHolds(row, materialKnown(ruleContext(false), typed));
        }
        const QString planPrice = cell(row, key("009"));
        fillLineMaterial(row, m.first(), frame().login().LoginDate);
        if (priceMode() != planPriceMode || m.first().toDouble("planprice") == 0)
            setCell(row, key("009"), planPrice);
        for (const char* k : {"008", "010", "012"})
            recalc(row, k);
    }
    for (const char* k : {"009", "011"})
        if (Val(cell(row, key(k)).trimmed()) == 0)
            setCell(row, key(k), QString());
    return true;
}

// A goods area typed: a leaf area of its side's warehouse, its name shown and its code kept.
bool KF_FrmDBD::areaCell(int row, const QString& text, bool incoming)
{
    if (text.isEmpty())
        return true;
    QString code, name;
    if (!ruleHolds(row, areaInWarehouse(ruleContext(incoming), text, code, name)))
        return false;
    setCell(row, key(incoming ? "006" : "005"), name.trimmed());
    lines().setTextMatrix(row, incoming ? AreaInCode : AreaOutCode, code.trimmed());
    return true;
}

// The outgoing stock of the line's quantity, then (`warn`) its stock-level warning.
bool KF_FrmDBD::stockCell(int row, bool warn)
{
    const LineRuleContext ctx = ruleContext(false);
    const RuleLine line = ruleLine(row);
    double stock = 0;
    if (!ruleHolds(row, stockCovers(ctx, line, stock)))
        return false;
    if (warn)
        if (const QString w = stockLevelWarning(ctx, line, Val(line.quantity), 0); !w.isEmpty())
            frame().ShowMsg(w, kMsgOk, kIconError, this);
    return true;
}

// A quantity needs the material, both goods areas (the incoming warehouse first) and the batch
// before it, agrees in sign with the amount and is within the outgoing stock.
bool KF_FrmDBD::quantityCell(int row)
{
    const LineRuleContext out = ruleContext(false), in = ruleContext(true);
    const RuleLine line = ruleLine(row);
    if (!ruleHolds(row, materialGiven(out, line)) || !ruleHolds(row, areaBeforeQuantity(out, line)))
        return false;
    if (in.areaShown && in.options.KF_Area == 1 && header().text(WhInBox).trimmed().isEmpty()) {
        frame().ShowMsg(QStringLiteral("请先输入转入仓库!"), kMsgOk, kIconError, this);
        header().box(WhInBox)->textField()->setFocus();
        return false;
    }
    RuleLine incoming = line;
    incoming.area = cell(row, key("006")).trimmed();
    if (!ruleHolds(row, areaBeforeQuantity(in, incoming)) || !ruleHolds(row, batchBeforeQuantity(out, line))
        || !ruleHolds(row, signsAgree(out, line, true)))
        return false;
    if (!stockCell(row, true))
        return false;
    recalc(row, "008");
    return true;
}

// The expiry date: said and emptied before a material; under KF_Quan emptied for a material
// without shelf life, else a date not before the login date.
bool KF_FrmDBD::expiryCell(int row)
{
    const StockOptions& o = frame().stockOptions();
    if (cell(row, key("001")).trimmed().isEmpty()) {
        frame().ShowMsg(QStringLiteral("请先输入物料编码!"), kMsgOk, kIconError, this);
        setCell(row, key("013"), QString());
        return true;
    }
    if (o.KF_Quan == 1 && !flagOn(row, ShelfLifeFlag))
        setCell(row, key("013"), QString());
    if (o.KF_Quan != 1 || cell(row, key("013")).trimmed().isEmpty())
        return true;
    return ruleHolds(row, expiryValid(ruleContext(false), ruleLine(row)));
}

// The auxiliary unit typed, of the line's material: its name, code and rates, and the auxiliary
// quantity of the line's quantity; emptied, its code, rates and quantity go.
bool KF_FrmDBD::assiUnitCell(int row, const QString& text)
{
    if (!text.isEmpty() && cell(row, key("001")).trimmed().isEmpty()) {
        frame().ShowMsg(QStringLiteral("请先输入物料编码!"), kMsgOk, kIconError, this);
        setCell(row, key("014"), QString());
        setCell(row, key("015"), QString());
        return true;
    }
    if (const std::optional<CellRefusal> refused = takeAssiUnit(row, text, transferTexts(false).assiUnitUnknown))
        return fail(row, refused->message, refused->key);
    if (text.isEmpty())
        return true;
    const RecordSet u = connection().query(
        QStringLiteral("SELECT AssiUnitName FROM Gy_UnitConver WHERE mnumber = ? AND AssiUnitCode = ?"),
        {cell(row, key("001")).trimmed(), lines().textMatrix(row, AssiUnitCode).trimmed()}, 1);
    if (!u.isEmpty())
        setCell(row, key("014"), u.first().string("AssiUnitName").trimmed());
    const double n = Val(cell(row, key("015")).trimmed()), d = Val(cell(row, key("017")).trimmed());
    setCell(row, key("016"), n != 0 ? numberText(Val(cell(row, key("008")).trimmed()) * d / n) : QString());
    return true;
}

bool KF_FrmDBD::checkCell(int row, int col)
{
    LineGrid& grid = lines();
    if (row < grid.fixedRows())
        return true;
    const QString code = grid.layout().column(col).ColIndex;
    const QString text = grid.textMatrix(row, col).trimmed();
    const bool used = grid.textMatrix(row, 0) == QLatin1String("*");
    const StockOptions& o = frame().stockOptions();
    const auto is = [&code](const char* k) { return code == QLatin1String(k); };
    bool accepted = true;
    if (is("001")) {
        accepted = materialCell(row, text);
    } else if (is("005")) {
        accepted = areaCell(row, text, false);
        if (accepted && o.KF_Area == 1 && !header().text(WhInBox).trimmed().isEmpty() && columnShown("006")
            && cell(row, key("006")).trimmed().isEmpty())
            accepted = fail(row, transferTexts(true).areaFirst, key("006"));
    } else if (is("006")) {
        accepted = areaCell(row, text, true);
    } else if (is("007") && used) {
        const RuleLine line = ruleLine(row);
        RuleLine incoming = line;
        incoming.area = cell(row, key("006")).trimmed();
        accepted = ruleHolds(row, materialGiven(ruleContext(false), line))
                   && ruleHolds(row, areaBeforeQuantity(ruleContext(false), line))
                   && ruleHolds(row, areaBeforeQuantity(ruleContext(true), incoming));
        if (accepted && o.KF_Batch == 1 && !grid.textMatrix(row, BatchFlag).trimmed().isEmpty() && !line.batchManaged)
            setCell(row, key("007"), QString());
        else if (accepted)
            accepted = ruleHolds(row, batchKnown(ruleContext(false), line));
    } else if (is("008") && used && !text.isEmpty()) {
        accepted = quantityCell(row);
    } else if (is("010")) {
        recalc(row, "010");
    } else if (is("012")) {
        RuleLine signs = ruleLine(row);
        signs.amount = text;
        accepted = ruleHolds(row, signsAgree(ruleContext(false), signs, false));
        if (accepted)
            recalc(row, "012");
    } else if (is("013")) {
        accepted = expiryCell(row);
    } else if (is("014")) {
        accepted = assiUnitCell(row, text);
    } else if ((is("015") || is("017")) && !text.isEmpty()) {
        recalc(row, is("015") ? "015" : "017");
    } else if (is("016") && !text.isEmpty()) {
        accepted = ruleHolds(row, unitRatesTyped(ruleContext(false), ruleLine(row)));
        if (accepted && Val(text) != 0) {
            recalc(row, "016");
            recalc(row, "008");
            accepted = stockCell(row, false);
        }
    } else if (is("018")) {
        if (text.isEmpty())
            return true;
        if (const std::optional<CellRefusal> refused = takeGrade(row, text, key("018")))
            return fail(row, refused->message, refused->key);
        accepted = stockCell(row, true);
    }
    return accepted && cellAccepted(row, col);
}

// The line left: the layout's rule of its first column, its batch, its quality grade, its
// auxiliary unit (emptied for a line that keeps none), then the rules of its other columns.
bool KF_FrmDBD::checkLine(int row)
{
    if (!lineToCheck(row))
        return true;
    LineGrid& g = lines();
    const LineRuleContext ctx = ruleContext(false);
    const RuleLine line = ruleLine(row);
    if (!columnRuleHolds(row, g.beginCol()) || !ruleHolds(row, batchGiven(ctx, line)) || !ruleHolds(row, gradeGiven(ctx, line)))
        return false;
    return assiUnitLineHolds(row, ctx, line, {key("014"), key("015"), key("016"), key("017")})
           && otherColumnsHold(row);
}

} // namespace qorv
