#include "common/windows/stockforms/kf_frm_other_stock.h"

#include "common/documents/stock/stock_store.h"

namespace qorv {

namespace {

// What the other receipt and the other issue share: the store's kind over the document's view,
// whose new documents take the operation `newOperType`, whose delete tells the operation kind
// first and whose stored documents show their plan columns.
StockStoreFormKind otherKind(const StockPolicy& policy, const QString& view, const QString& newOperType)
{
    StockStoreFormKind k;
    k.policy = &policy;
    k.view = view;
    k.newOperType = newOperType;
    k.operationKindBeforeDelete = true;
    k.planColumnsOfStored = true;
    return k;
}

// The store's options of the bill with its rights, the query of its ids and the date's message.
StockFormOptions otherOptions(const QString& billCode, bool receipt, const QString& editRight,
                              const QString& checkRight, const QString& listIdQuery, const QString& dateEmptyMessage)
{
    StockFormOptions o = StockStoreForm::storeOptions(billCode, receipt);
    o.editRightKey = editRight;
    o.checkRightKey = checkRight;
    o.listIdQuery = listIdQuery;
    o.dateEmptyMessage = dateEmptyMessage;
    return o;
}

}   // namespace

StockStoreFormKind KF_FrmOtherIn::otherInKind()
{
    StockStoreFormKind k = otherKind(otherReceiptPolicy(), QStringLiteral("KF_V_OtherIn"), QStringLiteral("其它入库"));
    k.options = otherOptions(
        QStringLiteral("1203"), true, QStringLiteral("Kf_OtherIn_edit"), QStringLiteral("Kf_OtherIn_check"),
        QStringLiteral("SELECT DISTINCT a.InOutMainID FROM KF_V_OtherIn a WHERE %1 ORDER BY a.InOutMainID"),
        QStringLiteral("入库日期不能为空!"));
    k.rules = receiptRules(k.options, k.map);
    return k;
}

KF_FrmOtherIn::KF_FrmOtherIn(LibraryFrame& frame, QWidget* parent) : StockStoreForm(frame, otherInKind(), parent)
{
    setObjectName(QStringLiteral("KF_FrmOtherIn"));
}

StockStoreFormKind KF_FrmOtherOut::otherOutKind()
{
    StockStoreFormKind k = otherKind(otherIssuePolicy(), QStringLiteral("KF_V_OtherOut"), QStringLiteral("其它出库"));
    k.options = otherOptions(
        QStringLiteral("1206"), false, QStringLiteral("Kf_OtherOut_edit"), QStringLiteral("Kf_OtherOut_check"),
        QStringLiteral("SELECT DISTINCT a.InOutMainID FROM KF_V_OtherOut a WHERE %1 ORDER BY a.InOutMainID"),
        QStringLiteral("出库日期不能为空!"));
    k.options.batchLookup = QStringLiteral("KF_BatchHelp");
    k.rules = issueRules(k.options, k.map);
    // A quantity with neither price nor amount to derive one empties the amount, the price stays.
    k.rules.amounts.amountDroppedWithoutPrice = true;
    return k;
}

KF_FrmOtherOut::KF_FrmOtherOut(LibraryFrame& frame, QWidget* parent) : StockStoreForm(frame, otherOutKind(), parent)
{
    setObjectName(QStringLiteral("KF_FrmOtherOut"));
}

}   // namespace qorv
