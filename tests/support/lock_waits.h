// Forced interleavings: the test holds a transaction open on a connection of its own, starts a
// worker whose change meets what that transaction holds, and lets go once the worker waits for it
// (or has ended without waiting), so that the worker's change runs after the held one has
// written and before or after it commits, as the case needs:
//
//   qorv::Transaction held(other);
//   ... the first change on `other` ...
//   QProcess worker;
//   worker.start(QCoreApplication::applicationFilePath(), {"--worker", ...});
//   QVERIFY(test::waitUntilWaitingOrDone(watcher, worker));
//   held.commit();
//   QVERIFY(test::waitUntilEnded(worker));
#pragma once

#include "platform/db/connection.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTest>

namespace qorv::test {

// Waits until a statement of another connection to the database of `watcher` waits for a lock,
// or `worker` has ended. PostgreSQL tells who waits (pg_stat_activity). SQLite's writer waits for
// the write lock at its begin, which no one can see, and whatever comes first runs whole before
// the other: there it answers at once. False, with the running test failed, after `ms`.
inline bool waitUntilWaitingOrDone(Connection& watcher, QProcess& worker, int ms = 60000)
{
    if (!watcher.isPostgres())
        return true;
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (worker.state() == QProcess::NotRunning)
            return true;
        if (watcher
                .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' "
                                       "AND datname = current_database() AND pid <> pg_backend_pid()"))
                .toInt()
            > 0)
            return true;
        QTest::qWait(5);
    }
    return QTest::qVerify(false, "waitUntilWaitingOrDone", "the worker neither waited for a lock nor ended", __FILE__,
                          __LINE__);
}

// The deadlocks the server has ended in the database of `conn` so far (PostgreSQL's count; 0 on
// SQLite, whose one writer waits for no one in a circle): a race compares it before and after,
// since a deadlock that withRetry ran again reaches no clerk and no worker's output.
inline int serverDeadlocks(Connection& conn)
{
    if (!conn.isPostgres())
        return 0;
    conn.exec(QStringLiteral("SELECT pg_stat_clear_snapshot()"));
    return conn.scalar(QStringLiteral("SELECT deadlocks FROM pg_stat_database WHERE datname = current_database()"))
        .toInt();
}

// Waits until `worker` has ended (it may have already). False, with the running test failed,
// after `ms` or when it did not end normally with exit code 0.
inline bool waitUntilEnded(QProcess& worker, int ms = 120000)
{
    if (worker.state() != QProcess::NotRunning && !worker.waitForFinished(ms))
        return QTest::qVerify(false, "worker.waitForFinished(ms)", "", __FILE__, __LINE__);
    return QTest::qVerify(worker.exitStatus() == QProcess::NormalExit && worker.exitCode() == 0,
                          "worker.exitStatus() == QProcess::NormalExit && worker.exitCode() == 0",
                          worker.readAllStandardError().constData(), __FILE__, __LINE__);
}

}   // namespace qorv::test
