/*
 * Shows a list of work or sales orders and hands back the number and product of the row chosen. An
 * options factory says what the window looks like and which table it reads; the query key turns
 * the boxes into conditions and fills the grid, and pick() reads the answer from the grid's cells.
 * Windows opened through a frame are kept one per frame and object name, so after a pick the
 * conditions and rows are there again at the next opening. Leaving without a pick empties the
 * window and marks it unloaded, and the next opening builds a new one.
 */
#include "common/windows/workorder/order_picker.h"
#include "common/forms/controls/enter_to_tab.h"
#include "common/forms/controls/tab_order.h"

#include "common/forms/frame/library_frame.h"
#include "platform/compat/text_routines.h"
#include "common/forms/layout/grid_layout.h"
#include "common/forms/list/date_cell.h"
#include "common/forms/controls/tool_keys.h"
#include "common/documents/stock/material_issue.h"
#include "common/documents/workorder/order_lookups.h"
#include "common/documents/workorder/work_order.h"
#include "common/forms/lookup/condition_box.h"
#include "platform/compat/dates.h"
#include "platform/compat/numbers.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"
#include "platform/db/record_set.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace qorv {

namespace {

// The first three colour the delivery state cell alone; the last fills the whole row of an order
// already used.
const QColor kPartlyShipped(255, 224, 192);
const QColor kNotShipped(192, 255, 192);
const QColor kShipped(255, 255, 192);
const QColor kUsedOrder(255, 192, 255);

QString cellText(const Row& r, const char* field) { return r.isNull(field) ? QString() : r.string(field).trimmed(); }

// The day of a date box; a text that is no date refuses the query.
QDate boxDate(const QString& text)
{
    // Throwing, rather than skipping the condition, keeps a mistyped date from silently widening
    // the query; runKey shows the text.
    const std::optional<QDate> d = parseDateText(text);
    if (!d)
        throw DbError(DbError::Other, QStringLiteral("日期格式不正确: ") + text);
    return *d;
}

// The single pickers of each library, by kind.
QHash<QString, QPointer<OrderPicker>>& pickers()
{
    // A QPointer turns null when its window is destroyed, so an entry may stay in the hash longer
    // than the window it names.
    static QHash<QString, QPointer<OrderPicker>> all;
    return all;
}

QString pickerKey(LibraryFrame& frame, const QString& objectName)
{
    // The frame's address is part of the key, so two frames never share a window of the same
    // object name.
    return QString::number(quintptr(&frame)) + QLatin1Char('/') + objectName;
}

OrderPicker& pickerOf(LibraryFrame& frame, const OrderPickerOptions& options, const QString& customer = QString(),
                      const QString& customerTag = QString())
{
    // A standing window is returned as it is: neither the options nor the customer given here are
    // applied to it. Option sets that must not share a window therefore need different object
    // names.
    if (OrderPicker* standing = currentOrderPicker(frame, options.objectName))
        return *standing;
    QPointer<OrderPicker>& p = pickers()[pickerKey(frame, options.objectName)];
    // What is left here was unloaded by leave(). It is deleted later, from the event loop, so code
    // of that window still on the call stack can finish.
    if (p)
        p->deleteLater();
    p = new OrderPicker(frame, options);
    // Loaded afresh: the opener's customer becomes a condition.
    p->LrText[5]->setProperty("Tag", customerTag);
    p->LrText[5]->setText(customer);
    return *p;
}

std::optional<OrderPick> showPicker(OrderPicker& picker, QWidget* parent)
{
    Q_UNUSED(parent);
    // A reused window still holds its last pick; forgetting it first makes an empty result mean
    // that nothing was picked this time.
    picker.forgetPick();
    execModal(picker);
    return picker.picked();
}

}   // namespace

OrderPickerOptions OrderPickerOptions::workOrders()
{
    // The summed, warehouse and outsourcing lists start from these options, so a change here
    // reaches them too unless they set the field again.
    OrderPickerOptions o;
    o.objectName = QStringLiteral("frmGDSLCX");
    o.caption = QStringLiteral("工程单查询");
    o.table = QStringLiteral("YW_printGD");
    o.gridCode = QStringLiteral("Gy_gdcxList");
    o.numberLabel = QStringLiteral("工单编号:");
    o.salesmanLabel = QStringLiteral("业务员:");
    o.makerHelp = QStringLiteral("kf_CzyHelp");
    o.rowLimit = 10000;
    o.deliveryState = true;
    o.hiddenColumns = {QStringLiteral("008"), QStringLiteral("009"), QStringLiteral("010"), QStringLiteral("011"),
                       QStringLiteral("019")};
    return o;
}

