/*
 * Reads and writes the settings file's MAIN, progress and file-info sections through tables of
 * bound rows, each row carrying its key name, its order and whether it is read, written or both.
 * Section readers and writers sort the rows by order and skip the rows meant for the other
 * direction; the list columns of MAIN are handled apart as "position,width,visible" strings. The
 * savers first load the present file, so sections they do not own survive the rewrite, and they
 * refuse to write over a file that exists but cannot be loaded.
 */
#include "core/settings/SettingsFile.h"

#include "core/base/IniFile.h"
#include "core/settings/SettingsSections.h"

#include <QFileInfo>

#include <algorithm>

using namespace SettingsKeys;

namespace {

// A column wider than this is a damaged value, not a layout.
constexpr int MaxColumnWidth = 10000;

const QString kMain = QString::fromLatin1(SectionMain);
const QString kProgress = QString::fromLatin1(SectionProgress);
const QString kFileInfo = QString::fromLatin1(SectionFileInfo);

// Binds ini to fileName with the file's present content. A file that exists but cannot
// be read must not be replaced by our few keys, or its other sections would be lost.
bool loadForUpdate(TIniFile &ini, const QString &fileName)
{
    // Returns true either with the file's content loaded or with an empty ini bound to a name that
    // does not exist yet; a load failure on an existing file returns false, so the caller writes
    // nothing.
    if (fileName.isEmpty())
        return false;
    if (ini.load(fileName))
        return true;
    ini.clear();
    ini.setFileName(fileName);
    return !QFileInfo::exists(fileName);
}

// A section's keys in their order; rows of equal order keep the order they were bound in.
QList<TBoundSettingsRow> inOrder(QList<TBoundSettingsRow> rows)
{
    // stable_sort keeps rows of equal order in binding order, which fixes the order in which keys
    // are written to the file.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TBoundSettingsRow &a, const TBoundSettingsRow &b) { return a.order < b.order; });
    return rows;
}

void readSection(const QList<TBoundSettingsRow> &rows, const TIniFile &ini, const QString &section,
                 const TSettingsEnv &env)
{
    for (const TBoundSettingsRow &k : inOrder(rows))
        if (k.use != TKeyUse::WriteOnly)
            k.read(ini, section, env);
}

void writeSection(const QList<TBoundSettingsRow> &rows, TIniFile &ini, const QString &section,
                  const TSettingsEnv &env)
{
    for (const TBoundSettingsRow &k : inOrder(rows))
        if (k.use != TKeyUse::ReadOnly)
            k.write(ini, section, env);
}

void listKeys(const QList<TBoundSettingsRow> &rows, const QString &section, QList<TSettingsKeyInfo> &out)
{
    for (const TBoundSettingsRow &k : inOrder(rows))
        out << TSettingsKeyInfo{section, k.name, k.use != TKeyUse::WriteOnly, k.use != TKeyUse::ReadOnly, k.order};
}

void readColumns(const TIniFile &ini, QList<TColumnInfo> &columns)
{
    // For five columns, a stored position of 9 becomes 4 and -2 becomes 0; an empty list still
    // clamps to 0.
    const int lastPosition = std::max(0, int(columns.size()) - 1);
    for (TColumnInfo &col : columns) {
        if (col.Tag != 0 || col.Name.isEmpty() || !ini.valueExists(kMain, col.Name))
            continue;
        // Parsing into a copy leaves the column untouched when the stored string is malformed; a
        // negative stored width keeps the current width, and any width is capped at
        // MaxColumnWidth.
        TColumnInfo parsed = col;
        if (!ngTryIniStrToColumnInfo(ini.readString(kMain, col.Name), parsed))
            continue;
        col.Position = std::clamp(parsed.Position, 0, lastPosition);
        if (parsed.Width >= 0)
            col.Width = std::min(parsed.Width, MaxColumnWidth);
        col.Visible = parsed.Visible;
    }
}

} // namespace

bool CheckIniFile(const QString &iniName)
{
    // A missing name, or a path that is not a regular file, counts as valid.
    if (iniName.isEmpty() || !QFileInfo(iniName).isFile())
        return true;
    return CheckIniFile(TIniFile(iniName));
}

bool CheckIniFile(const TIniFile &settings)
{
    // The result is the MAIN "Left" key read as a boolean, which is true when the key is absent.
    return settings.readBool(kMain, QStringLiteral("Left"), true);
}

bool HasSavedWindowGeometry(const TIniFile &settings)
{
    for (const char *key : {"Left", "Top", "Width", "Height"})
        if (settings.valueExists(kMain, QString::fromLatin1(key)))
            return true;
    return false;
}

bool ngTryIniStrToColumnInfo(const QString &text, TColumnInfo &ci)
{
    // Blanks and tabs are dropped before splitting, so " 2, 120 ,1" gives Position 2, Width 120
    // and Visible true. Anything but three decimal integers returns false with ci unchanged, since
    // ci is assigned only after all three parse.
    QString compact = text;
    compact.remove(QLatin1Char(' '));
    compact.remove(QLatin1Char('\t'));
    const QStringList parts = compact.split(QLatin1Char(','));
    if (parts.size() != 3)
        return false;
    int values[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        values[i] = parts.at(i).toInt(&ok, 10);
        if (!ok)
            return false;
    }
    ci.Position = values[0];
    ci.Width = values[1];
    ci.Visible = values[2] != 0;
    return true;
}

