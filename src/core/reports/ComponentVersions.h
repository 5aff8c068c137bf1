#pragma once

// The versions of the components in use, for the About window.

#include <QString>
#include <QStringList>

// The arguments that make ffmpeg print its version line.
QStringList FFmpegVersionArguments();
// "ffmpeg version 5.1.6-0+deb12u1 Copyright ..." gives "5.1.6-0+deb12u1"; empty when
// the output does not start like that.
QString FFmpegVersionFromOutput(const QString &output);
// "MediaInfoLib - v23.04" gives "23.04"; other texts are returned trimmed.
QString MediaInfoVersionFromInfo(const QString &info);
// The version the MediaInfo library at path reports; empty when it does not load.
QString MediaInfoLibraryVersion(const QString &path);
// The library's own "Info_Version" text ("MediaInfoLib - v23.04"); empty when it cannot be loaded.
QString MediaInfoInfoVersion(const QString &path);
