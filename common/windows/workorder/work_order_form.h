#pragma once

// frmGongDan, the work order window "工单管理": one work order at a time, its header and
// product boxes, its components with the print format and imposition of the current
// one, the material and step grids, the prices and the command strip.
//
// The window is a configuration of the house's families: the 56 boxes are header boxes
// (HeaderBoxPanel, their typing rules and Enter order from a layout made here), the grids are
// WorkOrderGrids, the lookups go through LookupService, the print format through
// choosePrintSpecification, and everything stored goes through the work order data layer
// (work_order.h), which keeps every write transactional. The window keeps the work order it
// shows as a WorkOrder and moves values between it and the controls.
//
//   FrmGongDan form(frame, "1", QString(), parent);   // a new work order with a reserved number
//   execModal(form);                                  // closing discards a never-saved number
//
// Controls carry the names the clerks' manuals use (LrText(i), jcbutton3 "存盘" ...), so tests
// and the print layouts can find them.

#include "common/documents/workorder/work_order.h"

#include <QDialog>
#include <QHash>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace qorv {

class Connection;
class FTextBox;
class HeaderBoxPanel;
class LibraryFrame;
class LookupService;
class WorkOrderGrids;

// What differs between the windows of the family: the work order window frmGongDan and the
// sales order window frmXSDD, which keeps a sales order in its own tables, has no 调入开单,
// 订单导入 or second print, prints the contract and asks for its own rights.
struct WorkOrderFormOptions
{
    const OrderFamily* family = nullptr;
    QString objectName, caption;
    QString newCaption;     // jcbutton1
    QString printCaption;   // jcbutton6
    QString newRight, modifyRight;
    bool copyAndImport = true;     // 调入开单, 订单导入 and 打印二 shown
    QString unsavedPrintText;      // 打印 before the first save
    QString missingBaseDataText;   // the heading of the base data a new order lacks
    // Millvale's frmGongDana: no price panel in sight, the maker and the date on the window, a longer
    // note, an open product class box and a keyboard order that starts with the strip and the header.
    bool productionLayout = false;
    // The window's own words: the header frame, the number and date captions, and the load's
    // message for an order that is not stored.
    QString headerCaption = QStringLiteral("生产单信息");
    QString numberCaption = QStringLiteral("工单编号:");
    QString dateCaption = QStringLiteral("开单日期:");
    QString missingOrderText = missingWorkOrderText;
    // The boxes only the load and the save fill (被调用单号 2, 订 单 号 13, 默认仓库 54, with
    // their captions and lookups, and 重印 / 补印) are kept out of sight.
    bool loadOnlyBoxesHidden = false;
    // The sales order's own places: a client area of 13350 x 10005 twips, its frames, pages and
    // price block higher than the work order's, 整单外发 and 加急 further right.
    bool salesOrderPlaces = false;
    // A stored order's class code is looked up again from its class name (the stored code is
    // not read back).
    bool classCodeFromName = false;
    // The keyboard order is the controls' places on the window, area by area and in each row by
    // row, left to right, and the boxes out of sight take no stop (the sales order, whose design
    // numbers no control); otherwise the work order's numbers. Enter keeps the numbers' limit.
    bool screenKeyboardOrder = false;
    // The customer box takes a typed name beside its lookup (the lookup still fills the contact,
    // telephone, address and salesman); the work order takes its customer from the lookup only.
    bool customerTyped = false;
    // The delivery note of an order not stored yet.
    QString unsavedDeliveryText = QStringLiteral("请先保存工单，然后生成送货单!");

    static WorkOrderFormOptions workOrders();
    static WorkOrderFormOptions salesOrders();
    // The work order window of the library whose frame opens it.
    static WorkOrderFormOptions workOrdersOf(const LibraryFrame& frame);
};

class FrmGongDan : public QDialog
{
    Q_OBJECT
public:
    // openMode "1": a new work order; "2": the stored work order `number`, shown read-only;
    // "3": the same with no key that starts a new work order or a change.
    FrmGongDan(LibraryFrame& frame, const QString& openMode, const QString& number, QWidget* parent = nullptr,
               const WorkOrderFormOptions& options = WorkOrderFormOptions::workOrders());
    const WorkOrderFormOptions& options() const { return options_; }
    ~FrmGongDan() override;

    // ---- state -----------------------------------------------------------------
    QString openMode() const { return openMode_; }
    bool savePressed() const { return savePressed_; }
    // The caption of lblBJPD: the component whose record page 0 shows.
    QString currentComponent() const { return currentComponent_; }
    // Lab_BillId: the number once stored.
    QString billId() const { return billId_; }
    const WorkOrder& workOrder() const { return wo_; }
    // "1" when the list that opened the window should refresh (a stored work order was saved).
    QString listRefresh() const { return listRefresh_; }

