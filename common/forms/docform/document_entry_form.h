#pragma once

// DocumentEntryForm: the entry window of a document: header boxes from Xt_text_input, a line grid
// from xt_grid with its sum strip, red and blue documents, and the browse,
// new and modify states with their toolbar.
//
// The frame does what every such document does the same way; the document
// itself (its view, its save, its line checks) is the form's:
//
//   class Cg_OrderInput : public DocumentEntryForm {
//   public:
//       explicit Cg_OrderInput(LibraryFrame& frame)
//           : DocumentEntryForm(frame, {.billCode = "1301", .editRightKey = "Cg_Order_edit",
//                                       .checkRightKey = "Cg_Order_check", ...}) {}
//   protected:
//       void showDocument(qint64 id) override;          // header boxes and lines from the view
//       DocumentResult saveDocument() override;          // one transaction
//       ...
//   };
//   Cg_OrderInput form(frame);
//   form.open({.mode = "2", .id = 42, .condition = "a.WhCode = ?", .values = {"01"}});
//
// Layout: xt_BillDesign (LoadBillDesign) gives size, caption, title and the
// text group, grid and print codes; the options' border fixes the window at that size or
// leaves it sizable. States: "1" browse ("10"), "2" new
// ("20"), "3" modify ("30"); the toolbar keys are "dy" "sz" "yl" | "xz" "xg"
// "sc" | "zh" "sh" | "bc" "fq" | "shsh" "shqs" | "close" "cancel" | "first" "prev" "next"
// "last" | "bz" "fh" (press(key) runs a key as a click does, when enabled and shown).
// A key the form does not have (hiddenKeys, the close keys without their right, the line
// keys of a form without free lines) is not on the toolbar at all; a key the form has and a
// state hides (action(key)->setVisible(false)) keeps its place empty, so that no other key
// moves, and neither its shortcut nor, for "zh" and "sh", Insert and Delete act meanwhile.
// Keys: Ctrl+P/D/Q/X, F5, F3, F6, Alt+C; Enter moves on through the boxes
// below the enter limit; the apostrophe never reaches a field.
//
// Opening modes: "1" a new document (the documents of the login date in the
// operator's warehouses to page through), "2" a document chosen in a list
// (the list's condition, its values bound), "3" a read-only view (print,
// preview, page setup, help and exit only).
//
// Every change of the stored document is the form's hook, which runs in one
// transaction and answers with the refusal message or the error; the frame
// checks the rights first (the edit right for new, modify and delete, the
// check right for audit and unaudit, the close right for close and reopen),
// asks the questions, shows the messages and moves between the states.

#include "common/forms/controls/window_shape.h"
#include "common/forms/layout/form_services.h"
#include "common/forms/layout/header_box_panel.h"
#include "common/forms/linegrid/line_grid.h"
#include "common/documents/values/line_prefix.h"

#include <QDialog>
#include <QHash>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <memory>
#include <optional>
#include <span>

class QAction;
class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QToolBar;

