/*
 * Turns short descriptions of windows, grids, lookups and print layouts into rows of the account
 * template's settings tables. Callers pass compact structs; the helpers fill in the rest, work out
 * positions and flags, and hand a full record to a small function that holds the INSERT. The
 * inserts don't check for an existing row, so a caller that may meet one goes through the variants
 * that look first. Order matters for printing: the print layout reads the box captions back from
 * the database, so the boxes of a group must be written before it. The report writer at the end
 * keeps running counters, so its call order ends up in the data.
 */
#include "database/account/seed_rows.h"

#include "platform/db/connection.h"

#include <algorithm>
#include <cmath>

namespace qorv::account {

// A null pointer becomes an empty QVariant, while "" stays an empty string, so the two remain
// distinct in the row. Meant for ASCII names such as column names: Chinese text read as Latin-1
// would turn into one wrong character per byte.
QVariant latin1OrNull(const char* text) { return text ? QVariant(QString::fromLatin1(text)) : QVariant(); }

// The counterpart for captions, messages and other text that may hold Chinese; null and "" are
// kept apart in the same way.
QVariant utf8OrNull(const char* text) { return text ? QVariant(QString::fromUtf8(text)) : QVariant(); }

// The group and index together identify a box: printLayout finds a caption again by this pair, so
// an index must not repeat within its group.
void textBox(Connection& conn, const QString& group, const TextBox& b)
{
    // The 26 values bind by position. A column added to the list needs its placeholder and its
    // value at the same place, or all the later values shift into the wrong columns.
    conn.exec("INSERT INTO Xt_text_input (Text_Group_Code, text_index, text_name, Visible, Enabled, TabIndex, "
              "TextLeft, TextTop, TextWidth, TextHeight, text_data_type, text_length, text_int_length, "
              "text_deci_length, NotAllowEmpty_Type, help_flag, help_type, help_code, Help_ManuFlag, judge_type, "
              "judge_base, Judge_Time, error_message, text_field_code, text_field_name, show_code_name) "
              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {group,           b.index,        b.caption,   b.visible,   b.enabled,     b.tabIndex,  b.left,
               b.top,           b.width,        b.height,    b.dataType,  b.length,      b.intLength, b.deciLength,
               b.notAllowEmpty, b.helpFlag,     b.helpType,  b.helpCode,  b.helpManual,  b.judgeType, b.judgeBase,
               b.judgeTime,     b.errorMessage, b.codeField, b.nameField, b.showCodeName});
}

// noText is the value stored wherever a description has a null text, so the caller decides between
// NULL and, say, an empty string. A negative helpType means the box has no lookup: the flag is
// then off and the type is stored as 0. A showCodeName of 0 or more is taken as given; a negative
// one is derived, and is on when codeField is neither null nor "".
void cardBoxes(Connection& conn, const QString& group, const QVector<CardBox>& boxes, const QVariant& noText)
{
    auto text = [&noText](const char* s) { return s ? QVariant(QString::fromUtf8(s)) : noText; };
    for (const CardBox& b : boxes)
        textBox(conn, group,
                {.index = b.index,
                 .caption = b.caption,
                 .visible = b.visible,
                 .tabIndex = b.tabIndex,
                 .left = b.left,
                 .top = b.top,
                 .width = b.width,
                 .height = 300,
                 .dataType = b.dataType,
                 .length = b.length,
                 .notAllowEmpty = b.notAllowEmpty,
                 .helpFlag = b.helpType >= 0,
                 .helpType = qMax(b.helpType, 0),
                 .helpCode = text(b.helpCode),
                 .judgeType = b.judgeType,
                 .judgeBase = text(b.judgeBase),
                 .judgeTime = b.judgeTime,
                 .errorMessage = text(b.errorMessage),
                 .codeField = text(b.codeField),
                 .nameField = text(b.nameField),
                 .showCodeName = b.showCodeName >= 0 ? b.showCodeName : b.codeField && *b.codeField});
}

// Lays the boxes out row by row in the order of the list, not by their index. The index stays the
// box's identity, so boxes can be moved on the window by reordering the list alone. columns must
// be at least 1, since it divides the position.
void documentBoxes(Connection& conn, const QString& group, const QVector<DocumentBox>& boxes, int columns, int left,
                   int top)
{
    int tab = 0;
    for (const DocumentBox& b : boxes) {
        const bool date = b.dataType == 7;
        // Columns are 4200 apart and rows 360. With 3 columns starting at 1100, 1100, the second
        // box (tab 1) lands at 5300, 1100 and the fourth (tab 3) starts the next row at 1100,
        // 1460.
        TextBox box = headerBoxAt(b, tab, left + (tab % columns) * 4200, top + (tab / columns) * 360, 2600);
        // Code and name can be shown together only when a check query exists and names its code
        // column; a box without a check keeps just what was typed.
        box.showCodeName = b.check && b.codeField ? 1 : 0;
        // The judge type is 2 for data type 7, even if the box also has a check query, 1 for a box
        // with a check query and 0 for the rest.
        textBox(conn, group, judgedBox(box, b, date ? 2 : (b.check ? 1 : 0)));
        ++tab;
    }
}

// The text group, grid and print codes are the keys under which the window's other rows are
// stored, so they must match the codes given to documentBoxes, lineColumns and printLayout. The
// return window uses one code for all three. The form width is fixed at 13200; only the height
// varies.
void billDesign(Connection& conn, const BillDesign& d)
{
    conn.exec("INSERT INTO xt_BillDesign (BillCode, BillName, BillTitle, system_code, FormHeight, FormWidth, "
              "Text_Group_Code, Grid_Code, Print_Code) VALUES (?, ?, ?, ?, ?, 13200, ?, ?, ?)",
              {d.code, d.name, d.title, d.system, d.height, d.textGroup, d.grid, d.print});
}

// The settings of a whole grid sit in the same table as its columns, in the row with ColIndex
// '000'. Column keys therefore start at "001", and a grid needs this row once besides its column
// rows.
void gridSettings(Connection& conn, const QString& grid, const GridSettings& s)
{
    conn.exec("INSERT INTO xt_grid (Grid_Code, ColIndex, ColId, BeginCol, FixCols, FixRows, FixRowHeight, "
              "DataRowHeight, AssistantRows, KeepDataRows, SaveHelpWidth_Flag, DeleteRowAsk_Flag, ShowSumGrid_Flag, "
              "explorerbar, SelectRow_Flag, ColWidth) VALUES (?, '000', 0, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {grid, s.beginCol, s.fixCols, s.fixRowHeight, s.dataRowHeight, s.assistantRows, s.keepDataRows,
               s.saveHelpWidth, s.deleteRowAsk, s.showSum, s.explorerbar, s.selectRow, s.colWidth});
}

