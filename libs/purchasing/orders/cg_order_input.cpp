#include "libs/purchasing/orders/cg_order_input.h"
#include "common/forms/docform/state_answer.h"
#include "common/documents/values/line_prefix.h"

#include "common/forms/docform/line_amounts.h"
#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"
#include "platform/compat/text_routines.h"
#include "common/documents/accountset/account_options.h"
#include "common/forms/print/stored_report.h"
#include "common/windows/stockforms/period_checks.h"
#include "libs/purchasing/orders/order_report.h"
#include "libs/purchasing/orders/purchase_order.h"
#include "libs/purchasing/purchasing_module.h"
#include "platform/compat/dates.h"
#include "platform/compat/numbers.h"
#include "platform/db/record_set.h"
#include "platform/dialogs/dialogs.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace qorv::buyvale {

namespace {

// The header boxes filled from a stored order (Cg_V_OrderForm).
const StoredHeaderField kHeaderFields[] = {
    {Cg_OrderInput::DateBox, "OrderFormDate", nullptr, StoredHeaderField::DateOrEmpty},
    {Cg_OrderInput::NumberBox, "OrderFormNum"},
    {Cg_OrderInput::SupplierBox, "SupplierName", "SupplierCode"},
    {Cg_OrderInput::PersonBox, "PersonName", "PersonCode"},
    {Cg_OrderInput::AddressBox, "ArriveAddress"},
    {Cg_OrderInput::RemarkBox, "Remark"},
    {Cg_OrderInput::MakerBox, "Maker", nullptr, StoredHeaderField::Person},
    {Cg_OrderInput::CheckerBox, "Checker", nullptr, StoredHeaderField::Person},
    {Cg_OrderInput::CloserBox, "CloseMan", nullptr, StoredHeaderField::Person},
    {Cg_OrderInput::DeliveryBox, "ConsignmentDate", nullptr, StoredHeaderField::DateOrEmpty},
    {Cg_OrderInput::ContactBox, "lxr"},
    {Cg_OrderInput::PhoneBox, "fhone"},
    {Cg_OrderInput::FaxBox, "fax"},
    {Cg_OrderInput::MadeBox, "makeDate", nullptr, StoredHeaderField::DateOrEmpty},
};

// The unit shown with a stored line is the material's purchase unit, as the material lookup
// writes it on entry: the quantity is counted in it (the audit turns it into the primary unit),
// so showing the primary unit beside it would misstate the quantity.
const StoredLineField kLineFields[] = {
    {"001", "MNumber", StoredLineField::Always},  {"002", "MName", StoredLineField::Always},
    {"003", "Model", StoredLineField::Always},    {"004", "PurUnitName", StoredLineField::Always},
    {"005", "Quantity", StoredLineField::Always}, {"006", "PriceYb", StoredLineField::Always},
    {"007", "MoneyYb", StoredLineField::Always},  {"008", "OverdueCause", StoredLineField::Always},
};

// The grid positions of the line's rate split, and the column emptied with the material.
constexpr int kRateCol = 1, kNetPriceCol = 2, kNetAmountCol = 3, kRateAmountCol = 4, kMaterialExtraCol = 8;

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

}   // namespace

DocumentFormOptions Cg_OrderInput::orderOptions()
{
    DocumentFormOptions o = ownDocumentOptions(QStringLiteral("1102"), {MakerBox, CheckerBox, DateBox, NumberBox});
    o.storedTables = &orderTables();
    o.editRightKey = QStringLiteral("Cg_orderinput_edit");
    o.checkRightKey = QStringLiteral("Cg_orderinput_check");
    o.closeRightKey = QStringLiteral("Cg_orderinput_close");
    o.keyTips = DocumentFormOptions::shortcutTips();
    o.border = WindowBorder::Fixed;
    // The function tree's opening pages through the orders of the login date.
    o.entryIdQuery = QStringLiteral("SELECT OrderFormMainID FROM Cg_OrderFormMain WHERE OrderFormDate = ? "
                                    "ORDER BY OrderFormMainID");
    o.entryIdValues = {DocumentFormOptions::EntryValue::LoginDate};
    o.listIdQuery = QStringLiteral("SELECT DISTINCT a.OrderFormMainID FROM Cg_V_OrderForm a WHERE %1 "
                                   "ORDER BY a.OrderFormMainID");
    o.closerBox = CloserBox;
    o.enterLimit = MadeBox + 1;
    // Insert and Delete add and remove a line from whatever control has the focus.
    o.insertEverywhere = o.deleteEverywhere = true;
    // A date typed that is no date is refused in the words of the purchase order.
    o.badDateWords = QStringLiteral("非法公历日期!(格式:");
    // Every refusal of a change or of a state step is said with the error icon.
    o.changeRefusalIsError = true;
    o.stateRefusalIsError = true;
    o.notesHeight = 1500;
    // Page setup and preview have no action here: the print key opens the report's own preview.
    o.hiddenKeys = {QStringLiteral("sz"), QStringLiteral("yl")};
    o.deleteFailed = QStringLiteral("单据删除过程中出现未知错误,程序自动恢复保存前状态!");
    o.saveFailed = QStringLiteral("保存过程中出现未知错误,程序自动恢复保存前状态!");
    return o;
}