namespace qorv {

class Connection;
class LibraryFrame;
class LookupService;
class RecordSet;
class Row;

// What a document form chooses of the frame.
struct OwnDocumentTables;

struct DocumentFormOptions
{
    // A document kept in tables of its own: its stored state is read from them whenever a
    // stored document is shown (storedVersion), and the window's save hands it on so that a
    // document another workstation changed since is not written over (OwnDocument).
    const OwnDocumentTables* storedTables = nullptr;
    QString billCode;     // key of the xt_BillDesign row
    QString designCode;   // the xt_BillDesign row when it is not the bill code's
    // The rights each command checks first (empty: the command checks none).
    QString editRightKey;     // new, modify, delete
    QString checkRightKey;    // audit, unaudit
    QString deleteRightKey;   // delete, when not the edit right
    // The ids of the documents to page through. The entry opening: the bill
    // code, the operator code and the login date are bound in this order.
    QString entryIdQuery;
    // What the entry opening binds to the markers of entryIdQuery, in order (a document
    // paged through by the maker's role binds the role code).
    enum class EntryValue { BillCode, OperatorCode, LoginDate, RoleCode };
    QVector<EntryValue> entryIdValues = {EntryValue::BillCode, EntryValue::OperatorCode, EntryValue::LoginDate};
    // The entry opening pages only through documents whose maker (this column) the operator's
    // role sees (RoleDataCondition): entryIdQuery's "%1" takes that condition, its values bound
    // after the entry values. Empty: every document of the query.
    QString entryMakerColumn;
    // The list opening: "%1" takes the list's condition (its values bound).
    QString listIdQuery;
    // What the list opening binds after the list's values (markers of listIdQuery after "%1").
    QVector<EntryValue> listIdValues;
    bool redBlue = true;   // the red/blue option pair
    int makerBox = 11;     // audit buttons: maker filled, auditor empty
    int auditorBox = 12;
    // The close and reopen keys "close" (完成) and "cancel" (恢复) after audit and unaudit,
    // checked under this right key (empty: the document has no such keys). With them an
    // audited document (auditor filled) offers unaudit and close while the closer's box is
    // empty, and only reopen once it is filled.
    QString closeRightKey;
    int closerBox = -1;
    // A document posted (this box filled) is neither audited nor unaudited: both keys off
    // (-1: the document has no such box).
    int postedBox = -1;
    // A multi-line free text under the lines ("Text1", the document's terms), this many twips
    // high (0: none); the form fills and reads it (notesBox()).
    int notesHeight = 0;
    // The columns the text boxes write, so that a box takes no more characters than its column
    // holds: header boxes by index, and the notes box (notesColumn; empty table: no limit).
    struct BoxColumn
    {
        int box = -1;
        QString table, column;
    };
    QVector<BoxColumn> boxColumns;
    BoxColumn notesColumn;
    int firstBox = 0;      // receives the focus on a new document
    int enterLimit = 15;   // Enter moves on below this TabIndex
    // The header's Tab order takes a TabIndex up to the highest box index only
    // (HeaderBoxForm::tabIndexUpToLastBox).
    bool headerTabIndexUpToLastBox = false;
    bool sharedLookupButton = true;
    // No line before the warehouse (warehouseCode()): no editor opens, "请先输入仓库!". With a
    // warehouse box, the rule holds in a new document only and sends the focus to the box.
    bool warehouseFirst = false;
    // Without warehouseFirst, the gestures on a new document's grid that wait for the warehouse
    // box's text: a typed character or a double click, or the double click alone, says
    // "请先输入仓库!" and sends the focus to the box; every other way opens the editor unasked.
    LineGridOptions::WarehouseAsk warehouseAsk = LineGridOptions::WarehouseAsk::Never;
    // Cell lookups other than the calendar are narrowed through KF_SP_Xthelp:
    // the auxiliary-unit lookup (auxUnitLookup) to the line's material
    // (materialKey), every other one to the warehouse (warehouseCode()) when
    // the document has a warehouse box. The narrowed query is the lookup's
    // own for that one call: the stored definition is never rewritten.
    bool narrowCellLookups = false;
    // Line cells (by layout key) whose narrowed lookup takes the warehouse of another header
    // box (its tag) than the warehouse box, such as a transfer's incoming goods area.
    struct CellWarehouse
    {
        QString key;
        int box = -1;
    };
    QVector<CellWarehouse> cellWarehouseBoxes;
    QString auxUnitLookup = QStringLiteral("KF_AssiUnitHelp");
    QString materialKey = QStringLiteral("001");
    // The warehouse box: its tag is the code of the document's warehouse
    // (warehouseCode(); none: no warehouse).
    int warehouseBox = -1;
    // The lines are typed once this header box holds a code (its tag): before, a cell refuses
    // with `linesAfterBoxMissing`, said with the icon kind `linesAfterBoxIcon` (1 error, 4
    // information; -1: no such box).
    int linesAfterBox = -1;
    QString linesAfterBoxMissing;
    int linesAfterBoxIcon = 1;
    // Entering the line grid while the warehouse box is enabled and empty
    // names it ("<caption>不能为空!") and sends the focus back to it.
    bool warehouseBeforeGrid = false;
    // The project box: its tag is the project of the lines' stock.
    int projectBox = -1;
    // At saving, before the boxes' own checks: a box the layout marks as
    // required must hold a text (1) or a value other than zero (2). The
    // focus goes to the failing box when it is enabled; with
    // emptyNumberBoxUnfocused, not to an empty number box.
    bool requiredHeaderBoxes = false;
    bool emptyNumberBoxUnfocused = false;
    int numberBox = -1;
    // The document's date box: left empty (or empty at saving) it says
    // `dateEmptyMessage` and keeps the focus (HeaderBoxForm::dateBox).
    int dateBox = -1;
    QString dateEmptyMessage;
    // The words of a date box's refusal of a text that is no date (today's date follows).
    QString badDateWords = QStringLiteral("日期格式不正确!(格式:");
    // Set in the hand-over while a header box's lookup is open (the lookup
    // windows ask who opened them); empty: nothing set.
    QString lookupCaller;
    // The refusal of changeRefusal (modify, delete) said with the error icon (else information).
    bool changeRefusalIsError = false;
    // A refused or failed audit, unaudit, close or reopen said with the error icon (else a
    // refusal with the information icon, a failure with the error icon).
    bool stateRefusalIsError = false;
    QString deleteQuestion = QStringLiteral("请确认是否删除当前单据?");
    QString printQuestion = QStringLiteral("请确认是否打印当前单据?");
    QString deleteFailed = QStringLiteral("单据删除过程中出现异常,程序自动恢复保存前状态!");
    // What a delete leaves on the form: the document after the deleted one in the list as it
    // stood, else the one before it, else the empty form (NextOfList); or, with the list read
    // again without it, the list's second document, its only one when it holds one, else the
    // empty form (SecondOfListReadAgain).
    enum class AfterDelete { NextOfList, SecondOfListReadAgain };
    AfterDelete afterDelete = AfterDelete::NextOfList;
    QString saveFailed = QStringLiteral("单据保存过程中出现异常,程序自动恢复保存前状态!");
    // Said (information) when the window opens on a stored document (modes "2" and "3") that
    // is no longer there; empty: the window opens empty without a word.
    QString goneOnOpen;
    // The form's own toolbar keys, placed before the family's key `formKeysBefore` (help, so
    // before help and exit, unless the form says otherwise; an empty key is a gap); a click runs
    // runFormKey. Each state leaves them disabled until the form's toolbarStateSet enables them;
    // a key `keptByStates` no state touches: it stands as the form opened it or its
    // toolbarStateSet last left it.
    struct FormKey
    {
        QString key, caption, tip;
        bool keptByStates = false;
    };
    QVector<FormKey> formKeys;
    QString formKeysBefore = QStringLiteral("bz");
    // Keys the new state ("20") does not enable though modify ("30") does: left disabled
    // (newStateOff), or as the state before left them (newStateKept). A disabled key keeps its
    // place on the bar.
    QStringList newStateOff;
    QStringList newStateKept;
    // The document is never saved on this form (it only shows what another window wrote): "bc"
    // and F6 stay as the states set them but start nothing.
    bool saveKey = true;
    // With saveKey off, "bc" and F6 still end the open edit and check the line, then store
    // nothing and leave the state as it is (the form edits what it never saves).
    bool saveChecksLines = false;
    // Leaving a header box runs its layout check (off: a box's value is never checked).
    bool headerChecks = true;
    // Keys of the family the form does not offer (never shown nor pressed, and not on the
    // toolbar: they leave no place). A key a state hides is the form's action(key) hidden.
    QStringList hiddenKeys;
    // Keys of the family the form captions otherwise (key, caption).
    QHash<QString, QString> keyCaptions;
    // Keys of the family whose tooltip the form words otherwise (key, tooltip).
    QHash<QString, QString> keyTips;
    // The tooltips of the forms that word the new key without the family's trailing blank and
    // name the exit key's shortcut: "xz" "点击或按F5增加", "fh" "点击或按Ctrl+X退出" (the
    // family's: "点击或按F5增加 " and none). A form words further keys after.
    static QHash<QString, QString> shortcutTips();
    // The base data a document cannot do without: a query that finds no row
    // (its "?" bound to the operator code) names what is missing. Opening a
    // new document says every missing one in one message, before the clerk
    // meets it in a box or a cell.
    struct BaseDataNeed
    {
        QString query;
        QString missing;
    };
    QVector<BaseDataNeed> baseData;
    // A document of header boxes only (no line grid, no sum strip): the bill design names no
    // grid, and the header takes the window.
    bool headerOnly = false;
    // The window's border at the size its bill design gives (the size it opened at where the
    // design gives none): sizable, or fixed there, wider where the toolbar needs it.
    WindowBorder border = WindowBorder::Sizable;
    // The lines are the ones the form fills (one for each item of a list): no spare rows, and
    // neither the keys "zh" and "sh" nor Insert and Delete add or remove lines; Alt+C finds no
    // free row to copy into and says so.
    bool fixedLines = false;
    // Said (information icon) after an audit and an unaudit went through; empty: nothing.
    QString auditDoneText;
    QString unauditDoneText;
    // Closing a new or modified document (退出, Ctrl+X, the close box) first asks
    // "单据尚未保存,是否退出?"; off: the form closes in every state and what was typed is dropped.
    bool askBeforeClosing = true;
    // A document saved outside the ids paged through (its list's condition, or the entry's date,
    // leaves it out) is added to them; off: the ids stand past their end, so that a later 放弃
    // after 新增 shows the empty form.
    bool savedJoinsIds = false;
    // "next" while the ids stand past their end (the document shown is not among them) shows the
    // last of them; off: the document shown is shown again.
    bool nextFromOutsideShowsLast = false;
    // Insert adds and Delete removes a line (as "zh" and "sh" do) whatever control has the focus,
    // a header box or a cell's editor too (where the key has done its own work first); off: only
    // while the line grid has the focus.
    bool insertEverywhere = false;
    bool deleteEverywhere = false;
};

// How the form is opened.
struct DocumentOpening
{
    QString mode = QStringLiteral("1");   // "1" new, "2" from a list, "3" view
    qint64 id = 0;                        // the document to show (modes 2 and 3)
    QString condition {};                 // the list's condition over its view
    QVariantList values {};               // bound to the condition's markers
    // Opened by a list to amend one stored document (mode "2"): what that allows is the form's.
    bool handling = false;
};

// The answer of a hook that writes: done, refused with a message, or failed
// (the transaction was rolled back; the frame shows its rollback message
// when `message` is empty).
struct DocumentResult
{
    enum Kind { Done, Refused, Failed } kind = Done;
    QString message;
    qint64 id = 0;   // the saved document's id
    // Refused because another workstation changed the stored document first: the frame shows
    // it again as stored (Shown), or moves on from it as after a delete (Gone: deleted).
    enum Refresh { None, Shown, Gone } refresh = None;
    static DocumentResult done(qint64 id = 0) { return {Done, {}, id}; }
    static DocumentResult refused(const QString& m) { return {Refused, m, 0}; }
    static DocumentResult failed(const QString& m = {}) { return {Failed, m, 0}; }
    static DocumentResult overtaken(const QString& m, bool gone) { return {Refused, m, 0, gone ? Gone : Shown}; }
    bool ok() const { return kind == Done; }
};

// A header box filled from a stored document's row: the text of column
// `text` (a date as yyyy-MM-dd, left alone when NULL; a person as the name
// after the last dot) and the code of column `tag` in the box's tag.
struct StoredHeaderField
{
    // Date leaves the box alone when the stored date is NULL; DateOrEmpty empties it.
    enum Kind { Text, Date, Person, DateOrEmpty };
    int box;
    const char* text;
    const char* tag = nullptr;
    Kind kind = Text;
};

// A code column of a stored line at its fixed grid position: the column's
// text, or "True"/"False" for a flag.
struct StoredCodeField
{
    int col;
    const char* column;
    bool flag = false;
};

// A line cell of layout `key` filled from a stored line's `column`: always
// its text, or its number when not 0 (Signed: negated on a red document).
struct StoredLineField
{
    enum Shown { Always, NotZero, Signed };
    const char* key;
    const char* column;
    Shown shown;
};

class DocumentEntryForm : public QDialog
{
    Q_OBJECT
public:
    enum class State { Browse, New, Modify };

