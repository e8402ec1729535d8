#pragma once

// The amounts of a sales return line as the clerk edits them: after one value of the line was
// accepted the values that depend on it follow (quantity, prices with and without tax, tax,
// total, net amount, auxiliary quantity), each rounded as the line shows it; and the
// conversion of a value between the document's currency and the base currency.
//
//   qorv::ReturnAmounts l{.quantity = 10, .taxUnitPrice = 11.7, .taxrate = 0.17, .unitPrice = 10};
//   if (const QString refusal = qorv::recalcReturnLine(l, qorv::ReturnField::Quantity, 2, 2); !refusal.isEmpty())
//       showMsg(refusal);                    // nothing changed
//   // l.wholeMoney 117, l.consignMoney 100, l.taxMoney 17
//
// A tax rate of -1 (price without tax = price with tax / 0) and an exchange rate of 0 are
// refused with their message instead of writing an infinite or undefined value.

#include <QString>

#include <optional>

namespace qorv {

inline const QString returnTaxRateRefusal = QStringLiteral("税率不能为-1!");
inline const QString returnExchangeRateRefusal = QStringLiteral("汇率不能为零!");

// The values of a line, all shown positive.
struct ReturnAmounts
{
    double quantity = 0;       // return quantity
    double taxUnitPrice = 0;   // unit price with tax
    double taxMoney = 0;       // tax
    double wholeMoney = 0;     // total with tax
    double consignMoney = 0;   // net amount without tax
    double taxrate = 0;        // a fraction: 0.17 for 17 %
    double unitPrice = 0;      // unit price without tax
    double AssiQuan = 0;       // auxiliary quantity
    double ConverRate1 = 0;    // auxiliary quantity x rate 1 / rate 2 = quantity
    double ConverRate2 = 0;
};

// The value the clerk accepted.
enum class ReturnField { Quantity, TaxUnitPrice, WholeMoney, ConsignMoney, UnitPrice, AssiQuan, ConverRate };

// Recomputes the values of `line` that follow from `changed`: amounts rounded to
// `amountDecimals`, prices to `priceDecimals` (half away from zero), quantities unrounded.
// A total or net amount on a line without quantity, or an auxiliary value while a conversion
// rate is 0, changes nothing. Refused (nothing changed) with returnTaxRateRefusal when the tax
// rate is -1 and the case divides by 1 + rate.
QString recalcReturnLine(ReturnAmounts& line, ReturnField changed, int amountDecimals, int priceDecimals);

// `value` in the base currency: value / rate when `divide` (the currency's conversion flag),
// else value x rate; none for a rate of 0.
std::optional<double> toBaseCurrency(double value, double rate, bool divide);

// A base-currency `value` (a goods' reference price) in the document's currency: the other way
// round; none for a rate of 0.
std::optional<double> fromBaseCurrency(double value, double rate, bool divide);

}   // namespace qorv
