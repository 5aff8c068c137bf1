/*
 * Maps a text path to one field of a TVideoFileInfo, and checks lists of "path=value" expectations
 * against that lookup. A path is either a bare top-level field name or a kind letter, an index and
 * a field, such as "A1.Bitrate". fileInfoMismatches calls fileInfoField once per expectation and
 * compares the returned QVariant according to its type: doubles within a relative tolerance, bools
 * by truth, and everything else as text. Neither function changes the TVideoFileInfo it is given.
 */
#include "FileInfoFields.h"

#include <QRegularExpression>

#include <cmath>

QVariant fileInfoField(const TVideoFileInfo &fi, const QString &path)
{
    // The letter picks the list (S, V, A or C), the digits give the index and \w+ gives the field,
    // so "V0.Width" yields V, 0 and Width. The static pattern is built once, on the first call.
    static const QRegularExpression elem(QStringLiteral("^([SVAC])([0-9]+)\\.(\\w+)$"));
    const QRegularExpressionMatch m = elem.match(path);
    // Anything not of the element form, including "V0" with no field, is looked up among the
    // top-level fields, and an unknown name ends as an invalid QVariant.
    if (!m.hasMatch()) {
        const QString &f = path;
        if (f == QLatin1String("FileName")) return fi.FileName;
        if (f == QLatin1String("FileSize")) return fi.FileSize;
        if (f == QLatin1String("Seconds")) return fi.Seconds;
        if (f == QLatin1String("Duration")) return fi.Duration;
        if (f == QLatin1String("DurationStr")) return fi.DurationStr;
        if (f == QLatin1String("Start")) return fi.Start;
        if (f == QLatin1String("Format")) return fi.Format;
        if (f == QLatin1String("FormatInfo")) return fi.FormatInfo;
        if (f == QLatin1String("OverallBitrate")) return fi.OverallBitrate;
        if (f == QLatin1String("NumberOfAudioStreams")) return fi.NumberOfAudioStreams;
        if (f == QLatin1String("NumberOfVideoStreams")) return fi.NumberOfVideoStreams;
        if (f == QLatin1String("NumberOfDataStreams")) return fi.NumberOfDataStreams;
        if (f == QLatin1String("EncodedApplication")) return fi.EncodedApplication;
        if (f == QLatin1String("MenuExists")) return fi.MenuExists;
        if (f == QLatin1String("ChapterCount")) return fi.ChapterCount;
        return {};
    }
    // The match guarantees one letter and at least one digit, so at(0) and toInt() always have
    // input.
    const QChar kind = m.captured(1).at(0);
    const int i = m.captured(2).toInt();
    const QString f = m.captured(3);
    if (kind == QLatin1Char('S')) {
        // An index at or past the list's maximum returns an invalid QVariant before any element is
        // read, and fileInfoMismatches reports that as no such field.
        if (i >= MaxStreamStrs) return {};
        const TSTreamInfoStr &s = ElementOrEmpty(fi.StreamsStr, i);
        if (f == QLatin1String("StreamExists")) return s.StreamExists;
        if (f == QLatin1String("Str1")) return s.Str1;
        return {};
    }
    if (kind == QLatin1Char('V')) {
        if (i >= MaxVideoStreams) return {};
        const TVideoStreamInfo &v = ElementOrEmpty(fi.VideoStreams, i);
        if (f == QLatin1String("Exists")) return v.Exists;
        if (f == QLatin1String("Codec")) return v.Codec;
        if (f == QLatin1String("CodecID")) return v.CodecID;
        if (f == QLatin1String("Profile")) return v.Profile;
        if (f == QLatin1String("PixelFormat")) return v.PixelFormat;
        if (f == QLatin1String("DAR")) return v.DAR;
        if (f == QLatin1String("DARStr")) return v.DARStr;
        if (f == QLatin1String("ScanType")) return v.ScanType;
        if (f == QLatin1String("Width")) return v.Width;
        if (f == QLatin1String("Height")) return v.Height;
        if (f == QLatin1String("Bitrate")) return v.Bitrate;
        if (f == QLatin1String("FPS")) return v.FPS;
        if (f == QLatin1String("BitsPerPixel")) return v.BitsPerPixel;
        if (f == QLatin1String("Frames")) return v.Frames;
        if (f == QLatin1String("StreamSize")) return v.StreamSize;
        if (f == QLatin1String("StreamSizeStr")) return v.StreamSizeStr;
        if (f == QLatin1String("StreamSizeInPercent")) return v.StreamSizeInPercent;
        if (f == QLatin1String("EncodedLibrary")) return v.EncodedLibrary;
        if (f == QLatin1String("StreamIndex")) return v.StreamIndex;
        return {};
    }
    if (kind == QLatin1Char('A')) {
        if (i >= MaxAudioStreams) return {};
        const TAudioStreamInfo &a = ElementOrEmpty(fi.AudioStreams, i);
        if (f == QLatin1String("Exists")) return a.Exists;
        if (f == QLatin1String("Codec")) return a.Codec;
        if (f == QLatin1String("CodecID")) return a.CodecID;
        if (f == QLatin1String("CodecFF")) return a.CodecFF;
        if (f == QLatin1String("Profile")) return a.Profile;
        if (f == QLatin1String("SamplingRate")) return a.SamplingRate;
        if (f == QLatin1String("Channels")) return a.Channels;
        if (f == QLatin1String("ChannelsStr")) return a.ChannelsStr;
        if (f == QLatin1String("BitsPerSample")) return a.BitsPerSample;
        if (f == QLatin1String("Frames")) return a.Frames;
        if (f == QLatin1String("Bitrate")) return a.Bitrate;
        if (f == QLatin1String("BitrateMode")) return a.BitrateMode;
        if (f == QLatin1String("Language")) return a.Language;
        if (f == QLatin1String("VideoDelay")) return a.VideoDelay;
        if (f == QLatin1String("StreamSize")) return a.StreamSize;
        if (f == QLatin1String("StreamSizeStr")) return a.StreamSizeStr;
        if (f == QLatin1String("StreamSizeInPercent")) return a.StreamSizeInPercent;
        if (f == QLatin1String("EncodedLibrary")) return a.EncodedLibrary;
        if (f == QLatin1String("StreamIndex")) return a.StreamIndex;
        if (f == QLatin1String("DurationMs")) return a.DurationMs;
        return {};
    }
    // Only C reaches this point, because the pattern admits no other letter.
    const TMediaChapter &c = ElementOrEmpty(fi.Chapters, i);
    if (f == QLatin1String("Title")) return c.Title;
    if (f == QLatin1String("IDStr")) return c.IDStr;
    if (f == QLatin1String("StartTimeStr")) return c.StartTimeStr;
    if (f == QLatin1String("EndTimeStr")) return c.EndTimeStr;
    if (f == QLatin1String("StartTimeMs")) return c.StartTimeMs;
    if (f == QLatin1String("EndTimeMs")) return c.EndTimeMs;
    if (f == QLatin1String("DurationMs")) return c.DurationMs;
    if (f == QLatin1String("Exists")) return c.Exists;
    return {};
}

