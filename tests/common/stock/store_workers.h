#pragma once
// The worker processes of the multi-process tests of the stock document store's kinds: one
// audit run to its end, and one held inside its transaction until the test kills it.
#include "common/stock/stock_store.h"
#include "tests/common/stock/stock_fixture.h"
#include "tests/support/worker_main.h"

#include <QStringList>

#include <cstdio>

namespace qorv::test {

// "--audit <database> <id>": audits document `id` of `kind` once and prints its outcome's status.
inline int auditOnce(const StockPolicy &kind, const StockContext &ctx, const QStringList &args)
{
    Connection c = openSuite(args.at(0));
    const StockOutcome r = auditStockDocument(c, kind, args.at(1).toLongLong(), ctx);
    std::printf("%d\n", int(r.status));
    return 0;
}

// "--hold <database> <id>": audits document `id` of `kind` and stops inside the transaction,
// after the store's and the kind's steps, until it is killed.
inline int auditAndHold(const StockPolicy &kind, StockContext ctx, const QStringList &args)
{
    Connection c = openSuite(args.at(0));
    ctx.alsoInAudit = [](Connection &) { holdUntilKilled(); };
    auditStockDocument(c, kind, args.at(1).toLongLong(), ctx);
    return 3;
}

} // namespace qorv::test
