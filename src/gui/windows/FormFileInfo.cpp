/*
 * Builds the file information window and fills it from one media file. The constructor lays out
 * the name and folder links, ten general values and four tabs: stream panels, the MediaInfo report
 * in three views, FFprobe text and tree, and a hex view. It then restores the saved size and tabs.
 * UpdateList clears everything and refills it from a TVideoFileInfo and the details from
 * ReadFileDetails; a stream chooser change reads the file again and calls UpdateList. Copy and
 * Save rebuild a report from the file and the texts already shown. Closing a visible window saves
 * its size and tabs.
 */
#include "gui/windows/FormFileInfo.h"

#include "core/base/IniFile.h"
#include "core/base/Procs.h"
#include "core/i18n/AppStrings.h"
#include "core/media/FFmpegInfo.h"
#include "core/reports/FileInfoReport.h"
#include "core/reports/ToolsReport.h"
#include "gui/controls/DesktopOpen.h"
#include "gui/controls/HexView.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QSyntaxHighlighter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Keys, strings and numbers of MediaInfo's JSON report in colour.
class TJsonHighlighter : public QSyntaxHighlighter
{
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;
    // The text is highlighted again only when the scheme actually changes.
    void setDark(bool dark)
    {
        if (m_dark == dark)
            return;
        m_dark = dark;
        rehighlight();
    }

protected:
    void highlightBlock(const QString &text) override
    {
        // Numbers are coloured first and strings after, so digits inside a string take the string
        // colour. A string followed by optional blanks and a colon fills group 1 and is a key; any
        // other string is a value. Example: in "Width": 1920 the quoted name with its colon is a
        // key and 1920 is a number.
        static const QRegularExpression string(QStringLiteral("\"(?:[^\"\\\\]|\\\\.)*\"(\\s*:)?"));
        static const QRegularExpression number(QStringLiteral("\\b-?\\d+(\\.\\d+)?([eE][-+]?\\d+)?\\b"));
        QTextCharFormat key, value, num;
        key.setForeground(m_dark ? QColor(156, 220, 254) : QColor(0, 0, 160));
        value.setForeground(m_dark ? QColor(206, 145, 120) : QColor(163, 21, 21));
        num.setForeground(m_dark ? QColor(181, 206, 168) : QColor(9, 134, 88));
        for (auto it = number.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            setFormat(int(m.capturedStart()), int(m.capturedLength()), num);
        }
        for (auto it = string.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            setFormat(int(m.capturedStart()), int(m.capturedLength()), m.capturedLength(1) > 0 ? key : value);
        }
    }

private:
    bool m_dark = false;
};

// Row colours of the FFprobe tree and the data-stream lines, by row type.
QColor rowColour(int type, bool dark)
{
    // A type without a colour gives an invalid QColor, which callers turn into the default brush.
    switch (type) {
    case drtFormat: return dark ? QColor(73, 67, 44) : QColor(255, 250, 205);
    case drtAudio: return dark ? QColor(45, 72, 52) : QColor(213, 234, 220);
    case drtVideo: return dark ? QColor(71, 46, 46) : QColor(255, 221, 221);
    case drtChapter: return dark ? QColor(44, 55, 73) : QColor(214, 224, 237);
    case drtSubtitle: return dark ? QColor(69, 43, 74) : QColor(235, 223, 236);
    default: return {};
    }
}

QPlainTextEdit *memo(QWidget *parent, const char *name)
{
    auto *m = new QPlainTextEdit(parent);
    m->setObjectName(QLatin1String(name));
    m->setReadOnly(true);
    // Lines are not wrapped; long ones scroll sideways.
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    return m;
}

