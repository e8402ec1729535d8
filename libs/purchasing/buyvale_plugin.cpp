// The plugin root of Buyvale: creates the public class CGPublic and runs the
// library start-up for every instance; a failed start-up makes the creation
// fail with its text.

#include "libs/purchasing/cg_public.h"

#include <QObject>

namespace {

class BuyvaleFactory : public QObject, public qorv::SectionLibraryFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QORV_SECTION_LIBRARY_IID)
    Q_INTERFACES(qorv::SectionLibraryFactory)

public:
    std::unique_ptr<qorv::SectionLibrary> create(QString& error) override
    {
        qorv::LibraryFrame& frame = qorv::buyvale::buyvaleFrame();
        if (!frame.InitLibrary(&error))
            return nullptr;
        return std::make_unique<qorv::buyvale::CGPublic>();
    }
};

}   // namespace

#include "buyvale_plugin.moc"
