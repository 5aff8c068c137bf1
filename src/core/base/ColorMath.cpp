/*
 * Colour arithmetic on TColor values: each channel is taken out, changed and packed again by
 * RGBColor, and the contrast helpers pick or shift a text colour until its WCAG contrast against a
 * background reaches a ratio.
 */
#include "core/base/ColorMath.h"

#include <algorithm>
#include <cmath>

namespace {

// Applies f to red, green and blue alike; f must return 0 to 255, since RGBColor keeps only the
// low byte of each channel.
template <typename F>
TColor perChannel(TColor c, F f)
{
    return RGBColor(f(ColorRed(c)), f(ColorGreen(c)), f(ColorBlue(c)));
}

} // namespace

TColor ColorLighter(TColor c, int percent)
{
    // Integer maths truncates: 200 at 50 % gives 300, clamped to 255, while 3 at 10 % stays 3.
    return perChannel(c, [percent](int v) { return std::clamp(v + v * percent / 100, 0, 255); });
}

TColor ColorDarker(TColor c, int percent)
{
    return perChannel(c, [percent](int v) { return std::clamp(v - v * percent / 100, 0, 255); });
}

TColor ColorTowardsWhite(TColor c, int percent)
{
    return perChannel(c, [percent](int v) {
        // 100 at 50 % adds lround(77.5) = 78, giving 178; at -50 % it gives 22.
        return std::clamp(v + int(std::lround(percent * (255 - v) / 100.0)), 0, 255);
    });
}

double RelativeLuminance(TColor c)
{
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(ColorRed(c)) + 0.7152 * channel(ColorGreen(c)) + 0.0722 * channel(ColorBlue(c));
}

double ContrastRatio(TColor a, TColor b)
{
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    // The 0.05 term keeps the ratio finite for black, whose luminance is 0.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TColor ReadableTextColor(TColor preferred, TColor background1, TColor background2, double minRatio)
{
    const auto worst = [&](TColor text) {
        return std::min(ContrastRatio(text, background1), ContrastRatio(text, background2));
    };
    if (worst(preferred) >= minRatio)
        return preferred;
    // A tie goes to black.
    return worst(clBlack) >= worst(clWhite) ? clBlack : clWhite;
}

TColor ReadableShade(TColor preferred, TColor background, double minRatio)
{
    if (ContrastRatio(preferred, background) >= minRatio)
        return preferred;
    // Towards the end of the scale that lies farther from the background.
    const TColor target = ContrastRatio(clWhite, background) >= ContrastRatio(clBlack, background) ? clWhite : clBlack;
    // Step 1 from 100 towards 255 gives 100 + 155 / 20 = 107; step 20 reaches the target exactly.
    const auto mix = [](int a, int b, int step) { return a + (b - a) * step / 20; };
    for (int step = 1; step <= 20; ++step) {
        const TColor c = RGBColor(mix(ColorRed(preferred), ColorRed(target), step),
                                  mix(ColorGreen(preferred), ColorGreen(target), step),
                                  mix(ColorBlue(preferred), ColorBlue(target), step));
        if (ContrastRatio(c, background) >= minRatio)
            return c;
    }
    // Reached when even the target falls short of minRatio.
    return target;
}
