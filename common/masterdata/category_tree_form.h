#pragma once

// CategoryTreeForm: the editor of one hierarchical classification (customer
// categories, areas, trades; material and supplier classes): the master-data
// list and card of the class table with the class tree on the left and the
// coding scheme under the boxes.
//
// The dispatcher configures it with nine values naming the layouts, the
// scheme, the right, the table and its columns, and the noun of its texts;
// the table and column names come only from the dispatcher's table, never
// from the user. Every class table has besides its code and name columns
// ParentCode (empty for a first level), CodeLevel (1 for a first level) and
// EndFlag (1 while the class has no children).
//
//   CategoryTreeSettings s{.ReportTitle = "客户分类设置", .TextGroupCode = "Gy_CusSortSet",
//                          .GridCode = "Gy_CusSortSet", .CodSchemeIndex = "Gy_CusSortSet",
//                          .Str_RightEdit = "ywgl_CusSortSet_Edit", .str_TableName = "Gy_CusSort",
//                          .str_SortCode = "CusSortCode", .str_SortName = "CusSortName",
//                          .str_Label = "客户分类", .reportCode = "Gy_CusSortSet",
//                          .outsourcingFlag = true,
//                          .inUseQueries = {"SELECT 1 FROM Gy_Customer WHERE CusSortCode = ?"}};
//   auto* w = new CategoryTreeForm(frame, s);
//
// The tree: root "T" with the text str_Label; each class "T" + code with the
// text "(" + code + ")" + name under "T" + its parent code; pictures "T"
// (root), "C" (no children when the tree was built or a new class), "Cl"
// (children, closed), "O" (opened). A click on a node makes its row the
// list's current and top row; a click on a list row selects its node.
//
// Adding: the code must be as long as a running total of the scheme's level
// lengths and its parent (the code less its last level) must be listed; the
// new class is a leaf and its parent no longer is. Changing keeps code,
// parent and level. Deleting refuses a class with children ("该项有下级,
// 不能删除!") and one in use (the database's references or inUseQueries);
// the parent becomes a leaf again with its last child gone.

#include "common/masterdata/master_data_form.h"

#include <QHash>

class QLabel;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qorv {

struct CategoryTreeSettings
{
    QString ReportTitle;       // caption and print title
    QString TextGroupCode;     // Xt_text_input group of the two boxes
    QString GridCode;          // xt_grid code of the list
    QString CodSchemeIndex;    // Gy_CodeScheme item of the codes
    QString Str_RightEdit;     // right key of add, modify and delete
    QString str_TableName;     // the class table
    QString str_SortCode;      // its code column
    QString str_SortName;      // its name column
    QString str_Label;         // the noun: root node, captions, messages
    QString reportCode;        // page setup of the list print
    // The outsourcing flag ifWX and its option "是否外协分类" (customer
    // categories of the business library): written at every save; a class
    // stored as outsourcing cannot be turned back.
    bool outsourcingFlag = false;
    // Queries with one "?" for the code that find a row when others name the class.
    QStringList inUseQueries;
};

// The class tree: nodes by key, each node's picture key in PictureRole.
class CategoryTree
{
public:
    static constexpr int PictureRole = Qt::UserRole + 1;
    explicit CategoryTree(QTreeWidget* view = nullptr) : view_(view) {}
    QTreeWidgetItem* root() const { return nodes_.value(QStringLiteral("T")); }
    QTreeWidgetItem* node(const QString& key) const { return nodes_.value(key); }
    // Empties the tree and adds the root with its text.
    void clear(const QString& rootText);
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& code, const QString& name, const QString& picture);
    static void setPicture(QTreeWidgetItem* item, const QString& picture);
    static QString picture(QTreeWidgetItem* item);
    static QString nodeText(const QString& code, const QString& name);
    // Node pictures follow expanding and collapsing ("O", "Cl"); the root keeps "T".
    static void keepPictures(QTreeWidget* view);

private:
    QTreeWidget* view_;
    QHash<QString, QTreeWidgetItem*> nodes_;
};

class CategoryTreeForm : public MasterDataForm
{
    Q_OBJECT
public:
    // Builds and loads the window. Throws LayoutError or DbError (no scheme
    // row, a missing table or layout).
    CategoryTreeForm(LibraryFrame& frame, CategoryTreeSettings settings, QWidget* parent = nullptr);

    const CategoryTreeSettings& category() const { return c_; }
    // Rebuilds the tree from the table.
    void BuildCategoryTree();
    void ShowCodeScheme();
    void CancelEdit() override;
    void runKey(const QString& key) override;
    CategoryTree& tree() { return tree_; }
    QString scheme() const { return scheme_; }

    QTreeWidget* TreeView = nullptr;
    QLabel* Lbl_codescheme = nullptr;
    QRadioButton* Option1 = nullptr;

protected:
    RecordSet listRecords() override;
    void fillCardFromRecord(const Row& record) override;
    void prepareCard(int mode) override;
    void writtenValues(bool adding, QVector<QPair<QString, QVariant>>& values) override;
    void writeMore(bool adding, const QString& code) override;
    void afterAdd(const QString& code) override;
    bool mayDelete(const QString& code) override;
    void deleteMore(const QString& code) override;

private:
    static MasterDataSettings masterSettings(const CategoryTreeSettings& c);
    bool checkCode(const QString& text);
    void selectRowOfNode(QTreeWidgetItem* item);

    CategoryTreeSettings c_;
    CategoryTree tree_;
    QString scheme_;
    QString newParentCode_;
    int newCodeLevel_ = 0;
};

} // namespace qorv
