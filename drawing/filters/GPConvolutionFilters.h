// The 40 ready-made convolution filters in eight classes, their program-wide catalogue and the
// routine that runs a filter over a bitmap.
#pragma once

#include "drawing/filters/GPBmpStuff.h"
#include "platform/rtl/Object.h"

#include <QString>

// Only pointers to these two types appear below, so forward declarations are enough; code that
// touches members of the pool or the list needs their own headers.
class TObjPool;
class TStrings;

// FillStrings lists one of these groups per call. The values start at 0 with a real class, so
// unlike TConvolutionFilterType there is no value here that stands for no filter.
enum TConvolutionFilterClass : int32_t {
    cfcBlur,
    cfcGaussian,
    cfcMotion,
    cfcEdge,
    cfcEmboss,
    cfcHighPass,
    cfcSharpen,
    cfcSoften,
};

// cftNone is 0 and the 40 filters run from 1 (cftBlur3x3) to 40 (cftSoften) by position alone.
// FillStrings hands these numbers out as object values, so an entry inserted in the middle
// renumbers those after it, and a number stored under the old order would then select a different
// filter.
enum TConvolutionFilterType : int32_t {
    cftNone,
    cftBlur3x3,
    cftBlur5x5,
    cftGaussian3x3,
    cftGaussian5x5,
    cftMotion,
    cftMotionLeftToRight,
    cftMotionRightToLeft,
    cftEdgeDetection,
    cftEdgeDetection45,
    cftHEdgeDetection,
    cftVEdgeDetection,
    cftEdgeDetectionTLBR,
    cftLaplacian3x3Filter,
    cftLaplacian3x3FilterGray,
    cftLaplacian5x5Filter,
    cftLaplacian5x5FilterGray,
    cftLaplacianOfGaussianFilter,
    cftLaplacian3x3OfGaussian3x3Filter,
    cftLaplacian3x3OfGaussian5x5Filter1,
    cftLaplacian3x3OfGaussian5x5Filter2,
    cftLaplacian5x5OfGaussian3x3Filter,
    cftLaplacian5x5OfGaussian5x5Filter1,
    cftLaplacian5x5OfGaussian5x5Filter2,
    cftSobel3x3Filter,
    cftSobel3x3FilterGray,
    cftPrewittFilter,
    cftPrewittFilterGray,
    cftKirschFilter,
    cftKirschFilterGray,
    cftEmboss,
    cftEmboss45,
    cftEmbossTLBR,
    cftIntenseEmboss,
    cftHighPass3x3,
    cftSharpen,
    cftSharpen3x3,
    cftSharpen3x3Factor,
    cftSharpen5x5,
    cftIntenseSharpen,
    cftSoften,
};

// Describes a filter by its data: one kernel plus the factor, bias and grey flag that go with it.
// It is also the type under which the catalogue hands filters out. The fields are protected and,
// apart from the type, have no setter, so derived constructors have to fill them and callers can
// only read.
class TGPConvolutionFilterBase : public TObject {
public:
    // FFilterClass and FFilterType have no default initializer, so this constructor has to set
    // both; factor, bias and grey flag start from the defaults given with the fields.
    TGPConvolutionFilterBase(TConvolutionFilterClass FilterClass, TConvolutionFilterType FilterType);

    TConvolutionFilterClass FilterClass() const { return FFilterClass; }
    TConvolutionFilterType FilterType() const { return FFilterType; }
    // Changes the type tag alone. Class, name, factor, bias and kernel stay as they were, so the
    // caller must keep the tag in step with the contents.
    void SetFilterType(TConvolutionFilterType Value) { FFilterType = Value; }
    const QString& FilterName() const { return FFilterName; }
    float Factor() const { return FFactor; }
    float Bias() const { return FBias; }
    bool GrayScale() const { return FGrayScale; }
    // The reference points into the filter itself and is valid only while the filter lives; copy
    // the array if it must last longer.
    const TDyn2DArray& Matrix() const { return FMatrix; }

protected:
    TConvolutionFilterClass FFilterClass;
    TConvolutionFilterType FFilterType;
    QString FFilterName;
    // Stays 0 until a derived constructor assigns it. The default is not a neutral 1, so a new
    // filter class should set its factor explicitly.
    float FFactor = 0;
    float FBias = 0;
    bool FGrayScale = false;
    TDyn2DArray FMatrix;
};

