/*
 * Works out how one profile-list item is painted. ProfileItemLook starts from the style's default
 * colours. Colour markers in the item text override them, and then the profile entry's own colours
 * do. A selected item gets its own colours, and dark styles darken the background. The gradient,
 * the top line and a contrast-checked text colour are all derived from the result. StyleKey
 * reduces a style name to the key that both the dark-style list and the colour table compare
 * against.
 */
#include "core/encoding/ProfileItemLook.h"

#include "core/base/ColorMath.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// Reads the text after the first occurrence of marker as exactly three three-digit parts closed by
// "]": "[clb=010,020,030]" gives RGB(10,20,30), while "[clb=10,20,30]" fails.
bool parseMarkerColor(const QString &text, const QString &marker, TColor &out)
{
    const int at = text.indexOf(marker);
    if (at < 0)
        return false;
    static const QRegularExpression re(QStringLiteral("^(\\d{3}),(\\d{3}),(\\d{3})\\]"));
    const auto m = re.match(text.mid(at + marker.size()));
    if (!m.hasMatch())
        return false;
    const int r = m.captured(1).toInt(), g = m.captured(2).toInt(), b = m.captured(3).toInt();
    // Three digits allow up to 999, so a part above 255 makes the marker invalid and leaves out
    // untouched.
    if (r > 255 || g > 255 || b > 255)
        return false;
    out = RGBColor(r, g, b);
    return true;
}

} // namespace

QString StyleKey(const QString &styleName)
{
    QString k = styleName.trimmed().toUpper();
    // Only the first occurrence of each character is replaced: "A,B,C" becomes "A B,C", and the
    // cut below still reduces it to "A".
    for (QChar ch : {QLatin1Char(','), QLatin1Char('.'), QLatin1Char(':')}) {
        const int i = k.indexOf(ch);
        if (i >= 0)
            k[i] = QLatin1Char(' ');
    }
    const int blank = k.indexOf(QLatin1Char(' '));
    // Without a blank the whole key is used.
    return blank >= 0 ? k.left(blank) : k;
}

bool IsDarkStyleName(const QString &styleName)
{
    static const QStringList dark = {QStringLiteral("AURIC"),      QStringLiteral("CARBON"), QStringLiteral("CHARCOAL"),
                                     QStringLiteral("TABLETDARK"), QStringLiteral("COBALT"), QStringLiteral("GLOSSY"),
                                     QStringLiteral("GLOW"),       QStringLiteral("ONYX"),   QStringLiteral("JET")};
    // Compared on the key, so "Onyx Blue" counts as ONYX.
    return dark.contains(StyleKey(styleName));
}

TProfileColors ProfileStyleColors(const QString &styleName, TColor windowText)
{
    const QString k = StyleKey(styleName);
    const TColor light = RGBColor(220, 220, 220);
    // A key not named below falls through to grey 91,91,91 with white text.
    if (k == QLatin1String("AURIC"))
        return {RGBColor(63, 63, 63), light};
    if (k == QLatin1String("CARBON"))
        return {RGBColor(25, 25, 25), light};
    if (k == QLatin1String("CHARCOAL"))
        return {RGBColor(35, 35, 35), light};
    // These styles keep the caller's window text colour on white.
    if (k == QLatin1String("ICEBERG") || k == QLatin1String("LUNA") || k == QLatin1String("SILVER")
        || k == QLatin1String("SLATE"))
        return {clWhite, windowText};
    if (k == QLatin1String("TABLETDARK"))
        return {RGBColor(44, 50, 78), light};
    if (k == QLatin1String("COBALT"))
        return {RGBColor(4, 7, 14), clWhite};
    return {RGBColor(91, 91, 91), clWhite};
}

QString StripColorMarkers(const QString &text, TColor *background, TColor *textColor)
{
    const QString clb = QStringLiteral("[clb="), clf = QStringLiteral("[clf=");
    // Reused for both markers; a marker that fails to parse leaves its target colour as it was.
    TColor c = 0;
    if (background && parseMarkerColor(text, clb, c))
        *background = c;
    if (textColor && parseMarkerColor(text, clf, c))
        *textColor = c;
    // The text is cut at whichever marker comes first, so "Rock [clf=…] [clb=…]" keeps "Rock" even
    // though clb is searched first.
    int cut = -1;
    for (const QString &m : {clb, clf}) {
        const int i = text.indexOf(m);
        if (i >= 0 && (cut < 0 || i < cut))
            cut = i;
    }
    return (cut >= 0 ? text.left(cut) : text).trimmed();
}

TProfileItemLook ProfileItemLook(const QString &styleName, TColor windowText, int index, const QString &text,
                                 const TProfileInfo *profile, bool selected)
{
    TProfileItemLook look;
    const TProfileColors style = ProfileStyleColors(styleName, windowText);
    TColor bg = style.Background;
    TColor fg = style.Text;
    look.Text = StripColorMarkers(text, &bg, &fg);

    // Profile colours apply only to profile entries with a non-null profile, and white means
    // unset. A non-white background brings its font colour along. A white background with a
    // non-white font colour forces a white background. Both white leaves the style or marker
    // colours.
    if (index >= 2 && profile) {
        if (profile->BgColor != clWhite) {
            bg = profile->BgColor;
            fg = profile->FontColor;
        } else if (profile->FontColor != clWhite) {
            bg = clWhite;
            fg = profile->FontColor;
        }
    }
    // Only item 1, the defaults entry, is bold.
    look.Bold = index == 1;
    if (selected) {
        // Deep enough for white text at 4.5:1 down to the gradient's darker end; a
        // brighter blue leaves neither black nor white readable at both ends.
        bg = RGBColor(0, 102, 204);
        fg = clWhite;
    }

    const QString key = StyleKey(styleName);
    // Darkening comes after the selection colours, so a selected item on a dark style gets a
    // deeper blue as well.
    if (key == QLatin1String("COBALT") || key == QLatin1String("TABLETDARK"))
        bg = ColorDarker(bg, 26);
    else if (IsDarkStyleName(styleName))
        bg = ColorDarker(bg, 10);
    // When profile or marker colours leave text and background equal, fixed dark grey and light
    // grey replace both so the text stays visible.
    if (fg == bg) {
        bg = RGBColor(51, 51, 51);
        fg = RGBColor(230, 230, 230);
    }

    // A selected item shades down from bg, others shade up to bg, so bg is always one end of the
    // gradient.
    if (selected) {
        look.GradientTop = bg;
        look.GradientBottom = ColorDarker(bg, 15);
    } else {
        look.GradientTop = ColorLighter(bg, 4);
        look.GradientBottom = bg;
    }
    // Chosen against both gradient ends, not bg alone, because the text must stay readable across
    // the whole gradient.
    look.TextColor = ReadableTextColor(fg, look.GradientTop, look.GradientBottom);
    look.TopLine = ColorDarker(bg, 6);
    // Checked after the markers are stripped, on real newline characters such as those
    // ProfileItemText makes from "\n".
    look.MultiLine = look.Text.contains(QLatin1Char('\n'));
    return look;
}
