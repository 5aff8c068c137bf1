/*
 * Builds the progress window and keeps it in step with one conversion engine at a time. attach
 * connects the engine's signals, and the edge into converting calls beginBatch to clear the
 * display. Each started job becomes the shown entry (m_shown) through showJob, progress reaches
 * the shown entry's boxes and, when several jobs run, the job list, and output lines refresh the
 * memo through a single-shot timer. When an entry finishes, its outcome colours the status and the
 * display moves to the most recently started entry that still runs. The memo is rewritten by
 * comparing the new lines with m_memoLines and replacing only the tail that differs.
 */
#include "gui/conversion/FormProgress.h"

#include "core/base/AppParams.h"
#include "core/base/ColorMath.h"
#include "core/base/Colors.h"
#include "core/base/IniFile.h"
#include "core/conversion/ConversionEngine.h"
#include "core/conversion/ProgressParser.h"
#include "core/i18n/AppStrings.h"
#include "core/process/ConRun.h"
#include "gui/conversion/ElidedLabel.h"
#include "gui/conversion/JobListView.h"
#include "gui/conversion/MonospaceFont.h"
#include "gui/conversion/ProgressTexts.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

// Builds an opaque Qt colour from the red, green and blue parts of a TColor.
QColor toQColor(TColor c)
{
    return QColor(ColorRed(c), ColorGreen(c), ColorBlue(c));
}

// Bar colour of the three levels (below 70 %, below 90 %, from 90 %) in a colour set.
TColor levelColor(const TColorSet &set, int level)
{
    // Level 0 and any value other than 1 or 2 fall to the default branch and get the first level's
    // colour.
    switch (level) {
    case 1:
        return set[csProgressLevel11];
    case 2:
        return set[csProgressLevel21];
    default:
        return set[csProgressLevel01];
    }
}

QLabel *valueBox(QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00.00 / 00:00:00")) + 12);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// Surrounds the text with one space on each side; paths and statuses are shown this way.
QString padded(const QString &text)
{
    return QLatin1Char(' ') + text + QLatin1Char(' ');
}

} // namespace

