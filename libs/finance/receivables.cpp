/*
 * Runs the money side of the work-order list: taking receipts, settling an unpaid rest as a
 * discount, undoing that settlement, and querying or deleting receipts. The list's toolbar keys
 * call the Open and Undo functions, which check the current or ticked orders, show a modal dialog
 * and then have the list reloaded. The dialogs check what is on screen first, but the store
 * functions decide again on the stored figures, because another clerk may have changed them
 * meanwhile. Saving and deleting receipts share one set of rules, financeReceiptRules.
 */
#include "libs/finance/receivables.h"
#include "libs/finance/receivables_store.h"

#include "common/forms/controls/dialog_keys.h"
#include "common/forms/controls/window_shape.h"
#include "common/forms/frame/library_frame.h"
#include "platform/compat/text_routines.h"
#include "common/forms/layout/column_settings.h"
#include "common/forms/layout/sum_row.h"
#include "platform/compat/format.h"
#include "platform/compat/numbers.h"
#include "platform/db/db_error.h"
#include "platform/db/record_set.h"
#include "platform/dialogs/dialogs.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace qorv::ledgervale {

namespace {

// Guards the receipt entry, the discount settlement and its undoing; deleting a receipt row has
// the separate right below.
const QString kReceiptsRight = QStringLiteral("CWGL_gdjsqx");
const QString kDeleteRight = QStringLiteral("CWGL_skfkscqx");

QString missingText() { return QStringLiteral("可能原因：\r\n①该工单不存在。\r\n②该工单已被删除。"); }

// A discount settlement of a work order settled already: at the list's key, and at the save of
// a settlement another clerk's came before.
QString settledAlreadyText() { return QStringLiteral("该单已优惠结帐,不需要再优惠结帐!"); }

QString workOrderText(const QString& number, const char* rest)
{
    // `rest` is UTF-8 and brings its own leading space, so number A1 gives "工单号为：A1 的工单…".
    return QStringLiteral("工单号为：") + number + QString::fromUtf8(rest);
}

// A stored value as the receipt grids show it: numbers plainly, texts trimmed, NULL empty.
QString valueText(const Row& r, const char* column)
{
    if (r.isNull(column))
        return {};
    // The stored type decides, not the column's name: doubles and integers go through numberText,
    // and other types, dates among them, are shown as their trimmed text.
    const QVariant v = r.value(column);
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong: return numberText(v.toDouble());
    default: return r.string(column).trimmed();
    }
}

// The current row's work order when it is discount-settled (its settler set) as `settled` says;
// none when no data row is current or the work order is gone, and none after `otherwise` when it
// is the other way.
std::optional<QString> orderSettledAs(WorkOrderList& list, bool settled, const QString& otherwise)
{
    const QString number = list.currentNumber();
    if (!list.currentIsDataRow())
        return std::nullopt;
    const RecordSet rs = workOrderSettler(list.connection(), number);
    if (rs.isEmpty())
        return std::nullopt;
    // The settler being empty means not settled, so equality here means the order is in the other
    // state. With settled = false and a settler present, false == false holds and `otherwise` is
    // shown; with settled = false and no settler, true == false fails and the number is returned.
    if (rs.first().string("jzr").trimmed().isEmpty() == settled) {
        list.message(otherwise, kIconInformation);
        return std::nullopt;
    }
    return number;
}

int ask(LibraryFrame& f, QWidget* parent, const QString& text, int icon, int kind = kMsgOk)
{
    return f.ShowMsg(text, kind, icon, parent);
}

}   // namespace

ReceiptRules financeReceiptRules(LibraryFrame& frame)
{
    // SaveWorkOrderReceipt and DeleteWorkOrderReceiptRow both take these rules, so a change here
    // affects how receipts are written and how they are taken back. Line amounts use the login's
    // amount decimals, while the header uses its price decimals, the same setting the discount
    // settlement rounds by.
    ReceiptRules r;
    r.commission = CommissionRule::BandOrNextAbove;
    r.amountDecimals = frame.login().AmountDecimals;
    r.headerDecimals = frame.login().PriceDecimals;
    r.headerFixedDecimals = true;
    r.accountIsUnpaid = true;
    r.commissionToLabourCost = true;
    r.deleteRefusedWhenDiscounted = true;
    return r;
}

WorkOrderListOptions receivablesListOptions()
{
    WorkOrderListOptions o;
    o.gridCode = QStringLiteral("cwgl_gdcxList");
    o.caption = QStringLiteral("工单收款");
    o.shape = {.start = WindowStart::Maximised};
    o.queryRight = QStringLiteral("ywgl_gdcx");
    o.keys = {.salesOrder = 24, .settledAmount = 22, .reason = 23, .tick = 25, .fullStateCell = 11};
    o.overColourAsFull = true;
    o.viewOnly = true;
    o.enterStopsAfterKind = false;   // its dialog's Enter limit lies beyond every box
    o.productNumberFirst = true;
    o.numberLabel = QStringLiteral("工单号:");
    o.hiddenColumns = {QStringLiteral("018")};
    o.columnKey = true;
    o.hiddenKeys = {QStringLiteral("zj"), QStringLiteral("xg"), QStringLiteral("sc"), QStringLiteral("sh"),
                    QStringLiteral("qs")};
    // An entry joins the toolbar key, its caption, the right it needs and its handler. The receipt
    // query names no right here because looking is open to users of the list; DeleteReceiptRow
    // checks kDeleteRight itself.
    o.ownKeys = {{QStringLiteral("jqjs"), QStringLiteral("收款"), kReceiptsRight, OpenReceiptEntry},
                 {QStringLiteral("skcx"), QStringLiteral("收款查询"), QString(), OpenReceiptQuery},
                 {QStringLiteral("gdjz"), QStringLiteral("优惠结帐"), kReceiptsRight, OpenDiscountSettlement},
                 {QStringLiteral("fjz"), QStringLiteral("优惠恢复"), kReceiptsRight, UndoDiscountSettlement}};
    return o;
}

