// The run parameters as a table: switch by switch, in odd case, with quotes, folders
// cleaned, profiles looked up, files and list files kept in their order.

#include "core/settings/RunParams.h"

#include <QtTest>

// Registers TRunStep with the meta-type system so that QList<TRunStep> can be used as a QTest data
// column in steps_data.
Q_DECLARE_METATYPE(TRunStep)

class TestRunParams : public QObject
{
    Q_OBJECT
private:
    // The temporary folder that holds every file and folder the parser is expected to find.
    // QTemporaryDir deletes it when the test object is destroyed.
    QTemporaryDir m_dir;
    // The context every test passes to ParseRunParams. It is filled once in initTestCase, and a
    // test that needs different start values works on a copy so the other tests still see these
    // values.
    TRunParamsContext m_ctx;

    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Creates the parent folders and then a one-byte file. It returns false if the open fails or
    // if anything other than exactly one byte is written, so QVERIFY in initTestCase stops the run
    // early.
    static bool touch(const QString &file)
    {
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        return f.open(QIODevice::WriteOnly) && f.write("x") == 1;
    }

private slots:
    // QtTest runs this before every data function, so folders_data can read m_ctx.CurrentDir and
    // the profile and tool files already exist when the rows are built.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Local.ini exists in both cwd and profiles so that the search order can be checked.
        // "half" holds only an ffmpeg, and "bin" holds single tool files given by their own
        // switches.
        for (const char *f : {"cwd/a.wav", "cwd/list.LST", "cwd/Local.ini", "cwd/sub/Deep.ini", "profiles/Podcast.ini",
                              "profiles/Local.ini", "profiles/Upper.INI", "tools/FFmpeg/ffmpeg", "tools/FFmpeg/ffplay",
                              "tools/MediaInfo/libmediainfo.so.0", "half/FFmpeg/ffmpeg", "bin/myffmpeg",
                              "bin/myffplay", "bin/mi.so"})
            QVERIFY(touch(path(f)));
        // An existing folder given as an argument must be neither added as a step nor reported as
        // missing.
        QVERIFY(QDir().mkpath(path("cwd/folder")));
        m_ctx.CurrentDir = path("cwd");
        m_ctx.ProfilesDir = path("profiles");
        // These start values are paths that do not exist on disk: ffmpeg, ffplay, MediaInfo and
        // the tools folder, in the order tools() compares them. Every tools row expects each of
        // them kept unless a switch finds a real replacement.
        m_ctx.Tools = {"/start/ffmpeg", "/start/ffplay", "/start/mi.so", "/start/tools"};
    }

    // Silent takes 0, 1 or 2, written as a number, TRUE/false or NoErrors (2). The whole argument
    // is trimmed, but a value with a blank inside or outside 0..2 drops the switch and keeps the
    // previous value. overwriteGiven stays false unless some accepted -OVERWRITE was seen.
    void switches_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("autoConvert");
        QTest::addColumn<bool>("autoClose");
        QTest::addColumn<int>("silent");
        QTest::addColumn<bool>("overwriteGiven");
        QTest::addColumn<int>("overwrite");

        QTest::newRow("none") << QStringList() << false << false << 0 << false << 0;
        QTest::newRow("lower case") << QStringList{"-autoconvert", "-autoclose", "-silent"} << true << true << 1
                                    << false << 0;
        QTest::newRow("mixed NoErrors") << QStringList{"-Silent=NoErrors"} << false << false << 2 << false << 0;
        QTest::newRow("blanks around") << QStringList{"  -SILENT=2  "} << false << false << 2 << false << 0;
        QTest::newRow("silent true") << QStringList{"-SILENT=TRUE"} << false << false << 1 << false << 0;
        // The switches are applied in argument order: 2 is set first, then false resets Silent to
        // 0.
        QTest::newRow("later silent wins") << QStringList{"-SILENT=2", "-SILENT=false"} << false << false << 0 << false
                                           << 0;
        QTest::newRow("silent 3 is no switch") << QStringList{"-SILENT=3"} << false << false << 0 << false << 0;
        // The blank sits inside the value, after '=', so trimming the argument does not remove it
        // and " 1" is rejected.
        QTest::newRow("silent blank value") << QStringList{"-SILENT= 1"} << false << false << 0 << false << 0;
        QTest::newRow("overwrite skip") << QStringList{"-overwrite=skip"} << false << false << 0 << true << int(opSkip);
        QTest::newRow("overwrite true") << QStringList{"-OVERWRITE=TRUE"} << false << false << 0 << true
                                        << int(opOverwrite);
        QTest::newRow("overwrite 1") << QStringList{"-OVERWRITE=1"} << false << false << 0 << true << int(opOverwrite);
        QTest::newRow("later overwrite wins") << QStringList{"-OVERWRITE=2", "-Overwrite=Rename"} << false << false << 0
                                              << true << int(opRename);
        // An out-of-range value leaves Overwrite unset, so bOverwriteParams stays false as well.
        QTest::newRow("overwrite 3 ignored") << QStringList{"-OVERWRITE=3"} << false << false << 0 << false << 0;
        // The flag switches only count when bare; with "=1" appended they are ignored altogether.
        QTest::newRow("autoconvert with value ignored") << QStringList{"-AUTOCONVERT=1"} << false << false << 0 << false
                                                        << 0;
    }
    void switches()
    {
        QFETCH(QStringList, args);
        const TRunParamsResult r = ParseRunParams(args, m_ctx);
        QTEST(r.Run.bAutoConvert, "autoConvert");
        QTEST(r.Run.bAutoClose, "autoClose");
        QTEST(r.Run.Silent, "silent");
        QTEST(r.Run.bOverwriteParams, "overwriteGiven");
        QTEST(int(r.Run.Overwrite), "overwrite");
        // Switches never produce file, list or profile steps, so every row here expects an empty
        // step list.
        QVERIFY(r.Steps.isEmpty());
    }

    void startsFromTheGivenValues()
    {
        // ParseRunParams starts from ctx.Run, so only the switches given change it. Here bSaveHtml
        // and OutDir survive while Silent goes from 1 to 0.
        TRunParamsContext ctx = m_ctx;
        ctx.Run.bSaveHtml = true;
        ctx.Run.OutDir = "/before";
        ctx.Run.Silent = 1;
        const TRunParamsResult r = ParseRunParams({"-SILENT=0"}, ctx);
        QVERIFY(r.Run.bSaveHtml);
        QCOMPARE(r.Run.OutDir, QString("/before"));
        QCOMPARE(r.Run.Silent, 0);
    }

    // OutDir loses a trailing "/." or "/", drops its quotes and is resolved against CurrentDir
    // when relative. A backslash path such as C:\Out\. is expected to be treated as relative and
    // prefixed. OutFile is kept exactly as given, with case and folder part, and is never
    // resolved.
    void folders_data()
    {
        QTest::addColumn<QString>("arg");
        QTest::addColumn<QString>("outDir");
        QTest::addColumn<QString>("outFile");
        QTest::newRow("trailing slash dot") << "-OUTDIR=/music/out/." << "/music/out" << "";
        QTest::newRow("trailing slash") << "-outdir=/music/out/" << "/music/out" << "";
        QTest::newRow("quoted with dot") << "-OUTDIR=\"/music/my out/.\"" << "/music/my out" << "";
        QTest::newRow("windows backslash dot") << "-OUTDIR=C:\\Out\\." << m_ctx.CurrentDir + "/C:\\Out" << "";
        QTest::newRow("plain") << "-OutDir=/music" << "/music" << "";
        QTest::newRow("root stays") << "-OUTDIR=/" << "/" << "";
        QTest::newRow("relative to where it runs") << "-OUTDIR=out/." << m_ctx.CurrentDir + "/out" << "";
        QTest::newRow("bare file name") << "-OUTFILE=Song.mp3" << "" << "Song.mp3";
        QTest::newRow("file with folder kept") << "-outfile=\"/tmp/x y/Song.mp3\"" << "" << "/tmp/x y/Song.mp3";
        QTest::newRow("file case kept") << "-OUTFILE=MiXeD.Ogg" << "" << "MiXeD.Ogg";
    }
    void folders()
    {
        QFETCH(QString, arg);
        const TRunParamsResult r = ParseRunParams({arg}, m_ctx);
        QTEST(r.Run.OutDir, "outDir");
        QTEST(r.Run.OutFile, "outFile");
    }

    // CleanRunParamsFolder removes at most one trailing "/." or "\." or one trailing separator.
    // "/a//" therefore becomes "/a/", while "/" and the empty string come back unchanged.
    void cleanFolder_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("dot") << "/a/b/." << "/a/b";
        QTest::newRow("slash") << "/a/b/" << "/a/b";
        QTest::newRow("backslash dot") << "C:\\Tools\\." << "C:\\Tools";
        QTest::newRow("backslash") << "C:\\Tools\\" << "C:\\Tools";
        QTest::newRow("only one separator goes") << "/a//" << "/a/";
        QTest::newRow("nothing to clean") << "/a/b" << "/a/b";
        QTest::newRow("root") << "/" << "/";
        QTest::newRow("empty") << "" << "";
    }
    void cleanFolder()
    {
        QFETCH(QString, in);
        QTEST(CleanRunParamsFolder(in), "out");
    }

    // -TOOLS= looks under the folder for FFmpeg/ffmpeg, FFmpeg/ffplay and
    // MediaInfo/libmediainfo.so.0. Each one found replaces its start value and the others stay, as
    // in "half". A missing folder changes nothing, not even ToolsDir. A single-tool switch is only
    // taken when it names an existing file, not a folder.
    void tools_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("expected"); // ffmpeg, ffplay, MediaInfo, ToolsDir
        const QString s = "/start/";
        QTest::newRow("nothing") << QStringList() << QStringList{s + "ffmpeg", s + "ffplay", s + "mi.so", s + "tools"};
        QTest::newRow("tools folder with dot")
            << QStringList{"-TOOLS=" + path("tools") + "/."}
            << QStringList{path("tools/FFmpeg/ffmpeg"), path("tools/FFmpeg/ffplay"),
                           path("tools/MediaInfo/libmediainfo.so.0"), path("tools")};
        QTest::newRow("tools folder lacking some")
            << QStringList{"-tools=\"" + path("half") + "/\""}
            << QStringList{path("half/FFmpeg/ffmpeg"), s + "ffplay", s + "mi.so", path("half")};
        QTest::newRow("missing tools folder") << QStringList{"-TOOLS=" + path("nothere")}
                                              << QStringList{s + "ffmpeg", s + "ffplay", s + "mi.so", s + "tools"};
        QTest::newRow("single tools")
            << QStringList{"-FFmpeg=" + path("bin/myffmpeg"), "-FFPLAY=\"" + path("bin/myffplay") + "\"",
                           "-mediainfo=" + path("bin/mi.so")}
            << QStringList{path("bin/myffmpeg"), path("bin/myffplay"), path("bin/mi.so"), s + "tools"};
        QTest::newRow("missing ffmpeg keeps the found one")
            << QStringList{"-FFMPEG=" + path("bin/none")}
            << QStringList{s + "ffmpeg", s + "ffplay", s + "mi.so", s + "tools"};
        QTest::newRow("a folder is no ffmpeg") << QStringList{"-FFMPEG=" + path("bin")}
                                               << QStringList{s + "ffmpeg", s + "ffplay", s + "mi.so", s + "tools"};
        // -TOOLS comes after -FFMPEG here, so the tools folder's ffmpeg replaces bin/myffmpeg.
        QTest::newRow("later switch wins")
            << QStringList{"-FFMPEG=" + path("bin/myffmpeg"), "-TOOLS=" + path("tools")}
            << QStringList{path("tools/FFmpeg/ffmpeg"), path("tools/FFmpeg/ffplay"),
                           path("tools/MediaInfo/libmediainfo.so.0"), path("tools")};
    }
    void tools()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, expected);
        const TRunParamsResult r = ParseRunParams(args, m_ctx);
        // All four paths are compared as one list, so a failure prints the whole set at once.
        QCOMPARE((QStringList{r.Tools.ffmpeg, r.Tools.ffplay, r.Tools.MediaInfoDll, r.Tools.ToolsDir}), expected);
    }

    void steps_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QList<TRunStep>>("steps");
        // These helpers build the expected steps. A DefaultProfile step carries an empty path.
        const auto add = [](const QString &p) { return TRunStep{TRunStep::AddFile, p}; };
        const auto list = [](const QString &p) { return TRunStep{TRunStep::LoadFileList, p}; };
        const auto profile = [](const QString &p) { return TRunStep{TRunStep::LoadProfile, p}; };
        const TRunStep reset{TRunStep::DefaultProfile, QString()};

        // Relative names are resolved against CurrentDir, and a .lst extension in any case turns
        // the file into a LoadFileList step.
        QTest::newRow("relative file") << QStringList{"a.wav"} << QList<TRunStep>{add(path("cwd/a.wav"))};
        QTest::newRow("absolute file") << QStringList{path("cwd/a.wav")} << QList<TRunStep>{add(path("cwd/a.wav"))};
        QTest::newRow("list file any case") << QStringList{"list.LST"} << QList<TRunStep>{list(path("cwd/list.LST"))};
        // Missing files, folders, unknown switches, rejected switch values and the empty argument
        // add no step at all.
        QTest::newRow("missing, folder, unknown switch")
            << QStringList{"gone.wav", "folder", "-NOSUCH", "-SILENT=3", ""} << QList<TRunStep>{};
        // A profile name without a folder part gets ".ini" when it has no extension. It is looked
        // up in CurrentDir first and then in ProfilesDir, so "Local" resolves to cwd/Local.ini.
        QTest::newRow("profile from the profiles folder")
            << QStringList{"-PROFILE=Podcast"} << QList<TRunStep>{profile(path("profiles/Podcast.ini"))};
        QTest::newRow("profile with extension in any case")
            << QStringList{"-profile=Upper.INI"} << QList<TRunStep>{profile(path("profiles/Upper.INI"))};
        // An extension that is already given is not replaced by ".ini", and no Podcast.txt exists,
        // so nothing is added.
        QTest::newRow("profile missing with another extension")
            << QStringList{"-PROFILE=Podcast.txt"} << QList<TRunStep>{};
        QTest::newRow("profile in the current folder first")
            << QStringList{"-PROFILE=Local"} << QList<TRunStep>{profile(path("cwd/Local.ini"))};
        QTest::newRow("profile with a folder part")
            << QStringList{"-PROFILE=sub/Deep"} << QList<TRunStep>{profile(path("cwd/sub/Deep.ini"))};
        // With a folder part the name is only tried relative to CurrentDir, so ProfilesDir's
        // Podcast.ini is not found.
        QTest::newRow("profile with a folder is not searched elsewhere")
            << QStringList{"-PROFILE=sub/Podcast"} << QList<TRunStep>{};
        QTest::newRow("profile that does not exist") << QStringList{"-PROFILE=Nothing"} << QList<TRunStep>{};
        QTest::newRow("default in any case") << QStringList{"-Profile=default"} << QList<TRunStep>{reset};
        // Steps follow the argument order, and a file given twice yields two AddFile steps.
        QTest::newRow("order kept")
            << QStringList{"a.wav", "-PROFILE=DEFAULT", "list.LST", "-PROFILE=\"Podcast\"", "a.wav"}
            << QList<TRunStep>{add(path("cwd/a.wav")), reset, list(path("cwd/list.LST")),
                               profile(path("profiles/Podcast.ini")), add(path("cwd/a.wav"))};
    }
    void steps()
    {
        QFETCH(QStringList, args);
        QFETCH(QList<TRunStep>, steps);
        const TRunParamsResult r = ParseRunParams(args, m_ctx);
        // The sizes are compared first so the loop never indexes past the end of the shorter list.
        // Kinds are cast to int so QCOMPARE can print them.
        QCOMPARE(r.Steps.size(), steps.size());
        for (int i = 0; i < steps.size(); ++i) {
            QCOMPARE(int(r.Steps.at(i).kind), int(steps.at(i).kind));
            QCOMPARE(r.Steps.at(i).path, steps.at(i).path);
        }
    }

    // Names that are not there are kept for the exit status; folders, switches that are
    // not known and files that exist are not missing.
    void missingInputs_data()
    {
        // Missing names are resolved against CurrentDir even when their folder is absent, as with
        // sub/none.mp3, and absolute names are kept as written. Missing list files are reported
        // too.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("missing");
        QTest::newRow("nothing missing") << QStringList{"a.wav", "list.LST", "folder", "-NOSUCH", "-SILENT=3", ""}
                                         << QStringList{};
        QTest::newRow("relative") << QStringList{"gone.wav", "a.wav"} << QStringList{path("cwd/gone.wav")};
        QTest::newRow("absolute and in a folder that is not there")
            << QStringList{"/nonexistent/x.flac", "sub/none.mp3"}
            << QStringList{"/nonexistent/x.flac", path("cwd/sub/none.mp3")};
        // Arguments beginning with a dash are never reported as missing, even when they are not
        // valid switches.
        QTest::newRow("misspelt switch value is no file") << QStringList{"-OUTDIR", "-PROFILE"} << QStringList{};
        QTest::newRow("a list file that is not there") << QStringList{"gone.lst"} << QStringList{path("cwd/gone.lst")};
    }
    void missingInputs()
    {
        QFETCH(QStringList, args);
        const TRunParamsResult r = ParseRunParams(args, m_ctx);
        QTEST(r.MissingInputs, "missing");
    }

    void helpNamesEverySwitch()
    {
        // The help lines are joined so that each switch text only has to appear somewhere. The
        // failure message names the switch that was not found.
        const QString help = RunParamsHelpLines().join('\n');
        for (const char *sw : {"-FFMPEG=", "-FFPLAY=", "-MEDIAINFO=", "-TOOLS=", "-AUTOCONVERT", "-AUTOCLOSE",
                               "-PROFILE=", "-OVERWRITE=", "-SILENT", "-OUTDIR=", "-OUTFILE=", "--help", "--version"})
            QVERIFY2(help.contains(QLatin1String(sw)), sw);
    }
};

// This builds main() around a QCoreApplication, since none of these tests needs a GUI.
QTEST_GUILESS_MAIN(TestRunParams)
#include "tst_settings_runparams.moc"
