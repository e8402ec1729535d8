// The plugin root of Stockvale: creates the public class CKPublic and runs
// the library start-up (login values, connection, period, number formats
// and the warehouse options) for every instance; a failed start-up makes
// the creation fail with its text.

#include "libs/warehouse/ck_public.h"

#include <QObject>

namespace {

class StockvaleFactory : public QObject, public qorv::SectionLibraryFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QORV_SECTION_LIBRARY_IID)
    Q_INTERFACES(qorv::SectionLibraryFactory)

public:
    std::unique_ptr<qorv::SectionLibrary> create(QString& error) override
    {
        qorv::LibraryFrame& frame = qorv::stockvale::stockvaleFrame();
        if (!frame.InitLibrary(&error))
            return nullptr;
        return std::make_unique<qorv::stockvale::CKPublic>();
    }
};

}   // namespace

#include "stockvale_plugin.moc"
