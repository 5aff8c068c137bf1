#include "core/settings/VisualStyleRules.h"

#include "core/filelist/FileListRows.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// What distinguishes one family's set; the other slots follow from these.
struct TSetDesign {
    bool Dark = false;
    TColor Background, Header, Line, Text, Selection, SelectedText, InactiveSelection, Accent;
    TColor Panel, PanelHeader, PanelText, Link;
    int HotShift = -20;
};

// Moves each channel n % of the way towards white (negative: away from it).
TColor towardsWhite(TColor c, int n)
{
    const auto ch = [n](int v) { return std::clamp(v + int(std::lround(n * (255 - v) / 100.0)), 0, 255); };
    return RGBColor(ch(ColorRed(c)), ch(ColorGreen(c)), ch(ColorBlue(c)));
}

// Light backgrounds get darker shades, dark ones lighter.
TColor shade(TColor c, bool dark, int percent)
{
    return dark ? towardsWhite(c, percent) : ColorDarker(c, percent);
}

TColorSet designSet(const TSetDesign &d)
{
    TColorSet s{};
    s[csGridBackground] = d.Background;
    s[csGridHeader] = d.Header;
    s[csGridHeaderLine] = d.Line;
    s[csGridHeaderFont] = d.Text;
    s[csGridColumnsBackground] = d.Background;
    s[csGridLines] = shade(d.Background, d.Dark, 8);
    s[csGridFont] = d.Text;
    s[csGridSelectedText] = d.SelectedText;
    s[csGridSelection] = d.Selection;
    s[csGridInactiveSelection] = d.InactiveSelection;
    // Unchecked rows sit back a little from the checked ones.
    s[csGridUncheckedBackground] = d.Dark ? ColorDarker(d.Background, 18) : ColorDarker(d.Background, 4);
    s[csGridFooter] = d.Header;
    s[csGridFooterSplitter] = d.Line;
    s[csGridFooterTextBackground] = shade(d.Header, d.Dark, 5);
    s[csGridFooterBorder] = d.Line;
    s[csGridIndicatorBackground] = d.Header;
    s[csGridIndicatorLine] = d.Line;
    s[csGridIndicatorLineSelected] = d.Selection;
    s[csGridIndicatorHotBackground] = d.Accent;
    s[csGridIndicatorHotTriangle] = d.Dark ? towardsWhite(d.Accent, 30) : ColorDarker(d.Accent, 30);
    s[csGridSortShade] = shade(d.Background, d.Dark, 5);
    s[csPanelBackground] = d.Panel;
    s[csPanelHeader1] = d.PanelHeader;
    s[csPanelHeader2] = shade(d.PanelHeader, !d.Dark, -6);
    s[csPanelHeaderBorder] = d.Line;
    s[csPanelHeaderHotBorder] = d.Accent;
    s[csPanelHotShift] = TColor(d.HotShift);
    s[csPanelHeaderText] = d.PanelText;
    s[csPanelHeaderHot] = towardsWhite(d.PanelHeader, d.Dark ? 10 : 25);
    s[csPanelTriangleNormal] = d.PanelText;
    s[csPanelTriangleHot] = d.Accent;
    s[csHeaderPanelBackground] = d.Panel;
    s[csHeaderPanelHeader] = d.PanelHeader;
    s[csHeaderPanelBorder] = d.Line;
    s[csSplitterNormal] = d.Panel;
    s[csSplitterHot] = d.Accent;
    s[csSplitterGrip] = d.Dark ? towardsWhite(d.Panel, 35) : ColorDarker(d.Panel, 35);
    s[csLinkNormal] = d.Link;
    s[csLinkHot] = d.Dark ? towardsWhite(d.Link, 35) : ColorDarker(d.Link, 25);
    s[csLinkDisabled] = RGBColor(128, 128, 128);
    s[csLinkVisitedNormal] = d.Dark ? towardsWhite(d.Link, 15) : ColorDarker(d.Link, 15);
    s[csLinkVisitedHot] = s[csLinkHot];
    s[csProgressBackground] = d.Dark ? ColorDarker(d.Background, 25) : towardsWhite(d.Panel, 50);
    s[csProgressBorder] = d.Line;
    s[csProgressFont] = d.Text;
    // The bar's three levels: below 70 %, below 90 %, from 90 %.
    s[csProgressLevel01] = d.Dark ? RGBColor(30, 95, 170) : RGBColor(16, 135, 233);
    s[csProgressLevel02] = ColorDarker(s[csProgressLevel01], 20);
    s[csProgressLevel11] = d.Dark ? RGBColor(40, 110, 150) : RGBColor(0, 150, 190);
    s[csProgressLevel12] = ColorDarker(s[csProgressLevel11], 20);
    s[csProgressLevel21] = d.Dark ? RGBColor(40, 120, 70) : RGBColor(30, 160, 90);
    s[csProgressLevel22] = ColorDarker(s[csProgressLevel21], 20);
    s[csTrackProgress] = d.Accent;
    s[csTrackTrack] = s[csProgressBackground];
    s[csTrackBorder] = d.Line;
    s[csTrackThumb] = d.PanelHeader;
    s[csTrackThumbBorder] = d.Line;
    s[csTrackThumbHot] = towardsWhite(d.PanelHeader, 20);
    s[csTrackThumbHotBorder] = d.Accent;
    s[csTrackTicks] = d.Line;
    s[csTrackSigns] = d.PanelText;
    return s;
}

