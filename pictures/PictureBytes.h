// The bytes of one stored picture file, kept in memory or, when they are large or unused, in a swap
// file of the program's private temporary folder. The layout's picture cache and the picture pool
// both keep their data this way and share the memory threshold below.
//
// A swap file gets a name no other swap file of the run has and is deleted with its holder. Failures
// of the file system raise EFCreateError or EFOpenError naming the file; the bytes in memory are kept
// then.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

class TGPBitmap;

// max((MB × 1024) div 250, 1024) × 1014 bytes, in 32-bit unsigned arithmetic.
uint32_t PictureMemoryLimit(int64_t AvailableMB);
// The same for the physical memory available now.
uint32_t CurrentPictureMemoryLimit();

// The private folder of the swap files (created on first use, removed at exit).
QString PictureSwapFolder();
// "~" + Abbrev + "-" + time stamp "yymmddhhnnsszzz" + a running number + ".tmp" in the swap folder.
QString MakePictureSwapName();

// The bitmap as PNG file bytes (how BMP files and clipboard pictures are stored); EConvertError when
// it cannot be encoded.
QByteArray PngBytes(TGPBitmap* Bitmap);

// The largest picture file read (GdipCodecs::MaxPictureMegabytes), wherever a picture file comes from.
int64_t MaxPictureFileBytes();

// The bytes of a picture file as it is stored: a ".bmp" file (any case) becomes PNG, any other file
// stays byte for byte. Dropped and pasted files come through here: only a regular file of at most
// MaxPictureFileBytes is read, and a FIFO or device never waits. EFOpenError naming the file and
// why when it is not read; Width and Height are set for BMP files only (-1 otherwise).
QByteArray StoredPictureFileBytes(const QString& FileName, int32_t& Width, int32_t& Height);

// The bytes of a file that a layout names: a regular file of at most GdipCodecs::MaxPictureMegabytes,
// read whole; empty for anything else (a folder, a device, a larger file, one that cannot be read).
QByteArray NamedFileBytes(const QString& FileName);
// A picture file that a layout names instead of holding it, as PNG bytes of its decoded pixels with
// their width and height. The layout may come from anyone, so the name may be any file of the user's:
// only a regular file of at most GdipCodecs::MaxPictureMegabytes that decodes as a picture by its
// content is taken, and never its own bytes, so nothing but a picture's pixels reaches the layout.
// Empty for anything else; raises nothing.
QByteArray NamedPictureAsPng(const QString& FileName, int32_t& Width, int32_t& Height);

class TReader;

// Count raw bytes of picture data from the stream; EReadError when the count is negative or more than
// the stream still holds (a damaged length never allocates).
QByteArray ReadPictureData(TReader* Reader, int64_t Count);

class TPictureBytes {
public:
    TPictureBytes();
    ~TPictureBytes();
    TPictureBytes(const TPictureBytes&) = delete;
    TPictureBytes& operator=(const TPictureBytes&) = delete;

    // Takes the bytes into memory (an old swap file is deleted).
    void Set(const QByteArray& Data);
    // The bytes, from memory or read back from the swap file (memory is not filled by this).
    QByteArray Bytes() const;
    // Size in bytes, also while swapped out.
    int64_t Size() const { return FSize; }
    bool InMemory() const { return !FSwapped; }
    const QByteArray& Memory() const { return FData; }
    const QString& FileName() const { return FFileName; }

    // Writes the bytes to the swap file and frees the memory; nothing when already out.
    void SwapOut();
    // Reads the bytes back into memory; the swap file stays until the holder goes.
    void SwapIn();
    // The first user of unused bytes takes them back into memory when they are not above Limit.
    void TakeBackForUse(int32_t RefCount, uint32_t Limit)
    {
        if (RefCount == 0 && FSwapped && FSize <= int64_t(Limit))
            SwapIn();
    }
    // Copies the bytes of Source; a swapped-out source's swap file is copied to this one's.
    void CopyFrom(const TPictureBytes& Source);

private:
    QByteArray FData;
    QString FFileName;
    int64_t FSize = 0;
    bool FSwapped = false;
    bool FFileWritten = false;
};
