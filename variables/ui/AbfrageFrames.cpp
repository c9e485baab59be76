/*
 * Builds the input frames for the print-time prompts and moves values between each input and its
 * variable. A frame is created by the factory and then bound by SetVariable, which copies the
 * variable before Fill writes the default into both the input and the variable. Leaving the input
 * runs Verlassen, which leads through Pruefen to the kind's own Check and Store, and then
 * refreshes the dependent values and the preview. A failed check goes to Fehler instead, which
 * returns the focus, tints the input and reports through OnFehler. The copy serves both
 * ResetVariable and the checks that a mandatory default was changed.
 */
#include "variables/ui/AbfrageFrames.h"

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Controls.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/edits/DatumMonatDlg.h"
#include "ui/controls/edits/MyExtMaskEdit.h"
#include "ui/controls/edits/NumInput.h"
#include "variables/AutoText.h"
#include "variables/VarZaehler.h"
#include "workspace/layoutwindow/LayoutWindow.h"

#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The question above an input, cut with an ellipsis when the frame is too narrow; the whole question is the
// label's tool tip and accessible name.
class TFrageLabel : public QLabel {
public:
    explicit TFrageLabel(QWidget* Parent) : QLabel(Parent) {}
    // updateGeometry is needed because sizeHint depends on the whole question, while the shown
    // text may stay the same.
    void SetFrage(const QString& Value)
    {
        FFrage = Value;
        setToolTip(Value);
        setAccessibleName(Value);
        Kuerzen();
        updateGeometry();
    }
    QSize sizeHint() const override
    {
        // Measured on the whole question, not on the text shown; otherwise a label once cut would
        // ask only for its cut width and never grow back.
        return {fontMetrics().horizontalAdvance(FFrage) + 2 * margin() + 2, QLabel::sizeHint().height()};
    }
    // Lets the layout squeeze the label down to 40 pixels however long the question is; Kuerzen
    // then cuts the text.
    QSize minimumSizeHint() const override { return {40, QLabel::minimumSizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent* Event) override
    {
        QLabel::resizeEvent(Event);
        Kuerzen();
    }

private:
    // Sets the text only when it differs, since setText triggers a new layout pass and this runs
    // from resizeEvent.
    void Kuerzen()
    {
        const QString shown = fontMetrics().elidedText(FFrage, Qt::ElideRight, contentsRect().width());
        if (shown != text())
            setText(shown);
    }
    QString FFrage;
};

// The date picker with the program's enter and exit notifications.
class TAbfrageDatePicker : public TWinControlBase<QDateTimeEdit> {
public:
    explicit TAbfrageDatePicker(QWidget* Parent) : TWinControlBase<QDateTimeEdit>(Parent)
    {
        setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        // The calendar is opened by the frame's own button instead of a popup of the picker.
        setCalendarPopup(false);
    }
};

QString ShortNumber(double Value) { return VarNumberText(Value, -1); }

// The whole part of a TDateTime counts days and the fraction is the time, so 45000.75 becomes
// 45000.
TDateTime DayOf(TDateTime Value) { return std::floor(Value); }

} // namespace

// ---------------------------------------------------------------- common part

TFraAbfrage::TFraAbfrage(QWidget* Owner) : QFrame(Owner)
{
    setFrameShape(QFrame::NoFrame);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(6, 4, 6, 6);
    box->setSpacing(3);
    LbAbfragetext = new TFrageLabel(this);
    // Plain text keeps a question containing something like "<b>" from being rendered as markup.
    LbAbfragetext->setTextFormat(Qt::PlainText);
    LbAbfragetext->setObjectName(QStringLiteral("LbAbfragetext"));
    box->addWidget(LbAbfragetext);
}

TFraAbfrage::~TFraAbfrage() = default;

void TFraAbfrage::AddInput(QWidget* Control, std::function<void()> Focus)
{
    static_cast<QVBoxLayout*>(layout())->addWidget(Control);
    LbAbfragetext->setBuddy(Control);
    FFocus = std::move(Focus);
    // Remembers the input's untinted colours, which Fehler and Entfaerben work from.
    FPalette = Control->palette();
}

