/*
 * Shows the layout of a document form, with its title, header boxes, grid and sum strip, and lets
 * the user drag the parts with the mouse. Places are kept in twips (places_, labelLeft_,
 * labelTop_, gridRect_, width_, height_), and the widgets are placed from them. Mouse events of
 * the watched widgets pass through eventFilter to pressOn, moveOn and releaseOn, which call the
 * drag methods; these test a new value against its limits before storing it. DesignerDialog puts a
 * toolbar around such a surface, handles the shared keys and wraps the writes of a save in one
 * transaction.
 */
#include "sysadmin/designer/design_surface.h"

#include "common/forms/frame/common_procedures.h"
#include "platform/compat/twips.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialogs.h"

#include <QAction>
#include <QComboBox>
#include <QFont>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace qorv::keepdesk {

namespace {

const QColor kHandleColour(128, 128, 255);

// Both roles are set because a line edit paints its field with Base, while plain widgets and
// labels use Window. A plain widget paints no background of its own until autoFillBackground is
// on.
void setBackground(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::Base, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Gives at most seven significant digits and no trailing zeros: 1234.5678 becomes "1234.568", and
// 1500 stays "1500".
QString twipsText(double v) { return QString::number(v, 'g', 7); }

}   // namespace

LayoutDesignSurface::LayoutDesignSurface(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Pict"));
    setBackground(this, Qt::white);

    // A dummy of the document form's toolbar: no actions, its height is the
    // highest a label or the grid may be dragged to.
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    for (const char* caption : {"打印", "预览", "增加", "修改", "删除", "刷新", "帮助", "退出", "页面设置"})
        toolbar_->addAction(QString::fromUtf8(caption));
    toolbar_->setEnabled(false);

    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("Lab_Title"));
    QFont f(QStringLiteral("宋体"), 15);
    f.setBold(true);
    title_->setFont(f);
    // The title lets the mouse through to the surface until setPrintMode takes this back and makes
    // it draggable.
    title_->setAttribute(Qt::WA_TransparentForMouseEvents);

    grid_ = new LayoutGrid(this);
    grid_->setObjectName(QStringLiteral("WglrGrid"));
    grid_->hide();
    // As a child of the grid's viewport the strip is clipped and hidden together with the grid,
    // and its place counts from the viewport's corner, not the surface's.
    sum_ = new Grid(grid_->viewport());
    sum_->setObjectName(QStringLiteral("HjGrid"));
    sum_->setEnabled(false);
    sum_->hide();
    connect(grid_, &Grid::afterUserResize, this, [this](int, int col) {
        // isHidden() asks whether the strip itself was hidden. isVisible() would also be false
        // while the window around it is not on screen yet, and the widths would then drift apart.
        if (!sum_->isHidden() && col < sum_->cols())
            sum_->setColWidth(col, grid_->colWidth(col));
    });
    // A dragged column is kept from the leading columns and its layout
    // record follows it by the layout grid itself.

    textW_ = makeHandle(QColor(0, 0, 255), Qt::SizeHorCursor, 75, 105);
    textW_->setObjectName(QStringLiteral("Text_W"));
    gridXY_ = makeHandle(kHandleColour, Qt::SizeAllCursor, 105, 105);
    gridXY_->setObjectName(QStringLiteral("Grid_XY"));
    gridW_ = makeHandle(kHandleColour, Qt::SizeHorCursor, 105, 105);
    gridW_->setObjectName(QStringLiteral("Grid_W"));
    gridH_ = makeHandle(kHandleColour, Qt::SizeVerCursor, 105, 105);
    gridH_->setObjectName(QStringLiteral("Grid_H"));
    pictH_ = makeHandle(kHandleColour, Qt::SizeHorCursor, 40, height_);
    pictH_->setObjectName(QStringLiteral("Pict_H"));
    pictW_ = makeHandle(kHandleColour, Qt::SizeVerCursor, width_, 40);
    pictW_->setObjectName(QStringLiteral("Pict_W"));
    for (QWidget* h : {textW_, gridXY_, gridW_, gridH_})
        h->hide();

    panel_ = new QLabel(this);
    panel_->setObjectName(QStringLiteral("label_XY"));
    setBackground(panel_, QColor(224, 224, 224));
    QPalette p = panel_->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 192));
    panel_->setPalette(p);
    panel_->setIndent(twipsToPixels(120));
    panel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    panel_->hide();

    // Pair 0 exists from here on: removePairs spares it, and buildHeaderBoxes refills it instead
    // of making it.
    makePair(0);
    setSurfaceSize(width_, height_);
    placeFrame();
}

QWidget* LayoutDesignSurface::makeHandle(const QColor& colour, Qt::CursorShape cursor, double w, double h)
{
    auto* handle = new QWidget(this);
    setBackground(handle, colour);
    handle->setCursor(cursor);
    handle->resize(twipsToPixels(w), twipsToPixels(h));
    // The filter is what makes a handle draggable: its mouse events arrive in eventFilter with the
    // handle as `watched`.
    handle->installEventFilter(this);
    return handle;
}

