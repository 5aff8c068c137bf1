/*
 * Writes a TTagRecord and an optional cover into a file in the way its format keeps tags.
 * WriteTags normalises the extension and refuses formats without tags. It checks that the file
 * exists, then calls write, which dispatches to openAndSave with one lambda per format. Each
 * lambda fills the tag through a setX helper that lays the record over the file's existing
 * properties via merged() and then replaces the pictures when a cover is given. The known flag
 * lets WriteTags tell a format TagLib is not used for apart from a write that failed.
 */
#include "core/tags/TagWriter.h"

#include "core/tags/CheckedFileStream.h"
#include "core/tags/TagLibUtil.h"

#include <QFileInfo>

#include <taglib/aifffile.h>
#include <taglib/apefile.h>
#include <taglib/apetag.h>
#include <taglib/asffile.h>
#include <taglib/asfpicture.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/tpropertymap.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/wavpackfile.h>
#include <taglib/xiphcomment.h>

using namespace TagLibUtil;

namespace {

// Chooses how track and disc totals are spelled: in one value, or in their own keys.
enum class Numbers {
    Pair,     // TRACKNUMBER "3/10" (ID3v2, MP4, APE, ASF)
    Separate, // TRACKNUMBER "3", TRACKTOTAL "10" (Vorbis comments)
};

// A negative number yields empty text, so set() leaves the file's key alone. For example, (3, 10,
// Pair) gives "3/10", (3, 0, Pair) gives "3", and (3, 10, Separate) gives "3". A zero is written
// as "0".
QString numberText(int n, int total, Numbers style)
{
    if (n < 0)
        return {};
    if (style == Numbers::Pair && total > 0)
        return QStringLiteral("%1/%2").arg(n).arg(total);
    return QString::number(n);
}

// The record over the file's own properties: only what the record gives is changed.
TagLib::PropertyMap merged(TagLib::PropertyMap props, const TTagRecord &t, Numbers style)
{
    // An empty value never touches the key, so a record cannot clear a field the file already
    // holds.
    const auto set = [&props](const char *key, const QString &value) {
        if (!value.isEmpty())
            props.replace(key, TagLib::StringList(str(value)));
    };
    set("ARTIST", t.Artist);
    set("ALBUMARTIST", t.AlbumArtist);
    set("ALBUM", t.Album);
    set("TITLE", t.Title);
    set("GENRE", t.Genre);
    set("COMPOSER", t.Composer);
    set("DATE", t.Date);
    set("TRACKNUMBER", numberText(t.Track, t.TrackTotal, style));
    set("DISCNUMBER", numberText(t.Disc, t.DiscTotal, style));
    // Vorbis comments keep totals in separate keys, and each is written only when positive.
    if (style == Numbers::Separate) {
        if (t.TrackTotal > 0)
            set("TRACKTOTAL", QString::number(t.TrackTotal));
        if (t.DiscTotal > 0)
            set("DISCTOTAL", QString::number(t.DiscTotal));
    }
    // Extra keys are upper-cased and applied last, so an Extra "title" replaces the TITLE set
    // above.
    for (auto it = t.Extra.cbegin(); it != t.Extra.cend(); ++it)
        set(it.key().toUpper().toUtf8().constData(), it.value());
    return props;
}

// The picture is allocated here and handed straight to an addPicture call, which takes it over.
TagLib::FLAC::Picture *flacPicture(const TCoverArt &cover)
{
    auto *p = new TagLib::FLAC::Picture;
    p->setType(TagLib::FLAC::Picture::FrontCover);
    p->setMimeType(str(cover.MimeType));
    p->setDescription(TagLib::String());
    p->setData(bytes(cover.Data));
    return p;
}

void setId3v2(TagLib::ID3v2::Tag *tag, const TTagRecord &t, const TCoverArt &cover)
{
    tag->setProperties(merged(tag->properties(), t, Numbers::Pair));
    if (cover.isEmpty())
        return;
    // All APIC frames go before the new one is added, so the tag ends with exactly one picture.
    tag->removeFrames("APIC");
    auto *apic = new TagLib::ID3v2::AttachedPictureFrame;
    // UTF-8 covers the frame's text fields; the description stays empty.
    apic->setTextEncoding(TagLib::String::UTF8);
    apic->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
    apic->setMimeType(str(cover.MimeType));
    apic->setPicture(bytes(cover.Data));
    tag->addFrame(apic);
}

void setXiph(TagLib::Ogg::XiphComment *tag, const TTagRecord &t, const TCoverArt &cover)
{
    tag->setProperties(merged(tag->properties(), t, Numbers::Separate));
    if (cover.isEmpty())
        return;
    // Written as METADATA_BLOCK_PICTURE, the Ogg way of carrying a FLAC picture block.
    tag->removeAllPictures();
    tag->addPicture(flacPicture(cover));
}

void setApe(TagLib::APE::Tag *tag, const TTagRecord &t, const TCoverArt &cover)
{
    tag->setProperties(merged(tag->properties(), t, Numbers::Pair));
    if (cover.isEmpty())
        return;
    // Builds the same layout fromApe reads: a file name, a zero byte, then the data. The name
    // follows the MIME type.
    const QByteArray name = cover.MimeType == QLatin1String("image/png") ? "cover.png" : "cover.jpg";
    TagLib::ByteVector value = bytes(name);
    value.append(char(0));
    value.append(bytes(cover.Data));
    // Only the front-cover item is replaced. An existing "other" item stays, but readers try the
    // front one first.
    tag->setItem("Cover Art (Front)", TagLib::APE::Item("Cover Art (Front)", value, true));
}

void setMp4(TagLib::MP4::Tag *tag, const TTagRecord &t, const TCoverArt &cover)
{
    // Keys without an atom of their own (REPLAYGAIN_* ...) go into iTunes' freeform atoms.
    const TagLib::PropertyMap rest = tag->setProperties(merged(tag->properties(), t, Numbers::Pair));
    for (const auto &[key, values] : rest)
        tag->setItem("----:com.apple.iTunes:" + key, TagLib::MP4::Item(values));
    if (cover.isEmpty())
        return;
    const auto format = cover.MimeType == QLatin1String("image/png") ? TagLib::MP4::CoverArt::PNG
                                                                      : TagLib::MP4::CoverArt::JPEG;
    TagLib::MP4::CoverArtList list;
    list.append(TagLib::MP4::CoverArt(format, bytes(cover.Data)));
    // covr is replaced by a list holding just the new picture.
    tag->setItem("covr", TagLib::MP4::Item(list));
}

void setAsf(TagLib::ASF::Tag *tag, const TTagRecord &t, const TCoverArt &cover)
{
    tag->setProperties(merged(tag->properties(), t, Numbers::Pair));
    if (cover.isEmpty())
        return;
    TagLib::ASF::Picture p;
    p.setType(TagLib::ASF::Picture::FrontCover);
    p.setMimeType(str(cover.MimeType));
    p.setPicture(bytes(cover.Data));
    // setAttribute replaces every existing WM/Picture with this single one.
    tag->setAttribute("WM/Picture", TagLib::ASF::Attribute(p));
}

bool isOneOf(const QString &ext, std::initializer_list<const char *> list)
{
    for (const char *e : list)
        if (ext == QLatin1String(e))
            return true;
    return false;
}

// Opens name as a File and lets save fill its tags and save it; false when it does not
// open, or when the save or any of its writes failed.
template <class File, class Save>
bool openAndSave(const QByteArray &name, Save save)
{
    return EditTaggedFile<File>(name, false, save);
}

// True when name reads as a File of this kind.
template <class File>
bool opensAs(const QByteArray &name)
{
    // Opens without audio properties; only whether TagLib accepts the stream matters.
    const File f(name.constData(), false);
    return f.isValid();
}

// Saves and tells; the caller has checked that the file is valid.
bool write(const QString &ext, const QByteArray &name, const TTagRecord &t, const TCoverArt &cover, bool &known)
{
    // Set first so every handled branch reports as known. Only the fall-through at the end clears
    // it.
    known = true;
    if (ext == QLatin1String("mp3"))
        return openAndSave<TagLib::MPEG::File>(name, [&](TagLib::MPEG::File &f) {
            setId3v2(f.ID3v2Tag(true), t, cover);
            // StripOthers drops other tag kinds, such as ID3v1 or APE, leaving ID3v2.4 as the
            // file's only tag.
            return f.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers, TagLib::ID3v2::v4);
        });
    if (ext == QLatin1String("flac"))
        return openAndSave<TagLib::FLAC::File>(name, [&](TagLib::FLAC::File &f) {
            // xiphComment(true) creates the comment when the file has none. The record is merged
            // over whatever it already holds.
            f.xiphComment(true)->setProperties(merged(f.xiphComment(true)->properties(), t, Numbers::Separate));
            if (!cover.isEmpty()) {
                f.removePictures();
                f.addPicture(flacPicture(cover));
            }
            return f.save();
        });
    if (isOneOf(ext, {"ogg", "oga", "opus"})) {
        // ".ogg" and ".oga" may hold Opus as well as Vorbis: the stream decides.
        if (opensAs<TagLib::Ogg::Vorbis::File>(name))
            return openAndSave<TagLib::Ogg::Vorbis::File>(name, [&](TagLib::Ogg::Vorbis::File &f) {
                setXiph(f.tag(), t, cover);
                return f.save();
            });
        return openAndSave<TagLib::Ogg::Opus::File>(name, [&](TagLib::Ogg::Opus::File &f) {
            setXiph(f.tag(), t, cover);
            return f.save();
        });
    }
    if (isOneOf(ext, {"m4a", "m4b", "mp4"}))
        return openAndSave<TagLib::MP4::File>(name, [&](TagLib::MP4::File &f) {
            setMp4(f.tag(), t, cover);
            return f.save();
        });
    if (ext == QLatin1String("wv"))
        return openAndSave<TagLib::WavPack::File>(name, [&](TagLib::WavPack::File &f) {
            setApe(f.APETag(true), t, cover);
            return f.save();
        });
    if (ext == QLatin1String("wma"))
        return openAndSave<TagLib::ASF::File>(name, [&](TagLib::ASF::File &f) {
            setAsf(f.tag(), t, cover);
            return f.save();
        });
    if (ext == QLatin1String("wav"))
        return openAndSave<TagLib::RIFF::WAV::File>(name, [&](TagLib::RIFF::WAV::File &f) {
            setId3v2(f.ID3v2Tag(), t, cover);
            // StripNone keeps the file's other tags, while AllTags writes every tag kind the WAV
            // file has.
            return f.save(TagLib::RIFF::WAV::File::AllTags, TagLib::File::StripNone, TagLib::ID3v2::v4);
        });
    if (isOneOf(ext, {"aiff", "aif"}))
        return openAndSave<TagLib::RIFF::AIFF::File>(name, [&](TagLib::RIFF::AIFF::File &f) {
            setId3v2(f.tag(), t, cover);
            return f.save(TagLib::ID3v2::v4);
        });
    // Reached only for extensions with no branch above, which WriteTags reports as not handled
    // rather than failed.
    known = false;
    return false;
}

} // namespace

