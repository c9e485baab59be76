// The options object: everything the program remembers between runs outside a document (recent
// layouts, favourites, switches, dialog folders, update settings, known texture packages, the main
// window's state), kept in one ini file; and the remembered file entries the open dialog shows.
#pragma once
#include "foundation/containers/ObjPool.h"
#include "foundation/settings/MyMemIniFile.h"
#include "platform/rtl/Object.h"
#include "platform/rtl/SysUtils.h"
#include <QDateTime>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget> // QPointer<QWidget> needs the whole class
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QPainter;
class QRect;
class QWidget;
class TGPBitmap;
class THashFileInfos;

enum TUpdIntervall : int32_t { uiUnbekannt = 0, uiImmer = 1, uiTaeglich = 2, uiWoechtlich = 3, uiNie = 4 };
enum TBFIFileType : int32_t { bfftUnknown = 0, bfftLayout = 1, bfftImage = 2, bfftGraphic = 3, bfftTexture = 4 };
enum TBFIImageState : int32_t { bfisUnknown = 0, bfisCreated = 1, bfisNoImage = 2 };

// The view switches of the main window that the options keep: three in the options file, four in
// the registry values of the product options.
struct TMainViewSwitches {
    bool Entwurf = false;
    bool MarkInnere = true;
    bool Lineal = true;
    bool MarkDruBereich = true;
    bool MarkSchnittM = false;
    bool MarkSchnittL = false;
    bool SDVariabel = false;
};
extern TMainViewSwitches MainViewSwitches;

// The hash of a remembered file name: lookup3 over its UTF-16LE code units, as signed 32 bits.
int32_t FileNameHash(const QString& FileName);

// One remembered file.
class THashFileInfo : public TObject {
public:
    // From an entry line "HASH=name" (HASH hexadecimal, 0 or unreadable: computed) or a bare name.
    THashFileInfo(THashFileInfos* Parent, const QString& Text);

    THashFileInfos* Parent() const { return FParent; }
    int32_t HashValue() const { return FHashValue; }
    void SetHashValue(int32_t Value) { FHashValue = Value; }
    QString Filename() const { return FFilename; }
    QString FileSuffix() const { return FFileSuffix; }
    QString FilePath() const { return FFilePath; }
    // Folder, base name and extension. The extension keeps the case it was given with, since
    // file names here are case-sensitive; FileSuffix is its lower-case form for type tests.
    QString FullFileName() const { return FFilePath + FFilename + FSuffixAsGiven; }
    // The entry line: eight upper-case hexadecimal digits, "=", the full name.
    QString EntryLine() const;

protected:
    THashFileInfos* FParent;
    int32_t FHashValue = 0;
    QString FFilename;
    QString FFileSuffix;
    QString FFilePath;
    QString FSuffixAsGiven;

    friend class THashFileInfos;
    friend class THistoryInfos;
};

// What a folder listing or a look at one file tells of it: whether it is there, its size and last change.
struct TFileStamp {
    bool Exists = false;
    int64_t Size = 0;
    QDateTime Modified;
};
TFileStamp FileStampOf(const QFileInfo& Info);

class TImageFileInfo;
// Sets the preview of a layout file entry from the picture in the file's header. Called from the
// open dialog's preview thread too.
using TLayoutPreviewHandler = std::function<void(TImageFileInfo* Info)>;
extern TLayoutPreviewHandler LayoutPreviewHandler;

// A file shown by the open dialog, with its preview.
class TImageFileInfo : public THashFileInfo {
public:
    // Looks the file up: size and date from the directory entry, else 0 and now. Text may be an entry line.
    TImageFileInfo(THashFileInfos* Parent, const QString& Text);
    TImageFileInfo(THashFileInfos* Parent, const QString& Filename, const QFileInfo& SearchRec);
    // Size and date from Stamp (0 and now for a file not there); the file itself is not looked at.
    TImageFileInfo(THashFileInfos* Parent, const QString& Filename, const TFileStamp& Stamp);
    TImageFileInfo(THashFileInfos* Parent, const TImageFileInfo& Source, const QFileInfo& SearchRec);
    ~TImageFileInfo() override;

