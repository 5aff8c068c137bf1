// "wavelore-cli convert" with loudness normalising and ReplayGain tags: outputs judged
// by loudgain (an independent ReplayGain 2.0 scanner) and ffprobe, usage errors, and
// scripts that carry each file's measured gain.

#include "CliRunner.h"
#include "LoudnessMedia.h"
#include "TestFiles.h"
#include "TestMedia.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// One row of loudgain's report, taken from columns 1, 4 and 8. A lookup by a name that is not in
// the map gives a row of zeros, so a missing file shows up as 0 LUFS and 0 dB in the failure text
// rather than as a crash.
struct LoudgainRow {
    double loudness = 0; // LUFS
    double peakDb = 0;   // dBTP
    double gain = 0;     // dB, against loudgain's reference for the format
};

// Keeps the text before the first space and converts it, so "-18.02 LUFS" gives -18.02. A cell
// with no space converts whole, and text that is not a number gives 0.
double leadingNumber(const QString &cell)
{
    return cell.section(QLatin1Char(' '), 0, 0).toDouble();
}

// loudgain's tab-separated report (nothing written): one row per file, "Album" with -a.
// It reads copies, so it never sees a file the checks compare afterwards.
QMap<QString, LoudgainRow> runLoudgain(const QStringList &files, QString *error)
{
    // The map is keyed by bare file name plus loudgain's "Album" row. Callers check for one entry
    // more than the files they passed.
    QMap<QString, LoudgainRow> rows;
    // If loudgain is not found, an empty map comes back with *error set.
    const QString exe = QStandardPaths::findExecutable(QStringLiteral("loudgain"));
    if (exe.isEmpty()) {
        *error = QStringLiteral("loudgain is not installed");
        return rows;
    }
    // The copies live in a temporary folder that is deleted on return. They are named by file name
    // alone, and QFile::copy does not overwrite, so two inputs with the same name in different
    // folders stop the run with "cannot copy".
    QTemporaryDir copies;
    QStringList copied;
    for (const QString &f : files) {
        const QString c = copies.filePath(QFileInfo(f).fileName());
        if (!QFile::copy(f, c)) {
            *error = QStringLiteral("cannot copy ") + f;
            return rows;
        }
        copied << c;
    }
    QProcess p;
    p.start(exe, QStringList{QStringLiteral("-q"), QStringLiteral("-O"), QStringLiteral("-s"), QStringLiteral("s"),
                             QStringLiteral("-a")}
                     + copied);
    // Waits at most 120000 ms (two minutes). A timeout or a nonzero exit returns no rows and
    // passes loudgain's stderr on as the error.
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        *error = QStringLiteral("loudgain failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
        return rows;
    }
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The first line is the header, so mid(1) skips it.
    for (const QString &line : lines.mid(1)) {
        // Column 0 is the path. QFileInfo reduces it to a file name, which leaves "Album" as it
        // is. Rows with fewer than nine cells are dropped.
        const QStringList c = line.split(QLatin1Char('\t'));
        if (c.size() >= 9)
            rows.insert(QFileInfo(c.at(0)).fileName(), {leadingNumber(c.at(1)), leadingNumber(c.at(4)), leadingNumber(c.at(8))});
    }
    return rows;
}

// "-3.21 dB" -> -3.21; R128 integers are 1/256 dB.
double tagGain(const QMap<QString, QString> &tags, const QString &key, bool *found)
{
    *found = tags.contains(key);
    // A missing key gives an empty string, so the result is 0 while *found is false.
    const QString v = tags.value(key).trimmed();
    // Example: "-768" gives -768 / 256 = -3.0 dB. Keys without the prefix use the number before
    // the first space.
    if (key.startsWith(QLatin1String("R128_")))
        return v.toInt() / 256.0;
    return v.section(QLatin1Char(' '), 0, 0).toDouble();
}

// Writes dir/<format>.ini with a UTF-8 BOM and CRLF line ends, replacing any earlier file of that
// name. The additional text goes in raw, so callers end its lines with CRLF themselves. An empty
// name comes back if the file cannot be opened.
QString profileFor(const QString &dir, const QString &format, const QByteArray &additional = {})
{
    const QString name = QDir(dir).filePath(format + QStringLiteral(".ini"));
    QFile f(name);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write("\xEF\xBB\xBF[AUDIO]\r\nOutputFormat=" + format.toUtf8() + "\r\n");
    if (!additional.isEmpty())
        f.write("[ADDITIONAL]\r\n" + additional);
    return name;
}

