/*
 * Every message the loudness measuring and ReplayGain tagging code reports is a plain QString
 * field here, so that code can take its texts as one value without depending on the string table.
 * LoudnessTextsFrom builds a filled copy from a TAppStrings. A default-constructed copy serves
 * callers that pass none, as WriteReplayGainTags' default argument does.
 */
#pragma once

// The loudness feature's texts, English by default (the string table's defaults); a
// front end fills them from its string table. "%s" places are filled with FormatMsg.

#include <QString>

// A declaration is enough here, because LoudnessTextsFrom takes the table by reference.
class TAppStrings;

struct TLoudnessTexts {
    QString BadMode = QStringLiteral("Unknown loudness mode \"%s\": use off, track or album.");
    QString BadReplayGainTags = QStringLiteral("Unknown ReplayGain tag mode \"%s\": use off, track or album.");
    QString BadTarget = QStringLiteral("The loudness target must be a number from -70 to -5 LUFS, not \"%s\".");
    QString BadTruePeak = QStringLiteral("The true-peak ceiling must be a number from -9 to 0 dBTP, not \"%s\".");
    // The first %s is the gain before it was lowered and the second the gain after it, both in dB.
    QString GainLowered = QStringLiteral(
        "Gain lowered from %s dB to %s dB so that the true peak stays at or below the ceiling.");
    QString Silence = QStringLiteral("Digital silence: no gain.");
    QString NotMeasurable = QStringLiteral("No loudness could be measured (shorter than 0.4 s or quieter than -70 LUFS): no gain.");
    QString MeasureFailed = QStringLiteral("The loudness could not be measured:\\n%s");
    QString Aborted = QStringLiteral("Aborted");
    // WriteReplayGainTags fills %s with the file's upper-cased suffix, e.g. "WAV".
    QString NoTagsInFormat = QStringLiteral("%s files hold no ReplayGain tags: none written.");
    // WriteReplayGainTags fills %s with the full file name, both when the file is not a writable
    // regular file and when the write itself fails.
    QString TagsNotWritten = QStringLiteral("The ReplayGain tags could not be written into %s");
    QString MeasuringPhase = QStringLiteral("Measuring loudness");
    QString GainApplied = QStringLiteral("Loudness %s LUFS: gain %s dB.");
    QString CopyRefused = QStringLiteral(
        "A stream copy (extraction or the same format) keeps the audio as it is: it cannot be normalised.");
    QString NoTagsInScript = QStringLiteral("A script writes no ReplayGain tags.");
    // The first %s names where the album is and the second how many of its files were measured.
    QString AlbumNotWhole = QStringLiteral(
        "No album gain tags for the album in %s: only %s of its files were converted and measured in this run, so "
        "they get track gain tags only.");
    QString ConvertedWithAlbum = QStringLiteral(
        "Up to date, but converted again with the rest of its album, so that the album gain comes from all of its files.");
};

// Builds the texts from the application's string table.
TLoudnessTexts LoudnessTextsFrom(const TAppStrings &strings);
