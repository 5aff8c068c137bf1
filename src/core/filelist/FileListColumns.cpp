/*
 * Describes every file-list column in one fixed table and derives from it the default column
 * layout, the text shown in a cell, the header captions, and the captions and order of the column
 * menu. FileListColumn and FileListCellText index the table directly by column id, and
 * DesignedColumnLayout copies each id as index and position, so entry n must describe column n and
 * the table must hold exactly FileListColumnCount entries. The columns tagged InternalColumnTag
 * have no action name, so they never appear in the column menu.
 */
#include "core/filelist/FileListColumns.h"

#include "core/base/Procs.h"
#include "core/i18n/AppStrings.h"

#include <array>

namespace {

using K = TColumnKind;
using S = TColumnSort;
using R = TDisplayRule;

// clang-format off
const std::array<TFileListColumnDef, FileListColumnCount> kColumns = {{
    {colNo,              "colNo",              "actColNoVisible",              K::Num,      S::Numeric,    R::Grouped,         true,  false, true,  40,  0},
    {colActive,          "colActive",          nullptr,                        K::CheckBox, S::Boolean,    R::None,            true,  false, true,  34,  0},
    {colIcon,            "colIcon",            "actColIconVisible",            K::Picture,  S::Numeric,    R::None,            true,  false, true,  24,  0},
    {colFileName,        "colFileName",        "actColFileNameVisible",        K::Text,     S::Alphabetic, R::Plain,           false, true,  true,  220, 0},
    {colDirectory,       "colDirectory",       "actColDirectoryVisible",       K::Text,     S::Alphabetic, R::Plain,           false, false, true,  180, 0},
    {colFullFileName,    "colFullFileName",    "actColFullFileNameVisible",    K::Text,     S::Alphabetic, R::Plain,           false, false, false, 220, 0},
    {colSize,            "colSize",            "actColSizeVisible",            K::Num,      S::Numeric,    R::FileSize,        true,  false, true,  70,  0},
    {colDuration,        "colDuration",        "actColDurationVisible",        K::Num,      S::Numeric,    R::Duration,        true,  false, true,  70,  0},
    {colAudio,           "colAudio",           "actColAudioVisible",           K::Text,     S::Alphabetic, R::Plain,           false, false, true,  120, 0},
    {colAudioCodec,      "colAudioCodec",      "actColAudioCodecVisible",      K::Text,     S::Alphabetic, R::Plain,           true,  false, false, 0,   0},
    {colAudioCodecID,    "colAudioCodecID",    "actColAudioCodecIDVisible",    K::Text,     S::Alphabetic, R::Plain,           true,  false, false, 0,   0},
    {colAudioProfile,    "colAudioProfile",    "actColAudioProfileVisible",    K::Text,     S::Alphabetic, R::Plain,           true,  false, false, 0,   0},
    {colAudioBitrate,    "colAudioBitrate",    "actColAudioBitrateVisible",    K::Num,      S::Numeric,    R::GroupedPositive, true,  false, false, 0,   0},
    {colAudioChannels,   "colAudioChannels",   "actColAudioChannelsVisible",   K::Num,      S::Numeric,    R::GroupedPositive, true,  false, false, 0,   0},
    {colAudioSampling,   "colAudioSampling",   "actColAudioSamplingVisible",   K::Num,      S::Numeric,    R::GroupedPositive, true,  false, false, 0,   0},
    {colAudioStreamSize, "colAudioStreamSize", "actColAudioStreamSizeVisible", K::Num,      S::Numeric,    R::FileSize,        true,  false, false, 0,   0},
    {colVideo,           "colVideo",           "actColVideoVisible",           K::Text,     S::Alphabetic, R::Plain,           false, false, true,  120, 0},
    {colMenu,            "colMenu",            "actColMenuVisible",            K::Num,      S::Numeric,    R::YesFlag,         true,  false, false, 0,   0},
    {colChapterCount,    "colChapterCount",    "actColChapterCountVisible",    K::Num,      S::Numeric,    R::GroupedPositive, true,  false, false, 0,   0},
    {colChapterNo,       "colChapterNo",       "actColChapterNoVisible",       K::Num,      S::Numeric,    R::GroupedPositive, true,  false, false, 0,   0},
    {colChapterTitle,    "colChapterTitle",    "actColChapterTitleVisible",    K::Text,     S::Alphabetic, R::Plain,           false, false, false, 0,   0},
    {colChapterStart,    "colChapterStart",    "actColChapterStartVisible",    K::Num,      S::Numeric,    R::TimeFromZero,    true,  false, false, 0,   0},
    {colChapterEnd,      "colChapterEnd",      "actColChapterEndVisible",      K::Num,      S::Numeric,    R::TimeFromZero,    true,  false, false, 0,   0},
    {colStatus,          "colStatus",          "actColStatusVisible",          K::Text,     S::Alphabetic, R::Plain,           true,  false, true,  90,  0},
    {colFileType,        "colFileType",        nullptr,                        K::Num,      S::Numeric,    R::Grouped,         false, false, false, 0,   InternalColumnTag},
    {colStatusInt,       "colStatusInt",       nullptr,                        K::Num,      S::Numeric,    R::Grouped,         false, false, false, 0,   InternalColumnTag},
    {colCueSheet,        "colCueSheet",        nullptr,                        K::Text,     S::Alphabetic, R::Plain,           false, false, false, 0,   InternalColumnTag},
    {colTrackTotal,      "colTrackTotal",      nullptr,                        K::Num,      S::Numeric,    R::Grouped,         false, false, false, 0,   InternalColumnTag},
    {colPerformer,       "colPerformer",       nullptr,                        K::Text,     S::Alphabetic, R::Plain,           false, false, false, 0,   InternalColumnTag},
    {colAlbumTitle,      "colAlbumTitle",      nullptr,                        K::Text,     S::Alphabetic, R::Plain,           false, false, false, 0,   InternalColumnTag},
    {colAlbumPerformer,  "colAlbumPerformer",  nullptr,                        K::Text,     S::Alphabetic, R::Plain,           false, false, false, 0,   InternalColumnTag},
    {colSourceRoot,      "colSourceRoot",      nullptr,                        K::Text,     S::Alphabetic, R::Plain,           false, false, false, 0,   InternalColumnTag},
    {colErrorText,       "colErrorText",       nullptr,                        K::Text,     S::Alphabetic, R::Plain,           false, false, false, 0,   InternalColumnTag},
}};
// clang-format on

} // namespace

