#pragma once

// Suppliers: the supplier file Gy_Supplier, read through Gy_V_Supplier, on two
// tabs: the list of suppliers and the card of one. The card steps through the
// list (首张, 上张, 下张, 末张), tells the highest code that begins with the
// typed one, and, while a supplier is added, shows the stored supplier whose
// code was typed. Saving warns of names that resemble stored ones by more
// than the account set's "gy_supplier" per cent; codes are unique (the table's
// key). The list loads all suppliers at first and, after the query dialog's
// OK or a refresh, those of its conditions. A supplier that documents name is
// not deleted.

#include "common/forms/frame/queryable_list.h"
#include "common/forms/masterdata/master_data_form.h"

class QCheckBox;
class QLabel;
class QTimer;

namespace qorv::rootvale {

class Gy_SupplierQuery;

class Gy_Supplier : public MasterDataForm, public QueryableList
{
    Q_OBJECT
public:
    explicit Gy_Supplier(LibraryFrame& frame, QWidget* parent = nullptr);
    ~Gy_Supplier() override;

    // The query dialog's OK: the refresh runs on the next tick of Timer1.
    void applyQuery(const QueryConditions& conditions) override;
    // The query dialog, made at its first use.
    Gy_SupplierQuery* query();

    // The name as the card last showed it from the database (the save asks
    // about similar names only when the name box differs from it).
    QString LoadedName;

    QCheckBox* LrCheck1 = nullptr;   // 评估合格标志, not shown
    QCheckBox* LrCheck2 = nullptr;   // 停用标志
    QPushButton* KvcommMax = nullptr;
    QTimer* Timer1 = nullptr;
    QLabel* Picture1 = nullptr;   // the wait panel of the refresh

    void runKey(const QString& key) override;

protected:
    RecordSet listRecords() override;
    void fillListRow(const Row& record, int row) override;
    void prepareCard(int mode) override;
    void fillCardFromRecord(const Row& record) override;
    bool checkOwnControls() override;
    void writtenValues(bool adding, QVector<QPair<QString, QVariant>>& values) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // Puts a record into the card; `typed` writes as typing does (the boxes
    // then count as changed).
    void FillSupplierCard(const Row& record, bool typed);
    void checkTypedCode();
    void showHighestCode();
    void refreshList();
    // The similar-name question; false when the user stops the save.
    bool similarNamesAccepted();

    Gy_SupplierQuery* query_ = nullptr;
    QueryConditions condition_;   // the list's condition; empty: every supplier
};

}   // namespace qorv::rootvale
