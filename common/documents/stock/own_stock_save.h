#pragma once

// The save of a stock document kept in tables of its own (the transfer, the stock count, the
// issue request, the opening stock) on the own-table store, answered as every one of them
// answers it: the store's answer said once, as a stock outcome.
//
//   steps.beforeWritten = [&](Connection& c, OwnDocument& d) {
//       if (const StockOutcome r = check(c); !r.ok()) throw qorv::StockRefusal {r};   // its own refusal
//       d.header = ...;
//   };
//   const qorv::StockOutcome r = qorv::saveOwnStockDocument(conn, tables, doc, steps, overflowText);
//   if (r.ok()) use(doc.id, doc.number);
#include "common/documents/docstate/own_document.h"
#include "common/documents/stock/stock_store.h"

#include <QString>

#include <functional>

namespace qorv {

class Connection;

// Saves `doc` with saveOwnDocument() and answers:
// - done: "单据保存完毕! 单据号:" and the number stored;
// - a StockRefusal a step threw: its outcome, as the step made it;
// - the stored state refuses the change (`tables.changeRefusal`, why AuditedOrPosted), another
//   workstation saved a change since the window showed it ("该单据已被修改,请查看修改后的单据!", why
//   Changed) or deleted it ("该单据已被删除!", Missing, why Gone): the document is to be shown again as
//   stored, information icon;
// - a step's OwnRefusal (why KindGuard) as the store says it shows, at its line;
// - a value the check of written values refuses: at its line (LineRule; 0: the header,
//   HeaderRule), its message naming the box, left as typed;
// - a value that does not fit its column: `overflowText` of its line (LineRule), or, of the header,
//   the box named where the check foresaw it, else `overflowText` of the line after the last;
// - any other failure of the database, rolled back: "保存过程中出现异常,程序自动恢复保存前状态!" (why Failed).
StockOutcome saveOwnStockDocument(Connection& conn, const OwnDocumentTables& tables, OwnDocument& doc,
                                  const OwnDocumentSteps& steps, const std::function<QString(int line)>& overflowText);

}   // namespace qorv
