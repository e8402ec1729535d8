#pragma once

// WS_SolidProductInput: the product inspection request (液体产品报检单, bill code 2414), the
// document entry form configured for a document of its own tables: header boxes 0 number,
// 1 date, 2 department (tag: code), 3 person (tag: code), 4 remark, 5 maker, 6 auditor,
// 10 approver; lines of a product ("001"-"004"), the work order it comes from ("005"), an
// auxiliary unit ("006", its code in hidden column 1) with its quantity ("007", computed from
// the inspected quantity "009"), a grade ("010") and a remark ("011").
//
// Every write is the data layer's (inspection/inspection_request.h), one transaction each. The
// keys beyond the family's: "PZ" approve and "QP" unapprove (right Mrp_YearPlan_PZ), "Finish"
// complete and "AbandonFinish" give up completion (no right), each a conditional update of the
// stored state: what another workstation changed first is refused and shown as stored.
//
//   auto* w = new WS_SolidProductInput(frame);
//   w->openFromHandOver();                   // "1": a new request; "2": a list's request

#include "common/forms/docform/own_document_form.h"
#include "libs/production/inspection/inspection_request.h"

namespace qorv::millvale {

class WS_SolidProductInput : public DocumentEntryForm
{
    Q_OBJECT
public:
    enum Box {
        NumberBox = 0,
        DateBox = 1,
        DeptBox = 2,
        PersonBox = 3,
        RemarkBox = 4,
        MakerBox = 5,
        CheckerBox = 6,
        ApproverBox = 10
    };
    // Grid column 1: the line's auxiliary unit code.
    static constexpr int AssiUnitCodeCol = 1;

    explicit WS_SolidProductInput(LibraryFrame& frame, QWidget* parent = nullptr);

    // The approve, unapprove, complete and give-up-completion keys.
    void ApproveDocument();
    void UnapproveDocument();
    void CompleteDocument();
    void UncompleteDocument();

protected:
    QORV_OWN_DOCUMENT_HOOKS;
    // An audited request is refused before the delete's question is asked.
    QString deleteGuard(qint64 id) override { return changeRefusal(id); }
    bool checkChangedCell(int row, int col, const QString& key, const QString& text) override;
    bool checkLine(int row) override;
    void runFormKey(const QString& key) override;
    void toolbarStateSet(const QString& code) override;

private:
    static DocumentFormOptions optionsOf(LibraryFrame& frame);
    // Empties the cells a new product or work order makes stale: auxiliary unit and its code,
    // auxiliary and inspected quantity.
    void clearQuantities(int row);
    void showProduct(int row, const WorkOrderProduct& p);
};

}   // namespace qorv::millvale
