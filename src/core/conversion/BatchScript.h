#pragma once

// The commands of a batch as a file to run later: the Windows batch text (CR LF, UTF-8
// without a byte-order mark, "chcp 65001", "%ffmpeg% " + the displayed arguments), or
// a POSIX shell script built from the argument vectors the engine runs. In the shell
// script every command is one physical line that stands alone (no variables or
// functions shared with other lines, line breaks in names made inside the line), so
// GNU parallel, xargs or a cluster scheduler can run the lines one by one.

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
    // One sh word that gives back text exactly, on one physical line: line feeds and
    // carriage returns come from the variables the line's prelude sets.
    static QString shellWord(const QString &text);
    // "///////////////////////////////// file N /////////////////////////////////"
    static QString fileBanner(int fileNo);
    // True when the file begins as a script this program writes (either kind).
    static bool isOwnScript(const QString &fileName);
    // Whether a script may be written to fileName: never over one of inputs (by
    // identity, so another name of an input counts), never over an existing file that
    // is not an empty file or a script this program wrote. why gets the reason.
    static bool mayWriteTo(const QString &fileName, const QStringList &inputs, QString *why = nullptr);

    explicit TBatchScript(const QString &ffmpegPath = QString()) : m_ffmpeg(ffmpegPath) {}
    void setFFmpeg(const QString &ffmpegPath) { m_ffmpeg = ffmpegPath; }

    // The comment of a file's block: made when the file reached its command.
    void addFileComment(int fileNo);
    // The command: displayed text for the Windows file, argument vector for sh (every
    // argument after "-i" is an input, the last one the output).
    void addCommand(const QString &paramsOnePass, const QStringList &args);
    void clear() { m_blocks.clear(); }
    int commandCount() const;
    // The input files the commands read.
    QStringList inputs() const;

    QByteArray windowsText() const;
    QByteArray shText() const;
    // The line of one command in the sh script.
    QString shLine(const QStringList &args) const;

    // The text the name asks for, written atomically; the sh script made executable
    // (0755). Refused, with nothing written, where mayWriteTo() says no.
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
