/*
 * Runs a window's save step and tells the user how it went, returning true only when the step
 * threw nothing.
 */
#include "common/forms/frame/plain_save_answer.h"

#include "common/forms/frame/library_frame.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"

#include <QWidget>

namespace qorv {

bool plainSaveAnswer(LibraryFrame& frame, QWidget* window, const std::function<void()>& save, QWidget* focus,
                     const char* logAs)
{
    try {
        save();
    } catch (const DbError& e) {
        // The box shows a fixed text; the database's own message goes to the log, and only when
        // logAs is given.
        if (logAs)
            qWarning("%s not saved: %s", logAs, qPrintable(e.text()));
        frame.ShowMsg(plainSaveFailedText, kMsgOk, kIconError, window);
        return false;
    }
    frame.ShowMsg(QStringLiteral("保存完毕!"), kMsgOk, kIconInformation, window);
    // A disabled widget cannot take the focus, so it is left where it is.
    if (focus && focus->isEnabled())
        focus->setFocus();
    return true;
}

}   // namespace qorv
