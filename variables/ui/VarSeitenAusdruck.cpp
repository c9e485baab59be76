/*
 * Backs the sheet on which a formula is written, in a numeric and a text mode. Free functions and
 * two small value classes work on plain strings: they find the reference around the caret and
 * return the text with a parameter or instruction changed. The sheet calls them from UpdateCaret,
 * which runs on text and caret changes, keeps the spot found in FParamRef and FTextSpot, and
 * enables the parameter buttons accordingly. The button handlers reuse that stored spot, so it
 * must belong to the text in the edit. Evaluate computes the value line and reports error
 * positions, and KannUebernehmen reads the error flag it leaves.
 */
#include "variables/ui/VarSeitenAusdruck.h"

#include "platform/rtl/Lists.h"
#include "platform/rtl/SysUtils.h"
#include "ui/controls/edits/MyEdit.h"
#include "variables/ProgFunktionen.h"
#include "variables/TextFunktionen.h"
#include "variables/Variablen.h"
#include "variables/ui/ProgFuncParamsDlg.h"
#include "variables/ui/TextFuncParamsDlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

bool IsRefVarChar(QChar C) { return C.isLetterOrNumber() || C == QLatin1Char('_'); }

// What an entry of a selection list stands for.
enum TAuswahlArt : int32_t { aaVariable, aaFunktion, aaMathe };
// The content of RoleObject depends on the entry: a pointer stored as an integer for variables and
// functions, the whole help line for math functions, and the padded operator text in the operator
// list. RoleArt must therefore be read before RoleObject is used; operator entries carry no
// RoleArt.
constexpr int RoleObject = Qt::UserRole;
constexpr int RoleArt = Qt::UserRole + 1;
constexpr int RoleHinweis = Qt::UserRole + 2;

// Passed to the FillStrings calls as the target list: they hand over name and object, and
// AddObject turns them into a list entry. Art must match the kind of objects delivered, because it
// decides the static_cast both here and on insertion.
struct TAuswahlItems {
    QListWidget* List;
    TAuswahlArt Art;
    void AddObject(const QString& Name, TObject* Object)
    {
        auto* item = new QListWidgetItem(List);
        // The entry holds a bare address and owns nothing, so it is usable only while the object
        // lives; the list has to be refilled when objects go. The address is taken from a TObject
        // pointer and must be read back as one before it is cast down to the concrete class.
        item->setData(RoleObject, QVariant::fromValue(reinterpret_cast<quintptr>(Object)));
        item->setData(RoleArt, int(Art));
        if (Art == aaVariable) {
            auto* v = static_cast<TVarBasis*>(Object);
            item->setText(Name + QStringLiteral(" {") + v->VarTypeName() + QLatin1Char('}'));
            item->setData(RoleHinweis, v->Hinweis());
        } else {
            auto* f = static_cast<TProgFunktion*>(Object);
            item->setText(Name + QStringLiteral(" {Eing. Funktion}"));
            item->setData(RoleHinweis, f->Hinweis());
        }
    }
};

// Each line has a fixed build which the constructor takes apart: the first character is the
// operator, the text before the colon is the visible entry, and the rest is the hint. The first
// line gives the entry "+ (Addition)" and inserts " + ". A symbol of two characters would be cut
// to its first.
const char* const kOperatoren[] = {
    "+ (Addition): Berechnet die ~Summe~ der Argumente",
    "- (Subtraktion): Berechnet die ~Differenz~ der Argumente",
    "* (Multiplikation): Berechnet das ~Produkt~ der Argumente",
    "/ (Division): Berechnet den ~Quotient~ der Argumente",
    "\\ (ganzz. Division): Berechnet den ~Quotient~ der ~gerundeten~ Argumente",
    "% (Modulus): Berechnet den ~Rest~ bei der Division der ~gerundeten~ Argumente",
    "^ (Potenz): Berechnet die ~Potenz~ der beiden Argumente ",
};

