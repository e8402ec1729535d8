// A new user's first road, on an installation file that holds only the keys the
// README documents (on PostgreSQL: Engine, Host and Port; no DatabasePrefix):
// Keepdesk's first login, a new account set, the list, its parameters and
// enabling it, then Deskhall's login window offering the account set. Then the
// README's road to a first delivery, every step through the windows: the login
// (测试连接, the template's operator), the base data the road names, a work
// order typed and audited, its product received, a delivery note and its
// finished-goods issue, each saved and audited.
//
// The road counts its steps (a box typed, a key pressed, a row chosen) and
// prints them with the time it took. With QORV_SCREENSHOT_DIR set every window
// is kept as a picture; with QORV_ROAD_PAUSE_MS set each step waits that long,
// as a clerk who reads the window first (a pace of more than 3 s a step needs a
// longer QTEST_FUNCTION_TIMEOUT than the five minutes of Qt Test).
//
// Without a prefix the names on a PostgreSQL server are the suite's own
// (qorvsysdatabase, qorvdb, ...). The test marks what it makes, removes what an
// earlier run of it left, and leaves alone a server that holds such names of
// another installation.

#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "shell/forms/frm_login.h"
#include "shell/forms/shell_common.h"
#include "sysadmin/accounts/frm_newdatabase.h"
#include "sysadmin/accounts/keepdesk.h"
#include "sysadmin/app/form_user.h"
#include "sysadmin/console/form_main.h"
#include "sysadmin/console/frm_date_co_info.h"
#include "tests/road/first_start.h"
#include "tests/road/road_walk.h"
#include "tests/support/test_server.h"
#include "tests/support/typing.h"

#include "common/forms/doclist/query_dialog.h"
#include "common/forms/lookup/lookup_service.h"
#include "common/windows/customer/gy_customer.h"
#include "common/windows/customer/gy_customer_cxjg.h"
#include "common/windows/customer/gy_customer_query.h"
#include "common/windows/workorder/work_order_form.h"
#include "common/windows/workorder/work_order_list.h"
#include "libs/base/gy_base_set.h"
#include "libs/base/gy_base_sort_set.h"
#include "libs/base/gy_warehouse.h"
#include "libs/base/gy_warehouse_power.h"

#include "common/forms/controls/fcombo.h"
#include "common/forms/controls/ftextbox.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QTreeWidget>

using namespace qorv;
using namespace qorv::keepdesk;

namespace {

// Typing over what the box held.
void type(QLineEdit* box, const QString& text)
{
    box->clear();
    test::type(box, text);
}

using test::click;
using test::typeBox;
using test::typeCell;

}   // namespace

class TstNewUserRoad : public QObject, public test::RoadWalk
{
    Q_OBJECT

    test::FirstStart start;
    QPointer<Form_main>& main = start.main;
    const bool& postgres = start.postgres;

    QString accountSet;   // the name Keepdesk proposed

    void markServer() { start.markServer(accountSet); }

