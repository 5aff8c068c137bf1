// The audio part of the FFmpeg command, the encoder names and the settings defaults.

#include "EncodingTestUtil.h"

#include "core/encoding/AudioParams.h"
#include "core/encoding/EncoderSettings.h"
#include "core/encoding/FFmpegEncoders.h"
#include "core/encoding/OutputFormats.h"
#include "core/media/AVFormatReader.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Qt Test runs each private slot below as one test, and for a slot with a matching "_data" slot it
// runs the test once per row that the "_data" slot adds. The cases check the audio argument
// builder, the codec-name helpers, stream mapping, settings defaults, parsing of ffmpeg's encoder
// list, the encoder cache and the output-format table.
class TestAudioParams : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void audioParams_data();
    void audioParams();
    void errorText();
    void filtersAppendToCallersChain();
    void codecNames_data();
    void codecNames();
    void mapParams_data();
    void mapParams();
    void defaults();
    void setDefaultPerPage();
    void encoderListParsing();
    void encoderCacheAsksOnce();
    void formatTable();
};

void TestAudioParams::audioParams_data()
{
    // In "settings" and "media", each "Key=value" pair is separated by ';'. The media keys carry a
    // 1-based stream number before the dot, such as "2.Index=5", so one row can describe several
    // source audio streams.
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("media");
    // The word the builder accepts as "automatic" in bitrate and sampling fields. Most rows use
    // "Auto", and the translation rows use "Automatisch" to show that the word comes from the
    // caller's texts.
    QTest::addColumn<QString>("autoWord");
    // Either the exact audio command text, or "ERROR" when a setting cannot be used. For error
    // rows the three job columns that follow are not checked.
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("bitrate");  // job.AudioBitrate
    QTest::addColumn<int>("sampling"); // job.AudioSampling
    QTest::addColumn<int>("channels"); // job.AudioChannels

    // In the job columns, -1 marks a field the command did not set. For example, vorbis rows have
    // no "-ac", so they expect channels -1, while mp3 rows without AudioChannels still get "-ac 2"
    // and expect 2.
    const QString a = QStringLiteral("Auto");
    // MP3
    QTest::newRow("mp3 cbr auto, source 150") << "OutputFormat=0" << "1.Bitrate=150" << a
                                              << "-vn -sn -c:a libmp3lame -b:a 160k -ac 2" << 160 << -1 << 2;
    // In this row the preset makes the command use "-q:a" instead of "-b:a". The job bitrate still
    // reads the default 128, so the preset path does not write its own rate into the job.
    QTest::newRow("mp3 preset -V 2") << "Mp3BitrateMode=2;Mp3Preset=3" << "" << a
                                     << "-vn -sn -c:a libmp3lame -q:a 2 -ac 2" << 128 << -1 << 2;
    QTest::newRow("mp3 preset insane") << "Mp3BitrateMode=2;Mp3Preset=0" << "" << a
                                       << "-vn -sn -c:a libmp3lame -b:a 320k -ac 2" << 128 << -1 << 2;
    // The CBR rows pin how a typed rate is rounded to a rate the encoder allows. 100 rises to 112,
    // 150 from the source rises to 160, 500 is capped at 320, and 5 is raised to 8.
    QTest::newRow("mp3 cbr typed 100 goes up the ladder") << "AudioBitrate=100" << "" << a
                                                          << "-vn -sn -c:a libmp3lame -b:a 112k -ac 2" << 112 << -1 << 2;
    QTest::newRow("mp3 cbr typed 500 capped") << "AudioBitrate=500" << "" << a
                                              << "-vn -sn -c:a libmp3lame -b:a 320k -ac 2" << 320 << -1 << 2;
    QTest::newRow("mp3 cbr typed 5 raised") << "AudioBitrate=5" << "" << a
                                            << "-vn -sn -c:a libmp3lame -b:a 8k -ac 2" << 8 << -1 << 2;
    // The surrounding blanks in " 192 " are trimmed before the number is read, so this is not an
    // error.
    QTest::newRow("mp3 cbr typed with blanks") << "AudioBitrate= 192 " << "" << a
                                               << "-vn -sn -c:a libmp3lame -b:a 192k -ac 2" << 192 << -1 << 2;
    // In ABR mode the typed rate is kept as it is (100 stays 100, not 112), and "-abr 1" is added
    // after it.
    QTest::newRow("mp3 abr typed 100 kept") << "Mp3BitrateMode=1;AudioBitrate=100" << "" << a
                                            << "-vn -sn -c:a libmp3lame -b:a 100k -abr 1 -ac 2" << 100 << -1 << 2;
    QTest::newRow("mp3 abr auto takes source") << "Mp3BitrateMode=1" << "1.Bitrate=150" << a
                                               << "-vn -sn -c:a libmp3lame -b:a 150k -abr 1 -ac 2" << 150 << -1 << 2;
    // When no bitrate is typed and the source gives none, 128 is used.
    QTest::newRow("mp3 cbr auto, unknown source") << "" << "" << a << "-vn -sn -c:a libmp3lame -b:a 128k -ac 2" << 128
                                                  << -1 << 2;
    // The option values pin how the settings map to flags. Mp3AlgoQuality 3 gives
    // compression_level 2, Mp3StereoMode 2 gives joint_stereo 1, and Mp3BitReservoir 2 gives
    // reservoir 0. Row 75 adds the other cases: mode 1 gives joint_stereo 0 and reservoir 1 gives
    // reservoir 1.
    QTest::newRow("mp3 every option")
        << "AudioBitrate=192;Mp3AlgoQuality=3;Mp3LowpassFilterEnabled=1;Mp3LowpassFilter=18000;Mp3StereoMode=2;"
           "Mp3BitReservoir=2"
        << "" << a
        << "-vn -sn -c:a libmp3lame -b:a 192k -compression_level 2 -cutoff 18000 -joint_stereo 1 -reservoir 0 -ac 2"
        << 192 << -1 << 2;
    QTest::newRow("mp3 l/r stereo, reservoir on") << "AudioBitrate=128;Mp3StereoMode=1;Mp3BitReservoir=1" << "" << a
                                                  << "-vn -sn -c:a libmp3lame -b:a 128k -joint_stereo 0 -reservoir 1 -ac 2"
                                                  << 128 << -1 << 2;
    // With one output channel the stereo-mode flag is left out completely.
    QTest::newRow("mp3 mono ignores the stereo mode") << "AudioChannels=1;Mp3StereoMode=1;AudioBitrate=128" << "" << a
                                                      << "-vn -sn -c:a libmp3lame -b:a 128k -ac 1" << 128 << -1 << 1;
    // A bitrate that is not a whole number fails. This holds in ABR mode too (1.5), and so does a
    // value too large for 32 bits.
    QTest::newRow("mp3 bitrate 12a") << "AudioBitrate=12a" << "" << a << "ERROR" << -1 << -1 << 2;
    QTest::newRow("mp3 abr bitrate 1.5") << "Mp3BitrateMode=1;AudioBitrate=1.5" << "" << a << "ERROR" << -1 << -1 << 2;
    QTest::newRow("bitrate beyond 32 bits") << "AudioBitrate=99999999999" << "" << a << "ERROR" << -1 << -1 << 2;
    // The sampling text is parsed even for lossless output and for stream copy, where it is never
    // written to the command.
    QTest::newRow("sampling 44k") << "OutputFormat=10;AudioSampling=44k" << "" << a << "ERROR" << -1 << -1 << -1;
    QTest::newRow("sampling checked for stream copy too") << "OutputFormat=15;AudioSampling=x" << "" << a << "ERROR"
                                                          << -1 << -1 << -1;
    // Lossless output never reads the bitrate text, so "xyz" does not cause an error here.
    QTest::newRow("lossless ignores the bitrate text") << "OutputFormat=10;AudioBitrate=xyz" << "1.Bits=16" << a
                                                       << "-vn -sn -c:a flac -sample_fmt s16" << -1 << -1 << -1;
    // The setting "automatisch" matches the auto word "Automatisch" although the case differs. The
    // source's 150 is then rounded up to 160.
    QTest::newRow("translated auto word") << "AudioBitrate=automatisch" << "1.Bitrate=150" << "Automatisch"
                                          << "-vn -sn -c:a libmp3lame -b:a 160k -ac 2" << 160 << -1 << 2;
    // Once a translated auto word is in use, the English "Auto" is just text that is not a number,
    // and it fails.
    QTest::newRow("english word with a translation is no number") << "AudioBitrate=Auto" << "" << "Automatisch"
                                                                  << "ERROR" << -1 << -1 << 2;

    // Vorbis
    QTest::newRow("vorbis 500 at 44100 stereo") << "OutputFormat=1;AudioBitrate=500" << "1.Rate=44100;1.Channels=2" << a
                                                << "-vn -sn -c:a libvorbis -b:a 480k" << 480 << -1 << -1;
    QTest::newRow("vorbis 500 at 8000 mono") << "OutputFormat=1;AudioBitrate=500" << "1.Rate=8000;1.Channels=1" << a
                                             << "-vn -sn -c:a libvorbis -b:a 42k" << 42 << -1 << -1;
    QTest::newRow("vorbis odd rate, flat 128") << "OutputFormat=1;AudioBitrate=320" << "1.Rate=96000;1.Channels=2" << a
                                               << "-vn -sn -c:a libvorbis -b:a 128k" << 128 << -1 << -1;
    // In min/max mode "-b:a" is the mean of the two limits: (96+256)/2 = 176 in row 103. When min
    // is above max, both limits become 112 and so does the mean. The job bitrate stays at 128 in
    // either case.
    QTest::newRow("vorbis min/max swapped") << "OutputFormat=1;OggBitrateMode=2;OggMinBitrate=320;OggMaxBitrate=112"
                                            << "" << a << "-vn -sn -c:a libvorbis -b:a 112k -minrate 112k -maxrate 112k"
                                            << 128 << -1 << -1;
    QTest::newRow("vorbis min/max") << "OutputFormat=1;OggBitrateMode=2;OggMinBitrate=96;OggMaxBitrate=256" << "" << a
                                    << "-vn -sn -c:a libvorbis -b:a 176k -minrate 96k -maxrate 256k" << 128 << -1 << -1;
    QTest::newRow("vorbis preset q -1 with lowpass")
        << "OutputFormat=1;OggBitrateMode=1;OggPreset=0;OggLowpassFilterEnabled=1;OggLowpassFilter=15000" << "" << a
        << "-vn -sn -c:a libvorbis -q:a -1 -cutoff 15000" << 128 << -1 << -1;

    // AAC
    QTest::newRow("aac ffmpeg 256") << "OutputFormat=2;AacEncoder=1;AudioBitrate=256" << "" << a
                                    << "-vn -sn -c:a aac -b:a 256k" << 256 << -1 << -1;
    // AacFFmpegQuality 19 is written as "-q:a 2.0", after the coder, cutoff and profile flags.
    QTest::newRow("aac ffmpeg quality and options")
        << "OutputFormat=2;AacEncoder=1;AudioBitrate=256;AacFFmpegQualityEnabled=1;AacFFmpegQuality=19;"
           "AacFFmpegEncodingMethod=1;AacFFmpegProfile=2;AacFFmpegLowpassFilterEnabled=1;AacFFmpegLowpassFilter=17000"
        << "" << a << "-vn -sn -c:a aac -aac_coder twoloop -cutoff 17000 -profile:a mpeg2_aac_low -q:a 2.0" << 256 << -1
        << -1;
    QTest::newRow("adts fdk vbr and options")
        << "OutputFormat=9;AacEncoder=0;AacFdkBitrateMode=1;AacFdkPreset=4;AacFdkProfile=3;"
           "AacFdkLowpassFilterEnabled=1;AacFdkLowpassFilter=15000"
        << "" << a << "-vn -sn -c:a libfdk_aac -vbr 5 -cutoff 15000 -profile:a aac_he_v2" << 128 << -1 << -1;
    // FDK CBR rounds an automatic source rate up in the same way as MP3: 100 becomes 112.
    QTest::newRow("fdk cbr auto, source 100") << "OutputFormat=2;AacEncoder=0" << "1.Bitrate=100" << a
                                              << "-vn -sn -c:a libfdk_aac -b:a 112k" << 112 << -1 << -1;

    // Opus
    QTest::newRow("opus 64 at 44100") << "OutputFormat=4;AudioBitrate=64;AudioSampling=44100" << "" << a
                                      << "-vn -sn -c:a libopus -b:a 64k -vbr on -ar 48000" << 64 << 48000 << -1;
    QTest::newRow("opus 7000 Hz") << "OutputFormat=4;AudioSampling=7000" << "" << a
                                  << "-vn -sn -c:a libopus -b:a 128k -vbr on -ar 8000" << 128 << 8000 << -1;
    QTest::newRow("opus 11025 Hz") << "OutputFormat=5;AudioSampling=11025" << "" << a
                                   << "-vn -sn -c:a libopus -b:a 128k -vbr on -ar 12000" << 128 << 12000 << -1;
    QTest::newRow("opus 16000 Hz") << "OutputFormat=4;AudioSampling=16000" << "" << a
                                   << "-vn -sn -c:a libopus -b:a 128k -vbr on -ar 16000" << 128 << 16000 << -1;
    QTest::newRow("opus 22050 Hz") << "OutputFormat=4;AudioSampling=22050" << "" << a
                                   << "-vn -sn -c:a libopus -b:a 128k -vbr on -ar 24000" << 128 << 24000 << -1;
    QTest::newRow("opus 32000 Hz") << "OutputFormat=4;AudioSampling=32000" << "" << a
                                   << "-vn -sn -c:a libopus -b:a 128k -vbr on -ar 48000" << 128 << 48000 << -1;
    QTest::newRow("other formats keep 22050 Hz") << "OutputFormat=7;AudioSampling=22050" << "" << a
                                                 << "-vn -sn -c:a ac3 -b:a 128k -ar 22050" << 128 << 22050 << -1;
    // Several opus settings are written one lower than stored: complexity 11 gives 10 and 1 gives
    // 0. The frame-duration setting 1 gives 2.5 ms and 6 gives 60 ms.
    QTest::newRow("opus every option")
        << "OutputFormat=5;AudioBitrate=96;OpusBitrateMode=2;OpusAlgoComplexity=11;OpusFrameDuration=1;"
           "OpusLowpassFilter=4;OpusTune=3;OpusPacketLossEnabled=1;OpusPacketLoss=10"
        << "" << a
        << "-vn -sn -c:a libopus -b:a 96k -vbr constrained -compression_level 10 -frame_duration 2.5 -cutoff 12000 "
           "-application lowdelay -packet_loss 10"
        << 96 << -1 << -1;
    QTest::newRow("opus cbr, 60 ms, voip") << "OutputFormat=4;AudioBitrate=32;OpusBitrateMode=0;OpusFrameDuration=6;"
                                              "OpusLowpassFilter=1;OpusTune=1;OpusAlgoComplexity=1"
                                           << "" << a
                                           << "-vn -sn -c:a libopus -b:a 32k -vbr off -compression_level 0 "
                                              "-frame_duration 60 -cutoff 4000 -application voip"
                                           << 32 << -1 << -1;
    // The opus cap scales with the source's channel count: 640 with two channels is capped at 512.
    // Without a channel count, row 154 falls back to 128.
    QTest::newRow("opus ceiling per source channel") << "OutputFormat=4;AudioBitrate=640" << "1.Channels=2" << a
                                                     << "-vn -sn -c:a libopus -b:a 512k -vbr on" << 512 << -1 << -1;
    QTest::newRow("opus ceiling without channels") << "OutputFormat=4;AudioBitrate=640" << "" << a
                                                   << "-vn -sn -c:a libopus -b:a 128k -vbr on" << 128 << -1 << -1;
    // For CAF opus, a request for six channels and an automatic channel setting both end up as
    // "-ac 2". Only mono is kept.
    QTest::newRow("caf opus with 6 channels") << "OutputFormat=6;AudioChannels=6;AudioBitrate=128" << "" << a
                                              << "-vn -sn -c:a libopus -b:a 128k -vbr on -ac 2" << 128 << -1 << 2;
    QTest::newRow("caf opus auto channels") << "OutputFormat=6;AudioBitrate=128" << "" << a
                                            << "-vn -sn -c:a libopus -b:a 128k -vbr on -ac 2" << 128 << -1 << 2;
    QTest::newRow("caf opus mono") << "OutputFormat=6;AudioChannels=1;AudioBitrate=128" << "" << a
                                   << "-vn -sn -c:a libopus -b:a 128k -vbr on -ac 1" << 128 << -1 << 1;

    // WMA, AC3, E-AC3
    QTest::newRow("wma ceiling and stereo") << "OutputFormat=3;AudioBitrate=448" << "" << a
                                            << "-vn -sn -c:a wmav2 -b:a 320k -ac 2" << 320 << -1 << 2;
    QTest::newRow("ac3 source 384") << "OutputFormat=7" << "1.Bitrate=384" << a << "-vn -sn -c:a ac3 -b:a 384k" << 384
                                    << -1 << -1;
    // A source above the E-AC3 range is held at 1472. The AC3 rows pin low sources: 5 gives 8 and
    // 20 gives 32.
    QTest::newRow("eac3 source above the ladder") << "OutputFormat=8" << "1.Bitrate=2000" << a
                                                  << "-vn -sn -c:a eac3 -b:a 1472k" << 1472 << -1 << -1;
    QTest::newRow("ac3 source 5") << "OutputFormat=7" << "1.Bitrate=5" << a << "-vn -sn -c:a ac3 -b:a 8k" << 8 << -1
                                  << -1;
    QTest::newRow("ac3 source 20") << "OutputFormat=7" << "1.Bitrate=20" << a << "-vn -sn -c:a ac3 -b:a 32k" << 32 << -1
                                   << -1;

    // Filters, stream copy, tracks
    QTest::newRow("volume 150 with SoX") << "Volume=150;AudioResampler=1" << "" << a
                                         << "-vn -sn -c:a libmp3lame -b:a 128k -ac 2 -filter:a "
                                            "\"volume=1.50,aresample=resampler=soxr\""
                                         << 128 << -1 << 2;
    QTest::newRow("volume 5") << "OutputFormat=10;Volume=5" << "1.Bits=16" << a
                              << "-vn -sn -c:a flac -sample_fmt s16 -filter:a \"volume=0.05\"" << -1 << -1 << -1;
    // Stream copy writes only the codec and the map, yet the job still records the requested 44100
    // Hz and two channels.
    QTest::newRow("stream copy drops everything but the map")
        << "OutputFormat=15;Volume=150;AudioTrackNo=2;AudioResampler=1;AudioSampling=44100;AudioChannels=2"
        << "1.Index=1;2.Index=3" << a << "-vn -sn -c:a copy -map 0:3" << -1 << 44100 << 2;
    // A track number past the listed streams adds no "-map", and the bitrate falls back to the
    // default.
    QTest::newRow("track beyond the streams") << "AudioTrackNo=3" << "1.Index=1;2.Index=2" << a
                                              << "-vn -sn -c:a libmp3lame -b:a 128k -ac 2" << 128 << -1 << 2;
    // The chosen track decides both which stream's bitrate is used (256, not the first stream's
    // 64) and the stream index given to "-map".
    QTest::newRow("track chooses the source stream") << "AudioTrackNo=2" << "1.Bitrate=64;2.Bitrate=256;2.Index=5" << a
                                                     << "-vn -sn -c:a libmp3lame -b:a 256k -ac 2 -map 0:5" << 256 << -1
                                                     << 2;

    // Lossless
    QTest::newRow("flac auto depth, 24-bit source") << "OutputFormat=10" << "1.Bits=24" << a
                                                    << "-vn -sn -c:a flac -sample_fmt s32" << -1 << -1 << -1;
    // FlacBitDepth 1 forces s16 over a 24-bit source. Compression level 13 becomes 12, and
    // partition orders 0 and 9 become -1 and 8, so these settings are written one lower than
    // stored.
    QTest::newRow("flac every option")
        << "OutputFormat=10;FlacBitDepth=1;FlacCompressionLevel=13;FlacChannelModeEnabled=1;FlacChannelMode=4;"
           "FlacExactRice=1;FlacMultiDim=2;FlacLpcPrecision=15;FlacLpcType=4;FlacLpcPassesEnabled=1;FlacLpcPasses=5;"
           "FlacPredictionOrderMethod=6;FlacPredictionOrderEnabled=1;FlacPredictionOrderMin=11;"
           "FlacPredictionOrderMax=5;FlacPartitionOrderEnabled=1;FlacPartitionOrderMin=0;FlacPartitionOrderMax=9"
        << "1.Bits=24" << a
        << "-vn -sn -c:a flac -sample_fmt s16 -compression_level 12 -ch_mode mid_side -exact_rice_parameters 1 "
           "-multi_dim_quant 0 -lpc_coeff_precision 15 -lpc_type cholesky -lpc_passes 5 -prediction_order_method log "
           "-min_prediction_order 10 -max_prediction_order 4 -min_partition_order -1 -max_partition_order 8"
        << -1 << -1 << -1;
    QTest::newRow("flac 24-bit, level 0, estimation")
        << "OutputFormat=10;FlacBitDepth=2;FlacCompressionLevel=1;FlacPredictionOrderMethod=1;FlacExactRice=2;"
           "FlacMultiDim=1;FlacLpcType=1"
        << "" << a
        << "-vn -sn -c:a flac -sample_fmt s32 -compression_level 0 -exact_rice_parameters 0 -multi_dim_quant 1 "
           "-lpc_type none -prediction_order_method estimation"
        << -1 << -1 << -1;
    // LPC passes are written only with the cholesky LPC type. With levinson they are dropped even
    // though they are enabled.
    QTest::newRow("flac passes only with cholesky") << "OutputFormat=10;FlacLpcType=3;FlacLpcPassesEnabled=1"
                                                    << "1.Bits=16" << a
                                                    << "-vn -sn -c:a flac -sample_fmt s16 -lpc_type levinson" << -1
                                                    << -1 << -1;
    QTest::newRow("wavpack level 0") << "OutputFormat=12;WavPackCompressionLevel=0" << "" << a
                                     << "-vn -sn -c:a wavpack -compression_level 0" << -1 << -1 << -1;
    // WavPack stereo mode 1 gives joint_stereo on and mode 2 gives off. The default compression
    // level 1 is always written, and the automatic sample format follows the source depth (8 gives
    // u8p, 16 gives s16p, 24 gives s32p), with no flag for 32-bit.
    QTest::newRow("wavpack every option")
        << "OutputFormat=12;WavPackStereoMode=1;WavPackCompressionLevel=8;WavPackBlockSizeEnabled=1;"
           "WavPackBlockSize=4096;WavPackSampleFormat=4"
        << "1.Bits=16" << a << "-vn -sn -c:a wavpack -joint_stereo on -compression_level 8 -frame_size 4096 -sample_fmt fltp"
        << -1 << -1 << -1;
    QTest::newRow("wavpack l/r, auto 24-bit") << "OutputFormat=12;WavPackStereoMode=2" << "1.Bits=24" << a
                                              << "-vn -sn -c:a wavpack -joint_stereo off -compression_level 1 -sample_fmt s32p"
                                              << -1 << -1 << -1;
    QTest::newRow("wavpack auto 16-bit") << "OutputFormat=12" << "1.Bits=16" << a
                                         << "-vn -sn -c:a wavpack -compression_level 1 -sample_fmt s16p" << -1 << -1 << -1;
    QTest::newRow("wavpack auto 8-bit") << "OutputFormat=12" << "1.Bits=8" << a
                                        << "-vn -sn -c:a wavpack -compression_level 1 -sample_fmt u8p" << -1 << -1 << -1;
    QTest::newRow("wavpack auto 32-bit") << "OutputFormat=12" << "1.Bits=32" << a
                                         << "-vn -sn -c:a wavpack -compression_level 1" << -1 << -1 << -1;
    // ALAC picks a planar format from the source depth and leaves the flag out when the depth is
    // unknown. AlacSampleFormat 1 forces s16p over a 24-bit source.
    QTest::newRow("alac auto 16-bit") << "OutputFormat=11" << "1.Bits=16" << a << "-vn -sn -c:a alac -sample_fmt s16p"
                                      << -1 << -1 << -1;
    QTest::newRow("alac auto 24-bit") << "OutputFormat=11" << "1.Bits=24" << a << "-vn -sn -c:a alac -sample_fmt s32p"
                                      << -1 << -1 << -1;
    QTest::newRow("alac auto, depth unknown") << "OutputFormat=11" << "" << a << "-vn -sn -c:a alac" << -1 << -1 << -1;
    QTest::newRow("alac 16-bit chosen") << "OutputFormat=11;AlacSampleFormat=1" << "1.Bits=24" << a
                                        << "-vn -sn -c:a alac -sample_fmt s16p" << -1 << -1 << -1;
    // For WAV the automatic codec and any codec row outside the list both give pcm_s16le.
    QTest::newRow("wav auto") << "OutputFormat=13" << "" << a << "-vn -sn -c:a pcm_s16le" << -1 << -1 << -1;
    QTest::newRow("wav 24-bit") << "OutputFormat=13;WavCodec=2" << "" << a << "-vn -sn -c:a pcm_s24le" << -1 << -1 << -1;
    QTest::newRow("wav row outside the list") << "OutputFormat=13;WavCodec=99" << "" << a << "-vn -sn -c:a pcm_s16le"
                                              << -1 << -1 << -1;
    QTest::newRow("aiff") << "OutputFormat=14" << "" << a << "-vn -sn -c:a pcm_s16be" << -1 << -1 << -1;
    QTest::newRow("sampling and channels") << "OutputFormat=10;AudioSampling=44100;AudioChannels=2" << "1.Bits=16" << a
                                           << "-vn -sn -c:a flac -sample_fmt s16 -ar 44100 -ac 2" << -1 << 44100 << 2;
    // A channel row outside the list writes no "-ac", and the job keeps -1.
    QTest::newRow("channel row outside the list") << "AudioChannels=9" << "" << a
                                                  << "-vn -sn -c:a libmp3lame -b:a 128k" << 128 << -1 << -1;
    // An output format outside the table keeps only the stream-disabling flags, with no codec.
    QTest::newRow("no valid format") << "OutputFormat=20" << "" << a << "-vn -sn" << -1 << -1 << -1;
}

