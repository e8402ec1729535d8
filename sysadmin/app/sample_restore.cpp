#include "sysadmin/app/sample_restore.h"

#include "platform/db/engine_sql.h"
#include "platform/db/install_settings.h"
#include "platform/host/host.h"
#include "platform/settings/settings.h"
#include "sysadmin/accounts/account_restore.h"
#include "sysadmin/accounts/keepdesk.h"
#include "sysadmin/app/admin_login.h"
#include "sysadmin/console/console_data.h"

#include <QDir>

#include <cstdio>
#include <iostream>
#include <string>

#include <termios.h>
#include <unistd.h>

namespace qorv::keepdesk {

namespace {

const QString kSampleNumber = QStringLiteral("01");
const QString kSampleName = QStringLiteral("示例");

// A message as the windows word it, on a line of its own (without the blanks a box pads it with).
void say(std::FILE* to, const QString& text)
{
    std::fputs(text.trimmed().toLocal8Bit().constData(), to);
    std::fputc('\n', to);
    std::fflush(to);
}

// The server password of `user`, asked on the terminal with the echo off; from a standard input
// that is no terminal, its next line.
QString askServerPassword(const QString& user, const QString& server)
{
    std::fputs(QStringLiteral("数据服务器 %1 帐户 %2 的密码: ").arg(server, user).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    termios before {};
    const bool quiet = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &before) == 0;
    if (quiet) {
        termios noEcho = before;
        noEcho.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &noEcho);
    }
    std::string line;
    std::getline(std::cin, line);
    if (quiet)
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &before);
    // What follows starts a line of its own, as after the Enter a terminal echoes.
    std::fputc('\n', stderr);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromLocal8Bit(line.data(), qsizetype(line.size()));
}

// The login as the window proposes it, with the empty administrator password; the server
// password asked where the proposal has none on a server, or once when the server refuses it.
bool logIn()
{
    AdminLoginHooks hooks;
    hooks.tell = [](const QString& text, int) { say(stderr, text); };
    ProposedLogin login = proposedLogin();
    bool asked = false;
    if (isServerEngine(InstallSettings::current().engine) && login.password.isEmpty()) {
        login.password = askServerPassword(login.user, login.server);
        asked = true;
    }
    AdminLoginResult result = logInAdministrator({login.server, login.user, login.password}, {}, hooks);
    if (result == AdminLoginResult::LoginRefused && !asked) {
        login.password = askServerPassword(login.user, login.server);
        result = logInAdministrator({login.server, login.user, login.password}, {}, hooks);
    }
    if (result != AdminLoginResult::LoggedIn)
        return false;
    saveRememberedLogin(login.server.trimmed(), login.user.trimmed(), login.password.trimmed());
    return true;
}

// 恢复 of the program folder's sample as the restore window does it with the sample's number
// and name typed; the database name it made, or nothing when refused or failed.
QString restoreSample()
{
    const RestoreRequest request {
        QDir::toNativeSeparators(QDir(programDir()).filePath(QStringLiteral("sampleData.bak"))), kSampleNumber,
        kSampleName, proposeDatabaseName(), defaultAccountSetFolder()};
    std::optional<RestoreRefusal> refusal = backupRefusal(request.file);
    if (!refusal)
        refusal = restoreRefusal(request);
    if (refusal) {
        say(stderr, refusal->message);
        return {};
    }
    try {
        refusal = restoreRequested(request);
    } catch (const std::exception& e) {
        say(stderr, errorMessage(e, accountErrorTexts()));
        return {};
    }
    if (refusal) {
        say(stderr, refusal->message);
        return {};
    }
    say(stdout, QStringLiteral("帐套恢复成功！ "));
    return request.database.trimmed();
}

// 启用 of `database` as the main window does it after its question.
bool enable(const QString& database)
{
    try {
        if (const EnableRefusal refusal = enableAccountSet(SystemConnection(), database);
            refusal != EnableRefusal::None) {
            say(stderr, enableRefusalText(refusal));
            return false;
        }
    } catch (const std::exception& e) {
        say(stderr, errorMessage(e, accountErrorTexts()));
        return false;
    }
    say(stdout, QStringLiteral("帐套启用成功! "));
    return true;
}

// Deskhall's login window proposes the account set its last login chose: this workstation's
// next login is meant for the sample, so its number is proposed as if chosen before (with no
// operator saved the window proposes the set's first, 000). Nothing else of a login is written:
// the password and the session are the login's own.
void proposeToTheShell()
{
    if (!writeSetting(kLoginApplication, kLoginSection, QStringLiteral("Xtztbm"), kSampleNumber))
        say(stderr, QStringLiteral("登录窗口的设置无法写入: 登录时请先按\"测试连接\"。"));
}

bool restoreAndEnable()
{
    if (!takeInstanceMark()) {
        say(stderr, alreadyRunningText());
        return false;
    }
    // What the login window tells at its start.
    if (const QString warnings = InstallSettings::warnings({}, InstallSettings::Published::Left); !warnings.isEmpty())
        say(stderr, warnings);
    if (!logIn())
        return false;
    const QString database = restoreSample();
    if (database.isEmpty() || !enable(database))
        return false;
    proposeToTheShell();
    return true;
}

}   // namespace

int restoreSampleAccountSet()
{
    const bool done = restoreAndEnable();
    closeSystemConnection();
    return done ? 0 : 1;
}

}   // namespace qorv::keepdesk
