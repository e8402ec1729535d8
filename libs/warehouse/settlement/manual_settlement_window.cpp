/*
 * Lets the user match receipt lines with invoice lines by hand and settle them. A query or a
 * chooser sets selection_, from which FillBill puts receipts and goods invoices into the upper
 * grid and charge invoices into the lower one. Ticks and edits in the upper grid reach the totals
 * rows through SumCol, and typeRefusal judges by those totals, so a change of tick or amount has
 * to be followed by SumCol. DoBalance closes open edits, checks, collects the ticked rows, has
 * them written and reloads. Leading columns, addressed by number, carry the keys and codes.
 */
#include "libs/warehouse/settlement/manual_settlement_window.h"
#include "common/documents/settle/manual_settlement.h"

#include "common/forms/controls/dialog_keys.h"
#include "common/forms/controls/key_filters.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/lookup/combo_list.h"
#include "common/forms/controls/tool_keys.h"
#include "common/forms/masterdata/grid_window.h"
#include "libs/warehouse/settlement/settlement_windows.h"
#include "platform/compat/numbers.h"
#include "platform/compat/twips.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/record_set.h"
#include "platform/dialogs/dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace qorv::stockvale {

namespace {

// Ticks are stored as cell text and compared with this string. SumCol also passes over the totals
// row it is filling, so groupMark has to differ from this text, or the row would be added to
// itself.
const QString tick = QStringLiteral("√");
const QColor tickColour(234, 249, 210);
const QColor sumRowColour(236, 243, 247);

// The upper grid's columns added into a totals row.
const char* const summedColumns[] = {"007", "008", "011", "012", "013", "014", "015", "020", "021"};

// The leading number of a cell's text, 0 for none.
double cellNumber(const QString& text) { return Val(text.trimmed()); }

// Zero amounts are shown as empty cells, and cellNumber reads an empty cell as 0, so sums and
// checks are not affected by the blanks.
QString blankWhenZero(double v) { return v == 0 ? QString() : numberText(v); }

}   // namespace

QueryDialogOptions handBalanceQueryOptions()
{
    QueryDialogOptions o = queryDialogOptions("过滤条件", "KF_HandBalanceQuery");
    // The numbers are box indexes; the date row holds two of them, 0 and 1, as the start and end
    // of a range. applyQuery passes texts and tags on under the same indexes, so renumbering a box
    // here changes which criterion it feeds.
    o.rows = {{QStringLiteral("日期:"), 0, 1},    {QStringLiteral("项目类型:"), 5}, {QStringLiteral("项目名称:"), 6},
              {QStringLiteral("供应商:"), 2},     {QStringLiteral("相关单位:"), 7}, {QStringLiteral("原发票号:"), 8},
              {QStringLiteral("原入库单号:"), 9}, {QStringLiteral("物料分类:"), 3}, {QStringLiteral("物料编码:"), 4}};
    // The design's lookup buttons beside boxes 0 to 7; the invoice and receipt numbers have none
    // unless their layout rows give a lookup.
    o.cells = QueryCellRows().boxRows(o.rows).buttonsBeside({0, 1, 2, 3, 4, 5, 6, 7}).cells;
    o.loginDateBoxes = {0, 1};
    o.ranges = {{QueryRange::Text, 0, 1, QStringLiteral("查询日期范围应由小到大!")}};
    // The window makes its own criteria from the boxes (texts and codes); the dialog's own
    // condition table stays empty.
    o.warehouses = WarehouseRestriction::None;
    // Tab through the boxes from the top down, then 全清, 确定 and 取消; Enter moves on below 30,
    // from the boxes, not the keys.
    o.tabThenKeys(
        {"LrText0", "LrText1", "LrText5", "LrText6", "LrText2", "LrText7", "LrText8", "LrText9", "LrText3", "LrText4"});
    return o;
}

// --- the choosers ---------------------------------------------------------------------------

ManualChooser::ManualChooser(LibraryFrame& frame, Balance_KF_HandBalance& window, Kind kind)
    : QDialog(&window), frame_(frame), window_(window), kind_(kind), CxbbGrid(this)
{
    setObjectName(kind == Receipts ? QStringLiteral("Balance_KF_InOut") : QStringLiteral("Balance_KF_Invoice"));
    setWindowTitle(kind == Receipts ? QStringLiteral("结算入库单") : QStringLiteral("结算发票"));
    auto* top = new QVBoxLayout(this);
    top->addWidget(
        new QLabel(QStringLiteral("用鼠标单击所要选择的单据记录，出现选中标志，可以单选，也可以多选"), this));
    top->addWidget(&CxbbGrid, 1);
    Check1[0] = new QCheckBox(QStringLiteral("全选"), this);
    Check1[1] = new QCheckBox(QStringLiteral("全消"), this);
    // This box is never shown and serves as a flag: while it is unticked, closeEvent only hides
    // the chooser. The window ticks it when it closes itself.
    UnloadCheck = new QCheckBox(QStringLiteral("卸载窗体"), this);
    UnloadCheck->hide();
    // The standard accept and reject are switched off because OK first has to collect the ticked
    // rows in confirm, and Cancel only hides the dialog so that list and ticks remain.
    const OkCancelKeys keys = okCancelKeys(*this, {.okAccepts = false, .cancelRejects = false});
    Command1 = keys.ok;
    Command2 = keys.cancel;
    // The two tick boxes stand at the row's left, before its stretch.
    keys.row->insertWidget(0, Check1[0]);
    keys.row->insertWidget(1, Check1[1]);
    top->addLayout(keys.row);
    resize(twipsToPixels(11000), twipsToPixels(6000));
    // Each box decides by its new state; the other box is cleared without acting.
    for (int i = 0; i < 2; ++i)
        connect(Check1[i], &QCheckBox::clicked, this, [this, i](bool on) {
            QSignalBlocker block(Check1[1 - i]);
            Check1[1 - i]->setChecked(false);
            // Box 0 passes on its state and box 1 the opposite: ticking 全消 clears all rows, and
            // unticking it ticks them all.
            tickAll(i == 0 ? on : !on);
        });
    connect(Command1, &QPushButton::clicked, this, &ManualChooser::confirm);
    connect(Command2, &QPushButton::clicked, this, &QDialog::hide);
    connect(&CxbbGrid, &Grid::dblClick, this, [this] {
        if (CxbbGrid.row() >= CxbbGrid.fixedRows())
            toggleRow(CxbbGrid.row());
    });
    // If the layout cannot be read, the chooser still opens after the message. The tick column is
    // then not found, and toggleRow and tickAll return without doing anything.
    try {
        CxbbGrid.loadLayout(frame_,
                            kind == Receipts ? QStringLiteral("Kf_InOutBalance") : QStringLiteral("Kf_InvoiceBalance"));
    } catch (const LayoutError& e) {
        frame_.ShowMsg(e.text(), kMsgOk, kIconError, this);
    } catch (const DbError& e) {
        frame_.ShowMsg(e.text(), kMsgOk, kIconError, this);
    }
}

