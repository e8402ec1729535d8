#pragma once

// 恢复 apart from its window: the checks of a backup file and of the values typed for the new
// account set, and the restore itself under the session's login. The restore window and
// Keepdesk's restore of the sample account set (`Keepdesk --restore-sample`) both go this way.
//
//   using namespace qorv::keepdesk;
//   const RestoreRequest r {file, "01", "示例", proposeDatabaseName(), defaultAccountSetFolder()};
//   if (const auto refusal = backupRefusal(r.file)) { tell(refusal->message); return; }
//   if (const auto refusal = restoreRefusal(r)) { tell(refusal->message); return; }
//   if (const auto refusal = restoreRequested(r)) { tell(refusal->message); return; }   // taken meanwhile
//   // restoreRequested throws on failure: errorMessage(e, accountErrorTexts())

#include <QString>

#include <optional>

namespace qorv::keepdesk {

// What the restore window holds when 恢复(&R) is pressed: the backup file, 编号, 套帐名称,
// 数据库名 and 帐套保存路径, as typed (the checks trim them).
struct RestoreRequest
{
    QString file;
    QString number;
    QString name;
    QString database;
    QString folder;
};

// Why a restore is refused, and the message the window says it with.
struct RestoreRefusal
{
    enum Kind {
        NotABackup,        // the file is no account-set backup
        OtherEngine,       // a backup of a server this installation's engine does not restore
        NoNumber,          // 编号 empty
        NoName,            // 套帐名称 empty
        NoDatabase,        // 数据库名 empty
        NumericDatabase,   // 数据库名 a number
        NoFolder,          // 帐套保存路径 empty
        FolderMissing,     // 帐套保存路径 not there
        NumberTaken,       // KeepSystem_DataBases holds the number,
        NameTaken,         // the name,
        DatabaseTaken,     // or the database name already
        CheckFailed,       // the system database could not be read for that
        FileMissing        // no such backup file
    };
    Kind kind;
    QString message;
};

// Why `file` cannot be restored on this installation's engine, judged from the file itself;
// nothing when it is a backup the engine restores, or when there is no such file
// (restoreRefusal() tells that). The window asks this before its question.
std::optional<RestoreRefusal> backupRefusal(const QString& file);

// The checks after the question, in the window's order: the values typed, the folder, the
// values the system database holds already (read with the session's login), the file.
std::optional<RestoreRefusal> restoreRefusal(const RestoreRequest& request);

// Restores the request's file as its new account set with the session's login and records it
// (restoreAccountSet, on the server of the login, of the session's database type); nothing
// then. A number, name or database name another administrator recorded after restoreRefusal()
// is refused as that check refuses it (NumberTaken, NameTaken, DatabaseTaken with their
// messages), with nothing of the new set left. Throws on failure, with nothing of the new set
// left.
// The keys an older backup's rows did not allow are added to `keysLeft`, when given (see
// restoreAccountSet()).
[[nodiscard]] std::optional<RestoreRefusal> restoreRequested(const RestoreRequest& request,
                                                             QStringList* keysLeft = nullptr);

}   // namespace qorv::keepdesk
