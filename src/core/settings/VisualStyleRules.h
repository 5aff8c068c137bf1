#pragma once

// The rules of the visual styles that need no screen: the style predicates, the ten
// colour sets and their choice, the toolbar skin, the colours of the file list's rows,
// and reading a style sheet file (its name, its palette, whether it is usable).

#include "core/base/AppParams.h"
#include "core/base/ColorMath.h"
#include "core/base/Colors.h"
#include "core/base/SettingsRows.h"
#include "core/encoding/ProfileItemLook.h" // StyleKey, IsDarkStyleName

#include <QByteArray>
#include <QMap>
#include <QString>

#include <array>

// The application object's property that holds the name of the style in force, for
// controls that paint themselves.
constexpr const char *ActiveStyleProperty = "wlVisualStyle";

// "Windows" is the desktop's own look; every other style comes from a file.
QString WindowsStyleName();
// An empty name or one whose key is WINDOWS.
bool IsWindowsStyleName(const QString &styleName);
// The style's key equals key (AURIC, TABLETDARK, CARBON, COBALT ... ).
bool StyleKeyIs(const QString &styleName, const char *key);

// Slots of a colour set that the program's own controls read.
enum TColorSlot : int {
    csGridBackground = 0,
    csGridHeader = 1,
    csGridHeaderLine = 2,
    csGridHeaderFont = 3,
    csGridColumnsBackground = 4,
    csGridLines = 5,
    csGridFont = 6,
    csGridSelectedText = 7,
    csGridSelection = 8,
    csGridInactiveSelection = 9,
    csGridUncheckedBackground = 10,
    csGridFooter = 11,
    csGridFooterSplitter = 12,
    csGridFooterTextBackground = 13,
    csGridFooterBorder = 14,
    csGridIndicatorBackground = 15,
    csGridIndicatorLine = 16,
    csGridIndicatorLineSelected = 17,
    csGridIndicatorHotBackground = 18,
    csGridIndicatorHotTriangle = 19,
    csGridSortShade = 20,
    csPanelBackground = 21,
    csPanelHeader1 = 22,
    csPanelHeader2 = 23,
    csPanelHeaderBorder = 24,
    csPanelHeaderHotBorder = 25,
    csPanelHotShift = 26, // a signed amount, not a colour
    csPanelHeaderText = 27,
    csPanelHeaderHot = 28,
    csPanelTriangleNormal = 29,
    csPanelTriangleHot = 30,
    csHeaderPanelBackground = 31,
    csHeaderPanelHeader = 32,
    csHeaderPanelBorder = 33,
    csSplitterNormal = 34,
    csSplitterHot = 35,
    csSplitterGrip = 36,
    csLinkNormal = 37,
    csLinkHot = 38,
    csLinkDisabled = 39,
    csLinkVisitedNormal = 40,
    csLinkVisitedHot = 41,
    csProgressBackground = 42,
    csProgressBorder = 43,
    csProgressFont = 44,
    csProgressLevel01 = 45,
    csProgressLevel02 = 46,
    csProgressLevel11 = 47,
    csProgressLevel12 = 48,
    csProgressLevel21 = 49,
    csProgressLevel22 = 50,
    csTrackProgress = 51,
    csTrackTrack = 52,
    csTrackBorder = 53,
    csTrackThumb = 54,
    csTrackThumbBorder = 55,
    csTrackThumbHot = 56,
    csTrackThumbHotBorder = 57,
    csTrackTicks = 58,
    csTrackSigns = 59,
};

constexpr int ColorSetSize = 60;
constexpr int ColorSetCount = 10;
constexpr int WindowsColorSetIndex = 8;
using TColorSet = std::array<TColor, ColorSetSize>;

// 0 Auric, 1 Carbon, 2 Charcoal, 3 Iceberg, 4 Luna, 5 Silver, 6 Slate, 7 Tablet Dark,
// 8 Windows (as an unstyled light desktop draws it), 9 Cobalt.
const std::array<TColorSet, ColorSetCount> &ColorSets();
// WINDOWS, an empty name and unknown keys give 8.
int ColorSetIndex(const QString &styleName);

