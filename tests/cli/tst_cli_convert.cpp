// "wavelore-cli convert": the lines it prints, its exit codes, scripts, folders and list
// files, and an interrupt in the middle of a file.

#include "CliRunner.h"
#include "TestFiles.h"
#include "TestMedia.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonObject>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Returns true only when the file opened and every byte was written, so a short write counts as a
// failure; opening write-only replaces whatever the file held before.
bool writeFile(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QStringList hiddenParts(const QString &dir)
{
    // Lists the files in dir whose names contain ".wavelore-", and only at that level;
    // QDir::Hidden is in the filter so names starting with a dot are listed too.
    // interruptStopsCleanly uses it first to see that a file is being written and then to check
    // that none is left behind.
    return QDir(dir).entryList(QStringList{QStringLiteral("*.wavelore-*")}, QDir::Files | QDir::Hidden);
}

// A name as a status line writes it.
QString field(const QString &name)
{
    // Backslashes are doubled first, so the backslashes that the later steps add are not doubled
    // again. For example, a name holding a tab turns into the two characters backslash and t; done
    // in the other order, that backslash would be doubled as well and give three characters.
    QString s = name;
    s.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    s.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    s.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    s.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    return s;
}

// Every file below dir with its bytes, to tell that nothing changed.
QMap<QString, QByteArray> snapshot(const QString &dir)
{
    // The map is keyed by the full path returned by the iterator and kept sorted, so two snapshots
    // compare equal only when the same paths hold the same bytes, whatever order they were found
    // in.
    QMap<QString, QByteArray> files;
    // Hidden and System are in the filter so dot files and special entries below dir are counted
    // too, and Subdirectories makes the walk go through every level.
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        files.insert(f, ReadBytes(f));
    }
    return files;
}

double seconds(const QString &file)
{
    // The probe's "format.duration" value is read as a string and then parsed. When the file is
    // missing or the key is absent, the empty string parses to 0, so a check such as
    // qAbs(seconds(f) - 1.0) < 0.1 fails instead of passing by accident.
    return TestMedia::instance().probe(file).value(QStringLiteral("format")).toObject().value(QStringLiteral("duration"))
        .toString().toDouble();
}

// Every path below dir whose name begins with text.
QStringList findNamed(const QString &dir, const QString &text)
{
    QStringList found;
    // AllEntries together with Hidden and System matches folders, dot files and special entries as
    // well as plain files. NoDotAndDotDot keeps "." and ".." out of the walk.
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        // Only the last part of each path is compared, so a folder on the way whose name begins
        // with text does not match the files inside it.
        if (QFileInfo(f).fileName().startsWith(text))
            found << f;
    }
    return found;
}

} // namespace

// QtTest runs each private slot as one test, in the order they are declared. A slot ending in
// _data fills the rows that the slot of the same name reads back with QFETCH. Every test runs the
// built program as a child process in a fresh QTemporaryDir and checks its stdout lines, stderr,
// exit code and the files it leaves behind.
class TestCliConvert : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void help();
    void usageErrors_data();
    void usageErrors();
    void convertsAndPrintsLines();
    void optionSpellings_data();
    void optionSpellings();
    void policies_data();
    void policies();
    void failedFileGivesExit2();
    void ffmpegMissingGivesExit3();
    void foldersAndListFiles();
    void writesScript_data();
    void writesScript();
    void scriptNeverReplacesOtherFiles_data();
    void scriptNeverReplacesOtherFiles();
    void scriptLinesRunOneByOne_data();
    void scriptLinesRunOneByOne();
    void everyInputGetsOneLine_data();
    void everyInputGetsOneLine();
    void cueSheetNamingItself_data();
    void cueSheetNamingItself();
    void statusLinesStayOneLine_data();
    void statusLinesStayOneLine();
    void closedOutputKeepsConverting();
    void interruptStopsCleanly();
    void neverReplacesAnotherInput_data();
    void neverReplacesAnotherInput();
    void renamedWhenOutputWouldBeInput_data();
    void renamedWhenOutputWouldBeInput();
    void updateRunsChangeNothing_data();
    void updateRunsChangeNothing();

private:
    using Run = CliRunner::Run;
    // Runs the "convert" subcommand with args appended. The environment defaults to the test's
    // own, and ffmpegMissingGivesExit3 passes a changed PATH instead.
    Run run(const QStringList &args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment()) const;
    // A shell command line in dir, with "$0" the program.
    Run shell(const QString &dir, const QString &command, const QString &program = QString()) const;
    // Copies the 1-s tone, or the 20-s tone when longOne is set, to dir/name and returns the new
    // path. It returns an empty string when the copy fails, for example because a file of that
    // name is already there, since QFile::copy does not replace an existing file.
    QString copyWav(const QString &dir, const QString &name, bool longOne = false) const;

    // Path of the built program; initTestCase checks that it is executable.
    QString m_cli;
    // A 1-second, two-channel 440 Hz WAV made once in initTestCase; most tests copy it to get an
    // input.
    QString m_wav1;
    // The 20-second version, used where a conversion must still be running when the test acts on
    // it.
    QString m_wav20;
};

void TestCliConvert::initTestCase()
{
    // If any check in initTestCase fails, QtTest runs none of the test functions, so missing media
    // or a missing program stops the whole suite.
    m_cli = CliRunner::builtCli();
    QVERIFY2(QFileInfo(m_cli).isExecutable(), qPrintable(m_cli));
    TestMedia &m = TestMedia::instance();
    m_wav1 = m.make(QStringLiteral("cli-1s.wav"), {"-f", "lavfi", "-i", "sine=frequency=440:duration=1", "-ac", "2"});
    m_wav20 = m.make(QStringLiteral("cli-20s.wav"), {"-f", "lavfi", "-i", "sine=frequency=440:duration=20", "-ac", "2"});
    QVERIFY2(!m_wav1.isEmpty() && !m_wav20.isEmpty(), qPrintable(m.errorText()));
}

TestCliConvert::Run TestCliConvert::run(const QStringList &args, const QProcessEnvironment &env) const
{
    // The empty first field leaves the working folder unset, so relative paths given in args would
    // resolve against the test process's folder rather than a temporary one.
    return CliRunner::run(m_cli, QStringList{QStringLiteral("convert")} + args, {QString(), env});
}

TestCliConvert::Run TestCliConvert::shell(const QString &dir, const QString &command, const QString &program) const
{
    // With sh -c, the argument after the command string becomes $0, so command lines run the
    // program as "$0". The command runs inside dir.
    return CliRunner::run(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command, program.isEmpty() ? m_cli : program},
                          {dir, QProcessEnvironment::systemEnvironment(), 180000});
}

QString TestCliConvert::copyWav(const QString &dir, const QString &name, bool longOne) const
{
    const QString target = QDir(dir).filePath(name);
    // QFile::copy returns false when target already exists, so two inputs with the same name in
    // one folder show up as an empty path.
    return QFile::copy(longOne ? m_wav20 : m_wav1, target) ? target : QString();
}

