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
        auto *content = new QLabel(QStringLiteral("content"), p.body());
        p.bodyLayout()->addWidget(content);
        p.resize(300, 200);
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        QSignalSpy changed(&p, &TFlipPanel::expandedChanged);
        QVERIFY(p.isExpanded());
        QVERIFY(content->isVisible());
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
        QVERIFY(!p.body()->isHidden());
        p.setCaption(QStringLiteral("Audio"));
        QCOMPARE(p.caption(), QString("Audio"));
    }
};

QTEST_MAIN(TestFlipPanel)
#include "tst_controls_flippanel.moc"
