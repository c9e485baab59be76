/*
 * Four pages that edit the settings of a variable's prompt: text, number, date and choice list.
 * Each has a Show method that fills its controls from a prompt object, or from defaults when given
 * null, and a Store method that copies them back; until Store runs the object stays untouched. In
 * between, signal handlers keep dependent controls in step, such as masks, ranges, the preview or
 * the chooser of the default entry. Because of these handlers, the Show methods block or detach
 * some signals and depend on the order of their steps.
 */
#include "variables/ui/VarSeitenAbfrage.h"

#include "platform/rtl/SysUtils.h"
#include "ui/controls/edits/MyExtMaskEdit.h"
#include "ui/controls/edits/NumInput.h"
#include "variables/AutoText.h"
#include "variables/AutoTextCode.h"
#include "variables/Variablen.h"
#include "variables/ui/AutoTextPages.h"

#include <QAbstractItemDelegate>
#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QDateEdit>
#include <QLocale>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

TIntInput* AbfrInput(QWidget* Parent, int32_t Min, int32_t Max, int32_t Value, const QString& Name)
{
    TIntInput* input = NewIntInput(Parent, Min, Max, Value);
    // The visible caption is a separate label, so the input gets the name for screen readers
    // itself.
    input->setAccessibleName(Name);
    return input;
}

TFloatInput* WertInput(QWidget* Parent, const QString& Name)
{
    auto* input = new TFloatInput(Parent);
    input->SetBlankAllowed(true);
    input->SetShowScrollbar(false);
    input->SetAutoRange(true);
    // Start limits, equal to WertGrenze(0); SetWertRange replaces them to suit the number of
    // decimals.
    input->SetMin(-1e14);
    input->SetMax(1e14);
    input->SetIncrement(1);
    // Values up to 100 billion read in groups of three ("100.000.000.000,000").
    input->SetThousands(true);
    input->setAccessibleName(Name);
    return input;
}

QHBoxLayout* FlatRow(QWidget* Parent)
{
    auto* row = new QHBoxLayout(Parent);
    row->setContentsMargins(0, 0, 0, 0);
    return row;
}

// The mask characters the pop-up menu offers, as "character=meaning".
const char* const kMaskItems[] = {
    "*=Alle Zeichen",
    "#=Ziffern oder Buchstaben",
    "0=Nur Ziffern",
    "@=Nur Buchstaben",
    "G=Nur Großbuchstaben",
    "K=Nur Kleinbuchstaben",
    "$=Ziffern oder \"A\"/\"a\".. \"Z\"/\"z\"",
    "A=Ziffern oder \"A\" .. \"Z\"",
    "a=Ziffern oder \"a\" .. \"z\"",
    "&&=Nur \"A\"/\"a\" bis \"Z\"/\"z\"",
    "B=Nur \"A\" .. \"Z\"",
    "b=Nur \"a\" .. \"z\"",
    "-",
    "\\=Entwertet das nachfolgende Zeichen",
};

// Holds an entry's last accepted text, which EditEnded needs when an emptied entry is to be
// restored.
constexpr int RoleAlt = Qt::UserRole;

} // namespace

// Lists the steps in rising order, first fractions, then powers of ten. Two decimals, a maximum of
// 1000 and a comma give 0,01 and 0,1, then 1, 10, 100 and 1000.
QStringList WertInkremente(int32_t Decimals, double Max, QChar DecimalSeparator)
{
    QStringList out;
    // k is the number of zeros after the separator; with no decimals the loop adds nothing.
    for (int32_t k = Decimals - 1; k >= 0; --k)
        out.append(QLatin1Char('0') + QString(DecimalSeparator) + QString(k, QLatin1Char('0')) + QLatin1Char('1'));
    const QString ganz = QString::number(std::trunc(Max), 'f', 0);
    // The power of ten comes from the digit count of the whole part: "1000" has 4 digits, so the
    // largest step has 3 zeros. The clamp ends the list at 100000000 and keeps "1" in it even for
    // a maximum of 0.
    const int32_t a = std::clamp(int32_t(ganz.size()) - 1, 0, 8);
    for (int32_t z = 0; z <= a; ++z)
        out.append(QLatin1Char('1') + QString(z, QLatin1Char('0')));
    return out;
}

// Each decimal costs one digit before the separator: 0 decimals allow 10^14, 2 allow 10^12 and 7
// allow 10^7. The digits in total thus stay within what a double can hold.
double WertGrenze(int32_t Decimals) { return std::pow(10.0, 14 - Decimals); }

// ---------------------------------------------------------------------------------------------------------------
// Text prompt

