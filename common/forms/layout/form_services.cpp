/*
 * Sizes and captions a form from its document design row, carries on-screen column widths over to
 * the stored print widths, and fills the combo of a year's periods. The functions share no state;
 * each works on the connection or widget handed to it. Reading the design lets a database error
 * through to the caller, while storing the print widths swallows it.
 */
#include "common/forms/layout/form_services.h"

#include "common/documents/layout/layout_store.h"
#include "common/forms/layout/grid_layout.h"
#include "platform/compat/twips.h"
#include "platform/db/connection.h"
#include "platform/grid/grid.h"

#include <QComboBox>
#include <QWidget>

namespace qorv {

BillDesign LoadBillDesign(Connection& conn, const QString& billCode, QWidget& form)
{
    BillDesign d;
    const RecordSet rs = BillDesignRow(conn, billCode);
    if (rs.isEmpty())
        return d;
    const Row r = rs.first();
    d.found = true;
    d.billName = r.string("BillName").trimmed();
    d.billTitle = r.string("BillTitle").trimmed();
    d.textGroupCode = r.string("Text_Group_Code").trimmed();
    d.gridCode = r.string("Grid_Code").trimmed();
    d.printCode = r.string("Print_Code").trimmed();
    const double height = r.toDouble("FormHeight");
    const double width = r.toDouble("FormWidth");
    // Both sizes must be positive, or the form and the two size fields stay as they were. The
    // fields keep rounded twips; the form gets pixels worked out from the unrounded values.
    if (height > 0 && width > 0) {
        d.formWidth = qRound(width);
        d.formHeight = qRound(height);
        form.resize(twipsToPixels(width), twipsToPixels(height));
    }
    form.setWindowTitle(d.billName);
    return d;
}

void SavePrintColWidths(Connection& conn, const Grid& grid, const QString& gridCode, const GridLayout& layout)
{
    try {
        StorePrintColWidths(conn, gridCode, [&](const RecordSet& rows) {
            QVector<PrintWidthWrite> writes;
            for (const Row& r : rows) {
                const QString key = r.string("ColIndex").trimmed();
                for (int c = 0; c < grid.cols(); ++c) {
                    if (layout.column(c).ColIndex.trimmed() != key)
                        continue;
                    // Keys are compared trimmed, but the row's ColIndex goes back as it was read.
                    // The first matching grid column supplies the width.
                    writes.append({r.string("ColIndex"), r.string("PrintGridCode"), grid.colWidth(c)});
                    break;
                }
            }
            return writes;
        });
    } catch (const DbError&) {
        // The stored widths stay; the print goes on with them.
    }
}

void FillPeriodCombo(QComboBox& combo, int year, int period)
{
    combo.clear();
    for (int p = 1; p <= 12; ++p)
        combo.addItem(QStringLiteral("%1.%2").arg(year, 4, 10, QLatin1Char('0')).arg(p, 2, 10, QLatin1Char('0')));
    // Item 0 is period 1, so period 3 of 2024 selects index 2, "2024.03".
    if (period == 0)
        combo.setCurrentIndex(0);
    else if (period >= 1 && period <= 12)
        combo.setCurrentIndex(period - 1);
    else
        combo.setCurrentIndex(-1);
}

}   // namespace qorv
