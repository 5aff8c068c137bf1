/*
 * Tests how the settings file is read into the program's records and written back.
 * ReadMainSettings, ReadProgressSettings and ReadFileInfoSettings fill records in place from a
 * TIniFile, so every test first builds start-of-program records with freshDefaults. The writers
 * then put the records back in a fixed key order, with a BOM and CRLF, and keep whatever else the
 * file held. describe and describeAll flatten the records into ordered text maps, so a whole state
 * can be compared at once. kKeySamples holds one sample per key and must match SettingsFileKeys()
 * in order and direction. init() deletes the ini before each test, so no test sees another's file.
 */
#include "core/settings/AppPaths.h"
#include "core/base/IniFile.h"
#include "core/platform/Platform.h"
#include "core/settings/SettingsFile.h"

#include <QThread>
#include <QtTest>

#include <unistd.h>

// Every MAIN value as text, keyed like the settings file, so a whole state compares at once.
static QMap<QString, QString> describe(const TMainSettings &s, const TAppParams &p, const EncoderSettings &e)
{
    // QMap keeps keys sorted, so two maps built from the same fields compare equal whatever order
    // the fields were inserted in.
    QMap<QString, QString> m;
    // Booleans become "1"/"0", the same text the sample table expects written for boolean keys.
    const auto b = [](bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); };
    m["LanguageIni"] = p.LanguageIni;
    m["Maximized"] = b(s.Maximized);
    m["Left"] = QString::number(s.Left);
    m["Top"] = QString::number(s.Top);
    m["Width"] = QString::number(s.Width);
    m["Height"] = QString::number(s.Height);
    m["RightPanelCollapsed"] = b(s.RightPanelCollapsed);
    // Enum-valued fields are stored as their integer, so a row such as cbOutputExists=1 expects
    // the text "1".
    m["cbOutputExists"] = QString::number(int(s.Output.OutputExists));
    m["cbAfterConversion"] = QString::number(s.AfterConversion);
    m["OutDirMode"] = QString::number(s.Output.OutDirMode);
    m["OutDir"] = s.Output.OutDir;
    m["KeepFileDates"] = b(s.Output.KeepFileDates);
    m["OutputFilePrefix"] = s.Output.OutputFilePrefix;
    m["OutputFileSuffix"] = s.Output.OutputFileSuffix;
    m["GridLines"] = b(s.GridLines);
    m["RowIndicator"] = b(s.RowIndicator);
    m["GridFooter"] = b(s.GridFooter);
    m["RowHeight"] = QString::number(s.RowHeight);
    m["AllowRowMoving"] = b(s.AllowRowMoving);
    m["AllowColumnMoving"] = b(s.AllowColumnMoving);
    m["ListFontName"] = s.ListFontName;
    m["ListFontSize"] = QString::number(s.ListFontSize);
    m["FileAnalysis"] = QString::number(int(p.FileAnalysis));
    m["OpenFileAfterIconClick"] = b(p.OpenFileAfterIconClick);
    m["LastDir"] = p.LastDir;
    m["DragAcceptDirectories"] = b(p.DragAcceptDirectories);
    m["StylesDir"] = p.StylesDir;
    m["StyleName"] = p.StyleName;
    // The loop writes one entry per flip panel state, keyed by FlipPanelKey, so every fp…Expanded
    // key appears with no name listed by hand.
    for (int i = 0; i < fpsCount; ++i)
        m[FlipPanelKey(TFlipPanelState(i))] = b(s.PanelExpanded[i]);
    m["SplitChapters"] = b(p.SplitChapters);
    m["AacExtractFormat"] = e.Extract.Format;
    m["OggVorbisOutputExt"] = e.Vorbis.OutputExt;
    m["RecurseSubdirectories"] = b(p.RecurseSubdirectories);
    m["SettingsPanelWidth"] = QString::number(s.SettingsPanelWidth);
    m["SimultaneousConversions"] = QString::number(s.SimultaneousConversions);
    m["NamePattern"] = s.Output.NamePattern;
    m["KeepTree"] = b(s.Output.KeepTree);
    m["KeepCover"] = b(s.Output.KeepCover);
    m["CopySameFormat"] = b(s.Output.CopySameFormat);
    m["TrashOriginals"] = b(s.TrashOriginals);
    m["EscExit"] = b(s.EscExit);
    m["UpdateCheckUrl"] = p.UpdateCheckUrl;
    m["ToolsDir"] = p.ToolsDir;
    m["ffmpeg"] = p.ffmpeg;
    m["ffplay"] = p.ffplay;
    m["ffprobe"] = p.ffprobe;
    m["MediaInfoDll"] = p.MediaInfoDll;
    // A column is keyed by its name and holds ColumnInfoToIniStr's text. The rows below show it as
    // position, width, visible: colNo from sampleColumns gives "0,40,1".
    for (const TColumnInfo &c : s.Columns)
        m[c.Name] = ColumnInfoToIniStr(c);
    return m;
}

// Every value of the three sections, keyed "section/key".
static QMap<QString, QString> describeAll(const TMainSettings &s, const TAppParams &p, const EncoderSettings &e,
                                          const TProgressSettings &g, const TFileInfoSettings &f)
{
    // The section prefix keeps keys with the same name apart, such as MAIN/Left and PROGRESS/Left.
    QMap<QString, QString> m;
    const QMap<QString, QString> main = describe(s, p, e);
    for (auto it = main.cbegin(); it != main.cend(); ++it)
        m["MAIN/" + it.key()] = it.value();
    const auto b = [](bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); };
    // Only the fields the PROGRESS and FileInfo sections hold appear here, spelled with the same
    // section names as kKeySamples.
    m["PROGRESS/DontShowEncoderOutput"] = b(g.DontShowEncoderOutput);
    m["PROGRESS/CloseAfterConversion"] = b(g.CloseAfterConversion);
    m["PROGRESS/Left"] = QString::number(g.Left);
    m["PROGRESS/Top"] = QString::number(g.Top);
    m["PROGRESS/Width"] = QString::number(g.Width);
    m["PROGRESS/Height"] = QString::number(g.Height);
    m["PROGRESS/AutoScrollMemoToBottom"] = b(g.AutoScrollMemoToBottom);
    m["FileInfo/Width"] = QString::number(f.Width);
    m["FileInfo/Height"] = QString::number(f.Height);
    m["FileInfo/ActiveTab"] = QString::number(int(f.ActiveTab));
    m["FileInfo/MediaInfoTab"] = QString::number(int(f.MediaInfoTab));
    return m;
}

