/*
 * Turns the texts of the price boxes into numbers, applies the formula of the price mode and
 * writes the results back as texts. RecalculatePrices picks the step from the mode and the changed
 * box, and the helpers read and write the same PriceBoxes object. A result is therefore rounded as
 * soon as it is stored, and a later step reads that rounded text.
 */
#include "common/documents/workorder/work_order_price.h"

#include "platform/compat/format.h"
#include "platform/compat/numbers.h"

#include <cmath>

namespace qorv {

namespace {

// The fees in the order the formulas add them.
constexpr int kFees[] = {PriceBox::PaperFee, PriceBox::PostPressFee, PriceBox::OtherFee,  PriceBox::DesignFee,
                         PriceBox::PlateFee, PriceBox::PrintFee,     PriceBox::BindingFee};

double feeSum(const PriceBoxes& b)
{
    double sum = 0;
    for (int f : kFees)
        sum += b.value(f);
    return sum;
}

// A rate of 13 gives 1.13; an empty rate box gives 1, so it leaves the amount unchanged.
double rateFactor(const PriceBoxes& b) { return b.value(PriceBox::InvoiceRate) * 0.01 + 1; }

// Writes a computed text; a value beyond the range of numbers leaves the box as it was.
void write(PriceBoxes& b, int index, double x, int decimals)
{
    if (std::isfinite(x))
        b.set(index, priceText(x, decimals));
}

// Mode 1: the unit price follows the total text as it stands.
void deriveUnitPrice(PriceBoxes& b, int priceDecimals)
{
    const double quantity = b.value(PriceBox::Quantity);
    if (!(quantity > 0))
        return;
    const double total = b.value(PriceBox::Total);
    if (total > 0)
        write(b, PriceBox::UnitPrice, total / quantity, priceDecimals);
    else
        b.set(PriceBox::UnitPrice, QString());
}

}   // namespace

bool isFeeBox(int index)
{
    for (int f : kFees)
        if (f == index)
            return true;
    return false;
}

double PriceBoxes::value(int index) const
{
    // An infinite or NaN reading counts as 0, which keeps the sums and comparisons built on it
    // finite at the start.
    const double v = Val(text(index));
    return std::isfinite(v) ? v : 0;
}

QString priceText(double x, int decimals)
{
    if (!std::isfinite(x))
        return QString();
    return Format(x, patternWithDecimals(QStringLiteral("###0."), qMax(0, decimals)));
}

void RecalculatePrices(PriceBoxes& b, int changed, int mode, int amountDecimals, int priceDecimals)
{
    if (mode == 1) {
        if (isFeeBox(changed) || changed == PriceBox::InvoiceRate) {
            write(b, PriceBox::Total, feeSum(b) * rateFactor(b), amountDecimals);
            // Must follow the write of the total, because it divides the stored text. Fees of 100
            // at rate 13 with 0 decimals store "113."; a quantity of 3 then gives "37.67" at two
            // price decimals.
            deriveUnitPrice(b, priceDecimals);
        } else if (changed == PriceBox::Total) {
            deriveUnitPrice(b, priceDecimals);
        } else if (changed == PriceBox::Quantity) {
            // Without this test a quantity typed before there is a total would empty the unit
            // price.
            if (b.value(PriceBox::Quantity) > 0 && b.value(PriceBox::Total) > 0)
                deriveUnitPrice(b, priceDecimals);
        }
    } else if (mode == 2) {
        if (isFeeBox(changed) || changed == PriceBox::InvoiceRate || changed == PriceBox::Quantity
            || changed == PriceBox::UnitPrice) {
            // The rate applies to this product only, and the fees are added untaxed: 10 x 5 at
            // rate 10 with fees of 20 gives 55 + 20 = 75.
            const double product = b.value(PriceBox::Quantity) * b.value(PriceBox::UnitPrice);
            double total = rateFactor(b) * product;
            for (int f : kFees)
                total += b.value(f);
            write(b, PriceBox::Total, total, amountDecimals);
        }
    }
}

}   // namespace qorv