void ManualChooser::loadList()
{
    // The list is read again only when the criteria differ from those of the last fill. Showing
    // the chooser again with the same criteria therefore keeps the user's ticks.
    if (loaded_ && now_.where == old_.where && now_.params == old_.params)
        return;
    const RecordSet rs = kind_ == Receipts ? manualChooserReceipts(frame_.connection(), now_)
                                           : manualChooserInvoices(frame_.connection(), now_);
    CxbbGrid.setRedraw(false);
    CxbbGrid.setRows(CxbbGrid.fixedRows());
    // A height of 0 in the layout leaves the grid's own row height in force.
    const int height = int(std::lround(CxbbGrid.layout().settings.DataRowHeight));
    for (const Row& r : rs) {
        const int row = CxbbGrid.rows();
        CxbbGrid.setRows(row + 1);
        if (height > 0)
            CxbbGrid.setRowHeight(row, height);
        // Columns 0 and 1 hold the ids that confirm reads back. Receipts are chosen by the pair of
        // both, invoices by column 0 alone.
        CxbbGrid.setTextMatrix(row, 0, QString::number(r.toInt64(0)));
        CxbbGrid.setTextMatrix(row, 1, QString::number(r.toInt64(1)));
        const auto put = [&](const char* key, const QString& text) {
            const int col = CxbbGrid.findColumn(QString::fromLatin1(key));
            if (col >= 0)
                CxbbGrid.setTextMatrix(row, col, text);
        };
        // The column key is the field's index padded to three digits, so field 2 goes to "002";
        // "001" is left free for the tick. The temporary byte array lives until the end of the
        // whole statement, so the pointer stays valid during the call.
        for (int i = 2; i <= 7; ++i)   // material, name, model, unit, warehouse or supplier, supplier or number
            put(QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')).toLatin1().constData(), r.string(i).trimmed());
        // From here the two lists part: receipts have one more text field, so their date stands in
        // 009 and the amounts start at 010, while invoices have the date in 008 and the amounts
        // from 009.
        put("008",
            kind_ == Receipts ? r.string(8).trimmed() : r.date("InvoiceDate").toString(QStringLiteral("yyyy-MM-dd")));
        if (kind_ == Receipts) {
            put("009", r.date("BillDate").toString(QStringLiteral("yyyy-MM-dd")));
            put("010", blankWhenZero(r.toDouble(10)));
            put("011", blankWhenZero(r.toDouble(11)));
            put("012", blankWhenZero(r.toDouble(12)));
        } else {
            put("009", blankWhenZero(r.toDouble(9)));
            put("010", blankWhenZero(r.toDouble(10)));
            put("011", blankWhenZero(r.toDouble(11)));
            put("012", QString::number(r.toInt(12)));
        }
    }
    CxbbGrid.setRedraw(true);
    // The criteria are remembered only once the grid is filled. If the query throws, they are
    // still unrecorded, and the next showing reads the list again.
    old_ = now_;
    loaded_ = true;
}

bool ManualChooser::ticked(int row) const
{
    const int col = CxbbGrid.findColumn(QStringLiteral("001"));
    return col >= 0 && CxbbGrid.textMatrix(row, col).trimmed() == tick;
}

void ManualChooser::toggleRow(int row)
{
    const int mark = CxbbGrid.findColumn(QStringLiteral("001"));
    if (mark < 0 || row < CxbbGrid.fixedRows() || row >= CxbbGrid.rows())
        return;
    // The new mark comes from the clicked row alone. For an invoice it is then given to all its
    // lines, so lines that were ticked unevenly end up alike.
    const QString to = ticked(row) ? QString() : tick;
    if (kind_ == Receipts) {
        CxbbGrid.setTextMatrix(row, mark, to);
        return;
    }
    // An invoice's lines go together: every line with the same invoice number.
    const int number = CxbbGrid.findColumn(QStringLiteral("007"));
    const QString invoice = CxbbGrid.textMatrix(row, number).trimmed();
    for (int r = CxbbGrid.fixedRows(); r < CxbbGrid.rows(); ++r)
        if (CxbbGrid.textMatrix(r, number).trimmed() == invoice)
            CxbbGrid.setTextMatrix(r, mark, to);
}

void ManualChooser::tickAll(bool on)
{
    const int mark = CxbbGrid.findColumn(QStringLiteral("001"));
    if (mark < 0)
        return;
    for (int r = CxbbGrid.fixedRows(); r < CxbbGrid.rows(); ++r)
        CxbbGrid.setTextMatrix(r, mark, on ? tick : QString());
}

void ManualChooser::confirm()
{
    if (kind_ == Invoices) {
        QVector<qint64> ids;
        for (int r = CxbbGrid.fixedRows(); r < CxbbGrid.rows(); ++r) {
            // The grid has a row for each invoice line, so an id can appear several times: three
            // ticked lines of invoice 7 yield the single id 7.
            const qint64 id = CxbbGrid.textMatrix(r, 0).toLongLong();
            if (ticked(r) && !ids.contains(id))
                ids << id;
        }
        // The chooser is hidden before it passes on the choice, because the window refills its
        // grids at once and may show an error message of its own.
        hide();
        window_.chooseInvoices(manualInvoicesOf(ids));
    } else {
        // Receipts are settled line by line, so document and line are both passed on, and the
        // lines of one receipt can be chosen separately.
        QVector<QPair<qint64, qint64>> lines;
        for (int r = CxbbGrid.fixedRows(); r < CxbbGrid.rows(); ++r)
            if (ticked(r))
                lines << qMakePair(CxbbGrid.textMatrix(r, 0).toLongLong(), CxbbGrid.textMatrix(r, 1).toLongLong());
        hide();
        window_.chooseReceipts(manualReceiptLinesOf(lines));
    }
}

void ManualChooser::showEvent(QShowEvent* e)
{
    // Each showing goes through loadList, which decides by the criteria whether a new read is
    // needed. This is why setCriteria has to be called before the chooser is shown.
    QDialog::showEvent(e);
    try {
        loadList();
    } catch (const DbError& err) {
        frame_.ShowMsg(err.text(), kMsgOk, kIconError, this);
    }
}

void ManualChooser::closeEvent(QCloseEvent* e)
{
    // Closed by its frame the chooser only hides, keeping its list and ticks.
    if (!UnloadCheck->isChecked()) {
        e->ignore();
        hide();
        return;
    }
    QDialog::closeEvent(e);
}

// --- the window -----------------------------------------------------------------------------

Balance_KF_HandBalance::Balance_KF_HandBalance(LibraryFrame& frame, QWidget* parent)
    : QWidget(parent), frame_(frame), BanlGrid1(this), BanlGrid2(frame, this),
      printer_(frame, QStringLiteral("KF_HandBalance"), this)
{
    setObjectName(QStringLiteral("Balance_KF_HandBalance"));
    setWindowTitle(QStringLiteral("手工结算"));
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(4, 4, 4, 4);
    SzToolbar1 = textToolBar(this, QStringLiteral("SzToolbar1"));
    addToolKeys(SzToolbar1,
                {{"ymsz", "设置", "打印页面设置"},
                 kPrintKey,
                 kPreviewKey,
                 {"gl", "过滤", "点击或按Ctrl+F过滤"},
                 {"rkd", "入库单", "选择入库单"},
                 {"fp", "发票", "选择发票"},
                 {"sel", "全选"},
                 {"cle", "全清"},
                 {"js", "结算", "结算"},
                 kHelpKey,
                 kCloseKey},
                this, [this](const QString& k) { runKey(k); });
    top->addWidget(SzToolbar1);
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(new QLabel(QStringLiteral("结算类型:"), this));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setMinimumWidth(twipsToPixels(2383));
    typeRow->addWidget(Combo1);
    typeRow->addStretch(1);
    top->addLayout(typeRow);
    top->addWidget(&BanlGrid1, 3);
    auto* lowerRow = new QHBoxLayout;
    lowerRow->addWidget(new QLabel(QStringLiteral("结算费用汇总:"), this));
    lowerRow->addStretch(1);
    lowerRow->addWidget(new QLabel(QStringLiteral("费用分摊方式:"), this));
    Option1 = new QRadioButton(QStringLiteral("按数量分摊"), this);
    Option2 = new QRadioButton(QStringLiteral("按金额分摊"), this);
    lowerRow->addWidget(Option1);
    lowerRow->addWidget(Option2);
    top->addLayout(lowerRow);
    top->addWidget(&BanlGrid2, 3);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->hide();
    top->addWidget(ProgressBar1);
    resize(twipsToPixels(11900), twipsToPixels(8200));

    // The shortcuts call runKey like the toolbar does, so an empty floating editor is closed first
    // in both cases.
    addKeyShortcut(this, QKeySequence(Qt::CTRL | Qt::Key_P), toolKey(SzToolbar1, QStringLiteral("dy")),
                   [this] { runKey(QStringLiteral("dy")); });
    addKeyShortcut(this, QKeySequence(Qt::CTRL | Qt::Key_F), toolKey(SzToolbar1, QStringLiteral("gl")),
                   [this] { runKey(QStringLiteral("gl")); });
    addKeyShortcut(this, QKeySequence(Qt::CTRL | Qt::Key_X), toolKey(SzToolbar1, QStringLiteral("fh")),
                   [this] { runKey(QStringLiteral("fh")); });

    // The upper grid edits in place: the losses of an invoice line, the quantity to settle of
    // a receipt line.
    BanlGrid1.setEditable(Grid::EditByKeyboardMouse);
    // An edit passes these handlers in turn: upperBeforeEdit decides whether the cell opens,
    // upperKey filters what is typed, upperValidate can refuse the text, and upperAfterEdit tidies
    // the cell and renews the totals.
    connect(&BanlGrid1, &Grid::beforeEdit, this, &Balance_KF_HandBalance::upperBeforeEdit);
    connect(&BanlGrid1, &Grid::keyPressEdit, this, [this](int, int col, int& key) { upperKey(col, key); });
    connect(&BanlGrid1, &Grid::validateEdit, this, &Balance_KF_HandBalance::upperValidate);
    connect(&BanlGrid1, &Grid::afterEdit, this, &Balance_KF_HandBalance::upperAfterEdit);
    connect(&BanlGrid1, &Grid::enterCell, this, &Balance_KF_HandBalance::markUpperCell);
    connect(&BanlGrid1, &Grid::leaveCell, this, &Balance_KF_HandBalance::unmarkUpperCell);
    connect(&BanlGrid1, &Grid::dblClick, this, [this] {
        const int c = BanlGrid1.col();
        for (const char* key : {"013", "014", "021"})
            if (c == BanlGrid1.findColumn(QString::fromLatin1(key)))
                return;   // the double click opens the cell's editor
        tickUpperRow(BanlGrid1.row());
    });
    // The lower grid: floating editors on the targets, for charge invoices settled alone.
    BanlGrid2.options.saveAfterCommit = false;
    BanlGrid2.hooks.rowEditable = [this](int) { return settlementType() == QLatin1String("3"); };
    BanlGrid2.hooks.checkCell = [this](int row, int col, QString& text) { return checkLowerCell(row, col, text); };
    // Leaving a lower row writes nothing to the database; only its required cells are checked.
    // Targets stay in the grid until DoBalance collects them.
    BanlGrid2.hooks.saveRow = [this](int row) { return BanlGrid2.checkRequiredCells(row); };
    // The upper grid's marked cell takes its row's colour back when the lower grid is entered.
    connect(&BanlGrid2, &Grid::gotFocus, this, &Balance_KF_HandBalance::unmarkUpperCell);
    connect(&BanlGrid2, &Grid::dblClick, this, [this] {
        const int c = BanlGrid2.col();
        if (c == BanlGrid2.findColumn(QStringLiteral("009")) || c == BanlGrid2.findColumn(QStringLiteral("010")))
            return;   // the targets open their editor (type 3)
        tickLowerRow(BanlGrid2.row());
    });
    // Filling the list changes the current index too. The guard keeps that from starting a reload
    // while the constructor is still running.
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this] {
        if (!typeFillGuard_)
            reloadForType();
    });

    // The window opens with nothing selected: the grids stay empty until a query is run, a type is
    // picked or a chooser hands over documents.
    criteria_ = manualCriteriaAtLoad(frame_.login().OperatorCode);
    selection_ = manualNothingSelected();
    try {
        BanlGrid1.loadLayout(frame_, QStringLiteral("KF_HandBalanceTop"));
        BanlGrid2.load(QStringLiteral("KF_HandBalanceBottom"));
        typeFillGuard_ = true;
        applyComboFill(Combo1,
                       readIndexedComboList(frame_.connection(), QStringLiteral("KF_BalanceType"), QString(), 0));
        typeFillGuard_ = false;
    } catch (const LayoutError& e) {
        // The guard is taken off on the error paths as well; left on, it would make the window
        // ignore later changes of the type.
        typeFillGuard_ = false;
        message(e.text());
    } catch (const DbError& e) {
        typeFillGuard_ = false;
        message(e.text());
    }
    BanlGrid1.setRows(BanlGrid1.fixedRows());
    BanlGrid2.setRows(BanlGrid2.fixedRows());
}

