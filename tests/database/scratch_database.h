#pragma once

// An empty database of a test's own, on the engine the environment names:
// a file in a temporary folder (SQLite), or a database with a random name on
// the server of QORV_TEST_PG_HOST/PORT/USER/PASSWORD when QORV_TEST_ENGINE is
// "postgresql", dropped again at the end.
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "tests/support/test_server.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

namespace qorv::test {

class ScratchDatabase
{
public:
    ScratchDatabase()
    {
        if (!testOnPostgres()) {
            conn = Connection::openSqliteFile(dir.filePath("scratch.db"), true);
            return;
        }
        name = QStringLiteral("qorv_tpl_%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        Connection server = Connection::openPostgres(superuserParams("postgres"));
        server.exec("CREATE DATABASE " + name);
        conn = Connection::openPostgres(superuserParams(name));
        prepareNewDatabase(conn);
    }
    ~ScratchDatabase()
    {
        conn.close();
        if (!name.isEmpty()) {
            try {
                Connection server = Connection::openPostgres(superuserParams("postgres"));
                server.exec("DROP DATABASE IF EXISTS " + name);
            } catch (const DbError&) {
            }
        }
    }

    QTemporaryDir dir;
    QString name;
    Connection conn;
};

}   // namespace qorv::test
