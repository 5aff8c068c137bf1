#pragma once

// The file-information window: general values, the chosen video and audio stream,
// FFmpeg's stream lines, MediaInfo's report as HTML, text and JSON, FFprobe's text and
// tree, the file in hexadecimal, checksums; copied or saved as one text report. It keeps
// its size, page and MediaInfo view in the settings file.

#include "core/base/AppParams.h"
#include "core/media/MediaRecords.h"
#include "core/settings/SettingsFile.h"
#include "gui/controls/SecondaryForm.h"

#include <QFont>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QSyntaxHighlighter;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTextBrowser;
class QToolButton;
class QTreeWidget;
class THexView;
class TIniFile;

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

    // The tools the window runs (ffmpeg for the choosers and the report, ffprobe,
    // MediaInfo, and the tools report), the style's darkness and the monospace font.
    void setAppParams(const TAppParams &params, const QString &appDir);
    // Dark styles get the dark row colours and JSON colours at once.
    void SetStyleColors(const QString &styleName, const TColorSet &set) override;
    void setMonospaceFont(const QFont &font);

    // Fills the whole window from info and the tools run here; stream numbers from 1.
    void UpdateList(const TVideoFileInfo &info, int audioStreamNo, int videoStreamNo);
    void ClearAll();
    // The report of the shown file, analysed again.
    QString GetInfoAsText();
    // The file shown, empty when none.
    QString shownFile() const { return m_fileName; }

    // Writes the report to fileName (UTF-8 with a byte-order mark); false with
    // errorText set when it cannot be written.
    bool saveReport(const QString &fileName, QString *errorText = nullptr);
    void copyReport();
    void actSaveExecute();
    // The save dialog; by default a file dialog. Returns the chosen name, empty to cancel.
    std::function<QString(const QString &proposed)> chooseSaveFile;

    QTabWidget *pages;

protected:
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildBasicPage();
    QWidget *buildMediaInfoPage();
    QWidget *buildFFprobePage();
    QWidget *buildHexPage();
    QLabel *valueLabel(QWidget *parent, const QString &name);
    void chooserChanged();
    void applyRowColours();

    QString m_iniName;
    TAppParams m_params;
    QString m_appDir;
    QString m_fileName;
    bool m_updating = false;

    QLabel *m_lblFileName, *m_lblDirectory, *m_fileNameLink, *m_directoryLink;
    QGroupBox *m_gbGeneral;
    QList<QLabel *> m_generalCaptions; // in the order of m_generalValues
    QList<QLabel *> m_generalValues;   // size, duration, bitrate, format, application, 3 counts, CRC32, MD5
    QString m_crc, m_md5;

    QGroupBox *m_gbVideo, *m_gbAudio;
    QComboBox *m_cbVideo, *m_cbAudio;
    QList<QLabel *> m_videoCaptions, m_videoValues, m_audioCaptions, m_audioValues;
    QLabel *m_lblDataStreams;
    QTreeWidget *m_ngStreams;

    QStackedWidget *m_mediaInfoViews;
    QToolButton *m_viewButtons[3];
    QTextBrowser *m_html;
    QPlainTextEdit *m_meMediaInfo;
    QPlainTextEdit *m_meJson;

    QPlainTextEdit *m_meDetails;
    QTreeWidget *m_ngDetails;
    QSyntaxHighlighter *m_jsonHighlighter = nullptr;

    THexView *m_hex;
    QLabel *m_lblHexContent, *m_lblHexOffset, *m_hexContent, *m_hexOffset;

    QPushButton *m_btnClose;
    QPushButton *m_btnSave;
    QPushButton *m_btnCopy;
};
