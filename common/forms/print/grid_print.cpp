/*
 * Turns a list grid into paged, bordered tables in a print document. CopyGridForPrint fills a
 * second grid with what is visible in the list, and BuildGridPrint lays out the grid held by the
 * preview window. The layout moves in two directions: a band of rows is printed once for each
 * slice of columns that fits the paper width, then the next band starts on a new page. Each block
 * on a page stacks title, header lines, title rows, data table and footer, and the heights
 * reserved beforehand must agree with what the loop later adds up. PrintGrid runs the build first
 * and shows or prints the result only when it succeeded.
 */
#include "common/forms/print/grid_print.h"

#include <QDate>
#include <algorithm>
#include <cmath>

#include "common/forms/print/preview_window.h"
#include "platform/compat/codepage.h"
#include "platform/compat/numbers.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/grid.h"
#include "platform/grid/grid_text.h"
#include "platform/print/print_document.h"
#include "platform/print/print_output.h"

namespace qorv {

namespace {

// All four distances share the unit of the document's page width and margins. kTitleGap enters the
// reserved height twice, matching the 100 that the drawing code adds below the title as a literal,
// so the two have to change together.
constexpr double kBindingDistance = 700;
constexpr double kTitleGap = 50;
constexpr double kLineGap = 150;
constexpr double kRuleOverhang = 300;
const QString kProbe = QStringLiteral("测试");

// A font size label read as a whole number of points, halves to the even
// neighbour (10.5 prints at 10); `fallback` when the label holds none.
double wholePoints(double points, double fallback)
{
    const auto v = CInt(points);
    return v && *v > 0 ? double(*v) : fallback;
}

// Counts a character as one position when its ANSI code lies in 0 to 255 and as two otherwise; a
// negative code therefore also counts as two.
int printPositions(QChar c)
{
    const int code = ansiCode(c);
    return code >= 0 && code <= 255 ? 1 : 2;
}

}   // namespace

// Keeps just the horizontal half of the grid's alignment code. Left, general and unknown codes all
// end up as a bare "+".
QString printedAlignment(int code)
{
    switch (code) {
    case Grid::AlignRightTop:
    case Grid::AlignRightCenter:
    case Grid::AlignRightBottom: return QStringLiteral("+>");
    case Grid::AlignCenterTop:
    case Grid::AlignCenterCenter:
    case Grid::AlignCenterBottom: return QStringLiteral("+^");
    default: return QStringLiteral("+");
    }
}

// In the table body "|" separates cells and ";" ends a row, so either one inside a cell would
// shift everything after it. The semicolon survives as its full-width form while the bar is
// dropped. Applying this twice gives the same text as applying it once.
QString EscapeTableText(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char(';'), QStringLiteral("；"));
    out.remove(QLatin1Char('|'));
    return out;
}

// Looks at hidden columns too, so a row whose only text sits in a hidden column does not count as
// blank. A grid without columns yields true.
bool RowIsBlank(const Grid& grid, int row)
{
    for (int c = 0; c < grid.cols(); ++c)
        if (!grid.textMatrix(row, c).trimmed().isEmpty())
            return false;
    return true;
}

// Shortens the text in place before the first character that would pass the width, and returns the
// positions used. A two-position character is never split: three of them in width 5 measure 2, 4,
// 6, so two stay and 4 is returned.
int CutToWidth(QString& text, int width)
{
    const int n = int(text.trimmed().size());
    int w = 0;
    for (int i = 0; i < n; ++i) {
        const int next = w + printPositions(text.at(i));
        if (next > width) {
            text.truncate(i);
            return w;
        }
        w = next;
    }
    return w;
}

// Measures on a copy, because CutToWidth changes its argument; the returned text itself is not
// cut. Trimming first makes the measured characters the same ones that are returned. "ab" in width
// 5 gets three blanks.
QString PadToWidth(const QString& text, int width)
{
    const QString t = text.trimmed();
    QString measured = t;
    const int kept = CutToWidth(measured, width);
    return t + QString(qMax(0, width - kept), QLatin1Char(' '));
}

