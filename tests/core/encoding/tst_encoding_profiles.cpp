// Encoder profiles: the file format, the load rules, the profile list and the shipped profiles.

#include "EncodingTestUtil.h"

#include "core/base/IniFile.h"
#include "core/encoding/AudioParams.h"
#include "core/encoding/FFmpegEncoders.h"
#include "core/encoding/OutputFormats.h"
#include "core/encoding/Profiles.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Looks a field up in the "name=value" lines that TestUtil::describe gives and returns the text
// after the first '='. Matching on field plus '=' keeps "Mp3LowpassFilter" from matching
// "Mp3LowpassFilterEnabled". An unknown field gives a marker text that names the field, so a
// QCOMPARE against it fails and shows which name was asked for.
QString fieldValue(const EncoderSettings &s, const QString &field)
{
    for (const QString &line : TestUtil::describe(s))
        if (line.startsWith(field + QLatin1Char('=')))
            return line.mid(field.size() + 1);
    return QStringLiteral("<no such field %1>").arg(field);
}

// A state far from the defaults, so that "unchanged" is visible.
EncoderSettings baseline()
{
    // Starts from a default-constructed state; only the keys listed below are moved.
    EncoderSettings s;
    // Several loadRules rows depend on these exact values. The "keeps the setting" rows expect
    // Mp3LowpassFilter 15000, WavPackBlockSize 512 and Mp3LowpassFilterEnabled 1, and the
    // wrong-section row expects Mp3Preset 5. Changing a value here means changing those rows with
    // it.
    TestUtil::apply(s, QStringLiteral(
                           "OutputFormat=12;AudioBitrate=256;AudioSampling=32000;Mp3Preset=5;OggPreset=2;AacFdkPreset=1;"
                           "OpusBitrateMode=2;WavPackCompressionLevel=4;ParamOrder=3;Mp3BitrateMode=1;"
                           "FlacPredictionOrderMin=7;FlacPartitionOrderMax=4;FlacLpcPrecision=6;OpusAlgoComplexity=4;"
                           "AacFFmpegEncodingMethod=2;AacFFmpegQuality=9;AudioChannels=3;Mp3LowpassFilter=15000;"
                           "AacFdkLowpassFilter=12000;OggMinBitrate=64;OggMaxBitrate=256;OpusPacketLoss=7;FlacLpcPasses=4;"
                           "WavPackBlockSize=512;TimeStartH=2;TimeStartMs=5;TimeEndM=3;Volume=90;Mp3StereoMode=1;"
                           "WavPackStereoMode=1;WavPackSampleFormat=2;AlacSampleFormat=1;AacEncoder=1;WavCodec=3;"
                           "AudioResampler=1;Mp3LowpassFilterEnabled=1;TimeStart=1"));
    return s;
}

// Everything a loaded profile may hold: values their lists have a row for, numbers
// inside their boxes.
void verifyUsable(const EncoderSettings &s)
{
    // The output format must be one that IsValidOutputFormat accepts before any codec fields are
    // looked at.
    QVERIFY(IsValidOutputFormat(s.OutputFormat));
    // Each script field with a row list must hold, as text read as an integer, an index from 0 up
    // to the list's size minus one.
    for (const TestUtil::TScriptField &f : TestUtil::scriptFields()) {
        // Fields without a row list are plain numbers or strings, and the range table below covers
        // the numeric ones.
        if (!f.rows)
            continue;
        // fieldText gives the stored text, and toInt turns anything that is not a number into 0,
        // which is always a valid row.
        const int row = TestUtil::fieldText(s, f).toInt();
        // The field name is the failure message, so a bad row tells which key was loaded out of
        // range.
        QVERIFY2(row >= 0 && row < SettingListSize(*f.rows), f.name);
    }
    // Pairs each numeric setting with the range its box allows. Both ends of each range count as
    // inside, as the checks below use <= and >=.
    const QList<QPair<int, TIntRange>> numbers = {
        {s.Mp3.LowpassFilter, LowpassRangeWide}, {s.Vorbis.LowpassFilter, LowpassRangeWide},
        {s.Aac.FdkLowpassFilter, LowpassRangeAac}, {s.Aac.FFmpegLowpassFilter, LowpassRangeAac},
        {s.Vorbis.MinBitrate, OggBitrateRange}, {s.Vorbis.MaxBitrate, OggBitrateRange}, {s.Opus.PacketLoss, OpusPacketLossRange},
        {s.Flac.LpcPasses, FlacLpcPassesRange}, {s.WavPack.BlockSize, WavPackBlockSizeRange}, {s.Audio.Volume, VolumeRange},
        {s.Additional.TimeStartH, HoursRange}, {s.Additional.TimeStartM, MinutesRange}, {s.Additional.TimeStartS, SecondsRange},
        {s.Additional.TimeStartMs, MillisecondsRange}, {s.Additional.TimeEndH, HoursRange}, {s.Additional.TimeEndM, MinutesRange},
        {s.Additional.TimeEndS, SecondsRange}, {s.Additional.TimeEndMs, MillisecondsRange}};
    // The failing value is printed, since the pair carries no name.
    for (const auto &n : numbers)
        QVERIFY2(n.first >= n.second.Min && n.first <= n.second.Max, qPrintable(QString::number(n.first)));
}

} // namespace

// Each test slot works in a fresh temporary directory made by init, which Qt Test calls before
// each test function. Data-driven slots get their rows from the matching _data slot. The
// shipped-profile slots also read files from the source tree named by an environment variable.
class TestProfiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Replaces the temporary directory, so files written by an earlier test are not seen by the
    // next.
    void init();
    void roundTripEveryKey();
    void fileFormat();
    void saveKeepsForeignKeys();
    // Supplies the rows for rates: key text, current setting, expected setting and the expected
    // first list item.
    void rates_data();
    void rates();
    // Supplies one row per load rule: section, one "key=value" entry, the field to read back and
    // its expected text.
    void loadRules_data();
    void loadRules();
    void olderProfilesLoadLoudnessOff();
    void missingKeysAndSections();
    void memoSections();
    void saveOverLongMemos();
    void badProfiles_data();
    void badProfiles();
    void fdkRequestIsKept();
    void colorText_data();
    void colorText();
    void sortOrder_data();
    void sortOrder();
    void profileList();
    void shippedProfiles_data();
    void shippedProfiles();
    void everyShippedProfileRoundTrips();

private:
    // Writes raw bytes to a file under the temporary directory and returns its full path, or an
    // empty string if the file could not be opened.
    QString write(const QString &name, const QByteArray &bytes);
    // Held by pointer so that init can swap in a new directory. The old one is destroyed, and with
    // QTemporaryDir's default removal its files go with it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestProfiles::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // A directory that could not be created would make every later path wrong, so the test stops
    // here.
    QVERIFY(m_dir->isValid());
}

QString TestProfiles::write(const QString &name, const QByteArray &bytes)
{
    // The name may hold a subdirectory, as "sub/f.ini" does in profileList.
    const QString path = m_dir->path() + QLatin1Char('/') + name;
    // Creates any missing parent folders before opening the file.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // WriteOnly truncates an existing file, so names reused across data rows, such as "r.ini",
    // start empty each time.
    if (!f.open(QIODevice::WriteOnly))
        return {};
    // The QFile is closed by its destructor on return, so the bytes are on disk before the caller
    // loads the path.
    f.write(bytes);
    return path;
}

