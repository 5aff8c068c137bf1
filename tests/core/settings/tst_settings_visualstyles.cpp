/*
 * These tests cover the style rules that turn a style name into a Windows flag, a dark flag, a
 * built-in colour set index and a toolbar skin, and the colour logic built on them. That logic
 * includes fixed set values, the Windows set that follows desktop colours, row looks by state,
 * contrast corrections, reading style sheets with palette lines in their name comment, and control
 * colours derived by percentage steps. Local helpers build UTF-16LE input, print colours as
 * (r,g,b) so failures can be read, list all 32 row states and mark which set indices are dark.
 * Readability is always judged as a contrast ratio of at least 4.5. shippedStylesReadWell runs the
 * same checks on every .qss file found under WAVELORE_SOURCE_DIR.
 */
#include "core/settings/VisualStyleRules.h"
#include "core/base/ColorMath.h"
#include "core/encoding/ProfileItemLook.h"
#include "core/filelist/FileListRows.h"

#include <QDir>
#include <QtTest>

// Registers TColor so it can be a QTest data column.
Q_DECLARE_METATYPE(TColor)

namespace {

// Writes each UTF-16 code unit low byte first, then high byte. With mark set it prepends the FF FE
// byte order mark; readStyleSheet_data needs both forms.
QByteArray utf16le(const QString &s, bool mark)
{
    QByteArray out = mark ? QByteArray("\xFF\xFE", 2) : QByteArray();
    for (QChar c : s) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

// Only the three channels are printed, so comparing these strings yields messages a person can
// read instead of raw TColor numbers.
QString rgbText(TColor c)
{
    return QStringLiteral("(%1,%2,%3)").arg(ColorRed(c)).arg(ColorGreen(c)).arg(ColorBlue(c));
}

// Every state a row of the list can be drawn in.
QList<TRowState> allRowStates()
{
    // Five two-way choices give 2*2*2*2*2 = 32 states. The loop order fixes the number each state
    // gets in the "row state %1" messages.
    QList<TRowState> out;
    for (bool checked : {true, false})
        for (bool selected : {false, true})
            for (bool focused : {true, false})
                for (int count : {1, 2})
                    for (bool sorted : {false, true})
                        out << TRowState{checked, selected, focused, count, sorted};
    return out;
}

// These are the set indices whose names count as dark in nameRules_data: 0 Auric, 1 Carbon, 2
// Charcoal, 7 TabletDark and 9 Cobalt.
bool isDarkSet(int index)
{
    return index == 0 || index == 1 || index == 2 || index == 7 || index == 9;
}

} // namespace

class TestVisualStyleRules : public QObject
{
    Q_OBJECT
private slots:
    // Name rules: the Windows and dark predicates, the colour set and the toolbar skin.
    void nameRules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("windows");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("set");
        QTest::addColumn<QString>("skin"); // with "Silver" in force before

