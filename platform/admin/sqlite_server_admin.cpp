// The embedded engine as a server: databases are files of the data folder,
// listed with the logins in the master file.
#include "platform/admin/server_admin_p.h"

#include "platform/db/schema.h"
#include "platform/db/text_index.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>

#include <utility>

namespace qorv {

namespace {

const char* const kSideFiles[] = {"-wal", "-shm", "-journal"};

void removeSideFiles(const QString& dbFile)
{
    for (const char* suffix : kSideFiles)
        QFile::remove(dbFile + QLatin1String(suffix));
}

DbError missing(const QString& name)
{
    return DbError(DbError::DatabaseMissing, QStringLiteral("database \"%1\" does not exist").arg(name));
}

DbError alreadyExists(const QString& what, const QString& name)
{
    return DbError(DbError::UniqueViolation, QStringLiteral("%1 \"%2\" already exists").arg(what, name));
}

}   // namespace

SqliteServerAdmin::SqliteServerAdmin(InstallSettings settings, QString server, QString user, QString password)
    : ServerAdmin(std::move(settings), std::move(server), std::move(user), std::move(password)), master_(settings_)
{ }

QString SqliteServerAdmin::fileOf(const QString& name) const
{
    physicalName(name);   // validates
    return master_.databaseFile(name);
}

QStringList SqliteServerAdmin::databases() { return master_.databases(); }

bool SqliteServerAdmin::databaseExists(const QString& name)
{
    // An unlisted file of that name counts too: it must never be overwritten.
    return master_.hasDatabase(name) || QFileInfo::exists(fileOf(name));
}

void SqliteServerAdmin::createDatabase(const QString& name)
{
    const QString file = fileOf(name);
    if (databaseExists(name))
        throw alreadyExists(QStringLiteral("database"), name);
    QDir().mkpath(settings_.dataFolder);
    // The file is made exclusively: of several programs creating one name at once,
    // one makes it and every other is refused here, before it has made anything
    // that its clean-up would remove.
    {
        QFile claim(file);
        if (!claim.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFileInfo::exists(file))
                throw alreadyExists(QStringLiteral("database"), name);
            throw DbError(
                DbError::Other,
                QStringLiteral("cannot create %1: %2").arg(QDir::toNativeSeparators(file), claim.errorString()));
        }
    }
    // Logs of an earlier file of that name belong to no database now; the engine
    // would read them into the new one.
    removeSideFiles(file);
    try {
        Connection conn = Connection::openSqliteFile(file);
        prepareNewDatabase(conn);
        conn.close();
        master_.addDatabase(name);
    } catch (...) {
        QFile::remove(file);
        removeSideFiles(file);
        throw;
    }
}

void SqliteServerAdmin::dropDatabase(const QString& name)
{
    const QString file = fileOf(name);
    if (!databaseExists(name))
        throw missing(name);
    if (QFileInfo::exists(file) && !QFile::remove(file))
        throw DbError(DbError::Other, QStringLiteral("cannot remove %1").arg(QDir::toNativeSeparators(file)));
    removeSideFiles(file);
    master_.removeDatabase(name);
}

void SqliteServerAdmin::backupDatabase(const QString& name, const QString& file, ReplaceMode mode)
{
    const QString source = fileOf(name);
    if (!QFileInfo::exists(source))
        throw missing(name);
    if (mode == KeepExisting && QFileInfo::exists(file))
        throw alreadyExists(QStringLiteral("file"), QDir::toNativeSeparators(file));
    // The data folder holds the live databases: a backup written there under a
    // database's file name would replace that database.
    const QFileInfo target(file);
    if (QFileInfo(target.absolutePath()).canonicalFilePath() == QFileInfo(settings_.dataFolder).canonicalFilePath()
        && (target.fileName().endsWith(QLatin1String(".db"), Qt::CaseInsensitive)
            || target.fileName().contains(QLatin1String(".db-"), Qt::CaseInsensitive)))
        throw DbError(
            DbError::Other,
            QStringLiteral("a backup cannot be written over a database file: %1").arg(QDir::toNativeSeparators(file)));
    PendingFile pending(file);
    {
        // VACUUM INTO writes a consistent copy while others may go on writing.
        Connection conn = Connection::openSqliteFile(source);
        conn.exec(QStringLiteral("VACUUM INTO ?"), {pending.path()});
    }
    {
        // The copy may number rows anew; its trigram indexes read rows by their numbers.
        Connection copy = Connection::openSqliteFile(pending.path());
        rebuildTextIndexes(copy);
    }
    pending.commit(mode == Replace ? PendingFile::Replace : PendingFile::KeepExisting);
}

