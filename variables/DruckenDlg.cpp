// The print dialog.
#include "variables/DruckenDlg.h"

#include "drawing/gdiplus/Makers.h"
#include "platform/rtl/SysUtils.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/PrinterList.h"
#include "ui/controls/buttons/CommandImages.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/ColorDlg.h"
#include "variables/AutoText.h"
#include "variables/Seriendruck.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

// Asks what to print, either a number of equal labels or a range of mail-merge records, together
// with copies, cutting aids and four counters. The constructor builds the form, fills it while
// FFilling mutes the change handlers, and then brings enabled states, record range and counts into
// line. Later changes of kind, range or number end in UpdateCounts, which keeps PrintCount, the
// sentence about sheets and the start button in step. On acceptance the counters are checked
// first, and then StoreResults writes the choices to the program-wide variables from which they
// are read back the next time. PrintCount is the exception: it changes while the dialog is open,
// even if the user cancels.
int32_t PrintLabelsWanted = 1;
// Labels or records chosen, before multiplication by the copies.
int32_t PrintCount = 0;
// First and last record are 0-based positions in the filtered list, both included; 0 and -1
// together mean an empty range.
int32_t PrintFirstRecord = 0;
int32_t PrintLastRecord = -1;
bool PrintCutMarks = false;
bool PrintCutLines = false;
// In tenths of a millimetre, so 2 is a line of 0.2 mm.
float PrintCutLineWidth = 2;
uint32_t PrintCutLineColor = 0xFF000000;

