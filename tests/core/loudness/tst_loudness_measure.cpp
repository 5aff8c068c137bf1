// Loudness and true peak measured on ffmpeg's PCM against loudgain, an independent
// ReplayGain 2.0 scanner; gains applied with the volume filter reach their target or
// stop at the ceiling; silence, time ranges, failures and abort.

#include "LoudnessMedia.h"
#include "TestMedia.h"
#include "core/loudness/LoudnessGain.h"
#include "core/loudness/LoudnessMeasurer.h"
#include "core/loudness/ReplayGain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <sys/stat.h>

namespace {

// Holds one row of the loudgain report. Fields keep 0 when a cell does not parse.
struct LoudgainRow {
    double loudness = 0; // LUFS
    double peakDb = 0;   // dBTP
    double gain = 0;     // dB, against loudgain's reference for the format
};

// "-28.15 LUFS" -> -28.15
double leadingNumber(const QString &cell)
{
    return cell.section(QLatin1Char(' '), 0, 0).toDouble();
}

// loudgain's tab-separated report: one row per file, then "Album" with -a.
QMap<QString, LoudgainRow> runLoudgain(const QStringList &files, bool album, QString *error)
{
    // The map is keyed by bare file name, plus an "Album" key when album mode is on. On any
    // failure, *error is set and the map is empty, which callers detect through its size.
    QMap<QString, LoudgainRow> rows;
    const QString exe = QStandardPaths::findExecutable(QStringLiteral("loudgain"));
    if (exe.isEmpty()) {
        *error = QStringLiteral("loudgain is not installed");
        return rows;
    }
    QStringList args = {QStringLiteral("-q"), QStringLiteral("-O"), QStringLiteral("-s"), QStringLiteral("s")};
    if (album)
        args << QStringLiteral("-a");
    QProcess p;
    p.start(exe, args + files);
    // Both a run longer than 120 s and a nonzero exit count as failure, and loudgain's stderr is
    // kept for the message.
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        *error = QStringLiteral("loudgain failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
        return rows;
    }
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The first line is the header and is skipped. Rows with fewer than nine cells are ignored.
    // Cells 1, 4 and 8 give loudness, peak and gain.
    for (const QString &line : lines.mid(1)) {
        const QStringList c = line.split(QLatin1Char('\t'));
        if (c.size() < 9)
            continue;
        // Only the file name is used as the key, so "/tmp/x/1.flac" becomes "1.flac" and the album
        // row's "Album" stays "Album".
        rows.insert(QFileInfo(c.at(0)).fileName(), {leadingNumber(c.at(1)), leadingNumber(c.at(4)), leadingNumber(c.at(8))});
    }
    return rows;
}

QString ffmpeg()
{
    // The result is empty when ffmpeg is not found; initTestCase stops the run in that case.
    return TestMedia::instance().ffmpeg();
}

// The measurement is always stereo. Start and length default to -1, which timeRange uses as a
// length to mean "to the end".
TLoudnessMeasurement measure(const QString &file, int rate = 48000, qint64 startMs = -1, qint64 lengthMs = -1)
{
    TLoudnessRequest r;
    r.FFmpeg = ffmpeg();
    r.Input = file;
    r.Channels = 2;
    r.SampleRate = rate;
    r.StartMs = startMs;
    r.LengthMs = lengthMs;
    return MeasureLoudness(r);
}

// MP3 and FLAC are forced to 44100 Hz. Opus keeps its encoder's rate, which is why its rows
// measure at 48000. Any other format gets no codec arguments.
QStringList codecArgs(const QString &format)
{
    if (format == QLatin1String("mp3"))
        return {QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-b:a"), QStringLiteral("192k"),
                QStringLiteral("-ar"), QStringLiteral("44100")};
    if (format == QLatin1String("opus"))
        return {QStringLiteral("-c:a"), QStringLiteral("libopus"), QStringLiteral("-b:a"), QStringLiteral("128k")};
    if (format == QLatin1String("flac"))
        return {QStringLiteral("-c:a"), QStringLiteral("flac"), QStringLiteral("-ar"), QStringLiteral("44100")};
    return {};
}

} // namespace

