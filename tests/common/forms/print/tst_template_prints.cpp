// Every document of the account-set template that prints from its stored
// print layout, printed once as a library prints it: with enough lines for
// three pages and a value in every header field, nothing lies outside the
// paper, no two printed texts overlap and every label ends before its value.

#include <QTest>

#include <memory>

#include "common/forms/layout/grid_layout.h"
#include "common/forms/print/bill_print.h"
#include "common/forms/print/preview_window.h"
#include "common/forms/print/print_profile.h"
#include "platform/db/connection.h"
#include "platform/print/print_document.h"
#include "platform/print/print_output.h"
#include "tests/support/account_set_fixture.h"

using namespace qorv;

namespace {

bool isText(const PrintOp& op)
{
    return (op.kind == PrintOpKind::Text || op.kind == PrintOpKind::TextBox) && !op.text.trimmed().isEmpty();
}

QString place(const PrintOp& op)
{
    return QStringLiteral("'%1' at %2,%3 %4x%5")
        .arg(op.text)
        .arg(op.rect.left())
        .arg(op.rect.top())
        .arg(op.rect.width())
        .arg(op.rect.height());
}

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

    void everyDocumentPrintsOnItsPaper()
    {
        Connection c = open();
        // The documents with a stored "default" print layout; the others print papers of their own.
        const RecordSet docs =
            c.query("SELECT BillCode, Text_Group_Code, Grid_Code, Print_Code FROM xt_BillDesign d WHERE EXISTS "
                    "(SELECT 1 FROM Xt_BillTextPrint p WHERE p.text_group_code = d.Text_Group_Code "
                    "AND p.PrintTextCode = 'default') ORDER BY BillCode");
        QVERIFY(docs.count() > 20);
        for (const Row& d : docs) {
            const QString code = d.string("BillCode").trimmed();
            BillPrintRequest r;
            r.gridCode = d.string("Grid_Code").trimmed();
            r.textGroupCode = d.string("Text_Group_Code").trimmed();
            r.reportCode = d.string("Print_Code").trimmed();
            r.printCode = QStringLiteral("default");
            r.title = code;
            const RecordSet fields =
                c.query("SELECT text_index, text_name FROM Xt_V_BillTextPrint WHERE Text_Group_Code = ? "
                        "AND PrintTextCode = 'default' AND YNPrint = 1 ORDER BY text_index",
                        {r.textGroupCode});
            for (const Row& f : fields)
                r.headerValues.insert(f.toInt("text_index"), QStringLiteral("值%1").arg(f.toInt("text_index")));

            QWidget holder;
            LayoutGrid lines(&holder);
            const bool gridded = c.scalar("SELECT COUNT(*) FROM xt_grid WHERE Grid_Code = ?", {r.gridCode}).toInt() > 0;
            if (gridded) {
                lines.loadLayout(c, r.gridCode);
                const int first = lines.fixedRows();
                lines.setRows(first + 25);
                for (int row = first; row < lines.rows(); ++row) {
                    lines.setTextMatrix(row, 0, QStringLiteral("*"));
                    for (int col = 1; col < lines.cols(); ++col)
                        lines.setTextMatrix(row, col, QString::number(row * 10 + col));
                }
                for (int col = 0; col < lines.cols(); ++col)
                    r.columnKeys << lines.layout().column(col).ColIndex;
                r.grid = &lines;
            }
            DY_Tybbyldy preview(PrintProfile::forLibrary(Library::Stockvale));
            const BillPrintResult built = gridded ? BuildBillPrint(preview, c, r) : BuildBillTextsPrint(preview, c, r);
            QVERIFY2(built == BillPrintResult::Done, qPrintable(code));
            const PrintDocument& doc = preview.Tydy();
            QVERIFY2(doc.pageCount() >= (gridded ? 3 : 1), qPrintable(code));
            const QStringList wrong = faults(doc);
            QVERIFY2(wrong.isEmpty(), qPrintable(code + QLatin1Char('\n') + wrong.join(QLatin1Char('\n'))));
            for (const Row& f : fields) {
                const PrintOp* label = textOp(doc, f.string("text_name").trimmed() + QLatin1Char(':'));
                const PrintOp* value = textOp(doc, r.headerValues.value(f.toInt("text_index")));
                QVERIFY2(label && value, qPrintable(code + QLatin1Char(' ') + f.string("text_name")));
                QVERIFY2(
                    label->rect.right() <= value->rect.left(),
                    qPrintable(code + QLatin1Char(' ') + place(*label) + QStringLiteral(", value ") + place(*value)));
            }
        }
    }
};

QTEST_MAIN(TstTemplatePrints)
#include "tst_template_prints.moc"