OrderPickerOptions OrderPickerOptions::salesOrders()
{
    OrderPickerOptions o;
    o.objectName = QStringLiteral("frmXSDDXZ");
    o.caption = QStringLiteral("选择销售订单");
    o.table = QStringLiteral("YW_xsdd");
    o.gridCode = QStringLiteral("Gy_xsddcxList");
    o.numberLabel = QStringLiteral("订单编号:");
    o.salesmanLabel = QStringLiteral("销售员:");
    o.makerHelp = QStringLiteral("gy_person");
    o.tagCodes = false;
    o.datesFromLogin = true;
    o.paintUsed = true;
    o.sortByTitle = false;
    o.shape = {.width = 11145, .height = 9195};
    // A digit stands for the condition box of that index, the other entries for widgets orderTab()
    // knows by name. Focus starts at the first one, the customer's lookup button.
    o.tabOrder = {"Kvcommandf", "5", "Kvcommande", "Kvcommandd", "4",        "3",       "0",
                  "1",          "2", "Kvcommanda", "Kvcommandb", "Command1", "CzxsGrid"};
    return o;
}

OrderPickerOptions OrderPickerOptions::productionSalesOrders()
{
    OrderPickerOptions o = salesOrders();
    o.shape = {.width = 10845, .height = 9465};
    return o;
}

OrderPickerOptions OrderPickerOptions::salesOrdersOf(const LibraryFrame& frame)
{
    // One library has a window size of its own; table, grid layout and conditions are the same in
    // both cases.
    return frame.profile().library == Library::Millvale ? productionSalesOrders() : salesOrders();
}

namespace {

// The work order pick list from the login date, its quantities summed, without the delivery
// state and the sorting by the titles.
OrderPickerOptions summedWorkOrders()
{
    OrderPickerOptions o = OrderPickerOptions::workOrders();
    o.datesFromLogin = true;
    o.deliveryState = false;
    o.sortByTitle = false;
    o.quantitySum = true;
    return o;
}

}   // namespace

OrderPickerOptions OrderPickerOptions::financeWorkOrders()
{
    // The object name remains that of workOrders(), and pickerOf() tells windows apart by frame
    // and object name alone.
    OrderPickerOptions o = summedWorkOrders();
    o.salesmanLabel = QStringLiteral("经办人:");
    o.auditedOnly = false;
    // This is the column fillRow() gives the auditor; unaudited orders are listed here as well,
    // since auditedOnly is off.
    o.hiddenColumns << QStringLiteral("014");
    o.allKeysShown = true;
    o.shape = {.width = 10815, .height = 8850};   // 721 × 590
    return o;
}

OrderPickerOptions OrderPickerOptions::productionWorkOrders()
{
    OrderPickerOptions o = summedWorkOrders();
    o.objectName = QStringLiteral("frmGDSLCXTY");
    o.salesOrderColumn = true;
    o.viewOnDoubleClick = true;
    o.viewer = WorkOrderViewerOptions::production();
    o.shape = {.width = 10380, .height = 9090};
    // The list is replaced, not extended, so nothing hidden by workOrders() carries over unless it
    // is named again here.
    o.hiddenColumns = {QStringLiteral("008"), QStringLiteral("009"), QStringLiteral("010"), QStringLiteral("011"),
                       QStringLiteral("016"), QStringLiteral("017"), QStringLiteral("018"), QStringLiteral("019")};
    return o;
}

OrderPickerOptions OrderPickerOptions::materialCardWorkOrders()
{
    // Whatever is not set below comes from the production list, among it the object name, the
    // summed quantity and the hidden columns.
    OrderPickerOptions o = productionWorkOrders();
    o.rowLimit = 0;
    o.auditedOnly = false;
    o.datesFromLogin = false;
    o.salesOrderColumn = false;
    o.sortByTitle = true;
    o.viewOnDoubleClick = false;
    o.allKeysShown = true;
    o.numberBoxHidden = true;
    o.dateBoxesReadOnly = true;
    o.literalWildcards = true;
    o.shape = OrderPickerOptions().shape;   // the production query's size is its own
    return o;
}

OrderPickerOptions OrderPickerOptions::workOrdersOf(const LibraryFrame& frame)
{
    return frame.profile().library == Library::Millvale ? productionWorkOrders() : workOrders();
}

