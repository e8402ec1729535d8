/*
 * Turns the installation's INI file into settings and writes settings or single login keys back to
 * it. Reading starts from the struct's defaults and replaces a value only where the file gives a
 * usable one, so a missing file still yields working settings. The lookup password decides which
 * login a file stands for: when it is present, the writers take the suite password out. Every
 * writer makes the file owner-only before any password goes in, syncs, and reports success only if
 * both the write and the final permissions held.
 */
#include "platform/db/install_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

namespace qorv {

QString engineName(Engine engine)
{
    return engine == Engine::PostgreSql ? QStringLiteral("postgresql") : QStringLiteral("sqlite");
}

QString engineDisplayName(Engine engine)
{
    return engine == Engine::PostgreSql ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
}

Engine engineFromName(const QString& name, bool* ok)
{
    const QString n = name.trimmed().toLower();
    // An unknown name and "sqlite" both return Sqlite, so ok is the one way to tell them apart.
    if (ok)
        *ok = n == QLatin1String("sqlite") || n == QLatin1String("postgresql") || n == QLatin1String("postgres");
    if (n == QLatin1String("postgresql") || n == QLatin1String("postgres"))
        return Engine::PostgreSql;
    return Engine::Sqlite;
}

QString InstallSettings::programFolder()
{
    const QString env = qEnvironmentVariable("QORV_PROGRAM_DIR");
    if (!env.isEmpty())
        return QDir::cleanPath(env);
    // applicationDirPath() needs an application object; code that runs before one exists gets the
    // current folder instead.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString InstallSettings::filePath()
{
    const QString env = qEnvironmentVariable("QORV_INSTALL_INI");
    if (!env.isEmpty())
        return env;
    return programFolder() + QStringLiteral("/qorv-install.ini");
}

InstallSettings InstallSettings::read(const QString& path)
{
    InstallSettings s;
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Database"));
    s.engine = engineFromName(ini.value(QStringLiteral("Engine"), QStringLiteral("sqlite")).toString());
    s.dataFolder = ini.value(QStringLiteral("DataFolder")).toString().trimmed();
    // A relative folder is taken from the INI file's own folder, not from the current one:
    // DataFolder=db in /opt/suite/qorv-install.ini gives /opt/suite/db, wherever the program was
    // started.
    if (s.dataFolder.isEmpty())
        s.dataFolder = programFolder() + QStringLiteral("/data");
    else if (QFileInfo(s.dataFolder).isRelative())
        s.dataFolder = QDir(QFileInfo(path).absolutePath()).filePath(s.dataFolder);
    s.dataFolder = QDir::cleanPath(s.dataFolder);
    const QString host = ini.value(QStringLiteral("Host")).toString().trimmed();
    if (!host.isEmpty())
        s.host = host;
    bool ok = false;
    // toInt() clears ok for a missing or non-numeric value, and the range test drops the rest: 0
    // or 70000 leaves the default 5432 in place.
    const int port = ini.value(QStringLiteral("Port")).toInt(&ok);
    if (ok && port > 0 && port < 65536)
        s.port = port;
    // Tested by presence and not by emptiness: a key written with an empty value means an empty
    // password, while a missing key keeps the default.
    if (ini.contains(QStringLiteral("SuitePassword")))
        s.suitePassword = ini.value(QStringLiteral("SuitePassword")).toString();
    // The login name is trimmed but its password is not, since spaces may belong to a password.
    s.lookupLogin = ini.value(QStringLiteral("LookupUser")).toString().trimmed();
    s.lookupPassword = ini.value(QStringLiteral("LookupPassword")).toString();
    if (ini.contains(QStringLiteral("AdminPassword")))
        s.adminPassword = ini.value(QStringLiteral("AdminPassword")).toString();
    s.databasePrefix = ini.value(QStringLiteral("DatabasePrefix")).toString().trimmed();
    // ok is set anew by this toInt(), so the result for the port does not carry over.
    const int timeout = ini.value(QStringLiteral("ConnectTimeout")).toInt(&ok);
    if (ok && timeout > 0)
        s.connectTimeout = timeout;
    ini.endGroup();
    return s;
}

InstallSettings InstallSettings::current() { return read(filePath()); }

bool InstallSettings::isOwnLookupLogin(const QString& login)
{
    const QString stem = ownLookupStem();
    // The length is fixed by the stem's 11 characters and the suffix's 12, so a name of any size
    // but 23 fails before its characters are looked at.
    if (login.size() != stem.size() + kOwnLookupSuffix || !login.startsWith(stem))
        return false;
    // Compared against the ASCII ranges, because QChar's own letter and digit tests would also
    // accept capitals and other scripts.
    for (const QChar c : QStringView(login).mid(stem.size()))
        if (!((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))))
            return false;
    return true;
}

namespace {

const QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The file holds passwords: only its owner may read it. QSettings writes a new file and
// renames it over the old one with the old one's permissions, so the file is made
// owner-only before the first value goes in.
bool prepareOwnerOnly(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return false;
    {
        QFile file(path);
        // NewOnly makes open() fail if the file has appeared since the first exists(). The second
        // exists() accepts that case, so two programs starting together both go on; only a file
        // that still is not there counts as failure.
        if (!file.exists() && !file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly) && !file.exists())
            return false;
    }
    // A file that was there before may have wider permissions, so they are narrowed here as well.
    return QFile::setPermissions(path, kOwnerOnly);
}

}   // namespace