// ------------------------------------------------------------------ the list's keys

void OpenReceiptEntry(WorkOrderList& list)
{
    if (list.dataRows() <= 0)
        return;
    QVector<ReceiptEntryLine> lines;
    // All or nothing: the first ticked order that fails a check ends the whole action with its
    // message, and no dialog opens for the others. Audit, settlement and invoice state are read
    // from the database, whereas the amounts come from the list's cells and may be older; the save
    // checks them against the stored ones.
    for (int row : list.tickedRows()) {
        const QString no = list.cell(row, QStringLiteral("001"));
        const RecordSet rs = workOrderReceiptState(list.connection(), no);
        if (rs.isEmpty()) {
            list.message(missingText(), kIconInformation);
            return;
        }
        const Row& h = rs.first();
        if (h.string("Checker").trimmed().isEmpty()) {
            list.message(workOrderText(no, " 的工单没有审核,不允许收款!"), kIconInformation);
            return;
        }
        // Either sign is enough to count as settled, the flag ifJZ or a settler's name. The NULL
        // test comes first so that an unset flag is not converted.
        if ((!h.isNull("ifJZ") && h.toBool("ifJZ")) || !h.string("jzr").trimmed().isEmpty()) {
            list.message(workOrderText(no, " 的工单已经优惠结帐,不允许收款!"), kIconInformation);
            return;
        }
        const double receivable = Val(list.cell(row, QStringLiteral("008")));
        const double received = Val(list.cell(row, QStringLiteral("009")));
        // Both figures are parsed from cell text, so "100" and "100.00" compare equal. An order
        // with nothing receivable and nothing received is also refused here, as 0 equals 0.
        if (received == receivable) {
            list.message(workOrderText(no, " 的工单已收完款,不允许收款!"), kIconInformation);
            return;
        }
        lines.append({no, list.cell(row, QStringLiteral("002")), list.cell(row, QStringLiteral("003")),
                      list.cell(row, QStringLiteral("004")), list.cell(row, QStringLiteral("005")), receivable,
                      received, h.string("ifkp").trimmed() == QStringLiteral("是")});
    }
    // A failed check has returned already, so no lines at this point means that no row was ticked.
    if (lines.isEmpty()) {
        list.message(QStringLiteral("请选择要收款的工单! "), kIconInformation);
        return;
    }
    frmGDJS w(list.frame(), lines, &list);
    execModal(w);
    // execModal returns when the dialog is closed; the reload follows whether or not a receipt was
    // saved, and brings the received amounts up to date.
    list.requestReload();
}

void OpenDiscountSettlement(WorkOrderList& list)
{
    const std::optional<QString> no = orderSettledAs(list, false, settledAlreadyText());
    if (!no)
        return;
    // The dialog gets the receivable as the list shows it and reads the received total itself, so
    // only the first of the two can be out of date on its screen.
    const QString receivable = numberText(Val(list.cell(list.CzxsGrid.row(), QStringLiteral("008"))));
    frmGDJZ w(list.frame(), *no, receivable, &list);
    execModal(w);
    list.requestReload();
}

void UndoDiscountSettlement(WorkOrderList& list)
{
    const std::optional<QString> no = orderSettledAs(list, true, QStringLiteral("该单没有优惠结帐,不需要优惠恢复!"));
    if (!no)
        return;
    // Declining the question still reloads the list; only a failed undo leaves it as it was,
    // through the return in the handler.
    if (list.message(QStringLiteral("请确认是否对该 优惠结帐工单 恢复，恢复后该工单可以进行收款?"), kIconQuestion,
                     kMsgOkCancel)
        == kAnswerOk) {
        try {
            UndoDiscount(list.connection(), *no);
            list.message(QStringLiteral("优惠恢复完毕!"), kIconInformation);
        } catch (const DbError&) {
            list.message(QStringLiteral("优惠恢复时出错!"), kIconError);
            return;
        }
    }
    list.requestReload();
}

void OpenReceiptQuery(WorkOrderList& list)
{
    // Opens without checking the order's state, since settled and unaudited orders may be looked
    // up too.
    frmGDJSCX w(list.frame(), list.currentNumber(), &list);
    execModal(w);
    list.requestReload();
}

// ------------------------------------------------------------------ receipt entry

