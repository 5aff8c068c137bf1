// The string table: its keys against the language-file key lists, its English texts,
// the reader, the writer and the generated English.ini.

#include "core/base/IniFile.h"
#include "core/i18n/AppStrings.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <map>
#include <vector>

namespace {

// One section of a language file and its keys, in the order the writer emits them; the tests
// compare both the sets and their order.
struct SectionKeys {
    const char *section;
    std::vector<const char *> keys;
};

// The program's own texts follow the classic sections in a section of their own;
// their keys are ours, so they come from the table.
std::vector<SectionKeys> withOwnSection(std::vector<SectionKeys> classic)
{
    // Sections are compared by text through QByteArray, not by pointer, so a separate string
    // literal with the same name still matches; keys are taken in table order.
    SectionKeys own{"Wavelore", {}};
    for (const TAppStringEntry &e : TAppStrings::keyedEntries())
        if (QByteArray(e.section) == own.section)
            own.keys.push_back(e.key);
    // Appended last, so this section follows the classic ones; tableHasNoOtherSections and
    // generatedEnglishIniRoundTrips compare section lists in exactly this order.
    classic.push_back(own);
    return classic;
}

// The keys a language file may hold, section by section.
const std::vector<SectionKeys> &expectedKeys()
{
    // Built once on the first call. INFO must stay first: tableHasNoOtherSections expects
    // groupSections to equal this list minus its first section, and everyKeyIsRead writes INFO
    // separately before the rest.
    static const std::vector<SectionKeys> keys = withOwnSection({
    {"INFO", {
        "LangName_InEnglish"}},
    {"MAIN", {
        "Yes", "No", "Auto", "AverageShort", "actShowCmdLine", "cbProfile_TheLastSessionSettings",
        "cbProfile_DefaultSettings", "cpProfile", "mnuView", "dlgSaveProfile_Filter",
        "dlgOpenProfile_Filter", "dlgSaveFileList_Filter", "dlgOpenFileList_Filter", "dlgSaveBAT_Filter",
        "dlgOpen_Filter1", "Custom", "mnuFile", "mnuFileList", "mnuEncoder", "mnuHelp", "colNo", "colIcon",
        "colFullFileName", "colFile", "colDirectory", "colSize", "colStatus", "colDuration", "colVideo",
        "colAudio", "colAudioCodec", "colAudioCodecID", "colAudioProfile", "colAudioBitrate",
        "colAudioChannels", "colAudioSampling", "colAudioStreamSize", "colMenu", "colChapterCount",
        "colChapterTitle", "colChapterStart", "colChapterEnd", "colChapterNo", "actConvert", "actExit",
        "actLoadProfile", "actSaveProfile", "actAddFiles", "actAddFolder", "actRemoveChecked",
        "actMinimizeToTray", "actShowMainWindow", "actLoadFileList", "actSaveFileList", "actCheckAll",
        "actUncheckAll", "actInvertSelection", "actCheckSelected", "actUncheckSelected", "actClearFileList",
        "actGoToHomePage", "actAbout", "actShowOptions", "actBrowseOutDir", "actExploreOutDir",
        "actSaveBAT", "actShowHideFormErrors", "actShowHideFileInfo", "actShowProgressWindow",
        "lblIfOutputExists", "lblAfterConversion", "OutputDir", "OutDirMode_TheSame", "OutDirMode_Desktop",
        "OutDirMode_MyMusic", "OutDirMode_MyDocuments", "OutDirMode_Custom", "cbAfterConversion_DoNothing",
        "cbAfterConversion_CloseApplication", "cbAfterConversion_CloseWindows", "cbOutputExists_Rename",
        "cbOutputExists_Overwrite", "cbOutputExists_Skip", "cpOutput", "cpVideo", "cpAudio", "cpAdditional",
        "lblOutputFormat", "lblAudioBitrate", "lblAudioSampling", "lblAudioChannels", "btnAdd",
        "btnAddFolder", "btnRemove", "btnConvert", "btnOptions", "btnHomePage", "btnFileInfo",
        "lblAudioVolume", "gbFFmpegParams", "actExploreDirectory", "Error", "Errors", "Abort", "Aborted",
        "Close", "CantCreateDirectory", "Converting", "Done", "OK_Renamed", "Skipped", "OK_Overwritten",
        "PleaseWait", "Ready", "AudioBitrateMustBeInteger", "AudioSamplingMustBeInteger", "CommandLineInfo",
        "FFmpegNotExists", "gbAudioTrackNo", "AudioLanguageUndefined", "AudioLanguage", "AudioChannels",
        "FirstAudioTrack", "Play", "StartFrom_Percent", "gbTimeRange", "chTimeStart", "chTimeEnd",
        "lblTimeH", "lblTimeM", "lblTimeS", "lblTimeMs", "ExtractAudioStream", "actStayOnTop",
        "btnStayOnTop", "actPanelsExpand", "actPanelsCollapse", "actShowSettingsPanel",
        "actHideSettingsPanel", "cbOutputFilePrefix", "cbOutputFileSuffix", "EditOutputDirList",
        "actToolsInfo", "mnuColumns", "actCheckUpdate", "chKeepFileDates", "KeepFileDates",
        "lblBitrateMode", "lblLamePreset", "actSetDefault_AllEncoders", "actSetDefault_MP3",
        "actSetDefault_Vorbis", "actSetDefault_AAC", "actSetDefault_Opus", "actSetDefault_FLAC",
        "actSetDefault_ALAC", "actSetDefault_WavPack", "actSetDefaultEncoderSettings", "lblStereoMode",
        "chLowpassFilter", "lblLowpassFilter", "lblSampleFormat", "lblCompressionLevel",
        "lblMp3AlgoQuality", "lblMp3BitReservoir", "lblVbrPreset", "lblMinBitrate", "lblMaxBitrate",
        "lblOutputFileExt", "lblVbrMode", "lblAudioProfile", "lblEncodingAlgoComplexity",
        "lblFrameDuration", "lblTune", "chExpectedPacketLoss", "lblBitDepth", "chChannelMode",
        "lblFlactExactRice", "lblFlacMultiDim", "pnFlacLpc", "lblFlacLpcPrecision", "lblFlacLpcType",
        "chFlacLpcPasses", "pnFlacPredictionOrder", "lblFlacPredictionOrderMethod", "chFlacPredictionOrder",
        "lblFlacPredictionOrderMin", "lblFlacPredictionOrderMax", "pnFlacPartitionOrder",
        "chFlacPartitionOrder", "lblFlacPartitionOrderMin", "lblFlacPartitionOrderMax",
        "chWavpackBlockSize", "lblAudioNoSpecificOptions", "InvalidMinMax", "pnEncoderMP3",
        "pnEncoderVorbis", "pnEncoderAAC", "pnEncoderOpus", "pnEncoderFLAC", "pnEncoderALAC",
        "pnEncoderWavPack", "pnEncoderExtract", "cbParamOrder", "lblParamOrder_App", "lblParamOrder_CL1",
        "lblParamOrder_CL2", "actRenumberFiles", "DeleteUnfinished", "CannotDeleteFile",
        "actSetDefault_WAV", "pnEncoderWAV", "lblWavEncoder", "actShowSelectedFileProperties", "AacEncoder",
        "cbAacFFmpegEncodingMethod", "chAacFFmpegQuality", "cbAacFFmpegProfile", "lblAacVbrInfo",
        "lblAudioResampler"}},
    {"Errors", {
        "Caption", "actClose", "actSaveLog", "actClearLog", "dlgSaveLogFilter"}},
    {"FileInfo", {
        "Caption", "lblDataStreams", "ColumnTitle_Stream", "ColumnTitle_Details", "gbGeneralInfo",
        "lblFileSize", "lblDuration", "lblFileName", "lblDirectory", "lblOverallBitrate", "lblFormat",
        "lblNumberOfDataStreams", "lblNumberOfVideoStreams", "lblNumberOfAudioStreams",
        "lblEncodedApplication", "gbVideoStream", "lblVideoCodec", "lblVideoProfile", "lblVideoBitrate",
        "lblResolution", "lblDisplayAspectRatio", "lblFPS", "lblScanType", "lblPixelFormat",
        "lblBitsPerPixel", "lblVideoFrames", "lblVideoStreamSize", "lblVideoEncodedLibrary",
        "lblVideoStreamIndex", "gbAudioStream", "lblAudioCodec", "lblAudioProfile", "lblAudioBitrate",
        "lblChannels", "lblSamplingRate", "lblBitsPerSample", "lblAudioFrames", "lblVideoDelay",
        "lblAudioLanguage", "lblAudioStreamSize", "lblAudioEncodedLibrary", "lblAudioStreamIndex",
        "actClose", "actSave", "actCopy", "btnCopy", "dlgSaveFilter", "Report_Info", "Report_File",
        "Report_GeneralInfo", "Report_FirstVideoStream", "Report_VideoStream", "Report_FirstAudioStream",
        "Report_AudioStream", "Report_DataStreams", "Report_DataStream", "ScanType_Interlaced",
        "ScanType_Progressive", "tabBasicInfo", "lblHexFileContent", "lblHexCurrentOffset"}},
    {"Options", {
        "Caption", "gbShortcuts", "chShortcutDesktop", "chShortcutStartMenu", "gbLanguage",
        "lblVisualStyle", "pnFileList", "lblFileListFontName", "lblFileListFontSize",
        "lblFileListRowHeight", "chFileListAllowRowMoving", "chFileListAllowColumnMoving",
        "chFileListGridLines", "chFileListFooter", "chFileListRowIndicator", "chFileListIconClickOpen",
        "btnCreateShortcutOnDesktop", "lblFileAnalysis", "FileAnalysis_Full", "FileAnalysis_Quick",
        "FileAnalysis_None", "chSplitChapters", "lblAacExtractFormat", "chRecurseSubdirs"}},
    {"Progress", {
        "Caption", "lblEncoderOutput", "lblStatus", "lblInputFile", "lblOutputFile", "lblProgress",
        "btnAbort", "chHideEncoderOutput", "ConvertingFile", "Conversion_Complete",
        "chCloseAfterConversion", "lblTime", "lblSize", "lblBitrate", "lblSpeed"}},
    {"About", {
        "Caption", "Donation"}},
    {"ToolsInfo", {
        "Caption"}},
    {"DirectoryList", {
        "Caption", "actAddNewRow", "actAddNewFolder", "actRemoveSelected", "actLoadList", "actSaveList",
        "actSelectAll", "actUnselectAll", "actOk", "actCancel", "colNo", "colActive", "colDirectory",
        "lblDragInfo"}},
    {"CheckUpdate", {
        "Caption", "lblUserVersion", "lblLatestVersion", "CheckNow", "NoUpdates", "UpdatesAvailable",
        "CheckingUpdates", "ConnectionFailed", "GoToDownloadPage", "btnDownload", "CannotCheck"}},
    });
    // A reference to the function-local static, valid for the rest of the run.
    return keys;
}

// Linear, case-sensitive search of the keyed table. The first match wins, and nullptr means the
// section/key pair is not in that table.
const TAppStringEntry *findEntry(const QString &section, const QString &key)
{
    for (const TAppStringEntry &e : TAppStrings::keyedEntries())
        if (section == QLatin1String(e.section) && key == QLatin1String(e.key))
            return &e;
    return nullptr;
}

// Truncates first, because several tests reuse one file name (de.ini, case.ini, bad.ini) and bytes
// left over from a longer earlier file would otherwise be read. Returns false when the file cannot
// be opened or not every byte is written.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

// Takes the bytes unconverted, up to the first NUL, which is why the NUL-byte case builds its
// QByteArray with an explicit length.
QByteArray utf8(const char *text)
{
    return QByteArray(text);
}

// Every member, keyed and built-in, set to a text no language file or default holds.
void fillWithSentinels(TAppStrings &s)
{
    // Each member gets a distinct text carrying its member name, so a member a load did not touch
    // keeps a recognisable value, and a failing comparison names the member.
    s.LanguageName = QStringLiteral("#sentinel");
    for (const TAppStringEntry &e : TAppStrings::keyedEntries())
        e.value(s) = QStringLiteral("#sentinel ") + QLatin1String(e.member);
    for (const TAppStringEntry &e : TAppStrings::builtinOnlyEntries())
        e.value(s) = QStringLiteral("#sentinel ") + QLatin1String(e.member);
}

} // namespace