void LayoutDesignSurface::placeWidget(QWidget* w, double left, double top, double width, double height)
{
    // The arguments are twips. A side that rounds down to nothing is kept at one pixel, so the
    // widget does not vanish.
    w->setGeometry(twipsToPixels(left), twipsToPixels(top), std::max(1, twipsToPixels(width)),
                   std::max(1, twipsToPixels(height)));
}

// ------------------------------------------------------------- size and frame

void LayoutDesignSurface::setPrintMode()
{
    printMode_ = true;
    // placeGridHandles and placeFrame take their sizes from these two, which is why the frame is
    // placed again at the end.
    handle_ = 75;
    bar_ = 65;
    toolbar_->hide();
    setBackground(this, palette().color(QPalette::Window));
    title_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    title_->setCursor(Qt::SizeAllCursor);
    title_->installEventFilter(this);
    for (QWidget* h : {textW_, gridXY_, gridW_, gridH_})
        setBackground(h, QColor(0, 0, 192));
    // Boxes that already exist become writable here; makePair looks at printMode_ for those made
    // later.
    for (QLineEdit* box : std::as_const(boxes_))
        box->setReadOnly(false);
    placeFrame();
}

void LayoutDesignSurface::setTitlePos(double left, double top)
{
    titleLeft_ = left;
    titleTop_ = top;
    titlePlaced_ = true;
    title_->move(twipsToPixels(left), twipsToPixels(top));
}

void LayoutDesignSurface::centreTitle(double left, double width)
{
    // The label must fit its current text before its width is used. A title 3000 twips wide over a
    // width of 9000 from 0 starts at 0 + 4500 - 1500 = 3000.
    title_->adjustSize();
    setTitlePos(left + width / 2 - pixelsToTwips(title_->width()) / 2, titleTop_);
    // setTitlePos has just set the flag; a title that was merely centred does not count as placed.
    titlePlaced_ = false;
}

void LayoutDesignSurface::setTitleTop(double top)
{
    // Moves the title up or down and leaves titlePlaced_ as it was, unlike setTitlePos.
    titleTop_ = top;
    title_->move(twipsToPixels(titleLeft_), twipsToPixels(top));
}

void LayoutDesignSurface::dragTitle(double dx, double dy)
{
    const double w = pixelsToTwips(title_->width());
    const double h = pixelsToTwips(title_->height());
    double top = titleTop_;
    double left = titleLeft_;
    // Each direction is tested by itself, so a title stopped at one edge still slides along the
    // other. The limit at the right takes off two title widths: on a surface 10000 wide, a title
    // of 2000 has to stay left of 10000 - 4000 - 75 = 5925.
    if (0 <= top + dy && top + dy < height_ - h - 175)
        top += dy;
    if (0 <= left + dx && left + dx < width_ - 2 * w - 75)
        left += dx;
    setTitlePos(left, top);
}

void LayoutDesignSurface::setSurfaceSize(double width, double height)
{
    width_ = width;
    height_ = height;
    resize(twipsToPixels(width), twipsToPixels(height));
}

void LayoutDesignSurface::placeFrame()
{
    // Mind the names: pictW_ is the bar along the bottom edge and changes the height, while pictH_
    // runs down the right edge and changes the width.
    placeWidget(pictW_, 0, height_ - bar_, width_, bar_);
    placeWidget(pictH_, width_ - bar_, 0, bar_, height_);
    // In print mode the title keeps the place it was given; otherwise each change of size centres
    // it again.
    if (!printMode_) {
        centreTitle(0, width_);
        placeWidget(toolbar_, 0, 0, width_, toolbarHeight());
    }
    // Raised after the rest is placed, so that no box or label covers the bars.
    pictW_->raise();
    pictH_->raise();
}

void LayoutDesignSurface::setTitle(const QString& title)
{
    title_->setText(title);
    title_->adjustSize();
}

// ---------------------------------------------------------------- header boxes

void LayoutDesignSurface::makePair(int i)
{
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("TsLabel_%1").arg(i));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setCursor(Qt::SizeAllCursor);
    // Both halves of a pair are watched: the label for dragging, the box for focus and double
    // clicks.
    label->installEventFilter(this);
    auto* box = new QLineEdit(this);
    box->setObjectName(QStringLiteral("LrText_%1").arg(i));
    box->setReadOnly(!printMode_);
    if (printMode_) {
        QFont f(QStringLiteral("宋体"));
        f.setPointSizeF(7.5);
        box->setFont(f);
    }
    setBackground(box, Qt::white);
    box->installEventFilter(this);
    labels_.insert(i, label);
    boxes_.insert(i, box);
    // A child added to a window that is already on screen stays hidden until it is shown
    // explicitly.
    label->show();
    box->show();
}