frmGDJS::frmGDJS(LibraryFrame& frame, const QVector<ReceiptEntryLine>& lines, QWidget* parent)
    : QDialog(parent), WglrGrid(frame), printer(frame, QStringLiteral("ywgl_gddybz"), this), frame_(frame),
      lines_(int(lines.size()))
{
    setObjectName(QStringLiteral("frmGDJS"));
    setWindowTitle(QStringLiteral("工单收款"));
    frame_.handOver().reportCode = QStringLiteral("ywgl_gddybz");
    auto* top = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    SzToolbar = new QToolBar(this);
    SzToolbar->setObjectName(QStringLiteral("SzToolbar"));
    const struct
    {
        const char *key, *caption;
    } keys[] = {{"ymsz", "设置"}, {"dy", "打印"}, {"yl", "预览"}, {"jz", "收款"},
                {"sc", "删除"},   {"bx", "表项"}, {"fh", "退出"}};
    for (const auto& k : keys) {
        QAction* a = SzToolbar->addAction(QString::fromUtf8(k.caption));
        const QString key = QString::fromLatin1(k.key);
        a->setObjectName(key);
        // The key is captured by value: it is local to the loop's turn and would be gone by the
        // time the action is triggered.
        connect(a, &QAction::triggered, this, [this, key] { runKey(key); });
    }
    bar->addWidget(SzToolbar);
    auto* note = new QLabel(QStringLiteral("注意：收款后在该处不允许删除"), this);
    note->setObjectName(QStringLiteral("Text3"));
    note->setStyleSheet(QStringLiteral("color: rgb(128, 0, 0);"));
    bar->addWidget(note);
    bar->addStretch();
    top->addLayout(bar);

    auto* box = new QGroupBox(QStringLiteral("收款信息"), this);
    box->setObjectName(QStringLiteral("Frame3"));
    auto* grid = new QGridLayout(box);
    // Box 2 holds the receipt number and box 3 the receiver. Both are read-only because the number
    // comes from the database and the receiver from the login.
    for (int i : {2, 3}) {
        Text1[i] = new QLineEdit(box);
        Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        Text1[i]->setReadOnly(true);
    }
    dt1 = new QDateEdit(QDate::currentDate(), box);
    dt1->setObjectName(QStringLiteral("dt1"));
    dt1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dt1->setCalendarPopup(true);
    grid->addWidget(new QLabel(QStringLiteral("收款单号："), box), 0, 0);
    grid->addWidget(Text1[2], 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("收款日期："), box), 0, 2);
    grid->addWidget(dt1, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("收款人："), box), 0, 4);
    grid->addWidget(Text1[3], 0, 5);
    top->addWidget(box);
    Text1[3]->setText(TextAfterLastDot(frame_.login().OperatorName));

    WglrGrid.load(QStringLiteral("CWGL_gdskwg"));
    // The grid is a member, not a heap object, and is given the dialog as parent only for display.
    // Members are destroyed before the QDialog base, so the grid has left its parent by the time
    // Qt deletes the children; keep it a member or allocate it, but not half of each.
    WglrGrid.setParent(this);
    WglrGrid.setObjectName(QStringLiteral("WglrGrid"));
    top->addWidget(&WglrGrid, 1);
    const int rowHeight = int(std::lround(WglrGrid.layout().settings.DataRowHeight));
    WglrGrid.setRows(WglrGrid.fixedRows() + lines_);
    for (int i = 0; i < lines_; ++i) {
        const ReceiptEntryLine& l = lines.at(i);
        setCell(i, "001", l.number);
        setCell(i, "002", l.date);
        setCell(i, "003", l.customer);
        setCell(i, "004", l.kind);
        setCell(i, "005", l.product);
        setCell(i, "006", numberText(l.receivable));
        setCell(i, "007", numberText(l.received));
        // Column 007 is what was received before, 008 the amount to receive now and 010 the rest
        // still unpaid. The amount now is proposed as the whole rest: 1000 receivable with 300
        // received starts with 700 in both 008 and 010. Typing another amount changes 008 only;
        // 010 is worked out again after the save.
        setCell(i, "008", numberText(l.receivable - l.received));
        setCell(i, "010", numberText(l.receivable - l.received));
        setCell(i, "011", l.invoiced ? QStringLiteral("√") : QString());
        // Stays parallel to the lines and keeps the mark as first shown, so that the save can tell
        // a mark the user changed from one left alone.
        shownInvoiced_ << l.invoiced;
        if (rowHeight > 0)
            WglrGrid.setRowHeight(WglrGrid.fixedRows() + i, rowHeight);
    }
    sumRow();

    // The amount received now and the remark are typed into their cells through the cell
    // editors, by their columns' layout (editable flag, data type, digits); the lines only, never
    // the sum row, which follows each change.
    WglrGrid.hooks.rowEditable = [this](int row) {
        const int line = row - WglrGrid.fixedRows();
        return line >= 0 && line < lines_;
    };
    // Runs after an edit has been accepted, so the totals follow the typed amount; returning true
    // lets the edit stand. Nothing is written to the database here.
    WglrGrid.hooks.saveRow = [this](int) {
        sumRow();
        return true;
    };
    connect(&WglrGrid, &Grid::click, this, [this] {
        if (WglrGrid.col() == WglrGrid.findColumn(QStringLiteral("011")))
            toggleInvoice(WglrGrid.row());
    });
    // A fixed dialog; its design gives no size, it keeps the 900 x 480 pixels it opens at.
    applyWindowShape(*this, {.width = 13500, .height = 7200, .border = WindowBorder::Fixed});
    try {
        // This is a preview only and reserves nothing that SaveReceipt relies on: the number shown
        // after saving is the one the store returns. If it can't be read, the message appears and
        // the window still opens with the box empty.
        Text1[2]->setText(PreviewReceiptNumber(frame_.connection()));
    } catch (const DbError& e) {
        frame_.ShowMsg(e.text(), kMsgOk, kIconError, this);
    }
}

