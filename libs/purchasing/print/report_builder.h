#pragma once

// The purchasing documents' printed forms are laid out in code: labels and ruled lines placed
// on one report section in twips, which the stored report then prints over as many pages as
// the section needs.
//
//   ReportBuilder b;
//   b.label("Title", 0, 0, width, 420, "收料通知单", printFont(15, true), Qt::AlignHCenter);
//   b.hline(0, 1000, width);
//   b.nameCaptions();
//   StoredReport report(b.layout);

#include "common/forms/print/stored_report.h"

#include <QString>

namespace qorv::buyvale {

// The printed forms' font (宋体) at `size` points.
PrintFont printFont(double size, bool bold = false);

class ReportBuilder
{
public:
    ReportLayout layout;

    // An A4 portrait form of one section with 700-twip margins, previewed under `caption`, in
    // `font`; the section's width.
    double portraitPage(const QString& name, const QString& caption, const PrintFont& font);

    void label(const QString& name, double left, double top, double width, double height, const QString& caption,
               const PrintFont& f, int align = Qt::AlignLeft, bool grows = false);
    void hline(double left, double top, double width) { line(left, top, width, 0); }
    void vline(double left, double top, double height) { line(left, top, 0, height); }
    // Unnamed labels get names of their own (a name finds one control).
    void nameCaptions();

    // The height a text needs in a box `width` wide (one line at least), with a margin.
    static double needed(const QString& text, const PrintFont& f, double width, double least);

private:
    int lines_ = 0;
    void line(double left, double top, double width, double height);
    // A control of `kind` in its box, appended to the section: the caller sets what is its own.
    ReportControl& place(ReportControlKind kind, const QString& name, double left, double top, double width,
                         double height);
};

// A price as printed: blank for 0, else "###0." with the login's price decimals.
QString printedPrice(const QString& cell, int decimals);
// A number cell as printed: blank for 0, else as the grid holds it.
QString printedNumber(const QString& cell);

}   // namespace qorv::buyvale