TAbfrTextSeite::TAbfrTextSeite(QWidget* Parent) : QWidget(Parent)
{
    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    CBAbfrTextType = new QComboBox(this);
    const QStringList typen = {QStringLiteral("Alle Zeichen sind erlaubt"), QStringLiteral("Nur Buchstaben und Ziffern"),
                               QStringLiteral("Nur Buchstaben"), QStringLiteral("Nur Großbuchstaben"),
                               QStringLiteral("Nur Kleinbuchstaben"), QStringLiteral("Nur \"A\"..\"Z\",\"a\"..\"z\""),
                               QStringLiteral("Nur \"A\"..\"Z\""), QStringLiteral("Nur \"a\"..\"z\""),
                               QStringLiteral("Nur Ziffern"), QStringLiteral("Benutzerdefiniert")};
    // Each entry carries its mask type as data. The first nine use their own index, so their order
    // has to match the numbers of TMyExtMaskType; the last one carries mtMaske, whatever its
    // number is.
    for (int32_t i = 0; i < typen.size(); ++i)
        CBAbfrTextType->addItem(typen[i], i < 9 ? i : int32_t(mtMaske));
    CBAbfrTextType->setAccessibleName(QStringLiteral("Erlaubte Zeichen:"));
    form->addRow(QStringLiteral("Erlaubte Zeichen:"), CBAbfrTextType);
    PnAbfrTextZeichen = new QWidget(this);
    auto* zeichen = new QVBoxLayout(PnAbfrTextZeichen);
    zeichen->setContentsMargins(0, 0, 0, 0);
    auto* laengen = new QHBoxLayout;
    IIAbfrTextMinZchn = AbfrInput(PnAbfrTextZeichen, 0, 100, 0, QStringLiteral("Zeichen  mind.:"));
    IIAbfrTextMaxZchn = AbfrInput(PnAbfrTextZeichen, 0, 100, 50, QStringLiteral("max.:"));
    laengen->addWidget(new QLabel(QStringLiteral("Zeichen  mind.:"), PnAbfrTextZeichen));
    laengen->addWidget(IIAbfrTextMinZchn);
    laengen->addWidget(new QLabel(QStringLiteral("max.:"), PnAbfrTextZeichen));
    laengen->addWidget(IIAbfrTextMaxZchn);
    laengen->addStretch();
    zeichen->addLayout(laengen);
    CBAbfrTextLeerzeichen = new QCheckBox(QStringLiteral("Leerzeichen sind zusätzlich erlaubt"), PnAbfrTextZeichen);
    zeichen->addWidget(CBAbfrTextLeerzeichen);
    form->addRow(PnAbfrTextZeichen);
    PnAbfrTextMaske = new QWidget(this);
    auto* maske = new QVBoxLayout(PnAbfrTextMaske);
    maske->setContentsMargins(0, 0, 0, 0);
    auto* maskZeile = new QHBoxLayout;
    BEAbfrTextMaske = new QLineEdit(PnAbfrTextMaske);
    BEAbfrTextMaske->setAccessibleName(QStringLiteral("Eingabemaske:"));
    BtnAbfrTextMaske = new QToolButton(PnAbfrTextMaske);
    BtnAbfrTextMaske->setArrowType(Qt::DownArrow);
    BtnAbfrTextMaske->setAccessibleName(QStringLiteral("Maskenzeichen"));
    PMAbfrTextMask = new QMenu(this);
    for (const char* entry : kMaskItems) {
        const QString caption = QString::fromUtf8(entry);
        if (caption == QLatin1String("-")) {
            PMAbfrTextMask->addSeparator();
            continue;
        }
        // "&&" shows one ampersand and inserts one.
        const QString zeichen = caption.startsWith(QLatin1String("&&")) ? QStringLiteral("&") : caption.left(1);
        QAction* action = PMAbfrTextMask->addAction(caption);
        // The character is captured by value, since the loop variable is gone when the menu entry
        // is chosen.
        connect(action, &QAction::triggered, this, [this, zeichen] { InsertMaskChar(zeichen); });
    }
    connect(BtnAbfrTextMaske, &QToolButton::clicked, this,
            [this] { PMAbfrTextMask->popup(BtnAbfrTextMaske->mapToGlobal(QPoint(0, BtnAbfrTextMaske->height()))); });
    maskZeile->addWidget(new QLabel(QStringLiteral("Eingabemaske:"), PnAbfrTextMaske));
    maskZeile->addWidget(BEAbfrTextMaske, 1);
    maskZeile->addWidget(BtnAbfrTextMaske);
    maske->addLayout(maskZeile);
    CBAbfrTextOhneMaske = new QCheckBox(QStringLiteral("Nur eingegebene Zeichen im Text verwenden"), PnAbfrTextMaske);
    CBAbfrTextOhneMaske->setToolTip(QStringLiteral("Es werden nur die Zeichen für den aktuellen Text verwendet,\n"
                                                   "die bei der Abfrage vom Benutzer eingegeben wurden."));
    maske->addWidget(CBAbfrTextOhneMaske);
    form->addRow(PnAbfrTextMaske);
    MEAbfrTextVorgabe = new TMyExtMaskEdit(this);
    MEAbfrTextAnzeige = new TMyExtMaskEdit(this);
    MEAbfrTextVorgabe->setAccessibleName(QStringLiteral("Vorgabetext:"));
    MEAbfrTextAnzeige->setAccessibleName(QStringLiteral("Platzhaltertext:"));
    // Default text and placeholder obey the same restrictions, so both edits get each setting in
    // parallel, here and in the handlers below.
    for (TMyExtMaskEdit* edit : {MEAbfrTextVorgabe, MEAbfrTextAnzeige}) {
        edit->SetAutoComplete(true);
        edit->SetEmptyAllowed(true);
        edit->OnShowAllowed = [this](TMyExtMaskEdit*, const QString& Allowed) {
            // Tested at the time of the call, so the owner may set OnHinweis after construction.
            // An empty Allowed clears the hint.
            if (OnHinweis)
                OnHinweis(Allowed.isEmpty() ? QString() : QStringLiteral("Erlaubte Zeichen: ~") + Allowed + QLatin1Char('~'));
        };
    }
    form->addRow(QStringLiteral("Vorgabetext:"), MEAbfrTextVorgabe);
    form->addRow(QStringLiteral("Platzhaltertext:"), MEAbfrTextAnzeige);

    connect(CBAbfrTextType, &QComboBox::currentIndexChanged, this, [this] { TextTypeChanged(); });
    connect(CBAbfrTextLeerzeichen, &QCheckBox::toggled, this, [this](bool On) {
        MEAbfrTextVorgabe->SetBlanksAllowed(On);
        MEAbfrTextAnzeige->SetBlanksAllowed(On);
    });
    IIAbfrTextMinZchn->OnChangeValue = [this](TObject*) {
        MEAbfrTextVorgabe->ApplyMinLength(IIAbfrTextMinZchn->Value());
        MEAbfrTextAnzeige->ApplyMinLength(IIAbfrTextMinZchn->Value());
    };
    IIAbfrTextMaxZchn->OnChangeValue = [this](TObject*) {
        MEAbfrTextVorgabe->ApplyMaxLength(IIAbfrTextMaxZchn->Value());
        MEAbfrTextAnzeige->ApplyMaxLength(IIAbfrTextMaxZchn->Value());
    };
    // Reacts to the end of the input and not to each key, so a half-typed mask is not laid over
    // the two texts.
    connect(BEAbfrTextMaske, &QLineEdit::editingFinished, this, [this] {
        ApplyAbfrTextMask();
        if (OnHinweis)
            OnHinweis(QString());
    });
    // No signal has come yet for the first entry, so the enabled states and the masks are set by
    // hand once.
    TextTypeChanged();
}

