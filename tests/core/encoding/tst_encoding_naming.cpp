// Output extensions and output file names.

#include "EncodingTestUtil.h"

#include "core/encoding/OutputFormats.h"
#include "core/encoding/OutputNaming.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>

// Each test works in a fresh temporary folder from init(); rows name files relative to it, and
// touch() and expand() turn them into full paths.
class TestNaming : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void ext_data();
    void ext();
    void outputName_data();
    void outputName();
    void runFolderIsCreated();
    void systemFolderSwitchedOff();
    void runFolderThatCannotBeCreated();
    void inputNeverOverwritten_data();
    void inputNeverOverwritten();
    void processFileName_data();
    void processFileName();
    void replaceInvalid_data();
    void replaceInvalid();
    void uniqueName_data();
    void uniqueName();
    void changeExt_data();
    void changeExt();
    void suggestions();

private:
    QString expand(QString s) const;
    void touch(const QString &relative);

    // Sandbox home for the whole run, set as HOME in initTestCase, so the Desktop, Music and
    // Documents folders resolve below it.
    QTemporaryDir m_home;
    // Recreated by init() before each test, so files touched by one test are not found as existing
    // outputs by the next.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Passed to the naming calls so <TIMESTAMP> always gives "2021-01-19_11;59;35.123".
    const QDateTime m_moment{QDate(2021, 1, 19), QTime(11, 59, 35, 123)};
};

void TestNaming::initTestCase()
{
    QVERIFY(m_home.isValid());
    // The system folders come from the user's XDG folders: point them at a sandbox.
    qputenv("HOME", m_home.path().toLocal8Bit());
    // XDG_CONFIG_HOME is where user-dirs.dirs is read from; systemFolderSwitchedOff writes that
    // file there.
    qputenv("XDG_CONFIG_HOME", (m_home.path() + QStringLiteral("/config")).toLocal8Bit());
}

void TestNaming::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // "in/a.b" exists up front so rows can put a dotted folder name in the input path.
    QVERIFY(QDir().mkpath(m_dir->path() + QStringLiteral("/in/a.b")));
}

QString TestNaming::expand(QString s) const
{
    // {T} stands for the test's temporary folder and {HOME} for the sandbox home, so rows can
    // spell out expected full paths without knowing either.
    s.replace(QLatin1String("{T}"), m_dir->path());
    s.replace(QLatin1String("{HOME}"), m_home.path());
    return s;
}

void TestNaming::touch(const QString &relative)
{
    const QString path = m_dir->path() + QLatin1Char('/') + relative;
    // Parent folders are made first so rows can name nested files, such as "in/song.mp3/inner",
    // which turns song.mp3 into a folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}

void TestNaming::ext_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("media");
    QTest::addColumn<QString>("expected");
    const char *const byFormat[] = {".mp3", ".ogg", ".m4a", ".wma", ".opus", ".mka", ".caf", ".ac3",
                                    ".eac3", ".aac", ".flac", ".m4a", ".wv", ".wav", ".aiff"};
    // Formats 0 to 14 map in order onto byFormat, so 0 gives ".mp3", 1 ".ogg" and 10 ".flac"; row
    // names come from GetAudioCodecIniName.
    for (int f = 0; f < 15; ++f)
        QTest::newRow(qPrintable(GetAudioCodecIniName(f, {}))) << QStringLiteral("OutputFormat=%1").arg(f) << ""
                                                               << QString::fromLatin1(byFormat[f]);
    QTest::newRow("vorbis as oga") << "OutputFormat=1;OggVorbisOutputExt=oga" << "" << ".oga";
    // An unknown Vorbis extension setting falls back to ".ogg", and a format number beyond the
    // table to ".wav".
    QTest::newRow("vorbis, unknown word") << "OutputFormat=1;OggVorbisOutputExt=xyz" << "" << ".ogg";
    QTest::newRow("format outside the table") << "OutputFormat=99" << "" << ".wav";
    // Format 15 keeps the stream as it is: the extension follows the chosen track's codec,
    // AacExtractFormat picks the container for AAC in any letter case, ALAC stays ".m4a", and an
    // unknown codec, no stream or a track past the last gives ".WAV" in capitals, unlike ".wav"
    // for PCM.
    QTest::newRow("extract aac into m4a") << "OutputFormat=15" << "1.CodecFF=aac" << ".m4a";
    QTest::newRow("extract aac into mka") << "OutputFormat=15;AacExtractFormat=mka" << "1.CodecFF=aac" << ".mka";
    QTest::newRow("extract aac as adts") << "OutputFormat=15;AacExtractFormat=AAC" << "1.CodecFF=aac" << ".aac";
    QTest::newRow("extract alac stays m4a") << "OutputFormat=15;AacExtractFormat=aac" << "1.CodecFF=alac" << ".m4a";
    QTest::newRow("extract unknown codec") << "OutputFormat=15" << "1.CodecFF=dca" << ".WAV";
    QTest::newRow("extract without streams") << "OutputFormat=15" << "" << ".WAV";
    QTest::newRow("extract pcm copies") << "OutputFormat=15" << "1.CodecFF=pcm_s16le" << ".wav";
    // AudioTrackNo 2 picks the second stream, ac3; 0 picks the first.
    QTest::newRow("extract second track") << "OutputFormat=15;AudioTrackNo=2" << "1.CodecFF=aac;2.CodecFF=ac3" << ".ac3";
    QTest::newRow("extract auto track") << "OutputFormat=15;AudioTrackNo=0" << "1.CodecFF=flac;2.CodecFF=ac3" << ".flac";
    QTest::newRow("extract track beyond") << "OutputFormat=15;AudioTrackNo=500" << "1.CodecFF=flac" << ".WAV";
    // Without a CodecFF id the codec is recognised from the Codec text.
    QTest::newRow("extract by codec text") << "OutputFormat=15" << "1.Codec=MPEG Audio (mp3)" << ".mp3";
}