void TestCliConvert::help()
{
    // The help has to go to stdout and exit with 0, unlike usage errors, which go to stderr and
    // exit with 1.
    const Run r = run({QStringLiteral("--help")});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.out.startsWith(QLatin1String("Usage: wavelore-cli convert")));
    // Scripts read the words and the exit statuses: the help names them all.
    for (const char *word : {"Done", "OK - Renamed", "OK - Overwritten", "Skipped", "Error (N)", "Aborted", "Missing",
                             "Duplicate", "Unsupported", "\\t, \\n, \\r and \\\\"})
        QVERIFY2(r.out.contains(QLatin1String(word)), word);
    // Each status number must start a line after two spaces. Matching "\n  0 " keeps, for example,
    // the "0" inside "130" from counting as status 0.
    for (const char *status : {"  0 ", "  1 ", "  2 ", "  3 ", "  130 "})
        QVERIFY2(r.out.contains(QLatin1String("\n") + QLatin1String(status)), status);
}

void TestCliConvert::usageErrors_data()
{
    // The two placeholders are replaced in usageErrors after the copies are made. The rows cover
    // bad values, missing values, conflicting output options, a missing profile, and a value given
    // to a switch.
    QTest::addColumn<QStringList>("args"); // {A} and {B} are two existing wav files
    QTest::newRow("no input") << QStringList{};
    QTest::newRow("unknown option") << QStringList{"--fast", "{A}"};
    QTest::newRow("jobs 0") << QStringList{"--jobs", "0", "{A}"};
    QTest::newRow("jobs text") << QStringList{"--jobs", "many", "{A}"};
    QTest::newRow("bad policy") << QStringList{"--if-exists", "ask", "{A}"};
    QTest::newRow("output for two inputs") << QStringList{"--output", "x.mp3", "{A}", "{B}"};
    QTest::newRow("output and output-dir") << QStringList{"--output", "x.mp3", "--output-dir", "d", "{A}"};
    QTest::newRow("missing profile") << QStringList{"--profile", "/no/such/profile.ini", "{A}"};
    QTest::newRow("-j 0") << QStringList{"-j", "0", "{A}"};
    QTest::newRow("--jobs=0") << QStringList{"--jobs=0", "{A}"};
    // The option comes last, after the input, so nothing follows it to serve as its value.
    QTest::newRow("--jobs without value") << QStringList{"{A}", "--jobs"};
    QTest::newRow("-o without value") << QStringList{"{A}", "-o"};
    QTest::newRow("--if-exists=ask") << QStringList{"--if-exists=ask", "{A}"};
    QTest::newRow("value for a switch") << QStringList{"--keep-dates=yes", "{A}"};
    QTest::newRow("-o and --output") << QStringList{"-o", "d", "--output=x.mp3", "{A}"};
}

// Every row has to be refused before any work starts: exit 1, nothing on stdout, a message on
// stderr, and the folder holding just the two copies.
void TestCliConvert::usageErrors()
{
    QFETCH(QStringList, args);
    QTemporaryDir dir;
    const QString a = copyWav(dir.path(), QStringLiteral("a.wav"));
    const QString b = copyWav(dir.path(), QStringLiteral("b.wav"));
    args.replaceInStrings(QStringLiteral("{A}"), a);
    args.replaceInStrings(QStringLiteral("{B}"), b);
    const Run r = run(args);
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.out.isEmpty());
    QVERIFY(r.err.contains(QLatin1String("Usage: wavelore-cli convert")) || r.err.contains(QLatin1String("convert:")));
    // Hidden is in the filter so a leftover dot-named part file or script would also make this
    // comparison fail.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"a.wav", "b.wav"}));
}

void TestCliConvert::convertsAndPrintsLines()
{
    // "new/out" does not exist beforehand, so the program has to create the output folder with its
    // parents. The input "b c.wav" checks that a space survives into the output name.
    QTemporaryDir dir;
    const QString a = copyWav(dir.path(), QStringLiteral("a.wav"));
    const QString b = copyWav(dir.path(), QStringLiteral("b c.wav"));
    const QString outDir = dir.filePath(QStringLiteral("new/out"));
    const Run r = run({QStringLiteral("--jobs"), QStringLiteral("2"), QStringLiteral("--output-dir"), outDir, a, b});
    QCOMPARE(r.exitCode, 0);
    // Each line is status word, tab, input path, tab, output path. The output is the input's base
    // name with ".mp3" in the output folder.
    QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines.sort(); // finished in any order with two jobs
    QCOMPARE(lines, (QStringList{QStringLiteral("Done\t%1\t%2/a.mp3").arg(a, outDir),
                                 QStringLiteral("Done\t%1\t%2/b c.mp3").arg(b, outDir)}));
    // A size above 1000 bytes tells a real encoded file apart from an empty or placeholder file.
    QVERIFY(QFileInfo(outDir + QStringLiteral("/a.mp3")).size() > 1000);

    const QString single = dir.filePath(QStringLiteral("single.mp3"));
    // --output names the output file exactly, so with one input the output is single.mp3 and not
    // a.mp3.
    const Run one = run({QStringLiteral("--output"), single, a});
    QCOMPARE(one.exitCode, 0);
    QCOMPARE(one.out, QStringLiteral("Done\t%1\t%2\n").arg(a, single));
}

// Every way of writing the same options gives the same run.
void TestCliConvert::optionSpellings_data()
{
    // Rows without {IN} get the input appended at the end. The status and output columns expect
    // the default policy, rename, whenever a row gives no --if-exists.
    QTest::addColumn<QStringList>("args"); // {OUT} is a folder that holds an earlier a.mp3
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("output");
    QTest::newRow("long, blank") << QStringList{"--jobs", "1", "--output-dir", "{OUT}", "--if-exists", "skip"} << "Skipped"
                                 << "a.mp3";
    QTest::newRow("long, =") << QStringList{"--jobs=1", "--output-dir={OUT}", "--if-exists=skip"} << "Skipped" << "a.mp3";
    // No --if-exists here, so the existing a.mp3 is kept and the new file takes the first numbered
    // name, a_001.mp3.
    QTest::newRow("short, blank") << QStringList{"-j", "1", "-o", "{OUT}"} << "OK - Renamed" << "a_001.mp3";
    QTest::newRow("short, joined") << QStringList{"-j1", "-o{OUT}", "--if-exists=overwrite"} << "OK - Overwritten"
                                   << "a.mp3";
    // "--jobs=auto" is accepted as a value, and options may come after the input.
    QTest::newRow("options after the input") << QStringList{"{IN}", "-o", "{OUT}", "--jobs=auto"} << "OK - Renamed"
                                             << "a_001.mp3";
}

void TestCliConvert::optionSpellings()
{
    QFETCH(QStringList, args);
    QFETCH(QString, status);
    QFETCH(QString, output);
    QTemporaryDir dir;
    const QString a = copyWav(dir.path(), QStringLiteral("a.wav"));
    const QString outDir = dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(outDir));
    // The 7-byte text "earlier" stands in for an output from a previous run; comparing its bytes
    // later tells whether it was kept or replaced.
    QVERIFY(writeFile(outDir + QStringLiteral("/a.mp3"), "earlier"));
    args.replaceInStrings(QStringLiteral("{OUT}"), outDir);
    if (!args.contains(QStringLiteral("{IN}")))
        args << QStringLiteral("{IN}");
    args.replaceInStrings(QStringLiteral("{IN}"), a);
    const Run r = run(args);
    QCOMPARE(r.err, QString());
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QStringLiteral("%1\t%2\t%3/%4\n").arg(status, a, outDir, output));
    // The old bytes survive with skip and with rename, and only overwrite replaces them.
    const bool kept = status == QLatin1String("Skipped") || status == QLatin1String("OK - Renamed");
    QCOMPARE(ReadBytes(outDir + QStringLiteral("/a.mp3")) == "earlier", kept);
    // A skipped row writes nothing, and its named output is the 7-byte text file, whose duration
    // reads as 0, so the length check applies only when something was converted.
    QVERIFY(qAbs(seconds(outDir + QLatin1Char('/') + output) - 1.0) < 0.1 || status == QLatin1String("Skipped"));
}