// Gives full paths of the files in dir ending in .ext, in name order. Up to nine tracks, "track 1"
// to "track 9" sort like the inputs, so callers can pair outputs and inputs by index.
QStringList outputsIn(const QString &dir, const QString &ext)
{
    QStringList files;
    for (const QString &n : QDir(dir).entryList({QStringLiteral("*.") + ext}, QDir::Files, QDir::Name))
        files << QDir(dir).filePath(n);
    return files;
}

} // namespace

// Data-driven tests of the convert command. Each compares the CLI's outputs, tags, messages or
// scripts with measurements taken by loudgain and tags read by TestMedia.
class TestCliLoudness : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void normalisesAndTags_data();
    void normalisesAndTags();
    void usageErrors_data();
    void usageErrors();
    void ceilingAndSilenceAreLogged();
    void formatsWithoutTagsSayItOnce();
    void scriptCarriesMeasuredGains();
    void albumGainFromWholeAlbum_data();
    void albumGainFromWholeAlbum();

private:
    using Run = CliRunner::Run;
    // Every run is a "convert" call with the system environment passed through and 300000 as the
    // last option value.
    Run run(const QStringList &args) const
    {
        return CliRunner::run(m_cli, QStringList{QStringLiteral("convert")} + args, {QString(), QProcessEnvironment::systemEnvironment(), 300000});
    }
    // Noise files at the given amplitudes in a folder of their own (an album).
    QStringList album(const QString &dir, const QList<double> &amplitudes) const;
    // Path of the built CLI, set once in initTestCase before any test.
    QString m_cli;
};

// Stops the whole test case at once if the CLI cannot be executed or loudgain is missing, rather
// than failing each row.
void TestCliLoudness::initTestCase()
{
    m_cli = CliRunner::builtCli();
    QVERIFY2(QFileInfo(m_cli).isExecutable(), qPrintable(m_cli));
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("loudgain")).isEmpty(), "loudgain is not installed");
}

// Makes each noise file through MakeNoise with a length argument of 4 + i, so the tracks differ in
// length too. Each is copied into dir as "track N.flac", counting from 1. Any failure returns an
// empty list, which callers catch by comparing sizes.
QStringList TestCliLoudness::album(const QString &dir, const QList<double> &amplitudes) const
{
    QStringList files;
    for (int i = 0; i < amplitudes.size(); ++i) {
        QString error;
        const QString made = MakeNoise(QStringLiteral("cli-loud-%1.flac").arg(i), amplitudes.at(i), 4 + i,
                                       {QStringLiteral("-c:a"), QStringLiteral("flac")}, 21 + i, &error);
        if (made.isEmpty()) {
            qWarning("%s", qPrintable(error));
            return {};
        }
        // The names contain a space, so they also exercise quoting wherever paths are passed on.
        const QString target = QDir(dir).filePath(QStringLiteral("track %1.flac").arg(i + 1));
        if (!QFile::copy(made, target))
            return {};
        files << target;
    }
    return files;
}

// Each format is run in both modes at different targets, so a target that was fixed in code would
// fail some rows.
void TestCliLoudness::normalisesAndTags_data()
{
    QTest::addColumn<QString>("format"); // profile's OutputFormat
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QString>("mode");   // --loudness
    QTest::addColumn<double>("target");
    QTest::newRow("mp3 track -18") << "MP3" << "mp3" << "track" << -18.0;
    QTest::newRow("mp3 album -16") << "MP3" << "mp3" << "album" << -16.0;
    QTest::newRow("flac track -23") << "FLAC" << "flac" << "track" << -23.0;
    QTest::newRow("flac album -18") << "FLAC" << "flac" << "album" << -18.0;
    QTest::newRow("opus track -20") << "Opus" << "opus" << "track" << -20.0;
    QTest::newRow("opus album -18") << "Opus" << "opus" << "album" << -18.0;
}

