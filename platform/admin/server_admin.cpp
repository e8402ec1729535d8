#include "platform/admin/server_admin.h"

#include "platform/admin/backup_file.h"
#include "platform/admin/login_roles.h"
#include "platform/admin/server_admin_p.h"
#include "platform/db/names.h"
#include "platform/db/schema.h"
#include "platform/db/server_address.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace qorv {

ServerAdmin::ServerAdmin(InstallSettings settings, QString server, QString user, QString password)
    : settings_(std::move(settings)), server_(std::move(server)), user_(std::move(user)), password_(std::move(password))
{ }

ServerAdmin::~ServerAdmin() = default;

bool ServerAdmin::isValidName(const QString& name) { return isValidObjectName(name); }

void ServerAdmin::checkName(const QString& name, const QString& what) { checkObjectName(name, what); }

QString ServerAdmin::physicalName(const QString& name) const
{
    checkName(name);
    // In a connection text "master" is the server's own database (on sqlite the
    // file of the logins): no database of the suite takes that name.
    if (name.compare(QLatin1String("master"), Qt::CaseInsensitive) == 0)
        throw DbError(DbError::Other, QStringLiteral("invalid database name \"%1\": the name is reserved").arg(name));
    const QString physical = settings_.physicalDatabaseName(name);
    // PostgreSQL cuts longer names silently; two names must never meet that way.
    if (physical.size() > 63)
        throw DbError(DbError::Other, QStringLiteral("database name too long: \"%1\"").arg(name));
    return physical;
}

namespace {

// The server named at login, as host and port of the PostgreSQL server. A name
// for this machine means the installation's Host; "host,port" names a port.
PgParams pgParamsFor(const InstallSettings& settings, const QString& server)
{
    PgParams p;
    const ServerAddress address = ServerAddress::of(server, settings);
    p.host = address.host;
    p.port = address.port;
    p.connectTimeout = settings.connectTimeout;
    p.database = QStringLiteral("postgres");
    return p;
}

std::unique_ptr<ServerAdmin> connectPostgres(const InstallSettings& settings, const QString& server,
                                             const QString& user, const QString& password)
{
    PgParams p = pgParamsFor(settings, server);
    p.password = password;
    // The administrator is the server's own role as typed; a login this suite
    // created carries the installation's prefix, so that name is tried next.
    QStringList roles {user};
    const QString suiteRole = settings.physicalRoleName(user);
    if (suiteRole != user)
        roles << suiteRole;
    for (int i = 0; i < roles.size(); ++i) {
        p.user = roles.at(i);
        try {
            Connection conn = Connection::openPostgres(p);
            // The superuser, an administrator the owner's functions know (login_roles.h), or an
            // older build's administrator (CREATEDB and CREATEROLE, until his login takes it).
            ensureRoleFunctions(conn, settings);
            const RecordSet role =
                conn.query(QStringLiteral("SELECT rolsuper OR (rolcreatedb AND rolcreaterole) AS may, rolcreaterole "
                                          "FROM pg_roles WHERE rolname = current_user"));
            const bool may = !role.isEmpty()
                && (role.first().toBool(QStringLiteral("may"))
                    || (!role.first().toBool(QStringLiteral("rolcreaterole")) && mayManageLogins(conn, &settings)));
            if (!may)
                throw DbError(DbError::Other, QStringLiteral("login \"%1\" may not administer the server").arg(user));
            auto admin = std::make_unique<PgServerAdmin>(settings, server, p, std::move(conn));
            admin->sweepLeftovers();
            admin->ensureRoleTemplate();
            return admin;
        } catch (const DbError& e) {
            if (e.kind() != DbError::LoginRefused || i + 1 == roles.size())
                throw;
        }
    }
    throw DbError(DbError::LoginRefused, QStringLiteral("login failed for user \"%1\"").arg(user));
}

}   // namespace

