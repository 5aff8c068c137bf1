/*
 * Reads cue sheets and turns them into one cut entry per track. The bytes are decoded by
 * byte-order mark, strict UTF-8 or Windows-1252, then parsed line by line into FILE blocks holding
 * tracks. Each FILE name is resolved against the sheet's folder; when the file as written is
 * missing, the same base name is tried with another accepted audio extension. The entries helper
 * then builds the entries, taking each track's end from the next track in the same block and
 * attaching an error text where the file or the times cannot be used. The folder-listing helpers
 * reuse the same reading and resolving to drop audio files that a sheet in the listing already
 * covers.
 */
#include "core/media/CueSheet.h"

#include "core/media/CodecTables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <cmath>
#include <iterator>
#include <functional>

namespace {

// A sheet is a few kilobytes; anything much larger is not one.
constexpr qint64 MaxCueSheetBytes = 4 * 1024 * 1024;

// Extensions tried for a missing file, lossless first: the usual fate of a ripped .wav.
const char *const preferredAudioExts[] = {"flac", "wav", "wv", "ape", "tta", "aiff", "m4a", "opus", "ogg", "mp3",
                                          "wma"};

// The first word of a line, in capitals, and the rest after it.
void splitCommand(const QString &line, QString &command, QString &rest)
{
    // Any whitespace, a tab included, ends the command. Callers pass trimmed text, so the first
    // character is never a blank. Example: "INDEX 01 00:02:00" gives INDEX and "01 00:02:00".
    const qsizetype blank = line.indexOf(QRegularExpression(QStringLiteral("\\s")));
    if (blank < 0) {
        command = line.toUpper();
        rest.clear();
        return;
    }
    command = line.left(blank).toUpper();
    rest = line.mid(blank + 1).trimmed();
}

// A value that may be quoted: "a b" gives a b; an unquoted value is the rest of the line.
QString unquote(const QString &rest)
{
    if (!rest.startsWith(QLatin1Char('"')))
        return rest;
    // An unclosed quote takes everything after it. Text after the closing quote is dropped, so
    // "\"Song\" x" gives Song.
    const qsizetype close = rest.indexOf(QLatin1Char('"'), 1);
    return close < 0 ? rest.mid(1) : rest.mid(1, close - 1);
}

// FILE "name" TYPE: the name may be quoted or not, the type is the last word.
void parseFileLine(const QString &rest, QString &name, QString &type)
{
    if (rest.startsWith(QLatin1Char('"'))) {
        // For a quoted name, the type is whatever follows the closing quote: "\"a b.wav\" WAVE"
        // gives a b.wav and WAVE. An unclosed quote leaves the type empty.
        const qsizetype close = rest.indexOf(QLatin1Char('"'), 1);
        name = close < 0 ? rest.mid(1) : rest.mid(1, close - 1);
        type = close < 0 ? QString() : rest.mid(close + 1).trimmed().toUpper();
        return;
    }
    // An unquoted name is split at the last space, so spaces inside the name survive: "my song.wav
    // WAVE" gives "my song.wav" and WAVE.
    const qsizetype blank = rest.lastIndexOf(QLatin1Char(' '));
    name = blank < 0 ? rest : rest.left(blank).trimmed();
    type = blank < 0 ? QString() : rest.mid(blank + 1).toUpper();
}

bool isSheetName(const QString &name)
{
    // Only the suffix after the last dot counts, in any letter case, so "Album.CUE" is a sheet.
    return QFileInfo(name).suffix().compare(QLatin1String("cue"), Qt::CaseInsensitive) == 0;
}

QString findByBaseName(const QString &folder, const QString &baseName)
{
    // An empty base name returns nothing; otherwise a file such as ".flac", whose complete base
    // name is empty, would match.
    if (baseName.isEmpty())
        return {};
    const QDir dir(folder);
    // Hidden files are included, and QDir::Files leaves folders out.
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden);
    QString best;
    int bestRank = 1 << 30;
    for (const QFileInfo &fi : entries) {
        if (fi.completeBaseName().compare(baseName, Qt::CaseInsensitive) != 0)
            continue;
        const QString ext = fi.suffix().toLower();
        // Other sheets, and extensions the program does not accept, are never candidates.
        if (ext == QLatin1String("cue") || !IsSupportedFileExt(fi.fileName()))
            continue;
        // The rank is the extension's place in preferredAudioExts (flac 0, wav 1 ... mp3 9), or
        // 100 for other accepted extensions. The case penalty of 200 outweighs any extension:
        // asked for "Album", the file "album.flac" ranks 200 and "Album.mp3" ranks 9, so Album.mp3
        // wins.
        int rank = 100;
        for (int i = 0; i < int(std::size(preferredAudioExts)); ++i)
            if (ext == QLatin1String(preferredAudioExts[i]))
                rank = i;
        // The base name as written beats one that differs in letter case.
        if (fi.completeBaseName() != baseName)
            rank += 200;
        // Ties go to the smaller file name in QString order, so the result does not depend on the
        // order the listing comes in.
        if (rank < bestRank || (rank == bestRank && fi.fileName() < QFileInfo(best).fileName())) {
            bestRank = rank;
            best = fi.absoluteFilePath();
        }
    }
    return best;
}

} // namespace

