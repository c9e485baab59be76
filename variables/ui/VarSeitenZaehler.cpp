/*
 * Edits one counter variable: a basis with a digit count, or an own pattern, decides the input
 * mask of the start, minimum and maximum edits, and free functions check, complete and resize
 * those values. ShowZaehler loads a counter into the controls and StoreZaehler writes them back.
 * In between, a new basis or digit count, or leaving the pattern edit, runs ApplyZaehlerMasks,
 * which carries the typed texts over to the new mask. FVZStellen holds the digit count the texts
 * were last fitted to, and AnzahlStellenChanged resizes from it. StoreZaehler checks nothing, so
 * CheckWerte has to run first.
 */
#include "variables/ui/VarSeitenZaehler.h"

#include "ui/controls/edits/MyExtMaskEdit.h"
#include "ui/controls/edits/NumInput.h"
#include "variables/ui/AutoTextPages.h"

#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

// The basis whose characters a place of the own pattern takes; -1 for a literal.
int32_t PatternBasis(QChar P)
{
    // A and a also take digits, B and b take letters only. The pattern "0A-b" thus gives decimal,
    // upper-case alphanumeric, -1 and lower-case letters.
    switch (P.unicode()) {
    case u'0': return zbDezimal;
    case u'A': return zbAlphaNumGross;
    case u'B': return zbGrossbuchstaben;
    case u'a': return zbAlphaNumKlein;
    case u'b': return zbKleinbuchstaben;
    default: return -1;
    }
}

// Compares with plain ASCII ranges, so umlauts and digits of other scripts do not fit. A basis
// outside the six listed accepts anything, and a caller that wants such a basis refused must test
// for it itself, as CheckZaehlerWert does for negative ones.
bool FitsBasis(int32_t Basis, QChar C)
{
    const char16_t u = C.unicode();
    const bool digit = u >= u'0' && u <= u'9';
    switch (Basis) {
    case zbDezimal: return digit;
    case zbHexadezimal: return digit || (u >= u'A' && u <= u'F');
    case zbGrossbuchstaben: return u >= u'A' && u <= u'Z';
    case zbKleinbuchstaben: return u >= u'a' && u <= u'z';
    case zbAlphaNumGross: return digit || (u >= u'A' && u <= u'Z');
    case zbAlphaNumKlein: return digit || (u >= u'a' && u <= u'z');
    default: return true;
    }
}

// Both tables are indexed by the basis value, so their order must stay that of the entries in
// CBVZBasis. The alphanumeric bases run from 0 up to the letter Z or z. Any other index gives a
// null character, which tells CompleteZaehlerWert to leave the place as it is.
QChar LimitChar(int32_t Basis, bool High)
{
    static const char16_t low[] = {u'0', u'0', u'A', u'a', u'0', u'0'};
    static const char16_t high[] = {u'9', u'F', u'Z', u'z', u'Z', u'z'};
    return Basis >= 0 && Basis < 6 ? QChar(High ? high[Basis] : low[Basis]) : QChar();
}

// The basis that governs place I of a value.
int32_t PlaceBasis(TZaehlerBasis Basis, const QString& Pattern, int32_t I)
{
    if (Basis != zbFreiesFormat)
        return Basis;
    // Places past the end of the pattern count as literals, so CheckZaehlerWert does not object to
    // characters there.
    return I < Pattern.size() ? PatternBasis(Pattern[I]) : -1;
}

// The setter depends on whether the edit is masked at this moment, so a new mask must be applied
// before the value is written.
void SetZaehlerText(TMyExtMaskEdit* Edit, const QString& Value)
{
    if (Edit->IsMasked())
        Edit->SetEditText(Value);
    else
        Edit->ApplyText(Value);
}

// The pattern edit lets through the five placeholders and every character that is neither letter nor digit.
class TPatternEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    std::function<void()> OnEnter;
    std::function<void()> OnExit;

