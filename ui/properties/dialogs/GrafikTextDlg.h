// The property dialog of a graphic-text field, "Eigenschaften des Grafiktextes:": the text and its
// picture font, text formatting, dancing characters, outline and fill, shadow, position and snap point. It follows the
// field-dialog protocol (FeldDialog.h).
#pragma once

#include "ui/properties/dialogs/FeldDialog.h"

class QMenu;
class TFeldGrafikText;
class TFraEinrastpunkt;
class TFraLageGroesse;
class TFraObjGrafikText;
class TFraRahmenFuellung;
class TFraSchatten;
class TFraTanzendeZeichen;
class TFraTextFormatierung;

class TDlgFeldGrafikText : public TFeldDialog {
public:
    explicit TDlgFeldGrafikText(QWidget* Parent = nullptr);
    ~TDlgFeldGrafikText() override;

    // Shows the dialog for Feld modally on page PageIndex (negative: the page shown last); true when
    // the user took the changes over.
    static bool Execute(TFeldGrafikText* Feld, TPreview* Preview, int32_t PageIndex);
    static TDlgFeldGrafikText* Instance();
    // The properties submenu of the field's context menu: one entry per page after the first.
    static void FillPageMenu(QMenu* MenuItem);

    TMyTabSheet *TSGrafikText, *TSTextFormat, *TSTanzende, *TSRahmenFuellung, *TSSchatten, *TSLageGroesse,
        *TSEinrastpunkt;
    TFraObjGrafikText* FraObjGrafikText;
    TFraTextFormatierung* FraTextFormatierung;
    TFraTanzendeZeichen* FraTanzendeZeichen;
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
    void FlushInput() override;

private:
    TFeldGrafikText* OrgFeld() const;
};
