/*
 * Converts between the AutoText code structures and the controls that edit them. Each page has a
 * SetCode or SetSelection that fills its controls and a Code or Selection that reads them back.
 * Controls made with the Add helpers report to Changed, which calls the page's OnChange unless
 * FSetting shows that the page is being filled by the program. TVariablePage embeds a
 * TCharSelectionPanel and additionally keeps the finished instruction text between edits. The free
 * functions at the top build rows, labels and buttons for a dialog and return the created widgets
 * through reference parameters.
 */
#include "variables/ui/AutoTextPages.h"

#include "ui/controls/edits/NumEdit.h"
#include "ui/controls/edits/NumInput.h"
#include "platform/rtl/Exceptions.h"
#include "ui/controls/panels/KalPanel.h"
#include "variables/AutoText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace AutoTextItems;

// Returns the typed text and not Value(), because the text part and decimals fields of the codes
// are strings and take the entry unconverted.
QString InputText(const TIntInput* Input) { return Input->NumEdit()->Text().trimmed(); }

// Unlike TAutoTextPage::AddInput this sets a starting value and hooks up no change handler, so the
// caller has to connect its own.
TIntInput* NewIntInput(QWidget* Parent, int32_t Min, int32_t Max, int32_t Value)
{
    auto* input = new TIntInput(Parent);
    input->SetMin(Min);
    input->SetMax(Max);
    input->SetValue(Value);
    return input;
}

// Panel and Input are results. The number and its "Etiketten" label sit in one widget, so a caller
// can hide or disable them together. The returned row has no parent until the caller adds it to a
// layout.
QHBoxLayout* LabelIntervalRow(QWidget* Parent, QComboBox* Combo, QWidget*& Panel, TIntInput*& Input)
{
    Panel = new QWidget(Parent);
    auto* panel = new QHBoxLayout(Panel);
    panel->setContentsMargins(0, 0, 0, 0);
    Input = NewIntInput(Panel, 2, 1000, 2);
    Input->SetAutoRange(true);
    panel->addWidget(Input);
    panel->addWidget(new QLabel(QStringLiteral("Etiketten"), Panel));
    auto* row = new QHBoxLayout;
    row->addWidget(Combo);
    row->addWidget(Panel);
    row->addStretch();
    return row;
}

void AddFormatLines(QWidget* Owner, QBoxLayout* Box, QLabel*& Format, QLabel*& Vorschau)
{
    auto* info = new QGridLayout;
    Format = new QLabel(Owner);
    Vorschau = new QLabel(Owner);
    Format->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The lines are named by what they show; their captions point at them.
    auto* formatCaption = new QLabel(QStringLiteral("Format:"), Owner);
    auto* vorschauCaption = new QLabel(QStringLiteral("Vorschau:"), Owner);
    formatCaption->setBuddy(Format);
    vorschauCaption->setBuddy(Vorschau);
    info->addWidget(formatCaption, 0, 0);
    info->addWidget(Format, 0, 1);
    info->addWidget(vorschauCaption, 1, 0);
    info->addWidget(Vorschau, 1, 1);
    // The text column takes the spare width and the captions keep theirs.
    info->setColumnStretch(1, 1);
    Box->addLayout(info);
}

// Text is what the format line shows, Placeholder is what gets expanded for the preview;
// TDlgAutoText passes the same string for both. The call also sets the global AutoTextZeit, which
// must happen before ExpandAutoText.
void ShowFormat(QLabel* Format, QLabel* Vorschau, const QString& Text, const QString& Placeholder)
{
    Format->setText(Text);
    // A preview is a paint: the time placeholders show the time it is made, as a paint takes its time at its
    // start, not the time of the last paint of the work area (none before the first).
    AutoTextZeit = AutoTextNow();
    QString preview;
    // This runs from signals of the controls, and an exception must not travel through Qt's event
    // handling. The message of a placeholder that cannot be expanded is shown in place of the
    // preview.
    try {
        preview = ExpandAutoText(Placeholder);
    } catch (const Exception& e) {
        preview = e.Message();
    }
    Vorschau->setText(preview);
}

// Returns the button row so that the caller can append more buttons; TDlgAutoText puts its help
// button to the right of the two.
QHBoxLayout* AddDecisionButtons(QDialog* Owner, QBoxLayout* Box, QPushButton*& Ja, const QString& JaCaption,
                        QPushButton*& Nein, const QString& NeinCaption)
{
    auto* buttons = new QHBoxLayout;
    Ja = new QPushButton(JaCaption, Owner);
    Nein = new QPushButton(NeinCaption, Owner);
    Ja->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(Ja);
    buttons->addWidget(Nein);
    Box->addLayout(buttons);
    // The captions vary, but the results are fixed: 6 accepts and 7 rejects, and callers such as
    // TDlgAutoText::Finish test for 6.
    QObject::connect(Ja, &QPushButton::clicked, Owner, [Owner] { Owner->done(6); });
    QObject::connect(Nein, &QPushButton::clicked, Owner, [Owner] { Owner->done(7); });
    return buttons;
}

