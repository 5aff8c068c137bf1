/*
 * Reads what an input carries inside it through TagLib: its attached picture and an embedded cue
 * sheet. ReadEmbeddedCover picks a TagLib file class by the lower-cased extension and hands the
 * format's picture list to a small helper. Every picture, whatever its format, ends in picture(),
 * which applies the same size limit and JPEG/PNG check as a cover file beside the input. The
 * cue-sheet path reads the CUESHEET property through FileRef, parses it with ParseCueSheet and
 * turns it into entries with EmbeddedCueSheetEntries. Each public reader silences TagLib's debug
 * output before it opens a file.
 */
#include "core/tags/TagReader.h"

#include "core/tags/TagLibUtil.h"

#include <QFileInfo>

#include <taglib/apefile.h>
#include <taglib/apetag.h>
#include <taglib/asffile.h>
#include <taglib/asfpicture.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/flacfile.h>
#include <taglib/fileref.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/tdebuglistener.h>
#include <taglib/tpropertymap.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavpackfile.h>
#include <taglib/xiphcomment.h>

using namespace TagLibUtil;

namespace TagLibUtil {

// Installs one static listener that drops every message. Repeated calls simply install the same
// object again. The static lifetime keeps the pointer that TagLib holds valid until the program
// ends.
void silenceDebugOutput()
{
    class Silent : public TagLib::DebugListener
    {
    public:
        void printMessage(const TagLib::String &) override {}
    };
    static Silent silent;
    TagLib::setDebugListener(&silent);
}

} // namespace TagLibUtil

namespace {

// Returns an empty cover when the data is empty, larger than MaxCoverBytes, or neither JPEG nor
// PNG. Source is the input's absolute path, since the picture lives inside it.
TCoverArt picture(const QByteArray &data, const QString &file)
{
    TCoverArt c;
    if (data.isEmpty() || data.size() > MaxCoverBytes)
        return c;
    c.MimeType = ImageMimeType(data);
    if (c.MimeType.isEmpty())
        return c;
    c.Data = data;
    c.Source = QFileInfo(file).absoluteFilePath();
    return c;
}

// The first APIC frame typed as front cover returns at once, and its picture() result stands even
// if empty. Failing that, the first picture met is used, whatever its type.
TCoverArt fromId3v2(TagLib::ID3v2::Tag *tag, const QString &file)
{
    if (!tag)
        return {};
    QByteArray first;
    const TagLib::ID3v2::FrameList frames = tag->frameListMap()["APIC"];
    for (TagLib::ID3v2::Frame *frame : frames) {
        auto *apic = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame *>(frame);
        if (!apic)
            continue;
        if (apic->type() == TagLib::ID3v2::AttachedPictureFrame::FrontCover)
            return picture(qbytes(apic->picture()), file);
        // Only the first picture with data is kept, so a later one cannot displace it. An empty
        // picture leaves the slot open.
        if (first.isEmpty())
            first = qbytes(apic->picture());
    }
    return picture(first, file);
}

// Shared by FLAC's own picture blocks and by the pictures in Xiph comments. Like fromId3v2, the
// front cover wins, and failing that the first picture met.
TCoverArt fromFlacPictures(const TagLib::List<TagLib::FLAC::Picture *> &list, const QString &file)
{
    QByteArray first;
    for (TagLib::FLAC::Picture *p : list) {
        if (p->type() == TagLib::FLAC::Picture::FrontCover)
            return picture(qbytes(p->data()), file);
        if (first.isEmpty())
            first = qbytes(p->data());
    }
    return picture(first, file);
}

TCoverArt fromApe(TagLib::APE::Tag *tag, const QString &file)
{
    if (!tag)
        return {};
    // The front-cover item is tried before the "other" one. The first key present decides the
    // result, even if its data proves unusable.
    for (const char *key : {"COVER ART (FRONT)", "COVER ART (OTHER)"}) {
        const TagLib::APE::ItemListMap &items = tag->itemListMap();
        const auto it = items.find(key);
        if (it == items.end())
            continue;
        // A file name, a zero byte, then the picture.
        const QByteArray value = qbytes(it->second.binaryData());
        // With no zero byte, the whole value is taken as the picture. For "cover.jpg\0" followed
        // by the data, the picture starts at offset 10.
        const qsizetype zero = value.indexOf('\0');
        return picture(zero < 0 ? value : value.mid(zero + 1), file);
    }
    return {};
}

// Gives the path in the local 8-bit encoding that TagLib's char* constructors expect.
QByteArray encoded(const QString &file)
{
    return QFile::encodeName(file);
}

} // namespace