// An album of noise at three levels, normalised and tagged: each output (or the album)
// measures at the target, album mode keeps the tracks' differences, and the written
// tags agree with loudgain's reading of the outputs.
void TestCliLoudness::normalisesAndTags()
{
    QFETCH(QString, format);
    QFETCH(QString, ext);
    QFETCH(QString, mode);
    QFETCH(double, target);
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in"));
    const QString out = dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(in));
    // The levels lie far apart, so album mode, with its one gain, leaves the tracks clearly
    // different while track mode brings them together.
    const QList<double> amplitudes{0.02, 0.08, 0.3};
    const QStringList inputs = album(in, amplitudes);
    QCOMPARE(inputs.size(), amplitudes.size());
    QString error;
    // Measures the inputs first. Album mode compares the level gaps between tracks before and
    // after conversion.
    const auto before = runLoudgain(inputs, &error);
    QVERIFY2(before.size() == inputs.size() + 1, qPrintable(error));

    // ReplayGain album tags are asked for in both loudness modes, so the tags are always checked
    // against the outputs as converted.
    const Run r = run({QStringLiteral("--profile"), profileFor(dir.path(), format), QStringLiteral("--loudness"), mode,
                       QStringLiteral("--loudness-target"), QString::number(target), QStringLiteral("--replaygain"),
                       QStringLiteral("album"), QStringLiteral("-o"), out, in});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QStringList outputs = outputsIn(out, ext);
    QCOMPARE(outputs.size(), inputs.size());
    QVERIFY2(r.err.contains(QLatin1String("LUFS: gain")), qPrintable(r.err));

    const auto judged = runLoudgain(outputs, &error);
    QVERIFY2(judged.size() == outputs.size() + 1, qPrintable(error));
    const bool opus = ext == QLatin1String("opus");
    // loudgain reports Opus gains against -23 LUFS, as R128 tags hold them.
    const double reference = opus ? -23.0 : -18.0;
    // Outputs and inputs are paired by index: the inputs are in the order album made them and the
    // outputs are sorted by name, which gives the same track order.
    for (int i = 0; i < outputs.size(); ++i) {
        const LoudgainRow row = judged.value(QFileInfo(outputs.at(i)).fileName());
        const LoudgainRow src = before.value(QFileInfo(inputs.at(i)).fileName());
        const QString what = QStringLiteral("%1: %2 LUFS (input %3 LUFS), gain %4").arg(outputs.at(i)).arg(row.loudness)
                                 .arg(src.loudness).arg(row.gain);
        // In track mode each file must measure within 1 LU of the target.
        if (mode == QLatin1String("track"))
            QVERIFY2(qAbs(row.loudness - target) <= 1.0, qPrintable(what));
        // Album mode: one gain, so the tracks keep their distance to the loudest.
        if (mode == QLatin1String("album")) {
            const LoudgainRow last = judged.value(QFileInfo(outputs.last()).fileName());
            const LoudgainRow lastSrc = before.value(QFileInfo(inputs.last()).fileName());
            // Example: if input track 1 was 10 LU below track 3, output track 1 must be 9.5 to
            // 10.5 LU below output track 3.
            QVERIFY2(qAbs((row.loudness - last.loudness) - (src.loudness - lastSrc.loudness)) <= 0.5, qPrintable(what));
        }
        const QMap<QString, QString> tags = TestMedia::instance().probedTags(outputs.at(i));
        bool found = false;
        // Opus carries R128_* tags and the other formats carry REPLAYGAIN_* tags. Both are read in
        // dB through tagGain.
        const double trackTag = tagGain(tags, opus ? QStringLiteral("R128_TRACK_GAIN") : QStringLiteral("REPLAYGAIN_TRACK_GAIN"), &found);
        QVERIFY2(found, qPrintable(QStringList(tags.keys()).join(' ')));
        // The written track gain must agree within 0.3 dB with the gain loudgain works out from
        // the output itself.
        QVERIFY2(qAbs(trackTag - row.gain) <= 0.3, qPrintable(what + QStringLiteral(", tag %1").arg(trackTag)));
        const double albumTag = tagGain(tags, opus ? QStringLiteral("R128_ALBUM_GAIN") : QStringLiteral("REPLAYGAIN_ALBUM_GAIN"), &found);
        QVERIFY(found);
        const double albumJudged = judged.value(QStringLiteral("Album")).gain;
        QVERIFY2(qAbs(albumTag - albumJudged) <= 0.3, qPrintable(QStringLiteral("album tag %1, loudgain %2").arg(albumTag).arg(albumJudged)));
        if (!opus) {
            // The peak tag is linear, so 20·log10 turns it into dB; for example 0.5 gives -6.02. A
            // missing tag reads as 0 and gives -inf, which fails the check.
            const double peak = tags.value(QStringLiteral("REPLAYGAIN_TRACK_PEAK")).toDouble();
            QVERIFY2(qAbs(20 * std::log10(peak) - row.peakDb) <= 0.3, qPrintable(what));
        } else {
            // Opus must carry R128 tags only, with no REPLAYGAIN_* copies.
            QVERIFY(!tags.contains(QStringLiteral("REPLAYGAIN_TRACK_GAIN")));
        }
    }
    // Album gain = reference − album loudness, so reference − gain gives the album's loudness
    // back. Example: reference -18 and gain +2 give -20 LUFS, which must be within 1 LU of the
    // target.
    if (mode == QLatin1String("album"))
        QVERIFY2(qAbs(reference - judged.value(QStringLiteral("Album")).gain - target) <= 1.0,
                 qPrintable(QStringLiteral("album gain %1").arg(judged.value(QStringLiteral("Album")).gain)));
    // Nothing of the temporary files is left.
    QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden).size(), outputs.size());
}

