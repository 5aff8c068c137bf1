// The multi-column drop-down in a narrow column: the closed box cuts its text with "…"
// at the box's edge instead of clipping it mid-letter.

#include "gui/controls/MultiColumnCombo.h"

#include <QtTest>

// Checks the text the closed box would draw for row 0 at a given width.
class TestMultiColumn : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void closedBoxText_data();
    void closedBoxText();
};

void TestMultiColumn::closedBoxText_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<int>("width");
    // A "…" entry means any start of that cell followed by U+2026; other entries must match
    // exactly.
    QTest::addColumn<QStringList>("expected"); // "…" marks a cut text
    QTest::newRow("wide enough") << QStringList{"CBR - Constant bitrate"} << 400 << QStringList{"CBR - Constant bitrate"};
    QTest::newRow("one cell, narrow") << QStringList{"CBR - Constant bitrate"} << 120 << QStringList{"…"};
    QTest::newRow("second cell cut") << QStringList{"CAF", "Opus audio, Core Audio Format container"} << 180
                                     << QStringList{"CAF", "…"};
    // The first two cells fit at 150 pixels, the third is cut, and what follows it is not checked.
    QTest::newRow("preset row") << QStringList{"-V 2", "Standard", "~190", "170-210 kbit/s"} << 150
                                << QStringList{"-V 2", "Standard", "…"};
}

void TestMultiColumn::closedBoxText()
{
    QFETCH(QStringList, cells);
    QFETCH(int, width);
    QFETCH(QStringList, expected);
    TMultiColumnCombo cb;
    cb.setRows({cells});
    // Only the width varies; the height is the box's own hint.
    cb.resize(width, cb.sizeHint().height());
    const QStringList shown = cb.closedBoxTexts(0);
    QVERIFY2(shown.size() >= expected.size(), qPrintable(shown.join(QLatin1Char('|'))));
    for (int i = 0; i < expected.size(); ++i) {
        // The text kept before the ellipsis must be a prefix of the original cell, so no letters
        // are changed or dropped from its start.
        if (expected.at(i) == QStringLiteral("…"))
            QVERIFY2(shown.at(i).endsWith(QChar(0x2026)) && cells.at(i).startsWith(shown.at(i).chopped(1)),
                     qPrintable(shown.at(i)));
        else
            QCOMPARE(shown.at(i), expected.at(i));
    }
    // Nothing is drawn past the box.
    int used = 0;
    // The widths of all shown texts, summed, must fit the box width.
    for (const QString &t : shown)
        used += cb.fontMetrics().horizontalAdvance(t);
    QVERIFY(used <= width);
}

QTEST_MAIN(TestMultiColumn)
#include "tst_controls_multicolumn.moc"
