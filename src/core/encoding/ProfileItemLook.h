#pragma once

// How one item of the profile list is painted: colours, weight and text. Decided here
// from the style name and the profile entry, so the combo box only paints the result.

#include "core/base/Colors.h"
#include "core/encoding/EncodingRecords.h"

#include <QString>

// Style key: upper case, trimmed, the first ",", "." and ":" each become a blank, cut
// before the first blank ("Auric Mod" gives AURIC, "TabletDark" TABLETDARK).
QString StyleKey(const QString &styleName);
bool IsDarkStyleName(const QString &styleName);

// The profile list's default colours for a style.
struct TProfileColors {
    TColor Background = clWhite;
    TColor Text = clBlack;
};
TProfileColors ProfileStyleColors(const QString &styleName, TColor windowText);

// Colour markers "[clb=rrr,ggg,bbb]" (background) and "[clf=rrr,ggg,bbb]" (text) in
// an item text. Returns the text cut before the first marker and trimmed; the colours
// are set only for markers that parse.
QString StripColorMarkers(const QString &text, TColor *background, TColor *textColor);

struct TProfileItemLook {
    QString Text;
    bool Bold = false;
    TColor GradientTop = clWhite;    // vertical gradient, top to bottom
    TColor GradientBottom = clWhite;
    TColor TextColor = clBlack;
    TColor TopLine = clWhite;        // one-pixel line at the item's top in the open list
    bool MultiLine = false;          // word-wrapped from the top instead of centred
};
// The text colour is chosen for contrast with the gradient: a profile's colours or a
// style's may ask for white on light blue, which nobody can read.

// index: combo item (0 last session, 1 defaults, n >= 2 profile entry n - 2, passed as
// profile); text: the item's text as the combo holds it.
TProfileItemLook ProfileItemLook(const QString &styleName, TColor windowText, int index, const QString &text,
                                 const TProfileInfo *profile, bool selected);
