#pragma once
// Server logins a test makes for operators of an account set, as the rights console leaves them
// (a password, the operator's grants), and drops again (PostgreSQL).
//
//   test::ClerkLogins clerks(prefix + QStringLiteral("options_"), QStringLiteral("Options-pw-5"));
//   clerks.make(admin, {QStringLiteral("001"), QStringLiteral("002")});
//   Connection clerk = clerks.as(physical, QStringLiteral("001"));
//   const std::optional<DbError> refused = test::triedAlone(clerk, sql);
//   clerks.drop();   // once the databases, which hold their grants, are gone
#include "database/server/operator_grants.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/engine_sql.h"
#include "platform/db/sql_resource.h"
#include "platform/db/transaction.h"
#include "platform/db/quoting.h"
#include "tests/support/installation.h"
#include "tests/support/test_server.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace qorv::test {

class ClerkLogins
{
public:
    // Each login's name is `stem` and the operator's code.
    ClerkLogins(const QString& stem, const QString& password) : stem_(stem), password_(password) { }

    QString role(const QString& code) const { return stem_ + code; }

    // The logins of the operators `codes`, each given its operator's grants in the account set
    // that `admin` (its owner or the administrator) is open on.
    void make(Connection& admin, const QStringList& codes)
    {
        Connection su = Connection::openPostgres(superuserParams());
        for (const QString& code : codes) {
            su.exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD %2")
                        .arg(quoteIdentifier(role(code)), quoteLiteral(password_)));
            made_ << role(code);
            server::applyOperatorGrants(admin, role(code), code);
        }
    }

    Connection as(const QString& physical, const QString& code) const
    {
        PgParams p = superuserParams(physical);
        p.user = role(code);
        p.password = password_;
        return Connection::openPostgres(p);
    }

    void drop()
    {
        if (made_.isEmpty())
            return;
        Connection su = Connection::openPostgres(superuserParams());
        for (const QString& r : made_)
            su.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(quoteIdentifier(r)));
        made_.clear();
    }

private:
    QString stem_, password_;
    QStringList made_;
};

// The two operators the guards' tests log in as: 001 张三 of role 01 (库管), who gets the rights
// the test grants, and 002 李四 of role 02 (会计).
inline void addTwoOperators(Connection& c)
{
    Installation::addRole(c, QStringLiteral("01"), QStringLiteral("库管"));
    Installation::addRole(c, QStringLiteral("02"), QStringLiteral("会计"));
    Installation::addOperator(c, QStringLiteral("001"), QStringLiteral("张三"), QStringLiteral("pw1"),
                              QStringLiteral("01"));
    Installation::addOperator(c, QStringLiteral("002"), QStringLiteral("李四"), QStringLiteral("pw2"),
                              QStringLiteral("02"));
}

// `sql` run in a transaction of its own, rolled back: what the server refused it with, or nothing.
inline std::optional<DbError> triedAlone(Connection& conn, const QString& sql)
{
    Transaction tx(conn);
    return conn.tryExec(sql);
}

}   // namespace qorv::test
