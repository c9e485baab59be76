// The label sheets the program knows: the standard sheets that come with the program and the sheets
// users defined, together in one sorted pool loaded from two sheet-list files; the user's favourite
// sheets under names of the user's choosing with a file of their own; the one-time import of the old
// sheet list; and the chooser lists the sheet wizard fills from the pool (EtikettenPoolListen.cpp).
//
// Sheets are never removed from the pool while the program runs, so the references that layouts and
// favourites hold stay valid. A file that was not read completely (damaged, or there but unreadable)
// is kept as "<name>.bak" before it is first written again, so nothing it held is lost.
//
// Every write reads the file again first and takes in the sheets another instance of the program added
// since this one last read or wrote it, so two instances never lose each other's sheets. Reading a layout
// or the favourites writes nothing: a sheet they bring along stays in memory until SaveChanges, which the
// program calls when it writes its settings.
#pragma once

#include "document/sheets/EtikettenBlatt.h"
#include "platform/rtl/Object.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>

class TObjPool;
class TReader;
class TStrings;
class TStringList;
class TWriter;
class TFavoritenPool;

// Where the sheet files live.
struct TEtikettenOrdner {
    QString SharedData;      // standard sheets, shipped copies, the old list
    QString SharedDocuments; // the users' own sheets
    QString UserData;        // this user's favourites
    QString LegacyShared;    // the old list of older installations
};

// The file names, fixed at module start; a file whose folder is not set has no name, so nothing is read
// from or written to the file system's root.
struct TEtikettenDateien {
    QString Std;          // StdEtiketten.tgb
    QString Anw;          // AnwEtiketten.tgb
    QString Fav;          // FavEtiketten.tgb
    QString Alt;          // Etiketten-Layout.tgm in the shared data folder
    QString AltFrueher;   // Etiketten-Layout.tgm in the legacy folder
    QString Ausgeliefert; // the shipped AnwEtiketten.tgb and FavEtiketten.tgb lie here
};
TEtikettenDateien EtikettenDateienIn(const TEtikettenOrdner& Ordner);

// Texts of the failed reads.
inline constexpr const char* SKeineEtikettenDatei = "Datei ist keine Etiketten-Layout-Datei";
inline constexpr const char* SEtikettenVersion =
    "Datei hat eine Versions-Nummer von %d,\rdieses Programm kann aber nur Datei bis zur Version %d verarbeiten.";
inline constexpr const char* SEtikettenLesefehler = "Lesefehler!\rEs könnte sein, dass die Datei beschädigt ist.";

class TEtikettenPool : public TObject {
public:
    explicit TEtikettenPool(const TEtikettenDateien& Dateien);
    ~TEtikettenPool() override;
    TEtikettenPool(const TEtikettenPool&) = delete;
    TEtikettenPool& operator=(const TEtikettenPool&) = delete;

    // The start-up load: standard sheets, then the users' sheets or, on a first start, the old list.
    // False when a file failed to read, with LastError set.
    bool Load();
    // Writes the standard or the users' file with exactly the pool's sheets of that kind, in pool
    // order, after taking in the sheets another instance added to the file. Raises EFileWriteError when
    // the file cannot be written; the old file stays and the kind is written again by SaveChanges.
    void Save(bool Standard);
    // The pool takes Etikett (sorted insert) and saves the file of its kind. Callers ask FindBlatt
    // first: an equal sheet is not looked for.
    void AddEtikett(TEtikettenBlatt* Etikett, bool Standard);
    // The pool takes Etikett without writing (a sheet a layout or a favourite brought along); its file
    // is written by SaveChanges.
    void KeepEtikett(TEtikettenBlatt* Etikett);
    // Writes the files whose sheets changed since they were last written. Raises the first failure.
    void SaveChanges();
    bool Changed() const { return FGeaendert[0] || FGeaendert[1]; }
    // Gives a pool sheet the values of Werte (its standard flag stays) and moves it to its place in
    // the sorted pool, so that lookups keep finding every sheet; saves the file of its kind.
    void UpdateEtikett(TEtikettenBlatt* Etikett, const TEtikettenBlatt* Werte);
    // The pool's sheet equal to Blatt, or null.
    TEtikettenBlatt* FindBlatt(const TEtikettenBlatt* Blatt) const;
    QString LastError() const { return FLastError; }
    int32_t Count() const;
    TEtikettenBlatt* Blatt(int32_t Index) const;
    const TEtikettenDateien& Dateien() const { return FDateien; }

