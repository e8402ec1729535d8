#pragma once

// frmSCRBXZBJ, "生产日报选择部件": the chooser of one of a work order's components (the
// component names of YW_printBJ). Each opening reads the list afresh, and every way of closing
// unloads it; the choice comes back as a value.
//
//   if (const std::optional<QString> part = PickWorkOrderPart(conn, workOrderBox->text(), this))
//       partCell = *part;

#include <QDialog>
#include <QString>

#include <optional>

class QPushButton;

namespace qorv {
class Connection;
class Grid;

class frmSCRBXZBJ : public QDialog
{
    Q_OBJECT
public:
    // Lists the components of `workOrder` (trimmed as given) read on `conn`.
    frmSCRBXZBJ(Connection& conn, const QString& workOrder, QWidget* parent = nullptr);
    ~frmSCRBXZBJ() override;

    // "确定" and a double click: the current data row's name (trimmed), empty when no data
    // row is current; then the chooser closes.
    void pick();
    // "取消": nothing chosen; the chooser closes.
    void cancel();
    // What was chosen; empty when nothing was.
    QString chosen() const { return chosen_; }

    Grid* CzxsGrid = nullptr;
    QPushButton* Command1 = nullptr;   // 确定
    QPushButton* Command2 = nullptr;   // 取消

private:
    void SetUpPartGrid();
    void readParts(Connection& conn, const QString& workOrder);

    QString chosen_;
};

// The chooser on the components of `workOrder` (trimmed), modal; the chosen name, nothing when
// the user chose none.
std::optional<QString> PickWorkOrderPart(Connection& conn, const QString& workOrder, QWidget* parent = nullptr);

}   // namespace qorv
