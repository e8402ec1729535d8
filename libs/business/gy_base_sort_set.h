#pragma once

// Gy_BaseSortSet: Ordervale's editor of the customer categories, areas and
// trades, opened by "ywgl_CusSortSet", "ywgl_B_AreaSet" and
// "ywgl_B_TradeSet" with the settings of the key. It is the class-tree
// editor with the business library's rules: a class that a customer names
// is not deleted, customer categories carry the outsourcing flag, Enter is
// left to the boxes, and a class whose parent names no class shows under
// the root.

#include "common/forms/masterdata/class_tree_form.h"
#include "libs/business/category_settings.h"

namespace qorv {
class SectionDispatcher;
}

namespace qorv::ordervale {

class Gy_BaseSortSet : public ClassTreeForm
{
    Q_OBJECT
public:
    // Throws DbError or LayoutError; the dispatcher then reports that the
    // window could not open.
    Gy_BaseSortSet(LibraryFrame& frame, const CategorySettings& settings, QWidget* parent = nullptr);

    // The editor's configuration for a key's settings.
    static ClassTreeSettings configuration(const CategorySettings& settings);
};

// Gives the three category keys of the dispatcher their editor.
void addCategoryEditors(SectionDispatcher& dispatcher);

}   // namespace qorv::ordervale
