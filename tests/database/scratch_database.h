#pragma once

// An empty database of a test's own, on the engine the environment names:
// a file in a temporary folder (SQLite), or a database with a random name on
// the server of QORV_TEST_PG_HOST/PORT/USER/PASSWORD when QORV_TEST_ENGINE is
// "postgresql", dropped again at the end.
#include "platform/db/connection.h"
#include "platform/db/schema.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

namespace qorv::test {

inline bool onPostgres()
{
    return qEnvironmentVariable("QORV_TEST_ENGINE").compare("postgresql", Qt::CaseInsensitive) == 0;
}

inline PgParams serverParams(const QString &database)
{
    PgParams p;
    p.host = qEnvironmentVariable("QORV_TEST_PG_HOST", "127.0.0.1");
    p.port = qEnvironmentVariable("QORV_TEST_PG_PORT", "5432").toInt();
    p.user = qEnvironmentVariable("QORV_TEST_PG_USER", "postgres");
    p.password = qEnvironmentVariable("QORV_TEST_PG_PASSWORD");
    p.database = database;
    return p;
}

class ScratchDatabase
{
public:
    ScratchDatabase()
    {
        if (!onPostgres()) {
            conn = Connection::openSqliteFile(dir.filePath("scratch.db"), true);
            return;
        }
        name = QStringLiteral("qorv_tpl_%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        Connection server = Connection::openPostgres(serverParams("postgres"));
        server.exec("CREATE DATABASE " + name);
        conn = Connection::openPostgres(serverParams(name));
        prepareNewDatabase(conn);
    }
    ~ScratchDatabase()
    {
        conn.close();
        if (!name.isEmpty()) {
            try {
                Connection server = Connection::openPostgres(serverParams("postgres"));
                server.exec("DROP DATABASE IF EXISTS " + name);
            } catch (const DbError &) {
            }
        }
    }

    QTemporaryDir dir;
    QString name;
    Connection conn;
};

} // namespace qorv::test
