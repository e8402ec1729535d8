// The plugin root of Millvale: creates the public class SCGLPublic and runs
// the library start-up for every instance (InitLibrary, then the production
// options); a failed start-up makes the creation fail with its text.

#include "libs/production/scgl_public.h"
#include "common/forms/frame/section_plugin.h"

namespace {

// The further start-up step: the production options, where the profile loads them.
void startMillvale(qorv::LibraryFrame& frame)
{
    if (frame.profile().loadsMrpOptions)
        qorv::millvale::LoadMrpOptions(frame);
}

class MillvaleFactory
    : public qorv::SectionPlugin<&qorv::millvale::millvaleFrame, qorv::millvale::SCGLPublic, &startMillvale>
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QORV_SECTION_LIBRARY_IID)
    Q_INTERFACES(qorv::SectionLibraryFactory)
};

}   // namespace

#include "millvale_plugin.moc"
