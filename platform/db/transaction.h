// Transaction guards: whatever is not committed is rolled back when the guard goes out of scope,
// so an exception (every DbError is one) undoes the whole write.
//
//   {
//       qorv::Transaction tx(conn);                 // BEGIN (a savepoint when a transaction is open)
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

namespace qorv {

class Connection;

class Transaction
{
public:
    explicit Transaction(Connection &conn);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    void rollback();
    bool isActive() const { return m_active; }

private:
    Connection &m_conn;
    QString m_savepoint;   // set when nested inside an open transaction
    bool m_active = true;
};

class Savepoint
{
public:
    // Needs an open transaction (DbError otherwise). An unnamed savepoint gets a unique name.
    explicit Savepoint(Connection &conn, const QString &name = QString());
    ~Savepoint();
    Savepoint(const Savepoint &) = delete;
    Savepoint &operator=(const Savepoint &) = delete;

    void release();
    void rollback();
    QString name() const { return m_name; }
    bool isActive() const { return m_active; }

private:
    Connection &m_conn;
    QString m_name;
    bool m_active = true;
};

} // namespace qorv
