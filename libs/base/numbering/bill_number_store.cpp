/*
 * Lists the numbering rules of Gy_BillNumber and saves one of them by its bill code, updating an
 * existing row and never inserting one.
 */
#include "libs/base/numbering/bill_number_store.h"

#include "platform/db/transaction.h"

namespace qorv::rootvale {

RecordSet numberingRules(Connection& conn)
{
    return conn.query(
        QStringLiteral("SELECT BillType, BillCode, BillName, BillCodeMode, Profix, CodeLen, totallen, Glida, IDNow "
                       "FROM Gy_BillNumber ORDER BY BillType, BillCode"));
}

void saveNumberingRule(Connection& conn, const QString& billCode, const NumberingRule& rule)
{
    Transaction tx(conn);
    const RecordSet stored =
        conn.lockForUpdate(QStringLiteral("SELECT BillCode FROM Gy_BillNumber WHERE BillCode = ?"), {billCode});
    // Values bind in the order of the question marks: {1, "SL", 4, 12, 0} sets BillCodeMode 1,
    // Profix SL, CodeLen 4, totallen 12, Glida 0. IDNow is not written.
    if (!stored.isEmpty())
        conn.exec(QStringLiteral("UPDATE Gy_BillNumber SET BillCodeMode = ?, Profix = ?, CodeLen = ?, "
                                 "totallen = ?, Glida = ? WHERE BillCode = ?"),
                  {rule.mode, rule.prefix, rule.codeLength, rule.totalLength, rule.glide, billCode});
    tx.commit();
}

}   // namespace qorv::rootvale
