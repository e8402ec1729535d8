#pragma once

// Product kinds: the list-and-card window of the kinds of printed product,
// each with a code, a name, a major class chosen from a fixed list and a
// remark. The opener names the table, its code and name columns, the layout
// codes, the edit right, the print title and the subject word of the
// captions and messages (the properties of a code-list row); table and
// column names must be plain identifiers.
//
// After the first add or modify the card stays open in browse state: Save
// there changes the kind whose code the card holds.

#include "libs/base/base_set_settings.h"
#include "libs/base/printparams/parameter_form.h"

class QLabel;

namespace qorv::rootvale {

class GY_printStyle : public MasterDataForm
{
    Q_OBJECT
public:
    // Throws LayoutError when a table or column name is not a plain identifier.
    GY_printStyle(LibraryFrame& frame, const BaseSetSettings& properties, QWidget* parent = nullptr);

    // The four major classes.
    static const QStringList& majorClasses();

    ChoiceCombo* Combo1 = nullptr;

    void CancelEdit() override;

protected:
    void fillCardFromRecord(const Row& record) override;
    void prepareCard(int mode) override;
    bool checkOwnControls() override;
    void writtenValues(bool adding, QVector<QPair<QString, QVariant>>& values) override;
};

}   // namespace qorv::rootvale