QString frmGDJS::cell(int line, const char* key) const
{
    // Columns are found by key because the layout decides which exist and where. A missing column
    // reads as empty, so a layout without 008 makes SaveReceipt refuse the first line as having no
    // amount.
    const int c = WglrGrid.findColumn(QString::fromLatin1(key));
    return c >= 0 ? WglrGrid.textMatrix(WglrGrid.fixedRows() + line, c).trimmed() : QString();
}

void frmGDJS::setCell(int line, const char* key, const QString& text)
{
    const int c = WglrGrid.findColumn(QString::fromLatin1(key));
    if (c >= 0)
        WglrGrid.setTextMatrix(WglrGrid.fixedRows() + line, c, text);
}

// The sum row is made again below the lines; the lines never include it, whatever the layout
// says of sums.
void frmGDJS::sumRow()
{
    // Cutting the grid back to the lines drops the previous sum row first; otherwise repeated
    // calls would leave old totals among the rows. It also makes the call harmless when there is
    // no sum row yet.
    WglrGrid.setRows(WglrGrid.fixedRows() + lines_);
    if (WglrGrid.layout().settings.ShowSumGrid && lines_ > 0)
        AddSumRow(WglrGrid, WglrGrid.layout(), WglrGrid.beginCol());
}

void frmGDJS::toggleInvoice(int row)
{
    const int line = row - WglrGrid.fixedRows();
    // The sum row and the header fall outside this range, so a click on them changes nothing.
    if (line < 0 || line >= lines_)
        return;
    if (cell(line, "011") != QStringLiteral("√")) {
        setCell(line, "011", QStringLiteral("√"));
        return;
    }
    // Setting the mark needs no question, but clearing it does when the stored flag says an
    // invoice was issued, because the save would then withdraw that flag. The stored value is
    // asked for, not the mark first shown. A declined question or a database error leaves the mark
    // in place; only the cell changes until the receipt is saved.
    try {
        const QVariant flag = workOrderInvoiceFlag(frame_.connection(), cell(line, "001"));
        if (flag.toString().trimmed() == QStringLiteral("是")
            && frame_.ShowMsg(QStringLiteral("该工单已经标记为开过发票,如果取消'√'保存后将标记为未开过发票,确定吗?"),
                              kMsgOkCancel, kIconQuestion, this)
                != kAnswerOk)
            return;
    } catch (const DbError& e) {
        frame_.ShowMsg(e.text(), kMsgOk, kIconError, this);
        return;
    }
    setCell(line, "011", QString());
}

void frmGDJS::runKey(const QString& key)
{
    const QString header = QStringLiteral("收款单号：") + Text1[2]->text() + QStringLiteral("    收款日期：")
        + dt1->date().toString(QStringLiteral("yyyy-MM-dd"));
    if (key == QLatin1String("ymsz"))
        printer.showPageSetup();
    else if (key == QLatin1String("dy"))
        printer.print(WglrGrid, QStringLiteral("收款单"), header);
    else if (key == QLatin1String("yl"))
        printer.preview(WglrGrid, QStringLiteral("收款单"), header);
    else if (key == QLatin1String("jz")) {
        // The open cell editor has to be closed first, since SaveReceipt reads the cells and would
        // miss an amount still being typed. If the edit is rejected, nothing is saved.
        if (WglrGrid.finishEditAndSave())
            SaveReceipt();
    } else if (key == QLatin1String("bx"))
        ShowColumnSettings(frame_, WglrGrid, WglrGrid.gridCode(), this);
    else if (key == QLatin1String("fh"))
        close();
}