    // The clerk's steps on the road to the first delivery: each box typed, key pressed or row
    // chosen counts one, and waits QORV_ROAD_PAUSE_MS when it is set.
    int steps = 0;
    QElapsedTimer road;   // from Keepdesk's first login
    void step(int n = 1)
    {
        steps += n;
        if (const int pause = qEnvironmentVariableIntValue("QORV_ROAD_PAUSE_MS"); pause > 0)
            QTest::qWait(pause * n);
    }
    test::FirstStart::Steps counted()
    {
        return [this](int n) { step(n); };
    }
    // Types `text` into card box `box` of a base-data window, one step.
    template <class Window> void typeCard(Window& w, int box, const QString& text)
    {
        QLineEdit* e = w.card.box(box)->textField();
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        test::type(e, text);
        step();
    }
    // Presses the window's key `key`, the messages that follow answered OK.
    template <class Window> void pressKey(Window& w, const char* key, const QStringList& messages = {})
    {
        TestDialogScript script;
        for (const QString& m : messages)
            script.message(m);
        w.key(QString::fromLatin1(key))->trigger();
        step();
        QVERIFY2(script.finished(), qPrintable(script.report()));
    }
    // The base-data window's 保存, which says "保存完毕!".
    template <class Window> void saveCard(Window& f)
    {
        TestDialogScript script;
        script.message(QStringLiteral("保存完毕!"));
        f.BcCommand->click();
        step();
        QVERIFY2(script.finished(), qPrintable(script.report()));
    }
    // A code list's rows (units, classes): 增加, then code and name saved row by row.
    template <class Window>
    void addRows(const QString& key, const QString& window,
                 std::initializer_list<std::pair<const char*, const char*>> rows)
    {
        openKey(kRootvaleClassId, key, window, true, [&](QWidget& w) {
            auto& f = static_cast<Window&>(w);
            pressKey(f, "zj");
            for (const auto& [code, name] : rows) {
                typeCard(f, 0, QString::fromUtf8(code));
                typeCard(f, 1, QString::fromUtf8(name));
                saveCard(f);
            }
            shot(f, window);
            step();   // 退出
        });
        step();   // the function opened in the tree
    }
    // Saves and audits `f` (three steps with the window's 退出), the audit shown by the login's
    // operator 管理员 in box `auditorBox`.
    void saveAndAuditAs(DocumentEntryForm& f, const QStringList& saved, const QStringList& audited, int auditorBox,
                        const QString& name)
    {
        shot(f, name + QStringLiteral("_typed"));
        test::pressWith(f, "bc", saved);
        QVERIFY(f.documentId() != 0);
        test::pressWith(f, "shsh", audited);
        QCOMPARE(f.header().text(auditorBox), QStringLiteral("管理员"));
        shot(f, name + QStringLiteral("_audited"));
        step(3);
    }
    QVariant value(const char* sql, const QVariantList& params = {})
    {
        return shell::dataEnvi().AccountSetConnection.scalar(QString::fromUtf8(sql), params);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(start.dir.isValid());
        if (!start.prepare())
            QSKIP("the PostgreSQL server holds an installation without a prefix; the road leaves it alone");
    }

    void cleanupTestCase() { start.finish(accountSet); }

    void newAccountSetIsOfferedByTheShell()
    {
        road.start();
        step(2);   // Deskhall's first message answered, its key "帐套(&Z)"
        // Keepdesk's first login: the server's own administrator (on PostgreSQL its
        // superuser with the server's password), the empty administrator password.
        // It replaces the published suite password (on PostgreSQL gives the file the lookup
        // login instead) and says so; on PostgreSQL the window has told of that password at
        // its start.
        start.keepdeskFirstLogin(counted());
        if (QTest::currentTestFailed())
            return;
        // On PostgreSQL the file names the lookup login in place of the suite's.
        if (postgres)
            QVERIFY(InstallSettings::current().suiteLoginWithheld());
        else
            QVERIFY(!InstallSettings::current().hasDefaultSuitePassword());

        // "新建": the new account set from the template.
        {
            TestDialogScript script;
            script.form<Frm_Newdatabase>([this](Frm_Newdatabase& f) {
                accountSet = f.Text1[2]->text();   // the proposed name, not to be typed over
                type(f.Text1[0], QStringLiteral("01"));
                type(f.Text1[1], QStringLiteral("一厂"));
                click(f.Cmd_CreatNew);
                step(4);   // 新建, the two boxes, the key
            });
            main->toolButton(QStringLiteral("New"))->trigger();
            QVERIFY(script.finished());
        }
        if (postgres)
            markServer();

        // The list shows it.
        QCOMPARE(main->List_data()->topLevelItemCount(), 1);
        QVERIFY(main->selectDatabase(accountSet));
        AccountSetEntry entry;
        QVERIFY(main->currentEntry(&entry));
        QCOMPARE(entry.number, QStringLiteral("01"));
        QVERIFY(!entry.enabled);

        // "设置": company and the calendar of this year; then "启用".
        start.setUpAndEnable(QStringLiteral("某某印刷有限公司"), QDate::currentDate(), counted());
        if (QTest::currentTestFailed())
            return;

        // Deskhall's login window offers the account set and its operators,
        // read with the suite's own login.
        auto* login = new shell::frmLogin;
        login->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<shell::frmLogin> guard(login);
        login->show();
        QTRY_COMPARE(login->ZtCombo->ListCount(), 1);
        QCOMPARE(login->ZtCombo->List(0), QStringLiteral("01-一厂"));
        login->ZtCombo->setListIndex(0);
        QTRY_VERIFY(login->CzyCombo->ListCount() >= 1);
        QVERIFY(login->CzyCombo->List(0).startsWith(QStringLiteral("000-")));
        delete guard.data();

        if (postgres) {
            // The suite's login that did it is no administrator of the server.
            Connection su = Connection::openPostgres(test::superuserParams());
            QVERIFY(!su.scalar(QStringLiteral("SELECT rolsuper OR rolcreatedb OR rolcreaterole FROM pg_roles "
                                              "WHERE rolname = ?"),
                               {test::FirstStart::kRole})
                         .toBool());
        }
    }