int TCueSheet::trackCount() const
{
    // Tracks from every FILE block are counted, including the implicit block that ParseCueSheet
    // adds for tracks given before any FILE line.
    int n = 0;
    for (const TCueFile &f : Files)
        n += int(f.Tracks.size());
    return n;
}

bool ParseCueTime(const QString &text, qint64 &ms)
{
    // Minutes take one to six digits; seconds and frames take one or two digits each.
    static const QRegularExpression re(QStringLiteral("^(\\d{1,6}):(\\d{1,2}):(\\d{1,2})$"));
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch())
        return false;
    const qint64 minutes = m.captured(1).toLongLong();
    const int seconds = m.captured(2).toInt();
    const int frames = m.captured(3).toInt();
    // Seconds past 59 or frames past 74 are rejected, not carried into the next unit.
    if (seconds >= 60 || frames >= 75)
        return false;
    // Example: 03:25:37 gives (3*60+25)*75+37 = 15412 frames, and 15412*1000/75 = 205493.33, which
    // rounds to 205493 ms.
    const qint64 totalFrames = (minutes * 60 + seconds) * 75 + frames;
    ms = qint64(std::llround(double(totalFrames) * 1000.0 / 75.0));
    return true;
}

QString DecodeCueSheetText(const QByteArray &bytes)
{
    // A byte-order mark decides the encoding. The mark character is removed if it is still there
    // after decoding.
    if (const auto bom = QStringConverter::encodingForData(bytes)) {
        QStringDecoder dec(*bom, QStringConverter::Flag::Stateless);
        QString text = dec.decode(bytes);
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    // Without a mark, the text is decoded as strict UTF-8 first. Any invalid sequence sets
    // hasError and sends the bytes on to Windows-1252; a plain ASCII sheet never gets that far.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // When Windows-1252 cannot be provided, Latin-1 decodes every byte, so the function always
    // returns some text.
    QStringDecoder cp1252("windows-1252");
    if (cp1252.isValid())
        return cp1252.decode(bytes);
    return QString::fromLatin1(bytes);
}

TCueSheet ParseCueSheet(const QString &text)
{
    TCueSheet sheet;
    TCueFile *file = nullptr;
    TCueTrack *track = nullptr;
    // Lines are split on any line-ending style, even a mix within one file. Each line is then
    // trimmed, so indentation is ignored.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        QString command, rest;
        splitCommand(line, command, rest);
        if (command == QLatin1String("FILE")) {
            // The file and track pointers point into the lists just appended to. Each is set again
            // right after its own list grows, since an append can move the elements. Resetting
            // track here means a TITLE or PERFORMER between FILE and the next TRACK goes to the
            // sheet.
            TCueFile f;
            parseFileLine(rest, f.Name, f.Type);
            sheet.Files.append(f);
            file = &sheet.Files.last();
            track = nullptr;
        } else if (command == QLatin1String("TRACK")) {
            if (!file) {
                // A track before any FILE line: an embedded sheet may do without one.
                sheet.Files.append(TCueFile());
                file = &sheet.Files.last();
            }
            TCueTrack t;
            bool ok = false;
            // The track number is the first word. A missing or non-numeric number becomes this
            // block's track count plus one: "TRACK AUDIO" as the third track in a block becomes 3.
            const int n = rest.section(QLatin1Char(' '), 0, 0).toInt(&ok);
            t.Number = ok ? n : int(file->Tracks.size()) + 1;
            file->Tracks.append(t);
            track = &file->Tracks.last();
        } else if (command == QLatin1String("INDEX")) {
            // INDEX lines before any TRACK are ignored. Index numbers other than 00 and 01 are
            // dropped, and a repeated INDEX 01 overwrites the earlier time.
            if (!track)
                continue;
            const QStringList words = rest.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            qint64 ms = 0;
            if (words.size() < 2 || !ParseCueTime(words.at(1), ms))
                continue;
            bool ok = false;
            const int index = words.at(0).toInt(&ok);
            if (ok && index == 0)
                track->Index00Ms = ms;
            else if (ok && index == 1)
                track->Index01Ms = ms;
        } else if (command == QLatin1String("TITLE")) {
            (track ? track->Title : sheet.Title) = unquote(rest);
        } else if (command == QLatin1String("PERFORMER")) {
            (track ? track->Performer : sheet.Performer) = unquote(rest);
        } else if (command == QLatin1String("SONGWRITER")) {
            (track ? track->SongWriter : sheet.SongWriter) = unquote(rest);
        } else if (command == QLatin1String("REM") && !track) {
            // REM is read only while no track is open, that is before the first TRACK or between a
            // FILE line and the next TRACK. Only GENRE and DATE are kept.
            QString key, value;
            splitCommand(rest, key, value);
            if (key == QLatin1String("GENRE"))
                sheet.Genre = unquote(value);
            else if (key == QLatin1String("DATE"))
                sheet.Date = unquote(value);
        }
    }
    return sheet;
}

