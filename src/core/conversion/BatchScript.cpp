/*
 * Collects FFmpeg command blocks and per-file comment markers in order, then writes them out
 * either as a Windows batch file or as a POSIX sh script, chosen by whether the target name ends
 * in ".bat". addFileComment and addCommand append to m_blocks. windowsText uses each command's
 * prebuilt parameter text as it stands, while shText quotes every argument itself through shLine
 * and shellWord. write refuses a target that is a batch input, that is not a file, or that is a
 * non-empty file without one of this code's headers; it then saves atomically through QSaveFile
 * and, for sh, sets the executable bits.
 */
#include "core/conversion/BatchScript.h"

#include "core/platform/FileIdentity.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// isOwnScript compares a file's first 64 bytes with these, so each must match exactly how shText
// and windowsText begin, byte for byte and line endings included.
const char shHeader[] = "#!/bin/sh\n# Wavelore batch:";
const char batHeader[] = "@echo off\r\nchcp 65001\r\nrem UTF-8 encoding\r\n";

// sh has no escape for a line break that keeps the line whole: printf makes one, and the
// "x" keeps the command substitution from eating it.
const char newlinePrelude[] = "wl_nl=$(printf '\\nx'); wl_nl=${wl_nl%x}; ";
// The same trick as newlinePrelude, for a carriage return.
const char returnPrelude[] = "wl_cr=$(printf '\\rx'); wl_cr=${wl_cr%x}; ";

} // namespace

bool TBatchScript::isWindowsBatchName(const QString &fileName)
{
    return fileName.endsWith(QLatin1String(".bat"), Qt::CaseInsensitive);
}

// Inside single quotes sh takes everything literally; an embedded quote closes the quoting, adds
// an escaped quote and reopens it, so it's becomes 'it'\''s'.
QString TBatchScript::shellQuote(const QString &text)
{
    QString s = text;
    s.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

// Each run between line breaks is quoted, and each break becomes a reference to a prelude
// variable, so the command stays on one line: "a\nb" gives 'a'"$wl_nl"'b'. Adjacent pieces join
// into one sh word. An empty text still yields '' so the argument is not dropped.
QString TBatchScript::shellWord(const QString &text)
{
    QString word;
    QString run;
    for (const QChar c : text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            if (!run.isEmpty())
                word += shellQuote(run);
            run.clear();
            word += c == QLatin1Char('\n') ? QLatin1String("\"$wl_nl\"") : QLatin1String("\"$wl_cr\"");
        } else {
            run += c;
        }
    }
    if (!run.isEmpty() || word.isEmpty())
        word += shellQuote(run);
    return word;
}

QString TBatchScript::fileBanner(int fileNo)
{
    const QString slashes(33, QLatin1Char('/'));
    return slashes + QStringLiteral(" file ") + QString::number(fileNo) + QLatin1Char(' ') + slashes;
}

// A file that cannot be opened counts as not this code's own.
bool TBatchScript::isOwnScript(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray start = f.read(64);
    return start.startsWith(shHeader) || start.startsWith(batHeader);
}