void frmGDJS::SaveReceipt()
{
    // Shows the dialog's messages of every kind, the closing success message included; returning
    // is left to the caller.
    const auto refuse = [this](const QString& text, int icon) { frame_.ShowMsg(text, kMsgOk, icon, this); };
    // One opening takes one receipt: the lines' amounts were received under its number.
    if (saved_) {
        refuse(QStringLiteral("该收款单号已存在,不允许收款，请退出该窗口重选工单再收款!"), kIconInformation);
        return;
    }
    // Messages count in grid rows, header included: with one fixed row, line index 0 is reported
    // as row 1.
    const auto lineNo = [this](int line) { return QString::number(WglrGrid.fixedRows() + line); };
    const QString emptyText = QStringLiteral("行实收款额不能为空!");
    const QString overText = QStringLiteral("已收款额 与 实收款额 之和不能大于总金额!");
    WorkOrderReceiptInput in;
    in.date = dt1->date();
    in.receiver = Text1[3]->text();
    // Checks the lines in order and stops at the first bad one, before anything is sent to the
    // store. An order of 1000 with 300 received accepts 700 now, but 800 is refused because 1000 <
    // 1100.
    for (int i = 0; i < lines_; ++i) {
        if (cell(i, "008").isEmpty()) {
            refuse(QStringLiteral("第") + lineNo(i) + emptyText, kIconError);
            return;
        }
        if (Val(cell(i, "006")) < Val(cell(i, "007")) + Val(cell(i, "008"))) {
            refuse(QStringLiteral("第") + lineNo(i) + overText, kIconError);
            return;
        }
        // The mark as shown goes with it: another clerk's change of the flag since is kept.
        in.lines.append({cell(i, "001"), cell(i, "008"), cell(i, "009"), cell(i, "011") == QStringLiteral("√"),
                         shownInvoiced_.at(i)});
    }
    WorkOrderReceiptResult r;
    try {
        // The lines go to the store in one call and in grid order, which is what lets its answer
        // refer back to them by position.
        r = SaveWorkOrderReceipt(frame_.connection(), in, financeReceiptRules(frame_));
    } catch (const DbError& e) {
        refuse(QStringLiteral("出现错误,请检查录入的数据是否正确; ") + e.text(), kIconError);
        return;
    }
    // What is stored decides: another clerk's receipt or settlement since the list was read.
    const QString no = r.line > 0 ? cell(r.line - 1, "001") : QString();
    // Only None goes on past the switch; the other cases return and leave saved_ false, so the
    // user can correct the amounts and press the key again.
    switch (r.why) {
    case ReceiptRefusal::None: break;
    case ReceiptRefusal::NoLines: return;
    case ReceiptRefusal::EmptyAmount: refuse(QStringLiteral("第") + lineNo(r.line - 1) + emptyText, kIconError); return;
    case ReceiptRefusal::OverReceivable:
        refuse(QStringLiteral("第") + lineNo(r.line - 1) + overText, kIconError);
        return;
    case ReceiptRefusal::Missing: refuse(missingText(), kIconInformation); return;
    case ReceiptRefusal::NotAudited: refuse(workOrderText(no, " 的工单没有审核,不允许收款!"), kIconInformation); return;
    case ReceiptRefusal::DiscountSettled:
        refuse(workOrderText(no, " 的工单已经优惠结帐,不允许收款!"), kIconInformation);
        return;
    case ReceiptRefusal::Unwritable:
        refuse(r.line > 0 ? QStringLiteral("第") + lineNo(r.line - 1) + QStringLiteral("行: ") + r.message : r.message,
               kIconError);
        return;
    }
    saved_ = true;
    Text1[2]->setText(r.receiptId);
    refuse(QStringLiteral("保存完毕!"), kIconInformation);
    // Rewrites the amounts from the store's answer, which may differ from the list's. With 1000
    // receivable, 300 received before and 700 now, 007 becomes 1000 and 010 becomes 0, while 008
    // keeps the amount just received.
    for (int i = 0; i < lines_ && i < r.lines.size(); ++i) {
        const WorkOrderReceiptLineResult& l = r.lines.at(i);
        setCell(i, "006", numberText(l.receivable));
        setCell(i, "007", numberText(l.receivedBefore + l.amount));
        setCell(i, "010", numberText(l.receivable - l.receivedBefore - l.amount));
    }
    sumRow();
}

void frmGDJS::closeEvent(QCloseEvent* e)
{
    try {
        WglrGrid.saveColWidths();
    } catch (const DbError&) {
        // The widths are a convenience; the window closes all the same.
    }
    QDialog::closeEvent(e);
}

// ------------------------------------------------------------------ discount settlement