TMyExtMaskEdit* TFraAbfrage::AddMaskEdit()
{
    auto* edit = new TMyExtMaskEdit(this);
    edit->setObjectName(QStringLiteral("EdtText"));
    AddInput(edit, [edit] { edit->SetFocus(); });
    // The edit reports what the caret position takes when it is entered, and nothing when it is left.
    edit->OnShowAllowed = [this](TMyExtMaskEdit*, const QString& Allowed) {
        // Stored before Hinweis() is called, because the hint text is built from FErlaubt.
        FErlaubt = Allowed;
        ZeigeHinweis(Allowed.isEmpty() ? QString() : Hinweis());
    };
    edit->OnExit = [this](TObject*) { Verlassen(); };
    return edit;
}

// The variable must be of the kind the frame was created for: the Var() accessors of the derived
// frames cast it without a check. It is not owned and has to outlive its use here.
QWidget* TFraAbfrage::SetVariable(TVarBasis* Variable, TLayoutWindow* Vorschau, QPushButton* CancelButton)
{
    FVariable = Variable;
    FVorschau = Vorschau;
    FCancelButton = CancelButton;
    // The copy has to be taken before Fill, which already overwrites the variable's current value
    // with the default.
    FOrgInfos = CreateVariable(Variable->VarType(), Variable->Name());
    FOrgInfos->Assign(Variable);
    if (auto* abfrage = dynamic_cast<TVarAbfrage*>(Variable))
        FFrage = abfrage->FAbfrageText;
    else if (auto* zaehler = dynamic_cast<TVarZaehler*>(Variable))
        FFrage = zaehler->Abfragetext();
    static_cast<TFrageLabel*>(LbAbfragetext)->SetFrage(FFrage);
    // Without a question, screen readers get the variable's name.
    Input()->setAccessibleName(FFrage.isEmpty() ? Variable->Name() : FFrage);
    Fill();
    return Input();
}

// Does nothing on a frame that was never given a variable.
void TFraAbfrage::ResetVariable()
{
    if (FVariable && FOrgInfos)
        FVariable->Assign(FOrgInfos.get());
}

QString TFraAbfrage::FehlerPrefix() const { return QStringLiteral("Fehler im Eingabefeld"); }

// FCancelButton is a QPointer, so a button already destroyed reads as null and the answer is
// false.
bool TFraAbfrage::ZumAbbrechen() const { return FCancelButton && ActiveControlOf(this) == FCancelButton; }

// On failure nothing is stored, so the variable keeps its last accepted value. Store must come
// before NachSpeichern, or dependent variables and the preview would still work with the old
// entry.
bool TFraAbfrage::Pruefen()
{
    const QString fehler = Check();
    if (!fehler.isEmpty()) {
        Fehler(fehler, true);
        return false;
    }
    Store();
    NachSpeichern();
    return true;
}

void TFraAbfrage::Verlassen()
{
    // The hint goes away however the exit ends; if the focus comes back, the input's enter
    // handling shows it again.
    ZeigeHinweis(QString());
    if (ZumAbbrechen()) {
        // The dialog learns from the button's tag which field was left for it.
        if (FCancelButton)
            FCancelButton->setProperty("Tag", QVariant::fromValue<qintptr>(qintptr(Input())));
        return;
    }
    // The input refused the exit itself (an incomplete mask): its own message is under way.
    if (const vcl_detail::TControlState* s = vcl_detail::StateOf(Input()); s && s->ExitRefused)
        return;
    Pruefen();
}

// With Prefix, a question "Menge" gives: Fehler im Eingabefeld "Menge": followed by Text on the
// next line. Without it, Text is reported unchanged.
void TFraAbfrage::Fehler(const QString& Text, bool Prefix)
{
    const QString meldung =
        Prefix ? FehlerPrefix() + QStringLiteral(" \"") + FFrage + QStringLiteral("\":\n") + Text : Text;
    if (FFocus)
        FFocus();
    // Saves the palette only on the first failure. A second one before Entfaerben would otherwise
    // save the tinted palette as the input's own, and the tint would stay for good.
    if (!FGefaerbt) {
        FPalette = Input()->palette();
        FGefaerbt = true;
    }
    QPalette tint = FPalette;
    tint.setColor(QPalette::Base, QColor(AbfrageFehlerFarbe));
    Input()->setPalette(tint);
    if (OnFehler)
        OnFehler(this, meldung, Input());
}

void TFraAbfrage::Entfaerben()
{
    if (!FGefaerbt)
        return;
    FGefaerbt = false;
    Input()->setPalette(FPalette);
}

