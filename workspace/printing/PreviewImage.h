// The thumbnail every layout file carries near its start, read as a picture file of its own: what the
// layout files' picture format ("tgl", registered with Qt's picture loading by the image-format plugin
// and with the desktop by the thumbnailer) and the open dialog's previews show.
#pragma once

#include "platform/gdiplus/Codecs.h"

#include <QImage>

#include <cstdint>

class TStream;

inline constexpr const char* SPreviewImageExtension = "tgl";
inline constexpr const char* SPreviewImageDescription = "Kalto's Tagora";

// The largest thumbnail taken, in pixels (four bytes each): no side beyond the long side the program
// writes (GdipCodecs::PreviewMaxSide).
inline constexpr int64_t MaxPreviewImagePixels = int64_t(GdipCodecs::PreviewMaxSide) * GdipCodecs::PreviewMaxSide;
// The most a stored thumbnail's PNG may take: the largest one's rows stored as they are, and room for its
// chunks.
inline constexpr int64_t MaxPreviewImageBytes = MaxPreviewImagePixels * 4 + (1 << 20);

class TPreviewImage : public QImage {
public:
    // Empties the picture, reads the layout file's header from the stream's position and takes the
    // thumbnail at its own size and pixel format; the stream is left at its end. A file that is no
    // layout, is older than the thumbnails, holds none or a damaged one raises EInvalidGraphic with
    // "Unbekannter Inhalt", "Frühere Dateiversion", "Kein Image vorhanden" or "Fehler beim Lesen des
    // Images", and the picture stays empty.
    void LoadFromStream(TStream* Stream);

    // The picture fitted into Size × Size pixels, aspect kept; a smaller one as it is.
    QImage Fitted(int Size) const;
};