// The desktop's colours (its palette), for the Windows set and for styles whose
// family has no set of its own. Defaults: a plain light desktop.
struct TSystemColors {
    TColor Base = clWhite;
    TColor Text = clBlack;
    TColor Window = RGBColor(240, 240, 240);
    TColor WindowText = clBlack;
    TColor Button = RGBColor(225, 225, 225);
    TColor ButtonText = clBlack;
    TColor Highlight = RGBColor(200, 200, 200);
    TColor HighlightedText = clBlack;
    TColor InactiveHighlight = RGBColor(229, 229, 229);
    TColor Mid = RGBColor(160, 160, 160);
    TColor Lines = RGBColor(234, 234, 234);
    TColor DisabledText = RGBColor(109, 109, 109);
    TColor Link = RGBColor(0, 102, 204);
};
TColorSet ColorSetFromSystem(const TSystemColors &system);
// The set the program's own controls use: the family's set, or for the Windows set
// the desktop's colours.
TColorSet StyleColorSet(const QString &styleName, const TSystemColors &system);

// The toolbar skin a style selects ("main", "Auric", "Carbon" ...), or current when the
// style names none.
QString ToolbarSkin(const QString &styleName, const QString &current);

// Dark styles show their icons dimmed: alpha * 191 / 256, rounded.
int DimmedAlpha(int alpha);

// One cell of the file list.
struct TRowState {
    bool Checked = true;
    bool Selected = false;
    bool Focused = true;     // the list has the focus and is the window's active control
    int SelectedCount = 1;   // rows selected in the list
    bool SortedColumn = false;
};
struct TRowLook {
    TColor Background = clWhite;
    TColor Text = clBlack;
};
// inactiveCaptionText: the desktop's grey for unchecked rows in light styles.
TRowLook FileRowLook(const TColorSet &set, bool darkStyle, const TRowState &state, TColor inactiveCaptionText);

// A style sheet file as the program reads it. The first thing in the file is a comment
// whose first line is the style's name; lines "role: #rrggbb" further down in that
// comment give the palette (window, windowtext, base, alternatebase, text, button,
// buttontext, brighttext, highlight, highlightedtext, light, midlight, mid, dark,
// shadow, link, linkvisited, tooltipbase, tooltiptext, placeholdertext, disabledtext).
struct TStyleSheetFile {
    bool Valid = false;
    QString Name;
    QString Sheet;                  // the whole text, for the style engine
    QMap<QString, TColor> Palette;  // role (lower case) -> colour
    QString Problem;                // why it is not valid, for diagnostics
};
// Empty, binary, undecodable (UTF-16 without a byte-order mark included), nameless,
// "Windows"-named or unbalanced files are not valid.
TStyleSheetFile ReadStyleSheet(const QByteArray &data);
// Files larger than this are not style sheets.
constexpr qint64 MaxStyleSheetSize = 1024 * 1024;

// The desktop colours a style's palette amounts to; roles it does not give keep base's.
TSystemColors SystemColorsFromPalette(const QMap<QString, TColor> &palette, const TSystemColors &base = {});

// The colour steps of a style for the program's own controls beyond the list.
struct TControlColors {
    // The encoder pages' header panels (and the FLAC panels), their borders, the
    // "no options" note of the Audio section, and the AAC page.
    TColor EncoderHeader = clWhite;
    TColor PanelBorder = clBlack;
    TColor NoOptionsText = clBlack;
    TColor AacPanel = clWhite;
    // The column combo boxes: vertical grid lines, the selected row, and whether rows
    // are parted by horizontal lines (the Windows style only).
    TColor ComboGridLines = clWhite;
    TColor ComboSelection = clWhite;
    bool ComboHorizontalLines = false;
    // The hint window: background (a gradient of two), border and text.
    TColor HintBackground1 = clWhite, HintBackground2 = clWhite, HintBorder = clBlack, HintText = clBlack;
    // The FLAC page's groups sit on EncoderHeader; their headers are a shade of it, and
    // their triangles come from the set (lighter in dark styles), normal and hot.
    TColor FlacHeader = clWhite;
    TColor FlacTriangle = clBlack, FlacTriangleHot = clBlack;
    // The line under each of the settings panel's four section headers.
    TColor FlipPanelSeparator = clBlack;
};
// buttonFace, buttonShadow, base and highlight are the style's palette colours.
TControlColors StyleControlColors(const QString &styleName, const TColorSet &set, TColor buttonFace,
                                  TColor buttonShadow, TColor base, TColor highlight);

// The style's key of the settings file, section "MAIN": written only when the
// writing asks for it (while the style manager exists).
const TSettingsRows<TLookParams> &StyleRows();
