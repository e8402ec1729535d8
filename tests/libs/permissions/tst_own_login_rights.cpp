// The permissions library's rights windows saving as the operator's own server login
// (PostgreSQL), whose role may not write the rights' tables: they write through the
// server's functions, which let him when his role holds the window's right (the group
// rights: when he is the account set's administrator), and refuse him otherwise, which the
// window shows as its failed save, writing nothing. On SQLite there is no login of his own
// and the windows save as they always did.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include "common/documents/rights/rights_store.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/plain_save_answer.h"
#include "common/windows/rights/older_scheme.h"
#include "common/windows/rights/rights_forms.h"
#include "database/server/operator_grants.h"
#include "database/account/operator_roles.h"
#include "platform/db/held_login.h"
#include "platform/admin/login_roles.h"
#include "platform/admin/scram.h"
#include "platform/db/engine_sql.h"
#include "platform/db/install_settings.h"
#include "libs/permissions/qx_public.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/host/host.h"
#include "platform/db/quoting.h"
#include "shell/data/login_road.h"
#include "tests/support/installation.h"
#include "tests/support/library_fixture.h"
#include "tests/support/test_server.h"

using namespace qorv;

namespace {

enum class Window { Group, Role, Operator };

// What Keepdesk's older user and group windows write.
enum class Older { AddUser, EditUser, DeleteUser, AddGroup, EditGroup, DeleteGroup, UserRights, GroupRights };

}   // namespace

Q_DECLARE_METATYPE(Window)
Q_DECLARE_METATYPE(Older)

class TstOwnLoginRights : public QObject, public test::LibraryFixture
{
    Q_OBJECT

    rights::RightsContext gatevale()
    {
        LibraryFrame& frame = gatevale::gatevaleFrame();
        return rights::RightsContext {&frame, frame.sharedConnection(), true};
    }

    int count(const QString& sql, const QVariantList& params = {}) { return conn->scalar(sql, params).toInt(); }

    // Adds a record with `code` in the window (an operator with `password`), expecting
    // `message` from its save.
    void addIn(Window window, const QString& code, const QString& message,
               const QString& password = QStringLiteral("pw"))
    {
        const QString name = QStringLiteral("名") + code;
        TestDialogScript script;
        script.message(message);
        switch (window) {
        case Window::Group: {
            rights::BS_Set_GroupFrm f(gatevale());
            f.StartAdd();
            f.LrText[0]->setText(code);
            f.LrText[1]->setText(name);
            f.BcCommand->click();
            break;
        }
        case Window::Role: {
            rights::BS_Set_RoleFrm f(gatevale());
            f.StartAdd();
            f.LrText[0]->setText(code);
            f.LrText[1]->setText(name);
            f.BcCommand->click();
            break;
        }
        case Window::Operator: {
            rights::BS_Set_OperatorFrm f(gatevale());
            f.StartAdd();
            f.LrText[0]->setText(code);
            f.LrText[1]->setText(name);
            f.LrText[2]->setText(password);
            f.LrText[3]->setText(password);
            f.RoleCombo->setCurrentIndex(f.RoleCombo->findData(QStringLiteral("01")));
            f.BcCommand->click();
            break;
        }
        }
        QVERIFY2(script.finished(), qPrintable(script.report()));
    }

    int stored(Window window, const QString& code)
    {
        switch (window) {
        case Window::Group: return count(QStringLiteral("SELECT COUNT(*) FROM Sys_Group WHERE GroupCode = ?"), {code});
        case Window::Role: return count(QStringLiteral("SELECT COUNT(*) FROM Sys_Role WHERE RoleCode = ?"), {code});
        case Window::Operator: return count(QStringLiteral("SELECT COUNT(*) FROM Gy_Czygl WHERE czybm = ?"), {code});
        }
        return -1;
    }

    // The older windows on the same connection as Gatevale's, his own login on a server.
    rights::RightsContext keepdesk()
    {
        LibraryFrame& frame = gatevale::gatevaleFrame();
        return rights::RightsContext {&frame, frame.sharedConnection(), false};
    }

