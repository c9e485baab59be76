// The 37 picture effects: their parameters with defaults, their records in the layout file, their
// copies, and what each does to the bitmap that reaches it in a picture's chain.
//
// Every effect keeps its parameters in one plain struct P, listed in record order by its Fields
// visitor; the record is the header of TBildFilterBasis followed by those fields. P is public for the
// shared record, copy and Apply code; callers use the properties. Integers, bytes and
// enumerations are written as value-stream integers, Booleans as Booleans, floats as extended floats
// and colours through the 64-bit integer writer. Kernel effects keep a pointer into the shared
// convolution catalogue that is never stored and never owned: it is looked up again from FilterType
// after reading, and copies share it.
//
// A number or enumeration that Fields visits with a range, v(Field, Min, Max), is the range its frame
// in the picture dialog can set: reading brings a value from the file into it (a number beyond it to
// the nearer end, a NaN or an enumeration outside it to the default), so that a damaged or made-up
// record cannot make an effect run for minutes. Writing ignores the ranges. Apply still copes with
// any value set in code.
#pragma once

#include "drawing/filters/GPBmpStuff.h"
#include "drawing/filters/GPConvolutionFilters.h"
#include "drawing/filters/VoronoiPoints.h"
#include "pictures/effects/BildFilterBasis.h"
#include "pictures/effects/EffektServices.h"
#include "platform/gdiplus/GdiPlusColors.h"

#include <cstdint>
#include <memory>
#include <type_traits>

// Reads and writes the fields of one parameter struct in record order.
class TEffektReadVisitor {
public:
    explicit TEffektReadVisitor(TReader* Reader) : FReader(Reader) {}
    void operator()(int32_t& Value);
    void operator()(uint8_t& Value);
    void operator()(bool& Value);
    void operator()(double& Value);
    // A colour: the 64-bit integer reader (either integer form), low 32 bits kept.
    void operator()(uint32_t& Value);
    template <class E>
        requires std::is_enum_v<E>
    void operator()(E& Value)
    {
        Value = static_cast<E>(ReadByteValue());
    }
    // The bounded forms: Value keeps what it holds (the default) for a NaN or an enumeration outside
    // Min .. Max; other values are brought into the range. Bytes are bounded before they are cut.
    void operator()(int32_t& Value, int32_t Min, int32_t Max);
    void operator()(uint8_t& Value, int32_t Min, int32_t Max);
    void operator()(double& Value, double Min, double Max);
    template <class E>
        requires std::is_enum_v<E>
    void operator()(E& Value, E Min, E Max)
    {
        int32_t read = 0;
        if (ReadWithin(int32_t(Min), int32_t(Max), read))
            Value = static_cast<E>(read);
    }

private:
    uint8_t ReadByteValue();
    // Reads an integer into Read; True when it lies within Min .. Max.
    bool ReadWithin(int32_t Min, int32_t Max, int32_t& Read);
    TReader* FReader;
};

// Brings the parameters an effect holds into the ranges of its Fields, as reading does; a NaN goes to
// the lower end and an enumeration outside its range to Min. For values that came another way than
// through the effect record (the settings of old picture records).
class TEffektBoundsVisitor {
public:
    template <class T> void operator()(T&) {}
    void operator()(int32_t& Value, int32_t Min, int32_t Max);
    void operator()(uint8_t& Value, int32_t Min, int32_t Max);
    void operator()(double& Value, double Min, double Max);
    template <class E>
        requires std::is_enum_v<E>
    void operator()(E& Value, E Min, E Max)
    {
        if (int32_t(Value) < int32_t(Min) || int32_t(Value) > int32_t(Max))
            Value = Min;
    }
};

class TEffektWriteVisitor {
public:
    explicit TEffektWriteVisitor(TWriter* Writer) : FWriter(Writer) {}
    void operator()(const int32_t& Value);
    void operator()(const uint8_t& Value);
    void operator()(const bool& Value);
    void operator()(const double& Value);
    void operator()(const uint32_t& Value);
    template <class E>
        requires std::is_enum_v<E>
    void operator()(const E& Value)
    {
        WriteEnum(static_cast<int32_t>(Value));
    }
    template <class T, class B>
    void operator()(const T& Value, const B&, const B&)
    {
        (*this)(Value);
    }

private:
    void WriteEnum(int32_t Value);
    TWriter* FWriter;
};

