#pragma once

// The stock-rate settings: the rate bands by which a material's stock rate ("0", KF_StockRate,
// "物资库存率设置") or its supply/consumption rate ("1", Kf_SuppIssueRate, "物资供耗率设置") is
// appraised. A band is a range of the rate (start and end value, an end of 0 has no end) with a
// property and an appraisal text.
//
// KF_StockRate, the window of one kind, lists its bands in a grid edited in place (the marked
// row block of common/forms/celledit): a changed band is written when the cursor leaves its row, a
// band whose start and end are both emptied is deleted, Delete (or "删行") deletes the current
// band, Insert adds a row above it; "设置", "打印", "预览", "帮助", "退出" as the grid windows'.
// Each write is one transaction with bound values.
//
//   auto* w = new qorv::stockvale::KF_StockRate(frame, "1");   // the supply/consumption rates
//   w->show();
//   qorv::stockvale::RateBand b{.from = 0.5, .to = 1, .property = "正常"};
//   qorv::stockvale::saveRateBand(conn, qorv::stockvale::rateKind("0"), b);   // b.id set

#include "common/forms/celledit/cell_editor_grid.h"
#include "common/forms/celledit/marked_rows.h"
#include "common/forms/print/list_print.h"
#include "libs/warehouse/settings/stock_rate_store.h"

#include <QDialog>
#include <QString>
#include <QVector>

class QLabel;
class QToolBar;

namespace qorv {
class Connection;
class LibraryFrame;
class SectionDispatcher;
}   // namespace qorv

namespace qorv::stockvale {

// A start above an end other than 0 is refused ("起始值应小于截止值!").
bool rateRangeRefused(double from, const QString& toText);

class KF_StockRate : public QDialog
{
    Q_OBJECT
public:
    KF_StockRate(LibraryFrame& frame, const QString& pcode, QWidget* parent = nullptr);
    ~KF_StockRate() override;

    const RateKind& kind() const { return kind_; }
    CellEditorGrid& grid() { return WglrGrid; }
    MarkedRowBlock& rows() { return rows_; }
    QToolBar* toolbar() const { return Tlb_Action; }

    void LoadRateBands();
    bool SaveRow(int row);
    void DeleteBandRow();
    void InsertBandRow();
    void PrintRateBands(bool preview);

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool CommitCell(int row, int col, QString& text);
    void runKey(const QString& key);
    QString cell(int row, const char* key) const;
    int message(const QString& text, int kind = 0, int icon = 1);

    LibraryFrame& frame_;
    const RateKind& kind_;
    QToolBar* Tlb_Action = nullptr;
    QLabel* tsLabel = nullptr;
    CellEditorGrid WglrGrid;
    ListPrinter printer_;
    MarkedRowBlock rows_;
};

// The keys "Kf_MateQuanEval" ("0") and "Kf_SuppIssueRate" ("1").
void addStockRateWindows(SectionDispatcher& dispatcher);

}   // namespace qorv::stockvale