QString withLf(QString s)
{
    // The string is taken by value, so the caller's text is untouched while the copy is rewritten.
    return s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

TFormFileInfo::TFormFileInfo(QWidget *owner, const TAppStrings &strings, const QString &iniName,
                             const TIniFile *savedSettings)
    : TSecondaryForm(owner, strings, QSize(TFileInfoSettings::DesignedWidth, TFileInfoSettings::DesignedHeight),
                     QSize(TFileInfoSettings::MinWidth, TFileInfoSettings::MinHeight)),
      m_iniName(iniName)
{
    setObjectName(QStringLiteral("FormFileInfo"));
    // The width may grow only MaxExtraWidth beyond the designed width; the height has no cap.
    setMaximumWidth(TFileInfoSettings::DesignedWidth + TFileInfoSettings::MaxExtraWidth);
    setCentreOnShow(false);

    // File name and folder as links, then the general values.
    auto *top = new QGridLayout;
    m_lblFileName = new QLabel(this);
    m_lblDirectory = new QLabel(this);
    m_fileNameLink = valueLabel(this, "lblFileNameValue");
    m_directoryLink = valueLabel(this, "lblDirectoryValue");
    for (QLabel *l : {m_fileNameLink, m_directoryLink}) {
        l->setTextFormat(Qt::RichText);
        // Each link's target is the full path, while the text is the shortened name set in
        // UpdateList.
        l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        connect(l, &QLabel::linkActivated, this, [this](const QString &target) {
            OpenLocalOnDesktop(this, target, this->strings().Own.msgCannotOpenOnDesktop);
        });
    }
    top->addWidget(m_lblFileName, 0, 0);
    top->addWidget(m_fileNameLink, 0, 1);
    top->addWidget(m_lblDirectory, 1, 0);
    top->addWidget(m_directoryLink, 1, 1);
    top->setColumnStretch(1, 1);

    m_gbGeneral = new QGroupBox(this);
    auto *general = new QGridLayout(m_gbGeneral);
    const char *generalNames[] = {"FileSize", "Duration", "OverallBitrate", "Format", "EncodedApplication",
                                  "NumberOfDataStreams", "NumberOfVideoStreams", "NumberOfAudioStreams", "CRC32", "MD5"};
    // Index i goes to row i % 5 and column pair i / 5: values 0 to 4 fill the left pair, 5 to 9
    // the right. Example: i = 8 (CRC32) lands in row 3, columns 2 and 3.
    for (int i = 0; i < 10; ++i) {
        auto *caption = new QLabel(m_gbGeneral);
        QLabel *value = valueLabel(m_gbGeneral, generalNames[i]);
        m_generalCaptions << caption;
        m_generalValues << value;
        // Two columns of five.
        general->addWidget(caption, i % 5, (i / 5) * 2);
        general->addWidget(value, i % 5, (i / 5) * 2 + 1);
    }
    general->setColumnStretch(1, 1);
    general->setColumnStretch(3, 1);
    // These two captions are fixed, so SetLang sets only captions 0 to 7.
    m_generalCaptions[8]->setText(QStringLiteral("CRC32:"));
    m_generalCaptions[9]->setText(QStringLiteral("MD5:"));
    // The form filters the two checksum labels so a double click can copy them.
    m_generalValues[8]->installEventFilter(this);
    m_generalValues[9]->installEventFilter(this);
    // The general values, the checksums' 32 digits among them, are shown whole: never
    // narrower than their text (the content scrolls where the screen is too narrow).
    for (QLabel *l : std::as_const(m_generalValues)) {
        l->setMinimumWidth(0);
        l->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    }

    pages = new QTabWidget(this);
    // SetLang sets the first tab's text; the other tabs keep fixed names.
    pages->addTab(buildBasicPage(), QString());
    pages->addTab(buildMediaInfoPage(), QStringLiteral("MediaInfo"));
    pages->addTab(buildFFprobePage(), QStringLiteral("FFprobe"));
    pages->addTab(buildHexPage(), QStringLiteral("HEX"));

    m_btnClose = makeCloseButton();
    m_btnSave = new QPushButton(this);
    m_btnSave->setObjectName(QStringLiteral("btnSave"));
    m_btnCopy = new QPushButton(this);
    m_btnCopy->setObjectName(QStringLiteral("btnCopy"));
    connect(m_btnSave, &QPushButton::clicked, this, &TFormFileInfo::actSaveExecute);
    connect(m_btnCopy, &QPushButton::clicked, this, &TFormFileInfo::copyReport);
    // On a small screen the content scrolls; the buttons stay in view.
    auto *body = new QWidget;
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addLayout(top);
    bodyLayout->addWidget(m_gbGeneral);
    bodyLayout->addWidget(pages, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(scrollable(body), 1);
    layout->addLayout(buttonRow({m_btnCopy, m_btnSave, m_btnClose}));

    // HTML is the default view; saved settings, read next, may choose another.
    setMediaInfoView(mivHtml);
    if (savedSettings)
        LoadSettingsFromIni(*savedSettings);
    // ClearAll comes last, so the window opens empty with Save and Copy disabled until UpdateList
    // shows a file.
    SetLang();
    ClearAll();
}

QLabel *TFormFileInfo::valueLabel(QWidget *parent, const QString &name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A 40-pixel floor, which the constructor lowers to zero for the general values.
    l->setMinimumWidth(40);
    return l;
}

QWidget *TFormFileInfo::buildBasicPage()
{
    auto *page = new QWidget(pages);
    // Builds one stream panel: a chooser row, then count caption and value pairs. The chooser and
    // the label lists are filled through the reference parameters, so the members are set once the
    // lambda returns.
    const auto streamBox = [this, page](const char *name, QComboBox *&chooser, QList<QLabel *> &captions,
                                        QList<QLabel *> &values, int count) {
        auto *box = new QGroupBox(page);
        box->setObjectName(QLatin1String(name));
        auto *form = new QFormLayout(box);
        chooser = new QComboBox(box);
        chooser->setObjectName(QLatin1String(name) + QStringLiteral("Chooser"));
        form->addRow(chooser);
        for (int i = 0; i < count; ++i) {
            auto *caption = new QLabel(box);
            QLabel *value = valueLabel(box, QStringLiteral("%1Value%2").arg(QLatin1String(name)).arg(i));
            captions << caption;
            values << value;
            form->addRow(caption, value);
        }
        // Every chooser change goes to chooserChanged, which ignores changes made while m_updating
        // is set.
        connect(chooser, &QComboBox::currentIndexChanged, this, &TFormFileInfo::chooserChanged);
        return box;
    };
    m_gbVideo = streamBox("gbVideoStream", m_cbVideo, m_videoCaptions, m_videoValues, vfCount);
    m_gbAudio = streamBox("gbAudioStream", m_cbAudio, m_audioCaptions, m_audioValues, afCount);
    m_lblDataStreams = new QLabel(page);
    m_ngStreams = new QTreeWidget(page);
    m_ngStreams->setObjectName(QStringLiteral("ngStreams"));
    m_ngStreams->setColumnCount(2);
    m_ngStreams->setRootIsDecorated(false);
    m_ngStreams->header()->setStretchLastSection(true);
    auto *panels = new QHBoxLayout;
    panels->addWidget(m_gbVideo, 1);
    panels->addWidget(m_gbAudio, 1);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(panels);
    layout->addWidget(m_lblDataStreams);
    layout->addWidget(m_ngStreams, 1);
    return page;
}

QWidget *TFormFileInfo::buildMediaInfoPage()
{
    auto *page = new QWidget(pages);
    auto *bar = new QHBoxLayout;
    auto *group = new QButtonGroup(this);
    // Buttons in the order TXT, HTML, JSON; their ids are the views.
    const struct {
        const char *caption;
        TMediaInfoView view;
    } buttons[] = {{"TXT", mivText}, {"HTML", mivHtml}, {"JSON", mivJson}};
    for (const auto &b : buttons) {
        auto *button = new QToolButton(page);
        button->setText(QString::fromLatin1(b.caption));
        button->setCheckable(true);
        button->setAutoRaise(true);
        // m_viewButtons is indexed by the view value, the same index setMediaInfoView uses.
        m_viewButtons[b.view] = button;
        group->addButton(button, b.view);
        bar->addWidget(button);
    }
    bar->addStretch(1);
    // The views are added in HTML, text, JSON order, which must match the view values, because the
    // view is used directly as the stack index.
    m_mediaInfoViews = new QStackedWidget(page);
    m_html = new QTextBrowser(m_mediaInfoViews);
    m_html->setObjectName(QStringLiteral("htmlMediaInfo"));
    m_html->setOpenLinks(false);
    m_meMediaInfo = memo(m_mediaInfoViews, "meMediaInfo");
    m_meJson = memo(m_mediaInfoViews, "meJson");
    m_jsonHighlighter = new TJsonHighlighter(m_meJson->document());
    m_mediaInfoViews->addWidget(m_html);       // mivHtml
    m_mediaInfoViews->addWidget(m_meMediaInfo); // mivText
    m_mediaInfoViews->addWidget(m_meJson);      // mivJson
    // idClicked gives the id passed to addButton, which is the view value.
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { setMediaInfoView(TMediaInfoView(id)); });
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(bar);
    layout->addWidget(m_mediaInfoViews, 1);
    return page;
}

QWidget *TFormFileInfo::buildFFprobePage()
{
    auto *split = new QSplitter(Qt::Horizontal, pages);
    m_meDetails = memo(split, "meDetails");
    // Column 1 holds the row type as text but stays hidden; colouring reads the type from column
    // 0's UserRole data instead.
    m_ngDetails = new QTreeWidget(split);
    m_ngDetails->setObjectName(QStringLiteral("ngDetails"));
    m_ngDetails->setColumnCount(2);
    m_ngDetails->setHeaderHidden(true);
    m_ngDetails->setColumnHidden(1, true); // the row type
    split->addWidget(m_meDetails);
    split->addWidget(m_ngDetails);
    return split;
}

QWidget *TFormFileInfo::buildHexPage()
{
    auto *page = new QWidget(pages);
    m_lblHexContent = new QLabel(page);
    m_lblHexOffset = new QLabel(page);
    m_hexContent = valueLabel(page, "lblHexFileContentValue");
    m_hexOffset = valueLabel(page, "lblHexCurrentOffsetValue");
    m_hex = new THexView(page);
    m_hex->setObjectName(QStringLiteral("hexView"));
    // The offset label follows the hex view's cursor as it moves.
    connect(m_hex, &THexView::cursorMoved, this, [this](qint64 offset) { m_hexOffset->setText(HexOffsetText(offset)); });
    auto *labels = new QHBoxLayout;
    labels->addWidget(m_lblHexContent);
    labels->addWidget(m_hexContent);
    labels->addSpacing(24);
    labels->addWidget(m_lblHexOffset);
    labels->addWidget(m_hexOffset);
    labels->addStretch(1);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(labels);
    layout->addWidget(m_hex, 1);
    return page;
}

void TFormFileInfo::setAppParams(const TAppParams &params, const QString &appDir)
{
    m_params = params;
    m_appDir = appDir;
    // Row colours are applied again because the new parameters carry the DarkStyle flag.
    applyRowColours();
}

void TFormFileInfo::setMonospaceFont(const QFont &font)
{
    m_meMediaInfo->setFont(font);
    m_meJson->setFont(font);
}

void TFormFileInfo::setMediaInfoView(TMediaInfoView view)
{
    // Out-of-range values are clamped to the three views, so a bad saved value still shows a valid
    // page; 5 becomes 2.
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
    // Starts from the form's current size and tabs. The screen sizes are passed along, as empty
    // QSizes when there is no primary screen.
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
    // Only a visible window saves, so closing one that is already hidden does not overwrite the
    // stored settings.
    if (isVisible())
        SaveSettingsToIni();
    TSecondaryForm::done(result);
}

// A double click on a checksum copies it without its blanks.
bool TFormFileInfo::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        // The stored checksum is copied rather than the label text, with its blanks removed; other
        // widgets give an empty value and fall through.
        const QString value = watched == m_generalValues[8] ? m_crc : watched == m_generalValues[9] ? m_md5 : QString();
        if (!value.isEmpty()) {
            QGuiApplication::clipboard()->setText(QString(value).remove(QLatin1Char(' ')));
            // The double click is consumed so the label does not also act on it.
            return true;
        }
    }
    return TSecondaryForm::eventFilter(watched, event);
}

