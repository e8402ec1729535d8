/*
 * Builds the table of finance functions and the one dispatcher that opens their windows. The table
 * says which key is checked for rights and how its windows are shown, and the dispatcher adds the
 * classes that are created for it. Zxxymk passes the function key on to that dispatcher, which is
 * built at the first call and shared by later ones.
 */
#include "libs/finance/cwgl_public.h"

#include "libs/finance/commission/commission.h"
#include "libs/finance/receivables.h"
#include "libs/finance/statements/statements.h"
#include "libs/finance/supplier_settlement.h"

#include "common/windows/outsourcing/outsourcing_lists.h"

namespace qorv::ledgervale {

namespace {

// A key opens its result list modelessly with the list's query-condition dialog modally over
// it, or, without a list, that window alone modally. A rights key equal to the key is the key.
FunctionRow row(const char* key, const char* rightsKey, const char* list, const char* window)
{
    // An empty rights key stands for the function's own key: CWGL_gdjs passes "", while CWGL_gdsk
    // passes CWGL_gdjsqx and is opened under that right.
    const char* checked = qstrcmp(key, rightsKey) == 0 ? "" : rightsKey;
    // An empty list name, as for CWGL_yjkh, selects the single modal window; the pointer itself
    // must not be null, since its first character is read.
    return *list ? listRow(key, list, window, checked) : functionRow(key, window, ShowMode::Modal, checked);
}

}   // namespace

const QVector<FunctionRow>& functionTable()
{
    static const QVector<FunctionRow> rows = {
        row("CWGL_gdjs", "CWGL_gdjs", "frmGDSelect", "frmGDCXTJ"),
        row("CWGL_gdsk", "CWGL_gdjsqx", "frmGDskSelect", "frmGDskCXTJ"),
        row("CWGL_gdskhzb", "CWGL_gdjsqx", "frmGDskhzSelect", "frmGDskhzCXTJ"),
        row("CWGL_wxfkgl", "CWGL_wxfkgl", "frmWXDCX", "frmWXDCXTJ"),
        row("CWGL_wxfkcx", "CWGL_wxfk", "frmWXFKSelect", "frmWXFKCXTJ"),
        row("CWGL_wxhzb", "CWGL_wxfk", "frmWXFKhzSelect", "frmWXFKhzCXTJ"),
        row("CWGL_cgfk", "CWGL_cgfk", "KF_FrmStockInList", "KF_FrmStockInQuery"),
        row("CWGL_cgfkcx", "CWGL_gysjsycxqx", "frmGYSskSelect", "frmGYSskCXTJ"),
        row("CWGL_cgfktj", "CWGL_gysjsycxqx", "frmGYSskhzSelect", "frmGYSskhzCXTJ"),
        row("CWGL_yjkh", "CWGL_yjkh", "", "frmYJKHBZ"),
        row("CWGL_ywyyjkh", "CWGL_ywyyjkh", "frmYWYYJKHLB", "frmYWYKHCXTJ"),
        row("CWGL_lrfxb", "CWGL_lrfxb", "frmLRFXB", "frmLRFXBCXTJ"),
    };
    return rows;
}

LibraryFrame& ledgervaleFrame() { return LibraryFrame::of(Library::Ledgervale); }

SectionDispatcher& cwglDispatcher()
{
    // The lambda runs once, at the first call, and the dispatcher is not deleted afterwards. The
    // table's twelve keys are matched here by eleven lists and one window, so a new key needs both
    // a row in functionTable() and an entry here; with the row alone it has no window class to
    // open.
    static SectionDispatcher* dispatcher = [] {
        auto* d = new SectionDispatcher(ledgervaleFrame());   // lives as long as the library
        addFunctionTable(*d, functionTable());
        d->setList<frmGDSelect, frmGDCXTJ>(QStringLiteral("CWGL_gdjs"));
        d->setList<KF_FrmStockInList, KF_FrmStockInQuery>(QStringLiteral("CWGL_cgfk"));
        d->setList<frmGDskSelect, frmGDskCXTJ>(QStringLiteral("CWGL_gdsk"));
        d->setList<frmGDskhzSelect, frmGDskhzCXTJ>(QStringLiteral("CWGL_gdskhzb"));
        d->setList<frmGYSskSelect, frmGYSskCXTJ>(QStringLiteral("CWGL_cgfkcx"));
        d->setList<frmGYSskhzSelect, frmGYSskhzCXTJ>(QStringLiteral("CWGL_cgfktj"));
        d->setList<frmYWYYJKHLB, frmYWYKHCXTJ>(QStringLiteral("CWGL_ywyyjkh"));
        d->setList<frmLRFXB, frmLRFXBCXTJ>(QStringLiteral("CWGL_lrfxb"));
        d->setWindow(QStringLiteral("CWGL_yjkh"), [](LibraryFrame& f) -> QWidget* { return new frmYJKHBZ(f); });
        d->setList<OutsourcingList<OutsourcingListKind::Payables>, OutsourcingQuery<OutsourcingListKind::Payables>>(
            QStringLiteral("CWGL_wxfkgl"));
        d->setList<OutsourcingStatementList, OutsourcingStatementQuery>(QStringLiteral("CWGL_wxfkcx"));
        d->setList<OutsourcingSummaryList, OutsourcingSummaryQuery>(QStringLiteral("CWGL_wxhzb"));
        return d;
    }();
    return *dispatcher;
}

void CWGLYSYFPublic::Zxxymk(const QString& gnsy) { cwglDispatcher().Zxxymk(gnsy); }

}   // namespace qorv::ledgervale
