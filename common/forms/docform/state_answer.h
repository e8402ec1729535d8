#pragma once

// The entry form's answer to a change of the shown document's stored state (audit, approve,
// complete ...) made through the state service: done; refused because the stored state is not
// what the step needs, the document then shown as stored now (or, gone, moved on from); a
// database failure rolled back and said with `failure`. Header only.
//
//   return stateChangeAnswer([&] { return auditSurvey(connection(), id, name); }, id, failedText);

#include "common/forms/docform/document_entry_form.h"
#include "common/forms/docform/outcome_answer.h"
#include "common/documents/docstate/document_state.h"
#include "common/documents/docstate/own_document.h"
#include "common/forms/frame/library_frame.h"
#include "platform/dialogs/dialogs.h"
#include "platform/db/db_error.h"

#include <functional>

namespace qorv {

inline DocumentResult stateChangeAnswer(const std::function<StateResult()>& change, qint64 id, const QString& failure)
{
    try {
        return outcomeAnswer(change(), id, RefusalShows::Stored);
    } catch (const DbError& e) {
        qWarning("state change of document %lld: %s", id, qPrintable(e.text()));
        return DocumentResult::failed(failure);
    }
}

// The entry form's answer to the save of a document of its own tables (saveOwnDocument), the
// saved case said by the form itself: refused by the stored state (another workstation was
// first: the document shown as stored now; a value the check of written values refused: said,
// its line selected); gone (said with `goneText` and moved on from; empty:
// the general failure); a value too long for its column: its line named and selected, or the
// header named.
//
//   if (r.ok()) { ...; return DocumentResult::done(doc.id); }
//   return ownSaveAnswer(*this, r, goneText);
inline DocumentResult ownSaveAnswer(DocumentEntryForm& form, const OwnSaveResult& r, const QString& goneText = {})
{
    switch (r.kind) {
    case OwnSaveResult::Done: return DocumentResult::done();
    case OwnSaveResult::Already:   // a save is never put in a state by another workstation
    case OwnSaveResult::Refused:
        if (r.why != OwnRefusalSource::Value)
            return DocumentResult::overtaken(r.message, false);
        // A value that may not be written: said, its line selected; the document stays as typed.
        form.frame().ShowMsg(r.message, kMsgOk, kIconError, &form);
        if (r.line > 0) {
            form.lines().moveTo(form.lines().fixedRows() + r.line - 1, form.lines().beginCol());
            form.lines().setFocus();
        }
        return DocumentResult::refused({});
    case OwnSaveResult::Missing:
        return goneText.isEmpty() ? DocumentResult::failed() : DocumentResult::overtaken(goneText, true);
    case OwnSaveResult::Failed:
        if (r.line == 0) {
            // The check of written values names the header's box; the engine does not.
            const bool named = r.why == OwnRefusalSource::Value;
            form.frame().ShowMsg(named ? r.message : QStringLiteral("表头录入数据超出允许范围!"), kMsgOk, kIconError,
                                 &form);
            return DocumentResult::refused({});
        }
        form.frame().ShowMsg(QStringLiteral("单据中第  ") + QString::number(r.line)
                                 + QStringLiteral(" 条分录录入数据超出允许范围!"),
                             kMsgOk, kIconError, &form);
        form.lines().moveTo(form.lines().fixedRows() + r.line - 1, form.lines().beginCol());
        form.lines().setFocus();
        return DocumentResult::refused({});
    }
    return DocumentResult::failed();
}

}   // namespace qorv
