#pragma once

// The production library's use of the component chooser frmSCRBXZBJ (common/forms/pick): it lists the
// components of the work order in MillvaleState::PartPickerWorkOrder (the daily production record
// puts its work order there) and hands the chosen name back as the lookup's code and name. The
// library's kind-2 lookups open it (ShowProductionHelp, header boxes whose lookup kind is 2).
//
//   millvaleState().PartPickerWorkOrder = workOrderBox->text();
//   ShowProductionHelp(frame, 2, QString(), QString(), this);
//   if (!frame.handOver().code.isEmpty()) partCell = frame.handOver().code;

#include "common/forms/pick/part_picker.h"

namespace qorv {
class LibraryFrame;
struct HandOver;

namespace millvale {

using qorv::frmSCRBXZBJ;

// Opens the chooser for the library's current PartPickerWorkOrder on the frame's connection.
// The hand-over's code and name are emptied first and both receive the chosen name; true when
// a name was chosen.
bool ChooseWorkOrderComponent(LibraryFrame& frame, HandOver& handOver, QWidget* parent = nullptr);

// Makes the chooser the kind-2 lookup of `frame` (the production library's own window).
void UseComponentChooser(LibraryFrame& frame);

}   // namespace millvale
}   // namespace qorv
