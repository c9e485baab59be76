// The program-wide texture library: picture tiles that fills paint repeatedly, identified by the
// word sum of their bytes and their size, filled at start by a background scan of the pattern folder
// and extended by added files and by textures embedded in layout files.
#pragma once

#include "platform/rtl/Object.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class TGPBrush;
class TGPImage;
class TGPGraphicsPath;
class TMemoryStream;
class TMyGraphics;
class TObjPool;
class TReader;
class TStrings;
class TWriter;
struct TGPRectF;

// The largest texture file read: a texture is a tile of a few hundred pixels, so 16 MB leave room for
// an uncompressed tile of 2,000 × 2,000 pixels and keep a stray large file from costing seconds.
constexpr int64_t MaxLibraryTextureBytes = int64_t(16) << 20;

class TGPTexture : public TObject {
public:
    TGPTexture();
    // Raises EFOpenError naming the file when it is not a regular file of at most MaxLibraryTextureBytes
    // or cannot be read.
    explicit TGPTexture(const QString& Filename);
    // The texture record after its "more" marker.
    explicit TGPTexture(TReader* Reader);
    ~TGPTexture() override;
    TGPTexture(const TGPTexture&) = delete;
    TGPTexture& operator=(const TGPTexture&) = delete;

    // The tiling brush, made on first use under the texture's lock; the texture owns it. It is never
    // changed once made (a turned paint turns a copy), so any thread may paint with it.
    const TGPBrush* Brush();
    // A new image of the brush (the caller frees it); nullptr when the brush holds no picture.
    TGPImage* Image();
    QString Filename() const { return FFileName; }
    uint32_t Hash() const { return FHash; }
    int32_t Size() const { return FSize; }
    QString Name() const { return FName; }
    bool Used() const { return FUsed; }
    void SetUsed(bool Value) { FUsed = Value; }
    TMemoryStream* ImgStream() const { return FImgStream.get(); }

    // The picture once, scaled into FillRect.
    void Draw(TMyGraphics* Graphics, const TGPRectF& FillRect);
    // Tiles anchored at the surface's origin; Kippen turns the tiles by 90 degrees.
    void Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, bool Kippen);
    void Fill(TMyGraphics* Graphics, const TGPGraphicsPath* FillPath, bool Kippen);
    // The texture record, only when Used.
    void Write(TWriter* Writer) const;
    // Hash and size, as fills refer to the texture.
    void WriteIdent(TWriter* Writer) const;

    // Identity order: hash as unsigned, then size.
    static int32_t CompareIdent(const TGPTexture* A, const TGPTexture* B);
    static int32_t CompareName(const TGPTexture* A, const TGPTexture* B);

private:
    friend class TGPTextures;
    friend struct TNoTextureInit;
    void SetIdent(uint32_t Hash, int32_t Size);
    template <class F>
    void WithTurnedBrush(bool Kippen, F Paint);

    uint32_t FHash = 0;
    int32_t FSize = 0;
    QString FName;
    QString FFileName;
    std::unique_ptr<TMemoryStream> FImgStream;
    std::unique_ptr<TGPBrush> FBrush;
    // Guards making the brush and reading the stored picture, which moves the stream's position.
    std::mutex FBrushLock;
    bool FUsed = false;
};

class TGPTextures : public TObject {
public:
    TGPTextures();
    ~TGPTextures() override;
    TGPTextures(const TGPTextures&) = delete;
    TGPTextures& operator=(const TGPTextures&) = delete;

    // The library takes Item.
    void AddItem(TGPTexture* Item);
    TGPTexture* AddItem(const QString& Filename);
    // Takes Item out of the lists; it stays valid for whoever still paints with it (see FOwned).
    void Delete(TGPTexture* Item);
    void FillItems(TStrings* Items);
    TGPTexture* FindTexture(const QString& Mustername);
    TGPTexture* GetItem(uint32_t Hash, uint32_t Size);
    TGPTexture* GetItem(TReader* Reader);
    TGPTexture* GetItem(const TGPTexture* Texture);
    TGPTexture* GetItem(TMemoryStream* Stream);
    // Empties the lists (the textures stay valid, as with Delete) and scans Path in the background; every other call waits for the scan.
    // Only regular files are read and nothing waits for one; a file left out is named in Problems().
    // Destroying the library ends a running scan after the file it is reading.
    void Load(const QString& Path, const QStringList& Suffixe);
    // Why files of the last scan were left out, one German sentence each (waits for the scan).
    QStringList Problems();
    // Adds the picture files in the background, on the same thread as the scan (after a scan still
    // running); a file that cannot be read is left out. Every other call waits for them.
    void AddFiles(const QStringList& Filenames);
    void ResetUsed();
    void Read(TReader* Reader);
    void Write(TWriter* Writer);
    int32_t Count();
    // The texture at Index in name order.
    TGPTexture* ByName(int32_t Index);

private:
    friend class TLoadThread;
    class TLock;
    void Scan(const QString& Path, const QStringList& Suffixe);
    void Clear();

    std::unique_ptr<TObjPool> FHashList;
    std::unique_ptr<TObjPool> FNameList;
    // Every texture the library took, in the lists or taken out of them by Delete or a new Load: fills
    // of the document and the zoom worker's clones hold plain pointers to textures, so a texture lives as
    // long as the library, and never changes once made.
    std::vector<std::unique_ptr<TGPTexture>> FOwned;
    std::unique_ptr<TGPTexture> FKey;
    std::recursive_mutex FLock;
    // The running scan; joined by the next caller from another thread, so the scan is never cut off.
    std::mutex FLoaderLock;
    std::thread FLoader;
    std::atomic<bool> FStopping{false};
    QStringList FProblems;
};

extern TGPTextures* GlobalTextures;
// "(Keine Textur)": never in the library, paints solid grey.
extern TGPTexture* NoTexture;

void LoadTextureLibrary(const QString& Path, const QStringList& Suffixe);
// The named texture's image (the caller frees it); nullptr when there is no such texture.
TGPImage* TextureImageByName(const QString& Mustername);
