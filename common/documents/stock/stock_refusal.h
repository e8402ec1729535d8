#pragma once

// What refused an operation on a stock document (the store's, a count's, an issue request's),
// for callers that act on the kind of a refusal; the text to show is the outcome's message.

namespace qorv {

enum class StockRefusalReason {
    None,
    Period,            // the date's period is missing or closed
    ClosedMonth,       // the warehouse has closed the month of the date
    FrozenWarehouse,   // a stock count of the warehouse is running
    Audited,           // audited: not changed or deleted
    AuditedOrPosted,   // the kind's one refusal of an audited or posted document
    Closed,            // closed with the month (CheckFlag)
    Costed,            // audited by material costing (ChhsChecker)
    Posted,            // posted by material costing (ChalkitupMan)
    Activated,         // a stock count under way (its warehouse frozen)
    Generated,         // made by another function of the system
    Settled,           // settled against invoices or with the supplier
    KindGuard,         // the kind's own guard of a change or an unaudit
    HeaderRule,        // a header box is missing or wrong
    LineRule,          // a line's cell is missing or wrong
    NoLines,           // a document without lines
    OverStock,         // more than the stock holds (an issue's quantity, a shortfall of an unaudit)
    OverSource,        // more than the source document still has open
    SourceClosed,      // the source document may not be taken from (not audited)
    Changed,           // stored state changed by another workstation since it was shown
    Gone,              // deleted by another workstation
    AlreadyAudited,    // audited meanwhile by another workstation
    NotAudited,        // not audited (any more)
    Failed,            // the database failed; the transaction was rolled back
};

}   // namespace qorv