void TFormFileInfo::SetLang()
{
    const TFileInfoModuleStrings &t = strings().FileInfo;
    setWindowTitle(t.Caption);
    pages->setTabText(0, t.tabBasicInfo);
    m_btnClose->setText(t.actClose);
    m_btnSave->setText(t.actSave);
    m_btnCopy->setText(t.actCopy);
    m_lblFileName->setText(t.lblFileName);
    m_lblDirectory->setText(t.lblDirectory);
    m_gbGeneral->setTitle(t.gbGeneralInfo);
    const QString general[] = {t.lblFileSize, t.lblDuration, t.lblOverallBitrate, t.lblFormat,
                               t.lblEncodedApplication, t.lblNumberOfDataStreams, t.lblNumberOfVideoStreams,
                               t.lblNumberOfAudioStreams};
    for (int i = 0; i < 8; ++i)
        m_generalCaptions[i]->setText(general[i]);
    m_gbVideo->setTitle(t.gbVideoStream);
    m_gbAudio->setTitle(t.gbAudioStream);
    const QStringList video = VideoFieldLabels(t);
    for (int i = 0; i < vfCount; ++i)
        m_videoCaptions[i]->setText(video.at(i));
    const QStringList audio = AudioFieldLabels(t);
    for (int i = 0; i < afCount; ++i)
        m_audioCaptions[i]->setText(audio.at(i));
    m_lblDataStreams->setText(t.lblDataStreams);
    m_ngStreams->setHeaderLabels({t.ColumnTitle_Stream, t.ColumnTitle_Details});
    m_lblHexContent->setText(t.lblHexFileContent);
    m_lblHexOffset->setText(t.lblHexCurrentOffset);
    const TOwnModuleStrings &own = strings().Own;
    m_hex->setUnreadableText(own.stHexUnreadable);
    m_hex->setAreaHeadings(own.stHexOffset, own.stHexHexArea, own.stHexTextArea);
    // The checksum tooltips are set again in the new language only for enabled labels that show a
    // checksum; the others lose theirs.
    for (int i = 8; i < 10; ++i)
        m_generalValues[i]->setToolTip(m_generalValues[i]->isEnabled() && !m_generalValues[i]->text().isEmpty()
                                           ? own.stDoubleClickToCopy
                                           : QString());
}

