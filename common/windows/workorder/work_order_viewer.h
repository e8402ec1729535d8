#pragma once

// The work order viewer "工单管理" (frmGongDan as the production, warehouse and finance
// libraries show it): one stored work order, its header, product, components with the print
// format and pictures of the chosen one, its materials and its process steps. It only reads: it
// has no key that stores anything, its grids take no editing, and what is typed into its boxes is
// dropped when it closes.
//
//   ShowWorkOrderViewer(frame, number, WorkOrderViewerOptions::production(), this);   // modal
//
// The load is the work order's own (LoadWorkOrder), the grids are the work order window's
// (WorkOrderGrids, laid out from "Gy_UnitConver" and "Gy_SuppLyListSet") held in browse mode, the
// look that of the work order window (work_order_look.h). Controls carry the names the clerks'
// manuals use (LrText(i), List1, SSTab1, jcbutton5 "退出" ...).

#include "common/documents/workorder/work_order.h"

#include <QDialog>
#include <QString>

#include <initializer_list>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace qorv {

class Connection;
class FTextBox;
class LibraryFrame;
class WorkOrderGrids;

// What differs between the production library's viewer and the warehouse library's.
struct WorkOrderViewerOptions
{
    // The client area, in twips.
    int width = 12960;
    int height = 10320;
    QString contactCaption = QStringLiteral("联 系 人:");   // box 4
    // The whole order: the product's sizes, the plates, the book pages, film, plate and design
    // sources, and the prices in a panel below the client area.
    bool wholeOrder = false;
    // A component whose record holds no picture: false leaves the picture shown before, true
    // empties it.
    bool emptyPictureClears = false;
    // The steps in processing order (jgsx) instead of the order they were entered in.
    bool stepsByProcessingOrder = false;
    // Grid column 11 of the step grid is hidden.
    bool hideStepColumn11 = false;
    // The product frame: "产品编号:" in the first row and the order number in the second (else
    // the other way round), with these captions.
    bool productCodeFirst = false;
    QString orderCaption = QStringLiteral("订单号:");
    QString pagesCaption = QStringLiteral("页码(P数):");
    // The fees in two rows along the bottom with the maker and the date, the two price methods'
    // texts under them and the price method's option buttons under the part list.
    bool feesStrip = false;
    // The unit price (box 29) in the finance library's number text, a negative price below 1
    // without a zero after its sign ("-.5"); else with it ("-0.5"). 0 leaves it empty either way.
    bool priceBareSign = false;

    // The production library's viewer (plan list, workshop, daily records and their picker).
    static WorkOrderViewerOptions production();
    // The warehouse library's viewer (its work order query).
    static WorkOrderViewerOptions warehouse();
    // The finance library's viewer (the work-order receivables list).
    static WorkOrderViewerOptions finance();
};

class WorkOrderViewer : public QDialog
{
    Q_OBJECT
public:
    // Loads the work order `number` (trimmed); one that is not stored gives "可能原因：..." and an
    // empty window.
    WorkOrderViewer(LibraryFrame& frame, const QString& number, const WorkOrderViewerOptions& options,
                    QWidget* parent = nullptr);
    ~WorkOrderViewer() override;

    // True when the work order was found.
    bool loaded() const { return loaded_; }
    // The chosen entry of List1 shows its component's record (none stored: the print tab emptied).
    void selectPart(int row);

    FTextBox* LrText(int i) const;
    QComboBox* Combo(int i) const { return i >= 3 && i <= 9 ? combos_[i] : nullptr; }
    QDateEdit* DTPicker1 = nullptr;
    QDateEdit* DTPicker2 = nullptr;
    QCheckBox *Check5 = nullptr, *Check8 = nullptr, *Check9 = nullptr, *Check10 = nullptr;
    // The frames "菲林", "CTP制版" and "设计/打样": first and second box each (wholeOrder).
    QCheckBox *filmBoxes[2] = {}, *plateBoxes[2] = {}, *designBoxes[2] = {};
    QListWidget* List1 = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QLabel* lblBJPD = nullptr;
    QLabel *lblYZ = nullptr, *lblzy = nullptr, *Label1_4 = nullptr, *Label3_9 = nullptr;
    QLabel *Image1 = nullptr, *Image2 = nullptr;
    QPushButton* jcbutton5 = nullptr;                      // 退出
    QRadioButton *Option1 = nullptr, *Option2 = nullptr;   // the price method (feesStrip)
    WorkOrderGrids& grids() { return *grids_; }

private:
    void build();
    void buildStrip();
    void buildHeader();
    void buildProduct();
    void buildParts();
    void buildPrintTab(QWidget* page);
    void buildSources(QWidget* page, int top, int left);
    void buildPricePanel();
    void buildFeesStrip();
    int lowerMargin() const;
    FTextBox* box(int i, QWidget* parent, int left, int top, int width, int height = 285);
    // Captions and their boxes in a row at `top`: each caption at its left, its box 980 twips on
    // (further when the caption is longer).
    struct ViewerBox
    {
        const char* caption;
        int box;
        int left;
        int width;
    };
    void boxRow(QWidget* parent, int top, std::initializer_list<ViewerBox> row);
    QComboBox* makeCombo(int i, QWidget* parent, int left, int top, int width);
    void load(const QString& number);
    void showHeader(const WorkOrderHeader& h);
    void showFees(const WorkOrderHeader& h);
    void showPrint(const ComponentRecord& r, bool header);
    void clearPrint();
    void showLines(const WorkOrder& wo);

    LibraryFrame& frame_;
    WorkOrderViewerOptions options_;
    std::shared_ptr<Connection> conn_;
    WorkOrderGrids* grids_ = nullptr;
    FTextBox* lr_[56] = {};
    QComboBox* combos_[10] = {};
    bool loaded_ = false;
};

// Shows the viewer modally on the stored work order `number`.
void ShowWorkOrderViewer(LibraryFrame& frame, const QString& number, const WorkOrderViewerOptions& options,
                         QWidget* parent);

}   // namespace qorv
