#pragma once

// Twips are the unit of every stored position and size (1/1440 inch).
// At 96 dots per inch one pixel is 15 twips.
namespace qorv {

constexpr int kTwipsPerInch = 1440;
constexpr int kTwipsPerPixel96 = 15;

// Twips to pixels at the given resolution, rounded to the nearest pixel.
int twipsToPixels(double twips, double dpi = 96.0);
// Pixels at the given resolution to twips.
double pixelsToTwips(double pixels, double dpi = 96.0);

}   // namespace qorv
