#include "core/media/FFmpegInfo.h"

#include "core/base/Procs.h"
#include "core/media/AVFormatReader.h"
#include "core/process/ConRun.h"
#include "core/media/MediaInfo.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <utility>

namespace {

// Rounds halves to the even neighbour.
qint64 roundEven(double v)
{
    if (!std::isfinite(v))
        return 0;
    const double r = std::nearbyint(v);
    if (r >= double(std::numeric_limits<qint64>::max()) || r <= double(std::numeric_limits<qint64>::min()))
        return 0;
    return qint64(r);
}


// Pieces between commas, trimmed; empty pieces stay except an empty last one.
QStringList commaPieces(const QString &line)
{
    QStringList pieces = line.split(QLatin1Char(','));
    for (QString &p : pieces)
        p = p.trimmed();
    if (!pieces.isEmpty() && pieces.last().isEmpty())
        pieces.removeLast();
    return pieces;
}

// The N of "#0:N": digits after the first ":" within 20 characters after the first "#".
bool streamIndexOf(const QString &line, int &index)
{
    const qsizetype hash = line.indexOf(QLatin1Char('#'));
    if (hash < 0)
        return false;
    const QString near = line.mid(hash + 1, 20);
    const qsizetype colon = near.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return false;
    qsizetype end = colon + 1;
    while (end < near.size() && near.at(end).isDigit() && near.at(end).unicode() < 128)
        ++end;
    return StrToIntStrict(near.mid(colon + 1, end - colon - 1), index);
}

void applyFrameRate(QString p, double &fps)
{
    if (p.contains(QLatin1String("fps")))
        p = p.left(p.indexOf(QLatin1String("fps"))).trimmed();
    if (p.contains(QLatin1String("tbr")))
        p = p.left(p.indexOf(QLatin1String("tbr"))).trimmed();
    double v = 0;
    if (StrToFloatStrict(p, v))
        fps = v;
}

void parseDurationLine(const QString &line, TVideoFileInfo &r)
{
    QString t = line.mid(line.indexOf(QLatin1String("Duration:")) + 9);
    if (!t.contains(QLatin1Char(',')))
        return;
    const qsizetype comma = t.indexOf(QLatin1Char(','));
    const QString d = t.left(comma).trimmed();
    r.DurationStr = d;
    double s = FFTimeToSeconds(d);
    r.Duration = s * 1000.0;
    r.Seconds = roundEven(s);
    t = t.mid(comma + 1);

    if (t.contains(QLatin1String("start:"))) {
        t = t.mid(t.indexOf(QLatin1String("start:")) + 6).trimmed();
        if (t.contains(QLatin1Char(','))) {
            double v = 0;
            if (StrToFloatStrict(t.left(t.indexOf(QLatin1Char(','))).trimmed(), v)) {
                r.Start = roundEven(v);
                s -= v;
            }
            if (!(s >= 0))
                s = 0;
            r.Seconds = roundEven(s);
        }
    }
    if (t.contains(QLatin1String("bitrate:"))) {
        QString b = t.mid(t.indexOf(QLatin1String("bitrate:")) + 8);
        if (b.contains(QLatin1String("kb/s")))
            b = b.left(b.indexOf(QLatin1String("kb/s"))).trimmed();
        int n = 0;
        if (StrToIntStrict(b, n)) {
            if (n > 100)
                n -= 60;
            if (n < 0)
                n = 0;
            ElementToFill(r.VideoStreams, 0).Bitrate = n;
        }
    }
}

// Cuts "N kb/s" down to "N" in place; true when that reads as a number.
bool cutKbps(QString &p, int &n)
{
    if (!p.contains(QLatin1String("kb/s")))
        return false;
    p = p.left(p.indexOf(QLatin1String("kb/s"))).trimmed();
    return StrToIntStrict(p, n);
}

// The codec description in a piece: what follows marker ("Video:" or "Audio:") and a space.
bool codecAfter(const QString &piece, QLatin1String marker, QString &codec)
{
    const qsizetype at = piece.indexOf(marker);
    if (at < 0)
        return false;
    codec = piece.mid(at + marker.size() + 1).trimmed();
    return true;
}

// The steps a video or audio line shares: the stream is counted, but past the cap of
// its list only counted. Otherwise the next element takes FFmpeg's stream index, and
// fill gets it with each of the line's comma-separated parts and the part's place.
template <typename Stream, typename Fill>
Stream *countedStream(const QString &line, QList<Stream> &streams, int &count, int cap, Fill fill)
{
    ++count;
    if (count > cap)
        return nullptr;
    Stream &s = ElementToFill(streams, count - 1);
    int idx = 0;
    if (streamIndexOf(line, idx))
        s.StreamIndex = idx;
    const QStringList pieces = commaPieces(line);
    for (qsizetype i = 0; i < pieces.size(); ++i)
        fill(s, i, pieces.at(i));
    return &s;
}

void parseVideoLine(const QString &line, TVideoFileInfo &r)
{
    const auto fill = [](TVideoStreamInfo &v, qsizetype i, QString p) {
        switch (i) {
        case 0:
            v.Exists = true;
            if (!codecAfter(p, QLatin1String("Video:"), v.Codec))
                v.Codec = p;
            break;
        case 1:
            v.PixelFormat = p;
            break;
        case 2:
            if (p.contains(QLatin1Char('x'))) {
                const qsizetype x = p.indexOf(QLatin1Char('x'));
                const QString w = p.left(x);
                QString h = p.mid(x + 1);
                if (h.contains(QLatin1Char('[')))
                    h = h.left(h.indexOf(QLatin1Char('[')));
                h = h.trimmed();
                int n = 0;
                if (StrToIntStrict(w, n))
                    v.Width = n;
                if (StrToIntStrict(h, n))
                    v.Height = n;
            }
            break;
        case 3: {
            int n = 0;
            // Old MPEG-1 streams report the maximum rate here, not the real one.
            if (cutKbps(p, n) && n > 0 && !(n >= 10000 && v.Codec == QLatin1String("mpeg1video")))
                v.Bitrate = n;
            if (p.contains(QLatin1String("tbr")) || p.contains(QLatin1String("fps")))
                applyFrameRate(p, v.FPS);
            break;
        }
        case 4:
            applyFrameRate(p, v.FPS);
            break;
        case 5:
            if (v.FPS == 0)
                applyFrameRate(p, v.FPS);
            break;
        default:
            break;
        }
    };
    TVideoStreamInfo *vp = countedStream(line, r.VideoStreams, r.NumberOfVideoStreams, MaxVideoStreams, fill);
    if (!vp)
        return;
    TVideoStreamInfo &v = *vp;
    if (v.Bitrate > 0 && v.Width > 0 && v.Height > 0 && v.FPS > 0)
        v.BitsPerPixel = double(v.Bitrate) * 1000.0 / (v.FPS * v.Width * v.Height);
    v.Frames = roundEven(double(r.Seconds) * v.FPS);
}

void parseAudioLine(const QString &line, TVideoFileInfo &r)
{
    const auto fill = [](TAudioStreamInfo &a, qsizetype i, QString p) {
        if (i == 0 && codecAfter(p, QLatin1String("Audio:"), p)) {
            a.Exists = true;
            a.Codec = p;
            if (p.contains(QLatin1Char(' ')))
                p = p.left(p.indexOf(QLatin1Char(' ')));
            a.CodecFF = p.trimmed();
        }
        int n = 0;
        if (cutKbps(p, n))
            a.Bitrate = n;
        if (i == 3) {
            if (p.contains(QLatin1Char('(')))
                p = p.left(p.indexOf(QLatin1Char('('))).trimmed();
            if (p.startsWith(QLatin1Char('s')))
                p.remove(0, 1);
            n = 0;
            if (StrToIntStrict(p, n))
                a.BitsPerSample = n;
        }
        if (p == QLatin1String("stereo") && a.Channels == 0)
            a.Channels = 2;
        if (p == QLatin1String("mono") && a.Channels == 0)
            a.Channels = 1;
    };
    countedStream(line, r.AudioStreams, r.NumberOfAudioStreams, MaxAudioStreams, fill);
}

} // namespace

