// Originals to the trash: with HOME and XDG_DATA_HOME pointed at a temporary folder, a
// file lands in the freedesktop trash with its info file even when the data folder does
// not exist yet, and nothing lands in the working folder; an original that is also the
// output, or whose output is missing, is never moved. The info file keeps the original
// path byte for byte; a trash that refuses writes, is full or belongs to somebody else
// ends the move at once with the original in place and the reason in the error. Cases
// where owners count run as an ordinary user; volume trashes live on a small tmpfs that
// only root can mount, and are skipped with a message otherwise.

#include "core/platform/Trash.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The account the ordinary-user cases run as when the tests run as root ("nobody").
constexpr uid_t kOtherUid = 65534;

// Makes the parent folders first and returns true only if the file opens and every byte is
// written; an empty byte array still gives an empty file, since writing zero bytes returns zero.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The path as local file-name bytes, the form the POSIX calls and the info file work with.
QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// Hidden and system entries are listed too, so dot files and dangling links count. A folder that
// does not exist gives an empty list, so an emptiness check also passes when the folder was never
// made.
QStringList entriesOf(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// lstat does not follow the link, so this is true for the link itself, even when its target is
// gone.
bool isLink(const QString &path)
{
    struct stat st {};
    return ::lstat(native(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The lines of the info file that belongs to a trashed file.
QList<QByteArray> infoLines(const QString &trashed)
{
    // The info file is found from the trashed path alone: for root/files/song.flac this opens
    // root/info/song.flac.trashinfo, two levels up and then into "info".
    QFile info(QFileInfo(QFileInfo(trashed).path()).path() + "/info/" + QFileInfo(trashed).fileName() + ".trashinfo");
    if (!info.open(QIODevice::ReadOnly))
        return {};
    // A final line break leaves an empty last element, so a three-line info file splits into four
    // parts.
    return info.readAll().split('\n');
}

QByteArray infoPath(const QString &trashed)
{
    const QList<QByteArray> lines = infoLines(trashed);
    // The second line must carry the "Path=" prefix; mid(5) drops those five characters, so
    // "Path=/m/a%20b" gives "/m/a%20b". Anything else gives an empty array.
    return lines.size() > 1 && lines.at(1).startsWith("Path=") ? lines.at(1).mid(5) : QByteArray();
}

// Succeeds only when the program ran to a normal exit with code 0; a program that cannot start,
// crashes or runs past the default wait of QProcess counts as failure.
bool runTool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    return p.waitForFinished() && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Every entry below path (and path) to uid, so an ordinary user can work there.
void giveTo(const QString &path, uid_t uid)
{
    ::lchown(native(path).constData(), uid, uid);
    // lchown, not chown, so links found on the way are changed themselves and their targets stay
    // as they are.
    QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        ::lchown(native(it.next()).constData(), uid, uid);
}

// What the helper reports on its standard output, one field a line: the state, the trashed path
// and the error.
struct THelperRun {
    // False when the helper did not start, ran out of time, exited with a nonzero code or printed
    // fewer than three lines; the other fields are then left empty.
    bool Finished = false;
    QString State; // "moved" or "kept"
    QString TrashedPath;
    QString Error;
};

// One move in a process of its own, as an ordinary user: as "nobody" under setpriv when
// the tests run as root, as the current user otherwise.
THelperRun moveAsOrdinaryUser(const QString &file, const QString &workDir)
{
    // The helper is expected beside the test executable.
    const QString helper = QCoreApplication::applicationDirPath() + "/wl_trash_helper";
    QProcess p;
    // The helper's working folder is the one the caller checks for stray entries afterwards.
    p.setWorkingDirectory(workDir);
    // Under root, setpriv switches the real and effective user and group to the other account and
    // drops the extra groups, so folder modes apply to the move as they would for anybody else.
    if (::geteuid() == 0)
        p.start("setpriv", {"--reuid=" + QString::number(kOtherUid), "--regid=" + QString::number(kOtherUid),
                            "--clear-groups", helper, file});
    else
        p.start(helper, {file});
    // Returned as it stands when the process fails, so Finished stays false.
    THelperRun run;
    // A move that never ends shows up as a failure here instead of holding up the suite.
    if (!p.waitForStarted() || !p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return run;
    }
    // A trailing line break gives an empty element after the error line, so an empty error still
    // yields three elements.
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n');
    run.Finished = p.exitCode() == 0 && lines.size() >= 3;
    if (run.Finished) {
        run.State = lines.at(0);
        run.TrashedPath = lines.at(1);
        run.Error = lines.at(2);
    }
    return run;
}

} // namespace

// QtTest runs init before and cleanup after every row of every case. Each row therefore gets a
// fresh temporary folder as its working folder, and HOME, XDG_DATA_HOME, the working folder and
// any mounts are put back afterwards.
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
    void infoKeepsThePath_data();
    void infoKeepsThePath();
    void infoContents_data();
    void infoContents();
    void unusableHomeTrash_data();
    void unusableHomeTrash();
    void asOrdinaryUser_data();
    void asOrdinaryUser();
    void accountHome_data();
    void accountHome();
    void symlinks_data();
    void symlinks();
    void volumeTrash_data();
    void volumeTrash();
    void fullVolume_data();
    void fullVolume();

private:
    QString mountTmpfs(const QString &dir, const QString &size);

    // Held by pointer so that init can make a new folder for each row and cleanup can delete it at
    // a chosen point.
    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_home;
    // Kept apart from m_home because qgetenv gives an empty array both for an unset and for an
    // empty variable, and cleanup must restore which of the two it was.
    bool m_hadHome = false;
    QByteArray m_xdg;
    bool m_hadXdg = false;
    QString m_cwd;
    // Mount points in the order they were made, for cleanup to undo.
    QStringList m_mounts;
};

void TestTrash::init()
{
    // A new folder for every row, so no trash or file from an earlier row is still there.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Saved before any case changes them with qputenv or qunsetenv.
    m_home = qgetenv("HOME");
    m_hadHome = qEnvironmentVariableIsSet("HOME");
    m_hadXdg = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    m_xdg = qgetenv("XDG_DATA_HOME");
    m_cwd = QDir::currentPath();
    // The working folder is where a misdirected move would put "files/".
    QVERIFY(QDir().mkpath(m_dir->filePath("work")));
    // From here a relative path resolves inside "work", where no entry may ever appear.
    QVERIFY(QDir::setCurrent(m_dir->filePath("work")));
}

void TestTrash::cleanup()
{
    // The working folder lies inside the temporary folder, so it is left before that folder is
    // removed.
    QDir::setCurrent(m_cwd);
    // takeLast unmounts the newest mount first, so a mount made inside another comes off before
    // the outer one.
    while (!m_mounts.isEmpty())
        runTool("umount", {m_mounts.takeLast()});
    if (m_hadHome)
        qputenv("HOME", m_home);
    else
        qunsetenv("HOME");
    if (m_hadXdg)
        qputenv("XDG_DATA_HOME", m_xdg);
    else
        qunsetenv("XDG_DATA_HOME");
    // Folders an ordinary-user case made read-only, so the temporary folder can go.
    QDirIterator it(m_dir->path(), QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    // Gives each folder owner read, write and search, so the removal can enter folders that a case
    // set to mode 0500.
    while (it.hasNext())
        QFile::setPermissions(it.next(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Deleting the temporary folder has to wait until the mounts inside it are gone and the
    // permissions are restored.
    m_dir.reset();
}

// Mounts a tmpfs of the given size on dir, unmounted again after the case; the reason to
// skip when that cannot be done.
QString TestTrash::mountTmpfs(const QString &dir, const QString &size)
{
    // Returns an empty string when the mount is in place; otherwise it returns the message the
    // case skips with.
    if (::geteuid() != 0)
        return "this case needs a volume of its own, a small tmpfs only root can mount; run the tests as root";
    // The size limit keeps the volume small, so a case can fill it; mode 0755 sets the permissions
    // of the volume's top folder.
    if (!QDir().mkpath(dir) || !runTool("mount", {"-t", "tmpfs", "-o", "size=" + size + ",mode=0755", "tmpfs", dir}))
        return "could not mount a tmpfs on " + dir + "; case skipped";
    // Recorded only after a successful mount, so cleanup never unmounts anything this case did not
    // mount.
    m_mounts << dir;
    return {};
}

void TestTrash::movesIntoTheTrash_data()
{
    QTest::addColumn<QString>("xdg");          // XDG_DATA_HOME below the temporary folder; "-" unset
    QTest::addColumn<QString>("expectedRoot"); // the trash, below the temporary folder
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("moved");
    // The data folder below HOME does not exist yet, so the move has to create the whole trash.
    QTest::newRow("no data folder yet") << "-" << "home/.local/share/Trash" << "song.flac" << true;
    QTest::newRow("XDG_DATA_HOME not made yet") << "xdg/data" << "xdg/data/Trash" << "song.flac" << true;
    // A name that starts with a dash and holds quotes, a line break, blanks and non-ASCII bytes.
    QTest::newRow("odd name") << "-" << "home/.local/share/Trash" << "-a \"b\"\nc d\xC3\xA9.flac" << true;
    // A file of the same name is trashed first, so the second move has to pick another name in
    // "files".
    QTest::newRow("same name already in the trash") << "twice" << "home/.local/share/Trash" << "song.flac" << true;
    // A relative data folder is no data folder: the one below HOME is used.
    QTest::newRow("relative XDG_DATA_HOME") << "=relative/data" << "home/.local/share/Trash" << "song.flac" << true;
    // A file stands where the data folder should be: the move must fail, and it must not fall back
    // to the working folder.
    QTest::newRow("XDG_DATA_HOME is a file") << "!blocked" << "" << "song.flac" << false;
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
    // The xdg column is a small code. "-" and "twice" unset the variable. A leading "=" sets the
    // rest as it stands, relative. A leading "!" first writes a file at that path and then points
    // the variable at it. Anything else points below the temporary folder.
    if (xdg == QLatin1String("-") || xdg == QLatin1String("twice"))
        qunsetenv("XDG_DATA_HOME");
    else if (xdg.startsWith('='))
        qputenv("XDG_DATA_HOME", QFile::encodeName(xdg.mid(1)));
    else if (xdg.startsWith('!') && writeFile(base + "/" + xdg.mid(1), "not a folder"))
        qputenv("XDG_DATA_HOME", QFile::encodeName(base + "/" + xdg.mid(1)));
    else
        qputenv("XDG_DATA_HOME", QFile::encodeName(base + "/" + xdg));

    const QString input = base + "/music/" + name;
    // The converted output must exist and have content, or the original is not moved (see the
    // refuses case).
    const QString output = base + "/out/song.mp3";
    QVERIFY(writeFile(output, "converted"));
    if (xdg == QLatin1String("twice")) {
        QVERIFY(writeFile(input, "first"));
        QVERIFY(Platform::moveOriginalToTrash(input, output).Moved);
    }
    QVERIFY(writeFile(input, "original"));

    // The move goes through the variant that first checks the output.
    const Platform::TTrashResult r = Platform::moveOriginalToTrash(input, output);
    // A trash misread as relative would show up as "files" in the working folder.
    QVERIFY(!QFileInfo::exists(m_dir->filePath("work/files")));
    if (!moved) {
        QVERIFY(!r.Moved);
        QVERIFY(!r.Error.isEmpty());
        QVERIFY(QFileInfo::exists(input));
        QCOMPARE(QDir(m_dir->filePath("work")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
        return;
    }
    // On failure the move's own error text becomes the test message.
    QVERIFY2(r.Moved, qPrintable(r.Error));
    QVERIFY(r.Error.isEmpty());
    QVERIFY(!QFileInfo::exists(input));
    QVERIFY(QFileInfo::exists(output));
    // cleanPath joins the root and the row's path without a doubled or trailing slash, so it
    // compares equal with the path the move reports.
    const QString root = QDir::cleanPath(base + "/" + expectedRoot);
    // Only the folder is compared; in the "twice" row the file name differs from the original's.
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
    // The trashed path is recognised as lying in the trash.
    QVERIFY(Platform::pathLiesInTrash(r.TrashedPath));
    QVERIFY(!QFileInfo::exists(m_dir->filePath("work/files")));
    // The trash root must grant no read access to group or others.
    QCOMPARE(QFileInfo(root).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
}

void TestTrash::refuses_data()
{
    // "" means no output is given at all; "hardlink" makes out/song.flac a hard link to the input.
    QTest::addColumn<QString>("output"); // relative to the temporary folder; "INPUT" the input itself
    QTest::addColumn<QByteArray>("outputBytes");
    // A null byte array means the output is not written, so the input is never overwritten with
    // the row's bytes.
    QTest::newRow("output is the input") << "INPUT" << QByteArray();
    // The path is not cleaned, and it leads back to the input.
    QTest::newRow("output is the input by another path") << "music/../music/./song.flac" << QByteArray();
    QTest::newRow("output is a hard link to the input") << "hardlink" << QByteArray();
    QTest::newRow("output missing") << "out/none.mp3" << QByteArray();
    // QByteArray("") is empty but not null, so this output is written as a file of zero bytes,
    // while the null rows write nothing.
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
    // The sentinel "INPUT" stands for the input's own path; an empty column stays an empty
    // QString.
    QString out = output == QLatin1String("INPUT") ? input : output.isEmpty() ? QString() : base + "/" + output;
    if (output == QLatin1String("hardlink")) {
        QVERIFY(QDir().mkpath(base + "/out"));
        out = base + "/out/song.flac";
        // A second name for the same inode, so comparing the names cannot tell the output from the
        // input.
        QVERIFY(::link(QFile::encodeName(input).constData(), QFile::encodeName(out).constData()) == 0);
    } else if (!outputBytes.isNull()) {
        QVERIFY(writeFile(out, outputBytes));
    }
    const Platform::TTrashResult r = Platform::moveOriginalToTrash(input, out);
    QVERIFY(!r.Moved);
    QVERIFY(!r.Error.isEmpty());
    QVERIFY(r.TrashedPath.isEmpty());
    QVERIFY(QFileInfo::exists(input));
    // The original's name must not appear in the home trash.
    QVERIFY(!QFileInfo::exists(base + "/home/.local/share/Trash/files/song.flac"));
}

void TestTrash::trashPaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("inTrash");
    // Volume trashes are named by the numeric user id: .Trash-<uid>, or <uid> inside a shared
    // .Trash.
    const QString uid = QString::number(::getuid());
    // "HOME" in a path is replaced by the temporary folder, which the case also makes HOME.
    QTest::newRow("home trash") << "HOME/.local/share/Trash/files/a.flac" << true;
    // Only entries under "files" count as trashed; the info folder does not.
    QTest::newRow("home trash info") << "HOME/.local/share/Trash/info/a.flac.trashinfo" << false;
    QTest::newRow("working folder files") << "HOME/work/files/a.flac" << false;
    QTest::newRow("volume trash") << "/media/stick/.Trash-" + uid + "/files/a.flac" << true;
    QTest::newRow("shared volume trash") << "/media/stick/.Trash/" + uid + "/files/a.flac" << true;
    // A uid one above the current one is some other account, whose trash is not ours.
    QTest::newRow("another user's trash") << "/media/stick/.Trash-" + QString::number(::getuid() + 1) + "/files/a.flac"
                                          << false;
    // A folder named Trash outside HOME and outside any volume trash layout does not count.
    QTest::newRow("a folder called Trash") << "/data/Trash/files/a.flac" << false;
    QTest::newRow("empty") << "" << false;
}

void TestTrash::trashPaths()
{
    QFETCH(QString, path);
    QFETCH(bool, inTrash);
    qputenv("HOME", QFile::encodeName(m_dir->path()));
    qunsetenv("XDG_DATA_HOME");
    // Every occurrence of "HOME" in the row's path is replaced with the temporary folder's path.
    path.replace("HOME", m_dir->path());
    QCOMPARE(Platform::pathLiesInTrash(path), inTrash);
}

void TestTrash::infoKeepsThePath_data()
{
    QTest::addColumn<QByteArray>("name");
    // Looks like a percent escape and must come back literally, not as a blank.
    QTest::newRow("escape-like name") << QByteArray("100%20.wav");
    QTest::newRow("percent sign") << QByteArray("100%.wav");
    QTest::newRow("blanks") << QByteArray(" a  b .wav");
    QTest::newRow("line break") << QByteArray("two\nlines.wav");
    QTest::newRow("non-ASCII") << QByteArray("d\xC3\xA9j\xC3\xA0 vu \xE2\x99\xAB.wav");
    QTest::newRow("URL characters") << QByteArray("a#b?c&d=e+f;g[1]@x.wav");
    QTest::newRow("backslash and quotes") << QByteArray("a\\b\"c'.wav");
}

void TestTrash::infoKeepsThePath()
{
    QFETCH(QByteArray, name);
    const QString base = m_dir->path();
    qputenv("HOME", native(base + "/home"));
    qunsetenv("XDG_DATA_HOME");
    // decodeName turns the row's bytes into a QString, and native() turns it back into the same
    // bytes for the comparison below.
    const QString input = base + "/music/" + QFile::decodeName(name);
    QVERIFY(writeFile(input, "original"));

    // This variant moves without checking any output.
    const Platform::TTrashResult r = Platform::moveToTrash(input);
    QVERIFY2(r.Moved, qPrintable(r.Error));
    const QList<QByteArray> lines = infoLines(r.TrashedPath);
    // Three lines and a final line break: nothing of the name may start a line of its own.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(0), QByteArray("[Trash Info]"));
    QVERIFY(lines.at(1).startsWith("Path="));
    // The Path value is percent-encoded; decoding it must give the exact bytes of the original
    // path.
    QCOMPARE(QByteArray::fromPercentEncoding(infoPath(r.TrashedPath)), native(input));
    // The deletion time is local time in this exact form, with no zone and no fractions of a
    // second.
    QVERIFY(QRegularExpression("^DeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$")
                .match(QString::fromLatin1(lines.at(2))).hasMatch());
    QCOMPARE(lines.at(3), QByteArray());
}

void TestTrash::infoContents_data()
{
    // Names the file system may hold but QString cannot: bytes that are no UTF-8.
    QTest::addColumn<QByteArray>("path");
    // The percent-encoded form expected in the Path line.
    QTest::addColumn<QByteArray>("written");
    // The '%' becomes %25, so a reader decoding the line gets "%20" back and not a blank.
    QTest::newRow("escape-like name") << QByteArray("/m/100%20.wav") << QByteArray("/m/100%2520.wav");
    // A blank becomes %20 and a line break %0A, so the name cannot break the line.
    QTest::newRow("blank and line break") << QByteArray("/m/a b\n.wav") << QByteArray("/m/a%20b%0A.wav");
    // Bytes that are not UTF-8 are encoded one by one.
    QTest::newRow("bytes that are no UTF-8") << QByteArray("/m/\xFF\xFE-\xE9.wav") << QByteArray("/m/%FF%FE-%E9.wav");
    QTest::newRow("UTF-8") << QByteArray("/m/d\xC3\xA9j\xC3\xA0.wav") << QByteArray("/m/d%C3%A9j%C3%A0.wav");
    // Unreserved characters and '/' stay as they are, and a relative path stays relative.
    QTest::newRow("relative to a volume") << QByteArray("music/x~y_z-1.wav") << QByteArray("music/x~y_z-1.wav");
}

void TestTrash::infoContents()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, written);
    // A fixed time, so the expected text is exact; single digits must come out zero-padded, a
    // minute of 5 as "05".
    const QDateTime deleted(QDate(2024, 2, 29), QTime(23, 5, 9));
    const QByteArray contents = Platform::trashInfoContents(path, deleted);
    // The whole file is compared: header, Path, DeletionDate, each line ending in a line break.
    QCOMPARE(contents, "[Trash Info]\nPath=" + written + "\nDeletionDate=2024-02-29T23:05:09\n");
    // Decoding the written form must give back the path byte for byte.
    QCOMPARE(QByteArray::fromPercentEncoding(written), path);
}

void TestTrash::unusableHomeTrash_data()
{
    // A file where a folder of the trash belongs stops root as well as anybody else.
    QTest::addColumn<QString>("blocked"); // below the data folder
    // Paths below the data folder where a plain file is written instead of a folder.
    QTest::newRow("info is a file") << "Trash/info";
    QTest::newRow("files is a file") << "Trash/files";
    QTest::newRow("Trash is a file") << "Trash";
}

void TestTrash::unusableHomeTrash()
{
    QFETCH(QString, blocked);
    const QString base = m_dir->path();
    qputenv("HOME", native(base + "/home"));
    qunsetenv("XDG_DATA_HOME");
    // The data folder below HOME when XDG_DATA_HOME is unset.
    const QString data = base + "/home/.local/share/";
    QVERIFY(writeFile(data + blocked, "in the way"));
    const QString input = base + "/music/song.flac";
    QVERIFY(writeFile(input, "original"));

    const Platform::TTrashResult r = Platform::moveToTrash(input);
    QVERIFY(!r.Moved);
    QVERIFY(r.TrashedPath.isEmpty());
    // The error names the blocked path followed by ": " and the reason.
    QVERIFY2(r.Error.contains(data + blocked + ": "), qPrintable(r.Error)); // which folder, and why
    QVERIFY(QFileInfo(input).isFile());
    // The file in the way is neither replaced nor removed.
    QVERIFY(QFileInfo(data + blocked).isFile());
    QCOMPARE(entriesOf(m_dir->filePath("work")), QStringList());
    // When the info folder did get made, no info file may be left in it.
    if (QFileInfo(data + "Trash/info").isDir())
        QCOMPARE(entriesOf(data + "Trash/info"), QStringList());
}

void TestTrash::asOrdinaryUser_data()
{
    // Mode 0500 is owner read and search, without write.
    QTest::addColumn<QString>("readOnly"); // a folder below the temporary folder, made mode 0500
    QTest::addColumn<bool>("moved");
    QTest::addColumn<QString>("inError"); // what the error must name
    QTest::newRow("everything writable") << "" << true << "";
    // The error names the info file it could not create.
    QTest::newRow("info folder read-only") << "home/.local/share/Trash/info" << false << "info/song.flac.trashinfo";
    QTest::newRow("files folder read-only") << "home/.local/share/Trash/files" << false << "music/song.flac";
    // With the data folder read-only, the trash itself cannot be created.
    QTest::newRow("data folder read-only, no trash yet") << "home/.local/share" << false << "share/Trash";
    QTest::newRow("original's folder read-only") << "music" << false << "music/song.flac";
}

void TestTrash::asOrdinaryUser()
{
    QFETCH(QString, readOnly);
    QFETCH(bool, moved);
    QFETCH(QString, inError);
    // root ignores folder modes, so without setpriv this case cannot test them.
    if (::geteuid() == 0 && QStandardPaths::findExecutable("setpriv").isEmpty())
        QSKIP("root ignores folder modes, and setpriv (util-linux) is missing to run this case as another user");
    QVERIFY(QFileInfo(QCoreApplication::applicationDirPath() + "/wl_trash_helper").isExecutable());
    const QString base = m_dir->path();
    const QString trash = base + "/home/.local/share/Trash";
    qputenv("HOME", native(base + "/home"));
    qunsetenv("XDG_DATA_HOME");
    const QString input = base + "/music/song.flac";
    QVERIFY(writeFile(input, "original"));
    // The trash folders are made beforehand, except in the row where they must be created below a
    // read-only data folder.
    if (readOnly != QLatin1String("home/.local/share"))
        QVERIFY(QDir().mkpath(trash + "/files") && QDir().mkpath(trash + "/info"));
    else
        QVERIFY(QDir().mkpath(base + "/" + readOnly));
    // Everything is handed to the other account so it owns what it has to write to, just as a user
    // owns their own home.
    if (::geteuid() == 0) {
        giveTo(base, kOtherUid);
        QVERIFY(QFile::setPermissions(base, QFile::permissions(base) | QFileDevice::ExeOther));
    }
    // The mode is set last, after giveTo, so the owner can write everywhere except in the chosen
    // folder.
    if (!readOnly.isEmpty())
        QVERIFY(QFile::setPermissions(base + "/" + readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    const THelperRun run = moveAsOrdinaryUser(input, m_dir->filePath("work"));
    QVERIFY2(run.Finished, "the move did not come to an end");
    // "moved" exactly when the row expects success, "kept" otherwise.
    QCOMPARE(run.State, moved ? QStringLiteral("moved") : QStringLiteral("kept"));
    QCOMPARE(QFileInfo::exists(input), !moved);
    QCOMPARE(entriesOf(m_dir->filePath("work")), QStringList());
    if (moved) {
        // The trash held no song.flac before, so the original's name is kept.
        QCOMPARE(run.TrashedPath, trash + "/files/song.flac");
        QVERIFY(QFileInfo(run.TrashedPath).isFile());
        return;
    }
    QVERIFY(run.TrashedPath.isEmpty());
    // The error holds the path, then ": " and the reason.
    QVERIFY2(run.Error.contains(inError + ": "), qPrintable(run.Error)); // the path, then the reason
    // A failed move leaves neither an info file nor a file in the trash.
    QCOMPARE(entriesOf(trash + "/info"), QStringList());
    QCOMPARE(entriesOf(trash + "/files"), QStringList());
}

void TestTrash::accountHome_data()
{
    QTest::addColumn<QString>("home"); // "-" unset
    // HOME values that cannot serve as a home; the account's home folder from the password
    // database is expected instead.
    QTest::newRow("HOME unset") << "-";
    QTest::newRow("HOME empty") << "";
    QTest::newRow("HOME relative") << "relative/home";
    QTest::newRow("HOME the root folder") << "/";
}

void TestTrash::accountHome()
{
    QFETCH(QString, home);
    const struct passwd *account = ::getpwuid(::getuid());
    QVERIFY(account && account->pw_dir);
    const QString accountDir = QFile::decodeName(account->pw_dir);
    // The original lies in the account's home, on the same volume as its trash.
    QTemporaryDir music(accountDir + "/.wavelore-trash-test-XXXXXX");
    if (!music.isValid())
        QSKIP(qPrintable("the account's home folder " + accountDir + " takes no files; case skipped"));
    // The name is taken from the unique temporary folder, so it cannot collide with entries
    // already in the real trash.
    const QString name = QFileInfo(music.path()).fileName() + ".flac";
    const QString input = music.filePath(name);
    QVERIFY(writeFile(input, "original"));
    if (home == QLatin1String("-"))
        qunsetenv("HOME");
    else
        qputenv("HOME", native(home));
    qunsetenv("XDG_DATA_HOME");

    const Platform::TTrashResult r = Platform::moveToTrash(input);
    const QString trash = accountDir + "/.local/share/Trash";
    // Runs even when a check below returns early, so the real trash keeps nothing from this case.
    const auto removeTrashed = qScopeGuard([&] {
        QFile::remove(trash + "/files/" + name);
        QFile::remove(trash + "/info/" + name + ".trashinfo");
    });
    // With HOME set to "/", nothing may land under the root folder.
    QVERIFY(!QFileInfo::exists("/.local/share/Trash/files/" + name));
    QVERIFY2(r.Moved, qPrintable(r.Error));
    QCOMPARE(r.TrashedPath, trash + "/files/" + name);
    // toPercentEncoding("/") keeps the slashes and encodes the rest as the info file does.
    QCOMPARE(infoPath(r.TrashedPath), QByteArray(native(input)).toPercentEncoding("/"));
    // The data home is derived from the account's home as well.
    QCOMPARE(Platform::userDataHome(), accountDir + "/.local/share");
}

void TestTrash::symlinks_data()
{
    QTest::addColumn<QByteArray>("target");
    // With the working folder at work, "../music/link.flac" names the same link.
    QTest::addColumn<bool>("byRelativePath"); // the link named relative to the working folder
    QTest::newRow("relative link") << QByteArray("song.flac") << false;
    QTest::newRow("relative link named by a relative path") << QByteArray("song.flac") << true;
    QTest::newRow("link into a parent's folder") << QByteArray("../album/track.flac") << false;
    // "ABS" stands for the absolute path of music/song.flac and is replaced in the case.
    QTest::newRow("absolute link") << QByteArray("ABS") << false;
    // The target does not exist, yet the link itself must still be moved.
    QTest::newRow("dangling link") << QByteArray("gone.flac") << false;
    QTest::newRow("link to a folder") << QByteArray("../album") << false;
}

void TestTrash::symlinks()
{
    QFETCH(QByteArray, target);
    QFETCH(bool, byRelativePath);
    const QString base = m_dir->path();
    qputenv("HOME", native(base + "/home"));
    qunsetenv("XDG_DATA_HOME");
    QVERIFY(writeFile(base + "/music/song.flac", "original"));
    QVERIFY(writeFile(base + "/album/track.flac", "track"));
    // The sentinel is replaced with an absolute target.
    if (target == "ABS")
        target = native(base + "/music/song.flac");
    const QString link = base + "/music/link.flac";
    QVERIFY(::symlink(target.constData(), native(link).constData()) == 0);

    const Platform::TTrashResult r = Platform::moveToTrash(byRelativePath ? "../music/link.flac" : link);
    QVERIFY2(r.Moved, qPrintable(r.Error));
    QVERIFY(r.Error.isEmpty());
    QVERIFY(!isLink(link));
    QVERIFY(isLink(r.TrashedPath)); // the link itself, not what it points to
    char buffer[4096] = {};
    // readlink writes no terminating zero and returns the length, so the array is built from
    // exactly that many bytes.
    QCOMPARE(QByteArray(buffer, ::readlink(native(r.TrashedPath).constData(), buffer, sizeof buffer)), target);
    // Even when the link is named by a relative path, the info file records its absolute path.
    QCOMPARE(QByteArray::fromPercentEncoding(infoPath(r.TrashedPath)), native(link));
    // The files the links point to stay in place.
    QVERIFY(QFileInfo(base + "/music/song.flac").isFile());
    QVERIFY(QFileInfo(base + "/album/track.flac").isFile());
}

void TestTrash::volumeTrash_data()
{
    QTest::addColumn<QString>("setup");    // what the volume holds before the move
    // "" means the move is refused and the original stays.
    QTest::addColumn<QString>("expected"); // the trash used below the volume; "" the original stays
    QTest::addColumn<QString>("unused");   // a trash below the volume that must stay unused
    const QString own = ".Trash-" + QString::number(::getuid());
    const QString shared = ".Trash/" + QString::number(::getuid());
    QTest::newRow("no trash yet") << "" << own << "";
    // A sticky .Trash at the top holds one folder per user.
    QTest::newRow("shared sticky .Trash") << "sticky" << shared << "";
    QTest::newRow(".Trash not sticky") << "not sticky" << own << ".Trash";
    // .Trash must be a real folder, not a link to one.
    QTest::newRow(".Trash a link to a sticky folder") << "link" << own << ".Trash";
    QTest::newRow("user's folder in .Trash owned by another") << "sticky, other owner" << own << shared;
    // The remaining rows set up an own trash that is unfit for use; none may be used.
    QTest::newRow("own trash owned by another user") << "other owner" << "" << own;
    QTest::newRow("own trash open to all") << "mode 0777" << "" << own;
    QTest::newRow("own trash a link") << "own link" << "" << own;
    QTest::newRow("own trash a file") << "own file" << "" << own;
}

void TestTrash::volumeTrash()
{
    QFETCH(QString, setup);
    QFETCH(QString, expected);
    QFETCH(QString, unused);
    const QString base = m_dir->path();
    const QString vol = base + "/vol";
    // The tmpfs gives the original a volume of its own, so its trash lives on that volume rather
    // than in HOME.
    if (const QString skip = mountTmpfs(vol, "1m"); !skip.isEmpty())
        QSKIP(qPrintable(skip));
    qputenv("HOME", native(base + "/home"));
    qunsetenv("XDG_DATA_HOME");
    const QString input = vol + "/music/song.flac";
    QVERIFY(writeFile(input, "original"));
    const QString own = vol + "/.Trash-" + QString::number(::getuid());
    const QString shared = vol + "/.Trash/" + QString::number(::getuid());
    // mkpath alone leaves the mode to the umask, so chmod sets the exact mode each row needs.
    const auto folder = [](const QString &path, mode_t mode) {
        return QDir().mkpath(path) && ::chmod(native(path).constData(), mode) == 0;
    };
    const auto otherOwner = [](const QString &path) {
        // kOtherUid + 1 is an id other than the test's own, so ownership checks fail.
        return ::chown(native(path).constData(), kOtherUid + 1, kOtherUid + 1) == 0;
    };
    if (setup.startsWith("sticky"))
        QVERIFY(folder(vol + "/.Trash", 01777));
    if (setup == "sticky, other owner")
        QVERIFY(folder(shared, 0700) && otherOwner(shared));
    if (setup == "not sticky")
        QVERIFY(folder(vol + "/.Trash", 0777));
    if (setup == "link" || setup == "own link") {
        QVERIFY(folder(vol + "/elsewhere", setup == "link" ? 01777 : 0700));
        // A relative link to "elsewhere" on the same volume: a 01777 folder when it stands as
        // .Trash, a 0700 folder when it stands as the own trash.
        QVERIFY(::symlink("elsewhere", native(setup == "link" ? vol + "/.Trash" : own).constData()) == 0);
    }
    if (setup == "other owner")
        QVERIFY(folder(own, 0700) && otherOwner(own));
    if (setup == "mode 0777")
        QVERIFY(folder(own, 0777));
    if (setup == "own file")
        QVERIFY(writeFile(own, "not a folder"));

    const Platform::TTrashResult r = Platform::moveToTrash(input);
    // Whatever the outcome, nothing lands in the working folder or in the home trash.
    QCOMPARE(entriesOf(m_dir->filePath("work")), QStringList());
    QCOMPARE(entriesOf(base + "/home/.local/share/Trash/files"), QStringList());
    // A files folder in a rejected trash would show that the move used it anyway.
    if (!unused.isEmpty()) // through a link this is the folder it points to
        QVERIFY2(!QFileInfo::exists(vol + "/" + unused + "/files"), "a trash that fails the checks was used");
    if (expected.isEmpty()) {
        QVERIFY(!r.Moved);
        // The refusal names the own trash path followed by ": ".
        QVERIFY2(r.Error.contains(own + ": "), qPrintable(r.Error));
        QVERIFY(QFileInfo(input).isFile());
        return;
    }
    QVERIFY2(r.Moved, qPrintable(r.Error));
    QCOMPARE(r.TrashedPath, vol + "/" + expected + "/files/song.flac");
    QVERIFY(!QFileInfo::exists(input));
    // On a volume the path is kept relative to its top, so it holds wherever it is mounted.
    QCOMPARE(infoPath(r.TrashedPath), QByteArray("music/song.flac"));
    struct stat st {};
    // The trash used must be a real folder, not a link, owned by the user.
    QVERIFY(::lstat(native(vol + "/" + expected).constData(), &st) == 0 && S_ISDIR(st.st_mode));
    QCOMPARE(st.st_uid, ::getuid());
    // The own trash must be mode 0700; a shared per-user folder is only checked for its owner.
    if (vol + "/" + expected == own)
        QCOMPARE(st.st_mode & 07777, mode_t(0700));
}

void TestTrash::fullVolume_data()
{
    // Whether the trash exists before the volume fills up.
    QTest::addColumn<bool>("trashReady"); // the volume's trash folders exist before it fills up
    QTest::newRow("trash folders made before") << true;
    QTest::newRow("trash folders still to make") << false;
}

void TestTrash::fullVolume()
{
    QFETCH(bool, trashReady);
    const QString base = m_dir->path();
    const QString vol = base + "/vol";
    // 64k is small enough to fill in a few writes.
    if (const QString skip = mountTmpfs(vol, "64k"); !skip.isEmpty())
        QSKIP(qPrintable(skip));
    qputenv("HOME", native(base + "/home"));
    qunsetenv("XDG_DATA_HOME");
    const QString input = vol + "/music/song.flac";
    QVERIFY(writeFile(input, "original"));
    const QString own = vol + "/.Trash-" + QString::number(::getuid());
    if (trashReady)
        QVERIFY(QDir().mkpath(own + "/files") && QDir().mkpath(own + "/info")
                && ::chmod(native(own).constData(), 0700) == 0);
    {
        // 4096-byte blocks are written until write returns zero or fails, and then the volume is
        // full.
        const int fd = ::open(native(vol + "/filler").constData(), O_WRONLY | O_CREAT, 0600);
        QVERIFY(fd >= 0);
        const QByteArray block(4096, 'x');
        while (::write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        ::close(fd);
    }

    // The move cannot create the info file or the folders it needs, so it must fail.
    const Platform::TTrashResult r = Platform::moveToTrash(input);
    QVERIFY(!r.Moved);
    QVERIFY(!r.Error.isEmpty());
    QFile original(input);
    QVERIFY(original.open(QIODevice::ReadOnly));
    // The original is still there with its content unchanged.
    QCOMPARE(original.readAll(), QByteArray("original"));
    QCOMPARE(entriesOf(own + "/info"), QStringList()); // no empty info file left behind
    QCOMPARE(entriesOf(own + "/files"), QStringList());
    QCOMPARE(entriesOf(m_dir->filePath("work")), QStringList());
}

QTEST_GUILESS_MAIN(TestTrash)
#include "tst_platform_trash.moc"