bool ReadCueSheet(const QString &cueFile, TCueSheet &sheet)
{
    QFile f(cueFile);
    // Non-regular files and files over MaxCueSheetBytes are refused before opening, so a FIFO or a
    // huge file is never read.
    if (!QFileInfo(cueFile).isFile() || QFileInfo(cueFile).size() > MaxCueSheetBytes || !f.open(QIODevice::ReadOnly))
        return false;
    sheet = ParseCueSheet(DecodeCueSheetText(f.readAll()));
    // A sheet with no TRACK line counts as a failure, although sheet has already been overwritten
    // with the parsed result.
    return sheet.trackCount() > 0;
}

QString ResolveCueFile(const QString &cueFolder, const QString &name)
{
    // A name that is itself a .cue returns empty, so a sheet that names itself or another sheet is
    // never cut as audio.
    if (name.trimmed().isEmpty() || isSheetName(name))
        return {};
    // Sheets written on Windows separate folders with backslashes.
    QString n = name;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QDir folder(cueFolder);
    // A relative name resolves against the sheet's folder, and an absolute name stays as it is;
    // cleanPath folds parts such as "../x.wav".
    const QString asWritten = QDir::cleanPath(folder.absoluteFilePath(n));
    if (QFileInfo(asWritten).isFile())
        return asWritten;
    const QFileInfo fi(asWritten);
    // When the file as written is missing, its own folder is searched for the same base name with
    // another extension, so "Album.wav" can find "Album.flac".
    QString found = findByBaseName(fi.path(), fi.completeBaseName());
    // A drive letter or a folder of the machine that wrote the sheet: look beside it.
    if (found.isEmpty() && fi.path() != QDir::cleanPath(folder.absolutePath()))
        found = findByBaseName(folder.absolutePath(), fi.completeBaseName());
    return found;
}

