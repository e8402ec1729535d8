#pragma once

// QueryDialog: the condition dialog of a document list. Its boxes come from a
// text group of Xt_text_input (HeaderBoxPanel: key filters, digit limits,
// lookups, checks); what differs between the lists' dialogs is a
// QueryDialogOptions: captions and rows of the boxes, the cells they stand in,
// the boxes that start at the login date, the warehouse and area boxes, the
// from-to pairs checked on OK, the option groups, the condition table and the
// lifetime of the dialog.
//
//   QueryDialogOptions o;
//   o.caption = "采购入库单列表查询条件";
//   o.textGroup = "KF_StockInQuery";
//   o.rows = {{"入库日期:", 0, 1}, {"单据号:", 2, 3}, {"仓库:", 4}, ...};
//   o.conditions = {{0, ConditionTest::Text, "BillDate", ConditionOp::AtLeast, ConditionValue::Date}, ...};
//   o.groups = {{"审核状态", {{0, "全部", ""}, {1, "未审核", "KFChecker = ''"}, ...}}};
//   o.cells = QueryCellRows().boxRows(o.rows).buttonsBeside({0, 1}).cells;   // where the design differs
//   auto* d = new QueryDialog(frame, list, o);
//
// The dialog is hidden between uses, so its boxes keep what the clerk left in
// them. OK runs the box checks and the range checks, hides the dialog and
// raises accepted(); the list then reads conditions(). Cancel hides it. The
// close box hides it too unless UnloadCheck is ticked (the list ticks it
// before it closes; a dialog made with unloadOnClose ticks it at once, and
// its close box then resets the boxes for the next showing).
//
// conditions() turns the table into a text with "?" for each value and the
// values bound in their order: whatever a box holds reaches the database only
// as a bound value.

#include "common/forms/controls/window_shape.h"
#include "common/forms/frame/query_conditions.h"
#include "common/documents/list/list_statements.h"

#include <QDialog>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>

#include <optional>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

