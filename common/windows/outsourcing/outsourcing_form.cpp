/*
 * Runs the entry form for outsourcing orders and fills the two printed layouts made from a stored
 * order. The base form works with numeric ids while the order functions work with order numbers,
 * so the overrides translate between them before loading, checking, saving or deleting. Header
 * boxes and line grid are the working copy: showDocument and takeSteps fill them, and orderOfForm
 * reads them back for saveDocument. A "*" in grid column 0 marks a line in use and ties showLines
 * to orderOfForm. The print functions read the order from the database again, so changes not yet
 * saved do not reach the paper.
 */
#include "common/windows/outsourcing/outsourcing_form.h"
#include "common/windows/outsourcing/outsourcing_step_picker.h"

#include "common/forms/controls/ftextbox.h"

#include "common/forms/frame/library_frame.h"
#include "common/forms/docform/outcome_answer.h"
#include "common/forms/docform/own_document_form.h"
#include "platform/compat/text_routines.h"
#include "common/documents/accountset/account_options.h"
#include "common/documents/outsourcing/outsourcing_order.h"
#include "common/forms/print/stored_report.h"
#include "common/windows/workorder/order_picker.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"

#include <QAction>
#include <algorithm>

namespace qorv {

namespace {

// The line columns by layout key, in grid order.
const char* const kLineKeys[] = {"001", "002", "003", "004", "005", "006", "007", "008", "009", "010", "011", "012"};

// Zero becomes an empty text, so a quantity or charge of 0 leaves its box, cell or print label
// blank.
QString quantityText(double v) { return v == 0 ? QString() : numberText(v); }

// Reads the first ten characters, so "2024-03-05 08:30" gives 2024-03-05. An empty or unreadable
// text gives an invalid date, which dayText turns back into an empty text.
QDate boxDate(const QString& text) { return QDate::fromString(text.trimmed().left(10), QStringLiteral("yyyy-MM-dd")); }

QString dayText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString(); }

}   // namespace

// The constructor calls this while the base class is still to be built, so it must not depend on
// any state of the form.
DocumentFormOptions FrmWXGD::formOptions()
{
    // A document of its own tables without an auditor's box.
    DocumentFormOptions o = ownDocumentOptions(QStringLiteral("ywgl_wxgd"), {MakerBox, -1, HandlerBox, NumberBox});
    o.editRightKey = QStringLiteral("ywgl_wxgdedit");
    // The single placeholder takes the single entry of entryIdValues, the login date; a further
    // placeholder would need a further value in the same order. The query selects the orders whose
    // zdrq is that day.
    o.entryIdQuery = QStringLiteral("SELECT ID FROM yw_wxgdMain WHERE zdrq = CAST(? AS VARCHAR(10)) ORDER BY ID");
    o.entryIdValues = {DocumentFormOptions::EntryValue::LoginDate};
    // Here %1 is a place for a whole condition put into the text, unlike the bound value of
    // entryIdQuery.
    o.listIdQuery = QStringLiteral("SELECT ID FROM yw_wxgdMain WHERE %1 ORDER BY ID");
    o.enterLimit = 14;
    o.deleteQuestion = QStringLiteral("请确认是否删除当前外协单?");
    o.deleteFailed = QStringLiteral("删除外协单过程中出现未知错误,程序自动恢复删除前状态!");
    o.saveFailed = QStringLiteral("出现错误,请检查录入的数据是否正确; ");
    o.goneOnOpen = outsourcing::notFoundText;
    // The first text of each entry is the key's name. runFormKey and toolbarStateSet compare
    // against the same names, so renaming one here means renaming it there too.
    o.formKeys = {{QStringLiteral("xzgx"), QStringLiteral("选择工序"), QStringLiteral("从工单选择外协工序")},
                  {QStringLiteral("dyy"), QStringLiteral("打印一"), QString()},
                  {QStringLiteral("dye"), QStringLiteral("打印二"), QString()}};
    o.hiddenKeys = {QStringLiteral("shsh"), QStringLiteral("shqs")};
    // The window closes by any means without asking about what is not saved.
    o.askBeforeClosing = false;
    return o;
}

