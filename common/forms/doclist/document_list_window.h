#pragma once

// DocumentListWindow: the list window of a kind of document. It lists the
// lines of a view under the conditions of its QueryDialog (one grid row per
// document line, the document's id in column 0), and from it the clerk opens,
// creates and deletes documents of the kind and prints the list. What differs
// between the lists is a DocumentListOptions: captions, rights, view and
// cells, row cap, colours, legend, the total row, the messages, and how the
// kind's entry form is opened and a document deleted (through the form's own
// data layer).
//
//   DocumentListOptions o = documentListOptions({"采购入库单列表", "Kf_StockInList", "Kf_StockIn_edit", "KF_V_StockIn"});
//   o.cells = {{"001", "BillDate", CellKind::Date}, ...};
//   o.openEntry = [](LibraryFrame& f, const ListOpening& at, QWidget* p) { ...; return changed; };
//   o.deleteDocument = [](Connection& c, qint64 id) { return ...; };
//   class KF_FrmStockInList : public DocumentListWindow { ... : DocumentListWindow(f, options()) {} };
//   d.setList<KF_FrmStockInList, KF_FrmStockInQuery>("Kf_StockInList");
//
// The window opens empty. The dialog's OK (and the refresh after an entry
// form reported a change) ask for a load through the one-shot Timer1; the
// load shows the wait notice, puts the first screen at once and takes in the
// rest from the event loop (ListLoader). A refresh reuses the conditions of
// the last query as they were then (the dialog's later changes count only at
// its next OK); before any query it lists nothing.
//
// Toolbar keys: "ymsz" page setup, "dy" print, "yl" preview, "bx" column
// settings (with columnKey), "cx" the dialog again, "Bill" open, "xz" new, "sc"
// delete, "bz" help, "fh" close; Ctrl+P/F/D/X and F5 act on key release, only while their
// button is visible and enabled. A report-mode list (documentActions off)
// has no "Bill", "xz" and "sc" and opens nothing on a double click; its title
// band can show the conditions of the last query (titleBand), which its print
// repeats as header lines, and its statement may be its own (a grouped one).
// A list whose own keys write a date and time (a start, a completion) shows
// the picker of it under the heading (pickerCaption, DTPicker1).

#include "common/documents/docstate/outcome.h"
#include "common/forms/controls/window_shape.h"
#include "common/forms/frame/queryable_list.h"
#include "common/forms/layout/grid_layout.h"
#include "common/forms/print/list_print.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QDateTimeEdit;
class QLabel;
class QTimer;
class QToolBar;

namespace qorv {

class CellEditorGrid;
class Connection;
class QueryDialog;
class LibraryFrame;
struct ToolKey;
class ListLoader;
class Row;

// How a view value is written into its cell.
enum class CellKind {
    Text,             // trimmed text
    Date,             // "yyyy-MM-dd", empty when there is none
    NumberNotZero,    // the value as a plain number; empty when 0 or NULL
    AsDelivered,      // the number's text as the runtime writes what the database delivers (at
                      // most 15 significant digits: a sum of floats reads alike from both
                      // engines, without a binary remainder); no format; empty when 0 or NULL
    NegatedNotZero,   // the value with its sign reversed (stored negative); empty when 0 or NULL
    TrueFalse,        // a flag as "True" (not 0) or "False" (0); empty when NULL
    Number,           // the value as a plain number, 0 when empty
    NameAfterDot,     // an operator label: the name after its last "."
    Pattern,          // the value by the cell's Format pattern ("###0.00"); empty when NULL
    Custom,           // the text the cell's own `make` gives for the value
    Percent,          // field x 100 / of, with the login's amount decimals; empty when either is 0
    DocumentNumber,   // the document's running number in the list (field: its id): 1 for the first
                      // row, one more whenever the id differs from the row above's
};

// One cell of a row: to the grid column of layout key `code`, or (code
// empty) to the fixed grid column `col`. `total` >= 0 adds the value to that
// total of the list's own total row.
struct ListCell
{
    ListCell(const char* code, const char* field, CellKind kind = CellKind::Text, int col = -1, int total = -1,
             const char* minus = "", const char* pattern = "")
        : code(QString::fromLatin1(code)), field(QString::fromLatin1(field)), kind(kind), col(col), total(total),
          minus(QString::fromLatin1(minus)), pattern(QString::fromLatin1(pattern))
    { }
    QString code;
    QString field;
    CellKind kind = CellKind::Text;
    int col = -1;
    int total = -1;
    // A second field: the cell shows field - minus (both present), as NumberNotZero.
    QString minus;
    // Pattern: the Format pattern of the cell.
    QString pattern;
    // Custom: the cell's text for the stored value (a state word, a date-time ...).
    std::function<QString(const QVariant& value)> make;