void TestNaming::ext()
{
    QFETCH(QString, settings);
    QFETCH(QString, media);
    QFETCH(QString, expected);
    EncoderSettings s;
    TestUtil::apply(s, settings);
    const auto info = TestUtil::makeInfo(media);
    QCOMPARE(GetExt(s, *info, true), expected);
    // Without the dot flag the same extension comes back minus its leading dot.
    QCOMPARE(GetExt(s, *info, false), expected.mid(1));
}

void TestNaming::outputName_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("out");      // Mode, Dir, Prefix, Suffix, Exists
    QTest::addColumn<QString>("run");      // Auto, OutFile, OutDir, Overwrite, OverwriteSet, Silent
    QTest::addColumn<QString>("chapter");  // "number|title" for a chapter row
    QTest::addColumn<QString>("existing"); // files already there
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("status");

    // A null QString, unlike "", so non-chapter rows leave row.IsChapter false in outputName(),
    // which tests isNull().
    const QString none;
    // With no settings the output goes beside the input with the new extension.
    QTest::newRow("same folder") << "in/song.flac" << ".mp3" << 0 << "" << "" << none << "" << "{T}/in/song.mp3" << "" << "";
    QTest::newRow("format prefix") << "in/song.flac" << ".mp3" << 0 << "Prefix=<OutputFormat> - " << "" << none << ""
                                   << "{T}/in/MP3 - song.mp3" << "" << "";
    QTest::newRow("timestamp in small letters") << "in/song.flac" << ".mp3" << 0 << "Prefix=<timestamp> - " << "" << none
                                                << "" << "{T}/in/2021-01-19_11;59;35.123 - song.mp3" << "" << "";
    QTest::newRow("suffix with format") << "in/song.flac" << ".flac" << 10 << "Suffix= - <OUTPUTFORMAT>" << "" << none
                                        << "" << "{T}/in/song - FLAC.flac" << "" << "";
    QTest::newRow("prefix with a colon") << "in/song.flac" << ".mp3" << 0 << "Prefix=a:b" << "" << none << ""
                                         << "{T}/in/a_bsong.mp3" << "" << "";
    // Exists values as used here: 0 renames, 1 overwrites, 2 skips, 3 updates, and no value
    // renames; even when overwriting, an output equal to the input takes the first numbered name,
    // "_001".
    QTest::newRow("overwrite, output is the input") << "in/song.mp3" << ".mp3" << 0 << "Exists=1" << "" << none << ""
                                                    << "{T}/in/song_001.mp3" << "" << "OK - Renamed";
    QTest::newRow("overwrite another file") << "in/song.flac" << ".mp3" << 0 << "Exists=1" << "" << none << "in/song.mp3"
                                            << "{T}/in/song.mp3" << "" << "OK - Overwritten";
    QTest::newRow("rename") << "in/song.flac" << ".mp3" << 0 << "Exists=0" << "" << none << "in/song.mp3"
                            << "{T}/in/song_001.mp3" << "" << "OK - Renamed";
    // Numbers count up past every taken name: song.mp3 and song_001.mp3 exist, so song_002.mp3 is
    // used.
    QTest::newRow("rename twice") << "in/song.flac" << ".mp3" << 0 << "" << "" << none << "in/song.mp3|in/song_001.mp3"
                                  << "{T}/in/song_002.mp3" << "" << "OK - Renamed";
    // A folder named song.mp3 also counts as taken.
    QTest::newRow("rename past a folder of that name") << "in/song.flac" << ".mp3" << 0 << "" << "" << none
                                                       << "in/song.mp3/inner" << "{T}/in/song_001.mp3" << ""
                                                       << "OK - Renamed";
    // Skipping returns the planned name with the message "skip" and the status "Skipped".
    QTest::newRow("skip") << "in/song.flac" << ".mp3" << 0 << "Exists=2" << "" << none << "in/song.mp3"
                          << "{T}/in/song.mp3" << "skip" << "Skipped";
    QTest::newRow("skip the input itself") << "in/song.mp3" << ".mp3" << 0 << "Exists=2" << "" << none << ""
                                           << "{T}/in/song.mp3" << "skip" << "Skipped";
    // The run's overwrite policy replaces the window's only when OverwriteSet is 1; Overwrite
    // alone is ignored.
    QTest::newRow("run policy beats the window") << "in/song.flac" << ".mp3" << 0 << "Exists=2"
                                                 << "OverwriteSet=1;Overwrite=1" << none << "in/song.mp3"
                                                 << "{T}/in/song.mp3" << "" << "OK - Overwritten";
    QTest::newRow("run policy given but not set") << "in/song.flac" << ".mp3" << 0 << "Exists=2" << "Overwrite=1" << none
                                                  << "in/song.mp3" << "{T}/in/song.mp3" << "skip" << "Skipped";
    // Chapters add " - NN - title" with a two-digit number; a title starting with a digit is used
    // without the number, a blank title becomes "Chapter NN", and the title is trimmed and cleaned
    // like any name.
    QTest::newRow("chapter title starting with a digit") << "in/song.mkv" << ".mp3" << 0 << "" << "" << "3|1st movement"
                                                         << "" << "{T}/in/song - 1st movement.mp3" << "" << "";
    QTest::newRow("chapter title with a question mark") << "in/song.mkv" << ".mp3" << 0 << "" << "" << "3|What? Now" << ""
                                                        << "{T}/in/song - 03 - What_ Now.mp3" << "" << "";
    QTest::newRow("chapter without a title") << "in/song.mkv" << ".mp3" << 0 << "" << "" << "7|   " << ""
                                             << "{T}/in/song - 07 - Chapter 07.mp3" << "" << "";
    QTest::newRow("chapter title with quotes and blanks") << "in/song.mkv" << ".ogg" << 1 << "" << ""
                                                          << "12|  \"Live\" at 5/6 " << ""
                                                          << "{T}/in/song - 12 - 'Live' at 5_6.ogg" << "" << "";
    QTest::newRow("chapter with prefix") << "in/song.mkv" << ".mp3" << 0 << "Prefix=<OutputFormat>_" << "" << "2|Intro"
                                         << "" << "{T}/in/MP3_song - 02 - Intro.mp3" << "" << "";
    // The custom folder is trimmed, and its trailing slash does not double.
    QTest::newRow("custom folder, trimmed, trailing slash") << "in/song.flac" << ".mp3" << 0
                                                            << "Mode=4;Dir=  {T}/out/  " << "" << none << ""
                                                            << "{T}/out/song.mp3" << "" << "";
    QTest::newRow("desktop") << "in/song.flac" << ".mp3" << 0 << "Mode=1" << "" << none << ""
                             << "{HOME}/Desktop/song.mp3" << "" << "";
    QTest::newRow("music") << "in/song.flac" << ".opus" << 4 << "Mode=2" << "" << none << "" << "{HOME}/Music/song.opus"
                           << "" << "";
    QTest::newRow("documents") << "in/song.flac" << ".wv" << 12 << "Mode=3" << "" << none << ""
                               << "{HOME}/Documents/song.wv" << "" << "";
    // An empty custom folder is the Desktop, its default; never the root or the working folder.
    QTest::newRow("empty custom folder") << "in/song.flac" << ".mp3" << 0 << "Mode=4" << "" << none << ""
                                         << "{HOME}/Desktop/song.mp3" << "" << "";
    QTest::newRow("blank custom folder") << "in/song.flac" << ".mp3" << 0 << "Mode=4;Dir=   " << "" << none << ""
                                         << "{HOME}/Desktop/song.mp3" << "" << "";
    // A custom folder that is not absolute gives no name and this message.
    QTest::newRow("relative custom folder") << "in/song.flac" << ".mp3" << 0 << "Mode=4;Dir= out/x " << "" << none << ""
                                            << "" << "The output folder \"out/x\" is not a complete folder path.\n"
                                                     "Choose the folder in the Output section." << "";
    // With an automatic run OutFile sets the name: a bare name goes in OutDir, or beside the input
    // without one, a name with its own folder ignores OutDir, and without Auto OutFile is ignored.
    QTest::newRow("run file in the run folder") << "in/song.flac" << ".mp3" << 0 << ""
                                                << "Auto=1;OutFile=x.ogg;OutDir={T}/o2" << none << ""
                                                << "{T}/o2/x.ogg" << "" << "";
    QTest::newRow("run file beside the input") << "in/song.flac" << ".mp3" << 0 << "Mode=1" << "Auto=1;OutFile=x.ogg"
                                               << none << "" << "{T}/in/x.ogg" << "" << "";
    QTest::newRow("run file with its folder") << "in/song.flac" << ".mp3" << 0 << ""
                                              << "Auto=1;OutFile={T}/z/y.wav;OutDir={T}/o2" << none << ""
                                              << "{T}/z/y.wav" << "" << "";
    QTest::newRow("run file equal to the input") << "in/song.mp3" << ".mp3" << 0 << "Exists=1"
                                                 << "Auto=1;OutFile={T}/in/song.mp3" << none << ""
                                                 << "{T}/in/song_001.mp3" << "" << "OK - Renamed";
    QTest::newRow("run file without automatic run") << "in/song.flac" << ".mp3" << 0 << "" << "OutFile=x.ogg" << none
                                                    << "" << "{T}/in/song.mp3" << "" << "";
    // With Silent=2 a run folder that cannot be made still yields the name, with no message and no
    // request to close.
    QTest::newRow("run folder that cannot be made, silent") << "in/song.flac" << ".mp3" << 0 << ""
                                                            << "Auto=1;Silent=2;OutDir=/proc/wavelore-none/x" << none
                                                            << "" << "/proc/wavelore-none/x/song.mp3" << "" << "";
    QTest::newRow("input without extension") << "in/noext" << ".mp3" << 0 << "" << "" << none << ""
                                             << "{T}/in/noext.mp3" << "" << "";
    QTest::newRow("dot only in the folder") << "in/a.b/track" << ".flac" << 10 << "" << "" << none << ""
                                            << "{T}/in/a.b/track.flac" << "" << "";
    // A folder ending in "Vol." keeps its dot; only a final "/." part is removed.
    QTest::newRow("custom folder ending in a dot") << "in/song.flac" << ".mp3" << 0 << "Mode=4;Dir={T}/out/Vol."
                                                   << "" << none << "" << "{T}/out/Vol./song.mp3" << "" << "";
    QTest::newRow("custom folder ending in /.") << "in/song.flac" << ".mp3" << 0 << "Mode=4;Dir={T}/out/." << ""
                                                << none << "" << "{T}/out/song.mp3" << "" << "";
    QTest::newRow("run file, run folder ending in a dot") << "in/song.flac" << ".mp3" << 0 << ""
                                                          << "Auto=1;OutFile=x.ogg;OutDir={T}/Vol." << none << ""
                                                          << "{T}/Vol./x.ogg" << "" << "";
    // The output is compared with the input as a file, not as text, so "in/../in" still leads to a
    // new name.
    QTest::newRow("custom folder naming the input's folder") << "in/song.mp3" << ".mp3" << 0
                                                             << "Mode=4;Dir={T}/in/../in;Exists=1" << "" << none << ""
                                                             << "{T}/in/../in/song_001.mp3" << "" << "OK - Renamed";
    // Updating, the output of an input it would replace is always the first numbered
    // name, so the next run finds it.
    QTest::newRow("update, output is the input") << "in/song.mp3" << ".mp3" << 0 << "Exists=3" << "" << none << ""
                                                 << "{T}/in/song_001.mp3" << "" << "OK - Renamed";
    // The numbered output is touched after the input, so it is not older and the row is skipped as
    // up to date.
    QTest::newRow("update, output is the input, its output there") << "in/song.mp3" << ".mp3" << 0 << "Exists=3" << ""
                                                                   << none << "in/song_001.mp3"
                                                                   << "{T}/in/song_001.mp3" << "skip" << "Up to date";
    QTest::newRow("update another file") << "in/song.flac" << ".mp3" << 0 << "Exists=3" << "" << none << "in/song.mp3"
                                         << "{T}/in/song.mp3" << "skip" << "Up to date";
}

