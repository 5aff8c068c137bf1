/*
 * Checks where the program keeps its settings, user files, shipped data and helper tools. Each
 * test builds program folders, tool files, .ver files and XDG variables under one temporary root,
 * then checks InitAppParams, the tool lookups, the portable decision and the profile list against
 * that layout. The tool lookup is checked step by step: a path set by hand while it exists, then
 * the program's tools folder, then a shared folder found through a matching .ver file, then PATH.
 * EnvGuard and local save-and-restore steps put environment variables back for later tests, and
 * init() empties the root before each test.
 */
#include "core/settings/AppPaths.h"
#include "core/base/IniFile.h"
#include "core/encoding/Profiles.h"
#include "core/platform/Platform.h"

#include <QtTest>

#include <optional>

// Sets environment variables for one scope and puts the old values back.
class EnvGuard
{
public:
    // Records each variable's old value before setting it. std::nullopt marks one that was unset,
    // so the destructor can unset it again instead of leaving it set to an empty value.
    explicit EnvGuard(const QList<QPair<QByteArray, QString>> &vars)
    {
        for (const auto &v : vars) {
            m_old << qMakePair(v.first, qEnvironmentVariableIsSet(v.first.constData())
                                            ? std::optional<QByteArray>(qgetenv(v.first.constData()))
                                            : std::nullopt);
            qputenv(v.first.constData(), v.second.toLocal8Bit());
        }
    }
    // Walks the saved list in order, restoring each old value or unsetting the variable.
    ~EnvGuard()
    {
        for (const auto &o : m_old) {
            if (o.second)
                qputenv(o.first.constData(), *o.second);
            else
                qunsetenv(o.first.constData());
        }
    }

private:
    QList<QPair<QByteArray, std::optional<QByteArray>>> m_old;
};

class TestAppPaths : public QObject
{
    Q_OBJECT
private:
    // <root>/apps/wavelore is the program folder; <root>/apps/_common the shared tools.
    QTemporaryDir m_root;
    QString appDir() const { return m_root.filePath("apps/wavelore"); }

