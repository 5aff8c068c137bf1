/*
 * Builds the static row tables that read and write the main, progress and file-information
 * windows' keys, each row tying an order number and a key name to a field of the record. Plain
 * rows come from FlagKey, NumberKey, TextKey and WordKey. Rows whose stored value must be checked
 * against the screen or a list of names get their own read function through WithRead, and
 * WrittenIf and OnlyUsed limit when a row is written or read. Each table is built on the first
 * call and returned by reference afterwards.
 */
#include "core/settings/WindowSettings.h"

#include <QThread>

#include <algorithm>
#include <iterator>

namespace {

// A maximum of zero or less leaves only the minimum floor. A maximum below the minimum is raised
// to it, so the minimum always wins: value 2000, minimum 650 and maximum 1920 give 1920, while
// maximum 500 gives 650.
int clampSize(int value, int minimum, int maximum)
{
    if (maximum > 0)
        value = std::min(value, std::max(maximum, minimum));
    return std::max(value, minimum);
}

// This table is indexed by TFlipPanelState, so its order must match the enum and the order numbers
// that panelRow derives from it.
const char *const kFlipPanelKeys[fpsCount] = {
    "fpOutputExpanded",  "fpProfileExpanded", "fpAudioExpanded", "fpAdditionalExpanded",
    "fpFlacLpcExpanded", "fpFlacPredictionOrderExpanded", "fpFlacPartitionOrderExpanded"};

// These tables are indexed by TFileInfoTab and TMediaInfoView, and their spellings are what gets
// written; the indices cast back into those enums on reading.
const char *const kFileInfoTabs[] = {"Basic", "MediaInfo", "FFprobe", "HEX"};
const char *const kMediaInfoViews[] = {"HTML", "TXT", "JSON"};

using M = TMainSettings;
using P = TProgressSettings;
using F = TFileInfoSettings;

// A window's width or height: at least Minimum, and no larger than the desktop.
template <class R, int R::*Field, int Minimum, bool Width>
TSettingsRow<R> sizeRow(int order, const char *name)
{
    // The row writes like a plain number row. On reading, the stored value (with the field's
    // current value as the fallback) is clamped between Minimum and the desktop's width or height.
    return WithRead(NumberKey<R>(order, name, [](R &s) -> int & { return s.*Field; }),
                    [](const TIniFile &ini, const QString &sec, const QString &key, R &s, const TSettingsEnv &env) {
                        const QSize &desktop = env.screen.desktop;
                        s.*Field = clampSize(ini.readInteger(sec, key, s.*Field), Minimum,
                                             Width ? desktop.width() : desktop.height());
                    });
}

bool notMaximized(M &s, const TSettingsEnv &)
{
    // This guard for WrittenIf is false while Maximized is set, which keeps the Left, Top, Width
    // and Height rows from being written then.
    return !s.Maximized;
}

// The panels' keys follow one another from order on.
template <int Panel>
TSettingsRow<M> panelRow(int order)
{
    // Each panel's order is order plus Panel: with 35, fpsOutput gets 35 and fpsFlacPartitionOrder
    // gets 41, which is why every call below passes 35.
    static_assert(Panel >= 0 && Panel < fpsCount);
    return FlagKey<M>(order + Panel, kFlipPanelKeys[Panel], [](M &s) -> bool & { return s.PanelExpanded[Panel]; });
}

} // namespace

QString FlipPanelKey(TFlipPanelState panel)
{
    // A value outside the table gives an empty string instead of indexing past kFlipPanelKeys.
    return (panel >= 0 && panel < fpsCount) ? QString::fromLatin1(kFlipPanelKeys[panel]) : QString();
}

int HeaderHeightForFontSize(int pointSize)
{
    // Font sizes under 14 points get a 22-pixel header, and 14 or more get 34.
    return pointSize < 14 ? 22 : 34;
}

int TMainSettings::DefaultSimultaneousConversions()
{
    // The core count is clamped into 1..64, so a machine reporting 128 threads gets 64.
    return std::clamp(QThread::idealThreadCount(), MinSimultaneousConversions, MaxSimultaneousConversions);
}

