#pragma once

// The code boxes of the stock reports' condition dialogs that their own lookups serve: the
// material (the box shows the code, keeps the name; with `showsCode` false it shows the name and
// keeps the code, as the stock analyses' box) and the quality grade (shows the name, keeps the
// code). Their lookups list every material and grade whichever warehouse the dialog names, also
// none.
#include "database/account/stock_list_seeds.h"

namespace qorv::account {

QueryBox stockMaterialBox(int i, bool showsCode = true);
QueryBox stockGradeBox(int i);

// The lookups of a list dialog's boxes that its warehouse narrows (column whcode, every row once
// for each warehouse and once with an empty whcode): the materials (the box keeps the code
// chosen, no check) and the projects (their code and name, as the list dialogs' project check
// finds them).
extern const char* const kStockMaterialLookup;
extern const char* const kStockProjectLookup;
// The materials by code and name, whatever the dialog narrows by (it lists no column to narrow):
// the lookup of a box that takes a material code as typed.
extern const char* const kMaterialCodeLookup;

}   // namespace qorv::account
