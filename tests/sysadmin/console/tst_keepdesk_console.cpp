// Keepdesk's main window and its account-set windows, driven as a user
// drives them, on a fresh installation.
#include <QtTest>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolBar>
#include <QToolTip>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "database/account/operator_roles.h"
#include "database/system/system_database.h"
#include "platform/admin/login_roles.h"
#include "platform/compat/dates.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/host/host.h"
#include "sysadmin/accounts/frm_newdatabase.h"
#include "sysadmin/accounts/keepdesk.h"
#include "sysadmin/app/suite_password.h"
#include "sysadmin/console/console_data.h"
#include "sysadmin/console/form_main.h"
#include "sysadmin/console/form_new_kjqj.h"
#include "sysadmin/console/frm_create_db_user.h"
#include "sysadmin/console/frm_date_co_info.h"
#include "sysadmin/console/frm_tree_out.h"
#include "sysadmin/console/period_grid.h"
#include "tests/support/installation.h"
#include "tests/support/typing.h"

#include <memory>

using namespace qorv;
using namespace qorv::keepdesk;

namespace {

// The trailing blanks belong to the text: commandsOnAnEmptyListAskForASelection compares the
// recorded message with it as a whole.
const QString kGuard = QStringLiteral("请选中一个帐套！  ");

// The test case's installation with its system database, built once and kept.
std::unique_ptr<test::Installation> installation;

// The installation as it was kept, logged in as Keepdesk does.
struct Session
{
    test::Installation& inst = *installation;

    Session()
    {
        // Rewinding comes first: the connection opened below must see the kept state, with none of
        // the account sets an earlier test recorded.
        inst.rewind();
        setServerLogin({inst.server(), inst.adminUser(), inst.adminPassword()});
        setSystemConnection(inst.openAsAdmin(systemDatabaseName()));
    }
    // Takes down in the reverse order of the constructor: first the connection, then the login.
    // Both are program-wide, so leaving them set would carry one test's state into the next.
    ~Session()
    {
        closeSystemConnection();
        setServerLogin({});
    }

    // A new account set, recorded as Keepdesk's new-account-set window records it.
    QString addSet(const QString& database, const QString& number, const QString& name)
    {
        inst.createAccountSet(database);
        recordAccountSet(SystemConnection(), database, number, name, inst.server(), databaseType(), inst.folder());
        return database;
    }

    // Gives the test its own connection to an account set, for preparing rows and for reading back
    // what a dialog wrote. The caller holds it; close it before the set is to be deleted.
    Connection open(const QString& database) { return inst.openAsAdmin(database); }
};

// The first column of each row as text, in query order; further columns are ignored. Dates go
// through dateText so that they compare the same on both kinds of server, and other values are
// trimmed so that blank-padded columns equal plain literals.
QStringList column(Connection& c, const QString& sql, const QVariantList& params = {})
{
    QStringList values;
    for (const Row& r : c.query(sql, params))
        values << (r.value(0).typeId() == QMetaType::QDate || r.value(0).typeId() == QMetaType::QDateTime
                       ? dateText(r.date(r.columnName(0)))
                       : r.string(0).trimmed());
    return values;
}

// The whole calendar as one line per period, for comparing in one step. "2012/4
// 2012-04-01..2012-04-30 001" is year 2012, period 4, its first and last day, then the flags
// cwzzjzbz 0, CbJzbz 0 and beginflag 1. The ordering makes the list index period - 1 for a single
// year.
QStringList periodsOf(Connection& c)
{
    QStringList rows;
    for (const Row& r : c.query("SELECT KjYear, Period, qsrq, zzrq, cwzzjzbz, CbJzbz, beginflag FROM Gy_kjrlb "
                                "ORDER BY KjYear, Period"))
        rows << QStringLiteral("%1/%2 %3..%4 %5%6%7")
                    .arg(r.toInt("KjYear"))
                    .arg(r.toInt("Period"))
                    .arg(dateText(r.date("qsrq")), dateText(r.date("zzrq")))
                    .arg(r.toInt("cwzzjzbz"))
                    .arg(r.toInt("CbJzbz"))
                    .arg(r.toInt("beginflag"));
    return rows;
}

using test::click;
using test::type;

// Types a date over a period of the grid and leaves the box, as the user does.
void typeStart(PeriodGrid* grid, int period, const QString& text)
{
    grid->beginEdit(period);
    grid->editor()->selectAll();
    type(grid->editor(), text);
    grid->commitEdit();
}

// Fills the parameters dialog: company name, start year and month, then OK.
void setUp(Form_main& main, const QString& company, int year, int month, std::function<void(Frm_DateCoInfo&)> more = {})
{
    TestDialogScript script;
    script.form<Frm_DateCoInfo>([&](Frm_DateCoInfo& f) {
        f.companyBox(0)->clear();
        type(f.companyBox(0), company);
        f.yearSpin()->setValue(year);
        f.monthSpin()->setValue(month);
        if (more)
            more(f);
        click(f.okButton());
    });
    main.toolButton("Setup")->trigger();
}

// Makes `inst` the installation the programs read (its installation file) while it lives: two
// installations of one test each open as their own.
struct Acting
{
    QByteArray saved = qgetenv("QORV_INSTALL_INI");
    explicit Acting(const test::Installation& inst)
    {
        qputenv("QORV_INSTALL_INI", QFile::encodeName(inst.settingsFile()));
    }
    ~Acting() { qputenv("QORV_INSTALL_INI", saved); }
};

// Whether the server lets the login `role` connect to the database `physical`.
bool mayConnect(Connection& c, const QString& role, const QString& physical)
{
    return c.scalar("SELECT has_database_privilege(?::text, ?::text, 'CONNECT')", {role, physical}).toBool();
}

}   // namespace

// Each test follows one pattern: a Session rewinds the shared installation, rows are prepared by
// SQL, a Form_main is built, and a TestDialogScript is given the dialogs and messages to expect
// before an action is triggered. The script answers them while trigger() runs, so the checks after
// it see the finished result. Expectations are queued in the order in which the prompts open: a
// form comes before the messages its own handler brings up. A message is expected by a part of its
// text, and the log records forms as well as messages.
class TestKeepdeskConsole : public QObject
{
    Q_OBJECT

private slots:
    // keep() comes after the schema is created, so each rewind returns to a system database with
    // no account sets in it. The tests of the empty list rely on that.
    void initTestCase()
    {
        installation = std::make_unique<test::Installation>();
        installation->createSystemDatabase([](Connection& c) { createSystemDatabaseSchema(c); });
        installation->keep();
    }

