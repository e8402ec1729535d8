#pragma once

// The code-list editor Gy_BaseSet: one list-and-card window for the simple
// code lists of the base data (settlement methods, payment terms, transport
// ways, units, delivery modes), each a table of a code and a name. The
// function that opens it hands it the row of its key (base_set_settings):
// table, columns, subject word, right key and layout codes.
//
// Codes and names are unique and stored trimmed; a code that others use is
// not deleted ("该" + subject + "已被使用,不能删除!").

#include "common/forms/masterdata/master_data_form.h"
#include "libs/base/base_set_settings.h"

namespace qorv::rootvale {

class Gy_BaseSet : public MasterDataForm
{
    Q_OBJECT
public:
    // Throws DbError (a table or column name that is not a plain name) or
    // LayoutError; the dispatcher then reports that the window could not open.
    Gy_BaseSet(LibraryFrame& frame, const BaseSetSettings& settings, QWidget* parent = nullptr);

    const BaseSetSettings& baseSet() const { return b_; }

private:
    BaseSetSettings b_;
};

}   // namespace qorv::rootvale
