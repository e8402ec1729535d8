#pragma once

// The wait window: a small window that stands on the screen while a module of
// the library is being called. It takes the module code from the library's
// hand-over seed when it is made; on the first tick of its timer it stops the
// timer and either opens the module's window (the one code it knows, when a
// factory for it is set) or tells that the module is not built yet (the
// library's text, OK, error icon) and closes itself.
//
//   frame.handOver().seed = "c_chdasz";
//   auto* w = new qorv::XT_FrmWaitMess(frame);    // deletes itself when done
//   w->show();
//
// The scroll-bar colour hook that once sat beside this window has no
// counterpart here: Qt paints scroll bars through the style, there is no
// window procedure to put a hook in front of.

#include "common/forms/frame/section_dispatcher.h"

#include <QLabel>
#include <QTimer>
#include <QWidget>

namespace qorv {

class XT_FrmWaitMess : public QWidget
{
    Q_OBJECT
public:
    // The one module code the window opens a window for.
    static inline const QString kModuleCode = QStringLiteral("c_chdasz");

    explicit XT_FrmWaitMess(LibraryFrame& frame, QWidget* parent = nullptr);

    // The window shown modally for kModuleCode; without one that code is not
    // built either.
    void setModuleWindow(WindowFactory factory) { moduleWindow_ = std::move(factory); }

private:
    void onTick();

    LibraryFrame& frame_;
    QString moduleCode_;
    WindowFactory moduleWindow_;
    QLabel* Label1;
    QTimer* Timer1;
};

}   // namespace qorv
