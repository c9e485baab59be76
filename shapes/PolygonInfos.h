// TGPExtPolygonInfos: the user's alter values of a shape in percent, one value in symmetric mode or
// four separate ones, passed on to one outline (Parent, not owned) which re-shapes itself. Writing a
// value that equals the stored one applies nothing.
#pragma once

#include "platform/rtl/Object.h"

class TGPExtPolygon;
class TReader;
class TWriter;

class TGPExtPolygonInfos : public TObject {
public:
    TGPExtPolygonInfos() = default;

    TGPExtPolygon* Parent() const { return FParent; }
    void SetParent(TGPExtPolygon* Value) { FParent = Value; }
    float AltValue() const { return FAltValue; }
    float AltValue1() const { return FAltValue1; }
    float AltValue2() const { return FAltValue2; }
    float AltValue3() const { return FAltValue3; }
    float AltValue4() const { return FAltValue4; }
    bool Symetrisch() const { return FSymetrisch; }
    void SetAltValue(float Value);
    void SetAltValue1(float Value);
    void SetAltValue2(float Value);
    void SetAltValue3(float Value);
    void SetAltValue4(float Value);
    void SetSymmetricMode(bool Value);
    void SetSymetrisch(bool Value) { SetSymmetricMode(Value); }

    // Applies the values to the parent as the mode says; nothing without a parent, and nothing when
    // the parent already has them.
    void UpdatePolygon();
    // The five values and the mode; not the parent, and nothing is applied.
    void Assign(const TGPExtPolygonInfos& Source);
    // The record: five floats and a Boolean, stored without applying them.
    void Read(TReader* Reader);
    void Write(TWriter* Writer) const;

private:
    void SetSeparate(float& Field, float Value, void (TGPExtPolygon::*Apply)(float));

    TGPExtPolygon* FParent = nullptr; // not owned
    float FAltValue = 20;
    float FAltValue1 = 20;
    float FAltValue2 = 20;
    float FAltValue3 = 20;
    float FAltValue4 = 20;
    bool FSymetrisch = true;
};