FrmWXGD::FrmWXGD(LibraryFrame& frame, QWidget* parent) : DocumentEntryForm(frame, formOptions(), parent)
{
    setObjectName(QStringLiteral("frmWXGD"));
    // The step selection is held in a replaceable member; runFormKey calls it and does nothing for
    // "xzgx" when it is empty.
    pickSteps = [](FrmWXGD& form) {
        // The picker lives for this one call. The finder it is given holds references to the form
        // and to the picker itself, so it must not be kept beyond the call.
        OutsourcingStepPicker picker(form.connection(), &form);
        // The small button beside the number: the work order selection.
        picker.setWorkOrderFinder([&form, &picker]() -> std::optional<QString> {
            if (const std::optional<OrderPick> p =
                    ShowOrderPicker(form.frame(), OrderPickerOptions::outsourcingWorkOrders(), &picker))
                return p->number;
            // No work order was chosen; the picker gets an empty result rather than an empty
            // number.
            return std::nullopt;
        });
        // It opens empty, whatever work order the order names.
        return picker.pickSteps();
    };
}

// Loads the order before touching the form. If it is not found, the lines are already cleared but
// the header boxes keep their texts, and false tells the caller that nothing was shown.
bool FrmWXGD::showDocument(qint64 id)
{
    const QString number = outsourcingOrderNumber(connection(), id);
    const std::optional<OutsourcingOrder> o = loadOutsourcingOrder(connection(), number);
    clearLines();
    if (!o)
        return false;
    HeaderBoxPanel& h = header();
    const QPair<int, QString> boxes[] = {
        {NumberBox, o->wxsgd},      {HandlerBox, o->jbr},        {WorkOrderBox, o->sgd},
        {FirmBox, o->wxdw},         {ContactBox, o->khdb},       {RemarkBox, o->sm},
        {AddressBox, o->wxdz},      {ItemBox, o->yjmc},          {ChargeBox, quantityText(o->jgzje)},
        {MakerBox, o->zdr},         {MadeBox, dayText(o->zdrq)}, {StartBox, dayText(o->ksrq)},
        {EndBox, dayText(o->jsrq)}, {PhoneBox, o->lxfs}};
    // A box that the layout does not have is skipped, so a layout may leave out some of these
    // fields.
    for (const auto& [box, text] : boxes)
        if (h.hasBox(box))
            h.setText(box, text);
    // The delivery date comes from a step selection, not from the loaded order. Without this
    // reset, the date of a work order picked for the previous document would enter the checks and
    // the save of this one.
    delivery_ = QDate();
    showLines(o->lines);
    return true;
}

// Turns a line into pairs of column key and text for the grid. orderOfForm reads the same keys
// back into the same fields, so a changed column must be changed in both places.
QVector<QPair<QString, QString>> outsourcingLineTexts(const OutsourcingLine& l)
{
    // The order of these texts must follow kLineKeys, because they are paired by position. The
    // line number goes through QString::number and shows 0 as "0", while the quantities show 0 as
    // blank.
    const QString texts[] = {QString::number(l.xh),
                             l.bjmc,
                             l.xmbh,
                             l.xmmc,
                             quantityText(l.fcsl),
                             quantityText(l.shsl),
                             quantityText(l.slsh),
                             l.dw,
                             l.sjcc,
                             l.gyyq,
                             l.bz,
                             l.gxxh};
    QVector<QPair<QString, QString>> cells;
    // The bound must equal the length of both arrays; a column added to one needs the other and
    // this number changed as well.
    for (int c = 0; c < 12; ++c)
        cells.append({QString::fromLatin1(kLineKeys[c]), texts[c]});
    return cells;
}

