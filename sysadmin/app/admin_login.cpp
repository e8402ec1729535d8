#include "sysadmin/app/admin_login.h"

#include "common/forms/frame/outcome_icon.h"
#include "database/system/system_database.h"
#include "platform/db/engine_sql.h"
#include "platform/db/server_address.h"
#include "platform/host/host.h"
#include "sysadmin/accounts/create_system_database.h"
#include "sysadmin/app/suite_password.h"

#include <memory>

namespace qorv::keepdesk {

namespace {

// Held for the program's life once taken.
std::unique_ptr<SingleInstance>& instanceMark()
{
    static std::unique_ptr<SingleInstance> mark;
    return mark;
}

}   // namespace

ProposedLogin proposedLogin()
{
    const RememberedLogin remembered = loadRememberedLogin();
    const bool postgres = isServerEngine(InstallSettings::current().engine);
    const QString user = postgres ? QStringLiteral("postgres") : QStringLiteral("sa");
    const QString password = postgres ? QString() : defaultServerPassword();
    return {remembered.server.isEmpty() ? QStringLiteral("127.0.0.1") : remembered.server,
            remembered.user.isEmpty() ? user : remembered.user, remembered.password.value_or(password)};
}

bool takeInstanceMark()
{
    if (instanceMark())
        return true;
    auto mark = std::make_unique<SingleInstance>(kProgramName);
    if (!mark->isFirst())
        return false;
    instanceMark() = std::move(mark);
    return true;
}

QString alreadyRunningText() { return kProgramTitle + QStringLiteral(" 已运行!"); }

AdminLoginResult logInAdministrator(const ServerLoginValues& typed, const QString& adminPassword,
                                    const AdminLoginHooks& hooks)
{
    const auto tell = [&hooks](const QString& text, int icon) {
        if (hooks.tell)
            hooks.tell(text, icon);
    };
    const QString server = typed.server.trimmed();
    if (server.isEmpty()) {
        tell(QStringLiteral("数据服务器名不能为空!  "), kIconError);
        return AdminLoginResult::NoServer;
    }
    const QString user = typed.user.trimmed();
    const QString password = typed.password.trimmed();
    const ErrorTexts texts = loginErrorTexts(server);
    // A server that does not answer is waited for, and then named with its port.
    if (hooks.waiting)
        hooks.waiting(true);
    const bool answers = serverAnswers(ServerAddress::of(server));
    if (hooks.waiting)
        hooks.waiting(false);
    if (!answers) {
        tell(errorMessage(DbError(DbError::ServerUnreachable, server), texts), kIconError);
        return AdminLoginResult::ServerUnreachable;
    }
    try {
        std::unique_ptr<ServerAdmin> admin = ServerAdmin::connect(server, user, password);
        // A login of the installation that reaches the server's machine (a predefined role of
        // the server granted to it, or CREATEROLE, with which it could grant itself one) loses
        // it here, and the administrator hears which.
        const QStringList taken = admin->secureLogins();
        if (!taken.isEmpty())
            tell(QStringLiteral("以下数据库登录的服务器权限已收回:\n") + taken.join(QLatin1Char('\n')), kIconWarning);
        if (!admin->databaseExists(systemDatabaseName()))
            CreateSystemDatabase(*admin);
        Connection sys = admin->open(systemDatabaseName());
        if (!checkAdminPassword(sys, adminPassword)) {
            tell(QStringLiteral("用户口令错误！     "), kIconError);
            return AdminLoginResult::WrongAdminPassword;
        }
        setSystemConnection(std::move(sys));
        setServerLogin({server, user, password});
        try {
            setDatabaseType(admin->serverDescription());
        } catch (const DbError&) {
            setDatabaseType({});   // the engine's name serves
        }
        // The administrator has proved himself: the installation file gets
        // what the workstations log in with now (told, whatever came of it).
        const SuitePasswordOutcome suite = settleInstallationFile(*admin, SystemConnection());
        if (!suite.message.isEmpty())
            tell(suite.message, msgIcon(suite.iconKind));
        // An account set of an older build is brought up here, where the views and indexes
        // an operator's own login may not make can be made.
        const QString keysLeft = upgradeKeysLeftMessage(upgradeAccountSets(*admin, SystemConnection()));
        if (!keysLeft.isEmpty())
            tell(keysLeft, kIconWarning);
    } catch (const DbError& e) {
        tell(errorMessage(e, texts), kIconError);
        return e.kind() == DbError::LoginRefused ? AdminLoginResult::LoginRefused : AdminLoginResult::Failed;
    } catch (const std::exception& e) {
        tell(errorMessage(e, texts), kIconError);
        return AdminLoginResult::Failed;
    }
    return AdminLoginResult::LoggedIn;
}

}   // namespace qorv::keepdesk