// First collects the source indexes of the columns and rows to keep, then sizes the copy and fills
// it. In the loops below, n and k count in the copy while c and i count in the list; mixing them
// up goes unnoticed until something is hidden.
void CopyGridForPrint(const Grid& list, Grid& copy, const CopyGridOptions& options)
{
    copy.setRedraw(false);
    copy.setFontName(list.fontName());
    copy.setFontSize(list.fontSize());

    QList<int> cols;
    for (int c = 0; c < list.cols(); ++c)
        if (!list.colHidden(c))
            cols << c;
    QList<int> rows;
    int droppedTitles = 0;
    for (int r = 0; r < list.rows(); ++r) {
        if (list.rowHidden(r) || list.isFolded(r) || RowIsBlank(list, r)) {
            if (r < list.fixedRows())
                ++droppedTitles;
            continue;
        }
        rows << r;
    }
    // A title row left out takes its place among the title rows with it, so
    // the first data row never prints as a title.
    const int fixed = qMax(0, list.fixedRows() - droppedTitles);

    // The fixed rows go to zero before the rows are cleared and are set again only after the new
    // rows exist, so at no step are there more fixed rows than rows.
    copy.setFixedRows(0);
    copy.setRows(0);
    copy.setCols(int(cols.size()));
    copy.setRows(int(rows.size()));
    copy.setFixedRows(qMin(fixed, int(rows.size())));
    copy.setMergeCells(Grid::MergeFixedOnly);
    for (int r = 0; r < copy.fixedRows(); ++r)
        copy.setMergeRow(r, true);
    for (int n = 0; n < cols.size(); ++n) {
        const int c = cols[n];
        copy.setColAlignment(n, list.colAlignment(c));
        copy.setColWidth(n, list.colWidth(c));
        copy.setColFormat(n, list.colFormat(c));
        copy.setMergeCol(n, true);
    }
    // blankColumns holds column numbers of the list, not of the copy. Blanking touches data rows
    // only, so the column keeps its title and width.
    auto blanked = [&](int c) {
        if (!options.blank)
            return false;
        for (int b : options.blankColumns)
            if (b == c)
                return true;
        return false;
    };
    // Fetched once per kept column and indexed by the copy's column number, so the cell loop does
    // not ask the list again for every row.
    QList<QHash<QString, QString>> names;
    for (int c : cols)
        names << list.colDisplayNames(c);
    for (int k = 0; k < rows.size(); ++k) {
        const int i = rows[k];
        const bool data = i >= list.fixedRows();
        for (int n = 0; n < cols.size(); ++n) {
            const int c = cols[n];
            QString text = list.textMatrix(i, c);
            if (data && blanked(c))
                text.clear();
            else if (data && list.colDataType(c) == Grid::DataTypeBoolean)
                text = gridtext::isCheckedText(text) ? QStringLiteral("√") : QString();
            else if (data)
                text = names[n].value(text.trimmed(), text);   // a code prints as its name, as shown
            copy.setTextMatrix(k, n, text);
        }
        copy.setRowHeight(k, list.rowHeight(i));
    }
    copy.setRedraw(true);
}

