// One small form that uses header boxes, a lookup, a line grid, the list
// print and the preview together, each configured from the library's frame
// in one line; driven as a user would: typing into a header box, choosing
// from the lookup, putting lines into the grid and printing them to PDF
// through the preview.

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/layout/grid_layout.h"
#include "common/forms/layout/header_box_panel.h"
#include "common/forms/lookup/lookup_service.h"
#include "common/forms/print/list_print.h"
#include "common/forms/print/preview_window.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/print/print_document.h"
#include "platform/print/print_output.h"
#include "platform/settings/settings.h"
#include "tests/support/print_test_util.h"
#include "tests/support/library_fixture.h"

using namespace qorv;

namespace {

// ------------------------------------------------------------------ the form

// A sample order: a customer and a date in the header, material lines in the
// grid, the lines printed as a list. Everything library-wide comes from the
// frame; the form names only its layout codes and its own choices.
class SampleOrder : public QDialog
{
    Q_OBJECT
public:
    explicit SampleOrder(LibraryFrame& frame)
        : lookups(frame, this), header(frame, "T_ORDER", this, {.enterLimit = 15}), lines(frame, "T_ORDERLINES", this),
          printer(frame, "T_ORDER", this)
    {
        setWindowTitle(QStringLiteral("样品订单"));
        resize(640, 400);
        lines.setGeometry(10, 80, 620, 300);
        lookups.serve(header);
    }

    // A line whose material is chosen in the lookup, seeded with `typed`.
    bool addLineFromLookup(const QString& typed, double quantity)
    {
        const LookupResult r = lookups.show(0, QStringLiteral("LK"), typed);
        if (!r.chosen())
            return false;
        addLine(r.code, r.name, quantity);
        return true;
    }

    void addLine(const QString& code, const QString& name, double quantity)
    {
        const int row = lines.rows();
        lines.setRows(row + 1);
        lines.setTextMatrix(row, lines.findColumn("001"), code);
        lines.setTextMatrix(row, lines.findColumn("002"), name);
        lines.setTextMatrix(row, lines.findColumn("003"), QString::number(quantity));
    }

    // "yl": the lines as a list in the preview.
    GridPrintResult previewLines() { return printer.preview(lines, windowTitle()); }

    LookupService lookups;
    HeaderBoxPanel header;
    LayoutGrid lines;
    ListPrinter printer;
};

// ------------------------------------------------------------------ the data

void insertRow(Connection& c, const QString& table, const QList<QPair<QString, QVariant>>& values)
{
    QStringList names, marks;
    QVariantList params;
    for (const auto& [name, value] : values) {
        names << name;
        marks << QStringLiteral("?");
        params << value;
    }
    c.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(','), marks.join(',')), params);
}

void addFixture(Connection& c)
{
    createTable(c, Table("lk_items").varchar("code", 20).notNull().nvarchar("name", 50).primaryKey({"code"}));
    for (const auto& [code, name] :
         QList<QPair<QString, QString>> {{"001", "张三公司"}, {"010", "铜版纸"}, {"ab2", "Alpha"}})
        c.exec("INSERT INTO lk_items (code, name) VALUES (?, ?)", {code, name});

    // The lookup "LK" and its list's layout.
    insertRow(c, "xt_tyhelp",
              {{"help_code", "LK"},
               {"grid_code", "LKGRID"},
               {"code_field", "001"},
               {"name_field", "002"},
               {"edit_enable", 0},
               {"help_name", "物品参照"},
               {"sql_string", "SELECT code, name FROM lk_items WHERE code LIKE @ ORDER BY code"}});
    insertRow(c, "xt_grid",
              {{"Grid_Code", "LKGRID"}, {"ColIndex", "000"}, {"ColId", 0}, {"BeginCol", 1}, {"FixRows", 1}});
    insertRow(c, "xt_grid",
              {{"Grid_Code", "LKGRID"},
               {"ColIndex", "001"},
               {"ColId", 1},
               {"ColTitle1", "编码"},
               {"FieldsName", "code"},
               {"ColWidth", 1200}});
    insertRow(c, "xt_grid",
              {{"Grid_Code", "LKGRID"},
               {"ColIndex", "002"},
               {"ColId", 2},
               {"ColTitle1", "名称"},
               {"FieldsName", "name"},
               {"ColWidth", 2000}});

    // Header: box 0 the customer (lookup "LK", checked against the table,
    // shows the name), box 1 the date.
    const QList<QPair<QString, QVariant>> place = {
        {"Visible", 1}, {"Enabled", 1}, {"TextHeight", 300}, {"TextWidth", 1800}, {"TextTop", 300}};
    insertRow(c, "Xt_text_input",
              place
                  + QList<QPair<QString, QVariant>> {
                      {"Text_Group_Code", "T_ORDER"},
                      {"text_index", 0},
                      {"text_name", "客户"},
                      {"TextLeft", 1200},
                      {"TabIndex", 0},
                      {"help_flag", 1},
                      {"help_type", 0},
                      {"help_code", "LK"},
                      {"show_code_name", 1},
                      {"judge_type", 1},
                      {"judge_base", "SELECT code, name FROM lk_items WHERE code = @ OR name = @"},
                      {"text_field_code", "code"},
                      {"text_field_name", "name"},
                      {"error_message", "客户不存在!"}});
    insertRow(c, "Xt_text_input",
              place
                  + QList<QPair<QString, QVariant>> {{"Text_Group_Code", "T_ORDER"},
                                                     {"text_index", 1},
                                                     {"text_name", "日期"},
                                                     {"TextLeft", 4800},
                                                     {"TabIndex", 1},
                                                     {"text_data_type", 7},
                                                     {"judge_type", 2}});

    // Lines: material code and name, quantity with the login's decimals.
    insertRow(c, "xt_grid",
              {{"Grid_Code", "T_ORDERLINES"},
               {"ColIndex", "000"},
               {"ColId", 0},
               {"BeginCol", 1},
               {"FixRows", 1},
               {"FixRowHeight", 300},
               {"DataRowHeight", 285}});
    insertRow(c, "xt_grid",
              {{"Grid_Code", "T_ORDERLINES"},
               {"ColIndex", "001"},
               {"ColId", 1},
               {"ColTitle1", "物料编码"},
               {"ColWidth", 1500}});
    insertRow(c, "xt_grid",
              {{"Grid_Code", "T_ORDERLINES"},
               {"ColIndex", "002"},
               {"ColId", 2},
               {"ColTitle1", "物料名称"},
               {"ColWidth", 2500}});
    insertRow(c, "xt_grid",
              {{"Grid_Code", "T_ORDERLINES"},
               {"ColIndex", "003"},
               {"ColId", 3},
               {"ColTitle1", "数量"},
               {"ColWidth", 1500},
               {"Text_Data_Type", 12},
               {"ColFormat", 1}});
}

}   // namespace