// Creates every child widget first, then lays them out, then sets the bar to 0, the memo font and
// the saved options; SetLang comes last so every label it writes already exists.
TFormProgress::TFormProgress(QWidget *owner, const TAppStrings &strings, TLookParams &params,
                             const TIniFile *savedSettings)
    : TSecondaryForm(owner, strings, QSize(TProgressSettings::DesignedWidth, TProgressSettings::DesignedHeight),
                     QSize(TProgressSettings::MinWidth, TProgressSettings::MinHeight)),
      m_params(params)
{
    setObjectName(QStringLiteral("FormProgress"));
    chHideEncoderOutput = new QCheckBox(this);
    chCloseAfterConversion = new QCheckBox(this);
    // Closing after conversion is the default; saved settings may turn it off.
    chCloseAfterConversion->setChecked(true);
    // The captions, whose texts SetLang gives.
    for (QLabel **l : {&m_lblStatus, &m_lblInput, &m_lblOutput, &m_lblProgress, &m_lblOutputHeader, &m_lblTime,
                       &m_lblSize, &m_lblBitrate, &m_lblSpeed})
        *l = new QLabel(this);
    // The status and the two paths, in bold.
    for (TElidedLabel **l : {&dlblStatus, &dlblInputFile, &dlblOutputFile}) {
        *l = new TElidedLabel(this);
        QFont f = (*l)->font();
        f.setBold(true);
        (*l)->setFont(f);
    }
    // All four value boxes share one style; the size, bitrate and speed boxes get their own
    // minimum width further down.
    dlblTime = valueBox(this);
    dlblSize = valueBox(this);
    dlblBitrate = valueBox(this);
    dlblSpeed = valueBox(this);
    lblFileEta = new QLabel(this);
    lblBatchEta = new QLabel(this);
    lblBatchEta->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pbFile = new QProgressBar(this);
    pbFile->setRange(0, 100);
    pbFile->setValue(0);
    jobList = new TJobListView(this);
    // Stays hidden until beginBatch finds that the engine runs more than one job at once.
    jobList->setVisible(false);
    // The memo for the shown entry's output: read-only, unwrapped, light grey text on dark grey,
    // with the vertical scroll bar always present.
    me = new QPlainTextEdit(this);
    me->setReadOnly(true);
    me->setUndoRedoEnabled(false);
    me->setLineWrapMode(QPlainTextEdit::NoWrap);
    me->setFrameShape(QFrame::NoFrame);
    me->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette pal = me->palette();
    pal.setColor(QPalette::Base, QColor(53, 53, 53));
    pal.setColor(QPalette::Text, QColor(211, 211, 211));
    me->setPalette(pal);
    btnAbort = new QPushButton(this);
    btnAbort->setMinimumSize(120, 27);
    // Enter must not stop a batch.
    btnAbort->setAutoDefault(false);
    connect(btnAbort, &QPushButton::clicked, this, &TFormProgress::actAbortExecute);
    // F8 works anywhere in the window, but actF8Execute closes it only when no batch runs.
    actF8 = new QAction(this);
    actF8->setShortcut(QKeySequence(Qt::Key_F8));
    actF8->setShortcutContext(Qt::WindowShortcut);
    addAction(actF8);
    connect(actF8, &QAction::triggered, this, &TFormProgress::actF8Execute);

    // Single-shot at MemoRefreshMs, and scheduleMemo starts it only when idle, so a burst of
    // output lines causes one refresh per interval rather than one per line.
    m_memoTimer.setSingleShot(true);
    m_memoTimer.setInterval(MemoRefreshMs);
    connect(&m_memoTimer, &QTimer::timeout, this, &TFormProgress::refreshMemo);
    // Toggling the option redraws the memo at once and is passed on through
    // hideEncoderOutputChanged.
    connect(chHideEncoderOutput, &QCheckBox::toggled, this, &TFormProgress::refreshMemo);
    connect(chHideEncoderOutput, &QCheckBox::toggled, this, &TFormProgress::hideEncoderOutputChanged);
    // The range also grows after an update, when the text is laid out or a scroll bar appears.
    connect(me->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int max) {
        // Follows the bottom only when the look asks for it; otherwise the position that
        // setMemoLines restored is left alone.
        if (m_params.ScrollProgressToBottom)
            me->verticalScrollBar()->setValue(max);
    });

    auto *top = new QHBoxLayout;
    top->addWidget(chHideEncoderOutput);
    top->addStretch(1);
    top->addWidget(chCloseAfterConversion);

    // Column 0 holds the captions; column 1 holds the values and takes all extra width.
    auto *grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    grid->addWidget(m_lblStatus, 0, 0);
    grid->addWidget(dlblStatus, 0, 1);
    grid->addWidget(m_lblInput, 1, 0);
    grid->addWidget(dlblInputFile, 1, 1);
    grid->addWidget(m_lblOutput, 2, 0);
    grid->addWidget(dlblOutputFile, 2, 1);
    grid->addWidget(m_lblProgress, 3, 0);
    grid->addWidget(pbFile, 3, 1);

    auto *values = new QHBoxLayout;
    // Adds a caption, its value box and a gap; the time box takes twice the stretch of the other
    // boxes.
    const auto pair = [values](QLabel *caption, QLabel *value, bool wide) {
        values->addWidget(caption);
        values->addWidget(value, wide ? 2 : 1);
        values->addSpacing(8);
    };
    pair(m_lblTime, dlblTime, true);
    pair(m_lblSize, dlblSize, false);
    pair(m_lblBitrate, dlblBitrate, false);
    pair(m_lblSpeed, dlblSpeed, false);
    // Replaces the minimum that valueBox set for these three with the width of a sample like
    // "0000.00 kbits/s" plus 12 pixels.
    for (QLabel *l : {dlblSize, dlblBitrate, dlblSpeed})
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("0000.00 kbits/s")) + 12);

    // File ETA on the left and the right-aligned batch ETA on the right, each taking half the row.
    auto *eta = new QHBoxLayout;
    eta->addWidget(lblFileEta, 1);
    eta->addWidget(lblBatchEta, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(btnAbort);

    // Only the memo gets stretch, so extra height goes to it.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grid);
    layout->addLayout(values);
    layout->addLayout(eta);
    layout->addWidget(jobList);
    layout->addWidget(m_lblOutputHeader);
    layout->addWidget(me, 1);
    layout->addLayout(bottom);

    // m_barLevel starts at -1, so this first call always applies a level colour before any
    // progress arrives.
    setBar(0);
    applyMonospaceFont();
    // Null when there were no settings to read; the defaults set above then stay.
    if (savedSettings)
        LoadSettings(*savedSettings);
    SetLang();
}

