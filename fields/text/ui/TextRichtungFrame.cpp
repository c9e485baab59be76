/*
 * Builds the direction group and the pages for circular and curved text, and moves their values
 * between the controls and the TTextInfo in FInfo. A click on a direction goes through
 * RichtungClick, which stores it, lets the derived frame adjust its controls through
 * UpdateControls and then calls Report; the other handlers store their value and report in the
 * same way. ShowRichtung does the reverse and expects FInfo to be set and FChanging to be true, so
 * that filling the controls is not taken for user input. Mouse moves over the group are watched to
 * explain why a direction is disabled.
 */
#include "fields/text/ui/TextRichtungFrame.h"

#include "platform/rtl/Lists.h"
#include "text/effects/TextPfadCaptions.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/dialogs/MyHintWindow.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/KalPanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>

namespace {

// The rotation input shows the angle folded into -90 … 90.
double FoldedTextAngle(float Angle)
{
    // Angles above 180 count as negative turns: 350 shows as -10 and 270 as -90. What lies beyond
    // a quarter turn is clamped, so 200, which would be -160, shows as -90.
    if (Angle > 180)
        return std::max(double(Angle) - 360, -90.0);
    // Angles up to 180 keep their sign and stop at 90, so 45 stays 45 and 120 shows as 90. The
    // clamped value is for display; storing happens in the input's change handler.
    return std::min(double(Angle), 90.0);
}

TMyRadioButton* RichtungRadio(QWidget* Parent, QLayout* Layout, const QString& Caption, const QString& Hint = {})
{
    auto* r = new TMyRadioButton(Parent);
    r->setText(Caption);
    r->SetHint(Hint);
    Layout->addWidget(r);
    return r;
}

} // namespace