class QBoxLayout;
class QCheckBox;
class QGridLayout;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace qorv {

class Connection;
class FTextBox;
class HeaderBoxPanel;
class LibraryFrame;
class LookupService;
class QueryDialog;

// Which half of a box a condition row tests for being filled.
enum class ConditionTest { Text, Tag };
// Contains: the column holds the value as typed somewhere in it (LIKE's own "%" and "_"
// in the value are found as themselves).
// EndsWith: the column ends with the value (a "%" or "_" typed keeps its pattern meaning).
enum class ConditionOp { Equal, AtLeast, AtMost, BeginsWith, Contains, EndsWith };
// Which value is bound: the box's trimmed text or tag, the number its text
// begins with (0 for none), its text as a date, or the whole number its tag begins with
// written as text (an id kept as text in the view), or the tag when a lookup or check filled it
// and the text otherwise (a code box whose typed code no check completed).
enum class ConditionValue { Text, Tag, Number, Date, TagWholeNumber, TagOrText };

// A table of codes and their names, for a column that holds either (a department kept by
// code in one row and by name in another).
struct CodeNameTable
{
    QString table, code, name;
};
inline const CodeNameTable departmentCodesAndNames {QStringLiteral("Gy_Department"), QStringLiteral("DeptCode"),
                                                    QStringLiteral("DeptName")};

// One row of a condition table: added when the tested half of `box`, trimmed,
// is not empty.
struct ConditionRow
{
    int box = 0;
    ConditionTest test = ConditionTest::Text;
    QString column;
    ConditionOp op = ConditionOp::Equal;
    ConditionValue value = ConditionValue::Text;
    // A second column tested in the same term, joined by OR: `orColumn` contains the box's
    // trimmed text (a code box that also finds the name typed in it).
    QString orColumn = {};
    // The column holds a code or a name of this table: a row is found whichever it holds, by
    // the code or the name typed (the test applied to the table's codes and names too) and by
    // the code the box's tag holds.
    std::optional<CodeNameTable> codeOrName = std::nullopt;
    // The box names the one party the statement is of (a customer, a supplier, a work order): its
    // term is handed over apart too (QueryConditions::party), for a statement that adds up the
    // party's rows alone rather than every row before it picks the party's sums.
    bool party = false;
    // The column's values are those of a search column of a table (the customer of a work
    // order's receipt is the work order's): a "contains" test of three characters or more finds
    // them there first, by the table's text index on SQLite (containsTermFoundIn).
    std::optional<SearchColumn> foundIn = std::nullopt;
};

// How the operator's warehouses restrict the list (KF_V_WhLimit).
enum class WarehouseRestriction { None, OperatorWarehouses, OperatorWarehousesOrEmpty };

// One choice of an option group: its index in the group's option array, caption and the term
// it adds (empty: none).
struct QueryOption
{
    int index = 0;
    QString caption;
    QString term;
};

// An option of a group from its index, caption and term (UTF-8; no term: the group's "全部").
inline QueryOption queryOption(int index, const char* caption, const char* term = "")
{
    return {index, QString::fromUtf8(caption), QString::fromUtf8(term)};
}

struct QueryOptionGroup
{
    QString caption;
    QVector<QueryOption> options;   // in their order on the dialog
    // "全清(&X)" leaves the choice as it is (it is still made at load).
    bool keptOnClear = false;
    // The index of the option selected at load and by "全清(&X)" (-1: the first).
    int initial = -1;
    // The options left to right in the frame (else top to bottom).
    bool across = false;
    // The frame is out of the clerk's sight; its choice (the initial one) still sets its term.
    bool hidden = false;
    // The frame stands under the one before (else beside it).
    bool belowPrevious = false;
    // The array its option buttons belong to, where it is not the dialog's optionArray (a
    // dialog whose frames name their buttons apart, such as Opt_Check and Opt_Checkb).
    QString array = {};
};

// What a list's "审核状态" group has of its own beside the family's three options.
struct AuditStateOptions
{
    // The index of 全部; 未审核 and the audited option take the two after it.
    int firstIndex = 0;
    QString auditedCaption = QStringLiteral("已审核");
    // Options after the audited one: states of the list's own (such as 弃审, unaudited since).
    QVector<QueryOption> more = {};
};

// The group "审核状态": 全部, 未审核 (`auditor` = '') and 已审核 (`auditor` <> ''), where
// `auditor` is the auditor's column or an expression of it, as the list's view spells it; a
// list whose group differs says how in `own`.
QueryOptionGroup auditStateGroup(const QString& auditor, const AuditStateOptions& own = {});

// A from-to pair checked on OK: refused with `message` when the from value is
// greater (texts compared as they stand, numbers by their leading number),
// unless the to box is empty (or, with skipWhenToZero, its number is 0).
// Required: box `from` must not be empty (trimmed), else `message`. The checks run in their
// order after the boxes' own.
// Combos: `from` and `to` are drop-down rows (ComboN numbers), their chosen texts compared as
// texts; the focus goes to the from row.
struct QueryRange
{
    enum Kind { Text, Number, Required, Combos } kind = Text;
    int from = 0, to = 1;
    QString message;
    bool skipWhenToZero = false;
    // Number: checked also when the to box is empty (it counts as 0).
    bool emptyCountsZero = false;
};

// A row of boxes on the dialog: its caption and one box, or a from-to pair. A hidden row is
// out of the clerk's sight, its label, boxes and lookup buttons too; its boxes still hold what
// the dialog puts there and set their conditions.
struct QueryBoxRow
{
    QString caption;
    int box = 0;
    int toBox = -1;
    bool hidden = false;
};

// A drop-down of the dialog (ComboN, N from 1): typing does not change it, only choosing an
// item does. Its items are the rows of `itemsSql` (ours, no values) as first column, "-", second
// column, trimmed; when it finds none, `items`. It starts and is cleared empty; its condition
// is `column` containing the part of its text before the first "-", bound, when that is not empty.
// With `initial` >= 0 that item is chosen at load and kept by "全清(&X)"; without a column the
// drop-down sets no condition (the list reads its choice from the conditions' choices). With
// `loginPeriods` the items are the twelve periods of the login year ("yyyy.mm"), the login
// period chosen. With `closedPeriods` they are the periods of the login year the warehouse has
// closed and the one after the last (not after 12), the first chosen; period 01 when none is.
// Where it stands is the dialog's cells' (QueryCell): without cells, in a row of its own under
// the boxes' rows, captioned `caption`.
struct QueryCombo
{
    QString caption;
    QString itemsSql;
    QStringList items;
    QString column;
    int initial = -1;
    bool loginPeriods = false;
    // The closed warehouse periods of the login year (Gy_kjrlb kfjzbz = 1) and the period after
    // the last one (unless that is the twelfth), the earliest chosen; none closed: "yyyy.01".
    bool closedPeriods = false;
    // "全清(&X)" chooses the `initial` item again instead of keeping the choice.
    bool initialOnClear = false;
};

// What a cell of the frame of boxes (Frame1) holds.
enum class QueryCellKind {
    Caption,   // the row's label, `caption`
    Box,       // box `index` (LrText), its lookup button (Kvcommand1_N) in the column after it
    Dash,      // the short line between a from and a to
    Combo,     // drop-down `index` (ComboN, from 1)
    // The name of the code in box `index` on a bordered label (Label2): what the box's lookup or
    // check found (its tag); emptied when the box is blank after a change of any box, and by
    // "全清(&X)".
    CodeName,
    Line,      // a separator line (Line1) across the frame
    Options,   // the frames of the option groups and check sets, across the frame
};

// Whether a box's lookup button stands beside it.
enum class LookupButton {
    ByLayout,   // where the box's layout row gives a lookup or the calendar
    Always,     // as the dialog's design places it; a press does nothing where the row gives no lookup
};

// What a box's lookup offers.
enum class LookupOffer {
    // The family's: in a dialog with a warehouse box, the operator's warehouses there and what
    // the warehouse chosen allows in every other box; else what the lookup's own query finds.
    Family,
    Operator,   // what the operator may see ("czybm" and the operator's code)
    BillCode,   // what the library's bill code allows ("billcode" and HelpBillCode)
};

// One cell of a dialog's frame of boxes: what stands at its row and column of the frame's grid.
// The dialog is built from its cells; where its Tab order (QueryDialogOptions::tabOrder) names a
// box's lookup button, the button takes that Tab stop, else it takes no focus.
struct QueryCell
{
    QueryCellKind kind = QueryCellKind::Box;
    int row = 0;
    int column = 0;
    int index = -1;
    QString caption = {};
    bool hidden = false;
    LookupButton lookup = LookupButton::ByLayout;
    // A box: what its lookup offers (not the calendar's), and the message its lookup button
    // refuses with while the dialog's warehouse box is blank (empty: none; F2 in the box still
    // looks up).
    LookupOffer offer = LookupOffer::Family;
    QString needsWarehouse = {};
    // The columns of the frame's grid the cell covers (a box's lookup button in the one after).
    int span = 1;
};

// A dialog's cells laid out row by row, top to bottom, each call adding its row under the ones
// before: the caption in column 0, a box or drop-down in column 1 (a box's lookup button in 2),
// the dash in 3 and the to box or drop-down in 4 (its button in 5).
//   o.cells = QueryCellRows().combo("会计期间:", 1, 2).boxRows(o.rows).cells;
class QueryCellRows
{
public:
    // A row of boxes: its caption, its box and, after a dash, its to box (all hidden with it).
    QueryCellRows& boxes(const QueryBoxRow& row);
    // The rows of `rows` after the row of box `afterBox` (-1: from the first) through the row of
    // box `throughBox` (-1: to the last).
    QueryCellRows& boxRows(const QVector<QueryBoxRow>& rows, int afterBox = -1, int throughBox = -1);
    // A row of drop-downs: `combo` (ComboN) and, after a dash, `toCombo`.
    QueryCellRows& combo(const QString& caption, int combo, int toCombo = -1);
    // A row "物料名称:" with the name of the code in `box`.
    QueryCellRows& codeName(int box);
    // A separator line across the frame, and the frames of options across it.
    QueryCellRows& line();
    QueryCellRows& options();
    // Every single box and the name of a code as wide as the range rows so far (from the from
    // box's column to the to box's), their lookup buttons after them; the to drop-down or box of
    // a range reaching over that column of buttons: so the rows are no wider than the range row.
    QueryCellRows& underTheRange();
    // The lookup buttons of `boxes` stand beside them whatever their layout rows say.
    QueryCellRows& buttonsBeside(const QVector<int>& boxes);
    // The lookups of `boxes` (none named: of every box so far) offer `offer`.
    QueryCellRows& offer(LookupOffer offer, const QVector<int>& boxes = {});
    // The lookup button of `box` refuses with `message` while the warehouse box is blank.
    QueryCellRows& needsWarehouse(int box, const QString& message);

