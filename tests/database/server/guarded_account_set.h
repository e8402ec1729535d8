#pragma once
// What the tests of the server's guards in this folder stand on (PostgreSQL): a fresh
// installation with one account set made from the template, opened as the suite, and the server
// logins of the operators a test names, each with his operator's grants; the databases and then
// the logins gone again at the end.
//
//   class TstSomeGuards : public QObject, public test::GuardedAccountSet { ... };
//   openGuardedSet(QStringLiteral("DBSOME"));
//   makeClerks(QStringLiteral("some_"), QStringLiteral("Some-pw-1"), {QStringLiteral("001")});
//   Connection clerk = asClerk(QStringLiteral("001"));
//   closeGuardedSet();   // in cleanupTestCase()
#include "platform/db/connection.h"
#include "tests/support/clerk_logins.h"
#include "tests/support/installation.h"
#include "tests/support/stock_fixture.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace qorv::test {

class GuardedAccountSet
{
protected:
    // The account set `name`, made and opened as the suite.
    void openGuardedSet(const QString& name)
    {
        openStockAccountSet(name, inst_, db_, suite_);
        physical_ = suite_->physicalName();
    }

    // The logins of operators `codes`, named by the installation's prefix, `stem` and the code,
    // with `password`, granted as the administrator grants them.
    void makeClerks(const QString& stem, const QString& password, const QStringList& codes)
    {
        clerks_ = std::make_unique<ClerkLogins>(inst_->settings().databasePrefix.toLower() + stem, password);
        Connection admin = inst_->openAsAdmin(db_);
        clerks_->make(admin, codes);
    }

    Connection asClerk(const QString& code) { return clerks_->as(physical_, code); }

    void closeGuardedSet()
    {
        suite_.reset();
        inst_.reset();   // the databases, and with them every grant on them
        if (clerks_)
            clerks_->drop();
    }

    std::unique_ptr<Installation> inst_;
    std::unique_ptr<Connection> suite_;
    std::unique_ptr<ClerkLogins> clerks_;
    QString db_, physical_;
};

}   // namespace qorv::test
