#include "gui/windows/FormFileInfo.h"

#include "core/base/IniFile.h"
#include "core/i18n/AppStrings.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

TFormFileInfo::TFormFileInfo(QWidget *owner, const TAppStrings &strings, const QString &iniName,
                             const TIniFile *savedSettings)
    : TSecondaryForm(owner, strings, QSize(TFileInfoSettings::DesignedWidth, TFileInfoSettings::DesignedHeight),
                     QSize(TFileInfoSettings::MinWidth, TFileInfoSettings::MinHeight)),
      m_iniName(iniName)
{
    setObjectName(QStringLiteral("FormFileInfo"));
    setMaximumWidth(TFileInfoSettings::DesignedWidth + TFileInfoSettings::MaxExtraWidth);
    setCentreOnShow(false);

    pages = new QTabWidget(this);
    pages->addTab(new QWidget(pages), QString());          // Basic info
    auto *mediaInfo = new QWidget(pages);
    auto *bar = new QHBoxLayout;
    auto *group = new QButtonGroup(this);
    const char *names[] = {"HTML", "TXT", "JSON"};
    for (int i = 0; i < 3; ++i) {
        m_viewButtons[i] = new QToolButton(mediaInfo);
        m_viewButtons[i]->setText(QString::fromLatin1(names[i]));
        m_viewButtons[i]->setCheckable(true);
        m_viewButtons[i]->setAutoRaise(true);
        group->addButton(m_viewButtons[i], i);
        bar->addWidget(m_viewButtons[i]);
    }
    bar->addStretch(1);
    m_mediaInfoViews = new QStackedWidget(mediaInfo);
    m_mediaInfoViews->addWidget(new QTextBrowser(m_mediaInfoViews));
    for (int i = 0; i < 2; ++i) {
        auto *memo = new QPlainTextEdit(m_mediaInfoViews);
        memo->setReadOnly(true);
        m_mediaInfoViews->addWidget(memo);
    }
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { setMediaInfoView(TMediaInfoView(id)); });
    auto *miLayout = new QVBoxLayout(mediaInfo);
    miLayout->addLayout(bar);
    miLayout->addWidget(m_mediaInfoViews, 1);
    pages->addTab(mediaInfo, QStringLiteral("MediaInfo"));
    auto *ffprobe = new QPlainTextEdit(pages);
    ffprobe->setReadOnly(true);
    pages->addTab(ffprobe, QStringLiteral("FFprobe"));
    pages->addTab(new QWidget(pages), QStringLiteral("HEX"));

    m_btnClose = makeCloseButton();
    m_btnSave = new QPushButton(this);
    m_btnCopy = new QPushButton(this);
    // Saving and copying need a report, which the file-information work provides.
    m_btnSave->setEnabled(false);
    m_btnCopy->setEnabled(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages, 1);
    layout->addLayout(buttonRow({m_btnCopy, m_btnSave, m_btnClose}));

    setMediaInfoView(mivHtml);
    if (savedSettings)
        LoadSettingsFromIni(*savedSettings);
    SetLang();
}

void TFormFileInfo::setMediaInfoView(TMediaInfoView view)
{
    const int i = std::clamp(int(view), 0, 2);
    m_mediaInfoViews->setCurrentIndex(i);
    m_viewButtons[i]->setChecked(true);
}

TMediaInfoView TFormFileInfo::mediaInfoView() const
{
    return TMediaInfoView(m_mediaInfoViews->currentIndex());
}

TFileInfoSettings TFormFileInfo::settings() const
{
    TFileInfoSettings s;
    s.Width = width();
    s.Height = height();
    s.ActiveTab = TFileInfoTab(pages->currentIndex());
    s.MediaInfoTab = mediaInfoView();
    return s;
}

void TFormFileInfo::LoadSettingsFromIni(const TIniFile &ini)
{
    TFileInfoSettings s = settings();
    const QScreen *screen = QGuiApplication::primaryScreen();
    ReadFileInfoSettings(ini, s,
                         TScreenInfo{screen ? screen->size() : QSize(), screen ? screen->virtualSize() : QSize()});
    resize(s.Width, s.Height);
    pages->setCurrentIndex(int(s.ActiveTab));
    setMediaInfoView(s.MediaInfoTab);
}

void TFormFileInfo::SaveSettingsToIni() const
{
    SaveFileInfoSettings(m_iniName, settings()); // failures are not reported
}

// Closing (button, Esc or the window's close box) ends here while the window shows.
void TFormFileInfo::done(int result)
{
    if (isVisible())
        SaveSettingsToIni();
    TSecondaryForm::done(result);
}

void TFormFileInfo::SetLang()
{
    const TFileInfoModuleStrings &t = strings().FileInfo;
    setWindowTitle(t.Caption);
    pages->setTabText(0, t.tabBasicInfo);
    m_btnClose->setText(t.actClose);
    m_btnSave->setText(t.actSave);
    m_btnCopy->setText(t.actCopy);
}