// Saves a state in which every stored key is non-default, loads it into a differently prepared
// state and expects the two to describe the same, apart from the listed exceptions.
void TestProfiles::roundTripEveryKey()
{
    // Every stored setting away from its default and from the target's value.
    EncoderSettings s;
    // Several values sit on the edge of their range: OggMaxBitrate 1439, FlacPredictionOrderMin
    // 33, WavPackBlockSize 131072, TimeStartH 24 and TimeStartMs 999. The loadRules rows show
    // these edges are kept, so the round trip does not clamp them. A '|' separates memo lines, as
    // the expected CL2 below shows.
    TestUtil::apply(s, QStringLiteral(
        "OutputFormat=6;AudioBitrate=100;AudioSampling=22050;AudioChannels=5;Volume=250;AudioResampler=1;"
        "Mp3BitrateMode=1;Mp3Preset=10;Mp3AlgoQuality=7;Mp3LowpassFilterEnabled=1;Mp3LowpassFilter=19990;"
        "Mp3StereoMode=2;Mp3BitReservoir=1;OggBitrateMode=2;OggPreset=11;OggLowpassFilterEnabled=1;"
        "OggLowpassFilter=31000;OggMinBitrate=9;OggMaxBitrate=1439;AacEncoder=1;AacFdkBitrateMode=1;AacFdkPreset=4;"
        "AacFdkProfile=5;AacFdkLowpassFilterEnabled=1;AacFdkLowpassFilter=19000;AacFFmpegEncodingMethod=3;"
        "AacFFmpegProfile=4;AacFFmpegQualityEnabled=1;AacFFmpegQuality=29;AacFFmpegLowpassFilterEnabled=1;"
        "AacFFmpegLowpassFilter=1010;OpusBitrateMode=0;OpusAlgoComplexity=11;OpusFrameDuration=6;OpusLowpassFilter=5;"
        "OpusTune=3;OpusPacketLossEnabled=1;OpusPacketLoss=100;FlacBitDepth=2;FlacCompressionLevel=13;"
        "FlacChannelModeEnabled=1;FlacChannelMode=3;FlacExactRice=2;FlacMultiDim=1;FlacLpcPrecision=15;FlacLpcType=4;"
        "FlacLpcPassesEnabled=1;FlacLpcPasses=32;FlacPredictionOrderMethod=5;FlacPredictionOrderEnabled=1;"
        "FlacPredictionOrderMin=33;FlacPredictionOrderMax=1;FlacPartitionOrderEnabled=1;FlacPartitionOrderMin=9;"
        "FlacPartitionOrderMax=2;WavPackStereoMode=2;WavPackCompressionLevel=0;WavPackBlockSizeEnabled=1;"
        "WavPackBlockSize=131072;WavPackSampleFormat=4;AlacSampleFormat=2;WavCodec=8;TimeStart=1;TimeStartH=24;"
        "TimeStartM=59;TimeStartS=58;TimeStartMs=999;TimeEnd=1;TimeEndH=1;TimeEndM=2;TimeEndS=3;TimeEndMs=4;"
        "ParamOrder=5;LoudnessMode=2;LoudnessTarget=-23.5;LoudnessTruePeak=-2;ReplayGainTags=1;"
        "UserParamsCL1=-map 0:a|# comment|;UserParamsCL2=-metadata title=\"a b\"|  x  "));
    // Kept elsewhere: the profile does not carry them.
    TestUtil::apply(s, QStringLiteral("AudioTrackNo=4;OggVorbisOutputExt=oga;AacExtractFormat=mka"));

    // The file does not exist yet, so SaveProfile writes it from scratch.
    const QString file = m_dir->path() + QStringLiteral("/all.ini");
    QVERIFY(SaveProfile(file, s));

    EncoderSettings loaded;
    // The target starts from SetDefaultParams(loaded, true), so any field the profile does not
    // carry ends up at that default. The expected values for track number, Vorbis extension and
    // extract format below are those defaults.
    SetDefaultParams(loaded, true);
    QVERIFY(LoadProfile(file, loaded));

    // The expected state starts as a copy of what was saved; only the fields the load is meant to
    // change are then overwritten.
    EncoderSettings expected = s;
    expected.Audio.TrackNo = 0;
    expected.Vorbis.OutputExt = QStringLiteral("ogg");
    expected.Extract.Format = QStringLiteral("m4a");
    // The two blanks around "x" are gone, while the quoted blank inside the first line is kept.
    expected.Additional.UserParamsCL2 = {QStringLiteral("-metadata title=\"a b\""), QStringLiteral("x")}; // trimmed on save
    // Rates the boxes lacked became their first numbers.
    expected.Audio.BitrateItems = QStringList{QStringLiteral("100")} + DefaultAudioBitrateItems();
    // 22050 is expected to be already in the default sampling list, so that list stays as it is.
    expected.Audio.SamplingItems = DefaultAudioSamplingItems();
    QCOMPARE(TestUtil::describe(loaded), TestUtil::describe(expected));
    // The save trimmed the memo lines of the settings themselves.
    QCOMPARE(s.Additional.UserParamsCL2, expected.Additional.UserParamsCL2);
}

// Checks the exact shape of a saved file: encoding, line ends, section and key order, the words
// written for defaults, and the memo line format and cap.
void TestProfiles::fileFormat()
{
    EncoderSettings s;
    // Covers three memo cases: padding that save trims, an empty line that must survive, and
    // brackets inside a value that must not confuse the bracket wrapping.
    s.Additional.UserParamsCL1 = {QStringLiteral("  -a  "), QString(), QStringLiteral("-b=[c]")};
    // 600 lines is more than the written cap, so the save must drop the last 100.
    for (int i = 0; i < 600; ++i)
        s.Additional.UserParamsCL2 << QStringLiteral("-l%1").arg(i);
    const QString file = m_dir->path() + QStringLiteral("/f.ini");
    QVERIFY(SaveProfile(file, s));

    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The file begins with a UTF-8 byte order mark, then the MAIN section with the program's name
    // and version.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF[MAIN]\r\nAppName=Wavelore\r\nAppVer=2.11\r\n"));
    // Every '\n' in the file is part of a "\r\n", so no bare line feeds are written.
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));

    const TIniFile ini(file);
    // Sections are written in this fixed order, with the two memo sections before ADDITIONAL.
    QCOMPARE(ini.sections(), (QStringList{QStringLiteral("MAIN"), QStringLiteral("AUDIO"), QStringLiteral("ADDITIONAL_CL1"),
                                          QStringLiteral("ADDITIONAL_CL2"), QStringLiteral("ADDITIONAL")}));
    const QStringList audioKeys = QStringLiteral(
        "OutputFormat AudioBitrate Mp3BitrateMode Mp3Preset Mp3AlgoQuality Mp3LowpassFilterEnabled Mp3LowpassFilter "
        "Mp3StereoMode Mp3BitReservoir OggBitrateMode OggPreset OggLowpassFilterEnabled OggLowpassFilter OggMinBitrate "
        "OggMaxBitrate AacEncoder AacFdkBitrateMode AacFdkPreset AacFdkProfile AacFdkLowpassFilterEnabled "
        "AacFdkLowpassFilter AacFFmpegEncodingMethod AacFFmpegQualityEnabled AacFFmpegQuality AacFFmpegProfile "
        "AacFFmpegLowpassFilterEnabled AacFFmpegLowpassFilter OpusBitrateMode OpusAlgoComplexity OpusFrameDuration "
        "OpusLowpassFilter OpusTune OpusPacketLossEnabled OpusPacketLoss FlacBitDepth FlacCompressionLevel "
        "FlacChannelModeEnabled FlacChannelMode FlacExactRice FlacMultiDim FlacLpcPrecision FlacLpcType "
        "FlacLpcPassesEnabled FlacLpcPasses FlacPredictionOrderEnabled FlacPredictionOrderMethod FlacPredictionOrderMin "
        "FlacPredictionOrderMax FlacPartitionOrderEnabled FlacPartitionOrderMin FlacPartitionOrderMax WavPackStereoMode "
        "WavPackCompressionLevel WavPackBlockSizeEnabled WavPackBlockSize WavPackSampleFormat AlacSampleFormat WavCodec "
        "AudioSampling AudioChannels Volume AudioResampler").split(QLatin1Char(' '));
    // The AUDIO keys are compared as an ordered list, so adding a key or moving one changes the
    // expected file format.
    QCOMPARE(ini.keys(QStringLiteral("AUDIO")), audioKeys);
    QCOMPARE(ini.keys(QStringLiteral("ADDITIONAL")),
             QStringLiteral("ParamOrder TimeStart TimeStartH TimeStartM TimeStartS TimeStartMs TimeEnd TimeEndH TimeEndM "
                            "TimeEndS TimeEndMs LoudnessMode LoudnessTarget LoudnessTruePeak ReplayGainTags")
                 .split(QLatin1Char(' ')));
    // Default loudness settings are written as mode 0, target -18 and true peak -1.
    QCOMPARE(ini.readString(QStringLiteral("ADDITIONAL"), QStringLiteral("LoudnessMode")), QStringLiteral("0"));
    QCOMPARE(ini.readString(QStringLiteral("ADDITIONAL"), QStringLiteral("LoudnessTarget")), QStringLiteral("-18"));
    QCOMPARE(ini.readString(QStringLiteral("ADDITIONAL"), QStringLiteral("LoudnessTruePeak")), QStringLiteral("-1"));

    // Words and empties as written for the default settings.
    QCOMPARE(ini.readString(QStringLiteral("AUDIO"), QStringLiteral("OutputFormat")), QStringLiteral("MP3"));
    // An empty AudioBitrate is how "Auto" is stored; the rates rows read it back as Auto.
    QCOMPARE(ini.readString(QStringLiteral("AUDIO"), QStringLiteral("AudioBitrate")), QString());
    // Some index keys are stored as words rather than row numbers. Mp3StereoMode, AacEncoder and
    // WavCodec are written as words here, and OutputFormat as a format name.
    QCOMPARE(ini.readString(QStringLiteral("AUDIO"), QStringLiteral("Mp3StereoMode")), QStringLiteral("Auto"));
    QCOMPARE(ini.readString(QStringLiteral("AUDIO"), QStringLiteral("AacEncoder")), QStringLiteral("fdk"));
    QCOMPARE(ini.readString(QStringLiteral("AUDIO"), QStringLiteral("WavCodec")), QStringLiteral("Auto"));
    // The default resampler is written as an empty value, which the "resampler empty" load row
    // reads as row 0.
    QCOMPARE(ini.readString(QStringLiteral("AUDIO"), QStringLiteral("AudioResampler")), QString());
    QCOMPARE(ini.readString(QStringLiteral("AUDIO"), QStringLiteral("Mp3LowpassFilterEnabled")), QStringLiteral("0"));

    // Memo lines: trimmed, bracketed, numbered with three digits, at most 500.
    QCOMPARE(ini.keys(QStringLiteral("ADDITIONAL_CL1")),
             (QStringList{QStringLiteral("Line_001"), QStringLiteral("Line_002"), QStringLiteral("Line_003")}));
    // Each memo line is wrapped in one pair of brackets after trimming, so "  -a  " becomes
    // "[-a]".
    QCOMPARE(ini.readString(QStringLiteral("ADDITIONAL_CL1"), QStringLiteral("Line_001")), QStringLiteral("[-a]"));
    // An empty line still gets a key and "[]", keeping the line count and positions.
    QCOMPARE(ini.readString(QStringLiteral("ADDITIONAL_CL1"), QStringLiteral("Line_002")), QStringLiteral("[]"));
    // Inner brackets stay as written; only the outer pair is added.
    QCOMPARE(ini.readString(QStringLiteral("ADDITIONAL_CL1"), QStringLiteral("Line_003")), QStringLiteral("[-b=[c]]"));
    // Only the first MaxProfileMemoLines of the 600 lines are written, numbered up to Line_500.
    QCOMPARE(ini.keys(QStringLiteral("ADDITIONAL_CL2")).size(), MaxProfileMemoLines);
    QCOMPARE(ini.keys(QStringLiteral("ADDITIONAL_CL2")).last(), QStringLiteral("Line_500"));

    EncoderSettings back;
    QVERIFY(LoadProfile(file, back));
    // Loading strips the outer brackets, so the trimmed lines and the empty middle line come back.
    QCOMPARE(back.Additional.UserParamsCL1, (QStringList{QStringLiteral("-a"), QString(), QStringLiteral("-b=[c]")}));
    // The 100 lines past the cap are lost in the save, so only the first 500 return.
    QCOMPARE(back.Additional.UserParamsCL2, s.Additional.UserParamsCL2.mid(0, 500));

    // Rewriting an existing profile writes the same bytes again.
    QVERIFY(SaveProfile(file, s));
    // A second QFile is opened because the first still holds the bytes read before the rewrite.
    QFile again(file);
    QVERIFY(again.open(QIODevice::ReadOnly));
    QCOMPARE(again.readAll(), bytes);
}