// Works out labels, sheets and the unused rest of the last sheet. 10 records with 3 copies on
// sheets of 8 give 30 labels, 3.75 sheets as text, and 4 sheets of paper with 2 labels left empty,
// which the hint reports.
TDruckZahlen CalcDruckZahlen(int32_t Count, int32_t Copies, int32_t PerSheet)
{
    TDruckZahlen out;
    const int64_t total = int64_t(Copies) * Count;
    // Clamps the shown number alone; the sheet calculation below goes on with the 64-bit total.
    out.Etiketten = int32_t(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
    // Leaves before the divisions, as PerSheet may be 0.
    if (Count < 1 || PerSheet < 1) {
        out.Blaetter = QStringLiteral("0");
        return out;
    }
    const int64_t sheets = total / PerSheet + (total % PerSheet > 0 ? 1 : 0);
    const int64_t empty = sheets * PerSheet - total;
    if (empty >= 1) {
        out.HinweisSichtbar = true;
        const QString pattern = QStringLiteral("Auf dem letzten Etikettenblatt bleib%1 %2 Etikett%3 unbedruckt!");
        // The three gaps hold the verb ending, the number and the noun ending: "bleibt ein
        // Etikett" for one, "bleiben 2 Etiketten" for two.
        out.Hinweis = empty == 1 ? pattern.arg(QStringLiteral("t"), QStringLiteral("ein"), QString())
                                 : pattern.arg(QStringLiteral("en"), QString::number(empty), QStringLiteral("en"));
    }
    out.Blaetter = FormatFloat(QStringLiteral("0.00"), double(total) / PerSheet);
    return out;
}

QString DruckZahlenSatz(const TDruckZahlen& Zahlen)
{
    // Decides on the formatted text, not on the value, so the noun fits what the user reads: 998
    // labels on sheets of 1000 round to 1,00 and also take the singular.
    const bool einBlatt = Zahlen.Blaetter == QLatin1String("1") || Zahlen.Blaetter == QLatin1String("1,00");
    return QStringLiteral("Es %1 %2 bedruckt, das entspricht (ca.) %3 %4.")
        .arg(Zahlen.Etiketten == 1 ? QStringLiteral("wird") : QStringLiteral("werden"),
             CountNoun(Zahlen.Etiketten, QStringLiteral("Etikett"), QStringLiteral("Etiketten")), Zahlen.Blaetter,
             einBlatt ? QStringLiteral("Blatt") : QStringLiteral("Blättern"));
}

// Fills up the started sheet, or adds a whole one when the number already fits. With 24 per sheet
// 1 becomes 24, 24 becomes 48 and 30 becomes 48.
int32_t AddDruckBlatt(int32_t Wanted, int32_t PerSheet)
{
    // Without a usable sheet size the number stays, which also avoids a remainder by zero.
    if (PerSheet < 1)
        return Wanted;
    const int32_t rest = Wanted % PerSheet;
    const int64_t value = rest <= 0 ? int64_t(Wanted) + PerSheet : int64_t(Wanted) + PerSheet - rest;
    // The cap equals the upper limit of IIKopien, so the result fits the field it is written to.
    return int32_t(std::min<int64_t>(value, 1000000));
}

// Tells whether the counter can take at least one step without passing its end. From 1 to 10 a
// step of 3 gives 4 and is fine; a step of -1 gives 0 and a step of 20 gives 21, and both fail.
// Equal start and end fail with any step other than 0.
bool ZaehlerBewegtSich(int32_t S, int32_t E, int32_t K)
{
    // A step of 0 and a counter without an end raise no question.
    if (K == 0 || E == AutoTextKeinEnde)
        return true;
    // 64 bits keep the sum from overflowing near the limits of int32_t.
    const int64_t next = int64_t(S) + K;
    return (K > 0 && next <= E) || (K < 0 && next >= E);
}

namespace {

// Turns the counter index 0 to 3 into A to D.
QString Letter(int I) { return QString(QChar('A' + I)); }

TIntInput* MakeIntInput(QWidget* Parent, int32_t Min, int32_t Max, bool Thousands)
{
    auto* input = new TIntInput(Parent);
    input->SetMin(Min);
    input->SetMax(Max);
    input->SetThousands(Thousands);
    return input;
}

} // namespace

TDlgDrucken::TDlgDrucken(TDruckLayoutInfo& Layout, bool Seriendruck, QWidget* Parent)
    : QDialog(Parent), FLayout(Layout)
{
    setWindowTitle(QStringLiteral("Drucken ..."));
    BuildForm();
    // Handlers set off by the filling would otherwise count and adjust with half-filled fields.
    FFilling = true;
    TxtDrucker->SetPrinterName(FLayout.PrinterName ? FLayout.PrinterName() : QString());
    // The number of labels per sheet has to be current before UpdateCounts below works out the
    // sheets.
    if (FLayout.UpdateDruckEtiketten)
        FLayout.DruckEtiketten = FLayout.UpdateDruckEtiketten();
    IIKopien->ApplyValue(PrintLabelsWanted);
    RBSeriendruck->setEnabled(Seriendruck);
    // Mail merge is preselected when the layout asks for it and the caller allows it; otherwise
    // equal content is chosen. The filtered records are fetched here because FitRange further down
    // reads their number.
    if (FLayout.DruckArt == daSeriendruck && Seriendruck) {
        SeriendruckInfo().GetFilteredRecords();
        RBSeriendruck->setChecked(true);
    } else {
        RBGleich->setChecked(true);
    }
    RBSDAlles->setChecked(true);
    for (int i = 0; i < 4; ++i) {
        IIStartwert[i]->ApplyValue(AutoTextStartWert[i]);
        IIEndwert[i]->ApplyValue(AutoTextEndWert[i]);
        IISchrittweite[i]->ApplyValue(AutoTextSchrittweite[i]);
        IIAktZaehler[i]->ApplyValue(AutoTextAktStand[i]);
        CBSpeichern[i]->setChecked(AutoTextWertSpeichern[i]);
    }
    BtnSchnittM->setChecked(FLayout.DruSchnittMarken);
    // The two buttons exclude each other, so marks win when the layout has both set.
    BtnSchnittL->setChecked(FLayout.DruSchnittLinien && !FLayout.DruSchnittMarken);
    // The layout holds tenths of a millimetre, the field shows millimetres: 2 becomes 0.2.
    FIDicke->ApplyValue(FLayout.DruLinienDicke / 10.0);
    SetFarbe(FLayout.DruLinienFarbe);
    IIAnzKopien->ApplyValue(FLayout.AnzKopien);
    // Has to be cleared before the calls below, because KindChanged returns at once while it is
    // set. UpdateCounts comes last since FitRange may have changed the record range without a
    // recount.
    FFilling = false;
    KindChanged();
    CutChanged(nullptr);
    FitRange();
    UpdateCounts();
}

// Creates and connects the widgets; the values come from the constructor afterwards. It has to run
// first, as the filling uses the pointers set here.
void TDlgDrucken::BuildForm()
{
    auto* main = new QVBoxLayout(this);
    // Narrow margins above and below: the window fits a small screen with title bar and panel.
    main->setContentsMargins(9, 6, 9, 6);

    auto* printerRow = new QHBoxLayout;
    printerRow->addWidget(new QLabel(QStringLiteral("Der Druck erfolgt auf: "), this));
    TxtDrucker = new TPrinterNameLabel(this);
    printerRow->addWidget(TxtDrucker, 1);
    BtnDrucker = new QToolButton(this);
    BtnDrucker->setText(QStringLiteral("..."));
    BtnDrucker->setToolTip(QStringLiteral("Drucker auswählen"));
    printerRow->addWidget(BtnDrucker);
    main->addLayout(printerRow);

    auto* content = new QGridLayout;
    RBGleich = new QRadioButton(QStringLiteral("Gleicher Inhalt: "), this);
    content->addWidget(RBGleich, 0, 0, Qt::AlignLeft);
    PnGleich = new QWidget(this);
    auto* gleich = new QHBoxLayout(PnGleich);
    gleich->setContentsMargins(0, 0, 0, 0);
    gleich->addWidget(new QLabel(QStringLiteral("Anzahl der gewünschten Etiketten:"), PnGleich));
    IIKopien = MakeIntInput(PnGleich, 1, 1000000, false);
    gleich->addWidget(IIKopien);
    BtnAddBlatt = new QToolButton(PnGleich);
    BtnAddBlatt->setText(QStringLiteral("+"));
    BtnAddBlatt->setToolTip(QStringLiteral("Erhöht den Wert auf bzw. um\ndie Anzahl der Etiketten pro Blatt "));
    gleich->addWidget(BtnAddBlatt);
    content->addWidget(PnGleich, 0, 1);

    RBSeriendruck = new QRadioButton(QStringLiteral("Seriendruck:"), this);
    content->addWidget(RBSeriendruck, 1, 0, Qt::AlignLeft | Qt::AlignTop);
    PnSeriendruck = new QWidget(this);
    auto* serien = new QGridLayout(PnSeriendruck);
    serien->setContentsMargins(0, 0, 0, 0);
    RBSDAlles = new QRadioButton(QStringLiteral("Alle (gefilterten) Datensätze verwenden"), PnSeriendruck);
    RBSDVonBis =
        new QRadioButton(QStringLiteral("Nur die folgenden, ggf. gefil-\nterten Datensätze verwenden:"), PnSeriendruck);
    serien->addWidget(RBSDAlles, 0, 0, 1, 2);
    serien->addWidget(RBSDVonBis, 1, 0);
    // A panel of its own lets KindChanged switch both range fields and their captions together.
    PnSDVonBis = new QWidget(PnSeriendruck);
    auto* range = new QHBoxLayout(PnSDVonBis);
    range->setContentsMargins(0, 0, 0, 0);
    range->addWidget(new QLabel(QStringLiteral("Von:"), PnSDVonBis));
    // The limits of 0 are placeholders until FitRange sets them from the number of filtered
    // records.
    IISDVonSatz = MakeIntInput(PnSDVonBis, 0, 0, false);
    IISDVonSatz->SetAutoRange(true);
    range->addWidget(IISDVonSatz);
    range->addWidget(new QLabel(QStringLiteral("bis:"), PnSDVonBis));
    IISDBisSatz = MakeIntInput(PnSDVonBis, 0, 0, false);
    IISDBisSatz->SetAutoRange(true);
    range->addWidget(IISDBisSatz);
    serien->addWidget(PnSDVonBis, 1, 1);
    // Each pair is a group of its own: Qt's automatic exclusivity spans nested panels, so the choice of
    // records would otherwise take back the choice of the mail merge.
    auto* kinds = new QButtonGroup(this);
    kinds->addButton(RBGleich);
    kinds->addButton(RBSeriendruck);
    auto* records = new QButtonGroup(this);
    records->addButton(RBSDAlles);
    records->addButton(RBSDVonBis);
    BtnSROptionen = new QPushButton(QStringLiteral("Optionen ..."), PnSeriendruck);
    serien->addWidget(BtnSROptionen, 0, 2);
    content->addWidget(PnSeriendruck, 1, 1);
    // Spare width goes to the settings, so the two kinds keep the size of their captions and a click on
    // either caption lands on it.
    content->setColumnStretch(1, 1);
    main->addLayout(content);

    auto* copies = new QHBoxLayout;
    copies->addWidget(new QLabel(QStringLiteral("Angegebene Anzahl von inhaltsgleichen Etiketten: "), this));
    IIAnzKopien = MakeIntInput(this, 1, 1000, false);
    copies->addWidget(IIAnzKopien);
    copies->addStretch();
    main->addLayout(copies);

    TxtAnzahlen = new QLabel(this);
    main->addWidget(TxtAnzahlen);
    FLHinweis = new QLabel(this);
    FLHinweis->setStyleSheet(QStringLiteral("color: rgb(255, 128, 0);"));
    FLHinweis->hide();
    main->addWidget(FLHinweis);

    auto* options = new QHBoxLayout;
    auto* cut = new QGroupBox(QStringLiteral("Druckoptionen:"), this);
    auto* cutLayout = new QGridLayout(cut);
    // Runs before the lambda below looks up icons by their theme names.
    EnsureIconTheme();
    const auto cutToggle = [cut](const char* Icon, const QString& Caption) {
        auto* b = new QToolButton(cut);
        b->setCheckable(true);
        b->setIcon(QIcon::fromTheme(QString::fromLatin1(Icon)));
        b->setIconSize(QSize(22, 22));
        // The button shows a picture and no text, so assistive tools need the caption from here.
        b->setAccessibleName(Caption);
        return b;
    };
    BtnSchnittM = cutToggle("tagora-cut-marks", QStringLiteral("Schnittmarken"));
    LbSchnittM = new QLabel(QStringLiteral("Schnittmarken"), cut);
    BtnSchnittL = cutToggle("tagora-cut-lines", QStringLiteral("Schnittlinien"));
    LbSchnittL = new QLabel(QStringLiteral("Schnittlinien"), cut);
    cutLayout->addWidget(BtnSchnittM, 0, 0);
    cutLayout->addWidget(LbSchnittM, 0, 1);
    cutLayout->addWidget(BtnSchnittL, 1, 0);
    cutLayout->addWidget(LbSchnittL, 1, 1);
    options->addWidget(cut);
    GBLinien = new QGroupBox(QStringLiteral("Linien:"), this);
    auto* lines = new QGridLayout(GBLinien);
    lines->addWidget(new QLabel(QStringLiteral("Dicke:"), GBLinien), 0, 0);
    FIDicke = new TFloatInput(GBLinien);
    // From 0.1 to 2.0 mm, which is stored as 1 to 20 tenths.
    FIDicke->SetMin(0.1);
    FIDicke->SetMax(2.0);
    FIDicke->SetIncrement(0.1);
    FIDicke->SetPrecision(1);
    lines->addWidget(FIDicke, 0, 1);
    lines->addWidget(new QLabel(QStringLiteral("mm"), GBLinien), 0, 2);
    lines->addWidget(new QLabel(QStringLiteral("Farbe:"), GBLinien), 1, 0);
    CBFarbe = new QToolButton(GBLinien);
    lines->addWidget(CBFarbe, 1, 1);
    options->addWidget(GBLinien);
    main->addLayout(options);

    auto* counters = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        GBZaehler[i] = new QGroupBox(QStringLiteral("Zähler %1 (aktuelle Werte):").arg(Letter(i)), this);
        auto* g = new QGridLayout(GBZaehler[i]);
        g->addWidget(new QLabel(QStringLiteral("Startwert:"), GBZaehler[i]), 0, 0);
        IIStartwert[i] = MakeIntInput(GBZaehler[i], 0, 100000, true);
        g->addWidget(IIStartwert[i], 0, 1);
        g->addWidget(new QLabel(QStringLiteral("Schrittweite:"), GBZaehler[i]), 0, 2);
        // Negative steps count downwards, which is why the end value and the current value may go
        // below zero too.
        IISchrittweite[i] = MakeIntInput(GBZaehler[i], -1000, 1000, false);
        g->addWidget(IISchrittweite[i], 0, 3);
        g->addWidget(new QLabel(QStringLiteral("akt. Stand:"), GBZaehler[i]), 1, 0);
        IIAktZaehler[i] = MakeIntInput(GBZaehler[i], -100000, 100000, true);
        g->addWidget(IIAktZaehler[i], 1, 1);
        BtnAufStart[i] = new QToolButton(GBZaehler[i]);
        BtnAufStart[i]->setText(QStringLiteral("<"));
        BtnAufStart[i]->setToolTip(QStringLiteral("Aktuellen Stand auf\nStartwert setzen"));
        g->addWidget(BtnAufStart[i], 1, 2);
        g->addWidget(new QLabel(QStringLiteral("Endwert*:"), GBZaehler[i]), 2, 0);
        IIEndwert[i] = MakeIntInput(GBZaehler[i], -100000, 100000, true);
        // An empty end field is valid and means no limit, as the footnote under the counters tells
        // the user.
        IIEndwert[i]->SetBlankAllowed(true);
        IIEndwert[i]->SetBlankIsMaxInt(true);
        g->addWidget(IIEndwert[i], 2, 1);
        CBSpeichern[i] = new QCheckBox(QStringLiteral("Aktuellen Zählerstand nach Druck speichern."), GBZaehler[i]);
        CBSpeichern[i]->setChecked(true);
        g->addWidget(CBSpeichern[i], 3, 0, 1, 4);
        // Two counters per row: index 2 goes to row 1, column 0.
        counters->addWidget(GBZaehler[i], i / 2, i % 2);
        // The index is captured by value because the loop variable is gone by the time of a click.
        connect(BtnAufStart[i], &QToolButton::clicked, this,
                [this, i] { IIAktZaehler[i]->ApplyValue(IIStartwert[i]->Value()); });
    }
    main->addLayout(counters);
    main->addWidget(new QLabel(QStringLiteral("* Ein leeres Endwertfeld bedeutet keine Begrenzung."), this));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnOK = new QPushButton(QStringLiteral("Druck starten"), this);
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    BtnHilfe = new QPushButton(QStringLiteral("Hilfe"), this);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    buttons->addWidget(BtnHilfe);
    main->addLayout(buttons);

    connect(BtnOK, &QPushButton::clicked, this, &TDlgDrucken::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &TDlgDrucken::reject);
    // Switching the kind toggles both radio buttons, so KindChanged may run twice; it derives
    // everything from the current state, and the second run changes nothing.
    connect(RBGleich, &QRadioButton::toggled, this, [this] { KindChanged(); });
    connect(RBSeriendruck, &QRadioButton::toggled, this, [this] { KindChanged(); });
    // Listening to one button of this pair is enough, as the exclusive group toggles it whenever
    // the other is chosen.
    connect(RBSDAlles, &QRadioButton::toggled, this, [this] { KindChanged(); });
    // UpdateCounts does not look at FFilling itself, so the test is made here. The same handler
    // serves value and text changes.
    auto recount = [this](TObject*) {
        if (!FFilling)
            UpdateCounts();
    };
    IIKopien->OnChangeValue = recount;
    IIKopien->OnChangeText = recount;
    IIAnzKopien->OnChangeValue = recount;
    IIAnzKopien->OnChangeText = recount;
    // The flag names the end the user changed; RangeChanged moves the other one.
    IISDVonSatz->OnChangeValue = [this](TObject*) { RangeChanged(true); };
    IISDBisSatz->OnChangeValue = [this](TObject*) { RangeChanged(false); };
    // Inputs other than the record range refuse a value outside their range and say which range holds.
    const TInputRangeError rangeError = [this](TObject*, const QString& Min, const QString& Max, const QString&) {
        const QString text = QStringLiteral("Der eingegebene Wert muss\nzwischen %1 und %2 liegen!").arg(Min, Max);
        // A set hook takes the place of the message box.
        if (OnRangeError)
            OnRangeError(text);
        else {
            TExtDialog dialog(this);
            dialog.Title = QStringLiteral("Fehlerhafter Wert!");
            dialog.DialogType = mtInformation;
            dialog.Info = text.split(u'\n');
            dialog.Execute();
        }
    };
    for (TCustomInput* input : std::initializer_list<TCustomInput*>{IIKopien, IIAnzKopien, FIDicke})
        input->OnRangeError = rangeError;
    for (int i = 0; i < 4; ++i)
        for (TCustomInput* input :
             std::initializer_list<TCustomInput*>{IIStartwert[i], IISchrittweite[i], IIAktZaehler[i], IIEndwert[i]})
            input->OnRangeError = rangeError;
    // Recounts explicitly after setting the number, so the sentence and the start button follow at
    // once.
    connect(BtnAddBlatt, &QToolButton::clicked, this, [this] {
        IIKopien->ApplyValue(AddDruckBlatt(IIKopien->Value(), FLayout.DruckEtiketten));
        UpdateCounts();
    });
    connect(BtnSchnittM, &QToolButton::clicked, this, [this] { CutChanged(BtnSchnittM); });
    connect(BtnSchnittL, &QToolButton::clicked, this, [this] { CutChanged(BtnSchnittL); });
    // A QLabel has no click signal, so eventFilter has to pick up the mouse release.
    LbSchnittM->installEventFilter(this);
    LbSchnittL->installEventFilter(this);
    connect(CBFarbe, &QToolButton::clicked, this, [this] {
        // The cutting lines are always opaque.
        TColor chosen = ARGBToColor(FFarbe);
        // Cancelling or choosing no colour keeps the old one.
        if (TDlgColors::Execute(chosen, false) && chosen != clNone)
            SetFarbe(RGBToARGB(255, chosen));
    });
    connect(BtnDrucker, &QToolButton::clicked, this, [this] {
        if (FLayout.PrinterSetup)
            FLayout.PrinterSetup();
        // Read again after the setup, since another printer can change the name as well as the
        // number of labels per sheet, and the count of sheets depends on that number.
        TxtDrucker->SetPrinterName(FLayout.PrinterName ? FLayout.PrinterName() : QString());
        if (FLayout.UpdateDruckEtiketten)
            FLayout.DruckEtiketten = FLayout.UpdateDruckEtiketten();
        UpdateCounts();
    });
    connect(BtnSROptionen, &QPushButton::clicked, this, [this] {
        if (FLayout.Optionen)
            FLayout.Optionen();
        // The options may change which records pass the filter. The list is fetched first, then
        // the range is fitted to its new length, and the counts follow from that range.
        SeriendruckInfo().GetFilteredRecords();
        FitRange();
        UpdateCounts();
    });
}