void TFormFileInfo::ClearAll()
{
    m_fileName.clear();
    m_crc.clear();
    m_md5.clear();
    m_fileNameLink->clear();
    m_directoryLink->clear();
    for (QLabel *l : std::as_const(m_generalValues)) {
        l->clear();
        l->setToolTip(QString());
        l->setEnabled(true);
    }
    for (QLabel *l : std::as_const(m_videoValues))
        l->clear();
    for (QLabel *l : std::as_const(m_audioValues))
        l->clear();
    // m_updating keeps the chooser clears from reaching chooserChanged, which would read the file
    // again.
    m_updating = true;
    m_cbVideo->clear();
    m_cbAudio->clear();
    m_updating = false;
    m_ngStreams->clear();
    m_html->clear();
    m_meMediaInfo->clear();
    m_meJson->clear();
    m_meDetails->clear();
    m_ngDetails->clear();
    m_hex->clear();
    m_hexContent->clear();
    m_hexOffset->clear();
    m_btnSave->setEnabled(false);
    m_btnCopy->setEnabled(false);
}

void TFormFileInfo::UpdateList(const TVideoFileInfo &info, int a, int v)
{
    // Painting is suspended while the many widgets change and resumed at the end.
    setUpdatesEnabled(false);
    ClearAll();
    m_fileName = info.FileName;
    const TFileInfoModuleStrings &t = strings().FileInfo;

    // ReadFileDetails supplies the MediaInfo text, JSON and HTML, the FFprobe text and probe data,
    // and the checksums.
    const TFileDetails d = ReadFileDetails(info, m_params.MediaInfoDll, m_params.ffprobe, m_params.DarkStyle);
    m_meMediaInfo->setPlainText(withLf(d.MediaInfoText));
    m_meJson->setPlainText(withLf(d.MediaInfoJson));
    m_html->setHtml(d.MediaInfoHtml);

    // Stream numbers count from 1; an empty chooser gives 0.
    v = std::max(v, 1);
    a = std::max(a, 1);
    m_updating = true;
    // Items 1 to n are added and chooser value c selects index c - 1, clamped to -1 to n - 1.
    // Example: n = 2 and chosen 5 give index 1; n = 0 gives -1, no selection. With one stream or
    // none the chooser is disabled.
    const auto fill = [](QComboBox *cb, int n, int chosen) {
        for (int i = 1; i <= n; ++i)
            cb->addItem(QString::number(i));
        cb->setCurrentIndex(std::clamp(chosen - 1, -1, n - 1));
        cb->setEnabled(n > 1);
    };
    // Counts are clamped to the panel limits, so a file with more streams offers only the first
    // MaxAudioStreams or MaxVideoStreams.
    fill(m_cbAudio, std::clamp(info.NumberOfAudioStreams, 0, MaxAudioStreams), a);
    fill(m_cbVideo, std::clamp(info.NumberOfVideoStreams, 0, MaxVideoStreams), v);
    m_updating = false;

    const TGeneralValues g = GeneralValues(info);
    const QString dir = QFileInfo(info.FileName).absolutePath();
    // Both the href and the text are HTML-escaped, so characters such as & or quotes in names keep
    // the markup intact.
    m_fileNameLink->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(info.FileName.toHtmlEscaped(), g.FileName.toHtmlEscaped()));
    m_directoryLink->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(dir.toHtmlEscaped(), QDir::toNativeSeparators(g.Directory).toHtmlEscaped()));
    const QString general[] = {g.FileSize, g.Duration, g.OverallBitrate, g.Format, g.EncodedApplication,
                               g.DataStreams, g.VideoStreams, g.AudioStreams};
    for (int i = 0; i < 8; ++i)
        m_generalValues[i]->setText(general[i]);
    // Without computed checksums, the two labels are disabled and keep the empty text from
    // ClearAll, so SetLang leaves their tooltips empty.
    m_generalValues[8]->setEnabled(d.Checksums.Computed);
    m_generalValues[9]->setEnabled(d.Checksums.Computed);
    if (d.Checksums.Computed) {
        m_crc = d.Checksums.Crc32;
        m_md5 = d.Checksums.Md5;
        m_generalValues[8]->setText(m_crc);
        m_generalValues[9]->setText(m_md5);
        m_generalValues[8]->setToolTip(strings().Own.stDoubleClickToCopy);
        m_generalValues[9]->setToolTip(strings().Own.stDoubleClickToCopy);
    }

    const bool hasVideo = info.NumberOfVideoStreams > 0;
    for (QLabel *l : std::as_const(m_videoCaptions))
        l->setEnabled(hasVideo);
    const int vi = v - 1;
    // Video values are shown only when the chosen stream is in the list; otherwise the cleared
    // labels stay empty.
    if (vi < info.VideoStreams.size() && hasVideo) {
        const QStringList values = VideoValues(info.VideoStreams.at(vi), t, true);
        for (int i = 0; i < vfCount; ++i)
            m_videoValues[i]->setText(values.at(i));
    }
    const int ai = a - 1;
    // An audio stream is shown only if its entry exists and is marked Exists.
    if (ai < info.AudioStreams.size() && info.AudioStreams.at(ai).Exists) {
        const QStringList values = AudioValues(info.AudioStreams.at(ai), true);
        for (int i = 0; i < afCount; ++i)
            m_audioValues[i]->setText(values.at(i));
    }

    for (const auto &row : DataStreamRows(info)) {
        auto *item = new QTreeWidgetItem(m_ngStreams, {row.first, row.second});
        // The row type is derived from the details text and stored for applyRowColours.
        item->setData(0, Qt::UserRole, StreamDetailsType(row.second));
    }

    m_meDetails->setPlainText(withLf(d.FFprobeText));
    QList<QTreeWidgetItem *> parents;
    for (const TProbeTreeRow &r : FFprobeTreeRows(d.Probe)) {
        // parents holds the path from the top. Entries deeper than the row's level are popped, so
        // a row of level L normally hangs under the item at depth L - 1. Example: levels 0, 1, 2,
        // 1 put the second level-1 row back under the level-0 item.
        while (parents.size() > r.Level)
            parents.removeLast();
        QTreeWidgetItem *item = parents.isEmpty() ? new QTreeWidgetItem(m_ngDetails)
                                                  : new QTreeWidgetItem(parents.last());
        item->setText(0, r.Text);
        item->setText(1, QString::number(r.Type));
        item->setData(0, Qt::UserRole, r.Type);
        parents << item;
    }
    // The top two levels are expanded; items below them stay closed.
    m_ngDetails->expandToDepth(1);
    // Colours go on after all rows exist, since applyRowColours colours only existing items.
    applyRowColours();

    // The whole file, read page by page as it scrolls; an unreadable one shows a message.
    if (QFileInfo(info.FileName).isFile()) {
        m_hex->setFile(info.FileName);
        m_hexContent->setText(FileSizeToStr(m_hex->fileSize(), QStringLiteral(" bytes")));
        m_hexOffset->setText(HexOffsetText(m_hex->cursorOffset()));
    }
    m_btnSave->setEnabled(true);
    m_btnCopy->setEnabled(true);
    setUpdatesEnabled(true);
}

