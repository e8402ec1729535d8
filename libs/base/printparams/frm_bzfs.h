#pragma once

// Packing requirements: the list-and-card window of GY_baozhuangFS, a code
// and a name per requirement, both unique; the code is never changed. Saving
// takes the texts as typed (trimmed): the boxes' layout checks do not run.

#include "libs/base/printparams/parameter_form.h"

namespace qorv::rootvale {

class frmBZFS : public FlaggedParameterForm
{
    Q_OBJECT
public:
    explicit frmBZFS(LibraryFrame& frame, QWidget* parent = nullptr);
};

}   // namespace qorv::rootvale
