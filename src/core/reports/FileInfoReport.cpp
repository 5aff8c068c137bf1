/*
 * Builds, without widgets, the values and text used by the file-information window and its report.
 * GeneralValues, VideoValues and AudioValues turn a TVideoFileInfo into display strings whose
 * order follows the label lists. FFprobeTreeRows flattens an FFprobe result into levelled, typed
 * rows. ReadFileDetails gathers the MediaInfo reports, FFprobe text and checksums.
 * FileInfoReportText assembles all of these, plus a tools report, into one CR LF text.
 */
#include "core/reports/FileInfoReport.h"

#include "core/base/AppCaption.h"
#include "core/base/AppLinks.h"
#include "core/base/Procs.h"
#include "core/i18n/AppStrings.h"
#include "core/media/MediaInfo.h"
#include "core/reports/FileDigest.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// Cuts hex into groups of group characters joined by single spaces; the last group may be shorter.
// Example: "1a2b3c4d" with group 2 gives "1a 2b 3c 4d".
QString spaced(const QString &hex, int group)
{
    QStringList parts;
    for (int i = 0; i < hex.size(); i += group)
        parts << hex.mid(i, group);
    return parts.join(QLatin1Char(' '));
}

// Returns the value of the first pair whose key matches exactly, or an empty string when none
// does.
QString valueOf(const TFFKeyValueList &list, const QString &key)
{
    for (const TFFKeyValue &kv : list)
        if (kv.first == key)
            return kv.second;
    return {};
}

// Adds a heading row at level, then one "key: value" row per pair one level deeper, all with the
// given type; an empty list adds nothing, not even the heading.
void addPairs(QList<TProbeTreeRow> &rows, int level, const QString &heading, const TFFKeyValueList &pairs, int type)
{
    if (pairs.isEmpty())
        return;
    rows.append({level, heading, type});
    for (const TFFKeyValue &kv : pairs)
        rows.append({level + 1, kv.first + QStringLiteral(": ") + kv.second, type});
}

// Any stream kind other than audio, video or subtitle becomes drtOther.
int streamRowType(TFFStreamType t)
{
    switch (t) {
    case ffstAudio: return drtAudio;
    case ffstVideo: return drtVideo;
    case ffstSubtitle: return drtSubtitle;
    default: return drtOther;
    }
}

} // namespace

TFileChecksums FileChecksums(const QString &fileName, qint64 limit)
{
    TFileChecksums c;
    // MD5 is always requested here, so a Computed result carries both sums.
    const TFileDigest d = ReadFileDigest(fileName, true, limit);
    if (!d.Read)
        return c;
    c.Computed = true;
    // The CRC is printed as eight lower-case hex digits with leading zeros, then grouped by two:
    // 0x1A2B3C4D gives "1a 2b 3c 4d".
    c.Crc32 = spaced(QStringLiteral("%1").arg(d.Crc32, 8, 16, QLatin1Char('0')), 2);
    // The 16 MD5 bytes give 32 hex digits, shown as eight groups of four.
    c.Md5 = spaced(QString::fromLatin1(d.Md5.toHex()), 4);
    return c;
}

TGeneralValues GeneralValues(const TVideoFileInfo &info)
{
    TGeneralValues g;
    const QFileInfo fi(info.FileName);
    g.FileName = fi.fileName();
    // For an empty file name, the folder is left blank rather than taking whatever path QFileInfo
    // derives from it.
    g.Directory = info.FileName.isEmpty() ? QString() : fi.path();
    // The short size comes first, then the exact grouped byte count in parentheses; the report
    // text puts these the other way round.
    g.FileSize = FileSizeToStr(info.FileSize, QStringLiteral(" bytes")) + QStringLiteral(" (")
                 + IntToStrGrouped(info.FileSize) + QStringLiteral(" bytes)");
    g.Duration = info.DurationStr;
    g.OverallBitrate = IntToStrGrouped(info.OverallBitrate) + QStringLiteral(" kbit/s");
    // FormatInfo is appended in parentheses only when it is present.
    g.Format = info.FormatInfo.isEmpty() ? info.Format : info.Format + QStringLiteral(" (") + info.FormatInfo + QLatin1Char(')');
    g.EncodedApplication = info.EncodedApplication;
    g.DataStreams = QString::number(info.NumberOfDataStreams);
    g.VideoStreams = QString::number(info.NumberOfVideoStreams);
    g.AudioStreams = QString::number(info.NumberOfAudioStreams);
    return g;
}