void TFormFileInfo::SetStyleColors(const QString &styleName, const TColorSet &set)
{
    TSecondaryForm::SetStyleColors(styleName, set);
    // The same flag goes to ReadFileDetails on the next UpdateList, so later reports follow the
    // style too.
    m_params.DarkStyle = IsDarkStyleName(styleName);
    applyRowColours();
}

void TFormFileInfo::applyRowColours()
{
    const bool dark = m_params.DarkStyle;
    if (m_jsonHighlighter)
        static_cast<TJsonHighlighter *>(m_jsonHighlighter)->setDark(dark);
    // Every level of the FFprobe tree is visited; only column 0 is coloured, as column 1 is
    // hidden.
    for (QTreeWidgetItemIterator it(m_ngDetails); *it; ++it) {
        const QColor c = rowColour((*it)->data(0, Qt::UserRole).toInt(), dark);
        (*it)->setBackground(0, c.isValid() ? QBrush(c) : QBrush());
    }
    // Data-stream rows are all top-level, and both of their columns are coloured.
    for (int i = 0; i < m_ngStreams->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_ngStreams->topLevelItem(i);
        const QColor c = rowColour(item->data(0, Qt::UserRole).toInt(), dark);
        for (int col = 0; col < 2; ++col)
            item->setBackground(col, c.isValid() ? QBrush(c) : QBrush());
    }
}

