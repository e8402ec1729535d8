// Administration of a PostgreSQL server: databases, roles, pg_dump archives.
#include "platform/admin/server_admin_p.h"

#include "platform/admin/login_roles.h"
#include "platform/db/schema.h"
#include "platform/db/statistics.h"
#include "platform/db/quoting.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>

#include <cstring>

#ifdef Q_OS_UNIX
#include <signal.h>
#include <unistd.h>
#endif

namespace qorv {

namespace {

// What a restore leaves on the server while it works: a scratch database it
// restores into, and the replaced database set aside until the new one has
// taken its name. "$" keeps these names out of the suite's own names.
const QString kScratchKind = QStringLiteral("restore");
const QString kAsideKind = QStringLiteral("replaced");
// The note on a database set aside, naming the database it was.
const QString kAsideNote = QStringLiteral("qorv-replaced:");

// Restores of an installation hold its restore lock shared; the sweep of
// leftovers takes it alone, so it never drops a scratch database in use.
constexpr int kRestoreLockClass = 0x716f7276;   // "qorv"

int restoreLockKey(const QString& prefix)
{
    const QByteArray h =
        QCryptographicHash::hash(QStringLiteral("restore:%1").arg(prefix).toUtf8(), QCryptographicHash::Sha256);
    qint32 key = 0;
    std::memcpy(&key, h.constData(), sizeof key);
    return key;
}

QString randomSuffix()
{
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString s;
    for (int i = 0; i < 10; ++i)
        s += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(36)]);
    return s;
}

// Tests end the process at a named step of a restore, as a kill or a power
// cut would: QORV_TEST_KILL_RESTORE_AT=restored|swapping|swapped.
void killPoint(const char* point)
{
#ifdef Q_OS_UNIX
    const QByteArray at = qgetenv("QORV_TEST_KILL_RESTORE_AT");
    if (!at.isEmpty() && at == point)
        ::kill(::getpid(), SIGKILL);
#else
    Q_UNUSED(point);
#endif
}

class RestoreLock
{
public:
    RestoreLock(Connection& conn, int key) : conn_(conn), key_(key)
    {
        conn_.scalar(QStringLiteral("SELECT pg_advisory_lock_shared(?::integer, ?::integer)"),
                     {kRestoreLockClass, key_});
    }
    ~RestoreLock()
    {
        try {
            conn_.scalar(QStringLiteral("SELECT pg_advisory_unlock_shared(?::integer, ?::integer)"),
                         {kRestoreLockClass, key_});
        } catch (const DbError&) {
            // The lock ends with the session anyway.
        }
    }
    RestoreLock(const RestoreLock&) = delete;
    RestoreLock& operator=(const RestoreLock&) = delete;

private:
    Connection& conn_;
    int key_;
};

DbError missing(const QString& name)
{
    return DbError(DbError::DatabaseMissing, QStringLiteral("database \"%1\" does not exist").arg(name));
}

DbError alreadyExists(const QString& what, const QString& name)
{
    return DbError(DbError::UniqueViolation, QStringLiteral("%1 \"%2\" already exists").arg(what, name));
}

// A statement with names and texts quoted by the server itself (format %I, %L)
// from bound values, for commands that take no parameters of their own.
QString serverQuoted(Connection& conn, const QString& formatText, const QVariantList& values)
{
    QString casts;
    for (int i = 0; i < values.size(); ++i)
        casts += QStringLiteral(", ?::text");
    const QVariant sql = conn.scalar(QStringLiteral("SELECT format('%1'%2)").arg(formatText, casts), values);
    if (!sql.isValid() || sql.toString().isEmpty())
        throw DbError(DbError::Other, QStringLiteral("cannot build the statement"));
    return sql.toString();
}

// The suite's names of the server's `physical` ones, the prefix taken off; a name the suite does
// not give is not one of the suite's.
QStringList suiteNames(const QString& prefix, const QStringList& physical)
{
    QStringList names;
    for (const QString& p : physical) {
        const QString name = p.mid(prefix.size());
        if (ServerAdmin::isValidName(name))
            names << name;   // not one of the suite's otherwise
    }
    return names;
}

// The suite's names of the server's objects that `sql` lists (its parameters the length of the
// installation's prefix and the prefix).
QStringList suiteNames(Connection& conn, const QString& prefix, const QString& sql)
{
    QStringList physical;
    for (const Row& r : conn.query(sql, {int(prefix.size()), prefix}))
        physical << r.string(0);
    return suiteNames(prefix, physical);
}

}   // namespace