    // ---- controls ----------------------------------------------------------------
    FTextBox* LrText(int i) const;
    HeaderBoxPanel& boxes() { return *boxes_; }
    QDateEdit* DTPicker1 = nullptr;
    QDateEdit* DTPicker2 = nullptr;
    QComboBox* Combo(int i) const { return i >= 3 && i <= 9 ? combos_[i] : nullptr; }
    QCheckBox *Check5 = nullptr, *Check8 = nullptr, *Check9 = nullptr, *Check10 = nullptr;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr;
    QPushButton* jcbutton1 = nullptr;   // 新工单
    QPushButton* jcbutton2 = nullptr;   // 调入开单
    QPushButton* Command20 = nullptr;   // 订单导入
    QPushButton* jcbutton8 = nullptr;   // 修改
    QPushButton* jcbutton3 = nullptr;   // 存盘
    QPushButton* jcbutton6 = nullptr;   // 打印一
    QPushButton* jcbutton7 = nullptr;   // 打印二
    QPushButton* jcbutton5 = nullptr;   // 退出
    QPushButton* jcbutton4 = nullptr;   // the delivery note of the order; kept out of sight
    QListWidget* CzxsGridd = nullptr;   // the components
    QLineEdit* Text1 = nullptr;         // the component name box
    QPushButton *Command1 = nullptr, *Command6 = nullptr, *Command7 = nullptr;   // 增行 删行 编辑
    QPushButton* Command5 = nullptr;                                             // choose the print format
    // Lookup buttons by the box they fill (1, 2, 3, 7, 9, 13, 37, 54); null for others.
    QPushButton* lookupButton(int box) const;
    QPushButton* Command18 = nullptr;                         // 新增 customer
    QPushButton *Command15 = nullptr, *Command16 = nullptr;   // 保存格式 materials, steps
    QPushButton* Command17 = nullptr;                         // 新增纸张
    QTabWidget* SSTab1 = nullptr;
    QLabel *lblYZ = nullptr, *lblzy = nullptr, *Label1_3 = nullptr, *Label3_9 = nullptr;
    QLabel *Image1 = nullptr, *Image2 = nullptr;   // imposition and cutting pictures
    WorkOrderGrids& grids() { return *grids_; }

    // ---- operations (the buttons' handlers) ------------------------------------------
    void newWorkOrder();             // 新工单
    void copyFromWorkOrder();        // 调入开单
    void importSalesOrder();         // 订单导入
    void modify();                   // 修改
    bool save();                     // 存盘 (SavePressed, then the save)
    void print(int which);           // 打印一 (1), 打印二 (2)
    void openDeliveryNote();         // jcbutton4: the delivery details of the stored order (frmSendGood)
    void addComponent();             // 增行
    void deleteComponent();          // 删行
    void renameComponent();          // 编辑
    void selectComponent(int row);   // a click on the component grid
    void choosePrintSpec();          // Command5
    void lookup(int box);            // the button beside a box
    void newCustomer();              // 新增
    void newMaterial();              // 新增纸张: the material card of the frame's library, for a new material
    // Writes a box as the program does; when its text changes, the price calculation runs as for
    // typing (a write of the same text runs nothing).
    void setBox(int i, const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;
    // Enter that no control takes presses no key: the window has no default key.
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void build();
    void buildStrip();
    void buildHeader();
    void buildProduct();
    void buildComponents();
    void buildPage0(QWidget* page);
    void buildPricePanel();
    void makeBoxLayout();
    void applyTabOrder();
    // The keyboard-order number of box `box` in this window's variant.
    int tabIndexOf(int box) const;
    bool eventFilter(QObject* watched, QEvent* event) override;
    FTextBox* box(int i, QWidget* parent, int left, int top, int width, int height = 285);
    QLabel* caption(QWidget* parent, const QString& text, int left, int top, int width = 0);
    void hideLoadOnlyBoxes();
    QPushButton* smallButton(QWidget* parent, int left, int top);
    // A small "…" button at (left, top) of `parent` that opens the lookup of box `box`.
    void lookupButtonAt(QWidget* parent, int box, int left, int top);
    // A group box titled in blue.
    QGroupBox* blueFrame(const QString& title, int left, int top, int width, int height);
    // Fills the new work order from what `load` reads (its header adjusted by `adjust`), or says
    // `missing` when it finds nothing; either way the window is then ready to be edited and saved.
    void fillFrom(const std::function<std::optional<WorkOrder>()>& load,
                  const std::function<void(WorkOrderHeader&)>& adjust, const QString& missing);

    void prepare();
    void enableEditButtons(bool on);
    void applyPriceMode();
    void onBoxChanged(int i);
    void wholeOrderOutsourced();
    void emptyBoxes(const QVector<int>& boxes);
    void emptyForNew(bool keepSource);
    void clearPictures();
    void showHeader(const WorkOrderHeader& h, bool filling);
    void showRecord(const std::optional<ComponentRecord>& record);
    void showComponents();
    void showLines();
    WorkOrderHeader headerFromControls() const;
    ComponentRecord recordFromControls() const;
    bool linesFromGrids(QVector<MaterialLine>& materials, QVector<StepLine>& steps, bool check);
    void makeCurrent(const QString& name, bool storeLeft);
    bool storeCurrentRecord();
    bool right(const QString& key);
    void closing();
    void report(const std::exception& e);
    QString number() const;
    QString maker() const;

    LibraryFrame& frame_;
    WorkOrderFormOptions options_;
    const OrderFamily& family_;
    std::shared_ptr<Connection> conn_;
    std::unique_ptr<HeaderBoxPanel> boxes_;
    std::unique_ptr<LookupService> lookups_;
    WorkOrderGrids* grids_ = nullptr;
    FTextBox* lr_[56] = {};
    QComboBox* combos_[10] = {};
    QHash<int, QPushButton*> lookupButtons_;
    // The captions of the boxes only the load and the save fill, by box.
    QHash<int, QLabel*> loadOnlyCaptions_;
    QHash<QObject*, int> tabNumbers_;   // the controls other than the boxes, by keyboard-order number
    QImage lbt_, kzt_;
    QString specName_, specCode_;   // Text2: the last chosen print format

    WorkOrder wo_;
    QString openMode_;
    bool viewOnly_ = false;   // opened in mode "3"
    QString billId_;
    QString currentComponent_;
    QString listRefresh_ = QStringLiteral("0");
    bool savePressed_ = false;
    bool fillFromSource_ = false;
    bool closed_ = false;
    bool filling_ = false;
};

}   // namespace qorv