void TestCliConvert::policies_data()
{
    QTest::addColumn<QString>("policy");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("replaced");
    // An empty policy leaves --if-exists out, so this row shows what the default does.
    QTest::newRow("default renames") << "" << "OK - Renamed" << "a_001.mp3" << false;
    QTest::newRow("overwrite") << "overwrite" << "OK - Overwritten" << "a.mp3" << true;
    QTest::newRow("skip") << "skip" << "Skipped" << "a.mp3" << false;
}

void TestCliConvert::policies()
{
    QFETCH(QString, policy);
    QFETCH(QString, status);
    QFETCH(QString, output);
    QFETCH(bool, replaced);
    QTemporaryDir dir;
    const QString a = copyWav(dir.path(), QStringLiteral("a.wav"));
    const QString existing = dir.filePath(QStringLiteral("a.mp3"));
    QVERIFY(writeFile(existing, "earlier"));
    QStringList args;
    if (!policy.isEmpty())
        args << QStringLiteral("--if-exists") << policy;
    const Run r = run(args << a);
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QStringLiteral("%1\t%2\t%3\n").arg(status, a, dir.filePath(output)));
    // The earlier file is 7 bytes, so a size above 1000 shows that an encoded MP3 replaced it.
    QCOMPARE(QFileInfo(existing).size() > 1000, replaced);
}

void TestCliConvert::failedFileGivesExit2()
{
    QTemporaryDir dir;
    const QString a = copyWav(dir.path(), QStringLiteral("a.wav"));
    const QString bad = dir.filePath(QStringLiteral("bad.wav"));
    // 5000 'q' bytes with a .wav name give an input that exists but cannot be decoded.
    QVERIFY(writeFile(bad, QByteArray(5000, 'q')));
    const QString c = copyWav(dir.path(), QStringLiteral("c.wav"));
    // One job keeps the lines in input order, so they can be checked by position: a, then bad,
    // then c.
    const Run r = run({QStringLiteral("--jobs"), QStringLiteral("1"), a, bad, c});
    QCOMPARE(r.exitCode, 2);
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), QStringLiteral("Done\t%1\t%2").arg(a, dir.filePath(QStringLiteral("a.mp3"))));
    // The error line carries a nonzero number in parentheses, which may be negative; zero or a
    // leading zero does not match.
    QVERIFY(QRegularExpression(QStringLiteral("^Error \\(-?[1-9][0-9]*\\)\t")).match(lines.at(1)).hasMatch());
    QVERIFY(lines.at(1).contains(bad));
    // A failed file does not stop the batch: c.wav after it is still converted, and the run ends
    // with exit 2.
    QCOMPARE(lines.at(2), QStringLiteral("Done\t%1\t%2").arg(c, dir.filePath(QStringLiteral("c.mp3"))));
    // Besides the status line, stderr carries a numbered error report that includes the exit code.
    QVERIFY(r.err.contains(QLatin1String("Error # 1\n----------\n")));
    QVERIFY(r.err.contains(QLatin1String("ExitCode: ")));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("bad.mp3"))));
}

void TestCliConvert::ffmpegMissingGivesExit3()
{
    QTemporaryDir dir;
    const QString a = copyWav(dir.path(), QStringLiteral("a.wav"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The empty temporary folder becomes the only search path, so FFmpeg cannot be found through
    // PATH.
    env.insert(QStringLiteral("PATH"), dir.path()); // nothing to run there
    const Run r = run({a}, env);
    // The run happens first and its result is thrown away when a bundled FFmpeg sits under
    // WAVELORE_BUILD_DIR, because the program would find that copy and convert normally.
    if (QFileInfo::exists(qEnvironmentVariable("WAVELORE_BUILD_DIR") + QStringLiteral("/tools/FFmpeg/ffmpeg")))
        QSKIP("a bundled FFmpeg is beside the program");
    // Exit 3 with nothing on stdout: no input gets a status line when FFmpeg is not found.
    QCOMPARE(r.exitCode, 3);
    QVERIFY(r.out.isEmpty());
    QVERIFY(r.err.contains(QLatin1String("FFmpeg")));
}

void TestCliConvert::foldersAndListFiles()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("in/sub")));
    const QString a = copyWav(dir.filePath(QStringLiteral("in")), QStringLiteral("a.wav"));
    const QString b = copyWav(dir.filePath(QStringLiteral("in/sub")), QStringLiteral("b.wav"));
    // notes.txt is inside the folder input but is not media, so it must produce no line. The
    // checks below expect exactly three inputs.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("in/notes.txt")), "not media"));
    const QString listed = copyWav(dir.path(), QStringLiteral("listed.wav"));
    const QString lst = dir.filePath(QStringLiteral("files.lst"));
    // The list file ends its line with CR LF. If the CR were kept as part of the name, listed.wav
    // would not be found.
    QVERIFY(writeFile(lst, listed.toUtf8() + "\r\n"));
    const QString outDir = dir.filePath(QStringLiteral("out"));
    const Run r = run({QStringLiteral("--output-dir"), outDir, dir.filePath(QStringLiteral("in")), lst});
    QCOMPARE(r.exitCode, 0);
    QStringList inputs;
    for (const QString &l : r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        inputs << l.section(QLatin1Char('\t'), 1, 1);
    inputs.sort();
    QStringList expected{a, b, listed};
    expected.sort();
    QCOMPARE(inputs, expected);
    // Without --keep-tree, b.wav from in/sub lands directly in out, next to the others.
    QCOMPARE(QDir(outDir).entryList(QDir::Files, QDir::Name), (QStringList{"a.mp3", "b.mp3", "listed.mp3"}));
}

void TestCliConvert::writesScript_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("sh") << "job.sh" << "#!/bin/sh";
    // The first line is cut at '\n', so a script with CR LF line ends keeps the '\r' at the end of
    // that line.
    QTest::newRow("bat") << "job.bat" << "@echo off\r";
}

void TestCliConvert::writesScript()
{
    QFETCH(QString, name);
    QFETCH(QString, firstLine);
    QTemporaryDir dir;
    const QString a = copyWav(dir.path(), QStringLiteral("a.wav"));
    const QString script = dir.filePath(name);
    // --script writes a script instead of converting: no stdout lines and no a.mp3. The script
    // names the input and holds the text " file 1 ".
    const Run r = run({QStringLiteral("--script"), script, a});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.out.isEmpty());
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("a.mp3"))));
    QFile f(script);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    QCOMPARE(text.section(QLatin1Char('\n'), 0, 0), firstLine);
    QVERIFY(text.contains(QStringLiteral(" file 1 ")));
    QVERIFY(text.contains(a));
}