        // An empty name counts as Windows, uses set 8 and gives the "main" skin rather than the
        // one in force.
        QTest::newRow("empty") << "" << true << false << 8 << "main";
        QTest::newRow("Windows") << "Windows" << true << false << 8 << "main";
        QTest::newRow("windows 10, any case") << "windows 10" << true << false << 8 << "main";
        QTest::newRow("Auric Mod") << "Auric Mod" << false << true << 0 << "Auric";
        QTest::newRow("Auric") << "Auric" << false << true << 0 << "Auric";
        // The key ends at the colon, so the set and dark flag come from AURIC, yet the skin stays
        // at the previous "Silver".
        QTest::newRow("Auric:Gold keys AURIC, skin kept") << "Auric:Gold" << false << true << 0 << "Silver";
        QTest::newRow("Carbon") << "Carbon" << false << true << 1 << "Carbon";
        QTest::newRow("Charcoal Dark Slate Mod") << "Charcoal Dark Slate Mod" << false << true << 2 << "Charcoal";
        QTest::newRow("Iceberg Classico") << "Iceberg Classico" << false << false << 3 << "Iceberg";
        // The name alone is enough to choose set 3, but it leaves the skin unchanged.
        QTest::newRow("Iceberg alone: set, no skin") << "Iceberg" << false << false << 3 << "Silver";
        QTest::newRow("Luna Mod") << "Luna Mod" << false << false << 4 << "Luna";
        QTest::newRow("silver, lower case") << "silver" << false << false << 5 << "Silver";
        QTest::newRow("Slate Classico Mod") << "Slate Classico Mod" << false << false << 6 << "Slate";
        QTest::newRow("TabletDark") << "TabletDark" << false << true << 7 << "TabletDark";
        // The key is TABLET, so this name is neither dark nor set 7, yet the skin still becomes
        // TabletDark.
        QTest::newRow("Tablet Dark: key TABLET") << "Tablet Dark" << false << false << 8 << "TabletDark";
        QTest::newRow("Cobalt XEMedia") << "Cobalt XEMedia" << false << true << 9 << "Cobalt";
        // A dark name with no set of its own falls back to the Windows set, 8.
        QTest::newRow("Glow: dark, Windows set") << "Glow" << false << true << 8 << "Silver";
        QTest::newRow("Jet") << "Jet" << false << true << 8 << "Silver";
        QTest::newRow("Onyx Blue") << "Onyx Blue" << false << true << 8 << "Silver";
        QTest::newRow("High Contrast") << "High Contrast" << false << false << 8 << "Silver";
        // The padded name still selects set 1 and counts as dark, but the skin stays "Silver".
        QTest::newRow("padded Carbon") << "  Carbon  " << false << true << 1 << "Silver";
    }
    void nameRules()
    {
        QFETCH(QString, name);
        QFETCH(bool, windows);
        QFETCH(bool, dark);
        QFETCH(int, set);
        QFETCH(QString, skin);
        QCOMPARE(IsWindowsStyleName(name), windows);
        QCOMPARE(IsDarkStyleName(name), dark);
        QCOMPARE(ColorSetIndex(name), set);
        QCOMPARE(ToolbarSkin(name, QStringLiteral("Silver")), skin);
    }

    void keyPredicates()
    {
        // The key is the leading word, ended by a space or comma, compared without regard to case.
        // "Tablet Dark" therefore keys TABLET, not TABLETDARK.
        QVERIFY(StyleKeyIs(QStringLiteral("Cobalt XEMedia"), "COBALT"));
        QVERIFY(StyleKeyIs(QStringLiteral("TabletDark"), "TABLETDARK"));
        QVERIFY(!StyleKeyIs(QStringLiteral("Tablet Dark"), "TABLETDARK"));
        QVERIFY(StyleKeyIs(QStringLiteral("auric,mod"), "AURIC"));
    }

    // The values the families are known by.
    void tellingValues_data()
    {
        QTest::addColumn<int>("set");
        QTest::addColumn<int>("slot");
        QTest::addColumn<TColor>("value");
        // Set 0 is Auric and set 8 is Windows, as in nameRules_data.
        QTest::newRow("Auric background") << 0 << int(csGridBackground) << RGBColor(72, 72, 72);
        QTest::newRow("Auric header") << 0 << int(csGridHeader) << RGBColor(94, 94, 94);
        QTest::newRow("Auric font") << 0 << int(csGridFont) << RGBColor(230, 230, 230);
        QTest::newRow("Auric selection") << 0 << int(csGridSelection) << RGBColor(245, 216, 137);
        QTest::newRow("Auric hot indicator") << 0 << int(csGridIndicatorHotBackground) << RGBColor(235, 180, 35);
        QTest::newRow("Auric hot triangle") << 0 << int(csPanelTriangleHot) << RGBColor(255, 217, 58);
        // This slot holds an offset of -20 rather than a colour, so it is built with TColor(-20)
        // instead of RGBColor.
        QTest::newRow("Auric hot shift") << 0 << int(csPanelHotShift) << TColor(-20);
        QTest::newRow("Windows background") << 8 << int(csGridBackground) << RGBColor(255, 255, 255);
        QTest::newRow("Windows header") << 8 << int(csGridHeader) << RGBColor(225, 225, 225);
        QTest::newRow("Windows selection") << 8 << int(csGridSelection) << RGBColor(200, 200, 200);
        QTest::newRow("Windows inactive selection") << 8 << int(csGridInactiveSelection) << RGBColor(229, 229, 229);
        QTest::newRow("Windows lines") << 8 << int(csGridLines) << RGBColor(234, 234, 234);
    }
    void tellingValues()
    {
        QFETCH(int, set);
        QFETCH(int, slot);
        QFETCH(TColor, value);
        QCOMPARE(rgbText(ColorSets()[size_t(set)][size_t(slot)]), rgbText(value));
        // The text comparison gives a readable message, and this second comparison also catches
        // bits that rgbText does not print.
        QCOMPARE(ColorSets()[size_t(set)][size_t(slot)], value);
    }