void TestNaming::outputName()
{
    QFETCH(QString, input);
    QFETCH(QString, ext);
    QFETCH(int, format);
    QFETCH(QString, out);
    QFETCH(QString, run);
    QFETCH(QString, chapter);
    QFETCH(QString, existing);
    QFETCH(QString, expected);
    QFETCH(QString, message);
    QFETCH(QString, status);

    touch(input);
    // The input is touched first and the existing files after it, so in the update rows the
    // outputs are never older than the input.
    for (const QString &f : existing.split(QLatin1Char('|'), Qt::SkipEmptyParts))
        touch(f);

    // The out and run columns are parsed as "key=value" items split on ";", with {T} and {HOME}
    // expanded; an unknown key fails the row instead of being ignored.
    OutputSettings os;
    for (const QString &item : out.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString key = item.section(QLatin1Char('='), 0, 0);
        const QString value = expand(item.section(QLatin1Char('='), 1));
        if (key == QLatin1String("Mode"))
            os.OutDirMode = value.toInt();
        else if (key == QLatin1String("Dir"))
            os.OutDir = value;
        else if (key == QLatin1String("Prefix"))
            os.OutputFilePrefix = value;
        else if (key == QLatin1String("Suffix"))
            os.OutputFileSuffix = value;
        else if (key == QLatin1String("Exists"))
            os.OutputExists = TOverwriteParams(value.toInt());
        else
            QFAIL(qPrintable(item));
    }
    TRunParams rp;
    for (const QString &item : run.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString key = item.section(QLatin1Char('='), 0, 0);
        const QString value = expand(item.section(QLatin1Char('='), 1));
        if (key == QLatin1String("Auto"))
            rp.bAutoConvert = value == QLatin1String("1");
        else if (key == QLatin1String("OutFile"))
            rp.OutFile = value;
        else if (key == QLatin1String("OutDir"))
            rp.OutDir = value;
        else if (key == QLatin1String("Overwrite"))
            rp.Overwrite = TOverwriteParams(value.toInt());
        else if (key == QLatin1String("OverwriteSet"))
            rp.bOverwriteParams = value == QLatin1String("1");
        else if (key == QLatin1String("Silent"))
            rp.Silent = value.toInt();
        else
            QFAIL(qPrintable(item));
    }
    TEncodingRow row;
    row.FullFileName = m_dir->path() + QLatin1Char('/') + input;
    if (!chapter.isNull()) {
        row.IsChapter = true;
        row.ChapterNo = chapter.section(QLatin1Char('|'), 0, 0).toInt();
        row.ChapterTitle = chapter.section(QLatin1Char('|'), 1);
    }

    // TNamingTexts{} gives the default texts, so messages and statuses compare against the English
    // strings in the rows.
    const TOutputNameResult r =
        GetOutputFileName(row, ext, row.IsChapter, os, format, rp, TNamingTexts{}, m_moment);
    QCOMPARE(r.FileName, expand(expected));
    QCOMPARE(r.Message, message);
    QCOMPARE(r.Status, status);
    // No row asks to close the program; only a run folder that cannot be created does, in
    // runFolderThatCannotBeCreated.
    QVERIFY(!r.CloseProgram);
}

