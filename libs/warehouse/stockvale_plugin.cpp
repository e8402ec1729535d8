// The plugin root of Stockvale: creates the public class CKPublic and runs
// the library start-up (login values, connection, period, number formats
// and the warehouse options) for every instance; a failed start-up makes
// the creation fail with its text.

#include "libs/warehouse/ck_public.h"
#include "common/forms/frame/section_plugin.h"

namespace {

class StockvaleFactory : public qorv::SectionPlugin<&qorv::stockvale::stockvaleFrame, qorv::stockvale::CKPublic>
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QORV_SECTION_LIBRARY_IID)
    Q_INTERFACES(qorv::SectionLibraryFactory)
};

}   // namespace

#include "stockvale_plugin.moc"
