/*
 * Opens the window that belongs to a function key and carries the call through rights check,
 * precondition, hand-over values, window and follow-up dialog. Zxxymk drives the sequence over the
 * entry table; the helpers decide who deletes a window and whether one already open is brought
 * forward instead. An exception thrown by a step ends in the library's not-finished message rather
 * than reaching the caller.
 */
#include "common/frame/section_dispatcher.h"

#include "common/frame/function_rights.h"
#include "platform/dialogs/dialogs.h"

#include <QDialog>

#include <exception>
#include <memory>
#include <stdexcept>

namespace qorv {

// The pointer aims into entries_ and holds only until the table changes.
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
        // A modeless window outlives this call, so it deletes itself on closing; a modal one is
        // owned here and deleted once its loop returns.
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        window->raise();
        window->activateWindow();
        return;
    }
    std::unique_ptr<QWidget> owned(window);
    if (auto* dialog = qobject_cast<QDialog*>(window))
        execModal(*dialog);
    else
        showModal(*window);
}

void SectionDispatcher::showFollowUp(QWidget* next, QWidget* window)
{
    // A child of the window (a list's query dialog) lives as long as the
    // window and is only hidden by its answer.
    for (QObject* o = next->parent(); o; o = o->parent()) {
        // Going through showWindow() would delete a dialog that its parent still owns and may show
        // again.
        if (o == window) {
            if (auto* dialog = qobject_cast<QDialog*>(next))
                execModal(*dialog);
            else
                showModal(*next);
            return;
        }
    }
    showWindow(next, ShowMode::Modal);
}

bool SectionDispatcher::showOpenWindow(const DispatchEntry& entry)
{
    QWidget* open = openWindows_.value(entry.key);
    // A hidden window counts as not open, and the caller then makes a new one.
    if (!open || !open->isVisible())
        return false;
    open->showNormal();
    open->raise();
    open->activateWindow();
    if (entry.followUp) {
        // QWidget and QueryableList are unrelated bases, so the cross-cast needs dynamic_cast; it
        // gives null for a window that is no list.
        auto* list = dynamic_cast<QueryableList*>(open);
        if (list && list->queryDialog()) {
            execModal(*list->queryDialog());
        } else {
            QWidget* next = entry.followUp(frame_, open);
            if (!next)
                throw std::runtime_error("window not made");
            showFollowUp(next, open);
        }
    }
    return true;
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
            if (!frame_.CheckFunctionRight(rightsKey, frame_.login().OperatorCode, FunctionRights::CheckAndLog,
                                           true, true))
                return;
            if (entry.precondition && !entry.precondition(frame_))
                return;
            if (!entry.window) {   // not built yet
                notFinished();
                return;
            }
            // Set before the reuse check and the factory, so a window brought forward and a new
            // one both find the values of this call.
            if (entry.handOver)
                entry.handOver(frame_.handOver());
            if (entry.reuseOpenWindow && showOpenWindow(entry)) {
                finish(gnsy);
                return;
            }
            QWidget* window = entry.window(frame_);
            if (!window)
                throw std::runtime_error("window not made");
            if (entry.reuseOpenWindow)
                openWindows_[entry.key] = window;
            if (!entry.caption.isEmpty())
                window->setWindowTitle(entry.caption);
            // With a follow-up the entry's own mode is overridden: a modal show would return only
            // after the window was closed and deleted, leaving the follow-up nothing to attach to.
            showWindow(window, entry.followUp ? ShowMode::Modeless : entry.show);
            if (entry.followUp) {
                QWidget* next = entry.followUp(frame_, window);
                if (!next)
                    throw std::runtime_error("window not made");
                showFollowUp(next, window);
            }
        }
        // Reached also for a key without an entry. After a modeless window it runs while that
        // window is still open, after a modal one once it has closed.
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

} // namespace qorv
