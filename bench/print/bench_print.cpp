// Lays out a table of 10,000 rows and writes it to PDF; prints the pages per
// second of each step. An optional argument keeps the PDF at that path.
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "platform/print/print_document.h"
#include "platform/print/print_output.h"

using namespace qorv;

// Builds one long table body in memory, lays it out between startDoc and endDoc, then hands the
// finished document to writePdf. One timer measures the two steps separately; building the text
// and creating the temporary folder fall outside both. The page count taken after layout is the
// base of every rate printed.
int main(int argc, char** argv)
{
    // Must precede QGuiApplication, whose constructor picks the platform plugin; a value already
    // set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rows = 10000;

    QString body;
    // The longest row takes 31 characters, so the string never regrows; row 1 reads 000001|铜版纸 81
    // 克|令|1|3.50;
    body.reserve(rows * 48);
    for (int i = 1; i <= rows; ++i)
        body += QStringLiteral("%1|铜版纸 %2 克|令|%3|%4.50;")
                    .arg(i, 6, 10, QLatin1Char('0'))
                    .arg(80 + i % 300)
                    .arg(i % 97)
                    .arg(i * 3);

    PrintDocument doc;
    PageSetup setup;
    setup.paperSize = kPaperA4;
    setup.marginLeft = setup.marginRight = 1000;
    setup.marginTop = setup.marginBottom = 1000;
    doc.setPageSetup(setup);
    doc.setFontName(QStringLiteral("宋体"));
    doc.setFontSize(10);
    doc.setPageStartHook([](PrintDocument& d, int page) {
        d.setFontSize(14);
        d.textBox(QStringLiteral("材料出库单据打印"), d.marginLeft(), 400, 0, 0, false);
        // Back to the body size set before the layout, so the heading's 14 does not carry over.
        d.setFontSize(10);
        d.textBox(QStringLiteral("第%1页").arg(page), d.pageWidth() - d.marginRight() - 1200, 500, 1200, 0, false,
                  Qt::AlignRight);
    });

    QElapsedTimer t;
    t.start();
    doc.startDoc();
    doc.addTable(QStringLiteral("+<1200|+<3600|+^700|+>1200|+>1800"), QStringLiteral("编号|品名|单位|数量|金额"), body);
    doc.endDoc();
    const double layoutMs = t.nsecsElapsed() / 1e6;
    const int pages = doc.pageCount();

    // Deleted with its contents when main returns, so the file size is read before then.
    QTemporaryDir dir;
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath(QStringLiteral("bench.pdf"));
    t.restart();
    QString error;
    if (!writePdf(doc, path, {}, &error)) {
        std::fprintf(stderr, "writing the PDF failed: %s\n", qPrintable(error));
        return 1;
    }
    const double pdfMs = t.nsecsElapsed() / 1e6;

    std::printf("table of %d rows: %d pages\n", rows, pages);
    std::printf("layout:      %8.1f ms  %8.1f pages/s\n", layoutMs, pages / (layoutMs / 1000));
    std::printf("PDF output:  %8.1f ms  %8.1f pages/s  (%lld bytes)\n", pdfMs, pages / (pdfMs / 1000),
                QFileInfo(path).size());
    std::printf("together:    %8.1f ms  %8.1f pages/s\n", layoutMs + pdfMs, pages / ((layoutMs + pdfMs) / 1000));
    return 0;
}
