#pragma once

// The classification-tree editor Gy_BaseSortSet of the base data: material,
// supplier, supplier area and trade, customer, customer area and trade
// classes, each opened with the row of its key (base_set_settings). The
// tree, the scheme check and the upkeep of ParentCode, CodeLevel and EndFlag
// are the class-tree form's; the base data adds its rules by table:
//  - material classes (Kf_InvSort) may share names, and a class that a work
//    order names as its product kind (YW_printGD.yjzl, by name) is not deleted;
//  - the customer classes "01" and "02" are the system's own: neither
//    changed nor deleted;
//  - a class that records of the account set name (materials, customers,
//    suppliers) is not deleted.

#include "common/forms/masterdata/class_tree_form.h"

namespace qorv::rootvale {

class Gy_BaseSortSet : public ClassTreeForm
{
    Q_OBJECT
public:
    // Throws DbError or LayoutError; the dispatcher then reports that the
    // window could not open.
    Gy_BaseSortSet(LibraryFrame& frame, const BaseSortSetSettings& settings, QWidget* parent = nullptr);

    const BaseSortSetSettings& baseSortSet() const { return b_; }

private:
    BaseSortSetSettings b_;
};

// The class-tree settings of a key's row with the base data's rules.
ClassTreeSettings classTreeSettings(Connection& conn, const BaseSortSetSettings& b);

}   // namespace qorv::rootvale