// Draws an entry as a bold name, the rest of its head in the regular style and its kind in grey:
// "Preis {Konstanter Wert}", "Log10(X) {Math. Funktion}", and for operators "+ (Addition)".
class TAuswahlDelegate : public QStyledItemDelegate {
public:
    TAuswahlDelegate(QObject* Parent, bool Operatoren) : QStyledItemDelegate(Parent), FOperatoren(Operatoren) {}

    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        QStyleOptionViewItem option = Option;
        initStyleOption(&option, Index);
        const QString text = option.text;
        // With its text emptied, the option makes the style draw just the background, selection
        // and focus; the text follows below in three parts.
        option.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : nullptr;
        if (style)
            style->drawControl(QStyle::CE_ItemViewItem, &option, Painter, widget);
        const bool enabled = option.state & QStyle::State_Enabled;
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette::ColorGroup group = enabled ? QPalette::Normal : QPalette::Disabled;
        const QColor normal = option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
        // On a selected entry the grey would stand badly against the highlight, so the kind takes
        // the highlighted text colour there.
        const QColor grey = selected ? normal : option.palette.color(QPalette::Disabled, QPalette::Text);
        int32_t kind = int32_t(text.indexOf(FOperatoren ? QStringLiteral(" (") : QStringLiteral(" {")));
        if (kind < 0)
            kind = int32_t(text.size());
        const int32_t open = FOperatoren ? kind : int32_t(text.indexOf(QLatin1Char('(')));
        // A bracket counts as the end of the name only if it stands before the kind. In "Log10(X)
        // {Math. Funktion}" kind is 8 and open is 5, so "Log10" is bold and "(X)" regular. Without
        // a bracket, or with one inside the kind, the name reaches up to the kind. For operators
        // open equals kind and the middle part is empty.
        const int32_t nameEnd = open >= 0 && open < kind ? open : kind;
        QRect r = option.rect.adjusted(2, 0, -2, 0);
        Painter->save();
        QFont bold = option.font;
        bold.setBold(enabled);
        // Each call moves the left edge of r behind the text just drawn, so the parts must be
        // drawn from left to right. Only the last one is elided, to the width the others have
        // left.
        const auto draw = [&](const QString& Part, const QFont& Font, const QColor& Color, bool Elide) {
            Painter->setFont(Font);
            Painter->setPen(Color);
            const QFontMetrics fm(Font);
            const QString shown = Elide ? fm.elidedText(Part, Qt::ElideRight, r.width()) : Part;
            Painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
            r.setLeft(r.left() + fm.horizontalAdvance(shown));
        };
        draw(text.left(nameEnd), bold, enabled ? normal : grey, false);
        draw(text.mid(nameEnd, kind - nameEnd), option.font, normal, false);
        draw(text.mid(kind), option.font, grey, true);
        Painter->restore();
    }

private:
    bool FOperatoren;
};

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Caret analysis

bool TParamRef::Find(const QString& Text, int32_t Caret, TArt Art)
{
    // Finds the reference the caret stands in or directly behind, within its name or its bracket.
    // Name and NameEnd are set together near the end; an earlier false leaves them as the previous
    // call did, so callers must go by the result.
    const QChar sign = Art == prVariable ? QLatin1Char('$') : QLatin1Char('@');
    const auto nameChar = [Art](QChar C) { return Art == prVariable ? IsRefVarChar(C) : C.isLetter(); };
    // Caret counts the characters before it, so 0 has nothing to look back at and the size of the
    // text is still valid.
    if (Caret <= 0 || Caret > Text.size())
        return false;
    // 0-based walk from the character before the caret.
    int32_t i = Caret - 1;
    for (; i >= 0; --i) {
        const QChar c = Text[i];
        if (c == sign || c == QLatin1Char('['))
            break;
        // A closed bracket ends the search for the other kinds. For prFunktionAW the walk goes on
        // through it: in "@abc[1]" with the caret at 7 it passes "]" and "1" and still arrives at
        // abc.
        if (c == QLatin1Char(']') && Art != prFunktionAW)
            return false;
    }
    if (i < 0)
        return false;
    // From a bracket the name is looked for just before it, otherwise just before the caret.
    // "$Preis[2]" with the caret at 8 stops at index 6, so last is 5; the result is Name "Preis"
    // and NameEnd 6.
    int32_t last = Text[i] == QLatin1Char('[') ? i - 1 : Caret - 1;
    if (last < 0 || (Text[last] != sign && !nameChar(Text[last])))
        return false;
    int32_t start = last;
    // Back to the sign with nothing but name characters in between; a space or operator means that
    // the caret is no longer at the reference.
    while (start >= 0 && Text[start] != sign) {
        if (!nameChar(Text[start]))
            return false;
        --start;
    }
    if (start < 0)
        return false;
    // The caret may stand in the middle of the name or right behind the sign, so the name is
    // completed to the right.
    while (last + 1 < Text.size() && nameChar(Text[last + 1]))
        ++last;
    NameEnd = last + 1;
    Name = Text.mid(start + 1, last - start);
    return !Name.isEmpty();
}

// Needs a NameEnd from a successful Find on the same text. A missing bracket gives an empty
// string, and an unclosed one gives everything up to the end of the text.
QString TParamRef::Params(const QString& Text) const
{
    if (NameEnd >= Text.size() || Text[NameEnd] != QLatin1Char('['))
        return QString();
    const int32_t close = Text.indexOf(QLatin1Char(']'), NameEnd);
    return close < 0 ? Text.mid(NameEnd + 1) : Text.mid(NameEnd + 1, close - NameEnd - 1);
}

