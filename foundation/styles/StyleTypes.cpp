/*
 * Holds the values of three outline parameter sets that share one pattern. A setter stores through
 * Store and raises OnChanged only when the value differs, while Assign copies everything, the
 * handler included, and raises it once in any case. Read and Write pass the fields in one fixed
 * order, without names or a version, so the two must be changed together; Read fills the fields
 * directly and raises nothing.
 */
#include "foundation/styles/StyleTypes.h"

#include "foundation/stream/ValueStream.h"

namespace {

// Stores Value and reports when it differs; floats are compared exactly on purpose, so that
// any edit the user makes is passed on.
template <typename T>
bool Store(T& Field, T Value)
{
    // A NaN is unequal even to itself, so storing one counts as a change each time; 0 and -0
    // compare equal, so the sign alone is no change.
    if (Field == Value)
        return false;
    Field = Value;
    return true;
}

} // namespace

// ---------------------------------------------------------------- TBuchtungenInfos

TBuchtungenInfos::TBuchtungenInfos(TNotifyEvent Handler)
    : OnChanged(std::move(Handler)), FBuchtungO(50), FBuchtungR(0), FBuchtungU(50), FBuchtungL(0)
{}

// Passes this object as the sender, so a handler shared by several sets can tell which one
// changed. Without a handler the new value is just stored.
void TBuchtungenInfos::Changed()
{
    if (OnChanged)
        OnChanged(this);
}

// On a set made with a handler, SetBuchtungO(50) does nothing because 50 is already the start
// value, while SetBuchtungO(51) stores it and raises one event.
void TBuchtungenInfos::SetBuchtungO(float Value)
{
    if (Store(FBuchtungO, Value))
        Changed();
}

void TBuchtungenInfos::SetBuchtungR(float Value)
{
    if (Store(FBuchtungR, Value))
        Changed();
}

void TBuchtungenInfos::SetBuchtungU(float Value)
{
    if (Store(FBuchtungU, Value))
        Changed();
}

void TBuchtungenInfos::SetBuchtungL(float Value)
{
    if (Store(FBuchtungL, Value))
        Changed();
}

void TBuchtungenInfos::Assign(const TBuchtungenInfos& Source)
{
    FBuchtungO = Source.FBuchtungO;
    FBuchtungR = Source.FBuchtungR;
    FBuchtungU = Source.FBuchtungU;
    FBuchtungL = Source.FBuchtungL;
    // Taken over before Changed, so the new handler hears of the change and the replaced one does
    // not.
    OnChanged = Source.OnChanged;
    Changed();
}

void TBuchtungenInfos::Read(TReader* Reader)
{
    // Assigned directly, not through the setters, which would raise up to four events for a
    // half-read set.
    FBuchtungO = float(Reader->ReadFloat());
    FBuchtungR = float(Reader->ReadFloat());
    FBuchtungU = float(Reader->ReadFloat());
    FBuchtungL = float(Reader->ReadFloat());
}

void TBuchtungenInfos::Write(TWriter* Writer) const
{
    Writer->WriteFloat(FBuchtungO);
    Writer->WriteFloat(FBuchtungR);
    Writer->WriteFloat(FBuchtungU);
    Writer->WriteFloat(FBuchtungL);
}

// ---------------------------------------------------------------- TPolygonInfos

TPolygonInfos::TPolygonInfos(TNotifyEvent Handler)
    : OnChanged(std::move(Handler)), FEcken(5), FDrehung(0), FSchaerfe(50), FAbrundung(0.2f), FRelativ(true),
      FRelValue(25)
{}

void TPolygonInfos::Changed()
{
    if (OnChanged)
        OnChanged(this);
}

void TPolygonInfos::SetEcken(int32_t Value)
{
    if (Store(FEcken, Value))
        Changed();
}

void TPolygonInfos::SetDrehung(float Value)
{
    if (Store(FDrehung, Value))
        Changed();
}

void TPolygonInfos::SetSchaerfe(float Value)
{
    if (Store(FSchaerfe, Value))
        Changed();
}

void TPolygonInfos::SetAbrundung(float Value)
{
    if (Store(FAbrundung, Value))
        Changed();
}

void TPolygonInfos::SetRelativ(bool Value)
{
    if (Store(FRelativ, Value))
        Changed();
}

void TPolygonInfos::SetRelValue(int32_t Value)
{
    if (Store(FRelValue, Value))
        Changed();
}

