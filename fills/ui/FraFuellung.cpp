/*
 * Builds the fill editor and ties each control to the working fill bound by SetFillInfos. A user
 * action passes the FChanging guard, writes to its fill or to FFillType, and ends in DoChange,
 * which calls the host. While the frame sets its own controls, FChanging is true and the handlers
 * return early, so showing a fill neither alters nor reports it. Which editor is usable follows
 * from the checked radio button and the group's enabled state, both combined in ApplyEnabling.
 */
#include "fills/ui/FraFuellung.h"

#include "drawing/gdiplus/Makers.h"
#include "fills/ui/FillUiHooks.h"
#include "fills/ui/GPHatchStyleBox.h"
#include "foundation/settings/Basics.h"
#include "foundation/settings/Zentral.h"
#include "foundation/styles/GPMusterBox.h"
#include "pictures/ImageInfos.h"
#include "pictures/ui/BildQuelleDlg.h"
#include "ui/controls/AccessibleNames.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/panels/ColorStuff.h"
#include "ui/controls/panels/KalPanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QScopeGuard>

TFraFuellung::TFraFuellung(QWidget* AOwner) : TCustomControlBase(AOwner)
{
    setProperty("HelpContext", 88);
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    GBFuellung = new TKalGroupBox(this);
    GBFuellung->SetCaption(QStringLiteral(" Füllung: "));
    haupt->addWidget(GBFuellung);
    auto* g = new QGridLayout(GBFuellung);
    const auto radio = [this](const QString& caption, const QString& name) {
        auto* r = new TMyRadioButton(GBFuellung);
        r->SetCaption(caption);
        // The radio buttons beside an editor have no caption, so a screen reader would have
        // nothing to read without this name.
        if (!name.isEmpty())
            r->setAccessibleName(name);
        return r;
    };
    RBKeine = radio(QStringLiteral("Keine"), {});
    // Matches the initial FFillType of ftNone; the editors below start disabled for the same
    // reason.
    RBKeine->setChecked(true);
    RBBild = radio(QStringLiteral("Bild:"), {});
    BtnBild = new TImgButton(GBFuellung);
    BtnBild->SetCaption(QStringLiteral("Bild-Infos"));
    BtnBild->setEnabled(false);
    auto* zeile0 = new QHBoxLayout;
    zeile0->addWidget(RBKeine);
    zeile0->addStretch();
    zeile0->addWidget(RBBild);
    zeile0->addWidget(BtnBild);
    g->addLayout(zeile0, 0, 0, 1, 2);

    RBFarbe = radio({}, QStringLiteral("Farbverlauf"));
    CBFarbe = new TColorBlend(GBFuellung);
    CBFarbe->SetBtnWidths(85);
    CBFarbe->setMinimumSize(ScaleToDpi(310), ScaleToDpi(34));
    CBFarbe->SetEnabled(false);
    SetAccessibleFieldName(CBFarbe, QStringLiteral("Farbverlauf"));
    SetAccessibleFieldName(CBFarbe->ComboBox(), QStringLiteral("Art des Farbverlaufs"));
    CBFarbe->ColorBox1()->Button()->setAccessibleName(QStringLiteral("Erste Farbe des Verlaufs"));
    CBFarbe->ColorBox2()->Button()->setAccessibleName(QStringLiteral("Zweite Farbe des Verlaufs"));
    g->addWidget(RBFarbe, 1, 0);
    g->addWidget(CBFarbe, 1, 1);

    RBMuster = radio({}, QStringLiteral("Füllmuster"));
    MBMuster = new TGPMusterBox(GBFuellung);
    MBMuster->SetBtnWidth(ScaleToDpi(96));
    MBMuster->setMinimumSize(ScaleToDpi(310), ScaleToDpi(34));
    MBMuster->SetEnabled(false);
    SetAccessibleFieldName(MBMuster->ComboBox(), QStringLiteral("Füllmuster"));
    g->addWidget(RBMuster, 2, 0);
    g->addWidget(MBMuster, 2, 1);

    RBSchraffur = radio({}, QStringLiteral("Schraffur"));
    PnSchraffur = new TKalPanel(GBFuellung);
    PnSchraffur->SetEnabled(false);
    auto* ps = new QHBoxLayout(PnSchraffur);
    ps->setContentsMargins(4, 1, 4, 1);
    PnSchraffur->setMinimumSize(ScaleToDpi(310), ScaleToDpi(32));
    CBVGFarbe = new TKalColorBox(PnSchraffur);
    CBVGFarbe->setAccessibleName(QStringLiteral("Vordergrundfarbe der Schraffur"));
    CBSchraffur = new TGPHatchStyleBox(PnSchraffur);
    CBSchraffur->SetItemHeight96(24);
    CBSchraffur->SetShowEnabled(false);
    SetAccessibleFieldName(CBSchraffur, QStringLiteral("Schraffur"));
    CBHGFarbe = new TKalColorBox(PnSchraffur);
    CBHGFarbe->setAccessibleName(QStringLiteral("Hintergrundfarbe der Schraffur"));
    ps->addWidget(CBVGFarbe);
    ps->addWidget(CBSchraffur, 1);
    ps->addWidget(CBHGFarbe);
    g->addWidget(RBSchraffur, 3, 0);
    g->addWidget(PnSchraffur, 3, 1);
    g->setColumnStretch(1, 1);

    RBKeine->OnClick = [this](TObject*) { KindClick(ftNone); };
    RBFarbe->OnClick = [this](TObject*) { KindClick(ftBlending); };
    RBMuster->OnClick = [this](TObject*) { KindClick(ftTexture); };
    RBSchraffur->OnClick = [this](TObject*) { KindClick(ftHatched); };
    RBBild->OnClick = [this](TObject*) {
        if (FChanging)
            return;
        // Set before BtnBildClick runs, since that may fall back to ftNone and its choice has to
        // stand.
        FFillType = ftImage;
        ApplyEnabling(GBFuellung->Enabled());
        // Choosing the picture kind without a picture leads straight to the picture dialog.
        // BtnBildClick ends in DoChange itself, so either branch reports the click once.
        if (RBBild->Checked() && FBild && FBild->Empty())
            BtnBildClick();
        else
            DoChange();
    };
    BtnBild->OnClick = [this](TObject*) { BtnBildClick(); };
    GBFuellung->OnChange = [this](TObject*) { ApplyEnabling(GBFuellung->Enabled()); };
    CBFarbe->OnChange = [this](TObject*) {
        if (FChanging)
            return;
        // The fill may be null; the edit is then reported without being stored.
        if (FFillBlending)
            CBFarbe->GetBlendInfo(&FFillBlending->BlendInfo());
        DoChange();
    };
    CBFarbe->OnColorBox1Click = AskBoxColor;
    CBFarbe->OnColorBox2Click = AskBoxColor;
    MBMuster->OnChange = [this](TObject*) {
        if (FChanging)
            return;
        if (FFillTexture)
            FFillTexture->SetTexture(MBMuster->Texture());
        DoChange();
    };
    CBSchraffur->OnChange = [this](TObject*) {
        if (FChanging)
            return;
        if (FFillHatch)
            FFillHatch->HatchInfo().SetHatchStyle(CBSchraffur->Value());
        DoChange();
    };
    CBVGFarbe->OnBtnClick = AskBoxColor;
    CBHGFarbe->OnBtnClick = AskBoxColor;
    CBVGFarbe->OnChanged = [this](TObject*) {
        if (FChanging)
            return;
        // The hatch list gets the new colour too, so that its samples agree with the colour box.
        // Opacity and colour are passed separately here, while the fill takes them as one ARGB
        // value.
        CBSchraffur->SetForeground(CBVGFarbe->InnerAlpha(), CBVGFarbe->InnerColor());
        if (FFillHatch)
            FFillHatch->HatchInfo().SetForeColor(CBVGFarbe->GetGPColor());
        DoChange();
    };
    CBHGFarbe->OnChanged = [this](TObject*) {
        if (FChanging)
            return;
        CBSchraffur->SetBackground(CBHGFarbe->InnerAlpha(), CBHGFarbe->InnerColor());
        if (FFillHatch)
            FFillHatch->HatchInfo().SetBackColor(CBHGFarbe->GetGPColor());
        DoChange();
    };
}

