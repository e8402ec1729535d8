// Transaction guards: whatever is not committed is rolled back when the guard goes out of scope,
// so an exception (every DbError is one) undoes the whole write.
//
//   {
//       qorv::Transaction tx(conn);                 // BEGIN (a savepoint when a transaction is open);
//                                                   // Transaction tx(conn, Transaction::Read) for reading
//                                                   // one consistent state (see TransactionMode)
//       conn.exec("UPDATE ...", {...});
//       {
//           qorv::Savepoint sp(conn);               // go on after a failed statement:
//           try { conn.exec("INSERT ...", {...}); sp.release(); }
//           catch (const qorv::DbError &) { sp.rollback(); }   // the transaction is usable again
//       }
//       tx.commit();
//   }                                               // not committed -> ROLLBACK
//
// After a failed statement inside a transaction the engine state is the same on both
// engines: further statements fail until the transaction (or the savepoint around the
// failed statement) is rolled back.
#pragma once

#include <QString>

#include <optional>

namespace qorv {

class Connection;

// How a transaction begins.
//  Write (the default): SQLite takes the database's write lock at BEGIN (BEGIN IMMEDIATE), so a
//    transaction that reads and then writes holds the lock from its first read, and a second
//    writer waits for the first (up to the busy timeout) instead of failing later; PostgreSQL
//    locks rows as they are written or locked with lockForUpdate().
//  Read: a transaction that reads one consistent state. SQLite does not take the write lock
//    (other workstations write meanwhile); a write inside it may then fail as busy, which
//    withRetry() takes as a reason to run the transaction again. lockForUpdate() refuses it.
enum class TransactionMode { Write, Read };

class Savepoint
{
public:
    // Needs an open transaction (DbError otherwise). An unnamed savepoint gets a unique name.
    explicit Savepoint(Connection& conn, const QString& name = QString());
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;

    void release();
    void rollback();
    QString name() const { return m_name; }
    bool isActive() const { return m_active; }

private:
    Connection& m_conn;
    QString m_name;
    bool m_active = true;
};

class Transaction
{
public:
    static constexpr TransactionMode Write = TransactionMode::Write;
    static constexpr TransactionMode Read = TransactionMode::Read;

    // Nested inside an open transaction it is a savepoint of that transaction, whose mode holds.
    explicit Transaction(Connection& conn, TransactionMode mode = Write);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();
    bool isActive() const { return m_active; }

private:
    Connection& m_conn;
    std::optional<Savepoint> m_savepoint;   // set when nested inside an open transaction
    bool m_active = true;
};

}   // namespace qorv
