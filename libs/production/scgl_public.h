#pragma once

// Millvale's public class SCGLPublic and its function table.
//
// The shell creates SCGLPublic by its class identifier for every opening of a
// production function (the creation runs the library start-up and then
// LoadMrpOptions) and calls Zxxymk with the function key. The table lists the
// ten keys in the order they are compared, each with the right it opens under,
// the value set before its windows and the windows it shows. The windows
// belong to later parts of the library; until a key has been given its window,
// it passes the rights check, logs "进入" and ends in the not-finished message:
//
//   qorv::millvale::scglDispatcher().setList<frmGDSelecta, frmGDCXTJa>("scgl_xjscgd");
//   qorv::millvale::scglDispatcher().setWindow("scgl_scrblr",
//       [](qorv::LibraryFrame& f) { return new FrmDayRepot(f); });
//
// The production forms open their lookups through ShowProductionHelp: kind 0
// the code lookup, 1 the calendar (the production build, with its time
// picker), 2 the library's own chooser (the daily record's component chooser
// frmSCRBXZBJ, which the dispatcher also gives the frame as its own lookup
// window, so header boxes of lookup kind 2 open it); the answer comes back in
// the frame's hand-over values (code, name), empty when nothing was chosen.

#include "common/forms/frame/function_table.h"
#include "platform/plugins/section_library.h"

#include <QString>
#include <QVector>

class QWidget;

namespace qorv::millvale {

// What a key sets before its windows are made.
enum class Before {
    Nothing,
    PlanMode,      // OrderEntryMode = "2": the work-order forms run for the production plan
    NewDocument,   // the hand-over's opening state = "1": the entry form starts a new document
};

// The common row (a window with a query dialog is shown modelessly with the dialog modal over
// it; a window without one is modal) and what is set before the windows are made.
struct FunctionRow : qorv::FunctionRow
{
    Before before = Before::Nothing;
};

// The ten keys in the order of comparison.
const QVector<FunctionRow>& functionTable();

// The library-wide values of Millvale beyond the common hand-over values.
struct MillvaleState
{
    // The role the work-order forms run in: "0" idle, "1" a new work order,
    // "2" the work order in CurrentOrderNo (or the production plan's view).
    QString OrderEntryMode;
    QString CurrentOrderNo;
    // The work order whose components the component chooser lists (the daily production
    // record sets it before its kind-2 lookup).
    QString PartPickerWorkOrder;
    // The production option Mrp_ProType, trimmed; read by the start-up only.
    QString ProductionType;
};
MillvaleState& millvaleState();

// Millvale's frame and the library-wide dispatcher built from functionTable().
LibraryFrame& millvaleFrame();
SectionDispatcher& scglDispatcher();

// The start-up step after InitLibrary: the option whose SystemCode is "Mrp"
// and whose ItemCode is "Mrp_ProType" (trimmed, any letter case) gives ProductionType,
// trimmed; without such a row ProductionType keeps its value. Throws DbError.
void LoadMrpOptions(LibraryFrame& frame);

// The lookups of the production forms: kind 0 the code lookup on `helpCode`,
// 1 the calendar, 2 the component chooser of PartPickerWorkOrder, any other
// kind nothing. The hand-over's code and name hold the answer afterwards,
// both empty when nothing was chosen.
void ShowProductionHelp(LibraryFrame& frame, int kind, const QString& helpCode, const QString& startText,
                        QWidget* parent = nullptr);

class SCGLPublic : public SectionLibrary
{
public:
    void Zxxymk(const QString& gnsy) override;
};

}   // namespace qorv::millvale