QStringList VideoFieldLabels(const TFileInfoModuleStrings &t)
{
    // The order must match TVideoField, because FileInfoReportText pairs labels.at(f) with the
    // value at the same index f.
    return {t.lblVideoCodec, t.lblVideoProfile, t.lblVideoBitrate, t.lblResolution, t.lblDisplayAspectRatio,
            t.lblFPS, t.lblScanType, t.lblPixelFormat, t.lblBitsPerPixel, t.lblVideoFrames,
            t.lblVideoStreamSize, t.lblVideoEncodedLibrary, t.lblVideoStreamIndex};
}

QStringList AudioFieldLabels(const TFileInfoModuleStrings &t)
{
    return {t.lblAudioCodec, t.lblAudioProfile, t.lblAudioBitrate, t.lblChannels, t.lblSamplingRate,
            t.lblBitsPerSample, t.lblAudioFrames, t.lblVideoDelay, t.lblAudioLanguage, t.lblAudioStreamSize,
            t.lblAudioEncodedLibrary, t.lblAudioStreamIndex};
}

QStringList VideoValues(const TVideoStreamInfo &v, const TFileInfoModuleStrings &t, bool withCodecId)
{
    // Pre-sized to vfCount empty strings so that each field has its slot; fields skipped below
    // stay empty.
    QStringList out(vfCount);
    out[vfCodec] = v.Codec;
    if (withCodecId && !v.CodecID.isEmpty())
        out[vfCodec] += QStringLiteral(" (ID: ") + v.CodecID + QLatin1Char(')');
    out[vfProfile] = v.Profile;
    // A bitrate below 1 leaves the field blank rather than showing "0 kbit/s".
    if (v.Bitrate >= 1)
        out[vfBitrate] = IntToStrGrouped(v.Bitrate) + QStringLiteral(" kbit/s");
    out[vfResolution] = IntToStrGrouped(v.Width) + QStringLiteral(" x ") + IntToStrGrouped(v.Height);
    out[vfDAR] = v.DARStr;
    out[vfFPS] = QString::number(v.FPS, 'f', 2);
    const QString scan = v.ScanType.trimmed();
    // Only the words interlaced and progressive, in any letter case and with surrounding blanks,
    // are translated; any other text is shown as given, untrimmed.
    if (scan.compare(QLatin1String("interlaced"), Qt::CaseInsensitive) == 0)
        out[vfScanType] = t.ScanType_Interlaced;
    else if (scan.compare(QLatin1String("progressive"), Qt::CaseInsensitive) == 0)
        out[vfScanType] = t.ScanType_Progressive;
    else
        out[vfScanType] = v.ScanType;
    out[vfPixelFormat] = v.PixelFormat;
    if (v.BitsPerPixel > 0)
        out[vfBitsPerPixel] = QString::number(v.BitsPerPixel, 'f', 3);
    // The frame count is always shown with a "~ " prefix, even when it is zero.
    out[vfFrames] = QStringLiteral("~ ") + IntToStrGrouped(v.Frames);
    // Example: StreamSizeStr "4.88 KB" with 12 percent gives "4.88 KB (12%)"; a size of 0 leaves
    // the field empty.
    if (v.StreamSize > 0)
        out[vfStreamSize] = v.StreamSizeStr + QStringLiteral(" (") + QString::number(v.StreamSizeInPercent) + QStringLiteral("%)");
    out[vfEncodedLibrary] = v.EncodedLibrary;
    out[vfStreamIndex] = QString::number(v.StreamIndex);
    return out;
}