Balance_KF_HandBalance::~Balance_KF_HandBalance() = default;

int Balance_KF_HandBalance::message(const QString& text, int icon) { return frame_.ShowMsg(text, kMsgOk, icon, this); }

QString Balance_KF_HandBalance::settlementType() const
{
    // The type is the first character of the list entry. With nothing chosen it is empty, which
    // typeRefusal answers like an unknown type.
    const QString t = Combo1->currentText().trimmed();
    return t.left(1);
}

QString Balance_KF_HandBalance::upperText(int row, const char* key) const
{
    const int col = BanlGrid1.findColumn(QString::fromLatin1(key));
    return col < 0 ? QString() : BanlGrid1.textMatrix(row, col);
}

void Balance_KF_HandBalance::setUpperText(int row, const char* key, const QString& text)
{
    // A column missing from the layout is skipped without a message, so FillBill can offer all its
    // values whatever columns the layout has.
    const int col = BanlGrid1.findColumn(QString::fromLatin1(key));
    if (col >= 0)
        BanlGrid1.setTextMatrix(row, col, text);
}

QString Balance_KF_HandBalance::lowerText(int row, const char* key) const
{
    const int col = BanlGrid2.findColumn(QString::fromLatin1(key));
    return col < 0 ? QString() : BanlGrid2.textMatrix(row, col);
}

