/*
 * Overlays a window's identity and refusal texts on a given set of master-data settings and
 * returns the result. A table pairs each settings member with its text, so one loop does all the
 * copying.
 */
#include "common/forms/masterdata/base_data_settings.h"

#include <utility>

namespace qorv {

MasterDataSettings baseDataSettings(const BaseDataIdentity& identity, const RecordRefusals& refusals,
                                    MasterDataSettings from)
{
    const std::pair<QString MasterDataSettings::*, const char*> texts[] = {
        {&MasterDataSettings::formKey, identity.formKey},
        {&MasterDataSettings::reportTitle, identity.reportTitle},
        {&MasterDataSettings::editRightKey, identity.editRight},
        {&MasterDataSettings::codeMessage, refusals.codeTaken},
        {&MasterDataSettings::nameMessage, refusals.nameTaken},
        {&MasterDataSettings::inUseMessage, refusals.inUse},
        {&MasterDataSettings::deleteErrorMessage, refusals.deleteFailed},
    };
    // A null or empty text is skipped, so the value already in `from` survives.
    for (const auto& [field, text] : texts)
        if (text && *text)
            from.*field = QString::fromUtf8(text);
    return from;
}

}   // namespace qorv
