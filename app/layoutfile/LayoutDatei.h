// Layout files (.tgl): reading a file into the open document, writing the document back so that the
// file on disk is always either the old or the new one whole, and the thumbnail stored near the start
// for the previews of the open dialog.
//
// The file version and sub-version of a file travel with its reader; nothing of a read outlives it
// but what TLayoutDatei keeps about the open document.
#pragma once

#include "platform/rtl/Exceptions.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class TFelder;
class TGPBitmap;
class TImageFileInfo;
class TMyGraphics;
class TReader;
class TTGALayout;
class TWriter;

inline constexpr const char* SLayoutMagic = "@@TGX-TGL@@";
inline constexpr const char* SLayoutMagicAlt = "@@TGA-TGL@@";

enum TLayoutLesung {
    llGelesen,
    llNichtGeoeffnet,   // the file could not be opened
    llKeineLayoutDatei, // foreign magic
    llNeuereVersion,    // written by a newer program
    llLeseFehler,       // the layout root refused its record
    llAusnahme          // the stream failed anywhere else
};

// The file that a name given to LoadLayout or on the command line stands for: a name with "/" is a path,
// any other a name in the layout folder. The name is the file's as it stands, case, "\" and extension
// alike (ETIKETT.TGL is not ETIKETT.tgl, "Kunde\Mai.tgl" is one name, Kunde.2024 is not Kunde.tgl); only a
// name without ".tgl" whose file is not there stands for the layout of that name with ".tgl" where there
// is one ("Muster" for Muster.tgl).
QString LayoutDateiName(const QString& Name, const QString& LayoutOrdner);

// Reads a whole layout file into Layout, Felder and the program-wide records it carries. Version and
// SubVersion are those of the file once its header was read, else 0. Only a regular file is opened (a FIFO
// or device gives llNichtGeoeffnet at once); Grund, where given, receives the German reason then.
TLayoutLesung ReadLayoutFile(const QString& FileName, TTGALayout* Layout, TFelder* Felder, int32_t& Version,
                             int32_t& SubVersion, QString* Grund = nullptr);
// The bytes of the layout file of the current version.
QByteArray WriteLayoutBytes(TTGALayout* Layout, TFelder* Felder,
                            const std::function<void(TMyGraphics*)>& PaintThumbnail);
inline const QString SLayoutNichtGespeichert = QStringLiteral("Layout nicht gespeichert");

// A layout that could not be saved: the file the user chose, the cause in words, and whether a file of
// that name was there before (it then stays as it was, byte for byte).
class ELayoutNichtGespeichert : public EWriteError {
public:
    ELayoutNichtGespeichert(const QString& Datei, const QString& Grund, bool AlteDatei);
    // The lines of the message to the user: which file, why, that the old file is unchanged, what to do.
    QStringList Zeilen() const;
    QString Datei;
    QString Grund;
    bool AlteDatei;
};

// The state of a file on disk as a save compares it: which file stands under the name (device and
// inode), its size and the time of its last change. Da is false where no file is.
struct TLayoutStand {
    bool Da = false;
    uint64_t Geraet = 0;
    uint64_t Knoten = 0;
    int64_t Groesse = 0;
    int64_t ZeitNs = 0;
    bool operator==(const TLayoutStand&) const = default;
};
// The state of the file Datei (links followed).
TLayoutStand LayoutStandOf(const QString& Datei);

// A save that found another file or other content under the layout's name than the program read or
// saved last (another window, another program, a colleague on a share). Nothing was written.
class ELayoutGeaendert : public Exception {
public:
    explicit ELayoutGeaendert(const QString& Datei);
    QString Datei;
};

// Writes Bytes to a temporary file of a name of its own beside the layout Datei, flushes it to the disk
// and only then renames it over the layout; with Backup the old file stays under the layout's name with
// ".tgbak" in place of ".tgl" (behind a name of another extension). A layout that is a symbolic link is
// written where the link points; the file keeps its mode. Refuses a file the user may not write, one of
// another user and anything but a plain file. Raises ELayoutNichtGespeichert, with the temporary file
// removed and the old file untouched, when anything fails.
//
// With Erwartet, the file under the name must still be the one of that state (or none be there, where
// none was): right before the rename it is compared, and ELayoutGeaendert raised, nothing written, when it
// differs. Neu, where given, receives the state of the new file.
void WriteLayoutFile(const QString& Datei, const QByteArray& Bytes, bool Backup,
                     const TLayoutStand* Erwartet = nullptr, TLayoutStand* Neu = nullptr);
