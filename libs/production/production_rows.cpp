/*
 * Runs parameterised SELECTs on the connection it is handed and answers with the rows found or
 * with whether a row exists. The caller's values are bound to the ? marks instead of being pasted
 * into the SQL, so a quote in a name needs no escaping. Nothing is kept between calls, and their
 * order does not matter.
 */
#include "libs/production/production_rows.h"

#include "platform/db/connection.h"

namespace qorv::millvale {

RecordSet mrpProductionType(Connection& conn)
{
    // The stored code is trimmed and put in lower case before the comparison, so " Mrp_ProType"
    // matches; the literal must therefore stay in lower case.
    return conn.query(QStringLiteral("SELECT ItemValue FROM Gy_AccInformation WHERE SystemCode = 'Mrp' AND "
                                     "LOWER(TRIM(ItemCode)) = 'mrp_protype'"),
                      {}, 1);
}

bool workOrderStored(Connection& conn, const QString& number)
{
    return !conn.query(QStringLiteral("SELECT scdh FROM YW_printGD WHERE scdh = ?"), {number}, 1).isEmpty();
}

RecordSet releasableSteps(Connection& conn, const QString& number)
{
    // A NULL in sfwf, sfzd or wcFlag makes its test unknown, so such a step is left out.
    return conn.query(
        QStringLiteral("SELECT gdid, scdh, bjname, jhrq, gxmc, yjmc, jgbm, jgsx, jgjx, dw, jgsl, fhs, kdrq, gyyq "
                       "FROM YW_GONGCHENGDAN WHERE scdh = ? AND TRIM(sfwf) = '否' AND TRIM(sfzd) = '否' AND wcFlag = 0 "
                       "ORDER BY gdid"),
        {number});
}

RecordSet auditedWorkOrderSteps(Connection& conn, const QString& number)
{
    // A Checker that is NULL, empty or only blanks counts as not audited.
    return conn.query(
        QStringLiteral(
            "SELECT yjmc, khmc, bjname, jgbm, gxmc FROM YW_GONGCHENGDAN WHERE TRIM(COALESCE(Checker, '')) <> '' "
            "AND RTRIM(sfwf) = '否' AND scdh = ? ORDER BY gdid"),
        {number});
}

bool workOrderHasPart(Connection& conn, const QString& workOrder, const QString& part)
{
    return !conn.query(QStringLiteral("SELECT bjname FROM YW_printBJ WHERE scdh = ? AND bjname = ?"), {workOrder, part},
                       1)
                .isEmpty();
}

bool departmentNamed(Connection& conn, const QString& name)
{
    return !conn.query(QStringLiteral("SELECT DeptName FROM Gy_Department WHERE DeptName = ?"), {name}, 1).isEmpty();
}

RecordSet processNamed(Connection& conn, const QString& name)
{
    return conn.query(
        QStringLiteral("SELECT ProcessMetering, ProcessPrice, ProcessSsbm FROM GY_printProcess WHERE ProcessName = ?"),
        {name}, 1);
}

bool processStored(Connection& conn, const QString& name)
{
    return !conn.query(QStringLiteral("SELECT ProcessName FROM GY_printProcess WHERE ProcessName = ?"), {name}, 1)
                .isEmpty();
}

bool unitNamed(Connection& conn, const QString& name)
{
    return !conn.query(QStringLiteral("SELECT UnitName FROM Gy_UnitSet WHERE UnitName = ?"), {name}, 1).isEmpty();
}

}   // namespace qorv::millvale