void TestAudioParams::audioParams()
{
    QFETCH(QString, settings);
    QFETCH(QString, media);
    QFETCH(QString, autoWord);
    QFETCH(QString, expected);
    QFETCH(int, bitrate);
    QFETCH(int, sampling);
    QFETCH(int, channels);

    EncoderSettings s;
    // Setting both fields to the row's auto word comes before the row's settings are applied, so
    // rows that do not set them are treated as automatic in that row's language.
    s.Audio.Bitrate = s.Audio.Sampling = autoWord;
    TestUtil::apply(s, settings);
    const auto info = TestUtil::makeInfo(media);
    TEncodingParams job;
    TBuilderTexts texts;
    texts.Auto = autoWord;
    // The builder fills fields of the job as a side effect and returns the text, the argument list
    // and any error together.
    const TAudioParamsResult r = GetAudioParamsStr(job, s, *info, texts);

    QCOMPARE(r.Text, expected);
    QCOMPARE(r.Error, expected == QLatin1String("ERROR"));
    // No row here selects an MP3 preset through the job, so LamePreset must stay -1 in every case,
    // including the preset rows.
    QCOMPARE(job.LamePreset, -1);
    QCOMPARE(job.AudioVolume, s.Audio.Volume);
    if (r.Error) {
        // An error gives no arguments at all, only a message, so the command is never started with
        // part of the arguments.
        QVERIFY(r.Args.isEmpty());
        QVERIFY(!r.ErrorText.isEmpty());
    } else {
        QCOMPARE(job.AudioBitrate, bitrate);
        QCOMPARE(job.AudioSampling, sampling);
        QCOMPARE(job.AudioChannels, channels);
        // The argument vector is exactly what the text says.
        QCOMPARE(r.Args, QProcess::splitCommand(r.Text));
    }
}