void TFormProgress::LoadSettings(const TIniFile &ini)
{
    // Starts from the window's current values and the look's scroll flag, lets
    // ReadProgressSettings fill them from the file with the screen sizes, then applies the result;
    // the scroll flag goes back into the look, which keeps it.
    TProgressSettings s = settings();
    s.AutoScrollMemoToBottom = m_params.ScrollProgressToBottom;
    // With no primary screen both sizes are passed as invalid QSize values.
    const QScreen *screen = QGuiApplication::primaryScreen();
    ReadProgressSettings(ini, s, TScreenInfo{screen ? screen->size() : QSize(), screen ? screen->virtualSize() : QSize()});
    chHideEncoderOutput->setChecked(s.DontShowEncoderOutput);
    chCloseAfterConversion->setChecked(s.CloseAfterConversion);
    m_params.ScrollProgressToBottom = s.AutoScrollMemoToBottom;
    resize(s.Width, s.Height);
}

TProgressSettings TFormProgress::settings() const
{
    TProgressSettings s;
    s.DontShowEncoderOutput = chHideEncoderOutput->isChecked();
    s.CloseAfterConversion = chCloseAfterConversion->isChecked();
    s.AutoScrollMemoToBottom = m_params.ScrollProgressToBottom;
    // Left and Top come from the frame position, Width and Height from the window size.
    s.Left = pos().x();
    s.Top = pos().y();
    s.Width = width();
    s.Height = height();
    return s;
}

void TFormProgress::SetLang()
{
    const TProgressModuleStrings &t = strings().Progress;
    // While a batch runs, the title shows its progress, so the caption is left alone.
    if (!converting())
        setWindowTitle(t.Caption);
    chHideEncoderOutput->setText(t.chHideEncoderOutput);
    chCloseAfterConversion->setText(t.chCloseAfterConversion);
    m_lblStatus->setText(t.lblStatus);
    m_lblInput->setText(t.lblInputFile);
    m_lblOutput->setText(t.lblOutputFile);
    m_lblProgress->setText(t.lblProgress);
    m_lblOutputHeader->setText(t.lblEncoderOutput);
    m_lblTime->setText(t.lblTime);
    m_lblSize->setText(t.lblSize);
    m_lblBitrate->setText(t.lblBitrate);
    m_lblSpeed->setText(t.lblSpeed);
    btnAbort->setText(converting() ? t.btnAbort : strings().Main.Close);
}

void TFormProgress::applyMonospaceFont()
{
    me->setFont(MonospaceFont(m_params.MonospaceFont));
}

bool TFormProgress::converting() const
{
    // False when no engine is attached or the QPointer has become null.
    return m_engine && m_engine->state().bConverting;
}

