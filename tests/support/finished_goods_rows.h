#pragma once
// Finished-goods issues as the warehouse's issue window hands them to the stock store: the
// document its boxes and cells make (the note, customer, transfer way, carrier, bus number and
// old bill number in the header's columns; each line's work order, the quantity the note asked
// for, the net weight and the chroma in the line's own cells), saved by saveStockDocument()
// under the kind's policy as the window saves it.
#include "common/documents/shipping/finished_goods_issue.h"
#include "common/documents/stock/stock_store.h"
#include "platform/db/bound_values.h"
#include "platform/db/connection.h"

namespace qorv::test {

// The document the issue window makes of `issue` for the store.
inline StockDocument finishedGoodsDocument(const FinishedGoodsIssue& issue)
{
    const auto numberOrNull = [](double d) { return d == 0 ? QVariant() : QVariant(d); };
    StockDocument d = issue.doc;
    const bool sourced = !issue.noteNumber.trimmed().isEmpty() && issue.noteId != 0;
    d.header.extra = {{QStringLiteral("ConsignbillNum"), sourced ? orNull(issue.noteNumber) : QVariant()},
                      {QStringLiteral("Consignbillid"), sourced ? QVariant(QString::number(issue.noteId)) : QVariant()},
                      {QStringLiteral("CusCode"), orNull(issue.customer)},
                      {QStringLiteral("TransferWayCode"), orNull(issue.transferWay)},
                      {QStringLiteral("TranCompanyCode"), orNull(issue.carrier)},
                      {QStringLiteral("BusNum"), issue.busNum.trimmed()},
                      {QStringLiteral("OldBillNum"), issue.oldBillNum.trimmed()}};
    const double sign = d.header.red ? -1 : 1;
    d.lines.clear();
    for (const FinishedGoodsLine& l : issue.lines) {
        StockLine s = l.stock;
        s.extra = {orNull(s.batch), numberOrNull(sign * l.due), numberOrNull(l.netWeight), numberOrNull(l.chroma)};
        d.lines << s;
    }
    return d;
}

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