// Checks the error messages: one for each bad field, joined by a newline, with a title line that
// shows the bad value.
void TestAudioParams::errorText()
{
    EncoderSettings s;
    s.Audio.Bitrate = QStringLiteral("12a");
    s.Audio.Sampling = QStringLiteral("4410O");
    const auto info = TestUtil::makeInfo({});
    TEncodingParams job;
    // Without a texts argument the builder uses its own English messages and auto word.
    const TAudioParamsResult r = GetAudioParamsStr(job, s, *info);
    QCOMPARE(r.Text, QStringLiteral("ERROR"));
    QCOMPARE(r.ErrorText, QStringLiteral("Audio bitrate: 12a\nBitrate must be an integer value!\n"
                                         "Audio sampling frequency: 4410O\nFrequency must be an integer value!"));

    TBuilderTexts texts;
    // The translated template puts the bad value in place of "%s". The bitrate is then set to
    // "Auto" so that only the sampling message is left.
    texts.AudioSamplingMustBeInteger = QStringLiteral("Frequenz %s ist keine Zahl");
    s.Audio.Bitrate = QStringLiteral("Auto");
    const TAudioParamsResult de = GetAudioParamsStr(job, s, *info, texts);
    QCOMPARE(de.ErrorText, QStringLiteral("Frequenz 4410O ist keine Zahl"));
}

