#pragma once

// The stock analyses of Stockvale, report lists with their condition dialogs: the shelf-life
// alert (保质期预警: batches in stock with an expiry date, their state against the operation
// date), the stock age (库龄分析: batches in stock with the days since the document that brought
// them in) and the slow-moving goods (呆滞积压分析: the judgement of a period, this query's own
// rows), and the reconciliation of the warehouse's material ledger with costing (库存对帐表),
// paged by warehouse; and the current stock (现存量) of the operator's warehouses with its
// prices, amounts and total.

#include "libs/warehouse/analyses/stock_alerts.h"

namespace qorv::stockvale {

enum class StockAnalysis { ShelfLife, Age, SlowMovers, Reconciliation, CurrentStock };

DocumentListOptions reportListOptions(LibraryFrame& frame, StockAnalysis kind);
QueryDialogOptions reportQueryOptions(StockAnalysis kind);

STOCKVALE_KIND_WINDOWS(KF_AlertTime, KF_AlertTimeQuery, StockAnalysis::ShelfLife);
STOCKVALE_KIND_WINDOWS(KF_AlertWareage, KF_AlertWareageQuery, StockAnalysis::Age);
STOCKVALE_KIND_WINDOWS(KF_AlertDzjy, KF_AlertDzjyQuery, StockAnalysis::SlowMovers);
STOCKVALE_KIND_WINDOWS(KF_FrmCollate, KF_FrmCollateCxtj, StockAnalysis::Reconciliation);
STOCKVALE_KIND_WINDOWS(KF_FrmNowQuan, KF_FrmNowQuanCxtj, StockAnalysis::CurrentStock);

}   // namespace qorv::stockvale
