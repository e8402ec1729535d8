// The print options dialog: page ranges, current page, odd and even pages,
// copies, printing at once, and the export of the copy grid to files.

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "common/forms/print/preview_window.h"
#include "common/forms/print/report_export.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/grid/grid.h"
#include "platform/print/print_document.h"
#include "tests/support/screenshots.h"

using namespace qorv;

namespace {

// What the sink was given for one print. The document itself is not kept, since it belongs to the
// preview and is only lent to the sink for the call.
struct Sent
{
    QString printer;
    PrintJob job;
};

// startDoc() already opens page 1, so the loop adds only pages 2 to 5. The page bar is set up
// last, once the number of pages is final. The device is the second installed printer, so the
// dialog cannot pass by simply choosing the first in the list.
void fivePages(DY_Tybbyldy& preview)
{
    PrintDocument& doc = preview.resetDocument();
    doc.setDevice(QStringLiteral("乙打印机"));
    doc.startDoc();
    for (int p = 2; p <= 5; ++p)
        doc.newPage();
    doc.endDoc();
    preview.setupPageBar();
}

// A file that cannot be opened gives an empty text, so the content checks that follow fail on it.
QString readAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

}   // namespace

class TstPrintOptions : public QObject
{
    Q_OBJECT

    QList<Sent> sent_;

    // The printer of most tests: it keeps what was sent.
    PrinterSink recording()
    {
        // Returning true reports a finished print, which lets the dialog close as accepted. The
        // sink holds this and stays set for the whole suite; a test that sets its own must put
        // this one back.
        return [this](const PrintDocument&, const QString& printer, const PrintJob& job, const PrintProgress&) {
            sent_ << Sent {printer, job};
            return true;
        };
    }

private slots:
    void initTestCase()
    {
        overrideInstalledPrinters({QStringLiteral("甲打印机"), QStringLiteral("乙打印机")});
        setPrinterSink(recording());
    }
    void cleanupTestCase()
    {
        clearPrinterSink();
        clearInstalledPrinters();
    }
    // Runs before every test, so each one counts only its own prints although the sink and the
    // list are shared.
    void init() { sent_.clear(); }

    void defaultsAndPrintAtOnce();
    void rangeChecks();
    void oddEvenAndCopies();
    void printingWindowAndItsCancel();
    void arrowsBesideTheirNumbers();
    void currentPage();
    void enterMovesAlongTheTabOrder();
    void exportThroughTheDialog();
    void exportFileContents();
};

void TstPrintOptions::defaultsAndPrintAtOnce()
{
    DY_Tybbyldy preview(PrintProfile::forLibrary(Library::Keepdesk));
    fivePages(preview);
    // The dialog takes its page count and printer from the preview's document, so the pages must
    // exist before it is made.
    DY_DytsFrm options(preview);
    QCOMPARE(options.windowTitle(), QStringLiteral("打印选择项"));
    QCOMPARE(options.DyjCombo->currentText(), QStringLiteral("乙打印机"));
    QCOMPARE(options.ZysLabel->text(), QStringLiteral("报表共5页"));
    QCOMPARE(options.DyzzyText->text(), QStringLiteral("5"));
    // Opens on printing all pages, so the start box is locked until the range option is chosen.
    QVERIFY(!options.DyqsyText->isEnabled());
    QCOMPARE(options.JoyCombo->currentText(), QStringLiteral("所选页面"));
    QVERIFY(!options.FileCombo->isEnabled());
    DY_Tybbyldy rootPreview(PrintProfile::forLibrary(Library::Rootvale));
    fivePages(rootPreview);
    QCOMPARE(DY_DytsFrm(rootPreview).ZysLabel->text(), QStringLiteral("共5页"));

    // With true the print starts without the dialog being shown, using the values it would have
    // opened with: the document's printer, pages 1 to 5, one copy.
    QVERIFY(ShowPrintDialog(preview, true));
    QCOMPARE(sent_.size(), 1);
    QCOMPARE(sent_[0].printer, QStringLiteral("乙打印机"));
    QCOMPARE(sent_[0].job.fromPage, 1);
    QCOMPARE(sent_[0].job.toPage, 5);
    QCOMPARE(sent_[0].job.copies, 1);
    QCOMPARE(int(sent_[0].job.parity), int(PageParity::All));
}

