#pragma once

// The plain program the clerks bench sets beside the suite: the audits of its four kinds of
// document written as one careful engineer would write them against these tables, with
// statements of its own, each prepared once a connection. Each audit is one write transaction,
// run again whole after a conflict (withRetry), that reads and writes the same rows as the
// suite's audit and takes the same locks:
//
//  - a stock document (receipt from a notice, material issue, finished-goods issue): the header
//    marked audited only while it is not, returning what the posting needs, with the warehouse's
//    shared posting lock (PostgreSQL); the period and the warehouse checked (the month not
//    closed, the warehouse not frozen); the lines read with their materials; for an issue the
//    stock rows of the lines' materials in the warehouse locked FOR UPDATE and read, and the
//    stock checked sufficient for every position; the document's moves written and current
//    stock updated in one statement each, in the key's order; a receipt's batches written;
//  - the document it comes from (the purchase notice, the delivery note) locked with its lines,
//    its state checked (audited, open), every line's quantity checked against what is left and
//    written in one statement;
//  - a transfer: marked audited, the login date's period and both warehouses checked (read
//    locked), its lines read, the ids and numbers of its other receipt and other issue drawn,
//    both documents written (two headers, their lines in one statement) and linked.
//
//   bench::PlainClerk clerk(c, StockAudit().retry, login);
//   clerk.audit(bench::PlainKind::Issue, id);
//
// A refused check throws DbError, which ends the worker as a refused audit of the suite does.

#include "platform/db/connection.h"
#include "platform/db/retry.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <functional>

namespace qorv::bench {

enum class PlainKind { Receipt, Issue, Delivery, Transfer };

// Who audits, and the login's date and period.
struct PlainLogin
{
    QString auditor;
    QDate date;
    int year = 0;
    int period = 0;
};

class PlainClerk
{
public:
    PlainClerk(Connection& c, RetryPolicy retry, PlainLogin login);

    void audit(PlainKind kind, qint64 id);

    // The prepared queries given back, before the connection closes.
    void clear() { prepared_.clear(); }

    // Each statement sent, with its bound values, handed to `observer` (none while empty), as
    // Connection::setStatementObserver hands the suite's.
    using StatementObserver = std::function<void(const QString& sql, const QVariantList& values)>;
    void setStatementObserver(StatementObserver observer) { observer_ = std::move(observer); }

private:
    struct Header;
    QSqlQuery& prepared(const QString& text);
    void exec(QSqlQuery& q);
    // Binds `values` to the statement's first places, in order, and runs it.
    template <typename... Values> void execWith(QSqlQuery& q, const Values&... values)
    {
        int place = 0;
        (q.bindValue(place++, values), ...);
        exec(q);
    }
    Header markStockDocument(PlainKind kind, qint64 id);
    void checkPeriodAndWarehouse(const Header& h);
    void postStockDocument(PlainKind kind, qint64 id);
    void postTransfer(qint64 id);

    Connection& c_;
    RetryPolicy retry_;
    PlainLogin login_;
    bool serverLocks_;   // rows are locked one by one (PostgreSQL), not the whole database
    QHash<QString, QSqlQuery> prepared_;
    StatementObserver observer_;
};

}   // namespace qorv::bench