void TFraFuellung::SetFillInfos(TFillType FillType, TFillImage* FillImage, TFillBlending* FillBlending,
                                TFillTexture* FillTexture, TFillHatch* FillHatch, bool BildErlaubt)
{
    FChanging = true;
    // Clears the flag on any way out; if it stayed set, the handlers would ignore the user from
    // then on.
    const auto done = qScopeGuard([this] { FChanging = false; });
    FFillImage = FillImage;
    FFillBlending = FillBlending;
    FFillTexture = FillTexture;
    FFillHatch = FillHatch;
    // Each binding drops the region, so SetBereich has to be called after SetFillInfos.
    FBereich = nullptr;
    FBild = FillImage ? FillImage->Bild() : nullptr;
    RBBild->setVisible(BildErlaubt);
    BtnBild->setVisible(BildErlaubt);
    // A picture fill offered where pictures are not allowed is shown as no fill: ftImage with
    // BildErlaubt false becomes ftNone, and FillType() then answers ftNone. The FillImage itself
    // is not touched.
    FFillType = FillType == ftImage && !BildErlaubt ? ftNone : FillType;
    TMyRadioButton* check = RBKeine;
    switch (FFillType) {
        case ftImage: check = RBBild; break;
        case ftBlending: check = RBFarbe; break;
        case ftTexture: check = RBMuster; break;
        case ftHatched: check = RBSchraffur; break;
        default: break;
    }
    check->setChecked(true);
    // Has to follow setChecked, because ApplyEnabling reads the radio buttons. The click handlers
    // cannot do it here, as they return while FChanging is set.
    ApplyEnabling(GBFuellung->Enabled());
    if (FillBlending)
        CBFarbe->SetBlendInfo(&FillBlending->BlendInfo());
    // The list is filled before the texture is selected, since SetTexture needs the entries to
    // choose from. A change event raised by the reload is stopped by FChanging and cannot
    // overwrite the fill's texture.
    MBMuster->SetPath(PatternFolder);
    MBMuster->Reload();
    // A texture the list lacks stays the fill's: the list only shows what it has.
    if (FillTexture)
        MBMuster->SetTexture(FillTexture->Texture());
    if (FillHatch) {
        const TGPHatchInfo& h = FillHatch->HatchInfo();
        CBSchraffur->SetHatchInfo(h);
        CBVGFarbe->SetGPColor(h.ForeColor());
        CBHGFarbe->SetGPColor(h.BackColor());
    }
}