void TFraAbfrage::ZeigeHinweis(const QString& Text)
{
    if (OnHinweis)
        OnHinweis(Text);
}

// The mandatory flag is tested first, so a variable with both flags set is announced as
// "Pflichtfeld".
QString TFraAbfrage::HinweisAnfang() const
{
    const auto* abfrage = dynamic_cast<const TVarAbfrage*>(FVariable);
    if (!abfrage)
        return QString();
    if (abfrage->FPflichtFeld)
        return QStringLiteral("~Pflichtfeld~ - ");
    if (abfrage->FOptional)
        return QStringLiteral("Optional - ");
    return QString();
}

void TFraAbfrage::NachSpeichern()
{
    // Values are updated before the layout, so that the preview is refreshed with the new ones.
    Variablen().UpdateValues();
    if (FVorschau)
        FVorschau->LayoutUpdate();
}

// ---------------------------------------------------------------- text

TFraAbfrageText::TFraAbfrageText(QWidget* Owner) : TFraAbfrage(Owner)
{
    setObjectName(QStringLiteral("FraAbfrageText"));
    EdtText = AddMaskEdit();
}

QWidget* TFraAbfrageText::Input() const { return EdtText; }

void TFraAbfrageText::Fill()
{
    TVarAbfrageText* v = Var();
    EdtText->SetCancelButton(FCancelButton);
    EdtText->SetBlanksAllowed(v->FLeerzeichen);
    EdtText->SetEmptyAllowed(v->FOptional && !v->FPflichtFeld);
    // In VCL edit masks a second field of 0 keeps the mask's literal characters out of the text,
    // so "00-00" becomes "00-00;0". An empty mask stays empty, as the suffix alone would turn it
    // into a mask.
    EdtText->SetEditMask(v->FOhneMaske && !v->FMaske.isEmpty() ? v->FMaske + QStringLiteral(";0") : v->FMaske);
    // Type numbers above mtMaske are treated as mtMaske; the length limits are handed over only
    // for the types below it.
    const auto type = TMyExtMaskType(std::min<int>(v->FTextType, mtMaske));
    EdtText->SetMaskType(type);
    if (type != mtMaske) {
        EdtText->SetMaxLength(v->FMaxZeichen);
        EdtText->SetMinLength(v->FMinZeichen);
    }
    EdtText->SetText(v->FVorgabe);
    // The default counts as the current entry at once, before the user has touched the input.
    v->FAktText = v->FVorgabe;
}

QString TFraAbfrageText::Check()
{
    const TVarAbfrageText* v = Var();
    // The default is compared with the copy, because Store may replace the variable's own. With
    // default "A" and entry "B" stored as the new default, a second check still compares "B" with
    // "A" and passes; against the variable it would fail.
    const auto* org = static_cast<const TVarAbfrageText*>(OrgInfos());
    const QString text = EdtText->Text();
    QString fehler;
    if (v->FPflichtFeld && text == org->FVorgabe)
        fehler = QStringLiteral("Pflichtfeld: Der Vorgabewert muss geändert werden!");
    else if (!v->FOptional && Trim(text).isEmpty())
        fehler = QStringLiteral("Das Feld darf nicht leer bleiben!");
    if (text.size() < v->FMinZeichen)
        fehler = v->FMinZeichen == 1
            ? QStringLiteral("Es muss mindestens ein Zeichen angegeben werden!")
            : QStringLiteral("Es müssen mindestens %1 Zeichen angegeben werden!").arg(v->FMinZeichen);
    return fehler;
}

// With FNeueVorgabe the entry also becomes the default that the next Fill shows.
void TFraAbfrageText::Store()
{
    TVarAbfrageText* v = Var();
    v->FAktText = EdtText->Text();
    if (v->FNeueVorgabe)
        v->FVorgabe = v->FAktText;
}

// With a minimum of 2 and a maximum of 10, the part in brackets reads "~mind. 2~, max. 10
// Zeichen"; a minimum of 0 is left out.
QString TFraAbfrageText::Hinweis() const
{
    const TVarAbfrageText* v = Var();
    QString s = HinweisAnfang() + QStringLiteral("Erlaubte Zeichen: ~") + FErlaubt + QStringLiteral("~  (");
    if (v->FMinZeichen > 0)
        s += QStringLiteral("~mind. %1~, ").arg(v->FMinZeichen);
    return s + QStringLiteral("max. %1 Zeichen)").arg(v->FMaxZeichen);
}

