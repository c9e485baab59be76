// The property dialog of a plain area field, "Eigenschaften der Fläche": outline and fill, shadow,
// position and snap point. It follows the field-dialog protocol (FeldDialog.h).
#pragma once

#include "ui/properties/dialogs/FeldDialog.h"

class QMenu;
class TFeldFlaeche;
class TFraEinrastpunkt;
class TFraLageGroesse;
class TFraRahmenFuellung;
class TFraSchatten;

class TDlgFeldFlaeche : public TFeldDialog {
public:
    explicit TDlgFeldFlaeche(QWidget* Parent = nullptr);
    ~TDlgFeldFlaeche() override;

    static bool Execute(TFeldFlaeche* Feld, TPreview* Preview, int32_t PageIndex);
    static TDlgFeldFlaeche* Instance();
    static void FillPageMenu(QMenu* MenuItem);

    TMyTabSheet *TSRahmenFuellung, *TSSchatten, *TSLageGroesse, *TSEinrastpunkt;
    TFraRahmenFuellung* FraRahmenFuellung;
    TFraSchatten* FraSchatten;
    TFraLageGroesse* FraLageGroesse;
    TFraEinrastpunkt* FraEinrastpunkt;

protected:
    TFeldDialogState& State() override;
    std::unique_ptr<TFeldBasis> CreateOldFeld() override;
    void ShowFeld() override;
    void PlaceFirst() override;
};