// Saving over an existing file replaces the keys the program owns and leaves all others, including
// whole unknown sections, in place.
void TestProfiles::saveKeepsForeignKeys()
{
    // The file mixes keys the program writes, like AppName and OutputFormat, with keys it does
    // not, like DisplayName, SortIndex, BgColor, MyOwnKey and the EXTRA section. It also holds two
    // old memo lines, to show the memo section is replaced.
    const QString file = write(QStringLiteral("p.ini"), "[MAIN]\r\nAppName=Old\r\nDisplayName=My profile\r\nSortIndex=7.5\r\n"
                                                        "BgColor=#102030\r\n[AUDIO]\r\nOutputFormat=FLAC\r\nMyOwnKey=1\r\n"
                                                        "[ADDITIONAL_CL1]\r\nLine_001=[old]\r\nLine_002=[older]\r\n"
                                                        "[EXTRA]\r\nx=y\r\n");
    EncoderSettings s;
    // One memo line in place of the file's two, so a merge would be visible as a leftover
    // Line_002.
    s.Additional.UserParamsCL1 = {QStringLiteral("new")};
    QVERIFY(SaveProfile(file, s));
    const TIniFile ini(file);
    // AppName is rewritten with the program's own name even though the file had another.
    QCOMPARE(ini.readString(QStringLiteral("MAIN"), QStringLiteral("AppName")), QStringLiteral("Wavelore"));
    QCOMPARE(ini.readString(QStringLiteral("MAIN"), QStringLiteral("DisplayName")), QStringLiteral("My profile"));
    QCOMPARE(ini.readString(QStringLiteral("MAIN"), QStringLiteral("SortIndex")), QStringLiteral("7.5"));
    QCOMPARE(ini.readString(QStringLiteral("AUDIO"), QStringLiteral("MyOwnKey")), QStringLiteral("1"));
    // A default-constructed state saves OutputFormat as MP3, replacing the FLAC in the file.
    QCOMPARE(ini.readString(QStringLiteral("AUDIO"), QStringLiteral("OutputFormat")), QStringLiteral("MP3"));
    QCOMPARE(ini.readString(QStringLiteral("EXTRA"), QStringLiteral("x")), QStringLiteral("y"));
    // The memo section is rewritten, not merged.
    QCOMPARE(ini.keys(QStringLiteral("ADDITIONAL_CL1")), QStringList{QStringLiteral("Line_001")});
    QCOMPARE(ini.readString(QStringLiteral("ADDITIONAL_CL1"), QStringLiteral("Line_001")), QStringLiteral("[new]"));

    // AP_AddProfile is expected to accept this file only because the save wrote the program's
    // AppName into it.
    QList<TProfileInfo> list;
    QVERIFY(AP_AddProfile(file, list)); // the save made it a profile of this program
}

void TestProfiles::rates_data()
{
    // A null QString, not an empty one, marks a row where the AudioBitrate key is left out of the
    // file altogether.
    QTest::addColumn<QString>("value"); // null: key missing
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("expected");
    // The expected first entry of the bitrate list after loading. It changes only when the loaded
    // number was not already listed.
    QTest::addColumn<QString>("firstItem");
    QTest::newRow("empty is auto") << "" << "320" << "Auto" << "8";
    QTest::newRow("listed rate") << "320" << "Auto" << "320" << "8";
    // 100 is not in the list, so it is put at the front and becomes the first item.
    QTest::newRow("unlisted rate is inserted") << "100" << "Auto" << "100" << "100";
    // All blanks are removed before reading, so " 1 2 8 " reads as 128.
    QTest::newRow("blanks removed") << " 1 2 8 " << "Auto" << "128" << "8";
    // Leading zeros are dropped, so "0096" is the listed rate 96.
    QTest::newRow("leading zeros") << "0096" << "Auto" << "96" << "8";
    // A word, a fraction or a number too large for 32 bits is not a rate, so the setting becomes
    // Auto whatever it was.
    QTest::newRow("word") << "fast" << "320" << "Auto" << "8";
    QTest::newRow("fraction") << "12.5" << "320" << "Auto" << "8";
    QTest::newRow("beyond 32 bits") << "99999999999" << "320" << "Auto" << "8";
    // A negative number is accepted as written and, being unlisted, goes to the front of the list.
    QTest::newRow("negative") << "-64" << "Auto" << "-64" << "-64";
    // With no key at all, a current setting that is a number is kept.
    QTest::newRow("missing key keeps a number") << QString() << "256" << "256" << "8";
    // With no key, a current setting that is not a number ("12a") becomes Auto.
    QTest::newRow("missing key with typed text") << QString() << "12a" << "Auto" << "8";
}

// Runs each rates row twice: once for AudioBitrate with the default auto text, and once for
// AudioSampling with a caller-supplied auto text.
void TestProfiles::rates()
{
    QFETCH(QString, value);
    QFETCH(QString, current);
    QFETCH(QString, expected);
    QFETCH(QString, firstItem);

    QByteArray text = "[AUDIO]\r\n";
    // Rows with a null value write only the section header, so the key is missing.
    if (!value.isNull())
        text += "AudioBitrate=" + value.toUtf8() + "\r\n";
    const QString file = write(QStringLiteral("r.ini"), text);
    EncoderSettings s;
    // The bitrate is set before loading, because the missing-key rows depend on what was there.
    s.Audio.Bitrate = current;
    QVERIFY(LoadProfile(file, s));
    QCOMPARE(s.Audio.Bitrate, expected);
    QCOMPARE(s.Audio.BitrateItems.first(), firstItem);
    // A loaded number appears exactly once in the list, so no duplicates are inserted. Auto never
    // appears in it.
    QCOMPARE(s.Audio.BitrateItems.count(expected), expected == QLatin1String("Auto") ? 0 : 1);

    // Sampling follows the same rule with its own list.
    const QString sfile = write(QStringLiteral("s.ini"), QByteArray(text).replace("AudioBitrate", "AudioSampling"));
    EncoderSettings t;
    t.Audio.Sampling = current;
    // The third argument is the text the load uses for an automatic rate.
    QVERIFY(LoadProfile(sfile, t, QStringLiteral("Automatisch")));
    // Wherever the bitrate row ended as Auto, sampling must end as the caller's auto text instead.
    QCOMPARE(t.Audio.Sampling, expected == QLatin1String("Auto") ? QStringLiteral("Automatisch") : expected);
}

