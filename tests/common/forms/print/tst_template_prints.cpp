// Every document of the account-set template that prints from its stored
// print layout, printed as Keepdesk's preview and as a library print it: with
// enough lines for three pages and a value in every header field, nothing
// lies outside the paper, no two printed texts overlap and every label ends
// before its value, in the print's own places and on the PDF it writes.

#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>
#include <optional>

#include "common/documents/print/print_store.h"
#include "common/forms/layout/grid_layout.h"
#include "common/forms/print/bill_print.h"
#include "common/forms/print/preview_window.h"
#include "common/forms/print/print_profile.h"
#include "platform/db/connection.h"
#include "platform/print/print_document.h"
#include "platform/print/print_output.h"
#include "tests/support/print_test_util.h"
#include "tests/support/account_set_fixture.h"

using namespace qorv;

Q_DECLARE_METATYPE(qorv::Library)

namespace {

bool isText(const PrintOp& op)
{
    return (op.kind == PrintOpKind::Text || op.kind == PrintOpKind::TextBox) && !op.text.trimmed().isEmpty();
}

// A printed text and its box, for a failure's message.
QString place(const QString& text, const QRectF& box)
{
    return QStringLiteral("'%1' at %2,%3 %4x%5")
        .arg(text)
        .arg(box.left())
        .arg(box.top())
        .arg(box.width())
        .arg(box.height());
}

QString place(const PrintOp& op) { return place(op.text, op.rect); }

// What is wrong on the pages of `doc`, one line each; empty when nothing is.
QStringList faults(const PrintDocument& doc)
{
    QStringList out;
    for (int p = 0; p < doc.pageCount(); ++p) {
        const PrintPage& page = doc.page(p);
        const QRectF paper(QPointF(0, 0), page.size);
        const QString at = QStringLiteral("page %1: ").arg(p + 1);
        if (page.ops.empty())
            out << at + QStringLiteral("empty");
        for (size_t i = 0; i < page.ops.size(); ++i) {
            const PrintOp& a = page.ops[i];
            if ((isText(a) || a.kind == PrintOpKind::TableCell) && !paper.contains(a.rect))
                out << at + place(a) + QStringLiteral(" leaves the paper");
            if (!isText(a))
                continue;
            for (size_t j = 0; j < page.ops.size(); ++j) {
                const PrintOp& b = page.ops[j];
                if (j != i && (j > i || !isText(b)) && (isText(b) || b.kind == PrintOpKind::TableCell)
                    && a.rect.intersects(b.rect))
                    out << at + place(a) + QStringLiteral(" overlaps ") + place(b);
            }
        }
    }
    return out;
}

// The text op `text` on the first page; null when there is none.
const PrintOp* textOp(const PrintDocument& doc, const QString& text)
{
    for (const PrintOp& op : doc.page(0).ops)
        if (isText(op) && op.text == text)
            return &op;
    return nullptr;
}

// Document `d` (a row of xt_BillDesign) printed with print type `printCode` as `build` prints
// it (Keepdesk or a library): a value in every printed header field and, where it has a grid,
// lines for three pages.
struct Printed
{
    Printed(Connection& c, const Row& d, const QString& printCode, Library build = Library::Stockvale)
        : preview(PrintProfile::forLibrary(build))
    {
        request.gridCode = d.string("Grid_Code").trimmed();
        request.textGroupCode = d.string("Text_Group_Code").trimmed();
        request.reportCode = d.string("Print_Code").trimmed();
        request.printCode = printCode;
        request.title = d.string("BillCode").trimmed();
        fields = c.query("SELECT text_index, text_name FROM Xt_V_BillTextPrint WHERE Text_Group_Code = ? "
                         "AND PrintTextCode = ? AND YNPrint = 1 ORDER BY text_index",
                         {request.textGroupCode, printCode});
        for (const Row& f : fields)
            request.headerValues.insert(f.toInt("text_index"), QStringLiteral("值%1").arg(f.toInt("text_index")));
        gridded = c.scalar("SELECT COUNT(*) FROM xt_grid WHERE Grid_Code = ?", {request.gridCode}).toInt() > 0;
        if (gridded) {
            lines.loadLayout(c, request.gridCode);
            const int first = lines.fixedRows();
            lines.setRows(first + 25);
            for (int row = first; row < lines.rows(); ++row) {
                lines.setTextMatrix(row, 0, QStringLiteral("*"));
                for (int col = 1; col < lines.cols(); ++col)
                    lines.setTextMatrix(row, col, QString::number(row * 10 + col));
            }
            for (int col = 0; col < lines.cols(); ++col)
                request.columnKeys << lines.layout().column(col).ColIndex;
            request.grid = &lines;
        }
        built = gridded ? BuildBillPrint(preview, c, request) : BuildBillTextsPrint(preview, c, request);
    }