void TestCliConvert::scriptNeverReplacesOtherFiles_data()
{
    // Each row points --script at a file that must not be replaced. Only the last row, a file
    // marked as an earlier Wavelore script, may be written over, and it ends with exit 0.
    QTest::addColumn<QString>("script"); // {A} and {B} are wav files, {L} a link to {A}
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QByteArray>("notes"); // written to notes.sh first, when not empty
    QTest::addColumn<int>("exitCode");
    // As after a shell glob such as *.wav, the first matching name, a.wav, lands in the --script
    // slot and b.wav is the only input.
    QTest::newRow("the first name of a glob") << "{A}" << QStringList{"{B}"} << QByteArray() << 1;
    QTest::newRow("one of the inputs") << "{B}" << QStringList{"{A}", "{B}"} << QByteArray() << 1;
    QTest::newRow("a link to an input") << "{L}" << QStringList{"{A}"} << QByteArray() << 1;
    // notes.sh holds shell text without the Wavelore marker line, so it counts as someone else's
    // file.
    QTest::newRow("a script of someone else") << "notes.sh" << QStringList{"{A}"} << QByteArray("#!/bin/sh\nmake\n") << 1;
    QTest::newRow("a Wavelore script from before")
        << "notes.sh" << QStringList{"{A}"} << QByteArray("#!/bin/sh\n# Wavelore batch: old\n") << 0;
}

void TestCliConvert::scriptNeverReplacesOtherFiles()
{
    QFETCH(QString, script);
    QFETCH(QStringList, inputs);
    QFETCH(QByteArray, notes);
    QFETCH(int, exitCode);
    QTemporaryDir dir;
    const QString a = copyWav(dir.path(), QStringLiteral("a.wav"));
    const QString b = copyWav(dir.path(), QStringLiteral("b.wav"));
    const QString link = dir.filePath(QStringLiteral("link.wav"));
    QVERIFY(QFile::link(a, link));
    if (!notes.isEmpty())
        QVERIFY(writeFile(dir.filePath(QStringLiteral("notes.sh")), notes));
    const auto expand = [&](QString s) {
        return s.replace(QStringLiteral("{A}"), a).replace(QStringLiteral("{B}"), b).replace(QStringLiteral("{L}"), link);
    };
    script = expand(script);
    // run() sets no working folder, so a relative script name is made absolute inside the
    // temporary folder; otherwise it would land wherever the test process was started.
    if (QFileInfo(script).isRelative())
        script = dir.filePath(script);
    QStringList args{QStringLiteral("--script"), script};
    for (const QString &in : std::as_const(inputs))
        args << expand(in);
    // Taken after all setup, so any file the refused run creates or changes, including the link,
    // shows up as a difference.
    const QMap<QString, QByteArray> before = snapshot(dir.path());

    const Run r = run(args);
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY(r.out.isEmpty());
    if (exitCode == 0) {
        // The marked old script was replaced by a new one naming the input.
        QVERIFY(ReadBytes(script).contains(a.toUtf8()));
        return;
    }
    // A refusal names the path it will not write and leaves every file below dir byte for byte as
    // it was.
    QVERIFY2(r.err.contains(QLatin1String("will not write")) && r.err.contains(script), qPrintable(r.err));
    QCOMPARE(snapshot(dir.path()), before);
}

void TestCliConvert::scriptLinesRunOneByOne_data()
{
    // Each row is a shell command run in the test folder. The first two feed the lines of
    // commands.txt to a runner; the last runs the whole script with sh.
    QTest::addColumn<QString>("runner"); // run in the folder of batch.sh; commands.txt holds its command lines
    QTest::newRow("GNU parallel, as the README shows") << "parallel --joblog batch.log < commands.txt";
    // Each line of commands.txt becomes one "sh -c" command, two at a time.
    QTest::newRow("xargs, one line each") << "xargs -d '\\n' -n 1 -P 2 sh -c < commands.txt";
    QTest::newRow("the script itself") << "sh ./batch.sh";
}

void TestCliConvert::scriptLinesRunOneByOne()
{
    QFETCH(QString, runner);
    QTemporaryDir dir;
    // Each name holds text that a shell, parallel or printf would read specially: command
    // substitution, backquotes, a leading dash, non-ASCII letters, a line feed, a tab and double
    // quotes, a carriage return, and the replacement strings {} and {.} and %s. If any name text
    // ran as shell code, a PWN_ file would appear.
    const QStringList names{QStringLiteral("it's $(touch PWN_SUB) `touch PWN_BQ`.wav"),
                            QStringLiteral("-dash.wav"),
                            QStringLiteral("é ü 日本.wav"),
                            QStringLiteral("nl\ntouch PWN_NL\n.wav"),
                            QStringLiteral("tab\tand \"double\".wav"),
                            QStringLiteral("cr\rtouch PWN_CR\r.wav"),
                            QStringLiteral("{} {.} %s.wav")};
    QStringList inputs;
    for (const QString &n : names) {
        inputs << copyWav(dir.path(), n);
        QVERIFY(!inputs.last().isEmpty());
    }
    // The output folder's own name holds single quotes and a line feed, so the script has to quote
    // it as well.
    const QString outDir = dir.filePath(QStringLiteral("out 'dir'\nx"));
    const Run made = run(QStringList{QStringLiteral("--script"), dir.filePath(QStringLiteral("batch.sh")),
                                     QStringLiteral("--output-dir"), outDir} + inputs);
    QCOMPARE(made.exitCode, 0);
    // The command lines, picked as the README does.
    const Run picked = shell(dir.path(), QStringLiteral("grep -v -e '^#' -e '^$' batch.sh > commands.txt"));
    QCOMPARE(picked.exitCode, 0);
    QCOMPARE(ReadBytes(dir.filePath(QStringLiteral("commands.txt"))).count('\n'), qsizetype(names.size()));
    // The script run above already made the folder; removing it checks that each command line
    // creates the folder itself.
    QDir(outDir).removeRecursively(); // the lines make it themselves

    const Run ran = shell(dir.path(), runner);
    QVERIFY2(ran.exitCode == 0, qPrintable(ran.out + ran.err));
    for (const QString &n : names) {
        // The expected output is the name minus its last suffix plus ".mp3", for example "{} {.}
        // %s.wav" gives "{} {.} %s.mp3". Each output must last about one second.
        const QString out = outDir + QLatin1Char('/') + QFileInfo(n).completeBaseName() + QStringLiteral(".mp3");
        QVERIFY2(qAbs(seconds(out) - 1.0) < 0.1, qPrintable(out));
    }
    // Exactly one file per input, hidden ones included, so no stray or extra output is left.
    QCOMPARE(QDir(outDir).entryList(QDir::Files | QDir::Hidden).size(), names.size());
    QCOMPARE(findNamed(dir.path(), QStringLiteral("PWN")), QStringList());
    if (runner.startsWith(QLatin1String("parallel"))) {
        // One job per input, each ended well.
        const QStringList log = QString::fromUtf8(ReadBytes(dir.filePath(QStringLiteral("batch.log"))))
                                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The GNU parallel job log has a header line and then one line per job. Its seventh
        // tab-separated column is the job's exit value, which has to be 0 for each job.
        QCOMPARE(log.size(), names.size() + 1);
        for (const QString &l : log.mid(1))
            QCOMPARE(l.section(QLatin1Char('\t'), 6, 6), QStringLiteral("0"));
    }
}