bool TDlgDrucken::eventFilter(QObject* Watched, QEvent* Event)
{
    // A click on the label beside a cut button acts as a click on the button.
    if (Event->type() == QEvent::MouseButtonRelease && (Watched == LbSchnittM || Watched == LbSchnittL)) {
        (Watched == LbSchnittM ? BtnSchnittM : BtnSchnittL)->click();
        // The release is used up here and does not reach the label.
        return true;
    }
    return QDialog::eventFilter(Watched, Event);
}

void TDlgDrucken::SetFarbe(uint32_t Value)
{
    FFarbe = Value;
    // The style sheet gets the colour without its alpha byte, padded to six hex digits: 0xFF0000FF
    // becomes #0000ff. FFarbe keeps the full value for storing.
    CBFarbe->setStyleSheet(QStringLiteral("background-color: #%1;").arg(Value & 0xFFFFFF, 6, 16, QLatin1Char('0')));
}

void TDlgDrucken::KindChanged()
{
    if (FFilling)
        return;
    PnGleich->setEnabled(RBGleich->isChecked());
    PnSeriendruck->setEnabled(RBSeriendruck->isChecked());
    // The range fields need both choices, mail merge and the limited range.
    PnSDVonBis->setEnabled(RBSeriendruck->isChecked() && RBSDVonBis->isChecked());
    UpdateCounts();
}

