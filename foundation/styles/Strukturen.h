// The program-wide structure library: picture tiles (paper, canvas, grain) laid over a fill's
// colours, identified by the word sum of their bytes and their size, loaded at start from the
// structures folder and carried inside layout files.
#pragma once

#include "platform/rtl/Object.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <mutex>

class TGPBrush;
class TGPGraphicsPath;
class TMemoryStream;
class TMyGraphics;
class TObjPool;
class TReader;
class TWriter;
struct TGPRectF;

// The largest structure file read: a structure is a tile of a few hundred pixels, so 16 MB leave room
// for an uncompressed tile of 2,000 × 2,000 pixels and keep a stray large file from costing seconds.
constexpr int64_t MaxStrukturFileBytes = int64_t(16) << 20;

class TStruktur : public TObject {
public:
    // The structure record after its "more" marker; the name stays empty.
    explicit TStruktur(TReader* Reader);
    // Raises EFOpenError naming the file when it is not a regular file of at most
    // MaxStrukturFileBytes or cannot be read.
    explicit TStruktur(const QString& Filename);
    ~TStruktur() override;
    TStruktur(const TStruktur&) = delete;
    TStruktur& operator=(const TStruktur&) = delete;

    // Made with the structure and never changed (a turned paint turns a copy): any thread may paint with it.
    const TGPBrush* Brush() const { return FBrush.get(); }
    uint32_t Hash() const { return FHash; }
    // Byte size of the picture data.
    int32_t Size() const;
    QString Name() const { return FName; }
    bool Used() const { return FUsed; }
    void SetUsed(bool Value) { FUsed = Value; }

    void Draw(TMyGraphics* Graphics, const TGPRectF& FillRect);
    void Fill(TMyGraphics* Graphics, const TGPRectF& FillRect, bool Kippen);
    void Fill(TMyGraphics* Graphics, const TGPGraphicsPath* FillPath, bool Kippen);
    void Write(TWriter* Writer) const;
    void WriteIdent(TWriter* Writer) const;

    static int32_t CompareIdent(const TStruktur* A, const TStruktur* B);

private:
    friend class TStrukturen;
    friend struct TNoStrukturInit;
    TStruktur();
    void MakeBrush();
    template <class F>
    void WithTurnedBrush(bool Kippen, F Paint);

    QString FName;
    uint32_t FHash = 0;
    std::unique_ptr<TMemoryStream> FImgStream;
    std::unique_ptr<TGPBrush> FBrush;
    // Drawing the picture once moves the stream's position: one thread at a time.
    std::mutex FStreamLock;
    bool FUsed = false;
    // Only the search key has an identity without picture data.
    int32_t FKeySize = -1;
};

class TStrukturen : public TObject {
public:
    TStrukturen();
    ~TStrukturen() override;
    TStrukturen(const TStrukturen&) = delete;
    TStrukturen& operator=(const TStrukturen&) = delete;

    void AddItem(TStruktur* Item);
    TStruktur* AddItem(const QString& Filename);
    void Delete(TStruktur* Item);
    TStruktur* GetItem(uint32_t Hash, uint32_t Size);
    TStruktur* GetItem(TReader* Reader);
    TStruktur* GetItem(const TStruktur* Struktur);
    TStruktur* GetItem(TMemoryStream* Stream);
    // Empties the library, then adds the files of Path (no subfolders) extension by extension. Only
    // regular files are read and nothing waits for one; a file left out is named in Problems().
    void Load(const QString& Path, const QStringList& Suffixe);
    // Why files of the last Load were left out, one German sentence each.
    const QStringList& Problems() const { return FProblems; }
    void ResetUsed();
    void Read(TReader* Reader);
    void Write(TWriter* Writer) const;
    int32_t Count() const;
    // The structure at Index in name order.
    TStruktur* ByName(int32_t Index) const;

private:
    std::unique_ptr<TObjPool> FHashList;
    std::unique_ptr<TObjPool> FNameList;
    std::unique_ptr<TStruktur> FKey;
    QStringList FProblems;
};

extern TStrukturen* GlobalStrukturen;
// A structure file the user chose, added to GlobalStrukturen: a file outside Folder is copied there first
// under a free name, read through the one reader (EFOpenError naming it and why for anything but a
// regular file of at most MaxStrukturFileBytes, nothing copied); a copy that is no structure is removed again.
TStruktur* AddChosenStructure(const QString& FileName, const QString& Folder);
// Blank structure that fills nothing.
extern TStruktur* NoStruktur;