bool IsValidFileListColumn(int col)
{
    return col >= 0 && col < FileListColumnCount;
}

// An out-of-range id, such as -1 or FileListColumnCount, returns the definition at index 0 instead
// of throwing, so callers always get a reference.
const TFileListColumnDef &FileListColumn(int col)
{
    return kColumns.at(size_t(IsValidFileListColumn(col) ? col : 0));
}

// Builds the default layout in table order, so each column's index and position equal its id. A
// width of 0 in the table becomes DefaultColumnWidth: colAudioCodec gets DefaultColumnWidth, while
// colSize keeps 70. The tag is copied so that internal columns can still be told apart.
QList<TColumnInfo> DesignedColumnLayout()
{
    QList<TColumnInfo> out;
    out.reserve(FileListColumnCount);
    for (const TFileListColumnDef &def : kColumns) {
        TColumnInfo ci;
        ci.Name = QString::fromLatin1(def.Name);
        ci.Index = def.Id;
        ci.Position = def.Id;
        ci.Tag = def.Tag;
        ci.Visible = def.Visible;
        ci.Width = def.Width > 0 ? def.Width : DefaultColumnWidth;
        out << ci;
    }
    return out;
}

// Turns a stored cell value into display text by the column's rule. An invalid column, or an
// invalid or null value, gives empty text. Plain shows the value as a string, and None (the check
// box and icon columns) shows nothing. Every other rule needs a value that converts to a 64-bit
// integer.
QString FileListCellText(int col, const QVariant &value, const QString &yesText)
{
    if (!IsValidFileListColumn(col) || !value.isValid() || value.isNull())
        return {};
    const TFileListColumnDef &def = kColumns[size_t(col)];
    if (def.Rule == R::Plain)
        return value.toString();
    if (def.Rule == R::None)
        return {};
    bool ok = false;
    const qint64 n = value.toLongLong(&ok);
    // A value that cannot be read as a number, such as the text "abc" in a numeric column, shows
    // as empty rather than as 0.
    if (!ok)
        return {};
    switch (def.Rule) {
    case R::Grouped:
        return IntToStrGrouped(n);
    // Zero and negative values show blank: a bitrate of 0 gives empty text, while 1411 gives
    // IntToStrGrouped(1411).
    case R::GroupedPositive:
        return n > 0 ? IntToStrGrouped(n) : QString();
    // Only a positive size is formatted; the unit text is passed in untranslated.
    case R::FileSize:
        return n > 0 ? FileSizeToStr(n, QStringLiteral(" bytes")) : QString();
    case R::Duration:
        return n > 0 ? MsToTimeStr(n, false) : QString();
    // Unlike Duration, this rule also formats 0, so a chapter start of 0 ms still gets a time.
    // Only negative values are blank.
    case R::TimeFromZero:
        return n >= 0 ? MsToTimeStr(n, false) : QString();
    // Any value of 1 or more, such as a menu count of 2, shows the caller's yes text; 0 or less
    // shows nothing.
    case R::YesFlag:
        return n >= 1 ? yesText : QString();
    // These two rules were already handled above; they are listed so the switch names every rule.
    case R::Plain:
    case R::None:
        break;
    }
    return {};
}

