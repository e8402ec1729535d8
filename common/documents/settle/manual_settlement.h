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

#include "common/documents/docstate/outcome.h"
#include "common/documents/settle/settlement.h"

#include <QString>
#include <QVector>

#include <functional>

namespace qorv {

class Connection;

// A chosen goods invoice line with its losses as the clerk entered them, in stock units.
struct ManualInvoiceLine
{
    qint64 invoice = 0, line = 0;
    double reasonableLoss = 0, unreasonableLoss = 0, unreasonableLossMoney = 0;
};

// A chosen receipt line and the quantity settled on it now (stock units).
struct ManualReceiptLine
{
    qint64 document = 0, line = 0;
    double quantity = 0;
};

// A charge invoice line. Untargeted, its amount is apportioned over the goods lines; targeted
// (the clerk named a warehouse and a material for it), it becomes a settlement of its own that
// books the charge onto that material in that warehouse (a line settled so needs the material;
// the warehouse is needed where the warehouse makes material receipts).
struct ManualChargeLine
{
    qint64 invoice = 0, line = 0;
    QString targetWarehouse {}, targetMaterial {};
    bool targeted() const { return !targetWarehouse.trimmed().isEmpty() || !targetMaterial.trimmed().isEmpty(); }
};

enum class ChargeBasis { ByAmount, ByQuantity };

struct ManualSettlement
{
    QString type;   // "1" goods (charges apportioned), "2" goods without charges, "3"
                    // targeted charge lines by themselves against the receipt lines of
                    // their charge item (each reversed by a red copy), "4" receipts
                    // against returns (no invoices, per material summing to zero);
                    // "5" settles nothing and says nothing
    QVector<ManualInvoiceLine> invoices;
    QVector<ManualReceiptLine> receipts;
    QVector<ManualChargeLine> charges;
    ChargeBasis basis = ChargeBasis::ByAmount;
    // Called after each stage of the write, inside its transaction (the window steps its
    // progress bar).
    std::function<void()> step;
};

// Why a settlement was refused, where the caller tells it apart: a chosen line changed meanwhile
// (settled or gone by another workstation's doing).
enum class ManualRefusalKind { Other, Changed };

// Done with the settlements written; refused, nothing written; failed: the database's failure,
// rolled back.
struct ManualOutcome : Outcome<ManualRefusalKind>
{
    qint64 settlementId = 0;   // the goods or receipts settlement; the first charge settlement of type "3"
    QVector<qint64> chargeSettlementIds {};   // one per targeted charge line, in the order given
};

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
