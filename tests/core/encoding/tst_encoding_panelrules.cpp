// The settings panel's decisions without a screen: which controls are enabled, which
// page a format shows, the FLAC range warnings, missing encoders, header texts and the
// look of the profile list's items.

#include "EncodingTestUtil.h"
#include "core/encoding/EnablingRules.h"
#include "core/encoding/OutputFormats.h"
#include "core/encoding/ProfileItemLook.h"

#include <QtTest>

namespace {

// Splits a comma-separated list of control names, skipping empty parts, so a row's empty "" column
// becomes an empty list and that row checks nothing in that direction.
QStringList names(const QString &list)
{
    return list.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// Writes a colour as unpadded decimal "r,g,b" text so it can be compared with the data rows; for
// example, RGBColor(0,102,204) becomes "0,102,204", and a marker component written "000" compares
// as "0".
QString rgb(TColor c)
{
    return QStringLiteral("%1,%2,%3").arg(ColorRed(c)).arg(ColorGreen(c)).arg(ColorBlue(c));
}

} // namespace

// A QtTest case: each slot ending in _data fills a table of named rows, and the slot of the same
// name without the suffix runs once per row, reading the columns with QFETCH in the order they
// were added.
class TestPanelRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void controlNamesRoundTrip();
    void enabling_data();
    void enabling();
    void loudnessEnabling_data();
    void loudnessEnabling();
    void pages_data();
    void pages();
    void flacWarnings_data();
    void flacWarnings();
    void missingEncoders_data();
    void missingEncoders();
    void captions();
    void profileItemLook_data();
    void profileItemLook();
    void colorMarkers_data();
    void colorMarkers();
};

// Every control must survive a name round trip, because the enabling tests refer to controls only
// by name and would otherwise test the wrong one.
void TestPanelRules::controlNamesRoundTrip()
{
    // Walks each index from 0 up to Count - 1, turns it into a name, parses the name back and
    // requires the same index, so two controls sharing a name would fail here.
    for (int i = 0; i < int(TPanelControl::Count); ++i) {
        TPanelControl c{};
        QVERIFY(PanelControlFromName(PanelControlName(TPanelControl(i)), c));
        QCOMPARE(int(c), i);
    }
    TPanelControl c{};
    // An unknown name must be rejected with false rather than mapped to some control.
    QVERIFY(!PanelControlFromName(QStringLiteral("NoSuchControl"), c));
}

