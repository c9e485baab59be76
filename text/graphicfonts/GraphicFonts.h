// Graphic fonts ("Grafikschriften"): fonts whose characters are pictures. A font has 90 fixed
// character slots; each may hold the bytes of one picture file with its baseline and the cuts on both
// sides that do not count towards the advance. A font is one ".tgr" file in the graphic-font folder.
//
// The pool lists the fonts of that folder; the character-picture cache keeps the last 100 decoded
// pictures, 64 MB of them at most. A character is measured by its picture's header; a raster picture of
// more than 1024 x 1024 pixels is never decoded, and its record names that as its problem. Both may be
// used from the zoom worker as well as from the user-interface thread: the cache is locked, and a layout
// keeps its working values (space and spacing) to itself.
//
// A character record never changes once it is in a font: a font holds its records by shared ownership, a
// change (the editor's apply, a font saved under the name of a listed one) puts new records in, and every
// character laid out holds its record too, so what a field laid out stays drawable until it is laid out
// anew. The zoom worker lays out with a copy of the font made on the main thread (TGraphicFont's copy
// constructor), which shares the records and nothing the main thread changes.
#pragma once

#include "platform/gdiplus/GdiPlusEnums.h"
#include "platform/gdiplus/GdiPlusGeometry.h"
#include "platform/rtl/Object.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class TGPGraphics;
class TGPGraphicsPath;
class TGPImage;
class TReader;
class TStream;
class TWriter;

inline constexpr int32_t GFSlotCount = 90;
// The slot that also draws characters without a picture of their own ("?").
inline constexpr int32_t GFNoCharSlot = 89;
// Lower- and upper-case letters lie this many slots apart.
inline constexpr int32_t GFCaseDistance = 42;
inline constexpr int32_t GFCacheCapacity = 100;

// The character of a slot (0 .. 89).
QChar GFSlotChar(int32_t Slot);
// The slot of a character, or -1 (the space is no slot).
int32_t GFCharSlot(QChar Ch);

// The folder of the font files, with a trailing slash: the shared data folder + "Grafik-Schriften/".
QString GraphicFontFolder();
// Points the folder elsewhere (tests, a second data folder); the pool is not rescanned by this.
void SetGraphicFontFolder(const QString& Folder);

// Output measures of one character picture for one text size.
struct TGFCharMetrics {
    float OutHeight = 0;
    float OutWidth = 0;
    float CharLeft = 0;
    float CharRight = 0;
    float CharWidth() const { return CharRight - CharLeft; }
};

// One character picture of a font. Its setters are for a record being built; once put into a font it is
// only read (the size and margin kept with the decoded picture are written under the cache's lock).
class TGFCharInfo : public TObject {
public:
    TGFCharInfo();
    // Copies the bytes, the file name and the percentages.
    explicit TGFCharInfo(const TGFCharInfo* Source);
    // The given picture file bytes.
    explicit TGFCharInfo(const QByteArray& ImageBytes);
    // One character record of a font file.
    explicit TGFCharInfo(TReader* Reader);
    ~TGFCharInfo() override;
    TGFCharInfo(const TGFCharInfo&) = delete;
    TGFCharInfo& operator=(const TGFCharInfo&) = delete;

    const QByteArray& Stream() const { return FStream; }
    // Replaces the picture bytes; the decoded picture and its size are forgotten.
    void SetStream(const QByteArray& Bytes);
    const QString& Filename() const { return FFilename; }
    // Stores the name; while the record has no bytes yet and the file exists, its bytes are taken.
    void SetFilename(const QString& Value);
    float BaseLine() const { return FBaseLine; }
    void SetBaseLine(float Value) { FBaseLine = Value; }
    float LOffset() const { return FLOffset; }
    void SetLOffset(float Value) { FLOffset = Value; }
    float ROffset() const { return FROffset; }
    void SetROffset(float Value) { FROffset = Value; }
    bool Changed() const { return FChanged; }
    void SetChanged(bool Value) { FChanged = Value; }