PgServerAdmin::PgServerAdmin(InstallSettings settings, QString server, PgParams params, Connection conn)
    : ServerAdmin(std::move(settings), std::move(server), params.user, params.password), params_(std::move(params)),
      conn_(std::move(conn))
{ }

PgEndpoint PgServerAdmin::endpoint() const
{
    return PgEndpoint {params_.host, params_.port, params_.user, params_.password};
}

Connection PgServerAdmin::openPhysical(const QString& physical) const
{
    PgParams p = params_;
    p.database = physical;
    return Connection::openPostgres(p);
}

Connection PgServerAdmin::openAsOwner(const QString& physical)
{
    Connection db = openPhysical(physical);
    if (suiteRoleUsable()
        && db.scalar(
                 QStringLiteral("SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = current_database()"))
                .toString()
            == suiteRole())
        db.exec(QStringLiteral("SET ROLE %1").arg(quoteIdentifier(suiteRole())));
    return db;
}

QString PgServerAdmin::suiteRole() const { return settings_.physicalRoleName(InstallSettings::suiteUser()); }

bool PgServerAdmin::suiteRoleUsable()
{
    if (suiteUsable_)
        return true;
    const RecordSet rs = conn_.query(
        QStringLiteral("SELECT pg_has_role(current_user, oid, 'MEMBER') AS member FROM pg_roles WHERE rolname = ?"),
        {suiteRole()});
    if (rs.isEmpty())
        return false;
    // An administrator that is not a superuser acts as the suite's login as a
    // member of it.
    if (!rs.first().toBool(QStringLiteral("member")))
        grantSuiteLogin(conn_, suiteRole(), conn_.scalar(QStringLiteral("SELECT session_user")).toString(), &settings_);
    suiteUsable_ = true;
    return true;
}

void PgServerAdmin::handOver(const QString& name)
{
    const QString physical = physicalName(name);
    if (!physicalExists(physical))
        throw missing(name);
    if (!suiteRoleUsable())
        throw DbError(DbError::Other, QStringLiteral("login \"%1\" does not exist").arg(InstallSettings::suiteUser()));
    handOverPhysical(physical);
}

void PgServerAdmin::handOverPhysical(const QString& physical)
{
    const QString role = quoteIdentifier(suiteRole());
    conn_.exec(QStringLiteral("ALTER DATABASE %1 OWNER TO %2").arg(quoteIdentifier(physical), role));
    Connection db = openPhysical(physical);
    Transaction tx(db);
    // Tables, views and sequences of their own; the sequences of identity and
    // serial columns go with their tables, what an extension made stays its own.
    const RecordSet relations = db.query(
        QStringLiteral("SELECT c.relname, c.relkind FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                       "WHERE n.nspname = 'public' AND c.relkind IN ('r', 'p', 'v', 'm', 'S', 'f') "
                       "AND pg_get_userbyid(c.relowner) <> ? AND NOT EXISTS (SELECT 1 FROM pg_depend d "
                       "WHERE d.classid = 'pg_class'::regclass AND d.objid = c.oid AND d.deptype IN ('a', 'i', 'e'))"),
        {suiteRole()});
    for (const Row& r : relations) {
        const QString kind = r.string(QStringLiteral("relkind"));
        const QString what = kind == QLatin1String("v") ? QStringLiteral("VIEW")
            : kind == QLatin1String("m")                ? QStringLiteral("MATERIALIZED VIEW")
            : kind == QLatin1String("S")                ? QStringLiteral("SEQUENCE")
            : kind == QLatin1String("f")                ? QStringLiteral("FOREIGN TABLE")
                                                        : QStringLiteral("TABLE");
        db.exec(QStringLiteral("ALTER %1 public.%2 OWNER TO %3")
                    .arg(what, quoteIdentifier(r.string(QStringLiteral("relname"))), role));
    }
    // Functions (such as round(double precision, integer)), named as the server writes them.
    const RecordSet routines = db.query(
        QStringLiteral("SELECT p.oid::regprocedure::text AS name FROM pg_proc p JOIN pg_namespace n "
                       "ON n.oid = p.pronamespace WHERE n.nspname = 'public' AND pg_get_userbyid(p.proowner) <> ? "
                       "AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_proc'::regclass "
                       "AND d.objid = p.oid AND d.deptype = 'e')"),
        {suiteRole()});
    for (const Row& r : routines)
        db.exec(QStringLiteral("ALTER ROUTINE %1 OWNER TO %2").arg(r.string(QStringLiteral("name")), role));
    // Domains: the length checks of text columns.
    const RecordSet domains =
        db.query(QStringLiteral("SELECT t.typname FROM pg_type t JOIN pg_namespace n ON n.oid = t.typnamespace "
                                "WHERE n.nspname = 'public' AND t.typtype = 'd' AND pg_get_userbyid(t.typowner) <> ? "
                                "AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_type'::regclass "
                                "AND d.objid = t.oid AND d.deptype = 'e')"),
                 {suiteRole()});
    for (const Row& r : domains)
        db.exec(QStringLiteral("ALTER DOMAIN public.%1 OWNER TO %2")
                    .arg(quoteIdentifier(r.string(QStringLiteral("typname"))), role));
    tx.commit();
}

