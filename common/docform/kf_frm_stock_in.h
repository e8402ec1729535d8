#pragma once

// KF_FrmStockIn: the purchase receipt window (bill code 1201), the stock
// document entry form configured for receipts from suppliers.
//
// Header boxes (text group of the bill design): 0 source notice (tag: its
// id), 1 date, 2 number, 3 warehouse, 4 supplier, 5 receipt class,
// 6 department, 7 person, 8 transfer way, 9 carrier, 10 remark, 11 maker,
// 12 warehouse auditor, 13 costing poster, 14 project, 15 business number,
// 16 old number; a code box shows the name and keeps the code in its tag.
// Lines: grid columns 1 area code, 2 batch flag, 3 shelf-life flag,
// 4 auxiliary unit code, 6 auxiliary-unit flag, 9 grade code (left of
// BeginCol, hidden), and the layout keys "001" material ... "019" (see the
// column constants below).
//
//   KF_FrmStockIn form(frame);
//   form.open({.mode = "1"});                 // a new receipt
//   form.exec();
//
// The stored receipt is written by the receipt's data layer (save, audit and
// unaudit, each one transaction); the window shows it, checks what the clerk
// types and deletes it.

#include "common/docform/stock_entry_form.h"

namespace qorv {
struct StockContext;
struct StockDocument;
}

namespace qorv {

class KF_FrmStockIn : public StockEntryForm
{
    Q_OBJECT
public:
    // Code and flag columns at fixed grid positions.
    enum CodeColumn { AreaCode = 1, BatchFlag = 2, ShelfLifeFlag = 3, AssiUnitCode = 4, AssiUnitFlag = 6, GradeCode = 9 };

    explicit KF_FrmStockIn(LibraryFrame& frame, QWidget* parent = nullptr);
    // The same window under other options of the family (another library's receipt window).
    KF_FrmStockIn(LibraryFrame& frame, const StockFormOptions& options, QWidget* parent = nullptr);
    ~KF_FrmStockIn() override;

    // The options of the receipt window (a sibling stock document copies and changes them).
    static StockFormOptions receiptOptions();

    // The cell and line checks (run by the grid when a cell or a line is left).
    bool CheckLineCell(int row, int& col);
    bool CheckLine(int row);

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
    bool checkQuantity(int row, const QString& text);
    void showPlanColumns(const QString& priceMode);
    // Fills the receipt from its source notice (lines with the quantities still open).
    void fillFromNotice(qint64 noticeId);
    // The receipt as the form shows it, for the store; the store's context.
    StockDocument receiptFromForm();
    StockContext context();

    bool noGoodsArea_ = true;    // the warehouse accepted last keeps no goods areas
};

// Where a receipt made from a notice shows what the notice gives besides the header boxes
// 2 number, 3 warehouse, 4 supplier, 8 transport way and 9 carrier and the cells "001" ... "007"
// and "011" ... "013": the department, person and project boxes (-1: not filled), whether the
// price, amount and expiry cells "008" ... "010" are, and the keys of the auxiliary unit, its
// rates and quantity, the grade and the batch quantity (empty: not filled). The defaults are
// the purchase receipt's.
struct NoticeFillKeys {
    int deptBox = 6, personBox = 7, projectBox = 14;
    bool prices = true;
    QString assiUnit = QStringLiteral("014"), rate1 = QStringLiteral("015"), assiQuantity = QStringLiteral("016"),
            rate2 = QStringLiteral("017"), grade = QStringLiteral("018"), outGas = QStringLiteral("019");
};

// A receipt filled from its source notice (receiptFromNotice) shown in a receipt window laid out
// as the purchase receipt's: the header boxes and the lines from the first data row on (the old
// lines emptied), with their code and flag columns; the area column "005" as the notice's
// warehouse keeps areas. The plan columns, totals and price mode are the window's.
void showReceiptFromNotice(DocumentEntryForm& form, const StockDocument& doc, const NoticeFillKeys& keys = {});

} // namespace qorv
