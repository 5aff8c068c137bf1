/*
 * Turns the argument list into tool paths, run options and an ordered list of steps, starting from
 * the context's values so that a switch left out keeps its earlier value. Each argument is trimmed
 * and its upper-cased form is matched against the switches in a fixed order. Whatever matches none
 * is taken as a media or list file relative to the current folder. RunParamsHandover reuses the
 * same parser for starts without switches and keeps only the file steps.
 */
#include "core/settings/RunParams.h"

#include "core/platform/Platform.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool isFile(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// Relative names are joined to dir, or to the process's current folder when dir is empty, and then
// cleaned; empty and absolute paths pass through unchanged.
QString absoluteIn(const QString &dir, const QString &path)
{
    if (path.isEmpty() || QDir::isAbsolutePath(path))
        return path;
    return QDir::cleanPath((dir.isEmpty() ? QDir::currentPath() : dir) + QLatin1Char('/') + path);
}

bool hasFolderPart(const QString &name)
{
    return name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'));
}

// Switch values may arrive with the quotes a script put around a path.
QString switchValue(const QString &arg, int prefixLength)
{
    QString v = arg.mid(prefixLength);
    v.remove(QLatin1Char('"'));
    return v;
}

bool setOverwrite(const QString &upper, TRunParams &run)
{
    // Matches are exact on the upper-cased argument, so "-overwrite=skip" sets opSkip, while
    // "-OVERWRITE=3" matches no row and returns false; it later falls through to the file branch,
    // where its leading '-' keeps it out of MissingInputs.
    static const struct {
        const char *text;
        TOverwriteParams value;
    } table[] = {{"-OVERWRITE=0", opRename},         {"-OVERWRITE=FALSE", opRename},
                 {"-OVERWRITE=RENAME", opRename},    {"-OVERWRITE=1", opOverwrite},
                 {"-OVERWRITE=TRUE", opOverwrite},   {"-OVERWRITE=OVERWRITE", opOverwrite},
                 {"-OVERWRITE=2", opSkip},           {"-OVERWRITE=SKIP", opSkip}};
    for (const auto &row : table)
        if (upper == QLatin1String(row.text)) {
            run.bOverwriteParams = true;
            run.Overwrite = row.value;
            return true;
        }
    return false;
}

bool setSilent(const QString &upper, TRunParams &run)
{
    // A bare "-SILENT" means 1; unlike setOverwrite, no separate flag records that the switch was
    // given.
    static const struct {
        const char *text;
        int value;
    } table[] = {{"-SILENT=0", 0}, {"-SILENT=FALSE", 0}, {"-SILENT", 1},          {"-SILENT=1", 1},
                 {"-SILENT=TRUE", 1}, {"-SILENT=2", 2},  {"-SILENT=NOERRORS", 2}};
    for (const auto &row : table)
        if (upper == QLatin1String(row.text)) {
            run.Silent = row.value;
            return true;
        }
    return false;
}

void useToolsFolder(const QString &folder, TRunTools &tools)
{
    // A folder that does not exist changes nothing, not even ToolsDir. A folder that exists sets
    // ToolsDir, but each tool path is replaced only when its file is found below it, so missing
    // tools keep their earlier paths.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    tools.ToolsDir = folder;
    const auto take = [&folder](Platform::Tool tool, QString &target) {
        const QString f = folder + QLatin1Char('/') + Platform::toolRelativePath(tool);
        if (isFile(f))
            target = f;
    };
    take(Platform::Tool::FFmpeg, tools.ffmpeg);
    take(Platform::Tool::FFplay, tools.ffplay);
    take(Platform::Tool::MediaInfo, tools.MediaInfoDll);
}

QString profileFile(QString name, const QStringList &profilesDirs, const QString &currentDir)
{
    // The loop tries the folders only while no file has been found and only for a bare name: "mp3"
    // becomes "mp3.ini" in the current folder, then ProfilesDir/mp3.ini, then
    // ShippedProfilesDir/mp3.ini, while "sub/mp3" is looked up in the current folder alone. An
    // empty result means no profile was found.
    if (!name.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive))
        name += QLatin1String(".ini");
    QString f = absoluteIn(currentDir, name);
    for (const QString &dir : profilesDirs)
        if (!isFile(f) && !hasFolderPart(name) && !dir.isEmpty())
            f = QDir::cleanPath(dir + QLatin1Char('/') + name);
    return isFile(f) ? f : QString();
}

} // namespace

QString CleanRunParamsFolder(const QString &value)
{
    QString v = value;
    // "/out/." loses the dot and then the slash; "/" keeps its only character because the
    // separator is chopped only from values longer than one.
    if (v.endsWith(QLatin1Char('.')))
        v.chop(1);
    if (v.size() > 1 && (v.endsWith(QLatin1Char('/')) || v.endsWith(QLatin1Char('\\'))))
        v.chop(1);
    return v;
}

