// TEtikettenPool, TFavoritenPool: the sheet pool and the favourites with their files. The chooser lists
// are in EtikettenPoolListen.cpp.
#include "document/sheets/EtikettenPool.h"

#include "foundation/containers/ObjPool.h"
#include "foundation/settings/Basics.h"
#include "foundation/settings/FileStuff.h"
#include "foundation/settings/Zentral.h"
#include "foundation/stream/ValueStream.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileWriter.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"

#include <QCollator>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <exception>

namespace {

const QString ListenMagic = QStringLiteral("@@TGB@@");
const QString FavoritenMagic = QStringLiteral("@@TGBFAV@@");
// Version of the favourites file's own layout, stored in front of the version of the sheets inside
// it.
constexpr int32_t FavoritenRevision = 1;
constexpr int32_t BufSize = 1024;

// A file that is there but cannot be opened is a failed read, unlike one that is not there.
enum class TOeffnen { Offen, Fehlt, Gesperrt };

// Stream is set only when the result is Offen. Any failure to open becomes Gesperrt, also when the
// file vanishes between the test and the opening.
TOeffnen OpenForReading(const QString& FileName, std::unique_ptr<TFileStream>& Stream)
{
    if (!QFileInfo::exists(FileName))
        return TOeffnen::Fehlt;
    try {
        Stream = std::make_unique<TFileStream>(FileName, fmOpenRead | fmShareDenyWrite);
        return TOeffnen::Offen;
    } catch (const Exception&) {
        return TOeffnen::Gesperrt;
    }
}

// Writes the file through the file writer, so a failed save leaves the old file as it was.
void WriteFile(const QString& FileName, const std::function<void(TWriter*)>& Write)
{
    // The content is built in memory first: if Write throws, the file has not been touched yet.
    TMemoryStream memory;
    {
        // The writer buffers, so it lives in a block of its own and has passed on everything by
        // the time the bytes are taken from memory.
        TWriter writer(&memory, BufSize);
        Write(&writer);
    }
    WriteWholeFile(FileName, memory.ToBytes());
}

// Keeps a file that was not read completely before it is written again.
void KeepUnread(const QString& FileName, bool& Vollstaendig)
{
    if (Vollstaendig)
        return;
    if (QFileInfo::exists(FileName)) {
        // The first copy is called .bak; if there is one already, a time stamp goes into the name,
        // so an earlier copy is not replaced.
        QString backup = FileName + QStringLiteral(".bak");
        if (QFileInfo::exists(backup))
            backup = FileName + QDateTime::currentDateTime().toString(QStringLiteral("-yyyyMMdd-hhmmss")) +
                QStringLiteral(".bak");
        // Thrown before anything is written. Vollstaendig stays false, so the next save tries to
        // keep the file again.
        if (!QFile::rename(FileName, backup))
            throw EFCreateError(Format(QString::fromUtf8(RtlMsg::SFCreateError), {backup}));
    }
    // From here on the file is one this program writes whole, so later saves make no further copy.
    Vollstaendig = true;
}

// Order of the name list, and with it the rule by which FindName matches: names that differ only
// in case count as equal. The collator is built once, at the first comparison.
int32_t CompareFavoritenNamen(TObject* A, TObject* B)
{
    static const QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator.compare(static_cast<TFavoritenBlatt*>(A)->Name(), static_cast<TFavoritenBlatt*>(B)->Name());
}

} // namespace

TEtikettenDateien EtikettenDateienIn(const TEtikettenOrdner& Ordner)
{
    // A folder that is not set names no file: with a bare delimiter in front, the name would lie in the
    // file system's root, and the first start would write the sheet files there.
    const auto in = [](const QString& Folder, const char* Name) {
        return Folder.isEmpty() ? QString() : IncludeTrailingPathDelimiter(Folder) + QString::fromUtf8(Name);
    };
    TEtikettenDateien d;
    d.Std = in(Ordner.SharedData, "StdEtiketten.tgb");
    d.Anw = in(Ordner.SharedDocuments, "AnwEtiketten.tgb");
    d.Fav = in(Ordner.UserData, "FavEtiketten.tgb");
    // The old list has one name and two possible folders; Load copies it from AltFrueher when it
    // is not found at Alt.
    d.Alt = in(Ordner.SharedData, "Etiketten-Layout.tgm");
    d.AltFrueher = in(Ordner.LegacyShared, "Etiketten-Layout.tgm");
    d.Ausgeliefert = Ordner.SharedData.isEmpty() ? QString() : IncludeTrailingPathDelimiter(Ordner.SharedData);
    return d;
}

