#pragma once

// Gy_CustomerQuery: the conditions of the customer list (客户查询条件). The
// dialog runs no query: its OK judges the boxes, refuses a reversed date
// range, hides itself and the list loads under conditions(). Cancel and the
// close box only hide it, so its boxes keep their values for the list's next
// query; it goes when the list goes. The boxes come from the text group
// "Gy_CustomerQuery": 0 the customer, 1 area, 2 trade, 3 department,
// 4 salesman, 5 category, 6 and 7 the development date from and to.

#include "common/documents/customer/customer_file.h"
#include "common/forms/frame/query_conditions.h"
#include "common/forms/layout/header_box_panel.h"
#include "common/forms/lookup/lookup_service.h"

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace qorv {

class LibraryFrame;

class Gy_CustomerQuery : public QDialog
{
    Q_OBJECT
public:
    Gy_CustomerQuery(LibraryFrame& frame, QWidget* list);

    // The list's condition on Gy_V_Customer (alias a) from the boxes; the
    // library's profile says how box 0 is read.
    QueryConditions conditions() const;
    CustomerQueryBoxes boxes() const;

    // OK: the boxes' checks and the date order, then hidden; false when the
    // dialog stays open (a message was shown).
    bool CheckQueryBoxes();
    void accept() override;

    LookupService lookups;
    HeaderBoxPanel query;   // LrText(0..7) with Kvcommand1(0..7)
    QPushButton* Cmd_Clear = nullptr;
    QPushButton* QdCommand = nullptr;
    QPushButton* QxCommand = nullptr;

private:
    LibraryFrame& frame_;
};

}   // namespace qorv
