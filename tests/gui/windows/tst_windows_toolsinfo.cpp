// The tools report window: the report shown with the platform's line ends, Ctrl+A.

#include "core/i18n/AppStrings.h"
#include "gui/windows/FormToolsInfo.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

// Two checks of TFormToolsInfo over a shared TAppStrings: setReport turns each "\r\n" into a
// single line break in the read-only editor, and Ctrl+A selects the whole report.
class TestFormToolsInfo : public QObject
{
    Q_OBJECT
    TAppStrings m_strings;

private Q_SLOTS:
    void showsTheReport()
    {
        TFormToolsInfo form(nullptr, m_strings);
        QCOMPARE(form.windowTitle(), QStringLiteral("Tools info"));
        form.setReport(QStringLiteral("FFmpeg\r\n        File name: /x\r\n---"));
        QCOMPARE(form.me->toPlainText(), QStringLiteral("FFmpeg\n        File name: /x\n---"));
        QCOMPARE(form.me->document()->blockCount(), 3);
        QVERIFY(form.me->isReadOnly());
    }

    void ctrlASelectsAll()
    {
        TFormToolsInfo form(nullptr, m_strings);
        form.setReport(QStringLiteral("one\r\ntwo"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // With focus on the button, the check shows Ctrl+A selecting the report even while the
        // editor lacks focus.
        form.findChild<QPushButton *>()->setFocus();
        QTest::keyClick(&form, Qt::Key_A, Qt::ControlModifier);
        // selectedText returns each block break as U+2029, not "\n".
        QCOMPARE(form.me->textCursor().selectedText(), QStringLiteral("one") + QChar(QChar::ParagraphSeparator) + QStringLiteral("two"));
    }
};

QTEST_MAIN(TestFormToolsInfo)
#include "tst_windows_toolsinfo.moc"
