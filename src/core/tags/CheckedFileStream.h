#pragma once

// TagLib's own file stream does not look at what its writes return: on a full disk a
// save "succeeds" and leaves a file cut short. This stream does the same work over a
// QFile and remembers the first write that did not reach the file; it then writes
// nothing more. A file that has to grow claims the room first, so running out of it
// leaves the file as it was.

#include <QByteArray>
#include <QFile>

#include <taglib/id3v2framefactory.h>
#include <taglib/tiostream.h>

#include <memory>
#include <type_traits>

class TCheckedFileStream : public TagLib::IOStream
{
public:
    explicit TCheckedFileStream(const QByteArray &fileName);

    TagLib::FileName name() const override { return m_name.constData(); }
    TagLib::ByteVector readBlock(unsigned long length) override;
    void writeBlock(const TagLib::ByteVector &data) override;
    void insert(const TagLib::ByteVector &data, unsigned long start = 0, unsigned long replace = 0) override;
    void removeBlock(unsigned long start = 0, unsigned long length = 0) override;
    bool readOnly() const override { return false; }
    bool isOpen() const override { return m_file.isOpen(); }
    void seek(long offset, Position p = Beginning) override;
    long tell() const override;
    long length() override;
    void truncate(long length) override;

    // Closes the file; true when it opened and every write reached it.
    bool close();

private:
    bool writeAt(qint64 position, const char *data, qint64 size);
    bool moveBlock(qint64 from, qint64 to, qint64 size);

    QByteArray m_name;
    QFile m_file;
    bool m_failed = false;
};

// Opens fileName as a TagLib File over a checked stream, lets edit change and save it
// (edit returns what the save returned, or false when the file cannot hold the tags),
// and tells whether all of it reached the file.
template <class File, class Edit>
bool EditTaggedFile(const QByteArray &fileName, bool readProperties, Edit edit)
{
    TCheckedFileStream stream(fileName);
    bool edited = false;
    {
        std::unique_ptr<File> file;
        // MPEG and FLAC files take the ID3v2 frame factory as well.
        if constexpr (std::is_constructible_v<File, TagLib::IOStream *, TagLib::ID3v2::FrameFactory *, bool>)
            file = std::make_unique<File>(&stream, TagLib::ID3v2::FrameFactory::instance(), readProperties);
        else
            file = std::make_unique<File>(&stream, readProperties);
        edited = stream.isOpen() && file->isValid() && edit(*file);
    }
    return stream.close() && edited;
}
