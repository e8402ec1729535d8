/*
 * Runs the automatic settlement from one window: the filter boxes are checked and turned into
 * conditions, the run reports through a progress callback, and its outcome is shown and returned.
 * The run occupies the window's own thread, so each progress report also handles waiting events to
 * keep the cancel button responsive. Two flags tie this together: running_ blocks a second start
 * and changes what the cancel button does, while cancelled_ decides the answer the callback gives
 * the run. The condition boxes and the progress panel take turns being visible.
 */
#include "libs/warehouse/settlement_windows.h"

#include "common/customer/customer_file.h"
#include "common/frame/library_frame.h"
#include "platform/dialogs/dialogs.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace qorv::stockvale {

SettlementLogin settlementLoginOf(const LibraryFrame &frame)
{
    SettlementLogin login;
    login.operatorName = frame.login().OperatorName;
    login.date = frame.login().LoginDate;
    login.accYear = frame.login().AccYear;
    login.period = frame.login().Period;
    login.priceDecimals = frame.login().PriceDecimals;
    login.amountDecimals = frame.login().AmountDecimals;
    return login;
}

Balance_KF_Autobalance::Balance_KF_Autobalance(LibraryFrame &frame, QWidget *parent) : QWidget(parent), frame_(frame)
{
    setObjectName(QStringLiteral("Balance_KF_Autobalance"));
    setWindowTitle(QStringLiteral("自动结算"));
    auto *layout = new QVBoxLayout(this);
    conditions_ = new QWidget(this);
    auto *grid = new QGridLayout(conditions_);
    const char *labels[] = {"日期:", "至", "供应商:", "物料分类:", "物料编码:", "项目类型:", "项目名称:"};
    // The box number also indexes labels, so both must keep the same order. The two dates share
    // row 0, the second starting at column 2; after them the row is i - 1, so box 2 lands on row 1
    // and box 6 on row 5. Those later boxes span three columns to match the width of the date
    // pair.
    for (int i = 0; i < BoxCount; ++i) {
        boxes_[i] = new QLineEdit(conditions_);
        const int row = i <= DateTo ? 0 : i - 1;
        const int column = i == DateTo ? 2 : 0;
        grid->addWidget(new QLabel(QString::fromUtf8(labels[i]), conditions_), row, column);
        grid->addWidget(boxes_[i], row, column + 1, 1, i == DateFrom || i == DateTo ? 1 : 3);
    }
    layout->addWidget(conditions_);
    progressFrame_ = new QWidget(this);
    auto *p = new QVBoxLayout(progressFrame_);
    progress_ = new QProgressBar(progressFrame_);
    status_ = new QLabel(autoSettleWorkingText, progressFrame_);
    p->addWidget(progress_);
    p->addWidget(status_);
    progressFrame_->hide();
    layout->addWidget(progressFrame_);
    auto *buttons = new QHBoxLayout;
    QdCommand = new QPushButton(QStringLiteral("确定(&O)"), this);
    clearCommand = new QPushButton(QStringLiteral("全清(&X)"), this);
    exitCommand = new QPushButton(QStringLiteral("取消(&C)"), this);
    buttons->addStretch();
    buttons->addWidget(QdCommand);
    buttons->addWidget(clearCommand);
    buttons->addWidget(exitCommand);
    layout->addLayout(buttons);
    connect(QdCommand, &QPushButton::clicked, this, [this] { runSettlement(); });
    connect(clearCommand, &QPushButton::clicked, this, [this] {
        for (QLineEdit *b : boxes_)
            b->clear();
    });
    // This button stays enabled during a run, when it requests a cancel instead of closing,
    // because the run is still on the call stack beneath the click.
    connect(exitCommand, &QPushButton::clicked, this, [this] {
        if (running_)
            cancelRun();
        else
            close();
    });
}

