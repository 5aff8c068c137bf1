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
struct TAppParams;

class TFormProgress : public TSecondaryForm
{
    Q_OBJECT
public:
    // Reads "PROGRESS" of iniName (when it exists) at once.
    TFormProgress(QWidget *owner, const TAppStrings &strings, TAppParams &params, const QString &iniName);

    void SetLang() override;
    // The options and size as the settings file keeps them.
    TProgressSettings settings() const;

    QCheckBox *chHideEncoderOutput;
    QCheckBox *chCloseAfterConversion;
    QPlainTextEdit *me;
    QProgressBar *pbFile;
    QPushButton *btnAbort;

private:
    void LoadSettings(const QString &iniName);

    TAppParams &m_params;
    QLabel *m_lblStatus;
    QLabel *m_lblInput;
    QLabel *m_lblOutput;
    QLabel *m_lblProgress;
    QLabel *m_lblOutputHeader;
};
