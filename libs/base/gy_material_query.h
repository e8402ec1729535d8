#pragma once

// The material list's query dialog: the conditions under which the list
// reads materials. Made once with the list and kept (hidden) while the list
// is open, so its boxes keep their values from one query to the next; its
// OK checks the boxes, hides it and loads the list.
//
// Its text boxes take their behaviour from the text group "Gy_MaterialQuery"
// of Xt_text_input: data type, lengths, lookups and value checks. Boxes 3, 4
// and 5 (customer, material class, warehouse) show a name and keep the code
// in their tag; the conditions compare the codes. The customer box and the
// work-order option are kept out of sight as the form has always had them,
// and the warehouse box and the ABC class are hidden; all of them still
// count in the conditions.

#include "common/forms/layout/header_box_panel.h"
#include "common/forms/frame/query_conditions.h"
#include "common/forms/lookup/lookup_service.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace qorv {
class FTextBox;
class LibraryFrame;
}   // namespace qorv

namespace qorv::rootvale {

class Gy_MaterialQuery : public QDialog
{
    Q_OBJECT
public:
    Gy_MaterialQuery(LibraryFrame& frame, QWidget* list);

    // The conditions on Gy_V_material of the boxes as they stand. Without
    // the work-order option when `withWorkOrderOption` is false (the reload
    // after a card save).
    QueryConditions conditions(bool withWorkOrderOption = true) const;
    // "客户名称:" and the customer's name when the customer box holds one, else empty.
    QString customerCaption() const;

    // Empties the boxes (text and tag) and puts both combo boxes on the blank item.
    void clearConditions();
    // OK: the boxes' checks, then hidden and the list loaded. A box that
    // fails keeps the dialog open with the focus on it.
    void accept() override;

    LookupService lookups;
    HeaderBoxPanel boxes;                // LrText(0) .. LrText(5)
    QComboBox* Lrcomb0 = nullptr;        // 停用标志: blank, 是, 否
    QComboBox* Lrcomb1 = nullptr;        // ABC分类: blank, A, B, C (hidden)
    QRadioButton* Option1_0 = nullptr;   // 是 (materials made for work orders listed)
    QRadioButton* Option1_1 = nullptr;   // 否 (left out; chosen at start)
    QPushButton* Cmd_Clear = nullptr;
    QPushButton* QdCommand = nullptr;
    QPushButton* QxCommand = nullptr;

private:
    FTextBox* LrText[6] = {};
};

}   // namespace qorv::rootvale
