// "wavelore-cli command": the printed FFmpeg arguments for real media and shipped profiles.

#include "CliRunner.h"
#include "TestMedia.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

// Runs the built CLI in place, without copying it, and compares its standard output with the exact
// FFmpeg argument string expected; inputs come from TestMedia fixtures and profiles from the
// source tree.
class TestCliCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void command_data();
    void command();
    void failures_data();
    void failures();

private:
    using Run = CliRunner::Run;
    Run run(const QStringList &args) const;
    QString m_cli;
    QString m_profiles;
    // Scratch folder for --output paths, made once for the whole class and removed when the test
    // object is destroyed.
    QTemporaryDir m_outDir;
};

void TestCliCommand::initTestCase()
{
    m_cli = CliRunner::builtCli();
    QVERIFY2(QFileInfo(m_cli).isExecutable(), qPrintable(m_cli));
    // The trailing slash lets rows write "{P}name.ini" directly; if WAVELORE_SOURCE_DIR is unset
    // the path becomes "/resources/profiles/" and the isDir check below fails.
    m_profiles = qEnvironmentVariable("WAVELORE_SOURCE_DIR") + QStringLiteral("/resources/profiles/");
    QVERIFY(QFileInfo(m_profiles).isDir());
    QVERIFY(m_outDir.isValid());
    // Asking for every fixture here makes a missing one fail once with TestMedia's error text
    // instead of in each row; the names match the fixture column of command_data and the "mp3"
    // used by failures.
    for (const char *name : {"mp3", "flac24", "mkv2audio", "mp4chapters", "wav", "quote", "dash", "nonascii", "blank name"})
        QVERIFY2(!TestMedia::instance().path(QString::fromLatin1(name)).isEmpty(),
                 qPrintable(TestMedia::instance().errorText()));
}

TestCliCommand::Run TestCliCommand::run(const QStringList &args) const
{
    // Prepends the subcommand and uses CliRunner::run with its default settings.
    return CliRunner::run(m_cli, QStringList{QStringLiteral("command")} + args);
}

