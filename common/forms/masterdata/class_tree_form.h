#pragma once

// ClassTreeForm: the editor of one hierarchical class table (material,
// supplier and customer classes, areas, trades ...): the class tree beside
// the list-and-card form of the table, and the coding scheme the codes
// follow drawn as stars below the boxes.
//
// A class table has a code and a name column (named by the settings) and
// ParentCode (empty at the top), CodeLevel (1 at the top) and EndFlag (1
// while the class has no children). The form keeps the three:
//  - a new code is checked against the scheme when saved (box 0's layout
//    row has the check rule 3): its length must be a level's running total
//    and its parent (the code cut back by its last level) must be listed;
//    the add stores the parent and level found and clears the parent's
//    EndFlag in the same transaction, refused when the parent was deleted
//    meanwhile;
//  - a change writes only the name (and the node's text);
//  - a delete is refused for a class with children, a class others refer
//    to (the in-use queries or the database's references) and the fixed
//    codes, and sets the parent's EndFlag back to 1 when its last child goes.
//
// One form serves every class table of every library; a library configures
// it with a ClassTreeSettings and its own rules, then opens it:
//
//   ClassTreeSettings s;
//   s.reportCode = "Gy_CusSortSet"; s.textGroupCode = "Gy_CusSortSet"; s.gridCode = "Gy_CusSortSet";
//   s.codeSchemeIndex = "Gy_CusSortSet"; s.editRightKey = "Gy_CusSortSet_Edit";
//   s.table = "Gy_CusSort"; s.codeColumn = "CusSortCode"; s.nameColumn = "CusSortName"; s.label = "客户分类";
//   s.fixedCodes = {"01", "02"};
//   class Editor : public ClassTreeForm { Editor(LibraryFrame& f) : ClassTreeForm(f, s) { open(); } };
//
// The options give a library's face of the editor: the outsourcing flag of
// the business library's customer categories (the option "是否外协分类",
// list column "005"), Enter left to the boxes (lastTabIndex 2), and a class
// whose parent names no class shown under the root instead of refusing to open.

#include "common/forms/masterdata/class_key_row.h"
#include "common/forms/masterdata/code_tree.h"
#include "common/forms/masterdata/master_data_form.h"

class QLabel;
class QRadioButton;
class QTreeWidget;

namespace qorv {

struct ClassTreeSettings
{
    QString reportCode;        // page setup of the list print; empty: gridCode
    QString reportTitle;       // print title and caption
    QString textGroupCode;     // the two boxes (Xt_text_input)
    QString gridCode;          // the list (xt_grid): "001" code, "002" name, "003" level, "004" end flag
    QString codeSchemeIndex;   // the Gy_CodeScheme item the codes follow
    QString editRightKey;
    QString table;   // fixed by the library, never typed
    QString codeColumn;
    QString nameColumn;
    QString label;   // subject word: root node, captions, messages
    // Two classes may share a name when false.
    bool uniqueNames = true;
    // Classes that can be neither changed nor deleted, and the two refusals.
    QStringList fixedCodes;
    QString fixedModifyMessage;
    QString fixedDeleteMessage;
    // A query that finds a row when the class may not be deleted, with one
    // "?" bound to the class's code (or its name), and its refusal.
    struct DeleteGuard
    {
        QString sql;
        bool byName = false;
        QString message;
    };
    QVector<DeleteGuard> deleteGuards;
    // Queries with one "?" for the code that find a member of the class; a
    // class with members is refused with "该" + label + "已被使用,不能删除!".
    QStringList inUseQueries;

    // --- options ----------------------------------------------------------
    // The outsourcing flag ifWX ("是"/"否"), shown as the option Option1
    // "是否外协分类" and in list column "005": written at every save; a class
    // stored as outsourcing cannot be turned back.
    bool outsourcingFlag = false;
    // The card's Enter moves the focus up to this tab index (2: the boxes
    // handle Enter themselves).
    int lastTabIndex = 10;
    // A class whose ParentCode names no earlier class hangs under the root;
    // off: the tree cannot be built and the window does not open.
    bool orphansUnderRoot = false;
    // The window's client area, border and start (the master-data form's by default).
    WindowShape shape = MasterDataSettings().shape;
};

class ClassTreeForm : public MasterDataForm
{
    Q_OBJECT
public:
    // Throws DbError when a table or column name is not a plain identifier.
    ClassTreeForm(LibraryFrame& frame, ClassTreeSettings settings, QWidget* parent = nullptr);

    // The window's load: tree, coding scheme, boxes, list. Throws DbError
    // (no scheme row, a class whose parent is not an earlier code) or
    // LayoutError; the dispatcher then reports that the window could not open.
    void open() override;

    // Rebuilds the tree from the table.
    void LoadTree();
    // Reads the scheme and draws it.
    void LoadCodeScheme();
    void CancelEdit() override;
    void runKey(const QString& key) override;

    const ClassTreeSettings& classSettings() const { return c_; }
    QString schemeText() const { return scheme_; }
    QString pendingParentCode() const { return pendingParent_; }
    int pendingCodeLevel() const { return pendingLevel_; }
    CodeTree& tree() { return tree_; }

    QTreeWidget* TreeView = nullptr;
    QLabel* Lbl_codescheme = nullptr;
    // The outsourcing option; hidden unless the option outsourcingFlag is on.
    QRadioButton* Option1 = nullptr;

protected:
    void prepareCard(int mode) override;
    void fillCardFromRecord(const Row& record) override;
    void writtenValues(bool adding, QVector<QPair<QString, QVariant>>& values) override;
    bool checkOwnControls() override;
    void writeMore(bool adding, const QString& code) override;
    void afterAdd(const QString& code) override;
    bool mayDelete(const QString& code) override;
    void deleteMore(const QString& code) override;
    void afterDelete(const QString& code) override;

    // The scheme check of box 0; false after its message.
    bool checkCode(const QString& text);
    // A node click: the class's list row becomes current and the top row.
    void nodeClicked(QTreeWidgetItem* item);
    // A list click: the row's node becomes current and takes the focus.
    void listClicked();

private:
    static MasterDataSettings formSettings(const ClassTreeSettings& c);
    bool fixedCode(const QString& code) const;

    ClassTreeSettings c_;
    CodeTree tree_;
    QString scheme_;
    QString pendingParent_;
    int pendingLevel_ = 0;
};

// True for a name of letters, digits and "_" that does not begin with a
// digit: what the class and code-list editors put into their statements.
bool isPlainIdentifier(const QString& name);

// The class-tree settings that a key's row names (layouts, scheme, right,
// table and columns, subject word), without any library's rules.
ClassTreeSettings keyRowSettings(const BaseSortSetSettings& b);

}   // namespace qorv