    // The row of the users and groups list whose entry is `key` (a user's code, a group's name).
    static int rowOf(QTableWidget* list, const QString& key, bool users)
    {
        for (int r = 0; r < list->rowCount(); ++r)
            if ((users ? list->item(r, 0)->data(Qt::UserRole).toString() : list->item(r, 0)->text()) == key)
                return r;
        return -1;
    }

    // Does `what` in its window with the records of `n`; with `refused` the server's refusal
    // is expected as the window's failure message (the suite's refusal of the right).
    void runOlder(Older what, const QString& n, bool refused)
    {
        TestDialogScript script;
        const QString user = QStringLiteral("U") + n, group = QStringLiteral("组") + n;
        switch (what) {
        case Older::AddUser:
        case Older::AddGroup: {
            const bool users = what == Older::AddUser;
            rights::Frm_NewUser dlg(keepdesk(), users ? rights::Frm_NewUser::NewUser : rights::Frm_NewUser::NewGroup);
            if (users) {
                dlg.UserCode->setText(user);
                dlg.UserName->setText(QStringLiteral("用") + n);
                dlg.Password->setText(QStringLiteral("pw"));
                dlg.Verify->setText(QStringLiteral("pw"));
            } else {
                dlg.GroupName->setText(group);
            }
            QListWidget* other = users ? dlg.List4 : dlg.List2;
            QVERIFY(other->count() > 0);
            other->setCurrentRow(0);
            emit other->itemDoubleClicked(other->item(0));   // the first group, or the first user, joins
            if (refused)
                script.message(QStringLiteral("你没有使用此功能的权限!"));
            QCOMPARE(dlg.save(), !refused);
            break;
        }
        case Older::EditUser:
        case Older::EditGroup: {
            const bool users = what == Older::EditUser;
            rights::Frm_NewUser dlg(keepdesk(), users ? rights::Frm_NewUser::EditUser : rights::Frm_NewUser::EditGroup,
                                    users ? QStringLiteral("U0") : QStringLiteral("组0"));
            (users ? dlg.UserExplain : dlg.GroupExplain)->setText(QStringLiteral("说明") + n);
            if (refused)
                script.message(QStringLiteral("你没有使用此功能的权限!"));
            QCOMPARE(dlg.save(), !refused);
            break;
        }
        case Older::DeleteUser:
        case Older::DeleteGroup: {
            const bool users = what == Older::DeleteUser;
            rights::Frm_GroupUser list(keepdesk());
            QTableWidget* entries = users ? list.ListView1 : list.ListView2;
            const int row = rowOf(entries, users ? user : group, users);
            QVERIFY(row >= 0);
            entries->setCurrentCell(row, 0);
            script.message(users ? QStringLiteral("你是否要删除此用户？  ") : QStringLiteral("你是否要删除此组？  "),
                           kAnswerYes);
            if (refused)
                script.message(QStringLiteral("你没有使用此功能的权限!"));
            list.deleteSelected(users);
            QCOMPARE(rowOf(entries, users ? user : group, users) < 0, !refused);
            break;
        }
        case Older::UserRights:
        case Older::GroupRights: {
            const bool users = what == Older::UserRights;
            rights::Frm_Authorization dlg(keepdesk(), users ? QLatin1Char('U') : QLatin1Char('G'),
                                          users ? QStringLiteral("U0") : QStringLiteral("组0"));
            dlg.listNode(QString());
            QVERIFY(dlg.ListView1->rowCount() > 0);
            dlg.selectAll(true);
            if (refused)
                script.message(QStringLiteral("你没有使用此功能的权限!"));
            QCOMPARE(dlg.Auth_Sq(), !refused);
            break;
        }
        }
        QVERIFY2(script.finished(), qPrintable(script.report()));
    }