std::unique_ptr<ServerAdmin> ServerAdmin::connect(const QString& server, const QString& user, const QString& password,
                                                  const InstallSettings& settings)
{
    const QString login = user.trimmed().isEmpty() ? QStringLiteral("sa") : user.trimmed();
    if (settings.engine == Engine::PostgreSql)
        return connectPostgres(settings, server, login, password);

    if (!isThisMachine(server))
        throw DbError(DbError::ServerUnreachable,
                      QStringLiteral("server \"%1\" does not answer: the embedded engine serves this machine only")
                          .arg(server.trimmed()));
    SqliteMaster master(settings);
    // First start of the installation: the master file with its administrator
    // "sa". Only a master file without any administrator gets one.
    master.createIfMissing();
    const QStringList logins = master.logins();
    const bool hasAdministrator =
        std::any_of(logins.begin(), logins.end(), [&](const QString& l) { return master.isSuperuser(l); });
    if (!hasAdministrator && !master.loginExists(QStringLiteral("sa"))) {
        try {
            master.addLogin(QStringLiteral("sa"), settings.adminPassword, true);
        } catch (const DbError& e) {
            if (e.kind() != DbError::UniqueViolation)
                throw;   // another program was first
        }
    }
    if (!master.verifyLogin(login, password))
        throw DbError(DbError::LoginRefused, QStringLiteral("login failed for user \"%1\"").arg(login));
    if (!master.isSuperuser(login))
        throw DbError(DbError::Other, QStringLiteral("login \"%1\" may not administer the server").arg(login));
    // What killed restores left in the data folder goes, as the server's
    // scratch databases do at an administrator connection.
    sweepStalePendingFiles(settings.dataFolder);
    return std::make_unique<SqliteServerAdmin>(settings, server.trimmed(), login, password);
}

QString copyIntoFolder(const QString& file, const QTemporaryDir& dir)
{
    if (!dir.isValid())
        throw DbError(DbError::Other, QStringLiteral("cannot create a temporary folder: %1").arg(dir.errorString()));
    const QString copy = dir.filePath(QStringLiteral("backup.db"));
    QFile::remove(copy);
    createOwnerOnlyFile(copy);
    copyBackupInto(file, copy);
    return copy;
}

BackupInfo ServerAdmin::inspectBackup(const QString& file)
{
    BackupInfo info;
    info.format = detectBackupFormat(file);
    switch (info.format) {
    case BackupFormat::Missing:
        throw DbError(DbError::Other, QStringLiteral("backup file not found: %1").arg(QDir::toNativeSeparators(file)));
    case BackupFormat::Unknown: return info;
    case BackupFormat::SQLite: {
        QTemporaryDir dir;
        const QString copy = copyIntoFolder(file, dir);
        Connection c = Connection::openSqliteFile(copy);
        const RecordSet objects =
            c.query(QStringLiteral("SELECT name, type FROM sqlite_master WHERE type IN ('table', 'view') "
                                   "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
        for (const Row& r : objects) {
            const QString name = r.string(QStringLiteral("name"));
            if (name.compare(QStringLiteral("qorv_schema"), Qt::CaseInsensitive) == 0) {
                info.hasCatalogue = true;
                continue;
            }
            (r.string(QStringLiteral("type")) == QLatin1String("view") ? info.views : info.tables) << name;
        }
        if (info.hasCatalogue)
            info.hasCatalogue = !catalogue(c).isEmpty();
        c.close();
        info.restorable = settings_.engine == Engine::Sqlite || info.hasCatalogue;
        return info;
    }
    case BackupFormat::PgDump: {
        const PgToolResult r = runPgToolOffline(QStringLiteral("pg_restore"), {QStringLiteral("--list"), file});
        if (!r.ok())
            throw DbError(DbError::Other, r.errorText());
        // Lines such as "215; 1259 16386 TABLE public gy_czygl postgres".
        static const QRegularExpression entry(
            QStringLiteral("^\\s*\\d+;\\s+\\d+\\s+\\d+\\s+(TABLE|VIEW)\\s+(?!DATA\\s)(\\S+)\\s+(\\S+)\\s"));
        for (const QString& line : r.stdOut.split(QLatin1Char('\n'))) {
            const auto m = entry.match(line);
            if (!m.hasMatch())
                continue;
            const QString name = m.captured(3);
            if (name == QLatin1String("qorv_schema")) {
                info.hasCatalogue = true;
                continue;
            }
            (m.captured(1) == QLatin1String("VIEW") ? info.views : info.tables) << name;
        }
        info.tables.sort();
        info.views.sort();
        info.restorable = settings_.engine == Engine::PostgreSql;
        return info;
    }
    }
    return info;
}

}   // namespace qorv
