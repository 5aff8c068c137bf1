// The settings panel as a view of the encoder and output settings: profiles through the
// controls, the default actions, the language switch, the enabling rules on real
// widgets, missing encoders, and the fit in the 382-pixel column.

#include "EncodingTestUtil.h"
#include "core/base/IniFile.h"
#include "gui/controls/CollapsibleGroup.h"
#include "gui/controls/MultiColumnCombo.h"
#include "gui/controls/ParamOrderCombo.h"
#include "core/encoding/NamePattern.h"
#include "core/encoding/Profiles.h"
#include "gui/encoding/AdditionalSection.h"
#include "gui/encoding/AudioSection.h"
#include "gui/encoding/EncoderCommands.h"
#include "gui/encoding/EncoderPanel.h"
#include "gui/encoding/OutputSection.h"
#include "gui/encoding/ProfileSection.h"
#include "core/i18n/AppStrings.h"
#include "core/i18n/LanguageSetup.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QFrame>
#include <QLineEdit>
#include <QPainter>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QStandardItemModel>
#include <QtTest>

namespace {

// Looks for a descendant of root with the given object name; findChild searches all levels by
// default. It returns nullptr if none exists, after a warning that names the missing object.
template <typename T>
T *child(QObject *root, const char *name)
{
    T *w = root->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qWarning("no child %s", name);
    return w;
}

// Every key of every section except MAIN, as "SECTION/Key=value".
QStringList profileKeys(const QString &file)
{
    const TIniFile ini(file);
    QStringList out;
    for (const QString &sec : ini.sections()) {
        if (sec == QLatin1String("MAIN"))
            continue;
        for (const QString &k : ini.keys(sec))
            out << sec + QLatin1Char('/') + k + QLatin1Char('=') + ini.readString(sec, k);
    }
    return out;
}

// The shipped language folder under the source tree that the WAVELORE_SOURCE_DIR environment
// variable names; fitsColumn_data lists its .ini files and fitsColumn reads them through
// ApplyLanguage.
QString shippedLangDir()
{
    return qEnvironmentVariable("WAVELORE_SOURCE_DIR") + QStringLiteral("/resources/lang");
}

// A column like the main window's: the four sections one below the other, scrolling.
struct Column {
    QScrollArea area;
    QWidget *inner = new QWidget;
    explicit Column(TEncoderPanel &p)
    {
        auto *l = new QVBoxLayout(inner);
        l->addWidget(p.outputSection());
        l->addWidget(p.profileSection());
        l->addWidget(p.audioSection());
        l->addWidget(p.additionalSection());
        area.setWidget(inner);
        area.setWidgetResizable(true);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.resize(382, 700);
        area.show();
    }
};

} // namespace

// m_app points the profile paths into m_dir, which lives for the whole run, so every panel built
// from it reads and writes profiles only in that temporary folder.
class TestPanel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void profileThroughControls_data();
    void profileThroughControls();
    void userEditsReachTheProfile();
    void defaultActions_data();
    void defaultActions();
    void setDefaultAllEncoders();
    void autoFollowsLanguage();
    void enablingOnWidgets();
    void flacWarning();
    void profileList();
    void missingEncoderStaysChoosable();
    void outputSection();
    void fitsColumn_data();
    void fitsColumn();
    void menuCommands();
    void monospaceFont_data();
    void monospaceFont();
    void rulesGovernTheirControls_data();
    void rulesGovernTheirControls();
    void captionBesideControl_data();
    void captionBesideControl();
    void paramOrderCellColours_data();
    void paramOrderCellColours();
    void flacGroupColours_data();
    void flacGroupColours();
    void namePatternMarking_data();
    void namePatternMarking();
    void outputChoicesReachSettings();
    void loudnessThroughProfile_data();
    void loudnessThroughProfile();
    void loudnessEnabling_data();
    void loudnessEnabling();
    void trashNeverFromProfile();

private:
    TAppParams m_app;
    QTemporaryDir m_dir;
};

// The profiles folder must exist before SaveProfile, GetProfiles and the menu commands write to it
// or list it.
void TestPanel::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_app.ProfilesDir = m_dir.filePath(QStringLiteral("profiles"));
    m_app.LastProfileFile = m_app.ProfilesDir + QStringLiteral("/__Last.ini");
    QVERIFY(QDir().mkpath(m_app.ProfilesDir));
}

// A profile written with given settings comes back key by key after it was loaded into
// the panel and saved from it.
void TestPanel::profileThroughControls_data()
{
    QTest::addColumn<QString>("setup");
    QTest::newRow("mp3 vbr") << "OutputFormat=0;Mp3BitrateMode=2;Mp3Preset=7;Mp3AlgoQuality=3;"
                                "Mp3LowpassFilterEnabled=1;Mp3LowpassFilter=17550;Mp3StereoMode=2;Mp3BitReservoir=2;"
                                "AudioBitrate=100;AudioSampling=22050;AudioChannels=2;Volume=250;AudioResampler=1";
    QTest::newRow("flac everything") << "OutputFormat=10;FlacBitDepth=2;FlacCompressionLevel=13;"
                                        "FlacChannelModeEnabled=1;FlacChannelMode=4;FlacExactRice=1;FlacMultiDim=2;"
                                        "FlacLpcPrecision=15;FlacLpcType=4;FlacLpcPassesEnabled=1;FlacLpcPasses=31;"
                                        "FlacPredictionOrderEnabled=1;FlacPredictionOrderMethod=6;"
                                        "FlacPredictionOrderMin=11;FlacPredictionOrderMax=5;"
                                        "FlacPartitionOrderEnabled=1;FlacPartitionOrderMin=9;FlacPartitionOrderMax=1";
    QTest::newRow("aac ffmpeg, memos, time") << "OutputFormat=9;AacEncoder=1;AacFFmpegEncodingMethod=3;"
                                                "AacFFmpegQualityEnabled=1;AacFFmpegQuality=29;AacFFmpegProfile=4;"
                                                "AacFdkBitrateMode=1;AacFdkPreset=0;AacFdkProfile=5;"
                                                "UserParamsCL1=-map_metadata -1|# note|-af \"volume=2\";"
                                                "UserParamsCL2=-ss 3;ParamOrder=5;TimeStart=1;TimeStartH=1;"
                                                "TimeStartM=2;TimeStartS=3;TimeStartMs=456;TimeEnd=1;TimeEndMs=999";
    QTest::newRow("opus, wavpack, alac, wav, vorbis")
        << "OutputFormat=5;OpusBitrateMode=2;OpusAlgoComplexity=11;OpusFrameDuration=6;OpusLowpassFilter=5;OpusTune=3;"
           "OpusPacketLossEnabled=1;OpusPacketLoss=37;WavPackStereoMode=2;WavPackCompressionLevel=8;"
           "WavPackBlockSizeEnabled=1;WavPackBlockSize=4096;WavPackSampleFormat=4;AlacSampleFormat=2;WavCodec=8;"
           "OggBitrateMode=2;OggPreset=11;OggLowpassFilterEnabled=1;OggLowpassFilter=1010;OggMinBitrate=64;"
           "OggMaxBitrate=448";
}

// The profile is saved, loaded into a panel and checked against its controls. The controls are
// then copied into a second, fresh panel, and the second panel saves. Equal keys prove that the
// model is built from the controls alone.
void TestPanel::profileThroughControls()
{
    QFETCH(QString, setup);
    EncoderSettings s;
    TestUtil::apply(s, setup);
    const QString in = m_dir.filePath(QStringLiteral("in.ini"));
    const QString out = m_dir.filePath(QStringLiteral("out.ini"));
    QFile::remove(in);
    QFile::remove(out);
    QVERIFY(SaveProfile(in, s));

    TEncoderPanel panel(&m_app);
    panel.PrepareControls();
    // PrepareControls must come first, so the lists and ranges exist when the loaded values are
    // put into them.
    QVERIFY(panel.LoadProfile(in));

    // The controls show the loaded values ...
    QCOMPARE(panel.audioSection()->cbOutputFormat->currentIndex(), s.OutputFormat);
    QCOMPARE(panel.audioSection()->tbVolume->value(), s.Audio.Volume);
    QCOMPARE(panel.audioSection()->cbAudioChannels->currentIndex(), s.Audio.Channels);
    QCOMPARE(panel.additionalSection()->memoCL1->toPlainText(), s.Additional.UserParamsCL1.join(QLatin1Char('\n')));
    QCOMPARE(panel.additionalSection()->cbParamOrder->currentIndex(), int(s.Additional.ParamOrder));

    // ... and the model is rebuilt from them: a fresh model, then every control written back.
    {
        EncoderSettings fresh;
        fresh.Extract.Format = panel.settings().Extract.Format;
        const EncoderSettings shown = panel.settings();
        TEncoderPanel second(&m_app);
        second.PrepareControls();
        // This first pass sets every named list that cannot be typed into, in the audio section,
        // before copyAll writes the other controls. QVERIFY2 needs the twin to exist, since both
        // panels build the same object names.
        for (QComboBox *c : panel.audioSection()->findChildren<QComboBox *>()) {
            if (c->objectName().isEmpty() || c->isEditable())
                continue;
            auto *twin = second.audioSection()->findChild<QComboBox *>(c->objectName());
            QVERIFY2(twin, qPrintable(c->objectName()));
            twin->setCurrentIndex(c->currentIndex());
        }
        // Copies control states by object name. Named controls without a twin are skipped, and so
        // are controls without a name, because an empty name would match an unrelated unnamed
        // child. Lists that can be typed into are copied as text, because their value is the typed
        // text.
        const auto copyAll = [&](QWidget *from, QWidget *to) {
            for (QSpinBox *sp : from->findChildren<QSpinBox *>())
                if (auto *t = to->findChild<QSpinBox *>(sp->objectName()); t && !sp->objectName().isEmpty())
                    t->setValue(sp->value());
            for (QSlider *sl : from->findChildren<QSlider *>())
                if (auto *t = to->findChild<QSlider *>(sl->objectName()); t && !sl->objectName().isEmpty())
                    t->setValue(sl->value());
            for (QCheckBox *cb : from->findChildren<QCheckBox *>())
                if (auto *t = to->findChild<QCheckBox *>(cb->objectName()); t && !cb->objectName().isEmpty())
                    t->setChecked(cb->isChecked());
            for (QComboBox *c : from->findChildren<QComboBox *>())
                if (auto *t = to->findChild<QComboBox *>(c->objectName()); t && !c->objectName().isEmpty()) {
                    if (c->isEditable())
                        t->setEditText(c->currentText());
                    else
                        t->setCurrentIndex(c->currentIndex());
                }
            for (QPlainTextEdit *m : from->findChildren<QPlainTextEdit *>())
                if (auto *t = to->findChild<QPlainTextEdit *>(m->objectName()))
                    t->setPlainText(m->toPlainText());
        };
        copyAll(panel.audioSection(), second.audioSection());
        copyAll(panel.additionalSection(), second.additionalSection());
        // The bitrate lives in a list that can be typed into, so this compares the text-based
        // field directly before saving.
        QCOMPARE(second.settings().Audio.Bitrate, shown.Audio.Bitrate);
        QVERIFY(second.SaveProfile(out));
        QCOMPARE(profileKeys(out), profileKeys(in));
    }

    // Saving from the panel itself gives the same keys too.
    QFile::remove(out);
    // The first panel, which got its values by loading, also saves the same keys as the file it
    // loaded.
    QVERIFY(panel.SaveProfile(out));
    QCOMPARE(profileKeys(out), profileKeys(in));
}

