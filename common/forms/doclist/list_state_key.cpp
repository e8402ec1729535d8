/*
 * The steps run in a fixed sequence, and a step that refuses or is cancelled ends the run: the
 * right, the current document, the stored refusal, the question, the change. The caller supplies
 * the steps as functions, while this code keeps their order and shows the messages. The list is
 * read again after a successful change, or after a cancelled question where the key asks for it.
 */
#include "common/forms/doclist/list_state_key.h"
#include "common/forms/doclist/document_list_window.h"

#include "common/forms/frame/library_frame.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"

namespace qorv {

void runStateKey(DocumentListWindow& list, const ListStateKey& key)
{
    LibraryFrame& f = list.frame();
    const auto say = [&](const QString& text, int icon, int kind = kMsgOk) {
        return f.ShowMsg(text, kind, icon, &list);
    };
    // A refusal is said; a document gone is said only where the list says so.
    const auto refused = [&](const Outcome<>& r) {
        if (r.kind != Outcome<>::Missing || key.gone == ListStateKey::Gone::Said)
            say(r.message, kIconInformation);
    };
    if (!key.right.isEmpty() && !f.CheckFunctionRight(key.right, f.login().OperatorCode, 1, true, true))
        return;
    const QString document = key.current(list);
    if (document.isEmpty())
        return;
    if (key.refusal)
        if (const Outcome<> r = key.refusal(f, document); !r.ok()) {
            refused(r);
            return;
        }
    if (!key.ask.isEmpty() && say(key.ask, kIconQuestion, kMsgOkCancel) != kAnswerOk) {
        if (key.afterCancel == ListStateKey::AfterCancel::Reloaded)
            list.requestReload();
        return;
    }
    try {
        if (const Outcome<> r = key.change(f, document); !r.ok()) {
            refused(r);
            return;
        }
    } catch (const DbError&) {
        // Only a DbError is turned into the key's failure text; any other exception leaves this
        // function.
        say(key.failed, kIconError);
        return;
    }
    say(key.done, kIconInformation);
    list.requestReload();
}

}   // namespace qorv
