#include "platform/db/statistics.h"

#include "platform/db/connection.h"
#include "platform/db/names.h"

namespace qorv {

void refreshStatistics(Connection& conn, const QStringList& tables)
{
    if (!conn.isPostgres())
        return;
    QStringList names;
    for (const QString& t : tables) {
        // Table names come from the schema; checked all the same, as they go into the text.
        checkObjectName(t.trimmed(), QStringLiteral("table"));
        names << t.trimmed();
    }
    if (names.isEmpty()) {
        // The tables of the database's own schema: the server's catalogues are its own business
        // (and the suite's login, which owns the database, may not analyse the shared ones).
        names = conn.scalar(QStringLiteral("SELECT string_agg(quote_ident(c.relname), ', ' ORDER BY c.relname) "
                                           "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                           "WHERE c.relkind = 'r' AND n.nspname = current_schema()"))
                    .toString()
                    .split(QStringLiteral(", "), Qt::SkipEmptyParts);
        if (names.isEmpty())
            return;
    }
    names.removeDuplicates();
    // Outside a transaction VACUUM (ANALYZE): besides the statistics it marks the freshly
    // written pages visible to all, as autovacuum would a while later, so that a plan may read
    // a list from an index alone (the lookup indexes) from the first search on, and it merges
    // the trigram indexes' pending entries. VACUUM cannot run inside a transaction block, where
    // ANALYZE alone is what can be done.
    conn.exec((conn.inTransaction() ? QStringLiteral("ANALYZE ") : QStringLiteral("VACUUM (ANALYZE) "))
              + names.join(QStringLiteral(", ")));
}

}   // namespace qorv
