// The error window: caption, lines, clearing and saving, with a real failed conversion
// and with logs built by hand.

#include "TestMedia.h"
#include "core/conversion/ConversionEngine.h"
#include "core/conversion/EncoderSetup.h"
#include "core/conversion/ErrorLog.h"
#include "core/i18n/AppStrings.h"
#include "gui/conversion/FormErrors.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Returns a marker for an unreadable file, so a missing file never equals an expected empty file.
QByteArray readFile(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A window whose save dialog answers with a chosen file and records what it was asked.
struct Fixture {
    // Declared before form, which takes it in its initializer, so it is constructed first.
    TAppStrings strings;
    TFormErrors form{nullptr, strings};
    QString answer;
    // One entry per save-dialog call; an empty answer makes the form act as if the dialog was
    // cancelled.
    QStringList asked;   // "caption | start file | filter"
    QStringList errors;

    Fixture()
    {
        TFormErrorsUi ui;
        // Replaces the real save dialog: it records the caption, start file and filter, then
        // returns whatever answer holds at call time.
        ui.chooseSaveFile = [this](QWidget *, const QString &caption, const QString &start, const QString &filter) {
            asked << caption + QStringLiteral(" | ") + start + QStringLiteral(" | ") + filter;
            return answer;
        };
        // Collects error messages instead of showing a dialog, so tests can count them.
        ui.showError = [this](QWidget *, const QString &text) { errors << text; };
        form.setUi(ui);
    }
};

void btnFocus(QWidget *w)
{
    w->setFocus();
}

} // namespace

class TestErrorWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void logShownAndSaved_data();
    void logShownAndSaved();
    void failedConversionGivesCaption();
    void clearThenSaveWritesEmptyFile();
    void saveDialogStartsInFolder();
    void saveFailureIsShown();
    void enterEscAndCloseHide();
};

void TestErrorWindow::initTestCase()
{
    // Every test case needs FFmpeg available; failedConversionGivesCaption runs a real conversion
    // through it.
    QVERIFY2(!TestMedia::instance().ffmpeg().isEmpty(), qPrintable(TestMedia::instance().errorText()));
}

void TestErrorWindow::logShownAndSaved_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<QString>("caption");
    // With no entries the caption has no count.
    QTest::newRow("empty log") << 0 << QStringLiteral("Errors");
    QTest::newRow("one entry") << 1 << QStringLiteral("Errors (1)");
    QTest::newRow("three entries") << 3 << QStringLiteral("Errors (3)");
}

void TestErrorWindow::logShownAndSaved()
{
    QFETCH(int, entries);
    TErrorLog log;
    // A fixed time keeps the entries the same on every run.
    const QDateTime when(QDate(2024, 5, 6), QTime(7, 8, 9));
    for (int n = 1; n <= entries; ++n)
        log.AddErrorEntry(TErrorLog::exitCodeEntryText(n, {QStringLiteral("line \u00E9 %1").arg(n)}), n, when);
    Fixture f;
    f.form.setLog(log, entries);
    QTEST(f.form.windowTitle(), "caption");
    QCOMPARE(f.form.me->toPlainText(), log.lines().join(QLatin1Char('\n')));
    QCOMPARE(f.form.lines(), log.lines());

    QTemporaryDir dir;
    f.answer = dir.filePath(QStringLiteral("saved.log"));
    QVERIFY(f.form.actSaveLogExecute());
    QByteArray expected;
    for (const QString &l : log.lines())
        expected += l.toUtf8() + '\n';
    QCOMPARE(readFile(f.answer), expected);
    if (entries > 0) {
        QVERIFY(expected.startsWith("Error # 1\n----------\nDate & Time: "));
        // "é" must appear as its two UTF-8 bytes, C3 A9.
        QVERIFY(expected.contains("line \xC3\xA9 1\n"));
        QVERIFY(!expected.contains('\r'));
    }
    QVERIFY(f.errors.isEmpty());
    // The language's caption comes back when the count is set to 0 again.
    f.form.setLog(TErrorLog(), 0);
    QCOMPARE(f.form.windowTitle(), QStringLiteral("Errors"));
}

