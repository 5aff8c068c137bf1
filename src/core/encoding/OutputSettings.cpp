/*
 * Converts the output-folder mode between its number and a keyword, and builds the Output
 * section's table of settings-file keys. Each key in the table has a getter that gives the text to
 * write. The two coded keys also have readers that take only acceptable stored values. One keyword
 * table serves both conversions, so its order decides which number each keyword stands for.
 */
#include "core/encoding/OutputSettings.h"

#include <algorithm>
#include <iterator>

namespace {

// Indexed by mode number, so position 0 to 4 is the mode a keyword loads as; reordering it changes
// what stored keywords mean.
const char *const kOutDirModes[] = {"THESAME", "DESKTOP", "MYMUSIC", "MYDOCUMENTS", "CUSTOM"};
constexpr int kOutDirModeCount = int(std::size(kOutDirModes));

using O = OutputSettings;

} // namespace

QString OutDirModeToKeyword(int mode)
{
    // Out-of-range modes are clamped, so -1 writes THESAME and 9 writes CUSTOM instead of reading
    // past the table.
    return QString::fromLatin1(kOutDirModes[std::clamp(mode, 0, kOutDirModeCount - 1)]);
}

int OutDirModeFromKeyword(const QString &word)
{
    // Trimmed and upper-cased first, so " custom " finds mode 4.
    const QString up = word.trimmed().toUpper();
    for (int i = 0; i < kOutDirModeCount; ++i)
        if (up == QLatin1String(kOutDirModes[i]))
            return i;
    // An unknown or empty word falls back to mode 0.
    return 0;
}

const TSettingsRows<OutputSettings> &OutputSettingsRows()
{
    // Built once on the first call and handed out by reference from then on.
    static const TSettingsRows<O> rows = {
        // An index outside the box's items selects nothing; the item in force stays.
        WordKey<O>(14, "cbOutputExists", [](O &s) { return QString::number(int(s.OutputExists)); },
                   [](const TIniFile &ini, const QString &sec, const QString &key, O &s, const TSettingsEnv &) {
                       // The value in force is the default, so a missing key reads as the current
                       // setting and changes nothing.
                       const int v = ini.readInteger(sec, key, int(s.OutputExists));
                       if (v >= opRename && v <= opUpdate)
                           s.OutputExists = TOverwriteParams(v);
                   }),
        WordKey<O>(16, "OutDirMode", [](O &s) { return OutDirModeToKeyword(s.OutDirMode); },
                   [](const TIniFile &ini, const QString &sec, const QString &key, O &s, const TSettingsEnv &) {
                       // Without this check a missing key would read as an empty word and reset
                       // the mode to 0; with it the mode in force stays.
                       if (ini.valueExists(sec, key))
                           s.OutDirMode = OutDirModeFromKeyword(ini.readString(sec, key));
                   }),
        TextKey<O>(17, "OutDir", TKeyKind::Text, [](O &s) -> QString & { return s.OutDir; }),
        FlagKey<O>(18, "KeepFileDates", [](O &s) -> bool & { return s.KeepFileDates; }),
        TextKey<O>(19, "OutputFilePrefix", TKeyKind::Bounded, [](O &s) -> QString & { return s.OutputFilePrefix; }),
        TextKey<O>(20, "OutputFileSuffix", TKeyKind::Bounded, [](O &s) -> QString & { return s.OutputFileSuffix; }),
        TextKey<O>(48, "NamePattern", TKeyKind::Bounded, [](O &s) -> QString & { return s.NamePattern; }),
        FlagKey<O>(49, "KeepTree", [](O &s) -> bool & { return s.KeepTree; }),
        FlagKey<O>(50, "KeepCover", [](O &s) -> bool & { return s.KeepCover; }),
        FlagKey<O>(51, "CopySameFormat", [](O &s) -> bool & { return s.CopySameFormat; }),
    };
    return rows;
}