    TBFIFileType FileType() const { return FFileType; }
    bool IstFavorit() const { return FIstFavorit; }
    void SetIstFavorit(bool Value) { FIstFavorit = Value; }
    int64_t FileSize() const { return FFileSize; }
    TDateTime FileDate() const { return FFileDate; }
    TBFIImageState ImageState() const { return FImageState; }
    TGPBitmap* Image() const { return FImage.get(); }
    // For the layout preview handler: takes Image (may be null) and the state.
    void SetImage(TGPBitmap* Image, TBFIImageState State);
    QWidget* Frame() const { return FFrame; }
    void SetFrame(QWidget* Value) { FFrame = Value; }

    void CreateImage();
    // Drops the preview, which CreateImage makes again.
    void ForgetImage();
    // The preview, or while there is none the stock picture of the type, scaled into OutRect.
    void DrawImage(QPainter* Canvas, const QRect& OutRect);
    // A changed date takes the new size and date and forgets a tried preview.
    void Update(const QFileInfo& SearchRec);
    void Update(const TFileStamp& Stamp);

private:
    void TakeEntry(const TFileStamp& Stamp);
    void SetFileType();

    TBFIFileType FFileType = bfftUnknown;
    bool FIstFavorit = false;
    int64_t FFileSize = 0;
    TDateTime FFileDate = 0;
    TBFIImageState FImageState = bfisUnknown;
    std::unique_ptr<TGPBitmap> FImage;
    QPointer<QWidget> FFrame;
};

// The stock pictures of the file types (unknown, layout, image, graphic); null where the resource is missing.
extern std::array<TGPBitmap*, 4> FileTypeBitmaps;

// One section of remembered files, ordered by hash.
class THashFileInfos : public TObject {
public:
    // How many entries a section gives when read: a damaged file must not make a list of thousands.
    static constexpr int32_t MaxReadEntries = 1000;
    THashFileInfos(const QString& Section, TMyMemIniFile** IniFile);
    ~THashFileInfos() override;
    THashFileInfos(const THashFileInfos&) = delete;
    THashFileInfos& operator=(const THashFileInfos&) = delete;

    int32_t Count() const { return FHashes.Count(); }
    THashFileInfo* GetItem(int32_t Idx) const { return FHashes.ItemAs<THashFileInfo>(Idx); }
    virtual void Delete(int32_t Idx);
    THashFileInfo* FindFile(int32_t Hash) const;
    THashFileInfo* FindFile(const QString& Filename) const;
    bool HasFile(int32_t Hash) const { return FindFile(Hash) != nullptr; }
    bool HasFile(const QString& Filename) const { return FindFile(Filename) != nullptr; }
    QString Section() const { return FSection; }
    bool Changed() const { return FChanged; }

    virtual void BeginChange();
    virtual void EndChange();
    virtual void AddFile(const QString& Filename);
    // Takes ownership of Item; an item whose hash is present already is freed.
    virtual void AddItem(THashFileInfo* Item);
    virtual void DeleteFile(int32_t Hash);

    virtual bool ReadSection();
    virtual void WriteSection();

protected:
    // How many entries ReadSection takes at most.
    virtual int32_t ReadCap() const { return MaxReadEntries; }
    virtual THashFileInfo* NewEntry(const QString& Text);
    // Whether ReadSection takes a stored "hash=entry" line.
    virtual bool KeepsLine(const QString&) const { return true; }
    int32_t IndexOfHash(int32_t Hash) const;
    TMyMemIniFile* IniFile() const { return FIniFile ? *FIniFile : nullptr; }

    TObjPool FHashes;
    std::unique_ptr<THashFileInfo> FKey;
    QString FSection;
    bool FChanged = false;
    TMyMemIniFile** FIniFile;
};

// The recently used layouts: the hash list plus the order of use, most recent first.
class THistoryInfos : public THashFileInfos {
public:
    static constexpr int32_t MaxHistory = 100;
    explicit THistoryInfos(TMyMemIniFile** IniFile);
    ~THistoryInfos() override;

    void Delete(int32_t Idx) override; // Idx in order of use
    TImageFileInfo* GetInfo(int32_t Idx) const { return FFiFo.ItemAs<TImageFileInfo>(Idx); }
    void AddFile(const QString& Filename) override;
    void AddItem(THashFileInfo* Item) override;
    void DeleteFile(int32_t Hash) override;
    // Removes every entry of one of Names (whatever hash its line gave it) and writes the section.
    void DeleteNamed(const QStringList& Names);
    void WriteSection() override;

protected:
    THashFileInfo* NewEntry(const QString& Text) override;
    bool KeepsLine(const QString& Line) const override;
    int32_t ReadCap() const override { return MaxHistory; }

private:
    void RemoveEntry(THashFileInfo* Item);
    TObjPool FFiFo;
};

