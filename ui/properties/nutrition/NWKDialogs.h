// The property dialogs of the nutrition fields, "Eigenschaften der Tabelle" and "Eigenschaften der
// "Tönnchen"": the nutrition frames on their pages beside outline and fill, shadow, position and snap
// point. Both follow the field-dialog protocol (FeldDialog.h).
#pragma once

#include "ui/controls/ExtDialog.h"
#include "ui/properties/dialogs/FeldDialog.h"

#include <memory>

// Declares the two field dialogs, which have the same shape and differ in their pages and frames.
// Callers go through the static functions: Execute opens the one kept instance for a field, and
// FillPageMenu fills a menu from that same instance. TFeldDialog in turn calls the protected
// overrides for whatever depends on the field kind. Pages and frames are plain pointers set in the
// constructors, while the range message is held by a unique_ptr.
class QMenu;
class TFeldNWKTabelle;
class TFeldNWKTonne;
class TFraEinrastpunkt;
class TFraLageGroesse;
class TFraNWKHinweise;
class TFraNWKKopfzeile;
class TFraNWKSchrift;
class TFraNWKSpalten;
class TFraNWKSprachen;
class TFraNWKTabelle;
class TFraNWKTabTitel;
class TFraNWKTonAussen;
class TFraNWKTonInhalte;
class TFraNWKTonnen;
class TFraNWKUmrahmung;
class TFraNWKVitUndMin;
class TFraNWKZeilen;
class TFraNWKZusTexte;
class TFraRahmenFuellung;
class TFraSchatten;

// Holds one frame per page. Three frame classes appear twice, once for the main table and once for
// the separate vitamin and mineral table.
class TDlgFeldNWKTabelle : public TFeldDialog {
public:
    explicit TDlgFeldNWKTabelle(QWidget* Parent = nullptr);
    ~TDlgFeldNWKTabelle() override;

    // Passes on the result of Run. PageIndex counts only for a field that lies in a region;
    // otherwise page 0 opens.
    static bool Execute(TFeldNWKTabelle* Feld, TPreview* Preview, int32_t PageIndex);
    static TDlgFeldNWKTabelle* Instance();
    static void FillPageMenu(QMenu* MenuItem);

    // The pages of the separate table's columns, rows and header row only while it is on.
    void UpdateVMPages();

    TMyTabSheet *TSSpalten, *TSZellen, *TSKopfzeile, *TSTitel, *TSHinweise, *TSTabelleInfos, *TSUmrahmung,
        *TSVItUndMin, *TSVMSpalten, *TSVMZeilen, *TSVMKopfzeile, *TSSprachen, *TSSchrift, *TSRahmenFuellung,
        *TSSchatten, *TSLageGroesse, *TSEinrastpunkt;
    // The frames marked VM are built with the flag true and sit on pages that UpdateVMPages can
    // hide; hidden or not, ShowFeld loads them.
    TFraNWKSpalten *FraNWKSpalten, *FraNWK_VMSpalten;
    TFraNWKZeilen *FraNWKZeilen, *FraNWK_VMZeilen;
    TFraNWKKopfzeile *FraNWKKopfzeile, *FraNWK_VMKopfzeile;
    TFraNWKTabTitel* FraNWKTabTitel;
    TFraNWKHinweise* FraNWKHinweise;
    TFraNWKTabelle* FraNWKTabelle;
    TFraNWKUmrahmung* FraNWKUmrahmung;
    TFraNWKVitUndMin* FraNWKVitUndMin;
    TFraNWKSprachen* FraNWKSprachen;
    TFraNWKSchrift* FraNWKSchrift;
    // The names of these last four frames and of their pages must match those in TDlgFeldNWKTonne,
    // because one template fills them for both classes.
    TFraRahmenFuellung* FraRahmenFuellung;
    TFraSchatten* FraSchatten;
    TFraLageGroesse* FraLageGroesse;
    TFraEinrastpunkt* FraEinrastpunkt;
    // The range handlers given to the frames are made from this box's raw pointer, so it must not
    // be replaced alone.
    std::unique_ptr<TExtDialog> MsgRangeError;

protected:
    TFeldDialogState& State() override;
    std::unique_ptr<TFeldBasis> CreateOldFeld() override;
    void ShowFeld() override;
    void FeldRestored() override;
    void PlaceFirst() override;

private:
    // The bound field in its real type; it needs a field to be bound before the result is used.
    TFeldNWKTabelle* Feld() const;
};

// The smaller sibling: no page here comes or goes with the field's contents, only the position
// page with its region.
class TDlgFeldNWKTonne : public TFeldDialog {
public:
    explicit TDlgFeldNWKTonne(QWidget* Parent = nullptr);
    ~TDlgFeldNWKTonne() override;

    static bool Execute(TFeldNWKTonne* Feld, TPreview* Preview, int32_t PageIndex);
    static TDlgFeldNWKTonne* Instance();
    static void FillPageMenu(QMenu* MenuItem);

    TMyTabSheet *TSTonne, *TSInhalte, *TSZusTexte, *TSRahmen, *TSUmrahmung, *TSSchrift, *TSRahmenFuellung,
        *TSSchatten, *TSLageGroesse, *TSEinrastpunkt;
    TFraNWKTonnen* FraNWKTonnen;
    TFraNWKTonInhalte* FraNWKTonInhalte;
    TFraNWKZusTexte* FraNWKZusTexte;
    TFraNWKTonAussen* FraNWKTonAussen;
    TFraNWKUmrahmung* FraNWKUmrahmung;
    TFraNWKSchrift* FraNWKSchrift;
    TFraRahmenFuellung* FraRahmenFuellung;
    TFraSchatten* FraSchatten;
    TFraLageGroesse* FraLageGroesse;
    TFraEinrastpunkt* FraEinrastpunkt;
    // Separate from the table dialog's box; the same rule holds for its raw pointer.
    std::unique_ptr<TExtDialog> MsgRangeError;

protected:
    TFeldDialogState& State() override;
    std::unique_ptr<TFeldBasis> CreateOldFeld() override;
    void ShowFeld() override;
    void FeldRestored() override;
    void PlaceFirst() override;

private:
    TFeldNWKTonne* Feld() const;
};

void RegisterNWKTabelleKind();
void RegisterNWKTonneKind();
