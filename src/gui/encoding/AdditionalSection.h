#pragma once

// The Additional settings section: the after-conversion action, loudness, the time
// range, the user's own FFmpeg parameters (CL1, CL2) and the order of the parameter
// parts. The time range and parameter controls are made from AdditionalRows.

#include "core/encoding/EnablingRules.h"
#include "gui/controls/ParamOrderCombo.h"

#include <QColor>
#include <QHash>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPlainTextEdit;
class QSpinBox;
class QToolButton;
class TPanelBinder;
class TParamsHighlighter;

// Colours of the two editors' panels, by style darkness.
struct TUserParamsColors {
    QColor Background;
    QColor Label;
};
TUserParamsColors UserParamsColors(int memo, bool dark); // memo 1 or 2

class TAdditionalSection : public QWidget
{
    Q_OBJECT
public:
    TAdditionalSection(TPanelBinder *binder, int *afterConversion, QWidget *parent = nullptr);

    QComboBox *cbAfterConversion;
    // FFmpeg processes a conversion runs at once; the window keeps it in the settings file.
    QSpinBox *spedSimultaneousConversions;
    QCheckBox *chTimeStart;
    QCheckBox *chTimeEnd;
    QPlainTextEdit *memoCL1;
    QPlainTextEdit *memoCL2;
    TParamOrderCombo *cbParamOrder;
    QToolButton *btnFFmpegParamsInfo;
    // Loudness: rows in the order of TLoudnessMode and TReplayGainTags.
    QComboBox *cbLoudnessMode;
    QDoubleSpinBox *spLoudnessTarget;
    QDoubleSpinBox *spLoudnessTruePeak;
    QComboBox *cbReplayGainTags;

    const QHash<TPanelControl, QList<QWidget *>> &governed() const { return m_governed; }
    void refreshAfterConversion();
    void setDark(bool dark);
    // Normalising is off limits because the audio is copied: its choice says why.
    void showStreamCopyHint(bool copied);

Q_SIGNALS:
    void afterConversionChanged(int index);
    // "Info" of the FFmpeg parameters: the tool's long help.
    void ffmpegHelpRequested();

private:
    QWidget *memoPanel(QPlainTextEdit *edit);

    TPanelBinder *m_b;
    int *m_afterConversion;
    QHash<TPanelControl, QList<QWidget *>> m_governed;
    QList<QWidget *> m_memoPanels;
    QList<QLabel *> m_memoCaptions;
    QList<TParamsHighlighter *> m_highlighters;
    QLabel *m_lblLoudnessMode = nullptr;
    QString m_streamCopyHint;
    bool m_streamCopied = false;
};