void TestProfiles::loadRules_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");

    // Builds a row from C strings; the entry is taken as UTF-8, the other columns as Latin-1.
    const auto row = [](const char *name, const char *section, const char *entry, const char *field, const char *expected) {
        QTest::newRow(name) << QString::fromLatin1(section) << QString::fromUtf8(entry) << QString::fromLatin1(field)
                            << QString::fromLatin1(expected);
    };
    // Index keys: the list's range, else the key's fixed fallback.
    row("mp3 preset 42", "AUDIO", "Mp3Preset=42", "Mp3Preset", "3");
    // Out-of-range index values are not clamped. They fall back to a fixed value for that key,
    // here 3, whether they are too high or negative.
    row("mp3 preset -1", "AUDIO", "Mp3Preset=-1", "Mp3Preset", "3");
    row("mp3 preset 10", "AUDIO", "Mp3Preset=10", "Mp3Preset", "10");
    // A '$' prefix is read as hexadecimal, so "$A" is 10, which is in range and kept.
    row("mp3 preset in hex", "AUDIO", "Mp3Preset=$A", "Mp3Preset", "10");
    // The Ogg preset accepts 11 but not 12, which falls back to 6.
    row("ogg preset 12", "AUDIO", "OggPreset=12", "OggPreset", "6");
    row("ogg preset 11", "AUDIO", "OggPreset=11", "OggPreset", "11");
    row("fdk preset 5", "AUDIO", "AacFdkPreset=5", "AacFdkPreset", "3");
    row("opus mode 3", "AUDIO", "OpusBitrateMode=3", "OpusBitrateMode", "1");
    row("wavpack level 9", "AUDIO", "WavPackCompressionLevel=9", "WavPackCompressionLevel", "1");
    row("wavpack level 8", "AUDIO", "WavPackCompressionLevel=8", "WavPackCompressionLevel", "8");
    row("param order 6", "ADDITIONAL", "ParamOrder=6", "ParamOrder", "1");
    row("param order -1", "ADDITIONAL", "ParamOrder=-1", "ParamOrder", "1");
    row("param order 5", "ADDITIONAL", "ParamOrder=5", "ParamOrder", "5");
    row("mp3 mode 3", "AUDIO", "Mp3BitrateMode=3", "Mp3BitrateMode", "0");
    row("prediction min 34", "AUDIO", "FlacPredictionOrderMin=34", "FlacPredictionOrderMin", "0");
    row("prediction min 33", "AUDIO", "FlacPredictionOrderMin=33", "FlacPredictionOrderMin", "33");
    row("partition max 10", "AUDIO", "FlacPartitionOrderMax=10", "FlacPartitionOrderMax", "0");
    row("lpc precision 16", "AUDIO", "FlacLpcPrecision=16", "FlacLpcPrecision", "0");
    row("opus complexity 12", "AUDIO", "OpusAlgoComplexity=12", "OpusAlgoComplexity", "0");
    // A value far too large for the list also gets the fallback, here 0.
    row("reservoir 2000000000", "AUDIO", "Mp3BitReservoir=2000000000", "Mp3BitReservoir", "0");
    // Clamped index keys.
    row("aac method 9", "AUDIO", "AacFFmpegEncodingMethod=9", "AacFFmpegEncodingMethod", "3");
    row("aac method -2", "AUDIO", "AacFFmpegEncodingMethod=-2", "AacFFmpegEncodingMethod", "0");
    // The quality row list ends at 29, so 99 becomes 29.
    row("aac quality 99", "AUDIO", "AacFFmpegQuality=99", "AacFFmpegQuality", "29");
    row("aac quality -5", "AUDIO", "AacFFmpegQuality=-5", "AacFFmpegQuality", "0");
    // Channels are taken as written.
    row("channels 9", "AUDIO", "AudioChannels=9", "AudioChannels", "9");
    // Numbers are limited to their boxes.
    row("mp3 lowpass 100", "AUDIO", "Mp3LowpassFilter=100", "Mp3LowpassFilter", "1000");
    row("mp3 lowpass 99999", "AUDIO", "Mp3LowpassFilter=99999", "Mp3LowpassFilter", "32000");
    // The AAC lowpass range tops out at 20000, below the wide range's 32000.
    row("fdk lowpass 25000", "AUDIO", "AacFdkLowpassFilter=25000", "AacFdkLowpassFilter", "20000");
    row("ffmpeg lowpass 0", "AUDIO", "AacFFmpegLowpassFilter=0", "AacFFmpegLowpassFilter", "1000");
    row("ogg lowpass 32001", "AUDIO", "OggLowpassFilter=32001", "OggLowpassFilter", "32000");
    row("ogg min 2000", "AUDIO", "OggMinBitrate=2000", "OggMinBitrate", "1440");
    row("ogg max 1", "AUDIO", "OggMaxBitrate=1", "OggMaxBitrate", "8");
    row("packet loss -3", "AUDIO", "OpusPacketLoss=-3", "OpusPacketLoss", "0");
    row("lpc passes 0", "AUDIO", "FlacLpcPasses=0", "FlacLpcPasses", "1");
    row("block size 10", "AUDIO", "WavPackBlockSize=10", "WavPackBlockSize", "128");
    row("block size 999999", "AUDIO", "WavPackBlockSize=999999", "WavPackBlockSize", "131072");
    row("hours 25", "ADDITIONAL", "TimeStartH=25", "TimeStartH", "24");
    row("milliseconds 1000", "ADDITIONAL", "TimeStartMs=1000", "TimeStartMs", "999");
    row("minutes -1", "ADDITIONAL", "TimeEndM=-1", "TimeEndM", "0");
    // Even the smallest 32-bit value is clamped up to 0.
    row("seconds -2147483648", "ADDITIONAL", "TimeEndS=-2147483648", "TimeEndS", "0");
    // A number too large for 32 bits is not read at all, so the baseline value 15000 stays, rather
    // than being clamped.
    row("number beyond 32 bits keeps the setting", "AUDIO", "Mp3LowpassFilter=99999999999", "Mp3LowpassFilter", "15000");
    // A word is not read either, so the baseline block size 512 stays.
    row("number as a word keeps the setting", "AUDIO", "WavPackBlockSize=big", "WavPackBlockSize", "512");
    // Volume.
    row("volume 500", "AUDIO", "Volume=500", "Volume", "300");
    row("volume -10", "AUDIO", "Volume=-10", "Volume", "1");
    row("volume 0", "AUDIO", "Volume=0", "Volume", "1");
    row("volume 150", "AUDIO", "Volume=150", "Volume", "150");
    // Words.
    row("stereo word in small letters", "AUDIO", "Mp3StereoMode=jointstereo", "Mp3StereoMode", "2");
    row("stereo word in capitals", "AUDIO", "Mp3StereoMode=STEREO", "Mp3StereoMode", "1");
    row("unknown stereo word", "AUDIO", "Mp3StereoMode=mono", "Mp3StereoMode", "0");
    // Each key has its own word list: "Stereo" is row 2 for WavPack but would be row 1 for MP3.
    row("wavpack stereo", "AUDIO", "WavPackStereoMode=Stereo", "WavPackStereoMode", "2");
    row("wavpack joint stereo", "AUDIO", "WavPackStereoMode=JointStereo", "WavPackStereoMode", "1");
    row("wavpack sample format", "AUDIO", "WavPackSampleFormat=S32P", "WavPackSampleFormat", "3");
    row("alac sample format", "AUDIO", "AlacSampleFormat=s32p", "AlacSampleFormat", "2");
    // Sample format words are case-insensitive, and an unlisted word gives row 0.
    row("unknown sample format", "AUDIO", "AlacSampleFormat=s24", "AlacSampleFormat", "0");
    // Blanks around a word are trimmed before matching.
    row("aac encoder ffmpeg", "AUDIO", "AacEncoder= FFmpeg ", "AacEncoder", "1");
    row("aac encoder fdk", "AUDIO", "AacEncoder=fdk", "AacEncoder", "0");
    // Matching is on the whole word, so "libfdk" is unknown and gives row 0.
    row("aac encoder unknown", "AUDIO", "AacEncoder=libfdk", "AacEncoder", "0");
    row("wav codec in capitals", "AUDIO", "WavCodec=PCM_S24LE", "WavCodec", "2");
    row("wav codec unknown", "AUDIO", "WavCodec=pcm_alaw", "WavCodec", "0");
    row("wav codec auto", "AUDIO", "WavCodec=Auto", "WavCodec", "0");
    row("resampler sox", "AUDIO", "AudioResampler= SoX", "AudioResampler", "1");
    // "soxr" is not the word for row 1, so it gives row 0 just as an empty value does.
    row("resampler soxr", "AUDIO", "AudioResampler=soxr", "AudioResampler", "0");
    row("resampler empty", "AUDIO", "AudioResampler=", "AudioResampler", "0");
    // Formats.
    row("format m4a-aac", "AUDIO", "OutputFormat=m4a-aac", "OutputFormat", "2");
    row("format M4A AAC", "AUDIO", "OutputFormat=M4A AAC", "OutputFormat", "2");
    // An unknown format name gives format 0, replacing the baseline's 12.
    row("format unknown", "AUDIO", "OutputFormat=mp4", "OutputFormat", "0");
    row("format wv", "AUDIO", "OutputFormat=wv", "OutputFormat", "12");
    row("format pcm", "AUDIO", "OutputFormat=pcm", "OutputFormat", "13");
    row("format e.ac.3", "AUDIO", "OutputFormat=e.ac.3", "OutputFormat", "8");
    // Booleans are any integer.
    row("flag 5", "AUDIO", "Mp3LowpassFilterEnabled=5", "Mp3LowpassFilterEnabled", "1");
    row("flag 0", "AUDIO", "Mp3LowpassFilterEnabled=0", "Mp3LowpassFilterEnabled", "0");
    // A non-numeric flag is not read, so the baseline's 1 stays.
    row("flag word keeps the setting", "AUDIO", "Mp3LowpassFilterEnabled=yes", "Mp3LowpassFilterEnabled", "1");
    row("flag -1", "ADDITIONAL", "TimeEnd=-1", "TimeEnd", "1");
    // The section decides: the same key in the wrong section is not read.
    row("key in the wrong section", "ADDITIONAL", "Mp3Preset=0", "Mp3Preset", "5");
    // Section and key names match without regard to case.
    row("section name in small letters", "audio", "mp3preset=0", "Mp3Preset", "0");
    // Loudness keys: modes outside the list are Off, numbers are held in their range.
    row("loudness album", "ADDITIONAL", "LoudnessMode=2", "LoudnessMode", "2");
    // A loudness mode outside its list, or a word, gives Off (0).
    row("loudness mode 3", "ADDITIONAL", "LoudnessMode=3", "LoudnessMode", "0");
    row("loudness mode word", "ADDITIONAL", "LoudnessMode=album", "LoudnessMode", "0");
    row("target -23.5", "ADDITIONAL", "LoudnessTarget=-23.5", "LoudnessTarget", "-23.5");
    // Loudness numbers are held in range: -90 becomes -70, and a non-number gives the default -18.
    row("target below range", "ADDITIONAL", "LoudnessTarget=-90", "LoudnessTarget", "-70");
    row("target not a number", "ADDITIONAL", "LoudnessTarget=loud", "LoudnessTarget", "-18");
    // A true-peak ceiling above 0 is clamped to 0.
    row("ceiling above 0", "ADDITIONAL", "LoudnessTruePeak=3", "LoudnessTruePeak", "0");
    row("replaygain track", "ADDITIONAL", "ReplayGainTags=1", "ReplayGainTags", "1");
    // A negative replay-gain value gives 0.
    row("replaygain -1", "ADDITIONAL", "ReplayGainTags=-1", "ReplayGainTags", "0");
}

