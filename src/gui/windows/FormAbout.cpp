/*
 * Builds the About window's page from a fixed HTML template and keeps its component versions
 * current. Each show that the program requests calls refreshVersions. That reads the MediaInfo
 * version directly and starts ffmpeg in a QProcess. render draws the page at once, with an
 * ellipsis in the FFmpeg slot while the process runs, and draws it again when the process finishes
 * or fails to start. versionsChanged is sent once the shown versions are final, either at once or
 * from the process handlers.
 */
#include "gui/windows/FormAbout.h"

#include "core/base/AppLinks.h"
#include "core/i18n/AppStrings.h"
#include "core/reports/ComponentVersions.h"
#include "gui/appearance/AppIcons.h"
#include "gui/controls/DesktopOpen.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// {name}, {version}, ... are filled by render(); the texts are HTML-escaped there.
const char *const kPageTemplate =
    "<h2>Wavelore</h2>"
    "<p>{version}<br><a href=\"{home}\">{home}</a></p>"
    "<p>{donation}</p>"
    "<p><b>{components}</b><br>"
    "Qt {qt}<br>"
    "FFmpeg {ffmpeg}<br>"
    "MediaInfo {mediainfo}</p>"
    "<p><b>{licences}</b><br>"
    "{licenceQt}<br>{licenceFFmpeg}<br>{licenceMediaInfo}<br>{licenceZlib}</p>";

} // namespace

TFormAbout::TFormAbout(QWidget *owner, const TAppStrings &strings)
    : TSecondaryForm(owner, strings, QSize(520, 420), QSize(520, 420))
{
    setObjectName(QStringLiteral("FormAbout"));
    setMaximumSize(520, 420); // a fixed-size window
    m_icon = new QLabel(this);
    m_icon->setPixmap(AppIcons::bundled(TAppIcon::App).pixmap(64, 64));
    m_icon->setAlignment(Qt::AlignTop);
    lblPage = new QLabel(this);
    lblPage->setObjectName(QStringLiteral("lblPage"));
    lblPage->setTextFormat(Qt::RichText);
    lblPage->setWordWrap(true);
    lblPage->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    lblPage->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // The label does not open links by itself; linkActivated routes them through OpenOnDesktop,
    // which reports a failure with the localised message.
    lblPage->setOpenExternalLinks(false);
    connect(lblPage, &QLabel::linkActivated, this, [this](const QString &link) {
        OpenOnDesktop(this, QUrl(link), this->strings().Own.msgCannotOpenOnDesktop);
    });
    btnClose = makeCloseButton();

    // The main window's About key closes the window again.
    auto *actClose = new QAction(this);
    // An action added to the form fires while the form or one of its children has the focus, so
    // the same key that opened the window closes it.
    actClose->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+F1")));
    connect(actClose, &QAction::triggered, this, &QWidget::close);
    addAction(actClose);

    auto *head = new QHBoxLayout;
    head->addWidget(m_icon);
    head->addWidget(lblPage, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head, 1);
    layout->addLayout(buttonRow({btnClose}));
    SetLang();
}

TFormAbout::~TFormAbout()
{
    // The process's signals are disconnected first, so a finish during teardown cannot reach
    // render. kill and a wait of at most one second keep the destructor from blocking on an ffmpeg
    // that does not end.
    if (m_ffmpegRun) {
        m_ffmpegRun->disconnect(this);
        m_ffmpegRun->kill();
        m_ffmpegRun->waitForFinished(1000);
    }
}

void TFormAbout::SetLang()
{
    setWindowTitle(strings().About.Caption);
    btnClose->setText(strings().Main.Close);
    render();
}

void TFormAbout::setToolPaths(const QString &ffmpeg, const QString &mediaInfoDll)
{
    m_ffmpeg = ffmpeg;
    m_mediaInfoDll = mediaInfoDll;
}

bool TFormAbout::isAskingFFmpeg() const
{
    return m_ffmpegRun && m_ffmpegRun->state() != QProcess::NotRunning;
}

