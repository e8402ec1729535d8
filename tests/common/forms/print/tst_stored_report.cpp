// Stored report layouts without a database: controls found by name without regard to case, what
// prints and what does not (hidden labels, growing and clipped labels, one-character-wide boxes,
// pictures), page breaks of sections and of a section taller than the page, the PDF, and the
// preview's status bar naming the printer.
#include "common/forms/print/stored_report.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/print/preview_window.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/print/print_output.h"
#include "tests/support/print_test_util.h"

#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

using namespace qorv;

namespace {

ReportControl label(const QString& name, double left, double top, double width, double height,
                    const QString& caption = {}, bool grows = false, bool hidden = false)
{
    ReportControl c;
    c.name = name;
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = height;
    c.caption = caption;
    c.grows = grows;
    c.hidden = hidden;
    c.font = PrintFont {QStringLiteral("宋体"), 9};
    return c;
}

ReportControl rule(double left, double top, double width, double height)
{
    ReportControl c;
    c.kind = ReportControlKind::Line;
    c.name = QStringLiteral("Line%1_%2").arg(left).arg(top);
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = height;
    return c;
}

ReportLayout layoutOf(QVector<ReportControl> controls, double sectionHeight = 3000)
{
    ReportLayout l;
    l.name = QStringLiteral("Test");
    l.previewCaption = QStringLiteral("工单预览");
    l.marginLeft = l.marginRight = l.marginTop = l.marginBottom = 100;
    l.sectionName = QStringLiteral("Section1");
    l.sectionHeight = sectionHeight;
    l.font = PrintFont {QStringLiteral("宋体"), 9};
    l.controls = std::move(controls);
    return l;
}

struct Drawn
{
    int page;
    QRectF rect;
    QString text;
};

QVector<Drawn> textsOf(const PrintDocument& doc)
{
    QVector<Drawn> out;
    for (int p = 0; p < doc.pageCount(); ++p)
        for (const PrintOp& op : doc.page(p).ops)
            if (op.kind == PrintOpKind::TextBox)
                out.push_back({p, op.rect, op.text});
    return out;
}

QString linesOf(const QVector<Drawn>& texts)
{
    QStringList s;
    for (const Drawn& d : texts)
        s << d.text;
    return s.join(QLatin1Char('|'));
}

}   // namespace

class TstStoredReport : public QObject
{
    Q_OBJECT

private slots:
    void namesWithoutRegardToCase()
    {
        StoredReport r(layoutOf({label(QStringLiteral("Label70"), 0, 0, 1000, 300), rule(0, 0, 1000, 0)}));
        for (const QString& name : {QStringLiteral("Label70"), QStringLiteral("label70"), QStringLiteral("LABEL70")}) {
            r.setCaption(name, name);
            QCOMPARE(r.caption(QStringLiteral("Label70")), name);
        }
        QVERIFY_THROWS_EXCEPTION(ReportError, r.setCaption(QStringLiteral("Label71"), QStringLiteral("x")));
        QVERIFY_THROWS_EXCEPTION(ReportError, r.caption(QStringLiteral("nothing")));
        // Only labels take a caption, only image boxes a picture.
        QVERIFY_THROWS_EXCEPTION(ReportError, r.setCaption(r.layout().controls.at(1).name, QStringLiteral("x")));
        QVERIFY_THROWS_EXCEPTION(ReportError,
                                 r.setPicture(QStringLiteral("Label70"), QImage(4, 4, QImage::Format_RGB32)));
    }

    // What a label prints: by the row's flags and box, the lines drawn and where the box ends.
    void labelsPrint_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<bool>("grows");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<QString>("lines");