    // The Windows set follows the desktop: a dark desktop gives a dark list.
    void windowsSetFollowsTheDesktop()
    {
        TSystemColors dark;
        dark.Base = RGBColor(30, 30, 30);
        dark.Text = RGBColor(230, 230, 230);
        dark.Highlight = RGBColor(40, 90, 160);
        dark.HighlightedText = clWhite;
        // The Windows set takes its list background, font and selection from the desktop colours
        // given, so a dark desktop yields dark rows.
        const TColorSet s = StyleColorSet(QStringLiteral("Windows"), dark);
        QCOMPARE(s[csGridColumnsBackground], dark.Base);
        QCOMPARE(s[csGridFont], dark.Text);
        QCOMPARE(s[csGridSelection], dark.Highlight);
        // A family with a set keeps its own.
        QCOMPARE(StyleColorSet(QStringLiteral("Carbon"), dark), ColorSets()[1]);
    }

    void dimmedAlpha_data()
    {
        QTest::addColumn<int>("alpha");
        QTest::addColumn<int>("dimmed");
        QTest::newRow("transparent") << 0 << 0;
        QTest::newRow("opaque") << 255 << 190;  // 190.27
        QTest::newRow("half rounds up") << 128 << 96; // 95.5
        QTest::newRow("one") << 1 << 1;          // 0.746
        // A value above 255 is treated as 255 and gives 190. The factor is about 190.27 / 255 ≈
        // 0.746, rounded half up, as in 128 → 95.5 → 96.
        QTest::newRow("out of range") << 300 << 190;
    }
    void dimmedAlpha()
    {
        QFETCH(int, alpha);
        QFETCH(int, dimmed);
        QCOMPARE(DimmedAlpha(alpha), dimmed);
    }

    // Which slot a row takes, by its state.
    void rowBackground_data()
    {
        QTest::addColumn<int>("set");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("sorted");
        QTest::addColumn<TColor>("background");
        const TColorSet &auric = ColorSets()[0];
        const TColorSet &iceberg = ColorSets()[3];
        // A checked row uses the columns background, or the sort shade in the sorted column. An
        // unchecked row keeps the unchecked background even in the sorted column.
        QTest::newRow("checked") << 3 << true << false << true << 1 << false << iceberg[csGridColumnsBackground];
        QTest::newRow("checked, sorted column") << 3 << true << false << true << 1 << true << iceberg[csGridSortShade];
        QTest::newRow("unchecked") << 3 << false << false << true << 1 << false
                                   << iceberg[csGridUncheckedBackground];
        QTest::newRow("unchecked, sorted column") << 0 << false << false << true << 1 << true
                                                  << auric[csGridUncheckedBackground];
        // The selection colour is used alone only for a single focused selection. Several selected
        // rows darken it, with the dark flag picking the larger step, and without focus the
        // inactive selection is darkened whatever the count.
        QTest::newRow("selected alone") << 3 << true << true << true << 1 << false << iceberg[csGridSelection];
        QTest::newRow("one of several, light: 12 %") << 3 << true << true << true << 2 << false
                                                     << DarkenRowColor(iceberg[csGridSelection], false);
        QTest::newRow("one of several, dark: 26 %") << 0 << true << true << true << 2 << false
                                                    << DarkenRowColor(auric[csGridSelection], true);
        QTest::newRow("no focus") << 3 << false << true << false << 1 << false
                                  << DarkenRowColor(iceberg[csGridInactiveSelection], false);
        QTest::newRow("no focus, dark") << 0 << true << true << false << 3 << false
                                        << DarkenRowColor(auric[csGridInactiveSelection], true);
    }
    void rowBackground()
    {
        QFETCH(int, set);
        QFETCH(bool, checked);
        QFETCH(bool, selected);
        QFETCH(bool, focused);
        QFETCH(int, count);
        QFETCH(bool, sorted);
        QFETCH(TColor, background);
        const TRowState state{checked, selected, focused, count, sorted};
        // Grey 109 stands in for the desktop's disabled-text colour. Only the background is
        // compared here.
        const TRowLook look = FileRowLook(ColorSets()[size_t(set)], isDarkSet(set), state, RGBColor(109, 109, 109));
        QCOMPARE(rgbText(look.Background), rgbText(background));
    }

