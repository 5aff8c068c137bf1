/*
 * A fixed table of output formats indexed by number, with checks and lookups over it. Each row's
 * Number equals its index and its of* constant, and the functions index formats[] directly once
 * IsValidOutputFormat passes. GetAudioCodecIniName reads a row's FormatName;
 * GetAudioCodecIndexByIniName maps loose spellings back to numbers through its own hash.
 */
#include "core/encoding/OutputFormats.h"

#include <QHash>

// Rows must stay in of* order. The two "M4A" rows share their short name and differ by FormatName
// and encoder.
static const TOutputFormat formats[OutputFormatCount] = {
    {0, "MP3", "MPEG-1 Layer 3", fkLossy, "MP3", "libmp3lame", "mp3", "MP3"},
    {1, "Ogg", "Vorbis", fkLossy, "Ogg-Vorbis", "libvorbis", "", "OGG"},
    {2, "M4A", "AAC", fkLossy, "M4A-AAC", "", "m4a", "AAC"},
    {3, "WMA", "Windows Media Audio", fkLossy, "WMA", "wmav2", "wma", "NONE"},
    {4, "OPUS", "Opus audio, Ogg container", fkLossy, "Opus", "libopus", "opus", "OPUS"},
    {5, "MKA", "Opus audio, MKA container", fkLossy, "MKA-Opus", "libopus", "mka", "OPUS"},
    {6, "CAF", "Opus audio, Core Audio Format container", fkLossy, "CAF-Opus", "libopus", "caf", "OPUS"},
    {7, "AC3", "Dolby AC-3 ATSC A/52A", fkLossy, "AC3", "ac3", "ac3", "NONE"},
    {8, "E-AC3", "Enhanced AC3", fkLossy, "E-AC3", "eac3", "eac3", "NONE"},
    {9, "AAC", "ADTS", fkLossy, "ADTS-AAC", "", "aac", "AAC"},
    {10, "FLAC", "Free Lossless Audio Codec", fkLossless, "FLAC", "flac", "flac", "FLAC"},
    {11, "M4A", "ALAC (Apple Lossless Audio Codec)", fkLossless, "M4A-ALAC", "alac", "m4a", "ALAC"},
    {12, "WV", "WavPack (lossless)", fkLossless, "WavPack", "wavpack", "wv", "WAVPACK"},
    {13, "WAV", "WaveForm Audio", fkLossless, "WAV", "", "wav", "WAV"},
    {14, "AIFF", "PCM 16-bit Big endian", fkLossless, "AIFF", "pcm_s16be", "aiff", "NONE"},
    {15, "", "", fkExtract, "EXTRACT", "copy", "", "EXTRACT"},
};

bool IsValidOutputFormat(int number)
{
    return number >= 0 && number < OutputFormatCount;
}

const TOutputFormat &OutputFormatInfo(int number)
{
    Q_ASSERT(IsValidOutputFormat(number));
    // Debug builds stop on a bad number; otherwise it is clamped, so -1 gives the MP3 row and 99
    // the extraction row.
    return formats[qBound(0, number, OutputFormatCount - 1)];
}

bool IsLossyFormat(int number)
{
    return IsValidOutputFormat(number) && formats[number].Kind == fkLossy;
}

bool IsAacFormat(int number)
{
    // Plain comparisons with in-range constants, so no validity check is needed here or in
    // IsOpusFormat.
    return number == ofM4A_AAC || number == ofADTS_AAC;
}

bool IsOpusFormat(int number)
{
    return number == ofOpus || number == ofMKA_Opus || number == ofCAF_Opus;
}

QString GetAudioCodecIniName(int number, const QString &def)
{
    return IsValidOutputFormat(number) ? QString::fromLatin1(formats[number].FormatName) : def;
}

int GetAudioCodecIndexByIniName(const QString &name, int def)
{
    // Every FormatName, normalised as below, is a key here ("Ogg-Vorbis" to "OGGVORBIS",
    // "M4A-ALAC" to "M4AALAC"), so GetAudioCodecIniName output always maps back to its number.
    // Bare "M4A" means AAC (2), and "AAC" means ADTS (9).
    static const QHash<QString, int> byName = {
        {QStringLiteral("MP3"), 0},      {QStringLiteral("OGGVORBIS"), 1}, {QStringLiteral("OGG"), 1},
        {QStringLiteral("VORBIS"), 1},   {QStringLiteral("M4AAAC"), 2},    {QStringLiteral("M4A"), 2},
        {QStringLiteral("WMA"), 3},      {QStringLiteral("OPUS"), 4},      {QStringLiteral("MKAOPUS"), 5},
        {QStringLiteral("CAFOPUS"), 6},  {QStringLiteral("AC3"), 7},       {QStringLiteral("EAC3"), 8},
        {QStringLiteral("ADTSAAC"), 9},  {QStringLiteral("AAC"), 9},       {QStringLiteral("FLAC"), 10},
        {QStringLiteral("ALAC"), 11},    {QStringLiteral("M4AALAC"), 11},  {QStringLiteral("WAVPACK"), 12},
        {QStringLiteral("WV"), 12},      {QStringLiteral("PCM"), 13},      {QStringLiteral("WAV"), 13},
        {QStringLiteral("AIFF"), 14},    {QStringLiteral("EXTRACT"), 15},
    };
    // "m4a aac" becomes "M4AAAC", giving 2; underscores are not removed, so "M4A_AAC" gives def.
    QString key = name.toUpper();
    key.remove(QLatin1Char(' '));
    key.remove(QLatin1Char('.'));
    key.remove(QLatin1Char('-'));
    return byName.value(key, def);
}
