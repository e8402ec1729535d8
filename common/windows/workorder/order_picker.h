// The order pickers, one window with options: the work order query ("工程单查询") of each library (the
// delivery note, the customer feedback, the daily production record, the material issue, the
// material card, the finance lists), the outsourcing order's work order selection, and the sales
// order picker ("选择销售订单") of the work order entry. Six condition boxes, a query of the orders under
// them in number order, and a pick that hands back the order number and product name; where the
// options say so, a double click shows the work order in the viewer instead.
//
//   if (const std::optional<qorv::OrderPick> p = qorv::ShowWorkOrderPickList(frame, this))
//       numberBox->setText(p->number);
//
// A library keeps one picker of each kind: a pick only hides it, so the next opening shows the
// same conditions and rows; "退出" or the close box unloads it, and the next opening starts
// afresh. Both run their statements with every typed value bound.
#pragma once

#include "common/forms/controls/window_shape.h"
#include "common/forms/frame/query_conditions.h"
#include "common/forms/lookup/lookup_service.h"
#include "common/windows/workorder/work_order_viewer.h"

#include <QDialog>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QRadioButton;
class QPushButton;
class QToolBar;

namespace qorv {

class Connection;
class LayoutGrid;
class LibraryFrame;
class Row;

// What differs between the two pickers.
struct OrderPickerOptions
{
    QString objectName;
    QString caption;
    QString table;                 // the order headers
    QString gridCode;              // the list's layout
    QString numberLabel;           // box 2
    QString salesmanLabel;         // box 3
    QString makerHelp;             // the lookup of box 4
    bool tagCodes = true;          // the person and customer lookups keep the code in the box's tag
    int rowLimit = 0;              // rows a query reads at most; 0 every row
    bool datesFromLogin = false;   // both date boxes start on the login date
    bool deliveryState = false;    // column "017" tells how much was shipped
    bool paintUsed = false;        // rows of orders a work order uses are painted
    bool sortByTitle = true;       // a title click sorts
    QStringList hiddenColumns;
    bool auditedOnly = true;    // only audited orders are listed
    bool quantitySum = false;   // column "006" adds yjsl, yjsla and yjslb (else yjsl alone)
    bool unitPrice = false;     // column "016" holds ysdj where it is not 0
    // "确定" for the material issue (the hand-over's lookupCaller "材料出库"): a work order whose
    // materials this tells issued in full is picked only after the clerk confirms.
    std::function<bool(Connection&, const QString& number)> issuedInFull;
    // A double click shows the row's work order in the viewer `viewer` instead of picking it.
    bool viewOnDoubleClick = false;
    WorkOrderViewerOptions viewer = WorkOrderViewerOptions::warehouse();
    // Column "022" shows the sales order number (ddbh) without the delivery state.
    bool salesOrderColumn = false;
    // Every toolbar key is shown (only "确定", "查询" and "退出" act either way).
    bool allKeysShown = false;
    // The keyboard's order where the picker's design gives one: the boxes by index ("0" … "5"),
    // the lookup buttons and 全清 by their names ("Kvcommanda" …, "Command1"), the grid as
    // "CzxsGrid"; the first has the focus as the picker first shows, and Enter on a lookup button
    // moves on as in the boxes. Empty: the order of the boxes as they are made, the buttons
    // taking no focus.
    QStringList tabOrder;
    // Enter on a focused 全清 moves on to the next control, as in the boxes, instead of pressing it.
    bool enterMovesOnFromClearKey = false;
    // Box 2 (the number) is kept out of sight.
    bool numberBoxHidden = false;
    // The date boxes take their dates from the calendar only.
    bool dateBoxesReadOnly = false;
    // "%" and "_" typed into a box match themselves (else they keep their LIKE meaning).
    bool literalWildcards = false;
    // The frame "材料出库状态" (OptCheck): all work orders ("全部", chosen at load), those whose
    // material is not issued ("未出库", clckddy '否') or issued ("已出库", '是').
    bool issueStateFrame = false;
    // The window's client area and border as its design gives them; a picker that names none
    // opens at 13500 x 9000 twips.
    WindowShape shape = {.width = kFrameWidth, .height = kFrameHeight};

    // The work order pick list.
    static OrderPickerOptions workOrders();
    // The sales order picker of the business library.
    static OrderPickerOptions salesOrders();
    // The production library's: the same picker at its own size.
    static OrderPickerOptions productionSalesOrders();
    // The sales order picker of the library whose frame opens it.
    static OrderPickerOptions salesOrdersOf(const LibraryFrame& frame);
    // The finance library's work order lookup: every work order, the dates from the login.
    static OrderPickerOptions financeWorkOrders();
    // The production library's work order query: audited work orders from the login date, the
    // quantities summed, no sorting by the titles, the viewer on a double click.
    static OrderPickerOptions productionWorkOrders();
    // The work order query of the library whose frame opens it.
    static OrderPickerOptions workOrdersOf(const LibraryFrame& frame);
    // The material card's work order lookup: every work order, in any state, the quantities summed,
    // the whole toolbar shown, no number box, typed wildcards matching themselves.
    static OrderPickerOptions materialCardWorkOrders();
    // The warehouse library's work order query: the pick list with the material issue's check
    // and the read-only work order on a double click.
    static OrderPickerOptions warehouseWorkOrders();
    // The outsourcing order's work order selection ("工单选择"): every work order, audited or
    // not, from the login date (the dates from the calendar only), the sales order number beside
    // it, no sorting by the titles.
    static OrderPickerOptions outsourcingWorkOrders();
};

struct OrderPick
{
    QString number;    // column "001", trimmed
    QString product;   // column "005", trimmed
};

class OrderPicker : public QDialog
{
    Q_OBJECT
public:
    OrderPicker(LibraryFrame& frame, const OrderPickerOptions& options, QWidget* parent = nullptr);
    ~OrderPicker() override;