// ---------------------------------------------------------------- sheet pool

TEtikettenPool::TEtikettenPool(const TEtikettenDateien& Dateien)
    : FDateien(Dateien),
      FBlaetter(std::make_unique<TObjPool>(
          [](TObject* A, TObject* B) {
              // CompareBlatt sets both the order and the identity of sheets: two that compare as 0
              // are the same sheet for FindBlatt and for the checks against a file's state.
              return CompareBlatt(static_cast<TEtikettenBlatt*>(A), static_cast<TEtikettenBlatt*>(B));
          },
          [](TObject* Obj) { return static_cast<TEtikettenBlatt*>(Obj)->Bezeichnung(); }, true))
{}

TEtikettenPool::~TEtikettenPool() = default;

int32_t TEtikettenPool::Count() const { return FBlaetter->ItemCount(); }

TEtikettenBlatt* TEtikettenPool::Blatt(int32_t Index) const { return FBlaetter->ItemAs<TEtikettenBlatt>(Index); }

// Looks for an equal sheet, not for the same object, and returns the pool's own one. A null Blatt
// gives null. The cast is there only because FindItem takes a non-const object.
TEtikettenBlatt* TEtikettenPool::FindBlatt(const TEtikettenBlatt* Blatt) const
{
    if (!Blatt)
        return nullptr;
    return static_cast<TEtikettenBlatt*>(FBlaetter->FindItem(const_cast<TEtikettenBlatt*>(Blatt)));
}

// Turns a code from LiesListe into the message kept in FLastError: 2 is a wrong file type, 3 a
// version that is too new, anything else a read error. Refused is used only with 3.
void TEtikettenPool::SetError(int32_t Code, int32_t Refused)
{
    switch (Code) {
    case 2: FLastError = QString::fromUtf8(SKeineEtikettenDatei); break;
    case 3: FLastError = Format(QString::fromUtf8(SEtikettenVersion), {Refused, AktBlattVersion}); break;
    default: FLastError = QString::fromUtf8(SEtikettenLesefehler); break;
    }
}

namespace {

// The sheets of a sheet-list file as far as it could be read, with SetError's code of a failed read
// (0: read whole or not there) and the version a code 3 refused.
struct TListe {
    std::vector<std::unique_ptr<TEtikettenBlatt>> Blaetter;
    int32_t Fehler = 0;
    int32_t Version = 0;
};

// Reads a sheet-list file without touching the pool, so that ReadFile and Abgleichen can each
// decide which sheets to take over. Sheets read before an error are kept in the result together
// with the error code.
TListe LiesListe(const QString& FileName, bool Standard)
{
    TListe liste;
    std::unique_ptr<TFileStream> stream;
    switch (OpenForReading(FileName, stream)) {
    case TOeffnen::Fehlt: return liste;
    case TOeffnen::Gesperrt: liste.Fehler = 4; return liste;
    case TOeffnen::Offen: break;
    }
    try {
        TReader reader(stream.get(), BufSize);
        if (reader.ReadString() != ListenMagic) {
            liste.Fehler = 2;
            return liste;
        }
        // BlattVersion is shared state, not a local: it has to hold this file's version before the
        // first sheet is read.
        BlattVersion = reader.ReadInteger();
        if (BlattVersion > AktBlattVersion) {
            liste.Fehler = 3;
            liste.Version = BlattVersion;
            return liste;
        }
        TEtikettenBlatt scratch;
        // A boolean stands before each sheet: two sheets are stored as true, sheet, true, sheet,
        // false. Save writes the closing false.
        while (reader.ReadBoolean()) {
            scratch._Read(&reader);
            // Copied only after _Read has come back, so a sheet that breaks off halfway does not
            // get into the list.
            liste.Blaetter.push_back(std::make_unique<TEtikettenBlatt>(&scratch, Standard));
        }
    } catch (const Exception&) {
        // Also a file too short for its magic and version: what was read so far counts.
        liste.Fehler = 4;
    }
    return liste;
}

// Lets std::lower_bound compare the owning pointers of the list with the plain pointer it looks
// for.
bool BlattKleiner(const std::unique_ptr<TEtikettenBlatt>& A, const TEtikettenBlatt* B)
{
    return CompareBlatt(A.get(), B) < 0;
}

} // namespace

