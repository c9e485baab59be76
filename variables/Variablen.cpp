// The variable kinds, the variable list and the variables record.
#include "variables/Variablen.h"

#include "foundation/stream/ValueStream.h"
#include "platform/rtl/SysUtils.h"
#include "variables/AutoText.h"
#include "variables/Seriendruck.h"
#include "variables/VarZaehler.h"

// Implements each kind of variable, their storage in a stream, and the list that holds them.
// TVariablen marks its variables as stale and then calls UpdateValue on each; expressions look up
// other variables by name through Variablen() and evaluate them on the way, so FAktuell avoids
// repeated work and FUpdating with TEvalLevel stops circular references. Results are read through
// AsText and AsValue, where Neutral is returned by kinds without a usable number. Prompts are also
// kept in a second list in asking order. DruckAktiv switches text and number prompts between their
// preview and print values.
bool DruckAktiv = false;

QString VarNumberText(double Value, int32_t Decimals)
{
    // A negative count means no fixed number of decimals, which is what the callers pass as -1;
    // larger counts are capped at 18.
    if (Decimals < 0)
        return FloatToStr(Value);
    return FloatToStrF(Value, ffFixed, 18, std::min(Decimals, 18));
}

// ---- TVarBasis ----

TVarBasis::TVarBasis(TVarType Kind, const QString& Name) : FVarType(Kind), FName(Name) {}

TVarBasis::TVarBasis(TVarType Kind, TReader* Reader) : FVarType(Kind)
{
    // Derived constructors continue reading after these two values, so each kind's Write has to
    // call the base Write first.
    FName = Reader->ReadString();
    FNachkomma = Reader->ReadInteger();
}

QString TVarBasis::TextNum(bool& IstNum)
{
    // Only clears the flag and never sets it, so a caller can pass one flag through several
    // variables and find it still true only if all were numeric.
    if (!FIstNum)
        IstNum = false;
    return FText;
}

QString TVarBasis::TextNum(bool& IstNum, int32_t) { return TextNum(IstNum); }

void TVarBasis::Write(TWriter* Writer) const
{
    Writer->WriteString(FName);
    Writer->WriteInteger(FNachkomma);
}

QString TVarBasis::AsText(int32_t) { return FText; }

double TVarBasis::AsValue(double Neutral) { return Neutral; }

QString TVarBasis::Hinweis() { return QStringLiteral("Aktueller Wert: ~") + AsText(-1) + QLatin1Char('~'); }

void TVarBasis::UpdateValue(const QString&) {}

void TVarBasis::Assign(const TVarBasis* Source)
{
    FName = Source->FName;
    // Copies the last text and value as well, so the copy can be displayed before it is evaluated.
    // The kind stays that of the target.
    FText = Source->FText;
    FWert = Source->FWert;
    FIstNum = Source->FIstNum;
    FNachkomma = Source->FNachkomma;
}

QString TVarBasis::AktValue()
{
    // The text is read after the update because AsText of several kinds merely returns what
    // UpdateValue left behind.
    UpdateValue(QString());
    return AsText(-1);
}

QString TVarBasis::VarTypeName() const { return VarTypeName(FVarType); }

QString TVarBasis::VarTypeName(TVarType Kind)
{
    // Indexed by the enum value, so the entries must stay in the order of TVarType; a kind above
    // vtDatenfeld falls back to the first one.
    static const char* const names[] = {"(?unbekannt?)",   "Konstanter Text", "Konstanter Wert", "Eingebaute Funktion",
                                        "Ausdruck (Text)", "Ausdruck (Wert)", "Zähler",          "Abfrage: Text",
                                        "Abfrage: Wert",   "Abfrage: Datum",  "Abfrage: Liste",  "Datenfeld"};
    return Kind <= vtDatenfeld ? QString::fromUtf8(names[Kind]) : QString::fromUtf8(names[0]);
}

void TVarBasis::RaiseCalcError(const QString& Text) const
{
    // Puts the variable's name in the message, for example "?Summe: " followed by the reason, so
    // that an error from a nested expression shows where it arose.
    throw ECalcError(QLatin1Char('?') + FName + QStringLiteral(": ") + Text);
}

void TVarBasis::NeedLevel(const TEvalLevel& Level) const
{
    // The caller creates the level as a local before evaluating anything nested, and it has to
    // live until that evaluation ends. A level that is not held is reported as a circular
    // reference.
    if (!Level.Held())
        RaiseCalcError(QStringLiteral("Zirkulärer Bezug!"));
}

// ---- constants ----

TVarKonstateText::TVarKonstateText(const QString& Name) : TVarBasis(vtKonstText, Name) {}

TVarKonstateText::TVarKonstateText(TReader* Reader) : TVarBasis(vtKonstText, Reader) { FText = Reader->ReadString(); }

void TVarKonstateText::Write(TWriter* Writer) const
{
    TVarBasis::Write(Writer);
    Writer->WriteString(FText);
}

TVarKonstateNum::TVarKonstateNum(const QString& Name) : TVarBasis(vtKonstNum, Name)
{
    FIstNum = true;
    SetWert(0);
}

