#include "platform/admin/backup_file.h"

#include "platform/db/db_error.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace qorv {

BackupFormat detectBackupFormat(const QString& path)
{
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        return BackupFormat::Missing;
    const QByteArray head = f.read(16);
    if (head == QByteArray("SQLite format 3\0", 16))
        return BackupFormat::SQLite;
    if (head.startsWith("PGDMP"))
        return BackupFormat::PgDump;
    return BackupFormat::Unknown;
}

namespace {

DbError fileError(const QString& what, const QString& path, int err)
{
    return DbError(DbError::Other,
                   QStringLiteral("%1 %2: %3")
                       .arg(what, QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(err))));
}

// Readable and writable by the owner alone, the mode every backup and its copies are made with.
constexpr mode_t kOwnerOnly = 0600;

// Flushes a file's contents and then its folder entry to disk.
bool syncPath(const QString& path, bool directory)
{
    const int fd = ::open(QFile::encodeName(path).constData(), directory ? O_RDONLY | O_DIRECTORY : O_RDWR);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}   // namespace

void createOwnerOnlyFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kOwnerOnly);
    if (fd < 0)
        throw fileError(QStringLiteral("cannot create"), path, errno);
    ::close(fd);
}

void copyBackupInto(const QString& file, const QString& target)
{
    QFile in(file);
    QFile out(target);
    if (!in.open(QIODevice::ReadOnly))
        throw DbError(DbError::Other, QStringLiteral("cannot read backup file %1").arg(QDir::toNativeSeparators(file)));
    if (!out.exists() || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw DbError(DbError::Other, QStringLiteral("cannot write %1").arg(QDir::toNativeSeparators(target)));
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            break;
        if (out.write(chunk) != chunk.size())
            throw DbError(
                DbError::Other,
                QStringLiteral("cannot write %1: %2").arg(QDir::toNativeSeparators(target), out.errorString()));
    }
    if (in.error() != QFileDevice::NoError)
        throw DbError(
            DbError::Other,
            QStringLiteral("cannot read backup file %1: %2").arg(QDir::toNativeSeparators(file), in.errorString()));
    if (!out.flush())
        throw DbError(DbError::Other,
                      QStringLiteral("cannot write %1: %2").arg(QDir::toNativeSeparators(target), out.errorString()));
}

int sweepStalePendingFiles(const QString& folder, int minimumAgeSeconds)
{
    // A temporary file, and what the database engine keeps beside it while it
    // writes: its rollback journal or log (".<name>.<n>.part-journal").
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.[0-9a-f]{8}\\.part$"));
    static const QRegularExpression sidePattern(QStringLiteral("^(\\..+\\.[0-9a-f]{8}\\.part)(-wal|-shm|-journal)$"));
    const QDateTime youngest = QDateTime::currentDateTimeUtc().addSecs(-minimumAgeSeconds);
    int removed = 0;
    const QDir dir(folder);
    const auto entries = [&dir] {
        return dir.entryInfoList({QStringLiteral(".*.part"), QStringLiteral(".*.part-*")},
                                 QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    };
    for (const QFileInfo& entry : entries()) {
        // A file just made is locked a moment later: leave it its moment.
        if (!pattern.match(entry.fileName()).hasMatch() || entry.lastModified().toUTC() > youngest)
            continue;
        const QByteArray path = QFile::encodeName(entry.absoluteFilePath());
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        // Its writer holds the lock while it lives; a lock taken here means the
        // writer is gone.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(path.constData()) == 0)
            ++removed;
        ::close(fd);
    }
    // What stood beside a temporary file goes once that file is gone: nobody
    // holds a lock on these, but their temporary file lives as long as its writer.
    for (const QFileInfo& entry : entries()) {
        const QRegularExpressionMatch m = sidePattern.match(entry.fileName());
        if (!m.hasMatch() || entry.lastModified().toUTC() > youngest)
            continue;
        if (QFileInfo::exists(dir.filePath(m.captured(1))))
            continue;
        if (::unlink(QFile::encodeName(entry.absoluteFilePath()).constData()) == 0)
            ++removed;
    }
    return removed;
}

PendingFile::PendingFile(const QString& target) : target_(QFileInfo(target).absoluteFilePath())
{
    const QFileInfo info(target_);
    const QString folder = info.absolutePath();
    if (!QFileInfo(folder).isDir())
        throw DbError(DbError::Other,
                      QStringLiteral("folder does not exist: %1").arg(QDir::toNativeSeparators(folder)));
    // What a killed backup left in this folder goes first.
    sweepStalePendingFiles(folder);
    // A hidden name in the same folder, so the final rename stays on one file system.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const QString candidate =
            QDir(folder).filePath(QStringLiteral(".%1.%2.part")
                                      .arg(info.fileName())
                                      .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        const int fd =
            ::open(QFile::encodeName(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kOwnerOnly);
        if (fd >= 0) {
            // Held until this object ends: it tells a sweep that the file is in use.
            ::flock(fd, LOCK_EX | LOCK_NB);
            lockFd_ = fd;
            tempPath_ = candidate;
            return;
        }
        if (errno != EEXIST)
            throw fileError(QStringLiteral("cannot write in"), folder, errno);
    }
    throw DbError(DbError::Other, QStringLiteral("cannot create a temporary file in %1").arg(folder));
}

PendingFile::~PendingFile()
{
    if (!done_ && !tempPath_.isEmpty())
        QFile::remove(tempPath_);
    if (lockFd_ >= 0)
        ::close(lockFd_);
}

void PendingFile::commit(Mode mode)
{
    if (done_)
        return;
    if (!syncPath(tempPath_, false)) {
        const int err = errno;
        throw fileError(QStringLiteral("cannot write"), tempPath_, err);
    }
    if (mode == KeepExisting) {
        // link() fails when the target exists, so an existing file is never replaced here.
        if (::link(QFile::encodeName(tempPath_).constData(), QFile::encodeName(target_).constData()) != 0) {
            const int err = errno;
            if (err == EEXIST || QFileInfo::exists(target_))
                throw DbError(DbError::Other,
                              QStringLiteral("file already exists: %1").arg(QDir::toNativeSeparators(target_)));
            // File systems without hard links: test, then rename.
            if (err != EPERM && err != ENOTSUP && err != EOPNOTSUPP && err != EMLINK)
                throw fileError(QStringLiteral("cannot create"), target_, err);
            if (std::rename(QFile::encodeName(tempPath_).constData(), QFile::encodeName(target_).constData()) != 0) {
                const int err2 = errno;
                throw fileError(QStringLiteral("cannot create"), target_, err2);
            }
        } else {
            QFile::remove(tempPath_);
        }
    } else if (std::rename(QFile::encodeName(tempPath_).constData(), QFile::encodeName(target_).constData()) != 0) {
        const int err = errno;
        throw fileError(QStringLiteral("cannot replace"), target_, err);
    }
    done_ = true;
    syncPath(QFileInfo(target_).absolutePath(), true);
}

}   // namespace qorv