    // "查询": the audited orders under the conditions, in number order.
    void RunPickQuery();
    // The conditions of the six boxes as they stand.
    QueryConditions conditions() const;
    // "确定" (a data row must be current), a double click (the list must have data rows): the
    // row becomes the pick and the window hides. False when nothing was picked.
    bool pick(bool requireCurrentRow = true);
    // "退出", the close box: no pick, the widths stored, the window unloaded.
    void leave();
    // "全清": the six texts emptied, the tags kept.
    void clearConditions();
    // A toolbar key by its name ("zj", "cx", "fh"; the hidden ones do nothing).
    void runKey(const QString& key);
    QAction* key(const QString& name) const;
    bool isDataRow(int row) const;

    // The pick of the last opening.
    const std::optional<OrderPick>& picked() const { return picked_; }
    void forgetPick() { picked_.reset(); }
    // A double click with viewOnDoubleClick: the current row's work order in the read-only
    // work order window, or "请选择工单!" when it is no longer stored.
    void viewWorkOrder();
    // The order number of the current data row (the list's current document).
    const QString& currentOrderNo() const { return currentOrderNo_; }
    // True once "退出" or the close box unloaded the window.
    bool unloaded() const { return unloaded_; }
    const OrderPickerOptions& options() const { return options_; }

    QToolBar* SzToolbar = nullptr;
    QLineEdit* LrText[6] = {};   // 0, 1 dates; 2 number; 3 salesman; 4 maker; 5 customer
    QPushButton *Kvcommanda = nullptr, *Kvcommandb = nullptr, *Kvcommandd = nullptr, *Kvcommande = nullptr,
                *Kvcommandf = nullptr;
    QPushButton* Command1 = nullptr;   // 全清
    QRadioButton* OptCheck[3] = {};    // the issue state: 全部, 未出库, 已出库 (issueStateFrame)
    LayoutGrid* CzxsGrid = nullptr;
    QLabel* Label2 = nullptr;   // the legend of painted rows

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void orderTab();
    void fieldLookup(int box, int kind, const QString& helpCode);
    void fillRow(const Row& r, int row);

    LibraryFrame& frame_;
    OrderPickerOptions options_;
    std::shared_ptr<Connection> conn_;
    LookupService lookups_;
    std::optional<OrderPick> picked_;
    QString currentOrderNo_;
    bool unloaded_ = false;
};

// The library's work order pick list, made at the first opening (and after an unload); column
// "014" is hidden when the hand-over's workOrderPickMode is 1 at that moment, and the customer
// box starts with `customer` (its text) and `customerTag` (the customer feedback's customer).
// The pick, or nothing when the user left.
std::optional<OrderPick> ShowWorkOrderPickList(LibraryFrame& frame, QWidget* parent = nullptr,
                                               const QString& customer = QString(),
                                               const QString& customerTag = QString());
// The library's kind-2 lookup: the pick list, whose pick becomes the hand-over's code (number)
// and name (product) only while workOrderPickMode is 2 (the delivery note sets it); with mode 1
// the pick is the customer feedback's, which opens the list itself; other modes return nothing.
bool WorkOrderPickLookup(LibraryFrame& frame, HandOver& handOver, QWidget* parent = nullptr);
// The warehouse library's kind-2 lookup: its work order query, whose pick becomes the
// hand-over's code (number) and name (product).
bool WarehouseWorkOrderLookup(LibraryFrame& frame, HandOver& handOver, QWidget* parent = nullptr);
// Shows `picker` modally, as its opener keeps it (the material card one while the card is open):
// the pick of this opening, none when the user left.
std::optional<OrderPick> ShowOrderPicker(OrderPicker& picker);
// The library's picker of the kind `options` names, made at its first opening (and after an
// unload): the pick of this opening, none when the user left.
std::optional<OrderPick> ShowOrderPicker(LibraryFrame& frame, const OrderPickerOptions& options,
                                         QWidget* parent = nullptr);
// The library's sales order picker.
std::optional<OrderPick> ShowSalesOrderPicker(LibraryFrame& frame, QWidget* parent = nullptr);
// The library's picker of the kind, as it stands (none before the first opening or after an
// unload).
OrderPicker* currentOrderPicker(LibraryFrame& frame, const QString& objectName);

}   // namespace qorv
