#pragma once

// The root object of a section library's plugin: `create()` runs the library start-up on the
// library's frame (InitLibrary, then the library's own further step where it has one) and makes
// its public class; a failed start-up makes the creation fail with its text (a DbError of the
// further step with the error's text).
//
//   class MillvaleFactory : public qorv::SectionPlugin<&millvaleFrame, SCGLPublic, &startUp>
//   {
//       Q_OBJECT
//       Q_PLUGIN_METADATA(IID QORV_SECTION_LIBRARY_IID)
//       Q_INTERFACES(qorv::SectionLibraryFactory)
//   };

#include "common/forms/frame/library_frame.h"
#include "platform/db/db_error.h"
#include "platform/plugins/section_library.h"

#include <QObject>

#include <memory>

namespace qorv {

template <LibraryFrame& (*Frame)(), class Public, void (*StartUp)(LibraryFrame&) = nullptr>
class SectionPlugin : public QObject, public SectionLibraryFactory
{
public:
    std::unique_ptr<SectionLibrary> create(QString& error) override
    {
        LibraryFrame& frame = Frame();
        if (!frame.InitLibrary(&error))
            return nullptr;
        if constexpr (StartUp != nullptr) {
            try {
                StartUp(frame);
            } catch (const DbError& e) {
                error = e.text();
                return nullptr;
            }
        }
        return std::make_unique<Public>();
    }
};

}   // namespace qorv