void TFormProgress::attach(TConversionEngine *engine)
{
    // Drops every connection from the old engine to this window before taking the new one; the
    // timer and m_wasConverting are reset so the next state change is seen as a fresh start.
    if (m_engine)
        m_engine->disconnect(this);
    m_engine = engine;
    m_memoTimer.stop();
    m_wasConverting = false;
    if (engine) {
        connect(engine, &TConversionEngine::stateChanged, this, &TFormProgress::onStateChanged);
        connect(engine, &TConversionEngine::jobStarted, this, &TFormProgress::onJobStarted);
        connect(engine, &TConversionEngine::progressChanged, this, &TFormProgress::onProgress);
        connect(engine, &TConversionEngine::measureProgressChanged, this, &TFormProgress::onMeasureProgress);
        connect(engine, &TConversionEngine::outputLine, this,
                [this](int entryIndex, const QString &, bool) { onOutputLine(entryIndex); });
        connect(engine, &TConversionEngine::entryFinished, this, &TFormProgress::onEntryFinished);
        connect(engine, &TConversionEngine::finished, this, &TFormProgress::onFinished);
        applyMonospaceFont();
        if (engine->state().bConverting) {
            // Joining a batch that already runs: catch up with its running files.
            m_wasConverting = true;
            beginBatch();
            // Each running entry is recorded in m_started in the engine's order, and the last one
            // is shown, as if its job had just started.
            for (const TJobProgress &p : engine->runningProgress()) {
                m_started << p.EntryIndex;
                if (!jobList->isHidden())
                    jobList->setJob(p);
            }
            if (!m_started.isEmpty())
                showJob(m_started.last());
        }
    }
    updateAbortButton();
}

bool TFormProgress::closeAfterConversion() const
{
    return chCloseAfterConversion->isChecked();
}

bool TFormProgress::hidesEncoderOutput() const
{
    return chHideEncoderOutput->isChecked();
}

void TFormProgress::updateAbortButton()
{
    btnAbort->setText(converting() ? strings().Main.Abort : strings().Main.Close);
}

void TFormProgress::actAbortExecute()
{
    // The same button closes the window when no batch runs.
    if (converting()) {
        // The engine sends "q" once and ignores a second request.
        if (!m_engine->state().bAbortRequested)
            m_engine->abort();
        return;
    }
    close();
}

void TFormProgress::actF8Execute()
{
    if (!converting())
        close();
}

void TFormProgress::closeEvent(QCloseEvent *event)
{
    // Closing while a batch runs stops it; the window hides in any case.
    if (converting() && !m_engine->state().bAbortRequested)
        m_engine->abort();
    event->accept();
}

void TFormProgress::reject()
{
    // Esc must not hide a running batch without stopping it.
    if (!converting())
        TSecondaryForm::reject();
}

void TFormProgress::onStateChanged()
{
    // Only the edge from idle to converting starts a new batch display; further state changes
    // during the batch do not clear it.
    const bool now = converting();
    if (now && !m_wasConverting)
        beginBatch();
    m_wasConverting = now;
    updateAbortButton();
}

void TFormProgress::beginBatch()
{
    // No entry is shown and the start order is empty until the first job starts.
    m_shown = -1;
    m_started.clear();
    m_memoTimer.stop();
    setBar(0);
    // An empty list against a non-empty m_memoLines makes setMemoLines clear the memo with
    // setPlainText; if both are empty, nothing happens.
    setMemoLines({});
    // An invalid colour makes setStatus use the window's own text colour.
    setStatus(QString(), QColor());
    dlblInputFile->setFullText(QString());
    dlblOutputFile->setFullText(QString());
    for (QLabel *l : {dlblTime, dlblSize, dlblBitrate, dlblSpeed, lblFileEta, lblBatchEta})
        l->clear();
    jobList->clear();
    // The job list appears only when the engine allows more than one job at once.
    jobList->setVisible(m_engine && m_engine->maxJobs() > 1);
    setWindowTitle(strings().Progress.Caption);
}

void TFormProgress::onJobStarted(int entryIndex)
{
    // Removing first keeps each entry in m_started only once and moves a restarted entry to the
    // end, as the most recent.
    m_started.removeAll(entryIndex);
    m_started << entryIndex;
    if (!jobList->isHidden())
        jobList->setJob(m_engine->job(entryIndex).Progress);
    showJob(entryIndex);
}

