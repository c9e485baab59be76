#include "fields/text/ui/FraTextFormatierung.h"

#include "fields/text/ui/FraTextInfos.h"
#include "text/effects/TextInfo.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/KalPanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QVBoxLayout>

TFraTextFormatierung::TFraTextFormatierung(QWidget* Owner) : TCustomControlBase(Owner)
{
    setProperty("HelpContext", 62);
    const auto radio = [](QWidget* parent, QLayout* layout, const QString& caption, const QString& hint = {}) {
        auto* r = new TMyRadioButton(parent);
        r->setText(caption);
        r->SetHint(hint);
        layout->addWidget(r);
        return r;
    };
    auto* haupt = new QHBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    auto* links = new QVBoxLayout;
    haupt->addLayout(links);

    GBRichtung = new TKalGroupBox(this);
    GBRichtung->SetCaption(QStringLiteral(" Textrichtung: "));
    auto* richtung = new QVBoxLayout(GBRichtung);
    RBRichtNormal =
        radio(GBRichtung, richtung, QStringLiteral("Normal"), QStringLiteral("Text wird normal\r\ndargestellt"));
    RBRichtNachUnten = radio(GBRichtung, richtung, QStringLiteral("Von oben nach unten"),
                             QStringLiteral("Entspricht einer Drehung\r\ndes Textes um -90 Grad"));
    RBRichtNachOben = radio(GBRichtung, richtung, QStringLiteral("Von unten nach oben"),
                            QStringLiteral("Entspricht einer Drehung\r\ndes Textes um 90 Grad"));
    auto* gedreht = new QHBoxLayout;
    richtung->addLayout(gedreht);
    RBRichtGedreht = radio(GBRichtung, gedreht, QStringLiteral("Gedreht"),
                           QStringLiteral("Text wird innerhalb des\r\nFeldes gedreht angezeigt"));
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
    FIGedreht->SetValue(-90);
    FIGedreht->setAccessibleName(QStringLiteral("Drehwinkel"));
    um->addWidget(FIGedreht);
    um->addWidget(new QLabel(QStringLiteral("Grad"), PnGedreht));
    gedreht->addWidget(PnGedreht);
    RBRichtSenkrecht = radio(GBRichtung, richtung, QStringLiteral("Senkrecht"),
                             QStringLiteral("Der Text wird\r\nsenkrecht angezeigt"));
    RBRichtGeschwungen = radio(GBRichtung, richtung, QStringLiteral("Geschwungen"),
                               QStringLiteral("Der Text wird dem Verlauf\r\neiner geschwungenen Linie\r\nangepasst."));
    // Circular text is not made here; the button only keeps a circular text's direction.
    RBRichtKreisfoermig = radio(GBRichtung, richtung, QStringLiteral("Kreisförmig"));
    RBRichtKreisfoermig->setVisible(false);
    links->addWidget(GBRichtung);
    for (int32_t r = trNormal; r <= trGeschwungen; ++r)
        RichtungButton(r)->OnClick = [this, r](TObject*) {
            if (FUpdating || !FInfo || !RichtungButton(r)->isChecked())
                return;
            FInfo->SetTextRichtung(TTextRichtung(r));
            UpdateControls();
            Report();
        };

    // The page of the special direction, its tabs hidden.
    PCTextRichtung = new QStackedWidget(this);
    TSLeer = new QWidget(PCTextRichtung);
    PCTextRichtung->addWidget(TSLeer);
    TSKreis = new QWidget(PCTextRichtung);
    auto* kreisSeite = new QVBoxLayout(TSKreis);
    GBKreis = new TKalGroupBox(TSKreis);
    GBKreis->SetCaption(QStringLiteral("Kreisförmiger Text:"));
    GBKreis->setVisible(false);
    auto* kreis = new QVBoxLayout(GBKreis);
    RBVollkreis = radio(GBKreis, kreis, QStringLiteral("ganzer Kreis"));
    RBHalbOben = radio(GBKreis, kreis, QStringLiteral("im Halbkreis oben"));
    RBHalbUnten = radio(GBKreis, kreis, QStringLiteral("im Halbkreis unten"));
    PnVollkreis = new TKalPanel(GBKreis);
    PnVollkreis->SetBevelOuter(bvNone);
    auto* winkel = new QGridLayout(PnVollkreis);
    const auto winkelInput = [&](const QString& text, int zeile) {
        winkel->addWidget(new QLabel(text, PnVollkreis), zeile, 0);
        auto* in = new TIntInput(PnVollkreis);
        in->SetMin(0);
        in->SetMax(359);
        in->SetIncrement(1);
        in->SetAutoRange(false);
        winkel->addWidget(in, zeile, 1);
        winkel->addWidget(new QLabel(QStringLiteral("Grad"), PnVollkreis), zeile, 2);
        return in;
    };
    FIVonWinkel = winkelInput(QStringLiteral("Text beginnt bei:"), 0);
    FIBisWinkel = winkelInput(QStringLiteral("Text endet bei:"), 1);
    kreis->addWidget(PnVollkreis);
    auto* verlaufGB = new TKalGroupBox(GBKreis);
    verlaufGB->SetCaption(QStringLiteral("Textverlauf:"));
    auto* verlauf = new QVBoxLayout(verlaufGB);
    RBNormal = radio(verlaufGB, verlauf, QStringLiteral("im Uhrzeigersinn"));
    RBUmgekehrt = radio(verlaufGB, verlauf, QStringLiteral("gegen den Uhrzeigersinn"));
    kreis->addWidget(verlaufGB);
    kreisSeite->addWidget(GBKreis);
    kreisSeite->addStretch(1);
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
    kurveSeite->addStretch(1);
    PCTextRichtung->addWidget(TSKurve);
    links->addWidget(PCTextRichtung);

    GBAAusrichtung = new TKalGroupBox(this);
    GBAAusrichtung->SetCaption(QStringLiteral("Textausrichtung:"));
    auto* ausr = new QGridLayout(GBAAusrichtung);
    const auto liste = [this](const QString& label, int zeile, std::initializer_list<const char*> texte, QGridLayout* g) {
        auto* lb = new QLabel(label, GBAAusrichtung);
        g->addWidget(lb, zeile, 0);
        auto* c = new TDataComboBox(GBAAusrichtung);
        c->SetStyle(csDropDownList);
        intptr_t i = 0;
        for (const char* t : texte)
            c->AddData(QString::fromUtf8(t), i++);
        c->setAccessibleName(label);
        lb->setBuddy(c);
        g->addWidget(c, zeile, 1);
        return c;
    };
    CBHorzAusrichtung = liste(QStringLiteral("Horizontal:"), 0, {"Links", "Mitte", "Rechts"}, ausr);
    CBVertAusrichtung = liste(QStringLiteral("Vertikal:"), 1, {"Oben", "Mitte", "Unten"}, ausr);
    auto* rechts = new QVBoxLayout;
    rechts->addWidget(GBAAusrichtung);
    rechts->addStretch(1);
    haupt->addLayout(rechts);
    FillTextPfadTypen(CBTextPfadTyp, 0);

    FIGedreht->OnChangeValue = [this](TObject*) {
        if (FUpdating || !FInfo)
            return;
        const double w = FIGedreht->Value();
        FInfo->SetTxtAngle(float(w < 0 ? w + 360 : w));
        Report();
    };
    const auto kreisArt = [this](TKreisTextArt art) {
        if (FUpdating || !FInfo)
            return;
        FInfo->SetKreisTextArt(art);
        PnVollkreis->SetEnabled(art == ktaVollkreis);
        Report();
    };
    RBVollkreis->OnClick = [kreisArt](TObject*) { kreisArt(ktaVollkreis); };
    RBHalbOben->OnClick = [kreisArt](TObject*) { kreisArt(ktaHalbOben); };
    RBHalbUnten->OnClick = [kreisArt](TObject*) { kreisArt(ktaHalbUnten); };
    const auto umgekehrt = [this](TObject*) {
        if (FUpdating || !FInfo)
            return;
        FInfo->SetUmgekehrt(RBUmgekehrt->isChecked());
        Report();
    };
    RBNormal->OnClick = umgekehrt;
    RBUmgekehrt->OnClick = umgekehrt;
    FIVonWinkel->OnChangeValue = [this](TObject*) {
        if (!FUpdating && FInfo) {
            FInfo->SetVonWinkel(float(FIVonWinkel->Value()));
            Report();
        }
    };
    FIBisWinkel->OnChangeValue = [this](TObject*) {
        if (!FUpdating && FInfo) {
            FInfo->SetBisWinkel(float(FIBisWinkel->Value()));
            Report();
        }
    };
    CBTextPfadTyp->OnSelect = [this](TObject*) {
        if (FUpdating || !FInfo || CBTextPfadTyp->ItemIndex() < 0)
            return;
        FInfo->SetTextPfadTyp(TTextPfadTyp(CBTextPfadTyp->Data()));
        UpdateControls();
        Report();
    };
    CBRotateChars->OnClick = [this](TObject*) {
        if (!FUpdating && FInfo) {
            FInfo->SetRotateChars(CBRotateChars->Checked());
            Report();
        }
    };
    CBHorzAusrichtung->OnSelect = [this](TObject*) {
        if (!FUpdating && FInfo && CBHorzAusrichtung->ItemIndex() >= 0) {
            FInfo->SetAlignmentH(StringAlignment(CBHorzAusrichtung->Data()));
            ReportAlignment();
        }
    };
    CBVertAusrichtung->OnSelect = [this](TObject*) {
        if (!FUpdating && FInfo && CBVertAusrichtung->ItemIndex() >= 0) {
            FInfo->SetAlignmentV(StringAlignment(CBVertAusrichtung->Data()));
            ReportAlignment();
        }
    };
    for (TCustomInput* in : std::initializer_list<TCustomInput*>{FIGedreht, FIVonWinkel, FIBisWinkel})
        in->OnChangeText = [this](TObject*) {
            if (!FUpdating && OnChangeInput)
                OnChangeInput(this);
        };
    GBRichtung->setMouseTracking(true);
    GBRichtung->installEventFilter(this);
    TSLeer->show();
}

