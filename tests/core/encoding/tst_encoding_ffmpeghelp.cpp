// The long help of the ffmpeg in use, kept as a file per ffmpeg build.

#include "TestMedia.h"

#include "core/encoding/FFmpegHelpFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

// Checks EnsureFFmpegHelpFile, which runs an ffmpeg binary for its long help and stores the text
// in a cache folder. The same binary reuses its file, and a copy with another modification time
// gets a file of its own. Each slot copies or writes an ffmpeg into its own folder under m_dir,
// calls the function, then inspects the returned FileName and Error and what lies in the cache. A
// help file shipped beside the binary takes precedence, and failures must leave the cache empty.
class TestFFmpegHelp : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void writtenOncePerBuild();
    void shippedFileWins();
    void failuresLeaveNoFile_data();
    void failuresLeaveNoFile();
    void cacheFolderFollowsXdg();

private:
    // A copy of the real ffmpeg in its own folder, with the given modification time.
    QString copyFfmpeg(const QString &folder, const QDateTime &modified);

    QTemporaryDir m_dir;
    QString m_ffmpeg;
};

void TestFFmpegHelp::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_ffmpeg = TestMedia::instance().ffmpeg();
    QVERIFY2(QFileInfo(m_ffmpeg).isExecutable(), qPrintable(m_ffmpeg));
}

// Copies the real binary behind any link and sets its modification time, which the help cache uses
// to tell builds apart. Returns an empty string when the copy fails.
QString TestFFmpegHelp::copyFfmpeg(const QString &folder, const QDateTime &modified)
{
    const QString dir = m_dir.filePath(folder);
    QDir().mkpath(dir);
    const QString exe = dir + QStringLiteral("/ffmpeg");
    // QFile::copy does not overwrite, so an earlier copy in the same folder is removed first.
    QFile::remove(exe);
    if (!QFile::copy(QFileInfo(m_ffmpeg).canonicalFilePath(), exe))
        return {};
    QFile f(exe);
    // setFileTime works only on an open file.
    f.open(QIODevice::ReadWrite);
    f.setFileTime(modified, QFileDevice::FileModificationTime);
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return exe;
}

void TestFFmpegHelp::writtenOncePerBuild()
{
    const QString cache = m_dir.filePath(QStringLiteral("cache/wavelore"));
    const QString exe = copyFfmpeg(QStringLiteral("tools"), QDateTime(QDate(2024, 3, 1), QTime(12, 0)));
    QVERIFY(!exe.isEmpty());

    const TFFmpegHelpFile first = EnsureFFmpegHelpFile(exe, cache);
    QVERIFY2(!first.FileName.isEmpty(), qPrintable(first.Error));
    QCOMPARE(QFileInfo(first.FileName).absolutePath(), cache);
    QVERIFY(QFileInfo(first.FileName).fileName().startsWith(QLatin1String("ffmpeg_HELP_long")));
    QFile f(first.FileName);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    f.close();
    // The long help, not the basic one: it lists the advanced options.
    QVERIFY(text.contains("usage: ffmpeg"));
    QVERIFY(text.contains("Advanced global options"));
    QVERIFY(!text.contains("ffmpeg version")); // the banner stays out

    // The same build reads the file it has: nothing is run or written again.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("kept\n");
    f.close();
    const TFFmpegHelpFile again = EnsureFFmpegHelpFile(exe, cache);
    QCOMPARE(again.FileName, first.FileName);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("kept\n"));
    f.close();

    // An updated ffmpeg (another modification time) gets a file of its own.
    const QString updated = copyFfmpeg(QStringLiteral("tools"), QDateTime(QDate(2025, 5, 2), QTime(8, 30)));
    const TFFmpegHelpFile fresh = EnsureFFmpegHelpFile(updated, cache);
    QVERIFY2(!fresh.FileName.isEmpty(), qPrintable(fresh.Error));
    QVERIFY(fresh.FileName != first.FileName);
    QVERIFY(QFileInfo(fresh.FileName).size() > 1000);
    // Written atomically: no temporary files stay behind.
    QCOMPARE(QDir(cache).entryList(QDir::Files).size(), 2);
}

void TestFFmpegHelp::shippedFileWins()
{
    const QString exe = copyFfmpeg(QStringLiteral("shipped"), QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
    const QString shipped = QFileInfo(exe).absolutePath() + QStringLiteral("/ffmpeg_HELP_long.txt");
    QFile f(shipped);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("shipped help\n");
    f.close();
    const QString cache = m_dir.filePath(QStringLiteral("cache-shipped"));
    QCOMPARE(EnsureFFmpegHelpFile(exe, cache).FileName, shipped);
    // When the shipped file is used, the cache folder is not even created.
    QVERIFY(!QFileInfo::exists(cache));
}

void TestFFmpegHelp::failuresLeaveNoFile_data()
{
    QTest::addColumn<QString>("tool"); // a script body, or empty for a missing tool
    QTest::newRow("missing tool") << QString();
    QTest::newRow("tool fails") << "#!/bin/sh\necho partial\nexit 3\n";
    QTest::newRow("tool prints nothing") << "#!/bin/sh\nexit 0\n";
    QTest::newRow("tool hangs") << "#!/bin/sh\nexec sleep 30\n";
}

void TestFFmpegHelp::failuresLeaveNoFile()
{
    QFETCH(QString, tool);
    // Each row gets its own folder, named from its data tag with blanks turned into dashes.
    const QString dir = m_dir.filePath(QStringLiteral("bad-%1").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
    QVERIFY(QDir().mkpath(dir));
    const QString exe = dir + QStringLiteral("/ffmpeg");
    if (!tool.isEmpty()) {
        QFile f(exe);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(tool.toUtf8());
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    const QString cache = dir + QStringLiteral("/cache");
    // Every failure kind must give no file name, an error text and an empty cache: a missing tool,
    // exit 3 after partial output, empty output, and a 30 s sleep. The same 1500 is passed for
    // every row.
    const TFFmpegHelpFile r = EnsureFFmpegHelpFile(exe, cache, 1500);
    QVERIFY(r.FileName.isEmpty());
    QVERIFY(!r.Error.isEmpty());
    QVERIFY(QDir(cache).entryList(QDir::Files).isEmpty());
}

void TestFFmpegHelp::cacheFolderFollowsXdg()
{
    const QByteArray old = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", m_dir.filePath(QStringLiteral("xdg")).toLocal8Bit());
    // The cache folder is XDG_CACHE_HOME with wavelore appended.
    QCOMPARE(FFmpegHelpCacheDir(), m_dir.filePath(QStringLiteral("xdg/wavelore")));
    qputenv("XDG_CACHE_HOME", old);
}

QTEST_GUILESS_MAIN(TestFFmpegHelp)
#include "tst_encoding_ffmpeghelp.moc"
