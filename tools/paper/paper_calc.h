#pragma once

// Toolvane's calculators: paper price per ton, per ream (500 sheets) and per
// sheet from a size and a grammage, and a book's spine thickness. Pure
// functions on the texts the window holds; every rounding of the window's
// arithmetic happens here, so the window only shows what comes back.
//
//   PriceInputs in{"787*1092", "80", "6000", ""};
//   if (auto message = checkPriceInputs(in)) ShowMsg(*message);
//   else if (auto r = convertPrices(in)) r->reamWeight;   // "34.376千克/令"

#include <QString>

#include <optional>

namespace qorv::paper {

// The number a text begins with once blanks at both ends are removed: digits
// with an optional decimal point and fraction, read up to the first other
// character; no leading number (a sign, a letter, nothing) reads as 0.
// "787*1092" reads 787, "80g" 80, "-5" 0.
double leadingNumber(const QString& text);

// The area in square metres of a size text "width*height" in millimetres:
// the leading numbers before and after the first "*". 0 without a "*".
double paperSheetArea(const QString& size);

// Fixed texts with three and six decimals ("0.000", "0.000000").
QString fixed3(double value);
QString fixed6(double value);

// The ordinary shortest text of a number with a "0" put before a leading
// point.
QString addLeadingZero(double value);

struct PriceInputs
{
    QString size;       // "787*1092"
    QString grammage;   // "80"
    QString perTon;     // price per ton, "" when not given
    QString perReam;    // price per ream, "" when not given
};

// What the seven result labels show. `perTonComputed` and `perReamComputed`
// tell which price came out of the conversion (shown in red) and which was the
// input (black).
struct PriceResults
{
    QString size;
    QString grammage;
    QString reamWeight;    // "34.376千克/令"
    QString reamsPerTon;   // "29.090令/吨"
    QString perTon;        // "6000元/吨" as typed, or "6000.000元/吨" computed
    QString perReam;
    QString perSheet;   // "0.413元/张"
    bool perTonComputed = false;
    bool perReamComputed = false;
};

// Messages of the checked computation.
inline const QString kBadSizeMessage = QStringLiteral("纸张尺寸的格式不对!");
inline const QString kZeroGrammageMessage = QStringLiteral("克重不允许为零或为空!");
inline const QString kNoPriceMessage = QStringLiteral("吨价与令价不允许同时为零或为空!");
// A size and grammage whose ream weight rounds to 0.000 kg, or numbers so
// large that the prices cannot be written.
inline const QString kNoReamWeightMessage = QStringLiteral("令重为零,无法换算吨价与令价!");
inline const QString kTooLargeMessage = QStringLiteral("数值过大,无法换算!");

// The checks of the button "计算", in their order: the first failing one's
// message, or nothing when the conversion may run. Beyond the five checks of
// the window, a size whose height reads 0 ("787*") is malformed too, and a
// ream weight of 0.000 or results beyond 15 digits are refused, so that the
// window never divides by zero or shows an infinite number.
std::optional<QString> checkPriceInputs(const PriceInputs& in);

// The conversion: nothing when the inputs do not pass checkPriceInputs or no
// price is given.
std::optional<PriceResults> convertPrices(const PriceInputs& in);

// The spine thickness text of a page count and a grammage, such as
// "10.768MM": ((pages / 2) x 0.001346) x grammage. A result too large for a
// plain number text gives nothing.
std::optional<QString> spineThicknessText(const QString& pages, const QString& grammage);

}   // namespace qorv::paper
