#pragma once

// Carriers: the list and entry panel of Gy_TransferCompany. Code and name are
// each unique; the stop flag keeps a carrier in this list while the delivery
// notes leave it out. A carrier that stock documents name is not deleted.

#include "common/forms/masterdata/master_data_form.h"

class QCheckBox;

namespace qorv::rootvale {

class Gy_TransferCompany : public MasterDataForm
{
    Q_OBJECT
public:
    explicit Gy_TransferCompany(LibraryFrame& frame, QWidget* parent = nullptr);

    QCheckBox* LrCheck0 = nullptr;   // 停用标志

protected:
    void prepareCard(int mode) override;
    void fillCardFromRecord(const Row& record) override;
    void writtenValues(bool adding, QVector<QPair<QString, QVariant>>& values) override;
};

}   // namespace qorv::rootvale