    BillPrintRequest request;
    RecordSet fields;
    QWidget holder;
    LayoutGrid lines {&holder};
    bool gridded = false;
    DY_Tybbyldy preview;
    BillPrintResult built = BillPrintResult::Failed;
};

// The header fields of `p` whose label is missing or does not end before its value.
QStringList labelFaults(const Printed& p)
{
    QStringList out;
    const PrintDocument& doc = p.preview.Tydy();
    for (const Row& f : p.fields) {
        const PrintOp* label = textOp(doc, f.string("text_name").trimmed() + QLatin1Char(':'));
        const PrintOp* value = textOp(doc, p.request.headerValues.value(f.toInt("text_index")));
        if (!label || !value)
            out << f.string("text_name") + QStringLiteral(" or its value not printed");
        else if (label->rect.right() >= value->rect.left())
            out << place(*label) + QStringLiteral(", value ") + place(*value);
    }
    return out;
}

// What is wrong on the pages of `pdf` as pdftotext reads them: a word off the
// paper or over another word.
QStringList pdfFaults(const std::vector<printtest::PdfPage>& pages)
{
    QStringList out;
    const auto at = [](const printtest::PdfWord& w) { return place(w.text, w.box) + QStringLiteral(" pt"); };
    for (size_t p = 0; p < pages.size(); ++p) {
        const QRectF paper = QRectF(QPointF(0, 0), pages[p].size).adjusted(-0.5, -0.5, 0.5, 0.5);
        const std::vector<printtest::PdfWord>& words = pages[p].words;
        for (size_t i = 0; i < words.size(); ++i) {
            const QString page = QStringLiteral("page %1: ").arg(p + 1);
            if (!paper.contains(words[i].box))
                out << page + at(words[i]) + QStringLiteral(" leaves the paper");
            // Boxes a tenth of a point apart still count as apart.
            const QRectF inner = words[i].box.adjusted(0.1, 0.1, -0.1, -0.1);
            for (size_t j = i + 1; j < words.size(); ++j)
                if (inner.intersects(words[j].box))
                    out << page + at(words[i]) + QStringLiteral(" overlaps ") + at(words[j]);
        }
    }
    return out;
}

// How far the middle of `title` on `page` (as pdftotext reads it, a word for each part between
// blanks) stands right of the middle between the page's margins of `doc`, in millimetres; none
// when the title is not on the page.
std::optional<double> titleOffCentre(const printtest::PdfPage& page, const QString& title, const PrintDocument& doc)
{
    const QStringList parts = title.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const std::vector<printtest::PdfWord>& words = page.words;
    for (size_t i = 0; !parts.isEmpty() && i + parts.size() <= words.size(); ++i) {
        bool whole = true;
        for (qsizetype k = 0; k < parts.size() && whole; ++k)
            whole = words[i + k].text == parts.at(k);
        if (!whole)
            continue;
        const double middle = (words[i].box.left() + words[i + parts.size() - 1].box.right()) / 2;
        const double pageMiddle = (doc.marginLeft() + doc.pageWidth() - doc.marginRight()) / 2 / 20;
        return (middle - pageMiddle) * 25.4 / 72;
    }
    return std::nullopt;
}

// The title a document's print type prints over its lines.
QString printedTitle(Connection& c, const Row& d, const QString& printCode)
{
    return c
        .scalar("SELECT BillTitlePrint FROM Xt_BillGridPrint WHERE Grid_Code = ? AND ColIndex = '000' "
                "AND PrintGridCode = ?",
                {d.string("Grid_Code").trimmed(), printCode})
        .toString()
        .trimmed();
}

// The builds that print a document from its stored print layout.
void printBuilds()
{
    QTest::addColumn<Library>("build");
    QTest::newRow("Keepdesk's preview") << Library::Keepdesk;
    QTest::newRow("a library's print") << Library::Stockvale;
}

// The printer every print goes to.
const QString kPrinter = QStringLiteral("测试打印机");

}   // namespace