// The Column shows the controls, so the key clicks reach a visible memo. Each edit must emit
// settingsChanged, and the count check asks for at least one signal per edit.
void TestPanel::userEditsReachTheProfile()
{
    TEncoderPanel panel(&m_app);
    panel.PrepareControls();
    Column col(panel);
    QSignalSpy changed(&panel, &TEncoderPanel::settingsChanged);
    auto *root = col.inner;
    child<QComboBox>(root, "cbMp3Preset")->setCurrentIndex(9);
    child<QComboBox>(root, "cbMp3BitrateMode")->setCurrentIndex(2);
    // The spaces around 256 show that the typed bitrate is trimmed before it is saved.
    panel.audioSection()->cbAudioBitrate->setEditText(QStringLiteral("  256 "));
    panel.audioSection()->tbVolume->setValue(42);
    QTest::keyClicks(panel.additionalSection()->memoCL1, QStringLiteral("  -map 0:a  "));
    QVERIFY(changed.count() >= 4);
    // The factor is the volume divided by 100: 42 gives 0.42x.
    QCOMPARE(panel.audioSection()->lblVolumeFactor->text(), QStringLiteral("0.42x"));

    const QString out = m_dir.filePath(QStringLiteral("edits.ini"));
    QFile::remove(out);
    QVERIFY(panel.SaveProfile(out));
    const TIniFile ini(out);
    QCOMPARE(ini.readString(QStringLiteral("AUDIO"), QStringLiteral("Mp3Preset")), QStringLiteral("9"));
    QCOMPARE(ini.readString(QStringLiteral("AUDIO"), QStringLiteral("Mp3BitrateMode")), QStringLiteral("2"));
    QCOMPARE(ini.readString(QStringLiteral("AUDIO"), QStringLiteral("AudioBitrate")), QStringLiteral("256"));
    QCOMPARE(ini.readString(QStringLiteral("AUDIO"), QStringLiteral("Volume")), QStringLiteral("42"));
    // The memo line was trimmed for saving, and the user sees it trimmed.
    QCOMPARE(panel.additionalSection()->memoCL1->toPlainText(), QStringLiteral("-map 0:a"));
}

// A page's "Default" button returns that page's settings, and only those.
void TestPanel::defaultActions_data()
{
    // Both columns are setup strings for TestUtil::apply, the first for the page's own settings,
    // the second for settings of other pages.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("changed");   // settings the page owns
    QTest::addColumn<QString>("untouched"); // settings of other pages
    QTest::newRow("mp3") << "btnDefaultMP3" << "Mp3BitrateMode=2;Mp3Preset=9;Mp3LowpassFilterEnabled=1;Mp3BitReservoir=2"
                         << "OggPreset=2;FlacLpcType=3";
    QTest::newRow("vorbis with oga") << "btnDefaultOGG" << "OggBitrateMode=2;OggPreset=1;OggVorbisOutputExt=oga;OggMinBitrate=9"
                                     << "Mp3Preset=9";
    QTest::newRow("aac") << "btnDefaultAAC" << "AacFdkBitrateMode=1;AacFFmpegQuality=3;AacFFmpegQualityEnabled=1"
                         << "OpusTune=2";
    QTest::newRow("opus") << "btnDefaultOPUS" << "OpusBitrateMode=0;OpusPacketLossEnabled=1;OpusPacketLoss=5"
                          << "WavCodec=3";
    QTest::newRow("flac") << "btnDefaultFLAC" << "FlacLpcType=4;FlacPredictionOrderEnabled=1;FlacPredictionOrderMax=7"
                          << "WavPackBlockSize=512";
    QTest::newRow("wavpack") << "btnDefaultWAVPACK" << "WavPackCompressionLevel=5;WavPackBlockSizeEnabled=1"
                             << "AlacSampleFormat=2";
    QTest::newRow("alac") << "btnDefaultALAC" << "AlacSampleFormat=2" << "WavPackCompressionLevel=5";
    QTest::newRow("wav") << "btnDefaultWAV" << "WavCodec=5" << "AlacSampleFormat=1";
}

// The page's settings and other pages' settings are changed together, and then the page's Default
// button is clicked. The expected result is the defaults plus only the untouched changes, compared
// over the whole model through TestUtil::describe, so a button that reset anything outside its
// page would show as a difference.
void TestPanel::defaultActions()
{
    QFETCH(QString, button);
    QFETCH(QString, changed);
    QFETCH(QString, untouched);
    TEncoderPanel panel(&m_app);
    panel.PrepareControls();
    const EncoderSettings defaults = panel.settings();
    EncoderSettings s = defaults;
    TestUtil::apply(s, changed + QLatin1Char(';') + untouched);
    panel.setSettings(s);
    EncoderSettings expected = defaults;
    TestUtil::apply(expected, untouched);

    auto *btn = panel.audioSection()->findChild<QPushButton *>(button);
    QVERIFY(btn);
    btn->click();
    QCOMPARE(TestUtil::describe(panel.settings()), TestUtil::describe(expected));
    // The Vorbis row had set the extension to oga; after the reset both the list and
    // OggOutputExtension give ogg again.
    if (button == QLatin1String("btnDefaultOGG")) {
        auto *ext = panel.audioSection()->findChild<QComboBox *>(QStringLiteral("cbOggVorbisOutputExt"));
        QCOMPARE(ext->currentText().trimmed(), QStringLiteral("ogg"));
        QCOMPARE(OggOutputExtension(panel.settings()), QStringLiteral("ogg"));
    }
}

// The last-session file is removed so GetProfiles builds the list without it. Every page's
// settings, the time range, user parameters, volume and the after-conversion choice are set away
// from their defaults before the reset.
void TestPanel::setDefaultAllEncoders()
{
    QFile::remove(m_app.LastProfileFile);
    EncoderSettings s;
    TestUtil::apply(s, "OutputFormat=13;WavCodec=4;Mp3Preset=1;Volume=7;TimeStart=1;UserParamsCL1=-vn");
    TEncoderPanel panel(&m_app);
    panel.PrepareControls();
    panel.GetProfiles();
    panel.setAfterConversion(2);
    panel.setSettings(s);
    panel.actSetDefault_AllEncodersExecute();
    // An empty WAV codec is the default; the list shows it in row 0, as checked below.
    QVERIFY(panel.settings().Wav.Codec.isEmpty());
    QCOMPARE(panel.settings().OutputFormat, 0);
    QCOMPARE(panel.settings().Audio.Volume, 100);
    QVERIFY(panel.settings().Additional.UserParamsCL1.isEmpty());
    QCOMPARE(panel.afterConversion(), 0);
    QCOMPARE(panel.additionalSection()->cbAfterConversion->currentIndex(), 0);
    // After the reset, the profile list selects row 1, the encoder default settings entry that
    // profileList also checks.
    QCOMPARE(panel.profileSection()->cbProfile->currentIndex(), 1);
    QCOMPARE(panel.audioSection()->findChild<QComboBox *>(QStringLiteral("cbWavCodec"))->currentIndex(), 0);
    QVERIFY(!panel.additionalSection()->chTimeStart->isChecked());
}

