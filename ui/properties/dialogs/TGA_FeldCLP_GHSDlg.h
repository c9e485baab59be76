// The property dialog of the hazard label field, "Eigenschaften des GHS-CLP-Feldes:": basic settings,
// pictograms, pictogram size, texts and statements (the last two for the split layouts only), shadow,
// position and size, snap point. The frames write every edit into the field at once; the common
// protocol of the field dialogs (working copy, apply, reset, take over, discard) is TFeldDialog's.
#pragma once

#include "ui/properties/dialogs/FeldDialog.h"

class QMenu;
class TFeldCLP_GHS;
class TFraEinrastpunkt;
class TFraGHSPikGroesse;
class TFraGHSPiktogramme;
class TFraGHSSaetze;
class TFraGHSTexte;
class TFraLageGroesse;
class TFraObjCLP_GHS;
class TFraSchatten;

class TDlgFeldCLP_GHS : public TFeldDialog {
public:
    explicit TDlgFeldCLP_GHS(QWidget* Parent = nullptr);
    ~TDlgFeldCLP_GHS() override;

    static bool Execute(TFeldCLP_GHS* Feld, TPreview* Preview, int32_t PageIndex);
    static TDlgFeldCLP_GHS* Instance();
    // The properties submenu of the field's context menu; texts and statements only for split layouts.
    static void FillPageMenu(QMenu* MenuItem, const TFeldCLP_GHS* Feld);

    TMyTabSheet *TSGrund, *TSSymbole, *TSSymbGroesse, *TSTexte, *TSSaetze, *TSSchatten, *TSLageGroesse,
        *TSEinrastpunkt;
    TFraObjCLP_GHS* FraObjCLP_GHS;
    TFraGHSPiktogramme* FraGHSPiktogramme;
    TFraGHSPikGroesse* FraGHSPikGroesse;
    TFraGHSTexte* FraGHSTexte;
    TFraGHSSaetze* FraGHSSaetze;
    TFraSchatten* FraSchatten;
    TFraLageGroesse* FraLageGroesse;
    TFraEinrastpunkt* FraEinrastpunkt;

    // Shows the text and statement pages exactly for the split layouts.
    void UpdateTyp();

protected:
    TFeldDialogState& State() override;
    std::unique_ptr<TFeldBasis> CreateOldFeld() override;
    void ShowFeld() override;
    void PlaceFirst() override;
    void FlushInput() override;

private:
    TFeldCLP_GHS* OrgFeld() const;
};
