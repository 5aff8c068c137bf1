#pragma once

// Small shared text helpers for numbers, sizes, times and paths.

#include <QDateTime>
#include <QString>

// 1234567 -> "1 234 567"
QString IntToStrGrouped(qint64 n);

// Bytes below 1024 as "NN bytes", then KB/MB/GB with two decimals and ".".
QString FileSizeToStr(qint64 x, const QString &suffix = QStringLiteral(" bytes"));

// "hh:mm:ss.zzz" or, rounded to whole seconds, "hh:mm:ss".
QString MsToTimeStr(qint64 ms, bool withMs);

// FFmpeg's "hh:mm:ss.ff" time text to seconds; 0 when there is no ":".
double FFTimeToSeconds(const QString &t);

QString MakeTimestamp(const QString &dateSep, const QString &timeSep, const QString &dateTimeSep,
                      bool withMs, const QString &msSep, const QDateTime &moment);

// A whole number in plain decimal, optionally signed, surrounding blanks allowed: no hex,
// no blanks inside, within the type's range. The tools' and the user's number texts use it.
bool StrToIntStrict(const QString &s, int &value);
bool StrToInt64Strict(const QString &s, qint64 &value);
// A finite decimal number, surrounding blanks allowed, with "." or "," as the decimal
// sign (one of them, once); with allowExponent an "e" exponent may follow.
bool StrToFloatStrict(const QString &s, double &value, bool allowExponent = false);

// Drops a trailing "." that names the folder itself ("dir/."), then one trailing path delimiter.
QString StripTrailingDelimiter(const QString &path);