namespace {

QList<TCueEntry> entries(const TCueSheet &sheet, const TCueTexts &texts,
                         const std::function<QString(const TCueFile &, QString &)> &fileOf)
{
    // fileOf runs once per FILE block, so every track in a block shares its path and its error.
    // TrackTotal counts the whole sheet, not just the block.
    QList<TCueEntry> out;
    const int total = sheet.trackCount();
    for (const TCueFile &file : sheet.Files) {
        QString error;
        const QString path = fileOf(file, error);
        for (qsizetype i = 0; i < file.Tracks.size(); ++i) {
            const TCueTrack &t = file.Tracks.at(i);
            TCueEntry e;
            e.FileName = path;
            e.TrackNo = t.Number;
            e.TrackTotal = total;
            e.Title = t.Title;
            e.Performer = t.Performer.isEmpty() ? sheet.Performer : t.Performer;
            e.AlbumTitle = sheet.Title;
            e.AlbumPerformer = sheet.Performer;
            e.Genre = sheet.Genre;
            e.Date = sheet.Date;
            // INDEX 01 is the start, and INDEX 00 is used only when 01 is absent; -1 means neither
            // was given.
            e.StartMs = t.Index01Ms >= 0 ? t.Index01Ms : t.Index00Ms;
            int nextNumber = -1;
            // The end is the next track's start in the same block. The last track of a block keeps
            // EndMs at -1 and runs to the end of its file, even when another FILE follows.
            if (i + 1 < file.Tracks.size()) {
                const TCueTrack &next = file.Tracks.at(i + 1);
                e.EndMs = next.Index01Ms >= 0 ? next.Index01Ms : next.Index00Ms;
                nextNumber = next.Number;
            }
            // Only one error is kept, with file errors first. NoStart names the track itself and
            // BadOrder names the next track: track 2 at 05:00 followed by track 3 at 04:00 gives
            // an EndMs of 240000, which is at or below the start of 300000, so BadOrder is given
            // with 3.
            if (!error.isEmpty())
                e.Error = error;
            else if (e.StartMs < 0)
                e.Error = QString(texts.NoStart).replace(QLatin1String("%s"), QString::number(t.Number));
            else if (e.EndMs >= 0 && e.EndMs <= e.StartMs)
                e.Error = QString(texts.BadOrder).replace(QLatin1String("%s"), QString::number(nextNumber));
            // A missing start becomes 0 so the entry still holds a usable time; the Error set
            // above already marks the track.
            if (e.StartMs < 0)
                e.StartMs = 0;
            out.append(e);
        }
    }
    return out;
}

} // namespace

QList<TCueEntry> CueSheetEntries(const TCueSheet &sheet, const QString &cueFolder, const TCueTexts &texts)
{
    return entries(sheet, texts, [&](const TCueFile &file, QString &error) {
        // For a missing file, the entry still carries the name joined to the sheet's folder (empty
        // for a blank name). The error says whether that name is an existing cue sheet or simply
        // missing.
        const QString path = ResolveCueFile(cueFolder, file.Name);
        if (path.isEmpty()) {
            const QString named = file.Name.isEmpty() ? QString()
                                  : QDir(cueFolder).absoluteFilePath(
                                        QString(file.Name).replace(QLatin1Char('\\'), QLatin1Char('/')));
            const bool sheet = isSheetName(named) && QFileInfo(named).isFile();
            error = QString(sheet ? texts.NamesCueSheet : texts.FileMissing).replace(QLatin1String("%s"), file.Name);
            return named;
        }
        return path;
    });
}

QList<TCueEntry> EmbeddedCueSheetEntries(const TCueSheet &sheet, const QString &mediaFile, const TCueTexts &texts)
{
    // The FILE names are ignored and the path never brings an error, so only errors from the times
    // can appear.
    return entries(sheet, texts, [&](const TCueFile &, QString &) { return QFileInfo(mediaFile).absoluteFilePath(); });
}

QStringList FilesNamedByCueSheets(const QStringList &files)
{
    QStringList named;
    // Only the .cue files in the list are read. Sheets that fail to read or hold no track add
    // nothing.
    for (const QString &f : files) {
        if (QFileInfo(f).suffix().compare(QLatin1String("cue"), Qt::CaseInsensitive) != 0)
            continue;
        TCueSheet sheet;
        if (!ReadCueSheet(f, sheet))
            continue;
        const QString folder = QFileInfo(f).absolutePath();
        for (const TCueFile &file : sheet.Files) {
            const QString path = ResolveCueFile(folder, file.Name);
            // Each resolved path is kept once, in the order it is first seen.
            if (!path.isEmpty() && !named.contains(path))
                named << path;
        }
    }
    return named;
}

QStringList DropFilesNamedByCueSheets(const QStringList &files)
{
    const QStringList named = FilesNamedByCueSheets(files);
    // When no sheet names anything, the list comes back unchanged.
    if (named.isEmpty())
        return files;
    // Each listed file is compared by its cleaned absolute path. The .cue files themselves are
    // always kept.
    const QSet<QString> drop(named.cbegin(), named.cend());
    QStringList kept;
    for (const QString &f : files)
        if (!drop.contains(QDir::cleanPath(QFileInfo(f).absoluteFilePath())))
            kept << f;
    return kept;
}
