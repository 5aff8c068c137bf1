#pragma once

// Output names from tags: a pattern such as "<Artist>/<Album>/<Track> - <Title>" becomes
// a path below the output folder. Whatever the tags hold, the result stays below that
// folder: values cannot add folders, no part is "." or "..", and each part fits a name.

#include "core/media/MediaTags.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// What the placeholders stand for, for one entry.
struct TNameValues {
    QString FileName;     // the input's base name, without folder and extension
    TTagRecord Tags;
    int ChapterNo = -1;   // chapter or cue track number, -1 for a whole file
    QString ChapterTitle;
    int OutputFormat = -1;
    QDateTime Moment;     // for <TIMESTAMP>; the current time when not set
};

struct TNamePatternTexts {
    QString UnknownPlaceholder = QStringLiteral("Unknown placeholder in the file name pattern: %s");
};

class TNamePattern
{
public:
    TNamePattern() = default;
    explicit TNamePattern(const QString &pattern);

    // The placeholders, as written in suggestions and help.
    static QStringList placeholders();
    // Suggestions for the pattern box.
    static QStringList suggestions();

    QString text() const { return m_text; }
    // An empty pattern keeps the usual naming.
    bool isEmpty() const { return m_text.trimmed().isEmpty(); }
    bool isValid() const { return m_unknown.isEmpty(); }
    // The first "<...>" that is no placeholder, as written; empty when valid.
    QString unknownPlaceholder() const { return m_unknown; }
    QString errorText(const TNamePatternTexts &texts = {}) const;

    // The relative path ("folder/folder/name", no extension) for values. The name keeps
    // reservedBytes of its 255 bytes free for what the caller adds (extension, prefix,
    // suffix, a number that makes it unique). Empty only for an invalid pattern.
    QString expand(const TNameValues &values, int reservedBytes = 0) const;

private:
    struct Piece {
        int Placeholder = -1; // index into placeholders(), -1 for literal text
        QString Literal;
    };
    QString m_text;
    QString m_unknown;
    QList<QList<Piece>> m_parts; // split at "/"
};

// Longest bytes of a name part on this kind of file system.
constexpr int MaxNamePartBytes = 255;

// text cut to at most maxBytes of UTF-8, never inside a character.
QString CutToUtf8Bytes(const QString &text, int maxBytes);

// One folder or file name from free text: characters names cannot hold replaced as the
// naming replaces them (and control characters and line breaks by "_"), leading dots and
// trailing blanks and dots removed, cut to maxBytes. May come back empty.
QString SafeNamePart(const QString &text, int maxBytes = MaxNamePartBytes);