QString PgServerAdmin::leftoverName(const QString& kind) const
{
    const QString name =
        settings_.databasePrefix.toLower() + QLatin1Char('$') + kind + QLatin1Char('$') + randomSuffix();
    if (name.size() > 63)
        throw DbError(DbError::Other, QStringLiteral("the installation's DatabasePrefix is too long"));
    return name;
}

QStringList PgServerAdmin::databases()
{
    return suiteNames(
        conn_, settings_.databasePrefix.toLower(),
        QStringLiteral("SELECT datname FROM pg_database WHERE NOT datistemplate AND datname <> 'postgres' "
                       "AND substr(datname, 1, ?) = ? ORDER BY datname"));
}

bool PgServerAdmin::physicalExists(const QString& physical)
{
    return conn_.scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {physical}).isValid();
}

bool PgServerAdmin::databaseExists(const QString& name) { return physicalExists(physicalName(name)); }

QString PgServerAdmin::roleTemplate() const { return settings_.databasePrefix.toLower() + QStringLiteral("$roles"); }

void PgServerAdmin::ensureRoleTemplate()
{
    const QString name = roleTemplate();
    if (name.size() > 63)
        return;
    const bool may =
        conn_.scalar(QStringLiteral("SELECT rolsuper OR rolcreaterole FROM pg_roles WHERE rolname = session_user"))
            .toBool();
    const bool exists = physicalExists(name);
    if (!may)
        return;   // the template as it is serves
    if (!exists)
        conn_.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(quoteIdentifier(name)));
    bool ready = false;
    try {
        Connection db = openPhysical(name);
        ready = ensureRoleFunctions(db, settings_) && roleFunctionsReadyFor(db, settings_);
    } catch (const DbError& e) {
        qWarning("the installation's template: %s", e.what());
    }
    if (!ready) {
        if (!exists)
            dropPhysical(name);
        return;
    }
    if (!exists)
        conn_.exec(QStringLiteral("ALTER DATABASE %1 IS_TEMPLATE true").arg(quoteIdentifier(name)));
    // Copied, never opened but by whoever makes its functions: no other login connects or keeps
    // tables there (a copy takes the server's defaults, not these). Taken once, by a login that may.
    if (conn_
            .scalar(QStringLiteral("SELECT pg_has_role(session_user, datdba, 'MEMBER') AND "
                                   "has_database_privilege('public', oid, 'CONNECT, TEMPORARY') "
                                   "FROM pg_database WHERE datname = ?"),
                    {name})
            .toBool())
        conn_.exec(QStringLiteral("REVOKE CONNECT, TEMPORARY ON DATABASE %1 FROM PUBLIC").arg(quoteIdentifier(name)));
}

void PgServerAdmin::createPhysical(const QString& physical)
{
    // A copy of the installation's template, which brings the owner's functions along.
    const bool fromTemplate =
        conn_.scalar(QStringLiteral("SELECT datistemplate FROM pg_database WHERE datname = ?"), {roleTemplate()})
            .toBool();
    QString sql = QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 ENCODING 'UTF8'")
                      .arg(quoteIdentifier(physical),
                           fromTemplate ? quoteIdentifier(roleTemplate()) : QStringLiteral("template0"));
    if (suiteRoleUsable())
        sql += QStringLiteral(" OWNER ") + quoteIdentifier(suiteRole());
    conn_.exec(sql);
}