// The column width of 0 applies to the '000' settings row, not to the grid's columns, which carry
// their own widths.
GridSettings rowSelectSettings(int beginCol) { return {.beginCol = beginCol, .selectRow = 1, .colWidth = 0}; }

// freeRows goes into AssistantRows, while KeepDataRows is fixed at 15; the two are separate
// settings and changing one leaves the other alone.
GridSettings keptRowsSettings(int freeRows)
{
    return {.beginCol = 2,
            .dataRowHeight = 300,
            .assistantRows = freeRows,
            .keepDataRows = 15,
            .saveHelpWidth = 1,
            .deleteRowAsk = 1};
}

// Writes one column as given, with no defaults worked out here: alignment, format and lookup flags
// must already agree with the data type. figureColumn and the callers' lambdas see to that.
void gridColumn(Connection& conn, const QString& grid, const GridColumn& c)
{
    conn.exec("INSERT INTO xt_grid (Grid_Code, ColIndex, ColId, ColTitle1, FieldsName, ColWidth, DefaultColWidth, "
              "ColHidden, ColAlignment, ColFormat, Text_Data_Type, Text_Length, Edit_Flag, Help_Flag, Help_Type, "
              "Help_Code, HelpReturnValue, ColSum_Flag, Zero_Empty_Flag, BooleanFlag, NotAllowEmpty_Type, "
              "EmptyMessage) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {grid,
               c.key,
               c.id,
               c.title,
               c.field,
               c.width,
               c.defaultWidth,
               c.hidden,
               c.alignment,
               c.format,
               c.dataType,
               c.length,
               c.edit,
               c.helpFlag,
               c.helpType,
               c.helpCode,
               c.helpReturnValue,
               c.sum,
               c.zeroEmpty,
               c.boolean,
               c.notAllowEmpty,
               c.emptyMessage});
}