// The word Auto in the lists comes from the language strings, so it changes when SetLang changes
// the language. A number chosen in a list stays as it is. A default-built TAppStrings gives the
// English text used at the end.
void TestPanel::autoFollowsLanguage()
{
    TEncoderPanel panel(&m_app);
    panel.PrepareControls();
    TAppStrings german;
    german.Main.Auto = QStringLiteral("Automatisch");
    german.Main.FirstAudioTrack = QStringLiteral("(erste Tonspur)");
    german.Main.lblAudioBitrate = QStringLiteral("Bitrate (de):");
    german.Own.btnInfo = QStringLiteral("Infos (de)");

    EncoderSettings s = panel.settings();
    s.Audio.Sampling = QStringLiteral("44100");
    panel.setSettings(s);
    panel.SetLang(german);
    TAudioSection *a = panel.audioSection();
    QCOMPARE(a->cbAudioBitrate->currentText(), QStringLiteral("Automatisch"));
    QCOMPARE(a->cbAudioBitrate->itemText(0), QStringLiteral("Automatisch"));
    // The model takes the translated word itself as its bitrate value, not a language-neutral
    // marker.
    QCOMPARE(panel.settings().Audio.Bitrate, QStringLiteral("Automatisch"));
    QCOMPARE(a->cbAudioSampling->currentText(), QStringLiteral("44100")); // a number stays
    QCOMPARE(a->cbAudioSampling->itemText(0), QStringLiteral("Automatisch"));
    QCOMPARE(a->cbAudioChannels->rowCells(0).value(0), QStringLiteral("Automatisch"));
    // The first track row joins the Auto word and FirstAudioTrack with one space.
    QCOMPARE(a->cbAudioTrack->itemText(0), QStringLiteral("Automatisch (erste Tonspur)"));
    QVERIFY(!a->findChildren<QLabel *>().isEmpty());
    bool found = false;
    for (QLabel *l : a->findChildren<QLabel *>())
        found = found || l->text() == QLatin1String("Bitrate (de):");
    QVERIFY(found);
    // Every "Info" button speaks the language, the one beside the bitrate and the FFmpeg help's.
    const QList<QToolButton *> infos = {a->findChild<QToolButton *>(QStringLiteral("btnAudioBitrateInfo")),
                                        panel.additionalSection()->btnFFmpegParamsInfo};
    for (QToolButton *b : infos) {
        QVERIFY(b);
        QCOMPARE(b->text(), QStringLiteral("Infos (de)"));
    }

    // Back to English: the word follows again.
    TAppStrings english;
    panel.SetLang(english);
    QCOMPARE(a->cbAudioBitrate->currentText(), QStringLiteral("Auto"));
    QCOMPARE(a->cbAudioTrack->itemText(0), QStringLiteral("Auto (first audio track)"));
}

// The Column shows the widgets, so the isVisible check on the no-options label can pass. Bitrate
// mode 2 disables the bitrate list and keeps the LAME preset enabled; mode 0 enables the bitrate
// again, with the typed 192 kept.
void TestPanel::enablingOnWidgets()
{
    TEncoderPanel panel(&m_app);
    panel.PrepareControls();
    Column col(panel);
    TAudioSection *a = panel.audioSection();
    auto *mode = a->findChild<QComboBox *>(QStringLiteral("cbMp3BitrateMode"));
    a->cbAudioBitrate->setEditText(QStringLiteral("192"));
    QVERIFY(a->cbAudioBitrate->isEnabled());
    mode->setCurrentIndex(2);
    QVERIFY(!a->cbAudioBitrate->isEnabled());
    QVERIFY(a->findChild<QComboBox *>(QStringLiteral("cbMp3Preset"))->isEnabled());
    mode->setCurrentIndex(0);
    QVERIFY(a->cbAudioBitrate->isEnabled());
    QCOMPARE(a->cbAudioBitrate->currentText(), QStringLiteral("192"));

    // NONE page for WMA, AC3, E-AC3, AIFF; extraction keeps only the track.
    for (int f : {3, 7, 8, 14}) {
        a->cbOutputFormat->setCurrentIndex(f);
        QCOMPARE(a->pcEncoders->currentWidget(), a->page(TEncoderPage::NONE));
        QVERIFY(a->lblAudioNoSpecificOptions->isVisible());
    }
    // Format 15 is extraction: the sampling, channel, volume and resampler controls are disabled,
    // and only the track choice stays enabled.
    a->cbOutputFormat->setCurrentIndex(15);
    QCOMPARE(a->currentPage(), TEncoderPage::EXTRACT);
    QVERIFY(!a->cbAudioSampling->isEnabled());
    QVERIFY(!a->cbAudioChannels->isEnabled());
    QVERIFY(!a->tbVolume->isEnabled());
    QVERIFY(!a->cbAudioResampler->isEnabled());
    QVERIFY(a->cbAudioTrack->isEnabled());

    // The AAC encoder switches the sub-page.
    a->cbOutputFormat->setCurrentIndex(2);
    a->cbAacEncoder->setCurrentIndex(1);
    QCOMPARE(a->pcAacEncoders->currentWidget()->objectName(), QStringLiteral("FFMPEG"));
    a->cbAacEncoder->setCurrentIndex(0);
    QCOMPARE(a->pcAacEncoders->currentWidget()->objectName(), QStringLiteral("LIBFDK"));

    // Cholesky enables the passes box; another type disables it whatever its check box says.
    a->cbOutputFormat->setCurrentIndex(10);
    auto *type = a->findChild<QComboBox *>(QStringLiteral("cbFlacLpcType"));
    auto *passes = a->findChild<QCheckBox *>(QStringLiteral("chFlacLpcPasses"));
    // Type row 4 is Cholesky; menuCommands shows that FlacLpcType=4 stores "cholesky".
    type->setCurrentIndex(4);
    QVERIFY(passes->isEnabled());
    passes->setChecked(true);
    QVERIFY(a->findChild<QSpinBox *>(QStringLiteral("spFlacLpcPasses"))->isEnabled());
    type->setCurrentIndex(2);
    QVERIFY(!passes->isEnabled());
    QVERIFY(!a->findChild<QSpinBox *>(QStringLiteral("spFlacLpcPasses"))->isEnabled());

    // Time range fields follow their check boxes.
    auto *h = panel.additionalSection()->findChild<QSpinBox *>(QStringLiteral("spTimeStartH"));
    // The start fields are disabled at first, because the start check box is unticked by default.
    QVERIFY(!h->isEnabled());
    panel.additionalSection()->chTimeStart->setChecked(true);
    QVERIFY(h->isEnabled());

    // The custom folder only in mode 4.
    TOutputSection *o = panel.outputSection();
    QVERIFY(!o->cbOutDir->isEnabled());
    o->cbOutDirMode->setCurrentIndex(4);
    QVERIFY(o->cbOutDir->isEnabled() && o->btnBrowseOutDir->isEnabled() && o->btnExploreOutDir->isEnabled());
}

// The Min list starts at -1, so row 11 is the value 10, and Max is still at its first row, -1. Max
// below Min shows the warning with a flash. The flash stops by itself, which QTRY_VERIFY waits
// for, and the warning stays. Max row 20 is 19, which is not below 10, so the warning goes away.
void TestPanel::flacWarning()
{
    TEncoderPanel panel(&m_app);
    panel.PrepareControls();
    Column col(panel);
    TAudioSection *a = panel.audioSection();
    a->cbOutputFormat->setCurrentIndex(10);
    a->findChild<QCheckBox *>(QStringLiteral("chFlacPredictionOrder"))->setChecked(true);
    a->findChild<QComboBox *>(QStringLiteral("cbFlacPredictionOrderMin"))->setCurrentIndex(11);
    QVERIFY(a->gbFlacPredictionOrder->isWarningShown());
    QVERIFY(a->gbFlacPredictionOrder->isFlashing());
    QCOMPARE(a->gbFlacPredictionOrder->warningText(), QStringLiteral("Max must be greater than or equal to Min"));
    QVERIFY(!a->gbFlacPartitionOrder->isWarningShown());
    QTRY_VERIFY(!a->gbFlacPredictionOrder->isFlashing());
    QVERIFY(a->gbFlacPredictionOrder->isWarningShown());
    // Both values still go to the model (and so to the encoder).
    QCOMPARE(panel.settings().Flac.PredictionOrderMin, 10); // the list starts at -1
    QCOMPARE(panel.settings().Flac.PredictionOrderMax, -1);
    a->findChild<QComboBox *>(QStringLiteral("cbFlacPredictionOrderMax"))->setCurrentIndex(20);
    QVERIFY(!a->gbFlacPredictionOrder->isWarningShown());
}

