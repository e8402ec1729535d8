#pragma once

// The stock account books (材料台帐, 库存台帐, 批次台帐): one page per material (the batch ledger:
// per material, batch and grade) of a range of periods of the login year, each an opening row,
// the span's document lines with their running balance, and a month total and a year total
// after each period that moved. The pages come from the stock ledger engine
// (common/documents/stock/stock_balance.h) in one statement per query; the window pages through them,
// prints one page or all of them (with a cancel between pages), and opens a line's document
// read-only in its own entry window.
//
//   auto *w = new KF_FrmStockAcc(frame);            // the dispatcher: window, then its dialog
//   w->setQueryDialog(new KF_FrmStockAccCxtj(frame, w));
//
// The stock and batch ledgers show each quantity also in the line's auxiliary unit and
// converted into the material's default auxiliary unit (Gy_UnitConver's DefaultFlag row:
// ConverRate1 main units make ConverRate2 auxiliary ones).

#include "common/forms/doclist/query_dialog.h"
#include "common/forms/frame/queryable_list.h"
#include "common/forms/layout/grid_layout.h"
#include "common/forms/print/list_print.h"
#include "common/documents/stock/stock_balance.h"
#include "libs/warehouse/kind_windows.h"

#include <QDialog>
#include <QHash>
#include <QMap>
#include <QStringList>
#include <QVector>
#include <QWidget>

class QAction;
class QLabel;
class QPushButton;
class QTimer;
class QToolBar;

namespace qorv {
class Connection;
class LibraryFrame;
}   // namespace qorv

namespace qorv::stockvale {

enum class LedgerKind { Material, Stock, Batch };

// The dialog of a ledger: the two period drop-downs (Combo1 from, Combo2 to) and its boxes:
// 0 warehouse, 1 area, 2 material class, 3 material; the stock ledger 4 project class,
// 5 project, 6 grade; the batch ledger 4 batch, 5 project class, 6 project.
QueryDialogOptions ledgerQueryOptions(LedgerKind kind);

// What a query of the dialog's conditions asks of the ledger engine: the span from the first
// period (the year's opening period when it lies after the chosen one) to the last, the
// conditions on the quantities, and the conditions that only choose which pages there are.
struct LedgerRequest
{
    LedgerQuery ledger;
    BalanceFilter pagesOnly;   // empty: every page of the ledger
    bool choosesPages() const { return !pagesOnly.where.isEmpty(); }
};
LedgerRequest ledgerRequest(Connection& conn, LedgerKind kind, const QueryConditions& conditions);

// The pages of the conditions, in key order (the batch ledger only pages with a batch).
QVector<LedgerPage> ledgerPages(Connection& conn, LedgerKind kind, const QueryConditions& conditions);

// The fields a line's summary can be made of, in the chooser's order, with their captions.
const QVector<QPair<QString, QString>>& summaryCandidates();

class LedgerWindow : public QWidget, public QueryableList
{
    Q_OBJECT
public:
    LedgerWindow(LibraryFrame& frame, LedgerKind kind, QWidget* parent = nullptr);
    ~LedgerWindow() override;

    LedgerKind kind() const { return kind_; }
    LibraryFrame& frame() const { return frame_; }

    // The dialog's OK: the conditions kept, the query started by Timer1.
    void applyQuery(const QueryConditions& conditions) override;
    // The query: the pages anew, the first shown (or the empty header).
    void OpenLedgerPages();
    void FillLedgerPage();
    void FormatLedgerNumbers();
    void ShowFirstPage();
    void ShowLastPage();
    void ShowPreviousPage();
    void ShowNextPage();
    void PrintLedgerPage(bool preview);
    void PrintAllPages();
    void OpenLedgerDocument();
    // "zy": the summary fields chosen in KF_FrmDigest; the page refilled after its OK.
    void chooseSummary();

    QAction* key(const QString& name) const { return keys_.value(name); }
    void runKey(const QString& name);

