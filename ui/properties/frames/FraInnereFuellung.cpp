/*
 * Edits what fills the inside of a frame field: its fill and, if wanted, a picture with its
 * placement. Choices are written into the bound TFeldRahmen and then reported through DoChanged;
 * the fill frame writes into the field's fill by itself and just has its change passed on.
 * SetInfos shows a field with FUpdating set, which keeps the handlers from storing what they are
 * shown. SetCBFuellInnen and PnBildChange then adjust the controls to the frame type, as rtBild
 * and rtSymbol restrict what can be chosen.
 */
#include "ui/properties/frames/FraInnereFuellung.h"

#include "fields/graphic/FeldRahmen.h"
#include "fills/ui/FraFuellung3.h"
#include "pictures/ImageInfos.h"
#include "pictures/ui/BildQuelleDlg.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/panels/KalPanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QVBoxLayout>

TFraInnereFuellung::TFraInnereFuellung(QWidget* Owner) : TCustomControlBase(Owner)
{
    setProperty("HelpContext", 96);
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    CBFuellInnen = new TMyCheckBox(this);
    CBFuellInnen->setText(QStringLiteral("Nur den inneren Bereich des Rahmens füllen"));
    haupt->addWidget(CBFuellInnen);
    FraFuellung = new TFraFuellung3(this);
    FraFuellung->setProperty("HelpContext", 88);
    haupt->addWidget(FraFuellung);
    CBBildZeigen = new TMyCheckBox(this);
    CBBildZeigen->setText(QStringLiteral("Zusätzlich ein Bild im Rahmen anzeigen:"));
    haupt->addWidget(CBBildZeigen);

    PnBild = new TKalPanel(this);
    PnBild->SetBevelOuter(bvNone);
    auto* bild = new QVBoxLayout(PnBild);
    bild->setContentsMargins(16, 0, 0, 0);
    BtnBild = new TImgButton(PnBild);
    BtnBild->SetCaption(QStringLiteral("Bild-Infos"));
    BtnBild->SetDefaultImages(true);
    BtnBild->SetEnabledIndex(84);
    BtnBild->setAccessibleName(QStringLiteral("Bild-Infos"));
    bild->addWidget(BtnBild, 0, Qt::AlignLeft);
    CBRahmenAnBild = new TMyCheckBox(PnBild);
    CBRahmenAnBild->setText(QStringLiteral("Rahmen an Bildgröße anpassen\nund Bild dabei ..."));
    CBRahmenAnBild->setAccessibleName(QStringLiteral("Rahmen an Bildgröße anpassen und Bild dabei ..."));
    bild->addWidget(CBRahmenAnBild);
    PnBildAusr = new TKalPanel(PnBild);
    PnBildAusr->SetBevelOuter(bvNone);
    auto* ausr = new QGridLayout(PnBildAusr);
    ausr->setContentsMargins(16, 0, 0, 0);
    // Builds a labelled list for one direction. The handlers and SetInfos cast between item index
    // and alignment enum, so the items have to stay in the enum's order.
    const auto liste = [this, ausr](int32_t Zeile, const QString& Caption, std::initializer_list<const char*> Items) {
        auto* lb = new QLabel(Caption, PnBildAusr);
        ausr->addWidget(lb, Zeile, 0);
        auto* cb = new TDataComboBox(PnBildAusr);
        cb->SetStyle(csDropDownList);
        int32_t i = 0;
        for (const char* item : Items)
            cb->AddData(QString::fromUtf8(item), i++);
        cb->setAccessibleName(Caption);
        lb->setBuddy(cb);
        ausr->addWidget(cb, Zeile, 1);
        return cb;
    };
    CBBildHAusr = liste(0, QStringLiteral("... im Feld horizontal"),
                        {"nach links verschieben", "zentrieren", "nach rechts verschieben"});
    CBBildVAusr = liste(1, QStringLiteral("... im Feld vertikal"),
                        {"nach oben verschieben", "zentrieren", "nach unten verschieben"});
    bild->addWidget(PnBildAusr);
    PnBild->SetEnabled(false);
    haupt->addWidget(PnBild);
    haupt->addStretch(1);

    // The fill frame has written into the field's fill and reports only what the user did.
    FraFuellung->OnChange = [this](TObject*) { DoChanged(); };
    CBFuellInnen->OnClick = [this](TObject*) {
        if (FUpdating || !FFeld)
            return;
        FFeld->SetFuellungInnen(CBFuellInnen->Checked());
        DoChanged();
    };
    CBBildZeigen->OnClick = [this](TObject*) {
        if (FUpdating || !FFeld)
            return;
        FFeld->SetZeigeBild(CBBildZeigen->Checked());
        // The panel is switched first because PnBildChange reads its enabled state.
        PnBild->SetEnabled(CBBildZeigen->Checked());
        PnBildChange();
        // Without a picture the picture dialog opens at once. The box's change is reported either way,
        // so that it is one undo step and enables the buttons even when the dialog is cancelled.
        if (FFeld->ZeigeBild() && FFeld->InnerBild()->Empty())
            BildDialog()(FFeld->InnerBild());
        DoChanged();
    };
    BtnBild->OnClick = [this](TObject*) { BtnBildClick(); };
    CBRahmenAnBild->OnClick = [this](TObject*) {
        if (FUpdating || !FFeld)
            return;
        FFeld->SetRahmenAnBild(CBRahmenAnBild->Checked());
        PnBildAusr->SetEnabled(CBRahmenAnBild->Checked());
        DoChanged();
    };
    CBBildHAusr->OnClick = [this](TObject*) {
        // Index -1 stands for no selection and must not be cast to an alignment.
        if (FUpdating || !FFeld || CBBildHAusr->ItemIndex() < 0)
            return;
        FFeld->SetHBildAusr(THAlignment(CBBildHAusr->ItemIndex()));
        DoChanged();
    };
    CBBildVAusr->OnClick = [this](TObject*) {
        if (FUpdating || !FFeld || CBBildVAusr->ItemIndex() < 0)
            return;
        FFeld->SetVBildAusr(TVAlignment(CBBildVAusr->ItemIndex()));
        DoChanged();
    };
}