void TAbfrTextSeite::InsertMaskChar(const QString& Char)
{
    // Replaces a selection or inserts at the caret. The mask does not take effect yet: the focus
    // goes to the edit, and its editingFinished applies it later.
    BEAbfrTextMaske->insert(Char);
    BEAbfrTextMaske->setFocus();
}

void TAbfrTextSeite::TextTypeChanged()
{
    // Reads the entry's data and not its index, as the user-defined entry need not have equal
    // numbers.
    const int32_t type = CBAbfrTextType->currentData().toInt();
    const bool maske = type == mtMaske;
    PnAbfrTextZeichen->setEnabled(!maske);
    PnAbfrTextMaske->setEnabled(maske);
    BtnAbfrTextMaske->setEnabled(maske);
    // The extra permission for blanks has no meaning when every character is allowed, and a mask
    // sets its own rules.
    CBAbfrTextLeerzeichen->setEnabled(!maske && type != mtAlleZeichen);
    ApplyAbfrTextMask();
}

void TAbfrTextSeite::ApplyAbfrTextMask()
{
    const auto type = TMyExtMaskType(CBAbfrTextType->currentData().toInt());
    for (TMyExtMaskEdit* edit : {MEAbfrTextVorgabe, MEAbfrTextAnzeige}) {
        // The text is taken out first and put back last, after type, mask and lengths are set, so
        // that it is fitted to the new rules as a whole.
        const QString text = edit->QueryText();
        edit->ApplyMaskType(type);
        if (type == mtMaske) {
            const QString mask = BEAbfrTextMaske->text();
            // The suffix ";0" carries the check box: "00-00" is passed on as "00-00;0" when the
            // typed characters alone shall count. An empty mask stays empty and gets no suffix.
            edit->ApplyEditMask(mask.isEmpty() ? QString()
                                               : mask + (CBAbfrTextOhneMaske->isChecked() ? QStringLiteral(";0")
                                                                                          : QString()));
        } else {
            // Removes a mask left from the user-defined type. The length limits apply to the types
            // without a mask and are set again here.
            edit->ApplyEditMask(QString());
            edit->ApplyMaxLength(IIAbfrTextMaxZchn->Value());
            edit->ApplyMinLength(IIAbfrTextMinZchn->Value());
        }
        edit->ApplyText(text);
    }
}

void TAbfrTextSeite::UpdateEditing(bool Editing) { FEditing = Editing; }

void TAbfrTextSeite::ShowAbfrText(const TVarAbfrageText* Abfrage)
{
    // A prompt made on the spot supplies the defaults when Abfrage is null, so both cases take the
    // same path below.
    const TVarAbfrageText neu{QString()};
    const TVarAbfrageText& a = Abfrage ? *Abfrage : neu;
    {
        // Otherwise the handler would apply the new type while mask and lengths still belong to
        // the previous prompt.
        const QSignalBlocker quiet(CBAbfrTextType);
        // findData gives -1 for an unknown type, which then shows as the first entry.
        CBAbfrTextType->setCurrentIndex(std::max(0, CBAbfrTextType->findData(int32_t(a.FTextType))));
    }
    CBAbfrTextLeerzeichen->setChecked(a.FLeerzeichen);
    BEAbfrTextMaske->setText(a.FMaske);
    CBAbfrTextOhneMaske->setChecked(a.FOhneMaske);
    IIAbfrTextMinZchn->SetValue(a.FMinZeichen);
    IIAbfrTextMaxZchn->SetValue(a.FMaxZeichen);
    // Makes up for the blocked signal. It has to follow the mask and the lengths, which it reads,
    // and precede the texts, because it puts the old ones back into the edits.
    TextTypeChanged();
    MEAbfrTextVorgabe->ApplyText(a.FVorgabe);
    MEAbfrTextAnzeige->ApplyText(a.FPlatzhalter);
    // Set directly as well: the check box sends no signal when its state was the same before.
    MEAbfrTextVorgabe->SetBlanksAllowed(a.FLeerzeichen);
    MEAbfrTextAnzeige->SetBlanksAllowed(a.FLeerzeichen);
}

void TAbfrTextSeite::StoreAbfrText(TVarAbfrageText* Abfrage) const
{
    Abfrage->FLeerzeichen = CBAbfrTextLeerzeichen->isChecked();
    // The mask is stored for the other types too, and the lengths also with a mask, so a later
    // change of type finds them again.
    Abfrage->FMaske = BEAbfrTextMaske->text();
    Abfrage->FOhneMaske = CBAbfrTextOhneMaske->isChecked();
    Abfrage->FMaxZeichen = IIAbfrTextMaxZchn->Value();
    Abfrage->FMinZeichen = IIAbfrTextMinZchn->Value();
    Abfrage->FPlatzhalter = MEAbfrTextAnzeige->QueryText();
    Abfrage->FVorgabe = MEAbfrTextVorgabe->QueryText();
    // The type number from the entry's data goes into the prompt, the counterpart of findData in
    // ShowAbfrText.
    Abfrage->FTextType = uint8_t(CBAbfrTextType->currentData().toInt());
}

