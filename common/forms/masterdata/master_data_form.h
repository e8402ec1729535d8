#pragma once

// MasterDataForm: the list-and-card window of one base-data table.
//
// The list grid (CzxsGrid, columns from xt_grid under the form key) shows
// every record of the table; the card (Frame1, boxes from Xt_text_input under
// the same key) edits one record at a time in three modes: browse, add and
// modify. The toolbar adds ("zj", F5), modifies ("xg", F3, a double click),
// deletes ("sc", Ctrl+D), prints ("dy", Ctrl+P) and previews ("yl") the list,
// sets up the page ("ymsz"), reloads ("sx"), opens help ("bz") and closes
// ("fh", Ctrl+X); "首条/上条/下条/末条" move through the list. Adding and
// deleting need the edit right (with its message); modifying without it
// opens the card with Save disabled.
//
// A window is a configuration of the form plus what is its own:
//
//   MasterDataSettings s;
//   s.formKey = "Gy_Person"; s.reportTitle = "职 员 设 置"; s.table = "Gy_Person";
//   s.codeColumn = "PersonCode"; s.nameColumn = "PersonName";
//   s.listSql = "SELECT * FROM Gy_V_Person ORDER BY PersonCode";
//   s.recordSql = "SELECT * FROM Gy_V_Person WHERE PersonCode = ?";
//   s.listColumns = {{"001", "PersonCode"}, {"002", "PersonName"}};
//   s.cardFields = {{0, "PersonCode"}, {1, "PersonName"}, {2, "DeptName", "DeptCode", "DeptCode", true}};
//   s.codeMessage = "职员编号重复!"; s.nameMessage = "职员名称重复!"; ...
//   class Gy_Person : public MasterDataForm { ... overrides of the hooks ... };
//
// Saving: required boxes and the boxes' checks first, then the duplicate
// tests of code and name, then one transaction. A code (or a unique name)
// saved meanwhile by another user makes the insert fail at the table's key:
// the same duplicate message. A text too long for its column names the box. Deleting runs the
// window's statements in one transaction; a record others refer to (the
// database's reference, or a probe query of the window that finds a row) is
// refused with the window's in-use message and nothing changes.
//
// The entry-panel options set the window's face: the keys that step through
// the list may be the card keys "首张/上张/下张/末张", which follow the list's
// current row and stay usable while a record is edited; and list and card may
// lie on two tabs. On tabs, browsing shows the list with the card tab
// unavailable; adding and changing show the card with the list tab
// unavailable and the grid disabled, and the toolbar's "保存" ("save") and
// "列表" ("lb") keys take the place of the card's buttons.
//
//   s.cardNavigation = true;
//   s.tabs = true; s.listTabCaption = "供应商列表   "; s.cardTabCaption = "供应商档案   ";

#include "common/forms/controls/window_shape.h"
#include "common/forms/frame/plain_save_answer.h"
#include "common/forms/layout/grid_layout.h"
#include "common/forms/layout/header_box_panel.h"
#include "common/forms/lookup/lookup_service.h"
#include "common/forms/print/list_print.h"
#include "common/documents/masterdata/master_data_store.h"

#include <QDialog>
#include <QPoint>
#include <QPair>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

class QAction;
class QGroupBox;
class QLabel;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolBar;
class QVBoxLayout;
class QWidget;