void TFormProgress::showJob(int entryIndex)
{
    // Switches the whole display to one entry: its paths, cleared values (the batch ETA excepted),
    // an empty bar with the wait text, and a title that adds the file number to the caption; then
    // it fills in whatever progress and output the job already has.
    const TConversionJob &job = m_engine->job(entryIndex);
    m_shown = entryIndex;
    dlblInputFile->setFullText(padded(QDir::toNativeSeparators(job.Input)));
    dlblOutputFile->setFullText(padded(QDir::toNativeSeparators(job.Output)));
    for (QLabel *l : {dlblTime, dlblSize, dlblBitrate, dlblSpeed, lblFileEta})
        l->clear();
    setBar(0);
    setStatus(padded(strings().Main.PleaseWait), QColor());
    const TJobProgress &p = job.Progress;
    setWindowTitle(strings().Progress.Caption + QStringLiteral(" - ")
                   + FormatMsg(strings().Own.stFileOfTotal, QString::number(job.FileNo),
                               QString::number(m_engine->state().FilesTotal)));
    // The memo and m_memoLines are emptied together, so the next setMemoLines compares against an
    // empty list and writes the whole output with setPlainText.
    m_memoLines.clear();
    me->clear();
    showValues(p);
    refreshMemo();
}

void TFormProgress::onProgress(const TJobProgress &p)
{
    // Every running job's progress updates the job list, but only the shown entry's progress
    // reaches the boxes and bar.
    if (!jobList->isHidden())
        jobList->setJob(p);
    // The batch ETA uses the engine's current file number rather than the reporting job's own
    // FileNo.
    if (p.FilesTotal > 1 && m_engine)
        lblBatchEta->setText(BatchEtaText(m_engine->state().FileNo, p.FilesTotal, p.BatchSecondsLeft, strings()));
    if (p.EntryIndex == m_shown)
        showValues(p);
}

void TFormProgress::onMeasureProgress(const TMeasureProgress &p)
{
    // Ignored unless the engine is in its measuring phase.
    if (!m_engine || !m_engine->measuring())
        return;
    const QString phase = strings().Own.stLoudnessMeasuring;
    // n counts the file being measured, one-based and capped at Total: with Done 3 and Total 4 it
    // reads "4 / 4", and when Done reaches 4 it still reads "4 / 4".
    const QString n = QString::number(qMin(p.Done + 1, p.Total)), total = QString::number(p.Total);
    setBar(p.Percent);
    setStatus(phase + QLatin1Char(' ') + n + QStringLiteral(" / ") + total, QColor());
    dlblInputFile->setFullText(padded(QDir::toNativeSeparators(p.Input)));
    setWindowTitle(phase + QLatin1Char(' ') + QString::number(p.Percent) + QStringLiteral("% (") + n
                   + QStringLiteral(" / ") + total + QLatin1Char(')'));
}

void TFormProgress::showValues(const TJobProgress &p)
{
    // At 0 % the bar, status and title keep what showJob set, so the wait text stays until FFmpeg
    // reports progress.
    if (p.Percent > 0) {
        setBar(p.Percent);
        const QString n = QString::number(p.FileNo), total = QString::number(p.FilesTotal);
        setStatus(strings().Progress.ConvertingFile + QLatin1Char(' ') + n + QStringLiteral(" / ") + total, QColor());
        setWindowTitle(strings().Progress.lblProgress + QLatin1Char(' ') + QString::number(p.Percent)
                       + QStringLiteral("% (") + n + QStringLiteral(" / ") + total + QLatin1Char(')'));
    }
    // A value FFmpeg has not reported yet leaves its box as it is.
    if (!p.TimeText.isEmpty())
        dlblTime->setText(p.TimeText);
    if (!p.SizeText.isEmpty())
        dlblSize->setText(p.SizeText);
    if (!p.BitrateText.isEmpty())
        dlblBitrate->setText(p.BitrateText);
    if (!p.SpeedText.isEmpty())
        dlblSpeed->setText(p.SpeedText);
    // Rewritten on every call; when there is neither a speed nor a time left, the text is empty
    // and the label is cleared.
    lblFileEta->setText(FileEtaText(p, strings()));
}

