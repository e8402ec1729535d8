// Text routines of the warehouse frame without a database: the symbol key
// filter on code-page key codes, print widths in double-byte positions, the
// cell cleaning of the table texts and the print copy of a list grid.

#include <QTest>

#include "common/forms/print/grid_print.h"
#include "common/documents/stock/input_routines.h"
#include "platform/grid/grid.h"

using namespace qorv;

// Checks pure text and grid helpers by comparing their results with fixed expected values. Qt Test
// runs the private slots as test functions; where a slot has a twin ending in _data, that twin
// fills a table first and the slot then runs once per row, reading the columns by name. The slots
// share no members, so each can run alone. The grid case builds its own source grid, copies it and
// compares the copy cell by cell.
class TstStockText : public QObject
{
    Q_OBJECT

private slots:
    void blockSymbolKey_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("kept");
        QTest::newRow("space") << 32 << false;
        QTest::newRow("apostrophe") << 39 << false;
        QTest::newRow("(") << 40 << true;
        QTest::newRow(")") << 41 << true;
        QTest::newRow("*") << 42 << false;
        QTest::newRow(".") << 46 << false;
        QTest::newRow("/") << 47 << true;
        QTest::newRow("0") << 48 << true;
        QTest::newRow(":") << 58 << false;
        QTest::newRow("@") << 64 << false;
        QTest::newRow("A") << 65 << true;
        QTest::newRow("[") << 91 << true;
        QTest::newRow("^") << 94 << false;
        QTest::newRow("_") << 95 << true;
        QTest::newRow("`") << 96 << false;
        QTest::newRow("{") << 123 << true;
        QTest::newRow("|") << 124 << false;
        QTest::newRow("~") << 126 << false;
        QTest::newRow("backspace") << 8 << true;
        QTest::newRow("enter") << 13 << true;
        QTest::newRow("yen") << 165 << false;
        QTest::newRow("division") << 247 << false;
        // Subtracting 0x10000 gives the double-byte code as a negative signed 16-bit value: 0xA3A1
        // is 41889, so this row passes -23647. The next row passes the same code as a positive
        // number, and both forms must be refused.
        QTest::newRow("full-width !") << (0xA3A1 - 0x10000) << false;
        QTest::newRow("full-width ! unsigned") << 0xA3A1 << false;
        QTest::newRow("full-width ,") << (0xA3AC - 0x10000) << false;
        QTest::newRow("ideographic full stop") << (0xA1A3 - 0x10000) << false;
        QTest::newRow("ellipsis") << (0xA1AD - 0x10000) << false;
        QTest::newRow("full-width colon") << (0xA3BA - 0x10000) << true;
        QTest::newRow("full-width (") << (0xA3A8 - 0x10000) << true;
        // -10544 is 0xD6D0 - 0x10000, the double-byte code of this character, so ordinary Chinese
        // text must get through.
        QTest::newRow("中") << -10544 << true;
    }
    void blockSymbolKey()
    {
        QFETCH(int, code);
        QFETCH(bool, kept);
        // The filter changes its argument, so it gets a copy and code stays intact for the
        // comparison. A refused key must come back as 0, a kept one unchanged.
        int k = code;
        QCOMPARE(BlockSymbolKey(k), kept);
        QCOMPARE(k, kept ? code : 0);
    }

    void cutToWidth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("positions");
        QTest::newRow("cut") << "abcdef" << 5 << "abcde" << 5;
        // The first three characters take 2 + 2 = 4 positions; the next needs two more and would
        // reach 6, past 5. It is dropped whole, so the result is 4 rather than 5.
        QTest::newRow("double-byte straddles") << "ab纸箱" << 5 << "ab纸" << 4;
        QTest::newRow("fits") << "abc" << 5 << "abc" << 3;
        QTest::newRow("empty") << "" << 5 << "" << 0;
        QTest::newRow("exactly") << "纸箱" << 4 << "纸箱" << 4;
    }
    void cutToWidth()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, kept);
        QFETCH(int, positions);
        // The call shortens text in place and returns the positions used, so it has to run before
        // text is compared.
        QCOMPARE(CutToWidth(text, width), positions);
        QCOMPARE(text, kept);
    }

    void padToWidth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("padded");
        QTest::newRow("one double-byte") << "ab纸" << 6 << "ab纸  ";
        QTest::newRow("too wide, even") << "ab纸箱盒" << 6 << "ab纸箱盒";
        // Outer blanks are trimmed before padding: one character remains and five blanks bring it
        // to 6.
        QTest::newRow("blanks around") << " x " << 6 << "x     ";
        QTest::newRow("empty") << "" << 6 << "      ";
        // Text wider than the field is expected back whole. Here it fills 6 positions and still
        // gains one blank, the difference between the width 5 and the 4 positions that fit without
        // splitting a character.
        QTest::newRow("too wide, straddling") << "ab纸箱" << 5 << "ab纸箱 ";
        QTest::newRow("negative width") << "ab" << -1 << "ab";
    }
    void padToWidth()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, padded);
        QCOMPARE(PadToWidth(text, width), padded);
    }

    // The semicolon turns into its full-width form, while the vertical bar is removed without a
    // replacement.
    void cleanCellText() { QCOMPARE(EscapeTableText(QStringLiteral("a;b|c;d")), QStringLiteral("a；bc；d")); }

    // What the list shows goes to the print copy: hidden columns and rows,
    // blank rows and blank title rows stay behind, check-box cells become
    // marks, and the empty count sheet blanks its columns' data cells.
    void copyGridForPrint()
    {
        Grid list;
        list.setCols(4);
        list.setFixedRows(2);
        list.setRows(7);
        list.setColWidth(0, 900);
        list.setColWidth(2, 1500);
        list.setColHidden(1, true);
        list.setColAlignment(2, Grid::AlignRightTop);
        list.setColFormat(2, QStringLiteral("#,##0.00"));
        list.setColDataType(3, Grid::DataTypeBoolean);
        const QStringList titles = {"物料", "隐藏", "数量", "检验"};
        // Titles go only into row 1. Fixed row 0 stays empty, which is why the copy is expected to
        // have a single fixed row.
        for (int c = 0; c < 4; ++c)
            list.setTextMatrix(1, c, titles[c]);
        const QStringList cells[] = {{"纸", "x", "1", "True"},
                                     {"  ", " ", "", ""},
                                     {"墨", "x", "2", "0"},
                                     {"胶", "x", "3", "-1"},
                                     {"藏", "x", "4", "1"}};
        // Data starts at row 2, below the fixed rows, so cells[1] with nothing but blanks lands in
        // row 3 and cells[4] in row 6, which is hidden next.
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 4; ++c)
                list.setTextMatrix(2 + r, c, cells[r][c]);
        list.setRowHidden(6, true);
        list.setRowHeight(4, 400);

        Grid copy;
        CopyGridForPrint(list, copy);
        // Dropping list column 1 shifts the later ones left: list columns 0, 2 and 3 become copy
        // columns 0, 1 and 2.
        QCOMPARE(copy.cols(), 3);
        QCOMPARE(copy.rows(), 4);   // title row 1, lines 纸, 墨, 胶
        QCOMPARE(copy.fixedRows(), 1);
        QCOMPARE(copy.colWidth(1), 1500);
        QCOMPARE(copy.colAlignment(1), int(Grid::AlignRightTop));
        QCOMPARE(copy.colFormat(1), QStringLiteral("#,##0.00"));
        QCOMPARE(copy.textMatrix(0, 2), QStringLiteral("检验"));
        // "True" and "-1" both count as checked and give the mark; "0" gives an empty cell.
        QCOMPARE(copy.textMatrix(1, 2), QStringLiteral("√"));
        QCOMPARE(copy.textMatrix(2, 2), QString());
        QCOMPARE(copy.textMatrix(3, 2), QStringLiteral("√"));
        // The height set on list row 4 must follow its line to copy row 2, since one title row and
        // the blank row 3 are gone.
        QCOMPARE(copy.rowHeight(2), 400);

        CopyGridOptions blank;
        blank.blank = true;
        // The entry is a column number of the list, not of the copy: 2 is the quantity column,
        // found at index 1 in the copy. The same copy grid is filled again, so the second call
        // must replace the earlier contents.
        blank.blankColumns[0] = 2;
        CopyGridForPrint(list, copy, blank);
        QCOMPARE(copy.textMatrix(0, 1), QStringLiteral("数量"));
        QCOMPARE(copy.textMatrix(1, 1), QString());
        QCOMPARE(copy.textMatrix(1, 0), QStringLiteral("纸"));
    }
};

// Supplies main() and runs the slots. The moc include below is needed because a Q_OBJECT class is
// declared in a .cpp file.
QTEST_MAIN(TstStockText)
#include "tst_stock_text.moc"
