/*
 * Loads, holds and stores the program's options, together with the lists of recent layouts and
 * favourite files that live in the same ini file. One TProgOptionen owns the in-memory ini file,
 * and its lists are given the address of that pointer, so they can be built before the file object
 * exists. List entries are found by a 32-bit hash of the file name in a pool sorted by that hash;
 * the history keeps a second list for the order of use. Writing an option changes memory first,
 * and UpdateFile then puts it on disk. ReadOptions has to come before other calls that need the
 * ini file, because Ini() otherwise creates it without the checks made there.
 */
#include "foundation/settings/ProgOptionen.h"

#include "drawing/gdiplus/ImageHelpers.h"
#include "drawing/graphics/MyGraphics.h"
#include "foundation/containers/HashLittle.h"
#include "foundation/settings/Basics.h"
#include "foundation/settings/FileStuff.h"
#include "foundation/settings/Zentral.h"
#include "platform/gdiplus/Image.h"
#include "platform/rtl/FileNames.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sys/stat.h>

TMainViewSwitches MainViewSwitches;
// While no handler is set, CreateImage marks layouts as having no picture.
TLayoutPreviewHandler LayoutPreviewHandler;
// Indexed by file type: 0 unknown, 1 layout, 2 image, 3 graphic. The bitmaps are owned here and
// freed by DoneProgOptionen; a slot is null when its picture could not be loaded.
std::array<TGPBitmap*, 4> FileTypeBitmaps = {};
// Deleted and set to null by DoneProgOptionen.
TProgOptionen* GlobalOptionen = nullptr;

namespace {
// The keyboard step the main window offers: 0.01 mm to 1 mm, in tenths of a millimetre.
constexpr double MinMoveSizeStep = 0.1;
constexpr double MaxMoveSizeStep = 10;
// 31.12.9999, the last day a date text can name.
constexpr double MaxDateTime = 2958465.0;

// Value held to Lo..Hi; not a number at all gives Default.
double ClampedOption(double Value, double Lo, double Hi, double Default)
{
    // The test for a finite number comes first because std::clamp passes a NaN through unchanged.
    // Infinity gives Default too, not the nearer limit. With limits 0.1 and 10, a value of 25
    // becomes 10.
    return std::isfinite(Value) ? std::clamp(Value, Lo, Hi) : Default;
}

const QString SStatus = QStringLiteral("Status");
const QString SMain = QStringLiteral("Main");
const QString SUpdate = QStringLiteral("Update");
const QString SHistory = QStringLiteral("History");
// Holds one mark per texture name. The favourite textures are a separate list in the section
// "Textures".
const QString STexturen = QStringLiteral("Texturen");

bool IsPathDelim(QChar C) { return C == QLatin1Char('/') || C == QLatin1Char('\\'); }

// Gives the order of the pool. It is the signed order, so a hash stored as FFFFFFFF counts as -1
// and stands before 0.
int32_t CompareHashes(TObject* Item1, TObject* Item2)
{
    // Compared, not subtracted: hashes far apart must not overflow.
    const int32_t a = static_cast<THashFileInfo*>(Item1)->HashValue();
    const int32_t b = static_cast<THashFileInfo*>(Item2)->HashValue();
    return a < b ? -1 : (a > b ? 1 : 0);
}

QString EntryDisplay(TObject* Obj) { return static_cast<THashFileInfo*>(Obj)->FullFileName(); }

TDateTime ToDateTime(const QDateTime& D)
{
    // Days since 30.12.1899 in local time.
    static const QDateTime Epoch(QDate(1899, 12, 30), QTime(0, 0));
    const QDateTime local = D.toLocalTime();
    const QDateTime naive(local.date(), local.time());
    // The whole part counts days and the fraction is the time of day: 36 hours after the epoch
    // give 129600000 / 86400000 = 1.5.
    return static_cast<double>(Epoch.msecsTo(naive)) / 86400000.0;
}
} // namespace

// The cast keeps all 32 bits, so hashes with the top bit set are negative here; EntryLine casts
// back before printing them.
int32_t FileNameHash(const QString& FileName) { return static_cast<int32_t>(HashLittleText(FileName)); }

// ---------------------------------------------------------------------------------------------- THashFileInfo

THashFileInfo::THashFileInfo(THashFileInfos* Parent, const QString& Text) : FParent(Parent)
{
    // Text is either a plain file name or a stored line such as "000002AF=/data/a.bmp", which
    // carries its hash in front.
    QString name = Text;
    const qsizetype eq = Text.indexOf(QLatin1Char('='));
    if (eq >= 0) {
        bool ok = false;
        const QString key = Text.left(eq).trimmed();
        // Up to eight hexadecimal digits fit 32 bits. An empty, longer or unreadable key gives 0,
        // which stands for "no hash given".
        const uint v = key.size() <= 8 ? key.toUInt(&ok, 16) : 0;
        FHashValue = ok ? static_cast<int32_t>(v) : 0;
        name = Text.mid(eq + 1);
    }
    // Without a usable stored hash the name supplies it, so damaged keys still lead to an entry
    // that can be found by its name.
    if (FHashValue == 0)
        FHashValue = FileNameHash(name);
    FFilename = ExtractFileBaseName(name);
    FSuffixAsGiven = ExtractFileExt(name);
    // The lower-case copy is what SetFileType compares; the other one keeps the spelling of the
    // name.
    FFileSuffix = FSuffixAsGiven.toLower();
    FFilePath = ExtractFilePath(name);
}

