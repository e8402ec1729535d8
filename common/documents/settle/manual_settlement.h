#pragma once

// The manual settlement of goods: purchase invoice lines and purchase receipt lines the clerk
// chose, settled together per material, with the invoice lines' losses and the charge invoices'
// amounts apportioned over the goods lines. One transaction writes the losses and the
// apportioned charges onto the invoice lines, the settlement (header, a line per material, a
// relation row per invoice line, per charge invoice and per receipt line), the receipt lines'
// settled quantities, a material receipt (1212) per warehouse and project when the warehouse
// makes material receipts, and the red back-flush entries of the receipt lines already costed;
// then each targeted charge line as a settlement of its own (with its material receipt in its
// warehouse when the warehouse makes material receipts).
//
//   qorv::ManualSettlement m;
//   m.type = QStringLiteral("1");
//   m.invoices = {{4711, 1, 2 /* reasonable loss */}};
//   m.receipts = {{812, 3, 100 /* quantity to settle */}};
//   m.charges = {{4790, 1}, {4791, 1, "W1", "M7"}};   // freight apportioned by amount; a charge
//                                                  // booked onto M7 in W1, a settlement of its own
//   const qorv::ManualOutcome r = qorv::writeManualSettlement(conn, m, login);
//   frame.ShowMsg(r.message, kMsgOk, r.ok() ? kIconInformation : kIconError);
//
// Type "3" settles each targeted charge line by itself against the chosen receipt lines of its
// charge item and project (a receipt line of another item or project is refused): each matched
// line is credited by its quantity to settle, reversed by a red copy of its document, and gets
// its red back-flush entry when it was costed.
//
// The invoice headers are locked while their lines are read, and a line settled meanwhile, a
// receipt line that no longer has the quantity open or an invoice changed since the window
// showed it refuses the whole settlement: of two workstations (or a workstation and an automatic
// run) settling one line, one wins and nothing is settled twice.

#include "common/documents/settle/manual_lines.h"
#include "common/documents/settle/settlement_login.h"

#include <QString>

namespace qorv {

class Connection;

inline const QString manualDoneText = QStringLiteral("结算完成!");
inline const QString noSettlementTypeText = QStringLiteral("未选择结算方式!");
inline const QString goodsUnbalancedText = QStringLiteral("必须同时选择发票和入库单且发票数量(实物)等于入库单数量!");
inline const QString chargesChosenText = QStringLiteral("所选发票中有费用存在!");
inline const QString invoiceOrReceiptChangedText = QStringLiteral("发票或入库单有变化，结算失败!");
inline const QString receiptsChangedText = QStringLiteral("入库单有变化,结算失败!");
inline const QString receiptWarehouseEmptyText = QStringLiteral("入库单中仓库不空,结算失败!");
inline const QString receiptsUnbalancedText = QStringLiteral("必须选择入库单且退货数量(实物)等于入库单数量!");
inline const QString receiptsOnlyText = QStringLiteral("只能选择入库单!");
inline const QString receiptsOnlyChangedText = QStringLiteral("入库单有变化，结算失败!");
inline const QString chargeLineChangedText = QStringLiteral("发票有变化，结算失败!");
inline const QString chargeWarehouseEmptyText = QStringLiteral("单独结算的费用发票仓库不能为空!");
inline const QString noChargeLinesText = QStringLiteral("未选择费用发票!");
inline const QString chargeTargetMissingText = QStringLiteral("费用发票单独结算时必须输入对应仓库和对应物料!");
inline const QString chargeReceiptsMismatchText = QStringLiteral("所选费用发票与费用入库单不一致!");
inline const QString chooseChargeLinesText = QStringLiteral("请选择费用发票!");

// The quantities of a group balance when the receipt quantity differs from the net invoice
// quantity by no more than this.
inline constexpr double manualBalanceTolerance = 1e-7;

ManualOutcome writeManualSettlement(Connection& conn, const ManualSettlement& settlement, const SettlementLogin& login);

}   // namespace qorv
