/*
 * Turns a file's measured loudness and true peak into a gain in dB, capped by a ceiling, and
 * writes it as an FFmpeg volume filter. It also groups inputs into albums by folder:
 * ExpandToWholeAlbums uses GroupAlbumsByFolder, which keys each input by AlbumKey.
 */
#include "core/loudness/LoudnessGain.h"

#include "core/i18n/AppStrings.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

QString dbText(double db)
{
    return QString::asprintf("%.2f", db);
}

} // namespace

double LinearToDb(double linear)
{
    return linear > 0 ? 20.0 * std::log10(linear) : -HUGE_VAL;
}

double DbToLinear(double db)
{
    return std::pow(10.0, db / 20.0);
}

TGainDecision DecideGain(double loudnessLufs, double truePeakLinear, double targetLufs, double ceilingDb,
                         const TLoudnessTexts &texts)
{
    TGainDecision d;
    // The negated test also treats a NaN peak as silence.
    if (!(truePeakLinear > 0)) {
        d.Silence = true;
        d.Note = texts.Silence;
        return d;
    }
    if (!std::isfinite(loudnessLufs) || !std::isfinite(targetLufs)) {
        d.Note = texts.NotMeasurable;
        return d;
    }
    d.Apply = true;
    d.WantedDb = targetLufs - loudnessLufs;
    d.GainDb = d.WantedDb;
    const double peakDb = LinearToDb(truePeakLinear);
    // Rounded as the filter writes it, so the written gain still keeps the peak down.
    if (std::isfinite(ceilingDb) && peakDb + d.GainDb > ceilingDb) {
        // Example: loudness -25, target -18, peak 0.5 (-6.02 dB), ceiling -1 give wanted +7, limit
        // 5.0206, floored to 5.02. Flooring keeps the two-decimal text from rounding above the
        // limit, and 1e-9 stops a product like 501.9999999 from losing a hundredth.
        d.GainDb = std::floor((ceilingDb - peakDb) * 100.0 + 1e-9) / 100.0;
        d.Lowered = true;
        d.Note = FormatMsg(texts.GainLowered, dbText(d.WantedDb), dbText(d.GainDb));
    }
    return d;
}

QString GainFilter(double gainDb)
{
    return QStringLiteral("volume=") + dbText(gainDb) + QStringLiteral("dB");
}

QString AppendGainFilter(const QString &chain, double gainDb)
{
    QString out = chain.trimmed();
    if (!out.isEmpty() && !out.endsWith(QLatin1Char(',')))
        out += QLatin1Char(',');
    return out + GainFilter(gainDb);
}

QString AlbumKey(const QString &input)
{
    return QFileInfo(input).absolutePath();
}

QList<QList<int>> GroupAlbumsByFolder(const QStringList &inputs)
{
    QList<QList<int>> groups;
    QHash<QString, int> byFolder;
    for (int i = 0; i < inputs.size(); ++i) {
        const QString key = AlbumKey(inputs.at(i));
        auto it = byFolder.constFind(key);
        if (it == byFolder.constEnd()) {
            // The hash gives each folder its group index, so inputs a/1, b/1, a/2 give
            // [[0,2],[1]].
            it = byFolder.insert(key, int(groups.size()));
            groups.append(QList<int>());
        }
        groups[*it].append(i);
    }
    return groups;
}

QList<bool> ExpandToWholeAlbums(const QStringList &inputs, const QList<bool> &toConvert)
{
    QList<bool> out = toConvert;
    // Entries past the end of toConvert count as false; a longer list is cut to the size of
    // inputs.
    out.resize(inputs.size(), false);
    for (const QList<int> &album : GroupAlbumsByFolder(inputs)) {
        const bool any = std::any_of(album.begin(), album.end(), [&out](int i) { return out.at(i); });
        if (any)
            for (int i : album)
                out[i] = true;
    }
    return out;
}