    static ListCell custom(const char* code, const char* field, std::function<QString(const QVariant&)> make)
    {
        ListCell c(code, field, CellKind::Custom);
        c.make = std::move(make);
        return c;
    }
    // Custom from several fields of the row (those besides `field` named in colourFields) and
    // the login's formats.
    std::function<QString(const Row& r, LibraryFrame& frame)> fromRow;
    static ListCell custom(const char* code, const char* field,
                           std::function<QString(const Row& r, LibraryFrame& frame)> fromRow)
    {
        ListCell c(code, field, CellKind::Custom);
        c.fromRow = std::move(fromRow);
        return c;
    }
    // Percent: the field the cell's value is a share of.
    QString of;
    // A fixed column among those before the layout's first (and before the outline's): written
    // only where the layout leaves that column free, and never taking the place of a keyed one.
    bool beforeLayout = false;

    // A per cent cell: `field` as a share of `of`. In the list's own total row it is the share
    // of the totals of the cells of those two fields.
    static ListCell percent(const char* code, const char* field, const char* of)
    {
        ListCell c(code, field, CellKind::Percent);
        c.of = QString::fromLatin1(of);
        return c;
    }
};

class DocumentListWindow;

// A key of the list's own, placed after "sc"; one without an action stays disabled. A key may
// take the name of a family key the list does not offer ("xz" with its F5, say), or of one it
// offers after its own keys ("bz"), whose button it then is.
struct ListKey
{
    QString name, caption, tip;
    std::function<void(DocumentListWindow& list)> action;
    // The key that acts as the button on key release (Qt::Key_F3 ...; 0 none), with `modifiers`.
    int shortcut = 0;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;