// The settings row is written first, then the columns. The alignment argument serves the columns
// that leave theirs negative; a column with its own alignment keeps it.
void listGrid(Connection& conn, const QString& grid, const QVector<ListColumn>& columns, const GridSettings& settings,
              int alignment)
{
    gridSettings(conn, grid, settings);
    gridColumns(conn, grid, columns, [alignment](const ListColumn& c) {
        // A nonzero figure serves twice: it switches the number format on and becomes the data
        // type. A column without one is stored as type 1 with the format off.
        return GridColumn {.key = c.key,
                           .title = c.title,
                           .field = latin1OrNull(c.field),
                           .width = c.width,
                           .defaultWidth = c.width,
                           .alignment = c.alignment >= 0 ? c.alignment : alignment,
                           .format = c.figure != 0,
                           .dataType = c.figure != 0 ? c.figure : 1,
                           .sum = c.sum,
                           .boolean = c.boolean};
    });
}

// Unlike listGrid, it aligns by the number flag and leaves the field name at its default. Number
// and figure are independent, so a column can be right-aligned without a number format.
void rowList(Connection& conn, const QString& grid, const QVector<RowListColumn>& columns, bool sumRow, int beginCol)
{
    gridSettings(conn, grid, {.beginCol = beginCol, .showSum = sumRow ? 1 : 0, .selectRow = 1});
    // Column ids count up from beginCol in list order: with beginCol 2 the columns get 2, 3, 4.
    // Inserting a column in the middle shifts the ids of those after it, though their keys stay.
    int id = beginCol;
    for (const RowListColumn& c : columns)
        gridColumn(conn, grid,
                   {.key = c.key,
                    .id = id++,
                    .title = QString::fromUtf8(c.title),
                    .width = c.width,
                    .alignment = c.number ? kAlignRight : kAlignLeft,
                    .format = c.figure != 0,
                    .dataType = c.figure != 0 ? c.figure : 1,
                    .sum = c.sum ? 1 : 0});
}

// Derives what follows from the data type, overwriting any alignment, format and zeroEmpty the
// caller set. Types from 8 up count as numbers: right-aligned, formatted and blank at zero. A
// length of 0 means the default, 16 for numbers and 50 for others. In the return window the
// quantity (type 9, no length) gets 16, while the goods code (type 0, length 30) keeps its 30.
GridColumn figureColumn(GridColumn column)
{
    const bool number = column.dataType >= 8;
    column.alignment = number ? kAlignRight : 0;
    column.format = number;
    if (column.length == 0)
        column.length = number ? 16 : 50;
    column.zeroEmpty = number;
    return column;
}

