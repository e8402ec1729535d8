#pragma once

// The manual settlement (手工结算): receipt lines and goods invoice lines in the upper grid,
// charge invoice lines in the lower grid, loaded by the conditions of Balance_KF_Query (过滤条件)
// and the settlement type; the clerk ticks what belongs together, edits the losses and the
// quantities to settle, and "js" writes one settlement through the data layer of common/documents/settle.
//
// Upper grid (KF_HandBalanceTop): positions 0 match key (material and project), 1 line kind
// ("0" receipt, "1" invoice), 2 document, 3 line, 4 warehouse; "013"/"014" the losses of an
// invoice line and "021" the quantity to settle of a receipt line are edited in place; "016" is
// the tick. Every material group ends in a totals row ("合 计" in "001") carrying the sums of its
// ticked lines and the mark "  ——" once one is ticked.
// Lower grid (KF_HandBalanceBottom): positions 0-3 as above, 4 target warehouse, 5 target
// material; "011" the tick, "009"/"010" the targets (typed or looked up, settlement type 3 only).
//
// Balance_KF_InOut (结算入库单) and Balance_KF_Invoice (结算发票) narrow the receipts or the
// invoices to the documents the clerk ticks; their OK reloads the window.
//
//   auto* w = new Balance_KF_HandBalance(frame);    // the key Kf_HandBalance, then its dialog
//   w->applyQuery(dialog.conditions());             // the dialog's OK: the grids loaded
//   w->tickUpperRow(row);                           // a double click
//   w->DoBalance();                                 // "js"

#include "common/forms/celledit/cell_editor_grid.h"
#include "common/documents/settle/manual_lines.h"
#include "common/forms/doclist/query_dialog.h"
#include "common/forms/frame/queryable_list.h"
#include "common/forms/layout/grid_layout.h"
#include "common/forms/print/list_print.h"
#include "common/documents/settle/manual_loading.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolBar;

namespace qorv {
class LibraryFrame;
}

namespace qorv::stockvale {

inline const QString quantityAboveDueText = QStringLiteral("本次结算数量不能大于应结算数量!");
inline const QString closedTargetWarehouseText =
    QStringLiteral(" 仓库在所选会计期间核算系统已经期末处理,不能再做结算处理!");
inline const QString noTargetWarehouseText = QStringLiteral("此仓库不存在或权限不够!");
inline const QString noTargetMaterialText = QStringLiteral("此物料(实物)不存在!");
inline const QString sumRowCaption = QStringLiteral("合 计");
inline const QString groupMark = QStringLiteral("  ——");

QueryDialogOptions handBalanceQueryOptions();

class Balance_KF_Query : public QueryDialog
{
    Q_OBJECT
public:
    Balance_KF_Query(LibraryFrame& frame, QWidget* window) : QueryDialog(frame, window, handBalanceQueryOptions()) { }
};

class Balance_KF_HandBalance;

// The receipt chooser and the invoice chooser: the lines the window's criteria offer, ticked by
// a double click (an invoice's lines together), "全选"/"全消", OK hands the ticked documents to
// the window. The list is read again only when the criteria changed since it was last read, so
// ticks survive a second showing.
class ManualChooser : public QDialog
{
    Q_OBJECT
public:
    enum Kind { Receipts, Invoices };
    ManualChooser(LibraryFrame& frame, Balance_KF_HandBalance& window, Kind kind);

    Kind kind() const { return kind_; }
    LayoutGrid& list() { return CxbbGrid; }
    // The criteria the list is to show (the window's).
    void setCriteria(const ManualCondition& c) { now_ = c; }
    // Reads the list when the criteria changed since the last read.
    void loadList();
    // Forgets the last read: the next loadList reads again.
    void forgetList() { loaded_ = false; }
    void toggleRow(int row);
    void tickAll(bool ticked);
    bool ticked(int row) const;
    // OK: the ticked documents (invoice chooser) or lines (receipt chooser) to the window.
    void confirm();

