#include "libs/purchasing/notices/cg_notice_input.h"
#include "libs/purchasing/purchasing_module.h"
#include "libs/purchasing/purchasing_rows.h"

#include "common/forms/controls/ftextbox.h"
#include "common/forms/docform/line_amounts.h"
#include "common/forms/docform/state_answer.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/operator_tests.h"
#include "platform/compat/text_routines.h"
#include "common/documents/stock/line_rules.h"
#include "common/documents/values/failure_texts.h"
#include "platform/compat/dates.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/dialogs/dialogs.h"

#include <algorithm>
#include <QAction>
#include <QLineEdit>
#include <QToolBar>

#include <vector>

namespace qorv::buyvale {

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
// Fixed grid positions left of BeginCol: the material's inspection flag, its batch flag and
// the line's auxiliary unit code.
constexpr int kInspectedCol = 1, kBatchFlagCol = 2, kAssiUnitCodeCol = 5;

// The stored inspection kind of the text the grid shows (empty for none shown).
QString checkTypeOf(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty()                  ? QString()
        : t == QStringLiteral("不检验") ? QStringLiteral("0")
        : t == QStringLiteral("弱检验") ? QStringLiteral("1")
                                        : QStringLiteral("2");
}

// The inspection kind of a line as the grid shows it: "0" none, "1" light, any other strict.
QString inspectionText(const QString& checkType)
{
    const QString t = checkType.trimmed();
    return t == QLatin1String("0") ? QStringLiteral("不检验")
        : t == QLatin1String("1")  ? QStringLiteral("弱检验")
                                   : QStringLiteral("强检验");
}

}   // namespace

const NoticeForm& NoticeForm::receipt()
{
    static const NoticeForm f = [] {
        NoticeForm n;
        n.objectName = QStringLiteral("Cg_GoodsInput");
        n.rightPrefix = QStringLiteral("Cg_sllr");
        n.kind = &receiptNoticeKind();
        n.plan = 2, n.order = 3, n.source = 3, n.supplier = 4, n.purType = 5, n.dept = 6, n.person = 7, n.wh = 8,
        n.inOutClass = 9, n.transferWay = 10, n.tranCompany = 11, n.remark = 12, n.maker = 13, n.checker = 14,
        n.poster = 15, n.contract = 16, n.project = 17, n.consign = 18, n.unload = 19, n.car = 20;
        n.lastBox = 20;
        n.enterLimit = 18;
        n.expiryKey = QStringLiteral("009");
        n.vehicleKey = QStringLiteral("010");
        n.assiUnitKey = QStringLiteral("014");
        n.conv1Key = QStringLiteral("015");
        n.assiQtyKey = QStringLiteral("016");
        n.conv2Key = QStringLiteral("017");
        n.weighedKey = QStringLiteral("018");
        n.zeroShownEmpty << QStringLiteral("016");
        n.unknownUnitText = QStringLiteral("此辅助计量单位不存在!");
        n.inspectionKey = QStringLiteral("011");
        n.resultKey = QStringLiteral("012");
        n.gradeKey = QStringLiteral("013");
        n.completedNumbers = {{2, QStringLiteral("1101")}, {3, QStringLiteral("1102")}};
        n.orderLookupBySupplier = true;
        n.clearedWithMaterial = {QStringLiteral("002"), QStringLiteral("003"), QStringLiteral("004"),
                                 QStringLiteral("011"), QStringLiteral("014"), QStringLiteral("015"),
                                 QStringLiteral("017"), QStringLiteral("018")};
        n.positionsClearedWithMaterial = {kAssiUnitCodeCol, kInspectedCol};
        return n;
    }();
    return f;
}

const NoticeForm& NoticeForm::returned()
{
    static const NoticeForm f = [] {
        NoticeForm n;
        n.objectName = QStringLiteral("Cg_GoodsOutput");
        n.rightPrefix = QStringLiteral("Cg_thlr");
        n.kind = &returnNoticeKind();
        n.source = 2, n.plan = 3, n.order = 4, n.supplier = 5, n.dept = 6, n.person = 7, n.wh = 8, n.inOutClass = 9,
        n.transferWay = 10, n.tranCompany = 11, n.reason = 12, n.remark = 13, n.maker = 14, n.checker = 15,
        n.poster = 16, n.contract = 17, n.project = 18;
        n.lastBox = 18;
        n.enterLimit = 17;
        n.lineKeysEverywhere = true;
        n.vehicleKey = QStringLiteral("009");
        n.assiUnitKey = QStringLiteral("010");
        n.conv1Key = QStringLiteral("011");
        n.assiQtyKey = QStringLiteral("012");
        n.conv2Key = QStringLiteral("013");
        n.unknownUnitText = QStringLiteral("辅助计量单位不存在!");
        n.batchOnlyWhenKept = true;
        n.returnLineRules = true;
        n.completedNumbers = {{2, QStringLiteral("1104")}, {3, QStringLiteral("1101")}};
        n.clearedWithMaterial = {QStringLiteral("002"), QStringLiteral("003"), QStringLiteral("004"),
                                 QStringLiteral("005"), QStringLiteral("011"), QStringLiteral("012"),
                                 QStringLiteral("013")};
        n.positionsClearedWithMaterial = {kInspectedCol, kBatchFlagCol, kAssiUnitCodeCol};
        return n;
    }();
    return f;
}

