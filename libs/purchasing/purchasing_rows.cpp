#include "libs/purchasing/purchasing_rows.h"

#include "platform/db/connection.h"

namespace qorv::buyvale {

RecordSet purchasableMaterial(Connection& conn, const QString& typed)
{
    const QString sql =
        QStringLiteral("SELECT MNumber, MName, Model, PurUnitName, isdevchk, Ispcgl, IsFew, CheckType, AssiUnitName, "
                       "assiunitcode, ConverRate1, ConverRate2 FROM cg_v_Material "
                       "WHERE STOPFLAG = 0 AND (MNumber = ? OR MName = ?) AND IsPurchase = 1");
    const QString v = typed.trimmed();
    const RecordSet rs = conn.query(sql + QStringLiteral(" AND defaultflag = 1 ORDER BY MNumber"), {v, v}, 1);
    return rs.isEmpty() ? conn.query(sql + QStringLiteral(" ORDER BY MNumber"), {v, v}, 1) : rs;
}

}   // namespace qorv::buyvale