// Each test writes its input files by name into one temporary directory shared by all test
// functions.
class TestAppStrings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tableHasExactlyTheLanguageFileKeys_data();
    void tableHasExactlyTheLanguageFileKeys();
    void tableHasNoOtherSections();
    void memberNamesAreKeysExceptThree();
    void builtinOnlyMembers();
    void tellingEnglishTexts_data();
    void tellingEnglishTexts();
    void englishTextsSurviveAnIniFile();
    void ffmpegNotExistsNamesArchiveThenProgram();
    void setENResetsEveryMember();

    void loadOverridesAndKeepsMissingKeys();
    void loadNeverResets();
    void resetBeforeLoadShowsEnglishForMissingKeys();
    void namesMatchInAnyCase_data();
    void namesMatchInAnyCase();
    void exceptionKeysFillTheirMembers();
    void memberNamesOfExceptionsAreNotKeys();
    void builtinOnlyMembersAreNotRead();
    void languageName_data();
    void languageName();
    void missingFileOrFolderChangesNothing();
    void everyKeyIsRead();
    void textsAreStoredAsWritten();

    void badFilesLoadWhatTheyCan_data();
    void badFilesLoadWhatTheyCan();
    void enormousFileLoadsItsHead();

    void writerRoundTrip();
    void generatedEnglishIniRoundTrips();

