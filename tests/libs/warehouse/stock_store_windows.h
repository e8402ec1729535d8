#pragma once

// The windows on the stock store, each named, with its kind as the window opens it (its
// policy and its options), for the tests that hold the server's lists of rights to the rights
// the windows check themselves. Header only; for tests that link stockvale_lib.

#include "common/windows/stockforms/kf_frm_mate_in.h"
#include "common/windows/stockforms/kf_frm_mate_out.h"
#include "common/windows/stockforms/kf_frm_other_stock.h"
#include "common/windows/stockforms/kf_frm_sell_out.h"
#include "common/windows/stockforms/kf_frm_stock_in.h"
#include "libs/warehouse/opening/opening_forms.h"
#include "libs/warehouse/receipts/product_receipt_form.h"

#include <vector>

namespace qorv::test {

struct StockStoreWindow
{
    const char* window;
    StockStoreFormKind kind;
};

inline std::vector<StockStoreWindow> stockStoreWindows()
{
    using namespace stockvale;
    return {
        {"purchase receipt", KF_FrmStockIn::receiptKind()},
        {"material receipt", KF_FrmMateIn::mateInKind()},
        {"material issue", KF_FrmMateOut::issueKind()},
        {"finished-goods issue", KF_FrmSellOut::sellOutKind()},
        {"other receipt", KF_FrmOtherIn::otherInKind()},
        {"other issue", KF_FrmOtherOut::otherOutKind()},
        {"product receipt", KF_FrmProductIn::productReceiptKind()},
        {"consignment receipt", Kf_Consignment::consignmentKind()},
        {"opening purchase receipt", KF_FrmStartStockIn::openingReceiptKind()},
    };
}

}   // namespace qorv::test