    // The decoded picture, from the cache; nullptr when the bytes are no picture.
    std::shared_ptr<TGPImage> CharImage() const;
    // Pixel size of the picture (from its header on first use); 0 for bytes that are no picture.
    float GetImgHeight() const;
    float GetImgWidth() const;
    // Pixel height above the baseline.
    float GetCharHeight() const;
    // Whether the record can be laid out: a picture of positive size and a baseline below 100 %.
    bool Drawable() const;
    // Why the record cannot be drawn (German, for the editor), or empty when it can.
    QString Problem() const;

    // Measures for the text size Size (height above the baseline). Only for drawable records.
    TGFCharMetrics CalcCharSize(float Size) const;

    void Read(TReader* Reader);
    void Write(TWriter* Writer) const;

private:
    friend class TGFCharPool;
    friend class TGraphicTextChar;
    void NeedSize() const;

    QByteArray FStream;
    QString FFilename;
    float FBaseLine = 0;
    float FLOffset = 0;
    float FROffset = 0;
    bool FChanged = false;
    // Pixel size once known; kept after the picture leaves the cache. Written under the cache's lock.
    mutable float FImgHeight = 0;
    mutable float FImgWidth = 0;
    mutable std::atomic<bool> FSizeKnown = false;
    // Rows and columns of fully transparent pixels on every side of the cached picture (0 for
    // metafiles). Set with the picture when the cache decodes it.
    mutable std::atomic<int32_t> FClearMargin = 0;
};

// The cache of decoded character pictures: at most GFCacheCapacity within a byte budget, the most recently
// used first.
class TGFCharPool {
public:
    // The record's decoded picture (decoded now when not cached); nullptr for bytes that are no picture.
    std::shared_ptr<TGPImage> GetImage(const TGFCharInfo* CharInfo);
    // Decodes the raster pictures of CharInfos the cache holds nothing of, several at once, and keeps of
    // each a reduced copy to make the smaller sizes of GetReducedImage from.
    void PrepareReduced(std::vector<const TGFCharInfo*> CharInfos);
    // The record's raster picture reduced to Width x Height pixels, made once from the decoded picture and
    // kept (within the same budget); nullptr for bytes that are no raster picture.
    std::shared_ptr<TGPImage> GetReducedImage(const TGFCharInfo* CharInfo, int32_t Width, int32_t Height);
    // Drops the record's entry, if any.
    void Remove(const TGFCharInfo* CharInfo);
    void Clear();
    int32_t Count() const;
    bool Contains(const TGFCharInfo* CharInfo) const;

private:
    struct TEntry {
        const TGFCharInfo* CharInfo;
        std::shared_ptr<TGPImage> Image;
    };
    struct TReduced {
        const TGFCharInfo* CharInfo;
        int32_t Width;
        int32_t Height;
        std::shared_ptr<TGPImage> Image;
    };
    // The entry of CharInfo moved to the front, or a new one there with its picture decoded. Under the lock.
    TEntry& FrontEntry(const TGFCharInfo* CharInfo);
    // Drops the least recently used pictures beyond the capacities or the byte budget, which the reduced
    // copies share with the decoded pictures; the most recent of each kind always stays. Under the lock.
    void KeepWithinBudget();
    mutable std::mutex FLock;
    std::vector<TEntry> FEntries;
    // Reduced copies, the most recently used first; they outlive their decoded picture.
    std::vector<TReduced> FReduced;
};

TGFCharPool& GFCharPool();

// One placed character picture. The centre is relative to the top-left corner of the text rectangle;
// the picture is drawn turned by -Rotate degrees.
class TGraphicTextChar {
public:
    TGraphicTextChar(std::shared_ptr<const TGFCharInfo> CharInfo, const TGFCharMetrics& Metrics, float CenterX,
                     float CenterY);

    const TGFCharInfo* CharInfo() const { return FCharInfo.get(); }
    float CenterX() const { return FCenterX; }
    float CenterY() const { return FCenterY; }
    float Rotate() const { return FRotate; }
    const TGPRectF& OutRect() const { return FOutRect; }

