#include "fields/text/ui/FraTextInfos.h"

#include "platform/rtl/Lists.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/CommandImages.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/dialogs/MyHintWindow.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/KalPanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QLabel>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr QChar Leerzeichen(0x02FD); // ˽, a blank made visible

TMyRadioButton* Radio(QWidget* Parent, QLayout* Layout, const QString& Caption, const QString& Hint = {})
{
    auto* r = new TMyRadioButton(Parent);
    r->setText(Caption);
    r->SetHint(Hint);
    Layout->addWidget(r);
    return r;
}

TMyCheckBox* Check(QWidget* Parent, QLayout* Layout, const QString& Caption)
{
    auto* c = new TMyCheckBox(Parent);
    c->setText(Caption);
    Layout->addWidget(c);
    return c;
}

TDataComboBox* Liste(QWidget* Parent, std::initializer_list<const char*> Texte)
{
    auto* c = new TDataComboBox(Parent);
    intptr_t i = 0;
    for (const char* t : Texte)
        c->AddData(QString::fromUtf8(t), i++);
    return c;
}

} // namespace

double FoldedTextAngle(float Angle)
{
    if (Angle > 180)
        return std::max(double(Angle) - 360, -90.0);
    return std::min(double(Angle), 90.0);
}

void FillTextPfadTypen(TDataComboBox* List, int32_t CurvePoints)
{
    const TStringList* namen = TextPfadTypNamen();
    const intptr_t gewaehlt = List->count() > 0 ? List->Data() : -1;
    List->clear();
    for (int i = 0; i < namen->Count(); ++i) {
        QString text = namen->Get(i);
        text.replace(QStringLiteral("%d"), QString::number(CurvePoints));
        List->AddData(text, intptr_t(TextPfadTypOf(namen->GetObject(i))));
    }
    if (gewaehlt >= 0)
        List->SelectByData(gewaehlt);
}

void ShowDirectionHint(QWidget* Group, QWidget* Inner, QPoint Pos, const std::function<void(QWidget*, QString&)>& Replace)
{
    // childAt finds disabled controls too; the group's own frame counts as no control.
    QWidget* control = Group->childAt(Pos);
    while (control && control->parentWidget() != Group && control->parentWidget() != Inner)
        control = control->parentWidget();
    if (!control || control->isEnabled()) {
        GlobalHintWindow()->HideHint();
        return;
    }
    QString text = QStringLiteral("Option ist nur bei\reinzeiligem Text verfügbar!");
    if (Replace)
        Replace(control, text);
    GlobalHintWindow()->ShowHint(control, text, TColor(0x00A6A6FF));
}