    // The suite's key `key` (its name, caption, tip and shortcut, tool_keys.h) as the list's own,
    // doing `action` in place of what the family's key of that name does.
    static ListKey of(const ToolKey& key, std::function<void(DocumentListWindow& list)> action);
};

enum class TotalRow {
    None,
    Layout,   // AddSumRow when the layout's ShowSumGrid is set
    Own,      // the list's own row: "合计" under totalCaptionCode, the totals under their codes
};

// What the kind's delete did: done, gone already (Missing), refused with the guard's text, or
// failed (the message empty for the list's own text).
using ListDeleteOutcome = Outcome<>;

// An opening of the entry form from the list: mode "1" new, "2" the document `id`,
// paging through the documents of `condition`; `handling` opens it for handling (an
// amendment the form allows even of an audited document).
struct ListOpening
{
    QString mode;
    qint64 id = 0;
    QueryConditions condition;
    bool handling = false;
};

// Shows the kind's entry form modally on the list's opening; true when it changed stored documents.
using ListEntryOpener = std::function<bool(LibraryFrame& frame, const ListOpening& opening, QWidget* parent)>;

// One caption and value pair of a report list's title band: the trimmed text of dialog box
// `box` of the last query beside `caption`, on band line `line` (from 0). The print repeats
// each line as a header line, four blanks, then each pair padded to `width` print positions.
struct TitleBandItem
{
    int line = 0;
    QString caption;
    int box = -1;
    int width = 20;
};

struct DocumentListOptions
{
    QString caption;   // window caption, title label and print title
    // The window's client area and start as its design gives them (most lists open
    // maximised); none: 1000 x 600 pixels.
    WindowShape shape;
    QString printTitle;    // when it differs from the caption
    QString gridCode;      // xt_grid code; also the page-setup report code
    QString reportCode;    // the page-setup report code when it differs from gridCode
    QString editRight;     // tested before a new document and a delete
    QString newRight;      // tested before a new document instead, when set
    QString deleteRight;   // tested before a delete instead, when not empty
    QString view;
    // The document id for column 0; empty: a report whose rows name no document.
    // A report over groups: the rows come from this derived table (written "(SELECT ...) s"),
    // whose "%1" takes the list's condition, so that a group whose rows the condition leaves
    // out is still listed (then `view` is not read).
    QString conditionedSource;
    // A report whose view adds up every party's rows before the condition applies: when the
    // query names a party (QueryConditions::party, a box of the dialog marked as the party's),
    // the rows come from this derived table instead, whose "%1" takes the list's whole condition
    // so that it selects the party's rows before they are added up.
    QString partySource;
    QString idColumn = QStringLiteral("InOutMainID");
    // A fixed term every query starts with (the kind's bill code, the audited state ...);
    // plain text of ours, no values.
    QString baseCondition;
    // Before any query the list selects nothing; with this, what its base term alone selects.
    bool listBeforeQuery = false;
    // With listBeforeQuery, the warehouse column that before any query keeps the rows to the
    // operator's warehouses (KF_V_WhLimit); empty: no such restriction.
    QString beforeQueryWarehouse;
    // The list's own statement for the conditions (values into `params`), for a report whose
    // rows are not the view's (grouped sums); the row cap and order are then its own.
    std::function<QString(const QueryConditions& conditions, QVariantList& params)> statement;
    QString orderBy;       // the rows' order (empty: by idColumn)
    int maxRows = 50000;   // the fixed cap; with rowCapFromLogin RecCountOption's
    bool rowCapFromLogin = false;
    QVector<ListCell> cells;
    // The colours of a row (ListLoader's), after its cells; beginCol is the layout's.
    std::function<void(const Row& r, int beginCol, QColor& back, QColor& text)> rowColours;
    // The fields rowColours reads besides the cells'.
    QStringList colourFields;
    // The load selects only the id, the cells' fields and colourFields (off: every column of the view).
    bool rowFields = true;
    // Single cells' back colours of a row, by layout key, after its cells (reads colourFields).
    std::function<void(const Row& r, QList<QPair<QString, QColor>>& cells)> cellColours;
    // A tick column (layout key): a click on a data row's cell toggles "√" and empty; a cell
    // reading "合计" stays. Every fill leaves it empty.
    QString tickCode;
    // Columns (layout keys) whose cells hold department codes: each shows the department's
    // name, the cell keeping the code.
    QStringList departmentCodes;
    // The double click on a data row of a report list, or of a document list whose rows open
    // something else than their document.
    std::function<void(DocumentListWindow& list)> doubleClick;
    // A status line under the title ("Label1"): a click on a document's row shows what this says
    // of the row (empty: the line keeps its text); each query the dialog starts and each delete
    // empty it. None: no status line.
    std::function<QString(DocumentListWindow& list, int row)> rowStatus;
    QVector<QPair<QColor, QString>> legend;   // swatches on the title strip
    TotalRow totalRow = TotalRow::Layout;
    QString totalCaptionCode = QStringLiteral("001");
    // The layout key of the total caption for the query's conditions, when it depends on them.
    std::function<QString(const QueryConditions& conditions)> totalCaptionCodeOf;
    QString totalCaption = QStringLiteral("合计");
    QColor totalColour;
    // The own total row only under at least one row (else also under none).
    bool totalOnlyWithRows = false;
    // The own total row writes a total only under a column its layout sums (from the layout's
    // first column on), and a total of 0 as "0" unless that column shows zeros empty; otherwise
    // a total stands under every cell that has one and 0 is left empty.
    bool totalsAsTheLayoutFlags = false;
    // After each fill (and a delete's new total), every cell of the grid's rows, the total row
    // too, that stands in a column whose layout shows zeros empty and reads as the number 0 is
    // emptied; off: the layout's flag rules the total row alone.
    bool blankZeroCells = false;
    // A report whose statement brings its own subtotal rows, each above the rows it sums: the
    // field holding such a row's outline depth (0 a grand total, n a subtotal of the first n
    // group keys), NULL on the other rows. For a query `outlineWhen` admits (all when unset),
    // those rows become the grid's total rows: the outline shows in the last column before
    // BeginCol, fixed with the columns before it, every group open after the load, a folded
    // group folding the groups within it; print and preview leave folded rows out as they do
    // hidden ones. For any other query the rows are plain and that column stays hidden.
    QString outlineField;
    std::function<bool(const QueryConditions& conditions)> outlineWhen;
    QVector<QPair<QString, QString>> headings;   // layout key -> heading set at load
    // The maker-role restriction: documents whose maker column's role is below the operator's.
    QString makerRoleColumn;
    bool documentActions = true;   // off: a report list (no open, new, delete)
    bool newAndDelete = true;      // off: documents are opened only, never made or deleted here
    // Asked once at load: true disables "xz" and "sc" for the window's life (its documents are
    // no longer made or deleted, e.g. once the warehouse initialisation has ended).
    std::function<bool(LibraryFrame& frame)> entryClosed;
    bool rightBeforeRowCheck = true;   // delete tests the right before it looks at the grid
    QVector<ListKey> extraKeys;
    // A "表项" key ("bx", the column settings) after "yl"; a list whose toolbarKeys name "bx" has
    // it too.
    bool columnKey = false;
    // The tooltips of family keys where the list's differ, by key (empty: the key shows none).
    QHash<QString, QString> keyTips;
    // No key of the list shows a tooltip, neither the family's nor its own.
    bool noKeyTips = false;
    // The toolbar's keys in their order, when the list's differ from the family's (the list's
    // own keys named among them, "|" a separator): a family key left out has neither button nor
    // shortcut.
    QStringList toolbarKeys;
    // The report's title band; its print header lines are made from it (one empty line first).
    QVector<TitleBandItem> titleBand;
    // Before a document is opened for handling: the refusal text (empty: it may be handled).
    std::function<QString(Connection& conn, qint64 id)> handleRefusal;
    bool errorIcons = false;      // the gone and refusal messages with the error icon
    bool showCount = true;        // "共有记录: n 条" after a load
    bool countOnlyRows = false;   // the count stays empty when the load found no row
    // The heading of the title band when it differs from the caption.
    QString heading;
    // A date and time picker (DTPicker1) on a line of the title band under the heading, this
    // caption before it: shown "yyyy-MM-dd HH:mm:ss" and set at open to the present time cut to
    // the minute, the date and time the list's own keys write (empty: no picker).
    QString pickerCaption;
    // A note at the toolbar's right, in red on the button face (lines split at "\r\n"); empty: none.
    QString note;
    // The right "cx" tests (with its refusal message and usage-log row) before the dialog shows.
    QString queryRight;
    // A "刷新" key ("sx") after "cx": the query again with the conditions the dialog holds now.
    bool refreshKey = false;
    // After an entry changed a document the list asks refreshText before it runs its query
    // again (false: it runs again without asking); a new document entered from the list
    // refreshes it only with refreshAfterNew.
    bool askBeforeRefresh = true;
    bool refreshAfterNew = true;
    // After a delete the list also runs its query again with the dialog's conditions.
    bool reloadAfterDelete = false;
    // Layout keys of columns hidden at load whatever the layout says.
    QStringList hiddenCodes;
    // A report list's conditions in words, read from its dialog at each OK: shown under the
    // title and printed as the header line (empty: none).
    std::function<QString(LibraryFrame& frame, QDialog& dialog)> conditionCaption;
    // The header line of the print read from the dialog's boxes as they stand when the list is
    // printed (also when no query ran since, or they are empty), not shown on the window.
    std::function<QString(LibraryFrame& frame, QDialog& dialog)> printedConditions;

