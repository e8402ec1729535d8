/*
 * Runs the code lookup in its marking mode and turns the outcome into a code with names, or
 * nothing when none was chosen.
 */
#include "common/forms/pick/pickers.h"

#include "common/forms/lookup/lookup_service.h"

namespace qorv {

std::optional<StaffPick> PickStaff(LibraryFrame& frame, QWidget* parent, const QString& helpCode, const QString& seed)
{
    const LookupResult r = LookupService(frame, parent).showMarked(helpCode, seed, QStringLiteral("004"));
    if (!r.chosen())
        return std::nullopt;
    return StaffPick {r.code, r.names};
}

}   // namespace qorv
