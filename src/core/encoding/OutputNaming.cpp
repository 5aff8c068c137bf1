#include "core/encoding/OutputNaming.h"

#include "core/base/Procs.h"
#include "core/encoding/AudioParams.h"
#include "core/encoding/MirroredTree.h"
#include "core/encoding/UpdateIfOlder.h"
#include "core/encoding/OutputFormats.h"
#include "core/media/CodecTables.h"
#include "core/platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <filesystem>

namespace {

// Position of the extension's dot, or -1: the last dot after the last "/".
qsizetype extDot(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    return dot > slash ? dot : -1;
}

QString fileNamePart(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString folderPart(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash + 1);
}

// A path that names something, also a dangling link, cannot take a new file.
bool pathTaken(const QString &path)
{
    const QFileInfo fi(path);
    return fi.exists() || fi.isSymLink();
}

// A folder text without its closing "/". A trailing "." goes only where it names the
// folder itself ("dir/."): "Vol." is a folder of its own here, not "Vol".
QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The policy for an output name that is taken; name may change.
void applyExistsPolicy(QString &name, const QString &input, TOverwriteParams policy, const TNamingTexts &texts,
                       TOutputNameResult &r)
{
    const bool sameAsInput = IsSameFile(name, input) || name == input;
    // Updating, an input's own output is always its first numbered name, so the next run finds it.
    if (sameAsInput && policy == opUpdate)
        name = AddToBaseName(name, QStringLiteral("_001"));
    const QFileInfo existing(name);
    if (sameAsInput && policy == opUpdate && !pathTaken(name)) {
        r.Status = texts.OK_Renamed;
    } else if (policy == opUpdate && existing.isFile()
               && OutputUpToDate(QFileInfo(input).lastModified(), existing.lastModified())) {
        r.Status = texts.UpToDate;
        r.Message = QStringLiteral("skip");
    } else if (policy == opSkip) {
        r.Status = texts.Skipped;
        r.Message = QStringLiteral("skip");
    } else if ((policy == opOverwrite && !sameAsInput) || (policy == opUpdate && existing.isFile())) {
        r.Status = texts.OK_Overwritten;
    } else {
        // Renaming, the output would be the input, or an update would replace no file.
        name = MakeUniqueFileName(name, QStringLiteral("_"), 3);
        r.Status = texts.OK_Renamed;
    }
}

} // namespace

QString DefaultCustomOutputFolder()
{
    return Platform::userFolder(Platform::UserFolder::Desktop);
}

QString OutputFolderForMode(int mode, const QString &customDir)
{
    switch (mode) {
    case 1: return Platform::userFolder(Platform::UserFolder::Desktop);
    case 2: return Platform::userFolder(Platform::UserFolder::Music);
    case 3: return Platform::userFolder(Platform::UserFolder::Documents);
    case 4: {
        const QString dir = customDir.trimmed();
        return dir.isEmpty() ? DefaultCustomOutputFolder() : dir;
    }
    default: return {};
    }
}

QStringList DefaultPrefixSuggestions()
{
    return {QStringLiteral("<TIMESTAMP> - "), QStringLiteral("<OutputFormat> - ")};
}

QStringList DefaultSuffixSuggestions()
{
    return {QStringLiteral(" - <TIMESTAMP>"), QStringLiteral(" - <OutputFormat>")};
}

bool ReadSuggestionFile(const QString &fileName, QStringList &items)
{
    QFile f(fileName);
    if (!QFileInfo(fileName).isFile() || !f.open(QIODevice::ReadOnly))
        return false;
    // A suggestion list is a few lines; a huge file is not one.
    QString text = QString::fromUtf8(f.read(1024 * 1024));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    items.clear();
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (const QString &line : lines)
        if (!line.isEmpty() && !line.startsWith(QLatin1String("//")))
            items << line;
    return true;
}

QString GetExt(const EncoderSettings &s, const TVideoFileInfo &info, bool withDot)
{
    static const char *const byFormat[] = {"mp3", "", "m4a", "wma", "opus", "mka", "caf", "ac3",
                                           "eac3", "aac", "flac", "m4a", "wv", "wav", "aiff"};
    QString ext;
    const int f = s.OutputFormat;
    if (f == ofOggVorbis) {
        ext = OggOutputExtension(s);
    } else if (f == ofExtract) {
        const int t = s.Audio.TrackNo == 0 ? 1 : s.Audio.TrackNo;
        QString codec;
        if (t >= 1 && t <= MaxAudioStreams) {
            const TAudioStreamInfo &a = ElementOrEmpty(info.AudioStreams, t - 1);
            codec = a.CodecFF.isEmpty() ? a.Codec : a.CodecFF;
        }
        ext = GetExtFromCodec(codec, QStringLiteral("UNSUPPORTED"), AacExtractExtension(s));
    } else if (f >= 0 && f < ofExtract) {
        ext = QString::fromLatin1(byFormat[f]);
    } else {
        ext = QStringLiteral("wav");
    }
    // Capitals tell the conversion to decode an unknown codec to PCM instead of copying it.
    if (ext == QLatin1String("UNSUPPORTED"))
        ext = QStringLiteral("WAV");
    return withDot ? QLatin1Char('.') + ext : ext;
}