    DocumentEntryForm(LibraryFrame& frame, const DocumentFormOptions& options, QWidget* parent = nullptr);
    ~DocumentEntryForm() override;

    // Loads the layout (bill design, header boxes, line grid) and opens by
    // the opening's mode. Throws LayoutError or DbError (reaches the opener).
    void open(const DocumentOpening& opening);
    using QDialog::open;
    // The opening from the library's hand-over values (mode, id, condition).
    void openFromHandOver();
    // As wide as the toolbar shows every key (as far as the screen allows).
    QSize minimumSizeHint() const override;

    // --- what the form is made of ---------------------------------------------
    LibraryFrame& frame() const { return frame_; }
    Connection& connection() const;
    HeaderBoxPanel& header() { return *header_; }
    // The strip under the toolbar that holds the title and the header boxes: a form's own
    // options there lie on it, beside the title, not over it.
    QWidget& headerArea() { return *headerArea_; }
    LineGrid& lines() { return *lines_; }
    // Cell text by layout key (empty for a key the layout lacks); the write
    // leaves a key the layout lacks alone.
    QString cell(int row, const QString& key) const;
    void setCell(int row, const QString& key, const QString& text);
    // A flag column reads true for "True" or a number other than 0, and is
    // written "True" or "False".
    static bool flagTrue(const QString& text);
    static QString flagText(bool on);
    Grid& sumGrid() { return *sums_; }
    QLabel* titleLabel() const { return title_; }
    QRadioButton* redOption() const { return optRed_; }
    QRadioButton* blueOption() const { return optBlue_; }
    // The free text under the lines (null without the notesHeight option).
    QPlainTextEdit* notesBox() const { return notes_; }
    QToolBar* toolbar() const { return toolbar_; }
    QAction* action(const QString& key) const { return actions_.value(key); }
    const BillDesign& design() const { return design_; }
    // The opening asked for amending one stored document (DocumentOpening::handling).
    bool handling() const { return handling_; }
    const DocumentFormOptions& formOptions() const { return options_; }