DocumentFormOptions Cg_NoticeInput::optionsOf(LibraryFrame& frame, const NoticeForm& form)
{
    DocumentFormOptions o = ownDocumentOptions(form.kind->billCode, {form.maker, form.checker, form.date, form.number});
    o.postedBox = form.poster;
    o.storedTables = &form.kind->tables;
    o.editRightKey = form.rightPrefix + QStringLiteral("_edit");
    o.checkRightKey = form.rightPrefix + QStringLiteral("_check");
    o.keyTips = DocumentFormOptions::shortcutTips();
    o.border = WindowBorder::Fixed;
    // The notices paged through, in every opening: those of the window's own bill code whose
    // maker's role lies below the operator's. The function tree's opening takes those dated the
    // login date; a list's opening those of the list's condition.
    using V = DocumentFormOptions::EntryValue;
    const QString role = RoleDataCondition(frame, QStringLiteral("Maker"), QString()).where;
    o.entryIdQuery = QStringLiteral("SELECT PurReciptMainID FROM Cg_PurReciptMain WHERE TRIM(BillCode) = ? "
                                    "AND PurReciptDate = ? AND %1 ORDER BY PurReciptMainID")
                         .arg(role);
    o.entryIdValues = {V::BillCode, V::LoginDate, V::OperatorCode, V::OperatorCode};
    o.listIdQuery = QStringLiteral("SELECT DISTINCT a.PurReciptMainID FROM Cg_V_PurRecipt a WHERE (%1) "
                                   "AND TRIM(a.BillCode) = ? AND ")
        + RoleDataCondition(frame, QStringLiteral("a.Maker"), QString()).where
        + QStringLiteral(" ORDER BY a.PurReciptMainID");
    o.listIdValues = {V::BillCode, V::OperatorCode, V::OperatorCode};
    o.enterLimit = form.enterLimit;
    o.insertEverywhere = o.deleteEverywhere = form.lineKeysEverywhere;
    o.changeRefusalIsError = true;
    o.stateRefusalIsError = true;
    // The auxiliary unit's lookup lists the units of the line's material alone: the material
    // goes to the lookup as a bound value of its own call, the stored lookup is never changed.
    o.narrowCellLookups = true;
    o.auxUnitLookup = QStringLiteral("Cg_AssiUnitHelp");
    o.materialKey = QStringLiteral("001");
    // The toolbar has no page-setup key; the print reads the page setup of the notice's print code.
    o.hiddenKeys = {QStringLiteral("sz")};
    o.saveFailed = saveFailedText;
    o.deleteFailed = noticeDeleteFailedText;
    return o;
}

Cg_NoticeInput::Cg_NoticeInput(LibraryFrame& frame, const NoticeForm& form, QWidget* parent)
    : DocumentEntryForm(frame, optionsOf(frame, form), parent), form_(form)
{
    setObjectName(form.objectName);
    // Lines are inserted and deleted only while their quantities may be typed (a weighed
    // notice's or an amendment's are locked).
    lines().lineHooks.linesFixed = [this] {
        const int c = lines().layout().findColumn(form_.quantityKey);
        return c >= 0 && !lines().layout().column(c).Edit;
    };
    lines().hooks.cellEditable = [this](int row, int col) { return weighingBoxOpen(row, col); };
}

bool Cg_NoticeInput::weighingBoxOpen(int row, int col)
{
    // A ticked weighing box is always cleared; an empty one is ticked only on a line whose
    // material is weighed on receipt.
    if (form_.weighedKey.isEmpty() || lines().layout().column(col).ColIndex != form_.weighedKey || flagOn(row, col))
        return true;
    return materialWeighed(connection(), cell(row, QStringLiteral("001")).trimmed());
}

Cg_NoticeInput::~Cg_NoticeInput() = default;

// ------------------------------------------------------------------ a stored notice