TVarKonstateNum::TVarKonstateNum(TReader* Reader) : TVarBasis(vtKonstNum, Reader)
{
    // The number flag is not in the file; it follows from the kind and is set again here.
    FIstNum = true;
    SetWert(Reader->ReadFloat());
}

void TVarKonstateNum::SetWert(double Value)
{
    FWert = Value;
    // Keeps number and text in step, so AsText can return the stored text when no decimals are
    // asked for.
    FText = VarNumberText(Value, -1);
}

void TVarKonstateNum::Write(TWriter* Writer) const
{
    TVarBasis::Write(Writer);
    Writer->WriteFloat(FWert);
}

QString TVarKonstateNum::AsText(int32_t Decimals) { return Decimals < 0 ? FText : VarNumberText(FWert, Decimals); }

double TVarKonstateNum::AsValue(double) { return FWert; }

// ---- function ----

TVarFunktion::TVarFunktion(const QString& Name) : TVarBasis(vtFunktion, Name), FProgFunc(nullptr)
{
    // Gives the variable a function from the start, because UpdateValue, Write and Hinweis use
    // FProgFunc without a null check.
    SetProgFunc(pfZaehlerA);
}

TVarFunktion::TVarFunktion(TReader* Reader) : TVarBasis(vtFunktion, Reader), FProgFunc(nullptr)
{
    const int32_t func = Reader->ReadInteger();
    // Checked before the cast, as the number selects the entry that ByFunc looks up.
    if (func < 0 || func > pfZaehlerD)
        TReader::ReadError();
    SetProgFunc(TProgFunc(func));
    FParams = Reader->ReadString();
}

void TVarFunktion::SetProgFunc(TProgFunc Value)
{
    FProgFunc = ProgFunktionen().ByFunc(Value);
    // Whether the variable counts as numeric depends on the function chosen, so every change of
    // function has to come through here or copy the flag too, as Assign does.
    FIstNum = FProgFunc->IstNum();
}

void TVarFunktion::Write(TWriter* Writer) const
{
    TVarBasis::Write(Writer);
    Writer->WriteInteger(int32_t(FProgFunc->VarFunc()));
    Writer->WriteString(FParams);
}

void TVarFunktion::UpdateValue(const QString& Params)
{
    // A current value is kept whatever Params says; other parameters take effect only after the
    // variable has been marked stale.
    if (FAktuell)
        return;
    // Parameters may hold placeholders of further variables.
    const TEvalLevel level;
    NeedLevel(level);
    // Parameters given by the caller win over the stored ones, and an empty string selects the
    // stored ones.
    FProgFunc->UpdateValue(Params.isEmpty() ? FParams : Params);
    FText = FProgFunc->AsText();
    // Set last, so an exception during the evaluation leaves the variable stale and it is tried
    // again next time.
    FAktuell = true;
}

double TVarFunktion::AsValue(double Neutral)
{
    double value = 0;
    // Converts the text from the last UpdateValue and does not evaluate anything itself; text that
    // is no number gives Neutral.
    return FIstNum && TryStrToFloat(FText, value) ? value : Neutral;
}

QString TVarFunktion::Hinweis()
{
    FProgFunc->UpdateValue(FParams);
    return QLatin1Char('~') + FProgFunc->Name() + QStringLiteral("~: ") + FText;
}

void TVarFunktion::Assign(const TVarBasis* Source)
{
    TVarBasis::Assign(Source);
    if (auto* s = dynamic_cast<const TVarFunktion*>(Source)) {
        // Copies the pointer, so both variables then use the same function object; the parameters
        // are separate strings.
        FProgFunc = s->FProgFunc;
        FParams = s->FParams;
    }
}

// ---- expressions ----

void TVarAusdruck::Write(TWriter* Writer) const
{
    TVarBasis::Write(Writer);
    Writer->WriteString(FFormel);
}

QString TVarAusdruck::Hinweis() { return QStringLiteral("Ausdruck: ~") + FFormel + QLatin1Char('~'); }

void TVarAusdruck::Assign(const TVarBasis* Source)
{
    TVarBasis::Assign(Source);
    if (auto* s = dynamic_cast<const TVarAusdruck*>(Source))
        FFormel = s->FFormel;
}

TVarAusdruckText::TVarAusdruckText(const QString& Name) : TVarAusdruck(vtAusdruckText, Name) {}

TVarAusdruckText::TVarAusdruckText(TReader* Reader) : TVarAusdruck(vtAusdruckText, Reader)
{
    FFormel = Reader->ReadString();
}