void TstPrintOptions::rangeChecks()
{
    DY_Tybbyldy preview;
    fivePages(preview);
    DY_DytsFrm options(preview);
    options.DyfwOption[2]->setChecked(true);
    QVERIFY(options.DyqsyText->isEnabled());

    TestDialogScript script;
    // The messages are expected in the order of the attempts below: end page 7 of only 5, then a
    // range from 4 to 2, then an end box left empty.
    script.message(QStringLiteral("指定页码必须小于等于总页数!"))
        .message(QStringLiteral("打印终止页必须大于等于起始页!"))
        .message(QStringLiteral("打印终止页必须大于等于起始页!"));
    options.DyqsyText->setText("2");
    options.DyzzyText->setText("7");
    QVERIFY(!options.Output_Printer());
    options.DyqsyText->setText("4");
    options.DyzzyText->setText("2");
    QVERIFY(!options.Output_Printer());
    // A cleared start box reads "1"; a cleared end box fails the range.
    options.DyqsyText->clear();
    QCOMPARE(options.DyqsyText->text(), QStringLiteral("1"));
    // The start box holds 1 by now, so it is the empty end that counts as lying before the start.
    options.DyzzyText->clear();
    QVERIFY(!options.Output_Printer());
    QVERIFY(sent_.isEmpty());
    QCOMPARE(script.log().first().icon, int(kIconError));
}

void TstPrintOptions::oddEvenAndCopies()
{
    DY_Tybbyldy preview;
    fivePages(preview);
    {
        DY_DytsFrm options(preview);
        options.DyfwOption[2]->setChecked(true);
        options.DyqsyText->setText("2");
        options.DyzzyText->setText("5");
        options.JoyCombo->setCurrentText(QStringLiteral("奇数页"));
        options.DyjCombo->setCurrentIndex(0);
        QVERIFY(options.Output_Printer());
    }
    QCOMPARE(sent_.size(), 1);
    QCOMPARE(sent_[0].printer, QStringLiteral("甲打印机"));
    // Pages 2 to 5 keep 3 and 5 as odd. The two do not follow each other, so each becomes a run of
    // its own; the parity goes by the page number, not by the place in the range.
    QCOMPARE(printRuns(sent_[0].job, 5), (std::vector<std::vector<int>> {{3}, {5}}));
    {
        DY_DytsFrm options(preview);
        options.DyfwOption[2]->setChecked(true);
        options.DyqsyText->setText("1");
        options.DyzzyText->setText("4");
        options.JoyCombo->setCurrentText(QStringLiteral("偶数页"));
        options.KbfsVScroll->setValue(3);
        QCOMPARE(options.KbfsLabel->text(), QStringLiteral("3"));
        QVERIFY(options.Output_Printer());
    }
    QCOMPARE(sent_[1].job.copies, 3);
    // Pages 1 to 4 keep 2 and 4 as even. The three copies travel in the job and do not multiply
    // the runs.
    QCOMPARE(printRuns(sent_[1].job, 5), (std::vector<std::vector<int>> {{2}, {4}}));
}

// A print of several pages shows the printing window with the printer and the page on its way;
// "取 消" stops the print before the next page, and the options close as after a print, with no
// message (one would fail the test: no dialog is scripted).
void TstPrintOptions::printingWindowAndItsCancel()
{
    DY_Tybbyldy preview;
    fivePages(preview);
    QList<int> printed;
    QStringList shown;
    setPrinterSink([&](const PrintDocument&, const QString&, const PrintJob& job, const PrintProgress& progress) {
        const PrintProgressTexts texts;
        for (const auto& run : printRuns(job, 5))
            for (int p : run) {
                // The progress call announces a page before it is printed and returns false once
                // the user has cancelled. The sink must then stop and return false.
                if (!progress(p, texts.pageText(p)))
                    return false;
                printed << p;
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    if (w->objectName() != QLatin1String("PrintingWindow") || !w->isVisible())
                        continue;
                    shown << w->windowTitle() + QLatin1Char('|') + w->findChild<QLabel*>("printerLine")->text()
                            + QLatin1Char('|') + w->findChild<QLabel*>("pageLine")->text();
                    auto* cancel = w->findChild<QPushButton*>("cancel");
                    // The click comes after page 2 has been noted, so the progress call for page 3
                    // is the first to return false and the printed pages are 1 and 2.
                    if (p == 2 && cancel && cancel->text() == QStringLiteral("取 消"))
                        cancel->click();
                }
            }
        return true;
    });
    DY_DytsFrm options(preview);
    options.DyjCombo->setCurrentIndex(0);
    options.QdCommand->click();
    // Put back before the checks: the sink above refers to locals of this test, and a failed check
    // would return and leave it set for the next one.
    setPrinterSink(recording());
    QCOMPARE(printed, (QList<int> {1, 2}));
    QCOMPARE(shown,
             (QStringList {QStringLiteral("正在打印...|打印机: 甲打印机 通过: |正在打印第 1 页..."),
                           QStringLiteral("正在打印...|打印机: 甲打印机 通过: |正在打印第 2 页...")}));
    QCOMPARE(options.result(), int(QDialog::Accepted));
    // The window must be gone from the application, not merely hidden, since hidden windows are
    // listed here too.
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(w->objectName() != QLatin1String("PrintingWindow"));
}