    // --- state -------------------------------------------------------------------
    State state() const { return state_; }
    QString operStatus() const;   // "1", "2", "3"
    QString openMode() const { return openMode_; }
    qint64 documentId() const { return documentId_; }
    bool isRed() const;
    bool documentChanged() const { return changed_; }
    // The price mode of the warehouse of the document shown (it picks the
    // print template).
    QString priceMode() const { return priceMode_; }
    // The documents to page through and the one shown among them.
    const QVector<qint64>& idList() const { return ids_; }

    // --- commands (what the toolbar keys run) --------------------------------------
    // Runs the key as its click does; false when the key is disabled or unknown.
    bool press(const QString& key);
    void NewDocument();
    void ModifyDocument();
    void GiveUpDocument();
    void DeleteCommand();
    bool SaveCommand();
    void AuditCommand();
    void UnauditCommand();
    void CloseCommand();
    void ReopenCommand();
    void ShowFirstDocument();
    void ShowPreviousDocument();
    void ShowNextDocument();
    void ShowLastDocument();
    // Shows the stored document `id` (browse state); false when it is not stored.
    bool showSaved(qint64 id);
    // Selects the cell of line `line` (from 1; 0: none) with layout key `column` and gives the
    // grid the focus, without an editor: the line at BeginCol when no column is named, nothing
    // when the layout lacks the key. Where a refused save points. `edit`: a named cell is opened
    // in its editor instead, for the clerk to correct at once.
    void pointAtLine(int line, const QString& column = {}, bool edit = false);
    // Preview ("yl") or print ("dy") of the document shown.
    void PrintDocument(bool printNow);
    // The toolbar and the header boxes for "10", "20", "30".
    void SetToolbarState(const QString& code);
    void SetAuditButtons();
    void SetHeaderBoxesEnabled(bool enabled);

protected:
    // --- the document's own hooks ------------------------------------------------------
    // Fills the header boxes and lines of stored document `id`; false when it
    // has no rows (the lines are then emptied, the rest stays).
    virtual bool showDocument(qint64 id) = 0;
    // An opening mode of the document's own (a document built from another,
    // "4"); modes other than "1", "2" and "3" come here. Default: nothing.
    virtual void openOtherMode(const DocumentOpening& opening) { Q_UNUSED(opening); }
    // Fills the header of a new document after the frame emptied it.
    virtual void fillNewDocument() { }
    // Fills the lines a new document starts with, after the frame emptied them.
    virtual void fillNewLines() { }
    // After ModifyDocument enabled the boxes: boxes the stored document keeps.
    virtual void lockBoxesForModify() { }
    // Empty when the stored document may change, else the message (audited ...).
    virtual QString changeRefusal(qint64 id)
    {
        Q_UNUSED(id);
        return {};
    }
    // The refusal of a delete of the stored document (its own messages), the change refusal
    // unless the form says otherwise.
    virtual QString deleteRefusal(qint64 id) { return changeRefusal(id); }
    // A refusal of the delete said before its question is asked (empty: none; the question and
    // deleteRefusal follow).
    virtual QString deleteGuard(qint64 id)
    {
        Q_UNUSED(id);
        return {};
    }
    // The stored state of document `id` as the form's save compares it (empty: not compared);
    // read whenever a stored document is shown, kept as shownVersion(). That of the options'
    // storedTables unless the form reads its own.
    virtual QByteArray storedVersion(qint64 id);
    // The writes, each one transaction.
    virtual DocumentResult saveDocument() = 0;
    virtual DocumentResult deleteDocument(qint64 id) = 0;
    // A form whose document has no such state change refuses it without a message.
    virtual DocumentResult auditDocument(qint64 /*id*/) { return DocumentResult::refused({}); }
    virtual DocumentResult unauditDocument(qint64 /*id*/) { return DocumentResult::refused({}); }
    virtual DocumentResult closeDocument(qint64 /*id*/) { return DocumentResult::refused({}); }
    virtual DocumentResult reopenDocument(qint64 /*id*/) { return DocumentResult::refused({}); }
    // The print ("dy") and preview ("yl") keys: the bill print of the document shown by
    // default; a document with a report of its own prints that.
    virtual void printRequested(bool printNow) { PrintDocument(printNow); }
    // The line grid's checks: a changed cell when it is left, a line when its
    // row is left (and before save, print and preview). A cell of a fixed row passes unchecked;
    // a line's cell goes to checkChangedCell with the layout key of its column and its text
    // trimmed. A form whose cells want another opening overrides checkCell itself.
    virtual bool checkCell(int row, int col);
    virtual bool checkChangedCell(int row, int col, const QString& key, const QString& text)
    {
        Q_UNUSED(row);
        Q_UNUSED(col);
        Q_UNUSED(key);
        Q_UNUSED(text);
        return true;
    }
    virtual bool checkLine(int row)
    {
        Q_UNUSED(row);
        return true;
    }
    // After a header box's value was accepted.
    virtual void headerAccepted(int box) { Q_UNUSED(box); }
    // When the focus leaves a header box, before its check on leaving.
    virtual void headerLeaving(int box) { Q_UNUSED(box); }
    // The user changed a header box's text (before it is checked again).
    virtual void headerChanged(int box) { Q_UNUSED(box); }
    // Before a header box's check query runs (HeaderBoxPanel::adjustCheck): a form appends a
    // condition of its own or checks against another source. Default: the layout's query.
    virtual void adjustBoxCheck(int box, QString& sql, QHash<QChar, QVariant>& markers)
    {
        Q_UNUSED(box);
        Q_UNUSED(sql);
        Q_UNUSED(markers);
    }
    // A short number typed into `box` completed by the numbering rule of `billCode`
    // (ExpandBillNumber); the completed text is a change the box's check then sees.
    void completeShortNumber(int box, const QString& billCode);
    // A header box whose lookup the form opens itself (F2, its button): true when it did (and
    // wrote the boxes it fills); false leaves the box to the lookup of its layout row.
    virtual bool ownBoxLookup(int box)
    {
        Q_UNUSED(box);
        return false;
    }
    // After the lookup of header box `box` closed, whether or not it chose a row (`code`: the
    // chosen code, empty when none), before the box takes the choice.
    virtual void boxLookedUp(int box, const QString& code)
    {
        Q_UNUSED(box);
        Q_UNUSED(code);
    }
    // Before a header box opens the lookup of its layout row: a form may name another lookup
    // definition in `ask` or hand the lookup a narrowed query (XtHelpQuery::applyTo, used by
    // that one opening). Default: the layout row's lookup as it stands.
    virtual void narrowBoxLookup(int box, HeaderLookup& ask)
    {
        Q_UNUSED(box);
        Q_UNUSED(ask);
    }
    // Hands the next lookup the query KF_SP_Xthelp gives for `helpCode` narrowed to `value` of
    // `column`; a failure leaves the stored query in force (and is logged).
    void narrowLookup(const QString& helpCode, const QString& column, const QString& value);
    LookupService& lookupService();
    // The warehouse of the lines (the warehouse box's tag), the print
    // template (that of the price mode).
    virtual QString warehouseCode() const;
    // The warehouse a line cell's narrowed lookup lists (cellWarehouseBoxes, else warehouseCode()).
    QString cellWarehouse(int col) const;
    virtual QString printTemplate() const;
    // The header values printed, by box index (default: every box's text).
    virtual QMap<int, QString> printValues() const;
    // A click on one of the form's own keys (options.formKeys).
    virtual void runFormKey(const QString& key) { Q_UNUSED(key); }
    // After SetToolbarState set the family's keys for "10", "20" or "30".
    virtual void toolbarStateSet(const QString& code) { Q_UNUSED(code); }
    // The line columns shown as the document's options say, once the grid's layout is loaded and
    // again as a new document starts (default: as the layout has them).
    virtual void showLineColumns() { }
    // After a delete, once the neighbouring document (or the empty form) is shown.
    virtual void deletedDocumentLeft() { }
    // After appendStoredLine wrote stored line `stored` into grid row `row`.
    virtual void storedLineAppended(int row, const Row& stored)
    {
        Q_UNUSED(row);
        Q_UNUSED(stored);
    }
    // The start text of the lookup a line cell opens where the cell lookups are narrowed
    // (narrowCellLookups); default: what the editor holds.
    virtual QString cellLookupStart(int row, int col, const QString& typed)
    {
        Q_UNUSED(row);
        Q_UNUSED(col);
        return typed;
    }