    // Whether what `what` writes for `n` is stored.
    bool olderWritten(Older what, const QString& n)
    {
        const QString user = QStringLiteral("U") + n, group = QStringLiteral("组") + n;
        switch (what) {
        case Older::AddUser:
            return count(QStringLiteral("SELECT COUNT(*) FROM System_UserGroupInfo i JOIN Gy_Czygl c "
                                        "ON c.czybm = i.UserId WHERE c.czybm = ?"),
                         {user})
                == 1;
        case Older::AddGroup:
            return count(QStringLiteral("SELECT COUNT(*) FROM System_UserGroupInfo i JOIN System_UserGroup g "
                                        "ON g.Groupid = i.GroupId WHERE g.GroupName = ?"),
                         {group})
                == 1;
        case Older::EditUser:
            return count(QStringLiteral("SELECT COUNT(*) FROM Gy_Czygl WHERE czybm = 'U0' AND Explain = ?"),
                         {QStringLiteral("说明") + n})
                == 1;
        case Older::EditGroup:
            return count(
                       QStringLiteral("SELECT COUNT(*) FROM System_UserGroup WHERE GroupName = '组0' AND Explain = ?"),
                       {QStringLiteral("说明") + n})
                == 1;
        case Older::DeleteUser:
            return count(QStringLiteral("SELECT COUNT(*) FROM Gy_Czygl WHERE czybm = ?"), {user}) == 0;
        case Older::DeleteGroup:
            return count(QStringLiteral("SELECT COUNT(*) FROM System_UserGroup WHERE GroupName = ?"), {group}) == 0;
        case Older::UserRights:
            return conn->scalar(QStringLiteral("SELECT AuthorityID FROM Gy_Czygl WHERE czybm = 'U0'"))
                .toString()
                .contains(QLatin1Char('1'));
        case Older::GroupRights:
            return conn->scalar(QStringLiteral("SELECT AuthorityID FROM System_UserGroup WHERE GroupName = '组0'"))
                .toString()
                .contains(QLatin1Char('1'));
        }
        return false;
    }

    // No user or group of the older windows' tests is left, nor the password an added user's
    // login waits for.
    void clearOlder()
    {
        conn->exec(QStringLiteral("DELETE FROM System_UserGroupInfo"));
        conn->exec(QStringLiteral("DELETE FROM System_UserGroup"));
        conn->exec(QStringLiteral("DELETE FROM Gy_Czygl WHERE czybm LIKE 'U%'"));
        if (inst->isPostgres())
            conn->exec(QStringLiteral("DELETE FROM Xt_PendingLogin WHERE czybm LIKE 'U%'"));
    }

    // The records the older windows work on, as the owner writes them: user U0 and group 组0,
    // and for `n` a user and a group to delete; no rights strings.
    void olderRecords(const QString& n)
    {
        clearOlder();
        conn->exec(QStringLiteral("INSERT INTO Gy_Czygl (czybm, czymc, RoleCode) VALUES ('U0', '用0', '01'), "
                                  "(?, ?, '01')"),
                   {QStringLiteral("U") + n, QStringLiteral("删") + n});
        conn->exec(QStringLiteral("INSERT INTO System_UserGroup (GroupName, Explain) VALUES ('组0', ''), (?, '')"),
                   {QStringLiteral("组") + n});
        conn->exec(QStringLiteral("UPDATE Gy_Czygl SET AuthorityID = NULL"));
    }

private slots:
    void initTestCase()
    {
        openAccountSetAs(QStringLiteral("DBRIGHTSOWN"), QStringLiteral("张三"), QStringLiteral("会计"));
        conn->exec(QStringLiteral("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('D1', ?)"),
                   {QStringLiteral("仓库部")});
        conn->exec(QStringLiteral("UPDATE Gy_Czygl SET ManagerFlag = 0 WHERE czybm = '001'"));
        saveOwnLogin();
        QString error;
        QVERIFY2(gatevale::gatevaleFrame().InitLibrary(&error), qPrintable(error));
    }
    void cleanupTestCase() { closeAccountSet(); }
    void init() { conn->exec(QStringLiteral("UPDATE Gy_Czygl SET ManagerFlag = 0 WHERE czybm = '001'")); }

    void libraryWorksAsHisLogin()
    {
        if (!inst->isPostgres())
            QSKIP("the operator's own login: PostgreSQL");
        QCOMPARE(gatevale().conn().scalar(QStringLiteral("SELECT xt_login_operator()")).toString().trimmed(),
                 QStringLiteral("001"));
    }

