/*
 * Writes ReplayGain or R128 gain tags into a finished file. WriteReplayGainTags picks a tag style
 * from the extension and builds key/value pairs, where an empty value means remove the key. It
 * hands the pairs to a writer for that format. Each writer opens the file through TagLib, gives up
 * on files without readable audio, and removes existing items of the same names
 * (case-insensitively, except in APE tags). It then adds the non-empty values and saves. The
 * outcome and a log text come back as a TTagWriteResult.
 */
#include "core/loudness/ReplayGainTags.h"

#include "core/i18n/AppStrings.h"
#include "core/tags/CheckedFileStream.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>

#include <taglib/apetag.h>
#include <taglib/asffile.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavpackfile.h>
#include <taglib/xiphcomment.h>

#include <utility>

namespace {

// TagLib opens almost anything; a file without audio it can read is not touched.
template<class File>
bool holdsAudio(const File &f)
{
    // audioProperties() is checked for null before sampleRate() is read from it.
    return f.isValid() && f.audioProperties() && f.audioProperties()->sampleRate() > 0;
}

const char *const TrackGainKey = "REPLAYGAIN_TRACK_GAIN";
const char *const TrackPeakKey = "REPLAYGAIN_TRACK_PEAK";
const char *const AlbumGainKey = "REPLAYGAIN_ALBUM_GAIN";
const char *const AlbumPeakKey = "REPLAYGAIN_ALBUM_PEAK";
const char *const R128TrackKey = "R128_TRACK_GAIN";
const char *const R128AlbumKey = "R128_ALBUM_GAIN";
// MP4 freeform atoms carry the ReplayGain names behind this prefix.
const char *const Mp4Prefix = "----:com.apple.iTunes:";

// Each key with its value, or an empty value for a key to remove.
using Pairs = QList<QPair<QString, QString>>;

// All four keys are always listed, so a side without values removes its old tags.
Pairs replayGainPairs(const TReplayGainValues &v)
{
    return {
        {QLatin1String(TrackGainKey), v.HasTrack ? ReplayGainGainText(v.trackGain()) : QString()},
        {QLatin1String(TrackPeakKey), v.HasTrack ? ReplayGainPeakText(v.TrackPeak) : QString()},
        {QLatin1String(AlbumGainKey), v.HasAlbum ? ReplayGainGainText(v.albumGain()) : QString()},
        {QLatin1String(AlbumPeakKey), v.HasAlbum ? ReplayGainPeakText(v.AlbumPeak) : QString()},
    };
}

// Opus players apply R128 gains on top of the header's output gain; the ReplayGain
// pairs do not belong in Opus files and are removed.
Pairs opusPairs(const TReplayGainValues &v)
{
    Pairs p = {
        {QLatin1String(R128TrackKey), v.HasTrack ? QString::number(R128GainQ78(v.TrackLoudness)) : QString()},
        {QLatin1String(R128AlbumKey), v.HasAlbum ? QString::number(R128GainQ78(v.AlbumLoudness)) : QString()},
    };
    // replayGainPairs({}) yields the four ReplayGain keys, which are appended with empty values so
    // that any copies in the file are removed.
    for (const auto &rg : replayGainPairs({}))
        p.append({rg.first, QString()});
    return p;
}

TagLib::String tl(const QString &s)
{
    // TagLib strings are built from UTF-8 bytes, and qs converts back the same way.
    return TagLib::String(s.toUtf8().constData(), TagLib::String::UTF8);
}

QString qs(const TagLib::String &s)
{
    return QString::fromUtf8(s.toCString(true));
}

bool sameKey(const TagLib::String &a, const QString &b)
{
    // Case-insensitive, so "replaygain_track_gain" matches "REPLAYGAIN_TRACK_GAIN".
    return qs(a).compare(b, Qt::CaseInsensitive) == 0;
}

void setId3v2(TagLib::MPEG::File &f, const Pairs &pairs)
{
    // true creates the ID3v2 tag when the file has none.
    TagLib::ID3v2::Tag *tag = f.ID3v2Tag(true);
    // frames is a copy, so removing frames from the tag does not disturb this loop.
    const TagLib::ID3v2::FrameList frames = tag->frameList("TXXX");
    for (TagLib::ID3v2::Frame *frame : frames) {
        auto *txxx = dynamic_cast<TagLib::ID3v2::UserTextIdentificationFrame *>(frame);
        if (!txxx)
            continue;
        for (const auto &p : pairs)
            if (sameKey(txxx->description(), p.first)) {
                // true deletes the frame, so the loop breaks rather than touching it again.
                tag->removeFrame(frame, true);
                break;
            }
    }
    for (const auto &p : pairs) {
        // An empty value only removes the key and adds no frame.
        if (p.second.isEmpty())
            continue;
        // UTF-8 text is valid in ID3v2.4, the version the tag is saved as.
        auto *txxx = new TagLib::ID3v2::UserTextIdentificationFrame(TagLib::String::UTF8);
        txxx->setDescription(tl(p.first));
        txxx->setText(tl(p.second));
        tag->addFrame(txxx);
    }
}

bool writeId3v2(const QByteArray &name, const Pairs &pairs)
{
    // A file without audio returns false before anything is changed or saved.
    return EditTaggedFile<TagLib::MPEG::File>(name, true, [&](TagLib::MPEG::File &f) {
        if (!holdsAudio(f))
            return false;
        setId3v2(f, pairs);
        // Only the ID3v2 tag is rewritten; an ID3v1 or APE tag stays as it was.
        return f.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone, TagLib::ID3v2::v4,
                      TagLib::File::DoNotDuplicate);
    });
}

