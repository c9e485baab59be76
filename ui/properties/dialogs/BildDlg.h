// The property dialog of a picture field, "Eigenschaften des Bildes:": the picture with its vignette, its
// alignment in the field, its shadow, position and snap point. A field outside a label region shows the
// first two pages only. A field just drawn gets the picture source dialog before this one appears. It
// follows the field-dialog protocol (FeldDialog.h).
#pragma once

#include "ui/properties/dialogs/FeldDialog.h"

class QMenu;
class TFeldBild;
class TFraBild;
class TFraBildAusrichtung;
class TFraEinrastpunkt;
class TFraLageGroesse;
class TFraSchatten;

class TDlgFeldBild : public TFeldDialog {
public:
    explicit TDlgFeldBild(QWidget* Parent = nullptr);
    ~TDlgFeldBild() override;

    static bool Execute(TFeldBild* Feld, TPreview* Preview, int32_t PageIndex);
    static TDlgFeldBild* Instance();
    static void FillPageMenu(QMenu* MenuItem);
    // Vorbereiten, and for a new field the picture source dialog, whose result is a change.
    void Oeffnen(TFeldBild* Feld, TPreview* Preview, int32_t PageIndex);

    TMyTabSheet *TSBildInfos, *TSBildLage, *TSSchatten, *TSLageGroesse, *TSEinrastpunkt;
    TFraBild* FraBild;
    TFraBildAusrichtung* FraBildAusrichtung;
    TFraSchatten* FraSchatten;
    TFraLageGroesse* FraLageGroesse;
    TFraEinrastpunkt* FraEinrastpunkt;

protected:
    TFeldDialogState& State() override;
    std::unique_ptr<TFeldBasis> CreateOldFeld() override;
    void ShowFeld() override;
    void PlaceFirst() override;
    QWidget* FirstControl() const override;
};
