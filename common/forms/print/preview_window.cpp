/*
 * Shows a paginated report in a preview window and sends it to a printer, a PDF file or a grid
 * export. The preview window owns the document and keeps four views of the current page in step:
 * the preview widget, the page keys, the scroll bar and the labels. Since each of these can
 * trigger the others, refreshing_ marks changes made by code so that their signals are not taken
 * for the user's. The options dialog works on the preview's document by reference, turns its
 * controls into a print job and passes it to printOnPrinter, the path that printing at once uses
 * too. A caller fills the document first and then calls setupPageBar, which sets the bar and keys
 * from the final page count.
 */
#include "common/forms/print/preview_window.h"
#include "common/forms/controls/tool_keys.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

#include "common/forms/controls/dialog_keys.h"
#include "common/forms/controls/key_filters.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/screen_room.h"
#include "common/forms/print/report_export.h"
#include "platform/compat/numbers.h"
#include "platform/compat/twips.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/grid.h"
#include "platform/print/paper_sizes.h"
#include "platform/print/print_document.h"
#include "platform/print/print_preview.h"

namespace qorv {

namespace {

// The order matters: the first three entries are the fitting modes that onZoomChosen and
// showZoomName address by index 0 to 2. An entry after them must be a number followed by one
// character, which onZoomChosen cuts off before reading the number.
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
        // The action's object name is its key, and key() finds it by that name; the caption is
        // free to change.
        QAction* a = YlToolbar->addAction(QString::fromUtf8(k.caption));
        a->setObjectName(QString::fromLatin1(k.key));
    }
    // Only the build that closes on Ctrl+X announces it.
    if (profile_.ctrlXCloses)
        key(QStringLiteral("fh"))->setToolTip(QString::fromUtf8(kCloseKey.tip));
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

    // Index 1 is "整页", matching the WholePage mode set next. The mode is read back into
    // lastFitMode_ so that a first click on the page has a fitting to return to.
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
            // The former value is put back instead of false, because this handler can run while
            // another method has refreshing_ set, and that method still relies on it.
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
        // Under the Keepdesk library the help key does nothing; otherwise it emits a signal, and
        // what help opens is up to whoever is connected.
        if (profile_.library != Library::Keepdesk)
            emit helpRequested();
    });
}

DY_Tybbyldy::DY_Tybbyldy(const LibraryFrame& frame, QWidget* parent) : DY_Tybbyldy(PrintProfile::of(frame), parent)
{
    // The path is copied into the lambda, so the help key does not depend on the frame still
    // existing when it is pressed.
    const QString helpFile = frame.helpFile();
    connect(this, &DY_Tybbyldy::helpRequested, this, [helpFile] { PressF1(helpFile); });
}

// Defined here, where PrintDocument is a complete type, as the unique_ptr member needs in order to
// delete it.
DY_Tybbyldy::~DY_Tybbyldy() = default;

// Width and height are limited separately: a wanted 1200 x 900 in a room of 1000 x 1000 becomes
// 1000 x 900.
void DY_Tybbyldy::resizeWithinScreen(const QSize& wanted) { resize(wanted.boundedTo(windowRoom(*this))); }

// Returns null for a name that no action has. Callers in this file use the result unchecked, so
// renaming a key means changing its lookups as well.
QAction* DY_Tybbyldy::key(const QString& k) const { return YlToolbar->findChild<QAction*>(k); }

PrintDocument& DY_Tybbyldy::resetDocument()
{
    // The preview is pointed at the new document before the assignment destroys the old one, so it
    // does not hold a dangling pointer in between. References to the former document are invalid
    // after this call; go on with the one returned.
    auto fresh = std::make_unique<PrintDocument>();
    preview_->setDocument(fresh.get());
    doc_ = std::move(fresh);
    preview_->refresh();
    return *doc_;
}

