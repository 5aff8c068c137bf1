// Which files are accepted, and the extension a copied audio stream gets.

#include "core/media/CodecTables.h"

#include <QtTest>

class TestCodecTables : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void supportedExt_data();
    void supportedExt();
    void everyListedExtIsAccepted();
    void extFromCodec_data();
    void extFromCodec();
};

// Rows pin down the extension rule: only the text after the name's last dot counts, compared
// without regard to case and without trimming. "/films/a.b/movie" fails because its only dot is in
// a folder, "song.mp3.part" fails because its extension is "part", and "a.mp" and "a.mp33" fail
// because only a whole-extension match is accepted.
void TestCodecTables::supportedExt_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("supported");
    QTest::newRow("lower case") << "/music/clip.mkv" << true;
    QTest::newRow("mixed case") << "/music/clip.Mkv" << true;
    QTest::newRow("upper case") << "/music/CLIP.MKV" << true;
    // A dash inside the extension is part of it, so the extension is not cut at the first
    // non-letter.
    QTest::newRow("dash in ext") << "/m/track.true-hd" << true;
    QTest::newRow("dvr-ms") << "rec.dvr-ms" << true;
    QTest::newRow("only dot in folder") << "/films/a.b/movie" << false;
    QTest::newRow("no dot") << "/films/movie" << false;
    QTest::newRow("trailing dot") << "/films/movie." << false;
    QTest::newRow("unknown") << "/docs/readme.txt" << false;
    QTest::newRow("ext inside name only") << "/m/song.mp3.part" << false;
    // A name made of nothing but a dot and a listed extension is accepted as that extension.
    QTest::newRow("hidden file named like ext") << "/m/.mp3" << true;
    QTest::newRow("prefix of an ext") << "/m/a.mp" << false;
    QTest::newRow("longer than an ext") << "/m/a.mp33" << false;
    // The trailing blank is not trimmed, so "mp3 " is not "mp3".
    QTest::newRow("blank after ext") << "/m/a.mp3 " << false;
    QTest::newRow("empty") << "" << false;
    // Characters before the dot do not affect the result; only the extension is looked at.
    QTest::newRow("non-ASCII name") << QString::fromUtf8("/m/\xC5\xBB\xC3\xB3\xC5\x82\xC4\x87.flac") << true;
}

void TestCodecTables::supportedExt()
{
    QFETCH(QString, fileName);
    QFETCH(bool, supported);
    QCOMPARE(IsSupportedFileExt(fileName), supported);
}

void TestCodecTables::everyListedExtIsAccepted()
{
    // The list holds upper-case entries, and the checker accepts them in lower case, so matching
    // must ignore case.
    const QStringList &exts = SupportedFileExts();
    // The count fixes the table's size, so adding or removing an extension means changing this
    // number.
    QCOMPARE(exts.size(), 79);
    for (const QString &e : exts) {
        QCOMPARE(e, e.toUpper());
        // QVERIFY2 prints the extension on failure, so a broken entry is named in the test log.
        QVERIFY2(IsSupportedFileExt(QStringLiteral("/x/file.") + e.toLower()), qPrintable(e));
        // SupportedFileExtPatterns must hold one lower-case "*.ext" glob per listed extension.
        QVERIFY(SupportedFileExtPatterns().contains(QStringLiteral("*.") + e.toLower()));
    }
}