    // Released here, while the application object still exists; the global would otherwise be
    // destroyed only after main() has returned.
    void cleanupTestCase() { installation.reset(); }

    // Checks what the list takes in, what its columns show and how the selection follows. DBGONE
    // gets a row in the system database but no database, which is the difference addSet never
    // leaves.
    void listsTheAccountSetsThatExist()
    {
        Session s;
        s.addSet("DBA", "001", "印刷一厂");
        s.addSet("DBB", "002", "印刷二厂");
        // A recorded set whose database is gone is not listed.
        recordAccountSet(SystemConnection(), "DBGONE", "003", "已删除", s.inst.server(), databaseType(), "");

        Form_main main;
        QCOMPARE(main.windowTitle(), QStringLiteral("系统管理"));
        QStringList databases;
        for (const AccountSetEntry& e : main.entries())
            databases << e.database;
        // The order of the list is not part of this test, so the names are sorted before
        // comparing. For the same reason the checks on the first row either hold for both sets or
        // compare the row with the current entry.
        databases.sort();
        QCOMPARE(databases, QStringList({"DBA", "DBB"}));
        QTreeWidgetItem* first = main.List_data()->topLevelItem(0);
        QCOMPARE(main.List_data()->headerItem()->text(7), QStringLiteral("是否启用"));
        QCOMPARE(first->text(7), QStringLiteral("未启用"));
        QCOMPARE(first->text(6), databaseType());
        QVERIFY(!first->text(3).isEmpty());
        // Nothing has been selected yet: the window starts with the first row as its current
        // entry, so a command works on that set straight away.
        AccountSetEntry current;
        QVERIFY(main.currentEntry(&current));
        QCOMPARE(current.database, first->text(2));
        QVERIFY(main.selectDatabase("DBB"));
        QVERIFY(main.currentEntry(&current));
        QCOMPARE(current.name, QStringLiteral("印刷二厂"));
    }

