#pragma once

// The automatic settlement dialog (自动结算): the run's conditions (a date range, supplier,
// material class, material, project class and project), 确定(&O) starting the run over the data
// layer of common/documents/settle, a progress frame with the run's bar and status while it runs, and a
// cancel that ends the run with everything it wrote rolled back.
#include "common/documents/settle/settlement.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace qorv {
class FTextBox;
class HeaderBoxPanel;
class LibraryFrame;
class LookupService;
}   // namespace qorv

namespace qorv::stockvale {

inline const QString dateOrderText = QStringLiteral("查询日期范围应由小到大!");

// The SettlementLogin of the frame's login (what the automatic and the manual settlement write with).
SettlementLogin settlementLoginOf(const LibraryFrame& frame);

// The conditions are the header boxes of text group "Kf_Autobalance" (typing rules, lookups on F2
// and the buttons, checks by the layout's rules at 确定(&O)); both dates start at the login date,
// and a run settles only receipts of the operator's warehouses.
class Balance_KF_Autobalance : public QWidget
{
    Q_OBJECT
public:
    enum Box { DateFrom, DateTo, Supplier, MaterialClass, Material, ProjectClass, Project, BoxCount };

    explicit Balance_KF_Autobalance(LibraryFrame& frame, QWidget* parent = nullptr);
    ~Balance_KF_Autobalance() override;

    FTextBox* box(Box b) const { return boxes_[b]; }
    HeaderBoxPanel& panel() const { return *panel_; }
    QPushButton* QdCommand = nullptr;      // 确定(&O)
    QPushButton* clearCommand = nullptr;   // 全清(&X)
    QPushButton* exitCommand = nullptr;    // 取消(&C): closes the dialog, or cancels a run under way
    QProgressBar* progressBar() const { return progress_; }
    QLabel* statusLabel() const { return status_; }
    QWidget* conditionFrame() const { return conditions_; }
    QWidget* progressFrame() const { return progressFrame_; }

    // The checked conditions (codes from the boxes that keep them, the operator's warehouses), or
    // nothing after the refusal's message.
    std::optional<AutoSettleConditions> conditions();
    // 确定(&O): checks the conditions and runs the settlement; its outcome.
    AutoSettleOutcome runSettlement();
    bool running() const { return running_; }
    // 取消(&C) during a run: the run stops at the next invoice line and is rolled back.
    void cancelRun() { cancelled_ = true; }

private:
    bool showProgress(qint64 done, qint64 total);
    void buildConditions();

    LibraryFrame& frame_;
    std::array<FTextBox*, BoxCount> boxes_ {};
    std::unique_ptr<HeaderBoxPanel> panel_;
    std::unique_ptr<LookupService> lookups_;
    QWidget *conditions_ = nullptr, *progressFrame_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
    bool running_ = false, cancelled_ = false;
};

}   // namespace qorv::stockvale
