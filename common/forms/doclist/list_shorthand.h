#pragma once

// The short names a library's list and condition dialog options are written with; a unit takes
// them with `using namespace list_shorthand;` inside its own namespace.

#include "common/forms/doclist/document_list_window.h"
#include "common/forms/doclist/query_dialog.h"

namespace qorv::list_shorthand {

using CT = ConditionTest;
using CO = ConditionOp;
using CV = ConditionValue;
using CK = CellKind;

}   // namespace qorv::list_shorthand
