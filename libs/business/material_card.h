#pragma once

// The business library's material card: the shared card Gy_MaterialSet
// (common/windows/materialcard, also the base data library's) with the business library's options
// (new materials only, no auxiliary units, no work-order link). The dispatcher knows it under the
// window name "Gy_MaterialSet" (right "Gy_material_Edit"); the work order window's "新增纸张" opens the
// card of its frame's library itself.

#include <QString>

class QWidget;

namespace qorv {
class LibraryFrame;
namespace ordervale {

// The key and the right under which the dispatcher opens the card.
inline const QString kMaterialCardKey = QStringLiteral("Gy_MaterialSet");
inline const QString kMaterialCardRight = QStringLiteral("Gy_material_Edit");

// The card as the dispatcher makes it (a new material, Ordervale's options).
QWidget* MakeMaterialCard(LibraryFrame& frame);

}   // namespace ordervale
}   // namespace qorv