private:
    // Removed with its contents when the test object is destroyed.
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }
};

// One row per section, named after it, carrying the expected keys in order.
void TestAppStrings::tableHasExactlyTheLanguageFileKeys_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QStringList>("keys");
    for (const SectionKeys &sk : expectedKeys()) {
        QStringList keys;
        for (const char *k : sk.keys)
            keys << QLatin1String(k);
        QTest::newRow(sk.section) << QString::fromLatin1(sk.section) << keys;
    }
}

// Checks the table against the hand-kept key list of one section: the same keys, no duplicates and
// the same order.
void TestAppStrings::tableHasExactlyTheLanguageFileKeys()
{
    QFETCH(QString, section);
    QFETCH(QStringList, keys);

    // The table's keys for this section, in table order.
    QStringList actual;
    for (const TAppStringEntry &e : TAppStrings::keyedEntries())
        if (section == QLatin1String(e.section))
            actual << QLatin1String(e.key);

    // Missing and extra keys are collected separately, so a failure lists them by name rather than
    // printing two long lists that differ.
    QStringList missing, extra;
    for (const QString &k : keys)
        if (!actual.contains(k))
            missing << k;
    for (const QString &k : actual)
        if (!keys.contains(k))
            extra << k;
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("missing: ") + missing.join(QLatin1Char(' '))));
    QVERIFY2(extra.isEmpty(), qPrintable(QStringLiteral("not a key: ") + extra.join(QLatin1Char(' '))));
    // Same length as well: a key listed twice would be read twice into different members.
    QCOMPARE(actual.size(), keys.size());
    // In the order of the list, which is the order the writer puts them in a file.
    QCOMPARE(actual, keys);
}

// The table must use exactly the expected sections, in the expected order, and groupSections must
// agree with them.
void TestAppStrings::tableHasNoOtherSections()
{
    QStringList expected;
    for (const SectionKeys &sk : expectedKeys())
        expected << QLatin1String(sk.section);
    // Distinct sections in the order they first appear in the table.
    QStringList actual;
    for (const TAppStringEntry &e : TAppStrings::keyedEntries())
        if (!actual.contains(QLatin1String(e.section)))
            actual << QLatin1String(e.section);
    QCOMPARE(actual, expected);

    QStringList groups;
    for (const char *s : TAppStrings::groupSections())
        groups << QLatin1String(s);
    // groupSections is expected to be every section but INFO, in the same order; mid(1) drops
    // INFO, the first expected section.
    QCOMPARE(groups, expected.mid(1));
}

void TestAppStrings::memberNamesAreKeysExceptThree()
{
    // The three MAIN keys whose members carry other names; loading maps each key on the left to
    // the member on the right.
    const std::map<QString, QString> exceptions = {
        {QStringLiteral("chKeepFileDates"), QStringLiteral("chKeepDates")},
        {QStringLiteral("KeepFileDates"), QStringLiteral("KeepDates")},
        {QStringLiteral("actSetDefaultEncoderSettings"), QStringLiteral("btnSetDefaultEncoderSettings")},
    };
    // subspan(1) skips the table's first entry, the INFO key, whose member is LanguageName rather
    // than a member named after the key.
    for (const TAppStringEntry &e : TAppStrings::keyedEntries().subspan(1)) {
        const QString key = QLatin1String(e.key);
        const QString member = QLatin1String(e.member);
        const QString section = QLatin1String(e.section);
        // The exception holds only in MAIN; the same key text in any other section still needs a
        // member of equal name.
        const auto it = exceptions.find(key);
        if (section == QLatin1String("MAIN") && it != exceptions.end())
            QCOMPARE(member, it->second);
        else
            QCOMPARE(member, key);
    }
    // The language name is the INFO key's member.
    const TAppStringEntry &info = TAppStrings::keyedEntries().front();
    // value() on the INFO entry reaches LanguageName, as the Polish check below shows.
    QCOMPARE(QLatin1String(info.section), QLatin1String("INFO"));
    QCOMPARE(QLatin1String(info.key), QLatin1String("LangName_InEnglish"));
    TAppStrings s;
    s.LanguageName = QStringLiteral("Polish");
    QCOMPARE(info.value(s), QStringLiteral("Polish"));
}

// A default object must hold the built-in texts of members that no language file sets.
void TestAppStrings::builtinOnlyMembers()
{
    const TAppStrings s;
    QCOMPARE(s.Main.UAuto, QStringLiteral("AUTO"));
    QCOMPARE(s.Main.btnFacebook, QStringLiteral("Facebook"));
    QCOMPARE(s.ToolsInfo.actClose, QStringLiteral("Close"));
    QCOMPARE(s.CheckUpdate.actClose, QStringLiteral("Close"));

    QStringList names;
    for (const TAppStringEntry &e : TAppStrings::builtinOnlyEntries()) {
        QVERIFY(e.isBuiltinOnly());
        QCOMPARE(e.value(s), QString::fromLatin1(e.english));
        names << QLatin1String(e.section) + QLatin1Char('/') + QLatin1String(e.member);
    }
    // Sorted so the check does not depend on table order; the expected list pins the number of
    // built-in-only members at four.
    names.sort();
    QCOMPARE(names, QStringList({QStringLiteral("CheckUpdate/actClose"), QStringLiteral("MAIN/UAuto"),
                                 QStringLiteral("MAIN/btnFacebook"), QStringLiteral("ToolsInfo/actClose")}));
}

