/*
 * Shows the money rows recorded against one document, takes one new row at a time and deletes a
 * selected one, while the options supply the captions and the ledger routines. The constructor
 * builds the controls and then reads the preview number and the stored rows. SaveEntry gathers the
 * boxes into a MoneyEntry, hands it to options_.save and reads both again; DeleteEntry calls
 * options_.remove and reads the rows again. LoadEntries and offerNumber let a DbError through, so
 * their callers here catch and show it.
 */
#include "common/windows/payment/money_entry_window.h"

#include "common/forms/controls/dialog_keys.h"
#include "common/forms/controls/key_filters.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/lookup/lookup_service.h"
#include "platform/compat/numbers.h"
#include "platform/compat/text_routines.h"
#include "platform/compat/twips.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qorv {

namespace {

// Column positions shared by the headings, the cells array in LoadEntries and the reads in
// DeleteEntry; the three must keep one order. kRemark, as the last, also bounds the copying of
// cells.
enum ListColumn { kNumber, kDocument, kAmount, kDate, kPerson, kRemark };

}   // namespace

MoneyEntryOptions MoneyEntryOptions::sideOf(Side side, const QString& documentHeading)
{
    // Each caption of the receipts beside that of the payments.
    const bool in = side == Side::Received;
    // Only captions are filled here: the object name, the window caption and the ledger functions
    // remain for the caller to set. There are five headings and no remark caption, so a window
    // with remarks adds both itself.
    MoneyEntryOptions o;
    o.frameCaption = in ? QStringLiteral("收款信息") : QStringLiteral("付款信息");
    o.numberCaption = in ? QStringLiteral("收款单：") : QStringLiteral("付款单：");
    o.dateCaption = in ? QStringLiteral("收款日期：") : QStringLiteral("付款日期：");
    o.personCaption = in ? QStringLiteral("收款人：") : QStringLiteral("付款人：");
    o.dueCaption = in ? QStringLiteral("应收金额：") : QStringLiteral("应付金额：");
    o.doneCaption = in ? QStringLiteral("已收金额：") : QStringLiteral("已付金额：");
    o.amountCaption = in ? QStringLiteral("本次实收金额：") : QStringLiteral("本次实付金额：");
    o.saveCaption = in ? QStringLiteral("收款") : QStringLiteral("付款");
    o.headings = in ? QStringList {QStringLiteral("收款单号"), documentHeading, QStringLiteral("本次收款"),
                                   QStringLiteral("收款日期"), QStringLiteral("收款人")}
                    : QStringList {QStringLiteral("付款单号"), documentHeading, QStringLiteral("本次付款"),
                                   QStringLiteral("付款日期"), QStringLiteral("付款人")};
    return o;
}