// Adapts both range fields to the number of filtered records. With 50 records an upper end of 80
// drops to 50, and a field still at 0 gets 1 or 50; without records both limits are 0.
void TDlgDrucken::FitRange()
{
    const int32_t n = SeriendruckInfo().FilteredCount();
    // Mutes RangeChanged while limits and values are out of step. The former state is kept and put
    // back, so a caller that is itself filling stays muted.
    const bool filling = std::exchange(FFilling, true);
    for (TIntInput* input : {IISDVonSatz, IISDBisSatz}) {
        input->SetMin(n > 0 ? 1 : 0);
        input->SetMax(n);
    }
    if (IISDVonSatz->Value() < IISDVonSatz->Min() || IISDVonSatz->Value() == 0)
        IISDVonSatz->ApplyValue(n > 0 ? 1 : 0);
    if (IISDBisSatz->Value() > n || IISDBisSatz->Value() == 0)
        IISDBisSatz->ApplyValue(n);
    FFilling = filling;
    // The fields count from 1, the record list from 0. The hints are set here because the muted
    // RangeChanged did not do it.
    IISDVonSatz->setToolTip(SeriendruckInfo().GetFilteredHintStr(IISDVonSatz->Value() - 1));
    IISDBisSatz->setToolTip(SeriendruckInfo().GetFilteredHintStr(IISDBisSatz->Value() - 1));
}

