#pragma once

// The MediaInfo library, loaded at run time through its C interface, and the two readers
// built on it: chosen values into a TVideoFileInfo, and the full reports for display.

#include "core/media/MediaRecords.h"

#include <QList>
#include <QPair>
#include <QString>

#include <cstddef>

// One loaded library. A library that does not load or lacks an entry point is not valid.
class TMediaInfoLib
{
public:
    enum StreamKind { General = 0, Video = 1, Audio = 2, Text = 3, Other = 4, Image = 5, Menu = 6 };

    // The process-wide binding for path, loaded on first use and kept until the end.
    // Null when the library is absent or unusable.
    static TMediaInfoLib *get(const QString &path);

    void *New() const;
    void Delete(void *h) const;
    bool Open(void *h, const QString &fileName) const;
    void Close(void *h) const;
    QString Inform(void *h) const;
    // Parameter by name, information kind "text", search kind "name".
    QString Get(void *h, int streamKind, int streamNumber, const QString &parameter) const;
    QString Option(void *h, const QString &option, const QString &value) const;

    using NewFn = void *(*)();
    using DeleteFn = void (*)(void *);
    using OpenFn = size_t (*)(void *, const wchar_t *);
    using CloseFn = void (*)(void *);
    using InformFn = const wchar_t *(*)(void *, size_t);
    using GetIFn = const wchar_t *(*)(void *, int, size_t, size_t, int);
    using GetFn = const wchar_t *(*)(void *, int, size_t, const wchar_t *, int, int);
    using OptionFn = const wchar_t *(*)(void *, const wchar_t *, const wchar_t *);
    using StateGetFn = size_t (*)(void *);
    using CountGetFn = size_t (*)(void *, int, size_t);

private:
    TMediaInfoLib() = default;
    bool load(const QString &path);

    NewFn m_new = nullptr;
    DeleteFn m_delete = nullptr;
    OpenFn m_open = nullptr;
    CloseFn m_close = nullptr;
    InformFn m_inform = nullptr;
    GetIFn m_getI = nullptr;
    GetFn m_get = nullptr;
    OptionFn m_option = nullptr;
    StateGetFn m_stateGet = nullptr;
    CountGetFn m_countGet = nullptr;
};

// True when the library at path loads and has every entry point used.
bool MediaInfoLibraryValid(const QString &path);

// Adds what the library reports about fileName to info (info is not cleared; values the
// library does not give keep their contents). False when nothing was read.
bool GetFileInfo_MediaInfo(const QString &fileName, const QString &mediaInfoDll, TVideoFileInfo &info);

// The rules applied to the library's texts, for callers and tests.
namespace MediaInfoText {
// Integer within 32 bits (decimal, optionally signed); false otherwise.
bool toInt(const QString &s, int &value);
// Integer within 64 bits.
bool toInt64(const QString &s, qint64 &value);
// A number with "." or "," as the decimal sign.
bool toDouble(const QString &s, double &value);
// "BitRate", which may hold two values as "a / b": their average; false when unreadable.
bool parseBitrate(const QString &s, int &bitsPerSecond);
// The audio bitrate in kbit/s from "BitRate" and "BitRate_Mode", starting from current:
// thousands cut off, an odd constant rate made even, never negative.
int audioBitrateKbps(const QString &bitRate, const QString &mode, int current);
// "StreamSize/String" such as "4.27 MiB (95%)": the size text with KB/MB/GB units and the share.
void parseStreamSizeText(const QString &s, QString &sizeStr, int &percent);
}

using TMediaInfoSection = QList<QPair<QString, QString>>;
using TMediaInfoSectionList = QList<TMediaInfoSection>;

// The library's full reports of one file, read at construction.
class TMediaInfo
{
public:
    TMediaInfo(const QString &dll, const QString &mediaFile, bool readCompleteInfo);

    bool Valid() const { return m_valid; }
    QString FullTextReport() const { return m_fullTextReport; }
    QString FullJsonReport() const { return m_fullJsonReport; }
    QString MediaFile() const { return m_mediaFile; }
    bool ReadCompleteInfo() const { return m_readCompleteInfo; }

    const TMediaInfoSectionList &TextGeneralList() const { return m_textGeneralList; }
    const TMediaInfoSectionList &TextVideoList() const { return m_textVideoList; }
    const TMediaInfoSectionList &TextAudioList() const { return m_textAudioList; }
    const TMediaInfoSectionList &TextTextList() const { return m_textTextList; }
    const TMediaInfoSectionList &TextMenuList() const { return m_textMenuList; }
    const TMediaInfoSectionList &TextImageList() const { return m_textImageList; }
    const TMediaInfoSectionList &TextOtherList() const { return m_textOtherList; }

    QString AsHtml(bool dark) const;

    // Splits a text report into the section lists (used by the constructor).
    void ParseTextReport(const QString &report);
    // Re-indents a JSON report; text that is not JSON comes back unchanged.
    static QString FormatJson(const QString &json);

private:
    QString m_dll;
    QString m_mediaFile;
    bool m_readCompleteInfo = false;
    bool m_valid = false;
    QString m_fullTextReport;
    QString m_fullJsonReport;
    TMediaInfoSectionList m_textGeneralList;
    TMediaInfoSectionList m_textVideoList;
    TMediaInfoSectionList m_textAudioList;
    TMediaInfoSectionList m_textTextList;
    TMediaInfoSectionList m_textMenuList;
    TMediaInfoSectionList m_textImageList;
    TMediaInfoSectionList m_textOtherList;
};