frmGDJZ::frmGDJZ(LibraryFrame& frame, const QString& number, const QString& receivable, QWidget* parent)
    : QDialog(parent), frame_(frame), number_(number.trimmed())
{
    // The number was trimmed on the way in because it serves as the key for both the received
    // total and the settlement, not only as the heading.
    setObjectName(QStringLiteral("frmGDJZ"));
    setWindowTitle(QStringLiteral("优惠"));
    applyWindowShape(*this, {.width = 8280, .height = 5955, .border = WindowBorder::Fixed});
    auto* top = new QVBoxLayout(this);
    Label3 = new QLabel(QStringLiteral("工单号: ") + number_, this);
    Label3->setObjectName(QStringLiteral("Label3"));
    QFont f = Label3->font();
    f.setBold(true);
    f.setPointSize(12);
    Label3->setFont(f);
    Label3->setAlignment(Qt::AlignCenter);
    top->addWidget(Label3);
    auto* box = new QGroupBox(QStringLiteral("收款信息"), this);
    auto* grid = new QGridLayout(box);
    Label5 = new QLabel(receivable, box);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setFrameShape(QFrame::Box);
    for (int i = 0; i < 2; ++i) {
        Text1[i] = new QLineEdit(box);
        Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        Text1[i]->setReadOnly(true);
    }
    const QString yuan = QStringLiteral("元");
    grid->addWidget(new QLabel(QStringLiteral("应收金额："), box), 0, 0);
    grid->addWidget(Label5, 0, 1);
    grid->addWidget(new QLabel(yuan, box), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("已收金额："), box), 1, 0);
    grid->addWidget(Text1[0], 1, 1);
    grid->addWidget(new QLabel(yuan, box), 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("未收金额："), box), 2, 0);
    grid->addWidget(Text1[1], 2, 1);
    grid->addWidget(new QLabel(yuan, box), 2, 2);
    top->addWidget(box);
    auto* form = new QGridLayout;
    LrText1 = new QLineEdit(this);
    LrText1->setObjectName(QStringLiteral("LrText_1"));
    // The amount can't be typed: a discount covers the whole unpaid rest or nothing. To discount
    // less, the difference has to be received first through the receipt entry, as the message in
    // Settle says.
    LrText1->setReadOnly(true);
    LrText1->setMaxLength(12);
    LrText2 = new QPlainTextEdit(this);
    LrText2->setObjectName(QStringLiteral("LrText_2"));
    LrText2->setFixedHeight(70);
    form->addWidget(new QLabel(QStringLiteral("优惠金额:"), this), 0, 0);
    form->addWidget(LrText1, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("优惠原因:"), this), 1, 0);
    form->addWidget(LrText2, 1, 1);
    top->addLayout(form);
    // 优惠确定 settles, 退出 closes the window without settling.
    OkCancelRowOptions keyOptions = selfConnectedKeys(QStringLiteral("Command1"), QStringLiteral("Command2"));
    keyOptions.okCaption = QStringLiteral("优惠确定");
    keyOptions.cancelCaption = QStringLiteral("退出");
    keyOptions.at = KeysAt::Across;
    const OkCancelKeys keys = addOkCancelRow(*this, *top, keyOptions);
    Command1 = keys.ok;
    Command2 = keys.cancel;
    connect(Command1, &QPushButton::clicked, this, &frmGDJZ::Settle);
    connect(Command2, &QPushButton::clicked, this, &QDialog::close);
    try {
        const double received = ReceivedTotal(frame_.connection(), number_);
        Text1[0]->setText(numberText(received));
        const int d = frame_.login().PriceDecimals;
        // Formatting to the price decimals removes the binary remainder of the subtraction: with
        // two decimals, 0.3 less 0.1 becomes 0.20 instead of 0.19999999999999998. The same text
        // fills both boxes, so Settle finds the two amounts equal.
        const QString unpaid = Format(Val(receivable) - received, patternWithDecimals(QStringLiteral("##0."), d));
        Text1[1]->setText(unpaid);
        LrText1->setText(unpaid);
    } catch (const DbError& e) {
        frame_.ShowMsg(e.text(), kMsgOk, kIconError, this);
    }
}

void frmGDJZ::Settle()
{
    // Compares the two boxes as numbers before asking anything; the first is the unpaid rest, the
    // second the amount to settle.
    const double a = Val(Text1[1]->text().trimmed());
    const double b = Val(LrText1->text().trimmed());
    const QString above = QStringLiteral("结帐金额不能大于未收金额!");
    const QString below = QStringLiteral("结帐金额不能小于未收金额!应该先收款，把剩余的结账！");
    if (a < b) {
        frame_.ShowMsg(above, kMsgOk, kIconError, this);
        return;
    }
    if (a > b) {
        frame_.ShowMsg(below, kMsgOk, kIconError, this);
        return;
    }
    if (frame_.ShowMsg(QStringLiteral("请确认是否对该工单结帐，结帐后该工单将不准再收款?"), kMsgOkCancel, kIconQuestion,
                       this)
        != kAnswerOk)
        return;
    try {
        // The rest as stored decides: a receipt taken since the window opened changes it.
        const DiscountResult r =
            SettleDiscount(frame_.connection(), number_, b, LrText2->toPlainText().left(180),
                           TextAfterLastDot(frame_.login().OperatorName), frame_.login().PriceDecimals);
        // The window stays open after every outcome, success included; it is closed by the user,
        // and the list reloads after that.
        switch (r.why) {
        case DiscountRefusal::None: frame_.ShowMsg(QStringLiteral("结帐完毕!"), kMsgOk, kIconInformation, this); break;
        case DiscountRefusal::AboveUnpaid: frame_.ShowMsg(above, kMsgOk, kIconError, this); break;
        case DiscountRefusal::BelowUnpaid: frame_.ShowMsg(below, kMsgOk, kIconError, this); break;
        case DiscountRefusal::Missing: frame_.ShowMsg(missingText(), kMsgOk, kIconInformation, this); break;
        case DiscountRefusal::Settled: frame_.ShowMsg(settledAlreadyText(), kMsgOk, kIconInformation, this); break;
        }
    } catch (const DbError&) {
        frame_.ShowMsg(QStringLiteral("结帐时出错,数据被恢复!"), kMsgOk, kIconError, this);
    }
}

// ------------------------------------------------------------------ receipt query

