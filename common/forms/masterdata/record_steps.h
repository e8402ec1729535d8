#pragma once

// Stepping through a list of records with the keys "first" (首条/首张),
// "prev", "next" and "last": where a step leads among the records of a
// list, a card or a list of codes. A step that would run past an end stays
// on the end and says it did not move: the window then shows the record
// again or does nothing, as it has it.
//
//   const RecordStep s = stepRecord(RecordStepKey::Next, pos, int(codes.size()));
//   if (s.moved) show(codes.at(s.position));

#include <QString>

#include <optional>

namespace qorv {

enum class RecordStepKey { First, Previous, Next, Last };

struct RecordStep
{
    int position = -1;    // the record to stand on; -1 when there is none
    bool moved = false;   // false: no records, or a step past an end
};

// The key of a toolbar name ("first", "prev", "next", "last"); none for any other.
std::optional<RecordStepKey> recordStepKey(const QString& name);

// First and last lead to the first and last record; previous and next one
// record back or on from `current`, and past an end to that end, unmoved.
RecordStep stepRecord(RecordStepKey key, int current, int count);

}   // namespace qorv
