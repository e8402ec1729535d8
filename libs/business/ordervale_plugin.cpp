// The plugin root of Ordervale: creates the public class YWGLPublic and runs
// the library start-up for every instance; a failed start-up makes the
// creation fail with its text.

#include "libs/business/yw_public.h"
#include "common/forms/frame/section_plugin.h"

namespace {

class OrdervaleFactory : public qorv::SectionPlugin<&qorv::ordervale::ordervaleFrame, qorv::ordervale::YWGLPublic>
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QORV_SECTION_LIBRARY_IID)
    Q_INTERFACES(qorv::SectionLibraryFactory)
};

}   // namespace

#include "ordervale_plugin.moc"
