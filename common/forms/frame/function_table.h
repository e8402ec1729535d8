#pragma once

// The function table of a section library's public class: one row per function key, in the
// order the keys are compared, turned into the entries of the library's SectionDispatcher.
// Every library's row has the fields below; a library with more to say about a key (its own
// preconditions, settings, captions) derives its row from FunctionRow and completes each
// entry in a callback:
//
//   struct FunctionRow : qorv::FunctionRow { Precondition precondition = Precondition::None; };
//   qorv::addFunctionTable(*d, functionTable(), [](const FunctionRow& r, qorv::DispatchEntry& e) {
//       e.precondition = preconditionOf(r);
//   });

#include "common/forms/frame/section_dispatcher.h"

#include <QString>
#include <QVector>

#include <concepts>
#include <functional>
#include <type_traits>

namespace qorv {

struct FunctionRow
{
    QString key;         // compared exactly
    QString rightsKey;   // the right checked; the key itself when empty
    QString window;      // the window class that serves the key (a list's list window);
                         // keys naming the same window share its one modeless instance
    QString followUp;    // a list's query dialog, shown modally over it
    ShowMode show = ShowMode::Modal;
    QString caption;            // the caption the dispatch gives the window; empty: its own
    bool newDocument = false;   // the window opens on a new document (hand-over open mode "1")
};

// A row for `key` served by `window`, checked under `rightsKey` (the key when empty); `followUp`
// is a query dialog shown modally over the window. A library's own row type is made the same
// way and its own fields set after.
template <std::derived_from<FunctionRow> Row = FunctionRow>
Row functionRow(const char* key, const char* window, ShowMode show = ShowMode::Modal, const char* rightsKey = "",
                const char* followUp = "")
{
    Row r;
    r.key = QString::fromLatin1(key);
    r.rightsKey = QString::fromLatin1(rightsKey);
    r.window = QString::fromLatin1(window);
    r.followUp = QString::fromLatin1(followUp);
    r.show = show;
    return r;
}

// A list shown modelessly with its query dialog modally over it.
template <std::derived_from<FunctionRow> Row = FunctionRow>
Row listRow(const char* key, const char* listWindow, const char* queryDialog, const char* rightsKey = "")
{
    return functionRow<Row>(key, listWindow, ShowMode::Modeless, rightsKey, queryDialog);
}

// The entry of a row: its key, rights key, show mode, caption and window name, and the open
// mode "1" handed over when the row opens a new document.
DispatchEntry dispatchEntry(const FunctionRow& row);

// Adds one entry per row of `table` to `dispatcher`, in table order: dispatchEntry(row), then
// completed by `extras` from the library's own fields of the row.
template <std::derived_from<FunctionRow> Row>
void addFunctionTable(SectionDispatcher& dispatcher, const QVector<Row>& table,
                      const std::type_identity_t<std::function<void(const Row&, DispatchEntry&)>>& extras = {})
{
    for (const Row& row : table) {
        DispatchEntry e = dispatchEntry(row);
        if (extras)
            extras(row, e);
        dispatcher.add(std::move(e));
    }
}

}   // namespace qorv
