// The property dialog of a decorative frame, "Eigenschaften des Rahmen-Objektes:": the border of one
// of four kinds, the inside with its fill and picture, position and size, and the snap point. It
// follows the field-dialog protocol (FeldDialog.h); the help context of its first page follows the
// border kind.
#pragma once

#include "ui/properties/dialogs/FeldDialog.h"

class QMenu;
class TFeldRahmen;
class TFraEinrastpunkt;
class TFraInnereFuellung;
class TFraLageGroesse;
class TFraObjRahmen;

class TDlgFeldRahmen : public TFeldDialog {
public:
    explicit TDlgFeldRahmen(QWidget* Parent = nullptr);
    ~TDlgFeldRahmen() override;

    static bool Execute(TFeldRahmen* Feld, TPreview* Preview, int32_t PageIndex);
    static TDlgFeldRahmen* Instance();
    static void FillRahmenPageMenu(QMenu* MenuItem);

    TMyTabSheet *TSRahmenInfos, *TSFuellung, *TSLageGroesse, *TSEinrastpunkt;
    TFraObjRahmen* FraObjRahmen;
    TFraInnereFuellung* FraInnereFuellung;
    TFraLageGroesse* FraLageGroesse;
    TFraEinrastpunkt* FraEinrastpunkt;

protected:
    TFeldDialogState& State() override;
    std::unique_ptr<TFeldBasis> CreateOldFeld() override;
    void ShowFeld() override;
    void FeldRestored() override;
    void PlaceFirst() override;

private:
    TFeldRahmen* OrgFeld() const;
};
