// What a user meets on the settings panel: where the output goes in each folder mode,
// the mouse wheel over a scrolling panel, drop-down widths, the audio-track list and the
// FFmpeg help button.

#include "core/encoding/OutputNaming.h"
#include "gui/controls/FlipPanel.h"
#include "gui/encoding/AdditionalSection.h"
#include "gui/encoding/AudioSection.h"
#include "gui/encoding/EncoderPanel.h"
#include "gui/encoding/OutputSection.h"
#include "gui/encoding/ProfileSection.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest>

namespace {

// The four sections in a scrolling column, as in the main window.
struct Column {
    QScrollArea area;
    QWidget *inner = new QWidget;
    explicit Column(TEncoderPanel &p, int height = 500)
    {
        auto *l = new QVBoxLayout(inner);
        l->addWidget(p.outputSection());
        l->addWidget(p.profileSection());
        l->addWidget(p.audioSection());
        l->addWidget(p.additionalSection());
        area.setWidget(inner);
        area.setWidgetResizable(true);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.resize(382, height);
        area.show();
    }
};

// The value a wheel turn would change.
QVariant valueOf(QWidget *w)
{
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentIndex();
    if (auto *s = qobject_cast<QAbstractSlider *>(w))
        return s->value();
    if (auto *s = qobject_cast<QSpinBox *>(w))
        return s->value();
    return {};
}

void turnWheel(QWidget *w, int angle)
{
    const QPointF local(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(local, w->mapToGlobal(local), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

} // namespace

class TestPanelUsability : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void customFolderDefault();
    void folderShownForMode_data();
    void folderShownForMode();
    void wheelScrollsThePanel_data();
    void wheelScrollsThePanel();
    void dropDownsShowWholeItems();
    void audioTrackListShowsSixteen();
    void audioHeaderKeepsFormatName_data();
    void audioHeaderKeepsFormatName();
    void ffmpegHelpButton();

private:
    QTemporaryDir m_home;
    TAppParams m_app;
};

void TestPanelUsability::initTestCase()
{
    QVERIFY(m_home.isValid());
    // The desktop's folders come from a sandboxed home; its Music folder is switched off.
    qputenv("HOME", m_home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (m_home.path() + QStringLiteral("/config")).toLocal8Bit());
    QVERIFY(QDir().mkpath(m_home.path() + QStringLiteral("/config")));
    QFile dirs(m_home.path() + QStringLiteral("/config/user-dirs.dirs"));
    QVERIFY(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_MUSIC_DIR=\"$HOME/\"\n");
    dirs.close();
    m_app.ProfilesDir = m_home.filePath(QStringLiteral("profiles"));
    m_app.LastProfileFile = m_app.ProfilesDir + QStringLiteral("/__Last.ini");
    QVERIFY(QDir().mkpath(m_app.ProfilesDir));
}

// An empty custom folder starts as the Desktop: the output never goes to "/" and the
// Output header is never blank.
void TestPanelUsability::customFolderDefault()
{
    const QString desktop = m_home.path() + QStringLiteral("/Schreibtisch");
    TEncoderPanel panel(&m_app);
    panel.PrepareControls();
    QCOMPARE(panel.output().OutDir, desktop);

    OutputSettings fromFile;
    fromFile.OutDirMode = 4;
    fromFile.OutDir = QStringLiteral("   ");
    panel.setOutput(fromFile);
    QCOMPARE(panel.output().OutDir, desktop);
    QCOMPARE(panel.outputSection()->cbOutDir->currentText(), desktop);
    QCOMPARE(panel.outputHeaderCaption(), desktop);

    // The user empties the box: the output and the header still name the Desktop.
    panel.outputSection()->cbOutDir->setEditText(QString());
    QCOMPARE(panel.outputHeaderCaption(), desktop);
    TEncodingRow row;
    row.FullFileName = m_home.path() + QStringLiteral("/st.flac");
    const TOutputNameResult r =
        GetOutputFileName(row, QStringLiteral(".mp3"), false, panel.output(), 0, TRunParams{});
    QCOMPARE(r.FileName, desktop + QStringLiteral("/st.mp3"));
}

void TestPanelUsability::folderShownForMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("shown");       // {HOME} for the sandbox
    QTest::addColumn<QString>("placeholder"); // what an empty box says
    QTest::addColumn<bool>("enabled");
    QTest::newRow("same as input") << 0 << "" << "The same as input file" << false;
    QTest::newRow("desktop") << 1 << "{HOME}/Schreibtisch" << "The desktop reports no such folder." << false;
    QTest::newRow("music switched off") << 2 << "" << "The desktop reports no such folder." << false;
    QTest::newRow("documents") << 3 << "{HOME}/Documents" << "The desktop reports no such folder." << false;
    QTest::newRow("custom") << 4 << "/srv/custom/out" << "{HOME}/Schreibtisch" << true;
}

// The folder box shows where the chosen mode sends the output, not a stale custom path.
void TestPanelUsability::folderShownForMode()
{
    QFETCH(int, mode);
    QFETCH(QString, shown);
    QFETCH(QString, placeholder);
    QFETCH(bool, enabled);
    shown.replace(QLatin1String("{HOME}"), m_home.path());
    placeholder.replace(QLatin1String("{HOME}"), m_home.path());
    TEncoderPanel panel(&m_app);
    panel.PrepareControls();
    TOutputSection *s = panel.outputSection();
    s->cbOutDirMode->setCurrentIndex(4);
    s->cbOutDir->setEditText(QStringLiteral("/srv/custom/out"));
    s->cbOutDirMode->setCurrentIndex(mode);
    QCOMPARE(s->cbOutDir->currentText(), shown);
    QCOMPARE(s->cbOutDir->lineEdit()->placeholderText(), placeholder);
    QCOMPARE(s->cbOutDir->isEnabled(), enabled);
    // Showing a system folder does not change the custom folder.
    QCOMPARE(panel.output().OutDir, QStringLiteral("/srv/custom/out"));
    s->cbOutDirMode->setCurrentIndex(4);
    QCOMPARE(s->cbOutDir->currentText(), QStringLiteral("/srv/custom/out"));
}

void TestPanelUsability::wheelScrollsThePanel_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("channels") << "cbAudioChannels";
    QTest::newRow("volume") << "tbVolume";
    QTest::newRow("format") << "cbOutputFormat";
    QTest::newRow("sampling, typed text") << "cbAudioSampling";
    QTest::newRow("track") << "cbAudioTrack";
    QTest::newRow("output mode") << "cbOutDirMode";
    QTest::newRow("if exists") << "cbOutputExists";
    QTest::newRow("profile") << "cbProfile";
    QTest::newRow("parameter order") << "cbParamOrder";
    QTest::newRow("mp3 mode") << "cbMp3BitrateMode";
}