QStringList AudioValues(const TAudioStreamInfo &a, bool withCodecId)
{
    QStringList out(afCount);
    out[afCodec] = a.Codec;
    if (withCodecId && !a.CodecID.isEmpty())
        out[afCodec] += QStringLiteral(" (ID: ") + a.CodecID + QLatin1Char(')');
    out[afProfile] = a.Profile;
    const QString rate = IntToStrGrouped(a.Bitrate);
    // The check is on the formatted text: only a result of exactly "0" leaves the field blank.
    // Otherwise the bitrate mode follows after two spaces.
    if (rate != QLatin1String("0"))
        out[afBitrate] = rate + QStringLiteral(" kbit/s") + QStringLiteral("  ") + a.BitrateMode;
    out[afChannels] = QString::number(a.Channels);
    const QString sampling = IntToStrGrouped(a.SamplingRate);
    if (sampling != QLatin1String("0"))
        out[afSamplingRate] = sampling + QStringLiteral(" Hz");
    if (a.BitsPerSample != 0)
        out[afBitsPerSample] = QString::number(a.BitsPerSample);
    out[afSamples] = QStringLiteral("~ ") + IntToStrGrouped(a.Frames);
    out[afVideoDelay] = QString::number(a.VideoDelay) + QStringLiteral(" ms");
    out[afLanguage] = a.Language;
    // The stream size is shown only when its text is neither empty nor "0".
    if (!a.StreamSizeStr.isEmpty() && a.StreamSizeStr != QLatin1String("0"))
        out[afStreamSize] = a.StreamSizeStr + QStringLiteral(" (") + QString::number(a.StreamSizeInPercent) + QStringLiteral("%)");
    out[afEncodedLibrary] = a.EncodedLibrary;
    out[afStreamIndex] = QString::number(a.StreamIndex);
    return out;
}

// Example: "Stream #0:1(eng): Audio: aac" splits at its second colon into "Stream #0:1(eng)" and
// "Audio: aac". A line with fewer than two colons goes whole into the second part, with an empty
// first part.
QPair<QString, QString> SplitStreamLine(const QString &line)
{
    const qsizetype first = line.indexOf(QLatin1Char(':'));
    const qsizetype second = first < 0 ? -1 : line.indexOf(QLatin1Char(':'), first + 1);
    if (second < 0)
        return {QString(), line};
    return {line.left(second).trimmed(), line.mid(second + 1).trimmed()};
}

QList<QPair<QString, QString>> DataStreamRows(const TVideoFileInfo &info)
{
    QList<QPair<QString, QString>> rows;
    // Only entries marked StreamExists become rows, each one taken from its Str1 line.
    for (const TSTreamInfoStr &s : info.StreamsStr)
        if (s.StreamExists)
            rows << SplitStreamLine(s.Str1);
    return rows;
}

// Example: "Audio: aac, 48000 Hz" gives drtAudio. Details without a colon, or with any other word
// before it, give drtNone.
int StreamDetailsType(const QString &details)
{
    const qsizetype colon = details.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return drtNone;
    const QString word = details.left(colon).trimmed().toLower();
    if (word == QLatin1String("audio"))
        return drtAudio;
    if (word == QLatin1String("video"))
        return drtVideo;
    if (word == QLatin1String("subtitle"))
        return drtSubtitle;
    return drtNone;
}