bool Balance_KF_HandBalance::isSumRow(int row) const
{
    // Either sign is enough: the grid's own subtotal flag or the caption in column 001.
    return BanlGrid1.isSubtotal(row) || upperText(row, "001").trimmed() == sumRowCaption;
}

Balance_KF_InOut* Balance_KF_HandBalance::receiptChooser()
{
    // The chooser is created at its first use and then kept, since its list and ticks are meant to
    // last between showings. As a child of this window it is destroyed with it.
    if (!inOut_)
        inOut_ = new Balance_KF_InOut(frame_, *this);
    return inOut_;
}

Balance_KF_Invoice* Balance_KF_HandBalance::invoiceChooser()
{
    if (!invoice_)
        invoice_ = new Balance_KF_Invoice(frame_, *this);
    return invoice_;
}

// --- loading --------------------------------------------------------------------------------

void Balance_KF_HandBalance::applyQuery(const QueryConditions& c)
{
    // The conditions are kept so that a change of type can run them again when the window has no
    // query dialog.
    lastConditions_ = c;
    ManualBoxes boxes;
    for (int i = 0; i < 10; ++i) {
        boxes.text[size_t(i)] = c.texts.value(i);
        boxes.tag[size_t(i)] = c.tags.value(i);
    }
    // criteria_ limits what the choosers offer, while selection_ is what the grids show. A new
    // query rebuilds both, so documents picked in a chooser earlier no longer count.
    criteria_ = manualCriteria(boxes, settlementType(), frame_.login().OperatorCode);
    selection_ = manualSelection(criteria_, settlementType());
    FillBill();
}

// The type takes part in building criteria and selection, so changing it runs the whole query
// again. The grids are refilled, and ticks, typed quantities and chosen targets are lost.
void Balance_KF_HandBalance::reloadForType()
{
    // Types 3 and 4 settle no quantity typed by hand: the editor of the upper grid stays shut.
    if (settlementType() == QLatin1String("3") || settlementType() == QLatin1String("4"))
        BanlGrid1.finishEditing(true);
    // The boxes of the dialog as they stand (the last conditions loaded while it has none).
    if (auto* query = qobject_cast<QueryDialog*>(queryDialog()))
        applyQuery(query->conditions());
    else
        applyQuery(lastConditions_);
}

void Balance_KF_HandBalance::chooseInvoices(const ManualCondition& c)
{
    // Only the invoice half is replaced and the receipts chosen before stay, so the two choosers
    // can be used one after the other in either order.
    selection_.invoices = c;
    FillBill();
}

void Balance_KF_HandBalance::chooseReceipts(const ManualCondition& c)
{
    selection_.receipts = c;
    FillBill();
}

void Balance_KF_HandBalance::FillBill()
{
    // The lines are read before either grid is touched, so a failed read leaves rows, ticks and
    // typed values as they were.
    QVector<ManualLine> lines;
    try {
        lines = loadManualLines(frame_.connection(), selection_);
    } catch (const DbError& e) {
        message(e.text());
        return;
    }
    // An open edit is dropped rather than taken over, because the row it belongs to is about to be
    // removed.
    BanlGrid1.finishEditing(true);
    BanlGrid1.setRedraw(false);
    BanlGrid1.subtotalClear();
    BanlGrid1.setRows(BanlGrid1.fixedRows());
    BanlGrid2.runQuietly([&] { BanlGrid2.setRows(BanlGrid2.fixedRows()); });
    const int upperHeight = int(std::lround(BanlGrid1.layout().settings.DataRowHeight));
    const int lowerHeight = int(std::lround(BanlGrid2.layout().settings.DataRowHeight));
    const auto append = [](Grid& g, int height) {
        const int row = g.rows();
        g.setRows(row + 1);
        if (height > 0)
            g.setRowHeight(row, height);
        return row;
    };
    for (const ManualLine& l : lines) {
        // Kind 0 is a receipt, and any other kind is treated as an invoice. An invoice known to be
        // for goods joins the receipts in the upper grid, one known to be for charges goes to the
        // lower grid, and one of unknown nature appears in neither.
        const bool receipt = l.kind == 0;
        if (receipt || (l.chargeKnown && !l.charge)) {
            const int row = append(BanlGrid1, upperHeight);
            // These five columns are read by number elsewhere: 0 groups rows for the totals, 1
            // tells receipts from invoices, 2 and 3 identify the line when settling, and 4 is the
            // warehouse that CheckStatue tests. Invoices leave column 4 empty.
            const QString cells[] = {l.matchKey(), QString::number(l.kind), QString::number(l.document),
                                     QString::number(l.line), receipt ? l.warehouse : QString()};
            for (int i = 0; i < 5; ++i)
                BanlGrid1.setTextMatrix(row, i, cells[i]);
            // What is due is the received quantity less what has been settled: 100 received and 30
            // settled leave 70. The figure goes into 020 as the limit and into 021 as the proposal
            // the user may lower.
            const double due = l.receiptQuantity - l.balanceQuantity;
            // Receipt and invoice figures have columns of their own, empty on rows of the other
            // kind. A totals row can thus add up both sides separately, and typeRefusal can
            // compare them.
            const std::pair<const char*, QString> values[] = {
                {"001", l.material},
                {"002", l.name},
                {"003", l.model},
                {"004", l.unit},
                {"005", receipt ? l.billNum : QString()},
                {"006", receipt ? QString() : l.invoiceNum},
                {"007", receipt ? blankWhenZero(l.receiptQuantity) : QString()},
                {"008", receipt ? QString() : blankWhenZero(l.invoiceQuantity)},
                {"009", receipt ? blankWhenZero(l.receiptPrice) : QString()},
                {"010", receipt ? QString() : blankWhenZero(l.invoicePrice)},
                {"011", receipt ? blankWhenZero(l.receiptMoney) : QString()},
                {"012", receipt ? QString() : blankWhenZero(l.invoiceMoney)},
                {"013", receipt ? QString() : blankWhenZero(l.reasonableLoss)},
                {"014", receipt ? QString() : blankWhenZero(l.unreasonableLoss)},
                {"015", receipt ? QString() : blankWhenZero(l.unreasonableLossMoney)},
                {"017", receipt ? QString() : l.invoiceNumZs},
                {"018", receipt ? blankWhenZero(l.receiptQuantity) : QString()},
                {"019", receipt ? blankWhenZero(l.balanceQuantity) : QString()},
                {"020", receipt ? blankWhenZero(due) : QString()},
                {"021", receipt ? blankWhenZero(due) : QString()},
                {"022", l.projectName},
                {"023", receipt ? QString() : blankWhenZero(l.distributeCharge)},
            };
            for (const auto& [key, text] : values)
                setUpperText(row, key, text);
        } else if (l.chargeKnown) {
            const int row = append(BanlGrid2, lowerHeight);
            // Columns 4 and 5 stay empty here; checkLowerCell fills them with the codes of the
            // target warehouse and material once the user names these.
            const QString cells[] = {l.matchKey(), QStringLiteral("1"), QString::number(l.document),
                                     QString::number(l.line)};
            for (int i = 0; i < 4; ++i)
                BanlGrid2.setTextMatrix(row, i, cells[i]);
            const std::pair<const char*, QString> values[] = {
                {"001", l.material},
                {"002", l.name},
                {"003", l.model},
                {"004", l.unit},
                {"005", l.invoiceNum},
                {"006", blankWhenZero(l.invoiceQuantity)},
                {"007", blankWhenZero(l.invoiceMoney)},
                {"008", l.supplierName},
                {"012", l.projectName},
            };
            for (const auto& [key, text] : values) {
                const int col = BanlGrid2.findColumn(QString::fromLatin1(key));
                if (col >= 0)
                    BanlGrid2.setTextMatrix(row, col, text);
            }
        }
    }
    addSumRows();
    BanlGrid1.setRedraw(true);
    BanlGrid2.setRowSaved(true);
}

