/*
 * Lays out a bill in the preview window's document, as header fields with a grid or as header
 * fields alone, and then prints it or shows the preview. Both builds empty the document, apply the
 * page setup row, read the layout rows and then draw between startDoc and endDoc. The setup has to
 * come first because margins and title font are read back from the document. The print profile
 * decides whether a failed database read ends the build or leaves defaults, and which library
 * details apply. The print functions pass on only a build that finished.
 */
#include "common/forms/print/bill_print.h"

#include <memory>
#include <optional>
#include <vector>

#include "common/documents/print/print_store.h"
#include "common/documents/values/document_words.h"
#include "common/forms/print/grid_print.h"
#include "common/forms/print/preview_window.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/grid.h"
#include "platform/grid/grid_text.h"
#include "platform/print/print_document.h"
#include "platform/print/print_output.h"

namespace qorv {

namespace {

// The font for everything below the title, with the report name carried along for the preview's
// window title. Without a page setup row the name stays empty and the size stays 9.
struct BodyFont
{
    QString name;
    double size = 9;
    QString reportName;   // Bbmc of the page setup
};

// Paper, orientation, left and top margins and the title font from the
// report's page setup row. False when there is no row (the document keeps
// its defaults).
bool applyPageSetupRow(Connection& conn, const QString& reportCode, PrintDocument& doc, BodyFont& body)
{
    const RecordSet rs = PageSetupRow(conn, reportCode);
    if (rs.isEmpty())
        return false;
    const Row row = rs.first();
    body.reportName = row.string(QStringLiteral("Bbmc")).trimmed();
    const int paper = row.toInt(QStringLiteral("papersize"));
    const double width = row.toDouble(QStringLiteral("PaperWidth"));
    const double height = row.toDouble(QStringLiteral("PaperHeight"));
    // Custom paper needs both measures. With either one at 0 the document's own width and height
    // stay, and only the paper number below is set.
    if (paper == kPaperCustom && width > 0 && height > 0) {
        doc.setPaperWidth(float(width));
        doc.setPaperHeight(float(height));
    }
    if (paper > 0)
        doc.setPaperSize(paper);
    doc.setOrientation(row.toInt(QStringLiteral("paperscfx")));
    doc.setMarginLeft(row.toDouble(QStringLiteral("bbzbj")));
    doc.setMarginTop(row.toDouble(QStringLiteral("bbsbj")));
    doc.setFontName(row.string(QStringLiteral("bbbtfont")).trimmed());
    // Sizes are stored as text. One that does not read as a positive number falls back, to 16 for
    // the title here and to 9 for the body below.
    const double titleSize = Val(row.string(QStringLiteral("bbbtsize")));
    doc.setFontSize(titleSize > 0 ? titleSize : 16);
    body.name = row.string(QStringLiteral("bbsjqfont")).trimmed();
    const double bodySize = Val(row.string(QStringLiteral("bbsjqsize")));
    body.size = bodySize > 0 ? bodySize : 9;
    return true;
}

// Applies the report's page setup row. A missing row or a failed read ends the
// print only under the strict error policy; otherwise the document keeps its
// defaults and printing goes on.
bool pageSetupApplied(Connection& conn, const QString& reportCode, PrintDocument& doc, BodyFont& body, bool strict)
{
    try {
        return applyPageSetupRow(conn, reportCode, doc, body) || !strict;
    } catch (const DbError&) {
        return !strict;
    }
}

// Where a text of `width` (twips) starts that stands centred between the page's left and right
// margins: a title the layout leaves unplaced, whatever the paper, its orientation and margins.
double centredLeft(const PrintDocument& doc, double width)
{
    // On a page 12000 wide with margins of 1000 and 600, a title of 2400 starts at 1000 + (12000 -
    // 1000 - 600 - 2400) / 2 = 5000. The left margin is already in the result, so callers must not
    // add it again.
    return doc.marginLeft() + (doc.pageWidth() - doc.marginLeft() - doc.marginRight() - width) / 2;
}

// One header field: its name is drawn as a label at `labelLeft` and its value at `left`, both at
// height `top` and all counted from the page margins. `index` picks the value from the request's
// `headerValues`.
struct TextField
{
    QString name;
    double labelLeft = 0;
    double left = 0;
    double top = 0;
    int index = 0;
};

std::vector<TextField> readTextFields(Connection& conn, const BillPrintRequest& r)
{
    std::vector<TextField> fields;
    const RecordSet rs = BillTextPrintRows(conn, r.textGroupCode, r.printCode);
    for (const Row& row : rs) {
        if (!row.toBool(QStringLiteral("YnPrint")))
            continue;
        TextField f;
        f.name = row.string(QStringLiteral("Text_Name")).trimmed();
        f.labelLeft = Val(row.string(QStringLiteral("printLabelLeft")));
        f.left = row.toDouble(QStringLiteral("PrintLeft"));
        f.top = row.toDouble(QStringLiteral("PrintTop"));
        f.index = row.toInt(QStringLiteral("text_Index"));
        fields.push_back(f);
    }
    return fields;
}

// The text fields of the print, or nothing where they cannot be read and the print stops on a
// failure (else none are printed).
std::optional<std::vector<TextField>> textFieldsOrFailure(Connection& conn, const BillPrintRequest& r, bool strict)
{
    try {
        return readTextFields(conn, r);
    } catch (const DbError&) {
        if (strict)
            return std::nullopt;
    }
    return std::vector<TextField> {};
}

// The preview's document emptied for a new print on the default printer unless one is chosen;
// none where `needsPrinter` and the machine has no printer (said, and the preview unloaded).
PrintDocument* startedDocument(DY_Tybbyldy& preview, bool needsPrinter)
{
    if (needsPrinter && installedPrinters().isEmpty()) {
        ShowMsg(preview.profile().messageTitle, QStringLiteral("本机未安装任何打印机!"), kMsgOk, kIconError);
        preview.unload();
        return nullptr;
    }
    // The document belongs to the preview; the pointer returned is only borrowed, and null is kept
    // for the printer check above.
    PrintDocument& doc = preview.resetDocument();
    nameDefaultPrinter(doc);
    return &doc;
}

// A column of the printed table. `gridColumn` points into the bill's own grid, not into the title
// grid of the preview. `sum` stays empty until a line of the page adds to it, which keeps a page
// without lines apart from a total of 0.
struct PrintedColumn
{
    QString key;
    bool summed = false;
    int gridColumn = -1;
    std::optional<double> sum;
};

// The grid column whose layout key is `key`; column 0 when no column has it,
// so a printed column missing from the grid takes the cells of the first.
int findColumn(const QStringList& keys, const QString& key, int lastColumn)
{
    for (int c = 0; c <= lastColumn && c < keys.size(); ++c)
        if (keys[c].trimmed() == key)
            return c;
    return 0;
}

// A check-box cell's text read as a truth value: "True" (any case) or a
// number other than 0; anything else, an empty text included, is false.
bool cellIsTrue(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    return Val(t) != 0;
}

void finish(DY_Tybbyldy& preview, bool printAtOnce)
{
    if (printAtOnce) {
        // The options form is created only for its output routine and is not opened here. It works
        // on the preview, so the preview may be unloaded only afterwards.
        DY_DytsFrm options(preview);
        options.Output_Printer();
        preview.unload();
    } else {
        execModal(preview);
    }
}

}   // namespace

QString stockPrintTemplate(const QString& priceMode)
{
    // Blanks around the mode do not matter, and a mode that is not the plan mode gets the default
    // template.
    return priceMode.trimmed() == planPriceMode ? QStringLiteral("plan") : QStringLiteral("default");
}

double totalValue(const QString& text)
{
    // Thousands separators are taken out before the number is read, so "1,234.50" counts as 1234.5
    // in a total.
    QString plain = text.trimmed();
    plain.remove(QLatin1Char(','));
    return Val(plain);
}

BillPrintResult BuildBillPrint(DY_Tybbyldy& preview, Connection& conn, const BillPrintRequest& r)
{
    const PrintProfile& profile = preview.profile();
    const bool strict = profile.billStopsOnFailure;
    const bool library = profile.billLibraryBuild;
    PrintDocument* started = startedDocument(preview, library);
    if (!started)
        return BillPrintResult::NoPrinter;
    PrintDocument& doc = *started;
    // A request without a grid gets an empty one, so the code below needs no null checks. The
    // pointer is declared outside the condition so that the grid lives as long as the reference
    // bound to it.
    std::unique_ptr<Grid> noGrid;
    if (!r.grid)
        noGrid = std::make_unique<Grid>();
    const Grid& grid = r.grid ? *r.grid : *noGrid;
    BodyFont body;
    if (!pageSetupApplied(conn, r.reportCode, doc, body, strict))
        return BillPrintResult::Failed;
    if (library)
        preview.setWindowTitle(QStringLiteral("报表预览_") + body.reportName);
    // The margins are rounded, 566.9 to 567, and kept as the origin for every position below. The
    // table step shifts the document's own left margin and puts this value back afterwards.
    const double ML = qint16(qRound(doc.marginLeft()));
    const double MT = qint16(qRound(doc.marginTop()));
    // Kept because the body font replaces it in the document on the first page, while the
    // libraries need it again for the title of each later page.
    const PrintFont titleFont = doc.font();

    // Data rows are the unbroken run of rows with "*" in column 0. The first row without the mark
    // ends the data, even if marked rows follow it. The count serves only to work out the number
    // of pages.
    int dataRows = 0;
    for (int row = grid.fixedRows(); row < grid.rows() && grid.textMatrix(row, 0) == QLatin1String("*"); ++row)
        ++dataRows;

    // The grid layout: the settings row, then one row per column.
    Grid& head = preview.DyylGrid();
    std::vector<PrintedColumn> columns;
    QString format;
    int fixRows = 0;
    double fixRowHeight = 0, gridTop = 0, gridLeft = 0, dataRowHeight = 0, titleTop = 0;
    std::optional<double> titleLeft;   // none: centred over the printable width
    int printDataRows = 0;
    QString billTitle;
    RecordSet layout;
    try {
        layout = BillGridPrintRows(conn, r.gridCode, r.printCode);
    } catch (const DbError&) {
        if (strict)
            return BillPrintResult::Failed;
    }
    // With no layout rows, or after a failed read that the profile tolerates, title and columns
    // stay empty and the page shows the header fields alone.
    if (!layout.isEmpty()) {
        const Row settings = layout.first();
        // The upper limit of 3 matches the three title texts of a column; a larger count would
        // read past the end of `titles`.
        fixRows = qBound(0, settings.toInt(QStringLiteral("FixRows")), 3);
        fixRowHeight = settings.toDouble(QStringLiteral("FixRowHeight"));
        gridTop = settings.toDouble(QStringLiteral("PrintGridTop"));
        gridLeft = settings.toDouble(QStringLiteral("PrintGridLeft"));
        printDataRows = qMax(0, settings.toInt(QStringLiteral("PrintDataRows")));
        dataRowHeight = settings.toDouble(QStringLiteral("PrintDataRowHeight"));
        // Null and 0 differ here: null centres the title, while 0 puts it right on the left
        // margin.
        if (!settings.isNull(QStringLiteral("BillTitleLeft")))
            titleLeft = settings.toDouble(QStringLiteral("BillTitleLeft"));
        titleTop = settings.toDouble(QStringLiteral("BillTitleTop"));
        billTitle = r.titlePrefix + settings.string(QStringLiteral("BillTitlePrint")).trimmed();
        if (r.redDocument)
            billTitle += QStringLiteral("(红字)");

        // Emptied first because the loop below appends its columns; without this a second build on
        // the same preview would add to the columns of the one before.
        head.setFixedRows(0);
        head.setCols(0);
        head.setRows(fixRows);
        head.setFixedRows(fixRows);
        head.setMergeCells(Grid::MergeFixedOnly);
        for (int i = 0; i < fixRows; ++i)
            head.setMergeRow(i, true);
        for (int i = 1; i < layout.count(); ++i) {
            const Row col = layout.row(i);
            if (col.toBool(QStringLiteral("YnPrint")))
                continue;
            const int c = head.cols();
            head.setCols(c + 1);
            const QString titles[] = {col.string(QStringLiteral("ColTitle1")).trimmed(),
                                      col.string(QStringLiteral("ColTitle2")).trimmed(),
                                      col.string(QStringLiteral("ColTitle3")).trimmed()};
            for (int t = 0; t < fixRows; ++t)
                head.setTextMatrix(t, c, titles[t]);
            const double width = col.toDouble(QStringLiteral("PrintColWidth"));
            head.setColWidth(c, int(qRound(width)));
            // Merging is switched on for columns here and for rows above, so that equal
            // neighbouring titles can share a cell in both directions.
            head.setMergeCol(c, true);
            format += col.toInt(QStringLiteral("ColAlignment")) == Grid::AlignRightTop ? QStringLiteral("+>")
                                                                                       : QStringLiteral("+<");
            // Each column adds its alignment, width and a separator. A left-aligned column of 1500
            // and a right-aligned one of 900 give "+<1500|+>900" once the last separator is cut
            // off after the loop.
            format += numberText(width) + QLatin1Char('|');
            PrintedColumn pc;
            pc.key = col.string(QStringLiteral("ColIndex")).trimmed();
            pc.summed = col.toBool(QStringLiteral("ColSum_flag"));
            // The position is looked up once here, so drawing a cell needs no search by key.
            pc.gridColumn = findColumn(r.columnKeys, pc.key, int(r.columnKeys.size()) - 1);
            columns.push_back(pc);
        }
        format.chop(1);
    }
    // Where the title rows end and the lines begin, counted from the top margin: a grid top of
    // 1500 with 2 title rows of 300 gives 2100.
    const double headerBottom = qRound(gridTop + fixRows * fixRowHeight);

    // Read before startDoc, so a failure under the strict policy leaves before a page has been
    // begun.
    const std::optional<std::vector<TextField>> read = textFieldsOrFailure(conn, r, strict);
    if (!read)
        return BillPrintResult::Failed;
    const std::vector<TextField>& fields = *read;

    doc.startDoc();
    // A page holds PrintDataRows rows, the total row included, so at least
    // one data row needs two; a smaller count still prints one data row.
    // Without totals the table ends after the lines and blank rows.
    const int tableRows = printDataRows > 0 ? qMax(2, printDataRows) : 0;
    // One row of the page is set aside for the total. PrintDataRows 10 leaves 9 lines a page, so
    // 20 lines need (20 + 8) / 9 = 3 pages. With PrintDataRows 0 this is -1, and a single page
    // without a table is made.
    const int perPage = tableRows - 1;
    int pages = 1;
    if (perPage > 0)
        pages = qMax(1, (dataRows + perPage - 1) / perPage);

    PrintFont bodyFont;
    bodyFont.name = body.name;
    bodyFont.size = body.size;
    // The libraries print each header value 100 twips right of its place.
    const double valueOffset = library ? 100 : 0;

    // Both live outside the page loop: each page goes on with the row where the one before
    // stopped, and once the data has ended later pages read no more rows.
    int next = grid.fixedRows();
    bool dataEnded = false;
    for (int p = 1; p <= pages; ++p) {
        // Keepdesk titles the first page only, the libraries every page.
        if (!billTitle.isEmpty() && (p == 1 || library)) {
            doc.setFont(titleFont);
            // A title position from the layout counts from the margin, so the margin is added; the
            // centred position already contains it.
            doc.setCurrentX(titleLeft ? *titleLeft + ML : centredLeft(doc, doc.textWidth(billTitle)));
            doc.setCurrentY(titleTop + MT);
            doc.text(billTitle);
        }
        doc.setFont(bodyFont);
        for (const TextField& f : fields) {
            doc.setCurrentX(f.labelLeft + ML);
            doc.setCurrentY(f.top + MT);
            doc.text(f.name + QLatin1Char(':'));
            doc.setCurrentX(f.left + ML + valueOffset);
            doc.setCurrentY(f.top + MT);
            doc.text(r.headerValues.value(f.index));
        }
        if (tableRows > 0 && !columns.empty()) {
            QString bodyText;
            int taken = 0;
            while (!dataEnded && taken < perPage && next < grid.rows()) {
                if (grid.textMatrix(next, 0) != QLatin1String("*")) {
                    dataEnded = true;
                    break;
                }
                for (size_t i = 0; i < columns.size(); ++i) {
                    PrintedColumn& pc = columns[i];
                    QString cell;
                    if (pc.gridColumn >= 0) {
                        const QString text = grid.textMatrix(next, pc.gridColumn).trimmed();
                        const QString fmt = grid.colFormat(pc.gridColumn).trimmed();
                        if (library && grid.colDataType(pc.gridColumn) == Grid::DataTypeBoolean)
                            cell = cellIsTrue(text) ? QStringLiteral("√") : QStringLiteral(" ");
                        else
                            cell = fmt.isEmpty() ? text : gridtext::formatCell(text, fmt);
                        // Sums are taken from the cell's own text, not from the formatted one, so
                        // rounding for display does not reach the total: two cells of 0.4 shown
                        // without decimals still add up to 0.8.
                        if (pc.summed)
                            pc.sum = pc.sum.value_or(0) + totalValue(text);
                    }
                    // In the table text "|" ends a cell and ";" ends a row, as in "A|5;" for two
                    // columns. Cell text is escaped so that such characters in the data do not
                    // shift the columns.
                    bodyText += EscapeTableText(cell);
                    bodyText += i + 1 < columns.size() ? QLatin1Char('|') : QLatin1Char(';');
                }
                ++next;
                ++taken;
            }
            // Blank rows fill up a page that ran out of lines, which keeps the total row at the
            // same height on each page: 2 lines with room for 9 get 7 blank rows.
            for (; taken < perPage; ++taken) {
                for (size_t i = 0; i < columns.size(); ++i)
                    bodyText += i + 1 < columns.size() ? QStringLiteral(" |") : QStringLiteral(" ;");
            }
            // The total row has a cell for every column, to match the column format. The first one
            // carries the caption even when that column is summed, so its sum is not shown; a
            // summed column without lines on this page stays blank.
            for (size_t i = 0; i < columns.size() && r.totals; ++i) {
                PrintedColumn& pc = columns[i];
                QString cell = QStringLiteral(" ");
                if (i == 0) {
                    cell = QStringLiteral("合计:");
                } else if (pc.summed && pc.sum) {
                    const QString fmt = pc.gridColumn >= 0 ? grid.colFormat(pc.gridColumn).trimmed() : QString();
                    cell = fmt.isEmpty() ? numberText(*pc.sum) : gridtext::formatCell(numberText(*pc.sum), fmt);
                }
                if (pc.summed)
                    pc.sum.reset();
                bodyText += cell;
                bodyText += i + 1 < columns.size() ? QLatin1Char('|') : QLatin1Char(';');
            }

            for (PrintedColumn& pc : columns)
                pc.sum.reset();   // each page totals its own lines

            // The title rows come from the preview's grid and the lines from a separate table set
            // directly below them. Both start at ML + gridLeft with the same column widths, so
            // they must be moved together.
            RenderGridTable(doc, head, 0, head.cols() - 1, 1, fixRowHeight, MT + gridTop, ML + gridLeft, ML + gridLeft,
                            false);
            // The left margin is shifted for the table only and restored after endTable. Left
            // shifted, it would move a centred title on the next page, since centring reads the
            // document's margin.
            doc.setMarginLeft(ML + gridLeft);
            doc.setCurrentY(MT + headerBottom);
            doc.setTableBorder(TableBorder::All);
            doc.startTable();
            doc.addTable(format, QString(), bodyText);
            // With PrintDataRows 10 this is 10 with a total row and 9 without. It has to match the
            // rows put into `bodyText`, as heights are set row by row.
            const int rowsShown = r.totals ? tableRows : perPage;
            doc.setTableRows(rowsShown);
            for (int i = 1; i <= rowsShown; ++i)
                doc.setTableRowHeight(i, dataRowHeight);
            doc.endTable();
            doc.setMarginLeft(ML);
        }
        // No page is begun after the last one, which would otherwise leave an empty sheet at the
        // end.
        if (p < pages)
            doc.newPage();
    }
    doc.endDoc();
    preview.fillStatus(profile.billSizeBlanks, profile.billPaperNames);
    preview.setupPageBar();
    return BillPrintResult::Done;
}

// Prints the header fields without the grid, in one run without page breaks of its own. The title
// comes ready from the request instead of the layout, and `grid`, `gridCode` and `totals` are not
// used.
BillPrintResult BuildBillTextsPrint(DY_Tybbyldy& preview, Connection& conn, const BillPrintRequest& r)
{
    const PrintProfile& profile = preview.profile();
    const bool strict = profile.billStopsOnFailure;
    PrintDocument* started = startedDocument(preview, profile.billTextsPrinterCheck);
    if (!started)
        return BillPrintResult::NoPrinter;
    PrintDocument& doc = *started;
    BodyFont body;
    if (!pageSetupApplied(conn, r.reportCode, doc, body, strict))
        return BillPrintResult::Failed;
    const double L = qint16(qRound(doc.marginLeft()));
    const double T = qint16(qRound(doc.marginTop()));
    preview.fillStatus(profile.billTextsSizeBlanks);
    // The header-field print names the orientation without a blank in every
    // build (the grid print of some builds puts one in).
    preview.setPanelText(
        3, QStringLiteral("输出方向:") + (doc.orientation() == 1 ? QStringLiteral("横向") : QStringLiteral("纵向")));

    const std::optional<std::vector<TextField>> read = textFieldsOrFailure(conn, r, strict);
    if (!read)
        return BillPrintResult::Failed;
    const std::vector<TextField>& fields = *read;

    doc.startDoc();
    // Centres on the whole page, not between the margins as the grid print does, and relies on the
    // width given in the request: 3000 on a page of 12000 starts at 4500. The title is written
    // before the body font is set, so it takes the page setup's title font.
    doc.setCurrentX(doc.pageWidth() / 2 - r.titleWidth / 2);
    doc.setCurrentY(T);
    doc.paragraph(r.title);
    PrintFont bodyFont;
    bodyFont.name = body.name;
    bodyFont.size = body.size;
    doc.setFont(bodyFont);
    for (const TextField& f : fields) {
        doc.setCurrentX(f.labelLeft + L);
        doc.setCurrentY(f.top + T);
        doc.paragraph(f.name + QLatin1Char(':'));
        const double x = f.left + L;
        doc.setCurrentX(x);
        doc.setCurrentY(f.top + T);
        // Each line of the value starts at the value's left edge.
        QString rest = r.headerValues.value(f.index);
        // Lines are cut at each carriage return and two characters are skipped, so breaks have to
        // be CR LF pairs: "A\r\nB" prints A, then B. The text after the last break is printed
        // below the loop, which also covers a value of one line or none.
        for (int cr = int(rest.indexOf(QLatin1Char('\r'))); cr >= 0; cr = int(rest.indexOf(QLatin1Char('\r')))) {
            doc.paragraph(rest.left(cr));
            rest = rest.mid(cr + 2);
            doc.setCurrentX(x);
        }
        doc.paragraph(rest);
    }
    doc.endDoc();
    preview.setupPageBar();
    return BillPrintResult::Done;
}

BillPrintResult PrintBill(DY_Tybbyldy& preview, Connection& conn, const BillPrintRequest& request, bool printAtOnce)
{
    const BillPrintResult result = BuildBillPrint(preview, conn, request);
    // After any other result the preview is neither shown nor printed, and the caller learns the
    // reason from the value returned.
    if (result == BillPrintResult::Done)
        finish(preview, printAtOnce);
    return result;
}

BillPrintResult PrintBillTexts(DY_Tybbyldy& preview, Connection& conn, const BillPrintRequest& request,
                               bool printAtOnce)
{
    const BillPrintResult result = BuildBillTextsPrint(preview, conn, request);
    if (result == BillPrintResult::Done)
        finish(preview, printAtOnce);
    return result;
}

}   // namespace qorv