// WriteLayoutFile for TargetPfad + ".tgl".
void ReplaceLayoutFile(const QString& TargetPfad, const QByteArray& Bytes, bool Backup);

// Draws label kind 1 of the layout for the thumbnail, in layout units.
void PaintLayoutThumbnail(TTGALayout* Layout, TMyGraphics* Graphics);
// The stored thumbnail of a layout file; null for a foreign or old file or one without a thumbnail.
// Raises when the file cannot be opened.
std::unique_ptr<TGPBitmap> ReadLayoutPreviewImage(const QString& FileName);
// A 150 × 150 fitted copy of the stored thumbnail into FileInfo, or its state bfisNoImage.
void ReadLayoutThumbnail(TImageFileInfo* FileInfo);

// The notice that the layout Datei, just opened, is open in another window or program too.
QStringList AnderswoOffenZeilen(const QString& Datei);
inline const QString SLayoutAnderswoOffen = QStringLiteral("Layout ist schon geöffnet");

// The main window's open and save of the one open document.
//
// While a layout is open, a mark for its path in the user's runtime folder is held under a shared lock; a
// second window of the user's that opens the layout finds the mark held and says so. A mark whose lock
// nobody holds was left by a program that ended without removing it, and counts for nothing. (Another
// user's save, on a share, is caught when the file is saved: see SaveLayout.)
class TLayoutDatei {
public:
    TLayoutDatei(TTGALayout* Layout, TFelder* Felder);
    ~TLayoutDatei();
    TLayoutDatei(const TLayoutDatei&) = delete;
    TLayoutDatei& operator=(const TLayoutDatei&) = delete;

    // Name empty: asks OnOpenDialog. True when the file was read whole; otherwise the document is the
    // empty default one and no current name is left. A file read with damaged parts left out (see
    // TFelder::Beschaedigt) is open and reported through OnMeldung as a damaged file.
    bool LoadLayout(const QString& Name);
    // False when the user cancelled or the file could not be written: that is said through OnMeldung
    // (which file, why, that the old file is unchanged, what to do), and the document keeps its name, its
    // changes and its modified flag. A file that changed on disk since it was read or saved last is not
    // replaced unless OnGeaendert says so.
    bool SaveLayout(bool SaveAs);

    QString AktLayoutName;   // file name without folder and ".tgl"; empty for a new layout
    QString AktLayoutPfad;   // folder and file name without ".tgl"
    QString AktLayoutDatei;  // the open file, named as on disk
    QString LayoutOrdner;    // folder of the layout last opened or saved
    int32_t GeladeneVersion; // file version of the open document (the current one after a save)
    int32_t GeladeneSubVersion;
    bool Loading = false;

    // The user-interface steps; unset ones are skipped (no dialog: open and save-as cancel).
    std::function<QString()> OnOpenDialog;
    std::function<QString(const QString& Vorschlag)> OnSaveDialog; // empty: cancelled
    std::function<int(const QString& Target)> OnAlteVersion;       // 1 save, 2 other name, 3 cancel
    // The file Target changed on disk since it was read or saved: 1 overwrite, 2 other name, else cancel.
    // Unset: cancel.
    std::function<int(const QString& Target)> OnGeaendert;
    std::function<void(const QString& Titel, const QStringList& Zeilen)> OnMeldung;
    std::function<void()> OnClearDocument;
    std::function<void(const QString& FileName)> OnAddToHistory;
    std::function<void(const QString& FileName)> OnRemoveFromHistory;
    // After every read that got as far as a file name: whether the file was read whole.
    std::function<void(bool Gelesen)> OnGeladen;
    // After a read: the file is open in another window or program too.
    std::function<void(const QString& Datei)> OnAnderswoOffen;

private:
    void SetName(const QString& FileName);
    void ClearDocument();

    TTGALayout* FLayout;
    TFelder* FFelder;
    // The file as it was read or saved last, which a save expects to find under its name.
    QString FStandDatei;
    TLayoutStand FStand;
    // The mark of the open file, held while it is open here; -1 without one.
    bool Markiere(const QString& Datei); // true: held elsewhere too
    void GibMarkeFrei();
    QString FMarke;
    int FMarkeHandle = -1;
};