// Builds four profile files with MAIN and AUDIO keys. Formats are given by name, and choosing the
// Opus profile gives format index 4. A profile whose AppName is Other is not listed. Type=Extract
// is listed under a fixed caption instead of a display name. The rest come after the two fixed
// rows, sorted by SortIndex.
void TestPanel::profileList()
{
    const auto write = [this](const char *name, const QString &main, const QString &audio) {
        TIniFile ini(QDir(m_app.ProfilesDir).filePath(QString::fromLatin1(name)));
        for (const QString &kv : main.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            ini.writeString(QStringLiteral("MAIN"), kv.section(QLatin1Char('='), 0, 0), kv.section(QLatin1Char('='), 1));
        for (const QString &kv : audio.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            ini.writeString(QStringLiteral("AUDIO"), kv.section(QLatin1Char('='), 0, 0), kv.section(QLatin1Char('='), 1));
        QVERIFY(ini.updateFile());
    };
    // The C++ string holds a backslash and an n, which the list shows as a real line break, as
    // itemText(3) checks.
    write("b_flac.ini", "AppName=Wavelore;AppVer=2.11;DisplayName=Lossless\\nFLAC;SortIndex=2", "OutputFormat=FLAC");
    write("a_opus.ini", "AppName=Wavelore;AppVer=2.11;DisplayName=Opus;SortIndex=1", "OutputFormat=Opus;Volume=150");
    write("c_other.ini", "AppName=Other;AppVer=2.11", "OutputFormat=WAV");
    write("x_extract.ini", "AppName=Wavelore;AppVer=2.11;Type=Extract;SortIndex=3", "OutputFormat=EXTRACT");

    TEncoderPanel panel(&m_app);
    panel.PrepareControls();
    panel.GetProfiles();
    TProfileCombo *cb = panel.profileSection()->cbProfile;
    // Five rows: the last session and the encoder defaults, then the three listed profiles in
    // SortIndex order 1, 2 and 3.
    QCOMPARE(cb->count(), 5);
    QCOMPARE(cb->itemText(0), QStringLiteral("The last session settings"));
    QCOMPARE(cb->itemText(1), QStringLiteral("Encoder default settings"));
    QCOMPARE(cb->itemText(2), QStringLiteral("Opus"));
    QCOMPARE(cb->itemText(3), QStringLiteral("Lossless\nFLAC"));
    QCOMPARE(cb->itemText(4), QStringLiteral("Try extract original audio stream"));
    // A two-line item is taller than the 36-pixel one-liners.
    const QModelIndex two = cb->model()->index(3, 0);
    const QModelIndex one = cb->model()->index(2, 0);
    QStyleOptionViewItem opt;
    QCOMPARE(cb->itemDelegate()->sizeHint(opt, one).height(), TProfileCombo::ItemHeight);
    QVERIFY(cb->itemDelegate()->sizeHint(opt, two).height() >= TProfileCombo::ItemHeight);

    // Choosing an item applies it at once.
    Q_EMIT cb->activated(2);
    QCOMPARE(panel.settings().OutputFormat, 4);
    QCOMPARE(panel.settings().Audio.Volume, 150);
    QCOMPARE(panel.audioSection()->cbOutputFormat->currentIndex(), 4);
    Q_EMIT cb->activated(1);
    QCOMPARE(panel.settings().OutputFormat, 0);
    QCOMPARE(panel.settings().Audio.Volume, 100);
    // The lookup matches only the file name, ignoring the folder and letter case, so B_FLAC.ini
    // finds row 3. A name not in the list gives row 0.
    QCOMPARE(panel.profileIndexOf(QStringLiteral("/somewhere/B_FLAC.ini")), 3);
    QCOMPARE(panel.profileIndexOf(QStringLiteral("nothing.ini")), 0);

    // Item 0 loads the last session's file.
    EncoderSettings last;
    TestUtil::apply(last, "OutputFormat=12;WavPackCompressionLevel=6");
    QVERIFY(SaveProfile(m_app.LastProfileFile, last));
    Q_EMIT cb->activated(0);
    QCOMPARE(panel.settings().OutputFormat, 12);
    QCOMPARE(panel.settings().WavPack.CompressionLevel, 6);
    // The files are removed because menuCommands later expects an empty profiles folder and only
    // the two fixed rows.
    for (const char *n : {"a_opus.ini", "b_flac.ini", "c_other.ini", "x_extract.ini", "__Last.ini"})
        QFile::remove(QDir(m_app.ProfilesDir).filePath(QString::fromLatin1(n)));
}

// The available encoders are set before PrepareControls, so the default AAC encoder already
// depends on them. In the AAC encoder list, row 0 needs libfdk_aac and row 1 is FFmpeg's own aac.
void TestPanel::missingEncoderStaysChoosable()
{
    TEncoderPanel panel(&m_app);
    panel.setAvailableEncoders({QStringLiteral("aac"), QStringLiteral("libmp3lame"), QStringLiteral("flac")});
    panel.PrepareControls(); // without FDK-AAC the AAC default is FFmpeg's encoder
    QVERIFY(panel.settings().Aac.Encoder == TAacEncoder::FFmpeg);
    TAudioSection *a = panel.audioSection();
    QCOMPARE(a->cbAacEncoder->rowNote(0), NotAvailableText());
    QVERIFY(a->cbAacEncoder->rowNote(1).isEmpty());
    // Greyed out in the list: the user cannot pick what this FFmpeg lacks.
    const auto *aacRows = qobject_cast<QStandardItemModel *>(a->cbAacEncoder->model());
    QVERIFY(aacRows);
    QVERIFY(!aacRows->item(0)->isEnabled());
    QVERIFY(aacRows->item(1)->isEnabled());
    panel.setAvailableEncoders({QStringLiteral("aac"), QStringLiteral("libfdk_aac")});
    QVERIFY(aacRows->item(0)->isEnabled());
    // With FFmpeg's AAC chosen, the AAC format row has no note. Row 4 has one, because libopus is
    // not in the list.
    panel.setAvailableEncoders({QStringLiteral("aac"), QStringLiteral("libmp3lame"), QStringLiteral("flac")});
    QVERIFY(a->cbOutputFormat->rowNote(2).isEmpty());
    QCOMPARE(a->cbOutputFormat->rowNote(4), NotAvailableText()); // libopus lacking
    QVERIFY(a->cbOutputFormat->rowNote(0).isEmpty());

    // Setting the index from code picks the disabled FDK row. The AAC format row is then marked,
    // and a warning naming libfdk_aac appears. Switching to format 0, which libmp3lame serves,
    // clears the warning and hides it.
    a->cbOutputFormat->setCurrentIndex(2);
    a->cbAacEncoder->setCurrentIndex(0); // still possible
    QVERIFY(panel.settings().Aac.Encoder == TAacEncoder::Fdk);
    QCOMPARE(a->cbOutputFormat->rowNote(2), NotAvailableText());
    QVERIFY(panel.encoderWarning().contains(QStringLiteral("libfdk_aac")));
    QVERIFY(!a->lblEncoderWarning->isHidden());
    a->cbOutputFormat->setCurrentIndex(0);
    QVERIFY(panel.encoderWarning().isEmpty());
    QVERIFY(a->lblEncoderWarning->isHidden());

    // The file list refills the track list; the choice is kept when it still exists.
    panel.setAudioTrackList({QStringLiteral("Auto (first audio track)"), QStringLiteral("1: AAC"), QStringLiteral("2: AC3")}, 2);
    QCOMPARE(a->cbAudioTrack->count(), 3);
    QCOMPARE(a->cbAudioTrack->currentIndex(), 2);
    QCOMPARE(panel.settings().Audio.TrackNo, 2);
    a->cbAudioTrack->setCurrentIndex(1);
    QCOMPARE(panel.settings().Audio.TrackNo, 1);
    // The kept index 5 no longer exists in a one-row list, so the track choice falls back to 0,
    // the Auto row.
    panel.setAudioTrackList({QStringLiteral("Auto (first audio track)")}, 5);
    QCOMPARE(panel.settings().Audio.TrackNo, 0);
    QCOMPARE(a->cbAudioTrack->itemText(0), QStringLiteral("Auto (first audio track)"));

    // A tool that could not be asked marks nothing.
    panel.setAvailableEncoders({});
    QVERIFY(a->cbOutputFormat->rowNote(4).isEmpty());
}

// The prefix file starts with a UTF-8 byte order mark and has CRLF line ends, a comment line, an
// empty line, a line with spaces and a last line without a line end. The suffix file does not
// exist. Only the enabled folder entries are listed.
void TestPanel::outputSection()
{
    const QString prefixFile = m_dir.filePath(QStringLiteral("FileNamePrefix.txt"));
    QFile f(prefixFile);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("\xEF\xBB\xBF// comment\r\n<OutputFormat>_\r\n\r\n  spaced  \r\nlast");
    f.close();
    TAppParams app = m_app;
    app.FileNamePrefixTxt = prefixFile;
    app.FileNameSuffixTxt = m_dir.filePath(QStringLiteral("missing.txt"));
    app.ArrListOutputDirectories = {{true, QStringLiteral("/music/a")}, {false, QStringLiteral("/music/off")},
                                    {true, QStringLiteral("/music/b")}};
    TEncoderPanel panel(&app);
    OutputSettings o;
    o.OutputFilePrefix = QStringLiteral("kept ");
    // The output settings are set before PrepareControls, and the prefix list still shows "kept "
    // as its current text afterwards.
    panel.setOutput(o);
    panel.PrepareControls();
    TOutputSection *s = panel.outputSection();
    QStringList prefixes, suffixes, dirs;
    for (int i = 0; i < s->cbOutputFilePrefix->count(); ++i)
        prefixes << s->cbOutputFilePrefix->itemText(i);
    for (int i = 0; i < s->cbOutputFileSuffix->count(); ++i)
        suffixes << s->cbOutputFileSuffix->itemText(i);
    for (int i = 0; i < s->cbOutDir->count(); ++i)
        dirs << s->cbOutDir->itemText(i);
    // The mark, the comment line and the empty line are dropped. Spaces inside a line are kept,
    // and so is the last line without a line end.
    QCOMPARE(prefixes, (QStringList{QStringLiteral("<OutputFormat>_"), QStringLiteral("  spaced  "), QStringLiteral("last")}));
    // With no suffix file, the list has two built-in entries.
    QCOMPARE(suffixes, (QStringList{QStringLiteral(" - <TIMESTAMP>"), QStringLiteral(" - <OutputFormat>")}));
    QCOMPARE(dirs, (QStringList{QStringLiteral("/music/a"), QStringLiteral("/music/b")}));
    QCOMPARE(s->cbOutputFilePrefix->currentText(), QStringLiteral("kept "));

    QSignalSpy spy(&panel, &TEncoderPanel::outputChanged);
    s->cbOutDirMode->setCurrentIndex(4);
    s->cbOutDir->setEditText(QStringLiteral("  /music/b  "));
    s->cbOutputExists->setCurrentIndex(2);
    s->chKeepFileDates->setChecked(true);
    // One outputChanged signal for each of the four user changes.
    QCOMPARE(spy.count(), 4);
    QCOMPARE(panel.output().OutDirMode, 4);
    QCOMPARE(panel.output().OutputExists, opSkip);
    QVERIFY(panel.output().KeepFileDates);
    // The header shows the custom folder trimmed; mode 2 shows a system folder caption instead.
    QCOMPARE(panel.outputHeaderCaption(), QStringLiteral("/music/b"));
    s->cbOutDirMode->setCurrentIndex(2);
    QCOMPARE(panel.outputHeaderCaption(), QStringLiteral("System folder: My Music"));
    // Browsing starts in the program's folder when the custom folder does not exist.
    s->setFallbackFolder(m_dir.path());
    QCOMPARE(s->browseStartFolder(), m_dir.path());
}

// One row for each language and page. The format and AAC encoder pick the page; aac-ffmpeg uses
// format 9 with encoder 1. The shot name makes each page's picture file unique.
void TestPanel::fitsColumn_data()
{
    QTest::addColumn<QString>("language"); // a file of the shipped language folder; empty for English
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("aacEncoder");
    QTest::addColumn<QString>("shot");
    const struct {
        const char *name;
        int format;
        int aacEncoder;
    } pages[] = {{"mp3", 0, 0},    {"vorbis", 1, 0}, {"aac-fdk", 2, 0}, {"aac-ffmpeg", 9, 1},
                 {"none", 3, 0},   {"opus", 4, 0},   {"flac", 10, 0},   {"alac", 11, 0},
                 {"wavpack", 12, 0}, {"wav", 13, 0}, {"extract", 15, 0}};
    // English and every shipped translation, so a language file added later is measured too.
    QStringList languages{QString()};
    languages << QDir(shippedLangDir()).entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name);
    for (const QString &language : languages) {
        // The tag is the language file's name without its extension, so rows read as, for example,
        // "English mp3".
        const QString tag = language.isEmpty() ? QStringLiteral("English") : QFileInfo(language).completeBaseName();
        for (const auto &p : pages)
            QTest::addRow("%s %s", qPrintable(tag), p.name)
                << language << p.format << p.aacEncoder << tag + QLatin1Char('-') + QLatin1String(p.name);
    }
}

// Every page fits the 382-pixel column without a horizontal scroll bar, and no label
// is cut off, in English and in every shipped language. A picture of each page goes to
// the temporary folder for a look.
void TestPanel::fitsColumn()
{
    QFETCH(QString, language);
    QFETCH(int, format);
    QFETCH(int, aacEncoder);
    QFETCH(QString, shot);
    TEncoderPanel panel(&m_app);
    panel.PrepareControls();
    TAppStrings strings;
    ApplyLanguage(strings, shippedLangDir(), language);
    // The LangName_InEnglish value from the file proves that the language really loaded, rather
    // than silently staying English, which would measure the English captions twice.
    if (!language.isEmpty()) // the file was read, not left at English
        QCOMPARE(strings.LanguageName,
                 TIniFile(QDir(shippedLangDir()).filePath(language)).readString(QStringLiteral("INFO"),
                                                                              QStringLiteral("LangName_InEnglish")));
    panel.SetLang(strings);
    EncoderSettings s = panel.settings();
    s.OutputFormat = format;
    s.Aac.Encoder = TAacEncoder(aacEncoder);
    // Prediction Min 12 with Max at its default shows the FLAC group's warning, as in flacWarning,
    // so the warning text is measured too.
    s.Flac.PredictionOrderEnabled = true;
    s.Flac.PredictionOrderMin = 12;
    panel.setSettings(s);
    Column col(panel);
    // Waiting for the area to be exposed and then processing events lets the layouts reach their
    // final sizes before anything is measured.
    QVERIFY(QTest::qWaitForWindowExposed(&col.area));
    QCoreApplication::processEvents();

    const int viewport = col.area.viewport()->width();
    QVERIFY2(col.inner->minimumSizeHint().width() <= viewport,
             qPrintable(QStringLiteral("needs %1 of %2 px").arg(col.inner->minimumSizeHint().width()).arg(viewport)));
    for (QLabel *l : col.inner->findChildren<QLabel *>()) {
        // Hidden, empty and word-wrapped labels are skipped, since wrapped labels break lines
        // instead of being cut; so are labels that show a picture. For a multi-line label the
        // widest line sets the width it needs.
        if (!l->isVisibleTo(col.inner) || l->text().isEmpty() || l->wordWrap() || l->pixmap().cacheKey())
            continue;
        const QStringList lines = l->text().split(QLatin1Char('\n'));
        int need = 0;
        for (const QString &line : lines)
            need = qMax(need, l->fontMetrics().horizontalAdvance(line));
        QVERIFY2(l->contentsRect().width() >= need,
                 qPrintable(QStringLiteral("\"%1\" has %2 of %3 px").arg(l->text()).arg(l->contentsRect().width()).arg(need)));
    }
    for (QAbstractButton *b : col.inner->findChildren<QAbstractButton *>()) {
        if (!b->isVisibleTo(col.inner) || b->text().isEmpty())
            continue;
        // A button may be up to 2 pixels narrower than its size hint before it counts as cut.
        QVERIFY2(b->width() >= b->sizeHint().width() - 2,
                 qPrintable(QStringLiteral("\"%1\" has %2 of %3 px").arg(b->text()).arg(b->width()).arg(b->sizeHint().width())));
    }
    col.inner->grab().save(QDir::temp().filePath(QStringLiteral("wavelore-panel-%1.png").arg(shot)));
}

// The Encoder menu's commands act on the panel; saving into the profiles folder
// rebuilds the list and selects the saved profile.
void TestPanel::menuCommands()
{
    // The owner widget is the parent for the command object, and the actions come from that
    // object.
    QWidget owner;
    TAppStrings strings;
    TEncoderPanel panel(&m_app);
    panel.PrepareControls();
    panel.GetProfiles();
    TEncoderCommands commands(&panel, &m_app, &strings, &owner);
    const TEncoderActions &actions = commands.actions();

    EncoderSettings s = panel.settings();
    TestUtil::apply(s, "Mp3Preset=9;Mp3BitrateMode=2;FlacLpcType=4;OggPreset=1;WavCodec=5");
    panel.setSettings(s);
    QVERIFY(actions.actSetDefault_MP3->isEnabled());
    actions.actSetDefault_MP3->trigger();
    // The MP3 default resets the MP3 settings and leaves FLAC's cholesky alone, until the FLAC
    // default clears it to the empty default.
    QCOMPARE(panel.settings().Mp3.Preset, 2); // -V 2
    QCOMPARE(panel.settings().Mp3.BitrateMode, bmCbr);
    QCOMPARE(panel.settings().Flac.LpcType, QStringLiteral("cholesky"));
    actions.actSetDefault_FLAC->trigger();
    QCOMPARE(panel.settings().Flac.LpcType, QString());
    // Vorbis is still at the OggPreset=1 set above, and only the command for all encoders brings
    // it to 5.
    QCOMPARE(panel.settings().Vorbis.Preset, 0); // the list's second row is -q 0
    actions.actSetDefault_AllEncoders->trigger();
    QCOMPARE(panel.settings().Vorbis.Preset, 5);
    QVERIFY(panel.settings().Wav.Codec.isEmpty());
    QCOMPARE(panel.profileSection()->cbProfile->currentIndex(), 1);

    // Browse and explore follow the custom-folder mode.
    QVERIFY(!actions.actBrowseOutDir->isEnabled());
    panel.outputSection()->cbOutDirMode->setCurrentIndex(4);
    QVERIFY(actions.actBrowseOutDir->isEnabled() && actions.actExploreOutDir->isEnabled());

    // Saved outside the folder: the list stays as it was.
    const QString outside = m_dir.filePath(QStringLiteral("elsewhere.ini"));
    QVERIFY(commands.saveProfileTo(outside));
    // Two rows means only the fixed entries, so a profile saved outside the folder is not listed;
    // this relies on profileList having emptied the folder.
    QCOMPARE(panel.profileSection()->cbProfile->count(), 2);
    // Saved into it (letter case of the folder aside): listed and selected.
    const QString inside = QDir(m_app.ProfilesDir).filePath(QStringLiteral("Mine.ini"));
    QVERIFY(commands.saveProfileTo(inside));
    QCOMPARE(panel.profileSection()->cbProfile->count(), 3);
    // The new profile gets row 2, straight after the two fixed rows, and its caption is the file
    // name without .ini.
    QCOMPARE(panel.profileSection()->cbProfile->currentIndex(), 2);
    QCOMPARE(panel.profileSection()->cbProfile->currentText(), QStringLiteral("Mine"));
    QVERIFY(IsInFolder(inside, m_app.ProfilesDir.toUpper()));
    QVERIFY(!IsInFolder(outside, m_app.ProfilesDir));
    QFile::remove(inside);
}

// The rows show the choice rule: Fira Mono wins when present, matched regardless of letter case
// and ahead of a Consolas listed first, at size 9. Consolas alone gives size 10. Otherwise the
// result is Courier New at 9, even when another monospace family such as DejaVu Sans Mono is
// installed.
void TestPanel::monospaceFont_data()
{
    QTest::addColumn<QString>("families");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");
    QTest::newRow("fira first") << "Consolas,fira mono,DejaVu Sans Mono" << "Fira Mono" << 9;
    QTest::newRow("consolas") << "Consolas,DejaVu Sans Mono" << "Consolas" << 10;
    QTest::newRow("neither") << "DejaVu Sans Mono" << "Courier New" << 9;
}

void TestPanel::monospaceFont()
{
    QFETCH(QString, families);
    QFETCH(QString, name);
    QFETCH(int, size);
    const TFontParams f = PickMonospaceFont(families.split(QLatin1Char(',')));
    QCOMPARE(f.Name, name);
    QCOMPARE(f.Size, size);
}

// Each rule of the panel governs widgets, and after InitControls every one of them is
// enabled exactly when the rule says so.
void TestPanel::rulesGovernTheirControls_data()
{
    // Count is the number of controls, not a control, so the loop stops before it. Each rule is
    // tried with every setup, which together vary format, modes, check boxes, time range,
    // extraction and loudness.
    QTest::addColumn<int>("control");
    QTest::addColumn<QString>("setup");
    const char *setups[] = {"OutputFormat=0", "OutputFormat=0;Mp3BitrateMode=2;Mp3LowpassFilterEnabled=1;AudioChannels=1",
                            "OutputFormat=1;OggBitrateMode=2", "OutputFormat=9;AacEncoder=1;AacFFmpegQualityEnabled=1",
                            "OutputFormat=2;AacFdkBitrateMode=1", "OutputFormat=10;FlacLpcType=4;FlacLpcPassesEnabled=1",
                            "OutputFormat=12;WavPackBlockSizeEnabled=1;TimeEnd=1", "OutputFormat=15;TimeStart=1",
                            "OutputFormat=4;LoudnessMode=1", "OutputFormat=15;LoudnessMode=2"};
    for (int i = 0; i < int(TPanelControl::Count); ++i)
        if (TPanelControl(i) != TPanelControl::OutputCustomFolder) // the Output section's, tested there
            for (const char *setup : setups)
            QTest::addRow("%s %s", qPrintable(PanelControlName(TPanelControl(i))), setup) << i << QString::fromLatin1(setup);
}

// EnabledPanelControls decides whether a rule is on for the settings and output mode. Every widget
// the rule governs, in either section, must match it. value() gives an empty list for a section
// the rule has no widgets in, and QVERIFY then asks for at least one widget in total.
void TestPanel::rulesGovernTheirControls()
{
    QFETCH(int, control);
    QFETCH(QString, setup);
    const auto id = TPanelControl(control);
    TEncoderPanel panel(&m_app);
    panel.PrepareControls();
    EncoderSettings s = panel.settings();
    TestUtil::apply(s, setup);
    panel.setSettings(s);
    QList<QWidget *> widgets = panel.audioSection()->governed().value(id);
    widgets += panel.additionalSection()->governed().value(id);
    QVERIFY(!widgets.isEmpty());
    const bool on = EnabledPanelControls(panel.settings(), panel.output().OutDirMode).contains(id);
    for (QWidget *w : widgets)
        QVERIFY2(w->isEnabled() == on, qPrintable(w->objectName() + QLatin1Char(' ') + w->metaObject()->className()));
}

// What stands beside a control in its form: a caption (its English text), a check box
// (its object name), nothing ("none"), or the control spans the row ("span").
void TestPanel::captionBesideControl_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("beside");
    QTest::newRow("list") << "cbMp3Preset" << "LAME preset:";
    QTest::newRow("list in a sub-page") << "cbAacFdkPreset" << "VBR mode:";
    QTest::newRow("list in a group") << "cbFlacPredictionOrderMax" << "Max:";
    QTest::newRow("word list") << "cbOggVorbisOutputExt" << "Output file extension:";
    QTest::newRow("check box labels a spin box") << "spMp3LowpassFilter" << "chMp3LowpassFilter";
    QTest::newRow("check box labels a list") << "cbFlacChannelMode" << "chFlacChannelMode";
    QTest::newRow("check box labels a spin box in a group") << "spFlacLpcPasses" << "chFlacLpcPasses";
    QTest::newRow("check box of its own row") << "chAacFFmpegQuality" << "span";
    QTest::newRow("list under a check box") << "cbAacFFmpegQuality" << "none";
    QTest::newRow("caption above") << "cbAacExtractFormat" << "span";
    QTest::newRow("note") << "lblAacVbrInfo" << "span";
    QTest::newRow("spin with rate menu") << "spOggMinBitrate" << "Min. bitrate:";
    QTest::newRow("typed text with unit") << "cbAudioBitrate" << "Bitrate:";
    QTest::newRow("slider") << "tbVolume" << "Volume:";
    QTest::newRow("order list") << "cbParamOrder" << "Parameter order:";
}

