// A throwaway database for the data-layer tests, on the engine the environment names
// (QORV_TEST_ENGINE=postgresql with QORV_TEST_PG_HOST/PORT/USER/PASSWORD, else SQLite).
//
// SQLite: a temporary data folder with an installation file, a master file holding the
// suite login and a database file. PostgreSQL: the test server's superuser creates a role
// and a database with a random prefix; both are dropped again at the end. Either way
// open() connects the way the programs do: connection text plus the suite login.
#pragma once

#include "platform/db/connection.h"
#include "tests/support/test_server.h"
#include "platform/db/schema.h"
#include "platform/db/sqlite_master.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace qorv::test {

inline QString randomName(int length = 8)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz";
    QString s;
    for (int i = 0; i < length; ++i)
        s += QLatin1Char(letters[QRandomGenerator::global()->bounded(26)]);
    return s;
}

class ScratchServer
{
public:
    ScratchServer()
    {
        settings.engine = testOnPostgres() ? Engine::PostgreSql : Engine::Sqlite;
        settings.dataFolder = dir.path() + QStringLiteral("/data");
        settings.suitePassword = QStringLiteral("pw_") + randomName(12);
        if (settings.engine == Engine::PostgreSql) {
            const PgParams su = superuserParams();
            settings.host = su.host;
            settings.port = su.port;
            settings.databasePrefix = QStringLiteral("qt_") + randomName() + QLatin1Char('_');
            Connection admin = Connection::openPostgres(su);
            // Names are random letters and the password letters and digits: safe to write into DDL.
            admin.exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'")
                           .arg(settings.physicalRoleName(InstallSettings::suiteUser()), settings.suitePassword));
        } else {
            SqliteMaster master(settings);
            master.createIfMissing();
            master.addLogin(InstallSettings::suiteUser(), settings.suitePassword, true);
        }
    }

    ~ScratchServer()
    {
        if (settings.engine != Engine::PostgreSql)
            return;
        try {
            Connection admin = Connection::openPostgres(superuserParams());
            for (const QString& db : std::as_const(created))
                admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(db));
            admin.exec(
                QStringLiteral("DROP ROLE IF EXISTS %1").arg(settings.physicalRoleName(InstallSettings::suiteUser())));
        } catch (const DbError& e) {
            qWarning("cleanup failed: %s", e.what());
        }
    }

    // Creates an empty database the suite can open.
    void createDatabase(const QString& name)
    {
        const QString physical = settings.physicalDatabaseName(name);
        if (settings.engine == Engine::PostgreSql) {
            Connection admin = Connection::openPostgres(superuserParams());
            admin.exec(QStringLiteral("CREATE DATABASE %1 OWNER %2")
                           .arg(physical, settings.physicalRoleName(InstallSettings::suiteUser())));
            created << physical;
            Connection db = Connection::openPostgres(superuserParams(physical));
            prepareNewDatabase(db);
        } else {
            Connection::openSqliteFile(settings.sqliteDatabasePath(name), true);
            SqliteMaster(settings).addDatabase(name);
        }
    }

    Connection open(const QString& name)
    {
        return Connection::open(ConnectionText::build(QStringLiteral("127.0.0.1"), name), InstallSettings::suiteUser(),
                                settings.suitePassword, settings);
    }

    QTemporaryDir dir;
    InstallSettings settings;
    QStringList created;
};

}   // namespace qorv::test
