/*
 * Collects labels and ruled lines as controls in a ReportLayout. A form calls portraitPage first
 * for the page and its usable width, then places its controls, each appended through place, and
 * calls nameCaptions at the end. Measuring a text and formatting a number keep no state.
 */
#include "libs/purchasing/print/report_builder.h"

#include "common/forms/docform/line_amounts.h"
#include "platform/compat/numbers.h"

#include <algorithm>

namespace qorv::buyvale {

PrintFont printFont(double size, bool bold)
{
    PrintFont f;
    f.name = QStringLiteral("宋体");
    f.size = size;
    f.bold = bold;
    return f;
}

double ReportBuilder::portraitPage(const QString& name, const QString& caption, const PrintFont& font)
{
    ReportLayout& l = layout;
    l.name = name;
    l.previewCaption = caption;
    l.previewWidth = 12000;
    l.previewHeight = 9000;
    l.marginLeft = l.marginRight = 700;
    l.marginTop = l.marginBottom = 700;
    // The margins must be set before this: 11906 - 700 - 700 leaves 10506 twips.
    l.reportWidth = 11906 - l.marginLeft - l.marginRight;
    l.sectionName = QStringLiteral("Section1");
    l.font = font;
    return l.reportWidth;
}

void ReportBuilder::label(const QString& name, double left, double top, double width, double height,
                          const QString& caption, const PrintFont& f, int align, bool grows)
{
    ReportControl& c = place(ReportControlKind::Label, name, left, top, width, height);
    c.caption = caption;
    c.font = f;
    c.align = align;
    c.grows = grows;
}

void ReportBuilder::nameCaptions()
{
    // The count starts at 1 in each call, so this is called once, after the last label; a second
    // call would give out Caption1 again.
    int n = 0;
    for (ReportControl& c : layout.controls)
        if (c.name.isEmpty())
            c.name = QStringLiteral("Caption%1").arg(++n);
}

double ReportBuilder::needed(const QString& text, const PrintFont& f, double width, double least)
{
    const QStringList lines = text.isEmpty() ? QStringList() : wrapTextLines(text, f, width);
    // The first line counts its full height and each further one the line spacing, so three lines
    // take one height, two spacings and the 80 of margin. An empty text gives 80 or `least`,
    // whichever is greater.
    const double h = lines.isEmpty() ? 0 : fontLineHeight(f) + (lines.size() - 1) * fontLineSpacing(f);
    return std::max(least, h + 80);
}

void ReportBuilder::line(double left, double top, double width, double height)
{
    place(ReportControlKind::Line, QStringLiteral("Line%1").arg(++lines_), left, top, width, height);
}

ReportControl& ReportBuilder::place(ReportControlKind kind, const QString& name, double left, double top, double width,
                                    double height)
{
    ReportControl c;
    c.kind = kind;
    c.name = name;
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = height;
    layout.controls.append(c);
    // The reference points into the list and holds only until the next control is appended, so
    // callers fill it in at once.
    return layout.controls.last();
}

QString printedPrice(const QString& cell, int decimals)
{
    const double v = Val(cell.trimmed());
    // With 2 decimals "2.5" becomes "2.50", whereas printedNumber keeps the cell's own text and
    // only blanks a zero such as "0.00".
    return v == 0 ? QString() : priceOrQuantityText(v, decimals);
}

QString printedNumber(const QString& cell) { return Val(cell.trimmed()) == 0 ? QString() : cell.trimmed(); }

}   // namespace qorv::buyvale