void TPolygonInfos::Assign(const TPolygonInfos& Source)
{
    FEcken = Source.FEcken;
    FDrehung = Source.FDrehung;
    FSchaerfe = Source.FSchaerfe;
    FAbrundung = Source.FAbrundung;
    FRelativ = Source.FRelativ;
    FRelValue = Source.FRelValue;
    OnChanged = Source.OnChanged;
    // Raised even when Source holds equal values, so a handler must not take the event as proof of
    // a difference.
    Changed();
}

int32_t ReadPolygonEcken(TReader* Reader)
{
    const int32_t ecken = Reader->ReadInteger();
    // Both ends are allowed: 0 and 10000 pass, -1 and 10001 are refused.
    if (ecken < 0 || ecken > MaxStoredEcken)
        TReader::PropValueError();
    return ecken;
}

void TPolygonInfos::Read(TReader* Reader)
{
    // Must stay the first read: the check raises before any field is assigned. Moving another read
    // ahead would leave a refused record half applied.
    FEcken = ReadPolygonEcken(Reader);
    FDrehung = float(Reader->ReadFloat());
    FSchaerfe = float(Reader->ReadFloat());
    FAbrundung = float(Reader->ReadFloat());
    FRelativ = Reader->ReadBoolean();
    FRelValue = Reader->ReadInteger();
}

void TPolygonInfos::Write(TWriter* Writer) const
{
    Writer->WriteInteger(FEcken);
    Writer->WriteFloat(FDrehung);
    Writer->WriteFloat(FSchaerfe);
    Writer->WriteFloat(FAbrundung);
    Writer->WriteBoolean(FRelativ);
    Writer->WriteInteger(FRelValue);
}

// ---------------------------------------------------------------- TRundungenInfos

TRundungenInfos::TRundungenInfos(TNotifyEvent Handler)
    : OnChanged(std::move(Handler)), FEckeOL(true), FEckeOR(true), FEckeUL(true), FEckeUR(true), FRundungG(true),
      FRundungA(50), FRundungH(50), FRundungV(100)
{}

void TRundungenInfos::Changed()
{
    if (OnChanged)
        OnChanged(this);
}

void TRundungenInfos::SetEckeOL(bool Value)
{
    if (Store(FEckeOL, Value))
        Changed();
}

void TRundungenInfos::SetEckeOR(bool Value)
{
    if (Store(FEckeOR, Value))
        Changed();
}

void TRundungenInfos::SetEckeUL(bool Value)
{
    if (Store(FEckeUL, Value))
        Changed();
}

void TRundungenInfos::SetEckeUR(bool Value)
{
    if (Store(FEckeUR, Value))
        Changed();
}

// Flips only the flag; FRundungA, FRundungH and FRundungV keep their values, so switching back
// finds them as they were.
void TRundungenInfos::SetRundungG(bool Value)
{
    if (Store(FRundungG, Value))
        Changed();
}

void TRundungenInfos::SetRundungA(float Value)
{
    if (Store(FRundungA, Value))
        Changed();
}

void TRundungenInfos::SetRundungH(float Value)
{
    if (Store(FRundungH, Value))
        Changed();
}

void TRundungenInfos::SetRundungV(float Value)
{
    if (Store(FRundungV, Value))
        Changed();
}

void TRundungenInfos::Assign(const TRundungenInfos& Source)
{
    FEckeOL = Source.FEckeOL;
    FEckeOR = Source.FEckeOR;
    FEckeUL = Source.FEckeUL;
    FEckeUR = Source.FEckeUR;
    FRundungG = Source.FRundungG;
    FRundungA = Source.FRundungA;
    FRundungH = Source.FRundungH;
    FRundungV = Source.FRundungV;
    OnChanged = Source.OnChanged;
    Changed();
}

void TRundungenInfos::Read(TReader* Reader)
{
    FEckeOL = Reader->ReadBoolean();
    FEckeOR = Reader->ReadBoolean();
    FEckeUL = Reader->ReadBoolean();
    FEckeUR = Reader->ReadBoolean();
    FRundungG = Reader->ReadBoolean();
    FRundungA = float(Reader->ReadFloat());
    FRundungH = float(Reader->ReadFloat());
    FRundungV = float(Reader->ReadFloat());
}

void TRundungenInfos::Write(TWriter* Writer) const
{
    Writer->WriteBoolean(FEckeOL);
    Writer->WriteBoolean(FEckeOR);
    Writer->WriteBoolean(FEckeUL);
    Writer->WriteBoolean(FEckeUR);
    Writer->WriteBoolean(FRundungG);
    // All three roundings are written whatever FRundungG says, so the record has the same fields
    // in each case and Read needs no branch.
    Writer->WriteFloat(FRundungA);
    Writer->WriteFloat(FRundungH);
    Writer->WriteFloat(FRundungV);
}
