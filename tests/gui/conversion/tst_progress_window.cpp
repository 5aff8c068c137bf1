// The progress window over a real conversion engine running the real FFmpeg on short
// generated files: paths, bar, status, captions, Abort, F8, hidden output and parallel jobs.

#include "TestMedia.h"
#include "core/base/AppParams.h"
#include "core/base/Colors.h"
#include "core/conversion/ConversionEngine.h"
#include "core/conversion/EncoderSetup.h"
#include "core/i18n/AppStrings.h"
#include "gui/conversion/ElidedLabel.h"
#include "gui/conversion/FormProgress.h"
#include "gui/conversion/JobListView.h"
#include "gui/conversion/ProgressTexts.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFontDatabase>
#include <QFile>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Upper bound, in milliseconds, that a test waits for the engine's finished signal; runToEnd and
// the direct waits after an abort share it, so a hung FFmpeg fails the test instead of blocking
// it.
constexpr int BatchTimeoutMs = 60000;

// Builds the QColor from the red, green and blue parts of a TColor so palette colours can be
// compared with the colours in TAppParams; the alpha stays at QColor's default, fully opaque.
QColor toQColor(TColor c)
{
    return QColor(ColorRed(c), ColorGreen(c), ColorBlue(c));
}

// One shown progress window attached to its own engine. The destructor deletes the window while
// the engine is still alive, because members are destroyed only after the destructor body has run.
struct Fixture {
    TAppStrings strings;
    TAppParams params;
    TConversionEngine engine;
    TFormProgress *form = nullptr;
    // Every title the window takes, in order, so a test can check captions that were shown during
    // the batch but are gone by the time it ends.
    QStringList titles;

    Fixture()
    {
        // Fixed status colours, so a test can compare the status label's text colour with exactly
        // these values.
        params.ColorOK = RGBColor(16, 135, 233);
        params.ColorError = RGBColor(239, 75, 75);
        form = new TFormProgress(nullptr, strings, params, nullptr);
        // Attaching makes the window follow this engine's signals; attachElsewhereStopsFollowing
        // shows that a later attach replaces it.
        form->attach(&engine);
        // The window is the context object, so the recording connection ends when the window is
        // deleted; the lambda also holds this, so the fixture must stay where it was built.
        QObject::connect(form, &QWidget::windowTitleChanged, form, [this](const QString &t) { titles << t; });
        // The window is shown so that isVisible checks, key clicks and the close tests act on a
        // real window.
        form->show();
    }
    ~Fixture() { delete form; }

    // Settings for one batch: encoder defaults for the test's FFmpeg, that FFmpeg as the tool, and
    // at most jobs parallel conversions. realTime makes the 20-second file run long enough to act
    // on.
    TConversionSettings settings(int jobs = 1, bool realTime = false) const
    {
        TConversionSettings s;
        DefaultEncoderSettings(s.Encoder, TestMedia::instance().ffmpeg());
        s.Tools.FFmpeg = TestMedia::instance().ffmpeg();
        s.MaxJobs = jobs;
        if (realTime) {
            // Read at real speed, so the batch is still running when the test acts.
            s.Encoder.Additional.UserParamsCL1 = QStringList{QStringLiteral("-re")};
            // This order puts the first user line ahead of the program's own arguments, so -re
            // comes before the input.
            s.Encoder.Additional.ParamOrder = poUser1_App_User2;
        }
        return s;
    }
    // Starts one entry per file and returns true only if the engine accepted the batch and
    // finished within BatchTimeoutMs.
    bool runToEnd(const TConversionSettings &s, const QStringList &files)
    {
        QList<TConversionEntry> entries;
        for (const QString &f : files)
            entries << EntryForFile(f);
        // The spy exists before start, so a finished signal emitted while start is still running
        // is counted; in that case finished.size() > 0 skips the wait.
        QSignalSpy finished(&engine, &TConversionEngine::finished);
        return engine.start(s, entries) && (finished.size() > 0 || finished.wait(BatchTimeoutMs));
    }
};

} // namespace

class TestProgressWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void texts_data();
    void texts();
    void batchReachesFullBar();
    void failedFileShowsErrorStatus();
    void abortEndsBatch();
    void closeOrF8WhileConverting_data();
    void closeOrF8WhileConverting();
    void hiddenOutput_data();
    void hiddenOutput();
    void scrollToBottom_data();
    void scrollToBottom();
    void twoJobsTwoLines();
    void attachElsewhereStopsFollowing();
    void memoLookFromSettings();

