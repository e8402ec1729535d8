#pragma once

// The work order list (工单查询) of the business library and of the production library: the
// work order headers that match the conditions of its query dialog, one row per work order,
// with quantities, money columns, the delivery state and the colours of special work orders.
// From it the clerk opens, adds, deletes, audits and unaudits work orders
// (work_order_audit.h), opens the receipts of an audited one and prints the list.
//
// One window, two libraries; what differs is a WorkOrderListOptions:
//
//   class frmGDSelect : public qorv::WorkOrderList {
//   public:
//       explicit frmGDSelect(qorv::LibraryFrame& f) : WorkOrderList(f, qorv::WorkOrderListOptions::ordervale()) {}
//   };
//   class frmGDCXTJ : public qorv::WorkOrderQueryDialog {
//   public:
//       frmGDCXTJ(qorv::LibraryFrame& f, QWidget* list)
//           : WorkOrderQueryDialog(f, list, qorv::WorkOrderListOptions::ordervale()) {}
//   };
//   dispatcher.setList<frmGDSelect, frmGDCXTJ>("ywgl_gdcx");
//
// The dialog is hidden between queries, so its conditions stay as the clerk left them; its OK
// (and the list's refresh key, the end of a delete, audit or unaudit, a saved change in the
// entry window) asks the list to reload through its one-shot timer Timer1: several requests
// before the tick give one reload, always with the conditions the dialog holds then. The list
// reads at most kWorkOrderListLimit work orders, in number order: the first screen paints at
// once and the rest comes in from the event loop (common/forms/list/list_loader.h).

#include "common/forms/controls/window_shape.h"
#include "common/forms/frame/queryable_list.h"
#include "common/documents/workorder/work_order_product.h"
#include "common/forms/layout/grid_layout.h"
#include "common/forms/print/list_print.h"
#include "platform/db/install_settings.h"

#include <QColor>
#include <QDialog>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolBar;

namespace qorv {

class Connection;
class LibraryFrame;
class ListLoader;
class Row;

class WorkOrderList;

// The most work orders one query of the list reads (the lowest numbers first).
inline constexpr int kWorkOrderListLimit = 10000;

// What the business library's list and the production library's list do differently.
struct WorkOrderListOptions
{
    // Right keys of the toolbar (empty: no check).
    QString addRight, deleteRight, auditRight, unauditRight, receiptsRight, queryRight;
    // The window's client area and start as its design gives them; none: 1000 x 600 pixels.
    WindowShape shape;
    bool receipts = true;               // "收款" opens the receipts window (else it does nothing)
    bool discountOption = true;         // the settlement group of the dialog offers "优惠"
    bool invoicedOnlyOption = true;     // the login's invoiced-only option restricts the list
    bool fourSwatches = true;           // colours for discount, reprint, supplement and whole-order
                                        // outsourcing (else reprint and supplement only)
    bool moneyWhenNotZero = true;       // "008"/"009" show a non-zero amount (else only one above 0)
    bool balanceOnlyWhenOpen = true;    // "010" stays empty for a balance of 0
    bool extraColumns = true;           // "016", "020" and "023" are written
    QStringList hiddenColumns;          // layout keys hidden at load
    ProductGenerationOptions product;   // how an audit makes the work order's product
    // Told the work order number of each data row the cursor moves to (the library's
    // hand-over of the current work order); none: nothing is told.
    std::function<void(const QString& number)> onCurrentOrder;
    QString gridCode = QStringLiteral("Gy_gdcxList");
    QString caption = QStringLiteral("工单查询");
    // The layout keys (as numbers) of the columns whose keys differ between the layouts; 0: the
    // layout has no such column.
    struct ColumnKeys
    {
        int salesOrder = 22;      // ddbh
        int settledAmount = 23;   // jzje
        int reason = 0;           // jzyy
        int tick = 0;             // "√": a work order chosen for a receipt (a click toggles it)
        int fullStateCell = 17;   // the cell coloured for "全部发货" and "超量发货"
    };
    ColumnKeys keys;
    bool overColourAsFull = false;   // "超量发货" in the colour of "全部发货"
    bool viewOnly = false;           // a double click shows the work order without change keys
    // The dialog's Enter limit falls after the product kind: Enter does nothing in the contact and
    // the order number, and Tab runs the boxes in the design's order (else Enter moves on from
    // every box, the boxes in their order of creation).
    bool enterStopsAfterKind = true;
    // The finance library's dialog: Tab starts at the product number and the audit state, then
    // the product kind, the customer, maker and salesman each with its lookup button, the two
    // dates, the product name and the work order number; Enter moves on from each of them as Tab
    // does (the design's Enter limit 30 lies beyond them).
    bool productNumberFirst = false;
    // The label of the work order number box.
    QString numberLabel = QStringLiteral("工单编号:");
    // Toolbar keys of the family the list does not offer.
    QStringList hiddenKeys;
    // "表项" ("bx", the column settings of the list's grid) after "预览".
    bool columnKey = false;
    // The list's own toolbar keys, before "查询" (a key of the family's name takes its place):
    // the right is checked first (empty: none).
    struct ListKey
    {
        QString key, caption, right;
        std::function<void(WorkOrderList&)> run;
    };
    QVector<ListKey> ownKeys;

