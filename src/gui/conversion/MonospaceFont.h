#pragma once

// The program's monospace font setting as a font; a name the system lacks falls back
// to the system's own fixed-width font.

#include <QFont>

struct TFontParams;

QFont MonospaceFont(const TFontParams &params);