// Each spinner's arrows stand against the right edge of its number, as high as it.
void TstPrintOptions::arrowsBesideTheirNumbers()
{
    DY_Tybbyldy preview;
    fivePages(preview);
    DY_DytsFrm options(preview);
    options.show();
    QVERIFY(QTest::qWaitForWindowExposed(&options));
    const std::pair<QWidget*, QScrollBar*> pairs[] = {{options.KbfsLabel, options.KbfsVScroll},
                                                      {options.DyqsyText, options.VScroll1},
                                                      {options.DyzzyText, options.VScroll2}};
    for (const auto& [number, arrows] : pairs) {
        // Both rectangles are brought into the dialog's coordinates, because the controls may have
        // different parents and their own geometries could not be compared.
        const QRect n(number->mapTo(&options, QPoint(0, 0)), number->size());
        const QRect a(arrows->mapTo(&options, QPoint(0, 0)), arrows->size());
        // QRect::right() is the last pixel inside the rectangle, so the neighbour starts one
        // further: a number at left 10 and 30 wide has right() 39, and its arrows belong at 40,
        // give or take one pixel.
        QVERIFY2(std::abs(a.left() - (n.right() + 1)) <= 1 && a.top() == n.top() && a.height() == n.height(),
                 qPrintable(arrows->objectName()));
    }
    test::keepShot(options, QStringLiteral("print_options"));
}

void TstPrintOptions::currentPage()
{
    DY_Tybbyldy preview;
    fivePages(preview);
    // Two steps on from page 1 bring the preview to page 3, the page that must be printed.
    preview.ShowNextPage();
    preview.ShowNextPage();
    DY_DytsFrm options(preview);
    options.DyfwOption[1]->setChecked(true);
    // The number typed into the range box must have no effect while the current-page option is
    // chosen.
    options.DyqsyText->setText("5");
    QVERIFY(options.Output_Printer());
    QCOMPARE(sent_.last().job.fromPage, 3);
    QCOMPARE(sent_.last().job.toPage, 3);
}

// Enter on a range option, the odd/even list or the copies spinner moves to
// the next control of the dialog's tab order: range, odd/even, copies, printer.
void TstPrintOptions::enterMovesAlongTheTabOrder()
{
    DY_Tybbyldy preview;
    fivePages(preview);
    DY_DytsFrm options(preview);
    options.show();
    QVERIFY(QTest::qWaitForWindowExposed(&options));
    options.activateWindow();
    QWidget* from = options.DyfwOption[0];
    from->setFocus();
    QStringList path;
    // The limit of six steps ends the loop if the focus never reaches the printer list; the
    // comparison of the path then reports where it went.
    for (int i = 0; i < 6 && from != options.DyjCombo; ++i) {
        QTest::keyClick(from, Qt::Key_Return);
        from = QApplication::focusWidget();
        QVERIFY(from);
        path << from->objectName();
    }
    // The range options are one group: Enter leaves it from the chosen one.
    QCOMPARE(path, QStringList({"JoyCombo", "KbfsVScroll", "DyjCombo"}));
    // Enter on the printer list is left to the list: the focus stays.
    QTest::keyClick(options.DyjCombo, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(options.DyjCombo));
}