OrderPickerOptions OrderPickerOptions::warehouseWorkOrders()
{
    OrderPickerOptions o = workOrders();
    o.objectName = QStringLiteral("frmGDSLCXKF");
    o.rowLimit = 50000;
    // pick() calls this function before it accepts an order; options without one skip the
    // question.
    o.issuedInFull = &workOrderIssuedInFull;
    // With this set a double click opens the viewer instead of picking, so an order is chosen with
    // the "确定" key.
    o.viewOnDoubleClick = true;
    o.salesmanLabel = QStringLiteral("经办人:");
    o.issueStateFrame = true;
    o.sortByTitle = false;
    o.unitPrice = true;
    return o;
}

OrderPickerOptions OrderPickerOptions::outsourcingWorkOrders()
{
    OrderPickerOptions o = workOrders();
    o.objectName = QStringLiteral("frmWXGDXZCX");
    o.caption = QStringLiteral("工单选择");
    o.salesmanLabel = QStringLiteral("经办人:");
    o.auditedOnly = false;
    o.datesFromLogin = true;
    // Only typing is blocked: the login date, the lookup buttons and the clear key still change
    // these boxes.
    o.dateBoxesReadOnly = true;
    o.deliveryState = false;
    o.salesOrderColumn = true;
    o.sortByTitle = false;
    o.allKeysShown = true;
    o.hiddenColumns = {QStringLiteral("006"), QStringLiteral("007"), QStringLiteral("008"),
                       QStringLiteral("009"), QStringLiteral("010"), QStringLiteral("011"),
                       QStringLiteral("014"), QStringLiteral("016"), QStringLiteral("017")};
    o.shape = {.width = 10410, .height = 8835, .border = WindowBorder::Fixed};
    o.enterMovesOnFromClearKey = true;
    return o;
}

OrderPicker::OrderPicker(LibraryFrame& frame, const OrderPickerOptions& options, QWidget* parent)
    : QDialog(parent), frame_(frame), options_(options), conn_(frame.sharedConnection()), lookups_(frame, this)
{
    setObjectName(options_.objectName);
    setWindowTitle(options_.caption);
    // The picker's queries use this connection, so without one the construction stops before any
    // widget is built.
    if (!conn_)
        throw DbError(DbError::Other, QStringLiteral("no connection"));
    buildWindow();

    // Columns are found by their layout keys, so the layout has to be loaded before anything is
    // hidden.
    CzxsGrid->loadLayout(frame_, options_.gridCode);
    QStringList hidden = options_.hiddenColumns;
    // The mode is read once, when the window is built; a standing window keeps its columns if the
    // mode changes later.
    if (options_.deliveryState && frame_.handOver().workOrderPickMode == 1)
        hidden << QStringLiteral("014");
    for (const QString& k : hidden) {
        const int c = CzxsGrid->findColumn(k);
        // A key the loaded layout does not have gives a negative index and is passed over.
        if (c >= 0)
            CzxsGrid->setColHidden(c, true);
    }
    CzxsGrid->setExplorerBar(options_.sortByTitle ? Grid::ExplorerSort : 0);
    // The list starts with its heading rows only; rows come with the first query.
    CzxsGrid->setRows(CzxsGrid->fixedRows());
    if (options_.datesFromLogin) {
        const QString day = frame_.login().LoginDate.toString(QStringLiteral("yyyy-MM-dd"));
        LrText[0]->setText(day);
        LrText[1]->setText(day);
    }
}

OrderPicker::~OrderPicker() = default;