QString DY_Tybbyldy::panelText(int panel) const
{
    // Panels are numbered from 1 to 3 while the array starts at 0. Any other number reads as an
    // empty text here and is ignored by setPanelText.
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
    // A code in the known range is shown by name, the caller's paperNames taking precedence over
    // the built-in name. Codes outside it are shown as height x width.
    if (code >= kPaperFirstCode && code <= kPaperLastCode)
        size = paperNames.value(code, paperName(code));
    else {
        // A number written with the place of its sign in front when asked.
        auto num = [&](double v) {
            // With leadingBlanks a value of 0 or more gets one blank in front, so 297 is written "
            // 297"; a negative value keeps its sign in that place.
            return (leadingBlanks && v >= 0 ? QStringLiteral(" ") : QString()) + numberText(v);
        };
        // The profile decides whether the paper's or the page's measurements are shown; both are
        // written height first.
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
        // Narrowing the range can move the bar's value and so emit valueChanged. The flag keeps
        // onScroll from turning the page while the bar is being set up.
        refreshing_ = true;
        // Pages count from 1, so 5 pages give the range 1 to 5; an empty document gives 0 to 0.
        PageHScroll->setRange(pages > 0 ? 1 : 0, pages);
        refreshing_ = false;
    }
    key(QStringLiteral("sy"))->setEnabled(false);
    if (pages == 1)
        key(QStringLiteral("xy"))->setEnabled(false);
    else
        key(QStringLiteral("xy"))->setEnabled(true);
    // Selecting page 1 may also fire currentPageChanged, whose handler sets the keys again from
    // the page and the count, so this comes after the range is in place.
    if (pages > 0)
        preview_->setCurrentPage(1);
    writePageLabels();
}

int DY_Tybbyldy::shownPage() const { return preview_->currentPage(); }

void DY_Tybbyldy::ShowPreviousPage()
{
    const int page = shownPage();
    // On page 1 there is nothing before it, so the call returns without touching the keys, which
    // makes it harmless to call from elsewhere.
    if (page <= 1)
        return;
    preview_->setCurrentPage(page - 1);
    // Going from page 2 to page 1 switches "上 页" off, and "下 页" comes back on as soon as a later
    // page exists.
    if (page - 1 == 1)
        key(QStringLiteral("sy"))->setEnabled(false);
    if (page - 1 < doc_->pageCount())
        key(QStringLiteral("xy"))->setEnabled(true);
    // The bar follows the page with refreshing_ set; otherwise onScroll would take the move for a
    // user's and set the page a second time. Where the profile leaves the bar at 0 to 0, setValue
    // is clamped and changes nothing.
    refreshing_ = true;
    PageHScroll->setValue(page - 1);
    refreshing_ = false;
    writePageLabels();
}

void DY_Tybbyldy::ShowNextPage()
{
    const int page = shownPage();
    // Stops at the last page: with 3 pages, a call on page 3 returns here, while one on page 2
    // shows page 3 and switches "下 页" off below.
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
    // A move made by code has already set the page and the keys, so just the labels are rewritten
    // then. For the user's own move the keys are worked out from shownPage(), the page the preview
    // really took, and not from the bar's value.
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
    // Leaves when the list is changed by code, as in onPageClicked, and when the list has no
    // selection, which Qt reports as index -1.
    if (refreshing_ || index < 0)
        return;
    const QString item = Xsbl->itemText(index);
    if (index <= 2) {
        static const ZoomMode modes[] = {ZoomMode::PageWidth, ZoomMode::WholePage, ZoomMode::TwoPages};
        preview_->setZoomMode(modes[index]);
        // Just the fitting modes are remembered, so a percentage chosen afterwards does not
        // replace the mode that a click on the page goes back to.
        lastFitMode_ = int(preview_->zoomMode());
        return;
    }
    // "150%" loses its last character and is set as 150.
    preview_->setZoom(Val(item.left(item.size() - 1)));
}

void DY_Tybbyldy::showZoomName(int mode)
{
    // Translates a zoom mode number into the list's index: 1 gives "双页", 3 gives "整页" and 4 gives
    // "页宽". Other numbers leave the selection alone. Selecting an entry fires onZoomChosen, so the
    // caller sets refreshing_ first.
    const int index = mode == 1 ? 2 : mode == 3 ? 1 : mode == 4 ? 0 : -1;
    if (index >= 0)
        Xsbl->setCurrentIndex(index);
}

