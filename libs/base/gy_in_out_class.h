#pragma once

// Receipt and issue classes: the list-and-card window of Gy_InOutClass with
// the direction (收/发) as two options. A class others refer to (stock
// document headers, purchase types, counter accounts) keeps its direction
// and is not deleted.

#include "common/forms/masterdata/master_data_form.h"

class QRadioButton;

namespace qorv::rootvale {

class Gy_InOutClass : public MasterDataForm
{
    Q_OBJECT
public:
    explicit Gy_InOutClass(LibraryFrame& frame, QWidget* parent = nullptr);

    QRadioButton* Option1 = nullptr;   // 收
    QRadioButton* Option2 = nullptr;   // 发

protected:
    void fillListRow(const Row& record, int row) override;
    void fillCardFromRecord(const Row& record) override;
    void writtenValues(bool adding, QVector<QPair<QString, QVariant>>& values) override;
};

}   // namespace qorv::rootvale
