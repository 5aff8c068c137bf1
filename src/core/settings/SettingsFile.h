#pragma once

// Reading and writing the settings file "WaveLore.ini": the sections "MAIN",
// "PROGRESS" and "FileInfo" as plain records. No widgets: the windows copy these
// records to and from their controls. Each section's keys are listed once, in one
// table from which both reading and writing come.

#include "core/base/AppParams.h"
#include "core/encoding/EncoderSettings.h"
#include "core/filelist/FileListRecords.h"
#include "core/encoding/OutputSettings.h"

#include <QList>
#include <QSize>
#include <QString>

class TIniFile;

namespace SettingsKeys {
inline constexpr auto SectionMain = "MAIN";
inline constexpr auto SectionProgress = "PROGRESS";
inline constexpr auto SectionFileInfo = "FileInfo";
} // namespace SettingsKeys

// Index of the flip panels whose states are kept.
enum TFlipPanelState : int {
    fpsOutput,
    fpsProfile,
    fpsAudio,
    fpsAdditional,
    fpsFlacLpc,
    fpsFlacPredictionOrder,
    fpsFlacPartitionOrder,
    fpsCount
};

// Key of each flip-panel state, in the order they are written.
QString FlipPanelKey(TFlipPanelState panel);

struct TMainSettings {
    static constexpr int DesignedLeft = 274;
    static constexpr int DesignedTop = 0;
    static constexpr int DesignedWidth = 1044;
    static constexpr int DesignedHeight = 734;
    static constexpr int MinWidth = 650;
    static constexpr int MinHeight = 400;
    static constexpr int MinRowHeight = 12;
    static constexpr int MaxRowHeight = 50;
    static constexpr int MinListFontSize = 6;
    static constexpr int MaxListFontSize = 20;
    // The settings panel beside the list; each side of the splitter keeps at least
    // MinPaneWidth.
    static constexpr int DesignedPanelWidth = 370;
    static constexpr int MinPaneWidth = 80;

    bool Maximized = false;
    int Left = DesignedLeft;
    int Top = DesignedTop;
    int Width = DesignedWidth;
    int Height = DesignedHeight;
    bool RightPanelCollapsed = false;

    OutputSettings Output;   // cbOutputExists, OutDirMode, OutDir, KeepFileDates, prefix, suffix, pattern ...
    // After a checked conversion the original goes to the trash. A program setting of
    // this file only: no profile carries it, so a shared profile can never turn it on.
    bool TrashOriginals = false;
    int AfterConversion = 0; // cbAfterConversion: 0 nothing, 1 close the program, 2 power off

    bool GridLines = true;
    bool RowIndicator = true;
    bool GridFooter = true;
    int RowHeight = 22;
    bool AllowRowMoving = true;
    bool AllowColumnMoving = true;
    QString ListFontName = QStringLiteral("Segoe UI");
    int ListFontSize = 8;

    bool PanelExpanded[fpsCount] = {true, true, true, false, false, false, false};

    // Width of the expanded settings panel, as the user left the splitter.
    int SettingsPanelWidth = DesignedPanelWidth;

    // Read only, for hand editing.
    bool EscExit = false;

    // FFmpeg processes a conversion runs at once.
    static constexpr int MinSimultaneousConversions = 1;
    static constexpr int MaxSimultaneousConversions = 64;
    int SimultaneousConversions = DefaultSimultaneousConversions();
    // One per CPU core, within the limits above.
    static int DefaultSimultaneousConversions();

    // The list's columns (name, tag, position, width, visibility); internal columns
    // (non-zero tag) are neither read nor written.
    QList<TColumnInfo> Columns;
};

// The records whose values section "MAIN" keeps. Each key has one owner: the main
// window's look (Window), the program's folders, tools and list options (App), or the
// two encoder choices kept outside profiles (Encoder).
struct TMainRecords {
    TMainSettings *Window = nullptr;
    TAppParams *App = nullptr;
    EncoderSettings *Encoder = nullptr;
};

// The first-run flag: true unless the settings file exists and its "Left" in "MAIN"
// reads as the integer 0.
bool CheckIniFile(const QString &iniName);
// The same from a file already read (empty when there was none).
bool CheckIniFile(const TIniFile &settings);

// Whether the file keeps a window position or size in "MAIN" (none at first start).
bool HasSavedWindowGeometry(const TIniFile &settings);

// "3,220,1" (blanks anywhere are ignored) into Position, Width and Visible. False, and
// ci unchanged, unless the text is exactly three integers.
bool ngTryIniStrToColumnInfo(const QString &text, TColumnInfo &ci);
QString ColumnInfoToIniStr(const TColumnInfo &ci);