// A click on the page toggles between 100 % and the fitting chosen last.
void DY_Tybbyldy::onPageClicked()
{
    // The mode is checked as well as the number, because a fitting mode might happen to come out
    // at 100 without being the fixed percentage. Starting from 50%, one click gives 100% and the
    // next gives the last fitting, not 50% again.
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
    // Ctrl must still be down when X is released. The shortcut follows the "返 回" key: hiding or
    // disabling that action turns the shortcut off too.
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
    // The dialog closes before its document is replaced, so the pages are not seen vanishing. The
    // result is Rejected on this path whether or not anything was printed.
    done(QDialog::Rejected);
    resetDocument();
    PageHScroll->setRange(0, 0);
}

namespace {

// A number with its up-down arrows right beside it, the arrows as high as the number; `rest`
// after them (a caption), then the free room.
QHBoxLayout* spinnerPair(QWidget* number, QScrollBar* arrows, QWidget* rest = nullptr)
{
    auto* pair = new QHBoxLayout;
    pair->setSpacing(0);
    // The throwaway line edit gives a minimum height, so that a plain label used as the number
    // gets the same height as a text box.
    const int height = std::max(number->sizeHint().height(), QLineEdit().sizeHint().height());
    number->setFixedSize(twipsToPixels(800), height);
    arrows->setFixedSize(arrows->sizeHint().width(), height);
    pair->addWidget(number);
    pair->addWidget(arrows);
    if (rest) {
        pair->addSpacing(8);
        pair->addWidget(rest);
    }
    pair->addStretch();
    return pair;
}

PrinterSink& sinkSlot()
{
    // One replacement printer for the whole program, created on first use. While it holds a
    // function, printOnPrinter hands documents to it and does not open a QPrinter.
    static PrinterSink sink;
    return sink;
}

// The window that says a document is printing: "正在打印..." with the printer and the page on its
// way, and "取 消", which stops the print before the next page. It shows itself with the first
// page and keeps the clerk out of the other windows while the pages go out.
class PrintingWindow : public QDialog
{
public:
    PrintingWindow(const PrintProgressTexts& texts, const QString& printer)
    {
        setObjectName(QStringLiteral("PrintingWindow"));
        setWindowTitle(texts.caption);
        // nextPage runs the event loop in the middle of a print, so clicks are delivered then.
        // Being modal for the application keeps such a click from reaching another window and
        // starting something else on the same document.
        setWindowModality(Qt::ApplicationModal);
        auto* layout = new QVBoxLayout(this);
        auto* printerLine = new QLabel(texts.printerText(printer, QString()), this);
        printerLine->setObjectName(QStringLiteral("printerLine"));
        pageLine_ = new QLabel(this);
        pageLine_->setObjectName(QStringLiteral("pageLine"));
        auto* cancel = new QPushButton(texts.cancel, this);
        cancel->setObjectName(QStringLiteral("cancel"));
        connect(cancel, &QPushButton::clicked, this, &PrintingWindow::reject);
        layout->addWidget(printerLine);
        layout->addWidget(pageLine_);
        layout->addWidget(cancel, 0, Qt::AlignHCenter);
    }