TTextRichtungFrame::TTextRichtungFrame(QWidget* Owner) : TCustomControlBase(Owner)
{
    setProperty("HelpContext", 62);
    FHaupt = new QHBoxLayout(this);
    FHaupt->setContentsMargins(0, 0, 0, 0);
    auto* links = new QVBoxLayout;
    FHaupt->addLayout(links);

    GBRichtung = new TKalGroupBox(this);
    GBRichtung->SetCaption(QStringLiteral(" Textrichtung: "));
    // Kept as a member because AddRichtung appends a derived frame's directions to this layout,
    // below the ones created here.
    FRichtungen = new QVBoxLayout(GBRichtung);
    RBRichtNormal = RichtungRadio(GBRichtung, FRichtungen, QStringLiteral("Normal"),
                                  QStringLiteral("Text wird normal\r\ndargestellt"));
    RBRichtNachUnten = RichtungRadio(GBRichtung, FRichtungen, QStringLiteral("Von oben nach unten"),
                                     QStringLiteral("Entspricht einer Drehung\r\ndes Textes um −90°"));
    RBRichtNachOben = RichtungRadio(GBRichtung, FRichtungen, QStringLiteral("Von unten nach oben"),
                                    QStringLiteral("Entspricht einer Drehung\r\ndes Textes um 90°"));
    auto* gedreht = new QHBoxLayout;
    FRichtungen->addLayout(gedreht);
    RBRichtGedreht = RichtungRadio(GBRichtung, gedreht, QStringLiteral("Gedreht"),
                                   QStringLiteral("Text wird innerhalb des\r\nFeldes gedreht angezeigt"));
    // The angle input and its labels sit in their own panel, so they can be switched off together
    // while the button beside them stays usable.
    PnGedreht = new TKalPanel(GBRichtung);
    PnGedreht->SetBevelOuter(bvNone);
    auto* um = new QHBoxLayout(PnGedreht);
    um->setContentsMargins(0, 0, 0, 0);
    um->addWidget(new QLabel(QStringLiteral("um"), PnGedreht));
    FIGedreht = new TFloatInput(PnGedreht);
    FIGedreht->SetMin(-90);
    FIGedreht->SetMax(90);
    FIGedreht->SetIncrement(1);
    FIGedreht->SetPrecision(1);
    FIGedreht->SetAutoRange(false);
    // Set before OnChangeValue is assigned, so this starting value is not reported as a change.
    FIGedreht->SetValue(-90);
    um->addWidget(FIGedreht);
    um->addWidget(new QLabel(QStringLiteral("°"), PnGedreht));
    gedreht->addWidget(PnGedreht);
    RBRichtSenkrecht = RichtungRadio(GBRichtung, FRichtungen, QStringLiteral("Senkrecht"),
                                     QStringLiteral("Der Text wird\r\nsenkrecht angezeigt"));
    RBRichtKreisfoermig = RichtungRadio(GBRichtung, FRichtungen, QStringLiteral("Kreisförmig"),
                                        QStringLiteral("Text wird kreisförmig angeordnet"));
    RBRichtGeschwungen =
        RichtungRadio(GBRichtung, FRichtungen, QStringLiteral("Geschwungen"),
                      QStringLiteral("Der Text wird dem Verlauf\r\neiner geschwungenen Linie\r\nangepasst."));
    links->addWidget(GBRichtung);
    // Needs the buttons above to exist already, and a non-null button for each value in the range.
    // The call resolves to this class's RichtungButton even in a derived frame, so directions
    // added by AddRichtung need their own handler.
    for (int32_t r = trNormal; r <= trGeschwungen; ++r) {
        const auto richt = TTextRichtung(r);
        // The direction is captured by value; each button keeps its own after the loop has moved
        // on.
        RichtungButton(richt)->OnClick = [this, richt](TObject*) { RichtungClick(richt); };
    }

    // The page of the chosen curved direction, its tabs hidden.
    PCTextRichtung = new QStackedWidget(this);
    TSLeer = new QWidget(PCTextRichtung);
    // The first page added to a QStackedWidget becomes the current one, so the stack starts out
    // empty.
    PCTextRichtung->addWidget(TSLeer);
    TSKreis = new QWidget(PCTextRichtung);
    auto* kreisSeite = new QVBoxLayout(TSKreis);
    GBKreis = new TKalGroupBox(TSKreis);
    GBKreis->SetCaption(QStringLiteral("Kreisförmiger Text:"));
    auto* kreis = new QVBoxLayout(GBKreis);
    RBVollkreis = RichtungRadio(GBKreis, kreis, QStringLiteral("ganzer Kreis"));
    RBHalbOben = RichtungRadio(GBKreis, kreis, QStringLiteral("im Halbkreis oben"));
    RBHalbUnten = RichtungRadio(GBKreis, kreis, QStringLiteral("im Halbkreis unten"));
    PnVollkreis = new TKalPanel(GBKreis);
    PnVollkreis->SetBevelOuter(bvNone);
    auto* winkel = new QGridLayout(PnVollkreis);
    // Adds one row with label, input and degree sign for a whole angle from 0 to 359, and returns
    // the input. Capturing by reference is fine because the lambda is used only inside this
    // constructor.
    const auto winkelInput = [&](const QString& text, int zeile) {
        winkel->addWidget(new QLabel(text, PnVollkreis), zeile, 0);
        auto* in = new TIntInput(PnVollkreis);
        in->SetMin(0);
        in->SetMax(359);
        in->SetIncrement(1);
        in->SetAutoRange(false);
        winkel->addWidget(in, zeile, 1);
        winkel->addWidget(new QLabel(QStringLiteral("°"), PnVollkreis), zeile, 2);
        return in;
    };
    FIVonWinkel = winkelInput(QStringLiteral("Text beginnt bei:"), 0);
    FIBisWinkel = winkelInput(QStringLiteral("Text endet bei:"), 1);
    kreis->addWidget(PnVollkreis);
    // The reading direction has a parent of its own, apart from the three buttons that choose the
    // arc.
    auto* verlaufGB = new TKalGroupBox(GBKreis);
    verlaufGB->SetCaption(QStringLiteral("Textverlauf:"));
    auto* verlauf = new QVBoxLayout(verlaufGB);
    RBNormal = RichtungRadio(verlaufGB, verlauf, QStringLiteral("im Uhrzeigersinn"));
    RBUmgekehrt = RichtungRadio(verlaufGB, verlauf, QStringLiteral("gegen den Uhrzeigersinn"));
    kreis->addWidget(verlaufGB);
    kreisSeite->addWidget(GBKreis);
    PCTextRichtung->addWidget(TSKreis);
    TSKurve = new QWidget(PCTextRichtung);
    auto* kurveSeite = new QVBoxLayout(TSKurve);
    GBKurve = new TKalGroupBox(TSKurve);
    GBKurve->SetCaption(QStringLiteral("Geschwungener Text:"));
    auto* kurve = new QVBoxLayout(GBKurve);
    kurve->addWidget(new QLabel(QStringLiteral("Der Verlauf des Textes wird bestimmt durch:"), GBKurve));
    CBTextPfadTyp = new TDataComboBox(GBKurve);
    CBTextPfadTyp->setAccessibleName(QStringLiteral("Verlauf des Textes"));
    kurve->addWidget(CBTextPfadTyp);
    CBRotateChars = new TMyCheckBox(GBKurve);
    CBRotateChars->setText(QStringLiteral("Zeichen werden entsprechend dem Pfadverlauf gedreht"));
    kurve->addWidget(CBRotateChars);
    kurveSeite->addWidget(GBKurve);
    PCTextRichtung->addWidget(TSKurve);
    links->addWidget(PCTextRichtung);

    // Handlers: each writes one setting and reports it.
    FIGedreht->OnChangeValue = [this](TObject*) {
        if (FChanging || !FInfo)
            return;
        const double w = FIGedreht->Value();
        // Stores negative turns as their positive equivalent: -90 becomes 270 and -10 becomes 350.
        // FoldedTextAngle turns these back into the values typed.
        FInfo->SetTxtAngle(float(w < 0 ? w + 360 : w));
        Report();
    };
    // Shared by the three arc buttons. The start and end angles can be edited only for the full
    // circle, so their panel is switched here directly, as ShowRichtung does when loading.
    const auto kreisArt = [this](TKreisTextArt art) {
        if (FChanging || !FInfo)
            return;
        FInfo->SetKreisTextArt(art);
        PnVollkreis->SetEnabled(art == ktaVollkreis);
        Report();
    };
    RBVollkreis->OnClick = [kreisArt](TObject*) { kreisArt(ktaVollkreis); };
    RBHalbOben->OnClick = [kreisArt](TObject*) { kreisArt(ktaHalbOben); };
    RBHalbUnten->OnClick = [kreisArt](TObject*) { kreisArt(ktaHalbUnten); };
    // Serves both buttons by reading RBUmgekehrt, so the stored flag follows the state of the pair
    // and not the button clicked.
    const auto umgekehrt = [this](TObject*) {
        if (FChanging || !FInfo)
            return;
        FInfo->SetUmgekehrt(RBUmgekehrt->isChecked());
        Report();
    };
    RBNormal->OnClick = umgekehrt;
    RBUmgekehrt->OnClick = umgekehrt;
    FIVonWinkel->OnChangeValue = [this](TObject*) {
        if (!FChanging && FInfo) {
            FInfo->SetVonWinkel(float(FIVonWinkel->Value()));
            Report();
        }
    };
    FIBisWinkel->OnChangeValue = [this](TObject*) {
        if (!FChanging && FInfo) {
            FInfo->SetBisWinkel(float(FIBisWinkel->Value()));
            Report();
        }
    };
    CBTextPfadTyp->OnSelect = [this](TObject*) {
        // A negative index means that no entry is selected, so there is no path kind to store.
        if (FChanging || !FInfo || CBTextPfadTyp->ItemIndex() < 0)
            return;
        FInfo->SetTextPfadTyp(TTextPfadTyp(CBTextPfadTyp->Data()));
        UpdateControls();
        Report();
    };
    CBRotateChars->OnClick = [this](TObject*) {
        if (!FChanging && FInfo) {
            FInfo->SetRotateChars(CBRotateChars->Checked());
            Report();
        }
    };
    // Typing is passed on separately from a changed value, so a host can react before a value is
    // stored. The explicit list type brings the float and integer inputs to their common base.
    for (TCustomInput* in : std::initializer_list<TCustomInput*>{FIGedreht, FIVonWinkel, FIBisWinkel})
        in->OnChangeText = [this](TObject*) { ChangedInput(); };
    // No settings are known yet, so the captions use the default number of points until
    // ShowRichtung fills the list with the actual number.
    FillPfadTypen(DefaultCurvePointCount());
    // Without tracking, Qt sends move events only while a mouse button is held, and hovering would
    // show no hint.
    GBRichtung->setMouseTracking(true);
    GBRichtung->installEventFilter(this);
}