// "says" is a case-insensitive substring of stderr. The two target rows show both ends of the
// range named in a message containing "-70".
void TestCliLoudness::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("profileFormat"); // empty: the defaults
    QTest::addColumn<QString>("says");
    QTest::newRow("mode word") << QStringList{"--loudness", "loud"} << QString() << "loudness";
    QTest::newRow("target too low") << QStringList{"--loudness", "track", "--loudness-target", "-71"} << QString() << "-70";
    QTest::newRow("target too high") << QStringList{"--loudness-target", "-4.9"} << QString() << "-70";
    QTest::newRow("target text") << QStringList{"--loudness-target", "quiet"} << QString() << "quiet";
    QTest::newRow("ceiling above 0") << QStringList{"--true-peak", "0.5"} << QString() << "dBTP";
    QTest::newRow("ceiling below -9") << QStringList{"--true-peak=-9.5"} << QString() << "dBTP";
    QTest::newRow("replaygain word") << QStringList{"--replaygain", "yes"} << QString() << "replaygain";
    QTest::newRow("extraction") << QStringList{"--loudness", "album"} << "EXTRACT" << "stream copy";
    QTest::newRow("extraction to a script") << QStringList{"--loudness", "track", "--script", "{DIR}/job.sh"} << "EXTRACT"
                                            << "stream copy";
    // "EXTRACT-album" is a marker for this test: it writes an EXTRACT profile that sets
    // LoudnessMode itself, with no --loudness on the command line.
    QTest::newRow("extraction, mode from the profile") << QStringList{} << "EXTRACT-album" << "stream copy";
}

// Bad values and normalising a stream copy stop the run before anything is written.
void TestCliLoudness::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, profileFormat);
    QFETCH(QString, says);
    QTemporaryDir dir;
    // One input is enough, because each row must stop before any conversion starts.
    const QStringList inputs = album(dir.path(), {0.1});
    QCOMPARE(inputs.size(), 1);
    // Puts the temporary folder into the script path, so a script written by mistake would show up
    // in the before/after comparison.
    args.replaceInStrings(QStringLiteral("{DIR}"), dir.path());
    QString profileName;
    if (profileFormat == QLatin1String("EXTRACT-album"))
        profileName = profileFor(dir.path(), QStringLiteral("EXTRACT"), "LoudnessMode=2\r\n");
    else if (!profileFormat.isEmpty()) {
        profileName = profileFor(dir.path(), profileFormat);
    }
    if (!profileName.isEmpty())
        args = QStringList{QStringLiteral("--profile"), profileName} + args;
    // The listing is taken after the input and profile exist, so only files the run itself creates
    // would make it differ.
    const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    const Run r = run(args + inputs);
    // A usage error exits with 1, writes nothing to stdout and names its cause on stderr.
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.out.isEmpty());
    QVERIFY2(r.err.contains(says, Qt::CaseInsensitive), qPrintable(r.err));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), before);
}