void TestCliCommand::command_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("options"); // {P} is the profiles folder, {O} a scratch folder
    QTest::addColumn<QString>("expected");     // {IN} the input, {DIR} its folder

    // Expected strings start with "-y  -i" with two spaces and are compared character for
    // character. Without --profile the CLI chooses libmp3lame at 128k and writes beside the input.
    QTest::newRow("defaults: mp3 at the source's rate, renamed beside its input")
        << "mp3" << QStringList{} << "-y  -i \"{IN}\" -vn -sn -c:a libmp3lame -b:a 128k -ac 2 \"{DIR}/sine_001.mp3\"";
    QTest::newRow("mp3 320") << "mp3" << QStringList{"--profile", "{P}mp3_320_cbr.ini"}
                             << "-y  -i \"{IN}\" -vn -sn -c:a libmp3lame -b:a 320k -ac 2 \"{DIR}/sine_001.mp3\"";
    QTest::newRow("mp3 V2 from wav") << "wav" << QStringList{"--profile", "{P}mp3_vbr_v2.ini"}
                                     << "-y  -i \"{IN}\" -vn -sn -c:a libmp3lame -q:a 2 -ac 2 \"{DIR}/pcm.mp3\"";
    QTest::newRow("flac level 8 of a 24-bit source") << "flac24" << QStringList{"--profile", "{P}flac_level8.ini"}
                                                     << "-y  -i \"{IN}\" -vn -sn -c:a flac -sample_fmt s32 "
                                                        "-compression_level 8 \"{DIR}/tone24_001.flac\"";
    QTest::newRow("opus 128") << "wav" << QStringList{"--profile", "{P}opus_128.ini"}
                              << "-y  -i \"{IN}\" -vn -sn -c:a libopus -b:a 128k -vbr on \"{DIR}/pcm.opus\"";
    QTest::newRow("aac 256") << "flac24" << QStringList{"--profile", "{P}aac_256.ini"}
                             << "-y  -i \"{IN}\" -vn -sn -c:a aac -b:a 256k \"{DIR}/tone24.m4a\"";
    // --audio-track 2 adds "-map 0:2"; without the option no -map appears and the output extension
    // differs, .ac3 here against .m4a below.
    QTest::newRow("extract the second audio track") << "mkv2audio"
                                                    << QStringList{"--profile", "{P}extract_audio.ini", "--audio-track", "2"}
                                                    << "-y  -i \"{IN}\" -vn -sn -c:a copy -map 0:2 \"{DIR}/video2audio.ac3\"";
    QTest::newRow("extract the first audio track") << "mkv2audio" << QStringList{"--profile", "{P}extract_audio.ini"}
                                                   << "-y  -i \"{IN}\" -vn -sn -c:a copy \"{DIR}/video2audio.m4a\"";
    QTest::newRow("mp3 of the first track, mapped") << "mkv2audio"
                                                    << QStringList{"--profile", "{P}mp3_320_cbr.ini", "--audio-track", "1"}
                                                    << "-y  -i \"{IN}\" -vn -sn -c:a libmp3lame -b:a 320k -ac 2 -map 0:1 "
                                                       "\"{DIR}/video2audio.mp3\"";
    // Seek and length are printed in seconds with three decimals: chapter 2 starts at 1.250 and
    // lasts 0.750, ending at 2.000, where chapter 3 starts with length 1.000. Chapter rows also
    // drop chapter data and the CUESHEET tag and name the output "<base> - NN - <title>".
    QTest::newRow("chapter 2") << "mp4chapters" << QStringList{"--profile", "{P}mp3_320_cbr.ini", "--chapter", "2"}
                               << "-y  -i \"{IN}\" -ss 1.250 -vn -sn -c:a libmp3lame -b:a 320k -ac 2 -t 0.750 "
                                  "-map_chapters -1 -metadata CUESHEET= -metadata:s:a CUESHEET= "
                                  "\"{DIR}/chapters - 02 - Middle; part#2.mp3\"";
    // The title in the output name shows characters that cannot stay in a file name replaced by
    // underscores.
    QTest::newRow("chapter 3, title with invalid characters")
        << "mp4chapters" << QStringList{"--chapter", "3", "--profile", "{P}wav_16bit.ini"}
        << "-y  -i \"{IN}\" -ss 2.000 -vn -sn -c:a pcm_s16le -t 1.000 "
           "-map_chapters -1 -metadata CUESHEET= -metadata:s:a CUESHEET= \"{DIR}/chapters - 03 - End_ _ last.wav\"";
    QTest::newRow("explicit output") << "wav" << QStringList{"--output", "{O}/x y.ogg", "--profile", "{P}vorbis_q6.ini"}
                                     << "-y  -i \"{IN}\" -vn -sn -c:a libvorbis -q:a 6 \"{O}/x y.ogg\"";
    QTest::newRow("typed bitrate and sampling") << "wav" << QStringList{"--bitrate", "96", "--sampling", "22050"}
                                                << "-y  -i \"{IN}\" -vn -sn -c:a libmp3lame -b:a 96k -ar 22050 -ac 2 "
                                                   "\"{DIR}/pcm.mp3\"";
    // A quote inside the name is printed as is, inside the surrounding quotes.
    QTest::newRow("quote in the name") << "quote" << QStringList{"--profile", "{P}wav_16bit.ini"}
                                       << "-y  -i \"{IN}\" -vn -sn -c:a pcm_s16le \"{DIR}/say \"hi\".wav\"";
    // The trailing "--" ends the options, so the input whose name starts with a dash is taken as a
    // file.
    QTest::newRow("leading dash") << "dash" << QStringList{"--profile", "{P}opus_64_speech.ini", "--"}
                                  << "-y  -i \"{IN}\" -vn -sn -c:a libopus -b:a 64k -vbr on -application voip -ac 1 "
                                     "\"{DIR}/-dash start.opus\"";
    // Built from UTF-8 bytes, so the comparison also covers how non-ASCII names reach standard
    // output.
    QTest::newRow("non-ascii name") << "nonascii" << QStringList{"--profile", "{P}mp3_vbr_v0.ini"}
                                    << QString::fromUtf8("-y  -i \"{IN}\" -vn -sn -c:a libmp3lame -q:a 0 -ac 2 "
                                                         "\"{DIR}/\xC5\xBB\xC3\xB3\xC5\x82\xC4\x87 \xC3\xBCn\xC3\xAF" "code_001.mp3\"");
}

