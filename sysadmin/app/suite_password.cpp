#include "sysadmin/app/suite_password.h"

#include "database/account/login_lists.h"
#include "database/system/company_row.h"
#include "database/account/operator_roles.h"
#include "platform/admin/server_admin.h"
#include "platform/db/engine_sql.h"
#include "platform/db/install_settings.h"
#include "platform/dialogs/dialogs.h"
#include "platform/security/random_secret.h"
#include "sysadmin/accounts/keepdesk.h"

#include <QDir>

namespace qorv::keepdesk {

namespace {

// Letters and digits only: any settings file and connection takes it as it is.
constexpr int kPasswordLength = 24;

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
            out.iconKind = kIconWarning;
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
            out.iconKind = kIconError;
            out.message = notWritable;
            return out;
        }
        const QString password = randomPassword(kPasswordLength);
        if (loginExists)
            admin.changePassword(suite, password);
        if (!InstallSettings::writeSuitePassword(file, password)) {
            // The file keeps the old password, so the server must keep it too.
            out.kind = SuitePasswordOutcome::Failed;
            out.iconKind = kIconError;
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
        out.iconKind = kIconInformation;
        out.message = QStringLiteral("已为套件数据库登录 %1 生成新密码,写入了安装设置文件 %2(只有所有者可读写)。"
                                     "其他工作站请复制这个文件,并保持权限 600(例如 install -m 600)。")
                          .arg(suite, shown);
    } catch (const std::exception& e) {
        out.kind = SuitePasswordOutcome::Failed;
        out.iconKind = kIconError;
        out.message = QStringLiteral("套件数据库密码未能更换,仍是公开的默认密码:%1").arg(QString::fromUtf8(e.what()));
    }
    return out;
}

SuitePasswordOutcome withholdSuiteLogin(ServerAdmin& admin, Connection& sys, const QString& path)
{
    const QString file = path.isEmpty() ? InstallSettings::filePath() : path;
    const QString shown = QDir::toNativeSeparators(file);
    const QString lookup = InstallSettings::lookupUser();
    SuitePasswordOutcome out;
    try {
        if (InstallSettings::read(file).suiteLoginWithheld()) {
            // A file rewritten by a build without the company window's functions gets them now.
            makeCompanyRowFunctions(sys);
            return out;
        }
        // Another workstation's first login made it: a new password here would
        // lock out every workstation that holds that one's file.
        if (account::lookupLoginExists(sys)) {
            out.kind = SuitePasswordOutcome::FileBehind;
            out.iconKind = kIconWarning;
            out.message =
                QStringLiteral("数据库服务器上已有登录窗口的查询登录 %1,本工作站的安装设置文件 %2 却没有它的密码。"
                               "请从已设置好的工作站复制这个文件,并保持只有所有者可读(例如 install -m 600)。")
                    .arg(lookup, shown);
            return out;
        }
        // The file must be writable before the server changes.
        if (!InstallSettings::writeLookupPassword(file, QString())) {
            out.kind = SuitePasswordOutcome::Failed;
            out.iconKind = kIconError;
            out.message = QStringLiteral("安装设置文件 %1 无法写入,登录窗口的查询登录未能建立。"
                                         "请让本程序能写这个文件后再登录一次。")
                              .arg(shown);
            return out;
        }
        const QString password = randomPassword(kPasswordLength);
        account::makeLookupLogin(sys, password);
        const RecordSet sets = sys.query(QStringLiteral("SELECT DataBasesName FROM KeepSystem_DataBases"));
        for (const Row& r : sets) {
            const QString database = r.string(QStringLiteral("DataBasesName")).trimmed();
            if (!admin.databaseExists(database))
                continue;
            Connection account = admin.open(database);
            account::giveFirstLogins(account, templateOperatorPassword());
            account::grantAccountSetLists(account);
        }
        if (!InstallSettings::writeLookupPassword(file, password)) {
            out.kind = SuitePasswordOutcome::Failed;
            out.iconKind = kIconError;
            out.message = QStringLiteral("安装设置文件 %1 无法写入,服务器上查询登录 %2 的密码却已是 %3。"
                                         "请把它写入这个文件的 LookupPassword,删去 SuitePassword,并保持权限 600。")
                              .arg(shown, lookup, password);
            return out;
        }
        // No workstation keeps the suite's login from here on: it stays the
        // owner, the administrator works as it through his own login.
        if (admin.loginExists(InstallSettings::suiteUser()))
            admin.changePassword(InstallSettings::suiteUser(), randomPassword(kPasswordLength));
        out.kind = SuitePasswordOutcome::Replaced;
        out.iconKind = kIconInformation;
        out.message = QStringLiteral("已建立登录窗口的查询登录 %1(只能读取帐套、年度和操作员列表),写入了安装设置文件 %2"
                                     "(只有所有者可读写);套件数据库登录 %3 的密码不再保存在文件中。"
                                     "其他工作站请复制这个文件,并保持权限 600(例如 install -m 600)。")
                          .arg(lookup, shown, InstallSettings::suiteUser());
    } catch (const std::exception& e) {
        out.kind = SuitePasswordOutcome::Failed;
        out.iconKind = kIconError;
        out.message = QStringLiteral("登录窗口的查询登录未能建立,安装设置文件未改:%1").arg(QString::fromUtf8(e.what()));
    }
    return out;
}

SuitePasswordOutcome settleInstallationFile(ServerAdmin& admin, Connection& sys)
{
    return isServerEngine(admin.engine()) ? withholdSuiteLogin(admin, sys) : replaceDefaultSuitePassword(admin);
}

}   // namespace qorv::keepdesk
