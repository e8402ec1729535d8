#include "libs/business/sales_returns/xs_q_quit_ware.h"
#include "libs/business/sales_returns/sales_return_rows.h"

#include "common/forms/controls/ftextbox.h"

#include "common/documents/delivery/delivery_note.h"
#include "common/documents/stock/line_rules.h"
#include "libs/business/delivery_notes/sale_header_goods.h"

#include "common/forms/docform/line_amounts.h"
#include "common/forms/docform/state_answer.h"
#include "common/documents/doclink/source_link.h"
#include "common/forms/frame/library_frame.h"
#include "common/documents/values/failure_texts.h"
#include "platform/compat/dates.h"
#include "platform/compat/numbers.h"
#include "platform/db/record_set.h"
#include "platform/dialogs/dialogs.h"

#include <QAction>
#include <QRadioButton>
#include <QToolBar>

#include <cmath>
#include <utility>

namespace qorv::ordervale {

namespace {

using X = Xs_Q_QuitWare;

// The header boxes a return takes from its delivery note (Xs_V_ConsignBill), and shows again
// when it is loaded. The sale type is kept by its code alone.
const StoredHeaderField kNoteHeaderFields[] = {
    {X::SellTypeBox, "SellTypeCode", "SellTypeCode"},
    {X::CustomerBox, "cusname", "cusCode"},
    {X::DeptBox, "deptname", "deptCode"},
    {X::PersonBox, "personname", "personCode"},
    {X::CurrencyBox, "foreigncurrname", "foreigncurrcode"},
    {X::RateBox, "exchrate", "ConVertFlag"},
    {X::FetcherBox, "fetchperson"},
    {X::WarehouseBox, "Whname", "WhCode"},
    {X::FinalCustomerBox, "FinallyCusName", "FinallyCusCode"},
    {X::TransferWayBox, "TransferWayName", "TransferWayCode"},
    {X::CarrierBox, "TranCompanyName", "TranCompanyCode"},
};

// The boxes that are the return's own.
const StoredHeaderField kOwnHeaderFields[] = {
    {X::DateBox, "ConsignDate", nullptr, StoredHeaderField::DateOrEmpty},
    {X::NumberBox, "ConsignCode", "ConsignBillMainID"},
    {X::SourceBox, "returnsourceCode", "returnsource"},
    {X::RemarkBox, "remark"},
    {X::MakerBox, "Maker", nullptr, StoredHeaderField::Person},
    {X::CheckerBox, "checker", nullptr, StoredHeaderField::Person},
};

// The cells of a line that a return takes from its note's line and a stored return shows again.
const StoredLineField kLineFields[] = {
    {"001", "warecode", StoredLineField::Always},      {"002", "MName", StoredLineField::Always},
    {"003", "Model", StoredLineField::Always},         {"004", "saleUnitName", StoredLineField::Always},
    {"007", "taxUnitPrice", StoredLineField::NotZero}, {"011", "remarksub", StoredLineField::Always},
    {"012", "taxrate", StoredLineField::NotZero},      {"013", "unitPrice", StoredLineField::NotZero},
    {"014", "Assiunitname", StoredLineField::Always},  {"015", "AssiQuan", StoredLineField::NotZero},
    {"016", "ConverRate1", StoredLineField::NotZero},  {"017", "ConverRate2", StoredLineField::NotZero},
    {"018", "Assiunitcode", StoredLineField::Always},  {"020", "consultcost", StoredLineField::NotZero},
};

// The numbers of a line as the window reads them into a return line, by their cells' keys.
struct LineNumberCell
{
    const char* key;
    double ReturnLine::*field;
};
const LineNumberCell kLineNumberCells[] = {
    {"006", &ReturnLine::quantity},    {"007", &ReturnLine::taxUnitPrice}, {"008", &ReturnLine::taxMoney},
    {"009", &ReturnLine::wholeMoney},  {"010", &ReturnLine::consignMoney}, {"012", &ReturnLine::taxrate},
    {"013", &ReturnLine::unitPrice},   {"015", &ReturnLine::AssiQuan},     {"016", &ReturnLine::ConverRate1},
    {"017", &ReturnLine::ConverRate2}, {"020", &ReturnLine::consultcost},
};

QString positiveText(double v) { return v == 0 ? QString() : numberText(std::fabs(v)); }

}   // namespace

DocumentFormOptions Xs_Q_QuitWare::returnOptions()
{
    DocumentFormOptions o = ownDocumentOptions(salesReturnBillCode, {MakerBox, CheckerBox, DateBox, NumberBox});
    o.storedTables = &salesReturnTables();
    o.editRightKey = QStringLiteral("Xs_Q_QuitWareEdit");
    o.checkRightKey = QStringLiteral("Xs_Q_QuitWareCheck");
    // Opened for a new return it pages through the returns of the login date.
    o.entryIdQuery = QStringLiteral("SELECT ConsignBillMainID FROM Xs_ConsignBillMain WHERE ConsignDate = ? "
                                    "AND BillType = 1 AND %1 ORDER BY ConsignBillMainID");
    o.entryIdValues = {DocumentFormOptions::EntryValue::LoginDate};
    // Only the returns of makers below the operator's role.
    o.entryMakerColumn = QStringLiteral("maker");
    o.listIdQuery = QStringLiteral("SELECT DISTINCT a.ConsignBillMainID FROM Xs_V_ConsignBill a WHERE %1 "
                                   "ORDER BY a.ConsignBillMainID");
    o.enterLimit = 14;   // Enter stays in 承运单位 (TabIndex 14)
    o.insertEverywhere = o.deleteEverywhere = true;
    // A new return takes its lines into the spare rows: 增行 only inserts while one is modified.
    o.newStateOff = {QStringLiteral("zh")};
    // The auxiliary units offered for a line are those of its goods.
    o.narrowCellLookups = true;
    o.auxUnitLookup = QStringLiteral("Xs_Cz_AssiUnit");
    o.deleteFailed = salesReturnDeleteFailedText;
    o.saveFailed = saveFailedText;
    o.auditDoneText = salesReturnAuditDoneText;
    o.unauditDoneText = salesReturnUnauditDoneText;
    return o;
}

Xs_Q_QuitWare::Xs_Q_QuitWare(LibraryFrame& frame, QWidget* parent) : DocumentEntryForm(frame, returnOptions(), parent)
{
    setObjectName(QStringLiteral("Xs_Q_QuitWare"));
    options_ = new SaleKindOptions(&headerArea());
    // Lines taken from a note are the note's: no new one is started under them.
    lines().hooks.rowEditable = [this](int row) { return !linesFromNote_ || lines().isLineUsed(row); };
}

Xs_Q_QuitWare::~Xs_Q_QuitWare() = default;

void Xs_Q_QuitWare::resizeEvent(QResizeEvent* event)
{
    DocumentEntryForm::resizeEvent(event);
    options_->placeAtRight();
}

void Xs_Q_QuitWare::toolbarStateSet(const QString& code)
{
    // The sale kind follows the delivery note once the lines came from one.
    const bool editing = code != QLatin1String("10");
    options_->setEnabled(editing && !linesFromNote_);
}

void Xs_Q_QuitWare::lockBoxesForModify()
{
    // A stored return keeps its number and the delivery note it was made against: its lines
    // were charged to that note's lines.
    for (int box : {int(NumberBox), int(SourceBox)})
        if (header().hasBox(box))
            header().box(box)->setEnabled(false);
}

void Xs_Q_QuitWare::setLinesFromNote(bool fromNote)
{
    linesFromNote_ = fromNote;
    // The goods of lines taken from a note stay the note's.
    LineGrid& g = lines();
    if (const int c = g.findColumn(QStringLiteral("001")); c >= 0)
        g.layout().columns[c].Edit = !fromNote;
    options_->setEnabled(state() != State::Browse && !fromNote);
    // Nor is a line inserted among them.
    if (QAction* insert = action(QStringLiteral("zh")))
        insert->setVisible(!fromNote);
}

// ------------------------------------------------------------------ a stored return

bool Xs_Q_QuitWare::showDocument(qint64 id)
{
    const RecordSet rs = showStoredHeader(storedReturnRows(connection(), id), kNoteHeaderFields);
    if (rs.isEmpty())
        return false;
    const Row first = rs.first();
    showHeaderFields(first, kOwnHeaderFields);
    options_->showStored(first.toInt("ConsignFlag"));
    const qint64 note = first.toInt64("returnsource");
    for (const Row& r : rs) {
        const int row = appendStoredLine(r, {}, kLineFields, false);
        setCell(row, QStringLiteral("019"), positiveText(r.toDouble("returnsourcesub")));
        const double q = std::fabs(r.toDouble("Recquantity"));
        setCell(row, QStringLiteral("006"), positiveText(q));
        setCell(row, QStringLiteral("008"), positiveText(r.toDouble("taxMoney")));
        setCell(row, QStringLiteral("009"), positiveText(r.toDouble("wholeMoney")));
        setCell(row, QStringLiteral("010"), positiveText(r.toDouble("consignMoney")));
        // What could be returned before this return: what is left now plus its own.
        if (note != 0)
            setCell(row, QStringLiteral("005"),
                    numberText(q + returnableQuantity(connection(), note, r.string("warecode"))));
    }
    // A stored return's goods may be typed again (against its note, when it has one).
    setLinesFromNote(false);
    return true;
}

void Xs_Q_QuitWare::fillNewDocument()
{
    HeaderBoxPanel& h = header();
    showNewNumberAndDate(*this, DateBox);
    // A new return is in the base currency until a note or the clerk says otherwise.
    const RecordSet base = baseCurrency(connection());
    if (!base.isEmpty() && h.hasBox(CurrencyBox) && h.hasBox(RateBox)) {
        const Row c = base.first();
        h.setText(CurrencyBox, c.string("ForeignCurrName").trimmed());
        h.setTag(CurrencyBox, c.string("ForeignCurrCode").trimmed());
        h.setText(RateBox, numberText(c.toDouble("AccRate")));
        h.setTag(RateBox, QString::number(c.toInt("ConVertFlag")));
    }
    options_->cash->setChecked(true);
    setLinesFromNote(false);
}

QString Xs_Q_QuitWare::changeRefusal(qint64 id)
{
    return ownDocumentChangeRefusal(connection(), salesReturnTables(), id);
}

// ------------------------------------------------------------------ header

void Xs_Q_QuitWare::headerLeaving(int box)
{
    // A delivery note number typed short is completed by the notes' numbering rule.
    if (box == SourceBox)
        completeShortNumber(SourceBox, deliveryNoteBillCode);
}

void Xs_Q_QuitWare::headerAccepted(int box)
{
    if (state() == State::Browse || header().checkingAll())
        return;
    HeaderBoxPanel& h = header();
    if (box == SourceBox) {
        if (!h.text(SourceBox).trimmed().isEmpty()) {
            LoadLinesFromNote();
        } else {
            // Without a note the lines stay, and are the clerk's again.
            h.setTag(SourceBox, QString());
            setLinesFromNote(false);
        }
    } else if (box == CustomerBox) {
        fillFromCustomer(connection(), h, CustomerBox,
                         {.dept = DeptBox, .person = PersonBox, .finalCustomer = FinalCustomerBox});
    } else if ((box == CurrencyBox || box == RateBox) && h.hasBox(CurrencyBox) && h.hasBox(RateBox)) {
        // The currency gives its conversion flag; its rate only when the currency itself was
        // chosen (a rate typed stays).
        const RecordSet rs = currencyRate(connection(), h.tag(CurrencyBox).trimmed());
        if (rs.isEmpty()) {
            h.setText(RateBox, QString());
            h.setTag(RateBox, QString());
            return;
        }
        h.setTag(RateBox, QString::number(rs.first().toInt(1)));
        if (box == CurrencyBox)
            h.setText(RateBox, numberText(rs.first().toDouble(0)));
    }
}

bool Xs_Q_QuitWare::LoadLinesFromNote()
{
    HeaderBoxPanel& h = header();
    const QString number = h.text(SourceBox).trimmed();
    const RecordSet found = deliveryNoteOfNumber(connection(), number);
    const qint64 note = found.isEmpty() ? 0 : found.first().toInt64(0);
    const QString refusal = note == 0 ? returnNoteMissingText : returnSourceRefusal(connection(), note);
    if (!refusal.isEmpty()) {
        // What was typed against another note is not kept: a fresh return.
        frame().ShowMsg(refusal, kMsgOk, kIconInformation, this);
        NewDocument();
        return false;
    }
    h.setText(SourceBox, number);
    h.setTag(SourceBox, QString::number(note));
    LineGrid& g = lines();
    g.setRows(g.fixedRows());
    bool headerTaken = false;
    openSourceLines(
        connection(), returnSourceNote(), QStringLiteral("Xs_V_ConsignBill"), note, [&](const OpenSourceLine& l) {
            const Row& r = l.row;
            if (!std::exchange(headerTaken, true)) {
                // A note that names no known currency or rate leaves the return's.
                const QString currency[] = {h.text(CurrencyBox), h.tag(CurrencyBox), h.text(RateBox), h.tag(RateBox)};
                showHeaderFields(r, kNoteHeaderFields);
                if (r.string("foreigncurrname").trimmed().isEmpty()) {
                    h.setText(CurrencyBox, currency[0]);
                    h.setTag(CurrencyBox, currency[1]);
                }
                if (r.isNull("exchrate")) {
                    h.setText(RateBox, currency[2]);
                    h.setTag(RateBox, currency[3]);
                }
                options_->showStored(r.toInt("ConsignFlag"));
            }
            // Lines returned in full are not taken.
            if (l.open > 0)
                appendNoteLine(r, l.open);
        });
    const NumberFormats nf = frame().numbers();
    for (int row = g.fixedRows(); row < g.rows() && g.isLineUsed(row); ++row) {
        ReturnAmounts a;
        readAmounts(row, a);
        if (recalcReturnLine(a, ReturnField::Quantity, nf.AmountDecimals, nf.PriceDecimals).isEmpty())
            writeAmounts(row, a);
    }
    g.ensureRows();
    g.updateSums();
    setLinesFromNote(true);
    return true;
}

void Xs_Q_QuitWare::appendNoteLine(const Row& r, double open)
{
    const int row = appendStoredLine(r, {}, kLineFields, false);
    takeNoteRemark(row, r);
    setCell(row, QStringLiteral("005"), numberText(open));
    setCell(row, QStringLiteral("006"), numberText(open));
    // A note without its price without tax: the price with tax less its tax.
    const double price = r.toDouble("taxUnitPrice"), rate = r.toDouble("taxrate");
    if (r.toDouble("unitPrice") == 0 && rate != -1 && price != 0)
        setCell(row, QStringLiteral("013"), priceOrQuantityText(price / (1 + rate), frame().numbers().PriceDecimals));
    setCell(row, QStringLiteral("019"), QString::number(r.toInt64("consignbillsubid")));
}

void Xs_Q_QuitWare::takeNoteRemark(int row, const Row& noteLine)
{
    setCell(row, QStringLiteral("011"), noteLine.string("remark").trimmed());
}

// ------------------------------------------------------------------ lines

void Xs_Q_QuitWare::readAmounts(int row, ReturnAmounts& a) const
{
    const auto v = [&](const char* k) { return Val(cell(row, QString::fromLatin1(k))); };
    a = {v("006"), v("007"), v("008"), v("009"), v("010"), v("012"), v("013"), v("015"), v("016"), v("017")};
}

void Xs_Q_QuitWare::writeAmounts(int row, const ReturnAmounts& a)
{
    const NumberFormats nf = frame().numbers();
    const auto amount = [&](const char* k, double x) {
        setCell(row, QString::fromLatin1(k), priceOrQuantityText(x, nf.AmountDecimals));
    };
    const auto price = [&](const char* k, double x) {
        setCell(row, QString::fromLatin1(k), priceOrQuantityText(x, nf.PriceDecimals));
    };
    setCell(row, QStringLiteral("006"), a.quantity == 0 ? QString() : numberText(a.quantity));
    price("007", a.taxUnitPrice);
    amount("008", a.taxMoney);
    amount("009", a.wholeMoney);
    amount("010", a.consignMoney);
    price("013", a.unitPrice);
    setCell(row, QStringLiteral("015"), a.AssiQuan == 0 ? QString() : numberText(a.AssiQuan));
}

bool Xs_Q_QuitWare::checkChangedCell(int row, int col, const QString& key, const QString& v)
{
    const NumberFormats nf = frame().numbers();
    const bool fromNote = Val(header().tag(SourceBox)) != 0;
    const auto put = [&](const char* k, const QString& t) { setCell(row, QString::fromLatin1(k), t); };

    if (key == QLatin1String("001")) {
        if (v.isEmpty()) {
            for (const char* k : {"001", "002", "003", "004", "005", "012"})
                put(k, QString());
            return cellAccepted(row, col);
        }
        const QString refusal =
            header().text(SourceBox).trimmed().isEmpty() ? goodsTyped(row, col, v) : goodsOfNote(row, col, v);
        if (!refusal.isEmpty())
            return fail(row, refusal);
        ReturnAmounts a;
        readAmounts(row, a);
        if (const QString amounts = recalcReturnLine(a, ReturnField::TaxUnitPrice, nf.AmountDecimals, nf.PriceDecimals);
            !amounts.isEmpty())
            return fail(row, amounts, QStringLiteral("012"));
        writeAmounts(row, a);
        return cellAccepted(row, col);
    }
    if (key == QLatin1String("014")) {
        if (const QString refusal = auxUnitTyped(row, v); !refusal.isEmpty())
            return fail(row, refusal);
        return cellAccepted(row, col);
    }

    static const QHash<QString, QPair<ReturnField, QString>> numbers = {
        {QStringLiteral("006"), {ReturnField::Quantity, salesReturnQuantityText}},
        {QStringLiteral("007"), {ReturnField::TaxUnitPrice, saleNegativePriceText}},
        {QStringLiteral("009"), {ReturnField::WholeMoney, saleNegativeAmountText}},
        {QStringLiteral("010"), {ReturnField::ConsignMoney, QStringLiteral("无税金额必须大于等于0!")}},
        {QStringLiteral("013"), {ReturnField::UnitPrice, QStringLiteral("不含税单价必须大于等于0!")}},
        {QStringLiteral("015"), {ReturnField::AssiQuan, QStringLiteral("辅助数量必须大于等于0!")}},
        {QStringLiteral("016"), {ReturnField::ConverRate, QStringLiteral("换算率数量必须大于等于0!")}},
        {QStringLiteral("017"), {ReturnField::ConverRate, QStringLiteral("换算率数量必须大于等于0!")}},
    };
    const auto it = numbers.constFind(key);
    if (it == numbers.constEnd())
        return cellAccepted(row, col);
    // The quantity, the prices and the amounts are judged by the number their text starts with
    // before the text's form is: "abc" is a quantity of 0, "-1x" a negative price.
    const bool valueFirst = it->first == ReturnField::Quantity || key == QLatin1String("007")
        || key == QLatin1String("009") || key == QLatin1String("010") || key == QLatin1String("013");
    if (valueFirst) {
        if (!v.isEmpty()) {
            if (key == QLatin1String("006")) {
                if (Val(v) <= 0)
                    return fail(row, salesReturnQuantityText);
                if (fromNote && Val(v) > Val(cell(row, QStringLiteral("005"))))
                    return fail(row, salesReturnTooMuchText);
            } else if (Val(v) < 0) {
                return fail(row, it->second);
            }
            if (!IsNumeric(v))
                return fail(row, saleNumberFormatText);
        }
    } else {
        if (!v.isEmpty() && !IsNumeric(v))
            return fail(row, saleNumberFormatText);
        if (Val(v) < 0)
            return fail(row, it->second);
    }
    ReturnAmounts a;
    readAmounts(row, a);
    if (const QString refusal = recalcReturnLine(a, it->first, nf.AmountDecimals, nf.PriceDecimals); !refusal.isEmpty())
        return fail(row, refusal);
    // An auxiliary value gives the quantity; the amounts then follow the quantity.
    if (it->first == ReturnField::AssiQuan || it->first == ReturnField::ConverRate) {
        if (fromNote && a.quantity > Val(cell(row, QStringLiteral("005"))))
            return fail(row, salesReturnTooMuchText);
        recalcReturnLine(a, ReturnField::Quantity, nf.AmountDecimals, nf.PriceDecimals);
    }
    writeAmounts(row, a);
    return cellAccepted(row, col);
}

QString Xs_Q_QuitWare::goodsOfNote(int row, int col, const QString& typed)
{
    // Goods typed against the note: its line of those goods, with what is left to return of them.
    const RecordSet rs = returnNoteLine(connection(), header().text(SourceBox).trimmed(), typed);
    if (rs.isEmpty())
        return salesReturnNotOnNoteText;
    if (otherLineHolds(row, col, typed))
        return saleGoodsTwiceText;
    const Row n = rs.first();
    fillStoredLine(row, n, kLineFields);
    takeNoteRemark(row, n);
    // What is left to return of the goods; a stored return being modified may take again what
    // it holds of them itself.
    double own = 0;
    if (state() == State::Modify && documentId() > 0)
        own = std::fabs(returnHolds(connection(), documentId(), n.string("warecode").trimmed()).toDouble());
    const QString left =
        numberText(own + returnableQuantity(connection(), n.toInt64("ConsignBillMainID"), n.string("warecode")));
    setCell(row, QStringLiteral("005"), left);
    setCell(row, QStringLiteral("006"), left);
    setCell(row, QStringLiteral("019"), QString::number(n.toInt64("consignbillsubid")));
    return {};
}

QString Xs_Q_QuitWare::goodsTyped(int row, int col, const QString& typed)
{
    const SaleGoods goods = findSaleGoods(connection(), typed);
    if (goods.kind != SaleGoods::Found)
        return saleGoodsRefusal(goods.kind);
    if (otherLineHolds(row, col, typed))
        return saleGoodsTwiceText;
    const Row m = goods.row();
    const auto put = [&](const char* k, const QString& t) { setCell(row, QString::fromLatin1(k), t); };
    const auto number = [&](const char* column) {
        return m.isNull(column) ? QString() : numberText(m.toDouble(column));
    };
    put("001", m.string("Mnumber").trimmed());
    put("002", m.string("MName").trimmed());
    put("003", m.string("model").trimmed());
    put("004", m.string("primaryunitname").trimmed());
    // The goods' tax rate is kept in percent.
    put("012", m.isNull("cess") ? QString() : numberText(m.toDouble("cess") / 100));
    put("014", m.string("Assiunitname").trimmed());
    put("016", number("ConverRate1"));
    put("017", number("ConverRate2"));
    put("018", m.string("Assiunitcode").trimmed());
    put("019", QString());
    put("020", number("consultcost"));
    // The reference price in the return's currency.
    double price = m.toDouble("ConsultPrice");
    if (!header().text(RateBox).trimmed().isEmpty()) {
        const std::optional<double> p =
            fromBaseCurrency(price, Val(header().text(RateBox)), flagTrue(header().tag(RateBox)));
        if (!p)
            return returnExchangeRateRefusal;
        price = *p;
    }
    put("007", price == 0 ? QString() : priceOrQuantityText(price, frame().numbers().PriceDecimals));
    return {};
}

QString Xs_Q_QuitWare::auxUnitTyped(int row, const QString& typed)
{
    const auto put = [&](const char* k, const QString& t) { setCell(row, QString::fromLatin1(k), t); };
    if (typed.isEmpty()) {
        for (const char* k : {"016", "017", "018"})
            put(k, QString());
        return {};
    }
    const RecordSet rs = findAssiUnit(connection(), cell(row, QStringLiteral("001")).trimmed(), typed);
    if (rs.isEmpty())
        return QStringLiteral("此辅助单位不存在!");
    const Row u = rs.first();
    put("016", numberText(u.toDouble("ConverRate1")));
    put("017", numberText(u.toDouble("ConverRate2")));
    put("018", u.string("AssiUnitCode").trimmed());
    return {};
}

// ------------------------------------------------------------------ writes

SalesReturn Xs_Q_QuitWare::shownReturn()
{
    SalesReturn r;
    r.id = state() == State::New ? 0 : documentId();
    r.number = boxText(NumberBox);
    r.ConsignDate = parseDateText(boxText(DateBox)).value_or(QDate());
    r.credit = options_->credit->isChecked();
    if (!boxText(SourceBox).isEmpty()) {
        r.sourceNote = qint64(Val(boxTag(SourceBox)));
        r.sourceNoteCode = boxText(SourceBox);
        // The note's sales order goes with it (never one of an earlier return of this window).
        const RecordSet o = noteSalesOrder(connection(), r.sourceNote);
        if (!o.isEmpty()) {
            r.orderId = o.first().toInt64(0);
            r.orderCode = o.first().string(1).trimmed();
        }
    }
    r.SellTypeCode = boxTag(SellTypeBox).isEmpty() ? boxText(SellTypeBox) : boxTag(SellTypeBox);
    r.cuscode = boxTag(CustomerBox);
    r.DeptCode = boxTag(DeptBox);
    r.PersonCode = boxTag(PersonBox);
    r.FinallyCusCode = boxTag(FinalCustomerBox);
    r.TransferWayCode = boxTag(TransferWayBox).isEmpty() ? boxText(TransferWayBox) : boxTag(TransferWayBox);
    r.TranCompanyCode = boxTag(CarrierBox);
    r.storagecode = boxTag(WarehouseBox);
    if (!boxText(CurrencyBox).isEmpty()) {
        r.currency = boxTag(CurrencyBox).isEmpty() ? boxText(CurrencyBox) : boxTag(CurrencyBox);
        r.exchrate = Val(boxText(RateBox));
        r.convertDivides = flagTrue(boxTag(RateBox));
    }
    r.fetchperson = boxText(FetcherBox);
    r.Remark = boxText(RemarkBox);
    LineGrid& g = lines();
    for (int row = g.fixedRows(); row < g.rows() && g.isLineUsed(row); ++row) {
        const auto v = [&](const char* k) { return Val(cell(row, QString::fromLatin1(k))); };
        ReturnLine l;
        l.wareCode = cell(row, QStringLiteral("001")).trimmed();
        for (const LineNumberCell& n : kLineNumberCells)
            l.*n.field = v(n.key);
        l.remark = cell(row, QStringLiteral("011")).trimmed();
        l.Assiunitcode = cell(row, QStringLiteral("018")).trimmed();
        // The delivery line the line was taken from, kept in its own hidden cell.
        l.sourceLine = int(v("019"));
        r.lines.append(l);
    }
    return r;
}

DocumentResult Xs_Q_QuitWare::saveDocument()
{
    if (!markedLinesComplete())
        return DocumentResult::refused({});
    SalesReturn r = shownReturn();
    r.storedVersion = shownVersion();
    const LoginContext& login = frame().login();
    const ReturnLogin who {login.OperatorName, login.LoginDate, login.PriceDecimals, login.AmountDecimals};
    const OwnSaveResult s = SaveSalesReturn(connection(), r, who);
    return ownSaveAnswer(*this, s, r.id, r.number, {NumberBox, salesReturnSavedText, salesReturnGoneText, true});
}

DocumentResult Xs_Q_QuitWare::deleteDocument(qint64 id)
{
    return ownDeleteAnswer(DeleteSalesReturn(connection(), id), id);
}

DocumentResult Xs_Q_QuitWare::auditDocument(qint64 id)
{
    const QString name = frame().login().OperatorName;
    return stateChangeAnswer([&] { return AuditSalesReturn(connection(), id, name); }, id, salesReturnAuditFailedText);
}

DocumentResult Xs_Q_QuitWare::unauditDocument(qint64 id)
{
    return stateChangeAnswer([&] { return UnauditSalesReturn(connection(), id); }, id, salesReturnUnauditFailedText);
}

}   // namespace qorv::ordervale
