#pragma once

// The message box's icon of the icon a data layer chose for its answer (OutcomeIcon,
// common/documents/docstate/outcome.h): the layer says what kind of answer it gives, the window
// that says it picks the box's icon here. Header only.
//
//   frame.ShowMsg(r.message, kMsgOk, msgIcon(r.icon));

#include "common/documents/docstate/outcome.h"
#include "platform/dialogs/dialogs.h"

namespace qorv {

constexpr MsgIcon msgIcon(OutcomeIcon icon)
{
    switch (icon) {
    case OutcomeIcon::Error: return kIconError;
    case OutcomeIcon::Warning: return kIconWarning;
    case OutcomeIcon::Information: return kIconInformation;
    }
    return kIconError;
}

}   // namespace qorv
