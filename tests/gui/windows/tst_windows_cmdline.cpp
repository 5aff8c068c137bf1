// The command-line window on its own: the three lines and FFplay's, encoder names in
// bold outside quotes, the dark and the light scheme, copying.

#include "core/i18n/AppStrings.h"
#include "gui/windows/FormCmdLine.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

// Fills the command-line window through SetMemoText and checks the lines it shows, the bold
// encoder names from its highlighter, the colours of both schemes and copying.
class TestCmdLineWindow : public QObject
{
    Q_OBJECT
private:
    TAppStrings m_strings;

    // The format the highlighter gave the character at pos of block n.
    static QTextCharFormat formatAt(QPlainTextEdit *me, int block, int pos)
    {
        // Block numbers count lines of the box from 0.
        const QTextBlock b = me->document()->findBlockByNumber(block);
        // The formats the highlighter applied are read from the block's layout. A position outside
        // every range gets a default format, which is not bold.
        for (const QTextLayout::FormatRange &r : b.layout()->formats())
            if (pos >= r.start && pos < r.start + r.length)
                return r.format;
        return QTextCharFormat();
    }

private slots:
    void lines()
    {
        TFormCmdLine f(nullptr, m_strings);
        // Arguments are program, options, output file and an optional FFplay line; the options
        // contain a line break of their own.
        f.SetMemoText("/usr/bin/ffmpeg", "-y  -i \"/m/a b.wav\" \n-vn -sn -c:a libmp3lame -b:a 192k", "output_file.mp3",
                      "\"/usr/bin/ffplay\" -i \"/m/a b.wav\"  -sn");
        const QStringList lines = f.me->toPlainText().split('\n');
        // The program and the output are put in quotes, the options are split at their own line
        // break with their spaces kept, and a blank line comes before the FFplay line, which is
        // shown as given.
        QCOMPARE(lines, (QStringList{"\"/usr/bin/ffmpeg\"", "-y  -i \"/m/a b.wav\" ", "-vn -sn -c:a libmp3lame -b:a 192k",
                                     "\"output_file.mp3\"", "", "\"/usr/bin/ffplay\" -i \"/m/a b.wav\"  -sn"}));
        // Without the FFplay argument there is neither a blank line nor an FFplay line, and the
        // earlier text is replaced.
        f.SetMemoText("ffmpeg", "x", "o.flac");
        QCOMPARE(f.me->toPlainText(), QString("\"ffmpeg\"\nx\n\"o.flac\""));
        QVERIFY(f.me->isReadOnly());
        QCOMPARE(f.me->contextMenuPolicy(), Qt::NoContextMenu);
        QCOMPARE(f.windowTitle(), m_strings.Main.CommandLineInfo);
    }

    void encoderNames_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("pos");
        QTest::addColumn<bool>("bold");
        // pos points into the encoder name: index 5 is the first letter after "-c:a ", and 7 in
        // "pcm_s24le" is its m.
        QTest::newRow("libmp3lame") << "-c:a libmp3lame -b:a 192k" << 5 << true;
        QTest::newRow("aac") << "-c:a aac" << 5 << true;
        QTest::newRow("pcm_s24le") << "-c:a pcm_s24le" << 7 << true;
        // Index 6 is the f of "flac" inside the quotes, so it is not bolded.
        QTest::newRow("inside quotes") << "-i \"x flac y\" z" << 6 << false;
        // Index 6 is the l in "myflacfile": a name inside a longer word does not count.
        QTest::newRow("part of a word") << "-i myflacfile" << 6 << false;
        // Index 8 is the l of ".flac", so an extension does not count either.
        QTest::newRow("file extension") << "-f out.flac" << 8 << false;
    }
    void encoderNames()
    {
        QFETCH(QString, line);
        QFETCH(int, pos);
        QFETCH(bool, bold);
        TFormCmdLine f(nullptr, m_strings);
        f.SetMemoText("ffmpeg", line, "o");
        // Block 1 holds the options, because block 0 is the quoted program.
        QCOMPARE(formatAt(f.me, 1, pos).fontWeight() == QFont::Bold, bold);
    }

    void schemes()
    {
        TFormCmdLine f(nullptr, m_strings);
        f.SetMemoText("ffmpeg", "-c:a flac", "o");
        // Index 6 is the l of "flac", an encoder name, whose colour depends on the scheme.
        const QColor light = formatAt(f.me, 1, 6).foreground().color();
        // The text is not set again, so the highlighter recolours what is already in the box when
        // the scheme changes.
        f.SetStyleColors(true);
        QVERIFY(f.isDark());
        const QColor dark = formatAt(f.me, 1, 6).foreground().color();
        QVERIFY(light != dark);
        QVERIFY(dark.lightness() > light.lightness()); // light text on a dark style
    }

    void copyAll()
    {
        TFormCmdLine f(nullptr, m_strings);
        f.SetMemoText("ffmpeg", "-vn", "o.mp3");
        // copyAll puts the whole box on the clipboard, quotes and line breaks included.
        f.copyAll();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("\"ffmpeg\"\n-vn\n\"o.mp3\""));
    }
};

// Needs a full QApplication for the widgets and the clipboard.
QTEST_MAIN(TestCmdLineWindow)
#include "tst_windows_cmdline.moc"
