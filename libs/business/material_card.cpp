#include "libs/business/material_card.h"

#include "common/frame/library_frame.h"
#include "common/materialcard/gy_material_set.h"
#include "platform/dialogs/dialogs.h"

namespace qorv::ordervale {

QWidget* MakeMaterialCard(LibraryFrame& frame)
{
    return new Gy_MaterialSet(frame, MaterialCardOptions::forLibrary(Library::Ordervale), QStringLiteral("1"),
                              QString());
}

bool OpenMaterialCard(LibraryFrame& frame, QWidget* parent)
{
    Gy_MaterialSet card(frame, MaterialCardOptions::forLibrary(Library::Ordervale), QStringLiteral("1"), QString(),
                        parent);
    bool saved = false;
    QObject::connect(&card, &Gy_MaterialSet::materialSaved, &card, [&saved] { saved = true; });
    execModal(card);
    return saved;
}

} // namespace qorv::ordervale
