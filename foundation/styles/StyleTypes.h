// Value types shared by fields, frames and the options, and the three parameter sets that shape
// the outline of framed forms: bulging sides, polygons and stars, rounded corners.
#pragma once

#include "platform/gdi/WinTypes.h"
#include "platform/rtl/Object.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class TReader;
class TWriter;

enum TFuellung : uint8_t { fueKeine, fueVerlauf, fueMuster, fueBild, fueSchraffur };
enum THAlignment : uint8_t { halLeft, halCenter, halRight };
enum TVAlignment : uint8_t { valTop, valCenter, valBottom };
enum TRRCorner : uint8_t { rrTL, rrTR, rrBR, rrBL };
enum TLineType : uint8_t { ltHorizontal, ltVertikal, ltDiagonal };
// TUpdIntervall, the update interval, lives with the options that store it (foundation/settings/ProgOptionen.h).

// Corner points of a field's rotated rectangle, indexed by TRRCorner.
using TRotRect = std::array<TPoint, 4>;

// Sender is the frame that raises the event.
using TFrameValueChanged = std::function<void(TObject* Sender, float Value)>;
using TFrameChangeCaption = std::function<void(TObject* Sender, const QString& Value)>;

// Bulges of the four sides, tenths of a millimetre (negative bulges inwards).
class TBuchtungenInfos : public TObject {
public:
    TBuchtungenInfos() = default;
    explicit TBuchtungenInfos(TNotifyEvent OnChanged);

    float BuchtungO() const { return FBuchtungO; }
    void SetBuchtungO(float Value);
    float BuchtungR() const { return FBuchtungR; }
    void SetBuchtungR(float Value);
    float BuchtungU() const { return FBuchtungU; }
    void SetBuchtungU(float Value);
    float BuchtungL() const { return FBuchtungL; }
    void SetBuchtungL(float Value);

    // Takes Source's values and handler, then reports the change once through that handler.
    void Assign(const TBuchtungenInfos& Source);
    void Read(TReader* Reader);
    void Write(TWriter* Writer) const;

    TNotifyEvent OnChanged;

private:
    void Changed();

    float FBuchtungO = 0;
    float FBuchtungR = 0;
    float FBuchtungU = 0;
    float FBuchtungL = 0;
};

// Far more corners than any form was ever drawn with (the program offers at most 99); a stored count
// beyond it is a broken file, refused before a star or polygon builder loops over it.
inline constexpr int32_t MaxStoredEcken = 10000;
// A stored corner count; one below 0 or above MaxStoredEcken raises the stream's property value error.
int32_t ReadPolygonEcken(TReader* Reader);

class TPolygonInfos : public TObject {
public:
    TPolygonInfos() = default;
    explicit TPolygonInfos(TNotifyEvent OnChanged);

    int32_t Ecken() const { return FEcken; }
    void SetEcken(int32_t Value);
    float Drehung() const { return FDrehung; }
    void SetDrehung(float Value);
    float Schaerfe() const { return FSchaerfe; }
    void SetSchaerfe(float Value);
    // A fraction; shown to the user multiplied by 100.
    float Abrundung() const { return FAbrundung; }
    void SetAbrundung(float Value);
    bool Relativ() const { return FRelativ; }
    void SetRelativ(bool Value);
    int32_t RelValue() const { return FRelValue; }
    void SetRelValue(int32_t Value);

    void Assign(const TPolygonInfos& Source);
    // A corner count beyond MaxStoredEcken raises the read error and leaves the values as they were.
    void Read(TReader* Reader);
    void Write(TWriter* Writer) const;

    TNotifyEvent OnChanged;

private:
    void Changed();

    int32_t FEcken = 0;
    float FDrehung = 0;
    float FSchaerfe = 0;
    float FAbrundung = 0;
    bool FRelativ = false;
    int32_t FRelValue = 0;
};

class TRundungenInfos : public TObject {
public:
    TRundungenInfos() = default;
    explicit TRundungenInfos(TNotifyEvent OnChanged);

    bool EckeOL() const { return FEckeOL; }
    void SetEckeOL(bool Value);
    bool EckeOR() const { return FEckeOR; }
    void SetEckeOR(bool Value);
    bool EckeUL() const { return FEckeUL; }
    void SetEckeUL(bool Value);
    bool EckeUR() const { return FEckeUR; }
    void SetEckeUR(bool Value);
    // Uniform rounding: RundungA for both directions, else RundungH and RundungV.
    bool RundungG() const { return FRundungG; }
    void SetRundungG(bool Value);
    float RundungA() const { return FRundungA; }
    void SetRundungA(float Value);
    float RundungH() const { return FRundungH; }
    void SetRundungH(float Value);
    float RundungV() const { return FRundungV; }
    void SetRundungV(float Value);

    void Assign(const TRundungenInfos& Source);
    void Read(TReader* Reader);
    void Write(TWriter* Writer) const;

    TNotifyEvent OnChanged;

private:
    void Changed();

    bool FEckeOL = false;
    bool FEckeOR = false;
    bool FEckeUL = false;
    bool FEckeUR = false;
    bool FRundungG = false;
    float FRundungA = 0;
    float FRundungH = 0;
    float FRundungV = 0;
};
