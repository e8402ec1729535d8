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
//   DocumentListOptions o;
//   o.caption = "采购入库单列表"; o.gridCode = "Kf_StockInList"; o.view = "KF_V_StockIn";
//   o.cells = {{"001", "BillDate", CellKind::Date}, ...};
//   o.openEntry = [](LibraryFrame& f, const ListOpening& at, QWidget* p) { ...; return changed; };
//   o.deleteDocument = [](Connection& c, qint64 id) { return ...; };
//   class KF_FrmStockInList : public DocumentListWindow { ... : DocumentListWindow(f, options()) {} };
//   d.add(listWithQuery<KF_FrmStockInList, KF_FrmStockInQuery>("Kf_StockInList"));
//
// The window opens empty. The dialog's OK (and the refresh after an entry
// form reported a change) ask for a load through the one-shot Timer1; the
// load shows the wait notice, puts the first screen at once and takes in the
// rest from the event loop (ListLoader). A refresh reuses the conditions of
// the last query as they were then (the dialog's later changes count only at
// its next OK); before any query it lists nothing.
//
// Toolbar keys: "ymsz" page setup, "dy" print, "yl" preview, "bx" column
// settings, "cx" the dialog again, "Bill" open, "xz" new, "sc" delete, "bz"
// help, "fh" close; Ctrl+P/F/D/X and F5 act on key release, only while their
// button is visible and enabled. A report-mode list (documentActions off)
// has no "Bill", "xz" and "sc" and opens nothing on a double click.

#include "common/frame/queryable_list.h"
#include "common/layout/grid_layout.h"
#include "common/print/list_print.h"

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
class QLabel;
class QTimer;
class QToolBar;

namespace qorv {

class Connection;
class LibraryFrame;
class ListLoader;
class Row;

// How a view value is written into its cell.
enum class CellKind {
    Text,              // trimmed text
    Date,              // "yyyy-MM-dd", empty when there is none
    NumberNotZero,     // the value as a plain number; empty when 0 or NULL
    Number,            // the value as a plain number, 0 when empty
    NameAfterDot,      // an operator label: the name after its last "."
    Pattern,           // the value by the cell's Format pattern ("###0.00"); empty when NULL
    Percent,           // field x 100 / of, with the login's amount decimals; empty when either is 0
};

// One cell of a row: to the grid column of layout key `code`, or (code
// empty) to the fixed grid column `col`. `total` >= 0 adds the value to that
// total of the list's own total row.
struct ListCell
{
    ListCell(const char *code, const char *field, CellKind kind = CellKind::Text, int col = -1, int total = -1,
             const char *minus = "", const char *pattern = "")
        : code(QString::fromLatin1(code)), field(QString::fromLatin1(field)), kind(kind), col(col), total(total),
          minus(QString::fromLatin1(minus)), pattern(QString::fromLatin1(pattern))
    {
    }
    QString code;
    QString field;
    CellKind kind = CellKind::Text;
    int col = -1;
    int total = -1;
    // A second field: the cell shows field - minus (both present), as NumberNotZero.
    QString minus;
    // Pattern: the Format pattern of the cell.
    QString pattern;
    // Percent: the field the cell's value is a share of.
    QString of;

    // A per cent cell: `field` as a share of `of`. In the list's own total row it is the share
    // of the totals of the cells of those two fields.
    static ListCell percent(const char *code, const char *field, const char *of)
    {
        ListCell c(code, field, CellKind::Percent);
        c.of = QString::fromLatin1(of);
        return c;
    }
};

class DocumentListWindow;

// A key of the list's own, placed after "sc"; one without an action stays disabled.
struct ListKey
{
    QString name, caption, tip;
    std::function<void(DocumentListWindow &list)> action;
};

enum class TotalRow {
    None,
    Layout,      // AddSumRow when the layout's ShowSumGrid is set
    Own,         // the list's own row: "合计" under totalCaptionCode, the totals under their codes
};

// What the kind's delete did.
struct ListDeleteOutcome
{
    enum Kind { Deleted, Gone, Refused, Failed } kind = Deleted;
    QString message;   // Refused: the guard's text; Failed: empty for the list's own text
};

// An opening of the entry form from the list: mode "1" new, "2" the document `id`,
// paging through the documents of `condition`.
struct ListOpening
{
    QString mode;
    qint64 id = 0;
    QueryConditions condition;
};

struct DocumentListOptions
{
    QString caption;                 // window caption, title label and print title
    QString printTitle;              // when it differs from the caption
    QString gridCode;                // xt_grid code; also the page-setup report code
    QString editRight;               // tested before a new document and a delete
    QString view;
    // A report over groups: the rows come from this derived table (written "(SELECT ...) s"),
    // whose "%1" takes the list's condition, so that a group whose rows the condition leaves
    // out is still listed (then `view` is not read).
    QString conditionedSource;
    QString idColumn = QStringLiteral("InOutMainID");
    QString orderBy;                 // the rows' order (empty: by idColumn)
    int maxRows = 50000;             // the fixed cap; with rowCapFromLogin RecCountOption's
    bool rowCapFromLogin = false;
    QVector<ListCell> cells;
    // The colours of a row (ListLoader's), after its cells; beginCol is the layout's.
    std::function<void(const Row &r, int beginCol, QColor &back, QColor &text)> rowColours;
    // The fields rowColours reads besides the cells'.
    QStringList colourFields;
    // The load selects only the id, the cells' fields and colourFields (off: every column of the view).
    bool rowFields = true;
    QVector<QPair<QColor, QString>> legend;   // swatches on the title strip
    TotalRow totalRow = TotalRow::Layout;
    QString totalCaptionCode = QStringLiteral("001");
    QColor totalColour;
    QVector<QPair<QString, QString>> headings;   // layout key -> heading set at load
    // The maker-role restriction: documents whose maker column's role is below the operator's.
    QString makerRoleColumn;
    bool documentActions = true;     // off: a report list (no open, new, delete)
    bool rightBeforeRowCheck = true; // delete tests the right before it looks at the grid
    QVector<ListKey> extraKeys;
    bool errorIcons = false;         // the gone and refusal messages with the error icon
    bool showCount = true;           // "共有记录: n 条" after a load
    // A report list's conditions in words, read from its dialog at each OK: shown under the
    // title and printed as the header line (empty: none).
    std::function<QString(LibraryFrame &frame, QDialog &dialog)> conditionCaption;