void TestCliConvert::everyInputGetsOneLine_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("word");
    // The expected input field of the one line this input gets. A name that is not UTF-8 is shown
    // with \x and two hex digits per byte that cannot be decoded.
    QTest::addColumn<QString>("shown"); // the input field, {D} the folder
    QTest::newRow("missing file") << "missing" << "Missing" << "{D}/no such.wav";
    QTest::newRow("link to nothing") << "dangling" << "Missing" << "{D}/dangling.wav";
    QTest::newRow("a link to another input") << "link" << "Duplicate" << "{D}/link.wav";
    // good.wav is passed twice, so the second mention gets the Duplicate line, showing the same
    // path.
    QTest::newRow("the same name twice") << "twice" << "Duplicate" << "{D}/good.wav";
    QTest::newRow("a name that is not UTF-8") << "bad name" << "Unsupported" << "{D}/bad\\xFF.wav";
    QTest::newRow("a FIFO") << "fifo" << "Unsupported" << "{D}/pipe.wav";
    QTest::newRow("not media") << "text" << "Unsupported" << "{D}/notes.txt";
    QTest::newRow("a folder with nothing to convert") << "empty folder" << "Unsupported" << "{D}/empty";
    QTest::newRow("a folder with a name that is not UTF-8")
        << "bad name in folder" << "Unsupported" << "{D}/folder/bad\\xFE\\xFF.wav";
    QTest::newRow("a list naming a missing file") << "list" << "Missing" << "{D}/gone.wav";
}

// Each row adds one problem input next to good.wav. The run must convert good.wav, print exactly
// one line for the problem input with an empty output field, explain it on stderr, and exit with
// 2.
void TestCliConvert::everyInputGetsOneLine()
{
    QFETCH(QString, kind);
    QFETCH(QString, word);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    const QString d = dir.path();
    const QString good = copyWav(d, QStringLiteral("good.wav"));
    const QByteArray wavBytes = ReadBytes(good);
    // Qt's folder listing never shows such names, so the temporary folder could not remove them.
    QList<QByteArray> rawNames;
    // Declared after dir, so the guard runs first at scope end and removes the raw-named files
    // while the folder still exists.
    const auto removeRaw = qScopeGuard([&] {
        for (const QByteArray &n : std::as_const(rawNames))
            ::unlink(n.constData());
    });
    // Writes a copy of the WAV under a name given as raw bytes. The name is recorded before the
    // open, so even a file created by a failed write is removed. O_EXCL makes the call fail if the
    // name already exists.
    const auto rawFile = [&](const QByteArray &name) {
        rawNames << name;
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        const bool ok = fd >= 0 && ::write(fd, wavBytes.constData(), size_t(wavBytes.size())) == wavBytes.size();
        if (fd >= 0)
            ::close(fd);
        return ok;
    };
    QString extra; // one more argument, as shell text
    // Wraps a path in single quotes for the shell command line built below.
    const auto quoted = [](const QString &s) { return QStringLiteral("'") + s + QStringLiteral("'"); };
    if (kind == QLatin1String("missing")) {
        extra = quoted(d + QStringLiteral("/no such.wav"));
    } else if (kind == QLatin1String("dangling")) {
        QVERIFY(QFile::link(d + QStringLiteral("/gone.wav"), d + QStringLiteral("/dangling.wav")));
        extra = quoted(d + QStringLiteral("/dangling.wav"));
    } else if (kind == QLatin1String("link")) {
        QVERIFY(QFile::link(good, d + QStringLiteral("/link.wav")));
        extra = quoted(d + QStringLiteral("/link.wav"));
    } else if (kind == QLatin1String("twice")) {
        extra = quoted(good);
    } else if (kind == QLatin1String("bad name")) {
        QVERIFY(rawFile(QFile::encodeName(d) + "/bad\xff.wav"));
        // The argument is built in the shell: printf turns the octal escape 377 into the single
        // byte 0xFF. The name is relative because the shell runs in d.
        extra = QStringLiteral("\"$(printf 'bad\\377.wav')\""); // relative to the folder
    } else if (kind == QLatin1String("fifo")) {
        // mkfifo returns 0 on success, so the QCOMPARE stops the row when the pipe cannot be made.
        QCOMPARE(::mkfifo(QFile::encodeName(d + QStringLiteral("/pipe.wav")).constData(), 0644), 0);
        extra = quoted(d + QStringLiteral("/pipe.wav"));
    } else if (kind == QLatin1String("text")) {
        QVERIFY(writeFile(d + QStringLiteral("/notes.txt"), "not media"));
        extra = quoted(d + QStringLiteral("/notes.txt"));
    } else if (kind == QLatin1String("empty folder")) {
        QVERIFY(QDir(d).mkpath(QStringLiteral("empty")));
        // The folder is not empty, but it holds nothing to convert, so the folder itself gets the
        // Unsupported line.
        QVERIFY(writeFile(d + QStringLiteral("/empty/readme.txt"), "no media here"));
        extra = quoted(d + QStringLiteral("/empty"));
    } else if (kind == QLatin1String("bad name in folder")) {
        QVERIFY(QDir(d).mkpath(QStringLiteral("folder")));
        QVERIFY(rawFile(QFile::encodeName(d) + "/folder/bad\xfe\xff.wav"));
        // This file is not media, so it is passed over quietly. Only the .wav with the undecodable
        // name gets a line.
        QVERIFY(rawFile(QFile::encodeName(d) + "/folder/notes\xff.txt")); // not media: passed over quietly
        extra = quoted(d + QStringLiteral("/folder"));
    } else if (kind == QLatin1String("list")) {
        // The list names a file that does not exist and ends its line with CR LF. The line shown
        // is the path without the CR.
        QVERIFY(writeFile(d + QStringLiteral("/files.lst"), (d + QStringLiteral("/gone.wav\r\n")).toUtf8()));
        extra = quoted(d + QStringLiteral("/files.lst"));
    }
    const QString outDir = d + QStringLiteral("/out");
    // exec replaces the shell with the program, so the run's exit code is the program's own.
    const Run r = shell(d, QStringLiteral("exec \"$0\" convert --jobs 1 --output-dir '%1' '%2' %3").arg(outDir, good, extra));
    QCOMPARE(r.exitCode, 2);
    shown.replace(QStringLiteral("{D}"), d);
    const QString goodLine = QStringLiteral("Done\t%1\t%2/good.mp3").arg(good, outDir);
    // Word, input field and an empty output field, ending with the tab before that empty field.
    const QString otherLine = word + QLatin1Char('\t') + shown + QLatin1Char('\t');
    QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines.sort();
    QStringList expected{goodLine, otherLine};
    expected.sort();
    QCOMPARE(lines, expected);
    QVERIFY2(r.err.contains(QLatin1String("wavelore-cli convert: ")) && r.err.contains(shown), qPrintable(r.err));
    QVERIFY(qAbs(seconds(outDir + QStringLiteral("/good.mp3")) - 1.0) < 0.1);
    // Only good.mp3 is written; no problem input leaves an output or part file behind.
    QCOMPARE(QDir(outDir).entryList(QDir::Files | QDir::Hidden), QStringList{"good.mp3"});
}

// A sheet whose FILE line names the sheet itself has nothing to cut: an error line for
// it, and why, whether it comes alone or with other inputs.
void TestCliConvert::cueSheetNamingItself_data()
{
    QTest::addColumn<bool>("withOther");
    QTest::newRow("alone") << false;
    QTest::newRow("with another input") << true;
}