void OrderPicker::buildWindow()
{
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(4, 4, 4, 4);
    SzToolbar = textToolBar(this, QStringLiteral("SzToolbar"));
    top->addWidget(SzToolbar);
    addToolKeys(SzToolbar,
                {kPageSetupKey,
                 kPrintKey,
                 kPreviewKey,
                 {"zj", "确定", kAddKey.tip},
                 kModifyKey,
                 kDeleteKey,
                 {"sh", "审核"},
                 {"qs", "弃审"},
                 {"jqjs", "结算"},
                 kQueryKey,
                 kRefreshKey,
                 kHelpKey,
                 kCloseKey},
                this, [this](const QString& name) { runKey(name); });
    // Only "确定", "查询" and "退出" act here, by their shortcuts too; the others are shown with
    // allKeysShown.
    for (QAction* a : SzToolbar->actions())
        a->setVisible(options_.allKeysShown);
    const std::pair<const char*, QKeySequence> acting[] = {{"zj", QKeySequence(Qt::Key_F5)},
                                                           {"cx", QKeySequence(Qt::CTRL | Qt::Key_F)},
                                                           {"fh", QKeySequence(Qt::CTRL | Qt::Key_X)}};
    // This runs after the loop above, so the acting keys are visible whatever allKeysShown says.
    // The window-wide context lets the shortcuts work from whichever box has the focus.
    for (const auto& [name, shortcut] : acting) {
        QAction* a = toolKey(SzToolbar, QString::fromLatin1(name));
        a->setVisible(true);
        a->setShortcut(shortcut);
        a->setShortcutContext(Qt::WindowShortcut);
    }

    auto* frameBox = new QGroupBox(QStringLiteral("查询条件"), this);
    frameBox->setObjectName(QStringLiteral("Frame1"));
    auto* grid = new QGridLayout(frameBox);
    // `col` counts groups of three grid columns: label, edit, button. Box 5 with col 1 takes grid
    // columns 3, 4 and 5, which leaves column 6 for the clear key.
    const auto box = [&](int i, const QString& caption, int row, int col, QPushButton** button) {
        LrText[i] = new QLineEdit(frameBox);
        LrText[i]->setObjectName(QStringLiteral("LrText_%1").arg(i));
        LrText[i]->installEventFilter(this);
        auto* label = new QLabel(caption, frameBox);
        grid->addWidget(label, row, col * 3);
        grid->addWidget(LrText[i], row, col * 3 + 1);
        // The hidden box is still created, because other methods go through all the boxes without
        // a null test. It stays empty and so adds no condition.
        if (i == 2 && options_.numberBoxHidden) {
            label->hide();
            LrText[i]->hide();
        }
        LrText[i]->setReadOnly(i <= 1 && options_.dateBoxesReadOnly);
        if (button) {
            *button = new QPushButton(QStringLiteral("..."), frameBox);
            (*button)->setFixedWidth(24);
            (*button)->setFocusPolicy(Qt::NoFocus);
            grid->addWidget(*button, row, col * 3 + 2);
        }
    };
    box(0, QStringLiteral("开单日期范围(开始):"), 0, 0, &Kvcommanda);
    box(1, QStringLiteral("开单日期范围(结束):"), 1, 0, &Kvcommandb);
    box(2, options_.numberLabel, 2, 0, nullptr);
    box(3, options_.salesmanLabel, 0, 1, &Kvcommandd);
    box(4, QStringLiteral("制单人:"), 1, 1, &Kvcommande);
    box(5, QStringLiteral("客户名称:"), 2, 1, &Kvcommandf);
    Command1 = new QPushButton(QStringLiteral("全清"), frameBox);
    Command1->setObjectName(QStringLiteral("Command1"));
    // A dialog would otherwise let Enter press this button and wipe the conditions.
    Command1->setAutoDefault(false);
    if (options_.enterMovesOnFromClearKey)
        enterToTabIn(*Command1);
    grid->addWidget(Command1, 2, 6);
    if (options_.issueStateFrame) {
        auto* state = new QGroupBox(QStringLiteral("材料出库状态"), frameBox);
        state->setObjectName(QStringLiteral("Frame2"));
        auto* row = new QHBoxLayout(state);
        // The order is relied on by conditions(), which reads index 1 as not issued and index 2 as
        // issued; index 0 adds no condition.
        const char* captions[] = {"全部", "未出库", "已出库"};
        for (int i = 0; i < 3; ++i) {
            OptCheck[i] = new QRadioButton(QString::fromUtf8(captions[i]), state);
            OptCheck[i]->setObjectName(QStringLiteral("OptCheck_%1").arg(i));
            row->addWidget(OptCheck[i]);
        }
        OptCheck[0]->setChecked(true);
        grid->addWidget(state, 3, 0, 1, 7);
    }
    top->addWidget(frameBox);
    if (options_.paintUsed) {
        auto* legend = new QHBoxLayout;
        auto* swatch = new QLabel(this);
        swatch->setObjectName(QStringLiteral("Lab_Color"));
        swatch->setFixedSize(24, 14);
        swatch->setAutoFillBackground(true);
        QPalette pal = swatch->palette();
        pal.setColor(QPalette::Window, kUsedOrder);
        swatch->setPalette(pal);
        Label2 = new QLabel(QStringLiteral("被工单调用过的订单"), this);
        Label2->setObjectName(QStringLiteral("Label2"));
        legend->addWidget(swatch);
        legend->addWidget(Label2);
        legend->addStretch();
        top->addLayout(legend);
    }
    CzxsGrid = new LayoutGrid(this);
    CzxsGrid->setObjectName(QStringLiteral("CzxsGrid"));
    top->addWidget(CzxsGrid, 1);

    connect(Command1, &QPushButton::clicked, this, &OrderPicker::clearConditions);
    connect(Kvcommanda, &QPushButton::clicked, this, [this] { fieldLookup(0, 1, QString()); });
    connect(Kvcommandb, &QPushButton::clicked, this, [this] { fieldLookup(1, 1, QString()); });
    connect(Kvcommandd, &QPushButton::clicked, this, [this] { fieldLookup(3, 0, QStringLiteral("gy_person")); });
    connect(Kvcommande, &QPushButton::clicked, this, [this] { fieldLookup(4, 0, options_.makerHelp); });
    connect(Kvcommandf, &QPushButton::clicked, this,
            [this] { fieldLookup(5, 0, QStringLiteral("Xs_CZ_CustomerSCD")); });
    // A double click picks with `false`, so it takes the first data row when the grid has no
    // current one.
    connect(CzxsGrid, &Grid::dblClick, this, [this] {
        if (options_.viewOnDoubleClick)
            viewWorkOrder();
        else
            pick(false);
    });
    // Moving onto a heading row leaves the last order number standing.
    connect(CzxsGrid, &Grid::rowColChange, this, [this] {
        const int row = CzxsGrid->row();
        const int c = CzxsGrid->findColumn(QStringLiteral("001"));
        if (isDataRow(row) && c >= 0)
            currentOrderNo_ = CzxsGrid->textMatrix(row, c).trimmed();
    });
    applyWindowShape(*this, options_.shape);
    if (!options_.tabOrder.isEmpty())
        orderTab();
}