void TestPanel::captionBesideControl()
{
    QFETCH(QString, control);
    QFETCH(QString, beside);
    TEncoderPanel panel(&m_app);
    panel.PrepareControls();
    QWidget *w = panel.audioSection()->findChild<QWidget *>(control);
    if (!w)
        w = panel.additionalSection()->findChild<QWidget *>(control);
    QVERIFY(w);
    // The control itself, or the strip holding it and its unit, is the form's field.
    QString got;
    // Walks up from the control until a form holds it; this also finds a strip that holds the
    // control and its unit. For each ancestor, every form in its parent's subtree is asked.
    // getWidgetPosition leaves row at -1 when the form does not hold that widget.
    for (QWidget *field = w; field && got.isEmpty(); field = field->parentWidget()) {
        QWidget *holder = field->parentWidget();
        for (QFormLayout *form : holder ? holder->findChildren<QFormLayout *>() : QList<QFormLayout *>()) {
            int row = -1;
            QFormLayout::ItemRole role;
            form->getWidgetPosition(field, &row, &role);
            if (row < 0)
                continue;
            QWidget *label = form->labelForField(field);
            if (role == QFormLayout::SpanningRole)
                got = QStringLiteral("span");
            else if (auto *l = qobject_cast<QLabel *>(label))
                got = l->text();
            else
                got = label ? label->objectName() : QStringLiteral("none");
        }
    }
    QCOMPARE(got, beside);
}