class TestLoudnessMeasure : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Every later test needs ffmpeg, so its absence stops the whole run here.
        QVERIFY2(!ffmpeg().isEmpty(), "ffmpeg is not on PATH");
    }

    // Three tracks at different levels form an album in their own folder; every track's
    // loudness, true peak and gain, and the album's joint gain, agree with loudgain's.
    void matchesLoudgain_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("rate");
        QTest::addColumn<QList<double>>("amplitudes");
        // The amplitudes spread each album over a wide range of loudness. rate is the sample rate
        // the encoded files come out at.
        QTest::newRow("mp3") << "mp3" << 44100 << QList<double>{0.02, 0.1, 0.4};
        QTest::newRow("flac") << "flac" << 44100 << QList<double>{0.05, 0.3, 0.5};
        QTest::newRow("opus") << "opus" << 48000 << QList<double>{0.01, 0.15, 0.45};
    }
    void matchesLoudgain()
    {
        QFETCH(QString, format);
        QFETCH(int, rate);
        QFETCH(QList<double>, amplitudes);

        QStringList files;
        QList<TLoudnessMeasurement> tracks;
        for (int i = 0; i < amplitudes.size(); ++i) {
            QString error;
            // The format fills both %1 slots: for mp3 and i = 0 the file is "album-mp3/0.mp3".
            // Durations grow as 4, 5 and 6 s, and all tracks share one folder.
            const QString f = MakeNoise(QStringLiteral("album-%1/%2.%1").arg(format).arg(i), amplitudes.at(i), 4 + i,
                                        codecArgs(format), 11 + i, &error);
            QVERIFY2(!f.isEmpty(), qPrintable(error));
            files << f;
            const TLoudnessMeasurement m = measure(f, rate);
            QVERIFY2(m.Ok, qPrintable(m.Error));
            QVERIFY(m.hasLoudness());
            tracks << m;
        }
        // All tracks sit in the same folder, so they must form exactly one album group.
        QCOMPARE(GroupAlbumsByFolder(files).size(), 1);

        // loudgain reads copies: it must never see a file another check relies on.
        QTemporaryDir copies;
        QStringList copied;
        for (const QString &f : files) {
            // The copies keep their file names so that loudgain's rows can be looked up by each
            // original's name.
            const QString c = copies.filePath(QFileInfo(f).fileName());
            QVERIFY(QFile::copy(f, c));
            copied << c;
        }
        QString error;
        const auto judge = runLoudgain(copied, true, &error);
        // Three tracks plus the "Album" row are expected. When loudgain fails, the map is empty
        // and the error text is shown.
        QVERIFY2(judge.size() == files.size() + 1, qPrintable(error));

        const bool opus = format == QLatin1String("opus");
        for (int i = 0; i < files.size(); ++i) {
            const LoudgainRow row = judge.value(QFileInfo(files.at(i)).fileName());
            const TLoudnessMeasurement &m = tracks.at(i);
            const TReplayGainValues rg = ReplayGainFrom(m);
            // Opus files carry R128 gains relative to -23 LUFS, which loudgain reports.
            const double ours = opus ? R128GainQ78(m.Loudness) / 256.0 : rg.trackGain();
            const QString what = QStringLiteral("%1 track %2: ours %3 LUFS %4 dBTP gain %5, loudgain %6 LUFS %7 dBTP gain %8")
                                     .arg(format)
                                     .arg(i)
                                     .arg(m.Loudness)
                                     .arg(m.truePeakDb())
                                     .arg(ours)
                                     .arg(row.loudness)
                                     .arg(row.peakDb)
                                     .arg(row.gain);
            // Loudness, gain and true peak must each agree with loudgain within 0.3 dB or LU.
            QVERIFY2(qAbs(m.Loudness - row.loudness) <= 0.3, qPrintable(what));
            QVERIFY2(qAbs(ours - row.gain) <= 0.3, qPrintable(what));
            QVERIFY2(qAbs(m.truePeakDb() - row.peakDb) <= 0.3, qPrintable(what));
        }
        // Tracks must count every input file.
        const TAlbumLoudness album = AlbumLoudness(tracks);
        QCOMPARE(album.Tracks, files.size());
        const LoudgainRow row = judge.value(QStringLiteral("Album"));
        // Outside Opus, the album gain is the ReplayGain reference minus the joint loudness, the
        // same rule trackGain applies per track.
        const double ours = opus ? R128GainQ78(album.Loudness) / 256.0 : ReplayGainReferenceLufs - album.Loudness;
        QVERIFY2(qAbs(ours - row.gain) <= 0.3, qPrintable(QStringLiteral("album gain %1, loudgain %2").arg(ours).arg(row.gain)));
        // The joint loudness is not the mean of the tracks': the loudest dominates.
        QVERIFY(album.Loudness > tracks.first().Loudness + 3);
        // The album must also stay below the loudest track, which bounds the joint value from both
        // sides.
        QVERIFY(album.Loudness < tracks.last().Loudness);
    }

    // The gain decided from a measurement, applied with the volume filter, gives an
    // output at the target, or, when the true peak would pass the ceiling, a lower gain
    // that keeps the output's true peak at the ceiling.
    void gainReachesTargetOrCeiling_data()
    {
        QTest::addColumn<double>("amplitude");
        QTest::addColumn<double>("target");
        QTest::addColumn<double>("ceiling");
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("lowered");
        // lowered is false when the wanted gain fits under the ceiling. The two last rows ask for
        // a target so high, -5 or -12 LUFS from 0.3 amplitude noise, that the true peak would pass
        // the ceiling.
        QTest::newRow("quiet up to -18, flac") << 0.02 << -18.0 << -1.0 << "flac" << false;
        QTest::newRow("loud down to -23, mp3") << 0.5 << -23.0 << -1.0 << "mp3" << false;
        QTest::newRow("quiet up to -16, opus") << 0.03 << -16.0 << -1.0 << "opus" << false;
        QTest::newRow("ceiling -1 stops -5") << 0.3 << -5.0 << -1.0 << "flac" << true;
        QTest::newRow("ceiling -9 stops -12") << 0.3 << -12.0 << -9.0 << "flac" << true;
    }
    void gainReachesTargetOrCeiling()
    {
        QFETCH(double, amplitude);
        QFETCH(double, target);
        QFETCH(double, ceiling);
        QFETCH(QString, format);
        QFETCH(bool, lowered);

        QString error;
        // The data tag and format in the name give each row its own 5 s float PCM input.
        const QString in = MakeNoise(QStringLiteral("gain-in-%1-%2.wav").arg(QTest::currentDataTag()).arg(format), amplitude,
                                     5, {QStringLiteral("-c:a"), QStringLiteral("pcm_f32le")}, 5, &error);
        QVERIFY2(!in.isEmpty(), qPrintable(error));
        const TLoudnessMeasurement before = measure(in);
        QVERIFY2(before.hasLoudness(), qPrintable(before.Error));

        // A lowered decision must carry a note, an unlowered one none. The applied gain may not
        // exceed the wanted one.
        const TGainDecision d = DecideGain(before.Loudness, before.TruePeak, target, ceiling);
        QVERIFY(d.Apply);
        QCOMPARE(d.Lowered, lowered);
        QCOMPARE(d.Note.isEmpty(), !lowered);
        QCOMPARE(d.GainDb <= d.WantedDb, true);

        // The volume filter built from the decided gain is applied, and the output is then encoded
        // with the row's format.
        const QString out = TestMedia::instance().make(
            QStringLiteral("gain-out-%1.%2").arg(QString::fromLatin1(QTest::currentDataTag()), format),
            QStringList{QStringLiteral("-i"), in, QStringLiteral("-af"), AppendGainFilter(QString(), d.GainDb)}
                + codecArgs(format),
            &error);
        QVERIFY2(!out.isEmpty(), qPrintable(error));
        // The output is measured at the rate its codec writes: 48000 for Opus, 44100 for FLAC and
        // MP3.
        const TLoudnessMeasurement after = measure(out, format == QLatin1String("opus") ? 48000 : 44100);
        QVERIFY2(after.hasLoudness(), qPrintable(after.Error));
        const QString what = QStringLiteral("in %1 LUFS %2 dBTP, gain %3, out %4 LUFS %5 dBTP")
                                 .arg(before.Loudness)
                                 .arg(before.truePeakDb())
                                 .arg(d.GainDb)
                                 .arg(after.Loudness)
                                 .arg(after.truePeakDb());
        // A lowered gain must land more than 1 LU short of the target, with the true peak between
        // 0.5 dB below and 0.1 dB above the ceiling. Otherwise the output must be within 1 LU of
        // the target.
        if (lowered) {
            QVERIFY2(after.Loudness < target - 1, qPrintable(what));
            QVERIFY2(after.truePeakDb() <= ceiling + 0.1, qPrintable(what));
            QVERIFY2(after.truePeakDb() >= ceiling - 0.5, qPrintable(what));
        } else {
            QVERIFY2(qAbs(after.Loudness - target) <= 1.0, qPrintable(what));
        }
    }

    // Silence and audio shorter than one gating block have no loudness: no gain, no
    // tags, nothing infinite in a filter; silence in an album does not change its gain.
    void silenceAndTooShort_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("silent");
        // The first row is 3 s of digital silence, the second 0.2 s of noise at amplitude 0.3.
        QTest::newRow("digital silence") << "silence" << true;
        QTest::newRow("0.2 s of noise") << "short" << false;
    }
    void silenceAndTooShort()
    {
        QFETCH(QString, kind);
        QFETCH(bool, silent);
        QString error;
        const QStringList flac = {QStringLiteral("-c:a"), QStringLiteral("flac")};
        const QString f = silent ? MakeSilence(QStringLiteral("silence.flac"), 3, flac, &error)
                                 : MakeNoise(QStringLiteral("short.flac"), 0.3, 0.2, flac, 7, &error);
        QVERIFY2(!f.isEmpty(), qPrintable(error));
        const TLoudnessMeasurement m = measure(f);
        QVERIFY2(m.Ok, qPrintable(m.Error));
        // Frames > 0 shows the audio was decoded, so the missing loudness comes from its content
        // and not from a failed read.
        QVERIFY(m.Frames > 0);
        QVERIFY(!m.hasLoudness());
        // isSilent tells the two cases apart: true for silence, false for noise that is too short.
        QCOMPARE(m.isSilent(), silent);

        // Neither case may yield a gain. The gain must be exactly 0, and a note must say why.
        const TGainDecision d = DecideGain(m.Loudness, m.TruePeak, -18, -1);
        QVERIFY(!d.Apply);
        QCOMPARE(d.Silence, silent);
        QCOMPARE(d.GainDb, 0.0);
        QVERIFY(!d.Note.isEmpty());
        QVERIFY(!ReplayGainFrom(m).HasTrack);

        // The folder name includes the row's kind, so each row builds its own album.
        const QString noise = MakeNoise(QStringLiteral("album-with-%1/noise.flac").arg(kind), 0.1, 4, flac, 9, &error);
        QVERIFY2(!noise.isEmpty(), qPrintable(error));
        const TLoudnessMeasurement n = measure(noise);
        QVERIFY(n.hasLoudness());
        const TAlbumLoudness album = AlbumLoudness({m, n});
        QCOMPARE(album.Tracks, 2);
        // The joint loudness must equal the noise track's within 0.01 LU, so the unmeasurable
        // track adds nothing to the album.
        QVERIFY2(qAbs(album.Loudness - n.Loudness) < 0.01, qPrintable(QString::number(album.Loudness)));
        // An album made only of unmeasurable tracks has no loudness of its own.
        QVERIFY(!AlbumLoudness({m}).hasLoudness());
    }

    // A chapter is measured on its own time range.
    void timeRange_data()
    {
        QTest::addColumn<qint64>("startMs");
        QTest::addColumn<qint64>("lengthMs");
        QTest::addColumn<double>("amplitude");
        // The rows cut the 6 s quiet-then-loud file at 3000 ms. Each part is compared with noise
        // of the same amplitude measured alone.
        QTest::newRow("first half") << qint64(0) << qint64(3000) << 0.03;
        QTest::newRow("second half") << qint64(3000) << qint64(3000) << 0.4;
        QTest::newRow("second half to the end") << qint64(3000) << qint64(-1) << 0.4;
    }
    void timeRange()
    {
        QFETCH(qint64, startMs);
        QFETCH(qint64, lengthMs);
        QFETCH(double, amplitude);
        QString error;
        const QStringList flac = {QStringLiteral("-c:a"), QStringLiteral("flac")};
        const QString both = MakeQuietThenLoud(QStringLiteral("quiet-then-loud.flac"), 0.03, 0.4, 3, flac, &error);
        QVERIFY2(!both.isEmpty(), qPrintable(error));
        const QString alone = MakeNoise(QStringLiteral("alone-%1.flac").arg(amplitude), amplitude, 3, flac,
                                        amplitude < 0.1 ? 3 : 4, &error);
        QVERIFY2(!alone.isEmpty(), qPrintable(error));

        // part covers only the requested range of the combined file. ref is a whole file, measured
        // with the default -1 range.
        const TLoudnessMeasurement part = measure(both, 48000, startMs, lengthMs);
        const TLoudnessMeasurement ref = measure(alone);
        QVERIFY2(part.hasLoudness() && ref.hasLoudness(), qPrintable(part.Error + ref.Error));
        QVERIFY2(qAbs(part.Loudness - ref.Loudness) <= 0.3,
                 qPrintable(QStringLiteral("range %1 LUFS, alone %2 LUFS").arg(part.Loudness).arg(ref.Loudness)));
        // The range's measured duration must be 3000 ms within 30 ms, including the row whose
        // length is -1.
        QVERIFY(qAbs(part.durationMs() - 3000) <= 30);
    }

    // Failures are results with ffmpeg's words, never a loudness.
    void failures_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("validFFmpeg");
        // The last row gives a real MP3 so that only the missing ffmpeg can cause the failure.
        QTest::newRow("not media") << TestMedia::instance().path(QStringLiteral("notmedia")) << true;
        QTest::newRow("no such file") << QStringLiteral("/nonexistent/x.mp3") << true;
        QTest::newRow("video without audio") << QStringLiteral("video-only") << true;
        QTest::newRow("ffmpeg missing") << TestMedia::instance().path(QStringLiteral("mp3")) << false;
    }
    void failures()
    {
        QFETCH(QString, input);
        QFETCH(bool, validFFmpeg);
        // "video-only" is a marker, replaced at run time by a generated 1 s MJPEG video that has
        // no audio stream.
        if (input == QLatin1String("video-only")) {
            QString error;
            input = TestMedia::instance().make(QStringLiteral("video-only.mkv"),
                                               {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                                QStringLiteral("testsrc=size=64x48:rate=5:duration=1"), QStringLiteral("-c:v"),
                                                QStringLiteral("mjpeg")},
                                               &error);
            QVERIFY2(!input.isEmpty(), qPrintable(error));
        }
        TLoudnessRequest r;
        r.FFmpeg = validFFmpeg ? ffmpeg() : QStringLiteral("/nonexistent/ffmpeg");
        r.Input = input;
        const TLoudnessMeasurement m = MeasureLoudness(r);
        // A failure must not look like an abort, must carry error text, and must give neither
        // loudness nor a track gain.
        QVERIFY(!m.Ok);
        QVERIFY(!m.Aborted);
        QVERIFY(!m.Error.isEmpty());
        QVERIFY(!m.hasLoudness());
        QVERIFY(!ReplayGainFrom(m).HasTrack);
    }

    // On a pool: progress up to the expected duration, and abort ends the run at once,
    // also when ffmpeg waits for input that never comes (a pipe nobody writes).
    void poolProgressAndAbort_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("abortOnProgress");
        // "short" runs to the end. "long" and "fifo" are aborted, the first on its first progress
        // signal, the second while it waits for input.
        QTest::newRow("whole run") << "short" << false;
        QTest::newRow("abort a long run") << "long" << true;
        QTest::newRow("abort a stalled read") << "fifo" << true;
    }
    void poolProgressAndAbort()
    {
        QFETCH(QString, kind);
        QFETCH(bool, abortOnProgress);
        QString error;
        TLoudnessRequest r;
        r.FFmpeg = ffmpeg();
        // Mono at 8 kHz keeps the hour-long input small.
        r.Channels = 1;
        r.SampleRate = 8000;
        if (kind == QLatin1String("short")) {
            r.Input = MakeNoise(QStringLiteral("pool-short.flac"), 0.2, 20, {QStringLiteral("-c:a"), QStringLiteral("flac")},
                                7, &error);
            // DurationMs is the total that every progress signal must report.
            r.DurationMs = 20000;
        } else if (kind == QLatin1String("long")) {
            // An hour at 8 kHz: large enough that abort comes long before the end.
            r.Input = TestMedia::instance().make(
                QStringLiteral("pool-long.wav"),
                {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                 QStringLiteral("anoisesrc=color=white:amplitude=0.2:duration=3600:sample_rate=8000"), QStringLiteral("-c:a"),
                 QStringLiteral("pcm_u8")},
                &error);
            r.DurationMs = 3600000;
        } else {
            r.Input = TestMedia::instance().dir() + QStringLiteral("/never-written.fifo");
            // A FIFO left from an earlier run is removed first, because mkfifo fails when the path
            // exists.
            QFile::remove(r.Input);
            QVERIFY(mkfifo(QFile::encodeName(r.Input).constData(), 0600) == 0);
        }
        // For the FIFO row, error stays empty; only the generators fill it.
        QVERIFY2(!r.Input.isEmpty(), qPrintable(error));

        QThreadPool pool;
        TLoudnessMeasurer measurer;
        QSignalSpy progress(&measurer, &TLoudnessMeasurer::progress);
        QSignalSpy finished(&measurer, &TLoudnessMeasurer::finished);
        // The spy connected before this slot, so it records the progress signal that triggers the
        // abort.
        if (abortOnProgress)
            connect(&measurer, &TLoudnessMeasurer::progress, &measurer, &TLoudnessMeasurer::abort);
        QVERIFY(measurer.start(r, &pool));
        // A second start while the first run is going must be refused.
        QVERIFY(!measurer.start(r, &pool));
        if (kind == QLatin1String("fifo")) {
            // After 500 ms with no data, the run must still be waiting. The abort then has to end
            // it.
            QTest::qWait(500);
            QVERIFY(finished.isEmpty());
            measurer.abort();
        }
        // The measurement arrives as the first argument of the first finished signal.
        QVERIFY(finished.wait(60000));
        const auto m = finished.first().first().value<TLoudnessMeasurement>();
        // An abort gives Aborted and not Ok; a whole run gives the reverse.
        QCOMPARE(m.Aborted, abortOnProgress);
        QCOMPARE(m.Ok, !abortOnProgress);
        // The running state may clear slightly after finished is emitted, so it is polled.
        QTRY_VERIFY(!measurer.isRunning());
        if (kind == QLatin1String("fifo"))
            return;
        QVERIFY(!progress.isEmpty());
        qint64 last = -1;
        // Each progress signal is (position, total). The total must equal DurationMs, and
        // positions may not go back or pass the total by more than 100 ms.
        for (const auto &args : progress) {
            const qint64 pos = args.at(0).toLongLong();
            QCOMPARE(args.at(1).toLongLong(), r.DurationMs);
            QVERIFY(pos >= last && pos <= r.DurationMs + 100);
            last = pos;
        }
        // An aborted run must have measured less than half the input. A whole run's last progress
        // must be within 100 ms of the end.
        if (abortOnProgress)
            QVERIFY(m.durationMs() < r.DurationMs / 2);
        else
            QVERIFY(qAbs(last - r.DurationMs) < 100);
    }
};

QTEST_GUILESS_MAIN(TestLoudnessMeasure)
#include "tst_loudness_measure.moc"
