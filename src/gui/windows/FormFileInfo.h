#pragma once

// The file-information window. Its pages are filled by the file-information work; the
// frame keeps its size, page and MediaInfo view in the settings file.

#include "core/settings/SettingsFile.h"
#include "gui/controls/SecondaryForm.h"

class QPushButton;
class TIniFile;
class QStackedWidget;
class QTabWidget;
class QToolButton;

class TFormFileInfo : public TSecondaryForm
{
    Q_OBJECT
public:
    // Takes "FileInfo" from the settings file as read at start, when there was one;
    // writes it into iniName whenever the window closes.
    TFormFileInfo(QWidget *owner, const TAppStrings &strings, const QString &iniName, const TIniFile *savedSettings);

    void SetLang() override;
    TFileInfoSettings settings() const;
    void LoadSettingsFromIni(const TIniFile &settings);
    void SaveSettingsToIni() const;

    void setMediaInfoView(TMediaInfoView view);
    TMediaInfoView mediaInfoView() const;

    QTabWidget *pages;

protected:
    void done(int result) override;

private:
    QString m_iniName;
    QStackedWidget *m_mediaInfoViews;
    QToolButton *m_viewButtons[3];
    QPushButton *m_btnClose;
    QPushButton *m_btnSave;
    QPushButton *m_btnCopy;
};
