// The property dialog of a shape field, "Eigenschaften des Shapes:": the outer form from the shape
// picker with its alter values, text and font, text layout, font effects, outline and fill, shadow,
// position and snap point. It follows the field-dialog protocol (FeldDialog.h).
#pragma once

#include "ui/properties/dialogs/FeldDialog.h"

class QMenu;
class TFeldShape;
class TFraEinrastpunkt;
class TFraLageGroesse;
class TFraObjShape;
class TFraRahmenFuellung;
class TFraSchatten;
class TFraSchrift;
class TFraSchriftEffekte;
class TFraText;
class TFraTextInfos;

class TDlgFeldShape : public TFeldDialog {
public:
    explicit TDlgFeldShape(QWidget* Parent = nullptr);
    ~TDlgFeldShape() override;

    static bool Execute(TFeldShape* Feld, TPreview* Preview, int32_t PageIndex);
    static TDlgFeldShape* Instance();
    static void FillPageMenu(QMenu* MenuItem);

    TMyTabSheet *TSOuterForm, *TSTextSchrift, *TSTextFormat, *TSSchriftEffekte, *TSRahmenFuellung, *TSSchatten,
        *TSLageGroesse, *TSEinrastpunkt;
    TFraObjShape* FraObjShape;
    TFraText* FraText;
    TFraSchrift* FraSchrift;
    TFraTextInfos* FraTextInfos;
    TFraSchriftEffekte* FraSchriftEffekte;
    TFraRahmenFuellung* FraRahmenFuellung;
    TFraSchatten* FraSchatten;
    TFraLageGroesse* FraLageGroesse;
    TFraEinrastpunkt* FraEinrastpunkt;

protected:
    TFeldDialogState& State() override;
    std::unique_ptr<TFeldBasis> CreateOldFeld() override;
    void ShowFeld() override;
    void FeldRestored() override;
    void PlaceFirst() override;
    void FlushInput() override;

private:
    TFeldShape* OrgFeld() const;
};