// ---------------------------------------------------------------------------------------------------------------
// Value prompt

TAbfrWertSeite::TAbfrWertSeite(QWidget* Parent) : QWidget(Parent)
{
    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    // The upper limit of 7 decimals leaves WertGrenze at 10^7 or more.
    IIAbfrWertDezStellen = AbfrInput(this, 0, 7, 0, QStringLiteral("Dezimalstellen:"));
    form->addRow(QStringLiteral("Dezimalstellen:"), IIAbfrWertDezStellen);
    FIAbfrWertVorgabe = WertInput(this, QStringLiteral("Vorgabewert:"));
    form->addRow(QStringLiteral("Vorgabewert:"), FIAbfrWertVorgabe);
    CBAbfrWertInkrement = new QComboBox(this);
    CBAbfrWertInkrement->setAccessibleName(QStringLiteral("Inkrementwert:"));
    auto* inkrement = new QHBoxLayout;
    inkrement->addWidget(CBAbfrWertInkrement);
    inkrement->addWidget(new QLabel(QStringLiteral("(bei Änderung durch Pfeile)"), this));
    inkrement->addStretch();
    form->addRow(QStringLiteral("Inkrementwert:"), inkrement);
    FIAbfrWertMinWert = WertInput(this, QStringLiteral("Mindestwert:"));
    FIAbfrWertMaxWert = WertInput(this, QStringLiteral("Höchstwert:"));
    FIAbfrWertAnzeige = WertInput(this, QStringLiteral("Platzhalterwert:"));
    form->addRow(QStringLiteral("Mindestwert:"), FIAbfrWertMinWert);
    form->addRow(QStringLiteral("Höchstwert:"), FIAbfrWertMaxWert);
    form->addRow(QStringLiteral("Platzhalterwert:"), FIAbfrWertAnzeige);
    IIAbfrWertDezStellen->OnChangeValue = [this](TObject*) { DezStellenChanged(); };
    connect(CBAbfrWertInkrement, &QComboBox::currentIndexChanged, this, [this] { InkrementChanged(); });
    // Comes last because it uses the inputs, the list and the handler built above.
    ShowAbfrWert(nullptr);
}

QStringList TAbfrWertSeite::Inkremente() const
{
    QStringList out;
    for (int32_t i = 0; i < CBAbfrWertInkrement->count(); ++i)
        out.append(CBAbfrWertInkrement->itemText(i));
    return out;
}

// Rebuilds the steps for the present decimals and maximum and tries to keep the chosen one.
void TAbfrWertSeite::FillInkremente()
{
    const QString bisher = CBAbfrWertInkrement->currentText();
    // Clearing and refilling would report a change for each passing selection; the closing call to
    // InkrementChanged replaces these signals.
    const QSignalBlocker quiet(CBAbfrWertInkrement);
    CBAbfrWertInkrement->clear();
    CBAbfrWertInkrement->addItems(WertInkremente(IIAbfrWertDezStellen->Value(), FIAbfrWertMaxWert->Value(),
                                                 FormatSettings().DecimalSeparator));
    // The match is by text. Going from 2 decimals to 1 removes "0,01" from the list, so the choice
    // falls back to "1", which WertInkremente puts in for every input.
    const int32_t index = CBAbfrWertInkrement->findText(bisher);
    CBAbfrWertInkrement->setCurrentIndex(index >= 0 ? index : CBAbfrWertInkrement->findText(QStringLiteral("1")));
    InkrementChanged();
}

void TAbfrWertSeite::SetWertRange(TFloatInput* Input) const
{
    const int32_t d = IIAbfrWertDezStellen->Value();
    // The limits are symmetrical: 2 decimals give -10^12 to 10^12.
    const double grenze = WertGrenze(d);
    Input->SetMin(-grenze);
    Input->SetMax(grenze);
    Input->SetPrecision(d);
}

void TAbfrWertSeite::DezStellenChanged()
{
    FillInkremente();
    // All four inputs first get the wide limits and the new precision.
    for (TFloatInput* input : {FIAbfrWertVorgabe, FIAbfrWertMinWert, FIAbfrWertMaxWert, FIAbfrWertAnzeige})
        SetWertRange(input);
    // Default and placeholder are then narrowed to the range between minimum and maximum. This is
    // a second loop because those two values have to be read after their own limits were renewed.
    for (TFloatInput* input : {FIAbfrWertVorgabe, FIAbfrWertAnzeige}) {
        input->SetMin(FIAbfrWertMinWert->Value());
        input->SetMax(FIAbfrWertMaxWert->Value());
    }
}

void TAbfrWertSeite::InkrementChanged()
{
    double step = 1;
    // An empty or unreadable text, zero and negative numbers count as a step of 1, so the arrows
    // still move the value upwards.
    if (!TryStrToFloat(CBAbfrWertInkrement->currentText(), step) || step <= 0)
        step = 1;
    for (TFloatInput* input : {FIAbfrWertVorgabe, FIAbfrWertMinWert, FIAbfrWertMaxWert, FIAbfrWertAnzeige})
        input->SetIncrement(step);
}