bool Cg_NoticeInput::showDocument(qint64 id)
{
    LineGrid& g = lines();
    g.setRows(g.fixedRows());
    const RecordSet rs = loadOwnDocument(connection(), form_.kind->tables, QStringLiteral("Cg_V_PurRecipt"), id);
    if (rs.isEmpty())
        return false;
    const NoticeForm& f = form_;
    std::vector<StoredHeaderField> fields;
    const auto add = [&](int box, const char* text, const char* tag = nullptr,
                         StoredHeaderField::Kind kind = StoredHeaderField::Text) {
        if (box >= 0)
            fields.push_back({box, text, tag, kind});
    };
    add(f.date, "PurReciptDate", nullptr, StoredHeaderField::DateOrEmpty);
    add(f.number, "PurReciptNum");
    add(f.plan, "PurPlanNum", "PurPlanMainID");
    add(f.order, "OrderFormNum", "OrderFormMainID");
    if (form_.kind->noticeSource)
        add(f.source, "ReturnSourceNum", "ReturnSourceId");
    add(f.supplier, "SupplierName", "SupplierCode");
    add(f.purType, "PurTypeName", "PurTypeCode");
    add(f.dept, "DeptName", "DeptCode");
    add(f.person, "PersonName", "PersonCode");
    add(f.wh, "WhName", "WhCode");
    add(f.inOutClass, "InOutClassName", "InOutClassCode");
    add(f.transferWay, "TransferWayName", "TransferWayCode");
    add(f.tranCompany, "TranCompanyName", "TranCompanyCode");
    add(f.remark, "Remark");
    add(f.reason, "ReturnReason");
    add(f.maker, "Maker", nullptr, StoredHeaderField::Person);
    add(f.checker, "Checker", nullptr, StoredHeaderField::Person);
    add(f.poster, "ChalkitupMan", nullptr, StoredHeaderField::Person);
    add(f.contract, "CompactNum", "CompactMainID");
    add(f.project, "prjname", "ProjectCode");
    add(f.consign, "ConsignDate", nullptr, StoredHeaderField::DateOrEmpty);
    add(f.unload, "UnloadPlace");
    add(f.car, "CarNumber");
    showHeaderFields(rs.first(), fields);
    const std::optional<Notice> n = loadNotice(connection(), *form_.kind, id);
    if (!n)
        return false;
    notCheck_ = n->notCheck;
    int row = g.fixedRows();
    for (const NoticeLine& l : n->lines) {
        g.setRows(row + 1);
        g.setTextMatrix(row, 0, QStringLiteral("*"));
        showLine(row++, l);
    }
    return true;
}

void Cg_NoticeInput::showMaterial(int row, const QString& material)
{
    LineGrid& g = lines();
    const RecordSet m = noticeLineMaterial(connection(), material);
    setCell(row, QStringLiteral("001"), material);
    if (m.isEmpty())
        return;
    setCell(row, QStringLiteral("002"), m.first().string("MName").trimmed());
    setCell(row, QStringLiteral("003"), m.first().string("model").trimmed());
    setCell(row, QStringLiteral("004"), m.first().string("purunitname").trimmed());
    g.setTextMatrix(row, kBatchFlagCol, flagText(m.first().toInt("ispcgl") != 0));
}

void Cg_NoticeInput::showNumber(int row, const QString& key, double v, bool zeroEmpty)
{
    if (!key.isEmpty())
        setCell(row, key, zeroEmpty && v == 0 ? QString() : numberText(v));
}

void Cg_NoticeInput::showUnit(int row, const NoticeLine& l)
{
    lines().setTextMatrix(row, kAssiUnitCodeCol, l.assiUnitCode);
    showNumber(row, form_.conv1Key, l.conversion1);
    showNumber(row, form_.conv2Key, l.conversion2);
    if (form_.assiUnitKey.isEmpty())
        return;
    const QVariant name =
        l.assiUnitCode.isEmpty() ? QVariant() : assiUnitNameOf(connection(), l.material, l.assiUnitCode);
    setCell(row, form_.assiUnitKey, name.toString().trimmed());
}

void Cg_NoticeInput::showLine(int row, const NoticeLine& l)
{
    LineGrid& g = lines();
    showMaterial(row, l.material);
    g.setTextMatrix(row, kInspectedCol, l.inspected ? QStringLiteral("1") : QStringLiteral("0"));
    setCell(row, form_.batchKey, l.batch);
    const auto stored = [&](const QString& key, double v) {
        showNumber(row, key, v, form_.zeroShownEmpty.contains(key));
    };
    stored(form_.quantityKey, l.quantity);
    stored(form_.priceKey, l.price);
    stored(form_.amountKey, l.amount);
    if (!form_.expiryKey.isEmpty())
        setCell(row, form_.expiryKey, l.expiry.isValid() ? l.expiry.toString(kDateFormat) : QString());
    setCell(row, form_.vehicleKey, l.vehicle);
    stored(form_.assiQtyKey, l.assiQuantity);
    showUnit(row, l);
    setCell(row, form_.resultKey, l.checkResult);
    setCell(row, form_.gradeKey, l.gradeName);
    if (!form_.weighedKey.isEmpty())
        setCell(row, form_.weighedKey, flagText(l.weighed));
    if (!form_.inspectionKey.isEmpty())
        setCell(row, form_.inspectionKey, inspectionText(l.checkType));
}

void Cg_NoticeInput::fillNewDocument()
{
    lockWeighedLines(false);
    notCheck_ = false;
    HeaderBoxPanel& h = header();
    for (int box : {form_.checker, form_.poster})
        if (box >= 0 && h.hasBox(box))
            h.setText(box, QString());
    showNewNumberAndDate(*this, form_.date);
}