// What all effects share: construction by code, the generic record, Assign and Clone. Derived
// provides a struct P with a Fields(Visitor) member and may override AfterRead.
template <class Derived, TBildFilterTyp Code>
class TBildEffekt : public TBildFilterBasis {
public:
    explicit TBildEffekt(TImageInfos* Parent) : TBildFilterBasis(Code, Parent) {}

    // The reading form: a new effect whose parameters come from the record. A record cut short
    // raises the read error; the half-built effect is freed.
    static std::unique_ptr<Derived> Create(TImageInfos* Parent, TReader* Reader, int32_t FileVers)
    {
        auto effekt = std::make_unique<Derived>(Parent);
        effekt->Read(Reader, FileVers);
        return effekt;
    }

    // Starts from the defaults: a value the record holds out of its range keeps the default.
    void Read(TReader* Reader, int32_t) override
    {
        Self().P = Derived(FParent).P;
        TEffektReadVisitor visitor(Reader);
        Self().P.Fields(visitor);
        Self().AfterRead();
    }
    // Brings the parameters into their ranges (see TEffektBoundsVisitor).
    void Bound() override
    {
        TEffektBoundsVisitor visitor;
        Self().P.Fields(visitor);
    }
    void Write(TWriter* Writer) const override
    {
        TBildFilterBasis::Write(Writer);
        TEffektWriteVisitor visitor(Writer);
        const_cast<Derived&>(Self()).P.Fields(visitor);
    }
    void Assign(const TBildFilterBasis* Source) override
    {
        if (const auto* other = dynamic_cast<const Derived*>(Source))
            Self().P = other->P;
    }
    std::unique_ptr<TBildFilterBasis> Clone() const override
    {
        auto copy = std::make_unique<Derived>(FParent);
        copy->Assign(this);
        return copy;
    }

protected:
    void AfterRead() {}

private:
    Derived& Self() { return static_cast<Derived&>(*this); }
    const Derived& Self() const { return static_cast<const Derived&>(*this); }
};

// Runs an in-place routine Fn(TGPBitmap*) on Source and returns the bitmap worked on. With SetsAlpha
// a bitmap without alpha (a decoded JPEG is 24-bit RGB) is first replaced by its 32-bit ARGB copy,
// else the alpha the routine sets would be lost.
template <class F>
std::unique_ptr<TGPBitmap> InPlace(std::unique_ptr<TGPBitmap> Source, F&& Fn, bool SetsAlpha = false)
{
    if (SetsAlpha)
        Source = ToARGBBitmap(std::move(Source));
    if (Source)
        Fn(Source.get());
    return Source;
}

// The ApplyTo of an effect whose routine Fn(Target, From) computes every pixel from the same pixel of
// From: a new bitmap like Source (32-bit ARGB with SetsAlpha, as InPlace gives) written straight from
// Source's pixels. Sources the routines cannot read row by row (indexed, 16-bit) take InPlace on a copy.
template <class F>
std::unique_ptr<TGPBitmap> FromSource(const TGPBitmap* Source, F&& Fn, bool SetsAlpha = false)
{
    if (Source && Source->IsValid()) {
        std::unique_ptr<TGPBitmap> target;
        if (!SetsAlpha || Source->GetPixelFormat() == PixelFormat32bppARGB)
            target = TGPBitmap::BlankLike(Source, Source->GetPixelFormat());
        else if (IsOpaqueRGB(Source))
            // What ToARGBBitmap makes of such a picture.
            target = std::make_unique<TGPBitmap>(int32_t(Source->GetWidth()), int32_t(Source->GetHeight()),
                                                 PixelFormat32bppARGB);
        if (target && ReadsRowsFrom(target.get(), Source)) {
            Fn(target.get(), Source);
            return target;
        }
    }
    return InPlace(std::make_unique<TGPBitmap>(Source), [&Fn](TGPBitmap* b) { Fn(b, nullptr); }, SetsAlpha);
}