class TstSampleForm : public QObject, public test::LibraryFixture
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        openAccountSet(QStringLiteral("DBFORM"));
        addFixture(*conn);
        loginName = QStringLiteral("会计.张三");
        loginCompany = QStringLiteral("测试纸业公司");
        saveLogin();
        overrideInstalledPrinters({QStringLiteral("测试打印机")});   // machines with and without printers alike
    }
    void cleanupTestCase()
    {
        clearInstalledPrinters();
        closeAccountSet();
    }

    void headerLookupLinesAndPrint()
    {
        LibraryFrame frame(LibraryProfile::of(Library::Rootvale));
        QString error;
        QVERIFY2(frame.InitLibrary(&error), qPrintable(error));
        SampleOrder form(frame);
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));

        // Type into the customer box, then F2: the lookup opens on what was
        // typed; the chosen customer shows by name and keeps its code.
        QLineEdit* customer = form.header.box(0)->textField();
        customer->setFocus();
        QTest::keyClicks(customer, "a'b");   // the apostrophe is swallowed
        QCOMPARE(form.header.text(0), QStringLiteral("ab"));
        {
            TestDialogScript script;
            script.form<XT_TybmczFrm>([](XT_TybmczFrm& f) {
                QTRY_COMPARE(f.CodeText()->text(), QStringLiteral("ab"));
                QCOMPARE(f.CzxsGrid()->rows(), 2);   // the title row and "ab2"
                QTest::mouseClick(f.Command1(), Qt::LeftButton);
            });
            QTest::keyClick(customer, Qt::Key_F2);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(form.header.text(0), QStringLiteral("Alpha"));
        QCOMPARE(form.header.tag(0), QStringLiteral("ab2"));

        // Enter moves on to the date; leaving it writes the date in full.
        form.activateWindow();   // back from the modal lookup
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTRY_VERIFY(customer->hasFocus());
        QTest::keyClick(customer, Qt::Key_Return);
        QLineEdit* date = form.header.box(1)->textField();
        QTRY_VERIFY(date->hasFocus());
        QTest::keyClicks(date, "2026-5-20");
        customer->setFocus();
        QCOMPARE(form.header.text(1), QStringLiteral("2026-05-20"));
        QVERIFY(form.header.checkAll());
        QCOMPARE(form.header.tag(0), QStringLiteral("ab2"));

        // Lines: one chosen in the lookup, one put in directly; the quantity
        // takes the login's quantity decimals.
        {
            TestDialogScript script;
            script.form<XT_TybmczFrm>([](XT_TybmczFrm& f) {
                f.CodeText()->setText(QStringLiteral("铜"));   // found by name
                QTest::mouseClick(f.Command1(), Qt::LeftButton);
            });
            QVERIFY(form.addLineFromLookup(QString(), 1234.5));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        form.addLine(QStringLiteral("001"), QStringLiteral("张三公司"), 2);
        QCOMPARE(form.lines.rows(), 3);
        QCOMPARE(form.lines.textMatrix(1, 2), QStringLiteral("铜版纸"));
        QCOMPARE(form.lines.textDisplay(1, 3), QStringLiteral("1,234.50"));

        // The list print through the preview, written to PDF from there.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("order.pdf"));
        {
            TestDialogScript script;
            script.form<DY_Tybbyldy>([&](DY_Tybbyldy& p) {
                QString why;
                QVERIFY2(writePdf(p.Tydy(), pdf, {}, &why), qPrintable(why));
                p.key(QStringLiteral("fh"))->trigger();
            });
            QCOMPARE(form.previewLines(), GridPrintResult::Done);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        const QString text = printtest::pdfText(pdf);
        if (text.isEmpty())
            QSKIP("pdftotext is not installed");
        QVERIFY2(text.contains(QStringLiteral("样品订单")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("铜版纸")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("制表:张三")), qPrintable(text));   // the operator, no role
        QVERIFY2(!text.contains(QStringLiteral("会计")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("【测试纸业公司】")), qPrintable(text));
    }
};

QTEST_MAIN(TstSampleForm)
#include "tst_sample_form.moc"
