/*
 * Checks the collapsible panel: a click, Space or Return on the header flips it, hides or shows
 * the body and shrinks its size hint. The expandedChanged signal fires only on a real change, the
 * state can be set while the panel is hidden, and a right-hand caption that is too wide is
 * shortened with an ellipsis while keeping its identifying start and, for paths, the last folder.
 */
#include "gui/controls/FlipPanel.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

class TestFlipPanel : public QObject
{
    Q_OBJECT
private slots:
    void clickAndKeysToggle()
    {
        TFlipPanel p(QStringLiteral("Output"));
        // Content must be parented to body() and added to bodyLayout(), so that collapsing hides
        // it along with the body.
        auto *content = new QLabel(QStringLiteral("content"), p.body());
        p.bodyLayout()->addWidget(content);
        p.resize(300, 200);
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        QSignalSpy changed(&p, &TFlipPanel::expandedChanged);
        QVERIFY(p.isExpanded());
        QVERIFY(content->isVisible());
        // Taken while expanded, so the later comparison shows that collapsing reduces the hint.
        const int openHeight = p.sizeHint().height();

        QTest::mouseClick(p.header(), Qt::LeftButton, {}, p.header()->rect().center());
        QVERIFY(!p.isExpanded());
        QVERIFY(!content->isVisible());
        QVERIFY(p.sizeHint().height() < openHeight);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toBool(), false);

        p.header()->setFocus();
        QTest::keyClick(p.header(), Qt::Key_Space);
        QVERIFY(p.isExpanded());
        QVERIFY(content->isVisible());
        QTest::keyClick(p.header(), Qt::Key_Return);
        QVERIFY(!p.isExpanded());
        // Three changes so far: the click, Space and Return.
        QCOMPARE(changed.count(), 3);

        // Setting the state it already has changes nothing.
        p.setExpanded(false);
        QCOMPARE(changed.count(), 3);
    }

    void stateWhileHidden()
    {
        TFlipPanel p;
        p.setExpanded(false);
        p.setExpanded(true);
        QVERIFY(p.isExpanded());
        // The panel is never shown, so isVisible would be false anyway; isHidden tests the body's
        // own shown state.
        QVERIFY(!p.body()->isHidden());
        p.setCaption(QStringLiteral("Audio"));
        QCOMPARE(p.caption(), QString("Audio"));
    }

    // A header too narrow for its right-hand text keeps what identifies it: the name at
    // the start of a caption, the root and the last folder of a path.
    void rightCaptionElision_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("tail");
        // A format caption keeps its leading short name, and nothing is required at the end.
        QTest::newRow("format caption") << "CAF - Opus audio, Core Audio Format container" << "CAF - " << "";
        QTest::newRow("encoder warning") << "\u26A0 libfdk_aac: not available in this FFmpeg" << "\u26A0 libfdk" << "";
        // A path keeps its root at the start and its last folder at the end, with the middle cut.
        QTest::newRow("folder") << "/home/someone/Music/Converted/albums of 2024/Final" << "/home" << "Final";
        QTest::newRow("windows folder") << "D:\\Audio\\Converted\\albums of the year\\Final" << "D:" << "Final";
        QTest::newRow("home folder") << "~/Music/Converted/albums of the year 2024/Final" << "~/" << "Final";
    }
    void rightCaptionElision()
    {
        QFETCH(QString, text);
        QFETCH(QString, head);
        QFETCH(QString, tail);
        TFlipPanel p(QStringLiteral("Audio"));
        // 260 pixels is narrower than any of the texts, so each row must be cut.
        p.resize(260, 40);
        p.setRightCaption(text);
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        const QString shown = p.shownRightCaption();
        QVERIFY2(shown != text && shown.contains(QChar(0x2026)), qPrintable(shown)); // it had to be cut
        QVERIFY2(shown.startsWith(head), qPrintable(shown));
        QVERIFY2(shown.endsWith(tail), qPrintable(shown));
        // The shortened text must fit the panel width as measured by its own font.
        QVERIFY(p.fontMetrics().horizontalAdvance(shown) <= p.width());
    }
};

QTEST_MAIN(TestFlipPanel)
#include "tst_controls_flippanel.moc"
