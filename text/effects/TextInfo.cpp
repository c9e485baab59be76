// TTextInfo: defaults, effective values, the string format and the record.
#include "text/effects/TextInfo.h"

#include "drawing/gdiplus/ImageHelpers.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/StringFormat.h"
#include "platform/rtl/Lists.h"
#include "text/effects/StoredEnum.h"
#include "text/effects/TextPfadCaptions.h"

#include <cstdint>

namespace {

// Starting value of FLFExChars, a middle dot with a space on either side; reading a record of
// sub-version 23 or later replaces it with the stored string.
const QString DefaultLFExChars = QStringLiteral(" \u00B7 ");

// Points are fractions of the text rectangle, so x runs from 0 to 1. The number of points given
// here is also the length ReadPoints demands, so changing a default changes which stored arrays
// are accepted. The five-point and seven-point arrays hold two Bézier curves that share their
// middle point, index 2 and index 3. Arc types have no points and get an empty array.
TPointFDynArray DefaultPoints(TTextPfadTyp Typ)
{
    switch (Typ) {
    case tptKurve:
    case tptBezier3: return {{0, 0.5f}, {0.5f, 0.2f}, {1, 0.5f}};
    case tptBezier4: return {{0, 0.5f}, {0.25f, 0.2f}, {0.75f, 0.8f}, {1, 0.5f}};
    case tptBezier5: return {{0, 0.5f}, {0.25f, 0.2f}, {0.5f, 0.5f}, {0.75f, 0.8f}, {1, 0.5f}};
    case tptBezier7:
        return {{0, 0.5f}, {0.17f, 0.2f}, {0.33f, 0.8f}, {0.5f, 0.5f}, {0.67f, 0.2f}, {0.83f, 0.8f}, {1, 0.5f}};
    default: return {};
    }
}

// A point array of a file that the path type cannot use (a Bézier array of another length, a curve
// of fewer than three points) would index beyond its end; it reads as the default points.
void ReadPoints(TReader* Reader, TPointFDynArray& Points, TTextPfadTyp Typ)
{
    // The array is read in full before its length is judged, so a rejected one still leaves the
    // reader at the next field.
    ReadPointFArray(Reader, Points);
    const size_t Wanted = DefaultPoints(Typ).size();
    // A curve may have more points than its default: 3 or 8 stored points are kept, 2 are
    // replaced. The Bézier types need the exact number.
    if (Typ == tptKurve ? Points.size() < Wanted : Points.size() != Wanted)
        Points = DefaultPoints(Typ);
}

// Old alignment codes (files before sub-version 22); an unknown code reads as centred.
StringAlignment OldHorzAlignment(int32_t Code)
{
    // These codes differ from the StringAlignment ordinals: 1 is right and 2 is centred, so a
    // plain cast would swap the two.
    switch (Code) {
    case 0: return StringAlignmentNear;
    case 1: return StringAlignmentFar;
    default: return StringAlignmentCenter;
    }
}

StringAlignment OldVertAlignment(int32_t Code)
{
    switch (Code) {
    case 0: return StringAlignmentNear;
    case 2: return StringAlignmentFar;
    default: return StringAlignmentCenter;
    }
}

struct TPfadTypName {
    TTextPfadTyp Typ;
    const char* Name;
};

// The order here is the order of the list, not that of the enumeration: tptKurve stands at index 8
// but has ordinal 4. Code that holds a list index must go through the stored object to get the
// type.
constexpr TPfadTypName PfadTypNamen[] = {
    {tptEllipseObenO, "Obere Hälfte einer Ellipse (obere Objektfläche)"},
    {tptEllipseObenU, "Obere Hälfte einer Ellipse (untere Objektfläche)"},
    {tptEllipseUntenO, "Untere Hälfte einer Ellipse (obere Objektfläche)"},
    {tptEllipseUntenU, "Untere Hälfte einer Ellipse (untere Objektfläche)"},
    {tptKreisObenO, "Obere Hälfte eines Kreises (obere Objektfläche)"},
    {tptKreisObenU, "Obere Hälfte eines Kreises (untere Objektfläche)"},
    {tptKreisUntenO, "Untere Hälfte eines Kreises (obere Objektfläche)"},
    {tptKreisUntenU, "Untere Hälfte eines Kreises (untere Objektfläche)"},
    {tptKurve, "Eine Kurve mit %d Verlaufspunkten"},
    {tptBezier3, "Einer Bézierkurve mit einem Stützpunkt"},
    {tptBezier4, "Einer Bézierkurve mit zwei Stützpunkten"},
    {tptBezier5, "Zweier Bézierkurven mit je einem Stützpunkt"},
    {tptBezier7, "Zweier Bézierkurven mit je zwei Stützpunkten"},
};

} // namespace

