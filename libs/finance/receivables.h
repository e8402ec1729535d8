#pragma once

// The receivables of work orders in the finance library: the receivables list (frmGDSelect,
// "工单收款") with the work order query dialog, the receipt entry over the ticked work orders
// (frmGDJS), the discount settlement of one work order (frmGDJZ) and the receipt query
// (frmGDJSCX). The list is the work order list configured for the finance library; every write
// goes through the payment ledger (common/documents/payment).
//
//   cwglDispatcher().setList<frmGDSelect, frmGDCXTJ>("CWGL_gdjs");

#include "common/forms/celledit/cell_editor_grid.h"
#include "common/forms/layout/grid_layout.h"
#include "common/documents/payment/payment_ledger.h"
#include "common/forms/print/list_print.h"
#include "common/windows/workorder/work_order_list.h"

#include <QDialog>
#include <QVector>

#include <functional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolBar;

namespace qorv::ledgervale {

// The ledger's rules for this library's receipts.
ReceiptRules financeReceiptRules(LibraryFrame& frame);
WorkOrderListOptions receivablesListOptions();

class frmGDSelect : public WorkOrderList
{
    Q_OBJECT
public:
    explicit frmGDSelect(LibraryFrame& frame) : WorkOrderList(frame, receivablesListOptions()) { }
};

class frmGDCXTJ : public WorkOrderQueryDialog
{
    Q_OBJECT
public:
    frmGDCXTJ(LibraryFrame& frame, QWidget* list) : WorkOrderQueryDialog(frame, list, receivablesListOptions()) { }
};

// "收款": the ticked work orders, each re-read and refused when not audited, discount-settled or
// fully received; the receipt entry over the rest.
void OpenReceiptEntry(WorkOrderList& list);
// "优惠结帐" and "优惠恢复" of the current work order.
void OpenDiscountSettlement(WorkOrderList& list);
void UndoDiscountSettlement(WorkOrderList& list);
// "收款查询": the receipts of the current work order.
void OpenReceiptQuery(WorkOrderList& list);

// A line of the receipt entry as the list hands it over: the list's texts of the work order.
struct ReceiptEntryLine
{
    QString number, date, customer, kind, product;
    double receivable = 0, received = 0;
    bool invoiced = false;
};

class frmGDJS : public QDialog
{
    Q_OBJECT
public:
    frmGDJS(LibraryFrame& frame, const QVector<ReceiptEntryLine>& lines, QWidget* parent = nullptr);

    // "收款": one receipt over every line.
    void SaveReceipt();
    // A click on the invoice mark of a line.
    void toggleInvoice(int row);
    void runKey(const QString& key);
    int lineCount() const { return lines_; }
    QString cell(int line, const char* key) const;
    void setCell(int line, const char* key, const QString& text);

    QToolBar* SzToolbar = nullptr;
    QLineEdit* Text1[4] = {};   // 2 number, 3 receiver
    QDateEdit* dt1 = nullptr;
    CellEditorGrid WglrGrid;
    ListPrinter printer;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void sumRow();
    LibraryFrame& frame_;
    int lines_ = 0;
    QVector<bool> shownInvoiced_;   // each line's invoice flag as stored when the entry opened
    bool saved_ = false;
};

class frmGDJZ : public QDialog
{
    Q_OBJECT
public:
    frmGDJZ(LibraryFrame& frame, const QString& number, const QString& receivable, QWidget* parent = nullptr);
    // "优惠确定".
    void Settle();

    QLabel *Label3 = nullptr, *Label5 = nullptr;
    QLineEdit* Text1[2] = {};       // received, unpaid
    QLineEdit* LrText1 = nullptr;   // the discount (locked)
    QPlainTextEdit* LrText2 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr;

private:
    LibraryFrame& frame_;
    QString number_;
};

class frmGDJSCX : public QDialog
{
    Q_OBJECT
public:
    frmGDJSCX(LibraryFrame& frame, const QString& number, QWidget* parent = nullptr);
    void QueryReceipts();
    void DeleteReceiptRow();
    void clearBoxes();

    QLineEdit* LrText[6] = {};
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr;
    LayoutGrid CzxsGrid;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // Fills the grid with the rows `read` hands over (a read of the receipts' data layer).
    using RowHandler = std::function<void(const Row&)>;
    void load(const std::function<void(const RowHandler&)>& read);
    LibraryFrame& frame_;
};

}   // namespace qorv::ledgervale