// Keeps the range in order by letting the end the user did not touch give way. For 8 to 5, a
// change of the start moves the end to 8, a change of the end moves the start to 5. Afterwards
// both are equal, so a nested call would move nothing more.
void TDlgDrucken::RangeChanged(bool FromChanged)
{
    if (FFilling)
        return;
    const int32_t from = IISDVonSatz->Value();
    const int32_t to = IISDBisSatz->Value();
    if (FromChanged && from > to)
        IISDBisSatz->ApplyValue(from);
    else if (!FromChanged && from > to)
        IISDVonSatz->ApplyValue(to);
    IISDVonSatz->setToolTip(SeriendruckInfo().GetFilteredHintStr(IISDVonSatz->Value() - 1));
    IISDBisSatz->setToolTip(SeriendruckInfo().GetFilteredHintStr(IISDBisSatz->Value() - 1));
    UpdateCounts();
}

// Marks and lines exclude each other, yet both may be off. Null stands for no pressed button and
// just refreshes the line settings.
void TDlgDrucken::CutChanged(QToolButton* Pressed)
{
    // Only a button that has just gone down releases the other. setChecked does not emit clicked,
    // so this does not call itself again.
    if (Pressed == BtnSchnittM && BtnSchnittM->isChecked())
        BtnSchnittL->setChecked(false);
    if (Pressed == BtnSchnittL && BtnSchnittL->isChecked())
        BtnSchnittM->setChecked(false);
    GBLinien->setEnabled(BtnSchnittM->isChecked() || BtnSchnittL->isChecked());
}

