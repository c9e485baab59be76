// "Eigenschaften der Tabelle": the property dialog of a table field. Its pages host the table
// frames (general settings, columns, header row, contents, cells, gaps, grid lines) and the common font, shadow, position
// and snap-point frames; pages whose frame is not hosted yet keep their place without a tab. The
// dialog follows the field-dialog protocol (FeldDialog.h): the field changes live, "Übernehmen"
// records one undo step, "Verwerfen" restores the state of the opening or of the last "Zuweisen".
#pragma once

#include "ui/properties/dialogs/FeldDialog.h"

class QMenu;
class TFeldTabelle;
class TFraEinrastpunkt;
class TFraLageGroesse;
class TFraObjTabelle;
class TFraSchatten;
class TFraSchrift;
class TFraTabGitterlinien;
class TFraTabInhalte;
class TFraTabSpalten;
class TFraTabSpaltenKoepfe;
class TFraTabZellen;
class TFraTabZwischenraeume;

class TDlgFeldTabelle : public TFeldDialog {
public:
    explicit TDlgFeldTabelle(QWidget* Parent = nullptr);
    ~TDlgFeldTabelle() override;

    // Shows the dialog for Feld modally on page PageIndex (negative: the page shown last); true when
    // the user took the changes over. The caller deletes a new table when it returns false.
    static bool Execute(TFeldTabelle* Feld, TPreview* Preview, int32_t PageIndex);
    static TDlgFeldTabelle* Instance();
    // Fills the properties submenu of a table's context menu (first entry stays).
    static void FillPageMenu(QMenu* MenuItem);

    TMyTabSheet *TSTabelleInfos, *TSSpalten, *TSSpKoepfe, *TSInhalte, *TSZellen, *TSZwischenraeume, *TSGitterlinien,
        *TSSchrift, *TSRahmenFuellung, *TSSchatten, *TSLageGroesse, *TSEinrastpunkt;
    TFraObjTabelle* FraObjTabelle;
    TFraTabSpalten* FraTabSpalten;
    TFraTabSpaltenKoepfe* FraTabSpaltenKoepfe;
    TFraTabInhalte* FraTabInhalte;
    TFraTabZellen* FraTabZellen;
    TFraTabZwischenraeume* FraTabZwischenraeume;
    TFraTabGitterlinien* FraTabGitterlinien;
    TFraSchrift* FraSchrift;
    TFraSchatten* FraSchatten;
    TFraLageGroesse* FraLageGroesse;
    TFraEinrastpunkt* FraEinrastpunkt;

protected:
    TFeldDialogState& State() override;
    std::unique_ptr<TFeldBasis> CreateOldFeld() override;
    void ShowFeld() override;
    void PlaceFirst() override;
    void FlushInput() override;

private:
    TFeldTabelle* OrgFeld() const;
};
