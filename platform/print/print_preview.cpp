/*
 * Shows one or two pages of a print document in a scrollable view and keeps page, zoom and scroll
 * bars in step. The document, the current page and the zoom mode are shared state, which scaleFor
 * combines with the viewport size into the pixels per twip that updateScrollBars and paintEvent
 * both use. Methods that change page or zoom therefore set the state first, then the scroll bar
 * ranges, then ask for a repaint, and signal last. Page numbers count from 1 here, with 0 for no
 * page, while the document's own index counts from 0.
 */
#include "platform/print/print_preview.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <cmath>

#include "platform/print/print_document.h"

namespace qorv {

namespace {
// Grey space around and between pages, pixels.
constexpr int kGap = 12;
}   // namespace

PrintPreview::PrintPreview(QWidget* parent) : QAbstractScrollArea(parent)
{
    viewport()->setBackgroundRole(QPalette::Dark);
    // paintEvent draws only the sheets, so the colour around them comes from this automatic fill,
    // also when no document is set.
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
}

PrintPreview::~PrintPreview() = default;

// The pointer is read again at later paints, so the document must stay alive while it is set; null
// empties the view.
void PrintPreview::setDocument(const PrintDocument* doc)
{
    doc_ = doc;
    refresh();
}

void PrintPreview::refresh()
{
    const int count = pageCount();
    const int old = page_;
    // A first document moves page_ from 0 to 1; one that shrinks from 8 pages to 3 while page 5 is
    // shown moves it to 3. Zero pages are handled apart because clamp(page_, 1, 0) is undefined.
    if (count == 0)
        page_ = 0;
    else
        page_ = std::clamp(page_, 1, count);
    updateScrollBars();
    viewport()->update();
    if (page_ != old)
        emit currentPageChanged(page_);
}

int PrintPreview::pageCount() const { return doc_ ? doc_->pageCount() : 0; }

void PrintPreview::setZoomMode(ZoomMode mode)
{
    mode_ = mode;
    // setZoomLimits leaves percent_ alone in the fitting modes, so it may lie outside the limits
    // until Percent mode comes back.
    if (mode == ZoomMode::Percent)
        percent_ = std::clamp(percent_, zoomMin_, zoomMax_);
    updateScrollBars();
    viewport()->update();
    emit zoomChanged();
}

void PrintPreview::setZoom(double percent)
{
    percent_ = std::clamp(percent, zoomMin_, zoomMax_);
    mode_ = ZoomMode::Percent;
    updateScrollBars();
    viewport()->update();
    emit zoomChanged();
}

void PrintPreview::setZoomLimits(double minPercent, double maxPercent)
{
    if (minPercent <= 0 || maxPercent < minPercent)
        return;
    zoomMin_ = minPercent;
    zoomMax_ = maxPercent;
    if (mode_ == ZoomMode::Percent)
        setZoom(percent_);
}

QSizeF PrintPreview::pageSizeTwips(int page) const
{
    if (doc_ && page >= 1 && page <= doc_->pageCount())
        return doc_->page(page - 1).size;
    if (doc_)
        return {doc_->pageWidth(), doc_->pageHeight()};
    // Without a document a fixed size still gives scaleFor something other than zero to divide by.
    return {11906, 16838};
}

// The last page stands alone: with 5 pages, page 4 shows 4 and 5, page 5 only itself. nextPage
// still moves by one page, so 1 and 2 are followed by 2 and 3.
int PrintPreview::pagesShown() const { return mode_ == ZoomMode::TwoPages && page_ + 1 <= pageCount() ? 2 : 1; }

double PrintPreview::scaleFor() const
{
    // Pixels per twip at 100 %: the screen's own size of a twip.
    const double real = logicalDpiX() / 1440.0;
    const QSizeF page = pageSizeTwips(page_);
    const QSize area = viewport()->size();
    // A viewport narrower than its two margins counts as one pixel. At 824 pixels w is 800, so a
    // page 11906 twips wide gets a scale of 0.0672, which zoom() reports as about 100.8 % on a 96
    // dpi screen.
    const double w = std::max(1, area.width() - 2 * kGap);
    const double h = std::max(1, area.height() - 2 * kGap);
    switch (mode_) {
    case ZoomMode::PageWidth: return w / page.width();
    case ZoomMode::WholePage: return std::min(w / page.width(), h / page.height());
    case ZoomMode::TwoPages: {
        const double both = 2 * page.width();
        // The gap between the two sheets is not theirs to fill. The scale stays that of two pages
        // when only the last one is shown, so turning to it does not change the size.
        return std::min((w - kGap) / both, h / page.height());
    }
    case ZoomMode::Percent: break;
    }
    return real * percent_ / 100.0;
}

double PrintPreview::zoom() const { return scaleFor() / (logicalDpiX() / 1440.0) * 100.0; }

void PrintPreview::updateScrollBars()
{
    const double s = scaleFor();
    const QSizeF page = pageSizeTwips(page_);
    const int n = pagesShown();
    // Two pages have three gaps: left, between and right. A content 1000 pixels wide in a view of
    // 800 gives the range 0 to 200; content that fits gives 0 to 0.
    const int contentW = int(std::ceil(page.width() * s * n + kGap * (n + 1)));
    const int contentH = int(std::ceil(page.height() * s + 2 * kGap));
    const QSize area = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, contentW - area.width()));
    horizontalScrollBar()->setPageStep(area.width());
    verticalScrollBar()->setRange(0, std::max(0, contentH - area.height()));
    verticalScrollBar()->setPageStep(area.height());
}

