#pragma once

// The settlement bills (bill code 1210) as the manual and the automatic settlement wrote them:
// Balance_KF_BillList (结算单列表), one row per bill line under the conditions of
// Balance_KF_BillQuery (结算单查询条件) and the operator's warehouses, and Balance_KF_Bill, the
// bill shown read-only with its moves, delete, audit and unaudit (design code 1210). Every write
// is the settlement data layer's (common/documents/settle/settlement.h), one transaction each.
//
// Balance_KF_Bill header boxes: 0 date, 1 number, 2 operation type, 3 supplier, 4 department,
// 5 person, 6 maker, 7 auditor, 8 project, 9 remark. Lines: "001" material, "002" name,
// "003" model, "004" unit, "005" settled quantity, "006" price, "007" amount.
//
// A bill is listed for the operator when it shares an invoice with a bill that settled a
// receipt of the operator's warehouses (the material receipts it made when the warehouse makes
// them, else the purchase and opening receipts with a settled line), when it settles no receipt
// at all (only while the warehouse does not make material receipts), or when it is a settlement
// of receipts alone (RkdFlag 1).

#include "common/forms/docform/document_entry_form.h"
#include "common/forms/doclist/document_list_window.h"
#include "common/forms/doclist/query_dialog.h"
#include "common/forms/doclist/named_lists.h"

namespace qorv::stockvale {

DocumentListOptions billListOptions();
QueryDialogOptions billQueryOptions();

// The warehouse restriction of the list for an operator (its "?" bind the codes of the
// operator's warehouses, read here, appended to `params`).
QString billWarehouseTerm(Connection& conn, bool receiptsByWarehouse, const QString& operatorCode,
                          QVariantList& params);

class Balance_KF_Bill : public DocumentEntryForm
{
    Q_OBJECT
public:
    enum Box {
        DateBox,
        NumberBox,
        TypeBox,
        SupplierBox,
        DeptBox,
        PersonBox,
        MakerBox,
        CheckerBox,
        ProjectBox,
        RemarkBox
    };

    explicit Balance_KF_Bill(LibraryFrame& frame, QWidget* parent = nullptr);

protected:
    bool showDocument(qint64 id) override;
    void fillNewDocument() override;
    QString changeRefusal(qint64 id) override;
    DocumentResult saveDocument() override;
    DocumentResult deleteDocument(qint64 id) override;
    DocumentResult auditDocument(qint64 id) override;
    DocumentResult unauditDocument(qint64 id) override;
    bool checkCell(int row, int col) override { return cellAccepted(row, col); }

private:
    static DocumentFormOptions optionsOf();
};

using Balance_KF_BillList = OptionsListWindow<&billListOptions>;
using Balance_KF_BillQuery = OptionsQueryDialog<&billQueryOptions>;

}   // namespace qorv::stockvale
