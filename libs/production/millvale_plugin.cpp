// The plugin root of Millvale: creates the public class SCGLPublic and runs
// the library start-up for every instance (InitLibrary, then the production
// options); a failed start-up makes the creation fail with its text.

#include "libs/production/scgl_public.h"
#include "platform/db/connection.h"

#include <QObject>

namespace {

class MillvaleFactory : public QObject, public qorv::SectionLibraryFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QORV_SECTION_LIBRARY_IID)
    Q_INTERFACES(qorv::SectionLibraryFactory)

public:
    std::unique_ptr<qorv::SectionLibrary> create(QString& error) override
    {
        qorv::LibraryFrame& frame = qorv::millvale::millvaleFrame();
        if (!frame.InitLibrary(&error))
            return nullptr;
        if (frame.profile().loadsMrpOptions) {
            try {
                qorv::millvale::LoadMrpOptions(frame);
            } catch (const qorv::DbError& e) {
                error = e.text();
                return nullptr;
            }
        }
        return std::make_unique<qorv::millvale::SCGLPublic>();
    }
};

}   // namespace

#include "millvale_plugin.moc"
