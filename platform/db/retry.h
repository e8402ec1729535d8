// Runs a whole transaction again when it failed only because of other workstations'
// transactions: a serialization failure or deadlock on PostgreSQL (SQLSTATE 40001, 40P01), a
// lock that was not granted in time (SQLite's busy answer, PostgreSQL 55P03). See
// DbError::conflict().
//
//   const qint64 id = qorv::withRetry(conn, [&] {
//       qorv::Transaction tx(conn);
//       const qint64 id = NextBillId(conn, billCode);
//       conn.exec("INSERT INTO ...", {...});
//       tx.commit();
//       return id;
//   });
//
// The body must begin and end its own transaction: it runs again from the start after a pause
// of a few random milliseconds (growing with each try), at most `maxTries` times in all; then
// the last error goes to the caller. Any other error goes to the caller at once. Called while
// a transaction is open on the connection, the body runs once: only the outermost transaction
// can be run again, so the error goes up to the withRetry around it.
#pragma once

#include "platform/db/connection.h"

namespace qorv {

struct RetryPolicy
{
    int maxTries = 5;
    int minPauseMs = 5;
    int maxPauseMs = 40;   // the pause before try n is between min and max, times n - 1
};

// Sleeps before try number `nextTry` (2 for the first repetition).
void retryPause(const RetryPolicy& policy, int nextTry);

template <typename Body> auto withRetry(Connection& conn, Body&& body, const RetryPolicy& policy = {})
{
    const bool nested = conn.inTransaction();
    for (int attempt = 1;; ++attempt) {
        try {
            return body();
        } catch (const DbError& e) {
            if (nested || !e.isRetryable() || attempt >= policy.maxTries)
                throw;
        }
        retryPause(policy, attempt + 1);
    }
}

}   // namespace qorv
