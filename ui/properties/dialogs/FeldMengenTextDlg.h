// The property dialog of a rich-text field, "Eigenschaften des Mengentextes:": the text in its
// editor, outline and fill, shadow, position and snap point. It follows the field-dialog protocol
// (FeldDialog.h); its working copy lives for one Execute.
#pragma once

#include "ui/properties/dialogs/FeldDialog.h"

class QMenu;
class TFeldMengenText;
class TFraEinrastpunkt;
class TFraLageGroesse;
class TFraObjMengentext;
class TFraRahmenFuellung;
class TFraSchatten;

class TDlgFeldMengenText : public TFeldDialog {
public:
    explicit TDlgFeldMengenText(QWidget* Parent = nullptr);
    ~TDlgFeldMengenText() override;

    static bool Execute(TFeldMengenText* Feld, TPreview* Preview, int32_t PageIndex);
    static TDlgFeldMengenText* Instance();
    static void FillPageMenu(QMenu* MenuItem);

    TMyTabSheet *TSTextInfos, *TSRahmenFuellung, *TSSchatten, *TSLageGroesse, *TSEinrastpunkt;
    TFraObjMengentext* FraObjMengentext;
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
    bool CheckExitOnClose() const override { return false; }
    QWidget* FirstControl() const override;
    void FlushInput() override;
};