protected:
    // "C" and "5" are refused, while "0", "A" and "-" pass.
    static bool Refused(QChar C) { return C.isLetterOrNumber() && PatternBasis(C) < 0; }
    void keyPressEvent(QKeyEvent* Event) override
    {
        // QLineEdit would insert the clipboard unfiltered, so the paste key is caught before the
        // base class sees it.
        if (Event->matches(QKeySequence::Paste)) {
            PasteFiltered();
            Event->accept();
            return;
        }
        const QString typed = Event->text();
        // Keys without text, such as the arrows, and control characters such as Backspace are not
        // refused here and reach QLineEdit.
        if (typed.size() == 1 && Refused(typed[0])) {
            Event->accept();
            return;
        }
        QLineEdit::keyPressEvent(Event);
    }
    // A paste goes in as if typed: what typing refuses stays out.
    void PasteFiltered()
    {
        // insert() also works on a read-only edit, as that state blocks only the user's input, so
        // it is tested here.
        if (isReadOnly())
            return;
        QString kept;
        // Takes the first line of the clipboard only. "00-C5" is reduced to "00-", because C and 5
        // are no placeholders; isPrint drops a trailing carriage return.
        for (const QChar c : QGuiApplication::clipboard()->text().section(QLatin1Char('\n'), 0, 0))
            if (!Refused(c) && c.isPrint())
                kept += c;
        // insert() replaces the selection, so calling it with an empty text would delete what is
        // selected.
        if (!kept.isEmpty())
            insert(kept);
    }
    void contextMenuEvent(QContextMenuEvent* Event) override
    {
        vcl_detail::PopupEditMenu(createStandardContextMenu(), Event->globalPos(), this, [this] { PasteFiltered(); });
    }
    void focusInEvent(QFocusEvent* Event) override
    {
        QLineEdit::focusInEvent(Event);
        if (OnEnter)
            OnEnter();
    }
    void focusOutEvent(QFocusEvent* Event) override
    {
        QLineEdit::focusOutEvent(Event);
        if (OnExit)
            OnExit();
    }
};

} // namespace

// Hexadecimal "1G" gives 2, since G lies past F. With the own pattern "0-A" the value "1x!" gives
// 3: place 2 is a literal and takes the x, but the exclamation mark is not alphanumeric. An empty
// value gives 0 and so counts as fitting.
int32_t CheckZaehlerWert(TZaehlerBasis Basis, const QString& Pattern, const QString& Value)
{
    for (int32_t i = 0; i < Value.size(); ++i) {
        const int32_t place = PlaceBasis(Basis, Pattern, i);
        if (place >= 0 && !FitsBasis(place, Value[i]))
            return i + 1;
        if (place < 0 && Basis != zbFreiesFormat)
            return i + 1;
    }
    return 0;
}

// Only characters equal to Blank are replaced, and the length stays the same. With the pattern
// "00-A", the blank "_" and Pos 1, "____" becomes "_0_0" for the low side and "_9_Z" for the high
// side; the literal place keeps its blank.
void CompleteZaehlerWert(TZaehlerBasis Basis, const QString& Pattern, int32_t Pos, QString& Value, QChar Blank,
                         bool High)
{
    for (int32_t i = std::max(Pos, 0); i < Value.size(); ++i) {
        if (Value[i] != Blank)
            continue;
        const QChar c = LimitChar(PlaceBasis(Basis, Pattern, i), High);
        if (!c.isNull())
            Value[i] = c;
    }
}

// Decimal "0042" going from 4 to 2 digits becomes "42", and "9999" going from 4 to 6 with High
// becomes "999999". The padding comes from the difference of the counts, not from the length of
// Value: "7" going from 4 to 6 becomes "007".
QString ResizeZaehlerWert(TZaehlerBasis Basis, const QString& Value, int32_t OldCount, int32_t NewCount, bool High)
{
    if (NewCount < OldCount)
        return Value.right(NewCount);
    if (NewCount > OldCount && Basis != zbFreiesFormat)
        return QString(NewCount - OldCount, LimitChar(Basis, High)) + Value;
    return Value;
}

