#pragma once

// gy_FrmLinkMan: the contact persons of one customer (联系方式), a window of
// the customer's record-grid design (CustomerSubRecordForm) on the table
// Gy_Linkman: one line of the grid "Gy_Linkman" per contact in LinkmanID
// order, the data columns found by their layout keys "001" to "007" (so the
// user's column order does not matter). A line is saved in its own
// transaction when the cursor leaves it; the birthday ("005") must be a date
// (a year before 1900 becomes 1900) and is stored as a date, NULL when empty.
// It is the one record window its opener shows modally:
//
//   qorv::OpenCustomerFollowUp(frame, "gy_FrmLinkMan", code, name, list);

#include "common/windows/customer/customer_sub_record_form.h"

namespace qorv {

class gy_FrmLinkMan : public CustomerSubRecordForm
{
    Q_OBJECT
public:
    explicit gy_FrmLinkMan(LibraryFrame& frame, QWidget* parent = nullptr);

protected:
    void fillLine(const Row& record, int row) override;
    QString checkCell(int row, int col, QString& text) override;
    LineValues lineValues(int row, bool inserting) override;
};

}   // namespace qorv
