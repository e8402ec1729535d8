/*
 * Keeps the numbers of one document line in step after an edit: the edited cell's key and the rule
 * flags pick one branch of RecalcLineAmounts, which rewrites the dependent cells through the get
 * and set callbacks. That routine reads its numbers once, before it writes, so a step that depends
 * on a cell just changed has to read it again or carry the new value along. The two helpers read
 * the cells themselves and therefore see what was written before their call. Numbers travel as
 * text, so a rounded value, once written, is what later steps count with.
 */
#include "common/forms/docform/line_amounts.h"

#include "platform/compat/format.h"
#include "platform/compat/numbers.h"

namespace qorv {

QString amountText(double value, int decimals)
{
    return Format(value, patternWithDecimals(QStringLiteral("##0."), decimals));
}

QString priceOrQuantityText(double value, int decimals)
{
    return Format(value, patternWithDecimals(QStringLiteral("###0."), decimals));
}

namespace {

// The amount of the quantity now in the line at its price, rounded to the amount's decimals;
// without a price, the price of the amount typed (in the amount's decimals, emptied when it
// rounds to 0); with neither, no amount.
void amountOfQuantity(const LineCells& cells, const NumberFormats& numbers, const LineAmountKeys& keys)
{
    auto num = [&](const QString& key) { return Val(cells.get(key).trimmed()); };
    const double q = num(keys.quantity);
    const double p = num(keys.price);
    const double a = num(keys.amount);
    // One product tests both factors: a quantity of 0 and an empty price alike fall through to the
    // branches below.
    if (q * p != 0) {
        cells.set(keys.amount, amountText(q * p, numbers.AmountDecimals));
    } else if (q != 0 && a != 0) {
        // The test for 0 is made on the rounded text: with two decimals, amount 100 and quantity 3
        // give 33.33, while amount 0.01 and quantity 3 give 0.00, which is written as an empty
        // price.
        const QString price = priceOrQuantityText(a / q, numbers.AmountDecimals);
        cells.set(keys.price, Val(price) == 0 ? QString() : price);
    } else {
        cells.set(keys.amount, QString());
    }
}

// The price of the amount now in the line at its quantity (emptied while that is 0); without a
// quantity, after a quantity typed (`quantityTyped`) price and amount are emptied, after an
// amount nothing changes.
void priceOfAmount(const LineCells& cells, const NumberFormats& numbers, const LineAmountKeys& keys, bool quantityTyped)
{
    const double q = Val(cells.get(keys.quantity).trimmed());
    const double a = Val(cells.get(keys.amount).trimmed());
    if (q != 0) {
        cells.set(keys.price, a / q != 0 ? priceOrQuantityText(a / q, numbers.PriceDecimals) : QString());
    } else if (quantityTyped) {
        cells.set(keys.price, QString());
        cells.set(keys.amount, QString());
    }
}

}   // namespace

void RecalcLineAmounts(const QString& editedKey, const LineCells& cells, const NumberFormats& numbers,
                       const LineAmountKeys& keys, const LineAmountRules& rules)
{
    auto num = [&](const QString& key) { return Val(cells.get(key).trimmed()); };
    const double p = num(keys.price);
    const double a = num(keys.amount);
    const double q = num(keys.quantity);
    const double pp = num(keys.planPrice);
    const double r1 = num(keys.rate1);
    const double r2 = num(keys.rate2);
    const double u = num(keys.assiQuantity);

    // The plan amount of the quantity now in the line.
    auto planAmount = [&](double quantity) {
        // Takes the quantity as a parameter because q still holds the value read before the edit's
        // own writes.
        const double plan = pp * quantity;
        cells.set(keys.planAmount, plan != 0 ? amountText(plan, numbers.AmountDecimals) : QString());
    };

    // The priceFromAmount branches stand before the general ones for the same keys and so win over
    // them, and over quantityAmountAsPrice when both flags are set.
    if (editedKey == keys.price && rules.priceFromAmount) {
        if (q != 0)
            cells.set(keys.amount, p * q != 0 ? amountText(p * q, numbers.AmountDecimals) : QString());
    } else if (editedKey == keys.quantity && rules.priceFromAmount) {
        double price = p;
        if (q != 0) {
            const QString derived = a / q != 0 ? priceOrQuantityText(a / q, numbers.PriceDecimals) : QString();
            cells.set(keys.price, derived);
            // The price is read back from its rounded text so that the amount agrees with the
            // cell: amount 50 and quantity 7 give 7.14 at two decimals, and then an amount of
            // 49.98.
            price = Val(derived);
        }
        if (price != 0)
            cells.set(keys.amount, numberText(q * price));
        else if (a == 0 || q == 0)
            cells.set(keys.price, QString());
        planAmount(q);
        // Rates 12 and 1 turn a quantity of 30 into 1 / 12 * 30 = 2.50 auxiliary units; a first
        // rate of 0 would divide by zero.
        if (r1 != 0)
            cells.set(keys.assiQuantity, priceOrQuantityText(r2 / r1 * q, numbers.QuantityDecimals));
    } else if (editedKey == keys.quantity && rules.quantityAmountAsPrice) {
        cells.set(keys.amount, p * q != 0 ? amountText(p * q, numbers.AmountDecimals) : QString());
        planAmount(q);
    } else if (editedKey == keys.price) {
        if (p * q == 0) {
            if (rules.priceDroppedWithoutQuantity)
                cells.set(keys.price, QString());
            cells.set(keys.amount, QString());
        } else {
            cells.set(keys.amount, amountText(p * q, numbers.AmountDecimals));
        }
    } else if (editedKey == keys.quantity) {
        // The first rule that holds decides alone, so the order of these tests is part of the
        // behaviour: amountLasts comes before amountsInAmountDecimals, and both before the plain
        // cases.
        if (rules.amountLasts)
            priceOfAmount(cells, numbers, keys, true);
        else if (rules.amountsInAmountDecimals)
            amountOfQuantity(cells, numbers, keys);
        else if (rules.amountDroppedWithoutPrice && q * p == 0 && !(a != 0 && q != 0))
            cells.set(keys.amount, QString());
        else if (p != 0)
            cells.set(keys.amount, numberText(q * p));
        else if (a != 0 && q != 0)
            cells.set(keys.price, priceOrQuantityText(a / q, numbers.PriceDecimals));
        else if (a == 0)
            cells.set(keys.price, QString());
        planAmount(q);
        if (r1 != 0 && (r2 != 0 || !(rules.amountsInAmountDecimals || rules.amountLasts)))
            cells.set(keys.assiQuantity, priceOrQuantityText(r2 / r1 * q, numbers.QuantityDecimals));
        // Read from the cell, not from u, since the statement above may just have rewritten it.
        if (rules.amountLasts && Val(cells.get(keys.assiQuantity).trimmed()) == 0)
            cells.set(keys.assiQuantity, QString());
    } else if (editedKey == keys.amount) {
        if (rules.amountLasts)
            priceOfAmount(cells, numbers, keys, false);
        else if (q != 0 && a / q != 0)
            cells.set(keys.price, priceOrQuantityText(a / q, numbers.PriceDecimals));
        else if (q != 0 && rules.zeroAmountEmptiesPrice)
            cells.set(keys.price, QString());
    } else if (editedKey == keys.assiUnit) {
        if (r1 != 0 && r2 != 0 && q != 0)
            cells.set(keys.assiQuantity, priceOrQuantityText(q / (r1 / r2), numbers.QuantityDecimals));
    } else if (editedKey == keys.assiQuantity && rules.amountsInAmountDecimals) {
        if (r1 != 0 && r2 != 0) {
            cells.set(keys.quantity, priceOrQuantityText(r1 / r2 * u, numbers.QuantityDecimals));
            // The new quantity must already be in its cell here, because amountOfQuantity reads it
            // from there.
            amountOfQuantity(cells, numbers, keys);
            planAmount(Val(cells.get(keys.quantity).trimmed()));
        }
    } else if (editedKey == keys.assiQuantity) {
        double quantity = q;
        if (r1 != 0 && r2 != 0) {
            // The plan amount counts with the quantity as rounded: rates 1 and 3 with 2 auxiliary
            // units give 0.67 at two decimals, so a plan price of 10 gives 6.70 and not 6.67.
            quantity = Val(priceOrQuantityText(r1 / r2 * u, numbers.QuantityDecimals));
            cells.set(keys.quantity, priceOrQuantityText(r1 / r2 * u, numbers.QuantityDecimals));
        }
        planAmount(quantity);
    } else if (editedKey == keys.rate1 || editedKey == keys.rate2) {
        double quantity = q;
        // Without an auxiliary quantity there is nothing to convert and the typed quantity stays.
        // Price and amount are left alone in this branch.
        if (u != 0 && r2 != 0) {
            quantity = Val(priceOrQuantityText(r1 / r2 * u, numbers.QuantityDecimals));
            cells.set(keys.quantity, priceOrQuantityText(r1 / r2 * u, numbers.QuantityDecimals));
        }
        if (rules.rateRewritesPlanAmount)
            planAmount(quantity);
    }
}

}   // namespace qorv
