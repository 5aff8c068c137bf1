/*
 * Turns each visual style's name into the colours the program paints with, and checks style-sheet
 * files a user brings. SetRows holds twelve design colours per family. rowDesign reads a row into
 * a TSetDesign, and designSet spreads that over every slot of a TColorSet, copying some colours
 * and shading the rest towards the family's light or dark side. ColorSets builds those sets once,
 * while the desktop style is derived from the desktop's colours by ColorSetFromSystem, which
 * reuses designSet. ReadStyleSheet checks a sheet's bytes and reads the name and palette in its
 * first comment, and SystemColorsFromPalette lays that palette over the desktop's colours.
 */
#include "core/settings/VisualStyleRules.h"

#include "core/filelist/FileListRows.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>
#include <utility>

namespace {

// What distinguishes one family's set; the other slots follow from these.
enum TDesignColor : int {
    // The order is binding: each SetRows row lists its colours in this order, ColorSetFromSystem
    // fills Colors in it too, and dcCount, the last, sizes both arrays.
    dcBackground, dcHeader, dcLine, dcText, dcSelection, dcSelectedText, dcInactiveSelection, dcAccent,
    dcPanel, dcPanelHeader, dcPanelText, dcLink, dcCount
};
// One family's design in the form designSet consumes: Dark picks the shading direction, and
// HotShift is carried into the set unchanged as csPanelHotShift.
struct TSetDesign {
    bool Dark = false;
    std::array<TColor, dcCount> Colors{};
    int HotShift = -20;
    bool LinkTriangle = false; // the panels' hot triangle takes the link colour, not the accent
    TColor operator[](TDesignColor i) const { return Colors[size_t(i)]; }
};

// The families' sets in index order; colours as 0xRRGGBB in TDesignColor order
// (base is the list's background).
struct TSetRow {
    const char *Key;
    bool Dark;
    int HotShift;
    bool LinkTriangle;
    // rowDesign turns each number into a TColor with RGBHexColor. The WINDOWS row leaves them all
    // zero and is never read this way, because ColorSets builds that set from desktop colours
    // instead.
    std::array<quint32, dcCount> Rgb;
};
// clang-format off
constexpr TSetRow SetRows[] = {
    // key         dark   hot  link    base      header    line      text      selection sel.text  inactive  accent    panel     p.header  p.text    link
    {"AURIC",      true,  -20, true,  {0x484848, 0x5E5E5E, 0x343434, 0xE6E6E6, 0xF5D889, 0x000000, 0xCDB97D, 0xEBB423, 0x404040, 0x5E5E5E, 0xE6E6E6, 0xFFD93A}},
    {"CARBON",     true,  -15, false, {0x262626, 0x343434, 0x161616, 0xDEDEDE, 0x0066B8, 0xFFFFFF, 0x46586C, 0x0096FF, 0x2C2C2C, 0x3A3A3A, 0xDEDEDE, 0x64AFFF}},
    {"CHARCOAL",   true,  -15, false, {0x2F343A, 0x3E444C, 0x202429, 0xE1E4E8, 0x466996, 0xFFFFFF, 0x4E5866, 0x78AADC, 0x343940, 0x444A52, 0xE1E4E8, 0x87B9F0}},
    {"ICEBERG",    false,  20, false, {0xFFFFFF, 0xDAE6F2, 0xAABED2, 0x141E28, 0x2869AF, 0xFFFFFF, 0x5F7896, 0x3C8CD2, 0xECF2F9, 0xD4E3F2, 0x14283C, 0x005AB4}},
    {"LUNA",       false,  20, false, {0xFFFFFF, 0xECE9D8, 0xACA899, 0x000000, 0x316AC5, 0xFFFFFF, 0x737373, 0xFFC83C, 0xEFEFE7, 0xC6D3F7, 0x214196, 0x0046D5}},
    {"SILVER",     false,  20, false, {0xFFFFFF, 0xE4E6E9, 0xB4B8BE, 0x000000, 0x5A6E8C, 0xFFFFFF, 0x787D87, 0x6496DC, 0xF2F3F5, 0xDEE1E6, 0x000000, 0x0050AA}},
    {"SLATE",      false,  20, false, {0xFAFBFC, 0xCDD6E0, 0x96A5B4, 0x14191E, 0x466482, 0xFFFFFF, 0x6E7D8C, 0x4682B4, 0xE8ECF0, 0xC8D2DE, 0x141E2D, 0x1E5AA0}},
    {"TABLETDARK", true,  -15, false, {0x282C3E, 0x363C54, 0x1C1F2D, 0xE1E4F0, 0x3C69B4, 0xFFFFFF, 0x485070, 0x64A0F0, 0x2C3246, 0x3A415C, 0xE1E4F0, 0x82B4FF}},
    {"WINDOWS",    false,   0, false, {}}, // the desktop's own colours: ColorSetFromSystem
    {"COBALT",     true,  -20, false, {0x0A1224, 0x162442, 0x050A16, 0xE6EBF5, 0x005FBE, 0xFFFFFF, 0x203E68, 0x00AAFF, 0x0E182E, 0x1A2A4C, 0xE6EBF5, 0x5AB4FF}},
};
// clang-format on
static_assert(std::size(SetRows) == ColorSetCount);
// Together with the size check above, this pins the layout the index code relies on. ColorSets
// builds set i from row i, and ColorSetIndex returns a row's position, so the WINDOWS row must sit
// at WindowsColorSetIndex for both to route it to the desktop colours.
static_assert(std::string_view(SetRows[WindowsColorSetIndex].Key) == "WINDOWS");

// Light backgrounds get darker shades, dark ones lighter.
TColor shade(TColor c, bool dark, int percent)
{
    // Example: shade(c, true, 8) calls ColorTowardsWhite(c, 8), and shade(c, false, 8) calls
    // ColorDarker(c, 8).
    return dark ? ColorTowardsWhite(c, percent) : ColorDarker(c, percent);
}

// Slots that wear a design colour as it is, grouped by the colour.
constexpr std::pair<TColorSlot, TDesignColor> PlainSlots[] = {
    {csGridBackground, dcBackground}, {csGridColumnsBackground, dcBackground},
    {csGridHeader, dcHeader}, {csGridFooter, dcHeader}, {csGridIndicatorBackground, dcHeader},
    {csGridHeaderLine, dcLine}, {csGridFooterSplitter, dcLine}, {csGridFooterBorder, dcLine},
    {csGridIndicatorLine, dcLine}, {csPanelHeaderBorder, dcLine}, {csHeaderPanelBorder, dcLine},
    {csProgressBorder, dcLine}, {csTrackBorder, dcLine}, {csTrackThumbBorder, dcLine}, {csTrackTicks, dcLine},
    {csGridHeaderFont, dcText}, {csGridFont, dcText}, {csProgressFont, dcText},
    {csGridSelection, dcSelection}, {csGridIndicatorLineSelected, dcSelection},
    {csGridSelectedText, dcSelectedText},
    {csGridInactiveSelection, dcInactiveSelection},
    {csGridIndicatorHotBackground, dcAccent}, {csPanelHeaderHotBorder, dcAccent}, {csSplitterHot, dcAccent},
    {csTrackProgress, dcAccent}, {csTrackThumbHotBorder, dcAccent},
    {csPanelBackground, dcPanel}, {csHeaderPanelBackground, dcPanel}, {csSplitterNormal, dcPanel},
    {csPanelHeader1, dcPanelHeader}, {csHeaderPanelHeader, dcPanelHeader}, {csTrackThumb, dcPanelHeader},
    {csPanelHeaderText, dcPanelText}, {csPanelTriangleNormal, dcPanelText}, {csTrackSigns, dcPanelText},
    {csLinkNormal, dcLink},
};

// Starts from a value-initialised set, so any slot that is neither in PlainSlots nor assigned
// below keeps its zero value. The plain copies come first. Three later lines read slots set just
// before them (csProgressLevel02, csLinkVisitedHot, csTrackTrack), so their order must stay.
TColorSet designSet(const TSetDesign &d)
{
    TColorSet s{};
    for (const auto &[slot, from] : PlainSlots)
        s[slot] = d[from];
    // A light family darkens its background by 8 and a dark one lightens it by 8.
    // ColorSetFromSystem later overwrites this slot with the desktop's own line colour.
    s[csGridLines] = shade(d[dcBackground], d.Dark, 8);
    // Unchecked rows sit back a little from the checked ones.
    s[csGridUncheckedBackground] = d.Dark ? ColorDarker(d[dcBackground], 18) : ColorDarker(d[dcBackground], 4);
    s[csGridFooterTextBackground] = shade(d[dcHeader], d.Dark, 5);
    s[csGridIndicatorHotTriangle] = shade(d[dcAccent], d.Dark, 30);
    s[csGridSortShade] = shade(d[dcBackground], d.Dark, 5);
    s[csPanelHeader2] = shade(d[dcPanelHeader], !d.Dark, -6);
    // Not a colour but the family's number (-20, -15, 20 or 0 in the table), stored in the colour
    // slot as a TColor.
    s[csPanelHotShift] = TColor(d.HotShift);
    s[csPanelHeaderHot] = ColorTowardsWhite(d[dcPanelHeader], d.Dark ? 10 : 25);
    // In the table only AURIC sets LinkTriangle, so its hot triangle is its link colour 0xFFD93A
    // rather than its accent 0xEBB423. Desktop-derived sets keep the default false and use the
    // accent, which there is the desktop's highlight.
    s[csPanelTriangleHot] = d.LinkTriangle ? d[dcLink] : d[dcAccent];
    s[csSplitterGrip] = shade(d[dcPanel], d.Dark, 35);
    // The hot link moves further on the dark side (35 towards white) than on the light side (25
    // darker). Visited links use the smaller shade of 15, and visited-hot copies the hot colour
    // set here.
    s[csLinkHot] = d.Dark ? ColorTowardsWhite(d[dcLink], 35) : ColorDarker(d[dcLink], 25);
    s[csLinkDisabled] = RGBColor(128, 128, 128);
    s[csLinkVisitedNormal] = shade(d[dcLink], d.Dark, 15);
    s[csLinkVisitedHot] = s[csLinkHot];
    // Dark families darken their list background by 25; light ones take the panel colour halfway
    // to white. csTrackTrack below copies this value.
    s[csProgressBackground] = d.Dark ? ColorDarker(d[dcBackground], 25) : ColorTowardsWhite(d[dcPanel], 50);
    // The bar's three levels: below 70 %, below 90 %, from 90 %.
    s[csProgressLevel01] = d.Dark ? RGBColor(30, 95, 170) : RGBColor(16, 135, 233);
    // Each level's second colour is its first darkened by 20. The first colours are fixed per dark
    // or light side and ignore the family's own colours.
    s[csProgressLevel02] = ColorDarker(s[csProgressLevel01], 20);
    s[csProgressLevel11] = d.Dark ? RGBColor(40, 110, 150) : RGBColor(0, 150, 190);
    s[csProgressLevel12] = ColorDarker(s[csProgressLevel11], 20);
    s[csProgressLevel21] = d.Dark ? RGBColor(40, 120, 70) : RGBColor(30, 160, 90);
    s[csProgressLevel22] = ColorDarker(s[csProgressLevel21], 20);
    s[csTrackTrack] = s[csProgressBackground];
    s[csTrackThumbHot] = ColorTowardsWhite(d[dcPanelHeader], 20);
    return s;
}

// Copies the three flags, then converts the twelve 0xRRGGBB numbers in order through RGBHexColor.
// Rgb and Colors are both sized by dcCount, so the transform fills Colors exactly.
TSetDesign rowDesign(const TSetRow &row)
{
    TSetDesign d;
    d.Dark = row.Dark;
    d.HotShift = row.HotShift;
    d.LinkTriangle = row.LinkTriangle;
    std::transform(row.Rgb.cbegin(), row.Rgb.cend(), d.Colors.begin(), RGBHexColor);
    return d;
}

// The palette roles a style sheet may give that stand for desktop colours.
constexpr std::pair<const char *, TColor TSystemColors::*> PaletteRoles[] = {
    {"base", &TSystemColors::Base}, {"text", &TSystemColors::Text}, {"window", &TSystemColors::Window},
    {"windowtext", &TSystemColors::WindowText}, {"button", &TSystemColors::Button},
    {"buttontext", &TSystemColors::ButtonText}, {"highlight", &TSystemColors::Highlight},
    {"highlightedtext", &TSystemColors::HighlightedText}, {"mid", &TSystemColors::Mid},
    {"disabledtext", &TSystemColors::DisabledText}, {"link", &TSystemColors::Link},
};

// Control characters other than tab, line feed, carriage return and form feed mark the data as
// binary. So does U+FFFD, the character a QStringDecoder puts where bytes were not valid in its
// encoding. A UTF-16 file without a byte-order mark is decoded as UTF-8 by decode, and the U+0000
// characters that come from its zero bytes are caught here.
bool isBinaryChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r' && u != u'\f') || u == 0xFFFD;
}

