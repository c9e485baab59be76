/*
 * Shows a picture's vignette, transparency and opacity and writes edits straight into the bound
 * TBildInfos. SetInfos fills the controls with FUpdating set, and the handlers built in the
 * constructor return early under that flag, so filling is not stored or reported back. A user's
 * edit runs the other way: store through a setter, refresh the enabled states with UpdateEnabled
 * where they depend on it, then report through DoChanged, which can drop the cached output first.
 * Typed numbers are stored at once but reported by Timer1, so a run of keystrokes gives a single
 * report.
 */
#include "ui/properties/frames/FraBild.h"

#include "fields/graphic/BilderInfos.h"
#include "pictures/ui/BildQuelleDlg.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/vcl/Timer.h"
#include "platform/vcl/VclTypes.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/ColorDlg.h"
#include "ui/controls/panels/ColorStuff.h"
#include "ui/controls/panels/KalPanel.h"
#include "ui/properties/dialogs/RangeErrorMsg.h"
#include "ui/controls/ExtDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <cmath>

// CBVerlauf is filled in this order, so a position here is also an item index there, and SetInfos
// relies on that. The enum value itself travels as the item's data and is what gets stored.
const std::array<TBlendFillType, 29> VignettenFormen = {
    bfVert,      bfVertR,     bfVertM,     bfHorz,      bfHorzR,   bfHorzM,    bfToOuter,  bfToInner,
    bfDiagForew, bfDiagBackw, bfSquareM,   bfSquareTL,  bfSquareTR, bfSquareBL, bfSquareBR, bfRectM,
    bfRectTL,    bfRectTR,    bfRectBL,    bfRectBR,    bfCircular, bfElliptic, bfRounded,  bfOval,
    bfConic,     bfDiagTL,    bfDiagTR,    bfDiagBL,    bfDiagBR};

namespace {

// One picture per gradient kind, white to mid grey, made at the size of the first item drawn and kept
// until the program ends.
const QImage& VerlaufBild(TBlendFillType Fill, QSize Size)
{
    // One slot per TBlendFillType value, indexed by the enum and not by the position in the list.
    static std::array<QImage, BlendFillTypeCount> bilder;
    QImage& bild = bilder[size_t(Fill)];
    // An empty size leaves the slot null, so a later call with a real size still makes the
    // picture. Once made it keeps its first size, and drawImage scales it into the item's
    // rectangle.
    if (bild.isNull() && !Size.isEmpty()) {
        bild = QImage(Size, QImage::Format_ARGB32);
        bild.fill(Qt::transparent);
        TGPGraphics g(&bild);
        GPBlendFillRect(&g, TGPRectF{0, 0, float(Size.width()), float(Size.height())}, 0xFFFFFFFF, 0xFF808080, Fill,
                        true, 0.75f, 0.75f);
    }
    return bild;
}

// Rounds instead of cutting off: 0.296 gives 29.6 and shows as 30, where a plain cast would show
// 29. Fractions such as 0.07 are not exact as floats, so this also brings a stored percentage back
// as the same whole number.
int32_t Prozent(float Anteil) { return int32_t(std::lround(Anteil * 100)); }

// Builds one row of Grid with caption, input and percent sign in columns 0 to 2. The limits fit
// what StoreValue writes: whole percents or, divided by 100, fractions from 0 to 1.
TIntInput* ProzentInput(QWidget* Parent, QGridLayout* Grid, int32_t Row, const QString& Caption)
{
    auto* label = new QLabel(Caption, Parent);
    auto* input = new TIntInput(Parent);
    input->SetMin(0);
    input->SetMax(100);
    label->setBuddy(input);
    Grid->addWidget(label, Row, 0);
    Grid->addWidget(input, Row, 1);
    Grid->addWidget(new QLabel(QStringLiteral("%"), Parent), Row, 2);
    return input;
}

} // namespace

