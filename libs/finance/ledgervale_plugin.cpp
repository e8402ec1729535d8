// The plugin root of Ledgervale: creates the public class CWGLYSYFPublic and
// runs the library start-up for every instance; a failed start-up makes the
// creation fail with its text.

#include "libs/finance/cwgl_public.h"

#include <QObject>

namespace {

class LedgervaleFactory : public QObject, public qorv::SectionLibraryFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QORV_SECTION_LIBRARY_IID)
    Q_INTERFACES(qorv::SectionLibraryFactory)

public:
    std::unique_ptr<qorv::SectionLibrary> create(QString& error) override
    {
        qorv::LibraryFrame& frame = qorv::ledgervale::ledgervaleFrame();
        if (!frame.InitLibrary(&error))
            return nullptr;
        return std::make_unique<qorv::ledgervale::CWGLYSYFPublic>();
    }
};

}   // namespace

#include "ledgervale_plugin.moc"