// A read/write property over the parameter struct.
#define TAGORA_EFFEKT_PROPERTY(Type, Name)                                                                             \
    Type Name() const { return P.Name; }                                                                               \
    void Set##Name(Type Value) { P.Name = Value; }

#define TAGORA_EFFEKT_APPLY std::unique_ptr<TGPBitmap> Apply(std::unique_ptr<TGPBitmap> Source) override;
// Effects that compute each pixel from the same pixel also read a source that stays as it is.
#define TAGORA_EFFEKT_APPLY_TO                                                                                         \
    TAGORA_EFFEKT_APPLY                                                                                                \
    std::unique_ptr<TGPBitmap> ApplyTo(const TGPBitmap* Source) override;

// ---------------------------------------------------------------- colour and alpha effects

class TBF_Helligkeit : public TBildEffekt<TBF_Helligkeit, bft_Helligkeit> {
public:
    using TBildEffekt::TBildEffekt;
    TAGORA_EFFEKT_PROPERTY(int32_t, Kontrast)
    TAGORA_EFFEKT_PROPERTY(int32_t, Helligkeit)
    TAGORA_EFFEKT_APPLY_TO

    struct TParams {
        int32_t Kontrast = 0;
        int32_t Helligkeit = 0; // both -256 .. 256 in the editor; 0 changes nothing
        template <class V> void Fields(V& v) { v(Kontrast, -256, 256), v(Helligkeit, -256, 256); }
    } P;
};

class TBF_Farben : public TBildEffekt<TBF_Farben, bft_Farben> {
public:
    using TBildEffekt::TBildEffekt;
    TAGORA_EFFEKT_PROPERTY(bool, Graustufen)
    TAGORA_EFFEKT_PROPERTY(int32_t, AnteilRot)
    TAGORA_EFFEKT_PROPERTY(int32_t, AnteilGruen)
    TAGORA_EFFEKT_PROPERTY(int32_t, AnteilBlau)
    TAGORA_EFFEKT_PROPERTY(int32_t, Saettigung)
    TAGORA_EFFEKT_APPLY

    struct TParams {
        bool Graustufen = false;
        int32_t AnteilRot = 0;
        int32_t AnteilGruen = 0;
        int32_t AnteilBlau = 0;
        int32_t Saettigung = 256; // 256 changes nothing
        template <class V> void Fields(V& v)
        {
            v(Graustufen), v(AnteilRot, -256, 256), v(AnteilGruen, -256, 256), v(AnteilBlau, -256, 256),
                v(Saettigung, 0, 512);
        }
    } P;
};

class TBF_Transparenz : public TBildEffekt<TBF_Transparenz, bft_Transparenz> {
public:
    using TBildEffekt::TBildEffekt;
    TAGORA_EFFEKT_PROPERTY(bool, TransAuto)
    TAGORA_EFFEKT_PROPERTY(ARGB, TransColor)
    TAGORA_EFFEKT_PROPERTY(int32_t, TransSchwelle)
    TAGORA_EFFEKT_APPLY
    // The transparency settings of a picture record of file version 35 or older: Boolean TransAuto,
    // then up to version 16 a platform colour (threshold 4), later an ARGB colour and the threshold.
    void ReadBis35(TReader* Reader, int32_t FileVers);

    struct TParams {
        bool TransAuto = true;  // key on the lower left pixel instead of TransColor
        ARGB TransColor = 0xFFFFFFFF;
        int32_t TransSchwelle = 4; // tolerance per channel
        template <class V> void Fields(V& v) { v(TransAuto), v(TransColor), v(TransSchwelle, 0, 255); }
    } P;
};

class TBF_Deckungsgrad : public TBildEffekt<TBF_Deckungsgrad, bft_Deckungsgrad> {
public:
    using TBildEffekt::TBildEffekt;
    TAGORA_EFFEKT_PROPERTY(int32_t, Deckungsgrad)
    TAGORA_EFFEKT_APPLY_TO

