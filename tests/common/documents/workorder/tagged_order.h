#pragma once

// The change the order family's race tests save from each workstation: a tag of its own in the
// header and in every line, and one step more, so the stored order tells whose save was written.

#include "common/documents/workorder/work_order.h"

#include <QString>

namespace qorv::test {

// Puts `tag` in the customer name and in every material and step name, and repeats the first step.
inline void tagOrder(WorkOrder& wo, const QString& tag)
{
    wo.header.khmc = tag;
    for (MaterialLine& m : wo.materials)
        m.wlmc = tag;
    for (StepLine& s : wo.steps)
        s.gxmc = tag;
    wo.steps.append(wo.steps.first());
}

}   // namespace qorv::test
