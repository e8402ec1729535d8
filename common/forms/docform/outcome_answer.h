#pragma once

// The entry form's answer to a data layer's Outcome (common/documents/docstate/outcome.h): done
// (with the document's id); refused with its message, the document left as typed or, for a
// change the stored state refuses, shown again as stored; gone by now (moved on from, as after
// a delete); put in the asked state by another workstation first (shown again as stored); failed
// (said with its message: the form's rollback text when it has none).
// Header only.
//
//   return outcomeAnswer(saveOrder(connection(), order), order.id);
//   return outcomeAnswer(auditSurvey(connection(), id, name), id, RefusalShows::Stored);

#include "common/documents/docstate/outcome.h"
#include "common/forms/docform/document_entry_form.h"

namespace qorv {

// What a plain refusal leaves on the form: the document as the clerk typed it, or the stored
// one again.
enum class RefusalShows { Typed, Stored };

template <class Why>
DocumentResult outcomeAnswer(const Outcome<Why>& r, qint64 id = 0, RefusalShows refused = RefusalShows::Typed)
{
    switch (r.kind) {
    case Outcome<Why>::Done: return DocumentResult::done(id);
    case Outcome<Why>::Refused:
        return refused == RefusalShows::Stored ? DocumentResult::overtaken(r.message, false)
                                               : DocumentResult::refused(r.message);
    case Outcome<Why>::Missing: return DocumentResult::overtaken(r.message, true);
    case Outcome<Why>::Already: return DocumentResult::overtaken(r.message, false);
    case Outcome<Why>::Failed: return DocumentResult::failed(r.message);
    }
    return DocumentResult::failed();
}

}   // namespace qorv