    struct TParams {
        int32_t Deckungsgrad = 255; // the largest alpha left; 255 and above change nothing
        template <class V> void Fields(V& v) { v(Deckungsgrad, 0, 255); }
    } P;
};

// ---------------------------------------------------------------- strength effects

// An effect of one strength in percent, run by ApplyStrengthFilter with its own routine code.
template <class Derived, TBildFilterTyp Code, uint8_t StrengthCode, int32_t DefaultStaerke>
class TStaerkeEffekt : public TBildEffekt<Derived, Code> {
public:
    explicit TStaerkeEffekt(TImageInfos* Parent) : TBildEffekt<Derived, Code>(Parent) {}
    // The form used when old pictures are converted.
    TStaerkeEffekt(TImageInfos* Parent, int32_t Staerke) : TBildEffekt<Derived, Code>(Parent) { P.Staerke = Staerke; }
    TAGORA_EFFEKT_PROPERTY(int32_t, Staerke)
    std::unique_ptr<TGPBitmap> Apply(std::unique_ptr<TGPBitmap> Source) override
    {
        return InPlace(std::move(Source), [this](TGPBitmap* b) { ApplyStrengthFilter(StrengthCode, b, P.Staerke); });
    }

    struct TParams {
        int32_t Staerke = DefaultStaerke; // per cent, 0 .. 100
        template <class V> void Fields(V& v) { v(Staerke, 0, 100); }
    } P;
};

#define TAGORA_STAERKE_EFFEKT(Name, Code, StrengthCode, DefaultStaerke)                                                \
    class Name : public TStaerkeEffekt<Name, Code, StrengthCode, DefaultStaerke> {                                     \
    public:                                                                                                            \
        using TStaerkeEffekt::TStaerkeEffekt;                                                                          \
    };

TAGORA_STAERKE_EFFEKT(TBF_SepiaMono, bft_SepiaMono, 1, 50)
TAGORA_STAERKE_EFFEKT(TBF_SepiaColor, bft_SepiaColor, 2, 50)
TAGORA_STAERKE_EFFEKT(TBF_SplitBlur, bft_SplitBlur, 4, 10)
TAGORA_STAERKE_EFFEKT(TBF_NoiseMono, bft_NoiseMono, 6, 50)
TAGORA_STAERKE_EFFEKT(TBF_NoiseColor, bft_NoiseColor, 7, 50)
TAGORA_STAERKE_EFFEKT(TBF_Mosaik, bft_Mosaik, 8, 25)
TAGORA_STAERKE_EFFEKT(TBF_Triangle, bft_Triangle, 9, 50)
TAGORA_STAERKE_EFFEKT(TBF_RippleTri, bft_RippleTri, 10, 50)
TAGORA_STAERKE_EFFEKT(TBF_RippleTooth, bft_RippleTooth, 11, 50)
TAGORA_STAERKE_EFFEKT(TBF_RippleRandom, bft_RippleRandom, 12, 50)
TAGORA_STAERKE_EFFEKT(TBF_Posterize, bft_Posterize, 13, 50)
TAGORA_STAERKE_EFFEKT(TBF_Solarise, bft_Solarise, 14, 50)

#undef TAGORA_STAERKE_EFFEKT

// ---------------------------------------------------------------- kernel effects

