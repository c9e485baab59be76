/*
 * Converts AutoText placeholders between their text and structs of separate settings, in both
 * directions, without computing the value a placeholder shows. For counters, dates, times, weeks
 * and random numbers, FromLetters reads the letters inside the braces, Letters writes them back
 * and Placeholder adds the braces and the type character. Variables and text functions do the same
 * with an instruction text, and both use TCharSelection for their character ranges. Dates and
 * weeks share TValueScan, which sorts letters, offsets and separators into boxes. Separator enums
 * index the text tables here, so a change to an enum's order has to be made in its table too.
 */
#include "variables/AutoTextCode.h"

#include <QStringList>

#include <algorithm>

using namespace AutoTextItems;

// The positions equal the value numbers TDateCode::FromLetters gives its letters: 0 none, 1 for T,
// 2 for M, 3 for J.
QStringList AutoTextItems::DatumWerte()
{
    return {QString(), QStringLiteral("Tag"), QStringLiteral("Monat"), QStringLiteral("Jahr")};
}

// Same rule as for dates: 1 is the number of the letter W, 2 that of J.
QStringList AutoTextItems::WocheWerte() { return {QString(), QStringLiteral("Woche"), QStringLiteral("Jahr")}; }

// Runs in step with the table in DatumTrennerText: "[Std]" stands at the place of the backslash,
// "[Lz]" at that of the blank and "(ohne)" at that of the empty text.
QStringList AutoTextItems::DatumTrenner()
{
    return {QStringLiteral("."),     QStringLiteral("-"),    QStringLiteral("/"),     QStringLiteral("|"),
            QStringLiteral("[Std]"), QStringLiteral("[Lz]"), QStringLiteral("(ohne)")};
}

// Runs in step with ZeitTrennerText, where "[Std]" is written as ";" because the backslash is a
// choice of its own here.
QStringList AutoTextItems::ZeitTrenner()
{
    return {QStringLiteral(":"), QStringLiteral("/"),     QStringLiteral("\\"),   QStringLiteral("|"),
            QStringLiteral("-"), QStringLiteral("[Std]"), QStringLiteral("[Lz]"), QStringLiteral("(ohne)")};
}

// Runs in step with WocheTrennerText; weeks have no "[Std]" entry.
QStringList AutoTextItems::WocheTrenner()
{
    return {QStringLiteral("/"), QStringLiteral("|"), QStringLiteral("-"), QStringLiteral("[Lz]"),
            QStringLiteral("(ohne)")};
}