TCoverArt ReadEmbeddedCover(const QString &file)
{
    if (!QFileInfo(file).isFile())
        return {};
    silenceDebugOutput();
    const QByteArray name = encoded(file);
    const QString ext = QFileInfo(file).suffix().toLower();
    if (ext == QLatin1String("mp3")) {
        // The false argument skips reading audio properties, since only tags are needed.
        TagLib::MPEG::File f(name.constData(), false);
        return f.isValid() ? fromId3v2(f.ID3v2Tag(), file) : TCoverArt();
    }
    if (ext == QLatin1String("flac")) {
        TagLib::FLAC::File f(name.constData(), false);
        if (!f.isValid())
            return {};
        TCoverArt c = fromFlacPictures(f.pictureList(), file);
        // Pictures in FLAC's picture blocks take precedence. The Vorbis comment's pictures are
        // only consulted when those yield nothing.
        if (c.isEmpty() && f.xiphComment())
            c = fromFlacPictures(f.xiphComment()->pictureList(), file);
        return c;
    }
    if (ext == QLatin1String("ogg") || ext == QLatin1String("oga") || ext == QLatin1String("opus")) {
        // Any of the three extensions may hold either codec, so Vorbis is tried first and Opus
        // second.
        TagLib::Ogg::Vorbis::File v(name.constData(), false);
        if (v.isValid() && v.tag())
            return fromFlacPictures(v.tag()->pictureList(), file);
        TagLib::Ogg::Opus::File o(name.constData(), false);
        if (o.isValid() && o.tag())
            return fromFlacPictures(o.tag()->pictureList(), file);
        return {};
    }
    if (ext == QLatin1String("m4a") || ext == QLatin1String("m4b") || ext == QLatin1String("mp4")
        || ext == QLatin1String("m4v") || ext == QLatin1String("mov")) {
        TagLib::MP4::File f(name.constData(), false);
        if (!f.isValid() || !f.tag() || !f.tag()->contains("covr"))
            return {};
        // Only the first covr entry is used. MP4 cover art carries no picture type to prefer a
        // front cover by.
        const TagLib::MP4::CoverArtList covers = f.tag()->item("covr").toCoverArtList();
        return covers.isEmpty() ? TCoverArt() : picture(qbytes(covers.front().data()), file);
    }
    if (ext == QLatin1String("wv")) {
        TagLib::WavPack::File f(name.constData(), false);
        return f.isValid() ? fromApe(f.APETag(), file) : TCoverArt();
    }
    if (ext == QLatin1String("ape")) {
        TagLib::APE::File f(name.constData(), false);
        return f.isValid() ? fromApe(f.APETag(), file) : TCoverArt();
    }
    if (ext == QLatin1String("wma") || ext == QLatin1String("asf")) {
        TagLib::ASF::File f(name.constData(), false);
        if (!f.isValid() || !f.tag())
            return {};
        // The first WM/Picture that parses as valid is used, whatever its type.
        const TagLib::ASF::AttributeList pics = f.tag()->attribute("WM/Picture");
        for (const TagLib::ASF::Attribute &a : pics) {
            const TagLib::ASF::Picture p = a.toPicture();
            if (p.isValid())
                return picture(qbytes(p.picture()), file);
        }
    }
    // Extensions not listed here, and ASF files without a valid picture, end with an empty cover.
    return {};
}

QString ReadEmbeddedCueSheetText(const QString &file)
{
    if (!QFileInfo(file).isFile())
        return {};
    silenceDebugOutput();
    const QByteArray name = encoded(file);
    // FileRef chooses the format by TagLib's own detection rather than by the extension checks
    // used for covers.
    TagLib::FileRef ref(name.constData(), false);
    if (ref.isNull())
        return {};
    const TagLib::PropertyMap props = ref.file()->properties();
    const auto it = props.find("CUESHEET");
    if (it == props.end() || it->second.isEmpty())
        return {};
    // When the property holds several values, only the first is taken as the sheet.
    return qstr(it->second.front());
}

QList<TCueEntry> ReadEmbeddedCueSheet(const QString &file, const TCueTexts &texts)
{
    const QString text = ReadEmbeddedCueSheetText(file);
    if (text.isEmpty())
        return {};
    const TCueSheet sheet = ParseCueSheet(text);
    // A sheet that parses but has no tracks gives an empty list, the same as no sheet at all.
    return sheet.trackCount() > 0 ? EmbeddedCueSheetEntries(sheet, file, texts) : QList<TCueEntry>();
}