void OrderPicker::orderTab()
{
    const QHash<QString, QWidget*> named {
        {QStringLiteral("Kvcommanda"), Kvcommanda}, {QStringLiteral("Kvcommandb"), Kvcommandb},
        {QStringLiteral("Kvcommandd"), Kvcommandd}, {QStringLiteral("Kvcommande"), Kvcommande},
        {QStringLiteral("Kvcommandf"), Kvcommandf}, {QStringLiteral("Command1"), Command1},
        {QStringLiteral("CzxsGrid"), CzxsGrid}};
    // An index outside the six boxes gives a null pointer instead of reading past the array.
    const QList<QWidget*> order = designTabOrder(
        options_.tabOrder, [this](int box) { return box >= 0 && box < 6 ? LrText[box] : nullptr; }, named);
    // The lookup buttons were built without focus, which would make Tab pass them by; those in the
    // order get it back here, and Enter moves on from them. The clear key is left as buildWindow()
    // set it.
    for (QWidget* w : order)
        if (auto* b = qobject_cast<QPushButton*>(w); b && b != Command1) {
            b->setFocusPolicy(Qt::StrongFocus);
            enterToTabIn(*b);
        }
    setTabOrderWhole(order);
    if (!order.isEmpty())
        order.first()->setFocus();
}

QAction* OrderPicker::key(const QString& name) const
{
    // A key's name is the object name of its action; a name not on the toolbar gives null, which
    // runKey() treats as nothing to do.
    for (QAction* a : SzToolbar->actions())
        if (a->objectName() == name)
            return a;
    return nullptr;
}

bool OrderPicker::isDataRow(int row) const { return row >= CzxsGrid->fixedRows() && row < CzxsGrid->rows(); }

void OrderPicker::runKey(const QString& k)
{
    // Hidden and disabled keys are refused here as well, whichever way the call came. A key shown
    // through allKeysShown but without a branch below does nothing.
    const QAction* a = key(k);
    if (!a || !a->isVisible() || !a->isEnabled())
        return;
    if (k == QLatin1String("zj")) {
        pick(true);
    } else if (k == QLatin1String("cx")) {
        try {
            // A bad date and a failed query both arrive here as a DbError. Redraw is switched on
            // again because the error may also come while the rows are being filled.
            RunPickQuery();
        } catch (const DbError& e) {
            // The window stays open and usable; the list keeps what it showed.
            CzxsGrid->setRedraw(true);
            frame_.ShowMsg(e.text(), kMsgOk, kIconError, this);
        }
    } else if (k == QLatin1String("fh")) {
        leave();
    }
}

void OrderPicker::fieldLookup(int box, int kind, const QString& helpCode)
{
    lookupIntoBox(lookups_, LrText[box], kind, helpCode, options_.tagCodes);
}