// ---------------------------------------------------------------- number

TFraAbfrageWert::TFraAbfrageWert(QWidget* Owner) : TFraAbfrage(Owner)
{
    setObjectName(QStringLiteral("FraAbfrageWert"));
    FIWert = new TFloatInput(this);
    FIWert->setObjectName(QStringLiteral("FIWert"));
    FIWert->SetShowScrollbar(false);
    FIWert->SetThousands(true);
    AddInput(FIWert, [this] { FIWert->SetFocus(); });
    FIWert->OnEnter = [this](TObject*) { ZeigeHinweis(Hinweis()); };
    FIWert->OnExit = [this](TObject*) { Verlassen(); };
    // Range errors are reported by the input itself and arrive here; Check does not test the
    // limits.
    FIWert->OnRangeError = [this](TObject*, const QString& Min, const QString& Max, const QString&) {
        Fehler(QStringLiteral("Der Wert muss zwischen %1 und %2 liegen!").arg(Min, Max), true);
    };
}

QWidget* TFraAbfrageWert::Input() const { return FIWert; }

void TFraAbfrageWert::Fill()
{
    TVarAbfrageZahl* v = Var();
    FIWert->SetMax(v->FMaxWert);
    FIWert->SetMin(v->FMinWert);
    FIWert->SetIncrement(v->FInkrement);
    FIWert->SetPrecision(v->FEingabeNachkomma);
    FIWert->SetBlankAllowed(v->FOptional);
    FIWert->SetCancelButton(FCancelButton);
    FIWert->SetValue(v->FVorgabe);
    v->FAktWert = v->FVorgabe;
}

QString TFraAbfrageWert::Check()
{
    const TVarAbfrageZahl* v = Var();
    const auto* org = static_cast<const TVarAbfrageZahl*>(OrgInfos());
    // Emptiness is decided on the text: Store turns a blank into 0, so the number alone could not
    // tell a blank from a typed 0.
    const bool leer = Trim(FIWert->Text()).isEmpty();
    if (v->FPflichtFeld && !leer && FIWert->Value() == org->FVorgabe)
        return QStringLiteral("Pflichtfeld: Der Vorgabewert muss geändert werden!");
    if (!v->FOptional && leer)
        return QStringLiteral("Das Feld darf nicht leer bleiben!");
    return QString();
}

void TFraAbfrageWert::Store()
{
    TVarAbfrageZahl* v = Var();
    v->FAktWert = Trim(FIWert->Text()).isEmpty() ? 0.0 : FIWert->Value();
    if (v->FNeueVorgabe)
        v->FVorgabe = v->FAktWert;
}

QString TFraAbfrageWert::Hinweis() const
{
    const TVarAbfrageZahl* v = Var();
    QString s = HinweisAnfang() + QStringLiteral("Erlaubte Zeichen: ~Ziffern~ ");
    // The decimal separator is named only when decimals may be typed, and is taken from the
    // current format settings.
    if (v->FEingabeNachkomma > 0)
        s += QStringLiteral("und ~\"") + FormatSettings().DecimalSeparator + QStringLiteral("\"~ ");
    return s + QStringLiteral("(minimaler Wert: ~") + ShortNumber(v->FMinWert) + QStringLiteral("~, maximaler Wert: ~") +
        ShortNumber(v->FMaxWert) + QStringLiteral("~)");
}

// ---------------------------------------------------------------- date

TFraAbfrageDatum::TFraAbfrageDatum(QWidget* Owner) : TFraAbfrage(Owner)
{
    setObjectName(QStringLiteral("FraAbfrageDatum"));
    // Kept under its own type for the lambdas below, since DTPDatum is a plain QDateTimeEdit
    // without SetFocus, OnEnter and OnExit.
    auto* picker = new TAbfrageDatePicker(this);
    DTPDatum = picker;
    DTPDatum->setObjectName(QStringLiteral("DTPDatum"));
    BtnDatumMonat = new QPushButton(QStringLiteral("..."), this);
    BtnDatumMonat->setObjectName(QStringLiteral("BtnDatumMonat"));
    BtnDatumMonat->setAccessibleName(QStringLiteral("Kalender"));
    BtnDatumMonat->setToolTip(QStringLiteral("Kalender"));
    // A click on the button leaves the focus in the picker, so it does not count as leaving the
    // input and starts no check.
    BtnDatumMonat->setFocusPolicy(Qt::NoFocus);
    auto* zeile = new QWidget(this);
    auto* box = new QHBoxLayout(zeile);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(DTPDatum, 1);
    box->addWidget(BtnDatumMonat);
    // Picker and button share one row, so AddInput is not used; buddy, FFocus and FPalette have to
    // be set here by hand, as Fehler and Entfaerben rely on the last two.
    static_cast<QVBoxLayout*>(layout())->addWidget(zeile);
    LbAbfragetext->setBuddy(DTPDatum);
    FFocus = [picker] { picker->SetFocus(); };
    FPalette = DTPDatum->palette();
    picker->OnEnter = [this](TObject*) { ZeigeHinweis(Hinweis()); };
    picker->OnExit = [this](TObject*) { Verlassen(); };
    connect(BtnDatumMonat, &QPushButton::clicked, this, [this] { TDlgDatumMonat::Execute(DTPDatum); });
}

