#pragma once

// frmSCRBXZBJ, "生产日报选择部件": the production library's component chooser. It lists the
// components of the work order in MillvaleState::PartPickerWorkOrder (the daily production
// record puts its work order there) and hands the chosen name back as the lookup's code and
// name. The library's kind-2 lookups open it (ShowProductionHelp, header boxes whose lookup
// kind is 2); each opening reads the list afresh, and every way of closing unloads it.
//
//   millvaleState().PartPickerWorkOrder = workOrderBox->text();
//   ShowProductionHelp(frame, 2, QString(), QString(), this);
//   if (!frame.handOver().code.isEmpty()) partCell = frame.handOver().code;

#include <QDialog>
#include <QString>

class QPushButton;

namespace qorv {
class Connection;
class Grid;
class LibraryFrame;
struct HandOver;

namespace millvale {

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

// Opens the chooser for the library's current PartPickerWorkOrder on the frame's connection.
// The hand-over's code and name are emptied first and both receive the chosen name; true when
// a name was chosen.
bool ChooseWorkOrderComponent(LibraryFrame& frame, HandOver& handOver, QWidget* parent = nullptr);

// Makes the chooser the kind-2 lookup of `frame` (the production library's own window).
void UseComponentChooser(LibraryFrame& frame);

} // namespace millvale
} // namespace qorv