QString ReplaceInvalidFileNameChars(const QString &text, const QString &replacement, bool replaceQuote)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '?':
        case '*':
        case ':':
        case '/':
        case '\\':
        case '<':
        case '>':
        case '|':
            out += replacement;
            break;
        case '"':
            if (replaceQuote)
                out += QLatin1Char('\'');
            else
                out += c;
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString ChangeFileExt(const QString &name, const QString &ext)
{
    const qsizetype dot = extDot(name);
    return (dot < 0 ? name : name.left(dot)) + ext;
}

QString ProcessFileName(const QString &fileName, const QString &prefix, const QString &suffix, int outputFormat,
                        const QDateTime &moment)
{
    if (prefix.isEmpty() && suffix.isEmpty())
        return fileName;

    const QString folder = folderPart(fileName);
    const QString name = fileNamePart(fileName);
    const qsizetype dot = extDot(name);
    QString base = dot < 0 ? name : name.left(dot);
    const QString ext = dot < 0 ? QString() : name.mid(dot);

    const QString stamp = MakeTimestamp(QStringLiteral("-"), QStringLiteral(";"), QStringLiteral("_"), true,
                                        QStringLiteral("."), moment);
    const QString formatName = GetAudioCodecIniName(outputFormat, QString());
    const auto fill = [&](QString t) {
        t.replace(QLatin1String("<TIMESTAMP>"), stamp, Qt::CaseInsensitive);
        t.replace(QLatin1String("<OutputFormat>"), formatName, Qt::CaseInsensitive);
        return t;
    };
    if (!prefix.isEmpty())
        base = fill(prefix) + base;
    if (!suffix.isEmpty())
        base = base + fill(suffix);
    base = ReplaceInvalidFileNameChars(base, QStringLiteral("_"), true);

    // A name without a folder stays without one; the root folder keeps its "/".
    if (folder.isEmpty())
        return base + ext;
    return StripTrailingDelimiter(folder) + QLatin1Char('/') + base + ext;
}

QString AddToBaseName(const QString &name, const QString &addition)
{
    const QString folder = folderPart(name);
    const QString file = fileNamePart(name);
    const qsizetype dot = extDot(file);
    QString base = dot < 0 ? file : file.left(dot);
    const QString ext = dot < 0 ? QString() : file.mid(dot);
    const qsizetype fixed = QFile::encodeName(addition + ext).size();
    if (QFile::encodeName(base).size() + fixed > MaxFileNameBytes) {
        // Cut whole characters (a letter with its accents, an emoji with its joiners).
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, base);
        finder.toEnd();
        while (finder.position() > 0) {
            const qsizetype at = finder.toPreviousBoundary();
            if (at < 0)
                break;
            if (QFile::encodeName(base.left(at)).size() + fixed <= MaxFileNameBytes) {
                base.truncate(at);
                break;
            }
        }
        if (QFile::encodeName(base).size() + fixed > MaxFileNameBytes)
            base.clear();
    }
    return folder + base + addition + ext;
}

QString MakeUniqueFileName(const QString &name, const QString &separator, int digits)
{
    if (!pathTaken(name))
        return name;
    for (int n = 1; n <= 100000; ++n) {
        const QString candidate = AddToBaseName(name, separator + QStringLiteral("%1").arg(n, digits, 10, QLatin1Char('0')));
        if (!pathTaken(candidate))
            return candidate;
    }
    return {};
}

bool IsSameFile(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    const QString cb = QFileInfo(b).canonicalFilePath();
    if (!ca.isEmpty() && ca == cb)
        return true;
    // Different names can still be one file: a hard link, or "Song.MP3" and "Song.mp3"
    // on a case-insensitive file system (FAT and exFAT sticks, SMB shares).
    if (ca.isEmpty() || cb.isEmpty())
        return false;
    std::error_code ec;
    const bool same = std::filesystem::equivalent(std::filesystem::path(QFile::encodeName(ca).toStdString()),
                                                  std::filesystem::path(QFile::encodeName(cb).toStdString()), ec);
    return !ec && same;
}

