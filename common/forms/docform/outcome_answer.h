#pragma once

// The entry form's answer to a data layer's Outcome (common/documents/docstate/outcome.h): done
// (with the document's id); refused with its message, the document left as typed or, for a
// change the stored state refuses, shown again as stored; gone by now (moved on from, as after
// a delete); put in the asked state by another workstation first (shown again as stored); failed
// (said with its message: the form's rollback text when it has none).
//
// Given the form, the answer says on it what the frame does not: the outcome's warnings (an
// outcome that has them, information icon), then a refusal left as typed said (the information
// icon where the outcome asks for it, else the error icon) with the cell it names selected (the
// line from 1 and the column's layout key; the whole line when no column is named) or, where the
// form asks, opened in its editor. Header only.
//
//   return outcomeAnswer(saveOrder(connection(), order), order.id);
//   return outcomeAnswer(auditSurvey(connection(), id, name), id, RefusalShows::Stored);
//   return outcomeAnswer(*this, saveStockDocument(connection(), kind, doc, ctx), doc.header.id);
//   return outcomeAnswer(*this, saveOwnDocument(connection(), tables, doc), 0, {goneText, true});

#include "common/documents/docstate/outcome.h"
#include "common/documents/docstate/own_document.h"
#include "common/forms/docform/document_entry_form.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/outcome_icon.h"
#include "platform/dialogs/dialogs.h"

#include <type_traits>

namespace qorv {

// `refused`: what every plain refusal leaves on the form, besides those the outcome itself says
// show the stored document.
template <class Why>
DocumentResult outcomeAnswer(const Outcome<Why>& r, qint64 id = 0, RefusalShows refused = RefusalShows::Typed)
{
    switch (r.kind) {
    case Outcome<Why>::Done: return DocumentResult::done(id);
    case Outcome<Why>::Refused:
        return refused == RefusalShows::Stored || r.shows == RefusalShows::Stored
            ? DocumentResult::overtaken(r.message, false)
            : DocumentResult::refused(r.message);
    case Outcome<Why>::Missing: return DocumentResult::overtaken(r.message, true);
    case Outcome<Why>::Already: return DocumentResult::overtaken(r.message, false);
    case Outcome<Why>::Failed: return DocumentResult::failed(r.message);
    }
    return DocumentResult::failed();
}

// What the form makes of an outcome beside its kind.
struct FormAnswer
{
    // Missing: said with this text and moved on from; empty: with the outcome's message, and
    // without one the general failure.
    QString goneText {};
    // Failed is a value that did not fit its column (as the own-table store's save answers): said
    // with its line, selected, or of the header (the outcome's message where it names the box).
    // Off: the failure's message as the form's rollback.
    bool failedOverflows = false;
    // A header's value that did not fit is said as the overflow of this line (a document that
    // counts its header after its lines, one past the last); 0: as the header's.
    int headerOverflowLine = 0;
    // The cell a refusal names is opened in its editor after the message, for the clerk to
    // correct at once; off: only selected.
    bool editsRefusedCell = false;
};

// The message of a value that did not fit names its box where the check of written values
// foresaw it (the own-table store's `why` Value); the engine's refusal does not.
template <class Why> bool namesItsBox(const Outcome<Why>& r)
{
    if constexpr (std::is_same_v<Why, OwnRefusalSource>)
        return r.why == OwnRefusalSource::Value;
    else
        return false;
}

// `Of` is an Outcome or a data layer's outcome built on it (its warnings and icon read where it has them).
template <class Of>
requires requires(const Of& r) { r.showsStored(); }
DocumentResult outcomeAnswer(DocumentEntryForm& form, const Of& r, qint64 id = 0, const FormAnswer& how = {})
{
    if constexpr (requires { r.warnings; })
        for (const QString& w : r.warnings)
            form.frame().ShowMsg(w, kMsgOk, kIconInformation, &form);
    if (r.ok())
        return DocumentResult::done(id);
    if (r.kind == Of::Missing) {
        const QString& text = how.goneText.isEmpty() ? r.message : how.goneText;
        return text.isEmpty() ? DocumentResult::failed() : DocumentResult::overtaken(text, true);
    }
    if (r.showsStored())   // another workstation was first: said, and the document shown again as stored
        return DocumentResult::overtaken(r.message, false);
    if (r.kind == Of::Failed && !how.failedOverflows)
        return DocumentResult::failed(r.message);
    QString said = r.message;
    if (r.kind == Of::Failed) {
        const int line = r.line > 0 ? r.line : how.headerOverflowLine;
        said = line > 0
            ? QStringLiteral("单据中第  ") + QString::number(line) + QStringLiteral(" 条分录录入数据超出允许范围!")
            : namesItsBox(r) ? r.message
                             : QStringLiteral("表头录入数据超出允许范围!");
    }
    MsgIcon icon = kIconError;
    if constexpr (requires { msgIcon(r.icon); })
        icon = msgIcon(r.icon);
    if (!said.isEmpty())
        form.frame().ShowMsg(said, kMsgOk, icon, &form);
    form.pointAtLine(r.line, r.column, how.editsRefusedCell);
    return DocumentResult::refused({});
}

}   // namespace qorv