    // --- services for the forms ---------------------------------------------------------
    // Empties the header boxes (tag, then text, from the last box down).
    void clearHeader();
    // Empties the lines: the grid as high as it is shown, the cursor on the
    // first data row at BeginCol, the sums recomputed.
    void clearLines();
    // Writes the red/blue choice of a shown document (no new document
    // starts) and the hand-over's red flag.
    void setRedShown(bool red);
    void setTitleColor(bool red);
    void setDocumentChanged() { changed_ = true; }
    // The stored state of the document shown, from when it was shown (storedVersion).
    QByteArray shownVersion() const { return shownVersion_; }
    // Re-reads the id list and positions it on `id` (none: at its end).
    void reloadIdList(qint64 id);
    void setPriceMode(const QString& mode) { priceMode_ = mode; }
    // Whether line `row` is to be checked: it is marked as changed ("*") and
    // is not a blank line at the end, which goes away silently here.
    bool lineToCheck(int row);
    // Whether another marked line ("*") than `row` holds `text` (trimmed) in column `col`.
    bool otherLineHolds(int row, int col, const QString& text) const;
    // How a broken column rule is said when the cursor leaves a line: the column's EmptyMessage,
    // or its title (grid row 0) + "不能为空!" / "不能为零!".
    enum class RuleWords { EmptyMessage, Title };
    // The column's own rule (not empty, not zero): says its message and opens
    // the cell when broken.
    bool columnRuleHolds(int row, int col, RuleWords words = RuleWords::EmptyMessage);
    // Every column's rule of the line from BeginCol on, the first broken one said and opened;
    // true for a row not in use or a blank last line, which goes away. With `shownOnly` a
    // hidden column's rule is not asked.
    bool lineRulesHold(int row, RuleWords words, bool shownOnly = false);
    // Header box `box` as a save writes it: its text trimmed; its tag trimmed; its code (the
    // tag) only while the box shows a text; empty for a box the layout lacks.
    QString boxText(int box);
    QString boxTag(int box);
    QString boxCode(int box);
    // The lines a save writes: the rows marked "*" from the first data row on (the first
    // unmarked row ends them). Each shown column's own rule from BeginCol on, the first broken one
    // said as the line's `prefix` + its EmptyMessage with the cursor put on it (a text
    // that does not begin with a number reads as 0); no line at all says "单据分录行数不能为零!"
    // when `needLines`. False when something was said.
    bool markedLinesComplete(LinePrefix prefix = LinePrefix::Entry, bool needLines = true);
    // Selects line `row` at BeginCol and gives the grid the focus, without
    // an editor (a saved line refused as a whole).
    void selectLine(int row);
    // Says `message` and opens the line's cell of layout `key` (none: the
    // current column); false, for the checks to return.
    bool fail(int row, const QString& message, const QString& key = QString());
    // A cell's value accepted: a 0 in a column that shows zeros empty is
    // emptied, and the sums follow; true, for the checks to return.
    bool cellAccepted(int row, int col);
    bool flagOn(int row, int col) const;