// The parameter-order list paints each part in its colours, in the closed box and in
// the open list (where a selected row takes the selection colours).
void TestPanel::paramOrderCellColours_data()
{
    // The six orders are the six ways to arrange the program's part A and the two user lines, each
    // tried in a light and a dark style.
    QTest::addColumn<int>("order");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QStringList>("parts");
    const QStringList orders[] = {{"A", "CL1", "CL2"}, {"CL1", "A", "CL2"}, {"CL1", "CL2", "A"},
                                  {"A", "CL2", "CL1"}, {"CL2", "A", "CL1"}, {"CL2", "CL1", "A"}};
    for (int i = 0; i < 6; ++i)
        for (bool dark : {false, true})
            QTest::addRow("%d %s", i, dark ? "dark" : "light") << i << dark << orders[i];
}

void TestPanel::paramOrderCellColours()
{
    QFETCH(int, order);
    QFETCH(bool, dark);
    QFETCH(QStringList, parts);
    TEncoderPanel panel(&m_app);
    panel.PrepareControls();
    panel.setStyleName(dark ? QStringLiteral("Carbon") : QStringLiteral("Windows"));
    TParamOrderCombo *cb = panel.additionalSection()->cbParamOrder;
    cb->setCurrentIndex(order);
    const auto expected = [dark](const QString &part) {
        if (part == QLatin1String("A"))
            return QColor(100, 100, 100);
        return UserParamsColors(part == QLatin1String("CL1") ? 1 : 2, dark).Background;
    };

    // A point in a cell's left part, clear of its centred text.
    const auto probe = [](const QRect &r, int cell) {
        // Each cell is a third of the rectangle, and the probe sits 4 pixels in from its left
        // edge. For a 300-pixel row the probes are at x 4, 104 and 204.
        const int w = r.width() / 3;
        return QPoint(r.left() + cell * w + 4, r.center().y());
    };
    cb->resize(300, cb->sizeHint().height());
    const QImage closed = cb->grab().toImage();
    QStyleOptionComboBox opt;
    opt.initFrom(cb);
    const QRect field = cb->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, cb);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(closed.pixelColor(probe(field, i) * closed.devicePixelRatio()), expected(parts.at(i)));

    QImage list(300, 30, QImage::Format_RGB32);
    for (bool selected : {false, true}) {
        list.fill(Qt::white);
        QPainter p(&list);
        QStyleOptionViewItem item;
        item.rect = list.rect();
        item.state = selected ? QStyle::State_Selected : QStyle::State_None;
        cb->itemDelegate()->paint(&p, item, cb->model()->index(order, 0));
        p.end();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(list.pixelColor(probe(list.rect(), i)),
                     selected ? cb->palette().color(QPalette::Highlight) : expected(parts.at(i)));
    }
}