    QString existsSql;               // one "?" for the id: a row while the document exists
    QString goneText, refreshText, deleteAskText, deleteFailedText;

    // Shows the kind's entry form modally; true when it changed stored documents.
    std::function<bool(LibraryFrame &frame, const ListOpening &opening, QWidget *parent)> openEntry;
    // Deletes the document in one transaction, the guard re-read inside it.
    std::function<ListDeleteOutcome(LibraryFrame &frame, Connection &conn, qint64 id)> deleteDocument;
};

class DocumentListWindow : public QWidget, public QueryableList
{
    Q_OBJECT
public:
    DocumentListWindow(LibraryFrame &frame, const DocumentListOptions &options, QWidget *parent = nullptr);
    ~DocumentListWindow() override;

    const DocumentListOptions &options() const { return options_; }

    // The dialog's OK: its conditions are kept and a load requested.
    void applyQuery(const QueryConditions &conditions) override;
    // Loads now: keep false reads the dialog's conditions, true reuses the last query's.
    void RefreshList(bool keep);
    void requestReload();
    // The statement a load sends now, its values into `params`: the last query's conditions
    // (before any query, none match), the maker-role restriction, the order and the row cap.
    QString listStatement(QVariantList &params) const;
    int rowCap() const;
    QString selectList() const;
    void finishLoad();

    QAction *key(const QString &name) const { return keys_.value(name); }
    void runKey(const QString &name);

    void OpenSelected();
    void NewFromList();
    void DeleteSelected();

    int dataRows() const;
    // The id in column 0 of `row` (0 for none, such as the total row's).
    qint64 rowId(int row) const;
    qint64 currentId() const;
    // The first row of document `id` made current; false when it is not listed.
    bool selectId(qint64 id);
    const QueryConditions &listCondition() const { return condition_; }
    bool hasTotalRow() const { return totalRowAt_ >= 0; }

    QToolBar *SzToolbar = nullptr;
    QWidget *Pic_Title = nullptr;
    QLabel *Lab_Title = nullptr;
    QLabel *lblNum = nullptr;
    QLabel *Lab_Conditions = nullptr;   // the conditionCaption option's text
    LayoutGrid CxbbGrid;
    ListPrinter printer;
    QTimer *Timer1 = nullptr;

protected:
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addKey(const QString &name, const QString &caption, const QString &tip);
    int message(const QString &text, int icon, int kind = 0);
    bool right();
    void resolveColumns();
    void resolveFields(const Row &r);
    void fillRow(const Row &r, QStringList &cells);
    // The loader's own columns for the cells it can make itself (texts, dates, operator names,
    // numbers shown when not 0); the row fill makes only the others, and runs only when there are.
    void setLoaderColumns();
    void onLoaded(int rows);
    void addTotalRow();
    void removeTotalRow();
    // `part` x 100 / `whole` as a per cent cell shows it (empty unless both are above 0).
    QString percentText(double part, double whole) const;
    // The total of the cell of `field` that is totalled (0 for none).
    double totalOf(const QString &field) const;
    void afterEntry(bool changed);

    LibraryFrame &frame_;
    DocumentListOptions options_;
    std::shared_ptr<Connection> conn_;
    QHash<QString, QAction *> keys_;
    QueryConditions condition_;
    bool queried_ = false;
    QVector<int> cellCols_;
    // The result columns of the cells' fields (and of their minus fields, -1 for none) and of
    // the id, found at the first row of each load.
    QVector<int> fieldAt_, minusAt_, ofAt_;
    QVector<bool> byLoader_;             // per cell: made by the loader's own column
    int idField_ = -1;
    bool fieldsResolved_ = false;
    QVector<double> totals_;
    int totalRowAt_ = -1;
    ListLoader *loader_ = nullptr;
};

} // namespace qorv
