// The frame that edits a variable text field: its formatted text in the formatted-text editor with
// a tool bar of character and paragraph attributes, the vertical alignment, AutoText functions,
// merge variables from the data source's field menu and the record navigator.
//
// The editor writes every change into the bound field's formatted text at once and the frame
// reports it at once; undo, apply and reset belong to the host (the dialog or the property panel).
#pragma once

#include "platform/vcl/Controls.h"

#include <QString>

#include <cstdint>
#include <functional>

class QComboBox;
class QLabel;
class QMenu;
class TFeldVarText;
class TFormatKnopf;
class TFraSchrift;
class TImgButton;
class TKalPanel;
class TMyFormTextEdit;
class TMyFormTextFunction;
class TMyFormTextVariable;
class TSchriftgradBox;
class TSerDruckLeiste;

class TFraObjVarText : public TCustomControlBase {
public:
    explicit TFraObjVarText(QWidget* Owner = nullptr);
    ~TFraObjVarText() override;

    // Binds the field (and the host's font frame, which may be nil) and fills every control;
    // reports nothing.
    void SetInfos(TFeldVarText* Feld, TFraSchrift* FraSchrift);
    // Refreshes what depends on the mail-merge data source; nothing while no field is bound.
    void UpdateSeriendruck();
    TFeldVarText* Feld() const { return FFeld; }

    // The replace question when a data field is chosen with a variable marked: 1 "Ersetzen",
    // 2 "Einfügen", 3 "Abbrechen". Replaceable (tests answer it).
    static std::function<int32_t(const QString& NeuerName, const QString& AlterName)> DlgVarErsetzen;

    TKalPanel* ToolBar1;
    TFormatKnopf *TBFett, *TBKursiv, *TBUnterstr, *TBGrossBuchstb, *TBKapitaelchen, *TBFarbe, *TBHgFarbe, *TBSchrift;
    TSchriftgradBox* CBSize;
    TFormatKnopf *TBBereichSchrift, *TBLinks, *TBZentriert, *TBRechts, *TBBlock, *TBSonderzeichen, *TBSymbol,
        *TBTrennstelle;
    TMyFormTextEdit* TextEdit;
    QLabel* LbVertAusrichtung;
    QComboBox* CBVertAusrichtung;
    TImgButton* BtnAutoText;
    TKalPanel* PnSerDruck1;
    TImgButton* BtnSerInsert;
    QMenu* PMFields;
    TSerDruckLeiste* TBSerDruck2;

    TNotifyEvent OnTextChanged;
    TNotifyEvent OnSDChanged;

    // The parts at the caret the editor reported last.
    TMyFormTextVariable* VarPart() const { return FVarPart; }
    TMyFormTextFunction* FuncPart() const { return FFuncPart; }

    // A size typed into the size box: 8 when it is no number, at most 48; below one point it is
    // refused and the box shows the selection's size again.
    void ApplyTypedSize(const QString& Text);
    // Inserts data field FieldIdx as a variable (or renames the marked one, as the user answers).
    void SDFieldClick(int32_t FieldIdx);
    void AutoTextClick();

private:
    void DoTextChanged();
    void DoSDChanged();
    void UpdateButtons();
    void ApplySize(float Size);
    void StyleClick(TFormatKnopf* Knopf);
    void JustifyClick(TFormatKnopf* Knopf);
    void ColorClick(bool Hintergrund);
    void SchriftClick();
    void SonderzeichenClick(bool Symbole);
    void AlignmentChanged();
    // "Einfügen": a new variable Name in front of the marked one.
    void InsertBefore(TMyFormTextVariable* Markiert, const QString& Name);

    TFeldVarText* FFeld = nullptr;
    TFraSchrift* FFraSchrift = nullptr;
    bool FUpdating = false;
    TMyFormTextVariable* FVarPart = nullptr;
    TMyFormTextFunction* FFuncPart = nullptr;
};
