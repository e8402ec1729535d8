#pragma once

// The workshop of Millvale (function key "scgl_scpd"): the view Gy_Department of the department
// work orders released to the shops, its condition dialog frmCJCXTJ, and the start, finish (with
// the finished quantity asked by the completed-quantity dialog, named frmWCSL here) and undo of
// the ticked steps through the production schedule, each at the date and time of the view's
// picker. The view and the dialog are configurations of the document list family.

#include "common/forms/doclist/document_list_window.h"
#include "common/forms/doclist/query_dialog.h"

#include <functional>
#include <optional>

namespace qorv {
struct StepKey;
}

namespace qorv::millvale {

DocumentListOptions workshopListOptions();
QueryDialogOptions workshopQueryOptions();

class Gy_Department : public DocumentListWindow
{
    Q_OBJECT
public:
    explicit Gy_Department(LibraryFrame& frame);

    // The rights "scgl_kgqx", "scgl_wcqx", "scgl_hfqx" are tested by the keys first.
    void StartTickedSteps();
    void FinishCurrentStep();
    void UndoTickedSteps();

private:
    QString rowLabel(int row, bool finishQuestion = false) const;
    StepKey stepKey(int row) const;
    bool lateConfirmed(int row, bool finish);
    void showState(int row, int isEnd);
    bool right(const char* key);
    QString operatorName() const;

    LibraryFrame& frame_;
};

class frmCJCXTJ : public QueryDialog
{
    Q_OBJECT
public:
    frmCJCXTJ(LibraryFrame& frame, QWidget* list);
};

}   // namespace qorv::millvale