// FilterType selects the catalogue kernel; FKernel is that kernel, or null when the type has none.
// With ChoiceNone the type cftNone selects the effect's own routine instead of a kernel.
template <class Derived, TBildFilterTyp Code, TConvolutionFilterType DefaultType, bool ChoiceNone>
class TKernelEffekt : public TBildEffekt<Derived, Code> {
public:
    explicit TKernelEffekt(TImageInfos* Parent) : TBildEffekt<Derived, Code>(Parent)
    {
        P.FilterType = DefaultType;
        P.FKernel = ConvolutionFilterCatalogue->GetFilter(DefaultType);
    }
    TConvolutionFilterType FilterType() const { return P.FilterType; }
    void SetFilterType(TConvolutionFilterType Value) { ChangeFilterType(Value); }
    // Stores a new type and looks its kernel up; the current type changes nothing.
    void ChangeFilterType(TConvolutionFilterType Value)
    {
        if (Value == P.FilterType)
            return;
        P.FilterType = Value;
        P.FKernel = ConvolutionFilterCatalogue->GetFilter(Value);
    }
    const TGPConvolutionFilterBase* Kernel() const { return P.FKernel; }
    // The kernel pass replaces the bitmap; without a kernel (a type the catalogue does not hold) the
    // bitmap passes unchanged. The own routine of cftNone works in place.
    std::unique_ptr<TGPBitmap> Apply(std::unique_ptr<TGPBitmap> Source) override
    {
        if (ChoiceNone && P.FilterType == cftNone) {
            // The relief takes no strength; the Gaussian blur its own.
            return InPlace(std::move(Source), [this](TGPBitmap* b) {
                ApplyStrengthFilter(Code == bft_Emboss ? 3 : 5, b, Code == bft_Emboss ? 0 : P.Staerke);
            });
        }
        return ApplyConvolutionFilter(std::move(Source), P.FKernel);
    }

    struct TParams {
        TConvolutionFilterType FilterType = cftNone;
        int32_t Staerke = 0; // only in the record of the Gaussian blur
        const TGPConvolutionFilterBase* FKernel = nullptr;
        template <class V> void Fields(V& v)
        {
            v(FilterType);
            if constexpr (Code == bft_GaussianBlur)
                v(Staerke, 0, 100);
        }
    } P;

    void AfterRead() { P.FKernel = ConvolutionFilterCatalogue->GetFilter(P.FilterType); }
};

#define TAGORA_KERNEL_EFFEKT(Name, Code, DefaultType, ChoiceNone)                                                      \
    class Name : public TKernelEffekt<Name, Code, DefaultType, ChoiceNone> {                                           \
    public:                                                                                                            \
        using TKernelEffekt::TKernelEffekt;                                                                            \
    };

// cftNone: the relief routine (no strength).
TAGORA_KERNEL_EFFEKT(TBF_Emboss, bft_Emboss, cftNone, true)
TAGORA_KERNEL_EFFEKT(TBF_EdgeDetection, bft_EdgeDetection, cftEdgeDetection, false)
TAGORA_KERNEL_EFFEKT(TBF_Blur, bft_Blur, cftBlur3x3, false)
TAGORA_KERNEL_EFFEKT(TBF_Motion, bft_Motion, cftMotion, false)
TAGORA_KERNEL_EFFEKT(TBF_Sharpen, bft_Sharpen, cftSharpen, false)

#undef TAGORA_KERNEL_EFFEKT

// cftNone: the strength blur with Staerke (0 for a new effect).
class TBF_GaussianBlur : public TKernelEffekt<TBF_GaussianBlur, bft_GaussianBlur, cftNone, true> {
public:
    using TKernelEffekt::TKernelEffekt;
    TBF_GaussianBlur(TImageInfos* Parent, int32_t Staerke) : TKernelEffekt(Parent) { P.Staerke = Staerke; }
    TAGORA_EFFEKT_PROPERTY(int32_t, Staerke)
};

// The fixed kernels: no parameters, the record is the header alone.
template <class Derived, TBildFilterTyp Code, TConvolutionFilterType FixedType>
class TFixedKernelEffekt : public TBildEffekt<Derived, Code> {
public:
    explicit TFixedKernelEffekt(TImageInfos* Parent) : TBildEffekt<Derived, Code>(Parent)
    {
        P.FKernel = ConvolutionFilterCatalogue->GetFilter(FixedType);
    }
    const TGPConvolutionFilterBase* Kernel() const { return P.FKernel; }
    std::unique_ptr<TGPBitmap> Apply(std::unique_ptr<TGPBitmap> Source) override
    {
        return ApplyConvolutionFilter(std::move(Source), P.FKernel);
    }

    struct TParams {
        const TGPConvolutionFilterBase* FKernel = nullptr;
        template <class V> void Fields(V&) {}
    } P;
};