// The reference leads to one function shared by all frames, so assigning to it replaces the dialog
// everywhere until something else is assigned.
std::function<bool(TBildInfos*)>& TFraBild::ChooseSourceHook()
{
    static std::function<bool(TBildInfos*)> hook = [](TBildInfos* Infos) { return TDlgBildQuelle::Execute(Infos, true); };
    return hook;
}

// Builds the controls, fills the form list, then connects the handlers. The closing
// SetInfos(nullptr) leaves the frame disabled until settings are bound.
TFraBild::TFraBild(QWidget* Owner) : TCustomControlBase(Owner)
{
    setProperty("HelpContext", 101);
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);

    auto* oben = new QHBoxLayout;
    oben->addWidget(new QLabel(QStringLiteral("Bild auswählen / ändern mit :"), this));
    BtnBild = new TImgButton(this);
    BtnBild->SetCaption(QStringLiteral("Bild-Infos"));
    BtnBild->SetDefaultImages(true);
    BtnBild->SetEnabledIndex(84);
    oben->addWidget(BtnBild);
    oben->addStretch(1);
    haupt->addLayout(oben);

    CBVignette = new TMyCheckBox(this);
    CBVignette->setText(QStringLiteral("Vignette:"));
    haupt->addWidget(CBVignette);

    // Transparency and opacity sit in this panel too, so UpdateEnabled switches them off together
    // with the vignette.
    PnVignette = new TKalPanel(this);
    PnVignette->SetBevelOuter(bvNone);
    auto* vignette = new QVBoxLayout(PnVignette);
    vignette->setContentsMargins(16, 0, 0, 0);
    auto* zahlen = new QGridLayout;
    IITransparenz = ProzentInput(PnVignette, zahlen, 0, QStringLiteral("Transparenz:"));
    IIDeckung = ProzentInput(PnVignette, zahlen, 1, QStringLiteral("Deckung:"));
    zahlen->setColumnStretch(3, 1);
    vignette->addLayout(zahlen);

    auto* modus = new QGridLayout;
    modus->addWidget(new QLabel(QStringLiteral("Ausblenden nach:"), PnVignette), 0, 0, 1, 3);
    RBWeiss = new TMyRadioButton(PnVignette);
    RBWeiss->setText(QStringLiteral("Weiß"));
    RBSchwarz = new TMyRadioButton(PnVignette);
    RBSchwarz->setText(QStringLiteral("Schwarz"));
    RBFarbe = new TMyRadioButton(PnVignette);
    RBFarbe->setText(QStringLiteral("Farbe:"));
    RBHintergrund = new TMyRadioButton(PnVignette);
    RBHintergrund->setText(QStringLiteral("Hintergrund"));
    CBFarbe = new TKalColorBox(PnVignette);
    CBFarbe->setMinimumSize(90, 26);
    CBFarbe->setAccessibleName(QStringLiteral("Vignettenfarbe"));
    modus->addWidget(RBWeiss, 1, 0);
    modus->addWidget(RBSchwarz, 1, 1);
    modus->addWidget(RBHintergrund, 1, 2);
    modus->addWidget(RBFarbe, 2, 0);
    modus->addWidget(CBFarbe, 2, 1, 1, 2);
    modus->setColumnStretch(3, 1);
    vignette->addLayout(modus);

    auto* form = new QHBoxLayout;
    auto* lbForm = new QLabel(QStringLiteral("Vignetten-Form:"), PnVignette);
    form->addWidget(lbForm);
    CBVerlauf = new TDataComboBox(PnVignette);
    CBVerlauf->SetStyle(csOwnerDrawVariable);
    CBVerlauf->SetItemHeight(70);
    CBVerlauf->SetDropDownCount(4);
    CBVerlauf->setMinimumWidth(200);
    lbForm->setBuddy(CBVerlauf);
    form->addWidget(CBVerlauf, 1);
    vignette->addLayout(form);

    GBVerlauf = new TKalGroupBox(PnVignette);
    GBVerlauf->SetCaption(QStringLiteral("Verlaufsbreite:"));
    auto* breite = new QGridLayout(GBVerlauf);
    RBVerlGleich = new TMyRadioButton(GBVerlauf);
    RBVerlGleich->setText(QStringLiteral("Gleiche Breite:"));
    PnVerlGleich = new TKalPanel(GBVerlauf);
    PnVerlGleich->SetBevelOuter(bvNone);
    auto* gleich = new QGridLayout(PnVerlGleich);
    gleich->setContentsMargins(0, 0, 0, 0);
    IIVerlGleich = ProzentInput(PnVerlGleich, gleich, 0, QString());
    IIVerlGleich->setAccessibleName(QStringLiteral("Gleiche Breite"));
    breite->addWidget(RBVerlGleich, 0, 0);
    breite->addWidget(PnVerlGleich, 0, 1);
    RBVerlAnders = new TMyRadioButton(GBVerlauf);
    RBVerlAnders->setText(QStringLiteral("Breiten\nanders:"));
    RBVerlAnders->setAccessibleName(QStringLiteral("Breiten anders:"));
    PnVerlAnders = new TKalPanel(GBVerlauf);
    PnVerlAnders->SetBevelOuter(bvNone);
    auto* anders = new QGridLayout(PnVerlAnders);
    anders->setContentsMargins(0, 0, 0, 0);
    IIVerlHorz = ProzentInput(PnVerlAnders, anders, 0, QStringLiteral("Horizontal:"));
    IIVerlVert = ProzentInput(PnVerlAnders, anders, 1, QStringLiteral("Vertikal:"));
    breite->addWidget(RBVerlAnders, 1, 0);
    breite->addWidget(PnVerlAnders, 1, 1);
    breite->setColumnStretch(2, 1);
    vignette->addWidget(GBVerlauf);
    haupt->addWidget(PnVignette);
    haupt->addStretch(1);

    Timer1 = new TTimer(this);
    Timer1->SetInterval(500);
    Timer1->SetEnabled(false);
    // Switching itself off first makes the timer fire once per run of edits. With values changed
    // at 0, 300 and 600 ms, the one report comes at about 1100 ms.
    Timer1->SetOnTimer([this](TObject*) {
        Timer1->SetEnabled(false);
        DoChanged(true);
    });

    for (TBlendFillType form : VignettenFormen)
        CBVerlauf->AddData(BlendFillNames[size_t(form)], intptr_t(form));
    CBVerlauf->SetItemIndex(0);
    CBVerlauf->OnDrawItem = [this](TObject*, int32_t Index, const TRect& R, TOwnerDrawState State, QPainter* Canvas) {
        const QRect rect = R.ToQRect();
        Canvas->fillRect(rect, Qt::white);
        const QImage& bild = VerlaufBild(TBlendFillType(CBVerlauf->Data(Index)), rect.size());
        Canvas->drawImage(rect, bild);
        // The white fill and the gradient cover any selection background, so the text colour has
        // to mark the focused or selected item.
        Canvas->setPen(State.testFlag(odFocused) || State.testFlag(odSelected) ? Qt::red : Qt::black);
        Canvas->drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, CBVerlauf->itemText(Index));
    };

    BtnBild->OnClick = [this](TObject*) { BtnBildClick(); };
    CBVignette->OnClick = [this](TObject*) {
        if (FUpdating || !FBildInfos)
            return;
        // The store comes first because UpdateEnabled reads the setting back from FBildInfos.
        FBildInfos->SetVignette(CBVignette->Checked());
        UpdateEnabled();
        DoChanged(true);
    };
    const std::array<std::pair<TMyRadioButton*, TVignetteModus>, 4> modi = {
        {{RBWeiss, vmWeiss}, {RBSchwarz, vmSchwarz}, {RBFarbe, vmFarbe}, {RBHintergrund, vmHintergrund}}};
    for (const auto& [knopf, wert] : modi)
        knopf->OnClick = [this, knopf = knopf, wert = wert](TObject*) {
            // A button that is not checked stores nothing, so just the chosen mode is written.
            if (FUpdating || !FBildInfos || !knopf->Checked())
                return;
            FBildInfos->SetVignetteModus(wert);
            UpdateEnabled();
            // Mode and colour are reported without dropping the cached output, unlike the form,
            // the widths and the percentages.
            DoChanged(false);
        };
    CBFarbe->OnBtnClick = [](TObject*, uint32_t& Color, uint8_t& Alpha, bool& Changed) {
        // The dialog gets a copy of the colour, which is written back only when Execute returns
        // true.
        TColor c = Color;
        Changed = TDlgColors::Execute(c, Alpha);
        if (Changed)
            Color = c;
    };
    CBFarbe->OnChanged = [this](TObject*) {
        if (FUpdating || !FBildInfos)
            return;
        FBildInfos->SetVignetteFarbe(CBFarbe->GetGPColor());
        DoChanged(false);
    };
    CBVerlauf->OnSelect = [this](TObject*) {
        // An index below 0 means that no form is selected, as SetInfos leaves it for a kind
        // outside the list; there is no item data to store then.
        if (FUpdating || !FBildInfos || CBVerlauf->ItemIndex() < 0)
            return;
        FBildInfos->SetVerlauf(TBlendFillType(CBVerlauf->SelectedData()));
        UpdateEnabled();
        DoChanged(true);
    };
    for (TMyRadioButton* knopf : {RBVerlGleich, RBVerlAnders})
        knopf->OnClick = [this, knopf](TObject*) {
            if (FUpdating || !FBildInfos || !knopf->Checked())
                return;
            // Both buttons share this handler and one bool: RBVerlAnders stores true, RBVerlGleich
            // false.
            FBildInfos->SetVerlAnders(knopf == RBVerlAnders);
            UpdateEnabled();
            DoChanged(true);
        };
    MsgRangeError = MakeRangeErrorMsg(this, QStringLiteral("Der eingegebene Wert muss"));
    for (TIntInput* input : {IITransparenz, IIDeckung, IIVerlGleich, IIVerlHorz, IIVerlVert}) {
        input->OnChangeValue = [this, input](TObject*) {
            if (FUpdating || !FBildInfos)
                return;
            // Off and on again restarts the half second with each new value. The settings already
            // hold the number by then; just the report waits.
            Timer1->SetEnabled(false);
            StoreValue(input);
            Timer1->SetEnabled(true);
        };
        input->OnAfterChanging = [this, input](TObject*) {
            if (FUpdating || !FBildInfos)
                return;
            // Cancels the waiting report, because the one below replaces it; otherwise the same
            // number would be reported twice.
            Timer1->SetEnabled(false);
            StoreValue(input);
            DoChanged(true);
        };
        // Stores nothing: it tells the owner that an input's text has changed, while the values
        // arrive through the two handlers above.
        input->OnChangeText = [this](TObject*) {
            if (!FUpdating && OnTextChanged)
                OnTextChanged(this);
        };
        input->OnRangeError = RangeErrorHandler(MsgRangeError.get());
    }
    SetInfos(nullptr);
}