void ParseFFmpegBanner(const QStringList &allLines, TVideoFileInfo &r, const QString &inputName)
{
    const QStringList lines = DropNameLines(allLines, inputName);
    int stored = 0;
    for (const QString &line : lines) {
        // FFmpeg starts these lines itself; the same words inside a file name or a tag
        // value (which FFmpeg also prints) must not count.
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1String("Duration:")))
            parseDurationLine(t, r);
        if (t.startsWith(QLatin1String("Stream #")) && !line.startsWith(QLatin1String("Guess"))
            && stored < MaxStreamStrs - 1) {
            TSTreamInfoStr &s = ElementToFill(r.StreamsStr, stored++);
            s.StreamExists = true;
            s.Str1 = t;
        }
    }
    for (const TSTreamInfoStr &s : std::as_const(r.StreamsStr)) {
        if (!s.StreamExists)
            break;
        const bool video = s.Str1.contains(QLatin1String("Video:"));
        if (video) {
            parseVideoLine(s.Str1, r);
            if (r.NumberOfVideoStreams > MaxVideoStreams)
                continue;
        }
        if (s.Str1.contains(QLatin1String("Audio:")))
            parseAudioLine(s.Str1, r);
    }
}

// Where the lines are follows from feeding the name to the runner's own line rules
// between two markers that stand for the unknown text around it.
QStringList DropNameLines(const QStringList &lines, const QString &name)
{
    if (!name.contains(QLatin1Char('\n')) && !name.contains(QLatin1Char('\r')))
        return lines;
    const QChar before(0xE000), after(0xE001); // private-use characters: never in ffmpeg's text
    TConsoleLineAssembler assembler;
    QStringList pattern;
    const auto sink = [&pattern](const QString &text, bool newEntry) { AddConsoleLine(pattern, text, newEntry); };
    // The line feed delivers the last part (finish() would add an empty entry after it).
    assembler.feed((QString(before) + name + after + QLatin1Char('\n')).toUtf8(), sink);

    // An entry with a marker only has to end (before) or begin (after) with the name's text.
    const auto matches = [&](const QString &line, const QString &p) {
        const qsizetype b = p.indexOf(before), a = p.indexOf(after);
        if (b < 0 && a < 0)
            return line == p;
        const QString head = a >= 0 ? p.left(a) : p;
        const QString middle = b >= 0 ? head.mid(b + 1) : head;
        if (b >= 0 && a >= 0)
            return line.contains(middle);
        return b >= 0 ? line.endsWith(middle) : line.startsWith(middle);
    };
    // A name that fills one entry (line breaks as bare carriage returns only) matches
    // loosely, so only its first place counts; ffmpeg prints the name once.
    const qsizetype k = pattern.size();
    bool dropped = false;
    QStringList out;
    out.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size();) {
        bool found = k > 0 && i + k <= lines.size() && (k > 1 || !dropped);
        for (qsizetype j = 0; found && j < k; ++j)
            found = matches(lines.at(i + j), pattern.at(j));
        if (found) {
            dropped = true;
            i += k;
        } else {
            out.append(lines.at(i));
            ++i;
        }
    }
    return out;
}

