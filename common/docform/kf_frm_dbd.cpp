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
    {"018", "GradeCode", StoredLineField::Always},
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
    o.stockColumns = {AreaOutCode, BatchFlag, -1, AssiUnitCode, AssiUnitFlag, GradeCode};
    // Quantity "008", price "010", amount "012", plan price "009", plan amount "011".
    o.lineKeys.quantity = key("008");
    o.lineKeys.price = key("010");
    o.lineKeys.amount = key("012");
    o.lineKeys.planPrice = key("009");
    o.lineKeys.planAmount = key("011");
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

void KF_FrmDBD::FillFromRequest()
{
    LineGrid& g = lines();
    HeaderBoxPanel& h = header();
    const RecordSet rs = connection().query(
        QStringLiteral("SELECT * FROM Kf_V_MoveApplyBill WHERE MoveConsignBillMainID = ?"),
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
    const auto showColumn = [&g](const char* k, bool shown) {
        const int c = g.findColumn(key(k));
        if (c >= 0)
            g.setColHidden(c, !shown);
    };
    showColumn("005", first.toInt("ishqgl1") != 0);
    showColumn("006", first.toInt("ishqgl2") != 0);
    const bool planPrices = text(first, "PriceMode2") == QStringLiteral("计划价法");
    showColumn("009", planPrices);
    showColumn("011", planPrices);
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
    showHeaderFields(rs.first(), kHeaderFields);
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

bool KF_FrmDBD::materialTaken(int row, const QString& text)
{
    if (text.isEmpty()) {
        for (const char* k : {"002", "003", "004"})
            setCell(row, key(k), QString());
        return true;
    }
    const RecordSet found = findMaterial(connection(), text);
    if (found.isEmpty())
        return false;
    const Row m = found.first();
    LineGrid& g = lines();
    g.setTextMatrix(row, 0, QStringLiteral("*"));
    g.setTextMatrix(row, BatchFlag, flagText(m.toBool("ispcgl")));
    g.setTextMatrix(row, AssiUnitFlag, flagText(m.toBool("IsAssiUnit")));
    setCell(row, key("001"), m.string("MNumber").trimmed());
    setCell(row, key("002"), m.string("MName").trimmed());
    setCell(row, key("003"), m.string("model").trimmed());
    setCell(row, key("004"), m.string("primaryunitname").trimmed());
    const double plan = m.toDouble("planprice");
    setCell(row, key("009"), plan == 0 ? QString() : numberText(plan));
    if (frame().stockOptions().KF_Batch == 1 && !m.toBool("ispcgl"))
        setCell(row, key("007"), QString());
    return true;
}

// The goods area (code or name) of the side's warehouse: its name in the cell, its code in the
// side's code column.
bool KF_FrmDBD::areaTaken(int row, const QString& text, bool outgoing)
{
    const QString wh = header().tag(outgoing ? WhOutBox : WhInBox).trimmed();
    const RecordSet rs = connection().query(
        QStringLiteral("SELECT MArea, MAreaName FROM KF_MArea WHERE WhCode = ? AND (MArea = ? OR MAreaName = ?)"),
        {wh, text, text}, 1);
    if (rs.isEmpty())
        return false;
    lines().setTextMatrix(row, outgoing ? AreaOutCode : AreaInCode, rs.first().string("MArea").trimmed());
    setCell(row, key(outgoing ? "005" : "006"), rs.first().string("MAreaName").trimmed());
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
    const QString material = cell(row, key("001")).trimmed();
    if (code == QLatin1String("001")) {
        if (!materialTaken(row, text))
            return fail(row, QStringLiteral("此物料编码不存在!"), key("001"));
    } else if (code == QLatin1String("005") || code == QLatin1String("006")) {
        const bool outgoing = code == QLatin1String("005");
        if (text.isEmpty())
            grid.setTextMatrix(row, outgoing ? AreaOutCode : AreaInCode, QString());
        else if (used && !areaTaken(row, text, outgoing))
            return fail(row, QStringLiteral("此货区不存在!"), code);
    } else if (code == QLatin1String("008") || code == QLatin1String("010") || code == QLatin1String("012")) {
        if (used && !text.isEmpty()) {
            if (material.isEmpty())
                return fail(row, QStringLiteral("请先输入物料!"), key("001"));
            recomputeLine(row, code);
        }
    } else if (code == QLatin1String("018")) {
        if (!text.isEmpty())
            if (const std::optional<CellRefusal> refused = takeGrade(row, text, key("018")))
                return fail(row, refused->message, refused->key);
    }
    return cellAccepted(row, col);
}

bool KF_FrmDBD::checkLine(int row)
{
    return lineRulesHold(row, RuleWords::EmptyMessage);
}

} // namespace qorv
