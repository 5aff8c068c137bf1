// ReplayGain tags written with TagLib into each format's own place, read back by
// ffprobe (and by TagLib for MP4 freeform atoms), with stale tags from the source
// replaced; formats without tags are left byte for byte as they were.

#include "LoudnessMedia.h"
#include "TestFiles.h"
#include "TestMedia.h"
#include "core/loudness/ReplayGainTags.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <taglib/mp4file.h>

namespace {

// Collects the iTunes freeform atoms of an MP4 file through TagLib, because roundTrip reads MP4
// rows this way and not through ffprobe. It returns an empty map when TagLib cannot open the file
// or finds no tag.
QMap<QString, QString> mp4FreeformTags(const QString &file)
{
    QMap<QString, QString> tags;
    TagLib::MP4::File f(QFile::encodeName(file).constData());
    if (!f.isValid() || !f.tag())
        return tags;
    // Only keys with this prefix are kept, and the prefix is cut off and the rest upper-cased, so
    // "----:com.apple.iTunes:replaygain_track_gain" becomes "REPLAYGAIN_TRACK_GAIN" and matches
    // the expected maps however the atom name was cased.
    const QString prefix = QStringLiteral("----:com.apple.iTunes:");
    const TagLib::MP4::ItemMap items = f.tag()->itemMap();
    for (auto it = items.begin(); it != items.end(); ++it) {
        const QString key = QString::fromUtf8(it->first.toCString(true));
        // An atom with several strings contributes only its first one; an atom with none is
        // skipped.
        const TagLib::StringList values = it->second.toStringList();
        if (key.startsWith(prefix) && !values.isEmpty())
            tags.insert(key.mid(prefix.size()).toUpper(), QString::fromUtf8(values.front().toCString(true)));
    }
    return tags;
}

// ffmpeg decodes the whole file without a complaint.
bool decodesCleanly(const QString &file, QString *output)
{
    // Merging the channels puts ffmpeg's stderr, where "-v error" sends its complaints, into the
    // same buffer that is read below.
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // "-f null -" decodes every packet and writes nothing, so the run fails only on read or decode
    // errors.
    p.start(TestMedia::instance().ffmpeg(), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), file,
                                             QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
    p.waitForFinished(60000);
    *output = QString::fromLocal8Bit(p.readAll()).trimmed();
    // All three must hold: a crash, a non-zero exit code or even one printed error line counts as
    // unclean, and that text is handed back for the failure message.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && output->isEmpty();
}

QStringList args(const char *text)
{
    // Splits on each single space, so an option value can never hold a space; a double space would
    // give an empty argument.
    return QString::fromLatin1(text).split(QLatin1Char(' '));
}

using Tags = QMap<QString, QString>;

} // namespace

