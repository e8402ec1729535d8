#pragma once

// Operators' warehouse rights (Gy_Whlimit): which operators may work with
// which warehouse. Every warehouse list of the warehouse library, and the
// storage-area window, offer an operator only the warehouses of his rights
// (through KF_V_WhLimit or the table itself).
//
// Two dialogs of the warehouse window keep the table:
//  - Gy_WarehousePower, one warehouse: its operators beside all operators;
//    ">" and ">>" grant, "<" and "<<" withdraw, each written at once;
//  - Gy_WarehousePersonPower, one operator: every warehouse a check box in
//    a tree; saving replaces the operator's rights by the checked ones.
// Each write is one transaction; a pair is held once (the table's key).

#include <QDialog>

#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace qorv {
class Connection;
class LibraryFrame;
}   // namespace qorv

namespace qorv::rootvale {

class Gy_Warehouse;

class Gy_WarehousePower : public QDialog
{
    Q_OBJECT
public:
    // The warehouse is the one in the warehouse window's list at row RZ:
    // its code in column LZ, its name in the column right of it.
    Gy_WarehousePower(LibraryFrame& frame, Gy_Warehouse& owner);

    // The warehouse and the operators holding it.
    void Tcsj();
    // Every operator of the account set.
    void LoadAllOperators();
    void AddSelectedOperator();      // ">"
    void AddAllOperators();          // ">>"
    void RemoveSelectedOperator();   // "<"
    void RemoveAllOperators();       // "<<"

    QString warehouseCode() const;

    QLabel* Label1 = nullptr;       // "仓库：" and the warehouse's name
    QLabel* Label2 = nullptr;       // hidden: the warehouse's code
    QListWidget* List1 = nullptr;   // the warehouse's operators
    QListWidget* List2 = nullptr;   // all operators
    QPushButton* CmdAdd[2] = {};
    QPushButton* CmdDel[2] = {};
    QPushButton* Command1 = nullptr;

private:
    void fail();

    LibraryFrame& frame_;
    Gy_Warehouse& owner_;
    std::shared_ptr<Connection> conn_;
};

class Gy_WarehousePersonPower : public QDialog
{
    Q_OBJECT
public:
    explicit Gy_WarehousePersonPower(LibraryFrame& frame, QWidget* parent = nullptr);

    void FillOperatorBox();
    void BuildWarehouseTree();
    // Finds the operator typed into the box (code, name or "code-name"),
    // writes him back as "code-name"; "无此操作员!" when there is none.
    bool CheckOperator();
    // Checks the warehouses of the operator in the box.
    void ShowOperatorWarehouses();
    // Stores the checked warehouses as the rights of the operator in the box.
    bool SaveOperatorWarehouses();

    QAction* key(const QString& name) const;
    QTreeWidgetItem* node(const QString& key) const;
    // The code of the operator found last by CheckOperator.
    QString operatorCode() const { return operator_; }

    QToolBar* SzToolbar = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* Cmb_Person = nullptr;
    QTreeWidget* TreeView = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void checkChanged(QTreeWidgetItem* item);

    LibraryFrame& frame_;
    std::shared_ptr<Connection> conn_;
    QString operator_;
    bool applying_ = false;   // the dialog itself sets check marks
    bool shown_ = false;
    bool checking_ = false;   // "无此操作员!" is open
};

}   // namespace qorv::rootvale
