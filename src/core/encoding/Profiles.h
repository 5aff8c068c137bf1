#pragma once

// Encoder profiles: INI files holding every setting of the Audio and Additional
// sections, the list of ready-made profiles, and the last session's settings.

#include "core/base/AppParams.h"
#include "core/base/Colors.h"
#include "core/encoding/EncodingRecords.h"
#include "core/encoding/EncoderSettings.h"

#include <QList>
#include <QString>

inline constexpr auto ProfileAppName = "Wavelore";
inline constexpr auto ProfileAppVer = "2.11";
// Memo lines beyond this are not written.
constexpr int MaxProfileMemoLines = 500;
// Memo lines beyond this are not read: twice what is written leaves room for a profile
// edited by hand, while a damaged or hostile file cannot fill the memo with thousands.
constexpr int MaxProfileMemoLinesRead = 1000;

// Writes every encoder setting into fileName, keeping keys it does not write (such as
// a profile's display name). The memo lines are trimmed in s itself, as the user then
// sees them. False when the file could not be written.
bool SaveProfile(const QString &fileName, EncoderSettings &s);

// Reads fileName into s: a missing key leaves its setting unchanged, a value out of its
// list's range takes the key's fallback, numbers are limited to their box's range.
// False (and s unchanged) when the file does not exist.
bool LoadProfile(const QString &fileName, EncoderSettings &s, const QString &autoWord = DefaultAutoWord());

// The list position of a loaded bitrate/sampling text: a whole number is selected, and
// inserted first after "Auto" when the list lacks it; anything else selects "Auto".
// Returns the text the box then shows.
QString SelectRateItem(const QString &value, QStringList &items, const QString &autoWord);

// Colour text of a profile list entry: "#RRGGBB", "#RGB", a hexadecimal colour value
// (blue in the high byte) with or without "$" or "0x", or "r,g,b" / "r g b", optionally
// inside "rgb(" and ")". def for anything else.
TColor ParseColorText(const QString &text, TColor def = clWhite);

// Adds the profile in fileName to list when its MAIN section names this program and
// version; returns whether it did.
bool AP_AddProfile(const QString &fileName, QList<TProfileInfo> &list);

// Sorts by SortIndex with the classic middle-pivot quicksort (its order for equal keys).
void SortProfiles(QList<TProfileInfo> &list);

// The valid profiles in profilesDir (no subfolders), sorted; lastProfileFile is skipped.
QList<TProfileInfo> GetProfiles(const QString &profilesDir, const QString &lastProfileFile);
// The same over several folders at once; of two files with the same name (letter case
// ignored) the one in the earlier folder is listed.
QList<TProfileInfo> GetProfiles(const QStringList &profilesDirs, const QString &lastProfileFile);
// The user's profiles (ProfilesDir) together with those the program ships.
QList<TProfileInfo> GetAppProfiles(const TAppFiles &app);

// Text of a profile's list item: the display name with "\n" and "\t" turned into a
// line break and a tab, or extractText for an extraction profile.
QString ProfileItemText(const TProfileInfo &info, const QString &extractText);

// The last session's settings.
bool LoadLastSessionProfile(const TAppFiles &app, EncoderSettings &s, const QString &autoWord = DefaultAutoWord());
bool SaveLastSessionProfile(const TAppFiles &app, EncoderSettings &s);