// The one place that sets PrintCount. Records 3 to 7 count as 5, both ends included; the copies
// are multiplied in later by CalcDruckZahlen.
void TDlgDrucken::UpdateCounts()
{
    const int32_t n = SeriendruckInfo().FilteredCount();
    if (RBGleich->isChecked())
        PrintCount = IIKopien->Value();
    else if (RBSDAlles->isChecked())
        PrintCount = n;
    else // an empty filtered list has no range to print
        PrintCount = n > 0 ? IISDBisSatz->Value() - IISDVonSatz->Value() + 1 : 0;
    BtnOK->setEnabled(PrintCount > 0);
    const TDruckZahlen counts = CalcDruckZahlen(PrintCount, IIAnzKopien->Value(), FLayout.DruckEtiketten);
    TxtAnzahlen->setText(DruckZahlenSatz(counts));
    FLHinweis->setText(counts.Hinweis);
    FLHinweis->setVisible(counts.HinweisSichtbar);
}

// Asks about each counter that would not move and stops at the first refusal, so later counters
// are not asked about.
bool TDlgDrucken::CheckCounters()
{
    for (int i = 0; i < 4; ++i) {
        const int32_t s = IIStartwert[i]->Value();
        const int32_t e = IIEndwert[i]->Value();
        const int32_t k = IISchrittweite[i]->Value();
        if (ZaehlerBewegtSich(s, e, k))
            continue;
        const QString text =
            QStringLiteral("Bei %1:\nBei einem Startwert von %2 und einer Schrittweite von %3\nwird der Endwert von %4 "
                           "nie erreicht, d. h. der Zähler\nbleibt auf dem Startwert stehen.\n\nWollen Sie trotzdem "
                           "drucken?")
                .arg(QStringLiteral("Zähler ") + Letter(i))
                .arg(s)
                .arg(k)
                .arg(e);
        // 6 means print anyway, and any other answer, from the hook too, stops the printing. The
        // message box result is translated to the same two numbers.
        int32_t answer = 7;
        if (OnAskZaehler) {
            answer = OnAskZaehler(text);
        } else {
            TExtDialog dialog(this);
            dialog.DialogType = mtWarning;
            dialog.Info = text.split(u'\n');
            dialog.SetBtnSystem({mbYes, mbNo});
            dialog.SetBtnDefault(2);
            answer = dialog.Execute() == mrYes ? 6 : 7;
        }
        if (answer != 6) {
            // Takes the user to the end value of the counter in question, with the dialog still
            // open.
            IIEndwert[i]->SetFocus();
            return false;
        }
    }
    return true;
}

