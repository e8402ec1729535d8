#pragma once

// The login's number formats: total digits and decimal places of amounts,
// quantities and unit prices. Grid columns and header boxes of data types 8
// to 12 take their decimals and digit limits from here instead of from their
// own layout row.
//
//   NumberFormats numbers{.AmountDigits = 16, .AmountDecimals = 2};
//   int whole = 0, decimals = 0;
//   if (numbers.limitsFor(11, whole, decimals))       // amounts: 13 and 2
//       LimitNumberDigits(box, whole, decimals);

namespace qorv {

struct NumberFormats
{
    int AmountDigits = 0;
    int AmountDecimals = 2;
    int QuantityDigits = 0;
    int QuantityDecimals = 2;
    int PriceDigits = 0;
    int PriceDecimals = 2;

    // Taken from any record with the six fields of the same names (the
    // login record): NumberFormats::of(login).
    template <class Login> static NumberFormats of(const Login& login)
    {
        return {login.AmountDigits,     login.AmountDecimals, login.QuantityDigits,
                login.QuantityDecimals, login.PriceDigits,    login.PriceDecimals};
    }

    // Decimal places of an amount, quantity or price type; -1 for other types.
    int decimalsFor(int dataType) const
    {
        switch (dataType) {
        case 8:
        case 11: return AmountDecimals;
        case 9:
        case 12: return QuantityDecimals;
        case 10: return PriceDecimals;
        default: return -1;
        }
    }

    // Digit limits of a box of an amount, quantity or price type: the whole
    // part keeps the option's digits less its decimals less one (the point).
    // False for other types.
    bool limitsFor(int dataType, int& wholeDigits, int& decimals) const
    {
        int digits = 0;
        switch (dataType) {
        case 8:
        case 11:
            digits = AmountDigits;
            decimals = AmountDecimals;
            break;
        case 9:
        case 12:
            digits = QuantityDigits;
            decimals = QuantityDecimals;
            break;
        case 10:
            digits = PriceDigits;
            decimals = PriceDecimals;
            break;
        default: return false;
        }
        wholeDigits = digits - decimals - 1;
        return true;
    }

    // Digit limits of a box after a change: those of the options for types 8 to 12, else the
    // box's own whole and decimal digits when one of them is not 0. False: no limit.
    bool boxLimits(int dataType, int intLength, int deciLength, int& wholeDigits, int& decimals) const
    {
        if (limitsFor(dataType, wholeDigits, decimals))
            return true;
        wholeDigits = intLength;
        decimals = deciLength;
        return intLength != 0 || deciLength != 0;
    }
};

}   // namespace qorv