QString ColumnInfoToIniStr(const TColumnInfo &ci)
{
    return QStringLiteral("%1,%2,%3").arg(ci.Position).arg(ci.Width).arg(ci.Visible ? 1 : 0);
}

void ReadMainSettings(const TIniFile &ini, const TMainRecords &records, const TScreenInfo &screen,
                      const QString &appDir)
{
    readSection(MainSectionRows(records), ini, kMain, TSettingsEnv{screen, appDir});
    if (records.Window)
        readColumns(ini, records.Window->Columns);
}

void WriteMainSettings(TIniFile &ini, const TMainSettings &s, const TAppParams &params,
                       const EncoderSettings &encoder, bool writeStyleName)
{
    // The rows' accessors hand out references; writing only reads through them.
    const TMainRecords records{const_cast<TMainSettings *>(&s), const_cast<TAppParams *>(&params),
                               const_cast<EncoderSettings *>(&encoder)};
    TSettingsEnv env;
    env.writeStyleName = writeStyleName;
    writeSection(MainSectionRows(records), ini, kMain, env);
    // Columns are written after the rows, in list order, with the same Tag and name filter that
    // readColumns applies, so what is written can be read back.
    for (const TColumnInfo &col : s.Columns)
        if (col.Tag == 0 && !col.Name.isEmpty())
            ini.writeString(kMain, col.Name, ColumnInfoToIniStr(col));
}

void ReadProgressSettings(const TIniFile &ini, TProgressSettings &s, const TScreenInfo &screen)
{
    readSection(ProgressSectionRows(s), ini, kProgress, TSettingsEnv{screen, QString()});
}

void WriteProgressSettings(TIniFile &ini, const TProgressSettings &s)
{
    // The section rows bind a non-const record, so they are handed a local copy instead of the
    // caller's record.
    TProgressSettings copy = s;
    writeSection(ProgressSectionRows(copy), ini, kProgress, TSettingsEnv{});
}

void ReadFileInfoSettings(const TIniFile &ini, TFileInfoSettings &s, const TScreenInfo &screen)
{
    readSection(FileInfoSectionRows(s), ini, kFileInfo, TSettingsEnv{screen, QString()});
}

void WriteFileInfoSettings(TIniFile &ini, const TFileInfoSettings &s)
{
    TFileInfoSettings copy = s;
    writeSection(FileInfoSectionRows(copy), ini, kFileInfo, TSettingsEnv{});
}

QList<TSettingsKeyInfo> SettingsFileKeys()
{
    // Default-constructed records serve only to bind the rows; the listing reports the rows'
    // names, order and direction.
    TMainSettings window;
    TAppParams app;
    EncoderSettings encoder;
    TProgressSettings progress;
    TFileInfoSettings fileInfo;
    QList<TSettingsKeyInfo> out;
    listKeys(MainSectionRows({&window, &app, &encoder}), kMain, out);
    listKeys(ProgressSectionRows(progress), kProgress, out);
    listKeys(FileInfoSectionRows(fileInfo), kFileInfo, out);
    return out;
}

bool SaveFileInfoSettings(const QString &iniName, const TFileInfoSettings &s)
{
    TIniFile ini;
    if (!loadForUpdate(ini, iniName))
        return false;
    WriteFileInfoSettings(ini, s);
    return ini.updateFile();
}

bool ReadSettingsFile(const QString &iniName, TIniFile &ini, bool rewrite)
{
    ini.clear();
    if (iniName.isEmpty() || !QFileInfo(iniName).isFile())
        return false;
    // A file that exists but cannot be read is left alone rather than replaced.
    if (!ini.load(iniName)) {
        ini.clear();
        return false;
    }
    // With rewrite, the loaded content is written straight back to the file, and the result of
    // updateFile is not checked.
    if (rewrite)
        ini.updateFile();
    return true;
}

bool LoadMainSettingsFile(const QString &iniName, const TMainRecords &records, const TScreenInfo &screen,
                          const QString &appDir)
{
    TIniFile ini;
    if (!ReadSettingsFile(iniName, ini, true))
        return false;
    ReadMainSettings(ini, records, screen, appDir);
    return true;
}

bool SaveMainSettingsFile(const QString &iniName, const TMainSettings &s, const TAppParams &params,
                          const EncoderSettings &encoder, bool writeStyleName, const TProgressSettings *progress)
{
    if (iniName.isEmpty())
        return false;
    TIniFile ini;
    if (!loadForUpdate(ini, iniName))
        return false;
    WriteMainSettings(ini, s, params, encoder, writeStyleName);
    // Progress keys go into the same ini only when given, so a single updateFile writes both
    // sections.
    if (progress)
        WriteProgressSettings(ini, *progress);
    return ini.updateFile();
}