void PgServerAdmin::dropPhysical(const QString& physical)
{
    conn_.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quoteIdentifier(physical)));
}

void PgServerAdmin::createDatabase(const QString& name)
{
    const QString physical = physicalName(name);
    if (physicalExists(physical))
        throw alreadyExists(QStringLiteral("database"), name);
    try {
        createPhysical(physical);
    } catch (const DbError&) {
        // Another program created the name since the check: its database, not ours to drop.
        if (physicalExists(physical))
            throw alreadyExists(QStringLiteral("database"), name);
        throw;
    }
    try {
        Connection db = openAsOwner(physical);
        prepareNewDatabase(db);
    } catch (...) {
        try {
            dropPhysical(physical);
        } catch (const DbError&) {
        }
        throw;
    }
}

void PgServerAdmin::dropDatabase(const QString& name)
{
    const QString physical = physicalName(name);
    if (!physicalExists(physical))
        throw missing(name);
    dropPhysical(physical);
}

void PgServerAdmin::backupDatabase(const QString& name, const QString& file, ReplaceMode mode)
{
    const QString physical = physicalName(name);
    if (!physicalExists(physical))
        throw missing(name);
    if (mode == KeepExisting && QFileInfo::exists(file))
        throw alreadyExists(QStringLiteral("file"), QDir::toNativeSeparators(file));
    PendingFile pending(file);
    const PgToolResult r = runPgTool(QStringLiteral("pg_dump"), endpoint(),
                                     {QStringLiteral("--format=custom"), QStringLiteral("--file=") + pending.path(),
                                      // The owner's functions come with the database a restore makes.
                                      // (quoted: the name is taken as it stands, "$" and all)
                                      QStringLiteral("--exclude-schema=\"%1\"").arg(roleOwnerName(settings_)),
                                      QStringLiteral("--dbname=") + physical});
    if (!r.ok())
        throw DbError(DbError::Other, r.errorText());
    pending.commit(mode == Replace ? PendingFile::Replace : PendingFile::KeepExisting);
}

void PgServerAdmin::restoreDatabase(const QString& file, const QString& name, ReplaceMode mode, const QString&)
{
    const QString physical = physicalName(name);
    const BackupFormat format = detectBackupFormat(file);
    if (format == BackupFormat::Missing)
        throw DbError(DbError::Other, QStringLiteral("backup file not found: %1").arg(QDir::toNativeSeparators(file)));
    if (format == BackupFormat::Unknown)
        throw DbError(DbError::Other, QStringLiteral("%1 is not a backup file").arg(QDir::toNativeSeparators(file)));
    const bool exists = physicalExists(physical);
    if (exists && mode == KeepExisting)
        throw alreadyExists(QStringLiteral("database"), name);

    // Restore under a scratch name and take the name only when complete: a
    // failed restore leaves nothing behind and never touches a database being
    // replaced. A killed one leaves the scratch database to the next sweep.
    RestoreLock lock(conn_, restoreLockKey(settings_.databasePrefix.toLower()));
    const QString scratch = leftoverName(kScratchKind);
    createPhysical(scratch);
    // An account set admits only its owner, the administrators and the login roles its
    // operators are given (database/server/operator_grants.h), never every login.
    conn_.exec(QStringLiteral("REVOKE CONNECT, TEMPORARY ON DATABASE %1 FROM PUBLIC").arg(quoteIdentifier(scratch)));
    QString aside;
    try {
        if (format == BackupFormat::PgDump) {
            QStringList args {QStringLiteral("--no-owner"),           QStringLiteral("--no-privileges"),
                              QStringLiteral("--no-comments"),        QStringLiteral("--exit-on-error"),
                              QStringLiteral("--single-transaction"), QStringLiteral("--dbname=") + scratch};
            // Everything restored belongs to the suite's login.
            if (suiteRoleUsable())
                args << QStringLiteral("--role=") + suiteRole();
            args << file;
            const PgToolResult r = runPgTool(QStringLiteral("pg_restore"), endpoint(), args);
            if (!r.ok())
                throw DbError(DbError::Other, r.errorText());
            Connection db = openAsOwner(scratch);
            prepareNewDatabase(db);
            // pg_restore brings no statistics: without them the first lists would plan as on empty
            // tables until the server's autovacuum came by.
            refreshStatistics(db);
        } else {
            QTemporaryDir dir;
            Connection source = Connection::openSqliteFile(copyIntoFolder(file, dir));
            Connection db = openAsOwner(scratch);
            prepareNewDatabase(db);
            copyCatalogueDatabase(source, db);
            refreshStatistics(db);
        }
        killPoint("restored");
        if (exists) {
            aside = leftoverName(kAsideKind);
            swapDatabases(physical, scratch, aside);
        } else {
            conn_.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2")
                           .arg(quoteIdentifier(scratch), quoteIdentifier(physical)));
        }
    } catch (...) {
        try {
            dropPhysical(scratch);
        } catch (const DbError&) {
        }
        throw;
    }
    killPoint("swapped");
    // The old database goes last; should that fail, the next sweep drops it.
    if (!aside.isEmpty()) {
        try {
            dropPhysical(aside);
        } catch (const DbError& e) {
            qWarning("restore: the replaced database %s stays until the next sweep: %s", qPrintable(aside), e.what());
        }
    }
}