    // With the window's right his add saves; without it the server refuses and the window says
    // its save failed, nothing written; as the account set's administrator he saves without it.
    void maintenanceWindowSaves_data()
    {
        QTest::addColumn<Window>("window");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("groups") << Window::Group << QStringLiteral("OpAcc_BS_Group") << QStringLiteral("G");
        QTest::newRow("roles") << Window::Role << QStringLiteral("OpAcc_BS_Role") << QStringLiteral("R");
        QTest::newRow("operators") << Window::Operator << QStringLiteral("OpAcc_BS_Operator") << QStringLiteral("P");
    }
    void maintenanceWindowSaves()
    {
        QFETCH(Window, window);
        QFETCH(QString, right);
        QFETCH(QString, prefix);
        grantOnly({right});
        addIn(window, prefix + QStringLiteral("1"), QStringLiteral("保存完毕!"));
        QCOMPARE(stored(window, prefix + QStringLiteral("1")), 1);
        if (!inst->isPostgres())
            return;
        grantOnly({});
        addIn(window, prefix + QStringLiteral("2"), plainSaveFailedText);
        QCOMPARE(stored(window, prefix + QStringLiteral("2")), 0);
        conn->exec(QStringLiteral("UPDATE Gy_Czygl SET ManagerFlag = 1 WHERE czybm = '001'"));
        addIn(window, prefix + QStringLiteral("3"), QStringLiteral("保存完毕!"));
        QCOMPARE(stored(window, prefix + QStringLiteral("3")), 1);
        grantOnly({right});
    }

    // Keepdesk's older user and group windows: with the operator window's right each save,
    // delete and rights string is written; without it the server refuses, the window shows the
    // suite's refusal "你没有使用此功能的权限!" and nothing is written; the account set's
    // administrator passes without it. On SQLite they write as they always did.
    void olderWindowsSave_data()
    {
        QTest::addColumn<Older>("what");
        QTest::newRow("add user") << Older::AddUser;
        QTest::newRow("edit user") << Older::EditUser;
        QTest::newRow("delete user") << Older::DeleteUser;
        QTest::newRow("add group") << Older::AddGroup;
        QTest::newRow("edit group") << Older::EditGroup;
        QTest::newRow("delete group") << Older::DeleteGroup;
        QTest::newRow("user's rights") << Older::UserRights;
        QTest::newRow("group's rights") << Older::GroupRights;
    }
    void olderWindowsSave()
    {
        QFETCH(Older, what);
        const bool adds = what == Older::AddUser || what == Older::AddGroup;
        // An add writes the records of "1"; the others work on records made for them.
        olderRecords(adds ? QStringLiteral("9") : QStringLiteral("1"));
        grantOnly({QStringLiteral("OpAcc_BS_Operator")});
        runOlder(what, QStringLiteral("1"), false);
        QVERIFY(olderWritten(what, QStringLiteral("1")));
        if (!inst->isPostgres()) {
            clearOlder();
            return;
        }
        olderRecords(adds ? QStringLiteral("9") : QStringLiteral("2"));
        grantOnly({QStringLiteral("OpAcc_BS_Group"), QStringLiteral("OpAcc_RS_Group")});
        runOlder(what, QStringLiteral("2"), true);
        QVERIFY(!olderWritten(what, QStringLiteral("2")));
        if (adds)
            QCOMPARE(count(QStringLiteral("SELECT (SELECT COUNT(*) FROM Gy_Czygl WHERE czybm = 'U2') + "
                                          "(SELECT COUNT(*) FROM System_UserGroup WHERE GroupName = '组2')")),
                     0);
        olderRecords(adds ? QStringLiteral("9") : QStringLiteral("3"));
        conn->exec(QStringLiteral("UPDATE Gy_Czygl SET ManagerFlag = 1 WHERE czybm = '001'"));
        runOlder(what, QStringLiteral("3"), false);
        QVERIFY(olderWritten(what, QStringLiteral("3")));
        clearOlder();
        grantOnly({});
    }

