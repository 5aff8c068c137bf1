// The core needs no screen: no file under src/core may include a header from outside
// QtCore, QtNetwork and QtDBus or from src/gui, and no core library may link a GUI module.

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// Each line of the listed file is returned as one include directory. A file that cannot be opened
// gives an empty list, and then every bare Qt class name counts as not allowed.
QStringList qtIncludeDirs()
{
    QFile f(QStringLiteral(WL_LAYOUT_DATA_DIR "/qt_core_includes.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// True when <name> is a header of QtCore, QtNetwork or QtDBus, or not a Qt header at all.
bool allowedSystemHeader(const QString &name, const QStringList &qtDirs)
{
    // A name counts as a Qt header when it starts with 'Q' or "qt". Any other name passes
    // untouched, so "vector" or "sys/stat.h" is allowed.
    const bool qtHeader = name.startsWith(QLatin1Char('Q')) || name.startsWith(QLatin1String("qt"));
    if (!qtHeader)
        return true;
    // With a slash, only the module prefix decides: "QtCore/QObject" passes, while "QtGui/QIcon"
    // and "QtWidgets/QLabel" fail.
    if (name.contains(QLatin1Char('/')))
        return name.startsWith(QLatin1String("QtCore/")) || name.startsWith(QLatin1String("QtNetwork/"))
               || name.startsWith(QLatin1String("QtDBus/"));
    // A bare name such as "QWidget" passes only if a file of that name exists in one of the core
    // module directories. A QtGui class like "QColor" finds no file there and is rejected.
    for (const QString &dir : qtDirs)
        if (QFileInfo(dir + QLatin1Char('/') + name).isFile())
            return true;
    return false;
}

} // namespace

class TestCoreLayout : public QObject
{
    Q_OBJECT
private slots:
    // QAction and QColor are listed because they start with 'Q' like core classes and can only be
    // told apart by the directory lookup.
    void allowedHeader_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("QString") << "QString" << true;
        QTest::newRow("QNetworkReply") << "QNetworkReply" << true;
        QTest::newRow("QtCore/QObject") << "QtCore/QObject" << true;
        QTest::newRow("QDBusMessage") << "QDBusMessage" << true;
        QTest::newRow("QtGui/QIcon") << "QtGui/QIcon" << false;
        QTest::newRow("QWidget") << "QWidget" << false;
        QTest::newRow("QAction (QtGui)") << "QAction" << false;
        QTest::newRow("QtWidgets/QLabel") << "QtWidgets/QLabel" << false;
        QTest::newRow("QColor (QtGui)") << "QColor" << false;
        QTest::newRow("vector") << "vector" << true;
    }
    void allowedHeader()
    {
        QFETCH(QString, header);
        QFETCH(bool, allowed);
        // The directory list is read again for every row. A missing list makes the rows expected
        // to be allowed, such as "QString", fail.
        QCOMPARE(allowedSystemHeader(header, qtIncludeDirs()), allowed);
    }

    void coreIncludesNoWidgets()
    {
        // If the environment variable is unset, the path becomes "/src/core" and the isDir check
        // stops the test instead of scanning nothing.
        const QString src = qEnvironmentVariable("WAVELORE_SOURCE_DIR") + QStringLiteral("/src/core");
        QVERIFY(QFileInfo(src).isDir());
        const QStringList qtDirs = qtIncludeDirs();
        // An empty list would reject every bare Qt name, so the test fails here first with a
        // clearer cause.
        QVERIFY(!qtDirs.isEmpty());
        // Group 1 is the opening delimiter and group 2 the name. MultilineOption lets ^ match at
        // each line start, and spaces are allowed around '#'. For example, `  # include "gui/X.h"`
        // gives `"` and `gui/X.h`.
        static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*([<\"])([^>\"]+)[>\"]"),
                                                QRegularExpression::MultilineOption);
        QStringList offences;
        int files = 0;
        // All .h and .cpp files below src/core are visited, in every subdirectory.
        QDirIterator it(src, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(f.readAll());
            ++files;
            for (auto m = include.globalMatch(text); m.hasNext();) {
                const auto match = m.next();
                const QString name = match.captured(2);
                // A quoted include fails only when it reaches into src/gui. An angle-bracket
                // include is judged by the module rules above.
                const bool ok = match.captured(1) == QLatin1String("\"") ? !name.startsWith(QLatin1String("gui/"))
                                                                         : allowedSystemHeader(name, qtDirs);
                if (!ok)
                    offences << QStringLiteral("%1 includes %2").arg(path.mid(src.size() + 1), name);
            }
        }
        // Requiring more than 20 files keeps a wrong or empty source tree from passing with no
        // offences.
        QVERIFY(files > 20);
        // All offences are gathered first so that one failing run lists every bad include.
        QVERIFY2(offences.isEmpty(), qPrintable(offences.join(QLatin1Char('\n'))));
    }

    void coreLinksNoGui()
    {
        // Each line has the form "target:lib|lib|...". section(':', 1) keeps everything after the
        // first colon, so names like "Qt6::Core" stay whole.
        QFile f(QStringLiteral(WL_LAYOUT_DATA_DIR "/core_links.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // At least five lines are required so that an empty or cut-short link list cannot pass.
        QVERIFY(lines.size() >= 5);
        for (const QString &line : lines) {
            const QString target = line.section(QLatin1Char(':'), 0, 0);
            for (const QString &lib : line.section(QLatin1Char(':'), 1).split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
                const QString l = lib.trimmed();
                // A library is rejected if it starts with wl_gui, contains Widgets, or equals
                // Qt6::Gui or wavelore_ui. The message names the target and the library.
                QVERIFY2(!l.startsWith(QLatin1String("wl_gui")) && !l.contains(QLatin1String("Widgets"))
                             && l != QLatin1String("Qt6::Gui") && l != QLatin1String("wavelore_ui"),
                         qPrintable(target + QStringLiteral(" links ") + l));
            }
        }
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestCoreLayout)
#include "tst_core_layout.moc"