const TStringList* TextPfadTypNamen()
{
    // Built once on the first call and then shared by all callers for the life of the program, so
    // nobody may delete it. The objects are ordinals cast to pointers and must never be
    // dereferenced.
    static const TStringList* const List = [] {
        auto* L = new TStringList(false);
        for (const TPfadTypName& N : PfadTypNamen)
            L->AddObject(QString::fromUtf8(N.Name), reinterpret_cast<TObject*>(intptr_t(N.Typ)));
        return L;
    }();
    return List;
}

TTextPfadTyp TextPfadTypOf(const TObject* Object) { return TTextPfadTyp(reinterpret_cast<intptr_t>(Object)); }

// Index is a position in TextPfadTypNamen, not a TTextPfadTyp ordinal; outside the list the
// caption is empty. With index 8 and 5 points the result is "Eine Kurve mit 5 Verlaufspunkten";
// names without "%d" ignore CurvePoints.
QString TextPfadTypCaption(int32_t Index, int32_t CurvePoints)
{
    const TStringList* names = TextPfadTypNamen();
    if (Index < 0 || Index >= names->Count())
        return {};
    return names->Strings(Index).replace(QStringLiteral("%d"), QString::number(CurvePoints));
}

int32_t DefaultCurvePointCount() { return int32_t(DefaultPoints(tptKurve).size()); }

// Every point array is filled, not just the one for the current path type, so switching the type
// finds usable points.
TTextInfo::TTextInfo()
    : FLFExChars(DefaultLFExChars), FCurvePts(DefaultPoints(tptKurve)), FBezier3Pts(DefaultPoints(tptBezier3)),
      FBezier4Pts(DefaultPoints(tptBezier4)), FBezier5Pts(DefaultPoints(tptBezier5)),
      FBezier7Pts(DefaultPoints(tptBezier7)), FStringFormat(std::make_unique<TGPStringFormat>(0, 0))
{}

// Delegating first gives the copy its own string format and all defaults, which remain when Source
// is null.
TTextInfo::TTextInfo(const TTextInfo* Source) : TTextInfo() { Assign(Source); }

// Defined here because the header only forward-declares TGPStringFormat, and the unique_ptr needs
// the complete type to delete it.
TTextInfo::~TTextInfo() = default;