QList<TProbeTreeRow> FFprobeTreeRows(const TFFProbe &probe)
{
    QList<TProbeTreeRow> rows;
    const TFFFormat &format = probe.Format();
    // The top row reads "FORMAT - " plus the first format_name value, or just "FORMAT" when there
    // is none.
    QString head = QStringLiteral("FORMAT");
    for (const TFFKeyValue &kv : format.FormatInfo())
        if (kv.first == QLatin1String("format_name")) {
            head += QStringLiteral(" - ") + kv.second;
            break;
        }
    rows.append({0, head, drtFormat});
    addPairs(rows, 1, QStringLiteral("Info"), format.FormatInfo(), drtFormat);
    addPairs(rows, 1, QStringLiteral("Tags"), format.FormatTags(), drtFormat);

    const QList<TFFStream> &streams = probe.Streams().Items();
    // The streams heading is always added, even for zero streams, and it has type drtNone.
    rows.append({0, QStringLiteral("STREAMS (%1)").arg(streams.size()), drtNone});
    for (int i = 0; i < streams.size(); ++i) {
        const TFFStream &s = streams.at(i);
        const int type = streamRowType(s.StreamType());
        // Streams are numbered from 1 in list order; codec_type and codec_name are appended only
        // when present, e.g. "Stream 1 - video - h264".
        QString title = QStringLiteral("Stream %1").arg(i + 1);
        const QString codecType = valueOf(s.StreamInfo(), QStringLiteral("codec_type"));
        const QString codecName = valueOf(s.StreamInfo(), QStringLiteral("codec_name"));
        if (!codecType.isEmpty())
            title += QStringLiteral(" - ") + codecType;
        if (!codecName.isEmpty())
            title += QStringLiteral(" - ") + codecName;
        rows.append({1, title, type});
        addPairs(rows, 2, QStringLiteral("Info"), s.StreamInfo(), type);
        addPairs(rows, 2, QStringLiteral("Disposition"), s.StreamDisposition(), type);
        addPairs(rows, 2, QStringLiteral("Tags"), s.StreamTags(), type);
    }

    const QList<TFFChapter> &chapters = probe.Chapters().Items();
    // Unlike the streams section, the chapters section is left out entirely when there are no
    // chapters.
    if (!chapters.isEmpty()) {
        rows.append({0, QStringLiteral("CHAPTERS (%1)").arg(chapters.size()), drtChapter});
        for (int i = 0; i < chapters.size(); ++i) {
            rows.append({1, QStringLiteral("Chapter %1").arg(i + 1), drtChapter});
            addPairs(rows, 2, QStringLiteral("Info"), chapters.at(i).ChapterInfo(), drtChapter);
            addPairs(rows, 2, QStringLiteral("Tags"), chapters.at(i).ChapterTags(), drtChapter);
        }
    }
    return rows;
}

QString HexOffsetText(qint64 offset)
{
    // Example: offset 255 gives "$00FF  /  255". The hex part has at least four digits, and more
    // when the offset needs them.
    return QLatin1Char('$') + QStringLiteral("%1").arg(offset, 4, 16, QLatin1Char('0')).toUpper() + QStringLiteral("  /  ")
           + IntToStrGrouped(offset);
}

QString MediaInfoTextForDisplay(const QString &report)
{
    // Splitting at LF and dropping a trailing CR turns CR LF input into LF-only output.
    QStringList lines = report.split(QLatin1Char('\n'));
    const QString five(5, QLatin1Char(' '));
    for (QString &l : lines) {
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        const qsizetype at = l.indexOf(five);
        if (at >= 0)
            l.remove(at, five.size());
    }
    return lines.join(QLatin1Char('\n'));
}

TFileDetails ReadFileDetails(const TVideoFileInfo &info, const QString &mediaInfoDll, const QString &ffprobeExe,
                             bool darkHtml)
{
    TFileDetails d;
    // Starts from the analysis' own MediaInfo text. It is replaced only when the library opens the
    // file; the JSON and HTML forms are filled only in that case.
    d.MediaInfoText = info.MediaInfoFull_Text.trimmed();
    if (!mediaInfoDll.isEmpty() && !info.FileName.isEmpty()) {
        const TMediaInfo mi(mediaInfoDll, info.FileName, false);
        if (mi.Valid()) {
            d.MediaInfoText = MediaInfoTextForDisplay(mi.FullTextReport());
            d.MediaInfoJson = mi.FullJsonReport();
            d.MediaInfoHtml = mi.AsHtml(darkHtml);
        }
    }
    // FFprobe's text is set only when ffprobe is named and reads the file successfully.
    if (!ffprobeExe.isEmpty() && d.Probe.ReadFile(ffprobeExe, info.FileName))
        d.FFprobeText = d.Probe.AsText(QStringLiteral("  "));
    // Checksums are attempted in every case with the default size limit; a larger or unreadable
    // file leaves Computed false.
    d.Checksums = FileChecksums(info.FileName);
    return d;
}