    QVector<QueryCell> cells;

private:
    int row_ = 0;
};

// The dialog's list of the operator's warehouses (Lst_Check, from KF_V_WhLimit, in code order),
// each item with a tick, all ticked at load. OK refuses with `message` while none is ticked (an
// empty message: OK lists nothing then); the condition is `column` IN (the ticked codes), bound.
// As the lists have it by default: items "code-name", the list at the left of the boxes,
// "全选(&A)" (Command1) among the dialog's buttons ticks all, "全清(&X)" unticks all.
// With a frame caption: the list and the buttons "全选" (QxuCommand, ticks all) and "全消"
// (QxiCommand, unticks all) stand in a frame of that caption (Frame3), and "全清(&X)" leaves
// the ticks as they are.
struct QueryWarehouseList
{
    QString column;
    QString message = QStringLiteral("请选择仓库!");
    enum ItemText { CodeName, NameCode } itemText = CodeName;   // NameCode: "name (code) "
    QString frameCaption;
    QString listName = QStringLiteral("Lst_Check");   // the list's object name
    // The ticked codes go to QueryConditions::warehouses for a statement that tests them where
    // it reads each document, instead of `column` IN (...) on its rows.
    bool asValues = false;
};

// A frame of check boxes (Check1 members by index), all ticked at load and by "全清(&X)" (unless
// kept on clear): the tags of the ticked ones form `column` IN (...), bound; none ticked selects
// nothing.
struct QueryCheck
{
    int index = 0;
    QString caption;
    QString tag;
};
struct QueryCheckSet
{
    QString caption;
    QString column;
    QVector<QueryCheck> checks;   // top to bottom
    // A select-all box (ChkItem) under the members, ticked with them; a click on it gives every
    // member its state. Empty: none.
    QString allCaption = {};
    // "全清(&X)" leaves the ticks as they are (they are still all ticked at load).
    bool keptOnClear = false;
};

// A control of a dialog and its tab position in the dialog's design (QueryDialogOptions::placeTabs).
struct QueryTabPlace
{
    QString control;
    int position = 0;
};

// The product kind row of the work order and sales order dialogs: the material classes under
// "02" (the built-in four when there are none), matched in the kind column by1.
QueryCombo productKindCombo();

struct QueryDialogOptions
{
    QString caption;
    QString textGroup;
    QVector<QueryBoxRow> rows;
    QVector<int> loginDateBoxes;          // start at the login date ("yyyy-MM-dd")
    QVector<int> monthBeforeLoginBoxes;   // start one calendar month before the login date
    QVector<int> keptOnClear;             // boxes "全清(&X)" leaves as they are
    // Boxes that take no typing: only their calendar or lookup fills them (or nothing does).
    QVector<int> lockedBoxes;
    // The warehouse box's lookup offers the operator's warehouses, every other box's lookup
    // what the warehouse chosen allows (none: each lookup lists its own query).
    int warehouseBox = -1;
    int areaBox = -1;   // a new warehouse empties the area box
    // Run on every change of the warehouse box, before its area box is emptied, with the box's
    // trimmed text bound to each "?": a warehouse it finds (its first column, trimmed) becomes
    // the box's tag at once, so that the area box's lookup asks for that warehouse's areas; none
    // leaves the tag as it was. Empty: the tag waits for the box's check.
    QString warehouseOfTyped;
    // Further pairs of a warehouse box and its area box (a transfer's incoming side): the
    // warehouse box offers the operator's warehouses, the area box its warehouse's areas.
    QVector<QPair<int, int>> moreWarehouseAreas;
    QVector<QueryRange> ranges;
    QVector<QueryOptionGroup> groups;
    // The array of the groups' option buttons: each button is named by it and its index
    // ("Opt_Check0"); a group that names its own array says so (QueryOptionGroup::array). The
    // indices are the buttons' own within their array.
    QString optionArray = QStringLiteral("Opt_Check");
    // The option groups' frames one under another (else side by side).
    bool groupsDown = false;
    QVector<QueryCombo> combos;
    QVector<QueryCheckSet> checkSets;
    // Cancel (取消, not the frame's close) also switches off the list's page keys ("first" "prev"
    // "next" "last").
    bool cancelStopsPaging = false;
    QVector<ConditionRow> conditions;
    WarehouseRestriction warehouses = WarehouseRestriction::OperatorWarehouses;
    QString warehouseColumn = QStringLiteral("WhCode");
    // Further warehouse columns restricted the same way (a transfer's incoming side).
    QStringList moreWarehouseColumns;
    // A restriction of the list's own added to every condition (the operator's warehouses reached
    // through other tables): a term of ours, its values appended to `params`.
    std::function<QString(LibraryFrame& frame, QVariantList& params)> restriction;
    // UnloadCheck ticked at design: the close box unloads (the boxes start
    // afresh next time) instead of hiding.
    bool unloadOnClose = false;
    // Boxes completed on leaving them by the numbering rule of a bill code (ExpandBillNumber):
    // a number typed short gets the rule's prefix and zeros.
    QVector<QPair<int, QString>> billNumberBoxes;
    // The range messages with the error icon (else the information icon).
    bool errorIcons = false;
    // Single tick boxes under the boxes (ChkN, N from 1), unticked at load; "全清(&X)" leaves
    // them. They set no condition: the list reads them from the conditions' ticks.
    QStringList ticks;
    // After the dialog is made (its boxes at their starting values): the report's own defaults
    // (a month proposed from the periods, a list of periods).
    std::function<void(QueryDialog& dialog, LibraryFrame& frame)> prepared;
    // OK's own check after the boxes' and the ranges' (false: it has shown its message and put
    // the focus on the box; the dialog stays open).
    std::function<bool(QueryDialog& dialog, LibraryFrame& frame)> check;
    // A check for `check`: the date in box 1 may not lie before the date in box 0. Dates typed
    // short ("2026-5-3") pass the boxes' text comparison and may still run backwards; then
    // `message` with the error icon, the focus on box 1.
    static std::function<bool(QueryDialog& dialog, LibraryFrame& frame)> datesInOrder(const QString& message);
    // A warehouse list beside the boxes (none while its column is empty).
    QueryWarehouseList warehouseList;
    // The frame of boxes cell by cell, as the dialog's design places them (QueryCellRows makes
    // them row by row). Empty: the family's, familyCells().
    QVector<QueryCell> cells;
    // The family's cells: the rows of boxes top to bottom, then each drop-down in a row of its
    // own; the option frames under the frame of boxes; lookup buttons where the layout gives a
    // lookup.
    QVector<QueryCell> familyCells() const;
    // The controls in the Tab order the dialog has, by object name ("Combo2", "LrText0",
    // "Opt_Check1", "QdCommand", "QxCommand", "Cmd_Clear"); the first one has the focus at the
    // first showing. Empty: the family's order: the drop-downs above the boxes, the boxes by
    // their layout's tab positions, the other drop-downs, the options frame by frame, the check
    // sets, the tick boxes, the warehouse list with its keys, then 取消(&C), 确定(&O), 全清(&X)
    // and 全选(&A). Tab and Shift+Tab run through it once and come back to where they started; a
    // group of options takes the focus at its chosen option only (the others by a click or an
    // arrow key).
    QStringList tabOrder;
    // The controls (by object name, a box by its own: "LrText3") from which Enter moves the focus
    // on as Tab does; in every other control Enter is discarded. Empty: Enter moves on from every
    // box.
    QStringList enterMovesFrom;
    // The boxes the design puts at tab positions of 30 and more: the family's Tab order takes
    // them after every other box (in their own order among themselves).
    QVector<int> lateBoxes;
    // Those boxes set as lateBoxes, Enter doing nothing in them and moving on from every other
    // box (enterMovesFrom).
    void boxesFromThirty(const QVector<int>& boxes);
    // Enter on a focused key (全清, 确定, 取消, 全选) presses it, as a click does; off: Enter there
    // does nothing.
    bool enterPressesKeys = false;
    // The Tab order and the Enter rule of a dialog whose design numbers its controls' tab
    // positions: tabOrder runs through `places` by their positions (the lower first; of two at
    // one position the one listed first), and Enter moves on as Tab does from the controls whose
    // position lies below `enterLimit`, and does nothing in the others (enterMovesFrom).
    void placeTabs(const QVector<QueryTabPlace>& places, int enterLimit = 30);
    // The same for a design that runs Tab through `controls` (by object name) in their order and
    // then through 全清, 确定 and 取消 as they stand left to right under the boxes: Enter moves on
    // from `controls`, which lie below the design's Enter limit, and does nothing on the keys.
    void tabThenKeys(const QStringList& controls);
    // The names of the rows' boxes top to bottom (a row's from box, then its to box), but those of
    // `except`: the boxes in the order they stand, as tabOrder and enterMovesFrom take them.
    QStringList rowBoxes(const QVector<int>& except = {}) const;
    // The dialog's client area and border as its design gives them; none: its layout's size.
    WindowShape shape;
    // The condition rows stand close together, the frames' margins narrow, the lookup buttons as
    // wide as the design's (300 twips) and the date boxes with no room beside a whole date, so
    // that a design's client area holds rows that at the family's spacing need more.
    bool closeRows = false;
};

// The options of a dialog known by its caption and its text group (the boxes of Xt_text_input),
// everything else the family's; the texts are UTF-8. A dialog sets what else differs after:
//   QueryDialogOptions o = queryDialogOptions("生产日报查询条件", "frmRBCXTJ");
QueryDialogOptions queryDialogOptions(const char* caption, const char* textGroup);

class QueryDialog : public QDialog
{
    Q_OBJECT
public:
    QueryDialog(LibraryFrame& frame, QWidget* list, const QueryDialogOptions& options);
    ~QueryDialog() override;