namespace {

// Gives a null character outside the text, so the parsers can look ahead past the end without
// checking the length first.
QChar CharAt(const QString& Text, qsizetype I) { return I >= 0 && I < Text.size() ? Text[I] : QChar(); }

// Accepts ASCII digits only, since DigitRun computes with the distance from '0'; QChar::isDigit
// would let digits of other scripts through.
bool IsDigitAt(const QString& Text, qsizetype I)
{
    const QChar c = CharAt(Text, I);
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The run of digits from I on (I moves past it); 0 for none. Runs too long for an int stop growing.
int32_t DigitRun(const QString& Text, qsizetype& I)
{
    int64_t value = 0;
    while (IsDigitAt(Text, I)) {
        if (value < 100000000)
            value = value * 10 + (Text[I].unicode() - '0');
        ++I;
    }
    return int32_t(value);
}

// "+12" or "-12" at I (I moves past it); false, with I unmoved, when no sign followed by a digit stands there.
bool SignedOffset(const QString& Text, qsizetype& I, int32_t& Value)
{
    const QChar c = CharAt(Text, I);
    // The digit is required because "-" is also a separator: "-1" is an offset, while the "-" in
    // "TT-MM" is left for the caller.
    if ((c != QLatin1Char('+') && c != QLatin1Char('-')) || !IsDigitAt(Text, I + 1))
        return false;
    ++I;
    const int32_t n = DigitRun(Text, I);
    Value = c == QLatin1Char('-') ? -n : n;
    return true;
}

// Writes the sign that SignedOffset needs to read the number back. Zero gives no text, so a "+0"
// that was read vanishes when the placeholder is rebuilt.
QString OffsetText(int32_t Offset)
{
    if (Offset > 0)
        return QLatin1Char('+') + QString::number(Offset);
    if (Offset < 0)
        return QString::number(Offset);
    return QString();
}

// The letters of a whole placeholder: from position Skip to the closing "}" (exclusive).
QString LettersOf(const QString& Text, qsizetype Skip)
{
    QString s = Text.mid(Skip);
    if (s.endsWith(QLatin1Char('}')))
        s.chop(1);
    return s;
}

// T is used as an index unchecked, so it must be a valid enum value. The backslash is the written
// form of dtStd.
QString DatumTrennerText(TDatumTrenner T)
{
    static const char* const texts[] = {".", "-", "/", "|", "\\", " ", ""};
    return QString::fromLatin1(texts[T]);
}

// The first seven entries must keep the order of the separators string in TTimeCode::FromLetters,
// which turns a position directly into the enum value.
QString ZeitTrennerText(TZeitTrenner T)
{
    static const char* const texts[] = {":", "/", "\\", "|", "-", ";", " ", ""};
    return QString::fromLatin1(texts[T]);
}

QString WocheTrennerText(TWocheTrenner T)
{
    static const char* const texts[] = {"/", "|", "-", " ", ""};
    return QString::fromLatin1(texts[T]);
}

bool IsSeparator(QChar C)
{
    return C == QLatin1Char(' ') || C == QLatin1Char('.') || C == QLatin1Char('/') || C == QLatin1Char('\\') ||
           C == QLatin1Char('|') || C == QLatin1Char('-');
}

// The scan shared by dates and weeks: letters name values, signed numbers give the current value's offset,
// separators close a value. Values are indices 1..; 0 is none. A separator fills the separator box after the value
// boxes filled so far (or the one after the previous separator), so "TTMM.JJ" keeps all three values.
struct TValueScan {
    explicit TValueScan(int32_t Boxes) : BoxCount(Boxes) {}

    int32_t Count[4] = {};
    int32_t Offset[4] = {};
    int32_t Boxes[3] = {};
    int32_t BoxCount;
    int32_t Current = 0;
    int32_t NextBox = 0;
    int32_t LastSlot = -1;

    void WriteCurrent()
    {
        // Once the boxes are full a further value gets no place, though its letter count and
        // offset are still recorded.
        if (Current != 0 && NextBox < BoxCount)
            Boxes[NextBox++] = Current;
    }

    // Scans Letters; Letter maps a character to a value (0 for none), Separator is told each separator that has a
    // box and the box's index. False when a character outside the syntax or an offset before any value stopped it.
    template <class TLetter, class TSeparator>
    bool Run(const QString& Letters, TLetter Letter, TSeparator Separator)
    {
        bool complete = true;
        for (qsizetype i = 0; i < Letters.size();) {
            const QChar c = Letters[i];
            // Letters are counted over the whole text, not per run, so "T.T" fills two boxes and
            // counts two T.
            if (const int32_t v = Letter(c)) {
                // A change of letter closes the previous value even without a separator: in "TTMM"
                // the first M puts value 1 into box 0.
                if (Current != 0 && Current != v)
                    WriteCurrent();
                Current = v;
                ++Count[v];
                ++i;
                continue;
            }
            int32_t offset = 0;
            // Has to come before the separator test, or the "-" of "TT-1" would be taken as a
            // separator and the 1 would stop the scan.
            if (SignedOffset(Letters, i, offset)) {
                // Current is also 0 right after a separator, so "TT.+3" stops here just as "+3TT"
                // does.
                if (Current == 0) {
                    complete = false;
                    break;
                }
                Offset[Current] = offset;
                continue;
            }
            if (IsSeparator(c)) {
                WriteCurrent();
                Current = 0;
                // NextBox - 1 is the gap behind the last filled box, LastSlot + 1 the gap after
                // the previous separator; the larger one counts. "TTMM.JJ" has two boxes filled at
                // the dot, so max(1, 0) = 1 and the dot lies between boxes 1 and 2. In "TT..JJ"
                // the second dot gives max(0, 1) = 1, which leaves box 1 empty and puts JJ into
                // box 2.
                const int32_t slot = std::max(NextBox - 1, LastSlot + 1);
                LastSlot = slot;
                // There is one gap fewer than boxes. A separator behind the last box is skipped
                // without making the scan fail.
                if (slot < BoxCount - 1) {
                    Separator(c, slot);
                    // The next value goes behind the separator even if the box before it stayed
                    // empty: ".MM" puts the month into box 1.
                    NextBox = slot + 1;
                }
                ++i;
                continue;
            }
            // A closing brace ends the scan normally, so letters may be passed with or without it.
            if (c != QLatin1Char('}'))
                complete = false;
            break;
        }
        // The last value has no separator or other letter behind it to close it. This also keeps
        // the value reached when the scan stopped early.
        WriteCurrent();
        return complete;
    }
};

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Counter

QString TCounterCode::Letters() const
{
    // The order start or end mark, digit count, offset is the one FromLetters expects, as in
    // "S3+10".
    QString s;
    if (Wert == cwStartwert)
        s += QLatin1Char('S');
    else if (Wert == cwEndwert)
        s += QLatin1Char('E');
    if (MinStellen)
        s += QString::number(Stellen);
    if (OffsetAn)
        s += OffsetText(Offset);
    return s;
}

QString TCounterCode::Placeholder() const
{
    return QStringLiteral("{#") + QChar(u'A' + Zaehler) + Letters() + QLatin1Char('}');
}

// Never fails: what it does not recognise leaves the setting at its default. "S3+10" gives the
// start value, 3 digits and offset 10.
TCounterCode TCounterCode::FromLetters(const QString& Letters)
{
    TCounterCode code;
    qsizetype i = 0;
    if (CharAt(Letters, i) == QLatin1Char('S')) {
        code.Wert = cwStartwert;
        ++i;
    } else if (CharAt(Letters, i) == QLatin1Char('E')) {
        code.Wert = cwEndwert;
        ++i;
    }
    const QChar digit = CharAt(Letters, i);
    // Only one digit from 2 to 9 counts as a minimum width; for 0, 1 or no digit MinStellen keeps
    // its default.
    if (digit >= QLatin1Char('2') && digit <= QLatin1Char('9')) {
        code.MinStellen = true;
        code.Stellen = digit.unicode() - '0';
    }
    // Set even without an offset in the text; Letters then writes nothing for it, because
    // OffsetText gives an empty text for 0.
    code.OffsetAn = true;
    // The sign is searched in the whole text, and "+" is preferred to "-" wherever the two stand.
    // A sign without digits gives offset 0.
    qsizetype at = Letters.indexOf(QLatin1Char('+'));
    if (at >= 0) {
        ++at;
        code.Offset = DigitRun(Letters, at);
    } else if ((at = Letters.indexOf(QLatin1Char('-'))) >= 0) {
        ++at;
        code.Offset = -DigitRun(Letters, at);
    }
    return code;
}

TCounterCode TCounterCode::FromPlaceholder(const QString& Text)
{
    const QChar letter = CharAt(Text, 2);
    // Without a letter A to D the rest is read from position 2 on and Zaehler keeps its default.
    // "{#BS3}" gives Zaehler 1 and the letters "S3".
    const bool chosen = letter >= QLatin1Char('A') && letter <= QLatin1Char('D');
    TCounterCode code = FromLetters(LettersOf(Text, chosen ? 3 : 2));
    if (chosen)
        code.Zaehler = letter.unicode() - 'A';
    return code;
}

// ---------------------------------------------------------------------------------------------------------------
// Date

QString TDateCode::Letters() const
{
    // Without a format the placeholder is just "{&}" or "{%}", which FromLetters reads back as no
    // format.
    if (!Format)
        return QString();
    auto value = [this](TDatumWert W) -> QString {
        switch (W) {
        case dwTag: return QString(Tag2 ? QStringLiteral("TT") : QStringLiteral("T")) + OffsetText(Tage);
        case dwMonat: {
            // The flags are tested in this order, so Monat2 wins if several are set; with none set
            // a single M is written.
            const QString m = Monat2      ? QStringLiteral("MM")
                              : MonatKurz ? QStringLiteral("MMM")
                              : MonatLang ? QStringLiteral("MMMM")
                                          : QStringLiteral("M");
            return m + OffsetText(Monate);
        }
        case dwJahr: return QString(Jahr4 ? QStringLiteral("JJJJ") : QStringLiteral("JJ")) + OffsetText(Jahre);
        case dwKein: break;
        }
        return QString();
    };
    // Separators are written even next to an empty box, which lets the scan find the later values
    // in their boxes again.
    return value(Wert[0]) + DatumTrennerText(Trenner[0]) + value(Wert[1]) + DatumTrennerText(Trenner[1]) +
           value(Wert[2]);
}

QString TDateCode::Placeholder() const
{
    return (Druckdatum ? QStringLiteral("{%") : QStringLiteral("{&")) + Letters() + QLatin1Char('}');
}

// Fills the caller's Code and leaves Druckdatum alone, since the letters do not tell the type
// character. Empty letters succeed without touching Code. On false, Code still holds what was read
// before the scan stopped.
bool TDateCode::FromLetters(const QString& Letters, TDateCode& Code)
{
    if (Letters.isEmpty() || Letters[0] == QLatin1Char('}'))
        return true;
    Code.Format = true;
    // The scan reports only separators that are present, so both gaps must start as empty.
    Code.Trenner[0] = Code.Trenner[1] = dtOhne;
    TValueScan scan(3);
    const bool complete = scan.Run(
        Letters,
        [](QChar C) {
            switch (C.toUpper().unicode()) {
            case 'T': return 1;
            case 'M': return 2;
            case 'J': return 3;
            default: return 0;
            }
        },
        [&Code](QChar C, int32_t Slot) {
            Code.Trenner[Slot] = C == QLatin1Char('.')   ? dtPunkt
                                 : C == QLatin1Char('-') ? dtMinus
                                 : C == QLatin1Char('/') ? dtSchraeg
                                 : C == QLatin1Char('|') ? dtStrich
                                 : C == QLatin1Char(' ') ? dtLz
                                                         : dtStd;
        });
    // The scan's numbers become the enum directly, so the letter mapping above must keep to the
    // values of TDatumWert; an unfilled box is 0.
    for (int32_t b = 0; b < 3; ++b)
        Code.Wert[b] = TDatumWert(scan.Boxes[b]);
    // Lengths without a form of their own are mapped to a neighbour: TTT reads as TT, J as JJ and
    // JJJ as JJJJ, while five or more M set no flag and read as a single M.
    Code.Tag2 = scan.Count[1] > 1;
    Code.Monat2 = scan.Count[2] == 2;
    Code.MonatKurz = scan.Count[2] == 3;
    Code.MonatLang = scan.Count[2] == 4;
    Code.Jahr4 = scan.Count[3] > 2;
    Code.Tage = scan.Offset[1];
    Code.Monate = scan.Offset[2];
    Code.Jahre = scan.Offset[3];
    return complete;
}

// ---------------------------------------------------------------------------------------------------------------
// Time

QString TTimeCode::Letters() const
{
    if (!Format)
        return QString();
    // There is only one separator setting, written both before the minutes and before the seconds.
    const QString trenner = ZeitTrennerText(Trenner);
    QString s = QString(Stunden2 ? QStringLiteral("hh") : QStringLiteral("h")) + OffsetText(Stunden) + trenner +
                QString(Minuten2 ? QStringLiteral("mm") : QStringLiteral("m")) + OffsetText(Minuten);
    if (SekundenAnzeigen)
        s += trenner + QString(Sekunden2 ? QStringLiteral("ss") : QStringLiteral("s")) + OffsetText(Sekunden);
    return s;
}

QString TTimeCode::Placeholder() const { return QStringLiteral("{!") + Letters() + QLatin1Char('}'); }

// Reads by position rather than by scan. For "hh:mm:ss" the second h is at 1, the colon at 2, the
// first m is skipped at 3, the second m is at 4 and the s is found at 6.
TTimeCode TTimeCode::FromLetters(const QString& Letters)
{
    TTimeCode code;
    if (Letters.isEmpty() || Letters[0] == QLatin1Char('}'))
        return code;
    // Empty letters return the defaults above; from here on the flags must start as false, because
    // the code below only ever sets them.
    code.Stunden2 = code.Minuten2 = code.SekundenAnzeigen = code.Sekunden2 = false;
    code.Trenner = ztOhne;
    const QString t = Letters.toLower();
    qsizetype i = 1; // the first character stands for the first "h"
    if (CharAt(t, i) == QLatin1Char('h')) {
        code.Stunden2 = true;
        ++i;
    }
    // Read before the separator, so "hh-2:mm" takes -2 as the hour offset, while the "-" of
    // "hh-mm" has no digit behind it and becomes the separator.
    SignedOffset(t, i, code.Stunden);
    static const QString separators = QStringLiteral(":/\\|-; ");
    const qsizetype sep = separators.indexOf(CharAt(t, i));
    if (i < t.size() && sep >= 0) {
        code.Trenner = TZeitTrenner(sep); // ";" stands for "[Std]", a blank for "[Lz]"
        ++i;
    }
    // Skipped without a check and whether or not a separator was found, so "hhmm" is read
    // correctly too.
    ++i; // the first "m"
    if (CharAt(t, i) == QLatin1Char('m')) {
        code.Minuten2 = true;
        ++i;
    }
    SignedOffset(t, i, code.Minuten);
    // Searching for the s passes over the second separator, which is not stored: the first one
    // applies to both places.
    qsizetype s = t.indexOf(QLatin1Char('s'), i);
    if (s >= 0) {
        code.SekundenAnzeigen = true;
        ++s;
        if (CharAt(t, s) == QLatin1Char('s')) {
            code.Sekunden2 = true;
            ++s;
        }
        SignedOffset(t, s, code.Sekunden);
    }
    code.Format = true;
    return code;
}

// ---------------------------------------------------------------------------------------------------------------
// Calendar week

QString TWeekCode::Letters() const
{
    if (!Format)
        return QString();
    auto value = [this](TWocheWert W) -> QString {
        switch (W) {
        case wwWoche: return QString(Woche2 ? QStringLiteral("WW") : QStringLiteral("W")) + OffsetText(Wochen);
        case wwJahr: return QString(Jahr4 ? QStringLiteral("JJJJ") : QStringLiteral("JJ")) + OffsetText(Jahre);
        case wwKein: break;
        }
        return QString();
    };
    // The separator is written even if one of the two values is empty.
    return value(Wert[0]) + WocheTrennerText(Trenner) + value(Wert[1]);
}

QString TWeekCode::Placeholder() const
{
    return (Druckdatum ? QStringLiteral("{\\") : QStringLiteral("{/")) + Letters() + QLatin1Char('}');
}

// Follows the same contract as the date version: empty letters leave Code as it is, Druckdatum is
// the caller's to set, and a false result leaves the part already read in Code.
bool TWeekCode::FromLetters(const QString& Letters, TWeekCode& Code)
{
    if (Letters.isEmpty() || Letters[0] == QLatin1Char('}'))
        return true;
    Code.Format = true;
    Code.Trenner = wtOhne;
    // Two boxes mean one gap, so only slot 0 is ever reported and the lambda can ignore the index.
    TValueScan scan(2);
    const bool complete = scan.Run(
        Letters,
        [](QChar C) {
            switch (C.toUpper().unicode()) {
            case 'W': return 1;
            case 'J': return 2;
            default: return 0;
            }
        },
        [&Code](QChar C, int32_t) {
            if (C == QLatin1Char(' '))
                Code.Trenner = wtLz;
            else if (C == QLatin1Char('-'))
                Code.Trenner = wtMinus;
            else if (C == QLatin1Char('/'))
                Code.Trenner = wtSchraeg;
            else if (C == QLatin1Char('|'))
                Code.Trenner = wtStrich;
        });
    for (int32_t b = 0; b < 2; ++b)
        Code.Wert[b] = TWocheWert(scan.Boxes[b]);
    // W and J are counted as for dates: any number of W above one reads as WW, and three or more J
    // as JJJJ.
    Code.Woche2 = scan.Count[1] > 1;
    Code.Jahr4 = scan.Count[2] > 2;
    Code.Wochen = scan.Offset[1];
    Code.Jahre = scan.Offset[2];
    return complete;
}

// ---------------------------------------------------------------------------------------------------------------
// Random number

QString TRandomCode::Letters() const
{
    return (Nullen ? QStringLiteral("0") : QString()) + QString::number(Stellen);
}

QString TRandomCode::Placeholder() const { return QStringLiteral("{?") + Letters() + QLatin1Char('}'); }

TRandomCode TRandomCode::FromLetters(const QString& Letters)
{
    TRandomCode code;
    // The leading zero is a flag and does not disturb the number: "05" gives Nullen and 5 digits,
    // and Letters writes "05" again.
    code.Nullen = CharAt(Letters, 0) == QLatin1Char('0');
    bool ok = false;
    const int32_t n = Letters.toInt(&ok);
    // The input offers 1 to 9 digits; anything else keeps the default.
    if (ok && n >= 1 && n <= 9)
        code.Stellen = n;
    return code;
}

// ---------------------------------------------------------------------------------------------------------------
// Character selections, variables, text functions

QString TCharSelection::Text() const
{
    // The "<" leads in all three forms, because Read takes it off before looking at the rest.
    const QString richtung = VonRechts ? QStringLiteral("<") : QString();
    switch (Art) {
    case csEinzeln: return richtung + Position.trimmed();
    case csVonBis: return richtung + Von.trimmed() + QLatin1Char('-') + Bis.trimmed();
    case csVonX:
        return richtung + Start.trimmed() + QLatin1Char(',') + (ZeichenRechts ? QStringLiteral("-") : QString()) +
               Anzahl.trimmed();
    }
    return QString();
}

// Sets only the fields of the form it finds; those of the other forms keep their values. With
// AllowSingle false, a text without comma or minus changes nothing but VonRechts.
void TCharSelection::Read(const QString& Selection, bool AllowSingle)
{
    QString s = Selection;
    VonRechts = s.startsWith(QLatin1Char('<'));
    if (VonRechts)
        s.remove(0, 1);
    // The comma must be looked for first, since a minus may follow it: "<3,-2" gives VonRechts,
    // Start "3", ZeichenRechts and Anzahl "2".
    if (const qsizetype comma = s.indexOf(QLatin1Char(',')); comma >= 0) {
        Art = csVonX;
        Start = s.left(comma);
        QString rest = s.mid(comma + 1);
        ZeichenRechts = rest.startsWith(QLatin1Char('-'));
        if (ZeichenRechts)
            rest.remove(0, 1);
        Anzahl = rest;
    } else if (const qsizetype minus = s.indexOf(QLatin1Char('-')); minus >= 0) {
        Art = csVonBis;
        Von = s.left(minus);
        Bis = s.mid(minus + 1);
    } else if (AllowSingle) {
        Art = csEinzeln;
        Position = s;
    }
}

// Rebuilds Anweisung from the separate fields, for example "[2-5],2". Placeholder writes only Name
// and Anweisung, so changes to the other fields appear there only after this call.
void TVariableCode::BuildInstruction()
{
    Anweisung.clear();
    if (TextTeil)
        Anweisung = QLatin1Char('[') + Teil.Text() + QLatin1Char(']');
    bool ok = false;
    // toInt returns 0 for empty or non-numeric text, so ok decides whether there is a number at
    // all; it is tested second because the call sets it.
    if (KommaStellen.trimmed().toInt(&ok) >= 0 && ok)
        Anweisung += QLatin1Char(',') + KommaStellen.trimmed();
}

QString TVariableCode::Placeholder() const { return QStringLiteral("{$") + Name + Anweisung + QLatin1Char('}'); }

// "{$Preis[2-5],2}" gives Name "Preis", Anweisung "[2-5],2", the range 2 to 5 and KommaStellen
// "2". Anweisung is kept as written, so Placeholder returns even an instruction that is not
// understood here unchanged until BuildInstruction runs.
TVariableCode TVariableCode::FromPlaceholder(const QString& Text)
{
    TVariableCode code;
    code.Teil.Bis = code.Teil.Anzahl = QStringLiteral("0");
    qsizetype end = 2;
    while (end < Text.size() && Text[end] != QLatin1Char(',') && Text[end] != QLatin1Char('[') &&
           Text[end] != QLatin1Char('}'))
        ++end;
    code.Name = Text.mid(2, end - 2);
    const qsizetype close = Text.indexOf(QLatin1Char('}'), end);
    // A length of -1 makes mid take the rest, so a placeholder without its closing brace is still
    // read to the end.
    code.Anweisung = Text.mid(end, close < 0 ? -1 : close - end);
    QString nachTeil = code.Anweisung;
    if (code.Anweisung.startsWith(QLatin1Char('['))) {
        const qsizetype bracket = code.Anweisung.indexOf(QLatin1Char(']'));
        const QString teil = code.Anweisung.mid(1, bracket < 0 ? -1 : bracket - 1);
        // Without a closing bracket the whole rest belongs to the selection and no decimal places
        // are looked for.
        nachTeil = bracket < 0 ? QString() : code.Anweisung.mid(bracket + 1);
        if (teil.startsWith(QLatin1Char('<')) || IsDigitAt(teil, 0)) {
            code.TextTeil = true;
            code.Teil.Read(teil, false);
        }
    }
    // Just the one character behind the comma is taken, and it is not checked to be a digit.
    if (nachTeil.size() >= 2 && nachTeil[0] == QLatin1Char(','))
        code.KommaStellen = nachTeil.mid(1, 1);
    return code;
}

QString TTextFuncCode::Instruction() const
{
    switch (Funktion) {
    case tfOriginal: return QString();
    case tfTeiltext: return Teil.Text();
    case tfGross: return QStringLiteral("A");
    case tfKlein: return QStringLiteral("a");
    case tfUmdrehen: return QStringLiteral("~");
    case tfFiltern: break;
    }
    // Must be handled before the table below, which has entries for the other four filters only.
    // The stored text shows blanks as SichtbaresLeerzeichen; the copy is turned back because
    // replace works in place.
    if (Filter == fiAlleAusser)
        return QLatin1Char('-') + QString(AlleAusser).replace(QChar(SichtbaresLeerzeichen), QLatin1Char(' '));
    static const char codes[] = {'#', '*', 'B', 'b'};
    return QChar(QLatin1Char(codes[Filter])) + (Ersetzen ? Ersatz : QString());
}

// Inverse of Instruction: "#_" becomes fiZiffern with Ersatz "_". An empty or unknown instruction
// leaves the object as it was, so a fresh one keeps its defaults.
void TTextFuncCode::Read(const QString& Instruction)
{
    const QChar c = CharAt(Instruction, 0);
    switch (c.unicode()) {
    case '#':
    case '*':
    case 'B':
    case 'b':
    case '-':
        Funktion = tfFiltern;
        if (c == QLatin1Char('-')) {
            Filter = fiAlleAusser;
            AlleAusser = Instruction.mid(1).replace(QLatin1Char(' '), QChar(SichtbaresLeerzeichen));
            break;
        }
        Filter = c == QLatin1Char('#') ? fiZiffern : c == QLatin1Char('*') ? fiBuchstaben
                                                 : c == QLatin1Char('B') ? fiGross
                                                                         : fiKlein;
        Ersetzen = Instruction.size() > 1;
        // Just one replacement character is read; anything behind it is dropped.
        if (Ersetzen)
            Ersatz = Instruction.mid(1, 1);
        break;
    case 'A': Funktion = tfGross; break;
    case 'a': Funktion = tfKlein; break;
    case '~': Funktion = tfUmdrehen; break;
    default:
        if (c == QLatin1Char('<') || IsDigitAt(Instruction, 0)) {
            Funktion = tfTeiltext;
            // A lone number is allowed here, unlike in a variable's instruction: "3" selects a
            // single position.
            Teil.Read(Instruction, true);
        }
        break;
    }
}

// Appends to an existing chain or starts one: "Name" with "A" gives "Name{A}", and applying "~" to
// that gives "Name{A|~}".
QString TTextFuncCode::Applied(const QString& Ident, const QString& Instruction)
{
    if (Ident.endsWith(QLatin1Char('}')))
        return Ident.chopped(1) + QLatin1Char('|') + Instruction + QLatin1Char('}');
    return Ident + QLatin1Char('{') + Instruction + QLatin1Char('}');
}

// Looks only at the character behind the brace, so malformed content still finds its page. Both
// print-date and print-week characters share the page of their plain form; a text shorter than two
// characters gives -1.
int32_t AutoTextPageOf(const QString& Text)
{
    switch (CharAt(Text, 1).unicode()) {
    case '#': return 0;
    case '&':
    case '%': return 1;
    case '!': return 2;
    case '/':
    case '\\': return 3;
    case '$': return 4;
    case '?': return 5;
    default: return -1;
    }
}
