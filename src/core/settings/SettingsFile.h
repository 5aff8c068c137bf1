#pragma once

// Reading and writing the settings file "WaveLore.ini": the sections "MAIN",
// "PROGRESS" and "FileInfo" as plain records. No widgets: the windows copy these
// records to and from their controls. Each feature declares the keys of its own record
// beside it (TSettingsRows, core/base/SettingsRows.h); this file binds them to the
// records given, in one list per section, and reads or writes them in their order.

#include "core/base/AppParams.h"
#include "core/base/SettingsRows.h"
#include "core/encoding/EncoderSettings.h"
#include "core/encoding/OutputSettings.h"
#include "core/filelist/FileListRecords.h"
#include "core/filelist/ListBehaviour.h"
#include "core/settings/WindowSettings.h"

#include <QList>
#include <QString>

class TIniFile;

namespace SettingsKeys {
inline constexpr auto SectionMain = "MAIN";
inline constexpr auto SectionProgress = "PROGRESS";
inline constexpr auto SectionFileInfo = "FileInfo";
} // namespace SettingsKeys

// The records whose values section "MAIN" keeps: the main window's (Window, with the
// output settings), the program's folders, tools, list options and look (App), and the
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

// Section "MAIN": the keys of the records given; a null record's keys are skipped. The
// records hold the values in force, which are the defaults of absent or unreadable
// keys. The keys are read in their order (the read-only tool keys first). Tool
// paths that do not name an existing file fall back to the tool lookup under appDir.
void ReadMainSettings(const TIniFile &ini, const TMainRecords &records, const TScreenInfo &screen,
                      const QString &appDir);

// Section "MAIN" in the writing order, then the column keys in the order of s.Columns.
// "Left", "Top", "Width" and "Height" are left as they are while maximized, and
// "StyleName" is written only when writeStyleName is set.
void WriteMainSettings(TIniFile &ini, const TMainSettings &s, const TAppParams &params,
                       const EncoderSettings &encoder, bool writeStyleName);

// "Left" and "Top" are written but not read: the window opens centred on its owner.
void ReadProgressSettings(const TIniFile &ini, TProgressSettings &s, const TScreenInfo &screen);
void WriteProgressSettings(TIniFile &ini, const TProgressSettings &s);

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

// The fixed keys of the three sections in their order (the column keys of "MAIN" are
// not among them).
struct TSettingsKeyInfo {
    QString Section;
    QString Name;
    bool Read = true;
    bool Written = true;
    int Order = 0;
};
QList<TSettingsKeyInfo> SettingsFileKeys();
