#pragma once

// What the fuzz targets share: a property that fails loudly, and a scratch file for the
// readers that take a file name.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>

#define FUZZ_ASSERT(cond)                                                                          \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            std::fprintf(stderr, "property failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__);      \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

// The input as a file of its own (one per process, rewritten for every input).
inline QString FuzzInputFile(const QByteArray &data, const char *suffix)
{
    static const QString name = QDir::tempPath() + QStringLiteral("/wavelore-fuzz-%1%2")
                                                       .arg(QCoreApplication::applicationPid())
                                                       .arg(QString::fromLatin1(suffix));
    QFile f(name);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(data);
    return name;
}