TFraTextInfos::TFraTextInfos(QWidget* Owner) : TCustomControlBase(Owner)
{
    setProperty("HelpContext", 62);
    auto* haupt = new QHBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    auto* links = new QVBoxLayout;
    haupt->addLayout(links);

    GBRichtung = new TKalGroupBox(this);
    GBRichtung->SetCaption(QStringLiteral(" Textrichtung: "));
    auto* richtung = new QVBoxLayout(GBRichtung);
    RBRichtNormal = Radio(GBRichtung, richtung, QStringLiteral("Normal"), QStringLiteral("Text wird normal\r\ndargestellt"));
    RBRichtNachUnten = Radio(GBRichtung, richtung, QStringLiteral("Von oben nach unten"),
                             QStringLiteral("Entspricht einer Drehung\r\ndes Textes um -90 Grad"));
    RBRichtNachOben = Radio(GBRichtung, richtung, QStringLiteral("Von unten nach oben"),
                            QStringLiteral("Entspricht einer Drehung\r\ndes Textes um 90 Grad"));
    auto* gedreht = new QHBoxLayout;
    richtung->addLayout(gedreht);
    RBRichtGedreht = Radio(GBRichtung, gedreht, QStringLiteral("Gedreht"),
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
    um->addWidget(FIGedreht);
    um->addWidget(new QLabel(QStringLiteral("Grad"), PnGedreht));
    gedreht->addWidget(PnGedreht);
    RBRichtSenkrecht =
        Radio(GBRichtung, richtung, QStringLiteral("Senkrecht"), QStringLiteral("Der Text wird\r\nsenkrecht angezeigt"));
    RBRichtKreisfoermig =
        Radio(GBRichtung, richtung, QStringLiteral("Kreisförmig"), QStringLiteral("Text wird kreisförmig angeordnet"));
    RBRichtGeschwungen = Radio(GBRichtung, richtung, QStringLiteral("Geschwungen"),
                               QStringLiteral("Der Text wird dem Verlauf\r\neiner geschwungenen Linie\r\nangepasst."));
    RBRichtFormFuellung = Radio(
        GBRichtung, richtung, QStringLiteral("Text füllt die Form aus"),
        QStringLiteral("Der Text wird so formatiert,\r\ndass dieser möglichst komplett\r\ndie aktuelle Form ausfüllt."));
    RBRichtDeformieren = Radio(GBRichtung, richtung, QStringLiteral("Text wird der Form angepasst"),
                               QStringLiteral("Der Text wird - je nach der ausgewählten Form - \r\nhorizontal, vertikal "
                                              "oder in beide Richtung den \r\nFormrändern entsprechend verzerrt."));
    links->addWidget(GBRichtung);
    for (int r = trNormal; r <= trDeformiert; ++r) {
        const auto richt = TTextRichtung(r);
        RichtungButton(richt)->OnClick = [this, richt](TObject*) { RichtungClick(richt); };
    }

    // The page of the special direction, its tabs hidden.
    PCTextRichtung = new QStackedWidget(this);
    TSLeer = new QWidget(PCTextRichtung);
    PCTextRichtung->addWidget(TSLeer);
    TSKreis = new QWidget(PCTextRichtung);
    auto* kreisSeite = new QVBoxLayout(TSKreis);
    GBKreis = new TKalGroupBox(TSKreis);
    GBKreis->SetCaption(QStringLiteral("Kreisförmiger Text:"));
    auto* kreis = new QVBoxLayout(GBKreis);
    RBVollkreis = Radio(GBKreis, kreis, QStringLiteral("ganzer Kreis"));
    RBHalbOben = Radio(GBKreis, kreis, QStringLiteral("im Halbkreis oben"));
    RBHalbUnten = Radio(GBKreis, kreis, QStringLiteral("im Halbkreis unten"));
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
    RBNormal = Radio(verlaufGB, verlauf, QStringLiteral("im Uhrzeigersinn"));
    RBUmgekehrt = Radio(verlaufGB, verlauf, QStringLiteral("gegen den Uhrzeigersinn"));
    kreis->addWidget(verlaufGB);
    kreisSeite->addWidget(GBKreis);
    PCTextRichtung->addWidget(TSKreis);
    TSKurve = new QWidget(PCTextRichtung);
    auto* kurveSeite = new QVBoxLayout(TSKurve);
    auto* kurveGB = new TKalGroupBox(TSKurve);
    kurveGB->SetCaption(QStringLiteral("Geschwungener Text:"));
    auto* kurve = new QVBoxLayout(kurveGB);
    kurve->addWidget(new QLabel(QStringLiteral("Der Verlauf des Textes wird bestimmt durch:"), kurveGB));
    CBTextPfadTyp = new TDataComboBox(kurveGB);
    kurve->addWidget(CBTextPfadTyp);
    CBRotateChars = Check(kurveGB, kurve, QStringLiteral("Zeichen werden entsprechend dem Pfadverlauf gedreht"));
    kurveSeite->addWidget(kurveGB);
    PCTextRichtung->addWidget(TSKurve);
    TSTextFuellung = new QWidget(PCTextRichtung);
    auto* fuellSeite = new QVBoxLayout(TSTextFuellung);
    CPTextFuellung = new TKalCheckPanel(TSTextFuellung);
    CPTextFuellung->SetCaption(QStringLiteral("Zeilentrenner werden ersetzt ..."));
    auto* fuell = new QVBoxLayout(CPTextFuellung);
    fuell->setContentsMargins(8, 24, 8, 8);
    fuell->addWidget(new QLabel(QStringLiteral("... durch folgende Zeichenfolge:"), CPTextFuellung));
    EdtLFChars = new TCustomEditBase(CPTextFuellung);
    EdtLFChars->setAccessibleName(QStringLiteral("Zeichenfolge für Zeilentrenner"));
    auto* lfZeile = new QHBoxLayout;
    lfZeile->addWidget(EdtLFChars, 1);
    BtnLFChars = new TImgSpeedBtn(CPTextFuellung);
    {
        const int32_t bild = ThemeImageIndex(QStringLiteral("tagora-char-insert"), 16);
        BtnLFChars->SetEnabledImages(ThemeImages(16));
        BtnLFChars->SetEnabledIndex(bild);
        BtnLFChars->SetDisabledIndex(bild);
    }
    BtnLFChars->SetHint(QStringLiteral("Sonderzeichen auswählen ..."));
    BtnLFChars->setAccessibleName(QStringLiteral("Sonderzeichen auswählen ..."));
    BtnLFChars->setFixedSize(24, 24);
    BtnLFChars->SetEnabled(bool(Sonderzeichen));
    lfZeile->addWidget(BtnLFChars);
    fuell->addLayout(lfZeile);
    fuell->addWidget(new QLabel(QStringLiteral("(˽ = Leerzeichen)"), CPTextFuellung));
    fuellSeite->addWidget(CPTextFuellung);
    PCTextRichtung->addWidget(TSTextFuellung);
    links->addWidget(PCTextRichtung);

    // The two alignment models.
    PCAusrichtung = new TMyPageControl(this);
    TSNeu = new TMyTabSheet(PCAusrichtung);
    TSNeu->SetCaption(QStringLiteral("Neue ..."));
    TSAlt = new TMyTabSheet(PCAusrichtung);
    TSAlt->SetCaption(QStringLiteral("Alte ..."));
    auto* neu = new QVBoxLayout(TSNeu);
    auto* zeile = new QHBoxLayout;
    zeile->addWidget(new QLabel(QStringLiteral("Zeilenhöhe:"), TSNeu));
    FIZeilenhoehe = new TFloatInput(TSNeu);
    FIZeilenhoehe->SetMin(50);
    FIZeilenhoehe->SetMax(200);
    FIZeilenhoehe->SetIncrement(1);
    FIZeilenhoehe->SetPrecision(1);
    FIZeilenhoehe->SetAutoRange(false);
    zeile->addWidget(FIZeilenhoehe);
    zeile->addWidget(new QLabel(QStringLiteral("%"), TSNeu));
    neu->addLayout(zeile);
    auto* nAusr = new TKalGroupBox(TSNeu);
    nAusr->SetCaption(QStringLiteral(" ... Textausrichtung:"));
    auto* nGitter = new QGridLayout(nAusr);
    nGitter->addWidget(new QLabel(QStringLiteral("Horizontal:"), nAusr), 0, 0);
    CBNHorzAusrichtung = Liste(nAusr, {"Links", "Mitte", "Rechts", "Blocksatz", "Blockfüllung"});
    nGitter->addWidget(CBNHorzAusrichtung, 0, 1);
    nGitter->addWidget(new QLabel(QStringLiteral("Vertikal:"), nAusr), 1, 0);
    CBNVertAusrichtung = Liste(nAusr, {"Oben", "Mitte", "Unten"});
    nGitter->addWidget(CBNVertAusrichtung, 1, 1);
    neu->addWidget(nAusr);
    CBVarCharWidth = Check(TSNeu, neu, QStringLiteral("Variable Zeichenbreite"));
    CBVarCharWidth->SetHint(QStringLiteral("Bei Blocksatz kann die\r\nZeichenbreite geändert werden."));
    CBTextFill = Check(TSNeu, neu, QStringLiteral("Text wiederholen"));
    CBAddDescent = Check(TSNeu, neu, QStringLiteral("Platz für Unterlängen immer berücksichtigen"));
    auto* alt = new QVBoxLayout(TSAlt);
    auto* aAusr = new TKalGroupBox(TSAlt);
    aAusr->SetCaption(QStringLiteral(" ... Textausrichtung:"));
    auto* aGitter = new QGridLayout(aAusr);
    aGitter->addWidget(new QLabel(QStringLiteral("Horizontal:"), aAusr), 0, 0);
    CBAHorzAusrichtung = Liste(aAusr, {"Links", "Mitte", "Rechts"});
    aGitter->addWidget(CBAHorzAusrichtung, 0, 1);
    aGitter->addWidget(new QLabel(QStringLiteral("Vertikal:"), aAusr), 1, 0);
    CBAVertAusrichtung = Liste(aAusr, {"Oben", "Mitte", "Unten"});
    aGitter->addWidget(CBAVertAusrichtung, 1, 1);
    alt->addWidget(aAusr);
    GBUeberlauf = new TKalGroupBox(TSAlt);
    GBUeberlauf->SetCaption(QStringLiteral(" Zu langen Text ... "));
    auto* ueber = new QVBoxLayout(GBUeberlauf);
    RBAbschneiden = Radio(GBUeberlauf, ueber, QStringLiteral("... abschneiden"));
    RBUmbrechen = Radio(GBUeberlauf, ueber, QStringLiteral("... auf mehrere Zeilen\r\n    umbrechen"));
    alt->addWidget(GBUeberlauf);
    haupt->addWidget(PCAusrichtung);
    FillPfadTypen();

    // Handlers: each writes one setting and reports it.
    FIGedreht->OnChangeValue = [this](TObject*) {
        if (FChanging || !FInfo)
            return;
        const double w = FIGedreht->Value();
        FInfo->SetTxtAngle(float(w < 0 ? w + 360 : w));
        Report();
    };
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
    CPTextFuellung->OnChecked = [this](TObject*) {
        if (!FChanging && FInfo) {
            FInfo->SetLFExchange(CPTextFuellung->Checked());
            Report();
        }
    };
    BtnLFChars->OnClick = [this](TObject*) { LFCharsClick(); };
    GBRichtung->setMouseTracking(true);
    GBRichtung->installEventFilter(this);
    EdtLFChars->OnKeyPress = [](TObject*, QChar& Key) {
        if (Key == u' ')
            Key = Leerzeichen;
    };
    EdtLFChars->OnChange = [this](TObject*) {
        if (FChanging || !FInfo)
            return;
        FInfo->SetLFExChars(EdtLFChars->Text().replace(Leerzeichen, u' '));
        Report();
    };
    PCAusrichtung->OnChange = [this](TObject*) {
        if (FChanging || !FInfo)
            return;
        FInfo->SetNeueAusricht(PCAusrichtung->ActivePage() == TSNeu);
        UpdateControls();
        Report();
        UpdateOneLineDirections();
    };
    CBAHorzAusrichtung->OnSelect = [this](TObject*) {
        if (!FChanging && FInfo) {
            FInfo->SetAlignmentH(StringAlignment(CBAHorzAusrichtung->Data()));
            ReportAlignment();
        }
    };
    CBNHorzAusrichtung->OnSelect = [this](TObject*) {
        if (!FChanging && FInfo) {
            FInfo->SetJustification(TBTJustification(CBNHorzAusrichtung->Data()));
            ReportAlignment();
        }
    };
    const auto vertikal = [this](TDataComboBox* von, TDataComboBox* zu) {
        if (FChanging || !FInfo)
            return;
        FInfo->SetAlignmentV(StringAlignment(von->Data()));
        FChanging = true;
        zu->SelectByData(von->Data());
        FChanging = false;
        ReportAlignment();
    };
    CBAVertAusrichtung->OnSelect = [this, vertikal](TObject*) { vertikal(CBAVertAusrichtung, CBNVertAusrichtung); };
    CBNVertAusrichtung->OnSelect = [this, vertikal](TObject*) { vertikal(CBNVertAusrichtung, CBAVertAusrichtung); };
    FIZeilenhoehe->OnChangeValue = [this](TObject*) {
        if (!FChanging && FInfo) {
            FInfo->SetZeilenhoehe(float(FIZeilenhoehe->Value() / 100));
            Report();
        }
    };
    CBVarCharWidth->OnClick = [this](TObject*) {
        if (!FChanging && FInfo) {
            FInfo->SetVarCharWidth(CBVarCharWidth->Checked());
            Report();
        }
    };
    CBTextFill->OnClick = [this](TObject*) {
        if (!FChanging && FInfo) {
            FInfo->SetTextFill(CBTextFill->Checked());
            UpdateControls();
            Report();
        }
    };
    CBAddDescent->OnClick = [this](TObject*) {
        if (!FChanging && FInfo) {
            FInfo->SetAddDescent(CBAddDescent->Checked());
            Report();
        }
    };
    const auto umbruch = [this](TObject*) {
        if (FChanging || !FInfo)
            return;
        FInfo->SetWordBreak(RBUmbrechen->isChecked());
        Report();
        UpdateOneLineDirections();
    };
    RBAbschneiden->OnClick = umbruch;
    RBUmbrechen->OnClick = umbruch;
    for (TCustomInput* in : std::initializer_list<TCustomInput*>{FIGedreht, FIVonWinkel, FIBisWinkel, FIZeilenhoehe})
        in->OnChangeText = [this](TObject*) {
            if (!FChanging && OnChangeInput)
                OnChangeInput(this);
        };
}

TFraTextInfos::~TFraTextInfos() = default;

std::function<int32_t(QString& FontName, QString& Zeichen, bool Symbole, bool FontChange)> TFraTextInfos::Sonderzeichen;

bool TFraTextInfos::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == GBRichtung && Event->type() == QEvent::MouseMove)
        Guarded([&] { DirectionMouseMove(static_cast<QMouseEvent*>(Event)->position().toPoint()); });
    return TCustomControlBase::eventFilter(Watched, Event);
}