    // A paged report: one page (a warehouse, a material ...) at a time, stepped through by the
    // keys "first" "首张", "prev" "上张", "next" "下张" and "last" "末张" after "cx". `pages` gives
    // the statement of the conditions' pages (rows of a code and a name, values into params);
    // an empty statement: the conditions name their one page themselves (the keys disabled).
    // Each page loads with the conditions' `page` set to its code (empty for the named one); a
    // query without pages leaves what the report shows. A step past either end shows nothing
    // new and disables that direction; the next step back comes onto the pages first.
    std::function<QString(const QueryConditions& conditions, QVariantList& params)> pages;
    // A correctable report: where `editAllowed` admits the operator (asked at each edit), the
    // grid's editor opens on the data rows' cells of `editCodes`; each committed cell runs
    // `cellCommitted` (an amount, the totals again). A changed row is saved by `saveRow` when
    // the current row moves off it and before print, preview, query and exit ("fh"); false
    // keeps the row current and unsaved, and the key's action is not carried out. The close
    // box saves nothing.
    QStringList editCodes;
    // The grid is the cell editor family's (CellEditorGrid) instead: the layout's edit flags,
    // types, lookups and required columns decide the editing (editCodes unused), `editAllowed`
    // is asked at each edit, `saveRow` is its row hook (run when a changed row is left or
    // committed, and before the saving keys).
    bool cellEditor = false;
    std::function<bool(LibraryFrame& frame)> editAllowed;
    std::function<void(DocumentListWindow& list, int row, const QString& code)> cellCommitted;
    std::function<bool(DocumentListWindow& list, int row)> saveRow;
    // Each query the dialog starts, before the load (a column shown by the conditions ...).
    std::function<void(DocumentListWindow& list, const QueryConditions& conditions)> onQuery;
    // When the window closes, after its dialog went (a usage row of the report's own ...).
    std::function<void(DocumentListWindow& list)> closing;
    // A report that writes its grid itself (columns built at run time for each page): called for
    // each load instead of the statement, with the grid's redrawing off; it writes the grid from
    // its fixed rows on. The page keys, the title, print and preview work as for any report.
    std::function<void(DocumentListWindow& list, const QueryConditions& conditions)> fillPage;
    // The page in words, shown under the title and printed as the header line.
    std::function<QString(const QueryConditions& conditions, const QString& code, const QString& name)> pageCaption;

