// The property dialog of an object field, "Eigenschaften des Objektes (OLE):": the object's display mode
// and removal (making, editing and pasting objects are not possible here, which its first page says),
// outline and fill, shadow, position and snap point. A field outside a label region shows neither shadow
// nor position. It follows the field-dialog protocol (FeldDialog.h); its page menu shows no pictures.
#pragma once

#include "ui/properties/dialogs/FeldDialog.h"

class QMenu;
class TFeldObjekt;
class TFraEinrastpunkt;
class TFraLageGroesse;
class TFraObjObjekt;
class TFraRahmenFuellung;
class TFraSchatten;

class TDlgFeldObjekt : public TFeldDialog {
public:
    explicit TDlgFeldObjekt(QWidget* Parent = nullptr);
    ~TDlgFeldObjekt() override;

    static bool Execute(TFeldObjekt* Feld, TPreview* Preview, int32_t PageIndex);
    static TDlgFeldObjekt* Instance();
    static void FillPageMenu(QMenu* MenuItem);

    TMyTabSheet *TSObjektInfos, *TSRahmenFuellung, *TSSchatten, *TSLageGroesse, *TSEinrastpunkt;
    TFraObjObjekt* FraObjObjekt;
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