void TFormFileInfo::chooserChanged()
{
    // Ignored while the choosers are refilled, and when no file is shown.
    if (m_updating || m_fileName.isEmpty())
        return;
    const int a = m_cbAudio->currentIndex() + 1;
    const int v = m_cbVideo->currentIndex() + 1;
    TVideoFileInfo info;
    // The file is read again for the new choice, and UpdateList then redraws everything.
    GetFileInfo_FFmpeg(m_fileName, m_params.ffmpeg, m_params.MediaInfoDll, info);
    UpdateList(info, a, v);
}

QString TFormFileInfo::GetInfoAsText()
{
    if (m_fileName.isEmpty())
        return {};
    TFileReportParts parts;
    // If the read leaves no file name, the report still names the shown file.
    GetFileInfo_FFmpeg(m_fileName, m_params.ffmpeg, m_params.MediaInfoDll, parts.Info);
    if (parts.Info.FileName.isEmpty())
        parts.Info.FileName = m_fileName;
    // The checksums and the two report texts are taken from what the window already shows, not
    // computed again.
    parts.Checksums.Computed = !m_crc.isEmpty();
    parts.Checksums.Crc32 = m_crc;
    parts.Checksums.Md5 = m_md5;
    parts.MediaInfoText = m_meMediaInfo->toPlainText();
    parts.FFprobeText = m_meDetails->toPlainText();
    parts.ToolsReport = ToolsReport(m_params, 20, m_appDir);
    return FileInfoReportText(parts, strings().FileInfo);
}