void LayoutDesignSurface::removePairs()
{
    // keys() returns a copy, so entries may be taken out of the map inside the loop. All maps must
    // lose the index together: alignSelected walks places_ and reaches for the box and label of
    // each selected index.
    for (int i : boxes_.keys()) {
        if (i == 0)
            continue;
        delete boxes_.take(i);
        delete labels_.take(i);
        places_.remove(i);
        labelLeft_.remove(i);
        labelTop_.remove(i);
        selected_.remove(i);
    }
    if (current_ != 0)
        current_ = 0;
    // The width handle belonged to the former current box; it returns with the next setCurrentBox.
    textW_->hide();
}

double LayoutDesignSurface::labelWidth(int i) const
{
    return labels_.contains(i) ? pixelsToTwips(labels_[i]->width()) : 0;
}

double LayoutDesignSurface::labelHeight(int i) const
{
    return labels_.contains(i) ? pixelsToTwips(labels_[i]->height()) : 0;
}

QMap<int, double> LayoutDesignSurface::labelOffsets() const
{
    QMap<int, double> offsets;
    // The distance from a label's left edge to that of its box: for a label 600 wide, placed as
    // buildHeaderBoxes does it, this is 600 + 20 = 620 twips.
    for (auto it = places_.cbegin(); it != places_.cend(); ++it)
        offsets.insert(it.key(), it->left - labelLeft_.value(it.key()));
    return offsets;
}

void LayoutDesignSurface::buildHeaderBoxes(const TextLayout& layout, double boxHeight)
{
    removePairs();
    highest_ = std::max(0, layout.boxCount);
    for (int i = 0; i <= layout.boxCount; ++i) {
        // The loop includes boxCount itself, and gaps in the numbering are passed over.
        if (!layout.hasBox(i))
            continue;
        const HeaderBoxLayout& row = layout.box(i);
        if (i > 0)
            makePair(i);
        boxes_[i]->setVisible(row.Visible);
        labels_[i]->setVisible(row.Visible);
        boxes_[i]->clear();
        // A stored length of 0 stands for no limit. 32767 is the default of QLineEdit, whereas a
        // maximum of 0 would let nothing be entered.
        boxes_[i]->setMaxLength(row.TextLength != 0 ? row.TextLength : 32767);
        // A positive boxHeight overrides the stored height of the boxes; with 0 each keeps its
        // own.
        places_[i] = {double(row.TextLeft), double(row.TextTop), double(row.TextWidth),
                      boxHeight > 0 ? boxHeight : double(row.TextHeight)};
        labels_[i]->setText(row.Name.trimmed() + QStringLiteral(":"));
        // The label needs its final size before its place is worked out. With TextLeft 2000 and a
        // label 600 wide its left is 2000 - 600 - 20 = 1380; with TextTop 1000, TextHeight 300 and
        // a label 240 high its top is 1000 + 30 - 30 = 1000.
        labels_[i]->adjustSize();
        placeBox(i);
        labelLeft_[i] = row.TextLeft - labelWidth(i) - 20;
        labelTop_[i] = row.TextTop + (row.TextHeight - labelHeight(i)) / 2 - 30;
        placeLabel(i);
        // Pair 0 may still be marked from the layout shown before, so the mark and its colour are
        // reset for each pair.
        setSelected(i, false);
    }
    // Tab order follows the text_index order.
    QWidget* previous = nullptr;
    for (QLineEdit* box : std::as_const(boxes_)) {
        if (previous)
            setTabOrder(previous, box);
        previous = box;
    }
}

void LayoutDesignSurface::placeBox(int i)
{
    const BoxPlace& p = places_[i];
    placeWidget(boxes_[i], p.left, p.top, p.width, p.height);
}

void LayoutDesignSurface::placeLabel(int i)
{
    labels_[i]->move(twipsToPixels(labelLeft_[i]), twipsToPixels(labelTop_[i]));
}

void LayoutDesignSurface::setCurrentBox(int i)
{
    // An index without a box is ignored, among them the -1 that a failed lookup gives.
    if (!hasBox(i))
        return;
    current_ = i;
    const BoxPlace& p = places_[i];
    const double h = printMode_ ? 75 : 105;
    // The handle sits on the box's right edge, centred on its height: for a top of 1000, a height
    // of 300 and a handle of 105 its top is 1000 + 150 - 52.5 = 1097.5.
    placeWidget(textW_, p.left + p.width, p.top + p.height / 2 - h / 2, 75, h);
    textW_->show();
    textW_->raise();
}

