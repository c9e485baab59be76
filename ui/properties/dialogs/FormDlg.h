// The property dialog of a form field, "Eigenschaften der Form": the form kind with its settings
// above the text, text layout, font effects, font, outline and fill, shadow, position and snap point.
// It follows the field-dialog protocol (FeldDialog.h); the help context of its first page follows the
// form kind.
#pragma once

#include "ui/properties/dialogs/FeldDialog.h"

class QMenu;
class TFeldForm;
class TFraEinrastpunkt;
class TFraLageGroesse;
class TFraObjForm;
class TFraRahmenFuellung;
class TFraSchatten;
class TFraSchrift;
class TFraSchriftEffekte;
class TFraText;
class TFraTextInfos;

class TDlgFeldForm : public TFeldDialog {
public:
    explicit TDlgFeldForm(QWidget* Parent = nullptr);
    ~TDlgFeldForm() override;

    static bool Execute(TFeldForm* Feld, TPreview* Preview, int32_t PageIndex);
    static TDlgFeldForm* Instance();
    static void FillPageMenu(QMenu* MenuItem);

    TMyTabSheet *TSFormInfos, *TSTextFormat, *TSEffekte, *TSSchrift, *TSRahmenFuellung, *TSSchatten, *TSLageGroesse,
        *TSEinrastpunkt;
    TFraObjForm* FraObjForm;
    TFraText* FraText;
    TFraTextInfos* FraTextInfos;
    TFraSchriftEffekte* FraSchriftEffekte;
    TFraSchrift* FraSchrift;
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
    TFeldForm* OrgFeld() const;
};