TTextRichtungFrame::~TTextRichtungFrame() = default;

// The new button gets no click handler here; the caller has to assign one and should also return
// the button from its RichtungButton, or ShowRichtung cannot check it.
TMyRadioButton* TTextRichtungFrame::AddRichtung(const QString& Caption, const QString& Hint)
{
    return RichtungRadio(GBRichtung, FRichtungen, Caption, Hint);
}

TMyRadioButton* TTextRichtungFrame::RichtungButton(int32_t Richtung) const
{
    switch (Richtung) {
    case trNormal: return RBRichtNormal;
    case trNachUnten: return RBRichtNachUnten;
    case trNachOben: return RBRichtNachOben;
    case trGedreht: return RBRichtGedreht;
    case trSenkrecht: return RBRichtSenkrecht;
    case trKreisfoermig: return RBRichtKreisfoermig;
    case trGeschwungen: return RBRichtGeschwungen;
    default: return nullptr;
    }
}

bool TTextRichtungFrame::eventFilter(QObject* Watched, QEvent* Event)
{
    // The position is relative to the watched widget, which is the group, and so fits the childAt
    // call in DirectionMouseMove. The event is only observed here; its further handling is left to
    // the base class.
    if (Watched == GBRichtung && Event->type() == QEvent::MouseMove)
        Guarded([&] { DirectionMouseMove(static_cast<QMouseEvent*>(Event)->position().toPoint()); });
    return TCustomControlBase::eventFilter(Watched, Event);
}

