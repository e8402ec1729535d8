// Until the stored-layout reports are built their print says the function is not finished.
#include "common/workorder/work_order_entry_points.h"

#include "common/frame/library_frame.h"
#include "platform/dialogs/dialogs.h"

namespace qorv {

void PrintWorkOrder(LibraryFrame &frame, const QString &, WorkOrderReport, QWidget *parent)
{
    frame.ShowMsg(frame.profile().notFinishedText, kMsgOk, frame.profile().notFinishedIcon, parent);
}

} // namespace qorv