// xdg-user-dirs switches a folder off by setting it to the home folder: the output must
// not land in "/" then.
void TestNaming::systemFolderSwitchedOff()
{
    const QString config = m_home.path() + QStringLiteral("/config");
    QVERIFY(QDir().mkpath(config));
    QFile dirs(config + QStringLiteral("/user-dirs.dirs"));
    QVERIFY(dirs.open(QIODevice::WriteOnly));
    // Music is set to the home folder itself, which counts as switched off; Documents points to a
    // real subfolder.
    dirs.write("XDG_MUSIC_DIR=\"$HOME/\"\nXDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
    dirs.close();
    // The scope guard removes the file at the end so later tests see the default folders again.
    const auto cleanup = qScopeGuard([&dirs] { dirs.remove(); });

    // Mode 2 gives no folder, mode 3 the configured one, a blank custom folder in mode 4 the
    // Desktop, and mode 0 no system folder whatever the custom text.
    QCOMPARE(OutputFolderForMode(2, QString()), QString());
    QCOMPARE(OutputFolderForMode(3, QString()), m_home.path() + QStringLiteral("/Papers"));
    QCOMPARE(OutputFolderForMode(4, QStringLiteral("  ")), m_home.path() + QStringLiteral("/Desktop"));
    QCOMPARE(OutputFolderForMode(0, QStringLiteral("/x")), QString());

    touch(QStringLiteral("in/song.flac"));
    OutputSettings os;
    os.OutDirMode = 2;
    TEncodingRow row;
    row.FullFileName = m_dir->path() + QStringLiteral("/in/song.flac");
    // With no Music folder the name is empty and the message is the OutputFolderNone text.
    const TOutputNameResult r = GetOutputFileName(row, QStringLiteral(".mp3"), false, os, 0, TRunParams{});
    QCOMPARE(r.FileName, QString());
    QCOMPARE(r.Message, TNamingTexts().OutputFolderNone);
}

void TestNaming::runFolderIsCreated()
{
    touch(QStringLiteral("in/song.flac"));
    TRunParams rp;
    rp.bAutoConvert = true;
    // The trailing slash and the two missing levels must both be handled; the folder is created
    // during the call, not by the test.
    rp.OutDir = m_dir->path() + QStringLiteral("/new/deep/");
    TEncodingRow row;
    row.FullFileName = m_dir->path() + QStringLiteral("/in/song.flac");
    const TOutputNameResult r = GetOutputFileName(row, QStringLiteral(".mp3"), false, OutputSettings{}, 0, rp);
    QCOMPARE(r.FileName, m_dir->path() + QStringLiteral("/new/deep/song.mp3"));
    QVERIFY(QFileInfo(m_dir->path() + QStringLiteral("/new/deep")).isDir());
}

void TestNaming::runFolderThatCannotBeCreated()
{
    TRunParams rp;
    rp.bAutoConvert = true;
    // On Linux nothing can be created under /proc, so making this folder fails.
    rp.OutDir = QStringLiteral("/proc/wavelore-none/x");
    TEncodingRow row;
    row.FullFileName = m_dir->path() + QStringLiteral("/in/song.flac");
    TNamingTexts texts;
    const TOutputNameResult r = GetOutputFileName(row, QStringLiteral(".mp3"), false, OutputSettings{}, 0, rp, texts);
    QVERIFY(r.FileName.isEmpty());
    // The default text quotes the folder; a changed CantCreateDirectory text has its %s replaced
    // by the folder, so the message is built from the texts passed in.
    QCOMPARE(r.Message, QStringLiteral("Couldn't create directory \"/proc/wavelore-none/x\" !"));
    // This failure asks to close the program, unlike the silent run in outputName_data.
    QVERIFY(r.CloseProgram);

    texts.CantCreateDirectory = QStringLiteral("Kein Ordner: %s");
    QCOMPARE(GetOutputFileName(row, QStringLiteral(".mp3"), false, OutputSettings{}, 0, rp, texts).Message,
             QStringLiteral("Kein Ordner: /proc/wavelore-none/x"));
}

void TestNaming::inputNeverOverwritten_data()
{
    QTest::addColumn<int>("policy");
    QTest::addColumn<bool>("secondName");
    // Four policies on two setups give eight rows.
    for (const bool second : {false, true}) {
        const char *how = second ? "second name" : "linked folder";
        QTest::addRow("%s, rename", how) << int(opRename) << second;
        QTest::addRow("%s, overwrite", how) << int(opOverwrite) << second;
        QTest::addRow("%s, skip", how) << int(opSkip) << second;
        QTest::addRow("%s, update", how) << int(opUpdate) << second;
    }
}

void TestNaming::inputNeverOverwritten()
{
    QFETCH(int, policy);
    QFETCH(bool, secondName);
    OutputSettings os;
    os.OutputExists = TOverwriteParams(policy);
    TEncodingRow row;
    QString expected;
    if (!secondName) {
        // The output folder is a link to the input's folder: different text, same file.
        touch(QStringLiteral("in/song.mp3"));
        QVERIFY(QFile::link(m_dir->path() + QStringLiteral("/in"), m_dir->path() + QStringLiteral("/link")));
        os.OutDirMode = 4;
        os.OutDir = m_dir->path() + QStringLiteral("/link");
        row.FullFileName = m_dir->path() + QStringLiteral("/in/song.mp3");
        // The expected path keeps the link's text, not the folder it resolves to.
        expected = m_dir->path() + QStringLiteral("/link/song_001.mp3");
    } else {
        // Two names of one file, as "Song.MP3" and "Song.mp3" are on a FAT or exFAT stick.
        touch(QStringLiteral("in/Song.MP3"));
        std::error_code ec;
        std::filesystem::create_hard_link(QFile::encodeName(m_dir->path() + QStringLiteral("/in/Song.MP3")).toStdString(),
                                          QFile::encodeName(m_dir->path() + QStringLiteral("/in/Song.mp3")).toStdString(),
                                          ec);
        QVERIFY2(!ec, ec.message().c_str());
        row.FullFileName = m_dir->path() + QStringLiteral("/in/Song.MP3");
        expected = m_dir->path() + QStringLiteral("/in/Song_001.mp3");
    }
    const TOutputNameResult r = GetOutputFileName(row, QStringLiteral(".mp3"), false, os, 0, TRunParams{});
    // Skip returns "skip" without a further check of the name; every other policy, overwrite
    // included, must end with a different file named "_001".
    if (policy == opSkip) {
        QCOMPARE(r.Message, QStringLiteral("skip"));
    } else {
        QVERIFY(!r.FileName.isEmpty());
        // IsSameFile compares files, not text, so it catches both the link and the hard link.
        QVERIFY(!IsSameFile(r.FileName, row.FullFileName));
        QCOMPARE(r.FileName, expected);
        // Nothing was overwritten: the output took another name.
        QCOMPARE(r.Status, QStringLiteral("OK - Renamed"));
    }
}

void TestNaming::processFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("expected");
    // Without a prefix or suffix the name comes back as given, invalid characters included; once
    // anything is added, the file name part is cleaned.
    QTest::newRow("nothing to add keeps the name") << "/a/wh?t.mp3" << "" << "" << 0 << "/a/wh?t.mp3";
    QTest::newRow("prefix replaces invalid characters") << "/a/wh?t.mp3" << "x" << "" << 0 << "/a/xwh_t.mp3";
    QTest::newRow("no folder") << "song.mp3" << "p-" << "" << 0 << "p-song.mp3";
    QTest::newRow("root folder") << "/song.mp3" << "p-" << "" << 0 << "/p-song.mp3";
    QTest::newRow("no extension, dotted folder") << "/a/b.c/song" << "" << "_s" << 0 << "/a/b.c/song_s";
    // The suffix goes before the last extension only.
    QTest::newRow("two dots") << "/a/song.tar.gz" << "" << "-x" << 0 << "/a/song.tar-x.gz";
    // Format 15 expands <OutputFormat> to "EXTRACT" and format 1 to "Ogg-Vorbis"; placeholders
    // match in any case and may repeat.
    QTest::newRow("extraction format name") << "/a/song.ac3" << "<OutputFormat> - " << "" << 15 << "/a/EXTRACT - song.ac3";
    QTest::newRow("both placeholders twice") << "/a/s.ogg" << "<OutputFormat><outputformat>" << " <Timestamp>" << 1
                                             << "/a/Ogg-VorbisOgg-Vorbiss 2021-01-19_11;59;35.123.ogg";
    // In a prefix, double quotes become single quotes and both slash kinds become "_", so a prefix
    // cannot add a folder.
    QTest::newRow("quotes and slashes in the prefix") << "/a/s.mp3" << "\"x\"/y\\" << "" << 0 << "/a/'x'_y_s.mp3";
    // A blank prefix is kept, not trimmed.
    QTest::newRow("blank prefix") << "/a/s.mp3" << " " << "" << 0 << "/a/ s.mp3";
}

