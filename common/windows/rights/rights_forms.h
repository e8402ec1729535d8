#pragma once

// The windows of the rights administration, shared by Keepdesk and Gatevale.
// Keepdesk's rights console opens them modally on the chosen account set;
// Gatevale shows the same windows modelessly on its own connection. A
// RightsContext says which:
//
//   qorv::rights::RightsContext ctx{&qorv::LibraryFrame::of(qorv::Library::Keepdesk), connection, false};
//   qorv::rights::BS_Set_GroupFrm groups(ctx);
//   qorv::execModal(groups);
//
// The maintenance windows (groups, roles, operators) share one frame: a list
// of the table, an edit area, the states browse / add / modify, and the
// toolbar keys "zj" (F5), "xg" (F3), "sc" (Ctrl+D), "sx", "fh" (Ctrl+X).

#include "common/forms/layout/grid_layout.h"
#include "common/forms/layout/text_layout.h"
#include "common/forms/print/list_print.h"
#include "common/documents/rights/rights_store.h"

#include <QDialog>
#include <QHash>
#include <QLineEdit>

#include <functional>

#include <memory>

class QAction;
class QBoxLayout;
class QComboBox;
class QFormLayout;
class QGridLayout;
class QHBoxLayout;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QProgressBar;
class QKeyEvent;
class QTreeWidgetItem;

namespace qorv {
class Connection;
class LibraryFrame;
}   // namespace qorv

namespace qorv::rights {

struct RightsContext
{
    LibraryFrame* frame = nullptr;            // message title, rights check
    std::shared_ptr<Connection> connection;   // the account set
    bool gatevale = false;                    // Gatevale's copies of the windows

    Connection& conn() const { return *connection; }
    int msg(const QString& text, int kind, int icon, QWidget* parent) const;
    // A message a window shows directly, titled with the program's title (not the message
    // routine's): the older user and group scheme's.
    int programMsg(const QString& text, int kind, int icon, QWidget* parent) const;
    QString saveFailedText() const;
    // The operator who works in the window (Gatevale: the login's operator).
    QString operatorCode() const;
};

// Moves the current item of `from` (every item when `all`) to the end of `to`: the member
// lists' buttons and double clicks.
void moveListItems(QListWidget* from, QListWidget* to, bool all);

// The member lists of a group, a role or a user in `grid`: the captions in row 0, `in` (the
// members) in column 0 and `out` (the others) in column 2 of row 1, between them the keys "<"
// and "<<" (the current one of `out`, or all, become members) and ">" and ">>" (back again); a
// double click moves a list's current item across. The captions and keys are made on `parent`;
// the keys are returned.
QList<QPushButton*> placeMemberLists(QGridLayout* grid, QWidget* parent, const QString& inCaption, QListWidget* in,
                                     const QString& outCaption, QListWidget* out);

// The member lists of placeMemberLists() in a frame captioned `title` (as "用户成员"), made on
// `parent`; the frame is returned, its keys in `keys` when it is given.
QGroupBox* memberFrame(QWidget* parent, const QString& title, const QString& inCaption, QListWidget* in,
                       const QString& outCaption, QListWidget* out, QList<QPushButton*>* keys = nullptr);

// ---------------------------------------------------------------- the frame

class MaintenanceFrame : public QDialog
{
    Q_OBJECT
public:
    enum EditMode { Browse = 0, Add = 1, Modify = 2 };

    // The list is laid out from the grid layout of `functionKey` (xt_grid);
    // without it the window cannot open (LayoutError). The page setup of the
    // prints is the report `functionKey` too.
    MaintenanceFrame(const RightsContext& ctx, const QString& functionKey, const QString& title,
                     const QStringList& boxCaptions, QWidget* parent = nullptr);
    ~MaintenanceFrame() override;

