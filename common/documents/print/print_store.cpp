/*
 * Reads and writes the stored rows that printing works from: page setups, stored report layouts,
 * the print layouts of a document's header and grid, and a work order's parts. Each read is one
 * parameterised query whose RecordSet goes back uninterpreted, so the caller must know the column
 * names. Each write opens its own Transaction on the caller's connection and commits as its last
 * step, so an exception on the way leaves its work uncommitted. RepairPaperSize is the one write
 * that is also wrapped in withRetry.
 */
#include "common/documents/print/print_store.h"

#include "platform/db/retry.h"
#include "platform/db/transaction.h"

namespace qorv {

RecordSet PageSetupRow(Connection& conn, const QString& reportCode)
{
    return conn.query(QStringLiteral("SELECT * FROM Xt_Dybbcs WHERE bbbm = ?"), {reportCode});
}

// Safe to repeat: after one run no row matches the condition, so a second run changes nothing.
// Null codes are left alone because a comparison with NULL is not true in SQL.
void RepairPaperSize(Connection& conn)
{
    withRetry(conn, [&] {
        // Opened inside the lambda so that each attempt works in a transaction of its own.
        Transaction tx(conn);
        conn.exec(QStringLiteral("UPDATE Xt_Dybbcs SET papersize = 9 WHERE papersize <= 0"));
        tx.commit();
    });
}

void StorePageSetupRow(Connection& conn, const QString& reportCode, const QString& reportName, int repeatedColumns,
                       const QVariantList& values)
{
    Transaction tx(conn);
    // The count picks between update and insert, and is read in the same transaction as the write
    // that follows it.
    const QVariant exists = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Xt_Dybbcs WHERE bbbm = ?"), {reportCode});
    if (exists.toInt() > 0) {
        // The placeholders are positional: 23 settings in the order of `values`, then the code for
        // the WHERE clause as the 24th. A new setting must go into both statements and into the
        // caller's list at the same position.
        QVariantList params = values;
        params << reportCode;
        conn.exec(QStringLiteral("UPDATE Xt_Dybbcs SET bbbtfont = ?, bbbtsize = ?, bbsjqfont = ?, bbsjqsize = ?, "
                                 "zdmybbhs = ?, zdxwz = ?, sfmydy = ?, sfdcybj = ?, sfsckb = ?, sfzdbbhs = ?, "
                                 "sfgdsc = ?, sflxdy = ?, sftdfssc = ?, bjjg = ?, bbbxjg = ?, papersize = ?, "
                                 "PaperWidth = ?, PaperHeight = ?, paperscfx = ?, bbzbj = ?, bbybj = ?, bbsbj = ?, "
                                 "bbxbj = ? WHERE bbbm = ?"),
                  params);
    } else {
        // The insert has three leading columns the update lacks, so 3 + 23 = 26 values are bound.
        // The name and the repeated-column count must come before `values`, as in the column list.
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
    // UPPER is applied to both sides, but the trimming only to the name passed in; blanks around a
    // stored name still count.
    return conn.query(QStringLiteral("SELECT * FROM Xt_StoredReport WHERE UPPER(ReportName) = UPPER(?)"),
                      {name.trimmed()});
}

// The name is compared without UPPER or trimming, so pass ReportName as the head row holds it, not
// as it was typed for StoredReportHead.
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

// The insert must come first, because the updates work out each label's place from the PrintLeft
// it has just stored: a value at 120 with an offset of 45 gets its label at 75. An offset whose
// text_index has no row changes nothing. Existing rows of the print code are not removed, so call
// this for a code that has none yet.
void InsertTextPrintRows(Connection& conn, const QString& textGroupCode, const QString& printCode,
                         const QMap<int, double>& labelOffsets)
{
    Transaction tx(conn);
    // A box the entry layout hides is left off the print too.
    conn.exec(QStringLiteral("INSERT INTO Xt_BillTextPrint (text_group_code, text_index, PrintTextCode, PrintTop, "
                             "PrintLeft, Printwidth, YNPrint) SELECT Text_Group_Code, text_index, ?, TextTop, "
                             "TextLeft, TextWidth, Visible FROM Xt_text_input WHERE Text_Group_Code = ?"),
              {printCode, textGroupCode});
    // Without its label's place a row would print the label at the left
    // margin, whatever the box's place.
    for (auto it = labelOffsets.cbegin(); it != labelOffsets.cend(); ++it)
        conn.exec(QStringLiteral("UPDATE Xt_BillTextPrint SET PrintLabelLeft = PrintLeft - ? WHERE text_group_code = ? "
                                 "AND text_index = ? AND PrintTextCode = ?"),
                  {it.value(), textGroupCode, it.key(), printCode});
    tx.commit();
}

// YNPrint is filled from ColHidden here but from Visible in InsertTextPrintRows, so the flag has
// opposite senses in the two tables. The title is written into every copied row. The parameters
// follow the placeholders through the SELECT list and then the WHERE clause, which is why the grid
// code comes last.
void InsertGridPrintRows(Connection& conn, const QString& gridCode, const QString& printCode, const QString& title)
{
    Transaction tx(conn);
    // A column the entry layout hides is not printed (YNPrint set) either. The title is not placed
    // (BillTitleLeft NULL): the print centres it until the print designer places it.
    conn.exec(QStringLiteral("INSERT INTO Xt_BillGridPrint (Grid_Code, ColIndex, PrintGridCode, PrintGridHeight, "
                             "PrintGridWidth, PrintGridTop, PrintGridLeft, PrintDataRows, PrintColWidth, "
                             "BillTitlePrint, BillTitleLeft, YNPrint) SELECT Grid_Code, ColIndex, ?, GridHeight, "
                             "GridWidth, GridTop, GridLeft, 3, ColWidth, ?, NULL, ColHidden FROM xt_grid "
                             "WHERE Grid_Code = ?"),
              {printCode, title, gridCode});
    tx.commit();
}

RecordSet PrintPartRows(Connection& conn, const QString& workOrder)
{
    return conn.query(QStringLiteral("SELECT * FROM YW_printBJ WHERE scdh = ?"), {workOrder});
}

}   // namespace qorv