// Loads a one-entry file over the baseline state, checks the named field and expects every other
// field to be unchanged.
void TestProfiles::loadRules()
{
    QFETCH(QString, section);
    QFETCH(QString, entry);
    QFETCH(QString, field);
    QFETCH(QString, expected);

    // Each file has a byte order mark, one section header and one entry, so only that key can
    // affect the result.
    const QString file = write(QStringLiteral("l.ini"), "\xEF\xBB\xBF[" + section.toUtf8() + "]\r\n" + entry.toUtf8() + "\r\n");
    EncoderSettings s = baseline();
    // A copy made before loading, to compare every other field against.
    const EncoderSettings before = s;
    QVERIFY(LoadProfile(file, s));
    // Compared as text from describe, the same form the rows give.
    QCOMPARE(fieldValue(s, field), expected);
    // Nothing else moved.
    QStringList a = TestUtil::describe(s);
    QStringList b = TestUtil::describe(before);
    for (QStringList *l : {&a, &b})
        l->removeIf([&](const QString &line) { return line.startsWith(field + QLatin1Char('=')); });
    // Any other field the load moved shows up as a difference here.
    QCOMPARE(a, b);
}

void TestProfiles::olderProfilesLoadLoudnessOff()
{
    // A profile saved before the loudness keys existed turns normalising and tags off.
    EncoderSettings s = baseline();
    // Loudness is moved away from its defaults first, so a reset to defaults is visible.
    TestUtil::apply(s, QStringLiteral("LoudnessMode=2;LoudnessTarget=-14;LoudnessTruePeak=-3;ReplayGainTags=2"));
    // Both AUDIO and ADDITIONAL are present, but neither holds a loudness key.
    const QString file = write(QStringLiteral("old.ini"), "\xEF\xBB\xBF[AUDIO]\r\nMp3Preset=2\r\n[ADDITIONAL]\r\nParamOrder=1\r\n");
    QVERIFY(LoadProfile(file, s));
    // Every loudness setting must equal a default-constructed TLoudnessSettings, not the values
    // set above.
    QCOMPARE(s.Loudness, TLoudnessSettings());
    // The ordinary key is still read: the stored 2 is expected to become Preset 1.
    QCOMPARE(s.Mp3.Preset, 1); // the stored row 2 is -V 1
}

// Files with no readable keys, or with keys outside any section, must load successfully and change
// nothing. Paths that cannot be read must fail and also change nothing.
void TestProfiles::missingKeysAndSections()
{
    const EncoderSettings before = baseline();
    // Covers an empty file, MAIN only, empty AUDIO and ADDITIONAL sections, a comment after a byte
    // order mark, and keys above any section header.
    const QList<QByteArray> files = {"", "[MAIN]\r\nAppName=Wavelore\r\n", "[AUDIO]\r\n[ADDITIONAL]\r\n",
                                     "\xEF\xBB\xBF; only a comment\r\n", "AudioBitrate=96\r\nMp3Preset=0\r\n"};
    for (const QByteArray &bytes : files) {
        const QString file = write(QStringLiteral("m.ini"), bytes);
        // Each file starts from a fresh copy, so one file's effect cannot hide another's.
        EncoderSettings s = before;
        QVERIFY(LoadProfile(file, s));
        QCOMPARE(TestUtil::describe(s), TestUtil::describe(before));
    }
    EncoderSettings s = before;
    // A missing file, a directory and an empty path each make LoadProfile return false.
    QVERIFY(!LoadProfile(m_dir->path() + QStringLiteral("/none.ini"), s));
    QVERIFY(!LoadProfile(m_dir->path(), s));
    QVERIFY(!LoadProfile(QString(), s));
    // The failed loads left every field as it was.
    QCOMPARE(TestUtil::describe(s), TestUtil::describe(before));
}

void TestProfiles::memoSections()
{
    // The CL1 keys are out of order, one is not a Line_ key, and the last value has only an
    // opening bracket. The CL2 section is present but empty.
    const QString file = write(QStringLiteral("memo.ini"),
                               "[ADDITIONAL_CL1]\r\nLine_002=[ b ]\r\nFoo=plain\r\nLine_001=[[x]]\r\nLine_010=[\r\n"
                               "[ADDITIONAL_CL2]\r\n");
    EncoderSettings s;
    // Old memo contents, so replacing and emptying can be seen.
    s.Additional.UserParamsCL1 = {QStringLiteral("old")};
    s.Additional.UserParamsCL2 = {QStringLiteral("old too")};
    QVERIFY(LoadProfile(file, s));
    // File order, key names ignored, one bracket off each end.
    QCOMPARE(s.Additional.UserParamsCL1, (QStringList{QStringLiteral(" b "), QStringLiteral("plain"), QStringLiteral("[x]"), QString()}));
    // An empty section empties the memo; a missing one would have kept it.
    QVERIFY(s.Additional.UserParamsCL2.isEmpty());
}