private:
    QString copy(const QString &dir, const QString &name, bool longOne = false);
    QString m_short;
    QString m_long;
};

// Needs a working FFmpeg and makes the two source files once. Each test copies them into its own
// temporary folder under the names it checks.
void TestProgressWindow::initTestCase()
{
    TestMedia &m = TestMedia::instance();
    QVERIFY2(!m.ffmpeg().isEmpty(), qPrintable(m.errorText()));
    // 1.5 s of stereo sine: batchReachesFullBar expects the time label to show 00:00:01.xx against
    // a length of 00:00:02.
    m_short = m.make(QStringLiteral("progress-1s.wav"), {"-f", "lavfi", "-i", "sine=frequency=440:duration=1.5", "-ac", "2"});
    // 20 s of audio, which under -re is still being read while a test waits for the bar to move
    // and then acts.
    m_long = m.make(QStringLiteral("progress-20s.wav"), {"-f", "lavfi", "-i", "sine=frequency=440:duration=20", "-ac", "2"});
    QVERIFY2(!m_short.isEmpty() && !m_long.isEmpty(), qPrintable(m.errorText()));
}

// Returns the path of the copy, or an empty string if QFile::copy fails, for example because the
// target already exists; QFile::copy never overwrites.
QString TestProgressWindow::copy(const QString &dir, const QString &name, bool longOne)
{
    const QString target = QDir(dir).filePath(name);
    return QFile::copy(longOne ? m_long : m_short, target) ? target : QString();
}

// An unknown value is -1 and a speed of 0 gives no speed part. Worked rows: 41.2 s rounds up to
// 0:42, 190 s gives 3:10, 3723 s gives 1:02:03 (1 h, 2 min, 3 s), and 12.34 shows with one decimal
// while 250 shows with none.
void TestProgressWindow::texts_data()
{
    QTest::addColumn<double>("speed");
    QTest::addColumn<double>("fileLeft");
    QTest::addColumn<QString>("fileEta");
    QTest::addColumn<double>("batchLeft");
    QTest::addColumn<QString>("batchEta");
    QTest::newRow("nothing known") << 0.0 << -1.0 << QString() << -1.0 << QStringLiteral("Batch: 2 of 5");
    QTest::newRow("speed only") << 12.34 << -1.0 << QStringLiteral("12.3\u00D7") << -1.0 << QStringLiteral("Batch: 2 of 5");
    QTest::newRow("seconds round up") << 1.5 << 41.2 << QStringLiteral("1.5\u00D7 \u00B7 0:42 left") << 190.0
                                      << QStringLiteral("Batch: 2 of 5 \u00B7 3:10 left");
    QTest::newRow("hours") << 250.0 << 3723.0 << QStringLiteral("250\u00D7 \u00B7 1:02:03 left") << 0.0
                           << QStringLiteral("Batch: 2 of 5 \u00B7 0:00 left");
}

// QTEST compares each function's result with the column of the same name in the current row. The
// ProgressLevel checks do not depend on the row and are repeated for each one.
void TestProgressWindow::texts()
{
    QFETCH(double, speed);
    QFETCH(double, fileLeft);
    QFETCH(double, batchLeft);
    TAppStrings strings;
    TJobProgress p;
    p.Speed = speed;
    p.FileSecondsLeft = fileLeft;
    QTEST(FileEtaText(p, strings), "fileEta");
    QTEST(BatchEtaText(2, 5, batchLeft, strings), "batchEta");
    // The bar colour has three levels whose boundaries are tested on both sides: below 70 gives 0,
    // 70 to 89 gives 1, and 90 and above gives 2.
    QCOMPARE(ProgressLevel(69), 0);
    QCOMPARE(ProgressLevel(70), 1);
    QCOMPARE(ProgressLevel(89), 1);
    QCOMPARE(ProgressLevel(90), 2);
}

