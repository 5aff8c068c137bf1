// The main window's caption: program, version with two blanks before the word size, and
// the selected file's name as it is.

#include "core/base/AppCaption.h"

#include <QRegularExpression>
#include <QtTest>

class TestAppCaption : public QObject
{
    Q_OBJECT
private slots:
    void mainCaption()
    {
        const QString c = MainCaption();
        // Checked exactly: the name, the version, two blanks, then the word size in brackets,
        // ending in "  [64-bit]" on a 64-bit build.
        QCOMPARE(c, QStringLiteral("Wavelore ") + QStringLiteral(WAVELORE_VERSION) + QStringLiteral("  [")
                        + QString::number(QSysInfo::WordSize) + QStringLiteral("-bit]"));
        // The pattern fixes the shape independently of the macro: a version without blanks and a
        // word size of only 32 or 64.
        QVERIFY(QRegularExpression(QStringLiteral("^Wavelore \\S+  \\[(32|64)-bit\\]$")).match(c).hasMatch());
    }

    void selectedFileCaption_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("plain") << QStringLiteral("/m/1.mp3");
        QTest::newRow("blanks and dashes") << QStringLiteral("/m/a - b/-x .flac");
        QTest::newRow("non-ASCII") << QStringLiteral("/m/Čajkovskij – Ouvertüre.ogg");
        // An empty name still gets the " - " separator, so the caption then ends in " - ".
        QTest::newRow("empty") << QString();
    }
    void selectedFileCaption()
    {
        QFETCH(QString, fileName);
        // The name is appended unchanged: blanks, dashes and non-ASCII letters are neither trimmed
        // nor escaped.
        QCOMPARE(SelectedFileCaption(fileName), MainCaption() + QStringLiteral(" - ") + fileName);
    }
};

QTEST_GUILESS_MAIN(TestAppCaption)
#include "tst_base_appcaption.moc"
