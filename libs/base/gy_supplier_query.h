#pragma once

// The supplier query conditions: part of the name, the class, area and trade
// (looked up, the code kept in the tag) and whether stopped or active
// suppliers are listed. OK checks the boxes, hides the dialog and starts the
// supplier list's refresh; the dialog keeps its conditions while the supplier
// window is open. It writes nothing.

#include "common/forms/layout/header_box_panel.h"
#include "common/forms/frame/query_conditions.h"
#include "common/forms/lookup/lookup_service.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace qorv {
class LibraryFrame;
}

namespace qorv::rootvale {

class Gy_SupplierQuery : public QDialog
{
    Q_OBJECT
public:
    Gy_SupplierQuery(LibraryFrame& frame, QWidget* supplierWindow);

    // The list statement's condition on Gy_V_Supplier: the name anywhere in
    // suppliername, the codes of class, area and trade, the stop flag and the
    // evaluation flag; every value bound.
    QueryConditions conditions() const;

    // 确定: the boxes' checks and the payable range; true when the dialog may hide.
    bool CheckConditions();
    // 全清: every box's tag and text, and the lists to their empty item.
    void clearConditions();

    void accept() override;
    void reject() override;

    QWidget* LrFrame = nullptr;
    LookupService lookups;
    HeaderBoxPanel LrText;
    QCheckBox* ChkStop = nullptr;
    QCheckBox* ChkEvaluate = nullptr;   // held ticked, not shown
    QComboBox* Lrcomb0 = nullptr;       // not shown
    QComboBox* Lrcomb1 = nullptr;       // not shown
    QPushButton* Cmd_Clear = nullptr;
    QPushButton* QdCommand = nullptr;
    QPushButton* QxCommand = nullptr;

private:
    LibraryFrame& frame_;
};

}   // namespace qorv::rootvale