std::optional<AutoSettleConditions> Balance_KF_Autobalance::conditions()
{
    AutoSettleConditions c;
    QDate dates[2];
    for (Box b : {DateFrom, DateTo}) {
        const QString text = boxes_[b]->text().trimmed();
        if (text.isEmpty())
            continue;
        const std::optional<QString> date = checkedDateText(text);
        if (!date) {
            frame_.ShowMsg(dateFormatMessage(), kMsgOk, kIconError, this);
            boxes_[b]->setFocus();
            return std::nullopt;
        }
        boxes_[b]->setText(*date);
        // The comparison picks the slot, 0 for the start and 1 for the end. An empty box was
        // skipped, so its slot keeps a null date and the order check below passes over it.
        dates[b == DateTo] = QDate::fromString(*date, QStringLiteral("yyyy-MM-dd"));
    }
    if (dates[0].isValid() && dates[1].isValid() && dates[0] > dates[1]) {
        frame_.ShowMsg(dateOrderText, kMsgOk, kIconError, this);
        boxes_[DateFrom]->setFocus();
        return std::nullopt;
    }
    c.from = dates[0];
    c.to = dates[1];
    c.supplier = boxes_[Supplier]->text().trimmed();
    c.materialClass = boxes_[MaterialClass]->text().trimmed();
    c.material = boxes_[Material]->text().trimmed();
    c.projectClass = boxes_[ProjectClass]->text().trimmed();
    c.project = boxes_[Project]->text().trimmed();
    return c;
}

bool Balance_KF_Autobalance::showProgress(qint64 done, qint64 total)
{
    // The bar takes int values, so larger 64-bit counts are capped at INT_MAX.
    progress_->setMaximum(int(std::min<qint64>(total, INT_MAX)));
    progress_->setValue(int(std::min<qint64>(done, INT_MAX)));
    // With a total of 3, the reports for 1 and 2 each add dots; those for 0 and 3 leave the text
    // alone.
    if (done > 0 && done < total)
        status_->setText(status_->text() + QStringLiteral(".."));
    // The run holds the window's thread: the cancel is read between invoice lines.
    QCoreApplication::processEvents();
    if (onProgress)
        onProgress(done, total);
    // Read last, so a cancel clicked during the event handling above already counts in this call.
    return !cancelled_;
}

AutoSettleOutcome Balance_KF_Autobalance::runSettlement()
{
    AutoSettleOutcome notRun;   // a run under way, or a condition refused
    notRun.status = AutoSettleStatus::Failed;
    // Events are handled during a run, so this method can be entered again before the first call
    // has returned.
    if (running_)
        return notRun;
    const std::optional<AutoSettleConditions> c = conditions();
    if (!c)
        return notRun;
    const SettlementLogin login = settlementLoginOf(frame_);
    // Set before the first progress report, and cancelled_ is reset with it so that an earlier
    // cancel does not stop this run.
    running_ = true;
    cancelled_ = false;
    conditions_->hide();
    QdCommand->setEnabled(false);
    clearCommand->setEnabled(false);
    status_->setText(autoSettleWorkingText);
    progress_->setValue(0);
    progressFrame_->show();
    const AutoSettleOutcome r = runAutoSettlement(frame_.connection(), *c, login,
                                                  [this](qint64 done, qint64 total) { return showProgress(done, total); });
    running_ = false;
    if (r.ok())
        status_->setText(autoSettleFinishedText);
    progressFrame_->hide();
    conditions_->show();
    QdCommand->setEnabled(true);
    clearCommand->setEnabled(true);
    // Finding nothing to settle and being cancelled are ordinary endings and get the information
    // icon; other failures get the error icon.
    if (!r.message.isEmpty())
        frame_.ShowMsg(r.message, kMsgOk,
                       r.ok() || r.status == AutoSettleStatus::NoReceipts || r.status == AutoSettleStatus::NoInvoices
                               || r.status == AutoSettleStatus::Cancelled
                           ? kIconInformation
                           : kIconError,
                       this);
    return r;
}

} // namespace qorv::stockvale
