// "check-update": the update check of the window, printed as its result box shows it.

#include "cli/CliCommand.h"
#include "core/reports/UpdateCheck.h"
#include "core/settings/AppContext.h"

#include <QEventLoop>

namespace {

int runCheckUpdate(const TAppContext &context, const QStringList &args)
{
    QString address = context.AppParams.UpdateCheckUrl;
    int timeoutMs = UpdateCheck::DefaultTimeoutMs;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if ((a == QLatin1String("--url") || a == QLatin1String("--timeout")) && i + 1 >= args.size()) {
            cliErr(QStringLiteral("wavelore-cli check-update: %1 needs a value\n").arg(a));
            return 1;
        }
        if (a == QLatin1String("--url")) {
            address = args.at(++i);
        } else if (a == QLatin1String("--timeout")) {
            bool ok = false;
            const int seconds = args.at(++i).toInt(&ok);
            if (!ok || seconds < 1 || seconds > 600) {
                cliErr(QStringLiteral("wavelore-cli check-update: --timeout takes 1 to 600 seconds\n"));
                return 1;
            }
            timeoutMs = seconds * 1000;
        } else {
            cliErr(QStringLiteral("wavelore-cli check-update: unknown argument: %1\n").arg(a));
            return 1;
        }
    }
    if (UpdateCheck::isOff(address)) {
        cliOut(UpdateCheck::resultText(UpdateCheck::offResult(), context.Strings) + QLatin1Char('\n'));
        return 2;
    }
    const QUrl url = UpdateCheck::requestUrl(address);
    if (!url.isValid())
        cliErr(QStringLiteral("wavelore-cli check-update: not an http or https address: %1\n").arg(address));

    TUpdateCheckRequest request;
    request.setTimeoutMs(timeoutMs);
    QByteArray response;
    QEventLoop loop;
    QObject::connect(&request, &TUpdateCheckRequest::finished, &loop, [&](const QByteArray &bytes) {
        response = bytes;
        loop.quit();
    });
    request.start(url);
    loop.exec();

    const UpdateCheck::TResult result = UpdateCheck::evaluate(response);
    cliOut(UpdateCheck::resultText(result, context.Strings) + QLatin1Char('\n'));
    return UpdateCheck::succeeded(result) ? 0 : 2;
}

CliCommandRegistrar reg({"check-update", "check-update [--url URL] [--timeout SECONDS]",
                         "ask the update server for the latest version, as \"Check for updates...\" does; "
                         "exit 0 when a version was read, 2 when not",
                         runCheckUpdate,
                         "  --url URL           the version file's address (default: the settings file's)\n"
                         "  --timeout SECONDS   give up after this long (default 15)\n"});

} // namespace
