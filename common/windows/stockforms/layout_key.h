#pragma once

// The stock windows name a line cell, in their rules, options and reads of the grid, by its
// layout key written as a literal: key("008").

#include <QString>

namespace qorv {

// The layout key `k` ("001") as the grid and the line rules take it.
inline QString key(const char* k) { return QString::fromLatin1(k); }

}   // namespace qorv