void LayoutDesignSurface::dragLabel(int i, double dx, double dy)
{
    if (!hasBox(i))
        return;
    BoxPlace& p = places_[i];
    const double newTop = labelTop_[i] + dy;
    // The two directions are tested separately, and the panel moves just with the part of the step
    // that was accepted. Upwards the label stops at the toolbar's height.
    if (toolbarHeight() <= newTop && newTop < height_ - labelHeight(i) - 175) {
        labelTop_[i] = newTop;
        movePanel(0, dy);
        p.top = newTop - 30;   // the box keeps the label's offset
    }
    const double newLeft = labelLeft_[i] + dx;
    // The limit leaves room for the box as well as the label: on a surface 9000 wide, with a box
    // of 2000 and a label of 600, the label's left stays below 9000 - 2000 - 600 - 75 = 6325.
    if (0 <= newLeft && newLeft < width_ - p.width - labelWidth(i) - 75) {
        labelLeft_[i] = newLeft;
        movePanel(dx, 0);
        p.left = newLeft + labelWidth(i) + 20;
    }
    placeLabel(i);
    placeBox(i);
    // The width handle sits on the current box and has to follow when that box moves.
    if (i == current_ && textW_->isVisible())
        setCurrentBox(i);
    panel_->setText(QStringLiteral("X=") + twipsText(labelLeft_[i]) + QStringLiteral(",Y=") + twipsText(p.top));
}

void LayoutDesignSurface::dragBoxWidth(double dx)
{
    if (!hasBox(current_))
        return;
    BoxPlace& p = places_[current_];
    const double newWidth = p.width + dx;
    // The right edge stays more than 100 twips inside the surface: a box at 3000 on a surface 9000
    // wide can grow to just under 5900. A step beyond that changes nothing.
    if (0 < newWidth && newWidth < width_ - p.left - 100) {
        p.width = newWidth;
        placeBox(current_);
        setCurrentBox(current_);
        showPanel(p.left + p.width / 2, p.top + 200, QStringLiteral("TextBox宽度=") + twipsText(newWidth));
    }
}

bool LayoutDesignSurface::isSelected(int i) const { return selected_.value(i, false); }

void LayoutDesignSurface::setSelected(int i, bool selected)
{
    selected_[i] = selected;
    setBackground(boxes_[i], selected ? selectionColour() : QColor(Qt::white));
}

void LayoutDesignSurface::toggleSelected(int i)
{
    if (hasBox(i))
        setSelected(i, !isSelected(i));
}

namespace {
// The selected box with the smallest top; the lowest index among equal tops.
int referenceBox(const QMap<int, BoxPlace>& places, const QMap<int, bool>& selected)
{
    int ref = -1;
    for (auto it = places.cbegin(); it != places.cend(); ++it) {
        if (!selected.value(it.key(), false))
            continue;
        // QMap runs through its keys in ascending order, and the strict comparison keeps the
        // earlier box on a tie.
        if (ref < 0 || it->top < places[ref].top)
            ref = it.key();
    }
    return ref;
}
}   // namespace

// `side` selects the member of BoxPlace to align, so lefts and tops share one loop, and
// placeLabelAt sets the matching coordinate of the label. The topmost selected box is the
// reference in both cases: aligning lefts takes over its left too. With nothing selected, nothing
// moves.
void LayoutDesignSurface::alignSelected(double BoxPlace::*side, const std::function<void(int, double)>& placeLabelAt)
{
    const int ref = referenceBox(places_, selected_);
    if (ref < 0)
        return;
    const double at = places_[ref].*side;
    for (int i : places_.keys()) {
        if (!isSelected(i))
            continue;
        places_[i].*side = at;
        placeLabelAt(i, at);
        placeBox(i);
        placeLabel(i);
        // The marks are used up by the alignment, so the next one starts with a new selection.
        setSelected(i, false);
    }
}

void LayoutDesignSurface::alignSelectedLefts()
{
    // Keeps the gap of 20 twips between label and box that buildHeaderBoxes and dragLabel use as
    // well.
    alignSelected(&BoxPlace::left, [this](int i, double left) { labelLeft_[i] = left - labelWidth(i) - 20; });
}

void LayoutDesignSurface::alignSelectedTops()
{
    // The counterpart of dragLabel, which sets the box 30 above its label: a box top of 1000 puts
    // the label at 1030.
    alignSelected(&BoxPlace::top, [this](int i, double top) { labelTop_[i] = top + 30; });
}

// ------------------------------------------------------------------------ grid

void LayoutDesignSurface::setGridShown(bool shown)
{
    gridShown_ = shown;
    grid_->setVisible(shown);
    for (QWidget* h : {gridXY_, gridW_, gridH_})
        h->setVisible(shown);
    if (shown)
        placeGridHandles();
}

void LayoutDesignSurface::setGridRect(const QRectF& twips)
{
    gridRect_ = twips;
    // The grid and its three handles are placed from the same rectangle, so a change of gridRect_
    // should go through here to keep them together.
    placeWidget(grid_, twips.left(), twips.top(), twips.width(), twips.height());
    placeGridHandles();
}

