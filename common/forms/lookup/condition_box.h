#pragma once

// A lookup opened from the "..." of a query window's condition box.

#include <QString>

class QLineEdit;

namespace qorv {

class LookupService;

// Opens lookup `kind` (`helpCode`) for `box`. A date (kind 1) becomes the box's text; another
// choice puts its name into the box and, with `tagCode`, its code into the box's "Tag". The box
// gets the focus, chosen or not.
void lookupIntoBox(LookupService& lookups, QLineEdit* box, int kind, const QString& helpCode, bool tagCode = true);

}   // namespace qorv
