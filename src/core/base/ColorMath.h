#pragma once

// Pure colour arithmetic on stored colours: lighter and darker shades, moves towards
// white, and the WCAG 2 contrast rules that keep text readable on any background.

#include "core/base/Colors.h"

// A colour n % lighter (c + c*n/100) or darker (c - c*n/100), per channel, clamped.
TColor ColorLighter(TColor c, int percent);
TColor ColorDarker(TColor c, int percent);

// A colour moved n % towards white: c + round(n * (255 - c) / 100) per channel,
// clamped; a negative n moves it away from white.
TColor ColorTowardsWhite(TColor c, int percent);

// WCAG 2 relative luminance of a colour, 0 (black) to 1 (white).
double RelativeLuminance(TColor c);
// WCAG 2 contrast ratio of two colours, 1 (equal) to 21 (black and white).
double ContrastRatio(TColor a, TColor b);

// Text on a background that runs from background1 to background2 (a gradient; pass the
// same colour twice for a plain fill): preferred when it reaches minRatio against both,
// else black or white, whichever contrasts more with the worse of the two.
TColor ReadableTextColor(TColor preferred, TColor background1, TColor background2, double minRatio = 4.5);

// Text on a background, made readable: preferred itself when it reaches minRatio,
// else preferred moved towards white (dark background) or black until it does, so a
// grey stays a grey.
TColor ReadableShade(TColor preferred, TColor background, double minRatio = 4.5);