void TestAppStrings::tellingEnglishTexts_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("english");
    // Each row is section, key and English text. A \\n in the C source is a backslash followed by
    // n in the text, not a line break, so these texts stay on one INI line.
    const char *rows[][3] = {
        {"MAIN", "cbProfile_TheLastSessionSettings", "The last session settings"},
        {"MAIN", "cbProfile_DefaultSettings", "Encoder default settings"},
        {"MAIN", "ExtractAudioStream", "Try extract original audio stream"},
        {"MAIN", "Converting", "Converting"},
        {"MAIN", "Done", "Done"},
        {"MAIN", "Skipped", "Skipped"},
        {"MAIN", "Aborted", "Aborted"},
        {"MAIN", "Error", "Error"},
        {"MAIN", "Ready", "Ready"},
        {"MAIN", "OK_Renamed", "OK - Renamed"},
        {"MAIN", "OK_Overwritten", "OK - Overwritten"},
        {"MAIN", "PleaseWait", "Please wait..."},
        {"MAIN", "AudioBitrateMustBeInteger", "Audio bitrate: %s\\nBitrate must be an integer value!"},
        {"MAIN", "AudioSamplingMustBeInteger", "Audio sampling frequency: %s\\nFrequency must be an integer value!"},
        {"MAIN", "DeleteUnfinished",
         "The conversion has been aborted.\\n\\nDo you want to delete a partially converted file:\\n\\n%s"},
        {"MAIN", "CannotDeleteFile", "Cannot delete file:\\n\\n%s"},
        {"MAIN", "StartFrom_Percent", "Start from %s"},
        {"MAIN", "InvalidMinMax", "Max must be greater than or equal to Min"},
        {"MAIN", "FirstAudioTrack", "(first audio track)"},
        {"MAIN", "AudioLanguageUndefined", "(undefined)"},
        {"MAIN", "AverageShort", "AVG"},
        {"MAIN", "actMinimizeToTray", "Minimize to system tray"},
        {"MAIN", "actShowMainWindow", "Show main window"},
        {"MAIN", "actShowSettingsPanel", "Show settings panel"},
        {"MAIN", "actHideSettingsPanel", "Hide settings panel"},
        {"MAIN", "lblAacVbrInfo", "Currently only the <b>AAC-LC</b> profile supports VBR encoding"},
        {"MAIN", "actExploreDirectory", "Open directory \"%s\""},
        {"MAIN", "CantCreateDirectory", "Couldn't create directory \"%s\" !"},
        {"MAIN", "CommandLineInfo", "FFmpeg command-line parameters"},
        {"MAIN", "cbOutputExists_Rename", "Rename file"},
        {"MAIN", "cbOutputExists_Overwrite", "Overwrite it"},
        {"MAIN", "cbOutputExists_Skip", "Skip file"},
        {"MAIN", "cbAfterConversion_DoNothing", "Do nothing"},
        {"MAIN", "Close", "Close"},
        {"MAIN", "Abort", "Abort"},
        {"MAIN", "AudioChannels", "Channels:"},
        {"MAIN", "AudioLanguage", "Language:"},
        {"MAIN", "Auto", "Auto"},
        {"MAIN", "chKeepFileDates", "Keep the dates of the original file"},
        {"Progress", "ConvertingFile", "Converting file:"},
        {"Progress", "Conversion_Complete", "Complete:"},
        {"Progress", "Caption", "Conversion"},
        {"Progress", "lblProgress", "Progress:"},
        {"CheckUpdate", "NoUpdates", "No updates available.\\nYou have the latest version."},
        {"CheckUpdate", "UpdatesAvailable", "A new version is available."},
        {"CheckUpdate", "CheckingUpdates", "Checking available updates.\\nPlease wait..."},
        {"CheckUpdate", "ConnectionFailed", "Can not connect to the server.\\nPlease try again in a few minutes."},
        {"CheckUpdate", "CannotCheck", "Unable to retrieve version information.\\nPlease try again in a few minutes."},
        {"DirectoryList", "lblDragInfo", "You can drop folders from the file manager"},
        {"DirectoryList", "colActive", "Active"},
        {"DirectoryList", "Caption", "Directories"},
        {"FileInfo", "lblBitsPerPixel", "Bits per pixel:"},
        {"FileInfo", "Caption", "File properties"},
        {"FileInfo", "lblChannels", "Channels:"},
        {"FileInfo", "Report_Info", "%s - Media file information report"},
        {"FileInfo", "Report_File", "File:"},
        {"FileInfo", "Report_GeneralInfo", "GENERAL INFO"},
        {"FileInfo", "Report_VideoStream", "VIDEO STREAM"},
        {"FileInfo", "Report_AudioStream", "AUDIO STREAM"},
        {"FileInfo", "Report_DataStreams", "DATA STREAMS:"},
        {"Errors", "Caption", "Errors"},
        {"Errors", "dlgSaveLogFilter", "Log file"},
        {"Errors", "actClearLog", "Clear log"},
        {"Errors", "actSaveLog", "Save log..."},
        {"ToolsInfo", "Caption", "Tools info"},
        {"Options", "chRecurseSubdirs", "Search subdirectories when\\nadding folders"},
    };
    // Rows are named section/key, for example MAIN/Yes, so a failure points straight to the entry.
    for (const auto &r : rows)
        QTest::addRow("%s/%s", r[0], r[1]) << QString::fromLatin1(r[0]) << QString::fromLatin1(r[1])
                                          << QString::fromLatin1(r[2]);
}

void TestAppStrings::tellingEnglishTexts()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, english);
    // QVERIFY2 returns on a null entry before it is dereferenced.
    const TAppStringEntry *e = findEntry(section, key);
    QVERIFY2(e, "no such key");
    const TAppStrings s;
    // Both the default-constructed member and the table's English column must hold the text.
    QCOMPARE(e->value(s), english);
    QCOMPARE(QString::fromLatin1(e->english), english);
}