// Writes from the first data row on and clears nothing itself. Both callers run clearLines first;
// otherwise a shorter list would leave old rows, still marked, below the new ones.
void FrmWXGD::showLines(const QVector<OutsourcingLine>& orderLines)
{
    LineGrid& g = lines();
    for (int i = 0; i < orderLines.size(); ++i) {
        const int row = g.fixedRows() + i;
        // The grid grows when a line has no row yet. With one fixed row and three rows in all, the
        // third line falls on row 3 and raises the count to 4.
        if (row >= g.rows())
            g.setRows(row + 1);
        for (const auto& [key, text] : outsourcingLineTexts(orderLines.at(i)))
            setCell(row, key, text);
        // Without this mark orderOfForm would stop at the row, and the line would be missing from
        // the save.
        g.setTextMatrix(row, 0, QStringLiteral("*"));
    }
}

void FrmWXGD::fillNewDocument()
{
    HeaderBoxPanel& h = header();
    // Two clerks may see the same number: the save takes its own.
    h.setText(NumberBox, previewOutsourcingOrderNumber(connection()));
    h.setText(MakerBox, TextAfterLastDot(frame().login().OperatorName));
    h.setText(MadeBox, dayText(QDate::currentDate()));
    delivery_ = QDate();
}

QString FrmWXGD::changeRefusal(qint64 id)
{
    return outsourcingOrderChangeRefusal(connection(), outsourcingOrderNumber(connection(), id));
}

// Builds the order from what the form shows. Fields without a box or column here, such as Checker
// and storedVersion, keep their initial values; saveDocument adds the version.
OutsourcingOrder FrmWXGD::orderOfForm() const
{
    // The accessors for header and grid are used through a non-const pointer; the function itself
    // only reads from them.
    auto* self = const_cast<FrmWXGD*>(this);
    HeaderBoxPanel& h = self->header();
    OutsourcingOrder o;
    // For a document not yet stored the number stays empty, because the box holds a mere preview.
    // For a stored one the number identifies the order.
    o.wxsgd = documentId() > 0 ? h.text(NumberBox).trimmed() : QString();
    o.jbr = h.text(HandlerBox);
    o.sgd = h.text(WorkOrderBox);
    o.wxdw = h.text(FirmBox);
    o.khdb = h.text(ContactBox);
    o.sm = h.text(RemarkBox);
    o.wxdz = h.text(AddressBox);
    o.yjmc = h.text(ItemBox);
    o.jgzje = Val(h.text(ChargeBox).trimmed());
    o.zdr = h.text(MakerBox);
    o.zdrq = boxDate(h.text(MadeBox));
    o.ksrq = boxDate(h.text(StartBox));
    o.jsrq = boxDate(h.text(EndBox));
    o.lxfs = h.text(PhoneBox);
    LineGrid& g = self->lines();
    // The lines in use run down from the first data row to the first row not marked in use;
    // a mark further down does not count.
    for (int row = g.fixedRows(); row < g.rows() && g.textMatrix(row, 0) == QLatin1String("*"); ++row) {
        OutsourcingLine l;
        // The cast cuts off a fractional part, so a value of 2.7 becomes line number 2.
        l.xh = int(Val(cell(row, QStringLiteral("001"))));
        l.bjmc = cell(row, QStringLiteral("002")).trimmed();
        l.xmbh = cell(row, QStringLiteral("003"));
        l.xmmc = cell(row, QStringLiteral("004")).trimmed();
        l.fcsl = Val(cell(row, QStringLiteral("005")).trimmed());
        l.shsl = Val(cell(row, QStringLiteral("006")).trimmed());
        l.slsh = Val(cell(row, QStringLiteral("007")).trimmed());
        l.dw = cell(row, QStringLiteral("008"));
        l.sjcc = cell(row, QStringLiteral("009"));
        l.gyyq = cell(row, QStringLiteral("010"));
        l.bz = cell(row, QStringLiteral("011"));
        l.gxxh = cell(row, QStringLiteral("012"));
        o.lines.append(l);
    }
    return o;
}