// A second kernel, combined with the first as a gradient magnitude.
class TGPConvolutionFilter2Matrix : public TGPConvolutionFilterBase {
public:
    using TGPConvolutionFilterBase::TGPConvolutionFilterBase;
    // The base has no counterpart to this method, so code holding a TGPConvolutionFilterBase
    // pointer, as ApplyConvolutionFilter does, must cast to this class before it can reach the
    // second kernel.
    const TDyn2DArray& Matrix2() const { return FMatrix2; }

protected:
    TDyn2DArray FMatrix2;
};

// A second filter of the catalogue, run after the first pass; not owned.
class TGPConvolutionTwinFilter : public TGPConvolutionFilterBase {
public:
    using TGPConvolutionFilterBase::TGPConvolutionFilterBase;
    TGPConvolutionFilterBase* Filter2() const { return FFilter2; }

protected:
    // The inherited constructor takes only class and type, so this stays null until a derived
    // class assigns it. The pointer is borrowed and must not be used after the catalogue that
    // keeps the filter is gone.
    TGPConvolutionFilterBase* FFilter2 = nullptr;
};

// Declares a class that adds only an argument-free constructor to Base, so whatever sets one
// filter apart has to be set in that constructor's body or initializer list. The closing semicolon
// is part of the macro, which is why the uses below have none.
#define TAGORA_CONVOLUTION_FILTER(Name, Base)                                                                          \
    class Name : public Base {                                                                                         \
    public:                                                                                                            \
        Name();                                                                                                        \
    };

// One class for each type after cftNone, in the order of the enum. The second argument fixes the
// shape of the filter: 28 have a single kernel, the six Sobel, Prewitt and Kirsch classes carry
// two, and the six that name both a Laplacian and a Gaussian size are twins. A new filter needs an
// enum value, a line here and a constructor definition.
TAGORA_CONVOLUTION_FILTER(TGPBlur3x3Filter, TGPConvolutionFilterBase)
TAGORA_CONVOLUTION_FILTER(TGPBlur5x5Filter, TGPConvolutionFilterBase)
TAGORA_CONVOLUTION_FILTER(TGPGaussianBlur3x3Filter, TGPConvolutionFilterBase)
TAGORA_CONVOLUTION_FILTER(TGPGaussianBlur5x5Filter, TGPConvolutionFilterBase)
TAGORA_CONVOLUTION_FILTER(TGPMotionBlurFilter, TGPConvolutionFilterBase)
TAGORA_CONVOLUTION_FILTER(TGPMotionBlurLeftToRightFilter, TGPConvolutionFilterBase)
TAGORA_CONVOLUTION_FILTER(TGPMotionBlurRightToLeftFilter, TGPConvolutionFilterBase)
TAGORA_CONVOLUTION_FILTER(TGPEdgeDetectionFilter, TGPConvolutionFilterBase)
TAGORA_CONVOLUTION_FILTER(TGPEdgeDetection45DegreeFilter, TGPConvolutionFilterBase)
TAGORA_CONVOLUTION_FILTER(TGPHorizontalEdgeDetectionFilter, TGPConvolutionFilterBase)
TAGORA_CONVOLUTION_FILTER(TGPVerticalEdgeDetectionFilter, TGPConvolutionFilterBase)
TAGORA_CONVOLUTION_FILTER(TGPEdgeDetectionTopLeftBottomRightFilter, TGPConvolutionFilterBase)
TAGORA_CONVOLUTION_FILTER(TGPLaplacian3x3Filter, TGPConvolutionFilterBase)
TAGORA_CONVOLUTION_FILTER(TGPLaplacian3x3FilterGray, TGPConvolutionFilterBase)
TAGORA_CONVOLUTION_FILTER(TGPLaplacian5x5Filter, TGPConvolutionFilterBase)
TAGORA_CONVOLUTION_FILTER(TGPLaplacian5x5FilterGray, TGPConvolutionFilterBase)
TAGORA_CONVOLUTION_FILTER(TGPLaplacianOfGaussianFilter, TGPConvolutionFilterBase)
TAGORA_CONVOLUTION_FILTER(TGPLaplacian3x3OfGaussian3x3Filter, TGPConvolutionTwinFilter)
TAGORA_CONVOLUTION_FILTER(TGPLaplacian3x3OfGaussian5x5Filter1, TGPConvolutionTwinFilter)
TAGORA_CONVOLUTION_FILTER(TGPLaplacian3x3OfGaussian5x5Filter2, TGPConvolutionTwinFilter)
TAGORA_CONVOLUTION_FILTER(TGPLaplacian5x5OfGaussian3x3Filter, TGPConvolutionTwinFilter)
TAGORA_CONVOLUTION_FILTER(TGPLaplacian5x5OfGaussian5x5Filter1, TGPConvolutionTwinFilter)
TAGORA_CONVOLUTION_FILTER(TGPLaplacian5x5OfGaussian5x5Filter2, TGPConvolutionTwinFilter)
TAGORA_CONVOLUTION_FILTER(TGPSobel3x3Filter, TGPConvolutionFilter2Matrix)
TAGORA_CONVOLUTION_FILTER(TGPSobel3x3FilterGray, TGPConvolutionFilter2Matrix)
TAGORA_CONVOLUTION_FILTER(TGPPrewittFilter, TGPConvolutionFilter2Matrix)
TAGORA_CONVOLUTION_FILTER(TGPPrewittFilterGray, TGPConvolutionFilter2Matrix)
TAGORA_CONVOLUTION_FILTER(TGPKirschFilter, TGPConvolutionFilter2Matrix)
TAGORA_CONVOLUTION_FILTER(TGPKirschFilterGray, TGPConvolutionFilter2Matrix)
TAGORA_CONVOLUTION_FILTER(TGPEmbossFilter, TGPConvolutionFilterBase)
TAGORA_CONVOLUTION_FILTER(TGPEmboss45DegreeFilter, TGPConvolutionFilterBase)
TAGORA_CONVOLUTION_FILTER(TGPEmbossTopLeftBottomRightFilter, TGPConvolutionFilterBase)
TAGORA_CONVOLUTION_FILTER(TGPIntenseEmbossFilter, TGPConvolutionFilterBase)
TAGORA_CONVOLUTION_FILTER(TGPHighPass3x3Filter, TGPConvolutionFilterBase)
TAGORA_CONVOLUTION_FILTER(TGPSharpenFilter, TGPConvolutionFilterBase)
TAGORA_CONVOLUTION_FILTER(TGPSharpen3x3Filter, TGPConvolutionFilterBase)
TAGORA_CONVOLUTION_FILTER(TGPSharpen3x3FactorFilter, TGPConvolutionFilterBase)
TAGORA_CONVOLUTION_FILTER(TGPSharpen5x5Filter, TGPConvolutionFilterBase)
TAGORA_CONVOLUTION_FILTER(TGPIntenseSharpenFilter, TGPConvolutionFilterBase)
TAGORA_CONVOLUTION_FILTER(TGPSoftenFilter, TGPConvolutionFilterBase)