void SqliteServerAdmin::restoreDatabase(const QString& file, const QString& name, ReplaceMode mode,
                                        const QString& folder)
{
    // A new database goes into the folder asked for; one replaced stays where it is.
    QString target = fileOf(name);
    QString ownFolder;
    if (!folder.trimmed().isEmpty() && !databaseExists(name)
        && QFileInfo(folder.trimmed()).canonicalFilePath() != QFileInfo(settings_.dataFolder).canonicalFilePath()) {
        if (!QFileInfo(folder.trimmed()).isDir())
            throw DbError(DbError::Other,
                          QStringLiteral("folder does not exist: %1").arg(QDir::toNativeSeparators(folder.trimmed())));
        ownFolder = QFileInfo(folder.trimmed()).absoluteFilePath();
        target = QDir(ownFolder).filePath(QFileInfo(target).fileName());
    }
    switch (detectBackupFormat(file)) {
    case BackupFormat::SQLite: break;
    case BackupFormat::Missing:
        throw DbError(DbError::Other, QStringLiteral("backup file not found: %1").arg(QDir::toNativeSeparators(file)));
    case BackupFormat::PgDump:
        throw DbError(DbError::Other,
                      QStringLiteral("%1 was written by a PostgreSQL server and cannot be restored on the "
                                     "embedded engine")
                          .arg(QDir::toNativeSeparators(file)));
    case BackupFormat::Unknown:
        throw DbError(DbError::Other, QStringLiteral("%1 is not a backup file").arg(QDir::toNativeSeparators(file)));
    }
    const bool exists = databaseExists(name);
    if (exists && mode == KeepExisting)
        throw alreadyExists(QStringLiteral("database"), name);

    QDir().mkpath(settings_.dataFolder);
    PendingFile pending(target);
    // A straight copy, then a check that the copy is a sound database.
    copyBackupInto(file, pending.path());
    try {
        Connection check = Connection::openSqliteFile(pending.path());
        const QString verdict = check.scalar(QStringLiteral("PRAGMA quick_check")).toString();
        check.close();
        if (verdict != QLatin1String("ok"))
            throw DbError(DbError::Other,
                          QStringLiteral("backup file %1 is damaged: %2").arg(QDir::toNativeSeparators(file), verdict));
    } catch (...) {
        removeSideFiles(pending.path());
        throw;
    }
    removeSideFiles(pending.path());

    // A log left beside the new file would be read as if it belonged to it.
    if (mode == KeepExisting) {
        // The name is taken only when nobody took it since the check above.
        try {
            pending.commit(PendingFile::KeepExisting);
        } catch (const DbError&) {
            if (QFileInfo::exists(target))
                throw alreadyExists(QStringLiteral("database"), name);
            throw;
        }
        removeSideFiles(target);   // of an earlier file of that name: no database's now
        // A restore of the name into another folder at the same moment passes the same check
        // and takes a file of its own: the one that lists the name first has it, the other
        // takes its file away again, so that no drop of the name meets another's file.
        if (!master_.addNewDatabase(name, ownFolder)) {
            QFile::remove(target);
            removeSideFiles(target);
            throw alreadyExists(QStringLiteral("database"), name);
        }
    } else {
        // The old database's logs wait aside until the new file is in place, and go
        // back with it if it cannot be replaced. The old file is never opened: a
        // damaged database is replaced as well, since restoring is how it is mended.
        QList<QPair<QString, QString>> setAside;   // side file, where it waits
        const auto putBack = [&setAside] {
            for (const auto& [side, aside] : std::as_const(setAside))
                QFile::rename(aside, side);
        };
        for (const char* suffix : kSideFiles) {
            const QString side = target + QLatin1String(suffix);
            if (!QFileInfo::exists(side))
                continue;
            QString aside = pending.path();
            aside.insert(aside.size() - 5, QLatin1String(suffix));   // ".<name>.<n>-wal.part"
            QFile::remove(aside);
            if (!QFile::rename(side, aside)) {
                putBack();
                throw DbError(DbError::Other,
                              QStringLiteral("cannot replace %1").arg(QDir::toNativeSeparators(target)));
            }
            setAside.append({side, aside});
        }
        try {
            pending.commit(PendingFile::Replace);
        } catch (const DbError&) {
            putBack();
            throw;
        }
        for (const auto& entry : std::as_const(setAside))
            QFile::remove(entry.second);
        master_.addDatabase(name, ownFolder);
    }
}

void SqliteServerAdmin::createLogin(const QString& login, const QString& password, bool superuser)
{
    checkName(login, QStringLiteral("login"));
    if (master_.loginExists(login))
        throw alreadyExists(QStringLiteral("login"), login);
    master_.addLogin(login, password, superuser);
}

bool SqliteServerAdmin::loginExists(const QString& login) { return master_.loginExists(login); }

bool SqliteServerAdmin::checkLogin(const QString& login, const QString& password)
{
    return master_.verifyLogin(login, password);
}

void SqliteServerAdmin::changePassword(const QString& login, const QString& password)
{
    if (!master_.loginExists(login))
        throw DbError(DbError::Other, QStringLiteral("login \"%1\" does not exist").arg(login));
    master_.setPassword(login, password);
}

void SqliteServerAdmin::dropLogin(const QString& login)
{
    if (!master_.loginExists(login))
        throw DbError(DbError::Other, QStringLiteral("login \"%1\" does not exist").arg(login));
    master_.removeLogin(login);
}

QStringList SqliteServerAdmin::logins() { return master_.logins(); }

Connection SqliteServerAdmin::open(const QString& name)
{
    ConnectionText text;
    text.server = server_;
    text.database = name;
    return Connection::open(text, user_, password_, settings_);
}

void SqliteServerAdmin::handOver(const QString& name)
{
    // Every login reaches every database of the installation here.
    if (!databaseExists(name))
        throw missing(name);
}

}   // namespace qorv
