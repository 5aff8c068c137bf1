// What an installation gives: "cmake --install build --prefix /usr" into a temporary
// DESTDIR, the installed programs run from there as a user would, the desktop entry,
// AppStream data and manual pages checked by their own validators, and the manual
// pages and bash completion held against every option the programs' --help lists.

#include "TestFiles.h"
#include "TestMedia.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QtEndian>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Result of one child process run; exitCode stays -1 when it did not start, did not end in time,
// or crashed.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Blocks until the program ends or timeoutMs passes. On a failed start or a timeout it kills the
// process, waits up to 3 s, and returns exitCode -1 with out left empty and err naming the
// program.
Run run(const QString &program, const QStringList &args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
        int timeoutMs = 120000)
{
    Run r;
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForStarted(10000) || !p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(3000);
        r.err = QStringLiteral("%1 did not run: %2").arg(program, p.errorString());
        return r;
    }
    // A crash gives -1 even though QProcess still reports some exit code.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// Both folders come from the environment the test runner sets; qEnvironmentVariable gives an empty
// string when a variable is unset.
QString buildDir() { return qEnvironmentVariable("WAVELORE_BUILD_DIR"); }
QString sourceDir() { return qEnvironmentVariable("WAVELORE_SOURCE_DIR"); }

QString readText(const QString &file)
{
    QFile f(file);
    // An unreadable file gives an empty string, so later contains() checks fail instead of the
    // test stopping on an error.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Option words ("--jobs", "-FFMPEG") at the start of the help's option lines, and any
// "--word" in the usage text.
QStringList optionsOf(const QString &help, const QRegularExpression &pattern)
{
    QStringList found;
    auto it = pattern.globalMatch(help);
    while (it.hasNext()) {
        // Only capture group 1 is kept. A word seen twice is listed once, in the order of its
        // first match.
        const QString o = it.next().captured(1);
        if (!found.contains(o))
            found << o;
    }
    return found;
}

QString cliHelp(const QStringList &args)
{
    return run(buildDir() + QStringLiteral("/wavelore-cli"), args).out;
}

// Reads the lines after "Commands:" up to the first empty line. Lines indented by exactly two
// spaces name a command by their first word ("  convert  Convert files" gives "convert").
// Deeper-indented continuation lines are skipped.
QStringList cliCommands()
{
    QStringList names;
    bool in = false;
    for (const QString &line : cliHelp({QStringLiteral("--help")}).split(QLatin1Char('\n'))) {
        if (line == QLatin1String("Commands:"))
            in = true;
        else if (in && line.isEmpty())
            break;
        else if (in && line.startsWith(QLatin1String("  ")) && !line.startsWith(QLatin1String("   ")))
            names << line.trimmed().section(QLatin1Char(' '), 0, 0);
    }
    return names;
}

// The words the bash completion offers for a command line whose last word is being typed.
QStringList complete(const QString &script, const QStringList &words)
{
    QString line;
    // Each word goes inside single quotes, and an embedded quote becomes '\'' so bash reads it
    // literally: it's becomes 'it'\''s'. An empty QString becomes '', an empty word being
    // completed.
    for (const QString &w : words)
        line += QStringLiteral(" '") + QString(w).replace(QLatin1Char('\''), QLatin1String("'\\''")) + QLatin1Char('\'');
    // The script path arrives as $0. COMP_CWORD points at the last word. The completion function's
    // name is cut from the "-F name" part of complete -p's output, and COMPREPLY is printed one
    // word per line. A script that fails to source exits 9 and yields no words.
    const QString code = QStringLiteral(
                             "source \"$0\" || exit 9\n"
                             "COMP_WORDS=(%1); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
                             "fn=$(complete -p \"${COMP_WORDS[0]}\" | sed 's/.*-F \\([^ ]*\\).*/\\1/')\n"
                             "\"$fn\"; printf '%s\\n' \"${COMPREPLY[@]}\"\n")
                             .arg(line);
    const Run r = run(QStringLiteral("bash"), {QStringLiteral("-c"), code, script});
    QStringList out = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Sorted, with empty lines dropped, so callers can compare against a sorted list regardless of
    // the order the script builds.
    out.sort();
    return out;
}

// The roff section of one command in the CLI's manual page: from its ".SS" line to the next section.
QString manSection(const QString &page, const QString &command)
{
    // The command's hyphens are roff-escaped to match the page source: "set-x" is searched as .SS
    // "set\-x.
    const QString head = QStringLiteral(".SS \"") + QString(command).replace(QLatin1String("-"), QLatin1String("\\-"));
    const qsizetype from = page.indexOf(head);
    if (from < 0)
        return {};
    // The search starts at from + 1 so the section's own .SS line is not taken as its end; the
    // next .SS or .SH line closes it.
    qsizetype to = page.indexOf(QRegularExpression(QStringLiteral("\n\\.S[SH] ")), from + 1);
    // Without a later heading, mid(from, -1) takes the rest of the page.
    return page.mid(from, to < 0 ? -1 : to - from);
}

QString roff(const QString &option)
{
    // Each hyphen becomes "\-", the way the manual pages write options: "--jobs" is "\-\-jobs".
    return QString(option).replace(QLatin1String("-"), QLatin1String("\\-"));
}

} // namespace

