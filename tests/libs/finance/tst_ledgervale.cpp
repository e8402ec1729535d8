// Ledgervale as the shell meets it: created by its class identifier with the
// login values the test stores, then asked to open finance functions; its code
// library driven directly where a test gives a key its windows, and its own
// stock and picture procedures.

#include <QBuffer>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <memory>

#include "common/forms/picture/picture_routines.h"
#include "common/windows/outsourcing/outsourcing_lists.h"
#include "libs/finance/cwgl_public.h"
#include "libs/finance/finance_common.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/plugins/section_library.h"
#include "platform/settings/settings.h"
#include "tests/support/library_keys.h"

using namespace qorv;

namespace {

// Stand-ins for windows that later parts of the library build.
class ReceivablesList : public QWidget, public QueryableList
{
    Q_OBJECT
public:
    explicit ReceivablesList(LibraryFrame&) { }
    // Keeps the conditions instead of running them, so that the test can compare what the dialog
    // handed over.
    void applyQuery(const QueryConditions& c) override { loaded = c; }
    // Stays empty until applyQuery is called; an empty params list after the dialog would mean
    // that the conditions did not arrive.
    QueryConditions loaded;
};

// The dialog is built as a child of the list, which is how the test finds the list: parentWidget()
// of the dialog leads back to it.
class ReceivablesQuery : public QDialog
{
    Q_OBJECT
public:
    // The line edit is a child of the dialog and is deleted with it, so the raw pointer needs no
    // delete of its own.
    ReceivablesQuery(LibraryFrame&, QWidget* list) : QDialog(list), customer(new QLineEdit(this)) { }
    // Reads the line edit at the time of the call, so text set just before accept() still counts.
    // The typed text travels as a bound parameter with a trailing wildcard: "华" gives the one
    // parameter "华%".
    QueryConditions conditions() const { return {QStringLiteral("khmc LIKE ?"), {customer->text() + "%"}}; }
    QLineEdit* customer;
};

// A bare modal window: the test needs its type to recognise it in the dialog script and nothing of
// its content.
class CommissionStandard : public QDialog
{
    Q_OBJECT
public:
    explicit CommissionStandard(LibraryFrame&) { }
};

}   // namespace

// The tests share one account set, opened once and closed after the last. The log is emptied
// before each test, so the exact lists of log rows compared below hold no rows of an earlier test.
class TstLedgervale : public QObject, public test::LibraryFixture
{
    Q_OBJECT

    void startLibrary()
    {
        // InitLibrary reports its reason through the string, which becomes the text of the failure
        // instead of a bare "false".
        QString error;
        QVERIFY2(ledgervale::ledgervaleFrame().InitLibrary(&error), qPrintable(error));
    }

private slots:
    void initTestCase()
    {
        // Opened once for the whole class. The user name and department given here belong to the
        // login that the keys are later opened under.
        openAccountSetAs(QStringLiteral("DBLEDGER"), QStringLiteral("赵六"), QStringLiteral("会计"));
    }

    void cleanupTestCase() { closeAccountSet(); }

    void init()
    {
        // Runs before every test function and every data row, so a row that changes rights or
        // writes log rows leaves the next one a saved login and an empty log.
        saveLogin();
        clearLog();
    }

    // What the plugin does with each kind of key: the right it checks, the
    // rows it writes and the message it shows.
    void keys_data()
    {
        // The columns are filled in this order by the rows below: the key, the rights granted, the
        // message expected and the log rows expected.
        test::addKeyOpeningColumns();
        // The three blanks at the end belong to the expected text; trimming them here would change
        // what is compared.
        const QString refused = QStringLiteral("没有权限,请与管理员联系!   ");
        // The right granted is that of another function, so the key is refused: the message
        // appears and no log row is written, neither for entering nor for finishing.
        QTest::newRow("refused") << "CWGL_lrfxb" << QStringList {"CWGL_gdjs"} << refused << QStringList {};
        // The reports open under the right of the function they report on
        // and log its description.
        QTest::newRow("report: its own right is not enough")
            << "CWGL_gdsk" << QStringList {"CWGL_gdsk"} << refused << QStringList {};
        // The key differs from the known one in letter case alone. No window opens and no message
        // shows, yet the finish row still carries the description 工单结算, so the description is
        // found regardless of case while the key is not.
        QTest::newRow("other letter case: no key, only the finish row")
            << "cwgl_gdjs" << QStringList {"CWGL_gdjs"} << "" << QStringList {"001|工单结算|财务管理|完成"};
        // A key of blanks leaves no trace: neither a message nor a log row, in contrast to the row
        // above.
        QTest::newRow("blanks") << "  " << QStringList {"CWGL_gdjs"} << "" << QStringList {};
    }
    void keys() { test::checkKeyOpeningRow(*this, kLedgervaleClassId, QStringLiteral("财务管理")); }

