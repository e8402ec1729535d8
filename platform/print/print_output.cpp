/*
 * Turns a finished document into sheets on a printer or in a PDF file. printRuns first resolves a
 * job into page runs; printDocument and writePdf then feed them to the shared loop paintPages,
 * each passing its own way to open a sheet with the layout from layoutFor. Page numbers count from
 * 1 in jobs and progress and drop by one where the document is read. Printer names come from the
 * system unless a process-wide override is set. printDocument does not call configurePrinter, so
 * the page setup's printer and bin must be applied beforehand.
 */
#include "platform/print/print_output.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <optional>

#include "platform/print/page_setup.h"
#include "platform/print/print_document.h"

namespace qorv {

QString PrintProgressTexts::printerText(const QString& printer, const QString& port) const
{
    QString s = printerLine;
    const int first = s.indexOf(QLatin1String("%s"));
    if (first >= 0)
        s.replace(first, 2, printer);
    // The search resumes behind the inserted name, so a printer name that itself contains "%s" is
    // not filled with the port. A line with one "%s" shows the printer alone.
    const int second = s.indexOf(QLatin1String("%s"), first >= 0 ? first + printer.size() : 0);
    if (second >= 0)
        s.replace(second, 2, port);
    return s;
}

QString PrintProgressTexts::pageText(int page) const
{
    QString s = pageLine;
    const int at = s.indexOf(QLatin1String("%d"));
    if (at >= 0)
        s.replace(at, 2, QString::number(page));
    return s;
}

std::vector<std::vector<int>> printRuns(const PrintJob& job, int pageCount)
{
    std::vector<std::vector<int>> runs;
    const int from = std::max(1, job.fromPage);
    // With 5 pages, toPage 0 or 9 both give 5. An empty document gives to = 0, below the smallest
    // from of 1, and so no run.
    const int to = (job.toPage <= 0 || job.toPage > pageCount) ? pageCount : job.toPage;
    if (from > to)
        return runs;
    if (job.parity == PageParity::All) {
        std::vector<int> run;
        for (int p = from; p <= to; ++p)
            run.push_back(p);
        runs.push_back(std::move(run));
        return runs;
    }
    // Pages 2 to 5 give {3}, {5} for odd and {2}, {4} for even. A range without a matching page,
    // such as 2 to 2 with odd, gives no run at all.
    const int want = job.parity == PageParity::Odd ? 1 : 0;
    for (int p = from; p <= to; ++p)
        if (p % 2 == want)
            runs.push_back({p});
    return runs;
}

namespace {
// No value means the system is asked; an empty list is still an override and stands for a machine
// without printers, with no PDF printer put in its place.
std::optional<QStringList>& printerOverride()
{
    static std::optional<QStringList> names;
    return names;
}
}   // namespace

// The name is also the identity of this printer: page setups carry it and isPdfPrinter compares it
// exactly, so a changed text no longer matches setups holding the old one.
QString pdfPrinterName() { return QStringLiteral("PDF 文件"); }

bool isPdfPrinter(const QString& name) { return name == pdfPrinterName(); }

QStringList installedPrinters()
{
    if (printerOverride())
        return *printerOverride();
    const QStringList system = QPrinterInfo::availablePrinterNames();
    return system.isEmpty() ? QStringList {pdfPrinterName()} : system;
}

QString defaultPrinterName()
{
    if (printerOverride())
        return printerOverride()->value(0);
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        return pdfPrinterName();
    // Empty when the system has printers but none is marked as default.
    return QPrinterInfo::defaultPrinterName();
}

void nameDefaultPrinter(PrintDocument& doc)
{
    if (doc.device().isEmpty())
        doc.setDevice(defaultPrinterName());
}

void overrideInstalledPrinters(const QStringList& names) { printerOverride() = names; }

void clearInstalledPrinters() { printerOverride().reset(); }

void configurePrinter(QPrinter& printer, const PageSetup& setup)
{
    // The PDF name counts only while it is in the list. On a machine with system printers, a setup
    // that still carries it falls through and leaves the printer's own selection, though the bin
    // is applied.
    if (isPdfPrinter(setup.printerName) && installedPrinters().contains(setup.printerName)) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        return;
    }
    if (!setup.printerName.isEmpty() && installedPrinters().contains(setup.printerName))
        printer.setPrinterName(setup.printerName);
    static const QHash<int, QPrinter::PaperSource> bins = {
        {1, QPrinter::Upper},        {2, QPrinter::Lower},          {3, QPrinter::Middle},
        {4, QPrinter::Manual},       {5, QPrinter::Envelope},       {6, QPrinter::EnvelopeManual},
        {7, QPrinter::Auto},         {8, QPrinter::Tractor},        {9, QPrinter::SmallFormat},
        {10, QPrinter::LargeFormat}, {11, QPrinter::LargeCapacity}, {14, QPrinter::Cassette},
        {15, QPrinter::FormSource},
    };
    const auto it = bins.constFind(setup.paperBin);
    if (it != bins.constEnd())
        printer.setPaperSource(it.value());
}

