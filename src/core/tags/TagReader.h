#pragma once

// What TagLib reads from an input: its attached picture and an embedded cue sheet.

#include "core/media/CueSheet.h"
#include "core/tags/CoverArt.h"

#include <QList>
#include <QString>

// The input's attached picture, the front cover when it has several; empty when none
// (or when TagLib does not know the format).
TCoverArt ReadEmbeddedCover(const QString &file);

// The text of a cue sheet embedded in file (a FLAC's or WavPack's CUESHEET tag), or empty.
QString ReadEmbeddedCueSheetText(const QString &file);

// The tracks of the cue sheet embedded in file, all cut from file itself; empty when it
// carries no sheet with tracks.
QList<TCueEntry> ReadEmbeddedCueSheet(const QString &file, const TCueTexts &texts = {});
