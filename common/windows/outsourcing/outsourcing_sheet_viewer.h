#pragma once

// The production library's outsourcing sheet ("外协施工单", frmWXGD as the production staff see
// it): one stored outsourcing order, its header in three columns of four rows with a strip below
// the lines, and its lines. It only reads: its one key is "退出", and what is typed into its
// boxes is dropped when it closes. The order's total processing amount (box 8) is not shown.
//
//   OutsourcingSheetViewer viewer(frame, number, QStringLiteral("2"), this);
//   execModal(viewer);
//
// The header boxes keep the places the viewer gives them; the text group "ywgl_wxdText" is read
// as the window loads but lays nothing out. The lines take the grid layout "ywgl_wxsgdC".

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace qorv {

class FTextBox;
class LayoutGrid;
class LibraryFrame;
struct OutsourcingOrder;

class OutsourcingSheetViewer : public QDialog
{
    Q_OBJECT
public:
    // Opens on the order `number` unless the numeric value of `openMode` is 1 (then empty and
    // silent). An order that is not stored gives "可能原因：..." and an empty viewer.
    OutsourcingSheetViewer(LibraryFrame& frame, const QString& number, const QString& openMode,
                           QWidget* parent = nullptr);
    ~OutsourcingSheetViewer() override;

    // True when the order was found and shown.
    bool loaded() const { return loaded_; }

    FTextBox* LrText(int i) const { return i >= 0 && i < kBoxes ? boxes_[i] : nullptr; }
    QLabel* caption(int i) const { return i >= 0 && i < kBoxes ? captions_[i] : nullptr; }
    LayoutGrid* WglrGrid = nullptr;
    QPushButton* jcbutton5 = nullptr;   // 退出

    static constexpr int kBoxes = 14;

private:
    void build();
    void load(const QString& number);
    void showHeader(const OutsourcingOrder& o);
    void showLines(const OutsourcingOrder& o);
    // Box `box` with its caption in `column` (0 to 2) at `top`, `width` twips wide.
    void place(int box, const char* caption, int column, int top, int width);

    LibraryFrame& frame_;
    FTextBox* boxes_[kBoxes] = {};
    QLabel* captions_[kBoxes] = {};
    double rowHeight_ = 0;
    bool loaded_ = false;
};

// The viewer on order `number`, modally (`openMode` as the list hands it over). Never changes
// stored orders: false.
bool openOutsourcingSheet(LibraryFrame& frame, const QString& openMode, const QString& number, QWidget* parent);

}   // namespace qorv
