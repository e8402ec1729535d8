#pragma once

// The transfer between warehouses (bill code 1207) as it is typed: the entry form configured for a
// document of its own tables. Header boxes (text group of the bill design): 0 number, 1 date, 2
// outgoing department, 3 incoming department, 4 outgoing warehouse, 5 incoming warehouse, 6 issue
// class, 7 receipt class, 8 handler, 9 remark, 10 poster, 11 auditor, 12 maker, 13 source transfer
// request (its number completed by the rule of bill code 1418, its id in the tag: a checked request
// fills the header and replaces the lines), 14 project; a code box shows the name and keeps the
// code in its tag. Lines: grid columns 1 outgoing area code, 2 batch flag, 4 incoming area code, 5
// auxiliary unit code, 6 auxiliary-unit flag, 9 grade code (left of BeginCol, hidden), and the
// layout keys "001" material ... "018" grade.
//
//   KF_FrmDBD form(frame);
//   form.open({.mode = "1"});                 // a new transfer
//   form.exec();
//
// Save, delete, audit and unaudit are the transfer's data layer (each one transaction; the
// generated issue and receipt are written unaudited, by the save or the audit as KF_Check says).
// A typed cell and a line left are checked by the stock stack's line rules (line_rules.h) on the
// side of the warehouse they concern; a warehouse box applied shows that side's goods-area
// column and the plan columns by its price mode, the incoming one's price mode choosing the
// print layout ("plan" or "default").

#include "common/windows/stockforms/stock_entry_form.h"

#include <optional>

namespace qorv {

struct Transfer;
struct TransferContext;

class KF_FrmDBD : public StockEntryForm
{
    Q_OBJECT
public:
    enum CodeColumn {
        AreaOutCode = 1,
        BatchFlag = 2,
        ShelfLifeFlag = 3,
        AreaInCode = 4,
        AssiUnitCode = 5,
        AssiUnitFlag = 6,
        GradeCode = 9
    };
    enum Box {
        NumberBox = 0,
        DateBox = 1,
        DeptOutBox = 2,
        DeptInBox = 3,
        WhOutBox = 4,
        WhInBox = 5,
        OutClassBox = 6,
        InClassBox = 7,
        PersonBox = 8,
        RemarkBox = 9,
        PosterBox = 10,
        AuditorBox = 11,
        MakerBox = 12,
        RequestBox = 13,
        ProjectBox = 14,
    };

    explicit KF_FrmDBD(LibraryFrame& frame, QWidget* parent = nullptr);
    ~KF_FrmDBD() override;

    static StockFormOptions transferOptions();
    // The transfer the header boxes and lines hold, as the data layer saves it.
    Transfer transferFromForm();
    // Fills the header and replaces the lines from the transfer request whose id box 13's tag
    // holds. The request only feeds the form: nothing is linked to it or written back.
    void FillFromRequest();
    // The goods-area columns shown while goods areas are kept at all (KF_Area not 0), the batch
    // column while batches are (KF_Batch 1).
    void VisulGrid();

protected:
    QORV_STOCK_DOCUMENT_HOOKS;
    DocumentResult auditDocument(qint64 id) override;
    DocumentResult unauditDocument(qint64 id) override;
    qint64 stockDocumentId() override;
    void showLineColumns() override { VisulGrid(); }
    void deletedDocumentLeft() override { VisulGrid(); }
    void headerAccepted(int box) override;
    void headerLeaving(int box) override;

private:
    TransferContext context();
    void showColumn(const char* layoutKey, bool shown);
    void showTransferColumns(bool areasOut, bool areasIn, const QString& priceMode);
    void warehouseApplied(bool incoming);

    qint64 issueBillId_ = 0;   // the shown transfer's generated issue (OutMainId), 0 for none
};

}   // namespace qorv