// The FLAC groups in a style: body in the header panels' shade of the button face,
// edge in the shadow colour (a fixed grey in the Windows style), a lighter header and
// the set's triangle (30 % lighter in dark styles), as painted on the screen.
void TestPanel::flacGroupColours_data()
{
    // Palette inputs are followed by the colours expected on screen: body, border, header and
    // triangle. In Windows the border is 185 grey, not the 160 shadow that was set.
    QTest::addColumn<QString>("style");
    QTest::addColumn<QColor>("button");
    QTest::addColumn<QColor>("shadow");
    QTest::addColumn<QColor>("buttonText");
    QTest::addColumn<QColor>("body");
    QTest::addColumn<QColor>("border");
    QTest::addColumn<QColor>("header");
    QTest::addColumn<QColor>("triangle");
    // Carbon's triangle is its panel text (222) made 30 % lighter: white.
    QTest::newRow("Carbon") << "Carbon" << QColor(58, 58, 58) << QColor(0, 0, 0) << QColor(222, 222, 222)
                            << QColor(66, 66, 66) << QColor(0, 0, 0) << QColor(82, 82, 82) << QColor(255, 255, 255);
    // The Windows set takes its triangle from the desktop's button text.
    QTest::newRow("Windows") << "Windows" << QColor(240, 240, 240) << QColor(160, 160, 160) << QColor(30, 30, 30)
                             << QColor(235, 235, 235) << QColor(185, 185, 185) << QColor(244, 244, 244)
                             << QColor(30, 30, 30);
}

void TestPanel::flacGroupColours()
{
    QFETCH(QString, style);
    QFETCH(QColor, button);
    QFETCH(QColor, shadow);
    QFETCH(QColor, buttonText);
    QFETCH(QColor, body);
    QFETCH(QColor, border);
    QFETCH(QColor, header);
    QFETCH(QColor, triangle);
    // The application palette is changed for the panel and put back afterwards. The inner block
    // makes sure the panel is gone before the old palette returns.
    const QPalette before = QApplication::palette();
    QPalette pal = before;
    pal.setColor(QPalette::Button, button);
    pal.setColor(QPalette::Dark, shadow);
    pal.setColor(QPalette::ButtonText, buttonText);
    QApplication::setPalette(pal);
    {
        TEncoderPanel panel(&m_app);
        panel.PrepareControls();
        Column col(panel);
        TAudioSection *a = panel.audioSection();
        a->cbOutputFormat->setCurrentIndex(10);
        panel.setStyleName(style);
        TCollapsibleGroup *g = a->gbFlacLpc;
        g->setExpanded(true);
        QVERIFY(QTest::qWaitForWindowExposed(&col.area));
        QTRY_VERIFY(g->isVisible() && g->height() > g->header()->height());
        const QImage img = g->grab().toImage();
        // The row halfway between the header's bottom and the image's bottom lies in the group's
        // body. The samples are taken at both outer edges for the border and 4 pixels in for the
        // body.
        const int y = (g->header()->geometry().bottom() + img.height()) / 2;
        QCOMPARE(img.pixelColor(0, y), border);
        QCOMPARE(img.pixelColor(img.width() - 1, y), border);
        QCOMPARE(img.pixelColor(4, y), body);
        const QImage head = g->header()->grab().toImage();
        // The header colour is sampled near the right end, away from the triangle at the left.
        QCOMPARE(head.pixelColor(head.width() - 4, head.height() / 2), header);
        int triangleDots = 0;
        // Counts pixels of the triangle colour in the first 40 columns of the header; six or more
        // means the triangle was painted in that colour.
        for (int x = 0; x < std::min(head.width(), 40); ++x)
            for (int yy = 0; yy < head.height(); ++yy)
                triangleDots += head.pixelColor(x, yy) == triangle;
        QVERIFY2(triangleDots >= 6, qPrintable(QString::number(triangleDots)));

        // The FLAC page's header panel: the same shade, the same edge.
        QFrame *pageHeader = nullptr;
        // Every page has a header panel of this name, and the last visible one, here only FLAC's,
        // is checked.
        for (QFrame *f : a->findChildren<QFrame *>(QStringLiteral("pnEncoderHeader")))
            if (f->isVisible())
                pageHeader = f;
        QVERIFY(pageHeader);
        const QImage ph = pageHeader->grab().toImage();
        QCOMPARE(ph.pixelColor(0, ph.height() / 2), border);
        QCOMPARE(ph.pixelColor(2, 2), body);
    }
    QApplication::setPalette(before);
}

// The pattern box marks a pattern it cannot use, whether typed or loaded, and says why;
// the settings keep the text as typed either way.
void TestPanel::namePatternMarking_data()
{
    // The unknown column holds the first placeholder that cannot be used. Letter case does not
    // matter, and both "<>" and a placeholder with a blank inside count as unknown.
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("unknown"); // empty: usable
    QTest::newRow("empty") << "" << "";
    QTest::newRow("suggestion") << "<Artist>/<Album>/<Track> - <Title>" << "";
    QTest::newRow("letter case ignored") << "<artist>/<ALBUM>/<track> - <tItLe>" << "";
    QTest::newRow("every placeholder") << TNamePattern::placeholders().join(QLatin1Char(' ')) << "";
    QTest::newRow("no placeholder") << "plain name" << "";
    QTest::newRow("typo") << "<Artst> - <Title>" << "<Artst>";
    QTest::newRow("first of two unknown") << "<Track> <Foo>/<Bar>" << "<Foo>";
    QTest::newRow("empty brackets") << "<Album>/<>" << "<>";
    QTest::newRow("prefix placeholder with a blank") << "< Title>" << "< Title>";
}

// The box must offer exactly the suggestions. check tests the invalid property, a red field, the
// warning action and the tooltip together, and the tooltip either repeats the error or lists the
// placeholders.
void TestPanel::namePatternMarking()
{
    QFETCH(QString, pattern);
    QFETCH(QString, unknown);
    TEncoderPanel panel(&m_app);
    panel.PrepareControls();
    TOutputSection *s = panel.outputSection();
    QComboBox *box = s->cbNamePattern;
    QCOMPARE(box->objectName(), QStringLiteral("cbNamePattern"));
    QStringList offered;
    for (int i = 0; i < box->count(); ++i)
        offered << box->itemText(i);
    QCOMPARE(offered, TNamePattern::suggestions());

    const auto check = [&](const char *how) {
        const bool bad = !unknown.isEmpty();
        QVERIFY2(box->property("invalid").toBool() == bad, how);
        // Red field and a warning sign while it cannot be used; the box's own colours otherwise.
        const QColor base = box->lineEdit()->palette().color(QPalette::Base);
        // A field counts as red when its red part exceeds its green part by more than 20.
        QVERIFY2((base.red() > base.green() + 20) == bad, qPrintable(QStringLiteral("%1 %2").arg(how, base.name())));
        auto *sign = box->lineEdit()->findChild<QAction *>(QStringLiteral("actNamePatternWarning"));
        QVERIFY2(sign && sign->isVisible() == bad, how);
        if (bad) {
            QCOMPARE(s->namePatternError(), QStringLiteral("Unknown placeholder in the file name pattern: ") + unknown);
            QCOMPARE(box->toolTip(), s->namePatternError());
        } else {
            QVERIFY2(s->namePatternError().isEmpty(), how);
            // The hint lists what can be used.
            QVERIFY2(box->toolTip().contains(QStringLiteral("<AlbumArtist>")), qPrintable(box->toolTip()));
        }
    };
    // Typed by the user: the setting follows the text.
    box->setEditText(QStringLiteral("x"));
    box->setEditText(pattern);
    QCOMPARE(panel.output().NamePattern, pattern);
    check("typed");
    // Loaded with the settings, after a usable and an unusable one.
    for (const QString &before : {QStringLiteral("<Title>"), QStringLiteral("<Nope>")}) {
        OutputSettings o = panel.output();
        o.NamePattern = before;
        panel.setOutput(o);
        o.NamePattern = pattern;
        panel.setOutput(o);
        QCOMPARE(box->currentText(), pattern);
        check("loaded");
    }
}

// Each Output control writes its own field and nothing else.
void TestPanel::outputChoicesReachSettings()
{
    // The defaults: keep cover ticked, four existing-file choices with "Update if older" at row 3,
    // and originals left at row 0.
    TEncoderPanel panel(&m_app);
    panel.PrepareControls();
    TOutputSection *s = panel.outputSection();
    QVERIFY(panel.output().KeepCover);
    QVERIFY(s->chKeepCover->isChecked());
    QCOMPARE(s->cbOutputExists->count(), 4);
    QCOMPARE(s->cbOutputExists->itemText(3), QStringLiteral("Update if older"));
    QCOMPARE(s->cbOriginals->currentIndex(), 0);

    QSignalSpy spy(&panel, &TEncoderPanel::outputChanged);
    const OutputSettings before = panel.output();
    s->cbOutputExists->setCurrentIndex(3);
    QCOMPARE(panel.output().OutputExists, opUpdate);
    s->chKeepTree->setChecked(true);
    QVERIFY(panel.output().KeepTree);
    s->chKeepCover->setChecked(false);
    QVERIFY(!panel.output().KeepCover);
    s->chCopySameFormat->setChecked(true);
    QVERIFY(panel.output().CopySameFormat);
    QVERIFY(!panel.trashOriginals());
    s->cbOriginals->setCurrentIndex(1);
    QVERIFY(panel.trashOriginals());
    // One signal for each of the five changes: existing files, tree, cover, same-format copy and
    // originals. The fields not touched keep their values.
    QCOMPARE(spy.count(), 5);
    QCOMPARE(panel.output().KeepFileDates, before.KeepFileDates);
    QCOMPARE(panel.output().NamePattern, before.NamePattern);
    QCOMPARE(panel.output().OutputFilePrefix, before.OutputFilePrefix);

    // Set by the program: the controls follow, and nothing is reported as a user's change.
    spy.clear();
    panel.setTrashOriginals(false);
    OutputSettings o;
    o.OutputExists = opSkip;
    o.KeepCover = true;
    panel.setOutput(o);
    QCOMPARE(s->cbOriginals->currentIndex(), 0);
    QCOMPARE(s->cbOutputExists->currentIndex(), 2);
    QVERIFY(!s->chKeepTree->isChecked());
    QVERIFY(s->chKeepCover->isChecked());
    QVERIFY(!s->chCopySameFormat->isChecked());
    QCOMPARE(spy.count(), 0);
}

