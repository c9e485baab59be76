// The property dialog of a graphic field, "Eigenschaften des Grafik-Objektes:": the vector picture and its
// display mode, outline and fill, shadow, position and snap point. A field outside a label region shows
// neither shadow nor position. A field without a picture, while the clipboard holds none either, gets
// the file picker before the dialog appears. It follows the field-dialog protocol (FeldDialog.h).
#pragma once

#include "ui/properties/dialogs/FeldDialog.h"

class QMenu;
class TFeldGrafik;
class TFraEinrastpunkt;
class TFraLageGroesse;
class TFraObjGrafik;
class TFraRahmenFuellung;
class TFraSchatten;

class TDlgFeldGrafik : public TFeldDialog {
public:
    explicit TDlgFeldGrafik(QWidget* Parent = nullptr);
    ~TDlgFeldGrafik() override;

    static bool Execute(TFeldGrafik* Feld, TPreview* Preview, int32_t PageIndex);
    static TDlgFeldGrafik* Instance();
    static void FillPageMenu(QMenu* MenuItem);
    // Vorbereiten, and the file picker for a field without a picture while the clipboard has none.
    void Oeffnen(TFeldGrafik* Feld, TPreview* Preview, int32_t PageIndex);

    TMyTabSheet *TSGrafikInfos, *TSRahmenFuellung, *TSSchatten, *TSLageGroesse, *TSEinrastpunkt;
    TFraObjGrafik* FraObjGrafik;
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