    // Unchecked rows are grey, and a grey that would vanish on its background is moved
    // only as far as reading needs: the fixed grey of dark styles on Auric's unchecked
    // rows, and a desktop's pale disabled-text grey on white.
    void uncheckedTextReadable_data()
    {
        QTest::addColumn<int>("set");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<TColor>("caption");
        // A value of -1 means any colour is acceptable and only readability, greyness and
        // difference from checked text are checked.
        QTest::addColumn<TColor>("asGiven"); // kept when it already reads
        QTest::newRow("Auric, grey 130 too dim") << 0 << true << RGBColor(109, 109, 109) << TColor(-1);
        QTest::newRow("light desktop, pale grey") << 8 << false << RGBColor(190, 190, 190) << TColor(-1);
        QTest::newRow("light desktop, dark grey kept") << 8 << false << RGBColor(100, 100, 100)
                                                       << RGBColor(100, 100, 100);
    }
    void uncheckedTextReadable()
    {
        QFETCH(int, set);
        QFETCH(bool, dark);
        QFETCH(TColor, caption);
        QFETCH(TColor, asGiven);
        const TColorSet &s = ColorSets()[size_t(set)];
        // The state is unchecked, not selected and focused, with one row and no sort, so the row
        // draws on the unchecked background.
        const TRowLook look = FileRowLook(s, dark, TRowState{false, false, true, 1, false}, caption);
        QVERIFY2(ContrastRatio(look.Text, look.Background) >= 4.5, qPrintable(rgbText(look.Text)));
        if (asGiven != -1)
            QCOMPARE(look.Text, asGiven);
        // Still a grey, and still set apart from the checked rows' text.
        QCOMPARE(ColorRed(look.Text), ColorGreen(look.Text));
        QCOMPARE(ColorGreen(look.Text), ColorBlue(look.Text));
        // The same inputs with the row checked must give different text, so a correction never
        // merges the two looks.
        const TRowLook checked = FileRowLook(s, dark, TRowState{true, false, true, 1, false}, caption);
        QVERIFY(look.Text != checked.Text);
    }

    void readableShade()
    {
        // Already readable: unchanged.
        QCOMPARE(ReadableShade(clBlack, clWhite), clBlack);
        // Grey on dark grey becomes a lighter grey, not white.
        const TColor c = ReadableShade(RGBColor(130, 130, 130), RGBColor(59, 59, 59));
        QVERIFY(ContrastRatio(c, RGBColor(59, 59, 59)) >= 4.5);
        // The channel bounds show that the shade moved lighter but stopped before white.
        QVERIFY(ColorRed(c) > 130 && ColorRed(c) < 255);
    }