    QString existsSql;   // one "?" for the id: a row while the document exists
    QString goneText, refreshText, deleteAskText, deleteFailedText;
    // The four texts in their usual form for a kind of document named `name` ("采购入库单"):
    // "此…已被其他用户删除!", "…发生变化,是否刷新…列表?", "请确认是否删除当前…?",
    // "删除…过程中出现异常,程序自动恢复删除前状态!". A kind with other words sets them after.
    void setDocumentTexts(const QString& name)
    {
        goneText = QStringLiteral("此%1已被其他用户删除!").arg(name);
        refreshText = QStringLiteral("%1发生变化,是否刷新%1列表?").arg(name);
        deleteAskText = QStringLiteral("请确认是否删除当前%1?").arg(name);
        deleteFailedText = QStringLiteral("删除%1过程中出现异常,程序自动恢复删除前状态!").arg(name);
    }
    // The four texts of a kind whose words are its own, in that order (UTF-8).
    void setTexts(const char* gone, const char* refresh, const char* deleteAsk, const char* deleteFailed)
    {
        goneText = QString::fromUtf8(gone);
        refreshText = QString::fromUtf8(refresh);
        deleteAskText = QString::fromUtf8(deleteAsk);
        deleteFailedText = QString::fromUtf8(deleteFailed);
    }

