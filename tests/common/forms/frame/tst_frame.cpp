// The library frame: start-up and login record, rights check and usage log,
// message box, function dispatch, wait window and the shared procedures, on a
// fresh account set of the engine under test.

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QSettings>
#include <QTest>

#include <memory>
#include <stdexcept>

#include "common/documents/frame/frame_services.h"
#include "common/documents/lookup/lookup_queries.h"
#include "common/forms/frame/common_procedures.h"
#include "common/forms/frame/function_rights.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/own_login_prompt.h"
#include "common/forms/frame/plain_save_answer.h"
#include "common/forms/frame/section_dispatcher.h"
#include "common/forms/frame/wait_window.h"
#include "common/forms/layout/column_settings.h"
#include "common/forms/layout/header_box_panel.h"
#include "common/forms/lookup/lookup_service.h"
#include "common/forms/print/print_profile.h"
#include "database/account/operator_roles.h"
#include "platform/db/connection.h"
#include "platform/db/held_login.h"
#include "platform/db/install_settings.h"
#include "platform/db/db_error.h"
#include "platform/db/schema.h"
#include "platform/security/random_secret.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/settings/settings.h"
#include "tests/support/library_fixture.h"

using namespace qorv;

namespace {

// A window of a function: remembers the table it was told to edit.
class FakeWindow : public QDialog
{
    Q_OBJECT
public:
    explicit FakeWindow(QString table) : table(std::move(table)) { setObjectName(QStringLiteral("FakeWindow")); }
    QString table;
};

// A list that its query dialog loads: remembers every load.
class FakeList : public QWidget, public QueryableList
{
    Q_OBJECT
public:
    explicit FakeList(LibraryFrame&) { setObjectName(QStringLiteral("FakeList")); }
    void applyQuery(const QueryConditions& c) override
    {
        loads << c.where + QLatin1Char('|') + c.params.value(0).toString();
    }
    QStringList loads;
};

// Its query dialog: one box, bound as a value.
class FakeQuery : public QDialog
{
    Q_OBJECT
public:
    FakeQuery(LibraryFrame&, QWidget* list) : QDialog(list), box(new QLineEdit(this))
    {
        setObjectName(QStringLiteral("FakeQuery"));
    }
    QueryConditions conditions() const { return {QStringLiteral("code LIKE ?"), {box->text() + QLatin1Char('%')}}; }
    QLineEdit* box;
};

// An entry window: remembers the hand-over's mode and document it was opened on, and whether it
// was opened before it was shown.
class FakeEntry : public QDialog
{
    Q_OBJECT
public:
    explicit FakeEntry(LibraryFrame& frame) : frame_(frame) { setObjectName(QStringLiteral("FakeEntry")); }
    void openFromHandOver()
    {
        openedOn = frame_.handOver().openMode + QLatin1Char('/') + frame_.handOver().openId;
        openedShown = isVisible();
    }
    QString openedOn;
    bool openedShown = true;

private:
    LibraryFrame& frame_;
};

DispatchEntry entry(const QString& key, WindowFactory window = {}, ShowMode show = ShowMode::Modal)
{
    DispatchEntry e;
    e.key = key;
    e.window = std::move(window);
    e.show = show;
    return e;
}

struct LogRow
{
    QString state;
    QString work;
};

}   // namespace

class TstFrame : public QObject, public test::LibraryFixture
{
    Q_OBJECT

    // This workstation as a library's frame names it in the usage log.
    static FunctionRights::Workstation workstation()
    {
        return {LibraryFrame::LocalComputerName(), LibraryFrame::LocalUserName()};
    }

    QList<LogRow> logRows()
    {
        QList<LogRow> rows;
        for (const Row& r : conn->query(QStringLiteral("SELECT State, WorkList FROM System_Log ORDER BY ID")))
            rows.append({r.string("State"), r.string("WorkList")});
        return rows;
    }

    QStringList states()
    {
        QStringList s;
        for (const LogRow& r : logRows())
            s << r.state;
        return s;
    }

    void setOption(const QString& item, const QVariant& value)
    {
        conn->exec(QStringLiteral("UPDATE Gy_AccInformation SET ItemValue = ? WHERE ItemCode = ?"), {value, item});
    }

private slots:
    void initTestCase()
    {
        openAccountSetAs(QStringLiteral("DBFRAME"), QStringLiteral("张三"), QStringLiteral("会计"));
        // Right keys are stored in another letter case than the function keys.
        test::Installation::grantRight(*conn, QStringLiteral("01"), QStringLiteral("gy_department"));
        test::Installation::grantRight(*conn, QStringLiteral("01"), QStringLiteral("GY_CURRATE"));
        test::Installation::grantRight(*conn, QStringLiteral("01"), QStringLiteral("Gy_NoFunctionRow_edit"));
        conn->exec(QStringLiteral("INSERT INTO Xt_xtgnb (gnbm, sjgnbm, gnmc, gnsy, gnms) VALUES (?, ?, ?, ?, ?)"),
                   {QStringLiteral("339901"), QStringLiteral("33"), QStringLiteral("汇率"),
                    QStringLiteral("Gy_CurRate"), QStringLiteral("  汇率设置  ")});
        addCalendar(*conn, 2026);
    }

    void cleanupTestCase() { closeAccountSet(); }