void entryColumns(Connection& conn, const QString& grid, const QVector<EntryColumn>& columns)
{
    gridColumns(conn, grid, columns, [](const EntryColumn& c) {
        // A negative helpType means no lookup; 0 is a real type, so it must not be used to say
        // "none".
        const bool lookup = c.helpType >= 0;
        // A lookup returns its value into the cell unless its type is 1, hence the extra test for
        // HelpReturnValue. The help code is stored as given even when the lookup is off.
        return GridColumn {.key = c.key,
                           .title = QString::fromUtf8(c.title),
                           .field = QVariant(),
                           .width = c.width,
                           .alignment = c.number ? kAlignRight : kAlignLeft,
                           .dataType = c.dataType,
                           .length = c.length,
                           .edit = c.edit,
                           .helpFlag = lookup ? 1 : 0,
                           .helpType = lookup ? c.helpType : 0,
                           .helpCode = utf8OrNull(c.helpCode),
                           .helpReturnValue = lookup && c.helpType != 1 ? 1 : 0,
                           .zeroEmpty = c.zeroEmpty,
                           .notAllowEmpty = c.notAllowEmpty,
                           .emptyMessage = utf8OrNull(c.emptyMessage)};
    });
}

// For the entry lines of documents. Here a non-null lookup code, not the help type, turns the
// lookup on, and figureColumn then fills in alignment, format and default length, so descriptions
// need only the data type.
void lineColumns(Connection& conn, const QString& grid, const QVector<LineColumn>& columns)
{
    gridColumns(conn, grid, columns, [](const LineColumn& c) {
        return figureColumn({.key = c.key,
                             .title = c.title,
                             .field = QVariant(),
                             .width = c.width,
                             .defaultWidth = c.width,
                             .dataType = c.dataType,
                             .length = c.length,
                             .edit = c.edit,
                             .helpFlag = c.lookup != nullptr,
                             .helpType = c.helpType,
                             .helpCode = utf8OrNull(c.lookup),
                             .sum = c.sum,
                             .notAllowEmpty = c.notAllowEmpty,
                             .emptyMessage = utf8OrNull(c.emptyMessage)});
    });
}

// The code and name fields are fixed to the column keys '001' and '002', so a lookup's grid must
// list its code column first and its name column second under those keys. For the delivery note
// lookup these are the note number and its date.
void lookupRow(Connection& conn, const QString& helpCode, const QString& grid, const QString& sql,
               const QString& caption)
{
    conn.exec(
        "INSERT INTO xt_tyhelp (help_code, grid_code, sql_string, code_field, name_field, edit_enable, help_name) "
        "VALUES (?, ?, ?, '001', '002', 0, ?)",
        {helpCode, grid, sql, caption});
}

bool hasLookup(Connection& conn, const QString& helpCode)
{
    return conn.scalar("SELECT COUNT(*) FROM xt_tyhelp WHERE help_code = ?", {helpCode}).toInt() > 0;
}

// Counts settings and column rows alike, so a grid with any row at all is taken as present.
bool hasGrid(Connection& conn, const QString& grid)
{
    return conn.scalar("SELECT COUNT(*) FROM xt_grid WHERE Grid_Code = ?", {grid}).toInt() > 0;
}

// Adds the lookup without looking for an existing one, and uses the help code as the grid code
// too. Use lookupOnce for a lookup that several modules may bring.
void codeLookup(Connection& conn, const char* helpCode, const char* caption, const QString& sql, const char* codeTitle,
                const char* codeField, const char* nameTitle, const char* nameField, const GridSettings& settings,
                int alignment)
{
    const QString code = QString::fromLatin1(helpCode);
    lookupRow(conn, code, code, sql, QString::fromUtf8(caption));
    listGrid(conn, code, {{"001", codeTitle, codeField, 1500}, {"002", nameTitle, nameField, 2500}}, settings,
             alignment);
}

// The first definition wins: a later call with the same help code but another query or other
// columns changes nothing. Modules that share a lookup should therefore describe it alike.
void lookupOnce(Connection& conn, const char* helpCode, const char* caption, const QString& sql,
                const QVector<ListColumn>& columns)
{
    const QString code = QString::fromLatin1(helpCode);
    if (hasLookup(conn, code))
        return;
    // The list's layout code is the lookup's own ("gy_person" would meet the staff window's "Gy_Person").
    const QString grid = code + QStringLiteral("_help");
    lookupRow(conn, code, grid, sql, QString::fromUtf8(caption));
    // The grid is checked on its own, because its rows may be there without the lookup; inserting
    // them again would double the columns.
    if (!hasGrid(conn, grid))
        listGrid(conn, grid, columns);
}