// The string format can be left out because StringFormat sets it up again from the settings on
// each call. A new setting must be added here by hand, as well as to Read and Write.
void TTextInfo::Assign(const TTextInfo* TextInfo)
{
    if (!TextInfo || TextInfo == this)
        return;
    FTextRichtung = TextInfo->FTextRichtung;
    FAlignmentV = TextInfo->FAlignmentV;
    FNeueAusricht = TextInfo->FNeueAusricht;
    FJustification = TextInfo->FJustification;
    FZeilenhoehe = TextInfo->FZeilenhoehe;
    FAddDescent = TextInfo->FAddDescent;
    FVarCharWidth = TextInfo->FVarCharWidth;
    FTextFill = TextInfo->FTextFill;
    FLFExchange = TextInfo->FLFExchange;
    FLFExChars = TextInfo->FLFExChars;
    FAlignmentH = TextInfo->FAlignmentH;
    FWordBreak = TextInfo->FWordBreak;
    FMultiLines = TextInfo->FMultiLines;
    FAngle = TextInfo->FAngle;
    FKreisTextArt = TextInfo->FKreisTextArt;
    FVonWinkel = TextInfo->FVonWinkel;
    FBisWinkel = TextInfo->FBisWinkel;
    FUmgekehrt = TextInfo->FUmgekehrt;
    FTextPfadTyp = TextInfo->FTextPfadTyp;
    FCurvePts = TextInfo->FCurvePts;
    FBezier3Pts = TextInfo->FBezier3Pts;
    FBezier4Pts = TextInfo->FBezier4Pts;
    FBezier5Pts = TextInfo->FBezier5Pts;
    FBezier7Pts = TextInfo->FBezier7Pts;
    FRotateChars = TextInfo->FRotateChars;
}

// FNeueAusricht picks the model: FJustification when set, FAlignmentH otherwise. StringAlignment
// has no counterpart for btjustFull and btjustHard, so both come back as near.
StringAlignment TTextInfo::AktAlignmentH() const
{
    if (!FNeueAusricht)
        return FAlignmentH;
    switch (FJustification) {
    case btjustCenter: return StringAlignmentCenter;
    case btjustRight: return StringAlignmentFar;
    default: return StringAlignmentNear;
    }
}

TAlignment TTextInfo::AktHorzAlignment() const
{
    switch (AktAlignmentH()) {
    case StringAlignmentCenter: return taCenter;
    case StringAlignmentFar: return taRightJustify;
    default: return taLeftJustify;
    }
}

// The reverse mapping of AktAlignmentH; under the old model it can only yield left, centre or
// right.
TBTJustification TTextInfo::AktJustification() const
{
    if (FNeueAusricht)
        return FJustification;
    switch (FAlignmentH) {
    case StringAlignmentCenter: return btjustCenter;
    case StringAlignmentFar: return btjustRight;
    default: return btjustLeft;
    }
}

// Writes to the model in force and leaves the other one's field alone, so switching FNeueAusricht
// later brings back that model's own value.
void TTextInfo::SetHorzAlignment(int32_t Alignment)
{
    if (!FNeueAusricht) {
        if (Alignment >= StringAlignmentNear && Alignment <= StringAlignmentFar)
            FAlignmentH = StringAlignment(Alignment);
        return;
    }
    switch (Alignment) {
    case 0: FJustification = btjustLeft; break;
    case 1: FJustification = btjustCenter; break;
    case 2: FJustification = btjustRight; break;
    default: break;
    }
}

// FAngle counts only for trGedreht; in the other directions it keeps its value without taking
// effect.
float TTextInfo::AktAngle() const
{
    switch (FTextRichtung) {
    case trNachUnten: return 270;
    case trNachOben: return 90;
    case trGedreht: return FAngle;
    default: return 0;
    }
}

// The new model looks at the text itself and tests for a carriage return only; the old model
// ignores the text and goes by FMultiLines.
bool TTextInfo::OnlyOneLine(const QString& Text) const
{
    if (FNeueAusricht)
        return !Text.contains(QChar(0x0D));
    return !FMultiLines;
}

// An empty result means no replacement: the exchange is switched off or the direction is vertical,
// circular, along a path or deformed.
QString TTextInfo::UseLFExChars() const
{
    if (!FLFExchange)
        return {};
    switch (FTextRichtung) {
    case trNormal:
    case trNachUnten:
    case trNachOben:
    case trGedreht:
    case trFormFuellung: return FLFExChars;
    default: return {};
    }
}

bool TTextInfo::CanEditTextPath() const
{
    // The range test relies on tptKurve to tptBezier7 being adjacent in the enumeration; an arc
    // type placed between them would count as editable.
    return FTextRichtung == trGeschwungen && FTextPfadTyp >= tptKurve && FTextPfadTyp <= tptBezier7;
}

