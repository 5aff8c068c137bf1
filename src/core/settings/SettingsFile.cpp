#include "core/settings/SettingsFile.h"

#include "core/settings/AppPaths.h"
#include "core/base/IniFile.h"
#include "core/base/Procs.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace SettingsKeys;

namespace {

// A column wider than this is a damaged value, not a layout.
constexpr int MaxColumnWidth = 10000;

const QString kMain = QString::fromLatin1(SectionMain);
const QString kProgress = QString::fromLatin1(SectionProgress);
const QString kFileInfo = QString::fromLatin1(SectionFileInfo);

int clampSize(int value, int minimum, int maximum)
{
    if (maximum > 0)
        value = std::min(value, std::max(maximum, minimum));
    return std::max(value, minimum);
}

QString readToolPath(const TIniFile &ini, const char *key, const QString &current)
{
    const QString value = ini.readString(kMain, QLatin1String(key), current);
    return value.isEmpty() ? QString() : QFileInfo(value).absoluteFilePath();
}

// Binds ini to fileName with the file's present content. A file that exists but cannot
// be read must not be replaced by our few keys, or its other sections would be lost.
bool loadForUpdate(TIniFile &ini, const QString &fileName)
{
    if (fileName.isEmpty())
        return false;
    if (ini.load(fileName))
        return true;
    ini.clear();
    ini.setFileName(fileName);
    return !QFileInfo::exists(fileName);
}

} // namespace

QString FlipPanelKey(TFlipPanelState panel)
{
    static const char *const keys[fpsCount] = {
        "fpOutputExpanded",  "fpProfileExpanded",           "fpAudioExpanded",
        "fpAdditionalExpanded", "fpFlacLpcExpanded", "fpFlacPredictionOrderExpanded",
        "fpFlacPartitionOrderExpanded"};
    return (panel >= 0 && panel < fpsCount) ? QString::fromLatin1(keys[panel]) : QString();
}

bool CheckIniFile(const QString &iniName)
{
    if (iniName.isEmpty() || !QFileInfo(iniName).isFile())
        return true;
    const TIniFile ini(iniName);
    return ini.readBool(kMain, QStringLiteral("Left"), true);
}