void TestCliCommand::command()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, options);
    QFETCH(QString, expected);
    const QString in = TestMedia::instance().path(fixture);
    const QString dir = QFileInfo(in).absolutePath();
    // Placeholders are filled in the options before the run; {IN} and {DIR} come from the fixture
    // path and appear only in the expected text.
    for (QString &o : options) {
        o.replace(QLatin1String("{P}"), m_profiles);
        o.replace(QLatin1String("{O}"), m_outDir.path());
    }
    expected.replace(QLatin1String("{IN}"), in).replace(QLatin1String("{DIR}"), dir).replace(QLatin1String("{O}"), m_outDir.path());

    const Run r = run(options + QStringList{in});
    QCOMPARE(r.err, QString());
    QCOMPARE(r.exitCode, 0);
    // The command is printed followed by a single newline, and standard error must stay empty.
    QCOMPARE(r.out, expected + QLatin1Char('\n'));
}

// Bitrate and sampling errors exit 2 and print a two-line message; argument errors exit 1 with a
// "wavelore-cli command:" prefix. Only the start of standard error is compared, so the rest of
// each message may vary.
void TestCliCommand::failures_data()
{
    QTest::addColumn<QStringList>("args"); // {IN} is the mp3 fixture
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stderrStart");
    QTest::newRow("bitrate that is not a number") << QStringList{"--bitrate", "12a", "{IN}"} << 2
                                                  << "Audio bitrate: 12a\nBitrate must be an integer value!\n";
    QTest::newRow("sampling that is not a number") << QStringList{"--sampling", "44,1", "{IN}"} << 2
                                                   << "Audio sampling frequency: 44,1\nFrequency must be an integer value!\n";
    QTest::newRow("missing input") << QStringList{"/nonexistent/a.mp3"} << 1 << "wavelore-cli command: input file not found";
    QTest::newRow("no input") << QStringList{} << 1 << "wavelore-cli command: no input file";
    QTest::newRow("missing profile") << QStringList{"--profile", "/nonexistent.ini", "{IN}"} << 1
                                     << "wavelore-cli command: profile not found";
    // The mp3 fixture has no chapters, so any chapter number is out of range and the message
    // reports a count of 0.
    QTest::newRow("chapter the file lacks") << QStringList{"--chapter", "4", "{IN}"} << 1
                                            << "wavelore-cli command: the file has 0 chapter(s)";
    QTest::newRow("chapter 0") << QStringList{"--chapter", "0", "{IN}"} << 1 << "wavelore-cli command: --chapter needs";
    QTest::newRow("track that is no number") << QStringList{"--audio-track", "x", "{IN}"} << 1
                                             << "wavelore-cli command: --audio-track needs";
    QTest::newRow("unknown option") << QStringList{"--bogus", "{IN}"} << 1 << "wavelore-cli command: unknown option";
    QTest::newRow("two inputs") << QStringList{"{IN}", "{IN}"} << 1 << "wavelore-cli command: only one input file";
}

void TestCliCommand::failures()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, stderrStart);
    // Every argument equal to {IN} becomes the mp3 fixture, so the "two inputs" row passes the
    // same file twice.
    args.replaceInStrings(QStringLiteral("{IN}"), TestMedia::instance().path(QStringLiteral("mp3")));
    const Run r = run(args);
    QCOMPARE(r.exitCode, exitCode);
    QCOMPARE(r.out, QString()); // nothing that could be run is printed
    QVERIFY2(r.err.startsWith(stderrStart), qPrintable(r.err));
}

QTEST_GUILESS_MAIN(TestCliCommand)
#include "tst_cli_command.moc"