// Shows that the builder appends its filters to a chain already held in the job instead of
// replacing it.
void TestAudioParams::filtersAppendToCallersChain()
{
    EncoderSettings s;
    s.Audio.Volume = 80;
    s.Audio.Resampler = TResampler::Sox;
    const auto info = TestUtil::makeInfo({});
    TEncodingParams job;
    job.AudioFilters = QStringLiteral("highpass=f=200,");
    const TAudioParamsResult r = GetAudioParamsStr(job, s, *info);
    // The job's chain keeps a trailing comma, so later steps can keep appending. The command text
    // and the argument list drop that comma.
    QCOMPARE(job.AudioFilters, QStringLiteral("highpass=f=200,volume=0.80,aresample=resampler=soxr,"));
    QVERIFY(r.Text.endsWith(QStringLiteral("-filter:a \"highpass=f=200,volume=0.80,aresample=resampler=soxr\"")));
    // As a separate argument, the chain has no surrounding quotes.
    QCOMPARE(r.Args.last(), QStringLiteral("highpass=f=200,volume=0.80,aresample=resampler=soxr"));
}

void TestAudioParams::codecNames_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("codec");
    // Formats whose codec depends on another setting (2, 9 and 13) are listed separately below.
    // Numbers outside the table (16 and -1) give an empty codec name.
    const char *const plain[][2] = {{"0", "libmp3lame"}, {"1", "libvorbis"}, {"3", "wmav2"}, {"4", "libopus"},
                                    {"5", "libopus"},    {"6", "libopus"},   {"7", "ac3"},   {"8", "eac3"},
                                    {"10", "flac"},      {"11", "alac"},     {"12", "wavpack"}, {"14", "pcm_s16be"},
                                    {"15", "copy"},      {"16", ""},         {"-1", ""}};
    for (const auto &p : plain)
        QTest::newRow(p[0]) << QStringLiteral("OutputFormat=%1").arg(QLatin1String(p[0])) << QString::fromLatin1(p[1]);
    QTest::newRow("m4a fdk") << "OutputFormat=2;AacEncoder=0" << "libfdk_aac";
    QTest::newRow("m4a ffmpeg") << "OutputFormat=2;AacEncoder=1" << "aac";
    QTest::newRow("adts fdk") << "OutputFormat=9;AacEncoder=0" << "libfdk_aac";
    QTest::newRow("adts ffmpeg") << "OutputFormat=9;AacEncoder=1" << "aac";
    QTest::newRow("wav auto") << "OutputFormat=13;WavCodec=0" << "pcm_s16le";
    QTest::newRow("wav mulaw") << "OutputFormat=13;WavCodec=6" << "pcm_mulaw";
    QTest::newRow("wav f64") << "OutputFormat=13;WavCodec=8" << "pcm_f64le";
    // A negative WAV codec row falls back to pcm_s16le, the same as the automatic row.
    QTest::newRow("wav no valid row") << "OutputFormat=13;WavCodec=-3" << "pcm_s16le";
}

