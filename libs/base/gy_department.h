#pragma once

// Departments: the list-and-card window of Gy_Department with the department
// tree beside the list, and the allocation of departments to the sections.
//
// Codes are hierarchical by the scheme "Gy_Depar": a new code's parent must
// be listed, and a department's place (code, parent, level) is fixed when it
// is added. A department with sub-departments, or one that staff, customers
// or warehouses name, is not deleted.

#include "common/forms/masterdata/code_tree.h"
#include "common/forms/masterdata/master_data_form.h"

#include <QDialog>
#include <QHash>

class QComboBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace qorv::rootvale {

// The tree of departments, keyed "T" + code under the root "T" ("部门").
using DepartmentTree = CodeTree;

class Gy_DeptAllot : public QDialog
{
    Q_OBJECT
public:
    explicit Gy_DeptAllot(LibraryFrame& frame, QWidget* parent = nullptr);
    // Rebuilds the tree for the section chosen in the combo.
    void Add_Tree();
    // Writes the chosen section's flag of every department ("bc", F6).
    bool save();
    QComboBox* Combo1 = nullptr;
    QTreeWidget* TreeView = nullptr;
    QAction* key(const QString& name) const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void checkChanged(QTreeWidgetItem* item);
    LibraryFrame& frame_;
    std::shared_ptr<Connection> conn_;
    DepartmentTree tree_;
    QList<QAction*> keys_;
    bool applying_ = false;
};

class Gy_Department : public MasterDataForm
{
    Q_OBJECT
public:
    explicit Gy_Department(LibraryFrame& frame, QWidget* parent = nullptr);

    // The list of every department, or of those whose code begins with `prefix`.
    void LoadList(const QString& prefix);
    void LoadList() override { LoadList(QString()); }
    // Rebuilds the tree from the table.
    void Add_Tree();
    void Text_CodScheme();
    void CancelEdit() override;
    void runKey(const QString& key) override;

    QTreeWidget* TreeView = nullptr;
    QComboBox* Combo1 = nullptr;
    QLabel* Lbl_codescheme = nullptr;
    DepartmentTree& tree() { return tree_; }
    QString scheme() const { return scheme_; }

protected:
    RecordSet listRecords() override;
    void fillCardFromRecord(const Row& record) override;
    void writtenValues(bool adding, QVector<QPair<QString, QVariant>>& values) override;
    void writeMore(bool adding, const QString& code) override;
    void afterAdd(const QString& code) override;
    bool mayDelete(const QString& code) override;
    void deleteMore(const QString& code) override;
    void showEvent(QShowEvent* e) override;

private:
    bool checkCode(const QString& text);
    void allot();

    DepartmentTree tree_;
    QString prefix_;
    QString scheme_;
    QString newParentCode_;
    int newCodeLevel_ = 0;
    Gy_DeptAllot* allot_ = nullptr;
};

}   // namespace qorv::rootvale
