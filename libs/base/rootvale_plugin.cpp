// The plugin root of Rootvale: creates the public class PublicCommon and runs
// the library start-up for every instance; a failed start-up makes the
// creation fail with its text.

#include "libs/base/public_common.h"
#include "common/forms/frame/section_plugin.h"

namespace {

class RootvaleFactory : public qorv::SectionPlugin<&qorv::rootvale::rootvaleFrame, qorv::rootvale::PublicCommon>
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QORV_SECTION_LIBRARY_IID)
    Q_INTERFACES(qorv::SectionLibraryFactory)
};

}   // namespace

#include "rootvale_plugin.moc"
