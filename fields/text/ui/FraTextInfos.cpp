/*
 * Adds form filling, fitting to a form, line-break replacement and two alignment models to the
 * shared direction frame, and ties their controls to settings of the TTextInfo in FInfo. SetInfos
 * loads the controls from that object while FChanging blocks the handlers; a user's edit runs the
 * other way, through a handler that writes the setting and then reports it. UpdateControls derives
 * the visible page and the enabled states from the checked buttons, so it has to run after those
 * are set. UpdateOneLineDirections combines the text kept by TextChanged with the bits kept by
 * FormChanged, and either may arrive before SetInfos.
 */
#include "fields/text/ui/FraTextInfos.h"

#include "platform/vcl/StdCtrls.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/CommandImages.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/KalPanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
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

// Gives each entry its position as data, starting at 0. Callers cast that data straight to an
// enum, so the order of the texts has to follow the enum's values, and inserting an entry in the
// middle shifts the meaning of those after it.
TDataComboBox* Liste(QWidget* Parent, std::initializer_list<const char*> Texte)
{
    auto* c = new TDataComboBox(Parent);
    intptr_t i = 0;
    for (const char* t : Texte)
        c->AddData(QString::fromUtf8(t), i++);
    return c;
}

} // namespace

// The base constructor has already built the direction group, the page stack and FHaupt when this
// body runs. FInfo stays null until SetInfos, so a settings handler that fires during construction
// returns at its guard without writing.
TFraTextInfos::TFraTextInfos(QWidget* Owner) : TTextRichtungFrame(Owner)
{
    RBRichtFormFuellung = AddRichtung(
        QStringLiteral("Text füllt die Form aus"),
        QStringLiteral("Der Text wird so formatiert,\r\ndass dieser möglichst komplett\r\ndie aktuelle Form ausfüllt."));
    RBRichtDeformieren = AddRichtung(QStringLiteral("Text wird der Form angepasst"),
                                     QStringLiteral("Der Text wird - je nach der ausgewählten Form - \r\nhorizontal, vertikal "
                                                    "oder in beide Richtung den \r\nFormrändern entsprechend verzerrt."));
    // The loop in the base constructor covers only trNormal to trGeschwungen, so these two buttons
    // get their click handlers here.
    RBRichtFormFuellung->OnClick = [this](TObject*) { RichtungClick(trFormFuellung); };
    RBRichtDeformieren->OnClick = [this](TObject*) { RichtungClick(trDeformiert); };
    // This page joins the base's page stack. UpdateControls shows it for form filling and also for
    // repeated text in the new alignment model.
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
    // The picker is a static that may be set after this frame is built, so SetInfos evaluates this
    // again.
    BtnLFChars->SetEnabled(bool(Sonderzeichen));
    lfZeile->addWidget(BtnLFChars);
    fuell->addLayout(lfZeile);
    fuell->addWidget(new QLabel(QStringLiteral("(˽ = Leerzeichen)"), CPTextFuellung));
    fuellSeite->addWidget(CPTextFuellung);
    PCTextRichtung->addWidget(TSTextFuellung);

    // The two alignment models.
    PCAusrichtung = new TMyPageControl(this);
    TSNeu = new TMyTabSheet(PCAusrichtung);
    TSNeu->SetCaption(QStringLiteral("Neue Textausrichtung"));
    TSAlt = new TMyTabSheet(PCAusrichtung);
    TSAlt->SetCaption(QStringLiteral("Alte Textausrichtung"));
    auto* neu = new QVBoxLayout(TSNeu);
    auto* zeile = new QHBoxLayout;
    zeile->addWidget(new QLabel(QStringLiteral("Zeilenhöhe:"), TSNeu));
    FIZeilenhoehe = new TFloatInput(TSNeu);
    // The input works in percent, while the setting is a factor: 50 to 200 here stands for 0.5 to
    // 2.0 in TTextInfo.
    FIZeilenhoehe->SetMin(50);
    FIZeilenhoehe->SetMax(200);
    FIZeilenhoehe->SetIncrement(1);
    FIZeilenhoehe->SetPrecision(1);
    FIZeilenhoehe->SetAutoRange(false);
    zeile->addWidget(FIZeilenhoehe);
    zeile->addWidget(new QLabel(QStringLiteral("%"), TSNeu));
    neu->addLayout(zeile);
    auto* nAusr = new TKalGroupBox(TSNeu);
    nAusr->SetCaption(QStringLiteral("Ausrichtung:"));
    auto* nGitter = new QGridLayout(nAusr);
    nGitter->addWidget(new QLabel(QStringLiteral("Horizontal:"), nAusr), 0, 0);
    // The data is cast to TBTJustification, so "Links" is stored as 0 and "Blockfüllung" as 4. The
    // old model's list below has three entries and is cast to StringAlignment instead.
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
    aAusr->SetCaption(QStringLiteral("Ausrichtung:"));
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
    FHaupt->addWidget(PCAusrichtung);

    // Handlers: each writes one setting and reports it.
    CPTextFuellung->OnChecked = [this](TObject*) {
        if (!FChanging && FInfo) {
            FInfo->SetLFExchange(CPTextFuellung->Checked());
            Report();
        }
    };
    BtnLFChars->OnClick = [this](TObject*) { LFCharsClick(); };
    // Replaces a typed blank before it reaches the edit, so that it can be seen and counted there.
    EdtLFChars->OnKeyPress = [](TObject*, QChar& Key) {
        if (Key == u' ')
            Key = Leerzeichen;
    };
    EdtLFChars->OnChange = [this](TObject*) {
        if (FChanging || !FInfo)
            return;
        // Turns the visible marks back into plain blanks, so "a˽b" is stored as "a b". SetInfos
        // makes the opposite replacement when it loads the edit; the two have to stay in step.
        FInfo->SetLFExChars(EdtLFChars->Text().replace(Leerzeichen, u' '));
        Report();
    };
    PCAusrichtung->OnChange = [this](TObject*) {
        if (FChanging || !FInfo)
            return;
        FInfo->SetNeueAusricht(PCAusrichtung->ActivePage() == TSNeu);
        // The active tab is one of the conditions for the line-break page, so the page is chosen
        // anew after a switch between the models.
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
    // Both models share one vertical alignment, so a choice in one list is copied to the other.
    // FChanging keeps that copy from coming back as a second user change. Clearing the flag
    // afterwards is correct because the guard above only lets calls through while it is false.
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
            // Converts percent to the stored factor: 125 becomes 1.25. SetInfos multiplies by 100
            // to show it again.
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
            // With the new model active, repeating text brings up the line-break page, so the page
            // has to follow this box.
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
    // Shared by both overflow buttons. The setting is read from RBUmbrechen alone, so it does not
    // matter which of the two was clicked.
    const auto umbruch = [this](TObject*) {
        if (FChanging || !FInfo)
            return;
        FInfo->SetWordBreak(RBUmbrechen->isChecked());
        Report();
        // OnlyOneLine is asked of the settings object, so its answer is fetched again once the
        // wrapping setting has changed.
        UpdateOneLineDirections();
    };
    RBAbschneiden->OnClick = umbruch;
    RBUmbrechen->OnClick = umbruch;
    FIZeilenhoehe->OnChangeText = [this](TObject*) { ChangedInput(); };
}

TFraTextInfos::~TFraTextInfos() = default;

std::function<int32_t(QString& FontName, QString& Zeichen, bool Symbole, bool FontChange)> TFraTextInfos::Sonderzeichen;

void TFraTextInfos::DisabledText(QWidget* Control, QString& Text)
{
    if (OnGetDisabledText)
        OnGetDisabledText(this, Control, Text);
}

// Inserts a character chosen in the picker at the cursor of the line-break edit. The picker starts
// with the edit's own font family and is called with symbol mode and font change switched off;
// without a picker, or on cancel, the edit stays as it is.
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

// Covers the two directions added by this frame and leaves the rest to the base. The base
// constructor's own calls do not reach this override, since virtual calls there resolve to the
// base version.
TMyRadioButton* TFraTextInfos::RichtungButton(int32_t Richtung) const
{
    switch (Richtung) {
    case trFormFuellung: return RBRichtFormFuellung;
    case trDeformiert: return RBRichtDeformieren;
    default: return TTextRichtungFrame::RichtungButton(Richtung);
    }
}

// Info must not be null, because it is read at once. Only the pointer is kept, so the object has
// to stay alive while the frame shows it or until another one is set.
void TFraTextInfos::SetInfos(TTextInfo* Info, TTextRichtungen Erlaubt)
{
    FChanging = true;
    // Clears the flag on every way out, including an exception; a flag left set would make the
    // frame ignore all later edits.
    const auto ende = qScopeGuard([this] { FChanging = false; });
    FInfo = Info;
    PCAusrichtung->SetActivePage(Info->NeueAusricht() ? TSNeu : TSAlt);
    // The old model shows AlignmentH and the new one Justification, which are separate settings.
    // Both vertical lists are filled from the same AlignmentV.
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
    // Reads FInfo and checks the direction button, so it belongs after the assignment above and
    // before UpdateControls, which looks at the buttons.
    ShowRichtung();
    // Directions missing from Erlaubt are hidden, whereas FormChanged and the one-line rule only
    // disable them. The two states are independent, so a visible direction can still be disabled.
    const bool kreis = Erlaubt & TextRichtungBit(trKreisfoermig);
    RBRichtKreisfoermig->setVisible(kreis);
    GBKreis->setVisible(kreis);
    RBRichtGeschwungen->setVisible(Erlaubt & TextRichtungBit(trGeschwungen));
    RBRichtFormFuellung->setVisible(Erlaubt & TextRichtungBit(trFormFuellung));
    RBRichtDeformieren->setVisible(Erlaubt & TextRichtungBit(trDeformiert));
    CPTextFuellung->SetChecked(Info->LFExchange());
    EdtLFChars->SetText(QString(Info->LFExChars()).replace(u' ', Leerzeichen));
    BtnLFChars->SetEnabled(bool(Sonderzeichen));
    UpdateControls();
    UpdateOneLineDirections();
}

// Works from the state of the buttons, not from the direction stored in FInfo. It can also change
// a setting: form filling forces the new alignment model. RichtungClick therefore calls it before
// reporting.
void TFraTextInfos::UpdateControls()
{
    if (!FInfo)
        return;
    PnGedreht->SetEnabled(RBRichtGedreht->isChecked() && isEnabled());
    // These three directions switch off the vertical alignment in both models; the fitted
    // direction leaves it available.
    const bool besonders =
        RBRichtKreisfoermig->isChecked() || RBRichtGeschwungen->isChecked() || RBRichtFormFuellung->isChecked();
    CBAVertAusrichtung->setEnabled(!besonders);
    CBNVertAusrichtung->setEnabled(!besonders);
    // The empty page stays if none of the cases below applies, for example for normal text that is
    // not repeated.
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
        // SetInfos calls this with the flag already set, so the previous value is put back instead
        // of false. Otherwise the handlers would be live again before SetInfos has finished.
        const bool changing = FChanging;
        FChanging = true;
        PCAusrichtung->SetActivePage(TSNeu);
        FChanging = changing;
        FInfo->SetNeueAusricht(true);
        // The old tab is hidden only after the new one has become active. Leaving form filling
        // shows the tab again but does not switch back to it, so the new model stays chosen.
        TSAlt->SetTabVisible(false);
    } else {
        TSAlt->SetTabVisible(true);
    }
}

