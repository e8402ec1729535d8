/*
 * Price and spine calculations that take the typed texts and return finished label texts, keeping
 * no state between calls. leadingNumber turns each text into a number. checkPriceInputs first
 * judges the form of the inputs, then works out the ream figures and tests the size of the
 * results. convertPrices runs that check itself before it computes, so a caller needs the separate
 * check only for its message. Intermediate values are rounded by formatting them and reading the
 * text back, so later steps continue from the rounded figures.
 */
#include "tools/paper/paper_calc.h"

#include "platform/compat/format.h"
#include "platform/compat/numbers.h"

#include <cmath>

namespace qorv::paper {

namespace {

// Values beyond this are not written as plain fixed texts.
constexpr double kLargest = 1e15;

// NaN fails as well as infinity, so a 0/0 result is refused too.
bool writable(double v) { return std::isfinite(v) && std::fabs(v) < kLargest; }

// The working values of one conversion, after the checks.
struct Conversion
{
    double reamWeight = 0;   // rounded to three decimals as shown
    double reamsPerTon6 = 0;
};

}   // namespace

double leadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    int end = 0;
    // isDigit also accepts digits of other scripts; the limit of 128 ends the number at the first
    // non-ASCII one.
    while (end < t.size() && t.at(end).isDigit() && t.at(end).unicode() < 128)
        ++end;
    if (end < t.size() && t.at(end) == QLatin1Char('.')) {
        ++end;
        while (end < t.size() && t.at(end).isDigit() && t.at(end).unicode() < 128)
            ++end;
    }
    const QString number = t.left(end);
    if (number.isEmpty() || number == QLatin1String("."))
        return 0;
    bool ok = false;
    const double v = number.toDouble(&ok);
    // A run of digits beyond the double range reads as infinity; the checks
    // refuse it later.
    return ok ? v : HUGE_VAL;
}

double paperSheetArea(const QString& size)
{
    const int star = size.indexOf(QLatin1Char('*'));
    if (star < 0)
        return 0;
    const double width = leadingNumber(size.left(star));
    const double height = leadingNumber(size.mid(star + 1));
    return (width / 1000.0) * (height / 1000.0);
}

QString fixed3(double value) { return Format(value, QStringLiteral("0.000")); }

QString fixed6(double value) { return Format(value, QStringLiteral("0.000000")); }

QString addLeadingZero(double value)
{
    QString t = numberText(value);
    if (t.startsWith(QLatin1Char('.')))
        t.prepend(QLatin1Char('0'));
    return t;
}

namespace {

// Tests form only and does no division; reamFigures relies on a nonzero size and grammage but
// still has to catch a weight that rounds to zero.
std::optional<QString> checkShape(const PriceInputs& in)
{
    const QString size = in.size.trimmed();
    if (leadingNumber(size) == 0)
        return kBadSizeMessage;
    if (leadingNumber(in.grammage) == 0)
        return kZeroGrammageMessage;
    const int star = size.indexOf(QLatin1Char('*'));
    if (star < 0)
        return kBadSizeMessage;
    // Without this test "787*1092*3" would pass as 787*1092, because reading stops at the second
    // star.
    if (size.indexOf(QLatin1Char('*'), star + 1) >= 0)
        return kBadSizeMessage;
    // "787*" while the height is still being typed: no area to work with.
    if (leadingNumber(size.mid(star + 1)) == 0)
        return kBadSizeMessage;
    if (leadingNumber(in.perTon) == 0 && leadingNumber(in.perReam) == 0)
        return kNoPriceMessage;
    return std::nullopt;
}

// The ream weight as shown and the reams per ton rounded to six decimals, or
// the message that refuses them.
std::optional<QString> reamFigures(const PriceInputs& in, Conversion& c)
{
    // 500 sheets at grams per square metre, divided by 1000 for kilograms, is area / 2 x grammage:
    // 787*1092 at 80 gives 0.859404 / 2 x 80 = 34.37616.
    const double weight = paperSheetArea(in.size.trimmed()) / 2.0 * leadingNumber(in.grammage);
    if (!writable(weight))
        return kTooLargeMessage;
    c.reamWeight = leadingNumber(fixed3(weight));
    // Must come before the division below: 1*1 at 80 weighs 0.00004 kg and rounds to 0.000.
    if (c.reamWeight == 0)
        return kNoReamWeightMessage;
    c.reamsPerTon6 = leadingNumber(fixed6(1000.0 / c.reamWeight));
    return std::nullopt;
}

}   // namespace

std::optional<QString> checkPriceInputs(const PriceInputs& in)
{
    if (auto m = checkShape(in))
        return m;
    Conversion c;
    if (auto m = reamFigures(in, c))
        return m;
    const bool byTon = !in.perTon.trimmed().isEmpty();
    const double p = leadingNumber(byTon ? in.perTon : in.perReam);
    // A huge ream weight can round the reams per ton to 0.000000; the quotient is then infinite or
    // NaN and is refused here.
    if (!writable(p) || !writable(p / c.reamsPerTon6) || !writable(p * c.reamsPerTon6))
        return kTooLargeMessage;
    return std::nullopt;
}

std::optional<PriceResults> convertPrices(const PriceInputs& in)
{
    if (checkPriceInputs(in))
        return std::nullopt;
    // A ton price that is not blank takes precedence when both prices are filled in.
    const bool byTon = !in.perTon.trimmed().isEmpty();
    const bool byReam = !byTon && !in.perReam.trimmed().isEmpty();
    if (!byTon && !byReam)
        return std::nullopt;

    PriceResults r;
    r.size = in.size;
    r.grammage = in.grammage;
    Conversion c;
    reamFigures(in, c);
    const double weight = paperSheetArea(in.size.trimmed()) / 2.0 * leadingNumber(in.grammage);
    r.reamWeight = fixed3(weight) + QStringLiteral("千克/令");
    // Divides again instead of shortening reamsPerTon6, so the shown figure is rounded only once.
    r.reamsPerTon = fixed3(1000.0 / c.reamWeight) + QStringLiteral("令/吨");
    if (byTon) {
        const double p = leadingNumber(in.perTon);
        r.perTon = in.perTon + QStringLiteral("元/吨");
        r.perReam = fixed3(p / c.reamsPerTon6) + QStringLiteral("元/令");
        // Starts from the unrounded ream price: 6000 / 29.090063 / 500 is about 0.4125, shown as
        // 0.413.
        r.perSheet = fixed3(p / c.reamsPerTon6 / 500.0) + QStringLiteral("元/张");
        r.perReamComputed = true;
    } else {
        const double p = leadingNumber(in.perReam);
        r.perReam = in.perReam + QStringLiteral("元/令");
        r.perTon = fixed3(c.reamsPerTon6 * p) + QStringLiteral("元/吨");
        r.perSheet = fixed3(p / 500.0) + QStringLiteral("元/张");
        r.perTonComputed = true;
    }
    return r;
}

std::optional<QString> spineThicknessText(const QString& pages, const QString& grammage)
{
    // Two pages make one leaf: 320 pages at 50 give 160 x 0.001346 x 50 = 10.768.
    const double thickness = ((leadingNumber(pages) / 2.0) * 0.001346) * leadingNumber(grammage);
    if (!writable(thickness))
        return std::nullopt;
    return addLeadingZero(thickness) + QStringLiteral("MM");
}

}   // namespace qorv::paper
