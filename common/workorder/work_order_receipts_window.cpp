/*
 * Lists one work order's receipts in a dialog, takes a new one and deletes the selected one. The
 * fields go as text to the functions of work_order_receipts, which do the checking and storing.
 * After a save the offered number, the list and the received total are read again; after a delete
 * the row and the total are only corrected on screen. Database errors end in a message box and
 * leave the window open.
 */
#include "common/workorder/work_order_receipts_window.h"

#include "common/frame/library_frame.h"
#include "common/frame/operator_tests.h"
#include "common/lookup/lookup_service.h"
#include "common/workorder/work_order_entry_points.h"
#include "common/workorder/work_order_receipts.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qorv {

namespace {

// The header captions and the cells array in LoadReceipts follow this order, and kColumns must
// stay last because it is their count. DeleteReceipt finds its keys through these values.
enum ListColumn { kReceiptId, kWorkOrder, kAmount, kDate, kReceiver, kColumns };

} // namespace

// The receivable lives only as the text of Label5, from which SaveReceipt reads it back; a change
// to the stored amount while the window is open is not noticed.
frmGDJS::frmGDJS(LibraryFrame &frame, const QString &number, const QString &receivable, QWidget *parent)
    : QDialog(parent), frame_(frame), number_(number.trimmed())
{
    setObjectName(QStringLiteral("frmGDJS"));
    setWindowTitle(QStringLiteral("工单结算"));
    lookups_ = new LookupService(frame, this);

    auto *top = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("工单号: ") + number_, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    top->addWidget(Label1);

    auto *box = new QGroupBox(QStringLiteral("收款信息"), this);
    auto *grid = new QGridLayout(box);
    for (int i = 0; i < 4; ++i) {
        Text1[i] = new QLineEdit(box);
        Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
    }
    // The received total and the number are worked out by the program, so they take no typing. The
    // receiver stays editable and may be typed without the lookup.
    Text1[0]->setReadOnly(true);
    Text1[2]->setReadOnly(true);
    Text1[1]->installEventFilter(this);
    dt1 = new QDateEdit(QDate::currentDate(), box);
    dt1->setObjectName(QStringLiteral("dt1"));
    dt1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dt1->setCalendarPopup(true);
    Kvcommandd = new QPushButton(QStringLiteral("..."), box);
    Kvcommandd->setObjectName(QStringLiteral("Kvcommandd"));
    Kvcommandd->setFixedWidth(24);
    // Tab passes over the button and a click does not take the focus from the field being filled.
    Kvcommandd->setFocusPolicy(Qt::NoFocus);
    Label5 = new QLabel(receivable, box);
    Label5->setObjectName(QStringLiteral("Label5"));
    const auto label = [box](const char *text) { return new QLabel(QString::fromUtf8(text), box); };
    grid->addWidget(label("收款单："), 0, 0);
    grid->addWidget(Text1[2], 0, 1);
    grid->addWidget(label("收款日期："), 0, 3);
    grid->addWidget(dt1, 0, 4);
    grid->addWidget(label("收款人："), 1, 0);
    grid->addWidget(Text1[3], 1, 1);
    grid->addWidget(Kvcommandd, 1, 2);
    grid->addWidget(label("应收金额："), 1, 3);
    grid->addWidget(Label5, 1, 4);
    grid->addWidget(label("元"), 1, 5);
    grid->addWidget(label("已收金额："), 2, 0);
    grid->addWidget(Text1[0], 2, 1);
    grid->addWidget(label("元"), 2, 2);
    grid->addWidget(label("本次实收金额："), 2, 3);
    grid->addWidget(Text1[1], 2, 4);
    grid->addWidget(label("元"), 2, 5);
    top->addWidget(box);

    vsListView = new QTableWidget(0, kColumns, this);
    vsListView->setObjectName(QStringLiteral("vsListView"));
    vsListView->setHorizontalHeaderLabels(
        {QStringLiteral("收款单号"), QStringLiteral("工程单号"), QStringLiteral("本次收款"), QStringLiteral("收款日期"),
         QStringLiteral("收款人")});
    vsListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    vsListView->setSelectionMode(QAbstractItemView::SingleSelection);
    // DeleteReceipt reads its keys back out of the cells, so they must stay as loaded.
    vsListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vsListView->verticalHeader()->hide();
    top->addWidget(vsListView, 1);

    auto *buttons = new QHBoxLayout;
    Command1 = new QPushButton(QStringLiteral("收款"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("删行"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    for (QPushButton *b : {Command1, Command2}) {
        // In a dialog an auto-default button can answer Enter; switched off, Enter in a field
        // neither saves nor deletes.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    top->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, &frmGDJS::SaveReceipt);
    connect(Command2, &QPushButton::clicked, this, &frmGDJS::DeleteReceipt);
    connect(Kvcommandd, &QPushButton::clicked, this, &frmGDJS::lookUpReceiver);
    resize(640, 460);

    try {
        offerNumber();
        LoadReceipts();
    } catch (const DbError &e) {
        frame_.ShowMsg(e.text(), kMsgOk, kIconError, this);
    }
}

frmGDJS::~frmGDJS() = default;

void frmGDJS::offerNumber()
{
    // For display only: the number is not part of the ReceiptEntry, and the stored receipt may get
    // a later one if another clerk saved first.
    Text1[2]->setText(NextReceiptNumber(frame_.connection(), QDate::currentDate()));
}

void frmGDJS::LoadReceipts()
{
    // The qualifier is needed, since the member of the same name hides the free function; the save
    // and the delete do likewise.
    const QVector<WorkOrderReceipt> rows = qorv::LoadReceipts(frame_.connection(), number_);
    // Emptying first drops the old current row, so a reload leaves none chosen for DeleteReceipt
    // to act on.
    vsListView->setRowCount(0);
    vsListView->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const WorkOrderReceipt &r = rows.at(i);
        const QString cells[kColumns] = {r.receiveID, r.gdh, numberText(r.Dmoney), r.Fdate, r.Sman};
        for (int c = 0; c < kColumns; ++c)
            vsListView->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
    // Summed from the rows just listed, so list and total agree; an empty list gives 0.
    Text1[0]->setText(numberText(ReceiptsTotal(rows)));
}

void frmGDJS::lookUpReceiver()
{
    const LookupResult r = lookups_->show(0, QStringLiteral("gy_person"), QString());
    // An empty code means nothing was picked, and the receiver already entered stays. The focus
    // returns to the field either way.
    if (!r.code.isEmpty()) {
        Text1[3]->setText(r.name);
        Text1[3]->setProperty("Tag", r.code);
    }
    Text1[3]->setFocus();
}

void frmGDJS::SaveReceipt()
{
    ReceiptEntry e;
    e.workOrder = number_;
    e.date = dt1->date();
    e.receiver = Text1[3]->text();
    e.amountText = Text1[1]->text();
    e.receivableText = Label5->text();
    e.receivedText = Text1[0]->text();
    try {
        // Today's date serves the receipt number, while the date chosen in dt1 is the one stored
        // and used for the day count.
        const ReceiptSaveResult r =
            qorv::SaveReceipt(frame_.connection(), e, QDate::currentDate(), frame_.login().AmountDecimals);
        if (!r.saved()) {
            frame_.ShowMsg(r.refusal, kMsgOk, kIconError, this);
            Text1[1]->setFocus();
            return;
        }
    } catch (const DbError &err) {
        frame_.ShowMsg(QStringLiteral("出现错误,请检查录入的数据是否正确; ") + err.text(), kMsgOk, kIconError, this);
        return;
    }
    frame_.ShowMsg(QStringLiteral("保存完毕!"), kMsgOk, kIconInformation, this);
    // A separate try, because the receipt is already stored here: a failed refresh must not be
    // reported as a failed save.
    try {
        offerNumber();
        LoadReceipts();
    } catch (const DbError &err) {
        frame_.ShowMsg(err.text(), kMsgOk, kIconError, this);
    }
    // Cleared even when the refresh failed, so pressing 收款 again meets the empty-amount refusal
    // instead of storing the same amount twice.
    Text1[1]->clear();
}

void frmGDJS::DeleteReceipt()
{
    if (vsListView->rowCount() == 0)
        return;
    try {
        // Asked on each press and before the confirmation, so a change of rights counts without
        // reopening the window.
        if (IsManager(frame_.connection(), frame_.login().OperatorCode) != 1) {
            frame_.ShowMsg(QStringLiteral("你没有使用此功能的权限!"), kMsgOk, kIconInformation, this);
            return;
        }
    } catch (const DbError &e) {
        frame_.ShowMsg(e.text(), kMsgOk, kIconError, this);
        return;
    }
    const int row = vsListView->currentRow();
    if (row < 0)
        return;   // nothing selected: nothing to delete
    const QString id = vsListView->item(row, kReceiptId)->text().trimmed();
    const QString workOrder = vsListView->item(row, kWorkOrder)->text().trimmed();
    if (frame_.ShowMsg(QStringLiteral("请确认是否删除单号 : ") + id + QStringLiteral(" 记录?"), kMsgOkCancel,
                       kIconQuestion, this)
        != kAnswerOk)
        return;
    double amount = 0;
    try {
        // On an error the function returns before the row and the total are touched, so the screen
        // keeps showing the receipt.
        amount = qorv::DeleteReceipt(frame_.connection(), workOrder, id);
    } catch (const DbError &) {
        frame_.ShowMsg(QStringLiteral("删除记 录过程中出现未知错误,程序自动恢复删除前状态!"), kMsgOk, kIconError, this);
        return;
    }
    // The total is corrected by the amount reported as deleted: 850 less 250 shows 600. Receipts
    // other clerks took meanwhile appear only at the next reload.
    Text1[0]->setText(numberText(Val(Text1[0]->text()) - amount));
    vsListView->removeRow(row);
}

bool frmGDJS::eventFilter(QObject *watched, QEvent *event)
{
    // The amount takes digits, ".", "-" and backspace; other characters are swallowed.
    if (watched == Text1[1] && event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        const QString t = k->text();
        // Cursor keys, backspace and shortcuts carry no text or an unprintable character and
        // therefore pass; a letter such as "a" stops here.
        if (t.size() == 1 && t.at(0).isPrint() && !t.at(0).isDigit() && t != QLatin1String(".")
            && t != QLatin1String("-"))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void OpenWorkOrderReceipts(LibraryFrame &frame, const QString &number, QWidget *parent)
{
    QString receivable;
    try {
        const QVariant v = frame.connection().scalar(QStringLiteral("SELECT yszj FROM YW_printGD WHERE scdh = ?"),
                                                     {number.trimmed()});
        // A null yszj opens the window with 0 receivable, against which a receipt of 10 is refused
        // as too much.
        receivable = v.isNull() ? QStringLiteral("0") : numberText(v.toDouble());
    } catch (const DbError &e) {
        // Without the receivable no window opens, and the message belongs to the caller's window.
        frame.ShowMsg(e.text(), kMsgOk, kIconError, parent);
        return;
    }
    frmGDJS w(frame, number, receivable, parent);
    execModal(w);
}

} // namespace qorv