// Loudness set through its controls is saved in the profile with the other Additional
// settings and comes back into the controls after the defaults replaced it.
void TestPanel::loudnessThroughProfile_data()
{
    // The rows take the range edges, -70 and -9 at the low end and -5 and 0 at the high end, and
    // values in tenths.
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("target");
    QTest::addColumn<double>("truePeak");
    QTest::addColumn<int>("tags");
    QTest::newRow("album, EBU") << int(lmAlbum) << -23.5 << -2.0 << int(rgAlbum);
    QTest::newRow("file, lowest") << int(lmTrack) << -70.0 << -9.0 << int(rgTrack);
    QTest::newRow("tags only, highest") << int(lmOff) << -5.0 << 0.0 << int(rgTrack);
    QTest::newRow("tenths") << int(lmTrack) << -14.1 << -0.3 << int(rgOff);
}

// Checks the default values and ranges, sets all four controls, and compares the model. It then
// saves, resets to defaults and loads the file back into both the model and the controls.
void TestPanel::loudnessThroughProfile()
{
    QFETCH(int, mode);
    QFETCH(double, target);
    QFETCH(double, truePeak);
    QFETCH(int, tags);
    TEncoderPanel panel(&m_app);
    panel.PrepareControls();
    TAdditionalSection *a = panel.additionalSection();
    // Defaults first: off, -18 LUFS, -1 dBTP, no tags.
    QCOMPARE(a->cbLoudnessMode->currentIndex(), int(lmOff));
    QCOMPARE(a->spLoudnessTarget->value(), -18.0);
    QCOMPARE(a->spLoudnessTruePeak->value(), -1.0);
    QCOMPARE(a->cbReplayGainTags->currentIndex(), int(rgOff));
    QCOMPARE(a->spLoudnessTarget->minimum(), -70.0);
    QCOMPARE(a->spLoudnessTarget->maximum(), -5.0);
    QCOMPARE(a->spLoudnessTruePeak->minimum(), -9.0);
    QCOMPARE(a->spLoudnessTruePeak->maximum(), 0.0);
    QCOMPARE(a->spLoudnessTarget->singleStep(), 0.1);

    QSignalSpy changed(&panel, &TEncoderPanel::settingsChanged);
    a->cbLoudnessMode->setCurrentIndex(mode);
    a->spLoudnessTarget->setValue(target);
    a->spLoudnessTruePeak->setValue(truePeak);
    a->cbReplayGainTags->setCurrentIndex(tags);
    // A control set to the value it already has emits no change. Some rows keep the mode or the
    // tags at their defaults, but every row's target and ceiling differ from -18 and -1, so at
    // least two signals arrive.
    QVERIFY(changed.count() >= 2);
    const TLoudnessSettings want{TLoudnessMode(mode), target, truePeak, TReplayGainTags(tags)};
    QCOMPARE(panel.settings().Loudness, want);

    // The file name carries the row's data tag, so each row saves into its own file.
    const QString file = m_dir.filePath(QStringLiteral("loudness-%1.ini").arg(QTest::currentDataTag()));
    QVERIFY(panel.SaveProfile(file));
    const TIniFile ini(file);
    for (const char *key : {"LoudnessMode", "LoudnessTarget", "LoudnessTruePeak", "ReplayGainTags"})
        QVERIFY2(ini.valueExists(QStringLiteral("ADDITIONAL"), QString::fromLatin1(key)), key);

    panel.SetDefaultParams();
    QCOMPARE(panel.settings().Loudness, TLoudnessSettings());
    QCOMPARE(a->spLoudnessTarget->value(), -18.0);
    QVERIFY(panel.LoadProfile(file));
    QCOMPARE(panel.settings().Loudness, want);
    QCOMPARE(a->cbLoudnessMode->currentIndex(), mode);
    QCOMPARE(a->spLoudnessTarget->value(), target);
    QCOMPARE(a->spLoudnessTruePeak->value(), truePeak);
    QCOMPARE(a->cbReplayGainTags->currentIndex(), tags);
}

// Normalising is greyed out, with the reason, while the audio would be copied; target
// and ceiling only count while normalising is on.
void TestPanel::loudnessEnabling_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("copySameFormat"); // ticked in the Output section
    QTest::addColumn<bool>("mode");
    QTest::addColumn<bool>("levels");
    QTest::newRow("mp3, off") << "OutputFormat=0" << false << true << false;
    QTest::newRow("mp3, per album") << "OutputFormat=0;LoudnessMode=2" << false << true << true;
    QTest::newRow("opus, per file") << "OutputFormat=4;LoudnessMode=1" << false << true << true;
    QTest::newRow("extraction") << "OutputFormat=15;LoudnessMode=1" << false << false << false;
    QTest::newRow("same format copied") << "OutputFormat=10;LoudnessMode=1" << true << false << false;
}

// The settings come first, and ticking the same-format copy in the Output section comes after, so
// the check box alone turns normalising off. The tooltip holds the reason exactly while the mode
// is disabled.
void TestPanel::loudnessEnabling()
{
    QFETCH(QString, setup);
    QFETCH(bool, copySameFormat);
    QFETCH(bool, mode);
    QFETCH(bool, levels);
    TEncoderPanel panel(&m_app);
    panel.PrepareControls();
    EncoderSettings s = panel.settings();
    TestUtil::apply(s, setup);
    panel.setSettings(s);
    TAdditionalSection *a = panel.additionalSection();
    panel.outputSection()->chCopySameFormat->setChecked(copySameFormat);
    QCOMPARE(a->cbLoudnessMode->isEnabled(), mode);
    QCOMPARE(a->spLoudnessTarget->isEnabled(), levels);
    QCOMPARE(a->spLoudnessTruePeak->isEnabled(), levels);
    QVERIFY(a->cbReplayGainTags->isEnabled()); // copied audio still gets its tags
    QCOMPARE(a->cbLoudnessMode->toolTip().contains(QStringLiteral("cannot be normalised")), !mode);
    // Back to an encoded copy: the choice returns and its reason goes.
    if (copySameFormat) {
        panel.outputSection()->chCopySameFormat->setChecked(false);
        QVERIFY(a->cbLoudnessMode->isEnabled());
        QVERIFY(a->spLoudnessTarget->isEnabled());
        QVERIFY(a->cbLoudnessMode->toolTip().isEmpty());
    }
}

// Moving originals to the trash is the program's setting: a profile neither carries it
// nor can switch it on, whatever section it writes it in.
void TestPanel::trashNeverFromProfile()
{
    TEncoderPanel panel(&m_app);
    panel.PrepareControls();
    // The file writes TrashOriginals=1 into three sections, next to real keys, to show that these
    // keys are still read while TrashOriginals is ignored in every section.
    const QString hostile = m_dir.filePath(QStringLiteral("trash-on.ini"));
    {
        QFile f(hostile);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[MAIN]\r\nTrashOriginals=1\r\n[AUDIO]\r\nOutputFormat=FLAC\r\nTrashOriginals=1\r\n"
                "[ADDITIONAL]\r\nTrashOriginals=1\r\nLoudnessMode=1\r\n");
    }
    QVERIFY(panel.LoadProfile(hostile));
    // FLAC given by name loads as format 10, and LoudnessMode=1 loads as per-file loudness.
    QCOMPARE(panel.settings().OutputFormat, 10); // the profile was read
    QCOMPARE(panel.settings().Loudness.LoudnessMode, lmTrack);
    QVERIFY(!panel.trashOriginals());
    QCOMPARE(panel.outputSection()->cbOriginals->currentIndex(), 0);

    // Switched on by the user, it is not written into a profile, and loading one keeps it.
    panel.outputSection()->cbOriginals->setCurrentIndex(1);
    const QString saved = m_dir.filePath(QStringLiteral("trash-saved.ini"));
    QVERIFY(panel.SaveProfile(saved));
    const TIniFile ini(saved);
    // No section of the saved file may hold the key, and loading that file then keeps the user's
    // choice, shown both in the panel and in its list.
    for (const QString &sec : ini.sections())
        QVERIFY2(!ini.valueExists(sec, QStringLiteral("TrashOriginals")), qPrintable(sec));
    QVERIFY(panel.LoadProfile(saved));
    QVERIFY(panel.trashOriginals());
    QCOMPARE(panel.outputSection()->cbOriginals->currentIndex(), 1);
}

QTEST_MAIN(TestPanel)
#include "tst_encoding_panel.moc"