void TTextRichtungFrame::DirectionMouseMove(QPoint Pos)
{
    // childAt finds disabled controls too; the group's own frame counts as no control.
    QWidget* control = GBRichtung->childAt(Pos);
    // Climbs from an inner part to the control itself: from a child inside the angle input, for
    // example, up to FIGedreht, whose parent is PnGedreht. Stopping at the panel's children as
    // well as the group's makes the hint refer to the single control under the mouse.
    while (control && control->parentWidget() != GBRichtung && control->parentWidget() != PnGedreht)
        control = control->parentWidget();
    // isEnabled also reports false when a parent is disabled, so the contents of a disabled angle
    // panel count as disabled too.
    if (!control || control->isEnabled()) {
        GlobalHintWindow()->HideHint();
        return;
    }
    // The default reason suits directions limited to one line. It is set before DisabledText is
    // called, so a frame can replace it for other causes.
    QString text = QStringLiteral("Option ist nur bei\reinzeiligem Text verfügbar!");
    DisabledText(control, text);
    GlobalHintWindow()->ShowHint(control, text, TColor(0x00A6A6FF));
}

void TTextRichtungFrame::ShowRichtung()
{
    // A direction this frame has no button for yields null; the buttons then keep their previous
    // state.
    if (TMyRadioButton* rb = RichtungButton(FInfo->TextRichtung()))
        rb->SetChecked(true);
    FIGedreht->SetValue(FoldedTextAngle(FInfo->TxtAngle()));
    (FInfo->KreisTextArt() == ktaVollkreis ? RBVollkreis
     : FInfo->KreisTextArt() == ktaHalbOben ? RBHalbOben
                                             : RBHalbUnten)
        ->SetChecked(true);
    // The same rule as in the handler of the arc buttons, needed here because that handler returns
    // early while the controls are being filled.
    PnVollkreis->SetEnabled(FInfo->KreisTextArt() == ktaVollkreis);
    // The input takes whole degrees, so the cast drops a fraction: 45.9 shows as 45. The stored
    // value is not altered by showing it.
    FIVonWinkel->SetValue(int32_t(FInfo->VonWinkel()));
    FIBisWinkel->SetValue(int32_t(FInfo->BisWinkel()));
    RBUmgekehrt->SetChecked(FInfo->Umgekehrt());
    RBNormal->SetChecked(!FInfo->Umgekehrt());
    // Has to come before the selection below, because filling clears the list and the selection
    // with it.
    FillPfadTypen(int32_t(FInfo->CurvePts().size()));
    CBTextPfadTyp->SelectByData(FInfo->TextPfadTyp());
    CBRotateChars->SetChecked(FInfo->RotateChars());
}

// Rebuilds the list so that its captions fit the given number of points. The constructor calls it
// without settings and ShowRichtung while FChanging is set, so a selection event raised meanwhile
// stores nothing.
void TTextRichtungFrame::FillPfadTypen(int32_t CurvePoints)
{
    // The path kinds name the number of curve points.
    const TStringList* namen = TextPfadTypNamen();
    CBTextPfadTyp->clear();
    // The caption is looked up by position, but the data is the path kind held by the name list.
    // Selecting and storing go by that data, so they do not depend on the order of the entries.
    for (int i = 0; i < namen->Count(); ++i)
        CBTextPfadTyp->AddData(TextPfadTypCaption(i, CurvePoints), intptr_t(TextPfadTypOf(namen->GetObject(i))));
}

void TTextRichtungFrame::ChangedInput()
{
    if (!FChanging && OnChangeInput)
        OnChangeInput(this);
}

// An alignment change notifies twice: first the listener for alignment alone, then the general
// report. The setting has to be stored before this is called.
void TTextRichtungFrame::ReportAlignment()
{
    if (OnTextAusrChanged)
        OnTextAusrChanged(this);
    Report();
}

// Ignores clicks while the controls are being filled or no settings are set, so loading a text
// cannot overwrite its direction.
void TTextRichtungFrame::RichtungClick(TTextRichtung Richtung)
{
    if (FChanging || !FInfo)
        return;
    FInfo->SetTextRichtung(Richtung);
    // Comes before the report because a derived frame may change further settings here, and a
    // listener should find them already in place.
    UpdateControls();
    Report();
}