// One sample per fixed key: a value unlike the default as a file may hold it, and the
// text the program writes back after reading it (nullptr: the key is read, never
// written). "{dir}" is the test's folder. A write-only key's value is not read, so its
// default is written.
struct KeySample {
    // Section and key as they appear in the file, and as SettingsFileKeys() reports them.
    const char *section;
    const char *key;
    // Text put in the file before reading; "{dir}" is replaced by the temporary folder's path
    // before use.
    const char *stored;
    // Expected text after a save. For PROGRESS Left and Top, which are never read, this is the
    // default "0", not the stored value.
    const char *written;
    // False for keys the reader ignores: reading such a key must change no field at all.
    bool read = true;
};
// The order here must equal SettingsFileKeys() order, since everyTableKeyHasASample compares the
// two lists entry by entry. Several samples show clamping or normalising: Left -5000 becomes 0,
// RowHeight 5 becomes 12, ListFontSize 48 becomes 20, hex 0x2A becomes 42, "mymusic" is written
// "MYMUSIC" and "M K A" is written "mka".
static const KeySample kKeySamples[] = {
    {"MAIN", "EscExit", "-4", nullptr},
    {"MAIN", "ffmpeg", "{dir}/tool-a", nullptr},
    {"MAIN", "ffplay", "{dir}/tool-b", nullptr},
    {"MAIN", "ffprobe", "{dir}/tool-c", nullptr},
    {"MAIN", "MediaInfoDll", "{dir}/tool-d", nullptr},
    {"MAIN", "ToolsDir", "{dir}/t/", nullptr},
    {"MAIN", "LanguageIni", "German.ini", "German.ini"},
    {"MAIN", "Maximized", "1", "1"},
    {"MAIN", "Left", "-5000", "0"},
    {"MAIN", "Top", "7", "7"},
    {"MAIN", "Width", "800", "800"},
    {"MAIN", "Height", "500", "500"},
    {"MAIN", "RightPanelCollapsed", "1", "1"},
    {"MAIN", "cbOutputExists", "2", "2"},
    {"MAIN", "cbAfterConversion", "1", "1"},
    {"MAIN", "OutDirMode", "mymusic", "MYMUSIC"},
    {"MAIN", "OutDir", "/music/out put", "/music/out put"},
    {"MAIN", "KeepFileDates", "1", "1"},
    {"MAIN", "OutputFilePrefix", "[<TIMESTAMP> - ]", "[<TIMESTAMP> - ]"},
    {"MAIN", "OutputFileSuffix", "  _x  ", "[_x]"},
    {"MAIN", "GridLines", "0", "0"},
    {"MAIN", "RowIndicator", "0x0", "0"},
    {"MAIN", "GridFooter", "0", "0"},
    {"MAIN", "RowHeight", "5", "12"},
    {"MAIN", "AllowRowMoving", "0", "0"},
    {"MAIN", "AllowColumnMoving", "0", "0"},
    {"MAIN", "ListFontName", "DejaVu Sans", "DejaVu Sans"},
    {"MAIN", "ListFontSize", "48", "20"},
    {"MAIN", "FileAnalysis", "quick", "Quick"},
    {"MAIN", "OpenFileAfterIconClick", "0", "0"},
    {"MAIN", "LastDir", "/srv/media", "/srv/media"},
    {"MAIN", "DragAcceptDirectories", "0", "0"},
    {"MAIN", "StylesDir", "/srv/styles", "/srv/styles"},
    {"MAIN", "StyleName", "Carbon", "Carbon"},
    {"MAIN", "fpOutputExpanded", "0", "0"},
    {"MAIN", "fpProfileExpanded", "0", "0"},
    {"MAIN", "fpAudioExpanded", "0", "0"},
    {"MAIN", "fpAdditionalExpanded", "1", "1"},
    {"MAIN", "fpFlacLpcExpanded", "1", "1"},
    {"MAIN", "fpFlacPredictionOrderExpanded", "$1", "1"},
    {"MAIN", "fpFlacPartitionOrderExpanded", "-1", "1"},
    {"MAIN", "SplitChapters", "0", "0"},
    {"MAIN", "AacExtractFormat", "M K A", "mka"},
    {"MAIN", "OggVorbisOutputExt", "OGA", "oga"},
    {"MAIN", "RecurseSubdirectories", "0", "0"},
    {"MAIN", "SettingsPanelWidth", "500", "500"},
    {"MAIN", "SimultaneousConversions", "0x2A", "42"},
    {"MAIN", "NamePattern", "[<Artist>/<Album>/<Track> - <Title> ]", "[<Artist>/<Album>/<Track> - <Title> ]"},
    {"MAIN", "KeepTree", "1", "1"},
    {"MAIN", "KeepCover", "0", "0"},
    {"MAIN", "CopySameFormat", "1", "1"},
    {"MAIN", "TrashOriginals", "1", "1"},
    {"MAIN", "UpdateCheckUrl", "http://127.0.0.1:8080/ver.ini", nullptr},
    {"PROGRESS", "DontShowEncoderOutput", "1", "1"},
    {"PROGRESS", "CloseAfterConversion", "0", "0"},
    {"PROGRESS", "Left", "55", "0", false},
    {"PROGRESS", "Top", "66", "0", false},
    {"PROGRESS", "Width", "10", "600"},
    {"PROGRESS", "Height", "5000", "1080"},
    {"PROGRESS", "AutoScrollMemoToBottom", "0", "0"},
    {"FileInfo", "Width", "5000", "1160"},
    {"FileInfo", "Height", "700", "700"},
    {"FileInfo", "ActiveTab", "ffprobe", "FFprobe"},
    {"FileInfo", "MediaInfoTab", "json", "JSON"},
};

// A small column set: two ordinary columns and one internal one.
static QList<TColumnInfo> sampleColumns()
{
    // Three columns: Index and Position equal their place, widths are 40, 41 and 42, and
    // colFileType is hidden with Tag 100. The tests treat that Tag-100 column as internal: its
    // stored layout is ignored and it is never written.
    QList<TColumnInfo> cols;
    const char *names[] = {"colNo", "colFileName", "colFileType"};
    for (int i = 0; i < 3; ++i) {
        TColumnInfo c;
        c.Name = QString::fromLatin1(names[i]);
        c.Index = i;
        c.Position = i;
        c.Width = 40 + i;
        // Only the third column starts hidden, which gives colFileType the default text "2,42,0".
        c.Visible = i != 2;
        c.Tag = i == 2 ? 100 : 0;
        cols << c;
    }
    return cols;
}