void Cg_NoticeInput::lockBoxesForModify()
{
    HeaderBoxPanel& h = header();
    if (form_.maker >= 0 && h.hasBox(form_.maker))
        h.setText(form_.maker, TextAfterLastDot(frame().login().OperatorName));
    // The source boxes stay as the layout gives them: a stored notice may name another plan or
    // order (the save gives back what its lines took and takes anew from the source named).
    // The order box is locked only while the notice has weighed lines or is amended (below).
    for (int box : {form_.number, form_.maker, form_.checker, form_.poster})
        if (box >= 0 && h.hasBox(box))
            h.box(box)->setEnabled(false);
    if (!handling()) {
        lockWeighedLines(noticeWeighed(connection(), *form_.kind, documentId()));
        return;
    }
    // An amendment keeps what the notice's audit took into the order and the stock: its dates,
    // its order, and the lines' materials, batches, units, quantities and amounts. The
    // supplier follows the order, so it is open only while no order is named.
    for (int box : {form_.date, form_.order, form_.consign})
        if (box >= 0 && h.hasBox(box))
            h.box(box)->setEnabled(false);
    if (form_.supplier >= 0 && h.hasBox(form_.supplier))
        h.box(form_.supplier)->setEnabled(form_.order < 0 || h.text(form_.order).trimmed().isEmpty());
    GridLayout& layout = lines().layout();
    for (const QString& key : {QStringLiteral("001"), form_.quantityKey, form_.assiQtyKey, form_.assiUnitKey,
                               form_.batchKey, form_.amountKey}) {
        const int c = key.isEmpty() ? -1 : layout.findColumn(key);
        if (c >= 0)
            layout.columns[c].Edit = false;
    }
}

void Cg_NoticeInput::lockWeighedLines(bool weighed)
{
    if (handling())
        return;   // an amendment locks these and more for the window's whole life
    GridLayout& layout = lines().layout();
    for (const QString& key : {QStringLiteral("001"), form_.quantityKey, form_.assiQtyKey}) {
        const int c = key.isEmpty() ? -1 : layout.findColumn(key);
        if (c < 0)
            continue;
        if (!layoutEdit_.contains(c))
            layoutEdit_.insert(c, layout.columns[c].Edit);
        layout.columns[c].Edit = !weighed && layoutEdit_.value(c);
    }
    HeaderBoxPanel& h = header();
    if (weighed && form_.order >= 0 && h.hasBox(form_.order))
        h.box(form_.order)->setEnabled(false);
}

void Cg_NoticeInput::toolbarStateSet(const QString& code)
{
    Q_UNUSED(code);
    if (!handling())
        return;
    // Amending one notice adds, deletes, audits and unaudits nothing: those keys go, and with
    // them the separators after the line keys and after save and give up.
    for (const char* key : {"xz", "sc", "zh", "sh", "shsh", "shqs"})
        if (QAction* a = action(QString::fromLatin1(key)))
            a->setVisible(false);
    for (const char* gap : {"fgh2", "fgh3"})
        if (QAction* a = toolbar()->findChild<QAction*>(QString::fromLatin1(gap), Qt::FindDirectChildrenOnly))
            a->setVisible(false);
}

QString Cg_NoticeInput::changeRefusal(qint64 id)
{
    return noticeChangeRefusal(connection(), *form_.kind, id, false, handling());
}

QString Cg_NoticeInput::deleteRefusal(qint64 id) { return noticeChangeRefusal(connection(), *form_.kind, id, true); }

// ------------------------------------------------------------------ lines

