// A picture kept as a stored property of a component: its own copy of a GDI+ bitmap, written into
// the component's description as the binary property "Data" (a complete image file in the
// picture's own format, BMP for pictures made in memory) and read back from it.
#pragma once

#include "platform/gdiplus/Image.h"
#include "platform/rtl/Object.h"

#include <QString>
#include <memory>

class TStream;
class TReader;
class TWriter;

class TMyPicture : public TObject {
public:
    TMyPicture() = default;
    ~TMyPicture() override;
    TMyPicture(const TMyPicture&) = delete;
    TMyPicture& operator=(const TMyPicture&) = delete;

    TGPBitmap* Image() const { return FImage.get(); }
    // Keeps a copy of Value (same pixel format); the caller keeps Value. The held bitmap itself
    // changes nothing; none or an empty bitmap clears.
    void SetImage(const TGPBitmap* Value);
    int32_t Height() const { return FHeight; }
    int32_t Width() const { return FWidth; }

    void Clear();
    bool Empty() const { return !FImage; }
    // A new copy owned by the caller; none when empty.
    std::unique_ptr<TGPBitmap> CloneImage() const;
    // None clears; a TMyPicture is copied; any other object is ignored.
    void Assign(const TObject* Source);

    // The "Data" property has data exactly when the picture is not empty.
    bool HasData() const { return !Empty(); }
    // The image file bytes of the "Data" property. A stream that holds no readable picture
    // leaves the picture empty and raises EReadError.
    void ReadData(TStream* Stream);
    void WriteData(TStream* Stream) const;

    // The property inside a component description: the name Prefix + "Data", the binary tag,
    // a 4-byte length and the bytes. Nothing is written for an empty picture.
    void DefineProperties(TWriter* Writer, const QString& Prefix) const;
    // Reads the binary value that follows the property name.
    void ReadBinaryProperty(TReader* Reader);

private:
    std::unique_ptr<TGPBitmap> FImage;
    int32_t FHeight = 0;
    int32_t FWidth = 0;
};