bool TTextInfo::CanEditTextRect() const { return FTextRichtung != trFormFuellung; }

void TTextInfo::SetAngle(int32_t Value)
{
    FAngle = float(Value) / 10;
    if (FAngle == 0) {
        FAngle = 45;
    } else if (FAngle == 90) {
        // A quarter turn becomes a direction, and FAngle returns to 45 as the angle for a later
        // trGedreht. So 900 gives trNachOben with 45 stored, while 300 gives trGedreht with 30.
        FTextRichtung = trNachOben;
        FAngle = 45;
    } else if (FAngle == 270) {
        FTextRichtung = trNachUnten;
        FAngle = 45;
    } else {
        FTextRichtung = trGedreht;
    }
}

// Although const, this changes the owned format on every call. The pointer stays owned by this
// object, and later changes to the settings reach the format only through another call.
TGPStringFormat* TTextInfo::StringFormat() const
{
    ConfigureStringFormat(FStringFormat.get());
    return FStringFormat.get();
}

void TTextInfo::ConfigureStringFormat(TGPStringFormat* Format) const
{
    // The horizontal alignment follows the model in force, whereas wrapping and trimming come from
    // FWordBreak and FMultiLines under both models.
    Format->SetAlignment(AktAlignmentH());
    Format->SetLineAlignment(FAlignmentV);
    Format->SetFormatFlags(FWordBreak ? 0 : StringFormatFlagsNoWrap);
    Format->SetTrimming(FMultiLines ? StringTrimmingEllipsisWord : StringTrimmingEllipsisCharacter);
}

// Fields an older record lacks keep the value they had before the call, which is the constructor's
// default only on a fresh object. Each branch must consume exactly what its sub-version stored, or
// everything after it is misread.
void TTextInfo::Read(TReader* Reader)
{
    const int32_t S = Reader->SubVersion();
    if (S < 23)
        FTextRichtung = trNormal; // old records derive the direction from their flags and angle
    if (S >= 22) {
        if (S >= 23)
            FTextRichtung = ReadStoredEnum(Reader, trDeformiert, trNormal);
        FAlignmentH = ReadStoredEnum(Reader, StringAlignmentFar, StringAlignmentCenter);
        FAlignmentV = ReadStoredEnum(Reader, StringAlignmentFar, StringAlignmentCenter);
    } else {
        FAlignmentH = OldHorzAlignment(Reader->ReadInteger());
        FAlignmentV = OldVertAlignment(Reader->ReadInteger());
    }
    FWordBreak = Reader->ReadBoolean();
    FMultiLines = Reader->ReadBoolean();
    // Before sub-version 13 the angle is an integer in tenths of a degree, so 900 reads as 90.
    if (S >= 13)
        FAngle = float(Reader->ReadFloat());
    else
        FAngle = float(Reader->ReadInteger()) / 10;
    if (S >= 23) {
        FNeueAusricht = Reader->ReadBoolean();
        FJustification = ReadStoredEnum(Reader, btjustHard, btjustCenter);
        // Sub-versions 23 to 27 store no line height; the layout callers decide what 0 means.
        FZeilenhoehe = S >= 28 ? float(Reader->ReadFloat()) : 0.0f;
        FAddDescent = Reader->ReadBoolean();
        FVarCharWidth = Reader->ReadBoolean();
        FTextFill = Reader->ReadBoolean();
        FLFExchange = Reader->ReadBoolean();
        FLFExChars = Reader->ReadString();
    } else {
        FNeueAusricht = false;
        // The vertical flag is present in every record before sub-version 23, so it is read
        // whatever the direction.
        if (Reader->ReadBoolean())
            FTextRichtung = trSenkrecht;
    }
    if (S >= 12) {
        // The version test must come first: it keeps the flag from being read out of newer
        // records, which have none. When set, it overrides the vertical flag read before.
        if (S < 23 && Reader->ReadBoolean())
            FTextRichtung = trKreisfoermig;
        FKreisTextArt = ReadStoredEnum(Reader, ktaHalbUnten, ktaHalbOben);
        FVonWinkel = float(Reader->ReadFloat());
        FBisWinkel = float(Reader->ReadFloat());
        FUmgekehrt = Reader->ReadBoolean();
    }
    if (S >= 23) {
        FTextPfadTyp = ReadStoredEnum(Reader, tptKreisUntenU, tptEllipseObenO);
        ReadPoints(Reader, FCurvePts, tptKurve);
        ReadPoints(Reader, FBezier3Pts, tptBezier3);
        ReadPoints(Reader, FBezier4Pts, tptBezier4);
        ReadPoints(Reader, FBezier5Pts, tptBezier5);
        ReadPoints(Reader, FBezier7Pts, tptBezier7);
        FRotateChars = Reader->ReadBoolean();
    }
    // Runs last because the flags take precedence over the angle. A sub-version 12 record with
    // angle 900 and both flags clear ends as trNachOben; angle 0 stays trNormal.
    if (S < 23 && FTextRichtung == trNormal) {
        if (FAngle == 90)
            FTextRichtung = trNachOben;
        else if (FAngle == 270)
            FTextRichtung = trNachUnten;
        else if (FAngle != 0)
            FTextRichtung = trGedreht;
    }
}

