#pragma once

// Processes: the list-and-card window of GY_printProcess. A process has a
// code and a name (both unique), a class chosen from a fixed list, a unit
// wage with the unit it is paid for, the department that performs it and
// the machine type it runs on; unit, department and machine type come from
// their lookups only. Work-order process steps keep a process by its name,
// so a process that a step names keeps its name. A process flagged as fixed
// (flag 1) is never deleted.

#include "libs/base/printparams/parameter_form.h"

class QCheckBox;
class QLabel;

namespace qorv::rootvale {

class GY_makeProcess : public MasterDataForm
{
    Q_OBJECT
public:
    explicit GY_makeProcess(LibraryFrame& frame, QWidget* parent = nullptr);

    ChoiceCombo* Combo1 = nullptr;
    QCheckBox* LrCheck0 = nullptr;   // "停用标志", never shown or stored
    QLabel* Label2 = nullptr;

    void CancelEdit() override;

protected:
    void fillListRow(const Row& record, int row) override;
    void fillCardFromRecord(const Row& record) override;
    void prepareCard(int mode) override;
    bool checkOwnControls() override;
    void writtenValues(bool adding, QVector<QPair<QString, QVariant>>& values) override;
    bool mayDelete(const QString& code) override;
    void afterAdd(const QString& code) override;
    void afterDelete(const QString& code) override;

private:
    // True when a work-order process step names the process.
    bool namedBySteps(const QString& name);
    void showCount();
};

}   // namespace qorv::rootvale
