#pragma once

// The reads of the formula definition dialog: the user functions it explains
// (cwzz_UserDefineFn, every row with its note, comment and example) and the
// items of each kind a formula names, for its tree: code as A, name as B,
// code level as CodeLevel.
//
//   const RecordSet rows = formulaItems(conn, 3);   // the departments, by code

#include "platform/db/connection.h"

namespace qorv::rootvale {

// The kinds of items, in the order of the dialog's kind list (物料分类 … 杜邦指标).
constexpr int kFormulaItemKinds = 11;

// Every user function: FnAlias, FnNote, FnComment, FnExample. Throws DbError.
RecordSet userFunctionNotes(Connection& conn);
// The items of kind `kind` (0 up to kFormulaItemKinds - 1) in code order. Throws DbError.
RecordSet formulaItems(Connection& conn, int kind);

}   // namespace qorv::rootvale