// The order must match the path Read takes for sub-version 28 and later. Enumerations go out as
// ordinals, so renumbering one changes the meaning of existing files.
void TTextInfo::Write(TWriter* Writer) const
{
    Writer->WriteInteger(int32_t(FTextRichtung));
    Writer->WriteInteger(int32_t(FAlignmentH));
    Writer->WriteInteger(int32_t(FAlignmentV));
    Writer->WriteBoolean(FWordBreak);
    Writer->WriteBoolean(FMultiLines);
    Writer->WriteFloat(FAngle);
    Writer->WriteBoolean(FNeueAusricht);
    Writer->WriteInteger(int32_t(FJustification));
    Writer->WriteFloat(FZeilenhoehe);
    Writer->WriteBoolean(FAddDescent);
    Writer->WriteBoolean(FVarCharWidth);
    Writer->WriteBoolean(FTextFill);
    Writer->WriteBoolean(FLFExchange);
    Writer->WriteString(FLFExChars);
    Writer->WriteInteger(int32_t(FKreisTextArt));
    Writer->WriteFloat(FVonWinkel);
    Writer->WriteFloat(FBisWinkel);
    Writer->WriteBoolean(FUmgekehrt);
    Writer->WriteInteger(int32_t(FTextPfadTyp));
    WritePointFArray(Writer, FCurvePts);
    WritePointFArray(Writer, FBezier3Pts);
    WritePointFArray(Writer, FBezier4Pts);
    WritePointFArray(Writer, FBezier5Pts);
    WritePointFArray(Writer, FBezier7Pts);
    Writer->WriteBoolean(FRotateChars);
}

const TPointFDynArray& TTextInfo::AktPoints() const
{
    // A static empty array lets the arc types return a reference that stays valid.
    static const TPointFDynArray None;
    const TPointFDynArray* P = const_cast<TTextInfo*>(this)->AktPointsRef();
    return P ? *P : None;
}

// Points into this object, so changes through the result alter the stored points; null for the arc
// types, which callers must check.
TPointFDynArray* TTextInfo::AktPointsRef()
{
    switch (FTextPfadTyp) {
    case tptKurve: return &FCurvePts;
    case tptBezier3: return &FBezier3Pts;
    case tptBezier4: return &FBezier4Pts;
    case tptBezier5: return &FBezier5Pts;
    case tptBezier7: return &FBezier7Pts;
    default: return nullptr;
    }
}
