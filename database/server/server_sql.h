#pragma once
// The server's statements (PostgreSQL) as this folder keeps them: sql/<name>.sql, compiled in
// as a resource (server_sql.qrc), split and bound by sqlStatements() (platform/db/sql_resource.h).
//
//   for (const QString& s : qorv::server::serverSql(QStringLiteral("ledger_guards")))
//       conn.exec(s);

#include "platform/db/sql_resource.h"

#include <QStringList>

#include <utility>
#include <vector>

namespace qorv::server {

// The statements of sql/<name>.sql, in order, their placeholders filled from `bindings`.
// Throws std::logic_error where the build holds no such file (or a binding does not fit it).
QStringList serverSql(const QString& name, const std::vector<SqlBinding>& bindings = {});

// Makes sure the folder's resources are linked in, for a reader of them by their paths
// (":/database/server/...").
void serverSqlResources();

// A map of names to function rights, names and rights in lower case as the guards compare them
// (the rights' codes are case-blind on the server).
std::vector<std::pair<QString, QStringList>> lowerCased(const std::vector<std::pair<QString, QStringList>>& map);

}   // namespace qorv::server