QString Cg_OrderInput::defaultTerms()
{
    static const char* const lines[] = {
        "1、本订单请于二个工作日内回签，若未回签自动认为已经默认，贵公司于本订单若有疑问或不尽明了时，即向本公司查询。",
        "2、如不能按期交货，须经我公司同意，未经我公司同意而延误交货所造成的损失由供方承担。",
        "3、供货商所供之货品必须符合本公司之要求，或经本公司确认之样本为准。",
        "4、请随货附带送货单，运送方式有供方自拟，费用由供方承担。",
        "5、若供方所供货品有生产质量问题或不符合我公司要求，我公司有退货之权利，由此对我公司所造成的所有损失全部由供方",
        "   承担。",
        "6、货款结算方式：     ",
        "7、月底结算货款时供方须提供增值税发票。",
    };
    QString text;
    for (const char* l : lines)
        text += QString::fromUtf8(l) + QStringLiteral("\r\n");
    return text;
}

Cg_OrderInput::Cg_OrderInput(LibraryFrame& frame, QWidget* parent) : DocumentEntryForm(frame, orderOptions(), parent)
{
    setObjectName(QStringLiteral("Cg_OrderInput"));
    notesBox()->setPlainText(defaultTerms());
}

Cg_OrderInput::~Cg_OrderInput() = default;

QString Cg_OrderInput::operatorName() const { return TextAfterLastDot(frame().login().OperatorName); }

// ------------------------------------------------------------------ a stored order

bool Cg_OrderInput::showDocument(qint64 id)
{
    const RecordSet rs = showStoredHeader(
        loadOwnDocument(connection(), orderTables(), QStringLiteral("Cg_V_OrderForm"), id), kHeaderFields);
    if (rs.isEmpty())
        return false;
    const Row first = rs.first();
    notesBox()->setPlainText(first.string("dremark"));
    for (const Row& r : rs)
        appendStoredLine(r, {}, kLineFields, false);
    return true;
}

void Cg_OrderInput::fillNewDocument()
{
    HeaderBoxPanel& h = header();
    for (int box : {CheckerBox, CloserBox})
        if (h.hasBox(box))
            h.setText(box, QString());
    if (h.hasBox(MadeBox))
        h.setText(MadeBox, frame().login().LoginDate.toString(kDateFormat));
    showNewNumberAndDate(*this, DateBox);
}

void Cg_OrderInput::lockBoxesForModify()
{
    HeaderBoxPanel& h = header();
    // Who changes the order becomes its maker when saving.
    if (h.hasBox(MakerBox))
        h.setText(MakerBox, operatorName());
    for (int box : {NumberBox, MakerBox, CheckerBox, CloserBox})
        if (h.hasBox(box))
            h.box(box)->setEnabled(false);
}

QString Cg_OrderInput::changeRefusal(qint64 id) { return ownDocumentChangeRefusal(connection(), orderTables(), id); }

// ------------------------------------------------------------------ line checks

