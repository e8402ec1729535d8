#pragma once
// The product-name lookup of the business library: one customer's goods (materials in use
// that belong to the customer), found and chosen as in the code lookup.
//
//   frame.handOver().customer = customerCode;                    // whose goods
//   const qorv::LookupResult r = qorv::ShowCustomerGoodsHelp(lookups, 0, "ywgl_prouducthl", "");
//   if (r.chosen()) { productBox->setText(r.name); productTag = r.code; }

#include "common/forms/lookup/lookup_service.h"

namespace qorv {

// "产品名称查询": the code lookup window listing the goods of `customer` by a query of its own,
// every row, in material-number order; the definition `helpCode` gives the layout (number,
// name, unit, model from column 0), the columns handed back and the caption. The seed goes
// into the search box and places the cursor; it does not narrow the list.
class frmKHGoodcx : public XT_TybmczFrm
{
    Q_OBJECT
public:
    frmKHGoodcx(Connection& conn, const LookupProfile& profile, const LookupContext& context, const QString& helpCode,
                const QString& seed, const QString& customer, QWidget* parent = nullptr);

    // The query of a customer's goods. An empty customer code means the materials that belong
    // to no customer, whether their customer is empty or missing.
    static BoundQuery goodsQuery(const QString& customer);
};

// The business library's lookup opener. The seed goes to the hand-over and its code and name
// are emptied; then kind 0 shows the customer-goods lookup of `helpCode` for the hand-over's
// customer, kind 1 the calendar, any other kind nothing. The result is also left in the
// hand-over's code and name.
LookupResult ShowCustomerGoodsHelp(LookupService& lookups, int kind, const QString& helpCode,
                                   const QString& initialText);

}   // namespace qorv