void TFormFileInfo::copyReport()
{
    const QString text = GetInfoAsText();
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

bool TFormFileInfo::saveReport(const QString &fileName, QString *errorText)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves any old file as it was.
    QSaveFile f(fileName);
    bool ok = f.open(QIODevice::WriteOnly);
    if (ok) {
        // The UTF-8 byte order mark comes first, then the report in UTF-8.
        f.write("\xEF\xBB\xBF");
        f.write(GetInfoAsText().toUtf8());
        ok = f.commit();
    }
    // The error text comes from QSaveFile for a failed open as well as a failed commit.
    if (!ok && errorText)
        *errorText = f.errorString();
    return ok;
}

void TFormFileInfo::actSaveExecute()
{
    if (m_fileName.isEmpty())
        return;
    const QFileInfo fi(m_fileName);
    // Example: /music/a.flac proposes /music/a.flac_info.txt in the same folder.
    const QString proposed = fi.absolutePath() + QLatin1Char('/') + fi.fileName() + QStringLiteral("_info.txt");
    QString target;
    // When chooseSaveFile is set it replaces the dialog; an empty answer cancels the save, as a
    // refused dialog does.
    if (chooseSaveFile) {
        target = chooseSaveFile(proposed);
    } else {
        QFileDialog dialog(this, strings().FileInfo.actSave, proposed);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // A match-all filter follows the translated one.
        dialog.setNameFilter(strings().FileInfo.dlgSaveFilter + QStringLiteral(";;*"));
        dialog.setDefaultSuffix(QStringLiteral("txt"));
        dialog.selectFile(proposed);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            target = dialog.selectedFiles().constFirst();
    }
    if (target.isEmpty())
        return;
    QString error;
    if (!saveReport(target, &error)) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Wavelore"),
                        FormatMsg(strings().Own.msgCannotSaveReport, QDir::toNativeSeparators(target), error),
                        QMessageBox::Ok, this);
        // The warning stays on top so it is not hidden behind other windows.
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        box.exec();
    }
}
