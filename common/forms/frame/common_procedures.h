#pragma once

// Small procedures of the common module block that Keepdesk and the libraries
// share. (The column widths' "默认列宽" is restoreGridColWidths of
// common/forms/layout/grid_layout.h; a library passes its profile's
// restoreFailedText as the failure text.)
//
//   // The sections in use as "<number> <name>", item data "@" + section code.
//   qorv::FillSysCodeCombo(combo, conn);
//
// The next free numeric code, NextNumericCode, is a statement of the frame's
// data services (common/documents/frame/frame_services.h).

#include <QString>

class QComboBox;

namespace qorv {

class Connection;

// Fills `combo` with the sections in use (gy_syscode, isuse = 1, by number):
// text "<sysnumb> <sysname>", item data "@" + syscode, all trimmed. The combo
// is made read-only. An error ends the filling silently; the items added so
// far stay.
void FillSysCodeCombo(QComboBox& combo, Connection& conn);

}   // namespace qorv