QStringList fileInfoMismatches(const TVideoFileInfo &info, const QStringList &expectations)
{
    QStringList out;
    for (const QString &e : expectations) {
        // Without "=", indexOf gives -1, so left(-1) keeps the whole text as the path and want
        // stays empty. With "=", "V0.Width=160" gives path "V0.Width" and want "160".
        const qsizetype eq = e.indexOf(QLatin1Char('='));
        const QString path = e.left(eq);
        const QString want = eq < 0 ? QString() : e.mid(eq + 1);
        const QVariant got = fileInfoField(info, path);
        bool ok = false;
        if (!got.isValid()) {
            out << QStringLiteral("%1: no such field").arg(path);
            continue;
        }
        // The tolerance is 1e-6 of the wanted value but never below 1e-6. Want 2 accepts 1.999998
        // to 2.000002, and want 0.5 accepts 0.499999 to 0.500001. Text that does not parse as a
        // number never matches.
        if (got.typeId() == QMetaType::Double) {
            bool num = false;
            const double w = want.toDouble(&num);
            const double g = got.toDouble();
            ok = num && std::fabs(g - w) <= 1e-6 * qMax(1.0, std::fabs(w));
        } else if (got.typeId() == QMetaType::Bool) {
            // Only "true" and "1" mean true. Any other text, such as "false", "yes" or empty,
            // means false and matches a false field.
            ok = (want == QLatin1String("true") || want == QLatin1String("1")) == got.toBool();
        } else {
            // Integers and strings compare as text, so an int 160 matches "160" but not "160.0".
            ok = got.toString() == want;
        }
        if (!ok)
            out << QStringLiteral("%1: got \"%2\", want \"%3\"").arg(path, got.toString(), want);
    }
    return out;
}