void TestNaming::processFileName()
{
    QFETCH(QString, name);
    QFETCH(QString, prefix);
    QFETCH(QString, suffix);
    QFETCH(int, format);
    QFETCH(QString, expected);
    QCOMPARE(ProcessFileName(name, prefix, suffix, format, m_moment), expected);
}

void TestNaming::replaceInvalid_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<bool>("quote");
    QTest::addColumn<QString>("expected");
    // With quote true a double quote becomes a single quote rather than the replacement; with
    // false it is kept; the replacement may be empty or longer than one character.
    QTest::newRow("all, quote too") << "a?b*c:d/e\\f<g>h|i\"j" << "_" << true << "a_b_c_d_e_f_g_h_i'j";
    QTest::newRow("quote kept") << "a?\"b\"" << "_" << false << "a_\"b\"";
    QTest::newRow("removal") << "x<>y" << "" << true << "xy";
    QTest::newRow("longer replacement") << "1:2" << "--" << true << "1--2";
    QTest::newRow("nothing to replace") << "Ünïcødé – ok" << "_" << true << "Ünïcødé – ok";
}

void TestNaming::replaceInvalid()
{
    QFETCH(QString, text);
    QFETCH(QString, replacement);
    QFETCH(bool, quote);
    QFETCH(QString, expected);
    QCOMPARE(ReplaceInvalidFileNameChars(text, replacement, quote), expected);
}

