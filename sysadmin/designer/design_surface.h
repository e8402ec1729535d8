#pragma once

// The design surface of the layout designers: a white area standing for one
// document window, with its title, its header boxes and their labels, and its
// line grid with the sum strip. The user drags a label (its box follows), the
// width handle of the current box, the grid's move, width and height handles
// and the two edge bars that size the surface; double-clicking boxes selects
// them for aligning their left or top edges.
//
// Every position and size is kept in twips, exactly as the layout tables hold
// them; the widgets are only placed from these values, so nothing is lost to
// pixel rounding between loading and saving.
//
//   surface.buildHeaderBoxes(LoadTextLayout(conn, group));
//   surface.setSurfaceSize(width, height);
//   surface.placeFrame();
//   double left = surface.boxPlace(3).left;

#include "common/forms/layout/grid_layout.h"
#include "common/forms/layout/text_layout.h"

#include <QColor>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <vector>

class QComboBox;
class QPushButton;
class QToolBar;

namespace qorv {
class Connection;
}

namespace qorv::keepdesk {

// A header box's place in twips.
struct BoxPlace
{
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

class LayoutDesignSurface : public QWidget
{
    Q_OBJECT
public:
    explicit LayoutDesignSurface(QWidget* parent = nullptr);

    static QColor selectionColour() { return QColor(235, 250, 242); }

    // --- size and frame
    double surfaceWidth() const { return width_; }
    double surfaceHeight() const { return height_; }
    void setSurfaceSize(double width, double height);
    // The edge bars, the title (centred) and the dummy toolbar after a build.
    void placeFrame();
    void setTitle(const QString& title);
    QLabel* titleLabel() const { return title_; }
    // The entry surface has the document form's dummy toolbar; labels and
    // the grid stop below it. The print surface is a page: no toolbar,
    // smaller dark handles, editable boxes and a title that can be dragged.
    void setPrintMode();
    double toolbarHeight() const { return printMode_ ? 0 : 555; }
    double titleLeft() const { return titleLeft_; }
    double titleTop() const { return titleTop_; }
    // Places the title (a stored place, or where it is dragged to): titlePlaced() says so.
    void setTitlePos(double left, double top);
    // Shows the title centred over a span, its top kept; a title shown so is not placed, and its
    // print centres it between the page's margins.
    void centreTitle(double left, double width);
    void setTitleTop(double top);
    void dragTitle(double dx, double dy);
    bool titlePlaced() const { return titlePlaced_; }
    // The room the window leaves the surface (twips from the surface's own
    // corner): the right bar stops 100 short of it, the bottom bar 500.
    void setWindowLimits(double width, double height)
    {
        windowWidth_ = width;
        windowHeight_ = height;
    }

    // --- header boxes
    // Removes every pair but pair 0, then builds one pair per row of `layout`.
    // `boxHeight` above 0: every box gets that height (the print surface);
    // the labels still centre on the layout's TextHeight.
    void buildHeaderBoxes(const TextLayout& layout, double boxHeight = 0);
    int highestIndex() const { return highest_; }
    bool hasBox(int i) const { return boxes_.contains(i); }
    BoxPlace boxPlace(int i) const { return places_.value(i); }
    bool boxShown(int i) const { return hasBox(i) && !boxes_[i]->isHidden(); }
    QLineEdit* box(int i) const { return boxes_.value(i); }
    QLabel* label(int i) const { return labels_.value(i); }
    // Label geometry in twips, as placed.
    double labelLeft(int i) const { return labelLeft_.value(i); }
    double labelWidth(int i) const;
    double labelHeight(int i) const;
    // How far left of its box each label starts (twips), by index: the
    // label's width and its gap, as placed.
    QMap<int, double> labelOffsets() const;

    // The current box carries the width handle.
    int currentBox() const { return current_; }
    void setCurrentBox(int i);
    QWidget* widthHandle() const { return textW_; }

    // Drags, in twips, with the limits of the surface. Each axis is tested
    // and applied on its own.
    void dragLabel(int i, double dx, double dy);
    void dragBoxWidth(double dx);

    // Selection and alignment ("竖对", "横对").
    bool isSelected(int i) const;
    void toggleSelected(int i);
    void alignSelectedLefts();
    void alignSelectedTops();

    // --- grid
    LayoutGrid* grid() const { return grid_; }
    Grid* sumStrip() const { return sum_; }
    bool gridShown() const { return gridShown_; }
    void setGridShown(bool shown);
    QRectF gridRect() const { return gridRect_; }
    void setGridRect(const QRectF& twips);
    // Lays the grid out from `gridCode`; false (grid hidden) when the code
    // has no rows.
    bool loadGrid(Connection& conn, const QString& gridCode);
    void fitGridRows();
    void setupSumStrip();
    void placeGridHandles();
    void dragGridMove(double dx, double dy);
    void dragGridWidth(double dx);
    void dragGridHeight(double dy);
    // Release of the height handle: the rows and the strip are fitted again.
    void refitGrid();
    QWidget* gridMoveHandle() const { return gridXY_; }
    QWidget* gridHeightHandle() const { return gridH_; }

    // --- edge bars: applied when the button is released
    void dragRightBar(double dx);
    void dragBottomBar(double dy);
    QWidget* rightBar() const { return pictH_; }
    QWidget* bottomBar() const { return pictW_; }

