#pragma once

// Base_DeptAdmin "部门权限设置": which departments each operator of the
// planning functions may work for, or that the operator is the planning
// system's administrator. The grants are rows of MRP_DeptAdmin (operator,
// department, administrator flag); the operators are those who hold the
// first function of the planning section (tree codes "24...") in the older
// positional rights (Gy_Czygl AuthorityID); the departments those allotted
// to the warehouse (Gy_Department KfFlag 1).
//
// The upper list shows the operators; a click shows one operator's grants
// in the lower list, a tick per granted department. "管 理 员" grants every
// department at once. "授权" replaces the shown operator's rows in one
// transaction. The divider between the lists can be dragged.
//
//   auto* w = new qorv::ordervale::Base_DeptAdmin(frame);   // loads; throws DbError when it cannot
//   w->show();

#include <QWidget>

#include <memory>

class QAction;
class QCheckBox;
class QFrame;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace qorv {
class Connection;
class LibraryFrame;
}   // namespace qorv

namespace qorv::ordervale {

class Base_DeptAdmin : public QWidget
{
    Q_OBJECT

public:
    explicit Base_DeptAdmin(LibraryFrame& frame, QWidget* parent = nullptr);
    ~Base_DeptAdmin() override;

    // Fills the operator list.
    void LoadOperators();
    // Writes the shown grants of the current operator.
    void SaveDeptRights();
    // Lays the controls out for the divider's top `x` (twips).
    void SizeControls(double x);

    // The operator whose grants are shown (empty before the first one).
    QString currentOperator() const { return current_; }

    // Controls, named as designed.
    QWidget* CoolBar1 = nullptr;
    QToolBar* Toolbar = nullptr;
    QAction* Audit = nullptr;           // "授权"
    QTreeWidget* ListView1 = nullptr;   // operators: "用户名", "说明"
    QFrame* Image1 = nullptr;           // the divider
    QFrame* Picture1 = nullptr;         // the bar shown while the divider is dragged
    QTreeWidget* ListView2 = nullptr;   // departments: "权限" (the tick), "部门名称", "说明"
    QCheckBox* Chk_Supperman = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showGrants(QTreeWidgetItem* item);
    void supermanChanged(bool on);
    void departmentTicked(QTreeWidgetItem* item, int column);
    double twips(int pixels) const;
    int pixels(double twips) const;

    LibraryFrame& frame_;
    std::shared_ptr<Connection> conn_;
    QString current_;
    bool shown_ = false;
    bool loading_ = false;
    bool dragging_ = false;
    bool ticking_ = false;
};

}   // namespace qorv::ordervale