#undef TAGORA_CONVOLUTION_FILTER

class TGPConvolutionFilters : public TObject {
public:
    TGPConvolutionFilters();
    ~TGPConvolutionFilters() override;
    // Copying is ruled out because the members are raw pointers: a memberwise copy would share its
    // pool and key with the original.
    TGPConvolutionFilters(const TGPConvolutionFilters&) = delete;
    TGPConvolutionFilters& operator=(const TGPConvolutionFilters&) = delete;

    // Null for cftNone and unknown types; the catalogue keeps the filter.
    TGPConvolutionFilterBase* GetFilter(TConvolutionFilterType FilterType);
    // The names of the filters of FClass with their types as object values, after NoneFilter
    // (object value cftNone) when that is not empty.
    void FillStrings(TStrings* Strings, TConvolutionFilterClass FClass, const QString& NoneFilter);
    int32_t Count() const;

private:
    // Private, so outside code cannot use it to extend the set of filters; it can look them up
    // with GetFilter or list them with FillStrings.
    void CreateFilters();

    // Neither this pointer nor FKey has an initializer, so the constructor must set both before
    // another method reads them.
    TObjPool* FFilters;
    TGPConvolutionFilterBase* FKey;
};

// The program-wide catalogue, filled on first use.
extern TGPConvolutionFilters* const ConvolutionFilterCatalogue;

// Runs Filter over Bitmap; returns a new bitmap and releases Bitmap. A null filter hands the
// bitmap back unchanged.
std::unique_ptr<TGPBitmap> ApplyConvolutionFilter(std::unique_ptr<TGPBitmap> Bitmap,
                                                  const TGPConvolutionFilterBase* Filter);