// Braces balance outside comments and strings, and every comment and string ends.
bool bracesBalance(const QString &s, QString *problem)
{
    int depth = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('/') && i + 1 < s.size() && s.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = s.indexOf(QStringLiteral("*/"), i + 2);
            if (end < 0) {
                *problem = QStringLiteral("unterminated comment");
                return false;
            }
            i = end + 1;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype end = s.indexOf(c, i + 1);
            if (end < 0) {
                *problem = QStringLiteral("unterminated string");
                return false;
            }
            // i rests on the closing quote, so ++i resumes just after it. A quote inside a comment
            // was already skipped together with the comment.
            i = end;
        } else if (c == QLatin1Char('{')) {
            ++depth;
        } else if (c == QLatin1Char('}')) {
            if (--depth < 0) {
                *problem = QStringLiteral("unbalanced braces");
                return false;
            }
        }
    }
    // Braces still open at the end fail here, with the same message as a stray closing brace.
    if (depth != 0)
        *problem = QStringLiteral("unbalanced braces");
    return depth == 0;
}

// Only the three byte-order marks choose an encoding, and each mark is removed before decoding;
// data without one is taken as UTF-8. Returns false when the decoder reports invalid input, while
// out still receives what was decoded.
bool decode(const QByteArray &data, QString *out)
{
    QByteArray bytes = data;
    QStringConverter::Encoding enc = QStringConverter::Utf8;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes.remove(0, 3);
    } else if (bytes.startsWith("\xFF\xFE")) {
        enc = QStringConverter::Utf16LE;
        bytes.remove(0, 2);
    } else if (bytes.startsWith("\xFE\xFF")) {
        enc = QStringConverter::Utf16BE;
        bytes.remove(0, 2);
    }
    QStringDecoder decoder(enc);
    *out = decoder.decode(bytes);
    return !decoder.hasError();
}

} // namespace