void DeriveFileInfoValues(TVideoFileInfo &r)
{
    if (r.NumberOfVideoStreams == 1 && ElementOrEmpty(r.VideoStreams, 0).StreamSize <= 0) {
        qint64 sum = 0;
        const int n = qMin(r.NumberOfAudioStreams, MaxAudioStreams);
        for (int i = 0; i < n; ++i)
            sum += ElementOrEmpty(r.AudioStreams, i).StreamSize;
        if (sum > 0) {
            TVideoStreamInfo &v = ElementToFill(r.VideoStreams, 0);
            v.StreamSize = r.FileSize - sum;
            v.StreamSizeStr = FileSizeToStr(v.StreamSize, QStringLiteral(" bytes"));
            const qint64 pct = r.FileSize == 0 ? 0 : roundEven(double(v.StreamSize) * 100.0 / double(r.FileSize));
            v.StreamSizeInPercent = int(qBound(qint64(0), pct, qint64(100)));
        }
    }
    if (r.NumberOfAudioStreams == 1 && r.NumberOfDataStreams == 1
        && r.OverallBitrate >= ElementOrEmpty(r.AudioStreams, 0).Bitrate)
        ElementToFill(r.AudioStreams, 0).Bitrate = r.OverallBitrate;
}

namespace {

enum class TBannerSource { Tool, InProcess };

void fileInfoFrom(TBannerSource source, const QString &fileName, const QString &ffmpegExe, const QString &mediaInfoDll,
                  TVideoFileInfo &info)
{
    TVideoFileInfo r;
    r.FileName = fileName;
    const QFileInfo fi(fileName);
    r.FileSize = fileName.isEmpty() || !fi.isFile() ? 0 : fi.size();
    info = r;
    // A FIFO or a device is never read: opening one can block for good.
    if (fileName.isEmpty() || !fi.isFile())
        return;
    if (source == TBannerSource::Tool && (ffmpegExe.isEmpty() || !QFileInfo::exists(ffmpegExe)))
        return;

    // The absolute path after "-i" always names a file, whatever its first characters.
    const QString input = fi.absoluteFilePath();
    const TAVFormatReport own = source == TBannerSource::Tool
        ? TAVFormatReport()
        : ReadAVFormat(input, true, false, TAVFormatLimits(), input);
    const QStringList lines = source == TBannerSource::Tool
        ? RunConsoleAppWait(ffmpegExe, {QStringLiteral("-i"), input}).Lines
        : own.BannerLines;
    ParseFFmpegBanner(lines, r, input);
    if (!mediaInfoDll.isEmpty())
        GetFileInfo_MediaInfo(fileName, mediaInfoDll, r);
    DeriveFileInfoValues(r);
    // The banner prints tags as display lines; the same open gave them as stored.
    r.TagsRead = own.Opened && !own.TimedOut;
    r.Tags = own.Tags;
    info = r;
}

} // namespace

void GetFileInfo_FFmpeg(const QString &fileName, const QString &ffmpegExe, const QString &mediaInfoDll,
                        TVideoFileInfo &info)
{
    // Without the tool there is no analysis, whichever way it would be made.
    if (ffmpegExe.isEmpty() || !QFileInfo::exists(ffmpegExe) || !ToolMatchesLinkedLibraries(ffmpegExe))
        fileInfoFrom(TBannerSource::Tool, fileName, ffmpegExe, mediaInfoDll, info);
    else
        fileInfoFrom(TBannerSource::InProcess, fileName, ffmpegExe, mediaInfoDll, info);
}

void GetFileInfo_FFmpegTool(const QString &fileName, const QString &ffmpegExe, const QString &mediaInfoDll,
                            TVideoFileInfo &info)
{
    fileInfoFrom(TBannerSource::Tool, fileName, ffmpegExe, mediaInfoDll, info);
}

void GetFileInfo_InProcess(const QString &fileName, const QString &mediaInfoDll, TVideoFileInfo &info)
{
    fileInfoFrom(TBannerSource::InProcess, fileName, QString(), mediaInfoDll, info);
}
