// "tools": where the program finds ffmpeg, ffplay, ffprobe and MediaInfo; with
// "--report" the tools report of the "Tools info" window.

#include "cli/CliCommand.h"
#include "core/reports/ToolsReport.h"
#include "core/settings/AppContext.h"

static int runTools(const TAppContext &context, const CliArgs &args)
{
    const bool report = args.isSet(QStringLiteral("report"));
    const TAppParams &p = context.AppParams;
    if (report) {
        // The window's text with the terminal's line ends.
        QString text = ToolsReport(p, 18, context.AppDir);
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        cliOut(text + QLatin1Char('\n'));
        return p.ffmpeg.isEmpty() ? 3 : 0;
    }
    const auto line = [](const char *name, const QString &path) {
        return QStringLiteral("%1 %2\n").arg(QString::fromLatin1(name).leftJustified(13), path.isEmpty() ? QStringLiteral("(not found)") : path);
    };
    cliOut(line("ffmpeg", p.ffmpeg) + line("ffplay", p.ffplay) + line("ffprobe", p.ffprobe)
           + line("MediaInfo", p.MediaInfoDll) + line("settings", p.IniName));
    return p.ffmpeg.isEmpty() ? 3 : 0;
}

static CliCommandRegistrar reg({
    .name = "tools",
    .summary = "show the tools and the settings file in use; --report describes each tool's file",
    .options = {
        {{"report"}, "",
         "path, size, CRC-32, binary type and version of each tool and of the FFmpeg libraries, "
         "as the \"Tools info\" window shows"},
    },
    .run = runTools,
});