void PrintPreview::setCurrentPage(int page)
{
    const int count = pageCount();
    if (count == 0)
        return;
    page = std::clamp(page, 1, count);
    // Stepping past either end is clamped back to the page shown and stops here, without a repaint
    // or a signal.
    if (page == page_)
        return;
    page_ = page;
    verticalScrollBar()->setValue(0);
    updateScrollBars();
    viewport()->update();
    emit currentPageChanged(page_);
}

void PrintPreview::firstPage() { setCurrentPage(1); }
void PrintPreview::previousPage() { setCurrentPage(page_ - 1); }
void PrintPreview::nextPage() { setCurrentPage(page_ + 1); }
void PrintPreview::lastPage() { setCurrentPage(pageCount()); }

void PrintPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    if (!doc_ || page_ == 0)
        return;
    const double s = scaleFor();
    const int n = pagesShown();
    const QSize area = viewport()->size();
    const QSizeF page = pageSizeTwips(page_);
    // Only the inner gap is counted here; the outer margins are added in the comparison below,
    // which matches the width in updateScrollBars.
    const double contentW = page.width() * s * n + kGap * (n - 1);
    // Centre the pages when they are smaller than the view.
    double x0 =
        contentW + 2 * kGap < area.width() ? (area.width() - contentW) / 2.0 : kGap - horizontalScrollBar()->value();
    const double contentH = page.height() * s;
    // A sheet too tall for the view starts one gap down, less the scroll position: scrolled by 50
    // pixels, its top is at 12 - 50 = -38.
    const double y0 =
        contentH + 2 * kGap < area.height() ? (area.height() - contentH) / 2.0 : kGap - verticalScrollBar()->value();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    double x = x0;
    for (int i = 0; i < n; ++i) {
        const int p = page_ + i;
        const QSizeF size = pageSizeTwips(p);
        const QRectF sheet(x, y0, size.width() * s, size.height() * s);
        // The shadow goes first, so that the white sheet leaves only its right and bottom edges
        // visible.
        painter.fillRect(sheet.translated(3, 3), QColor(0, 0, 0, 80));
        painter.fillRect(sheet, Qt::white);
        painter.save();
        painter.setClipRect(sheet);
        // Moving comes before scaling because topLeft is in pixels; from the scale on, the page
        // draws in twips. The restore below brings back pixels and lifts the clip for the next
        // sheet.
        painter.translate(sheet.topLeft());
        painter.scale(s, s);
        // Fonts are made for the device's resolution: the painter's scale is
        // the rest of the way from twips to pixels.
        doc_->renderPage(painter, p - 1);
        painter.restore();
        x += sheet.width() + kGap;
    }
}

void PrintPreview::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

// A press that is not accepted goes on to the parent widget, so only the left button is kept for
// the click that the release reports.
void PrintPreview::mousePressEvent(QMouseEvent* event) { event->setAccepted(event->button() == Qt::LeftButton); }

void PrintPreview::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        event->accept();
        emit pageClicked();
        return;
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

// Page keys turn whole pages instead of scrolling. Home and End act only with Ctrl; without it
// they go to the base class like other keys.
void PrintPreview::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageDown: nextPage(); return;
    case Qt::Key_PageUp: previousPage(); return;
    case Qt::Key_Home:
        if (event->modifiers() & Qt::ControlModifier) {
            firstPage();
            return;
        }
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier) {
            lastPage();
            return;
        }
        break;
    default: break;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

// paintEvent reads the scroll bars itself, so a full repaint replaces shifting the pixels by the
// given distances.
void PrintPreview::scrollContentsBy(int, int) { viewport()->update(); }

}   // namespace qorv
