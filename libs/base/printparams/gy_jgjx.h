#pragma once

// Machine types: the list-and-card window of GY_jiagongjixing, a code and a
// name per processing machine type, both unique; the code is never changed.
// Processes name the machine type they run on, and such a type is not deleted.

#include "libs/base/printparams/parameter_form.h"

namespace qorv::rootvale {

class GY_jgjx : public FlaggedParameterForm
{
    Q_OBJECT
public:
    explicit GY_jgjx(LibraryFrame& frame, QWidget* parent = nullptr);
};

}   // namespace qorv::rootvale