QString THashFileInfo::EntryLine() const
{
    // The hash is padded to eight digits because both WriteSection methods cut the line at fixed
    // positions: 0x2AF becomes "000002AF" and -1 becomes "FFFFFFFF". The upper-casing covers the
    // digits alone, so the file name keeps its spelling.
    return QStringLiteral("%1").arg(static_cast<uint32_t>(FHashValue), 8, 16, QLatin1Char('0')).toUpper() +
        QLatin1Char('=') + FullFileName();
}

// ---------------------------------------------------------------------------------------------- TImageFileInfo

TFileStamp FileStampOf(const QFileInfo& Info)
{
    if (!Info.exists())
        return {};
    return {true, Info.size(), Info.lastModified()};
}

namespace {

// The stamp of Name, read through the system's own bytes of the name.
TFileStamp FileStampOfName(const QString& Name)
{
    struct stat st {};
    // An empty name and a failed stat both give the default stamp, which TakeEntry treats as a
    // file that does not exist.
    if (Name.isEmpty() || ::stat(EncodeFileName(Name).constData(), &st) != 0)
        return {};
    // Seconds and nanoseconds are joined to milliseconds: 1 s and 500000000 ns give 1500. Widening
    // to 64 bits before the multiplication keeps it from overflowing.
    return {true, int64_t(st.st_size),
            QDateTime::fromMSecsSinceEpoch(int64_t(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000)};
}

} // namespace

// This constructor looks at the disk for size and date. Where that could block, use the one that
// takes a stamp, as THistoryInfos::NewEntry does.
TImageFileInfo::TImageFileInfo(THashFileInfos* Parent, const QString& Text) : THashFileInfo(Parent, Text)
{
    TakeEntry(FileStampOfName(FullFileName()));
    SetFileType();
}

TImageFileInfo::TImageFileInfo(THashFileInfos* Parent, const QString& Filename, const QFileInfo& SearchRec)
    : TImageFileInfo(Parent, Filename, FileStampOf(SearchRec))
{}

TImageFileInfo::TImageFileInfo(THashFileInfos* Parent, const QString& Filename, const TFileStamp& Stamp)
    : THashFileInfo(Parent, Filename)
{
    TakeEntry(Stamp);
    SetFileType();
}

TImageFileInfo::TImageFileInfo(THashFileInfos* Parent, const TImageFileInfo& Source, const QFileInfo& SearchRec)
    : THashFileInfo(Parent, Source.FullFileName())
{
    // The base constructor has just computed a hash from the name; the source's hash may come from
    // a stored key instead and has to win so that both entries are found under the same value.
    FHashValue = Source.FHashValue;
    // Copied before SetFileType runs, so the source's type remains when the suffix is not a known
    // one. The picture is not copied.
    FFileType = Source.FFileType;
    FIstFavorit = Source.FIstFavorit;
    TakeEntry(FileStampOf(SearchRec));
    SetFileType();
}

TImageFileInfo::~TImageFileInfo() = default;

void TImageFileInfo::TakeEntry(const TFileStamp& Stamp)
{
    // A missing file counts as size 0 with the current time as its date. A later Update with a
    // real stamp then normally sees a different date and fills in both.
    FFileSize = Stamp.Exists ? Stamp.Size : 0;
    FFileDate = Stamp.Exists ? ToDateTime(Stamp.Modified) : Now();
}

// An empty or unknown suffix changes nothing, so the type set earlier stays.
void TImageFileInfo::SetFileType()
{
    if (FFileSuffix.isEmpty())
        return;
    if (FFileSuffix == LayoutFileExt)
        FFileType = bfftLayout;
    else if (QStringLiteral(".jpg.jpeg.png.tif.tiff.bmp").contains(FFileSuffix))
        FFileType = bfftImage;
    else if (QStringLiteral(".wmf.emf").contains(FFileSuffix))
        FFileType = bfftGraphic;
}

void TImageFileInfo::SetImage(TGPBitmap* Image, TBFIImageState State)
{
    // The entry owns Image from here on and frees the one it held before; the caller must not
    // delete it.
    FImage.reset(Image);
    FImageState = State;
}

void TImageFileInfo::CreateImage()
{
    // Each entry is tried until its state is settled. A file that failed to decode is not read
    // again before ForgetImage resets the state.
    if (FImage || FImageState != bfisUnknown)
        return;
    switch (FFileType) {
    case bfftLayout:
        // The handler has to settle the state itself, for instance through SetImage. While it
        // stays bfisUnknown and no picture is set, the next call asks the handler again.
        if (LayoutPreviewHandler)
            LayoutPreviewHandler(this);
        else
            FImageState = bfisNoImage;
        break;
    case bfftImage:
    case bfftGraphic:
        // Set before decoding starts, so that every way out without a picture leaves a settled
        // state; success overwrites it below.
        FImageState = bfisNoImage;
        try {
            std::unique_ptr<TGPBitmap> bmp(BitmapFromFile(FullFileName()));
            // A file that does not decode comes back as an empty bitmap with an error status.
            if (bmp && bmp->GetLastStatus() == Ok && bmp->GetWidth() > 0 && bmp->GetHeight() > 0) {
                // The entry keeps just a copy fitted to 150 by 150; the full-size bitmap is freed
                // when bmp goes out of scope.
                FImage.reset(FittedBitmapCopy(bmp.get(), 150, 150));
                if (FImage)
                    FImageState = bfisCreated;
            }
        } catch (...) {
            // The entry shows its stock picture instead.
            FImage.reset();
            FImageState = bfisNoImage;
        }
        break;
    default: FImageState = bfisNoImage; break;
    }
}

void TImageFileInfo::DrawImage(QPainter* Canvas, const QRect& OutRect)
{
    // Drawing does not create the picture. Without an earlier CreateImage or SetImage the stock
    // picture of the file type appears.
    TGPBitmap* bmp = FImage.get();
    if (!bmp) {
        switch (FFileType) {
        case bfftLayout: bmp = FileTypeBitmaps[1]; break;
        case bfftImage: bmp = FileTypeBitmaps[2]; break;
        case bfftGraphic: bmp = FileTypeBitmaps[3]; break;
        default: bmp = FileTypeBitmaps[0]; break;
        }
    }
    // The stock picture can be null as well, when its resource did not load; then nothing is
    // drawn.
    if (!bmp || !Canvas)
        return;
    TMyGraphics g(Canvas, false, true);
    g.DrawImage(bmp, TGPRect{OutRect.left(), OutRect.top(), OutRect.width(), OutRect.height()}, false);
}

void TImageFileInfo::Update(const QFileInfo& SearchRec) { Update(FileStampOf(SearchRec)); }

void TImageFileInfo::Update(const TFileStamp& Stamp)
{
    // A stamp of a missing file takes over the entry's own date, so the comparison below ends the
    // update and size, date and picture stay as they were. For an existing file the date alone
    // decides whether it changed.
    const TDateTime date = Stamp.Exists ? ToDateTime(Stamp.Modified) : FFileDate;
    if (date == FFileDate)
        return;
    FFileSize = Stamp.Size;
    FFileDate = date;
    // The picture belongs to the old content, so the next CreateImage has to read the file again.
    ForgetImage();
}

void TImageFileInfo::ForgetImage()
{
    FImage.reset();
    FImageState = bfisUnknown;
}

// ---------------------------------------------------------------------------------------------- THashFileInfos

THashFileInfos::THashFileInfos(const QString& Section, TMyMemIniFile** IniFile)
    : FHashes(CompareHashes, EntryDisplay, true), FKey(new THashFileInfo(this, QStringLiteral("1="))),
      FSection(Section), FIniFile(IniFile)
{}

THashFileInfos::~THashFileInfos() = default;

void THashFileInfos::Delete(int32_t Idx) { FHashes.Delete(Idx); }

int32_t THashFileInfos::IndexOfHash(int32_t Hash) const
{
    // FKey is a spare entry that carries the wanted hash into the binary search, which saves
    // creating one per lookup. All lookups in this list share it, so they must not run on two
    // threads at once.
    FKey->FHashValue = Hash;
    int32_t index = 0;
    return FHashes.Find(FKey.get(), index) ? index : -1;
}

THashFileInfo* THashFileInfos::FindFile(int32_t Hash) const
{
    const int32_t idx = IndexOfHash(Hash);
    return idx >= 0 ? GetItem(idx) : nullptr;
}

THashFileInfo* THashFileInfos::FindFile(const QString& Filename) const { return FindFile(FileNameHash(Filename)); }

// The pool keeps its order while a section is read: duplicates are found by binary search.
void THashFileInfos::BeginChange() {}

void THashFileInfos::EndChange() { FHashes.SetSorted(true); }

THashFileInfo* THashFileInfos::NewEntry(const QString& Text) { return new THashFileInfo(this, Text); }

void THashFileInfos::AddFile(const QString& Filename)
{
    // Tested before the entry is created, so a known file costs no new object.
    if (!HasFile(FileNameHash(Filename)))
        AddItem(NewEntry(Filename));
}

// Takes ownership of Item. An item whose hash is already present is deleted at once, so the caller
// must not use the pointer after the call.
void THashFileInfos::AddItem(THashFileInfo* Item)
{
    if (!Item)
        return;
    if (HasFile(Item->HashValue())) {
        delete Item;
        return;
    }
    Item->FParent = this;
    FHashes.Add(Item);
    FChanged = true;
}

void THashFileInfos::DeleteFile(int32_t Hash)
{
    const int32_t idx = IndexOfHash(Hash);
    if (idx >= 0)
        FHashes.Delete(idx);
    // Set even when the hash was not found; the next WriteSection then rewrites the section with
    // the same entries.
    FChanged = true;
}

bool THashFileInfos::ReadSection()
{
    // False means that there is no ini file or no such section. ReadAllOptions uses this to tell
    // an old file without a history section from one with an empty history.
    TMyMemIniFile* ini = IniFile();
    bool result = false;
    if (ini && ini->SectionExists(FSection)) {
        TStringList lines;
        ini->ReadSectionValues(FSection, &lines);
        BeginChange();
        // Capped: a damaged file's thousands of lines give no more entries than the program ever keeps,
        // and no more lines are looked at (each may cost a look at the disk) than ten times that.
        const int32_t cap = ReadCap();
        // With a cap of 100, at most 1000 lines are looked at, however many of them KeepsLine
        // refuses or AddItem drops as duplicates.
        const int32_t looked = std::min(lines.Count(), cap * 10);
        for (int i = 0; i < looked && Count() < cap; ++i)
            if (KeepsLine(lines[i]))
                AddItem(NewEntry(lines[i]));
        EndChange();
        result = true;
    }
    // AddItem has set the flag while loading. Clearing it keeps a list that was merely read from
    // being written back.
    FChanged = false;
    return result;
}

void THashFileInfos::WriteSection()
{
    TMyMemIniFile* ini = IniFile();
    if (!FChanged || !ini)
        return;
    // Erased first, because overwriting single keys would leave the lines of deleted entries
    // behind.
    ini->EraseSection(FSection);
    for (int32_t i = 0; i < Count(); ++i) {
        const QString line = GetItem(i)->EntryLine();
        // Positions 0 to 7 hold the hash, position 8 the '=' and the name starts at 9.
        ini->WriteString(FSection, line.left(8), line.mid(9));
    }
    FChanged = false;
}

// ---------------------------------------------------------------------------------------------- THistoryInfos

THistoryInfos::THistoryInfos(TMyMemIniFile** IniFile) : THashFileInfos(SHistory, IniFile), FFiFo(false) {}

// FHashes owns the entries and FFiFo merely refers to them, so the references go before the base
// class frees the pool.
THistoryInfos::~THistoryInfos() { FFiFo.Clear(); }

// The file is not looked at: it may lie on a share that does not answer, and the start would wait for it.
THashFileInfo* THistoryInfos::NewEntry(const QString& Text) { return new TImageFileInfo(this, Text, TFileStamp{}); }

void THistoryInfos::RemoveEntry(THashFileInfo* Item)
{
    // Must come before the pool's deletion, while Item is still valid; otherwise the order list
    // would keep a pointer to freed memory.
    FFiFo.RemoveItem(Item);
    FHashes.DeleteItem(Item); // frees it
}

// Idx counts in order of use, 0 being the latest file, and not in hash order as in the base class.
void THistoryInfos::Delete(int32_t Idx)
{
    if (Idx < 0 || Idx >= FFiFo.Count())
        return;
    RemoveEntry(FFiFo.ItemAs<THashFileInfo>(Idx));
}

void THistoryInfos::AddFile(const QString& Filename)
{
    THashFileInfo* found = FindFile(FileNameHash(Filename));
    if (found) {
        // The file already stands first, so neither the order nor the ini section needs a change.
        if (FFiFo.IndexOf(found) == 0)
            return;
        FFiFo.MoveFirst(found);
    } else {
        auto* item = NewEntry(Filename);
        FHashes.Add(item);
        FFiFo.Insert(0, item);
        // The oldest entries are at the end and give way until MaxHistory are left.
        while (FFiFo.Count() > MaxHistory)
            RemoveEntry(FFiFo.ItemAs<THashFileInfo>(FFiFo.Count() - 1));
    }
    FChanged = true;
    // The history is stored in the in-memory ini file with each change, which is why WriteOptions
    // does not write it.
    WriteSection();
}

void THistoryInfos::AddItem(THashFileInfo* Item)
{
    if (!Item)
        return;
    Item->FParent = this;
    FHashes.Add(Item);
    // Appended, not put in front as AddFile does: the section lists the latest file first, and
    // reading it from top to bottom has to keep that order. Unlike the base class, this accepts an
    // item whose hash is already present.
    FFiFo.Add(Item);
    FChanged = true;
}

void THistoryInfos::DeleteFile(int32_t Hash)
{
    if (THashFileInfo* item = FindFile(Hash))
        RemoveEntry(item);
    // Removes from the lists but leaves storing to the caller; TProgOptionen::HistoryDelete calls
    // WriteSection afterwards.
    FChanged = true;
}

void THistoryInfos::DeleteNamed(const QStringList& Names)
{
    if (Names.isEmpty())
        return;
    // Names are compared as full file names, exactly as spelled, and not by hash, so a different
    // file with the same hash stays.
    const QSet<QString> names(Names.begin(), Names.end());
    // Runs backwards so that a removal does not shift the entries still to be visited.
    for (int32_t i = FFiFo.Count() - 1; i >= 0; --i)
        if (names.contains(GetInfo(i)->FullFileName())) {
            RemoveEntry(GetInfo(i));
            FChanged = true;
        }
    WriteSection();
}

bool THistoryInfos::KeepsLine(const QString& Line) const
{
    // Every line is taken without looking at its file: a recent layout on a share whose server is gone kept
    // the program from starting for as long as the share hung. Files gone since the last run are dropped
    // by a look beside the user-interface thread (CheckRecentLayouts).
    return !Line.isEmpty();
}

void THistoryInfos::WriteSection()
{
    TMyMemIniFile* ini = IniFile();
    // Unlike the base class this does not ask FChanged: each call rewrites the section in order of
    // use.
    if (!ini)
        return;
    ini->EraseSection(FSection);
    for (int32_t i = 0; i < FFiFo.Count(); ++i) {
        const QString line = GetInfo(i)->EntryLine();
        // A key may stand twice (same hash): each line is appended.
        ini->AppendString(FSection, line.left(8), line.mid(9));
    }
    FChanged = false;
}

// ---------------------------------------------------------------------------------------------- TProgOptionen

TProgOptionen::TProgOptionen()
    : FHistory(new THistoryInfos(&FOptFile)), FFavLayouts(new THashFileInfos(QStringLiteral("Favorites"), &FOptFile)),
      FFavImages(new THashFileInfos(QStringLiteral("Bitmaps"), &FOptFile)),
      FFavGraphics(new THashFileInfos(QStringLiteral("Graphics"), &FOptFile)),
      FFavTextures(new THashFileInfos(QStringLiteral("Textures"), &FOptFile))
{}

TProgOptionen::~TProgOptionen()
{
    // Writes nothing: the program writes its options once, when it ends (UpdateFile), and learns there
    // whether that failed.
    FHistory.reset();
    // The lists hold the address of FOptFile, so they are destroyed before the file object.
    FFavLayouts.reset();
    FFavImages.reset();
    FFavGraphics.reset();
    FFavTextures.reset();
    delete FOptFile;
}

TMyMemIniFile* TProgOptionen::Ini()
{
    if (!FOptFile)
        FOptFile = new TMyMemIniFile(OptionsFileName);
    return FOptFile;
}

bool TProgOptionen::ReadOptions(const QString& FileName)
{
    if (!FOptFile) {
        // A file no program of ours wrote (far too large, a device, a folder) is put aside whole, for the
        // user to look at, and the program starts as on a first start.
        const QFileInfo info(FileName);
        if (info.exists() && (!info.isFile() || info.size() > MaxOptionsFileSize)) {
            const QString beiseite = FileName + QStringLiteral(".defekt");
            QFile::remove(beiseite);
            const bool beiseiteGelegt = std::rename(QFile::encodeName(FileName).constData(),
                                                    QFile::encodeName(beiseite).constData()) == 0;
            // Names the place where the user finds the refused file: the new name after a
            // successful move, otherwise the old one.
            FSetAside = beiseiteGelegt ? beiseite : FileName;
            // Never read; the defaults are written at exit, but never over a file that could not be moved.
            FOptFile = new TMyMemIniFile(beiseiteGelegt ? FileName : QString());
            return false;
        }
        FOptFile = new TMyMemIniFile(FileName);
    }
    // On a first start the file object exists but no file does. The options then keep the values
    // they already have, and the caller gets false.
    const bool exists = QFileInfo(FileName).isFile();
    if (exists)
        ReadAllOptions();
    return exists;
}

void TProgOptionen::ReadAllOptions()
{
    TMyMemIniFile* ini = Ini();
    FBackupFile = ini->ReadBoolean(SStatus, QStringLiteral("BackupFile"), true);
    FGalerieConfirm = ini->ReadBoolean(SStatus, QStringLiteral("GalerieConfirm"), true);
    FGSPath = ini->ReadString(SStatus, QStringLiteral("GSPath"), QString());
    FInternetConfirm = ini->ReadBoolean(SStatus, QStringLiteral("InternetConfirm"), true);
    FWarnKeinDru = ini->ReadBoolean(SStatus, QStringLiteral("WarnKeinDrucker"), true);
    MainViewSwitches.Entwurf = ini->ReadBoolean(SStatus, QStringLiteral("Entwurf"), false);
    MainViewSwitches.MarkInnere = ini->ReadBoolean(SStatus, QStringLiteral("Mark-Innere"), true);
    MainViewSwitches.Lineal = ini->ReadBoolean(SStatus, QStringLiteral("Lineal"), true);
    // Numbers are held to what the program itself sets: a hand-edited or damaged file must not move
    // fields to infinity.
    StartMode = std::clamp(ini->ReadInteger(SStatus, QStringLiteral("Programm-Start"), 0), 0, 2);
    // A stored 250 becomes 10, and so does a value that is not a number.
    MoveSizeStep = static_cast<float>(
        ClampedOption(ini->ReadFloat(SStatus, QStringLiteral("MoveSizeStep"), 10), MinMoveSizeStep, MaxMoveSizeStep, 10));

    RootPath = ini->ReadString(QString(), QStringLiteral("RootPath"), QString());
    // The second place, the section "Main", is where WriteRootPath stores the value.
    if (RootPath.isEmpty())
        RootPath = ini->ReadString(SMain, QStringLiteral("RootPath"), QString());
    DataPath = ini->ReadString(SMain, QStringLiteral("DataPath"), DocumentsDir);
    PicturePath = ini->ReadString(SMain, QStringLiteral("PicturePath"), DocumentsDir);
    GraphicsPath = ini->ReadString(SMain, QStringLiteral("GraphicsPath"), DocumentsDir);
    TexturePath = ini->ReadString(SMain, QStringLiteral("TexturePath"), DocumentsDir);
    OldDataPath = ini->ReadString(SMain, QStringLiteral("OldDataPath"), DocumentsDir);
    OldPicturePath = ini->ReadString(SMain, QStringLiteral("OldPicturePath"), DocumentsDir);
    OldGraphicsPath = ini->ReadString(SMain, QStringLiteral("OldGraphicsPath"), DocumentsDir);
    OldTexturePath = ini->ReadString(SMain, QStringLiteral("OldTexturePath"), DocumentsDir);
    LayoutPath = ini->ReadString(SMain, QStringLiteral("LayoutPath"), QString());
    OldSymbolPath = ini->ReadString(SMain, QStringLiteral("OldSymbolPath"), SymbolFolder);
    OldLayoutPath = ini->ReadString(SMain, QStringLiteral("OldLayoutPath"), QString());
    // With RootPath "/data/app" the fallback is "/data/app/Layouts/". This has to be settled
    // before the history is read, because ConvertOldHistory puts this path in front of bare names.
    if (OldLayoutPath.isEmpty())
        OldLayoutPath =
            RootPath.isEmpty() ? DocumentsDir : IncludeTrailingPathDelimiter(RootPath) + QStringLiteral("Layouts/");
    DlgAutoUpdate = true;

    if (!FHistory->ReadSection())
        ConvertOldHistory();
    FFavLayouts->ReadSection();
    FFavImages->ReadSection();
    FFavGraphics->ReadSection();
    FFavTextures->ReadSection();
}

void TProgOptionen::ConvertOldHistory()
{
    TMyMemIniFile* ini = Ini();
    // The old form kept the whole history in one value, with the names separated by '|'.
    const QString old = ini->ReadString(SStatus, QStringLiteral("History"), QString());
    if (old.isEmpty())
        return;
    // HistoryAdd puts each new name in front, so the last name of the old value ends up as the
    // latest file.
    for (QString name : old.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        if (!name.endsWith(LayoutFileExt, Qt::CaseInsensitive))
            name += LayoutFileExt;
        // A name with a path is taken as it stands; a bare one is placed in the old layout folder,
        // and without such a folder it is dropped.
        if (std::any_of(name.cbegin(), name.cend(), IsPathDelim))
            HistoryAdd(name);
        else if (!OldLayoutPath.isEmpty())
            HistoryAdd(OldLayoutPath + name); // not looked at here; one gone is dropped after the start
    }
    FHistory->WriteSection();
    // Once the new section is on disk, the next start reads it and does not convert again.
    UpdateFile();
}

void TProgOptionen::WriteOptions()
{
    // Fills the in-memory file; the disk is reached by a later UpdateFile. The favourites write
    // their sections only if they changed, and RootPath has its own method.
    TMyMemIniFile* ini = Ini();
    ini->WriteBoolean(SStatus, QStringLiteral("BackupFile"), FBackupFile);
    ini->WriteBoolean(SStatus, QStringLiteral("InternetConfirm"), FInternetConfirm);
    ini->WriteBoolean(SStatus, QStringLiteral("GalerieConfirm"), FGalerieConfirm);
    ini->WriteString(SStatus, QStringLiteral("GSPath"), FGSPath);
    ini->WriteBoolean(SStatus, QStringLiteral("WarnKeinDrucker"), FWarnKeinDru);
    ini->WriteBoolean(SStatus, QStringLiteral("Entwurf"), MainViewSwitches.Entwurf);
    ini->WriteBoolean(SStatus, QStringLiteral("Mark-Innere"), MainViewSwitches.MarkInnere);
    ini->WriteBoolean(SStatus, QStringLiteral("Lineal"), MainViewSwitches.Lineal);
    ini->WriteInteger(SStatus, QStringLiteral("Programm-Start"), StartMode);
    ini->WriteFloat(SStatus, QStringLiteral("MoveSizeStep"), MoveSizeStep);
    ini->WriteString(SMain, QStringLiteral("DataPath"), DataPath);
    ini->WriteString(SMain, QStringLiteral("PicturePath"), PicturePath);
    ini->WriteString(SMain, QStringLiteral("GraphicsPath"), GraphicsPath);
    ini->WriteString(SMain, QStringLiteral("TexturePath"), TexturePath);
    ini->WriteString(SMain, QStringLiteral("LayoutPath"), LayoutPath);
    ini->WriteString(SMain, QStringLiteral("OldDataPath"), OldDataPath);
    ini->WriteString(SMain, QStringLiteral("OldPicturePath"), OldPicturePath);
    ini->WriteString(SMain, QStringLiteral("OldGraphicsPath"), OldGraphicsPath);
    ini->WriteString(SMain, QStringLiteral("OldSymbolPath"), OldSymbolPath);
    ini->WriteString(SMain, QStringLiteral("OldTexturePath"), OldTexturePath);
    ini->WriteString(SMain, QStringLiteral("OldLayoutPath"), OldLayoutPath);
    ini->WriteBoolean(SStatus, QStringLiteral("DlgAutoUpdate"), DlgAutoUpdate);
    FFavLayouts->WriteSection();
    FFavImages->WriteSection();
    FFavGraphics->WriteSection();
    FFavTextures->WriteSection();
}

void TProgOptionen::ReadOptUpdate()
{
    TMyMemIniFile* ini = Ini();
    QString docs = DocumentsDir;
    // Trailing delimiters go first, or the search below would stop at the end of the text.
    // "/home/x/Documents/" becomes "/home/x/Documents", the cut falls on index 7, and the result
    // is "/home/x/Downloads/".
    while (!docs.isEmpty() && IsPathDelim(docs.back()))
        docs.chop(1);
    qsizetype cut = docs.size() - 1;
    while (cut >= 0 && !IsPathDelim(docs[cut]))
        --cut;
    // Without a documents folder the downloads go to the home folder's, never to the working folder.
    const QString downloads =
        (cut >= 0 ? docs.left(cut + 1) : QDir::homePath() + QLatin1Char('/')) + QStringLiteral("Downloads/");
    FUpdDownloadPath = ini->ReadString(SUpdate, QStringLiteral("DownloadPath"), downloads);
    const int32_t iv = ini->ReadInteger(SUpdate, QStringLiteral("Intervall"), 0);
    // Checked before the cast, so that a number outside the known intervals does not become an
    // enumeration value without a name.
    FUpdIntervall = iv >= uiUnbekannt && iv <= uiNie ? static_cast<TUpdIntervall>(iv) : uiUnbekannt;
    // A negative or unreadable date becomes 0, and a date after the last nameable day is held to
    // that day.
    FUpdLastSearch = ClampedOption(ini->ReadDate(SUpdate, QStringLiteral("LastSearch"), 0), 0, MaxDateTime, 0);
}

void TProgOptionen::WriteOptUpdate()
{
    TMyMemIniFile* ini = Ini();
    ini->WriteString(SUpdate, QStringLiteral("DownloadPath"), FUpdDownloadPath);
    ini->WriteInteger(SUpdate, QStringLiteral("Intervall"), FUpdIntervall);
    ini->WriteDate(SUpdate, QStringLiteral("LastSearch"), FUpdLastSearch);
    // Unlike WriteOptions, this goes on to UpdateFile at once.
    UpdateFile();
}

int32_t TProgOptionen::ReadNewFunc()
{
    return std::max(0, Ini()->ReadInteger(SMain, QStringLiteral("NewFunc"), 0));
}

// Changes the in-memory file alone; the value reaches the disk with the next UpdateFile.
void TProgOptionen::WriteNewFunc(int32_t Value) { Ini()->WriteInteger(SMain, QStringLiteral("NewFunc"), Value); }

void TProgOptionen::WriteRootPath() { Ini()->WriteString(SMain, QStringLiteral("RootPath"), RootPath); }

void TProgOptionen::ReadFormState(QWidget* Form) { Ini()->ReadFormState(Form); }

void TProgOptionen::WriteFormState(const QWidget* Form) { Ini()->WriteFormState(Form); }

void TProgOptionen::UpdateFile()
{
    // While FNotKept is not 0 nothing goes to disk. The values stay in memory, and a later call
    // with FNotKept back at 0 can still write them.
    if (FNotKept == 0)
        Ini()->UpdateFile();
}

void TProgOptionen::HistoryAdd(const QString& Filename)
{
    // Called for its effect: it makes sure the file object exists, since WriteSection returns
    // without storing anything when there is none.
    Ini();
    FHistory->AddFile(Filename);
}

void TProgOptionen::HistoryDelete(int32_t Hash)
{
    Ini();
    FHistory->DeleteFile(Hash);
    FHistory->WriteSection();
}

void TProgOptionen::HistoryDelete(const QString& Filename) { HistoryDelete(FileNameHash(Filename)); }

QString TProgOptionen::HistoryFileName(int32_t Idx) const
{
    // An index outside the history gives an empty name, so HistoryLastFile also works on an empty
    // history.
    if (Idx < 0 || Idx >= FHistory->Count())
        return QString();
    return FHistory->GetInfo(Idx)->FullFileName();
}

QString TProgOptionen::HistoryLastFile() const { return HistoryFileName(0); }

bool TProgOptionen::HistoryFillMenu(QMenu* MenuItem, const std::function<void(QAction*)>& ItemClick)
{
    if (!MenuItem)
        return false;
    MenuItem->clear();
    // When LayoutFileName is set, the menu starts with the second entry.
    const int32_t first = LayoutFileName.isEmpty() ? 0 : 1;
    const int32_t count = FHistory->Count();
    if (first >= count)
        return false;
    // At most ten entries: with first = 1 and 20 files, last is 10; with 4 files it is 3.
    const int32_t last = std::min(first + 9, count - 1);
    for (int32_t i = first; i <= last; ++i) {
        TImageFileInfo* info = FHistory->GetInfo(i);
        // A '&' of a file name shows as itself, not as the mark of a key.
        QAction* action = MenuItem->addAction(DisplayFileName(info->Filename()).replace(u'&', QStringLiteral("&&")));
        // The position in the history, as HistoryFileName expects it. It holds until the history
        // changes, so the menu has to be filled again after that.
        action->setData(i);
        action->setToolTip(DisplayFileName(info->FullFileName()));
        action->setStatusTip(action->toolTip());
        // The action is also the context object, so the connection ends with it when the menu is
        // cleared. ItemClick is copied into the lambda because the reference does not outlive this
        // call.
        if (ItemClick)
            QObject::connect(action, &QAction::triggered, action, [action, ItemClick]() { ItemClick(action); });
    }
    return true;
}

// A texture without an entry reads as false and therefore counts as not marked.
bool TProgOptionen::TextureNotMarked(const QString& Texture) { return !Ini()->ReadBoolean(STexturen, Texture, false); }

void TProgOptionen::TextureMark(const QString& Texture) { Ini()->WriteBoolean(STexturen, Texture, true); }

void TProgOptionen::TextureMarks(const QStringList& Textures)
{
    TMyMemIniFile* ini = Ini();
    QSet<QString> neu;
    neu.reserve(Textures.size());
    for (const QString& name : Textures) {
        ini->WriteBoolean(STexturen, name, true);
        neu.insert(name.toLower());
    }
    // Called once after all marks are written. The test recognises the names of this call whatever
    // their case, which is why they were collected in lower case.
    ini->TrimSection(STexturen, MaxTextureMarks, [&neu](const QString& Name) { return neu.contains(Name.toLower()); });
}

// The names come back in lower case, so a caller has to look them up in lower case too: "Holz=1"
// gives "holz".
QSet<QString> TProgOptionen::MarkedTextures()
{
    TStringList entries;
    Ini()->ReadSectionValues(STexturen, &entries);
    QSet<QString> marked;
    for (int i = 0; i < entries.Count(); ++i) {
        const QString entry = entries[i];
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        if (TMemIniFile::IntegerOf(entry.mid(eq + 1), 0) != 0)
            marked.insert(entry.left(eq).toLower());
    }
    return marked;
}

void InitProgOptionen()
{
    // The order has to match the indices that DrawImage uses for the file types.
    static const char* const Names[4] = {"FILETYPE_UNKNOWN", "FILETYPE_LAYOUT", "FILETYPE_IMAGE", "FILETYPE_GRAPHIC"};
    // Slots already filled are skipped, so a second call loads just the pictures still missing.
    for (size_t i = 0; i < FileTypeBitmaps.size(); ++i)
        if (!FileTypeBitmaps[i]) {
            // A missing picture leaves the entry without a stock picture.
            try {
                std::unique_ptr<TGPBitmap> bmp(BitmapFromResource(QString::fromLatin1(Names[i]), RT_RCDATA));
                // On an error status bmp frees the bitmap and the slot stays null. An exception
                // likewise costs this one picture, and the loop goes on with the next.
                if (bmp && bmp->GetLastStatus() == Ok)
                    FileTypeBitmaps[i] = bmp.release();
            } catch (...) {}
        }
}

void DoneProgOptionen()
{
    // Takes over the object, which is then deleted at the end of this function, after the global
    // pointer is null and the bitmaps are gone. Nothing is saved here, so UpdateFile has to be
    // called earlier.
    std::unique_ptr<TProgOptionen> options(GlobalOptionen);
    GlobalOptionen = nullptr;
    for (TGPBitmap*& bmp : FileTypeBitmaps) {
        delete bmp;
        // Set to null so that DrawImage finds no freed bitmap and InitProgOptionen can load the
        // pictures again.
        bmp = nullptr;
    }
}
