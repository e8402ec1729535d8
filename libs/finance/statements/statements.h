#pragma once

// The finance library's receipt and payment statements, each a report list (no document
// actions) over its condition dialog, with the total row of its layout, the count of its rows,
// a refresh key that queries again with the dialog's conditions and a query key that checks the
// statement's right again:
// - frmGDskSelect (工单收款报表): the receipts against work orders, one row per receipt;
// - frmGDskhzSelect (业务汇总表): per customer the receivable, received, outstanding and
//   discount of the audited work orders under the conditions;
// - frmGYSskSelect (供应商结算报表): the payments to suppliers, refunds negative and red;
// - frmGYSskhzSelect (供应商结算汇总表): per supplier the payable, paid, unpaid and the rest
//   left at settlement of the audited purchase receipts.
// The summaries are one grouped statement per query over the stored documents: every clerk's
// query computes its own rows, so two clerks summing at once never see each other's figures.
// With the account set's invoiced-only option on, the work-order statements count invoiced
// work orders alone.
//
//   cwglDispatcher().setList<frmGDskhzSelect, frmGDskhzCXTJ>("CWGL_gdskhzb");

#include "common/forms/doclist/document_list_window.h"
#include "common/forms/doclist/query_dialog.h"
#include "common/forms/doclist/named_lists.h"

namespace qorv::ledgervale {

DocumentListOptions receiptStatementOptions(LibraryFrame& frame);
// The receipt statement's rows of one customer (its list's party source): "%1" takes the list's
// condition on the view's columns.
QString receiptStatementPartySource();
QueryDialogOptions receiptStatementQueryOptions();
DocumentListOptions businessSummaryOptions(LibraryFrame& frame);
QueryDialogOptions businessSummaryQueryOptions();
DocumentListOptions supplierStatementOptions();
QueryDialogOptions supplierStatementQueryOptions();
DocumentListOptions supplierSummaryOptions();
QueryDialogOptions supplierSummaryQueryOptions();

// The summary statements for the dialog's conditions (values into `params`): one row per
// customer (supplier) in name order, its name "khmc" and the sums "ysk", "yjsk", "wsk", "jzje"
// (the window numbers the rows).
QString businessSummaryStatement(const QueryConditions& conditions, bool invoicedOnly, QVariantList& params);
QString supplierSummaryStatement(const QueryConditions& conditions, QVariantList& params);

// The options every statement's dialog starts from (its list from statementListOptions): boxes 0
// and 1 start on the login date and must not be in reverse order.
QueryDialogOptions statementQuery(const char* caption, const char* textGroup);

using frmGDskSelect = NamedListWindow<"frmGDskSelect", &receiptStatementOptions>;
using frmGDskCXTJ = NamedQueryDialog<"frmGDskCXTJ", &receiptStatementQueryOptions>;
using frmGDskhzSelect = NamedListWindow<"frmGDskhzSelect", &businessSummaryOptions>;
using frmGDskhzCXTJ = NamedQueryDialog<"frmGDskhzCXTJ", &businessSummaryQueryOptions>;
using frmGYSskSelect = NamedListWindow<"frmGYSskSelect", &supplierStatementOptions>;
using frmGYSskCXTJ = NamedQueryDialog<"frmGYSskCXTJ", &supplierStatementQueryOptions>;
using frmGYSskhzSelect = NamedListWindow<"frmGYSskhzSelect", &supplierSummaryOptions>;
using frmGYSskhzCXTJ = NamedQueryDialog<"frmGYSskhzCXTJ", &supplierSummaryQueryOptions>;

}   // namespace qorv::ledgervale