// settings script, output-folder mode, controls that must be enabled, controls that must not.
void TestPanelRules::enabling_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("outDirMode");
    QTest::addColumn<QString>("on");
    QTest::addColumn<QString>("off");

    // The plain MP3 row checks both directions at once: the general audio controls and the MP3
    // controls are on, while presets, other formats' controls, the custom folder and both time
    // ranges are off under default settings.
    QTest::newRow("mp3 cbr") << "OutputFormat=0" << 0
                             << "AudioBitrate,AudioSampling,AudioChannels,Volume,AudioResampler,AudioTrack,"
                                "Mp3BitrateMode,Mp3AlgoQuality,Mp3LowpassCheck,Mp3StereoMode"
                             << "Mp3Preset,Mp3Lowpass,OggLowpassCheck,OggOutputExt,AacFdkProfile,WavPackCompressionLevel,"
                                "OutputCustomFolder,TimeStartFields,TimeEndFields";
    // With bitrate mode 1 the bitrate stays editable and the preset stays off; mode 2 swaps them,
    // as the next row shows.
    QTest::newRow("mp3 abr") << "OutputFormat=0;Mp3BitrateMode=1" << 0 << "AudioBitrate" << "Mp3Preset";
    QTest::newRow("mp3 vbr preset") << "OutputFormat=0;Mp3BitrateMode=2" << 0 << "Mp3Preset,Mp3BitrateMode"
                                    << "AudioBitrate";
    QTest::newRow("mp3 lowpass on") << "OutputFormat=0;Mp3LowpassFilterEnabled=1" << 0 << "Mp3Lowpass" << "";
    // The MP3 lowpass flag is still set here, but format 10 turns every MP3 control off, so the
    // format is checked before the per-feature flags.
    QTest::newRow("mp3 lowpass on, other format") << "OutputFormat=10;Mp3LowpassFilterEnabled=1" << 0 << ""
                                                  << "Mp3Lowpass,Mp3LowpassCheck,Mp3BitrateMode,AudioBitrate";
    // Stereo mode is enabled only for exactly two channels: one channel and three channels both
    // disable it.
    QTest::newRow("mp3 mono") << "OutputFormat=0;AudioChannels=1" << 0 << "" << "Mp3StereoMode";
    QTest::newRow("mp3 stereo") << "OutputFormat=0;AudioChannels=2" << 0 << "Mp3StereoMode" << "";
    QTest::newRow("mp3 three channels") << "OutputFormat=0;AudioChannels=3" << 0 << "" << "Mp3StereoMode";
    QTest::newRow("vorbis nominal") << "OutputFormat=1" << 0 << "AudioBitrate,OggLowpassCheck,OggOutputExt"
                                    << "OggPreset,OggMinMaxBitrate,OggLowpass";
    QTest::newRow("vorbis preset") << "OutputFormat=1;OggBitrateMode=1" << 0 << "OggPreset"
                                   << "AudioBitrate,OggMinMaxBitrate";
    QTest::newRow("vorbis min max") << "OutputFormat=1;OggBitrateMode=2;OggLowpassFilterEnabled=1" << 0
                                    << "OggMinMaxBitrate,OggLowpass" << "AudioBitrate,OggPreset";
    QTest::newRow("m4a fdk cbr") << "OutputFormat=2;AacEncoder=0" << 0
                                 << "AudioBitrate,AacFdkProfile,AacFdkLowpassCheck,AacFFmpegLowpassCheck"
                                 << "AacFdkPreset,AacFdkLowpass";
    QTest::newRow("m4a fdk vbr") << "OutputFormat=2;AacEncoder=0;AacFdkBitrateMode=1" << 0 << "AacFdkPreset"
                                 << "AudioBitrate";
    QTest::newRow("adts ffmpeg quality") << "OutputFormat=9;AacEncoder=1;AacFFmpegQualityEnabled=1" << 0
                                         << "AacFFmpegQuality" << "AudioBitrate";
    QTest::newRow("adts ffmpeg rate") << "OutputFormat=9;AacEncoder=1;AacFFmpegLowpassFilterEnabled=1" << 0
                                      << "AudioBitrate,AacFFmpegLowpass" << "AacFFmpegQuality";
    // With the FDK encoder the FFmpeg quality flag does not take the bitrate away; the bitrate and
    // the FFmpeg quality control are both enabled.
    QTest::newRow("ffmpeg quality ignored by fdk") << "OutputFormat=2;AacEncoder=0;AacFFmpegQualityEnabled=1" << 0
                                                   << "AudioBitrate,AacFFmpegQuality" << "";
    QTest::newRow("aac lowpass outside aac") << "OutputFormat=0;AacFdkLowpassFilterEnabled=1" << 0 << ""
                                             << "AacFdkLowpass,AacFdkProfile,AacFdkLowpassCheck";
    QTest::newRow("wma") << "OutputFormat=3" << 0 << "AudioBitrate,AudioSampling" << "Mp3BitrateMode";
    QTest::newRow("e-ac3") << "OutputFormat=8" << 0 << "AudioBitrate" << "";
    QTest::newRow("flac") << "OutputFormat=10" << 0 << "AudioSampling,AudioChannels,Volume,AudioResampler"
                          << "AudioBitrate";
    QTest::newRow("aiff") << "OutputFormat=14" << 0 << "AudioSampling" << "AudioBitrate";
    QTest::newRow("extract") << "OutputFormat=15" << 0 << "AudioTrack"
                             << "AudioBitrate,AudioSampling,AudioChannels,Volume,AudioResampler";
    // The LPC passes check box becomes available with LPC type 4 but not type 3, and the passes
    // field follows its box only while the check is itself available.
    QTest::newRow("flac cholesky") << "OutputFormat=10;FlacLpcType=4" << 0 << "FlacLpcPassesCheck"
                                   << "FlacLpcPasses";
    QTest::newRow("flac cholesky passes on") << "OutputFormat=10;FlacLpcType=4;FlacLpcPassesEnabled=1" << 0
                                             << "FlacLpcPassesCheck,FlacLpcPasses" << "";
    QTest::newRow("flac welch passes on") << "OutputFormat=10;FlacLpcType=3;FlacLpcPassesEnabled=1" << 0 << ""
                                          << "FlacLpcPassesCheck,FlacLpcPasses";
    // Each FLAC group is enabled only by its own flag; with the flags left at their defaults, all
    // three are off.
    QTest::newRow("flac groups on") << "OutputFormat=10;FlacChannelModeEnabled=1;FlacPredictionOrderEnabled=1;"
                                       "FlacPartitionOrderEnabled=1"
                                    << 0 << "FlacChannelMode,FlacPredictionOrderMinMax,FlacPartitionOrderMinMax" << "";
    QTest::newRow("flac groups off") << "OutputFormat=10" << 0 << ""
                                     << "FlacChannelMode,FlacPredictionOrderMinMax,FlacPartitionOrderMinMax";
    QTest::newRow("wavpack") << "OutputFormat=12" << 0
                             << "WavPackStereoMode,WavPackCompressionLevel,WavPackSampleFormat,WavPackBlockSizeCheck"
                             << "WavPackBlockSize,AudioBitrate";
    QTest::newRow("wavpack mono, block size") << "OutputFormat=12;AudioChannels=1;WavPackBlockSizeEnabled=1" << 0
                                              << "WavPackBlockSize" << "WavPackStereoMode";
    // WavPack flags set while MP3 is chosen leave every WavPack control off, the same format-first
    // rule as the MP3 lowpass row above.
    QTest::newRow("wavpack settings on mp3") << "OutputFormat=0;WavPackBlockSizeEnabled=1" << 0 << ""
                                             << "WavPackStereoMode,WavPackCompressionLevel,WavPackBlockSize";
    QTest::newRow("opus packet loss") << "OutputFormat=4;OpusPacketLossEnabled=1" << 0 << "OpusPacketLoss,AudioBitrate"
                                      << "";
    QTest::newRow("time start only") << "TimeStart=1" << 0 << "TimeStartFields" << "TimeEndFields";
    QTest::newRow("time end only") << "TimeEnd=1" << 0 << "TimeEndFields" << "TimeStartFields";
    // An empty script keeps the default settings; only the output-folder mode differs, and mode 4
    // is the one that enables the custom folder.
    QTest::newRow("custom folder") << "" << 4 << "OutputCustomFolder" << "";
    QTest::newRow("desktop folder") << "" << 1 << "" << "OutputCustomFolder";
}