void PgServerAdmin::swapDatabases(const QString& physical, const QString& scratch, const QString& aside)
{
    for (int attempt = 1;; ++attempt) {
        // Sessions on the replaced database end; the server waits a few seconds
        // for them, and a workstation that came back at once makes another try.
        // Only the client sessions of roles the administrator acts for are ended:
        // the server refuses to end others (an autovacuum worker, which the rename
        // stops itself, or a superuser's session), and that refusal failed the
        // whole restore.
        conn_.query(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                   "WHERE datname = ? AND pid <> pg_backend_pid() "
                                   "AND backend_type = 'client backend' AND pg_has_role(usesysid, 'MEMBER')"),
                    {physical});
        try {
            Transaction tx(conn_);
            // The note tells the sweep which name the set-aside database had.
            conn_.exec(
                serverQuoted(conn_, QStringLiteral("COMMENT ON DATABASE %I IS %L"), {physical, kAsideNote + physical}));
            conn_.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2")
                           .arg(quoteIdentifier(physical), quoteIdentifier(aside)));
            killPoint("swapping");
            conn_.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2")
                           .arg(quoteIdentifier(scratch), quoteIdentifier(physical)));
            tx.commit();
            return;
        } catch (const DbError& e) {
            if (e.nativeCode() != QLatin1String("55006") || attempt == 5)
                throw;   // 55006: still in use
        }
    }
}

void PgServerAdmin::sweepLeftovers()
{
    const QString prefix = settings_.databasePrefix.toLower();
    const QVariantList key {kRestoreLockClass, restoreLockKey(prefix)};
    // The sessions of a program killed a moment ago may take that long to end;
    // a restore that is still running keeps its lock, and a later connection
    // sweeps instead.
    bool locked = false;
    for (int i = 0; i < 20 && !locked; ++i) {
        if (i > 0)
            QThread::msleep(100);
        locked = conn_.scalar(QStringLiteral("SELECT pg_try_advisory_lock(?::integer, ?::integer)"), key).toBool();
    }
    if (!locked)
        return;
    const QString scratchHead = prefix + QLatin1Char('$') + kScratchKind + QLatin1Char('$');
    const QString asideHead = prefix + QLatin1Char('$') + kAsideKind + QLatin1Char('$');
    try {
        const RecordSet left =
            conn_.query(QStringLiteral("SELECT datname, shobj_description(oid, 'pg_database') AS note FROM pg_database "
                                       "WHERE substr(datname, 1, ?) = ? OR substr(datname, 1, ?) = ? ORDER BY datname"),
                        {int(scratchHead.size()), scratchHead, int(asideHead.size()), asideHead});
        for (const Row& r : left) {
            const QString name = r.string(QStringLiteral("datname"));
            try {
                const QString note = r.string(QStringLiteral("note"));
                const QString was = note.startsWith(kAsideNote) ? note.mid(kAsideNote.size()) : QString();
                if (name.startsWith(asideHead) && !was.isEmpty() && !physicalExists(was)) {
                    // The old database lost its name and no new one took it: it comes back.
                    Transaction tx(conn_);
                    conn_.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2")
                                   .arg(quoteIdentifier(name), quoteIdentifier(was)));
                    conn_.exec(QStringLiteral("COMMENT ON DATABASE %1 IS NULL").arg(quoteIdentifier(was)));
                    tx.commit();
                } else {
                    dropPhysical(name);
                }
            } catch (const DbError& e) {
                qWarning("sweep: %s stays: %s", qPrintable(name), e.what());
            }
        }
    } catch (const DbError& e) {
        qWarning("sweep: %s", e.what());
    }
    try {
        conn_.scalar(QStringLiteral("SELECT pg_advisory_unlock(?::integer, ?::integer)"), key);
    } catch (const DbError&) {
        // The lock ends with the session anyway.
    }
}