bool FrmWXGD::checkLine(int row) { return lineRulesHold(row, RuleWords::Title); }

QByteArray FrmWXGD::storedVersion(qint64 id)
{
    return outsourcingOrderVersion(connection(), outsourcingOrderNumber(connection(), id));
}

// Checks, writes, then shows the final number. Both refusals before the write leave the form as
// typed, so the user can correct it and save again.
DocumentResult FrmWXGD::saveDocument()
{
    OutsourcingOrder o = orderOfForm();
    // The version goes along with the order so that the save has the one the form holds;
    // storedVersion() instead reads the version from the database.
    o.storedVersion = shownVersion();
    // The firm and the dates first, then the required cells of the lines; nothing is written
    // before all hold.
    if (const OutsourcingSaveResult refusal = outsourcingOrderRefusal(o, delivery_); !refusal.ok()) {
        frame().ShowMsg(refusal.message, kMsgOk, kIconError, this);
        // Only a missing firm moves the focus, and only if the layout has that box.
        if (refusal.why == OutsourcingRefusal::NoFirm && header().hasBox(FirmBox))
            header().box(FirmBox)->textField()->setFocus();
        // The message has been shown above, so the result carries none.
        return DocumentResult::refused({});
    }
    if (!markedLinesComplete(LinePrefix::OutsourcingEntry, false))
        return DocumentResult::refused({});
    try {
        const OutsourcingSaveResult r = saveOutsourcingOrder(connection(), o, QDate::currentDate(), delivery_);
        // A refusal that comes from the save itself is answered through outcomeAnswer, while a
        // database error takes the catch branch and adds the error's text to the message.
        if (!r.ok())
            return outcomeAnswer(r);
    } catch (const DbError& e) {
        return DocumentResult::failed(QStringLiteral("出现错误,请检查录入的数据是否正确; ") + e.text());
    }
    // The number is taken from the order after the save, since a new order went in without one. It
    // replaces the preview, which may differ.
    header().setText(NumberBox, o.wxsgd);
    // The base form continues with the id, so it is looked up from the number just saved.
    const qint64 id = outsourcingOrderId(connection(), o.wxsgd);
    frame().ShowMsg(QStringLiteral("外协单保存完毕! 单号:") + o.wxsgd, kMsgOk, kIconInformation, this);
    return DocumentResult::done(id);
}

DocumentResult FrmWXGD::deleteDocument(qint64 id)
{
    const OutsourcingStateResult r = deleteOutsourcingOrder(connection(), outsourcingOrderNumber(connection(), id));
    return outcomeAnswer(r, id);
}

// Takes over a step selection. Its lines replace all lines in the grid, even when no work order
// was found; the header and the delivery date change only when one was.
void FrmWXGD::takeSteps(const OutsourcingStepPick& pick)
{
    HeaderBoxPanel& h = header();
    if (pick.workOrderFound) {
        h.setText(HandlerBox, pick.jbr);
        h.setText(WorkOrderBox, pick.workOrder);
        h.setText(ItemBox, pick.yjmc);
        // Stored even when invalid, so that the date of an earlier selection does not remain. The
        // end box, in contrast, keeps its text when the work order has no valid date.
        delivery_ = pick.jhrq;
        if (pick.kdrq.isValid())
            h.setText(StartBox, dayText(pick.kdrq));
        if (pick.jhrq.isValid())
            h.setText(EndBox, dayText(pick.jhrq));
    }
    clearLines();
    showLines(pick.lines);
}

void FrmWXGD::runFormKey(const QString& key)
{
    // Both print keys share one path: "dye" asks for the compact layout, "dyy" for the full one.
    if (key == QLatin1String("dyy") || key == QLatin1String("dye")) {
        showPrint(key == QLatin1String("dye"));
        return;
    }
    if (key != QLatin1String("xzgx") || !pickSteps)
        return;
    // Leaving the selection without a result changes neither header nor lines.
    if (const std::optional<OutsourcingStepPick> pick = pickSteps(*this))
        takeSteps(*pick);
}

