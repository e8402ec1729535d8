#pragma once

// KF_FrmMateOut: the material issue window (bill code 1204), the stock
// document entry form configured for materials leaving a warehouse for a
// department, a work order or an issue request.
//
// Header boxes (text group of the bill design): 0 work order (typing one
// fills the lines from its materials), 1 warehouse, 2 number, 3 department,
// 4 date, 5 issue class, 6 issue purpose, 7 person, 8 remark, 9 maker,
// 10 warehouse auditor, 11 costing poster, 12 issue request number,
// 13 project, 14 old number; a code box shows the name and keeps the code in
// its tag. Lines: grid columns 1 area code, 2 batch flag, 3 shelf-life flag,
// 4 auxiliary unit code, 5 line project, 6 cost object, 7 auxiliary-unit
// flag, 9 grade code (left of BeginCol, hidden), and the layout keys "001"
// material ... "021".
//
//   KF_FrmMateOut form(frame);
//   form.open({.mode = "1"});                 // a new issue
//   form.exec();
//
// The stored issue is written by the issue's data layer (save, audit,
// unaudit and delete, each one transaction); the window shows it and checks
// what the clerk types.

#include "common/docform/stock_entry_form.h"

namespace qorv {
struct StockContext;
struct StockDocument;
struct StockLine;
}

namespace qorv {

class KF_FrmMateOut : public StockEntryForm
{
    Q_OBJECT
public:
    // Code and flag columns at fixed grid positions.
    enum CodeColumn {
        AreaCode = 1, BatchFlag = 2, ShelfLifeFlag = 3, AssiUnitCode = 4, LineProject = 5, CostObject = 6,
        AssiUnitFlag = 7, GradeCode = 9
    };

    explicit KF_FrmMateOut(LibraryFrame& frame, QWidget* parent = nullptr);
    ~KF_FrmMateOut() override;

    static StockFormOptions issueOptions();

    // The cell check (col follows a refusal to the cell to correct) and the line check.
    bool ApplyCellEdit(int row, int& col);
    bool CheckLine(int row);
    // Replaces the lines by the materials of the work order in box 0.
    void FillLinesFromWorkOrder();

protected:
    bool showDocument(qint64 id) override;
    void fillNewDocument() override;
    void lockBoxesForModify() override;
    QString changeRefusal(qint64 id) override;
    QByteArray storedVersion(qint64 id) override;
    DocumentResult saveDocument() override;
    DocumentResult deleteDocument(qint64 id) override;
    DocumentResult auditDocument(qint64 id) override;
    DocumentResult unauditDocument(qint64 id) override;
    bool checkCell(int row, int col) override;
    bool checkLine(int row) override;
    void headerAccepted(int box) override;

private:
    bool checkMaterial(int row, const QString& text);
    // The line's prices, amounts and quantities as an issue line holds them,
    // and those that follow from the cell `code` just entered.
    void readAmounts(int row, StockLine& l);
    void recompute(int row, const QString& code);
    // The stock of the line against its issued quantity (blue issues only);
    // `levels` adds the stock-level warnings, `withAssiUnit` the line's unit.
    bool checkLineStock(int row, bool levels, bool withAssiUnit = true);
    void warehouseAccepted();
    StockDocument issueFromForm();
    StockContext context();

    QString lastWarehouse_;      // the warehouse the lines' storage areas belong to
};

} // namespace qorv
