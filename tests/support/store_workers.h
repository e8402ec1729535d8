#pragma once
// The worker processes of the multi-process tests of the stock document store's kinds: one
// audit run to its end, and one held inside its transaction until the test kills it.
#include "common/documents/stock/stock_store.h"
#include "tests/support/stock_fixture.h"
#include "tests/support/worker_main.h"
#include "platform/db/retry.h"

#include <QStringList>

#include <cstdio>

namespace qorv::test {

// "--audit <database> <id>": audits document `id` of `kind` once and prints its outcome's status.
inline int auditOnce(const StockPolicy& kind, const StockContext& ctx, const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    const StockOutcome r = auditStockDocument(c, kind, args.at(1).toLongLong(), ctx);
    std::printf("%d\n", int(r.kind));
    return 0;
}

// "--hold <database> <id>": audits document `id` of `kind` and stops inside the transaction,
// after the store's and the kind's steps, until it is killed.
inline int auditAndHold(const StockPolicy& kind, StockContext ctx, const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    ctx.alsoInAudit = [](Connection&) { holdUntilKilled(); };
    auditStockDocument(c, kind, args.at(1).toLongLong(), ctx);
    return 3;
}

// "--unaudit <database> <id>": unaudits document `id` of `kind` once and prints its outcome's status.
inline int unauditOnce(const StockPolicy& kind, const StockContext& ctx, const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    const StockOutcome r = unauditStockDocument(c, kind, args.at(1).toLongLong(), ctx);
    std::printf("%d\n", int(r.kind));
    return 0;
}

// "--unaudit-hold <database> <id>": unaudits document `id` of `kind` and stops inside the
// transaction, after the store's and the kind's steps, until it is killed.
inline int unauditAndHold(const StockPolicy& kind, StockContext ctx, const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    ctx.alsoInUnaudit = [](Connection&) { holdUntilKilled(); };
    unauditStockDocument(c, kind, args.at(1).toLongLong(), ctx);
    return 3;
}

// "--settle <database> <id> <balance id>": settles stock document `id` as a settlement does:
// its header locked while it reads that the document is audited, then its relation row; prints
// "settled" or "refused".
inline int settleOnce(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    const qint64 id = args.at(1).toLongLong();
    const bool settled = withRetry(c, [&] {
        Transaction tx(c);
        const RecordSet h =
            c.lockForUpdate(QStringLiteral("SELECT KFChecker FROM Gy_InOutMain WHERE InOutMainID = ?"), {id});
        if (h.isEmpty() || h.first().string(0).trimmed().isEmpty())
            return false;
        c.exec(QStringLiteral("INSERT INTO KF_BalanceRelation (BalanceMainID, InOutMainID) VALUES (?, ?)"),
               {args.at(2).toLongLong(), id});
        tx.commit();
        return true;
    });
    std::printf("%s\n", settled ? "settled" : "refused");
    return 0;
}

}   // namespace qorv::test
