#pragma once

// The setting every database benchmark starts from: the program folder that
// holds the account-set template, whether PostgreSQL is to be measured too,
// and which engine the next test::Installation uses; and the platform of the
// benchmarks that show windows.

#include "platform/db/db_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QString>

#include <cstdio>
#include <functional>

namespace qorv::test {

// QORV_PROGRAM_DIR, else ../bin beside this program.
inline void defaultProgramDir(const QCoreApplication& app)
{
    if (!qEnvironmentVariableIsSet("QORV_PROGRAM_DIR"))
        qputenv("QORV_PROGRAM_DIR", QDir(app.applicationDirPath() + QStringLiteral("/../bin")).absolutePath().toUtf8());
}

// The offscreen platform unless the environment names one, so that a benchmark
// with windows runs where there is no display (before the QApplication).
inline void defaultPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Whether the environment names the PostgreSQL test server
// (QORV_TEST_ENGINE=postgresql, or its host or port).
inline bool postgresAskedFor()
{
    return qEnvironmentVariable("QORV_TEST_ENGINE").compare(QLatin1String("postgresql"), Qt::CaseInsensitive) == 0
        || qEnvironmentVariableIsSet("QORV_TEST_PG_PORT") || qEnvironmentVariableIsSet("QORV_TEST_PG_HOST");
}

// The engine ("postgresql", else SQLite) of the installations made from now on.
inline void useEngine(const char* engine)
{
    if (qstrcmp(engine, "postgresql") == 0)
        qputenv("QORV_TEST_ENGINE", "postgresql");
    else
        qunsetenv("QORV_TEST_ENGINE");
}

// A benchmark's body on SQLite, then on PostgreSQL when asked for: the exit code, 1 when a
// figure came out wrong or the database failed (its message on stderr).
inline int runOnEngines(const QCoreApplication& app, const std::function<bool(const char* engine)>& run)
{
    defaultProgramDir(app);
    try {
        bool ok = run("sqlite");
        if (postgresAskedFor())
            ok = run("postgresql") && ok;
        return ok ? 0 : 1;
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

}   // namespace qorv::test
