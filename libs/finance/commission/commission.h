#pragma once

// Salesman commission and profit analysis of the finance library:
// - frmYJKHBZ (业务员提成标准): the commission bands of yw_yjkhbz, a list-and-card window.
//   A band is a range of collection days (downNum..topNum, both in it) and the rate of
//   commission on money received after so many days; the receipt entries rate each receipt by
//   it (CommissionRateFor). Adding, changing and deleting need CWGL_yjkhbz_edit; bands that
//   come with the database (flag 1) keep their lower bound and are never deleted.
// - frmYWYYJKHLB (业务员提成列表): the receipts against work orders by salesman with the days
//   to pay, rate and commission stored on each receipt; it computes nothing.
// - frmLRFXB (利润分析): per audited work order its charges, receivable and received, its
//   costs (material issued to it, outsourcing, labour) and the profits that follow; reprinted
//   and supplementary-print work orders coloured.
//
//   cwglDispatcher().setList<frmLRFXB, frmLRFXBCXTJ>("CWGL_lrfxb");

#include "common/forms/doclist/document_list_window.h"
#include "common/forms/doclist/query_dialog.h"
#include "common/forms/masterdata/master_data_form.h"
#include "common/forms/doclist/named_lists.h"

namespace qorv::ledgervale {

MasterDataSettings commissionStandardSettings();

class frmYJKHBZ : public MasterDataForm
{
    Q_OBJECT
public:
    explicit frmYJKHBZ(LibraryFrame& frame, QWidget* parent = nullptr);

protected:
    void fillCardFromRecord(const Row& record) override;
    void prepareCard(int mode) override;
    bool checkOwnControls() override;
    bool mayDelete(const QString& code) override;
    // Enter in the grid moves on to box 2, as Tab does.
    bool eventFilter(QObject* watched, QEvent* e) override;
};

DocumentListOptions commissionListOptions();
QueryDialogOptions commissionListQueryOptions();
DocumentListOptions profitAnalysisOptions(LibraryFrame& frame);
// The profit analysis's rows of a party (its list's party source): "%1" takes the list's
// condition on the work orders' own columns.
QString profitAnalysisSource();
QueryDialogOptions profitAnalysisQueryOptions();

// The colours of reprinted and of supplementary-print work orders (the second wins).
QColor reprintColour();
QColor supplementaryPrintColour();

class frmYWYYJKHLB : public DocumentListWindow
{
    Q_OBJECT
public:
    explicit frmYWYYJKHLB(LibraryFrame& frame);
};

using frmYWYKHCXTJ = NamedQueryDialog<"frmYWYKHCXTJ", &commissionListQueryOptions>;
using frmLRFXB = NamedListWindow<"frmLRFXB", &profitAnalysisOptions>;
using frmLRFXBCXTJ = NamedQueryDialog<"frmLRFXBCXTJ", &profitAnalysisQueryOptions>;

}   // namespace qorv::ledgervale
