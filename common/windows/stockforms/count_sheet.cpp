/*
 * Turns a count's lines into a printable sheet whose count columns are left for handwriting.
 * buildCountSheet() drives the rest: it fills a temporary grid, copies that into the preview's
 * grid with the handwritten columns marked blank, and then has the pages laid out under the header
 * lines.
 */
#include "common/windows/stockforms/count_sheet.h"

#include "common/forms/print/preview_window.h"
#include "platform/grid/grid.h"

namespace qorv {

QList<PrintLine> countSheetHeaderLines(const CountSheetHeader& h)
{
    // Shorter labels carry leading blanks so that each takes the room of four Chinese characters
    // and a colon. With the padded values this keeps the columns of the three lines aligned.
    const QString indent(5, QLatin1Char(' '));
    return {
        {indent + QStringLiteral("盘点单号:") + PadToWidth(h.billNum.trimmed(), 30) + QStringLiteral("    仓库:")
             + PadToWidth(h.warehouse.trimmed(), 30) + QStringLiteral("盘点日期:") + PadToWidth(h.date.trimmed(), 30),
         0},
        {indent + QStringLiteral("    部门:") + PadToWidth(h.dept.trimmed(), 30) + QStringLiteral("入库类别:")
             + PadToWidth(h.inClass.trimmed(), 30) + QStringLiteral("出库类别:") + PadToWidth(h.outClass.trimmed(), 30),
         0},
        {indent + QStringLiteral("  经手人:") + PadToWidth(h.person.trimmed(), 30) + QStringLiteral("项目名称:")
             + PadToWidth(h.project.trimmed(), 30) + QStringLiteral("    备注:") + PadToWidth(h.remark.trimmed(), 60),
         0},
        {QString(), 0},
    };
}

void countSheetGrid(const QVector<StockLine>& lines, Grid& grid)
{
    const struct
    {
        const char* title;
        int width;
    } columns[] = {{"物料编码", 1000}, {"物料名称", 1500},    {"规格型号", 1000}, {"单位", 450},
                   {"货区", 650},      {"批号", 750},         {"等级", 450},      {"盘点数量", 900},
                   {"辅助单位", 650},  {"辅助盘点数量", 900}, {"盈亏原因", 1150}};   // one A4 width
    // The widths add up to 9400; a column made wider has to take its room from another to stay on
    // one page width.
    const int cols = int(std::size(columns));
    grid.setCols(cols);
    grid.setFixedRows(1);
    grid.setRows(1 + int(lines.size()));
    for (int c = 0; c < cols; ++c) {
        grid.setTextMatrix(0, c, QString::fromUtf8(columns[c].title));
        grid.setColWidth(c, columns[c].width);
    }
    for (int i = 0; i < lines.size(); ++i) {
        const StockLine& l = lines.at(i);
        // Must keep the order and number of the columns above, as cells are matched by position.
        const QStringList cells = {
            l.material,  l.materialName, l.model,        l.unitName, l.areaName, l.batch,
            l.gradeName, QString(),      l.assiUnitName, QString(),  QString()};   // counts filled in by hand
        for (int c = 0; c < cols; ++c)
            grid.setTextMatrix(1 + i, c, cells.at(c));
    }
}

GridPrintResult buildCountSheet(DY_Tybbyldy& preview, const QVector<StockLine>& lines, const CountSheetHeader& h,
                                const PageSetup& settings)
{
    Grid lineGrid;
    countSheetGrid(lines, lineGrid);
    CopyGridOptions blank;
    blank.blank = true;
    // Zero-based positions in countSheetGrid()'s columns; they have to move along when a column is
    // added or reordered there.
    blank.blankColumns[0] = 7;    // counted quantity
    blank.blankColumns[1] = 9;    // counted auxiliary quantity
    blank.blankColumns[2] = 10;   // cause
    CopyGridForPrint(lineGrid, preview.DyylGrid(), blank);
    return BuildGridPrint(preview, settings, countSheetTitle, countSheetHeaderLines(h), {});
}

}   // namespace qorv
