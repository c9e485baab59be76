// The PNG chunk walk stands apart from the decoders: the layout thumbnail's reader, which the image-format
// plugin and the thumbnailer compile without the codecs, uses it as well.
#include "platform/gdiplus/Codecs.h"

#include "platform/rtl/ByteOrder.h"

#include <cstdint>

namespace GdipCodecs {

bool PngChunksWithinFile(const QByteArray& D)
{
    if (!D.startsWith("\x89PNG\r\n\x1A\n"))
        return false;
    qsizetype pos = 8;
    // Every chunk takes at least twelve bytes, so the walk ends within the file's size.
    while (pos + 8 <= D.size()) {
        const uint32_t len = ReadBe32(D, pos);
        // The end chunk is the last thing read; a file that stops in its checksum still ends there.
        if (D.mid(pos + 4, 4) == "IEND")
            return true;
        if (len > 0x7FFFFFFFu || qsizetype(len) > D.size() - pos - 12)
            return false;
        pos += 12 + qsizetype(len);
    }
    return false;
}

} // namespace GdipCodecs