MoneyEntryWindow::MoneyEntryWindow(LibraryFrame& frame, const MoneyEntryOptions& options, const QString& document,
                                   const QString& due, QWidget* parent)
    : QDialog(parent), frame_(frame), options_(options), document_(document.trimmed())
{
    setObjectName(options_.objectName);
    setWindowTitle(options_.caption);
    lookups_ = new LookupService(frame, this);

    auto* top = new QVBoxLayout(this);
    Label1 = new QLabel(options_.titlePrefix + document_, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->setAlignment(Qt::AlignCenter);
    top->addWidget(Label1);

    auto* box = new QGroupBox(options_.frameCaption, this);
    auto* grid = new QGridLayout(box);
    for (int i = 0; i < 4; ++i) {
        Text1[i] = new QLineEdit(box);
        Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
    }
    // Boxes 0 and 2 are written by LoadEntries and offerNumber; the amount and the person stay
    // open to typing.
    Text1[0]->setReadOnly(true);
    Text1[2]->setReadOnly(true);
    // The amount takes the digits, ".", "-" and Backspace, a full-width one as its ASCII one,
    // typed, composed or pasted alike; every other character is left out.
    filterEveryCharacter(Text1[1], [](qint16& key) {
        // Comes before the test because the test knows only ASCII characters. Single characters
        // are judged, not their arrangement: "1.-2" gets through, so the text handed to save need
        // not be a number.
        ReadNumberKey(key);
        const bool taken = (key >= '0' && key <= '9') || key == '.' || key == '-' || key == 8 || key == 13;
        if (!taken)
            key = 0;
    });
    dt1 = new QDateEdit(QDate::currentDate(), box);
    dt1->setObjectName(QStringLiteral("dt1"));
    dt1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dt1->setCalendarPopup(true);
    Kvcommandd = new QPushButton(QStringLiteral("..."), box);
    Kvcommandd->setObjectName(QStringLiteral("Kvcommandd"));
    Kvcommandd->setFixedWidth(24);
    // A click leaves the focus where it was, and Tab passes the button by; lookUpPerson puts the
    // focus in the person box afterwards.
    Kvcommandd->setFocusPolicy(Qt::NoFocus);
    // Shown as the caller passed it; saving and deleting do not change it.
    Label5 = new QLabel(due, box);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setFrameShape(QFrame::Box);
    const auto label = [box](const QString& text) { return new QLabel(text, box); };
    const QString yuan = QStringLiteral("元");
    grid->addWidget(label(options_.numberCaption), 0, 0);
    grid->addWidget(Text1[2], 0, 1);
    grid->addWidget(label(options_.dateCaption), 0, 3);
    grid->addWidget(dt1, 0, 4);
    grid->addWidget(label(options_.personCaption), 1, 0);
    grid->addWidget(Text1[3], 1, 1);
    grid->addWidget(Kvcommandd, 1, 2);
    grid->addWidget(label(options_.dueCaption), 1, 3);
    grid->addWidget(Label5, 1, 4);
    grid->addWidget(label(yuan), 1, 5);
    grid->addWidget(label(options_.doneCaption), 2, 0);
    grid->addWidget(Text1[0], 2, 1);
    grid->addWidget(label(yuan), 2, 2);
    grid->addWidget(label(options_.amountCaption), 2, 3);
    grid->addWidget(Text1[1], 2, 4);
    grid->addWidget(label(yuan), 2, 5);
    // Without a caption Text2 stays null, which SaveEntry has to allow for.
    if (!options_.remarkCaption.isEmpty()) {
        Text2 = new QPlainTextEdit(box);
        Text2->setObjectName(QStringLiteral("Text2"));
        Text2->setFixedHeight(48);
        grid->addWidget(label(options_.remarkCaption), 3, 0);
        grid->addWidget(Text2, 3, 1, 1, 5);
    }
    top->addWidget(box);

    vsListView = new QTableWidget(0, int(options_.headings.size()), this);
    vsListView->setObjectName(QStringLiteral("vsListView"));
    vsListView->setHorizontalHeaderLabels(options_.headings);
    vsListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    vsListView->setSelectionMode(QAbstractItemView::SingleSelection);
    vsListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vsListView->verticalHeader()->hide();
    // Stops at the shorter of the two: three widths for five columns leave the last two at their
    // default, and surplus widths are ignored. A width of 1440 twips is one inch, 96 pixels at 96
    // dpi.
    for (int c = 0; c < options_.headingWidths.size() && c < vsListView->columnCount(); ++c)
        vsListView->setColumnWidth(c, twipsToPixels(options_.headingWidths.at(c), logicalDpiX()));
    top->addWidget(vsListView, 1);

    const KeyRow keys = addKeyRow(*this, *top,
                                  {.keys = {{options_.saveCaption, QStringLiteral("Command1")},
                                            {QStringLiteral("删行"), QStringLiteral("Command2")}},
                                   .plainKeys = true,
                                   .at = KeysAt::Start});
    // Positions follow the order of the keys given above: saving first, deleting second.
    Command1 = keys.keys.at(0);
    Command2 = keys.keys.at(1);

    connect(Command1, &QPushButton::clicked, this, &MoneyEntryWindow::SaveEntry);
    connect(Command2, &QPushButton::clicked, this, &MoneyEntryWindow::DeleteEntry);
    connect(Kvcommandd, &QPushButton::clicked, this, &MoneyEntryWindow::lookUpPerson);
    applyWindowShape(*this, options_.shape);

    // A ledger that cannot be read is reported, and the window is still built. If the number
    // fails, the rows are not tried either.
    try {
        offerNumber();
        LoadEntries();
    } catch (const DbError& e) {
        frame_.ShowMsg(e.text(), kMsgOk, kIconError, this);
    }
}

MoneyEntryWindow::~MoneyEntryWindow() = default;

// For display only: MoneyEntry has no field for the number, so what this box holds never reaches
// save.
void MoneyEntryWindow::offerNumber() { Text1[2]->setText(options_.previewNumber(frame_.connection())); }

void MoneyEntryWindow::LoadEntries()
{
    // Read before the table is touched, so a DbError leaves the old rows and the old total in
    // place.
    const QVector<MoneyRow> rows = options_.load(frame_.connection(), document_);
    // Emptying the table first discards the old items and the selection with them.
    vsListView->setRowCount(0);
    vsListView->setRowCount(int(rows.size()));
    double done = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const MoneyRow& r = rows.at(i);
        // Negative rows reduce the total: 100, 250.5 and -50 give 300.5.
        done += r.amount;
        // In the order of ListColumn. With five headings the loop below stops before the remark;
        // columns beyond the sixth would stay without an item.
        const QString cells[] = {r.number, r.document, numberText(r.amount), r.date, r.person, r.remark};
        for (int c = 0; c < vsListView->columnCount() && c <= kRemark; ++c)
            vsListView->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
    Text1[0]->setText(options_.bareSignNumbers ? NumberTextBareSign(done) : numberText(done));
}

void MoneyEntryWindow::lookUpPerson()
{
    const LookupResult r = lookups_->show(0, QStringLiteral("gy_person"), QString());
    // An empty code counts as no choice, and the box keeps what it held. The code is kept as the
    // box's "Tag" property, while SaveEntry sends the box's text.
    if (!r.code.isEmpty()) {
        Text1[3]->setText(r.name);
        Text1[3]->setProperty("Tag", r.code);
    }
    Text1[3]->setFocus();
}

void MoneyEntryWindow::SaveEntry()
{
    MoneyEntry e;
    e.document = document_;
    e.date = dt1->date();
    e.person = Text1[3]->text();
    e.amountText = Text1[1]->text();
    // A longer remark is cut to its first 150 characters without a message; a window without the
    // box sends an empty one.
    e.remark = Text2 ? Text2->toPlainText().left(150) : QString();
    try {
        // Saving can fail in two ways, by a refusal text or by a DbError. Both return before the
        // refresh, so the entered values stay in the boxes for another try.
        const QString refusal = options_.save(frame_, e);
        if (!refusal.isEmpty()) {
            frame_.ShowMsg(refusal, kMsgOk, kIconError, this);
            Text1[1]->setFocus();
            return;
        }
    } catch (const DbError& err) {
        frame_.ShowMsg(QStringLiteral("出现错误,请检查录入的数据是否正确; ") + err.text(), kMsgOk, kIconError, this);
        return;
    }
    frame_.ShowMsg(QStringLiteral("保存完毕!"), kMsgOk, kIconInformation, this);
    // The row is stored by now, so a failure to read again is caught apart from the save and not
    // reported as a failed entry.
    try {
        offerNumber();
        LoadEntries();
    } catch (const DbError& err) {
        frame_.ShowMsg(err.text(), kMsgOk, kIconError, this);
    }
    // Cleared even if the refresh failed, so another press does not send the same amount again.
    // Date, person and remark stay for the next row.
    Text1[1]->clear();
}

void MoneyEntryWindow::DeleteEntry()
{
    if (vsListView->rowCount() == 0)
        return;
    // When no mayDelete is set, deletion is open to everyone.
    if (options_.mayDelete && !options_.mayDelete(frame_, this))
        return;
    const int row = vsListView->currentRow();
    if (row < 0)
        return;   // nothing selected: nothing to delete
    // LoadEntries gives each row an item in these two columns, so item() is not null here as long
    // as the options have at least two headings.
    const QString id = vsListView->item(row, kNumber)->text().trimmed();
    const QString document = vsListView->item(row, kDocument)->text().trimmed();
    if (frame_.ShowMsg(QStringLiteral("请确认是否删除单号 : ") + id + QStringLiteral(" 记录?"), kMsgOkCancel,
                       kIconQuestion, this)
        != kAnswerOk)
        return;
    try {
        // The row is identified by document and number together, both taken from the list as
        // shown.
        options_.remove(frame_, document, id);
        // What is stored counts: another clerk's rows of the document show too.
        LoadEntries();
    } catch (const DbError&) {
        frame_.ShowMsg(QStringLiteral("删除记 录过程中出现未知错误,程序自动恢复删除前状态!"), kMsgOk, kIconError, this);
    }
}

}   // namespace qorv
