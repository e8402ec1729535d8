#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QPrinter;

// Sending a finished document to a printer or a PDF file: page ranges, odd
// or even pages, copies and progress texts.
namespace qorv {

class PrintDocument;
struct PageSetup;

enum class PageParity { All, Odd, Even };

struct PrintJob
{
    int fromPage = 1;   // counted from 1
    int toPage = 0;     // 0 or beyond the end: the last page
    PageParity parity = PageParity::All;
    int copies = 1;
};

// The texts of the progress display while printing. "%s" and "%d" are filled
// in: the printer line with the printer's name and port, the page line with
// the page number.
struct PrintProgressTexts
{
    QString caption = QStringLiteral("正在打印...");
    QString cancel = QStringLiteral("取 消");
    QString printerLine = QStringLiteral("打印机: %s 通过: %s");
    QString pageLine = QStringLiteral("正在打印第 %d 页...");

    QString printerText(const QString& printer, const QString& port) const;
    QString pageText(int page) const;
};

// Told of each page as it is printed (page from 1 and the page line); returns
// false to stop printing.
using PrintProgress = std::function<bool(int page, const QString& text)>;

// The print runs of a job: pages from..to in one run, or each odd or even page
// as a run of its own. Pages are counted from 1; a range outside the document
// is cut to it, and an empty range gives no run. Copies are not repeated here.
std::vector<std::vector<int>> printRuns(const PrintJob& job, int pageCount);

// The names of the installed printers and the default one ("" when none).
// A machine whose system lists no printer (a desk without a print server) is
// offered one printer of the suite's own, pdfPrinterName(): printing to it
// writes the pages into a PDF file the user names, so preview, print and
// page setup work there as on a desk with a printer.
QStringList installedPrinters();
QString defaultPrinterName();
QString pdfPrinterName();
bool isPdfPrinter(const QString& name);
// A document that names no printer yet prints on the default one (the PDF printer on a machine
// without a printer): a preview's status bar then names where its print goes.
void nameDefaultPrinter(PrintDocument& doc);
// Replaces the printer list that installedPrinters and defaultPrinterName
// report (the first name is the default), so that tests run the same on
// machines with and without printers; clearInstalledPrinters goes back to the
// system's list.
void overrideInstalledPrinters(const QStringList& names);
void clearInstalledPrinters();

// Chooses the page setup's printer (when it is installed) and paper bin on a
// printer; the suite's PDF printer makes the printer write PDF (the caller
// names the file). Bins use the old Windows bin numbers (1 upper, 2 lower, 3 middle,
// 4 manual, 5 envelope, 6 envelope manual, 7 automatic, 8 tractor, 9 small
// format, 10 large format, 11 large capacity, 14 cassette, 15 form source);
// 0 and unknown numbers leave the printer's own choice.
void configurePrinter(QPrinter& printer, const PageSetup& setup);

// Prints the document on a printer: one print job per run, each run
// printed "copies" times as whole sets (1, 2, 3, 1, 2, 3). A printer set to PDF output writes all
// runs into its one file. False when the printer cannot be opened or the
// progress callback stopped the job.
bool printDocument(const PrintDocument& doc, QPrinter& printer, const PrintJob& job = {},
                   const PrintProgress& progress = {}, const PrintProgressTexts& texts = {}, QString* error = nullptr);

// Writes the pages of the job into a PDF file (fonts embedded, Chinese text
// kept as text). False with a reason when the file cannot be written or the
// job holds no page.
bool writePdf(const PrintDocument& doc, const QString& path, const PrintJob& job = {}, QString* error = nullptr);

}   // namespace qorv