bool ngTryIniStrToColumnInfo(const QString &text, TColumnInfo &ci)
{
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

int HeaderHeightForFontSize(int pointSize)
{
    return pointSize < 14 ? 22 : 34;
}

static const char *const kOutDirModes[] = {"THESAME", "DESKTOP", "MYMUSIC", "MYDOCUMENTS", "CUSTOM"};
constexpr int kOutDirModeCount = int(std::size(kOutDirModes));

QString OutDirModeToKeyword(int mode)
{
    return QString::fromLatin1(kOutDirModes[std::clamp(mode, 0, kOutDirModeCount - 1)]);
}

int OutDirModeFromKeyword(const QString &word)
{
    const QString up = word.trimmed().toUpper();
    for (int i = 0; i < kOutDirModeCount; ++i)
        if (up == QLatin1String(kOutDirModes[i]))
            return i;
    return 0;
}

QString FileAnalysisToKeyword(TFileAnalysis fa)
{
    switch (fa) {
    case faNone:
        return QStringLiteral("None");
    case faQuick:
        return QStringLiteral("Quick");
    case faFull:
        break;
    }
    return QStringLiteral("Full");
}

TFileAnalysis FileAnalysisFromKeyword(const QString &word)
{
    const QString up = word.trimmed().toUpper();
    if (up == QLatin1String("NONE"))
        return faNone;
    if (up == QLatin1String("QUICK"))
        return faQuick;
    return faFull;
}

QString AacExtractFormatFromKeyword(const QString &word)
{
    QString low = word.toLower();
    low.remove(QLatin1Char(' '));
    if (low == QLatin1String("aac") || low == QLatin1String("mka"))
        return low;
    return QStringLiteral("m4a");
}

QString OggVorbisOutputExtFromKeyword(const QString &word)
{
    return word.trimmed().toUpper() == QLatin1String("OGA") ? QStringLiteral("oga") : QStringLiteral("ogg");
}

void ReadMainSettings(const TIniFile &ini, TMainSettings &s, TAppParams &p, const TScreenInfo &screen,
                      const QString &appDir)
{
    s.EscExit = ini.readBool(kMain, QStringLiteral("EscExit"), s.EscExit);

    // A stored tool that has gone away falls back to the lookup, so a moved tools
    // folder heals itself.
    p.ffmpeg = readToolPath(ini, "ffmpeg", p.ffmpeg);
    ResolveFfmpegPath(p, appDir);
    p.ffplay = readToolPath(ini, "ffplay", p.ffplay);
    ResolveFfplayPath(p, appDir);
    p.ffprobe = readToolPath(ini, "ffprobe", p.ffprobe);
    ResolveFfprobePath(p, appDir);
    p.MediaInfoDll = readToolPath(ini, "MediaInfoDll", p.MediaInfoDll);
    ResolveMediaInfoPath(p, appDir);

    const QString toolsDir = ini.readString(kMain, QStringLiteral("ToolsDir"), p.ToolsDir);
    if (!toolsDir.isEmpty()) {
        QString full = StripTrailingDelimiter(QFileInfo(toolsDir).absoluteFilePath());
        while (full.size() > 1 && full.endsWith(QLatin1Char('/')))
            full.chop(1);
        if (!full.isEmpty())
            p.ToolsDir = full;
    }

    const QString stylesDir = ini.readString(kMain, QStringLiteral("StylesDir"), p.StylesDir);
    if (!stylesDir.isEmpty())
        p.StylesDir = stylesDir;

    for (int i = 0; i < fpsCount; ++i)
        s.PanelExpanded[i] = ini.readBool(kMain, FlipPanelKey(TFlipPanelState(i)), s.PanelExpanded[i]);

    p.LanguageIni = ini.readString(kMain, QStringLiteral("LanguageIni"), p.LanguageIni);

    int left = ini.readInteger(kMain, QStringLiteral("Left"), s.Left);
    int top = ini.readInteger(kMain, QStringLiteral("Top"), s.Top);
    if (!screen.primary.isEmpty()) {
        const int sw = screen.primary.width();
        const int sh = screen.primary.height();
        if (left > sw || left < -sw)
            left = 0;
        if (top < 0 || top > sh)
            top = 0;
    }
    s.Left = left;
    s.Top = top;
    s.Width = clampSize(ini.readInteger(kMain, QStringLiteral("Width"), s.Width), TMainSettings::MinWidth,
                        screen.desktop.width());
    s.Height = clampSize(ini.readInteger(kMain, QStringLiteral("Height"), s.Height), TMainSettings::MinHeight,
                         screen.desktop.height());
    s.Maximized = ini.readBool(kMain, QStringLiteral("Maximized"), s.Maximized);

    s.RightPanelCollapsed = ini.readBool(kMain, QStringLiteral("RightPanelCollapsed"), s.RightPanelCollapsed);

    // An index outside the box's items selects nothing; keep the item in force.
    const int exists = ini.readInteger(kMain, QStringLiteral("cbOutputExists"), int(s.Output.OutputExists));
    if (exists >= opRename && exists <= opSkip)
        s.Output.OutputExists = TOverwriteParams(exists);
    const int after = ini.readInteger(kMain, QStringLiteral("cbAfterConversion"), s.AfterConversion);
    if (after >= 0 && after <= 2)
        s.AfterConversion = after;

    if (ini.valueExists(kMain, QStringLiteral("OutDirMode")))
        s.Output.OutDirMode = OutDirModeFromKeyword(ini.readString(kMain, QStringLiteral("OutDirMode")));
    s.Output.OutDir = ini.readString(kMain, QStringLiteral("OutDir"), s.Output.OutDir);
    s.Output.KeepFileDates = ini.readBool(kMain, QStringLiteral("KeepFileDates"), s.Output.KeepFileDates);
    p.KeepFileDates = s.Output.KeepFileDates;
    s.Output.OutputFilePrefix =
        ini.readBoundedString(kMain, QStringLiteral("OutputFilePrefix"), s.Output.OutputFilePrefix);
    s.Output.OutputFileSuffix =
        ini.readBoundedString(kMain, QStringLiteral("OutputFileSuffix"), s.Output.OutputFileSuffix);

    if (ini.valueExists(kMain, QStringLiteral("FileAnalysis")))
        p.FileAnalysis = FileAnalysisFromKeyword(ini.readString(kMain, QStringLiteral("FileAnalysis")));
    p.SplitChapters = ini.readBool(kMain, QStringLiteral("SplitChapters"), p.SplitChapters);
    s.AacExtractFormat =
        AacExtractFormatFromKeyword(ini.readString(kMain, QStringLiteral("AacExtractFormat"), s.AacExtractFormat));
    s.OggVorbisOutputExt = OggVorbisOutputExtFromKeyword(
        ini.readString(kMain, QStringLiteral("OggVorbisOutputExt"), s.OggVorbisOutputExt));
    p.RecurseSubdirectories = ini.readBool(kMain, QStringLiteral("RecurseSubdirectories"), p.RecurseSubdirectories);

    const int lastPosition = std::max(0, int(s.Columns.size()) - 1);
    for (TColumnInfo &col : s.Columns) {
        if (col.Tag != 0 || col.Name.isEmpty() || !ini.valueExists(kMain, col.Name))
            continue;
        TColumnInfo parsed = col;
        if (!ngTryIniStrToColumnInfo(ini.readString(kMain, col.Name), parsed))
            continue;
        col.Position = std::clamp(parsed.Position, 0, lastPosition);
        if (parsed.Width >= 0)
            col.Width = std::min(parsed.Width, MaxColumnWidth);
        col.Visible = parsed.Visible;
    }

    s.RowHeight = std::clamp(ini.readInteger(kMain, QStringLiteral("RowHeight"), s.RowHeight),
                             TMainSettings::MinRowHeight, TMainSettings::MaxRowHeight);
    const QString fontName = ini.readString(kMain, QStringLiteral("ListFontName"), s.ListFontName);
    if (!fontName.isEmpty())
        s.ListFontName = fontName;
    s.ListFontSize = std::clamp(ini.readInteger(kMain, QStringLiteral("ListFontSize"), s.ListFontSize),
                                TMainSettings::MinListFontSize, TMainSettings::MaxListFontSize);

    s.GridLines = ini.readBool(kMain, QStringLiteral("GridLines"), s.GridLines);
    s.RowIndicator = ini.readBool(kMain, QStringLiteral("RowIndicator"), s.RowIndicator);
    s.GridFooter = ini.readBool(kMain, QStringLiteral("GridFooter"), s.GridFooter);
    s.AllowRowMoving = ini.readBool(kMain, QStringLiteral("AllowRowMoving"), s.AllowRowMoving);
    s.AllowColumnMoving = ini.readBool(kMain, QStringLiteral("AllowColumnMoving"), s.AllowColumnMoving);

    p.OpenFileAfterIconClick = ini.readBool(kMain, QStringLiteral("OpenFileAfterIconClick"), p.OpenFileAfterIconClick);
    const QString lastDir = ini.readString(kMain, QStringLiteral("LastDir"));
    if (!lastDir.isEmpty())
        p.LastDir = lastDir;

    p.DragAcceptDirectories = ini.readBool(kMain, QStringLiteral("DragAcceptDirectories"), p.DragAcceptDirectories);
    p.StyleName = ini.readString(kMain, QStringLiteral("StyleName"), p.StyleName);
}

void WriteMainSettings(TIniFile &ini, const TMainSettings &s, const TAppParams &p, bool writeStyleName)
{
    ini.writeString(kMain, QStringLiteral("LanguageIni"), p.LanguageIni);
    ini.writeBool(kMain, QStringLiteral("Maximized"), s.Maximized);
    // While maximized the earlier size stays, so un-maximizing restores it.
    if (!s.Maximized) {
        ini.writeInteger(kMain, QStringLiteral("Left"), s.Left);
        ini.writeInteger(kMain, QStringLiteral("Top"), s.Top);
        ini.writeInteger(kMain, QStringLiteral("Width"), s.Width);
        ini.writeInteger(kMain, QStringLiteral("Height"), s.Height);
    }
    ini.writeBool(kMain, QStringLiteral("RightPanelCollapsed"), s.RightPanelCollapsed);
    ini.writeInteger(kMain, QStringLiteral("cbOutputExists"), int(s.Output.OutputExists));
    ini.writeInteger(kMain, QStringLiteral("cbAfterConversion"), s.AfterConversion);
    ini.writeString(kMain, QStringLiteral("OutDirMode"), OutDirModeToKeyword(s.Output.OutDirMode));
    ini.writeString(kMain, QStringLiteral("OutDir"), s.Output.OutDir);
    ini.writeBool(kMain, QStringLiteral("KeepFileDates"), s.Output.KeepFileDates);
    ini.writeBoundedString(kMain, QStringLiteral("OutputFilePrefix"), s.Output.OutputFilePrefix);
    ini.writeBoundedString(kMain, QStringLiteral("OutputFileSuffix"), s.Output.OutputFileSuffix);
    ini.writeBool(kMain, QStringLiteral("GridLines"), s.GridLines);
    ini.writeBool(kMain, QStringLiteral("RowIndicator"), s.RowIndicator);
    ini.writeBool(kMain, QStringLiteral("GridFooter"), s.GridFooter);
    ini.writeInteger(kMain, QStringLiteral("RowHeight"), s.RowHeight);
    ini.writeBool(kMain, QStringLiteral("AllowRowMoving"), s.AllowRowMoving);
    ini.writeBool(kMain, QStringLiteral("AllowColumnMoving"), s.AllowColumnMoving);
    ini.writeString(kMain, QStringLiteral("ListFontName"), s.ListFontName);
    ini.writeInteger(kMain, QStringLiteral("ListFontSize"), s.ListFontSize);
    ini.writeString(kMain, QStringLiteral("FileAnalysis"), FileAnalysisToKeyword(p.FileAnalysis));
    ini.writeBool(kMain, QStringLiteral("OpenFileAfterIconClick"), p.OpenFileAfterIconClick);
    ini.writeString(kMain, QStringLiteral("LastDir"), p.LastDir);
    ini.writeBool(kMain, QStringLiteral("DragAcceptDirectories"), p.DragAcceptDirectories);
    ini.writeString(kMain, QStringLiteral("StylesDir"), p.StylesDir);
    if (writeStyleName)
        ini.writeString(kMain, QStringLiteral("StyleName"), p.StyleName);
    for (int i = 0; i < fpsCount; ++i)
        ini.writeBool(kMain, FlipPanelKey(TFlipPanelState(i)), s.PanelExpanded[i]);
    ini.writeBool(kMain, QStringLiteral("SplitChapters"), p.SplitChapters);
    ini.writeString(kMain, QStringLiteral("AacExtractFormat"), s.AacExtractFormat);
    ini.writeString(kMain, QStringLiteral("OggVorbisOutputExt"), s.OggVorbisOutputExt);
    ini.writeBool(kMain, QStringLiteral("RecurseSubdirectories"), p.RecurseSubdirectories);
    for (const TColumnInfo &col : s.Columns)
        if (col.Tag == 0 && !col.Name.isEmpty())
            ini.writeString(kMain, col.Name, ColumnInfoToIniStr(col));
}

void ReadProgressSettings(const TIniFile &ini, TProgressSettings &s, const TScreenInfo &screen)
{
    s.DontShowEncoderOutput =
        ini.readBool(kProgress, QStringLiteral("DontShowEncoderOutput"), s.DontShowEncoderOutput);
    s.Width = clampSize(ini.readInteger(kProgress, QStringLiteral("Width"), s.Width), TProgressSettings::MinWidth,
                        screen.desktop.width());
    s.Height = clampSize(ini.readInteger(kProgress, QStringLiteral("Height"), s.Height),
                         TProgressSettings::MinHeight, screen.desktop.height());
    s.CloseAfterConversion = ini.readBool(kProgress, QStringLiteral("CloseAfterConversion"), s.CloseAfterConversion);
    s.AutoScrollMemoToBottom =
        ini.readBool(kProgress, QStringLiteral("AutoScrollMemoToBottom"), s.AutoScrollMemoToBottom);
}

void WriteProgressSettings(TIniFile &ini, const TProgressSettings &s)
{
    ini.writeBool(kProgress, QStringLiteral("DontShowEncoderOutput"), s.DontShowEncoderOutput);
    ini.writeBool(kProgress, QStringLiteral("CloseAfterConversion"), s.CloseAfterConversion);
    ini.writeInteger(kProgress, QStringLiteral("Left"), s.Left);
    ini.writeInteger(kProgress, QStringLiteral("Top"), s.Top);
    ini.writeInteger(kProgress, QStringLiteral("Width"), s.Width);
    ini.writeInteger(kProgress, QStringLiteral("Height"), s.Height);
    ini.writeBool(kProgress, QStringLiteral("AutoScrollMemoToBottom"), s.AutoScrollMemoToBottom);
}

static const char *const kFileInfoTabs[] = {"Basic", "MediaInfo", "FFprobe", "HEX"};
static const char *const kMediaInfoViews[] = {"HTML", "TXT", "JSON"};

void ReadFileInfoSettings(const TIniFile &ini, TFileInfoSettings &s, const TScreenInfo &screen)
{
    const int maxWidth = TFileInfoSettings::DesignedWidth + TFileInfoSettings::MaxExtraWidth;
    const int desktopWidth = screen.desktop.width() > 0 ? std::min(screen.desktop.width(), maxWidth) : maxWidth;
    s.Width = clampSize(ini.readInteger(kFileInfo, QStringLiteral("Width"), s.Width), TFileInfoSettings::MinWidth,
                        desktopWidth);
    s.Height = clampSize(ini.readInteger(kFileInfo, QStringLiteral("Height"), s.Height),
                         TFileInfoSettings::MinHeight, screen.desktop.height());

    const QString tab = ini.readString(kFileInfo, QStringLiteral("ActiveTab"), QStringLiteral("basic")).toLower();
    s.ActiveTab = fitBasic;
    for (int i = 0; i < int(std::size(kFileInfoTabs)); ++i)
        if (tab == QString::fromLatin1(kFileInfoTabs[i]).toLower())
            s.ActiveTab = TFileInfoTab(i);

    const QString view = ini.readString(kFileInfo, QStringLiteral("MediaInfoTab")).toUpper();
    for (int i = 0; i < int(std::size(kMediaInfoViews)); ++i)
        if (view == QLatin1String(kMediaInfoViews[i]))
            s.MediaInfoTab = TMediaInfoView(i);
}

void WriteFileInfoSettings(TIniFile &ini, const TFileInfoSettings &s)
{
    ini.writeInteger(kFileInfo, QStringLiteral("Width"), s.Width);
    ini.writeInteger(kFileInfo, QStringLiteral("Height"), s.Height);
    ini.writeString(kFileInfo, QStringLiteral("ActiveTab"),
                    QString::fromLatin1(kFileInfoTabs[std::clamp(int(s.ActiveTab), 0, 3)]));
    ini.writeString(kFileInfo, QStringLiteral("MediaInfoTab"),
                    QString::fromLatin1(kMediaInfoViews[std::clamp(int(s.MediaInfoTab), 0, 2)]));
}

bool SaveFileInfoSettings(const QString &iniName, const TFileInfoSettings &s)
{
    TIniFile ini;
    if (!loadForUpdate(ini, iniName))
        return false;
    WriteFileInfoSettings(ini, s);
    return ini.updateFile();
}

bool LoadMainSettingsFile(const QString &iniName, TMainSettings &s, TAppParams &params, const TScreenInfo &screen,
                          const QString &appDir)
{
    if (iniName.isEmpty() || !QFileInfo(iniName).isFile())
        return false;
    TIniFile ini;
    // A file that exists but cannot be read is left alone rather than replaced.
    if (!ini.load(iniName))
        return false;
    ReadMainSettings(ini, s, params, screen, appDir);
    ini.updateFile();
    return true;
}

bool SaveMainSettingsFile(const QString &iniName, const TMainSettings &s, const TAppParams &params,
                          bool writeStyleName, const TProgressSettings *progress)
{
    if (iniName.isEmpty())
        return false;
    TIniFile ini;
    if (!loadForUpdate(ini, iniName))
        return false;
    WriteMainSettings(ini, s, params, writeStyleName);
    if (progress)
        WriteProgressSettings(ini, *progress);
    return ini.updateFile();
}
