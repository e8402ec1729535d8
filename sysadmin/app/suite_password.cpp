#include "sysadmin/app/suite_password.h"

#include "database/server/login_lists.h"
#include "database/account/operator_roles.h"
#include "platform/admin/server_admin.h"
#include "platform/db/engine_sql.h"
#include "platform/db/install_settings.h"
#include "platform/security/random_secret.h"
#include "sysadmin/accounts/keepdesk.h"

#include "platform/admin/login_roles.h"
#include "platform/db/retry.h"
#include "platform/db/transaction.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>

namespace qorv::keepdesk {

namespace {

// Letters and digits only: any settings file and connection takes it as it is.
constexpr int kPasswordLength = 24;

// Gives the lookup logins' group the lists of every account set the system database `sys`
// records; `firstLogins`: the template's operators who still have its first password get their
// logins too (the installation's first lookup login).
void grantListsOfEveryAccountSet(ServerAdmin& admin, Connection& sys, bool firstLogins)
{
    const RecordSet sets = sys.query(QStringLiteral("SELECT DataBasesName FROM KeepSystem_DataBases"));
    for (const Row& r : sets) {
        const QString database = r.string(QStringLiteral("DataBasesName")).trimmed();
        if (!admin.databaseExists(database))
            continue;
        Connection account = admin.open(database);
        if (firstLogins)
            account::giveFirstLogins(account, templateOperatorPassword());
        server::grantAccountSetLists(account);
    }
}

}   // namespace

SuitePasswordOutcome replaceDefaultSuitePassword(ServerAdmin& admin, const QString& path)
{
    const QString file = path.isEmpty() ? InstallSettings::filePath() : path;
    const QString shown = QDir::toNativeSeparators(file);
    const QString suite = InstallSettings::suiteUser();
    SuitePasswordOutcome out;
    try {
        if (!InstallSettings::read(file).hasDefaultSuitePassword())
            return out;
        const bool loginExists = admin.loginExists(suite);
        // A server whose suite login no longer takes the default password was
        // given its own one by another workstation's first login: replacing it
        // here would lock that workstation out.
        if (loginExists && !admin.checkLogin(suite, InstallSettings::defaultSuitePassword())) {
            out.kind = SuitePasswordOutcome::FileBehind;
            out.iconKind = OutcomeIcon::Warning;
            out.message = QStringLiteral("数据库服务器上的套件登录 %1 已有自己的密码,本工作站的安装设置文件 %2 "
                                         "却仍是默认密码,本工作站的程序因此连不上帐套。"
                                         "请从已设置好的工作站复制这个文件,并保持只有所有者可读(例如 install -m 600)。")
                              .arg(suite, shown);
            return out;
        }
        const QString notWritable = QStringLiteral("安装设置文件 %1 无法写入,套件数据库密码仍是公开的默认密码!"
                                                   "请让本程序能写这个文件后再登录一次。")
                                        .arg(shown);
        // The file must take the new password before the server gets it.
        if (!InstallSettings::writeSuitePassword(file, InstallSettings::defaultSuitePassword())) {
            out.kind = SuitePasswordOutcome::Failed;
            out.iconKind = OutcomeIcon::Error;
            out.message = notWritable;
            return out;
        }
        const QString password = randomPassword(kPasswordLength);
        if (loginExists)
            admin.changePassword(suite, password);
        if (!InstallSettings::writeSuitePassword(file, password)) {
            // The file keeps the old password, so the server must keep it too.
            out.kind = SuitePasswordOutcome::Failed;
            out.iconKind = OutcomeIcon::Error;
            out.message = notWritable;
            if (loginExists) {
                try {
                    admin.changePassword(suite, InstallSettings::defaultSuitePassword());
                } catch (const std::exception&) {
                    out.message = QStringLiteral("安装设置文件 %1 无法写入,服务器上套件登录 %2 的密码却已换成 %3。"
                                                 "请把它写入这个文件的 SuitePassword,并保持权限 600。")
                                      .arg(shown, suite, password);
                }
            }
            return out;
        }
        out.kind = SuitePasswordOutcome::Replaced;
        out.iconKind = OutcomeIcon::Information;
        out.message = QStringLiteral("已为套件数据库登录 %1 生成新密码,写入了安装设置文件 %2(只有所有者可读写)。"
                                     "其他工作站请复制这个文件,并保持权限 600(例如 install -m 600)。")
                          .arg(suite, shown);
    } catch (const std::exception& e) {
        out.kind = SuitePasswordOutcome::Failed;
        out.iconKind = OutcomeIcon::Error;
        out.message = QStringLiteral("套件数据库密码未能更换,仍是公开的默认密码:%1").arg(QString::fromUtf8(e.what()));
    }
    return out;
}

QString thisWorkstation()
{
    const QString host = QSysInfo::machineHostName().trimmed();
    return host.isEmpty() ? QStringLiteral("localhost") : host;
}

namespace {

// A name of the workstation's own lookup login: the stem and a random suffix.
QString newOwnLookupLogin()
{
    return InstallSettings::ownLookupStem() + randomPassword(InstallSettings::kOwnLookupSuffix).toLower();
}

// The file's bytes, to put back when the server refuses what the file already took.
struct HeldFile
{
    QString path;
    bool existed = false;
    QByteArray bytes;

