#pragma once

// What the print production parameter windows (machine types, packing
// requirements, product kinds, processes) share: the options they take of
// the master-data form, the hidden receive/issue flag group of the two plain
// code-and-name windows, and the class drop-down that takes no typing.
//
// The common options: no keys that step through the list, Enter moves on
// from boxes whose tab position is below 10, and the boxes are checked when
// the card is saved, not when they are left.

#include "common/forms/masterdata/master_data_form.h"

#include <QComboBox>

class QGroupBox;
class QRadioButton;

namespace qorv::rootvale {

MasterDataSettings parameterSettings();

// The table options of a window over a table laid out like Gy_InOutClass
// (the receipt and issue classes, machine types, packing requirements): code
// InOutClassCode and name InOutClassName in list columns "001" and "002" and
// card boxes 0 and 1, the list in code order, and the trial-delete probe
// telling whether others refer to a record.
void useClassTable(MasterDataSettings& s, const QString& table);

// A code-and-name parameter window (machine types, packing requirements):
// the master-data form with its trial-delete probe and the flag group
// "收发标志:" that the probe enables or disables. The group is never shown
// and nothing reads or stores its options.
class FlaggedParameterForm : public MasterDataForm
{
    Q_OBJECT
public:
    FlaggedParameterForm(LibraryFrame& frame, MasterDataSettings settings, QWidget* parent = nullptr);

    QGroupBox* Frame2 = nullptr;
    QRadioButton* Option1 = nullptr;   // "收"
    QRadioButton* Option2 = nullptr;   // "发"

protected:
    void showInUse(bool inUse) override;
};

// The class drop-down of a card (Combo1): fixed items in their order; typed
// characters are swallowed (the text comes from the list or the program),
// Enter moves on to the next control.
class ChoiceCombo : public QComboBox
{
    Q_OBJECT
public:
    ChoiceCombo(const QStringList& items, QWidget* parent = nullptr);
    // Empties the text part (no item chosen).
    void clearChoice();
    // Shows `text`, an item or not.
    void showText(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}   // namespace qorv::rootvale