namespace qorv {

class Connection;
class LibraryFrame;
struct CodeCheck;
class RecordSet;
class Row;

// One card box and the record's fields behind it.
struct CardField
{
    CardField(int box, QString field, QString tagField = {}, QString column = {}, bool writeTag = false,
              bool nullWhenEmpty = false)
        : box(box), field(std::move(field)), tagField(std::move(tagField)), column(std::move(column)),
          writeTag(writeTag), nullWhenEmpty(nullWhenEmpty)
    { }
    int box = 0;
    QString field;                // shown as the box's text (trimmed, null empty)
    QString tagField;             // kept as the box's tag (a looked-up code); empty: none
    QString column;               // written from the box; empty: the field's name; "-": not written
    bool writeTag = false;        // the tag is written instead of the text
    bool nullWhenEmpty = false;   // an empty value is written as NULL
};

struct MasterDataSettings
{
    QString formKey;   // grid code, text group and report code
    // Set where a window's layouts and page setup go by other codes than
    // its form key; empty: the form key.
    QString gridCode;
    QString textGroupCode;
    QString reportCode;
    QString reportTitle;
    QString editRightKey;   // empty: formKey + "_Edit"
    int lastTabIndex = 10;
    // The Tab positions the window's design gives the list, 保存 and 取消 (-1: none given, they
    // follow the boxes and Enter presses a focused key): each takes its place among the card
    // boxes' TabIndex, and Enter on it moves on while its position is below lastTabIndex.
    int listTabIndex = -1;
    int saveTabIndex = -1;
    int cancelTabIndex = -1;
    QString table;   // the table written
    QString codeColumn;
    QString nameColumn;
    QString listSql;                                // every record, in code order
    QString recordSql;                              // one record; "?" is its code
    QVector<QPair<QString, QString>> listColumns;   // column key -> field
    QVector<CardField> cardFields;
    QString codeMessage;   // duplicate code
    QString nameMessage;   // duplicate name
    QString inUseMessage;
    QString deleteErrorMessage;
    // Statements of a delete, each with one "?" for the code; empty: the
    // table's row of the code.
    QStringList deleteStatements;
    // Where the table's rows are deleted by a routine of its data layer
    // instead: the record of the code, in the delete's transaction (the
    // statements above then run none of their own).
    std::function<void(Connection&, const QString& code)> deleteRow;
    // Queries with one "?" for the code that find a row when others refer
    // to the record (besides the database's own references).
    QStringList inUseQueries;
    // Trial delete when a record is opened for modify (rolled back).
    bool inUseProbe = false;
    // Modifying needs the edit right as adding does: a refusal shows its
    // message and the card stays closed (instead of opening read-only).
    bool modifyNeedsRight = false;
    // The buttons "首条/上条/下条/末条" (with cardNavigation "首张/上张/下张/
    // 末张") that move the card through the list: only the windows whose
    // toolbar has them; the list-and-card frame itself has none.
    bool navigationKeys = false;
    // Names are unique in the table: a name another record has is refused.
    bool uniqueNames = true;
    // The tooltips of "zj", "xg" and "sc" name the record ("点击或按F5增加记录", "点击或按F3修改记录",
    // "点击或按Ctrl+D删除当前记录"); off: "点击或按F5增加", "点击或按F3修改", "点击或按Ctrl+D删除".
    bool recordTips = true;
    // An error inside the save's transaction shows its own description
    // instead of the general save-failed message.
    bool showSaveErrorText = false;
    // The general save-failed message.
    QString saveErrorText = plainSaveFailedText;
    // Cancel empties every box and enables the code box again (a card that
    // keeps its code box locked after a modify otherwise).
    bool clearCardOnCancel = false;

    // Boxes that must be filled whatever their layout rows say, tested in
    // this order before the layout's own rules: "<text_name>不能为空!".
    QVector<int> requiredBoxes;
    // Saving runs the boxes' checks (Judge_Time 0 or 2). Off: the texts are
    // saved as typed, whatever the layout asks.
    bool checkBoxesOnSave = true;
    // The card's own tests (checkOwnControls) come before the boxes' checks.
    bool ownChecksFirst = false;
    // Leaving a box runs its check (Judge_Time 0 or 1). Off: only saving does.
    bool checkOnLeave = true;
    // A box that receives the focus gets its caret after its last character.
    bool caretAtEndOnFocus = false;
    // The window's own filter of a key typed into a card box, before the box's data-type filter
    // (HeaderBoxForm::keyFilterFirst); none: the data type's filter alone.
    std::function<void(qint16& key)> keyFilterFirst;
    // Once a record was added or modified, the card stays open in browse
    // state: Save there changes the record whose code the card holds.
    bool cardEnabledInBrowse = false;
    // The question before a delete; empty: "请确认是否删除当前记录?".
    QString deleteQuestion;
    // The window's delete test (mayDelete) runs before the question, so a
    // record that cannot go is refused without asking.
    bool testDeleteBeforeAsking = false;
    // A changed record that another user deleted meanwhile ends the save
    // quietly as saved (nothing was left to update) instead of with the
    // record-gone message.
    bool modifyGoneQuietly = false;
    // A changed record that another user deleted meanwhile ends the save with the save-failed
    // message (saveErrorText, error icon) instead of the record-gone message; the window stays
    // in modify.
    bool modifyGoneAsSaveError = false;
    // A record added stays at the end of the list, selected and scrolled to the top, out of code
    // order until the list is read again ("sx"); off: the list is sorted by code after an add.
    bool addedRowAtEnd = false;
    // F5 acts only as a click of "zj", while that key is shown and enabled (no rights test and
    // usage log of its own while the key is off).
    bool f5AsAddKey = false;
    // After every successful save the window runs CancelEdit and browses
    // (instead of staying in add for the next record).
    bool cancelAfterSave = false;
    // The window's own texts for a record gone when it is opened, and when
    // it is read back after a change; empty: "该记录已经被删除,请刷新当前数据!".
    QString goneOnOpenMessage;
    QString goneAfterSaveMessage;