// Item numbers are two-digit text, "00", "01" up to "99", so sorting them as text keeps the list
// order. Reordering the items changes the number stored for each.
void comboItems(Connection& conn, const char* combo, const char* comboName, const QStringList& items)
{
    for (int i = 0; i < items.size(); ++i)
        conn.exec("INSERT INTO xt_combolist (combo_code, item_index, item_content, combo_name, System_Code) "
                  "VALUES (?, ?, ?, ?, '33')",
                  {QString::fromLatin1(combo), QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')), items[i],
                   QString::fromUtf8(comboName)});
}

void pageSetup(Connection& conn, const char* report, const char* title)
{
    conn.exec("INSERT INTO Xt_Dybbcs (bbbm, bbmc) VALUES (?, ?)",
              {QString::fromLatin1(report), QString::fromUtf8(title)});
}

// Differs from pageSetup in storing the document left margin as well; printLayout counts its
// positions from that margin.
void documentPageSetup(Connection& conn, const char* report, const char* title)
{
    conn.exec("INSERT INTO Xt_Dybbcs (bbbm, bbmc, bbzbj) VALUES (?, ?, ?)",
              {QString::fromLatin1(report), QString::fromUtf8(title), kDocumentLeftMargin});
}

// Only the report code is compared, so an existing row keeps its title and margins.
void pageSetupOnce(Connection& conn, const char* report, const char* title)
{
    if (conn.scalar("SELECT COUNT(*) FROM Xt_Dybbcs WHERE bbbm = ?", {QString::fromLatin1(report)}).toInt() == 0)
        pageSetup(conn, report, title);
}

// YNPrint is 1 on all field rows. Don't carry that over to Xt_BillGridPrint, where 1 leaves a
// column out.
void printedBox(Connection& conn, const QString& group, int index, const QString& printType, int top, int left,
                int width, int labelLeft)
{
    conn.exec("INSERT INTO Xt_BillTextPrint (text_group_code, text_index, PrintTextCode, PrintTop, PrintLeft, "
              "Printwidth, PrintLabelLeft, YNPrint) VALUES (?, ?, ?, ?, ?, ?, ?, 1)",
              {group, index, printType, top, left, width, labelLeft});
}

namespace {

// How far before its value a printed header label ends (twips).
constexpr int kPrintedLabelGap = 100;

// How wide a printed header label is (twips) in the page setup's default body font.
int printedLabelWidth(const QString& label)
{
    // The page setup's body font, 宋体 of 9 points: 180 twips a character of
    // the Chinese script, half as much for a Latin letter, digit or sign.
    double ems = 0;
    // Code points from 0x2E80 up count as a full character, the rest as half. "单据号:" with its
    // Latin colon is 3.5 characters, so 630 twips.
    for (const QChar ch : label)
        ems += ch.unicode() >= 0x2E80 ? 1 : 0.5;
    return int(std::ceil(ems * 180));
}

}   // namespace

