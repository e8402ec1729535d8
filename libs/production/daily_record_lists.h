#pragma once

// The lists over the daily production records: the record list frmSCRBB ("scgl_scrbcx") with its
// conditions dialog frmRBCXTJ, where a line is deleted with its pay taken back out of its work
// order's labour cost, and the two summaries, the quantities per step and unit frmSCSLHZCX
// ("scgl_scslhz") and the pay per worker frmJTGZYJHZ ("scgl_jjtchz"), each with its conditions
// dialog (dates of entry, a step or a worker, or all). All are configurations of the document
// list family; the summaries are report lists whose statement is the daily records' grouped one.

#include "common/forms/doclist/document_list_window.h"
#include "common/forms/doclist/query_dialog.h"

namespace qorv {
class SectionDispatcher;
}

namespace qorv::millvale {

DocumentListOptions recordListOptions();
QueryDialogOptions recordQueryOptions();

class frmSCRBB : public DocumentListWindow
{
    Q_OBJECT
public:
    explicit frmSCRBB(LibraryFrame& frame);
};

class frmRBCXTJ : public QueryDialog
{
    Q_OBJECT
public:
    frmRBCXTJ(LibraryFrame& frame, QWidget* list);
};

// What differs between the two summaries.
struct SummaryKind
{
    const char* key;   // function key, grid code, page-setup code, text group
    const char *caption, *printTitle;
    const char* nameColumn;    // the name condition's column
    const char* allCaption;    // the tick that lets the name box stay blank: every step or worker
    const char* missingName;   // the message when neither a name nor "all" is given
    const char* rightsKey;     // tested at each query
    bool datesFromLogin;
    bool quantity;   // the quantities per step and unit; else the pay per worker
};
const SummaryKind& quantitySummaryKind();
const SummaryKind& pieceworkSummaryKind();

DocumentListOptions summaryListOptions(const SummaryKind& kind);
QueryDialogOptions summaryQueryOptions(const SummaryKind& kind);

// The summary's conditions, on the window: the dates must be given, and a name or "all".
class SummaryQueryDialog : public QueryDialog
{
    Q_OBJECT
public:
    SummaryQueryDialog(LibraryFrame& frame, QWidget* list, const SummaryKind& kind);
    void accept() override;

private:
    LibraryFrame& frame_;
    const SummaryKind& kind_;
};

class frmSCSLHZCX : public DocumentListWindow
{
    Q_OBJECT
public:
    explicit frmSCSLHZCX(LibraryFrame& frame);
    SummaryQueryDialog* query = nullptr;
};

class frmJTGZYJHZ : public DocumentListWindow
{
    Q_OBJECT
public:
    explicit frmJTGZYJHZ(LibraryFrame& frame);
    SummaryQueryDialog* query = nullptr;
};

// Gives the production dispatcher the entry, the record list and the two summaries.
void addDailyRecordWindows(SectionDispatcher& dispatcher);

}   // namespace qorv::millvale