void TFraTextInfos::DirectionMouseMove(QPoint Pos)
{
    ShowDirectionHint(GBRichtung, PnGedreht, Pos, [this](QWidget* control, QString& text) {
        if (OnGetDisabledText)
            OnGetDisabledText(this, control, text);
    });
}

void TFraTextInfos::LFCharsClick()
{
    if (!Sonderzeichen)
        return;
    QString fontName = EdtLFChars->font().family();
    QString zeichen;
    if (Sonderzeichen(fontName, zeichen, false, false) == 2)
        return;
    // The edit's own change handling stores the text with its blanks.
    EdtLFChars->insert(zeichen == QStringLiteral(" ") ? QString(Leerzeichen) : zeichen);
}

TMyRadioButton* TFraTextInfos::RichtungButton(TTextRichtung Richtung) const
{
    switch (Richtung) {
    case trNormal: return RBRichtNormal;
    case trNachUnten: return RBRichtNachUnten;
    case trNachOben: return RBRichtNachOben;
    case trGedreht: return RBRichtGedreht;
    case trSenkrecht: return RBRichtSenkrecht;
    case trKreisfoermig: return RBRichtKreisfoermig;
    case trGeschwungen: return RBRichtGeschwungen;
    case trFormFuellung: return RBRichtFormFuellung;
    case trDeformiert: break;
    }
    return RBRichtDeformieren;
}