QString WindowsStyleName()
{
    return QStringLiteral("Windows");
}

// A blank name counts as the desktop style before StyleKey is consulted, so an unset StyleName
// leaves the program on desktop colours.
bool IsWindowsStyleName(const QString &styleName)
{
    return styleName.trimmed().isEmpty() || StyleKey(styleName) == QLatin1String("WINDOWS");
}

bool StyleKeyIs(const QString &styleName, const char *key)
{
    return StyleKey(styleName) == QLatin1String(key);
}

// The lambda builds the array once, on the first call (C++ makes that initialisation thread-safe),
// and later calls return the same array. Entry WindowsColorSetIndex comes from default
// TSystemColors rather than from the table. StyleColorSet does not read that entry; it builds the
// desktop set from the colours it is passed.
const std::array<TColorSet, ColorSetCount> &ColorSets()
{
    static const std::array<TColorSet, ColorSetCount> sets = [] {
        std::array<TColorSet, ColorSetCount> a{};
        for (size_t i = 0; i < a.size(); ++i)
            a[i] = i == WindowsColorSetIndex ? ColorSetFromSystem(TSystemColors{}) : designSet(rowDesign(SetRows[i]));
        return a;
    }();
    return sets;
}

// Blank and desktop names go straight to WindowsColorSetIndex. Any other name is matched by its
// StyleKey exactly against the row keys, and a key matching no row also falls back to the desktop
// index. The result is therefore always a valid index into ColorSets().
int ColorSetIndex(const QString &styleName)
{
    if (IsWindowsStyleName(styleName))
        return WindowsColorSetIndex;
    const QString key = StyleKey(styleName);
    const auto it = std::find_if(std::cbegin(SetRows), std::cend(SetRows),
                                 [&key](const TSetRow &row) { return key == QLatin1String(row.Key); });
    return it == std::cend(SetRows) ? WindowsColorSetIndex : int(it - std::cbegin(SetRows));
}