    // Told of each page before it prints: false once the clerk pressed "取 消".
    bool nextPage(const QString& line)
    {
        if (!isVisible())
            show();
        pageLine_->setText(line);
        // Without this the window would not repaint and a click on the cancel button would not
        // arrive, since the print runs on this thread. A click made while page 4 goes out is
        // handled in the call for page 5, which then returns false.
        QApplication::processEvents();
        return !cancelled_;
    }
    bool cancelled() const { return cancelled_; }
    // Escape and the window's close stop the print as "取 消" does; the window stays until it ends.
    void reject() override { cancelled_ = true; }

private:
    QLabel* pageLine_ = nullptr;
    bool cancelled_ = false;
};

bool printOnPrinter(const PrintDocument& doc, const QString& printerName, const PrintJob& job)
{
    const PrintProgressTexts texts;
    // Runs a print with the progress window alive exactly as long as the print itself. The result
    // is true both for a finished print and for one the user stopped, so false is left for
    // failures.
    const auto printWithWindow = [&](const std::function<bool(const PrintProgress&)>& print) {
        PrintingWindow window(texts, printerName);
        const bool printed = print([&window](int, const QString& line) { return window.nextPage(line); });
        // A print the clerk stopped is done as asked, not a printer that failed.
        return printed || window.cancelled();
    };
    if (sinkSlot())
        return printWithWindow(
            [&](const PrintProgress& progress) { return sinkSlot()(doc, printerName, job, progress); });
    QPrinter printer(QPrinter::HighResolution);
    // A copy is changed, so the printer name given here does not alter the document's own page
    // setup.
    PageSetup setup = doc.pageSetup();
    setup.printerName = printerName;
    configurePrinter(printer, setup);
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        // The suite's PDF printer: the pages go into a file the user names.
        const QString path = getSaveFileName(nullptr, QStringLiteral("打印到 PDF 文件"), QDir::homePath(),
                                             QStringLiteral("PDF 文件 (*.pdf)"));
        // Giving up on the file name counts as not printed: the options dialog gets false and
        // stays open.
        if (path.isEmpty())
            return false;
        // The PDF path goes without the progress window, so it cannot be stopped from there.
        return writePdf(doc, path, job);
    }
    return printWithWindow(
        [&](const PrintProgress& progress) { return printDocument(doc, printer, job, progress, texts); });
}

}   // namespace

// Replaces any sink set before; setting an empty function has the same effect as
// clearPrinterSink().
void setPrinterSink(PrinterSink sink) { sinkSlot() = std::move(sink); }

void clearPrinterSink() { sinkSlot() = {}; }