void TestProgressWindow::batchReachesFullBar()
{
    // Two short files; the second name has a space, so the labels must show the path exactly as
    // given.
    QTemporaryDir dir;
    const QString a = copy(dir.path(), QStringLiteral("first.wav"));
    const QString b = copy(dir.path(), QStringLiteral("second file.wav"));
    Fixture f;
    QCOMPARE(f.form->btnAbort->text(), QStringLiteral("Close"));
    // The bar's colour before any progress, kept for the check at the end that the last level
    // changed it.
    const QColor emptyBar = f.form->pbFile->palette().color(QPalette::Highlight);
    // Status and button text as they stood at each progress report, so text shown only during the
    // batch can still be checked after it.
    QStringList statuses;
    QStringList buttons;
    QObject::connect(&f.engine, &TConversionEngine::progressChanged, f.form, [&](const TJobProgress &) {
        // Connected after the window's own handler, so this reads what it shows.
        statuses << f.form->dlblStatus->text();
        buttons << f.form->btnAbort->text();
    });
    QVERIFY(f.runToEnd(f.settings(), {a, b}));

    // The path labels carry one space on each side, and after the batch they show the last file.
    // The output is the same name beside the input with an .mp3 extension.
    QCOMPARE(f.form->dlblInputFile->text(), QLatin1Char(' ') + b + QLatin1Char(' '));
    QCOMPARE(f.form->dlblOutputFile->text(), QLatin1Char(' ') + dir.filePath(QStringLiteral("second file.mp3")) + QLatin1Char(' '));
    QCOMPARE(f.form->pbFile->value(), 100);
    QCOMPARE(f.form->dlblStatus->text(), QStringLiteral(" Done "));
    QCOMPARE(f.form->dlblStatus->palette().color(QPalette::WindowText), toQColor(f.params.ColorOK));
    QCOMPARE(f.form->windowTitle(), QStringLiteral("Conversion"));
    QCOMPARE(f.form->btnAbort->text(), QStringLiteral("Close"));
    QVERIFY(buttons.contains(QStringLiteral("Abort")));
    QVERIFY2(statuses.contains(QStringLiteral("Converting file: 1 / 2")), qPrintable(statuses.join('|')));
    QVERIFY2(statuses.contains(QStringLiteral("Converting file: 2 / 2")), qPrintable(statuses.join('|')));
    // At least one title during the second file has the form "Progress: N% (2 / 2)", with N of one
    // to three digits.
    QVERIFY2(!f.titles.filter(QRegularExpression(QStringLiteral("^Progress: \\d{1,3}% \\(2 / 2\\)$"))).isEmpty(),
             qPrintable(f.titles.join('|')));
    QVERIFY2(f.titles.contains(QStringLiteral("Conversion - file 1 of 2")), qPrintable(f.titles.join('|')));
    // 1.5 s of input: FFmpeg's own time, then the length in whole seconds.
    QVERIFY2(QRegularExpression(QStringLiteral("^00:00:01\\.\\d\\d / 00:00:02$")).match(f.form->dlblTime->text()).hasMatch(),
             qPrintable(f.form->dlblTime->text()));
    // Only the units are checked, because sizes and rates depend on the FFmpeg build.
    QVERIFY2(f.form->dlblSize->text().endsWith(QLatin1String("KB")), qPrintable(f.form->dlblSize->text()));
    QVERIFY2(f.form->dlblBitrate->text().endsWith(QLatin1String("kbits/s")), qPrintable(f.form->dlblBitrate->text()));
    QVERIFY2(f.form->dlblSpeed->text().endsWith(QLatin1Char('x')), qPrintable(f.form->dlblSpeed->text()));
    // The memo holds the filtered output of the last file: no banner, no empty lines.
    const QString memo = f.form->me->toPlainText();
    QVERIFY2(memo.contains(QLatin1String("second file.wav")), qPrintable(memo));
    QVERIFY2(!memo.contains(QLatin1String("configuration:")), qPrintable(memo));
    QVERIFY(!memo.contains(QLatin1String("\n\n")));
    // Past 90 % the bar takes its last level colour, which differs from the first.
    QVERIFY(f.form->pbFile->palette().color(QPalette::Highlight) != emptyBar);
}

// A file of 4000 'x' bytes with a .wav name that FFmpeg cannot decode. The inner block closes it
// before the batch reads it.
void TestProgressWindow::failedFileShowsErrorStatus()
{
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad.wav"));
    {
        QFile out(bad);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(QByteArray(4000, 'x'));
    }
    Fixture f;
    QVERIFY(f.runToEnd(f.settings(), {bad}));
    // Only the start of the status is fixed; what follows "Error (" depends on FFmpeg's reply.
    QVERIFY2(f.form->dlblStatus->text().startsWith(QLatin1String(" Error (")), qPrintable(f.form->dlblStatus->text()));
    QCOMPARE(f.form->dlblStatus->palette().color(QPalette::WindowText), toQColor(f.params.ColorError));
    QCOMPARE(f.form->dlblInputFile->text(), QLatin1Char(' ') + bad + QLatin1Char(' '));
    QCOMPARE(f.form->pbFile->value(), 100); // the bar ends full unless the batch was aborted
}

