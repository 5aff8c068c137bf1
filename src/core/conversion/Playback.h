#pragma once

// Listening to a file with FFplay: the arguments (and the text shown for them), where a
// start-from percentage lands, and the file name reserved for a preview script.

#include "core/encoding/EncodingRecords.h"

#include <QString>
#include <QStringList>

// 65000 ms as "0065.000": whole seconds with at least four digits, then milliseconds.
QString FFplayTimeText(qint64 ms);

struct TFFplayCommand {
    QString Text;     // the parameters as shown (ParamsFFplay)
    QStringList Args; // the same parts as FFplay receives them
};

// From fIn, StartOffsetMs and DurationMs of ep and the volume slider's position
// (percent, 100 = unchanged).
TFFplayCommand GetFFplayParamsStr(const TEncodingParams &ep, int volumePercent);

// FFplay ends with code 0 also when it cannot open the file; its complaint is then the
// last line of an output that never reached the input's banner ("Input #0, ...").
// Empty when the file was opened.
QString PlaybackFailureText(const QStringList &lines);

// "Start from N%": values outside 0..100 count as 0.
int ClampStartPercent(int percent);
// The start in whole seconds (nearest, halves to even) as milliseconds; 0 for an
// unknown duration or a percentage of 0.
int PreviewStartOffsetMs(int percent, qint64 durationMs);

// The preview script's name: in the user's runtime folder when there is one, else in
// a folder of the temporary folder that only this user can enter. runtimeDir and
// tempDir default to the system's.
QString PreviewScriptFileName(const QString &runtimeDir = QString(), const QString &tempDir = QString());
