/*
 * Reads stored layouts and writes changes back to them, with no state besides the connection.
 * Three of the writes share one pattern: open a transaction, read the rows, let the caller's plan
 * work out new values, update row by row by the stored keys, commit. An exception on the way skips
 * the commit, so the updates take effect together or not at all. Some functions trim the code they
 * are given and others compare it as it comes, so a caller of the latter must pass it exactly as
 * stored.
 */
#include "common/documents/layout/layout_store.h"

#include "platform/db/transaction.h"

namespace qorv {

RecordSet GridLayoutRows(Connection& conn, const QString& gridCode)
{
    // ColIndex settles the order among rows that share a ColId, so repeated reads lay the columns
    // out alike.
    return conn.query(QStringLiteral("SELECT * FROM xt_grid WHERE Grid_Code = ? ORDER BY ColId, ColIndex"), {gridCode});
}

RecordSet GridColumnTitleRows(Connection& conn, const QString& gridCode)
{
    return conn.query(QStringLiteral("SELECT BeginCol, ColTitle1, ColTitle2, ColHidden FROM xt_grid "
                                     "WHERE Grid_Code = ? ORDER BY ColId, ColIndex"),
                      {gridCode.trimmed()});
}

// The plan runs while the transaction is open, so it should only compute: waiting for the user in
// it would hold the transaction open. It need not answer every row; rows it leaves out keep their
// place and width.
void StoreGridColumnOrder(Connection& conn, const QString& gridCode,
                          const std::function<QVector<GridColumnWrite>(const RecordSet&)>& plan)
{
    Transaction tx(conn);
    const RecordSet rs = conn.query(
        QStringLiteral("SELECT ColIndex, ColId, BeginCol FROM xt_grid WHERE Grid_Code = ? ORDER BY ColId, ColIndex"),
        {gridCode});
    if (rs.isEmpty()) {
        // Nothing was changed; the commit just ends the transaction in the regular way.
        tx.commit();
        return;
    }
    // The new order is worked out from the rows as read, then written by
    // each row's key: rewriting ColId never disturbs which rows are visited.
    for (const GridColumnWrite& u : plan(rs))
        conn.exec(QStringLiteral("UPDATE xt_grid SET ColId = ?, ColWidth = ? WHERE Grid_Code = ? AND ColIndex = ?"),
                  {u.colId, u.width, gridCode, u.colIndex});
    tx.commit();
}

// Writes ColWidth alone, so the places of the columns stay as they are. DefaultColWidth is handed
// to the plan as a source and is not itself changed.
void StoreGridDefaultWidths(Connection& conn, const QString& gridCode,
                            const std::function<QVector<GridWidthWrite>(const RecordSet&)>& plan)
{
    Transaction tx(conn);
    const RecordSet rs = conn.query(QStringLiteral("SELECT ColIndex, BeginCol, DefaultColWidth FROM xt_grid "
                                                   "WHERE Grid_Code = ? ORDER BY ColId, ColIndex"),
                                    {gridCode});
    if (rs.isEmpty()) {
        tx.commit();
        return;
    }
    for (const GridWidthWrite& u : plan(rs))
        conn.exec(QStringLiteral("UPDATE xt_grid SET ColWidth = ? WHERE Grid_Code = ? AND ColIndex = ?"),
                  {u.width, gridCode, u.colIndex});
    tx.commit();
}

// Both forms answer the same column names, so a caller can treat shown and printed columns alike.
// ColId >= 1 keeps the settings row out of the list.
RecordSet ColumnSettingRows(Connection& conn, const QString& gridCode, const QString& printType, bool onlyBillSetShow)
{
    const bool printed = !printType.isEmpty();
    // YNPrint set means "not printed", as ColHidden means "not shown".
    QString sql = printed ? QStringLiteral("SELECT ColIndex, ColTitle1, ColTitle2, YNPrint AS ColHidden, "
                                           "NotAllowEmpty_Type FROM Xt_V_BillGridPrint "
                                           "WHERE Grid_Code = ? AND ColId >= 1 AND PrintGridCode = ?")
                          : QStringLiteral("SELECT ColIndex, ColTitle1, ColTitle2, ColHidden, NotAllowEmpty_Type "
                                           "FROM xt_grid WHERE Grid_Code = ? AND ColId >= 1");
    // Further conditions must be added before the ORDER BY, which has to end the statement.
    if (onlyBillSetShow)
        sql += QStringLiteral(" AND BillSetShow = 1");
    sql += QStringLiteral(" ORDER BY ColId, ColIndex");
    // The values follow the order of the "?" marks: the grid code first, then the print type,
    // which has a mark in the print form only.
    QVariantList params {gridCode};
    if (printed)
        params << printType;
    return conn.query(sql, params);
}

// The counterpart of ColumnSettingRows: an empty print type picks the grid itself, any other its
// print layout. The settings are read through the view Xt_V_BillGridPrint but written to the table
// Xt_BillGridPrint. For example off = 1 with a print type sets YNPrint = 1, which leaves that
// column unprinted and its ColHidden untouched.
void StoreColumnsShown(Connection& conn, const QString& gridCode, const QString& printType,
                       const QVector<ColumnShownWrite>& columns)
{
    Transaction tx(conn);
    for (const ColumnShownWrite& c : columns) {
        if (printType.isEmpty())
            conn.exec(QStringLiteral("UPDATE xt_grid SET ColHidden = ? WHERE Grid_Code = ? AND ColIndex = ?"),
                      {c.off, gridCode, c.colIndex});
        else
            conn.exec(QStringLiteral("UPDATE Xt_BillGridPrint SET YNPrint = ? WHERE Grid_Code = ? "
                                     "AND ColIndex = ? AND PrintGridCode = ?"),
                      {c.off, gridCode, c.colIndex, printType});
    }
    tx.commit();
}

RecordSet BillDesignRow(Connection& conn, const QString& billCode)
{
    return conn.query(QStringLiteral("SELECT * FROM xt_BillDesign WHERE BillCode = ?"), {billCode.trimmed()}, 1);
}

void StorePrintColWidths(Connection& conn, const QString& gridCode,
                         const std::function<QVector<PrintWidthWrite>(const RecordSet&)>& plan)
{
    Transaction tx(conn);
    // The rows of every print type of the grid are read together, so one ColIndex can occur
    // several times. PrintGridCode tells them apart and must come back from the plan unchanged, or
    // the update finds no row.
    const RecordSet rows = conn.query(
        QStringLiteral("SELECT ColIndex, PrintGridCode FROM Xt_BillGridPrint WHERE Grid_Code = ? ORDER BY ColIndex"),
        {gridCode.trimmed()});
    // There is no early return for a grid without print rows: the plan is called with an empty set
    // and has to cope with it.
    for (const PrintWidthWrite& w : plan(rows))
        conn.exec(QStringLiteral("UPDATE Xt_BillGridPrint SET PrintColWidth = ? WHERE Grid_Code = ? "
                                 "AND ColIndex = ? AND PrintGridCode = ?"),
                  {w.width, gridCode.trimmed(), w.colIndex, w.printGridCode});
    tx.commit();
}

RecordSet TextLayoutRows(Connection& conn, const QString& textGroupCode)
{
    return conn.query(QStringLiteral("SELECT * FROM Xt_text_input WHERE Text_Group_Code = ? ORDER BY text_index"),
                      {textGroupCode});
}

RecordSet RunBoxCheck(Connection& conn, const QString& sql, const QVariantList& params)
{
    // At most one row is asked for, as the caller needs to know only whether the check answers and
    // what its first row holds.
    return conn.runStoredSelect(sql, params, 1);
}

RecordSet GridChartRow(Connection& conn, const QString& chartCode)
{
    return conn.query(
        QStringLiteral("SELECT grid_Fixedrows, grid_FixedCols, Chart_Titlete FROM XT_GridChart WHERE Chart_Code = ?"),
        {chartCode});
}

// Answers the hidden columns by ColIndex, not in their displayed order, which is by ColId.
RecordSet HiddenGridColumns(Connection& conn, const QString& gridCode)
{
    return conn.query(QStringLiteral("SELECT ColTitle1, ColIndex FROM xt_grid WHERE Grid_Code = ? "
                                     "AND ColHidden = 1 ORDER BY ColIndex"),
                      {gridCode});
}

}   // namespace qorv
