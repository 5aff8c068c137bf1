// What a batch tells the desktop: logind keeps the machine awake while FFmpeg runs and
// lets it sleep when the batch ends (a script-only batch asks nothing), on a bus of the
// test's own; and the notice at its end, whether one is due and its words in each
// shipped language.

#include "PrivateBus.h"
#include "TestMedia.h"
#include "core/conversion/BatchEndNotice.h"
#include "core/conversion/ConversionEngine.h"
#include "core/conversion/EncoderSetup.h"
#include "core/i18n/AppStrings.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Returns true only when the file opens and every byte is written, so a short write fails the
// QVERIFY around it instead of leaving a cut-off script behind.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class TestConversionDesktop : public QObject
{
    Q_OBJECT
private:
    TPrivateBus m_system;
    // Stays null when the private bus could not start; every test that uses it skips first in that
    // case.
    TLogindStandIn *m_logind = nullptr;
    // Empty when the private bus started, otherwise the reason it did not, which is handed to
    // QSKIP.
    QString m_busMissing;

private slots:
    void initTestCase()
    {
        m_busMissing = m_system.start();
        if (m_busMissing.isEmpty()) {
            // Set before any engine exists, so every later connection to the system bus goes to
            // the private one.
            qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_system.address().toUtf8());
            QDBusConnection c = m_system.connect(QStringLiteral("logind"));
            m_logind = new TLogindStandIn(this);
            QVERIFY(c.registerObject(QStringLiteral("/org/freedesktop/login1"), m_logind, QDBusConnection::ExportAllSlots));
            QVERIFY(c.registerService(QStringLiteral("org.freedesktop.login1")));
        }
    }

    void awakeWhileConverting_data()
    {
        QTest::addColumn<bool>("scriptOnly");
        QTest::newRow("a batch that converts") << false;
        QTest::newRow("a batch that writes a script") << true;
    }
    // Catches the batch while FFmpeg is running and checks that exactly one inhibit call was made
    // and that its lock is released after the batch; a script-only batch must make no call at all.
    void awakeWhileConverting()
    {
        if (!m_busMissing.isEmpty())
            QSKIP(qPrintable(m_busMissing));
        QFETCH(bool, scriptOnly);
        TestMedia &m = TestMedia::instance();
        QVERIFY2(!m.ffmpeg().isEmpty(), qPrintable(m.errorText()));
        const QString wav = m.make(QStringLiteral("awake-1s.wav"), {"-f", "lavfi", "-i", "sine=duration=1", "-ac", "2"});
        QVERIFY2(!wav.isEmpty(), qPrintable(m.errorText()));
        QTemporaryDir dir;
        const QString input = dir.filePath(QStringLiteral("a.wav"));
        QVERIFY(QFile::copy(wav, input));
        // An FFmpeg that waits for a word from the test, so the batch is caught running.
        const QString go = dir.filePath(QStringLiteral("go"));
        const QString ffmpeg = dir.filePath(QStringLiteral("ffmpeg"));
        // The wrapper walks its arguments, and for one ending in .mp3 (the conversion's output) it
        // polls for the go file every 0.05 s, up to 400 times (about 20 s), before running the
        // real FFmpeg with the same arguments; a call with no such argument passes straight
        // through.
        QVERIFY(writeFile(ffmpeg, "#!/bin/sh\nfor a in \"$@\"; do case \"$a\" in *.mp3) n=0; while [ ! -e '" + go.toUtf8()
                                      + "' ] && [ $n -lt 400 ]; do sleep 0.05; n=$((n+1)); done;; esac; done\nexec '"
                                      + m.ffmpeg().toUtf8() + "' \"$@\"\n"));
        // Without the owner's execute bit the engine could not start the wrapper at all.
        QFile::setPermissions(ffmpeg, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        TConversionSettings s;
        // The encoder defaults come from the real FFmpeg, while the engine itself runs the
        // wrapper.
        DefaultEncoderSettings(s.Encoder, m.ffmpeg());
        s.Tools.FFmpeg = ffmpeg;
        s.Tools.MediaInfoDll = m.mediaInfoLib();
        s.MaxJobs = 1;
        // This reason is passed through to the inhibit call and is compared as the third field of
        // lastCall.
        s.Texts.KeepAwakeReason = QStringLiteral("Audiodateien werden umgewandelt");
        s.BatOnly = scriptOnly;
        if (scriptOnly)
            s.ScriptFile = dir.filePath(QStringLiteral("job.sh"));
        // Counted from here on, so calls made by earlier rows do not count toward this one.
        const int before = m_logind->calls;
        TConversionEngine engine;
        QSignalSpy finished(&engine, &TConversionEngine::finished);
        QVERIFY(engine.start(s, {EntryForFile(input)}));
        if (scriptOnly) {
            QVERIFY(finished.wait(60000));
            QVERIFY(engine.result().ScriptWritten);
            QCOMPARE(m_logind->calls, before);
            return;
        }
        // Polled because the lock is taken over the bus; the wrapper keeps the conversion waiting,
        // so the batch is still running while this holds.
        QTRY_VERIFY_WITH_TIMEOUT(engine.sleepInhibitor().isHeld(), 10000);
        QCOMPARE(m_logind->calls, before + 1);
        // The fields are what to block, who asks, why, and the mode.
        QCOMPARE(m_logind->lastCall, (QStringList{"sleep:idle", "Wavelore", "Audiodateien werden umgewandelt", "block"}));
        QCOMPARE(m_logind->lockHeld(), 1);
        QVERIFY(engine.state().bConverting);
        // Lets the waiting wrapper go on to the real FFmpeg.
        QVERIFY(writeFile(go, "x"));
        QVERIFY(finished.wait(60000));
        QCOMPARE(engine.result().Converted, 1);
        QTRY_COMPARE(m_logind->lockHeld(), 0);
    }

    void notice_data()
    {
        QTest::addColumn<QString>("language"); // a shipped language file, or English
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("converted");
        QTest::addColumn<int>("errors");
        QTest::addColumn<bool>("aborted");
        QTest::addColumn<bool>("inFront");
        // The Silent setting is an int in TBatchEndSituation, so it is fed in as one.
        QTest::addColumn<int>("silent");
        QTest::addColumn<bool>("wanted");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("body");
        QTest::newRow("in the background") << "English" << 4 << 3 << 1 << false << false << 0 << true
                                           << "Conversion finished" << "3 converted, 1 error";
        QTest::newRow("all good") << "English" << 2 << 2 << 0 << false << false << 0 << true << "Conversion finished"
                                  << "2 converted";
        QTest::newRow("aborted") << "English" << 5 << 1 << 0 << true << false << 0 << true << "Conversion aborted"
                                 << "1 converted";
        // With the window in front, or when silent, or with nothing to convert, no notice is due,
        // and the empty texts are never compared.
        QTest::newRow("window in front") << "English" << 4 << 3 << 1 << false << true << 0 << false << "" << "";
        QTest::newRow("unattended and silent") << "English" << 4 << 4 << 0 << false << false << 1 << false << "" << "";
        QTest::newRow("nothing to convert") << "English" << 0 << 0 << 0 << false << false << 0 << false << "" << "";
        QTest::newRow("German") << "German" << 4 << 3 << 2 << false << false << 0 << true
                                << "Umwandlung abgeschlossen" << "3 umgewandelt, 2 Fehler";
        QTest::newRow("French, one of each") << "French" << 2 << 1 << 1 << false << false << 0 << true
                                             << "Conversion terminée" << "1 converti, 1 erreur";
        QTest::newRow("Spanish") << "Spanish" << 5 << 3 << 2 << false << false << 0 << true
                                 << "Conversión terminada" << "3 convertidos, 2 errores";
        // The two Polish rows check two plural forms: 3 errors and 12 errors take different words.
        QTest::newRow("Polish, few errors") << "Polish" << 9 << 5 << 3 << false << false << 0 << true
                                            << "Konwersja zakończona" << "Przekonwertowano: 5, 3 błędy";
        QTest::newRow("Polish, many errors") << "Polish" << 12 << 0 << 12 << true << false << 0 << true
                                             << "Konwersja przerwana" << "Przekonwertowano: 0, 12 błędów";
    }
    void notice()
    {
        QFETCH(QString, language);
        QFETCH(int, total);
        QFETCH(int, converted);
        QFETCH(int, errors);
        QFETCH(bool, aborted);
        QFETCH(bool, inFront);
        QFETCH(int, silent);
        QFETCH(bool, wanted);
        QFETCH(QString, summary);
        QFETCH(QString, body);
        TAppStrings strings;
        // English uses the built-in strings; every other language is read from its file in the
        // source tree, located through WAVELORE_SOURCE_DIR.
        if (language != QLatin1String("English")) {
            const QString file = qEnvironmentVariable("WAVELORE_SOURCE_DIR") + "/resources/lang/" + language + ".ini";
            QVERIFY(QFileInfo(file).isFile());
            strings.LoadFromFile(file);
        }
        TBatchResult r;
        r.ReachedEnd = true;
        r.FilesTotal = total;
        r.Converted = converted;
        r.ErrorCount = errors;
        r.Aborted = aborted;
        TBatchEndSituation situation;
        situation.InFront = inFront;
        situation.Silent = silent;
        QCOMPARE(WantsBatchEndNotice(r, situation), wanted);
        // Whatever the row, a script-only batch with the window in the background must never ask
        // for a notice.
        situation.InFront = false;
        situation.ScriptOnly = true;
        QVERIFY(!WantsBatchEndNotice(r, situation));
        if (!wanted)
            return;
        // The application id given here must come back as the notice's icon.
        const TDesktopNotification n = BatchEndNotice(r, strings, QStringLiteral("org.wavelore.Wavelore"));
        QCOMPARE(n.Summary, summary);
        QCOMPARE(n.Body, body);
        QCOMPARE(n.AppIcon, QStringLiteral("org.wavelore.Wavelore"));
    }
};

QTEST_GUILESS_MAIN(TestConversionDesktop)
#include "tst_conversion_desktop.moc"
