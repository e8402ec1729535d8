#include "common/windows/stockforms/kf_frm_other_stock.h"

#include "common/documents/stock/stock_store.h"

namespace qorv {

StockStoreFormKind KF_FrmOtherIn::otherInKind()
{
    StockStoreFormKind k;
    k.policy = &otherReceiptPolicy();
    k.view = QStringLiteral("KF_V_OtherIn");
    k.options = storeOptions(QStringLiteral("1203"), true);
    k.options.editRightKey = QStringLiteral("Kf_OtherIn_edit");
    k.options.checkRightKey = QStringLiteral("Kf_OtherIn_check");
    k.options.listIdQuery =
        QStringLiteral("SELECT DISTINCT a.InOutMainID FROM KF_V_OtherIn a WHERE %1 ORDER BY a.InOutMainID");
    k.options.dateEmptyMessage = QStringLiteral("入库日期不能为空!");
    k.rules = receiptRules(k.options, k.map);
    k.newOperType = QStringLiteral("其它入库");
    k.operationKindBeforeDelete = true;
    k.planColumnsOfStored = true;
    return k;
}

KF_FrmOtherIn::KF_FrmOtherIn(LibraryFrame& frame, QWidget* parent) : StockStoreForm(frame, otherInKind(), parent)
{
    setObjectName(QStringLiteral("KF_FrmOtherIn"));
}

StockStoreFormKind KF_FrmOtherOut::otherOutKind()
{
    StockStoreFormKind k;
    k.policy = &otherIssuePolicy();
    k.view = QStringLiteral("KF_V_OtherOut");
    k.options = storeOptions(QStringLiteral("1206"), false);
    k.options.editRightKey = QStringLiteral("Kf_OtherOut_edit");
    k.options.checkRightKey = QStringLiteral("Kf_OtherOut_check");
    k.options.listIdQuery =
        QStringLiteral("SELECT DISTINCT a.InOutMainID FROM KF_V_OtherOut a WHERE %1 ORDER BY a.InOutMainID");
    k.options.batchLookup = QStringLiteral("KF_BatchHelp");
    k.options.dateEmptyMessage = QStringLiteral("出库日期不能为空!");
    k.rules = issueRules(k.options, k.map);
    // A quantity with neither price nor amount to derive one empties the amount, the price stays.
    k.rules.amounts.amountDroppedWithoutPrice = true;
    k.newOperType = QStringLiteral("其它出库");
    k.operationKindBeforeDelete = true;
    k.planColumnsOfStored = true;
    return k;
}

KF_FrmOtherOut::KF_FrmOtherOut(LibraryFrame& frame, QWidget* parent) : StockStoreForm(frame, otherOutKind(), parent)
{
    setObjectName(QStringLiteral("KF_FrmOtherOut"));
}

}   // namespace qorv