void TestAudioParams::codecNames()
{
    QFETCH(QString, settings);
    QFETCH(QString, codec);
    EncoderSettings s;
    TestUtil::apply(s, settings);
    // Both codec-name helpers must agree for every row.
    QCOMPARE(GetSelectedAudioCodecStr(s), codec);
    QCOMPARE(GetAudioCodecStr(s), codec);
}

void TestAudioParams::mapParams_data()
{
    QTest::addColumn<int>("track");
    QTest::addColumn<QString>("media");
    QTest::addColumn<QString>("expected");
    // Track 0 means automatic and adds no map. Tracks count from 1 over the listed audio streams,
    // and "-map 0:N" uses that stream's Index (track 2 maps to 3, not 2). Negative, huge and
    // too-large track numbers all give an empty string.
    QTest::newRow("auto") << 0 << "1.Index=0;2.Index=3" << "";
    QTest::newRow("second stream") << 2 << "1.Index=1;2.Index=3" << "-map 0:3";
    QTest::newRow("first stream") << 1 << "1.Index=1;2.Index=3" << "-map 0:1";
    QTest::newRow("beyond the streams") << 3 << "1.Index=1;2.Index=3" << "";
    QTest::newRow("no streams") << 1 << "" << "";
    QTest::newRow("negative") << -4 << "1.Index=1" << "";
    QTest::newRow("huge") << 100000 << "1.Index=1" << "";
}