void TAbfrWertSeite::ShowAbfrWert(const TVarAbfrageZahl* Abfrage)
{
    const TVarAbfrageZahl neu{QString()};
    const TVarAbfrageZahl& a = Abfrage ? *Abfrage : neu;
    // The handler is taken off while the decimals are set, as DezStellenChanged would work with
    // the minimum and maximum of the previous prompt. It is put back right after.
    const TNotifyEvent change = IIAbfrWertDezStellen->OnChangeValue;
    IIAbfrWertDezStellen->OnChangeValue = nullptr;
    IIAbfrWertDezStellen->SetValue(a.FEingabeNachkomma);
    IIAbfrWertDezStellen->OnChangeValue = change;
    // The limits come before the values. After a prompt with 7 decimals they stand at 10^7, and a
    // maximum of 10^9 for a prompt without decimals needs the wider range first.
    for (TFloatInput* input : {FIAbfrWertVorgabe, FIAbfrWertMinWert, FIAbfrWertMaxWert, FIAbfrWertAnzeige})
        SetWertRange(input);
    FIAbfrWertMinWert->SetValue(a.FMinWert);
    FIAbfrWertMaxWert->SetValue(a.FMaxWert);
    {
        const QSignalBlocker quiet(CBAbfrWertInkrement);
        // The stored step becomes the single entry for a moment, so that FillInkremente finds it
        // as the current text and selects it again in the full list.
        CBAbfrWertInkrement->clear();
        CBAbfrWertInkrement->addItem(FloatToStr(a.FInkrement));
        CBAbfrWertInkrement->setCurrentIndex(0);
    }
    // Needs the decimals and the maximum set above, because both decide which steps are offered.
    FillInkremente();
    FIAbfrWertVorgabe->SetValue(a.FVorgabe);
    FIAbfrWertAnzeige->SetValue(a.FPlatzhalter);
}

void TAbfrWertSeite::StoreAbfrWert(TVarAbfrageZahl* Abfrage) const
{
    double step = 1;
    // The step is kept as text in the list and turned back into a number here; a text that is no
    // number is stored as 1.
    if (!TryStrToFloat(CBAbfrWertInkrement->currentText(), step))
        step = 1;
    Abfrage->FInkrement = step;
    Abfrage->FMaxWert = FIAbfrWertMaxWert->Value();
    Abfrage->FMinWert = FIAbfrWertMinWert->Value();
    Abfrage->FEingabeNachkomma = IIAbfrWertDezStellen->Value();
    Abfrage->FPlatzhalter = FIAbfrWertAnzeige->Value();
    Abfrage->FVorgabe = FIAbfrWertVorgabe->Value();
}

// ---------------------------------------------------------------------------------------------------------------
// Date prompt

TAbfrDatumSeite::TAbfrDatumSeite(QWidget* Parent) : QWidget(Parent)
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    auto* vorgabe = new QGroupBox(QStringLiteral("Vorgabe:"), this);
    auto* vorgabeBox = FlatRow(vorgabe);
    vorgabeBox->setContentsMargins(6, 6, 6, 6);
    RBAbfrDatumTages = new QRadioButton(QStringLiteral("Tagesdatum"), vorgabe);
    RBAbfrDatumDruck = new QRadioButton(QStringLiteral("Druckdatum"), vorgabe);
    RBAbfrDatumVorgabe = new QRadioButton(QStringLiteral("Ist:"), vorgabe);
    DTPAbfrDatumVorgabe = new QDateEdit(vorgabe);
    // German day, month and year, also in the calendar that drops down.
    DTPAbfrDatumVorgabe->setLocale(QLocale(QLocale::German, QLocale::Germany));
    DTPAbfrDatumVorgabe->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    DTPAbfrDatumVorgabe->setCalendarPopup(true);
    DTPAbfrDatumVorgabe->setAccessibleName(QStringLiteral("Ist:"));
    for (QWidget* w : std::initializer_list<QWidget*>{RBAbfrDatumTages, RBAbfrDatumDruck, RBAbfrDatumVorgabe,
                                                      DTPAbfrDatumVorgabe})
        vorgabeBox->addWidget(w);
    vorgabeBox->addStretch();
    box->addWidget(vorgabe);
    Ausgabe = new TDatePage(this, false);
    box->addWidget(Ausgabe);
    auto* vorschau = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("Vorschau:"), this);
    TxtAbfrDatumVorschau = new QLabel(this);
    caption->setBuddy(TxtAbfrDatumVorschau);
    vorschau->addWidget(caption);
    vorschau->addWidget(TxtAbfrDatumVorschau, 1);
    box->addLayout(vorschau);
    // The page for the output format reports its changes here, so format and preview follow at
    // once.
    Ausgabe->OnChange = [this](TObject*) { BuildAbfrDatumFormat(); };
    for (QRadioButton* rb : {RBAbfrDatumTages, RBAbfrDatumDruck, RBAbfrDatumVorgabe})
        connect(rb, &QRadioButton::toggled, this, [this](bool On) {
            // Of the two buttons that toggle in a switch, the one turned on does the work, so the
            // preview is built once.
            if (On)
                UpdatePicker();
        });
    connect(DTPAbfrDatumVorgabe, &QDateEdit::dateChanged, this, [this] { BuildAbfrDatumFormat(); });
    ShowAbfrDatum(nullptr);
}

void TAbfrDatumSeite::UpdatePicker()
{
    // The date can be edited for the fixed date alone; it keeps its value while another choice is
    // active.
    DTPAbfrDatumVorgabe->setEnabled(RBAbfrDatumVorgabe->isChecked());
    BuildAbfrDatumFormat();
}

void TAbfrDatumSeite::BuildAbfrDatumFormat()
{
    // While ShowAbfrDatum sets the controls one by one, the preview would mix the old prompt with
    // the new one.
    if (FShowing)
        return;
    // StoreAbfrDatum writes this member and does not ask the page again, so it has to be renewed
    // with each change.
    FAbfrDatumFormat = Ausgabe->Code().Letters();
    // The preview uses the fixed date or, for both other choices, today. trunc cuts off the time
    // of day, which a TDateTime holds in its fraction: 45000.75 becomes 45000.
    const TDateTime datum = RBAbfrDatumVorgabe->isChecked()
                                ? QDateTimeToDateTime(DTPAbfrDatumVorgabe->date().startOfDay())
                                : std::trunc(AutoTextNow());
    TxtAbfrDatumVorschau->setText(FormatAutoTextDate(datum, FAbfrDatumFormat));
}