    // As his own login the older properties dialog changes his own password, and his server
    // login's follows it; another user's it may not change (that user's server login could not
    // follow): the dialog shows the server's refusal and the stored password stays.
    void olderUserPasswords()
    {
        if (!inst->isPostgres())
            QSKIP("the operator's own login: PostgreSQL");
        olderRecords(QStringLiteral("1"));
        grantOnly({QStringLiteral("OpAcc_BS_Operator")});
        const auto changeTo = [&](const QString& code, const QString& password, bool refused) {
            rights::Frm_NewUser dlg(keepdesk(), rights::Frm_NewUser::EditUser, code);
            TestDialogScript script;
            script.form<rights::Form_Userpassword>([&](rights::Form_Userpassword& f) {
                f.Password->setText(password);
                f.Verify->setText(password);
                f.Command1->click();
            });
            dlg.Command4->click();
            if (refused)
                script.message(QStringLiteral("你没有使用此功能的权限!"));
            QCOMPARE(dlg.save(), !refused);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        };
        const QString czmm = QStringLiteral("SELECT czmm FROM Gy_Czygl WHERE czybm = ?");
        const QString before = conn->scalar(czmm, {QStringLiteral("U0")}).toString();
        changeTo(QStringLiteral("U0"), QStringLiteral("x1"), true);
        QCOMPARE(conn->scalar(czmm, {QStringLiteral("U0")}).toString(), before);

        changeTo(QStringLiteral("001"), QStringLiteral("new-pw"), false);
        QVERIFY(
            rights::passwordMatches(conn->scalar(czmm, {QStringLiteral("001")}).toString(), QStringLiteral("new-pw")));
        {
            Connection own = Connection::open(inst->connectionText(db), account::operatorRoleName(db, "001"),
                                              ownLoginPassword("new-pw"), inst->settings());
            QCOMPARE(own.scalar(QStringLiteral("SELECT xt_login_operator()")).toString().trimmed(),
                     QStringLiteral("001"));
        }
        changeTo(QStringLiteral("001"), QStringLiteral("pw"), false);
        clearOlder();
        grantOnly({});
    }

    // The login window's road for operator `code` with `password`, the account set read as the
    // installation file names it: his own login opened with the password typed, or refused.
    std::optional<Connection> loggedIn(const QString& code, const QString& password)
    {
        Connection window = inst->openAsSuite(db);
        shell::LoginRequest request;
        request.connectionText = inst->connectionText(db);
        request.database = db;
        request.operatorCode = code;
        request.password = password;
        request.hostName = localHostName();
        shell::LoginOutcome done = shell::logIn(window, request);
        if (done.why != shell::Refusal::None)
            return std::nullopt;
        if (!done.own)
            return std::nullopt;
        shell::endLogin(*done.own, done.token);
        return std::move(done.own);
    }