// Writes the print positions of a document's header fields and line grid, once for each of the
// templates "default" and "plan". Fields run three to a row in the order of the list, which need
// not be the order on the window. The text group's boxes must already be stored, since the label
// widths come from their captions.
void printLayout(Connection& conn, const char* textGroup, const char* grid, const char* title,
                 const QVector<int>& fields, const QVector<const char*>& columns, const QVector<QByteArray>& planKeys)
{
    const QString group = QString::fromLatin1(textGroup);
    // The label ends a little before its value, however long its caption is: each field's
    // label width, the same for both templates.
    QVector<int> labelWidths;
    for (int index : fields)
        labelWidths << printedLabelWidth(conn.scalar("SELECT text_name FROM Xt_text_input WHERE Text_Group_Code = ? "
                                                     "AND text_index = ?",
                                                     {group, index})
                                             .toString()
                                             .trimmed()
                                         + QLatin1Char(':'));
    // The page setup's left margin is where the print begins: the labels of the first column of
    // fields and the grid start at 0, every value a little after the longest label before it.
    int firstValue = 0;
    // Steps through the first field of each row only. In the return window the longest of these
    // captions has four Chinese characters and a colon, 810 twips, so the first values start at
    // 910 and that label starts exactly at 0.
    for (int n = 0; n < labelWidths.size(); n += 3)
        firstValue = std::max(firstValue, labelWidths.at(n) + kPrintedLabelGap);
    for (const char* kind : {"default", "plan"}) {
        int n = 0;
        for (int index : fields) {
            // With first values at 910 the three columns of values start at 910, 4510 and 8110. A
            // value is 2200 wide, which leaves 1400 before the next value for the next label and
            // its gap.
            const int left = firstValue + (n % 3) * 3600;
            const int top = 1100 + (n / 3) * 330;
            printedBox(conn, group, index, QString::fromLatin1(kind), top, left, 2200,
                       left - labelWidths.at(n) - kPrintedLabelGap);
            ++n;
        }
        // After the loop n is the number of fields, and (n + 2) / 3 rounds the rows up. The return
        // window's 14 fields take 5 rows, so the grid starts at 1100 + 1650 + 200 = 2950. The
        // '000' row that follows holds the grid as a whole.
        const int gridTop = 1100 + ((n + 2) / 3) * 330 + 200;
        // The title's left is left empty: the print centres it between the page's margins in
        // the title font, on the paper and in the orientation the page setup holds then.
        conn.exec("INSERT INTO Xt_BillGridPrint (Grid_Code, ColIndex, PrintGridCode, PrintGridTop, PrintGridLeft, "
                  "PrintDataRows, PrintDataRowHeight, BillTitlePrint, BillTitleLeft, BillTitleTop, PrintColWidth, "
                  "YNPrint) VALUES (?, '000', ?, ?, 0, 10, 300, ?, NULL, 300, 0, 0)",
                  {QString::fromLatin1(grid), QString::fromLatin1(kind), gridTop, QString::fromUtf8(title)});
        for (const char* key : columns) {
            // YNPrint 1 leaves a column out: the plan columns print only with the plan template.
            const bool planOnly = planKeys.contains(QByteArray(key));
            conn.exec("INSERT INTO Xt_BillGridPrint (Grid_Code, ColIndex, PrintGridCode, PrintGridTop, "
                      "PrintGridLeft, PrintDataRows, PrintDataRowHeight, BillTitlePrint, BillTitleLeft, BillTitleTop, "
                      "PrintColWidth, YNPrint) VALUES (?, ?, ?, ?, 0, 10, 300, ?, NULL, 300, 1200, ?)",
                      {QString::fromLatin1(grid), QString::fromLatin1(key), QString::fromLatin1(kind), gridTop,
                       QString::fromUtf8(title), (planOnly && QByteArray(kind) == "default") ? 1 : 0});
        }
    }
}

// An unknown or empty code falls back to 宋体 9, so a mistyped code gives the body font and no
// error. cell relies on this by passing an empty code.
FontDef fontOf(const QString& code)
{
    if (code == QLatin1String("T"))
        return {"宋体", 15, true};
    if (code == QLatin1String("H"))
        return {"Georgia", 10.5, true};
    if (code == QLatin1String("H12"))
        return {"Georgia", 12, true};
    if (code == QLatin1String("S"))
        return {"宋体", 10.5, false};
    if (code == QLatin1String("SB"))
        return {"宋体", 10.5, true};
    if (code == QLatin1String("L"))
        return {"宋体", 8.25, false};
    if (code == QLatin1String("AB"))
        return {"Arial", 8.25, true};
    return {"宋体", 9, false};
}