bool Cg_OrderInput::checkChangedCell(int row, int col, const QString& key, const QString& v)
{
    LineGrid& g = lines();

    if (key == QLatin1String("001")) {
        if (v.isEmpty()) {
            for (const char* k : {"002", "003", "004"})
                setCell(row, QString::fromLatin1(k), QString());
            g.setTextMatrix(row, kRateCol, QString());
            g.setTextMatrix(row, kMaterialExtraCol, QString());
            return cellAccepted(row, col);
        }
        QString refusal;
        const auto heldElsewhere = [&](const QString& code) { return otherLineHolds(row, col, code); };
        if (takePurchaseMaterial(connection(), *this, row, v, heldElsewhere, refusal).isEmpty())
            return fail(row, refusal);
        RecalcLine(row, key);
    } else if (key == QLatin1String("005")) {
        if (!v.isEmpty() && !IsNumeric(v))
            return fail(row, QStringLiteral("请输入数字!"));
        RecalcLine(row, key);
    } else if (key == QLatin1String("006") || key == QLatin1String("007")) {
        if (!v.isEmpty() && !IsNumeric(v))
            return fail(row, QStringLiteral("请输入数字!"));
        const double value = Val(v);
        g.setTextMatrix(row, col, numberText(value));
        if (value < 0)
            return fail(row,
                        key == QLatin1String("006") ? QStringLiteral("单价不能小于零!")
                                                    : QStringLiteral("金额不能小于零!"));
        RecalcLine(row, key);
    }
    return cellAccepted(row, col);
}

void Cg_OrderInput::RecalcLine(int row, const QString& key)
{
    LineGrid& g = lines();
    const NumberFormats n = frame().numbers();
    const auto fa = [&](double x) { return amountText(x, n.AmountDecimals); };
    const auto fp = [&](double x) { return priceOrQuantityText(x, n.PriceDecimals); };
    const auto num = [&](const char* k) { return Val(cell(row, QString::fromLatin1(k))); };
    const auto at = [&](int c) { return Val(g.textMatrix(row, c)); };
    const auto put = [&](const char* k, const QString& t) { setCell(row, QString::fromLatin1(k), t); };
    const auto empty = [&](std::initializer_list<const char*> keys, bool split) {
        for (const char* k : keys)
            put(k, QString());
        if (split)
            for (int c : {kNetPriceCol, kNetAmountCol, kRateAmountCol})
                g.setTextMatrix(row, c, QString());
    };
    const double q = num("005"), p = num("006"), a = num("007"), r = at(kRateCol);
    const double rate = 1 + r;
    // The amount without the rate and the rate's amount, from the amount as written.
    const auto splitAmount = [&] {
        g.setTextMatrix(row, kNetAmountCol, fa(num("007") / rate));
        g.setTextMatrix(row, kRateAmountCol, numberText(num("007") - at(kNetAmountCol)));
    };
    const auto split = [&] {
        g.setTextMatrix(row, kNetPriceCol, fp(num("006") / rate));
        splitAmount();
    };

    if (key == QLatin1String("005")) {
        if (p * q != 0) {
            put("007", fa(p * q));
            splitAmount();
        } else {
            empty({"007"}, true);
        }
        if (g.findColumn(QStringLiteral("011")) >= 0 && num("011") != 0)
            put("012", fp(num("013") / num("011") * q));
    } else if (key == QLatin1String("006")) {
        if (p == 0) {
            empty({"006", "007"}, true);
        } else if (q == 0) {
            empty({"005", "006", "007"}, false);   // no price before a quantity
        } else {
            put("007", fa(p * q));
            split();
        }
    } else if (key == QLatin1String("007")) {
        if (q == 0) {
            empty({"005", "006", "007"}, true);   // no amount before a quantity
        } else if (a / q == 0) {
            put("006", QString());
        } else {
            put("006", fp(a / q));
            split();
        }
    } else if (key == QLatin1String("001")) {
        if (p != 0)
            g.setTextMatrix(row, kNetPriceCol, fp(p / rate));
        if (a != 0) {
            g.setTextMatrix(row, kNetAmountCol, fa(a / rate));
            g.setTextMatrix(row, kRateAmountCol, numberText(a - at(kNetAmountCol)));
        }
    }
}

void Cg_OrderInput::FillSupplierContact()
{
    HeaderBoxPanel& h = header();
    if (h.text(SupplierBox).trimmed().isEmpty())
        return;
    const RecordSet rs = orderSupplierContact(connection(), h.tag(SupplierBox).trimmed());
    if (rs.isEmpty())
        return;
    const Row r = rs.first();
    h.setText(ContactBox, r.string("contactperson").trimmed());
    h.setText(PhoneBox, r.string("TEl").trimmed());
    h.setText(FaxBox, r.string("FAX").trimmed());
}

void Cg_OrderInput::headerAccepted(int box)
{
    if (box == SupplierBox && state() != State::Browse)
        FillSupplierContact();
}

