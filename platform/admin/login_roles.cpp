// Login roles on PostgreSQL, the one engine with logins of its own.
#include "platform/admin/login_roles.h"

#include "platform/admin/scram.h"
#include "platform/db/engine_sql.h"
#include "platform/db/install_settings.h"
#include "platform/db/sql_resource.h"
#include "platform/db/transaction.h"
#include "platform/db/quoting.h"

#include <QHash>
#include <QRegularExpression>
#include <QtGlobal>

// The resources of a static library are linked in only when something names them.
static void initAdminSql() { Q_INIT_RESOURCE(admin_sql); }

namespace qorv {

namespace {

void run(Connection& conn, const QString& formatText, const QStringList& values)
{
    conn.exec(quotedStatement(formatText, values));
}

// Runs `work` inside a transaction as the login the connection opened with:
// making roles is that login's right, not the right of the role a connection
// may be working as (SET ROLE), and it takes the role back afterwards.
template <typename Work> void asSessionLogin(Connection& conn, Work work)
{
    Transaction tx(conn);
    const RecordSet who = conn.query(QStringLiteral("SELECT current_user AS acting, session_user AS login"));
    const QString acting = who.first().string(QStringLiteral("acting"));
    const bool switched = acting != who.first().string(QStringLiteral("login"));
    if (switched)
        conn.exec(QStringLiteral("SET LOCAL ROLE NONE"));
    work();
    if (switched)
        run(conn, QStringLiteral("SET LOCAL ROLE %I"), {acting});
    tx.commit();
}

// An administrator's note names the owner of his installation; older builds wrote the first
// part alone.
const QString kAdministratorNote = QStringLiteral("qorv-administrator");

// The owner's name after the installation's prefix.
const QString kOwnerStem = QStringLiteral("qorv$owner");

// The names of the installation's roles that its functions know by the name alone, after the
// prefix, as the end of a regular expression: another installation's are these after its own
// prefix.
QString namedRolesPattern()
{
    QStringList stems;
    for (const QString& stem :
         {InstallSettings::suiteUser(), kOwnerStem, InstallSettings::lookupGroup(), InstallSettings::lookupUser()})
        stems << QRegularExpression::escape(stem.toLower());
    return QStringLiteral("(%1)$").arg(stems.join(QLatin1Char('|')));
}

QString administratorNote(const InstallSettings* settings)
{
    return kAdministratorNote + QLatin1Char(':') + roleOwnerName(settings ? *settings : InstallSettings::current());
}

// The owner's functions' statements: sql/login_roles.sql, compiled in as a resource
// (admin_sql.qrc), with the installation's names bound.
QStringList roleFunctionStatements(const std::vector<SqlBinding>& bindings)
{
    static const bool registered = (initAdminSql(), true);
    Q_UNUSED(registered);
    return sqlStatements(QStringLiteral(":/platform/admin/login_roles.sql"), bindings);
}

struct RoleFunctions
{
    QString owner;
    QString schema;   // quoted
    QStringList statements;
    QString version;
};

RoleFunctions roleFunctions(const InstallSettings& settings)
{
    RoleFunctions f;
    f.owner = roleOwnerName(settings);
    f.schema = quoteIdentifier(f.owner);
    const QString prefix = settings.databasePrefix.toLower();
    const QString suite = settings.physicalRoleName(InstallSettings::suiteUser());
    const std::vector<SqlBinding> bindings {
        SqlBinding::identifier(QStringLiteral("schema"), f.owner),
        SqlBinding::literal(QStringLiteral("prefix"), prefix),
        SqlBinding::literal(QStringLiteral("owner"), f.owner),
        SqlBinding::literal(QStringLiteral("suite"), suite),
        SqlBinding::literal(QStringLiteral("administrator_note"), administratorNote(&settings)),
        SqlBinding::literal(QStringLiteral("older_administrator_note"), kAdministratorNote),
        SqlBinding::literal(QStringLiteral("shared_lookup"), settings.physicalRoleName(InstallSettings::lookupUser())),
        SqlBinding::literal(QStringLiteral("lookup_group"), settings.physicalRoleName(InstallSettings::lookupGroup())),
        SqlBinding::literal(QStringLiteral("named_roles_pattern"), namedRolesPattern()),
        SqlBinding::literal(QStringLiteral("own_lookup_pattern"),
                            QStringLiteral("^%1[a-z0-9]{%2}$")
                                .arg(QRegularExpression::escape(InstallSettings::ownLookupStem()))
                                .arg(InstallSettings::kOwnLookupSuffix)),
    };
    for (const QString& retired : retiredRoleFunctions())
        f.statements << QStringLiteral("DROP FUNCTION IF EXISTS %1.%2").arg(f.schema, retired);
    f.statements << roleFunctionStatements(bindings);
    f.version = QStringLiteral("qorv-roles:") + statementsDigest(f.statements);
    return f;
}

// The functions of an installation (the process's own by default), made once for its prefix.
const RoleFunctions& functionsOf(const InstallSettings& settings)
{
    thread_local QHash<QString, RoleFunctions> made;
    const QString key = settings.databasePrefix;
    auto it = made.find(key);
    if (it == made.end())
        it = made.insert(key, roleFunctions(settings));
    return it.value();
}

const RoleFunctions& currentRoleFunctions(const InstallSettings* settings = nullptr)
{
    return settings ? functionsOf(*settings) : functionsOf(InstallSettings::current());
}

bool installed(Connection& conn, const RoleFunctions& f)
{
    return conn
        .scalar(QStringLiteral("SELECT obj_description(oid, 'pg_namespace') = ? FROM pg_namespace "
                               "WHERE nspname = ?"),
                {f.version, f.owner})
        .toBool();
}

// Whether the database holds the owner's functions, of this build or an older one.
bool present(Connection& conn, const RoleFunctions& f)
{
    return conn.scalar(QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = ?"), {f.owner}).isValid();
}

// Runs the statement calling the owner's function `call` (its arguments bound).
QVariant callOwner(Connection& conn, const RoleFunctions& f, const QString& call, const QVariantList& values)
{
    return conn.scalar(QStringLiteral("SELECT %1.%2").arg(f.schema, call), values);
}

}   // namespace

const QStringList& retiredRoleFunctions()
{
    static const QStringList none;
    return none;
}

QString roleOwnerName(const InstallSettings& settings) { return settings.physicalRoleName(kOwnerStem); }

bool ensureRoleFunctions(Connection& conn, const InstallSettings& settings)
{
    if (!isServerEngine(conn.engine()))
        return false;
    const RoleFunctions& f = functionsOf(settings);
    if (installed(conn, f))
        return true;
    // A login with CREATEROLE makes the owner's schema only where it may create schemas (the
    // suite's databases, as a member of their owner; not the server's own database).
    const RecordSet who = conn.query(
        QStringLiteral("SELECT rolsuper, rolcreaterole AND has_database_privilege(session_user, current_database(), "
                       "'CREATE') AS creates FROM pg_roles WHERE rolname = session_user"));
    const bool superuser = !who.isEmpty() && who.first().toBool(QStringLiteral("rolsuper"));
    const bool createRole = !who.isEmpty() && who.first().toBool(QStringLiteral("creates"));
    // Only the superuser, or a login of an older build that still holds CREATEROLE, may make the
    // owner and its functions; every other login works with the functions there are.
    if (!superuser && !createRole)
        return present(conn, f);
    asSessionLogin(conn, [&] {
        // One login installs; another waits here and finds them made.
        conn.scalar(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(?))"), {f.version});
        if (installed(conn, f))
            return;
        if (!loginRoleExists(conn, f.owner))
            conn.exec(QStringLiteral("CREATE ROLE %1 NOLOGIN NOSUPERUSER NOINHERIT NOCREATEDB CREATEROLE "
                                     "NOREPLICATION NOBYPASSRLS")
                          .arg(f.schema));
        // A login that is not the superuser works as the owner for this transaction alone.
        if (!superuser)
            conn.exec(QStringLiteral("GRANT %1 TO SESSION_USER").arg(f.schema));
        conn.exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1 AUTHORIZATION %1").arg(f.schema));
        conn.exec(QStringLiteral("SET LOCAL ROLE %1").arg(f.schema));
        for (const QString& sql : f.statements)
            conn.exec(sql);
        conn.exec(QStringLiteral("GRANT USAGE ON SCHEMA %1 TO PUBLIC").arg(f.schema));
        conn.exec(QStringLiteral("COMMENT ON SCHEMA %1 IS %2").arg(f.schema, quoteLiteral(f.version)));
        conn.exec(QStringLiteral("SET LOCAL ROLE NONE"));
        if (!superuser)
            conn.exec(QStringLiteral("REVOKE %1 FROM SESSION_USER").arg(f.schema));
    });
    return true;
}

bool serverHoldsLogins(const Connection& conn) { return isServerEngine(conn.engine()); }

bool roleFunctionsReadyFor(Connection& conn, const InstallSettings& settings)
{
    return isServerEngine(conn.engine()) && installed(conn, functionsOf(settings));
}

bool mayManageLogins(Connection& conn, const InstallSettings* settings)
{
    if (conn.scalar(QStringLiteral("SELECT rolsuper OR rolcreaterole FROM pg_roles WHERE rolname = session_user"))
            .toBool())
        return true;
    const RoleFunctions& f = currentRoleFunctions(settings);
    return present(conn, f) && callOwner(conn, f, QStringLiteral("may_manage()"), {}).toBool();
}

bool loginRoleExists(Connection& conn, const QString& role)
{
    return conn.scalar(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {role}).isValid();
}

bool loginRoleMayLogIn(Connection& conn, const QString& role)
{
    return conn.scalar(QStringLiteral("SELECT rolcanlogin FROM pg_roles WHERE rolname = ?"), {role}).toBool();
}

namespace {

// The owner's functions make the role where the database holds them (made first where the
// login may); elsewhere the login makes it itself, which only the superuser or a login of an
// older build with CREATEROLE may.
bool throughOwner(Connection& conn, const InstallSettings* settings = nullptr)
{
    // A login of an older build that still holds CREATEROLE (until an administrator's login
    // takes it) makes roles itself: the functions touch no login holding it.
    if (conn.scalar(QStringLiteral("SELECT rolcreaterole AND NOT rolsuper FROM pg_roles WHERE rolname = session_user"))
            .toBool())
        return false;
    return ensureRoleFunctions(conn, settings ? *settings : InstallSettings::current());
}

void createRole(Connection& admin, const QString& role, const QString& verifier, const QString& note, bool admin_,
                const InstallSettings* settings = nullptr)
{
    if (throughOwner(admin, settings)) {
        callOwner(admin, currentRoleFunctions(settings), QStringLiteral("create_login(?, ?, ?, ?::integer <> 0)"),
                  {role, verifier.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(verifier), note,
                   admin_ ? 1 : 0});
        return;
    }
    asSessionLogin(admin, [&] {
        const QString attributes = admin_ ? QStringLiteral("NOSUPERUSER CREATEDB NOCREATEROLE NOREPLICATION")
                                          : QStringLiteral("NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION");
        if (verifier.isEmpty())
            run(admin, QStringLiteral("CREATE ROLE %I NOLOGIN ") + attributes + QStringLiteral(" PASSWORD NULL"),
                {role});
        else
            run(admin, QStringLiteral("CREATE ROLE %I LOGIN ") + attributes + QStringLiteral(" PASSWORD %L"),
                {role, verifier});
        run(admin, QStringLiteral("COMMENT ON ROLE %I IS %L"), {role, admin_ ? administratorNote(settings) : note});
    });
}

void setVerifier(Connection& admin, const QString& role, const QString& verifier,
                 const InstallSettings* settings = nullptr)
{
    if (throughOwner(admin, settings)) {
        callOwner(admin, currentRoleFunctions(settings), QStringLiteral("set_password(?, ?)"), {role, verifier});
        return;
    }
    asSessionLogin(admin, [&] { run(admin, QStringLiteral("ALTER ROLE %I LOGIN PASSWORD %L"), {role, verifier}); });
}

}   // namespace

void createLoginRole(Connection& admin, const QString& role, const QString& password, const QString& note)
{
    // The verifier is computed before the transaction: it takes a moment.
    const QString verifier = password.isEmpty() ? QString() : scramSha256Verifier(password);
    createRole(admin, role, verifier, note, false);
}

void createAdministratorLogin(Connection& admin, const QString& role, const QString& password,
                              const InstallSettings* settings)
{
    createRole(admin, role, scramSha256Verifier(password), QString(), true, settings);
}

void createPlainLogin(Connection& admin, const QString& role, const QString& password, const QString& note,
                      const InstallSettings* settings)
{
    createRole(admin, role, scramSha256Verifier(password), note, false, settings);
}

void setLoginRolePassword(Connection& admin, const QString& role, const QString& password,
                          const InstallSettings* settings)
{
    setVerifier(admin, role, scramSha256Verifier(password), settings);
}

void setLoginRoleVerifier(Connection& admin, const QString& role, const QString& verifier)
{
    if (!verifier.startsWith(QLatin1String("SCRAM-SHA-256$")))
        throw DbError(DbError::Other, QStringLiteral("not a SCRAM-SHA-256 verifier"));
    setVerifier(admin, role, verifier);
}

void setOwnLoginPassword(Connection& conn, const QString& password)
{
    const QString verifier = scramSha256Verifier(password);
    asSessionLogin(conn, [&] { run(conn, QStringLiteral("ALTER ROLE SESSION_USER PASSWORD %L"), {verifier}); });
}

void dropLoginRole(Connection& admin, const QString& role, const InstallSettings* settings)
{
    if (!loginRoleExists(admin, role))
        return;
    if (throughOwner(admin, settings)) {
        callOwner(admin, currentRoleFunctions(settings), QStringLiteral("drop_login(?)"), {role});
        return;
    }
    asSessionLogin(admin, [&] { run(admin, QStringLiteral("DROP ROLE %I"), {role}); });
}

void grantSuiteLogin(Connection& admin, const QString& suiteRole, const QString& member,
                     const InstallSettings* settings)
{
    if (throughOwner(admin, settings)) {
        callOwner(admin, currentRoleFunctions(settings), QStringLiteral("grant_suite_login(?)"), {member});
        return;
    }
    asSessionLogin(admin, [&] { run(admin, QStringLiteral("GRANT %I TO %I"), {suiteRole, member}); });
}

QStringList secureSuiteLogins(Connection& admin, const InstallSettings* settings)
{
    QStringList taken;
    if (!isServerEngine(admin.engine()))
        return taken;
    if (ensureRoleFunctions(admin, settings ? *settings : InstallSettings::current())) {
        Transaction tx(admin);
        for (const Row& r : admin.query(QStringLiteral("SELECT login, taken FROM %1.secure_logins()")
                                            .arg(currentRoleFunctions(settings).schema)))
            taken << QStringLiteral("%1(%2)").arg(r.string(0), r.string(1));
        tx.commit();
        return taken;
    }
    // Without the owner's functions (a database the login may not make them in) a login that
    // may manage roles takes the memberships itself.
    if (!admin.scalar(QStringLiteral("SELECT rolsuper OR rolcreaterole FROM pg_roles WHERE rolname = session_user"))
             .toBool())
        return taken;
    const QString prefix = (settings ? *settings : InstallSettings::current()).databasePrefix.toLower();
    asSessionLogin(admin, [&] {
        const RecordSet held = admin.query(
            QStringLiteral("SELECT m.rolname::text AS member, g.rolname::text AS granted FROM pg_auth_members a "
                           "JOIN pg_roles m ON m.oid = a.member JOIN pg_roles g ON g.oid = a.roleid "
                           "WHERE substr(m.rolname, 1, ?) = ? AND length(m.rolname) > ? AND m.rolname !~ '^pg_' "
                           "AND NOT m.rolsuper AND g.rolname ~ '^pg_' ORDER BY 1, 2"),
            {int(prefix.size()), prefix, int(prefix.size())});
        for (const Row& r : held) {
            run(admin, QStringLiteral("REVOKE %I FROM %I"), {r.string(1), r.string(0)});
            taken << QStringLiteral("%1(%2)").arg(r.string(0), r.string(1));
        }
    });
    return taken;
}

namespace {

// The lookup logins' functions are this build's owner's: where the database holds an older
// build's (made by an administrator who may not bring them up), a superuser's login must first.
InstallSettings withThisBuildsFunctions(Connection& admin, const InstallSettings* settings)
{
    const InstallSettings s = settings ? *settings : InstallSettings::current();
    if (!ensureRoleFunctions(admin, s) || !roleFunctionsReadyFor(admin, s))
        throw DbError(DbError::Other,
                      QStringLiteral("this database lacks this build's functions of the installation's "
                                     "owner: log in once as the server's superuser"));
    return s;
}

}   // namespace

void secureLookupLogins(Connection& admin, const InstallSettings* settings)
{
    const InstallSettings s = withThisBuildsFunctions(admin, settings);
    callOwner(admin, currentRoleFunctions(&s), QStringLiteral("secure_lookup_logins()"), {});
}

void keepLookupLogin(Connection& admin, const QString& role, const QString& password, const QString& note,
                     const InstallSettings* settings)
{
    const QString verifier = scramSha256Verifier(password);
    const InstallSettings s = withThisBuildsFunctions(admin, settings);
    callOwner(admin, currentRoleFunctions(&s), QStringLiteral("keep_lookup_login(?, ?, ?)"), {role, verifier, note});
}

QStringList installationLogins(Connection& admin, const InstallSettings* settings)
{
    const InstallSettings s = withThisBuildsFunctions(admin, settings);
    QStringList roles;
    for (const Row& r :
         admin.query(QStringLiteral("SELECT rolname FROM pg_roles WHERE rolcanlogin AND %1.ours(rolname) "
                                    "ORDER BY rolname")
                         .arg(currentRoleFunctions(&s).schema)))
        roles << r.string(0);
    return roles;
}

QString roleNote(Connection& conn, const QString& role)
{
    return conn
        .scalar(QStringLiteral("SELECT shobj_description(oid, 'pg_authid') FROM pg_roles WHERE rolname = ?"), {role})
        .toString();
}

QStringList loginRolesNoted(Connection& conn, const QString& note)
{
    QStringList roles;
    for (const Row& r : conn.query(QStringLiteral("SELECT rolname FROM pg_roles "
                                                  "WHERE shobj_description(oid, 'pg_authid') = ? ORDER BY rolname"),
                                   {note}))
        roles << r.string(0);
    return roles;
}

QString sessionLogin(Connection& conn) { return conn.scalar(QStringLiteral("SELECT session_user")).toString(); }

}   // namespace qorv