// Replaces the bracket behind the name or adds one. For "$Preis[2]" the parameter "3" gives
// "$Preis[3]"; an empty one gives "$Preis" with RemoveWhenEmpty and "$Preis[]" without it. An
// unclosed bracket is replaced up to the end of the text.
QString TParamRef::Apply(const QString& Text, const QString& Params, bool RemoveWhenEmpty) const
{
    const QString bracket =
        Params.isEmpty() && RemoveWhenEmpty ? QString() : QLatin1Char('[') + Params + QLatin1Char(']');
    QString out = Text;
    if (NameEnd < Text.size() && Text[NameEnd] == QLatin1Char('[')) {
        const int32_t close = Text.indexOf(QLatin1Char(']'), NameEnd);
        const int32_t end = close < 0 ? int32_t(Text.size()) : close + 1;
        out.replace(NameEnd, end - NameEnd, bracket);
    } else {
        out.insert(NameEnd, bracket);
    }
    return out;
}

// Determines what an instruction dialog would work on at the caret. Func becomes the reference
// with the instructions that come before the spot, Params the instruction to change, and InsPos
// the index Apply works from. tsGefunden means that there is an instruction to change, tsNeu that
// one can be added, tsKeine that the caret is at no usable place. Known decides whether sign and
// name denote something that exists.
TTextFuncSpot::TZustand TTextFuncSpot::Find(const QString& Text, int32_t Caret,
                                            const std::function<bool(QChar, const QString&)>& Known)
{
    Func.clear();
    Params.clear();
    InsPos = 0;
    if (Caret <= 0 || Caret > Text.size())
        return tsKeine;
    int32_t sign = Caret - 1;
    for (; sign >= 0; --sign) {
        const QChar c = Text[sign];
        // A sign with a slash before it does not start a reference; the walk passes it and looks
        // further left.
        if ((c == QLatin1Char('$') || c == QLatin1Char('@')) && (sign == 0 || Text[sign - 1] != QLatin1Char('/')))
            break;
    }
    if (sign < 0)
        return tsKeine;
    int32_t end = sign + 1;
    while (end < Text.size() && Text[end].isLetterOrNumber())
        ++end;
    const QString name = Text.mid(sign + 1, end - sign - 1);
    if (name.isEmpty() || !Known(Text[sign], name))
        return tsKeine;
    // end: index just after the reference.
    if (end < Text.size() && Text[end] == QLatin1Char('[')) {
        const int32_t close = Text.indexOf(QLatin1Char(']'), end);
        end = close < 0 ? int32_t(Text.size()) : close + 1;
    }
    Func = Text.mid(sign, end - sign);
    const bool braces = end < Text.size() && Text[end] == QLatin1Char('{');
    // The groups after the "{": Delims[k] opens group k, the last entry is the closing "}".
    QList<int32_t> delims;
    // For "$N{a|b}" end is 2 and delims becomes 2, 4, 6, which gives group 0 "a" and group 1 "b".
    if (braces) {
        delims.append(end);
        for (int32_t i = end + 1; i < Text.size(); ++i) {
            if (Text[i] == QLatin1Char('|') || Text[i] == QLatin1Char('}'))
                delims.append(i);
            if (Text[i] == QLatin1Char('}'))
                break;
        }
        // With the brace still open, the end of the text stands in for it, so that group(0) has a
        // right border when the caret is in the reference.
        if (Text[delims.last()] != QLatin1Char('}'))
            delims.append(int32_t(Text.size()));
    }
    const auto group = [&](int32_t K) { return Text.mid(delims[K] + 1, delims[K + 1] - delims[K] - 1); };
    // The caret is in the reference itself or at its end. Inside, it stands for the first
    // instruction. Directly before the brace, a new one is to go in front: "$N{a|b}" with the
    // caret at 2 and instruction "c" becomes "$N{c|a|b}". Without braces InsPos is the last
    // character of the reference, and Apply adds the braces behind it.
    if (Caret <= end) {
        if (braces && Caret != end) {
            Params = group(0);
            InsPos = end;
            return Params.isEmpty() ? tsNeu : tsGefunden;
        }
        InsPos = braces ? end : end - 1;
        return tsNeu;
    }
    // Behind the reference the caret counts only within its own braces: a closing brace must
    // follow, and the last opening one before the caret must be the one at end.
    if (!braces || Text.indexOf(QLatin1Char('}'), Caret - 1) < 0 || Text.lastIndexOf(QLatin1Char('{'), Caret - 1) != end)
        return tsKeine;
    // Group k covers the caret positions after its opening delimiter up to and including the one
    // directly before its closing delimiter. A caret behind the closing brace matches no group and
    // ends in tsKeine.
    for (int32_t k = 0; k + 1 < delims.size(); ++k) {
        if (Caret <= delims[k] || Caret > delims[k + 1])
            continue;
        const bool atEnd = Caret == delims[k + 1];
        if (k == 0) {
            if (!atEnd) {
                Params = group(0);
                InsPos = delims[0];
                return Params.isEmpty() ? tsNeu : tsGefunden;
            }
            // At the end of the first instruction a further one is added after it, so the first
            // now belongs to Func. "$N{a|b}" with the caret at 4 gives Func "$N{a}" and InsPos 4,
            // and Apply with "c" makes "$N{a|c|b}".
            Func += QLatin1Char('{') + group(0) + QLatin1Char('}');
            InsPos = delims[1];
            return tsNeu;
        }
        QStringList before;
        for (int32_t j = 0; j < k; ++j)
            before.append(group(j));
        Func += QLatin1Char('{') + before.join(QLatin1Char('|')) + QLatin1Char('}');
        InsPos = delims[k];
        if (atEnd)
            return tsNeu;
        Params = group(k);
        return Params.isEmpty() ? tsNeu : tsGefunden;
    }
    return tsKeine;
}

