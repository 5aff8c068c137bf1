// The desktop launcher: its text, its quoting of awkward paths, made once, executable,
// and marked trusted through a tool started from an argument list.

#include "core/platform/DesktopShortcut.h"

#include <QtTest>

class TestDesktopShortcut : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    static QByteArray readBytes(const QString &f)
    {
        QFile in(f);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    TDesktopShortcut shortcut() const
    {
        TDesktopShortcut s;
        s.Target = m_dir.filePath("bin/wavelore");
        s.WorkingDir = m_dir.filePath("bin");
        s.Description = "Wavelore 2.11  [64-bit]";
        return s;
    }
    // A stand-in for "gio" that writes its arguments, one a line, beside itself.
    QString fakeTrustTool() const
    {
        const QString tool = m_dir.filePath("gio");
        QFile f(tool);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        f.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/gio.args\"\n");
        f.close();
        QFile::setPermissions(tool, QFile::permissions(tool) | QFileDevice::ExeOwner);
        return tool;
    }

private slots:
    void execValue_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("exec"); // as it stands in the file
        QTest::newRow("plain") << "/opt/wavelore/wavelore" << "\"/opt/wavelore/wavelore\"";
        QTest::newRow("blank") << "/home/a b/wavelore" << "\"/home/a b/wavelore\"";
        QTest::newRow("quote") << "/x\"y/w" << "\"/x\\\\\"y/w\"";
        QTest::newRow("dollar and backtick") << "/$HOME/`w`" << "\"/\\\\$HOME/\\\\`w\\\\`\"";
        QTest::newRow("backslash") << "/a\\b/w" << "\"/a\\\\\\\\b/w\"";
        QTest::newRow("percent") << "/100%/w" << "\"/100%%/w\"";
    }
    void execValue()
    {
        QFETCH(QString, target);
        QFETCH(QString, exec);
        QCOMPARE(DesktopExecValue(target), exec);
    }

    void createsExecutableLauncherOnce()
    {
        const QString desk = m_dir.filePath("Desktop");
        QVERIFY(QDir().mkpath(desk));
        QCOMPARE(CreateDesktopShortcut(desk, shortcut(), QString()), TShortcutResult::Created);
        const QString file = desk + "/Wavelore.desktop";
        QVERIFY(QFileInfo(file).isExecutable());
        const QByteArray text = readBytes(file);
        QVERIFY(text.contains("[Desktop Entry]\n"));
        QVERIFY(text.contains("\nType=Application\n"));
        QVERIFY(text.contains("\nName=Wavelore\n"));
        QVERIFY(text.contains("\nComment=Wavelore 2.11  [64-bit]\n"));
        QVERIFY(text.contains("\nExec=\"" + m_dir.filePath("bin/wavelore").toUtf8() + "\"\n"));
        QVERIFY(text.contains("\nPath=" + m_dir.filePath("bin").toUtf8() + "\n"));

        // The second click finds it there and leaves it as it is, even when the user changed it.
        QFile f(file);
        QVERIFY(f.open(QIODevice::Append));
        f.write("X-Mine=1\n");
        f.close();
        QCOMPARE(CreateDesktopShortcut(desk, shortcut(), QString()), TShortcutResult::AlreadyThere);
        QVERIFY(readBytes(file).endsWith("X-Mine=1\n"));
    }

    void marksTrustedWithArgumentList()
    {
        const QString tool = fakeTrustTool();
        QVERIFY(!tool.isEmpty());
        const QString desk = m_dir.filePath("Desk top $HOME");
        QVERIFY(QDir().mkpath(desk));
        QCOMPARE(CreateDesktopShortcut(desk, shortcut(), tool), TShortcutResult::Created);
        // Each argument arrives whole: no shell split the blanks or expanded "$HOME".
        QCOMPARE(QString::fromUtf8(readBytes(m_dir.filePath("gio.args"))),
                 QString("set\n%1/Wavelore.desktop\nmetadata::trusted\ntrue\n").arg(desk));
    }

    void trustToolThatFailsStillLeavesTheLauncher()
    {
        const QString desk = m_dir.filePath("Desktop3");
        QVERIFY(QDir().mkpath(desk));
        QVERIFY(QDir().mkpath(m_dir.filePath("Desktop4")));
        QCOMPARE(CreateDesktopShortcut(desk, shortcut(), "/bin/false"), TShortcutResult::Created);
        QVERIFY(QFileInfo::exists(desk + "/Wavelore.desktop"));
        QCOMPARE(CreateDesktopShortcut(m_dir.filePath("Desktop4"), shortcut(), m_dir.filePath("no-such-gio")),
                 TShortcutResult::Created);
    }

    void failures()
    {
        // A file where the desktop folder should be.
        QFile blocker(m_dir.filePath("blocked"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QCOMPARE(CreateDesktopShortcut(m_dir.filePath("blocked/Desktop"), shortcut(), QString()),
                 TShortcutResult::NoFolder);
        QCOMPARE(CreateDesktopShortcut(m_dir.filePath("blocked"), shortcut(), QString()), TShortcutResult::NoFolder);
        QCOMPARE(CreateDesktopShortcut(QString(), shortcut(), QString()), TShortcutResult::Failed);
        TDesktopShortcut none = shortcut();
        none.Target.clear();
        QCOMPARE(CreateDesktopShortcut(m_dir.filePath("D5"), none, QString()), TShortcutResult::Failed);
    }

    // The desktop folder is never made: a launcher in a folder the desktop does not show
    // would be lost, and the user is told instead.
    void missingDesktopFolderIsNotMade()
    {
        const QString desk = m_dir.filePath("NoDesktop/Desktop");
        QCOMPARE(CreateDesktopShortcut(desk, shortcut(), QString()), TShortcutResult::NoFolder);
        QVERIFY(!QFileInfo::exists(desk));
        QVERIFY(!QFileInfo::exists(m_dir.filePath("NoDesktop")));
    }

    void descriptionWithLineBreakStaysOneLine()
    {
        TDesktopShortcut s = shortcut();
        s.Description = "a\nName=Evil";
        const QString text = DesktopEntryText(s);
        QVERIFY(text.contains("Comment=a\\nName=Evil\n"));
        QCOMPARE(text.count("\nName="), 1);
    }
};

QTEST_GUILESS_MAIN(TestDesktopShortcut)
#include "tst_platform_shortcut.moc"
