// The road with the sample account set: Keepdesk's first login, 恢复 of sampleData.bak from the
// program folder under a number and name of the clerk's, 设置 (the company the sample holds, and
// the month of the restore as its start), 启用, the login as 000 with "admin", and then the three
// documents to a first audited delivery: the work order typed and audited, its product received,
// the delivery note saved and audited; then README's shorter road on a second work order, the
// delivery note before the receipt. The base data the documents name (customer K001, the
// product class 02, the unit 本, the warehouse 01 with the operators' rights) are the sample's
// own: none of them is made, and only the unit of the second order is typed by its name.
//
// The road is walked months after the sample was made: the build's tool writes the sample of
// the program folder once more, into the test's folder, with a calendar that starts in November
// of last year, as a newcomer meets it who restores it in a later year than the build's (where a
// login without 设置 is refused: the calendar holds no year of today).
//
// On PostgreSQL the road restores the SQLite file onto the server, as Keepdesk does. The
// names it makes there are marked and removed again, and a server that holds the suite's
// names for another installation is left alone.

#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "shell/forms/frm_login.h"
#include "shell/forms/shell_common.h"
#include "sysadmin/accounts/frm_restoer_database.h"
#include "sysadmin/accounts/keepdesk.h"
#include "sysadmin/app/form_user.h"
#include "sysadmin/console/console_data.h"
#include "sysadmin/console/form_main.h"
#include "tests/road/first_start.h"
#include "tests/road/road_walk.h"
#include "tests/support/key_presses.h"
#include "tests/support/test_files.h"
#include "tests/support/test_server.h"
#include "tests/support/typing.h"

#include "common/forms/lookup/lookup_service.h"
#include "common/windows/workorder/work_order_form.h"
#include "common/windows/workorder/work_order_list.h"

#include "common/forms/controls/fcombo.h"
#include "common/forms/controls/ftextbox.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace qorv;
using namespace qorv::keepdesk;

namespace {

void type(QLineEdit* box, const QString& text)
{
    box->clear();
    test::type(box, text);
}

using test::click;
using test::typeBox;
using test::typeCell;

}   // namespace

class TstSampleRoad : public QObject, public test::RoadWalk
{
    Q_OBJECT

    test::FirstStart start;
    QPointer<Form_main>& main = start.main;
    const bool& postgres = start.postgres;
    QString accountSet;
    QDate made;   // the month the sample's calendar starts in
    const test::FirstStart::Steps noSteps = [](int) {};

    void markServer() { start.markServer(accountSet); }

    QVariant value(const char* sql, const QVariantList& params = {})
    {
        return shell::dataEnvi().AccountSetConnection.scalar(QString::fromUtf8(sql), params);
    }

    // A work order as README's road makes it: the "…" of `lookups` each taking its first row,
    // `typed` into their boxes; saved, then audited in the work order list (工单查询), which
    // makes its product. Gives the order's number and its product's code.
    void auditedWorkOrder(std::initializer_list<int> lookups, std::initializer_list<std::pair<int, const char*>> typed,
                          QString& workOrder, QString& product)
    {
        openKey(kOrdervaleClassId, QStringLiteral("ywgl_printGD"), QStringLiteral("frmGongDan"), true, [&](QWidget& w) {
            auto& f = static_cast<FrmGongDan&>(w);
            workOrder = f.LrText(0)->Text();
            for (int box : lookups) {
                TestDialogScript script;
                script.form<XT_TybmczFrm>([&](XT_TybmczFrm& d) { QTest::mouseClick(d.Command1(), Qt::LeftButton); });
                f.lookupButton(box)->click();
                QVERIFY2(script.finished(), qPrintable(script.report()));
            }
            for (const auto& [box, text] : typed) {
                QLineEdit* e = f.LrText(box)->textField();
                e->setFocus();
                e->selectAll();
                test::type(e, QString::fromUtf8(text));
            }
            QCOMPARE(f.LrText(3)->Text(), QStringLiteral("东方出版社"));
            TestDialogScript script;
            script.message(QStringLiteral("生产单保存完毕! 单号:") + workOrder);
            f.jcbutton3->click();
            QVERIFY2(script.finished(), qPrintable(script.report()));
        });
        openKey(
            kOrdervaleClassId, QStringLiteral("ywgl_gdcx"), QStringLiteral("WorkOrderList"), false,
            [&](QWidget& w) {
                auto& l = static_cast<WorkOrderList&>(w);
                QVERIFY(QTest::qWaitFor([&] { return !l.Timer1->isActive(); }));
                QVERIFY2(l.selectOrder(workOrder), qPrintable(workOrder));
                test::triggerWith(l, "sh", {QStringLiteral("审核完毕!")});
            },
            [&](TestDialogScript& s) {
                s.form<WorkOrderQueryDialog>([&](WorkOrderQueryDialog& q) { q.QdCommand->click(); });
            });
        product = value("SELECT MNumber FROM yw_WLtoGD WHERE gdh = ?", {workOrder}).toString().trimmed();
        QVERIFY2(!product.isEmpty(), "the audit made no product");
    }