// Must get the same text Find worked on. A filled Params means replace, an empty one means insert;
// the character at InsPos then decides on which side the separating bar goes or whether braces are
// needed. An InsPos outside the text changes nothing.
QString TTextFuncSpot::Apply(const QString& Text, const QString& Instruction) const
{
    QString out = Text;
    if (InsPos < 0 || InsPos >= Text.size())
        return out;
    const QChar at = Text[InsPos];
    if (!Params.isEmpty()) {
        // Replaces the instruction behind the delimiter at InsPos up to the next bar or brace. In
        // "$N{a|b}" with the caret at 5 InsPos is 4, and "c" gives "$N{a|c}".
        int32_t close = InsPos + 1;
        while (close < Text.size() && Text[close] != QLatin1Char('|') && Text[close] != QLatin1Char('}'))
            ++close;
        out.replace(InsPos + 1, close - InsPos - 1, Instruction);
    } else if (at == QLatin1Char('}') || at == QLatin1Char('|')) {
        out.insert(InsPos, QLatin1Char('|') + Instruction);
    } else if (at == QLatin1Char('{')) {
        out.insert(InsPos + 1, Instruction + QLatin1Char('|'));
    } else {
        out.insert(InsPos + 1, QLatin1Char('{') + Instruction + QLatin1Char('}'));
    }
    return out;
}

QString InsertReference(const QString& Text, int32_t SelStart, int32_t SelLength, const QString& Reference,
                        int32_t& Caret)
{
    QString ref = Reference;
    if (SelStart >= 2 && Text[SelStart - 1] != QLatin1Char(' '))
        ref.prepend(QLatin1Char(' '));
    QString out = Text;
    out.replace(SelStart, SelLength, ref);
    // The caret goes behind the inserted reference; ref already includes a space put in front, so
    // its size is the right distance.
    Caret = SelStart + int32_t(ref.size());
    return out;
}

// Inserts the head of a help line, the part before the colon, in place of the selection. The
// parameter between the two bars shrinks to one space, and Blank tells the caller where it is.
// "F(|X|): text" put into an empty formula becomes "F( )" with Blank 2.
QString InsertMathFunction(const QString& Text, int32_t SelStart, int32_t SelLength, const QString& Item,
                           int32_t& Blank)
{
    const int32_t colon = Item.indexOf(QLatin1Char(':'));
    QString out = Text;
    out.replace(SelStart, SelLength, colon < 0 ? Item : Item.left(colon));
    Blank = SelStart;
    const int32_t open = out.indexOf(QLatin1Char('|'));
    const int32_t close = open < 0 ? -1 : out.indexOf(QLatin1Char('|'), open + 1);
    if (close > open) {
        out.replace(open, close - open + 1, QStringLiteral(" "));
        Blank = open;
    }
    return out;
}

// Decides about single typed characters in the numeric formula; the event filter of the sheet is
// its caller. Letters of other alphabets pass, but digits must be 0 to 9.
bool FormulaKeyAllowed(QChar Key)
{
    static const QString extra = QStringLiteral(" !#$%&()*+,-/?@[\\]");
    return Key.isLetter() || (Key >= QLatin1Char('0') && Key <= QLatin1Char('9')) || Key == QChar(8) ||
           extra.contains(Key);
}

// ---------------------------------------------------------------------------------------------------------------
// The sheet

