#pragma once

// Small texts and levels of the progress display, kept apart from the window so they
// can be checked without one.

#include <QString>
#include <QStringList>

class TAppStrings;
struct TJobProgress;

// "12.3×"; empty when the speed is not known.
QString SpeedMultipleText(double speed);
// "0:42", "12:05", "1:02:03" (seconds rounded up); empty below 0.
QString DurationLeftText(double seconds);
// "12.3× · 0:42 left" for one running file; parts that are not known are left out.
QString FileEtaText(const TJobProgress &progress, const TAppStrings &strings);
// "Batch: 2 of 5 · 3:10 left"; the time is left out while it is not known.
QString BatchEtaText(int fileNo, int filesTotal, double secondsLeft, const TAppStrings &strings);
// The bar's colour level: 0 below 70 %, 1 below 90 %, 2 from there.
int ProgressLevel(int percent);
// With the encoder output hidden, FFmpeg's text is shown once the file is complete or
// its closing summary has arrived.
bool HiddenOutputComplete(const QStringList &lines, int percent);
// A "Multiple frames in a packet" line freezes the hidden display for the rest of the file.
bool HasMultipleFramesLine(const QStringList &lines);