QString TAbfrDatumSeite::Vorschau() const { return TxtAbfrDatumVorschau->text(); }

void TAbfrDatumSeite::ShowAbfrDatum(const TVarAbfrageDatum* Abfrage)
{
    FShowing = true;
    const TAbfrVorgabeDatum vorgabe = Abfrage ? Abfrage->FVorgabe : abdTagesdatum;
    (vorgabe == abdDruckdatum ? RBAbfrDatumDruck : vorgabe == abdWieAngegeben ? RBAbfrDatumVorgabe : RBAbfrDatumTages)
        ->setChecked(true);
    DTPAbfrDatumVorgabe->setDate(Abfrage ? DateTimeToQDateTime(Abfrage->FVorgabeDatum).date() : QDate::currentDate());
    // Set directly because a radio button that was already checked sends no toggled signal.
    DTPAbfrDatumVorgabe->setEnabled(vorgabe == abdWieAngegeben);
    TDateCode code;
    // Without a stored format the fresh TDateCode supplies the output settings.
    if (Abfrage && !Abfrage->FAusgabeFormat.isEmpty())
        TDateCode::FromLetters(Abfrage->FAusgabeFormat, code);
    Ausgabe->SetCode(code);
    // Cleared before the call below, which would otherwise return without building anything.
    FShowing = false;
    BuildAbfrDatumFormat();
}

void TAbfrDatumSeite::StoreAbfrDatum(TVarAbfrageDatum* Abfrage) const
{
    Abfrage->FAusgabeFormat = FAbfrDatumFormat;
    Abfrage->FVorgabe = RBAbfrDatumDruck->isChecked()     ? abdDruckdatum
                        : RBAbfrDatumVorgabe->isChecked() ? abdWieAngegeben
                                                          : abdTagesdatum;
    // The picker's date is stored with the other two choices as well, so it is there again if the
    // person returns to the fixed date.
    Abfrage->FVorgabeDatum = QDateTimeToDateTime(DTPAbfrDatumVorgabe->date().startOfDay());
}

// ---------------------------------------------------------------------------------------------------------------
// List prompt

TAbfrListeSeite::TAbfrListeSeite(QWidget* Parent) : QWidget(Parent)
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(new QLabel(QStringLiteral("Auswahlmöglichkeiten:"), this));
    auto* zeile = new QHBoxLayout;
    LVAbfrListeWerte = new QListWidget(this);
    LVAbfrListeWerte->setAccessibleName(QStringLiteral("Auswahlmöglichkeiten:"));
    LVAbfrListeWerte->setSelectionMode(QAbstractItemView::SingleSelection);
    LVAbfrListeWerte->setDragDropMode(QAbstractItemView::InternalMove);
    LVAbfrListeWerte->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    // Lets eventFilter notice when the mouse pointer leaves the list.
    LVAbfrListeWerte->installEventFilter(this);
    zeile->addWidget(LVAbfrListeWerte, 1);
    auto* knoepfe = new QVBoxLayout;
    const auto knopf = [this, knoepfe](const QString& Caption, const QString& Hint) {
        auto* b = new QPushButton(Caption, this);
        b->setToolTip(Hint);
        // The captions are partly arrows, so the hint, without its line breaks, serves as the name
        // for screen readers.
        b->setAccessibleName(QString(Hint).replace(QLatin1Char('\n'), QString()));
        knoepfe->addWidget(b);
        return b;
    };
    BtnAbfrListeNew = knopf(QStringLiteral("Neu"), QStringLiteral("Neuer Eintrag"));
    BtnAbfrListeEdit = knopf(QStringLiteral("Bearbeiten"), QStringLiteral("Eintrag bearbeiten"));
    BntAbfrListeDelete = knopf(QStringLiteral("Entfernen"), QStringLiteral("Eintrag entfernen"));
    BtnAbfrListeSortDown = knopf(QStringLiteral("A→Z"), QStringLiteral("Liste alphabetisch sortieren "));
    BtnAbfrListeSortUp = knopf(QStringLiteral("Z→A"), QStringLiteral("Liste umgekehrt\nalphabetisch sortieren"));
    BtnAbfrListeFirst = knopf(QStringLiteral("⤒"), QStringLiteral("Eintrag an den \nAnfang verschieben"));
    BtnAbfrListeUp = knopf(QStringLiteral("↑"), QStringLiteral("Eintrag nach\noben verschieben"));
    BtnAbfrListeDown = knopf(QStringLiteral("↓"), QStringLiteral("Eintrag nach\nunter verschieben"));
    BtnAbfrListeLast = knopf(QStringLiteral("⤓"), QStringLiteral("Eintrag an das\nEnde verschieben"));
    knoepfe->addStretch();
    zeile->addLayout(knoepfe);
    box->addLayout(zeile, 1);
    auto* vorgabe = new QHBoxLayout;
    CBAbfrListeVorgabe = new QComboBox(this);
    CBAbfrListeVorgabe->setAccessibleName(QStringLiteral("Vorgabe:"));
    vorgabe->addWidget(new QLabel(QStringLiteral("Vorgabe:"), this));
    vorgabe->addWidget(CBAbfrListeVorgabe, 1);
    box->addLayout(vorgabe);

    connect(BtnAbfrListeNew, &QPushButton::clicked, this, [this] { BtnAbfrListeNewClick(); });
    connect(BtnAbfrListeEdit, &QPushButton::clicked, this, [this] { BtnAbfrListeEditClick(); });
    connect(BntAbfrListeDelete, &QPushButton::clicked, this, [this] { BtnAbfrListeDeleteClick(); });
    connect(BtnAbfrListeSortDown, &QPushButton::clicked, this, [this] { Sortieren(false); });
    connect(BtnAbfrListeSortUp, &QPushButton::clicked, this, [this] { Sortieren(true); });
    // The codes -2 and 2 mean the first and the last place, -1 and 1 a single step.
    connect(BtnAbfrListeFirst, &QPushButton::clicked, this, [this] { Verschieben(-2); });
    connect(BtnAbfrListeUp, &QPushButton::clicked, this, [this] { Verschieben(-1); });
    connect(BtnAbfrListeDown, &QPushButton::clicked, this, [this] { Verschieben(1); });
    connect(BtnAbfrListeLast, &QPushButton::clicked, this, [this] { Verschieben(2); });
    connect(LVAbfrListeWerte, &QListWidget::currentRowChanged, this, [this] { UpdateListeButtons(); });
    // closeEditor comes after a confirmed and after a cancelled edit alike, so EditEnded decides
    // by the entry's text.
    connect(LVAbfrListeWerte->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this] { EditEnded(LVAbfrListeWerte->currentItem()); });
    // A drop moves the rows of the model: buttons and the default chooser follow.
    connect(LVAbfrListeWerte->model(), &QAbstractItemModel::rowsMoved, this, [this] {
        UpdateListeButtons();
        FillListeVorgabe();
    });
    // Agrees to each deletion until the owner sets a question of its own. The handlers call it
    // without a test, so it must not be left empty.
    OnConfirmDelete = [](const QString&) { return true; };
    ShowAbfrListe(nullptr);
}

