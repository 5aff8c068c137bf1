/*
 * Finds the picture to carry over as cover art for an input. FindCover tries the input's own
 * attached picture through ReadEmbeddedCover first, and only then looks for an image file in the
 * input's folder. Each candidate file goes through ReadCoverFile, which applies the size limit and
 * the signature check from ImageMimeType. A name counts only when the file really reads as a JPEG
 * or PNG.
 */
#include "core/tags/CoverArt.h"

#include "core/tags/TagReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Judges by the leading bytes alone, so a ".jpg" that holds PNG data is reported as "image/png".
QString ImageMimeType(const QByteArray &data)
{
    if (data.startsWith(QByteArray("\xFF\xD8\xFF", 3)))
        return QStringLiteral("image/jpeg");
    if (data.startsWith(QByteArray("\x89PNG\r\n\x1A\n", 8)))
        return QStringLiteral("image/png");
    return {};
}

// The name list is the outer loop, so it sets the priority. For example, "Cover.JPG" (a
// case-insensitive match for "cover.jpg") wins over an exact "cover.png". Within one pass, the
// first match in name order wins.
QString FindCoverFileBeside(const QString &inputFile)
{
    const QDir dir = QFileInfo(inputFile).absoluteDir();
    // Hidden files count too. Sorting by name makes the choice among several case-insensitive
    // matches the same on every run.
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    static const char *const names[] = {"cover.jpg", "cover.png", "folder.jpg", "folder.png", "front.jpg", "front.png"};
    for (const char *name : names) {
        const QString wanted = QLatin1String(name);
        // The exact spelling first, then any letter case ("Cover.JPG"); a file that is no
        // picture after all is passed over.
        for (const bool exact : {true, false})
            for (const QFileInfo &fi : entries)
                if ((exact ? fi.fileName() == wanted : fi.fileName().compare(wanted, Qt::CaseInsensitive) == 0)
                    && !ReadCoverFile(fi.absoluteFilePath()).isEmpty())
                    return fi.absoluteFilePath();
    }
    return {};
}

TCoverArt ReadCoverFile(const QString &imageFile)
{
    TCoverArt c;
    const QFileInfo fi(imageFile);
    // Empty files and files above MaxCoverBytes are refused before any read. A file of exactly
    // MaxCoverBytes is still accepted.
    if (!fi.isFile() || fi.size() <= 0 || fi.size() > MaxCoverBytes)
        return c;
    QFile f(imageFile);
    if (!f.open(QIODevice::ReadOnly))
        return c;
    const QByteArray data = f.readAll();
    const QString mime = ImageMimeType(data);
    if (mime.isEmpty())
        return c;
    c.Data = data;
    c.MimeType = mime;
    c.Source = fi.absoluteFilePath();
    return c;
}

// An attached picture always wins over a file beside the input, even when both exist.
TCoverArt FindCover(const QString &inputFile)
{
    TCoverArt c = ReadEmbeddedCover(inputFile);
    if (!c.isEmpty())
        return c;
    const QString beside = FindCoverFileBeside(inputFile);
    return beside.isEmpty() ? TCoverArt() : ReadCoverFile(beside);
}
