/*
 * Answers two questions about media file names: whether a file's extension is one the program
 * accepts, and which extension a stream copy of a given codec gets. The accepted extensions live
 * in one static list, in capitals, which both the dialog filter patterns and the extension check
 * read. The codec lookup trims and lower-cases the codec name, then walks a fixed table from top
 * to bottom. The first matching row wins, so row order decides between rows that overlap. A row
 * with a null extension hands back the caller's AAC extraction extension instead.
 */
#include "core/media/CodecTables.h"

const QStringList &SupportedFileExts()
{
    // Built once, on the first call. Every entry is upper case with no dot, which
    // IsSupportedFileExt relies on when it upper-cases the extension before the lookup; an entry
    // written in lower case would never match.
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
    // Each extension gives two patterns, lower case first and then as stored, so "MKV" gives
    // "*.mkv *.MKV". A mixed-case name such as "x.Mkv" matches neither pattern.
    for (const QString &e : SupportedFileExts())
        patterns << QStringLiteral("*.") + e.toLower() << QStringLiteral("*.") + e;
    return patterns.join(QLatin1Char(' '));
}

bool IsSupportedFileExt(const QString &fileName)
{
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // A dot before the last slash belongs to a folder name, so "dir.v/file" has no extension and
    // gives false. Only '/' counts as a separator here.
    if (dot < 0 || dot < slash)
        return false;
    // Only the text after the last dot counts, so "a.b.mp4" gives "MP4". A trailing dot, as in
    // "file.", leaves an empty extension, which is rejected. A name such as ".mp4" is accepted.
    const QString ext = fileName.mid(dot + 1).toUpper();
    return !ext.isEmpty() && SupportedFileExts().contains(ext);
}

namespace {

// How a row's codec text is compared: Is is the whole name, Has is a substring anywhere in it,
// Begins is a prefix.
enum class Match { Is, Has, Begins };

// The extension of a codec's stream, the first row whose name matches deciding; a
// null extension is the AAC extraction's container.
struct TCodecExt {
    Match match;
    const char *codec;
    const char *ext;
};

// Rows that overlap rely on this order. "pcm_s16be" comes before the "pcm_s" row, so it gets aiff
// rather than wav. "e-ac-3" comes before the "ac-3" substring row, which would otherwise turn it
// into ac3. Example: "pcm_s24le" misses the first row and then matches "pcm_s", giving wav.
const TCodecExt kCodecExts[] = {
    {Match::Is, "pcm_s16be", "aiff"},
    {Match::Has, "pcm_s", "wav"},
    {Match::Has, "pcm_u", "wav"},
    {Match::Has, "mp3", "mp3"},
    {Match::Has, "truehd", "thd"},
    {Match::Is, "liba52", "ac3"},
    {Match::Is, "eac3", "eac3"},
    {Match::Is, "e-ac-3", "eac3"},
    {Match::Is, "e-ac3", "eac3"},
    {Match::Is, "ac3", "ac3"},
    {Match::Has, "ac-3", "ac3"},
    {Match::Has, "wma", "wma"}, // also "wmav1", "wmav2"
    {Match::Is, "mpeg4aac", nullptr},
    {Match::Is, "aac", nullptr},
    {Match::Is, "libfaad", nullptr},
    {Match::Is, "libfaac", nullptr},
    {Match::Is, "libfdk_aac", nullptr},
    {Match::Is, "mp4a", nullptr},
    {Match::Is, "mp2", "mp2"},
    {Match::Is, "mp1", "mpa"},
    {Match::Is, "flac", "flac"},
    {Match::Is, "vorbis", "ogg"},
    {Match::Is, "alac", "m4a"},
    {Match::Begins, "dts", "dts"},
    {Match::Begins, "amr", "amr"},
    {Match::Begins, "pcm", "wav"},
    {Match::Is, "wavpack", "wv"},
    {Match::Is, "opus", "opus"},
};

bool matches(const QString &codec, const TCodecExt &row)
{
    const QLatin1String name(row.codec);
    switch (row.match) {
    case Match::Is:
        // The comparisons are exact in letter case. They work because GetExtFromCodec lower-cases
        // the codec and every row name is lower case.
        return codec == name;
    case Match::Has:
        return codec.contains(name);
    case Match::Begins:
        return codec.startsWith(name);
    }
    // Reached only when match holds a value outside the enum.
    return false;
}

} // namespace

QString GetExtFromCodec(const QString &codec, const QString &def, const QString &aacExtractExt)
{
    // Example: " DTS-HD MA " becomes "dts-hd ma", which no row before "dts" matches, so the result
    // is dts. "aac" gives aacExtractExt, and "h264" matches no row and gives def.
    const QString c = codec.trimmed().toLower();
    for (const TCodecExt &row : kCodecExts)
        if (matches(c, row))
            return row.ext ? QString::fromLatin1(row.ext) : aacExtractExt;
    return def;
}