// Applies the row's script to fresh settings with TestUtil::apply, asks for the enabled set, and
// checks each name in on and off against it.
void TestPanelRules::enabling()
{
    QFETCH(QString, setup);
    QFETCH(int, outDirMode);
    QFETCH(QString, on);
    QFETCH(QString, off);
    EncoderSettings s;
    TestUtil::apply(s, setup);
    const TPanelControls enabled = EnabledPanelControls(s, outDirMode);
    for (const QString &n : names(on)) {
        TPanelControl c{};
        // Parsing is verified first, so a misspelt name in the data fails with that name instead
        // of silently testing the value-initialised control in c.
        QVERIFY2(PanelControlFromName(n, c), qPrintable(n));
        // The failure text names the control and the expected state, because a row can list many
        // controls.
        QVERIFY2(enabled.contains(c), qPrintable(n + QStringLiteral(" should be enabled")));
    }
    for (const QString &n : names(off)) {
        TPanelControl c{};
        QVERIFY2(PanelControlFromName(n, c), qPrintable(n));
        QVERIFY2(!enabled.contains(c), qPrintable(n + QStringLiteral(" should be disabled")));
    }
}

// settings script, inputs in the output format copied, controls enabled, controls not.
void TestPanelRules::loudnessEnabling_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("copySameFormat");
    QTest::addColumn<QString>("on");
    QTest::addColumn<QString>("off");
    QTest::newRow("mp3, off") << "OutputFormat=0" << false << "LoudnessMode" << "LoudnessLevels";
    QTest::newRow("mp3, per file") << "OutputFormat=0;LoudnessMode=1" << false << "LoudnessMode,LoudnessLevels" << "";
    QTest::newRow("flac, per album") << "OutputFormat=10;LoudnessMode=2" << false << "LoudnessMode,LoudnessLevels"
                                     << "";
    QTest::newRow("extraction, off") << "OutputFormat=15" << false << "" << "LoudnessMode,LoudnessLevels";
    // A mode chosen before switching to a stream copy leaves nothing to set.
    QTest::newRow("extraction, per file") << "OutputFormat=15;LoudnessMode=1" << false << ""
                                          << "LoudnessMode,LoudnessLevels";
    // Copying inputs that are already in the output format disables both loudness controls, even
    // though per-album mode is set.
    QTest::newRow("same format copied") << "OutputFormat=10;LoudnessMode=2" << true << ""
                                        << "LoudnessMode,LoudnessLevels";
    // The copy flag only touches loudness: the time and bitrate controls keep the state the format
    // gives them.
    QTest::newRow("copy choice leaves the rest alone") << "OutputFormat=0;TimeStart=1" << true << "TimeStartFields,AudioBitrate"
                                                       << "LoudnessMode";
}