void TestNaming::uniqueName_data()
{
    QTest::addColumn<QString>("existing");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("expected");
    // The number is padded to the given digits, follows the separator and goes before the
    // extension; it grows past its width when needed, so with nine numbers taken the next is
    // "s-10.mp3".
    QTest::newRow("free") << "" << "song.mp3" << "_" << 3 << "song.mp3";
    QTest::newRow("taken") << "song.mp3" << "song.mp3" << "_" << 3 << "song_001.mp3";
    QTest::newRow("one digit") << "song.mp3|song 1.mp3" << "song.mp3" << " " << 1 << "song 2.mp3";
    QTest::newRow("more than the digits") << "s.mp3|s-1.mp3|s-2.mp3|s-3.mp3|s-4.mp3|s-5.mp3|s-6.mp3|s-7.mp3|s-8.mp3|s-9.mp3"
                                          << "s.mp3" << "-" << 1 << "s-10.mp3";
    QTest::newRow("no extension") << "noext" << "noext" << "_" << 3 << "noext_001";
    QTest::newRow("dotted folder") << "in/a.b/c" << "in/a.b/c" << "_" << 2 << "in/a.b/c_01";
    // A number that would pass 255 bytes shortens the base name, by whole characters.
    const QString a251 = QString(251, QLatin1Char('a'));
    // 251 letters plus ".mp3" make 255 bytes; "_001" adds 4, so the base is cut to 247 letters.
    QTest::newRow("255 bytes, plain") << a251 + ".mp3" << a251 + ".mp3" << "_" << 3 << QString(247, QLatin1Char('a')) + "_001.mp3";
    const QString accented = QString(245, QLatin1Char('a')) + QStringLiteral("e\u0301e\u0301"); // 251 bytes
    // Each "e" with its combining accent is 3 bytes; losing 4 bytes needs both pairs gone, since a
    // letter is never parted from its accent, so 245 letters remain.
    QTest::newRow("255 bytes, accent kept with its letter")
        << accented + ".mp3" << accented + ".mp3" << "_" << 3 << QString(245, QLatin1Char('a')) + "_001.mp3";
}