// Draws the fixed rows of the columns firstCol to lastCol as boxes with centred text. Every row
// gets the same rowHeight, and merged cells are drawn once, from their first cell within the
// slice.
void RenderGridTable(PrintDocument& doc, const Grid& grid, int firstCol, int lastCol, double widthScale,
                     double rowHeight, double top, double left, double rowLeft, bool noLines)
{
    double y = top;
    for (int r = 0; r < grid.fixedRows(); ++r) {
        double x = r == 0 ? left : rowLeft;
        for (int c = firstCol; c <= lastCol; ++c) {
            const QString text = grid.textMatrix(r, c);
            // A cell with the same text as the one above or to its left was already covered by
            // that box. The test c > firstCol makes the slice's first column open a new box even
            // when its left neighbour, on another slice, has the same text.
            const bool continues =
                (r > 0 && text == grid.textMatrix(r - 1, c)) || (c > firstCol && text == grid.textMatrix(r, c - 1));
            if (!continues) {
                MergedRange m = grid.getMergedRange(r, c);
                // Clips a merged title to the slice being drawn: one spanning columns 2 to 5 in a
                // slice of 4 to 6 gets the width of columns 4 and 5.
                const int c1 = qMax(m.col1, firstCol);
                const int c2 = qMin(m.col2, lastCol);
                const double h = (m.row2 - m.row1 + 1) * rowHeight;
                double w = 0;
                for (int j = c1; j <= c2; ++j)
                    w += grid.colWidth(j) * widthScale;
                const double tw = doc.textWidth(text);
                const double th = doc.lineHeight();
                double bw = 0;
                double bh = 0;
                if (w - tw > 0) {
                    bw = tw;
                    bh = th;
                } else {
                    // Text too wide for its box is wrapped by average character width. Ten
                    // characters 1800 wide in a box of 800 give cw 180, k 4 and three lines; a box
                    // 500 high with lines of 200 has room for two, so the rest is not shown. If
                    // not even one character fits, the text is left out but the box is still
                    // ruled.
                    const int length = int(text.size());
                    double cw = 1;
                    if (length > 0)
                        cw = std::max(1.0, double(CLng(tw / length).value_or(1)));
                    if (w > cw) {
                        const int k = int(std::floor(w / cw));
                        int lines = (length + k - 1) / k;
                        const int room = int(std::floor(h / th));
                        if (room < lines)
                            lines = room;
                        bw = cw * k;
                        bh = th * lines;
                    }
                }
                if (bw > 0 && bh > 0 && !text.isEmpty())
                    doc.textBox(text, x + (w - bw) / 2, y + (h - bh) / 2, bw, bh, true,
                                Qt::AlignHCenter | Qt::AlignTop);
                if (!noLines) {
                    doc.drawLine(x, y, x + w, y);
                    doc.drawLine(x, y, x, y + h);
                    doc.drawLine(x + w, y, x + w, y + h);
                    doc.drawLine(x, y + h, x + w, y + h);
                }
            }
            // Advances by the single column even when the cell was covered, so later boxes stay
            // aligned with their columns.
            x += grid.colWidth(c) * widthScale;
        }
        y += rowHeight;
    }
}

// Kind 1 draws a line across the page and reports its position in top; kind 2 draws one down the
// page and reports it in left. For other kinds both stay untouched, so the caller must initialise
// them. Colour and style are put back because the table rules are drawn with the same pen.
void DrawPreviewLine(PrintDocument& doc, int kind, double position, double& top, double& left)
{
    if (kind != 1 && kind != 2)
        return;
    doc.setPenColor(paletteColor(12));
    doc.setPenStyle(kPenDashDot);
    if (kind == 1) {
        doc.drawLine(0, position, doc.pageWidth(), position);
        top = position;
    } else {
        doc.drawLine(position, 0, position, doc.pageHeight());
        left = position;
    }
    doc.setPenColor(paletteColor(0));
    doc.setPenStyle(kPenSolid);
}