        QTest::newRow("one line") << QStringLiteral("生产工单") << 3000.0 << 300.0 << false << false
                                  << QStringLiteral("生产工单");
        QTest::newRow("hidden") << QStringLiteral("单价") << 3000.0 << 300.0 << false << true << QString();
        QTest::newRow("one character wide")
            << QStringLiteral("后加工项目") << 285.0 << 1395.0 << true << false << QStringLiteral("后|加|工|项|目");
        QTest::newRow("line breaks") << QStringLiteral("甲\r\n乙\r\n") << 3000.0 << 900.0 << false << false
                                     << QStringLiteral("甲|乙");
        QTest::newRow("clipped at its box")
            << QStringLiteral("一二三四五六七八九十") << 400.0 << 300.0 << false << false << QStringLiteral("一二");
        QTest::newRow("grows") << QStringLiteral("一二三四五六七八九十") << 400.0 << 300.0 << true << false
                               << QStringLiteral("一二|三四|五六|七八|九十");
    }
    void labelsPrint()
    {
        QFETCH(QString, caption);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(bool, grows);
        QFETCH(bool, hidden);
        QFETCH(QString, lines);
        StoredReport r(layoutOf({label(QStringLiteral("L"), 500, 400, width, height, caption, grows, hidden)}));
        PrintDocument doc;
        r.print(doc);
        QCOMPARE(doc.pageCount(), 1);
        const QVector<Drawn> texts = textsOf(doc);
        QCOMPARE(linesOf(texts), lines);
        for (const Drawn& d : texts) {
            QVERIFY(d.rect.left() == 600);   // the section lies at the margins
            QVERIFY(d.rect.top() >= 500);
            if (!grows)
                QVERIFY2(d.rect.bottom() <= 500 + height + 40, qPrintable(d.text));
        }
    }

    // Code may hide or show a control and shorten a rule; the rest of the layout stays.
    void hiddenAndMovedByCode()
    {
        StoredReport r(layoutOf({label(QStringLiteral("Price"), 0, 0, 1000, 300, QStringLiteral("单价"), false, true),
                                 label(QStringLiteral("Amount"), 0, 400, 1000, 300, QStringLiteral("金额")),
                                 rule(0, 800, 5000, 0)}));
        r.setHidden(QStringLiteral("price"), false);
        r.setHidden(QStringLiteral("AMOUNT"), true);
        r.setGeometry(r.layout().controls.at(2).name, 0, 800, 2000, 0);
        PrintDocument doc;
        r.print(doc);
        QCOMPARE(linesOf(textsOf(doc)), QStringLiteral("单价"));
        QCOMPARE(printtest::lineCount(doc, 0), 1);
        for (const PrintOp& op : doc.page(0).ops)
            if (op.kind == PrintOpKind::Line)
                QCOMPARE(op.line, QLineF(100, 900, 2100, 900));
        QVERIFY_THROWS_EXCEPTION(ReportError, r.setHidden(QStringLiteral("nothing"), true));
    }

    void picturesFitTheirBox()
    {
        ReportControl image;
        image.kind = ReportControlKind::Image;
        image.name = QStringLiteral("Image1");
        image.left = 1000;
        image.top = 1000;
        image.width = 2000;
        image.height = 1000;
        StoredReport r(layoutOf({image}));
        PrintDocument empty;
        r.print(empty);
        QCOMPARE(empty.page(0).ops.size(), size_t(0));   // no picture: nothing drawn

        QImage square(100, 100, QImage::Format_RGB32);
        square.fill(Qt::red);
        r.setPicture(QStringLiteral("image1"), square);
        PrintDocument doc;
        r.print(doc);
        QCOMPARE(doc.page(0).ops.size(), size_t(1));
        const PrintOp& op = doc.page(0).ops.front();
        QCOMPARE(op.kind, PrintOpKind::Picture);
        QCOMPARE(op.rect, QRectF(1600, 1100, 1000, 1000));   // scaled to the box's height, centred
    }

    // Sections one below the other; one that does not fit starts a new page.
    void sectionsBreakPages()
    {
        StoredReport r(layoutOf({label(QStringLiteral("No"), 0, 0, 2000, 300), rule(0, 0, 5000, 0)}, 6000));
        PrintDocument doc;
        r.beginPrint(doc);
        for (int i = 1; i <= 5; ++i) {
            r.setCaption(QStringLiteral("No"), QString::number(i));
            r.printSection(doc);
        }
        r.endPrint(doc);
        // A4 holds 16838 - 200 twips: two sections of 6000 a page.
        QCOMPARE(doc.pageCount(), 3);
        const QVector<Drawn> texts = textsOf(doc);
        QCOMPARE(linesOf(texts), QStringLiteral("1|2|3|4|5"));
        const int pages[] = {0, 0, 1, 1, 2};
        const double tops[] = {100, 6100, 100, 6100, 100};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(texts.at(i).page, pages[i]);
            QCOMPARE(texts.at(i).rect.top(), tops[i]);
        }
    }

    // A label that grows past the page goes on on the next page between two lines; the rule
    // beside it is continued there; nothing is lost.
    void tallSectionContinues()
    {
        QStringList many;
        for (int i = 1; i <= 120; ++i)
            many << QStringLiteral("第%1行").arg(i);
        StoredReport r(
            layoutOf({rule(50, 0, 0, 15000),
                      label(QStringLiteral("Long"), 200, 14000, 6000, 300, many.join(QStringLiteral("\r\n")), true)},
                     15000));
        PrintDocument doc;
        r.print(doc);
        QVERIFY(doc.pageCount() >= 2);
        const QVector<Drawn> texts = textsOf(doc);
        QCOMPARE(linesOf(texts), many.join(QLatin1Char('|')));
        const double bottom = doc.pageHeight() - doc.marginBottom();
        for (const Drawn& d : texts)
            QVERIFY2(d.rect.bottom() <= bottom + 0.5, qPrintable(d.text));
        QCOMPARE(texts.last().page, doc.pageCount() - 1);
        // The text breaks between two lines and goes on at the top margin of the next page.
        QCOMPARE(texts.first().page, 0);
        int firstOnNext = 0;
        while (texts.at(firstOnNext).page == 0)
            ++firstOnNext;
        QVERIFY(firstOnNext > 1);
        QCOMPARE(texts.at(firstOnNext).page, 1);
        QCOMPARE(texts.at(firstOnNext).rect.top(), 100.0);
        QCOMPARE(printtest::lineCount(doc, 0), 1);
        QCOMPARE(printtest::lineCount(doc, doc.pageCount() - 1), 0);   // the rule ends at 15000 on page 1
    }

    void pdfKeepsTheTexts()
    {
        StoredReport r(
            layoutOf({label(QStringLiteral("Title"), 2000, 200, 6000, 450, QStringLiteral("华光印务生产工单")),
                      label(QStringLiteral("Side"), 100, 1000, 285, 1000, QStringLiteral("印刷要求"), true)}));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("r.pdf"));
        QString error;
        QVERIFY2(r.writePdf(path, &error), qPrintable(error));
        const QString text = printtest::pdfText(path);
        if (text.isEmpty())
            QSKIP("pdftotext is not installed");
        QVERIFY2(text.contains(QStringLiteral("华光印务生产工单")), qPrintable(text));
        for (const QString& ch :
             {QStringLiteral("印"), QStringLiteral("刷"), QStringLiteral("要"), QStringLiteral("求")})
            QVERIFY(text.contains(ch));
    }

    // The preview of a stored report (the work order's, the sales order's, the purchase order's)
    // names the printer its print goes to, though the report's page setup names none: the
    // default printer, the PDF printer on a machine without one.
    void previewNamesItsPrinter_data()
    {
        QTest::addColumn<QStringList>("printers");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a printer") << QStringList {QStringLiteral("测试打印机"), QStringLiteral("另一台")}
                                   << QStringLiteral("打印机:测试打印机");
        QTest::newRow("none but the PDF file") << QStringList {pdfPrinterName()} << QStringLiteral("打印机:PDF 文件");
    }
    void previewNamesItsPrinter()
    {
        QFETCH(QStringList, printers);
        QFETCH(QString, shown);
        overrideInstalledPrinters(printers);
        StoredReport report(layoutOf({label(QStringLiteral("Label1"), 100, 100, 2000, 300, QStringLiteral("工单"))}));
        QString status;
        {
            TestDialogScript script;
            script.form<DY_Tybbyldy>([&](DY_Tybbyldy& p) {
                status = p.panelText(1);
                p.reject();
            });
            report.showPreview(LibraryFrame::of(Library::Ordervale));
        }
        clearInstalledPrinters();
        QCOMPARE(status, shown);
    }

    // A layout's preview size holds where the screen has room for it; a
    // preview taller than the screen (the work order's 866 px on a 768-line
    // screen) takes the screen's free height, so its status bar stays in view.
    void previewWithinTheScreen()
    {
        DY_Tybbyldy preview;
        const QSize free = preview.screen()->availableGeometry().size();
        preview.resizeWithinScreen(QSize(400, 300));
        QCOMPARE(preview.size(), QSize(400, 300));
        preview.resizeWithinScreen(QSize(400, free.height() + 98));
        QCOMPARE(preview.width(), 400);
        QVERIFY(preview.height() <= free.height());
        QVERIFY(preview.height() > free.height() / 2);
    }
};

QTEST_MAIN(TstStoredReport)
#include "tst_stored_report.moc"