TVarZaehlerSeite::TVarZaehlerSeite(QWidget* Parent) : QWidget(Parent)
{
    auto* form = new QFormLayout(this);
    CBVZBasis = new QComboBox(this);
    // Basis() casts the index to TZaehlerBasis and ShowZaehler sets it from the stored value, so
    // the order of these entries must match the enumeration.
    CBVZBasis->addItems({QStringLiteral("Dezimal (0..9)"), QStringLiteral("Hexadezimal (0..9, A..F)"),
                         QStringLiteral("Großbuchstaben (A..Z)"), QStringLiteral("Kleinbuchstaben  (a..z)"),
                         QStringLiteral("Alphanum. Groß (0..9, A..Z)"), QStringLiteral("Alphanum. Klein (0..9, a..z)"),
                         QStringLiteral("Eigenes Format")});
    CBVZBasis->setAccessibleName(QStringLiteral("Angez. Zeichen: "));
    PnAnzahl = new QWidget(this);
    auto* anzahl = new QHBoxLayout(PnAnzahl);
    anzahl->setContentsMargins(0, 0, 0, 0);
    anzahl->addWidget(new QLabel(QStringLiteral("Anzahl:"), PnAnzahl));
    IIVZAnzahlStellen = NewIntInput(PnAnzahl, TVarZaehler::MinAnzahlStellen, TVarZaehler::MaxAnzahlStellen, 4);
    IIVZAnzahlStellen->setAccessibleName(QStringLiteral("Anzahl:"));
    anzahl->addWidget(IIVZAnzahlStellen);
    auto* basisZeile = new QHBoxLayout;
    basisZeile->addWidget(CBVZBasis);
    basisZeile->addWidget(PnAnzahl);
    basisZeile->addStretch();
    form->addRow(QStringLiteral("Angez. Zeichen: "), basisZeile);
    PnVZFormat = new QWidget(this);
    auto* format = new QHBoxLayout(PnVZFormat);
    format->setContentsMargins(0, 0, 0, 0);
    // The local pointer keeps the type TPatternEdit, because the focus callbacks set further down
    // do not exist on the QLineEdit member.
    auto* pattern = new TPatternEdit(QStringLiteral("0000"), PnVZFormat);
    EDTVZFormat = pattern;
    EDTVZFormat->setAccessibleName(QStringLiteral("Eigenes Format: "));
    format->addWidget(EDTVZFormat);
    form->addRow(QStringLiteral("Eigenes Format: "), PnVZFormat);
    PnVZNullen = new QWidget(this);
    auto* nullen = new QHBoxLayout(PnVZNullen);
    nullen->setContentsMargins(0, 0, 0, 0);
    CBVZNullen = new QComboBox(PnVZNullen);
    CBVZNullen->addItems({QStringLiteral("anzeigen"), QStringLiteral("durch Leerstellen ersetzen"),
                          QStringLiteral("nicht anzeigen")});
    CBVZNullen->setAccessibleName(QStringLiteral("Führende Nullen:"));
    nullen->addWidget(CBVZNullen);
    nullen->addStretch();
    form->addRow(QStringLiteral("Führende Nullen:"), PnVZNullen);
    MEVZStartwert = new TMyExtMaskEdit(this);
    MEVZMinWert = new TMyExtMaskEdit(this);
    MEVZMaxWert = new TMyExtMaskEdit(this);
    const QStringList wertNamen = {QStringLiteral("Startwert:"), QStringLiteral("Mindestwert:"),
                                   QStringLiteral("Höchstwert:")};
    TMyExtMaskEdit* const werte[] = {MEVZStartwert, MEVZMinWert, MEVZMaxWert};
    for (int32_t i = 0; i < 3; ++i) {
        TMyExtMaskEdit* edit = werte[i];
        edit->setAccessibleName(wertNamen[i]);
        edit->SetAutoComplete(true);
        // Blanks in the maximum are filled upwards and those in the start and minimum values
        // downwards: a decimal "5___" becomes "5999" or "5000".
        const bool high = i == 2;
        edit->OnComplete = [this, high](TMyExtMaskEdit* Sender, int32_t Pos, QString& Text) {
            CompleteZaehlerWert(Basis(), EDTVZFormat->text(), Pos, Text, Sender->MaskBlank(), high);
        };
        form->addRow(wertNamen[i], edit);
    }
    auto* trenner = new QLabel(QStringLiteral("Updateintervall:"), this);
    trenner->setFrameShape(QFrame::NoFrame);
    form->addRow(trenner);
    CBVZIntervall = new QComboBox(this);
    CBVZIntervall->addItems({QStringLiteral("Nach jedem Etikett"), QStringLiteral("Nach")});
    CBVZIntervall->setAccessibleName(QStringLiteral("Erhöhen:"));
    // This call also supplies PnVZIntervall and IIVZIntervall, which the interval handler and
    // ShowZaehler use.
    form->addRow(QStringLiteral("Erhöhen:"), LabelIntervalRow(this, CBVZIntervall, PnVZIntervall, IIVZIntervall));
    IIVZSchrittweite = NewIntInput(this, -999999, 999999, 1);
    IIVZSchrittweite->SetShowScrollbar(false);
    IIVZSchrittweite->setAccessibleName(QStringLiteral("Schrittweite:"));
    form->addRow(QStringLiteral("Schrittweite:"), IIVZSchrittweite);
    CBVZZuruecksetzen = new QComboBox(this);
    // The stored values stay 0 to 3; item 2 restarts at the start value on overflow and item 3 at the minimum, and
    // the captions say so.
    CBVZZuruecksetzen->addItems({QStringLiteral("Bei jedem Druckbeginn"), QStringLiteral("Nachfrage bei Druckbeginn"),
                                 QStringLiteral("Nein, bei Überlauf auf Startwert setzen"),
                                 QStringLiteral("Nein, bei Überlauf auf Mindestwert setzen")});
    CBVZZuruecksetzen->setAccessibleName(QStringLiteral("Zurücksetzen:"));
    form->addRow(QStringLiteral("Zurücksetzen:"), CBVZZuruecksetzen);
    PnVZAbfragetext = new QWidget(this);
    auto* abfrage = new QHBoxLayout(PnVZAbfragetext);
    abfrage->setContentsMargins(0, 0, 0, 0);
    EdtVZAbfragetext = new QLineEdit(PnVZAbfragetext);
    EdtVZAbfragetext->setAccessibleName(QStringLiteral("Abfragetext:"));
    abfrage->addWidget(EdtVZAbfragetext);
    form->addRow(QStringLiteral("Abfragetext:"), PnVZAbfragetext);

    connect(CBVZBasis, &QComboBox::currentIndexChanged, this, [this] { BasisChanged(); });
    IIVZAnzahlStellen->OnChangeValue = [this](TObject*) { AnzahlStellenChanged(); };
    pattern->OnEnter = [this] {
        if (OnHinweis)
            OnHinweis(QStringLiteral("Platzhalter: ~0~: Ziffern, ~A~/~a~: Ziffern und Groß-/Kleinbuchst., ~B~/~b~: Nur "
                                     "Groß-/Kleinbuchst."));
    };
    // The masks follow the pattern only when the focus leaves, so a half-typed pattern does not
    // refit the three values at each key.
    pattern->OnExit = [this] {
        ApplyZaehlerMasks();
        if (OnHinweis)
            OnHinweis(QString());
    };
    connect(CBVZIntervall, &QComboBox::currentIndexChanged, this,
            [this](int Index) { PnVZIntervall->setVisible(Index == 1); });
    connect(CBVZZuruecksetzen, &QComboBox::currentIndexChanged, this, [this] {
        UpdateEditing(FEditing);
        if (OnChange)
            OnChange();
    });
    connect(EdtVZAbfragetext, &QLineEdit::textChanged, this, [this] {
        if (OnChange)
            OnChange();
    });
    ShowZaehler(nullptr);
}