bool LayoutDesignSurface::loadGrid(Connection& conn, const QString& gridCode)
{
    const QVariant n = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM xt_grid WHERE Grid_Code = ?"), {gridCode});
    // A code without rows means that the document has no grid: grid and handles are hidden, and
    // gridRect_ keeps its former value.
    if (n.toInt() == 0) {
        setGridShown(false);
        return false;
    }
    // The layout's own geometry is taken from the settings row in twips; the
    // grid widget is only placed from it.
    GridLayoutOptions options;
    options.applyGeometry = false;
    grid_->loadLayout(conn, gridCode, options);
    const RecordSet rs =
        conn.query(QStringLiteral("SELECT GridType, GridLeft, GridTop, GridWidth, GridHeight FROM xt_grid "
                                  "WHERE Grid_Code = ? ORDER BY ColId"),
                   {gridCode}, 1);
    // The geometry is read from the first row by ColId, and just when its GridType is 1. Otherwise
    // the grid appears in the rectangle it had before.
    if (!rs.isEmpty() && rs.first().toInt("GridType") == 1)
        gridRect_ = QRectF(rs.first().toDouble("GridLeft"), rs.first().toDouble("GridTop"),
                           rs.first().toDouble("GridWidth"), rs.first().toDouble("GridHeight"));
    setGridShown(true);
    setGridRect(gridRect_);
    return true;
}

void LayoutDesignSurface::fitGridRows()
{
    const GridSettings& s = grid_->layout().settings;
    const int fixed = grid_->fixedRows();
    if (s.DataRowHeight <= 0) {   // no data row height: no data rows to fit
        grid_->setRows(fixed);
        return;
    }
    // The height left below the title rows, each counted as high as row 0. With a grid height of
    // 3000, two title rows of 300 and a data row height of 350, 2400 is free and m is 6.
    const double free = gridRect_.height() - fixed * grid_->rowHeight(0);
    const int m = int(std::floor(free / s.DataRowHeight));
    if (m <= 0) {
        grid_->setRows(fixed);
        return;
    }
    // From here on rows are added but not removed; a caller that wants fewer has to cut the grid
    // back first, as refitGrid does.
    if (grid_->rows() < fixed + m)
        grid_->setRows(fixed + m);
    for (int r = fixed; r < grid_->rows(); ++r)
        grid_->setRowHeight(r, int(std::lround(s.DataRowHeight)));
}

void LayoutDesignSurface::setupSumStrip()
{
    const GridSettings& s = grid_->layout().settings;
    if (!s.ShowSumGrid || s.DataRowHeight <= 0) {
        sum_->hide();
        return;
    }
    sum_->setFixedRows(0);
    sum_->setFixedCols(0);
    sum_->setRows(1);
    // The strip repeats the grid's columns with their visibility, width, alignment and format, so
    // it has to be set up after the grid's layout is loaded.
    sum_->setCols(grid_->cols());
    for (int c = 0; c < grid_->cols(); ++c) {
        sum_->setColHidden(c, grid_->colHidden(c));
        sum_->setColWidth(c, grid_->colWidth(c));
        sum_->setColAlignment(c, grid_->colAlignment(c));
        sum_->setColFormat(c, grid_->colFormat(c));
    }
    // Starts at the same first column as a grid that is scrolled sideways, so the columns stay in
    // line.
    sum_->setLeftCol(grid_->leftCol());
    if (s.BeginCol < sum_->cols()) {
        sum_->setTextMatrix(0, s.BeginCol, QStringLiteral("合  计"));
        sum_->setColAlignment(s.BeginCol, Grid::AlignCenterTop);
    }
    const int fixedHeight = int(std::lround(gridRect_.height() - grid_->fixedRows() * grid_->rowHeight(0)));
    const int rowHeight = int(std::lround(s.DataRowHeight));
    // The strip covers AssistantRows data rows plus the rest that no whole row fills, so its top
    // edge falls on a row boundary. With a fixedHeight of 2400, a row height of 350 and one such
    // row it is 350 + 2400 % 350 = 650 high, which leaves exactly five rows above it.
    sumHeight_ = s.AssistantRows.toInt() * s.DataRowHeight + (rowHeight > 0 ? fixedHeight % rowHeight : 0);
    sum_->setRowHeight(0, int(std::lround(sumHeight_)));
    placeWidget(sum_, 0, gridRect_.height() - sumHeight_, gridRect_.width(), sumHeight_);
    sum_->show();
}

void LayoutDesignSurface::placeGridHandles()
{
    const QRectF& g = gridRect_;
    // This handle stands outside the grid, to the left of its top corner, so its own left is
    // g.left() - handle_; dragGridMove and the panel count from there.
    placeWidget(gridXY_, g.left() - handle_, g.top(), handle_, handle_);
    placeWidget(gridW_, g.left() + g.width(), g.top() + g.height() / 2 - 50, handle_, handle_);
    placeWidget(gridH_, g.left() + g.width() / 2 - 50, g.top() + g.height(), handle_, handle_);
    for (QWidget* h : {gridXY_, gridW_, gridH_})
        h->raise();
}

