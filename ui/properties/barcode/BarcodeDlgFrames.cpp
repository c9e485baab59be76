/*
 * Builds the parts that barcode dialogs have in common and ties them to the edited field.
 * HostBarcodeDlgFrames puts the font, position and snap point frames on their pages once, and
 * their handlers look up the dialog's field at the moment they run. ShowBarcodeDlgFrames then
 * fills those frames for a given field. The remaining functions check the field's data and make
 * the millimetre inputs, colour boxes and rows from which a dialog page is put together.
 */
#include "ui/properties/barcode/BarcodeDlgFrames.h"

#include "fields/barcode/BarcodeFeld.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/panels/ColorDlg.h"
#include "ui/controls/panels/ColorStuff.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/properties/dialogs/RangeErrorMsg.h"
#include "ui/properties/dialogs/FeldDialog.h"
#include "ui/properties/frames/FraEinrastpunkt.h"
#include "ui/properties/frames/FraLageGroesse.h"
#include "ui/properties/frames/FraSchrift.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TBarcodeDlgFrames HostBarcodeDlgFrames(TFeldDialog* Dlg, TMyTabSheet* TSSchrift, TMyTabSheet* TSLageGroesse,
                                       TMyTabSheet* TSEinrastpunkt)
{
    // FOrgFeld is read anew at every call, so the handlers keep working when the dialog moves on
    // to another field. The cast is unchecked: Dlg must be editing a TBarcodeFeld whenever a frame
    // reports a change.
    auto feld = [Dlg] { return static_cast<TBarcodeFeld*>(Dlg->FOrgFeld); };
    auto* schriftSeite = new QVBoxLayout(TSSchrift);
    auto* schrift = new TFraSchrift(TSSchrift);
    schriftSeite->addWidget(schrift);
    // The stretch takes the spare height, so the frame stays at the top of its page.
    schriftSeite->addStretch(1);
    // The field is brought up to date before Dlg->Changed() reports it; the other handlers that
    // write to the field keep the same order.
    schrift->OnChange = [Dlg, schrift, feld](TObject*) {
        feld()->SetUseParentFont(schrift->AktUseParentFont());
        feld()->ResetTextChars();
        Dlg->Changed();
    };
    schrift->OnChangeInput = [Dlg](TObject*) { Dlg->ChangedInput(); };
    auto* lage = new TFraLageGroesse(TSLageGroesse);
    (new QVBoxLayout(TSLageGroesse))->addWidget(lage);
    // The font frame holds its own copy of the parent font state from ShowBarcodeDlgFrames, so it
    // is given the field's parent font again after this change.
    lage->OnBereichChanged = [Dlg, schrift, feld](TObject*) {
        schrift->UpdateParentFont(feld()->ParentFont());
        Dlg->Changed();
    };
    lage->OnDrehungChanged = [Dlg, feld](TObject*, float value) {
        feld()->PutFldAngle(value);
        Dlg->Changed();
    };
    lage->OnGroesseChanged = [Dlg, lage, feld](TObject*) {
        lage->GetGroesse(feld());
        Dlg->Changed();
    };
    lage->OnLageChanged = [Dlg, lage, feld](TObject*) {
        lage->GetLage(feld());
        Dlg->Changed();
    };
    lage->OnChangeInput = [Dlg](TObject*) { Dlg->ChangedInput(); };
    auto* einrastSeite = new QVBoxLayout(TSEinrastpunkt);
    auto* einrast = new TFraEinrastpunkt(TSEinrastpunkt);
    einrastSeite->addWidget(einrast);
    einrastSeite->addStretch(1);
    einrast->OnChanged = [Dlg](TObject*) { Dlg->ChangedInput(); };
    return {schrift, lage, einrast};
}

