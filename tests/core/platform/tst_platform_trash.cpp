// Originals to the trash: with HOME and XDG_DATA_HOME pointed at a temporary folder, a
// file lands in the freedesktop trash with its info file even when the data folder does
// not exist yet, and nothing lands in the working folder; an original that is also the
// output, or whose output is missing, is never moved.

#include "core/platform/Trash.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class TestTrash : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void movesIntoTheTrash_data();
    void movesIntoTheTrash();
    void refuses_data();
    void refuses();
    void trashPaths_data();
    void trashPaths();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_home;
    QByteArray m_xdg;
    bool m_hadXdg = false;
    QString m_cwd;
};

void TestTrash::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_home = qgetenv("HOME");
    m_hadXdg = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    m_xdg = qgetenv("XDG_DATA_HOME");
    m_cwd = QDir::currentPath();
    // The working folder is where a misdirected move would put "files/".
    QVERIFY(QDir().mkpath(m_dir->filePath("work")));
    QVERIFY(QDir::setCurrent(m_dir->filePath("work")));
}

void TestTrash::cleanup()
{
    QDir::setCurrent(m_cwd);
    qputenv("HOME", m_home);
    if (m_hadXdg)
        qputenv("XDG_DATA_HOME", m_xdg);
    else
        qunsetenv("XDG_DATA_HOME");
    m_dir.reset();
}

void TestTrash::movesIntoTheTrash_data()
{
    QTest::addColumn<QString>("xdg");          // XDG_DATA_HOME below the temporary folder; "-" unset
    QTest::addColumn<QString>("expectedRoot"); // the trash, below the temporary folder
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("moved");
    QTest::newRow("no data folder yet") << "-" << "home/.local/share/Trash" << "song.flac" << true;
    QTest::newRow("XDG_DATA_HOME not made yet") << "xdg/data" << "xdg/data/Trash" << "song.flac" << true;
    QTest::newRow("odd name") << "-" << "home/.local/share/Trash" << "-a \"b\"\nc d\xC3\xA9.flac" << true;
    QTest::newRow("same name already in the trash") << "twice" << "home/.local/share/Trash" << "song.flac" << true;
    // Qt takes a relative data folder as it stands: no trash to be had, and the file stays.
    QTest::newRow("relative XDG_DATA_HOME") << "=relative/data" << "" << "song.flac" << false;
}