    // Parent folders are made first. The default content keeps the file from being empty.
    static void touch(const QString &file, const QByteArray &data = "x")
    {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    // Writes a .ver file whose [MAIN] section holds the tool, bits and ver keys, the fields a
    // shared folder is matched on.
    static void writeVer(const QString &file, const QString &tool, const QString &bits, const QString &ver)
    {
        QDir().mkpath(QFileInfo(file).absolutePath());
        TIniFile ini;
        ini.setFileName(file);
        ini.writeString("MAIN", "tool", tool);
        ini.writeString("MAIN", "bits", bits);
        ini.writeString("MAIN", "ver", ver);
        QVERIFY(ini.updateFile());
    }

private slots:
    // removeRecursively deletes the root folder itself, and mkpath recreates it along with
    // apps/wavelore, so each test starts from a tree holding only the empty program folder.
    void init()
    {
        QDir(m_root.path()).removeRecursively();
        QDir().mkpath(appDir());
    }

    // The first file dialogs start in the music folder the desktop reports, and in the
    // home folder when it reports none or the folder is not there.
    void startFolderIsTheMusicFolder_data()
    {
        QTest::addColumn<QString>("musicEntry"); // the line in user-dirs.dirs; {home}, {root}
        QTest::addColumn<bool>("makeFolder");
        QTest::addColumn<QString>("expected");
        QTest::newRow("music folder") << "\"{root}/My Music\"" << true << "{root}/My Music";
        QTest::newRow("music folder missing") << "\"{root}/My Music\"" << false << "{home}";
        QTest::newRow("switched off") << "\"$HOME/\"" << false << "{home}";
    }
    void startFolderIsTheMusicFolder()
    {
        QFETCH(QString, musicEntry);
        QFETCH(bool, makeFolder);
        QFETCH(QString, expected);
        QTemporaryDir config;
        const QString root = m_root.path();
        const QString entry = QString(musicEntry).replace("{root}", root);
        touch(config.filePath("user-dirs.dirs"), ("XDG_MUSIC_DIR=" + entry + "\n").toUtf8());
        if (makeFolder)
            QVERIFY(QDir().mkpath(root + "/My Music"));
        // XDG_CONFIG_HOME points at a folder holding only user-dirs.dirs. It is put back before
        // the comparisons, since a failing QCOMPARE returns at once and would leave it changed.
        const bool hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        const QString start = Platform::startFolder();
        TAppParams p;
        InitAppParams(p, appDir());
        if (hadConfig)
            qputenv("XDG_CONFIG_HOME", oldConfig);
        else
            qunsetenv("XDG_CONFIG_HOME");
        const QString want = QString(expected).replace("{root}", root).replace("{home}", QDir::homePath());
        QCOMPARE(start, want);
        // InitAppParams takes the same start folder for LastDir.
        QCOMPARE(p.LastDir, want);
    }

    void initAppParamsLayout()
    {
        TAppParams p;
        // LanguageIni is set to a non-empty value first, to show that InitAppParams clears it
        // rather than keeping what p held.
        p.LanguageIni = "stale";
        // With one folder given, the settings file, profiles and data files all go under the
        // program folder, and tools go under its tools subfolder.
        InitAppParams(p, "/opt/wavelore");
        QCOMPARE(p.ToolsDir, QString("/opt/wavelore/tools"));
        QCOMPARE(p.ffmpeg, "/opt/wavelore/tools/" + Platform::toolRelativePath(Platform::Tool::FFmpeg));
        QCOMPARE(p.MediaInfoDll, "/opt/wavelore/tools/" + Platform::toolRelativePath(Platform::Tool::MediaInfo));
        QCOMPARE(p.IniName, QString("/opt/wavelore/WaveLore.ini"));
        QCOMPARE(p.LastProfileFile, QString("/opt/wavelore/profiles/__Last.ini"));
        QCOMPARE(p.ListFile_Directories, QString("/opt/wavelore/data/directories.ini"));
        QCOMPARE(p.FileNamePrefixTxt, QString("/opt/wavelore/data/FileNamePrefix.txt"));
        // The first dialogs open among the user's files, not in the program's folder.
        QCOMPARE(p.LastDir, Platform::startFolder());
        QVERIFY(!p.LastDir.startsWith(QLatin1String("/opt/wavelore")));
        QVERIFY(p.LanguageIni.isEmpty());
        QCOMPARE(p.FileAnalysis, faFull);
        QCOMPARE(p.StyleName, QString("Windows"));
        QVERIFY(p.SplitChapters && p.RecurseSubdirectories && p.DragAcceptDirectories && p.OpenFileAfterIconClick);
        // The default colours and panel profile are pinned by value, so a change to any default
        // fails here.
        QCOMPARE(p.ColorOK, RGBColor(16, 135, 233));
        QCOMPARE(ColorRed(p.ColorError), 239);
        QCOMPARE(p.PanelProfile.ColorPanelBackground, RGBColor(88, 88, 88));
        QCOMPARE(p.RunParams.Overwrite, opRename);
        QVERIFY(p.RunParams.bSaveHtml);

        // User files follow the configuration folder; shipped files stay with the program.
        InitAppParams(p, "/usr/lib/wavelore", "/home/u/.config/wavelore");
        QCOMPARE(p.IniName, QString("/home/u/.config/wavelore/WaveLore.ini"));
        QCOMPARE(p.LastProfileFile, QString("/home/u/.config/wavelore/profiles/__Last.ini"));
        // The language folder stays with the program while the settings file and last profile move
        // to the configuration folder.
        QCOMPARE(p.LangDir, QString("/usr/lib/wavelore/lang"));
    }

    void toolsFolderBeatsSharedFolder()
    {
        // Both copies are findable: own in the program's tools folder, shared under _common with a
        // .ver file naming the default build. The own copy must win.
        const QString own = appDir() + "/tools/" + Platform::toolRelativePath(Platform::Tool::FFmpeg);
        touch(own);
        const QString shared = m_root.filePath("apps/_common/ffmpeg/x32/") + Platform::toolFileName(Platform::Tool::FFmpeg);
        touch(shared);
        writeVer(m_root.filePath("apps/_common/ffmpeg/x32/ffmpeg.ver"), "ffmpeg", "32", DefaultFFmpegToolsVersion);

        TAppParams p;
        InitAppParams(p, appDir());
        QCOMPARE(ResolveFfmpegPath(p, appDir()), own);
        // ResolveFfmpegPath also stores what it found in p.ffmpeg.
        QCOMPARE(p.ffmpeg, own);

        // Without the own copy the shared one is found through its version file.
        QFile::remove(own);
        // InitAppParams runs again because the first resolve left the own path in p.ffmpeg.
        InitAppParams(p, appDir());
        QCOMPARE(ResolveFfmpegPath(p, appDir()), shared);
    }

    void explicitPathWinsWhileItExists()
    {
        touch(appDir() + "/tools/" + Platform::toolRelativePath(Platform::Tool::FFprobe));
        const QString custom = m_root.filePath("elsewhere/my-ffprobe");
        touch(custom);
        TAppParams p;
        InitAppParams(p, appDir());
        // A path set by hand beats the tools folder copy. Once that file is removed, the same p
        // resolves to the tools folder, so a hand-set path counts only while it exists.
        p.ffprobe = custom;
        QCOMPARE(ResolveFfprobePath(p, appDir()), custom);
        QFile::remove(custom);
        QCOMPARE(ResolveFfprobePath(p, appDir()), appDir() + "/tools/" + Platform::toolRelativePath(Platform::Tool::FFprobe));
    }

    // Each row puts one .ver file beside an ffmpeg file, and the lookup always asks for ffmpeg, 32
    // and the default version. The .ver name, tool word and version match regardless of letter
    // case, while a different build, bitness or tool gives no match.
    void versionFileMatching_data()
    {
        QTest::addColumn<QString>("verName");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("bits");
        QTest::addColumn<QString>("ver");
        QTest::addColumn<bool>("found");
        QTest::newRow("exact") << "ffmpeg.ver" << "ffmpeg" << "32" << QString(DefaultFFmpegToolsVersion) << true;
        QTest::newRow("other letter case") << "FFmpeg.VER" << "FFMPEG" << "32" << QString(DefaultFFmpegToolsVersion).toLower() << true;
        QTest::newRow("other build") << "ffmpeg.ver" << "ffmpeg" << "32" << "N-99999-gdeadbeef" << false;
        QTest::newRow("other bitness") << "ffmpeg.ver" << "ffmpeg" << "64" << QString(DefaultFFmpegToolsVersion) << false;
        QTest::newRow("other tool") << "ffmpeg.ver" << "ffprobe" << "32" << QString(DefaultFFmpegToolsVersion) << false;
    }
    void versionFileMatching()
    {
        QFETCH(QString, verName);
        QFETCH(QString, tool);
        QFETCH(QString, bits);
        QFETCH(QString, ver);
        QFETCH(bool, found);
        // Two levels below _common, a depth the "exact" row shows is in reach.
        const QString dir = m_root.filePath("apps/_common/a/b");
        writeVer(dir + "/" + verName, tool, bits, ver);
        touch(dir + "/" + Platform::toolFileName(Platform::Tool::FFmpeg));
        const QString result = FindSharedToolPath(appDir(), "ffmpeg", "32", DefaultFFmpegToolsVersion);
        // The result is the tool file in the matching folder, not the .ver file.
        QCOMPARE(result, found ? dir + "/" + Platform::toolFileName(Platform::Tool::FFmpeg) : QString());
    }

    void sharedLookupDepthAndFallbackToParent()
    {
        // Four levels below "_common" is too deep.
        const QString deep = m_root.filePath("apps/_common/1/2/3/4");
        writeVer(deep + "/ffplay.ver", "ffplay", "32", DefaultFFmpegToolsVersion);
        touch(deep + "/" + Platform::toolFileName(Platform::Tool::FFplay));
        QVERIFY(FindSharedToolPath(appDir(), "ffplay", "32", DefaultFFmpegToolsVersion).isEmpty());

        // A match in the parent folder itself is used when "_common" gives nothing.
        const QString inParent = m_root.filePath("apps/tools-x/ffplay");
        // apps is the parent of the program folder, and this match lies two levels below it,
        // outside _common.
        writeVer(inParent + "/ffplay.ver", "ffplay", "32", DefaultFFmpegToolsVersion);
        touch(inParent + "/" + Platform::toolFileName(Platform::Tool::FFplay));
        QCOMPARE(FindSharedToolPath(appDir(), "ffplay", "32", DefaultFFmpegToolsVersion),
                 inParent + "/" + Platform::toolFileName(Platform::Tool::FFplay));

        // First match in sorted order decides; an unknown tool word gives nothing.
        QVERIFY(FindSharedToolPath(appDir(), "sox", "32", DefaultFFmpegToolsVersion).isEmpty());
    }

    void sharedMatchWithoutToolFileFallsThrough()
    {
        // The version file matches but the tool file is missing in "_common": the parent is searched next.
        writeVer(m_root.filePath("apps/_common/mi/MediaInfo.ver"), "MediaInfo", "32", DefaultMediaInfoVersion);
        // The parent's search returns its first match whether or not the tool is there.
        QCOMPARE(FindSharedToolPath(appDir(), "MediaInfo", "32", DefaultMediaInfoVersion),
                 m_root.filePath("apps/_common/mi/") + Platform::toolFileName(Platform::Tool::MediaInfo));
        // '0' sorts before '_', so the search reaches 0lib before _common and takes its match,
        // which has the tool file. The lower-case tool word there still matches.
        const QString other = m_root.filePath("apps/0lib/mi"); // sorts before "_common"
        writeVer(other + "/MediaInfo.ver", "mediainfo", "32", DefaultMediaInfoVersion);
        touch(other + "/" + Platform::toolFileName(Platform::Tool::MediaInfo));
        QCOMPARE(FindSharedToolPath(appDir(), "MediaInfo", "32", DefaultMediaInfoVersion),
                 other + "/" + Platform::toolFileName(Platform::Tool::MediaInfo));
    }

    void garbageVersionFileIsSkipped()
    {
        const QString dir = m_root.filePath("apps/_common/bad");
        QByteArray junk;
        for (int i = 0; i < 4096; ++i)
            junk.append(char(i * 31));
        // The .ver file is not INI text, so no tool, bits or ver key can be read from it, and the
        // tool file beside it is not returned.
        touch(dir + "/ffmpeg.ver", junk);
        touch(dir + "/" + Platform::toolFileName(Platform::Tool::FFmpeg));
        QVERIFY(FindSharedToolPath(appDir(), "ffmpeg", "32", DefaultFFmpegToolsVersion).isEmpty());
    }

    void pathFallback()
    {
        // Nothing in the tools or shared folders: the tool on PATH is taken.
        const QString bin = m_root.filePath("bin");
        // The tools and shared folders are empty here, so the lookup reaches PATH. The script is
        // made executable for the owner, which a PATH search needs.
        const QString fake = bin + "/ffprobe";
        touch(fake, "#!/bin/sh\nexit 0\n");
        QFile::setPermissions(fake, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", bin.toLocal8Bit());
        TAppParams p;
        InitAppParams(p, appDir());
        const QString found = ResolveFfprobePath(p, appDir());
        // PATH is restored before QCOMPARE, since a failing comparison returns at once.
        qputenv("PATH", oldPath);
        QCOMPARE(found, fake);

        // With an empty PATH nothing is found and the field is emptied.
        qputenv("PATH", m_root.filePath("empty").toLocal8Bit());
        // p is initialised again so the ffprobe found before is not reused.
        InitAppParams(p, appDir());
        const QString none = ResolveFfprobePath(p, appDir());
        qputenv("PATH", oldPath);
        QVERIFY(none.isEmpty());
        QVERIFY(p.ffprobe.isEmpty());
    }

    void systemMediaInfoFallback()
    {
        // With no tools folder copy and no shared match, the system library is the only source
        // left.
        TAppParams p;
        InitAppParams(p, appDir());
        const QString found = ResolveMediaInfoPath(p, appDir());
        // Debian's libmediainfo0v5 is a build dependency, so the system library must be found.
        QVERIFY2(found.contains("libmediainfo.so"), qPrintable(found));
        QVERIFY(QFileInfo(found).isAbsolute() && QFileInfo::exists(found));
    }

    // Fake program folders under <root>/fs: a portable copy, an installed prefix, a bare
    // program file. Which is portable follows from the data beside or below the program
    // file, never from whether its folder can be written.
    void portableDecision_data()
    {
        // Each row creates dirs under fs, and appDir is the program folder. usr/bin with
        // usr/share/wavelore/lang is installed. opt/bin with only share/other/lang, or x/bin with
        // share/wavelore but no lang, stays portable.
        QTest::addColumn<QStringList>("dirs");
        QTest::addColumn<QString>("appDir");
        QTest::addColumn<bool>("portable");
        QTest::newRow("data beside the program") << QStringList{"p/lang"} << "p" << true;
        QTest::newRow("installed prefix") << QStringList{"usr/bin", "usr/share/wavelore/lang"} << "usr/bin" << false;
        QTest::newRow("prefix without our data") << QStringList{"opt/bin", "opt/share/other/lang"} << "opt/bin" << true;
        QTest::newRow("data beside wins over a prefix")
            << QStringList{"usr/bin/lang", "usr/share/wavelore/lang"} << "usr/bin" << true;
        QTest::newRow("share folder without languages") << QStringList{"x/bin", "x/share/wavelore/profiles"} << "x/bin" << true;
        QTest::newRow("bare program folder") << QStringList{"bare"} << "bare" << true;
    }
    void portableDecision()
    {
        QFETCH(QStringList, dirs);
        QFETCH(QString, appDir);
        QFETCH(bool, portable);
        const QString fs = m_root.filePath("fs");
        for (const QString &d : dirs)
            QVERIFY(QDir().mkpath(fs + "/" + d));
        // The folder can be written (the test's own, or root's): that must not matter.
        QVERIFY(QFileInfo(fs + "/" + appDir).isWritable());
        QCOMPARE(IsPortableInstance(fs + "/" + appDir), portable);
        const TAppFolders f = LocateAppFolders(fs + "/" + appDir);
        QCOMPARE(f.Portable, portable);
        // A portable copy reads both configuration and shipped files from the program folder
        // itself.
        if (portable) {
            QCOMPARE(f.ConfigDir, fs + "/" + appDir);
            QCOMPARE(f.ShareDir, fs + "/" + appDir);
        }
        // The tree is removed so the next row's folders do not mix with these.
        QDir(fs).removeRecursively();
    }

    void systemProgramFolderIsNeverPortable()
    {
        // Even without its data, nothing is written into /usr/bin.
        QVERIFY(!IsPortableInstance("/usr/bin"));
        // A trailing slash gives the same answer.
        QVERIFY(!IsPortableInstance("/usr/bin/"));
        QVERIFY(!LocateAppFolders("/usr/local/bin").Portable);
    }

    // Shipped files come from the first folder that has them: the user's data folder, the
    // program's own prefix, XDG_DATA_DIRS in order, /usr/share/wavelore.
    void shareDirLookupOrder_data()
    {
        QTest::addColumn<QStringList>("langDirs"); // below <root>/fs
        QTest::addColumn<QString>("expected");
        QTest::newRow("own prefix") << QStringList{"usr/share/wavelore"} << "usr/share/wavelore";
        QTest::newRow("user's data folder first")
            << QStringList{"home/.local/share/wavelore", "usr/share/wavelore", "xdg1/wavelore"} << "home/.local/share/wavelore";
        QTest::newRow("own prefix before XDG_DATA_DIRS")
            << QStringList{"xdg1/wavelore", "usr/share/wavelore", "xdg2/wavelore"} << "usr/share/wavelore";
        QTest::newRow("XDG_DATA_DIRS in order") << QStringList{"xdg2/wavelore", "xdg1/wavelore"} << "xdg1/wavelore";
        QTest::newRow("later XDG folder") << QStringList{"xdg2/wavelore"} << "xdg2/wavelore";
        // On a case-sensitive file system "Wavelore" is a different folder from "wavelore", so
        // xdg1 does not count.
        QTest::newRow("lower case only") << QStringList{"xdg1/Wavelore", "xdg2/wavelore"} << "xdg2/wavelore";
        QTest::newRow("a folder without languages does not count")
            << QStringList{"home/.local/share/wavelore/profiles/x", "xdg2/wavelore"} << "xdg2/wavelore";
    }
    void shareDirLookupOrder()
    {
        QFETCH(QStringList, langDirs);
        QFETCH(QString, expected);
        const QString fs = m_root.filePath("fs");
        QVERIFY(QDir().mkpath(fs + "/usr/bin"));
        for (const QString &d : langDirs)
            QVERIFY(QDir().mkpath(fs + "/" + d + (d.contains("/profiles") ? QString() : QString("/lang"))));
        // EnvGuard's destructor restores both variables when the test returns, also after a failed
        // comparison.
        const EnvGuard env({{"XDG_DATA_HOME", fs + "/home/.local/share"},
                            {"XDG_DATA_DIRS", fs + "/xdg1:" + fs + "/xdg2"}});
        // fs/usr/bin is the program folder, so its own prefix is fs/usr/share/wavelore.
        QCOMPARE(FindShareDir(fs + "/usr/bin"), fs + "/" + expected);
        QDir(fs).removeRecursively();
    }

    // An installed copy keeps the user's files in the XDG folders, in lower case, and
    // writes nothing beside itself.
    void installedFolders()
    {
        const QString fs = m_root.filePath("fs");
        const QString appDir = fs + "/usr/bin";
        QVERIFY(QDir().mkpath(appDir));
        QVERIFY(QDir().mkpath(fs + "/usr/share/wavelore/lang"));
        // No user-dirs.dirs exists under this XDG_CONFIG_HOME, so no music folder is reported and
        // LastDir falls back to the home folder.
        const EnvGuard env({{"XDG_DATA_HOME", fs + "/home/.local/share"},
                            {"XDG_CONFIG_HOME", fs + "/home/.config"},
                            {"XDG_DATA_DIRS", fs + "/xdg1"}});
        const TAppFolders f = LocateAppFolders(appDir);
        QVERIFY(!f.Portable);
        QCOMPARE(f.ShareDir, fs + "/usr/share/wavelore");
        QCOMPARE(f.ConfigDir, fs + "/home/.config/wavelore");
        QCOMPARE(f.UserDataDir, fs + "/home/.local/share/wavelore");

        // From the located folders, InitAppParams splits paths three ways: settings and the
        // directories list under ConfigDir, profiles under UserDataDir, and shipped languages,
        // styles, profiles and data under ShareDir.
        TAppParams p;
        InitAppParams(p, f);
        QVERIFY(!p.Portable);
        QCOMPARE(p.IniName, fs + "/home/.config/wavelore/WaveLore.ini");
        QCOMPARE(p.ListFile_Directories, fs + "/home/.config/wavelore/data/directories.ini");
        QCOMPARE(p.ProfilesDir, fs + "/home/.local/share/wavelore/profiles");
        QCOMPARE(p.LastProfileFile, fs + "/home/.local/share/wavelore/profiles/__Last.ini");
        QCOMPARE(p.ShippedProfilesDir, fs + "/usr/share/wavelore/profiles");
        QCOMPARE(p.LangDir, fs + "/usr/share/wavelore/lang");
        QCOMPARE(p.StylesDir, fs + "/usr/share/wavelore/styles");
        QCOMPARE(p.AudioBitratesFile, fs + "/usr/share/wavelore/data/audio_bitrates.html");
        QCOMPARE(p.LastDir, QDir::homePath());

        // PrepareUserFolders makes the data and profiles folders but copies nothing into them. It
        // writes nothing into the program folder, hidden files included.
        QVERIFY(PrepareUserFolders(f));
        QVERIFY(QFileInfo(f.ConfigDir + "/data").isDir());
        QVERIFY(QFileInfo(f.UserDataDir + "/profiles").isDir());
        // Shipped profiles are listed from where they are, not copied.
        QCOMPARE(QDir(f.UserDataDir + "/profiles").entryList(QDir::Files), QStringList());
        QCOMPARE(QDir(appDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());

        // The tools beside an installed copy are not searched for in the parent's folders.
        writeVer(fs + "/usr/_common/ff/ffprobe.ver", "ffprobe", "32", DefaultFFmpegToolsVersion);
        touch(fs + "/usr/_common/ff/" + Platform::toolFileName(Platform::Tool::FFprobe));
        // Cleared so the earlier value cannot decide the result.
        p.ffprobe.clear();
        QVERIFY(ResolveFfprobePath(p, appDir) != fs + "/usr/_common/ff/" + Platform::toolFileName(Platform::Tool::FFprobe));
        QDir(fs).removeRecursively();
    }

    void profilesListedTogether()
    {
        // touch is static, so the lambda needs no capture.
        const auto profile = [](const QString &file, const QString &name, const QString &sort) {
            touch(file, "[MAIN]\r\nAppName=Wavelore\r\nAppVer=2.11\r\nDisplayName=" + name.toUtf8()
                            + "\r\nSortIndex=" + sort.toUtf8() + "\r\n");
        };
        const QString user = m_root.filePath("user/profiles");
        const QString shipped = m_root.filePath("share/profiles");
        profile(shipped + "/mp3.ini", "Shipped MP3", "2");
        profile(shipped + "/flac.ini", "Shipped FLAC", "1");
        profile(user + "/MP3.ini", "My MP3", "3"); // same name as a shipped one: the user's is listed
        profile(user + "/mine.ini", "Mine", "0");
        profile(user + "/__Last.ini", "Last", "0");
        TAppParams p;
        p.ProfilesDir = user;
        p.ShippedProfilesDir = shipped;
        p.LastProfileFile = user + "/__Last.ini";
        // __Last.ini is left out as the last-used profile. The user's MP3.ini replaces the shipped
        // mp3.ini, whose name differs only in case, and the rest sort by SortIndex: Mine 0,
        // Shipped FLAC 1, My MP3 3, with the replaced shipped 2 gone.
        const QList<TProfileInfo> list = GetAppProfiles(p);
        QStringList names, files;
        for (const TProfileInfo &i : list) {
            names << i.DisplayName;
            files << i.FileName;
        }
        QCOMPARE(names, (QStringList{"Mine", "Shipped FLAC", "My MP3"}));
        QCOMPARE(files, (QStringList{user + "/mine.ini", shipped + "/flac.ini", user + "/MP3.ini"}));

        // A portable copy has one folder for both: each profile once.
        p.ShippedProfilesDir = user;
        // With both folders the same, the list holds mine.ini and MP3.ini once each, and
        // __Last.ini is still left out.
        QCOMPARE(GetAppProfiles(p).size(), 2);
    }

    void prepareUserFoldersOfPortableCopyMakesNothing()
    {
        // All folders given are the program folder, and the copy is marked portable.
        TAppFolders f{appDir(), true, appDir(), appDir(), appDir()};
        QVERIFY(PrepareUserFolders(f));
        // The program folder is still empty afterwards, so nothing was created for a portable
        // copy.
        QCOMPARE(QDir(appDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    void previewBatchFile()
    {
        const QString f = GetPreviewBatchFileName();
        // Only the base name is pinned; the extension is not checked.
        QCOMPARE(QFileInfo(f).completeBaseName(), QString("wavelore_converter_preview"));
        // The file lies directly in the temporary folder, and both sides are made absolute before
        // comparing.
        QCOMPARE(QFileInfo(f).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    }
};

QTEST_GUILESS_MAIN(TestAppPaths)
#include "tst_settings_apppaths.moc"
