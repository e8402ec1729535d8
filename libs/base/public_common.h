#pragma once

// Rootvale's public class PublicCommon and its function table.
//
// The shell creates PublicCommon by its class identifier (each opening of a
// base-data function makes a new instance, which runs the library start-up)
// and calls Zxxymk with the function key. The table below lists the 42 keys,
// in the order they are compared, with the window that serves each. Windows
// are built by later parts of the library; until a key has been given its
// window (publicCommonDispatcher().setWindow(key, factory)), the key passes
// the rights check, logs "进入" and ends in the not-finished message.
//
//   qorv::rootvale::publicCommonDispatcher().setWindow("Gy_Department",
//       [](qorv::LibraryFrame& f) { return new Gy_Department(f); });
//   for (const auto& s : qorv::rootvale::baseSetSettings())      // the generic code list
//       qorv::rootvale::publicCommonDispatcher().setWindow(s.key,
//           [s](qorv::LibraryFrame& f) { return new Gy_BaseSet(f, s); });
//   // a list and its query dialog (a QueryableList and a dialog with conditions()):
//   qorv::rootvale::publicCommonDispatcher().setList<Gy_Material, Gy_MaterialQuery>("Gy_Material");

#include "common/forms/frame/function_table.h"
#include "platform/plugins/section_library.h"

#include <QString>
#include <QVector>

namespace qorv::rootvale {

// How a key is served.
enum class Serve {
    Window,        // its own window
    BaseSet,       // the generic code list (or GY_printStyle), settings from baseSetSettings()
    BaseSortSet,   // the generic classification tree, settings from baseSortSetSettings()
    ListQuery,     // a list shown modelessly, then its query dialog modally; its OK loads the list
    NotBuilt,      // no window: not-finished message after the rights check
    NoCheck,       // no window: not-finished message without check or log
};

// The common row (window class "Gy_Material", "Gy_BaseSet" ...; a list's query dialog) and how
// the key is served.
struct FunctionRow : qorv::FunctionRow
{
    Serve serve = Serve::Window;
};

// The 42 keys in the order of comparison.
const QVector<FunctionRow>& functionTable();

// Rootvale's frame and the library-wide dispatcher built from functionTable().
LibraryFrame& rootvaleFrame();
SectionDispatcher& publicCommonDispatcher();
// Gives the material list its card (Gy_MaterialSet, modal; a save reloads
// the list). The dispatcher does so when it is built.
void installMaterialCardOpener();

class PublicCommon : public SectionLibrary
{
public:
    void Zxxymk(const QString& gnsy) override;
};

}   // namespace qorv::rootvale
