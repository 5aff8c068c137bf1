// The application context: what both front ends start from, built in one pass.

#include "core/base/IniFile.h"
#include "core/platform/Platform.h"
#include "core/settings/AppContext.h"
#include "core/settings/AppPaths.h"

#include <QtTest>

class TestAppContext : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_dir;

    QString ini() const { return m_dir->filePath("WaveLore.ini"); }
    static void writeText(const QString &file, const QByteArray &data)
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
    }
    static QByteArray readBytes(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QByteArray languageFile(const char *name, const char *yes)
    {
        return QByteArray("[INFO]\r\nLangName_InEnglish=") + name + "\r\n[MAIN]\r\nYes=" + yes + "\r\n";
    }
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
        QCOMPARE(ctx.SettingsFileRead, !settings.isEmpty());
        QCOMPARE(ctx.AppParams.LanguageIni, languageIni);
        QCOMPARE(ctx.Strings.Main.Yes, yes);
        QCOMPARE(ctx.LangIniList.Count(), 2);
    }

    void foldersAndTools()
    {
        const TAppContext ctx = load();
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
        const QByteArray original = "; mine\n[MAIN]\nLeft=0\nOwnKey=1\n";
        writeText(ini(), original);
        const TAppContext ctx = load(readOnly);
        QCOMPARE(QFileInfo(ctx.AppParams.ProfilesDir).isDir(), !readOnly);
        const QByteArray after = readBytes(ini());
        if (readOnly) {
            QCOMPARE(after, original);
        } else {
            // Written back as the program writes it.
            QVERIFY(after.startsWith("\xEF\xBB\xBF[MAIN]\r\nLeft=0\r\nOwnKey=1\r\n"));
            QVERIFY(!after.contains("; mine"));
        }
    }

    void noSettingsFileIsCreated()
    {
        const TAppContext ctx = load();
        QVERIFY(!ctx.SettingsFileRead);
        QVERIFY(ctx.SettingsFile.sections().isEmpty());
        QVERIFY(!QFile::exists(ini()));
    }
};

QTEST_GUILESS_MAIN(TestAppContext)
#include "tst_settings_appcontext.moc"
