// The plugin root of Gatevale: creates the public class QXPublic and runs the
// library start-up for every instance.

#include "libs/permissions/qx_public.h"
#include "common/forms/frame/section_plugin.h"

namespace {

class GatevaleFactory : public qorv::SectionPlugin<&qorv::gatevale::gatevaleFrame, qorv::gatevale::QXPublic>
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QORV_SECTION_LIBRARY_IID)
    Q_INTERFACES(qorv::SectionLibraryFactory)
};

}   // namespace

#include "gatevale_plugin.moc"