class TBF_HighPass : public TFixedKernelEffekt<TBF_HighPass, bft_HighPass, cftHighPass3x3> {
public:
    using TFixedKernelEffekt::TFixedKernelEffekt;
};

class TBF_Soften : public TFixedKernelEffekt<TBF_Soften, bft_Soften, cftSoften> {
public:
    using TFixedKernelEffekt::TFixedKernelEffekt;
};

// ---------------------------------------------------------------- pixel effects

class TBF_Solarise3 : public TBildEffekt<TBF_Solarise3, bft_Solarise3> {
public:
    using TBildEffekt::TBildEffekt;
    TAGORA_EFFEKT_PROPERTY(uint8_t, Blue)
    TAGORA_EFFEKT_PROPERTY(uint8_t, Green)
    TAGORA_EFFEKT_PROPERTY(uint8_t, Red)
    TAGORA_EFFEKT_APPLY_TO

    struct TParams {
        uint8_t Blue = 0;
        uint8_t Green = 0;
        uint8_t Red = 0;
        template <class V> void Fields(V& v) { v(Blue, 0, 255), v(Green, 0, 255), v(Red, 0, 255); }
    } P;
};

class TBF_Inverse : public TBildEffekt<TBF_Inverse, bft_Inverse> {
public:
    using TBildEffekt::TBildEffekt;
    TAGORA_EFFEKT_APPLY_TO

    struct TParams {
        template <class V> void Fields(V&) {}
    } P;
};

class TBF_Cartoon : public TBildEffekt<TBF_Cartoon, bft_Cartoon> {
public:
    using TBildEffekt::TBildEffekt;
    TAGORA_EFFEKT_PROPERTY(uint8_t, Schwellwert)
    TAGORA_EFFEKT_PROPERTY(TSmoothingFilterType, SmoothFilter)
    TAGORA_EFFEKT_APPLY

    struct TParams {
        uint8_t Schwellwert = 80;
        TSmoothingFilterType SmoothFilter = sftMean5x5;
        template <class V> void Fields(V& v) { v(Schwellwert, 0, 255), v(SmoothFilter, sftNone, sftSharpen3x3); }
    } P;
};

class TBF_OilPainting : public TBildEffekt<TBF_OilPainting, bft_OilPainting> {
public:
    using TBildEffekt::TBildEffekt;
    TAGORA_EFFEKT_PROPERTY(uint8_t, Schwellwert)
    TAGORA_EFFEKT_PROPERTY(uint8_t, Intensitaet)
    TAGORA_EFFEKT_PROPERTY(uint8_t, FilterSize)
    TAGORA_EFFEKT_PROPERTY(bool, Cartoon)
    TAGORA_EFFEKT_APPLY

    struct TParams {
        uint8_t Schwellwert = 100;
        uint8_t Intensitaet = 25;
        uint8_t FilterSize = 3;
        bool Cartoon = false;
        template <class V> void Fields(V& v)
        {
            v(Schwellwert, 0, 200), v(Intensitaet, 5, 150), v(FilterSize, 3, 15), v(Cartoon);
        }
    } P;
};

class TBF_ColorAverage : public TBildEffekt<TBF_ColorAverage, bft_ColorAverage> {
public:
    using TBildEffekt::TBildEffekt;
    TAGORA_EFFEKT_PROPERTY(int32_t, MatrixSize)
    TAGORA_EFFEKT_PROPERTY(bool, ApplyBlue)
    TAGORA_EFFEKT_PROPERTY(bool, ApplyGreen)
    TAGORA_EFFEKT_PROPERTY(bool, ApplyRed)
    TAGORA_EFFEKT_PROPERTY(TColorShiftType, ShiftType)
    TAGORA_EFFEKT_APPLY

    struct TParams {
        int32_t MatrixSize = 3;
        bool ApplyBlue = true;
        bool ApplyGreen = true;
        bool ApplyRed = true;
        TColorShiftType ShiftType = cstNone;
        template <class V> void Fields(V& v)
        {
            v(MatrixSize, 3, 17), v(ApplyBlue), v(ApplyGreen), v(ApplyRed), v(ShiftType, cstNone, cstShiftRight);
        }
    } P;
};