// flags is a set of letters in any order: h hides the label, g lets it grow and b boxes it, so
// "gb" means growing and boxed. Other letters are ignored.
void LayoutWriter::label(const char* name, int left, int top, int width, int height, const char* align,
                         const char* font, const QString& text, const char* flags)
{
    const QString f = QString::fromLatin1(flags);
    const FontDef fd = fontOf(QString::fromLatin1(font));
    insert(QStringLiteral("label"), QString::fromLatin1(name), left, top, width, height, QString::fromLatin1(align), fd,
           text, f.contains(QLatin1Char('h')), f.contains(QLatin1Char('g')), f.contains(QLatin1Char('b')));
}

void LayoutWriter::cell(const QString& name, int left, int top, int width, int height, bool grows, const QString& text)
{
    insert(QStringLiteral("label"), name, left, top, width, height, QStringLiteral("C"), fontOf({}), text, false, grows,
           false);
}

// A font without a name tells insert to store NULL for font name and size, as the control has no
// text.
void LayoutWriter::shape(const char* name, int left, int top, int width, int height)
{
    insert(QStringLiteral("shape"), QString::fromLatin1(name), left, top, width, height, {}, {nullptr, 0, false}, {},
           false, false, false);
}

void LayoutWriter::image(const char* name, int left, int top, int width, int height)
{
    insert(QStringLiteral("image"), QString::fromLatin1(name), left, top, width, height, {}, {nullptr, 0, false}, {},
           false, false, false);
}

// Lines are named by their own counter, Line1, Line2 and so on, apart from the sequence of all
// controls. Hidden lines use up a number too, so adding one renames the lines after it.
void LayoutWriter::line(int left, int top, int width, int height, bool hidden)
{
    ++m_lines;
    insert(QStringLiteral("line"), QStringLiteral("Line") + QString::number(m_lines), left, top, width, height, {},
           {nullptr, 0, false}, {}, hidden, false, false);
}

// All controls pass through here, so Seq follows the order of the calls. Only the left position is
// shifted by the origin; the top is stored as given. With an origin of 200, a control at left 1500
// is stored at 1300.
void LayoutWriter::insert(const QString& kind, const QString& name, int left, int top, int width, int height,
                          const QString& align, const FontDef& font, const QString& text, bool hidden, bool grows,
                          bool boxed)
{
    ++m_seq;
    m_conn.exec(QStringLiteral("INSERT INTO Xt_StoredReportControl (ReportName, Seq, Kind, ControlName, LeftPos, "
                               "TopPos, Width, Height, Align, FontName, FontSize, FontBold, Caption, Hidden, "
                               "Grows, Boxed) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {m_report, m_seq, kind, name, left - m_originX, top, width, height,
                 align.isEmpty() ? QVariant() : align, font.name ? QVariant(QString::fromUtf8(font.name)) : QVariant(),
                 font.name ? QVariant(font.size) : QVariant(), font.bold, text, hidden, grows, boxed});
}

// One margins value serves both left and right, while top and bottom are fixed at 100. name must
// equal the report name the LayoutWriter stores with its controls, as that name is what ties them
// to this row.
void reportRow(Connection& conn, const QString& name, int previewWidth, int previewHeight, int state, int width,
               int sectionHeight, const QString& previewCaption, int margins)
{
    conn.exec(QStringLiteral("INSERT INTO Xt_StoredReport (ReportName, PreviewCaption, PreviewWidth, PreviewHeight, "
                             "PreviewState, ReportWidth, MarginLeft, MarginRight, MarginTop, MarginBottom, "
                             "SectionName, SectionHeight, FontName, FontSize, FontBold) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 100, 100, ?, ?, ?, 9, 0)"),
              {name, previewCaption, previewWidth, previewHeight, state, width, margins, margins,
               QStringLiteral("Section1"), sectionHeight, QStringLiteral("宋体")});
}

}   // namespace qorv::account
