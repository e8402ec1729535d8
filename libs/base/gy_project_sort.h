#pragma once

// Project classes: the list-and-card window of Gy_ProjectSort. A class code
// is exactly one first level of the finance items' coding scheme
// ("cwzz_item"); names are unique. A class that a project names is not
// deleted. The toolbar key "项目" opens the project window for the class on
// the list's current row.

#include "common/forms/masterdata/master_data_form.h"

class QCheckBox;
class QLabel;

namespace qorv::rootvale {

class Gy_ProjectSort : public MasterDataForm
{
    Q_OBJECT
public:
    explicit Gy_ProjectSort(LibraryFrame& frame, QWidget* parent = nullptr);

    void runKey(const QString& key) override;
    // Reads the scheme and draws it as stars; the class code's length is
    // the first level's.
    void ShowCodeScheme();
    // "mlsz": the project window for the current class.
    void OpenClassProjects();

    QCheckBox* CheckIsTax = nullptr;
    QLabel* Lbl_codescheme = nullptr;

protected:
    void fillCardFromRecord(const Row& record) override;
    void prepareCard(int mode) override;
    void writtenValues(bool adding, QVector<QPair<QString, QVariant>>& values) override;
    bool checkOwnControls() override;

private:
    int codeLength_ = 0;
};

}   // namespace qorv::rootvale