int HeaderHeightForFontSize(int pointSize);

QString OutDirModeToKeyword(int mode);
int OutDirModeFromKeyword(const QString &word);
QString FileAnalysisToKeyword(TFileAnalysis fa);
TFileAnalysis FileAnalysisFromKeyword(const QString &word);
QString AacExtractFormatFromKeyword(const QString &word);
QString OggVorbisOutputExtFromKeyword(const QString &word);

// The screen the window opens on: "Left" and "Top" are checked against primary; the
// window size is kept within desktop (all screens together). Empty sizes check nothing.
struct TScreenInfo {
    QSize primary;
    QSize desktop;
};

// Section "MAIN": the keys of the records given; a null record's keys are skipped. The
// records hold the values in force, which are the defaults of absent or unreadable
// keys. The read-only tool keys come first, then the rest in the writing order. Tool
// paths that do not name an existing file fall back to the tool lookup under appDir.
void ReadMainSettings(const TIniFile &ini, const TMainRecords &records, const TScreenInfo &screen,
                      const QString &appDir);

// Section "MAIN" in the writing order, then the column keys in the order of s.Columns.
// "Left", "Top", "Width" and "Height" are left as they are while maximized, and
// "StyleName" is written only when writeStyleName is set.
void WriteMainSettings(TIniFile &ini, const TMainSettings &s, const TAppParams &params,
                       const EncoderSettings &encoder, bool writeStyleName);

struct TProgressSettings {
    static constexpr int DesignedWidth = 774;
    static constexpr int DesignedHeight = 383;
    static constexpr int MinWidth = 600;
    static constexpr int MinHeight = 300;

    bool DontShowEncoderOutput = false;
    bool CloseAfterConversion = true;
    int Left = 0;
    int Top = 0;
    int Width = DesignedWidth;
    int Height = DesignedHeight;
    bool AutoScrollMemoToBottom = true;
};

// "Left" and "Top" are written but not read: the window opens centred on its owner.
void ReadProgressSettings(const TIniFile &ini, TProgressSettings &s, const TScreenInfo &screen);
void WriteProgressSettings(TIniFile &ini, const TProgressSettings &s);

enum TFileInfoTab : int { fitBasic, fitMediaInfo, fitFFprobe, fitHex };
enum TMediaInfoView : int { mivHtml, mivText, mivJson };

struct TFileInfoSettings {
    static constexpr int DesignedWidth = 760;
    static constexpr int DesignedHeight = 680;
    static constexpr int MinWidth = 560;
    static constexpr int MinHeight = 620;
    static constexpr int MaxExtraWidth = 400;

    int Width = DesignedWidth;
    int Height = DesignedHeight;
    TFileInfoTab ActiveTab = fitBasic;
    TMediaInfoView MediaInfoTab = mivHtml;
};

void ReadFileInfoSettings(const TIniFile &ini, TFileInfoSettings &s, const TScreenInfo &screen);
void WriteFileInfoSettings(TIniFile &ini, const TFileInfoSettings &s);

// Loads the file afresh, writes one section's keys and writes the whole file back, so
// every other section and key stays as it was. False when it could not be written.
bool SaveFileInfoSettings(const QString &iniName, const TFileInfoSettings &s);

// Reads iniName into ini. False, with ini empty, when the file does not exist or
// cannot be read. With rewrite set, a file read is written back at once, as the
// program writes it (unless it was read only in part).
bool ReadSettingsFile(const QString &iniName, TIniFile &ini, bool rewrite);

// ReadSettingsFile with rewrite, then "MAIN" into records; false (and nothing read)
// when the file does not exist or cannot be read.
bool LoadMainSettingsFile(const QString &iniName, const TMainRecords &records, const TScreenInfo &screen,
                          const QString &appDir);

// The main window's saving: "MAIN", then "PROGRESS" when progress is given, into the
// file as it is on disk. A failure leaves the file as it was and returns false.
bool SaveMainSettingsFile(const QString &iniName, const TMainSettings &s, const TAppParams &params,
                          const EncoderSettings &encoder, bool writeStyleName, const TProgressSettings *progress);

// The fixed keys of the three sections, as their tables list them (the column keys of
// "MAIN" are not among them).
struct TSettingsKeyInfo {
    QString Section;
    QString Name;
    bool Read = true;
    bool Written = true;
};
QList<TSettingsKeyInfo> SettingsFileKeys();