class TBF_ColorSubstitution : public TBildEffekt<TBF_ColorSubstitution, bft_ColorSubstitution> {
public:
    using TBildEffekt::TBildEffekt;
    TAGORA_EFFEKT_PROPERTY(ARGB, SourceColor)
    TAGORA_EFFEKT_PROPERTY(ARGB, NewColor)
    TAGORA_EFFEKT_PROPERTY(uint8_t, Schwellwert)
    TAGORA_EFFEKT_APPLY_TO

    struct TParams {
        ARGB SourceColor = 0xFFFFFFFF;
        ARGB NewColor = 0xFFFFFFFF; // equal colours change nothing
        uint8_t Schwellwert = 25;
        // The record holds the threshold first.
        template <class V> void Fields(V& v) { v(Schwellwert, 0, 255), v(SourceColor), v(NewColor); }
    } P;
};

class TBF_SwapColors : public TBildEffekt<TBF_SwapColors, bft_SwapColors> {
public:
    using TBildEffekt::TBildEffekt;
    TAGORA_EFFEKT_PROPERTY(TColorSwapType, ColorSwap)
    TAGORA_EFFEKT_PROPERTY(bool, InvertColors)
    TAGORA_EFFEKT_PROPERTY(bool, HalfColor)
    TAGORA_EFFEKT_APPLY_TO

    struct TParams {
        TColorSwapType ColorSwap = cwtShiftRight;
        bool InvertColors = false;
        bool HalfColor = false;
        template <class V> void Fields(V& v)
        {
            v(ColorSwap, cwtShiftRight, cwtSwapRedAndGreen), v(InvertColors), v(HalfColor);
        }
    } P;
};

class TBF_Bitonal : public TBildEffekt<TBF_Bitonal, bft_Bitonal> {
public:
    using TBildEffekt::TBildEffekt;
    TAGORA_EFFEKT_PROPERTY(ARGB, DarkColor)
    TAGORA_EFFEKT_PROPERTY(ARGB, LightColor)
    TAGORA_EFFEKT_PROPERTY(bool, Grayscale)
    TAGORA_EFFEKT_PROPERTY(uint8_t, Schwellwert)
    TAGORA_EFFEKT_APPLY_TO

    struct TParams {
        ARGB DarkColor = 0xFF8B4513;
        ARGB LightColor = 0xFFF5DEB3;
        bool Grayscale = true;
        uint8_t Schwellwert = 128;
        template <class V> void Fields(V& v) { v(DarkColor), v(LightColor), v(Grayscale), v(Schwellwert, 0, 255); }
    } P;
};

class TBF_Distortion : public TBildEffekt<TBF_Distortion, bft_Distortion> {
public:
    using TBildEffekt::TBildEffekt;
    TAGORA_EFFEKT_PROPERTY(int32_t, Faktor)
    TAGORA_EFFEKT_APPLY

    struct TParams {
        int32_t Faktor = 5; // pixels
        template <class V> void Fields(V& v) { v(Faktor, 1, 50); }
    } P;
};

class TBF_DilateAndErode : public TBildEffekt<TBF_DilateAndErode, bft_DilateAndErode> {
public:
    enum TMorphology : int32_t { Dilatation, Erosion, Open, Closed };

    using TBildEffekt::TBildEffekt;
    TAGORA_EFFEKT_PROPERTY(int32_t, MatrixSize)
    TAGORA_EFFEKT_PROPERTY(bool, ApplyBlue)
    TAGORA_EFFEKT_PROPERTY(bool, ApplyGreen)
    TAGORA_EFFEKT_PROPERTY(bool, ApplyRed)
    TAGORA_EFFEKT_PROPERTY(TMorphology, Morphology)
    TAGORA_EFFEKT_APPLY