TVarAusdruckSeite::TVarAusdruckSeite(QWidget* Parent, bool Numerisch) : QWidget(Parent), FNumerisch(Numerisch)
{
    // The mode fixes which controls exist: BtnTextParams only in text mode, the operator list and
    // its button only in numeric mode. Code shared by both modes must test these pointers first.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    EdtAusdruck = new TErrorEdit(this);
    EdtAusdruck->setAccessibleName(QStringLiteral("Ausdruck:"));
    EdtAusdruck->SetCheckDelay(1000);
    EdtAusdruck->SetAutoSelect(false);
    EdtAusdruck->SetHideSelection(false);
    grid->addWidget(new QLabel(QStringLiteral("Ausdruck:"), this), 0, 0);
    grid->addWidget(EdtAusdruck, 0, 1, 1, 3);
    TxtAktWert = new QLabel(this);
    // The value line is named by what it shows; its caption points at it.
    auto* aktWert = new QLabel(QStringLiteral("Akt. Wert:"), this);
    aktWert->setBuddy(TxtAktWert);
    grid->addWidget(aktWert, 1, 0);
    grid->addWidget(TxtAktWert, 1, 1, 1, 3);
    CBKategorie = new QComboBox(this);
    // FillAuswahl selects by index, so the order here is binding: 0 everything, 1 variables, 2
    // functions, and 3 math functions, which only the numeric mode has.
    CBKategorie->addItems({QStringLiteral("Alle Kategorien"), QStringLiteral("Eigene Variablen"),
                           QStringLiteral("Eingebaute Funktionen")});
    if (Numerisch)
        CBKategorie->addItem(QStringLiteral("Mathematische Funktionen"));
    CBKategorie->setAccessibleName(QStringLiteral("Kategorie:"));
    grid->addWidget(new QLabel(QStringLiteral("Kategorie:"), this), 2, 0);
    grid->addWidget(CBKategorie, 2, 1);
    LBAuswahl = new QListWidget(this);
    LBAuswahl->setSortingEnabled(true);
    LBAuswahl->setAccessibleName(QStringLiteral("Auswahl:"));
    // A view does not take ownership of its delegate; the list as parent deletes it.
    LBAuswahl->setItemDelegate(new TAuswahlDelegate(LBAuswahl, false));
    grid->addWidget(new QLabel(QStringLiteral("Auswahl:"), this), 3, 0, Qt::AlignTop);
    grid->addWidget(LBAuswahl, 3, 1);
    auto* knoepfe = new QHBoxLayout;
    BtnAuswEinfuegen = new QPushButton(QStringLiteral("Einfügen"), this);
    BtnParameter = new QPushButton(QStringLiteral("Parameter ..."), this);
    knoepfe->addWidget(BtnAuswEinfuegen);
    knoepfe->addWidget(BtnParameter);
    if (!Numerisch) {
        BtnTextParams = new QPushButton(QStringLiteral("Teiltext etc. ..."), this);
        knoepfe->addWidget(BtnTextParams);
        connect(BtnTextParams, &QPushButton::clicked, this, [this] { BtnTextParamsClick(); });
    }
    knoepfe->addStretch();
    grid->addLayout(knoepfe, 4, 1);
    if (Numerisch) {
        LBOperatoren = new QListWidget(this);
        LBOperatoren->setAccessibleName(QStringLiteral("Operatoren:"));
        LBOperatoren->setItemDelegate(new TAuswahlDelegate(LBOperatoren, true));
        for (const char* op : kOperatoren) {
            const QString item = QString::fromUtf8(op);
            auto* entry = new QListWidgetItem(item.left(item.indexOf(QLatin1Char(':'))), LBOperatoren);
            entry->setData(RoleHinweis, item.mid(item.indexOf(QLatin1Char(':')) + 1).trimmed());
            entry->setData(RoleObject, QLatin1Char(' ') + item.left(1) + QLatin1Char(' '));
        }
        BtnOpEinfuegen = new QPushButton(QStringLiteral("Einfügen"), this);
        grid->addWidget(new QLabel(QStringLiteral("Operatoren:"), this), 2, 2);
        grid->addWidget(LBOperatoren, 3, 2);
        grid->addWidget(BtnOpEinfuegen, 4, 2);
        // An operator marked with the keys is chosen as a clicked one; the click also goes back to the formula.
        connect(LBOperatoren, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* Item) {
            if (!Item)
                return;
            if (OnHinweis)
                OnHinweis(Item->data(RoleHinweis).toString());
            BtnOpEinfuegen->setEnabled(true);
        });
        connect(LBOperatoren, &QListWidget::itemClicked, this, [this] { EdtAusdruck->setFocus(); });
        connect(LBOperatoren, &QListWidget::itemDoubleClicked, this, [this] { BtnOpEinfuegenClick(); });
        connect(BtnOpEinfuegen, &QPushButton::clicked, this, [this] { BtnOpEinfuegenClick(); });
        // Only numeric formulas restrict the keys; text formulas take what is typed.
        EdtAusdruck->installEventFilter(this);
    }
    grid->setColumnStretch(1, 1);

    // Evaluate does double duty: it fills in the positions to mark in the edit and updates the
    // value line on the way.
    EdtAusdruck->OnGetErrors = [this](TErrorEdit*, const QString& Text, TIntegerDynArray& Errors) {
        Evaluate(Text, Errors);
    };
    connect(EdtAusdruck, &QLineEdit::textChanged, this, [this] {
        UpdateCaret();
        if (OnChange)
            OnChange();
    });
    connect(EdtAusdruck, &QLineEdit::cursorPositionChanged, this, [this] { UpdateCaret(); });
    connect(CBKategorie, &QComboBox::currentIndexChanged, this, [this] { FillAuswahl(); });
    connect(LBAuswahl, &QListWidget::currentItemChanged, this, [this] { AuswahlGewaehlt(); });
    connect(LBAuswahl, &QListWidget::itemClicked, this, [this] { AuswahlClicked(); });
    connect(LBAuswahl, &QListWidget::itemDoubleClicked, this, [this] { BtnAuswEinfuegenClick(); });
    connect(BtnAuswEinfuegen, &QPushButton::clicked, this, [this] { BtnAuswEinfuegenClick(); });
    connect(BtnParameter, &QPushButton::clicked, this, [this] { BtnParameterClick(); });
    // The parameter dialogs sit behind replaceable functions. They get the parameters by reference
    // and change them in place; on false the handlers leave the formula as it is.
    OnFuncParams = [](TProgFunktion* F, QString& P) { return TDlgProgFuncParams::Execute(F, P); };
    OnVarParams = [](TVarBasis* V, QString& P) { return TDlgProgFuncParams::Execute(V, P); };
    OnTextParams = [](const QString& Ident, QString& P) { return TDlgTextFuncParams::Execute(Ident, P); };
}