// A 20-second real-time file followed by a short one. Aborting during the first must end the whole
// batch, so the input label still names the first file at the end.
void TestProgressWindow::abortEndsBatch()
{
    QTemporaryDir dir;
    const QString input = copy(dir.path(), QStringLiteral("long.wav"), true);
    const QString next = copy(dir.path(), QStringLiteral("next.wav"));
    Fixture f;
    QSignalSpy finished(&f.engine, &TConversionEngine::finished);
    QVERIFY(f.engine.start(f.settings(1, true), {EntryForFile(input), EntryForFile(next)}));
    // The bar moving means FFmpeg is running, so the click below aborts a live conversion rather
    // than an idle batch.
    QTRY_VERIFY_WITH_TIMEOUT(f.form->pbFile->value() > 0, 20000);
    QCOMPARE(f.form->btnAbort->text(), QStringLiteral("Abort"));
    QTest::mouseClick(f.form->btnAbort, Qt::LeftButton);
    // The click sets the abort request at once; the batch itself ends later, when FFmpeg quits.
    QVERIFY(f.engine.state().bAbortRequested);
    // A second press neither closes the window nor does anything else.
    QTest::mouseClick(f.form->btnAbort, Qt::LeftButton);
    QVERIFY(f.form->isVisible());
    // The batch may already have finished before this line, in which case the spy already holds
    // the signal and there is nothing to wait for.
    QVERIFY(finished.isEmpty() ? finished.wait(BatchTimeoutMs) : true);
    QVERIFY(f.engine.result().Aborted);
    QVERIFY(!f.engine.result().ForceStop); // "q" was enough: no kill after 2500 ms
    QCOMPARE(f.form->dlblStatus->text(), QStringLiteral(" Aborted "));
    QCOMPARE(f.form->dlblStatus->palette().color(QPalette::WindowText), toQColor(f.params.ColorError));
    // An aborted batch leaves the bar short of full, unlike a finished or failed one.
    QVERIFY(f.form->pbFile->value() < 100);
    QCOMPARE(f.form->dlblInputFile->text(), QLatin1Char(' ') + input + QLatin1Char(' '));
    QCOMPARE(f.form->btnAbort->text(), QStringLiteral("Close"));
    QCOMPARE(f.form->windowTitle(), QStringLiteral("Conversion"));
    QVERIFY(f.form->isVisible());
    // Once the batch is over the button reads Close again, and one click hides the window.
    QTest::mouseClick(f.form->btnAbort, Qt::LeftButton);
    QVERIFY(!f.form->isVisible());
}

void TestProgressWindow::closeOrF8WhileConverting_data()
{
    QTest::addColumn<bool>("useF8");
    QTest::newRow("F8, Esc and Enter do nothing") << true;
    QTest::newRow("closing the window aborts") << false;
}

// While converting, F8, Esc and Enter must leave both the window and the batch alone, while
// closing the window aborts the batch. The window is activated first so the key clicks reach it.
void TestProgressWindow::closeOrF8WhileConverting()
{
    QFETCH(bool, useF8);
    QTemporaryDir dir;
    const QString input = copy(dir.path(), QStringLiteral("long.wav"), true);
    Fixture f;
    f.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.form));
    QSignalSpy finished(&f.engine, &TConversionEngine::finished);
    QVERIFY(f.engine.start(f.settings(1, true), {EntryForFile(input)}));
    QTRY_VERIFY_WITH_TIMEOUT(f.form->pbFile->value() > 0, 20000);
    // The keys change nothing, so the batch is aborted through the engine directly; otherwise it
    // would run for the whole 20 seconds.
    if (useF8) {
        QTest::keyClick(f.form, Qt::Key_F8);
        QTest::keyClick(f.form, Qt::Key_Escape);
        QTest::keyClick(f.form, Qt::Key_Return);
        QVERIFY(f.form->isVisible());
        QVERIFY(!f.engine.state().bAbortRequested);
        f.engine.abort();
    } else {
        // Closing hides the window and requests the abort in the same call.
        f.form->close();
        QVERIFY(!f.form->isVisible());
        QVERIFY(f.engine.state().bAbortRequested);
    }
    QVERIFY(!finished.isEmpty() || finished.wait(BatchTimeoutMs));
    QVERIFY(f.engine.result().Aborted);
    if (useF8) {
        // After the batch F8 closes the window.
        QTest::keyClick(f.form, Qt::Key_F8);
        QVERIFY(!f.form->isVisible());
    }
}

