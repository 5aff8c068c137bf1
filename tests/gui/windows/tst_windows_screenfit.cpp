// Every secondary window on a small screen (1366 x 768 at 1.5 times, so 910 x 512
// points), in every shipped language: the window lies on the screen, its buttons are
// whole and in view, and no caption, label, button or tab is cut.

#include "TestMedia.h"
#include "core/base/AppParams.h"
#include "core/conversion/ErrorLog.h"
#include "core/i18n/AppStrings.h"
#include "core/i18n/LanguageSetup.h"
#include "core/media/FFmpegInfo.h"
#include "core/reports/ToolsReport.h"
#include "gui/conversion/FormErrors.h"
#include "gui/conversion/FormProgress.h"
#include "gui/windows/FormAbout.h"
#include "gui/windows/FormCheckUpdate.h"
#include "gui/windows/FormCmdLine.h"
#include "gui/windows/FormFileInfo.h"
#include "gui/windows/FormListFileEdit.h"
#include "gui/windows/FormOptions.h"
#include "gui/windows/FormToolsInfo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <memory>

namespace {

// Walks the parents up to, but not including, the window. Buttons inside a scroll area may be
// scrolled out of view, so the in-view check skips them.
bool insideScrollArea(const QWidget *w, const QWidget *window)
{
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QScrollArea *>(p))
            return true;
    return false;
}

// For example, QPushButton "OK".
QString describe(const QWidget *w, const QString &text)
{
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), text);
}

// Texts cut short, and buttons outside the scrolled content that are not wholly in view.
QStringList problemsOf(QWidget *window)
{
    QStringList out;
    // availableGeometry leaves out desktop panels. frameGeometry includes the frame margins turned
    // on in main's screen configuration.
    const QRect avail = window->screen()->availableGeometry();
    if (!avail.contains(window->frameGeometry()))
        out << QStringLiteral("window %1,%2 %3x%4 is not within the screen's %5x%6")
                   .arg(window->frameGeometry().x())
                   .arg(window->frameGeometry().y())
                   .arg(window->frameGeometry().width())
                   .arg(window->frameGeometry().height())
                   .arg(avail.width())
                   .arg(avail.height());
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        // Hidden buttons, buttons whose parent is a toolbar and buttons without text are not
        // checked.
        if (!b->isVisible() || qobject_cast<QToolBar *>(b->parentWidget()) || b->text().isEmpty())
            continue;
        // A button narrower than its sizeHint cannot show its whole text.
        if (b->width() < b->sizeHint().width())
            out << describe(b, b->text()) + QStringLiteral(" is %1 wide, its text needs %2").arg(b->width()).arg(b->sizeHint().width());
        // A part covered or clipped by a parent makes the visible region's bounding box differ
        // from the button's rect.
        if (!insideScrollArea(b, window) && b->visibleRegion().boundingRect() != b->rect())
            out << describe(b, b->text()) + QStringLiteral(" is not wholly in view");
    }
    for (QLabel *l : window->findChildren<QLabel *>()) {
        // Word-wrapped and rich-text labels are skipped. For them the sizeHint width does not tell
        // whether text is cut.
        if (!l->isVisible() || l->wordWrap() || l->text().isEmpty() || l->textFormat() == Qt::RichText)
            continue;
        if (l->width() < l->sizeHint().width())
            out << describe(l, l->text()) + QStringLiteral(" is %1 wide, its text needs %2").arg(l->width()).arg(l->sizeHint().width());
    }
    for (QTabBar *bar : window->findChildren<QTabBar *>()) {
        if (!bar->isVisible())
            continue;
        // A tab counts as cut when its rect is narrower than the width its text takes in the bar's
        // font.
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabRect(i).width() < bar->fontMetrics().horizontalAdvance(bar->tabText(i)))
                out << describe(bar, bar->tabText(i)) + QStringLiteral(" tab is cut");
    }
    return out;
}

} // namespace

