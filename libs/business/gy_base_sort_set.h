#pragma once

// Gy_BaseSortSet: Ordervale's editor of the customer categories, areas and
// trades, opened by "ywgl_CusSortSet", "ywgl_B_AreaSet" and
// "ywgl_B_TradeSet" with the settings of the key. A class that a customer
// names is not deleted; customer categories carry the outsourcing flag.

#include "common/masterdata/category_tree_form.h"
#include "libs/business/category_settings.h"

namespace qorv {
class SectionDispatcher;
}

namespace qorv::ordervale {

class Gy_BaseSortSet : public CategoryTreeForm
{
    Q_OBJECT
public:
    Gy_BaseSortSet(LibraryFrame& frame, const CategorySettings& settings, QWidget* parent = nullptr);

    // The editor's configuration for a key's settings.
    static CategoryTreeSettings configuration(const CategorySettings& settings);
};

// Gives the three category keys of the dispatcher their editor.
void addCategoryEditors(SectionDispatcher& dispatcher);

} // namespace qorv::ordervale
