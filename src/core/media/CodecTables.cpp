#include "core/media/CodecTables.h"

const QStringList &SupportedFileExts()
{
    static const QStringList exts = {
        QStringLiteral("WEBM"), QStringLiteral("AVI"),   QStringLiteral("DIVX"),   QStringLiteral("XVID"),
        QStringLiteral("MPG"),  QStringLiteral("MPEG"),  QStringLiteral("MPE"),    QStringLiteral("MP4V"),
        QStringLiteral("WMV"),  QStringLiteral("ASF"),   QStringLiteral("MP4"),    QStringLiteral("M4V"),
        QStringLiteral("MOV"),  QStringLiteral("QT"),    QStringLiteral("3GP"),    QStringLiteral("3GPP"),
        QStringLiteral("3G2"),  QStringLiteral("3GP2"),  QStringLiteral("3GA"),    QStringLiteral("MKV"),
        QStringLiteral("MKA"),  QStringLiteral("FLV"),   QStringLiteral("SWF"),    QStringLiteral("F4V"),
        QStringLiteral("F4P"),  QStringLiteral("F4A"),   QStringLiteral("F4B"),    QStringLiteral("VOB"),
        QStringLiteral("DAT"),  QStringLiteral("RM"),    QStringLiteral("RMVB"),   QStringLiteral("OGM"),
        QStringLiteral("OGV"),  QStringLiteral("AMV"),   QStringLiteral("DVR-MS"), QStringLiteral("DAV"),
        QStringLiteral("M2TS"), QStringLiteral("MTS"),   QStringLiteral("WTV"),    QStringLiteral("TS"),
        QStringLiteral("VIDEO"), QStringLiteral("HEVC"), QStringLiteral("WAV"),    QStringLiteral("MP3"),
        QStringLiteral("AC3"),  QStringLiteral("EAC3"),  QStringLiteral("AAC"),    QStringLiteral("MPC"),
        QStringLiteral("MPA"),  QStringLiteral("MP1"),   QStringLiteral("MP2"),    QStringLiteral("M4A"),
        QStringLiteral("M4B"),  QStringLiteral("M4P"),   QStringLiteral("WMA"),    QStringLiteral("FLAC"),
        QStringLiteral("SHN"),  QStringLiteral("APE"),   QStringLiteral("OGG"),    QStringLiteral("OGA"),
        QStringLiteral("OPUS"), QStringLiteral("WV"),    QStringLiteral("AMR"),    QStringLiteral("AIFF"),
        QStringLiteral("DTS"),  QStringLiteral("GSM"),   QStringLiteral("QCP"),    QStringLiteral("RA"),
        QStringLiteral("VQF"),  QStringLiteral("THD"),   QStringLiteral("TRUEHD"), QStringLiteral("TRUE-HD"),
        QStringLiteral("DTSHD"), QStringLiteral("DTS-HD"), QStringLiteral("AVS"),  QStringLiteral("M4R"),
        QStringLiteral("TTA"),  QStringLiteral("CAF"),   QStringLiteral("MXF"),
    };
    return exts;
}

QString SupportedFileExtPatterns()
{
    QStringList patterns;
    for (const QString &e : SupportedFileExts())
        patterns << QStringLiteral("*.") + e.toLower() << QStringLiteral("*.") + e;
    return patterns.join(QLatin1Char(' '));
}

bool IsSupportedFileExt(const QString &fileName)
{
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot < slash)
        return false;
    const QString ext = fileName.mid(dot + 1).toUpper();
    return !ext.isEmpty() && SupportedFileExts().contains(ext);
}

QString GetExtFromCodec(const QString &codec, const QString &def, const QString &aacExtractExt)
{
    const QString c = codec.trimmed().toLower();
    const auto is = [&c](const char *s) { return c == QLatin1String(s); };
    const auto has = [&c](const char *s) { return c.contains(QLatin1String(s)); };
    const auto begins = [&c](const char *s) { return c.startsWith(QLatin1String(s)); };

    if (is("pcm_s16be"))
        return QStringLiteral("aiff");
    if (has("pcm_s") || has("pcm_u"))
        return QStringLiteral("wav");
    if (has("mp3"))
        return QStringLiteral("mp3");
    if (has("truehd"))
        return QStringLiteral("thd");
    if (is("liba52"))
        return QStringLiteral("ac3");
    if (is("eac3") || is("e-ac-3") || is("e-ac3"))
        return QStringLiteral("eac3");
    if (is("ac3") || has("ac-3"))
        return QStringLiteral("ac3");
    if (has("wma")) // also "wmav1", "wmav2"
        return QStringLiteral("wma");
    if (is("mpeg4aac") || is("aac") || is("libfaad") || is("libfaac") || is("libfdk_aac") || is("mp4a"))
        return aacExtractExt;
    if (is("mp2"))
        return QStringLiteral("mp2");
    if (is("mp1"))
        return QStringLiteral("mpa");
    if (is("flac"))
        return QStringLiteral("flac");
    if (is("vorbis"))
        return QStringLiteral("ogg");
    if (is("alac"))
        return QStringLiteral("m4a");
    if (begins("dts"))
        return QStringLiteral("dts");
    if (begins("amr"))
        return QStringLiteral("amr");
    if (begins("pcm"))
        return QStringLiteral("wav");
    if (is("wavpack"))
        return QStringLiteral("wv");
    if (is("opus"))
        return QStringLiteral("opus");
    return def;
}