    // An operator added by the account set's administrator's own login, or by one whose role
    // holds the operator window's right, logs in at once with the password typed for him, as
    // his own login; nothing waits for the administrator. Deleted, his login keeps nothing; a
    // new operator given his code gets that login with his own password, at once again.
    void addedOperatorLogsInAtOnce_data()
    {
        QTest::addColumn<bool>("manager");
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<QString>("code");
        QTest::newRow("the administrator") << true << QStringList() << QStringLiteral("P8");
        QTest::newRow("the operator window's right")
            << false << QStringList {QStringLiteral("OpAcc_BS_Operator")} << QStringLiteral("P9");
    }
    void addedOperatorLogsInAtOnce()
    {
        if (!inst->isPostgres())
            QSKIP("the operator's own login: PostgreSQL");
        QFETCH(bool, manager);
        QFETCH(QStringList, rights);
        QFETCH(QString, code);
        if (manager)
            conn->exec(QStringLiteral("UPDATE Gy_Czygl SET ManagerFlag = 1 WHERE czybm = '001'"));
        grantOnly(rights);
        addIn(Window::Operator, code, QStringLiteral("保存完毕!"));
        QVERIFY(!loggedIn(code, QStringLiteral("wrong")));
        std::optional<Connection> own = loggedIn(code, QStringLiteral("pw"));
        QVERIFY(own);
        QCOMPARE(own->scalar(QStringLiteral("SELECT xt_login_operator()")).toString().trimmed(), code);
        // The company window's functions, in the system database, are his as well.
        QVERIFY(own->scalar(QStringLiteral("SELECT has_database_privilege(session_user, ?, 'CONNECT')"),
                            {inst->settings().physicalDatabaseName(test::Installation::systemDatabaseName())})
                    .toBool());
        own.reset();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Xt_PendingLogin")), 0);
        {
            Connection admin = inst->openAsAdmin(db);
            QCOMPARE(account::givePendingLogins(admin), QStringList());
        }

        {
            rights::BS_Set_OperatorFrm f(gatevale());
            QVERIFY(f.selectCode(code));
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerOk);
            f.DeleteRecord();
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(stored(Window::Operator, code), 0);
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 Connection::open(inst->connectionText(db), account::operatorRoleName(db, code),
                                                  ownLoginPassword("pw"), inst->settings()));
        addIn(Window::Operator, code, QStringLiteral("保存完毕!"), QStringLiteral("pw2"));
        own = loggedIn(code, QStringLiteral("pw2"));
        QVERIFY(own);
        QCOMPARE(own->scalar(QStringLiteral("SELECT xt_login_operator()")).toString().trimmed(), code);
        QVERIFY(!loggedIn(code, QStringLiteral("pw")));
        grantOnly({});
    }

    // Called directly, as psql would, the functions that make an added operator's login refuse
    // (42501) a clerk whose role lacks the operator window's right, and, for one who holds it,
    // every login the installation did not make as a left login of this account set's
    // operators: the login keeps its password and its note.
    void addedLoginRefusedOnTheServer_data()
    {
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<QString>("target");   // the login's name after the account set's "$"
        QTest::addColumn<QString>("note");     // made by the superuser with this note; "-": not made
        QTest::addColumn<bool>("throughAccountSet");
        const QStringList right {QStringLiteral("OpAcc_BS_Operator")};
        QTest::newRow("clerk, the account set's function") << QStringList() << "p7"
                                                           << "-" << true;
        QTest::newRow("clerk, the owner's function") << QStringList() << "p7"
                                                     << "-" << false;
        QTest::newRow("a login nobody of ours made") << right << "zz_out"
                                                     << "" << false;
        QTest::newRow("another account set's operator") << right << "zz_oth"
                                                        << "qorv-operator:elsewhere" << false;
        QTest::newRow("a working operator's login") << right << "001"
                                                    << "-" << false;
        QTest::newRow("not of the account set's shape") << right << ""
                                                        << "-" << false;
    }
    void addedLoginRefusedOnTheServer()
    {
        if (!inst->isPostgres())
            QSKIP("the operator's own login: PostgreSQL");
        QFETCH(QStringList, rights);
        QFETCH(QString, target);
        QFETCH(QString, note);
        QFETCH(bool, throughAccountSet);
        const InstallSettings& settings = inst->settings();
        const QString role = target.isEmpty() ? settings.physicalRoleName(InstallSettings::suiteUser())
                                              : settings.physicalRoleName(account::operatorRoleName(db, target));
        conn->exec(QStringLiteral("INSERT INTO Gy_Czygl (czybm, czymc, RoleCode) VALUES ('P7', '名P7', '01') "
                                  "ON CONFLICT DO NOTHING"));
        Connection superuser = Connection::openPostgres(test::superuserParams());
        if (note != QLatin1String("-")) {
            superuser.exec(superuser
                               .scalar(QStringLiteral("SELECT format('CREATE ROLE %I LOGIN PASSWORD %L', ?::text, "
                                                      "?::text)"),
                                       {role, scramSha256Verifier(QStringLiteral("theirs"))})
                               .toString());
            if (!note.isEmpty())
                superuser.exec(superuser
                                   .scalar(QStringLiteral("SELECT format('COMMENT ON ROLE %I IS %L', ?::text, "
                                                          "?::text)"),
                                           {role, note})
                                   .toString());
        }
        const QString password = QStringLiteral("SELECT rolpassword FROM pg_authid WHERE rolname = ?");
        const QVariant before = superuser.scalar(password, {role});
        grantOnly(rights);
        const QVariantList values {role, scramSha256Verifier(QStringLiteral("mine"))};
        try {
            if (throughAccountSet)
                gatevale().conn().scalar(QStringLiteral("SELECT xt_keep_operator_login('P7', ?, ?)"), values);
            else
                gatevale().conn().scalar(
                    QStringLiteral("SELECT %1.keep_operator_login(?, ?)").arg(quoteIdentifier(roleOwnerName(settings))),
                    values);
            QFAIL("the server made or keyed the login");
        } catch (const DbError& e) {
            QVERIFY2(e.privilegeRefused(), e.what());
        }
        QCOMPARE(superuser.scalar(password, {role}), before);
        if (target == QLatin1String("p7"))
            QVERIFY(!loginRoleExists(superuser, role));
        if (note != QLatin1String("-")) {
            QCOMPARE(roleNote(superuser, role), note);
            superuser.exec(
                superuser.scalar(QStringLiteral("SELECT format('DROP ROLE %I', ?::text)"), {role}).toString());
        }
        conn->exec(QStringLiteral("DELETE FROM Gy_Czygl WHERE czybm = 'P7'"));
        grantOnly({});
    }

    // The group rights editor saves for the administrator (ManagerFlag 1); anyone else is told
    // he may not, and the server refuses his login the write as well.
    void groupRightsSave()
    {
        conn->exec(QStringLiteral("INSERT INTO Sys_Group (GroupCode, GroupName) VALUES ('081', ?)"),
                   {QStringLiteral("甲组")});
        grantOnly({QStringLiteral("OpAcc_RS_Group")});
        rights::RS_Set_GroupFrm form(gatevale());
        QVERIFY(form.chooseGroup(QStringLiteral("081")));
        const QString gnbm =
            conn->scalar(QStringLiteral("SELECT gnbm FROM Xt_xtgnb WHERE gnsy = 'Gy_Person'")).toString();
        form.functions().find(gnbm)->setCheckState(0, Qt::Checked);
        {
            TestDialogScript script;
            script.message(QStringLiteral("你没有使用此功能的权限!"));
            QVERIFY(!form.SaveGroupFunctions());
        }
        if (inst->isPostgres())
            QVERIFY_THROWS_EXCEPTION(
                DbError,
                rights::saveGroupRights(gatevale().conn(), QStringLiteral("081"), {QStringLiteral("Gy_Person")}));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Sys_GroupFunction WHERE GroupCode = '081'")), 0);
        conn->exec(QStringLiteral("UPDATE Gy_Czygl SET ManagerFlag = 1 WHERE czybm = '001'"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("保存成功!"));
            QVERIFY(form.SaveGroupFunctions());
        }
        QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM Sys_GroupFunction WHERE GroupCode = '081' "
                                     "AND FunctionCode = 'Gy_Person'"))
                == 1);
    }

    // A role saved through the window rebuilds its rights from its groups, and on the server the
    // logins of its operators get the tables those rights write: his own role, given a group
    // with the department function, lets his login write the departments.
    void roleSaveRegrantsItsOperators()
    {
        conn->exec(QStringLiteral("INSERT INTO Sys_Group (GroupCode, GroupName) VALUES ('091', ?)"),
                   {QStringLiteral("部门组")});
        for (const char* key : {"OpAcc_BS_Role", "Gy_Department"})
            conn->exec(QStringLiteral("INSERT INTO Sys_GroupFunction (GroupCode, FunctionCode) VALUES ('091', ?)"),
                       {QString::fromLatin1(key)});
        grantOnly({QStringLiteral("OpAcc_BS_Role")});
        const QString mayInsert = QStringLiteral("SELECT has_table_privilege(session_user, 'gy_department', 'INSERT')");
        if (inst->isPostgres()) {
            Connection admin = inst->openAsAdmin(db);
            test::Installation::regrantRole(admin, QStringLiteral("01"));
            QVERIFY(!gatevale().conn().scalar(mayInsert).toBool());
        }
        {
            rights::BS_Set_RoleFrm f(gatevale());
            QVERIFY(f.selectCode(QStringLiteral("01")));
            f.BeginModify();
            f.Lst_Out->setCurrentItem(f.Lst_Out->findItems(QStringLiteral("部门组"), Qt::MatchExactly).value(0));
            QVERIFY(f.Lst_Out->currentItem());
            rights::moveListItems(f.Lst_Out, f.Lst_In, false);
            TestDialogScript script;
            f.BcCommand->click();
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Sys_RoleFunction WHERE RoleCode = '01'")), 2);
        if (inst->isPostgres())
            QVERIFY(gatevale().conn().scalar(mayInsert).toBool());
        grantOnly({});
    }

    // As his own login, with the operator window's right, he changes another operator's password
    // when he types that operator's old password, which the server checks (the other's login
    // opens with it): the hash and the other's login both take the new one. A wrong old
    // password is refused, and without it nothing changes.
    void anotherOperatorsPasswordAsksTheOldOne_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("old");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("a wrong old password")
            << QStringLiteral("old4") << QStringLiteral("wrong")
            << QStringList {QStringLiteral("旧密码不正确!"), QStringLiteral("您无权修改该操作员信息!")};
        QTest::newRow("his old password")
            << QStringLiteral("old4") << QStringLiteral("old4") << QStringList {QStringLiteral("密码修改成功!")};
        QTest::newRow("his old password of seven characters, mended")
            << QStringLiteral("zhao456") << QStringLiteral("zhao456") << QStringList {QStringLiteral("密码修改成功!")};
    }
    void anotherOperatorsPasswordAsksTheOldOne()
    {
        if (!inst->isPostgres())
            QSKIP("the operator's own login: PostgreSQL");
        QFETCH(QString, password);
        QFETCH(QString, old);
        QFETCH(QStringList, messages);
        const bool changes = old == password;
        conn->exec(QStringLiteral("DELETE FROM Gy_Czygl WHERE czybm = '004'"));
        test::Installation::addOperator(*conn, QStringLiteral("004"), QStringLiteral("周四"), password,
                                        QStringLiteral("01"));
        {
            Connection admin = inst->openAsAdmin(db);
            account::makeOperatorRole(admin, QStringLiteral("004"), password);
        }
        grantOnly({QStringLiteral("OpAcc_BS_Operator")});
        const QString czmm = QStringLiteral("SELECT czmm FROM Gy_Czygl WHERE czybm = '004'");
        const QString before = conn->scalar(czmm).toString();
        {
            rights::BS_Set_OperatorFrm f(gatevale());
            f.show();
            QVERIFY(f.selectCode(QStringLiteral("004")));
            f.BeginModify();
            f.LrText[2]->setFocus();
            QTest::keyClick(f.LrText[2], Qt::Key_Delete);
            f.LrText[2]->setText(QStringLiteral("new-pw"));
            f.LrText[3]->setText(QStringLiteral("new-pw"));
            TestDialogScript script;
            script.form<rights::BS_Set_OldMMFrm>([&](rights::BS_Set_OldMMFrm& d) {
                QTest::keyClicks(d.txt_OldMM, old);   // typed, as the box takes it
                d.Cmd_OK->click();
                if (!changes)
                    d.Cmd_Cancel->click();
            });
            for (const QString& m : messages)
                script.message(m);
            f.BcCommand->click();
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(rights::passwordMatches(conn->scalar(czmm).toString(), QStringLiteral("new-pw")), changes);
        if (!changes)
            QCOMPARE(conn->scalar(czmm).toString(), before);
        QCOMPARE(inst->operatorLogsIn(db, QStringLiteral("004"), QStringLiteral("new-pw")), changes);
        QCOMPARE(inst->operatorLogsIn(db, QStringLiteral("004"), password), !changes);
        grantOnly({});
    }
};

QTEST_MAIN(TstOwnLoginRights)
#include "tst_own_login_rights.moc"
