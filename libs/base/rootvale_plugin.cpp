// The plugin root of Rootvale: creates the public class PublicCommon and runs
// the library start-up for every instance; a failed start-up makes the
// creation fail with its text.

#include "libs/base/public_common.h"

#include <QObject>

namespace {

class RootvaleFactory : public QObject, public qorv::SectionLibraryFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QORV_SECTION_LIBRARY_IID)
    Q_INTERFACES(qorv::SectionLibraryFactory)

public:
    std::unique_ptr<qorv::SectionLibrary> create(QString& error) override
    {
        qorv::LibraryFrame& frame = qorv::rootvale::rootvaleFrame();
        if (!frame.InitLibrary(&error))
            return nullptr;
        return std::make_unique<qorv::rootvale::PublicCommon>();
    }
};

}   // namespace

#include "rootvale_plugin.moc"