// The dialog keeps a reference to the preview, which therefore has to outlive it. The page count
// for the end box and the total is taken once here, whereas Output_Printer asks the document
// again.
DY_DytsFrm::DY_DytsFrm(DY_Tybbyldy& preview, QWidget* parent) : QDialog(parent ? parent : &preview), preview_(preview)
{
    setObjectName(QStringLiteral("DY_DytsFrm"));
    setWindowTitle(QStringLiteral("打印选择项"));
    resize(twipsToPixels(5100), twipsToPixels(4665));
    const int pages = preview.Tydy().pageCount();

    auto* layout = new QVBoxLayout(this);

    auto* outFrame = new QGroupBox(QStringLiteral("输出到"), this);
    auto* outGrid = new QGridLayout(outFrame);
    OutputOption[0] = new QRadioButton(QStringLiteral("打印机(&P)"), outFrame);
    OutputOption[1] = new QRadioButton(QStringLiteral("文件(&F)"), outFrame);
    DyjCombo = new QComboBox(outFrame);
    FileCombo = new QComboBox(outFrame);
    outGrid->addWidget(OutputOption[0], 0, 0);
    outGrid->addWidget(DyjCombo, 0, 1);
    outGrid->addWidget(OutputOption[1], 1, 0);
    outGrid->addWidget(FileCombo, 1, 1);
    layout->addWidget(outFrame);

    auto* copiesFrame = new QGroupBox(QStringLiteral("打印份数"), this);
    copiesFrame->setObjectName(QStringLiteral("DyfsFrame"));
    auto* copiesRow = new QHBoxLayout(copiesFrame);
    KbfsLabel = new QLabel(copiesFrame);
    KbfsLabel->setFrameShape(QFrame::Panel);
    KbfsLabel->setFrameShadow(QFrame::Sunken);
    KbfsLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    KbfsVScroll = new QScrollBar(Qt::Vertical, copiesFrame);
    copiesRow->addLayout(spinnerPair(KbfsLabel, KbfsVScroll, new QLabel(QStringLiteral("份数"), copiesFrame)));
    layout->addWidget(copiesFrame);

    auto* rangeFrame = new QGroupBox(QStringLiteral("打印范围"), this);
    rangeFrame->setObjectName(QStringLiteral("DyfwFrame"));
    auto* rangeGrid = new QGridLayout(rangeFrame);
    DyfwOption[0] = new QRadioButton(QStringLiteral("全部页面"), rangeFrame);
    DyfwOption[1] = new QRadioButton(QStringLiteral("当前页"), rangeFrame);
    DyfwOption[2] = new QRadioButton(QStringLiteral("页码范围"), rangeFrame);
    DyqsyText = new QLineEdit(rangeFrame);
    VScroll1 = new QScrollBar(Qt::Vertical, rangeFrame);
    DyzzyText = new QLineEdit(rangeFrame);
    VScroll2 = new QScrollBar(Qt::Vertical, rangeFrame);
    ZysLabel = new QLabel(rangeFrame);
    JoyCombo = new QComboBox(rangeFrame);
    rangeGrid->addWidget(DyfwOption[0], 0, 0);
    rangeGrid->addWidget(DyfwOption[1], 1, 0);
    rangeGrid->addWidget(DyfwOption[2], 2, 0);
    rangeGrid->addWidget(new QLabel(QStringLiteral("从"), rangeFrame), 2, 1);
    rangeGrid->addLayout(spinnerPair(DyqsyText, VScroll1), 2, 2, 1, 2);
    rangeGrid->addWidget(new QLabel(QStringLiteral("到"), rangeFrame), 2, 4);
    rangeGrid->addLayout(spinnerPair(DyzzyText, VScroll2), 2, 5, 1, 2);
    rangeGrid->addWidget(ZysLabel, 0, 2, 1, 4);
    rangeGrid->addWidget(new QLabel(QStringLiteral("奇偶页选择"), rangeFrame), 3, 0);
    rangeGrid->addWidget(JoyCombo, 3, 1, 1, 5);
    layout->addWidget(rangeFrame);

    // 确定 prints or exports before the dialog closes.
    const OkCancelKeys keys = addOkCancelRow(*this, *layout, {.plainKeys = true, .okAccepts = false});
    QdCommand = keys.ok;
    QxCommand = keys.cancel;

    const struct
    {
        QObject* w;
        const char* name;
    } names[] = {{OutputOption[0], "OutputOption0"},
                 {OutputOption[1], "OutputOption1"},
                 {DyjCombo, "DyjCombo"},
                 {FileCombo, "FileCombo"},
                 {KbfsLabel, "KbfsLabel"},
                 {KbfsVScroll, "KbfsVScroll"},
                 {DyfwOption[0], "DyfwOption0"},
                 {DyfwOption[1], "DyfwOption1"},
                 {DyfwOption[2], "DyfwOption2"},
                 {DyqsyText, "DyqsyText"},
                 {VScroll1, "VScroll1"},
                 {DyzzyText, "DyzzyText"},
                 {VScroll2, "VScroll2"},
                 {ZysLabel, "ZysLabel"},
                 {JoyCombo, "JoyCombo"},
                 {QdCommand, "QdCommand"},
                 {QxCommand, "QxCommand"}};
    for (const auto& n : names)
        n.w->setObjectName(QString::fromLatin1(n.name));

    // Loading: printers, odd/even list, printer output, all pages, one copy.
    const QStringList printers = installedPrinters();
    DyjCombo->addItems(printers);
    const QString device = preview.Tydy().device();
    // A named printer that is not installed gives index -1, which clears the selection instead of
    // quietly choosing another printer. With no name in the document, the first printer stays
    // selected, as Qt does when filling an empty list.
    if (!device.isEmpty())
        DyjCombo->setCurrentIndex(printers.indexOf(device));
    JoyCombo->addItems({QStringLiteral("所选页面"), QStringLiteral("奇数页"), QStringLiteral("偶数页")});
    JoyCombo->setCurrentIndex(0);
    OutputOption[0]->setChecked(true);
    DyfwOption[0]->setChecked(true);
    DyqsyText->setText(QStringLiteral("1"));
    DyzzyText->setText(QString::number(pages));
    DyqsyText->setValidator(numberEntryValidator(QStringLiteral("[0-9]*"), DyqsyText));
    // The copies spinner's up arrow raises the count; the page spinners have
    // their lowest value at the top.
    KbfsVScroll->setRange(1, 32767);
    KbfsVScroll->setInvertedControls(false);
    KbfsVScroll->setInvertedAppearance(true);
    KbfsVScroll->setValue(1);
    KbfsLabel->setText(QStringLiteral("1"));
    VScroll1->setRange(1, 1000);
    VScroll2->setRange(1, 500);
    ZysLabel->setText(preview.profile().pageTotalPrefix + QString::number(pages) + QStringLiteral("页"));

    connect(KbfsVScroll, &QScrollBar::valueChanged, this, [this](int v) { KbfsLabel->setText(QString::number(v)); });
    connect(VScroll1, &QScrollBar::valueChanged, this, [this](int v) { DyqsyText->setText(QString::number(v)); });
    connect(VScroll2, &QScrollBar::valueChanged, this, [this](int v) { DyzzyText->setText(QString::number(v)); });
    connect(DyqsyText, &QLineEdit::textChanged, this, [this](const QString& t) {
        // Clearing the box, or typing 0, puts "1" back at once, so the start page cannot fall
        // below 1. Setting the text fires this handler again, but the value is then 1 and it ends
        // there.
        if (Val(t) == 0)
            DyqsyText->setText(QStringLiteral("1"));
    });
    for (QRadioButton* b : OutputOption)
        connect(b, &QRadioButton::toggled, this, &DY_DytsFrm::updateEnabled);
    for (QRadioButton* b : DyfwOption)
        connect(b, &QRadioButton::toggled, this, &DY_DytsFrm::updateEnabled);
    connect(QdCommand, &QPushButton::clicked, this, &DY_DytsFrm::onOk);

    // Tab order: range, odd/even, copies, printer, output target, file, the
    // page boxes from the end page back, then the buttons.
    for (QScrollBar* spinner : {KbfsVScroll, VScroll1, VScroll2})
        spinner->setFocusPolicy(Qt::StrongFocus);
    QWidget* const order[] = {DyfwOption[0], DyfwOption[1],   DyfwOption[2],   JoyCombo,  KbfsVScroll,
                              DyjCombo,      OutputOption[1], OutputOption[0], FileCombo, VScroll2,
                              DyzzyText,     VScroll1,        DyqsyText,       QdCommand, QxCommand};
    // Qt links two widgets per call, so the chain is built from neighbouring pairs.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    // Enter moves on from the range options, the odd/even list and the
    // copies spinner.
    for (QWidget* w :
         {static_cast<QWidget*>(DyfwOption[0]), static_cast<QWidget*>(DyfwOption[1]),
          static_cast<QWidget*>(DyfwOption[2]), static_cast<QWidget*>(JoyCombo), static_cast<QWidget*>(KbfsVScroll)})
        w->installEventFilter(this);
    // The options were checked before their signals were connected, so the enabled states have to
    // be set once by hand.
    updateEnabled();
}