void TestPanelRules::loudnessEnabling()
{
    QFETCH(QString, setup);
    QFETCH(bool, copySameFormat);
    QFETCH(QString, on);
    QFETCH(QString, off);
    EncoderSettings s;
    TestUtil::apply(s, setup);
    // Output-folder mode 0 is fixed here; the third argument is the copy flag from the row.
    const TPanelControls enabled = EnabledPanelControls(s, 0, copySameFormat);
    // In every row, NormalisingPossible must agree with whether the loudness mode control is
    // enabled, so the panel and the encoder decide alike.
    QCOMPARE(NormalisingPossible(s, copySameFormat), enabled.contains(TPanelControl::LoudnessMode));
    for (const QString &n : names(on)) {
        TPanelControl c{};
        QVERIFY2(PanelControlFromName(n, c), qPrintable(n));
        QVERIFY2(enabled.contains(c), qPrintable(n + QStringLiteral(" should be enabled")));
    }
    for (const QString &n : names(off)) {
        TPanelControl c{};
        QVERIFY2(PanelControlFromName(n, c), qPrintable(n));
        QVERIFY2(!enabled.contains(c), qPrintable(n + QStringLiteral(" should be disabled")));
    }
}

void TestPanelRules::pages_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("page");
    // Expected page per format index, 16 entries; the loop reads pages[f] for each f below
    // OutputFormatCount, so the table must have at least that many entries.
    const char *pages[] = {"MP3", "OGG", "AAC", "NONE", "OPUS", "OPUS", "OPUS", "NONE",
                           "NONE", "AAC", "FLAC", "ALAC", "WAVPACK", "WAV", "NONE", "EXTRACT"};
    for (int f = 0; f < OutputFormatCount; ++f)
        QTest::addRow("%d %s", f, OutputFormatInfo(f).FormatName) << f << QString::fromLatin1(pages[f]);
    // An index past the known formats must fall back to the NONE page rather than fail.
    QTest::newRow("out of range") << 99 << "NONE";
}

void TestPanelRules::pages()
{
    QFETCH(int, format);
    QFETCH(QString, page);
    // Compares the page through its name, so the test also checks the page-to-name mapping.
    QCOMPARE(EncoderPageName(EncoderPageForFormat(format)), page);
}