void TestAppStrings::englishTextsSurviveAnIniFile()
{
    // The INI reader trims values and ends a value at a line break.
    for (const TAppStringEntry &e : TAppStrings::keyedEntries()) {
        // Each failure message is the entry's key, so the offending text is named; padded or
        // multi-line English would not come back unchanged through English.ini.
        const QString text = QString::fromUtf8(e.english);
        QVERIFY2(!text.isEmpty(), e.key);
        QVERIFY2(text == text.trimmed(), e.key);
        QVERIFY2(!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')), e.key);
    }
}

void TestAppStrings::ffmpegNotExistsNamesArchiveThenProgram()
{
    const TAppStrings s;
    // Two %s markers: FormatMsg fills the first with the archive name and the second with the
    // program name.
    QCOMPARE(s.Main.FFmpegNotExists.count(QLatin1String("%s")), 2);
    const QString msg = FormatMsg(s.Main.FFmpegNotExists, QStringLiteral("Wavelore_PORTABLE.zip"),
                                  QStringLiteral("Wavelore"));
    const qsizetype archive = msg.indexOf(QLatin1String("Wavelore_PORTABLE.zip"));
    QVERIFY(archive >= 0);
    // 21 is the length of the archive name, so the search for the program name starts after the
    // archive and cannot hit the archive name's own prefix; a hit there proves the archive comes
    // first.
    QVERIFY(msg.indexOf(QLatin1String("Wavelore"), archive + 21) > archive);
    QVERIFY(msg.contains(QLatin1String("FFmpeg")));
    // FormatMsg is expected to turn the stored \n escapes into CR LF line breaks and to fill every
    // %s.
    QVERIFY(msg.contains(QLatin1String("\r\n")));
    QVERIFY(!msg.contains(QLatin1String("\\n")));
    QVERIFY(!msg.contains(QLatin1String("%s")));
}

// SetEN must restore the English name and every keyed and built-in member, leaving an object equal
// to a default-constructed one.
void TestAppStrings::setENResetsEveryMember()
{
    TAppStrings s;
    fillWithSentinels(s);
    // Proves the sentinels differ from the defaults, so the final equality is not trivially true.
    QVERIFY(!(s == TAppStrings()));
    s.SetEN();
    QCOMPARE(s.LanguageName, QStringLiteral("English"));
    for (const TAppStringEntry &e : TAppStrings::keyedEntries())
        QCOMPARE(e.value(s), QString::fromUtf8(e.english));
    for (const TAppStringEntry &e : TAppStrings::builtinOnlyEntries())
        QCOMPARE(e.value(s), QString::fromUtf8(e.english));
    QVERIFY(s == TAppStrings());
}

// A UTF-8 mark and CR LF endings. LangName_Native is not in the table and has no effect, and keys
// the file lacks keep their English text.
void TestAppStrings::loadOverridesAndKeepsMissingKeys()
{
    QVERIFY(writeBytes(path(QStringLiteral("pl.ini")),
                       utf8("\xEF\xBB\xBF[INFO]\r\nLangName_InEnglish=Polish\r\nLangName_Native=Polski\r\n"
                            "[MAIN]\r\nYes=Tak\r\n[Progress]\r\nCaption=Konwersja\r\n")));
    TAppStrings s;
    s.LoadFromFile(path(QStringLiteral("pl.ini")));
    QCOMPARE(s.LanguageName, QStringLiteral("Polish"));
    QCOMPARE(s.Main.Yes, QStringLiteral("Tak"));
    QCOMPARE(s.Progress.Caption, QStringLiteral("Konwersja"));
    QCOMPARE(s.Main.No, QStringLiteral("No"));
    QCOMPARE(s.Errors.Caption, QStringLiteral("Errors"));
}

// A second load overrides only the keys it names: No keeps the German text from the first file.
void TestAppStrings::loadNeverResets()
{
    QVERIFY(writeBytes(path(QStringLiteral("de.ini")),
                       utf8("[INFO]\nLangName_InEnglish=German\n[MAIN]\nYes=Ja\nNo=Nein\n")));
    QVERIFY(writeBytes(path(QStringLiteral("partial.ini")), utf8("[INFO]\nLangName_InEnglish=Partial\n[MAIN]\nYes=Tak\n")));
    TAppStrings s;
    s.LoadFromFile(path(QStringLiteral("de.ini")));
    s.LoadFromFile(path(QStringLiteral("partial.ini")));
    QCOMPARE(s.Main.Yes, QStringLiteral("Tak"));
    QCOMPARE(s.Main.No, QStringLiteral("Nein"));
    QCOMPARE(s.LanguageName, QStringLiteral("Partial"));
}

void TestAppStrings::resetBeforeLoadShowsEnglishForMissingKeys()
{
    QVERIFY(writeBytes(path(QStringLiteral("de.ini")),
                       utf8("[INFO]\nLangName_InEnglish=German\n[MAIN]\nYes=Ja\nNo=Nein\n")));
    QVERIFY(writeBytes(path(QStringLiteral("partial.ini")), utf8("[INFO]\nLangName_InEnglish=Partial\n[MAIN]\nYes=Tak\n")));
    TAppStrings s;
    s.LoadFromFile(path(QStringLiteral("de.ini")));
    // SetEN between the loads is what makes keys absent from the second file show English again.
    s.SetEN();
    s.LoadFromFile(path(QStringLiteral("partial.ini")));
    QCOMPARE(s.Main.Yes, QStringLiteral("Tak"));
    QCOMPARE(s.Main.No, QStringLiteral("No"));
}

// Section and key names match in any letter case, blanks around names, inside brackets and around
// values are trimmed, and a lone CR ends a line.
void TestAppStrings::namesMatchInAnyCase_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("lower section") << QByteArray("[main]\nYes=Tak\n");
    QTest::newRow("upper key") << QByteArray("[MAIN]\nYES=Tak\n");
    QTest::newRow("mixed both") << QByteArray("[mAiN]\nyEs=Tak\n");
    QTest::newRow("blanks around") << QByteArray("  [ MAIN ]  \n   Yes   =    Tak   \n");
    QTest::newRow("CR only") << QByteArray("[MAIN]\rYes=Tak\r");
}

void TestAppStrings::namesMatchInAnyCase()
{
    QFETCH(QByteArray, content);
    QVERIFY(writeBytes(path(QStringLiteral("case.ini")), content));
    TAppStrings s;
    s.LoadFromFile(path(QStringLiteral("case.ini")));
    QCOMPARE(s.Main.Yes, QStringLiteral("Tak"));
    // Only Yes is in the file, so No must stay English.
    QCOMPARE(s.Main.No, QStringLiteral("No"));
}

// Each of the three exception keys fills its differently named member.
void TestAppStrings::exceptionKeysFillTheirMembers()
{
    QVERIFY(writeBytes(path(QStringLiteral("exc.ini")),
                       utf8("[MAIN]\nchKeepFileDates=A\nKeepFileDates=B\nactSetDefaultEncoderSettings=C\n")));
    TAppStrings s;
    s.LoadFromFile(path(QStringLiteral("exc.ini")));
    QCOMPARE(s.Main.chKeepDates, QStringLiteral("A"));
    QCOMPARE(s.Main.KeepDates, QStringLiteral("B"));
    QCOMPARE(s.Main.btnSetDefaultEncoderSettings, QStringLiteral("C"));
}

