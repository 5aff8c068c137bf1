#pragma once

// Colours as the settings and profiles store them.

#include <QtGlobal>

// 0x00BBGGRR; a top byte of 0xFF names a system colour.
using TColor = qint32;

constexpr TColor RGBColor(int r, int g, int b)
{
    return TColor((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
// 0xRRGGBB, as style sheets and colour tables write it.
constexpr TColor RGBHexColor(quint32 rgb)
{
    return RGBColor(int(rgb >> 16) & 0xFF, int(rgb >> 8) & 0xFF, int(rgb) & 0xFF);
}
constexpr int ColorRed(TColor c) { return c & 0xFF; }
constexpr int ColorGreen(TColor c) { return (c >> 8) & 0xFF; }
constexpr int ColorBlue(TColor c) { return (c >> 16) & 0xFF; }

// System colours carry 0xFF in the top byte and the index below it.
constexpr TColor clHighlight = TColor(0xFF00000D);
constexpr TColor clWhite = RGBColor(255, 255, 255);
constexpr TColor clBlack = RGBColor(0, 0, 0);