    void init()
    {
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), QStringLiteral("2026-03-15"));
        clearLog();
    }

    // Started by itself on a workstation whose installation file names only
    // the lookup login, a library asks for the operator's password and opens
    // the account set as his own login, or opens nothing.
    void startedAloneAsksForThePassword_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("error");
        QTest::newRow("his password") << "own-pw" << true << QString();
        QTest::newRow("wrong password") << "own-pw-" << true << QStringLiteral("用户密码错误!");
        QTest::newRow("cancelled") << "own-pw" << false << QStringLiteral("请从系统登录窗口登录");
    }
    void startedAloneAsksForThePassword()
    {
        if (!inst->isPostgres())
            QSKIP("an operator's own login: PostgreSQL");
        QFETCH(QString, typed);
        QFETCH(bool, accept);
        QFETCH(QString, error);
        const QString role = account::operatorRoleName(db, QStringLiteral("001"));
        {
            Connection admin = inst->openAsAdmin(db);
            account::makeOperatorRole(admin, QStringLiteral("001"), QStringLiteral("own-pw"));
            // His session, as the shell's login writes it over his own login.
            Connection own =
                Connection::open(inst->connectionText(db), role, QStringLiteral("own-pw"), inst->settings());
            QVERIFY(test::storeLoginValues(own, LoginValues::load()));
        }
        const QString file = inst->settingsFile();
        QVERIFY(InstallSettings::writeLookupLogin(file, QString(), QStringLiteral("lookup-pw")));
        QVERIFY(!QSettings(file, QSettings::IniFormat).contains(QStringLiteral("Database/SuitePassword")));
        struct PutBack
        {
            QString file, suite;
            ~PutBack()
            {
                dropHeldLogin();
                InstallSettings::writeLookupLogin(file, QString(), QString());
                InstallSettings::writeSuitePassword(file, suite);
            }
        } putBack {file, inst->settings().suitePassword};
        dropHeldLogin();

        LibraryFrame frame(LibraryProfile::of(Library::Rootvale));
        QString failure;
        bool started = false;
        {
            TestDialogScript script;
            script.form<OwnLoginPrompt>([&](OwnLoginPrompt& p) {
                QCOMPARE(p.CzyText->text(), QStringLiteral("001-张三"));
                QTest::keyClicks(p.MmText, typed);
                QTest::mouseClick(accept ? p.QdCommand : p.QxCommand, Qt::LeftButton);
            });
            started = frame.InitLibrary(&failure);
            QVERIFY(script.finished());
        }
        QCOMPARE(started, error.isEmpty());
        QVERIFY2(failure.contains(error), qPrintable(failure));
        QCOMPARE(frame.isConnected(), started);
        QCOMPARE(bool(heldLogin(inst->connectionText(db))), started);
        if (started) {
            QCOMPARE(frame.connection().scalar(QStringLiteral("SELECT session_user")).toString(),
                     inst->settings().physicalRoleName(role));
            QCOMPARE(frame.login().OperatorCode, QStringLiteral("001"));
        }
    }

    // The start-up fills the login record from the login values, the period
    // holding the login date and the template's options.
    void startup()
    {
        removeSetting(kLoginApplication, kLoginSection, QStringLiteral("Xtztbm"));
        LibraryFrame frame(LibraryProfile::of(Library::Rootvale));
        QString error;
        QVERIFY2(frame.InitLibrary(&error), qPrintable(error));
        const LoginContext& l = frame.login();
        QCOMPARE(l.AccountSetCode, QStringLiteral("001"));
        QCOMPARE(l.OperatorName, QStringLiteral("会计.张三"));
        QCOMPARE(l.OperatorCode, QStringLiteral("001"));
        QCOMPARE(l.LoginDate, QDate(2026, 3, 15));
        QCOMPARE(l.AccYear, 2026);
        QCOMPARE(l.Period, 3);
        QCOMPARE(l.AmountDigits, 16);
        QCOMPARE(l.PriceDecimals, 4);
        QCOMPARE(l.RecCountOption, 1000);
        QCOMPARE(l.BaseCurrencyCode, QStringLiteral("RMB"));
        QCOMPARE(l.BaseCurrencyName, QStringLiteral("人民币"));
        QCOMPARE(l.AssiUnitOn, 0);
        QCOMPARE(frame.HasRoleRight(QStringLiteral("Gy_Department")), 1);
        QCOMPARE(frame.HasRoleRight(QStringLiteral("Gy_Person")), 2);

        // Ordervale keeps the operator's name after the last point.
        LibraryFrame order(LibraryProfile::of(Library::Ordervale));
        QVERIFY(order.InitLibrary(&error));
        QCOMPARE(order.login().OperatorName, QStringLiteral("张三"));

        // A login date no period holds keeps the period of the earlier start.
        writeSetting(kLoginApplication, kLoginSection, QStringLiteral("Xtrq"), QStringLiteral("2030-01-01"));
        QVERIFY(frame.InitLibrary(&error));
        QCOMPARE(frame.login().Period, 3);
    }

    // Option values are read by their leading number, halves to even.
    void options_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("digits");
        QTest::newRow("leading blank") << " 12" << 12;
        QTest::newRow("trailing text") << "12 位" << 12;
        QTest::newRow("half down to even") << "2.5" << 2;
        QTest::newRow("half up to even") << "3.5" << 4;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("not a number") << "abc" << 0;
    }
    void options()
    {
        QFETCH(QString, stored);
        QFETCH(int, digits);
        setOption(QStringLiteral("cwjezws"), stored);
        LibraryFrame frame(LibraryProfile::of(Library::Rootvale));
        QString error;
        const bool ok = frame.InitLibrary(&error);
        setOption(QStringLiteral("cwjezws"), QStringLiteral("16"));
        QVERIFY2(ok, qPrintable(error));
        QCOMPARE(frame.login().AmountDigits, digits);
    }

    // The auxiliary-unit switch: a flag in Rootvale, the raw value in Buyvale.
    void assiUnit()
    {
        setOption(QStringLiteral("AssiUnit"), QStringLiteral("2"));
        LibraryFrame root(LibraryProfile::of(Library::Rootvale));
        LibraryFrame buy(LibraryProfile::of(Library::Buyvale));
        QString error;
        QVERIFY(root.InitLibrary(&error));
        QVERIFY(buy.InitLibrary(&error));
        setOption(QStringLiteral("AssiUnit"), QStringLiteral("0"));
        QCOMPARE(root.login().AssiUnitOn, 0);
        QCOMPARE(buy.login().AssiUnitOn, 2);
    }

    // A failed start-up reports why; nothing is shown.
    void startupFailures_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("no login date") << "Xtrq"
                                       << "";
        QTest::newRow("bad login date") << "Xtrq"
                                        << "15.03.x";
        QTest::newRow("no year") << "XtYear"
                                 << "";
        QTest::newRow("no connection text") << "Xtsjljc"
                                            << "";
        QTest::newRow("missing database") << "Xtsjljc"
                                          << "Provider=SQLOLEDB.1;Data Source=127.0.0.1; Initial Catalog=NOSUCHDB;";
    }
    void startupFailures()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        writeSetting(kLoginApplication, kLoginSection, key, value);
        LibraryFrame frame(LibraryProfile::of(Library::Rootvale));
        QString error;
        QVERIFY(!frame.InitLibrary(&error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!frame.isConnected());
    }

    // A workstation whose login values were edited to another operator, role
    // or operator label gets nothing from it: the operator and role come from
    // the session row the login wrote, so operator 002 in role 02 keeps role
    // 02's rights (none) and his own code and name.
    void editedLoginValuesGiveNoRights_data()
    {
        QTest::addColumn<QStringList>("edits");   // key=value
        QTest::newRow("role of another operator") << QStringList {"Xt_RoleCode=01"};
        QTest::newRow("another operator's code") << QStringList {"Xtczybm=001"};
        QTest::newRow("another label") << QStringList {"Xtczy=会计.张三"};
        QTest::newRow("all three") << QStringList {"Xt_RoleCode=01", "Xtczybm=001", "Xtczy=会计.张三"};
        QTest::newRow("a role nobody has") << QStringList {"Xt_RoleCode=999"};
    }
    void editedLoginValuesGiveNoRights()
    {
        QFETCH(QStringList, edits);
        if (conn->query(QStringLiteral("SELECT 1 FROM Sys_Role WHERE RoleCode = '02'")).isEmpty())
            addOperator(QStringLiteral("002"), QStringLiteral("李四"), QStringLiteral("02"), QStringLiteral("出纳"));
        saveLogin(QStringLiteral("002"), QStringLiteral("02"), QStringLiteral("2026-03-15"));
        for (const QString& e : edits)
            writeSetting(kLoginApplication, kLoginSection, e.section(QLatin1Char('='), 0, 0),
                         e.section(QLatin1Char('='), 1));

        for (Library library : {Library::Rootvale, Library::Stockvale, Library::Ordervale}) {
            LibraryFrame frame(LibraryProfile::of(library));
            QString error;
            QVERIFY2(frame.InitLibrary(&error), qPrintable(error));
            QCOMPARE(frame.login().RoleCode, QStringLiteral("02"));
            QCOMPARE(frame.login().OperatorCode, QStringLiteral("002"));
            QCOMPARE(frame.login().OperatorName,
                     library == Library::Ordervale ? QStringLiteral("李四") : QStringLiteral("出纳.李四"));
            QCOMPARE(frame.HasRoleRight(QStringLiteral("Gy_Department")), 2);
            TestDialogScript script;
            script.message(frame.profile().refusalText);
            QVERIFY(
                !frame.CheckFunctionRight(QStringLiteral("Gy_Department"), frame.login().OperatorCode, 1, true, true));
            QVERIFY(script.finished());
            QCOMPARE(states(), QStringList {});
        }
    }

    // Without the session the login wrote, no library starts: no token, a
    // token the account set does not know, a session that was ended, an
    // operator deleted since, a session of another workstation, and an
    // account set of an older build that has no session table yet. The start
    // says why and leaves nobody in the login record.
    void startNeedsTheLoginSession_data()
    {
        QTest::addColumn<QString>("token");       // "" = removed, "*" = as the login wrote it
        QTest::addColumn<QString>("statement");   // run on the account set before the start
        QTest::addColumn<QString>("reason");
        QTest::newRow("no token") << ""
                                  << ""
                                  << "没有登录凭证";
        QTest::newRow("unknown token") << QString(64, QLatin1Char('a')) << ""
                                       << "登录凭证无效";
        QTest::newRow("token of a text") << "001"
                                         << ""
                                         << "登录凭证无效";
        QTest::newRow("session ended") << "*"
                                       << "DELETE FROM Xt_LoginSession"
                                       << "登录凭证无效";
        QTest::newRow("operator deleted") << "*"
                                          << "DELETE FROM Gy_Czygl WHERE czybm = '003'"
                                          << "登录凭证无效";
        QTest::newRow("another workstation") << "*"
                                             << "UPDATE Xt_LoginSession SET HostName = 'elsewhere'"
                                             << "另一台工作站";
        QTest::newRow("older account set") << "*"
                                           << "DROP"
                                           << "登录凭证无效";
    }
    void startNeedsTheLoginSession()
    {
        QFETCH(QString, token);
        QFETCH(QString, statement);
        QFETCH(QString, reason);
        if (conn->query(QStringLiteral("SELECT 1 FROM Gy_Czygl WHERE czybm = '003'")).isEmpty())
            addOperator(QStringLiteral("003"), QStringLiteral("王五"), QStringLiteral("01"), QString());
        saveLogin(QStringLiteral("003"), QStringLiteral("01"), QStringLiteral("2026-03-15"));
        LibraryFrame frame(LibraryProfile::of(Library::Rootvale));
        QVERIFY(frame.InitLibrary());
        QCOMPARE(frame.login().OperatorCode, QStringLiteral("003"));

        if (token.isEmpty())
            removeSetting(kLoginApplication, kLoginSection, QStringLiteral("XtSession"));
        else if (token != QLatin1String("*"))
            writeSetting(kLoginApplication, kLoginSection, QStringLiteral("XtSession"), token);
        if (statement == QLatin1String("DROP"))
            dropObject(*conn, QStringLiteral("Xt_LoginSession"));
        else if (!statement.isEmpty())
            conn->exec(statement);

        QString error;
        const bool started = frame.InitLibrary(&error);
        // An older account set gets its session table back at the next login
        // (on a connection of its own, as a login has: this one still holds
        // statements on the dropped table).
        if (statement == QLatin1String("DROP")) {
            conn = std::make_unique<Connection>(inst->openAsSuite(db));
            saveLogin();
        }
        QVERIFY(!started);
        QVERIFY2(error.contains(reason), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("重新登录")), qPrintable(error));
        QVERIFY(!frame.isConnected());
        QVERIFY(frame.login().OperatorCode.isEmpty());
        QVERIFY(frame.login().RoleCode.isEmpty());
        QVERIFY(frame.login().OperatorName.isEmpty());
    }

    // A new login ends the session this workstation handed over before; the
    // library takes the new one.
    void reloginReplacesTheSession()
    {
        const QString first = LoginValues::load().XtSession;
        QVERIFY(!first.isEmpty());
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), QStringLiteral("2026-03-15"));
        const QString second = LoginValues::load().XtSession;
        QVERIFY(second != first);
        QCOMPARE(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM Xt_LoginSession WHERE TokenHash = ?"),
                              {secretDigest(first)})
                     .toInt(),
                 0);
        const RecordSet rows =
            conn->query(QStringLiteral("SELECT czybm, RoleCode, Xtczy, HostName FROM Xt_LoginSession "
                                       "WHERE TokenHash = ?"),
                        {secretDigest(second)});
        QCOMPARE(rows.count(), 1);
        QCOMPARE(rows.first().string("czybm"), QStringLiteral("001"));
        QCOMPARE(rows.first().string("RoleCode"), QStringLiteral("01"));
        QCOMPARE(rows.first().string("Xtczy"), QStringLiteral("会计.张三"));
        QCOMPARE(rows.first().string("HostName"), LibraryFrame::LocalComputerName());
        // The token itself is stored nowhere in the account set.
        QCOMPARE(
            conn->scalar(QStringLiteral("SELECT COUNT(*) FROM Xt_LoginSession WHERE TokenHash = ?"), {second}).toInt(),
            0);
        writeSetting(kLoginApplication, kLoginSection, QStringLiteral("XtSession"), first);
        LibraryFrame frame(LibraryProfile::of(Library::Rootvale));
        QVERIFY(!frame.InitLibrary());
    }

    // Without a standard currency the library still starts (so the currency
    // window can be opened to set one); the base currency is empty.
    void noStandardCurrency()
    {
        conn->exec(QStringLiteral("UPDATE Gy_ForeignCurrency SET StandardFlag = 0"));
        LibraryFrame frame(LibraryProfile::of(Library::Rootvale));
        QString error;
        const bool ok = frame.InitLibrary(&error);
        conn->exec(QStringLiteral("UPDATE Gy_ForeignCurrency SET StandardFlag = 1 WHERE ForeignCurrCode = 'RMB'"));
        QVERIFY2(ok, qPrintable(error));
        QVERIFY(frame.login().BaseCurrencyCode.isEmpty());
    }

    // Every start-up opens a new connection; a window holding the earlier one
    // keeps working, also inside its open transaction.
    void connectionPerStartup()
    {
        LibraryFrame frame(LibraryProfile::of(Library::Rootvale));
        QVERIFY(frame.InitLibrary());
        std::shared_ptr<Connection> window = frame.sharedConnection();
        window->begin();
        window->exec(QStringLiteral("UPDATE Gy_Czygl SET Remark = 'w' WHERE czybm = '001'"));
        window->commit();
        QVERIFY(frame.InitLibrary());
        QVERIFY(frame.sharedConnection() != window);
        QVERIFY(window->isOpen());
        QCOMPARE(window->scalar(QStringLiteral("SELECT Remark FROM Gy_Czygl WHERE czybm = '001'")).toString(),
                 QStringLiteral("w"));
    }

    // Modes of the rights check: result, log rows and the refusal message.
    void rights_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("entry");
        QTest::addColumn<bool>("messages");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("refusalShown");
        const QStringList none;
        QTest::newRow("1 granted") << "Gy_Department" << 1 << true << true << true << QStringList {"进入"} << false;
        QTest::newRow("1 refused") << "Gy_Person" << 1 << true << true << false << none << true;
        QTest::newRow("1 refused silently") << "Gy_Person" << 1 << true << false << false << none << false;
        QTest::newRow("2 logs, is false")
            << "Gy_Department" << 2 << false << true << false << QStringList {"完成"} << false;
        QTest::newRow("2 without right") << "Gy_Person" << 2 << false << true << false << QStringList {"完成"} << false;
        QTest::newRow("3 granted, no row") << "Gy_Department" << 3 << true << true << true << none << false;
        QTest::newRow("3 refused") << "Gy_Person" << 3 << true << true << false << none << true;
        QTest::newRow("other mode") << "Gy_Department" << 4 << true << true << false << none << false;
        QTest::newRow("key case") << "GY_DEPARTMENT" << 1 << true << true << true << QStringList {"进入"} << false;
        QTest::newRow("no function row") << "Gy_NoFunctionRow_edit" << 1 << true << true << true << none << false;
    }
    void rights()
    {
        QFETCH(QString, key);
        QFETCH(int, mode);
        QFETCH(bool, entry);
        QFETCH(bool, messages);
        QFETCH(bool, result);
        QFETCH(QStringList, rows);
        QFETCH(bool, refusalShown);
        const LibraryProfile& p = LibraryProfile::of(Library::Rootvale);
        FunctionRights rights(p, conn.get(), QStringLiteral("01"), workstation());
        TestDialogScript script;
        if (refusalShown)
            script.message(QStringLiteral("没有此功能的操作权限,请与管理员联系!   "));
        QCOMPARE(rights.check(key, QStringLiteral("001"), mode, entry, messages), result);
        QCOMPARE(states(), rows);
        if (refusalShown) {
            QCOMPARE(script.log().first().title, QStringLiteral("公共资料系统"));
            QCOMPARE(script.log().first().icon, int(kIconInformation));
        }
    }

    // The usage-log row: server time, operator, workstation, trimmed
    // description, system name, user name in capitals and state.
    void logRow()
    {
        const QDateTime before = conn->serverNow();
        LibraryFrame frame(LibraryProfile::of(Library::Stockvale));
        QVERIFY(frame.InitLibrary());
        QVERIFY(frame.CheckFunctionRight(QStringLiteral("GY_CurRate"), QStringLiteral("001"), 1, true, true));
        const RecordSet rs = conn->query(QStringLiteral("SELECT * FROM System_Log"));
        QCOMPARE(rs.count(), 1);
        const Row r = rs.first();
        QCOMPARE(r.string("userid"), QStringLiteral("001"));
        QCOMPARE(r.string("WorkList"), QStringLiteral("汇率设置"));
        QCOMPARE(r.string("SystemName"), QStringLiteral("仓库系统"));
        QCOMPARE(r.string("State"), QStringLiteral("进入"));
        QCOMPARE(r.string("WorkstationName"), LibraryFrame::LocalComputerName());
        QCOMPARE(r.string("NetUserName"), LibraryFrame::LocalUserName().toUpper());
        QVERIFY(r.dateTime("GeginDate") >= before.addSecs(-1));
        QVERIFY(r.dateTime("GeginDate") <= conn->serverNow().addSecs(1));
    }

    // Inside a caller's transaction the rights check and its log row are a
    // step of their own: a log row that cannot be written (an operator code
    // longer than its column) leaves the caller's transaction usable, its
    // rows stored and the check's result as it was.
    void rightsInsideATransaction_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("longOperator");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("logRows");
        QTest::newRow("check and log, row written") << 1 << false << true << 1;
        QTest::newRow("check and log, row refused") << 1 << true << true << 0;
        QTest::newRow("log only, row refused") << 2 << true << false << 0;
        QTest::newRow("check only") << 3 << true << true << 0;
    }
    void rightsInsideATransaction()
    {
        QFETCH(int, mode);
        QFETCH(bool, longOperator);
        QFETCH(bool, result);
        QFETCH(int, logRows);
        conn->exec(QStringLiteral("DELETE FROM Gy_Department WHERE DeptCode IN ('T1', 'T2')"));
        const QString op = longOperator ? QString(21, QLatin1Char('9')) : QStringLiteral("001");
        FunctionRights rights(LibraryProfile::of(Library::Rootvale), conn.get(), QStringLiteral("01"), workstation());
        {
            Transaction tx(*conn);
            conn->exec(QStringLiteral("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('T1', '甲')"));
            QCOMPARE(rights.check(QStringLiteral("Gy_CurRate"), op, mode, true, true), result);
            conn->exec(QStringLiteral("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('T2', '乙')"));
            tx.commit();
        }
        QCOMPARE(
            conn->scalar(QStringLiteral("SELECT COUNT(*) FROM Gy_Department WHERE DeptCode IN ('T1', 'T2')")).toInt(),
            2);
        QCOMPARE(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM System_Log")).toInt(), logRows);
        // Logged alone, the row that does not fit is refused without an exception.
        QCOMPARE(rights.writeLog(QStringLiteral("Gy_CurRate"), op, true), !longOperator);
    }

    // A right test that fails refuses with the library's error text; the
    // four-argument builds show their refusal whatever the message flag.
    void rightTestFails()
    {
        TestDialogScript script;
        script.message(QStringLiteral("语法错误,没有权限,请与管理员联系!   "));
        FunctionRights stock(LibraryProfile::of(Library::Stockvale), nullptr, QStringLiteral("01"), workstation());
        QVERIFY(!stock.check(QStringLiteral("Gy_Department"), QStringLiteral("001"), 1, true, true));
        QVERIFY(!stock.check(QStringLiteral("Gy_Department"), QStringLiteral("001"), 1, true, false));

        // Keepdesk tests the role given as its second argument, trimmed.
        script.message(QStringLiteral("您没有该功能的操作权限,请与管理员联系！ "));
        FunctionRights keep(LibraryProfile::of(Library::Keepdesk), conn.get(), QString(), workstation());
        QVERIFY(keep.check(QStringLiteral(" Gy_Department "), QStringLiteral(" 01 "), 1, true, false));
        QVERIFY(!keep.check(QStringLiteral("Gy_Person"), QStringLiteral("01"), 1, true, false));
        QCOMPARE(states(), QStringList {QStringLiteral("进入")});
    }

    void showMsg_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("expected");
        QTest::newRow("ok, information") << 0 << 4 << int(kAnswerOk) << 1;
        QTest::newRow("yes/no, question") << 1 << 2 << int(kAnswerNo) << 7;
        QTest::newRow("ok/cancel, no icon") << 2 << 0 << int(kAnswerCancel) << 2;
        QTest::newRow("other kind: nothing shown") << 3 << 1 << -1 << 9;
    }
    void showMsg()
    {
        QFETCH(int, kind);
        QFETCH(int, icon);
        QFETCH(int, answer);
        QFETCH(int, expected);
        TestDialogScript script;
        if (answer >= 0)
            script.message(QStringLiteral("提示"), answer);
        LibraryFrame frame(LibraryProfile::of(Library::Rootvale));
        QCOMPARE(frame.ShowMsg(QStringLiteral("提示"), kind, icon), expected);
        QCOMPARE(script.log().size(), answer >= 0 ? 1 : 0);
        if (answer >= 0) {
            QCOMPARE(script.log().first().title, QStringLiteral("公共资料系统"));
            QCOMPARE(script.log().first().icon, icon);
        }
    }

    // The answer of a plain save: done, it says so and puts the focus back in the box while
    // that is enabled; a database failure is said as rolled back and leaves the focus; any
    // other exception is the caller's, nothing said.
    void plainSave_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("boxEnabled");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::addColumn<bool>("focused");
        QTest::newRow("written") << false << true << QStringLiteral("保存完毕!") << int(kIconInformation) << true;
        QTest::newRow("written, box disabled")
            << false << false << QStringLiteral("保存完毕!") << int(kIconInformation) << false;
        QTest::newRow("rolled back") << true << true << plainSaveFailedText << int(kIconError) << false;
    }
    void plainSave()
    {
        QFETCH(bool, fails);
        QFETCH(bool, boxEnabled);
        QFETCH(QString, message);
        QFETCH(int, icon);
        QFETCH(bool, focused);
        LibraryFrame frame(LibraryProfile::of(Library::Rootvale));
        QWidget window;
        auto* other = new QLineEdit(&window);
        auto* box = new QLineEdit(&window);
        box->move(0, 40);
        box->setEnabled(boxEnabled);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        other->setFocus();
        {
            bool ran = false;
            TestDialogScript script;
            script.message(message);
            const bool saved = plainSaveAnswer(
                frame, &window,
                [&] {
                    ran = true;
                    if (fails)
                        throw DbError(DbError::Other, QStringLiteral("disk full"));
                },
                box);
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QVERIFY(ran);
            QCOMPARE(saved, !fails);
            QCOMPARE(script.log().first().icon, icon);
            QCOMPARE(box->hasFocus(), focused);
        }
        TestDialogScript silent;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, plainSaveAnswer(frame, &window, [] {
                                     throw std::runtime_error("not a database error");
                                 }));
        QVERIFY(silent.log().isEmpty());
    }

    // The dispatch table: checks, rows and messages of each kind of key.
    void dispatch()
    {
        LibraryFrame frame(LibraryProfile::of(Library::Rootvale));
        QVERIFY(frame.InitLibrary());
        SectionDispatcher d(frame);
        int made = 0;
        DispatchEntry dept = entry(QStringLiteral("Gy_Department"), [&](LibraryFrame& f) {
            ++made;
            return new FakeWindow(f.handOver().reportCode);
        });
        dept.handOver = [](HandOver& h) { h.reportCode = QStringLiteral("DEPT"); };
        d.add(dept);
        d.add(entry(QStringLiteral("Gy_CurRate")));
        DispatchEntry unchecked = entry(QStringLiteral("Gy_xjlr"));
        unchecked.checkRight = false;
        d.add(unchecked);
        d.add(entry(QStringLiteral("Gy_Person"), [](LibraryFrame&) { return new FakeWindow({}); }));
        DispatchEntry broken = entry(QStringLiteral("Gy_Broken"), [](LibraryFrame&) -> QWidget* {
            throw DbError(DbError::Other, QStringLiteral("x"));
        });
        broken.rightsKey = QStringLiteral("Gy_Department");
        d.add(broken);
        const QString notFinished = QStringLiteral("此项系统功能有待完善!");

        {   // A modal window: "进入", the window, "完成".
            TestDialogScript script;
            script.form<FakeWindow>([](FakeWindow& w) {
                QCOMPARE(w.table, QStringLiteral("DEPT"));
                w.accept();
            });
            d.Zxxymk(QStringLiteral("Gy_Department"));
        }
        QCOMPARE(made, 1);
        QCOMPARE(states(), (QStringList {"进入", "完成"}));

        conn->exec(QStringLiteral("DELETE FROM System_Log"));
        {   // Not built: "进入", then the not-finished message, no "完成".
            TestDialogScript script;
            script.message(notFinished);
            d.Zxxymk(QStringLiteral("Gy_CurRate"));
        }
        QCOMPARE(states(), QStringList {"进入"});

        conn->exec(QStringLiteral("DELETE FROM System_Log"));
        {   // No check at all, refused keys, failing windows, blanks, unknown keys.
            TestDialogScript script;
            script.message(notFinished);
            d.Zxxymk(QStringLiteral("Gy_xjlr"));
            script.message(QStringLiteral("没有此功能的操作权限,请与管理员联系!   "));
            d.Zxxymk(QStringLiteral("Gy_Person"));
            script.message(notFinished);
            d.Zxxymk(QStringLiteral("Gy_Broken"));
            d.Zxxymk(QStringLiteral("   "));
            d.Zxxymk(QStringLiteral("gy_department"));   // not a key of the table: only "完成"
            d.Zxxymk(QStringLiteral("Gy_NoSuchFunction"));
        }
        QCOMPARE(logRows().size(), 2);
        QCOMPARE(logRows().at(0).state, QStringLiteral("进入"));   // Gy_Broken checked under Gy_Department
        QCOMPARE(logRows().at(1).state, QStringLiteral("完成"));
        QCOMPARE(logRows().at(1).work, QStringLiteral("部门设置"));
        QCOMPARE(made, 1);
    }

    // A modeless window is one instance in the library, kept by its window
    // name: opened again (by its key or another key of the same window)
    // while it is open, it is shown again and brought to the front as it is,
    // not made or loaded again, and keeps its settings and caption; closed,
    // it is deleted and the next opening makes and loads it anew. Both
    // openings log "进入" and "完成". A modal window is made for each opening.
    void singleInstanceWindows()
    {
        LibraryFrame frame(LibraryProfile::of(Library::Rootvale));
        QVERIFY(frame.InitLibrary());
        SectionDispatcher d(frame);
        int made = 0;
        QString table = QStringLiteral("Gy_TransferWay");
        auto factory = [&](LibraryFrame&) {
            ++made;
            return new FakeWindow(table);
        };
        DispatchEntry dept = entry(QStringLiteral("Gy_Department"), factory, ShowMode::Modeless);
        dept.windowName = QStringLiteral("Gy_BaseSet");
        dept.caption = QStringLiteral("运输方式");
        d.add(dept);
        DispatchEntry rate = entry(QStringLiteral("Gy_CurRate"), factory, ShowMode::Modeless);
        rate.windowName = QStringLiteral("Gy_BaseSet");
        rate.caption = QStringLiteral("计量单位");
        d.add(rate);
        auto visibleWindows = [] {
            QList<FakeWindow*> open;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = qobject_cast<FakeWindow*>(w); f && f->isVisible())
                    open << f;
            return open;
        };

        d.Zxxymk(QStringLiteral("Gy_Department"));
        QPointer<QWidget> first = d.openWindow(QStringLiteral("Gy_BaseSet"));
        QVERIFY(first && first->isVisible());
        QCOMPARE(first->windowTitle(), QStringLiteral("运输方式"));

        // Another window in front; the second opening brings the open one
        // forward, even when it was hidden.
        QWidget other;
        other.show();
        other.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &other);
        first->hide();
        table = QStringLiteral("Gy_UnitSet");
        d.Zxxymk(QStringLiteral("Gy_CurRate"));
        QCOMPARE(made, 1);
        QCOMPARE(visibleWindows().size(), 1);
        QCOMPARE(visibleWindows().first(), first.data());
        QTRY_COMPARE(QApplication::activeWindow(), first.data());
        QCOMPARE(qobject_cast<FakeWindow*>(first)->table, QStringLiteral("Gy_TransferWay"));
        QCOMPARE(first->windowTitle(), QStringLiteral("运输方式"));
        QCOMPARE(states(), (QStringList {"进入", "完成", "进入", "完成"}));

        // Closed: deleted, and the next opening makes and loads a new one.
        first->close();
        QTRY_VERIFY(first.isNull());
        QVERIFY(!d.openWindow(QStringLiteral("Gy_BaseSet")));
        d.Zxxymk(QStringLiteral("Gy_CurRate"));
        QCOMPARE(made, 2);
        QPointer<QWidget> second = d.openWindow(QStringLiteral("Gy_BaseSet"));
        QVERIFY(second && second->isVisible());
        QCOMPARE(qobject_cast<FakeWindow*>(second)->table, QStringLiteral("Gy_UnitSet"));
        QCOMPARE(second->windowTitle(), QStringLiteral("计量单位"));

        // An entry that asks for a window per opening gets a new one each time.
        DispatchEntry each = entry(QStringLiteral("Gy_NoFunctionRow"), factory, ShowMode::Modeless);
        each.rightsKey = QStringLiteral("Gy_NoFunctionRow_edit");
        each.singleInstance = false;
        d.add(each);
        d.Zxxymk(QStringLiteral("Gy_NoFunctionRow"));
        d.Zxxymk(QStringLiteral("Gy_NoFunctionRow"));
        QCOMPARE(made, 4);
        QCOMPARE(visibleWindows().size(), 3);
        for (FakeWindow* w : visibleWindows())
            w->close();
        QTRY_VERIFY(second.isNull());

        // A modal window is made for each opening and deleted after it.
        SectionDispatcher m(frame);
        m.add(entry(QStringLiteral("Gy_Department"), factory));
        QList<QPointer<FakeWindow>> shown;
        {
            TestDialogScript script;
            for (int i = 0; i < 2; ++i)
                script.form<FakeWindow>([&](FakeWindow& w) {
                    shown << &w;
                    w.accept();
                });
            m.Zxxymk(QStringLiteral("Gy_Department"));
            m.Zxxymk(QStringLiteral("Gy_Department"));
        }
        QCOMPARE(made, 6);
        QCOMPARE(shown.size(), 2);
        QVERIFY(shown.at(0).isNull() && shown.at(1).isNull());
        QVERIFY(!m.openWindow(QStringLiteral("Gy_Department")));
    }

    // What the components take from a started library's frame, and from
    // Keepdesk's, which is never started: no operator or company in its
    // prints, its own builds of the shared windows.
    void contextOfAStartedLibraryAndOfKeepdesk()
    {
        setOption(QStringLiteral("cwjexsws"), QStringLiteral("3"));
        LibraryFrame stock(LibraryProfile::of(Library::Stockvale));
        QVERIFY(stock.InitLibrary());
        setOption(QStringLiteral("cwjexsws"), QStringLiteral("2"));
        const PrintProfile print = PrintProfile::of(stock);
        QCOMPARE(print.makerName(), QStringLiteral("张三"));
        QCOMPARE(print.companyName, QStringLiteral("测试公司"));
        QCOMPARE(print.messageTitle, QStringLiteral("仓库管理"));
        const HeaderBoxOptions boxes = HeaderBoxOptions::of(stock, {.enterLimit = 15});
        QCOMPARE(boxes.operatorCode, QStringLiteral("001"));
        QCOMPARE(boxes.numbers.AmountDecimals, 3);
        QCOMPARE(boxes.enterLimit, 15);
        QVERIFY(!boxes.clean.clearNonNumbers && !boxes.clean.baseDataBuild);
        const LookupContext lookups = LookupContext::of(stock);
        QCOMPARE(lookups.rowLimit, 1000);
        QCOMPARE(lookups.loginDate, QDate(2026, 3, 15));
        QVERIFY(ColumnSettingsOptions::of(stock).onlyBillSetShow);
        QVERIFY(stock.helpFile().endsWith(QStringLiteral("/ckxt.chm")));

        LibraryFrame keepdesk(LibraryProfile::of(Library::Keepdesk));
        const PrintProfile kp = PrintProfile::of(keepdesk);
        QCOMPARE(kp.makerName(), QString());
        QCOMPARE(kp.companyName, QString());
        QCOMPARE(kp.messageTitle, QStringLiteral("【ERP/R8】-系统管理"));
        QCOMPARE(ColumnSettingsOptions::of(keepdesk).layoutCode, QStringLiteral("wgxsxm"));
        QVERIFY(!GridLayoutOptions::of(keepdesk).integerAndDateFormats);
        QVERIFY_THROWS_EXCEPTION(DbError, LookupService {keepdesk});   // no connection of its own yet
        keepdesk.setConnection(std::make_shared<Connection>(inst->openAsSuite(db)));
        LookupService kl(keepdesk);
        QVERIFY(!kl.profile().buttons && kl.profile().toolbar);
    }

    // A list with its query dialog from one line of the table: the list
    // opens modeless and empty, the dialog modal over it; OK loads the list
    // with the dialog's conditions, Cancel leaves it as it is; the dialog
    // stays with the list, hidden, and shown again keeps its box.
    void listWithItsQueryDialog()
    {
        LibraryFrame frame(LibraryProfile::of(Library::Rootvale));
        QVERIFY(frame.InitLibrary());
        SectionDispatcher d(frame);
        d.add(entry(QStringLiteral("Gy_Department")));
        QVERIFY((d.setList<FakeList, FakeQuery>(QStringLiteral("Gy_Department"))));
        d.add(entry(QStringLiteral("Gy_CurRate")));
        QVERIFY((d.setList<FakeList, FakeQuery>(QStringLiteral("Gy_CurRate"))));
        QVERIFY(!(d.setList<FakeList, FakeQuery>(QStringLiteral("Gy_NoSuchKey"))));

        QPointer<FakeList> list;
        {
            TestDialogScript script;
            script.form<FakeQuery>([&](FakeQuery& q) {
                list = qobject_cast<FakeList*>(q.parentWidget());
                QVERIFY(list && list->isVisible() && list->loads.isEmpty());   // the list is up, still empty
                q.box->setText(QStringLiteral("01' OR '1'='1"));
                q.accept();
            });
            d.Zxxymk(QStringLiteral("Gy_Department"));
        }
        QCOMPARE(states(), (QStringList {"进入", "完成"}));
        QVERIFY(list && list->isVisible());
        QCOMPARE(list->loads, QStringList {"code LIKE ?|01' OR '1'='1%"});
        auto* query = qobject_cast<FakeQuery*>(list->queryDialog());
        QVERIFY(query && query->isHidden());

        // The list's query key: the dialog again, its box as it was left.
        QVERIFY(list->showQueryDialog());
        QVERIFY(query->isVisible());
        QCOMPARE(query->box->text(), QStringLiteral("01' OR '1'='1"));
        query->box->setText(QStringLiteral("02"));
        query->reject();
        QCOMPARE(list->loads.size(), 1);
        QVERIFY(list->showQueryDialog());
        query->accept();
        QCOMPARE(list->loads.last(), QStringLiteral("code LIKE ?|02%"));
        list->close();
        QTRY_VERIFY(list.isNull());   // the dialog goes with it

        conn->exec(QStringLiteral("DELETE FROM System_Log"));
        {   // A key given its pair later; Cancel opens an empty list.
            TestDialogScript script;
            script.form<FakeQuery>([&](FakeQuery& q) {
                list = qobject_cast<FakeList*>(q.parentWidget());
                q.reject();
            });
            d.Zxxymk(QStringLiteral("Gy_CurRate"));
        }
        QCOMPARE(states(), (QStringList {"进入", "完成"}));
        QVERIFY(list && list->loads.isEmpty());
        list->close();
        QTRY_VERIFY(list.isNull());
    }

    // A key given its entry window later: the window is opened on the hand-over the key sets, a
    // new document or the document named, before it is shown; a key not in the table is refused.
    void entryWindowOnTheHandOver_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("id");
        QTest::newRow("new document") << QStringLiteral("1") << QString();
        QTest::newRow("a document named") << QStringLiteral("2") << QStringLiteral("47");
    }
    void entryWindowOnTheHandOver()
    {
        QFETCH(QString, mode);
        QFETCH(QString, id);
        LibraryFrame frame(LibraryProfile::of(Library::Rootvale));
        QVERIFY(frame.InitLibrary());
        SectionDispatcher d(frame);
        DispatchEntry e = entry(QStringLiteral("Gy_Department"));
        e.handOver = [&](HandOver& h) {
            h.openMode = mode;
            h.openId = id;
        };
        d.add(e);
        QVERIFY(d.setEntryWindow<FakeEntry>(QStringLiteral("Gy_Department")));
        QVERIFY(!d.setEntryWindow<FakeEntry>(QStringLiteral("Gy_NoSuchKey")));
        TestDialogScript script;
        script.form<FakeEntry>([&](FakeEntry& w) {
            QCOMPARE(w.openedOn, mode + QLatin1Char('/') + id);
            QVERIFY(!w.openedShown);
            w.accept();
        });
        d.Zxxymk(QStringLiteral("Gy_Department"));
        QVERIFY2(script.finished(), qPrintable(script.report()));
    }

    // A list opened again while it is open: the same list is shown again and
    // its own query dialog is shown modally again, its boxes as
    // they were left (also when the list's query key had shown it); the
    // "完成" row follows the dialog. Closed, the list and its dialog go, and
    // the next opening makes both anew, the new list empty until its dialog
    // loads it.
    void listOpenedAgain()
    {
        LibraryFrame frame(LibraryProfile::of(Library::Rootvale));
        QVERIFY(frame.InitLibrary());
        SectionDispatcher d(frame);
        d.add(entry(QStringLiteral("Gy_Department")));
        QVERIFY((d.setList<FakeList, FakeQuery>(QStringLiteral("Gy_Department"))));

        QPointer<FakeList> list;
        QPointer<FakeQuery> query;
        {
            TestDialogScript script;
            script.form<FakeQuery>([&](FakeQuery& q) {
                query = &q;
                list = qobject_cast<FakeList*>(q.parentWidget());
                q.box->setText(QStringLiteral("01"));
                q.accept();
            });
            d.Zxxymk(QStringLiteral("Gy_Department"));
        }
        QVERIFY(list && list->isVisible());
        QCOMPARE(d.openWindow(QStringLiteral("Gy_Department")), list.data());

        for (int opening = 0; opening < 2; ++opening) {
            if (opening == 0)
                list->hide();
            else
                QVERIFY(list->showQueryDialog());   // left up by the list's query key
            const qsizetype before = states().size();
            TestDialogScript script;
            script.form<FakeQuery>([&](FakeQuery& q) {
                QCOMPARE(&q, query.data());
                QVERIFY(q.isModal() && list->isVisible());
                QCOMPARE(q.box->text(), opening == 0 ? QStringLiteral("01") : QStringLiteral("02"));
                QCOMPARE(states().mid(before), QStringList {"进入"});
                q.box->setText(QStringLiteral("02"));
                q.accept();
            });
            d.Zxxymk(QStringLiteral("Gy_Department"));
            QCOMPARE(states().mid(before), (QStringList {"进入", "完成"}));
        }
        QCOMPARE(list->loads, (QStringList {"code LIKE ?|01%", "code LIKE ?|02%", "code LIKE ?|02%"}));
        QCOMPARE(query->parentWidget(), list.data());
        int lists = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            lists += qobject_cast<FakeList*>(w) && w->isVisible();
        QCOMPARE(lists, 1);

        list->close();
        QTRY_VERIFY(list.isNull());
        QVERIFY(query.isNull());
        {
            TestDialogScript script;
            script.form<FakeQuery>([&](FakeQuery& q) {
                QVERIFY(q.box->text().isEmpty());
                list = qobject_cast<FakeList*>(q.parentWidget());
                QVERIFY(list && list->loads.isEmpty());
                q.box->setText(QStringLiteral("03"));
                q.accept();
            });
            d.Zxxymk(QStringLiteral("Gy_Department"));
        }
        QVERIFY(list && list->isVisible());
        QCOMPARE(list->loads, QStringList {"code LIKE ?|03%"});
        list->close();
        QTRY_VERIFY(list.isNull());
    }

    // The wait window tells that the module is not built, once, and goes;
    // for its one known code it opens the module's window instead.
    void waitWindow()
    {
        LibraryFrame frame(LibraryProfile::of(Library::Stockvale));
        {
            TestDialogScript script;
            script.message(QStringLiteral("此功能模块有待完善!"));
            frame.handOver().seed = QStringLiteral("c_other");
            QPointer<XT_FrmWaitMess> w = new XT_FrmWaitMess(frame);
            w->show();
            QTRY_VERIFY(w.isNull());
            QCOMPARE(script.log().first().icon, int(kIconError));
        }
        {
            TestDialogScript script;
            script.form<FakeWindow>({});
            frame.handOver().seed = XT_FrmWaitMess::kModuleCode;
            QPointer<XT_FrmWaitMess> w = new XT_FrmWaitMess(frame);
            w->setModuleWindow([](LibraryFrame&) { return new FakeWindow({}); });
            w->show();
            QTRY_VERIFY(w.isNull());
            QTRY_COMPARE(script.pending(), 0);
        }
    }

    void nextNumericCode_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("next");
        QTest::newRow("numbers and a letter code") << QStringList {"001", "002", "A01"} << "003";
        QTest::newRow("empty table") << QStringList {} << "001";
        QTest::newRow("only letter codes") << QStringList {"AB"} << "001";
        QTest::newRow("number not whole") << QStringList {"001", "1.5"} << "";
        QTest::newRow("exponent") << QStringList {"1e3"} << "";
        QTest::newRow("blanks around") << QStringList {" 9 ", "010"} << "011";
    }
    void nextNumericCode()
    {
        QFETCH(QStringList, codes);
        QFETCH(QString, next);
        conn->exec(QStringLiteral("DELETE FROM Sys_Group"));
        for (const QString& c : codes)
            conn->exec(QStringLiteral("INSERT INTO Sys_Group (GroupCode, GroupName) VALUES (?, 'g')"), {c});
        {
            Transaction tx(*conn);
            QCOMPARE(
                NextNumericCode(*conn, QStringLiteral("sys_group"), QStringLiteral("groupcode"), QStringLiteral("000")),
                next);
            tx.commit();
        }
        QCOMPARE(NextNumericCode(*conn, QStringLiteral("sys_group; DROP TABLE x"), QStringLiteral("groupcode"),
                                 QStringLiteral("000")),
                 QString());
        conn->exec(QStringLiteral("DELETE FROM Sys_Group"));
    }

    void fillSysCodeCombo()
    {
        conn->exec(
            QStringLiteral("UPDATE gy_syscode SET isuse = 0 WHERE syscode = (SELECT MIN(syscode) FROM gy_syscode)"));
        const RecordSet used = conn->query(
            QStringLiteral("SELECT syscode, sysnumb, sysname FROM gy_syscode WHERE isuse = 1 ORDER BY sysnumb"));
        QComboBox combo;
        combo.addItem(QStringLiteral("old"));
        FillSysCodeCombo(combo, *conn);
        conn->exec(QStringLiteral("UPDATE gy_syscode SET isuse = 1"));
        QVERIFY(used.count() > 0);
        QCOMPARE(combo.count(), used.count());
        const Row first = used.first();
        QCOMPARE(combo.itemText(0), first.string("sysnumb").trimmed() + " " + first.string("sysname").trimmed());
        QCOMPARE(combo.itemData(0).toString(), "@" + first.string("syscode").trimmed());
        QVERIFY(!combo.isEditable());
    }

    // KF_SP_Xthelp: the lookup's stored query narrowed to one column value,
    // which the lookup binds as its condition; a code without a lookup gives
    // nothing, a column that is no plain name is refused.
    void queryXtHelp()
    {
        conn->exec(QStringLiteral("DELETE FROM xt_tyhelp WHERE help_code = 'T_czy'"));
        conn->exec(QStringLiteral("INSERT INTO xt_tyhelp (help_code, sql_string) VALUES ('T_czy', ?)"),
                   {QStringLiteral("SELECT czybm, czymc FROM Gy_Czygl WHERE czymc LIKE @ ORDER BY czybm;")});
        LibraryFrame frame(LibraryProfile::of(Library::Rootvale));
        QVERIFY(frame.InitLibrary());
        auto rows = [&](const QString& value) {
            frame.QueryXtHelp(QStringLiteral(" T_czy "), QStringLiteral("czybm"), value).applyTo(frame.handOver());
            const BoundQuery q = bindLookupQuery(frame.handOver().queryOverride, QString(), frame.handOver().condition);
            return frame.connection().runStoredSelect(q.sql, q.params);
        };
        QCOMPARE(rows(QStringLiteral("001' OR '1'='1")).count(), 0);
        const RecordSet mine = rows(QStringLiteral(" 001 "));
        QCOMPARE(mine.count(), 1);
        QCOMPARE(mine.first().string("czymc"), QStringLiteral("张三"));
        QVERIFY(frame.QueryXtHelp(QStringLiteral("NoSuchLookup"), QStringLiteral("czybm"), {}).isEmpty());
        QVERIFY_THROWS_EXCEPTION(
            DbError,
            frame.QueryXtHelp(QStringLiteral("T_czy"), QStringLiteral("czybm = czybm --"), QStringLiteral("1")));
    }

    // KF_SP_Xthelp narrows a lookup only by what its rows carry: a warehouse lookup asked for an
    // operator's share lists the warehouses granted to the operator, a lookup whose rows carry
    // no such column is left to its own query (none given back) instead of a query that cannot run.
    void queryXtHelpByWhatTheRowsCarry_data()
    {
        QTest::addColumn<QString>("lookup");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("listed");   // the codes the lookup lists ("own": no query given)
        const QStringList own {QStringLiteral("own")};
        QTest::newRow("warehouses by operator") << "T_wh"
                                                << "czybm"
                                                << "001" << QStringList {"TW1", "TW3"};
        QTest::newRow("warehouses by operator, none granted") << "T_wh"
                                                              << "czybm"
                                                              << "T8" << QStringList();
        QTest::newRow("warehouses by their own column") << "T_wh"
                                                        << "WHCODE"
                                                        << "TW2" << QStringList {"TW2"};
        QTest::newRow("warehouses by a column they lack") << "T_wh"
                                                          << "mnumber"
                                                          << "M1" << own;
        QTest::newRow("departments by warehouse") << "T_dept"
                                                  << "whcode"
                                                  << "TW1" << own;
        QTest::newRow("departments by warehouse, none chosen") << "T_dept"
                                                               << "whcode"
                                                               << "" << own;
        QTest::newRow("departments by operator") << "T_dept"
                                                 << "czybm"
                                                 << "001" << own;
    }
    void queryXtHelpByWhatTheRowsCarry()
    {
        QFETCH(QString, lookup);
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QStringList, listed);
        Connection& c = *conn;
        c.exec(QStringLiteral("DELETE FROM xt_tyhelp WHERE help_code IN ('T_wh', 'T_dept')"));
        c.exec(QStringLiteral("INSERT INTO xt_tyhelp (help_code, sql_string) VALUES ('T_wh', ?)"),
               {QStringLiteral("SELECT WhCode, WhName FROM Gy_Warehouse WHERE WhCode LIKE @ AND WhCode LIKE 'TW%' "
                               "ORDER BY WhCode")});
        c.exec(
            QStringLiteral("INSERT INTO xt_tyhelp (help_code, sql_string) VALUES ('T_dept', ?)"),
            {QStringLiteral("SELECT DeptCode, DeptName FROM Gy_Department WHERE DeptCode LIKE @ ORDER BY DeptCode")});
        c.exec(QStringLiteral("DELETE FROM Gy_Whlimit WHERE whcode LIKE 'TW%'"));
        c.exec(QStringLiteral("DELETE FROM Gy_Warehouse WHERE WhCode LIKE 'TW%'"));
        for (const char* wh : {"TW1", "TW2", "TW3"})
            c.exec(QStringLiteral("INSERT INTO Gy_Warehouse (WhCode, WhName) VALUES (?, ?)"),
                   {QString::fromLatin1(wh), QStringLiteral("仓库") + QString::fromLatin1(wh)});
        c.exec(QStringLiteral("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('001', 'TW1'), ('001', 'TW3')"));
        LibraryFrame frame(LibraryProfile::of(Library::Rootvale));
        QVERIFY(frame.InitLibrary());
        const XtHelpQuery q = frame.QueryXtHelp(lookup, column, value);
        if (listed == QStringList {QStringLiteral("own")}) {
            QVERIFY2(q.isEmpty(), qPrintable(q.query));
            return;
        }
        QVERIFY(!q.isEmpty());
        const BoundQuery b = bindLookupQuery(q.query, QString(), q.condition);
        QStringList codes;
        for (const Row& r : frame.connection().runStoredSelect(b.sql, b.params))
            codes << r.string(0).trimmed();
        QCOMPARE(codes, listed);
    }
};

QTEST_MAIN(TstFrame)
#include "tst_frame.moc"