void TestAudioParams::mapParams()
{
    QFETCH(int, track);
    QFETCH(QString, media);
    QFETCH(QString, expected);
    EncoderSettings s;
    s.Audio.TrackNo = track;
    const auto info = TestUtil::makeInfo(media);
    QCOMPARE(GetMapParams(s, *info), expected);
}

void TestAudioParams::defaults()
{
    EncoderSettings s;
    // Changes fields on every settings page, plus the general fields, so that the reset can be
    // seen to restore them all.
    TestUtil::apply(s, "OutputFormat=12;AudioBitrate=320;AudioSampling=48000;AudioChannels=2;Volume=40;"
                       "AudioResampler=1;AudioTrackNo=3;UserParamsCL1=-x|-y;UserParamsCL2=-z;ParamOrder=5;TimeStart=1;"
                       "TimeStartH=1;TimeEnd=1;TimeEndMs=5;Mp3Preset=0;OggPreset=0;OggVorbisOutputExt=oga;"
                       "AacFFmpegQuality=2;OpusBitrateMode=0;FlacLpcPasses=9;WavPackCompressionLevel=5;WavCodec=3;"
                       "AlacSampleFormat=2;AacExtractFormat=mka");
    // With false for FDK the AAC encoder defaults to FFmpeg's. The given word becomes the
    // automatic bitrate and sampling value. The extract format is the one field the reset leaves
    // as it was.
    SetDefaultParams(s, false, QStringLiteral("Automatik"));
    EncoderSettings expected;
    expected.Audio.Bitrate = expected.Audio.Sampling = QStringLiteral("Automatik");
    expected.Aac.Encoder = TAacEncoder::FFmpeg;       // no FDK-AAC in this ffmpeg
    expected.Extract.Format = QStringLiteral("mka"); // has no default action
    // The two settings are compared by their full description, so any field the reset skipped
    // would show up as a difference.
    QCOMPARE(TestUtil::describe(s), TestUtil::describe(expected));

    // The values the settings start with.
    EncoderSettings d;
    QCOMPARE(d.OutputFormat, 0);
    QCOMPARE(d.Mp3.Preset, 2); // -V 2, the list's fourth row
    // Stored presets are values, not row numbers. SettingListRowOf finds the row for a value, and
    // SettingListValue returns that row's text.
    QCOMPARE(SettingListValue(TSettingList::Mp3Preset, SettingListRowOf(TSettingList::Mp3Preset, d.Mp3.Preset)),
             QStringLiteral("-V 2"));
    QCOMPARE(d.Vorbis.Preset, 5);
    QCOMPARE(SettingListValue(TSettingList::OggPreset, SettingListRowOf(TSettingList::OggPreset, d.Vorbis.Preset)),
             QStringLiteral("-q 5"));
    QCOMPARE(d.Aac.FFmpegQuality, 20);
    QCOMPARE(SettingListValue(TSettingList::AacFFmpegQuality,
                              SettingListRowOf(TSettingList::AacFFmpegQuality, d.Aac.FFmpegQuality)),
             QStringLiteral("2.0"));
    QCOMPARE(d.Aac.FdkPreset, 4);
    QCOMPARE(SettingListValue(TSettingList::AacFdkPreset, SettingListRowOf(TSettingList::AacFdkPreset, d.Aac.FdkPreset)),
             QStringLiteral("4"));
    QVERIFY(d.Opus.BitrateMode == TOpusBitrateMode::Vbr);
    QCOMPARE(d.Mp3.AlgoQuality, -1);
    QCOMPARE(d.Flac.CompressionLevel, -1);
    QCOMPARE(d.Flac.PredictionOrderMin, -1);
    QCOMPARE(d.Flac.ChannelMode, QStringLiteral("auto"));
    QVERIFY(d.Wav.Codec.isEmpty());
    QCOMPARE(d.WavPack.CompressionLevel, 1);
    QCOMPARE(d.Flac.LpcPasses, 2);
    QCOMPARE(d.WavPack.BlockSize, 128);
    QCOMPARE(d.Vorbis.MinBitrate, 112);
    QCOMPARE(d.Vorbis.MaxBitrate, 320);
    QCOMPARE(d.Audio.Volume, 100);
    QCOMPARE(int(d.Additional.ParamOrder), int(poApp_User1_User2));
    QCOMPARE(d.Vorbis.OutputExt, QStringLiteral("ogg"));
    QCOMPARE(d.Extract.Format, QStringLiteral("m4a"));

    EncoderSettings withFdk;
    // With FDK available, the default AAC encoder becomes FDK.
    SetDefaultParams(withFdk, true);
    QVERIFY(withFdk.Aac.Encoder == TAacEncoder::Fdk);
}