void TestPanelRules::flacWarnings_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("prediction");
    QTest::addColumn<bool>("partition");
    // Default settings raise no FLAC warning.
    QTest::newRow("defaults") << "" << false << false;
    // A minimum above the maximum warns only while the matching box is enabled.
    QTest::newRow("min above max, box off") << "FlacPredictionOrderMin=11;FlacPredictionOrderMax=5" << false << false;
    QTest::newRow("min above max, box on")
        << "FlacPredictionOrderEnabled=1;FlacPredictionOrderMin=11;FlacPredictionOrderMax=5" << true << false;
    // Equal minimum and maximum are allowed, so the warning needs the minimum to be strictly
    // greater.
    QTest::newRow("equal is fine") << "FlacPredictionOrderEnabled=1;FlacPredictionOrderMin=5;FlacPredictionOrderMax=5"
                                   << false << false;
    // The partition check is separate: a reversed partition range warns without touching the
    // prediction flag.
    QTest::newRow("partition") << "FlacPartitionOrderEnabled=1;FlacPartitionOrderMin=3;FlacPartitionOrderMax=2" << false
                               << true;
}

void TestPanelRules::flacWarnings()
{
    QFETCH(QString, setup);
    QFETCH(bool, prediction);
    QFETCH(bool, partition);
    EncoderSettings s;
    TestUtil::apply(s, setup);
    const TFlacRangeWarnings w = FlacRangeWarnings(s);
    QCOMPARE(w.PredictionOrder, prediction);
    QCOMPARE(w.PartitionOrder, partition);
}

void TestPanelRules::missingEncoders_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("available");
    QTest::addColumn<QString>("encoder");
    QTest::addColumn<bool>("missing");
    // A list of encoder names that the tool reports as available, shared by most rows.
    const QString debian = QStringLiteral("aac,libmp3lame,libvorbis,libopus,flac,alac,wavpack,pcm_s16le,pcm_s24le,wmav2");
    QTest::newRow("fdk on debian") << "AacEncoder=0" << 2 << debian << "libfdk_aac" << true;
    QTest::newRow("adts fdk on debian") << "AacEncoder=0" << 9 << debian << "libfdk_aac" << true;
    QTest::newRow("ffmpeg aac on debian") << "AacEncoder=1" << 2 << debian << "aac" << false;
    // An empty list means the available encoders are unknown, and then nothing is reported
    // missing, not even an encoder absent from the list.
    QTest::newRow("fdk, tool unknown") << "AacEncoder=0" << 2 << "" << "libfdk_aac" << false;
    QTest::newRow("mp3") << "" << 0 << debian << "libmp3lame" << false;
    QTest::newRow("ac3 lacking") << "" << 7 << debian << "ac3" << true;
    QTest::newRow("wav auto") << "WavCodec=0" << 13 << debian << "pcm_s16le" << false;
    // For WAV, the codec setting decides the encoder: codec 0 gives pcm_s16le, which is present,
    // and codec 3 gives pcm_s32le, which is absent.
    QTest::newRow("wav 32-bit lacking") << "WavCodec=3" << 13 << debian << "pcm_s32le" << true;
    // Extraction needs no encoder: the required name is empty and is never reported missing.
    QTest::newRow("extraction needs none") << "" << 15 << debian << "" << false;
}

void TestPanelRules::missingEncoders()
{
    QFETCH(QString, setup);
    QFETCH(int, format);
    QFETCH(QString, available);
    QFETCH(QString, encoder);
    QFETCH(bool, missing);
    EncoderSettings s;
    TestUtil::apply(s, setup);
    // SkipEmptyParts turns the empty "available" column into an empty set instead of a set holding
    // one empty string.
    const QStringList list = available.split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QSet<QString> set(list.begin(), list.end());
    // The required encoder name is checked on its own before the lookup, so a wrong name and a
    // wrong lookup fail separately.
    QCOMPARE(RequiredEncoder(format, s), encoder);
    QCOMPARE(EncoderMissing(RequiredEncoder(format, s), set), missing);
}

