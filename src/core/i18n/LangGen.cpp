// Writes the complete English language file from the built-in table, so the shipped
// English.ini always lists every key a translator has to fill.

#include "core/i18n/AppStrings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: wavelore-langgen <output file>\n");
        return 2;
    }
    const QString out = args.at(1);
    if (!QDir().mkpath(QFileInfo(out).absolutePath())) {
        std::fprintf(stderr, "wavelore-langgen: cannot create the folder of %s\n", qPrintable(out));
        return 1;
    }
    const TAppStrings strings;
    if (!strings.SaveToFile(out)) {
        std::fprintf(stderr, "wavelore-langgen: cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}