// Fills the twelve design colours from the desktop palette and lets designSet derive the rest, so
// desktop sets follow the same shading rules as the table's families. The set counts as dark when
// Base's relative luminance is below 0.2, which also picks HotShift -20 rather than 20.
TColorSet ColorSetFromSystem(const TSystemColors &sys)
{
    TSetDesign d;
    d.Dark = RelativeLuminance(sys.Base) < 0.2;
    // In TDesignColor order, as the table's rows: the desktop's highlight is also the accent,
    // its button face both header and panel header.
    d.Colors = {sys.Base, sys.Button, sys.Mid, sys.Text, sys.Highlight, sys.HighlightedText,
                sys.InactiveHighlight, sys.Highlight, sys.Window, sys.Button, sys.ButtonText, sys.Link};
    d.HotShift = d.Dark ? -20 : 20;
    TColorSet s = designSet(d);
    // Two slots are taken from the desktop after all: the header font from ButtonText, where
    // designSet used Text, and the grid lines from Lines, replacing designSet's shaded background.
    s[csGridHeaderFont] = sys.ButtonText;
    s[csGridLines] = sys.Lines;
    return s;
}

// The desktop style is rebuilt from system on each call, so it follows the current colours. Every
// other style returns a copy of its cached set.
TColorSet StyleColorSet(const QString &styleName, const TSystemColors &system)
{
    const int i = ColorSetIndex(styleName);
    return i == WindowsColorSetIndex ? ColorSetFromSystem(system) : ColorSets()[size_t(i)];
}