    // Every built-in set as designed: the pairs of text and background the controls
    // draw read at 4.5:1 without any correction.
    void designedSetsRead_data()
    {
        QTest::addColumn<int>("set");
        // names[i] is the set at index i, in the same order used in nameRules_data.
        const char *names[] = {"Auric", "Carbon", "Charcoal", "Iceberg", "Luna",
                               "Silver", "Slate", "Tablet Dark", "Windows", "Cobalt"};
        for (int i = 0; i < ColorSetCount; ++i)
            QTest::newRow(names[i]) << i;
    }
    void designedSetsRead()
    {
        QFETCH(int, set);
        const TColorSet &s = ColorSets()[size_t(set)];
        const bool dark = isDarkSet(set);
        // Each pair is a text and background that a control draws. The darkened selections are the
        // ones FileRowLook produces for several selected rows and for a selection without focus.
        const struct {
            const char *what;
            TColor text, background;
        } pairs[] = {
            {"cells", s[csGridFont], s[csGridColumnsBackground]},
            {"list background", s[csGridFont], s[csGridBackground]},
            {"sorted column", s[csGridFont], s[csGridSortShade]},
            {"header", s[csGridHeaderFont], s[csGridHeader]},
            {"footer", s[csGridHeaderFont], s[csGridFooterTextBackground]},
            {"selection", s[csGridSelectedText], s[csGridSelection]},
            {"several selected", s[csGridSelectedText], DarkenRowColor(s[csGridSelection], dark)},
            {"selection without focus", s[csGridSelectedText], DarkenRowColor(s[csGridInactiveSelection], dark)},
            {"panel header top", s[csPanelHeaderText], s[csPanelHeader1]},
            {"panel header bottom", s[csPanelHeaderText], s[csPanelHeader2]},
            {"progress bar", s[csProgressFont], s[csProgressBackground]},
        };
        // On failure the message gives the pair's name, both colours and the ratio reached.
        for (const auto &p : pairs)
            QVERIFY2(ContrastRatio(p.text, p.background) >= 4.5,
                     qPrintable(QStringLiteral("%1: %2 on %3 = %4")
                                    .arg(QLatin1String(p.what), rgbText(p.text), rgbText(p.background))
                                    .arg(ContrastRatio(p.text, p.background))));
    }