// Each entry pairs a script that changes one page's settings with the reset for that page.
void TestAudioParams::setDefaultPerPage()
{
    // Each page's default touches its own fields and nothing else.
    const struct {
        const char *script;
        void (*reset)(EncoderSettings &);
    } pages[] = {
        {"Mp3BitrateMode=2;Mp3Preset=7;Mp3LowpassFilterEnabled=1;Mp3BitReservoir=2", [](EncoderSettings &s) { s.Mp3 = {}; }},
        {"OggBitrateMode=2;OggPreset=1;OggMinBitrate=8;OggVorbisOutputExt=oga", [](EncoderSettings &s) { s.Vorbis = {}; }},
        {"AacFdkPreset=0;AacFFmpegQuality=3;AacFFmpegQualityEnabled=1;AacEncoder=1", [](EncoderSettings &s) { s.Aac = DefaultAacSettings(true); }},
        {"OpusBitrateMode=0;OpusTune=2;OpusPacketLossEnabled=1;OpusPacketLoss=50", [](EncoderSettings &s) { s.Opus = {}; }},
        {"FlacBitDepth=2;FlacLpcType=4;FlacPredictionOrderMax=30;FlacPartitionOrderEnabled=1", [](EncoderSettings &s) { s.Flac = {}; }},
        {"WavPackStereoMode=2;WavPackCompressionLevel=7;WavPackBlockSize=999", [](EncoderSettings &s) { s.WavPack = {}; }},
        {"AlacSampleFormat=2", [](EncoderSettings &s) { s.Alac = {}; }},
        {"WavCodec=5", [](EncoderSettings &s) { s.Wav = {}; }},
    };
    const QString others = QStringLiteral("OutputFormat=4;AudioBitrate=96;Volume=77;TimeStart=1;AacExtractFormat=aac");
    for (const auto &p : pages) {
        EncoderSettings s;
        TestUtil::apply(s, others);
        // The snapshot taken before the page script is what the reset must bring back, which shows
        // that the script changed only the page's own fields.
        EncoderSettings expected = s;
        TestUtil::apply(s, QString::fromLatin1(p.script));
        p.reset(s);
        QCOMPARE(TestUtil::describe(s), TestUtil::describe(expected));
    }
}

void TestAudioParams::encoderListParsing()
{
    // A sample "-encoders" listing: a legend, a dashed separator, then one line per encoder with
    // flags and the name as the second column.
    const QStringList lines = {
        QStringLiteral("Encoders:"),
        QStringLiteral(" V..... = Video"),
        QStringLiteral(" A..... = Audio"),
        QStringLiteral(" .....D = Supports direct rendering method 1"),
        QStringLiteral(" ------"),
        QStringLiteral(" V....D a64multi             Multicolor charset for Commodore 64 (codec a64_multi)"),
        QStringLiteral(" A....D libfdk_aac           Fraunhofer FDK AAC (codec aac)"),
        QStringLiteral(" A..X.. opus                 Opus"),
        QStringLiteral(" A....D libmp3lame           libmp3lame MP3 (MPEG audio layer 3) (codec mp3)"),
        QStringLiteral(""),
    };
    const QSet<QString> names = ParseFFmpegEncoderList(lines);
    // Video encoders are kept too, and the 'X' flag on opus makes no difference. The heading,
    // legend, separator and empty line give no names.
    QCOMPARE(names, (QSet<QString>{QStringLiteral("a64multi"), QStringLiteral("libfdk_aac"), QStringLiteral("opus"),
                                   QStringLiteral("libmp3lame")}));
    // The legend's flags are not encoders.
    QVERIFY(ParseFFmpegEncoderList(lines.mid(0, 4)).isEmpty());
}