    static WorkOrderListOptions ordervale();
    static WorkOrderListOptions millvale();
};

// The conditions of the query dialog as values. Texts as typed (they are trimmed here);
// dates "yyyy-mm-dd" or empty; the product kind as the combo shows it ("code-name").
struct WorkOrderQuery
{
    enum class Audit { All, NotAudited, Audited, Unaudited };
    enum class Settlement { All, Unsettled, Settled, Partly, Open, Discount };
    enum class Delivery { All, Full, Partly, None };
    enum class YesNo { All, Yes, No };

    QString dateFrom, dateTo;
    QString number;        // 工单编号
    QString salesman;      // 业务员
    QString maker;         // 制单人
    QString productName;   // 产品名称
    QString customer;      // 客户名称
    QString productNo;     // 产品编号
    QString productKind;   // 产品种类
    QString contact;       // 联系人
    QString salesOrder;    // 订单号
    Audit audit = Audit::All;
    Settlement settlement = Settlement::All;
    Delivery delivery = Delivery::All;
    YesNo urgent = YesNo::All, reprint = YesNo::All, supplement = YesNo::All, wholeOut = YesNo::All;
};

// The condition on YW_printGD for `q`, the values bound ("" for no condition). Text boxes
// match as contained (a "%" or "_" typed keeps its pattern meaning); the dates bound the
// opening date by whole days; a product kind without "-" adds nothing. `textIndexed` (SQLite,
// when ensureTextIndex found YW_printGD's text indexes): the number, customer, product name and
// product number texts of three characters or more are also looked up in them: the same rows,
// fewer read. On PostgreSQL those four texts are also matched by their trigramNarrowing, which
// the columns' trigram indexes serve with fewer trigrams than the text's own pattern.
QueryConditions workOrderConditions(const WorkOrderQuery& q, Engine engine, bool textIndexed = false);

// The list's statement: the columns of YW_printGD a row shows, under `c`, invoiced work orders
// only when `invoicedOnly`, in number order, at most kWorkOrderListLimit rows.
QString workOrderListSql(const QueryConditions& c, bool invoicedOnly);

// The grid columns of the layout keys "001" to "025" (-1 for a key the layout lacks).
struct WorkOrderListColumns
{
    std::array<int, 26> col {};   // by key number; [0] unused
    static WorkOrderListColumns of(const GridLayout& layout);
    int operator[](int key) const { return col[size_t(key)]; }
};

// The texts of one work order in the grid's columns (cells holds one text per grid column).
void fillWorkOrderRow(const Row& r, QStringList& cells, const WorkOrderListColumns& cols,
                      const WorkOrderListOptions& options, int amountDecimals);

// The back colours of one work order's row: the row colour of its special kind and the cell
// colour of its delivery state.
struct WorkOrderRowColours
{
    QColor row;
    QList<QPair<int, QColor>> cells;
};
WorkOrderRowColours workOrderRowColours(const Row& r, const WorkOrderListColumns& cols,
                                        const WorkOrderListOptions& options);

// The delivery state of a quantity ordered and a quantity delivered ("" for none), with the
// colour of its state cell (invalid for none).
QPair<QString, QColor> deliveryState(double ordered, double delivered);

// An amount as the list writes it: "###0." followed by `decimals` zeros.
QString listAmountText(double value, int decimals);

class WorkOrderQueryDialog;

class WorkOrderList : public QWidget, public QueryableList
{
    Q_OBJECT
public:
    WorkOrderList(LibraryFrame& frame, const WorkOrderListOptions& options, QWidget* parent = nullptr);
    ~WorkOrderList() override;