// Blank and desktop names give the "main" skin. Other names are upper-cased whole and looked up in
// the fixed map, so "Luna Mod" gives "Luna". A name absent from the map, plain "Cobalt" among
// them, returns current unchanged.
QString ToolbarSkin(const QString &styleName, const QString &current)
{
    if (IsWindowsStyleName(styleName))
        return QStringLiteral("main");
    static const QMap<QString, QString> byName = {
        {QStringLiteral("CARBON"), QStringLiteral("Carbon")},
        {QStringLiteral("AURIC"), QStringLiteral("Auric")},
        {QStringLiteral("AURIC MOD"), QStringLiteral("Auric")},
        {QStringLiteral("CHARCOAL DARK SLATE"), QStringLiteral("Charcoal")},
        {QStringLiteral("CHARCOAL DARK SLATE MOD"), QStringLiteral("Charcoal")},
        {QStringLiteral("COBALT XEMEDIA"), QStringLiteral("Cobalt")},
        {QStringLiteral("ICEBERG CLASSICO"), QStringLiteral("Iceberg")},
        {QStringLiteral("LUNA"), QStringLiteral("Luna")},
        {QStringLiteral("LUNA MOD"), QStringLiteral("Luna")},
        {QStringLiteral("SILVER"), QStringLiteral("Silver")},
        {QStringLiteral("SLATE CLASSICO"), QStringLiteral("Slate")},
        {QStringLiteral("SLATE CLASSICO MOD"), QStringLiteral("Slate")},
        {QStringLiteral("TABLETDARK"), QStringLiteral("TabletDark")},
        {QStringLiteral("TABLET DARK"), QStringLiteral("TabletDark")},
    };
    return byName.value(styleName.toUpper(), current);
}

// Clamps to 0..255, scales by 191/256 and rounds. For example, 255 gives 190.25, so 190; 128 gives
// 95.5, so 96; -5 and 0 give 0.
int DimmedAlpha(int alpha)
{
    return int(std::lround(std::clamp(alpha, 0, 255) * 191 / 256.0));
}

// Selection takes precedence over every other state and ends the method. In a focused list, one
// selected row or none shows the plain selection colour and several selected rows show it
// darkened; an unfocused list shows the inactive selection darkened. The selected text colour then
// goes through ReadableTextColor with that background. Unselected rows take the unchecked
// background; checked rows take the sort shade in the sorted column and the columns' background
// elsewhere.
TRowLook FileRowLook(const TColorSet &set, bool darkStyle, const TRowState &state, TColor inactiveCaptionText)
{
    TRowLook look;
    if (state.Selected) {
        TColor bg;
        if (state.Focused)
            bg = state.SelectedCount <= 1 ? set[csGridSelection] : DarkenRowColor(set[csGridSelection], darkStyle);
        else
            bg = DarkenRowColor(set[csGridInactiveSelection], darkStyle);
        look.Background = bg;
        look.Text = ReadableTextColor(set[csGridSelectedText], bg, bg);
        return look;
    }
    if (!state.Checked)
        look.Background = set[csGridUncheckedBackground];
    else
        look.Background = state.SortedColumn ? set[csGridSortShade] : set[csGridColumnsBackground];
    // A grey that suits one background may vanish on another: it is lightened or
    // darkened only as far as reading needs.
    const TColor text = RowTextColor(state.Checked, darkStyle, set[csGridFont], inactiveCaptionText);
    look.Text = ReadableShade(text, look.Background);
    return look;
}