void TestCliConvert::cueSheetNamingItself()
{
    QFETCH(bool, withOther);
    QTemporaryDir dir;
    const QString cue = dir.filePath(QStringLiteral("self.cue"));
    // A three-line cue sheet whose FILE line names the sheet itself as the audio to cut.
    QVERIFY(writeFile(cue, "FILE \"self.cue\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n"));
    const QString outDir = dir.filePath(QStringLiteral("out"));
    QStringList args{QStringLiteral("--output-dir"), outDir, cue};
    // A bare "Error" with an empty output field, without the number in parentheses that a failed
    // FFmpeg run gets.
    QStringList expected{QStringLiteral("Error\t%1\t").arg(cue)};
    if (withOther) {
        const QString good = copyWav(dir.path(), QStringLiteral("good.wav"));
        args << good;
        expected << QStringLiteral("Done\t%1\t%2/good.mp3").arg(good, outDir);
    }
    const Run r = run(args);
    QCOMPARE(r.exitCode, 2);
    QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines.sort();
    expected.sort();
    QCOMPARE(lines, expected);
    QVERIFY2(r.err.contains(cue) && r.err.contains(QLatin1String("names \"self.cue\"")), qPrintable(r.err));
    // QDir::entryList gives an empty list for a folder that does not exist, so the "alone" row
    // passes whether or not out was created.
    QCOMPARE(QDir(outDir).entryList(QDir::Files | QDir::Hidden),
             withOther ? QStringList{QStringLiteral("good.mp3")} : QStringList{});
}

void TestCliConvert::statusLinesStayOneLine_data()
{
    // Rows put a tab, a line feed, a carriage return or literal backslashes in the input name, and
    // pair each one with a different status word, so each word's line is checked with an escaped
    // name.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("policy");
    QTest::addColumn<bool>("outputExists");
    QTest::addColumn<bool>("broken");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("output"); // the output's name
    QTest::newRow("tab, done") << "a\tb.wav" << "" << false << false << "Done" << "a\tb.mp3";
    QTest::newRow("line feed, renamed") << "a\nb.wav" << "" << true << false << "OK - Renamed" << "a\nb_001.mp3";
    QTest::newRow("carriage return, overwritten")
        << "a\rb.wav" << "overwrite" << true << false << "OK - Overwritten" << "a\rb.mp3";
    // In C++ this is a\tb\.wav with literal backslashes, so each is doubled in the line, and its
    // output is "a\tb\.mp3", also with literal backslashes.
    QTest::newRow("backslashes, skipped") << "a\\tb\\.wav" << "skip" << true << false << "Skipped" << "a\\tb\\.mp3";
    // A broken input whose name holds every character that gets escaped; its word is only the
    // start of "Error (N)".
    QTest::newRow("all of them, failed") << "\\\t\n\r.wav" << "" << false << true << "Error (" << "\\\t\n\r.mp3";
}

void TestCliConvert::statusLinesStayOneLine()
{
    QFETCH(QString, name);
    QFETCH(QString, policy);
    QFETCH(bool, outputExists);
    QFETCH(bool, broken);
    QFETCH(QString, word);
    QFETCH(QString, output);
    // A program of its own whose language is German: its list says "Fertig", its lines "Done".
    QTemporaryDir program;
    // The copied program sits beside a copy of the build's lang folder. German.ini must translate
    // "Done" into "Fertig", so the check shows the words could change, yet the status lines must
    // stay English.
    const QString build = qEnvironmentVariable("WAVELORE_BUILD_DIR");
    const QString cli = program.filePath(QStringLiteral("wavelore-cli"));
    QVERIFY(QFile::copy(m_cli, cli));
    QVERIFY(CopyTree(build + QStringLiteral("/lang"), program.filePath(QStringLiteral("lang"))));
    QVERIFY(ReadBytes(program.filePath(QStringLiteral("lang/German.ini"))).contains("Done=Fertig"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // All three locale variables are set, so whichever one the program reads picks German.
    env.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
    env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("de"));

    QTemporaryDir dir;
    const QString input = dir.filePath(name);
    if (broken)
        QVERIFY(writeFile(input, QByteArray(5000, 'q')));
    else
        QVERIFY(!copyWav(dir.path(), name).isEmpty());
    const QString base = dir.filePath(QFileInfo(name).completeBaseName() + QStringLiteral(".mp3"));
    if (outputExists)
        QVERIFY(writeFile(base, "earlier"));
    QStringList args{QStringLiteral("convert")};
    if (!policy.isEmpty())
        args << QStringLiteral("--if-exists") << policy;
    args << input;
    const Run r = CliRunner::run(cli, args, {QString(), env});
    const QString &out = r.out;
    QCOMPARE(r.exitCode, broken ? 2 : 0);
    // The expected tail of the line: escaped input, escaped output and the one line feed. For a
    // name such as a<LF>b.wav, the escaped field holds backslash n where the line feed was.
    const QString rest = QLatin1Char('\t') + field(input) + QLatin1Char('\t') + field(dir.filePath(output)) + QLatin1Char('\n');
    // For the broken input the code in parentheses varies, so the line is checked by its start and
    // its end, and by holding just one line feed.
    if (broken)
        QVERIFY2(QRegularExpression(QStringLiteral("^Error \\(-?[1-9][0-9]*\\)\t")).match(out).hasMatch()
                     && out.endsWith(rest) && out.count(QLatin1Char('\n')) == 1,
                 qPrintable(out));
    else
        QCOMPARE(out, word + rest);
}

void TestCliConvert::closedOutputKeepsConverting()
{
    QTemporaryDir dir;
    QStringList inputs;
    for (const char *n : {"a.wav", "b.wav", "c.wav"})
        inputs << copyWav(dir.path(), QLatin1String(n));
    // The reader takes the first line and goes; the batch goes on and says how it went.
    const Run r = shell(dir.path(), QStringLiteral("(\"$0\" convert --jobs 1 a.wav b.wav c.wav; echo \"status $?\" >&2) "
                                                   "| head -n 1"));
    QCOMPARE(r.exitCode, 0);
    // Only the first line reaches stdout, yet the program must finish all three files and exit
    // with 0 after its output is closed.
    QCOMPARE(r.out, QStringLiteral("Done\t%1\t%2\n").arg(inputs.at(0), dir.filePath(QStringLiteral("a.mp3"))));
    QVERIFY2(r.err.contains(QLatin1String("status 0\n")), qPrintable(r.err));
    for (const char *n : {"a.mp3", "b.mp3", "c.mp3"})
        QVERIFY2(qAbs(seconds(dir.filePath(QLatin1String(n))) - 1.0) < 0.1, n);
}

void TestCliConvert::interruptStopsCleanly()
{
    QTemporaryDir dir;
    const QString first = copyWav(dir.path(), QStringLiteral("first.wav"));
    // The 20-s input, read at real speed, takes about 20 seconds, which leaves time to send the
    // signal while it is still being written.
    const QString slow = copyWav(dir.path(), QStringLiteral("slow.wav"), true);
    // A profile that makes FFmpeg read at real speed, so the signal lands mid-file.
    const QString profile = dir.filePath(QStringLiteral("realtime.ini"));
    // INI text with CR LF line ends: MP3 output, plus "-re" as an added FFmpeg argument in the
    // first additional slot.
    QVERIFY(writeFile(profile, "[AUDIO]\r\nOutputFormat=MP3\r\n[ADDITIONAL_CL1]\r\nLine_001=[-re]\r\n"
                               "[ADDITIONAL]\r\nParamOrder=1\r\n"));
    const QString outDir = dir.filePath(QStringLiteral("out"));
    QProcess p;
    p.start(m_cli, {QStringLiteral("convert"), QStringLiteral("--jobs"), QStringLiteral("1"), QStringLiteral("--profile"),
                    profile, QStringLiteral("--output-dir"), outDir, first, slow});
    // QTRY polls for up to 30 s until first.mp3 exists and a part file of slow.wav shows in the
    // folder.
    QVERIFY(p.waitForStarted());
    // The first file is done and the second is being written.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(outDir + QStringLiteral("/first.mp3")) && !hiddenParts(outDir).isEmpty(),
                             30000);
    // The short wait lets FFmpeg get further into the file before the signal is sent.
    QTest::qWait(500);
    // SIGINT is sent to the program's process id directly, as Ctrl+C would be; QProcess::terminate
    // would send SIGTERM instead.
    QCOMPARE(::kill(pid_t(p.processId()), SIGINT), 0);
    QVERIFY(p.waitForFinished(20000));
    // NormalExit with code 130 means the program handled the interrupt and exited by itself rather
    // than being killed by the signal.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 130);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    QVERIFY2(out.contains(QStringLiteral("Aborted\t%1\t").arg(slow)), qPrintable(out));
    QVERIFY(out.contains(QStringLiteral("Done\t%1\t").arg(first)));
    // The interrupted file leaves no part file and no partial slow.mp3; only the finished
    // first.mp3 remains.
    QCOMPARE(hiddenParts(outDir), QStringList());
    QCOMPARE(QDir(outDir).entryList(QDir::Files | QDir::Hidden), QStringList{"first.mp3"});
}

