#pragma once

// The work-order lookup of the material card ("工程单查询"): conditions at
// the top (order dates, salesman, maker, customer), the work orders of
// YW_printGD below, and a toolbar whose "确定", "查询" and "退出" act.
//
//   frmGDSLCXTY lookup(frame, card);        // kept by the card while it is open
//   execModal(lookup);
//   if (!frame.handOver().code.isEmpty()) { number = handOver.code; product = handOver.name; }
//
// A choice (a double click, or "确定" on a data row) puts the work order's
// number into the hand-over's code and its product name into its name and
// hides the window: the conditions and rows are still there at the next
// showing. "退出" and the close box leave code and name empty, also when one
// of the window's own field lookups filled them meanwhile, store the column
// widths and empty the window for the next showing. The window reads
// YW_printGD only.

#include "common/frame/queryable_list.h"
#include "common/layout/grid_layout.h"
#include "common/lookup/lookup_service.h"

#include <QDialog>

#include <memory>

class QAction;
class QLineEdit;
class QPushButton;
class QToolBar;

namespace qorv {
class Connection;
class LibraryFrame;
class ListLoader;

class frmGDSLCXTY : public QDialog
{
    Q_OBJECT
public:
    explicit frmGDSLCXTY(LibraryFrame& frame, QWidget* parent = nullptr);
    ~frmGDSLCXTY() override;

    // "查询": the work orders under the conditions, in scdh order, every one
    // of them (no row limit, any state).
    void QueryWorkOrders();
    // The conditions of the boxes as they stand.
    QueryConditions conditions() const;
    // The current data row as the result; nothing on a grid without data rows.
    void ChooseWorkOrder();
    // "退出", the close box: no result, widths stored, the window emptied.
    void leave();
    // "全清": empties the condition texts (the tags stay).
    void clearConditions();
    void runKey(const QString& key);
    QAction* key(const QString& name) const;
    bool isDataRow(int row) const;
    // Brings in every row of a query still loading.
    void finishLoading();

    QToolBar* SzToolbar = nullptr;
    // 0 first date, 1 last date, 2 work-order number (hidden), 3 salesman,
    // 4 maker, 5 customer; the tags keep the codes the lookups chose.
    QLineEdit* LrText[6] = {};
    QPushButton* Kvcommanda = nullptr;   // calendar for the first date
    QPushButton* Kvcommandb = nullptr;   // calendar for the last date
    QPushButton* Kvcommandd = nullptr;   // salesman lookup
    QPushButton* Kvcommande = nullptr;   // maker lookup
    QPushButton* Kvcommandf = nullptr;   // customer lookup
    QPushButton* Command1 = nullptr;     // 全清
    LayoutGrid CzxsGrid;
    LookupService lookups;

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void buildWindow();
    void fieldLookup(int box, int kind, const QString& helpCode);
    void guarded(const std::function<void()>& action);

    LibraryFrame& frame_;
    std::shared_ptr<Connection> conn_;
    std::unique_ptr<ListLoader> loader_;
    bool chosen_ = false;
};

} // namespace qorv
