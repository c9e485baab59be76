// The property dialog of a variable text field, "Eigenschaften des Variablen Textes:": the text in
// its formatted-text editor, the font, outline and fill, shadow, position and snap point. It follows
// the field-dialog protocol (FeldDialog.h); its working copy lives for one Execute.
#pragma once

#include "ui/properties/dialogs/FeldDialog.h"

class QMenu;
class TFeldVarText;
class TFraEinrastpunkt;
class TFraLageGroesse;
class TFraObjVarText;
class TFraRahmenFuellung;
class TFraSchatten;
class TFraSchrift;

class TDlgFeldVarText : public TFeldDialog {
public:
    explicit TDlgFeldVarText(QWidget* Parent = nullptr);
    ~TDlgFeldVarText() override;

    static bool Execute(TFeldVarText* Feld, TPreview* Preview, int32_t PageIndex);
    static TDlgFeldVarText* Instance();
    static void FillPageMenu(QMenu* MenuItem);

    TMyTabSheet *TSTextInfos, *TSSchrift, *TSRahmenFuellung, *TSSchatten, *TSLageGroesse, *TSEinrastpunkt;
    TFraObjVarText* FraObjVarText;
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
    QWidget* FirstControl() const override;

private:
    TFeldVarText* OrgFeld() const;
};
