#include "platform/db/install_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace qorv {

QString engineName(Engine engine)
{
    return engine == Engine::PostgreSql ? QStringLiteral("postgresql") : QStringLiteral("sqlite");
}

Engine engineFromName(const QString &name, bool *ok)
{
    const QString n = name.trimmed().toLower();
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

InstallSettings InstallSettings::read(const QString &path)
{
    InstallSettings s;
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Database"));
    s.engine = engineFromName(ini.value(QStringLiteral("Engine"), QStringLiteral("sqlite")).toString());
    s.dataFolder = ini.value(QStringLiteral("DataFolder")).toString().trimmed();
    if (s.dataFolder.isEmpty())
        s.dataFolder = programFolder() + QStringLiteral("/data");
    else if (QFileInfo(s.dataFolder).isRelative())
        s.dataFolder = QDir(QFileInfo(path).absolutePath()).filePath(s.dataFolder);
    s.dataFolder = QDir::cleanPath(s.dataFolder);
    const QString host = ini.value(QStringLiteral("Host")).toString().trimmed();
    if (!host.isEmpty())
        s.host = host;
    bool ok = false;
    const int port = ini.value(QStringLiteral("Port")).toInt(&ok);
    if (ok && port > 0 && port < 65536)
        s.port = port;
    if (ini.contains(QStringLiteral("SuitePassword")))
        s.suitePassword = ini.value(QStringLiteral("SuitePassword")).toString();
    if (ini.contains(QStringLiteral("AdminPassword")))
        s.adminPassword = ini.value(QStringLiteral("AdminPassword")).toString();
    s.databasePrefix = ini.value(QStringLiteral("DatabasePrefix")).toString().trimmed();
    const int timeout = ini.value(QStringLiteral("ConnectTimeout")).toInt(&ok);
    if (ok && timeout > 0)
        s.connectTimeout = timeout;
    ini.endGroup();
    return s;
}

InstallSettings InstallSettings::current()
{
    return read(filePath());
}

bool InstallSettings::write(const QString &path) const
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return false;
    // The file holds passwords: only its owner may read it. QSettings writes a new file and
    // renames it over the old one with the old one's permissions, so the file is made
    // owner-only before the first value goes in.
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    {
        QFile file(path);
        if (!file.exists() && !file.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly) && !file.exists())
            return false;
    }
    if (!QFile::setPermissions(path, ownerOnly))
        return false;
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Database"));
    ini.setValue(QStringLiteral("Engine"), engineName(engine));
    ini.setValue(QStringLiteral("DataFolder"), dataFolder);
    ini.setValue(QStringLiteral("Host"), host);
    ini.setValue(QStringLiteral("Port"), port);
    ini.setValue(QStringLiteral("SuitePassword"), suitePassword);
    ini.setValue(QStringLiteral("AdminPassword"), adminPassword);
    ini.setValue(QStringLiteral("DatabasePrefix"), databasePrefix);
    ini.setValue(QStringLiteral("ConnectTimeout"), connectTimeout);
    ini.endGroup();
    ini.sync();
    return ini.status() == QSettings::NoError && QFile::setPermissions(path, ownerOnly);
}

QString InstallSettings::physicalDatabaseName(const QString &database) const
{
    return (databasePrefix + database.trimmed()).toLower();
}

QString InstallSettings::physicalRoleName(const QString &login) const
{
    return (databasePrefix + login.trimmed()).toLower();
}

QString InstallSettings::sqliteDatabasePath(const QString &database) const
{
    return QDir(dataFolder).filePath(physicalDatabaseName(database) + QStringLiteral(".db"));
}

QString InstallSettings::sqliteMasterPath() const
{
    return QDir(dataFolder).filePath(QStringLiteral("master.db"));
}

} // namespace qorv