void OrderPicker::clearConditions()
{
    // Only the texts go. The issue state buttons keep their choice, so the next query still
    // follows it.
    for (QLineEdit* e : LrText)
        e->clear();
}

QueryConditions OrderPicker::conditions() const
{
    QueryConditions c;
    // Text and value are added together, which keeps the markers and the parameters in the same
    // order.
    const auto add = [&c](const QString& condition, const QVariant& value) {
        c.where += QStringLiteral(" AND ") + condition;
        c.params << value;
    };
    // There is always a first condition, so that each added one can begin with AND; "1 = 1" stands
    // in when unaudited orders are wanted too.
    c.where =
        options_.auditedOnly ? QStringLiteral("Checker IS NOT NULL AND TRIM(Checker) <> ''") : QStringLiteral("1 = 1");
    const QString first = LrText[0]->text().trimmed();
    if (!first.isEmpty())
        add(QStringLiteral("kdrq >= ?"), QDateTime(boxDate(first), QTime(0, 0)));
    const QString last = LrText[1]->text().trimmed();
    // The end day is included by comparing with the midnight after it: 2024-03-05 gives kdrq <
    // 2024-03-06 00:00, so an order of 17:30 on the 5th is found.
    if (!last.isEmpty())
        add(QStringLiteral("kdrq < ?"), QDateTime(boxDate(last).addDays(1), QTime(0, 0)));
    const struct
    {
        int box;
        const char* column;
    } contains[] = {{2, "scdh"}, {3, "jbr"}, {4, "zdr"}, {5, "khmc"}};
    for (const auto& k : contains) {
        const QString text = LrText[k.box]->text().trimmed();
        if (text.isEmpty())
            continue;
        // With literalWildcards a typed % or _ is meant as that character, and the escape sign
        // named here has to be the one likeLiteral() writes. Otherwise the clerk's % and _ work as
        // wildcards.
        if (options_.literalWildcards)
            add(QString::fromLatin1(k.column) + QStringLiteral(" LIKE ? ESCAPE '!'"),
                QLatin1Char('%') + likeLiteral(text) + QLatin1Char('%'));
        else
            add(QString::fromLatin1(k.column) + QStringLiteral(" LIKE ?"), QLatin1Char('%') + text + QLatin1Char('%'));
    }
    // The buttons exist only with issueStateFrame, hence the null tests.
    if (OptCheck[1] && OptCheck[1]->isChecked())
        add(QStringLiteral("clckddy = ?"), QStringLiteral("否"));
    else if (OptCheck[2] && OptCheck[2]->isChecked())
        add(QStringLiteral("clckddy = ?"), QStringLiteral("是"));
    return c;
}

void OrderPicker::RunPickQuery()
{
    // Conditions and rows are both fetched before the grid is touched; if either throws, the old
    // list is still whole.
    const QueryConditions c = conditions();
    const RecordSet rs = PickableOrders(*conn_, options_.table, c, options_.rowLimit);
    CzxsGrid->setRedraw(false);
    // The old rows are dropped rather than overwritten, because fillRow() sets a colour only where
    // one applies and would not take an earlier one away.
    CzxsGrid->setRows(CzxsGrid->fixedRows());
    CzxsGrid->setRows(CzxsGrid->fixedRows() + rs.count());
    const int height = int(std::lround(CzxsGrid->layout().settings.DataRowHeight));
    int row = CzxsGrid->fixedRows();
    for (const Row& r : rs) {
        fillRow(r, row);
        CzxsGrid->setRowHeight(row, height);
        ++row;
    }
    CzxsGrid->setRedraw(true);
}