bool TVarAusdruckSeite::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == EdtAusdruck && Event->type() == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent*>(Event)->text();
        // Only a single printable character is checked, so control keys and shortcuts, whose text
        // is empty or not printable, get through. Returning true swallows the key.
        if (typed.size() == 1 && typed[0].isPrint() && !FormulaKeyAllowed(typed[0]))
            return true;
    }
    return QWidget::eventFilter(Watched, Event);
}

// Builds the choices anew from category, mode and FExcluded. The old entries with their stored
// pointers are dropped first, and inserting stays disabled until an entry is chosen again.
void TVarAusdruckSeite::FillAuswahl()
{
    LBAuswahl->clear();
    const int32_t kategorie = CBKategorie->currentIndex();
    if (kategorie <= 1) {
        TAuswahlItems items{LBAuswahl, aaVariable};
        Variablen().FillStrings(items, FNumerisch, FExcluded == nullptr, FExcluded);
    }
    if (kategorie == 0 || kategorie == 2) {
        TAuswahlItems items{LBAuswahl, aaFunktion};
        ProgFunktionen().FillStrings(items, FNumerisch);
    }
    if (FNumerisch && (kategorie == 0 || kategorie == 3)) {
        TStringList hilfe;
        TExpressionEvaluator::FillMathFunctionHelp(hilfe);
        for (int32_t i = 0; i < hilfe.Count(); ++i) {
            const QString line = hilfe.Get(i);
            QString head = line.left(line.indexOf(QLatin1Char(':')));
            // The bars go from the visible name only; RoleObject keeps the full line, because
            // InsertMathFunction finds the parameter to blank out by them.
            head.remove(QLatin1Char('|'));
            auto* item = new QListWidgetItem(head + QStringLiteral(" {Math. Funktion}"), LBAuswahl);
            item->setData(RoleArt, int(aaMathe));
            item->setData(RoleObject, line);
            item->setData(RoleHinweis, line.mid(line.indexOf(QLatin1Char(':')) + 1));
        }
    }
    BtnAuswEinfuegen->setEnabled(false);
}

// Also runs when an entry is reached with the keys, so it leaves the focus in the list; a click
// goes through AuswahlClicked, which moves it to the formula. Clearing the list can lead here
// without a current item.
void TVarAusdruckSeite::AuswahlGewaehlt()
{
    QListWidgetItem* item = LBAuswahl->currentItem();
    if (!item)
        return;
    if (OnHinweis)
        OnHinweis(item->data(RoleHinweis).toString());
    BtnAuswEinfuegen->setEnabled(FEditing);
}

void TVarAusdruckSeite::AuswahlClicked()
{
    AuswahlGewaehlt();
    if (LBAuswahl->currentItem())
        EdtAusdruck->setFocus();
}