    // The current stock of `product` in the finished goods' warehouse 01.
    double stockOf(const QString& product)
    {
        return value("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan WHERE MNumber = ? AND WhCode = '01'", {product})
            .toDouble();
    }

    // The product received against the work order, 1000 into warehouse 01 (入库类别 02), audited.
    void receiveProduct(const QString& workOrder, const QString& product)
    {
        openForm(kStockvaleClassId, QStringLiteral("Kf_ProductIn"), QStringLiteral("KF_FrmProductIn"),
                 [&](DocumentEntryForm& f) {
                     typeBox(f, 1, QStringLiteral("01"));
                     typeBox(f, 5, QStringLiteral("02"));
                     const int row = f.lines().fixedRows();
                     typeCell(f, row, "006", workOrder);
                     typeCell(f, row, "007", QStringLiteral("1000"));
                     QCOMPARE(test::cell(f, row, "001"), product);
                     test::pressWith(f, "bc", {test::kSaved});
                     QVERIFY(f.documentId() != 0);
                     test::pressWith(f, "shsh", {});
                     QCOMPARE(f.header().text(8), QStringLiteral("管理员"));
                 });
    }

private slots:
    void initTestCase()
    {
        QVERIFY(start.dir.isValid());
        if (!start.prepare())
            QSKIP("the PostgreSQL server holds an installation without a prefix; the road leaves it alone");
    }

    void cleanupTestCase() { start.finish(accountSet); }