// Records which sheets the file held when it was last read or written. Sorted here because ImStand
// searches by halving; the index is the flag itself, 1 for the standard file and 0 for the users'
// file.
void TEtikettenPool::SetStand(bool Standard, std::vector<std::unique_ptr<TEtikettenBlatt>> Blaetter)
{
    std::sort(Blaetter.begin(), Blaetter.end(),
              [](const auto& A, const auto& B) { return CompareBlatt(A.get(), B.get()) < 0; });
    FStand[Standard] = std::move(Blaetter);
}

bool TEtikettenPool::ImStand(bool Standard, const TEtikettenBlatt* Blatt) const
{
    const auto& stand = FStand[Standard];
    // Finds the first sheet that is not smaller than Blatt; only the comparison after it tells
    // whether that one is equal.
    const auto it = std::lower_bound(stand.begin(), stand.end(), Blatt, BlattKleiner);
    return it != stand.end() && CompareBlatt(it->get(), Blatt) == 0;
}

// Adds the file's sheets to the pool and remembers them as the file's state. The pool gets copies,
// so a later change to a pool sheet does not alter that record. Sheets the pool already has are
// skipped there but still recorded. After an error the readable part is taken over all the same,
// and false is returned.
bool TEtikettenPool::ReadFile(const QString& FileName, bool Standard)
{
    TListe liste = LiesListe(FileName, Standard);
    for (const auto& blatt : liste.Blaetter)
        if (!FindBlatt(blatt.get()))
            FBlaetter->Add(new TEtikettenBlatt(blatt.get(), Standard));
    SetStand(Standard, std::move(liste.Blaetter));
    if (liste.Fehler != 0) {
        SetError(liste.Fehler, liste.Version);
        return false;
    }
    return true;
}

// Merges the file's present content into the pool just before it is overwritten. Say the file held
// A and B when it was read, this instance changed A, and another one added C: C is in neither the
// pool nor the state and joins; the old A is missing from the pool but in the state, so it stays
// out.
void TEtikettenPool::Abgleichen(bool Standard)
{
    // A reference, so that a failed read below marks the member itself and Save then keeps the
    // file as a copy.
    bool& vollstaendig = Standard ? FStdVollstaendig : FAnwVollstaendig;
    // A file not read whole is kept as a copy before it is written (KeepUnread): nothing is lost there.
    if (!vollstaendig)
        return;
    TListe liste = LiesListe(Standard ? FDateien.Std : FDateien.Anw, Standard);
    // What another instance wrote since: its new sheets join the pool; a sheet this instance knew from
    // the file and changed since is not brought back.
    for (auto& blatt : liste.Blaetter)
        if (!FindBlatt(blatt.get()) && !ImStand(Standard, blatt.get()))
            FBlaetter->Add(blatt.release());
    if (liste.Fehler != 0)
        vollstaendig = false;
}