// A totals row under every material group, empty until a line of the group is ticked.
void Balance_KF_HandBalance::addSumRows()
{
    // Without rows or a caption column no totals rows are made. Types 1, 2 and 4 are then refused,
    // as typeRefusal finds no marked group.
    const int caption = BanlGrid1.findColumn(QStringLiteral("001"));
    if (BanlGrid1.rows() <= BanlGrid1.fixedRows() || caption < 0)
        return;
    // Column 0 holds the match key, so receipts and invoices with the same key share one totals
    // row. copyKeys puts that key on the totals row too, which lets SumCol be called with the
    // totals row itself.
    SubtotalOptions o;
    o.groupOn = 0;
    o.caption = sumRowCaption;
    o.captionCol = caption;
    o.backColor = sumRowColour;
    o.copyKeys = true;
    BanlGrid1.subtotal(o);
    // The totals row carries its group's key only: no line kind, document or line.
    for (int r = BanlGrid1.fixedRows(); r < BanlGrid1.rows(); ++r)
        if (BanlGrid1.isSubtotal(r))
            for (int c = 1; c < BanlGrid1.beginCol(); ++c)
                BanlGrid1.setTextMatrix(r, c, QString());
}

void Balance_KF_HandBalance::SumCol(int row)
{
    // Any row of the group can be passed, since the group is found again by its key: tickUpperRow
    // passes the line just changed, tickAll the totals row.
    if (row < BanlGrid1.fixedRows() || row >= BanlGrid1.rows())
        return;
    const QString key = BanlGrid1.textMatrix(row, 0).trimmed();
    int first = -1;
    for (int r = BanlGrid1.fixedRows(); r < BanlGrid1.rows() && first < 0; ++r)
        if (BanlGrid1.textMatrix(r, 0) == key)
            first = r;
    if (first < 0)
        return;
    int totals = -1;
    // The first totals row at or below the group's first line is taken as the group's own, so the
    // lines of a group have to stand together above it.
    for (int r = first; r < BanlGrid1.rows() && totals < 0; ++r)
        if (upperText(r, "001").trimmed() == sumRowCaption)
            totals = r;
    if (totals < 0)
        return;   // no totals row at or below the group: nothing changes
    // The totals are emptied and added up afresh, not adjusted by a difference. Calling SumCol
    // several times for the same group therefore gives the same result.
    setUpperText(totals, "016", QString());
    for (const char* c : summedColumns)
        setUpperText(totals, c, QString());
    for (int r = first; r <= totals; ++r) {
        if (upperText(r, "016") != tick)
            continue;
        // One ticked line is enough to mark the group as taking part; typeRefusal looks only at
        // groups with this mark. Two ticked lines with 60 and 40 in column 021 give a total of
        // 100, and an unticked third line adds nothing.
        setUpperText(totals, "016", groupMark);
        for (const char* c : summedColumns)
            setUpperText(totals, c, numberText(cellNumber(upperText(totals, c)) + cellNumber(upperText(r, c))));
    }
    // Amounts that cancel out, such as 5 and -5, are shown blank like other zeros, while the
    // group's mark stays.
    for (const char* c : summedColumns)
        if (cellNumber(upperText(totals, c)) == 0)
            setUpperText(totals, c, QString());
}

// --- ticks and editing ----------------------------------------------------------------------

void Balance_KF_HandBalance::colourUpperRow(int row, bool ticked)
{
    const int mark = BanlGrid1.findColumn(QStringLiteral("016"));
    if (mark < 0)
        return;
    // The tick and the colour are set together so they cannot disagree. The colour runs from the
    // tick column to the right edge, and an invalid QColor hands the cells back to the grid's own
    // colour.
    setUpperText(row, "016", ticked ? tick : QString());
    BanlGrid1.setRangeBackColor(row, mark, row, BanlGrid1.cols() - 1, ticked ? tickColour : QColor());
}

void Balance_KF_HandBalance::tickUpperRow(int row)
{
    if (row < BanlGrid1.fixedRows() || row >= BanlGrid1.rows() || isSumRow(row))
        return;
    // The state of the clicked row decides for all lines it takes along: if it was empty, the
    // whole invoice is ticked, even lines that were ticked already.
    const bool on = upperText(row, "016").trimmed().isEmpty();
    const QString kind = BanlGrid1.textMatrix(row, 1);
    const QString document = BanlGrid1.textMatrix(row, 2);
    // An invoice's lines are ticked together; a receipt line alone.
    if (kind == QLatin1String("1"))
        for (int r = BanlGrid1.fixedRows(); r < BanlGrid1.rows(); ++r)
            if (!isSumRow(r) && BanlGrid1.textMatrix(r, 1) == kind && BanlGrid1.textMatrix(r, 2) == document) {
                colourUpperRow(r, on);
                // The lines of an invoice can belong to different material groups, so the totals
                // are renewed for each of them, not just for the clicked row.
                SumCol(r);
            }
    // This is the step that ticks a receipt line. For an invoice it repeats what the loop has
    // done, with the same result.
    colourUpperRow(row, on);
    SumCol(row);
}

