#include "platform/print/page_setup.h"

namespace qorv {

QSizeF PageSetup::paperSizeTwips() const
{
    if (paperSize == kPaperCustom && paperWidth > 0 && paperHeight > 0)
        return {paperWidth, paperHeight};
    const QSizeF s = qorv::paperSizeTwips(paperSize);
    return s.isEmpty() ? qorv::paperSizeTwips(kPaperA4) : s;
}

double PageSetup::pageWidth() const
{
    const QSizeF s = paperSizeTwips();
    return isLandscape() ? s.height() : s.width();
}

double PageSetup::pageHeight() const
{
    const QSizeF s = paperSizeTwips();
    return isLandscape() ? s.width() : s.height();
}

static double sizeValue(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : 0;
}

double PageSetup::titleFontPoints() const { return sizeValue(titleFontSize); }
double PageSetup::bodyFontPoints() const { return sizeValue(bodyFontSize); }

}   // namespace qorv