void DY_DytsFrm::updateEnabled()
{
    // Works from the current state of the options and not from the signal's argument. Changing an
    // option fires toggled twice, once for the button going off and once for the one going on, and
    // the last call leaves the right result.
    DyjCombo->setEnabled(OutputOption[0]->isChecked());
    FileCombo->setEnabled(OutputOption[1]->isChecked());
    const bool range = DyfwOption[2]->isChecked();
    DyqsyText->setEnabled(range);
    DyzzyText->setEnabled(range);
}

bool DY_DytsFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Returning true swallows the key; otherwise Enter would go on to the dialog and could
        // press its default button while the user is still choosing.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool DY_DytsFrm::Output_Printer()
{
    const PrintDocument& doc = preview_.Tydy();
    const int pages = doc.pageCount();
    const QString title = preview_.profile().messageTitle;
    PrintJob job;
    if (DyfwOption[2]->isChecked()) {
        // The limits are compared as doubles before being cast, so an overlong number is refused
        // instead of overflowing an int. With 10 pages, 4 to 12 stops at the first check and 8 to
        // 5 at the second. An empty end box reads as 0 and fails the second check, the start being
        // at least 1.
        const double end = Val(DyzzyText->text());
        const double start = Val(DyqsyText->text());
        if (end > pages) {
            ShowMsg(title, QStringLiteral("指定页码必须小于等于总页数!"), kMsgOk, kIconError, this);
            DyzzyText->setFocus();
            return false;
        }
        if (start > end) {
            ShowMsg(title, QStringLiteral("打印终止页必须大于等于起始页!"), kMsgOk, kIconError, this);
            DyzzyText->setFocus();
            return false;
        }
        job.fromPage = int(start);
        job.toPage = int(end);
    } else if (DyfwOption[1]->isChecked()) {
        job.fromPage = job.toPage = preview_.shownPage();
    } else {
        job.fromPage = 1;
        job.toPage = pages;
    }
    const QString printer = DyjCombo->currentText();
    // The choice is written into the document before printing, so the next options dialog for this
    // document opens with the same printer, even if this print fails.
    preview_.Tydy().setDevice(printer);
    job.copies = qBound(1, int(Val(KbfsLabel->text())), 32767);
    // Parity is recognised by the list entry's text, so these strings must match the ones added in
    // the constructor; an unmatched text means both parities.
    const QString parity = JoyCombo->currentText();
    job.parity = parity == QStringLiteral("奇数页") ? PageParity::Odd
        : parity == QStringLiteral("偶数页")        ? PageParity::Even
                                                    : PageParity::All;
    // "全部页面" on an empty document gives the range 1 to 0. That counts as done, and the dialog
    // closes without a print job.
    if (job.toPage < job.fromPage || pages == 0)
        return true;   // nothing to print
    return printOnPrinter(doc, printer, job);
}