QWidget* TFraAbfrageDatum::Input() const { return DTPDatum; }

// Always midnight of the day shown, so stored dates carry no time of day.
TDateTime TFraAbfrageDatum::Datum() const { return QDateTimeToDateTime(QDateTime(DTPDatum->date(), QTime(0, 0))); }

void TFraAbfrageDatum::SetDatum(TDateTime Value) { DTPDatum->setDate(DateTimeToQDateTime(Value).date()); }

void TFraAbfrageDatum::Fill()
{
    TVarAbfrageDatum* v = Var();
    switch (v->FVorgabe) {
    case abdDruckdatum: SetDatum(AutoTextDruckDatum); break;
    case abdWieAngegeben: SetDatum(v->FVorgabeDatum); break;
    // Any other setting starts with today's date.
    default: SetDatum(Date()); break;
    }
    // Read back from the picker, so that it holds exactly the day shown, without the time the
    // source may have had.
    FOldDate = Datum();
    v->FAktDatum = FOldDate;
}

QString TFraAbfrageDatum::Check()
{
    // Compared with the day first shown, not with the copied variable, because the default may be
    // the print date or today and is then not stored in FVorgabeDatum. There is no test for an
    // empty entry, as the picker always holds a date.
    if (Var()->FPflichtFeld && DayOf(Datum()) == DayOf(FOldDate))
        return QStringLiteral("Pflichtfeld: Der Vorgabewert muss geändert werden!");
    return QString();
}

void TFraAbfrageDatum::Store()
{
    TVarAbfrageDatum* v = Var();
    v->FAktDatum = Datum();
    if (v->FNeueVorgabe) {
        v->FVorgabeDatum = v->FAktDatum;
        // Without this switch a prompt set to the print date or today would ignore the
        // FVorgabeDatum just stored and start from its old source in the next Fill.
        v->FVorgabe = abdWieAngegeben;
    }
}

QString TFraAbfrageDatum::Hinweis() const
{
    const QString anfang = Var()->FPflichtFeld ? QStringLiteral("~Pflichtfeld~ - ") : QString();
    return anfang + QStringLiteral("Erlaubte Zeichen: ~Ziffern~");
}

// ---------------------------------------------------------------- list

TFraAbfrageListe::TFraAbfrageListe(QWidget* Owner) : TFraAbfrage(Owner)
{
    setObjectName(QStringLiteral("FraAbfrageListe"));
    CBAuswahl = new TDataComboBox(this);
    CBAuswahl->setObjectName(QStringLiteral("CBAuswahl"));
    CBAuswahl->SetStyle(csDropDownList);
    AddInput(CBAuswahl, [this] { CBAuswahl->SetFocus(); });
    CBAuswahl->OnEnter = [this](TObject*) { ZeigeHinweis(Hinweis()); };
    CBAuswahl->OnExit = [this](TObject*) { Verlassen(); };
}

QWidget* TFraAbfrageListe::Input() const { return CBAuswahl; }

QString TFraAbfrageListe::FehlerPrefix() const { return QStringLiteral("Fehler im Auswahlfeld"); }

void TFraAbfrageListe::Fill()
{
    TVarAbfrageListe* v = Var();
    CBAuswahl->clear();
    // A drop-down list takes no typed text, so this blank entry is what lets the user choose
    // nothing.
    if (v->FOptional && !v->FPflichtFeld)
        CBAuswahl->addItem(QString());
    CBAuswahl->addItems(v->Vorgaben());
    CBAuswahl->SetText(v->Vorgabe());
    v->SetAktAuswahl(v->Vorgabe());
}