// Defined here because the header only forward-declares TExtDialog, and the unique_ptr needs the
// complete type to delete it.
TFraBild::~TFraBild() = default;

// Writes one input's number into its setting; the callers have checked FBildInfos. The three
// widths become fractions, so 75 is stored as 0.75 and SetInfos shows it as 75 again.
void TFraBild::StoreValue(TIntInput* Input)
{
    const int32_t v = Input->Value();
    // Transparency and opacity are clamped before the cast to uint8_t, which would otherwise wrap:
    // 300 would turn into 44.
    if (Input == IITransparenz)
        FBildInfos->SetTransparenz(uint8_t(std::clamp(v, 0, 100)));
    else if (Input == IIDeckung)
        FBildInfos->SetDeckung(uint8_t(std::clamp(v, 0, 100)));
    else if (Input == IIVerlGleich)
        FBildInfos->SetVerlGleich(float(v) / 100.0f);
    else if (Input == IIVerlHorz)
        FBildInfos->SetVerlHorz(float(v) / 100.0f);
    else if (Input == IIVerlVert)
        FBildInfos->SetVerlVert(float(v) / 100.0f);
}

// With nullptr the frame is unbound and disabled, and the controls keep what they last showed.
void TFraBild::SetInfos(TBildInfos* BildInfos)
{
    FUpdating = true;
    // Clears the flag on the early return as well; left set, it would silence the handlers for
    // good.
    auto fertig = qScopeGuard([this] { FUpdating = false; });
    // A report still waiting belongs to the previous settings; left running, it would invalidate
    // and report the new ones.
    Timer1->SetEnabled(false);
    FBildInfos = BildInfos;
    setEnabled(BildInfos != nullptr);
    if (!BildInfos)
        return;
    CBVignette->SetChecked(BildInfos->Vignette());
    IITransparenz->SetValue(BildInfos->Transparenz());
    IIDeckung->SetValue(BildInfos->Deckung());
    const auto* form = std::find(VignettenFormen.begin(), VignettenFormen.end(), BildInfos->Verlauf());
    // A kind outside the list shows no selection (-1) instead of a wrong form.
    CBVerlauf->SetItemIndex(form == VignettenFormen.end() ? -1 : int32_t(form - VignettenFormen.begin()));
    switch (BildInfos->VignetteModus()) {
    case vmWeiss: RBWeiss->SetChecked(true); break;
    case vmSchwarz: RBSchwarz->SetChecked(true); break;
    case vmFarbe: RBFarbe->SetChecked(true); break;
    case vmHintergrund: RBHintergrund->SetChecked(true); break;
    }
    CBFarbe->SetGPColor(BildInfos->VignetteFarbe());
    (BildInfos->VerlAnders() ? RBVerlAnders : RBVerlGleich)->SetChecked(true);
    IIVerlGleich->SetValue(Prozent(BildInfos->VerlGleich()));
    IIVerlHorz->SetValue(Prozent(BildInfos->VerlHorz()));
    IIVerlVert->SetValue(Prozent(BildInfos->VerlVert()));
    // Comes last because it reads the radio buttons set above.
    UpdateEnabled();
}