    const QueryDialogOptions& options() const { return options_; }

    // The boxes (LrText): text and tag by index.
    HeaderBoxPanel& boxes() { return *boxes_; }
    QString text(int box) const;
    QString tag(int box) const;
    // Types into a box as the clerk does (a change, cleaned by its type).
    void setText(int box, const QString& text);
    void setTag(int box, const QString& tag);
    FTextBox* LrText(int box) const;

    // The drop-down rows, in the order of the options' combos.
    QComboBox* Combo(int n) const { return n >= 1 && n <= combos_.size() ? combos_.at(n - 1) : nullptr; }

    // The option button of `index` in `array` (empty: the options' optionArray); null when the
    // dialog has none.
    QRadioButton* option(int index, const QString& array = {}) const;
    // The array a group's option buttons belong to.
    QString optionArrayOf(const QueryOptionGroup& group) const;
    // The check boxes of the check sets (Check1) by index.
    QCheckBox* Check1(int index) const { return checks_.value(index); }
    // The single tick boxes, n from 1 in the order of the options' ticks.
    QCheckBox* Chk(int n) const { return n >= 1 && n <= ticks_.size() ? ticks_.at(n - 1) : nullptr; }

    // The conditions of the boxes and options as they stand now.
    QueryConditions conditions() const { return conditions(true); }
    // The same, the option groups' terms left out when `withOptions` is false.
    QueryConditions conditions(bool withOptions) const;