void TestNaming::uniqueName()
{
    QFETCH(QString, existing);
    QFETCH(QString, name);
    QFETCH(QString, separator);
    QFETCH(int, digits);
    QFETCH(QString, expected);
    for (const QString &f : existing.split(QLatin1Char('|'), Qt::SkipEmptyParts))
        touch(f);
    const QString base = m_dir->path() + QLatin1Char('/');
    // A full path goes in and comes out, so the folder part, dotted or not, must be left alone.
    QCOMPARE(MakeUniqueFileName(base + name, separator, digits), base + expected);
}

void TestNaming::changeExt_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QString>("expected");
    // Only the last dot of the file name part counts; a dot in a folder name is ignored, and the
    // extension's letter case is kept.
    QTest::newRow("plain") << "/a/b.flac" << ".mp3" << "/a/b.mp3";
    QTest::newRow("no extension") << "/a/b" << ".mp3" << "/a/b.mp3";
    QTest::newRow("dot in folder") << "/a.d/b" << ".mp3" << "/a.d/b.mp3";
    QTest::newRow("two dots") << "x.tar.gz" << ".wv" << "x.tar.wv";
    QTest::newRow("capital signal kept") << "/a/b.dts" << ".WAV" << "/a/b.WAV";
}

void TestNaming::changeExt()
{
    QFETCH(QString, name);
    QFETCH(QString, ext);
    QFETCH(QString, expected);
    QCOMPARE(ChangeFileExt(name, ext), expected);
}