bool InstallSettings::writeSuitePassword(const QString& path, const QString& password)
{
    if (!prepareOwnerOnly(path))
        return false;
    QSettings ini(path, QSettings::IniFormat);
    ini.setValue(QStringLiteral("Database/SuitePassword"), password);
    // sync() writes now rather than in the destructor, so that status() can report a failed write
    // to the caller.
    ini.sync();
    return ini.status() == QSettings::NoError && QFile::setPermissions(path, kOwnerOnly);
}

bool InstallSettings::writeLookupLogin(const QString& path, const QString& login, const QString& password)
{
    if (!prepareOwnerOnly(path))
        return false;
    QSettings ini(path, QSettings::IniFormat);
    // Without a lookup password suiteLoginWithheld() is false, so removing both keys puts the file
    // back on the suite's login.
    if (password.isEmpty()) {
        ini.remove(QStringLiteral("Database/LookupPassword"));
        ini.remove(QStringLiteral("Database/LookupUser"));
    } else {
        // An earlier LookupUser must go when no login is given, or the new password would be
        // paired with the old name.
        if (login.isEmpty())
            ini.remove(QStringLiteral("Database/LookupUser"));
        else
            ini.setValue(QStringLiteral("Database/LookupUser"), login);
        ini.setValue(QStringLiteral("Database/LookupPassword"), password);
        // Removed in the same sync that writes the lookup password, so a file saved here does not
        // hold both.
        ini.remove(QStringLiteral("Database/SuitePassword"));
    }
    ini.sync();
    return ini.status() == QSettings::NoError && QFile::setPermissions(path, kOwnerOnly);
}

bool InstallSettings::isExposed(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    // The owner's bits are left out: mode 0644 counts as exposed through its group and other read
    // bits, 0600 does not.
    const QFileDevice::Permissions others =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    return (info.permissions() & others) != 0;
}

QString InstallSettings::warnings(const QString& path, Published published)
{
    const QString file = path.isEmpty() ? filePath() : path;
    const InstallSettings s = read(file);
    QStringList lines;
    if (isExposed(file))
        lines << QStringLiteral("安装设置文件 %1 其他用户也能读取,其中的数据库密码因此不再保密!"
                                "请只让它的所有者读写(chmod 600 %1)。")
                     .arg(QDir::toNativeSeparators(file));
    // The withheld test has to come along with the default test: a file with a lookup login has no
    // SuitePassword key, so read() leaves the published default in suitePassword and
    // hasDefaultSuitePassword() would be true for a password the file does not hold.
    if (published == Published::Told && s.engine == Engine::PostgreSql && !s.suiteLoginWithheld()
        && s.hasDefaultSuitePassword())
        lines << QStringLiteral("安装设置文件中的套件数据库密码(%1 的密码)仍是公开的默认密码!"
                                "请在系统管理程序(Keepdesk)中以管理员身份登录一次,它会为本工作站建立自己的登录"
                                "并改写这个文件;其他工作站也请各在本机登录一次,不必复制这个文件。")
                     .arg(suiteUser());
    return lines.join(QStringLiteral("\n\n"));
}

bool InstallSettings::write(const QString& path) const
{
    if (!prepareOwnerOnly(path))
        return false;
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Database"));
    ini.setValue(QStringLiteral("Engine"), engineName(engine));
    ini.setValue(QStringLiteral("DataFolder"), dataFolder);
    ini.setValue(QStringLiteral("Host"), host);
    ini.setValue(QStringLiteral("Port"), port);
    // A file with the lookup login keeps no suite password.
    if (suiteLoginWithheld()) {
        // The shared lookup login is written as a missing LookupUser, the form in which read() and
        // lookupLoginName() recognise it.
        if (lookupLogin.isEmpty())
            ini.remove(QStringLiteral("LookupUser"));
        else
            ini.setValue(QStringLiteral("LookupUser"), lookupLogin);
        ini.setValue(QStringLiteral("LookupPassword"), lookupPassword);
        ini.remove(QStringLiteral("SuitePassword"));
    } else {
        ini.setValue(QStringLiteral("SuitePassword"), suitePassword);
    }
    // These are written even when they equal the defaults, so after a write the file states them
    // itself.
    ini.setValue(QStringLiteral("AdminPassword"), adminPassword);
    ini.setValue(QStringLiteral("DatabasePrefix"), databasePrefix);
    ini.setValue(QStringLiteral("ConnectTimeout"), connectTimeout);
    ini.endGroup();
    ini.sync();
    return ini.status() == QSettings::NoError && QFile::setPermissions(path, kOwnerOnly);
}

QString InstallSettings::physicalDatabaseName(const QString& database) const
{
    // The prefix is lowered too: prefix "T1_" with " QorvSys " gives "t1_qorvsys".
    return (databasePrefix + database.trimmed()).toLower();
}

QString InstallSettings::physicalRoleName(const QString& login) const
{
    return (databasePrefix + login.trimmed()).toLower();
}

QString InstallSettings::sqliteDatabasePath(const QString& database) const
{
    // With data folder /srv/data, prefix "t1_" and database "Main" this is /srv/data/t1_main.db.
    return QDir(dataFolder).filePath(physicalDatabaseName(database) + QStringLiteral(".db"));
}

// master.db takes no prefix, so installations that share a data folder share it too.
QString InstallSettings::sqliteMasterPath() const { return QDir(dataFolder).filePath(QStringLiteral("master.db")); }

}   // namespace qorv
