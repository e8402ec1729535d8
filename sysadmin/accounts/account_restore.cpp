/*
 * Decides whether a backup can become a new account set and then carries the restore out. A caller
 * goes through backupRefusal, restoreRefusal and restoreRequested in that order, stopping at the
 * first refusal; an empty optional means go on. The last two each open their own server
 * connection, and share takenRefusal so that a value taken between them is refused in the same
 * words.
 */
#include "sysadmin/accounts/account_restore.h"

#include "database/system/system_database.h"
#include "platform/admin/backup_file.h"
#include "platform/compat/numbers.h"
#include "platform/db/engine_sql.h"
#include "platform/db/install_settings.h"
#include "sysadmin/accounts/keepdesk.h"

#include <QDir>
#include <QFileInfo>

namespace qorv::keepdesk {

namespace {

RestoreRefusal refused(RestoreRefusal::Kind kind, const QString& message) { return {kind, message}; }

// The refusal of a value KeepSystem_DataBases holds already, before the restore or at its record.
std::optional<RestoreRefusal> takenRefusal(RecordedValue taken)
{
    using K = RestoreRefusal::Kind;
    // There is no default, so a compiler that checks switches over enums can point out a
    // RecordedValue added later; until it is handled here it would pass as not taken.
    switch (taken) {
    case RecordedValue::Number: return refused(K::NumberTaken, QStringLiteral("帐套编号不能重复！"));
    case RecordedValue::Name: return refused(K::NameTaken, QStringLiteral("帐套名称不能重复！"));
    case RecordedValue::Database: return refused(K::DatabaseTaken, QStringLiteral("数据库名不能重复！"));
    case RecordedValue::None: break;
    }
    return std::nullopt;
}

}   // namespace

std::optional<RestoreRefusal> backupRefusal(const QString& file)
{
    const QString shown = QDir::toNativeSeparators(file);
    switch (detectBackupFormat(file)) {
    // A missing file passes here because restoreRefusal reports it, while an SQLite backup passes
    // whatever the installed engine is.
    case BackupFormat::Missing:
    case BackupFormat::SQLite: return std::nullopt;
    case BackupFormat::PgDump:
        if (isServerEngine(InstallSettings::current().engine))
            return std::nullopt;
        return refused(RestoreRefusal::OtherEngine,
                       QStringLiteral("“%1”是PostgreSQL数据服务器的备份文件,本机的数据服务不能恢复它!").arg(shown));
    case BackupFormat::Unknown: break;
    }
    return refused(RestoreRefusal::NotABackup, QStringLiteral("“%1”不是帐套备份文件,不能用它恢复帐套!").arg(shown));
}

// The first failing check wins, and the checks on typed values come before the server is
// contacted. They look at trimmed copies, so a number of only spaces is refused as NoNumber.
std::optional<RestoreRefusal> restoreRefusal(const RestoreRequest& request)
{
    using K = RestoreRefusal::Kind;
    const QString number = request.number.trimmed();
    const QString name = request.name.trimmed();
    const QString database = request.database.trimmed();
    const QString folder = request.folder.trimmed();
    if (number.isEmpty())
        return refused(K::NoNumber, QStringLiteral("帐套编号不能为空！ "));
    if (name.isEmpty())
        return refused(K::NoName, QStringLiteral("帐套名称不能为空！ "));
    if (database.isEmpty())
        return refused(K::NoDatabase, QStringLiteral("数据库名不能为空！ "));
    if (IsNumeric(database))
        return refused(K::NumericDatabase, QStringLiteral("数据库名不能为数值！ "));
    if (folder.isEmpty())
        return refused(K::NoFolder, QStringLiteral("帐套保存路径不能为空！ "));
    if (!QFileInfo::exists(folder))
        return refused(K::FolderMissing, QStringLiteral("帐套保存路径不存在!"));
    try {
        std::unique_ptr<ServerAdmin> admin = connectServer();
        // Declared after admin, the connection is destroyed before it on every way out.
        Connection sys = admin->open(systemDatabaseName());
        if (std::optional<RestoreRefusal> taken = takenRefusal(recordedValue(sys, number, name, database)))
            return taken;
    } catch (const std::exception&) {
        // A failed login, open or query all become this refusal, so trouble with the server does
        // not reach the caller as an exception.
        return refused(K::CheckFailed, QStringLiteral("未知错误!"));
    }
    // The file comes last: with a name already taken and the file gone, the user hears NameTaken
    // first.
    const QString file = request.file.trimmed();
    if (!QFileInfo::exists(file))
        return refused(K::FileMissing, QStringLiteral("帐套备份文件不存在!(") + file + QLatin1Char(')'));
    return std::nullopt;
}

// Unlike restoreRefusal this catches nothing, and it does not repeat the checks for empty values,
// the folder or the file, so it relies on them having passed.
std::optional<RestoreRefusal> restoreRequested(const RestoreRequest& request, QStringList* keysLeft)
{
    SetStatusText(QStringLiteral("正在检测数据库信息..."), false);
    std::unique_ptr<ServerAdmin> admin = connectServer();
    Connection sys = admin->open(systemDatabaseName());
    SetStatusText({}, true);
    SetStatusText(QStringLiteral("正在恢复帐套信息..."), false);
    // A database of that name on the server is refused, never replaced.
    return takenRefusal(restoreAccountSet(*admin, sys, request.file.trimmed(), request.database.trimmed(),
                                          request.number, request.name, admin->server(), databaseType(),
                                          request.folder.trimmed(), keysLeft));
}

}   // namespace qorv::keepdesk
