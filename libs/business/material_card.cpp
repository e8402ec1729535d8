#include "libs/business/material_card.h"

#include "common/frame/library_frame.h"
#include "libs/base/gy_material_set.h"
#include "platform/dialogs/dialogs.h"

namespace qorv::ordervale {

QWidget* MakeMaterialCard(LibraryFrame& frame)
{
    return new rootvale::Gy_MaterialSet(frame, rootvale::MaterialCardOptions::forLibrary(Library::Ordervale),
                                        QStringLiteral("1"), QString());
}

bool OpenMaterialCard(LibraryFrame& frame, QWidget* parent)
{
    rootvale::Gy_MaterialSet card(frame, rootvale::MaterialCardOptions::forLibrary(Library::Ordervale),
                                  QStringLiteral("1"), QString(), parent);
    bool saved = false;
    QObject::connect(&card, &rootvale::Gy_MaterialSet::materialSaved, &card, [&saved] { saved = true; });
    execModal(card);
    return saved;
}

} // namespace qorv::ordervale