void OrderPicker::fillRow(const Row& r, int row)
{
    // Writes a cell by layout key and returns its column, negative when the layout lacks it; the
    // delivery state uses that to know whether there is a cell to colour.
    const auto put = [&](const char* key, const QString& text) {
        const int c = CzxsGrid->findColumn(QString::fromLatin1(key));
        if (c >= 0)
            CzxsGrid->setTextMatrix(row, c, text);
        return c;
    };
    const struct
    {
        const char* key;
        const char* field;
    } texts[] = {{"001", "scdh"}, {"003", "khmc"},  {"004", "yjzl"}, {"005", "yjmc"}, {"006", "yjsl"},
                 {"007", "yjdw"}, {"021", "Model"}, {"012", "jbr"},  {"013", "zdr"},  {"014", "Checker"}};
    for (const auto& t : texts)
        put(t.key, cellText(r, t.field));
    // This overwrites the single quantity the table above has just put in "006", so it must come
    // after it. Quantities 100 and 20 with a Null third show 120.
    if (options_.quantitySum) {
        double sum = 0;
        for (const char* f : {"yjsl", "yjsla", "yjslb"})
            sum += r.isNull(f) ? 0 : Val(r.string(f).trimmed());
        put("006", numberText(sum));
    }
    put("002", listDateText(r, "kdrq"));
    put("015", listDateText(r, "jhrq"));
    // A Null or zero price leaves the cell empty instead of showing 0.
    if (options_.unitPrice && !r.isNull("ysdj") && Val(r.string("ysdj").trimmed()) != 0)
        put("016", cellText(r, "ysdj"));
    const bool urgent = !r.isNull("ifJJ") && r.toInt("ifJJ") != 0;
    put("018", urgent ? QStringLiteral("√") : QString());
    if (options_.deliveryState || options_.salesOrderColumn)
        put("022", cellText(r, "ddbh"));
    if (options_.deliveryState) {
        // q is the ordered and s the shipped quantity. For q = 100, s = 0 reads "未发货", 40 "部分发货",
        // 100 "全部发货" and 120 "超量发货". With q = 0 the text stays empty and the colour invalid, so
        // the cell is written but not painted.
        const double s = r.isNull("fhsl") ? 0 : Val(r.string("fhsl").trimmed());
        const double q = r.isNull("yjsl") ? 0 : Val(r.string("yjsl").trimmed());
        QString state;
        QColor colour;
        if (q != 0) {
            if (s == 0) {
                state = QStringLiteral("未发货");
                colour = kNotShipped;
            } else if (s == q) {
                state = QStringLiteral("全部发货");
                colour = kShipped;
            } else if (s > q) {
                state = QStringLiteral("超量发货");
                colour = kShipped;
            } else if (q > 0) {
                state = QStringLiteral("部分发货");
                colour = kPartlyShipped;
            }
        }
        const int c = put("017", state);
        if (c >= 0 && colour.isValid())
            CzxsGrid->setCellBackColor(row, c, colour);
    }
    if (options_.paintUsed) {
        put("019", cellText(r, "khry"));
        // The whole row is painted, hidden columns included.
        if (!r.isNull("ifgddy") && Val(r.string("ifgddy")) == 1)
            for (int c = 0; c < CzxsGrid->cols(); ++c)
                CzxsGrid->setCellBackColor(row, c, kUsedOrder);
    }
}

// Takes the current row as the answer and closes the window; false means nothing was picked and
// the window stays open. `requireCurrentRow` decides what happens when the current row is no data
// row: refuse, or fall back to the first one.
bool OrderPicker::pick(bool requireCurrentRow)
{
    if (CzxsGrid->rows() <= CzxsGrid->fixedRows())
        return false;
    int row = CzxsGrid->row();
    if (!isDataRow(row)) {
        if (requireCurrentRow)
            return false;
        row = CzxsGrid->fixedRows();
    }
    const int number = CzxsGrid->findColumn(QStringLiteral("001"));
    const int product = CzxsGrid->findColumn(QStringLiteral("005"));
    OrderPick p;
    // The answer is read from the cells, not from the record, so a layout without one of these
    // columns gives an empty text for it.
    p.number = number < 0 ? QString() : CzxsGrid->textMatrix(row, number).trimmed();
    p.product = product < 0 ? QString() : CzxsGrid->textMatrix(row, product).trimmed();
    // The tests run from left to right: the database is asked only when a check is set and the
    // caller is the material issue, and the clerk only when the order is issued in full. Any
    // answer but OK keeps the window open for another choice.
    if (options_.issuedInFull && frame_.handOver().lookupCaller == QStringLiteral("材料出库")
        && options_.issuedInFull(*conn_, p.number)
        && frame_.ShowMsg(
               QStringLiteral("所选工单的物料已存在材料出库单,且出库数量已经达到工单要求数量!如果确定该工单有别的"
                              "物料没有出库或要继续出库,请 确定 否则 取消"),
               kMsgOkCancel, kIconQuestion, this)
            != kAnswerOk)
        return false;
    picked_ = p;
    done(QDialog::Accepted);   // hides: conditions and rows stay for the next opening
    return true;
}