TColorSet auricSet()
{
    TSetDesign d;
    d.Dark = true;
    d.Background = RGBColor(72, 72, 72);
    d.Header = RGBColor(94, 94, 94);
    d.Line = RGBColor(52, 52, 52);
    d.Text = RGBColor(230, 230, 230);
    d.Selection = RGBColor(245, 216, 137);
    d.SelectedText = RGBColor(0, 0, 0);
    d.InactiveSelection = RGBColor(205, 185, 125);
    d.Accent = RGBColor(235, 180, 35);
    d.Panel = RGBColor(64, 64, 64);
    d.PanelHeader = RGBColor(94, 94, 94);
    d.PanelText = RGBColor(230, 230, 230);
    d.Link = RGBColor(255, 217, 58);
    d.HotShift = -20;
    TColorSet s = designSet(d);
    s[csPanelTriangleHot] = RGBColor(255, 217, 58);
    return s;
}

TColorSet carbonSet()
{
    TSetDesign d;
    d.Dark = true;
    d.Background = RGBColor(38, 38, 38);
    d.Header = RGBColor(52, 52, 52);
    d.Line = RGBColor(22, 22, 22);
    d.Text = RGBColor(222, 222, 222);
    d.Selection = RGBColor(0, 102, 184);
    d.SelectedText = clWhite;
    d.InactiveSelection = RGBColor(70, 88, 108);
    d.Accent = RGBColor(0, 150, 255);
    d.Panel = RGBColor(44, 44, 44);
    d.PanelHeader = RGBColor(58, 58, 58);
    d.PanelText = RGBColor(222, 222, 222);
    d.Link = RGBColor(100, 175, 255);
    d.HotShift = -15;
    return designSet(d);
}

TColorSet charcoalSet()
{
    TSetDesign d;
    d.Dark = true;
    d.Background = RGBColor(47, 52, 58);
    d.Header = RGBColor(62, 68, 76);
    d.Line = RGBColor(32, 36, 41);
    d.Text = RGBColor(225, 228, 232);
    d.Selection = RGBColor(70, 105, 150);
    d.SelectedText = clWhite;
    d.InactiveSelection = RGBColor(78, 88, 102);
    d.Accent = RGBColor(120, 170, 220);
    d.Panel = RGBColor(52, 57, 64);
    d.PanelHeader = RGBColor(68, 74, 82);
    d.PanelText = RGBColor(225, 228, 232);
    d.Link = RGBColor(135, 185, 240);
    d.HotShift = -15;
    return designSet(d);
}

TColorSet icebergSet()
{
    TSetDesign d;
    d.Background = clWhite;
    d.Header = RGBColor(218, 230, 242);
    d.Line = RGBColor(170, 190, 210);
    d.Text = RGBColor(20, 30, 40);
    d.Selection = RGBColor(40, 105, 175);
    d.SelectedText = clWhite;
    d.InactiveSelection = RGBColor(95, 120, 150);
    d.Accent = RGBColor(60, 140, 210);
    d.Panel = RGBColor(236, 242, 249);
    d.PanelHeader = RGBColor(212, 227, 242);
    d.PanelText = RGBColor(20, 40, 60);
    d.Link = RGBColor(0, 90, 180);
    d.HotShift = 20;
    return designSet(d);
}

TColorSet lunaSet()
{
    TSetDesign d;
    d.Background = clWhite;
    d.Header = RGBColor(236, 233, 216);
    d.Line = RGBColor(172, 168, 153);
    d.Text = clBlack;
    d.Selection = RGBColor(49, 106, 197);
    d.SelectedText = clWhite;
    d.InactiveSelection = RGBColor(115, 115, 115);
    d.Accent = RGBColor(255, 200, 60);
    d.Panel = RGBColor(239, 239, 231);
    d.PanelHeader = RGBColor(198, 211, 247);
    d.PanelText = RGBColor(33, 65, 150);
    d.Link = RGBColor(0, 70, 213);
    d.HotShift = 20;
    return designSet(d);
}