// Settings and measures come first, then the page loop. Failure exits unload the preview after
// their message, so a caller must not go on to show it unless the result is Done.
GridPrintResult BuildGridPrint(DY_Tybbyldy& preview, const PageSetup& settings, const QString& title,
                               const QList<PrintLine>& headers, const QList<PrintLine>& footers)
{
    const PrintProfile& profile = preview.profile();
    Grid& g = preview.DyylGrid();
    PrintDocument& doc = preview.resetDocument();

    // Settings and the texts of every page.
    PrintFont titleFont;
    titleFont.name = settings.titleFontName.trimmed();
    titleFont.size = wholePoints(settings.titleFontPoints(), 16);
    titleFont.bold = true;
    PrintFont bodyFont;
    bodyFont.name = settings.bodyFontName.trimmed();
    bodyFont.size = wholePoints(settings.bodyFontPoints(), 9);
    const int binding = int(settings.binding);
    // repeatedColumns is the index of the last repeated column, not a count, and at least one
    // column must remain after it. With 5 columns, 0 to 3 are accepted; 4 turns repeating off.
    const bool repeat =
        settings.repeatColumns && settings.repeatedColumns >= 0 && settings.repeatedColumns < g.cols() - 1;
    const int lastRepeated = repeat ? settings.repeatedColumns : -1;
    const QString makerText = QStringLiteral("制表:") + profile.makerName();
    const QString companyText = QStringLiteral("【") + profile.companyName + QStringLiteral("】");
    const QString editionText = profile.editionText;

    preview.setWindowTitle(QStringLiteral("报表预览_") + settings.reportName);

    if (installedPrinters().isEmpty()) {
        ShowMsg(profile.messageTitle, QStringLiteral("本机未安装任何打印机!"), kMsgOk, kIconError);
        preview.unload();
        return GridPrintResult::NoPrinter;
    }

    // The page setup must be applied before page size and margins are read further down, since the
    // row capacity is worked out from them.
    doc.setPageSetup(settings);
    nameDefaultPrinter(doc);
    preview.fillStatus();
    const QString dateText = QStringLiteral("打印日期:") + QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd"));

    const int fixed = g.fixedRows();
    const int rows = g.rows();
    const int cols = g.cols();
    const int n = int(headers.size());
    const int m = int(footers.size());

    // Measures of this print.
    PrintFont gridFont;
    // Column widths and row heights were set for the grid's font but print in the body font, so
    // one probe text is measured in both and the quotients become the scales. Widths of 360 in the
    // body font and 400 in the grid font give a scale just under 0.9.
    gridFont.name = g.fontName();
    gridFont.size = g.fontSize() > 0 ? g.fontSize() : 9;
    doc.setFont(gridFont);
    const double wg = doc.textWidth(kProbe);
    const double hg = doc.textHeight(kProbe);
    doc.setFont(bodyFont);
    const double wb = doc.textWidth(kProbe);
    const double hb = doc.textHeight(kProbe);
    const double lh = hb;
    const double ratioW = wb / wg / 1.001;
    const double ratioH = hb / hg;
    const double J = rows > 0 ? g.rowHeight(0) * ratioH : 0;
    double K = (rows > fixed ? g.rowHeight(fixed) : rows > 0 ? g.rowHeight(rows - 1) : 0) * ratioH;
    // A copy without any row (every list row was blank) still prints its
    // empty table with rows one body line high.
    if (K <= 0)
        K = lh;
    doc.setFont(titleFont);
    const double titleW = doc.textWidth(title);
    const double titleH = doc.textHeight(title);
    // Height from the top of the title to the first title row: two title gaps, n lines and n + 1
    // line gaps. The drawing loop advances Y by exactly this sum, so a change there has to be
    // repeated here.
    const double N = titleH + 2 * kTitleGap + n * lh + (n + 1) * kLineGap;
    doc.setFont(bodyFont);
    const double gap = settings.blockGap;
    // Reserves the footer lines, the two closing lines, the gap between blocks and one spare body
    // line: the loop advances by m + 2 lines, while m + 3 are kept.
    const double F = (m + 3) * lh + kLineGap + gap * lh;
    // The least table height for which another block may start on the same page: the title rows
    // plus either the set number of rows or a single one.
    const double R = fixed * J + K * (settings.fixedRowsPerPage ? settings.rowsPerPage : 1);
    const double T0 = binding == 1 ? kBindingDistance : 0;
    const double pageW = doc.pageWidth();
    const double pageH = doc.pageHeight();
    const double ML = doc.marginLeft();
    const double MR = doc.marginRight();
    const double MT = doc.marginTop();
    const double MB = doc.marginBottom();
    // Data rows that fit on a fresh page. With 10600 left after margins, header block, footer and
    // title rows, and rows 300 high, 35.33 becomes 35. A fixed number of rows per page can lower
    // this but not raise it.
    int C = int(std::floor((pageH - MT - T0 - N - MB - F - fixed * J) / K));
    if (settings.fixedRowsPerPage && settings.rowsPerPage < C)
        C = settings.rowsPerPage;
    // Past this check a fresh page has room for at least one row, so the block loop is entered on
    // each page and the page loop makes progress.
    if (C <= 0) {
        ShowMsg(profile.messageTitle, QStringLiteral("纸张高度不足以输出一行有效数据行,请重新设置!"), kMsgOk,
                kIconInformation);
        preview.unload();
        return GridPrintResult::PaperTooShort;
    }

    auto printed = [&](int c) { return g.colWidth(c) * ratioW; };
    // Centred lines share one left edge, that of the widest line, instead of each being centred on
    // its own. An unknown alignment yields -1, which the callers take as a line not to print.
    auto lineX = [&](const PrintLine& line, double S, double V, double wmax) {
        const double w = doc.textWidth(line.text);
        switch (line.align) {
        case 0: return S;
        case 1: return S + V / 2 - wmax / 2;
        case 2: return S + V - w;
        default: return -1.0;
        }
    };
    auto widest = [&](const QList<PrintLine>& lines) {
        double w = 0;
        for (const PrintLine& l : lines)
            w = std::max(w, doc.textWidth(l.text));
        return w;
    };
    // A text that ends at the right end of the table on a line that starts with another one: the
    // page label on the last header line, the date and the edition on the footer lines. Where
    // the line runs past that point (a slice of a report's further columns is narrower than the
    // line), the text follows the first one (for a header line, the blanks that pad its last
    // field) and one more blank, within the page's right margin: a label at once after a field's
    // caption would read as its value, and two texts drawn over each other read as neither.
    auto rightEndX = [&](const QString& text, const QString& before, double beforeX, double tableRight) {
        // Example: a table ending at 3000, a first text from 1000 that is 2000 wide with its
        // blank, and a label 1500 wide move the right end to 4500, so the label starts at 3000,
        // provided the right margin allows it.
        const double w = doc.textWidth(text);
        double right = tableRight;
        if (beforeX >= 0)
            right = std::max(right, beforeX + doc.textWidth(before + QLatin1Char(' ')) + w);
        right = std::min(right, std::max(tableRight, pageW - MR));
        return right - w;
    };
    auto textAt = [&](const QString& text, double x, double y) {
        if (text.isEmpty())
            return;
        doc.textBox(text, x, y, doc.textWidth(text), doc.textHeight(text), false);
    };

    // p numbers the row band and s the column slice within it. bandFirst remembers where the band
    // began, so that next can be set back for each further slice, and cs and ce bound the slice in
    // grid columns.
    int p = 1;
    int s = 1;
    int bandFirst = fixed;
    int next = fixed;
    const int B0 = repeat ? lastRepeated + 1 : 0;
    int cs = B0;
    int ce = 0;
    bool overflow = false;
    bool emptyFlag = settings.emptyTable;

    for (;;) {
        if (next >= rows && !emptyFlag)
            break;
        if (!doc.isDocOpen())
            doc.startDoc();
        else
            doc.newPage();
        if (profile.progressText && profile.statusHook)
            profile.statusHook(QStringLiteral("正在输出打印信息...第") + QString::number(p) + QStringLiteral("页"));

        double T = 0;
        double L = 0;
        DrawPreviewLine(doc, binding, kBindingDistance, T, L);
        // Width left for the table once the margins and a binding strip on the left are taken off;
        // a strip at the top leaves L at zero.
        const double A = pageW - ML - MR - L;

        // Fit the slice.
        double V = 0;
        // Repeated columns are charged to each slice first, so they reduce the width available for
        // the columns that follow.
        for (int c = 0; c <= lastRepeated; ++c)
            V += printed(c);
        const double repeatedWidth = V;
        ce = cs - 1;
        for (int c = cs; c < cols; ++c) {
            if (V + printed(c) <= A) {
                V += printed(c);
                ce = c;
            } else {
                // Stays set for the rest of the run, so all page labels take the band-slice form,
                // such as "第1-2页", once one slice did not hold all columns.
                overflow = true;
                break;
            }
        }
        // A slice that takes no column makes no progress: a column is wider
        // than the page.
        if (ce < cs) {
            ShowMsg(profile.messageTitle, QStringLiteral("纸张宽度太小不能输出报表,请重新设置!"), kMsgOk,
                    kIconInformation);
            preview.unload();
            return GridPrintResult::PaperTooNarrow;
        }

        double S = ML + L;
        // Centres the slice on the whole sheet, or on the space right of the binding strip if
        // there is one. A slice 9000 wide on a page of 11900 starts at 1450. One that is too wide
        // falls back to the left margin.
        if (settings.symmetricMargins) {
            if (L == 0)
                S = pageW > V ? (pageW - V) / 2 : ML;
            else
                S = pageW - L - ML > V ? ML + L + (pageW - L - ML - V) / 2 : ML + L;
        }
        double Y = MT + T;
        const QString pageText =
            overflow ? QStringLiteral("第%1-%2页  ").arg(p).arg(s) : QStringLiteral("第%1页  ").arg(p);

        // Each pass prints one complete block; more than one pass per page happens only with the
        // continuous setting. emptyFlag lets the first band print even when the grid has no data
        // rows.
        while (emptyFlag || (next < rows && Y <= pageH - MB - F - K)) {
            // Title with its two rules.
            doc.setFont(titleFont);
            const double tx = S + V / 2 - titleW / 2;
            doc.textBox(title, tx, Y, titleW, titleH, false);
            if (!settings.preprinted) {
                doc.drawLine(tx - kRuleOverhang, Y + titleH + 50, tx + titleW + kRuleOverhang, Y + titleH + 50);
                doc.drawLine(tx - kRuleOverhang, Y + titleH + 100, tx + titleW + kRuleOverhang, Y + titleH + 100);
            }
            Y += titleH + 100 + kLineGap;

            // Header lines, the page number with the last one.
            doc.setFont(bodyFont);
            const double hmax = widest(headers);
            for (int i = 0; i < n; ++i) {
                const double x = lineX(headers[i], S, V, hmax);
                if (x >= 0)
                    textAt(headers[i].text, x, Y);
                // The page label hangs on the last header line, so a print without header lines
                // carries no label.
                if (i == n - 1)
                    textAt(pageText, rightEndX(pageText, headers[i].text, x, S + V), Y);
                Y += lh + kLineGap;
            }

            // Title rows of the grid.
            double wf = 0;
            // Repeated and sliced columns are drawn in two calls, so equal titles on either side
            // of the seam are not joined into one box.
            if (repeat) {
                RenderGridTable(doc, g, 0, lastRepeated, ratioW, J, Y, S, S, settings.preprinted);
                wf = repeatedWidth;
            }
            RenderGridTable(doc, g, cs, ce, ratioW, J, Y, S + wf, S + wf, settings.preprinted);
            Y += fixed * J;

            // The data table: at most C rows, and no more than the page holds
            // above the footer.
            const int room = int(std::floor((pageH - MB - F - Y) / K + 1e-9));
            const int capacity = std::max(1, std::min(C, room));
            QString format;
            // Builds the column description: alignment and whole-number width per column, "|"
            // between columns and ";" after the last, for example "+>1200|+900;".
            auto addColumnFormat = [&](int c, bool last) {
                format += printedAlignment(g.colAlignment(c));
                format += QString::number(printed(c), 'f', 0);
                format += last ? QLatin1Char(';') : QLatin1Char('|');
            };
            for (int c = 0; c <= lastRepeated; ++c)
                addColumnFormat(c, false);
            for (int c = cs; c <= ce; ++c)
                addColumnFormat(c, c == ce);

            QString body;
            int taken = 0;
            while (next < rows && taken < capacity) {
                auto cell = [&](int c, bool last) {
                    // A column narrower than half the probe text prints no content, but its
                    // separator is still written; otherwise the body would have fewer cells than
                    // the format.
                    if (g.colWidth(c) >= wb / 2) {
                        QString text = EscapeTableText(g.textMatrix(next, c));
                        // The escaped text goes back into the preview's grid, so building changes
                        // that grid. Further slices that repeat this column read the escaped text,
                        // which escaping leaves as it is. The display format affects only the
                        // printed text.
                        g.setTextMatrix(next, c, text);
                        const QString fmt = g.colFormat(c);
                        if (!fmt.isEmpty())
                            text = gridtext::formatCell(text, fmt);
                        body += text;
                    }
                    body += last ? QLatin1Char(';') : QLatin1Char('|');
                };
                for (int c = 0; c <= lastRepeated; ++c)
                    cell(c, false);
                for (int c = cs; c <= ce; ++c)
                    cell(c, c == ce);
                ++next;
                ++taken;
            }
            // With fillPage the table is brought up to capacity with blank rows: 13 rows taken of
            // 20 possible leave 7 to add.
            const int filler = settings.fillPage && taken < capacity ? capacity - taken : 0;

            doc.setCurrentY(Y);
            doc.setTableBorder(settings.preprinted             ? TableBorder::None
                                   : settings.ruleInterval > 1 ? TableBorder::FrameAndColumns
                                                               : TableBorder::All);
            doc.setTableDefaultRowHeight(K);
            doc.startTable();
            if (taken > 0)
                doc.addTable(format, QString(), body);
            if (filler > 0) {
                QString empty;
                const int printedCols = (lastRepeated + 1) + (ce - cs + 1);
                for (int c = 0; c < printedCols; ++c)
                    empty += c == printedCols - 1 ? QLatin1Char(';') : QLatin1Char('|');
                for (int i = 0; i < filler; ++i)
                    doc.addTable(format, QString(), empty);
            }
            const int tableRows = taken + filler;
            const double tableTop = Y;
            Y += tableRows * K;
            // With an interval the table has no row lines of its own, so they are drawn here:
            // interval 5 and 12 rows give rules below rows 5 and 10. The strict comparison avoids
            // drawing over the bottom frame.
            if (!settings.preprinted && settings.ruleInterval > 1)
                for (int k = settings.ruleInterval; k < tableRows; k += settings.ruleInterval)
                    doc.drawLine(S, tableTop + k * K, S + V, tableTop + k * K);
            const double savedLeft = doc.marginLeft();
            // The table is closed with the left margin at S, the edge used by the title rows and
            // footer. The margin is restored afterwards so the page setup's value stays in the
            // document.
            doc.setMarginLeft(S);
            doc.endTable();
            doc.setMarginLeft(savedLeft);
            doc.setTableDefaultRowHeight(0);

            // Footer lines, maker and date, company and edition.
            Y += kLineGap;
            const double fmax = widest(footers);
            for (int i = 0; i < m; ++i) {
                const double x = lineX(footers[i], S, V, fmax);
                if (x >= 0)
                    textAt(footers[i].text, x, Y);
                Y += lh;
            }
            textAt(makerText, S, Y);
            textAt(dateText, rightEndX(dateText, makerText, S, S + V), Y);
            Y += lh;
            textAt(companyText, S, Y);
            textAt(editionText, rightEndX(editionText, companyText, S, S + V), Y);
            Y += lh + gap * lh;

            // Another block starts only if its header, smallest table and footer all fit below Y.
            if (!(settings.continuous && R + N + F <= pageH - Y))
                break;
            // Blocks without rows only on the first band.
            if (next >= rows && !emptyFlag)
                break;
        }

        // End of the page: next band, or the next slice of this band.
        if (ce == cols - 1) {
            emptyFlag = false;
            s = 1;
            cs = B0;
            if (next < rows) {
                bandFirst = next;
                ++p;
            }
        } else {
            // Goes back to the band's first row so the same rows print with the next columns. Row
            // capacity depends on heights alone, not on the slice, so each slice of a band takes
            // the same rows.
            next = bandFirst;
            ++s;
            cs = ce + 1;
        }
    }

    // No document was opened if there were no data rows and no empty table was asked for; the
    // result is still Done.
    if (doc.isDocOpen())
        doc.endDoc();
    if (profile.statusHook)
        profile.statusHook(QString());
    preview.setupPageBar();
    return GridPrintResult::Done;
}

// preview_ takes precedence: when it is true the window is shown modally and printAtOnce has no
// effect.
GridPrintResult PrintGrid(DY_Tybbyldy& preview, const PageSetup& settings, const QString& title,
                          const QList<PrintLine>& headers, const QList<PrintLine>& footers, bool preview_,
                          bool printAtOnce)
{
    const GridPrintResult result = BuildGridPrint(preview, settings, title, headers, footers);
    if (result != GridPrintResult::Done)
        return result;
    if (preview_)
        execModal(preview);
    else
        ShowPrintDialog(preview, printAtOnce);
    return result;
}

}   // namespace qorv
