/*
 * Fetches the rows from which the printed papers of work orders, their components and sales
 * contracts are filled, with one SELECT per function on the caller's connection. Apart from one
 * list of names, results go back as record sets just as read, so an empty set is how a caller
 * learns that nothing is stored. The functions share no state and can be called in any order.
 * Numbers and names are bound as given, except that WorkOrderComponentNames trims its number.
 */
#include "common/documents/workorder/order_print_rows.h"

#include "platform/db/connection.h"

namespace qorv {

RecordSet WorkOrderPrintRow(Connection& conn, const QString& number)
{
    return conn.query(QStringLiteral("SELECT * FROM YW_printGD WHERE scdh = ?"), {number});
}

RecordSet WorkOrderPrintSteps(Connection& conn, const QString& number, const QString& stepClass, int maxRows)
{
    // The limit applies after the sort, so a layout with 4 lines gets the first 4 steps by gdid.
    return conn.query(QStringLiteral("SELECT * FROM yw_gongdanGX WHERE scdh = ? AND gxfl = ? ORDER BY gdid"),
                      {number, stepClass}, maxRows);
}

RecordSet WorkOrderPrintPapers(Connection& conn, const QString& number, int maxRows)
{
    return conn.query(QStringLiteral("SELECT * FROM yw_gongdanWL WHERE scdh = ? ORDER BY sx"), {number}, maxRows);
}

RecordSet WorkOrderPrintedComponents(Connection& conn, const QString& number)
{
    // The order comes from YW_printBJ: each component sorts by the lowest xhID listed under its
    // name, so one listed at 5 and 9 sorts at 5. MIN also keeps the subquery to a single value. A
    // component not listed there gets 2147483647, the largest 32-bit integer, and so comes last,
    // with the name settling ties.
    return conn.query(QStringLiteral("SELECT b.bjmc, b.ps FROM YW_printGDBJ b WHERE b.scdh = ? AND b.ps > 0 "
                                     "ORDER BY COALESCE((SELECT MIN(j.xhID) FROM YW_printBJ j WHERE j.scdh = b.scdh "
                                     "AND j.bjname = b.bjmc), 2147483647), b.bjmc"),
                      {number});
}

QStringList WorkOrderComponentNames(Connection& conn, const QString& number)
{
    QStringList names;
    const RecordSet rows =
        conn.query(QStringLiteral("SELECT bjname FROM YW_printBJ WHERE scdh = ? ORDER BY xhID"), {number.trimmed()});
    for (const Row r : rows)
        names << r.string("bjname").trimmed();
    return names;
}

RecordSet ComponentPrintRecord(Connection& conn, const QString& number, const QString& component)
{
    return conn.query(QStringLiteral("SELECT zbfs, zmys, fmys, zmzs, fmzs, ps, pbsl, yzks, kzccc, kzcck, kzt, lbt "
                                     "FROM YW_printGDBJ WHERE scdh = ? AND bjmc = ?"),
                      {number, component}, 1);
}

RecordSet ComponentPrintPapers(Connection& conn, const QString& number, const QString& component)
{
    // A fourth paper row is dropped with no sign to the caller.
    return conn.query(
        QStringLiteral(
            "SELECT wlmc, wlgg, zs, jfs, wldw FROM YW_printGDsubWL WHERE scdh = ? AND bjname = ? ORDER BY sx"),
        {number, component}, 3);
}

RecordSet ComponentPrintSteps(Connection& conn, const QString& number, const QString& component,
                              const QString& stepClass, int maxRows)
{
    return conn.query(QStringLiteral("SELECT fhs, jgsl, dw, jgjx, gyyq, gxmc, sfwf FROM YW_printGDsubGX "
                                     "WHERE scdh = ? AND bjname = ? AND gxfl = ? ORDER BY gdid"),
                      {number, component, stepClass}, maxRows);
}

RecordSet SalesContractPapers(Connection& conn, const QString& number)
{
    return conn.query(QStringLiteral("SELECT * FROM yw_v_xsddWL WHERE scdh = ? ORDER BY sx"), {number}, 3);
}

RecordSet SalesContractSteps(Connection& conn, const QString& number, const QString& stepClass, int maxRows)
{
    return conn.query(QStringLiteral("SELECT * FROM yw_v_xsddGX WHERE scdh = ? AND gxfl = ? ORDER BY gdid"),
                      {number, stepClass}, maxRows);
}

// The empty list stands for no bound values and is needed so that the row limit can follow it.
RecordSet CompanyInfoRow(Connection& conn) { return conn.query(QStringLiteral("SELECT * FROM GY_CompanyInfo"), {}, 1); }

RecordSet ContractCustomer(Connection& conn, const QString& name)
{
    return conn.query(
        QStringLiteral("SELECT CusName, Address, ContactType FROM Gy_Customer WHERE CusName = ? ORDER BY CusCode"),
        {name}, 1);
}

RecordSet ContractClause(Connection& conn) { return conn.query(QStringLiteral("SELECT tknr FROM GY_httk"), {}, 1); }

}   // namespace qorv
