#pragma once

// Conversions between Qt and TagLib values, for this folder only.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <taglib/tbytevector.h>
#include <taglib/tfile.h>
#include <taglib/tstring.h>

namespace TagLibUtil {

inline TagLib::String str(const QString &s)
{
    return TagLib::String(s.toUtf8().constData(), TagLib::String::UTF8);
}

inline QString qstr(const TagLib::String &s)
{
    return QString::fromStdString(s.to8Bit(true));
}

inline TagLib::ByteVector bytes(const QByteArray &b)
{
    return TagLib::ByteVector(b.constData(), uint(b.size()));
}

inline QByteArray qbytes(const TagLib::ByteVector &b)
{
    return QByteArray(b.data(), qsizetype(b.size()));
}

// TagLib's own messages about odd files go nowhere: a broken input is an ordinary case.
void silenceDebugOutput();

} // namespace TagLibUtil