// Writing the member names as keys changes nothing, because only key names are looked up.
void TestAppStrings::memberNamesOfExceptionsAreNotKeys()
{
    QVERIFY(writeBytes(path(QStringLiteral("members.ini")),
                       utf8("[MAIN]\nchKeepDates=A\nKeepDates=B\nbtnSetDefaultEncoderSettings=C\n")));
    TAppStrings s;
    s.LoadFromFile(path(QStringLiteral("members.ini")));
    const TAppStrings en;
    QCOMPARE(s.Main.chKeepDates, en.Main.chKeepDates);
    QCOMPARE(s.Main.KeepDates, en.Main.KeepDates);
    QCOMPARE(s.Main.btnSetDefaultEncoderSettings, en.Main.btnSetDefaultEncoderSettings);
}

// The two MAIN built-in members and actClose in ToolsInfo and CheckUpdate are built-in only and
// must be left alone even when the file names them.
void TestAppStrings::builtinOnlyMembersAreNotRead()
{
    QVERIFY(writeBytes(path(QStringLiteral("builtin.ini")),
                       utf8("[MAIN]\nUAuto=AUTOMAT\nbtnFacebook=FB\n"
                            "[ToolsInfo]\nCaption=Narzedzia\nactClose=Zamknij\n"
                            "[CheckUpdate]\nactClose=Zamknij\nCheckNow=Sprawdz\n"
                            "[Errors]\nactClose=Zamknij E\n[FileInfo]\nactClose=Zamknij F\n")));
    TAppStrings s;
    s.LoadFromFile(path(QStringLiteral("builtin.ini")));
    QCOMPARE(s.Main.UAuto, QStringLiteral("AUTO"));
    QCOMPARE(s.Main.btnFacebook, QStringLiteral("Facebook"));
    QCOMPARE(s.ToolsInfo.actClose, QStringLiteral("Close"));
    QCOMPARE(s.CheckUpdate.actClose, QStringLiteral("Close"));
    // Their neighbours and the keyed members of the same name are read.
    QCOMPARE(s.ToolsInfo.Caption, QStringLiteral("Narzedzia"));
    QCOMPARE(s.CheckUpdate.CheckNow, QStringLiteral("Sprawdz"));
    QCOMPARE(s.Errors.actClose, QStringLiteral("Zamknij E"));
    QCOMPARE(s.FileInfo.actClose, QStringLiteral("Zamknij F"));
}

// Unlike other members, the language name comes only from INFO/LangName_InEnglish and becomes
// empty when a readable file lacks that key, so four of the five rows expect an empty name.
void TestAppStrings::languageName_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("languageName");
    QTest::newRow("named") << QByteArray("[INFO]\nLangName_InEnglish=Polish\n") << QStringLiteral("Polish");
    QTest::newRow("no INFO") << QByteArray("[MAIN]\nYes=Tak\n") << QString();
    QTest::newRow("INFO without the key") << QByteArray("[INFO]\nLangName_Native=Polski\n") << QString();
    QTest::newRow("empty file") << QByteArray() << QString();
    // Outside INFO the key is just an unknown MAIN key, so the name is still cleared.
    QTest::newRow("name in other section") << QByteArray("[MAIN]\nLangName_InEnglish=Polish\n") << QString();
}

void TestAppStrings::languageName()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, languageName);
    QVERIFY(writeBytes(path(QStringLiteral("name.ini")), content));
    TAppStrings s;
    // The default name is English, so an empty result shows that the load cleared it.
    QCOMPARE(s.LanguageName, QStringLiteral("English"));
    s.LoadFromFile(path(QStringLiteral("name.ini")));
    QCOMPARE(s.LanguageName, languageName);
}

// A path that does not exist, a folder or an empty path must change nothing, not even the language
// name that a readable file without INFO would clear.
void TestAppStrings::missingFileOrFolderChangesNothing()
{
    TAppStrings s;
    fillWithSentinels(s);
    const TAppStrings before = s;
    s.LoadFromFile(path(QStringLiteral("does-not-exist.ini")));
    QVERIFY(s == before);
    s.LoadFromFile(m_dir.path()); // a folder is no language file
    QVERIFY(s == before);
    s.LoadFromFile(QString());
    QVERIFY(s == before);
}

void TestAppStrings::everyKeyIsRead()
{
    // A file that gives every key its own text, written by hand rather than by the
    // table's writer, so a reader that skipped or mixed up keys shows here.
    QByteArray content = "[INFO]\r\nLangName_InEnglish=Every\r\n";
    // INFO is written above with its own value, so the loop skips it.
    for (const SectionKeys &sk : expectedKeys()) {
        if (QByteArray(sk.section) == "INFO")
            continue;
        // Each value is Section.key, so a key read into another section's member, or into the
        // wrong member of the right section, shows as a mismatch.
        content += QByteArray("[") + sk.section + "]\r\n";
        for (const char *k : sk.keys)
            content += QByteArray(k) + "=" + sk.section + "." + k + "\r\n";
    }
    QVERIFY(writeBytes(path(QStringLiteral("every.ini")), content));

    TAppStrings s;
    s.LoadFromFile(path(QStringLiteral("every.ini")));
    QCOMPARE(s.LanguageName, QStringLiteral("Every"));
    // subspan(1) leaves out the INFO entry, whose value is the language name checked just above.
    for (const TAppStringEntry &e : TAppStrings::keyedEntries().subspan(1))
        QCOMPARE(e.value(s), QLatin1String(e.section) + QLatin1Char('.') + QLatin1String(e.key));
    // Spot checks through the members themselves.
    QCOMPARE(s.Main.chKeepDates, QStringLiteral("MAIN.chKeepFileDates"));
    // colNo exists in both DirectoryList and MAIN; each must get its own section's text.
    QCOMPARE(s.DirectoryList.colNo, QStringLiteral("DirectoryList.colNo"));
    QCOMPARE(s.Main.colNo, QStringLiteral("MAIN.colNo"));
    QCOMPARE(s.CheckUpdate.CannotCheck, QStringLiteral("CheckUpdate.CannotCheck"));
    QCOMPARE(s.Main.lblAudioResampler, QStringLiteral("MAIN.lblAudioResampler"));
}

