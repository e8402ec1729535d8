// Connection::open: a database of the installation opened by its name, as a login. Kept apart
// from the connection's own work, as it reads the installation's master file and server
// address, which themselves open connections.
#include "platform/db/connection.h"
#include "platform/db/connection_p.h"
#include "platform/db/names.h"
#include "platform/db/server_address.h"
#include "platform/db/sqlite_master.h"

#include <QFileInfo>
#include <QSqlQuery>

namespace qorv {

Connection Connection::open(const QString& connectionText, const QString& user, const QString& password,
                            const InstallSettings& settings)
{
    return open(ConnectionText::parse(connectionText), user, password, settings);
}

Connection Connection::open(const ConnectionText& text, const QString& user, const QString& password,
                            const InstallSettings& settings)
{
    return openAs(text, user, password, settings, true);
}

Connection Connection::openAs(const ConnectionText& text, const QString& user, const QString& password,
                              const InstallSettings& settings, bool verifyPassword)
{
    const QString database = text.database.trimmed();
    const bool master = database.isEmpty() || database.compare(QLatin1String("master"), Qt::CaseInsensitive) == 0;
    // A database is named as the administration names it, never by a path: on SQLite the name
    // becomes a file name of the data folder.
    if (!master)
        checkObjectName(database);

    if (settings.engine == Engine::Sqlite) {
        if (!isThisMachine(text.server))
            throw DbError(DbError::ServerUnreachable,
                          QStringLiteral("The database server \"%1\" does not exist or cannot be reached.")
                              .arg(text.server.trimmed()));
        SqliteMaster masterFile(settings);
        if (!masterFile.exists())
            throw DbError(DbError::ServerUnreachable,
                          QStringLiteral("No database server is installed in \"%1\".").arg(settings.dataFolder));
        if (verifyPassword && !masterFile.verifyLogin(user.trimmed(), password))
            throw DbError(DbError::LoginRefused, QStringLiteral("Login failed for user '%1'.").arg(user.trimmed()));
        // The master file holds the logins: whoever writes it decides who administers.
        if (master && !masterFile.isSuperuser(user.trimmed()))
            throw DbError(DbError::LoginRefused,
                          QStringLiteral("Login '%1' may not open the database \"master\": only an administrator may.")
                              .arg(user.trimmed()));
        const QString path = master ? masterFile.path() : masterFile.databaseFile(database);
        if (!QFileInfo::exists(path))
            throw DbError(DbError::DatabaseMissing,
                          QStringLiteral("Cannot open database \"%1\" requested by the login.").arg(database));
        Connection c = openSqliteFile(path, false);
        c.d->logicalName = master ? QStringLiteral("master") : database;
        if (!master) {
            // Write-ahead logging lets the workstations read while one of them writes.
            QSqlQuery q(c.d->db);
            q.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
            q.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
        }
        return c;
    }

    PgParams params;
    const ServerAddress address = ServerAddress::of(text.server, settings);
    params.host = address.host;
    params.port = address.port;
    params.database = master ? QStringLiteral("postgres") : settings.physicalDatabaseName(database);
    params.user = settings.physicalRoleName(user);
    params.password = password;
    params.connectTimeout = settings.connectTimeout;
    Connection c = openPostgres(params);
    c.d->logicalName = master ? QStringLiteral("master") : database;
    return c;
}

}   // namespace qorv
