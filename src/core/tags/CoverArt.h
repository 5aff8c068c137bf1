#pragma once

// Cover art for an output: the input's own attached picture, or else an image file
// beside it (cover, folder or front; .jpg or .png; any letter case).

#include <QByteArray>
#include <QString>

struct TCoverArt {
    QByteArray Data;
    QString MimeType;  // "image/jpeg" or "image/png"
    QString Source;    // the file it came from (the input itself for an attached picture)

    bool isEmpty() const { return Data.isEmpty(); }
};

// Largest picture carried over: a FLAC picture block holds at most 16 MiB.
constexpr qint64 MaxCoverBytes = 16 * 1024 * 1024 - 1024;

// "image/jpeg" or "image/png" by the data's signature; empty for anything else.
QString ImageMimeType(const QByteArray &data);

// The JPEG or PNG file beside inputFile that serves as the album's cover, or empty.
QString FindCoverFileBeside(const QString &inputFile);

// Reads an image file as cover art; empty when it is no JPEG or PNG or too large.
TCoverArt ReadCoverFile(const QString &imageFile);

// The cover for inputFile: its attached picture (front cover first), else the image
// beside it. Empty when there is none.
TCoverArt FindCover(const QString &inputFile);