void LayoutDesignSurface::dragGridMove(double dx, double dy)
{
    QRectF g = gridRect_;
    const double handleTop = g.top() + dy;
    if (toolbarHeight() <= handleTop && handleTop < height_ - 150) {
        // moveTop and moveLeft shift the rectangle and keep its size, whereas setTop and setLeft
        // would stretch it.
        g.moveTop(handleTop);
        movePanel(0, dy);
    }
    const double handleLeft = g.left() - handle_ + dx;
    // It is the handle that must stay on the surface: with a handle_ of 75 the grid's left cannot
    // fall below 75, or the grid could no longer be grabbed.
    if (0 <= handleLeft && handleLeft < width_ - 200) {
        g.moveLeft(handleLeft + handle_);
        movePanel(dx, 0);
    }
    setGridRect(g);
    panel_->setText(QStringLiteral("X=") + twipsText(g.left() - handle_) + QStringLiteral(",Y=") + twipsText(g.top()));
}

void LayoutDesignSurface::dragGridWidth(double dx)
{
    const double newWidth = gridRect_.width() + dx;
    if (0 < newWidth && newWidth < width_ - gridRect_.left() - 100) {
        QRectF g = gridRect_;
        g.setWidth(newWidth);
        setGridRect(g);
        panel_->setText(QStringLiteral("网格宽度=") + twipsText(newWidth));
    }
}

void LayoutDesignSurface::dragGridHeight(double dy)
{
    const double newHeight = gridRect_.height() + dy;
    // The grid has to stay higher than its title rows and two data rows. With one title row of 300
    // and data rows of 350 the height must exceed 300 + 2 * 350 = 1000. With two title rows, row 2
    // is the first data row.
    const double minimum = grid_->fixedRows() <= 1
        ? grid_->rowHeight(0) + 2.0 * grid_->rowHeight(1)
        : grid_->rowHeight(0) + grid_->rowHeight(1) + 2.0 * grid_->rowHeight(2);
    if (newHeight > minimum && gridRect_.top() + newHeight < height_ - 130) {
        QRectF g = gridRect_;
        g.setHeight(newHeight);
        setGridRect(g);
        panel_->setText(QStringLiteral("网格高度=") + twipsText(newHeight));
    }
}

void LayoutDesignSurface::refitGrid()
{
    // Dropping the data rows first lets their number shrink after the grid was made lower.
    grid_->setRows(grid_->fixedRows());
    fitGridRows();
    setupSumStrip();
}

// ------------------------------------------------------------------- edge bars

void LayoutDesignSurface::dragRightBar(double dx)
{
    const double newWidth = width_ + dx;
    // A drag past the limit is dropped whole, not cut to it: with a windowWidth_ of 12000, a new
    // width of 11950 leaves the surface as it was.
    if (0 < newWidth && newWidth < windowWidth_ - 100) {
        setSurfaceSize(newWidth, height_);
        placeFrame();
    }
}

void LayoutDesignSurface::dragBottomBar(double dy)
{
    const double newHeight = height_ + dy;
    if (0 < newHeight && newHeight < windowHeight_ - 500) {
        setSurfaceSize(width_, newHeight);
        // The bars, the toolbar and the centred title are laid out from width_ and height_, so
        // this has to follow setSurfaceSize.
        placeFrame();
    }
}

// ---------------------------------------------------------------------- mouse

void LayoutDesignSurface::showPanel(double left, double top, const QString& text)
{
    // Kept in twips beside the widget, so that movePanel can add up small steps without the
    // rounding of pixel positions.
    panelRect_ = QRectF(left, top, 1875, 285);
    placeWidget(panel_, left, top, 1875, 285);
    panel_->setText(text);
    panel_->show();
    panel_->raise();
}

void LayoutDesignSurface::movePanel(double dx, double dy)
{
    panelRect_.translate(dx, dy);
    placeWidget(panel_, panelRect_.left(), panelRect_.top(), 1875, 285);
}

void LayoutDesignSurface::pressOn(QObject* element, const QPoint& pos)
{
    // Set before the early return below, because the title is dragged too, just without a panel.
    dragging_ = true;
    grab_ = pos;
    if (element == title_)
        return;   // no panel for the title
    // The cast gives null for a handle, which no entry holds, so key() falls back to -1 for
    // anything that is not a header label.
    const int label = labels_.key(qobject_cast<QLabel*>(element), -1);
    if (label >= 0) {
        showPanel(labelLeft_[label] + 200, labelTop_[label] + 200,
                  QStringLiteral("X=") + twipsText(labelLeft_[label]) + QStringLiteral(",Y=")
                      + twipsText(places_[label].top));
    } else if (element == textW_ && hasBox(current_)) {
        const BoxPlace& p = places_[current_];
        showPanel(p.left + p.width / 2, p.top + 200, QStringLiteral("TextBox宽度=") + twipsText(p.width));
    } else if (element == gridXY_) {
        showPanel(gridRect_.left() - handle_ + 200, gridRect_.top() + 200,
                  QStringLiteral("X=") + twipsText(gridRect_.left() - handle_) + QStringLiteral(",Y=")
                      + twipsText(gridRect_.top()));
    } else if (element == gridW_) {
        showPanel(gridRect_.right() - 1875, gridRect_.top() + gridRect_.height() / 2 - 50 + 200,
                  QStringLiteral("网格宽度=") + twipsText(gridRect_.width()));
    } else if (element == gridH_) {
        showPanel(gridRect_.left() + gridRect_.width() / 2 - 50 + 200, gridRect_.bottom() + 200,
                  QStringLiteral("网格高度=") + twipsText(gridRect_.height()));
    }
}

