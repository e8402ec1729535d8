#include "platform/host/host.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUrl>

#ifdef Q_OS_UNIX
#include <pwd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <unistd.h>
#endif

namespace qorv {

QString programDir()
{
    const QString configured = qEnvironmentVariable("QORV_PROGRAM_DIR");
    if (!configured.isEmpty())
        return QDir::cleanPath(QDir(configured).absolutePath());
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString localHostName()
{
    QString name;
#ifdef Q_OS_UNIX
    char buffer[256] = {};
    if (::gethostname(buffer, sizeof buffer - 1) == 0)
        name = QString::fromLocal8Bit(buffer);
#else
    name = QSysInfo::machineHostName();
#endif
    name = name.trimmed();
    return name.isEmpty() ? QStringLiteral("(未知)") : name;
}

QString userNameUpper()
{
    QString name;
#ifdef Q_OS_UNIX
    if (const passwd* pw = ::getpwuid(::geteuid()))
        name = QString::fromLocal8Bit(pw->pw_name);
#endif
    if (name.isEmpty())
        name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = qEnvironmentVariable("USERNAME");
    return name.trimmed().toUpper();
}

// ---------------------------------------------------------------- single instance

struct SingleInstance::Private
{
    explicit Private(const QString& path) : lock(path) { }
    QLockFile lock;
    bool first = false;
};

namespace {

QString lockFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {
        // No per-user runtime folder: a folder of the user's own in the temporary folder.
        folder = QDir::temp().filePath(QStringLiteral("qorv-") + userNameUpper().toLower());
    }
    QDir().mkpath(folder);
    return folder;
}

QString safeFileName(const QString& name)
{
    QString safe = name;
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_.-]"));
    safe.replace(unsafe, QStringLiteral("_"));
    return safe;
}

}   // namespace

SingleInstance::SingleInstance(const QString& programName)
    : d(std::make_unique<Private>(
        QDir(lockFolder()).filePath(QStringLiteral("qorv-%1.lock").arg(safeFileName(programName)))))
{
    // Never stale by age: a lock is free only when its holder no longer runs,
    // which QLockFile finds from the process id written into it.
    d->lock.setStaleLockTime(0);
    d->first = d->lock.tryLock(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::isFirst() const { return d->first; }

// ---------------------------------------------------------------- programs and documents

QString programPath(const QString& programName)
{
    QString file = programName.trimmed();
#ifdef Q_OS_WIN
    if (!file.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        file += QLatin1String(".exe");
#else
    if (file.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        file.chop(4);
#endif
    return QDir(programDir()).filePath(file);
}

void returnFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void keepFreedHeapTop()
{
#ifdef __GLIBC__
    mallopt(M_TOP_PAD, 4 * 1024 * 1024);
#endif
}

bool startProgram(const QString& programName)
{
    // Only programs of the program folder: a bare file name.
    if (programName.trimmed().isEmpty() || programName.contains(QLatin1Char('/'))
        || programName.contains(QLatin1Char('\\')))
        return false;
    const QFileInfo file(programPath(programName));
    if (!file.isFile() || !file.isExecutable())
        return false;
    return QProcess::startDetached(file.absoluteFilePath(), {}, programDir());
}

bool openWithDesktop(const QString& fileOrAddress)
{
    const QString text = fileOrAddress.trimmed();
    if (text.isEmpty())
        return false;
    // A scheme of two letters or more ("http:", "mailto:"); "C:" is a drive.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    QUrl url;
    if (scheme.match(text).hasMatch()) {
        url = QUrl(text, QUrl::StrictMode);
        if (!url.isValid())
            return false;
        if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
            return false;
    } else {
        const QFileInfo file(text);
        if (!file.exists())
            return false;
        url = QUrl::fromLocalFile(file.absoluteFilePath());
    }
    return QDesktopServices::openUrl(url);
}

}   // namespace qorv
