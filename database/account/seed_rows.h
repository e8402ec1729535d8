#pragma once

// Writers of the layout rows the template modules seed: header boxes
// (Xt_text_input), grid layouts (xt_grid), lookups (xt_tyhelp), combo items
// (xt_combolist), page setups (Xt_Dybbcs) and printed header fields
// (Xt_BillTextPrint). Each writer names its table's columns once; a module
// hands over only the values of its rows. A member left alone writes what the
// table's own default would, so a row comes out the same whether a module
// names a column or not; every member has an initializer, so a row written
// with designated initializers names only what it sets. Every value reaches
// the statement as a bound parameter; the writers run inside the template's
// transaction.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <initializer_list>

namespace qorv {
class Connection;
}

namespace qorv::account {

// A text for a nullable column: null stays NULL, "" stays an empty text.
QVariant latin1OrNull(const char* text);
QVariant utf8OrNull(const char* text);

// The checks of code boxes: the text typed ("@") found by its code or its name, the code and the
// name read back. kOwnWarehouseCheck finds only the warehouses the operator ("$") may use.
inline constexpr const char* kDeptCheck =
    "SELECT DeptCode, DeptName FROM Gy_Department WHERE DeptCode = @ OR DeptName = @";
inline constexpr const char* kPersonCheck =
    "SELECT PersonCode, PersonName FROM Gy_Person WHERE PersonCode = @ OR PersonName = @";
inline constexpr const char* kCustomerCheck =
    "SELECT CusCode, CusName FROM Gy_Customer WHERE CusCode = @ OR CusName = @";
inline constexpr const char* kWarehouseCheck = "SELECT WhCode, WhName FROM Gy_Warehouse WHERE WhCode = @ OR WhName = @";
inline constexpr const char* kOwnWarehouseCheck =
    "SELECT WhCode, WhName FROM KF_V_WhLimit WHERE Czybm = $ AND (WhCode = @ OR WhName = @)";
inline constexpr const char* kProjectCheck = "SELECT PrjCode, PrjName FROM Gy_Project WHERE PrjCode = @ OR PrjName = @";
inline constexpr const char* kProjectSortCheck =
    "SELECT PrjSortCode, PrjSortName FROM Gy_ProjectSort WHERE PrjSortCode = @ OR PrjSortName = @";
inline constexpr const char* kMaterialClassCheck =
    "SELECT InvSortCode, InvSortName FROM Kf_InvSort WHERE InvSortCode = @ OR InvSortName = @";
inline constexpr const char* kInOutClassCheck =
    "SELECT InOutClassCode, InOutClassName FROM Gy_InOutClass WHERE InOutClassCode = @ OR InOutClassName = @";
inline constexpr const char* kMaterialCheck = "SELECT MNumber, MName FROM Gy_Material WHERE MNumber = @ OR MName = @";

// One header box of a text group. Defaults are the columns' defaults.
struct TextBox
{
    int index = 0;
    QVariant caption {};   // text_name
    int visible = 1;
    int enabled = 1;
    int tabIndex = 0;
    int left = 0, top = 0, width = 0, height = 0;
    int dataType = 1;   // text_data_type
    int length = 0;
    int intLength = 0, deciLength = 0;
    int notAllowEmpty = 0;   // 1 must be filled, 2 must not be zero
    int helpFlag = 0;
    int helpType = 0;   // 0 a code lookup, 1 the calendar
    QVariant helpCode {};
    int helpManual = 0;   // Help_ManuFlag: the form opens the lookup itself
    int judgeType = 0;
    QVariant judgeBase {};   // the check query ("@" the typed text)
    int judgeTime = 0;
    QVariant errorMessage {};
    QVariant codeField {}, nameField {};
    int showCodeName = 0;   // 1: the box shows the name and keeps the code
};

void textBox(Connection& conn, const QString& group, const TextBox& box);

// `box` checked and looked up as the header or condition box `b` says (its members lookup,
// check, error, codeField and nameField) with judge type `judgeType` (1 the stored check, 2 a
// date): its lookup, or the calendar for a date, offered on it, the check with its message, and
// the code and name it reads.
template <class Box> TextBox judgedBox(TextBox box, const Box& b, int judgeType)
{
    box.helpFlag = b.lookup || judgeType == 2;
    box.helpType = judgeType == 2;
    box.helpCode = utf8OrNull(b.lookup);
    box.judgeType = judgeType;
    box.judgeBase = utf8OrNull(b.check);
    box.errorMessage = utf8OrNull(b.error);
    box.codeField = utf8OrNull(b.codeField);
    box.nameField = utf8OrNull(b.nameField);
    return box;
}

// The header box `b` of a document window in tab order `tab` at (`left`, `top`), `width` wide and
// 300 high like every box: its index, caption, whether it takes input, data type, length and
// whether it must be filled, from the members of those names.
template <class Box> TextBox headerBoxAt(const Box& b, int tab, int left, int top, int width)
{
    return {.index = b.index,
            .caption = QString::fromUtf8(b.caption),
            .enabled = b.enabled,
            .tabIndex = tab,
            .left = left,
            .top = top,
            .width = width,
            .height = 300,
            .dataType = b.dataType,
            .length = b.length,
            .notAllowEmpty = b.notAllowEmpty};
}

// The same for a box that holds its judge type (a member judgeType).
template <class Box> TextBox judgedBox(TextBox box, const Box& b) { return judgedBox(box, b, b.judgeType); }

// A header box of a document window or of its list's dialog: its check finds the typed code or
// name (judge type 1); with a `codeField` the box shows the name and keeps the code in its tag; a
// date (data type 7) is judged as a date and offers the calendar.
struct DocumentBox
{
    int index;
    const char* caption;
    int enabled = 1;
    int dataType = 0;   // 7 a date, 9 a number
    int length = 50;
    int notAllowEmpty = 0;
    const char* check = nullptr;
    const char* codeField = nullptr;
    const char* nameField = nullptr;
    const char* error = nullptr;
    const char* lookup = nullptr;
};

// The boxes of text group `group` in tab order, `columns` to a row from (`left`, `top`) twips:
// each 2600 wide and 300 high, the columns 4200 apart and the rows 360.
void documentBoxes(Connection& conn, const QString& group, const QVector<DocumentBox>& boxes, int columns, int left,
                   int top);

// A box of a card window, 300 twips high, any text (data type 0) unless it says: its place
// (twips), tab order, length, whether it must be filled, how and when it is
// judged, and a lookup with the check of a typed value; a box whose lookup
// names its code field shows the name and keeps the code, unless it says.
struct CardBox
{
    int index;
    const char* caption;
    int left, top, width;
    int tabIndex;
    int length;
    int notAllowEmpty = 0;
    int judgeType = 0;
    int judgeTime = 0;
    int helpType = -1;   // -1 none, 0 a code lookup, 1 the calendar
    const char* helpCode = nullptr;
    const char* judgeBase = nullptr;
    const char* errorMessage = nullptr;
    const char* codeField = nullptr;
    const char* nameField = nullptr;
    int dataType = 0;
    int visible = 1;
    int showCodeName = -1;   // -1: where a code field is named
};

// `noText` is what an unset text of a box writes: NULL, or an empty text
// where a window keeps those.
void cardBoxes(Connection& conn, const QString& group, const QVector<CardBox>& boxes, const QVariant& noText = {});

// The bill design of a document window (xt_BillDesign): its bill code, caption and title, the
// system code of its section, its height (twips; every such window is 13200 wide) and the codes
// of its text group, line grid and print.
struct BillDesign
{
    QString code;
    QString name;
    QString title;
    QString system;
    int height = 0;
    QString textGroup;
    QString grid;
    QString print;
};

void billDesign(Connection& conn, const BillDesign& design);

// The settings row ("000") of a grid layout. Defaults are those most
// layouts of the template use: one title row 300 twips high, data rows of 285.
struct GridSettings
{
    int beginCol = 1;
    int fixCols = 0;
    QVariant fixRowHeight = 300;
    QVariant dataRowHeight = 285;
    int assistantRows = 0;
    int keepDataRows = 0;
    int saveHelpWidth = 0;
    int deleteRowAsk = 0;
    int showSum = 0;
    int explorerbar = 0;
    int selectRow = 0;
    QVariant colWidth {};
};

void gridSettings(Connection& conn, const QString& grid, const GridSettings& settings);

// A list that selects whole rows, its columns from grid column `beginCol`
// (the pickers and the rights windows); its settings row is 0 wide.
GridSettings rowSelectSettings(int beginCol = 0);

// An edited grid that keeps 15 rows: its mark and the row's id left of BeginCol 2, data rows 300
// high with `freeRows` free ones below, the column widths kept and a delete asked first.
GridSettings keptRowsSettings(int freeRows);

// One column row of a grid layout. Defaults are the columns' defaults.
struct GridColumn
{
    QString key {};   // ColIndex
    int id = 0;       // ColId: the column's place
    QVariant title {};
    QVariant field {};   // FieldsName
    QVariant width {}, defaultWidth {};
    int hidden = 0;
    int alignment = 0;
    int format = 0;   // 1: numbers grouped with the login's decimals
    int dataType = 1;
    int length = 0;
    int edit = 0;
    int helpFlag = 0;
    int helpType = 0;
    QVariant helpCode {};
    int helpReturnValue = 0;
    int sum = 0;
    int zeroEmpty = 0;
    int boolean = 0;
    int notAllowEmpty = 0;
    QVariant emptyMessage {};
};

void gridColumn(Connection& conn, const QString& grid, const GridColumn& column);

// `column` as a line grid of a stock window shows a figure: a number (data type 8 and above)
// stands right, grouped with the login's decimals, 16 long and empty when zero; another column
// is 50 long. A length the column sets stays.
GridColumn figureColumn(GridColumn column);

// The columns of a grid layout from a module's own rows: `toColumn` makes a
// row's column; the columns take their places (ColId) from 1 in row order.
template <typename Rows, typename ToColumn>
void gridColumns(Connection& conn, const QString& grid, const Rows& rows, ToColumn toColumn)
{
    int id = 1;
    for (const auto& row : rows) {
        GridColumn column = toColumn(row);
        column.id = id++;
        gridColumn(conn, grid, column);
    }
}

// The same for columns written as GridColumn values.
inline void gridColumns(Connection& conn, const QString& grid, const QVector<GridColumn>& columns)
{
    gridColumns(conn, grid, columns, [](const GridColumn& c) { return c; });
}

// Alignments of grid columns.
inline constexpr int kAlignLeft = 1;
inline constexpr int kAlignRight = 7;

// Widths (twips) of list columns that show the suite's own numbers and dates, in the list font:
// a document number of the longest register format ("XSDD2026120001"), a date ("2026-12-28")
// and a date with its time ("2026-12-28 09:30:00"), each whole on one line.
inline constexpr int kDocumentNumberWidth = 1800;
inline constexpr int kDateWidth = 1200;
inline constexpr int kDateTimeWidth = 2100;

// Widths (twips) of list columns that show what a clerk types, each whole on one line on the
// screen and on the printed list (which takes the grid's widths less its cells' padding): a
// works' full name of 12 characters ("华光印刷包装股份有限公司"), an address of 14
// ("北京市朝阳区东三环中路88号"), a code of 10 digits (a material code three levels deep), a
// figure of five places with four decimals ("99999.0000") and a total of such figures
// ("1234567.0000").
inline constexpr int kNameWidth = 2400;
// A works' specification of a material (规格型号) of 20 characters, a sheet's size, weight
// and kind ("787×1092mm 128g双面铜版纸"), whole on one line in the summary reports.
inline constexpr int kSpecificationWidth = 2900;
inline constexpr int kAddressWidth = 2600;
inline constexpr int kCodeWidth = 1200;
inline constexpr int kFigureWidth = 1300;
inline constexpr int kTotalWidth = 1400;

// A code of 10 digits in a document's line grid, whose cells keep more room beside their text
// than a list's: the width of its material code column, which holds one such code.
inline constexpr int kLineCodeWidth = 1300;

// One column of a document's line grid: a number (data type 8 amount, 9 quantity, 10 price)
// is right-aligned, grouped and shows zero empty; `length` 0 takes 16 for a number, 50 for a
// text; a lookup of kind `helpType` when named.
struct LineColumn
{
    const char* key;
    const char* title;
    int width;
    int edit;
    int dataType;
    int sum = 0;
    int notAllowEmpty = 0;
    const char* emptyMessage = nullptr;
    const char* lookup = nullptr;
    int helpType = 0;
    int length = 0;
};

// The columns of a line grid, numbered from 1 in the given order (its settings row apart).
void lineColumns(Connection& conn, const QString& grid, const QVector<LineColumn>& columns);

// One column of an entry grid of the production windows: key, title and width (twips), whether
// the clerk edits it, its data type and length, a lookup of kind `helpType` (-1 none, 0 a code
// lookup of `helpCode`, 1 the calendar, 2 the part picker) that hands back its value unless it is
// the calendar, whether it must be filled (with its message), a number standing right, and
// whether a zero shows empty. It reads no field of its own.
struct EntryColumn
{
    const char* key;
    const char* title;
    int width;
    int edit = 0;
    int dataType = 1;
    int length = 0;
    int helpType = -1;
    const char* helpCode = nullptr;
    int notAllowEmpty = 0;
    const char* emptyMessage = nullptr;
    bool number = false;
    int zeroEmpty = 0;
};

// The columns of an entry grid, numbered from 1 in the given order (its settings row apart).
void entryColumns(Connection& conn, const QString& grid, const QVector<EntryColumn>& columns);

// One column of a plain list: key, title, field (null: none) and width
// (twips), shown at that width from the start.
struct ListColumn
{
    const char* key;
    const char* title;
    const char* field;
    int width;
    int alignment = -1;   // -1: the list's own
    int sum = 0;          // 1: totalled by the list's total row
    int boolean = 0;      // 1: a flag column, shown as a tick (the stored 0/1 unchanged)
    int figure = 0;       // kAmount, kQuantity, kPrice: grouped at the login's decimals of its kind
};

// The kinds of a list's figure column (the header boxes' and line grids' data types).
inline constexpr int kAmount = 8;
inline constexpr int kQuantity = 9;
inline constexpr int kPrice = 10;

// The width (twips) of a list's amount column: a stock value of eleven places with its groups
// and decimals ("13,345,450,544.16").
inline constexpr int kAmountWidth = 1900;

// A figure column of a plain list: right-aligned and shown at the login's decimals of its kind;
// kAmountWidth wide for an amount, else kFigureWidth, or kTotalWidth where the list totals it.
inline ListColumn figureColumn(const char* key, const char* title, int kind, int sum = 0)
{
    const int width = kind == kAmount ? kAmountWidth : sum ? kTotalWidth : kFigureWidth;
    return {key, title, nullptr, width, kAlignRight, sum, 0, kind};
}

// A plain list: the settings row, then its columns numbered from 1.
void listGrid(Connection& conn, const QString& grid, const QVector<ListColumn>& columns,
              const GridSettings& settings = {}, int alignment = 0);

// One column of a list that selects whole rows: key, title and width (twips), right-aligned when
// a number and left otherwise, totalled by the list's total row when `sum`; a figure of a kind
// (kAmount, kQuantity, kPrice) is shown grouped at the login's decimals of it. The column reads
// no field of its own and keeps no default width.
struct RowListColumn
{
    const char* key;
    const char* title;
    int width;
    bool number = false;
    bool sum = false;
    int figure = 0;
};

// A list that selects whole rows: its settings row, the columns before `beginCol` (the row's id)
// hidden and a total row where `sumRow`, then its columns numbered from `beginCol`.
void rowList(Connection& conn, const QString& grid, const QVector<RowListColumn>& columns, bool sumRow,
             int beginCol = 1);

// A lookup definition; the list hands back its columns "001" (code) and "002" (name).
void lookupRow(Connection& conn, const QString& helpCode, const QString& grid, const QString& sql,
               const QString& caption);

bool hasLookup(Connection& conn, const QString& helpCode);
bool hasGrid(Connection& conn, const QString& grid);

// A code lookup whose list layout has its own code: the definition, and its
// two-column list of code (1500 twips) and name (2500).
void codeLookup(Connection& conn, const char* helpCode, const char* caption, const QString& sql, const char* codeTitle,
                const char* codeField, const char* nameTitle, const char* nameField, const GridSettings& settings = {},
                int alignment = 0);

// A lookup definition with its list "<code>_help", unless the template has it
// already (several windows name the same lookup); the list is written only
// where no other window wrote it first.
void lookupOnce(Connection& conn, const char* helpCode, const char* caption, const QString& sql,
                const QVector<ListColumn>& columns);

// The items of a drop-down list, numbered "00", "01", ... in the given order.
void comboItems(Connection& conn, const char* combo, const char* comboName, const QStringList& items);

// The page setup of a report; the rest of its row keeps the table's defaults.
void pageSetup(Connection& conn, const char* report, const char* title);
// The same, unless the report has its page setup already.
void pageSetupOnce(Connection& conn, const char* report, const char* title);
// The page setup of a stock document's print: its line grid prints at the grid's widths from the
// left margin to the print's own right margin, so the left margin is a narrow kDocumentLeftMargin
// that leaves a landscape sheet room for the columns of long names.
void documentPageSetup(Connection& conn, const char* report, const char* title);
inline constexpr int kDocumentLeftMargin = 567;   // 1 cm

// A printed header field of a print type ("default", "plan" ...): its place,
// width and where its label starts. Printed (YNPrint 1).
void printedBox(Connection& conn, const QString& group, int index, const QString& printType, int top, int left,
                int width, int labelLeft);

// The printed document: header fields in three columns, each label ending
// just before its value, the line columns in grid order, for both print
// templates; `planKeys` print with "plan" only.
void printLayout(Connection& conn, const char* textGroup, const char* grid, const char* title,
                 const QVector<int>& fields, const QVector<const char*>& columns,
                 const QVector<QByteArray>& planKeys = {"012", "013"});

// The fonts of stored report layouts by their short codes: "T" title (宋体 15 bold), "H" heading
// (Georgia 10.5 bold), "H12" (Georgia 12 bold), "S" (宋体 10.5), "SB" (宋体 10.5 bold), "L" (宋体 8.25), any
// other the data font (宋体 9).
struct FontDef
{
    const char* name;
    double size;
    bool bold;
};
FontDef fontOf(const QString& code);

// Writes the controls of stored report layout `report` (Xt_StoredReportControl) in print order.
// Flags of a label: h hidden, g grows, b boxed. The positions given are measured from `originX`
// across the section: each left is stored less it, so that a layout drawn with an indent can
// begin at the section's left edge, that is on the page's left margin.
class LayoutWriter
{
public:
    LayoutWriter(Connection& conn, const QString& report, int originX = 0)
        : m_conn(conn), m_report(report), m_originX(originX)
    { }

