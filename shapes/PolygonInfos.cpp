// TGPExtPolygonInfos.
#include "shapes/PolygonInfos.h"

#include "shapes/ExtPolygon.h"

#include "foundation/stream/ValueStream.h"

void TGPExtPolygonInfos::SetAltValue(float Value)
{
    if (Value == FAltValue)
        return;
    FAltValue = Value;
    if (FSymetrisch && FParent)
        FParent->SetAlterValues(Value);
}

void TGPExtPolygonInfos::SetSeparate(float& Field, float Value, void (TGPExtPolygon::*Apply)(float))
{
    if (Value == Field)
        return;
    Field = Value;
    if (!FSymetrisch && FParent)
        (FParent->*Apply)(Value);
}

void TGPExtPolygonInfos::SetAltValue1(float Value) { SetSeparate(FAltValue1, Value, &TGPExtPolygon::SetValue1); }
void TGPExtPolygonInfos::SetAltValue2(float Value) { SetSeparate(FAltValue2, Value, &TGPExtPolygon::SetValue2); }
void TGPExtPolygonInfos::SetAltValue3(float Value) { SetSeparate(FAltValue3, Value, &TGPExtPolygon::SetValue3); }
void TGPExtPolygonInfos::SetAltValue4(float Value) { SetSeparate(FAltValue4, Value, &TGPExtPolygon::SetValue4); }

void TGPExtPolygonInfos::SetSymmetricMode(bool Value)
{
    if (Value == FSymetrisch)
        return;
    FSymetrisch = Value;
    UpdatePolygon();
}

void TGPExtPolygonInfos::UpdatePolygon()
{
    if (!FParent)
        return;
    const float v1 = FSymetrisch ? FAltValue : FAltValue1;
    const float v2 = FSymetrisch ? FAltValue : FAltValue2;
    const float v3 = FSymetrisch ? FAltValue : FAltValue3;
    const float v4 = FSymetrisch ? FAltValue : FAltValue4;
    // The builders of stars and polygons ignore the values the outline was made with, so applying
    // those same values again would deepen a star or bend a polygon that nobody changed (switching
    // the mode with equal values, say): the outline re-shapes only when a value changes.
    if (v1 / 100 == FParent->Value1() && v2 / 100 == FParent->Value2() && v3 / 100 == FParent->Value3() &&
        v4 / 100 == FParent->Value4())
        return;
    FParent->SetAlterValues(v1, v2, v3, v4);
}

void TGPExtPolygonInfos::Assign(const TGPExtPolygonInfos& Source)
{
    FAltValue = Source.FAltValue;
    FAltValue1 = Source.FAltValue1;
    FAltValue2 = Source.FAltValue2;
    FAltValue3 = Source.FAltValue3;
    FAltValue4 = Source.FAltValue4;
    FSymetrisch = Source.FSymetrisch;
}

void TGPExtPolygonInfos::Read(TReader* Reader)
{
    // A value lost to an old fault comes back as the default 20 percent.
    FAltValue = ReadShapeFloat(Reader, 20);
    FAltValue1 = ReadShapeFloat(Reader, 20);
    FAltValue2 = ReadShapeFloat(Reader, 20);
    FAltValue3 = ReadShapeFloat(Reader, 20);
    FAltValue4 = ReadShapeFloat(Reader, 20);
    FSymetrisch = Reader->ReadBoolean();
}

void TGPExtPolygonInfos::Write(TWriter* Writer) const
{
    Writer->WriteFloat(FAltValue);
    Writer->WriteFloat(FAltValue1);
    Writer->WriteFloat(FAltValue2);
    Writer->WriteFloat(FAltValue3);
    Writer->WriteFloat(FAltValue4);
    Writer->WriteBoolean(FSymetrisch);
}