    const QVector<LedgerPage>& pages() const { return pages_; }
    // -1 before the first page, pages().size() after the last, else the page on show.
    int pageAt() const { return pageAt_; }
    bool queried() const { return queried_; }
    // The trimmed text of the cell of layout key `code` in `row`.
    QString cellText(int row, const QString& code) const;
    // The print header lines of the page on show (continuous: as the continuous print has them).
    QList<PrintLine> printHeaders(bool continuous) const;

    // The summary fields (field names of summaryCandidates, empty where not chosen), and the
    // chooser's reply: false after its OK, true after its Cancel.
    QStringList SummaryFields;
    bool Bln = false;
    bool PrintingFlag = false;
    bool PrintCancelled = false;

    QToolBar* SzToolbar = nullptr;
    QWidget* Pic_Title = nullptr;
    QLabel* Lab_Title = nullptr;
    QVector<QLabel*> labels;   // Label1 .. Label7 at 0 .. 6
    QPushButton* Cmd_CancelPrint = nullptr;
    LayoutGrid CxbbGrid;
    ListPrinter printer;
    QTimer* Timer1 = nullptr;

signals:
    // After each page of a continuous print, before the pending events run.
    void pagePrinted(int page);

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setPageKeys(bool backward, bool forward);
    void showEmptyHeader();
    // A movement's document and line ids.
    using LineKey = std::pair<qint64, qint64>;
    void putRow(int row, const LedgerLine& line, const QStringList& details, double rate, double& assiBalance);
    void readLineDetails(int page);
    int col(const char* code) const { return CxbbGrid.findColumn(QString::fromLatin1(code)); }

    LibraryFrame& frame_;
    LedgerKind kind_;
    QHash<QString, QAction*> keys_;
    QueryConditions condition_;
    bool queried_ = false;
    QVector<LedgerPage> pages_;
    QMap<QString, double> rates_;          // material -> default auxiliary units per main unit
    QHash<QString, QString> classNames_;   // material -> its class's name, of the paged materials
    // The line details (names and summary fields) of the pages detailsFrom_ to detailsTo_ - 1,
    // read together with one statement as the first of them is filled.
    QHash<LineKey, QStringList> details_;
    int detailsFrom_ = 0, detailsTo_ = 0;
    QHash<qint64, QStringList> headers_;                      // document id -> its fields the details show
    QHash<QString, QString> areaNames_;                       // area code (codeKey) -> name
    QHash<std::pair<QString, QString>, QString> unitNames_;   // material, auxiliary unit -> unit name
    QVector<std::pair<int, bool>> summaryAt_;                 // the summary fields of the page being filled
    int pageAt_ = -1;
};

// The options of a ledger's condition dialog, by its kind (for StockReportQuery).
inline QueryDialogOptions reportQueryOptions(LedgerKind kind) { return ledgerQueryOptions(kind); }

using KF_FrmMateAcc = KindWindow<LedgerWindow, LedgerKind::Material>;
using KF_FrmStockAcc = KindWindow<LedgerWindow, LedgerKind::Stock>;
using KF_FrmBatchAcc = KindWindow<LedgerWindow, LedgerKind::Batch>;
using KF_FrmMateAccCxtj = StockReportQuery<LedgerKind::Material>;
using KF_FrmStockAccCxtj = StockReportQuery<LedgerKind::Stock>;
using KF_FrmBatchAccCxtj = StockReportQuery<LedgerKind::Batch>;

// The summary column chooser "摘要": a tick per candidate field (the tick cell reads "-1");
// OK writes the ticked fields into the caller's SummaryFields and sets its Bln false, Cancel
// sets it true. The ticks stay as the clerk left them while the chooser lives.
class KF_FrmDigest : public QDialog
{
    Q_OBJECT
public:
    explicit KF_FrmDigest(LibraryFrame& frame, QWidget* parent = nullptr);
    // Shows the chooser modally for `caller`; true after OK.
    bool choose(LedgerWindow& caller);
    void setTicked(int candidate, bool ticked);
    bool ticked(int candidate) const;

    LayoutGrid vsDigest;
    QPushButton *Command1 = nullptr, *Command2 = nullptr;

private:
    int tickCol_ = -1;
};

}   // namespace qorv::stockvale