void TFraTextInfos::FillPfadTypen()
{
    FillTextPfadTypen(CBTextPfadTyp, FInfo ? int32_t(FInfo->CurvePts().size()) : 0);
}

void TFraTextInfos::SetInfos(TTextInfo* Info, TTextRichtungen Erlaubt)
{
    FChanging = true;
    const auto ende = qScopeGuard([this] { FChanging = false; });
    FInfo = Info;
    PCAusrichtung->SetActivePage(Info->NeueAusricht() ? TSNeu : TSAlt);
    CBAHorzAusrichtung->SelectByData(Info->AlignmentH());
    CBAVertAusrichtung->SelectByData(Info->AlignmentV());
    RBUmbrechen->SetChecked(Info->WordBreak());
    RBAbschneiden->SetChecked(!Info->WordBreak());
    CBNHorzAusrichtung->SelectByData(Info->Justification());
    CBNVertAusrichtung->SelectByData(Info->AlignmentV());
    FIZeilenhoehe->SetValue(double(Info->Zeilenhoehe()) * 100);
    CBAddDescent->SetChecked(Info->AddDescent());
    CBVarCharWidth->SetChecked(Info->VarCharWidth());
    CBTextFill->SetChecked(Info->TextFill());
    RichtungButton(Info->TextRichtung())->SetChecked(true);
    FIGedreht->SetValue(FoldedTextAngle(Info->TxtAngle()));
    const bool kreis = Erlaubt & TextRichtungBit(trKreisfoermig);
    RBRichtKreisfoermig->setVisible(kreis);
    GBKreis->setVisible(kreis);
    (Info->KreisTextArt() == ktaVollkreis ? RBVollkreis
     : Info->KreisTextArt() == ktaHalbOben ? RBHalbOben
                                            : RBHalbUnten)
        ->SetChecked(true);
    PnVollkreis->SetEnabled(Info->KreisTextArt() == ktaVollkreis);
    FIVonWinkel->SetValue(int32_t(Info->VonWinkel()));
    FIBisWinkel->SetValue(int32_t(Info->BisWinkel()));
    RBUmgekehrt->SetChecked(Info->Umgekehrt());
    RBNormal->SetChecked(!Info->Umgekehrt());
    RBRichtGeschwungen->setVisible(Erlaubt & TextRichtungBit(trGeschwungen));
    FillPfadTypen();
    CBTextPfadTyp->SelectByData(Info->TextPfadTyp());
    CBRotateChars->SetChecked(Info->RotateChars());
    RBRichtFormFuellung->setVisible(Erlaubt & TextRichtungBit(trFormFuellung));
    RBRichtDeformieren->setVisible(Erlaubt & TextRichtungBit(trDeformiert));
    CPTextFuellung->SetChecked(Info->LFExchange());
    EdtLFChars->SetText(QString(Info->LFExChars()).replace(u' ', Leerzeichen));
    BtnLFChars->SetEnabled(bool(Sonderzeichen));
    UpdateControls();
    UpdateOneLineDirections();
}

