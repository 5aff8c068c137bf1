#pragma once

// The progress window. Its conversion display comes with the conversion driver; the
// frame keeps its options and size in the settings file.

#include "core/settings/SettingsFile.h"
#include "gui/controls/SecondaryForm.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class TConversionEngine;
class TIniFile;
struct TAppParams;

class TFormProgress : public TSecondaryForm
{
    Q_OBJECT
public:
    // Takes "PROGRESS" from the settings file as read at start, when there was one.
    TFormProgress(QWidget *owner, const TAppStrings &strings, TAppParams &params, const TIniFile *savedSettings);

    void SetLang() override;
    // The options and size as the settings file keeps them.
    TProgressSettings settings() const;

    // Follows a batch: paths, values, bar, memo and captions; Abort stops it. The
    // engine outlives the window's use of it; null detaches.
    void attach(TConversionEngine *engine);
    bool closeAfterConversion() const;

    QCheckBox *chHideEncoderOutput;
    QCheckBox *chCloseAfterConversion;
    QPlainTextEdit *me;
    QProgressBar *pbFile;
    QPushButton *btnAbort;

private:
    void LoadSettings(const TIniFile &settings);

    TAppParams &m_params;
    QLabel *m_lblStatus;
    QLabel *m_lblInput;
    QLabel *m_lblOutput;
    QLabel *m_lblProgress;
    QLabel *m_lblOutputHeader;
};
