/*
 * Replaces the stored coding scheme of one code kind.
 */
#include "libs/base/code_scheme_save.h"

#include "platform/db/connection.h"
#include "platform/db/retry.h"
#include "platform/db/transaction.h"

namespace qorv::rootvale {

void saveCodeScheme(Connection& conn, const QString& kind, const QString& scheme)
{
    withRetry(conn, [&] {
        // The transaction begins inside the retried function, so each attempt starts a new one.
        Transaction tx(conn);
        conn.exec(QStringLiteral("UPDATE Gy_CodeScheme SET codescheme = ? WHERE ItemCode = ?"), {scheme, kind});
        tx.commit();
    });
}

}   // namespace qorv::rootvale