void TFraBild::UpdateEnabled()
{
    const bool vignette = FBildInfos && FBildInfos->Vignette();
    PnVignette->SetEnabled(vignette);
    CBFarbe->SetEnabled(vignette && RBFarbe->Checked());
    const TBlendFillType form = FBildInfos ? FBildInfos->Verlauf() : bfColor1;
    // The widths are offered for the kinds from bfSquareM to bfOval. This rests on the declaration
    // order of TBlendFillType, not on VignettenFormen, so reordering the enum would change which
    // forms have them.
    const bool breite = vignette && form >= bfSquareM && form <= bfOval;
    GBVerlauf->SetEnabled(breite);
    PnVerlGleich->SetEnabled(breite && RBVerlGleich->Checked());
    PnVerlAnders->SetEnabled(breite && RBVerlAnders->Checked());
}

void TFraBild::BtnBildClick()
{
    if (!FBildInfos)
        return;
    // Calling an empty std::function throws, hence the test before the call.
    if (ChooseSourceHook())
        ChooseSourceHook()(FBildInfos);
    DoChanged(true);
}

void TFraBild::DoChanged(bool Invalidate)
{
    // The cached output goes before OnChanged runs, so that a listener that redraws at once does
    // not get the old picture.
    if (Invalidate && FBildInfos)
        FBildInfos->Invalidate();
    if (OnChanged)
        OnChanged(this);
}