void TestProgressWindow::hiddenOutput_data()
{
    QTest::addColumn<bool>("hidden");
    QTest::newRow("encoder output hidden") << true;
    QTest::newRow("encoder output shown") << false;
}

// The window's check box and the engine's setting are both set to the same value, so the row tests
// one consistent choice.
void TestProgressWindow::hiddenOutput()
{
    QFETCH(bool, hidden);
    QTemporaryDir dir;
    const QString input = copy(dir.path(), QStringLiteral("long.wav"), true);
    Fixture f;
    f.form->chHideEncoderOutput->setChecked(hidden);
    QSignalSpy finished(&f.engine, &TConversionEngine::finished);
    TConversionSettings s = f.settings(1, true);
    s.HideEncoderOutput = hidden;
    QVERIFY(f.engine.start(s, {EntryForFile(input)}));
    QTRY_VERIFY_WITH_TIMEOUT(f.form->pbFile->value() > 0, 20000);
    // Output arrives some time after the bar moves, so the test waits for the memo to fill before
    // reading it.
    QTRY_VERIFY_WITH_TIMEOUT(!f.form->me->toPlainText().isEmpty(), 5000);
    const QString during = f.form->me->toPlainText();
    if (hidden) {
        // While hidden, the memo holds only this placeholder text, not the FFmpeg output.
        QCOMPARE(during, QStringLiteral("Please wait..."));
    } else {
        QVERIFY2(during.contains(QLatin1String("long.wav")), qPrintable(during));
        // The banner line that asks the user to press q is filtered out of the shown output.
        QVERIFY2(!during.contains(QLatin1String("Press [q] to stop")), qPrintable(during));
        // The repeated progress report shows as one line that FFmpeg keeps rewriting.
        QTRY_VERIFY_WITH_TIMEOUT(f.form->me->toPlainText().contains(QLatin1String("time=")), 5000);
        QVERIFY(f.form->me->toPlainText().count(QLatin1String("time=")) == 1);
    }
    // Ends the 20-second batch, so that the output shown at the end can be checked.
    f.engine.abort();
    QVERIFY(!finished.isEmpty() || finished.wait(BatchTimeoutMs));
    // At the end the output is shown either way.
    const QString after = f.form->me->toPlainText();
    QVERIFY2(after.contains(QLatin1String("long.wav")), qPrintable(after));
    QVERIFY(!after.contains(QLatin1String("Please wait...")));
}

void TestProgressWindow::scrollToBottom_data()
{
    QTest::addColumn<bool>("scroll");
    QTest::newRow("follows the end") << true;
    QTest::newRow("stays at the top") << false;
}

// ScrollProgressToBottom is set on the fixture's params after the window was built, and the window
// is made small, so the verbose log overflows the memo.
void TestProgressWindow::scrollToBottom()
{
    QFETCH(bool, scroll);
    QTemporaryDir dir;
    const QString input = copy(dir.path(), QStringLiteral("a.wav"));
    Fixture f;
    f.params.ScrollProgressToBottom = scroll;
    f.form->resize(600, 300);
    TConversionSettings s = f.settings();
    // A talkative FFmpeg: more lines than the memo shows at once.
    s.Encoder.Additional.UserParamsCL1 = QStringList{QStringLiteral("-loglevel"), QStringLiteral("verbose")};
    s.Encoder.Additional.ParamOrder = poUser1_App_User2;
    QVERIFY(f.runToEnd(s, {input}));
    QScrollBar *bar = f.form->me->verticalScrollBar();
    // A maximum above 0 proves there is something to scroll, so the value check below tells the
    // two rows apart.
    QVERIFY2(bar->maximum() > 0, qPrintable(f.form->me->toPlainText()));
    // Following the end leaves the scroll bar at its maximum, and not following leaves it at the
    // top.
    QCOMPARE(bar->value(), scroll ? bar->maximum() : 0);
}