void PgServerAdmin::createLogin(const QString& login, const QString& password, bool superuser)
{
    checkName(login, QStringLiteral("login"));
    const QString role = settings_.physicalRoleName(login);
    if (role.size() > 63)
        throw DbError(DbError::Other, QStringLiteral("login name too long: \"%1\"").arg(login));
    if (loginExists(login))
        throw alreadyExists(QStringLiteral("login"), login);
    if (password.isEmpty())
        throw DbError(DbError::Other, QStringLiteral("a login of the PostgreSQL server needs a password"));
    // The suite's own login opens the suite's databases, nothing more: every
    // workstation holds its password. An administrator made here may make databases and
    // works on the suite's databases as their owner (a member of the suite's login, since the
    // account sets take CONNECT from PUBLIC); the installation's roles he makes through the
    // owner's functions (login_roles.h). Never CREATEROLE: on this server it would let him
    // grant himself the server's predefined roles, its programs and files among them.
    const bool suiteLogin = login.trimmed().compare(InstallSettings::suiteUser(), Qt::CaseInsensitive) == 0;
    if (superuser && !suiteLogin)
        createAdministratorLogin(conn_, role, password, &settings_);
    else
        createPlainLogin(conn_, role, password, QString(), &settings_);
}

bool PgServerAdmin::loginExists(const QString& login)
{
    return conn_.scalar(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {settings_.physicalRoleName(login)})
        .isValid();
}

bool PgServerAdmin::checkLogin(const QString& login, const QString& password)
{
    if (password.isEmpty() || !loginExists(login))
        return false;
    PgParams p = params_;
    p.user = settings_.physicalRoleName(login);
    p.password = password;
    try {
        Connection probe = Connection::openPostgres(p);
        return true;
    } catch (const DbError& e) {
        if (e.kind() == DbError::LoginRefused)
            return false;
        throw;
    }
}

QString PgServerAdmin::serverDescription()
{
    // "15.5 (Debian 15.5-0+deb12u1)": the number is what names the server.
    const QString version = conn_.scalar(QStringLiteral("SHOW server_version")).toString().trimmed();
    const QString number = version.section(QLatin1Char(' '), 0, 0);
    return number.isEmpty() ? engineDisplayName(engine()) : engineDisplayName(engine()) + QLatin1Char(' ') + number;
}

void PgServerAdmin::changePassword(const QString& login, const QString& password)
{
    if (!loginExists(login))
        throw DbError(DbError::Other, QStringLiteral("login \"%1\" does not exist").arg(login));
    if (password.isEmpty())
        throw DbError(DbError::Other, QStringLiteral("a login of the PostgreSQL server needs a password"));
    setLoginRolePassword(conn_, settings_.physicalRoleName(login), password, &settings_);
}

void PgServerAdmin::dropLogin(const QString& login)
{
    if (!loginExists(login))
        throw DbError(DbError::Other, QStringLiteral("login \"%1\" does not exist").arg(login));
    dropLoginRole(conn_, settings_.physicalRoleName(login), &settings_);
    if (settings_.physicalRoleName(login) == suiteRole())
        suiteUsable_ = false;
}

QStringList PgServerAdmin::logins()
{
    // The ones the installation made: a name the prefix begins may be another installation's
    // (whose prefix begins with this one's) or another program's (an empty prefix).
    return suiteNames(settings_.databasePrefix.toLower(), installationLogins(conn_, &settings_));
}

QStringList PgServerAdmin::secureLogins() { return secureSuiteLogins(conn_, &settings_); }

Connection PgServerAdmin::open(const QString& name)
{
    const QString physical = physicalName(name);
    if (!physicalExists(physical))
        throw missing(name);
    return openAsOwner(physical);
}

}   // namespace qorv
