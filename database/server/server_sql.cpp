/*
 * Registers the folder's SQL resources and reads statements from them; each read through
 * serverSql() registers first, since an unregistered path would not open.
 */
#include "database/server/server_sql.h"

#include <QtGlobal>

// The resources of a static library are linked in only when something names them.
static void initServerSql() { Q_INIT_RESOURCE(server_sql); }

namespace qorv::server {

void serverSqlResources()
{
    // The comma expression gives the call a value, so the static's initialisation runs it just
    // once, even with several threads.
    static const bool registered = (initServerSql(), true);
    Q_UNUSED(registered);
}

QStringList serverSql(const QString& name, const std::vector<SqlBinding>& bindings)
{
    serverSqlResources();
    return sqlStatements(QStringLiteral(":/database/server/") + name + QStringLiteral(".sql"), bindings);
}

std::vector<std::pair<QString, QStringList>> lowerCased(const std::vector<std::pair<QString, QStringList>>& map)
{
    // Order and duplicates are kept: names differing only in case stay separate entries.
    std::vector<std::pair<QString, QStringList>> out;
    for (const auto& [name, keys] : map) {
        QStringList lower;
        for (const QString& k : keys)
            lower << k.toLower();
        out.emplace_back(name.toLower(), lower);
    }
    return out;
}

}   // namespace qorv::server
