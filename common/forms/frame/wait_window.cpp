/*
 * Leaves the work to a timer tick, so that the event loop can paint the text first and the caller
 * can still set the factory after construction.
 */
#include "common/forms/frame/wait_window.h"

#include "platform/dialogs/dialogs.h"

#include <QVBoxLayout>

namespace qorv {

XT_FrmWaitMess::XT_FrmWaitMess(LibraryFrame& frame, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint), frame_(frame), moduleCode_(frame.handOver().seed)
{
    setObjectName(QStringLiteral("XT_FrmWaitMess"));
    setAttribute(Qt::WA_DeleteOnClose);
    Label1 = new QLabel(QStringLiteral("系统正在调用功能模块,请稍后..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &XT_FrmWaitMess::onTick);
    Timer1->start();
}

void XT_FrmWaitMess::onTick()
{
    // The timer repeats; unless stopped first, it could tick again while the message or modal
    // window runs its own event loop.
    Timer1->stop();
    if (moduleCode_ == kModuleCode && moduleWindow_) {
        QWidget* window = moduleWindow_(frame_);
        // Closed before the modal show blocks; afterwards only the local pointer is used.
        close();
        if (window)
            SectionDispatcher::showWindow(window, ShowMode::Modal);
        return;
    }
    frame_.ShowMsg(frame_.profile().waitNotFinishedText, kMsgOk, kIconError, this);
    close();
}

}   // namespace qorv