    // The receivables list stays open without waiting, its condition dialog
    // holds the call, "完成" follows the dialog; the commission standard is
    // one modal window.
    void windowsOfAKey()
    {
        // Both keys of this test are granted together, because the second half opens its window
        // without granting again.
        grantOnly({"CWGL_gdjs", "CWGL_yjkh"});
        startLibrary();
        // Taken by reference, so the windows are set in the library's own dispatcher. They are not
        // taken back at the end; the tests that follow open other keys.
        auto& d = ledgervale::cwglDispatcher();
        // The doubled parentheses keep the comma between the two template arguments from being
        // read by the preprocessor as a separator of macro arguments.
        QVERIFY((d.setList<ReceivablesList, ReceivablesQuery>("CWGL_gdjs")));
        // The commission standard has no list and no condition dialog, so a single function that
        // builds the window is enough.
        QVERIFY(d.setWindow("CWGL_yjkh", [](LibraryFrame& f) { return new CommissionStandard(f); }));
        // Declared outside the script's block because the list outlives the call. A QPointer turns
        // null if the list is destroyed, which the check after the call relies on.
        QPointer<ReceivablesList> list;
        {
            // The script has to be in place before the key is opened, since Zxxymk does not return
            // until the dialog is closed.
            TestDialogScript script;
            script.form<ReceivablesQuery>([&](ReceivablesQuery& q) {
                // While the dialog is open the list is already visible behind it and the log holds
                // the entering row alone.
                list = qobject_cast<ReceivablesList*>(q.parentWidget());
                QVERIFY(list && list->isVisible());
                QCOMPARE(logRows(), QStringList {"001|工单结算|财务管理|进入"});
                // Text first, then accept(): the conditions are built from the line edit, and this
                // text is what arrives in the list as "华%".
                q.customer->setText("华");
                q.accept();
            });
            // Blocks until the scripted dialog has been accepted; the checks below therefore see
            // the state after the dialog.
            ledgervale::CWGLYSYFPublic().Zxxymk("CWGL_gdjs");
        }
        // The finish row is there although the list is still open: it marks the end of the call,
        // not the closing of the list.
        QCOMPARE(logRows(), (QStringList {"001|工单结算|财务管理|进入", "001|工单结算|财务管理|完成"}));
        QVERIFY(list);
        // One parameter and nothing else, which shows that the accepted dialog's conditions were
        // passed to applyQuery.
        QCOMPARE(list->loaded.params, QVariantList {"华%"});
        // The list is not modal and is still alive after the call, so the test deletes it itself.
        delete list;

        // Empties the log halfway through the test, so that the second key's rows can be counted
        // from zero.
        conn->exec(QStringLiteral("DELETE FROM System_Log"));
        {
            TestDialogScript script;
            script.form<CommissionStandard>([&](CommissionStandard& w) {
                // One row while the modal window is open: the entering row. The finish row can
                // follow only when reject() has ended the window.
                QCOMPARE(logRows().size(), 1);
                w.reject();
            });
            ledgervale::CWGLYSYFPublic().Zxxymk("CWGL_yjkh");
        }
        QCOMPARE(logRows(), (QStringList {"001|业务员提成标准|财务管理|进入", "001|业务员提成标准|财务管理|完成"}));
    }