    // Chooser lists: Strings is replaced by the values found among the sheets that fit AuswInfo.
    void FillBlattFormate(TStrings* Strings);
    void FillEtikettenTypen(TStrings* Strings, const TEtikettenBlatt* AuswInfo);
    void FillSpalten(TStrings* Strings, const TEtikettenBlatt* AuswInfo);
    void FillReihen(TStrings* Strings, const TEtikettenBlatt* AuswInfo);
    // The fitting sheets themselves (objects), ordered by kind 1's size and margins.
    void FillEtiMasse(TStrings* Strings, const TEtikettenBlatt* AuswInfo);

private:
    bool ReadFile(const QString& FileName, bool Standard);
    void ImportAltListe(const QString& FileName);
    void SetError(int32_t Code, int32_t Refused = 0);
    // Takes in the sheets of the file of that kind that this instance has not seen there before.
    void Abgleichen(bool Standard);
    void SetStand(bool Standard, std::vector<std::unique_ptr<TEtikettenBlatt>> Blaetter);
    bool ImStand(bool Standard, const TEtikettenBlatt* Blatt) const;

    TEtikettenDateien FDateien;
    std::unique_ptr<TObjPool> FBlaetter;
    QString FLastError;
    // Per file (standard, users'): read completely or not there, so writing it loses nothing.
    bool FStdVollstaendig = true;
    bool FAnwVollstaendig = false;
    // Per kind (users' 0, standard 1): the sheets of the file as this instance last read or wrote it,
    // sorted, and whether the pool holds sheets the file does not.
    std::array<std::vector<std::unique_ptr<TEtikettenBlatt>>, 2> FStand;
    std::array<bool, 2> FGeaendert{};
};

// A favourite: a pool sheet under the user's name for it.
class TFavoritenBlatt : public TObject {
public:
    TFavoritenBlatt(TFavoritenPool* Owner, const QString& Name, TEtikettenBlatt* Blatt);
    // Reads the name and a sheet record; the sheet becomes the pool's equal one, or joins the pool as
    // a user sheet (written with the program's settings, SaveChanges).
    TFavoritenBlatt(TFavoritenPool* Owner, TReader* Reader);
    void _Write(TWriter* Writer) const;
    QString Name() const { return FName; }
    // A changed name re-sorts the name order and saves the favourites.
    void SetName(const QString& Value);
    TEtikettenBlatt* Blatt() const { return FBlatt; }

private:
    friend class TFavoritenPool;
    TFavoritenPool* FOwner;
    QString FName;
    TEtikettenBlatt* FBlatt = nullptr;
};

class TFavoritenPool : public TObject {
public:
    TFavoritenPool(TEtikettenPool* Etiketten, const QString& FileName);
    ~TFavoritenPool() override;
    TFavoritenPool(const TFavoritenPool&) = delete;
    TFavoritenPool& operator=(const TFavoritenPool&) = delete;

    bool Load();
    void Save();
    // Puts the favourite first in the user's order; the pool owns it from now on.
    void AddBlatt(TFavoritenBlatt* Blatt);
    void DelBlatt(TFavoritenBlatt* Blatt);
    void MoveToFirst(TFavoritenBlatt* Blatt);
    int32_t Count() const;
    TFavoritenBlatt* GetBlatt(int32_t Idx) const;
    void FillStrings(TStrings* Strings) const;
    TFavoritenBlatt* FindBlatt(const TEtikettenBlatt* Blatt) const;
    // Case-insensitive.
    TFavoritenBlatt* FindName(const QString& Name) const;
    QString LastError() const { return FLastError; }
    TEtikettenPool* Etiketten() const { return FEtiketten; }

private:
    friend class TFavoritenBlatt;
    void NamenSortieren();

    TEtikettenPool* FEtiketten;
    QString FFileName;
    std::unique_ptr<TObjPool> FPool;
    std::unique_ptr<TObjPool> FNamen;
    std::unique_ptr<TFavoritenBlatt> FKey;
    QString FLastError;
    bool FVollstaendig = true;
};

// Module state: made by InitEtikettenModul (which also copies the shipped files that are missing) and
// freed by DoneEtikettenModul.
void InitEtikettenModul(const TEtikettenOrdner& Ordner);
void DoneEtikettenModul();
TEtikettenPool* EtikettenPool();
TFavoritenPool* FavoritenPool();
// A sheet with the defaults: DIN A4 portrait, 2 × 7 rectangles of 105 × 41 mm, top margin 5 mm.
TEtikettenBlatt* DefaultBlatt();
// The folders of the running program.
TEtikettenOrdner ProgrammEtikettenOrdner();
