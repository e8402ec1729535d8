#pragma once

// The stored procedures and functions of the account-set template, written
// in C++ and registered with the data layer so that programs call them by
// name (conn.callProcedure(...)) inside their own transactions.
//
//   qorv::registerTemplateProcedures();     // once at start-up; repeated calls do nothing
//   conn.callProcedure("KF_SP_Xthelp", {code, field, value});
//
// Each area that needs a procedure adds its body to this folder and one
// entry to the list in template_procedures.cpp.
#include <QStringList>

namespace qorv {

void registerTemplateProcedures();

}   // namespace qorv