    // OK: the checks, then hidden and accepted().
    void accept() override;
    // Cancel: hidden, nothing loaded.
    void reject() override;
    // The boxes stand on `window` instead, in `band` at `at`: the dialog becomes a part of that
    // window, without its buttons, its rows side by side in one row and its tick boxes after
    // them. accept() then runs the checks and raises accepted(), and the boxes stay on the
    // window; reject() (Escape) does nothing.
    void placeOn(QWidget& window, QBoxLayout& band, int at);
    // "全清(&X)": every box emptied (tag, then text), the initial option of each group (of each
    // group not kept on clear, unless `atLoad`).
    void clearBoxes(bool atLoad = false);
    // The boxes and options as at load (the login dates again).
    void resetBoxes();

    // The warehouse list (null without one), its "全选(&A)" button or, in its frame (Frame3),
    // "全选" and "全消".
    QListWidget* Lst_Check = nullptr;
    QPushButton* Command1 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QPushButton *QxuCommand = nullptr, *QxiCommand = nullptr;
    // The warehouse code of item `i` of the list, and the codes of the ticked items in order.
    QString warehouseCode(int i) const;
    QStringList tickedWarehouses() const;
    // Ticks (or unticks) every warehouse of the list.
    void tickAllWarehouses(bool ticked = true);