    // The coordinate panel, shown while a drag is under way.
    QLabel* coordinatePanel() const { return panel_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeHandle(const QColor& colour, Qt::CursorShape cursor, double w, double h);
    void makePair(int i);
    void removePairs();
    void placeBox(int i);
    void placeLabel(int i);
    void placeWidget(QWidget* w, double left, double top, double width, double height);
    void setSelected(int i, bool selected);
    // Every selected box given the reference box's `side`, its label placed by `placeLabelAt`
    // (the box and that side), then unselected.
    void alignSelected(double BoxPlace::*side, const std::function<void(int, double)>& placeLabelAt);
    void showPanel(double left, double top, const QString& text);
    void movePanel(double dx, double dy);
    void pressOn(QObject* element, const QPoint& pos);
    void moveOn(QObject* element, const QPoint& pos);
    void releaseOn(QObject* element, const QPoint& pos);

    double width_ = 10905;
    double height_ = 6285;
    double windowWidth_ = 1e9;
    double windowHeight_ = 1e9;
    double titleLeft_ = 0;
    double titleTop_ = 800;
    bool titlePlaced_ = false;
    bool printMode_ = false;
    double handle_ = 105;
    double bar_ = 40;

    QToolBar* toolbar_;
    QLabel* title_;
    QMap<int, QLineEdit*> boxes_;
    QMap<int, QLabel*> labels_;
    QMap<int, BoxPlace> places_;
    QMap<int, double> labelLeft_;
    QMap<int, double> labelTop_;
    QMap<int, bool> selected_;
    int highest_ = 0;
    int current_ = 0;

    LayoutGrid* grid_;
    Grid* sum_;
    bool gridShown_ = false;
    QRectF gridRect_ {720, 2160, 9375, 3375};
    double sumHeight_ = 0;

    QWidget* textW_;
    QWidget* gridXY_;
    QWidget* gridW_;
    QWidget* gridH_;
    QWidget* pictH_;
    QWidget* pictW_;
    QLabel* panel_;
    QRectF panelRect_;

    bool dragging_ = false;
    QPoint grab_;   // pixels within the pressed element
};

// The tool bar of a designer window: its keys, then the section and document combos and the
// load button "确定".
struct DesignerBar
{
    QToolBar* toolbar = nullptr;
    QComboBox* sections = nullptr;
    QComboBox* documents = nullptr;
    QPushButton* load = nullptr;
};
struct DesignerKey
{
    const char* caption;        // UTF-8
    const char* key;            // the action's object name, handed to `run`
    const char* toolTip = "";   // UTF-8
};

// Names the window `objectName`, titles it "<account set>/单据处理" (with its parent's icon)
// and makes its tool bar; a key's action calls `run` with the key.
DesignerBar makeDesignerBar(QWidget& window, const QString& objectName, const QString& accountSetName,
                            const std::vector<DesignerKey>& keys, const std::function<void(const QString&)>& run);

// The frame of a designer window: its tool bar above the surface, which sits in a scroll area
// at its own size; the section combo filled with the sections and nothing chosen.
void layOutDesigner(QWidget& window, QToolBar* toolbar, QWidget* surface, QComboBox& sections, Connection& conn);

// Lists in `documents` the names of the documents designed for the section at `index` of
// `sections` (its item data, the code after its first character), in code order, and selects
// the first. Nothing for index -1; a failing query lists nothing. True when one was selected.
bool listSectionDocuments(QComboBox& documents, const QComboBox& sections, int index, Connection& conn);

// The dialog of a layout designer: the edge bars of its surface may not take the surface past
// the window; in its boxes the apostrophe is never typed and Enter moves on as Tab does.
class DesignerDialog : public QDialog
{
    Q_OBJECT
public:
    // The designer `objectName` of the account set `accountSetName` on `conn`, with its tool bar
    // (makeDesignerBar): the keys both designers have ("竖对" to "表项", then `ownKeys`, then
    // "帮助" and "退出"), each handed to runKey().
    DesignerDialog(Connection& conn, const QString& accountSetName, const QString& objectName,
                   std::initializer_list<DesignerKey> ownKeys, QWidget* parent);

    LayoutDesignSurface* surface() const { return surface_; }
    QComboBox* Imgcbo_SysName() const { return bar_.sections; }
    QComboBox* ComboName() const { return bar_.documents; }
    QPushButton* Command1() const { return bar_.load; }

    // A key of the tool bar.
    virtual void runKey(const QString& key) = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // The keys both designers share: "Exit" closes, "SD"/"HD" align the
    // selected boxes, "bz" does nothing; with nothing loaded no other key acts.
    // True when the caller has nothing left to do for `key`.
    bool runSharedKey(const QString& key, bool loaded);
    // The message of a save that failed and changed nothing.
    void showSaveFailed(const QString& error);
    // A save's writes, in one transaction on the account set: true once committed. False when
    // any of them threw, nothing written, with the failure in `error` where given (a database
    // error's own text, else the exception's).
    bool writeInOneTransaction(const std::function<void()>& writes, QString* error);

    Connection& conn_;
    QString setName_;
    DesignerBar bar_;
    LayoutDesignSurface* surface_ = nullptr;
};

}   // namespace qorv::keepdesk