    // Writes `writtenTable` with its code and name columns and reads list and
    // record from `view` (empty: the table itself): every record in code
    // order, and one record by its code.
    void useTable(const QString& writtenTable, const QString& code, const QString& name, const QString& view = {});

    QString grid() const { return gridCode.isEmpty() ? formKey : gridCode; }
    QString textGroup() const { return textGroupCode.isEmpty() ? formKey : textGroupCode; }
    QString report() const { return reportCode.isEmpty() ? formKey : reportCode; }
    // The list is disabled while a record is added or modified, so its
    // current row cannot change under the card.
    bool lockListWhileEditing = false;

    // --- the entry panel's options -------------------------------------------
    // The four keys are the card keys "首张/上张/下张/末张": set from the
    // list's current row (UpdateNavKeys) and not by the states, they open the
    // record they reach for changing (instead of "首条/上条/下条/末条", which
    // editing disables).
    bool cardNavigation = false;
    // List and card on two tabs of StTab with these captions.
    bool tabs = false;
    QString listTabCaption;
    QString cardTabCaption;

    // The window's client area, border and start as the window's design gives them; a window
    // that names none opens at 13500 x 9000 twips.
    WindowShape shape = {.width = kFrameWidth, .height = kFrameHeight};
    // The places (twips, in the card) of 保存 and 取消 where the design stands them among the
    // card's boxes; none: the two stand in a column beside the card.
    QVector<QPoint> cardKeyPlaces;
};

class MasterDataForm : public QDialog
{
    Q_OBJECT
public:
    enum Mode { Browse = 0, Add = 1, Modify = 2 };

    MasterDataForm(LibraryFrame& frame, MasterDataSettings settings, QWidget* parent = nullptr);
    ~MasterDataForm() override;

    // The window's load: card and list layouts, the list. Throws LayoutError
    // or DbError (the dispatcher reports that the window could not open).
    // Subclasses call it at the end of their constructor.
    void load();

    const MasterDataSettings& settings() const { return s_; }
    LibraryFrame& frame() { return frame_; }
    Connection& db();
    int editMode() const { return mode_; }
    QAction* key(const QString& name) const;

    // --- procedures of the window ------------------------------------------
    virtual void LoadList();
    void BeginAdd();
    void BeginModify();
    bool SaveCard();
    void DeleteRecord();
    virtual void CancelEdit();
    void PrintList(bool preview);
    bool FillCard(int mode);
    // The current record read afresh into the card for changing: the name box takes the focus,
    // the code box is locked.
    void ModifyCurrent();
    void SetEditMode();
    void SetBrowseMode();
    // Card navigation through the list: first, previous, next, last.
    void MoveTo(int which);   // 0 first, 1 previous, 2 next, 3 last
    // The card keys from the list's current row (option cardNavigation).
    void UpdateNavKeys();
    // The code in the list's current row (trimmed); empty on no data row.
    QString currentCode() const;
    bool isDataRow(int row) const;
    // The list row whose code cell equals code, or -1.
    int findCodeRow(const QString& code) const;
    // The test of a typed hierarchical code against `scheme`, its parent
    // looked for in the list. A refused code is said (an error message) and
    // the code box takes the focus; with `enabledBoxOnly` only while the box
    // is enabled.
    CodeCheck checkListedCode(const QString& text, const QString& scheme, bool enabledBoxOnly = false);
    // Runs a toolbar key as its click does.
    virtual void runKey(const QString& key);

