// The permissions library and the road through the rights administration.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QScopeGuard>
#include <QTest>
#include <QLineEdit>
#include <QTreeWidget>

#include <memory>

#include "common/forms/frame/library_frame.h"
#include "common/forms/controls/fcombo.h"
#include "common/forms/controls/ftextbox.h"
#include "database/system/system_database.h"
#include "libs/permissions/frm_log.h"
#include "libs/permissions/gy_qs_query.h"
#include "libs/permissions/permission_rows.h"
#include "libs/permissions/qx_public.h"
#include "platform/compat/twips.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/plugins/section_library.h"
#include "platform/security/password_hash.h"
#include "platform/settings/settings.h"
#include "shell/forms/frm_login.h"
#include "shell/forms/frm_main.h"
#include "shell/forms/program_starter.h"
#include "shell/forms/shell_common.h"
#include "common/forms/frame/wait_notice.h"
#include "common/windows/rights/rights_forms.h"
#include "tests/support/key_rows.h"
#include "tests/support/screenshots.h"
#include "sysadmin/console/xt_control.h"
#include "tests/support/installation.h"
#include "tests/support/library_fixture.h"
#include "tests/support/screenshots.h"
#include "tests/support/splitter_drag.h"

using namespace qorv;

namespace {

const QString kRefused = QStringLiteral("没有此功能的操作权限,请与管理员联系!   ");   // Rootvale's refusal
const QString kNotBuilt = QStringLiteral("此项系统功能有待完善!");                    // Rootvale: no window yet

// Deletes any login or main window of the shell that is still among the top-level windows, so that
// one test's windows are not found by the next check that walks them.
void closeShellWindows()
{
    // Guarded pointers are needed because deleting one window may take another in the list with
    // it. That entry then turns null, and deleting null does nothing, where a plain pointer would
    // be deleted twice.
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<shell::frmMain*>(w) || qobject_cast<shell::frmLogin*>(w))
            windows.append(w);
    for (const QPointer<QWidget>& w : windows)
        delete w.data();
}

// The texts of the wait notices the screen shows while it lives, each as it is shown.
class ShownNotices : public QObject
{
public:
    // The filter sits on the application, so it sees the events of widgets it has no pointer to,
    // wherever they are created. It works from construction to destruction, so the object's scope
    // decides which notices are recorded.
    ShownNotices() { qApp->installEventFilter(this); }
    ~ShownNotices() override { qApp->removeEventFilter(this); }
    QStringList texts;

protected:
    // Returning false passes the event on, so watching changes nothing for the widgets.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The type is compared by class name, which needs no cast to the class. The label is read
        // at the moment of the show event, so a text set later is not recorded, and a notice shown
        // twice gives two entries.
        if (event->type() == QEvent::Show && watched->inherits("qorv::WaitNotice"))
            if (const auto* label = watched->findChild<QLabel*>(QStringLiteral("Label1")))
                texts << label->text();
        return false;
    }
};

}   // namespace

// The slots run in the order they are declared and share one installation, one account set and one
// connection, so rows, rights and flags left by one test are there for the next. Tests that count
// log rows therefore empty System_Log first. Operator 071 is added by dispatch and
// editedLoginValues, and the later tests that log in as 071 build on that.
class TstGatevale : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Installation> inst;
    // Name of the account set's database as createAccountSet returned it. The connection, the row
    // in KeepSystem_DataBases and the connection text in the login values all have to use this
    // same name.
    QString db;
    std::shared_ptr<Connection> conn;
    // Read once, so that the periods inserted by initTestCase and the XtYear in the login values
    // name the same year.
    int year = QDate::currentDate().year();

    // Keepdesk's frame gets the test's own connection directly instead of going through
    // InitLibrary. The last member of the context is false here, and true where the tests build
    // Gatevale's rights windows.
    rights::RightsContext keepdesk()
    {
        LibraryFrame& frame = LibraryFrame::of(Library::Keepdesk);
        frame.setConnection(conn);
        return rights::RightsContext {&frame, conn, false};
    }

    // Stands in for a login through the window: storeLogin("071", "070") stores operator code 071,
    // role code 070 and "角色.071" as Xtczy. The codes are not checked against the tables here. A
    // failing QVERIFY marks the test as failed but leaves just this helper, so the caller runs on.
    void storeLogin(const QString& op, const QString& role)
    {
        LoginValues v;
        v.Xtsjljc = inst->connectionText(db);
        v.Xt_RoleCode = role;
        v.Xtczy = QStringLiteral("角色.") + op;
        v.Xtczybm = op;
        v.Xtdwm = QStringLiteral("测试公司");
        v.Xtrq = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        v.XtYear = QString::number(year);
        v.ServerName = inst->server();
        QVERIFY(test::storeLoginValues(*conn, v));
    }

    // Gives the log as one string for each row, in the order written, so that a single QCOMPARE
    // checks number, order and content together, as in "071|权限组设置|用户管理|进入".
    QStringList logRows()
    {
        QStringList rows;
        for (const Row& r : conn->query(QStringLiteral("SELECT userid, WorkList, SystemName, State FROM System_Log "
                                                       "ORDER BY ID")))
            rows << QStringList {r.string("userid"), r.string("WorkList"), r.string("SystemName"), r.string("State")}
                        .join('|');
        return rows;
    }

    // Operator 071 (role 070 "审计"), who holds only OpAcc_BS_Group; added once.
    void addGroupOperator()
    {
        // dispatch and editedLoginValues call this once for each of their data rows, so the check
        // is what keeps a second call from inserting the role, the operator and the right again.
        if (conn->query(QStringLiteral("SELECT 1 FROM Gy_Czygl WHERE czybm = '071'")).isEmpty()) {
            test::Installation::addRole(*conn, "070", "审计");
            test::Installation::addOperator(*conn, "071", "孙七", "s7", "070");
            test::Installation::grantRight(*conn, "070", "OpAcc_BS_Group");
        }
    }

    // A new Gatevale library that has run `key`, with `message` expected (none when empty);
    // a library that does not start runs nothing.
    SectionCreation gatevaleHaving(const QString& key, const QString& message)
    {
        SectionCreation gatevale = createSectionLibrary(kGatevaleClassId);
        if (gatevale) {
            // The expected message is entered before the call because it comes up while Zxxymk is
            // still running. The script ends with this block, while a window opened by the key
            // stays for the caller to find and delete.
            TestDialogScript script;
            if (!message.isEmpty())
                script.message(message);
            gatevale.instance->Zxxymk(key);
        }
        return gatevale;
    }

    // The function trees and the rights grid are searched by gnbm, while rights are granted and
    // stored by key. This turns the one into the other, so that the tests need not hold gnbm
    // values of their own.
    QString gnbmOf(const QString& key)
    {
        return conn->scalar(QStringLiteral("SELECT gnbm FROM Xt_xtgnb WHERE gnsy = ?"), {key}).toString();
    }