class TestPackaging : public QObject
{
    Q_OBJECT
private:
    // Holds the DESTDIR tree and the fake home; both are removed when the test object is
    // destroyed.
    QTemporaryDir m_dir;
    QString m_root; // DESTDIR
    // Maps a path below the installed /usr onto the DESTDIR tree, e.g. "bin/wavelore" to m_root +
    // "/usr/bin/wavelore".
    QString usr(const QString &rel) const { return m_root + QStringLiteral("/usr/") + rel; }

private slots:
    // Installs once for all later slots, which read only the installed tree. With DESTDIR set,
    // files land under m_root while the prefix the programs were configured with stays /usr.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_root = m_dir.filePath(QStringLiteral("root"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DESTDIR"), m_root);
        const Run r = run(QStringLiteral("cmake"), {QStringLiteral("--install"), buildDir(), QStringLiteral("--prefix"), QStringLiteral("/usr")}, env);
        // On failure the message carries cmake's own output.
        QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    }

    void installedLayout()
    {
        // Each listed path must be among the installed files.
        const QStringList files = FilesBelow(m_root);
        for (const char *f : {"usr/bin/wavelore", "usr/bin/wavelore-cli", "usr/share/wavelore/lang/German.ini",
                                 "usr/share/wavelore/styles/Carbon.qss", "usr/share/wavelore/profiles/mp3_320_cbr.ini",
                                 "usr/share/wavelore/data/audio_bitrates.html", "usr/share/wavelore/docs/quickstart.html",
                                 "usr/share/applications/org.wavelore.Wavelore.desktop",
                                 "usr/share/metainfo/org.wavelore.Wavelore.metainfo.xml",
                                 "usr/share/icons/hicolor/scalable/apps/org.wavelore.Wavelore.svg",
                                 "usr/share/icons/hicolor/48x48/apps/org.wavelore.Wavelore.png",
                                 "usr/share/icons/hicolor/128x128/apps/org.wavelore.Wavelore.png",
                                 "usr/share/icons/hicolor/256x256/apps/org.wavelore.Wavelore.png",
                                 "usr/share/man/man1/wavelore.1.gz", "usr/share/man/man1/wavelore-cli.1.gz",
                                 "usr/share/bash-completion/completions/wavelore",
                                 "usr/share/bash-completion/completions/wavelore-cli",
                                 "usr/share/doc/wavelore/copyright", "usr/share/doc/wavelore/changelog.gz"})
            QVERIFY2(files.contains(QString::fromLatin1(f)), f);
        // Nothing else beside the programs: no data, no settings, no tools folder.
        QCOMPARE(QDir(usr("bin")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 (QStringList{"wavelore", "wavelore-cli"}));
        // The PNG icons have the size their folder names.
        for (int size : {48, 128, 256}) {
            const QString png = usr(QStringLiteral("share/icons/hicolor/%1x%1/apps/org.wavelore.Wavelore.png").arg(size));
            QFile f(png);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // The first 24 bytes cover the 8-byte PNG signature and the IHDR chunk's length and
            // type, so the big-endian width and height sit at offsets 16 and 20.
            const QByteArray head = f.read(24);
            QVERIFY(head.startsWith("\x89PNG"));
            QCOMPARE(qFromBigEndian<quint32>(head.constData() + 16), quint32(size));
            QCOMPARE(qFromBigEndian<quint32>(head.constData() + 20), quint32(size));
        }
    }

    // An ordinary user runs the installed programs: they find their data below the
    // prefix, keep the user's files in the XDG folders and write nothing beside themselves.
    void installedProgramsConvert()
    {
        TestMedia &tm = TestMedia::instance();
        const QString input = tm.path(QStringLiteral("wav"));
        // An empty path means no test media could be made; errorText tells why.
        QVERIFY2(!input.isEmpty(), qPrintable(tm.errorText()));
        const QString home = m_dir.filePath(QStringLiteral("home"));
        QVERIFY(QDir().mkpath(home));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // HOME and the XDG folders point into the temporary tree, so the run touches none of the
        // real user's files, and the config path printed below can be checked exactly.
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        // A missing folder leaves the programs no system data folders to search, so they must find
        // their data below their own prefix.
        env.insert(QStringLiteral("XDG_DATA_DIRS"), m_dir.filePath(QStringLiteral("nowhere")));
        // The offscreen platform lets the window program run without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Snapshot of the install tree, compared at the end to prove neither program wrote into
        // it.
        const QStringList before = FilesBelow(m_root);

        const Run tools = run(usr(QStringLiteral("bin/wavelore-cli")), {QStringLiteral("tools")}, env);
        QVERIFY2(tools.exitCode == 0, qPrintable(tools.out + tools.err));
        // The tools report must name the settings file below XDG_CONFIG_HOME.
        QVERIFY2(tools.out.contains(home + QStringLiteral("/.config/wavelore/WaveLore.ini")), qPrintable(tools.out));

        const QString out1 = m_dir.filePath(QStringLiteral("out-cli"));
        const Run convert = run(usr(QStringLiteral("bin/wavelore-cli")),
                                {QStringLiteral("convert"), QStringLiteral("--profile"),
                                 usr(QStringLiteral("share/wavelore/profiles/mp3_320_cbr.ini")), QStringLiteral("--output-dir"), out1, input},
                                env);
        QVERIFY2(convert.exitCode == 0, qPrintable(convert.out + convert.err));
        // The output takes the input's complete base name with the new extension: "tone.wav"
        // becomes "tone.mp3", "a.b.wav" becomes "a.b.mp3".
        const QString mp3 = out1 + QLatin1Char('/') + QFileInfo(input).completeBaseName() + QStringLiteral(".mp3");
        const QJsonObject probe = tm.probe(mp3);
        QCOMPARE(probe.value(QStringLiteral("streams")).toArray().at(0).toObject().value(QStringLiteral("codec_name")).toString(),
                 QStringLiteral("mp3"));

        // The window program, unattended: "-PROFILE=" names a shipped profile without a folder.
        const QString out2 = m_dir.filePath(QStringLiteral("out-gui"));
        // It gets 180 s instead of the default 120 s. -AUTOCONVERT and -AUTOCLOSE let it convert
        // and exit without a user.
        const Run gui = run(usr(QStringLiteral("bin/wavelore")),
                            {QStringLiteral("-PROFILE=flac_level8"), QStringLiteral("-OUTDIR=") + out2,
                             QStringLiteral("-AUTOCONVERT"), QStringLiteral("-AUTOCLOSE"), QStringLiteral("-SILENT=2"), input},
                            env, 180000);
        QVERIFY2(gui.exitCode == 0, qPrintable(gui.out + gui.err));
        const QString flac = out2 + QLatin1Char('/') + QFileInfo(input).completeBaseName() + QStringLiteral(".flac");
        QCOMPARE(tm.probe(flac).value(QStringLiteral("streams")).toArray().at(0).toObject().value(QStringLiteral("codec_name")).toString(),
                 QStringLiteral("flac"));
        QVERIFY(QFileInfo(home + QStringLiteral("/.config/wavelore")).isDir());
        // Both programs' first runs must have created the user's config folder and profiles
        // folder.
        QVERIFY(QFileInfo(home + QStringLiteral("/.local/share/wavelore/profiles")).isDir());
        QCOMPARE(FilesBelow(m_root), before);
    }

    void validators()
    {
        const Run desktop = run(QStringLiteral("desktop-file-validate"), {usr(QStringLiteral("share/applications/org.wavelore.Wavelore.desktop"))});
        // Exit code 0 alone is not enough: any output, such as a warning, also fails the check.
        QVERIFY2(desktop.exitCode == 0 && desktop.out.trimmed().isEmpty(), qPrintable(desktop.out + desktop.err));
        // --no-net keeps appstreamcli from making network checks.
        const Run meta = run(QStringLiteral("appstreamcli"),
                             {QStringLiteral("validate"), QStringLiteral("--no-net"), usr(QStringLiteral("share/metainfo/org.wavelore.Wavelore.metainfo.xml"))});
        QVERIFY2(meta.exitCode == 0, qPrintable(meta.out + meta.err));
        // The desktop entry the metainfo launches is the one installed.
        QVERIFY(readText(usr(QStringLiteral("share/metainfo/org.wavelore.Wavelore.metainfo.xml")))
                    .contains(QStringLiteral("<launchable type=\"desktop-id\">org.wavelore.Wavelore.desktop</launchable>")));
        for (const QString page : {QStringLiteral("wavelore.1.gz"), QStringLiteral("wavelore-cli.1.gz")}) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // MANWIDTH fixes the line width so the rendering does not depend on the terminal.
            env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
            const Run man = run(QStringLiteral("man"), {QStringLiteral("--warnings=all"), QStringLiteral("-l"), QStringLiteral("-Tutf8"),
                                                        usr(QStringLiteral("share/man/man1/")) + page}, env);
            // -l reads the page from the file given, and --warnings=all makes roff problems show
            // on stderr, which must stay empty.
            QVERIFY2(man.exitCode == 0 && man.err.trimmed().isEmpty() && !man.out.isEmpty(), qPrintable(page + man.err));
        }
    }

    void windowProgramOptionsDocumented()
    {
        const QString help = run(buildDir() + QStringLiteral("/wavelore"), {QStringLiteral("--help")}).out;
        // Multiline mode anchors on each indented line that starts with "-" or "--", so "
        // -AUTOCLOSE  ..." gives "-AUTOCLOSE".
        const QStringList switches =
            optionsOf(help, QRegularExpression(QStringLiteral("(?m)^\\s+(--?[A-Za-z][A-Za-z-]*)")));
        // More than three switches guards against empty or unparsed help, which would make the
        // loop below pass with nothing checked.
        QVERIFY2(switches.size() > 3, qPrintable(help));
        const QString man = readText(sourceDir() + QStringLiteral("/packaging/man/wavelore.1"));
        const QString script = sourceDir() + QStringLiteral("/packaging/completion/wavelore");
        const QStringList offered = complete(script, {QStringLiteral("wavelore"), QStringLiteral("-")});
        for (const QString &s : switches) {
            // Each switch heads an entry of its own: ".B -X", ".BI -X=", ".BR -X=".
            QVERIFY2(man.contains(QRegularExpression(QStringLiteral("\\n\\.B[IR]? ") + QRegularExpression::escape(roff(s))
                                                     + QStringLiteral("[ =\\[\\n]"))),
                     qPrintable(s + " is not in wavelore.1"));
            bool found = false;
            for (const QString &o : offered)
                found = found || o == s || o == s + QLatin1Char('=');
            QVERIFY2(found, qPrintable(s + " is not offered by the completion: " + offered.join(' ')));
        }
        // Values after "=": the overwrite policies.
        QCOMPARE(complete(script, {QStringLiteral("wavelore"), QStringLiteral("-OVERWRITE"), QStringLiteral("="), QStringLiteral("S")}),
                 QStringList{QStringLiteral("SKIP")});
    }

    void commandLineOptionsDocumented()
    {
        const QStringList commands = cliCommands();
        QVERIFY(commands.contains(QStringLiteral("convert")));
        const QString man = readText(sourceDir() + QStringLiteral("/packaging/man/wavelore-cli.1"));
        const QString script = sourceDir() + QStringLiteral("/packaging/completion/wavelore-cli");
        // Completing an empty first argument lists the commands.
        QStringList offeredCommands = complete(script, {QStringLiteral("wavelore-cli"), QString()});
        // "help" is left out before comparing with the commands that cliCommands reads from the
        // help text.
        offeredCommands.removeAll(QStringLiteral("help"));
        QStringList sorted = commands;
        sorted.sort();
        QCOMPARE(offeredCommands, sorted);
        // Matches any "--word" in the command's help, in the usage lines as well as the option
        // list.
        const QRegularExpression option(QStringLiteral("(--[a-z][a-z0-9-]*)"));
        // "--if-exists rename|overwrite|skip", "--jobs N|auto": the lower-case words are values.
        const QRegularExpression choice(QStringLiteral("(--[a-z][a-z0-9-]*) ([A-Za-z0-9]+(?:\\|[A-Za-z0-9]+)+)"));
        // Each command must have its own manual section, and each of its options an entry there
        // and a place in the completion.
        for (const QString &c : commands) {
            const QString help = cliHelp({c, QStringLiteral("--help")});
            const QStringList options = optionsOf(help, option);
            const QString section = manSection(man, c);
            QVERIFY2(!section.isEmpty(), qPrintable(c + " has no section in wavelore-cli.1"));
            const QStringList offered = complete(script, {QStringLiteral("wavelore-cli"), c, QStringLiteral("--")});
            for (const QString &o : options) {
                // An entry of its own in the command's section (".B --x", ".BI --x " ...).
                if (o != QLatin1String("--help"))
                    QVERIFY2(section.contains(QRegularExpression(QStringLiteral("\\n\\.B[IR]? ") + QRegularExpression::escape(roff(o))
                                                                 + QStringLiteral("[ \\n]"))),
                             qPrintable(c + " " + o + " is not in wavelore-cli.1"));
                QVERIFY2(offered.contains(o), qPrintable(c + " " + o + " is not offered by the completion"));
            }
            // For "--jobs N|auto" group 1 is "--jobs" and group 2 is "N|auto".
            auto it = choice.globalMatch(help);
            while (it.hasNext()) {
                const auto m = it.next();
                QStringList values;
                for (const QString &v : m.captured(2).split(QLatin1Char('|')))
                    if (v == v.toLower() && !v.front().isDigit())
                        values << v;
                // An empty last word asks for every value offered after the option.
                const QStringList got = complete(script, {QStringLiteral("wavelore-cli"), c, m.captured(1), QString()});
                for (const QString &v : values)
                    QVERIFY2(got.contains(v), qPrintable(c + " " + m.captured(1) + " does not offer " + v));
            }
        }
        // After "--" only files are offered, even for a word starting with "-".
        QTemporaryDir files;
        // Creates an empty file whose name starts with "-"; the temporary QFile closes it at the
        // end of the statement.
        QFile(files.filePath(QStringLiteral("-x.wav"))).open(QIODevice::WriteOnly);
        const QString dashed = files.filePath(QStringLiteral("-x.wav"));
        // Completing "<dir>/-" after "--" must return exactly that file, with no option words
        // mixed in.
        QCOMPARE(complete(script, {QStringLiteral("wavelore-cli"), QStringLiteral("convert"), QStringLiteral("--"), files.filePath(QStringLiteral("-"))}),
                 QStringList{dashed});
    }
};

// No QApplication is needed, since the window program runs only as a child process.
QTEST_GUILESS_MAIN(TestPackaging)
#include "tst_packaging.moc"
