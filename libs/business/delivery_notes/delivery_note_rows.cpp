/*
 * Small reads behind the delivery note windows. Each binds its key as a parameter, compares it
 * exactly and asks for one row at most, so a caller tests for an empty set before taking the first
 * row.
 */
#include "libs/business/delivery_notes/delivery_note_rows.h"

namespace qorv::ordervale {

RecordSet workOrderShipping(Connection& conn, const QString& order)
{
    return conn.query(QStringLiteral("SELECT scdh, yjsl, fhsl FROM YW_printGD WHERE scdh = ?"), {order}, 1);
}

std::optional<QString> carrierPhone(Connection& conn, const QString& carrier)
{
    const RecordSet rs =
        conn.query(QStringLiteral("SELECT phone FROM Gy_TransferCompany WHERE TranCompanyCode = ? AND stopflag = 0"),
                   {carrier}, 1);
    // A stopped carrier looks the same as an unknown one here, while a carrier stored with an
    // empty phone still gives a value.
    if (rs.isEmpty())
        return std::nullopt;
    return rs.first().string("phone");
}

RecordSet workOrderGoods(Connection& conn, const QString& workOrder)
{
    return conn.query(QStringLiteral("SELECT MNumber, MName, Model, PrimaryUnitName, yjsl, fhsl, ysdj FROM yw_v_GDtoWL "
                                     "WHERE gdh = ?"),
                      {workOrder}, 1);
}

bool consignGoodsKnown(Connection& conn, const QString& code)
{
    return !conn.query(QStringLiteral("SELECT Mnumber FROM xs_v_Material WHERE Mnumber = ?"), {code}, 1).isEmpty();
}

bool consignNoteStored(Connection& conn, const QString& number)
{
    // The bill type is not tested, so a document of any type in this table counts as holding the
    // number.
    return !conn.query(QStringLiteral("SELECT ConsignBillMainID FROM Xs_ConsignBillMain WHERE ConsignCode = ?"),
                       {number}, 1)
                .isEmpty();
}

}   // namespace qorv::ordervale