    void label(const char* name, int left, int top, int width, int height, const char* align, const char* font,
               const QString& text = {}, const char* flags = "");
    // A data cell of a table (centred, default font, no text) or its flags.
    void cell(const QString& name, int left, int top, int width, int height, bool grows, const QString& text = {});
    // Rules are named "Line1", "Line2" ... in the order they are written; a hidden one shows
    // only where the printing code shows it.
    void hline(int y, int x1, int x2, bool hidden = false) { line(x1, y, x2 - x1, 0, hidden); }
    void vline(int x, int y1, int y2) { line(x, y1, 0, y2 - y1); }
    void hlines(std::initializer_list<int> ys, int x1, int x2)
    {
        for (int y : ys)
            hline(y, x1, x2);
    }
    void shape(const char* name, int left, int top, int width, int height);
    void image(const char* name, int left, int top, int width, int height);

private:
    void line(int left, int top, int width, int height, bool hidden = false);
    void insert(const QString& kind, const QString& name, int left, int top, int width, int height,
                const QString& align, const FontDef& font, const QString& text, bool hidden, bool grows, bool boxed);

    Connection& m_conn;
    QString m_report;
    int m_originX = 0;
    int m_seq = 0;
    int m_lines = 0;
};

// The row of stored report layout `name` (Xt_StoredReport): its preview window, width, margins
// of 100 twips and one section.
void reportRow(Connection& conn, const QString& name, int previewWidth, int previewHeight, int state, int width,
               int sectionHeight, const QString& previewCaption = QStringLiteral("工单预览"), int margins = 100);

}   // namespace qorv::account