// Escapes are kept as written, so backslash and n stay two characters. A value runs from the first
// '=' to the end of the line, so later '=' signs belong to it, and an empty value replaces the
// English text with an empty one.
void TestAppStrings::textsAreStoredAsWritten()
{
    QVERIFY(writeBytes(path(QStringLiteral("esc.ini")),
                       utf8("[MAIN]\nDeleteUnfinished=Przerwano.\\n\\nUsun%s\\t?\nYes=a=b=c\nNo=\n")));
    TAppStrings s;
    s.LoadFromFile(path(QStringLiteral("esc.ini")));
    // The value keeps %s and the escapes unexpanded; expanding them is left to whoever formats the
    // text.
    QCOMPARE(s.Main.DeleteUnfinished, QStringLiteral("Przerwano.\\n\\nUsun%s\\t?"));
    QCOMPARE(s.Main.Yes, QStringLiteral("a=b=c"));
    // A key that is present but empty is an empty text.
    QCOMPARE(s.Main.No, QString());
}

// Columns: the file's bytes, then the expected Yes, No and language name after loading it.
void TestAppStrings::badFilesLoadWhatTheyCan_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("yes");      // expected Main.Yes
    QTest::addColumn<QString>("no");       // expected Main.No
    QTest::addColumn<QString>("language"); // expected LanguageName

    // A fixed seed, so the 64 KiB of random bytes are the same on every run and a failure can be
    // repeated.
    QRandomGenerator rng(20240611);
    QByteArray garbage(64 * 1024, '\0');
    for (char &c : garbage)
        c = char(rng.bounded(256));
    // Nothing is read: Yes and No stay English, but the name is empty, as for any readable file
    // lacking INFO.
    QTest::newRow("binary garbage") << garbage << QStringLiteral("Yes") << QStringLiteral("No") << QString();
    // A valid section between two 5000-byte slices of garbage is still found once a line break
    // precedes it.
    QTest::newRow("garbage around a section")
        << garbage.left(5000) + "\n[MAIN]\nYes=Tak\n" + garbage.mid(5000, 5000) << QStringLiteral("Tak")
        << QStringLiteral("No") << QString();

    // The same content with non-ASCII letters, encoded below as UTF-16LE, UTF-16BE and UTF-8, each
    // starting with a byte-order mark; all three must give the same texts.
    const QString polish = QStringLiteral("[INFO]\r\nLangName_InEnglish=Polish\r\n[MAIN]\r\nYes=Tak\r\n"
                                          "No=Za\u017C\u00F3\u0142\u0107\r\n");
    const QString expectedNo = QStringLiteral("Za\u017C\u00F3\u0142\u0107");
    QStringEncoder le(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    QStringEncoder be(QStringEncoder::Utf16BE, QStringEncoder::Flag::WriteBom);
    QStringEncoder u8(QStringEncoder::Utf8, QStringEncoder::Flag::WriteBom);
    QTest::newRow("UTF-16LE with mark") << QByteArray(le(polish)) << QStringLiteral("Tak") << expectedNo
                                        << QStringLiteral("Polish");
    QTest::newRow("UTF-16BE with mark") << QByteArray(be(polish)) << QStringLiteral("Tak") << expectedNo
                                        << QStringLiteral("Polish");
    QTest::newRow("UTF-8 with mark") << QByteArray(u8(polish)) << QStringLiteral("Tak") << expectedNo
                                     << QStringLiteral("Polish");

    // A fresh encoder is used, so the mark is written again. The text ends in the last letter, CR
    // and LF: three UTF-16 units, six bytes. Cutting five bytes leaves one byte of that letter,
    // which is dropped, so No loses its last letter.
    QByteArray utf16 = QByteArray(QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom)(polish));
    // The incomplete last character is dropped, the rest of the line is kept.
    QTest::newRow("UTF-16 cut in a character") << utf16.left(utf16.size() - 5) << QStringLiteral("Tak")
                                                << QStringLiteral("Za\u017C\u00F3\u0142") << QStringLiteral("Polish");
    // A UTF-8 copy without a mark; the +1 below keeps only the lead byte of the last letter, so
    // the file ends inside that character and also loses its final line break.
    const QByteArray u8Bytes = polish.toUtf8();
    // Cut inside the two bytes of the last letter.
    const qsizetype cut = u8Bytes.lastIndexOf("\xC4\x87") + 1;
    QTest::newRow("UTF-8 cut in a character") << u8Bytes.left(cut) << QStringLiteral("Tak")
                                              << QStringLiteral("Za\u017C\u00F3\u0142") << QStringLiteral("Polish");
    // A section header cut short is ignored, and the MAIN value before it stays read.
    QTest::newRow("cut in a section name") << QByteArray("[MAIN]\nYes=Tak\n[Prog") << QStringLiteral("Tak")
                                           << QStringLiteral("No") << QString();
    // A trailing key name with no '=' is not read.
    QTest::newRow("cut after a key name") << QByteArray("[MAIN]\nYes=Tak\nNo") << QStringLiteral("Tak")
                                          << QStringLiteral("No") << QString();

    // 8 MiB of x with no line break, used once as a line without '=' that must be skipped and once
    // as a value that must be read in full.
    QByteArray hugeLine(8 * 1024 * 1024, 'x');
    QTest::newRow("huge line without =") << hugeLine + "\n[MAIN]\nYes=Tak\n" << QStringLiteral("Tak")
                                         << QStringLiteral("No") << QString();
    QTest::newRow("huge value") << QByteArray("[MAIN]\nNo=") + hugeLine + "\nYes=Tak\n" << QStringLiteral("Tak")
                                << QString(hugeLine.size(), QLatin1Char('x')) << QString();
    // Lines without '=', a line with an empty key, and lone brackets are skipped without leaving
    // MAIN, so No=Nie is still read there, while "Yes" alone does not set Yes.
    QTest::newRow("lines without =")
        << QByteArray("[MAIN]\nYes\nJust a line of text\n=Nie\n[\n]\nNo=Nie\n") << QStringLiteral("Yes")
        << QStringLiteral("Nie") << QString();
    // Keys before any section header belong to no section and are not read, not even the language
    // name.
    QTest::newRow("keys before any section") << QByteArray("Yes=Tak\nLangName_InEnglish=Polish\n")
                                             << QStringLiteral("Yes") << QStringLiteral("No") << QString();
    // 26 counts every byte: 7 for the header, 8 for Yes=Tak, 4 for three NULs and a line break,
    // and 7 for No=Nie; without it the array would end at the first NUL. The NUL line must not
    // stop reading.
    QTest::newRow("NUL bytes") << QByteArray("[MAIN]\nYes=Tak\n\0\0\0\nNo=Nie\n", 26) << QStringLiteral("Tak")
                               << QStringLiteral("Nie") << QString();
    // The first Yes wins over the later one, and the repeated section in another letter case adds
    // its key to MAIN.
    QTest::newRow("duplicated key, first wins") << QByteArray("[MAIN]\nYes=Tak\nYes=Nie\n[main]\nNo=Nie\n")
                                                << QStringLiteral("Tak") << QStringLiteral("Nie") << QString();
}

