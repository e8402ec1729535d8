/*
 * Connects the production function keys to their windows and holds the values those windows share.
 * A key arrives in Zxxymk and goes to one dispatcher, which is built on first use: the function
 * table is loaded into it, two kinds of row get a value to set beforehand, and then the window
 * classes are attached by key. The shared values live in millvaleState(), where the start-up puts
 * the production type and the windows leave the current work order for one another.
 */
#include "libs/production/scgl_public.h"
#include "libs/production/daily_record_lists.h"
#include "libs/production/frm_scrbxzbj.h"
#include "libs/production/inspection/ws_solid_product_input.h"
#include "libs/production/inspection/ws_solid_product_list.h"
#include "libs/production/production_plan.h"
#include "libs/production/production_rows.h"
#include "libs/production/workshop.h"
#include "libs/production/work_order_windows.h"

#include "common/forms/lookup/lookup_service.h"
#include "common/windows/outsourcing/outsourcing_lists.h"
#include "platform/db/record_set.h"

namespace qorv::millvale {

namespace {

// The follow-up window decides the show mode: "scgl_scdd" names frmGDCXTJ and is modeless, while
// "scgl_scrblr" passes "" and is modal. followUp is dereferenced, so a row without one passes ""
// and not a null pointer.
FunctionRow row(const char* key, const char* window, const char* followUp, const char* caption,
                Before before = Before::Nothing, const char* rightsKey = "")
{
    FunctionRow r =
        functionRow<FunctionRow>(key, window, *followUp ? ShowMode::Modeless : ShowMode::Modal, rightsKey, followUp);
    r.caption = QString::fromUtf8(caption);
    r.before = before;
    return r;
}

}   // namespace

const QVector<FunctionRow>& functionTable()
{
    // The two summaries open under the right of the daily production report.
    static const QVector<FunctionRow> rows = {
        row("scgl_scdd", "frmGDSelect", "frmGDCXTJ", "生产计划", Before::PlanMode),
        row("scgl_scpd", "Gy_Department", "frmCJCXTJ", "生产车间"),
        row("scgl_xjscgd", "frmGDSelecta", "frmGDCXTJa", "工单查询"),
        row("scgl_wxjh", "frmWXDCX", "frmWXDCXTJ", "外协查询"),
        row("scgl_cpbjdlr", "WS_SolidProductInput", "", "", Before::NewDocument),
        row("scgl_cpbjlb", "WS_SolidProductList", "WS_SolidProductQuery", ""),
        row("scgl_scrblr", "FrmDayRepot", "", "生产日报"),
        row("scgl_scrbcx", "frmSCRBB", "", ""),
        row("scgl_scslhz", "frmSCSLHZCX", "", "生产数量汇总查询", Before::Nothing, "scgl_scrbcx"),
        row("scgl_jjtchz", "frmJTGZYJHZ", "", "计件提成汇总查询", Before::Nothing, "scgl_scrbcx"),
    };
    return rows;
}

MillvaleState& millvaleState()
{
    static MillvaleState state;   // lives as long as the library
    return state;
}

LibraryFrame& millvaleFrame() { return LibraryFrame::of(Library::Millvale); }

SectionDispatcher& scglDispatcher()
{
    // The lambda runs once, on the first call. Nothing called inside it may call scglDispatcher()
    // again, because re-entering the initialisation of a local static is undefined behaviour.
    static SectionDispatcher* dispatcher = [] {
        auto* d = new SectionDispatcher(millvaleFrame());   // lives as long as the library
        addFunctionTable(*d, functionTable(), [](const FunctionRow& r, DispatchEntry& e) {
            // The value is set once the right is granted, before the windows are made (the
            // windows read it when they load).
            if (r.before == Before::PlanMode) {
                e.precondition = [](LibraryFrame&) {
                    millvaleState().OrderEntryMode = QStringLiteral("2");
                    return true;
                };
            } else if (r.before == Before::NewDocument) {
                e.precondition = [](LibraryFrame& f) {
                    f.handOver().openMode = QStringLiteral("1");
                    return true;
                };
            }
        });
        // Windows are attached by key, so these calls need not follow the order of the table; a
        // key spelt differently from its row would not reach that row.
        d->setList<frmGDSelecta, frmGDCXTJa>(QStringLiteral("scgl_xjscgd"));
        d->setList<frmGDSelect, frmGDCXTJ>(QStringLiteral("scgl_scdd"));
        d->setList<Gy_Department, frmCJCXTJ>(QStringLiteral("scgl_scpd"));
        addDailyRecordWindows(*d);
        d->setList<OutsourcingList<OutsourcingListKind::Lines>, OutsourcingQuery<OutsourcingListKind::Lines>>(
            QStringLiteral("scgl_wxjh"));
        d->setEntryWindow<WS_SolidProductInput>(QStringLiteral("scgl_cpbjdlr"));
        d->setList<WS_SolidProductList, WS_SolidProductQuery>(QStringLiteral("scgl_cpbjlb"));
        // Lookups of kind 2 (header boxes and grid cells) open the component chooser.
        UseComponentChooser(millvaleFrame());
        return d;
    }();
    return *dispatcher;
}

void LoadMrpOptions(LibraryFrame& frame)
{
    const RecordSet rs = mrpProductionType(frame.connection());
    if (!rs.isEmpty())
        millvaleState().ProductionType = rs.first().string("ItemValue").trimmed();
}

void ShowProductionHelp(LibraryFrame& frame, int kind, const QString& helpCode, const QString& startText,
                        QWidget* parent)
{
    // The component chooser takes its start text from the hand-over's seed, so the seed is set
    // before the call; helpCode is not used for this kind. The caller must have set
    // PartPickerWorkOrder by then. The return keeps the general lookup from opening as well.
    if (kind == 2) {
        frame.handOver().seed = startText;
        ChooseWorkOrderComponent(frame, frame.handOver(), parent);
        return;
    }
    LookupService(frame, parent).ShowHelpForm(kind, helpCode, startText);
}

void SCGLPublic::Zxxymk(const QString& gnsy) { scglDispatcher().Zxxymk(gnsy); }

}   // namespace qorv::millvale
