// The property dialog of a plain text field, "Eigenschaften des Textes:". Its first page hosts the
// text frame (fixed or mail-merge text); the pages of text formatting, effects, font, outline and
// fill, shadow, position and snap point follow. The dialog
// follows the field-dialog protocol (FeldDialog.h); its working copy lives for one Execute.
#pragma once

#include "ui/properties/dialogs/FeldDialog.h"

#include <functional>

class TFeldText;
class TFraObjText;
class TFraRahmenFuellung;
class TFraEinrastpunkt;
class TFraLageGroesse;
class TFraSchatten;
class TFraSchrift;
class TFraSchriftEffekte;
class TFraTextInfos;

class TDlgFeldText : public TFeldDialog {
public:
    explicit TDlgFeldText(QWidget* Parent = nullptr);
    ~TDlgFeldText() override;

    // Shows the dialog for Feld modally on page PageIndex (negative: the page shown last); true when
    // the user took the changes over. The caller deletes a new field when it returns false.
    static bool Execute(TFeldText* Feld, TPreview* Preview, int32_t PageIndex);
    // The one dialog of the program, made on first use.
    static TDlgFeldText* Instance();
    // Fills the properties submenu of a text field's context menu: its first entry stays, one entry
    // per page follows with the page index as its data.
    static void FillPageMenu(QMenu* MenuItem);
    // The main window's refresh of its mail-merge bar, asked for when the frame moved the record.
    static std::function<void()> UpdateSeriendruckHook;

    TMyTabSheet *TSTextInfos, *TSText, *TSEffekte, *TSSchrift, *TSRahmenFuellung, *TSSchatten, *TSLageGroesse,
        *TSEinrastpunkt;
    TFraObjText* FraObjText;
    TFraSchrift* FraSchrift;
    TFraSchriftEffekte* FraSchriftEffekte;
    TFraTextInfos* FraTextInfos;
    TFraLageGroesse* FraLageGroesse;
    TFraRahmenFuellung* FraRahmenFuellung;
    TFraSchatten* FraSchatten;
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

private:
    TFeldText* OrgFeld() const;
};