// Takes over the sheets of a list in the old layout as users' sheets. It reports nothing: a file
// that is missing, of another type or newer than version 2 simply adds no sheets.
void TEtikettenPool::ImportAltListe(const QString& FileName)
{
    std::unique_ptr<TFileStream> stream;
    if (OpenForReading(FileName, stream) != TOeffnen::Offen)
        return;
    try {
        TReader reader(stream.get(), BufSize);
        if (reader.ReadString() != ListenMagic)
            return;
        BlattVersion = reader.ReadInteger();
        if (BlattVersion > 2)
            return;
        // The values read without being stored only move the stream forward to the sheets; their
        // number and order must match the layout exactly.
        reader.ReadInteger();
        const int32_t n = reader.ReadInteger();
        for (int32_t i = 0; i < n; ++i) {
            reader.ReadInteger();
            reader.ReadString();
        }
        reader.ReadInteger();
        const int32_t m = reader.ReadInteger();
        TEtikettenBlatt scratch;
        for (int32_t i = 0; i < m; ++i) {
            reader.ReadInteger();
            reader.ReadInteger();
            reader.ReadString();
            scratch._Read(&reader);
            if (!FindBlatt(&scratch))
                FBlaetter->Add(new TEtikettenBlatt(&scratch, false));
        }
    } catch (const Exception&) {
        // The old list is imported as far as it can be read.
    }
}

// Reads the standard sheets, then the users' sheets. A failure at the first file ends the loading,
// with the reason in FLastError. Only when there is no users' file yet is the old list imported.
bool TEtikettenPool::Load()
{
    FStdVollstaendig = ReadFile(FDateien.Std, true);
    if (!FStdVollstaendig)
        return false;
    if (QFileInfo::exists(FDateien.Anw)) {
        FAnwVollstaendig = ReadFile(FDateien.Anw, false);
        return FAnwVollstaendig;
    }
    // There is no file that could lose anything, so the save below needs no copy.
    FAnwVollstaendig = true;
    if (!QFileInfo::exists(FDateien.Alt) && QFileInfo::exists(FDateien.AltFrueher))
        CopyFileReplacing(FDateien.AltFrueher, FDateien.Alt);
    if (QFileInfo::exists(FDateien.Alt))
        ImportAltListe(FDateien.Alt);
    // Creates the users' file, so the next start finds it and does not import the old list again.
    Save(false);
    return true;
}

// Writes one of the two files. The order matters: Abgleichen must read the old file before
// KeepUnread may rename it, and it may itself clear the flag that KeepUnread tests. Other
// instances' sheets have to be in the pool before the list is written, or they would be lost.
void TEtikettenPool::Save(bool Standard)
{
    const QString& fileName = Standard ? FDateien.Std : FDateien.Anw;
    // Set before anything can throw and cleared only after the write, so a failed save stays
    // pending for SaveChanges.
    FGeaendert[Standard] = true;
    Abgleichen(Standard);
    KeepUnread(fileName, Standard ? FStdVollstaendig : FAnwVollstaendig);
    WriteFile(fileName, [this, Standard](TWriter* Writer) {
        Writer->WriteString(ListenMagic);
        Writer->WriteInteger(AktBlattVersion);
        for (int32_t i = 0; i < FBlaetter->ItemCount(); ++i)
            Blatt(i)->_Write(Writer, Standard);
        Writer->WriteBoolean(false);
    });
    FGeaendert[Standard] = false;
    // What was just written becomes the new state of the file, again as copies, apart from the
    // pool's sheets.
    std::vector<std::unique_ptr<TEtikettenBlatt>> geschrieben;
    for (int32_t i = 0; i < FBlaetter->ItemCount(); ++i)
        if (Blatt(i)->StdEtikett() == Standard)
            geschrieben.push_back(std::make_unique<TEtikettenBlatt>(Blatt(i), Standard));
    SetStand(Standard, std::move(geschrieben));
}

// The pool takes over Etikett. If the save throws, the sheet is already in the pool and its file
// stays marked as changed.
void TEtikettenPool::AddEtikett(TEtikettenBlatt* Etikett, bool Standard)
{
    FBlaetter->Add(Etikett);
    Save(Standard);
}

// Like AddEtikett, but writes nothing: it marks the file of the sheet's own kind, and SaveChanges
// writes it later.
void TEtikettenPool::KeepEtikett(TEtikettenBlatt* Etikett)
{
    FBlaetter->Add(Etikett);
    FGeaendert[Etikett->StdEtikett()] = true;
}