// A profile with 10000 lines in each memo section, with MAIN content before and sections after, is
// loaded and then saved over. The test expects both caps to apply and the surrounding content to
// stay where it was.
void TestProfiles::saveOverLongMemos()
{
    QByteArray bytes = "[MAIN]\r\nDisplayName=Mine\r\n";
    for (const char *section : {"ADDITIONAL_CL1", "ADDITIONAL_CL2"}) {
        bytes += QByteArray("[") + section + "]\r\n";
        // Keys are numbered without padding here. Loading goes by file order, so the key names do
        // not matter.
        for (int i = 1; i <= 10000; ++i)
            bytes += "Line_" + QByteArray::number(i) + "=[-metadata comment=" + QByteArray::number(i) + "]\r\n";
    }
    // Sections after the memos check that a rewrite keeps what follows them.
    bytes += "[ADDITIONAL]\r\nParamOrder=2\r\n[EXTRA]\r\nk=v\r\n";
    const QString file = write(QStringLiteral("long-memos.ini"), bytes);

    EncoderSettings s;
    QVERIFY(LoadProfile(file, s));
    // Read up to the cap, in file order.
    QCOMPARE(s.Additional.UserParamsCL1.size(), MaxProfileMemoLinesRead);
    QCOMPARE(s.Additional.UserParamsCL2.size(), MaxProfileMemoLinesRead);
    QCOMPARE(s.Additional.UserParamsCL1.first(), QStringLiteral("-metadata comment=1"));
    // The last kept line carries the cap as its number, so the lines were taken from the start in
    // file order.
    QCOMPARE(s.Additional.UserParamsCL2.last(), QStringLiteral("-metadata comment=%1").arg(MaxProfileMemoLinesRead));

    // Saved over the same file, each memo section holds just the new lines, in its place.
    s.Additional.UserParamsCL1 = {QStringLiteral("-a")};
    // " y " checks that save trims here too.
    s.Additional.UserParamsCL2 = {QStringLiteral("x"), QStringLiteral(" y ")};
    QVERIFY(SaveProfile(file, s));
    const TIniFile ini(file);
    // The rewritten sections hold only the new lines; none of the 10000 old keys remain.
    QCOMPARE(ini.keys(QStringLiteral("ADDITIONAL_CL1")), QStringList{QStringLiteral("Line_001")});
    QCOMPARE(ini.keys(QStringLiteral("ADDITIONAL_CL2")), (QStringList{QStringLiteral("Line_001"), QStringLiteral("Line_002")}));
    QCOMPARE(ini.readString(QStringLiteral("ADDITIONAL_CL2"), QStringLiteral("Line_002")), QStringLiteral("[y]"));
    const QStringList sections = ini.sections();
    // The section order is kept: MAIN, then both memo sections, then ADDITIONAL.
    QVERIFY(sections.indexOf(QStringLiteral("MAIN")) < sections.indexOf(QStringLiteral("ADDITIONAL_CL1")));
    QVERIFY(sections.indexOf(QStringLiteral("ADDITIONAL_CL1")) < sections.indexOf(QStringLiteral("ADDITIONAL_CL2")));
    QVERIFY(sections.indexOf(QStringLiteral("ADDITIONAL_CL2")) < sections.indexOf(QStringLiteral("ADDITIONAL")));
    // Content outside the rewritten sections survives.
    QCOMPARE(ini.readString(QStringLiteral("MAIN"), QStringLiteral("DisplayName")), QStringLiteral("Mine"));
    QCOMPARE(ini.readString(QStringLiteral("EXTRA"), QStringLiteral("k")), QStringLiteral("v"));

    // The lines read from a long section are saved up to the written cap.
    EncoderSettings again;
    // A second copy of the long file, loaded into a fresh state.
    QVERIFY(LoadProfile(write(QStringLiteral("long-memos-2.ini"), bytes), again));
    QVERIFY(SaveProfile(m_dir->path() + QStringLiteral("/long-memos-2.ini"), again));
    // Saving what was read writes at most MaxProfileMemoLines lines, a separate cap from the read
    // cap.
    QCOMPARE(TIniFile(m_dir->path() + QStringLiteral("/long-memos-2.ini")).keys(QStringLiteral("ADDITIONAL_CL1")).size(),
             MaxProfileMemoLines);
}

void TestProfiles::badProfiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // A fixed seed makes the random rows the same on every run.
    QRandomGenerator gen(20240605);
    // 64 KiB of arbitrary bytes, uninitialised until the loop fills them.
    QByteArray noise(64 * 1024, Qt::Uninitialized);
    for (char &c : noise)
        c = char(gen.bounded(256));
    QTest::newRow("random bytes") << noise;
    QTest::newRow("random bytes after a section") << QByteArray("[AUDIO]\r\n") + noise;
    QTest::newRow("binary zeros in values")
        << QByteArray("[AUDIO]\r\nOutputFormat=FL#AC\r\nMp3Preset=###\r\nVolume=1#0\r\n#[ADDITIONAL]#\r\n").replace('#', '\0');
    const QString wide = QStringLiteral("\uFEFF[AUDIO]\r\nVolume=999\r\nOutputFormat=Opus\r\n");
    // The raw UTF-16 code units of a text with a byte order mark, in the host's byte order,
    // written as bytes.
    QTest::newRow("utf-16 text") << QByteArray(reinterpret_cast<const char *>(wide.utf16()), wide.size() * 2);
    QByteArray enormous = "[AUDIO]\r\n";
    for (const char *key : {"OutputFormat", "Mp3Preset", "Volume", "AudioChannels", "AacFFmpegQuality", "OggMinBitrate",
                            "WavPackBlockSize", "FlacPredictionOrderMax", "AudioBitrate", "AudioSampling", "WavCodec"})
        enormous += QByteArray(key) + "=-99999999999999999999999999\r\n";
    // The ADDITIONAL keys get 32-bit extremes and a "0x" hex form.
    enormous += "[ADDITIONAL]\r\nParamOrder=2147483647\r\nTimeStartH=-2147483648\r\nTimeEndMs=0x7FFFFFFF\r\n";
    QTest::newRow("enormous and negative numbers") << enormous;
    QByteArray words = "[AUDIO]\r\n";
    for (const char *key : {"OutputFormat", "Mp3StereoMode", "AacEncoder", "WavPackSampleFormat", "AlacSampleFormat",
                            "AudioResampler", "Mp3Preset", "Volume", "AudioChannels"})
        words += QByteArray(key) + "=Ünbekannt wört \t ;\r\n";
    QTest::newRow("unknown words") << words;
    QByteArray memo = "[ADDITIONAL_CL1]\r\n";
    // 10000 lines, beyond the read cap, so the memo checks in badProfiles apply.
    for (int i = 1; i <= 10000; ++i)
        memo += "Line_" + QByteArray::number(i) + "=[-metadata comment=" + QByteArray::number(i) + "]\r\n";
    QTest::newRow("10 000 memo lines") << memo;
    // A single 4 MiB value made only of digits.
    QTest::newRow("one huge line") << QByteArray("[AUDIO]\r\nAudioBitrate=") + QByteArray(4 * 1024 * 1024, '7') + "\r\n";
    // Broken section headers and keys with no name.
    QTest::newRow("headers only") << QByteArray("[\r\n]\r\n[]\r\n[[AUDIO]]\r\n=\r\n==\r\n[AUDIO\r\n");
}

// Whatever the bytes, loading must succeed and leave a usable state. That state must build audio
// arguments or the text "ERROR", and survive a save and reload.
void TestProfiles::badProfiles()
{
    QFETCH(QByteArray, bytes);
    const QString file = write(QStringLiteral("bad.ini"), bytes);
    EncoderSettings s;
    // Even noise counts as a profile, and the load returns true.
    QVERIFY(LoadProfile(file, s));
    verifyUsable(s);
    // Only the long-memo row has a known memo result to check.
    if (QTest::currentDataTag() == QLatin1String("10 000 memo lines")) {
        QCOMPARE(s.Additional.UserParamsCL1.size(), MaxProfileMemoLinesRead);
        QCOMPARE(s.Additional.UserParamsCL1.last(), QStringLiteral("-metadata comment=%1").arg(MaxProfileMemoLinesRead));
    }
    // What was loaded builds a command (or a clear "ERROR"), and saves again.
    const auto info = TestUtil::makeInfo(QStringLiteral("1.Bitrate=128;1.Channels=2;1.Rate=44100"));
    TEncodingParams job;
    const TAudioParamsResult r = GetAudioParamsStr(job, s, *info);
    // The arguments start with the video and subtitle switches, or the whole result is "ERROR";
    // nothing in between is accepted.
    QVERIFY(r.Text.startsWith(QStringLiteral("-vn -sn")) || r.Text == QLatin1String("ERROR"));
    QVERIFY(SaveProfile(m_dir->path() + QStringLiteral("/again.ini"), s));
    EncoderSettings t;
    QVERIFY(LoadProfile(m_dir->path() + QStringLiteral("/again.ini"), t));
    // Everything a profile stores comes back (the memo up to its 500 lines).
    const auto stored = [](QStringList l) {
        l.removeIf([](const QString &line) {
            return line.startsWith(QLatin1String("UserParamsCL")) || line.startsWith(QLatin1String("AudioBitrateItems="))
                   || line.startsWith(QLatin1String("AudioSamplingItems="));
        });
        return l;
    };
    QCOMPARE(stored(TestUtil::describe(t)), stored(TestUtil::describe(s)));
    // After the round trip the memo equals what was loaded, cut at the written cap.
    QCOMPARE(t.Additional.UserParamsCL1, s.Additional.UserParamsCL1.mid(0, MaxProfileMemoLines));
}