    QCheckBox* Check1[2] = {nullptr, nullptr};   // 全选, 全消
    QPushButton *Command1 = nullptr, *Command2 = nullptr;
    QCheckBox* UnloadCheck = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    LibraryFrame& frame_;
    Balance_KF_HandBalance& window_;
    Kind kind_;
    LayoutGrid CxbbGrid;
    ManualCondition now_, old_;
    bool loaded_ = false;
};

class Balance_KF_InOut : public ManualChooser
{
    Q_OBJECT
public:
    Balance_KF_InOut(LibraryFrame& frame, Balance_KF_HandBalance& window) : ManualChooser(frame, window, Receipts) { }
};

class Balance_KF_Invoice : public ManualChooser
{
    Q_OBJECT
public:
    Balance_KF_Invoice(LibraryFrame& frame, Balance_KF_HandBalance& window) : ManualChooser(frame, window, Invoices) { }
};

class Balance_KF_HandBalance : public QWidget, public QueryableList
{
    Q_OBJECT
public:
    explicit Balance_KF_HandBalance(LibraryFrame& frame, QWidget* parent = nullptr);
    ~Balance_KF_HandBalance() override;

    // The dialog's OK: the criteria of its boxes under the settlement type, the selections made
    // from them, the grids loaded.
    void applyQuery(const QueryConditions& conditions) override;
    // The settlement type's digit ("" with no type).
    QString settlementType() const;

    LayoutGrid& upper() { return BanlGrid1; }
    CellEditorGrid& lower() { return BanlGrid2; }
    QComboBox* typeCombo() const { return Combo1; }
    QRadioButton* byQuantity() const { return Option1; }
    QRadioButton* byAmount() const { return Option2; }
    QToolBar* toolbar() const { return SzToolbar1; }
    QProgressBar* progressBar() const { return ProgressBar1; }
    Balance_KF_InOut* receiptChooser();
    Balance_KF_Invoice* invoiceChooser();

    const ManualCriteria& criteria() const { return criteria_; }
    const ManualSelection& selection() const { return selection_; }
    // A chooser's OK: its kind's selection replaced, the grids loaded again.
    void chooseInvoices(const ManualCondition& c);
    void chooseReceipts(const ManualCondition& c);

    // The selections into the grids (a group's receipts, then its invoices, then its totals row).
    void FillBill();
    // The totals row of `row`'s group: the sums of its ticked lines and the group mark.
    void SumCol(int row);
    // A double click on an upper line: the line ticked or unticked (an invoice's lines together).
    void tickUpperRow(int row);
    // "sel" and "cle".
    void tickAll(bool ticked);
    // A double click on a lower line.
    void tickLowerRow(int row);
    // The closing check of the ticked lines' warehouses.
    bool CheckStatue();
    // "js": the checks of the settlement type, then the settlement written; its outcome.
    ManualOutcome DoBalance();
    // The settlement the ticked lines make (what "js" hands to the data layer).
    ManualSettlement chosenSettlement() const;
    void runKey(const QString& key);

    // Grid cells by layout key.
    QString upperText(int row, const char* key) const;
    void setUpperText(int row, const char* key, const QString& text);
    QString lowerText(int row, const char* key) const;
    bool isSumRow(int row) const;

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void reloadForType();
    void addSumRows();
    void upperBeforeEdit(int row, int col, bool& cancel);
    void upperKey(int col, int& key);
    void upperValidate(int row, int col, QString& text, bool& cancel);
    void upperAfterEdit(int row, int col);
    void markUpperCell();
    void unmarkUpperCell();
    bool checkLowerCell(int row, int col, QString& text);
    std::optional<QString> typeRefusal(const QString& type);
    void colourUpperRow(int row, bool ticked);
    void stepProgress();
    int message(const QString& text, int icon = 1);

    LibraryFrame& frame_;
    QToolBar* SzToolbar1 = nullptr;
    QComboBox* Combo1 = nullptr;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr;
    LayoutGrid BanlGrid1;
    CellEditorGrid BanlGrid2;
    QProgressBar* ProgressBar1 = nullptr;
    ListPrinter printer_;
    QPointer<Balance_KF_InOut> inOut_;
    QPointer<Balance_KF_Invoice> invoice_;
    ManualCriteria criteria_;
    ManualSelection selection_;
    QueryConditions lastConditions_;
    bool typeFillGuard_ = false;
    // The upper grid's current editable cell, marked in the tooltip background (row -1: none).
    int markedRow_ = -1, markedCol_ = -1;
};

}   // namespace qorv::stockvale