void TFraTextInfos::UpdateControls()
{
    if (!FInfo)
        return;
    PnGedreht->SetEnabled(RBRichtGedreht->isChecked() && isEnabled());
    const bool besonders =
        RBRichtKreisfoermig->isChecked() || RBRichtGeschwungen->isChecked() || RBRichtFormFuellung->isChecked();
    CBAVertAusrichtung->setEnabled(!besonders);
    CBNVertAusrichtung->setEnabled(!besonders);
    QWidget* seite = TSLeer;
    if (RBRichtKreisfoermig->isChecked())
        seite = TSKreis;
    else if (RBRichtGeschwungen->isChecked())
        seite = TSKurve;
    else if (RBRichtFormFuellung->isChecked())
        seite = TSTextFuellung;
    else if (!RBRichtSenkrecht->isChecked() && PCAusrichtung->ActivePage() == TSNeu && CBTextFill->isChecked())
        seite = TSTextFuellung;
    PCTextRichtung->setCurrentWidget(seite);
    if (RBRichtFormFuellung->isChecked()) {
        const bool changing = FChanging;
        FChanging = true;
        PCAusrichtung->SetActivePage(TSNeu);
        FChanging = changing;
        FInfo->SetNeueAusricht(true);
        TSAlt->SetTabVisible(false);
    } else {
        TSAlt->SetTabVisible(true);
    }
}