void TFraFuellung::SetEnabled(bool Enabled)
{
    GBFuellung->SetEnabled(Enabled);
    ApplyEnabling(Enabled);
}

void TFraFuellung::ApplyEnabling(bool Enabled)
{
    // An editor is usable when the group is on and its own radio button is checked. Call this
    // after any change to either of them.
    BtnBild->setEnabled(Enabled && RBBild->Checked());
    CBFarbe->SetEnabled(Enabled && RBFarbe->Checked());
    MBMuster->SetEnabled(Enabled && RBMuster->Checked());
    PnSchraffur->SetEnabled(Enabled && RBSchraffur->Checked());
}

void TFraFuellung::KindClick(TFillType Kind)
{
    if (FChanging)
        return;
    // Switching the kind leaves the working fills alone, so going back to an earlier kind finds
    // its settings again.
    FFillType = Kind;
    ApplyEnabling(GBFuellung->Enabled());
    DoChange();
}

void TFraFuellung::BtnBildClick()
{
    if (FBild)
        TDlgBildQuelle::Execute(FBild, false);
    // The outcome is judged by the picture, not by the dialog's result: cancelling keeps a picture
    // that was there before, while an empty one sends the frame back to ftNone.
    if (!FBild || FBild->Empty()) {
        // Keeps the RBKeine handler from reporting on its own. The guard ends with this block, so
        // Changing() is false again when DoChange calls the host.
        FChanging = true;
        const auto done = qScopeGuard([this] { FChanging = false; });
        FFillType = ftNone;
        RBKeine->setChecked(true);
        ApplyEnabling(GBFuellung->Enabled());
    }
    DoChange();
}

void TFraFuellung::DoChange()
{
    if (OnChange)
        OnChange(this);
}