    void readStyleSheet_data()
    {
        // A valid sheet is UTF-8, with or without its mark, or UTF-16 with a mark. It must not be
        // blank, must begin with a non-empty, terminated comment naming the style, must have
        // balanced braces and terminated strings outside comments, and must use a name that is not
        // too long and not the desktop's "Windows".
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("name");
        const QByteArray carbon = "/* Carbon */\nQPushButton { color: white; }\n";
        QTest::newRow("plain") << carbon << true << "Carbon";
        QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF") + carbon << true << "Carbon";
        QTest::newRow("UTF-16 with mark") << utf16le(QString::fromLatin1(carbon), true) << true << "Carbon";
        QTest::newRow("UTF-16 without mark") << utf16le(QString::fromLatin1(carbon), false) << false << "";
        QTest::newRow("empty") << QByteArray() << false << "";
        QTest::newRow("blank") << QByteArray(" \r\n\t\n") << false << "";
        // The explicit length 16 keeps the embedded zero bytes, which would otherwise end the
        // literal.
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << false << "";
        QTest::newRow("Latin-1, not UTF-8") << QByteArray("/* Caf\xE9 */\nQLabel {}") << false << "";
        QTest::newRow("no name comment") << QByteArray("QLabel { color: red; }") << false << "";
        QTest::newRow("empty comment") << QByteArray("/* */\nQLabel {}") << false << "";
        QTest::newRow("unterminated comment") << QByteArray("/* Carbon\nQLabel {}") << false << "";
        QTest::newRow("open brace") << QByteArray("/* Carbon */ QLabel { color: red;") << false << "";
        QTest::newRow("stray close brace") << QByteArray("/* Carbon */ QLabel { } }") << false << "";
        QTest::newRow("unterminated string") << QByteArray("/* Carbon */ QLabel { font-family: \"Sans; }")
                                             << false << "";
        // Braces inside strings and later comments do not count toward balancing.
        QTest::newRow("brace in a string") << QByteArray("/* Carbon */ QLabel { qproperty-text: \"}\"; }") << true
                                           << "Carbon";
        QTest::newRow("brace in a later comment") << QByteArray("/* Carbon */ /* { */ QLabel { }") << true
                                                  << "Carbon";
        QTest::newRow("names the desktop's style") << QByteArray("/* Windows */ QLabel { }") << false << "";
        // The name is taken from the comment's first line once the leading " * " is removed. The
        // lines after it may carry palette entries.
        QTest::newRow("decorated comment") << QByteArray("/*\n * Luna Mod\n * base: #ffffff\n */\nQLabel {}") << true
                                           << "Luna Mod";
        QTest::newRow("name too long") << QByteArray("/* ") + QByteArray(100, 'x') + " */" << false << "";
    }
    void readStyleSheet()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, valid);
        QFETCH(QString, name);
        const TStyleSheetFile f = ReadStyleSheet(data);
        QCOMPARE(f.Valid, valid);
        // A valid sheet keeps its rule text. An invalid one must explain itself in Problem and
        // hand back no sheet.
        if (valid) {
            QCOMPARE(f.Name, name);
            QVERIFY(f.Sheet.contains(QStringLiteral("QLabel")) || f.Sheet.contains(QStringLiteral("QPushButton")));
        } else {
            QVERIFY(!f.Problem.isEmpty());
            QVERIFY(f.Sheet.isEmpty());
        }
    }

    void paletteLines()
    {
        // Only "base" and "text" survive. Keys are folded to lower case and a trailing ";" is
        // allowed, while "sparkle" is dropped despite a well-formed colour, "window" lacks '#' and
        // "link" has only five digits.
        const TStyleSheetFile f = ReadStyleSheet("/* Night\n   base: #102030\n   Text: #A0B0C0;\n"
                                                 "   sparkle: #ffffff\n   window: 123456\n   link: #12345\n*/\n");
        QVERIFY(f.Valid);
        QCOMPARE(f.Palette.size(), 2);
        QCOMPARE(f.Palette.value("base"), RGBColor(0x10, 0x20, 0x30));
        QCOMPARE(f.Palette.value("text"), RGBColor(0xA0, 0xB0, 0xC0));
        const TSystemColors s = SystemColorsFromPalette(f.Palette);
        QCOMPARE(s.Base, RGBColor(0x10, 0x20, 0x30));
        // SystemColorsFromPalette fills only the roles the palette names; every other role keeps
        // the TSystemColors default.
        QCOMPARE(s.Window, TSystemColors{}.Window); // not given: kept
    }

    // The colour steps of the program's own controls for dark and light styles, worked
    // out by hand from the palette's colours and the set's panel slots: n % lighter is
    // c + c * n / 100 (integer), n % darker c - c * n / 100, towards white
    // c + round(n * (255 - c) / 100), each clamped.
    void controlColorSteps_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QList<TColor>>("palette");  // button, shadow, base, highlight
        QTest::addColumn<QList<TColor>>("panelSlots");  // triangle, hot triangle, header 1, header border
        QTest::addColumn<QList<TColor>>("expected"); // see the names in controlColorSteps
        QTest::addColumn<bool>("rowLines");
        const auto g = [](int v) { return RGBColor(v, v, v); };
        // As worked examples, a selection 20 % lighter takes 102 to 102 + 20 = 122 and 184 to 184
        // + 36 = 220. A FLAC triangle 30 % lighter takes 200 to 260, clamped to 255, 100 to 130
        // and 50 to 65. The hot triangle takes 150 to 195, with 255 clamped.
        QTest::newRow("Carbon: dark, selection 20 % lighter")
            << "Carbon" << QList<TColor>{g(58), g(0), g(38), RGBColor(0, 102, 184)}
            << QList<TColor>{RGBColor(200, 100, 50), RGBColor(0, 150, 255), g(58), g(22)}
            << QList<TColor>{g(66), g(0), g(105), g(88), g(37), RGBColor(0, 122, 220), g(82), RGBColor(255, 130, 65),
                             RGBColor(0, 195, 255), g(22)}
            << false;
        QTest::newRow("Cobalt: dark, note 150 % lighter")
            << "Cobalt XEMedia" << QList<TColor>{RGBColor(40, 60, 90), g(10), RGBColor(30, 40, 60), RGBColor(50, 100, 200)}
            << QList<TColor>{g(100), RGBColor(255, 217, 58), g(70), g(20)}
            << QList<TColor>{RGBColor(49, 68, 97), g(10), RGBColor(122, 170, 242), RGBColor(72, 89, 115),
                             RGBColor(29, 38, 57), RGBColor(57, 115, 230), RGBColor(61, 85, 121), g(130),
                             RGBColor(255, 255, 75), g(20)}
            << false;
        QTest::newRow("Auric Mod: dark, the selection itself")
            << "Auric Mod" << QList<TColor>{g(64), g(30), g(72), RGBColor(245, 216, 137)}
            << QList<TColor>{g(230), RGBColor(255, 217, 58), g(94), g(52)}
            << QList<TColor>{g(72), g(30), g(115), g(93), g(69), RGBColor(245, 216, 137), g(90), g(255),
                             RGBColor(255, 255, 75), g(52)}
            << false;
        // The combo selection here is 15 % darker: 120 - 18 = 102 and 215 - 32 = 183. The light
        // styles keep both FLAC triangles as their slots give them.
        QTest::newRow("Windows: light, fixed border, row lines")
            << "Windows" << QList<TColor>{g(240), g(160), g(255), RGBColor(0, 120, 215)}
            << QList<TColor>{g(80), RGBColor(0, 90, 200), g(225), g(200)}
            << QList<TColor>{g(235), g(185), g(153), g(245), g(243), RGBColor(0, 102, 183), g(244), g(80),
                             RGBColor(0, 90, 200), g(225)}
            << true;
        QTest::newRow("Iceberg Classico: light")
            << "Iceberg Classico" << QList<TColor>{RGBColor(212, 227, 242), RGBColor(120, 140, 160), g(255), RGBColor(40, 105, 175)}
            << QList<TColor>{RGBColor(20, 40, 60), RGBColor(60, 140, 210), RGBColor(212, 227, 242), RGBColor(170, 190, 210)}
            << QList<TColor>{RGBColor(198, 218, 238), RGBColor(120, 140, 160), RGBColor(129, 142, 155),
                             RGBColor(227, 237, 247), g(243), RGBColor(34, 90, 149), RGBColor(205, 226, 247),
                             RGBColor(20, 40, 60), RGBColor(60, 140, 210), RGBColor(170, 190, 210)}
            << false;
    }
    void controlColorSteps()
    {
        QFETCH(QString, style);
        QFETCH(QList<TColor>, palette);
        QFETCH(QList<TColor>, panelSlots);
        QFETCH(QList<TColor>, expected);
        QFETCH(bool, rowLines);
        // Every other slot is zeroed, so the result depends only on these four slots and the four
        // palette colours.
        TColorSet set{};
        set[csPanelTriangleNormal] = panelSlots[0];
        set[csPanelTriangleHot] = panelSlots[1];
        set[csPanelHeader1] = panelSlots[2];
        set[csPanelHeaderBorder] = panelSlots[3];
        const TControlColors c = StyleControlColors(style, set, palette[0], palette[1], palette[2], palette[3]);
        // Each name pairs with the expected entry at the same position, so a failure says which
        // colour is wrong.
        const QList<QPair<const char *, TColor>> got{
            {"encoder header", c.EncoderHeader}, {"panel border", c.PanelBorder},
            {"no-options note", c.NoOptionsText}, {"AAC panel", c.AacPanel},
            {"combo grid lines", c.ComboGridLines}, {"combo selection", c.ComboSelection},
            {"FLAC header", c.FlacHeader}, {"FLAC triangle", c.FlacTriangle},
            {"FLAC hot triangle", c.FlacTriangleHot}, {"panel separator", c.FlipPanelSeparator}};
        QCOMPARE(got.size(), expected.size());
        for (int i = 0; i < got.size(); ++i)
            QVERIFY2(got[i].second == expected[i], qPrintable(QStringLiteral("%1: %2, expected %3")
                                                                 .arg(QLatin1String(got[i].first), rgbText(got[i].second),
                                                                      rgbText(expected[i]))));
        // Of these rows only the Windows style expects horizontal lines in the combo grid.
        QCOMPARE(c.ComboHorizontalLines, rowLines);
    }

    // Every style the program ships: usable, named once, and the file list's rows, the
    // profile list and the palette's own pairs read at 4.5:1 in every state.
    void shippedStylesReadWell()
    {
        const QDir dir(qEnvironmentVariable("WAVELORE_SOURCE_DIR") + QStringLiteral("/resources/styles"));
        // The shipped .qss files are listed sorted by name. At least three are required, since
        // light, dark and high-contrast styles must each appear.
        const QStringList files = dir.entryList({QStringLiteral("*.qss")}, QDir::Files, QDir::Name);
        QVERIFY(files.size() >= 3);
        QStringList names;
        bool light = false, darkOne = false, highContrast = false;
        for (const QString &file : files) {
            QFile f(dir.filePath(file));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const TStyleSheetFile sheet = ReadStyleSheet(f.readAll());
            QVERIFY2(sheet.Valid, qPrintable(file + QStringLiteral(": ") + sheet.Problem));
            // Names must be unique without regard to case.
            QVERIFY2(!names.contains(sheet.Name, Qt::CaseInsensitive), qPrintable(sheet.Name));
            names << sheet.Name;
            const QString &name = sheet.Name;
            const bool dark = IsDarkStyleName(name);
            (dark ? darkOne : light) = true;
            highContrast |= name.contains(QStringLiteral("Contrast"), Qt::CaseInsensitive);

            const TSystemColors sys = SystemColorsFromPalette(sheet.Palette);
            // A dark sheet with a light list (or the reverse) would be a mistake too.
            QCOMPARE(RelativeLuminance(sys.Base) < 0.2, dark);
            // A failing QVERIFY2 inside the lambda records the failure and returns from the lambda
            // only, so the remaining pairs are still checked.
            const auto check = [&](const QString &what, TColor text, TColor background) {
                const double r = ContrastRatio(text, background);
                QVERIFY2(r >= 4.5, qPrintable(QStringLiteral("%1, %2: %3 on %4 = %5")
                                                  .arg(name, what, rgbText(text), rgbText(background))
                                                  .arg(r)));
            };
            check(QStringLiteral("palette text"), sys.Text, sys.Base);
            check(QStringLiteral("palette window text"), sys.WindowText, sys.Window);
            check(QStringLiteral("palette button text"), sys.ButtonText, sys.Button);
            check(QStringLiteral("palette selection"), sys.HighlightedText, sys.Highlight);

            // The set is built from the style name and the sheet's own palette, with the sheet's
            // disabled-text colour as the unchecked caption, in all 32 row states.
            const TColorSet set = StyleColorSet(name, sys);
            int n = 0;
            for (const TRowState &st : allRowStates()) {
                const TRowLook look = FileRowLook(set, dark, st, sys.DisabledText);
                check(QStringLiteral("row state %1").arg(n++), look.Text, look.Background);
            }
            // Profile items at indices 0 to 2, both selected and not, must read against both ends
            // of their gradient.
            for (int index : {0, 1, 2})
                for (bool selected : {false, true}) {
                    const TProfileItemLook look =
                        ProfileItemLook(name, sys.WindowText, index, QStringLiteral("Profile"), nullptr, selected);
                    const QString what = QStringLiteral("profile item %1%2").arg(index).arg(selected ? ", selected" : "");
                    check(what + QStringLiteral(" top"), look.TextColor, look.GradientTop);
                    check(what + QStringLiteral(" bottom"), look.TextColor, look.GradientBottom);
                }
        }
        // Each flag must have been set by at least one shipped style.
        QVERIFY(light);
        QVERIFY(darkOne);
        QVERIFY(highContrast);
    }
};

QTEST_GUILESS_MAIN(TestVisualStyleRules)
#include "tst_settings_visualstyles.moc"