// Only enables or disables the buttons; a direction already chosen stays chosen when the text
// grows to several lines. Without settings, both directions are disabled.
void TFraTextInfos::UpdateOneLineDirections()
{
    const bool eineZeile = FInfo && FInfo->OnlyOneLine(FText);
    RBRichtSenkrecht->setEnabled(eineZeile);
    // The curved direction needs both a one-line text and the form's consent, so a FormChanged bit
    // still blocks it when the text is short enough.
    RBRichtGeschwungen->setEnabled(eineZeile && !(FDisabled & TextRichtungBit(trGeschwungen)));
}

void TFraTextInfos::TextChanged(const QString& Text)
{
    // Kept even while no settings are set, so that a later SetInfos can judge the directions by
    // it.
    FText = Text;
    UpdateOneLineDirections();
}

void TFraTextInfos::FormChanged(TTextRichtungen DoDisable)
{
    // Stored because the curved direction is evaluated again on each text change, long after this
    // call. The fitted direction is not affected by DoDisable.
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
    // UpdateControls includes the frame's own enabled state in that of the angle panel, so the
    // panel may have been switched off explicitly while the frame was disabled and has to be set
    // again here.
    PnGedreht->SetEnabled(Value && RBRichtGedreht->isChecked());
}

void TFraTextInfos::Report()
{
    if (OnChange)
        OnChange(this);
}
