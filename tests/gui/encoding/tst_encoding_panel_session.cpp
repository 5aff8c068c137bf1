// The last session's encoder settings through the real program: a profile placed as
// the last-session file before a start comes back key by key after the program was
// started and stopped, having gone through the panel's controls.

#include "EncodingTestUtil.h"
#include "core/base/IniFile.h"
#include "core/encoding/Profiles.h"

#include <QtTest>

#include <csignal>
#include <sys/types.h>

namespace {

// Copies a directory tree recursively. A missing source counts as success, so build subfolders
// that are absent are simply skipped. Any failed mkpath or QFile::copy fails the whole copy, and
// QFile::copy will not overwrite a target that already exists.
bool copyTree(const QString &from, const QString &to)
{
    QDir src(from);
    if (!src.exists())
        return true;
    if (!QDir().mkpath(to))
        return false;
    for (const QFileInfo &fi : src.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + fi.fileName();
        if (fi.isDir() ? !copyTree(fi.filePath(), target) : !QFile::copy(fi.filePath(), target))
            return false;
    }
    return true;
}

// The program is ready once it handles SIGTERM (its close sequence then runs).
bool catchesTerm(qint64 pid)
{
    // This reads the Linux /proc status file, so the readiness check works only on Linux. It
    // returns false once the process is gone.
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:")) {
            bool ok = false;
            // SigCgt is a hexadecimal mask in which signal n is bit n-1. With SIGTERM = 15, the
            // line "SigCgt: 0000000000004000" has bit 14 set, so the program is ready.
            const qulonglong mask = line.mid(7).trimmed().toULongLong(&ok, 16);
            return ok && (mask & (1ull << (SIGTERM - 1)));
        }
    return false;
}

// Flattens the file into "SECTION/Key=value" lines in the order TIniFile lists sections and keys.
// The final QCOMPARE is order-sensitive, so it relies on that order being reproduced after the
// program rewrites the file.
QStringList allKeys(const QString &file)
{
    const TIniFile ini(file);
    QStringList out;
    for (const QString &sec : ini.sections())
        for (const QString &k : ini.keys(sec))
            out << sec + QLatin1Char('/') + k + QLatin1Char('=') + ini.readString(sec, k);
    return out;
}

} // namespace

class TestPanelSession : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lastSessionSurvives_data();
    void lastSessionSurvives();
};

// settings; keys written over the saved profile before the start ("SECTION/Key=value");
// what those keys must read after the stop.
void TestPanelSession::lastSessionSurvives_data()
{
    // setup is a semicolon list fed to TestUtil::apply. When raw and expected are empty, the saved
    // profile must come back exactly as SaveProfile wrote it.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("expected");
    QTest::newRow("mp3 preset, memos, time range")
        << "OutputFormat=0;Mp3BitrateMode=2;Mp3Preset=8;Mp3LowpassFilterEnabled=1;Mp3LowpassFilter=15000;"
           "AudioSampling=32000;AudioChannels=1;Volume=180;UserParamsCL1=-map_metadata -1|# keep tags out;"
           "UserParamsCL2=-id3v2_version 3;ParamOrder=4;TimeStart=1;TimeStartS=30;TimeEnd=1;TimeEndM=2"
        << "" << "";
    QTest::newRow("flac with max below min")
        << "OutputFormat=10;FlacCompressionLevel=9;FlacLpcType=4;FlacLpcPassesEnabled=1;FlacLpcPasses=4;"
           "FlacPredictionOrderEnabled=1;FlacPredictionOrderMin=12;FlacPredictionOrderMax=3"
        << "" << "";
    QTest::newRow("fdk aac stays chosen without fdk")
        << "OutputFormat=2;AacEncoder=0;AacFdkBitrateMode=1;AacFdkPreset=4;AacFdkProfile=1;AudioBitrate=100"
        << "" << "";
    // Loose values are written straight into the file. Expected holds their normalized forms: for
    // example, Volume 500 must read 300, and " 1 60 " must read 160. A key not listed in expected
    // must keep its raw value.
    QTest::newRow("loose values are read and rewritten")
        << "OutputFormat=12;WavPackCompressionLevel=4"
        << "AUDIO/OutputFormat=m4a aac;AUDIO/Volume=500;AUDIO/AudioBitrate= 1 60 ;AUDIO/Mp3Preset=42;"
           "AUDIO/WavCodec=PCM_S24LE;MAIN/DisplayName=Mine"
        << "AUDIO/OutputFormat=M4A-AAC;AUDIO/Volume=300;AUDIO/AudioBitrate=160;AUDIO/Mp3Preset=3;"
           "AUDIO/WavCodec=pcm_s24le;MAIN/DisplayName=Mine";
}