QString TFraAbfrageListe::Check()
{
    const TVarAbfrageListe* v = Var();
    // As for text, the copy is used because Store may have made the entry the variable's new
    // default.
    const auto* org = static_cast<const TVarAbfrageListe*>(OrgInfos());
    const QString text = CBAuswahl->Text();
    if (v->FPflichtFeld && text == org->Vorgabe())
        return QStringLiteral("Pflichtfeld: Der Vorgabewert muss geändert werden!");
    if (!v->FOptional && text.isEmpty())
        return QStringLiteral("Es muss ein Eintrag ausgewählt werden!");
    return QString();
}

void TFraAbfrageListe::Store()
{
    TVarAbfrageListe* v = Var();
    v->SetAktAuswahl(CBAuswahl->Text());
    if (v->FNeueVorgabe)
        v->SetVorgabe(v->AktAuswahl());
}

QString TFraAbfrageListe::Hinweis() const
{
    return HinweisAnfang() + QStringLiteral("Wählen Sie einen Eintrag aus der Aufklappliste aus.");
}

// ---------------------------------------------------------------- counter

TFraAbfrageZaehler::TFraAbfrageZaehler(QWidget* Owner) : TFraAbfrage(Owner)
{
    setObjectName(QStringLiteral("FraAbfrageZaehler"));
    EdtText = AddMaskEdit();
    // Raised by the edit when the entry is incomplete. Verlassen then stops at ExitRefused, so the
    // user gets this one message and nothing is stored.
    EdtText->OnError = [this](TMyExtMaskEdit*, int32_t) {
        const TVarZaehler* v = Var();
        QString text = QStringLiteral("Eingabe ist nicht vollständig!");
        if (v->Basis() != zbFreiesFormat && v->AnzahlStellen() > 0)
            text += QStringLiteral("\nEs müssen %1 Zeichen eingegeben werden").arg(v->AnzahlStellen());
        Fehler(text, false);
    };
}

QWidget* TFraAbfrageZaehler::Input() const { return EdtText; }

// Defined here and not in the header, where TVarZaehler is only declared: the cast needs the full
// class.
TVarZaehler* TFraAbfrageZaehler::Var() const { return static_cast<TVarZaehler*>(FVariable); }

void TFraAbfrageZaehler::Fill()
{
    TVarZaehler* v = Var();
    EdtText->SetCancelButton(FCancelButton);
    // The edit is set up by the counter before the start value is put into it.
    v->SetMaskEdit(EdtText);
    const QString start = v->StartWert();
    EdtText->SetText(start);
    v->SetStartWert(start);
}

// Check passes everything for a counter, so Pruefen always gets here; completeness is left to the
// edit's own test on exit.
void TFraAbfrageZaehler::Store() { Var()->SetStartWert(EdtText->Text()); }

QString TFraAbfrageZaehler::Hinweis() const
{
    const TVarZaehler* v = Var();
    QString s = QStringLiteral("Erlaubte Zeichen: ~") + FErlaubt + QStringLiteral("~");
    // The number of digits is mentioned only for a counter with a fixed format and a known length.
    if (v->Basis() != zbFreiesFormat && v->AnzahlStellen() > 0)
        s += QStringLiteral(" (Anzahl Stellen: %1)").arg(v->AnzahlStellen());
    return s;
}

// ---------------------------------------------------------------- factory

std::unique_ptr<TFraAbfrage> CreateAbfrageFrame(TVarType Kind, QWidget* Owner)
{
    // The frame comes back unbound, and SetVariable has to follow before it is used. It belongs to
    // the unique_ptr but also has Owner as Qt parent: release or destroy the pointer before Owner
    // goes, or the frame is deleted twice.
    switch (Kind) {
    case vtAbfrageText: return std::make_unique<TFraAbfrageText>(Owner);
    case vtAbfrageZahl: return std::make_unique<TFraAbfrageWert>(Owner);
    case vtAbfrageDatum: return std::make_unique<TFraAbfrageDatum>(Owner);
    case vtAbfrageListe: return std::make_unique<TFraAbfrageListe>(Owner);
    case vtZaehler: return std::make_unique<TFraAbfrageZaehler>(Owner);
    default: return nullptr;
    }
}