void LayoutDesignSurface::moveOn(QObject* element, const QPoint& pos)
{
    if (!dragging_)
        return;
    // Positions are relative to the dragged widget, which follows the mouse, so the distance from
    // grab_ is the step since the last accepted move. When a limit refuses a step the widget
    // stays, and the distance grows until the mouse comes back.
    const double dx = pixelsToTwips(pos.x() - grab_.x());
    const double dy = pixelsToTwips(pos.y() - grab_.y());
    const int label = labels_.key(qobject_cast<QLabel*>(element), -1);
    if (label >= 0)
        dragLabel(label, dx, dy);
    else if (element == title_)
        dragTitle(dx, dy);
    else if (element == textW_)
        dragBoxWidth(dx);
    else if (element == gridXY_)
        dragGridMove(dx, dy);
    else if (element == gridW_)
        dragGridWidth(dx);
    else if (element == gridH_)
        dragGridHeight(dy);
}

void LayoutDesignSurface::releaseOn(QObject* element, const QPoint& pos)
{
    if (!dragging_)
        return;
    dragging_ = false;
    panel_->hide();
    // moveOn leaves the two edge bars where they are, so for them this distance is the whole drag,
    // and the surface is resized once, at the release.
    const double dx = pixelsToTwips(pos.x() - grab_.x());
    const double dy = pixelsToTwips(pos.y() - grab_.y());
    if (element == pictH_)
        dragRightBar(dx);
    else if (element == pictW_)
        dragBottomBar(dy);
    else if (element == gridH_ && -dy < gridRect_.height())
        refitGrid();
}

bool LayoutDesignSurface::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        // A press on a header box is passed on, since the line edit needs it for focus and cursor.
        // On the other watched widgets a left press starts a drag and is consumed.
        if (me->button() == Qt::LeftButton && !qobject_cast<QLineEdit*>(watched)) {
            pressOn(watched, me->position().toPoint());
            return true;
        }
        break;
    }
    case QEvent::MouseMove:
        if (!qobject_cast<QLineEdit*>(watched) && dragging_) {
            moveOn(watched, static_cast<QMouseEvent*>(event)->position().toPoint());
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (!qobject_cast<QLineEdit*>(watched) && dragging_) {
            releaseOn(watched, static_cast<QMouseEvent*>(event)->position().toPoint());
            return true;
        }
        break;
    case QEvent::MouseButtonDblClick:
        // Marks or unmarks the box for alignment. Consuming the event keeps the line edit from
        // selecting a word.
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            toggleSelected(boxes_.key(box, -1));
            return true;
        }
        break;
    case QEvent::FocusIn:
        // Makes the focused box the one that the width handle works on. The event goes on, so the
        // box still handles its focus itself.
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            setCurrentBox(boxes_.key(box, -1));
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

DesignerBar makeDesignerBar(QWidget& window, const QString& objectName, const QString& accountSetName,
                            const std::vector<DesignerKey>& keys, const std::function<void(const QString&)>& run)
{
    window.setObjectName(objectName);
    window.setWindowTitle(accountSetName + QStringLiteral("/单据处理"));
    if (window.parentWidget())
        window.setWindowIcon(window.parentWidget()->windowIcon());

    DesignerBar bar;
    bar.toolbar = new QToolBar(&window);
    bar.toolbar->setObjectName(QStringLiteral("SzToolbar"));
    bar.sections = new QComboBox(&window);
    bar.sections->setObjectName(QStringLiteral("Imgcbo_SysName"));
    bar.sections->setMinimumWidth(180);
    bar.documents = new QComboBox(&window);
    bar.documents->setObjectName(QStringLiteral("ComboName"));
    bar.documents->setMinimumWidth(180);
    bar.load = new QPushButton(QStringLiteral("确定"), &window);
    bar.load->setObjectName(QStringLiteral("Command1"));
    for (const DesignerKey& k : keys) {
        QAction* a = bar.toolbar->addAction(QString::fromUtf8(k.caption));
        const QString key = QString::fromLatin1(k.key);
        a->setObjectName(key);
        // The first character is read without a null test, so a key without a tooltip needs an
        // empty string, not a null pointer.
        if (*k.toolTip)
            a->setToolTip(QString::fromUtf8(k.toolTip));
        // run and key are captured by value, because the key is pressed long after this call and
        // its references have ended.
        QObject::connect(a, &QAction::triggered, &window, [run, key] { run(key); });
    }
    bar.toolbar->addSeparator();
    bar.toolbar->addWidget(bar.sections);
    bar.toolbar->addWidget(bar.documents);
    bar.toolbar->addWidget(bar.load);
    return bar;
}