void TestProfiles::fdkRequestIsKept()
{
    EncoderSettings s;
    // With false, the defaults select the FFmpeg AAC encoder, as the next line checks.
    SetDefaultParams(s, false);
    QVERIFY(s.Aac.Encoder == TAacEncoder::FFmpeg);
    const QString fdk = write(QStringLiteral("fdk.ini"), "[AUDIO]\r\nOutputFormat=M4A-AAC\r\nAacEncoder=fdk\r\n");
    // An explicit AacEncoder=fdk in the profile switches the encoder back.
    QVERIFY(LoadProfile(fdk, s));
    QCOMPARE(GetSelectedAudioCodecStr(s), QStringLiteral("libfdk_aac"));

    EncoderSettings t;
    SetDefaultParams(t, false);
    // A profile without an AacEncoder key leaves the FFmpeg encoder from the defaults.
    const QString silent = write(QStringLiteral("nokey.ini"), "[AUDIO]\r\nOutputFormat=ADTS-AAC\r\n");
    QVERIFY(LoadProfile(silent, t));
    QCOMPARE(GetSelectedAudioCodecStr(t), QStringLiteral("aac"));
}

void TestProfiles::colorText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    // HTML forms: '#' with six digits, or three digits that double up, with blanks allowed around.
    QTest::newRow("html") << "#FF0000" << int(RGBColor(255, 0, 0));
    QTest::newRow("html short") << "#f00" << int(RGBColor(255, 0, 0));
    QTest::newRow("html green") << " #00ff00 " << int(RGBColor(0, 255, 0));
    // Six hex digits without '#' are a colour value with red in the low byte, so "FF0000" is blue.
    // '$' and "0x" prefixes read the same way.
    QTest::newRow("colour value, blue high") << "FF0000" << int(RGBColor(0, 0, 255));
    QTest::newRow("colour value with $") << "$0000FF" << int(RGBColor(255, 0, 0));
    QTest::newRow("colour value with 0x") << "0x00FF00" << int(RGBColor(0, 255, 0));
    // Bare digits are hexadecimal: "255" is 0x255, giving red 0x55 and green 0x02.
    QTest::newRow("digits alone are hexadecimal") << "255" << int(RGBColor(0x55, 0x02, 0));
    // rgb() with three decimal components, in any letter case, or three numbers separated by
    // blanks or commas.
    QTest::newRow("rgb()") << "rgb(10, 20, 30)" << int(RGBColor(10, 20, 30));
    QTest::newRow("RGB() capitals") << "RGB(1,2,3)" << int(RGBColor(1, 2, 3));
    QTest::newRow("blank separated") << "10 20 30" << int(RGBColor(10, 20, 30));
    QTest::newRow("comma separated") << "10,20,30" << int(RGBColor(10, 20, 30));
    // Every form below is rejected and gives the default colour: wrong digit count, a component
    // over 255, too few components, words, empty text, non-hex digits, a set high byte or a minus
    // sign.
    QTest::newRow("five digits") << "#12345" << int(clWhite);
    QTest::newRow("component too big") << "rgb(300,0,0)" << int(clWhite);
    QTest::newRow("two components") << "1,2" << int(clWhite);
    QTest::newRow("rgb with one value") << "rgb(7)" << int(clWhite);
    QTest::newRow("word") << "red" << int(clWhite);
    QTest::newRow("empty") << "" << int(clWhite);
    QTest::newRow("not hexadecimal") << "#GGGGGG" << int(clWhite);
    QTest::newRow("system colour") << "FF00000D" << int(clWhite);
    QTest::newRow("negative") << "-5" << int(clWhite);
}

void TestProfiles::colorText()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    // With no second argument the default is expected to be clWhite.
    QCOMPARE(int(ParseColorText(text)), expected);
    // Unreadable texts give the caller's default.
    if (expected == int(clWhite))
        QCOMPARE(int(ParseColorText(text, clBlack)), int(clBlack));
}

void TestProfiles::sortOrder_data()
{
    // Each entry is "name:key" in the order the list is built; key -1 stands for a profile with no
    // sort index.
    QTest::addColumn<QString>("entries"); // "name:key ..." in list order
    QTest::addColumn<QString>("expected");
    // Entries with equal keys come out in reverse list order.
    QTest::newRow("equal keys") << "a:1 b:1 c:1" << "c b a";
    QTest::newRow("no keys before positive ones") << "a:-1 b:-1 c:5" << "b a c";
    // Keys 20, -1, 1.5, -1: the two -1 entries come first with h before b (reversed), then c at
    // 1.5, then a at 20.
    QTest::newRow("profile folder example") << "a:20 b:-1 c:1.5 h:-1" << "h b c a";
    QTest::newRow("sorted") << "a:1 b:2 c:3 d:4" << "a b c d";
    QTest::newRow("reversed") << "a:5 b:4 c:3 d:2 e:1" << "e d c b a";
    QTest::newRow("one") << "a:3" << "a";
    QTest::newRow("none") << "" << "";
}

// Builds the list from the row, sorts it and compares names. It then checks a large random list
// for ascending keys only, since tie order there is not fixed.
void TestProfiles::sortOrder()
{
    QFETCH(QString, entries);
    QFETCH(QString, expected);
    QList<TProfileInfo> list;
    for (const QString &e : entries.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        TProfileInfo p;
        p.ShortFileName = e.section(QLatin1Char(':'), 0, 0);
        p.SortIndex = e.section(QLatin1Char(':'), 1).toDouble();
        list << p;
    }
    SortProfiles(list);
    QStringList names;
    for (const TProfileInfo &p : list)
        names << p.ShortFileName;
    QCOMPARE(names.join(QLatin1Char(' ')), expected);

    // Many entries with few distinct keys still come out ascending.
    QRandomGenerator gen(7);
    QList<TProfileInfo> many(2000);
    for (TProfileInfo &p : many)
        p.SortIndex = gen.bounded(20) - 1;
    SortProfiles(many);
    for (qsizetype i = 1; i < many.size(); ++i)
        QVERIFY(many.at(i - 1).SortIndex <= many.at(i).SortIndex);
}

void TestProfiles::profileList()
{
    // The header a file needs to be listed: the program's AppName and version 2.11.
    const QByteArray ok = "[MAIN]\r\nAppName=Wavelore\r\nAppVer=2.11\r\n";
    // The display name holds backslash-n and backslash-t as two characters each, not as control
    // characters.
    write(QStringLiteral("a.ini"), ok + "SortIndex=20\r\nDisplayName=A\\nB\\tC\r\nBgColor=#FF0000\r\nFontColor=0,0,255\r\n");
    // An upper-case extension is still listed.
    write(QStringLiteral("b.INI"), ok);
    // AppName in capitals and a leading byte order mark are accepted.
    write(QStringLiteral("c.ini"), "\xEF\xBB\xBF[MAIN]\r\nAppName=WAVELORE\r\nAppVer=2.11\r\nSortIndex=1.5\r\n");
    // An older AppVer keeps d.ini out of the list.
    write(QStringLiteral("d.ini"), "[MAIN]\r\nAppName=Wavelore\r\nAppVer=2.10\r\n");
    // A file without MAIN is not listed.
    write(QStringLiteral("e.ini"), "[AUDIO]\r\nOutputFormat=MP3\r\n");
    // The file passed as the second argument to GetProfiles is left out even though its header is
    // valid.
    write(QStringLiteral("__Last.ini"), ok);
    // Subfolders are not searched.
    write(QStringLiteral("sub/f.ini"), ok);
    // Only .ini files are read.
    write(QStringLiteral("g.txt"), ok);
    // A non-numeric SortIndex reads as -1, and Type=Extract marks the profile as an extract
    // profile.
    write(QStringLiteral("h.ini"), ok + "SortIndex=abc\r\nType=Extract\r\nDisplayName=Shown nowhere\r\n");
    // A decimal comma is not read as 1.5, so the key is -1.
    write(QStringLiteral("i.ini"), ok + "SortIndex=1,5\r\n");

    const QList<TProfileInfo> list = GetProfiles(m_dir->path(), m_dir->path() + QStringLiteral("/__Last.ini"));
    QStringList names;
    for (const TProfileInfo &p : list)
        names << p.ShortFileName;
    // Read in name order a, b, c, h, i (keys 20, -1, 1.5, -1, -1), then sorted by key.
    QCOMPARE(names, (QStringList{QStringLiteral("h.ini"), QStringLiteral("b.INI"), QStringLiteral("i.ini"),
                                 QStringLiteral("c.ini"), QStringLiteral("a.ini")}));
    // The three entries without a usable key come first.
    QVERIFY(list.at(0).SortIndex == -1 && list.at(1).SortIndex == -1 && list.at(2).SortIndex == -1);

    const TProfileInfo &a = list.last();
    QCOMPARE(a.DisplayName, QStringLiteral("A\\nB\\tC"));
    // ProfileItemText turns the escaped \n and \t into a real newline and tab for display.
    QCOMPARE(ProfileItemText(a, QStringLiteral("X")), QStringLiteral("A\nB\tC"));
    QCOMPARE(a.SortIndex, 20.0);
    // BgColor in HTML form and FontColor in comma form are both parsed.
    QCOMPARE(int(a.BgColor), int(RGBColor(255, 0, 0)));
    QCOMPARE(int(a.FontColor), int(RGBColor(0, 0, 255)));
    // a.ini has no Type key, so it is not an extract profile.
    QVERIFY(!a.Extract);
    // c.ini sits fourth: after the three -1 entries and before 20.
    const TProfileInfo &c = list.at(3);
    QCOMPARE(c.DisplayName, QStringLiteral("c")); // file name without extension
    QCOMPARE(c.SortIndex, 1.5);
    // With no colour keys, both colours are clWhite.
    QCOMPARE(int(c.BgColor), int(clWhite));
    QCOMPARE(int(c.FontColor), int(clWhite));
    for (const TProfileInfo &p : list) {
        if (p.ShortFileName == QLatin1String("h.ini")) {
            QVERIFY(p.Extract);
            QCOMPARE(p.ProfileType, QStringLiteral("Extract"));
            // For an extract profile the item text is the caller's text; the file's DisplayName is
            // not shown.
            QCOMPARE(ProfileItemText(p, QStringLiteral("Try extract original audio stream")),
                     QStringLiteral("Try extract original audio stream"));
        }
    }
    // A folder that does not exist gives an empty list.
    QVERIFY(GetProfiles(m_dir->path() + QStringLiteral("/missing"), QString()).isEmpty());
}

