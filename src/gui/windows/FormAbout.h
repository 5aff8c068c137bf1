#pragma once

// The About window: the program's name and version, the versions of Qt, FFmpeg and
// MediaInfo in use, and the licences of what the program ships. The page is built
// from a template whose placeholders are filled again on every language switch.

#include "gui/controls/SecondaryForm.h"

class QLabel;
class QProcess;
class QPushButton;

class TFormAbout : public TSecondaryForm
{
    Q_OBJECT
public:
    TFormAbout(QWidget *owner, const TAppStrings &strings);
    ~TFormAbout() override;
    void SetLang() override;

    // The tools whose versions are shown.
    void setToolPaths(const QString &ffmpeg, const QString &mediaInfoDll);
    // Asks the tools for their versions again (ffmpeg answers in the background).
    void refreshVersions();
    bool isAskingFFmpeg() const;

    QString pageHtml() const;
    QString ffmpegVersion() const { return m_ffmpegVersion; }
    QString mediaInfoVersion() const { return m_mediaInfoVersion; }

    QLabel *lblPage;
    QPushButton *btnClose;

Q_SIGNALS:
    void versionsChanged();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void render();

    QString m_ffmpeg;
    QString m_mediaInfoDll;
    QString m_ffmpegVersion;
    QString m_mediaInfoVersion;
    QProcess *m_ffmpegRun = nullptr;
    QLabel *m_icon = nullptr;
};
