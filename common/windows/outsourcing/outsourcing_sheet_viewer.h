#pragma once

// The outsourcing sheet ("外协施工单", frmWXGD as the production staff and the finance clerks
// see it): one stored outsourcing order, its header in three columns of four rows with a strip
// below the lines, and its lines. It only reads: its one key is "退出", and what is typed into its
// boxes is dropped when it closes. What differs between the two libraries is an
// OutsourcingSheetOptions: the production library's hides the total processing amount (box 8)
// and the unit column, Ledgervale's shows the amount and the processing order.
//
//   OutsourcingSheetViewer viewer(frame, number, QStringLiteral("2"), OutsourcingSheetOptions::production(), this);
//   execModal(viewer);
//
// The header boxes keep the places the viewer gives them; the text group "ywgl_wxdText" is read
// as the window loads but lays nothing out. The lines take the grid layout "ywgl_wxsgdC".

#include <QDialog>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;

namespace qorv {

class DY_Dyymsz;
class FTextBox;
class LayoutGrid;
class LibraryFrame;
struct OutsourcingOrder;

struct OutsourcingSheetOptions
{
    // The production library's: opens unless the numeric value of the open mode is 1, no amount,
    // grid column 8 hidden.
    static OutsourcingSheetOptions production();
    // Ledgervale's: its page setup read at load, opens only with the mode exactly "2" and then
    // names the order above the header, shows the amount, fills the processing order ("012")
    // and hides grid columns 11 and 12.
    static OutsourcingSheetOptions finance();

    // The order is read only when the open mode is exactly "2" (else: unless it reads as 1).
    bool onlyModeTwo = false;
    // The report code of the page setup loaded (never shown) as the window loads; empty: none.
    QString pageSetupCode;
    // The order number in a label above the header.
    bool numberLabel = false;
    // Box 8 "加工总金额:" shows the order's total processing amount (empty for 0), as
    // NumberTextBareSign writes it.
    bool showCharge = false;
    // The line cell "012" holds the processing order of the step.
    bool sequenceColumn = false;
    // The grid columns (counted from 0) hidden, whatever the layout puts there.
    QVector<int> hiddenColumns;
    // Run once the viewer has closed (the list that opened it reads again).
    std::function<void()> closed;
};

class OutsourcingSheetViewer : public QDialog
{
    Q_OBJECT
public:
    // Opens on the order `number` when `openMode` lets it (the options' rule; otherwise empty
    // and silent). An order that is not stored gives "可能原因：..." and an empty viewer.
    OutsourcingSheetViewer(LibraryFrame& frame, const QString& number, const QString& openMode,
                           const OutsourcingSheetOptions& options, QWidget* parent = nullptr);
    ~OutsourcingSheetViewer() override;

    // True when the order was found and shown.
    bool loaded() const { return loaded_; }

    FTextBox* LrText(int i) const { return i >= 0 && i < kBoxes ? boxes_[i] : nullptr; }
    QLabel* caption(int i) const { return i >= 0 && i < kBoxes ? captions_[i] : nullptr; }
    LayoutGrid* WglrGrid = nullptr;
    QPushButton* jcbutton5 = nullptr;   // 退出
    QLabel* numberLabel = nullptr;      // the order number above the header (numberLabel option)
    DY_Dyymsz* pageSetup() const { return pageSetup_.get(); }

    static constexpr int kBoxes = 14;

private:
    void build();
    void load(const QString& number);
    void showHeader(const OutsourcingOrder& o);
    void showLines(const OutsourcingOrder& o);
    // Box `box` with its caption in `column` (0 to 2) at `top`, `width` twips wide.
    void place(int box, const char* caption, int column, int top, int width);

    LibraryFrame& frame_;
    OutsourcingSheetOptions options_;
    std::unique_ptr<DY_Dyymsz> pageSetup_;
    int top_ = 0;   // twips the header and all below it move down for the number label
    FTextBox* boxes_[kBoxes] = {};
    QLabel* captions_[kBoxes] = {};
    double rowHeight_ = 0;
    bool loaded_ = false;
};

// The production library's viewer on order `number`, modally (`openMode` as the list hands it
// over). Never changes stored orders: false.
bool openOutsourcingSheet(LibraryFrame& frame, const QString& openMode, const QString& number, QWidget* parent);

}   // namespace qorv