void Balance_KF_HandBalance::tickAll(bool on)
{
    // Lines are marked first and the totals made afterwards, once for each group. Calling SumCol
    // after each line would walk through the same group again and again.
    for (int r = BanlGrid1.fixedRows(); r < BanlGrid1.rows(); ++r)
        if (!isSumRow(r))
            colourUpperRow(r, on);
    for (int r = BanlGrid1.fixedRows(); r < BanlGrid1.rows(); ++r)
        if (isSumRow(r))
            SumCol(r);
}

void Balance_KF_HandBalance::tickLowerRow(int row)
{
    const int mark = BanlGrid2.findColumn(QStringLiteral("011"));
    if (mark < 0 || row < BanlGrid2.fixedRows() || row >= BanlGrid2.rows())
        return;
    // Charge lines are ticked one at a time, without their invoice's other lines, and there are no
    // totals rows here to renew.
    const bool on = BanlGrid2.textMatrix(row, mark).trimmed().isEmpty();
    BanlGrid2.setTextMatrix(row, mark, on ? tick : QString());
    BanlGrid2.setRangeBackColor(row, mark, row, BanlGrid2.cols() - 1, on ? tickColour : QColor());
}

void Balance_KF_HandBalance::upperBeforeEdit(int row, int col, bool& cancel)
{
    // Editing is refused unless a rule below allows it, so other columns, header rows and totals
    // rows stay closed. markUpperCell calls this method merely to ask, so it must change nothing
    // but cancel.
    cancel = true;
    if (row < BanlGrid1.fixedRows() || isSumRow(row))
        return;
    const QString kind = BanlGrid1.textMatrix(row, 1);
    if (col == BanlGrid1.findColumn(QStringLiteral("013")) || col == BanlGrid1.findColumn(QStringLiteral("014")))
        cancel = kind != QLatin1String("1");
    else if (col == BanlGrid1.findColumn(QStringLiteral("021"))) {
        const QString type = settlementType();
        // The quantity to settle opens only on receipt lines, not for types 3 and 4, and not while
        // it is negative: a negative quantity can only be settled as it stands.
        cancel = type == QLatin1String("3") || type == QLatin1String("4") || kind != QLatin1String("0")
            || cellNumber(BanlGrid1.textMatrix(row, col)) < 0;
    }
}

void Balance_KF_HandBalance::upperKey(int col, int& key)
{
    // The filters work on a 16-bit key, so the code is copied out, possibly changed by the filter,
    // and copied back for the grid.
    qint16 k = qint16(key);
    const QString text = BanlGrid1.editText();
    if (col == BanlGrid1.findColumn(QStringLiteral("013")) || col == BanlGrid1.findColumn(QStringLiteral("015"))) {
        // A sign only at the start of the text.
        int caret = 0;
        if (auto* line = qobject_cast<QLineEdit*>(BanlGrid1.editWindow()))
            caret = line->cursorPosition();
        // Column 013 accepts a negative value, so the filter also needs the caret position; 014
        // and 021 go to the filter without a sign.
        FilterSignedDecimalKey(text, caret, k);
    } else if (col == BanlGrid1.findColumn(QStringLiteral("014")) || col == BanlGrid1.findColumn(QStringLiteral("021")))
        FilterDecimalKey(text, k);
    key = k;
}

void Balance_KF_HandBalance::upperValidate(int row, int col, QString& text, bool& cancel)
{
    // Only the quantity to settle on receipt lines is limited. The limit is read from the column
    // just before it, so the layout has to keep 020 directly left of 021. With 70 due, 70 is
    // accepted and 80 is refused.
    if (isSumRow(row) || col != BanlGrid1.findColumn(QStringLiteral("021"))
        || BanlGrid1.textMatrix(row, 1) != QLatin1String("0"))
        return;
    // The quantity to settle never exceeds the quantity due, the column to its left.
    if (cellNumber(text) > cellNumber(BanlGrid1.textMatrix(row, col - 1))) {
        message(quantityAboveDueText);
        cancel = true;
    }
}

void Balance_KF_HandBalance::upperAfterEdit(int row, int col)
{
    if (isSumRow(row))
        return;
    const QString id = BanlGrid1.layout().column(col).ColIndex;
    // A zero or a text without a number is cleared, which gives typed cells the same look as those
    // FillBill writes.
    if (cellNumber(BanlGrid1.textMatrix(row, col)) == 0)
        BanlGrid1.setTextMatrix(row, col, QString());
    if (id == QLatin1String("014")) {
        // The money of an unreasonable loss follows from its quantity and the invoice price: a
        // loss of 2 at a price of 12.5 gives 25. An emptied loss also empties the money.
        const double money = cellNumber(upperText(row, "014")) * cellNumber(upperText(row, "010"));
        setUpperText(row, "015", blankWhenZero(money));
    }
    // The totals come last so that they include the loss money just worked out.
    SumCol(row);
}

// An editable cell of the upper grid shows in the tooltip background while it is current.
void Balance_KF_HandBalance::markUpperCell()
{
    // The rule for what can be edited is taken from upperBeforeEdit, so the highlight always
    // agrees with what opens.
    const int row = BanlGrid1.row(), col = BanlGrid1.col();
    bool refused = true;
    upperBeforeEdit(row, col, refused);
    if (refused)
        return;
    // The earlier mark is removed before the new cell is painted, because only one position is
    // remembered and a second marked cell would keep its colour.
    unmarkUpperCell();
    BanlGrid1.setCellBackColor(row, col, QApplication::palette().color(QPalette::ToolTipBase));
    markedRow_ = row;
    markedCol_ = col;
}

// The marked cell takes its row's colour again: ticked, a totals row or the grid's own.
void Balance_KF_HandBalance::unmarkUpperCell()
{
    const int row = markedRow_, col = markedCol_;
    // The mark is forgotten before anything else. Leaving the cell and entering the lower grid can
    // both call this, and the second call then finds nothing to do.
    markedRow_ = markedCol_ = -1;
    // The grid may have been refilled with fewer rows since the cell was marked, so the remembered
    // position is checked before it is used.
    if (row < BanlGrid1.fixedRows() || row >= BanlGrid1.rows() || col < 0 || col >= BanlGrid1.cols())
        return;
    const QColor colour = upperText(row, "016").trimmed() == tick ? tickColour
        : isSumRow(row)                                           ? sumRowColour
                                                                  : QColor();
    BanlGrid1.setCellBackColor(row, col, colour);
}