// Each pair replaces every item of its name (prefix + name), whatever its letter case:
// names are case-insensitive, and TagLib keeps them as written. An empty value only
// removes. items gives the tag's present map; remove takes a stored name, add a name
// and a value.
template <class Items, class Remove, class Add>
void replaceItems(const Pairs &pairs, Items items, Remove remove, Add add, const QString &prefix = QString())
{
    // Each pair's key gets the prefix, e.g. "----:com.apple.iTunes:REPLAYGAIN_TRACK_GAIN" for MP4.
    for (const auto &p : pairs) {
        const QString key = prefix + p.first;
        // The map is read again for each pair and held as a copy, so removals made while walking
        // it leave its iterators valid.
        const auto present = items();
        for (auto it = present.begin(); it != present.end(); ++it)
            if (sameKey(it->first, key))
                remove(it->first);
        if (!p.second.isEmpty())
            add(key, p.second);
    }
}

void setXiph(TagLib::Ogg::XiphComment *c, const Pairs &pairs)
{
    // addField's true replaces any field left with that name.
    replaceItems(
        pairs, [c] { return c->fieldListMap(); }, [c](const TagLib::String &k) { c->removeFields(k); },
        [c](const QString &k, const QString &v) { c->addField(tl(k), tl(v), true); });
}

// Opens name as a File that holds audio, lets fill write the tags (false: the file has
// nothing to hold them) and saves; false too when a write did not reach the file.
template <class File, class Fill>
bool tagAndSave(const QByteArray &name, Fill fill)
{
    // The && chain saves only when the file holds audio and fill succeeded.
    return EditTaggedFile<File>(name, true, [&](File &f) { return holdsAudio(f) && fill(f) && f.save(); });
}

bool writeOpus(const QByteArray &name, const Pairs &pairs)
{
    return tagAndSave<TagLib::Ogg::Opus::File>(name, [&](TagLib::Ogg::Opus::File &f) {
        setXiph(f.tag(), pairs);
        return true;
    });
}

bool writeXiph(const QByteArray &name, const QString &ext, const Pairs &rgPairs, const Pairs &r128Pairs)
{
    // FLAC is picked by extension. Any other Xiph file is probed to see whether it holds Vorbis.
    if (ext == QLatin1String("flac"))
        return tagAndSave<TagLib::FLAC::File>(name, [&](TagLib::FLAC::File &f) {
            setXiph(f.xiphComment(true), rgPairs);
            return true;
        });
    // A temporary Vorbis::File opens the file only for this check, before tagAndSave opens it
    // again to write.
    if (holdsAudio(TagLib::Ogg::Vorbis::File(name.constData(), true)))
        return tagAndSave<TagLib::Ogg::Vorbis::File>(name, [&](TagLib::Ogg::Vorbis::File &f) {
            setXiph(f.tag(), rgPairs);
            return true;
        });
    // An ".ogg" that holds Opus (a stream copy) follows the Opus convention.
    return writeOpus(name, r128Pairs);
}

bool writeApe(const QByteArray &name, const Pairs &pairs)
{
    return tagAndSave<TagLib::WavPack::File>(name, [&](TagLib::WavPack::File &f) {
        // true creates the APE tag when the file has none.
        TagLib::APE::Tag *tag = f.APETag(true);
        for (const auto &p : pairs) {
            tag->removeItem(tl(p.first));
            if (!p.second.isEmpty())
                tag->addValue(tl(p.first), tl(p.second), true);
        }
        return true;
    });
}