void TDlgDrucken::accept()
{
    // Tests the count again, so an accept that does not come from the start button cannot print
    // nothing.
    if (PrintCount <= 0 || !CheckCounters())
        return;
    // Nothing is stored before every counter passed.
    StoreResults();
    QDialog::accept();
}

// Hands the choices to the print run and keeps them for the next opening. Called from accept after
// the checks, so a cancelled dialog does not reach it.
void TDlgDrucken::StoreResults()
{
    PrintLabelsWanted = IIKopien->Value();
    AutoTextKopien = IIAnzKopien->Value();
    FLayout.DruckArt = RBSeriendruck->isChecked() ? daSeriendruck : daGleich;
    // Depends on the record choice alone and is written for equal content too. An empty filtered
    // list gives 0 and -1.
    if (RBSDAlles->isChecked()) {
        PrintFirstRecord = 0;
        PrintLastRecord = SeriendruckInfo().FilteredCount() - 1;
    } else {
        // From counting from 1 to counting from 0: records 3 to 7 are stored as 2 to 6.
        PrintFirstRecord = IISDVonSatz->Value() - 1;
        PrintLastRecord = IISDBisSatz->Value() - 1;
    }
    PrintCutMarks = BtnSchnittM->isChecked();
    PrintCutLines = BtnSchnittL->isChecked();
    // Back to tenths of a millimetre, the reverse of the division in the constructor.
    PrintCutLineWidth = float(FIDicke->Value() * 10);
    PrintCutLineColor = FFarbe;
    // Writes the same five values per counter that the constructor read, so the next dialog starts
    // with them.
    for (int i = 0; i < 4; ++i) {
        AutoTextStartWert[i] = IIStartwert[i]->Value();
        AutoTextEndWert[i] = IIEndwert[i]->Value();
        AutoTextSchrittweite[i] = IISchrittweite[i]->Value();
        AutoTextAktStand[i] = IIAktZaehler[i]->Value();
        AutoTextWertSpeichern[i] = CBSpeichern[i]->isChecked();
    }
}

// True means that StoreResults has run and the results can be read from the program-wide variables
// after the dialog is gone.
bool TDlgDrucken::Execute(TDruckLayoutInfo& Layout, bool Seriendruck)
{
    TDlgDrucken dialog(Layout, Seriendruck);
    return dialog.exec() == QDialog::Accepted;
}