    QToolBar* SzToolbar = nullptr;
    // Hidden: "bcgs" saves the list's column widths, "hfmrgs" restores their defaults, "szxsxm"
    // opens the column settings.
    QToolBar* GsToolbar = nullptr;
    LayoutGrid* CzxsGrid = nullptr;
    QWidget* Frame1 = nullptr;
    QVector<QLineEdit*> LrText;
    // The lookup buttons, one per box whose layout row has a lookup (null for the others).
    QVector<QToolButton*> Kvcommand1;
    QPushButton* BcCommand = nullptr;
    QPushButton* QxCommand = nullptr;
    // The list and the edit area as two pages, where a window arranges them so
    // (arrangeAsPages); null otherwise.
    QTabWidget* StTab = nullptr;

    int editMode() const { return mode_; }
    QAction* toolButton(const QString& key) const { return actions_.value(key); }
    // Selects the list row whose first column is `code`; false when none is.
    bool selectCode(const QString& code);

    void StartAdd();
    void BeginModify();
    // The lookup of box i (F2 in the box, or its lookup button): the chosen
    // code and name go into the box and its tag as the layout row says.
    void LookUpInput(int i);
    // The tag of box i: the name or the code the box does not show.
    QString boxTag(int i) const;
    void Save();
    void CancelEdit();
    void DeleteRecord();
    void LoadList();

protected:
    // The table in key order: per record the texts of the columns "001", "002", ...
    virtual QList<QStringList> listRows() = 0;
    virtual void FillInputs(int mode) = 0;
    virtual bool SaveRecord() = 0;
    virtual void deleteCode(const QString& code) = 0;   // throws DbError / std::runtime_error
    // The messages of a delete the database refused: the code is still in use, or another failure.
    virtual QString inUseText() const;
    virtual QString deleteFailedText() const;
    virtual void clearBoxes();
    // Text of the current row's code (column "001"), trimmed.
    QString currentCode() const;
    // The box tests of a save, from the layout of the window's key: the
    // boxes that must be filled or not zero, then each box tested at saving
    // (Judge_Time 0 or 2) that was changed since it was filled: a stored
    // check query ("@" the typed text) or a date. False at the first box that
    // fails (its message shown, the focus on it).
    bool checkBoxes();
    bool CheckInputBox(int i);
    // Marks every box as filled by the window (not to be tested again).
    void markBoxesChecked();
    // The end of a save whose store call answered `saved`: a duplicate code or name is
    // reported ("<what>编码重复!" / "<what>名称重复!") with the focus on its box, false; else the
    // list is loaded again and an added record is confirmed with the boxes made ready for the
    // next one, true.
    bool finishSave(Saved saved, const QString& what);
    // A whole save of a record the store call writes alone: the box tests, then `store` and
    // finishSave with `what`; a database failure is reported as the failed save, false.
    bool checkAndStore(const QString& what, const std::function<Saved()>& store);
    // Puts the list and the edit area on two pages of a tab control captioned
    // `listPage` and `editPage`: browsing shows the list's page with the edit
    // page unavailable, adding and modifying the edit page with the list's
    // page unavailable and the list disabled.
    void arrangeAsPages(const QString& listPage, const QString& editPage);
    void enterEditState();
    void enterBrowseState();
    // Tab (and Enter) runs through `order`, one control after the other.
    static void chainTabOrder(const QList<QWidget*>& order);
    // The edit area's row: the boxes' form at its left, then the keys' column.
    QHBoxLayout* editRow() const;
    QFormLayout* boxForm() const;
    // Keepdesk paints a disabled box in the menu-bar colour, the others in the
    // window colour; Gatevale's copies leave the boxes as they are.
    void colorBoxes();
    void keyReleaseEvent(QKeyEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // In the boxes: the apostrophe is never typed; Enter moves on as Tab does.
    bool eventFilter(QObject* watched, QEvent* event) override;

    RightsContext ctx_;
    QString key_;
    QString title_;
    TextLayout text_;
    QVector<bool> boxChecked_;
    QWidget* editArea_ = nullptr;
    int mode_ = Browse;
    // Esc cancels an add or a modification (the group window leaves it alone).
    bool escCancels_ = true;

private:
    void trigger(const QString& key);
    void addColumnToolbar(QBoxLayout* layout);
    // A change of box i by the user or a lookup: tested again at saving, its digits limited.
    void boxChanged(int i);
    QHash<QString, QAction*> actions_;
    std::unique_ptr<ListPrinter> printer_;
};

class BS_Set_GroupFrm : public MaintenanceFrame
{
    Q_OBJECT
public:
    explicit BS_Set_GroupFrm(const RightsContext& ctx, QWidget* parent = nullptr);

protected:
    QList<QStringList> listRows() override;
    void FillInputs(int mode) override;
    bool SaveRecord() override;
    void deleteCode(const QString& code) override;
};

class BS_Set_RoleFrm : public MaintenanceFrame
{
    Q_OBJECT
public:
    explicit BS_Set_RoleFrm(const RightsContext& ctx, QWidget* parent = nullptr);
    QComboBox* Combo1 = nullptr;      // department
    QListWidget* Lst_In = nullptr;    // member groups (names)
    QListWidget* Lst_Out = nullptr;   // the other groups
    void moveGroups(bool toMembers, bool all);

protected:
    QList<QStringList> listRows() override;
    void FillInputs(int mode) override;
    bool SaveRecord() override;
    void deleteCode(const QString& code) override;
    void clearBoxes() override { }

private:
    void FillMemberLists(const QString& code);
    QHash<QString, QString> groupCodes_;   // group name -> code
};

class BS_Set_OperatorFrm : public MaintenanceFrame
{
    Q_OBJECT
public:
    explicit BS_Set_OperatorFrm(const RightsContext& ctx, QWidget* parent = nullptr);
    QComboBox* RoleCombo = nullptr;   // the role box: role names, the code as item data
    bool CanModiMM = false;
    bool passwordEdited() const { return passwordEdited_; }

protected:
    QList<QStringList> listRows() override;
    void FillInputs(int mode) override;
    bool SaveRecord() override;
    void deleteCode(const QString& code) override;
    QString inUseText() const override;
    QString deleteFailedText() const override;
    void clearBoxes() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool passwordEdited_ = false;
    std::optional<QString> storedDigest_;
};

// The old-password check before a password change.
class BS_Set_OldMMFrm : public QDialog
{
    Q_OBJECT
public:
    BS_Set_OldMMFrm(const RightsContext& ctx, const QString& storedDigest, BS_Set_OperatorFrm* opener);
    // The old password checked by `matches` (the server, where the stored one may not be read).
    BS_Set_OldMMFrm(const RightsContext& ctx, std::function<bool(const QString&)> matches, BS_Set_OperatorFrm* opener);
    QLineEdit* txt_OldMM = nullptr;
    QPushButton* Cmd_OK = nullptr;
    QPushButton* Cmd_Cancel = nullptr;

private:
    void ok();
    RightsContext ctx_;
    std::function<bool(const QString&)> matches_;
    BS_Set_OperatorFrm* opener_;
};

// ---------------------------------------------------------------- trees

// A function tree with check boxes: ticking a node gives its state to the
// nodes below it, and ticking also ticks every folder above it.
// The item data role (column 0) of a rights tree's node that holds its picture key: "R" a top
// folder, "stb" a folder below it, "man" a function, a role or a group, "men" the root of the
// holders and a role's system; the function tree's root carries the key its editor gives it
// (empty: none). The node's icon is drawn from it.
constexpr int kRightsPictureRole = Qt::UserRole + 2;

class FunctionTree
{
public:
    FunctionTree(QTreeWidget* tree, const QString& rootText, const QString& rootPicture = QString());
    void load(const QVector<FunctionNode>& nodes, int depth);
    void setAll(bool checked);
    QStringList checkedKeys() const;   // trimmed keys of the ticked nodes, root left out
    QTreeWidgetItem* find(const QString& gnbm) const { return items_.value(gnbm); }
    QTreeWidget* widget() const { return tree_; }
    // The pop-up menu of the right mouse button.
    QMenu* depthMenu() const { return aMenu_; }
    std::function<void()> changed;
    // Rebuilds the tree from the stored rights at a depth (the pop-up menu
    // "显示层数" of the right mouse button); unsaved ticks are dropped.
    std::function<void(int depth)> reload;

private:
    void onChanged(QTreeWidgetItem* item);
    QTreeWidget* tree_;
    QMenu* aMenu_ = nullptr;
    QString rootText_;
    QString rootPicture_;
    QHash<QString, QTreeWidgetItem*> items_;
    bool busy_ = false;
};

// The common part of the two rights editors: the holders (roles or groups) on the left, the
// function tree of the current holder, the save action SQ (enabled by a change in the tree),
// and the question whether to save when the editor is left with the change unsaved.
class RightsTreeEditor : public QDialog
{
    Q_OBJECT
public:
    QTreeWidget* Trv_Function = nullptr;
    QAction* SQ = nullptr;
    QAction* TC = nullptr;   // 退出
    FunctionTree& functions() { return *functions_; }
    // Asks whether to save a change not saved yet (OK saves it), then closes.
    void Exit();

protected:
    RightsTreeEditor(const RightsContext& ctx, const QString& changedQuestion, QWidget* parent);
    // Saves the current holder's rights; false when refused or failed (its message shown).
    virtual bool saveRights() = 0;
    // Ctrl+X, on release with Ctrl alone held, leaves as 退出 does while 退出 is shown and enabled.
    void keyReleaseEvent(QKeyEvent* event) override;
    // Hands the node of `tree` whose code (user data) is `code` to `clicked`; false when none.
    static bool chooseIn(QTreeWidget* tree, const QString& code, const std::function<void(QTreeWidgetItem*)>& clicked);
    // The editor's toolbar: "授权" (SQ) saves the rights, "全选" and `untickAllCaption` tick and
    // untick every function, "退出" (TC) leaves.
    QToolBar* rightsToolBar(const QString& untickAllCaption);
    // The function tree over Trv_Function, its root `rootText` with `rootPicture`: a change
    // enables "授权", a reload shows the tree `read` gives for the current holder (none while
    // there is none).
    void makeFunctionTree(const QString& rootText, const QString& rootPicture,
                          std::function<QVector<FunctionNode>(Connection&, const QString& holder)> read);