    struct TParams {
        int32_t MatrixSize = 3;
        bool ApplyBlue = true;
        bool ApplyGreen = true;
        bool ApplyRed = true;
        TMorphology Morphology = Dilatation; // a value beyond Closed leaves the bitmap alone
        template <class V> void Fields(V& v)
        {
            v(MatrixSize, 3, 17), v(ApplyBlue), v(ApplyGreen), v(ApplyRed), v(Morphology, Dilatation, Closed);
        }
    } P;
};

class TBF_StainedGlass : public TBildEffekt<TBF_StainedGlass, bft_StainedGlass> {
public:
    using TBildEffekt::TBildEffekt;
    TAGORA_EFFEKT_PROPERTY(int32_t, BlockSize)
    TAGORA_EFFEKT_PROPERTY(double, BlockFactor)
    TAGORA_EFFEKT_PROPERTY(TDistanceFormulaType, DistanceType)
    TAGORA_EFFEKT_PROPERTY(bool, HighlightEdges)
    TAGORA_EFFEKT_PROPERTY(uint8_t, EdgeThreshold)
    TAGORA_EFFEKT_PROPERTY(ARGB, EdgeColor)
    TAGORA_EFFEKT_APPLY

    struct TParams {
        int32_t BlockSize = 40;
        double BlockFactor = 2.0;
        TDistanceFormulaType DistanceType = dftEuclidean;
        bool HighlightEdges = false;
        uint8_t EdgeThreshold = 5;
        ARGB EdgeColor = 0xFF000000;
        template <class V> void Fields(V& v)
        {
            v(BlockSize, 10, 100), v(BlockFactor, 1.0, 4.0), v(DistanceType, dftEuclidean, dftChebyshev),
                v(HighlightEdges), v(EdgeThreshold, 0, 200), v(EdgeColor);
        }
    } P;
};

class TBF_FuzzyBlur : public TBildEffekt<TBF_FuzzyBlur, bft_FuzzyBlur> {
public:
    using TBildEffekt::TBildEffekt;
    TAGORA_EFFEKT_PROPERTY(int32_t, FilterSize)
    TAGORA_EFFEKT_PROPERTY(double, EdgeFactor1)
    TAGORA_EFFEKT_PROPERTY(double, EdgeFactor2)
    TAGORA_EFFEKT_APPLY

    struct TParams {
        int32_t FilterSize = 3;
        double EdgeFactor1 = 0.5;
        double EdgeFactor2 = 2.0;
        template <class V> void Fields(V& v) { v(FilterSize, 3, 19), v(EdgeFactor1, 0.125, 3.0), v(EdgeFactor2, 0.125, 3.0); }
    } P;
};

class TBF_AbstractColors : public TBildEffekt<TBF_AbstractColors, bft_AbstractColors> {
public:
    using TBildEffekt::TBildEffekt;
    TAGORA_EFFEKT_PROPERTY(int32_t, FilterSize)
    TAGORA_EFFEKT_PROPERTY(bool, ApplyBlue)
    TAGORA_EFFEKT_PROPERTY(bool, ApplyGreen)
    TAGORA_EFFEKT_PROPERTY(bool, ApplyRed)
    TAGORA_EFFEKT_PROPERTY(TColorShiftType, ShiftType)
    TAGORA_EFFEKT_PROPERTY(TEdgeTracingType, EdgeType)
    TAGORA_EFFEKT_PROPERTY(uint8_t, Schwellwert)
    TAGORA_EFFEKT_APPLY

    struct TParams {
        int32_t FilterSize = 3;
        bool ApplyBlue = true;
        bool ApplyGreen = true;
        bool ApplyRed = true;
        TColorShiftType ShiftType = cstNone;
        TEdgeTracingType EdgeType = ettBlack;
        uint8_t Schwellwert = 50;
        template <class V> void Fields(V& v)
        {
            v(FilterSize, 3, 17), v(ApplyBlue), v(ApplyGreen), v(ApplyRed), v(ShiftType, cstNone, cstShiftRight),
                v(EdgeType, ettBlack, ettColorInversion), v(Schwellwert, 0, 255);
        }
    } P;
};

#undef TAGORA_EFFEKT_APPLY_TO
#undef TAGORA_EFFEKT_APPLY
#undef TAGORA_EFFEKT_PROPERTY