QString FileInfoReportText(const TFileReportParts &parts, const TFileInfoModuleStrings &t)
{
    const TVideoFileInfo &info = parts.Info;
    // This 71-dash rule separates the report's sections.
    const QString s(71, QLatin1Char('-'));
    QStringList r;
    const auto line = [&r](const QString &desc, const QString &value) { r << desc + QLatin1Char(' ') + value; };

    // The home page's line stays, empty when the build names none, so the layout does not move.
    r << FormatMsg(t.Report_Info, MainCaption()) << AppLinks::homePage() << QString()
      << t.Report_File + QLatin1Char(' ') + info.FileName << QString() << s;

    const TGeneralValues g = GeneralValues(info);
    r << t.Report_GeneralInfo << QString();
    // Unlike GeneralValues, the report puts the exact byte count first and the short size in
    // parentheses.
    line(t.lblFileSize, IntToStrGrouped(info.FileSize) + QStringLiteral(" bytes (")
                            + FileSizeToStr(info.FileSize, QStringLiteral(" bytes")) + QLatin1Char(')'));
    // Checksum lines appear only when the sums were computed, and their labels are fixed English
    // text.
    if (parts.Checksums.Computed) {
        r << QStringLiteral("CRC32: ") + parts.Checksums.Crc32;
        r << QStringLiteral("MD5: ") + parts.Checksums.Md5;
    }
    line(t.lblDuration, g.Duration);
    line(t.lblOverallBitrate, g.OverallBitrate);
    line(t.lblFormat, g.Format);
    line(t.lblEncodedApplication, g.EncodedApplication);
    line(t.lblNumberOfDataStreams, g.DataStreams);
    line(t.lblNumberOfVideoStreams, g.VideoStreams);
    line(t.lblNumberOfAudioStreams, g.AudioStreams);

    // Each stream that exists, up to the list's cap: its heading lines, then its count
    // values, each under its label.
    const auto streamBlocks = [&](const auto &list, int number, int cap, const QStringList &labels, int count,
                                  auto heading, auto values) {
        // number is clamped to 0..cap, so a negative count shows nothing and a count above the cap
        // stops at the cap. Skipped streams keep their index, so the numbering in headings can
        // have gaps.
        for (int i = 0; i < std::clamp(number, 0, cap); ++i) {
            const auto &stream = ElementOrEmpty(list, i);
            if (!stream.Exists)
                continue;
            r << QString() << s << heading(i);
            const QStringList v = values(stream);
            for (int f = 0; f < count; ++f)
                line(labels.at(f), v.at(f));
        }
    };
    streamBlocks(
        info.VideoStreams, info.NumberOfVideoStreams, MaxVideoStreams, VideoFieldLabels(t), vfCount,
        [&](int i) {
            QString head = t.Report_VideoStream;
            // A single video stream gets no number; with two or more, headings are numbered from 1
            // and followed by an empty line. Audio headings are always numbered and have no empty
            // line.
            if (info.NumberOfVideoStreams >= 2)
                head += QLatin1Char(' ') + QString::number(i + 1);
            return QStringList{head, QString()};
        },
        [&](const TVideoStreamInfo &v) { return VideoValues(v, t, false); });
    streamBlocks(
        info.AudioStreams, info.NumberOfAudioStreams, MaxAudioStreams, AudioFieldLabels(t), afCount,
        [&](int i) { return QStringList{t.Report_AudioStream + QLatin1Char(' ') + QString::number(i + 1)}; },
        [](const TAudioStreamInfo &a) { return AudioValues(a, false); });

    const QList<QPair<QString, QString>> streams = DataStreamRows(info);
    if (!streams.isEmpty()) {
        // Each data-stream line is numbered and right-justified to two places, e.g. "   1: Stream
        // #0:0 - Video: h264".
        r << QString() << s << t.Report_DataStreams + QStringLiteral("   (FFmpeg)");
        for (int i = 0; i < streams.size(); ++i)
            r << QStringLiteral("  ") + QString::number(i + 1).rightJustified(2) + QStringLiteral(": ")
                     + streams.at(i).first + QStringLiteral(" - ") + streams.at(i).second;
    }
    if (!parts.MediaInfoText.isEmpty())
        r << QString() << s << QStringLiteral("MediaInfo") << QString() << parts.MediaInfoText;
    if (!parts.FFprobeText.isEmpty())
        r << QString() << s << QStringLiteral("FFprobe") << QString() << parts.FFprobeText;
    // The tools section is always added, even when ToolsReport is empty.
    r << QString() << s << QStringLiteral("TOOLS INFO") << QString() << parts.ToolsReport;

    // Example: a memo holding "a\nb" joins as "...\r\na\nb" and becomes "...\r\na\r\nb". The first
    // pass turns CR LF into LF, so that the second pass never doubles a CR.
    QString text = r.join(QStringLiteral("\r\n"));
    // The memos' own line ends become the report's.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}
