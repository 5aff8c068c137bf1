#pragma once

// A read-only hexadecimal view of a file of any size: offset, hex and text areas, read
// page by page as the view scrolls, so a huge file opens at once and memory stays small.
// A file that cannot be read (any more) shows a message instead of bytes.

#include <QAbstractScrollArea>
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>

class THexView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    static constexpr int BytesPerLine = 16;
    static constexpr qint64 PageSize = 65536;
    static constexpr int MaxCachedPages = 8;

    explicit THexView(QWidget *parent = nullptr);

    // False (and the unreadable message shown) when the file cannot be opened.
    bool setFile(const QString &fileName);
    void clear();
    QString fileName() const { return m_fileName; }
    qint64 fileSize() const { return m_size; }

    // Shown in place of the bytes when reading fails.
    void setUnreadableText(const QString &text);
    // The headings of the three areas.
    void setAreaHeadings(const QString &offset, const QString &hex, const QString &text);
    // The message shown now; empty while bytes are shown.
    QString message() const { return m_message; }

    qint64 cursorOffset() const { return m_cursor; }
    void setCursorOffset(qint64 offset);

    // One line as drawn: offset, hex bytes and text; empty past the end or on a read error.
    QString lineText(qint64 line);
    qint64 lineCount() const;
    qint64 topLine() const;
    // Bytes held in the page cache (bounded by MaxCachedPages pages).
    qint64 cachedBytes() const;

Q_SIGNALS:
    void cursorMoved(qint64 offset);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    // The bytes of [offset, offset + count) from the cache or the file; fewer at the
    // end of the file; an empty array (and the message set) when the file fails.
    QByteArray bytesAt(qint64 offset, int count);
    const QByteArray *page(qint64 index);
    void fail();
    void updateScrollBars();
    int visibleLines() const;
    int lineHeight() const;
    int charWidth() const;
    int offsetDigits() const;
    void ensureCursorVisible();

    QString m_fileName;
    QFile m_file;
    qint64 m_size = 0;
    qint64 m_cursor = 0;
    qint64 m_linesPerStep = 1; // huge files: one scroll step covers several lines
    QList<QPair<qint64, QByteArray>> m_pages; // most recent first
    QString m_unreadableText = QStringLiteral("The file cannot be read.");
    QString m_message;
    QString m_headings[3] = {QStringLiteral("Offset"), QStringLiteral("Hex Area"), QStringLiteral("Text Area")};
};
