// The plugin root of Ledgervale: creates the public class CWGLYSYFPublic and
// runs the library start-up for every instance; a failed start-up makes the
// creation fail with its text.

#include "libs/finance/cwgl_public.h"
#include "common/forms/frame/section_plugin.h"

namespace {

class LedgervaleFactory
    : public qorv::SectionPlugin<&qorv::ledgervale::ledgervaleFrame, qorv::ledgervale::CWGLYSYFPublic>
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QORV_SECTION_LIBRARY_IID)
    Q_INTERFACES(qorv::SectionLibraryFactory)
};

}   // namespace

#include "ledgervale_plugin.moc"
