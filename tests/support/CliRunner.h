#pragma once

// Runs the built wavelore-cli for the tests of tests/cli: exit code, standard output
// and standard error of one run. The event loop keeps turning while it waits, so a
// server of the same test thread (LocalHttpServer) still answers.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

namespace CliRunner {

struct Run {
    int exitCode = -1; // -1: did not start, did not end in time, or crashed
    QString out;
    QString err;
    QByteArray outBytes;
};

struct Options {
    QString workDir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    int timeoutMs = 120000;
};

inline QString builtCli()
{
    return qEnvironmentVariable("WAVELORE_BUILD_DIR") + QStringLiteral("/wavelore-cli");
}

// A copy of the built program in dir, so that it reads no settings of the build; empty on failure.
inline QString copyCli(const QString &dir)
{
    const QString copy = QDir(dir).filePath(QStringLiteral("wavelore-cli"));
    return QFile::copy(builtCli(), copy) ? copy : QString();
}

inline Run run(const QString &program, const QStringList &args, const Options &options = {})
{
    Run r;
    QProcess p;
    p.setProcessEnvironment(options.env);
    if (!options.workDir.isEmpty())
        p.setWorkingDirectory(options.workDir);
    p.start(program, args);
    if (!p.waitForStarted(10000)) {
        r.err = QStringLiteral("did not start: ") + p.errorString();
        return r;
    }
    QElapsedTimer clock;
    clock.start();
    while (p.state() != QProcess::NotRunning && clock.elapsed() < options.timeoutMs)
        QTest::qWait(10);
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished(3000);
        r.err = QStringLiteral("did not end in time");
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.outBytes = p.readAllStandardOutput();
    r.out = QString::fromLocal8Bit(r.outBytes);
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

} // namespace CliRunner