TOutputNameResult GetOutputFileName(const TEncodingRow &row, const QString &ext, bool chapter,
                                    const OutputSettings &out, int outputFormat, const TRunParams &run,
                                    const TNamingTexts &texts, const QDateTime &moment, const TNameValues *values)
{
    TOutputNameResult r;
    const QString input = row.FullFileName;
    QString name;
    // The folder the output goes to, when it is not the input's own folder.
    QString outputFolder;

    if (run.bAutoConvert && !run.OutFile.isEmpty()) {
        name = run.OutFile;
        if (folderPart(name).isEmpty()) {
            const QString folder = !run.OutDir.isEmpty() ? run.OutDir : folderPart(input);
            name = folder.isEmpty() ? name : StripTrailingDelimiter(folder) + QLatin1Char('/') + name;
        }
    } else if (run.bAutoConvert && !run.OutDir.isEmpty()) {
        if (!QFileInfo(run.OutDir).isDir())
            QDir().mkpath(run.OutDir);
        if (!QFileInfo(run.OutDir).isDir() && run.Silent < 2) {
            r.Message = ExpandMessage(texts.CantCreateDirectory, {run.OutDir});
            r.CloseProgram = true;
            return r;
        }
        QString folder = run.OutDir;
        if (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
            folder.chop(1);
        outputFolder = folder;
        name = ChangeFileExt((folder == QLatin1String("/") ? folder : folder + QLatin1Char('/')) + fileNamePart(input), ext);
    } else {
        if (out.OutDirMode >= 1 && out.OutDirMode <= 4) {
            const QString folder = OutputFolderForMode(out.OutDirMode, out.OutDir);
            // No folder, or one relative to wherever the program was started, would put
            // the output in "/" or in the working folder: say so instead.
            if (folder.isEmpty()) {
                r.Message = texts.OutputFolderNone;
                return r;
            }
            if (!QDir::isAbsolutePath(folder)) {
                r.Message = ExpandMessage(texts.OutputFolderNotAbsolute, {folder});
                return r;
            }
            outputFolder = folder;
            name = StripTrailingDelimiter(folder) + QLatin1Char('/') + fileNamePart(input);
        } else {
            name = input;
        }
        name = ChangeFileExt(name, ext);
    }

    // Names from tags and mirrored folders: only where the output is not one named file.
    const bool named = run.bAutoConvert && !run.OutFile.isEmpty();
    const TNamePattern pattern(out.NamePattern);
    const bool usePattern = !named && values && !pattern.isEmpty() && pattern.isValid();
    QString mirrored;
    // Beside the input, the input's folder is already its place in the tree.
    if (!named && out.KeepTree && !outputFolder.isEmpty() && !row.SourceRoot.isEmpty())
        RelativeFolderBelow(row.SourceRoot, input, mirrored);
    if (usePattern || !mirrored.isEmpty()) {
        const QString base = outputFolder.isEmpty() ? folderPart(input) : outputFolder;
        QString relative = fileNamePart(name);
        if (usePattern) {
            // The name keeps room for the extension, the prefix and suffix and a number.
            const QString decoration = ProcessFileName(QString(), out.OutputFilePrefix, out.OutputFileSuffix,
                                                       outputFormat, moment);
            const int reserved = int(QFile::encodeName(decoration + ext).size()) + 4;
            relative = pattern.expand(*values, reserved) + ext;
            chapter = false; // the pattern names the piece
        }
        const QString composed = ComposeOutputPath(base.isEmpty() ? QStringLiteral(".") : base, mirrored, relative);
        if (composed.isEmpty()) {
            r.Error = ExpandMessage(texts.OutputOutsideFolder, {relative});
            return r;
        }
        name = composed;
    }

    if (chapter) {
        QString title = row.ChapterTitle.trimmed();
        if (title.isEmpty())
            title = QStringLiteral("Chapter ") + twoDigits(row.ChapterNo);
        title = ReplaceInvalidFileNameChars(title, QStringLiteral("_"), true);
        if (!title.at(0).isDigit())
            title = twoDigits(row.ChapterNo) + QStringLiteral(" - ") + title;
        const qsizetype dot = extDot(name);
        const QString stem = dot < 0 ? name : name.left(dot);
        const QString nameExt = dot < 0 ? QString() : name.mid(dot);
        name = stem + QStringLiteral(" - ") + title + nameExt;
    }

    name = ProcessFileName(name, out.OutputFilePrefix, out.OutputFileSuffix, outputFormat, moment);

    if (pathTaken(name))
        applyExistsPolicy(name, input, run.bOverwriteParams ? run.Overwrite : out.OutputExists, texts, r);
    r.FileName = name;
    return r;
}
