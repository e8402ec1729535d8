#include "libs/warehouse/settlement/settlement_windows.h"

#include "common/forms/controls/dialog_keys.h"
#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/layout/header_box_panel.h"
#include "common/forms/lookup/lookup_service.h"
#include "platform/compat/twips.h"
#include "platform/dialogs/dialogs.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace qorv::stockvale {

namespace {
constexpr int kRunningHeight = 1785;   // twips of the dialog while a run shows its progress
}   // namespace

SettlementLogin settlementLoginOf(const LibraryFrame& frame)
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

Balance_KF_Autobalance::Balance_KF_Autobalance(LibraryFrame& frame, QWidget* parent) : QWidget(parent), frame_(frame)
{
    setObjectName(QStringLiteral("Balance_KF_Autobalance"));
    setWindowTitle(QStringLiteral("自动结算"));
    auto* layout = new QVBoxLayout(this);
    conditions_ = new QWidget(this);
    buildConditions();
    layout->addWidget(conditions_);
    progressFrame_ = new QWidget(this);
    auto* p = new QVBoxLayout(progressFrame_);
    progress_ = new QProgressBar(progressFrame_);
    status_ = new QLabel(autoSettleWorkingText, progressFrame_);
    p->addWidget(progress_);
    p->addWidget(status_);
    progressFrame_->hide();
    layout->addWidget(progressFrame_);
    const OkCancelKeys keys = addOkCancelRow(*this, *layout, {.okAccepts = false, .cancelRejects = false});
    QdCommand = keys.ok;
    exitCommand = keys.cancel;
    clearCommand = new QPushButton(QStringLiteral("全清(&X)"), this);
    // As in every conditions dialog: 全清 at the left, 确定 and 取消 at the right; Tab goes from
    // 确定 to 全清, then to 取消.
    keys.row->insertWidget(0, clearCommand);
    setTabOrder(QdCommand, clearCommand);
    connect(QdCommand, &QPushButton::clicked, this, [this] { runSettlement(); });
    // Every box emptied, the dates too, each as a change: all of them to be checked again.
    connect(clearCommand, &QPushButton::clicked, this, [this] { panel_->clearBoxes(); });
    connect(exitCommand, &QPushButton::clicked, this, [this] {
        if (running_)
            cancelRun();
        else
            close();
    });
}

Balance_KF_Autobalance::~Balance_KF_Autobalance() = default;

// The boxes designed on the form, one row per condition, the dates side by side, each with its
// own lookup button; the text group gives their typing rules, lookups and checks.
void Balance_KF_Autobalance::buildConditions()
{
    auto* grid = new QGridLayout(conditions_);
    HeaderBoxForm form;
    form.placeBoxes = false;
    form.checkOnLeave = false;   // checked at 确定(&O)
    form.caretAtEndOnFocus = true;
    form.enterLimit = 8;
    panel_ = std::make_unique<HeaderBoxPanel>(frame_, this, form);
    const char* labels[] = {"日期:", nullptr, "供应商:", "物料分类:", "物料编码:", "项目类型:", "项目名称:"};
    for (int i = 0; i < BoxCount; ++i) {
        const int row = i <= DateTo ? 0 : i - 1;
        const int column = i == DateTo ? 4 : 1;
        if (labels[i])
            grid->addWidget(new QLabel(QString::fromUtf8(labels[i]), conditions_), row, 0);
        else
            grid->addWidget(new QLabel(QStringLiteral("—"), conditions_), row, 3);
        boxes_[i] = new FTextBox(conditions_);
        boxes_[i]->setObjectName(QStringLiteral("LrText%1").arg(i));
        auto* button = new QPushButton(QStringLiteral("..."), conditions_);
        button->setObjectName(QStringLiteral("Kvcommand1_%1").arg(i));
        button->setFixedWidth(24);
        button->setFocusPolicy(Qt::NoFocus);
        button->hide();
        grid->addWidget(boxes_[i], row, column, 1, i == DateFrom || i == DateTo ? 1 : 4);
        grid->addWidget(button, row, column + (i == DateFrom || i == DateTo ? 1 : 4));
        panel_->bindBox(i, boxes_[i], nullptr, button);
    }
    panel_->load(QStringLiteral("Kf_Autobalance"));
    panel_->showLookupButtons();
    // The lookups of these boxes list suppliers, classes, materials and projects, none of which
    // belongs to an operator: what the operator may settle is limited by the run's warehouses.
    lookups_ = std::make_unique<LookupService>(frame_, this);
    lookups_->serve(*panel_);
    // Both dates start at the login date, to be checked like typed ones.
    const QString loginDate = frame_.login().LoginDate.toString(QStringLiteral("yyyy-MM-dd"));
    for (Box b : {DateFrom, DateTo}) {
        panel_->setText(b, loginDate);
        panel_->setChecked(b, false);
    }
}