    QPushButton *QdCommand = nullptr, *QxCommand = nullptr, *Cmd_Clear = nullptr;
    QCheckBox* UnloadCheck = nullptr;
    QCheckBox* ChkItem = nullptr;   // the select-all box of the check set that has one
    // The name of the code in the box of the cells' CodeName (null without one).
    QLabel* Label2 = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The cells in the frame of boxes (Frame1); true when the option frames (`groups`) stand
    // there.
    bool placeCells(QGroupBox& frame1, QBoxLayout& groups);
    void placeBox(const QueryCell& cell, QGridLayout& grid, QGroupBox& frame1);
    QComboBox* makeCombo(const QueryCombo& combo, int n, QGroupBox& frame1);
    // What each box's lookup offers (the warehouse and area boxes, the operator's narrowing).
    void serveLookups();
    // The cell of box `box` (null: none).
    const QueryCell* boxCell(int box) const;
    void addOptionFrames(QBoxLayout& groups);
    // The margins and spacing of an option frame's layout (closeRows).
    void closeFrame(QBoxLayout& frame) const;
    void addWarehouseList(QVBoxLayout& outer, QGroupBox& frame1);
    // 全清, 确定, 取消 (and 全选) under the frames.
    void addKeys(QVBoxLayout& outer);
    bool checkRanges();
    void completeBillNumber(int box, const QString& billCode);
    // The controls in the family's Tab order (QueryDialogOptions::tabOrder).
    QVector<QWidget*> familyTabOrder() const;
    // Orders Tab by the dialog's own order, or else by the family's.
    void orderTab();

