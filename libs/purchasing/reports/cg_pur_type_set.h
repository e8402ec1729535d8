#pragma once

// Purchase types (采购类型设置): the list-and-card window of Cg_PurType. A type is a code and a
// name, each unique and stored trimmed, tied to one receipt class of Gy_InOutClass (the card's
// third box shows the class name and keeps its code). Seeing and printing the list needs the
// window's own right; adding, modifying and deleting need "Cg_PurTypeSet_edit". A type that
// receipt notices or stock documents name is not deleted.

#include "common/forms/masterdata/master_data_form.h"

namespace qorv::buyvale {

MasterDataSettings purTypeSettings();

class Cg_PurTypeSet : public MasterDataForm
{
    Q_OBJECT
public:
    explicit Cg_PurTypeSet(LibraryFrame& frame, QWidget* parent = nullptr);
};

}   // namespace qorv::buyvale