void TestProfiles::shippedProfiles_data()
{
    QTest::addColumn<QString>("file");
    // The exact audio arguments each shipped file must produce after the common "-vn -sn " prefix.
    QTest::addColumn<QString>("fragment"); // what its name promises, in the audio arguments
    QTest::newRow("mp3 320") << "mp3_320_cbr.ini" << "-c:a libmp3lame -b:a 320k -ac 2";
    QTest::newRow("mp3 V0") << "mp3_vbr_v0.ini" << "-c:a libmp3lame -q:a 0 -ac 2";
    QTest::newRow("mp3 V2") << "mp3_vbr_v2.ini" << "-c:a libmp3lame -q:a 2 -ac 2";
    QTest::newRow("aac 256") << "aac_256.ini" << "-c:a aac -b:a 256k";
    QTest::newRow("opus 128") << "opus_128.ini" << "-c:a libopus -b:a 128k -vbr on";
    // The speech profile adds the voip application and one channel, so these must appear in this
    // order.
    QTest::newRow("opus 64 speech") << "opus_64_speech.ini" << "-c:a libopus -b:a 64k -vbr on -application voip -ac 1";
    QTest::newRow("vorbis q6") << "vorbis_q6.ini" << "-c:a libvorbis -q:a 6";
    QTest::newRow("flac 8") << "flac_level8.ini" << "-c:a flac -sample_fmt s16 -compression_level 8";
    QTest::newRow("wav 16") << "wav_16bit.ini" << "-c:a pcm_s16le";
    // The extract profile copies the stream and is the only row with an Extract flag.
    QTest::newRow("extract") << "extract_audio.ini" << "-c:a copy";
}

// Checks one shipped profile: it is listed with a name and a positive sort key, loads to a usable
// state and builds exactly its promised arguments. Its encoder must exist in the local ffmpeg, and
// saving over a copy must reproduce the file byte for byte.
void TestProfiles::shippedProfiles()
{
    QFETCH(QString, file);
    QFETCH(QString, fragment);
    // The profiles are read from the source tree named by the environment variable; the test does
    // not build them.
    const QString dir = qEnvironmentVariable("WAVELORE_SOURCE_DIR") + QStringLiteral("/resources/profiles");
    const QString path = dir + QLatin1Char('/') + file;
    QVERIFY2(QFileInfo::exists(path), qPrintable(path));

    QList<TProfileInfo> list;
    // The file must pass the same header checks as the profile list uses.
    QVERIFY(AP_AddProfile(path, list));
    QCOMPARE(list.size(), 1);
    QVERIFY(!list.first().DisplayName.isEmpty());
    QVERIFY(list.first().SortIndex > 0);
    // Extract is set exactly when the expected fragment is the copy codec.
    QCOMPARE(list.first().Extract, fragment == QLatin1String("-c:a copy"));

    EncoderSettings s;
    // Loading starts from the false defaults, as profiles do in use.
    SetDefaultParams(s, false);
    QVERIFY(LoadProfile(path, s));
    verifyUsable(s);
    // Input: one 192 kbit/s stereo 44.1 kHz 16-bit MP3 stream.
    const auto info = TestUtil::makeInfo(QStringLiteral("1.Bitrate=192;1.Channels=2;1.Rate=44100;1.Bits=16;1.CodecFF=mp3"));
    TEncodingParams job;
    const TAudioParamsResult r = GetAudioParamsStr(job, s, *info);
    // The whole string must match, so any extra argument fails the row.
    QCOMPARE(r.Text, QStringLiteral("-vn -sn ") + fragment);

    // The encoder is one this system's ffmpeg has.
    TFFmpegEncoderCache encoders;
    const QString codec = GetSelectedAudioCodecStr(s);
    // Copying needs no encoder, so that row skips the check.
    if (codec != QLatin1String("copy"))
        QVERIFY2(encoders.hasEncoder(QStandardPaths::findExecutable(QStringLiteral("ffmpeg")), codec), qPrintable(codec));

    // Written in the program's own format: saving what was loaded gives the same bytes.
    const QString copy = m_dir->path() + QLatin1Char('/') + file;
    // The copy goes under the same file name in the temporary directory.
    QVERIFY(QFile::copy(path, copy));
    // Shipped files may be read-only, and the copy keeps those permissions, so it is made writable
    // before saving over it.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(SaveProfile(copy, s));
    QFile a(path);
    QFile b(copy);
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    // Equal bytes mean the shipped file is already in the form SaveProfile writes, MAIN section
    // included.
    QCOMPARE(b.readAll(), a.readAll());
}

// Every shipped profile, loaded and saved into a new file, gives back its encoder sections
// byte for byte, and each key stored as a row holds the row of the value it was read as.
void TestProfiles::everyShippedProfileRoundTrips()
{
    // The same shipped profile folder as above, read for every .ini file in it.
    const QDir dir(qEnvironmentVariable("WAVELORE_SOURCE_DIR") + QStringLiteral("/resources/profiles"));
    // Sorted by name so failures come in a stable order.
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name);
    QVERIFY2(!files.isEmpty(), qPrintable(dir.path()));
    // An unreadable file gives empty bytes, which then fails the comparison below.
    const auto bytes = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    for (const QFileInfo &fi : files) {
        EncoderSettings s;
        SetDefaultParams(s, false);
        // Each file loads from fresh false defaults, so no file's values carry into the next.
        QVERIFY(LoadProfile(fi.filePath(), s));

        // A new file name, so SaveProfile writes a file from nothing, with none of the shipped
        // MAIN keys.
        const QString saved = m_dir->path() + QStringLiteral("/new-") + fi.fileName();
        QVERIFY(SaveProfile(saved, s));
        // Only the MAIN section holds what the program does not write (name, colours).
        const QByteArray a = bytes(fi.filePath());
        const QByteArray b = bytes(saved);
        QVERIFY2(a.contains("\r\n[AUDIO]\r\n"), qPrintable(fi.fileName()));
        // Compares everything from the AUDIO header to the end of both files, leaving out MAIN.
        QCOMPARE(b.mid(b.indexOf("\r\n[AUDIO]\r\n")), a.mid(a.indexOf("\r\n[AUDIO]\r\n")));

        const TIniFile ini(fi.filePath());
        // For every field with a row list, where the shipped file stores an integer, the loaded
        // field must hold exactly that text.
        for (const TestUtil::TScriptField &f : TestUtil::scriptFields()) {
            if (!f.rows)
                continue;
            const QString name = QString::fromLatin1(f.name);
            // The field is looked for in both sections, since either may hold it.
            for (const QString &section : {QStringLiteral("AUDIO"), QStringLiteral("ADDITIONAL")}) {
                bool isRow = false;
                const QString stored = ini.readString(section, name).trimmed();
                // toInt only sets isRow here. Keys stored as words, or missing, are skipped.
                stored.toInt(&isRow);
                if (isRow)
                    QVERIFY2(TestUtil::fieldText(s, f) == stored,
                             qPrintable(fi.fileName() + QLatin1Char(' ') + name + QLatin1Char('=') + stored));
            }
        }
    }
}

// Builds main with a QCoreApplication, without a GUI, and runs every private slot. The moc include
// is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestProfiles)
#include "tst_encoding_profiles.moc"
