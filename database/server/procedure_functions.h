#pragma once

// The account set's procedures, each a file of sql/procedures/ written once for both engines
// (platform/db/procedure_text.h): the client runs their statements on SQLite; on a server
// (PostgreSQL) each is an owner's function made from the same text, installed and versioned with
// the session functions (session_functions.h) and callable by the operators' logins, so that what
// a procedure writes an operator's login needs no right of its own to write.

#include "platform/db/procedure_text.h"

#include <QString>
#include <QStringList>

namespace qorv::server {

// The procedure of file sql/procedures/<file>.sql, parsed once. Throws std::logic_error where
// the build holds no such file.
const ProcedureText& procedureText(const QString& file);

// Every procedure file of the build, by its name without ".sql", in name order.
QStringList procedureFiles();

// The functions of every procedure file, in the files' order.
QStringList procedureFunctionStatements();

// Every procedure function's signature, as a GRANT names it.
QStringList procedureFunctionSignatures();

}   // namespace qorv::server
