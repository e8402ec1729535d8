#include "libs/finance/finance_common.h"

#include "common/documents/stock/line_stock.h"
#include "platform/db/connection.h"

namespace qorv::ledgervale {

int GetLineStock(Connection& conn, const StockTestLine& line, double& stock, const LineStockOptions& options)
{
    // The finance library reads stock kept by other libraries, whose key columns may be NULL
    // or padded, and lets a failing statement reach its caller.
    const qorv::LineStockOptions common {
        .byBatch = options.byBatch, .assiUnits = options.byAssiUnit, .nullAsEmpty = true, .throwOnError = true};
    const LineStockKey key {line.whCode,       line.mNumber,   line.mArea,  line.batchNum,
                            line.assiUnitCode, line.gradeCode, line.prjCode};
    return qorv::GetLineStock(conn, common, key, line.quantity, line.billId, stock) ? 1 : 0;
}

}   // namespace qorv::ledgervale