const TSettingsRows<TMainSettings> &MainWindowRows()
{
    static const TSettingsRows<M> rows = {
        OnlyUsed(FlagKey<M>(1, "EscExit", [](M &s) -> bool & { return s.EscExit; }), TKeyUse::ReadOnly),
        FlagKey<M>(8, "Maximized", [](M &s) -> bool & { return s.Maximized; }),
        // "Left" and "Top" must put the window on the primary screen.
        WrittenIf(WithRead(NumberKey<M>(9, "Left", [](M &s) -> int & { return s.Left; }),
                           [](const TIniFile &ini, const QString &sec, const QString &key, M &s,
                              const TSettingsEnv &env) {
                               // A left edge more than one primary-screen width to either side
                               // resets to 0: on a 1920-wide screen, 2500 or -2000 gives 0, while
                               // -1000 is kept. An empty primary screen skips the check.
                               int left = ini.readInteger(sec, key, s.Left);
                               const int sw = env.screen.primary.width();
                               if (!env.screen.primary.isEmpty() && (left > sw || left < -sw))
                                   left = 0;
                               s.Left = left;
                           }),
                  notMaximized),
        WrittenIf(WithRead(NumberKey<M>(10, "Top", [](M &s) -> int & { return s.Top; }),
                           [](const TIniFile &ini, const QString &sec, const QString &key, M &s,
                              const TSettingsEnv &env) {
                               int top = ini.readInteger(sec, key, s.Top);
                               // Top is stricter than Left: any negative value, or one greater
                               // than the primary screen's height, resets to 0.
                               if (!env.screen.primary.isEmpty() && (top < 0 || top > env.screen.primary.height()))
                                   top = 0;
                               s.Top = top;
                           }),
                  notMaximized),
        WrittenIf(sizeRow<M, &M::Width, M::MinWidth, true>(11, "Width"), notMaximized),
        WrittenIf(sizeRow<M, &M::Height, M::MinHeight, false>(12, "Height"), notMaximized),
        FlagKey<M>(13, "RightPanelCollapsed", [](M &s) -> bool & { return s.RightPanelCollapsed; }),
        WithRead(NumberKey<M>(15, "cbAfterConversion", [](M &s) -> int & { return s.AfterConversion; }),
                 [](const TIniFile &ini, const QString &sec, const QString &key, M &s, const TSettingsEnv &) {
                     const int v = ini.readInteger(sec, key, s.AfterConversion);
                     // A value outside 0..2 keeps the current choice instead of being clamped into
                     // range.
                     if (v >= 0 && v <= 2)
                         s.AfterConversion = v;
                 }),
        FlagKey<M>(21, "GridLines", [](M &s) -> bool & { return s.GridLines; }),
        FlagKey<M>(22, "RowIndicator", [](M &s) -> bool & { return s.RowIndicator; }),
        FlagKey<M>(23, "GridFooter", [](M &s) -> bool & { return s.GridFooter; }),
        NumberKey<M>(24, "RowHeight", [](M &s) -> int & { return s.RowHeight; }, TMainSettings::MinRowHeight,
                     TMainSettings::MaxRowHeight),
        FlagKey<M>(25, "AllowRowMoving", [](M &s) -> bool & { return s.AllowRowMoving; }),
        FlagKey<M>(26, "AllowColumnMoving", [](M &s) -> bool & { return s.AllowColumnMoving; }),
        TextKey<M>(27, "ListFontName", TKeyKind::KeptText, [](M &s) -> QString & { return s.ListFontName; }),
        NumberKey<M>(28, "ListFontSize", [](M &s) -> int & { return s.ListFontSize; }, TMainSettings::MinListFontSize,
                     TMainSettings::MaxListFontSize),
        panelRow<fpsOutput>(35),
        panelRow<fpsProfile>(35),
        panelRow<fpsAudio>(35),
        panelRow<fpsAdditional>(35),
        panelRow<fpsFlacLpc>(35),
        panelRow<fpsFlacPredictionOrder>(35),
        panelRow<fpsFlacPartitionOrder>(35),
        // Too narrow, or leaving the list less than its share of the desktop: the width in force.
        WithRead(NumberKey<M>(46, "SettingsPanelWidth", [](M &s) -> int & { return s.SettingsPanelWidth; }),
                 [](const TIniFile &ini, const QString &sec, const QString &key, M &s, const TSettingsEnv &env) {
                     // The stored width is kept only if both sides of the splitter keep
                     // MinPaneWidth: on a 1920 desktop, 80..1840 is accepted. With no desktop
                     // width, only the lower bound applies.
                     const int v = ini.readInteger(sec, key, s.SettingsPanelWidth);
                     const int desktop = env.screen.desktop.width();
                     if (v >= TMainSettings::MinPaneWidth &&
                         (desktop <= 0 || v <= desktop - TMainSettings::MinPaneWidth))
                         s.SettingsPanelWidth = v;
                 }),
        // Not a number, or outside the limits: one per CPU core.
        WithRead(NumberKey<M>(47, "SimultaneousConversions", [](M &s) -> int & { return s.SimultaneousConversions; }),
                 [](const TIniFile &ini, const QString &sec, const QString &key, M &s, const TSettingsEnv &) {
                     // The fallback of 0 lies outside the limits, so a missing key takes the same
                     // path as a bad one.
                     const int v = ini.readInteger(sec, key, 0);
                     s.SimultaneousConversions =
                         v >= TMainSettings::MinSimultaneousConversions && v <= TMainSettings::MaxSimultaneousConversions
                             ? v
                             : TMainSettings::DefaultSimultaneousConversions();
                 }),
        FlagKey<M>(52, "TrashOriginals", [](M &s) -> bool & { return s.TrashOriginals; }),
    };
    return rows;
}

