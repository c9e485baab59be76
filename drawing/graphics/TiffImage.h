// A picture class that makes TIFF files loadable and savable wherever pictures are handled by
// file extension. It holds the picture as a platform bitmap; reading and writing go through the
// GDI+ layer, so reading accepts any format that layer decodes (the data decide, not the name).
#pragma once

#include "platform/rtl/Object.h"

#include <QImage>
#include <QList>
#include <QString>

class TStream;

class TTiffImage : public TObject {
public:
    TTiffImage() = default;

    // Decodes the stream from its position to its end. Data that hold no picture raise EReadError
    // and leave the bitmap as it was.
    virtual void LoadFromStream(TStream* Stream);
    // Writes the bitmap as a TIFF file; a failed encoding raises EWriteError.
    virtual void SaveToStream(TStream* Stream) const;
    void LoadFromFile(const QString& FileName);
    void SaveToFile(const QString& FileName) const;

    bool Empty() const { return FBitmap.isNull(); }
    int32_t Width() const { return FBitmap.width(); }
    int32_t Height() const { return FBitmap.height(); }
    // The pixels (32-bit ARGB, not premultiplied).
    const QImage& Bitmap() const { return FBitmap; }
    void SetBitmap(const QImage& Image);

private:
    QImage FBitmap;
};

// The picture classes known by extension (upper case, without dot) with their descriptions.
struct TPictureFileFormat {
    QString Extension;
    QString Description;
};
// Registers "TIF" as "Tag Image File Format"; done by the toolkit's start-up, undone at shut-down.
void RegisterTiffImage();
void UnregisterTiffImage();
QList<TPictureFileFormat> RegisteredPictureFormats();
// True when the extension (with or without dot, any case) is handled by TTiffImage.
bool IsTiffImageExtension(const QString& Extension);
