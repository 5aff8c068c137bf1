#pragma once

// Writes global tags and the cover into a finished output with TagLib, in the way each
// format keeps them: ID3v2.4 for MP3 (TRCK, TPOS, TDRC, APIC), Vorbis comments and a
// PICTURE block for FLAC, Vorbis comments with METADATA_BLOCK_PICTURE for Ogg Vorbis and
// Opus, MP4 atoms with covr, APEv2 for WavPack. Meant for the temporary output, before
// it replaces the target, so a failure never touches a finished file.

#include "core/media/MediaTags.h"
#include "core/tags/CoverArt.h"

#include <QString>

enum TTagWriteStatus {
    twsWritten,     // tags (and cover) are in the file
    twsNoTags,      // the format holds no tags (ADTS AAC, AC3, E-AC3): say so once
    twsNotHandled,  // TagLib does not know the format; what FFmpeg wrote stays
    twsFailed,      // the file could not be read or saved
};

struct TTagWriteResult {
    TTagWriteStatus Status = twsNotHandled;
    QString Error;
};

struct TTagTexts {
    QString NoTags = QStringLiteral("The output format holds no tags: tags and cover art are not carried over.");
    QString WriteFailed = QStringLiteral("Couldn't write the tags into \"%s\".");
};

// The lower-case extension of a format without tags: "aac", "ac3", "eac3".
bool FormatHoldsTags(const QString &extension);

// Writes tags and, when not empty, cover into file. Fields left empty (-1 for numbers)
// keep what the file holds; a cover replaces the file's pictures. formatExt overrides
// the extension of file (without dot) when the name does not carry the real one.
TTagWriteResult WriteTags(const QString &file, const TTagRecord &tags, const TCoverArt &cover,
                          const QString &formatExt = QString(), const TTagTexts &texts = {});