bool TAbfrListeSeite::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == LVAbfrListeWerte && Event->type() == QEvent::Leave)
        FAbfrListeAdd = false;
    return QWidget::eventFilter(Watched, Event);
}

QListWidgetItem* TAbfrListeSeite::AddEntry(const QString& Text)
{
    auto* item = new QListWidgetItem(Text);
    item->setFlags(item->flags() | Qt::ItemIsEditable | Qt::ItemIsDragEnabled);
    // A new entry starts with an empty accepted text, by which EditEnded tells it from an old
    // entry that was emptied.
    item->setData(RoleAlt, Text);
    LVAbfrListeWerte->addItem(item);
    return item;
}

QStringList TAbfrListeSeite::Werte() const
{
    QStringList out;
    for (int32_t i = 0; i < LVAbfrListeWerte->count(); ++i)
        out.append(LVAbfrListeWerte->item(i)->text());
    return out;
}

void TAbfrListeSeite::UpdateListeButtons()
{
    const int32_t row = LVAbfrListeWerte->currentRow();
    const int32_t count = LVAbfrListeWerte->count();
    // Row -1 means no selection. In a list of three with the first row selected, up and first are
    // off, down and last are on.
    const bool selected = row >= 0 && row < count;
    BtnAbfrListeEdit->setEnabled(selected);
    BntAbfrListeDelete->setEnabled(selected);
    BtnAbfrListeUp->setEnabled(selected && row > 0);
    BtnAbfrListeFirst->setEnabled(selected && row > 0);
    BtnAbfrListeDown->setEnabled(selected && row < count - 1);
    BtnAbfrListeLast->setEnabled(selected && row < count - 1);
    BtnAbfrListeSortDown->setEnabled(count > 1);
    BtnAbfrListeSortUp->setEnabled(count > 1);
}

// Rebuilds the chooser of the default entry from the list and keeps the choice when entries are
// renamed, moved or sorted.
void TAbfrListeSeite::FillListeVorgabe()
{
    // The choice is remembered by the entry's address and not by its text, so a new text or equal
    // texts do not lead to the wrong entry.
    const QVariant gewaehlt = CBAbfrListeVorgabe->currentData();
    const QSignalBlocker quiet(CBAbfrListeVorgabe);
    CBAbfrListeVorgabe->clear();
    // The first line means "no default" and carries 0, which no entry has as its address.
    CBAbfrListeVorgabe->addItem(QString(), QVariant::fromValue(quintptr(0)));
    for (int32_t i = 0; i < LVAbfrListeWerte->count(); ++i) {
        QListWidgetItem* item = LVAbfrListeWerte->item(i);
        // The address serves as a key for comparing and is not turned back into a pointer.
        CBAbfrListeVorgabe->addItem(item->text(), QVariant::fromValue(reinterpret_cast<quintptr>(item)));
    }
    // A removed entry is not found, and the choice goes to the empty line. If the chooser was
    // empty before, nothing is selected and ShowAbfrListe sets the line itself.
    CBAbfrListeVorgabe->setCurrentIndex(gewaehlt.isValid() ? std::max(0, CBAbfrListeVorgabe->findData(gewaehlt)) : -1);
}

void TAbfrListeSeite::BtnAbfrListeNewClick()
{
    // While set, each accepted entry is followed by another new one.
    FAbfrListeAdd = true;
    QListWidgetItem* item = AddEntry(QString());
    // The entry has to be the current one before editing starts, because the closeEditor handler
    // passes on the current item.
    LVAbfrListeWerte->setCurrentItem(item);
    LVAbfrListeWerte->scrollToItem(item);
    LVAbfrListeWerte->editItem(item);
    UpdateListeButtons();
}

void TAbfrListeSeite::BtnAbfrListeEditClick()
{
    if (QListWidgetItem* item = LVAbfrListeWerte->currentItem())
        LVAbfrListeWerte->editItem(item);
}

