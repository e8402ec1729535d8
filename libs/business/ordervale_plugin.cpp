// The plugin root of Ordervale: creates the public class YWGLPublic and runs
// the library start-up for every instance; a failed start-up makes the
// creation fail with its text.

#include "libs/business/yw_public.h"

#include <QObject>

namespace {

class OrdervaleFactory : public QObject, public qorv::SectionLibraryFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QORV_SECTION_LIBRARY_IID)
    Q_INTERFACES(qorv::SectionLibraryFactory)

public:
    std::unique_ptr<qorv::SectionLibrary> create(QString& error) override
    {
        qorv::LibraryFrame& frame = qorv::ordervale::ordervaleFrame();
        if (!frame.InitLibrary(&error))
            return nullptr;
        return std::make_unique<qorv::ordervale::YWGLPublic>();
    }
};

}   // namespace

#include "ordervale_plugin.moc"