bool Cg_NoticeInput::checkChangedCell(int row, int col, const QString& key, const QString& v)
{
    LineGrid& g = lines();
    if (key == QLatin1String("001")) {
        if (v.isEmpty()) {
            // No material: nothing of one stays; what was typed of the line (quantities, price,
            // amount) does.
            for (const QString& k : form_.clearedWithMaterial)
                setCell(row, k, QString());
            for (int c : form_.positionsClearedWithMaterial)
                g.setTextMatrix(row, c, QString());
            return cellAccepted(row, col);
        }
        QString refusal;
        const auto heldElsewhere = [&](const QString& code) { return otherLineHolds(row, col, code); };
        const RecordSet material = takePurchaseMaterial(connection(), *this, row, v, heldElsewhere, refusal);
        if (material.isEmpty())
            return fail(row, refusal);
        const Row m = material.first();
        g.setTextMatrix(row, kInspectedCol, QString::number(m.toInt("isdevchk")));
        g.setTextMatrix(row, kBatchFlagCol, flagText(m.toInt("Ispcgl") != 0));
        if (!form_.weighedKey.isEmpty())
            setCell(row, form_.weighedKey, flagText(m.toInt("IsFew") != 0));
        if (!form_.inspectionKey.isEmpty())
            setCell(row, form_.inspectionKey, inspectionText(m.string("CheckType")));
        // A line without an auxiliary unit takes the material's default unit and its rates; a
        // unit already chosen stays through a change of material.
        if (!form_.assiUnitKey.isEmpty() && cell(row, form_.assiUnitKey).trimmed().isEmpty()
            && !m.string("AssiUnitName").trimmed().isEmpty()) {
            setCell(row, form_.assiUnitKey, m.string("AssiUnitName").trimmed());
            g.setTextMatrix(row, kAssiUnitCodeCol, m.string("assiunitcode").trimmed());
            setCell(row, form_.conv1Key, numberText(m.toDouble("ConverRate1")));
            setCell(row, form_.conv2Key, numberText(m.toDouble("ConverRate2")));
        }
    } else if (key == form_.quantityKey || key == form_.priceKey || key == form_.amountKey) {
        if (!v.isEmpty() && !IsNumeric(v))
            return fail(row, QStringLiteral("请输入数字!"));
        // The cell keeps its number written plainly (12.50 as 12.5, an empty cell as 0), also
        // when it is refused below.
        setCell(row, key, numberText(Val(v)));
        if (Val(v) < 0)
            return fail(row,
                        key == form_.quantityKey    ? QStringLiteral("数量不能小于零!")
                            : key == form_.priceKey ? QStringLiteral("单价不能小于零!")
                                                    : QStringLiteral("金额不能小于零!"));
        computeLine(row, key);
    } else if (!form_.assiUnitKey.isEmpty() && key == form_.assiUnitKey) {
        // An emptied unit changes nothing else of the line: its code and rates stay.
        if (v.isEmpty())
            return cellAccepted(row, col);
        const RecordSet rs = findAssiUnit(connection(), cell(row, QStringLiteral("001")).trimmed(), v);
        if (rs.isEmpty())
            return fail(row, form_.unknownUnitText);
        const Row u = rs.first();
        if (!form_.returnLineRules) {
            // The unit's rates as stored; the conversions divide only by a rate that is not 0.
            setCell(row, form_.conv1Key, numberText(u.toDouble("ConverRate1")));
            setCell(row, form_.conv2Key, numberText(u.toDouble("ConverRate2")));
        }
        setCell(row, form_.assiUnitKey, u.string("AssiUnitName").trimmed());
        g.setTextMatrix(row, kAssiUnitCodeCol, u.string("AssiUnitCode").trimmed());
        if (!form_.returnLineRules)
            computeLine(row, form_.quantityKey);
    } else if (!form_.conv1Key.isEmpty() && (key == form_.conv1Key || key == form_.conv2Key)) {
        if (!v.isEmpty()) {
            if (!IsNumeric(v))
                return fail(row, QStringLiteral("数据格式有误!"));
            if (Val(v) <= 0)
                return fail(row, QStringLiteral("换算率必须大于0!"));
        }
        quantityFromAuxiliary(row);
    } else if (form_.batchOnlyWhenKept && key == form_.batchKey) {
        if (!flagTrue(g.textMatrix(row, kBatchFlagCol)))
            setCell(row, form_.batchKey, QString());
    } else if (!form_.expiryKey.isEmpty() && key == form_.expiryKey && !v.isEmpty()) {
        if (!checkExpiry(row, v))
            return false;
    } else if (!form_.assiQtyKey.isEmpty() && key == form_.assiQtyKey && !v.isEmpty()) {
        if (!IsNumeric(v))
            return fail(row, QStringLiteral("数据格式有误!"));
        if (Val(v) == 0)
            return fail(row, QStringLiteral("辅助数量不能为空!"));
        if (cell(row, form_.assiUnitKey).trimmed().isEmpty()) {
            if (!form_.returnLineRules)
                setCell(row, form_.assiQtyKey, QString());
            return fail(row, QStringLiteral("无辅助计量单位!"));
        }
        quantityFromAuxiliary(row);
    }
    return cellAccepted(row, col);
}

bool Cg_NoticeInput::checkLine(int row)
{
    // A line left without what its layout requires keeps the cursor there; a blank last line
    // goes away.
    // A hidden column's rule is not asked here.
    return lineRulesHold(row, RuleWords::EmptyMessage, true);
}

bool Cg_NoticeInput::checkExpiry(int row, const QString& v)
{
    LineGrid& g = lines();
    if (cell(row, form_.batchKey).trimmed().isEmpty()) {
        setCell(row, form_.expiryKey, QString());
        return fail(row, QStringLiteral("请先录入批号!"), form_.batchKey);
    }
    const std::optional<QDate> expiry = parseDateText(v);
    if (!expiry)
        return fail(row,
                    QStringLiteral("第(%1)条分录失效日期为日期格式不正确!(格式:%2)")
                        .arg(row - g.fixedRows() + 1)
                        .arg(frame().login().LoginDate.toString(kDateFormat)));
    const HeaderBoxPanel& h = header();
    const std::optional<QDate> received =
        h.hasBox(form_.date) ? parseDateText(h.text(form_.date).trimmed()) : std::nullopt;
    if (received && *received > *expiry)
        return fail(row, QStringLiteral("失效日期不能小于收料日期!"));
    return true;
}

void Cg_NoticeInput::computeLine(int row, const QString& key)
{
    const NumberFormats n = frame().numbers();
    const double q = Val(cell(row, form_.quantityKey)), p = Val(cell(row, form_.priceKey)),
                 a = Val(cell(row, form_.amountKey)), r1 = Val(cell(row, form_.conv1Key)),
                 r2 = Val(cell(row, form_.conv2Key)), u = Val(cell(row, form_.assiQtyKey));
    const auto set = [&](const QString& k, const QString& text) {
        if (!k.isEmpty())
            setCell(row, k, text);
    };
    if (key == form_.quantityKey) {
        set(form_.amountKey, q * p != 0 ? priceOrQuantityText(q * p, n.AmountDecimals) : QString());
        if (r1 != 0)
            set(form_.assiQtyKey, priceOrQuantityText(r2 / r1 * q, n.PriceDecimals));
    } else if (key == form_.priceKey) {
        // A price needs a quantity: without one the price goes with its amount.
        if (p != 0 && q != 0) {
            set(form_.amountKey, priceOrQuantityText(q * p, n.AmountDecimals));
            return;
        }
        set(form_.amountKey, QString());
        set(form_.priceKey, QString());
        if (p != 0)
            set(form_.quantityKey, QString());
    } else if (key == form_.amountKey) {
        // So does an amount.
        if (q == 0) {
            for (const QString& k : {form_.quantityKey, form_.priceKey, form_.amountKey})
                set(k, QString());
            return;
        }
        set(form_.priceKey, a / q != 0 ? priceOrQuantityText(a / q, n.PriceDecimals) : QString());
    } else if (key == form_.assiQtyKey) {
        const double quantity = u == 0 || r2 == 0 ? 0 : r1 / r2 * u;
        set(form_.quantityKey, quantity == 0 ? QString() : priceOrQuantityText(quantity, n.PriceDecimals));
        // A return notice's amount follows at once, unrounded (0 without a quantity or price).
        if (form_.returnLineRules)
            set(form_.amountKey, numberText(Val(cell(row, form_.quantityKey)) * p));
    }
}