void TAbfrListeSeite::RemoveLater(QListWidgetItem* Item)
{
    // The view still writes into the edited entry once this handler returns: the entry goes after that.
    const QPersistentModelIndex index(LVAbfrListeWerte->indexFromItem(Item));
    // The persistent index follows the entry if rows shift before the timer fires and turns
    // invalid if the entry is gone by then. With this as context the call lapses when the page is
    // destroyed.
    QTimer::singleShot(0, this, [this, index] {
        if (!index.isValid())
            return;
        // takeItem gives up the list's ownership, so the entry has to be deleted here.
        delete LVAbfrListeWerte->takeItem(index.row());
        if (QListWidgetItem* current = LVAbfrListeWerte->currentItem())
            current->setSelected(true);
        UpdateListeButtons();
        FillListeVorgabe();
    });
}

// Accepts, restores or removes an entry after editing. After "Neu", typing "Rot" and Enter stores
// the text and opens the next entry; closing that one empty removes it without a question, as its
// old text is empty too, and ends the chain.
void TAbfrListeSeite::EditEnded(QListWidgetItem* Item)
{
    if (!Item)
        return;
    const QString neu = Item->text();
    const QString alt = Item->data(RoleAlt).toString();
    if (!neu.isEmpty()) {
        // The accepted text becomes the one a later edit falls back to.
        Item->setData(RoleAlt, neu);
        if (FAbfrListeAdd)
            QTimer::singleShot(0, this, [this] { BtnAbfrListeNewClick(); });
        else
            UpdateListeButtons();
        FillListeVorgabe();
    } else {
        // An entry that had a text asks before it disappears; after a refusal the old text returns
        // and the list stays as it was.
        if (!alt.isEmpty() && !OnConfirmDelete(alt)) {
            Item->setText(alt);
            FAbfrListeAdd = false;
            return;
        }
        RemoveLater(Item);
    }
    // The chain of new entries goes on only through the queued click above.
    if (neu.isEmpty())
        FAbfrListeAdd = false;
}

void TAbfrListeSeite::BtnAbfrListeDeleteClick()
{
    QListWidgetItem* item = LVAbfrListeWerte->currentItem();
    // The question comes before the change to the list, so a refusal has nothing to undo.
    if (!item || !OnConfirmDelete(item->text()))
        return;
    // Deleted at once, unlike in RemoveLater, because the click on the button does not come from
    // an editor that still writes into the entry.
    delete LVAbfrListeWerte->takeItem(LVAbfrListeWerte->row(item));
    if (QListWidgetItem* current = LVAbfrListeWerte->currentItem())
        current->setSelected(true);
    UpdateListeButtons();
    FillListeVorgabe();
}

void TAbfrListeSeite::Sortieren(bool Absteigend)
{
    QList<QListWidgetItem*> items;
    // The entries are taken out and not cleared, which would delete them. The same objects return,
    // so their accepted texts and the choice of the default survive.
    while (LVAbfrListeWerte->count() > 0)
        items.append(LVAbfrListeWerte->takeItem(0));
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(items.begin(), items.end(), [&](QListWidgetItem* A, QListWidgetItem* B) {
        // Descending order swaps the operands instead of reversing the result, so entries that
        // differ in case alone keep their order both ways: b, A, a becomes A, a, b or b, A, a.
        return Absteigend ? collator.compare(B->text(), A->text()) < 0 : collator.compare(A->text(), B->text()) < 0;
    });
    for (QListWidgetItem* item : items)
        LVAbfrListeWerte->addItem(item);
    UpdateListeButtons();
    FillListeVorgabe();
}

void TAbfrListeSeite::Verschieben(int32_t Richtung)
{
    const int32_t row = LVAbfrListeWerte->currentRow();
    const int32_t count = LVAbfrListeWerte->count();
    if (row < 0)
        return;
    // The single steps are clamped to the list, so moving row 0 up gives 0 and the next test ends
    // the call. In a list of four, 2 gives row 3 from anywhere.
    const int32_t ziel = Richtung == -2 ? 0 : Richtung == 2 ? count - 1 : std::clamp(row + Richtung, 0, count - 1);
    if (ziel == row)
        return;
    QListWidgetItem* item = LVAbfrListeWerte->takeItem(row);
    // The target is the final row even though the list is one shorter now: moving row 1 of 4 down
    // takes it out and inserts it at 2, where it ends up.
    LVAbfrListeWerte->insertItem(ziel, item);
    // Taking the entry out made another one current, so the moved one is chosen again and can be
    // moved on with the next click.
    LVAbfrListeWerte->setCurrentItem(item);
    LVAbfrListeWerte->scrollToItem(item);
    UpdateListeButtons();
    FillListeVorgabe();
}

void TAbfrListeSeite::ShowAbfrListe(const TVarAbfrageListe* Abfrage)
{
    // Deletes the entries, so from here on the addresses in the chooser are out of date.
    LVAbfrListeWerte->clear();
    FAbfrListeAdd = false;
    if (Abfrage)
        for (const QString& wert : Abfrage->Vorgaben())
            AddEntry(wert);
    {
        const QSignalBlocker quiet(CBAbfrListeVorgabe);
        // Without this, FillListeVorgabe would look for the address of a deleted entry, which a
        // new entry may have received.
        CBAbfrListeVorgabe->clear();
    }
    FillListeVorgabe();
    // A stored default is known by its text, so with equal texts the first one is chosen. A text
    // that is not in the list gives -1 and ends at the empty line.
    const int32_t index = Abfrage ? CBAbfrListeVorgabe->findText(Abfrage->Vorgabe()) : 0;
    CBAbfrListeVorgabe->setCurrentIndex(std::max(index, 0));
    UpdateListeButtons();
}

void TAbfrListeSeite::StoreAbfrListe(TVarAbfrageListe* Abfrage) const
{
    Abfrage->SetVorgaben(Werte());
    // The empty line at index 0 is stored as an empty text, which ShowAbfrListe finds again as "no
    // default".
    Abfrage->SetVorgabe(CBAbfrListeVorgabe->currentIndex() > 0 ? CBAbfrListeVorgabe->currentText() : QString());
}
