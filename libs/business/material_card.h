#pragma once

// The business library's material card: the shared card Gy_MaterialSet
// (common/materialcard, also the base data library's) with the business library's options (new materials only, no
// auxiliary units, no work-order link). A business window's button "新增纸张"
// opens it with OpenMaterialCard (the work order window, shared with the
// production library, opens the card of its frame's library itself); the
// dispatcher knows it under the window name "Gy_MaterialSet" (right
// "Gy_material_Edit").
//
//   if (qorv::ordervale::OpenMaterialCard(frame, this)) reloadPaperLookups();

#include <QString>

class QWidget;

namespace qorv {
class LibraryFrame;
namespace ordervale {

// The key and the right under which the dispatcher opens the card.
inline const QString kMaterialCardKey = QStringLiteral("Gy_MaterialSet");
inline const QString kMaterialCardRight = QStringLiteral("Gy_material_Edit");

// Shows the card modally for new materials; true when at least one material
// was saved while it was open.
bool OpenMaterialCard(LibraryFrame& frame, QWidget* parent = nullptr);

// The card as the dispatcher makes it (a new material, Ordervale's options).
QWidget* MakeMaterialCard(LibraryFrame& frame);

} // namespace ordervale
} // namespace qorv