    // A change of the shown document's state through `change` (audit, unaudit, a state of the
    // form's own): the right checked (empty: none), a refusal or failure said, the document
    // shown again after a change while browsing (while editing, the form keeps what was
    // typed, and its next save does not count the step as another workstation's change).
    // `doneText` is said after a change that went through.
    void changeAuditState(const QString& rightKey, const std::function<DocumentResult(qint64)>& change,
                          const QString& doneText = {});
    // The answer to a change of the shown document's state as changeAuditState says it: a
    // refusal's or failure's message said, the document shown again or moved on from where the
    // answer asks; true when the change went through (nothing said).
    bool changeAnswered(const DocumentResult& r);

    // --- a stored document shown ---------------------------------------------------------
    // Fills the header boxes the layout has from the stored document's row.
    void showHeaderFields(const Row& stored, std::span<const StoredHeaderField> fields);
    // A stored document's rows as its data layer read them (one a line, the header's columns on
    // each), handed back once the grid is emptied to its fixed rows and the header boxes `fields`
    // are shown from the first row. Empty, nothing shown, when the document is not stored.
    RecordSet showStoredHeader(RecordSet rows, std::span<const StoredHeaderField> fields = {});
    // Appends a line marked "*" from a stored line: its code columns and cells and the
    // layout's row height; then what the form adds (storedLineAppended).
    int appendStoredLine(const Row& stored, std::span<const StoredCodeField> codes,
                         std::span<const StoredLineField> fields, bool red);
    // The cells `fields` of line `row` from stored line `stored`, as appendStoredLine writes them.
    void fillStoredLine(int row, const Row& stored, std::span<const StoredLineField> fields, bool red = false);

