#pragma once
// Finished-goods issues saved as the warehouse's issue window saves them: the store's document
// the issue's own rule makes of the issue (finishedGoodsDocument(), which the window's save
// calls), saved by saveStockDocument() under the kind's policy.
#include "common/documents/shipping/finished_goods_issue.h"
#include "common/documents/stock/stock_store.h"
#include "platform/db/connection.h"

namespace qorv::test {

// Saves `issue` as its window does; on success its header takes the id and number stored.
inline StockOutcome saveAsTheIssueWindow(Connection& conn, FinishedGoodsIssue& issue, const StockContext& ctx)
{
    StockDocument d = finishedGoodsDocument(issue);
    const StockOutcome r = saveStockDocument(conn, finishedGoodsIssuePolicy(), d, ctx);
    if (r.ok()) {
        issue.doc.header.id = d.header.id;
        issue.doc.header.billNum = d.header.billNum;
    }
    return r;
}

}   // namespace qorv::test
