#pragma once

// The layout rows of a stock document window: its header boxes, three columns of 300-twip boxes
// placed by column and row, and its line grid with the code and flag columns 1-9 left of
// BeginCol 10. The windows' modules give their own boxes and columns as tables.
//
//   const qorv::account::StockFormBox boxes[] = {{0, "入库日期", 0, 1, 7, 10, 1, 2}, ...};
//   qorv::account::stockFormBoxes(conn, group, boxes);
//   qorv::account::stockFormGrid(conn, group, columns);

#include <QString>

#include <span>

namespace qorv {
class Connection;
}

namespace qorv::account {

struct StockFormBox {
    int index;
    const char *caption;
    int place;          // column * 10 + row
    int enabled, dataType, length, notAllowEmpty, judgeType;
    const char *check = nullptr, *codeField = nullptr, *nameField = nullptr, *error = nullptr, *lookup = nullptr;
};

// The boxes in tab order as given; a code box (one with a check) shows the name and keeps the code.
void stockFormBoxes(Connection &conn, const QString &group, std::span<const StockFormBox> boxes);

struct StockFormColumn {
    const char *key, *title, *field;
    int width, edit, dataType, sum, hidden, notAllowEmpty;
    const char *emptyMessage = nullptr;
};

// The grid settings (BeginCol 10, one spare row, the sum row) and the columns from place 1; a
// numeric column (data type 8 and up) is right-aligned, formatted and empty at zero.
void stockFormGrid(Connection &conn, const QString &group, std::span<const StockFormColumn> columns);

} // namespace qorv::account
