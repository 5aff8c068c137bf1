#pragma once

// The sixteen output formats. A format's number is its position in this table and is
// what settings, profiles and builders pass around.

#include <QString>

enum TFormatKind : quint8 { fkLossy = 1, fkLossless = 2, fkExtract = 4 };

struct TOutputFormat {
    int Number;
    const char *Column1;     // short name shown in the format list
    const char *Column2;     // description; empty for the extraction row (its text is localised)
    TFormatKind Kind;
    const char *FormatName;  // profiles and the <OutputFormat> placeholder
    const char *Encoder;     // FFmpeg encoder; empty where a setting decides (AAC, WAV)
    const char *Extension;   // empty where a setting or the source decides (Vorbis, extraction)
    const char *Page;        // page of encoder-specific settings
};

constexpr int OutputFormatCount = 16;

enum : int {
    ofMP3 = 0,
    ofOggVorbis = 1,
    ofM4A_AAC = 2,
    ofWMA = 3,
    ofOpus = 4,
    ofMKA_Opus = 5,
    ofCAF_Opus = 6,
    ofAC3 = 7,
    ofEAC3 = 8,
    ofADTS_AAC = 9,
    ofFLAC = 10,
    ofM4A_ALAC = 11,
    ofWavPack = 12,
    ofWAV = 13,
    ofAIFF = 14,
    ofExtract = 15
};

const TOutputFormat &OutputFormatInfo(int number); // number must be 0..15
bool IsValidOutputFormat(int number);
bool IsLossyFormat(int number);
bool IsAacFormat(int number);
bool IsOpusFormat(int number);

// Format name of a number, or def outside 0..15.
QString GetAudioCodecIniName(int number, const QString &def);
// Number of a format name, written loosely ("m4a-aac", "M4A AAC", "ogg" ...), or def.
int GetAudioCodecIndexByIniName(const QString &name, int def);