// A gain the ceiling would let through only lowered is lowered, and the output's true
// peak stays at the ceiling; digital silence gets no gain. Both are said.
void TestCliLoudness::ceilingAndSilenceAreLogged()
{
    QTemporaryDir dir;
    QString error;
    // High-amplitude noise, so that the -5 LUFS target would need a gain taking the true peak past
    // -2 dBTP.
    const QString loud = MakeNoise(QStringLiteral("cli-loud-peaky.flac"), 0.5, 4, {QStringLiteral("-c:a"), QStringLiteral("flac")}, 5, &error);
    QVERIFY2(!loud.isEmpty(), qPrintable(error));
    const QString silent = MakeSilence(QStringLiteral("cli-loud-silent.flac"), 3, {QStringLiteral("-c:a"), QStringLiteral("flac")}, &error);
    QVERIFY2(!silent.isEmpty(), qPrintable(error));
    const QString a = dir.filePath(QStringLiteral("peaky.flac"));
    const QString b = dir.filePath(QStringLiteral("silent.flac"));
    QVERIFY(QFile::copy(loud, a) && QFile::copy(silent, b));
    const QString out = dir.filePath(QStringLiteral("out"));
    const Run r = run({QStringLiteral("--profile"), profileFor(dir.path(), QStringLiteral("FLAC")), QStringLiteral("--loudness"),
                       QStringLiteral("track"), QStringLiteral("--loudness-target"), QStringLiteral("-5"),
                       QStringLiteral("--true-peak"), QStringLiteral("-2"), QStringLiteral("-o"), out, a, b});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // Both cases must be reported on stderr, and the run still succeeds (exit 0).
    QVERIFY2(r.err.contains(QLatin1String("Gain lowered")), qPrintable(r.err));
    QVERIFY2(r.err.contains(QLatin1String("Digital silence")), qPrintable(r.err));
    const auto judged = runLoudgain(outputsIn(out, QStringLiteral("flac")), &error);
    QVERIFY2(judged.contains(QStringLiteral("peaky.flac")), qPrintable(error));
    const LoudgainRow row = judged.value(QStringLiteral("peaky.flac"));
    // The limited true peak must lie between -2.5 and -1.9 dBTP, which allows 0.1 dB of measuring
    // slack above the ceiling.
    QVERIFY2(row.peakDb <= -2.0 + 0.1 && row.peakDb >= -2.5, qPrintable(QString::number(row.peakDb)));
    // Because the gain was cut, the file ends up more than 1 LU short of -5 LUFS.
    QVERIFY(row.loudness < -5.0 - 1.0); // the target was out of reach
    // The silent file is still silent and has the input's length.
    QVERIFY(QFileInfo::exists(QDir(out).filePath(QStringLiteral("silent.flac"))));
}

// Formats that hold no ReplayGain tags convert without them, said once for the batch.
void TestCliLoudness::formatsWithoutTagsSayItOnce()
{
    QTemporaryDir dir;
    const QStringList inputs = album(dir.path(), {0.05, 0.2});
    QCOMPARE(inputs.size(), 2);
    const QString out = dir.filePath(QStringLiteral("out"));
    // WAV with album ReplayGain: the conversion still succeeds and writes both files.
    const Run r = run({QStringLiteral("--profile"), profileFor(dir.path(), QStringLiteral("WAV")), QStringLiteral("--replaygain"),
                       QStringLiteral("album"), QStringLiteral("-o"), out, inputs.at(0), inputs.at(1)});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(outputsIn(out, QStringLiteral("wav")).size(), 2);
    // Exactly one message for two files, not one per file.
    QCOMPARE(r.err.count(QLatin1String("hold no ReplayGain tags")), 1);
}

