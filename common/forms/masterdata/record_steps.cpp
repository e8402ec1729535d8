/*
 * Turns a toolbar name into a step key and works out from plain integers where that step lands.
 * Nothing is kept between calls, so the caller holds the position.
 */
#include "common/forms/masterdata/record_steps.h"

#include <algorithm>

namespace qorv {

std::optional<RecordStepKey> recordStepKey(const QString& name)
{
    if (name == QLatin1String("first"))
        return RecordStepKey::First;
    if (name == QLatin1String("prev"))
        return RecordStepKey::Previous;
    if (name == QLatin1String("next"))
        return RecordStepKey::Next;
    if (name == QLatin1String("last"))
        return RecordStepKey::Last;
    return std::nullopt;
}

RecordStep stepRecord(RecordStepKey key, int current, int count)
{
    if (count <= 0)
        return {};
    const int last = count - 1;
    switch (key) {
    case RecordStepKey::First: return {0, true};
    case RecordStepKey::Last: return {last, true};
    case RecordStepKey::Previous:
        if (current - 1 < 0)
            return {0, false};
        // Catches a position left beyond a list that has become shorter: current 9 with 5 records
        // steps back to 4, the last one.
        return {std::min(current - 1, last), true};
    case RecordStepKey::Next:
        if (current + 1 > last)
            return {last, false};
        return {std::max(current + 1, 0), true};
    }
    return {};
}

}   // namespace qorv