void TestPanelRules::captions()
{
    // Format 0 gets a fixed caption and ignores the passed text "x", while format 15 shows the
    // passed text as it is.
    QCOMPARE(AudioHeaderCaption(0, QStringLiteral("x")), QStringLiteral("MP3 - MPEG-1 Layer 3"));
    QCOMPARE(AudioHeaderCaption(15, QStringLiteral("Extract it")), QStringLiteral("Extract it"));
    const QStringList modes = {QStringLiteral("Same"), QStringLiteral("Desk"), QStringLiteral("Music"),
                               QStringLiteral("Docs"), QStringLiteral("Custom")};
    // Mode 4 shows the custom path with its surrounding spaces trimmed; other modes show the entry
    // of modes at that index, so mode 2 gives "Music" and the path is ignored.
    QCOMPARE(OutputHeaderCaption(4, QStringLiteral("  /tmp/out  "), modes), QStringLiteral("/tmp/out"));
    QCOMPARE(OutputHeaderCaption(2, QStringLiteral("/tmp/out"), modes), QStringLiteral("Music"));
    // The factor is the percentage divided by 100 with two decimals: 150 gives "1.50x", 1 gives
    // "0.01x" and 300 gives "3.00x".
    QCOMPARE(VolumeFactorText(150), QStringLiteral("1.50x"));
    QCOMPARE(VolumeFactorText(1), QStringLiteral("0.01x"));
    QCOMPARE(VolumeFactorText(300), QStringLiteral("3.00x"));
}

// style, item index, profile background and text ("" for none), selected -> gradient
// top, gradient bottom, text colour, bold.
void TestPanelRules::profileItemLook_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("profileColors");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("bottom");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bold");

    // Items 0 and 1 without profile colours share the style's gradient and white text; only item 1
    // is bold.
    QTest::newRow("windows, last session") << "Windows" << 0 << "" << false << "94,94,94" << "91,91,91"
                                           << "255,255,255" << false;
    QTest::newRow("windows, defaults bold") << "Windows" << 1 << "" << false << "94,94,94" << "91,91,91"
                                            << "255,255,255" << true;
    // The selection's blue is deep enough for white text at 4.5:1 over its whole gradient.
    QTest::newRow("selected") << "Windows" << 0 << "" << true << "0,102,204" << "0,87,174" << "255,255,255" << false;
    // White text on light blue fails the contrast check and is replaced by black, while the
    // profile background still forms the gradient, with the top made lighter than the bottom.
    QTest::newRow("white on light blue turns black") << "Windows" << 2 << "173,216,230/255,255,255" << false
                                                     << "179,224,239" << "173,216,230" << "0,0,0" << false;
    QTest::newRow("white on dark blue stays") << "Windows" << 2 << "20,40,120/255,255,255" << false << "20,41,124"
                                              << "20,40,120" << "255,255,255" << false;
    // Grey text on a grey background is replaced by white, not black.
    QTest::newRow("grey on grey turns white") << "Windows" << 2 << "90,90,90/140,140,140" << false << "93,93,93"
                                              << "90,90,90" << "255,255,255" << false;
    QTest::newRow("auric is dark, 10 %") << "Auric Mod" << 0 << "" << false << "59,59,59" << "57,57,57"
                                         << "220,220,220" << false;
    QTest::newRow("tabletdark 26 %") << "TabletDark" << 0 << "" << false << "34,38,60" << "33,37,58"
                                     << "220,220,220" << false;
    QTest::newRow("luna white") << "Luna" << 0 << "" << false << "255,255,255" << "255,255,255" << "0,0,0" << false;
    // Usable profile colours are kept: the bottom is the background itself and the top is
    // lightened from it, for example 200 becomes 208 on the red channel.
    QTest::newRow("profile colours") << "Windows" << 2 << "200,0,0/255,255,0" << false << "208,0,0" << "200,0,0"
                                     << "255,255,0" << false;
    // A white background keeps a readable coloured text; the top cannot be lightened past 255, so
    // both gradient ends stay white.
    QTest::newRow("white background, coloured text") << "Windows" << 2 << "255,255,255/0,0,200" << false
                                                     << "255,255,255" << "255,255,255" << "0,0,200" << false;
    // White text on a white background drops both profile colours and falls back to the style's
    // look.
    QTest::newRow("both white keeps style") << "Windows" << 2 << "255,255,255/255,255,255" << false << "94,94,94"
                                            << "91,91,91" << "255,255,255" << false;
    // Text equal to the background drops the profile colours entirely; neither 10,20,30 value
    // appears in the result.
    QTest::newRow("text equals background") << "Windows" << 2 << "10,20,30/10,20,30" << false << "53,53,53"
                                            << "51,51,51" << "230,230,230" << false;
    // Profile colours are ignored on item 1, which keeps the style's look and stays bold.
    QTest::newRow("profile colours ignored on item 1") << "Windows" << 1 << "200,0,0/255,255,0" << false << "94,94,94"
                                                       << "91,91,91" << "255,255,255" << true;
}

