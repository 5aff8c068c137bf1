#pragma once

// What the builders need to know about one row of the file list.

#include <QString>

struct TEncodingRow {
    QString FullFileName;   // the input file; for a chapter row the file the chapter belongs to
    bool IsChapter = false;
    int ChapterNo = -1;     // from 1
    QString ChapterTitle;
    int ChapterStartMs = -1;
    int ChapterEndMs = -1;
};