void TVarAusdruckSeite::ShowAusdruck(TVarAusdruck* Variable, TVarBasis* Excluded)
{
    // Has to be set before FillAuswahl, which reads it. A null Variable shows an empty formula and
    // an empty value.
    FExcluded = Excluded;
    EdtAusdruck->SetText(Variable ? Variable->Formel() : QString());
    ShowWert(Variable ? Variable->AsText(-1) : QString(), false);
    FillAuswahl();
}

// Unlike ShowAusdruck, this needs a variable: the pointer is used without a test.
void TVarAusdruckSeite::StoreAusdruck(TVarAusdruck* Variable) const { Variable->SetFormel(EdtAusdruck->text()); }

// A text formula only has to be non-empty, even if it has an error. A numeric one must hold more
// than spaces, and its last evaluation must have been free of errors.
bool TVarAusdruckSeite::KannUebernehmen() const
{
    if (!FNumerisch)
        return !EdtAusdruck->text().isEmpty();
    return !EdtAusdruck->text().trimmed().isEmpty() && !FFehler;
}

void TVarAusdruckSeite::UpdateEditing(bool Editing)
{
    FEditing = Editing;
    // An entry can be current without being selected, so both are tested.
    BtnAuswEinfuegen->setEnabled(Editing && LBAuswahl->currentItem() && LBAuswahl->currentItem()->isSelected());
    if (BtnOpEinfuegen)
        BtnOpEinfuegen->setEnabled(Editing && LBOperatoren->currentItem() &&
                                   LBOperatoren->currentItem()->isSelected());
    // The parameter buttons depend on the caret, not on the mode alone; they stay off until
    // UpdateCaret runs at the next caret or text change.
    BtnParameter->setEnabled(false);
    if (BtnTextParams)
        BtnTextParams->setEnabled(false);
}

QString TVarAusdruckSeite::AktWert() const { return TxtAktWert->text(); }

// Sole place that sets FFehler, so the red text and the answer of KannUebernehmen cannot drift
// apart.
void TVarAusdruckSeite::ShowWert(const QString& Text, bool Fehler)
{
    FFehler = Fehler;
    TxtAktWert->setText(Text);
    TxtAktWert->setStyleSheet(Fehler ? QStringLiteral("color: red") : QString());
}

void TVarAusdruckSeite::CheckNow() { EdtAusdruck->CheckErrors(); }

void TVarAusdruckSeite::Evaluate(const QString& Text, QList<int32_t>& Errors)
{
    if (!FNumerisch) {
        if (Text.isEmpty()) {
            ShowWert(QString(), false);
            return;
        }
        const TTextFormulaResult r = ExpandTextFormulaEx(Text);
        if (!r.Error.isEmpty()) {
            // Errors takes pairs of numbers, first the position and then the length.
            Errors << r.ErrorPos << r.ErrorLen;
            ShowWert(r.Error, true);
        } else {
            ShowWert(r.Result, false);
        }
        return;
    }
    QString error;
    const double value = FEval.Calculate(Text, error);
    if (!error.isEmpty()) {
        // An error without a length still gets one character, so that there is something to mark.
        Errors << FEval.ErrorPos() << std::max(FEval.ErrorLen(), 1);
        ShowWert(error, true);
    } else {
        ShowWert(FloatToStr(value), false);
    }
    // In numeric mode KannUebernehmen depends on the error flag just set, so listeners are told
    // again after the evaluation. In text mode only the text counts, and the textChanged handler
    // has already reported that.
    if (OnChange)
        OnChange();
}

