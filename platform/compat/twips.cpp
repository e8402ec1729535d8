/*
 * Converts between twips and pixels in floating point; only the pixel result is rounded.
 */
#include "platform/compat/twips.h"

#include <cmath>

namespace qorv {

int twipsToPixels(double twips, double dpi) { return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch)); }

double pixelsToTwips(double pixels, double dpi) { return pixels * kTwipsPerInch / dpi; }

}   // namespace qorv