TRunParamsResult ParseRunParams(const QStringList &args, const TRunParamsContext &context)
{
    TRunParamsResult r;
    r.Tools = context.Tools;
    r.Run = context.Run;
    const QString &cwd = context.CurrentDir;
    for (const QString &raw : args) {
        const QString arg = raw.trimmed();
        const QString upper = arg.toUpper();
        const auto prefix = [&upper](const char *text) { return upper.startsWith(QLatin1String(text)); };

        if (prefix("-FFMPEG=")) {
            // The value keeps its original case because it is cut from arg, not upper; a path that
            // is not an existing file is dropped without notice and the earlier tool stays.
            const QString f = absoluteIn(cwd, switchValue(arg, 8));
            if (isFile(f))
                r.Tools.ffmpeg = f;
        } else if (prefix("-FFPLAY=")) {
            const QString f = absoluteIn(cwd, switchValue(arg, 8));
            if (isFile(f))
                r.Tools.ffplay = f;
        } else if (prefix("-MEDIAINFO=")) {
            const QString f = absoluteIn(cwd, switchValue(arg, 11));
            if (isFile(f))
                r.Tools.MediaInfoDll = f;
        } else if (prefix("-TOOLS=")) {
            useToolsFolder(absoluteIn(cwd, CleanRunParamsFolder(switchValue(arg, 7))), r.Tools);
        } else if (upper == QLatin1String("-AUTOCONVERT")) {
            r.Run.bAutoConvert = true;
        } else if (upper == QLatin1String("-AUTOCLOSE")) {
            r.Run.bAutoClose = true;
        } else if (prefix("-PROFILE=")) {
            const QString name = switchValue(arg, 9);
            // "DEFAULT" in any case becomes a step of its own, ordered among the file steps around
            // it; an empty name, or one found nowhere, adds nothing.
            if (name.toUpper() == QLatin1String("DEFAULT")) {
                r.Steps << TRunStep{TRunStep::DefaultProfile, QString()};
            } else if (!name.isEmpty()) {
                const QString f = profileFile(name, {context.ProfilesDir, context.ShippedProfilesDir}, cwd);
                if (!f.isEmpty())
                    r.Steps << TRunStep{TRunStep::LoadProfile, f};
            }
        } else if (setOverwrite(upper, r.Run) || setSilent(upper, r.Run)) {
            // taken
        } else if (prefix("-OUTDIR=")) {
            // A folder relative to where the script runs, not to the program's folder.
            r.Run.OutDir = absoluteIn(cwd, CleanRunParamsFolder(switchValue(arg, 8)));
        } else if (prefix("-OUTFILE=")) {
            r.Run.OutFile = switchValue(arg, 9);
        } else {
            const QString f = absoluteIn(cwd, arg);
            if (!isFile(f)) {
                // Folders and unknown switches are ignored; a name that is not there is missing.
                if (!arg.isEmpty() && !arg.startsWith(QLatin1Char('-')) && !QFileInfo::exists(f))
                    r.MissingInputs << f;
                continue;
            }
            // The extension test ignores case, so "Jobs.LST" loads as a file list rather than
            // being added as media.
            const bool list = f.endsWith(QLatin1String(".lst"), Qt::CaseInsensitive);
            r.Steps << TRunStep{list ? TRunStep::LoadFileList : TRunStep::AddFile, f};
        }
    }
    return r;
}

std::optional<TRunHandover> RunParamsHandover(const QStringList &args, const QString &currentDir)
{
    for (const QString &a : args)
        if (a.trimmed().startsWith(QLatin1Char('-')))
            return std::nullopt;
    // The context's profile folders stay empty, which has no effect here because no -PROFILE
    // switch can be present.
    TRunParamsContext context;
    context.CurrentDir = currentDir;
    const TRunParamsResult r = ParseRunParams(args, context);
    TRunHandover h;
    // Without switches every argument reaches the file branch, so the parser yields only file and
    // list steps, and these are kept in argument order.
    for (const TRunStep &step : r.Steps)
        if (step.kind == TRunStep::AddFile || step.kind == TRunStep::LoadFileList)
            h.Files << step.path;
    h.MissingInputs = r.MissingInputs;
    return h;
}

QStringList RunParamsHelpLines()
{
    return {
        QStringLiteral("  FILE ...                  add media files to the list, checked; FILE.lst loads a file list"),
        QStringLiteral("  -FFMPEG=path              use this FFmpeg executable"),
        QStringLiteral("  -FFPLAY=path              use this FFplay executable"),
        QStringLiteral("  -MEDIAINFO=path           use this MediaInfo library"),
        QStringLiteral("  -TOOLS=folder             tools folder (FFmpeg/ffmpeg, FFmpeg/ffplay, MediaInfo/libmediainfo.so.0)"),
        QStringLiteral("  -PROFILE=name             load an encoder profile (name.ini, also from the profiles folder); DEFAULT resets all encoders"),
        QStringLiteral("  -OUTDIR=folder            output folder of an automatic conversion"),
        QStringLiteral("  -OUTFILE=name             output file name (or path) of an automatic conversion"),
        QStringLiteral("  -OVERWRITE=0|1|2          existing output: 0/FALSE/RENAME, 1/TRUE/OVERWRITE, 2/SKIP"),
        QStringLiteral("  -SILENT[=0|1|2]           1/TRUE: no progress window or questions; 2/NOERRORS: no error window either"),
        QStringLiteral("  -AUTOCONVERT              convert the checked files after start"),
        QStringLiteral("  -AUTOCLOSE                close after the conversion without saving the settings"),
        QStringLiteral("  --help                    show this help and exit"),
        QStringLiteral("  --version                 show the version and exit"),
    };
}
