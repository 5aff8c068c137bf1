/*
 * Generates test audio with ffmpeg's lavfi sources: pink noise, silence, or quiet noise followed
 * by loud noise, all at 48 kHz. Each builder forms the ffmpeg input, appends the caller's codec
 * arguments and passes them to makeIn. makeIn creates any subfolder in the name inside TestMedia's
 * folder before TestMedia::make runs ffmpeg.
 */
#include "LoudnessMedia.h"

#include "TestMedia.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString number(double v)
{
    // Fixed notation with six decimals never uses an exponent, so 0.00001 becomes "0.000010" in
    // the filter graph.
    return QString::number(v, 'f', 6);
}

QString makeIn(const QString &fileName, const QStringList &args, QString *error)
{
    TestMedia &media = TestMedia::instance();
    const QString folder = QFileInfo(fileName).path();
    // A bare file name has path ".", so only real subfolders are created, and they are made
    // relative to the media folder.
    if (folder != QLatin1String(".") && !QDir(media.dir()).mkpath(folder)) {
        if (error)
            *error = QStringLiteral("cannot create ") + folder;
        return {};
    }
    return media.make(fileName, args, error);
}

} // namespace

QString MakeNoise(const QString &fileName, double amplitude, double seconds, const QStringList &codecArgs, int seed,
                  QString *error)
{
    const QString graph = QStringLiteral("anoisesrc=color=pink:amplitude=%1:duration=%2:seed=%3:sample_rate=48000")
                              .arg(number(amplitude), number(seconds))
                              .arg(seed);
    // -ac 2 gives the output two channels.
    return makeIn(fileName, QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), graph,
                                        QStringLiteral("-ac"), QStringLiteral("2")}
                                + codecArgs,
                  error);
}

QString MakeSilence(const QString &fileName, double seconds, const QStringList &codecArgs, QString *error)
{
    // anullsrc has no end of its own, which is why -t sets the length.
    return makeIn(fileName, QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                        QStringLiteral("anullsrc=channel_layout=stereo:sample_rate=48000"),
                                        QStringLiteral("-t"), number(seconds)}
                                + codecArgs,
                  error);
}

QString MakeQuietThenLoud(const QString &fileName, double quiet, double loud, double halfSeconds,
                          const QStringList &codecArgs, QString *error)
{
    // Fixed seeds 3 and 4 make the two halves differ from each other while staying the same across
    // runs. %3 appears in both sources, so halfSeconds 2.5 gives duration=2.500000 to each half.
    const QString graph =
        QStringLiteral("anoisesrc=color=pink:amplitude=%1:duration=%3:seed=3:sample_rate=48000[a];"
                       "anoisesrc=color=pink:amplitude=%2:duration=%3:seed=4:sample_rate=48000[b];"
                       "[a][b]concat=n=2:v=0:a=1,aformat=channel_layouts=stereo")
            .arg(number(quiet), number(loud), number(halfSeconds));
    return makeIn(fileName, QStringList{QStringLiteral("-filter_complex"), graph} + codecArgs, error);
}
