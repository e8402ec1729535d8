// The plugin root of Buyvale: creates the public class CGPublic and runs the
// library start-up for every instance; a failed start-up makes the creation
// fail with its text.

#include "libs/purchasing/cg_public.h"
#include "common/forms/frame/section_plugin.h"

namespace {

class BuyvaleFactory : public qorv::SectionPlugin<&qorv::buyvale::buyvaleFrame, qorv::buyvale::CGPublic>
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QORV_SECTION_LIBRARY_IID)
    Q_INTERFACES(qorv::SectionLibraryFactory)
};

}   // namespace

#include "buyvale_plugin.moc"