// A wheel turn over a control the user has not clicked scrolls the panel and leaves the
// value alone; once the control has the focus, the wheel changes it.
void TestPanelUsability::wheelScrollsThePanel()
{
    QFETCH(QString, control);
    TEncoderPanel panel(&m_app);
    panel.PrepareControls();
    panel.setAudioTrackItems({QStringLiteral("1: AAC"), QStringLiteral("2: AC-3")});
    panel.GetProfiles();
    Column col(panel, 300);
    QVERIFY(QTest::qWaitForWindowExposed(&col.area));
    auto *w = col.inner->findChild<QWidget *>(control);
    QVERIFY(w);
    QVERIFY(w->isEnabled());
    QCOMPARE(w->focusPolicy(), Qt::StrongFocus);
    col.area.ensureWidgetVisible(w, 0, 100);
    QCoreApplication::processEvents();
    QScrollBar *bar = col.area.verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    // Turn towards the side the panel can still scroll to.
    const int angle = bar->value() < bar->maximum() ? -120 : 120;
    const int scrolled = bar->value();
    const QVariant before = valueOf(w);
    // Showing the window may have focused the first control; the user has not clicked it.
    w->clearFocus();

    turnWheel(w, angle);
    QCOMPARE(valueOf(w), before);
    QVERIFY2(bar->value() != scrolled, "the panel did not scroll");
    QVERIFY(!w->hasFocus());

    // Focused, the control takes the wheel (away from its first or last item).
    if (auto *c = qobject_cast<QComboBox *>(w))
        c->setCurrentIndex(angle < 0 ? 0 : c->count() - 1); // turning down picks the next item
    if (auto *s = qobject_cast<QAbstractSlider *>(w))
        s->setValue((s->minimum() + s->maximum()) / 2);
    col.area.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&col.area));
    w->setFocus();
    QVERIFY(w->hasFocus());
    const QVariant focused = valueOf(w);
    const int still = bar->value();
    turnWheel(w, angle);
    QVERIFY2(valueOf(w) != focused, "a focused control ignores the wheel");
    QCOMPARE(bar->value(), still);
}

