#pragma once

// The issue request (bill code 1209) as it is typed: the entry form configured for a document
// of its own tables. Header boxes (text group of the bill design): 0 number, 1 warehouse,
// 2 date, 3 department, 4 issue purpose, 5 remark, 6 poster, 7 auditor, 8 maker, 9 person,
// 10 project; a code box shows the name and keeps the code in its tag. Lines: grid columns
// 1 cost object code, 2 project code, 4 auxiliary unit code, 6 auxiliary-unit flag (left of
// BeginCol, hidden), and the layout keys "001" material ... "013" rate denominator.
//
//   KF_FrmIssueApply form(frame);
//   form.open({.mode = "1"});                 // a new request
//   form.exec();
//
// The cells and lines are checked by the stock documents' line rules (material, auxiliary unit
// and rates, the signs of quantity and amount) and their amounts kept by the shared line
// amounts (the amount lasts). Save, delete, audit (the reservation) and unaudit are the
// request's data layer.

#include "common/windows/stockforms/stock_entry_form.h"
#include "common/forms/docform/own_document_form.h"

namespace qorv {

struct IssueRequest;

class KF_FrmIssueApply : public StockEntryForm
{
    Q_OBJECT
public:
    enum CodeColumn { CostObjectCode = 1, ProjectCode = 2, AssiUnitCode = 4, AssiUnitFlag = 6 };
    enum Box {
        NumberBox = 0,
        WarehouseBox = 1,
        DateBox = 2,
        DeptBox = 3,
        UseBox = 4,
        RemarkBox = 5,
        PosterBox = 6,
        AuditorBox = 7,
        MakerBox = 8,
        PersonBox = 9,
        ProjectBox = 10,
    };

    explicit KF_FrmIssueApply(LibraryFrame& frame, QWidget* parent = nullptr);
    ~KF_FrmIssueApply() override;

    static StockFormOptions requestOptions();
    // The request the header boxes and lines hold, as the data layer saves it.
    IssueRequest requestFromForm();

protected:
    QORV_OWN_DOCUMENT_HOOKS;
    bool checkChangedCell(int row, int col, const QString& key, const QString& text) override;

private:
    bool codeTaken(int row, const QString& text, bool costObject);
};

}   // namespace qorv