private slots:
    void initTestCase()
    {
        inst = std::make_unique<test::Installation>();
        // The order counts: the system database has to exist before the account set can be entered
        // in it below, and the name to enter is known once createAccountSet has returned.
        inst->createSystemDatabase([](Connection& c) { createSystemDatabaseSchema(c); });
        db = inst->createAccountSet(QStringLiteral("DBGATE"), [this](Connection& c) {
            for (int p = 1; p <= 12; ++p) {
                // A period ends on the day before the next month's first. For February, 1 February
                // plus a month is 1 March, and a day less gives the 28th or 29th, so leap years
                // need no case of their own.
                const QDate start(year, p, 1);
                c.exec(QStringLiteral("INSERT INTO Gy_kjrlb (KjYear, Period, qsrq, zzrq) VALUES (?, ?, ?, ?)"),
                       {year, p, start, start.addMonths(1).addDays(-1)});
            }
            // The department the roles are filed under.
            c.exec(QStringLiteral("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('D1', ?)"),
                   {QStringLiteral("仓库部")});
        });
        // Enters the new account set in the system database under its real database name, marked
        // as in use.
        Connection sys = inst->openAsSuite(test::Installation::systemDatabaseName());
        sys.exec(
            QStringLiteral("INSERT INTO KeepSystem_DataBases (DataBasesName, Number, CountingRoomName, YNuse, CoName) "
                           "VALUES (?, '001', '测试公司', '1', '测试公司')"),
            {db});
        conn = std::make_shared<Connection>(inst->openAsSuite(db));
        // The program starter is replaced by one that starts nothing and reports success, so that
        // the login in administratorToOperator does not launch another program.
        shell::setProgramStarter([](const QString&) { return true; });
    }

    // Taken down from the outside in: first the windows, which may still use the shell's
    // connections, then those connections, then the test's own, and last the installation they
    // were opened from.
    void cleanupTestCase()
    {
        closeShellWindows();
        shell::dataEnvi().SystemConnection.close();
        shell::dataEnvi().AccountSetConnection.close();
        conn.reset();
        inst.reset();
    }

    // The road: in Keepdesk's console the administrator makes a role, gives
    // it two of Rootvale's functions, makes an operator with that role; the
    // operator logs into the shell and opens exactly those two; the log and
    // the rights query show it.
    void administratorToOperator()
    {
        // One console serves all three windows. Each window gets a script in its own block, so
        // that its expected prompts are set apart from those of the next.
        rights::Xt_Control console(keepdesk());
        {
            TestDialogScript script;
            // The prompts are listed in the order they appear. The form's function runs while the
            // form is open, and the click on BcCommand inside it brings up the message listed
            // after it.
            script.form<rights::BS_Set_RoleFrm>([](rights::BS_Set_RoleFrm& f) {
                f.StartAdd();
                f.LrText[0]->setText("050");
                f.LrText[1]->setText("仓库主管");
                f.BcCommand->click();
                f.close();
            });
            script.message("保存完毕!");
            console.Zxxymk("OpAcc_BS_Role");
        }
        {
            TestDialogScript script;
            script.form<rights::RS_Set_RoleFrm>([this](rights::RS_Set_RoleFrm& f) {
                QVERIFY(f.chooseRole("050"));
                // The keys are translated to gnbm to find the tree nodes. Just these two are
                // ticked, which is what the operator's login below and the rights query at the end
                // are measured against.
                for (const char* key : {"Gy_Department", "Gy_Person"})
                    f.functions().find(gnbmOf(QString::fromLatin1(key)))->setCheckState(0, Qt::Checked);
                f.SQ->trigger();
                f.close();
            });
            script.message("保存成功!");
            console.Zxxymk("OpAcc_RS_Role");
        }
        {
            TestDialogScript script;
            script.form<rights::BS_Set_OperatorFrm>([](rights::BS_Set_OperatorFrm& f) {
                f.StartAdd();
                f.LrText[0]->setText("051");
                f.LrText[1]->setText("赵六");
                // The password goes in twice, as entry and repetition, and must match the one
                // typed into the login window further down.
                f.LrText[2]->setText("z6pass");
                f.LrText[3]->setText("z6pass");
                // Chosen by the role code stored with the entry, so the test does not depend on
                // how the list words or sorts the roles.
                f.RoleCombo->setCurrentIndex(f.RoleCombo->findData("050"));
                f.BcCommand->click();
                f.close();
            });
            script.message("保存完毕!");
            console.Zxxymk("OpAcc_BS_Operator");
        }
        // The column must hold a hash and not the text typed into the form. The login further down
        // then shows that the hash matches that password.
        const QString czmm = conn->scalar("SELECT czmm FROM Gy_Czygl WHERE czybm = '051'").toString();
        QVERIFY(isPasswordHash(czmm));
        // Keepdesk's windows leave one "进入" row each and no "完成", unlike the Rootvale windows
        // checked later.
        QCOMPARE(logRows(),
                 (QStringList {"000|角色设置|用户管理|进入", "000|角色权限设置|用户管理|进入",
                               "000|操作员设置|用户管理|进入"}));
        // Emptied here so that the next comparison sees nothing but what operator 051 leaves
        // behind.
        conn->exec(QStringLiteral("DELETE FROM System_Log"));

        // The operator logs into the shell.
        {
            auto* login = new shell::frmLogin;
            login->setAttribute(Qt::WA_DeleteOnClose);
            // The window deletes itself on closing, so the raw pointer must not be used after
            // that. The guard turning null is the sign that the login closed its window.
            QPointer<shell::frmLogin> guard(login);
            login->show();
            // Waits until the list is filled. Two entries are the least there can be: the
            // administrator and the new operator 051.
            QTRY_VERIFY(login->CzyCombo->ListCount() >= 2);
            login->CzyCombo->setText(QStringLiteral("赵六"));
            login->MmText->setText(QStringLiteral("z6pass"));
            QTest::mouseClick(login->QdCommand, Qt::LeftButton);
            QTRY_VERIFY(guard.isNull());
            // Loaded afresh from the store, which shows that the login itself wrote operator 051
            // and role 050. Up to here the test has not called storeLogin.
            QCOMPARE(LoginValues::load().Xtczybm, QStringLiteral("051"));
            QCOMPARE(LoginValues::load().Xt_RoleCode, QStringLiteral("050"));
            closeShellWindows();
        }
        // It opens what was granted and nothing else.
        for (const char* key : {"Gy_Department", "Gy_Warehouse", "Gy_Person", "Gy_Supplier"}) {
            // A new library is created for each key, so no state is carried from one opening to
            // the next. Granted and refused keys alternate, so a refusal is also tested right
            // after a successful opening.
            SectionCreation rootvale = createSectionLibrary(kRootvaleClassId);
            QVERIFY2(rootvale, qPrintable(rootvale.error));
            const QString k = QString::fromLatin1(key);
            const bool granted = k == QLatin1String("Gy_Department") || k == QLatin1String("Gy_Person");
            TestDialogScript script;
            if (granted)
                script.form(k);   // the base-data window opens; closed again at once
            else
                script.message(kRefused);
            rootvale.instance->Zxxymk(k);
        }
        // Two windows opened and closed give two rows each. The keys refused in between,
        // Gy_Warehouse and Gy_Supplier, leave no row at all.
        QCOMPARE(logRows(),
                 (QStringList {"051|部门设置|基础数据|进入", "051|部门设置|基础数据|完成", "051|职员设置|基础数据|进入",
                               "051|职员设置|基础数据|完成"}));

        // The administrator looks at the log and the rights query in Gatevale.
        // (Driven through the library's code linked here, so that the test
        // reaches its windows; the dispatch test goes through the plugin.)
        storeLogin("000", "000");
        QString error;
        // The login values are stored before InitLibrary, here and in the tests below, so that the
        // library starts for the operator the test means.
        QVERIFY2(gatevale::gatevaleFrame().InitLibrary(&error), qPrintable(error));
        // The variable has the name of its namespace. That is allowed, since a name in front of ::
        // is looked up without regard to variables, so gatevale::Frm_Log below still means the
        // namespace.
        gatevale::QXPublic gatevale;
        gatevale.Zxxymk("OPACC_RZXX");
        // Zxxymk returns no window, so the test asks openWindow for it by the same key. The cast
        // yields null if another kind of window, or none, is found.
        QPointer<gatevale::Frm_Log> log = qobject_cast<gatevale::Frm_Log*>(gatevale::openWindow("OPACC_RZXX"));
        QVERIFY(log && log->isVisible());
        {
            TestDialogScript script;
            script.form<Frm_logSelect>([](Frm_logSelect& f) {
                f.Combo1->setCurrentIndex(f.Combo1->findText("赵六"));
                f.OkButton->click();
            });
            log->Filtrate();
        }
        QCOMPARE(log->ListView1->rowCount(), 4);   // each window's "进入" and "完成"
        QCOMPARE(log->ListView1->item(0, 1)->text(), QStringLiteral("赵六"));
        // The list follows the order of the log: rows 0 and 1 are the department window's, rows 2
        // and 3 the person window's. Row 2 is thus the "进入" of 职员设置.
        QCOMPARE(log->ListView1->item(2, 4)->text(), QStringLiteral("职员设置"));
        QCOMPARE(log->ListView1->item(2, 6)->text(), QStringLiteral("进入"));
        // Opened maximised, each row with its picture "L".
        QVERIFY(log->windowState() & Qt::WindowMaximized);
        for (int r = 0; r < log->ListView1->rowCount(); ++r) {
            // Both are needed: the stored key tells which picture was chosen, the icon that a
            // picture was really loaded for it.
            QCOMPARE(log->ListView1->item(r, 0)->data(Qt::UserRole).toString(), QStringLiteral("L"));
            QVERIFY(!log->ListView1->item(r, 0)->icon().isNull());
        }
        // The filter's keys at the right of a row at its foot; 取消 keeps the filter as it was.
        {
            TestDialogScript script;
            script.form<Frm_logSelect>([](Frm_logSelect& f) {
                QCOMPARE(test::keyRow(f, f.OkButton), (QStringList {"~", "确定(&O)", "取消(&C)", "foot"}));
                f.CancelButton->click();
            });
            log->Filtrate();
            // Four rows alone would prove little, since they would also be there if the dialog had
            // never come up. This makes sure that it came and was cancelled.
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(log->ListView1->rowCount(), 4);
        test::keepShot(*log, QStringLiteral("operation_log"));
        delete log;

        // Held by pointer so that recording can be ended with reset() before the rest of the
        // function runs.
        auto notices = std::make_unique<ShownNotices>();
        {
            TestDialogScript script;
            script.form<gatevale::Gy_QsQuery>([](gatevale::Gy_QsQuery& q) {
                // At least its 4695 by 1890 twips, however short the sections and roles.
                QVERIFY(q.width() >= twipsToPixels(4695));
                QVERIFY(q.height() >= twipsToPixels(1890));
                // Enter moves on as Tab does rather than choosing; an apostrophe is dropped.
                q.Combo1->setFocus();
                QTest::keyClick(q.Combo1, Qt::Key_Return);
                // A form still visible shows that Enter did not press the default button. The
                // focus is asked of the form itself, which answers even when the window system has
                // not made it the active window.
                QVERIFY(q.isVisible());
                QCOMPARE(q.focusWidget(), static_cast<QWidget*>(q.Combo2));
                QTest::keyClick(q.Combo2, '\'');
                q.Combo2->setCurrentIndex(q.Combo2->findData("050"));
                q.QdCommand->click();
            });
            gatevale.Zxxymk("OpAcc_QR_Role");
        }
        // The whole list is compared, so a second notice would fail the test as much as a missing
        // one.
        QCOMPARE(notices->texts, QStringList {"数据正在处理中,请稍侯..."});   // while the grid was filled
        notices.reset();
        QPointer<gatevale::Gy_QsQueryList> query =
            qobject_cast<gatevale::Gy_QsQueryList*>(gatevale::openWindow("OpAcc_QR_Role"));
        QVERIFY(query);
        QVERIFY(query->windowState() & Qt::WindowMaximized);
        QCOMPARE(query->Pic_Title->palette().color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(query->Pic_Title->findChild<QLabel*>(QStringLiteral("Lab_Title"))->text(),
                 QStringLiteral("系统权限查询列表"));
        test::keepShot(*query, QStringLiteral("rights_query"));
        LayoutGrid* grid = query->CxbbGrid;
        QCOMPARE(grid->cols(), 3);   // the codes, the captions, the one role chosen
        QCOMPARE(grid->textMatrix(0, 2), QStringLiteral("仓库主管"));
        QStringList ticked;
        // Starts below the heading rows and collects the codes in column 0 whose cell in the
        // role's column 2 is ticked.
        for (int r = grid->fixedRows(); r < grid->rows(); ++r)
            if (grid->textMatrix(r, 2) == QStringLiteral("√"))
                ticked << grid->textMatrix(r, 0);
        // The blanks before the caption are part of the comparison, so the indent that shows the
        // function's depth is tested too.
        QCOMPARE(grid->textMatrix(grid->findRow(gnbmOf("Gy_Person"), 0), 1), QStringLiteral("        职员设置"));
        // The two functions and the folders above them.
        QVERIFY(ticked.contains(gnbmOf("Gy_Department")));
        QVERIFY(ticked.contains(gnbmOf("Gy_Person")));
        QVERIFY(!ticked.contains(gnbmOf("Gy_Warehouse")));
        delete query;
    }

    // Keys compare exactly; managers open the maintenance keys without a
    // right and without a row; others need the right.
    void dispatch_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("opened");
        QTest::newRow("manager, no right needed") << "000"
                                                  << "OpAcc_RS_Group"
                                                  << "" << QStringList {} << true;
        // Holds because dispatch takes this right from role 000 before each row is run. The
        // refused call leaves no log row.
        QTest::newRow("manager, log needs the right")
            << "000"
            << "OPACC_RZXX"
            << "没有该功能的操作权限,请与管理员联系！ " << QStringList {} << false;
        QTest::newRow("operator with the right") << "071"
                                                 << "OpAcc_BS_Group"
                                                 << "" << QStringList {"071|权限组设置|用户管理|进入"} << true;
        QTest::newRow("operator without") << "071"
                                          << "OpAcc_BS_Role"
                                          << "没有该功能的操作权限,请与管理员联系！ " << QStringList {} << false;
        // A key that matches nothing is passed over in silence: no message, no log row and no
        // window, which sets it apart from a refusal.
        QTest::newRow("other letter case") << "071"
                                           << "opacc_bs_group"
                                           << "" << QStringList {} << false;
    }
    void dispatch()
    {
        QFETCH(QString, op);
        QFETCH(QString, key);
        QFETCH(QString, message);
        QFETCH(QStringList, rows);
        QFETCH(bool, opened);
        conn->exec(QStringLiteral("DELETE FROM System_Log"));
        // Role 000 must be without the log right for the second data row. It is granted again at
        // the end, for whatever runs later as the administrator.
        conn->exec(
            QStringLiteral("DELETE FROM Sys_RoleFunction WHERE RoleCode = '000' AND FunctionCode = 'OPACC_RZXX'"));
        addGroupOperator();
        storeLogin(op, op == QLatin1String("000") ? "000" : "070");
        SectionCreation gatevale = gatevaleHaving(key, message);
        QVERIFY2(gatevale, qPrintable(gatevale.error));
        QCOMPARE(logRows(), rows);
        // The plugin's windows are found by name: the plugin has its own copy of the classes.
        QWidget* window = nullptr;
        // Two names are looked for because the data opens two windows: the one of OpAcc_RS_Group
        // and the one of OpAcc_BS_Group. Hidden windows do not count as opened.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()
                && (w->objectName() == QLatin1String("RS_Set_GroupFrm")
                    || w->objectName() == QLatin1String("OpAcc_BS_Group")))
                window = w;
        QCOMPARE(window != nullptr, opened);
        // Deleted here so that the next data row does not find this window and take it for its
        // own. With nothing opened the pointer is null and this does nothing.
        delete window;
        test::Installation::grantRight(*conn, "000", "OPACC_RZXX");
    }

    // An operator who edits his login values to the manager's code, another
    // role or an operator nobody is gets nothing from it: Gatevale takes the
    // operator and his role from the session the login wrote. Operator 071
    // (role 070) holds only OpAcc_BS_Group.
    void editedLoginValues_data()
    {
        QTest::addColumn<QStringList>("edits");   // key=value
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("opened");
        const QString refused = QStringLiteral("没有该功能的操作权限,请与管理员联系！ ");
        QTest::newRow("manager's code: no operator maintenance")
            << QStringList {"Xtczybm=000"} << "OpAcc_BS_Operator" << refused << QStringList {} << false;
        // Here the code, the role and the name all agree with each other, and the call is still
        // refused, so a check that merely compared these values among themselves would not pass.
        QTest::newRow("manager's code and role: no operator maintenance")
            << QStringList {"Xtczybm=000", "Xt_RoleCode=000", "Xtczy=系统管理员.管理员"} << "OpAcc_BS_Operator"
            << refused << QStringList {} << false;
        QTest::newRow("manager's role: no role maintenance")
            << QStringList {"Xt_RoleCode=000"} << "OpAcc_BS_Role" << refused << QStringList {} << false;
        // The values name 079, yet the log row says 071 and the window opens by the right of 071's
        // role.
        QTest::newRow("an operator nobody is: still 071") << QStringList {"Xtczybm=079"} << "OpAcc_BS_Group"
                                                          << "" << QStringList {"071|权限组设置|用户管理|进入"} << true;
    }
    void editedLoginValues()
    {
        QFETCH(QStringList, edits);
        QFETCH(QString, key);
        QFETCH(QString, message);
        QFETCH(QStringList, rows);
        QFETCH(bool, opened);
        conn->exec(QStringLiteral("DELETE FROM System_Log"));
        addGroupOperator();
        storeLogin("071", "070");
        // The edits come after storeLogin and change the settings alone, so the session still
        // holds 071. Each one is split at its first "=": "Xt_RoleCode=000" gives the name
        // Xt_RoleCode and the value 000, and a further "=" would stay in the value.
        for (const QString& e : edits)
            writeSetting(kLoginApplication, kLoginSection, e.section(QLatin1Char('='), 0, 0),
                         e.section(QLatin1Char('='), 1));
        SectionCreation gatevale = gatevaleHaving(key, message);
        QVERIFY2(gatevale, qPrintable(gatevale.error));
        QCOMPARE(logRows(), rows);
        QWidget* window = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()
                && (w->objectName().startsWith(QLatin1String("OpAcc_BS_"))
                    || w->objectName().startsWith(QLatin1String("BS_Set_"))
                    || w->objectName() == QLatin1String("RS_Set_GroupFrm")))
                window = w;
        QCOMPARE(window != nullptr, opened);
        delete window;
    }

    // Deleting the listed log rows needs its own right and deletes exactly
    // the rows listed.
    void logDeletion()
    {
        conn->exec(QStringLiteral("DELETE FROM System_Log"));
        // One row of another operator and two of 071, so the filter on 071 has something to leave
        // out.
        for (const char* op : {"000", "071", "071"})
            conn->exec(QStringLiteral("INSERT INTO System_Log (userid, WorkList, SystemName, State) "
                                      "VALUES (?, '部门设置', '基础数据', '进入')"),
                       {QString::fromLatin1(op)});
        storeLogin("071", "070");
        QString error;
        QVERIFY2(gatevale::gatevaleFrame().InitLibrary(&error), qPrintable(error));
        gatevale::Frm_Log log(gatevale::gatevaleFrame());
        {
            TestDialogScript script;   // no filter yet: nothing happens
            log.Del();
        }
        {
            TestDialogScript script;
            script.form<Frm_logSelect>([](Frm_logSelect& f) {
                f.Combo1->setCurrentIndex(f.Combo1->findText("孙七"));
                f.OkButton->click();
            });
            log.Filtrate();
        }
        QCOMPARE(log.ListView1->rowCount(), 2);
        {
            // The listing alone does not allow deletion: role 070 does not yet hold the right, so
            // the refusal comes before any question is asked.
            TestDialogScript script;
            script.message("没有该功能的操作权限,请与管理员联系！ ");
            log.Del();
        }
        test::Installation::grantRight(*conn, "070", "OPACC_RZXX");
        test::Installation::grantRight(*conn, "070", "OPACC_xjrz_edit");
        {
            TestDialogScript script;
            script.message("你是否要删除这些日志？", kAnswerNo);
            log.Del();
            // Without a title of its own: the program's.
            QCOMPARE(script.log().first().title, QStringLiteral("系统管理"));
        }
        // Three rows were inserted, and answering no deleted none. The fourth was written when the
        // right was granted on the way to the question; the refused attempt before it wrote
        // nothing.
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM System_Log").toInt(), 4);   // the right's own row came
        // Written after the listing but for the same operator, so it fits the filter. It shows
        // whether deletion goes by the rows listed or by the filter's conditions.
        conn->exec(QStringLiteral("INSERT INTO System_Log (userid, WorkList, SystemName, State) "
                                  "VALUES ('071', '职员设置', '基础数据', '进入')"));
        {
            // The wait notice stands while the rows go, and goes with them.
            ShownNotices notices;
            TestDialogScript script;
            script.message("你是否要删除这些日志？", kAnswerYes);
            log.Del();
            // The notice was shown once during Del, and no WaitNotice may be left among the
            // window's children afterwards.
            QCOMPARE(notices.texts, QStringList {"正在删除所列日志,请等待........"});
            QVERIFY(log.findChildren<WaitNotice*>().isEmpty());
        }
        // The rows listed went; the rows written after the listing stay and are listed now.
        QStringList left;
        for (const Row& r : conn->query(QStringLiteral("SELECT userid, WorkList FROM System_Log ORDER BY ID")))
            left << r.string("userid") + '|' + r.string("WorkList");
        // Four rows and the inserted one make five, the right used for this deletion adds a sixth,
        // and the two listed rows go, which leaves four. Three of them are 071's, the number the
        // refreshed list shows next.
        QCOMPARE(left, (QStringList {"000|部门设置", "071|上机日志删除", "071|职员设置", "071|上机日志删除"}));
        QCOMPARE(log.ListView1->rowCount(), 3);
    }

    // A mend: the listed rows go in one transaction, so a delete refused at its second row keeps
    // every row, the first one too, where a delete row by row would have lost it.
    void logDeletionMendedAllOrNothing()
    {
        conn->exec(QStringLiteral("DELETE FROM System_Log"));
        for (const char* work : {"部门设置", "职员设置", "仓库设置"})
            conn->exec(QStringLiteral("INSERT INTO System_Log (userid, WorkList, SystemName, State) "
                                      "VALUES ('071', ?, '基础数据', '进入')"),
                       {QString::fromUtf8(work)});
        // The IDs are read back because the table was used before, so the numbers of the new rows
        // cannot be assumed.
        QList<qint64> ids;
        for (const Row& r : conn->query(QStringLiteral("SELECT ID FROM System_Log ORDER BY ID")))
            ids << r.value("ID").toLongLong();
        // The trigger refuses the second of the three IDs, so one delete has already succeeded
        // when the error comes. SQLite's ABORT undoes the failing statement but not earlier ones
        // in the transaction, so keeping the first row depends on deleteLogRows rolling back.
        if (conn->isSqlite()) {
            conn->exec(QStringLiteral("CREATE TRIGGER tst_refuse BEFORE DELETE ON System_Log "
                                      "WHEN OLD.ID = %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                           .arg(ids.at(1)));
        } else {
            // PostgreSQL needs the body in a function of its own. RETURN OLD lets the other
            // deletes go through, since a BEFORE trigger that returns null would skip them without
            // an error.
            conn->exec(QStringLiteral("CREATE FUNCTION tst_refuse() RETURNS trigger AS $$ BEGIN "
                                      "IF OLD.id = %1 THEN RAISE EXCEPTION 'refused'; END IF; "
                                      "RETURN OLD; END $$ LANGUAGE plpgsql")
                           .arg(ids.at(1)));
            conn->exec(QStringLiteral("CREATE TRIGGER tst_refuse BEFORE DELETE ON System_Log "
                                      "FOR EACH ROW EXECUTE FUNCTION tst_refuse()"));
        }
        // Runs on leaving the function, also when a check below fails. A trigger left behind would
        // make the next DELETE FROM System_Log fail at that row. In PostgreSQL the trigger goes
        // first, as it depends on the function.
        const auto dropTrigger = qScopeGuard([this] {
            if (conn->isSqlite()) {
                conn->exec(QStringLiteral("DROP TRIGGER tst_refuse"));
            } else {
                conn->exec(QStringLiteral("DROP TRIGGER tst_refuse ON System_Log"));
                conn->exec(QStringLiteral("DROP FUNCTION tst_refuse()"));
            }
        });
        QVERIFY_THROWS_EXCEPTION(DbError, gatevale::deleteLogRows(*conn, ids));
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM System_Log").toInt(), 3);
    }

    // The filter's lists that cannot be read say so in a message titled with the program's title,
    // not with the dialog's caption.
    void logFilterFillErrorTitle()
    {
        storeLogin("000", "000");
        QString error;
        QVERIFY2(gatevale::gatevaleFrame().InitLibrary(&error), qPrintable(error));
        gatevale::Frm_Log log(gatevale::gatevaleFrame());
        // With the table renamed, the operators cannot be read and the filter's list fails to
        // fill. The guard names it back on any way out, because the tests that follow need the
        // operators.
        conn->exec(QStringLiteral("ALTER TABLE Gy_Czygl RENAME TO Gy_Czygl_away"));
        const auto back =
            qScopeGuard([this] { conn->exec(QStringLiteral("ALTER TABLE Gy_Czygl_away RENAME TO Gy_Czygl")); });
        TestDialogScript script;
        script.message(QString());
        // The error does not stop the filter: after the message the dialog still comes up, and has
        // to be closed for Filtrate to return.
        script.form<Frm_logSelect>([](Frm_logSelect& f) { f.CancelButton->click(); });
        log.Filtrate();
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QCOMPARE(script.log().first().type, ShownPrompt::Message);
        QCOMPARE(script.log().first().icon, kIconError);
        QCOMPARE(script.log().first().title, QStringLiteral("系统管理"));
    }

    // Listed rows show whole on one line: the time and a long content are never cut or wrapped.
    void logRowsShowWhole()
    {
        conn->exec(QStringLiteral("DELETE FROM System_Log"));
        conn->exec(QStringLiteral("INSERT INTO System_Log (userid, GeginDate, WorkstationName, NetUserName, WorkList, "
                                  "SystemName, State) VALUES ('000', ?, 'WS-CASHIER-01', 'cashier', "
                                  "'客户地区分类设置——客户行业分类设置', '基础数据', '进入')"),
                   {QDateTime::currentDateTime()});
        storeLogin("000", "000");
        QString error;
        QVERIFY2(gatevale::gatevaleFrame().InitLibrary(&error), qPrintable(error));
        gatevale::Frm_Log log(gatevale::gatevaleFrame());
        log.show();
        {
            TestDialogScript script;
            // Confirmed without choosing anything, so the long row is listed without a filter by
            // operator.
            script.form<Frm_logSelect>([](Frm_logSelect& f) { f.OkButton->click(); });
            log.Filtrate();
        }
        QVERIFY(log.ListView1->rowCount() >= 1);
        QVERIFY(!log.ListView1->wordWrap());
        const QFontMetrics fm(log.ListView1->font());
        for (int r = 0; r < log.ListView1->rowCount(); ++r) {
            for (int c = 0; c < log.ListView1->columnCount(); ++c) {
                const QTableWidgetItem* item = log.ListView1->item(r, c);
                const int icon = item->icon().isNull() ? 0 : log.ListView1->iconSize().width();
                // The picture takes room from the text in the same cell. A text 120 pixels wide
                // beside a picture of 16 needs a column of at least 136.
                const int need = fm.horizontalAdvance(item->text()) + icon;
                QVERIFY2(log.ListView1->columnWidth(c) >= need,
                         qPrintable(QStringLiteral("%1 needs %2 px, has %3")
                                        .arg(item->text())
                                        .arg(need)
                                        .arg(log.ListView1->columnWidth(c))));
            }
        }
        test::keepShot(log, QStringLiteral("usage_log"));
    }

    // The group rights editor: a ticked function ticks its folders; only a
    // manager saves; a switch with unsaved ticks asks first.
    void groupRights()
    {
        rights::addGroup(*conn, "081", "甲组", "");
        rights::addGroup(*conn, "082", "乙组", "");
        storeLogin("071", "070");
        QString error;
        LibraryFrame& frame = gatevale::gatevaleFrame();
        QVERIFY2(frame.InitLibrary(&error), qPrintable(error));
        // The form is built while 071 is no manager. The context holds the address of the frame,
        // which therefore has to outlive the form.
        rights::RS_Set_GroupFrm form(rights::RightsContext {&frame, frame.sharedConnection(), true});
        QVERIFY(form.chooseGroup("081"));
        QCOMPARE(form.Txt_CurrentGroup->text(), QStringLiteral("当前权限组:甲组"));
        QTreeWidgetItem* person = form.functions().find(gnbmOf("Gy_Person"));
        person->setCheckState(0, Qt::Checked);
        QCOMPARE(person->parent()->checkState(0), Qt::Checked);
        {
            TestDialogScript script;
            script.message("你没有使用此功能的权限!");
            // The refused save leaves the tick unsaved in the form, and that is what makes the
            // switch to group 082 ask its question below.
            QVERIFY(!form.SaveGroupFunctions());
        }
        // Set in the table while the form is open, with no new login. The save that then succeeds
        // shows that the flag is looked up at saving and not remembered from the form's start.
        conn->exec(QStringLiteral("UPDATE Gy_Czygl SET ManagerFlag = 1 WHERE czybm = '071'"));
        {
            TestDialogScript script;
            script.message("组权限设置已经更改，是否保存?", kAnswerOk);
            script.message("保存成功!");
            QVERIFY(form.chooseGroup("082"));
        }
        QStringList keys;
        for (const Row& r : conn->query(QStringLiteral("SELECT FunctionCode FROM Sys_GroupFunction WHERE GroupCode = "
                                                       "'081' ORDER BY FunctionCode")))
            keys << r.string("FunctionCode");
        // Ticking Gy_Person took along Gy_Person_Edit. The folder ticked above it is not among the
        // stored functions.
        QCOMPARE(keys, (QStringList {"Gy_Person", "Gy_Person_Edit"}));
        QVERIFY(!form.SQ->isEnabled());
        // Taken back because gatevaleRoleRights expects 071 to be refused at first.
        conn->exec(QStringLiteral("UPDATE Gy_Czygl SET ManagerFlag = 0 WHERE czybm = '071'"));
    }

    // The group editor's frame: Ctrl+X leaves as 退出 does (asking first about unsaved ticks), the
    // window keeps 2000 twips of height, the group tree keeps 1000 twips and leaves 1500 to the
    // function tree, and the nodes carry their pictures.
    void groupRightsFrame()
    {
        rights::addGroup(*conn, "083", "丙组", "");
        storeLogin("071", "070");
        QString error;
        LibraryFrame& frame = gatevale::gatevaleFrame();
        QVERIFY2(frame.InitLibrary(&error), qPrintable(error));
        rights::RS_Set_GroupFrm form(rights::RightsContext {&frame, frame.sharedConnection(), true});
        form.resize(twipsToPixels(9000), twipsToPixels(6000));
        form.show();
        // The sizes and the splitter are measured below, and the layout is settled once the window
        // is really on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.chooseGroup("083"));
        QCOMPARE(form.Trv_Group->topLevelItem(0)->data(0, rights::kRightsPictureRole).toString(),
                 QStringLiteral("men"));
        QCOMPARE(form.Trv_Group->topLevelItem(0)->child(0)->data(0, rights::kRightsPictureRole).toString(),
                 QStringLiteral("man"));
        QTreeWidgetItem* person = form.functions().find(gnbmOf("Gy_Person"));
        QCOMPARE(person->data(0, rights::kRightsPictureRole).toString(), QStringLiteral("man"));
        QTreeWidgetItem* top = person;
        // Climbs from the person node to the one directly below the root, which is the first whose
        // parent has no parent. For root, section, folder, person it stops at the section.
        while (top->parent()->parent())
            top = top->parent();
        QCOMPARE(top->data(0, rights::kRightsPictureRole).toString(), QStringLiteral("R"));
        // Checked just when a folder lies between the section and the function; otherwise the
        // parent is the section itself, which was checked above.
        if (person->parent() != top)
            QCOMPARE(person->parent()->data(0, rights::kRightsPictureRole).toString(), QStringLiteral("stb"));
        QCOMPARE(form.Trv_Function->topLevelItem(0)->data(0, rights::kRightsPictureRole).toString(), QString());

        // Fifty pixels are far below the minimum, so the resize is held at 2000 twips, about 133
        // pixels at 96 dots per inch.
        form.resize(form.width(), 50);
        QCOMPARE(form.height(), twipsToPixels(2000));
        auto* split = qobject_cast<QSplitter*>(form.Trv_Group->parentWidget());
        QVERIFY(split);
        QVERIFY(test::dragSplitterTo(*split, 5) >= twipsToPixels(1000));
        // Dragged to the far right, the handle stops 1500 twips short of the edge, which is 100
        // pixels at 96 dots per inch.
        QCOMPARE(test::dragSplitterTo(*split, split->width()), split->width() - twipsToPixels(1500));
        test::keepShot(form, QStringLiteral("group_rights"));

        person->setCheckState(0, Qt::Checked);
        {
            TestDialogScript script;
            script.message("组权限设置已经更改，是否保存?", kAnswerCancel);
            // Just the release of the key is sent, so the form has to act on the release and not
            // on the press. Answering with cancel drops the tick and still closes the window, as
            // the empty count below confirms.
            QTest::keyRelease(&form, Qt::Key_X, Qt::ControlModifier);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QVERIFY(!form.isVisible());
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Sys_GroupFunction WHERE GroupCode = '083'").toInt(), 0);
    }

    // Gatevale's role rights leave the sub-roles alone and only a manager saves.
    void gatevaleRoleRights()
    {
        storeLogin("071", "070");
        QString error;
        LibraryFrame& frame = gatevale::gatevaleFrame();
        QVERIFY2(frame.InitLibrary(&error), qPrintable(error));
        conn->exec(QStringLiteral("INSERT INTO Sys_RoleRole (RoleCode, RoleCodeSub) VALUES ('070', '000')"));
        // The number is taken before saving and compared afterwards, so the test holds whatever
        // sub-roles role 070 already had.
        const int subRoles = conn->scalar("SELECT COUNT(*) FROM Sys_RoleRole WHERE RoleCode = '070'").toInt();
        rights::RS_Set_RoleFrm form(rights::RightsContext {&frame, frame.sharedConnection(), true});
        QVERIFY(form.chooseRole("070"));
        form.functions().setAll(true);
        {
            TestDialogScript script;
            script.message("你没有使用此功能的权限!");
            QVERIFY(!form.SaveRoleRights());
        }
        conn->exec(QStringLiteral("UPDATE Gy_Czygl SET ManagerFlag = 1 WHERE czybm = '071'"));
        {
            TestDialogScript script;
            script.message("保存成功!");
            QVERIFY(form.SaveRoleRights());
        }
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Sys_RoleRole WHERE RoleCode = '070'").toInt(), subRoles);
        // A loose lower bound, so that a changed number of functions does not break the test. The
        // tests above gave role 070 three rights, so more than ten can come only from this save.
        QVERIFY(conn->scalar("SELECT COUNT(*) FROM Sys_RoleFunction WHERE RoleCode = '070'").toInt() > 10);
        conn->exec(QStringLiteral("UPDATE Gy_Czygl SET ManagerFlag = 0 WHERE czybm = '071'"));
    }
};

// Provides a main function with a QApplication, which the widgets need. As the Q_OBJECT class
// stands in a .cpp file, its moc output has to be included after it.
QTEST_MAIN(TstGatevale)
#include "tst_gatevale.moc"
