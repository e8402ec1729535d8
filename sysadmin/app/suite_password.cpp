#include "sysadmin/app/suite_password.h"

#include "platform/admin/server_admin.h"
#include "platform/db/install_settings.h"
#include "platform/dialogs/dialogs.h"
#include "platform/security/random_secret.h"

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

}   // namespace qorv::keepdesk
