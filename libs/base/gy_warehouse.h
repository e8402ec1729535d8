#pragma once

// Warehouses: the list-and-card window of Gy_Warehouse. A warehouse that
// other data name keeps its prefix, attribute and storage-area flag, and is
// not deleted. "仓库权限" and "人员权限" open the operators' warehouse rights
// (gy_warehouse_power.h).

#include "common/forms/masterdata/master_data_form.h"

class QCheckBox;
class QComboBox;

namespace qorv::rootvale {

class Gy_Warehouse : public MasterDataForm
{
    Q_OBJECT
public:
    explicit Gy_Warehouse(LibraryFrame& frame, QWidget* parent = nullptr);
    void runKey(const QString& key) override;

    QComboBox* Lrcomb0 = nullptr;    // the attribute, editable
    QCheckBox* LrCheck1 = nullptr;   // 货区管理
    QCheckBox* LrCheck2 = nullptr;   // 储备预警
    // The list row and code column of the warehouse chosen for its rights.
    int RZ = 0;
    int LZ = 0;

protected:
    void fillListRow(const Row& record, int row) override;
    void fillCardFromRecord(const Row& record) override;
    void prepareCard(int mode) override;
    void writtenValues(bool adding, QVector<QPair<QString, QVariant>>& values) override;

private:
    int costingFlag_ = 0;
};

}   // namespace qorv::rootvale