std::optional<AutoSettleConditions> Balance_KF_Autobalance::conditions()
{
    if (!panel_->checkAll())
        return std::nullopt;
    const auto text = [this](Box b) { return panel_->text(b).trimmed(); };
    // The boxes that show a name keep the code in the tag; a box left empty sets no condition.
    const auto code = [this, &text](Box b) { return text(b).isEmpty() ? QString() : panel_->tag(b).trimmed(); };
    if (!text(DateTo).isEmpty() && text(DateFrom) > text(DateTo)) {
        frame_.ShowMsg(dateOrderText, kMsgOk, kIconInformation, this);
        boxes_[DateFrom]->setFocus();
        return std::nullopt;
    }
    AutoSettleConditions c;
    c.from = QDate::fromString(text(DateFrom), QStringLiteral("yyyy-MM-dd"));
    c.to = QDate::fromString(text(DateTo), QStringLiteral("yyyy-MM-dd"));
    c.supplier = code(Supplier);
    c.materialClass = code(MaterialClass);
    c.material = text(Material);
    c.projectClass = code(ProjectClass);
    c.project = code(Project);
    c.operatorCode = frame_.login().OperatorCode;
    return c;
}

bool Balance_KF_Autobalance::showProgress(qint64 done, qint64 total)
{
    progress_->setMaximum(int(std::min<qint64>(total, INT_MAX)));
    progress_->setValue(int(std::min<qint64>(done, INT_MAX)));
    if (done > 0 && done < total)
        status_->setText(status_->text() + QStringLiteral(".."));
    // The run holds the window's thread: the cancel is read between invoice lines.
    QCoreApplication::processEvents();
    return !cancelled_;
}

AutoSettleOutcome Balance_KF_Autobalance::runSettlement()
{
    AutoSettleOutcome notRun;   // a run under way, or a condition refused
    notRun.kind = AutoSettleOutcome::Failed;
    if (running_)
        return notRun;
    const std::optional<AutoSettleConditions> c = conditions();
    if (!c)
        return notRun;
    const SettlementLogin login = settlementLoginOf(frame_);
    running_ = true;
    cancelled_ = false;
    // While it runs the dialog is 1785 twips high, the progress in place of the conditions.
    const int heightBefore = height();
    conditions_->hide();
    QdCommand->setEnabled(false);
    clearCommand->setEnabled(false);
    status_->setText(autoSettleWorkingText);
    progress_->setValue(0);
    progressFrame_->show();
    layout()->activate();
    resize(width(), twipsToPixels(kRunningHeight));
    const AutoSettleOutcome r = runAutoSettlement(
        frame_.connection(), *c, login, [this](qint64 done, qint64 total) { return showProgress(done, total); });
    running_ = false;
    if (r.ok())
        status_->setText(autoSettleFinishedText);
    progressFrame_->hide();
    conditions_->show();
    layout()->activate();
    resize(width(), heightBefore);
    QdCommand->setEnabled(true);
    clearCommand->setEnabled(true);
    if (!r.message.isEmpty())
        frame_.ShowMsg(r.message, kMsgOk,
                       r.ok()
                               || (r.kind == AutoSettleOutcome::Refused
                                   && (r.why == AutoSettleRefusal::NoReceipts || r.why == AutoSettleRefusal::NoInvoices
                                       || r.why == AutoSettleRefusal::Cancelled))
                           ? kIconInformation
                           : kIconError,
                       this);
    return r;
}

}   // namespace qorv::stockvale