void TFormProgress::onOutputLine(int entryIndex)
{
    // Output from other running entries is not shown; it is reread from the engine if that entry
    // becomes the shown one.
    if (entryIndex == m_shown)
        scheduleMemo();
}

void TFormProgress::onEntryFinished(int entryIndex)
{
    // Removes the entry's line and start record. If a different shown entry still has a runner,
    // the display stays with it. Otherwise the finished entry's outcome is shown, and then the
    // most recently started entry that still runs, if any, takes over.
    jobList->removeJob(entryIndex);
    m_started.removeAll(entryIndex);
    const TConversionJob &job = m_engine->job(entryIndex);
    // A set Runner is taken to mean that the entry still runs, as in refreshMemo.
    const bool shownRuns = m_shown >= 0 && m_shown != entryIndex && m_engine->job(m_shown).Runner;
    if (shownRuns)
        return;
    const TConversionState &s = m_engine->state();
    // After an abort or a forced stop, no outcome counts as success and the bar is not filled.
    const bool stopped = s.bAbortRequested || s.bForceStop;
    if (m_shown != entryIndex) {
        // A file that never ran (skipped, or failed before FFmpeg started).
        m_shown = entryIndex;
        dlblInputFile->setFullText(padded(QDir::toNativeSeparators(job.Input)));
        dlblOutputFile->setFullText(padded(QDir::toNativeSeparators(job.Output)));
    }
    // A skipped entry keeps its bar where it was.
    if (!stopped && job.Outcome != TJobOutcome::Skipped)
        setBar(100);
    lblFileEta->clear();
    // Skipped counts as success along with Done, Renamed and Overwritten; any other outcome gets
    // the error colour.
    const bool ok = !stopped
                    && (job.Outcome == TJobOutcome::Done || job.Outcome == TJobOutcome::Renamed
                        || job.Outcome == TJobOutcome::Overwritten || job.Outcome == TJobOutcome::Skipped);
    setStatus(padded(job.Status), toQColor(ok ? m_params.ColorOK : m_params.ColorError));
    // Shows the finished entry's output before a running entry may replace the display below.
    refreshMemo();
    // While others still run, the one started last takes the display.
    for (auto it = m_started.crbegin(); it != m_started.crend(); ++it) {
        if (m_engine->job(*it).Runner) {
            showJob(*it);
            break;
        }
    }
}

void TFormProgress::onFinished(const TBatchResult &)
{
    // Resetting m_wasConverting lets the next change into converting start a fresh batch display;
    // the last entry's paths, status and memo stay visible.
    m_wasConverting = false;
    refreshMemo();
    lblFileEta->clear();
    lblBatchEta->clear();
    jobList->clear();
    setWindowTitle(strings().Progress.Caption);
    updateAbortButton();
}

void TFormProgress::setBar(int percent)
{
    // The value changes on every call, but the palette is rebuilt only when the percentage enters
    // another level: 69 to 70 switches from level 0 to 1, while 70 to 85 keeps level 1.
    pbFile->setValue(percent);
    const int level = ProgressLevel(percent);
    if (level == m_barLevel)
        return;
    m_barLevel = level;
    QPalette pal = pbFile->palette();
    const TColor fill = levelColor(m_styleColors, level);
    pal.setColor(QPalette::Highlight, toQColor(fill));
    // The percentage is drawn over the filled part too.
    pal.setColor(QPalette::HighlightedText, toQColor(ReadableTextColor(clWhite, fill, fill)));
    pbFile->setPalette(pal);
}

void TFormProgress::SetStyleColors(const TColorSet &set)
{
    // Sets the bar's background, text and border colours, then makes setBar reapply the level
    // colour at the current value.
    m_styleColors = set;
    QPalette pal = pbFile->palette();
    pal.setColor(QPalette::Base, toQColor(set[csProgressBackground]));
    pal.setColor(QPalette::Text,
                 toQColor(ReadableTextColor(set[csProgressFont], set[csProgressBackground], set[csProgressBackground])));
    pal.setColor(QPalette::Mid, toQColor(set[csProgressBorder]));
    pbFile->setPalette(pal);
    m_barLevel = -1; // the bar takes the new level colours
    setBar(pbFile->value());
}