namespace {

// A 440 Hz tone of the given length, made into the shared media folder (the extension
// picks the codec).
QString toneFile(const QString &name, int secs)
{
    return TestMedia::instance().make(name, {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                             QStringLiteral("sine=frequency=440:duration=%1").arg(secs),
                                             QStringLiteral("-ac"), QStringLiteral("2")});
}

// The files below dir, as paths relative to it.
QStringList relativeFiles(const QString &dir)
{
    QStringList names;
    // Paths come from snapshot, so hidden and special files count as well. The sorted result
    // compares directly with a sorted expected list.
    for (const QString &f : snapshot(dir).keys())
        names << QDir(dir).relativeFilePath(f);
    names.sort();
    return names;
}

} // namespace

// A 3-s input and a 7-s a.mp3 in one batch: a.mp3 is never written over, whatever the
// policy, also when a name pattern sends the other input's output there.
void TestCliConvert::neverReplacesAnotherInput_data()
{
    // Each row gives the expected line for both inputs, in input order, and the exit code. Both
    // inputs would be named a.mp3, and a.mp3 is itself an input.
    QTest::addColumn<QString>("policy");
    QTest::addColumn<QString>("pattern");     // --name-pattern; empty for none
    QTest::addColumn<QString>("first");       // the 3-s input, given before a.mp3
    QTest::addColumn<QString>("firstStatus");
    QTest::addColumn<QString>("firstOutput"); // empty: none
    QTest::addColumn<QString>("mp3Status");
    QTest::addColumn<QString>("mp3Output");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("inFolder"); // the folder is given instead of the two files

    // With overwrite, a.flac's output would replace the input a.mp3, so a.flac gets an error.
    // a.mp3's own output would be itself, so it is renamed to a_001.mp3.
    QTest::newRow("overwrite") << "overwrite" << "" << "a.flac" << "Error" << "" << "OK - Renamed" << "a_001.mp3" << 2
                               << false;
    QTest::newRow("update") << "update" << "" << "a.flac" << "Error" << "" << "OK - Renamed" << "a_001.mp3" << 2
                            << false;
    // With skip, a.mp3 finds its output name taken by itself and is skipped. a.flac still fails,
    // so the exit code is 2.
    QTest::newRow("skip") << "skip" << "" << "a.flac" << "Error" << "" << "Skipped" << "a.mp3" << 2 << false;
    // With rename, both get numbered names in input order: a_001.mp3 for a.flac, then a_002.mp3
    // for a.mp3.
    QTest::newRow("rename") << "rename" << "" << "a.flac" << "OK - Renamed" << "a_001.mp3" << "OK - Renamed"
                            << "a_002.mp3" << 0 << false;
    // The pattern "a" names b.flac's output a.mp3, which gives the same clash as when the names
    // already match.
    QTest::newRow("pattern onto the other input, overwrite") << "overwrite" << "a" << "b.flac" << "Error" << ""
                                                             << "OK - Renamed" << "a_001.mp3" << 2 << false;
    QTest::newRow("pattern onto the other input, update") << "update" << "a" << "b.flac" << "Error" << ""
                                                          << "OK - Renamed" << "a_001.mp3" << 2 << false;
    QTest::newRow("pattern onto the other input, rename") << "rename" << "a" << "b.flac" << "OK - Renamed"
                                                          << "a_001.mp3" << "OK - Renamed" << "a_002.mp3" << 0 << false;
    // Found in a folder, a.mp3 is no earlier output of a.flac: it lasts longer.
    QTest::newRow("overwrite, found in a folder") << "overwrite" << "" << "a.flac" << "Error" << "" << "OK - Renamed"
                                                  << "a_001.mp3" << 2 << true;
    QTest::newRow("update, found in a folder") << "update" << "" << "a.flac" << "Error" << "" << "OK - Renamed"
                                               << "a_001.mp3" << 2 << true;
}

void TestCliConvert::neverReplacesAnotherInput()
{
    QFETCH(QString, policy);
    QFETCH(QString, pattern);
    QFETCH(QString, first);
    QFETCH(QString, firstStatus);
    QFETCH(QString, firstOutput);
    QFETCH(QString, mp3Status);
    QFETCH(QString, mp3Output);
    QFETCH(int, exitCode);
    QFETCH(bool, inFolder);
    QTemporaryDir dir;
    const QString short3 = dir.filePath(first);
    const QString mp3 = dir.filePath(QStringLiteral("a.mp3"));
    QVERIFY(QFile::copy(toneFile(QStringLiteral("cli-3s.flac"), 3), short3));
    // The 3-s and 7-s lengths tell which input made which output when their durations are checked
    // below.
    QVERIFY(QFile::copy(toneFile(QStringLiteral("cli-7s.mp3"), 7), mp3));
    const QByteArray mp3Bytes = ReadBytes(mp3);

    QStringList args{QStringLiteral("--jobs"), QStringLiteral("1"), QStringLiteral("--if-exists"), policy};
    if (!pattern.isEmpty())
        args << QStringLiteral("--name-pattern") << pattern;
    // With inFolder, only the folder is passed and the program finds the two files itself.
    const Run r = run(inFolder ? args << dir.path() : args << short3 << mp3);
    const auto output = [&](const QString &name) { return name.isEmpty() ? QString() : dir.filePath(name); };
    QCOMPARE(r.out, QStringLiteral("%1\t%2\t%3\n%4\t%5\t%6\n")
                        .arg(firstStatus, short3, output(firstOutput), mp3Status, mp3, output(mp3Output)));
    QCOMPARE(r.exitCode, exitCode);
    // The 7-s input keeps its exact bytes under every policy.
    QVERIFY(ReadBytes(mp3) == mp3Bytes);
    // A row with no output for the first input failed because its output would be another input,
    // and stderr has to say so.
    if (firstOutput.isEmpty())
        QVERIFY2(r.err.contains(QLatin1String("another input")), qPrintable(r.err));
    else
        QVERIFY(qAbs(seconds(output(firstOutput)) - 3) < 0.3);
    // a.mp3 is named as the output only by the skip row, where nothing new was written.
    if (mp3Output != QLatin1String("a.mp3"))
        QVERIFY(qAbs(seconds(output(mp3Output)) - 7) < 0.3);
    // The folder must hold the two inputs plus each new output, and nothing more.
    QStringList expected{first, QStringLiteral("a.mp3")};
    for (const QString &made : {firstOutput, mp3Output})
        if (!made.isEmpty() && !expected.contains(made))
            expected << made;
    expected.sort();
    QCOMPARE(relativeFiles(dir.path()), expected);
}