void TestAppStrings::badFilesLoadWhatTheyCan()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, yes);
    QFETCH(QString, no);
    QFETCH(QString, language);
    // All rows share bad.ini; writeBytes truncates it each time.
    QVERIFY(writeBytes(path(QStringLiteral("bad.ini")), content));
    TAppStrings s;
    s.LoadFromFile(path(QStringLiteral("bad.ini")));
    QCOMPARE(s.Main.Yes, yes);
    QCOMPARE(s.Main.No, no);
    QCOMPARE(s.LanguageName, language);
    // Texts the file does not name stay English.
    QCOMPARE(s.Progress.Caption, QStringLiteral("Conversion"));
    QCOMPARE(s.CheckUpdate.NoUpdates, QStringLiteral("No updates available.\\nYou have the latest version."));
}

void TestAppStrings::enormousFileLoadsItsHead()
{
    // Larger than the reader's cap: what lies within the cap is read, the rest ignored.
    const QString name = path(QStringLiteral("enormous.ini"));
    {
        QFile f(name);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(f.write("[INFO]\nLangName_InEnglish=Huge\n[MAIN]\nYes=Tak\n") > 0);
        // The file grows to 16 MiB past TIniFile::MaxFileSize, so what is written next lies beyond
        // the reader's cap.
        QVERIFY(f.resize(TIniFile::MaxFileSize + 16 * 1024 * 1024)); // sparse: no real disk use
        // Writing continues at the new end, so the trailing MAIN section sits past the cap.
        QVERIFY(f.seek(f.size()));
        QVERIFY(f.write("\n[MAIN]\nNo=Nie\n") > 0);
    }
    TAppStrings s;
    s.LoadFromFile(name);
    QCOMPARE(s.LanguageName, QStringLiteral("Huge"));
    QCOMPARE(s.Main.Yes, QStringLiteral("Tak"));
    // That section lies past the cap, so No stays English while the values at the head are read.
    QCOMPARE(s.Main.No, QStringLiteral("No"));
    // Removed at once rather than left for the temporary directory's cleanup.
    QFile::remove(name);
}

void TestAppStrings::writerRoundTrip()
{
    // Every keyed member gets a unique text with characters an INI writer could spoil: a non-ASCII
    // letter, %s, backslash escapes, quotes, brackets, ';', '=' and inner blanks.
    TAppStrings original;
    original.LanguageName = QStringLiteral("Testish");
    int n = 0;
    // subspan(1) skips INFO, whose value is the LanguageName set above; n makes every text
    // distinct.
    for (const TAppStringEntry &e : TAppStrings::keyedEntries().subspan(1))
        e.value(original) = QStringLiteral("\u0141%1 %s\\n\\t \"%2\" [x] ; = %3")
                                .arg(QLatin1String(e.member))
                                .arg(++n)
                                .arg(QLatin1String(e.section));
    const QString file = path(QStringLiteral("written.ini"));
    QVERIFY(original.SaveToFile(file));

    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The writer must start the file with a UTF-8 byte-order mark.
    QVERIFY(f.read(3) == QByteArray("\xEF\xBB\xBF"));
    f.close();

    TAppStrings loaded;
    loaded.LoadFromFile(file);
    // Every member read back must equal what was written; the built-in ones match because both
    // objects keep their defaults.
    QVERIFY(loaded == original);

    // Reading through TIniFile shows that the writer also stores the language name under
    // LangName_Native.
    const TIniFile ini(file);
    QCOMPARE(ini.readString(QStringLiteral("INFO"), QStringLiteral("LangName_InEnglish")), QStringLiteral("Testish"));
    QCOMPARE(ini.readString(QStringLiteral("INFO"), QStringLiteral("LangName_Native")), QStringLiteral("Testish"));
}

// WAVELORE_BUILD_DIR names the build directory holding the generated lang/English.ini; the test
// fails if the variable is unset or the file is absent.
void TestAppStrings::generatedEnglishIniRoundTrips()
{
    const QString buildDir = qEnvironmentVariable("WAVELORE_BUILD_DIR");
    QVERIFY2(!buildDir.isEmpty(), "WAVELORE_BUILD_DIR is not set");
    const QString file = buildDir + QStringLiteral("/lang/English.ini");
    QVERIFY2(QFileInfo(file).isFile(), qPrintable(file + QStringLiteral(" was not generated")));

    TAppStrings s;
    fillWithSentinels(s);
    // Loaded over sentinels, so each keyed member must get its English text from the file itself,
    // while built-in-only members keep their sentinels because they are never read.
    s.LoadFromFile(file);
    QCOMPARE(s.LanguageName, QStringLiteral("English"));
    for (const TAppStringEntry &e : TAppStrings::keyedEntries())
        QCOMPARE(e.value(s), QString::fromUtf8(e.english));
    for (const TAppStringEntry &e : TAppStrings::builtinOnlyEntries())
        QCOMPARE(e.value(s), QStringLiteral("#sentinel ") + QLatin1String(e.member));

    // A translator's template: every section and key, nothing else.
    const TIniFile ini(file);
    // The file must hold exactly the expected sections and keys, in the expected order.
    QStringList sections;
    for (const SectionKeys &sk : expectedKeys())
        sections << QLatin1String(sk.section);
    QCOMPARE(ini.sections(), sections);
    for (const SectionKeys &sk : expectedKeys()) {
        QStringList keys;
        for (const char *k : sk.keys)
            keys << QLatin1String(k);
        // LangName_Native follows the table's INFO key and is the only key in the file that the
        // table lacks.
        if (QByteArray(sk.section) == "INFO")
            keys << QStringLiteral("LangName_Native");
        QCOMPARE(ini.keys(QLatin1String(sk.section)), keys);
    }
    QCOMPARE(ini.readString(QStringLiteral("INFO"), QStringLiteral("LangName_Native")), QStringLiteral("English"));

    // SetEN followed by this load must still equal a default object, so the file holds nothing but
    // the English texts.
    TAppStrings fresh;
    fresh.SetEN();
    fresh.LoadFromFile(file);
    QVERIFY(fresh == TAppStrings());
}

QTEST_GUILESS_MAIN(TestAppStrings)
#include "tst_i18n_appstrings.moc"