    LibraryFrame& frame_;
    QueryDialogOptions options_;
    QVector<QueryCell> cells_;     // as placed
    int nameBox_ = -1;             // the box whose code's name Label2 shows
    QVector<int> designButtons_;   // the boxes whose lookup buttons the design places
    std::unique_ptr<HeaderBoxPanel> boxes_;
    std::unique_ptr<LookupService> lookups_;
    QMap<QString, QMap<int, QRadioButton*>> opt_;   // by array, then index
    QMap<int, QCheckBox*> checks_;
    QVector<QComboBox*> combos_;
    QVector<QCheckBox*> ticks_;
    bool closingByFrame_ = false;   // the frame's close box hides the dialog
    // The controls where Enter moves on (enterMovesFrom), as the key reaches them.
    QSet<QWidget*> enterMovers_;
    // The keys that Enter presses (enterPressesKeys).
    QSet<QWidget*> enterPressed_;
};

// The condition of one table row on `column` (appended to `terms`, its value
// to `params`); nothing when the tested half of the box is empty. `textIndexed`: the tables
// whose text index serves a row's `foundIn` (textIndexedTables).
void addConditionRow(const ConditionRow& row, const QString& text, const QString& tag, QStringList& terms,
                     QVariantList& params, const QStringList& textIndexed = {});

}   // namespace qorv
