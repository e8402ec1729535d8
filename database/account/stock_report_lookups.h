#pragma once

// The code boxes of the stock reports' condition dialogs that their own lookups serve: the
// material (the box shows the code, keeps the name) and the quality grade (shows the name,
// keeps the code). Their lookups list every material and grade whichever warehouse the dialog
// names, also none.
#include "database/account/stock_list_seeds.h"

namespace qorv::account {

QueryBox stockMaterialBox(int i);
QueryBox stockGradeBox(int i);

}   // namespace qorv::account