void TestTrash::movesIntoTheTrash()
{
    QFETCH(QString, xdg);
    QFETCH(QString, expectedRoot);
    QFETCH(QString, name);
    QFETCH(bool, moved);
    const QString base = m_dir->path();
    QVERIFY(QDir().mkpath(base + "/home"));
    qputenv("HOME", QFile::encodeName(base + "/home"));
    if (xdg == QLatin1String("-") || xdg == QLatin1String("twice"))
        qunsetenv("XDG_DATA_HOME");
    else if (xdg.startsWith('='))
        qputenv("XDG_DATA_HOME", QFile::encodeName(xdg.mid(1)));
    else
        qputenv("XDG_DATA_HOME", QFile::encodeName(base + "/" + xdg));

    const QString input = base + "/music/" + name;
    const QString output = base + "/out/song.mp3";
    QVERIFY(writeFile(output, "converted"));
    if (xdg == QLatin1String("twice")) {
        QVERIFY(writeFile(input, "first"));
        QVERIFY(Platform::moveOriginalToTrash(input, output).Moved);
    }
    QVERIFY(writeFile(input, "original"));

    const Platform::TTrashResult r = Platform::moveOriginalToTrash(input, output);
    QVERIFY(!QFileInfo::exists(m_dir->filePath("work/files")));
    if (!moved) {
        QVERIFY(!r.Moved);
        QVERIFY(!r.Error.isEmpty());
        QVERIFY(QFileInfo::exists(input));
        QCOMPARE(QDir(m_dir->filePath("work")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
        return;
    }
    QVERIFY2(r.Moved, qPrintable(r.Error));
    QVERIFY(r.Error.isEmpty());
    QVERIFY(!QFileInfo::exists(input));
    QVERIFY(QFileInfo::exists(output));
    const QString root = QDir::cleanPath(base + "/" + expectedRoot);
    QCOMPARE(QFileInfo(r.TrashedPath).path(), root + "/files");
    QFile trashed(r.TrashedPath);
    QVERIFY(trashed.open(QIODevice::ReadOnly));
    QCOMPARE(trashed.readAll(), QByteArray("original"));
    // The info file tells the desktop where the file came from.
    QFile info(root + "/info/" + QFileInfo(r.TrashedPath).fileName() + ".trashinfo");
    QVERIFY2(info.open(QIODevice::ReadOnly), qPrintable(info.fileName()));
    const QByteArray infoText = info.readAll();
    QVERIFY(infoText.startsWith("[Trash Info]"));
    QVERIFY(infoText.contains("Path="));
    QVERIFY(Platform::pathLiesInTrash(r.TrashedPath));
    QVERIFY(!QFileInfo::exists(m_dir->filePath("work/files")));
    QCOMPARE(QFileInfo(root).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
}

void TestTrash::refuses_data()
{
    QTest::addColumn<QString>("output"); // relative to the temporary folder; "INPUT" the input itself
    QTest::addColumn<QByteArray>("outputBytes");
    QTest::newRow("output is the input") << "INPUT" << QByteArray();
    QTest::newRow("output is the input by another path") << "music/../music/./song.flac" << QByteArray();
    QTest::newRow("output is a hard link to the input") << "hardlink" << QByteArray();
    QTest::newRow("output missing") << "out/none.mp3" << QByteArray();
    QTest::newRow("output empty") << "out/empty.mp3" << QByteArray("");
    QTest::newRow("no output given") << "" << QByteArray();
}

void TestTrash::refuses()
{
    QFETCH(QString, output);
    QFETCH(QByteArray, outputBytes);
    const QString base = m_dir->path();
    qputenv("HOME", QFile::encodeName(base + "/home"));
    qunsetenv("XDG_DATA_HOME");
    const QString input = base + "/music/song.flac";
    QVERIFY(writeFile(input, "original"));
    QString out = output == QLatin1String("INPUT") ? input : output.isEmpty() ? QString() : base + "/" + output;
    if (output == QLatin1String("hardlink")) {
        QVERIFY(QDir().mkpath(base + "/out"));
        out = base + "/out/song.flac";
        QVERIFY(::link(QFile::encodeName(input).constData(), QFile::encodeName(out).constData()) == 0);
    } else if (!outputBytes.isNull()) {
        QVERIFY(writeFile(out, outputBytes));
    }
    const Platform::TTrashResult r = Platform::moveOriginalToTrash(input, out);
    QVERIFY(!r.Moved);
    QVERIFY(!r.Error.isEmpty());
    QVERIFY(r.TrashedPath.isEmpty());
    QVERIFY(QFileInfo::exists(input));
    QVERIFY(!QFileInfo::exists(base + "/home/.local/share/Trash/files/song.flac"));
}

void TestTrash::trashPaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("inTrash");
    const QString uid = QString::number(::getuid());
    QTest::newRow("home trash") << "HOME/.local/share/Trash/files/a.flac" << true;
    QTest::newRow("home trash info") << "HOME/.local/share/Trash/info/a.flac.trashinfo" << false;
    QTest::newRow("working folder files") << "HOME/work/files/a.flac" << false;
    QTest::newRow("volume trash") << "/media/stick/.Trash-" + uid + "/files/a.flac" << true;
    QTest::newRow("shared volume trash") << "/media/stick/.Trash/" + uid + "/files/a.flac" << true;
    QTest::newRow("another user's trash") << "/media/stick/.Trash-" + QString::number(::getuid() + 1) + "/files/a.flac"
                                          << false;
    QTest::newRow("a folder called Trash") << "/data/Trash/files/a.flac" << false;
    QTest::newRow("empty") << "" << false;
}

void TestTrash::trashPaths()
{
    QFETCH(QString, path);
    QFETCH(bool, inTrash);
    qputenv("HOME", QFile::encodeName(m_dir->path()));
    qunsetenv("XDG_DATA_HOME");
    path.replace("HOME", m_dir->path());
    QCOMPARE(Platform::pathLiesInTrash(path), inTrash);
}

QTEST_GUILESS_MAIN(TestTrash)
#include "tst_platform_trash.moc"
