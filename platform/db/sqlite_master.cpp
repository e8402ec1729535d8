#include "platform/db/sqlite_master.h"

#include "platform/db/connection.h"
#include "platform/security/password_hash.h"

#include <QDir>
#include <QFileInfo>

namespace qorv {

namespace {

const char* const createLogins = "CREATE TABLE IF NOT EXISTS qorv_logins ("
                                 " login TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,"
                                 " password_hash TEXT NOT NULL,"
                                 " superuser INTEGER NOT NULL DEFAULT 0,"
                                 " created DATETIME NOT NULL DEFAULT (datetime('now', 'localtime')))";
const char* const createDatabases = "CREATE TABLE IF NOT EXISTS qorv_databases ("
                                    " name TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,"
                                    " created DATETIME NOT NULL DEFAULT (datetime('now', 'localtime')),"
                                    " folder TEXT)";

}   // namespace

SqliteMaster::SqliteMaster(const InstallSettings& settings) : m_settings(settings) { }

QString SqliteMaster::path() const { return m_settings.sqliteMasterPath(); }
bool SqliteMaster::exists() const { return QFileInfo::exists(path()); }

QString SqliteMaster::databaseFile(const QString& name) const
{
    const QString inDataFolder = m_settings.sqliteDatabasePath(name);
    if (!exists())
        return inDataFolder;
    QString folder;
    try {
        Connection c = Connection::openSqliteFile(path(), false);
        folder = c.scalar(QStringLiteral("SELECT folder FROM qorv_databases WHERE name = ?"), {name.trimmed()})
                     .toString()
                     .trimmed();
    } catch (const DbError&) {
        // A master file made before databases could lie elsewhere.
    }
    return folder.isEmpty() ? inDataFolder : QDir(folder).filePath(QFileInfo(inDataFolder).fileName());
}

void SqliteMaster::createIfMissing()
{
    if (!QDir().mkpath(m_settings.dataFolder))
        throw DbError(DbError::Other,
                      QStringLiteral("The data folder \"%1\" cannot be created.").arg(m_settings.dataFolder));
    Connection c = Connection::openSqliteFile(path(), true);
    c.exec(QString::fromLatin1(createLogins));
    c.exec(QString::fromLatin1(createDatabases));
    // A master file made before databases could lie outside the data folder.
    bool hasFolder = false;
    for (const Row& r : c.query(QStringLiteral("PRAGMA table_info(qorv_databases)")))
        hasFolder =
            hasFolder || r.string(QStringLiteral("name")).compare(QLatin1String("folder"), Qt::CaseInsensitive) == 0;
    if (!hasFolder)
        c.exec(QStringLiteral("ALTER TABLE qorv_databases ADD COLUMN folder TEXT"));
}

namespace {

Connection openMaster(const QString& path)
{
    Connection c = Connection::openSqliteFile(path, false);
    return c;
}

// The texts of `column` in the rows of `sql` on the master file, in the statement's order.
QStringList listed(const QString& path, const QString& sql, const QString& column)
{
    Connection c = openMaster(path);
    QStringList out;
    for (const Row& r : c.query(sql))
        out << r.string(column);
    return out;
}

}   // namespace

bool SqliteMaster::loginExists(const QString& login) const
{
    Connection c = openMaster(path());
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM qorv_logins WHERE login = ?"), {login.trimmed()}).toInt() > 0;
}

void SqliteMaster::addLogin(const QString& login, const QString& password, bool superuser)
{
    const QString name = login.trimmed();
    if (name.isEmpty())
        throw DbError(DbError::Other, QStringLiteral("A login needs a name."));
    const QString hash = hashPassword(password);
    Connection c = openMaster(path());
    c.exec(QStringLiteral("INSERT INTO qorv_logins (login, password_hash, superuser) VALUES (?, ?, ?)"),
           {name, hash, superuser ? 1 : 0});
}

void SqliteMaster::setPassword(const QString& login, const QString& password)
{
    const QString hash = hashPassword(password);
    Connection c = openMaster(path());
    if (c.exec(QStringLiteral("UPDATE qorv_logins SET password_hash = ? WHERE login = ?"), {hash, login.trimmed()}) < 1)
        throw DbError(DbError::Other, QStringLiteral("The login '%1' does not exist.").arg(login.trimmed()));
}

bool SqliteMaster::verifyLogin(const QString& login, const QString& password) const
{
    Connection c = openMaster(path());
    const QVariant stored =
        c.scalar(QStringLiteral("SELECT password_hash FROM qorv_logins WHERE login = ?"), {login.trimmed()});
    return !stored.isNull() && verifyPasswordRemembered(stored.toString(), password);
}

bool SqliteMaster::isSuperuser(const QString& login) const
{
    Connection c = openMaster(path());
    return c.scalar(QStringLiteral("SELECT superuser FROM qorv_logins WHERE login = ?"), {login.trimmed()}).toInt()
        != 0;
}

void SqliteMaster::removeLogin(const QString& login)
{
    Connection c = openMaster(path());
    c.exec(QStringLiteral("DELETE FROM qorv_logins WHERE login = ?"), {login.trimmed()});
}

QStringList SqliteMaster::logins() const
{
    return listed(path(), QStringLiteral("SELECT login FROM qorv_logins ORDER BY login"), QStringLiteral("login"));
}

QStringList SqliteMaster::databases() const
{
    return listed(path(), QStringLiteral("SELECT name FROM qorv_databases ORDER BY name"), QStringLiteral("name"));
}

bool SqliteMaster::hasDatabase(const QString& name) const
{
    Connection c = openMaster(path());
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM qorv_databases WHERE name = ?"), {name.trimmed()}).toInt() > 0;
}

void SqliteMaster::addDatabase(const QString& name, const QString& folder)
{
    Connection c = openMaster(path());
    const QString f = folder.trimmed();
    c.exec(QStringLiteral("INSERT OR IGNORE INTO qorv_databases (name, folder) VALUES (?, ?)"),
           {name.trimmed(), f.isEmpty() ? QVariant() : QVariant(f)});
}

bool SqliteMaster::addNewDatabase(const QString& name, const QString& folder)
{
    Connection c = openMaster(path());
    const QString f = folder.trimmed();
    return c.exec(QStringLiteral("INSERT OR IGNORE INTO qorv_databases (name, folder) VALUES (?, ?)"),
                  {name.trimmed(), f.isEmpty() ? QVariant() : QVariant(f)})
        == 1;
}

void SqliteMaster::removeDatabase(const QString& name)
{
    Connection c = openMaster(path());
    c.exec(QStringLiteral("DELETE FROM qorv_databases WHERE name = ?"), {name.trimmed()});
}

}   // namespace qorv