TColorSet silverSet()
{
    TSetDesign d;
    d.Background = clWhite;
    d.Header = RGBColor(228, 230, 233);
    d.Line = RGBColor(180, 184, 190);
    d.Text = clBlack;
    d.Selection = RGBColor(90, 110, 140);
    d.SelectedText = clWhite;
    d.InactiveSelection = RGBColor(120, 125, 135);
    d.Accent = RGBColor(100, 150, 220);
    d.Panel = RGBColor(242, 243, 245);
    d.PanelHeader = RGBColor(222, 225, 230);
    d.PanelText = clBlack;
    d.Link = RGBColor(0, 80, 170);
    d.HotShift = 20;
    return designSet(d);
}

TColorSet slateSet()
{
    TSetDesign d;
    d.Background = RGBColor(250, 251, 252);
    d.Header = RGBColor(205, 214, 224);
    d.Line = RGBColor(150, 165, 180);
    d.Text = RGBColor(20, 25, 30);
    d.Selection = RGBColor(70, 100, 130);
    d.SelectedText = clWhite;
    d.InactiveSelection = RGBColor(110, 125, 140);
    d.Accent = RGBColor(70, 130, 180);
    d.Panel = RGBColor(232, 236, 240);
    d.PanelHeader = RGBColor(200, 210, 222);
    d.PanelText = RGBColor(20, 30, 45);
    d.Link = RGBColor(30, 90, 160);
    d.HotShift = 20;
    return designSet(d);
}

TColorSet tabletDarkSet()
{
    TSetDesign d;
    d.Dark = true;
    d.Background = RGBColor(40, 44, 62);
    d.Header = RGBColor(54, 60, 84);
    d.Line = RGBColor(28, 31, 45);
    d.Text = RGBColor(225, 228, 240);
    d.Selection = RGBColor(60, 105, 180);
    d.SelectedText = clWhite;
    d.InactiveSelection = RGBColor(72, 80, 112);
    d.Accent = RGBColor(100, 160, 240);
    d.Panel = RGBColor(44, 50, 70);
    d.PanelHeader = RGBColor(58, 65, 92);
    d.PanelText = RGBColor(225, 228, 240);
    d.Link = RGBColor(130, 180, 255);
    d.HotShift = -15;
    return designSet(d);
}

TColorSet cobaltSet()
{
    TSetDesign d;
    d.Dark = true;
    d.Background = RGBColor(10, 18, 36);
    d.Header = RGBColor(22, 36, 66);
    d.Line = RGBColor(5, 10, 22);
    d.Text = RGBColor(230, 235, 245);
    d.Selection = RGBColor(0, 95, 190);
    d.SelectedText = clWhite;
    d.InactiveSelection = RGBColor(32, 62, 104);
    d.Accent = RGBColor(0, 170, 255);
    d.Panel = RGBColor(14, 24, 46);
    d.PanelHeader = RGBColor(26, 42, 76);
    d.PanelText = RGBColor(230, 235, 245);
    d.Link = RGBColor(90, 180, 255);
    d.HotShift = -20;
    return designSet(d);
}

const QMap<QString, int> &setIndexByKey()
{
    static const QMap<QString, int> m = {
        {QStringLiteral("AURIC"), 0},    {QStringLiteral("CARBON"), 1}, {QStringLiteral("CHARCOAL"), 2},
        {QStringLiteral("ICEBERG"), 3},  {QStringLiteral("LUNA"), 4},   {QStringLiteral("SILVER"), 5},
        {QStringLiteral("SLATE"), 6},    {QStringLiteral("TABLETDARK"), 7}, {QStringLiteral("COBALT"), 9},
    };
    return m;
}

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
    if (depth != 0)
        *problem = QStringLiteral("unbalanced braces");
    return depth == 0;
}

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

bool IsWindowsStyleName(const QString &styleName)
{
    return styleName.trimmed().isEmpty() || StyleKey(styleName) == QLatin1String("WINDOWS");
}

bool StyleKeyIs(const QString &styleName, const char *key)
{
    return StyleKey(styleName) == QLatin1String(key);
}

const std::array<TColorSet, ColorSetCount> &ColorSets()
{
    static const std::array<TColorSet, ColorSetCount> sets = {
        auricSet(), carbonSet(),    charcoalSet(),
        icebergSet(), lunaSet(),    silverSet(),
        slateSet(), tabletDarkSet(), ColorSetFromSystem(TSystemColors{}),
        cobaltSet(),
    };
    return sets;
}

int ColorSetIndex(const QString &styleName)
{
    if (IsWindowsStyleName(styleName))
        return WindowsColorSetIndex;
    return setIndexByKey().value(StyleKey(styleName), WindowsColorSetIndex);
}

