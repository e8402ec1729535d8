/*
 * Closes or reopens the opening period of purchase invoices by switching one flag row between 1
 * and 0. The row is locked first, the conditions of the direction asked are checked under that
 * lock, and the single update comes last, so a refusal leaves before anything is written.
 */
#include "database/procedures/purchase_start_account.h"

#include "platform/db/connection.h"

namespace qorv {

namespace {

// Shared by the lock and the update, so both address the same row; trimming lets space-padded
// codes match.
const char* const kFlagWhere = "TRIM(SystemCode) = 'Cg' AND TRIM(ItemCode) = 'Cg_StartAccount'";

[[noreturn]] void refuse(const QString& text) { throw DbError(DbError::Other, text); }

}   // namespace

QVariantList purchaseStartAccountProcedure(Connection& conn, const QVariantList& args)
{
    const int year = args.value(0).toInt();
    // A missing second argument, or one other than 1, means cancel.
    const bool closing = args.size() >= 2 && args.value(1).toInt() == 1;

    const RecordSet flag = conn.lockForUpdate(
        QStringLiteral("SELECT ItemValue FROM Gy_AccInformation WHERE %1").arg(QLatin1String(kFlagWhere)));
    if (flag.isEmpty())
        refuse(QStringLiteral("公用信息表中未有发票结帐标识!"));
    const bool closed = flag.first().string(QStringLiteral("ItemValue")).trimmed() == QLatin1String("1");

    if (closing) {
        if (closed)
            refuse(QStringLiteral("期初发票已经结帐!"));
        // A Null or spaces-only Checker counts as unaudited. With no opening invoices the count is
        // 0 and the close goes ahead.
        const int unaudited = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Cg_InvoiceMain WHERE PeriodStarFlag = 1 "
                                                         "AND TRIM(COALESCE(Checker, '')) = ''"))
                                  .toInt();
        if (unaudited != 0)
            refuse(QStringLiteral("期初发票未全部审核,不能结帐!"));
    } else {
        if (!closed)
            refuse(QStringLiteral("期初尚未结帐，不能取消期初结帐!"));
        const RecordSet first = conn.query(QStringLiteral("SELECT CgJzbz FROM Gy_kjrlb WHERE beginflag = 1 AND "
                                                          "KjYear = ? AND Period = 1"),
                                           {year});
        // No row for the year's first period counts as not closed, so the cancel proceeds.
        if (!first.isEmpty() && first.first().toBool(QStringLiteral("CgJzbz")))
            refuse(QStringLiteral("已进行了月末结帐,不能取消期初结帐!"));
    }
    conn.exec(QStringLiteral("UPDATE Gy_AccInformation SET ItemValue = ? WHERE %1").arg(QLatin1String(kFlagWhere)),
              {closing ? QStringLiteral("1") : QStringLiteral("0")});
    return {};
}

}   // namespace qorv
