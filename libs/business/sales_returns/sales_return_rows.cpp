/*
 * Runs the parameterised reads behind the sales return window. Returns and delivery notes share
 * their tables and differ by bill type, 1 for a return and 0 for a note. returnHolds and
 * noteSalesOrder go by id without testing the type, so the caller must pass an id of the right
 * kind.
 */
#include "libs/business/sales_returns/sales_return_rows.h"

namespace qorv::ordervale {

RecordSet storedReturnRows(Connection& conn, qint64 id)
{
    return conn.query(QStringLiteral("SELECT * FROM Xs_V_ConsignBill WHERE ConsignBillMainID = ? "
                                     "AND billtype = 1 ORDER BY consignbillsubid"),
                      {id});
}

RecordSet baseCurrency(Connection& conn)
{
    // The order by code settles which currency comes first should several carry the flag.
    return conn.query(
        QStringLiteral("SELECT ForeignCurrCode, ForeignCurrName, AccRate, ConVertFlag FROM Gy_ForeignCurrency "
                       "WHERE StandardFlag = 1 ORDER BY ForeignCurrCode"),
        {}, 1);
}

RecordSet currencyRate(Connection& conn, const QString& code)
{
    // headerAccepted reads these columns by position, 0 and 1, so their order must stay.
    return conn.query(QStringLiteral("SELECT AccRate, ConVertFlag FROM Gy_ForeignCurrency WHERE ForeignCurrCode = ?"),
                      {code}, 1);
}

RecordSet deliveryNoteOfNumber(Connection& conn, const QString& number)
{
    return conn.query(
        QStringLiteral("SELECT ConsignBillMainID FROM Xs_ConsignBillMain WHERE ConsignCode = ? AND BillType = 0 "
                       "ORDER BY ConsignBillMainID"),
        {number}, 1);
}

RecordSet returnNoteLine(Connection& conn, const QString& number, const QString& typed)
{
    return conn.query(QStringLiteral("SELECT * FROM Xs_V_ConsignBill WHERE ConsignCode = ? AND billtype = 0 "
                                     "AND (warecode = ? OR MName = ?) ORDER BY ConsignBillMainID, consignbillsubid"),
                      {number, typed, typed}, 1);
}

QVariant returnHolds(Connection& conn, qint64 id, const QString& wareCode)
{
    // Returns store negative quantities: lines of -3 and -2 give -5, and goodsOfNote takes the
    // absolute value.
    return conn.scalar(QStringLiteral("SELECT SUM(quantity) FROM Xs_ConsignBillSub "
                                      "WHERE ConsignBillMainID = ? AND wareCode = ?"),
                       {id, wareCode});
}

RecordSet noteSalesOrder(Connection& conn, qint64 noteId)
{
    // The left join keeps the note's row when no sales order matches; scdh is then NULL.
    return conn.query(QStringLiteral("SELECT m.orderbillmainid, x.scdh FROM Xs_ConsignBillMain m LEFT JOIN YW_xsdd x "
                                     "ON x.ID = m.orderbillmainid WHERE m.ConsignBillMainID = ?"),
                      {noteId}, 1);
}

}   // namespace qorv::ordervale