// Tests writing ReplayGain tags and then removing them per container, and refusing formats that
// have no tags or whose content does not match the name.
class TestLoudnessTags : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data()
    {
        // "album" chooses whether album loudness is passed in, "mp4" reads the result with TagLib
        // instead of ffprobe, and "expected" lists every gain tag that may be present afterwards.
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QStringList>("codec");
        QTest::addColumn<bool>("album");
        QTest::addColumn<bool>("mp4");
        QTest::addColumn<Tags>("expected");

        // These numbers are the roundTrip inputs subtracted from -18: -18 - -14.79 = -3.21 and -18
        // - -20.5 = 2.50; the peaks pass through unchanged.
        const Tags both = {{"REPLAYGAIN_TRACK_GAIN", "-3.21 dB"}, {"REPLAYGAIN_TRACK_PEAK", "0.912345"},
                           {"REPLAYGAIN_ALBUM_GAIN", "2.50 dB"}, {"REPLAYGAIN_ALBUM_PEAK", "0.987654"}};
        // Rows with album false expect no album tag at all, so the stale album gain from the
        // source must be gone too.
        const Tags track = {{"REPLAYGAIN_TRACK_GAIN", "-3.21 dB"}, {"REPLAYGAIN_TRACK_PEAK", "0.912345"}};
        // (-23 - -14.79) * 256 = -2101.76; (-23 - -20.5) * 256 = -640
        const Tags opus = {{"R128_TRACK_GAIN", "-2102"}, {"R128_ALBUM_GAIN", "-640"}};

        QTest::newRow("mp3, ID3v2 TXXX") << "mp3" << args("-c:a libmp3lame -b:a 128k") << true << false << both;
        QTest::newRow("mp3, track only") << "mp3" << args("-c:a libmp3lame -b:a 128k") << false << false << track;
        QTest::newRow("flac, Vorbis comments") << "flac" << args("-c:a flac") << true << false << both;
        QTest::newRow("ogg vorbis, track only") << "ogg" << args("-c:a libvorbis -q:a 2") << false << false << track;
        // Opus gets only R128 gains and no peaks, so a REPLAYGAIN_ tag here fails the comparison.
        QTest::newRow("opus, R128 gains") << "opus" << args("-c:a libopus -b:a 64k") << true << false << opus;
        QTest::newRow("wavpack, APEv2") << "wv" << args("-c:a wavpack") << true << false << both;
        QTest::newRow("m4a aac, freeform atoms") << "m4a" << args("-c:a aac -b:a 96k") << true << true << both;
        QTest::newRow("m4a alac, track only") << "m4a" << args("-c:a alac") << false << true << track;
        QTest::newRow("wma, ASF attributes") << "wma" << args("-c:a wmav2 -b:a 96k") << true << false << both;
    }
    void roundTrip()
    {
        QFETCH(QString, ext);
        QFETCH(QStringList, codec);
        QFETCH(bool, album);
        QFETCH(bool, mp4);
        QFETCH(Tags, expected);

        // The source's own (stale) gains come along, in lower case, as ffmpeg copies them.
        const QStringList stale = {QStringLiteral("-metadata"), QStringLiteral("replaygain_track_gain=+9.99 dB"),
                                   QStringLiteral("-metadata"), QStringLiteral("replaygain_album_gain=+8.88 dB"),
                                   QStringLiteral("-metadata"), QStringLiteral("title=Noise")};
        QString error;
        // The hash of the data tag gives each row its own file, so one row's tags can never show
        // up in another row.
        const QString file = MakeNoise(QStringLiteral("tags-%1.%2").arg(QString::number(qHash(QTest::currentDataTag())), ext),
                                       0.2, 2, codec + stale, 7, &error);
        QVERIFY2(!file.isEmpty(), qPrintable(error));

        // Without album data the album loudness is -HUGE_VAL and the peak 0; the track-only rows
        // expect this to write no album tags.
        const TReplayGainValues v = ReplayGainFromLoudness(-14.79, 0.912345, album ? -20.5 : -HUGE_VAL, album ? 0.987654 : 0);
        const TTagWriteResult r = WriteReplayGainTags(file, v);
        QVERIFY2(r.ok(), qPrintable(r.Text));

        // ffprobe is used for every row except MP4, where TagLib reads the freeform atoms.
        const Tags read = mp4 ? mp4FreeformTags(file) : TestMedia::instance().probedTags(file);
        Tags gains;
        // Every key with either prefix lands in gains, so a leftover +9.99 dB source gain or an
        // extra album tag makes the comparison fail.
        for (auto it = read.begin(); it != read.end(); ++it)
            if (it.key().startsWith(QLatin1String("REPLAYGAIN_")) || it.key().startsWith(QLatin1String("R128_")))
                gains.insert(it.key(), it.value());
        // The TITLE check below is skipped for MP4 because mp4FreeformTags returns only freeform
        // atoms, and the title is not one of them.
        QCOMPARE(gains, expected);
        // Other tags stay.
        if (!mp4)
            QCOMPARE(read.value(QStringLiteral("TITLE")), QStringLiteral("Noise"));

        QString output;
        // Proves the tag write left the audio data readable from start to end.
        QVERIFY2(decodesCleanly(file, &output), qPrintable(output));

        // Writing no values removes the gains again.
        QVERIFY(WriteReplayGainTags(file, {}).ok());
        // After clearing, any key with a gain prefix fails, and the failure message names that
        // key.
        const Tags after = mp4 ? mp4FreeformTags(file) : TestMedia::instance().probedTags(file);
        for (auto it = after.begin(); it != after.end(); ++it)
            QVERIFY2(!it.key().startsWith(QLatin1String("REPLAYGAIN_")) && !it.key().startsWith(QLatin1String("R128_")),
                     qPrintable(it.key()));
    }

    // Formats that hold no tags are told apart and never touched; a file that is not
    // what its name says is a failure, also left as it was.
    void notWritten_data()
    {
        // noTags true means a format with nowhere to put tags (NoTagsInFormat); false means
        // content that does not match its extension (Failed).
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QStringList>("codec");
        QTest::addColumn<bool>("noTags");
        QTest::newRow("adts aac") << "aac" << args("-c:a aac -b:a 96k") << true;
        QTest::newRow("ac3") << "ac3" << args("-c:a ac3") << true;
        QTest::newRow("e-ac3") << "eac3" << args("-c:a eac3") << true;
        QTest::newRow("wav") << "wav" << args("-c:a pcm_s16le") << true;
        QTest::newRow("aiff") << "aiff" << args("-c:a pcm_s16be") << true;
        QTest::newRow("text named mp3") << "mp3" << QStringList() << false;
        // "-f mp3" makes ffmpeg write MP3 data despite the .flac name.
        QTest::newRow("mp3 data named flac") << "flac" << args("-c:a libmp3lame -f mp3") << false;
    }
    void notWritten()
    {
        QFETCH(QString, ext);
        QFETCH(QStringList, codec);
        QFETCH(bool, noTags);
        QString error;
        const QString name = QStringLiteral("untagged-%1.%2").arg(QString::number(qHash(QTest::currentDataTag())), ext);
        // An empty codec list selects a text file instead of encoded noise.
        const QString file = codec.isEmpty()
            ? TestMedia::instance().writeBytes(name, QByteArray("not audio at all\n").repeated(100))
            : MakeNoise(name, 0.2, 1, codec, 7, &error);
        QVERIFY2(!file.isEmpty(), qPrintable(error));
        // A snapshot of the bytes, so the last check can prove the file was not touched at all,
        // not just that its tags look the same.
        const QByteArray before = ReadBytes(file);

        // Both track and album values are given, so the refusal cannot come from having nothing to
        // write.
        const TTagWriteResult r = WriteReplayGainTags(file, ReplayGainFromLoudness(-14.79, 0.9, -20.5, 0.95));
        QVERIFY(!r.ok());
        QCOMPARE(r.status, noTags ? TTagWriteResult::NoTagsInFormat : TTagWriteResult::Failed);
        // The message names the format as the upper-cased extension, for example "AC3", for a
        // tagless format, and the full path for a failed one.
        QVERIFY(r.Text.contains(noTags ? ext.toUpper() : file));
        QCOMPARE(ReadBytes(file), before);
    }
};

QTEST_GUILESS_MAIN(TestLoudnessTags)
#include "tst_loudness_tags.moc"