class TstTemplatePrints : public QObject, public test::AccountSetFixture
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        makeAccountSet(QStringLiteral("DBTPLPRINT"));
        overrideInstalledPrinters({kPrinter});
    }
    void cleanupTestCase()
    {
        inst_.reset();
        clearInstalledPrinters();
    }

    void everyDocumentPrintsOnItsPaper_data() { printBuilds(); }
    void everyDocumentPrintsOnItsPaper()
    {
        QFETCH(Library, build);
        Connection c = open();
        // The documents with a stored "default" print layout; the others print papers of their own.
        const RecordSet docs =
            c.query("SELECT BillCode, Text_Group_Code, Grid_Code, Print_Code FROM xt_BillDesign d WHERE EXISTS "
                    "(SELECT 1 FROM Xt_BillTextPrint p WHERE p.text_group_code = d.Text_Group_Code "
                    "AND p.PrintTextCode = 'default') ORDER BY BillCode");
        QVERIFY(docs.count() > 20);
        const bool pdfTool = !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
        QTemporaryDir dir;
        for (const Row& d : docs) {
            const QString code = d.string("BillCode").trimmed();
            Printed p(c, d, QStringLiteral("default"), build);
            QVERIFY2(p.built == BillPrintResult::Done, qPrintable(code));
            const PrintDocument& doc = p.preview.Tydy();
            QVERIFY2(doc.pageCount() >= (p.gridded ? 3 : 1), qPrintable(code));
            const QStringList wrong = faults(doc) + labelFaults(p);
            QVERIFY2(wrong.isEmpty(), qPrintable(code + QLatin1Char('\n') + wrong.join(QLatin1Char('\n'))));
            if (!pdfTool)
                continue;
            // The same on the PDF, as its fonts draw the texts.
            const QString pdf = dir.filePath(code + QStringLiteral(".pdf"));
            QVERIFY2(writePdf(doc, pdf), qPrintable(code));
            const std::vector<printtest::PdfPage> pages = printtest::pdfPages(pdf);
            QVERIFY2(int(pages.size()) == doc.pageCount(), qPrintable(code));
            const QStringList onPaper = pdfFaults(pages);
            QVERIFY2(onPaper.isEmpty(), qPrintable(code + QLatin1Char('\n') + onPaper.join(QLatin1Char('\n'))));
            // The title over the lines stands centred between the margins, within a millimetre.
            if (!p.gridded)
                continue;
            const QString title = printedTitle(c, d, QStringLiteral("default"));
            const std::optional<double> off = titleOffCentre(pages.front(), title, doc);
            QVERIFY2(off, qPrintable(code + QStringLiteral(": no title \"%1\" on page 1").arg(title)));
            QVERIFY2(std::abs(*off) <= 1.0,
                     qPrintable(code
                                + QStringLiteral(": \"%1\" stands %2 mm off the middle between the margins")
                                      .arg(title)
                                      .arg(*off, 0, 'f', 1)));
        }
        if (!pdfTool)
            QSKIP("pdftotext (poppler-utils) is not installed: the PDFs were not read");
    }

    // The purchase receipt's title stands centred between the margins on whatever paper the page
    // setup gives it, and where the print designer placed it once placed.
    void titleCentredOnItsPage_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<double>("marginLeft");
        QTest::addColumn<QVariant>("placed");   // BillTitleLeft; none: as the template leaves it
        QTest::newRow("landscape, as the template sets it") << 1 << -1.0 << QVariant();
        QTest::newRow("portrait") << 0 << -1.0 << QVariant();
        QTest::newRow("portrait, a wide left margin") << 0 << 2880.0 << QVariant();
        QTest::newRow("placed by the designer") << 1 << -1.0 << QVariant(1000.0);
    }

    void titleCentredOnItsPage()
    {
        QFETCH(int, orientation);
        QFETCH(double, marginLeft);
        QFETCH(QVariant, placed);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        Connection c = open();
        const RecordSet docs = c.query("SELECT BillCode, Text_Group_Code, Grid_Code, Print_Code FROM xt_BillDesign "
                                       "WHERE Grid_Code = 'KF_StockIn'");
        QCOMPARE(docs.count(), 1);
        const Row d = docs.first();
        const QString report = d.string("Print_Code").trimmed();
        const RecordSet setup = c.query("SELECT paperscfx, bbzbj FROM Xt_Dybbcs WHERE bbbm = ?", {report});
        const RecordSet layout = c.query("SELECT BillTitleLeft FROM Xt_BillGridPrint WHERE Grid_Code = 'KF_StockIn' "
                                         "AND ColIndex = '000' AND PrintGridCode = 'default'");
        QVERIFY(!setup.isEmpty() && !layout.isEmpty());
        const auto restore = qScopeGuard([&] {
            c.exec("UPDATE Xt_Dybbcs SET paperscfx = ?, bbzbj = ? WHERE bbbm = ?",
                   {setup.first().value("paperscfx"), setup.first().value("bbzbj"), report});
            c.exec("UPDATE Xt_BillGridPrint SET BillTitleLeft = ? WHERE Grid_Code = 'KF_StockIn' AND ColIndex = '000' "
                   "AND PrintGridCode = 'default'",
                   {layout.first().value("BillTitleLeft")});
        });
        c.exec("UPDATE Xt_Dybbcs SET paperscfx = ? WHERE bbbm = ?", {orientation, report});
        if (marginLeft >= 0)
            c.exec("UPDATE Xt_Dybbcs SET bbzbj = ? WHERE bbbm = ?", {marginLeft, report});
        c.exec("UPDATE Xt_BillGridPrint SET BillTitleLeft = ? WHERE Grid_Code = 'KF_StockIn' AND ColIndex = '000' "
               "AND PrintGridCode = 'default'",
               {placed});
        Printed p(c, d, QStringLiteral("default"));
        QVERIFY(p.built == BillPrintResult::Done);
        const PrintDocument& doc = p.preview.Tydy();
        QCOMPARE(doc.orientation(), orientation);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("receipt.pdf"));
        QVERIFY(writePdf(doc, pdf));
        const std::vector<printtest::PdfPage> pages = printtest::pdfPages(pdf, 1);
        QVERIFY(!pages.empty());
        const QString title = printedTitle(c, d, QStringLiteral("default"));
        QCOMPARE(title, QStringLiteral("采购入库单"));
        const std::optional<double> off = titleOffCentre(pages.front(), title, doc);
        QVERIFY2(off, "the title is not on the first page");
        if (!placed.isValid()) {
            QVERIFY2(std::abs(*off) <= 1.0, qPrintable(QStringLiteral("%1 mm off the middle").arg(*off, 0, 'f', 1)));
            return;
        }
        // Placed: its left edge where the designer put it, from the left margin.
        const QRectF box = printtest::wordBox(pdf, title);
        QVERIFY(std::abs(box.left() * 20 - (doc.marginLeft() + placed.toDouble())) <= 20);
        QVERIFY(std::abs(*off) > 10);
    }

    // A print type added before the document's entry layout was ever saved is a copy of the
    // template's entry layout: every document prints its lines below all its header fields,
    // on every page, not over them from the top margin.
    void addedPrintTypePrintsTheLinesBelowTheHeader()
    {
        Connection c = open();
        const RecordSet docs = c.query("SELECT BillCode, BillName, Text_Group_Code, Grid_Code, Print_Code FROM "
                                       "xt_BillDesign d WHERE EXISTS (SELECT 1 FROM xt_grid g WHERE g.Grid_Code = "
                                       "d.Grid_Code) ORDER BY BillCode");
        QVERIFY(docs.count() > 20);
        const QString added = QStringLiteral("added");
        for (const Row& d : docs) {
            const QString code = d.string("BillCode").trimmed();
            InsertGridPrintRows(c, d.string("Grid_Code").trimmed(), added, d.string("BillName").trimmed());
            InsertTextPrintRows(c, d.string("Text_Group_Code").trimmed(), added, {});
            Printed p(c, d, added);
            c.exec("DELETE FROM Xt_BillGridPrint WHERE PrintGridCode = ?", {added});
            c.exec("DELETE FROM Xt_BillTextPrint WHERE PrintTextCode = ?", {added});
            QVERIFY2(p.built == BillPrintResult::Done, qPrintable(code));
            QVERIFY2(!p.fields.isEmpty(), qPrintable(code));
            const PrintDocument& doc = p.preview.Tydy();
            for (int page = 0; page < doc.pageCount(); ++page) {
                double headerBottom = -1, linesTop = -1;
                for (const PrintOp& op : doc.page(page).ops) {
                    if (op.kind == PrintOpKind::TableCell)
                        linesTop = linesTop < 0 ? op.rect.top() : std::min(linesTop, op.rect.top());
                    else if (isText(op) && op.text.startsWith(QStringLiteral("值")))
                        headerBottom = std::max(headerBottom, op.rect.bottom());
                }
                QVERIFY2(headerBottom > 0 && linesTop > 0, qPrintable(code));
                QVERIFY2(linesTop >= headerBottom,
                         qPrintable(code
                                    + QStringLiteral(" page %1: lines from %2, header to %3")
                                          .arg(page + 1)
                                          .arg(linesTop)
                                          .arg(headerBottom)));
            }
        }
    }
};

QTEST_MAIN(TstTemplatePrints)
#include "tst_template_prints.moc"
