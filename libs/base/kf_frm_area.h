#pragma once

// Storage areas: the list-and-card window of KF_MArea with the tree of the
// operator's warehouses and their areas beside the list.
//
// Only warehouses that manage storage areas (Gy_Warehouse.ishqgl) and that
// the logged-in operator holds in Gy_Whlimit take part. Codes are
// hierarchical by the scheme "KF_MArea": a new code's parent must be listed,
// a new area has no sub-areas (EndFlag 1) and makes its parent's EndFlag 0;
// deleting the last child gives the parent EndFlag 1 again. Code, parent and
// level never change after the add. An area with sub-areas, stock or
// document lines is not deleted.

#include "common/forms/masterdata/code_tree.h"
#include "common/forms/masterdata/master_data_form.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qorv::rootvale {

// The tree (the suite's code tree): root "T" ("货区设置"), one node per
// warehouse (key "T" + code + "*"), one per area (key "T" + area code). An
// opened node shows the picture "p".
using AreaTree = CodeTree;

class KF_FrmArea : public MasterDataForm
{
    Q_OBJECT
public:
    explicit KF_FrmArea(LibraryFrame& frame, QWidget* parent = nullptr);

    // The list of the operator's areas; the row of the area saved last is
    // selected, else no row is current until the user picks one.
    void LoadList() override;
    // Rebuilds the tree from the tables.
    void BuildAreaTree();
    void AddWarehouseAreas(const QString& warehouseCode);
    // Reads the scheme of "KF_MArea" and shows it as stars.
    void ShowCodeScheme();
    // Places the border between tree and list at x twips from the left,
    // kept at least 2000 twips from the left and 5000 from the right edge.
    void SizeControls(int x);
    void CancelEdit() override;
    void runKey(const QString& key) override;

    AreaTree& tree() { return tree_; }
    // A warehouse node: a child of the root.
    static bool isWarehouse(const QTreeWidgetItem* item);
    QString areaScheme() const { return AreaScheme; }
    // True once the user picked a list row (a click, a tree node, a saved area).
    bool rowPicked() const { return rowPicked_; }

    QTreeWidget* TreeView = nullptr;
    QLabel* Lbl_codescheme = nullptr;
    QPushButton* Kvcommand1_2 = nullptr;   // the warehouse box's lookup button

protected:
    void showEvent(QShowEvent* e) override;
    RecordSet listRecords() override;
    void prepareCard(int mode) override;
    void prepareNewCard() override;
    bool checkBeforeWrite(bool adding) override;
    void writtenValues(bool adding, QVector<QPair<QString, QVariant>>& values) override;
    void writeMore(bool adding, const QString& code) override;
    void afterAdd(const QString& code) override;
    bool mayDelete(const QString& code) override;
    void deleteMore(const QString& code) override;
    void afterDelete(const QString& code) override;

private:
    bool checkCode(const QString& text);
    void enableWarehouseBox(bool on);
    void nodeClicked(QTreeWidgetItem* item);
    void listClicked();
    bool hasChildren(const QString& code);

    AreaTree tree_ {nullptr, QStringLiteral("货区设置")};
    QString AreaScheme;
    QString NewParentCode;
    int NewCodeLevel = 0;
    QString LastSavedCode;
    QTreeWidgetItem* LastAreaNode = nullptr;
    // Box 2 as it stood before the card was emptied for a new area.
    QString keptWarehouseText_;
    QString keptWarehouseTag_;
    bool rowPicked_ = false;
    bool sized_ = false;
};

}   // namespace qorv::rootvale
