/*
 * Turns the compact box and column tables of a stock document window into full textBox and
 * gridColumn rows, written through the caller's connection under one group. Values shared by all
 * such windows are fixed here, so a change reaches each window seeded through these functions.
 */
#include "database/account/stock_form_seeds.h"

#include "database/account/seed_rows.h"

namespace qorv::account {

void stockFormBoxes(Connection &conn, const QString &group, std::span<const StockFormBox> boxes)
{
    // Place 12 gives column 1, row 2: left 5300, top 1100 + 2 * 360 = 1820. Place must stay within
    // 0 to 29, as there are three columns.
    const int cols[] = {1100, 5300, 9500};
    int tab = 0;
    for (const StockFormBox &b : boxes)
        textBox(conn, group,
                {.index = b.index, .caption = QString::fromUtf8(b.caption), .enabled = b.enabled, .tabIndex = tab++,
                 .left = cols[b.place / 10], .top = 1100 + (b.place % 10) * 360, .width = 2600, .height = 300,
                 .dataType = b.dataType, .length = b.length, .notAllowEmpty = b.notAllowEmpty,
                 .helpFlag = b.lookup || b.judgeType == 2, .helpType = b.judgeType == 2, .helpCode = utf8OrNull(b.lookup),
                 .judgeType = b.judgeType, .judgeBase = utf8OrNull(b.check), .errorMessage = utf8OrNull(b.error),
                 .codeField = utf8OrNull(b.codeField), .nameField = utf8OrNull(b.nameField), .showCodeName = 1});
}

void stockFormGrid(Connection &conn, const QString &group, std::span<const StockFormColumn> columns)
{
    gridSettings(conn, group, {.beginCol = 10, .assistantRows = 1, .saveHelpWidth = 1, .deleteRowAsk = 1, .showSum = 1});
    // Ids follow table order, and hidden columns take one too, so inserting a column shifts the
    // ids after it.
    int id = 1;
    for (const StockFormColumn &c : columns) {
        // Also picks the length: 16 for numbers, 50 otherwise.
        const bool number = c.dataType >= 8;
        gridColumn(conn, group,
                   {.key = c.key, .id = id++, .title = QString::fromUtf8(c.title), .field = QString::fromLatin1(c.field),
                    .width = c.width, .defaultWidth = c.width, .hidden = c.hidden,
                    .alignment = number ? kAlignRight : 0, .format = number, .dataType = c.dataType,
                    .length = number ? 16 : 50, .edit = c.edit, .sum = c.sum, .zeroEmpty = number,
                    .notAllowEmpty = c.notAllowEmpty, .emptyMessage = utf8OrNull(c.emptyMessage)});
    }
}

} // namespace qorv::account
