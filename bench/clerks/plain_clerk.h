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
//    closed, the warehouse not frozen), an issue's date's period too (none, or a closed one: a
//    warning; an issue for a work order or a request is not the bench's); the lines read with
//    their materials; for an issue the stock rows of the lines' materials in the warehouse
//    locked FOR UPDATE and read, and the stock checked sufficient for every position; the
//    document's moves written and current stock updated in one statement each, in the key's
//    order; a receipt's batches written;
//  - the document it comes from (the purchase notice, the delivery note) locked with its lines,
//    its state checked (audited, open), every line's quantity checked against what is left and
//    written in one statement;
//  - a stock document of no kind of its own (Stock): only marked audited, its period and
//    warehouse checked, its moves written and current stock updated, as the posting alone does;
//  - an issue's lines with a batch number charged to the batch's source lines (the receipt lines
//    that brought it in, opening stock first), read locked in one statement and written in one;
//  - a transfer: marked audited, the login date's period and both warehouses checked (read
//    locked), its lines read, the ids and numbers of its other receipt and other issue drawn,
//    both documents written (two headers, their lines in one statement) and linked.
//
// The unaudit of a receipt or an issue is one transaction too: the header unmarked only while
// nothing stops it (closed, costed, posted in the ledger; a receipt settled, paid or made by the
// system), the period and the warehouse checked with its row read locked, the document's moves
// read locked and taken off current stock in one statement (a receipt refused where a position
// it brought in would go below zero), its moves deleted; a receipt's batch rows deleted and its
// received quantities taken off its notice, an issue's batch charges given back.
//
//   bench::PlainClerk clerk(c, StockAudit().retry, login);
//   clerk.audit(bench::PlainKind::Issue, id);
//   clerk.unaudit(bench::PlainKind::Issue, id);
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
#include <vector>

namespace qorv::bench {

enum class PlainKind { Receipt, Issue, Delivery, Transfer, Stock };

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
    // Receipt, Issue or Stock.
    void unaudit(PlainKind kind, qint64 id);

    // The warnings the audits would have shown the clerk (an issue dated in no period or a closed one).
    int warnings() const { return warnings_; }

    // The prepared queries given back, before the connection closes.
    void clear() { prepared_.clear(); }

    // Each statement sent, with its bound values, handed to `observer` (none while empty), as
    // Connection::setStatementObserver hands the suite's.
    using StatementObserver = std::function<void(const QString& sql, const QVariantList& values)>;
    void setStatementObserver(StatementObserver observer) { observer_ = std::move(observer); }

private:
    struct Header;
    struct Lines;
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
    static Header returnedHeader(const QSqlQuery& q, qint64 id);
    // After an audit's or an unaudit's mark, whose posting lock keeps a month close out, nothing
    // is read locked. A header without a period has its warehouse checked alone.
    void checkPeriodAndWarehouse(const Header& h);
    Lines readLines(qint64 id);
    // Current stock given the document's moves (`takeOff`: taken off) in one statement; with
    // `refuseBelowZero` a position the document brought stock into that went below zero refuses.
    void changeStock(qint64 id, bool takeOff, bool refuseBelowZero);
    void chargeBatches(const Header& h, const Lines& lines, bool audit);
    void postStockDocument(PlainKind kind, qint64 id);
    Header unmarkStockDocument(PlainKind kind, qint64 id);
    void unpostStockDocument(PlainKind kind, qint64 id);
    void changeSource(PlainKind kind, const Header& h, const Lines& lines, bool audit);
    // A transfer's audit: its mark, its period and warehouses, its lines, the two documents'
    // ids and numbers, their headers and lines, the transfer's links to them.
    void postTransfer(qint64 id);
    // What the generated documents copy of the transfer, as it is stored (a Null stays one).
    struct TransferHead
    {
        QVariant number, deptOut, deptIn, classOut, classIn, person, project, remark;
        QString whOut, whIn;
    };
    struct MoveLine
    {
        QVariant id, material, areaOut, areaIn, batch, quantity, planPrice, price, planMoney, money, invalid, grade,
            assiUnit, rate1, rate2, assiQuantity;
    };
    // The other receipt's id (the issue's is the next) and both documents' numbers.
    struct TransferNumbers
    {
        qint64 receiptId = 0;
        QString receiptNumber, issueNumber;
    };
    TransferHead markTransfer(qint64 id);
    int transferPeriod(qint64 id, const QString& whOut, const QString& whIn);
    QVector<MoveLine> readTransferLines(qint64 id);
    TransferNumbers drawTransferNumbers();
    void writeTransferHeaders(const TransferHead& t, int period, const TransferNumbers& drawn);
    void writeTransferLines(const QVector<MoveLine>& lines, qint64 receiptId);
    void linkTransfer(qint64 id, qint64 receiptId);

    Connection& c_;
    RetryPolicy retry_;
    PlainLogin login_;
    bool serverLocks_;   // rows are locked one by one (PostgreSQL), not the whole database
    // The posted moves are deleted by the server's function (its books guarded, as an operator's
    // own login holds no DELETE there), not by a DELETE of the program's own.
    bool serverDeletes_;
    // The rows of values a statement of many rows takes: a thousand on the server, which takes
    // them in one round trip; a hundred on SQLite, whose client library looks each placeholder
    // up through the statement's whole list, a time that grows with the square of their number.
    qsizetype rowsPerStatement_;
    QHash<QString, QSqlQuery> prepared_;
    StatementObserver observer_;
    int warnings_ = 0;
};

}   // namespace qorv::bench
