#pragma once

// The buyer dialog Cg_FrmPerson ("采购员"): one box laid out from the text
// group "Cg_PlanExecMan" with its lookup button. The user types or looks up a
// buyer; OK checks the box and hands the buyer back in str_PersonCode and
// str_PersonName; Cancel empties both. A caller shows it modally and reads
// the two values afterwards:
//
//   qorv::buyvale::Cg_FrmPerson person(frame);
//   qorv::execModal(person);
//   if (!person.str_PersonCode.isEmpty()) ...
//
// The box behaves as every header box does (common/forms/layout/header_box_panel.h):
// the apostrophe cannot be typed, F2 and the button open the lookup, Enter
// moves on, leaving the box or OK runs its check by the layout's Judge_Time.

#include "common/forms/layout/header_box_panel.h"
#include "common/forms/lookup/lookup_service.h"

#include <QDialog>
#include <QString>

class QAbstractButton;
class QLabel;
class QPushButton;

namespace qorv {
class FTextBox;
class LibraryFrame;
}   // namespace qorv

namespace qorv::buyvale {

class Cg_FrmPerson : public QDialog
{
    Q_OBJECT
public:
    // Throws LayoutError or DbError when the text group cannot be read.
    explicit Cg_FrmPerson(LibraryFrame& frame, QWidget* parent = nullptr);
    ~Cg_FrmPerson() override;

    // The buyer chosen by OK: its code and name, whichever half of the pair
    // the box shows. Cancel empties both; the close box leaves them.
    QString str_PersonCode;
    QString str_PersonName;

    // Empties text and tag of every box.
    void ClearInputBoxes();

    FTextBox* lrText(int index) const;
    QAbstractButton* Kvcommand1(int index) const;
    QLabel* Lab_FieldsName = nullptr;
    QPushButton* Cmd_OK = nullptr;
    QPushButton* Cmd_Cancel = nullptr;
    HeaderBoxPanel& boxes() { return panel_; }

    // Cancel, Esc and the close box.
    void reject() override;

private:
    void onOk();
    void onCancel();

    LookupService lookups_;
    HeaderBoxPanel panel_;
    FTextBox* box_ = nullptr;
    QPushButton* button_ = nullptr;
};

}   // namespace qorv::buyvale
