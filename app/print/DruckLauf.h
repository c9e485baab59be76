// The print run: the open layout on paper as copies over whole sheets from a start label, label by
// label and sheet by sheet, either identical labels or one label per mail-merge record. Pages go to
// the printer as they are finished; nothing of a finished page is kept.
//
// The dialogs and the painter's label drawing are steps the main window hands in; left unset, no
// prompt is asked and a label is drawn as its frame, region background and fields.
#pragma once

#include "document/layout/TGA_LayoutBlatt.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class TEtikettenBlatt;
class TEtikettenInfo;
class TMyGraphics;
class TPrinter;
struct TDruckStartBlatt;

// The labels of a run with a field that cannot be printed (a barcode whose data cannot be encoded), one
// line each with the first field's reason ("Datensatz 2: …" for a mail merge of the records First to
// Last, "Alle Etiketten: …" otherwise); the current record stays current.
QStringList FehlerhafteCodes(bool Seriendruck, int32_t First, int32_t Last);
// The fields of the layout that leave part of their content out when printed (hazard statement lines
// without room), by name and position.
QStringList UnvollstaendigeFelder();

// Where one label was drawn: sheet (from 1), label kind (1 or 2), column and row (from 1), the label
// number (from 1) and the rectangle on the page in tenths of a millimetre.
struct TDruckPlatz {
    int32_t Blatt;
    int32_t Art;
    int32_t Spalte;
    int32_t Reihe;
    int32_t Etikett;
    TGPRectF Rect;
};

class TDruckLauf {
public:
    TDruckLauf(TTGALayout* Layout, TPrinter* Printer);
    ~TDruckLauf();
    TDruckLauf(const TDruckLauf&) = delete;
    TDruckLauf& operator=(const TDruckLauf&) = delete;

    // Print-time prompts (start flag, label number, the label kind's info); False cancels the run.
    std::function<bool(bool Start, int32_t EtikettNr, const TEtikettenInfo* Info)> OnAbfrage;
    // The painter's label: region, info, column and row (from 1), the kind's sheet area, the label.
    std::function<void(TMyGraphics* Graphics, TLayoutBereich* Bereich, const TEtikettenInfo* Info, int32_t Spalte,
                       int32_t Reihe, const TGPRectF& BlattBereich, const TGPRectF& EtiRect)>
        OnDrawEtikett;
    std::function<void(const QString& Text)> OnStatus;
    // After the job: what the user is to know though the print service took it (a stopped queue holds it).
    std::function<void(const QString& Text)> OnHinweis;
    // Every mail-merge picture reloads for the current record.
    std::function<void()> OnUpdateImages;
    // Before anything is printed: the labels whose barcode cannot be encoded, one line each with the
    // reason; True prints all the same.
    std::function<bool(const QStringList& Labels)> OnFehlerhafteCodes;
    // Before anything is printed: the fields that leave out content (hazard statements); True prints all the same.
    std::function<bool(const QStringList& Felder)> OnUnvollstaendigeSaetze;
    // Before anything is printed: what the queue cannot print of the labels (a label no paper of the
    // printer takes, content in the strips along the edges it cannot print), in lines; True prints all the same.
    std::function<bool(const QStringList& Zeilen)> OnDruckbereich;

    // The print job's title, as the print queue and the PDF's Title show it.
    QString Titel;
    // Copies per label; less than 1 counts as 1, since a label is done only after its last copy.
    int32_t Kopien = 1;
    // What the run drew, in order, kept only when asked for: a run of many records holds nothing per label.
    bool Protokollieren = false;
    std::vector<TDruckPlatz> Protokoll;
    int32_t Blaetter() const { return FBlattNr; }

    // Count labels from index 0; the printer document must be open.
    void PrintIdentical(int32_t StartLabel, int32_t Anzahl);
    // Records First to Last of the filtered list; the record shown before is current again afterwards.
    void PrintMailMerge(int32_t StartLabel, int32_t First, int32_t Last);
    void PrintSheets(int32_t FirstIndex, int32_t StartLabel, const std::function<bool(int32_t)>& ContinueTest);

private:
    bool PrintLabel(const TGPRectF& EtiRect, int32_t Spalte, int32_t Reihe);
    bool PrintSecondLabel();
    void NextPrintPage(bool NewPage);
    void Draw(int32_t Art, TLayoutBereich* Bereich, const TEtikettenInfo* Info, int32_t Spalte, int32_t Reihe,
              const TGPRectF& BlattBereich, const TGPRectF& EtiRect);

    TTGALayout* FLayout;
    TPrinter* FPrinter;
    std::unique_ptr<TMyGraphics> FGraphics;
    std::function<bool(int32_t)> FContinue;
    int32_t FIndex = 0;
    int32_t FStartLabel = 0;
    int32_t FPosition = 0;
    int32_t FKopienRest = 1;
    int32_t FEtikettNr = 1;
    bool FStarting = true;
    bool FBewegt = false; // a position of the current walk passed the last-row rule
    int32_t FBlattNr = 0;
    TGPRectF FBereich1{};
    TGPRectF FBereich2{};
};

// The whole job: start label, printer set-up, document, sheets, counter write-back. StartLabel and the
// number of labels are what the print dialog and the start-label picker left. SaveLayout is called
// when a counter marked for saving moved. False when nothing was started.
bool PrintJob(TTGALayout* Layout, TDruckArt Kind, int32_t StartLabel, int32_t Anzahl, TDruckLauf& Lauf,
              const std::function<void()>& SaveLayout);

// Before a job goes to a queue of the print service: sets the page to the size and orientation the queue
// takes it in (a label wider than a label printer's head goes turned a quarter, on a size of the printer's
// own range, named to the queue as its PageSize), and says in lines what the queue would still not print:
// a label no paper of the printer takes whole, or content of the labels in the strips along the edges it
// cannot print, naming the printer and the edges. Empty when all of it prints, for the PDF printer and a
// queue that describes no media.
QStringList PageForQueue(const TTGALayout& Layout, TPrinter* Printer);
// The lines that say that Drucker cannot print the edges Raender ("am linken Rand 5,8 mm" …) of the label
// (Einzeln) or the sheet, and the fields that lie there.
QStringList RandZeilen(const QString& Drucker, bool Einzeln, const QStringList& Raender, const QStringList& Felder);

// The sheet as the start-label picker draws it.
TDruckStartBlatt DruckStartBlattOf(const TEtikettenBlatt& Blatt);
// Per label of the first kind, in the picker's order: true where the current printer cannot print it
// (the last-row rule of the layout).
std::vector<bool> UnprintableLabels(const TTGALayout& Layout);
// Asks at which label of the first sheet printing starts; false when cancelled. A sheet of a single
// label asks nothing and starts at 0. StartLabel counts the printable positions before the chosen one,
// as the run does.
bool AskStartLabel(const TTGALayout* Layout, int32_t& StartLabel);