TFraTextFormatierung::~TFraTextFormatierung() = default;

bool TFraTextFormatierung::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == GBRichtung && Event->type() == QEvent::MouseMove)
        Guarded([&] { DirectionMouseMove(static_cast<QMouseEvent*>(Event)->position().toPoint()); });
    return TCustomControlBase::eventFilter(Watched, Event);
}

void TFraTextFormatierung::DirectionMouseMove(QPoint Pos) { ShowDirectionHint(GBRichtung, PnGedreht, Pos, {}); }

TMyRadioButton* TFraTextFormatierung::RichtungButton(int32_t Richtung) const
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

void TFraTextFormatierung::SetInfos(TTextInfo* Info)
{
    FUpdating = true;
    const auto ende = qScopeGuard([this] { FUpdating = false; });
    FInfo = Info;
    if (!Info)
        return;
    CBHorzAusrichtung->SelectByData(Info->AlignmentH());
    CBVertAusrichtung->SelectByData(Info->AlignmentV());
    // Directions beyond the curve (form-filling text) keep the button last checked.
    if (TMyRadioButton* rb = RichtungButton(Info->TextRichtung()))
        rb->SetChecked(true);
    FIGedreht->SetValue(FoldedTextAngle(Info->TxtAngle()));
    (Info->KreisTextArt() == ktaVollkreis ? RBVollkreis
     : Info->KreisTextArt() == ktaHalbOben ? RBHalbOben
                                            : RBHalbUnten)
        ->SetChecked(true);
    PnVollkreis->SetEnabled(Info->KreisTextArt() == ktaVollkreis);
    FIVonWinkel->SetValue(int32_t(Info->VonWinkel()));
    FIBisWinkel->SetValue(int32_t(Info->BisWinkel()));
    RBUmgekehrt->SetChecked(Info->Umgekehrt());
    RBNormal->SetChecked(!Info->Umgekehrt());
    RBRichtGeschwungen->setVisible(true);
    FillTextPfadTypen(CBTextPfadTyp, int32_t(Info->CurvePts().size()));
    CBTextPfadTyp->SelectByData(Info->TextPfadTyp());
    CBRotateChars->SetChecked(Info->RotateChars());
    UpdateControls();
}

void TFraTextFormatierung::UpdateControls()
{
    PnGedreht->SetEnabled(RBRichtGedreht->isChecked());
    const bool besonders = RBRichtKreisfoermig->isChecked() || RBRichtGeschwungen->isChecked();
    CBVertAusrichtung->setEnabled(!besonders);
    QWidget* seite = TSLeer;
    if (RBRichtKreisfoermig->isChecked())
        seite = TSKreis;
    else if (RBRichtGeschwungen->isChecked())
        seite = TSKurve;
    PCTextRichtung->setCurrentWidget(seite);
}

void TFraTextFormatierung::UpdateTextRichtungen(const QString& Text)
{
    const bool eineZeile = !Text.contains(u'\r') && !Text.contains(u'\n');
    RBRichtSenkrecht->setEnabled(eineZeile);
    RBRichtGeschwungen->setEnabled(eineZeile);
}

void TFraTextFormatierung::Report()
{
    if (OnChangeFormat)
        OnChangeFormat(this);
}

void TFraTextFormatierung::ReportAlignment()
{
    if (OnTextAusrChanged)
        OnTextAusrChanged(this);
    Report();
}
