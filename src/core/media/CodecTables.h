#pragma once

// Which input files the program accepts, and which extension a copied audio stream gets.

#include <QString>
#include <QStringList>

// The accepted input extensions, in capitals without the dot.
const QStringList &SupportedFileExts();
// Name patterns for a file dialog filter ("*.webm *.WEBM ..."): both letter cases,
// since file names on this system are case-sensitive.
QString SupportedFileExtPatterns();

bool IsSupportedFileExt(const QString &fileName);

// The output extension (no dot) for a stream copy of codec; def when the codec is unknown.
// aacExtractExt is what extracted AAC streams get ("m4a", "aac" or "mka").
QString GetExtFromCodec(const QString &codec, const QString &def,
                        const QString &aacExtractExt = QStringLiteral("m4a"));