frmGDJSCX::frmGDJSCX(LibraryFrame& frame, const QString& number, QWidget* parent)
    : QDialog(parent), CzxsGrid(frame, QStringLiteral("CWGL_gdskwgcx")), frame_(frame)
{
    setObjectName(QStringLiteral("frmGDJSCX"));
    setWindowTitle(QStringLiteral("工单收款查询"));
    auto* top = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("查询条件"), this);
    box->setObjectName(QStringLiteral("Frame1"));
    auto* grid = new QGridLayout(box);
    const char* captions[6] = {
        "收款日期范围(开始):", "收款日期范围(结束):", "收款单号:", "工单号:", "收款人:", "客户名称:"};
    // Two pairs of caption and box share a grid row: index 3 lands in row 1 with its caption in
    // column 2 and its box in column 3. The indices also fix which condition a box feeds in
    // QueryReceipts, so the order of the captions must not change alone.
    for (int i = 0; i < 6; ++i) {
        LrText[i] = new QLineEdit(box);
        LrText[i]->setObjectName(QStringLiteral("LrText_%1").arg(i));
        grid->addWidget(new QLabel(QString::fromUtf8(captions[i]), box), i / 2, (i % 2) * 2);
        grid->addWidget(LrText[i], i / 2, (i % 2) * 2 + 1);
    }
    // Both ends of the date range start at the login date, not the computer's. They take no part
    // in the first load, which goes by the work order alone, and apply from the first press of the
    // query key.
    const QString today = frame_.login().LoginDate.toString(QStringLiteral("yyyy-MM-dd"));
    LrText[0]->setText(today);
    LrText[1]->setText(today);
    // The keys two by two in the grid's last two columns, beside the boxes.
    const QList<QPushButton*> keys = namedKeys(*box,
                                               {.keys = {{QStringLiteral("查询"), QStringLiteral("Command4")},
                                                         {QStringLiteral("全清"), QStringLiteral("Command1")},
                                                         {QStringLiteral("删行"), QStringLiteral("Command2")},
                                                         {QStringLiteral("退出"), QStringLiteral("Command3")}},
                                                .plainKeys = true});
    for (int i = 0; i < keys.size(); ++i)
        grid->addWidget(keys.at(i), i / 2, 4 + i % 2);
    Command4 = keys.at(0);
    Command1 = keys.at(1);
    Command2 = keys.at(2);
    Command3 = keys.at(3);
    top->addWidget(box);
    CzxsGrid.setParent(this);
    CzxsGrid.setObjectName(QStringLiteral("CzxsGrid"));
    top->addWidget(&CzxsGrid, 1);
    connect(Command4, &QPushButton::clicked, this, &frmGDJSCX::QueryReceipts);
    connect(Command1, &QPushButton::clicked, this, &frmGDJSCX::clearBoxes);
    connect(Command2, &QPushButton::clicked, this, &frmGDJSCX::DeleteReceiptRow);
    connect(Command3, &QPushButton::clicked, this, &QDialog::close);
    resize(940, 600);
    try {
        // The receipts of the work order handed over, of any kind.
        load([&](const RowHandler& onRow) { eachWorkOrderReceipt(frame_.connection(), number.trimmed(), onRow); });
    } catch (const DbError& e) {
        frame_.ShowMsg(e.text(), kMsgOk, kIconError, this);
    }
    // The receipt date is written to 014 as well, so hiding 002 loses no information. This comes
    // after the load but does not depend on it.
    const int dateCol = CzxsGrid.findColumn(QStringLiteral("002"));
    if (dateCol >= 0)
        CzxsGrid.setColHidden(dateCol, true);
}

void frmGDJSCX::load(const std::function<void(const RowHandler&)>& read)
{
    // Pairs a layout column with the record's field. Fdate is listed twice, for 002 and 014, and
    // 013 carries the receipt row's ID, which DeleteReceiptRow needs to know what to delete.
    static const struct
    {
        const char *key, *column;
    } cells[] = {{"001", "gdh"},    {"002", "Fdate"},   {"003", "Smancode"}, {"005", "yjmc"}, {"006", "zje"},
                 {"007", "Ymoney"}, {"010", "account"}, {"008", "Dmoney"},   {"009", "by1"},  {"011", "receiveID"},
                 {"012", "Sman"},   {"013", "ID"},      {"014", "Fdate"}};
    // Removes the former rows, an old sum row included, before reading. The reader is passed in so
    // that the opening and the query fill the grid the same way; if it throws midway, the rows
    // delivered so far stay and the caller shows the error.
    CzxsGrid.setRows(CzxsGrid.fixedRows());
    const int height = int(std::lround(CzxsGrid.layout().settings.DataRowHeight));
    read([&](const Row& r) {
        const int row = CzxsGrid.rows();
        CzxsGrid.setRows(row + 1);
        for (const auto& c : cells) {
            const int col = CzxsGrid.findColumn(QString::fromLatin1(c.key));
            if (col >= 0)
                CzxsGrid.setTextMatrix(row, col, valueText(r, c.column));
        }
        if (height > 0)
            CzxsGrid.setRowHeight(row, height);
    });
}

void frmGDJSCX::clearBoxes()
{
    for (QLineEdit* e : LrText)
        e->clear();
}

