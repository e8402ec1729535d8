#pragma once

#include <QAbstractScrollArea>

// The preview of a print document: one or two pages at a time, fitted to the
// width, to the whole page, two pages side by side, or at a zoom factor, with
// page navigation.
namespace qorv {

class PrintDocument;

// Zoom modes: two pages = 1, whole page = 3, page width = 4; Percent is the
// mode of a fixed zoom factor.
enum class ZoomMode { Percent = 0, TwoPages = 1, WholePage = 3, PageWidth = 4 };

class PrintPreview : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit PrintPreview(QWidget* parent = nullptr);
    ~PrintPreview() override;

    // The document shown; not owned. Call refresh() after it changed.
    void setDocument(const PrintDocument* doc);
    const PrintDocument* document() const { return doc_; }
    void refresh();

    int pageCount() const;
    // The page shown, counted from 1; 0 when the document has no page.
    int currentPage() const { return page_; }

    ZoomMode zoomMode() const { return mode_; }
    void setZoomMode(ZoomMode mode);
    // The zoom in percent of the real size; in a fitting mode, the factor the
    // fitting gives at the moment.
    double zoom() const;
    // Sets a fixed zoom factor (mode Percent), kept within the limits.
    void setZoom(double percent);
    void setZoomLimits(double minPercent, double maxPercent);

public slots:
    void setCurrentPage(int page);
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();

signals:
    void currentPageChanged(int page);
    void zoomChanged();
    // A mouse click on the pages (the preview window toggles its zoom).
    void pageClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    double scaleFor() const;   // device pixels per twip at the current zoom
    QSizeF pageSizeTwips(int page) const;
    void updateScrollBars();
    int pagesShown() const;

    const PrintDocument* doc_ = nullptr;
    int page_ = 0;
    ZoomMode mode_ = ZoomMode::WholePage;
    double percent_ = 100;
    double zoomMin_ = 25;
    double zoomMax_ = 400;
};

}   // namespace qorv