bool DY_DytsFrm::ExportReportFile()
{
    const QString title = preview_.profile().messageTitle;
    const QString path = getSaveFileName(
        this, QStringLiteral("报表输出到文件"), {},
        QStringLiteral("Excel 文件 (*.xls)|*.xls|Word 文档(*.doc)|*.doc|纯文本(*.txt)|*.txt|Html 文档(*.Htm)|*.htm"));
    // Cancelling the file choice and a failed export end in the same message and both keep the
    // dialog open. What is exported is the preview's grid, not the document's pages, so the page
    // range and parity have no effect here.
    if (path.isEmpty() || !exportGridFile(preview_.DyylGrid(), path)) {
        ShowMsg(title, QStringLiteral("导出文件未完成!"), kMsgOk, kIconInformation, this);
        return false;
    }
    ShowMsg(title, QStringLiteral("导出成功!"), kMsgOk, kIconInformation, this);
    return true;
}

void DY_DytsFrm::onOk()
{
    // A false result leaves the dialog open with its settings, so the user can correct the range
    // or pick another printer and try again.
    const bool ok = OutputOption[1]->isChecked() ? ExportReportFile() : Output_Printer();
    if (ok)
        accept();
}

bool ShowPrintDialog(DY_Tybbyldy& preview, bool printAtOnce)
{
    if (printAtOnce) {
        // What the options show when they load, sent at once without making the window (a
        // continuous print sends thousands of pages, each its own job): the document's printer
        // when it is installed (none when it is not, the first one when it names none), every
        // page, one copy, both parities.
        PrintDocument& doc = preview.Tydy();
        const QStringList printers = installedPrinters();
        const QString device = doc.device();
        // With printers A and B installed, a document naming B prints on B, one naming C gets an
        // empty name, and one naming none gets A. When no printer is installed, value(0) yields an
        // empty string instead of failing.
        const QString printer = device.isEmpty() ? printers.value(0) : printers.contains(device) ? device : QString();
        doc.setDevice(printer);
        PrintJob job;
        job.fromPage = 1;
        job.toPage = doc.pageCount();
        if (doc.pageCount() == 0)
            return true;   // nothing to print
        return printOnPrinter(doc, printer, job);
    }
    DY_DytsFrm options(preview);
    // True means that the dialog was accepted, which covers an export, a print the user stopped
    // midway and an empty range, as well as a finished print.
    return execModal(options) == QDialog::Accepted;
}

}   // namespace qorv