    explicit HeldFile(const QString& file) : path(file)
    {
        QFile f(path);
        existed = f.exists();
        if (existed && f.open(QIODevice::ReadOnly))
            bytes = f.readAll();
    }
    void putBack() const
    {
        if (!existed) {
            QFile::remove(path);
            return;
        }
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
};

}   // namespace

SuitePasswordOutcome withholdSuiteLogin(ServerAdmin& admin, Connection& sys, const QString& path,
                                        const QString& workstation)
{
    const QString file = path.isEmpty() ? InstallSettings::filePath() : path;
    const QString shown = QDir::toNativeSeparators(file);
    const InstallSettings before = InstallSettings::read(file);
    SuitePasswordOutcome out;
    try {
        // The first lookup login of the installation: no workstation holds another yet.
        const bool firstOfAll = !server::lookupLoginExists(sys) && !loginRoleExists(sys, server::lookupRole());
        // Whatever a lookup login changed for itself (its settings, whom it granted itself to)
        // goes back, every workstation's and the shared one's.
        withRetry(sys, [&] {
            Transaction tx(sys);
            secureLookupLogins(sys);
            tx.commit();
        });
        // An installation of an older build gave the lists to the shared login alone: the
        // group gets them in every account set recorded.
        const bool listsMissing = !firstOfAll && !server::listGranted(sys, server::LoginList::AccountSets);
        if (before.namesOwnLookupLogin()) {
            const QString role = before.physicalRoleName(before.lookupLogin);
            const QString note = roleNote(sys, role);
            // This workstation's login (or made again, when it is gone) gets the file's password
            // back; a file copied from another workstation names that one's: this one gets its own.
            if (!loginRoleExists(sys, role) || note == server::workstationNote(workstation)) {
                withRetry(sys, [&] {
                    server::keepOwnLookupLogin(sys, before.lookupLogin, before.lookupPassword, workstation);
                });
                if (listsMissing)
                    grantListsOfEveryAccountSet(admin, sys, false);
                return out;
            }
        }
        const QString login = newOwnLookupLogin();
        const QString password = randomPassword(kPasswordLength);
        const HeldFile held(file);
        bool written = true;
        try {
            withRetry(sys, [&] {
                Transaction tx(sys);
                server::keepOwnLookupLogin(sys, login, password, workstation);
                // The file takes the login before the server keeps it: a file that cannot be
                // written leaves the server as it was.
                written = InstallSettings::writeLookupLogin(file, login, password);
                if (!written)
                    return;
                tx.commit();
            });
        } catch (...) {
            if (written)
                held.putBack();
            throw;
        }
        if (!written) {
            held.putBack();
            out.kind = SuitePasswordOutcome::Failed;
            out.iconKind = OutcomeIcon::Error;
            out.message = QStringLiteral("安装设置文件 %1 无法写入,登录窗口的查询登录未能建立。"
                                         "请让本程序能写这个文件后再登录一次。")
                              .arg(shown);
            return out;
        }
        if (firstOfAll || listsMissing)
            grantListsOfEveryAccountSet(admin, sys, firstOfAll);
        // No workstation keeps the suite's login from the installation's first lookup login on:
        // it stays the owner, the administrator works as it through his own login.
        if (firstOfAll && admin.loginExists(InstallSettings::suiteUser()))
            admin.changePassword(InstallSettings::suiteUser(), randomPassword(kPasswordLength));
        out.kind = SuitePasswordOutcome::Replaced;
        out.iconKind = OutcomeIcon::Information;
        QString message =
            QStringLiteral("已建立登录窗口的查询登录 %1(只能读取帐套、年度和操作员列表),写入了安装设置文件 %2"
                           "(只有所有者可读写)")
                .arg(login, shown);
        if (!before.suiteLoginWithheld())
            message += QStringLiteral(";套件数据库登录 %1 的密码不再保存在文件中").arg(InstallSettings::suiteUser());
        message +=
            QStringLiteral("。它只属于本工作站:其他工作站请各在本机以管理员身份登录一次系统管理程序(Keepdesk),"
                           "它会为那台工作站建立自己的查询登录,不必复制这个文件(复制来的文件在那之前仍可使用)。");
        out.message = message;
    } catch (const std::exception& e) {
        out.kind = SuitePasswordOutcome::Failed;
        out.iconKind = OutcomeIcon::Error;
        out.message = QStringLiteral("登录窗口的查询登录未能建立,安装设置文件未改:%1").arg(QString::fromUtf8(e.what()));
    }
    return out;
}

SuitePasswordOutcome settleInstallationFile(ServerAdmin& admin, Connection& sys)
{
    return isServerEngine(admin.engine()) ? withholdSuiteLogin(admin, sys) : replaceDefaultSuitePassword(admin);
}

}   // namespace qorv::keepdesk