namespace {

QPageLayout layoutFor(const PrintPage& page)
{
    // The page keeps its size after orientation; a wider than high page is
    // laid out landscape so that printers feed it the right way.
    const QSizeF s = page.size;
    const bool landscape = s.width() > s.height();
    const QSizeF portrait = landscape ? s.transposed() : s;
    // 20 twips make a point: a landscape page of 16838 x 11906 twips is turned to 11906 x 16838
    // and becomes about 595 x 842 points. The fuzzy match lets Qt take a standard size such as A4
    // despite the rounding. The size is given upright because the orientation is passed separately
    // below.
    QPageSize size(QSizeF(portrait.width() / 20.0, portrait.height() / 20.0), QPageSize::Point, QString(),
                   QPageSize::FuzzyMatch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

// Paints the pages of a run on an open painter; `newSheet` moves the device
// to a new sheet for every page after the first.
template <typename NewSheet>
bool paintPages(const PrintDocument& doc, QPainter& painter, const std::vector<int>& pages, int copies,
                NewSheet newSheet, bool& first, const PrintProgress& progress, const PrintProgressTexts& texts)
{
    // Copies come as whole sets: 1, 2, 3, 1, 2, 3.
    for (int c = 0; c < std::max(1, copies); ++c) {
        for (int p : pages) {
            // `first` belongs to the caller, so it carries over between runs that share one open
            // painter. The sheet is opened before progress is asked, so a stop at page 3 comes
            // after its sheet was begun.
            if (!first && !newSheet(doc.page(p - 1)))
                return false;
            first = false;
            if (progress && !progress(p, texts.pageText(p)))
                return false;
            // Saving and restoring keeps the scale from multiplying from page to page.
            painter.save();
            const double s = paintScale(painter.device());
            painter.scale(s, s);
            doc.renderPage(painter, p - 1);
            painter.restore();
        }
    }
    return true;
}

}   // namespace

bool printDocument(const PrintDocument& doc, QPrinter& printer, const PrintJob& job, const PrintProgress& progress,
                   const PrintProgressTexts& texts, QString* error)
{
    const auto runs = printRuns(job, doc.pageCount());
    if (runs.empty()) {
        if (error)
            *error = QStringLiteral("no page to print");
        return false;
    }
    // Drawing positions count from the corner of the paper, so the origin must not move to the
    // printable area.
    printer.setFullPage(true);
    // paintPages repeats the copies itself; a count left on the printer would multiply them.
    printer.setCopyCount(1);
    // A file holds one job: the runs go into it one after another. A printer
    // gets one job per run.
    const bool toFile = !printer.outputFileName().isEmpty();
    QPainter painter;
    bool first = true;
    auto next = [&](const PrintPage& pg) {
        printer.setPageLayout(layoutFor(pg));
        return printer.newPage();
    };
    for (const auto& run : runs) {
        if (!painter.isActive()) {
            // The layout has to be in place before begin, which opens the first sheet with it;
            // later sheets get theirs in `next` before newPage.
            printer.setPageLayout(layoutFor(doc.page(run.front() - 1)));
            if (!painter.begin(&printer)) {
                if (error)
                    *error = QStringLiteral("the printer \"%1\" cannot be opened").arg(printer.printerName());
                return false;
            }
            // begin has already opened a sheet. For odd pages 1 and 3, a printer gets two jobs
            // that each start here, while a file keeps its painter active and reaches page 3
            // through newPage.
            first = true;
        }
        if (!paintPages(doc, painter, run, job.copies, next, first, progress, texts)) {
            // Aborting comes before end, which would otherwise complete the job. Runs already
            // ended were sent as jobs of their own and are not taken back.
            printer.abort();
            painter.end();
            if (error)
                *error = QStringLiteral("printing was stopped");
            return false;
        }
        if (!toFile)
            painter.end();
    }
    if (painter.isActive())
        painter.end();
    return true;
}

bool writePdf(const PrintDocument& doc, const QString& path, const PrintJob& job, QString* error)
{
    const auto runs = printRuns(job, doc.pageCount());
    std::vector<int> pages;
    for (const auto& r : runs)
        pages.insert(pages.end(), r.begin(), r.end());
    // Checked before the file is opened, since opening truncates it: a job without pages leaves an
    // existing file as it was.
    if (pages.empty()) {
        if (error)
            *error = QStringLiteral("no page to write");
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QPdfWriter writer(&file);
    // 1440 dots per inch: one device unit is one twip.
    writer.setResolution(1440);
    writer.setCreator(QStringLiteral("Qorv"));
    writer.setPageLayout(layoutFor(doc.page(pages.front() - 1)));
    QPainter painter;
    if (!painter.begin(&writer)) {
        if (error)
            *error = QStringLiteral("the PDF file cannot be written");
        return false;
    }
    bool first = true;
    auto next = [&](const PrintPage& pg) {
        writer.setPageLayout(layoutFor(pg));
        return writer.newPage();
    };
    // No progress callback is passed, so a false result here means that a new page could not be
    // started.
    const bool ok = paintPages(doc, painter, pages, job.copies, next, first, {}, {});
    painter.end();
    file.close();
    if (!ok || file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

}   // namespace qorv
