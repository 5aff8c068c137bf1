/*
 * Checks AssignMnemonics, which returns each menu text with one ampersand placed before a letter
 * that no other text in the same menu uses, and doubles every ampersand meant literally. One
 * data-driven test covers one flat menu, another covers commands listed in several menus by index,
 * and a last one checks a long real menu for clashes. The rows show the rules: letters compare
 * without case, mnemonics already written in a text are kept and reserve their letter before any
 * free letter is handed out, and a text whose letters are all taken is left as it was.
 */
#include "gui/controls/ActionMaker.h"

#include <QtTest>

// Registers the nested list with the meta-type system, which QTest::addColumn and QFETCH need
// before it can be a column type.
Q_DECLARE_METATYPE(QList<QList<int>>)

class TestMnemonics : public QObject
{
    Q_OBJECT
private slots:
    void oneMenu_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("first letters") << QStringList{"File", "Help"} << QStringList{"&File", "&Help"};
        // "File" takes F; "File list" finds F taken and moves to its next letter, i; "Encoder" and
        // "Help" take their first letters.
        QTest::newRow("clash takes the next free letter")
            << QStringList{"File", "File list", "Encoder", "Help"}
            << QStringList{"&File", "F&ile list", "&Encoder", "&Help"};
        // Letters compare without case: "add" takes a, so the A of "Apply" counts as taken and p
        // is used; in "aAb" both a's are taken and b is left.
        QTest::newRow("case does not matter") << QStringList{"add", "Apply", "aAb"}
                                              << QStringList{"&add", "A&pply", "aA&b"};
        // Dots, spaces, digits and percent signs are passed over until the first letter, o and g
        // here.
        QTest::newRow("only letters") << QStringList{"... 10% off", "1-2-3 go"} << QStringList{"... 10% &off", "1-2-3 &go"};
        // Ф is taken by "Файл", so "Фильтр" gets и; Ä and ä count as one letter, so "ändern" moves
        // on to n.
        QTest::newRow("non-ASCII letters")
            << QStringList{"Файл", "Фильтр", "Ändern", "ändern", "über"}
            << QStringList{"&Файл", "Ф&ильтр", "&Ändern", "ä&ndern", "&über"};
        // E&xport reserves x before "Exit" gets E, so "Extra" skips E and x and lands on t.
        QTest::newRow("a kept mnemonic reserves its letter")
            << QStringList{"Exit", "E&xport", "Extra"} << QStringList{"&Exit", "E&xport", "Ex&tra"};
        // The reservation is made before any free letter is given out, so "Open", though listed
        // first, loses O and takes p.
        QTest::newRow("a kept mnemonic wins over an earlier text")
            << QStringList{"Open", "&Options"} << QStringList{"O&pen", "&Options"};
        // Written mnemonics are kept even when two of them share S; only the text without one has
        // to avoid S and takes i.
        QTest::newRow("kept as written, even twice") << QStringList{"&Save", "&Skip", "Size"}
                                                     << QStringList{"&Save", "&Skip", "S&ize"};
        // A mnemonic on a digit reserves only that digit, so S stays free for "Start".
        QTest::newRow("mnemonic on a digit") << QStringList{"Start from &10%", "Start"}
                                             << QStringList{"Start from &10%", "&Start"};
        // An ampersand followed by a space or by nothing is literal and comes back doubled, and
        // each text still gets a first-letter mnemonic.
        QTest::newRow("literal ampersand doubled")
            << QStringList{"Tom & Jerry", "Save & close", "A&"}
            << QStringList{"&Tom && Jerry", "&Save && close", "&A&&"};
        // A doubled ampersand is not a mnemonic and reserves nothing: "R&&B" takes R, so "Rock &&
        // roll" takes o.
        QTest::newRow("doubled ampersand stays literal")
            << QStringList{"R&&B", "Rock && roll"} << QStringList{"&R&&B", "R&ock && roll"};
        // The written mnemonic on L is kept, the lone ampersand before the space is doubled, and
        // "List" moves to i.
        QTest::newRow("mnemonic beside a literal") << QStringList{"&Load & save", "List"}
                                                   << QStringList{"&Load && save", "L&ist"};
        // After "ab" takes a and "ba" takes b, the second "ab" and "a-b" have no free letter and
        // come back unchanged.
        QTest::newRow("all letters used")
            << QStringList{"ab", "ba", "ab", "a-b"} << QStringList{"&ab", "&ba", "ab", "a-b"};
        QTest::newRow("no letters") << QStringList{"123", "...", ""} << QStringList{"123", "...", ""};
        // Equal texts are still separate entries and must get different letters.
        QTest::newRow("same text twice") << QStringList{"Play", "Play"} << QStringList{"&Play", "P&lay"};
    }
    void oneMenu()
    {
        QFETCH(QStringList, texts);
        QFETCH(QStringList, expected);
        // The overload with texts alone treats all of them as one menu.
        QCOMPARE(AssignMnemonics(texts), expected);
    }

    // Commands shown by several menus get a letter free in each of them.
    void sharedCommands_data()
    {
        QTest::addColumn<QStringList>("texts");
        // Each inner list is one menu, given as indices into texts.
        QTest::addColumn<QList<QList<int>>>("menus");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("separate menus reuse letters")
            << QStringList{"Convert", "Check all"} << QList<QList<int>>{{0}, {1}}
            << QStringList{"&Convert", "&Check all"};
        // Menu 0 runs first: Convert takes C and Clear, finding C taken, takes l; in menu 1 the
        // shared Convert still holds C, so "Check all" takes h.
        QTest::newRow("a shared command avoids both menus' letters")
            << QStringList{"Convert", "Check all", "Clear"} << QList<QList<int>>{{0, 2}, {1, 0}}
            << QStringList{"&Convert", "C&heck all", "C&lear"};
        // Menus are handled in list order and a command keeps the letter it was first given: No
        // takes N and Name takes a; Columns then takes C, and the repeated menu changes nothing.
        QTest::newRow("menus in order, each command once")
            << QStringList{"Columns", "No", "Name"} << QList<QList<int>>{{1, 2}, {0}, {1, 2}}
            << QStringList{"&Columns", "&No", "N&ame"};
        // Text 1 is in no menu, so it gets no mnemonic, only its literal ampersand doubled.
        QTest::newRow("in no menu: only escaped") << QStringList{"Open", "Tom & Jerry"} << QList<QList<int>>{{0}}
                                                  << QStringList{"&Open", "Tom && Jerry"};
        // Index 5 is past the end and -1 is below zero, so both are ignored without failing.
        QTest::newRow("indices out of range are skipped")
            << QStringList{"Open"} << QList<QList<int>>{{0, 5, -1}} << QStringList{"&Open"};
    }
    void sharedCommands()
    {
        QFETCH(QStringList, texts);
        QFETCH(QList<QList<int>>, menus);
        QFETCH(QStringList, expected);
        QCOMPARE(AssignMnemonics(texts, menus), expected);
    }

    // Whatever the texts, one menu never shows a letter twice unless its texts said so.
    void neverAClash()
    {
        const QStringList texts = {"Remove checked files from list", "Clear file list", "Check all",
                                   "Uncheck all files", "Invert selection", "Check selected files",
                                   "Uncheck selected files", "Renumber files ascending", "Load file list...",
                                   "Save file list...", "Show / hide file information", "Explore directory",
                                   "Show the system 'File Properties' dialog box...", "Columns"};
        // None of these texts contains an ampersand, so the first one found in an output is the
        // assigned mnemonic.
        const QStringList out = AssignMnemonics(texts);
        QSet<QChar> letters;
        for (int i = 0; i < texts.size(); ++i) {
            const int at = out.at(i).indexOf('&');
            // An output without an ampersand is allowed only when every letter of that text was
            // already used by an earlier entry.
            if (at < 0) { // every letter of it was taken
                QCOMPARE(out.at(i), texts.at(i));
                for (const QChar c : texts.at(i))
                    QVERIFY(!c.isLetter() || letters.contains(c.toLower()));
                continue;
            }
            // Taking the single ampersand out must give back the input exactly, so nothing else
            // was changed.
            QCOMPARE(QString(out.at(i)).remove(at, 1), texts.at(i));
            // The letter after the ampersand must be new in this menu, and the failing text is
            // printed when it is not.
            QVERIFY2(!letters.contains(out.at(i).at(at + 1).toLower()), qPrintable(out.at(i)));
            letters.insert(out.at(i).at(at + 1).toLower());
        }
    }
};

// The test creates no widgets, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestMnemonics)
#include "tst_mnemonics.moc"