void TEtikettenPool::SaveChanges()
{
    // Both files are tried; the first failure is raised.
    std::exception_ptr fehler;
    // Only files marked as changed are written, the standard file first.
    for (const bool standard : {true, false}) {
        if (!FGeaendert[standard])
            continue;
        try {
            Save(standard);
        } catch (const Exception&) {
            if (!fehler)
                fehler = std::current_exception();
        }
    }
    if (fehler)
        std::rethrow_exception(fehler);
}

// Changes the sheet in place, so pointers to it, such as those held by favourites, stay valid.
// Removing takes it out of the list without freeing it; a sheet the pool did not hold is added by
// this.
void TEtikettenPool::UpdateEtikett(TEtikettenBlatt* Etikett, const TEtikettenBlatt* Werte)
{
    // Out before the values change: the sorted lookup finds it only at its old place.
    const int32_t index = FBlaetter->IndexOf(Etikett);
    if (index >= 0)
        FBlaetter->Remove(index);
    Etikett->Assign(Werte);
    FBlaetter->Add(Etikett);
    Save(Etikett->StdEtikett());
}

// ---------------------------------------------------------------- favourites

TFavoritenBlatt::TFavoritenBlatt(TFavoritenPool* Owner, const QString& Name, TEtikettenBlatt* Blatt)
    : FOwner(Owner), FName(Name), FBlatt(Blatt)
{}

// Reads name and sheet in the order in which _Write stores them. The favourite does not own its
// sheet: it points to an equal one in the pool or hands the one it has read over to the pool.
TFavoritenBlatt::TFavoritenBlatt(TFavoritenPool* Owner, TReader* Reader) : FOwner(Owner)
{
    FName = Reader->ReadString();
    auto blatt = std::make_unique<TEtikettenBlatt>();
    blatt->_Read(Reader);
    TEtikettenPool* pool = Owner->Etiketten();
    FBlatt = pool->FindBlatt(blatt.get());
    if (!FBlatt) {
        // Reading writes nothing: the users' file takes the sheet when the program writes its settings.
        FBlatt = blatt.release();
        pool->KeepEtikett(FBlatt);
    }
}

void TFavoritenBlatt::_Write(TWriter* Writer) const
{
    // Tells the loop in TFavoritenPool::Load that another favourite follows.
    Writer->WriteBoolean(true);
    Writer->WriteString(FName);
    FBlatt->_Write(Writer);
}

void TFavoritenBlatt::SetName(const QString& Value)
{
    if (Value == FName)
        return;
    FName = Value;
    // The name is the sort key of the owner's name list, so the list is sorted again before anyone
    // searches it. A favourite not yet added to a pool has no owner, and only its name changes.
    if (FOwner) {
        FOwner->NamenSortieren();
        FOwner->Save();
    }
}

TFavoritenPool::TFavoritenPool(TEtikettenPool* Etiketten, const QString& FileName)
    : FEtiketten(Etiketten), FFileName(FileName),
      FPool(std::make_unique<TObjPool>([](TObject* Obj) { return static_cast<TFavoritenBlatt*>(Obj)->Name(); }, true)),
      FNamen(std::make_unique<TObjPool>(
          CompareFavoritenNamen, [](TObject* Obj) { return static_cast<TFavoritenBlatt*>(Obj)->Name(); }, false)),
      FKey(std::make_unique<TFavoritenBlatt>(nullptr, QString(), nullptr))
{}

// FNamen and FPool hold the same favourites, and FPool is the one that frees them. The name list
// lets go of them first.
TFavoritenPool::~TFavoritenPool() { FNamen->RemoveAll(); }