bool Balance_KF_HandBalance::checkLowerCell(int row, int col, QString& text)
{
    // The user's text is looked up and replaced by the name found, while the matching code goes
    // into column 4 for the warehouse or 5 for the material. Settling uses the codes, so name and
    // code have to be changed together.
    const QString id = BanlGrid2.layout().column(col).ColIndex;
    const QString typed = text.trimmed();
    Connection& conn = frame_.connection();
    try {
        if (id == QLatin1String("009")) {
            if (typed.isEmpty()) {
                // The code is cleared with the name, so that an emptied target leaves no old
                // warehouse behind.
                BanlGrid2.setTextMatrix(row, 4, QString());
                text.clear();
                return true;
            }
            if (closedCostingWarehouse(conn, typed)) {
                message(typed + closedTargetWarehouseText);
                return false;
            }
            const std::optional<CodeName> w = operatorWarehouse(conn, frame_.login().OperatorCode, typed);
            if (!w) {
                message(noTargetWarehouseText);
                return false;
            }
            // The first check took the typed text as a code. The lookup can lead to a different
            // code, so the closing is checked again for the warehouse actually found.
            if (closedCostingWarehouse(conn, w->code)) {
                message(typed + closedTargetWarehouseText);
                return false;
            }
            BanlGrid2.setTextMatrix(row, 4, w->code);
            text = w->name;
        } else if (id == QLatin1String("010")) {
            if (typed.isEmpty()) {
                BanlGrid2.setTextMatrix(row, 5, QString());
                text.clear();
                return true;
            }
            const std::optional<CodeName> m = goodsMaterial(conn, typed);
            if (!m) {
                message(noTargetMaterialText);
                return false;
            }
            // The code is stored only after the lookup has succeeded; a refused text leaves the
            // earlier code in place.
            BanlGrid2.setTextMatrix(row, 5, m->code);
            text = m->name;
        }
    } catch (const DbError& e) {
        message(e.text());
        return false;
    }
    return true;
}

// --- settling -------------------------------------------------------------------------------

bool Balance_KF_HandBalance::CheckStatue()
{
    for (int r = BanlGrid1.fixedRows(); r < BanlGrid1.rows(); ++r) {
        if (upperText(r, "016") != tick)
            continue;
        // FillBill gives a warehouse to receipt lines only, so ticked invoice lines are passed
        // over here.
        const QString warehouse = BanlGrid1.textMatrix(r, 4).trimmed();
        if (warehouse.isEmpty())
            continue;
        // The first closed warehouse ends the check with a message that names its grid row. A
        // database error is not caught here but passes up to DoBalance.
        if (const std::optional<QString> name = closedCostingWarehouse(frame_.connection(), warehouse)) {
            message(QStringLiteral("第 %1 行,仓库: %2—%3\n\r在所选会计期间核算系统已经期末处理,不能再做结算处理!")
                        .arg(r)
                        .arg(warehouse, *name),
                    kIconInformation);
            return false;
        }
    }
    return true;
}

// The checks of the ticked lines for their settlement type, from the grids as they stand: the
// refusal's text, nothing when they pass.
std::optional<QString> Balance_KF_HandBalance::typeRefusal(const QString& type)
{
    const int fixed1 = BanlGrid1.fixedRows(), rows1 = BanlGrid1.rows();
    const bool upperRows = rows1 > fixed1, lowerRows = BanlGrid2.rows() > BanlGrid2.fixedRows();
    // A totals row carries the mark when at least one line of its group is ticked, so groups the
    // user left alone are not judged.
    const auto marked = [&](int r) { return isSumRow(r) && upperText(r, "016").trimmed() == groupMark.trimmed(); };
    if (type == QLatin1String("1") || type == QLatin1String("2")) {
        if (!upperRows)
            return goodsUnbalancedText;
        // For type 2 the mere presence of charge lines in the lower grid is refused, ticked or
        // not. Type 1 allows them.
        if (type == QLatin1String("2") && lowerRows)
            return chargesChosenText;
        bool any = false;
        for (int r = fixed1; r < rows1; ++r) {
            if (!marked(r))
                continue;
            any = true;
            // The goods invoiced, less both kinds of loss, have to equal the quantity settled on
            // receipts. With 100 invoiced and losses of 2 and 3, the ticked receipts have to add
            // up to 95 within the tolerance. A group whose invoice side comes to 0 is refused even
            // if the receipts also come to 0.
            const double n =
                cellNumber(upperText(r, "008")) - cellNumber(upperText(r, "013")) - cellNumber(upperText(r, "014"));
            if (std::fabs(cellNumber(upperText(r, "021")) - n) > manualBalanceTolerance || n == 0)
                return goodsUnbalancedText;
        }
        // Without this a grid with no ticked line would pass, since no group would have failed.
        if (!any)
            return goodsUnbalancedText;
        return std::nullopt;
    }
    if (type == QLatin1String("3")) {
        // The charge lines' targets and their receipts are the write's checks.
        if (!lowerRows)
            return noChargeLinesText;
        return std::nullopt;
    }
    if (type == QLatin1String("4")) {
        if (!upperRows)
            return receiptsUnbalancedText;
        if (lowerRows)
            return receiptsOnlyText;
        // Type 4 settles receipts against each other, so each marked group has to come to zero, as
        // with quantities of 10 and -10. An invoice line in the upper grid is refused even when it
        // is not ticked.
        bool any = false;
        for (int r = fixed1; r < rows1; ++r) {
            if (marked(r)) {
                any = true;
                if (std::fabs(cellNumber(upperText(r, "021"))) > manualBalanceTolerance)
                    return receiptsUnbalancedText;
            } else if (!isSumRow(r) && BanlGrid1.textMatrix(r, 1) == QLatin1String("1"))
                return receiptsOnlyText;
        }
        if (!any)
            return receiptsUnbalancedText;
        return std::nullopt;
    }
    return noSettlementTypeText;
}

ManualSettlement Balance_KF_HandBalance::chosenSettlement() const
{
    ManualSettlement m;
    m.type = settlementType();
    // Only the first button is asked, so the charges are apportioned by amount whenever it is not
    // chosen, even if neither button is.
    m.basis = Option1->isChecked() ? ChargeBasis::ByQuantity : ChargeBasis::ByAmount;
    for (int r = BanlGrid1.fixedRows(); r < BanlGrid1.rows(); ++r) {
        if (isSumRow(r) || upperText(r, "016") != tick)
            continue;
        // Document and line come from the columns FillBill filled by number, so the layout's
        // visible columns do not matter for what is settled.
        const qint64 document = BanlGrid1.textMatrix(r, 2).toLongLong(), line = BanlGrid1.textMatrix(r, 3).toLongLong();
        if (BanlGrid1.textMatrix(r, 1) == QLatin1String("1"))
            m.invoices << ManualInvoiceLine {document, line, cellNumber(upperText(r, "013")),
                                             cellNumber(upperText(r, "014")), cellNumber(upperText(r, "015"))};
        else
            m.receipts << ManualReceiptLine {document, line, cellNumber(upperText(r, "021"))};
    }
    for (int r = BanlGrid2.fixedRows(); r < BanlGrid2.rows(); ++r) {
        // For charge lines any text in the tick column counts as chosen.
        if (lowerText(r, "011").trimmed().isEmpty())
            continue;
        ManualChargeLine c;
        c.invoice = BanlGrid2.textMatrix(r, 2).toLongLong();
        c.line = BanlGrid2.textMatrix(r, 3).toLongLong();
        // Both targets named make a targeted charge line; otherwise it is apportioned.
        if (!lowerText(r, "009").trimmed().isEmpty() && !lowerText(r, "010").trimmed().isEmpty()) {
            // The names shown decide whether the line has a target, and the codes beside them are
            // what is passed on. With only one of the two named, both codes stay empty.
            c.targetWarehouse = BanlGrid2.textMatrix(r, 4).trimmed();
            c.targetMaterial = BanlGrid2.textMatrix(r, 5).trimmed();
        }
        m.charges << c;
    }
    return m;
}

