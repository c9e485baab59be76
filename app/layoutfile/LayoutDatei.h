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

// The file that a name given to LoadLayout or on the command line stands for: a name with "/" or "\"
// is a path whose extension becomes ".tgl"; any other is a name in the layout folder.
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

// Writes Bytes to a temporary file of a name of its own beside TargetPfad + ".tgl", flushes it to the
// disk and only then renames it over the layout; with Backup the old file stays as ".tgbak". A layout
// that is a symbolic link is written where the link points; the file keeps its mode. Refuses a file
// the user may not write, one of another user and anything but a plain file. Raises
// ELayoutNichtGespeichert, with the temporary file removed and the old file untouched, when anything fails.
void ReplaceLayoutFile(const QString& TargetPfad, const QByteArray& Bytes, bool Backup);

// Draws label kind 1 of the layout for the thumbnail, in layout units.
void PaintLayoutThumbnail(TTGALayout* Layout, TMyGraphics* Graphics);
// The stored thumbnail of a layout file; null for a foreign or old file or one without a thumbnail.
// Raises when the file cannot be opened.
std::unique_ptr<TGPBitmap> ReadLayoutPreviewImage(const QString& FileName);
// A 150 × 150 fitted copy of the stored thumbnail into FileInfo, or its state bfisNoImage.
void ReadLayoutThumbnail(TImageFileInfo* FileInfo);

// The main window's open and save of the one open document.
class TLayoutDatei {
public:
    TLayoutDatei(TTGALayout* Layout, TFelder* Felder);

    // Name empty: asks OnOpenDialog. True when the file was read whole; otherwise the document is the
    // empty default one and no current name is left. A file read with damaged parts left out (see
    // TFelder::Beschaedigt) is open and reported through OnMeldung as a damaged file.
    bool LoadLayout(const QString& Name);
    // False when the user cancelled or the file could not be written: that is said through OnMeldung
    // (which file, why, that the old file is unchanged, what to do), and the document keeps its name, its
    // changes and its modified flag.
    bool SaveLayout(bool SaveAs);

    QString AktLayoutName;   // file name without folder and extension; empty for a new layout
    QString AktLayoutPfad;   // folder and file name without extension
    QString LayoutOrdner;    // folder of the layout last opened or saved
    int32_t GeladeneVersion; // file version of the open document (the current one after a save)
    int32_t GeladeneSubVersion;
    bool Loading = false;

    // The user-interface steps; unset ones are skipped (no dialog: open and save-as cancel).
    std::function<QString()> OnOpenDialog;
    std::function<QString(const QString& Vorschlag)> OnSaveDialog; // empty: cancelled
    std::function<int(const QString& Target)> OnAlteVersion;       // 1 save, 2 other name, 3 cancel
    std::function<void(const QString& Titel, const QStringList& Zeilen)> OnMeldung;
    std::function<void()> OnClearDocument;
    std::function<void(const QString& FileName)> OnAddToHistory;
    std::function<void(const QString& FileName)> OnRemoveFromHistory;
    // After every read that got as far as a file name: whether the file was read whole.
    std::function<void(bool Gelesen)> OnGeladen;

private:
    void SetName(const QString& FileName);
    void ClearDocument();

    TTGALayout* FLayout;
    TFelder* FFelder;
};
