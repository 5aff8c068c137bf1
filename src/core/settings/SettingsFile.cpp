#include "core/settings/SettingsFile.h"

#include "core/settings/AppPaths.h"
#include "core/base/IniFile.h"
#include "core/base/Procs.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <limits>
#include <type_traits>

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

const char *const kFlipPanelKeys[fpsCount] = {
    "fpOutputExpanded",  "fpProfileExpanded", "fpAudioExpanded", "fpAdditionalExpanded",
    "fpFlacLpcExpanded", "fpFlacPredictionOrderExpanded", "fpFlacPartitionOrderExpanded"};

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
    return (panel >= 0 && panel < fpsCount) ? QString::fromLatin1(kFlipPanelKeys[panel]) : QString();
}

bool CheckIniFile(const QString &iniName)
{
    if (iniName.isEmpty() || !QFileInfo(iniName).isFile())
        return true;
    return CheckIniFile(TIniFile(iniName));
}

bool CheckIniFile(const TIniFile &settings)
{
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

static const char *const kFileInfoTabs[] = {"Basic", "MediaInfo", "FFprobe", "HEX"};
static const char *const kMediaInfoViews[] = {"HTML", "TXT", "JSON"};

namespace {

// How a key's value is written, and read unless the row reads it its own way.
enum class Kind {
    Flag,     // Boolean
    Number,   // integer, clamped to the row's limits on reading
    Text,     // string
    KeptText, // string; an empty value keeps the one in force
    Bounded,  // string in "[...]", so outer blanks survive
    Word,     // a keyword the row reads and writes itself
};

enum class Use { ReadWrite, ReadOnly, WriteOnly };

// Keys of "MAIN" left out of some savings.
enum class When { Always, NotMaximized, WithStyleName };

enum class Owner { Window, App, Encoder };

struct ReadEnv {
    TScreenInfo screen;
    QString appDir;
};

template <class R>
using ReadFn = void (*)(const TIniFile &, const QString &section, const QString &key, R &, const ReadEnv &);

// One key of a section. R is the record (or records) the section's values live in;
// the accessors serve both directions, writing only reads through them.
template <class R>
struct Key {
    const char *name;
    Kind kind;
    bool &(*flag)(R &) = nullptr;
    int &(*number)(R &) = nullptr;
    QString &(*text)(R &) = nullptr;
    QString (*word)(R &) = nullptr;
    ReadFn<R> read = nullptr;
    int min = std::numeric_limits<int>::min();
    int max = std::numeric_limits<int>::max();
    Use use = Use::ReadWrite;
    Owner owner = Owner::Window;
    When when = When::Always;
};

template <class R>
Key<R> flagKey(const char *name, bool &(*f)(R &), Owner owner = Owner::Window, Use use = Use::ReadWrite)
{
    Key<R> k{name, Kind::Flag};
    k.flag = f;
    k.owner = owner;
    k.use = use;
    return k;
}

template <class R>
Key<R> numberKey(const char *name, int &(*f)(R &), int min = std::numeric_limits<int>::min(),
                 int max = std::numeric_limits<int>::max())
{
    Key<R> k{name, Kind::Number};
    k.number = f;
    k.min = min;
    k.max = max;
    return k;
}

template <class R>
Key<R> textKey(const char *name, Kind kind, QString &(*f)(R &), Owner owner = Owner::Window)
{
    Key<R> k{name, kind};
    k.text = f;
    k.owner = owner;
    return k;
}

template <class R>
Key<R> wordKey(const char *name, QString (*write)(R &), ReadFn<R> read, Owner owner = Owner::Window)
{
    Key<R> k{name, Kind::Word};
    k.word = write;
    k.read = read;
    k.owner = owner;
    return k;
}

template <class R>
Key<R> withRead(Key<R> k, std::type_identity_t<ReadFn<R>> read)
{
    k.read = read;
    return k;
}

template <class R>
Key<R> only(Key<R> k, Use use, When when = When::Always)
{
    k.use = use;
    k.when = when;
    return k;
}

template <class R>
void readKey(const Key<R> &k, const TIniFile &ini, const QString &section, R &r, const ReadEnv &env)
{
    const QString name = QString::fromLatin1(k.name);
    if (k.read) {
        k.read(ini, section, name, r, env);
        return;
    }
    switch (k.kind) {
    case Kind::Flag:
        k.flag(r) = ini.readBool(section, name, k.flag(r));
        break;
    case Kind::Number:
        k.number(r) = std::clamp(ini.readInteger(section, name, k.number(r)), k.min, k.max);
        break;
    case Kind::Text:
        k.text(r) = ini.readString(section, name, k.text(r));
        break;
    case Kind::KeptText: {
        const QString value = ini.readString(section, name, k.text(r));
        if (!value.isEmpty())
            k.text(r) = value;
        break;
    }
    case Kind::Bounded:
        k.text(r) = ini.readBoundedString(section, name, k.text(r));
        break;
    case Kind::Word:
        break; // every keyword row reads itself
    }
}

template <class R>
void writeKey(const Key<R> &k, TIniFile &ini, const QString &section, R &r)
{
    const QString name = QString::fromLatin1(k.name);
    switch (k.kind) {
    case Kind::Flag:
        ini.writeBool(section, name, k.flag(r));
        break;
    case Kind::Number:
        ini.writeInteger(section, name, k.number(r));
        break;
    case Kind::Text:
    case Kind::KeptText:
        ini.writeString(section, name, k.text(r));
        break;
    case Kind::Bounded:
        ini.writeBoundedString(section, name, k.text(r));
        break;
    case Kind::Word:
        ini.writeString(section, name, k.word(r));
        break;
    }
}

// ---------------------------------------------------------------------------
// "MAIN"

using M = TMainRecords;

// An encoder setting the settings file keeps (not the profiles): its word, read through
// the rule that turns any stored text into one of the words.
template <auto Group, auto Field, QString (*FromKeyword)(const QString &)>
Key<M> encoderWordKey(const char *name)
{
    return wordKey<M>(
        name, [](M &r) { return ((*r.Encoder).*Group).*Field; },
        [](const TIniFile &ini, const QString &sec, const QString &key, M &r, const ReadEnv &) {
            QString &v = ((*r.Encoder).*Group).*Field;
            v = FromKeyword(ini.readString(sec, key, v));
        },
        Owner::Encoder);
}

template <QString (*Resolve)(TToolLocations &, const QString &), QString TToolLocations::*Field>
void readToolKey(const TIniFile &ini, const QString &section, const QString &key, M &r, const ReadEnv &env)
{
    // A stored tool that has gone away falls back to the lookup, so a moved tools
    // folder heals itself.
    const QString value = ini.readString(section, key, r.App->*Field);
    r.App->*Field = value.isEmpty() ? QString() : QFileInfo(value).absoluteFilePath();
    Resolve(*r.App, env.appDir);
}

template <QString (*Resolve)(TToolLocations &, const QString &), QString TToolLocations::*Field>
Key<M> toolKey(const char *name)
{
    Key<M> k{name, Kind::Text};
    k.text = [](M &r) -> QString & { return r.App->*Field; };
    k.read = &readToolKey<Resolve, Field>;
    k.owner = Owner::App;
    k.use = Use::ReadOnly;
    return k;
}

template <int Panel>
Key<M> panelKey()
{
    static_assert(Panel >= 0 && Panel < fpsCount);
    return flagKey<M>(kFlipPanelKeys[Panel], [](M &r) -> bool & { return r.Window->PanelExpanded[Panel]; });
}

// Every fixed key of "MAIN": the read-only ones first (the tools before "ToolsDir",
// which their lookup must not see yet), then the rest in the order of writing.
const QList<Key<M>> &mainKeys()
{
    static const QList<Key<M>> keys = {
        flagKey<M>("EscExit", [](M &r) -> bool & { return r.Window->EscExit; }, Owner::Window, Use::ReadOnly),
        toolKey<ResolveFfmpegPath, &TToolLocations::ffmpeg>("ffmpeg"),
        toolKey<ResolveFfplayPath, &TToolLocations::ffplay>("ffplay"),
        toolKey<ResolveFfprobePath, &TToolLocations::ffprobe>("ffprobe"),
        toolKey<ResolveMediaInfoPath, &TToolLocations::MediaInfoDll>("MediaInfoDll"),
        only(withRead(textKey<M>("ToolsDir", Kind::Text, [](M &r) -> QString & { return r.App->ToolsDir; }, Owner::App),
                      [](const TIniFile &ini, const QString &sec, const QString &key, M &r, const ReadEnv &) {
                          const QString dir = ini.readString(sec, key, r.App->ToolsDir);
                          if (dir.isEmpty())
                              return;
                          QString full = StripTrailingDelimiter(QFileInfo(dir).absoluteFilePath());
                          while (full.size() > 1 && full.endsWith(QLatin1Char('/')))
                              full.chop(1);
                          if (!full.isEmpty())
                              r.App->ToolsDir = full;
                      }),
             Use::ReadOnly),

        textKey<M>("LanguageIni", Kind::Text, [](M &r) -> QString & { return r.App->LanguageIni; }, Owner::App),
        flagKey<M>("Maximized", [](M &r) -> bool & { return r.Window->Maximized; }),
        // "Left" and "Top" must put the window on the primary screen.
        only(withRead(numberKey<M>("Left", [](M &r) -> int & { return r.Window->Left; }),
                      [](const TIniFile &ini, const QString &sec, const QString &key, M &r, const ReadEnv &env) {
                          int left = ini.readInteger(sec, key, r.Window->Left);
                          const int sw = env.screen.primary.width();
                          if (!env.screen.primary.isEmpty() && (left > sw || left < -sw))
                              left = 0;
                          r.Window->Left = left;
                      }),
             Use::ReadWrite, When::NotMaximized),
        only(withRead(numberKey<M>("Top", [](M &r) -> int & { return r.Window->Top; }),
                      [](const TIniFile &ini, const QString &sec, const QString &key, M &r, const ReadEnv &env) {
                          int top = ini.readInteger(sec, key, r.Window->Top);
                          if (!env.screen.primary.isEmpty() && (top < 0 || top > env.screen.primary.height()))
                              top = 0;
                          r.Window->Top = top;
                      }),
             Use::ReadWrite, When::NotMaximized),
        only(withRead(numberKey<M>("Width", [](M &r) -> int & { return r.Window->Width; }),
                      [](const TIniFile &ini, const QString &sec, const QString &key, M &r, const ReadEnv &env) {
                          r.Window->Width = clampSize(ini.readInteger(sec, key, r.Window->Width),
                                                      TMainSettings::MinWidth, env.screen.desktop.width());
                      }),
             Use::ReadWrite, When::NotMaximized),
        only(withRead(numberKey<M>("Height", [](M &r) -> int & { return r.Window->Height; }),
                      [](const TIniFile &ini, const QString &sec, const QString &key, M &r, const ReadEnv &env) {
                          r.Window->Height = clampSize(ini.readInteger(sec, key, r.Window->Height),
                                                       TMainSettings::MinHeight, env.screen.desktop.height());
                      }),
             Use::ReadWrite, When::NotMaximized),
        flagKey<M>("RightPanelCollapsed", [](M &r) -> bool & { return r.Window->RightPanelCollapsed; }),
        // An index outside the box's items selects nothing; the item in force stays.
        wordKey<M>("cbOutputExists", [](M &r) { return QString::number(int(r.Window->Output.OutputExists)); },
                   [](const TIniFile &ini, const QString &sec, const QString &key, M &r, const ReadEnv &) {
                       const int v = ini.readInteger(sec, key, int(r.Window->Output.OutputExists));
                       if (v >= opRename && v <= opUpdate)
                           r.Window->Output.OutputExists = TOverwriteParams(v);
                   }),
        withRead(numberKey<M>("cbAfterConversion", [](M &r) -> int & { return r.Window->AfterConversion; }),
                 [](const TIniFile &ini, const QString &sec, const QString &key, M &r, const ReadEnv &) {
                     const int v = ini.readInteger(sec, key, r.Window->AfterConversion);
                     if (v >= 0 && v <= 2)
                         r.Window->AfterConversion = v;
                 }),
        wordKey<M>("OutDirMode", [](M &r) { return OutDirModeToKeyword(r.Window->Output.OutDirMode); },
                   [](const TIniFile &ini, const QString &sec, const QString &key, M &r, const ReadEnv &) {
                       if (ini.valueExists(sec, key))
                           r.Window->Output.OutDirMode = OutDirModeFromKeyword(ini.readString(sec, key));
                   }),
        textKey<M>("OutDir", Kind::Text, [](M &r) -> QString & { return r.Window->Output.OutDir; }),
        flagKey<M>("KeepFileDates", [](M &r) -> bool & { return r.Window->Output.KeepFileDates; }),
        textKey<M>("OutputFilePrefix", Kind::Bounded, [](M &r) -> QString & { return r.Window->Output.OutputFilePrefix; }),
        textKey<M>("OutputFileSuffix", Kind::Bounded, [](M &r) -> QString & { return r.Window->Output.OutputFileSuffix; }),
        flagKey<M>("GridLines", [](M &r) -> bool & { return r.Window->GridLines; }),
        flagKey<M>("RowIndicator", [](M &r) -> bool & { return r.Window->RowIndicator; }),
        flagKey<M>("GridFooter", [](M &r) -> bool & { return r.Window->GridFooter; }),
        numberKey<M>("RowHeight", [](M &r) -> int & { return r.Window->RowHeight; }, TMainSettings::MinRowHeight,
                     TMainSettings::MaxRowHeight),
        flagKey<M>("AllowRowMoving", [](M &r) -> bool & { return r.Window->AllowRowMoving; }),
        flagKey<M>("AllowColumnMoving", [](M &r) -> bool & { return r.Window->AllowColumnMoving; }),
        textKey<M>("ListFontName", Kind::KeptText, [](M &r) -> QString & { return r.Window->ListFontName; }),
        numberKey<M>("ListFontSize", [](M &r) -> int & { return r.Window->ListFontSize; },
                     TMainSettings::MinListFontSize, TMainSettings::MaxListFontSize),
        wordKey<M>("FileAnalysis", [](M &r) { return FileAnalysisToKeyword(r.App->FileAnalysis); },
                   [](const TIniFile &ini, const QString &sec, const QString &key, M &r, const ReadEnv &) {
                       if (ini.valueExists(sec, key))
                           r.App->FileAnalysis = FileAnalysisFromKeyword(ini.readString(sec, key));
                   },
                   Owner::App),
        flagKey<M>("OpenFileAfterIconClick", [](M &r) -> bool & { return r.App->OpenFileAfterIconClick; }, Owner::App),
        textKey<M>("LastDir", Kind::KeptText, [](M &r) -> QString & { return r.App->LastDir; }, Owner::App),
        flagKey<M>("DragAcceptDirectories", [](M &r) -> bool & { return r.App->DragAcceptDirectories; }, Owner::App),
        textKey<M>("StylesDir", Kind::KeptText, [](M &r) -> QString & { return r.App->StylesDir; }, Owner::App),
        only(textKey<M>("StyleName", Kind::Text, [](M &r) -> QString & { return r.App->StyleName; }, Owner::App),
             Use::ReadWrite, When::WithStyleName),
        panelKey<fpsOutput>(),
        panelKey<fpsProfile>(),
        panelKey<fpsAudio>(),
        panelKey<fpsAdditional>(),
        panelKey<fpsFlacLpc>(),
        panelKey<fpsFlacPredictionOrder>(),
        panelKey<fpsFlacPartitionOrder>(),
        flagKey<M>("SplitChapters", [](M &r) -> bool & { return r.App->SplitChapters; }, Owner::App),
        encoderWordKey<&EncoderSettings::Extract, &TExtractSettings::Format, &AacExtractFormatFromKeyword>(
            "AacExtractFormat"),
        encoderWordKey<&EncoderSettings::Vorbis, &TVorbisSettings::OutputExt, &OggVorbisOutputExtFromKeyword>(
            "OggVorbisOutputExt"),
        flagKey<M>("RecurseSubdirectories", [](M &r) -> bool & { return r.App->RecurseSubdirectories; }, Owner::App),
        // Too narrow, or leaving the list less than its share of the desktop: the width in force.
        withRead(numberKey<M>("SettingsPanelWidth", [](M &r) -> int & { return r.Window->SettingsPanelWidth; }),
                 [](const TIniFile &ini, const QString &sec, const QString &key, M &r, const ReadEnv &env) {
                     const int v = ini.readInteger(sec, key, r.Window->SettingsPanelWidth);
                     const int desktop = env.screen.desktop.width();
                     if (v >= TMainSettings::MinPaneWidth &&
                         (desktop <= 0 || v <= desktop - TMainSettings::MinPaneWidth))
                         r.Window->SettingsPanelWidth = v;
                 }),
        // Not a number, or outside the limits: one per CPU core.
        withRead(numberKey<M>("SimultaneousConversions", [](M &r) -> int & { return r.Window->SimultaneousConversions; }),
                 [](const TIniFile &ini, const QString &sec, const QString &key, M &r, const ReadEnv &) {
                     const int v = ini.readInteger(sec, key, 0);
                     r.Window->SimultaneousConversions =
                         v >= TMainSettings::MinSimultaneousConversions && v <= TMainSettings::MaxSimultaneousConversions
                             ? v
                             : TMainSettings::DefaultSimultaneousConversions();
                 }),
        textKey<M>("NamePattern", Kind::Bounded, [](M &r) -> QString & { return r.Window->Output.NamePattern; }),
        flagKey<M>("KeepTree", [](M &r) -> bool & { return r.Window->Output.KeepTree; }),
        flagKey<M>("KeepCover", [](M &r) -> bool & { return r.Window->Output.KeepCover; }),
        flagKey<M>("CopySameFormat", [](M &r) -> bool & { return r.Window->Output.CopySameFormat; }),
        flagKey<M>("TrashOriginals", [](M &r) -> bool & { return r.Window->TrashOriginals; }),
        // Read only, for hand editing (or a test's local server); empty keeps our address.
        only(textKey<M>("UpdateCheckUrl", Kind::KeptText, [](M &r) -> QString & { return r.App->UpdateCheckUrl; },
                        Owner::App),
             Use::ReadOnly),
    };
    return keys;
}

bool hasOwner(const M &r, Owner owner)
{
    switch (owner) {
    case Owner::Window:
        return r.Window != nullptr;
    case Owner::App:
        return r.App != nullptr;
    case Owner::Encoder:
        return r.Encoder != nullptr;
    }
    return false;
}

void readColumns(const TIniFile &ini, QList<TColumnInfo> &columns)
{
    const int lastPosition = std::max(0, int(columns.size()) - 1);
    for (TColumnInfo &col : columns) {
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
}

// ---------------------------------------------------------------------------
// "PROGRESS"

using P = TProgressSettings;

const QList<Key<P>> &progressKeys()
{
    static const QList<Key<P>> keys = {
        flagKey<P>("DontShowEncoderOutput", [](P &s) -> bool & { return s.DontShowEncoderOutput; }),
        flagKey<P>("CloseAfterConversion", [](P &s) -> bool & { return s.CloseAfterConversion; }),
        // Written but not read: the window opens centred on its owner.
        only(numberKey<P>("Left", [](P &s) -> int & { return s.Left; }), Use::WriteOnly),
        only(numberKey<P>("Top", [](P &s) -> int & { return s.Top; }), Use::WriteOnly),
        withRead(numberKey<P>("Width", [](P &s) -> int & { return s.Width; }),
                 [](const TIniFile &ini, const QString &sec, const QString &key, P &s, const ReadEnv &env) {
                     s.Width = clampSize(ini.readInteger(sec, key, s.Width), TProgressSettings::MinWidth,
                                         env.screen.desktop.width());
                 }),
        withRead(numberKey<P>("Height", [](P &s) -> int & { return s.Height; }),
                 [](const TIniFile &ini, const QString &sec, const QString &key, P &s, const ReadEnv &env) {
                     s.Height = clampSize(ini.readInteger(sec, key, s.Height), TProgressSettings::MinHeight,
                                          env.screen.desktop.height());
                 }),
        flagKey<P>("AutoScrollMemoToBottom", [](P &s) -> bool & { return s.AutoScrollMemoToBottom; }),
    };
    return keys;
}

// ---------------------------------------------------------------------------
// "FileInfo"

using F = TFileInfoSettings;

const QList<Key<F>> &fileInfoKeys()
{
    static const QList<Key<F>> keys = {
        // Never wider than designed + the extra the window allows.
        withRead(numberKey<F>("Width", [](F &s) -> int & { return s.Width; }),
                 [](const TIniFile &ini, const QString &sec, const QString &key, F &s, const ReadEnv &env) {
                     const int maxWidth = TFileInfoSettings::DesignedWidth + TFileInfoSettings::MaxExtraWidth;
                     const int desktop = env.screen.desktop.width();
                     s.Width = clampSize(ini.readInteger(sec, key, s.Width), TFileInfoSettings::MinWidth,
                                         desktop > 0 ? std::min(desktop, maxWidth) : maxWidth);
                 }),
        withRead(numberKey<F>("Height", [](F &s) -> int & { return s.Height; }),
                 [](const TIniFile &ini, const QString &sec, const QString &key, F &s, const ReadEnv &env) {
                     s.Height = clampSize(ini.readInteger(sec, key, s.Height), TFileInfoSettings::MinHeight,
                                          env.screen.desktop.height());
                 }),
        // An unknown or missing page selects "Basic".
        wordKey<F>("ActiveTab",
                   [](F &s) { return QString::fromLatin1(kFileInfoTabs[std::clamp(int(s.ActiveTab), 0, 3)]); },
                   [](const TIniFile &ini, const QString &sec, const QString &key, F &s, const ReadEnv &) {
                       const QString tab = ini.readString(sec, key, QStringLiteral("basic")).toLower();
                       s.ActiveTab = fitBasic;
                       for (int i = 0; i < int(std::size(kFileInfoTabs)); ++i)
                           if (tab == QString::fromLatin1(kFileInfoTabs[i]).toLower())
                               s.ActiveTab = TFileInfoTab(i);
                   }),
        // An unknown view leaves the one in force.
        wordKey<F>("MediaInfoTab",
                   [](F &s) { return QString::fromLatin1(kMediaInfoViews[std::clamp(int(s.MediaInfoTab), 0, 2)]); },
                   [](const TIniFile &ini, const QString &sec, const QString &key, F &s, const ReadEnv &) {
                       const QString view = ini.readString(sec, key).toUpper();
                       for (int i = 0; i < int(std::size(kMediaInfoViews)); ++i)
                           if (view == QLatin1String(kMediaInfoViews[i]))
                               s.MediaInfoTab = TMediaInfoView(i);
                   }),
    };
    return keys;
}

template <class R>
void readSection(const QList<Key<R>> &keys, const TIniFile &ini, const QString &section, R &r, const ReadEnv &env)
{
    for (const Key<R> &k : keys)
        if (k.use != Use::WriteOnly)
            readKey(k, ini, section, r, env);
}

template <class R>
void writeSection(const QList<Key<R>> &keys, TIniFile &ini, const QString &section, R &r)
{
    for (const Key<R> &k : keys)
        if (k.use != Use::ReadOnly)
            writeKey(k, ini, section, r);
}

template <class R>
void listKeys(const QList<Key<R>> &keys, const QString &section, QList<TSettingsKeyInfo> &out)
{
    for (const Key<R> &k : keys)
        out << TSettingsKeyInfo{section, QString::fromLatin1(k.name), k.use != Use::WriteOnly, k.use != Use::ReadOnly};
}

} // namespace

void ReadMainSettings(const TIniFile &ini, const TMainRecords &records, const TScreenInfo &screen,
                      const QString &appDir)
{
    M r = records;
    const ReadEnv env{screen, appDir};
    for (const Key<M> &k : mainKeys())
        if (k.use != Use::WriteOnly && hasOwner(r, k.owner))
            readKey(k, ini, kMain, r, env);
    if (r.Window)
        readColumns(ini, r.Window->Columns);
}

void WriteMainSettings(TIniFile &ini, const TMainSettings &s, const TAppParams &params,
                       const EncoderSettings &encoder, bool writeStyleName)
{
    // The accessors hand out references; writing only reads through them.
    M r{const_cast<TMainSettings *>(&s), const_cast<TAppParams *>(&params), const_cast<EncoderSettings *>(&encoder)};
    for (const Key<M> &k : mainKeys()) {
        if (k.use == Use::ReadOnly)
            continue;
        // While maximized the earlier size stays, so un-maximizing restores it.
        if (k.when == When::NotMaximized && s.Maximized)
            continue;
        if (k.when == When::WithStyleName && !writeStyleName)
            continue;
        writeKey(k, ini, kMain, r);
    }
    for (const TColumnInfo &col : s.Columns)
        if (col.Tag == 0 && !col.Name.isEmpty())
            ini.writeString(kMain, col.Name, ColumnInfoToIniStr(col));
}

void ReadProgressSettings(const TIniFile &ini, TProgressSettings &s, const TScreenInfo &screen)
{
    readSection(progressKeys(), ini, kProgress, s, ReadEnv{screen, QString()});
}

void WriteProgressSettings(TIniFile &ini, const TProgressSettings &s)
{
    TProgressSettings copy = s;
    writeSection(progressKeys(), ini, kProgress, copy);
}

void ReadFileInfoSettings(const TIniFile &ini, TFileInfoSettings &s, const TScreenInfo &screen)
{
    readSection(fileInfoKeys(), ini, kFileInfo, s, ReadEnv{screen, QString()});
}

void WriteFileInfoSettings(TIniFile &ini, const TFileInfoSettings &s)
{
    TFileInfoSettings copy = s;
    writeSection(fileInfoKeys(), ini, kFileInfo, copy);
}

QList<TSettingsKeyInfo> SettingsFileKeys()
{
    QList<TSettingsKeyInfo> out;
    listKeys(mainKeys(), kMain, out);
    listKeys(progressKeys(), kProgress, out);
    listKeys(fileInfoKeys(), kFileInfo, out);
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
    if (progress)
        WriteProgressSettings(ini, *progress);
    return ini.updateFile();
}

int TMainSettings::DefaultSimultaneousConversions()
{
    return std::clamp(QThread::idealThreadCount(), MinSimultaneousConversions, MaxSimultaneousConversions);
}