    RightsContext ctx_;
    std::unique_ptr<FunctionTree> functions_;
    QString current_;

private:
    QString changedQuestion_;
};

class RS_Set_RoleFrm : public RightsTreeEditor
{
    Q_OBJECT
public:
    explicit RS_Set_RoleFrm(const RightsContext& ctx, QWidget* parent = nullptr);
    QTreeWidget* Trv_Role = nullptr;
    QTreeWidget* Trv_SubRole = nullptr;
    QLabel* curRole = nullptr;          // status panel 1: the current role
    QLabel* S_MR = nullptr;             // status panel 2: the function node clicked last
    QProgressBar* progress = nullptr;   // shown while the rights are saved
    // Makes `roleCode` the current role (as a click on its node does).
    bool chooseRole(const QString& roleCode);
    bool SaveRoleRights();

protected:
    bool saveRights() override { return SaveRoleRights(); }

private:
    void loadRole(const QString& code);
    void roleClicked(QTreeWidgetItem* item);
    bool loadingSubs_ = false;
};

// Gatevale's group rights editor.
class RS_Set_GroupFrm : public RightsTreeEditor
{
    Q_OBJECT
public:
    explicit RS_Set_GroupFrm(const RightsContext& ctx, QWidget* parent = nullptr);
    QTreeWidget* Trv_Group = nullptr;
    QLineEdit* Txt_CurrentGroup = nullptr;
    bool chooseGroup(const QString& groupCode);
    bool SaveGroupFunctions();

protected:
    bool saveRights() override { return SaveGroupFunctions(); }

private:
    void groupClicked(QTreeWidgetItem* item);
};

}   // namespace qorv::rights