class TestScreenFit : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // The path comes from WAVELORE_SOURCE_DIR. Unset, it becomes "/resources/lang".
    static QString langDir() { return qEnvironmentVariable("WAVELORE_SOURCE_DIR") + QStringLiteral("/resources/lang"); }

    // Builds each window filled with typical content. An unknown kind gives an empty pointer,
    // which QVERIFY(w) rejects.
    std::unique_ptr<QWidget> make(const QString &kind, const TAppStrings &strings, TAppParams &params)
    {
        TestMedia &media = TestMedia::instance();
        if (kind == QLatin1String("options"))
            return std::make_unique<TFormOptions>(nullptr, strings, &params);
        if (kind == QLatin1String("file information")) {
            // The file information window is filled by probing the "mp4chapters" test media with
            // ffmpeg and the MediaInfo library.
            auto f = std::make_unique<TFormFileInfo>(nullptr, strings, m_dir.filePath(QStringLiteral("WaveLore.ini")), nullptr);
            params.ffmpeg = media.ffmpeg();
            params.ffprobe = media.ffprobe();
            params.MediaInfoDll = media.mediaInfoLib();
            f->setAppParams(params, m_dir.path());
            TVideoFileInfo info;
            GetFileInfo_FFmpeg(media.path(QStringLiteral("mp4chapters")), media.ffmpeg(), media.mediaInfoLib(), info);
            f->UpdateList(info, 1, 1);
            return f;
        }
        if (kind == QLatin1String("tools information")) {
            auto f = std::make_unique<TFormToolsInfo>(nullptr, strings);
            TToolPaths tools;
            tools.ffmpeg = media.ffmpeg();
            tools.ffprobe = media.ffprobe();
            tools.MediaInfo = media.mediaInfoLib();
            f->setReport(ToolsReportFor(tools, 18, DefaultSystemLibDirs()));
            return f;
        }
        if (kind == QLatin1String("update check"))
            return std::make_unique<TFormCheckUpdate>(nullptr, strings);
        if (kind == QLatin1String("list editor")) {
            auto f = std::make_unique<TFormListFileEdit>(nullptr, strings);
            // Two folders that differ only in case, one of them inactive.
            f->LoadGridData({{true, QStringLiteral("/srv/Music")}, {false, QStringLiteral("/srv/music")}}, QString());
            return f;
        }
        if (kind == QLatin1String("command line")) {
            auto f = std::make_unique<TFormCmdLine>(nullptr, strings);
            f->SetMemoText(QStringLiteral("/usr/bin/ffmpeg"), QStringLiteral("-i x -c:a libmp3lame"), QStringLiteral("out.mp3"));
            return f;
        }
        if (kind == QLatin1String("about"))
            return std::make_unique<TFormAbout>(nullptr, strings);
        if (kind == QLatin1String("errors")) {
            auto f = std::make_unique<TFormErrors>(nullptr, strings);
            TErrorLog log;
            log.AddErrorEntry(QStringLiteral("a.flac: Invalid data found when processing input"), 1);
            f->setLog(log, 1);
            return f;
        }
        if (kind == QLatin1String("progress"))
            return std::make_unique<TFormProgress>(nullptr, strings, params, nullptr);
        return {};
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The width 1366 / 1.5 = 910.67 is compared as qRound, so 911, and the height as 768 / 1.5
        // = 512. This proves the scale from main is in effect.
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(qRound(1366 / 1.5), 512));
        // The file information window needs the test media. Without it the test stops here with
        // the media's error text.
        QVERIFY2(!TestMedia::instance().path(QStringLiteral("mp4chapters")).isEmpty(), qPrintable(TestMedia::instance().errorText()));
    }

    void windowsFitAndShowTheirTexts_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("language");
        const QStringList kinds{"options", "file information", "tools information", "update check", "list editor",
                                "command line", "about", "errors", "progress"};
        // The empty name means the built-in English strings. Nine kinds times five languages make
        // 45 rows.
        const QStringList languages{"", "German.ini", "French.ini", "Spanish.ini", "Polish.ini"};
        for (const QString &k : kinds)
            for (const QString &l : languages)
                QTest::newRow(qPrintable(k + " " + (l.isEmpty() ? QStringLiteral("English") : l))) << k << l;
    }
    void windowsFitAndShowTheirTexts()
    {
        QFETCH(QString, kind);
        QFETCH(QString, language);
        // Fresh strings for each row, so one language cannot carry over into the next.
        TAppStrings strings;
        ApplyLanguage(strings, langDir(), language);
        TAppParams params;
        std::unique_ptr<QWidget> w = make(kind, strings, params);
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // Lets pending layout and resize events run before anything is measured.
        QCoreApplication::processEvents();
        const QStringList problems = problemsOf(w.get());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }
};

// The environment must be set before QApplication is created, because the platform plugin and the
// scale factor are read when it starts.
int main(int argc, char **argv)
{
    // The offscreen screen as a small laptop's, at the scale of a crowded one.
    QTemporaryDir config;
    QFile f(config.filePath(QStringLiteral("screen.json")));
    // Without the configuration file the offscreen screen would not have the wanted size, so the
    // run ends with 1.
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    f.write(R"({"windowFrameMargins": true, "screens": [{"name": "laptop", "x": 0, "y": 0,
                "width": 1366, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    f.close();
    // The offscreen platform reads the screen from the JSON above. At dpr 1, QT_SCALE_FACTOR 1.5
    // turns 1366 x 768 pixels into about 911 x 512 points.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + f.fileName().toUtf8());
    qputenv("QT_SCALE_FACTOR", "1.5");
    QApplication app(argc, argv);
    TestScreenFit t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_windows_screenfit.moc"
