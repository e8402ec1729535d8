#include "libs/production/frm_scrbxzbj.h"

#include "libs/production/scgl_public.h"

#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/hand_over.h"

namespace qorv::millvale {

bool ChooseWorkOrderComponent(LibraryFrame& frame, HandOver& handOver, QWidget* parent)
{
    handOver.code.clear();
    handOver.name.clear();
    const std::optional<QString> part =
        PickWorkOrderPart(frame.connection(), millvaleState().PartPickerWorkOrder.trimmed(), parent);
    handOver.code = part.value_or(QString());
    handOver.name = handOver.code;
    return part.has_value();
}

void UseComponentChooser(LibraryFrame& frame)
{
    frame.setOwnLookupWindow(
        [&frame](const QString&, HandOver& handOver) { return ChooseWorkOrderComponent(frame, handOver); });
}

}   // namespace qorv::millvale
