#include "core/conversion/OutputCheck.h"

#include "core/base/Procs.h"
#include "core/media/MediaInfo.h"

#include <QFileInfo>

#include <cmath>

TFFmpegReport ReadFFmpegReport(const QStringList &lines)
{
    TFFmpegReport r;
    bool inOutput = false;
    for (const QString &line : lines) {
        if (line.contains(QLatin1String("Estimating duration from bitrate")))
            r.InputEstimated = true;
        if (line.contains(QLatin1String("Output file is empty, nothing was encoded")))
            r.OutputEmpty = true;
        if (line.startsWith(QLatin1String("Output #0")))
            inOutput = true;
        else if (line.startsWith(QLatin1String("Input #")) || line.startsWith(QLatin1String("Stream mapping:")))
            inOutput = false;
        if (inOutput && line.contains(QLatin1String("Stream #0:")) && line.contains(QLatin1String(": Audio:")))
            r.OutputAudio = true;
        const qsizetype t = line.indexOf(QLatin1String("time="));
        if (t >= 0 && line.contains(QLatin1String("size="))) {
            const QString value = line.mid(t + 5).section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
            if (value.contains(QLatin1Char(':'))) {
                const double s = FFTimeToSeconds(value);
                r.WrittenMs = s > 0 ? qint64(std::llround(s * 1000)) : 0;
            }
        }
    }
    return r;
}

qint64 ExpectedOutputMs(const TEncodingParams &p, bool chapter, double inputDurationMs, bool inputEstimated,
                        bool userArguments)
{
    if (userArguments)
        return -1;
    const qint64 input = !inputEstimated && inputDurationMs > 0 ? qint64(std::llround(inputDurationMs)) : -1;
    const qint64 start = qMax(0, p.StartOffsetMs);
    // A range that starts past the input's end asks for nothing: 0.
    if (chapter && p.DurationMs > 0)
        return input > 0 ? qBound(qint64(0), input - start, qint64(p.DurationMs)) : p.DurationMs;
    if (input < 0)
        return -1;
    if (p.EndOffsetMs >= 0 && p.DurationMs >= 0 && (p.StartOffsetMs > 0 || p.EndOffsetMs > 0))
        return qBound(qint64(0), input - start, qint64(p.DurationMs));
    return qMax<qint64>(0, input - start);
}

TMeasuredOutput MeasureOutput(const QString &file, const QString &mediaInfoDll)
{
    TMeasuredOutput m;
    if (mediaInfoDll.isEmpty() || !QFileInfo(file).isFile())
        return m;
    TMediaInfoLib *lib = TMediaInfoLib::get(mediaInfoDll);
    if (!lib)
        return m;
    const auto read = [&](bool whole) {
        void *h = lib->New();
        if (!h)
            return;
        // Some streams (ADTS) carry no length: reading the whole file gives it.
        if (whole)
            lib->Option(h, QStringLiteral("ParseSpeed"), QStringLiteral("1"));
        if (lib->Open(h, file)) {
            m.Format = lib->Get(h, TMediaInfoLib::General, 0, QStringLiteral("Format"));
            m.Read = !m.Format.isEmpty();
            m.AudioStreams = lib->Get(h, TMediaInfoLib::General, 0, QStringLiteral("AudioCount")).toInt();
            bool ok = false;
            double d = lib->Get(h, TMediaInfoLib::Audio, 0, QStringLiteral("Duration")).toDouble(&ok);
            if (!ok || d <= 0)
                d = lib->Get(h, TMediaInfoLib::General, 0, QStringLiteral("Duration")).toDouble(&ok);
            m.DurationMs = ok && d > 0 ? qint64(std::llround(d)) : -1;
        }
        lib->Close(h);
        lib->Delete(h);
    };
    read(false);
    if (m.Read && m.AudioStreams > 0 && m.DurationMs < 0)
        read(true);
    return m;
}

bool LengthMatches(qint64 actualMs, qint64 expectedMs)
{
    const double tolerance = qMax(500.0, double(expectedMs) / 100.0);
    return std::abs(double(actualMs - expectedMs)) <= tolerance;
}

TOutputVerdict CheckOutput(const QString &file, qint64 expectedMs, const QString &mediaInfoDll,
                           const TFFmpegReport &report)
{
    TOutputVerdict v;
    v.ExpectedMs = expectedMs;
    if (expectedMs == 0) {
        v.Fault = TOutputFault::NothingAsked;
        return v;
    }
    const QFileInfo fi(file);
    if (!fi.isFile()) {
        v.Fault = TOutputFault::Missing;
        return v;
    }
    if (fi.size() == 0 || report.OutputEmpty) {
        v.Fault = TOutputFault::Empty;
        return v;
    }
    const TMeasuredOutput m = MeasureOutput(file, mediaInfoDll);
    // MediaInfo misreads the length of FFmpeg's WavPack files (one block's worth) and
    // does not know short ones at all; FFmpeg's own report is right there.
    const bool byLibrary = m.Read && m.Format.compare(QLatin1String("WavPack"), Qt::CaseInsensitive) != 0;
    bool audio = false;
    qint64 length = -1;
    if (byLibrary) {
        audio = m.AudioStreams > 0;
        length = m.DurationMs >= 0 ? m.DurationMs : report.WrittenMs;
    } else {
        audio = report.OutputAudio && report.WrittenMs > 0;
        length = report.WrittenMs;
    }
    v.ActualMs = length;
    if (!audio) {
        v.Fault = TOutputFault::NoAudio;
        return v;
    }
    if (expectedMs > 0 && (length < 0 || !LengthMatches(length, expectedMs)))
        v.Fault = TOutputFault::Length;
    return v;
}
