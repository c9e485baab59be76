// The thumbnail that every layout file carries in its header, as a picture: picture previews and open
// dialogs that meet a file with the layout-file extension ask the loader registered for "tgl".
#pragma once

#include "platform/rtl/Object.h"

#include <QImage>
#include <QString>

#include <functional>

class TStream;

class TPreviewImage : public TObject {
public:
    // Empties the picture, reads the layout header from the stream's position and draws the thumbnail
    // at its own size and pixel format; the stream is left at its end. Raises EInvalidGraphic
    // ("Unbekannter Inhalt", "Frühere Dateiversion", "Kein Image vorhanden", "Fehler beim Lesen des
    // Images") and stays empty when the header or the thumbnail cannot be read.
    void LoadFromStream(TStream* Stream);
    void LoadFromFile(const QString& FileName);
    const QImage& Bitmap() const { return FBitmap; }
    bool Empty() const { return FBitmap.isNull(); }

private:
    QImage FBitmap;
};

// The thumbnail loaders by file extension (lower case, no dot). The program registers "tgl" at start
// with the description "Kalto's Tagora" and unregisters it at the end.
using TThumbnailLoader = std::function<QImage(const QString& FileName)>;
void RegisterPreviewImage();
void UnregisterPreviewImage();
// The loader for the extension and its description; no loader when none is registered.
TThumbnailLoader ThumbnailLoader(const QString& Extension, QString* Description = nullptr);