    void DrawChar(TGPGraphics* Graphics, const TGPRectF& OutRect) const;
    // Draws the picture of CharInfo into Dest (world units of Graphics); nothing for a record without one.
    static void DrawPicture(TGPGraphics* Graphics, const TGFCharInfo* CharInfo, const TGPRectF& Dest);
    // Adds the outline rectangle of the picture as a figure of its own.
    void AddChar(TGPGraphicsPath* Path, const TGPRectF& OutRect) const;
    void MoveAndRotate(const TGPRectF& OutRect, const TGPPointF& CharPos, float Angle);
    void MoveBy(float DX, float DY)
    {
        FCenterX += DX;
        FCenterY += DY;
    }
    void RotateBy(float Angle) { FRotate += Angle; }
    float HalfWidth() const { return FOutRect.Width / 2; }
    float LeftSide() const { return FCenterX - HalfWidth(); }
    float RightSide() const { return FCenterX + HalfWidth(); }

private:
    // Kept alive by the character: a font changed or re-saved meanwhile leaves it drawable.
    std::shared_ptr<const TGFCharInfo> FCharInfo;
    float FCenterX;
    float FCenterY;
    float FRotate = 0;
    TGPRectF FOutRect;
};

using TGraphicTextChars = std::vector<std::unique_ptr<TGraphicTextChar>>;

// Draws the characters laid out in OutRect, the pictures they need decoded first, several at once.
void DrawTextChars(TGPGraphics* Graphics, const TGraphicTextChars& Chars, const TGPRectF& OutRect);

// Adds the offsets (x, y) and the angles cyclically to the characters in order; empty lists change nothing.
void AddCharOffsets(TGraphicTextChars& Chars, const std::vector<TGPPointF>& Offsets);
void AddCharRotations(TGraphicTextChars& Chars, const std::vector<float>& Angles);

// Splits at CR LF, CR or LF; a trailing break adds no empty line.
QStringList GraphicTextLines(const QString& Text);

// Working values of one line layout: the width of a space and the distance between characters, in
// output units. They follow the scale of the line's first drawable character.
struct TGFLineWork {
    float SpaceWidth = 0;
    float Spacing = 0;
};

// The largest picture font file read: a font holds at most a few hundred character pictures of a few
// kilobytes each, so 32 MB are far more than any real font and keep a stray large file from costing
// seconds. Character picture files of the font editor share the limit.
constexpr int64_t MaxGraphicFontFileBytes = int64_t(32) << 20;

class TGraphicFont : public TObject {
public:
    // An empty font: SpaceSize 100, CharSpace 10, no pictures.
    TGraphicFont();
    // The font of that name from the folder; a file that is refused leaves a font without characters.
    // The file's errors propagate (see LoadFromFile).
    explicit TGraphicFont(const QString& Fontname);
    // A copy of Source's values that shares its character records (which never change).
    explicit TGraphicFont(const TGraphicFont* Source);
    ~TGraphicFont() override;
    TGraphicFont(const TGraphicFont&) = delete;
    TGraphicFont& operator=(const TGraphicFont&) = delete;

    const QString& Filename() const { return FFilename; }
    void SetFilename(const QString& Value) { FFilename = Value; }
    float AvgWidth() const { return FAvgWidth; }
    void SetAvgWidth(float Value) { FAvgWidth = Value; }
    float MaxHeight() const { return FMaxHeight; }
    float SpaceSize() const { return FSpaceSize; }
    void SetSpaceSize(float Value) { FSpaceSize = Value; }
    float CharSpace() const { return FCharSpace; }
    void SetCharSpace(float Value) { FCharSpace = Value; }
    int32_t NoCharIdx() const { return FNoCharIdx; }

    const TGFCharInfo* CharInfo(int32_t Slot) const { return FCharInfos.at(size_t(Slot)).get(); }
    // Puts a record into a slot (nullptr empties it); from then on it is only read.
    void SetCharInfo(int32_t Slot, std::shared_ptr<const TGFCharInfo> Info);
    // Takes Source's name, measures and records (shared), in place of its own.
    void Assign(const TGraphicFont* Source);
    int32_t FilledCount() const;
    // Empties every slot.
    void Clear();

    // The slot that draws Ch, or -1 (lower case borrows from upper case and back, then "?").
    int32_t GetIdxOfChar(QChar Ch) const;
    // The slot that draws Ch in a layout: -1 also for an empty slot and a record that cannot be drawn.
    int32_t DrawableIdx(QChar Ch) const;
    const TGFCharInfo* GetFirstChar() const;