    ListEntryOpener openEntry;
    // Deletes the document in one transaction, the guard re-read inside it.
    std::function<ListDeleteOutcome(LibraryFrame& frame, Connection& conn, qint64 id)> deleteDocument;
};

// What a document list is known by, in this order: its caption (also the title label and the print
// title), its layout (xt_grid) code, the right tested before a new document and a delete, the view,
// the document id column and the rows' order. A list gives them as one aggregate and sets only what
// else differs on the options it gets back:
//   DocumentListOptions o = documentListOptions({"发货单列表", "Xs_C_ConsignList", "ywgl_fhEDIT",
//                                                "YW_V_ConsignBill", "ConsignBillMainID", "ConsignBillMainID"});
// A text left out or empty keeps the family's value (no right, the id column "InOutMainID", the
// rows by their id). The texts are UTF-8.
struct DocumentListSpec
{
    const char* caption = "";
    const char* gridCode = "";
    const char* editRight = "";
    const char* view = "";
    const char* idColumn = "";
    const char* orderBy = "";
};

DocumentListOptions documentListOptions(const DocumentListSpec& spec);

// The options every statement starts from: a report list of at most 10000 rows under its heading,
// with the refresh key "sx", whose "cx" checks `right` again (none when empty), the count left
// empty when nothing is found, the layout's total row, opening maximised.
DocumentListOptions statementListOptions(const char* caption, const char* heading, const char* gridCode,
                                         const char* right);

class DocumentListWindow : public QWidget, public QueryableList
{
    Q_OBJECT
public:
    DocumentListWindow(LibraryFrame& frame, const DocumentListOptions& options, QWidget* parent = nullptr);
    ~DocumentListWindow() override;

    const DocumentListOptions& options() const { return options_; }
    LibraryFrame& frame() const { return frame_; }

    // The dialog's OK: its conditions are kept and a load requested.
    void applyQuery(const QueryConditions& conditions) override;
    // Loads now: keep false reads the dialog's conditions, true reuses the last query's.
    void RefreshList(bool keep);
    void requestReload();
    // The statement a load sends now, its values into `params`: the last query's conditions
    // (before any query, none match), the maker-role restriction, the order and the row cap.
    QString listStatement(QVariantList& params) const;
    int rowCap() const;
    QString selectList() const;
    void finishLoad();

    QAction* key(const QString& name) const { return keys_.value(name); }
    // The names of the options' toolbarKeys that no option made a key for, in their order; the
    // toolbar shows none of them (empty when every name has its key).
    const QStringList& refusedToolbarKeys() const { return refusedToolbarKeys_; }
    void runKey(const QString& name);
    // The list's query dialog placed on the window, under the title (QueryDialog::placeOn): "cx"
    // then runs the dialog's OK, its checks and the query, instead of showing it.
    void holdConditions(QueryDialog& dialog);

    // The current row's document in the entry form; `handling` first asks handleRefusal.
    void OpenSelected(bool handling = false);
    void NewFromList();
    void DeleteSelected();

    int dataRows() const;
    // The id in column 0 of `row` (0 for none, such as the total row's).
    qint64 rowId(int row) const;
    qint64 currentId() const;
    // The first row of document `id` made current; false when it is not listed.
    bool selectId(qint64 id);
    const QueryConditions& listCondition() const { return condition_; }
    // The grid column of layout key `code` (-1 for none) and the trimmed text of a row's cell there.
    int column(const QString& code) const { return CxbbGrid.findColumn(code); }
    QString cellText(int row, const QString& code) const;
    // The data rows whose tick cell reads "√", top to bottom.
    QVector<int> tickedRows() const;
    bool isDataRow(int row) const { return row >= CxbbGrid.fixedRows() && row < CxbbGrid.rows() && row != totalRowAt_; }
    bool hasTotalRow() const { return totalRowAt_ >= 0; }
    // The value label of title band item `i` (null when the list has no band).
    QLabel* Lbl_Xslabel(int i) const { return bandValues_.value(i); }
    // The print header lines: one empty, then one per band line.
    QList<PrintLine> printHeaders() const;