    // --- the window's parts -------------------------------------------------
    QToolBar* SzToolbar = nullptr;
    QWidget* Frame1 = nullptr;     // the card
    QWidget* cardArea = nullptr;   // the boxes' container (twips positions)
    LookupService lookups;
    HeaderBoxPanel card;
    LayoutGrid CzxsGrid;
    QLabel* labHJ = nullptr;
    QLabel* lblMsg = nullptr;
    QPushButton* BcCommand = nullptr;
    QPushButton* QxCommand = nullptr;
    QTabWidget* StTab = nullptr;   // list and card tabs (option tabs), else null
    ListPrinter printer;

protected:
    // Names the window, titles it and its list's frame, then loads it: the end of the constructor
    // of a window that adds nothing of its own to the form.
    void loadAs(const QString& objectName, const QString& title, const QString& listTitle);
    // The caption of the card box that writes `column` (its colon taken off), for a message.
    QString captionOfColumn(const QString& column) const;
    // --- hooks ----------------------------------------------------------------
    // The records of the list (default: listSql).
    virtual RecordSet listRecords();
    // Writes one record into one list row (default: listColumns, trimmed).
    virtual void fillListRow(const Row& record, int row);
    // Fills the card from a record (default: cardFields) and the own controls.
    virtual void fillCardFromRecord(const Row& record);
    // The own controls before a fill (both modes; mode 1: their empty state).
    virtual void prepareCard(int mode);
    // The values written besides code and name (default: cardFields).
    virtual void writtenValues(bool adding, QVector<QPair<QString, QVariant>>& values);
    // The card's own tests after the box checks; false after its message.
    virtual bool checkOwnControls() { return true; }
    // The window's tests after the duplicate tests of code and name, before
    // the save transaction; false after its message.
    virtual bool checkBeforeWrite(bool adding)
    {
        Q_UNUSED(adding);
        return true;
    }
    // After the card was emptied for a new record (FillCard(1)): the window
    // presets what it carries over into the next record.
    virtual void prepareNewCard() { }
    // Inside the save transaction, after the table's row was written.
    virtual void writeMore(bool adding, const QString& code);
    // After a committed add (default: the new record appended to the list,
    // sorted and selected).
    virtual void afterAdd(const QString& code);
    // "保存完毕!", then the list sorted by code with the saved record selected and in view.
    void showSaved(const QString& code);
    // Before the delete transaction; false when the window refuses (after its message).
    virtual bool mayDelete(const QString& code);
    // Before anything of a modify (the right check included); false when the
    // window refuses the record (after its message).
    virtual bool mayModify(const QString& code);
    // Inside the delete transaction, after the statements ran.
    virtual void deleteMore(const QString& code);
    // After a committed delete (default: the record's row leaves the list).
    virtual void afterDelete(const QString& code);
    // The in-use probe found references (true) or none (false). The default
    // disables the controls of keptInUse while the record is in use and
    // shows lblMsg then.
    virtual void showInUse(bool inUse);
    // The card's own controls a record others refer to keeps as stored.
    QList<QWidget*> keptInUse;
    // Keys of the window's own toolbar buttons, disabled while editing.
    QStringList ownKeys_;
    // Adds a toolbar button before `beforeKey` (empty: at the end).
    QAction* addKey(const QString& key, const QString& caption, const QString& tip, const QString& beforeKey = {});
    // The body beside the list and card: widgets added here sit on the left.
    QSplitter* body = nullptr;
    QGroupBox* listFrame = nullptr;

    // Runs a user's action; a database error outside the window's own
    // transactions (a list or record read) is shown and the window stays usable.
    void guarded(const std::function<void()>& action);
    // Puts `text` into the list row's cell of the column with layout key
    // `key`, where the list has that column.
    void setListCell(int row, const char* key, const QString& text);
    // Empties every box of the card as the user would: each counts as
    // changed for the next save's checks.
    void emptyCardAsTyped();
    // A box's caption, sized to its text and ending just left of the box.
    void setBoxCaption(int box, const QString& text);
    // Places a control of the card at twips (left, top), `width` twips wide
    // and one box (300 twips) high.
    static void placeOnCard(QWidget* w, int left, int top, int width);
    // Names a control of the card, places it as placeOnCard does and hands it back:
    //   CheckIsTax = onCard(new QCheckBox(QStringLiteral("计税标识"), cardArea), "CheckIsTax", 4800, 960, 1500);
    template <class W> static W* onCard(W* w, const char* objectName, int left, int top, int width)
    {
        w->setObjectName(QString::fromLatin1(objectName));
        placeOnCard(w, left, top, width);
        return w;
    }
    // Shows a message in the library's box: icon 1 error, 4 information.
    int message(const QString& text, int icon = 1, int kind = 0);
    // The table of the window by its code and name columns.
    MasterDataTable table() const;

    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildWindow();
    void wireKeys();
    void appendRecord(const QString& code);
    bool requiredFilled();
    void enableKeys(bool on);
    void showTabs(bool editing);
    void MoveCard(int which);

    LibraryFrame& frame_;
    MasterDataSettings s_;
    std::shared_ptr<Connection> conn_;
    int mode_ = Browse;
    bool saveAllowed_ = true;
    int dataCount_ = 0;
};

}   // namespace qorv
