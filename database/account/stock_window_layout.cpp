#include "database/account/stock_window_layout.h"

#include "database/account/seed_rows.h"

#include "platform/db/connection.h"

namespace qorv::account {

void stockWindowLayout(Connection& conn, const char* billCode, const char* code, const char* title, int formHeight,
                       const QVector<StockWindowBox>& boxes, const QVector<StockWindowColumn>& columns, int beginCol)
{
    const QString group = QString::fromLatin1(code);
    conn.exec("INSERT INTO xt_BillDesign (BillCode, BillName, BillTitle, system_code, FormHeight, FormWidth, "
              "Text_Group_Code, Grid_Code, Print_Code) VALUES (?, ?, ?, 'kf', ?, 13200, ?, ?, ?)",
              {QString::fromLatin1(billCode), QString::fromUtf8(title), QString::fromUtf8(title), formHeight, group,
               group, group});
    documentPageSetup(conn, code, title);
    const int cols[] = {1100, 5300, 9500};
    int tab = 0;
    for (const StockWindowBox& b : boxes)
        textBox(conn, group,
                {.index = b.index,
                 .caption = QString::fromUtf8(b.caption),
                 .enabled = b.enabled,
                 .tabIndex = tab++,
                 .left = cols[b.place / 10],
                 .top = 1100 + (b.place % 10) * 360,
                 .width = 2600,
                 .height = 300,
                 .dataType = b.dataType,
                 .length = b.length,
                 .notAllowEmpty = b.notAllowEmpty,
                 .helpFlag = b.lookup || b.judgeType == 2,
                 .helpType = b.judgeType == 2,
                 .helpCode = utf8OrNull(b.lookup),
                 .judgeType = b.judgeType,
                 .judgeBase = utf8OrNull(b.check),
                 .errorMessage = utf8OrNull(b.error),
                 .codeField = utf8OrNull(b.codeField),
                 .nameField = utf8OrNull(b.nameField),
                 .showCodeName = 1});
    gridSettings(conn, group,
                 {.beginCol = beginCol, .assistantRows = 1, .saveHelpWidth = 1, .deleteRowAsk = 1, .showSum = 1});
    int id = 1;
    for (const StockWindowColumn& c : columns) {
        const bool number = c.dataType >= 8;
        gridColumn(conn, group,
                   {.key = c.key,
                    .id = id++,
                    .title = QString::fromUtf8(c.title),
                    .field = QString::fromLatin1(c.field),
                    .width = c.width,
                    .defaultWidth = c.width,
                    .hidden = c.hidden,
                    .alignment = number ? kAlignRight : 0,
                    .format = number,
                    .dataType = c.dataType,
                    .length = number ? 16 : 50,
                    .edit = c.edit,
                    .sum = c.sum,
                    .zeroEmpty = number,
                    .notAllowEmpty = c.notAllowEmpty,
                    .emptyMessage = utf8OrNull(c.emptyMessage)});
    }
}

void queryWindowBoxes(Connection& conn, const QString& group, const QVector<QueryWindowBox>& boxes)
{
    int tab = 0;
    for (const QueryWindowBox& b : boxes)
        textBox(conn, group,
                {.index = b.index,
                 .tabIndex = tab++,
                 .height = 300,
                 .dataType = b.dataType,
                 .length = b.dataType == 7 ? 10 : 50,
                 .helpFlag = b.lookup || b.judgeType == 2,
                 .helpType = b.judgeType == 2,
                 .helpCode = utf8OrNull(b.lookup),
                 .judgeType = b.judgeType,
                 .judgeBase = utf8OrNull(b.check),
                 .errorMessage = utf8OrNull(b.error),
                 .codeField = utf8OrNull(b.codeField),
                 .nameField = utf8OrNull(b.nameField),
                 .showCodeName = b.judgeType == 1 ? 1 : 0});
}

}   // namespace qorv::account
