#pragma once

// Currencies: the list-and-card window of Gy_ForeignCurrency. Each currency
// has a code, a name, a book and an adjustment rate, its decimal places (at
// most 6) and the direction in which a foreign amount becomes an amount of
// the base currency. The base currency (StandardFlag 1, from the template) is
// shown but never changed or deleted; a currency that other rows refer to is
// not deleted.

#include "common/forms/masterdata/master_data_form.h"

class QComboBox;

namespace qorv::rootvale {

class Gy_ForeignCurrency : public MasterDataForm
{
    Q_OBJECT
public:
    explicit Gy_ForeignCurrency(LibraryFrame& frame, QWidget* parent = nullptr);

    // The conversion direction: 0 foreign × rate, 1 foreign ÷ rate.
    QComboBox* ComboZsfs = nullptr;

protected:
    void fillListRow(const Row& record, int row) override;
    void fillCardFromRecord(const Row& record) override;
    void writtenValues(bool adding, QVector<QPair<QString, QVariant>>& values) override;
    bool checkOwnControls() override;
    bool mayModify(const QString& code) override;
    bool mayDelete(const QString& code) override;
};

}   // namespace qorv::rootvale
