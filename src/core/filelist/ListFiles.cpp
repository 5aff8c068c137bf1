/*
 * Reads and writes list files. Reading goes ReadListFile → DecodeListFileBytes; writing goes
 * EncodeListFileLines → WriteListFile, which commits through QSaveFile. ListFileLineToPath turns
 * each read line into a path.
 */
#include "core/filelist/ListFiles.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

QStringList DecodeListFileBytes(const QByteArray &bytes)
{
    QString text;
    // encodingForData only recognises a byte-order mark; without one the bytes are taken in the
    // system encoding.
    if (const auto bom = QStringConverter::encodingForData(bytes)) {
        QStringDecoder dec(*bom, QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
        text = dec.decode(bytes);
        // The decoder drops the mark only when asked to keep it out; make sure.
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
    } else {
        QStringDecoder dec(QStringConverter::System);
        text = dec.decode(bytes);
    }
    QStringList out;
    // Splitting on LF and chopping a trailing CR reads both LF and CR LF files: "a\r\nb\r\n" gives
    // "a", "b" and a final empty piece that is dropped below.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty() || line.contains(QChar(0)))
            continue;
        out << line;
    }
    return out;
}

bool ReadListFile(const QString &fileName, QStringList &lines, QString *error)
{
    lines.clear();
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    const QByteArray bytes = f.readAll();
    // readAll returns what it got even on a read error, so the error state is checked separately
    // to avoid handing back a partial list.
    if (f.error() != QFileDevice::NoError) {
        if (error)
            *error = f.errorString();
        return false;
    }
    lines = DecodeListFileBytes(bytes);
    return true;
}

QByteArray EncodeListFileLines(const QStringList &paths)
{
    // No byte-order mark is written here, so the file is in the system encoding unless the first
    // path itself begins with the mark character.
    QStringEncoder enc(QStringConverter::System);
    QByteArray out;
    // A reader drops one leading byte-order mark: a first path that starts with that
    // character keeps it only behind a mark of its own.
    if (!paths.isEmpty() && paths.constFirst().startsWith(QChar(0xFEFF)))
        out += enc.encode(QString(QChar(0xFEFF)));
    for (const QString &p : paths) {
        out += enc.encode(p);
        // Every line, the last included, ends in CR LF.
        out += "\r\n";
    }
    return out;
}

bool WriteListFile(const QString &fileName, const QStringList &paths, QString *error)
{
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    const QByteArray bytes = EncodeListFileLines(paths);
    // A short write or a failed commit returns false. Because commit is never reached after a
    // short write, the target file stays untouched.
    if (f.write(bytes) != bytes.size() || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

QString ListFileLineToPath(const QString &line)
{
    const qsizetype slash = line.lastIndexOf(QLatin1Char('/'));
    // No separator: the line is returned as it is, a relative name.
    if (slash < 0)
        return line;
    QString dir = line.left(slash + 1);
    const QString name = line.mid(slash + 1);
    // A root folder keeps its one separator: "/a.mkv" comes back as "/a.mkv".
    if (dir == QLatin1String("/"))
        return dir + name;
    if (dir.endsWith(QLatin1Char('.')))
        dir.chop(1);
    if (dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    // "/video/a.mkv" gives dir "/video" after the chop, then "/video/" + "a.mkv".
    if (!dir.isEmpty())
        dir += QLatin1Char('/');
    return dir + name;
}
