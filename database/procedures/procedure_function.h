#pragma once

// A procedure of the template as the headers of this folder declare it: a function of the
// caller's connection and arguments, called by the name template_procedures.cpp registers it
// under.
//
//   ProcedureFunction checkProcedure;   // in the header
//   QVariantList checkProcedure(Connection& conn, const QVariantList& args) { ... }   // its source

#include <QVariantList>

namespace qorv {

class Connection;

using ProcedureFunction = QVariantList(Connection& conn, const QVariantList& args);

}   // namespace qorv