// Without a chosen entry the index is -1; it is raised to 0, so the cast gets no negative value.
TZaehlerBasis TVarZaehlerSeite::Basis() const { return TZaehlerBasis(std::max(CBVZBasis->currentIndex(), 0)); }

void TVarZaehlerSeite::ApplyZaehlerMask(TMyExtMaskEdit* Edit)
{
    // The text is read before the mask changes and written back last, since a mask change can
    // alter the content of the edit.
    const QString wert = Edit->EditText();
    const TZaehlerBasis basis = Basis();
    const int32_t stellen = IIVZAnzahlStellen->Value();
    Edit->SetBlanksAllowed(basis != zbFreiesFormat);
    switch (basis) {
    case zbDezimal:
    case zbHexadezimal:
    case zbGrossbuchstaben:
    case zbKleinbuchstaben: {
        static const TMyExtMaskType types[] = {mtZiffern, mtHexaDezimal, mtAlphabetGross, mtAlphabetKlein};
        Edit->ApplyEditMask(QString());
        Edit->ApplyMaskType(types[basis]);
        // Equal lower and upper limits ask for exactly the chosen number of characters.
        Edit->ApplyMinLength(stellen);
        Edit->ApplyMaxLength(stellen);
        break;
    }
    case zbAlphaNumGross:
    case zbAlphaNumKlein:
        Edit->ApplyMaskType(mtMaske);
        Edit->ApplyEditMask(QString(stellen, basis == zbAlphaNumGross ? QLatin1Char('A') : QLatin1Char('a')));
        break;
    case zbFreiesFormat: {
        QString mask;
        // Literals get a backslash so that the mask does not read them as mask characters: "00-A"
        // becomes "00\-A". The placeholders go in unchanged.
        for (const QChar p : EDTVZFormat->text()) {
            if (PatternBasis(p) < 0)
                mask += QLatin1Char('\\');
            mask += p;
        }
        Edit->ApplyMaskType(mtMaske);
        Edit->ApplyEditMask(mask);
        break;
    }
    }
    SetZaehlerText(Edit, wert);
}

