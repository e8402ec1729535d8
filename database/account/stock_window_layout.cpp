/*
 * Turns lists of box and column descriptions into the stored layout of a stock document window.
 * One code ties the parts together: stockWindowLayout() uses it as text group, grid and print
 * code, so the design, page setup, boxes and lines it writes belong to the same window. The box
 * and grid steps can also be called alone. Nothing is kept between calls; results go out through
 * the given connection.
 */
#include "database/account/stock_window_layout.h"

#include "database/account/seed_rows.h"

#include "platform/db/connection.h"

namespace qorv::account {

void stockWindowLayout(Connection& conn, const char* billCode, const char* code, const char* title, int formHeight,
                       const QVector<StockWindowBox>& boxes, const QVector<StockWindowColumn>& columns, int beginCol)
{
    const QString group = QString::fromLatin1(code);
    billDesign(conn,
               {QString::fromLatin1(billCode), QString::fromUtf8(title), QString::fromUtf8(title), "kf", formHeight,
                group, group, group});
    documentPageSetup(conn, code, title);
    stockWindowBoxes(conn, group, boxes);
    stockWindowGrid(conn, group, beginCol, columns);
}

void stockWindowGrid(Connection& conn, const QString& grid, int beginCol, const QVector<StockWindowColumn>& columns)
{
    gridSettings(conn, grid,
                 {.beginCol = beginCol, .assistantRows = 1, .saveHelpWidth = 1, .deleteRowAsk = 1, .showSum = 1});
    gridColumns(conn, grid, columns, [](const StockWindowColumn& c) {
        return figureColumn({.key = c.key,
                             .title = QString::fromUtf8(c.title),
                             .field = QString::fromLatin1(c.field),
                             .width = c.width,
                             .defaultWidth = c.width,
                             .hidden = c.hidden,
                             .dataType = c.dataType,
                             .edit = c.edit,
                             .helpFlag = c.lookup ? 1 : 0,
                             .helpCode = utf8OrNull(c.lookup),
                             .sum = c.sum,
                             .notAllowEmpty = c.notAllowEmpty,
                             .emptyMessage = utf8OrNull(c.emptyMessage)});
    });
}

QVector<StockWindowColumn> withMaterialColumns(const QVector<StockWindowColumn>& rest)
{
    // Only the code column is editable and required; the other three are read-only. Keys are not
    // renumbered, so `rest` has to bring its own, continuing after "004".
    QVector<StockWindowColumn> columns {
        {"001", "物料编码", "MNumber", 1300, 1, 0, 0, 0, 1, "物料编码不能为空!"},
        {"002", "物料名称", "MName", kNameWidth, 0, 0, 0, 0, 0},
        {"003", "规格型号", "Model", kNameWidth, 0, 0, 0, 0, 0},
        {"004", "计量单位", "PrimaryUnitName", kNameWidth, 0, 0, 0, 0, 0},
    };
    return columns + rest;
}

void stockWindowBoxes(Connection& conn, const QString& group, const QVector<StockWindowBox>& boxes)
{
    // Left edges of the three columns. `place` has to lie in 0-29, because its tens pick an entry
    // here and its units the row: 12 gives left 5300 and top 1100 + 2 * 360 = 1820.
    const int cols[] = {1100, 5300, 9500};
    int tab = 0;
    for (const StockWindowBox& b : boxes) {
        TextBox box = headerBoxAt(b, tab++, cols[b.place / 10], 1100 + (b.place % 10) * 360, 2600);
        box.showCodeName = b.showCodeName;
        textBox(conn, group, judgedBox(box, b));
    }
}

void queryWindowBoxes(Connection& conn, const QString& group, const QVector<QueryWindowBox>& boxes)
{
    int tab = 0;
    // Hidden boxes use up a tab index too, so hiding one leaves the numbers of the others
    // unchanged.
    for (const QueryWindowBox& b : boxes)
        textBox(conn, group,
                judgedBox({.index = b.index,
                           .visible = b.hidden ? 0 : 1,
                           .tabIndex = tab++,
                           .height = 300,
                           .dataType = b.dataType,
                           .length = b.dataType == 7 ? 10 : 50,
                           .showCodeName = b.judgeType == 1 && !b.showsCode ? 1 : 0},
                          b));
}

}   // namespace qorv::account