    const WorkOrderListOptions& options() const { return options_; }

    // The dialog's OK: a reload is requested.
    void applyQuery(const QueryConditions& conditions) override;

    QAction* key(const QString& name) const { return keys_.value(name); }
    // Runs a toolbar key as its click does.
    void runKey(const QString& name);

    // Asks for a reload (enables Timer1).
    void requestReload();
    // The reload now: the dialog's conditions (the last given ones without a dialog), the first
    // screen put; finishLoad() takes in the rest at once.
    void RunListQuery();
    void finishLoad();

    void OpenCurrentOrder();
    void OpenOrderReceipts();
    void DeleteWorkOrder();
    void AuditWorkOrder();
    void UnauditWorkOrder();

    int dataRows() const;
    // The trimmed work order number of the current row; empty when no data row is current.
    QString currentNumber() const;
    // The trimmed text of layout key `key` in grid row `row` (empty for a key the layout lacks).
    QString cell(int row, const QString& key) const;
    // The data rows whose tick column holds "√", top down (the sum row never counts).
    QList<int> tickedRows() const;
    // A click on the tick cell of a data row: "√" set or taken away.
    void toggleTick(int row, int col);
    bool currentIsDataRow() const;
    LibraryFrame& frame() const { return frame_; }
    Connection& connection() const { return *conn_; }
    // The library's message box over the list.
    int message(const QString& text, int icon, int kind = 0);
    // The row of work order `number` made current; false when it is not listed.
    bool selectOrder(const QString& number);

    QToolBar* SzToolbar = nullptr;
    QLabel* Lab_Title = nullptr;
    QLabel* lblNum = nullptr;
    QLabel *Lab_Color = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
    LayoutGrid CzxsGrid;
    ListPrinter printer;
    QTimer* Timer1 = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    // Sees the keys of every control of the window first: Enter moves on as Tab does, the
    // apostrophe is never typed.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool right(const QString& key);
    qint64 storedVersion(const QString& number);
    void onLoaded(int rows);

    LibraryFrame& frame_;
    WorkOrderListOptions options_;
    std::shared_ptr<Connection> conn_;
    QHash<QString, QAction*> keys_;
    QueryConditions lastConditions_;
    WorkOrderListColumns cols_;
    ListLoader* loader_ = nullptr;
};

// The query dialog (工单查询条件) of a work order list.
class WorkOrderQueryDialog : public QDialog
{
    Q_OBJECT
public:
    WorkOrderQueryDialog(LibraryFrame& frame, QWidget* list, const WorkOrderListOptions& options);

    // The conditions of the boxes and options as they are now.
    WorkOrderQuery values() const;
    QueryConditions conditions() const;

    // OK: the date check, then hidden and the list asked to reload.
    void accept() override;
    // "全清(&X)": every box and the product kind emptied, the options kept.
    void clearBoxes();

    // The boxes, by the indices the list reads: 0/1 dates, 2 number, 3 salesman, 4 maker,
    // 5 product name, 6 customer, 7 product number, 8 contact, 9 sales order.
    std::array<QLineEdit*, 10> LrText {};
    QComboBox* Combo1 = nullptr;
    // Audit (1 全部, 2 未审核, 3 已审核, 0 弃审) and settlement (8 全部, 9 未结算, 10 已结清,
    // 11 部分结算, 4 未结清, 5 优惠); 6 and 7 do not exist.
    std::array<QRadioButton*, 12> Opt_Check {};
    // Delivery: 3 全部, 0 全部发送, 1 部分发送, 2 未发送.
    std::array<QRadioButton*, 4> Opt_Checka {};
    // 加急 0-2, 重印 3-5, 补印 6-8, 整单外发 9-11: 全部, 是, 否.
    std::array<QRadioButton*, 12> Opt_Checkb {};
    QPushButton *QdCommand = nullptr, *QxCommand = nullptr, *Cmd_Clear = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void lookup(int box, int kind, const QString& helpCode);
    void fillProductKinds();
    // The controls Enter moves on from, in their Tab order.
    QList<QWidget*> enterMovesFrom() const;
    // The controls Tab takes first where the options give their own order (productNumberFirst).
    QList<QWidget*> leadingOrder_;

    LibraryFrame& frame_;
    WorkOrderListOptions options_;
};

}   // namespace qorv
