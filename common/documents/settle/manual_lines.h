#pragma once

// What a manual settlement is asked to settle, the invoice, receipt and charge lines the clerk
// chose, and what it answers (manual_settlement.h writes it): a unit of its own, so that the
// steps its writers share (manual_steps.h) need nothing else of the settlement.

#include "common/documents/docstate/outcome.h"

#include <QString>
#include <QVector>

#include <functional>

namespace qorv {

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

}   // namespace qorv