void TFraTextInfos::UpdateOneLineDirections()
{
    const bool eineZeile = FInfo && FInfo->OnlyOneLine(FText);
    RBRichtSenkrecht->setEnabled(eineZeile);
    RBRichtGeschwungen->setEnabled(eineZeile && !(FDisabled & TextRichtungBit(trGeschwungen)));
}

void TFraTextInfos::TextChanged(const QString& Text)
{
    FText = Text;
    UpdateOneLineDirections();
}

void TFraTextInfos::FormChanged(TTextRichtungen DoDisable)
{
    FDisabled = DoDisable;
    RBRichtKreisfoermig->setEnabled(!(DoDisable & TextRichtungBit(trKreisfoermig)));
    RBRichtFormFuellung->setEnabled(!(DoDisable & TextRichtungBit(trFormFuellung)));
    UpdateOneLineDirections();
}

void TFraTextInfos::ChangeEnabled(bool Value)
{
    if (Value == isEnabled())
        return;
    setEnabled(Value);
    PnGedreht->SetEnabled(Value && RBRichtGedreht->isChecked());
}

void TFraTextInfos::Report()
{
    if (OnChange)
        OnChange(this);
}

void TFraTextInfos::ReportAlignment()
{
    if (OnTextAusrChanged)
        OnTextAusrChanged(this);
    Report();
}

void TFraTextInfos::RichtungClick(TTextRichtung Richtung)
{
    if (FChanging || !FInfo)
        return;
    FInfo->SetTextRichtung(Richtung);
    UpdateControls();
    Report();
}