void FrmWXGD::toolbarStateSet(const QString& code)
{
    // Steps can be picked only in the states "20" and "30"; every other code disables the key.
    if (QAction* a = action(QStringLiteral("xzgx")))
        a->setEnabled(code == QLatin1String("20") || code == QLatin1String("30"));
    // The print keys stay enabled in every state, since showPrint itself turns away an order that
    // is not stored.
    for (const char* key : {"dyy", "dye"})
        if (QAction* a = action(QString::fromLatin1(key)))
            a->setEnabled(true);
}

void FrmWXGD::showPrint(bool compact)
{
    const QString number = header().text(NumberBox).trimmed();
    // A number in the box is not enough: a new document shows a preview number while its id is
    // still 0. The load also catches an order that is no longer in the database.
    if (documentId() == 0 || number.isEmpty() || !loadOutsourcingOrder(connection(), number)) {
        frame().ShowMsg(QStringLiteral("请先保存外协单，然后预览打印!"), kMsgOk, kIconInformation, this);
        return;
    }
    // Loading the layout, filling it and previewing it stand in one block, so a ReportError from
    // any of them ends in a message.
    try {
        StoredReport report = outsourcingOrderPrint(connection(), number, compact);
        report.showPreview(frame(), this);
    } catch (const ReportError& e) {
        frame().ShowMsg(e.message(), kMsgOk, kIconError, this);
    }
}

void FrmWXGD::printRequested(bool printNow)
{
    // The preview window prints too: both keys show the full form.
    Q_UNUSED(printNow);
    showPrint(false);
}

bool openOutsourcingOrder(LibraryFrame& frame, const QString& mode, const QString& number, QWidget* parent)
{
    FrmWXGD form(frame, parent);
    DocumentOpening o;
    o.mode = mode;
    // With an empty number the opening keeps its default id, and the mode alone is passed on.
    if (!number.isEmpty())
        o.id = outsourcingOrderId(frame.connection(), number);
    form.open(o);
    execModal(form);
    // Must be read before the local form is destroyed; it tells the caller whether a document
    // changed while the window was open.
    return form.documentChanged();
}

StoredReport outsourcingOrderPrint(Connection& conn, const QString& number, bool compact)
{
    StoredReport report =
        StoredReport::load(conn, compact ? QStringLiteral("DataReport8") : QStringLiteral("DataReport1"));
    const std::optional<OutsourcingOrder> o = loadOutsourcingOrder(conn, number);
    // An unknown number gives the layout with its own captions, not an empty result as in
    // outsourcingPayablesPrint.
    if (!o)
        return report;
    // Without a company name the heading is just "外协工单".
    report.setCaption(QStringLiteral("Label4"), CompanyName(conn).value_or(QString()) + QStringLiteral("外协工单"));
    const QString model = workOrderModel(conn, o->sgd);
    const QPair<const char*, QString> header[] = {
        {"Label29", o->wxsgd}, {"Label27", o->sgd},    {"Label28", dayText(o->ksrq)}, {"Label3", dayText(o->jsrq)},
        {"Label104", o->yjmc}, {"Label100", o->khdb},  {"Label140", o->lxfs},         {"Label30", o->wxdw},
        {"Label98", o->wxdz},  {"Label15", model},     {"Label102", o->jbr},          {"Label106", o->sm},
        {"Label95", o->zdr},   {"Label7", o->Checker}, {"Label96", dayText(o->zdrq)}};
    for (const auto& [name, text] : header)
        report.setCaption(QString::fromLatin1(name), text);
    // One row per printed line, one column per text below. The label numbers follow no formula
    // (the fourth row is 21, 22, 24, 25, 26, 52), so they are listed.
    static const int rowLabels[6][6] = {{32, 33, 34, 35, 36, 37}, {39, 40, 41, 42, 43, 44}, {46, 47, 48, 49, 50, 51},
                                        {21, 22, 24, 25, 26, 52}, {54, 55, 56, 57, 58, 59}, {61, 62, 63, 64, 65, 66}};
    const int rows = compact ? 3 : 6;
    // Lines beyond the layout's rows are not printed: an order with eight lines shows six on the
    // full form and three on the compact one. Rows without a line keep the captions of the layout.
    for (int r = 0; r < rows && r < o->lines.size(); ++r) {
        const OutsourcingLine& l = o->lines.at(r);
        const QString texts[] = {l.bjmc + QStringLiteral(":") + l.xmmc,
                                 quantityText(l.fcsl),
                                 quantityText(l.shsl),
                                 quantityText(l.slsh),
                                 l.dw,
                                 l.gyyq};
        for (int c = 0; c < 6; ++c)
            report.setCaption(QStringLiteral("Label") + QString::number(rowLabels[r][c]), texts[c]);
    }
    return report;
}