void TestPanelSession::lastSessionSurvives()
{
    QFETCH(QString, setup);
    QFETCH(QString, raw);
    QFETCH(QString, expected);

    const QString build = qEnvironmentVariable("WAVELORE_BUILD_DIR");
    QVERIFY2(QFileInfo(build + QStringLiteral("/wavelore")).isExecutable(), "the program must be built first");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The program and its data folders run from a temporary copy, so the last-session file there
    // belongs to this run alone.
    const QString program = dir.filePath(QStringLiteral("wavelore"));
    QVERIFY(QFile::copy(build + QStringLiteral("/wavelore"), program));
    for (const char *sub : {"lang", "styles", "data", "profiles", "docs"})
        QVERIFY(copyTree(build + QLatin1Char('/') + QLatin1String(sub), dir.filePath(QLatin1String(sub))));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("profiles"))));
    const QString last = dir.filePath(QStringLiteral("profiles/__Last.ini"));

    EncoderSettings s;
    TestUtil::apply(s, setup);
    QVERIFY(SaveProfile(last, s));
    {
        TIniFile ini(last);
        // The key is the text before the first '='. The value is everything after it, so a value
        // that contains '=' stays whole. The key's part before the first '/' names the section.
        for (const QString &kv : raw.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString key = kv.section(QLatin1Char('='), 0, 0);
            ini.writeString(key.section(QLatin1Char('/'), 0, 0), key.section(QLatin1Char('/'), 1),
                            kv.section(QLatin1Char('='), 1));
        }
        QVERIFY(ini.updateFile());
    }
    // Only lines whose "SECTION/Key=" prefix already exists are replaced. An expected key that is
    // absent from the file adds nothing to want.
    QStringList want = allKeys(last);
    for (const QString &kv : expected.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString key = kv.section(QLatin1Char('='), 0, 0) + QLatin1Char('=');
        for (QString &line : want)
            if (line.startsWith(key))
                line = kv;
    }
    const QFileInfo before(last);
    const QDateTime written = before.lastModified();
    // The pause lets the rewrite at close get a modification time later than the one recorded.
    QTest::qWait(20);

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the GUI program start without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir.path());
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, {});
    QVERIFY2(p.waitForStarted(10000), qPrintable(p.errorString()));
    QDeadlineTimer deadline(20000);
    // Polls every 20 ms until the SIGTERM handler is installed, the 20-second deadline passes, or
    // the program exits.
    while (!catchesTerm(p.processId()) && !deadline.hasExpired() && p.state() == QProcess::Running)
        QTest::qWait(20);
    QVERIFY(catchesTerm(p.processId()));
    QTest::qWait(300);
    ::kill(pid_t(p.processId()), SIGTERM);
    // The close sequence that SIGTERM starts must end with a normal exit and code 0, or the
    // session file may not have been written.
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);

    // Written again at the close, and key by key what was there.
    QVERIFY(QFileInfo(last).lastModified() > written);
    QCOMPARE(allKeys(last), want);
}

// The test process itself shows no widgets; it only drives the program as a child process.
QTEST_GUILESS_MAIN(TestPanelSession)
#include "tst_encoding_panel_session.moc"
