// Login roles on PostgreSQL, the one engine with logins of its own.
#include "platform/admin/login_roles.h"

#include "platform/admin/scram.h"
#include "platform/db/engine_sql.h"
#include "platform/db/transaction.h"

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

}   // namespace

bool serverHoldsLogins(const Connection& conn) { return isServerEngine(conn.engine()); }

bool mayManageLogins(Connection& conn)
{
    return conn.scalar(QStringLiteral("SELECT rolsuper OR rolcreaterole FROM pg_roles WHERE rolname = session_user"))
        .toBool();
}

bool loginRoleExists(Connection& conn, const QString& role)
{
    return conn.scalar(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {role}).isValid();
}

bool loginRoleMayLogIn(Connection& conn, const QString& role)
{
    return conn.scalar(QStringLiteral("SELECT rolcanlogin FROM pg_roles WHERE rolname = ?"), {role}).toBool();
}

void createLoginRole(Connection& admin, const QString& role, const QString& password, const QString& note)
{
    // The verifier is computed before the transaction: it takes a moment.
    const QString verifier = password.isEmpty() ? QString() : scramSha256Verifier(password);
    asSessionLogin(admin, [&] {
        const QString attributes = QStringLiteral("NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION");
        if (verifier.isEmpty())
            run(admin, QStringLiteral("CREATE ROLE %I NOLOGIN ") + attributes + QStringLiteral(" PASSWORD NULL"),
                {role});
        else
            run(admin, QStringLiteral("CREATE ROLE %I LOGIN ") + attributes + QStringLiteral(" PASSWORD %L"),
                {role, verifier});
        run(admin, QStringLiteral("COMMENT ON ROLE %I IS %L"), {role, note});
    });
}

void setLoginRolePassword(Connection& admin, const QString& role, const QString& password)
{
    const QString verifier = scramSha256Verifier(password);
    asSessionLogin(admin, [&] { run(admin, QStringLiteral("ALTER ROLE %I LOGIN PASSWORD %L"), {role, verifier}); });
}

void setLoginRoleVerifier(Connection& admin, const QString& role, const QString& verifier)
{
    if (!verifier.startsWith(QLatin1String("SCRAM-SHA-256$")))
        throw DbError(DbError::Other, QStringLiteral("not a SCRAM-SHA-256 verifier"));
    asSessionLogin(admin, [&] { run(admin, QStringLiteral("ALTER ROLE %I LOGIN PASSWORD %L"), {role, verifier}); });
}

void setOwnLoginPassword(Connection& conn, const QString& password)
{
    const QString verifier = scramSha256Verifier(password);
    asSessionLogin(conn, [&] { run(conn, QStringLiteral("ALTER ROLE SESSION_USER PASSWORD %L"), {verifier}); });
}

void dropLoginRole(Connection& admin, const QString& role)
{
    asSessionLogin(admin, [&] {
        if (!loginRoleExists(admin, role))
            return;
        run(admin, QStringLiteral("DROP ROLE %I"), {role});
    });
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