class TProgOptionen : public TObject {
public:
    TProgOptionen();
    ~TProgOptionen() override;
    TProgOptionen(const TProgOptionen&) = delete;
    TProgOptionen& operator=(const TProgOptionen&) = delete;

    // The largest options file read; a larger one, or one that is no plain file, is put aside.
    static constexpr qint64 MaxOptionsFileSize = 8 * 1024 * 1024;
    // Opens the ini file over FileName (once); reads everything when the file exists. A file over
    // MaxOptionsFileSize or no plain file is renamed to FileName + ".defekt" and the program starts
    // with the defaults; SetAsideFile then names where it went.
    bool ReadOptions(const QString& FileName);
    QString SetAsideFile() const { return FSetAside; }
    virtual void ReadAllOptions();
    virtual void WriteOptions();
    void ReadOptUpdate();
    void WriteOptUpdate();
    int32_t ReadNewFunc();
    void WriteNewFunc(int32_t Value);
    void WriteRootPath();
    void ReadFormState(QWidget* Form);
    void WriteFormState(const QWidget* Form);
    void UpdateFile();
    // Where the options cannot be written (a read-only home), they are kept in memory for the session
    // only: SettingsNotKept is the system's error number of the refusal (0 while they are written), and
    // UpdateFile and the other writes write nothing.
    void KeepInMemoryOnly(int ErrorCode) { FNotKept = ErrorCode; }
    int SettingsNotKept() const { return FNotKept; }

    void HistoryAdd(const QString& Filename);
    void HistoryDelete(int32_t Hash);
    void HistoryDelete(const QString& Filename);
    QString HistoryFileName(int32_t Idx) const;
    QString HistoryLastFile() const;
    // Fills MenuItem with up to ten recent layouts (the open one left out); false when there is none.
    bool HistoryFillMenu(QMenu* MenuItem, const std::function<void(QAction*)>& ItemClick);

    // How many package marks the section "Texturen" keeps (the package list holds up to 1,000 names).
    static constexpr qsizetype MaxTextureMarks = 2000;
    bool TextureNotMarked(const QString& Texture);
    void TextureMark(const QString& Texture);
    // Marks every name of Textures (the packages offered now) in one pass and keeps the section within
    // MaxTextureMarks, dropping the oldest marks of packages no longer offered.
    void TextureMarks(const QStringList& Textures);
    // Every package name marked so far, in lower case, read in one pass over the section.
    QSet<QString> MarkedTextures();

    THistoryInfos* History() const { return FHistory.get(); }
    THashFileInfos* FavLayouts() const { return FFavLayouts.get(); }
    THashFileInfos* FavImages() const { return FFavImages.get(); }
    THashFileInfos* FavGraphics() const { return FFavGraphics.get(); }
    THashFileInfos* FavTextures() const { return FFavTextures.get(); }
    TMyMemIniFile* OptFile() const { return FOptFile; }

    // Read and set by the dialogs of the program. Backups are on for a new user, as for a file without
    // the key.
    bool FBackupFile = true;
    bool FGalerieConfirm = false;
    QString FGSPath;
    bool FInternetConfirm = false;
    bool FWarnKeinDru = false;
    QString FUpdDownloadPath;
    TUpdIntervall FUpdIntervall = uiUnbekannt;
    TDateTime FUpdLastSearch = 0;

protected:
    // Creates the ini file when there is none yet (operations before ReadOptions).
    TMyMemIniFile* Ini();
    void ConvertOldHistory();

    TMyMemIniFile* FOptFile = nullptr;
    QString FSetAside;
    int FNotKept = 0;
    std::unique_ptr<THistoryInfos> FHistory;
    std::unique_ptr<THashFileInfos> FFavLayouts, FFavImages, FFavGraphics, FFavTextures;
};

// The program-wide options object (a TTGAOptionen); freed by DoneProgOptionen.
extern TProgOptionen* GlobalOptionen;
// Loads the stock pictures of the file types.
void InitProgOptionen();
// Frees the options object and the stock pictures; writes nothing (the options file is written once,
// by UpdateFile, before).
void DoneProgOptionen();