void frmGDJSCX::QueryReceipts()
{
    // Starts with a fixed condition that takes no value, so with all boxes empty the query still
    // has a term and returns the receipts of that kind without further limits.
    QStringList terms {QStringLiteral("skbz = 'scd'")};
    QVariantList values;
    const auto add = [&](int box, const char* term, bool like) {
        const QString t = LrText[box]->text().trimmed();
        if (t.isEmpty())
            return;
        // A term and its value are appended together, which keeps the question marks and the bound
        // values in step whatever order the boxes are added in. A1 in box 3 gives "gdh LIKE ?"
        // with the value "%A1%"; an empty box adds neither.
        terms << QString::fromLatin1(term);
        values << (like ? QStringLiteral("%") + t + QStringLiteral("%") : t);
    };
    add(0, "Fdate >= ?", false);
    add(1, "Fdate <= ?", false);
    add(3, "gdh LIKE ?", true);
    add(4, "Sman LIKE ?", true);
    add(5, "Smancode LIKE ?", true);
    add(2, "receiveID LIKE ?", true);
    try {
        // load has cleared the grid before the sum row is added, so the totals cover the new
        // result only.
        load([&](const RowHandler& onRow) { eachReceiptWhere(frame_.connection(), terms, values, onRow); });
        if (CzxsGrid.layout().settings.ShowSumGrid)
            AddSumRow(CzxsGrid, CzxsGrid.layout(), CzxsGrid.beginCol());
    } catch (const DbError& e) {
        frame_.ShowMsg(e.text(), kMsgOk, kIconError, this);
    }
}

void frmGDJSCX::DeleteReceiptRow()
{
    const int row = CzxsGrid.row();
    if (row < CzxsGrid.fixedRows() || row >= CzxsGrid.rows())
        return;
    if (!frame_.CheckFunctionRight(kDeleteRight, frame_.login().OperatorCode, 1, true, true))
        return;
    const auto text = [this](int r, const char* key) {
        const int c = CzxsGrid.findColumn(QString::fromLatin1(key));
        return c >= 0 ? CzxsGrid.textMatrix(r, c).trimmed() : QString();
    };
    const QString settled = QStringLiteral("该单已优惠结帐,不允许删行,请反结账再删除收款记录!");
    const QString failed = QStringLiteral("删除行过程中出现未知错误,程序自动恢复删除前状态!");
    try {
        // Checked before the question is asked, so the user isn't asked to confirm a deletion that
        // would be refused. A row whose work order is not found ends here without a message.
        const RecordSet rs = workOrderSettler(frame_.connection(), text(row, "001"));
        if (rs.isEmpty())
            return;
        if (!rs.first().string("jzr").trimmed().isEmpty()) {
            ask(frame_, this, settled, kIconInformation);
            return;
        }
    } catch (const DbError& e) {
        ask(frame_, this, e.text(), kIconError);
        return;
    }
    if (ask(frame_, this, QStringLiteral("确定删除此行?"), kIconQuestion, kMsgOkCancel) != kAnswerOk)
        return;
    // The ID is brought to plain integer text once and used twice: as the key for the deletion and
    // for finding the row in the grid afterwards.
    const QString rid = QString::number(std::llround(Val(text(row, "013"))));
    try {
        const ReceiptDeleteResult d =
            DeleteWorkOrderReceiptRow(frame_.connection(), rid.toLongLong(), financeReceiptRules(frame_));
        // A settlement made by someone else while the question stood open is caught here, since
        // the rules passed have deleteRefusedWhenDiscounted set. It gets the same message as the
        // earlier check.
        if (d.kind == ReceiptDeleteResult::Refused) {
            ask(frame_, this, settled, kIconInformation);
            return;
        }
        if (!d.ok()) {
            ask(frame_, this, failed, kIconError);
            return;
        }
    } catch (const DbError&) {
        ask(frame_, this, failed, kIconError);
        return;
    }
    bool summed = false;
    // The index moves on only when a row is kept, because a removal shifts the next row into the
    // same place: after row 3 goes, the former row 4 is examined as row 3. The end is read afresh
    // on each turn for the same reason. A row with neither work order nor ID is taken for the sum
    // row.
    for (int r = CzxsGrid.fixedRows(); r < CzxsGrid.rows();) {
        if (text(r, "001").isEmpty() && text(r, "013").isEmpty()) {
            summed = true;   // the sum row: made again below
            CzxsGrid.removeItem(r);
        } else if (text(r, "013") == rid) {
            CzxsGrid.removeItem(r);
        } else {
            ++r;
        }
    }
    // Totals are restored only if they were there before: the rows loaded at opening have no sum
    // row, and deleting one of them should not make it appear.
    if (summed && CzxsGrid.layout().settings.ShowSumGrid)
        AddSumRow(CzxsGrid, CzxsGrid.layout(), CzxsGrid.beginCol());
}

void frmGDJSCX::closeEvent(QCloseEvent* e)
{
    // A failure to store the column widths is ignored, so it can't keep the window from closing.
    try {
        CzxsGrid.saveColWidths();
    } catch (const DbError&) {
    }
    QDialog::closeEvent(e);
}

}   // namespace qorv::ledgervale