void TFormAbout::refreshVersions()
{
    m_mediaInfoVersion = MediaInfoLibraryVersion(m_mediaInfoDll);
    // The old FFmpeg version is dropped first, so a stale value is not shown during a new query.
    m_ffmpegVersion.clear();
    // A query already under way is not restarted. The page is redrawn with the ellipsis, and the
    // process's finished handler sends versionsChanged later.
    if (isAskingFFmpeg()) {
        render();
        return;
    }
    if (!m_ffmpeg.isEmpty()) {
        // The process and its handlers are created once and reused by later refreshes, so the
        // connections are never made twice.
        if (!m_ffmpegRun) {
            m_ffmpegRun = new QProcess(this);
            m_ffmpegRun->setStandardInputFile(QProcess::nullDevice());
            connect(m_ffmpegRun, &QProcess::finished, this, [this] {
                m_ffmpegVersion = FFmpegVersionFromOutput(QString::fromLocal8Bit(m_ffmpegRun->readAllStandardOutput()));
                render();
                Q_EMIT versionsChanged();
            });
            connect(m_ffmpegRun, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
                // Only a start failure is handled here. The version stays empty, so render shows
                // the not-found text.
                if (e == QProcess::FailedToStart) {
                    render();
                    Q_EMIT versionsChanged();
                }
            });
        }
        m_ffmpegRun->start(m_ffmpeg, FFmpegVersionArguments());
    }
    // When no query is running, the versions are already final and the signal is sent here;
    // otherwise the process's handlers send it.
    render();
    if (!isAskingFFmpeg())
        Q_EMIT versionsChanged();
}

void TFormAbout::showEvent(QShowEvent *event)
{
    // Spontaneous shows come from the window system, such as restoring a minimised window; only
    // shows requested by the program ask the tools again.
    if (!event->spontaneous())
        refreshVersions();
    TSecondaryForm::showEvent(event);
}

QString TFormAbout::pageHtml() const
{
    return lblPage->text();
}

void TFormAbout::render()
{
    const TOwnModuleStrings &o = strings().Own;
    // Every inserted text is HTML-escaped, so a translation or version containing < or & cannot
    // break the markup.
    const auto esc = [](const QString &s) { return s.toHtmlEscaped(); };
    const auto shown = [&](const QString &version, bool asking) {
        // An empty version reads as an ellipsis while ffmpeg is still being asked, and as the
        // not-found text otherwise. MediaInfo is always passed as not asking.
        return version.isEmpty() ? (asking ? QStringLiteral("…") : esc(o.AboutNotFound)) : esc(version);
    };
    QString page = QString::fromUtf8(kPageTemplate);
    page.replace(QLatin1String("{version}"), esc(FormatMsg(o.AboutVersion, QStringLiteral(WAVELORE_VERSION))));
    page.replace(QLatin1String("{home}"), esc(AppLinks::homePage()));
    page.replace(QLatin1String("{donation}"), esc(strings().About.Donation));
    page.replace(QLatin1String("{components}"), esc(o.AboutComponents));
    page.replace(QLatin1String("{qt}"), esc(QString::fromLatin1(qVersion())));
    page.replace(QLatin1String("{ffmpeg}"), shown(m_ffmpegVersion, isAskingFFmpeg()));
    page.replace(QLatin1String("{mediainfo}"), shown(m_mediaInfoVersion, false));
    page.replace(QLatin1String("{licences}"), esc(o.AboutLicences));
    page.replace(QLatin1String("{licenceQt}"), esc(o.AboutLicenceQt));
    page.replace(QLatin1String("{licenceFFmpeg}"), esc(o.AboutLicenceFFmpeg));
    page.replace(QLatin1String("{licenceMediaInfo}"), esc(o.AboutLicenceMediaInfo));
    page.replace(QLatin1String("{licenceZlib}"), esc(o.AboutLicenceZlib));
    lblPage->setText(page);
}