// Builds one header text per column, indexed by id. Columns not set here (active, icon and the
// internal ones) keep an empty text. File name and directory get a leading space, and bitrate and
// sampling get their unit appended.
QStringList FileListHeaderTexts(const TMainModuleStrings &t)
{
    QStringList h(FileListColumnCount);
    h[colNo] = t.colNo;
    h[colFileName] = QLatin1Char(' ') + t.colFile;
    h[colDirectory] = QLatin1Char(' ') + t.colDirectory;
    h[colFullFileName] = t.colFullFileName;
    h[colSize] = t.colSize;
    h[colDuration] = t.colDuration;
    h[colAudio] = t.colAudio;
    h[colAudioCodec] = t.colAudioCodec;
    h[colAudioCodecID] = t.colAudioCodecID;
    h[colAudioProfile] = t.colAudioProfile;
    h[colAudioBitrate] = t.colAudioBitrate + QStringLiteral(" [kbit/s]");
    h[colAudioChannels] = t.colAudioChannels;
    h[colAudioSampling] = t.colAudioSampling + QStringLiteral(" [Hz]");
    h[colAudioStreamSize] = t.colAudioStreamSize;
    h[colVideo] = t.colVideo;
    h[colMenu] = t.colMenu;
    h[colChapterCount] = t.colChapterCount;
    h[colChapterNo] = t.colChapterNo;
    h[colChapterTitle] = t.colChapterTitle;
    h[colChapterStart] = t.colChapterStart;
    h[colChapterEnd] = t.colChapterEnd;
    h[colStatus] = t.colStatus;
    return h;
}

// Gives the column-menu caption. For the columns whose header is decorated (a leading space or a
// unit suffix) or empty (the icon column), the bare string is used. Every other column reuses its
// header text.
QString FileListToggleCaption(int col, const TMainModuleStrings &t)
{
    switch (col) {
    case colIcon:
        return t.colIcon;
    case colFileName:
        return t.colFile;
    case colDirectory:
        return t.colDirectory;
    case colAudioBitrate:
        return t.colAudioBitrate;
    case colAudioSampling:
        return t.colAudioSampling;
    default:
        break;
    }
    // Builds the whole header list for this one lookup; an invalid id gives empty text.
    const QStringList headers = FileListHeaderTexts(t);
    return IsValidFileListColumn(col) ? headers.at(col) : QString();
}

// Gives the order of the column menu, which differs from table order: full file name comes before
// file name. It holds exactly the 23 columns that have an action name, so the active column and
// the internal columns are absent. The list is built once, on first call.
const QList<int> &FileListToggleOrder()
{
    static const QList<int> order = {colNo,           colIcon,          colFullFileName,    colFileName,
                                     colDirectory,    colSize,          colDuration,        colAudio,
                                     colAudioCodec,   colAudioCodecID,  colAudioProfile,    colAudioBitrate,
                                     colAudioChannels, colAudioSampling, colAudioStreamSize, colVideo,
                                     colMenu,         colChapterCount,  colChapterNo,       colChapterTitle,
                                     colChapterStart, colChapterEnd,    colStatus};
    return order;
}

// Marks the columns that begin a new group in the column menu. Each one is the first of its
// section (audio, video, menu, status) in FileListToggleOrder.
bool FileListToggleStartsGroup(int col)
{
    return col == colAudio || col == colVideo || col == colMenu || col == colStatus;
}
