// The names the suite gives databases and logins.
//
// A name is letters, digits and "_", does not start with a digit and has at most 63
// characters. Such a name is safe wherever it goes: as a file name in the data folder (no
// folder, no path, nothing above the folder) and as an identifier on the server. The
// administration checks every name it is given, and a connection the database it opens:
//
//   if (!qorv::isValidObjectName(typed)) ...;
//   qorv::checkObjectName(name);                          // throws DbError (Other)
//   qorv::checkObjectName(login, QStringLiteral("login"));
#pragma once

#include <QString>

namespace qorv {

bool isValidObjectName(const QString& name);
// Throws DbError (Other) naming `what` unless `name` is valid.
void checkObjectName(const QString& name, const QString& what = QStringLiteral("database"));

}   // namespace qorv
