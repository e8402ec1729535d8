#include "common/forms/print/preview_window.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/screen_room.h"
#include "common/forms/print/print_options_dialog.h"
#include "platform/compat/numbers.h"
#include "platform/compat/twips.h"
#include "platform/grid/grid.h"
#include "platform/print/paper_sizes.h"
#include "platform/print/print_document.h"
#include "platform/print/print_preview.h"

namespace qorv {

namespace {

const QStringList kZoomItems = {QStringLiteral("页宽"), QStringLiteral("整页"), QStringLiteral("双页"),
                                QStringLiteral("10%"),  QStringLiteral("25%"),  QStringLiteral("50%"),
                                QStringLiteral("75%"),  QStringLiteral("100%"), QStringLiteral("150%"),
                                QStringLiteral("200%"), QStringLiteral("400%")};

}   // namespace

DY_Tybbyldy::DY_Tybbyldy(const PrintProfile& profile, QWidget* parent)
    : QDialog(parent), profile_(profile), doc_(std::make_unique<PrintDocument>())
{
    setObjectName(QStringLiteral("DY_Tybbyldy"));
    setWindowTitle(QStringLiteral("报表预览"));
    resize(twipsToPixels(12960), twipsToPixels(7755));
    setMinimumHeight(twipsToPixels(2000));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* top = new QHBoxLayout;
    YlToolbar = new QToolBar(this);
    YlToolbar->setObjectName(QStringLiteral("YlToolbar"));
    const struct
    {
        const char* key;
        const char* caption;
    } keys[] = {{"dy", "打 印"}, {"sy", "上 页"}, {"xy", "下 页"}, {"bz", "帮 助"}, {"fh", "返 回"}};
    for (const auto& k : keys) {
        QAction* a = YlToolbar->addAction(QString::fromUtf8(k.caption));
        a->setObjectName(QString::fromLatin1(k.key));
    }
    // Only the build that closes on Ctrl+X announces it.
    if (profile_.ctrlXCloses)
        key(QStringLiteral("fh"))->setToolTip(QStringLiteral("点击或按Ctrl+X退出"));
    top->addWidget(YlToolbar, 1);

    auto* picture2 = new QWidget(this);
    picture2->setObjectName(QStringLiteral("Picture2"));
    auto* p2 = new QHBoxLayout(picture2);
    p2->addWidget(new QLabel(QStringLiteral("显示比例"), picture2));
    Xsbl = new QComboBox(picture2);
    Xsbl->setObjectName(QStringLiteral("Xsbl"));
    p2->addWidget(Xsbl);
    p2->addWidget(new QLabel(QStringLiteral("当前页号:"), picture2));
    Dqyh = new QLabel(picture2);
    Dqyh->setObjectName(QStringLiteral("Dqyh"));
    Dqyh->setStyleSheet(QStringLiteral("color: blue"));
    p2->addWidget(Dqyh);
    Gjyh = new QLabel(picture2);
    Gjyh->setObjectName(QStringLiteral("Gjyh"));
    p2->addWidget(Gjyh);
    top->addWidget(picture2);
    layout->addLayout(top);

    preview_ = new PrintPreview(this);
    preview_->setObjectName(QStringLiteral("Tydy"));
    preview_->setZoomLimits(25, 400);
    preview_->setDocument(doc_.get());
    layout->addWidget(preview_, 1);

    PageHScroll = new QScrollBar(Qt::Horizontal, this);
    PageHScroll->setObjectName(QStringLiteral("PageHScroll"));
    PageHScroll->setRange(0, 0);
    // The page chooser under the pages; Buyvale's window has none.
    PageHScroll->setVisible(profile_.setPageBarRange);
    layout->addWidget(PageHScroll);

    grid_ = new Grid(this);
    grid_->setObjectName(QStringLiteral("DyylGrid"));
    grid_->hide();

    DYStatus = new QStatusBar(this);
    DYStatus->setObjectName(QStringLiteral("DYStatus"));
    DYStatus->setSizeGripEnabled(false);
    for (auto*& panel : panels_) {
        panel = new QLabel(DYStatus);
        DYStatus->addWidget(panel, 1);
    }
    layout->addWidget(DYStatus);

    refreshing_ = true;
    Xsbl->addItems(kZoomItems);
    Xsbl->setCurrentIndex(1);
    preview_->setZoomMode(ZoomMode::WholePage);
    lastFitMode_ = int(preview_->zoomMode());
    refreshing_ = false;

    connect(Xsbl, &QComboBox::currentIndexChanged, this, &DY_Tybbyldy::onZoomChosen);
    connect(preview_, &PrintPreview::pageClicked, this, &DY_Tybbyldy::onPageClicked);
    connect(PageHScroll, &QScrollBar::valueChanged, this, &DY_Tybbyldy::onScroll);
    // Pages turned in the preview itself (Page Up, Page Down) move the page
    // keys, the scroll bar and the page labels along.
    connect(preview_, &PrintPreview::currentPageChanged, this, [this](int page) {
        key(QStringLiteral("sy"))->setEnabled(page > 1);
        key(QStringLiteral("xy"))->setEnabled(page < doc_->pageCount());
        if (profile_.setPageBarRange) {
            const bool was = refreshing_;
            refreshing_ = true;
            PageHScroll->setValue(page);
            refreshing_ = was;
        }
        writePageLabels();
    });
    connect(key(QStringLiteral("dy")), &QAction::triggered, this, [this] { ShowPrintDialog(*this, false); });
    connect(key(QStringLiteral("sy")), &QAction::triggered, this, &DY_Tybbyldy::ShowPreviousPage);
    connect(key(QStringLiteral("xy")), &QAction::triggered, this, &DY_Tybbyldy::ShowNextPage);
    connect(key(QStringLiteral("fh")), &QAction::triggered, this, &DY_Tybbyldy::unload);
    connect(key(QStringLiteral("bz")), &QAction::triggered, this, [this] {
        if (profile_.library != Library::Keepdesk)
            emit helpRequested();
    });
}

DY_Tybbyldy::DY_Tybbyldy(const LibraryFrame& frame, QWidget* parent) : DY_Tybbyldy(PrintProfile::of(frame), parent)
{
    const QString helpFile = frame.helpFile();
    connect(this, &DY_Tybbyldy::helpRequested, this, [helpFile] { PressF1(helpFile); });
}

DY_Tybbyldy::~DY_Tybbyldy() = default;

void DY_Tybbyldy::resizeWithinScreen(const QSize& wanted) { resize(wanted.boundedTo(windowRoom(*this))); }

QAction* DY_Tybbyldy::key(const QString& k) const { return YlToolbar->findChild<QAction*>(k); }

PrintDocument& DY_Tybbyldy::resetDocument()
{
    auto fresh = std::make_unique<PrintDocument>();
    preview_->setDocument(fresh.get());
    doc_ = std::move(fresh);
    preview_->refresh();
    return *doc_;
}

QString DY_Tybbyldy::panelText(int panel) const
{
    return panel >= 1 && panel <= 3 ? panels_[panel - 1]->text() : QString();
}

void DY_Tybbyldy::setPanelText(int panel, const QString& text)
{
    if (panel >= 1 && panel <= 3)
        panels_[panel - 1]->setText(text);
}

void DY_Tybbyldy::fillStatus(bool leadingBlanks, const QHash<int, QString>& paperNames)
{
    const PrintDocument& d = *doc_;
    setPanelText(1, QStringLiteral("打印机:") + d.device());
    const int code = d.paperSize();
    QString size;
    if (code >= kPaperFirstCode && code <= kPaperLastCode)
        size = paperNames.value(code, paperName(code));
    else {
        // A number written with the place of its sign in front when asked.
        auto num = [&](double v) {
            return (leadingBlanks && v >= 0 ? QStringLiteral(" ") : QString()) + numberText(v);
        };
        if (profile_.sizeText == SizeTextRule::Paper)
            size = num(d.paperHeight()) + QStringLiteral(" x ") + num(d.paperWidth());
        else
            size = num(d.pageHeight()) + QStringLiteral(" x ") + num(d.pageWidth());
    }
    setPanelText(2, QStringLiteral("纸张大小:") + size);
    setPanelText(3,
                 QStringLiteral("输出方向:") + (profile_.orientationBlank ? QStringLiteral(" ") : QString())
                     + (d.orientation() == 1 ? QStringLiteral("横向") : QStringLiteral("纵向")));
}

void DY_Tybbyldy::setupPageBar()
{
    const int pages = doc_->pageCount();
    preview_->refresh();
    PageHScroll->setVisible(profile_.setPageBarRange);
    if (profile_.setPageBarRange) {
        refreshing_ = true;
        PageHScroll->setRange(pages > 0 ? 1 : 0, pages);
        refreshing_ = false;
    }
    key(QStringLiteral("sy"))->setEnabled(false);
    if (pages == 1)
        key(QStringLiteral("xy"))->setEnabled(false);
    else
        key(QStringLiteral("xy"))->setEnabled(true);
    if (pages > 0)
        preview_->setCurrentPage(1);
    writePageLabels();
}

int DY_Tybbyldy::shownPage() const { return preview_->currentPage(); }

void DY_Tybbyldy::ShowPreviousPage()
{
    const int page = shownPage();
    if (page <= 1)
        return;
    preview_->setCurrentPage(page - 1);
    if (page - 1 == 1)
        key(QStringLiteral("sy"))->setEnabled(false);
    if (page - 1 < doc_->pageCount())
        key(QStringLiteral("xy"))->setEnabled(true);
    refreshing_ = true;
    PageHScroll->setValue(page - 1);
    refreshing_ = false;
    writePageLabels();
}

void DY_Tybbyldy::ShowNextPage()
{
    const int page = shownPage();
    if (page >= doc_->pageCount())
        return;
    preview_->setCurrentPage(page + 1);
    if (page + 1 > 1)
        key(QStringLiteral("sy"))->setEnabled(true);
    if (page + 1 >= doc_->pageCount())
        key(QStringLiteral("xy"))->setEnabled(false);
    refreshing_ = true;
    PageHScroll->setValue(page + 1);
    refreshing_ = false;
    writePageLabels();
}

void DY_Tybbyldy::onScroll(int value)
{
    if (!refreshing_) {
        preview_->setCurrentPage(value);
        key(QStringLiteral("sy"))->setEnabled(shownPage() > 1);
        key(QStringLiteral("xy"))->setEnabled(shownPage() < doc_->pageCount());
    }
    writePageLabels();
}

void DY_Tybbyldy::writePageLabels()
{
    Dqyh->setText(QString::number(shownPage()));
    Gjyh->setText(QStringLiteral("(共计:") + QString::number(doc_->pageCount()) + QStringLiteral("页)"));
}

void DY_Tybbyldy::onZoomChosen(int index)
{
    if (refreshing_ || index < 0)
        return;
    const QString item = Xsbl->itemText(index);
    if (index <= 2) {
        static const ZoomMode modes[] = {ZoomMode::PageWidth, ZoomMode::WholePage, ZoomMode::TwoPages};
        preview_->setZoomMode(modes[index]);
        lastFitMode_ = int(preview_->zoomMode());
        return;
    }
    preview_->setZoom(Val(item.left(item.size() - 1)));
}

void DY_Tybbyldy::showZoomName(int mode)
{
    const int index = mode == 1 ? 2 : mode == 3 ? 1 : mode == 4 ? 0 : -1;
    if (index >= 0)
        Xsbl->setCurrentIndex(index);
}

// A click on the page toggles between 100 % and the fitting chosen last.
void DY_Tybbyldy::onPageClicked()
{
    const bool at100 = preview_->zoomMode() == ZoomMode::Percent && qFuzzyCompare(preview_->zoom(), 100.0);
    refreshing_ = true;
    if (!at100) {
        preview_->setZoom(100);
        Xsbl->setCurrentIndex(kZoomItems.indexOf(QStringLiteral("100%")));
    } else {
        preview_->setZoomMode(ZoomMode(lastFitMode_));
        showZoomName(lastFitMode_);
    }
    refreshing_ = false;
}

void DY_Tybbyldy::keyReleaseEvent(QKeyEvent* event)
{
    QAction* back = key(QStringLiteral("fh"));
    if (profile_.ctrlXCloses && event->key() == Qt::Key_X && (event->modifiers() & Qt::ControlModifier)
        && back->isVisible() && back->isEnabled()) {
        unload();
        return;
    }
    QDialog::keyReleaseEvent(event);
}

void DY_Tybbyldy::unload()
{
    done(QDialog::Rejected);
    resetDocument();
    PageHScroll->setRange(0, 0);
}

}   // namespace qorv