    QToolBar* SzToolbar = nullptr;
    QWidget* Pic_Title = nullptr;
    QLabel* Lab_Title = nullptr;
    QLabel* lblNum = nullptr;
    QLabel* Lab_Conditions = nullptr;     // the conditionCaption option's text
    QLabel* Label1 = nullptr;             // the rowStatus option's status line
    QLabel* Text1 = nullptr;              // the note option's text (none without a note)
    QDateTimeEdit* DTPicker1 = nullptr;   // the pickerCaption option's picker (none without it)
private:
    std::unique_ptr<LayoutGrid> grid_;   // what CxbbGrid names
public:
    LayoutGrid& CxbbGrid;
    // The grid as the cell editor family's (null without the cellEditor option).
    CellEditorGrid* cellEditor() const;
    ListPrinter printer;
    QTimer* Timer1 = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addKey(const QString& name, const QString& caption, const QString& tip);
    // A key of the suite's table.
    void addKey(const ToolKey& key);
    // The toolbar as options_.toolbarKeys orders it; a name the options made no key for goes
    // into refusedToolbarKeys_.
    void keepToolbarKeys();
    void addNote();
    int message(const QString& text, int icon, int kind = 0);
    bool right();

public:
    // Tests the right `key` (none when empty) with its usage log and refusal message.
    bool right(const QString& key);

private:
    void resolveColumns();
    void resolveFields(const Row& r);
    void fillRow(const Row& r, QStringList& cells);
    // The loader's own columns for the cells it can make itself (texts, dates, operator names,
    // numbers shown when not 0); the row fill makes only the others, and runs only when there are.
    void setLoaderColumns();
    void onLoaded(int rows);
    void addTotalRow();
    // The blankZeroCells option's pass over the grid.
    void blankZeroCells();
    void totalsInTheirCellsPattern();
    void removeTotalRow();
    // `part` x 100 / `whole` as a per cent cell shows it (empty unless both are above 0).
    QString percentText(double part, double whole) const;
    // What the own total row shows under column `col` for total `sum` (totalsAsTheLayoutFlags).
    QString totalText(int col, double sum) const;
    // The total of the cell of `field` that is totalled (0 for none).
    double totalOf(const QString& field) const;
    void afterEntry(bool changed, bool newDocument = false);
    // The outline of the statement's subtotal rows on (for this load) or off.
    void setOutline(bool on);
    void openOutline();
    void showBand();
    // Paging: reads the pages of the conditions; steps; shows the current page.
    void readPages();
    void stepPage(const QString& key);
    void setPageKeys(bool backward, bool forward);
    void load();
    void setUpEditing();
    void refreshTotalRow();

public:
    // Saves the changed row (none: true); false when its save refused.
    bool leaveChangedRow();
    // The row changed since its last save (-1 none).
    int changedRow() const { return changedRow_; }

private:
    LibraryFrame& frame_;
    DocumentListOptions options_;
    std::shared_ptr<Connection> conn_;
    QHash<QString, QAction*> keys_;
    QStringList refusedToolbarKeys_;
    QueryConditions condition_;
    bool queried_ = false;
    QVector<int> cellCols_;
    // The result columns of the cells' fields (and of their minus fields, -1 for none) and of
    // the id, found at the first row of each load.
    QVector<int> fieldAt_, minusAt_, ofAt_;
    QVector<bool> byLoader_;   // per cell: made by the loader's own column
    int idField_ = -1;
    bool fieldsResolved_ = false;
    QVariant runningId_;   // the DocumentNumber cells: the id of the row above and its number
    int runningNumber_ = 0;
    QVector<double> totals_;
    int totalRowAt_ = -1;
    ListLoader* loader_ = nullptr;
    QVector<QLabel*> bandValues_;
    QVector<QPair<QString, QString>> pages_;   // code and name
    int pageAt_ = -1;                          // -1 before the first, pages_.size() after the last
    bool onePage_ = false;                     // the conditions name their page
    int changedRow_ = -1;
    int layoutFixedCols_ = 0;
    bool outlined_ = false;

public:
    // The pages of the last query and the position among them.
    const QVector<QPair<QString, QString>>& pages() const { return pages_; }
    int pageAt() const { return pageAt_; }
};

}   // namespace qorv