void Cg_NoticeInput::quantityFromAuxiliary(int row)
{
    computeLine(row, form_.assiQtyKey);
    // A receipt notice's amount and auxiliary quantity then follow the quantity.
    if (!form_.returnLineRules)
        computeLine(row, form_.quantityKey);
}

// ------------------------------------------------------------------ sources

void Cg_NoticeInput::headerAccepted(int box)
{
    // The checks the save runs accept what is shown; they fill nothing from it.
    if (header().checkingAll())
        return;
    if (box == form_.purType) {
        purTypeChosen();
        return;
    }
    // A source accepted fills the notice, new or modified.
    if (state() == State::Browse)
        return;
    const Source source = box == form_.plan               ? Source::Plan
        : box == form_.order                              ? Source::Order
        : box == form_.source && form_.kind->noticeSource ? Source::ReceiptNotice
                                                          : Source::None;
    bool ok = false;
    const qint64 id = header().tag(box).trimmed().toLongLong(&ok);
    if (source != Source::None && ok && id != 0)
        fillFromSource(source, id);
}

void Cg_NoticeInput::headerLeaving(int box)
{
    // A short plan, order or receipt notice number is completed by its numbering rule.
    for (const auto& [numbered, billCode] : form_.completedNumbers)
        if (box == numbered)
            completeShortNumber(box, billCode);
}

void Cg_NoticeInput::adjustBoxCheck(int box, QString& sql, QHash<QChar, QVariant>& markers)
{
    Q_UNUSED(markers);
    if (state() != State::Modify)
        return;
    // While a stored notice is modified the order box takes any audited order, closed or
    // fully arrived alike, and the plan box a plan handed on for purchase.
    if (box == form_.order)
        sql = QStringLiteral("SELECT OrderFormMainID, OrderFormNum, OrderFormDate, PurPlanNum, OldOrderNum, "
                             "SupplierName, DeptName FROM Cg_V_OrderForm "
                             "WHERE TRIM(COALESCE(Checker, '')) <> '' AND OrderFormNum = @");
    else if (box == form_.plan)
        sql = QStringLiteral("SELECT PurPlanMainID, kjYear, Period, PurPlanNum, PurPlanDate, PurPlanType, DeptName, "
                             "SupplierName FROM Cg_V_PlanBill WHERE SplitUniteFlag = 0 "
                             "AND TRIM(COALESCE(transmitter, '')) <> '' AND PurPlanNum = @");
}

void Cg_NoticeInput::narrowBoxLookup(int box, HeaderLookup& ask)
{
    // A receipt notice's order lookup lists the orders of the supplier chosen, when one is.
    const QString supplier =
        form_.supplier >= 0 && header().hasBox(form_.supplier) ? header().tag(form_.supplier).trimmed() : QString();
    if (form_.orderLookupBySupplier && box == form_.order && !supplier.isEmpty() && !ask.helpCode.trimmed().isEmpty())
        narrowLookup(ask.helpCode, QStringLiteral("SupplierCode"), supplier);
}

void Cg_NoticeInput::purTypeChosen()
{
    HeaderBoxPanel& h = header();
    const QString type = h.tag(form_.purType).trimmed();
    if (type.isEmpty() || form_.inOutClass < 0 || !h.hasBox(form_.inOutClass))
        return;
    // The purchase type names the receipt class its goods come in under; a type without a
    // stored row leaves the class as it is.
    const RecordSet rs = purTypeInOutClass(connection(), type);
    if (rs.isEmpty())
        return;
    h.setTag(form_.inOutClass, rs.first().string("InOutClassCode").trimmed());
    h.setText(form_.inOutClass, rs.first().string("InOutClassName").trimmed());
}