TStyleSheetFile ReadStyleSheet(const QByteArray &data)
{
    TStyleSheetFile f;
    if (data.trimmed().isEmpty()) {
        f.Problem = QStringLiteral("empty");
        return f;
    }
    if (data.size() > MaxStyleSheetSize) {
        f.Problem = QStringLiteral("too large");
        return f;
    }
    QString text;
    if (!decode(data, &text) || std::any_of(text.cbegin(), text.cend(), isBinaryChar)) {
        f.Problem = QStringLiteral("not text");
        return f;
    }
    const QString body = text.trimmed();
    if (!body.startsWith(QStringLiteral("/*"))) {
        f.Problem = QStringLiteral("no name comment");
        return f;
    }
    const qsizetype end = body.indexOf(QStringLiteral("*/"), 2);
    if (end < 0) {
        f.Problem = QStringLiteral("unterminated comment");
        return f;
    }
    // Only the first comment is read. Its lines are split on line feeds, and a carriage return
    // left at a line's end is removed by trimmed() below.
    const QStringList lines = body.mid(2, end - 2).split(QLatin1Char('\n'));
    // Strips leading blanks and asterisks, so " * Dark Blue" becomes "Dark Blue", and a line of
    // only asterisks becomes empty and is skipped.
    static const QRegularExpression decoration(QStringLiteral("^[\\s*]+"));
    // A whole line must be a role name, a colon and a six-digit hex colour, with an optional
    // semicolon. "Highlight : #3C69B4;" yields role "highlight" and 0x3C69B4, while "base: #FFF"
    // or a line with text after the semicolon is ignored.
    static const QRegularExpression role(QStringLiteral("^([A-Za-z]+)\\s*:\\s*#([0-9A-Fa-f]{6})\\s*;?$"));
    static const QStringList roles = {
        QStringLiteral("window"),     QStringLiteral("windowtext"),  QStringLiteral("base"),
        QStringLiteral("alternatebase"), QStringLiteral("text"),     QStringLiteral("button"),
        QStringLiteral("buttontext"), QStringLiteral("brighttext"),  QStringLiteral("highlight"),
        QStringLiteral("highlightedtext"), QStringLiteral("light"),  QStringLiteral("midlight"),
        QStringLiteral("mid"),        QStringLiteral("dark"),        QStringLiteral("shadow"),
        QStringLiteral("link"),       QStringLiteral("linkvisited"), QStringLiteral("tooltipbase"),
        QStringLiteral("tooltiptext"), QStringLiteral("placeholdertext"), QStringLiteral("disabledtext")};
    bool named = false;
    for (QString line : lines) {
        line.remove(decoration);
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        // The first non-empty line names the sheet, even if it looks like a role line; only later
        // lines can add palette entries.
        if (!named) {
            f.Name = line;
            named = true;
            continue;
        }
        const auto m = role.match(line);
        const QString r = m.hasMatch() ? m.captured(1).toLower() : QString();
        // A line that did not match gives an empty r, which is not in roles, so it is skipped. A
        // role given twice keeps its last colour, because insert replaces. Palette can hold roles
        // such as "tooltipbase" that SystemColorsFromPalette does not use.
        if (roles.contains(r)) {
            f.Palette.insert(r, RGBHexColor(m.captured(2).toUInt(nullptr, 16)));
        }
    }
    // A name longer than 80 characters is refused like a missing one, and the palette read with it
    // is dropped.
    if (f.Name.isEmpty() || f.Name.size() > 80) {
        f.Problem = QStringLiteral("no name");
        f.Name.clear();
        f.Palette.clear();
        return f;
    }
    if (IsWindowsStyleName(f.Name)) {
        f.Problem = QStringLiteral("the desktop's own style cannot be replaced");
        return f;
    }
    // The whole decoded text, name comment included, is checked, and bracesBalance sets Problem
    // itself on failure.
    if (!bracesBalance(text, &f.Problem))
        return f;
    f.Sheet = text;
    f.Valid = true;
    return f;
}