    // The flag tells where the key is looked up, since the same key can exist in both places:
    // "Del" is a row for the menu and one for the toolbar.
    void commandsOnAnEmptyListAskForASelection_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("toolbar");
        QTest::newRow("properties") << "P" << false;
        QTest::newRow("properties, toolbar") << "Property" << true;
        QTest::newRow("delete") << "Del" << false;
        QTest::newRow("delete, toolbar") << "Del" << true;
        QTest::newRow("backup") << "Bak" << false;
        QTest::newRow("setup") << "Setup" << false;
        QTest::newRow("setup, toolbar") << "Setup" << true;
        QTest::newRow("enable") << "Start" << false;
        QTest::newRow("next year") << "NEWKJQJ" << false;
        QTest::newRow("entry designer") << "DJRLSJ" << false;
        QTest::newRow("operators") << "User" << true;
    }
    // With no account sets there is no current entry, and each command must stop at the guard
    // message before it opens a dialog of its own.
    void commandsOnAnEmptyListAskForASelection()
    {
        QFETCH(QString, action);
        QFETCH(bool, toolbar);
        Session s;
        Form_main main;
        QCOMPARE(main.List_data()->topLevelItemCount(), 0);
        QAction* a = toolbar ? main.toolButton(action) : main.menuEntry(action);
        // Ends the row with a failure when a key is unknown, where triggering a null action would
        // crash the whole run.
        QVERIFY(a);
        TestDialogScript script;
        script.message(kGuard);
        a->trigger();
        // The full list is compared, so a second message after the guard would fail the row too.
        QCOMPARE(script.messages(), QStringList({kGuard}));
        QCOMPARE(script.log().first().icon, int(kIconError));
        QCOMPARE(script.log().first().title, kProgramTitle);
    }

    void toolbarTips_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("tip");   // empty: no tip at all
        QTest::newRow("new") << "New"
                             << "新建套帐";
        QTest::newRow("setup") << "Setup"
                               << "帐套参数设置";
        QTest::newRow("exit") << "Exit"
                              << "点击或按ALT+F4退出";
        QTest::newRow("refresh") << "sx"
                                 << "";
        QTest::newRow("backup") << "Bak"
                                << "";
        QTest::newRow("enable") << "Start"
                                << "";
        QTest::newRow("operators") << "User"
                                   << "";
    }
    // Sends the tooltip event straight to the button instead of moving the mouse and waiting, then
    // reads what Qt shows. A button without a tip must leave nothing visible, which is compared as
    // an empty text.
    void toolbarTips()
    {
        QFETCH(QString, key);
        QFETCH(QString, tip);
        Session s;
        Form_main main;
        main.show();
        // The window has to be on screen before the button's position can be mapped to global
        // coordinates and a tip can appear there.
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QWidget* button = main.findChild<QToolBar*>("Tool")->widgetForAction(main.toolButton(key));
        QVERIFY(button);
        // The tip is shared by the whole application, so one left over from an earlier row would
        // be read as this button's.
        QToolTip::hideText();
        const QPoint at(4, 4);
        QHelpEvent help(QEvent::ToolTip, at, button->mapToGlobal(at));
        QApplication::sendEvent(button, &help);
        QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), tip);
        QToolTip::hideText();
    }

    // Menu and toolbar open the same window class with different contents: the menu shows the
    // program's default folder and the browse button, the toolbar the recorded folder without that
    // button. The null folder is a case of its own because the column may hold NULL.
    void thePropertiesShowTheCurrentSetReadOnly_data()
    {
        QTest::addColumn<bool>("toolbar");
        QTest::addColumn<QVariant>("recordedFolder");   // null: no folder recorded
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shownFolder");   // "*": the program folder, as the window loads it
        QTest::addColumn<bool>("browseShown");
        QTest::newRow("menu") << false << QVariant("/srv/sets") << "帐套属性"
                              << "*" << true;
        QTest::newRow("toolbar") << true << QVariant("/srv/sets") << "帐套信息"
                                 << "/srv/sets" << false;
        QTest::newRow("toolbar, no folder recorded") << true << QVariant() << "帐套信息"
                                                     << "" << false;
    }
    // Selects the second set, so that a window showing simply the first row of the list would
    // fail. The boxes are read inside the handler, while the window is open.
    void thePropertiesShowTheCurrentSetReadOnly()
    {
        QFETCH(bool, toolbar);
        QFETCH(QVariant, recordedFolder);
        QFETCH(QString, caption);
        QFETCH(QString, shownFolder);
        QFETCH(bool, browseShown);
        Session s;
        s.addSet("DBA", "001", "印刷一厂");
        s.addSet("DBB", "002", "印刷二厂");
        // addSet has recorded the installation's folder, so the row's own value has to be written
        // over it.
        if (recordedFolder.isNull())
            SystemConnection().exec("UPDATE KeepSystem_DataBases SET filepath = NULL WHERE DataBasesName = 'DBB'");
        else
            SystemConnection().exec("UPDATE KeepSystem_DataBases SET filepath = ? WHERE DataBasesName = 'DBB'",
                                    {recordedFolder});
        Form_main main;
        QVERIFY(main.selectDatabase("DBB"));
        // The default folder is known only once the installation is running, so the data rows
        // carry a mark that is replaced here.
        if (shownFolder == QLatin1String("*"))   // the new account set's default: where its files would go
            shownFolder = defaultAccountSetFolder();

        TestDialogScript script;
        script.form<Frm_Newdatabase>([&](Frm_Newdatabase& f) {
            QCOMPARE(f.windowTitle(), caption);
            QCOMPARE(f.Text1[0]->text(), QStringLiteral("002"));
            QCOMPARE(f.Text1[1]->text(), QStringLiteral("印刷二厂"));
            QCOMPARE(f.Text1[2]->text(), QStringLiteral("DBB"));
            QCOMPARE(f.Text1[4]->text(), shownFolder);
            if (!toolbar)
                QCOMPARE(f.Text1[3]->text(), QString());
            // Text1[4], the folder, is left out of this loop; its text is checked above but not
            // whether it is enabled.
            for (int i = 0; i < 4; ++i)
                QVERIFY(!f.Text1[i]->isEnabled());
            for (QLineEdit* box : f.Text2)
                QVERIFY(!box->isEnabled());
            QVERIFY(!f.Cmd_CreatNew->isEnabled());
            QVERIFY(!f.Cmd_Cancel->isEnabled());
            // isHidden() tells whether the button itself was hidden, whatever the state of the
            // windows around it.
            QCOMPARE(!f.Command2->isHidden(), browseShown);
            // Both of the window's own buttons are disabled, so the handler closes it; trigger()
            // would not return otherwise.
            f.reject();
        });
        (toolbar ? main.toolButton("Property") : main.menuEntry("P"))->trigger();
        QCOMPARE(script.messages(), QStringList());
    }

    // Each command is stopped by a No or Cancel, so only the titles matter and no account set is
    // changed.
    void theMainWindowAndItsDialogsTitleTheirMessages()
    {
        // The main window and its plain dialogs show the program title; the
        // parameters dialog asks its question in the suite's message box.
        Session s;
        s.addSet("DBA", "001", "印刷一厂");
        Form_main main;
        TestDialogScript script;
        script.message("你是否要启用此帐套,启用前请先运行[设置]?  ", kAnswerNo);
        main.menuEntry("Start")->trigger();
        // The dialog is queued before the question that its button raises, because it opens first.
        // The click returns once the question is answered, and then the handler closes the dialog.
        script.form<Frm_DateCoInfo>([](Frm_DateCoInfo& f) {
            click(f.findChild<QPushButton*>("cmdInit"));
            f.reject();
        });
        script.message(
            "注意：如果是用【恢复】来建帐套请确认,各种单据不允许有数据,否则可能单据编号有重复的现象!是否继续?",
            kAnswerCancel);
        main.menuEntry("Setup")->trigger();
        script.form<Form_NewKJQJ>([](Form_NewKJQJ& f) {
            click(f.findChild<QPushButton*>("Command1_0"));
            f.reject();
        });
        script.message("你是否真的要创建下年度会计期间！  ", kAnswerNo);
        main.menuEntry("NEWKJQJ")->trigger();

        QStringList titles;
        // Forms are in the log as well and are passed over; the titles left are those of the three
        // questions, in the order they appeared.
        for (const ShownPrompt& p : script.log())
            if (p.type == ShownPrompt::Message)
                titles << p.title;
        QCOMPARE(titles, QStringList({kProgramTitle, kMsgTitle, kProgramTitle}));
    }

    // One set's path from a missing calendar to the enabled state: parameters saved, set enabled,
    // enabling asked again, then the dialog opened on the set in use. The blocks depend on one
    // another, as each starts from what the one before has stored.
    void anAccountSetIsSetUpAndEnabled()
    {
        Session s;
        const QString db = s.addSet("DBA", "001", "印刷一厂");
        Connection acc = s.open(db);
        // With the calendar empty the dialog has to propose periods from the chosen year, instead
        // of showing stored ones.
        acc.exec("DELETE FROM Gy_kjrlb");
        // The company row keeps what the shell stored beside the dialog's columns.
        acc.exec("DELETE FROM GY_CompanyInfo");
        // The account number 6222 is not a field the test fills in. Finding it again further down
        // shows that saving changes the existing row and does not replace it by a new one.
        acc.exec("INSERT INTO GY_CompanyInfo (CoName, zh, comlog) VALUES ('旧', '6222', ?)", {QByteArray("logo")});

        Form_main main;
        // The quote, semicolon and dashes in the name would end a string literal if the text were
        // pasted into SQL. The name must arrive unchanged in both databases.
        setUp(main, QStringLiteral("某某印刷有限公司'; --"), 2012, 4, [](Frm_DateCoInfo& f) {
            QCOMPARE(f.windowTitle(), QStringLiteral("系统参数--印刷一厂"));
            // No calendar yet: natural-year periods of the chosen year.
            QCOMPARE(f.periods()->startText(1), QStringLiteral("2012-01-01"));
            QCOMPARE(f.periods()->startText(12), QStringLiteral("2012-12-01"));
            f.findChild<QSpinBox*>("JE_Text")->setValue(3);
        });

        // With start month 4 the periods before it are marked closed in both ledgers (110), period
        // 4 carries the begin flag (001) and the later ones have no flag (000).
        const QStringList periods = periodsOf(acc);
        QCOMPARE(periods.size(), 12);
        QCOMPARE(periods.at(0), QStringLiteral("2012/1 2012-01-01..2012-01-31 110"));
        QCOMPARE(periods.at(2), QStringLiteral("2012/3 2012-03-01..2012-03-31 110"));
        QCOMPARE(periods.at(3), QStringLiteral("2012/4 2012-04-01..2012-04-30 001"));
        QCOMPARE(periods.at(11), QStringLiteral("2012/12 2012-12-01..2012-12-31 000"));
        // The company name and start period are kept twice, in the system database and in the
        // account set's own GY_CompanyInfo, and both copies are checked.
        QCOMPARE(column(SystemConnection(), "SELECT CoName FROM KeepSystem_DataBases WHERE DataBasesName = ?", {db}),
                 QStringList({"某某印刷有限公司'; --"}));
        QCOMPARE(column(SystemConnection(), "SELECT qsqj FROM KeepSystem_DataBases WHERE DataBasesName = ?", {db}),
                 QStringList({"4"}));
        QCOMPARE(column(acc, "SELECT CoName || '|' || zh || '|' || qsqj FROM GY_CompanyInfo"),
                 QStringList({"某某印刷有限公司'; --|6222|4"}));
        QCOMPARE(column(acc,
                        "SELECT ItemValue FROM Gy_AccInformation WHERE SystemCode = 'Cwzz' AND ItemCode = "
                        "'cwjexsws'"),
                 QStringList({"3"}));

        {
            // A script of its own per step, ended with its block, so that expectations and log
            // entries of one step do not run into the next.
            TestDialogScript script;
            script.message("你是否要启用此帐套,启用前请先运行[设置]?  ", kAnswerYes).message("帐套启用成功! ");
            main.toolButton("Start")->trigger();
            // A success, told with the exclamation icon.
            QCOMPARE(script.log().last().icon, int(kIconWarning));
        }
        // The same window is still open: enabling has to refresh its list without the test
        // reloading it.
        QCOMPARE(main.List_data()->topLevelItem(0)->text(7), QStringLiteral("启用"));
        {
            // Enabled: asked no more, and the parameters can no longer be saved.
            TestDialogScript script;
            script.message("帐套已经在使用! ");
            main.menuEntry("Start")->trigger();
            // Any number other than 1 would do as the counter; it shows whether the restart took
            // place.
            acc.exec("INSERT INTO Gy_Maxnum (BillCode, KjYear, Period, NowNumber) VALUES ('XS', 2012, 1, 57)");
            QStringList counters;
            script.form<Frm_DateCoInfo>([&](Frm_DateCoInfo& f) {
                QVERIFY(!f.okButton()->isEnabled());
                QCOMPARE(f.periods()->startText(4), QStringLiteral("2012-04-01"));
                QCOMPARE(f.monthSpin()->value(), 4);
                QCOMPARE(f.findChild<QSpinBox*>("JE_Text")->value(), 3);
                // The document counters restart only when the user confirms.
                click(f.findChild<QPushButton*>("cmdInit"));
                counters << column(acc, "SELECT NowNumber FROM Gy_Maxnum WHERE BillCode = 'XS'");
                click(f.findChild<QPushButton*>("cmdInit"));
                counters << column(acc, "SELECT NowNumber FROM Gy_Maxnum WHERE BillCode = 'XS'");
                f.reject();
            });
            // The question comes twice. The first is cancelled, so the counter still reads 57; the
            // second is confirmed and it becomes 1. The expected text is a piece from the middle
            // of the question.
            script.message("单据不允许有数据", kAnswerCancel).message("单据不允许有数据", kAnswerOk);
            main.menuEntry("Setup")->trigger();
            QCOMPARE(counters, QStringList({"57", "1"}));
        }
    }

    // In each row just one thing is wrong. The blank name goes with a correct single year, and the
    // valid name goes with a calendar of no year or of two, so the message can be tied to its
    // cause.
    void enablingIsRefused_data()
    {
        QTest::addColumn<QString>("company");
        QTest::addColumn<int>("years");
        QTest::addColumn<QString>("message");
        QTest::newRow("no company name") << "  " << 1 << "帐套设置公司名称错误,帐套不能被启用! ";
        QTest::newRow("no periods") << "某厂" << 0 << "帐套设置错误,帐套不能被启用! ";
        QTest::newRow("next year made first") << "某厂" << 2 << "帐套设置错误,帐套不能被启用! ";
    }
    // Enabling is refused after the user has said Yes, so the question comes first and the refusal
    // second. The set must stay marked as not in use.
    void enablingIsRefused()
    {
        QFETCH(QString, company);
        QFETCH(int, years);
        QFETCH(QString, message);
        Session s;
        const QString db = s.addSet("DBA", "001", "印刷一厂");
        // No WHERE is needed: the only recorded set is the one added above. The name is written
        // directly because the check on enabling reads what is stored.
        SystemConnection().exec("UPDATE KeepSystem_DataBases SET CoName = ?", {company});
        Connection acc = s.open(db);
        acc.exec("DELETE FROM Gy_kjrlb");
        // With years = 2 this stores 2011 and 2012; with 0 the calendar stays empty.
        for (int y = 0; y < years; ++y)
            addYear(acc, 2011 + y, naturalYearStarts(2011 + y));

        Form_main main;
        TestDialogScript script;
        script.message("你是否要启用此帐套", kAnswerYes).message(message);
        main.menuEntry("Start")->trigger();
        QCOMPARE(script.messages().last(), message);
        QCOMPARE(column(SystemConnection(), "SELECT YNuse FROM KeepSystem_DataBases"), QStringList({"0"}));
    }

    // Works on the grid alone, without Session or database. The steps build on each other: later
    // ones expect the dates the earlier ones left.
    void periodStartsAreEditedInTheGrid()
    {
        PeriodGrid grid;
        grid.setStarts(naturalYearStarts(2005));
        // A start moved within its month, here from 1 to 26 March, changes that row alone. It is
        // typed without the leading zero and shown with it.
        typeStart(&grid, 3, "2005-3-26");
        QCOMPARE(grid.startText(2), QStringLiteral("2005-02-01"));   // rows above stay
        QCOMPARE(grid.startText(3), QStringLiteral("2005-03-26"));
        QCOMPARE(grid.startText(4), QStringLiteral("2005-04-01"));
        QCOMPARE(grid.startText(12), QStringLiteral("2005-12-01"));
        // Moving a start to another month moves every later period with it.
        typeStart(&grid, 1, "2012/03/15");
        QCOMPARE(grid.startText(1), QStringLiteral("2012-03-15"));
        QCOMPARE(grid.startText(2), QStringLiteral("2012-04-01"));
        QCOMPARE(grid.startText(12), QStringLiteral("2013-02-01"));
        // Not a date: the cell keeps its date and the box shows it again.
        typeStart(&grid, 5, "abc");
        QCOMPARE(grid.startText(5), QStringLiteral("2012-07-01"));
        QCOMPARE(grid.editor()->text(), QStringLiteral("2012-07-01"));
        // The last period moves alone.
        typeStart(&grid, 12, "2013-02-10");
        QCOMPARE(grid.startText(11), QStringLiteral("2013-01-01"));
        QCOMPARE(grid.startText(12), QStringLiteral("2013-02-10"));
        // A period with no successor ends a day before the same day of the next month: 31 December
        // plus one month is 31 January, less one day is 30 January 2013.
        QCOMPARE(periodEnd(QDate(2012, 12, 31), std::nullopt), QDate(2013, 1, 30));
    }

    // The parameters dialog: the dialog's OK and Cancel stand under every tab,
    // the tab "初始化" shows its own "确定(&O)" besides; the company boxes take
    // no more than the window's limits.
    void theParametersDialogKeepsItsOkAndLimitsItsBoxes()
    {
        Session s;
        const QString db = s.addSet("DBA", "001", "印刷一厂");
        Form_main main;
        TestDialogScript script;
        script.form<Frm_DateCoInfo>([&](Frm_DateCoInfo& f) {
            for (int tab = 0; tab < f.tabs()->count(); ++tab) {
                f.tabs()->setCurrentIndex(tab);
                int oks = 0;
                // Buttons are found by their caption, on hidden pages too. isVisibleTo(&f) is
                // false for those on a tab not in front, so what is counted is what the user would
                // see on this tab.
                for (QPushButton* b : f.findChildren<QPushButton*>())
                    oks += b->text() == QStringLiteral("确定(&O)") && b->isVisibleTo(&f);
                const bool initialisation = f.tabs()->tabText(tab) == QStringLiteral("初始化");
                QVERIFY2(oks == (initialisation ? 2 : 1), qPrintable(f.tabs()->tabText(tab)));
                QVERIFY2(f.okButton()->isVisibleTo(&f), qPrintable(f.tabs()->tabText(tab)));
            }
            f.tabs()->setCurrentIndex(0);
            QVERIFY(f.okButton()->isVisibleTo(&f));
            // Forty characters, more than the limits of 30 and 25, so the length left in a box is
            // its limit.
            const QString typed = QStringLiteral("ABCDEFGHIJ").repeated(4);
            for (int i : {0, 1, 2, 9}) {
                f.companyBox(i)->clear();
                QTest::keyClicks(f.companyBox(i), typed);
            }
            QCOMPARE(f.companyBox(0)->text().size(), 30);
            QCOMPARE(f.companyBox(1)->text().size(), 30);
            QCOMPARE(f.companyBox(2)->text().size(), 25);
            QCOMPARE(f.companyBox(9)->text().size(), 25);
            f.reject();
        });
        main.toolButton("Setup")->trigger();
    }

    // A backup made from the main window shows as the set's "上次备份时间",
    // to the second.
    void theLastBackupIsListed()
    {
        Session s;
        s.addSet("DBA", "001", "印刷一厂");
        Form_main main;
        QCOMPARE(main.List_data()->headerItem()->text(4), QStringLiteral("上次备份时间"));
        QVERIFY(main.List_data()->topLevelItem(0)->text(4).isEmpty());
        QTemporaryDir folder;
        // The list shows whole seconds. A backup begun at 10:00:05.3 may be listed as 10:00:05,
        // which is earlier than the start, so the lower bound is moved back by one second.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        TestDialogScript script;
        // Looked up by its object name, as the class of this window is not included here; its
        // children are found by name too.
        script.form("Frm_Bakdatabase", [&](QWidget& f) {
            auto* path = f.findChild<QLineEdit*>("Text1");
            path->selectAll();
            QTest::keyClicks(path, folder.path());
            click(f.findChild<QPushButton*>("cmdOK"));
        });
        script.message("成功创建备份文件！ ");
        main.toolButton("Bak")->trigger();
        const QDateTime shown =
            QDateTime::fromString(main.List_data()->topLevelItem(0)->text(4), "yyyy-MM-dd HH:mm:ss");
        QVERIFY2(shown >= before && shown <= QDateTime::currentDateTime().addSecs(1),
                 qPrintable(main.List_data()->topLevelItem(0)->text(4)));
    }

    // The save writes to two databases and several tables. A changed period and a changed company
    // name are both entered, so that a part written before the failure would show in one of the
    // comparisons.
    void aFailedSaveOfTheParametersChangesNothing()
    {
        Session s;
        const QString db = s.addSet("DBA", "001", "印刷一厂");
        Connection acc = s.open(db);
        acc.exec("DELETE FROM Gy_kjrlb");
        addYear(acc, 2011, naturalYearStarts(2011));
        // Taken before the dialog opens; comparing with it covers dates and flags of all twelve
        // periods at once.
        const QStringList before = periodsOf(acc);

        Form_main main;
        TestDialogScript script;
        script.form<Frm_DateCoInfo>([&](Frm_DateCoInfo& f) {
            QCOMPARE(f.yearSpin()->value(), 2011);
            type(f.companyBox(0), "新名称");
            typeStart(f.periods(), 3, "2011-03-26");
            // The options table goes away behind the dialog's back: the write fails halfway.
            acc.exec("DROP TABLE Gy_AccInformation");
            click(f.okButton());
            QVERIFY(f.isVisible());   // stays open after the error
            f.reject();
        });
        script.message("");   // the error's description
        main.menuEntry("Setup")->trigger();
        // Entry 0 of the log is the dialog itself, entry 1 the error raised while it was open.
        QCOMPARE(script.log().at(1).icon, int(kIconError));
        QCOMPARE(periodsOf(acc), before);
        // The name a newly recorded set carries is still there, so the system database was left
        // alone although the failure was in the account set.
        QCOMPARE(column(SystemConnection(), "SELECT CoName FROM KeepSystem_DataBases"),
                 QStringList({"XXXXXX有限公司"}));
    }

    // Stored periods keep their dates and the missing ones are filled in with natural months.
    // Saving then works out the end dates afresh from the starts.
    void anIncompleteCalendarIsCompletedInTheDialog()
    {
        Session s;
        const QString db = s.addSet("DBA", "001", "印刷一厂");
        Connection acc = s.open(db);
        acc.exec("DELETE FROM Gy_kjrlb");
        addYear(acc, 2011, naturalYearStarts(2011));
        // Leaves periods 1 to 3. Period 3 is then moved to 20 March without touching the end
        // stored for period 2, which no longer fits.
        acc.exec("DELETE FROM Gy_kjrlb WHERE Period > 3");
        acc.exec("UPDATE Gy_kjrlb SET qsrq = ? WHERE Period = 3", {QDate(2011, 3, 20)});

        Form_main main;
        setUp(main, "某厂", 2011, 1, [](Frm_DateCoInfo& f) {
            QCOMPARE(f.periods()->startText(3), QStringLiteral("2011-03-20"));
            QCOMPARE(f.periods()->startText(4), QStringLiteral("2011-04-01"));
            QCOMPARE(f.periods()->startText(12), QStringLiteral("2011-12-01"));
            // QSpinBox emits no change signal when it is set to the value it has, so the periods
            // are not proposed anew over the stored 20 March.
            f.yearSpin()->setValue(2011);   // unchanged: the stored dates stay
        });
        const QStringList periods = periodsOf(acc);
        QCOMPARE(periods.size(), 12);
        // The end of period 2 is the day before period 3 starts: 20 March less one day is 19
        // March.
        QCOMPARE(periods.at(1), QStringLiteral("2011/2 2011-02-01..2011-03-19 000"));
    }

    // In the second row period 1 moves from January to 15 March and takes the rest along. Period 1
    // then ends on 31 March, as period 2 starts on 1 April, and period 12 is February 2013, though
    // it still belongs to year 2012.
    void theNextYearIsProposedAndAdded_data()
    {
        QTest::addColumn<QString>("typed");   // start typed over period 1, empty: none
        QTest::addColumn<QString>("firstPeriod");
        QTest::addColumn<QString>("lastPeriod");
        QTest::newRow("as proposed") << ""
                                     << "2012/1 2012-01-01..2012-01-31 000"
                                     << "2012/12 2012-12-01..2012-12-31 000";
        QTest::newRow("first start moved") << "2012-03-15"
                                           << "2012/1 2012-03-15..2012-03-31 000"
                                           << "2012/12 2013-02-01..2013-02-28 000";
    }
    // The stored calendar ends with 2011, so 2012 is proposed. The second opening shows that the
    // proposal comes from what is stored, not from the current date.
    void theNextYearIsProposedAndAdded()
    {
        QFETCH(QString, typed);
        QFETCH(QString, firstPeriod);
        QFETCH(QString, lastPeriod);
        Session s;
        const QString db = s.addSet("DBA", "001", "印刷一厂");
        Connection acc = s.open(db);
        acc.exec("DELETE FROM Gy_kjrlb");
        addYear(acc, 2011, naturalYearStarts(2011));

        Form_main main;
        {
            TestDialogScript script;
            script.form<Form_NewKJQJ>([&](Form_NewKJQJ& f) {
                QCOMPARE(f.windowTitle(), QStringLiteral("创建下年度会计期间---印刷一厂"));
                QCOMPARE(f.yearBox()->text(), QStringLiteral("2012"));
                QCOMPARE(f.periods()->startText(1), QStringLiteral("2012-01-01"));
                QCOMPARE(f.periods()->startText(12), QStringLiteral("2012-12-01"));
                if (!typed.isEmpty())
                    typeStart(f.periods(), 1, typed);
                click(f.findChild<QPushButton*>("Command1_0"));
            });
            script.message("你是否真的要创建下年度会计期间！  ", kAnswerYes);
            main.menuEntry("NEWKJQJ")->trigger();
        }
        const QStringList periods = periodsOf(acc);
        // Twelve rows of 2011 followed by twelve of 2012: index 12 is the new year's first period
        // and index 23 its last.
        QCOMPARE(periods.size(), 24);
        QCOMPARE(periods.at(12), firstPeriod);
        QCOMPARE(periods.at(23), lastPeriod);

        // Opened again, it proposes the year after.
        TestDialogScript script;
        script.form<Form_NewKJQJ>([](Form_NewKJQJ& f) {
            QCOMPARE(f.yearBox()->text(), QStringLiteral("2013"));
            f.reject();
        });
        main.menuEntry("NEWKJQJ")->trigger();
    }

    // Both clicks happen in one opening of the dialog, which stays open after a success as well as
    // after a failure.
    void aDatabaseLoginIsCreated()
    {
        Session s;
        Form_main main;
        TestDialogScript script;
        script.form<frm_createDBUser>([](frm_createDBUser& f) {
            QTest::keyClicks(f.nameBox(), "printer1");
            QTest::keyClicks(f.passwordBox(), "Pw-123456");
            click(f.findChild<QPushButton*>("cmdQD"));
            // The same name again is refused and reported as the failure it is.
            click(f.findChild<QPushButton*>("cmdQD"));
            f.reject();
        });
        script.message("创建成功！  ").message("");
        main.menuEntry("cjuser")->trigger();
        // Entry 0 is the form, so the two messages are entries 1 and 2.
        QCOMPARE(script.log().at(1).icon, int(kIconWarning));   // the exclamation of a success
        QCOMPARE(script.log().at(2).icon, int(kIconError));
        QVERIFY(s.inst.admin().checkLogin("printer1", "Pw-123456"));
        // The login administers the installation (on PostgreSQL without being the server's superuser).
        QVERIFY(ServerAdmin::connect(s.inst.server(), "printer1", "Pw-123456", s.inst.settings()));
    }

    // Four imports on the same pair of sets, each starting from what the one before left: same set
    // twice, a success, a failure that must be undone, and an enabled target. The target's
    // operators are read again after the last three.
    void baseDataIsImportedInOneTransaction()
    {
        Session s;
        const QString source = s.addSet("DBA", "001", "源帐套");
        const QString target = s.addSet("DBB", "002", "目标帐套");
        Connection from = s.open(source);
        Connection to = s.open(target);
        from.exec("INSERT INTO Gy_Czygl (czybm, czymc, czmm, RoleCode) VALUES ('101', '李四', '', '000')");

        Form_main main;
        // Opens the import window, picks the sets by name, starts the copy and closes the window.
        // `message` is the single outcome expected. The window offers both lists in full, so the
        // caller can also choose the same set on each side.
        auto importFrom = [&](const QString& sourceName, const QString& targetName, const QString& message) {
            TestDialogScript script;
            script.form<frmTreeOut>([&](frmTreeOut& f) {
                f.sourceList()->setCurrentIndex(f.sourceList()->findText(sourceName));
                f.targetList()->setCurrentIndex(f.targetList()->findText(targetName));
                click(f.findChild<QPushButton*>("cmdOut"));
                f.reject();
            });
            script.message(message);
            main.jcsjdr_Click();
        };

        importFrom("源帐套", "源帐套", "源数据帐套 与 目标数据帐套 不能为同一个帐套!");
        if (s.inst.isPostgres()) {
            // An operator the copy removes: his login goes with him.
            to.exec("INSERT INTO Gy_Czygl (czybm, czymc, czmm, RoleCode) VALUES ('199', '旧人', '', '000')");
            account::makeOperatorRole(to, "199", QStringLiteral("pw-199"));
        }
        importFrom("源帐套", "目标帐套", "导入成功!");
        // Operator 199, added to the target on PostgreSQL, is gone and 101 has come from the
        // source: the copy replaces the operators and does not merge them.
        QCOMPARE(column(to, "SELECT czybm FROM Gy_Czygl ORDER BY czybm"), QStringList({"000", "101"}));
        if (s.inst.isPostgres()) {
            // The copied operator has his login, bound to him, as the rights console gives it.
            QVERIFY(loginRoleExists(to, account::operatorRoleOf(to, "101")));
            QCOMPARE(to.scalar("SELECT COUNT(*) FROM Xt_OperatorLogin WHERE czybm = '101'").toInt(), 1);
            QVERIFY(!loginRoleExists(to, account::operatorRoleOf(to, "199")));
        }

        // A copy that would leave an operator without his role changes nothing.
        from.exec("INSERT INTO Sys_Role (RoleCode, RoleName) VALUES ('900', '外部')");
        from.exec("INSERT INTO Gy_Czygl (czybm, czymc, czmm, RoleCode) VALUES ('102', '王五', '', '900')");
        // Operator 101 is removed from the target first. If a failed copy left something behind,
        // he would be back, so finding 000 alone shows that it was undone.
        to.exec("DELETE FROM Gy_Czygl WHERE czybm = '101'");
        importFrom("源帐套", "目标帐套", "导入失败!");
        QCOMPARE(column(to, "SELECT czybm FROM Gy_Czygl ORDER BY czybm"), QStringList({"000"}));

        // An enabled target is refused.
        SystemConnection().exec("UPDATE KeepSystem_DataBases SET YNuse = '1' WHERE DataBasesName = ?", {target});
        // With the operator of the unknown role removed, the copy would succeed again; the enabled
        // target is then the one reason left for refusing it.
        from.exec("DELETE FROM Gy_Czygl WHERE czybm = '102'");
        importFrom("源帐套", "目标帐套", "目标数据帐套已经启用, 不允许导入基础数据!");
        QCOMPARE(column(to, "SELECT czybm FROM Gy_Czygl ORDER BY czybm"), QStringList({"000"}));
    }

    // Toolbar and menu ask the same question with a different ending, which is why the two texts
    // differ. No leaves the set in place, Yes removes both database and row.
    void anAccountSetIsDeleted()
    {
        Session s;
        s.addSet("DBA", "001", "印刷一厂");
        s.addSet("DBB", "002", "印刷二厂");
        Form_main main;
        QVERIFY(main.selectDatabase("DBA"));
        {
            TestDialogScript script;
            script.message("你是否要删除编号为(001)的帐套?  ", kAnswerNo);
            main.toolButton("Del")->trigger();
        }
        QCOMPARE(main.entries().size(), 2);
        {
            TestDialogScript script;
            script.message("你是否要删除编号为(001)的帐套！  ", kAnswerYes);
            main.menuEntry("Del")->trigger();
        }
        QVERIFY(!s.inst.admin().databaseExists("DBA"));
        QCOMPARE(main.entries().size(), 1);
        QCOMPARE(main.statusText(), QStringLiteral("就绪"));

        // Its database dropped after the list was loaded: only the row goes.
        s.inst.admin().dropDatabase("DBB");
        TestDialogScript script;
        script.message("你是否要删除编号为(002)的帐套", kAnswerYes);
        main.menuEntry("Del")->trigger();
        QCOMPARE(column(SystemConnection(), "SELECT COUNT(*) FROM KeepSystem_DataBases"), QStringList({"0"}));
        QCOMPARE(main.entries().size(), 0);
    }

    // The operators' own server logins go with their account set, and only
    // that account set's.
    void anAccountSetsLoginsGoWithIt()
    {
        Session s;
        if (!s.inst.isPostgres())
            QSKIP("the server's logins: PostgreSQL");
        s.addSet("DBA", "001", "印刷一厂");
        s.addSet("DBB", "002", "印刷二厂");
        QString gone, kept;
        {
            // The role names are read while the databases exist, as the lookup needs a connection
            // to the set. Both connections end with the block: PostgreSQL does not drop a database
            // that other sessions are connected to.
            Connection a = s.open("DBA");
            Connection b = s.open("DBB");
            account::makeOperatorRole(a, "000", "pw-a");
            account::makeOperatorRole(b, "000", "pw-b");
            gone = account::operatorRoleOf(a, "000");
            kept = account::operatorRoleOf(b, "000");
        }
        Form_main main;
        QVERIFY(main.selectDatabase("DBA"));
        {
            TestDialogScript script;
            script.message("你是否要删除编号为(001)的帐套！  ", kAnswerYes);
            main.menuEntry("Del")->trigger();
        }
        QVERIFY(!s.inst.admin().databaseExists("DBA"));
        // Roles belong to the whole server, so the connection to the remaining set can look for
        // the deleted set's login too.
        Connection b = s.open("DBB");
        QVERIFY(!loginRoleExists(b, gone));
        QVERIFY(loginRoleExists(b, kept));
    }

    // Two installations on one server, each with its own prefix: B's account set and operator
    // login are made and B's first administrator login is done before A's. A's first
    // administrator login leaves B's logins as they were; an operator's login of either has
    // no CONNECT on the other's system database or account set; B's Keepdesk deletes its
    // account set and drops its login while A's logins exist, and A's operator still logs in.
    void twoInstallationsKeepTheirLogins()
    {
        if (!installation->isPostgres())
            QSKIP("the server's logins: PostgreSQL");
        // Two installations of the test's own; the shared one is asked only for the kind of
        // server. No Session is used, as that would work on the shared one.
        test::Installation a;
        test::Installation b;
        struct Side
        {
            QString set, role, sys;
        };
        // Builds one side in full while it acts as the installation in force: system database,
        // account set, record, operator login, then the first administrator login through
        // withholdSuiteLogin. Returns the names the checks need and whether the suite login was
        // replaced.
        const auto setUpSide = [](test::Installation& inst, const QString& name) {
            Acting acting(inst);
            inst.createSystemDatabase([](Connection& c) { createSystemDatabaseSchema(c); });
            Side side;
            side.set = inst.createAccountSet(name);
            Connection sys = inst.openAsAdmin(systemDatabaseName());
            side.sys = sys.physicalName();
            recordAccountSet(sys, side.set, "001", name, inst.server(), databaseType(), inst.folder());
            {
                Connection acc = inst.openAsAdmin(side.set);
                account::makeOperatorRole(acc, "000", "pw");
                side.role = account::operatorRoleOf(acc, "000");
            }
            const keepdesk::SuitePasswordOutcome first = keepdesk::withholdSuiteLogin(inst.admin(), sys);
            if (first.kind != keepdesk::SuitePasswordOutcome::Replaced)
                qWarning() << first.message;
            return std::pair {side, first.kind == keepdesk::SuitePasswordOutcome::Replaced};
        };
        const auto [sideB, firstB] = setUpSide(b, "DBB");
        QVERIFY(firstB);
        const auto [sideA, firstA] = setUpSide(a, "DBA");
        QVERIFY(firstA);
        // Operator code and password are the same on both sides; the role names must still differ,
        // because they share one server.
        QVERIFY(sideA.role != sideB.role);

        // Opened on A's account set and kept to the end. It can ask about roles and databases of
        // both sides, and it does not stand in the way when B's set is dropped.
        Connection server = a.openAsAdmin(sideA.set);
        QVERIFY(mayConnect(server, sideA.role, sideA.sys));
        QVERIFY(mayConnect(server, sideB.role, sideB.sys));
        QVERIFY(!mayConnect(server, sideA.role, sideB.sys));
        QVERIFY(!mayConnect(server, sideB.role, sideA.sys));
        // The connection to B's set is a temporary, closed when the statement ends, so it does not
        // hold up the deletion further down.
        QVERIFY(!mayConnect(server, sideA.role, b.openAsAdmin(sideB.set).physicalName()));
        QVERIFY(!mayConnect(server, sideB.role, server.physicalName()));
        QVERIFY(b.operatorLogsIn(sideB.set, "000", "pw"));

        {
            // Comes before the login and the system connection are set, so that everything
            // Keepdesk does from here on reads B's installation file.
            Acting acting(b);
            setServerLogin({b.server(), b.adminUser(), b.adminPassword()});
            setSystemConnection(b.openAsAdmin(systemDatabaseName()));
            {
                Form_main main;
                QVERIFY(main.selectDatabase(sideB.set));
                TestDialogScript script;
                script.message("你是否要删除编号为(001)的帐套！  ", kAnswerYes);
                main.menuEntry("Del")->trigger();
                // Confirms that the question did come up; without it a deletion that never asked
                // would go unnoticed here.
                QVERIFY(script.finished());
            }
            closeSystemConnection();
            setServerLogin({});
        }
        QVERIFY(!b.admin().databaseExists(sideB.set));
        QVERIFY(!loginRoleExists(server, sideB.role));
        QVERIFY(loginRoleExists(server, sideA.role));
        QVERIFY(a.operatorLogsIn(sideA.set, "000", "pw"));
    }

    // Calls the export twice, first with the file choice cancelled, then with a file name, and
    // reads the written file back.
    void loginsPerDayAreExported()
    {
        Session s;
        const QString db = s.addSet("DBA", "001", "印刷一厂");
        Connection acc = s.open(db);
        // Three logins on 2 May, two from PC1 and one from PC2, and one on 3 May. The export gives
        // 2 and 1: a workstation counts once a day, however often it logs in.
        const QDateTime day1(QDate(2012, 5, 2), QTime(8, 0));
        for (const auto& [at, station] : {std::pair {day1, "PC1"}, std::pair {day1.addSecs(60), "PC1"},
                                          std::pair {day1.addSecs(120), "PC2"}, std::pair {day1.addDays(1), "PC1"}})
            acc.exec("INSERT INTO System_Log (GeginDate, WorkstationName) VALUES (?, ?)", {at, QString(station)});

        Form_main main;
        QTemporaryDir dir;
        const QString file = dir.filePath("logins.XLS");
        {
            TestDialogScript script;
            script.saveFile({});   // cancelled: nothing more
            main.SysCountOut_Click();
        }
        TestDialogScript script;
        script.saveFile(file).message("导出成功!");
        main.SysCountOut_Click();
        QFile out(file);
        QVERIFY(out.open(QIODevice::ReadOnly));
        // Despite its extension the file is UTF-8 text with tabs between columns and CRLF after
        // lines. The date is followed by a blank before the tab. Empty parts are skipped because
        // the last line end would yield one.
        QCOMPARE(QString::fromUtf8(out.readAll()).split("\r\n", Qt::SkipEmptyParts),
                 QStringList({"日期\t登录数", "2012-05-02 \t2", "2012-05-03 \t1"}));
    }

    // The connection is closed after the list has been read, so the window is in order and the
    // failure falls in opening the properties. The error is the first log entry: no properties
    // window came before it.
    void aReadErrorOfThePropertiesKeepsTheMainWindow()
    {
        Session s;
        s.addSet("DBA", "001", "印刷一厂");
        Form_main main;
        main.show();
        closeSystemConnection();
        TestDialogScript script;
        script.message("");
        main.toolButton("Property")->trigger();
        QCOMPARE(script.log().first().icon, int(kIconError));
        QVERIFY(main.isVisible());
    }
};

// Supplies main() with the application object and runs the private slots. The moc file is included
// below because the Q_OBJECT class is defined in this source file, and it has to come after the
// class.
QTEST_MAIN(TestKeepdeskConsole)
#include "tst_keepdesk_console.moc"
