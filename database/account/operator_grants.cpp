#include "database/account/operator_grants.h"

#include "platform/db/transaction.h"

namespace qorv::account {

namespace {

void grant(Connection& admin, const QString& formatText, const QVariantList& values)
{
    QString casts;
    for (int i = 0; i < values.size(); ++i)
        casts += QStringLiteral(", ?::text");
    admin.exec(admin.scalar(QStringLiteral("SELECT format('%1'%2)").arg(formatText, casts), values).toString());
}

}   // namespace

void applyOperatorGrants(Connection& admin, const QString& accountSetDatabase, const QString& roleName,
                         const QString& operatorCode)
{
    Q_UNUSED(accountSetDatabase);
    Q_UNUSED(operatorCode);
    Transaction tx(admin);
    grant(admin, QStringLiteral("GRANT CONNECT, TEMPORARY ON DATABASE %I TO %I"), {admin.physicalName(), roleName});
    grant(admin, QStringLiteral("GRANT USAGE ON SCHEMA public TO %I"), {roleName});
    grant(admin, QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO %I"),
          {roleName});
    grant(admin, QStringLiteral("GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA public TO %I"), {roleName});
    grant(admin, QStringLiteral("GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA public TO %I"), {roleName});
    // What the owner makes later (a table an upgrade adds) is the operator's too.
    grant(admin,
          QStringLiteral(
              "ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO %I"),
          {roleName});
    grant(admin,
          QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT USAGE, SELECT, UPDATE ON SEQUENCES TO %I"),
          {roleName});
    tx.commit();
}

void revokeOperatorGrants(Connection& admin, const QString& roleName)
{
    Transaction tx(admin);
    grant(admin, QStringLiteral("REVOKE ALL ON ALL TABLES IN SCHEMA public FROM %I"), {roleName});
    grant(admin, QStringLiteral("REVOKE ALL ON ALL SEQUENCES IN SCHEMA public FROM %I"), {roleName});
    grant(admin, QStringLiteral("REVOKE ALL ON ALL FUNCTIONS IN SCHEMA public FROM %I"), {roleName});
    grant(admin, QStringLiteral("REVOKE ALL ON SCHEMA public FROM %I"), {roleName});
    grant(admin, QStringLiteral("REVOKE ALL ON DATABASE %I FROM %I"), {admin.physicalName(), roleName});
    grant(admin, QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA public REVOKE ALL ON TABLES FROM %I"), {roleName});
    grant(admin, QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA public REVOKE ALL ON SEQUENCES FROM %I"),
          {roleName});
    tx.commit();
}

}   // namespace qorv::account