// Returns nothing when the order is missing or has no lines, so the caller must test the result
// before showing it.
std::optional<StoredReport> outsourcingPayablesPrint(Connection& conn, const QString& number)
{
    const std::optional<OutsourcingOrder> o = loadOutsourcingOrder(conn, number);
    if (!o || o->lines.isEmpty())
        return std::nullopt;
    StoredReport report = StoredReport::load(conn, QStringLiteral("Cw_DataReport1"));
    // Without a company name the layout's own heading stays, unlike in outsourcingOrderPrint.
    if (const std::optional<QString> company = CompanyName(conn))
        report.setCaption(QStringLiteral("Label4"), *company + QStringLiteral("外协工单"));
    const QPair<const char*, QString> header[] = {
        {"Label29", o->wxsgd},        {"Label27", o->sgd},   {"Label28", dayText(o->ksrq)},
        {"Label3", dayText(o->jsrq)}, {"Label104", o->yjmc}, {"Label100", o->khdb},
        {"Label140", o->lxfs},        {"Label30", o->wxdw},  {"Label98", o->wxdz},
        {"Label106", o->sm},          {"Label102", o->jbr},  {"Label95", o->zdr},
        {"Label96", dayText(o->zdrq)}};
    for (const auto& [name, text] : header)
        report.setCaption(QString::fromLatin1(name), text);
    // Rules of the layout: Line6 to Line11 the inner columns, Line12 to Line16 under rows 1 to 5.
    const int columnRules[] = {600, 2200, 3384, 4500, 5629, 6360};
    // At most six lines fit. The cast gives std::min two arguments of the same type.
    const int rows = std::min(int(o->lines.size()), 6);
    // Counts from 1 because the label names do: the first line fills Row1Col1 to Row1Col7.
    for (int k = 1; k <= rows; ++k) {
        const OutsourcingLine& l = o->lines.at(k - 1);
        const QString texts[] = {QString::number(l.xh),
                                 l.bjmc + QStringLiteral(":") + l.xmmc,
                                 quantityText(l.fcsl),
                                 quantityText(l.shsl),
                                 quantityText(l.slsh),
                                 l.dw,
                                 l.gyyq};
        for (int c = 0; c < 7; ++c)
            report.setCaption(QStringLiteral("Row%1Col%2").arg(k).arg(c + 1), texts[c]);
        // Row 1 shows Line12 and row 5 shows Line16; the sixth row has no rule of its own beneath
        // it.
        if (k <= 5)
            report.setHidden(QStringLiteral("Line%1").arg(11 + k), false);
        // Each pass sets the same six column rules again, longer by 550, and the last pass
        // decides. One line gives 1170, three give 1170 + 550 * 2 = 2270, six give 3920.
        for (int c = 0; c < 6; ++c)
            report.setGeometry(QStringLiteral("Line%1").arg(6 + c), columnRules[c], 3280, 0, 1170 + 550 * (k - 1));
    }
    return report;
}

}   // namespace qorv