// Two long files with MaxJobs 2 run at once. The job list appears as soon as start returns and
// holds one row per running job.
void TestProgressWindow::twoJobsTwoLines()
{
    QTemporaryDir dir;
    const QString a = copy(dir.path(), QStringLiteral("one.wav"), true);
    const QString b = copy(dir.path(), QStringLiteral("two.wav"), true);
    Fixture f;
    QVERIFY(f.form->jobList->isHidden());
    QSignalSpy finished(&f.engine, &TConversionEngine::finished);
    QVERIFY(f.engine.start(f.settings(2, true), {EntryForFile(a), EntryForFile(b)}));
    QVERIFY(!f.form->jobList->isHidden());
    // Both rows exist only once both FFmpeg processes have started, so the test waits for them.
    QTRY_COMPARE_WITH_TIMEOUT(f.form->jobList->rowCount(), 2, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(f.form->jobList->percent(0) > 0 && f.form->jobList->percent(1) > 0, 20000);
    // Each row carries the index of its entry in the batch, in order of start.
    QCOMPARE(f.form->jobList->entries(), (QList<int>{0, 1}));
    QCOMPARE(f.form->jobList->nameText(0), QStringLiteral("one.wav"));
    QCOMPARE(f.form->jobList->nameText(1), QStringLiteral("two.wav"));
    // The job list writes speed with the multiplication sign U+00D7, while dlblSpeed in
    // batchReachesFullBar ends with a plain 'x'.
    QTRY_VERIFY_WITH_TIMEOUT(f.form->jobList->speedText(1).endsWith(QChar(0x00D7)), 5000);
    // The display follows the file started last.
    QCOMPARE(f.form->dlblInputFile->text(), QLatin1Char(' ') + b + QLatin1Char(' '));
    QTRY_VERIFY_WITH_TIMEOUT(f.form->me->toPlainText().contains(QLatin1String("two.wav")), 5000);
    // The memo shows only the output of the file followed last, not the other job's.
    QVERIFY(!f.form->me->toPlainText().contains(QLatin1String("one.wav")));
    QTRY_VERIFY_WITH_TIMEOUT(f.form->lblBatchEta->text().startsWith(QLatin1String("Batch: 2 of 2")), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(f.form->lblFileEta->text().contains(QLatin1String(" left")), 5000);
    f.engine.abort();
    QVERIFY(!finished.isEmpty() || finished.wait(BatchTimeoutMs));
    // After the batch the job list is emptied and the batch ETA line is cleared.
    QCOMPARE(f.form->jobList->rowCount(), 0);
    QVERIFY(f.form->lblBatchEta->text().isEmpty());
}

// Attaching another engine replaces the first. A batch run on the fixture's engine then leaves the
// window untouched: the bar stays at 0 and the input label stays empty.
void TestProgressWindow::attachElsewhereStopsFollowing()
{
    QTemporaryDir dir;
    const QString a = copy(dir.path(), QStringLiteral("a.wav"));
    Fixture f;
    TConversionEngine other;
    f.form->attach(&other);
    QVERIFY(f.runToEnd(f.settings(), {a}));
    QCOMPARE(f.form->pbFile->value(), 0);
    QCOMPARE(f.form->dlblInputFile->text(), QString());
    // With no engine attached, the button closes the window.
    f.form->attach(nullptr);
    QTest::mouseClick(f.form->btnAbort, Qt::LeftButton);
    QVERIFY(!f.form->isVisible());
}

// Checks how the window looks with no batch at all. It uses the last installed font family and
// size 13 so that both clearly come from TAppParams.
void TestProgressWindow::memoLookFromSettings()
{
    const QStringList families = QFontDatabase::families();
    QVERIFY(!families.isEmpty());
    TAppStrings strings;
    TAppParams params;
    params.MonospaceFont = {families.last(), 13};
    TFormProgress form(nullptr, strings, params, nullptr);
    QCOMPARE(form.me->font().family(), families.last());
    QCOMPARE(form.me->font().pointSize(), 13);
    // The memo has fixed dark colours: a background of 53 grey and text of 211 grey.
    QCOMPARE(form.me->palette().color(QPalette::Base), QColor(53, 53, 53));
    QCOMPARE(form.me->palette().color(QPalette::Text), QColor(211, 211, 211));
    QVERIFY(form.me->isReadOnly());
    QCOMPARE(form.windowTitle(), QStringLiteral("Conversion"));
    QCOMPARE(form.btnAbort->text(), QStringLiteral("Close"));
    // Closing after conversion is ticked on a freshly built window.
    QVERIFY(form.chCloseAfterConversion->isChecked());
}

QTEST_MAIN(TestProgressWindow)
#include "tst_progress_window.moc"