    // README's road from here to a first delivery, each step through its window as the clerk
    // takes it; the steps and the time since Keepdesk's first login printed at the end.
    void firstDeliveryByTheReadme()
    {
        QVERIFY(!accountSet.isEmpty());

        // Back in the login window: "测试连接", the account set, 000 with "admin".
        start.deskhallLogin(QStringLiteral("01-一厂"), counted(),
                            [this](QWidget& login) { shot(login, QStringLiteral("login")); });
        if (QTest::currentTestFailed())
            return;

        // The base data the road names, in README's order.
        addRows<rootvale::Gy_BaseSet>(QStringLiteral("Gy_UnitSet"), QStringLiteral("Gy_BaseSet"), {{"01", "本"}});
        addRows<rootvale::Gy_BaseSortSet>(QStringLiteral("Gy_MateSort"), QStringLiteral("Gy_BaseSortSet"),
                                          {{"02", "产品"}, {"0201", "画册"}});
        openKey(
            kRootvaleClassId, QStringLiteral("Gy_Customer"), QStringLiteral("Gy_CustomerCxjg"), false,
            [&](QWidget& w) {
                auto& list = static_cast<Gy_CustomerCxjg&>(w);
                TestDialogScript script;
                script.form<Gy_Customer>([&](Gy_Customer& card) {
                    typeCard(card, 0, QStringLiteral("K001"));
                    typeCard(card, 1, QStringLiteral("东方出版社"));
                    pressKey(card, "bc", {QStringLiteral("保存完毕!")});
                    shot(card, QStringLiteral("customer"));
                    pressKey(card, "fh");
                });
                script.message(QStringLiteral("客户发生变化,是否刷新客户列表?"));
                list.key(QStringLiteral("xz"))->trigger();
                step();
                QVERIFY2(script.finished(), qPrintable(script.report()));
                step();   // 退出
            },
            [&](TestDialogScript& s) {
                s.form<Gy_CustomerQuery>([&](Gy_CustomerQuery& q) {
                    q.QdCommand->click();
                    step();
                });
            });
        step();
        openKey(kRootvaleClassId, QStringLiteral("Gy_Warehouse"), QStringLiteral("Gy_Warehouse"), true,
                [&](QWidget& w) {
                    auto& f = static_cast<rootvale::Gy_Warehouse&>(w);
                    pressKey(f, "zj");
                    typeCard(f, 0, QStringLiteral("01"));
                    typeCard(f, 1, QStringLiteral("成品仓"));
                    saveCard(f);
                    f.QxCommand->click();
                    step();
                    TestDialogScript script;
                    script.form<rootvale::Gy_WarehousePower>([&](rootvale::Gy_WarehousePower& d) {
                        d.CmdAdd[1]->click();   // ">>": every operator
                        step();
                        shot(d, QStringLiteral("warehouse_rights"));
                        d.Command1->click();
                        step();
                    });
                    f.key(QStringLiteral("Limit"))->trigger();
                    step();
                    QVERIFY2(script.finished(), qPrintable(script.report()));
                    shot(f, QStringLiteral("warehouse"));
                    step();   // 退出
                });
        step();
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_Whlimit WHERE czybm = '000' AND whcode = '01'").toInt(), 1);

        // The work order typed: customer, product class, unit and warehouse by their "…", the
        // product's name, 1000 of it for 5000; saved, then audited in 工单查询.
        QString workOrder;
        openKey(kOrdervaleClassId, QStringLiteral("ywgl_printGD"), QStringLiteral("frmGongDan"), true, [&](QWidget& w) {
            auto& f = static_cast<FrmGongDan&>(w);
            workOrder = f.LrText(0)->Text();
            for (int box : {3, 37, 9, 54}) {
                TestDialogScript script;
                script.form<XT_TybmczFrm>([&](XT_TybmczFrm& d) {
                    QTest::mouseClick(d.Command1(), Qt::LeftButton);
                    step();
                });
                f.lookupButton(box)->click();
                step();
                QVERIFY2(script.finished(), qPrintable(script.report()));
            }
            for (const auto& [box, text] : {std::pair {7, "企业画册"}, std::pair {8, "1000"}, std::pair {31, "5000"}}) {
                QLineEdit* e = f.LrText(box)->textField();
                e->setFocus();
                e->selectAll();
                test::type(e, QString::fromUtf8(text));
                step();
            }
            QCOMPARE(f.LrText(3)->Text(), QStringLiteral("东方出版社"));
            shot(f, QStringLiteral("work_order"));
            TestDialogScript script;
            script.message(QStringLiteral("生产单保存完毕! 单号:") + workOrder);
            f.jcbutton3->click();
            step();
            QVERIFY2(script.finished(), qPrintable(script.report()));
            step();   // 退出
        });
        step();
        openKey(
            kOrdervaleClassId, QStringLiteral("ywgl_gdcx"), QStringLiteral("WorkOrderList"), false,
            [&](QWidget& w) {
                auto& l = static_cast<WorkOrderList&>(w);
                QVERIFY(QTest::qWaitFor([&] { return !l.Timer1->isActive(); }));
                QVERIFY2(l.selectOrder(workOrder), qPrintable(workOrder));
                step();
                shot(l, QStringLiteral("work_order_list"));
                test::triggerWith(l, "sh", {QStringLiteral("审核完毕!")});
                step(2);   // 审核, 退出
            },
            [&](TestDialogScript& s) {
                s.form<WorkOrderQueryDialog>([&](WorkOrderQueryDialog& q) {
                    q.QdCommand->click();
                    step();
                });
            });
        step();
        const QString product = value("SELECT MNumber FROM yw_WLtoGD WHERE gdh = ?", {workOrder}).toString().trimmed();
        QVERIFY2(!product.isEmpty(), "the audit made no product");
        auto stock = [&] {
            return value("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan WHERE MNumber = ? AND WhCode = '01'",
                         {product})
                .toDouble();
        };

        // The product received against the work order, 1000.
        openForm(kStockvaleClassId, QStringLiteral("Kf_ProductIn"), QStringLiteral("KF_FrmProductIn"),
                 [&](DocumentEntryForm& f) {
                     typeBox(f, 1, QStringLiteral("01"));
                     typeBox(f, 5, QStringLiteral("02"));
                     const int row = f.lines().fixedRows();
                     typeCell(f, row, "006", workOrder);
                     typeCell(f, row, "007", QStringLiteral("1000"));
                     step(4);
                     QCOMPARE(test::cell(f, row, "001"), product);
                     saveAndAuditAs(f, {test::kSaved}, {}, 8, QStringLiteral("product_receipt"));
                 });
        step();
        QCOMPARE(stock(), 1000.0);

        // The delivery note of 600 for the customer, from the work order in its line.
        QString noteNumber;
        openForm(kOrdervaleClassId, QStringLiteral("ywgl_sdbilledit"), QStringLiteral("Xs_C_ConsignBill"),
                 [&](DocumentEntryForm& f) {
                     typeBox(f, 2, QStringLiteral("K001"));
                     typeBox(f, 6, QStringLiteral("01"));
                     const int row = f.lines().fixedRows();
                     typeCell(f, row, "009", workOrder);
                     typeCell(f, row, "005", QStringLiteral("600"));
                     step(4);
                     QCOMPARE(test::cell(f, row, "001"), product);
                     noteNumber = f.header().text(1);
                     saveAndAuditAs(f, {QStringLiteral("单据存盘完毕! 发货单号:") + noteNumber},
                                    {QStringLiteral("审核完毕!")}, 9, QStringLiteral("delivery_note"));
                 });
        step();
        QCOMPARE(value("SELECT fhsl FROM YW_printGD WHERE scdh = ?", {workOrder}).toDouble(), 600.0);

        // Its finished-goods issue, filled from the note's number.
        openForm(kStockvaleClassId, QStringLiteral("Kf_SellOut"), QStringLiteral("KF_FrmSellOut"),
                 [&](DocumentEntryForm& f) {
                     typeBox(f, 0, noteNumber);
                     typeBox(f, 5, QStringLiteral("12"));
                     step(2);
                     QCOMPARE(test::cell(f, f.lines().fixedRows(), "011").toDouble(), 600.0);
                     saveAndAuditAs(f, {test::kSaved}, {}, 12, QStringLiteral("finished_goods_issue"));
                 });
        step();
        QCOMPARE(stock(), 400.0);
        qInfo("README's road to the first delivery: %d steps, %lld ms", steps, road.elapsed());
    }
};

QTEST_MAIN(TstNewUserRoad)
#include "tst_new_user_road.moc"