    // The first cell of the line in grid row `row` (columns from BeginCol) that the layout
    // requires (NotAllowEmpty 1: a text, 2: a value other than zero) and that does not hold it:
    // the line (0 for the first), the column's layout key and its message. With `filledOnly`
    // only the shown columns are tested, and only for a text (a 0 passes, whichever of the two
    // the layout requires); with `shownOnly` only the shown columns, each for what its layout
    // requires.
    struct MissingCell
    {
        int line = 0;
        QString key;
        QString message;
    };
    std::optional<MissingCell> requiredCellMissingIn(int row, bool filledOnly = false, bool shownOnly = false);

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildToolbar();
    void load();
    // Says which of the options' base data is missing (nothing when none is).
    void sayMissingBaseData();
    QVariantList entryIdParams(const QVector<DocumentFormOptions::EntryValue>& which) const;
    void openByMode(const DocumentOpening& opening);
    // showSaved of the document the window opens on; says goneOnOpen when it is not stored.
    void showOpened(qint64 id);
    // After a write refused because another workstation was first: the browse state with the
    // document as stored now, or, when it was deleted, the next one (as after a delete).
    void showStoredAgain(DocumentResult::Refresh refresh);
    void leaveDeletedDocument();
    QVector<qint64> readIds(const QString& sql, const QVariantList& values);
    QVector<qint64> entryIds();
    bool checkRight(const QString& key);
    void switchColour(bool red);
    void emptyForm();
    void layoutWidgets();
    // The options' border at the bill design's size, once the controls are made.
    void applyBorder();
    int toolbarWidth() const;
    void widenToToolbar();
    // The first box takes the focus of a form that opens (see open()).
    void focusFirstBox();
    bool finishLineEntry();
    bool requiredBoxesFilled();
    bool gridEntered();
    bool lineKeyReleased(QObject* watched, QEvent* event);
    void runKey(const QString& key);
    void runCommand(const QString& key);

    LibraryFrame& frame_;
    DocumentFormOptions options_;
    std::shared_ptr<Connection> conn_;
    BillDesign design_;
    std::unique_ptr<LookupService> lookups_;
    std::unique_ptr<HeaderBoxPanel> header_;
    LineGrid* lines_ = nullptr;
    Grid* sums_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QHash<QString, QAction*> actions_;
    QLabel* title_ = nullptr;
    QRadioButton* optRed_ = nullptr;
    QRadioButton* optBlue_ = nullptr;
    QWidget* headerArea_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;

    State state_ = State::Browse;
    QString openMode_;
    qint64 documentId_ = 0;
    QString priceMode_;
    bool changed_ = false;
    bool firstFocusPending_ = false;   // opened, not yet shown: the first box's focus waits for the show
    bool handling_ = false;
    QVector<qint64> ids_;
    int pos_ = 0;   // index into ids_; ids_.size(): at the end
    QString listCondition_;
    QVariantList listValues_;
    bool busy_ = false;   // a toolbar command runs
    QByteArray shownVersion_;
};

}   // namespace qorv
