#pragma once

// Writes ReplayGain 2.0 tags into a finished file with TagLib, in its format's own
// convention: ID3v2 TXXX frames (MP3), Vorbis comments (FLAC, Ogg Vorbis), R128 gains
// in Opus comments, APEv2 items (WavPack), MP4 freeform atoms
// "----:com.apple.iTunes:REPLAYGAIN_..." (M4A AAC and ALAC), ASF attributes (WMA).
// The file is changed in place: callers pass the temporary output before it replaces
// the target, never a file the user already has.

#include "core/loudness/LoudnessTexts.h"
#include "core/loudness/ReplayGain.h"

#include <QString>

enum class TReplayGainTagStyle { None, Id3v2, Xiph, Opus, Ape, Mp4, Asf };

// By the file name's extension (temporary outputs keep theirs): ADTS AAC, AC3, E-AC3,
// WAV, AIFF (and Matroska and CAF, which TagLib cannot write) give None.
TReplayGainTagStyle ReplayGainTagStyleOf(const QString &fileName);

struct TTagWriteResult {
    enum Status { Written, NoTagsInFormat, Failed };
    Status status = Failed;
    QString Text; // for the log: why nothing was written
    bool ok() const { return status == Written; }
};

// Sets the track pair when v has track values and the album pair when it has album
// values; the pairs it has no values for are removed, so stale tags copied from a
// source (or album tags when only track tags are wanted) do not survive.
TTagWriteResult WriteReplayGainTags(const QString &fileName, const TReplayGainValues &v,
                                    const TLoudnessTexts &texts = {});
