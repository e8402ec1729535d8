#pragma once

// What a document list does with the entry form of its kind when the kind keeps its documents
// in tables of their own: the form shown modally on the list's opening, and the list's delete
// through the kind's own store. Header only, for lists that link common_docform and
// common_docstate besides common_doclist.
//
//   o.openEntry = openEntryModally<Xs_Cus_Contentment>;
//   o.deleteDocument = [](LibraryFrame&, Connection& c, qint64 id) {
//       return deleteOwnFromList(c, surveyTables(), "该客户满意度调查表已审核确认,不能删除!", id);
//   };

#include "common/forms/docform/document_entry_form.h"
#include "common/forms/doclist/document_list_window.h"
#include "common/documents/docstate/own_document.h"
#include "common/forms/frame/library_frame.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

namespace qorv {

// The entry form's opening for a list's opening: mode "1" a new document, "2" the document
// `at.id`, paging through the documents of the list's condition (its values bound).
inline DocumentOpening documentOpening(const ListOpening& at)
{
    DocumentOpening o;
    o.mode = at.mode;
    o.id = at.id;
    o.condition = at.condition.where;
    o.values = at.condition.params;
    return o;
}

// Shows `form` modally on the opening `o`, with the list's condition in the hand-over. True
// when the form changed stored documents (also left in the hand-over).
inline bool runEntryModally(LibraryFrame& frame, DocumentEntryForm& form, const DocumentOpening& o)
{
    HandOver& h = frame.handOver();
    h.listCondition = o.condition;
    form.open(o);
    execModal(form);
    h.changed = form.documentChanged();
    return h.changed;
}

// Runs `opener` (one a kind registered for its entry form: a window the list's library cannot
// name) on the list's opening with the list's condition in the hand-over. True when it changed
// stored documents (also left in the hand-over).
inline bool runOpenerModally(LibraryFrame& frame, const ListEntryOpener& opener, const ListOpening& opening,
                             QWidget* parent)
{
    HandOver& h = frame.handOver();
    h.listCondition = opening.condition.where;
    h.changed = opener(frame, opening, parent);
    return h.changed;
}

// What the kinds registered for a library's lists, by bill code: one table per `Tag` (a type of
// the library's own), made at its first use, so that a registration during start-up finds it.
template <typename Entry, typename Tag> class BillCodeEntries
{
public:
    static BillCodeEntries& table()
    {
        static BillCodeEntries entries;
        return entries;
    }
    // Keeps `entry` for `billCode`; with `keep` false forgets the code's entry instead.
    void put(const QString& billCode, Entry entry, bool keep)
    {
        if (keep)
            entries_.insert(billCode, std::move(entry));
        else
            entries_.remove(billCode);
    }
    // The entry of `billCode`, an empty one when none is registered.
    Entry value(const QString& billCode) const { return entries_.value(billCode); }

private:
    QHash<QString, Entry> entries_;
};

// The entry form `Form` (made from the frame and the list as its parent) shown modally on the
// list's opening.
template <class Form> bool openEntryModally(LibraryFrame& frame, const ListOpening& at, QWidget* parent)
{
    auto form = std::make_unique<Form>(frame, parent);
    return runEntryModally(frame, *form, documentOpening(at));
}

// The list's delete as `remove` answers it; a database failure that escapes it (everything rolled
// back) is Failed with an empty message, for the list's own text.
inline ListDeleteOutcome deleteOrFailed(const std::function<ListDeleteOutcome()>& remove)
{
    try {
        return remove();
    } catch (const DbError&) {
        return {ListDeleteOutcome::Failed, {}};
    }
}

// The list's delete through a kind's own delete routine: refused with `refusal` (empty: the
// routine's own message) when it did not delete, failed after a rollback.
inline ListDeleteOutcome deleteThroughStore(const std::function<OwnDeleteResult()>& remove, const QString& refusal = {})
{
    return deleteOrFailed([&]() -> ListDeleteOutcome {
        const OwnDeleteResult r = remove();
        if (r.kind == OwnDeleteResult::Refused)
            return {ListDeleteOutcome::Refused, refusal.isEmpty() ? r.message : refusal};
        return {};
    });
}

// The list's delete of document `id`: lines and header in one transaction while no state
// column is set (read under the header's lock), else refused with `refusal`.
inline ListDeleteOutcome deleteOwnFromList(Connection& conn, OwnDocumentTables tables, const QString& refusal,
                                           qint64 id)
{
    tables.changeRefusal = refusal;
    return deleteThroughStore([&] { return deleteOwnDocument(conn, tables, id); });
}

}   // namespace qorv
