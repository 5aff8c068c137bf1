// "check-update": the update check of the window, printed as its result box shows it.

#include "cli/CliCommand.h"
#include "core/reports/UpdateCheck.h"
#include "core/settings/AppContext.h"

#include <QEventLoop>

namespace {

// Takes the address from --url or the settings, and the timeout from --timeout or the default.
// When the address is the off value, it prints the off result and returns 2. Otherwise it waits in
// a local event loop for the request and prints the evaluated result in the window's wording. It
// returns 0 on success, 2 otherwise, and the usage-error status for a bad timeout.
int runCheckUpdate(const TAppContext &context, const CliArgs &args)
{
    const QString address = args.isSet(QStringLiteral("url")) ? args.value(QStringLiteral("url"))
                                                               : context.AppParams.UpdateCheckUrl;
    int timeoutMs = UpdateCheck::DefaultTimeoutMs;
    if (args.isSet(QStringLiteral("timeout"))) {
        bool ok = false;
        const int seconds = args.value(QStringLiteral("timeout")).toInt(&ok);
        // A non-number, 0, or anything above 600 is a usage error.
        if (!ok || seconds < 1 || seconds > 600)
            return args.usageError(QStringLiteral("--timeout takes 1 to 600 seconds"));
        // Seconds become milliseconds: 30 gives 30000.
        timeoutMs = seconds * 1000;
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
    // The handler stores the bytes and stops the loop, so loop.exec() returns only after the
    // request has finished.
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

CliCommandRegistrar reg({
    .name = "check-update",
    .summary = "ask the update server for the latest version, as \"Check for updates...\" does; "
               "exit 0 when a version was read, 2 when not",
    .options = {
        {{"url"}, "URL", "the version file's address (default: the settings file's)"},
        {{"timeout"}, "SECONDS", "give up after this long (default 15)"},
    },
    .run = runCheckUpdate,
});

} // namespace
