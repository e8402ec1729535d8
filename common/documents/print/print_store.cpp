#include "common/documents/print/print_store.h"

#include "platform/db/transaction.h"

namespace qorv {

RecordSet PageSetupRow(Connection& conn, const QString& reportCode)
{
    return conn.query(QStringLiteral("SELECT * FROM Xt_Dybbcs WHERE bbbm = ?"), {reportCode});
}

void RepairPaperSize(Connection& conn, const QString& reportCode)
{
    conn.exec(QStringLiteral("UPDATE Xt_Dybbcs SET papersize = 9 WHERE bbbm = ? AND papersize <= 0"), {reportCode});
}

void StorePageSetupRow(Connection& conn, const QString& reportCode, const QString& reportName, int repeatedColumns,
                       const QVariantList& values)
{
    Transaction tx(conn);
    const QVariant exists = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Xt_Dybbcs WHERE bbbm = ?"), {reportCode});
    if (exists.toInt() > 0) {
        QVariantList params = values;
        params << reportCode;
        conn.exec(QStringLiteral("UPDATE Xt_Dybbcs SET bbbtfont = ?, bbbtsize = ?, bbsjqfont = ?, bbsjqsize = ?, "
                                 "zdmybbhs = ?, zdxwz = ?, sfmydy = ?, sfdcybj = ?, sfsckb = ?, sfzdbbhs = ?, "
                                 "sfgdsc = ?, sflxdy = ?, sftdfssc = ?, bjjg = ?, bbbxjg = ?, papersize = ?, "
                                 "PaperWidth = ?, PaperHeight = ?, paperscfx = ?, bbzbj = ?, bbybj = ?, bbsbj = ?, "
                                 "bbxbj = ? WHERE bbbm = ?"),
                  params);
    } else {
        QVariantList params {reportCode, reportName, repeatedColumns};
        params += values;
        conn.exec(
            QStringLiteral("INSERT INTO Xt_Dybbcs (bbbm, bbmc, gdsczzl, bbbtfont, bbbtsize, bbsjqfont, bbsjqsize, "
                           "zdmybbhs, zdxwz, sfmydy, sfdcybj, sfsckb, sfzdbbhs, sfgdsc, sflxdy, sftdfssc, bjjg, "
                           "bbbxjg, papersize, PaperWidth, PaperHeight, paperscfx, bbzbj, bbybj, bbsbj, bbxbj) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            params);
    }
    tx.commit();
}

RecordSet StoredReportHead(Connection& conn, const QString& name)
{
    return conn.query(QStringLiteral("SELECT * FROM Xt_StoredReport WHERE UPPER(ReportName) = UPPER(?)"),
                      {name.trimmed()});
}

RecordSet StoredReportControls(Connection& conn, const QString& reportName)
{
    return conn.query(QStringLiteral("SELECT * FROM Xt_StoredReportControl WHERE ReportName = ? ORDER BY Seq"),
                      {reportName});
}

RecordSet BillTextPrintRows(Connection& conn, const QString& textGroupCode, const QString& printCode)
{
    return conn.query(QStringLiteral("SELECT * FROM Xt_V_BillTextPrint WHERE Text_Group_Code = ? "
                                     "AND PrintTextCode = ? ORDER BY text_Index"),
                      {textGroupCode, printCode.trimmed()});
}

RecordSet BillGridPrintRows(Connection& conn, const QString& gridCode, const QString& printCode)
{
    return conn.query(QStringLiteral("SELECT * FROM Xt_V_BillGridPrint WHERE Grid_Code = ? AND PrintGridCode = ? "
                                     "ORDER BY ColId"),
                      {gridCode, printCode.trimmed()});
}

RecordSet PrintPartRows(Connection& conn, const QString& workOrder)
{
    return conn.query(QStringLiteral("SELECT * FROM YW_printBJ WHERE scdh = ?"), {workOrder});
}

}   // namespace qorv
