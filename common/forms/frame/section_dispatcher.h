#pragma once

// The function dispatch of a section library's public class (Zxxymk), driven by
// a table: function key -> rights key, precondition, hand-over values, the
// window to open and how it is shown.
//
//   qorv::SectionDispatcher d(frame);
//   qorv::DispatchEntry e;
//   e.key = "Gy_Department";
//   e.window = [](qorv::LibraryFrame& f) { return new Gy_Department(f); };
//   d.add(e);                                                // modal by default
//   qorv::DispatchEntry later;
//   later.key = "Gy_CurRate";                                // no window yet: not-finished message
//   d.add(later);
//   qorv::DispatchEntry none;
//   none.key = "Gy_xjlr";
//   none.checkRight = false;                                 // no check, no row, not-finished message
//   d.add(none);
//   d.setList<Gy_Material, Gy_MaterialQuery>("Gy_Material");   // a key of the table: list, then its query dialog
//   d.Zxxymk(gnsy);
//   d.Zxxymk(gnsy);            // the list is open: brought to the front, its query dialog shown again
//
// Steps of Zxxymk: a blank key does nothing. Keys compare exactly (letter
// case and blanks count), the first equal entry is taken. The right is
// checked under the entry's rights key (mode 1, "进入" logged); a refusal
// ends the call (the check has shown its text). Then the precondition, the
// hand-over values (set at every granted opening; a window reads them when
// it loads, so an open window brought forward does not see them), and the
// window.
// Windows shown modelessly are single-instance in the library: they are
// kept by window name (the entry's windowName, else its key), made from the
// entry's factory at the first opening and reused while they are open. An
// opening whose window is open shows that window again and brings it to the
// front as it is: it is not made or loaded again and keeps its caption and
// content, so a window that serves several keys never has its settings
// changed under it. A closed window is deleted (it deletes itself when
// closed), so the next opening makes and loads it anew. A modal window is
// made for each opening, shown and waited for, then deleted.
// A follow-up window (a list's query window) is then shown modally, handed
// the window it follows (the window of an entry with a follow-up is always
// shown modelessly, the follow-up over it). A follow-up that is a child of
// the window stays with it, hidden, after its modal show, and the next
// opening that brings the window forward shows that same follow-up again
// (a list's query dialog with its boxes as they were left); any other
// follow-up is deleted after its show and made anew the next time.
// The rows do not depend on whether a window was made or brought forward:
// "进入" comes from the check, and last the row "完成" is written under the
// key as passed, unless the library writes none. Any failure from the check
// on (an entry without a window, a throwing factory or window) shows the
// library's not-finished message, and no "完成" row is written; the cause of
// a failure that is not a missing window goes to the program's log. A key
// not in the table only writes "完成" (when Xt_xtgnb knows it). Never throws.

#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/queryable_list.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>

#include <functional>
#include <stdexcept>

namespace qorv {

enum class ShowMode { Modal, Modeless };

// Makes a new window (for an opening that finds none of its name open); the
// dispatcher owns it from then on.
using WindowFactory = std::function<QWidget*(LibraryFrame&)>;
// Makes the window shown after an entry's window, handed that window.
using FollowUpFactory = std::function<QWidget*(LibraryFrame&, QWidget* window)>;

struct DispatchEntry
{
    QString key;              // compared exactly
    QString rightsKey;        // checked instead of the key when not empty
    bool checkRight = true;   // false: no check and no row, straight to the not-finished message
    ShowMode show = ShowMode::Modal;
    // Runs after the right was granted; false ends the call (it shows its own message).
    std::function<bool(LibraryFrame&)> precondition;
    // Sets the hand-over values the window reads when it loads (report code ...).
    std::function<void(HandOver&)> handOver;
    WindowFactory window;       // null: the function is not built; not-finished message
    FollowUpFactory followUp;   // shown modally after the window (a list's query window)
    QString caption;            // set on a new window when not empty
    // The window's name in the library: keys that name the same window share
    // its one modeless instance. The key when empty.
    QString windowName;
    // False: a modeless window is made anew at every opening, even while an
    // earlier one is open.
    bool singleInstance = true;
};

class SectionDispatcher
{
public:
    explicit SectionDispatcher(LibraryFrame& frame) : frame_(frame) { }

    void add(DispatchEntry entry) { entries_.append(std::move(entry)); }
    // The first entry whose key equals `key` exactly, or null.
    DispatchEntry* find(const QString& key);
    const QVector<DispatchEntry>& entries() const { return entries_; }

    // Gives a key its window later (a window built after the table). False
    // when the key is not in the table.
    bool setWindow(const QString& key, WindowFactory window, FollowUpFactory followUp = {});
    // Gives a key its list window List, shown modelessly, and at once its
    // query dialog Query modally over it; the dialog's OK loads the list with
    // its conditions. False when the key is not in the table.
    template <QueryableListWindow List, ListQueryDialog Query> bool setList(const QString& key);
    // Gives a key its entry window later: Window(frame), opened on the hand-over's mode (a new
    // document, or the one the hand-over names) before it is shown.
    template <class Window> bool setEntryWindow(const QString& key);

    void Zxxymk(const QString& gnsy);

    // The open modeless window of that name (an entry's windowName, else its
    // key), or null when none is open.
    QWidget* openWindow(const QString& windowName) const;

    // Shows a window made by a factory the way the entry says; the window is
    // deleted after a modal show and deletes itself when a modeless one closes.
    static void showWindow(QWidget* window, ShowMode mode);
    // Shows an open window again and brings it to the front.
    static void bringToFront(QWidget* window);

private:
    // A modeless window of the library and the follow-up kept with it.
    struct OpenWindow
    {
        QPointer<QWidget> window;
        QPointer<QWidget> followUp;
    };

    void showFollowUp(QWidget* next, QWidget* window);
    void finish(const QString& key);
    void notFinished();

    LibraryFrame& frame_;
    QVector<DispatchEntry> entries_;
    QHash<QString, OpenWindow> open_;   // by window name
};

// The two factories of a list opened with its query dialog: the list is made
// as List(frame); the dialog as Query(frame, list), a child of the list,
// given to it with QueryableList::setQueryDialog, so that its OK loads the
// list and the list's query key shows it again.
template <QueryableListWindow List> WindowFactory listWindowFactory()
{
    return [](LibraryFrame& frame) -> QWidget* { return new List(frame); };
}

template <QueryableListWindow List, ListQueryDialog Query> FollowUpFactory queryDialogFactory()
{
    return [](LibraryFrame& frame, QWidget* window) -> QWidget* {
        auto* list = dynamic_cast<List*>(window);
        if (!list)
            throw std::runtime_error("a query dialog without its list");
        auto* query = new Query(frame, window);
        list->setQueryDialog(query);
        return query;
    };
}

template <QueryableListWindow List, ListQueryDialog Query> bool SectionDispatcher::setList(const QString& key)
{
    DispatchEntry* e = find(key);
    if (!e)
        return false;
    e->show = ShowMode::Modeless;
    e->window = listWindowFactory<List>();
    e->followUp = queryDialogFactory<List, Query>();
    return true;
}

template <class Window> bool SectionDispatcher::setEntryWindow(const QString& key)
{
    return setWindow(key, [](LibraryFrame& frame) -> QWidget* {
        auto* w = new Window(frame);
        w->openFromHandOver();
        return w;
    });
}

}   // namespace qorv