void TVarZaehlerSeite::ApplyZaehlerMasks()
{
    for (TMyExtMaskEdit* edit : {MEVZStartwert, MEVZMinWert, MEVZMaxWert})
        ApplyZaehlerMask(edit);
}

void TVarZaehlerSeite::BasisChanged()
{
    const bool frei = Basis() == zbFreiesFormat;
    // With the own format the length of the pattern takes the place of the digit count.
    PnAnzahl->setVisible(!frei);
    UpdateEditing(FEditing);
    ApplyZaehlerMasks();
}

void TVarZaehlerSeite::AnzahlStellenChanged()
{
    const int32_t n = IIVZAnzahlStellen->Value();
    if (n == FVZStellen)
        return;
    // The texts are saved before the new masks go on, as ResizeZaehlerWert needs the full old
    // values. Going from 4 to 6 digits, a minimum of "0010" becomes "000010" and a maximum of
    // "9999" becomes "999999".
    const QString start = MEVZStartwert->EditText();
    const QString min = MEVZMinWert->EditText();
    const QString max = MEVZMaxWert->EditText();
    ApplyZaehlerMasks();
    SetZaehlerText(MEVZStartwert, ResizeZaehlerWert(Basis(), start, FVZStellen, n, false));
    SetZaehlerText(MEVZMinWert, ResizeZaehlerWert(Basis(), min, FVZStellen, n, false));
    SetZaehlerText(MEVZMaxWert, ResizeZaehlerWert(Basis(), max, FVZStellen, n, true));
    // Updated last, because the three resizes above still need the old count.
    FVZStellen = n;
}

void TVarZaehlerSeite::UpdateEditing(bool Editing)
{
    // Remembered so that the handlers for basis and reset rule can work out the enabled panels
    // again without knowing the mode.
    FEditing = Editing;
    const TZaehlerBasis basis = Basis();
    PnVZFormat->setEnabled(Editing && basis == zbFreiesFormat);
    // The bases of letters only have no zero, so the choice for leading zeros is off for them.
    PnVZNullen->setEnabled(Editing && (basis == zbDezimal || basis == zbHexadezimal || basis == zbAlphaNumGross ||
                                       basis == zbAlphaNumKlein));
    PnVZAbfragetext->setEnabled(Editing && CBVZZuruecksetzen->currentIndex() == zrAbfrage);
}

bool TVarZaehlerSeite::FehltAbfragetext() const
{
    return CBVZZuruecksetzen->currentIndex() == zrAbfrage && EdtVZAbfragetext->text().trimmed().isEmpty();
}

