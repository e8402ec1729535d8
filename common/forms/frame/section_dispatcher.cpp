/*
 * Turns a function key into a rights check, a window and its log rows, driven by a table of
 * entries. Zxxymk is the main path: it finds the entry, asks the frame for the right, makes or
 * reuses the window, shows the follow-up over it and last calls finish. Single-instance modeless
 * windows are remembered by name in open_, whose guarded pointers turn null when a window is
 * deleted, so a deleted window counts as not open. Exceptions on this path end in the not-finished
 * message.
 */
#include "common/forms/frame/section_dispatcher.h"

#include "common/forms/frame/function_rights.h"
#include "platform/dialogs/dialogs.h"

#include <QDialog>

#include <exception>
#include <memory>
#include <stdexcept>

namespace qorv {

// The pointer leads into entries_ and may dangle after a later add, so use it at once or copy the
// entry.
DispatchEntry* SectionDispatcher::find(const QString& key)
{
    for (DispatchEntry& e : entries_)
        if (e.key == key)
            return &e;
    return nullptr;
}

bool SectionDispatcher::setWindow(const QString& key, WindowFactory window, FollowUpFactory followUp)
{
    DispatchEntry* e = find(key);
    if (!e)
        return false;
    e->window = std::move(window);
    e->followUp = std::move(followUp);
    return true;
}

void SectionDispatcher::showWindow(QWidget* window, ShowMode mode)
{
    if (mode == ShowMode::Modeless) {
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        window->raise();
        window->activateWindow();
        return;
    }
    // Owned before the show starts, so the window is deleted even when the show throws.
    std::unique_ptr<QWidget> owned(window);
    if (auto* dialog = qobject_cast<QDialog*>(window))
        execModal(*dialog);
    else
        showModal(*window);
}

void SectionDispatcher::bringToFront(QWidget* window)
{
    // Clears the minimized bit alone, so a window that was maximized before keeps that state.
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

QWidget* SectionDispatcher::openWindow(const QString& windowName) const { return open_.value(windowName).window; }

void SectionDispatcher::showFollowUp(QWidget* next, QWidget* window)
{
    // A child of the window (a list's query dialog) lives as long as the
    // window and is only hidden by its answer.
    for (QObject* o = next->parent(); o; o = o->parent()) {
        if (o == window) {
            if (auto* dialog = qobject_cast<QDialog*>(next))
                execModal(*dialog);
            else
                showModal(*next);
            return;
        }
    }
    // Outside the window's own tree the follow-up is deleted after its show; the pointer kept in
    // open_ then turns null and the next opening makes a new one.
    showWindow(next, ShowMode::Modal);
}

void SectionDispatcher::finish(const QString& key)
{
    if (frame_.profile().writesFinishRow)
        frame_.CheckFunctionRight(key, frame_.login().OperatorCode, FunctionRights::LogOnly, false, true);
}

void SectionDispatcher::notFinished()
{
    frame_.ShowMsg(frame_.profile().notFinishedText, kMsgOk, frame_.profile().notFinishedIcon);
}

void SectionDispatcher::Zxxymk(const QString& gnsy)
{
    if (gnsy.trimmed().isEmpty())
        return;

    try {
        DispatchEntry* found = find(gnsy);
        if (found) {
            const DispatchEntry entry = *found;   // the table may change while a window is open
            if (!entry.checkRight) {
                notFinished();
                return;
            }
            const QString rightsKey = entry.rightsKey.isEmpty() ? entry.key : entry.rightsKey;
            if (!frame_.CheckFunctionRight(rightsKey, frame_.login().OperatorCode, FunctionRights::CheckAndLog, true,
                                           true))
                return;
            if (entry.precondition && !entry.precondition(frame_))
                return;
            if (!entry.window) {   // not built yet
                notFinished();
                return;
            }
            if (entry.handOver)
                entry.handOver(frame_.handOver());
            // A follow-up forces the modeless show: a modal one would return only after the window
            // was closed and deleted, with nothing left to follow.
            const ShowMode mode = entry.followUp ? ShowMode::Modeless : entry.show;
            const bool single = mode == ShowMode::Modeless && entry.singleInstance;
            // Two keys with the windowName "W" share one slot: the second brings the first's
            // window forward and shows the follow-up kept with it, if that still exists.
            const QString name = entry.windowName.isEmpty() ? entry.key : entry.windowName;
            OpenWindow held = single ? open_.value(name) : OpenWindow {};
            QPointer<QWidget> window = held.window;
            if (window) {
                bringToFront(window);
            } else {
                if (single)
                    open_.remove(name);
                held = {};
                window = entry.window(frame_);
                if (!window)
                    throw std::runtime_error("window not made");
                if (!entry.caption.isEmpty())
                    window->setWindowTitle(entry.caption);
                // Recorded before the follow-up's modal show, so a call for the same name made
                // during it finds this window.
                if (single)
                    open_.insert(name, {window, {}});
                showWindow(window, mode);
            }
            if (entry.followUp && window) {
                QWidget* next = held.followUp;
                if (!next) {
                    next = entry.followUp(frame_, window);
                    if (!next)
                        throw std::runtime_error("window not made");
                    if (single)
                        open_[name].followUp = next;
                }
                showFollowUp(next, window);
            }
        }
        finish(gnsy);
    } catch (const std::exception& e) {
        // The user sees the library's not-finished message; the cause goes
        // to the program's log so that it is not lost.
        qWarning("%s: %s: %s", qPrintable(frame_.profile().name), qPrintable(gnsy), e.what());
        notFinished();
    } catch (...) {
        notFinished();
    }
}

}   // namespace qorv