void TVarAusdruckText::UpdateValue(const QString&)
{
    // Reached again while still evaluating, the formula refers to itself, directly or through
    // others. The text becomes the bare name and the exception unwinds the whole chain.
    if (FUpdating) {
        FText = FName;
        RaiseCalcError(QStringLiteral("Zirkulärer Bezug!"));
    }
    if (FAktuell)
        return;
    const TEvalLevel level;
    NeedLevel(level);
    // Marks this variable as being evaluated for the rest of the method. It is a guard object so
    // that the mark is also taken back when a nested variable throws.
    TUpdatingGuard guard(FUpdating);
    auto isNameStart = [](QChar c) { return c.isLetter() || c == QLatin1Char('_'); };
    // Digits may continue a name but not start one, so "$5" is no reference and yields "5".
    auto isNameChar = [&](QChar c) { return isNameStart(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')); };
    QString text;
    const QString& f = FFormel;
    int i = 0;
    while (i < f.size()) {
        const QChar c = f[i];
        if (c != QLatin1Char('$') && c != QLatin1Char('@')) {
            text += c;
            ++i;
            continue;
        }
        // This also serves to write the signs themselves: "$$Preis" copies the second sign, skips
        // both and goes on with plain text, giving "$Preis".
        if (i + 1 >= f.size() || !isNameStart(f[i + 1])) {
            // A sign without a name is dropped; the character after it is copied.
            if (i + 1 < f.size())
                text += f[i + 1];
            i += 2;
            continue;
        }
        int end = i + 1;
        while (end < f.size() && isNameChar(f[end]))
            ++end;
        const QString name = f.mid(i + 1, end - i - 1);
        i = end;
        // A bar ends a name where text follows directly: "$Menge|kg" reads Menge and appends "kg".
        // The bar is dropped, and after it a bracket is ordinary text.
        const bool bar = i < f.size() && f[i] == QLatin1Char('|');
        if (bar)
            ++i;
        if (c == QLatin1Char('$')) {
            TVarBasis* v = Variablen().Find(name);
            if (!v) {
                // An unknown name stays visible in the result with its sign, so a misspelt
                // reference can be seen and does not stop the evaluation.
                text += c + name;
            } else {
                int32_t decimals = -1;
                // Accepts exactly one digit in brackets as the number of decimals. "$Preis[2]"
                // formats with two; "$Preis[12]" does not match, so the bracket is copied as text.
                if (!bar && i + 2 < f.size() && f[i] == QLatin1Char('[') && f[i + 1].isDigit() &&
                    f[i + 2] == QLatin1Char(']')) {
                    decimals = f[i + 1].unicode() - '0';
                    i += 3;
                }
                // Brings the other variable up to date first, whatever its place in the list. Its
                // exceptions pass through, and this variable then stays stale.
                v->UpdateValue(QString());
                text += v->AsText(decimals);
            }
        } else {
            // Program functions take optional parameters in brackets, as in the manager's preview.
            TProgFunktion* fn = ProgFunktionen().Find(name);
            if (!fn) {
                text += c + name;
            } else {
                QString params;
                if (!bar && i < f.size() && f[i] == QLatin1Char('[')) {
                    // The first closing bracket ends the parameters, so they cannot contain one.
                    // Without a closing bracket the function gets no parameters and the opening
                    // one is copied as text.
                    const int close = f.indexOf(QLatin1Char(']'), i);
                    if (close >= 0) {
                        params = f.mid(i + 1, close - i - 1);
                        i = close + 1;
                    }
                }
                // Called directly and not through a variable, so nothing is cached here: each
                // mention in the formula runs the function again.
                fn->UpdateValue(params);
                text += fn->AsText();
            }
        }
    }
    FText = text;
    FAktuell = true;
}

TVarAusdruckNum::TVarAusdruckNum(const QString& Name) : TVarAusdruck(vtAusdruckNum, Name) { FIstNum = true; }

TVarAusdruckNum::TVarAusdruckNum(TReader* Reader) : TVarAusdruck(vtAusdruckNum, Reader)
{
    FIstNum = true;
    FFormel = Reader->ReadString();
}

void TVarAusdruckNum::UpdateValue(const QString&)
{
    if (FUpdating) {
        // The reason is stored before throwing, so that AsText and AsValue treat the variable as
        // failed even if they are called later.
        FFehler = QStringLiteral("Zirkulärer Bezug!");
        RaiseCalcError(FFehler);
    }
    if (FAktuell)
        return;
    const TEvalLevel level;
    NeedLevel(level);
    TUpdatingGuard guard(FUpdating);
    // FFehler carries the outcome: empty means that FWert is valid, and any other text is the
    // reason for the failure.
    FWert = FExprEval.Calculate(FFormel, FFehler);
    FText = FFehler.isEmpty() ? VarNumberText(FWert, -1) : QStringLiteral("?");
    // A failed formula counts as current too, so it is not calculated again until the next time
    // the values are marked stale.
    FAktuell = true;
}

QString TVarAusdruckNum::AsText(int32_t Decimals)
{
    if (!FFehler.isEmpty()) {
        FText = QStringLiteral("?");
        // A failed expression raises its stored error on each request for text, while AsValue
        // returns Neutral instead.
        RaiseCalcError(FFehler);
    }
    // FText keeps the unrounded form whatever number of decimals this caller wants.
    FText = VarNumberText(FWert, -1);
    return VarNumberText(FWert, Decimals);
}

double TVarAusdruckNum::AsValue(double Neutral) { return FFehler.isEmpty() ? FWert : Neutral; }

// ---- prompts ----

TVarAbfrage::TVarAbfrage(TVarType Kind, const QString& Name) : TVarBasis(Kind, Name) {}

TVarAbfrage::TVarAbfrage(TVarType Kind, TReader* Reader) : TVarBasis(Kind, Reader)
{
    // These fields stand between the base part and those of the derived prompt, in the same order
    // as in Write; a change on one side alone would shift everything read after it.
    FAbfrageText = Reader->ReadString();
    FAbfrageIdx = Reader->ReadInteger();
    FIntervall = Reader->ReadInteger();
    FPflichtFeld = Reader->ReadBoolean();
    FOptional = Reader->ReadBoolean();
    FNeueVorgabe = Reader->ReadBoolean();
}

void TVarAbfrage::Write(TWriter* Writer) const
{
    TVarBasis::Write(Writer);
    Writer->WriteString(FAbfrageText);
    Writer->WriteInteger(FAbfrageIdx);
    Writer->WriteInteger(FIntervall);
    Writer->WriteBoolean(FPflichtFeld);
    Writer->WriteBoolean(FOptional);
    Writer->WriteBoolean(FNeueVorgabe);
}

void TVarAbfrage::Druckbeginn()
{
    // Positions run from 1 to FIntervall, and the first label of a print is position 1.
    if (FIntervall > 0)
        FAktIntervall = 1;
}

void TVarAbfrage::NaechstesEtikett()
{
    // Interval 0 asks at print start only: the position stays where it is.
    if (FIntervall <= 0)
        return;
    // With an interval of 3 the positions are 1, 2, 3, 1 and so on. Counters differ: they count
    // down to their next step.
    if (++FAktIntervall > FIntervall)
        FAktIntervall = 1;
}

void TVarAbfrage::Assign(const TVarBasis* Source)
{
    TVarBasis::Assign(Source);
    if (auto* s = dynamic_cast<const TVarAbfrage*>(Source)) {
        FAbfrageText = s->FAbfrageText;
        FAbfrageIdx = s->FAbfrageIdx;
        FIntervall = s->FIntervall;
        FPflichtFeld = s->FPflichtFeld;
        FOptional = s->FOptional;
        FNeueVorgabe = s->FNeueVorgabe;
        FAktIntervall = s->FAktIntervall;
    }
}

TVarAbfrageText::TVarAbfrageText(const QString& Name) : TVarAbfrage(vtAbfrageText, Name) {}

TVarAbfrageText::TVarAbfrageText(TReader* Reader) : TVarAbfrage(vtAbfrageText, Reader)
{
    // Order and types must match Write below, where FMaske stands between the text type and the
    // current text.
    FVorgabe = Reader->ReadString();
    FMinZeichen = Reader->ReadInteger();
    FMaxZeichen = Reader->ReadInteger();
    FTextType = static_cast<uint8_t>(Reader->ReadInteger());
    FMaske = Reader->ReadString();
    FAktText = Reader->ReadString();
    FPlatzhalter = Reader->ReadString();
    FLeerzeichen = Reader->ReadBoolean();
    FOhneMaske = Reader->ReadBoolean();
}

void TVarAbfrageText::Write(TWriter* Writer) const
{
    TVarAbfrage::Write(Writer);
    Writer->WriteString(FVorgabe);
    Writer->WriteInteger(FMinZeichen);
    Writer->WriteInteger(FMaxZeichen);
    Writer->WriteInteger(int32_t(FTextType));
    Writer->WriteString(FMaske);
    Writer->WriteString(FAktText);
    Writer->WriteString(FPlatzhalter);
    Writer->WriteBoolean(FLeerzeichen);
    Writer->WriteBoolean(FOhneMaske);
}

QString TVarAbfrageText::AsText(int32_t)
{
    // While printing, the entered text comes first, then the placeholder, then the default.
    // Outside a print the entered text is ignored, and without placeholder and default the name
    // appears, such as "{$Kunde}".
    if (DruckAktiv)
        return !FAktText.isEmpty() ? FAktText : !FPlatzhalter.isEmpty() ? FPlatzhalter : FVorgabe;
    if (!FPlatzhalter.isEmpty())
        return FPlatzhalter;
    return !FVorgabe.isEmpty() ? FVorgabe : QStringLiteral("{$") + FName + QLatin1Char('}');
}

void TVarAbfrageText::Assign(const TVarBasis* Source)
{
    TVarAbfrage::Assign(Source);
    if (auto* s = dynamic_cast<const TVarAbfrageText*>(Source)) {
        FVorgabe = s->FVorgabe;
        FMinZeichen = s->FMinZeichen;
        FMaxZeichen = s->FMaxZeichen;
        FTextType = s->FTextType;
        FLeerzeichen = s->FLeerzeichen;
        FOhneMaske = s->FOhneMaske;
        FMaske = s->FMaske;
        FAktText = s->FAktText;
        FPlatzhalter = s->FPlatzhalter;
    }
}

TVarAbfrageZahl::TVarAbfrageZahl(const QString& Name) : TVarAbfrage(vtAbfrageZahl, Name) { FIstNum = true; }

TVarAbfrageZahl::TVarAbfrageZahl(TReader* Reader) : TVarAbfrage(vtAbfrageZahl, Reader)
{
    FIstNum = true;
    FVorgabe = Reader->ReadFloat();
    FMinWert = Reader->ReadFloat();
    FMaxWert = Reader->ReadFloat();
    FInkrement = Reader->ReadFloat();
    FEingabeNachkomma = Reader->ReadInteger();
    FAktWert = Reader->ReadFloat();
    FPlatzhalter = Reader->ReadFloat();
}

void TVarAbfrageZahl::Write(TWriter* Writer) const
{
    TVarAbfrage::Write(Writer);
    Writer->WriteFloat(FVorgabe);
    Writer->WriteFloat(FMinWert);
    Writer->WriteFloat(FMaxWert);
    Writer->WriteFloat(FInkrement);
    Writer->WriteInteger(FEingabeNachkomma);
    Writer->WriteFloat(FAktWert);
    Writer->WriteFloat(FPlatzhalter);
}

// The one place that chooses between the entered number and the placeholder, so text and value
// cannot disagree. A prompt always has a number, hence AsValue ignores Neutral.
double TVarAbfrageZahl::Current() const { return DruckAktiv ? FAktWert : FPlatzhalter; }

QString TVarAbfrageZahl::AsText(int32_t Decimals) { return VarNumberText(Current(), Decimals); }

double TVarAbfrageZahl::AsValue(double) { return Current(); }

void TVarAbfrageZahl::Assign(const TVarBasis* Source)
{
    TVarAbfrage::Assign(Source);
    if (auto* s = dynamic_cast<const TVarAbfrageZahl*>(Source)) {
        FVorgabe = s->FVorgabe;
        FMinWert = s->FMinWert;
        FMaxWert = s->FMaxWert;
        FInkrement = s->FInkrement;
        FEingabeNachkomma = s->FEingabeNachkomma;
        FAktWert = s->FAktWert;
        FPlatzhalter = s->FPlatzhalter;
    }
}

TVarAbfrageDatum::TVarAbfrageDatum(const QString& Name) : TVarAbfrage(vtAbfrageDatum, Name)
{
    // Cuts off the time of day, which is the fraction of the date value, so that the default is a
    // whole day.
    FVorgabeDatum = std::trunc(AutoTextNow());
    FAktDatum = FVorgabeDatum;
}

TVarAbfrageDatum::TVarAbfrageDatum(TReader* Reader) : TVarAbfrage(vtAbfrageDatum, Reader)
{
    const int32_t vorgabe = Reader->ReadInteger();
    // The range check comes before the cast, so FVorgabe is not given a value outside its enum.
    if (vorgabe < 0 || vorgabe > abdWieAngegeben)
        TReader::ReadError();
    FVorgabe = TAbfrVorgabeDatum(vorgabe);
    FVorgabeDatum = Reader->ReadDate();
    FAusgabeFormat = Reader->ReadString();
    FAktDatum = Reader->ReadDate();
}

void TVarAbfrageDatum::Write(TWriter* Writer) const
{
    TVarAbfrage::Write(Writer);
    Writer->WriteInteger(int32_t(FVorgabe));
    Writer->WriteDate(FVorgabeDatum);
    Writer->WriteString(FAusgabeFormat);
    Writer->WriteDate(FAktDatum);
}

QString TVarAbfrageDatum::AsText(int32_t) { return FormatAutoTextDate(FAktDatum, FAusgabeFormat); }

void TVarAbfrageDatum::Assign(const TVarBasis* Source)
{
    TVarAbfrage::Assign(Source);
    if (auto* s = dynamic_cast<const TVarAbfrageDatum*>(Source)) {
        FVorgabe = s->FVorgabe;
        FVorgabeDatum = s->FVorgabeDatum;
        FAusgabeFormat = s->FAusgabeFormat;
        FAktDatum = s->FAktDatum;
    }
}

TVarAbfrageListe::TVarAbfrageListe(const QString& Name) : TVarAbfrage(vtAbfrageListe, Name) { FIstNum = true; }

TVarAbfrageListe::TVarAbfrageListe(TReader* Reader) : TVarAbfrage(vtAbfrageListe, Reader)
{
    QStringList values;
    // A true before each entry announces it and a false ends the list, so no count is stored.
    while (Reader->ReadBoolean())
        values << Reader->ReadString();
    // Sets the number flag from the entries, as it is not in the file.
    SetVorgaben(values);
    FVorgabe = Reader->ReadString();
    FAktAuswahl = Reader->ReadString();
}

void TVarAbfrageListe::Write(TWriter* Writer) const
{
    TVarAbfrage::Write(Writer);
    for (const QString& value : FVorgaben) {
        Writer->WriteBoolean(true);
        Writer->WriteString(value);
    }
    Writer->WriteBoolean(false);
    Writer->WriteString(FVorgabe);
    Writer->WriteString(FAktAuswahl);
}

void TVarAbfrageListe::SetVorgaben(const QStringList& Values)
{
    FVorgaben = Values;
    // The list is numeric as long as no entry fails to convert; one word among numbers clears the
    // flag, and an empty list leaves it set.
    FIstNum = true;
    double number = 0;
    for (const QString& value : Values)
        if (!TryStrToFloat(value, number))
            FIstNum = false;
}

void TVarAbfrageListe::SetVorgabe(const QString& Value)
{
    // A new default also becomes the current selection, while setting the same default again
    // leaves the user's selection alone. The reading constructor assigns both fields directly to
    // keep the stored selection.
    if (Value != FVorgabe) {
        FVorgabe = Value;
        FAktAuswahl = Value;
    }
}

QString TVarAbfrageListe::AsText(int32_t Decimals)
{
    double number = 0;
    // Formats only when decimals were asked for and the selection is a number; otherwise the entry
    // appears exactly as it stands in the list.
    if (Decimals >= 0 && TryStrToFloat(FAktAuswahl, number))
        return VarNumberText(number, Decimals);
    return FAktAuswahl;
}

double TVarAbfrageListe::AsValue(double Neutral)
{
    double number = 0;
    // Tests the selected entry itself and not the flag, so a number chosen from a mixed list still
    // counts as a value.
    return TryStrToFloat(FAktAuswahl, number) ? number : Neutral;
}

void TVarAbfrageListe::Assign(const TVarBasis* Source)
{
    TVarAbfrage::Assign(Source);
    if (auto* s = dynamic_cast<const TVarAbfrageListe*>(Source)) {
        FVorgaben = s->FVorgaben;
        FVorgabe = s->FVorgabe;
        FAktAuswahl = s->FAktAuswahl;
    }
}

// ---- data field ----

TVarDatenfeld::TVarDatenfeld(const QString& Name)
    : TVarBasis(vtDatenfeld, Name), FDezSep(FormatSettings().DecimalSeparator)
{}

TVarDatenfeld::TVarDatenfeld(TReader* Reader) : TVarBasis(vtDatenfeld, Reader)
{
    FFeldname = Reader->ReadString();
    FDezSep = Reader->ReadChar();
    FTrimmen = Reader->ReadBoolean();
    FNotFound = Reader->ReadString();
    FNoRecord = Reader->ReadString();
    FEmptyField = Reader->ReadString();
    FVonStelle = Reader->ReadInteger();
    FBisStelle = Reader->ReadInteger();
}

void TVarDatenfeld::Write(TWriter* Writer) const
{
    TVarBasis::Write(Writer);
    Writer->WriteString(FFeldname);
    Writer->WriteChar(FDezSep);
    Writer->WriteBoolean(FTrimmen);
    Writer->WriteString(FNotFound);
    Writer->WriteString(FNoRecord);
    Writer->WriteString(FEmptyField);
    Writer->WriteInteger(FVonStelle);
    Writer->WriteInteger(FBisStelle);
}

QString TVarDatenfeld::FieldText() const
{
    QString value;
    // Each failure has its own replacement text, returned as it is, without trimming or cutting.
    switch (SeriendruckInfo().GetFieldValue(FFeldname, value)) {
    case sdveFieldError: return FNotFound;
    case sdveNoRecord: return FNoRecord;
    default: break;
    }
    // Trimming comes before the test for empty, so a field of blanks counts as empty only with
    // FTrimmen set.
    if (FTrimmen)
        value = Trim(value);
    if (value.isEmpty())
        return FEmptyField;
    // Positions start at 1 and include both ends: from 2 to 4, "Muster" gives "ust". A start below
    // 1 means the first character, and an end of 0 or less means the rest of the field.
    const int from = std::max(FVonStelle, 1);
    if (FBisStelle <= 0)
        return value.mid(from - 1);
    // An end before the start gives an empty text; without this test the length could become
    // negative, which mid takes as everything up to the end.
    return FBisStelle < from ? QString() : value.mid(from - 1, FBisStelle - from + 1);
}

bool TVarDatenfeld::ReadNumber(const QString& Text, double& Value) const
{
    QString s = Text;
    const QChar locale = FormatSettings().DecimalSeparator;
    if (FDezSep == QLatin1Char(',')) {
        // The grouping character has to go before the decimal sign is replaced, or a new decimal
        // point would be removed with it. With a comma as separator, "1.234,50" becomes "1234,50"
        // and then gets the locale's sign.
        s.remove(QLatin1Char('.'));
        s.replace(QLatin1Char(','), locale);
    } else {
        s.remove(QLatin1Char(','));
        s.replace(QLatin1Char('.'), locale);
    }
    return TryStrToFloat(s, Value);
}

QString TVarDatenfeld::AsText(int32_t Decimals)
{
    // FText keeps the field text as read, even when a formatted number is returned.
    FText = FieldText();
    double number = 0;
    if (FIstNum && Decimals >= 0 && ReadNumber(FText, number))
        return VarNumberText(number, Decimals);
    return FText;
}

double TVarDatenfeld::AsValue(double Neutral)
{
    // Reads the field afresh instead of using FText, so the value does not depend on an earlier
    // AsText. The replacement texts are converted too if they look like numbers.
    double number = 0;
    return FIstNum && ReadNumber(FieldText(), number) ? number : Neutral;
}

void TVarDatenfeld::Assign(const TVarBasis* Source)
{
    TVarBasis::Assign(Source);
    if (auto* s = dynamic_cast<const TVarDatenfeld*>(Source)) {
        FFeldname = s->FFeldname;
        FDezSep = s->FDezSep;
        FTrimmen = s->FTrimmen;
        FNotFound = s->FNotFound;
        FNoRecord = s->FNoRecord;
        FEmptyField = s->FEmptyField;
        FVonStelle = s->FVonStelle;
        FBisStelle = s->FBisStelle;
    }
}

// ---- factory ----

std::unique_ptr<TVarBasis> CreateVariable(TVarType Kind, const QString& Name)
{
    // A new kind needs a case here and in ReadVariable. This one answers an unknown kind with a
    // plain variable, whereas reading has to stop.
    switch (Kind) {
    case vtKonstText: return std::make_unique<TVarKonstateText>(Name);
    case vtKonstNum: return std::make_unique<TVarKonstateNum>(Name);
    case vtFunktion: return std::make_unique<TVarFunktion>(Name);
    case vtAusdruckText: return std::make_unique<TVarAusdruckText>(Name);
    case vtAusdruckNum: return std::make_unique<TVarAusdruckNum>(Name);
    case vtZaehler: return std::make_unique<TVarZaehler>(Name);
    case vtAbfrageText: return std::make_unique<TVarAbfrageText>(Name);
    case vtAbfrageZahl: return std::make_unique<TVarAbfrageZahl>(Name);
    case vtAbfrageDatum: return std::make_unique<TVarAbfrageDatum>(Name);
    case vtAbfrageListe: return std::make_unique<TVarAbfrageListe>(Name);
    case vtDatenfeld: return std::make_unique<TVarDatenfeld>(Name);
    default: return std::make_unique<TVarBasis>(vtUnbekannt, Name);
    }
}

namespace {

std::unique_ptr<TVarBasis> ReadVariable(TVarType Kind, TReader* Reader)
{
    // The kind has already been taken from the stream, and each constructor reads exactly what the
    // Write of its class produced.
    switch (Kind) {
    case vtKonstText: return std::make_unique<TVarKonstateText>(Reader);
    case vtKonstNum: return std::make_unique<TVarKonstateNum>(Reader);
    case vtFunktion: return std::make_unique<TVarFunktion>(Reader);
    case vtAusdruckText: return std::make_unique<TVarAusdruckText>(Reader);
    case vtAusdruckNum: return std::make_unique<TVarAusdruckNum>(Reader);
    case vtZaehler: return std::make_unique<TVarZaehler>(Reader);
    case vtAbfrageText: return std::make_unique<TVarAbfrageText>(Reader);
    case vtAbfrageZahl: return std::make_unique<TVarAbfrageZahl>(Reader);
    case vtAbfrageDatum: return std::make_unique<TVarAbfrageDatum>(Reader);
    case vtAbfrageListe: return std::make_unique<TVarAbfrageListe>(Reader);
    case vtDatenfeld: return std::make_unique<TVarDatenfeld>(Reader);
    default:
        // The record gives no length for an unknown kind, so nothing after it can be read safely.
        throw EReadError(QStringLiteral("Unbekannte Variablenart %1 in der Datei").arg(int(Kind)));
    }
}

int32_t CompareVarNames(TObject* A, TObject* B)
{
    // The cast holds because this list contains nothing but variables. Find uses the same
    // comparison, so it decides which names count as equal.
    return CompareText(static_cast<TVarBasis*>(A)->Name(), static_cast<TVarBasis*>(B)->Name());
}

int32_t ComparePromptOrder(TObject* A, TObject* B)
{
    const int32_t a = static_cast<TVarBasis*>(A)->AbfrageIdx();
    const int32_t b = static_cast<TVarBasis*>(B)->AbfrageIdx();
    // Compared rather than subtracted, since the difference of two indexes from a file could
    // overflow.
    return a < b ? -1 : a > b ? 1 : 0;
}

} // namespace

// ---- TVariablen ----

TVariablen::TVariablen() : FVars(CompareVarNames, nullptr, true), FAbfrage(ComparePromptOrder, nullptr, false) {}

TVariablen::~TVariablen() { Clear(); }

void TVariablen::Add(TVarBasis* Variable)
{
    if (Variable->IsPrompt()) {
        // The list is in prompt order, so its last entry has the highest index and a new prompt
        // goes to the end; the first one gets 1. The index is set before adding because the list
        // sorts by it.
        const int32_t last = FAbfrage.Count() > 0 ? Abfrage(FAbfrage.Count() - 1)->AbfrageIdx() : 0;
        Variable->SetAbfrageIdx(last + 1);
        FAbfrage.Add(Variable);
    }
    FVars.Add(Variable);
}

void TVariablen::Delete(TVarBasis* Variable)
{
    // Taken out of the prompt list first, which only refers to the variable; FVars owns it and
    // destroys it.
    if (Variable->IsPrompt())
        FAbfrage.RemoveItem(Variable);
    FVars.DeleteItem(Variable);
}

void TVariablen::Clear()
{
    // The borrowed pointers go before their owner frees the variables, so the prompt list never
    // holds dangling ones.
    FAbfrage.Clear();
    FVars.Clear();
}

TVarBasis* TVariablen::Find(const QString& Name) const
{
    // A temporary variable serves as the search key, as the list compares whole objects by name.
    // The result still belongs to the list and is null when nothing matches.
    TVarBasis key(vtUnbekannt, Name);
    return static_cast<TVarBasis*>(FVars.FindItem(&key));
}

// The list is ordered by name, so a renamed variable must be sorted in again before Find can rely
// on the order.
void TVariablen::Resort() { FVars.Sort(); }

void TVariablen::UpdateAbfrage(const std::vector<TVarBasis*>& Order)
{
    // Renumbers from 1 in the given order. A prompt missing from Order keeps its old index and may
    // share it with another, so callers should pass all of them.
    for (size_t i = 0; i < Order.size(); ++i)
        Order[i]->SetAbfrageIdx(int32_t(i) + 1);
    FAbfrage.Sort();
}

bool TVariablen::AskedAtPrint(TVarBasis* Variable)
{
    auto* counter = dynamic_cast<TVarZaehler*>(Variable);
    // Prompts other than counters are asked in any case; a counter is asked only if its reset mode
    // calls for it, though it stays in the prompt list for the print events.
    return !counter || counter->Zuruecksetzen() == zrAbfrage;
}

bool TVariablen::GetAbfrage(TVarBasis*& Variable, bool Start)
{
    // The position is kept between calls: pass Start as true once, then false until the result is
    // false. Changing the prompt list in between would skip or repeat entries.
    if (Start)
        FVarIdx = 0;
    while (FVarIdx < FAbfrage.Count()) {
        TVarBasis* v = Abfrage(FVarIdx++);
        if (AskedAtPrint(v)) {
            Variable = v;
            return true;
        }
    }
    Variable = nullptr;
    return false;
}

void TVariablen::Druckbeginn()
{
    for (int32_t i = 0; i < FAbfrage.Count(); ++i)
        Abfrage(i)->Druckbeginn();
    // Values follow after all prompts and counters have moved, so that expressions see the new
    // state. A calculation error from here reaches the caller.
    UpdateValues();
}

void TVariablen::NaechstesEtikett()
{
    for (int32_t i = 0; i < FAbfrage.Count(); ++i)
        Abfrage(i)->NaechstesEtikett();
    UpdateValues();
}

void TVariablen::UpdateValues()
{
    // All are marked stale before the first is evaluated. In a single loop, an expression early in
    // the list would take the old text of a variable further down.
    for (int32_t i = 0; i < Count(); ++i)
        Items(i)->SetAktuell(false);
    for (int32_t i = 0; i < Count(); ++i)
        Items(i)->UpdateValue(QString());
}

void TVariablen::Read(TReader* Reader)
{
    Clear();
    // Sorting is off while loading, so entries are simply appended, and both lists are put in
    // order once at the end.
    FVars.SetSorted(false);
    FAbfrage.SetSorted(false);
    try {
        while (Reader->ReadBoolean()) {
            const int32_t kind = Reader->ReadInteger();
            // Checked before the cast to TVarType, so a number that does not fit a byte is
            // reported as it was read.
            if (kind < 0 || kind > 255)
                throw EReadError(QStringLiteral("Unbekannte Variablenart %1 in der Datei").arg(kind));
            std::unique_ptr<TVarBasis> v = ReadVariable(TVarType(kind), Reader);
            // The prompt list gets the bare pointer while v still owns the variable; release then
            // hands ownership to FVars.
            if (v->IsPrompt())
                FAbfrage.Add(v.get());
            FVars.Add(v.release());
        }
    } catch (...) {
        // Sorting must be on again before the error leaves, because Find and Add depend on it. The
        // variables read so far remain in the lists.
        FVars.SetSorted(true);
        FAbfrage.SetSorted(true);
        throw;
    }
    FVars.SetSorted(true);
    FAbfrage.SetSorted(true);
    // Values with circular references keep their error until they are asked for.
    try {
        // Unlike at print time, a calculation error does not make loading fail; errors from the
        // stream have already left through the block above.
        UpdateValues();
    } catch (const ECalcError&) {}
}

void TVariablen::Write(TWriter* Writer) const
{
    for (int32_t i = 0; i < Count(); ++i) {
        Writer->WriteBoolean(true);
        // The kind is written here and not by the variable, since Read needs it before it can
        // create the right object.
        Writer->WriteInteger(int32_t(Items(i)->VarType()));
        Items(i)->Write(Writer);
    }
    Writer->WriteBoolean(false);
}

TVariablen& Variablen()
{
    // Created on first use and shared by the whole program. Text expressions look names up in this
    // list, whichever list they belong to themselves.
    static TVariablen variables;
    return variables;
}