void TstPrintOptions::exportThroughTheDialog()
{
    DY_Tybbyldy preview;
    fivePages(preview);
    // The export takes its data from this copy grid and not from the printed pages, so the five
    // empty pages do not matter here.
    Grid& g = preview.DyylGrid();
    g.setCols(2);
    g.setFixedRows(1);
    g.setRows(2);
    g.setTextMatrix(0, 0, "名称");
    g.setTextMatrix(1, 0, "纸张");
    QTemporaryDir dir;
    const QString path = dir.filePath("报表.doc");

    TestDialogScript script;
    // The first click meets a save dialog without a file name, which gives the unfinished message
    // and keeps the options open. The second gets a path, exports and closes them. The answers
    // must stand in this order.
    script
        .form<DY_DytsFrm>([&](DY_DytsFrm& f) {
            f.OutputOption[1]->setChecked(true);
            QVERIFY(f.FileCombo->isEnabled());
            QVERIFY(!f.DyjCombo->isEnabled());
            QTest::mouseClick(f.QdCommand, Qt::LeftButton);   // cancelled save dialog: stays open
            QVERIFY(f.isVisible());
            QTest::mouseClick(f.QdCommand, Qt::LeftButton);
        })
        .saveFile(QString())
        .message(QStringLiteral("导出文件未完成!"))
        .saveFile(path)
        .message(QStringLiteral("导出成功!"));
    QVERIFY(ShowPrintDialog(preview, false));
    QVERIFY2(script.finished(), qPrintable(script.report()));
    // The extension picks the format: a .doc path gets rich text.
    QVERIFY(readAll(path).startsWith(QStringLiteral("{\\rtf1")));
    QVERIFY(sent_.isEmpty());
    const ShownPrompt save = script.log().at(1);
    QCOMPARE(save.title, QStringLiteral("报表输出到文件"));
}

void TstPrintOptions::exportFileContents()
{
    Grid g;
    g.setCols(3);
    g.setFixedRows(1);
    g.setRows(3);
    const QStringList cells = {"编号", "名称", "金额", "001", "铜版纸 <A&B>", "1,234.50", "002", "胶版纸\t双面", ""};
    // Filled row by row: cell 4 lands in row 1, column 1. The cells hold what each format must
    // handle: leading zeros, markup signs, a thousands separator, a tab and an empty cell.
    for (int i = 0; i < cells.size(); ++i)
        g.setTextMatrix(i / 3, i % 3, cells[i]);
    QTemporaryDir dir;

    QVERIFY(exportGridFile(g, dir.filePath("a.txt")));
    QFile txt(dir.filePath("a.txt"));
    QVERIFY(txt.open(QIODevice::ReadOnly));
    // Read as raw bytes so that the UTF-8 mark at the start can be checked; mid(3) then skips its
    // three bytes before the lines are split.
    const QByteArray raw = txt.readAll();
    QVERIFY(raw.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(QString::fromUtf8(raw.mid(3)).split("\r\n").at(1), QStringLiteral("001\t铜版纸 <A&B>\t1,234.50"));

    QVERIFY(exportGridFile(g, dir.filePath("a.htm")));
    const QString html = readAll(dir.filePath("a.htm"));
    QVERIFY(html.contains("charset=\"utf-8\""));
    QVERIFY(html.contains("<th>编号</th>"));
    QVERIFY(html.contains("<td>铜版纸 &lt;A&amp;B&gt;</td>"));

    QVERIFY(exportGridFile(g, dir.filePath("a.xls")));
    const QString xls = readAll(dir.filePath("a.xls"));
    QVERIFY(xls.contains("urn:schemas-microsoft-com:office:spreadsheet"));
    QVERIFY(xls.contains("<Data ss:Type=\"String\">001</Data>"));   // the code keeps its zeros
    QVERIFY(xls.contains("<Data ss:Type=\"String\">铜版纸 &lt;A&amp;B&gt;</Data>"));
    // The heading row counts as well: one heading and two data rows.
    QCOMPARE(xls.count("<Row>"), 3);

    QVERIFY(exportGridFile(g, dir.filePath("a.doc")));
    const QString rtf = readAll(dir.filePath("a.doc"));
    QVERIFY(rtf.startsWith("{\\rtf1"));
    // 铜 is U+94DC: written as a signed 16-bit \u number.
    QVERIFY(rtf.contains(QStringLiteral("\\u%1?").arg(qint16(0x94DC))));
    // The tab inside 胶版纸\t双面 must be written as a control word, since it is part of the cell's
    // text.
    QVERIFY(rtf.contains("\\tab "));
    QCOMPARE(rtf.count("\\row"), 3);

    // A missing folder is not created; the export reports the failure through its result.
    QVERIFY(!exportGridFile(g, dir.filePath("no/such/folder/a.txt")));

    // For opening in office programs: QORV_KEEP_PRINT=<folder> keeps the files.
    if (!qEnvironmentVariableIsEmpty("QORV_KEEP_PRINT"))
        for (const char* name : {"a.txt", "a.htm", "a.xls", "a.doc"})
            QFile::copy(dir.filePath(name), qEnvironmentVariable("QORV_KEEP_PRINT") + "/export-" + name);
}

QTEST_MAIN(TstPrintOptions)
#include "tst_print_options.moc"