namespace {

// The widgets keep their given order from left to right. The row has no parent yet, so the result
// must be added to another layout.
QHBoxLayout* Row(std::initializer_list<QWidget*> Widgets, bool Stretch = true)
{
    auto* row = new QHBoxLayout;
    for (QWidget* w : Widgets)
        row->addWidget(w);
    if (Stretch)
        row->addStretch();
    return row;
}

QLabel* Label(const QString& Caption, QWidget* Parent) { return new QLabel(Caption, Parent); }

// Radio buttons of one choice; other buttons on the same page stay independent.
void Exclusive(QWidget* Owner, std::initializer_list<QRadioButton*> Buttons)
{
    // Qt makes radio buttons with the same parent exclude each other. In the "Von Zeichen, X
    // Zeichen" panel two left/right pairs share one parent, and without separate groups choosing a
    // direction in one pair would clear the other. Owner is the Qt parent of the group and deletes
    // it.
    auto* group = new QButtonGroup(Owner);
    for (QRadioButton* b : Buttons)
        group->addButton(b);
}

// Three offsets (or two) under their captions in a group box.
QGroupBox* OffsetGroup(QWidget* Parent, const QString& Caption,
                       std::initializer_list<std::pair<QLabel*, TIntInput*>> Rows)
{
    auto* group = new QGroupBox(Caption, Parent);
    auto* grid = new QGridLayout(group);
    int32_t r = 0;
    for (const auto& [label, input] : Rows) {
        // Adding a widget to the grid makes the group box its Qt parent, so the offsets are greyed
        // out together with the format panel around them.
        grid->addWidget(label, r, 0);
        grid->addWidget(input, r, 1);
        ++r;
    }
    grid->setColumnStretch(2, 1);
    return group;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------

void TAutoTextPage::Changed()
{
    // SetCode changes many controls one after the other. Without this test OnChange would run
    // after the first of them and build a placeholder from a mixture of old and new values.
    if (!FSetting && OnChange)
        OnChange(this);
}

// Leaves the value unset; the page's constructor or SetCode supplies it. Registering the input in
// Inputs is what lets TDlgAutoText attach its range message.
TIntInput* TAutoTextPage::AddInput(int32_t Min, int32_t Max)
{
    auto* input = new TIntInput(this);
    input->SetMin(Min);
    input->SetMax(Max);
    input->OnChangeValue = [this](TObject*) { Changed(); };
    Inputs.append(input);
    return input;
}

QRadioButton* TAutoTextPage::AddRadio(const QString& Caption)
{
    auto* button = new QRadioButton(Caption, this);
    // Switching between two radio buttons emits toggled twice, once for the button going off and
    // once for the one going on. Reporting just the second gives one rebuild per choice.
    connect(button, &QRadioButton::toggled, this, [this](bool On) {
        if (On)
            Changed();
    });
    return button;
}

QCheckBox* TAutoTextPage::AddCheck(const QString& Caption)
{
    auto* box = new QCheckBox(Caption, this);
    connect(box, &QCheckBox::toggled, this, [this] { Changed(); });
    return box;
}

QComboBox* TAutoTextPage::AddCombo(const QStringList& Items)
{
    auto* combo = new QComboBox(this);
    // Filling comes before connecting, because the first entry moves the index from -1 to 0 and
    // would otherwise be reported as a change.
    combo->addItems(Items);
    // value(1) gives an empty string for a list with fewer than two entries instead of failing.
    // The pages here replace this name with a more telling one.
    combo->setAccessibleName(Items.value(1));
    connect(combo, &QComboBox::currentIndexChanged, this, [this] { Changed(); });
    return combo;
}

// ---------------------------------------------------------------------------------------------------------------
// Counter

TCounterPage::TCounterPage(QWidget* Parent, bool WithCounter) : TAutoTextPage(Parent)
{
    auto* box = new QVBoxLayout(this);
    // Without the counter choice the radio buttons and the step input are not created. Code,
    // SetCode and LoadStep test the pointers for that reason.
    if (WithCounter) {
        auto* row = new QHBoxLayout;
        for (int32_t z = 0; z < 4; ++z) {
            // z = 0 to 3 gives the letters A to D, and z is also the counter number in
            // TCounterCode.
            RBZaehler[z] = AddRadio(QStringLiteral("Zähler ") + QChar(u'A' + z));
            row->addWidget(RBZaehler[z]);
        }
        Exclusive(this, {RBZaehler[0], RBZaehler[1], RBZaehler[2], RBZaehler[3]});
        row->addStretch();
        box->addLayout(row);
    }
    auto* wert = new QGroupBox(QStringLiteral("Angezeigter Wert:"), this);
    auto* wertBox = new QHBoxLayout(wert);
    RBAktStand = AddRadio(QStringLiteral("Aktueller Stand"));
    RBStartwert = AddRadio(QStringLiteral("Startwert"));
    RBEndwert = AddRadio(QStringLiteral("Endwert"));
    Exclusive(this, {RBAktStand, RBStartwert, RBEndwert});
    for (QRadioButton* b : {RBAktStand, RBStartwert, RBEndwert})
        wertBox->addWidget(b);
    box->addWidget(wert);
    CBZaehler = AddCheck(QStringLiteral("Die Zahl hat mind."));
    CBZaehler->setAccessibleName(QStringLiteral("Die Zahl hat mind. Stellen, ggf. mit Vornullen"));
    IIZaehler = AddInput(2, 9);
    box->addLayout(Row({CBZaehler, IIZaehler, Label(QStringLiteral("Stellen, ggf. mit Vornullen"), this)}));
    CBOffset = AddCheck(QStringLiteral("Die Zahl wird um\nden folgenden Wert verändert:"));
    IIOffset = AddInput(-1000, 1000);
    box->addLayout(Row({CBOffset, IIOffset}));
    // Connected separately from Changed, so the inputs follow their check boxes even while
    // FSetting holds back OnChange.
    connect(CBZaehler, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
    connect(CBOffset, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
    if (WithCounter) {
        // Built by hand because AddInput would connect it to Changed. That would lead through
        // BuildCode to LoadStep, which would replace the value being typed with the stored one. It
        // still goes into Inputs to get the range message.
        IISchrittweite = new TIntInput(this);
        IISchrittweite->SetMin(-1000);
        IISchrittweite->SetMax(1000);
        Inputs.append(IISchrittweite);
        box->addLayout(Row({Label(QStringLiteral("Aktuelle Schrittweite: "), this), IISchrittweite}));
        LbHinweis = Label(QStringLiteral("Damit sich der Wert des Zählers ändert,\nmuss die Schrittweite ungleich 0 sein!"),
                          this);
        box->addWidget(LbHinweis);
        // The step is no part of the placeholder: editing it only shows or hides the note.
        IISchrittweite->OnChangeValue = [this](TObject*) { LbHinweis->setVisible(IISchrittweite->Value() == 0); };
    }
    box->addStretch();
    SetCode(TCounterCode());
}

// Digits and offset are read even when their boxes are off; MinStellen and OffsetAn tell whether
// they count. Without counter buttons, Zaehler keeps the default of TCounterCode.
TCounterCode TCounterPage::Code() const
{
    TCounterCode code;
    for (int32_t z = 0; z < 4; ++z)
        if (RBZaehler[z] && RBZaehler[z]->isChecked())
            code.Zaehler = z;
    code.Wert = RBStartwert->isChecked() ? TCounterCode::cwStartwert
                : RBEndwert->isChecked() ? TCounterCode::cwEndwert
                                         : TCounterCode::cwAktStand;
    code.MinStellen = CBZaehler->isChecked();
    code.Stellen = IIZaehler->Value();
    code.OffsetAn = CBOffset->isChecked();
    code.Offset = IIOffset->Value();
    return code;
}

void TCounterPage::SetCode(const TCounterCode& Code)
{
    FSetting = true;
    // Zaehler is used directly as an index and must be 0 to 3.
    if (RBZaehler[Code.Zaehler])
        RBZaehler[Code.Zaehler]->setChecked(true);
    (Code.Wert == TCounterCode::cwStartwert ? RBStartwert
     : Code.Wert == TCounterCode::cwEndwert ? RBEndwert
                                            : RBAktStand)
        ->setChecked(true);
    CBZaehler->setChecked(Code.MinStellen);
    IIZaehler->SetValue(Code.Stellen);
    CBOffset->setChecked(Code.OffsetAn);
    IIOffset->SetValue(Code.Offset);
    // Called explicitly because setChecked emits no signal when the state stays the same.
    UpdateEnabled();
    FSetting = false;
}

void TCounterPage::LoadStep()
{
    if (!IISchrittweite)
        return;
    // The counter is read from the radio buttons, so the step shown belongs to the counter now
    // selected. The note is set here as well and does not depend on SetValue reporting a change.
    const int32_t step = AutoTextSchrittweite[Code().Zaehler];
    IISchrittweite->SetValue(step);
    LbHinweis->setVisible(step == 0);
}

void TCounterPage::UpdateEnabled()
{
    IIZaehler->setEnabled(CBZaehler->isChecked());
    IIOffset->setEnabled(CBOffset->isChecked());
}

// ---------------------------------------------------------------------------------------------------------------
// Date

TDatePage::TDatePage(QWidget* Parent, bool WithSource) : TAutoTextPage(Parent)
{
    auto* box = new QVBoxLayout(this);
    // Without a source choice these pointers are not set up, and Code then reports Druckdatum as
    // false.
    if (WithSource) {
        RGDatumQuelle = new QGroupBox(QStringLiteral("Datumsquelle:"), this);
        auto* quelle = new QHBoxLayout(RGDatumQuelle);
        RBTagesdatum = AddRadio(QStringLiteral("Tagesdatum"));
        RBDruckdatum = AddRadio(QStringLiteral("Druckdatum"));
        Exclusive(this, {RBTagesdatum, RBDruckdatum});
        quelle->addWidget(RBTagesdatum);
        quelle->addWidget(RBDruckdatum);
        box->addWidget(RGDatumQuelle);
    }
    RBDatumStandard = AddRadio(QStringLiteral("Standard-Datumsformat"));
    RBDatumFormat = AddRadio(QStringLiteral("Datumsformat wie angegeben:"));
    Exclusive(this, {RBDatumStandard, RBDatumFormat});
    box->addWidget(RBDatumStandard);
    box->addWidget(RBDatumFormat);
    // A widget of its own, so that one setEnabled call covers the whole format block.
    PnDatumFormat = new QWidget(this);
    auto* format = new QVBoxLayout(PnDatumFormat);
    format->setContentsMargins(20, 0, 0, 0);
    auto* werte = new QHBoxLayout;
    for (int32_t i = 0; i < 3; ++i) {
        CBDatumWert[i] = AddCombo(DatumWerte());
        CBDatumWert[i]->setAccessibleName(QStringLiteral("Wert %1").arg(i + 1));
        werte->addWidget(CBDatumWert[i]);
        // Three values need two separators, so the row reads value, separator, value, separator,
        // value.
        if (i < 2) {
            CBDatumTrenner[i] = AddCombo(DatumTrenner());
            CBDatumTrenner[i]->setAccessibleName(QStringLiteral("Trennzeichen %1").arg(i + 1));
            werte->addWidget(CBDatumTrenner[i]);
        }
    }
    werte->addStretch();
    format->addLayout(werte);
    CBTag2stellig = AddCheck(QStringLiteral("Tag immer 2-stellig"));
    CBMonat2stellig = AddCheck(QStringLiteral("Monat immer 2-stellig"));
    CBJahr4stellig = AddCheck(QStringLiteral("Jahr immer 4-stellig"));
    CBMonatKurz = AddCheck(QStringLiteral("Monatsname - kurz"));
    CBMonatLang = AddCheck(QStringLiteral("Monatsname - lang"));
    auto* checks = new QGridLayout;
    checks->addWidget(CBTag2stellig, 0, 0);
    checks->addWidget(CBMonat2stellig, 1, 0);
    checks->addWidget(CBJahr4stellig, 2, 0);
    checks->addWidget(CBMonatKurz, 0, 1);
    checks->addWidget(CBMonatLang, 1, 1);
    format->addLayout(checks);
    // The three month forms exclude each other.
    const QCheckBox* monat[] = {CBMonat2stellig, CBMonatKurz, CBMonatLang};
    for (const QCheckBox* m : monat) {
        connect(m, &QCheckBox::toggled, this, [this, m](bool On) {
            // Switching a box off clears nothing else, so it is possible to have none of the three
            // month forms on.
            if (!On)
                return;
            for (QCheckBox* other : {CBMonat2stellig, CBMonatKurz, CBMonatLang}) {
                if (other != m) {
                    const QSignalBlocker quiet(other);
                    other->setChecked(false);
                }
            }
        });
    }
    IIDatumTage = AddInput(-365, 365);
    IIDatumMonate = AddInput(-120, 120);
    IIDatumJahre = AddInput(-100, 100);
    format->addWidget(OffsetGroup(PnDatumFormat, QStringLiteral("Datum verschieben um..."),
                                  {{Label(QStringLiteral("Tage:"), this), IIDatumTage},
                                   {Label(QStringLiteral("Monate:"), this), IIDatumMonate},
                                   {Label(QStringLiteral("Jahre:"), this), IIDatumJahre}}));
    box->addWidget(PnDatumFormat);
    box->addStretch();
    // Clicks on the standard format arrive here too, as toggled(false) of this button, and disable
    // the panel.
    connect(RBDatumFormat, &QRadioButton::toggled, PnDatumFormat, &QWidget::setEnabled);
    SetCode(TDateCode());
}

TDateCode TDatePage::Code() const
{
    TDateCode code;
    code.Druckdatum = RBDruckdatum && RBDruckdatum->isChecked();
    code.Format = RBDatumFormat->isChecked();
    // The combo index is cast straight to the enum, so the entries of DatumWerte() and
    // DatumTrenner() must stand in the order of their enums. An index of -1, when nothing is
    // selected, becomes value 0.
    for (int32_t i = 0; i < 3; ++i)
        code.Wert[i] = TDatumWert(std::max(0, CBDatumWert[i]->currentIndex()));
    for (int32_t i = 0; i < 2; ++i)
        code.Trenner[i] = TDatumTrenner(std::max(0, CBDatumTrenner[i]->currentIndex()));
    code.Tag2 = CBTag2stellig->isChecked();
    code.Monat2 = CBMonat2stellig->isChecked();
    code.Jahr4 = CBJahr4stellig->isChecked();
    code.MonatKurz = CBMonatKurz->isChecked();
    code.MonatLang = CBMonatLang->isChecked();
    code.Tage = IIDatumTage->Value();
    code.Monate = IIDatumMonate->Value();
    code.Jahre = IIDatumJahre->Value();
    return code;
}

void TDatePage::SetCode(const TDateCode& Code)
{
    FSetting = true;
    // Testing one of the two source buttons is enough, as the constructor creates both or neither.
    if (RBTagesdatum)
        (Code.Druckdatum ? RBDruckdatum : RBTagesdatum)->setChecked(true);
    (Code.Format ? RBDatumFormat : RBDatumStandard)->setChecked(true);
    // Not left to the toggled connection. When the constructor applies a default without Format,
    // RBDatumFormat was off already, no signal comes, and the panel would stay enabled.
    PnDatumFormat->setEnabled(Code.Format);
    for (int32_t i = 0; i < 3; ++i)
        CBDatumWert[i]->setCurrentIndex(Code.Wert[i]);
    for (int32_t i = 0; i < 2; ++i)
        CBDatumTrenner[i]->setCurrentIndex(Code.Trenner[i]);
    CBTag2stellig->setChecked(Code.Tag2);
    CBJahr4stellig->setChecked(Code.Jahr4);
    // Checking one month form clears the other two through the handler from the constructor. With
    // signals blocked, the boxes take the three flags exactly as given, whatever the order.
    for (auto [box, on] : {std::pair{CBMonat2stellig, Code.Monat2}, std::pair{CBMonatKurz, Code.MonatKurz},
                           std::pair{CBMonatLang, Code.MonatLang}}) {
        const QSignalBlocker quiet(box);
        box->setChecked(on);
    }
    IIDatumTage->SetValue(Code.Tage);
    IIDatumMonate->SetValue(Code.Monate);
    IIDatumJahre->SetValue(Code.Jahre);
    FSetting = false;
}

// ---------------------------------------------------------------------------------------------------------------
// Time

TTimePage::TTimePage(QWidget* Parent) : TAutoTextPage(Parent)
{
    auto* box = new QVBoxLayout(this);
    RBZeitStandard = AddRadio(QStringLiteral("Standard-Zeitformat"));
    RBZeitFormat = AddRadio(QStringLiteral("Zeitformat wie angegeben:"));
    Exclusive(this, {RBZeitStandard, RBZeitFormat});
    box->addWidget(RBZeitStandard);
    box->addWidget(RBZeitFormat);
    PnZeitFormat = new QWidget(this);
    auto* format = new QVBoxLayout(PnZeitFormat);
    format->setContentsMargins(20, 0, 0, 0);
    CBZeitTrenner = AddCombo(ZeitTrenner());
    CBZeitTrenner->setAccessibleName(QStringLiteral("Trennzeichen:"));
    format->addLayout(Row({Label(QStringLiteral("Trennzeichen:"), this), CBZeitTrenner}));
    CBStunden2stellig = AddCheck(QStringLiteral("Stunden immer 2-stellig"));
    CBMinuten2stellig = AddCheck(QStringLiteral("Minuten immer 2-stellig"));
    CBSekundenAnzeigen = AddCheck(QStringLiteral("Sekunden anzeigen"));
    CBSekunden2stellig = AddCheck(QStringLiteral("... immer 2-stellig"));
    auto* checks = new QGridLayout;
    checks->addWidget(CBStunden2stellig, 0, 0);
    checks->addWidget(CBMinuten2stellig, 1, 0);
    checks->addWidget(CBSekundenAnzeigen, 2, 0);
    checks->addWidget(CBSekunden2stellig, 2, 1);
    format->addLayout(checks);
    IIStunden = AddInput(-23, 23);
    IIMinuten = AddInput(-120, 120);
    IISekunden = AddInput(-120, 120);
    LbSekunden = Label(QStringLiteral("Sekunden:"), this);
    format->addWidget(OffsetGroup(PnZeitFormat, QStringLiteral("Uhrzeit verschieben um..."),
                                  {{Label(QStringLiteral("Stunden:"), this), IIStunden},
                                   {Label(QStringLiteral("Minuten:"), this), IIMinuten},
                                   {LbSekunden, IISekunden}}));
    box->addWidget(PnZeitFormat);
    box->addStretch();
    // The panel must be switched first, since UpdateSeconds reads its enabled state.
    connect(RBZeitFormat, &QRadioButton::toggled, this, [this](bool On) {
        PnZeitFormat->setEnabled(On);
        UpdateSeconds();
    });
    connect(CBSekundenAnzeigen, &QCheckBox::toggled, this, [this] { UpdateSeconds(); });
    SetCode(TTimeCode());
}

// The seconds controls depend on two conditions: the format panel is enabled and seconds are
// shown. With the panel on and "Sekunden anzeigen" off, the two-digit box, the label and the
// offset are grey while hours and minutes remain usable.
void TTimePage::UpdateSeconds()
{
    const bool on = PnZeitFormat->isEnabled() && CBSekundenAnzeigen->isChecked();
    // The casts give the list one common element type, which the compiler cannot deduce from three
    // different widget classes.
    for (QWidget* w : {static_cast<QWidget*>(CBSekunden2stellig), static_cast<QWidget*>(LbSekunden),
                       static_cast<QWidget*>(IISekunden)})
        w->setEnabled(on);
}

// The seconds fields are read even when greyed out; SekundenAnzeigen carries the decision, and the
// entries survive switching it off and on again.
TTimeCode TTimePage::Code() const
{
    TTimeCode code;
    code.Format = RBZeitFormat->isChecked();
    code.Trenner = TZeitTrenner(std::max(0, CBZeitTrenner->currentIndex()));
    code.Stunden2 = CBStunden2stellig->isChecked();
    code.Minuten2 = CBMinuten2stellig->isChecked();
    code.SekundenAnzeigen = CBSekundenAnzeigen->isChecked();
    code.Sekunden2 = CBSekunden2stellig->isChecked();
    code.Stunden = IIStunden->Value();
    code.Minuten = IIMinuten->Value();
    code.Sekunden = IISekunden->Value();
    return code;
}

void TTimePage::SetCode(const TTimeCode& Code)
{
    FSetting = true;
    (Code.Format ? RBZeitFormat : RBZeitStandard)->setChecked(true);
    // Has to come before UpdateSeconds at the end, which would otherwise work with the previous
    // state of the panel.
    PnZeitFormat->setEnabled(Code.Format);
    CBZeitTrenner->setCurrentIndex(Code.Trenner);
    CBStunden2stellig->setChecked(Code.Stunden2);
    CBMinuten2stellig->setChecked(Code.Minuten2);
    CBSekundenAnzeigen->setChecked(Code.SekundenAnzeigen);
    CBSekunden2stellig->setChecked(Code.Sekunden2);
    IIStunden->SetValue(Code.Stunden);
    IIMinuten->SetValue(Code.Minuten);
    IISekunden->SetValue(Code.Sekunden);
    UpdateSeconds();
    FSetting = false;
}

// ---------------------------------------------------------------------------------------------------------------
// Calendar week

TWeekPage::TWeekPage(QWidget* Parent, bool WithSource) : TAutoTextPage(Parent)
{
    auto* box = new QVBoxLayout(this);
    if (WithSource) {
        RGWocheQuelle = new QGroupBox(QStringLiteral("Datumsquelle:"), this);
        auto* quelle = new QHBoxLayout(RGWocheQuelle);
        RBTagesdatum = AddRadio(QStringLiteral("Tagesdatum"));
        RBDruckdatum = AddRadio(QStringLiteral("Druckdatum"));
        Exclusive(this, {RBTagesdatum, RBDruckdatum});
        quelle->addWidget(RBTagesdatum);
        quelle->addWidget(RBDruckdatum);
        box->addWidget(RGWocheQuelle);
    }
    RBWocheStandard = AddRadio(QStringLiteral("Standardformat"));
    RBWocheFormat = AddRadio(QStringLiteral("Format wie angegeben:"));
    Exclusive(this, {RBWocheStandard, RBWocheFormat});
    box->addWidget(RBWocheStandard);
    box->addWidget(RBWocheFormat);
    PnWocheFormat = new QWidget(this);
    auto* format = new QVBoxLayout(PnWocheFormat);
    format->setContentsMargins(20, 0, 0, 0);
    // Built like the date page, but with two values and one separator between them. Both values
    // offer the same entries.
    CBWocheWert[0] = AddCombo(WocheWerte());
    CBWocheTrenner = AddCombo(WocheTrenner());
    CBWocheWert[1] = AddCombo(WocheWerte());
    CBWocheWert[0]->setAccessibleName(QStringLiteral("Wert 1"));
    CBWocheWert[1]->setAccessibleName(QStringLiteral("Wert 2"));
    CBWocheTrenner->setAccessibleName(QStringLiteral("Trennzeichen"));
    format->addLayout(Row({CBWocheWert[0], CBWocheTrenner, CBWocheWert[1]}));
    CBWWoche2stellig = AddCheck(QStringLiteral("Woche immer 2-stellig"));
    CBWJahr4stellig = AddCheck(QStringLiteral("Jahr immer 4-stellig"));
    format->addWidget(CBWWoche2stellig);
    format->addWidget(CBWJahr4stellig);
    IIWocheWochen = AddInput(-365, 365);
    IIWocheJahre = AddInput(-100, 100);
    format->addWidget(OffsetGroup(PnWocheFormat, QStringLiteral("Datum verschieben um..."),
                                  {{Label(QStringLiteral("Wochen:"), this), IIWocheWochen},
                                   {Label(QStringLiteral("Jahre:"), this), IIWocheJahre}}));
    box->addWidget(PnWocheFormat);
    box->addStretch();
    connect(RBWocheFormat, &QRadioButton::toggled, PnWocheFormat, &QWidget::setEnabled);
    SetCode(TWeekCode());
}

// Follows the same rules as the date page: no source buttons means Druckdatum is false, and a
// combo without a selection counts as its first entry, so WocheWerte() and WocheTrenner() must
// match their enums in order.
TWeekCode TWeekPage::Code() const
{
    TWeekCode code;
    code.Druckdatum = RBDruckdatum && RBDruckdatum->isChecked();
    code.Format = RBWocheFormat->isChecked();
    for (int32_t i = 0; i < 2; ++i)
        code.Wert[i] = TWocheWert(std::max(0, CBWocheWert[i]->currentIndex()));
    code.Trenner = TWocheTrenner(std::max(0, CBWocheTrenner->currentIndex()));
    code.Woche2 = CBWWoche2stellig->isChecked();
    code.Jahr4 = CBWJahr4stellig->isChecked();
    code.Wochen = IIWocheWochen->Value();
    code.Jahre = IIWocheJahre->Value();
    return code;
}

void TWeekPage::SetCode(const TWeekCode& Code)
{
    FSetting = true;
    if (RBTagesdatum)
        (Code.Druckdatum ? RBDruckdatum : RBTagesdatum)->setChecked(true);
    (Code.Format ? RBWocheFormat : RBWocheStandard)->setChecked(true);
    // Set directly for the same reason as on the date page: a radio button that already has the
    // wanted state emits no signal.
    PnWocheFormat->setEnabled(Code.Format);
    for (int32_t i = 0; i < 2; ++i)
        CBWocheWert[i]->setCurrentIndex(Code.Wert[i]);
    CBWocheTrenner->setCurrentIndex(Code.Trenner);
    CBWWoche2stellig->setChecked(Code.Woche2);
    CBWJahr4stellig->setChecked(Code.Jahr4);
    IIWocheWochen->SetValue(Code.Wochen);
    IIWocheJahre->SetValue(Code.Jahre);
    FSetting = false;
}

// ---------------------------------------------------------------------------------------------------------------
// Random number

TRandomPage::TRandomPage(QWidget* Parent) : TAutoTextPage(Parent)
{
    auto* box = new QVBoxLayout(this);
    IIZufall = AddInput(1, 9);
    box->addLayout(Row({Label(QStringLiteral("Die Zufallszahl hat max."), this), IIZufall,
                        Label(QStringLiteral("Stellen"), this)}));
    CBZufallNullen = AddCheck(QStringLiteral("Eventuell der Zahl Nullen voranstellen"));
    box->addWidget(CBZufallNullen);
    box->addStretch();
    // The inputs have limits but no value yet, so applying a default code gives the controls a
    // defined start.
    SetCode(TRandomCode());
}

TRandomCode TRandomPage::Code() const
{
    TRandomCode code;
    code.Stellen = IIZufall->Value();
    code.Nullen = CBZufallNullen->isChecked();
    return code;
}

// Both controls change under FSetting, so a caller that wants the new placeholder shown has to
// rebuild it itself, as TDlgAutoText::Prepare does.
void TRandomPage::SetCode(const TRandomCode& Code)
{
    FSetting = true;
    IIZufall->SetValue(Code.Stellen);
    CBZufallNullen->setChecked(Code.Nullen);
    FSetting = false;
}

// A plain widget without change reporting. The owner connects the input and adds it to its own
// Inputs list, as TVariablePage does.
TDecimalsRow::TDecimalsRow(QWidget* Parent) : QWidget(Parent)
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    IIVarKommaStellen = new TIntInput(this);
    IIVarKommaStellen->SetMin(-1);
    IIVarKommaStellen->SetMax(8);
    IIVarKommaStellen->SetValue(-1);
    box->addLayout(Row({Label(QStringLiteral("Nachkommastelle bei einer eventuellen Zahl: "), this),
                        IIVarKommaStellen}));
    box->addWidget(Label(QStringLiteral("(-1 = nur notwendige Nachkommastellen)"), this));
}

// ---------------------------------------------------------------------------------------------------------------
// Text part

TCharSelectionPanel::TCharSelectionPanel(QWidget* Parent, bool WithSingle) : TAutoTextPage(Parent)
{
    auto* box = new QVBoxLayout(this);
    // Places a radio button with an indented widget below it and returns that widget and its row.
    // The widget is what UpdatePanels later enables or disables as a whole.
    auto panel = [this, box](QRadioButton* Choice) {
        box->addWidget(Choice);
        auto* pn = new QWidget(this);
        auto* row = new QHBoxLayout(pn);
        row->setContentsMargins(20, 0, 0, 0);
        box->addWidget(pn);
        return std::pair{pn, row};
    };
    // Links and Rechts are references to members, so one helper fills whichever pair it is given.
    // Each pair gets its own group and can be set independently of the others.
    auto direction = [this](QHBoxLayout* Row, QRadioButton*& Links, QRadioButton*& Rechts) {
        Links = AddRadio(QStringLiteral("von links"));
        Rechts = AddRadio(QStringLiteral("von rechts"));
        Exclusive(this, {Links, Rechts});
        // This already reaches Changed, but OnChange is assigned after construction, so nothing is
        // reported.
        Links->setChecked(true);
        Row->addWidget(Links);
        Row->addWidget(Rechts);
    };
    // When the single character choice is left out, its button, panel and input are not created,
    // and the code below tests for that.
    if (WithSingle) {
        RBEinzelZeichen = AddRadio(QStringLiteral("Einzelnes Zeichen:"));
        QHBoxLayout* row = nullptr;
        std::tie(PnEinzelZeichen, row) = panel(RBEinzelZeichen);
        IIEZPosition = AddInput(1, 999);
        row->addWidget(Label(QStringLiteral("Position:"), PnEinzelZeichen));
        row->addWidget(IIEZPosition);
        direction(row, RBEZLinks, RBEZRechts);
        row->addStretch();
    }
    RBVonBisZeichen = AddRadio(QStringLiteral("Von - Bis Zeichen:"));
    QHBoxLayout* vonBis = nullptr;
    std::tie(PnVonBisZeichen, vonBis) = panel(RBVonBisZeichen);
    IIVBVonPosition = AddInput(1, 999);
    // The end position and the character count accept 0, while the start positions begin at 1.
    IIVBBisPosition = AddInput(0, 999);
    vonBis->addWidget(Label(QStringLiteral("Von:"), PnVonBisZeichen));
    vonBis->addWidget(IIVBVonPosition);
    direction(vonBis, RBVBLinks, RBVBRechts);
    vonBis->addWidget(Label(QStringLiteral("bis:"), PnVonBisZeichen));
    vonBis->addWidget(IIVBBisPosition);
    vonBis->addStretch();
    RBVonXZeichen = AddRadio(QStringLiteral("Von Zeichen, X Zeichen:"));
    QHBoxLayout* vonX = nullptr;
    std::tie(PnVonXZeichen, vonX) = panel(RBVonXZeichen);
    IIVXVonPosition = AddInput(1, 999);
    IIVXZeichen = AddInput(0, 999);
    vonX->addWidget(Label(QStringLiteral("Von:"), PnVonXZeichen));
    vonX->addWidget(IIVXVonPosition);
    direction(vonX, RBVXVonLinks, RBVXVonRechts);
    vonX->addWidget(IIVXZeichen);
    vonX->addWidget(Label(QStringLiteral("Zeichen"), PnVonXZeichen));
    direction(vonX, RBVXZchnLinks, RBVXZchnRechts);
    vonX->addStretch();
    if (RBEinzelZeichen)
        Exclusive(this, {RBEinzelZeichen, RBVonBisZeichen, RBVonXZeichen});
    else
        Exclusive(this, {RBVonBisZeichen, RBVonXZeichen});
    RBVonBisZeichen->setChecked(true);
    // Passes on the last value given to UpdatePanels, so changing the kind does not enable a panel
    // while the whole selection is switched off.
    for (QRadioButton* b : {RBEinzelZeichen, RBVonBisZeichen, RBVonXZeichen})
        if (b)
            connect(b, &QRadioButton::toggled, this, [this] { UpdatePanels(FActive); });
    for (TIntInput* i : {IIEZPosition, IIVBVonPosition, IIVBBisPosition, IIVXVonPosition, IIVXZeichen})
        if (i)
            i->SetValue(1);
    UpdatePanels(true);
}

// A panel is usable when the selection as a whole is active and its own kind is chosen. With
// Active false the panels are all grey, but the chosen kind stays marked and takes effect again
// when Active returns to true.
void TCharSelectionPanel::UpdatePanels(bool Active)
{
    FActive = Active;
    if (PnEinzelZeichen)
        PnEinzelZeichen->setEnabled(Active && RBEinzelZeichen->isChecked());
    PnVonBisZeichen->setEnabled(Active && RBVonBisZeichen->isChecked());
    PnVonXZeichen->setEnabled(Active && RBVonXZeichen->isChecked());
}

// The kind decides which direction pair is read. The position texts and ZeichenRechts are copied
// for the other kinds as well, so entries in unused panels are not lost.
TCharSelection TCharSelectionPanel::Selection() const
{
    TCharSelection s;
    if (RBEinzelZeichen && RBEinzelZeichen->isChecked()) {
        s.Art = TCharSelection::csEinzeln;
        s.VonRechts = RBEZRechts->isChecked();
    } else if (RBVonXZeichen->isChecked()) {
        s.Art = TCharSelection::csVonX;
        s.VonRechts = RBVXVonRechts->isChecked();
    } else {
        s.Art = TCharSelection::csVonBis;
        s.VonRechts = RBVBRechts->isChecked();
    }
    s.ZeichenRechts = RBVXZchnRechts->isChecked();
    if (IIEZPosition)
        s.Position = InputText(IIEZPosition);
    s.Von = InputText(IIVBVonPosition);
    s.Bis = InputText(IIVBBisPosition);
    s.Start = InputText(IIVXVonPosition);
    s.Anzahl = InputText(IIVXZeichen);
    return s;
}

void TCharSelectionPanel::SetSelection(const TCharSelection& Selection)
{
    FSetting = true;
    // Only the chosen kind takes the direction; the other panels keep theirs.
    switch (Selection.Art) {
    case TCharSelection::csEinzeln:
        // Without the single character choice this kind cannot be shown, and the current choice
        // stays as it is.
        if (RBEinzelZeichen) {
            RBEinzelZeichen->setChecked(true);
            (Selection.VonRechts ? RBEZRechts : RBEZLinks)->setChecked(true);
        }
        break;
    case TCharSelection::csVonBis:
        RBVonBisZeichen->setChecked(true);
        (Selection.VonRechts ? RBVBRechts : RBVBLinks)->setChecked(true);
        break;
    case TCharSelection::csVonX:
        RBVonXZeichen->setChecked(true);
        (Selection.VonRechts ? RBVXVonRechts : RBVXVonLinks)->setChecked(true);
        (Selection.ZeichenRechts ? RBVXZchnRechts : RBVXZchnLinks)->setChecked(true);
        break;
    }
    if (IIEZPosition)
        IIEZPosition->SetText(Selection.Position);
    // SetText takes the strings as they are, the counterpart of InputText in Selection.
    IIVBVonPosition->SetText(Selection.Von);
    IIVBBisPosition->SetText(Selection.Bis);
    IIVXVonPosition->SetText(Selection.Start);
    IIVXZeichen->SetText(Selection.Anzahl);
    UpdatePanels(FActive);
    FSetting = false;
}

// ---------------------------------------------------------------------------------------------------------------
// Variable

TVariablePage::TVariablePage(QWidget* Parent) : TAutoTextPage(Parent)
{
    auto* box = new QVBoxLayout(this);
    CBVarName = new QComboBox(this);
    // The name can be typed freely, so it need not be among the listed variables.
    CBVarName->setEditable(true);
    CBVarName->setInsertPolicy(QComboBox::InsertAlphabetically);
    CBVarName->setAccessibleName(QStringLiteral("Variable:"));
    CBVarName->setMinimumWidth(180);
    // Goes to Changed and not to InstructionChanged: the name is separate from the instruction, so
    // renaming keeps the stored instruction text.
    connect(CBVarName, &QComboBox::currentTextChanged, this, [this] { Changed(); });
    box->addLayout(Row({Label(QStringLiteral("Variable:"), this), CBVarName}));
    CPVarTextTeil = new TKalCheckPanel(this);
    CPVarTextTeil->SetCaption(QStringLiteral("Textteil:"));
    auto* teilBox = new QVBoxLayout(CPVarTextTeil);
    teilBox->setContentsMargins(8, 22, 8, 8);
    Teil = new TCharSelectionPanel(CPVarTextTeil, false);
    teilBox->addWidget(Teil);
    box->addWidget(CPVarTextTeil);
    auto* komma = new TDecimalsRow(this);
    IIVarKommaStellen = komma->IIVarKommaStellen;
    // TDlgAutoText walks through this list once, right after creating the pages, so the nested
    // inputs must be in it by the end of this constructor. Teil has filled its own list by now.
    Inputs.append(IIVarKommaStellen);
    Inputs.append(Teil->Inputs);
    box->addWidget(komma);
    box->addStretch();
    // The check box of the frame switches the character selection on or off and is itself part of
    // the instruction, so a rebuild follows.
    CPVarTextTeil->OnChecked = [this](TObject*) {
        Teil->UpdatePanels(CPVarTextTeil->Checked());
        InstructionChanged();
    };
    Teil->OnChange = [this](TObject*) { InstructionChanged(); };
    IIVarKommaStellen->OnChangeValue = [this](TObject*) { InstructionChanged(); };
    // The panel's own constructor leaves it active, while the text part starts switched off here.
    Teil->UpdatePanels(false);
}

void TVariablePage::InstructionChanged()
{
    // SetCode sets controls that lead here. Without this test the instruction would be rebuilt
    // from half-set controls.
    if (FSetting)
        return;
    TVariableCode code = Code();
    code.BuildInstruction();
    // Stored before Changed, because the dialog answers by calling Code, which returns this text
    // and does not build it again.
    FAnweisung = code.Anweisung;
    Changed();
}

// Anweisung is the stored text and not one derived from the controls. An instruction read from a
// placeholder therefore stays word for word until the text part or the decimals are edited.
TVariableCode TVariablePage::Code() const
{
    TVariableCode code;
    code.Name = CBVarName->currentText();
    code.TextTeil = CPVarTextTeil->Checked();
    code.Teil = Teil->Selection();
    code.KommaStellen = InputText(IIVarKommaStellen);
    code.Anweisung = FAnweisung;
    return code;
}

void TVariablePage::SetCode(const TVariableCode& Code)
{
    FSetting = true;
    // findText gives -1 for a name that is not in the list, which clears the selection.
    // setEditText then puts the name in, so a placeholder for an unlisted variable is still shown.
    CBVarName->setCurrentIndex(CBVarName->findText(Code.Name));
    CBVarName->setEditText(Code.Name);
    CPVarTextTeil->SetChecked(Code.TextTeil);
    Teil->SetSelection(Code.Teil);
    // Done here explicitly, so the panel matches the flag even if SetChecked leaves the state
    // unchanged.
    Teil->UpdatePanels(Code.TextTeil);
    IIVarKommaStellen->SetText(Code.KommaStellen);
    // Taken over as given, after the controls have been set, so it is the original instruction
    // that Code returns next.
    FAnweisung = Code.Anweisung;
    FSetting = false;
}
