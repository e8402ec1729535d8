// Login roles on PostgreSQL, the one engine with logins of its own.
#include "platform/admin/login_roles.h"

#include "platform/admin/scram.h"
#include "platform/db/engine_sql.h"
#include "platform/db/install_settings.h"
#include "platform/db/transaction.h"

#include <QCryptographicHash>
#include <QHash>
#include <QRegularExpression>

namespace qorv {

namespace {

// A statement whose names (%I) and texts (%L) the server quotes from bound values.
QString quotedBy(Connection& conn, const QString& formatText, const QVariantList& values)
{
    QString casts;
    for (int i = 0; i < values.size(); ++i)
        casts += QStringLiteral(", ?::text");
    const QString sql = conn.scalar(QStringLiteral("SELECT format('%1'%2)").arg(formatText, casts), values).toString();
    if (sql.isEmpty())
        throw DbError(DbError::Other, QStringLiteral("cannot build the statement"));
    return sql;
}

void run(Connection& conn, const QString& formatText, const QVariantList& values)
{
    conn.exec(quotedBy(conn, formatText, values));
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

// The text as an SQL literal.
QString literal(const QString& text)
{
    QString q = text;
    q.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

const QString kAdministratorNote = QStringLiteral("qorv-administrator");

// The owner's functions, in the schema named as the owner (one per installation, so that two
// installations on one server keep theirs apart). Each runs as the owner with a fixed search
// path and takes who calls from session_user. %1: the schema, %2: the installation's prefix,
// %3: the owner, %4: the suite's login, %5: the administrators' note, %6: the lookup login older
// files share, %7: the lookup logins' group, %8: what a workstation's own lookup login is after
// the prefix (a regular expression); all as literals but %1.
//
// A name of the installation: its prefix, then lower-case letters, digits, "_" and "$", never a
// predefined role's (pg_) nor the owner. A role the functions touch is such a name and holds no
// attribute beyond LOGIN and CREATEDB. An administrator is the superuser, or a login of the
// installation with CREATEDB that the owner noted as one (a role cannot write its own note
// without CREATEROLE); a login of an older build with CREATEDB and CREATEROLE still passes
// until its next administrator login takes CREATEROLE from it.
const char* const kRoleFunctionStatements[] = {
    "CREATE OR REPLACE FUNCTION %1.named(p_role text) RETURNS boolean LANGUAGE sql STABLE SECURITY DEFINER "
    "SET search_path = pg_catalog, pg_temp AS $f$ SELECT coalesce(length(p_role) > length(%2) "
    "AND octet_length(p_role) <= 63 AND substr(p_role, 1, length(%2)) = %2 AND p_role ~ '^[a-z0-9_$]+$' "
    "AND p_role !~ '^pg_' AND p_role <> %3, false) $f$",
    // A lookup login: the one older installation files share, or a workstation's own (the
    // installation's prefix, then the stem and its random suffix).
    "CREATE OR REPLACE FUNCTION %1.lookup_named(p_role text) RETURNS boolean LANGUAGE sql STABLE SECURITY DEFINER "
    "SET search_path = pg_catalog, pg_temp AS $f$ SELECT %1.named(p_role) AND (p_role = %6 "
    "OR substr(p_role, length(%2) + 1) ~ %8) $f$",
    "CREATE OR REPLACE FUNCTION %1.held(p_role text) RETURNS boolean LANGUAGE sql STABLE SECURITY DEFINER "
    "SET search_path = pg_catalog, pg_temp AS $f$ SELECT %1.named(p_role) AND EXISTS (SELECT 1 FROM pg_roles "
    "WHERE rolname = p_role AND NOT rolsuper AND NOT rolcreaterole AND NOT rolreplication AND NOT rolbypassrls) $f$",
    // A login the installation made: its suite's login, its lookup login, a member of its suite's
    // login (an administrator) or one its programs noted (operators, administrators). Where two
    // installations share a server, one with no prefix takes nothing from the other's.
    "CREATE OR REPLACE FUNCTION %1.ours(p_role text) RETURNS boolean LANGUAGE sql STABLE SECURITY DEFINER "
    "SET search_path = pg_catalog, pg_temp AS $f$ SELECT %1.named(p_role) AND (p_role IN (%4, %6, %7) "
    "OR %1.lookup_named(p_role) "
    "OR EXISTS (SELECT 1 FROM pg_auth_members a JOIN pg_roles s ON s.oid = a.roleid "
    "JOIN pg_roles m ON m.oid = a.member WHERE s.rolname = %4 AND m.rolname = p_role) "
    "OR EXISTS (SELECT 1 FROM pg_roles r WHERE r.rolname = p_role "
    "AND (shobj_description(r.oid, 'pg_authid') = %5 "
    "OR shobj_description(r.oid, 'pg_authid') LIKE 'qorv-operator:' || %2 || '%'))) $f$",
    "CREATE OR REPLACE FUNCTION %1.may_manage() RETURNS boolean LANGUAGE sql STABLE SECURITY DEFINER "
    "SET search_path = pg_catalog, pg_temp AS $f$ SELECT coalesce((SELECT r.rolsuper OR (r.rolcreatedb "
    "AND %1.named(r.rolname) AND (r.rolcreaterole OR shobj_description(r.oid, 'pg_authid') = %5)) "
    "FROM pg_roles r WHERE r.rolname = session_user), false) $f$",
    "CREATE OR REPLACE FUNCTION %1.require_manager() RETURNS void LANGUAGE plpgsql STABLE SECURITY DEFINER "
    "SET search_path = pg_catalog, pg_temp AS $f$ BEGIN IF NOT %1.may_manage() THEN "
    "RAISE EXCEPTION 'login % may not manage the logins of this installation', session_user "
    "USING ERRCODE = '42501'; END IF; END $f$",
    "CREATE OR REPLACE FUNCTION %1.require_held(p_role text) RETURNS void LANGUAGE plpgsql STABLE "
    "SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$ BEGIN IF NOT %1.held(p_role) THEN "
    "RAISE EXCEPTION 'role % is no login of this installation', p_role USING ERRCODE = '42501'; END IF; END $f$",
    "CREATE OR REPLACE FUNCTION %1.require_verifier(p_verifier text) RETURNS void LANGUAGE plpgsql IMMUTABLE "
    "SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$ BEGIN "
    "IF p_verifier IS NULL OR p_verifier !~ '^SCRAM-SHA-256\\$' THEN "
    "RAISE EXCEPTION 'not a SCRAM-SHA-256 verifier' USING ERRCODE = '22023'; END IF; END $f$",
    // A login: none of the server's attributes, CREATEDB for an administrator, who becomes a
    // member of the suite's login as well (he works on the suite's databases as their owner).
    // p_verifier NULL: the login may not log in until it gets a password.
    "CREATE OR REPLACE FUNCTION %1.create_login(p_role text, p_verifier text, p_note text, p_admin boolean) "
    "RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$ BEGIN "
    "PERFORM %1.require_manager(); "
    "IF NOT %1.named(p_role) THEN RAISE EXCEPTION 'role % is no login of this installation', p_role "
    "USING ERRCODE = '42501'; END IF; "
    "IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = p_role) THEN "
    "RAISE EXCEPTION 'role \"%\" already exists', p_role USING ERRCODE = '42710'; END IF; "
    "IF p_verifier IS NOT NULL THEN PERFORM %1.require_verifier(p_verifier); END IF; "
    "EXECUTE format('CREATE ROLE %I %s NOSUPERUSER %s NOCREATEROLE NOREPLICATION NOBYPASSRLS PASSWORD %L', p_role, "
    "CASE WHEN p_verifier IS NULL THEN 'NOLOGIN' ELSE 'LOGIN' END, "
    "CASE WHEN p_admin THEN 'CREATEDB' ELSE 'NOCREATEDB' END, p_verifier); "
    "EXECUTE format('COMMENT ON ROLE %I IS %L', p_role, CASE WHEN p_admin THEN %5 ELSE p_note END); "
    "IF p_admin AND EXISTS (SELECT 1 FROM pg_roles WHERE rolname = %4) THEN "
    "EXECUTE format('GRANT %I TO %I', %4, p_role); END IF; END $f$",
    "CREATE OR REPLACE FUNCTION %1.set_password(p_role text, p_verifier text) RETURNS void LANGUAGE plpgsql "
    "SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$ BEGIN "
    "PERFORM %1.require_manager(); PERFORM %1.require_held(p_role); PERFORM %1.require_verifier(p_verifier); "
    "EXECUTE format('ALTER ROLE %I LOGIN PASSWORD %L', p_role, p_verifier); END $f$",
    "CREATE OR REPLACE FUNCTION %1.drop_login(p_role text) RETURNS void LANGUAGE plpgsql "
    "SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$ BEGIN "
    "PERFORM %1.require_manager(); PERFORM %1.require_held(p_role); "
    "EXECUTE format('DROP ROLE %I', p_role); END $f$",
    // The one role the functions grant: the suite's login, to an administrator.
    "CREATE OR REPLACE FUNCTION %1.grant_suite_login(p_member text) RETURNS void LANGUAGE plpgsql "
    "SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$ BEGIN "
    "PERFORM %1.require_manager(); PERFORM %1.require_held(p_member); "
    "IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = p_member AND rolcreatedb "
    "AND shobj_description(oid, 'pg_authid') = %5) THEN "
    "RAISE EXCEPTION 'login % is no administrator', p_member USING ERRCODE = '42501'; END IF; "
    "EXECUTE format('GRANT %I TO %I', %4, p_member); END $f$",
    // Takes from every login of the installation its membership in a predefined role of the
    // server (pg_*: reading its files, running its programs, ...) and CREATEROLE, which older
    // builds gave the administrators (an administrator keeps his place through the note);
    // answers what it took.
    "CREATE OR REPLACE FUNCTION %1.secure_logins() RETURNS TABLE (login text, taken text) LANGUAGE plpgsql "
    "SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$ DECLARE r record; BEGIN "
    "PERFORM %1.require_manager(); "
    "FOR r IN SELECT m.rolname::text AS member, g.rolname::text AS granted FROM pg_auth_members a "
    "JOIN pg_roles m ON m.oid = a.member JOIN pg_roles g ON g.oid = a.roleid "
    "WHERE %1.ours(m.rolname) AND NOT m.rolsuper AND g.rolname ~ '^pg_' ORDER BY 1, 2 LOOP "
    "EXECUTE format('REVOKE %I FROM %I', r.granted, r.member); login := r.member; taken := r.granted; "
    "RETURN NEXT; END LOOP; "
    "FOR r IN SELECT rolname::text AS member, rolcreatedb FROM pg_roles WHERE %1.ours(rolname) AND NOT rolsuper "
    "AND rolcanlogin AND rolcreaterole ORDER BY 1 LOOP "
    "EXECUTE format('ALTER ROLE %I NOCREATEROLE', r.member); "
    "IF r.rolcreatedb THEN EXECUTE format('COMMENT ON ROLE %I IS %L', r.member, %5); END IF; "
    "login := r.member; taken := 'CREATEROLE'; RETURN NEXT; END LOOP; END $f$",
    // The lookup logins put back as the installation made them, whatever one of them changed for
    // itself: the group that holds their privileges made where missing and unable to log in;
    // no setting of their own (any database); no attribute but LOGIN and INHERIT; members of
    // the group are the lookup logins, the shared login of older files among them, and no role
    // is a member of a lookup login (a login may grant itself to others on this server).
    "CREATE OR REPLACE FUNCTION %1.secure_lookup_logins() RETURNS void LANGUAGE plpgsql SECURITY DEFINER "
    "SET search_path = pg_catalog, pg_temp AS $f$ DECLARE r record; BEGIN "
    "PERFORM %1.require_manager(); "
    // Two administrators' logins at once: one after the other (altering one role at once fails).
    "PERFORM pg_advisory_xact_lock(hashtext(%7)); "
    "IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = %7) THEN "
    "EXECUTE format('CREATE ROLE %I NOLOGIN NOSUPERUSER INHERIT NOCREATEDB NOCREATEROLE NOREPLICATION NOBYPASSRLS', %7); "
    "EXECUTE format('COMMENT ON ROLE %I IS %L', %7, 'qorv-lookup-group'); END IF; "
    "PERFORM %1.require_held(%7); "
    "EXECUTE format('ALTER ROLE %I NOLOGIN NOCREATEDB NOCREATEROLE', %7); "
    "FOR r IN SELECT m.rolname::text AS member, d.datname::text AS db FROM pg_db_role_setting s "
    "JOIN pg_roles m ON m.oid = s.setrole LEFT JOIN pg_database d ON d.oid = s.setdatabase "
    "WHERE (m.rolname = %7 OR %1.lookup_named(m.rolname)) AND %1.held(m.rolname) "
    "AND (s.setdatabase = 0 OR d.oid IS NOT NULL) LOOP "
    "IF r.db IS NULL THEN EXECUTE format('ALTER ROLE %I RESET ALL', r.member); "
    "ELSE EXECUTE format('ALTER ROLE %I IN DATABASE %I RESET ALL', r.member, r.db); END IF; END LOOP; "
    "FOR r IN SELECT rolname::text AS member FROM pg_roles WHERE %1.lookup_named(rolname) AND %1.held(rolname) "
    "LOOP EXECUTE format('ALTER ROLE %I INHERIT NOCREATEDB NOCREATEROLE CONNECTION LIMIT -1 VALID UNTIL %L', "
    "r.member, 'infinity'); END LOOP; "
    "FOR r IN SELECT g.rolname::text AS granted, m.rolname::text AS member FROM pg_auth_members a "
    "JOIN pg_roles g ON g.oid = a.roleid JOIN pg_roles m ON m.oid = a.member WHERE NOT m.rolsuper "
    "AND (%1.lookup_named(g.rolname) OR (g.rolname = %7 AND NOT %1.lookup_named(m.rolname)) "
    "OR (%1.lookup_named(m.rolname) AND g.rolname <> %7)) LOOP "
    "EXECUTE format('REVOKE %I FROM %I', r.granted, r.member); END LOOP; "
    "IF %1.held(%6) AND NOT EXISTS (SELECT 1 FROM pg_auth_members a JOIN pg_roles g ON g.oid = a.roleid "
    "JOIN pg_roles m ON m.oid = a.member WHERE g.rolname = %7 AND m.rolname = %6) THEN "
    "EXECUTE format('GRANT %I TO %I', %7, %6); END IF; END $f$",
    // A workstation's own lookup login, made or given its password again: LOGIN, the workstation
    // in its note, a member of the group; never the shared login, never another name.
    "CREATE OR REPLACE FUNCTION %1.keep_lookup_login(p_role text, p_verifier text, p_note text) RETURNS void "
    "LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$ BEGIN "
    "PERFORM %1.require_manager(); "
    "IF p_role = %6 OR NOT %1.lookup_named(p_role) THEN "
    "RAISE EXCEPTION 'role % is no lookup login of this installation', p_role USING ERRCODE = '42501'; END IF; "
    "IF p_note IS NULL OR p_note !~ '^qorv-lookup:' THEN "
    "RAISE EXCEPTION 'not a lookup login''s note' USING ERRCODE = '22023'; END IF; "
    "PERFORM %1.require_verifier(p_verifier); "
    "PERFORM %1.secure_lookup_logins(); "
    "IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = p_role) THEN PERFORM %1.require_held(p_role); "
    "EXECUTE format('ALTER ROLE %I LOGIN PASSWORD %L', p_role, p_verifier); "
    "ELSE EXECUTE format('CREATE ROLE %I LOGIN NOSUPERUSER INHERIT NOCREATEDB NOCREATEROLE NOREPLICATION "
    "NOBYPASSRLS PASSWORD %L', p_role, p_verifier); END IF; "
    "EXECUTE format('COMMENT ON ROLE %I IS %L', p_role, p_note); "
    "IF NOT EXISTS (SELECT 1 FROM pg_auth_members a JOIN pg_roles g ON g.oid = a.roleid "
    "JOIN pg_roles m ON m.oid = a.member WHERE g.rolname = %7 AND m.rolname = p_role) THEN "
    "EXECUTE format('GRANT %I TO %I', %7, p_role); END IF; END $f$",
};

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
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const char* sql : kRoleFunctionStatements) {
        QString s = QString::fromUtf8(sql);
        const QStringList values {f.schema,
                                  literal(prefix),
                                  literal(f.owner),
                                  literal(suite),
                                  literal(kAdministratorNote),
                                  literal(settings.physicalRoleName(InstallSettings::lookupUser())),
                                  literal(settings.physicalRoleName(InstallSettings::lookupGroup())),
                                  literal(QStringLiteral("^%1[a-z0-9]{%2}$")
                                              .arg(QRegularExpression::escape(InstallSettings::ownLookupStem()))
                                              .arg(InstallSettings::kOwnLookupSuffix))};
        for (int i = 0; i < values.size(); ++i)
            s.replace(QLatin1Char('%') + QString::number(i + 1), values.at(i));
        f.statements << s;
        h.addData(s.toUtf8());
        h.addData(QByteArrayView("\n", 1));
    }
    f.version = QStringLiteral("qorv-roles:") + QString::fromLatin1(h.result().toHex());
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

QString roleOwnerName(const InstallSettings& settings)
{
    return settings.physicalRoleName(QStringLiteral("qorv$owner"));
}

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
        conn.exec(QStringLiteral("COMMENT ON SCHEMA %1 IS %2").arg(f.schema, literal(f.version)));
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
        run(admin, QStringLiteral("COMMENT ON ROLE %I IS %L"), {role, admin_ ? kAdministratorNote : note});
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
