#pragma once

// Staff: the list-and-card window of Gy_Person. Each member added here gets a
// personnel record (Rs_BasicInfo) under the next EmpID; changes follow to
// that record, and a delete removes it with its extended rows.

#include "common/forms/masterdata/master_data_form.h"

namespace qorv::rootvale {

class Gy_Person : public MasterDataForm
{
    Q_OBJECT
public:
    explicit Gy_Person(LibraryFrame& frame, QWidget* parent = nullptr);

protected:
    void writeMore(bool adding, const QString& code) override;
};

}   // namespace qorv::rootvale
