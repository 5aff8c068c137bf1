#pragma once

// What FFmpeg's output says about the file being converted: its repeated progress
// report ("size= ... time= ... bitrate= ... speed= ...") and the filter that drops the
// banner and known harmless warnings before the output is shown or logged.

#include <QString>
#include <QStringList>

struct TProgressValues {
    // A "Multiple frames in a packet" line was met: nothing is to be updated.
    bool Stopped = false;
    bool HasTime = false;
    bool HasSize = false;
    bool HasBitrate = false;
    bool HasSpeed = false;
    QString TimeText;    // as FFmpeg wrote it, "00:00:32.00"
    QString SizeText;    // "512.00 KB", or FFmpeg's text when it is not whole kB
    QString BitrateText; // "131.1 kbits/s"
    QString SpeedText;   // "64.1x"
    qint64 Position = 0; // seconds, rounded
    int Percentage = 0;  // 0..100; 0 also when unknown
};

// Scans lines from the last to the first; the progress line nearest the top wins.
TProgressValues ParseProgress(const QStringList &lines, qint64 durationSecs);

// "00:00:32.00 / 00:01:04": the time label of the progress display.
QString ProgressTimeLabel(const QString &timeText, qint64 durationSecs);

// "64.1x" gives 64.1; 0 when the text holds no number ("N/A").
double SpeedFactor(const QString &speedText);

// Drops empty lines, FFmpeg's banner and known harmless messages, in place.
void FilterEncoderOutput(QStringList &lines);

// FFmpeg's output as the error log keeps it: the last maxLines lines without the banner
// and empty lines; the messages the live filter drops ("Invalid data found when
// processing input", "Header missing") stay, they say why a file failed.
QStringList EncoderOutputForLog(const QStringList &lines, int maxLines = 40);
