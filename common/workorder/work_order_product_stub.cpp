// Until product generation, receipts and the product name lookup are built they do nothing
// but say so.
#include "common/workorder/work_order_entry_points.h"

#include "common/frame/library_frame.h"
#include "platform/dialogs/dialogs.h"

#include <stdexcept>

namespace qorv {

QString GenerateWorkOrderProduct(Connection &, const QString &)
{
    throw std::runtime_error("product generation not finished");
}

void OpenWorkOrderReceipts(LibraryFrame &frame, const QString &, QWidget *parent)
{
    frame.ShowMsg(frame.profile().notFinishedText, kMsgOk, frame.profile().notFinishedIcon, parent);
}

std::optional<ProductNamePick> PickProductName(LibraryFrame &, const QString &, const QString &, QWidget *)
{
    return std::nullopt;
}

} // namespace qorv
