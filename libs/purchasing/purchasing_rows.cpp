/*
 * Answers questions about materials, purchase types and code names with SELECTs whose values are
 * bound to placeholders. Nothing is kept here between calls. A missing row shows as an empty set,
 * false or an empty name, so callers test for that before they read a row.
 */
#include "libs/purchasing/purchasing_rows.h"

#include "platform/db/connection.h"

namespace qorv::buyvale {

RecordSet purchasableMaterial(Connection& conn, const QString& typed)
{
    // The brackets keep the OR inside the stop and purchase tests; without them a code match would
    // skip IsPurchase.
    const QString sql =
        QStringLiteral("SELECT MNumber, MName, Model, PurUnitName, isdevchk, Ispcgl, IsFew, CheckType, AssiUnitName, "
                       "assiunitcode, ConverRate1, ConverRate2 FROM cg_v_Material "
                       "WHERE STOPFLAG = 0 AND (MNumber = ? OR MName = ?) AND IsPurchase = 1");
    const QString v = typed.trimmed();
    // " M001 " is bound as "M001" twice, for code and name. Only when no default row matches does
    // the second query run, without the defaultflag test.
    const RecordSet rs = conn.query(sql + QStringLiteral(" AND defaultflag = 1 ORDER BY MNumber"), {v, v}, 1);
    return rs.isEmpty() ? conn.query(sql + QStringLiteral(" ORDER BY MNumber"), {v, v}, 1) : rs;
}

bool materialWeighed(Connection& conn, const QString& material)
{
    return !conn.query(QStringLiteral("SELECT 1 FROM Gy_Material WHERE MNumber = ? AND IsFew = 1"), {material}, 1)
                .isEmpty();
}

RecordSet noticeLineMaterial(Connection& conn, const QString& material)
{
    // No stop or purchase test here, unlike purchasableMaterial: a stopped material still gives
    // its columns.
    return conn.query(
        QStringLiteral("SELECT MName, model, purunitname, isdevchk, ispcgl, isfew FROM Gy_Material WHERE MNumber = ?"),
        {material}, 1);
}

RecordSet purTypeInOutClass(Connection& conn, const QString& purType)
{
    // The LEFT JOIN keeps the type's row when its class is unknown; the class name is then null.
    return conn.query(
        QStringLiteral("SELECT t.InOutClassCode, c.InOutClassName FROM Cg_PurType t "
                       "LEFT JOIN Gy_InOutClass c ON c.InOutClassCode = t.InOutClassCode WHERE t.PurTypeCode = ?"),
        {purType}, 1);
}

QString nameOfCode(Connection& conn, NamedCode kind, const QString& code)
{
    // The cases choose fixed text and `code` is bound, so a new NamedCode needs its own case.
    const char* sql = "";
    switch (kind) {
    case NamedCode::Supplier: sql = "SELECT suppliername FROM Gy_Supplier WHERE suppliercode = ?"; break;
    case NamedCode::Warehouse: sql = "SELECT WhName FROM Gy_Warehouse WHERE WhCode = ?"; break;
    case NamedCode::TranCompany:
        sql = "SELECT TranCompanyName FROM Gy_TransferCompany WHERE TranCompanyCode = ?";
        break;
    case NamedCode::Department: sql = "SELECT DeptName FROM Gy_Department WHERE DeptCode = ?"; break;
    case NamedCode::Person: sql = "SELECT PersonName FROM Gy_Person WHERE PersonCode = ?"; break;
    case NamedCode::TransferWay: sql = "SELECT TransferWayName FROM Gy_TransferWay WHERE TransferWayCode = ?"; break;
    case NamedCode::Project: sql = "SELECT PrjName FROM Gy_Project WHERE PrjCode = ?"; break;
    }
    return conn.scalar(QString::fromUtf8(sql), {code}).toString().trimmed();
}

}   // namespace qorv::buyvale
