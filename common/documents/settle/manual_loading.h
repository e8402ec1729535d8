#pragma once

// What the manual settlement window offers: receipt lines still open for settlement (the view
// KF_V_BalanceInOut) and purchase invoice lines not settled yet (KF_V_BalanceInvoice), narrowed
// by the ten boxes of its condition dialog, the settlement type and the operator's warehouses.
//
//   qorv::ManualBoxes boxes;  boxes.text[4] = "M1";            // material code contains M1
//   const auto criteria = qorv::manualCriteria(boxes, "1", login.OperatorCode);
//   const auto selection = qorv::manualSelection(criteria, "1");   // whole invoices, goods receipts
//   for (const qorv::ManualLine &l : qorv::loadManualLines(conn, selection)) ...
//
// A criterion or a selection is a condition of ours with "?" for every value and the values
// bound in their order: whatever the clerk typed reaches the database only as a bound value.
// The criteria test the views' own columns; a selection is a condition on the view read as `v`
// (the choosers replace a selection with the documents or lines the clerk ticked).

#include <QDate>
#include <QPair>
#include <QString>
#include <QVariantList>
#include <QVector>

#include <array>
#include <optional>

namespace qorv {

class Connection;
class RecordSet;

struct ManualCondition
{
    QString where;   // "1 = 1" selects every row, "1 = 0" none
    QVariantList params;
};

// The condition dialog's boxes: 0/1 dates ("yyyy-mm-dd"), 2 supplier, 3 material class (code in
// the tag), 4 material, 5 project class (tag), 6 project (tag), 7 charge unit, 8 original
// invoice numbers, 9 original receipt numbers (both separated by ",").
struct ManualBoxes
{
    std::array<QString, 10> text, tag;
};

// The criteria of the two views (InvoiceWhere and InOutWhere).
struct ManualCriteria
{
    ManualCondition invoices, receipts;
};

// What the window's load starts with: every invoice line, the receipt lines of the operator's
// warehouses.
ManualCriteria manualCriteriaAtLoad(const QString& operatorCode);
// The boxes' criteria under a settlement type (its first character: "1" to "4" narrow by the
// charge flag; "4" offers no invoice), always within the operator's warehouses.
ManualCriteria manualCriteria(const ManualBoxes& boxes, const QString& type, const QString& operatorCode);

// The selections the grids are loaded with (and that the choosers replace).
struct ManualSelection
{
    ManualCondition invoices, receipts;
};

// Nothing selected (the window before the first OK of its dialog).
ManualSelection manualNothingSelected();
// The invoices that have a line meeting the criteria, whole (for type "3" their charge lines,
// for "2" their goods lines), and the receipt lines meeting them.
ManualSelection manualSelection(const ManualCriteria& criteria, const QString& type);
// The invoices with these ids (the invoice chooser's ticks), every line of them.
ManualCondition manualInvoicesOf(const QVector<qint64>& invoices);
// The receipt lines with these (document, line) keys (the receipt chooser's ticks).
ManualCondition manualReceiptLinesOf(const QVector<QPair<qint64, qint64>>& lines);

// A receipt line (kind 0) or an invoice line (kind 1) as the grids show it.
struct ManualLine
{
    int kind = 0;
    qint64 document = 0, line = 0;
    QString invoiceNumZs, project, projectName, material, name, model, unit, billNum, invoiceNum;
    double receiptQuantity = 0, balanceQuantity = 0, invoiceQuantity = 0;
    double receiptPrice = 0, invoicePrice = 0, receiptMoney = 0, invoiceMoney = 0;
    bool chargeKnown = true;   // false: an invoice line whose charge flag is empty (shown nowhere)
    bool charge = false;
    QString supplierName;
    double distributeCharge = 0, reasonableLoss = 0, unreasonableLoss = 0, unreasonableLossMoney = 0;
    QString warehouse;
    // Material code and project code trimmed, joined: lines of one group share it.
    QString matchKey() const { return material.trimmed() + project.trimmed(); }
};

// The selected receipt lines and invoice lines in one statement, ordered by material, project
// and kind (the receipts of a group before its invoices). Throws DbError.
QVector<ManualLine> loadManualLines(Connection& conn, const ManualSelection& selection);

// The choosers' lists: the rows of the view meeting the criteria, in the order the database
// gives them. Throws DbError.
RecordSet manualChooserReceipts(Connection& conn, const ManualCondition& criteria);
RecordSet manualChooserInvoices(Connection& conn, const ManualCondition& criteria);

// The closed-period check of a warehouse: its name when its costing period is closed
// (EndDealFlagChhs), nothing when it is open or unknown.
std::optional<QString> closedCostingWarehouse(Connection& conn, const QString& warehouse);

// A code and its name.
struct CodeName
{
    QString code, name;
};
// The first of the operator's warehouses (KF_V_WhLimit) whose code or name is `text`.
std::optional<CodeName> operatorWarehouse(Connection& conn, const QString& operatorCode, const QString& text);
// The first material that is goods, not a charge item, whose code or name is `text`.
std::optional<CodeName> goodsMaterial(Connection& conn, const QString& text);

}   // namespace qorv
