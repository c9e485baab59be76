// Test helpers: the header of a layout file as programs of each version wrote it, up to its thumbnail,
// for the tests of the thumbnail readers and the fuzz seeds.
#pragma once

#include "foundation/stream/ValueStream.h"
#include "platform/rtl/Streams.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

// The magic, the version, the sub-version when given (files before version 17 have none), the
// thumbnail flag and, when it is set, the picture as a binary value.
inline QByteArray LayoutHeader(const char* Magic, int32_t Version, std::optional<int32_t> SubVersion, bool Thumbnail,
                               const QByteArray& Picture = {})
{
    TMemoryStream ms;
    {
        TWriter w(&ms, 1024);
        w.WriteString(QString::fromLatin1(Magic));
        w.WriteInteger(Version);
        if (SubVersion)
            w.WriteInteger(*SubVersion);
        w.WriteBoolean(Thumbnail);
        if (Thumbnail)
            w.WriteBinary(Picture);
    }
    return ms.ToBytes();
}