void Cg_OrderInput::headerLeaving(int box)
{
    // A contract number typed short (box 21, where the layout has it) is completed by the
    // contracts' numbering rule.
    if (box == ContractBox)
        completeShortNumber(box, QStringLiteral("1113"));
}

bool Cg_OrderInput::CheckRow(int row)
{
    if (!lineToCheck(row))
        return true;
    LineGrid& g = lines();
    for (int c = g.beginCol(); c < g.cols(); ++c)
        if (!g.colHidden(c) && !columnRuleHolds(row, c))
            return false;
    return true;
}

// The lines as the save checks them; false after the message, the cell selected.
bool Cg_OrderInput::checkLines()
{
    LineGrid& g = lines();
    const int first = g.fixedRows();
    const int material = g.findColumn(QStringLiteral("001"));
    const auto refuse = [&](int row, int col, const QString& message) {
        frame().ShowMsg(message, kMsgOk, kIconError, this);
        g.moveTo(row, col);
        g.setFocus();
        return false;
    };
    int row = first;
    for (; row < g.rows() && g.textMatrix(row, 0) == QLatin1String("*"); ++row) {
        const QString prefix = refusedLinePrefix(row - first + 1);
        for (int c = g.beginCol(); c < g.cols(); ++c) {
            if (g.colHidden(c))
                continue;
            const LayoutColumn& l = g.layout().column(c);
            const QString t = g.textMatrix(row, c).trimmed();
            if ((l.NotAllowEmpty == 1 && t.isEmpty()) || (l.NotAllowEmpty == 2 && Val(t) == 0))
                return refuse(row, c, prefix + l.EmptyMessage);
        }
        const QString code = cell(row, QStringLiteral("001")).trimmed();
        if (!purchasableMaterialStored(connection(), code))
            return refuse(row, material, prefix + QStringLiteral("此物料编码不存在!"));
        for (int other = first; other < g.rows() && g.textMatrix(other, 0) == QLatin1String("*"); ++other)
            if (other != row && cell(other, QStringLiteral("001")).trimmed() == code)
                return refuse(row, material,
                              prefix + QStringLiteral("物料编码与第") + QString::number(other - first + 1)
                                  + QStringLiteral("行分录物料编码重复!"));
    }
    if (row == first) {
        frame().ShowMsg(QStringLiteral("单据分录行数不能为零!"), kMsgOk, kIconError, this);
        return false;
    }
    return true;
}

// ------------------------------------------------------------------ writes

DocumentResult Cg_OrderInput::saveDocument()
{
    HeaderBoxPanel& h = header();
    int year = 0, period = 0;
    if (CheckBillPeriod(frame(), h.text(DateBox), year, period, h.box(DateBox)->textField()))
        return DocumentResult::refused({});
    const std::optional<QDate> orderDate = parseDateText(h.text(DateBox).trimmed());
    const std::optional<QDate> delivery = parseDateText(h.text(DeliveryBox).trimmed());
    if (orderDate && delivery && *delivery < *orderDate) {
        frame().ShowMsg(QStringLiteral("交货日期不能小于订购日期!"), kMsgOk, kIconError, this);
        h.box(DeliveryBox)->textField()->setFocus();
        return DocumentResult::refused({});
    }
    if (!checkLines())
        return DocumentResult::refused({});

    OwnDocument doc;
    doc.id = state() == State::New ? 0 : documentId();
    doc.storedVersion = shownVersion();
    const auto text = [&](int box) { return h.text(box).trimmed(); };
    doc.header = {{QStringLiteral("OrderFormDate"), orderDate ? QVariant(*orderDate) : QVariant()}};
    // A code box without a code keeps the stored code.
    if (!h.tag(SupplierBox).trimmed().isEmpty())
        doc.header.append({QStringLiteral("SupplierCode"), h.tag(SupplierBox).trimmed()});
    if (!h.tag(PersonBox).trimmed().isEmpty())
        doc.header.append({QStringLiteral("PersonCode"), h.tag(PersonBox).trimmed()});
    doc.header += ColumnValues {{QStringLiteral("ArriveAddress"), text(AddressBox)},
                                {QStringLiteral("Remark"), text(RemarkBox)},
                                {QStringLiteral("lxr"), text(ContactBox)},
                                {QStringLiteral("fhone"), text(PhoneBox)},
                                {QStringLiteral("fax"), text(FaxBox)},
                                {QStringLiteral("KjYear"), year},
                                {QStringLiteral("Period"), period},
                                {QStringLiteral("Maker"), text(MakerBox)},
                                {QStringLiteral("dremark"), notesBox()->toPlainText().trimmed()}};
    if (delivery)
        doc.header.append({QStringLiteral("ConsignmentDate"), *delivery});
    const std::optional<QDate> made = parseDateText(text(MadeBox));
    doc.header.append({QStringLiteral("makeDate"), made ? QVariant(*made) : QVariant()});

    LineGrid& g = lines();
    for (int row = g.fixedRows(); row < g.rows() && g.textMatrix(row, 0) == QLatin1String("*"); ++row)
        doc.lines.append({{QStringLiteral("MNumber"), cell(row, QStringLiteral("001")).trimmed()},
                          {QStringLiteral("Quantity"), Val(cell(row, QStringLiteral("005")))},
                          {QStringLiteral("PriceYb"), Val(cell(row, QStringLiteral("006")))},
                          {QStringLiteral("MoneyYb"), Val(cell(row, QStringLiteral("007")))},
                          {QStringLiteral("OverdueCause"), cell(row, QStringLiteral("008")).trimmed()}});

    const OwnSaveResult r = saveOwnDocument(connection(), orderTables(), doc);
    // Audited or closed by another workstation meanwhile: shown as stored now.
    return ownSaveAnswer(*this, r, doc.id, doc.number, {NumberBox, QStringLiteral("单据保存完毕! 单据号:"), QString()});
}

