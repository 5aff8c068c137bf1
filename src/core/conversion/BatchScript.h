#pragma once

// The commands of a batch as a file to run later: the Windows batch text (CR LF, UTF-8
// without a byte-order mark, "chcp 65001", "%ffmpeg% " + the displayed arguments), or
// a POSIX shell script built from the argument vectors the engine runs, one command per
// line (so GNU parallel can take the lines as they are), every argument quoted for sh.

#include <QByteArray>
#include <QString>
#include <QStringList>

class TBatchScript
{
public:
    // A name ending in ".bat" (any letter case) gets the Windows text.
    static bool isWindowsBatchName(const QString &fileName);
    // text in single quotes, with every ' written as '\''.
    static QString shellQuote(const QString &text);
    // "///////////////////////////////// file N /////////////////////////////////"
    static QString fileBanner(int fileNo);

    explicit TBatchScript(const QString &ffmpegPath = QString()) : m_ffmpeg(ffmpegPath) {}
    void setFFmpeg(const QString &ffmpegPath) { m_ffmpeg = ffmpegPath; }

    // The comment of a file's block: made when the file reached its command.
    void addFileComment(int fileNo);
    // The command: displayed text for the Windows file, argument vector for sh.
    void addCommand(const QString &paramsOnePass, const QStringList &args);
    void clear() { m_blocks.clear(); }
    int commandCount() const;

    QByteArray windowsText() const;
    QByteArray shText() const;

    // The text the name asks for, written atomically; the sh script made executable (0755).
    bool write(const QString &fileName, QString *error = nullptr) const;

private:
    struct Block {
        bool isComment = false;
        int fileNo = 0;
        QString text;
        QStringList args;
    };
    QString m_ffmpeg;
    QList<Block> m_blocks;
};