void Balance_KF_HandBalance::stepProgress()
{
    // The bar appears with the first step, so a settlement refused by the earlier checks never
    // shows it.
    if (ProgressBar1->value() <= 0)
        ProgressBar1->show();
    // The last step jumps to the end and hides the bar: with a maximum of 160, the step taken at
    // 155 does so. Further steps leave it full and hidden, so more stages than expected do no
    // harm.
    if (ProgressBar1->value() >= ProgressBar1->maximum() - 5) {
        ProgressBar1->setValue(ProgressBar1->maximum());
        ProgressBar1->hide();
    } else
        ProgressBar1->setValue(ProgressBar1->value() + 5);
}

ManualOutcome Balance_KF_HandBalance::DoBalance()
{
    // This is returned when nothing was written and there is no text to pass on: the user has
    // already been told by a check, or the type settles nothing.
    ManualOutcome notRun {{ManualOutcome::Refused, QString()}};
    // The open edit of the lower grid first, with its cell and row checks.
    if (!BanlGrid2.commitEditor())
        return notRun;
    // The required cells are otherwise checked when a row is left. The current row has not been
    // left yet, so it is checked here.
    if (BanlGrid2.row() >= BanlGrid2.fixedRows() && BanlGrid2.row() < BanlGrid2.rows()
        && !BanlGrid2.checkRequiredCells(BanlGrid2.row()))
        return notRun;
    // The open quantity or loss is taken over before any check, because typeRefusal and
    // chosenSettlement read the cells and not the editor.
    BanlGrid1.finishEditing();
    try {
        if (!CheckStatue())
            return notRun;
    } catch (const DbError&) {
        message(settlementFailedText);
        return {{ManualOutcome::Failed, settlementFailedText}};
    }
    const QString type = settlementType();
    if (type == QLatin1String("5"))
        return notRun;   // the type that settles nothing, silently
    if (const std::optional<QString> refusal = typeRefusal(type)) {
        message(*refusal);
        return {{ManualOutcome::Refused, *refusal}};
    }
    // The bar steps once per stage of the write and is hidden when the transaction has ended.
    ProgressBar1->setRange(0, 10 * (BanlGrid1.rows() - 1) + 15 * (BanlGrid2.rows() - 1) + 60);
    // Starting from 0 also makes the next step show the bar again. With one header row in each
    // grid, ten upper rows and no lower ones, the maximum is 160, or 32 steps of 5.
    ProgressBar1->setValue(0);
    // The ticked rows are copied out of the grids before the write starts, so the write works on
    // this copy while the progress steps redraw the window.
    ManualSettlement m = chosenSettlement();
    m.step = [this] { stepProgress(); };
    const ManualOutcome r = writeManualSettlement(frame_.connection(), m, settlementLoginOf(frame_));
    ProgressBar1->hide();
    if (!r.message.isEmpty())
        message(r.message, r.ok() ? kIconInformation : kIconError);
    // The grids are reloaded only after a success. After a failure rows, ticks and typed values
    // remain, and the user can correct them and settle again.
    if (r.ok())
        FillBill();
    // The choosers read their lists again at their next showing: what was settled is gone.
    for (ManualChooser* c : {static_cast<ManualChooser*>(inOut_.data()), static_cast<ManualChooser*>(invoice_.data())})
        if (c)
            c->forgetList();
    return r;
}

void Balance_KF_HandBalance::runKey(const QString& key)
{
    // A toolbar key closes an empty floating editor without writing it.
    if (BanlGrid2.editWindow() && BanlGrid2.editText().trimmed().isEmpty())
        BanlGrid2.finishEditing(true);
    if (key == QLatin1String("ymsz"))
        printer_.showPageSetup();
    else if (key == QLatin1String("dy"))
        printer_.print(BanlGrid1, QStringLiteral("手工结算列表"));
    else if (key == QLatin1String("yl"))
        printer_.preview(BanlGrid1, QStringLiteral("手工结算列表"));
    else if (key == QLatin1String("gl")) {
        if (queryDialog())
            execModal(*queryDialog());
    } else if (key == QLatin1String("rkd")) {
        // The chooser is given the criteria of the last query and not the present selection, so it
        // goes on offering documents that were not picked before. The criteria come first, because
        // showing the chooser loads its list.
        receiptChooser()->setCriteria(criteria_.receipts);
        execModal(*receiptChooser());
    } else if (key == QLatin1String("fp")) {
        invoiceChooser()->setCriteria(criteria_.invoices);
        execModal(*invoiceChooser());
    } else if (key == QLatin1String("sel"))
        tickAll(true);
    else if (key == QLatin1String("cle"))
        tickAll(false);
    else if (key == QLatin1String("js"))
        DoBalance();
    else if (key == QLatin1String("bz"))
        frame_.PressF1();
    else if (key == QLatin1String("fh"))
        close();
}

void Balance_KF_HandBalance::keyPressEvent(QKeyEvent* e)
{
    if (e->text() == QLatin1String("'")) {
        e->accept();   // the apostrophe never reaches a control
        return;
    }
    QWidget::keyPressEvent(e);
}

void Balance_KF_HandBalance::closeEvent(QCloseEvent* e)
{
    // The dialog and the choosers go with the window; the upper grid keeps its column widths.
    if (auto* query = qobject_cast<QueryDialog*>(queryDialog()))
        query->UnloadCheck->setChecked(true);
    // Only choosers that were opened exist, hence the null check. The ticked box lifts the rule in
    // ManualChooser::closeEvent that turns closing into hiding.
    for (ManualChooser* c : {static_cast<ManualChooser*>(inOut_.data()), static_cast<ManualChooser*>(invoice_.data())})
        if (c)
            c->UnloadCheck->setChecked(true);
    storeColumnWidths(BanlGrid1);
    QWidget::closeEvent(e);
}

}   // namespace qorv::stockvale