// Accepts the extension with or without a leading dot, in any case. Anything outside the four
// tagless formats counts as holding tags, even a format write does not know.
bool FormatHoldsTags(const QString &extension)
{
    const QString ext = extension.startsWith(QLatin1Char('.')) ? extension.mid(1).toLower() : extension.toLower();
    return !isOneOf(ext, {"aac", "adts", "ac3", "eac3"});
}

TTagWriteResult WriteTags(const QString &file, const TTagRecord &tags, const TCoverArt &cover,
                          const QString &formatExt, const TTagTexts &texts)
{
    TTagWriteResult r;
    // formatExt wins over the file's own suffix, which covers temporary names whose suffix is not
    // the real format.
    QString ext = formatExt.isEmpty() ? QFileInfo(file).suffix() : formatExt;
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    ext = ext.toLower();
    if (!FormatHoldsTags(ext)) {
        r.Status = twsNoTags;
        r.Error = texts.NoTags;
        return r;
    }
    silenceDebugOutput();
    // The message is built up front, with "%s" replaced by the file's path, because two separate
    // failure paths use it.
    const QString failed = QString(texts.WriteFailed).replace(QLatin1String("%s"), file);
    // A missing file counts as a failure, not as an unknown format, and is caught before any
    // format dispatch.
    if (!QFileInfo(file).isFile()) {
        r.Status = twsFailed;
        r.Error = failed;
        return r;
    }
    bool known = false;
    const bool ok = write(ext, QFile::encodeName(file), tags, cover, known);
    // An unknown format returns with no error text, leaving the file as it was written.
    if (!known) {
        r.Status = twsNotHandled;
        return r;
    }
    r.Status = ok ? twsWritten : twsFailed;
    if (!ok)
        r.Error = failed;
    return r;
}
