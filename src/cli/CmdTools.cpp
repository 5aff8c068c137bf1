// "tools": where the program finds ffmpeg, ffplay, ffprobe and MediaInfo; with
// "--report" the tools report of the "Tools info" window.

#include "cli/CliCommand.h"
#include "core/reports/ToolsReport.h"
#include "core/settings/AppContext.h"

static int runTools(const TAppContext &context, const QStringList &args)
{
    const bool report = args == QStringList{QStringLiteral("--report")};
    if (!args.isEmpty() && !report) {
        cliErr(QStringLiteral("wavelore-cli tools: unknown argument \"%1\" (takes only --report)\n")
                   .arg(args.value(args.first() == QLatin1String("--report") ? 1 : 0)));
        return 1;
    }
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

static CliCommandRegistrar reg({"tools", "tools [--report]",
                                "show the tools and the settings file in use; --report describes each tool's file",
                                runTools,
                                "  --report            path, size, CRC-32, binary type and version of each tool\n"
                                "                      and of the FFmpeg libraries, as the \"Tools info\" window shows\n"});
