// The main window on a screen of 1600 x 1000 pixels at a scale factor of 1.5, that is
// 1067 x 667 device-independent pixels: smaller than the window's designed size.

#include "core/base/IniFile.h"
#include "gui/mainwindow/MainWindow.h"

#include <QApplication>
#include <QScreen>
#include <QWindow>
#include <QtTest>

class TestMainWindowScreens : public QObject
{
    Q_OBJECT
private:
    // A new folder for each test. Its WaveLore.ini is read when the window is built and written
    // when it closes.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString ini() const { return m_dir->filePath("WaveLore.ini"); }
    // Truncates first, so the file holds only the given text.
    void writeSettings(const QByteArray &data)
    {
        QFile f(ini());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
    }
    // Returns nullptr when the window is never exposed; the callers' QVERIFY(w) turns that into a
    // failure.
    std::unique_ptr<TFormMain> showWindow()
    {
        auto w = std::make_unique<TFormMain>(m_dir->path());
        TAppParams params = w->appParams();
        params.BatPreview = m_dir->filePath("preview.sh");
        w->setAppParams(params);
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            return nullptr;
        return w;
    }
    static QString describe(const QRect &r)
    {
        return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }

private slots:
    // Checks the setup made in main: 1600 / 1.5 ≈ 1067 and 1000 / 1.5 ≈ 667 device-independent
    // pixels.
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), 1.5);
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(1067, 667));
    }
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    void firstStartFitsTheScaledScreen()
    {
        auto w = showWindow();
        QVERIFY(w);
        const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect frame = w->frameGeometry();
        QVERIFY2(avail.contains(frame), qPrintable(describe(frame)));
        // 1044 fits inside 1067; the height must stay under 734 and still come within 60 pixels of
        // the 667 available. The last check allows 12 pixels of difference between the left and
        // right margins.
        QCOMPARE(w->width(), 1044); // the width fits, the height is shrunk
        QVERIFY(w->height() < 734 && frame.height() > avail.height() - 60);
        QVERIFY(qAbs((frame.left() - avail.left()) - (avail.right() - frame.right())) <= 12);
        QVERIFY(w->close());
    }

    // "moved" false means the saved rectangle must come back exactly. True means the window had to
    // be moved or shrunk to fit the screen.
    void savedGeometry_data()
    {
        QTest::addColumn<QRect>("saved");
            QTest::addColumn<bool>("moved");
        QTest::newRow("inside") << QRect(40, 30, 800, 500) << false;
        QTest::newRow("off the right and bottom") << QRect(600, 400, 800, 500) << true;
        QTest::newRow("larger than the screen") << QRect(0, 0, 1500, 1000) << true;
    }
    void savedGeometry()
    {
        QFETCH(QRect, saved);
        QFETCH(bool, moved);
        // CRLF line ends, with the four values under [MAIN].
        writeSettings(QString("[MAIN]\r\nLeft=%1\r\nTop=%2\r\nWidth=%3\r\nHeight=%4\r\n")
                          .arg(saved.x())
                          .arg(saved.y())
                          .arg(saved.width())
                          .arg(saved.height())
                          .toUtf8());
        auto w = showWindow();
        QVERIFY(w);
        const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(avail.contains(w->frameGeometry()), qPrintable(describe(w->frameGeometry())));
        if (!moved) {
            QCOMPARE(w->pos(), saved.topLeft());
            QCOMPARE(w->size(), saved.size());
        }
        QVERIFY(w->close());
        // What is saved is where the window was.
        const TIniFile back(ini());
        QCOMPARE(back.readString("MAIN", "Left").toInt(), w->pos().x());
        QCOMPARE(back.readString("MAIN", "Width").toInt(), w->width());
    }
};

// A custom main is needed because both variables must be set before QApplication is built. The
// offscreen platform reads one 1600 x 1000 screen at a device ratio of 1 from the file, and the
// scale factor of 1.5 then yields the ratio that initTestCase checks.
int main(int argc, char *argv[])
{
    QTemporaryDir config;
    const QString file = config.filePath("screens.json");
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    f.write(R"({"screens": [
        {"name": "first", "x": 0, "y": 0, "width": 1600, "height": 1000, "logicalDpi": 96, "logicalBaseDpi": 96,
         "dpr": 1}]})");
    f.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + file.toLocal8Bit());
    qputenv("QT_SCALE_FACTOR", "1.5");
    QApplication app(argc, argv);
    TestMainWindowScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindow_screens.moc"