// The aacExt column is the extension chosen for AAC-family codecs, and def is the fallback
// returned for any codec that has no match.
void TestCodecTables::extFromCodec_data()
{
    QTest::addColumn<QString>("codec");
    QTest::addColumn<QString>("aacExt");
    QTest::addColumn<QString>("expected");
    const QString def = QStringLiteral("UNSUPPORTED");
    const QString m4a = QStringLiteral("m4a");
    // The name is trimmed and compared without case. The row name says "pcm_s16be" must be tested
    // before the general "pcm_s" rule, which would otherwise give "wav".
    QTest::newRow("pcm_s16be before pcm_s") << " PCM_S16BE " << m4a << "aiff";
    QTest::newRow("pcm_s24le") << "pcm_s24le" << m4a << "wav";
    QTest::newRow("pcm_u8") << "pcm_u8" << m4a << "wav";
    QTest::newRow("pcm_f32le") << "pcm_f32le" << m4a << "wav";
    QTest::newRow("pcm_alaw") << "pcm_alaw" << m4a << "wav";
    QTest::newRow("mp3") << "mp3" << m4a << "mp3";
    QTest::newRow("mp3float") << "mp3float" << m4a << "mp3";
    QTest::newRow("truehd") << "truehd" << m4a << "thd";
    // "mlp_truehd" still gives "thd", so truehd is found anywhere in the name, not only as the
    // whole name.
    QTest::newRow("contains truehd") << "mlp_truehd" << m4a << "thd";
    QTest::newRow("liba52") << "liba52" << m4a << "ac3";
    // "e-ac-3" contains "ac-3", so the E-AC-3 test has to run before the AC-3 test or it would
    // give "ac3".
    QTest::newRow("e-ac-3 before ac-3") << "e-ac-3" << m4a << "eac3";
    QTest::newRow("eac3") << "EAC3" << m4a << "eac3";
    QTest::newRow("e-ac3") << "e-ac3" << m4a << "eac3";
    QTest::newRow("ac3") << "ac3" << m4a << "ac3";
    QTest::newRow("ac-3") << "ac-3" << m4a << "ac3";
    QTest::newRow("wmav2") << "wmav2" << m4a << "wma";
    QTest::newRow("wmapro") << "wmapro" << m4a << "wma";
    QTest::newRow("aac default") << "aac" << m4a << "m4a";
    QTest::newRow("aac as aac") << "aac" << "aac" << "aac";
    // Whatever aacExt holds, "mka" here, is returned as given for an AAC codec.
    QTest::newRow("aac as mka") << "libfdk_aac" << "mka" << "mka";
    QTest::newRow("mp4a") << "mp4a" << "aac" << "aac";
    QTest::newRow("mpeg4aac") << "mpeg4aac" << "aac" << "aac";
    QTest::newRow("libfaad") << "libfaad" << "aac" << "aac";
    // ALAC gives "m4a" even when the AAC extension is "aac", so it is not part of the AAC family.
    QTest::newRow("alac ignores aac ext") << "alac" << "aac" << "m4a";
    QTest::newRow("mp2") << "mp2" << m4a << "mp2";
    QTest::newRow("mp1") << "mp1" << m4a << "mpa";
    QTest::newRow("flac") << "flac" << m4a << "flac";
    QTest::newRow("vorbis") << "vorbis" << m4a << "ogg";
    QTest::newRow("dts") << "dts" << m4a << "dts";
    QTest::newRow("dtshd") << "dtshd" << m4a << "dts";
    // "dca" is not matched, even though "dts" and "dtshd" are.
    QTest::newRow("dca is unknown") << "dca" << m4a << def;
    QTest::newRow("amr_nb") << "amr_nb" << m4a << "amr";
    QTest::newRow("wavpack") << "wavpack" << m4a << "wv";
    QTest::newRow("opus") << "opus" << m4a << "opus";
    QTest::newRow("empty") << "" << m4a << def;
    QTest::newRow("unknown") << "speex" << m4a << def;
    // A description that contains "aac" is rejected, so the AAC family is not found by a plain
    // contains test.
    QTest::newRow("description is not a name") << "aac (LC)" << m4a << def;
}

void TestCodecTables::extFromCodec()
{
    QFETCH(QString, codec);
    QFETCH(QString, aacExt);
    QFETCH(QString, expected);
    // The same fallback text as def is passed, so unknown codecs compare equal to the row's
    // expectation.
    QCOMPARE(GetExtFromCodec(codec, QStringLiteral("UNSUPPORTED"), aacExt), expected);
    // When the row's AAC extension is "m4a", the overload without aacExt must give the same
    // answer, which ties its default to "m4a".
    if (aacExt == QLatin1String("m4a"))
        QCOMPARE(GetExtFromCodec(codec, QStringLiteral("UNSUPPORTED")), expected);
}

// The .moc include supplies the meta-object code that Q_OBJECT needs for a class declared inside
// this .cpp.
QTEST_GUILESS_MAIN(TestCodecTables)
#include "tst_media_codectables.moc"