// An output that would be its own input gets a numbered name and says so.
void TestCliConvert::renamedWhenOutputWouldBeInput_data()
{
    QTest::addColumn<QString>("policy");
    QTest::addColumn<bool>("link"); // the input is s.wav and s.mp3 a link to it; else the input is s.mp3
    // Six rows: each of three policies, first with an MP3 input, then with s.mp3 as a link to the
    // WAV input.
    for (const bool link : {false, true})
        for (const char *policy : {"overwrite", "update", "rename"})
            QTest::addRow("%s, %s", link ? "a link to the input" : "mp3 to mp3", policy)
                << QString::fromLatin1(policy) << link;
}

void TestCliConvert::renamedWhenOutputWouldBeInput()
{
    QFETCH(QString, policy);
    QFETCH(bool, link);
    QTemporaryDir dir;
    QString input;
    if (link) {
        input = copyWav(dir.path(), QStringLiteral("s.wav"));
        // The output s.mp3 already exists as a link to the input, so writing it would write
        // through the link onto s.wav.
        QVERIFY(QFile::link(input, dir.filePath(QStringLiteral("s.mp3"))));
    } else {
        input = dir.filePath(QStringLiteral("s.mp3"));
        QVERIFY(QFile::copy(toneFile(QStringLiteral("cli-1s.mp3"), 1), input));
    }
    const QByteArray before = ReadBytes(input);
    const Run r = run({QStringLiteral("--if-exists"), policy, input});
    const QString output = dir.filePath(QStringLiteral("s_001.mp3"));
    // Under every policy, overwrite and update included, the output becomes s_001.mp3 and the line
    // says OK - Renamed.
    QCOMPARE(r.out, QStringLiteral("OK - Renamed\t%1\t%2\n").arg(input, output));
    QCOMPARE(r.exitCode, 0);
    QVERIFY(ReadBytes(input) == before);
    QVERIFY(qAbs(seconds(output) - 1) < 0.3);
    if (link)
        QCOMPARE(QFileInfo(dir.filePath(QStringLiteral("s.mp3"))).symLinkTarget(), input);
}

// "--if-exists update" run again over the same folders finds every output of the first
// run as up to date, and takes none of them for an input.
void TestCliConvert::updateRunsChangeNothing_data()
{
    // Rows list the input files, the arguments and the files the first run adds. s.mp3 beside
    // itself gets a numbered output, and the output folder lies inside the input folder or is
    // reached through a link.
    QTest::addColumn<QStringList>("inputs");  // made in the test folder: ".mp3" a 1-s MP3, else a 1-s WAV
    QTest::addColumn<QStringList>("args");    // run in the test folder; "outlink" is a link to lib/out
    QTest::addColumn<QStringList>("outputs"); // what the first run adds
    QTest::newRow("mp3 beside itself") << QStringList{"s.mp3"} << QStringList{"."} << QStringList{"s_001.mp3"};
    QTest::newRow("mp3 and wav beside themselves") << QStringList{"s.mp3", "t.wav"} << QStringList{"."}
                                                   << QStringList{"s_001.mp3", "t.mp3"};
    QTest::newRow("output folder inside the input folder")
        << QStringList{"lib/a.wav", "lib/sub/b.wav"} << QStringList{"-o", "lib/out", "lib"}
        << QStringList{"lib/out/a.mp3", "lib/out/b.mp3"};
    QTest::newRow("kept tree inside the input folder")
        << QStringList{"lib/a.wav", "lib/sub/b.wav"} << QStringList{"--keep-tree", "-o", "lib/out", "lib"}
        << QStringList{"lib/out/a.mp3", "lib/out/sub/b.mp3"};
    QTest::newRow("kept tree, output folder named through a link")
        << QStringList{"lib/a.wav", "lib/sub/b.wav"} << QStringList{"--keep-tree", "-o", "outlink", "lib"}
        << QStringList{"lib/out/a.mp3", "lib/out/sub/b.mp3"};
}

// Three runs with "--if-exists update". The first converts every input; the second and third must
// report every input as up to date and change no file.
void TestCliConvert::updateRunsChangeNothing()
{
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, args);
    QFETCH(QStringList, outputs);
    QTemporaryDir dir;
    const QString mp3 = toneFile(QStringLiteral("cli-1s.mp3"), 1);
    for (const QString &in : inputs) {
        const QString target = dir.filePath(in);
        QVERIFY(QDir().mkpath(QFileInfo(target).absolutePath()));
        // Inputs ending in ".mp3" get the 1-s MP3 tone, all others the 1-s WAV.
        QVERIFY(QFile::copy(in.endsWith(QLatin1String(".mp3")) ? mp3 : m_wav1, target));
    }
    if (args.contains(QStringLiteral("outlink"))) {
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("lib/out"))));
        // outlink points at lib/out, so the link and the real folder name the same place that the
        // input walk reaches.
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("lib/out")), dir.filePath(QStringLiteral("outlink"))));
    }
    QStringList expected = inputs + outputs;
    expected.sort();
    QMap<QString, QByteArray> afterFirst;
    for (int n = 1; n <= 3; ++n) {
        const Run r = CliRunner::run(m_cli, QStringList{QStringLiteral("convert"), QStringLiteral("--if-exists"),
                                                        QStringLiteral("update")} + args,
                                     {dir.path()});
        QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
        const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // One line per input on every run. An output found in the folder and taken as a new input
        // on a later run would add a line and fail here.
        QVERIFY2(lines.size() == inputs.size(), qPrintable(QStringLiteral("run %1:\n").arg(n) + r.out));
        for (const QString &line : lines) {
            const bool upToDate = line.startsWith(QLatin1String("Up to date\t"));
            // The first run must not say "Up to date" for any input; later runs must say it for
            // each one.
            QVERIFY2(n == 1 ? !upToDate : upToDate, qPrintable(QStringLiteral("run %1: ").arg(n) + line));
        }
        // The file set is checked after each run. Snapshots after runs 2 and 3 must match the
        // first run's byte for byte.
        QCOMPARE(relativeFiles(dir.path()), expected);
        if (n == 1)
            afterFirst = snapshot(dir.path());
        else
            QVERIFY(snapshot(dir.path()) == afterFirst);
    }
}

// Makes a main that runs the tests with a non-GUI application object. The moc include that follows
// is needed because a Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestCliConvert)
#include "tst_cli_convert.moc"
