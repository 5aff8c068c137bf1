#pragma once

// The progress window: a view over a conversion engine. It shows the paths, status,
// bar, FFmpeg's values and output of the file being converted (the one started last
// when several run at once, each of which also gets a line of its own), and its Abort
// button stops the batch. The frame keeps its options and size in the settings file.

#include "core/conversion/LoudnessPass.h"
#include "core/settings/SettingsFile.h"
#include "core/settings/VisualStyleRules.h"
#include "gui/controls/SecondaryForm.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>

class QAction;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class TConversionEngine;
class TElidedLabel;
class TIniFile;
class TJobListView;
struct TLookParams;
struct TBatchResult;
struct TJobProgress;

class TFormProgress : public TSecondaryForm
{
    Q_OBJECT
public:
    // Takes "PROGRESS" from the settings file as read at start, when there was one. The
    // look gives the memo's font, its scrolling (kept there) and the status colours.
    TFormProgress(QWidget *owner, const TAppStrings &strings, TLookParams &look, const TIniFile *savedSettings);

    void SetLang() override;
    // The options and size as the settings file keeps them.
    TProgressSettings settings() const;

    // Follows a batch: paths, values, bar, memo and captions; Abort stops it. The
    // engine outlives the window's use of it; null detaches.
    void attach(TConversionEngine *engine);
    bool closeAfterConversion() const;
    // "Don't show encoder output": the next batch's FFmpeg lines stay out of the memo.
    bool hidesEncoderOutput() const;

    // Abort during a batch (once); Close otherwise.
    void actAbortExecute();
    // F8: closes the window unless a batch runs.
    void actF8Execute();

    // The bar's colours from a visual style's colour set: background, border, text and
    // the three levels.
    void SetStyleColors(const TColorSet &set);
    void SetStyleColors(const QString &styleName, const TColorSet &set) override;
    QColor barColor() const;

    // The memo is refreshed at most this often while FFmpeg writes.
    static constexpr int MemoRefreshMs = 100;

    QCheckBox *chHideEncoderOutput;
    QCheckBox *chCloseAfterConversion;
    TElidedLabel *dlblStatus;
    TElidedLabel *dlblInputFile;
    TElidedLabel *dlblOutputFile;
    QLabel *dlblTime;
    QLabel *dlblSize;
    QLabel *dlblBitrate;
    QLabel *dlblSpeed;
    QLabel *lblFileEta;   // "12.3× · 0:42 left"
    QLabel *lblBatchEta;  // "Batch: 2 of 5 · 3:10 left"
    TJobListView *jobList; // shown when several files convert at once
    QPlainTextEdit *me;
    QProgressBar *pbFile;
    QPushButton *btnAbort;
    QAction *actF8;

Q_SIGNALS:
    void hideEncoderOutputChanged(bool hide);

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void LoadSettings(const TIniFile &settings);
    bool converting() const;
    void updateAbortButton();
    void onStateChanged();
    void beginBatch();
    void onJobStarted(int entryIndex);
    void onProgress(const TJobProgress &progress);
    // The loudness of the inputs is measured before the first file converts.
    void onMeasureProgress(const TMeasureProgress &progress);
    void onOutputLine(int entryIndex);
    void onEntryFinished(int entryIndex);
    void onFinished(const TBatchResult &result);
    // Fills the display from one entry's record.
    void showJob(int entryIndex);
    void showValues(const TJobProgress &progress);
    void setBar(int percent);
    void setStatus(const QString &text, const QColor &color);
    void scheduleMemo();
    void refreshMemo();
    void setMemoLines(const QStringList &lines);
    void applyMonospaceFont();

    TLookParams &m_params;
    QPointer<TConversionEngine> m_engine;
    bool m_wasConverting = false;
    int m_shown = -1;          // the entry whose output is shown
    QList<int> m_started;      // entries in the order their FFmpeg started
    QTimer m_memoTimer;
    QStringList m_memoLines;   // what the memo holds now
    int m_barLevel = -1;
    TColorSet m_styleColors = ColorSetFromSystem(TSystemColors{});
    QLabel *m_lblStatus;
    QLabel *m_lblInput;
    QLabel *m_lblOutput;
    QLabel *m_lblProgress;
    QLabel *m_lblOutputHeader;
    QLabel *m_lblTime;
    QLabel *m_lblSize;
    QLabel *m_lblBitrate;
    QLabel *m_lblSpeed;
};