// The sheet pool should be loaded before this: in an empty pool no favourite would find its sheet,
// and each would add its own. Favourites read before an error stay in the lists.
bool TFavoritenPool::Load()
{
    std::unique_ptr<TFileStream> stream;
    const TOeffnen oeffnen = OpenForReading(FFileName, stream);
    // No file yet means no favourites and counts as success.
    if (oeffnen == TOeffnen::Fehlt)
        return true;
    // Stays false on every early return below, so the next Save keeps the unread file as a copy.
    // Only reaching the end of the list sets it back.
    FVollstaendig = false;
    if (oeffnen == TOeffnen::Gesperrt) {
        FLastError = QString::fromUtf8(SEtikettenLesefehler);
        return false;
    }
    try {
        TReader reader(stream.get(), BufSize);
        if (reader.ReadString() != FavoritenMagic) {
            FLastError = QString::fromUtf8(SKeineEtikettenDatei);
            return false;
        }
        const int32_t revision = reader.ReadInteger();
        if (revision > FavoritenRevision) {
            FLastError = Format(QString::fromUtf8(SEtikettenVersion), {revision, AktBlattVersion});
            return false;
        }
        BlattVersion = reader.ReadInteger();
        if (BlattVersion > AktBlattVersion) {
            FLastError = Format(QString::fromUtf8(SEtikettenVersion), {BlattVersion, AktBlattVersion});
            return false;
        }
        while (reader.ReadBoolean()) {
            // The constructor does the reading; if it throws, the favourite has not been put into
            // either list.
            auto* favorit = new TFavoritenBlatt(this, &reader);
            FPool->Add(favorit);
            FNamen->Add(favorit);
        }
    } catch (const Exception&) {
        FLastError = QString::fromUtf8(SEtikettenLesefehler);
        return false;
    }
    FVollstaendig = true;
    return true;
}

void TFavoritenPool::Save()
{
    KeepUnread(FFileName, FVollstaendig);
    WriteFile(FFileName, [this](TWriter* Writer) {
        Writer->WriteString(FavoritenMagic);
        Writer->WriteInteger(FavoritenRevision);
        Writer->WriteInteger(AktBlattVersion);
        // Written in the order of FPool, which is the users' own order and not that of the names.
        for (int32_t i = 0; i < FPool->ItemCount(); ++i)
            GetBlatt(i)->_Write(Writer);
        Writer->WriteBoolean(false);
    });
}

void TFavoritenPool::NamenSortieren() { FNamen->Sort(); }

// Takes over Blatt and puts it in front of the others. The owner is set here, so from now on a new
// name is sorted in and saved by SetName.
void TFavoritenPool::AddBlatt(TFavoritenBlatt* Blatt)
{
    Blatt->FOwner = this;
    FPool->Insert(0, Blatt);
    FNamen->Add(Blatt);
    Save();
}

void TFavoritenPool::DelBlatt(TFavoritenBlatt* Blatt)
{
    if (!Blatt || FPool->IndexOf(Blatt) < 0)
        return;
    // Out of the name list first, while the object still exists: DeleteItem frees it, and the list
    // would keep a dead pointer.
    FNamen->RemoveItem(Blatt);
    FPool->DeleteItem(Blatt);
    Save();
}

// Changes only the users' order; the name list does not depend on it. Null or a favourite that is
// not in the pool is ignored, without a save.
void TFavoritenPool::MoveToFirst(TFavoritenBlatt* Blatt)
{
    if (!Blatt || FPool->IndexOf(Blatt) < 0)
        return;
    FPool->MoveFirst(Blatt);
    Save();
}

int32_t TFavoritenPool::Count() const { return FPool->ItemCount(); }

TFavoritenBlatt* TFavoritenPool::GetBlatt(int32_t Idx) const { return FPool->ItemAs<TFavoritenBlatt>(Idx); }

void TFavoritenPool::FillStrings(TStrings* Strings) const
{
    Strings->Clear();
    // The attached objects are the pool's own favourites, valid only until DelBlatt or the end of
    // the pool.
    for (int32_t i = 0; i < Count(); ++i)
        Strings->AddObject(GetBlatt(i)->Name(), GetBlatt(i));
}

