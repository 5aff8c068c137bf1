#pragma once

// Reads one field of a TVideoFileInfo by a short path, so analysis tests can list their
// expectations as data: "Duration", "V0.Width", "A1.StreamIndex", "S2.Str1", "C0.Title".

#include "core/media/MediaRecords.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// Invalid QVariant for an unknown path.
QVariant fileInfoField(const TVideoFileInfo &info, const QString &path);

// Checks "path=value" expectations; numbers compare as numbers (doubles within 1e-6
// relative). Returns the mismatches, one text each.
QStringList fileInfoMismatches(const TVideoFileInfo &info, const QStringList &expectations);