void TFormProgress::SetStyleColors(const QString &styleName, const TColorSet &set)
{
    // Lets the base form apply the style, then sets the bar's own colours.
    TSecondaryForm::SetStyleColors(styleName, set);
    SetStyleColors(set);
}

QColor TFormProgress::barColor() const
{
    return pbFile->palette().color(QPalette::Highlight);
}

void TFormProgress::setStatus(const QString &text, const QColor &color)
{
    QPalette pal = dlblStatus->palette();
    // An invalid colour means the window's text colour, so statuses without an outcome follow the
    // window's palette.
    pal.setColor(QPalette::WindowText, color.isValid() ? color : palette().color(QPalette::WindowText));
    dlblStatus->setPalette(pal);
    dlblStatus->setFullText(text);
}

void TFormProgress::scheduleMemo()
{
    // A fast FFmpeg writes many lines a second; the memo follows in steps.
    if (!m_memoTimer.isActive())
        m_memoTimer.start();
}

// With output visible, a running job's lines are filtered here. With output hidden, the full lines
// appear only once the job has ended or its output looks complete. Otherwise, lines holding a
// multiple-frames message leave the memo unchanged, and anything else shows the wait text alone.
void TFormProgress::refreshMemo()
{
    m_memoTimer.stop();
    // Nothing is shown before a job has started, or when the index lies outside the engine's
    // entries.
    if (!m_engine || m_shown < 0 || m_shown >= m_engine->entryCount())
        return;
    const TConversionJob &job = m_engine->job(m_shown);
    const bool running = job.Runner != nullptr;
    QStringList lines = m_engine->outputLines(m_shown); // a finished job's list is filtered
    if (!chHideEncoderOutput->isChecked()) {
        if (running)
            FilterEncoderOutput(lines);
        setMemoLines(lines);
        return;
    }
    if (!running || HiddenOutputComplete(lines, job.Progress.Percent)) {
        setMemoLines(lines);
        return;
    }
    if (HasMultipleFramesLine(lines))
        return;
    setMemoLines({strings().Main.PleaseWait});
}

void TFormProgress::setMemoLines(const QStringList &lines)
{
    // Finds same, the length of the prefix the new and old lists share, and returns when the two
    // lists are equal. With no shared prefix the whole text is set anew; otherwise only the blocks
    // from same on are replaced, in one edit block.
    qsizetype same = 0;
    const qsizetype n = qMin(lines.size(), m_memoLines.size());
    while (same < n && lines.at(same) == m_memoLines.at(same))
        ++same;
    if (same == lines.size() && same == m_memoLines.size())
        return;
    QScrollBar *bar = me->verticalScrollBar();
    // The position before the edit, restored afterwards when auto-scroll is off.
    const int keep = bar->value();
    if (same == 0) {
        me->setPlainText(lines.join(QLatin1Char('\n')));
    } else {
        // Only the changed tail is replaced: FFmpeg rewrites its last line and adds lines.
        QTextCursor c(me->document());
        c.beginEditBlock();
        if (same < m_memoLines.size())
            c.setPosition(me->document()->findBlockByNumber(int(same)).position() - 1);
        else
            c.movePosition(QTextCursor::End);
        c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        // When the new list is only the shared prefix, as with old [a,b,c] and new [a], only the
        // deletion of "\nb\nc" takes place.
        if (same < lines.size())
            c.insertText(QLatin1Char('\n') + lines.mid(same).join(QLatin1Char('\n')));
        c.endEditBlock();
    }
    m_memoLines = lines;
    if (m_params.ScrollProgressToBottom)
        bar->setValue(bar->maximum());
    else
        bar->setValue(keep);
}
