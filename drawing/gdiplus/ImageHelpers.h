// Helpers around GDI+ bitmaps shared by the picture, fill, layout-file and dialog code: loading from
// files, streams and program resources, saving in a chosen format, pictures stored inside value
// streams, conversion to a platform bitmap, fitted thumbnails, three pixel operations on 32-bit ARGB
// data, and small helpers for colour and point arrays.
#pragma once

#include "drawing/gdiplus/GPExtensions.h"
#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/gdiplus/Image.h"
#include "platform/rtl/Exceptions.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

class TStream;
class TReader;
class TWriter;

// A program resource that is not there.
TAGORA_EXCEPTION(EResNotFound, Exception);

// Who frees a stream handed to a loader: the caller (reference) or the loader (owned).
enum TStreamOwnership { soReference, soOwned };

// The encoding of a stored picture, one byte.
using TImageFormatCode = uint8_t;
inline constexpr TImageFormatCode imfNone = 0;
inline constexpr TImageFormatCode imfBmp = 1;
inline constexpr TImageFormatCode imfJpeg = 2;
inline constexpr TImageFormatCode imfGif = 3;
inline constexpr TImageFormatCode imfTiff = 4;
inline constexpr TImageFormatCode imfPng = 5;

// Pixel formats of a platform bitmap.
enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };

// Resource types of the program's own resources.
inline constexpr int32_t RT_BITMAP = 2;
inline constexpr int32_t RT_RCDATA = 10;

// ---------------------------------------------------------------- loading (the caller owns the result)

// The picture from the stream's position to its end. A stream without a picture gives an object
// without picture whose last status says why. An owned stream is freed before the call returns
// (the bytes are read at once).
TGPBitmap* BitmapFromStream(TStream* Stream, TStreamOwnership Ownership);
TGPImage* ImageFromStream(TStream* Stream, TStreamOwnership Ownership);
// From the start of the stream.
TGPMetafile* MetafileFromStream(TStream* Stream, TStreamOwnership Ownership);
// The whole file, read through the one reader: EFOpenError with its German reason when it is no regular
// file of at most GdipCodecs::MaxPictureMegabytes (a FIFO or device is refused at once). The file is not
// kept open.
TGPBitmap* BitmapFromFile(const QString& FileName);
// The program's resources are Qt resources: ResName is the path below ":/" (or a full ":/…" path).
// EResNotFound "Ressource %s nicht gefunden" when there is none.
TGPBitmap* BitmapFromResource(const QString& ResName, int32_t ResType);
TGPBitmap* BitmapFromResourceID(int32_t ResID, int32_t ResType);
TGPImage* ImageFromResource(const QString& ResName, int32_t ResType);

// ---------------------------------------------------------------- formats and conversion

// PNG 5, JPEG 2, TIFF 4, GIF 3, BMP 1; 0 for anything else (bitmaps made in memory, metafiles, icons).
TImageFormatCode GPImageFormatCode(const TGPImage* Image);
TPixelFormat GPPixelFormatToVCL(PixelFormat Format);
// Bitmap becomes the image's size in PixelFormat (pfCustom: the one matching the image) with the image
// drawn into it antialiased. Formats without alpha show the image over black, as a new bitmap does.
void GPImageToBitmap(QImage& Bitmap, TGPImage* Image, TPixelFormat PixelFormat);
// A new Width x Height 32-bit ARGB bitmap, transparent white, with the image drawn in as large as
// fits with its aspect ratio, centred.
TGPBitmap* FittedBitmapCopy(TGPImage* Image, int32_t Width, int32_t Height);

// ---------------------------------------------------------------- saving (the GDI+ status)

Status SaveBitmapAsBmp(TGPBitmap* Bitmap, TStream* Stream);
Status SaveBitmapAsGif(TGPBitmap* Bitmap, TStream* Stream);
Status SaveBitmapAsTiff(TGPBitmap* Bitmap, TStream* Stream);
Status SaveBitmapAsPng(TGPBitmap* Bitmap, TStream* Stream);
Status SaveBitmapAsJpeg(TGPBitmap* Bitmap, TStream* Stream, int32_t Quality);
// In the image's own raw format: PNG, JPEG (quality 100), TIFF, GIF; BMP for everything else.
Status SaveImageRaw(TGPImage* Image, TStream* Stream);

// ---------------------------------------------------------------- stored pictures in value streams

// vaBinary, 4-byte length, then the encoded file. Format 0 writes nothing; a code above 5 writes an
// empty binary value.
void WriteGPBitmapAs(TWriter* Writer, TGPBitmap* Bitmap, TImageFormatCode Format, int32_t Quality);
// Format 0: the bitmap's own format; nothing when that is 0 too. JPEG with quality 100.
void WriteGPBitmap(TWriter* Writer, TGPBitmap* Bitmap, TImageFormatCode Format);
// Reads one tag byte; a picture when it is vaBinary, else null (the byte is consumed). A length
// beyond the data raises EReadError.
TGPImage* ReadGPImage(TReader* Reader);
// A picture when the next value is vaBinary; else null and nothing consumed.
TGPBitmap* ReadGPBitmap(TReader* Reader);

// ---------------------------------------------------------------- point and colour arrays

void WritePointFArray(TWriter* Writer, const TPointFDynArray& Points);
// A count beyond what the stream can hold raises EReadError before anything is allocated.
void ReadPointFArray(TReader* Reader, TPointFDynArray& Points);
void WriteGPColors(TWriter* Writer, const TGPColors& Colors);
void ReadGPColors(TReader* Reader, TGPColors& Colors);

void AddGPColor(TGPColors& Colors, ARGB Color);
// Index 0 to the length (the length appends); EListError outside.
void InsertGPColor(TGPColors& Colors, ARGB Color, int32_t Index);
// Index 0 to length - 1; EListError outside.
void DeleteGPColor(TGPColors& Colors, int32_t Index);
// The entry at FromIndex moves to ToIndex, the others keep their order; EListError outside.
void MoveGPColor(TGPColors& Colors, int32_t FromIndex, int32_t ToIndex);
// (77 R + 151 G + 28 B) >> 8; alpha ignored.
constexpr int32_t GrayValue(ARGB Color)
{
    return int32_t((77 * ((Color >> 16) & 0xFF) + 151 * ((Color >> 8) & 0xFF) + 28 * (Color & 0xFF)) >> 8);
}

// ---------------------------------------------------------------- pixel operations

// Target's alpha := min(its alpha, the mask's red) over the area both bitmaps cover. Large masks are
// locked in tiles of about 10 MiB each.
void ApplyAlphaMask(TGPBitmap* Mask, TGPBitmap* Target);
// The tiles ApplyAlphaMask locks for a Width x Height area, in order.
std::vector<TGPRect> AlphaMaskTiles(int32_t Width, int32_t Height);
// Where Target's alpha is not 0, its blue, green and red become Source's (over the area both cover).
void CopyColorsWhereOpaque(TGPBitmap* Source, TGPBitmap* Target);
// Alpha 0 for every pixel whose blue, green and red each lie between those of Low and High (inclusive;
// the alphas are ignored). False, and nothing changed, when the bitmap cannot be locked.
bool MakeColorRangeTransparent(TGPBitmap* Bitmap, ARGB Low, ARGB High);