void Cg_NoticeInput::fillFromSource(Source source, qint64 id)
{
    Connection& c = connection();
    const bool returned = form_.kind->noticeSource != nullptr;
    // A stored notice being modified may take again what it holds of the source it names.
    const qint64 own = state() == State::Modify ? documentId() : 0;
    const Notice from = source == Source::Plan ? noticeFromPlan(c, id)
        : source == Source::ReceiptNotice      ? returnFromNotice(c, id)
        : returned                             ? returnFromOrder(c, id)
                                               : noticeFromOrder(c, id, own);
    // A source without a line to take changes neither the header nor the lines.
    if (from.lines.isEmpty())
        return;
    HeaderBoxPanel& h = header();
    const auto put = [&](int box, const QString& code, const QString& text) {
        if (box < 0 || !h.hasBox(box))
            return;
        h.setTag(box, code);
        h.setText(box, text);
    };
    const auto named = [&](const QString& name, NamedCode kind, const QString& code) {
        return !name.isEmpty() || code.isEmpty() ? name : nameOfCode(c, kind, code);
    };
    put(form_.supplier, from.supplierCode, named(from.supplierName, NamedCode::Supplier, from.supplierCode));
    if (source == Source::Plan) {
        // A plan names its supplier alone: the notice is no longer of an order or a receipt notice.
        put(form_.order, QString(), QString());
        if (returned)
            put(form_.source, QString(), QString());
    } else {
        put(form_.plan, from.planId, from.planNum);
        if (source == Source::ReceiptNotice) {
            put(form_.order, from.orderId, from.orderNum);
            put(form_.wh, from.whCode, named({}, NamedCode::Warehouse, from.whCode));
            put(form_.tranCompany, from.tranCompanyCode, named({}, NamedCode::TranCompany, from.tranCompanyCode));
        } else if (returned) {
            put(form_.source, QString(), QString());
        }
        put(form_.dept, from.deptCode, named({}, NamedCode::Department, from.deptCode));
        put(form_.person, from.personCode, named({}, NamedCode::Person, from.personCode));
        put(form_.transferWay, from.transferWayCode,
            named(from.transferWayName, NamedCode::TransferWay, from.transferWayCode));
        put(form_.contract, from.compactId, from.compactNum);
        put(form_.project, from.projectCode, named(from.projectName, NamedCode::Project, from.projectCode));
    }
    LineGrid& g = lines();
    if (returned) {
        // A return notice's rows in use keep their mark and lose their cells; the source's lines
        // are written from the first of them, the rows beyond stay marked and empty. Column 0 is
        // the mark itself, fixed or not.
        g.hideEditor();
        for (int r = g.fixedRows(); r < g.rows() && g.textMatrix(r, 0) == QLatin1String("*"); ++r)
            for (int col = std::max(g.fixedCols(), 1); col < g.cols(); ++col)
                g.setTextMatrix(r, col, QString());
    } else {
        clearLines();
    }
    int row = g.fixedRows();
    for (const NoticeLine& l : from.lines) {
        if (row >= g.rows())
            g.appendEmptyRow();
        fillLine(row++, l, source);
    }
    if (returned) {
        // A return notice filled from a plan that took every row gets three empty rows to type
        // further lines into; then the grid's spare rows are made up again.
        if (source == Source::Plan && row >= g.rows())
            for (int i = 0; i < 3; ++i)
                g.appendEmptyRow();
        g.ensureRows();
    }
    // The sums of the lines as filled; a source's 0 stays in its cell.
    g.updateSums();
}

void Cg_NoticeInput::fillLine(int row, const NoticeLine& l, Source source)
{
    LineGrid& g = lines();
    const bool returned = form_.kind->noticeSource != nullptr;
    g.setTextMatrix(row, 0, QStringLiteral("*"));
    // The material brings what typing it brings (names, flags, its default auxiliary unit); a
    // refusal is said and the source's code stays. A return notice takes a plan's lines as the
    // plan holds them.
    if (returned && source == Source::Plan) {
        showMaterial(row, l.material);
        g.setTextMatrix(row, kInspectedCol, l.inspected ? QStringLiteral("1") : QStringLiteral("0"));
    } else {
        setCell(row, QStringLiteral("001"), l.material);
        checkCell(row, g.findColumn(QStringLiteral("001")));
        setCell(row, QStringLiteral("001"), l.material);
    }
    // Then the source's own cells, over what the check wrote, as the source holds them (a price
    // of 0 as "0"); only an auxiliary quantity of 0 shows an empty cell.
    showNumber(row, form_.quantityKey, l.quantity);
    if (source == Source::Plan)
        return;
    if (!(returned && source == Source::Order)) {
        showNumber(row, form_.priceKey, l.price);
        showNumber(row, form_.amountKey, l.amount);
    }
    showNumber(row, form_.assiQtyKey, l.assiQuantity, true);
    if (source == Source::ReceiptNotice) {
        setCell(row, form_.batchKey, l.batch);
        setCell(row, form_.vehicleKey, l.vehicle);
        // The receipt notice line's auxiliary unit and rates over the material's default ones,
        // none and 0 included: the return carries no unit its source did not have. An order
        // keeps no auxiliary unit, so a line from an order keeps what the check brought.
        showUnit(row, l);
    }
    if (!returned) {
        // An order line's own inspection kind and weighing flag.
        setCell(row, form_.inspectionKey, inspectionText(l.checkType));
        setCell(row, form_.weighedKey, flagText(l.weighed));
    }
}