DocumentResult Cg_OrderInput::deleteDocument(qint64 id)
{
    return ownDeleteAnswer(deleteOwnDocument(connection(), orderTables(), id), id);
}

DocumentResult Cg_OrderInput::auditDocument(qint64 id)
{
    return stateChangeAnswer([&] { return auditPurchaseOrder(connection(), id, operatorName()); }, id,
                             QStringLiteral("审核过程出现错误，恢复到审核前状态!"));
}

DocumentResult Cg_OrderInput::unauditDocument(qint64 id)
{
    return stateChangeAnswer([&] { return unauditPurchaseOrder(connection(), id); }, id,
                             QStringLiteral("弃审过程出现错误，恢复到弃审前状态!"));
}

DocumentResult Cg_OrderInput::closeDocument(qint64 id)
{
    return stateChangeAnswer([&] { return closePurchaseOrder(connection(), id, operatorName()); }, id,
                             QStringLiteral("关闭过程中出现错误，请与有关方面联系!"));
}

DocumentResult Cg_OrderInput::reopenDocument(qint64 id)
{
    return stateChangeAnswer([&] { return reopenPurchaseOrder(connection(), id); }, id,
                             QStringLiteral("恢复关闭过程中出现错误，请与有关方面联系!"));
}

// ------------------------------------------------------------------ print

StoredReport Cg_OrderInput::orderReport()
{
    HeaderBoxPanel& h = header();
    OrderPrint p;
    for (int box = DateBox; box <= MadeBox; ++box)
        if (h.hasBox(box))
            p.boxes.insert(box, h.text(box));
    p.terms = notesBox()->toPlainText();
    LineGrid& g = lines();
    for (int row = g.fixedRows(); row < g.rows() && g.textMatrix(row, 0) == QLatin1String("*"); ++row)
        p.lines.append({cell(row, QStringLiteral("002")), cell(row, QStringLiteral("003")),
                        cell(row, QStringLiteral("005")), cell(row, QStringLiteral("006")),
                        cell(row, QStringLiteral("007")), cell(row, QStringLiteral("008"))});
    if (const std::optional<CompanyContact> company = CompanyNameAndPhone(connection())) {
        p.companyName = company->name;
        p.companyPhone = company->phone;
    }
    p.priceDecimals = frame().login().PriceDecimals;
    return buildOrderReport(p);
}

void Cg_OrderInput::printRequested(bool printNow)
{
    Q_UNUSED(printNow);
    const QString number = header().text(NumberBox);
    if (!orderNumberStored(connection(), number)) {
        frame().ShowMsg(QStringLiteral("没有要预览的内容!"), kMsgOk, kIconError, this);
        return;
    }
    orderReport().showPreview(frame(), this);
}

}   // namespace qorv::buyvale