void TVarAusdruckSeite::UpdateCaret()
{
    const QString text = EdtAusdruck->text();
    const int32_t caret = EdtAusdruck->cursorPosition();
    // The stored references may stay as they were here, since the buttons that use them are
    // disabled.
    if (!FEditing) {
        BtnParameter->setEnabled(false);
        if (BtnTextParams)
            BtnTextParams->setEnabled(false);
        return;
    }
    // Cleared before each search: a failed Find leaves old values in FParamRef, and only these two
    // pointers tell BtnParameterClick whether they count.
    FParamVar = nullptr;
    FParamFunc = nullptr;
    if (FNumerisch) {
        // Numeric formulas offer parameters for functions only, and also with the caret behind the
        // closed bracket.
        if (FParamRef.Find(text, caret, TParamRef::prFunktionAW))
            FParamFunc = ProgFunktionen().Find(FParamRef.Name);
        BtnParameter->setEnabled(FParamFunc != nullptr);
        return;
    }
    bool found = false;
    if (FParamRef.Find(text, caret, TParamRef::prVariable)) {
        TVarBasis* v = Variablen().Find(FParamRef.Name);
        const TVarType k = v ? v->VarType() : vtUnbekannt;
        // Only these kinds of variables offer the decimals. For others the function search below
        // runs and reuses FParamRef.
        if (k == vtKonstNum || k == vtAusdruckNum || k == vtAbfrageZahl || k == vtAbfrageListe || k == vtDatenfeld) {
            FParamVar = v;
            found = true;
        }
    }
    if (found) {
        BtnParameter->setText(QStringLiteral("Dez.-stellen ..."));
        BtnParameter->setEnabled(true);
    } else {
        BtnParameter->setText(QStringLiteral("Parameter ..."));
        if (FParamRef.Find(text, caret, TParamRef::prFunktion))
            FParamFunc = ProgFunktionen().Find(FParamRef.Name);
        BtnParameter->setEnabled(FParamFunc != nullptr);
    }
    // The sign decides where the name is looked up: "$" among the variables, otherwise among the
    // functions.
    const auto known = [](QChar Sign, const QString& Name) {
        return Sign == QLatin1Char('$') ? Variablen().Find(Name) != nullptr : ProgFunktionen().Find(Name) != nullptr;
    };
    const TTextFuncSpot::TZustand zustand = FTextSpot.Find(text, caret, known);
    // Indexed with the TZustand value, so the order must follow that enum. For tsKeine the icon is
    // removed instead.
    static const QStyle::StandardPixmap images[] = {QStyle::SP_CustomBase, QStyle::SP_FileDialogDetailedView,
                                                    QStyle::SP_FileDialogNewFolder};
    BtnTextParams->setIcon(zustand == TTextFuncSpot::tsKeine ? QIcon() : style()->standardIcon(images[zustand]));
    BtnTextParams->setEnabled(zustand != TTextFuncSpot::tsKeine);
}

void TVarAusdruckSeite::BtnAuswEinfuegenClick()
{
    QListWidgetItem* item = LBAuswahl->currentItem();
    if (!item)
        return;
    const QString text = EdtAusdruck->text();
    // A selection is replaced; without one the length is 0 and the entry goes in at the caret.
    const int32_t start = EdtAusdruck->hasSelectedText() ? EdtAusdruck->selectionStart() : EdtAusdruck->cursorPosition();
    const int32_t length = EdtAusdruck->hasSelectedText() ? int32_t(EdtAusdruck->selectedText().size()) : 0;
    const auto art = TAuswahlArt(item->data(RoleArt).toInt());
    if (art == aaMathe) {
        int32_t blank = 0;
        EdtAusdruck->setText(InsertMathFunction(text, start, length, item->data(RoleObject).toString(), blank));
        // Selects the blank left for the parameter, so that the next character typed replaces it.
        EdtAusdruck->setSelection(blank, 1);
    } else {
        auto* object = reinterpret_cast<TObject*>(item->data(RoleObject).value<quintptr>());
        const QString name = art == aaVariable ? static_cast<TVarBasis*>(object)->Name()
                                               : static_cast<TProgFunktion*>(object)->Name();
        int32_t caret = 0;
        EdtAusdruck->setText(InsertReference(text, start, length,
                                             (art == aaVariable ? QLatin1Char('$') : QLatin1Char('@')) + name, caret));
        // setText puts the caret at the end of the line, so it must be placed behind the inserted
        // reference afterwards.
        EdtAusdruck->setCursorPosition(caret);
    }
    EdtAusdruck->setFocus();
}

void TVarAusdruckSeite::BtnOpEinfuegenClick()
{
    QListWidgetItem* item = LBOperatoren ? LBOperatoren->currentItem() : nullptr;
    if (!item)
        return;
    // insert replaces a selection and leaves the caret behind the new text, so no position has to
    // be computed here.
    EdtAusdruck->insert(item->data(RoleObject).toString());
    EdtAusdruck->setFocus();
}

void TVarAusdruckSeite::BtnParameterClick()
{
    const QString text = EdtAusdruck->text();
    // FParamRef fits this text because UpdateCaret renews it at text and caret changes. The
    // present parameters go into the dialog as its starting values.
    QString params = FParamRef.Params(text);
    if (FParamVar && !FNumerisch) {
        // If the decimals are emptied, the brackets vanish with them; a function below keeps its
        // empty brackets.
        if (OnVarParams(FParamVar, params))
            EdtAusdruck->setText(FParamRef.Apply(text, params, true));
    } else if (FParamFunc) {
        if (OnFuncParams(FParamFunc, params))
            EdtAusdruck->setText(FParamRef.Apply(text, params, false));
    }
    EdtAusdruck->setFocus();
}

void TVarAusdruckSeite::BtnTextParamsClick()
{
    // Works on a copy: Apply tells replacing from inserting by whether FTextSpot.Params is empty,
    // so the spot must keep the old instruction until then.
    QString params = FTextSpot.Params;
    if (!OnTextParams(FTextSpot.Func, params))
        return;
    EdtAusdruck->setText(FTextSpot.Apply(EdtAusdruck->text(), params));
    EdtAusdruck->setFocus();
}