// Qt Test object: each private slot is a test function, and a slot ending in _data supplies the
// rows of the test with the same name.
class TestSettingsFile : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    // Tests read against these two sizes. Left is kept up to ±1920 and Top within 0..1080, while
    // Width may reach 3840. SettingsPanelWidth may reach 3760, 80 less than 3840.
    const TScreenInfo m_screen{QSize(1920, 1080), QSize(3840, 1080)};

    QString ini() const { return m_dir.filePath("WaveLore.ini"); }
    // The same start state every test reads into: app params and tool paths looked up in the
    // temporary folder, an empty TMainSettings, and the three sample columns. Readers keep a
    // default wherever the file has nothing usable, so the result depends on this state.
    void freshDefaults(TMainSettings &s, TAppParams &p) const
    {
        InitAppParams(p, m_dir.path());
        ResolveAllTools(p, m_dir.path());
        s = TMainSettings{};
        s.Columns = sampleColumns();
    }
    // Every record the settings file fills, with the defaults of a fresh start.
    struct AllRecords {
        TMainSettings s;
        TAppParams p;
        EncoderSettings e;
        TProgressSettings g;
        TFileInfoSettings f;
    };
    // Only s and p get freshDefaults; e, g and f keep what their default constructors give.
    AllRecords freshRecords() const
    {
        AllRecords r;
        freshDefaults(r.s, r.p);
        return r;
    }
    // The three readers share one TIniFile. The MAIN reader receives the folder so it can resolve
    // tool paths the same way freshDefaults did.
    void readAll(const TIniFile &in, AllRecords &r) const
    {
        ReadMainSettings(in, {&r.s, &r.p, &r.e}, m_screen, m_dir.path());
        ReadProgressSettings(in, r.g, m_screen);
        ReadFileInfoSettings(in, r.f, m_screen);
    }
    // PROGRESS goes out through the MAIN save as a pointer, and FileInfo is added to the same file
    // afterwards. The && stops after a failed MAIN save, so FileInfo is then not attempted.
    static bool saveAll(const QString &out, AllRecords &r, bool withStyleName)
    {
        return SaveMainSettingsFile(out, r.s, r.p, r.e, withStyleName, &r.g) && SaveFileInfoSettings(out, r.f);
    }
    // A failing QVERIFY here returns only from this helper; the test is marked failed, but the
    // caller keeps running.
    static void writeText(const QString &file, const QByteArray &data)
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
    }
    // A file that cannot be opened gives an empty array, so a missing file and an empty file look
    // the same here.
    static QByteArray readBytes(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    // Each test function starts without a settings file; the helpers and readers never see one
    // left behind by another test.
    void init() { QFile::remove(ini()); }

    // Sets every MAIN field away from its default, saves, then loads into fresh records and
    // compares every value as text.
    void roundTripOfEveryKey()
    {
        TMainSettings s;
        TAppParams p;
        EncoderSettings e;
        freshDefaults(s, p);
        s.Maximized = false;
        s.Left = 33;
        s.Top = 44;
        s.Width = 1200;
        s.Height = 800;
        s.RightPanelCollapsed = true;
        // The enum and integer modes chosen differ from the defaults, so a key that is not read
        // back would show up as a difference.
        s.Output.OutputExists = opSkip;
        s.AfterConversion = 2;
        s.Output.OutDirMode = 4;
        s.Output.OutDir = QStringLiteral("/music/out put");
        s.Output.KeepFileDates = true;
        // The trailing blank survives only because the writer brackets the value (see
        // prefixWithTrailingBlankIsBracketed).
        s.Output.OutputFilePrefix = QStringLiteral("<TIMESTAMP> - ");
        // Unbracketed text is trimmed on reading ("  _x  " reads as "_x"), so this value compares
        // equal only if the writer brackets it too.
        s.Output.OutputFileSuffix = QStringLiteral("  tail ");
        s.GridLines = false;
        s.RowIndicator = false;
        s.GridFooter = false;
        s.RowHeight = 31;
        s.AllowRowMoving = false;
        s.AllowColumnMoving = false;
        s.ListFontName = QStringLiteral("DejaVu Sans");
        s.ListFontSize = 15;
        // Odd-numbered panels expanded, even ones collapsed: a mix that a constant default cannot
        // match.
        for (int i = 0; i < fpsCount; ++i)
            s.PanelExpanded[i] = (i % 2) == 1;
        e.Extract.Format = QStringLiteral("mka");
        e.Vorbis.OutputExt = QStringLiteral("oga");
        // The first two columns swap positions, and colNo is hidden with width 99, so position,
        // width and visibility all travel.
        s.Columns[0].Position = 1;
        s.Columns[0].Width = 99;
        s.Columns[0].Visible = false;
        s.Columns[1].Position = 0;
        s.Columns[1].Width = 321;
        p.LanguageIni = QStringLiteral("Polish.ini");
        p.FileAnalysis = faQuick;
        p.OpenFileAfterIconClick = false;
        p.LastDir = QStringLiteral("/home/user/Videos");
        p.DragAcceptDirectories = false;
        p.StylesDir = m_dir.filePath("mystyles");
        p.StyleName = QStringLiteral("Carbon");
        p.SplitChapters = false;
        p.RecurseSubdirectories = false;
        s.SettingsPanelWidth = 455;
        // nullptr for the progress record: no PROGRESS section is written.
        QVERIFY(SaveMainSettingsFile(ini(), s, p, e, true, nullptr));

        TMainSettings r;
        TAppParams q;
        EncoderSettings f;
        freshDefaults(r, q);
        // Values before loading; keys that are never written must still hold these afterwards.
        const auto before = describe(r, q, f);
        QVERIFY(LoadMainSettingsFile(ini(), {&r, &q, &f}, m_screen, m_dir.path()));
        auto expected = describe(s, p, e);
        auto got = describe(r, q, f);
        // Read-only keys and tool paths were not written, so they keep their defaults.
        for (const char *k : {"EscExit", "ToolsDir", "ffmpeg"}) {
            QCOMPARE(got[k], before[k]);
            expected.remove(k);
            got.remove(k);
        }
        QCOMPARE(got, expected);
        // 42 is the width sampleColumns gave colFileType; a stored layout must not reach the
        // internal column.
        QCOMPARE(r.Columns[2].Width, 42); // internal column untouched
    }

    // The samples cover exactly the keys the tables hold, with the same directions.
    void everyTableKeyHasASample()
    {
        // Each entry is rendered as one comparable string, so the final QCOMPARE checks name,
        // section, order and both directions together.
        QStringList table;
        for (const TSettingsKeyInfo &k : SettingsFileKeys()) {
            // A key that is neither read nor written would do nothing, so the table must not hold
            // one.
            QVERIFY2(k.Read || k.Written, qPrintable(k.Name));
            table << QString("%1/%2 read=%3 written=%4").arg(k.Section, k.Name).arg(k.Read).arg(k.Written);
        }
        QStringList samples;
        for (const KeySample &k : kKeySamples)
            samples << QString("%1/%2 read=%3 written=%4").arg(k.section, k.key).arg(k.read).arg(k.written != nullptr);
        QCOMPARE(table, samples);
    }

    // Keys come from the rows of several features: within a section no two may share a
    // name (the second would overwrite the first) or a place in the order.
    void keysOfASectionAreDistinct()
    {
        QHash<QString, QStringList> names;
        QHash<QString, QList<int>> places;
        for (const TSettingsKeyInfo &k : SettingsFileKeys()) {
            // Names are compared without case, because the file's keys match case-insensitively
            // ("[main] left=0x0" still counts in checkIniFile).
            QVERIFY2(!names[k.Section].contains(k.Name, Qt::CaseInsensitive), qPrintable(k.Section + "/" + k.Name));
            QVERIFY2(!places[k.Section].contains(k.Order), qPrintable(k.Section + "/" + k.Name));
            names[k.Section] << k.Name;
            places[k.Section] << k.Order;
        }
    }

    // Each key through the reading and the writing of its table: the value it holds
    // changes that one setting and nothing else, and comes back as the program writes it.
    void everyKeyRoundTrips_data()
    {
        // The path is substituted here, so tool samples point at scripts inside the test folder.
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("written"); // null: never written
        QTest::addColumn<bool>("read");
        for (const KeySample &k : kKeySamples)
            QTest::newRow(qPrintable(QString("%1/%2").arg(k.section, k.key)))
                << QString(k.section) << QString(k.key) << QString(k.stored).replace("{dir}", m_dir.path())
                << (k.written ? QString(k.written) : QString()) << k.read;
    }
    // Puts a one-key file through every reader and every writer. First, only that key's field may
    // change, and a key marked unread must change nothing. Then the saved copy must hold the
    // written text, or lack the key when written is null.
    void everyKeyRoundTrips()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(QString, written);
        QFETCH(bool, read);
        // The tool samples name these files; toolPathsFallBack shows a path to a missing file
        // falls back to the looked-up tool, so the scripts must exist for the read to change the
        // field.
        for (const char *tool : {"tool-a", "tool-b", "tool-c", "tool-d"})
            writeText(m_dir.filePath(tool), "#!/bin/sh\n");
        // A complete file in the program's own format: section header, then one key line, both
        // ended with CRLF.
        writeText(ini(), QString("[%1]\r\n%2=%3\r\n").arg(section, key, stored).toUtf8());

        AllRecords all = freshRecords();
        auto &[s, p, e, g, f] = all;
        // describeAll covers all three sections, so a key that wrongly changed a field in another
        // section would also show up.
        const auto before = describeAll(s, p, e, g, f);
        const TIniFile in(ini());
        readAll(in, all);
        const auto after = describeAll(s, p, e, g, f);
        QStringList changed;
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            if (before.value(it.key()) != it.value())
                changed << it.key();
        QCOMPARE(changed, read ? QStringList{section + "/" + key} : QStringList{});

        const QString out = m_dir.filePath("written.ini");
        // A save keeps whatever an existing file holds, so the output starts from no file and
        // contains only what the writers produced.
        QFile::remove(out);
        QVERIFY(saveAll(out, all, true));
        const TIniFile back(out);
        if (written.isNull())
            QVERIFY(!back.valueExists(section, key));
        else
            QCOMPARE(back.readString(section, key), written);
    }

    // Every key at once, each holding its sample (and a column its own layout): what the
    // program writes after reading them is the file kept beside this test, byte for
    // byte. While maximized the window's position and size stay out, so both states
    // have a file.
    void everyKeyWrittenAsKept_data()
    {
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<bool>("withStyleName");
        QTest::addColumn<QString>("kept");
        QTest::newRow("restored") << false << true << "every-key-restored.ini";
        QTest::newRow("maximized, no style name") << true << false << "every-key-maximized.ini";
    }
    void everyKeyWrittenAsKept()
    {
        QFETCH(bool, maximized);
        QFETCH(bool, withStyleName);
        QFETCH(QString, kept);
        for (const char *tool : {"tool-a", "tool-b", "tool-c", "tool-d"})
            writeText(m_dir.filePath(tool), "#!/bin/sh\n");
        // A TIniFile built in memory: every sample at once, with no file on disk.
        TIniFile in;
        for (const KeySample &k : kKeySamples)
            in.writeString(k.section, k.key, QString(k.stored).replace("{dir}", m_dir.path()));
        // Overrides the sample's Maximized=1 with this row's state, because a maximized save
        // leaves the window geometry out.
        in.writeString("MAIN", "Maximized", maximized ? "1" : "0");
        // Blanks around the numbers are allowed (see the "column with blanks" row), and the
        // internal column is given no layout.
        in.writeString("MAIN", "colFileName", " 0, 77 ,0");
        in.writeString("MAIN", "colNo", "1,12,1");

        AllRecords all = freshRecords();
        readAll(in, all);
        const QString out = m_dir.filePath("written.ini");
        QFile::remove(out);
        QVERIFY(saveAll(out, all, withStyleName));

        const QByteArray written = readBytes(out);
        // The reference files are located through the source folder's environment variable. If the
        // variable or the file is missing, the result is empty and the QVERIFY fails, instead of
        // comparing with nothing.
        const QByteArray expected =
            readBytes(qEnvironmentVariable("WAVELORE_SOURCE_DIR") + "/tests/core/settings/data/" + kept);
        QVERIFY(!expected.isEmpty());
        if (written != expected) {
            // Left in the build folder, to see what changed.
            const QString actual = qEnvironmentVariable("WAVELORE_BUILD_DIR") + "/" + kept;
            // The actual output goes into the build folder, so it can be compared with the
            // reference file outside the test.
            writeText(actual, written);
            QFAIL(qPrintable("written differently: " + actual));
        }
    }

    // The encoder's keys of the settings file: what the program wrote, read and written
    // again, is the same file byte for byte.
    void encoderKeysByteForByte_data()
    {
        QTest::addColumn<QString>("extract");
        QTest::addColumn<QString>("oggExt");
        // Three extraction formats times two Vorbis extensions make six rows.
        for (const char *extract : {"m4a", "aac", "mka"})
            for (const char *ext : {"ogg", "oga"})
                QTest::newRow(qPrintable(QString("%1 %2").arg(extract, ext))) << QString(extract) << QString(ext);
    }
    void encoderKeysByteForByte()
    {
        QFETCH(QString, extract);
        QFETCH(QString, oggExt);
        TMainSettings s;
        TAppParams p;
        EncoderSettings e;
        freshDefaults(s, p);
        e.Extract.Format = extract;
        e.Vorbis.OutputExt = oggExt;
        const QString first = m_dir.filePath("first.ini");
        const QString second = m_dir.filePath("second.ini");
        QFile::remove(first);
        QFile::remove(second);
        // Both files were removed first, so each save starts without an existing file to merge
        // into.
        QVERIFY(SaveMainSettingsFile(first, s, p, e, true, nullptr));
        // The values are written unchanged, in the same lower case as set.
        QCOMPARE(TIniFile(first).readString("MAIN", "AacExtractFormat"), extract);
        QCOMPARE(TIniFile(first).readString("MAIN", "OggVorbisOutputExt"), oggExt);

        TMainSettings r;
        TAppParams q;
        EncoderSettings f;
        freshDefaults(r, q);
        QVERIFY(LoadMainSettingsFile(first, {&r, &q, &f}, m_screen, m_dir.path()));
        QCOMPARE(f.Extract.Format, extract);
        QCOMPARE(f.Vorbis.OutputExt, oggExt);
        // Saving what was read must reproduce the first file exactly, so reading and writing these
        // keys loses nothing.
        QVERIFY(SaveMainSettingsFile(second, r, q, f, true, nullptr));
        QCOMPARE(readBytes(second), readBytes(first));
    }

    // A default save with a progress record: a UTF-8 BOM and [MAIN] open the file, and every
    // newline is CRLF. The MAIN keys follow their table order, with the columns last, and PROGRESS
    // comes after MAIN.
    void writesKeysInOrderWithBomAndCrLf()
    {
        TMainSettings s;
        TAppParams p;
        EncoderSettings e;
        freshDefaults(s, p);
        TProgressSettings prog;
        QVERIFY(SaveMainSettingsFile(ini(), s, p, e, true, &prog));
        const QByteArray bytes = readBytes(ini());
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF[MAIN]\r\n"));
        // No doubled CR, and as many CRLF pairs as newlines, so a bare LF anywhere fails the
        // check.
        QVERIFY(!bytes.contains("\r\r") && bytes.count('\n') == bytes.count("\r\n"));

        const TIniFile read(ini());
        const QStringList expected = {
            "LanguageIni", "Maximized", "Left", "Top", "Width", "Height", "RightPanelCollapsed", "cbOutputExists",
            "cbAfterConversion", "OutDirMode", "OutDir", "KeepFileDates", "OutputFilePrefix", "OutputFileSuffix",
            "GridLines", "RowIndicator", "GridFooter", "RowHeight", "AllowRowMoving", "AllowColumnMoving",
            "ListFontName", "ListFontSize", "FileAnalysis", "OpenFileAfterIconClick", "LastDir",
            "DragAcceptDirectories", "StylesDir", "StyleName", "fpOutputExpanded", "fpProfileExpanded",
            "fpAudioExpanded", "fpAdditionalExpanded", "fpFlacLpcExpanded", "fpFlacPredictionOrderExpanded",
            "fpFlacPartitionOrderExpanded", "SplitChapters", "AacExtractFormat", "OggVorbisOutputExt",
            "RecurseSubdirectories", "SettingsPanelWidth", "SimultaneousConversions", "NamePattern", "KeepTree",
            "KeepCover", "CopySameFormat", "TrashOriginals", "colNo", "colFileName"};
        // Only colNo and colFileName appear among the columns: the internal colFileType is not
        // written.
        QCOMPARE(read.keys("MAIN"), expected);
        QCOMPARE(read.sections(), QStringList({"MAIN", "PROGRESS"}));
        QCOMPARE(read.keys("PROGRESS"), QStringList({"DontShowEncoderOutput", "CloseAfterConversion", "Left", "Top",
                                                     "Width", "Height", "AutoScrollMemoToBottom"}));
        // Defaults are written as words, not numbers, and an empty prefix is written as "[]".
        QCOMPARE(read.readString("MAIN", "OutDirMode"), QString("THESAME"));
        QCOMPARE(read.readString("MAIN", "FileAnalysis"), QString("Full"));
        QCOMPARE(read.readString("MAIN", "colNo"), QString("0,40,1"));
        QCOMPARE(read.readString("MAIN", "OutputFilePrefix"), QString("[]"));
    }

    // With withStyleName false, the save leaves StyleName out of the file.
    void styleNameOnlyWhenAsked()
    {
        TMainSettings s;
        TAppParams p;
        EncoderSettings e;
        freshDefaults(s, p);
        QVERIFY(SaveMainSettingsFile(ini(), s, p, e, false, nullptr));
        QVERIFY(!TIniFile(ini()).valueExists("MAIN", "StyleName"));
    }

    // The trailing blank is kept by writing the prefix inside brackets.
    void prefixWithTrailingBlankIsBracketed()
    {
        TMainSettings s;
        TAppParams p;
        EncoderSettings e;
        freshDefaults(s, p);
        s.Output.OutputFilePrefix = QStringLiteral("<TIMESTAMP> - ");
        QVERIFY(SaveMainSettingsFile(ini(), s, p, e, true, nullptr));
        QVERIFY(readBytes(ini()).contains("\r\nOutputFilePrefix=[<TIMESTAMP> - ]\r\n"));
    }

    void readingEdgeCases_data()
    {
        // Each row puts one line under [MAIN], reads it into fresh records, and checks one field
        // through describe's text.
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        // RowHeight is clamped to 12..50, hex is accepted, and text that is not a number keeps the
        // default 22.
        QTest::newRow("row height 5") << "RowHeight=5" << "RowHeight" << "12";
        QTest::newRow("row height 500") << "RowHeight=500" << "RowHeight" << "50";
        QTest::newRow("row height hex") << "RowHeight=0x1E" << "RowHeight" << "30";
        QTest::newRow("row height text") << "RowHeight=tall" << "RowHeight" << "22";
        // ListFontSize is clamped to 6..20.
        QTest::newRow("font 48") << "ListFontSize=48" << "ListFontSize" << "20";
        QTest::newRow("font 1") << "ListFontSize=1" << "ListFontSize" << "6";
        // Left must lie within -1920..1920, the first screen width either way; anything outside
        // resets to 0 rather than to the nearest limit.
        QTest::newRow("left -5000") << "Left=-5000" << "Left" << "0";
        QTest::newRow("left beyond width") << "Left=1921" << "Left" << "0";
        QTest::newRow("left -1920 kept") << "Left=-1920" << "Left" << "-1920";
        QTest::newRow("left 1920 kept") << "Left=1920" << "Left" << "1920";
        // Top must lie within 0..1080; -3 and 1081 reset to 0.
        QTest::newRow("top negative") << "Top=-3" << "Top" << "0";
        QTest::newRow("top below screen") << "Top=1081" << "Top" << "0";
        QTest::newRow("top kept") << "Top=1080" << "Top" << "1080";
        // Width is raised to the 650 minimum or lowered to 3840; Height 99999 comes down to 1080.
        QTest::newRow("width below minimum") << "Width=-300" << "Width" << "650";
        QTest::newRow("width huge") << "Width=2147483647" << "Width" << "3840";
        QTest::newRow("height huge") << "Height=99999" << "Height" << "1080";
        // SettingsPanelWidth is kept from 80 to 3760 (3840 less 80). Anything else, including 79,
        // text, an empty value and a number too large for an int, gives 370, not the nearest
        // limit.
        QTest::newRow("panel width kept") << "SettingsPanelWidth=520" << "SettingsPanelWidth" << "520";
        QTest::newRow("panel width hex") << "SettingsPanelWidth=0x1F4" << "SettingsPanelWidth" << "500";
        QTest::newRow("panel width at minimum") << "SettingsPanelWidth=80" << "SettingsPanelWidth" << "80";
        QTest::newRow("panel width too narrow") << "SettingsPanelWidth=79" << "SettingsPanelWidth" << "370";
        QTest::newRow("panel width negative") << "SettingsPanelWidth=-400" << "SettingsPanelWidth" << "370";
        QTest::newRow("panel width text") << "SettingsPanelWidth=wide" << "SettingsPanelWidth" << "370";
        QTest::newRow("panel width empty") << "SettingsPanelWidth=" << "SettingsPanelWidth" << "370";
        QTest::newRow("panel width leaves the list its share")
            << "SettingsPanelWidth=3760" << "SettingsPanelWidth" << "3760";
        QTest::newRow("panel width wider than the desktop")
            << "SettingsPanelWidth=3761" << "SettingsPanelWidth" << "370";
        QTest::newRow("panel width huge") << "SettingsPanelWidth=99999999999" << "SettingsPanelWidth" << "370";
        // OutDirMode names are matched without case after blanks are trimmed. "mymusic" gives 2,
        // "Custom" gives 4, and an unknown word gives 0.
        QTest::newRow("mymusic lower case") << "OutDirMode=mymusic" << "OutDirMode" << "2";
        QTest::newRow("custom") << "OutDirMode= Custom " << "OutDirMode" << "4";
        QTest::newRow("unknown mode") << "OutDirMode=elsewhere" << "OutDirMode" << "0";
        // FileAnalysis names are matched without case, and an empty value gives faFull.
        QTest::newRow("quick") << "FileAnalysis=quick" << "FileAnalysis" << QString::number(faQuick);
        QTest::newRow("none") << "FileAnalysis=NONE" << "FileAnalysis" << QString::number(faNone);
        QTest::newRow("empty analysis") << "FileAnalysis=" << "FileAnalysis" << QString::number(faFull);
        // Blanks are removed and case is lowered before matching. A format outside m4a, aac and
        // mka gives m4a, and any Vorbis extension other than oga gives ogg.
        QTest::newRow("M K A") << "AacExtractFormat=M K A" << "AacExtractFormat" << "mka";
        QTest::newRow("aac") << "AacExtractFormat=AAC" << "AacExtractFormat" << "aac";
        QTest::newRow("flac not offered") << "AacExtractFormat=flac" << "AacExtractFormat" << "m4a";
        QTest::newRow("oga") << "OggVorbisOutputExt=oga" << "OggVorbisOutputExt" << "oga";
        QTest::newRow("anything else ogg") << "OggVorbisOutputExt=opus" << "OggVorbisOutputExt" << "ogg";
        // Bracketed text is taken as is between the brackets, blanks kept; unbracketed text is
        // trimmed.
        QTest::newRow("bounded prefix") << "OutputFilePrefix=[<TIMESTAMP> - ]" << "OutputFilePrefix"
                                        << "<TIMESTAMP> - ";
        QTest::newRow("unbounded suffix") << "OutputFileSuffix=  _x  " << "OutputFileSuffix" << "_x";
        // cbOutputExists keeps 0..3; 7 is out of range and gives 0.
        QTest::newRow("overwrite index") << "cbOutputExists=1" << "cbOutputExists" << "1";
        QTest::newRow("overwrite out of range") << "cbOutputExists=7" << "cbOutputExists" << "0";
        QTest::newRow("update if older") << "cbOutputExists=3" << "cbOutputExists" << "3";
        // These rows hold only GridLines=0, so they show the defaults of KeepCover, NamePattern
        // and TrashOriginals when a file lacks those keys.
        QTest::newRow("older file keeps covers") << "GridLines=0" << "KeepCover" << "1";
        QTest::newRow("older file no pattern") << "GridLines=0" << "NamePattern" << "";
        QTest::newRow("older file never trashes") << "GridLines=0" << "TrashOriginals" << "0";
        // A negative cbAfterConversion is read as 0.
        QTest::newRow("after conversion negative") << "cbAfterConversion=-1" << "cbAfterConversion" << "0";
        // Booleans: 0 is false and any other integer is true (-4 reads as "1"); text that is not a
        // number keeps the default true.
        QTest::newRow("boolean 0 is false") << "GridLines=0" << "GridLines" << "0";
        QTest::newRow("boolean garbage keeps default") << "GridFooter=yes" << "GridFooter" << "1";
        QTest::newRow("boolean any integer") << "EscExit=-4" << "EscExit" << "1";
        // A column needs exactly three integers, blanks allowed; any other shape leaves colNo at
        // its default "0,40,1".
        QTest::newRow("column with blanks") << "colNo= 1 , 55 , 0 " << "colNo" << "1,55,0";
        QTest::newRow("column two numbers") << "colNo=1,55" << "colNo" << "0,40,1";
        QTest::newRow("column not a number") << "colNo=1,x,1" << "colNo" << "0,40,1";
        QTest::newRow("column four numbers") << "colNo=1,2,3,4" << "colNo" << "0,40,1";
        // Position 99 is clamped to 2, the last of three columns. A negative width is skipped
        // while position and visibility still apply. The internal column keeps "2,42,0".
        QTest::newRow("column position clamped") << "colFileName=99,70,1" << "colFileName" << "2,70,1";
        QTest::newRow("column negative width ignored") << "colFileName=0,-5,1" << "colFileName" << "0,41,1";
        QTest::newRow("internal column ignored") << "colFileType=0,500,1" << "colFileType" << "2,42,0";
        // An empty value keeps the default for these paths and for the font name.
        QTest::newRow("empty styles dir keeps") << "StylesDir=" << "StylesDir" << m_dir.filePath("styles");
        QTest::newRow("language") << "LanguageIni=German.ini" << "LanguageIni" << "German.ini";
        QTest::newRow("last dir") << "LastDir=/srv/media" << "LastDir" << "/srv/media";
        QTest::newRow("empty last dir keeps") << "LastDir=" << "LastDir" << Platform::startFolder();
        QTest::newRow("empty font name keeps") << "ListFontName=" << "ListFontName" << "Segoe UI";
        // ToolsDir is normalised: a trailing "/." or "/" is dropped, so both rows compare with a
        // path ending at the folder name.
        QTest::newRow("tools dir trailing dot")
            << QString("ToolsDir=%1/./").arg(m_dir.path()) << "ToolsDir" << m_dir.path();
        QTest::newRow("tools dir trailing slash")
            << QString("ToolsDir=%1/t/").arg(m_dir.path()) << "ToolsDir" << m_dir.filePath("t");
    }
    void readingEdgeCases()
    {
        QFETCH(QString, line);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        writeText(ini(), "[MAIN]\r\n" + line.toUtf8() + "\r\n");
        TMainSettings s;
        TAppParams p;
        EncoderSettings e;
        freshDefaults(s, p);
        QVERIFY(LoadMainSettingsFile(ini(), {&s, &p, &e}, m_screen, m_dir.path()));
        QCOMPARE(describe(s, p, e).value(field), expected);
    }

    // The number of FFmpeg processes at once: kept within 1..64, anything else gives one
    // per CPU core.
    void simultaneousConversions_data()
    {
        // The fallback the reader is expected to use: the core count kept within the same 1..64
        // range.
        const int cores = std::clamp(QThread::idealThreadCount(), 1, 64);
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("expected");
        // An empty line writes only the section header, so the key is absent.
        QTest::newRow("absent") << QString() << cores;
        QTest::newRow("one") << "SimultaneousConversions=1" << 1;
        QTest::newRow("sixty-four") << "SimultaneousConversions=64" << 64;
        QTest::newRow("hex") << "SimultaneousConversions=0x10" << 16;
        QTest::newRow("zero") << "SimultaneousConversions=0" << cores;
        QTest::newRow("sixty-five") << "SimultaneousConversions=65" << cores;
        QTest::newRow("negative") << "SimultaneousConversions=-3" << cores;
        QTest::newRow("text") << "SimultaneousConversions=many" << cores;
        QTest::newRow("empty") << "SimultaneousConversions=" << cores;
    }
    void simultaneousConversions()
    {
        QFETCH(QString, line);
        QFETCH(int, expected);
        writeText(ini(), "[MAIN]\r\n" + line.toUtf8() + "\r\n");
        TMainSettings s;
        TAppParams p;
        EncoderSettings e;
        freshDefaults(s, p);
        // Absent or invalid values must give the core count, not keep this earlier 7.
        s.SimultaneousConversions = 7; // what a window held before reading
        QVERIFY(LoadMainSettingsFile(ini(), {&s, &p, &e}, m_screen, m_dir.path()));
        QCOMPARE(s.SimultaneousConversions, expected);
    }

    void simultaneousConversionsRoundTrip_data()
    {
        QTest::addColumn<int>("value");
        QTest::newRow("1") << 1;
        QTest::newRow("5") << 5;
        QTest::newRow("64") << 64;
    }
    // Saves a valid count and loads it into a default-constructed record: the written text and the
    // value read must both equal the row's number.
    void simultaneousConversionsRoundTrip()
    {
        QFETCH(int, value);
        TMainSettings s;
        TAppParams p;
        EncoderSettings e;
        freshDefaults(s, p);
        s.SimultaneousConversions = value;
        QVERIFY(SaveMainSettingsFile(ini(), s, p, e, true, nullptr));
        QCOMPARE(TIniFile(ini()).readString("MAIN", "SimultaneousConversions"), QString::number(value));
        TMainSettings back;
        QVERIFY(LoadMainSettingsFile(ini(), {&back, &p, &e}, m_screen, m_dir.path()));
        QCOMPARE(back.SimultaneousConversions, value);
    }

    // Header height changes between sizes 13 and 14: 22 up to 13, 34 from 14.
    void headerHeightFollowsFontSize_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("height");
        QTest::newRow("8") << 8 << 22;
        QTest::newRow("13") << 13 << 22;
        QTest::newRow("14") << 14 << 34;
        QTest::newRow("20") << 20 << 34;
    }
    void headerHeightFollowsFontSize()
    {
        QFETCH(int, size);
        QFETCH(int, height);
        QCOMPARE(HeaderHeightForFontSize(size), height);
    }

    // The file already holds a restored geometry. Saving while maximized leaves it unchanged, so
    // reading gives back Maximized together with the earlier 10,20,900,600, not the
    // -8/-8/1936/1056 of the maximized window.
    void maximizedKeepsEarlierGeometry()
    {
        writeText(ini(), "[MAIN]\r\nMaximized=0\r\nLeft=10\r\nTop=20\r\nWidth=900\r\nHeight=600\r\n");
        TMainSettings s;
        TAppParams p;
        EncoderSettings e;
        freshDefaults(s, p);
        s.Maximized = true;
        s.Left = -8;
        s.Top = -8;
        s.Width = 1936;
        s.Height = 1056;
        QVERIFY(SaveMainSettingsFile(ini(), s, p, e, true, nullptr));
        TMainSettings r;
        freshDefaults(r, p);
        QVERIFY(LoadMainSettingsFile(ini(), {&r, &p, &e}, m_screen, m_dir.path()));
        QVERIFY(r.Maximized);
        QCOMPARE(QRect(r.Left, r.Top, r.Width, r.Height), QRect(10, 20, 900, 600));
    }

    // A missing file makes the load return false, leaves every field as it was, and does not
    // create the file.
    void missingFileReadsNothingAndWritesNothing()
    {
        TMainSettings s;
        TAppParams p;
        EncoderSettings e;
        freshDefaults(s, p);
        s.Columns = sampleColumns();
        const auto before = describe(s, p, e);
        QVERIFY(!LoadMainSettingsFile(ini(), {&s, &p, &e}, m_screen, m_dir.path()));
        QCOMPARE(describe(s, p, e), before);
        QVERIFY(!QFile::exists(ini()));
    }

    // CheckIniFile reports a first run unless MAIN/Left reads as zero, in any case and in hex. A
    // missing file, a missing key, 274 and "abc" all count as a first run.
    void checkIniFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("firstRun");
        QTest::newRow("no file") << QByteArray() << true;
        QTest::newRow("left 0") << QByteArray("[MAIN]\nLeft=0\n") << false;
        QTest::newRow("left 0x0") << QByteArray("[main]\nleft=0x0\n") << false;
        QTest::newRow("left 274") << QByteArray("[MAIN]\nLeft=274\n") << true;
        QTest::newRow("left text") << QByteArray("[MAIN]\nLeft=abc\n") << true;
        QTest::newRow("no left") << QByteArray("[MAIN]\nTop=0\n") << true;
    }
    void checkIniFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, firstRun);
        // The "no file" row writes nothing, so CheckIniFile sees a missing file.
        if (!content.isEmpty())
            writeText(ini(), content);
        QCOMPARE(CheckIniFile(ini()), firstRun);
    }

    // HasSavedWindowGeometry is true when any of Left, Top, Width or Height is present in MAIN, in
    // any case and whatever its value. The same keys in another section do not count.
    void savedWindowGeometry_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("saved");
        QTest::newRow("no file") << QByteArray() << false;
        QTest::newRow("other keys only") << QByteArray("[MAIN]\nMaximized=1\nRowHeight=30\n") << false;
        QTest::newRow("in another section") << QByteArray("[PROGRESS]\nLeft=3\nWidth=700\n") << false;
        QTest::newRow("left") << QByteArray("[MAIN]\nLeft=0\n") << true;
        QTest::newRow("top, any case") << QByteArray("[main]\ntop=12\n") << true;
        QTest::newRow("width") << QByteArray("[MAIN]\nWidth=800\n") << true;
        QTest::newRow("height, garbage") << QByteArray("[MAIN]\nHeight=tall\n") << true;
    }
    void savedWindowGeometry()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, saved);
        if (!content.isEmpty())
            writeText(ini(), content);
        // Without a file an empty TIniFile is passed, so the check also runs on no data.
        QCOMPARE(HasSavedWindowGeometry(QFile::exists(ini()) ? TIniFile(ini()) : TIniFile()), saved);
    }

    // A tool path naming an existing file is taken as given. One naming a missing file falls back
    // to the path that InitAppParams and ResolveAllTools find on their own.
    void toolPathsFallBack()
    {
        const QString fake = m_dir.filePath("myffmpeg");
        writeText(fake, "#!/bin/sh\n");
        TMainSettings s;
        TAppParams p;
        EncoderSettings e;
        freshDefaults(s, p);
        // The looked-up path is kept so it can be restored before the relative-name case.
        const QString lookedUp = p.ffmpeg;

        writeText(ini(), "[MAIN]\nffmpeg=" + fake.toUtf8() + "\nffprobe=/nonexistent/ffprobe\n");
        QVERIFY(LoadMainSettingsFile(ini(), {&s, &p, &e}, m_screen, m_dir.path()));
        QCOMPARE(p.ffmpeg, fake);
        TAppParams fresh;
        InitAppParams(fresh, m_dir.path());
        ResolveAllTools(fresh, m_dir.path());
        QCOMPARE(p.ffprobe, fresh.ffprobe);

        // A relative name counts from the current folder.
        const QString cwd = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
        writeText(ini(), "[MAIN]\nffmpeg=myffmpeg\n");
        // Resetting the path first means a match can only come from resolving the relative name.
        p.ffmpeg = lookedUp;
        QVERIFY(LoadMainSettingsFile(ini(), {&s, &p, &e}, m_screen, m_dir.path()));
        QDir::setCurrent(cwd);
        QCOMPARE(p.ffmpeg, fake);
    }

    // A file with a BOM, a foreign section first, an unknown key, values out of range, control
    // bytes, a run of NULs and a trailing section. Reading must still produce usable values, and
    // the save must keep the foreign parts.
    void garbageFileStartsSaneAndKeepsUnknownKeys()
    {
        QByteArray garbage = "\xEF\xBB\xBF[Other]\r\nKeep=me\r\n[MAIN]\r\nUnknownKey=42\r\n"
                             "RowHeight=99999999999999999999\r\nWidth=-50\r\nHeight=abc\r\nLeft=-99999\r\n"
                             "Top=\x01\x02\xff\xfe\r\nListFontSize=-7\r\ncolNo=,,,\r\nMaximized=\x7f\r\n";
        garbage += QByteArray(300, '\0') + "\r\n[Tail]\r\nx=1\r\n";
        writeText(ini(), garbage);
        TMainSettings s;
        TAppParams p;
        EncoderSettings e;
        freshDefaults(s, p);
        QVERIFY(LoadMainSettingsFile(ini(), {&s, &p, &e}, m_screen, m_dir.path()));
        // The 20-digit RowHeight overflows, so it is treated as unparsable and gives the default
        // 22, not the maximum 50 that RowHeight=500 gives.
        QCOMPARE(s.RowHeight, 22);
        QCOMPARE(s.Width, TMainSettings::MinWidth);
        QCOMPARE(s.Height, TMainSettings::DesignedHeight);
        // Unusable values fall back in different ways: Width -50 gives the minimum, Height "abc"
        // the designed height, Left and Top 0, and a negative font size the minimum size.
        QCOMPARE(s.Left, 0);
        QCOMPARE(s.Top, 0);
        QCOMPARE(s.ListFontSize, TMainSettings::MinListFontSize);
        QCOMPARE(s.Columns[0].Width, 40);
        QVERIFY(!s.Maximized);

        // The save rewrites the same file over the garbage, so the checks below see what was
        // merged into it.
        QVERIFY(SaveMainSettingsFile(ini(), s, p, e, true, nullptr));
        const TIniFile back(ini());
        QCOMPARE(back.readString("Other", "Keep"), QString("me"));
        QCOMPARE(back.readString("MAIN", "UnknownKey"), QString("42"));
        QCOMPARE(back.readString("MAIN", "RowHeight"), QString("22"));
        QCOMPARE(back.readString("MAIN", "Width"), QString("650"));
        QCOMPARE(back.readString("MAIN", "Top"), QString("0"));
        QVERIFY(back.sectionExists("Tail"));
        // The BOM and the foreign section stay first: known keys are updated in place and the rest
        // keeps its position.
        QVERIFY(readBytes(ini()).startsWith("\xEF\xBB\xBF[Other]\r\nKeep=me\r\n"));
    }

    void unreadableFileIsNotReplaced()
    {
        // The permission check below cannot stop a process running as root, so the test is skipped
        // there.
        if (::geteuid() == 0)
            QSKIP("permissions do not stop root");
        writeText(ini(), "[Other]\nKeep=me\n");
        // Owner write only: the file can be opened for writing but not read, so the save cannot
        // merge with its contents.
        QFile::setPermissions(ini(), QFileDevice::WriteOwner);
        TMainSettings s;
        TAppParams p;
        EncoderSettings e;
        freshDefaults(s, p);
        // The save must refuse instead of replacing content it could not read.
        QVERIFY(!SaveMainSettingsFile(ini(), s, p, e, true, nullptr));
        // Read permission is restored so the bytes can be checked.
        QFile::setPermissions(ini(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(readBytes(ini()), QByteArray("[Other]\nKeep=me\n"));
    }

    // The reader stops at its size limit; such a file must never be written back cut off.
    void oversizedFileIsNeverCutOff_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("load") << "load";
        QTest::newRow("save main") << "save main";
        QTest::newRow("save file info") << "save file info";
    }
    void oversizedFileIsNeverCutOff()
    {
        QFETCH(QString, operation);
        {
            // The scope closes the QFile before hashing. RowHeight sits near the start, within the
            // reader's limit. The k-lines are added until the size exceeds TIniFile::MaxFileSize,
            // so [Tail] lies past the point where reading stops.
            QFile f(ini());
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("\xEF\xBB\xBF[MAIN]\r\nRowHeight=30\r\n[Big]\r\n");
            const QByteArray filler(1000, 'x');
            for (int i = 0; f.size() <= TIniFile::MaxFileSize; ++i)
                f.write("k" + QByteArray::number(i) + "=" + filler + "\r\n");
            f.write("[Tail]\r\nx=1\r\n");
        }
        // SHA-1 of the whole file, or empty if it cannot be opened or read; the QVERIFY below
        // makes sure the first digest really exists.
        const auto digest = [this] {
            QFile f(ini());
            QCryptographicHash h(QCryptographicHash::Sha1);
            return f.open(QIODevice::ReadOnly) && h.addData(&f) ? h.result() : QByteArray();
        };
        const QByteArray before = digest();
        QVERIFY(!before.isEmpty());

        TMainSettings s;
        TAppParams p;
        EncoderSettings e;
        freshDefaults(s, p);
        // Loading still reads what lies within the limit. Both kinds of save return false, and in
        // every case the file's hash is unchanged.
        if (operation == "load") {
            QVERIFY(LoadMainSettingsFile(ini(), {&s, &p, &e}, m_screen, m_dir.path()));
            QCOMPARE(s.RowHeight, 30); // still read
        } else if (operation == "save main") {
            QVERIFY(!SaveMainSettingsFile(ini(), s, p, e, true, nullptr));
        } else {
            QVERIFY(!SaveFileInfoSettings(ini(), TFileInfoSettings{}));
        }
        QCOMPARE(digest(), before);
    }

    // A file with no PROGRESS section gives the progress defaults: close after conversion and
    // auto-scroll on, encoder output shown, and the default size.
    void progressSection()
    {
        TProgressSettings defaults;
        TIniFile empty;
        empty.writeString("MAIN", "Left", "1");
        TProgressSettings s;
        ReadProgressSettings(empty, s, m_screen);
        QVERIFY(s.CloseAfterConversion);
        QVERIFY(s.AutoScrollMemoToBottom);
        QVERIFY(!s.DontShowEncoderOutput);
        QCOMPARE(QSize(s.Width, s.Height), QSize(defaults.Width, defaults.Height));

        TProgressSettings w;
        w.DontShowEncoderOutput = true;
        w.CloseAfterConversion = false;
        w.AutoScrollMemoToBottom = false;
        w.Left = 5;
        w.Top = 6;
        w.Width = 800;
        w.Height = 450;
        TIniFile ini;
        // Writes into an in-memory TIniFile, then reads the values back into a second record.
        WriteProgressSettings(ini, w);
        TProgressSettings r;
        r.Left = -1;
        ReadProgressSettings(ini, r, m_screen);
        QVERIFY(r.DontShowEncoderOutput);
        QVERIFY(!r.CloseAfterConversion);
        QVERIFY(!r.AutoScrollMemoToBottom);
        QCOMPARE(QSize(r.Width, r.Height), QSize(800, 450));
        QCOMPARE(r.Left, -1); // written, not read: the window opens centred
        // A width below the minimum (10) is raised to TProgressSettings::MinWidth.
        ini.writeString("PROGRESS", "Width", "10");
        ReadProgressSettings(ini, r, m_screen);
        QCOMPARE(r.Width, TProgressSettings::MinWidth);
    }

    // Tab and view names are matched without case. An unknown tab gives fitBasic even though
    // fitHex was set before, while an unknown view keeps the earlier value.
    void fileInfoSection_data()
    {
        QTest::addColumn<QString>("activeTab");
        QTest::addColumn<QString>("mediaInfoTab");
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("view");
        QTest::newRow("lower case") << "mediainfo" << "json" << int(fitMediaInfo) << int(mivJson);
        QTest::newRow("as written") << "FFprobe" << "TXT" << int(fitFFprobe) << int(mivText);
        QTest::newRow("hex") << "HEX" << "HTML" << int(fitHex) << int(mivHtml);
        QTest::newRow("unknown words") << "details" << "pdf" << int(fitBasic) << int(mivText);
    }
    void fileInfoSection()
    {
        QFETCH(QString, activeTab);
        QFETCH(QString, mediaInfoTab);
        QFETCH(int, tab);
        QFETCH(int, view);
        TIniFile ini;
        ini.writeString("FileInfo", "ActiveTab", activeTab);
        ini.writeString("FileInfo", "MediaInfoTab", mediaInfoTab);
        TFileInfoSettings s;
        s.ActiveTab = fitHex;
        s.MediaInfoTab = mivText; // an unknown view leaves this one
        ReadFileInfoSettings(ini, s, m_screen);
        QCOMPARE(int(s.ActiveTab), tab);
        QCOMPARE(int(s.MediaInfoTab), view);
    }

    // SaveFileInfoSettings adds FileInfo to a file that the MAIN save already wrote, without
    // losing MAIN's RowHeight 33. Its keys follow a fixed order, and the enums are written as
    // names.
    void fileInfoSavedFromFreshRead()
    {
        TMainSettings s;
        TAppParams p;
        EncoderSettings e;
        freshDefaults(s, p);
        s.RowHeight = 33;
        QVERIFY(SaveMainSettingsFile(ini(), s, p, e, true, nullptr));
        TFileInfoSettings fi;
        fi.Width = 900;
        fi.Height = 700;
        fi.ActiveTab = fitFFprobe;
        fi.MediaInfoTab = mivJson;
        QVERIFY(SaveFileInfoSettings(ini(), fi));
        const TIniFile back(ini());
        QCOMPARE(back.readString("MAIN", "RowHeight"), QString("33"));
        QCOMPARE(back.keys("FileInfo"), QStringList({"Width", "Height", "ActiveTab", "MediaInfoTab"}));
        QCOMPARE(back.readString("FileInfo", "ActiveTab"), QString("FFprobe"));
        QCOMPARE(back.readString("FileInfo", "MediaInfoTab"), QString("JSON"));
        TFileInfoSettings r;
        ReadFileInfoSettings(back, r, m_screen);
        QCOMPARE(QSize(r.Width, r.Height), QSize(900, 700));
        // Never wider than designed + 400.
        TIniFile wide;
        wide.writeInteger("FileInfo", "Width", 5000);
        ReadFileInfoSettings(wide, r, m_screen);
        // The sample table shows Width 5000 written as 1160, so this cap sums to 1160.
        QCOMPARE(r.Width, TFileInfoSettings::DesignedWidth + TFileInfoSettings::MaxExtraWidth);
    }
};

// Runs the tests with a non-GUI application object, since only files and settings records are
// involved.
QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settings_file.moc"