bool TBatchScript::mayWriteTo(const QString &fileName, const QStringList &inputs, QString *why)
{
    const auto refuse = [&](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    // Each input is compared through Platform::fileIdentityKey, not by its raw path string.
    const QString key = Platform::fileIdentityKey(fileName);
    for (const QString &in : inputs)
        if (!in.isEmpty() && Platform::fileIdentityKey(in) == key)
            return refuse(QStringLiteral("%1 is one of the batch's input files").arg(fileName));
    const QFileInfo fi(fileName);
    if (fi.exists() && !fi.isFile())
        return refuse(QStringLiteral("%1 exists and is not a file").arg(fileName));
    // A missing or empty file may be written, and an existing script with a matching header may be
    // overwritten.
    if (fi.exists() && fi.size() > 0 && !isOwnScript(fileName))
        return refuse(QStringLiteral("%1 exists and is not a script written by Wavelore; it is left as it is").arg(fileName));
    return true;
}

void TBatchScript::addFileComment(int fileNo)
{
    Block b;
    b.isComment = true;
    b.fileNo = fileNo;
    m_blocks << b;
}

void TBatchScript::addCommand(const QString &paramsOnePass, const QStringList &args)
{
    Block b;
    b.text = paramsOnePass;
    b.args = args;
    m_blocks << b;
}

int TBatchScript::commandCount() const
{
    int n = 0;
    for (const Block &b : m_blocks)
        n += b.isComment ? 0 : 1;
    return n;
}

// Gathers the argument after each "-i" in every command; a command added with no args contributes
// nothing.
QStringList TBatchScript::inputs() const
{
    QStringList files;
    for (const Block &b : m_blocks)
        for (qsizetype i = 0; i + 1 < b.args.size(); ++i)
            if (b.args.at(i) == QLatin1String("-i"))
                files << b.args.at(i + 1);
    return files;
}

QByteArray TBatchScript::windowsText() const
{
    QStringList lines{QStringLiteral("@echo off"), QStringLiteral("chcp 65001"), QStringLiteral("rem UTF-8 encoding"),
                      QString(), QStringLiteral("set ffmpeg=\"") + m_ffmpeg + QLatin1Char('"')};
    for (const Block &b : m_blocks) {
        if (b.isComment)
            lines << QString() << QStringLiteral("rem ") + fileBanner(b.fileNo);
        else
            lines << QStringLiteral("%ffmpeg% ") + b.text;
    }
    lines << QString() << QStringLiteral("pause");
    QString all;
    for (const QString &l : lines)
        all += l + QStringLiteral("\r\n");
    // Lines end in CRLF, and UTF-8 matches the chcp 65001 line at the top.
    return all.toUtf8();
}

QString TBatchScript::shLine(const QStringList &args) const
{
    // The FFmpeg found here when the machine running the line has it, otherwise the
    // one on PATH; the output's folder is made first, since a line may run anywhere.
    // Standard input stays with the shell, not with FFmpeg.
    QStringList words{QStringLiteral("wl_ffmpeg=") + shellWord(m_ffmpeg) + QLatin1Char(';'),
                      QStringLiteral("[ -x \"$wl_ffmpeg\" ] || wl_ffmpeg=ffmpeg;")};
    if (!args.isEmpty()) {
        // The last argument is taken as the output, and its folder is resolved to an absolute path
        // against the current directory at the time of writing. The "&&" lets FFmpeg run only once
        // mkdir succeeds.
        const QString folder = QFileInfo(args.last()).absolutePath();
        words << QStringLiteral("mkdir -p --") << shellWord(folder) << QStringLiteral("&&");
    }
    words << QStringLiteral("\"$wl_ffmpeg\"");
    for (const QString &a : args)
        words << shellWord(a);
    words << QStringLiteral("</dev/null");
    const QString line = words.join(QLatin1Char(' '));
    QString prelude;
    // A prelude is added only to a line that uses its variable, and since each line runs alone,
    // each line defines its own.
    if (line.contains(QLatin1String("\"$wl_nl\"")))
        prelude += QLatin1String(newlinePrelude);
    if (line.contains(QLatin1String("\"$wl_cr\"")))
        prelude += QLatin1String(returnPrelude);
    return prelude + line;
}

QByteArray TBatchScript::shText() const
{
    QStringList lines{QStringLiteral("#!/bin/sh"),
                      QStringLiteral("# Wavelore batch: one FFmpeg command per line; a failed command does not stop the rest."),
                      QStringLiteral("# Each command line runs alone (sh -c LINE), so the lines that do not start with \"#\""),
                      QStringLiteral("# can be handed to GNU parallel or xargs one by one.")};
    for (const Block &b : m_blocks) {
        if (b.isComment)
            lines << QString() << QStringLiteral("# ") + fileBanner(b.fileNo);
        else
            lines << shLine(b.args);
    }
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

bool TBatchScript::write(const QString &fileName, QString *error) const
{
    // The reason for a refusal, or the save error, goes to error when it is not null.
    if (!mayWriteTo(fileName, inputs(), error))
        return false;
    const bool windows = isWindowsBatchName(fileName);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an existing file as it was.
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(windows ? windowsText() : shText()) < 0) {
        if (error)
            *error = f.errorString();
        return false;
    }
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    // This runs after commit, so a false return here means the script was written but is not
    // executable; the bits set are rwxr-xr-x.
    if (!windows
        && !QFile::setPermissions(fileName, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                                | QFileDevice::ReadOther | QFileDevice::ExeOther)) {
        if (error)
            *error = QStringLiteral("Cannot make the script executable");
        return false;
    }
    return true;
}