// Starts from base and replaces only the fields whose role the palette holds, using the member
// pointers in PaletteRoles. InactiveHighlight and Lines are always recomputed, whatever base held.
TSystemColors SystemColorsFromPalette(const QMap<QString, TColor> &palette, const TSystemColors &base)
{
    TSystemColors s = base;
    for (const auto &[role, field] : PaletteRoles) {
        const auto it = palette.constFind(QLatin1String(role));
        if (it != palette.cend())
            s.*field = it.value();
    }
    // Without a focus the selection keeps its colour, as the desktop's palettes do.
    s.InactiveHighlight = s.Highlight;
    // Grid lines are the base darkened by 8. For a dark base (relative luminance below 0.2) each
    // channel is raised by 20 instead, capped at 255, so a base of 0x0A1224 gives lines of (30,
    // 38, 56).
    s.Lines = ColorDarker(s.Base, 8);
    if (RelativeLuminance(s.Base) < 0.2)
        s.Lines = RGBColor(std::min(255, ColorRed(s.Base) + 20), std::min(255, ColorGreen(s.Base) + 20),
                           std::min(255, ColorBlue(s.Base) + 20));
    return s;
}

// Derives colours of individual controls from the style name and the desktop colours passed in.
// windows and dark decide most choices, and COBALT, TABLETDARK, AURIC and CARBON get their own
// rules on top. Example: NoOptionsText is the encoder header lightened by 150 for COBALT,
// lightened by 60 for any other dark style, and darkened by 35 for a light one.
TControlColors StyleControlColors(const QString &styleName, const TColorSet &set, TColor buttonFace,
                                  TColor buttonShadow, TColor base, TColor highlight)
{
    const bool windows = IsWindowsStyleName(styleName);
    const bool dark = IsDarkStyleName(styleName);
    TControlColors c;
    c.EncoderHeader = ColorTowardsWhite(buttonFace, dark ? 4 : -32);
    c.PanelBorder = windows ? RGBColor(185, 185, 185) : buttonShadow;
    c.NoOptionsText = StyleKeyIs(styleName, "COBALT") ? ColorLighter(c.EncoderHeader, 150)
                      : dark                          ? ColorLighter(c.EncoderHeader, 60)
                                                      : ColorDarker(c.EncoderHeader, 35);
    c.AacPanel = ColorTowardsWhite(buttonFace, dark ? 15 : 35);
    c.ComboGridLines = ColorDarker(base, 5);
    if (StyleKeyIs(styleName, "TABLETDARK") || StyleKeyIs(styleName, "AURIC"))
        c.ComboSelection = highlight;
    else if (StyleKeyIs(styleName, "CARBON"))
        c.ComboSelection = ColorLighter(highlight, 20);
    else
        c.ComboSelection = dark ? ColorLighter(highlight, 15) : ColorDarker(highlight, 15);
    c.ComboHorizontalLines = windows;
    // The hint's face is the list's background, its edge the list's hot marks.
    c.HintBackground1 = set[csGridBackground];
    c.HintBackground2 = set[csGridBackground];
    c.HintBorder = set[csGridIndicatorHotBackground];
    c.HintText = ReadableTextColor(set[csGridFont], c.HintBackground1, c.HintBackground2);
    c.FlacHeader = ColorLighter(c.EncoderHeader, dark ? 25 : 4);
    // Only dark styles lighten the panel triangles by 30 for FlacTriangle and FlacTriangleHot;
    // light ones use the set's colours as they are.
    c.FlacTriangle = dark ? ColorLighter(set[csPanelTriangleNormal], 30) : set[csPanelTriangleNormal];
    c.FlacTriangleHot = dark ? ColorLighter(set[csPanelTriangleHot], 30) : set[csPanelTriangleHot];
    c.FlipPanelSeparator = windows ? set[csPanelHeader1] : set[csPanelHeaderBorder];
    return c;
}

// A single row bound to the StyleName field of TLookParams. WrittenIf makes writing depend on the
// environment's writeStyleName, the same flag WriteMainSettings takes; reading is not restricted
// here.
const TSettingsRows<TLookParams> &StyleRows()
{
    using L = TLookParams;
    static const TSettingsRows<L> rows = {
        WrittenIf(TextKey<L>(34, "StyleName", TKeyKind::Text, [](L &s) -> QString & { return s.StyleName; }),
                  [](L &, const TSettingsEnv &env) { return env.writeStyleName; }),
    };
    return rows;
}