void ShowBarcodeDlgFrames(const TBarcodeDlgFrames& Frames, TBarcodeFeld* Feld)
{
    Frames.Schrift->SetInfos(Feld->DefinedFont(), Feld->ParentFont(), Feld->UseParentFont(), QString(), QString());
    Frames.LageGroesse->SetFeld(Feld, false);
    Frames.Einrastpunkt->SetFeld(Feld);
}

// An empty DataError means the data is fine, and a missing field counts as accepted too. Otherwise
// the message is shown modally before false is returned.
bool BarcodeDataAccepted(QWidget* Owner, const TBarcodeFeld* Feld)
{
    const QString error = Feld ? Feld->DataError() : QString();
    if (error.isEmpty())
        return true;
    TExtDialog msg(Owner);
    msg.Title = QStringLiteral("Strichcode nicht möglich");
    msg.DialogType = mtError;
    msg.Info = {QStringLiteral("Dieser Text lässt sich nicht als Strichcode darstellen:"), QString(), error, QString(),
                QStringLiteral("Bitte ändern Sie den Text oder die Strichcodeart.")};
    msg.SetBtnSystem({mbOK});
    msg.Execute();
    return false;
}

std::unique_ptr<TExtDialog> MakeBarcodeRangeMsg(QWidget* Owner)
{
    return MakeRangeErrorMsg(Owner, QStringLiteral("Der eingegebene Wert muss"));
}

// The caller keeps ownership of Msg, which the range handler uses later, so it has to live as long
// as the input.
TFloatInput* BarcodeMillimetreInput(QWidget* Parent, const QString& Name, TExtDialog* Msg)
{
    auto* input = new TFloatInput(Parent);
    input->SetMin(0.0);
    input->SetMax(100.0);
    input->SetPrecision(1);
    input->SetIncrement(0.1);
    // The name goes on the inner edit as well, since that is the widget which takes the focus.
    input->setAccessibleName(Name);
    input->Edit()->setAccessibleName(Name);
    input->OnRangeError = RangeErrorHandler(Msg);
    return input;
}

// The row has no parent yet; the caller must add it to a layout, which then owns it.
QHBoxLayout* BarcodeMarginRow(QWidget* Parent, TFloatInput* Horz, TFloatInput* Vert)
{
    auto* row = new QHBoxLayout;
    row->addWidget(Horz);
    row->addWidget(new QLabel(QStringLiteral("mm"), Parent));
    row->addSpacing(12);
    row->addWidget(new QLabel(QStringLiteral("vert.:"), Parent));
    row->addWidget(Vert);
    row->addWidget(new QLabel(QStringLiteral("mm"), Parent));
    row->addStretch(1);
    return row;
}

TKalColorBox* BarcodeColourBox(QWidget* Parent, const QString& Name)
{
    auto* box = new TKalColorBox(Parent);
    box->setMinimumSize(90, 30);
    box->setAccessibleName(Name);
    // The dialog works on a TColor copy, and color is written back just when a colour was chosen.
    // The opacity is handed to the dialog directly.
    box->OnBtnClick = [](TObject*, uint32_t& color, uint8_t& alpha, bool& changed) {
        TColor c = color;
        changed = TDlgColors::Execute(c, alpha);
        if (changed)
            color = c;
    };
    return box;
}

// Bar and Back are output parameters: both boxes are created here as children of Parent, and the
// caller's pointers are set to them.
QHBoxLayout* BarcodeColourRow(QWidget* Parent, const QString& BarCaption, const QString& BarName, TKalColorBox*& Bar,
                              TKalColorBox*& Back)
{
    auto* row = new QHBoxLayout;
    Bar = BarcodeColourBox(Parent, BarName);
    Back = BarcodeColourBox(Parent, QStringLiteral("Farbe des Hintergrunds"));
    row->addWidget(new QLabel(BarCaption, Parent));
    row->addWidget(Bar);
    row->addWidget(new QLabel(QStringLiteral("Hintergrund:"), Parent));
    row->addWidget(Back);
    row->addStretch(1);
    return row;
}
