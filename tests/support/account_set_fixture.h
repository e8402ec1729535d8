#pragma once

// What a test of the common routines stands on: a fresh installation with the
// system database and one account set made from the template (or the minimal
// set), and connections to it as the suite's login. A test class derives from
// it next to QObject and keeps its own connection where it holds one:
//   class TstNumbering : public QObject, public test::AccountSetFixture
//   initTestCase():    makeAccountSet("DBNUMBER"); conn_ = std::make_unique<Connection>(open());
//   cleanupTestCase(): conn_.reset(); inst_.reset();

#include <QString>

#include <memory>

#include "platform/db/connection.h"
#include "tests/support/installation.h"

namespace qorv::test {

// A connection of the suite's login to account set `db` of the installation the settings name:
// what a worker process (a workstation of its own) opens.
inline Connection openSuiteConnection(const QString& db)
{
    const InstallSettings settings = InstallSettings::current();
    return Connection::open(ConnectionText::build(QStringLiteral("127.0.0.1"), db), InstallSettings::suiteUser(),
                            settings.suitePassword, settings);
}

class AccountSetFixture
{
protected:
    std::unique_ptr<Installation> inst_;
    QString db_;   // the account set's database

    // A new installation with its system database and the account set `name`.
    void makeAccountSet(const QString& name)
    {
        inst_ = std::make_unique<Installation>();
        inst_->createSystemDatabase();
        db_ = inst_->createAccountSet(name);
    }

    // A new connection to the account set as the suite's login.
    Connection open() { return inst_->openAsSuite(db_); }
};

}   // namespace qorv::test