    // The statements and lists open under the right of the function they report on (and log
    // its description): the list without waiting, its dialog modally; "完成" follows the dialog.
    void statementsOfAKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("right");
        // The description in the entering row and the one in the finish row are kept apart,
        // because a report enters under the description of its right and finishes under its own.
        QTest::addColumn<QString>("entered");
        QTest::addColumn<QString>("finished");
        // For example, CWGL_gdsk opens with the right CWGL_gdjsqx; the log first says 工单收款 and at
        // the end 工单收款报表.
        QTest::newRow("receipt statement") << "CWGL_gdsk"
                                           << "CWGL_gdjsqx"
                                           << "工单收款"
                                           << "工单收款报表";
        QTest::newRow("business summary") << "CWGL_gdskhzb"
                                          << "CWGL_gdjsqx"
                                          << "工单收款"
                                          << "业务汇总表";
        QTest::newRow("supplier statement") << "CWGL_cgfkcx"
                                            << "CWGL_gysjsycxqx"
                                            << "供应商付款结帐"
                                            << "供应商结算报表";
        QTest::newRow("supplier summary") << "CWGL_cgfktj"
                                          << "CWGL_gysjsycxqx"
                                          << "供应商付款结帐"
                                          << "供应商结算汇总表";
        // Here the key is its own right, so the entering and the finish row carry the same
        // description; the profit analysis below is the same case.
        QTest::newRow("commission list") << "CWGL_ywyyjkh"
                                         << "CWGL_ywyyjkh"
                                         << "业务员提成列表"
                                         << "业务员提成列表";
        QTest::newRow("profit analysis") << "CWGL_lrfxb"
                                         << "CWGL_lrfxb"
                                         << "利润分析"
                                         << "利润分析";
    }
    void statementsOfAKey()
    {
        QFETCH(QString, key);
        QFETCH(QString, right);
        QFETCH(QString, entered);
        QFETCH(QString, finished);
        // Nothing but the right of the row is granted. For the four reports that is not the key
        // itself, so the window opening proves which right is checked.
        grantOnly({right});
        startLibrary();
        // Built once and used twice: as the single row while the dialog is open and as the first
        // of two rows afterwards.
        const QString in = QStringLiteral("001|%1|财务管理|进入").arg(entered);
        QPointer<QWidget> list;
        {
            TestDialogScript script;
            // The script waits for the base class QDialog because the data rows open different
            // condition dialogs and this one handler has to serve them.
            script.form<QDialog>([&](QDialog& q) {
                // The list is reached through the dialog's parent, as it is known here only as a
                // widget. It must already be visible while the dialog still waits.
                list = q.parentWidget();
                QVERIFY(list && list->isVisible());
                QCOMPARE(logRows(), QStringList {in});
                q.reject();
            });
            ledgervale::CWGLYSYFPublic().Zxxymk(key);
        }
        // Even a rejected dialog ends in a finish row, and the list stays open without conditions.
        QCOMPARE(logRows(), (QStringList {in, QStringLiteral("001|%1|财务管理|完成").arg(finished)}));
        QVERIFY(list);
        delete list;
    }

    // The outsourcing summary opens under the payment right and logs that right's description;
    // its condition dialog holds the call.
    void outsourcingReportUnderThePaymentRight()
    {
        // The right granted, CWGL_wxfk, differs from the key opened below, CWGL_wxhzb.
        grantOnly({"CWGL_wxfk"});
        startLibrary();
        QPointer<QWidget> list;
        {
            TestDialogScript script;
            script.form<OutsourcingSummaryQuery>([&](OutsourcingSummaryQuery& q) {
                list = q.parentWidget();
                QCOMPARE(logRows(), QStringList {"001|外协付款结帐|财务管理|进入"});
                q.reject();
            });
            ledgervale::CWGLYSYFPublic().Zxxymk("CWGL_wxhzb");
        }
        QVERIFY(list);
        // The object name tells which window was opened, since the pointer is a plain QWidget.
        QCOMPARE(list->objectName(), QStringLiteral("frmWXFKhzSelect"));
        delete list;
    }

    // The stock of a line: by material, warehouse and project, by grade only
    // for a graded material, by goods area only when one is given, by batch
    // and auxiliary unit only when the options say so.
    void lineStock_data()
    {
        QTest::addColumn<QString>("material");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("grade");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<bool>("byBatch");
        QTest::addColumn<bool>("byAssiUnit");
        // The return value of GetLineStock, 1 or 0; the stock itself comes back through a
        // reference and has its own column.
        QTest::addColumn<int>("enough");
        QTest::addColumn<double>("stock");
        // The limit counts as enough: 10 asked for, 10 in stock, result 1. The next row asks for
        // 10.5 and gets 0, with the stock still reported.
        QTest::newRow("quantity equal to the stock") << "A1"
                                                     << ""
                                                     << "" << 10.0 << false << false << 1 << 10.0;
        QTest::newRow("quantity above the stock") << "A1"
                                                  << ""
                                                  << "" << 10.5 << false << false << 0 << 10.0;
        // Of the 10 of A1, goods area H2 holds the one row of 4.
        QTest::newRow("one goods area") << "A1"
                                        << "H2"
                                        << "" << 1.0 << false << false << 1 << 4.0;
        QTest::newRow("codes trimmed") << " A1 "
                                       << " H2 "
                                       << "" << 4.0 << false << false << 1 << 4.0;
        QTest::newRow("blank goods area: every area") << "A1"
                                                      << "  "
                                                      << "" << 0.0 << false << false << 1 << 10.0;
        // A1 carries the grade flag 0, so the grade G9, which no stock row has, is ignored and the
        // full 10 is found.
        QTest::newRow("ungraded: every grade counts") << "A1"
                                                      << ""
                                                      << "G9" << 0.0 << false << false << 1 << 10.0;
        QTest::newRow("graded: only its grade") << "B1"
                                                << ""
                                                << "G1" << 3.0 << false << false << 1 << 3.0;
        // An empty grade on a graded material matches the row whose grade is null: 2 in stock
        // against 3 asked for, hence 0.
        QTest::newRow("graded: no grade given, null grade rows") << "B1"
                                                                 << ""
                                                                 << "" << 3.0 << false << false << 0 << 2.0;
        // D1 has a null flag and 7 of G1 beside 8 of G2. The result 7, not 15, shows that null is
        // treated like a graded material.
        QTest::newRow("empty grade flag counts as graded") << "D1"
                                                           << ""
                                                           << "G1" << 0.0 << false << false << 1 << 7.0;
        // The line gives no batch, so with this option the rows with an empty batch count: 5 with
        // null and 1 with blanks make 6, while the 4 of batch P7 drop out.
        QTest::newRow("by batch") << "A1"
                                  << ""
                                  << "" << 0.0 << true << false << 1 << 6.0;
        // The empty auxiliary unit matches blanks and null alike: 4 and 1 make 5, and the 5 of
        // unit X are left out.
        QTest::newRow("by auxiliary unit") << "A1"
                                           << ""
                                           << "" << 0.0 << false << true << 1 << 5.0;
        // The quantity asked for is 0, yet the answer is 0: without a stock row the line does not
        // count as covered, even though 0 would not exceed 0.
        QTest::newRow("no stock row") << "C1"
                                      << ""
                                      << "" << 0.0 << false << false << 0 << 0.0;
        QTest::newRow("material not in the file") << "ZZ"
                                                  << ""
                                                  << "" << 0.0 << false << false << 0 << 0.0;
    }
    void lineStock()
    {
        QFETCH(QString, material);
        QFETCH(QString, area);
        QFETCH(QString, grade);
        QFETCH(double, quantity);
        QFETCH(bool, byBatch);
        QFETCH(bool, byAssiUnit);
        QFETCH(int, enough);
        QFETCH(double, stock);
        // The two tables as the procedure reads them, in a database of their own.
        const QString name = QStringLiteral("DBSTOCK");
        // Built by the first data row and reused by the others. This is sound because the test
        // does not change the tables after filling them.
        if (!inst->admin().databaseExists(name)) {
            inst->admin().createDatabase(name);
            Connection c = inst->admin().open(name);
            c.exec(QStringLiteral("CREATE TABLE Gy_Material (MNumber VARCHAR(40), IsGrade INTEGER)"));
            c.exec(QStringLiteral("CREATE TABLE Kf_NowQuan (MNumber VARCHAR(40), WhCode VARCHAR(20), "
                                  "GradeCode VARCHAR(20), PrjCode VARCHAR(20), MArea VARCHAR(20), "
                                  "BatchNum VARCHAR(30), AssiUnitCode VARCHAR(20), EndQuan DOUBLE PRECISION)"));
            // The flags cover the three cases the rows need: 0 for ungraded, 1 for graded and null
            // for D1. ZZ is left out on purpose of this table.
            c.exec(QStringLiteral("INSERT INTO Gy_Material VALUES ('A1', 0), ('B1', 1), ('C1', 0), ('D1', NULL)"));
            // Of A1's 10 in warehouse 01 without project, the empty batch (null
            // or blanks) holds 6 and the empty auxiliary unit 5.
            c.exec(QStringLiteral("INSERT INTO Kf_NowQuan VALUES "
                                  "('A1', '01', 'G1', NULL, 'H1', NULL, 'X', 5), "
                                  "('A1', '01', 'G2', '', 'H2', 'P7', '  ', 4), "
                                  "('A1', '01', NULL, NULL, 'H1', '  ', NULL, 1), "
                                  "('A1', '02', NULL, NULL, 'H1', NULL, NULL, 100), "
                                  "('A1', '01', NULL, 'P1', 'H1', NULL, NULL, 50), "
                                  "('B1', '01', 'G1', NULL, 'H1', NULL, NULL, 3), "
                                  "('B1', '01', NULL, NULL, 'H1', NULL, NULL, 2), "
                                  "('D1', '01', 'G1', NULL, 'H1', NULL, NULL, 7), "
                                  "('D1', '01', 'G2', NULL, 'H1', NULL, NULL, 8)"));
        }
        Connection c = inst->admin().open(name);
        // A start value that no row expects: where the expected stock is 0, the comparison proves
        // that the procedure wrote the zero itself.
        double got = -1;
        ledgervale::StockTestLine line;
        // The leading blank is there in every data row, so the warehouse code is trimmed
        // throughout. Project, batch and auxiliary unit stay as the line's constructor leaves
        // them.
        line.whCode = QStringLiteral(" 01");
        line.mNumber = material;
        line.mArea = area;
        line.gradeCode = grade;
        line.quantity = quantity;
        // Both options are set from the row; the line itself is the same with or without them, so
        // a different stock comes from the option alone.
        ledgervale::LineStockOptions options;
        options.byBatch = byBatch;
        options.byAssiUnit = byAssiUnit;
        QCOMPARE(ledgervale::GetLineStock(c, line, got, options), enough);
        QCOMPARE(got, stock);
    }

    // A picture column into a label through the library's frame: nothing for an empty value, the
    // picture for picture bytes, the library's error box for bytes that are no picture.
    void fieldPicture()
    {
        // The error box at the end bears the library's title, so the frame is used after the
        // library has been started.
        startLibrary();
        QLabel label;
        // Width and height differ, so that the size compared later would also reveal swapped
        // dimensions.
        QImage red(4, 3, QImage::Format_RGB32);
        red.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(red.save(&buffer, "PNG"));

        TestDialogScript script;
        LibraryFrame& frame = ledgervale::ledgervaleFrame();
        // An invalid value gives false without a message: the script's log at the end holds the
        // single entry of the bad bytes.
        QVERIFY(!FieldToPicture(frame, QVariant(), &label));
        QVERIFY(label.pixmap().isNull());
        QVERIFY(FieldToPicture(frame, QVariant(png), &label));
        QCOMPARE(label.pixmap().size(), QSize(4, 3));
        script.message(QString());
        QVERIFY(!FieldToPicture(frame, QVariant(QByteArray("not a picture")), &label));
        // A failed load leaves the picture that was in the label before, here still the 4 by 3
        // one.
        QCOMPARE(label.pixmap().size(), QSize(4, 3));
        // One message for three calls: neither the empty value nor the good picture produced a
        // box.
        QCOMPARE(script.log().size(), 1);
        QCOMPARE(script.log().first().title, QStringLiteral("财务管理"));
        QCOMPARE(script.log().first().icon, 1);
    }
};

// The moc output is included below because the classes with Q_OBJECT are defined in this source
// file and not in a header.
QTEST_MAIN(TstLedgervale)
#include "tst_ledgervale.moc"
