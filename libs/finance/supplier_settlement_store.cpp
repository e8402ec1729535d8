#include "libs/finance/supplier_settlement_store.h"

#include "platform/db/connection.h"

namespace qorv::ledgervale {

RecordSet purchaseReceiptPayState(Connection& conn, qint64 id)
{
    return conn.query(
        QStringLiteral("SELECT BillNum, KFChecker, ifJZ, allMoney FROM Gy_InOutMain WHERE InOutMainID = ?"), {id});
}

RecordSet purchaseReceiptSettler(Connection& conn, qint64 id)
{
    return conn.query(QStringLiteral("SELECT jzr FROM Gy_InOutMain WHERE InOutMainID = ?"), {id});
}

}   // namespace qorv::ledgervale