void TestPanelRules::profileItemLook()
{
    QFETCH(QString, style);
    QFETCH(int, index);
    QFETCH(QString, profileColors);
    QFETCH(bool, selected);
    QFETCH(QString, top);
    QFETCH(QString, bottom);
    QFETCH(QString, text);
    QFETCH(bool, bold);
    // The profile is filled in and passed only when the row gives colours; otherwise p stays null
    // and means no profile.
    TProfileInfo info;
    const TProfileInfo *p = nullptr;
    if (!profileColors.isEmpty()) {
        // The colour column reads "background/text", each part being "r,g,b"; parse expects all
        // three components.
        const QStringList parts = profileColors.split(QLatin1Char('/'));
        const auto parse = [](const QString &t) {
            const QStringList c = t.split(QLatin1Char(','));
            return RGBColor(c.at(0).toInt(), c.at(1).toInt(), c.at(2).toInt());
        };
        info.BgColor = parse(parts.at(0));
        info.FontColor = parse(parts.at(1));
        p = &info;
    }
    // The item text "Item" is passed in and must come back unchanged in look.Text.
    const TProfileItemLook look = ProfileItemLook(style, clBlack, index, QStringLiteral("Item"), p, selected);
    QCOMPARE(rgb(look.GradientTop), top);
    QCOMPARE(rgb(look.GradientBottom), bottom);
    QCOMPARE(rgb(look.TextColor), text);
    QCOMPARE(look.Bold, bold);
    QCOMPARE(look.Text, QStringLiteral("Item"));
}

void TestPanelRules::colorMarkers_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("foreground");
    // Both markers are removed, the surrounding spaces are trimmed, and zero-padded components
    // parse as decimal, giving 255,128,0 and 0,0,10.
    QTest::newRow("both") << "  Podcast  [clb=255,128,000][clf=000,000,010]" << "Podcast" << "255,128,0" << "0,0,10";
    // Marker order does not matter, and the text between the markers is dropped too.
    QTest::newRow("text colour first") << "Music [clf=001,002,003] [clb=004,005,006]" << "Music" << "4,5,6" << "1,2,3";
    QTest::newRow("none") << "Plain" << "Plain" << "9,9,9" << "8,8,8";
    // A component with fewer than three digits is rejected, so the colours stay at their starting
    // values, yet the marker is still cut from the text.
    QTest::newRow("malformed keeps colours, still cut") << "Bad [clb=12,3,4]" << "Bad" << "9,9,9" << "8,8,8";
    // A component above 255 is rejected the same way, leaving both colours unchanged.
    QTest::newRow("component above 255") << "X [clb=256,000,000]" << "X" << "9,9,9" << "8,8,8";
}

void TestPanelRules::colorMarkers()
{
    QFETCH(QString, input);
    QFETCH(QString, text);
    QFETCH(QString, background);
    QFETCH(QString, foreground);
    // The starting colours differ from every value the rows expect after parsing, so an untouched
    // colour can be told apart from one that was written.
    TColor bg = RGBColor(9, 9, 9), fg = RGBColor(8, 8, 8);
    QCOMPARE(StripColorMarkers(input, &bg, &fg), text);
    QCOMPARE(rgb(bg), background);
    QCOMPARE(rgb(fg), foreground);
}

// Creates the test entry point without a GUI application, since these rules need no screen.
QTEST_GUILESS_MAIN(TestPanelRules)
#include "tst_encoding_panelrules.moc"
