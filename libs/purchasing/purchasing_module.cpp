/*
 * Ties this library's frame, connection and options to the shared message, total row, print and
 * chart routines, and fills a purchase line from a typed material. The wrappers keep no state
 * between calls: the preview and the chart object are locals that end with the call.
 * takePurchaseMaterial does its lookup and its duplicate test before the first cell is written, so
 * a refused entry leaves the line as it was.
 */
#include "libs/purchasing/purchasing_module.h"
#include "common/forms/docform/document_entry_form.h"

#include "common/forms/chart/grid_chart.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/layout/grid_layout.h"
#include "common/forms/layout/sum_row.h"
#include "common/forms/print/preview_window.h"
#include "libs/purchasing/cg_public.h"
#include "libs/purchasing/purchasing_rows.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/grid/grid.h"

namespace qorv::buyvale {

int ShowMsg(const QString& prompt, int kind, int icon) { return buyvaleFrame().ShowMsg(prompt, kind, icon); }

void AddSumRow(Grid& grid, const GridLayout& layout, int titleCol)
{
    qorv::AddSumRow(grid, layout, titleCol, {.emptyZeroTotals = false});
}

BillPrintResult PrintBill(LibraryFrame& frame, const BillPrintRequest& request, bool printAtOnce)
{
    DY_Tybbyldy preview(frame);
    return qorv::PrintBill(preview, frame.connection(), request, printAtOnce);
}

bool DrawGridChart(LibraryFrame& frame, Grid& grid, const QString& chartCode, const QVector<int>& options)
{
    // The chooser keeps its ticks while the chart window is open (its "item"
    // key draws again through the same chart); closing the window forgets
    // them, so one chart per drawing from a list is all the library keeps.
    GridChart chart(frame.connection(), GridChartProfile {frame.messageTitle(), true, true});
    return chart.DrawGridChart(grid, chartCode, options);
}

RecordSet takePurchaseMaterial(Connection& conn, DocumentEntryForm& form, int row, const QString& typed,
                               const std::function<bool(const QString& code)>& heldElsewhere, QString& refusal)
{
    const RecordSet rs = purchasableMaterial(conn, typed);
    // Tested before first() below, which needs a row. A refusal is told by the empty set: on
    // success `refusal` is not touched and keeps the caller's earlier text.
    if (rs.isEmpty()) {
        refusal = QStringLiteral("此物料编码不存在或不具备采购属性!");
        return {};
    }
    const Row m = rs.first();
    // The stored code, not the typed text, is compared and written, so typing a material's name
    // still finds its code on another line.
    const QString number = m.string("MNumber").trimmed();
    if (heldElsewhere(number)) {
        refusal = QStringLiteral("在这张单据中，此物料编码已存在!");
        return {};
    }
    form.setCell(row, QStringLiteral("001"), number);
    form.setCell(row, QStringLiteral("002"), m.string("MName").trimmed());
    form.setCell(row, QStringLiteral("003"), m.string("Model").trimmed());
    form.setCell(row, QStringLiteral("004"), m.string("PurUnitName").trimmed());
    return rs;
}

}   // namespace qorv::buyvale
