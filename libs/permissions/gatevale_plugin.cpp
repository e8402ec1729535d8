// The plugin root of Gatevale: creates the public class QXPublic and runs the
// library start-up for every instance.

#include "libs/permissions/qx_public.h"

#include <QObject>

namespace {

class GatevaleFactory : public QObject, public qorv::SectionLibraryFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QORV_SECTION_LIBRARY_IID)
    Q_INTERFACES(qorv::SectionLibraryFactory)

public:
    std::unique_ptr<qorv::SectionLibrary> create(QString& error) override
    {
        qorv::LibraryFrame& frame = qorv::gatevale::gatevaleFrame();
        if (!frame.InitLibrary(&error))
            return nullptr;
        return std::make_unique<qorv::gatevale::QXPublic>();
    }
};

}   // namespace

#include "gatevale_plugin.moc"