void TestNaming::suggestions()
{
    // The built-in suggestions, used before any file is read.
    QCOMPARE(DefaultPrefixSuggestions(), (QStringList{QStringLiteral("<TIMESTAMP> - "), QStringLiteral("<OutputFormat> - ")}));
    QCOMPARE(DefaultSuffixSuggestions(), (QStringList{QStringLiteral(" - <TIMESTAMP>"), QStringLiteral(" - <OutputFormat>")}));

    const QString file = m_dir->path() + QStringLiteral("/FileNamePrefix.txt");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The file has a UTF-8 byte order mark, CRLF and LF line ends, "//" comment lines and a blank
    // line; comments and blank lines are dropped, other lines keep their spaces, and the last line
    // needs no line end.
    f.write("\xEF\xBB\xBF// my prefixes\r\n<TIMESTAMP>_\r\n\r\n  spaced  \r\nÄrger - \n//x\nlast");
    f.close();
    QStringList items = {QStringLiteral("old")};
    // A readable file replaces the list, so "old" is gone.
    QVERIFY(ReadSuggestionFile(file, items));
    QCOMPARE(items, (QStringList{QStringLiteral("<TIMESTAMP>_"), QStringLiteral("  spaced  "), QStringLiteral("Ärger - "),
                                 QStringLiteral("last")}));

    QStringList kept = {QStringLiteral("old")};
    // A missing file or a folder returns false and leaves the list as it was.
    QVERIFY(!ReadSuggestionFile(m_dir->path() + QStringLiteral("/none.txt"), kept));
    QVERIFY(!ReadSuggestionFile(m_dir->path(), kept));
    QCOMPARE(kept, QStringList{QStringLiteral("old")});
}

QTEST_GUILESS_MAIN(TestNaming)
#include "tst_encoding_naming.moc"