// MP4 and ASF: the file's tag names its items by key.
template <class File, class Items, class Add>
bool writeNamedItems(const QByteArray &name, const Pairs &pairs, Items items, Add add,
                     const QString &prefix = QString())
{
    return tagAndSave<File>(name, [&](File &f) {
        auto *tag = f.tag();
        // With no tag to hold the items, nothing is written and the result is false.
        if (!tag)
            return false;
        replaceItems(
            pairs, [&] { return items(*tag); }, [tag](const TagLib::String &k) { tag->removeItem(k); },
            [&](const QString &k, const QString &v) { add(*tag, k, v); }, prefix);
        return true;
    });
}

bool writeMp4(const QByteArray &name, const Pairs &pairs)
{
    return writeNamedItems<TagLib::MP4::File>(
        name, pairs, [](TagLib::MP4::Tag &tag) { return tag.itemMap(); },
        [](TagLib::MP4::Tag &tag, const QString &k, const QString &v) {
            // The value is stored as a one-string list, replacing the whole item under that key.
            tag.setItem(tl(k), TagLib::MP4::Item(TagLib::StringList(tl(v))));
        },
        QLatin1String(Mp4Prefix));
}

bool writeAsf(const QByteArray &name, const Pairs &pairs)
{
    return writeNamedItems<TagLib::ASF::File>(
        name, pairs, [](TagLib::ASF::Tag &tag) { return tag.attributeListMap(); },
        [](TagLib::ASF::Tag &tag, const QString &k, const QString &v) {
            tag.setAttribute(tl(k), TagLib::ASF::Attribute(tl(v)));
        });
}

} // namespace

TReplayGainTagStyle ReplayGainTagStyleOf(const QString &fileName)
{
    using S = TReplayGainTagStyle;
    // ".ogg" and ".oga" map to Xiph even when they hold Opus. writeXiph sorts that out by what the
    // file holds.
    static const std::pair<const char *, S> kStyles[] = {
        {"mp3", S::Id3v2}, {"flac", S::Xiph}, {"ogg", S::Xiph}, {"oga", S::Xiph}, {"opus", S::Opus},
        {"wv", S::Ape},    {"m4a", S::Mp4},   {"mp4", S::Mp4},  {"m4b", S::Mp4},  {"wma", S::Asf}};
    // Only the part after the last dot counts, lower-cased, so "Song.MP3" gives "mp3".
    const QString ext = QFileInfo(fileName).suffix().toLower();
    for (const auto &[e, style] : kStyles)
        if (ext == QLatin1String(e))
            return style;
    return S::None;
}

TTagWriteResult WriteReplayGainTags(const QString &fileName, const TReplayGainValues &v, const TLoudnessTexts &texts)
{
    TTagWriteResult r;
    const TReplayGainTagStyle style = ReplayGainTagStyleOf(fileName);
    // Formats without tags report NoTagsInFormat rather than Failed.
    if (style == TReplayGainTagStyle::None) {
        r.status = TTagWriteResult::NoTagsInFormat;
        r.Text = FormatMsg(texts.NoTagsInFormat, QFileInfo(fileName).suffix().toUpper());
        return r;
    }
    const QFileInfo fi(fileName);
    // Checked before TagLib opens the file. status keeps its default, Failed.
    if (!fi.isFile() || !fi.isWritable()) {
        r.Text = FormatMsg(texts.TagsNotWritten, fileName);
        return r;
    }
    // TagLib takes file names as bytes in the local file-name encoding.
    const QByteArray name = QFile::encodeName(fileName);
    const QString ext = fi.suffix().toLower();
    bool ok = false;
    switch (style) {
    case TReplayGainTagStyle::Id3v2:
        ok = writeId3v2(name, replayGainPairs(v));
        break;
    case TReplayGainTagStyle::Xiph:
        // Both pair sets are passed because only writeXiph learns whether an Ogg file holds Vorbis
        // or Opus.
        ok = writeXiph(name, ext, replayGainPairs(v), opusPairs(v));
        break;
    case TReplayGainTagStyle::Opus:
        ok = writeOpus(name, opusPairs(v));
        break;
    case TReplayGainTagStyle::Ape:
        ok = writeApe(name, replayGainPairs(v));
        break;
    case TReplayGainTagStyle::Mp4:
        ok = writeMp4(name, replayGainPairs(v));
        break;
    case TReplayGainTagStyle::Asf:
        ok = writeAsf(name, replayGainPairs(v));
        break;
    // Handled by the early return above. The case keeps the switch covering every value.
    case TReplayGainTagStyle::None:
        break;
    }
    // Any failure from the writer, including a file without audio, becomes Failed, with the file
    // name in the text.
    r.status = ok ? TTagWriteResult::Written : TTagWriteResult::Failed;
    if (!ok)
        r.Text = FormatMsg(texts.TagsNotWritten, fileName);
    return r;
}
