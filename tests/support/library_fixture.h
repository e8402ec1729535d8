#pragma once

// What a section library's test stands on: the system database and one
// account set with an operator, the login values the library reads when it is
// created, the rights of a role and the System_Log rows a key wrote.
//
// A test class derives from it next to QObject and uses the members directly:
//   class TstLedgervale : public QObject, public test::LibraryFixture
//   initTestCase():  openAccountSetAs("DBLEDGER", "赵六", "会计");  // operator 001 in role 01
//   init():          saveLogin(); clearLog();  // as loginName, operator 001 in role 01

#include <QString>
#include <QStringList>

#include <memory>

#include "platform/db/connection.h"
#include "tests/support/installation.h"

namespace qorv {
struct LoginValues;
}

namespace qorv::test {

// Stores login values as the shell's login leaves them: a session row for the
// operator values.Xtczybm, written into the account set of `conn` by the
// login's own routine (the session handed over before ends), and its token in
// the values, which are then saved. Throws DbError; false when the values
// could not be saved.
bool storeLoginValues(Connection& conn, LoginValues values);

class LibraryFixture
{
protected:
    std::unique_ptr<Installation> inst;
    QString db;
    std::unique_ptr<Connection> conn;
    // The operator text the login values carry ("会计.赵六") and their company.
    QString loginName;
    QString loginCompany = QStringLiteral("测试公司");

    // The system database, the account set (extra runs on it as with
    // Installation::createAccountSet) and the suite's connection to it.
    void openAccountSet(const QString& name, const DatabaseBuilder& extra = {});
    // openAccountSet, then operator 001 named operatorName in a new role 01
    // named roleName; the login values carry "roleName.operatorName".
    void openAccountSetAs(const QString& name, const QString& operatorName, const QString& roleName);
    // Drops the connection and the installation (cleanupTestCase).
    void closeAccountSet();
    // A role and an operator in it, password "pw"; an empty roleName adds
    // the operator to a role added before.
    void addOperator(const QString& code, const QString& name, const QString& roleCode, const QString& roleName);
    // The twelve months of a year in Gy_kjrlb, none closed.
    static void addCalendar(Connection& c, int year);

    // Logs in as the shell's login does: the operator is put into the role
    // (as an administrator would have done; a missing role or operator is made
    // first, named after loginName), his session row is written and
    // the login values a library reads when it starts are stored with its
    // token: this account set on this server, loginName and loginCompany, the
    // given operator code, role and date, the date's year. Fails the running test
    // when they cannot be stored.
    void saveLogin(const QString& operatorCode = QStringLiteral("001"), const QString& role = QStringLiteral("01"),
                   const QString& date = QStringLiteral("2026-05-20"));

    // saveLogin as the shell's login leaves an operator with a server login of
    // his own (PostgreSQL): his login role is made with `password` and the
    // grants of his role as it stands, held for the libraries this process
    // loads, which then connect as him, and his session is opened over his own
    // connection. On SQLite just saveLogin.
    void saveOwnLogin(const QString& operatorCode = QStringLiteral("001"), const QString& role = QStringLiteral("01"),
                      const QString& password = QStringLiteral("own-login-pw"));

    // Empties System_Log, so that a test reads only the rows it wrote.
    void clearLog();

private:
    LoginValues loginValues(const QString& operatorCode, const QString& role, const QString& date) const;

public:
    // Role keeps only these rights.
    void grantOnly(const QStringList& keys, const QString& role = QStringLiteral("01"));

    // Role keeps only these rights, and its operators' logins the grants that follow from them,
    // as the rights console's save leaves them.
    void roleHolds(const QStringList& keys, const QString& role = QStringLiteral("01"));

    // System_Log in the order written, one "userid|WorkList|SystemName|State" a row.
    QStringList logRows() const;
};

}   // namespace qorv::test
