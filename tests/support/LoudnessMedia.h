#pragma once

// Generated audio for loudness checks, made with ffmpeg into TestMedia's folder (or a
// subfolder of it, when fileName has one, so files can form albums by folder).

#include <QString>
#include <QStringList>

// Pink noise of the given amplitude (0..1) and length; seed makes files differ.
// codecArgs follow the input, e.g. {"-c:a", "flac"}. Empty on failure, with *error.
QString MakeNoise(const QString &fileName, double amplitude, double seconds, const QStringList &codecArgs,
                  int seed = 7, QString *error = nullptr);
// Digital silence.
QString MakeSilence(const QString &fileName, double seconds, const QStringList &codecArgs, QString *error = nullptr);
// Quiet noise for the first half and loud noise (amplitude loud) for the second.
QString MakeQuietThenLoud(const QString &fileName, double quiet, double loud, double halfSeconds,
                          const QStringList &codecArgs, QString *error = nullptr);
