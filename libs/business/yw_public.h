#pragma once

// Ordervale's public class YWGLPublic and its function table.
//
// The shell creates YWGLPublic by its class identifier (each opening of a
// business function makes a new instance, which runs the library start-up)
// and calls Zxxymk with the function key. The table below lists the 18 keys
// in the order they are compared, the right each is opened under, what the
// window is told before it loads and the windows it shows. The windows are
// built by later parts of the library; until a key has been given its
// window (ywglDispatcher().setWindow(key, factory)), the key passes the
// rights check, logs "进入" and ends in the not-finished message.
//
//   qorv::ordervale::ywglDispatcher().setWindow("ywgl_printGD",
//       [](qorv::LibraryFrame& f) { return new frmGongDan(f); });   // reads handOver().openMode == "1"
//   for (const auto& s : qorv::ordervale::categorySettings())      // the customer category editor
//       qorv::ordervale::ywglDispatcher().setWindow(s.key,
//           [s](qorv::LibraryFrame& f) { return new Gy_BaseSortSet(f, s); });
//   qorv::ordervale::ywglDispatcher().setList<frmGDSelect, frmGDCXTJ>("ywgl_gdcx");

#include "common/forms/frame/function_table.h"
#include "platform/plugins/section_library.h"

#include <QString>
#include <QVector>

namespace qorv::ordervale {

// What the dispatcher tells a window before it loads.
enum class HandOverKind {
    None,
    OrderOpenMode,   // the order entry forms: open empty for a new order ("1")
    EntryOpenMode,   // the survey, feedback and delivery note entries: a new document ("1")
    Category,        // the category editor: its settings and page-setup code
};

// The common row (key, rights key, window, a list's query dialog, show mode; the open-mode
// kinds set newDocument) and what the window is told before it loads.
struct FunctionRow : qorv::FunctionRow
{
    HandOverKind handOver = HandOverKind::None;
};

// The 18 keys in the order of comparison.
const QVector<FunctionRow>& functionTable();

// Ordervale's frame and the library-wide dispatcher built from functionTable().
LibraryFrame& ordervaleFrame();
SectionDispatcher& ywglDispatcher();

class YWGLPublic : public SectionLibrary
{
public:
    void Zxxymk(const QString& gnsy) override;
};

}   // namespace qorv::ordervale
