#pragma once

// KF_FrmPDD: the stock count window (bill code 1208), the stock document entry
// form configured for counting one warehouse: book quantities filled from
// current stock ("盘库", or the materials picked in the chooser "选择"), the
// counted quantities typed, then the count activated ("激活": the warehouse
// frozen under KF_Forbid), posted ("记帐": surplus receipt and shortage issue)
// and, while those are neither audited nor closed, undone ("恢复").
//
// Header boxes: 0 number, 1 warehouse, 2 date, 3 department, 4 receipt class
// of the surplus, 5 issue class of the shortage, 6 person, 7 remark, 8 poster,
// 9 maker, 10 project; a code box shows the name and keeps the code in its tag.
// Lines: grid columns 1 area code, 2 batch flag, 3 shelf-life flag,
// 4 auxiliary unit code, 6 grade code (left of BeginCol, hidden), and the
// layout keys "001" material ... "022" expiry.
//
//   KF_FrmPDD form(frame);
//   form.open({.mode = "1"});     // a new count
//   form.show();
//
// Every write is the count's data layer (common/documents/stock/stock_count.h), each in
// one transaction; the window shows the count, checks what the clerk types and
// runs the buttons.

#include "common/windows/stockforms/stock_entry_form.h"

#include <QStringList>

class QLabel;
class QProgressBar;

namespace qorv {

struct StockLine;
struct CountContext;
struct StockOutcome;
struct FormAnswer;
class DY_Tybbyldy;

class KF_FrmPDD : public StockEntryForm
{
    Q_OBJECT
public:
    enum CodeColumn { AreaCode = 1, BatchFlag = 2, ShelfLifeFlag = 3, AssiUnitCode = 4, GradeCode = 6 };

    explicit KF_FrmPDD(LibraryFrame& frame, QWidget* parent = nullptr);
    ~KF_FrmPDD() override;

    static StockFormOptions countOptions();

    // The buttons of the count's own keys.
    void FillLinesFromStock();   // "pk"
    void ChooseMaterials();      // "choice": the chooser, then the fill
    void FillLinesFromChoice(const QStringList& materials);
    void RefreshBookQuantities();   // "sx"
    void PrintCountSheet();         // "zb": the blank sheet, previewed
    void ActivateCount();           // "jh"
    void PostCount();               // "jz"
    void UndoCountPosting();        // "re"

    // The activation mark "激活" and the posting's progress bar.
    QLabel* activeMark() const { return mark_; }
    QProgressBar* progressBar() const { return bar_; }

protected:
    QORV_STOCK_DOCUMENT_HOOKS;
    void lockBoxesForModify() override;
    QByteArray storedVersion(qint64 id) override;
    StepResult formStep(int which, int row, int col, const QString& text) override;
    bool checkLine(int row) override;
    void headerAccepted(int box) override;
    void runFormKey(const QString& key) override;
    void toolbarStateSet(const QString& code) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool checkMaterial(int row, const QString& text);
    void bookQuantityStep(int row, const QString& variant);
    void recalc(int row, const QString& key);
    void showPriceColumns();
    bool warehouseChosen(bool byCode);
    // The lines of the grid as the data layer takes them, and back.
    QVector<StockLine> linesFromGrid() const;
    void putLines(const QVector<StockLine>& lines);
    CountContext context() const;
    static FormAnswer countAnswer();
    // Whether the activation, the posting or its undoing may run: the operator has `rightKey`
    // and a stored count is shown.
    bool countKeyAllowed(const QString& rightKey);
    // The outcome of such a key answered as a change of the count's state, then `done` said
    // (none when empty); a change done shows the count again as stored with its keys in state
    // "10", first marked as changed where `changed` says so.
    void countChanged(const StockOutcome& outcome, const QString& done, bool changed);
    void setActivation(bool offered, bool marked);

    QLabel* mark_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QString linesWarehouse_;   // the warehouse the lines were read for
    bool activationOffered_ = false;
};

}   // namespace qorv