TFavoritenBlatt* TFavoritenPool::FindBlatt(const TEtikettenBlatt* Blatt) const
{
    if (!Blatt)
        return nullptr;
    // FPool is not sorted by sheet, so each favourite is compared in turn; with several for one
    // sheet the foremost is returned.
    for (int32_t i = 0; i < Count(); ++i)
        if (CompareBlatt(GetBlatt(i)->Blatt(), Blatt) == 0)
            return GetBlatt(i);
    return nullptr;
}

TFavoritenBlatt* TFavoritenPool::FindName(const QString& Name) const
{
    // FKey is a favourite kept only as a search key, so no object is made for each lookup. Its
    // name is set directly, without SetName.
    FKey->FName = Name;
    return static_cast<TFavoritenBlatt*>(FNamen->FindItem(FKey.get()));
}

// ---------------------------------------------------------------- module state

namespace {

// Members are destroyed from the last to the first, so the favourites, which point into the pool,
// go before it also at program end.
struct TEtikettenModul {
    std::unique_ptr<TEtikettenPool> Pool;
    std::unique_ptr<TEtikettenBlatt> Default;
    std::unique_ptr<TFavoritenPool> Favoriten;
};

TEtikettenModul& Modul()
{
    // Created at the first call, so the accessors below work before InitEtikettenModul too and
    // return null then.
    static TEtikettenModul modul;
    return modul;
}

// Copies a shipped file into place unless a file is there already.
void Ausliefern(const QString& Quelle, const QString& Ziel)
{
    if (Ziel.isEmpty() || QFileInfo::exists(Ziel) || !QFileInfo::exists(Quelle))
        return;
    // A copy that fails leaves no file: the program starts without it, as without a shipped one.
    try {
        CopyFileReplacing(Quelle, Ziel);
    } catch (const Exception&) {
    }
}

} // namespace

// Puts missing files in place and builds the pools anew; a second call drops the first state.
// Nothing is read here: the caller still has to call Load on both pools, the sheets first.
void InitEtikettenModul(const TEtikettenOrdner& Ordner)
{
    DoneEtikettenModul();
    const TEtikettenDateien dateien = EtikettenDateienIn(Ordner);
    // The standard sheets come with the program; they are installed where the program looks for them.
    Ausliefern(QStringLiteral(":/sheets/StdEtiketten.tgb"), dateien.Std);
    // A file copied from Qt's resources can be read-only, and Save has to write it later. Only the
    // owner's write permission is added; the others stay as they are.
    if (QFileInfo::exists(dateien.Std) && !(QFile::permissions(dateien.Std) & QFileDevice::WriteOwner))
        QFile::setPermissions(dateien.Std, QFile::permissions(dateien.Std) | QFileDevice::WriteOwner);
    Ausliefern(dateien.Ausgeliefert + QStringLiteral("AnwEtiketten.tgb"), dateien.Anw);
    Ausliefern(dateien.Ausgeliefert + QStringLiteral("FavEtiketten.tgb"), dateien.Fav);
    TEtikettenModul& m = Modul();
    m.Pool = std::make_unique<TEtikettenPool>(dateien);
    m.Default = std::make_unique<TEtikettenBlatt>();
    m.Favoriten = std::make_unique<TFavoritenPool>(m.Pool.get(), dateien.Fav);
}

// Frees the favourites before the sheets they point to. Nothing is saved, so pending changes need
// SaveChanges first. Calling it twice or before InitEtikettenModul does no harm.
void DoneEtikettenModul()
{
    TEtikettenModul& m = Modul();
    m.Favoriten.reset();
    m.Default.reset();
    m.Pool.reset();
}

// Null before InitEtikettenModul and after DoneEtikettenModul, like the two accessors below; the
// module keeps ownership.
TEtikettenPool* EtikettenPool() { return Modul().Pool.get(); }

TFavoritenPool* FavoritenPool() { return Modul().Favoriten.get(); }

TEtikettenBlatt* DefaultBlatt() { return Modul().Default.get(); }

TEtikettenOrdner ProgrammEtikettenOrdner()
{
    // Filled by position, so the order here must follow the order of the fields in
    // TEtikettenOrdner.
    return {CommonFilesFolder, CommonDocFilesFolder, LocalDataFolder, SharedFilesFolder};
}