void TestErrorWindow::failedConversionGivesCaption()
{
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad.wav"));
    {
        QFile out(bad);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // 4000 bytes of 'x' with no audio header, so FFmpeg fails on it and one error entry
        // results.
        out.write(QByteArray(4000, 'x'));
    }
    TConversionEngine engine;
    TConversionSettings s;
    DefaultEncoderSettings(s.Encoder, TestMedia::instance().ffmpeg());
    s.Tools.FFmpeg = TestMedia::instance().ffmpeg();
    s.MaxJobs = 1;
    QSignalSpy finished(&engine, &TConversionEngine::finished);
    QVERIFY(engine.start(s, {EntryForFile(bad)}));
    // The signal may already have arrived during start; otherwise it waits up to 60 seconds.
    QVERIFY(!finished.isEmpty() || finished.wait(60000));
    QCOMPARE(engine.result().ErrorCount, 1);

    Fixture f;
    f.form.setLog(engine.errorLog(), engine.result().ErrorCount);
    QCOMPARE(f.form.windowTitle(), QStringLiteral("Errors (1)"));
    const QString text = f.form.me->toPlainText();
    QVERIFY2(text.startsWith(QLatin1String("Error # 1\n----------\nDate & Time: ")), qPrintable(text));
    QVERIFY2(text.contains(QLatin1String("\nExitCode: ")), qPrintable(text));
    // Each entry's text in the window ends with a rule of 69 dashes.
    QVERIFY(text.endsWith(QString(69, QLatin1Char('-'))));
}

void TestErrorWindow::clearThenSaveWritesEmptyFile()
{
    TErrorLog log;
    log.AddErrorEntry(QStringLiteral("ExitCode: 1"), 1);
    Fixture f;
    f.form.setLog(log, 1);
    QTemporaryDir dir;
    f.answer = dir.filePath(QStringLiteral("WaveLore_Errors.log"));
    QFile old(f.answer);
    // A file already at the answer path shows that saving an empty log replaces its contents.
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("older log\n") > 0);
    old.close();
    QTest::mouseClick(f.form.btnClearLog, Qt::LeftButton);
    QCOMPARE(f.form.me->toPlainText(), QString());
    QVERIFY(f.form.lines().isEmpty());
    QTest::mouseClick(f.form.btnSaveLog, Qt::LeftButton);
    QCOMPARE(f.asked.size(), 1);
    QCOMPARE(readFile(f.answer), QByteArray());
    // Saving leaves only the chosen file in the folder, with no temporary or hidden file beside
    // it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("WaveLore_Errors.log")});
}

void TestErrorWindow::saveDialogStartsInFolder()
{
    QTemporaryDir dir, other;
    Fixture f;
    f.form.setSaveFolder(dir.path());
    // An empty answer means cancel: actSaveLogExecute returns false and the save folder stays as
    // set.
    f.answer.clear(); // cancelled: nothing written, nothing remembered
    QVERIFY(!f.form.actSaveLogExecute());
    QCOMPARE(f.asked.value(0),
             QStringLiteral("Save log | ") + QDir(dir.path()).filePath(QStringLiteral("WaveLore_Errors.log"))
                 + QStringLiteral(" | Log file (*.log)"));
    QCOMPARE(f.form.saveFolder(), dir.path());
    f.answer = QDir(other.path()).filePath(QStringLiteral("mine.log"));
    QVERIFY(f.form.actSaveLogExecute());
    // The next save starts where the last one went.
    QVERIFY(!(f.answer = QString()).size());
    QVERIFY(!f.form.actSaveLogExecute());
    QVERIFY2(f.asked.value(2).startsWith(QStringLiteral("Save log | ") + QDir(other.path()).filePath(QStringLiteral("WaveLore_Errors.log"))),
             qPrintable(f.asked.value(2)));
}

void TestErrorWindow::saveFailureIsShown()
{
    QTemporaryDir dir;
    Fixture f;
    TErrorLog log;
    log.AddErrorEntry(QStringLiteral("x"), 1);
    f.form.setLog(log, 1);
    // The parent folder does not exist, so writing fails and one error message is recorded.
    f.answer = dir.filePath(QStringLiteral("no such folder/e.log"));
    QVERIFY(!f.form.actSaveLogExecute());
    QCOMPARE(f.errors.size(), 1);
    // The message puts a CRLF between its text and the path.
    QVERIFY2(f.errors.first().startsWith(QStringLiteral("The log could not be saved:\r\n") + f.answer), qPrintable(f.errors.first()));
}

void TestErrorWindow::enterEscAndCloseHide()
{
    Fixture f;
    TErrorLog log;
    log.AddErrorEntry(QStringLiteral("x"), 1);
    f.form.setLog(log, 1);
    f.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.form));
    // Enter closes; the log stays.
    btnFocus(f.form.btnClearLog);
    QTest::keyClick(&f.form, Qt::Key_Return);
    QVERIFY(!f.form.isVisible());
    QCOMPARE(f.form.lines(), log.lines());
    f.form.show();
    QTest::keyClick(&f.form, Qt::Key_Escape);
    QVERIFY(!f.form.isVisible());
    f.form.show();
    // The Close button has no member of its own here, so it is found by its caption.
    const QList<QPushButton *> buttons = f.form.findChildren<QPushButton *>();
    QPushButton *close = nullptr;
    for (QPushButton *b : buttons)
        if (b->text() == QLatin1String("Close"))
            close = b;
    QVERIFY(close);
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(!f.form.isVisible());
}

QTEST_MAIN(TestErrorWindow)
#include "tst_error_window.moc"
