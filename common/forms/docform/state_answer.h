#pragma once

// The entry form's answer to a change of the shown document's stored state (audit, approve,
// complete ...) made through the state service: done; refused because the stored state is not
// what the step needs, the document then shown as stored now (or, gone, moved on from); refused
// by a later document or a step, the form left as it is; a database failure rolled back and
// said with `failure`. Header only.
//
//   return stateChangeAnswer([&] { return auditSurvey(connection(), id, name); }, id, failedText);

#include "common/forms/docform/document_entry_form.h"
#include "common/forms/docform/outcome_answer.h"
#include "common/documents/docstate/document_state.h"
#include "platform/db/db_error.h"

#include <functional>

namespace qorv {

inline DocumentResult stateChangeAnswer(const std::function<StateResult()>& change, qint64 id, const QString& failure)
{
    try {
        return outcomeAnswer(change(), id);
    } catch (const DbError& e) {
        qWarning("state change of document %lld: %s", id, qPrintable(e.text()));
        return DocumentResult::failed(failure);
    }
}

}   // namespace qorv