void TVarZaehlerSeite::ShowZaehler(const TVarZaehler* Zaehler)
{
    // Must live as long as the function, because z refers to it when no counter is given.
    const TVarZaehler neu(QString{});
    const TVarZaehler& z = Zaehler ? *Zaehler : neu;
    FVZStellen = z.AnzahlStellen();
    {
        // The basis signal and the count callback are held back so that no mask is built from
        // half-loaded settings. A QSignalBlocker does not stop a std::function style callback,
        // which is why OnChangeValue is taken out and put back by hand.
        const QSignalBlocker quiet(CBVZBasis);
        const TNotifyEvent change = IIVZAnzahlStellen->OnChangeValue;
        IIVZAnzahlStellen->OnChangeValue = nullptr;
        IIVZAnzahlStellen->SetValue(z.AnzahlStellen());
        IIVZAnzahlStellen->OnChangeValue = change;
        CBVZBasis->setCurrentIndex(z.Basis());
        EDTVZFormat->setText(z.Format());
    }
    // Does by hand what the blocked signal would have done. The masks have to stand before the
    // three values are written below.
    BasisChanged();
    CBVZNullen->setCurrentIndex(!z.KeineNullen() ? 0 : z.FuelleBlanks() ? 1 : 2);
    SetZaehlerText(MEVZStartwert, z.StartWert());
    SetZaehlerText(MEVZMinWert, z.MinWert());
    SetZaehlerText(MEVZMaxWert, z.MaxWert());
    CBVZIntervall->setCurrentIndex(z.Intervall() == 1 ? 0 : 1);
    // Set directly, since an index that stays the same raises no signal.
    PnVZIntervall->setVisible(z.Intervall() != 1);
    IIVZIntervall->SetValue(z.Intervall());
    IIVZSchrittweite->SetValue(z.Schrittweite());
    CBVZZuruecksetzen->setCurrentIndex(z.Zuruecksetzen());
    EdtVZAbfragetext->setText(z.Abfragetext());
    UpdateEditing(FEditing);
}

void TVarZaehlerSeite::StoreZaehler(TVarZaehler* Zaehler) const
{
    Zaehler->SetBasis(Basis());
    Zaehler->SetAnzahlStellen(IIVZAnzahlStellen->Value());
    Zaehler->SetFormat(EDTVZFormat->text());
    const int32_t nullen = CBVZNullen->currentIndex();
    Zaehler->SetKeineNullen(nullen == 1 || nullen == 2);
    Zaehler->SetFuelleBlanks(nullen == 1);
    Zaehler->SetStartWert(MEVZStartwert->EditText());
    Zaehler->SetMinWert(MEVZMinWert->EditText());
    Zaehler->SetMaxWert(MEVZMaxWert->EditText());
    // The first entry means an interval of 1, whatever number the hidden input still holds.
    Zaehler->SetIntervall(CBVZIntervall->currentIndex() == 0 ? 1 : IIVZIntervall->Value());
    Zaehler->SetSchrittweite(IIVZSchrittweite->Value());
    Zaehler->SetZuruecksetzen(TZaehlerReset(std::max(CBVZZuruecksetzen->currentIndex(), 0)));
    Zaehler->SetAbfragetext(EdtVZAbfragetext->text());
    // Comes after the setters so that the text is made from the complete new settings.
    Zaehler->UpdateAktText();
}

bool TVarZaehlerSeite::CheckWerte(QString& Caption, TMyExtMaskEdit*& Edit) const
{
    const QString captions[] = {QStringLiteral("Startwert"), QStringLiteral("Mindestwert"),
                                QStringLiteral("Höchstwert")};
    TMyExtMaskEdit* const edits[] = {MEVZStartwert, MEVZMinWert, MEVZMaxWert};
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t pos = CheckZaehlerWert(Basis(), EDTVZFormat->text(), edits[i]->EditText());
        if (pos > 0) {
            // The position counts from 1, the selection from 0.
            edits[i]->setSelection(pos - 1, 1);
            Caption = captions[i];
            Edit = edits[i];
            return false;
        }
    }
    return true;
}