void TestAudioParams::encoderCacheAsksOnce()
{
    // This slot needs a real ffmpeg on PATH and fails without one.
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    QVERIFY2(!ffmpeg.isEmpty(), "ffmpeg is needed");
    TFFmpegEncoderCache cache;
    // runs() counts the ffmpeg processes this cache started.
    const QSet<QString> names = cache.encoders(ffmpeg);
    QVERIFY(names.contains(QStringLiteral("libmp3lame")));
    QVERIFY(names.contains(QStringLiteral("flac")));
    QCOMPARE(cache.hasFdkAac(ffmpeg), names.contains(QStringLiteral("libfdk_aac")));
    QVERIFY(cache.hasEncoder(ffmpeg, QStringLiteral("aac")));
    // The build of the linked libraries is not started: its own listing says the same.
    QCOMPARE(cache.runs(), ToolMatchesLinkedLibraries(ffmpeg) ? 0 : 1);
    QProcess listing;
    listing.start(ffmpeg, {QStringLiteral("-hide_banner"), QStringLiteral("-encoders")});
    QVERIFY(listing.waitForFinished(30000));
    // The cached set must match a direct run of "-hide_banner -encoders" parsed with the same
    // function.
    QCOMPARE(names, ParseFFmpegEncoderList(QString::fromUtf8(listing.readAllStandardOutput()).split(QLatin1Char('\n'))));
    // An executable that does not exist gives an empty set instead of an error.
    QVERIFY(cache.encoders(QStringLiteral("/nonexistent/ffmpeg")).isEmpty());

    // Another build is asked, once per executable and process: the window's panel and
    // the engine share the answer.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString other = dir.filePath(QStringLiteral("ffmpeg"));
    {
        QFile f(other);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A fake ffmpeg shell script. Each "-encoders" call appends a line to "<script>.runs" and
        // prints a one-encoder listing; any other call prints a version line.
        f.write("#!/bin/sh\ncase \"$*\" in\n*-encoders*) echo run >> \"$0.runs\"\n"
                "  printf ' A..... = Audio\\n ------\\n A....D otherenc   Other\\n' ;;\n"
                "*) echo 'ffmpeg version other' ;;\nesac\n");
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    // Counts the lines in the script's ".runs" file, that is, how many times the script was really
    // asked for its encoders. If the file is absent, the count is 0.
    const auto runsOfOther = [&other] {
        QFile f(other + QStringLiteral(".runs"));
        return f.open(QIODevice::ReadOnly) ? int(f.readAll().count('\n')) : 0;
    };
    TFFmpegEncoderCache first;
    QCOMPARE(first.encoders(other), QSet<QString>{QStringLiteral("otherenc")});
    QCOMPARE(first.runs(), 1);
    TFFmpegEncoderCache again;
    // A second cache object starts no process, and the script shows one run in total, so the
    // answer is shared by cache objects for the same executable.
    QCOMPARE(again.encoders(other), QSet<QString>{QStringLiteral("otherenc")});
    QCOMPARE(again.runs(), 0);
    QCOMPARE(runsOfOther(), 1);
    QCOMPARE(FFmpegEncoderNames(ffmpeg), names);
    // This is checked only when the real ffmpeg has no libfdk_aac. The result then names that
    // encoder and offers FFmpeg-AAC in its place.
    if (!names.contains(QStringLiteral("libfdk_aac"))) {
        const TMissingEncoder missing = MissingEncoder(ffmpeg, QStringLiteral("libfdk_aac"));
        QCOMPARE(missing.Encoder, QStringLiteral("libfdk_aac"));
        QCOMPARE(missing.Alternative, QStringLiteral("FFmpeg-AAC"));
    }
    // An encoder the tool has, and "copy", which needs no encoder, both give an empty Encoder.
    QVERIFY(MissingEncoder(ffmpeg, QStringLiteral("libmp3lame")).Encoder.isEmpty());
    QVERIFY(MissingEncoder(ffmpeg, QStringLiteral("copy")).Encoder.isEmpty());

    // What the defaults pick follows the tool.
    EncoderSettings s;
    // The defaults chosen from the tool's FDK support must select an M4A codec that the tool
    // actually has.
    SetDefaultParams(s, cache.hasFdkAac(ffmpeg));
    s.OutputFormat = ofM4A_AAC;
    QVERIFY(cache.hasEncoder(ffmpeg, GetSelectedAudioCodecStr(s)));
}

void TestAudioParams::formatTable()
{
    // There are 16 formats. Each is stored at its own number, its ini name maps back to that
    // number, and only 0 to 9 are lossy.
    QCOMPARE(OutputFormatCount, 16);
    for (int f = 0; f < OutputFormatCount; ++f) {
        QCOMPARE(OutputFormatInfo(f).Number, f);
        // Names map back to their numbers.
        QCOMPARE(GetAudioCodecIndexByIniName(GetAudioCodecIniName(f, {}), -1), f);
        QCOMPARE(IsLossyFormat(f), f <= 9);
    }
    QCOMPARE(OutputFormatInfo(ofExtract).Kind, fkExtract);
    QCOMPARE(OutputFormatInfo(ofAIFF).Kind, fkLossless);
    QCOMPARE(QString::fromLatin1(OutputFormatInfo(ofWMA).Page), QStringLiteral("NONE"));
    // A number outside the table returns the fallback name passed in.
    QCOMPARE(GetAudioCodecIniName(16, QStringLiteral("x")), QStringLiteral("x"));
    QCOMPARE(GetAudioCodecIniName(-1, QStringLiteral("x")), QStringLiteral("x"));
}

// QTEST_GUILESS_MAIN runs every slot under a QCoreApplication. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestAudioParams)
#include "tst_encoding_audioparams.moc"
