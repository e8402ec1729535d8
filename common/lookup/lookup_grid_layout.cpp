#include "common/lookup/lookup_grid_layout.h"

#include "platform/db/connection.h"
#include "platform/grid/grid.h"

#include <QColor>
#include <cmath>

namespace qorv {

int LookupLayout::findColumn(const QString &colIndex) const
{
    for (int c = 0; c < columns.size(); ++c)
        if (columns.at(c).colIndex == colIndex)
            return c;
    return 0;
}

QString lookupColumnFormat(bool colFormat, int intLength, int deciLength, int dataType, const NumberDecimals &decimals)
{
    const auto zeros = [](int n) { return QString(qMax(0, n), QLatin1Char('0')); };
    QString f;
    if (colFormat) {
        f = intLength != 0 ? QStringLiteral("#,##0.") + zeros(deciLength) : QStringLiteral("#,##0.00");
        switch (dataType) {
        case 3: case 4: f = QStringLiteral("###,###"); break;
        case 8: case 11: f = QStringLiteral("#,##0.") + zeros(decimals.amount); break;
        case 5: case 6: case 9: case 12: f = QStringLiteral("#,##0.") + zeros(decimals.quantity); break;
        case 10: f = QStringLiteral("#,##0.") + zeros(decimals.price); break;
        default: break;
        }
    } else if (intLength != 0) {
        f = (dataType == 3 || dataType == 4) ? QStringLiteral("######") : QStringLiteral("##0.") + zeros(deciLength);
    }
    if (dataType == 7)
        f = QStringLiteral("yyyy-mm-dd");
    return f;
}

LookupLayout SetUpLookupGrid(Connection &conn, Grid &grid, const QString &gridCode, const NumberDecimals &decimals)
{
    LookupLayout layout;
    const RecordSet rs = conn.query(QStringLiteral("SELECT * FROM xt_grid WHERE Grid_Code = ? ORDER BY ColId"),
                                    {gridCode});
    if (rs.isEmpty())
        return layout;
    layout.loaded = true;
    const Row s = rs.first();
    layout.beginCol = qMax(0, s.toInt("BeginCol"));
    layout.dataRowHeight = s.toDouble("DataRowHeight");
    layout.keepDataRows = s.toInt("KeepDataRows");
    layout.assistantRows = s.toInt("AssistantRows");
    layout.saveHelpWidth = s.toBool("SaveHelpWidth_Flag");
    layout.deleteRowAsk = s.toBool("DeleteRowAsk_Flag");
    layout.showSumGrid = s.toBool("ShowSumGrid_Flag");
    layout.fixRows = qMax(1, s.toInt("FixRows"));
    const int fixCols = qMax(0, s.toInt("FixCols"));
    const int fixRowHeight = int(std::lround(s.toDouble("FixRowHeight")));
    const int colCount = layout.beginCol + rs.count() - 1;
    layout.columns.resize(colCount);

    QVector<int> widths(colCount, 0), aligns(colCount, 0);
    QVector<QString> formats(colCount);
    QVector<QStringList> titles(colCount, QStringList(layout.fixRows, QString()));
    for (int k = 1; k < rs.count(); ++k) {
        const Row r = rs.row(k);
        const int c = layout.beginCol + k - 1;
        LookupColumn &col = layout.columns[c];
        widths[c] = int(std::lround(r.toDouble("ColWidth")));
        titles[c][0] = r.string("ColTitle1").trimmed();
        if (layout.fixRows >= 2)
            titles[c][1] = r.string("ColTitle2").trimmed();
        col.intLength = r.toInt("Text_Int_Length");
        col.deciLength = r.toInt("Text_Deci_Length");
        col.dataType = r.toInt("Text_Data_Type");
        formats[c] = lookupColumnFormat(r.toBool("ColFormat"), col.intLength, col.deciLength, col.dataType, decimals);
        aligns[c] = r.toInt("ColAlignment");
        col.edit = r.toBool("Edit_Flag");
        col.help = r.toBool("Help_Flag");
        col.combo = r.toBool("Combo_Flag");
        col.sum = r.toBool("ColSum_Flag");
        col.zeroEmpty = r.toBool("Zero_Empty_Flag");
        col.boolean = r.toBool("BooleanFlag");
        col.length = r.toInt("Text_Length");
        col.notAllowEmpty = r.toInt("NotAllowEmpty_Type");
        col.helpType = r.toInt("Help_Type");
        col.helpReturnValue = r.toInt("HelpReturnValue");
        col.colIndex = r.string("ColIndex").trimmed();
        col.emptyMessage = r.string("EmptyMessage").trimmed();
        col.helpCode = r.string("Help_Code").trimmed();
        col.fieldsName = r.string("FieldsName").trimmed();
        col.comboCode = r.string("Combo_Code").trimmed();
    }

    grid.setBackColorFixed(QColor(192, 224, 255));
    grid.setCols(qMax(1, colCount));
    grid.setRows(layout.fixRows);
    grid.setFixedRows(layout.fixRows);
    grid.setFixedCols(qMin(fixCols, qMax(0, colCount - 1)));
    grid.setAllowUserResizing(Grid::ResizeBoth);
    grid.setSelectionMode(Grid::SelectionByRow);
    grid.setWordWrap(true);
    for (int r = 0; r < layout.fixRows; ++r) {
        grid.setMergeRow(r, true);
        if (fixRowHeight > 0)
            grid.setRowHeight(r, fixRowHeight);
        for (int c = 0; c < colCount; ++c)
            grid.setTextMatrix(r, c, titles.at(c).at(r));
    }
    for (int c = 0; c < colCount; ++c) {
        grid.setColWidth(c, widths.at(c));
        grid.setColAlignment(c, aligns.at(c));
        if (!formats.at(c).isEmpty())
            grid.setColFormat(c, formats.at(c));
        grid.setFixedAlignment(c, Grid::AlignCenterCenter);
        if (layout.columns.at(c).boolean)
            grid.setColDataType(c, Grid::DataTypeBoolean);
    }
    return layout;
}

void SaveLookupColumns(Connection &conn, const Grid &grid, const QString &gridCode)
{
    try {
        Transaction tx(conn);
        const RecordSet rs = conn.query(
            QStringLiteral("SELECT ColIndex, ColTitle1, ColTitle2, BeginCol FROM xt_grid WHERE Grid_Code = ? ORDER BY ColId"),
            {gridCode.trimmed()});
        if (rs.isEmpty())
            return;
        const int beginCol = qMax(0, rs.first().toInt("BeginCol"));
        const int headerRows = grid.fixedRows();
        for (int k = 1; k < rs.count(); ++k) {
            const Row r = rs.row(k);
            const QString t1 = r.string("ColTitle1").trimmed();
            const QString t2 = r.string("ColTitle2").trimmed();
            for (int c = beginCol; c < grid.cols(); ++c) {
                bool match = grid.textMatrix(0, c).trimmed() == t1;
                if (match && headerRows > 1)
                    match = grid.textMatrix(1, c).trimmed() == t2;
                if (!match)
                    continue;
                conn.tryExec(QStringLiteral("UPDATE xt_grid SET ColId = ?, ColWidth = ? WHERE Grid_Code = ? AND ColIndex = ?"),
                             {c - beginCol + 1, grid.colWidth(c), gridCode.trimmed(), r.string("ColIndex")});
                break;
            }
        }
        tx.commit();
    } catch (const std::exception &) {
        // The widths are a convenience: a failure leaves the stored ones.
    }
}

} // namespace qorv
