// Prints a list of 10,000 rows through PrintGrid straight to a PDF file and
// reports pages per second, for the layout and for the whole print.

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

#include "common/forms/print/grid_print.h"
#include "common/forms/print/preview_window.h"
#include "platform/grid/grid.h"
#include "platform/print/page_setup.h"
#include "tests/support/bench_setup.h"
#include "platform/print/print_document.h"
#include "platform/print/print_output.h"

using namespace qorv;

int main(int argc, char** argv)
{
    test::defaultPlatform();
    QApplication app(argc, argv);
    // toInt() returns 0 for text that is not a number, which leaves a list of headings only.
    const int rows = argc > 1 ? QByteArray(argv[1]).toInt() : 10000;

    Grid list;
    list.setCols(8);
    list.setFixedRows(2);
    list.setRows(2 + rows);
    // The two heading rows repeat the same text except in columns 4 and 5, where 库存 stands above
    // 数量 and 金额.
    const char* titles[] = {"编号", "名称", "规格", "单位", "库存", "库存", "单价", "备注"};
    const char* sub[] = {"编号", "名称", "规格", "单位", "数量", "金额", "单价", "备注"};
    for (int c = 0; c < 8; ++c) {
        list.setTextMatrix(0, c, QString::fromUtf8(titles[c]));
        list.setTextMatrix(1, c, QString::fromUtf8(sub[c]));
        list.setColWidth(c, c == 1 ? 2000 : 1000);
    }
    list.setColFormat(5, "#,##0.00");
    list.setColAlignment(5, Grid::AlignRightTop);
    // Values follow from the row number, so runs are comparable. Row 65 gets number 100065, 65 克,
    // quantity 65 and amount 65 * 312.5 = 20312.50.
    for (int r = 0; r < rows; ++r) {
        const int row = 2 + r;
        list.setTextMatrix(row, 0, QString::number(100000 + r));
        list.setTextMatrix(row, 1, QStringLiteral("双胶纸 %1 克").arg(60 + r % 60));
        list.setTextMatrix(row, 2, QStringLiteral("787x1092"));
        list.setTextMatrix(row, 3, QStringLiteral("令"));
        list.setTextMatrix(row, 4, QString::number(r % 500));
        list.setTextMatrix(row, 5, QString::number((r % 500) * 312.5, 'f', 2));
        list.setTextMatrix(row, 6, QStringLiteral("312.50"));
        list.setTextMatrix(row, 7, QString());
    }

    // Offers one fixed printer name, so the run does not depend on the printers installed on the
    // machine.
    overrideInstalledPrinters({QStringLiteral("PDF")});
    QTemporaryDir dir;
    const QString pdf = dir.filePath("list.pdf");
    qint64 pdfMs = 0;
    // Receives the finished document from PrintGrid and times the PDF writing separately. It
    // captures pdf and pdfMs by reference, so it must not be called after main's locals are gone.
    setPrinterSink([&](const PrintDocument& doc, const QString&, const PrintJob& job, const PrintProgress&) {
        QElapsedTimer t;
        t.start();
        const bool ok = writePdf(doc, pdf, job);
        pdfMs = t.elapsed();
        return ok;
    });

    PageSetup settings;
    settings.reportName = QStringLiteral("库存表");
    settings.titleFontName = settings.bodyFontName = QStringLiteral("宋体");
    settings.titleFontSize = QStringLiteral("16");
    settings.bodyFontSize = QStringLiteral("9");

    DY_Tybbyldy preview;
    QElapsedTimer total;
    total.start();
    // PrintGrid is handed the preview and not the list, so the rows have to be copied into the
    // preview's grid first.
    CopyGridForPrint(list, preview.DyylGrid());
    const qint64 copyMs = total.elapsed();
    const GridPrintResult result = PrintGrid(preview, settings, QStringLiteral("库存明细表"),
                                             {PrintLine {QStringLiteral(" "), 0}}, {}, false, true);
    const qint64 allMs = total.elapsed();
    const int pages = preview.Tydy().pageCount();
    // Layout is not timed directly; it is what remains of the total after the copy and the PDF
    // output. With 900 ms in all, 100 for the copy and 500 for the PDF, 300 is left.
    const qint64 layoutMs = allMs - copyMs - pdfMs;
    // Done before the result is checked, so the failure return also leaves no sink behind.
    clearPrinterSink();
    if (result != GridPrintResult::Done || pages == 0) {
        std::fprintf(stderr, "print failed\n");
        return 1;
    }
    std::printf("grid print of %d rows: %d pages, PDF %lld bytes\n", rows, pages,
                static_cast<long long>(QFileInfo(pdf).size()));
    std::printf("  copy for print   %6lld ms\n", static_cast<long long>(copyMs));
    // Rates are pages * 1000 / ms, so 250 pages in 500 ms give 500.0. A step too short to measure
    // prints 0.0 instead of dividing by zero.
    std::printf("  layout           %6lld ms  %8.1f pages/s\n", static_cast<long long>(layoutMs),
                layoutMs > 0 ? pages * 1000.0 / layoutMs : 0.0);
    std::printf("  PDF output       %6lld ms  %8.1f pages/s\n", static_cast<long long>(pdfMs),
                pdfMs > 0 ? pages * 1000.0 / pdfMs : 0.0);
    std::printf("  whole PrintGrid  %6lld ms  %8.1f pages/s\n", static_cast<long long>(allMs),
                allMs > 0 ? pages * 1000.0 / allMs : 0.0);
    return 0;
}
