/*
 * Creates the shared material card with Ordervale's options and passes it no parent, so its
 * lifetime is the caller's concern.
 */
#include "libs/business/material_card.h"

#include "common/forms/frame/library_frame.h"
#include "common/windows/materialcard/gy_material_set.h"

namespace qorv::ordervale {

QWidget* MakeMaterialCard(LibraryFrame& frame)
{
    return new Gy_MaterialSet(frame, MaterialCardOptions::forLibrary(Library::Ordervale), QStringLiteral("1"),
                              QString());
}

}   // namespace qorv::ordervale