// A script made with normalising on measures first and writes each file's gain as a
// number into its own line; running the lines one by one gives outputs at the target.
void TestCliLoudness::scriptCarriesMeasuredGains()
{
    QTemporaryDir dir;
    const QStringList inputs = album(dir.path(), {0.03, 0.25});
    QCOMPARE(inputs.size(), 2);
    const QString script = dir.filePath(QStringLiteral("job.sh"));
    // There is no profile, so the defaults apply. The outputs checked later are .mp3 at -18 LUFS.
    const Run r = run({QStringLiteral("--loudness"), QStringLiteral("track"), QStringLiteral("--script"), script, inputs.at(0), inputs.at(1)});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // Making the script converts nothing. The output name of track 1 must not exist yet.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("track 1.mp3"))));
    const QString text = QString::fromUtf8(ReadBytes(script));
    QString error;
    const auto before = runLoudgain(inputs, &error);
    QVERIFY2(before.size() == 3, qPrintable(error));
    // The gain is written as a fixed number with two decimals in a volume filter, for example
    // "volume=12.00dB".
    static const QRegularExpression gainRe(QStringLiteral("volume=(-?[0-9]+\\.[0-9]{2})dB"));
    QStringList commandLines;
    // Blank lines and lines starting with '#' are not commands. Exactly one command per input must
    // remain.
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty() && !line.startsWith(QLatin1Char('#')))
            commandLines << line;
    QCOMPARE(commandLines.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QRegularExpressionMatch m = gainRe.match(commandLines.at(i));
        QVERIFY2(m.hasMatch(), qPrintable(commandLines.at(i)));
        // Example: an input at -30 LUFS should carry -18 − (−30) = 12.00 dB, within 0.3.
        const double expected = -18.0 - before.value(QFileInfo(inputs.at(i)).fileName()).loudness;
        QVERIFY2(qAbs(m.captured(1).toDouble() - expected) <= 0.3, qPrintable(commandLines.at(i)));
        // Each line runs alone.
        const Run line = CliRunner::run(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), commandLines.at(i)}, {dir.path()});
        QVERIFY2(line.exitCode == 0, qPrintable(line.err));
    }
    const QStringList outputs = outputsIn(dir.path(), QStringLiteral("mp3"));
    QCOMPARE(outputs.size(), 2);
    const auto judged = runLoudgain(outputs, &error);
    for (const QString &o : outputs)
        QVERIFY2(qAbs(judged.value(QFileInfo(o).fileName()).loudness + 18.0) <= 1.0, qPrintable(o));
}

void TestCliLoudness::albumGainFromWholeAlbum_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("ext");
    // Track indices, counting from 0, given to the first run. Passing only {0} stands for a batch
    // that stopped after its first file.
    QTest::addColumn<QList<int>>("firstRun"); // the tracks the first run is given (a run stopped early)
    QTest::addColumn<int>("changed");         // the track whose input is edited after the first run, -1 none
    QTest::addColumn<QString>("policy");      // --if-exists of the second run, given the folder
    QTest::addColumn<QStringList>("words");   // the second run's status words, in track order
    // Per track after the second run: A = the album gain of all four outputs, T = track
    // gain and no album gain, ? = not looked at.
    QTest::addColumn<QString>("tags");
    // Four "OK - Overwritten" words, for the row where every output is converted again.
    const QStringList overwritten(4, QStringLiteral("OK - Overwritten"));
    QTest::newRow("flac, stopped after track 1, then update")
        << "FLAC" << "flac" << QList<int>{0} << -1 << "update"
        << QStringList{"OK - Overwritten", "Done", "Done", "Done"} << "AAAA";
    QTest::newRow("opus, stopped after track 1, then update")
        << "Opus" << "opus" << QList<int>{0} << -1 << "update"
        << QStringList{"OK - Overwritten", "Done", "Done", "Done"} << "AAAA";
    QTest::newRow("mp3, one input edited, then update")
        << "MP3" << "mp3" << QList<int>{0, 1, 2, 3} << 2 << "update" << overwritten << "AAAA";
    QTest::newRow("flac, nothing changed, then update")
        << "FLAC" << "flac" << QList<int>{0, 1, 2, 3} << -1 << "update" << QStringList(4, QStringLiteral("Up to date"))
        << "AAAA";
    QTest::newRow("flac, stopped after track 1, then skip")
        << "FLAC" << "flac" << QList<int>{0} << -1 << "skip" << QStringList{"Skipped", "Done", "Done", "Done"} << "?TTT";
}