void layOutDesigner(QWidget& window, QToolBar* toolbar, QWidget* surface, QComboBox& sections, Connection& conn)
{
    auto* scroll = new QScrollArea(&window);
    scroll->setWidget(surface);
    // The surface sets its own size; with resizing on, the scroll area would stretch it to the
    // visible part. setWidget has made the scroll area its owner.
    scroll->setWidgetResizable(false);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolbar);
    layout->addWidget(scroll, 1);

    FillSysCodeCombo(sections, conn);
    // Starts with no section chosen, so that the choice is left to the user.
    sections.setCurrentIndex(-1);
}

bool listSectionDocuments(QComboBox& documents, const QComboBox& sections, int index, Connection& conn)
{
    documents.clear();
    if (index < 0)
        return false;
    // The first character of the trimmed item data is not part of the code: "X12" looks up "12".
    const QString code = sections.itemData(index).toString().trimmed().mid(1);
    try {
        const RecordSet rs = conn.query(
            QStringLiteral("SELECT BillName FROM xt_BillDesign WHERE system_code = ? ORDER BY BillCode"), {code});
        for (const Row& row : rs)
            documents.addItem(row.string("BillName"));
    } catch (const DbError&) {
        // Nothing listed; the window stays usable.
    }
    // An empty section and a failed query end alike: false tells the caller that there is no
    // document to choose.
    if (documents.count() == 0)
        return false;
    documents.setCurrentIndex(0);
    return true;
}

DesignerDialog::DesignerDialog(Connection& conn, const QString& accountSetName, const QString& objectName,
                               std::initializer_list<DesignerKey> ownKeys, QWidget* parent)
    : QDialog(parent), conn_(conn), setName_(accountSetName)
{
    std::vector<DesignerKey> keys {{"竖对", "SD"}, {"横对", "HD"},   {"保存", "Save"},
                                   {"刷新", "sx"}, {"表头", "Item"}, {"表项", "bx"}};
    // A dialog's own keys stand between the shared ones and the closing pair 帮助 and 退出.
    keys.insert(keys.end(), ownKeys);
    keys.push_back({"帮助", "bz"});
    keys.push_back({"退出", "Exit"});
    bar_ = makeDesignerBar(*this, objectName, setName_, keys, [this](const QString& key) { runKey(key); });
}

void DesignerDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The place where the surface begins inside the dialog; what lies right of it and below it is
    // the room the surface may take. mapTo works only towards an ancestor, so surface_ must be set
    // and laid out in this dialog before the first resize.
    const QPoint corner = surface_->mapTo(this, QPoint(0, 0));
    surface_->setWindowLimits(pixelsToTwips(width() - corner.x()), pixelsToTwips(height() - corner.y()));
}

bool DesignerDialog::runSharedKey(const QString& key, bool loaded)
{
    if (key == QLatin1String("Exit")) {
        close();
        return true;
    }
    // True means that nothing is left for the caller to do. Without a loaded layout each key but
    // Exit ends here, so the keys handled after a false result can count on one.
    if (key == QLatin1String("bz") || !loaded)
        return true;
    if (key == QLatin1String("SD")) {
        surface_->alignSelectedLefts();
        return true;
    }
    if (key == QLatin1String("HD")) {
        surface_->alignSelectedTops();
        return true;
    }
    return false;
}

void DesignerDialog::showSaveFailed(const QString& error)
{
    ShowMsg(QStringLiteral("系统管理"), QStringLiteral("保存失败,布局未改变!\n") + error, kMsgOk, kIconError, this);
}

bool DesignerDialog::writeInOneTransaction(const std::function<void()>& writes, QString* error)
{
    try {
        Transaction tx(conn_);
        // An exception in the writes skips the commit, and tx is destroyed before the handler asks
        // for the error text. The caller may pass a null `error` when the text is not wanted.
        writes();
        tx.commit();
    } catch (const std::exception& e) {
        if (error)
            *error = failureText(e);
        return false;
    }
    return true;
}

void DesignerDialog::keyPressEvent(QKeyEvent* event)
{
    // The dialog gets the keys that the focused child left unhandled; an apostrophe among them is
    // swallowed.
    if (event->text() == QLatin1String("'"))
        return;
    // Enter moves on to the next control. Passed to QDialog, it could press a default button
    // instead.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

}   // namespace qorv::keepdesk
