// The login's decimals of amounts, quantities and prices set for one test and given back when it
// ends: a test that reads what a grid displays shows its figures at decimals other than the
// account set's two, so that a column keeping a fixed format, or no kind, shows.
//
//   const test::ShownDecimals decimals(frame->login(), {.amounts = 3, .quantities = 1});
#pragma once

#include "common/forms/frame/number_formats.h"

namespace qorv::test {

class ShownDecimals
{
public:
    // What changes; a kind left out keeps its decimals.
    struct Decimals
    {
        int amounts = -1;
        int quantities = -1;
        int prices = -1;
    };

    ShownDecimals(NumberFormats& login, Decimals d) : login_(login), kept_(login)
    {
        if (d.amounts >= 0)
            login.AmountDecimals = d.amounts;
        if (d.quantities >= 0)
            login.QuantityDecimals = d.quantities;
        if (d.prices >= 0)
            login.PriceDecimals = d.prices;
    }
    ~ShownDecimals() { login_ = kept_; }
    ShownDecimals(const ShownDecimals&) = delete;
    ShownDecimals& operator=(const ShownDecimals&) = delete;

private:
    NumberFormats& login_;
    NumberFormats kept_;
};

}   // namespace qorv::test