// One function serves all frames, so assigning to the reference replaces the dialog both for
// BtnBild and for the opening from CBBildZeigen.
std::function<bool(TImageInfos* Infos)>& TFraInnereFuellung::BildDialog()
{
    static std::function<bool(TImageInfos*)> dialog = [](TImageInfos* Infos) {
        return TDlgBildQuelle::Execute(Infos, false);
    };
    return dialog;
}

// Feld must not be null, since its fill and settings are read at once.
void TFraInnereFuellung::SetInfos(TFeldRahmen* Feld)
{
    FUpdating = true;
    auto fertig = qScopeGuard([this] { FUpdating = false; });
    FFeld = Feld;
    FraFuellung->SetFillInfo(Feld->InnerFill(), true, nullptr);
    CBBildZeigen->SetChecked(Feld->ZeigeBild());
    PnBild->SetEnabled(Feld->ZeigeBild());
    CBRahmenAnBild->SetChecked(Feld->RahmenAnBild());
    PnBildAusr->SetEnabled(Feld->RahmenAnBild());
    CBBildHAusr->SetItemIndex(int32_t(Feld->HBildAusr()));
    CBBildVAusr->SetItemIndex(int32_t(Feld->VBildAusr()));
    SetCBFuellInnen();
    // Runs last because it depends on PnBild and CBRahmenAnBild as set above. For an rtSymbol
    // frame with RahmenAnBild set, PnBildAusr was enabled above and is disabled again here.
    PnBildChange();
}

void TFraInnereFuellung::SetCBFuellInnen()
{
    if (!FFeld)
        return;
    // Restores the earlier flag instead of clearing it, because SetInfos calls this with FUpdating
    // already true and needs it to stay so.
    const bool alt = FUpdating;
    FUpdating = true;
    auto fertig = qScopeGuard([this, alt] { FUpdating = alt; });
    if (FFeld->RahmenType() == rtBild) {
        // An rtBild frame shows the box ticked and locked, but the field's own FuellungInnen is
        // left alone and appears again when this runs for another type.
        CBFuellInnen->SetChecked(true);
        CBFuellInnen->setEnabled(false);
    } else {
        CBFuellInnen->SetChecked(FFeld->FuellungInnen());
        CBFuellInnen->setEnabled(true);
    }
}

void TFraInnereFuellung::PnBildChange()
{
    // Fitting the frame to the picture is offered only while the picture panel is on and the type
    // is not rtSymbol; the alignment lists also need the fit to be ticked. BtnBild is not touched,
    // so a picture can still be chosen for a symbol frame.
    const bool moeglich = PnBild->Enabled() && FFeld && FFeld->RahmenType() != rtSymbol;
    CBRahmenAnBild->setEnabled(moeglich);
    PnBildAusr->SetEnabled(moeglich && CBRahmenAnBild->Checked());
}

void TFraInnereFuellung::BtnBildClick()
{
    // Reports only when the dialog returns true; with no field bound it does not open at all.
    if (FFeld && BildDialog()(FFeld->InnerBild()))
        DoChanged();
}

void TFraInnereFuellung::DoChanged()
{
    if (OnChanged)
        OnChanged(this);
}