    // Reads "<folder>/<Filename>.tgr". False for a wrong magic, version or end mark; the name is set
    // either way. A broken structure raises the stream's read error, with everything read so far gone;
    // anything but a regular file of at most MaxGraphicFontFileBytes raises EFOpenError naming it.
    bool LoadFromFile(const QString& Filename);
    // Recomputes the average width and the greatest height and writes "<folder>/<Filename>.tgr" through
    // TFileWriter: a failure raises EFileWriteError and leaves the old font file as it was.
    void SaveToFile();
    bool ReadFont(TReader* Reader);
    void WriteFont(TWriter* Writer) const;
    // Whole files in a stream (reader and writer with 1024-byte buffers).
    bool LoadFromStream(TStream* Stream);
    void SaveToStream(TStream* Stream) const;
    // FAvgWidth: mean pixel width of the drawable pictures, 0 when there is none. FMaxHeight: the
    // greatest height above the baseline.
    void CalcFontMetrics();

    // The working values for a line: the scale of its first drawable character.
    TGFLineWork LineWork(const QString& Line, float Size) const;
    // Lays a multi-line text out in a rectangle; positions relative to its top-left corner.
    TGraphicTextChars CreateTextChars(const TGPRectF& TextRect, const QString& Text, float Size,
                                      StringAlignment HAlignment, StringAlignment VAlignment, float LineSpace) const;
    // Lays a text out along a path given in the coordinates of TextRect.
    TGraphicTextChars CreateTextChars(const TGPGraphicsPath* Path, const TGPRectF& TextRect, const QString& Text,
                                      float Size, bool RotateChars, StringAlignment AlignmentH) const;
    // The preview grid: every picture fitted into a 40 x 40 cell, 44 apart, from (4, 4).
    void DrawChars(TGPGraphics* Graphics, const TGPRectF& OutRect) const;

private:
    // Adds one line's characters with their tops at Y; returns the line's width.
    void CreateLineChars(TGraphicTextChars& List, float Width, float Y, const QString& Line, float Size,
                         StringAlignment HAlignment) const;

    QString FFilename;
    float FAvgWidth = 0;
    float FMaxHeight = 0;
    float FSpaceSize = 100;
    float FCharSpace = 10;
    int32_t FNoCharIdx = -1;
    std::array<std::shared_ptr<const TGFCharInfo>, GFSlotCount> FCharInfos;
};

// The installed fonts by name, in case-insensitive order. The pool owns its fonts.
class TGraphicsFontsPool {
public:
    TGraphicsFontsPool() = default;
    ~TGraphicsFontsPool();
    TGraphicsFontsPool(const TGraphicsFontsPool&) = delete;
    TGraphicsFontsPool& operator=(const TGraphicsFontsPool&) = delete;

    // Loads every "*.tgr" of the folder. A refused or broken file is listed as a font without
    // characters; its problem is kept in Problems().
    void ScanFolder(const QString& Folder);
    // Adds the font under its name and returns the pool's font of that name. A font saved under the name
    // of a listed one takes that one's place in content, so that fields using it keep a valid font; they
    // keep the records they laid out until GraphicFontChanged has them laid out anew.
    TGraphicFont* AddNewFont(std::unique_ptr<TGraphicFont> GraphicFont);
    int32_t Count() const { return int32_t(FFonts.size()); }
    TGraphicFont* Font(int32_t Index) const { return FFonts.at(size_t(Index)).get(); }
    QStringList Names() const;
    // Case-insensitive; nullptr when there is none.
    TGraphicFont* FindFont(const QString& Fontname) const;
    TGraphicFont* First() const { return FFonts.empty() ? nullptr : FFonts.front().get(); }
    // The German messages of files that could not be read at the last scan.
    const QStringList& Problems() const { return FProblems; }
    void FreeFonts();

private:
    std::vector<std::unique_ptr<TGraphicFont>> FFonts;
    QStringList FProblems;
};

// The program's pool, scanned from the folder on first use.
TGraphicsFontsPool& GraphicFontsPool();

// Lays out anew what uses Font (the fields' layer sets it); called on the user-interface thread after a
// font of the pool changed in place.
std::function<void(const TGraphicFont* Font)>& GraphicFontChangedHook();
void GraphicFontChanged(const TGraphicFont* Font);
