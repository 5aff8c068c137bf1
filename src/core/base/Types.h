/*
 * Plain records that hold settings, encoding parameters and what analysis found in one media file,
 * plus a packed colour type with helpers to build and split it. Every field has a default, so a
 * value-initialised record is a known empty state; ClearGridInfo resets its record by assigning a
 * fresh one. TVideoFileInfo keeps its streams and chapters in fixed-size arrays, beside counters
 * for them.
 */
#pragma once

// Plain value records shared by the subsystems. No behaviour beyond clearing.

#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <cstdint>

// A colour as the settings and profiles store it: 0x00BBGGRR; a top byte of 0xFF
// names a system colour.
using TColor = qint32;

// Each channel is masked to 8 bits, so inputs out of range wrap (300 gives 44). Red takes the low
// byte: RGBColor(255, 128, 0) is 0x000080FF. The top byte is always 0, so the result is never a
// system colour.
constexpr TColor RGBColor(int r, int g, int b)
{
    return TColor((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int ColorRed(TColor c) { return c & 0xFF; }
constexpr int ColorGreen(TColor c) { return (c >> 8) & 0xFF; }
constexpr int ColorBlue(TColor c) { return (c >> 16) & 0xFF; }

// System colours carry 0xFF in the top byte and the index below it.
constexpr TColor clHighlight = TColor(0xFF00000D);
constexpr TColor clWhite = RGBColor(255, 255, 255);
constexpr TColor clBlack = RGBColor(0, 0, 0);

// Each enum below has quint8 as its underlying type, and its names take 0, 1, 2 and so on in
// declaration order, so reordering them changes the number each name stands for.
enum TOverwriteParams : quint8 { opRename, opOverwrite, opSkip };

// The six names cover the six orders of the three parts named in them.
enum TParamOrder : quint8 {
    poApp_User1_User2,
    poUser1_App_User2,
    poUser1_User2_App,
    poApp_User2_User1,
    poUser2_App_User1,
    poUser2_User1_App
};

enum TMP3BitrateMode : quint8 { bmCbr, bmAbr, bmPreset };

enum TFileAnalysis : quint8 { faNone, faQuick, faFull };

struct TFontParams {
    QString Name;
    int Size = 0;
};

struct TListFileRec {
    bool Active = false;
    QString ItemValue;
};

struct TPanelProfileInfo {
    TColor ColorPanelBackground = 0;
    TColor ColorItem = 0;
    TColor ColorItemFocused = 0;
    TColor ColorFont = 0;
};

struct TRunParams {
    bool bAutoConvert = false;
    bool bAutoClose = false;
    TOverwriteParams Overwrite = opRename;
    bool bOverwriteParams = false;
    QString OutFile;
    QString OutDir;
    int Silent = 0;
    bool bSaveHtml = false;
};

// Every colour field defaults to 0, which equals clBlack, so a black colour cannot be told from
// one never set.
struct TAppParams {
    bool DeleteIncomplete = false;
    QString LanguageIni;
    QString ffmpeg;
    QString ffplay;
    QString ffprobe;
    QString MediaInfoDll;
    QString ToolsDir;
    QString LangDir;
    QString DataDir;
    QString StylesDir;
    QString DirListFile;
    QString LastDir;
    QString IniName;
    QString LnkShortName;
    QString AudioBitratesFile;
    QString FileNamePrefixTxt;
    QString FileNameSuffixTxt;
    QString ProfilesDir;
    QString LastProfileFile;
    QString LogDir;
    TColor ColorProgressDark = 0;
    TColor ColorProgressLight = 0;
    TColor ColorOK = 0;
    TColor ColorError = 0;
    bool DragAcceptDirectories = false;
    TPanelProfileInfo PanelProfile;
    QString BatPreview;
    TRunParams RunParams;
    bool OpenFileAfterIconClick = false;
    TFileAnalysis FileAnalysis = faNone;
    QString StyleName;
    bool SplitChapters = false;
    TFontParams MonospaceFont;
    QString ListFile_Directories;
    QList<TListFileRec> ArrListOutputDirectories;
    bool ScrollProgressToBottom = false;
    bool DarkStyle = false;
    bool RecurseSubdirectories = false;
};

// The offsets and durations are int milliseconds, so their reach ends at 2147483647 ms, about 596
// hours.
struct TEncodingParams {
    QString AudioCodec;
    int AudioBitrate = 0;
    int AudioQuality = 0;
    int AudioSampling = 0;
    QString AudioFilters;
    int AudioChannels = 0;
    int AudioVolume = 0;
    int AudioTrack = 0;
    TMP3BitrateMode MP3BitrateMode = bmCbr;
    int LamePreset = 0;
    QString ParamsAudio;
    QString ParamsAdditional;
    QString ParamsUserCL1;
    QString ParamsUserCL2;
    QString ParamsALL;
    TParamOrder ParamOrder = poApp_User1_User2;
    QString ffmpeg;
    QString ffplay;
    QString fIn;
    QString fOut;
    bool DisableSubtitles = false;
    QString Params_OnePass;
    QString ParamsFFplay;
    QString ParamsPreviewEncoding;
    int StartOffsetMs = 0;
    int EndOffsetMs = 0;
    int DurationMs = 0;
    int StartOffsetQuickMs = 0;
    int StartOffsetSlowMs = 0;
    QString OutputExt;
};

struct TProfileInfo {
    QString ShortFileName;
    QString DisplayName;
    // SortIndex starts at -1, below any non-negative index.
    double SortIndex = -1;
    QString ProfileType;
    TColor BgColor = 0;
    TColor FontColor = 0;
    bool Extract = false;
};

struct TColumnInfo {
    QString Name;
    int Index = 0;
    int Position = 0;
    int Tag = 0;
    QString TagString;
    bool Visible = false;
    int Width = 0;
};

struct TGridInfo {
    int RowCount = 0;
    int CheckedCount = 0;
    int UncheckedCount = 0;
    int SelectedCount = 0;
    int SelectedCheckedCount = 0;
    int SelectedUncheckedCount = 0;
};

// Assigning a fresh record sets all six counters to 0, and a field added later with a default is
// reset the same way.
inline void ClearGridInfo(TGridInfo &gi) { gi = TGridInfo{}; }

// ---------------------------------------------------------------------------
// What is known about one input file.

struct TSTreamInfoStr {
    bool StreamExists = false;
    QString Str1;
};

struct TVideoStreamInfo {
    bool Exists = false;
    QString Codec;
    QString CodecID;
    QString Profile;
    QString PixelFormat;
    double DAR = 0;
    QString DARStr;
    QString ScanType;
    int Width = 0;
    int Height = 0;
    int Bitrate = 0;
    double FPS = 0;
    double BitsPerPixel = 0;
    qint64 Frames = 0;
    qint64 StreamSize = 0;
    QString StreamSizeStr;
    int StreamSizeInPercent = 0;
    QString EncodedLibrary;
    int StreamIndex = 0;
};

struct TAudioStreamInfo {
    bool Exists = false;
    QString Codec;
    QString CodecID;
    QString CodecFF;
    QString Profile;
    int SamplingRate = 0;
    int Channels = 0;
    QString ChannelsStr;
    int BitsPerSample = 0;
    qint64 Frames = 0;
    int Bitrate = 0;
    QString BitrateMode;
    QString Language;
    int VideoDelay = 0;
    qint64 StreamSize = 0;
    QString StreamSizeStr;
    int StreamSizeInPercent = 0;
    QString EncodedLibrary;
    int StreamIndex = 0;
    int DurationMs = 0;
};

struct TMediaChapter {
    QString Title;
    QString IDStr;
    QString StartTimeStr;
    QString EndTimeStr;
    // Times start at -1 rather than 0, since 0 is a real start time.
    int StartTimeMs = -1;
    int EndTimeMs = -1;
    int DurationMs = -1;
    bool Exists = false;
};

// These sizes fix the arrays in TVideoFileInfo; any index into them, including one taken from a
// counter, must stay below them.
constexpr int MaxStreamStrs = 256;
constexpr int MaxVideoStreams = 10;
constexpr int MaxAudioStreams = 98;
constexpr int MaxChapters = 256;

// Counts are plain ints rather than the narrow types of the original layout, so a
// file with hundreds of streams cannot wrap a counter; paths are not truncated.
struct TVideoFileInfo {
    QString FileName;
    qint64 FileSize = 0;
    qint64 Seconds = 0;
    double Duration = 0;
    QString DurationStr;
    qint64 Start = 0;
    QString Format;
    QString FormatInfo;
    int OverallBitrate = 0;
    // The arrays sit inside the record, so each copy of TVideoFileInfo copies every slot, whether
    // in use or not.
    std::array<TSTreamInfoStr, MaxStreamStrs> StreamsStr{};
    std::array<TVideoStreamInfo, MaxVideoStreams> VideoStreams{};
    std::array<TAudioStreamInfo, MaxAudioStreams> AudioStreams{};
    // A file with more audio streams than MaxAudioStreams can give a count above the 98 slots of
    // AudioStreams, so code that loops by this count must also check the array size.
    int NumberOfAudioStreams = 0;
    int NumberOfVideoStreams = 0;
    int NumberOfDataStreams = 0;
    QString EncodedApplication;
    bool MenuExists = false;
    std::array<TMediaChapter, MaxChapters> Chapters{};
    // The same bound applies here: ChapterCount must be kept below MaxChapters before indexing
    // Chapters.
    int ChapterCount = 0;
    QString MediaInfoFull_Text;
};

void ClearFileInfo(TVideoFileInfo &fi);
