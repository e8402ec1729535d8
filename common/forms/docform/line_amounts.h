#pragma once

// The amounts of one document line kept in step after one of its cells was
// accepted: unit price x quantity = amount, plan price x quantity = plan
// amount, and the quantity in the auxiliary unit through the unit's two
// conversion rates (one auxiliary unit holds rate1 / rate2 primary units).
//
// The line is reached through its cells by layout key, so the same routine
// serves a grid row and a plain record:
//
//   qorv::LineCells cells{
//       [&](const QString& key) { return grid.textMatrix(row, grid.findColumn(key)); },
//       [&](const QString& key, const QString& text) { grid.setTextMatrix(row, grid.findColumn(key), text); }};
//   qorv::RecalcLineAmounts("011", cells, frame.numbers());
//
// Every value is read by its leading number (an empty text is 0). Derived
// values are written rounded half away from zero with the login's decimals
// ("##0." or "###0." followed by n zeros: the point stays when n is 0), except
// the amount of an edited quantity, which is written unrounded as the plain
// text of quantity x price. A key the form's layout does not define reads as
// empty and is never written.

#include "common/forms/frame/number_formats.h"

#include <QString>

#include <functional>

namespace qorv {

struct LineCells
{
    std::function<QString(const QString& key)> get;
    std::function<void(const QString& key, const QString& text)> set;
};

// Layout keys of the line's numbers (a form whose columns carry other keys
// gives its own).
struct LineAmountKeys
{
    QString price = QStringLiteral("008");
    QString amount = QStringLiteral("009");
    QString quantity = QStringLiteral("011");
    QString planPrice = QStringLiteral("012");
    QString planAmount = QStringLiteral("013");
    QString assiUnit = QStringLiteral("014");
    QString rate1 = QStringLiteral("015");
    QString assiQuantity = QStringLiteral("016");
    QString rate2 = QStringLiteral("017");
};

// Where documents differ in what follows an edit.
struct LineAmountRules
{
    // A price typed while price x quantity is 0 is emptied with the amount (false: only the
    // amount is emptied, the price waits for its quantity).
    bool priceDroppedWithoutQuantity = true;
    // A changed rate writes the plan amount of the quantity again (false: the amounts stay).
    bool rateRewritesPlanAmount = true;
    // A quantity whose amount and price give each other nothing (quantity x price 0, and no
    // amount with a quantity to divide) empties the amount and keeps the price (false: the price
    // is emptied while the amount is 0).
    bool amountDroppedWithoutPrice = false;
    // The amounts in the amount's decimals: a quantity's amount rounded to them, a price derived
    // from an amount while the quantity or auxiliary quantity is typed written with them (one
    // that is then 0 emptied); the auxiliary quantity follows a quantity only with both rates,
    // and an auxiliary quantity, with both rates, brings its quantity's amount or price and plan
    // amount (without them nothing changes).
    bool amountsInAmountDecimals = false;
    // The amount lasts: a quantity keeps the amount and derives the price (emptied while the
    // amount is 0; a quantity of 0 empties price and amount), an amount derives the price (emptied
    // with an amount of 0); the auxiliary quantity follows a quantity only with both rates, and
    // an auxiliary quantity of 0 is emptied.
    bool amountLasts = false;
    // A changed quantity takes its price from the amount (in the price's decimals; emptied without
    // an amount) and the amount follows that price unrounded (amount 100, quantity 3: 33.33 and
    // 99.99); a price changed while the quantity is 0 changes nothing.
    bool priceFromAmount = false;
    // A changed quantity writes the amount as a changed price does (price x quantity in the
    // amount's decimals, emptied while it is 0), never a price.
    bool quantityAmountAsPrice = false;
    // An amount changed to 0 while the quantity is not empties the price (false: the price stays).
    bool zeroAmountEmptiesPrice = false;
};

// Recomputes the line after the cell `editedKey` was accepted; keys other
// than the price, amount, quantity, auxiliary unit, auxiliary quantity and
// the two rates change nothing.
void RecalcLineAmounts(const QString& editedKey, const LineCells& cells, const NumberFormats& numbers,
                       const LineAmountKeys& keys = {}, const LineAmountRules& rules = {});

// The patterns of derived values: amounts "##0.", prices and quantities
// "###0.", each followed by `decimals` zeros.
QString amountText(double value, int decimals);
QString priceOrQuantityText(double value, int decimals);

}   // namespace qorv
