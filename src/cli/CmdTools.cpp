// "tools": where the program finds ffmpeg, ffplay, ffprobe and MediaInfo.

#include "cli/CliCommand.h"
#include "core/settings/AppContext.h"

static int runTools(const TAppContext &context, const QStringList &args)
{
    if (!args.isEmpty()) {
        cliErr(QStringLiteral("wavelore-cli tools: takes no arguments\n"));
        return 1;
    }
    const TAppParams &p = context.AppParams;
    const auto line = [](const char *name, const QString &path) {
        return QStringLiteral("%1 %2\n").arg(QString::fromLatin1(name).leftJustified(13), path.isEmpty() ? QStringLiteral("(not found)") : path);
    };
    cliOut(line("ffmpeg", p.ffmpeg) + line("ffplay", p.ffplay) + line("ffprobe", p.ffprobe)
           + line("MediaInfo", p.MediaInfoDll) + line("settings", p.IniName));
    return p.ffmpeg.isEmpty() ? 3 : 0;
}

static CliCommandRegistrar reg({"tools", "tools", "show the tools and the settings file in use", runTools});
