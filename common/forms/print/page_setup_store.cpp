/*
 * Moves the page settings of one report code between its database row and a PageSetup. Loading
 * overwrites the caller's PageSetup field by field, holding counts to their ranges and applying
 * the profile's paper rule, which can also write to the database. Saving flattens the same
 * settings into a positional value list and hands it to the row store. The two directions treat
 * failure differently: a DbError leaves the load as an exception but turns into a false result in
 * the save. The printer name is neither read from the row nor written to it.
 */
#include "common/forms/print/page_setup_store.h"

#include "common/documents/print/print_store.h"
#include "platform/db/connection.h"

namespace qorv {

PageSetupLoad loadPageSetup(Connection& conn, const QString& reportCode, PageSetup& setup, const PrintProfile& profile)
{
    PageSetupLoad result;
    const RecordSet rs = PageSetupRow(conn, reportCode);
    if (rs.isEmpty())
        return result;
    // Set before the fields are filled, so a caller that gets a result back with found true has
    // the row's values; on the early return above both flags stay false.
    result.found = true;
    const Row row = rs.first();
    setup.reportName = row.string(QStringLiteral("bbmc")).trimmed();
    setup.repeatedColumns = row.toInt(QStringLiteral("gdsczzl"));
    setup.titleFontName = row.string(QStringLiteral("bbbtfont")).trimmed();
    setup.titleFontSize = row.string(QStringLiteral("bbbtsize")).trimmed();
    setup.bodyFontName = row.string(QStringLiteral("bbsjqfont")).trimmed();
    setup.bodyFontSize = row.string(QStringLiteral("bbsjqsize")).trimmed();
    // Out-of-range counts are held to the ranges the dialog's controls have.
    setup.rowsPerPage = qBound(1, row.toInt(QStringLiteral("zdmybbhs")), 32000);
    const int binding = row.toInt(QStringLiteral("zdxwz"));
    // The column holds a number: 1 gives Top, 2 gives Left, and anything else, such as 0 or 7,
    // gives None.
    setup.binding = binding == 1 ? BindingEdge::Top : binding == 2 ? BindingEdge::Left : BindingEdge::None;
    setup.fillPage = row.toBool(QStringLiteral("sfmydy"));
    setup.symmetricMargins = row.toBool(QStringLiteral("sfdcybj"));
    setup.emptyTable = row.toBool(QStringLiteral("sfsckb"));
    setup.fixedRowsPerPage = row.toBool(QStringLiteral("sfzdbbhs"));
    setup.repeatColumns = row.toBool(QStringLiteral("sfgdsc"));
    setup.continuous = row.toBool(QStringLiteral("sflxdy"));
    setup.preprinted = row.toBool(QStringLiteral("sftdfssc"));
    // A stored gap of 0 becomes 1 and one of 80 becomes 50.
    setup.blockGap = qBound(1, row.toInt(QStringLiteral("bjjg")), 50);
    setup.ruleInterval = qBound(1, row.toInt(QStringLiteral("bbbxjg")), 32767);

    const int paper = row.toInt(QStringLiteral("papersize"));
    // A stored 0 shows the difference between the rules: the repair rule turns it into A4 and
    // updates the table, NegativeOnly keeps the 0, and None keeps it too. A stored -1 becomes A4
    // under the first two and stays -1 under None.
    switch (profile.paperFallback) {
    case PaperFallback::ZeroOrLessRepair:
        if (paper > 0) {
            setup.paperSize = paper;
        } else {
            setup.paperSize = kPaperA4;
            // The repair reaches every report's row of 0 or less, also when
            // this report's own code is missing (it stays missing).
            RepairPaperSize(conn);
            result.paperRepaired = true;
        }
        break;
    case PaperFallback::NegativeOnly: setup.paperSize = paper < 0 ? kPaperA4 : paper; break;
    case PaperFallback::None: setup.paperSize = paper; break;
    }
    const double width = row.toDouble(QStringLiteral("PaperWidth"));
    const double height = row.toDouble(QStringLiteral("PaperHeight"));
    // Both sides must be non-zero and the code must be the custom one; otherwise the width and
    // height that the caller's setup already had stay in place.
    if (setup.paperSize == kPaperCustom && width != 0 && height != 0) {
        setup.paperWidth = float(width);
        setup.paperHeight = float(height);
    }
    setup.orientation = row.toInt(QStringLiteral("paperscfx"));
    // A null margin column keeps the margin the caller's setup came with, so defaults set before
    // the load survive, while a stored 0 is taken as a real margin of 0.
    auto margin = [&](const char* column, double& target) {
        if (!row.isNull(QString::fromLatin1(column)))
            target = row.toDouble(QString::fromLatin1(column));
    };
    margin("bbzbj", setup.marginLeft);
    margin("bbybj", setup.marginRight);
    margin("bbsbj", setup.marginTop);
    margin("bbxbj", setup.marginBottom);
    return result;
}

bool savePageSetup(Connection& conn, const QString& reportCode, const PageSetup& setup, QString* error)
{
    try {
        // The list carries no column names, so the position of a value decides where it goes. Its
        // order has to stay in step with what StorePageSetupRow expects; a field added or moved
        // here must be matched there.
        const QVariantList values = {setup.titleFontName.trimmed(),
                                     setup.titleFontSize.trimmed(),
                                     setup.bodyFontName.trimmed(),
                                     setup.bodyFontSize.trimmed(),
                                     setup.rowsPerPage,
                                     int(setup.binding),
                                     setup.fillPage ? 1 : 0,
                                     setup.symmetricMargins ? 1 : 0,
                                     setup.emptyTable ? 1 : 0,
                                     setup.fixedRowsPerPage ? 1 : 0,
                                     setup.repeatColumns ? 1 : 0,
                                     setup.continuous ? 1 : 0,
                                     setup.preprinted ? 1 : 0,
                                     setup.blockGap,
                                     setup.ruleInterval,
                                     setup.paperSize,
                                     setup.pageWidth(),
                                     setup.pageHeight(),
                                     setup.orientation,
                                     setup.marginLeft,
                                     setup.marginRight,
                                     setup.marginTop,
                                     setup.marginBottom};
        // The report name and the repeated-column count travel outside the list because they
        // matter just for a newly inserted row.
        StorePageSetupRow(conn, reportCode, setup.reportName, setup.repeatedColumns, values);
        return true;
    } catch (const DbError& e) {
        if (error)
            *error = e.text();
        return false;
    }
}

}   // namespace qorv