TColorSet ColorSetFromSystem(const TSystemColors &sys)
{
    TSetDesign d;
    d.Dark = RelativeLuminance(sys.Base) < 0.2;
    d.Background = sys.Base;
    d.Header = sys.Button;
    d.Line = sys.Mid;
    d.Text = sys.Text;
    d.Selection = sys.Highlight;
    d.SelectedText = sys.HighlightedText;
    d.InactiveSelection = sys.InactiveHighlight;
    d.Accent = sys.Highlight;
    d.Panel = sys.Window;
    d.PanelHeader = sys.Button;
    d.PanelText = sys.ButtonText;
    d.Link = sys.Link;
    d.HotShift = d.Dark ? -20 : 20;
    TColorSet s = designSet(d);
    s[csGridHeaderFont] = sys.ButtonText;
    s[csGridLines] = sys.Lines;
    return s;
}

TColorSet StyleColorSet(const QString &styleName, const TSystemColors &system)
{
    const int i = ColorSetIndex(styleName);
    return i == WindowsColorSetIndex ? ColorSetFromSystem(system) : ColorSets()[size_t(i)];
}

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

int DimmedAlpha(int alpha)
{
    return int(std::lround(std::clamp(alpha, 0, 255) * 191 / 256.0));
}

TColor ReadableShade(TColor preferred, TColor background, double minRatio)
{
    if (ContrastRatio(preferred, background) >= minRatio)
        return preferred;
    // Towards the end of the scale that lies farther from the background.
    const TColor target = ContrastRatio(clWhite, background) >= ContrastRatio(clBlack, background) ? clWhite : clBlack;
    const auto mix = [](int a, int b, int step) { return a + (b - a) * step / 20; };
    for (int step = 1; step <= 20; ++step) {
        const TColor c = RGBColor(mix(ColorRed(preferred), ColorRed(target), step),
                                  mix(ColorGreen(preferred), ColorGreen(target), step),
                                  mix(ColorBlue(preferred), ColorBlue(target), step));
        if (ContrastRatio(c, background) >= minRatio)
            return c;
    }
    return target;
}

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
    const QStringList lines = body.mid(2, end - 2).split(QLatin1Char('\n'));
    static const QRegularExpression decoration(QStringLiteral("^[\\s*]+"));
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
        if (!named) {
            f.Name = line;
            named = true;
            continue;
        }
        const auto m = role.match(line);
        const QString r = m.hasMatch() ? m.captured(1).toLower() : QString();
        if (roles.contains(r)) {
            const uint rgb = m.captured(2).toUInt(nullptr, 16);
            f.Palette.insert(r, RGBColor(int(rgb >> 16) & 0xFF, int(rgb >> 8) & 0xFF, int(rgb) & 0xFF));
        }
    }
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
    if (!bracesBalance(text, &f.Problem))
        return f;
    f.Sheet = text;
    f.Valid = true;
    return f;
}

TSystemColors SystemColorsFromPalette(const QMap<QString, TColor> &palette, const TSystemColors &base)
{
    TSystemColors s = base;
    const auto take = [&](const char *name, TColor &field) {
        const auto it = palette.constFind(QLatin1String(name));
        if (it != palette.cend())
            field = it.value();
    };
    take("base", s.Base);
    take("text", s.Text);
    take("window", s.Window);
    take("windowtext", s.WindowText);
    take("button", s.Button);
    take("buttontext", s.ButtonText);
    take("highlight", s.Highlight);
    take("highlightedtext", s.HighlightedText);
    take("mid", s.Mid);
    take("disabledtext", s.DisabledText);
    take("link", s.Link);
    // Without a focus the selection keeps its colour, as the desktop's palettes do.
    s.InactiveHighlight = s.Highlight;
    s.Lines = ColorDarker(s.Base, 8);
    if (RelativeLuminance(s.Base) < 0.2)
        s.Lines = RGBColor(std::min(255, ColorRed(s.Base) + 20), std::min(255, ColorGreen(s.Base) + 20),
                           std::min(255, ColorBlue(s.Base) + 20));
    return s;
}

TColor ColorTowardsWhite(TColor c, int percent)
{
    const auto channel = [percent](int v) {
        return std::clamp(v + int(std::lround(percent * (255 - v) / 100.0)), 0, 255);
    };
    return RGBColor(channel(ColorRed(c)), channel(ColorGreen(c)), channel(ColorBlue(c)));
}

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
    c.FlacTriangle = dark ? ColorLighter(set[csPanelTriangleNormal], 30) : set[csPanelTriangleNormal];
    c.FlacTriangleHot = dark ? ColorLighter(set[csPanelTriangleHot], 30) : set[csPanelTriangleHot];
    c.FlipPanelSeparator = windows ? set[csPanelHeader1] : set[csPanelHeaderBorder];
    return c;
}