void OrderPicker::viewWorkOrder()
{
    if (CzxsGrid->rows() <= CzxsGrid->fixedRows())
        return;
    const int c = CzxsGrid->findColumn(QStringLiteral("001"));
    // The number is read again from the grid, since the one kept by the row change may belong to
    // an earlier row.
    currentOrderNo_ = c < 0 ? QString() : CzxsGrid->textMatrix(CzxsGrid->row(), c).trimmed();
    if (!WorkOrderStored(*conn_, currentOrderNo_)) {
        frame_.ShowMsg(QStringLiteral("请选择工单!"), kMsgOk, kIconInformation, this);
        return;
    }
    ShowWorkOrderViewer(frame_, currentOrderNo_, options_.viewer, this);
}

// The one way out without a pick, shared by the "退出" key, Esc and the window's close button. It
// resets the pick, so showPicker() returns nothing.
void OrderPicker::leave()
{
    picked_.reset();
    try {
        CzxsGrid->saveColWidths(*conn_);
    } catch (const DbError&) {
        // widths are a convenience; leaving goes on
    }
    // Unloaded: whoever shows it again sees it empty.
    for (QLineEdit* e : LrText) {
        e->clear();
        e->setProperty("Tag", QVariant());
    }
    CzxsGrid->setRows(CzxsGrid->fixedRows());
    // From here on currentOrderPicker() no longer returns this window, and pickerOf() replaces it
    // at the next opening.
    unloaded_ = true;
    QDialog::done(QDialog::Rejected);
}

// QDialog calls this for Esc, which would otherwise hide the window without emptying it.
void OrderPicker::reject() { leave(); }

void OrderPicker::closeEvent(QCloseEvent* e)
{
    // leave() ends the dialog itself, so the close event is not carried any further.
    e->ignore();
    leave();
}

bool OrderPicker::eventFilter(QObject* watched, QEvent* event)
{
    // The apostrophe is dropped in the condition boxes; Enter there moves on as Tab does and is
    // dropped too, so that it never reaches the dialog (which would press a key).
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(watched)) {
        const auto* k = static_cast<QKeyEvent*>(event);
        // The typed text is compared, not the key code, so this holds for any keyboard layout.
        // Pasted text does not pass here; it reaches the query as a bound value like the rest.
        if (k->text() == QLatin1String("'"))
            return true;
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

OrderPicker* currentOrderPicker(LibraryFrame& frame, const QString& objectName)
{
    // value() adds no entry for an unknown key. The result is null when the window was never made,
    // has been destroyed or was left without a pick.
    const QPointer<OrderPicker> p = pickers().value(pickerKey(frame, objectName));
    return p && !p->unloaded() ? p.data() : nullptr;
}

std::optional<OrderPick> ShowWorkOrderPickList(LibraryFrame& frame, QWidget* parent, const QString& customer,
                                               const QString& customerTag)
{
    // The customer becomes a condition only if a new window is built; a standing one shows the
    // conditions of its last use.
    return showPicker(pickerOf(frame, OrderPickerOptions::workOrdersOf(frame), customer, customerTag), parent);
}

bool WorkOrderPickLookup(LibraryFrame& frame, HandOver& handOver, QWidget* parent)
{
    const std::optional<OrderPick> p = ShowWorkOrderPickList(frame, parent);
    // The list is shown in any mode, but the pick is handed over only in mode 2; otherwise
    // handOver stays unchanged and the caller gets false.
    if (!p || handOver.workOrderPickMode != 2)
        return false;
    handOver.code = p->number;
    handOver.name = p->product;
    return true;
}

bool WarehouseWorkOrderLookup(LibraryFrame& frame, HandOver& handOver, QWidget* parent)
{
    const std::optional<OrderPick> p = showPicker(pickerOf(frame, OrderPickerOptions::warehouseWorkOrders()), parent);
    // Unlike WorkOrderPickLookup(), this hands over a pick whatever the mode is.
    if (!p)
        return false;
    handOver.code = p->number;
    handOver.name = p->product;
    return true;
}

// The picker is the caller's own and is not entered among the kept ones.
std::optional<OrderPick> ShowOrderPicker(OrderPicker& picker) { return showPicker(picker, nullptr); }

std::optional<OrderPick> ShowOrderPicker(LibraryFrame& frame, const OrderPickerOptions& options, QWidget* parent)
{
    return showPicker(pickerOf(frame, options), parent);
}

std::optional<OrderPick> ShowSalesOrderPicker(LibraryFrame& frame, QWidget* parent)
{
    return showPicker(pickerOf(frame, OrderPickerOptions::salesOrdersOf(frame)), parent);
}

}   // namespace qorv
