#include "common/windows/stockforms/kf_frm_other_stock.h"

#include "common/documents/stock/stock_store.h"
#include "common/documents/stock/other_stock.h"

namespace qorv {

namespace {

// What tells the other receipt and the other issue apart: the store's kind (which owns the bill
// code), the document's view, its rights, the query of its ids, the batch lookup of its lines (none: the
// store's), the date's message and the operation a new document takes.
struct OtherSide
{
    const StockPolicy& (*policy)();
    bool receipt;
    const char* view;
    const char* editRight;
    const char* checkRight;
    const char* listIdQuery;
    const char* batchLookup;
    const char* dateEmptyMessage;
    const char* newOperType;
};

constexpr OtherSide kOtherIn {&otherReceiptPolicy,
                              true,
                              "KF_V_OtherIn",
                              "Kf_OtherIn_edit",
                              "Kf_OtherIn_check",
                              "SELECT DISTINCT a.InOutMainID FROM KF_V_OtherIn a WHERE %1 ORDER BY a.InOutMainID",
                              nullptr,
                              "入库日期不能为空!",
                              "其它入库"};

constexpr OtherSide kOtherOut {
    &otherIssuePolicy,   false,
    "KF_V_OtherOut",     "Kf_OtherOut_edit",
    "Kf_OtherOut_check", "SELECT DISTINCT a.InOutMainID FROM KF_V_OtherOut a WHERE %1 ORDER BY a.InOutMainID",
    "KF_BatchHelp",      "出库日期不能为空!",
    "其它出库"};

// The side's kind of the store's window: its delete tells the operation kind first and its
// stored documents show their plan columns.
StockStoreFormKind otherKind(const OtherSide& side)
{
    StockStoreFormKind k;
    k.policy = &side.policy();
    k.view = QString::fromLatin1(side.view);
    k.options = StockStoreForm::storeOptions(k.policy->billCode, side.receipt);
    k.options.editRightKey = QString::fromLatin1(side.editRight);
    k.options.checkRightKey = QString::fromLatin1(side.checkRight);
    k.options.listIdQuery = QString::fromLatin1(side.listIdQuery);
    if (side.batchLookup)
        k.options.batchLookup = QString::fromLatin1(side.batchLookup);
    k.options.dateEmptyMessage = QString::fromUtf8(side.dateEmptyMessage);
    k.rules =
        side.receipt ? StockStoreForm::receiptRules(k.options, k.map) : StockStoreForm::issueRules(k.options, k.map);
    k.newOperType = QString::fromUtf8(side.newOperType);
    k.operationKindBeforeDelete = true;
    return k;
}

}   // namespace

StockStoreFormKind KF_FrmOtherIn::otherInKind() { return otherKind(kOtherIn); }

KF_FrmOtherIn::KF_FrmOtherIn(LibraryFrame& frame, QWidget* parent) : StockStoreForm(frame, otherInKind(), parent)
{
    setObjectName(QStringLiteral("KF_FrmOtherIn"));
}

StockStoreFormKind KF_FrmOtherOut::otherOutKind()
{
    StockStoreFormKind k = otherKind(kOtherOut);
    // A quantity with neither price nor amount to derive one empties the amount, the price stays.
    k.rules.amounts.amountDroppedWithoutPrice = true;
    return k;
}

KF_FrmOtherOut::KF_FrmOtherOut(LibraryFrame& frame, QWidget* parent) : StockStoreForm(frame, otherOutKind(), parent)
{
    setObjectName(QStringLiteral("KF_FrmOtherOut"));
}

}   // namespace qorv
