#pragma once

// A database of its own for a benchmark that needs no account set: on SQLite a file in a
// temporary folder, opened as the installation opens its databases (WAL, synchronous NORMAL);
// on PostgreSQL a database of a generated name on the test server, prepared as the suite
// prepares a new one and dropped again afterwards, also when the benchmark fails.
//
//   const auto figures = bench::onScratchDatabase("postgresql", [&](Connection& conn) { return run(conn); });

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/schema.h"
#include "tests/support/test_server.h"

#include <QRandomGenerator>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>
#include <type_traits>

namespace qorv::bench {

template <typename Body> auto onScratchDatabase(const char* engine, Body&& body)
{
    if (qstrcmp(engine, "postgresql") != 0) {
        QTemporaryDir dir;
        Connection conn = Connection::openSqliteFile(dir.filePath(QStringLiteral("bench.db")), true);
        conn.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        conn.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
        std::printf("engine: sqlite (WAL, synchronous=NORMAL)\n");
        return body(conn);
    }
    const QString name =
        QStringLiteral("qorv_bench_%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    const auto drop = [&] {
        Connection admin = Connection::openPostgres(test::superuserParams(QStringLiteral("postgres")));
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + name + QStringLiteral(" WITH (FORCE)"));
    };
    {
        Connection admin = Connection::openPostgres(test::superuserParams(QStringLiteral("postgres")));
        admin.exec(QStringLiteral("CREATE DATABASE ") + name);   // a generated name, not user input
    }
    try {
        Connection conn = Connection::openPostgres(test::superuserParams(name));
        prepareNewDatabase(conn);
        std::printf("engine: postgresql %s:%d\n", qPrintable(test::superuserParams(name).host),
                    test::superuserParams(name).port);
        if constexpr (std::is_void_v<decltype(body(conn))>) {
            body(conn);
            conn.close();
            drop();
        } else {
            auto out = body(conn);
            conn.close();
            drop();
            return out;
        }
    } catch (const DbError&) {
        drop();
        throw;
    }
}

}   // namespace qorv::bench