    // Keepdesk's first login, 恢复 of the sample, 启用; Deskhall's login offers it.
    void sampleIsRestoredByKeepdesk()
    {
        QORV_REQUIRE_FILE(tool, test::programFile(QStringLiteral("makesample")));
        QORV_REQUIRE_FILE(templateFile, test::programFile(QStringLiteral("systemData.bak")));
        made = QDate(QDate::currentDate().year() - 1, 11, 1);
        const QString sample = start.dir.filePath(QStringLiteral("sampleData.bak"));
        QCOMPARE(QProcess::execute(
                     tool,
                     {QStringLiteral("--start-month"), made.toString(QStringLiteral("yyyy-MM")), templateFile, sample}),
                 0);
        // The sample shows figures at the template's decimals, as an account set stored through
        // 设置 does (the tool's parameters are not the dialog's defaults of one place).
        {
            const auto decimals = [](const QString& file) {
                Connection c = Connection::openSqliteFile(file, false, true);
                QStringList held;
                c.eachRow(QStringLiteral("SELECT ItemCode, ItemValue FROM Gy_AccInformation WHERE SystemCode = 'Cwzz' "
                                         "AND ItemCode IN ('cwdjxsws', 'cwjexsws', 'cwslxsws') ORDER BY ItemCode"),
                          {}, [&](const Row& r) { held << r.string(0).trimmed() + u'=' + r.string(1).trimmed(); });
                return held;
            };
            const QStringList held = decimals(templateFile);
            QCOMPARE(held.size(), 3);
            QCOMPARE(decimals(sample), held);
        }
        start.keepdeskFirstLogin(noSteps);
        if (QTest::currentTestFailed())
            return;

        // "恢复": the file chosen by "浏览", number and name typed, the proposed database name
        // and folder kept.
        {
            TestDialogScript script;
            script.form<Frm_RestoerDatabase>([&](Frm_RestoerDatabase& f) {
                {
                    TestDialogScript browse;
                    browse.openFile(sample);
                    click(f.cmdBrowse);
                    QVERIFY2(browse.finished(), qPrintable(browse.report()));
                }
                QCOMPARE(QDir::fromNativeSeparators(f.Text1[4]->text()), sample);
                type(f.Text1[0], QStringLiteral("01"));
                type(f.Text1[1], QStringLiteral("示例"));
                accountSet = f.Text1[2]->text().trimmed();   // proposed by the window
                QVERIFY(!accountSet.isEmpty());
                TestDialogScript answers;
                answers.message(QStringLiteral("确认要以此数据库备份文件创建帐套？  "), kAnswerYes)
                    .message(QStringLiteral("帐套恢复成功！ "));
                click(f.cmd_restore);
                QVERIFY2(answers.finished(), qPrintable(answers.report()));
            });
            main->toolButton(QStringLiteral("Restore"))->trigger();
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        if (postgres)
            markServer();
        QCOMPARE(main->List_data()->topLevelItemCount(), 1);
        QVERIFY(main->selectDatabase(accountSet));

        // What the restore recorded of the set: the sample's company and start month, as 设置
        // shows them.
        Connection restored = keepdesk::openAccountSet(accountSet);
        QCOMPARE(restored.scalar(QStringLiteral("SELECT qsrq FROM Gy_kjrlb WHERE beginflag = 1")).toDate(),
                 QDate(made.year(), made.month(), 1));
        restored.close();
        const SystemRowState recorded = readSystemRow(SystemConnection(), accountSet);
        QCOMPARE(recorded.companyName, QStringLiteral("示例印刷有限公司"));
        QCOMPARE(
            SystemConnection()
                .scalar(QStringLiteral("SELECT qsqj FROM KeepSystem_DataBases WHERE DataBasesName = ?"), {accountSet})
                .toInt(),
            made.month());

        // "设置": the company as the sample holds it, the start year and month of today, the
        // day of the restore; then "启用".
        start.setUpAndEnable(QStringLiteral("示例印刷有限公司"), QDate::currentDate(), noSteps);
    }

    // The login and the three documents, each through its window.
    void firstDeliveryFromTheSample()
    {
        QVERIFY(!accountSet.isEmpty());
        start.deskhallLogin(QStringLiteral("01-示例"), noSteps);
        if (QTest::currentTestFailed())
            return;
        // The sample's base data, as the documents find it.
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_Whlimit WHERE czybm = '000' AND whcode = '01'").toInt(), 1);
        QCOMPARE(value("SELECT EndFlag FROM Kf_InvSort WHERE InvSortCode = '02'").toInt(), 0);

        // The work order: customer, product class, unit and warehouse by their "…", the
        // sample's first rows; the product's name, 1000 of it for 5000; saved, then audited.
        QString workOrder, product;
        auditedWorkOrder({3, 37, 9, 54}, {{7, "企业画册"}, {8, "1000"}, {31, "5000"}}, workOrder, product);
        if (QTest::currentTestFailed())
            return;
        // Of a product class of the sample (02…), which the class's "…" offered first.
        const QString productClass =
            value("SELECT invsortcode FROM Gy_Material WHERE MNumber = ?", {product}).toString().trimmed();
        QVERIFY2(productClass.startsWith(QStringLiteral("02")), qPrintable(productClass));

        receiveProduct(workOrder, product);
        QCOMPARE(stockOf(product), 1000.0);

        // The delivery note of 600 for the customer, from the work order in its line, audited.
        QString noteNumber;
        openForm(kOrdervaleClassId, QStringLiteral("ywgl_sdbilledit"), QStringLiteral("Xs_C_ConsignBill"),
                 [&](DocumentEntryForm& f) {
                     typeBox(f, 2, QStringLiteral("K001"));
                     typeBox(f, 6, QStringLiteral("01"));
                     const int row = f.lines().fixedRows();
                     typeCell(f, row, "009", workOrder);
                     typeCell(f, row, "005", QStringLiteral("600"));
                     QCOMPARE(test::cell(f, row, "001"), product);
                     noteNumber = f.header().text(1);
                     test::pressWith(f, "bc", {QStringLiteral("单据存盘完毕! 发货单号:") + noteNumber});
                     QVERIFY(f.documentId() != 0);
                     test::pressWith(f, "shsh", {QStringLiteral("审核完毕!")});
                     QCOMPARE(f.header().text(9), QStringLiteral("管理员"));
                 });
        QCOMPARE(value("SELECT fhsl FROM YW_printGD WHERE scdh = ?", {workOrder}).toDouble(), 600.0);
        QCOMPARE(stockOf(product), 1000.0);   // the goods leave with the finished-goods issue, not the note

        // README's 销售出库单 by the keys a clerk presses: the note's number in 发货单号 and Tab,
        // which brings the note's warehouse and puts the cursor in 仓库; three more Tabs (出库单号,
        // 出库日期) to 出库类别, `12`; saved and audited, the 600 leave the stock.
        openForm(kStockvaleClassId, QStringLiteral("Kf_SellOut"), QStringLiteral("KF_FrmSellOut"),
                 [&](DocumentEntryForm& f) {
                     f.activateWindow();
                     QVERIFY(QTest::qWaitForWindowActive(&f));
                     f.header().box(0)->textField()->setFocus();
                     test::settleFocus();
                     QTest::keyClicks(QApplication::focusWidget(), noteNumber);
                     QCOMPARE(test::press(Qt::Key_Tab), QStringLiteral("LrText_1"));
                     QCOMPARE(f.header().text(1), QStringLiteral("成品仓"));
                     test::press(Qt::Key_Tab);
                     test::press(Qt::Key_Tab);
                     QCOMPARE(test::press(Qt::Key_Tab), QStringLiteral("LrText_5"));
                     QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
                     test::pressWith(f, "bc", {test::kSaved});
                     QVERIFY(f.documentId() != 0);
                     test::pressWith(f, "shsh", {});
                 });
        QCOMPARE(stockOf(product), 400.0);
    }

    // README's road as it is written now: the unit typed rather than chosen, no price, and the
    // delivery note right after the audit, before any goods are received: it takes the order's
    // open quantity and asks for no stock. The product receipt follows it.
    void deliveryBeforeTheReceipt()
    {
        QVERIFY(!accountSet.isEmpty());
        QString workOrder, product;
        auditedWorkOrder({3, 37, 54}, {{7, "企业画册"}, {8, "1000"}, {9, "本"}}, workOrder, product);
        if (QTest::currentTestFailed())
            return;
        // The typed unit is the sample's 01 本, found by its name.
        QCOMPARE(value("SELECT primaryunit FROM Gy_Material WHERE MNumber = ?", {product}).toString().trimmed(),
                 QStringLiteral("01"));
        const double before = stockOf(product);

        // The note: customer, warehouse and the order, whose open 1000 it takes; no price.
        openForm(kOrdervaleClassId, QStringLiteral("ywgl_sdbilledit"), QStringLiteral("Xs_C_ConsignBill"),
                 [&](DocumentEntryForm& f) {
                     typeBox(f, 2, QStringLiteral("K001"));
                     typeBox(f, 6, QStringLiteral("01"));
                     const int row = f.lines().fixedRows();
                     typeCell(f, row, "009", workOrder);
                     QCOMPARE(test::cell(f, row, "001"), product);
                     QCOMPARE(test::cell(f, row, "005").toDouble(), 1000.0);
                     const QString noteNumber = f.header().text(1);
                     test::pressWith(f, "bc", {QStringLiteral("单据存盘完毕! 发货单号:") + noteNumber});
                     test::pressWith(f, "shsh", {QStringLiteral("审核完毕!")});
                     QCOMPARE(f.header().text(9), QStringLiteral("管理员"));
                 });
        QCOMPARE(value("SELECT fhsl FROM YW_printGD WHERE scdh = ?", {workOrder}).toDouble(), 1000.0);
        QCOMPARE(stockOf(product), before);

        // Then the goods into stock against the same order.
        receiveProduct(workOrder, product);
        QCOMPARE(stockOf(product), before + 1000.0);
    }
};

QTEST_MAIN(TstSampleRoad)
#include "tst_sample_road.moc"