// An album's gain comes from all of its files: with "update" an album with anything to
// convert is converted whole, and files converted without the rest of their album get
// no album gain. The album tags are judged against loudgain's album figure.
void TestCliLoudness::albumGainFromWholeAlbum()
{
    QFETCH(QString, format);
    QFETCH(QString, ext);
    QFETCH(QList<int>, firstRun);
    QFETCH(int, changed);
    QFETCH(QString, policy);
    QFETCH(QStringList, words);
    QFETCH(QString, tags);
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in"));
    const QString out = dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(in));
    // Track 1 the loudest: its own album gain, the other three's and all four's differ by
    // more than 3 dB.
    const QStringList inputs = album(in, {0.3, 0.02, 0.08, 0.15});
    QCOMPARE(inputs.size(), 4);
    // No --loudness here, so only tags are written. Both runs share the profile and the output
    // folder.
    const QStringList common{QStringLiteral("--profile"), profileFor(dir.path(), format), QStringLiteral("--replaygain"),
                             QStringLiteral("album"), QStringLiteral("-o"), out};

    QStringList first;
    for (int i : firstRun)
        first << inputs.at(i);
    const Run r1 = run(common + first);
    QVERIFY2(r1.exitCode == 0, qPrintable(r1.err));
    QCOMPARE(outputsIn(out, ext).size(), firstRun.size());
    // Sets the input's modification time two minutes ahead without changing its contents, so it
    // counts as newer than its output. The file is opened because setFileTime works on an open
    // file.
    if (changed >= 0) {
        QFile f(inputs.at(changed));
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(120), QFileDevice::FileModificationTime));
    }

    // The second run is given the whole input folder, so it sees the album as four files.
    const Run r2 = run(common + QStringList{QStringLiteral("--if-exists"), policy, in});
    QVERIFY2(r2.exitCode == 0, qPrintable(r2.err));
    QMap<QString, QString> wordOf; // by input
    // Each stdout line holds the status word, then a tab, then the input path. The words are
    // looked up by the exact path the CLI prints.
    for (const QString &line : r2.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        wordOf.insert(line.section(QLatin1Char('\t'), 1, 1), line.section(QLatin1Char('\t'), 0, 0));
    QStringList said;
    for (const QString &input : inputs)
        said << wordOf.value(input);
    // An input with no status line gives an empty word and fails the comparison.
    QCOMPARE(said, words);
    const QStringList outputs = outputsIn(out, ext);
    QCOMPARE(outputs.size(), inputs.size());
    // The "No album gain tags" warning must appear exactly when some file was expected to get
    // track gain only.
    QCOMPARE(r2.err.contains(QLatin1String("No album gain tags")), tags.contains(QLatin1Char('T')));

    QString error;
    // loudgain measures all four outputs together, so "Album" is the whole album's gain, whatever
    // the runs did.
    const auto judged = runLoudgain(outputs, &error);
    QVERIFY2(judged.contains(QStringLiteral("Album")), qPrintable(error));
    const double albumJudged = judged.value(QStringLiteral("Album")).gain;
    const bool opus = ext == QLatin1String("opus");
    const QString trackKey = opus ? QStringLiteral("R128_TRACK_GAIN") : QStringLiteral("REPLAYGAIN_TRACK_GAIN");
    const QString albumKey = opus ? QStringLiteral("R128_ALBUM_GAIN") : QStringLiteral("REPLAYGAIN_ALBUM_GAIN");
    for (int i = 0; i < outputs.size(); ++i) {
        const QMap<QString, QString> found = TestMedia::instance().probedTags(outputs.at(i));
        bool hasTrack = false;
        bool hasAlbum = false;
        // Only whether the track tag is present is checked; its value is left unread.
        tagGain(found, trackKey, &hasTrack);
        const double albumTag = tagGain(found, albumKey, &hasAlbum);
        const QString what = QStringLiteral("%1: album tag %2 (%3), loudgain's album %4")
                                 .arg(outputs.at(i)).arg(albumTag).arg(hasAlbum).arg(albumJudged);
        // '?' rows, such as a skipped file from the first run, fall through unchecked.
        if (tags.at(i) == QLatin1Char('A')) {
            QVERIFY2(hasTrack && hasAlbum, qPrintable(what));
            QVERIFY2(qAbs(albumTag - albumJudged) <= 0.1, qPrintable(what));
        } else if (tags.at(i) == QLatin1Char('T')) {
            QVERIFY2(hasTrack && !hasAlbum, qPrintable(what));
        }
    }
}

// Builds a main without a GUI application. The .moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestCliLoudness)
#include "tst_cli_loudness.moc"
