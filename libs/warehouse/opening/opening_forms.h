#pragma once

// The entry forms of the receipts made from a receipt notice that the stock document store keeps
// as kinds of its own: Kf_Consignment, the consignment receipt (bill code 1220, goods held for
// others), and KF_FrmStartStockIn, the opening purchase receipt (1211). Both are configurations
// of the store's entry form (header boxes 0 source notice, 1 date, 2 number, 3 warehouse,
// 4 supplier, 5 class, 6 department, 7 person, 8 transport way, 9 carrier, 10 remark, 11 maker,
// 12 auditor, 13 poster, 14 project); save, delete, audit and unaudit are the store's.
//
//   Kf_Consignment form(frame);
//   form.open({.mode = "1"});                 // a new consignment receipt
//   form.exec();
//   // from the consignment receipt list (plugged into it by addOpeningForms):
//   qorv::stockvale::openConsignmentFromList(frame, opening, listWindow);

#include "common/windows/stockforms/stock_store_form.h"
#include "common/forms/doclist/document_list_window.h"

namespace qorv {
class SectionDispatcher;
}

namespace qorv::stockvale {

class Kf_Consignment : public StockStoreForm
{
    Q_OBJECT
public:
    explicit Kf_Consignment(LibraryFrame& frame, QWidget* parent = nullptr);
    static StockStoreFormKind consignmentKind();

protected:
    // A new receipt from a notice not exempt from inspection asks whether its uninspected
    // materials may come in, once the checks passed; any answer but OK saves nothing.
    DocumentResult saveDocument() override;
};

class KF_FrmStartStockIn : public StockStoreForm
{
    Q_OBJECT
public:
    explicit KF_FrmStartStockIn(LibraryFrame& frame, QWidget* parent = nullptr);
    static StockStoreFormKind openingReceiptKind();

protected:
    // A document made from a notice also keeps its supplier.
    void lockBoxesForModify() override;
};

// KF_StartInput, the opening stock entry (bill code 1213, on its own tables KF_StartMain /
// Kf_StartSub): a configuration of the store's entry form with header boxes 0 number,
// 1 warehouse, 2 supplier, 3 department, 4 person, 5 closed by, 6 project, 7 maker, 8 checker,
// 9 remark, lines "001" material ... "017" grade; save and delete are the opening stock's own
// (opening_documents.h). It has no audit, and once the warehouse initialisation has ended it
// adds, modifies and deletes nothing.
class KF_StartInput : public StockStoreForm
{
    Q_OBJECT
public:
    explicit KF_StartInput(LibraryFrame& frame, QWidget* parent = nullptr);
    static StockStoreFormKind openingStockKind();

protected:
    void lockBoxesForModify() override;
};

// The consignment receipt list's opening of its entry form (new, or a listed document paging
// through the list's condition), modal; true when the form changed stored documents.
bool openConsignmentFromList(LibraryFrame& frame, const ListOpening& opening, QWidget* parent);

// The keys "Kf_Consignment", "Kf_StartStockIn" and "Kf_StartInput" served by these forms; the consignment
// receipt list's entry window and kind (registerReceiptEntry).
void addOpeningForms(SectionDispatcher& dispatcher);

}   // namespace qorv::stockvale