Notice Cg_NoticeInput::shownNotice()
{
    HeaderBoxPanel& h = header();
    const auto text = [&](int box) { return box >= 0 && h.hasBox(box) ? h.text(box).trimmed() : QString(); };
    const auto tag = [&](int box) { return box >= 0 && h.hasBox(box) ? h.tag(box).trimmed() : QString(); };
    Notice n;
    n.id = state() == State::New ? 0 : documentId();
    n.number = text(form_.number);
    n.date = parseDateText(text(form_.date)).value_or(QDate());
    n.planId = tag(form_.plan);
    n.planNum = text(form_.plan);
    n.orderId = tag(form_.order);
    n.orderNum = text(form_.order);
    if (form_.kind->noticeSource) {
        n.returnSourceId = tag(form_.source);
        n.returnSourceNum = text(form_.source);
    }
    n.supplierCode = tag(form_.supplier);
    n.purTypeCode = tag(form_.purType);
    n.deptCode = tag(form_.dept);
    n.personCode = tag(form_.person);
    n.whCode = tag(form_.wh);
    n.inOutClassCode = tag(form_.inOutClass);
    n.transferWayCode = tag(form_.transferWay);
    n.tranCompanyCode = tag(form_.tranCompany);
    n.compactId = tag(form_.contract);
    n.compactNum = text(form_.contract);
    n.projectCode = tag(form_.project);
    n.consignDate = parseDateText(text(form_.consign)).value_or(QDate());
    n.unloadPlace = text(form_.unload);
    n.carNumber = text(form_.car);
    n.remark = text(form_.remark);
    n.returnReason = text(form_.reason);
    // The exemption from inspection is set outside this window: a change keeps the stored one.
    n.notCheck = state() != State::New && notCheck_;
    LineGrid& g = lines();
    for (int row = g.fixedRows(); row < g.rows() && g.textMatrix(row, 0) == QLatin1String("*"); ++row) {
        NoticeLine l;
        l.material = cell(row, QStringLiteral("001")).trimmed();
        l.batch = cell(row, form_.batchKey).trimmed();
        l.quantity = Val(cell(row, form_.quantityKey));
        l.price = Val(cell(row, form_.priceKey));
        l.amount = Val(cell(row, form_.amountKey));
        if (!form_.expiryKey.isEmpty())
            l.expiry = parseDateText(cell(row, form_.expiryKey).trimmed()).value_or(QDate());
        l.vehicle = cell(row, form_.vehicleKey).trimmed();
        l.conversion1 = Val(cell(row, form_.conv1Key));
        l.conversion2 = Val(cell(row, form_.conv2Key));
        l.assiQuantity = Val(cell(row, form_.assiQtyKey));
        l.assiUnitCode = g.textMatrix(row, kAssiUnitCodeCol).trimmed();
        l.inspected = Val(g.textMatrix(row, kInspectedCol)) != 0;
        l.weighed = !form_.weighedKey.isEmpty() && flagOn(row, g.findColumn(form_.weighedKey));
        if (!form_.inspectionKey.isEmpty())
            l.checkType = checkTypeOf(cell(row, form_.inspectionKey));
        if (const std::optional<MissingCell> missing = requiredCellMissingIn(row, false, true)) {
            l.missingMessage = missing->message;
            l.missingKey = missing->key;
        }
        n.lines.append(l);
    }
    return n;
}

// ------------------------------------------------------------------ writes

DocumentResult Cg_NoticeInput::saveDocument()
{
    Notice n = shownNotice();
    n.storedVersion = shownVersion();
    const NoticeOutcome r =
        saveNotice(connection(), *form_.kind, n, frame().login().OperatorName, frame().login().AccYear, handling());
    if (r.ok()) {
        header().setText(form_.number, n.number);
        frame().ShowMsg(r.message, kMsgOk, kIconInformation, this);
        return DocumentResult::done(n.id);
    }
    frame().ShowMsg(r.message, kMsgOk, kIconError, this);
    if (r.line > 0) {
        LineGrid& g = lines();
        const int col = r.column.isEmpty() ? g.beginCol() : g.findColumn(r.column);
        g.moveTo(g.fixedRows() + r.line - 1, col >= 0 ? col : g.beginCol());
        g.setFocus();
    }
    return DocumentResult::refused({});
}

DocumentResult Cg_NoticeInput::deleteDocument(qint64 id)
{
    if (handling())
        return DocumentResult::refused({});
    const NoticeOutcome r = deleteNotice(connection(), *form_.kind, id);
    return r.ok() ? DocumentResult::done(id) : DocumentResult::refused(r.message);
}

DocumentResult Cg_NoticeInput::auditDocument(qint64 id)
{
    return stateChangeAnswer([&] { return auditNotice(connection(), *form_.kind, id, frame().login().OperatorName); },
                             id, auditFailedText);
}

DocumentResult Cg_NoticeInput::unauditDocument(qint64 id)
{
    return stateChangeAnswer([&] { return unauditNotice(connection(), *form_.kind, id); }, id, unauditFailedText);
}

// ------------------------------------------------------------------ print

void Cg_NoticeInput::printRequested(bool printNow)
{
    // The print and preview keys act in the browse state alone, on the notice shown.
    if (documentId() <= 0) {
        frame().ShowMsg(QStringLiteral("没有要预览的内容!"), kMsgOk, kIconError, this);
        return;
    }
    // The bill print of the notice on its print layout: "yl" previews it, "dy" asks, then
    // sends it straight to the printer.
    PrintDocument(printNow);
}

}   // namespace qorv::buyvale