const TSettingsRows<TProgressSettings> &ProgressWindowRows()
{
    // Only the two size rows clamp on reading, in the same way as the main window's; the progress
    // window's flags are read as they stand.
    static const TSettingsRows<P> rows = {
        FlagKey<P>(1, "DontShowEncoderOutput", [](P &s) -> bool & { return s.DontShowEncoderOutput; }),
        FlagKey<P>(2, "CloseAfterConversion", [](P &s) -> bool & { return s.CloseAfterConversion; }),
        OnlyUsed(NumberKey<P>(3, "Left", [](P &s) -> int & { return s.Left; }), TKeyUse::WriteOnly),
        OnlyUsed(NumberKey<P>(4, "Top", [](P &s) -> int & { return s.Top; }), TKeyUse::WriteOnly),
        sizeRow<P, &P::Width, P::MinWidth, true>(5, "Width"),
        sizeRow<P, &P::Height, P::MinHeight, false>(6, "Height"),
        FlagKey<P>(7, "AutoScrollMemoToBottom", [](P &s) -> bool & { return s.AutoScrollMemoToBottom; }),
    };
    return rows;
}

const TSettingsRows<TFileInfoSettings> &FileInfoWindowRows()
{
    static const TSettingsRows<F> rows = {
        // Never wider than designed + the extra the window allows.
        WithRead(NumberKey<F>(1, "Width", [](F &s) -> int & { return s.Width; }),
                 [](const TIniFile &ini, const QString &sec, const QString &key, F &s, const TSettingsEnv &env) {
                     // The cap is the smaller of the desktop width and 760 + 400 = 1160, or 1160
                     // when the desktop width is unknown. Through clampSize, the 560 floor still
                     // wins over a narrower desktop.
                     const int maxWidth = TFileInfoSettings::DesignedWidth + TFileInfoSettings::MaxExtraWidth;
                     const int desktop = env.screen.desktop.width();
                     s.Width = clampSize(ini.readInteger(sec, key, s.Width), TFileInfoSettings::MinWidth,
                                         desktop > 0 ? std::min(desktop, maxWidth) : maxWidth);
                 }),
        sizeRow<F, &F::Height, F::MinHeight, false>(2, "Height"),
        // An unknown or missing page selects "Basic".
        WordKey<F>(3, "ActiveTab",
                   [](F &s) { return QString::fromLatin1(kFileInfoTabs[std::clamp(int(s.ActiveTab), 0, 3)]); },
                   [](const TIniFile &ini, const QString &sec, const QString &key, F &s, const TSettingsEnv &) {
                       // Names are compared in lower case, so "mediainfo" and "MEDIAINFO" both
                       // select fitMediaInfo. The reset to fitBasic before the loop is what makes
                       // every other name fall back.
                       const QString tab = ini.readString(sec, key, QStringLiteral("basic")).toLower();
                       s.ActiveTab = fitBasic;
                       for (int i = 0; i < int(std::size(kFileInfoTabs)); ++i)
                           if (tab == QString::fromLatin1(kFileInfoTabs[i]).toLower())
                               s.ActiveTab = TFileInfoTab(i);
                   }),
        // An unknown view leaves the one in force.
        WordKey<F>(4, "MediaInfoTab",
                   [](F &s) { return QString::fromLatin1(kMediaInfoViews[std::clamp(int(s.MediaInfoTab), 0, 2)]); },
                   [](const TIniFile &ini, const QString &sec, const QString &key, F &s, const TSettingsEnv &) {
                       // Upper-casing makes the match case-insensitive, since every listed view
                       // name is upper case; only a match changes MediaInfoTab.
                       const QString view = ini.readString(sec, key).toUpper();
                       for (int i = 0; i < int(std::size(kMediaInfoViews)); ++i)
                           if (view == QLatin1String(kMediaInfoViews[i]))
                               s.MediaInfoTab = TMediaInfoView(i);
                   }),
    };
    return rows;
}
