// The application context: what both front ends start from, built in one pass.

#include "core/base/IniFile.h"
#include "core/platform/Platform.h"
#include "core/settings/AppContext.h"
#include "core/settings/AppPaths.h"
#include "core/encoding/CommandBuilder.h"
#include "core/encoding/EncoderSettings.h"
#include "core/media/MediaRecords.h"

#include <QtTest>

// Each test loads a context from a fresh temporary folder holding a lang folder with Polish and
// German files. The system language is pinned to Polish, so results do not depend on the machine's
// locale.
class TestAppContext : public QObject
{
    Q_OBJECT
private:
    // Replaced in init(). The unique_ptr assignment destroys the previous QTemporaryDir, which
    // removes the previous test's folder.
    std::unique_ptr<QTemporaryDir> m_dir;

    QString ini() const { return m_dir->filePath("WaveLore.ini"); }
    // A failing QVERIFY here records the failure but returns only from this helper, so the calling
    // test goes on.
    static void writeText(const QString &file, const QByteArray &data)
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
    }
    // Returns an empty array when the file cannot be opened, which a later comparison then reports
    // as a mismatch.
    static QByteArray readBytes(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A language file with only the English name in [INFO] and the Yes string in [MAIN]. The Yes
    // value ("Tak", "Ja", or English "Yes") shows which language was loaded.
    static QByteArray languageFile(const char *name, const char *yes)
    {
        return QByteArray("[INFO]\r\nLangName_InEnglish=") + name + "\r\n[MAIN]\r\nYes=" + yes + "\r\n";
    }
    // The program folder and the configuration folder are both the temporary folder. readOnly is
    // passed through so callers can check what is written.
    TAppContext load(bool readOnly = false) const
    {
        TAppContextOptions options;
        options.ConfigDir = m_dir->path();
        options.ReadOnly = readOnly;
        options.PrimaryLanguageId = Platform::primaryLanguageId(QLocale::Polish);
        return LoadAppContext(m_dir->path(), options);
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir().mkpath(m_dir->filePath("lang")));
        writeText(m_dir->filePath("lang/Polish.ini"), languageFile("Polish", "Tak"));
        writeText(m_dir->filePath("lang/German.ini"), languageFile("German", "Ja"));
    }

    // An empty settings value means no settings file is written. The rows show that Left=0, also
    // written left=0x0 in a lower-case section, marks an earlier run, while a missing Left or
    // Left=10 counts as a first run. A saved LanguageIni beats the system language even on a first
    // run.
    void startLanguage_data()
    {
        QTest::addColumn<QByteArray>("settings"); // empty: no settings file
        QTest::addColumn<bool>("firstRun");
        QTest::addColumn<QString>("languageIni");
        QTest::addColumn<QString>("yes");
        QTest::newRow("no file: the system's") << QByteArray() << true << "Polish.ini" << "Tak";
        QTest::newRow("the last run's") << QByteArray("[MAIN]\r\nLeft=0\r\nLanguageIni=German.ini\r\n") << false
                                        << "German.ini" << "Ja";
        QTest::newRow("first run: the saved one wins") << QByteArray("[MAIN]\r\nLanguageIni=German.ini\r\n") << true
                                                       << "German.ini" << "Ja";
        QTest::newRow("first run, none saved: the system's")
            << QByteArray("[MAIN]\r\nLeft=10\r\n") << true << "Polish.ini" << "Tak";
        QTest::newRow("last run had none: English") << QByteArray("[main]\r\nleft=0x0\r\n") << false << "" << "Yes";
    }
    void startLanguage()
    {
        QFETCH(QByteArray, settings);
        QFETCH(bool, firstRun);
        QFETCH(QString, languageIni);
        QFETCH(QString, yes);
        if (!settings.isEmpty())
            writeText(ini(), settings);
        const TAppContext ctx = load();
        QCOMPARE(ctx.FirstRun, firstRun);
        // SettingsFileRead follows whether the row wrote a file, and both language files are
        // listed whichever one was chosen.
        QCOMPARE(ctx.SettingsFileRead, !settings.isEmpty());
        QCOMPARE(ctx.AppParams.LanguageIni, languageIni);
        QCOMPARE(ctx.Strings.Main.Yes, yes);
        QCOMPARE(ctx.LangIniList.Count(), 2);
    }

    void foldersAndTools()
    {
        const TAppContext ctx = load();
        // The expectation is built with the same calls on the same folder, so the check holds
        // whichever tools this machine has.
        TAppParams expected;
        InitAppParams(expected, m_dir->path(), m_dir->path());
        ResolveAllTools(expected, m_dir->path());
        QCOMPARE(ctx.AppDir, m_dir->path());
        QCOMPARE(ctx.AppParams.IniName, ini());
        QCOMPARE(ctx.AppParams.ProfilesDir, expected.ProfilesDir);
        QCOMPARE(ctx.AppParams.ffmpeg, expected.ffmpeg);
        QCOMPARE(ctx.AppParams.ffprobe, expected.ffprobe);
        QCOMPARE(ctx.AppParams.MediaInfoDll, expected.MediaInfoDll);
        QCOMPARE(ctx.AppParams.BatPreview, GetPreviewBatchFileName());
        QVERIFY(ctx.AppParams.ScrollProgressToBottom);
        QCOMPARE(ctx.AppParams.StyleName, QString("Windows"));
    }

    // The program's own keys are read with the context; the rest wait in the file as read.
    void programKeysFromTheSettingsFile()
    {
        const QString tool = m_dir->filePath("my-ffmpeg");
        writeText(tool, "#!/bin/sh\n");
        // ToolsDir is written with a trailing slash and read back without it. ffmpeg names a file
        // that exists, so it is kept as given.
        writeText(ini(), "[MAIN]\r\nffmpeg=" + tool.toUtf8() + "\r\nToolsDir=" + m_dir->filePath("t/").toUtf8()
                             + "\r\nFileAnalysis=quick\r\nSplitChapters=0\r\nLastDir=/srv/media\r\nStyleName=Carbon\r\n"
                               "RowHeight=5\r\n[PROGRESS]\r\nWidth=700\r\n");
        const TAppContext ctx = load();
        QCOMPARE(ctx.AppParams.ffmpeg, tool);
        QCOMPARE(ctx.AppParams.ToolsDir, m_dir->filePath("t"));
        QCOMPARE(ctx.AppParams.FileAnalysis, faQuick);
        QVERIFY(!ctx.AppParams.SplitChapters);
        QCOMPARE(ctx.AppParams.LastDir, QString("/srv/media"));
        QCOMPARE(ctx.AppParams.StyleName, QString("Carbon"));
        // Keys the context does not use, such as RowHeight and the PROGRESS section, stay readable
        // from SettingsFile with their text as in the file.
        QCOMPARE(ctx.SettingsFile.readString("MAIN", "RowHeight"), QString("5"));
        QCOMPARE(ctx.SettingsFile.readString("PROGRESS", "Width"), QString("700"));
    }

    void readOnlyChangesNothingOnDisk_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("program") << false;
        QTest::newRow("command-line tools") << true;
    }
    void readOnlyChangesNothingOnDisk()
    {
        QFETCH(bool, readOnly);
        // The comment line and LF line ends show whether the file was rewritten.
        const QByteArray original = "; mine\n[MAIN]\nLeft=0\nOwnKey=1\n";
        writeText(ini(), original);
        const TAppContext ctx = load(readOnly);
        // The profiles folder is created only when writing is allowed.
        QCOMPARE(QFileInfo(ctx.AppParams.ProfilesDir).isDir(), !readOnly);
        const QByteArray after = readBytes(ini());
        // When writing is allowed, the file comes back with a UTF-8 byte order mark, CR LF line
        // ends and without the comment line.
        if (readOnly) {
            QCOMPARE(after, original);
        } else {
            // Written back as the program writes it.
            QVERIFY(after.startsWith("\xEF\xBB\xBF[MAIN]\r\nLeft=0\r\nOwnKey=1\r\n"));
            QVERIFY(!after.contains("; mine"));
        }
    }

    // The options window sets new tool locations; the tools are looked up again at once,
    // and commands take what was found.
    void toolLocationsChange_data()
    {
        QTest::addColumn<QString>("toolsDir");  // "other": a folder with its own ffmpeg
        QTest::addColumn<QString>("ffmpeg");    // "mine": a tool file named by the user
        QTest::addColumn<QString>("expected");  // "other", "mine" or "default" (the lookup's own)
        // QMap::value gives an empty QString for the key "", so an empty toolsDir or ffmpeg in a
        // row clears that location and the default lookup applies.
        QTest::newRow("another tools folder") << "other" << "" << "other";
        QTest::newRow("a named tool wins over the folder") << "other" << "mine" << "mine";
        QTest::newRow("a named tool") << "" << "mine" << "mine";
        QTest::newRow("a named tool that is gone") << "other" << "gone" << "other";
        QTest::newRow("back to the defaults") << "" << "" << "default";
    }
    void toolLocationsChange()
    {
        QFETCH(QString, toolsDir);
        QFETCH(QString, ffmpeg);
        QFETCH(QString, expected);
        const QString system = QStandardPaths::findExecutable("ffmpeg");
        if (system.isEmpty())
            QSKIP("needs ffmpeg on PATH");
        // A folder holding a different ffmpeg: a link to the system's.
        QTemporaryDir other;
        QVERIFY(QDir().mkpath(other.filePath("FFmpeg")));
        const QString linked = other.filePath("FFmpeg/ffmpeg");
        // The link sits at FFmpeg/ffmpeg inside the folder, where the expectation below shows that
        // a tools folder's ffmpeg is found.
        QVERIFY(QFile::link(system, linked));
        // mine exists but is never run; commands only need its path.
        const QString mine = m_dir->filePath("my-ffmpeg");
        writeText(mine, "#!/bin/sh\n");
        TAppParams defaults;
        InitAppParams(defaults, m_dir->path(), m_dir->path());
        ResolveAllTools(defaults, m_dir->path());
        QVERIFY(!defaults.ffmpeg.isEmpty());
        const QMap<QString, QString> paths{{"other", other.path()}, {"mine", mine}, {"gone", m_dir->filePath("gone")},
                                           {"default", defaults.ffmpeg}};

        // The context starts at the default tools folder. The first change below moves it to the
        // other folder, so even the "back to the defaults" row proves the lookup runs again.
        TAppContext ctx = load();
        QCOMPARE(ctx.AppParams.ffmpeg, defaults.ffmpeg);
        TToolLocations locations = ctx.ToolLocations;
        QCOMPARE(locations.ToolsDir, m_dir->filePath("tools"));
        // A tool found before does not stick: the first change goes to the other folder.
        locations.ToolsDir = other.path();
        ctx.setToolLocations(locations);
        QCOMPARE(ctx.AppParams.ffmpeg, linked);

        // In the "gone" row the named ffmpeg does not exist, so the lookup falls back to the other
        // folder's link.
        locations.ToolsDir = paths.value(toolsDir);
        locations.ffmpeg = paths.value(ffmpeg);
        ctx.setToolLocations(locations);
        QCOMPARE(ctx.ToolLocations, locations);
        const QString want = expected == "other" ? linked : paths.value(expected);
        QCOMPARE(ctx.AppParams.ffmpeg, want);
        QCOMPARE(ctx.AppParams.ToolsDir, toolsDir.isEmpty() ? m_dir->filePath("tools") : other.path());
        // The other folder holds no ffprobe, so ffprobe stays at the default.
        QCOMPARE(ctx.AppParams.ffprobe, defaults.ffprobe);

        // Commands use the tool found then, and look for nothing themselves: with the
        // tool gone, a command still names it.
        EncoderSettings s;
        SetDefaultParams(s, false);
        TVideoFileInfo info;
        ClearFileInfo(info);
        TEncodingParams base;
        base.fIn = m_dir->filePath("in.wav");
        base.fOut = m_dir->filePath("out.mp3");
        QCOMPARE(GetEncodingParams(base, s, info, ctx.AppParams, nullptr).Params.ffmpeg, want);
        // The default ffmpeg is never removed. For the "other" rows the removed file is the link,
        // which leaves the system ffmpeg in place.
        if (want != defaults.ffmpeg) {
            QVERIFY(QFile::remove(want));
            QCOMPARE(GetEncodingParams(base, s, info, ctx.AppParams, nullptr).Params.ffmpeg, want);
        }
    }

    void noSettingsFileIsCreated()
    {
        // Loading with no settings file creates none, unlike readOnlyChangesNothingOnDisk, where
        // an existing file is written back.
        const TAppContext ctx = load();
        QVERIFY(!ctx.SettingsFileRead);
        QVERIFY(ctx.SettingsFile.sections().isEmpty());
        QVERIFY(!QFile::exists(ini()));
    }
};

QTEST_GUILESS_MAIN(TestAppContext)
#include "tst_settings_appcontext.moc"
