/*
 * Recomputes the dependent values of a return line in place after one of them changed, and
 * converts values between two currencies. Later assignments read what earlier ones have already
 * rounded, so their order matters. A new price with tax or total ends in one shared helper, a new
 * net amount or price without tax in the other.
 */
#include "common/documents/delivery/return_amounts.h"

#include "platform/compat/format.h"

namespace qorv {

namespace {

// The cases with and without tax end alike: from the net amount, tax = rate x net, price with
// tax = (1 + rate) x price without tax, total = net + tax.
void fromNet(ReturnAmounts& l, int amountDecimals, int priceDecimals)
{
    // Net 100, price 10 and rate 0.17 give tax 17, price with tax 11.7 and total 117.
    l.taxMoney = roundByFormat(l.taxrate * l.consignMoney, amountDecimals);
    l.taxUnitPrice = roundByFormat((1 + l.taxrate) * l.unitPrice, priceDecimals);
    l.wholeMoney = roundByFormat(l.consignMoney + l.taxMoney, amountDecimals);
}

// From the price with tax: price without tax, net and tax (the total stays).
void fromPriceWithTax(ReturnAmounts& l, int amountDecimals, int priceDecimals)
{
    l.unitPrice = roundByFormat(l.taxUnitPrice / (1 + l.taxrate), priceDecimals);
    l.consignMoney = roundByFormat(l.quantity * l.unitPrice, amountDecimals);
    // Tax is the remainder, not rate x net, so net and tax add up to the total. Quantity 3 at 10
    // with rate 0.17 and two decimals: price 8.55, net 25.65, tax 30 - 25.65 = 4.35, where the
    // rate would give 4.36.
    l.taxMoney = roundByFormat(l.wholeMoney - l.consignMoney, amountDecimals);
}

bool ratesSet(const ReturnAmounts& l) { return l.ConverRate1 != 0 && l.ConverRate2 != 0; }

}   // namespace

QString recalcReturnLine(ReturnAmounts& l, ReturnField changed, int amountDecimals, int priceDecimals)
{
    // Tested before any assignment, so a refusal leaves the line untouched. A total without
    // quantity is not refused, because its case below changes nothing.
    const bool dividesByTax =
        changed == ReturnField::TaxUnitPrice || (changed == ReturnField::WholeMoney && l.quantity != 0);
    if (dividesByTax && l.taxrate == -1)
        return returnTaxRateRefusal;
    switch (changed) {
    case ReturnField::Quantity:
        l.wholeMoney = roundByFormat(l.quantity * l.taxUnitPrice, amountDecimals);
        l.consignMoney = roundByFormat(l.quantity * l.unitPrice, amountDecimals);
        l.taxMoney = roundByFormat(l.wholeMoney - l.consignMoney, amountDecimals);
        if (ratesSet(l))
            l.AssiQuan = l.quantity * l.ConverRate2 / l.ConverRate1;
        break;
    case ReturnField::TaxUnitPrice:
        l.wholeMoney = roundByFormat(l.quantity * l.taxUnitPrice, amountDecimals);
        fromPriceWithTax(l, amountDecimals, priceDecimals);
        break;
    case ReturnField::WholeMoney:
        if (l.quantity == 0)
            break;
        // The accepted total is kept and only the price is rounded: 100 over 3 gives 33.33, and
        // the total stays 100 rather than 99.99.
        l.taxUnitPrice = roundByFormat(l.wholeMoney / l.quantity, priceDecimals);
        fromPriceWithTax(l, amountDecimals, priceDecimals);
        break;
    case ReturnField::ConsignMoney:
        if (l.quantity == 0)
            break;
        l.unitPrice = roundByFormat(l.consignMoney / l.quantity, priceDecimals);
        fromNet(l, amountDecimals, priceDecimals);
        break;
    case ReturnField::UnitPrice:
        l.consignMoney = roundByFormat(l.quantity * l.unitPrice, amountDecimals);
        fromNet(l, amountDecimals, priceDecimals);
        break;
    case ReturnField::AssiQuan:
    case ReturnField::ConverRate:
        // With rates 12 and 1, an auxiliary quantity of 2 gives 24. Only the quantity is written
        // here; the amounts follow from a call with Quantity.
        if (ratesSet(l))
            l.quantity = l.AssiQuan * l.ConverRate1 / l.ConverRate2;
        break;
    }
    return {};
}

std::optional<double> toBaseCurrency(double value, double rate, bool divide)
{
    if (rate == 0)
        return std::nullopt;
    return divide ? value / rate : value * rate;
}

std::optional<double> fromBaseCurrency(double value, double rate, bool divide)
{
    if (rate == 0)
        return std::nullopt;
    // Undoes toBaseCurrency only under the same flag: at rate 7 without divide, 10 becomes 70
    // there and 70 / 7 = 10 here.
    return divide ? value * rate : value / rate;
}

}   // namespace qorv