// An open list is wide enough for its longest item, also in the narrow column.
void TestPanelUsability::dropDownsShowWholeItems()
{
    TEncoderPanel panel(&m_app);
    panel.PrepareControls();
    panel.setAudioTrackItems({QStringLiteral("1: AAC (LC) (mp4a / 0x6134706D) - 128 kbit/s - Channels: 2 - Language: English")});
    panel.setOutputDirectories({QStringLiteral("/media/usb-stick/Music/Converted albums/2024 collection")});
    Column col(panel);
    QVERIFY(QTest::qWaitForWindowExposed(&col.area));
    int checked = 0;
    for (QComboBox *c : col.inner->findChildren<QComboBox *>()) {
        if (!c->isVisibleTo(col.inner) || c->count() == 0)
            continue;
        int longest = 0;
        for (int i = 0; i < c->count(); ++i)
            longest = qMax(longest, c->fontMetrics().horizontalAdvance(c->itemText(i)));
        c->showPopup();
        QCoreApplication::processEvents();
        const int shown = c->view()->viewport()->width();
        c->hidePopup();
        QVERIFY2(shown >= longest, qPrintable(QStringLiteral("%1: list %2 px, item %3 px")
                                                  .arg(c->objectName()).arg(shown).arg(longest)));
        ++checked;
    }
    QVERIFY(checked >= 10);
}

void TestPanelUsability::audioTrackListShowsSixteen()
{
    TEncoderPanel panel(&m_app);
    panel.PrepareControls();
    QCOMPARE(panel.audioSection()->cbAudioTrack->maxVisibleItems(), 16);
}

void TestPanelUsability::audioHeaderKeepsFormatName_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("name");
    QTest::newRow("caf") << 6 << "CAF";
    QTest::newRow("mka") << 5 << "MKA";
    QTest::newRow("alac") << 11 << "M4A";
    QTest::newRow("ac3") << 7 << "AC3";
}

// The Audio header in the 382-pixel column cuts the description, not the format's name.
void TestPanelUsability::audioHeaderKeepsFormatName()
{
    QFETCH(int, format);
    QFETCH(QString, name);
    TEncoderPanel panel(&m_app);
    panel.PrepareControls();
    EncoderSettings s = panel.settings();
    s.OutputFormat = format;
    panel.setSettings(s);
    TFlipPanel header(QStringLiteral("Audio"));
    header.resize(382 - 20, 40);
    header.setRightCaption(panel.audioHeaderCaption());
    header.show();
    QVERIFY(QTest::qWaitForWindowExposed(&header));
    const QString shown = header.shownRightCaption();
    QVERIFY2(shown.startsWith(name + QStringLiteral(" - ")), qPrintable(shown));
}

// "Info" of the FFmpeg parameters sits in their group.
void TestPanelUsability::ffmpegHelpButton()
{
    TEncoderPanel panel(&m_app);
    QToolButton *info = panel.additionalSection()->btnFFmpegParamsInfo;
    QVERIFY(info);
    auto *group = panel.additionalSection()->findChild<QGroupBox *>(QStringLiteral("gbFFmpegParams"));
    QVERIFY(group && group->isAncestorOf(info));
    // The panel's own handler runs the tool and opens the desktop: not here.
    QObject::disconnect(panel.additionalSection(), &TAdditionalSection::ffmpegHelpRequested, &panel, nullptr);
    QSignalSpy spy(panel.additionalSection(), &TAdditionalSection::ffmpegHelpRequested);
    info->click();
    QCOMPARE(spy.count(), 1);
}

QTEST_MAIN(TestPanelUsability)
#include "tst_encoding_panel_usability.moc"
