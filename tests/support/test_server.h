#pragma once

// The database server the tests (and the database benchmark) run against: SQLite unless
// QORV_TEST_ENGINE is "postgresql", then the server of QORV_TEST_PG_HOST, _PORT, _USER and
// _PASSWORD (scripts/test starts a throwaway one), reached as its superuser. QORV_TEST_PG_LOG
// names the server's log file when it is known.
#include "platform/db/connection.h"

#include <QString>

namespace qorv::test {

inline bool testOnPostgres()
{
    return qEnvironmentVariable("QORV_TEST_ENGINE").compare(QLatin1String("postgresql"), Qt::CaseInsensitive) == 0;
}

inline PgParams superuserParams(const QString& database = QStringLiteral("postgres"))
{
    PgParams p;
    p.host = qEnvironmentVariable("QORV_TEST_PG_HOST", QStringLiteral("127.0.0.1"));
    p.port = qEnvironmentVariableIntValue("QORV_TEST_PG_PORT");
    if (p.port <= 0)
        p.port = 5432;
    p.user = qEnvironmentVariable("QORV_TEST_PG_USER", QStringLiteral("postgres"));
    p.password = qEnvironmentVariable("QORV_TEST_PG_PASSWORD");
    p.database = database;
    return p;
}

}   // namespace qorv::test
