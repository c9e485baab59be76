#include "drawing/filters/GPConvolutionFilters.h"

#include "foundation/containers/ObjPool.h"
#include "platform/rtl/Lists.h"

#include <initializer_list>

namespace {

// N x N zeros with the given cells set.
TDyn2DArray Sparse(int N, std::initializer_list<std::tuple<int, int, float>> Cells)
{
    QList<TDynArray> Tmp(N, TDynArray(N, 0.0f));
    for (const auto& [Row, Col, V] : Cells)
        Tmp[Row][Col] = V;
    TDyn2DArray K;
    for (const auto& R : Tmp)
        AddKernelRow(K, R);
    return K;
}

TDyn2DArray Diagonals(bool Main, bool Anti)
{
    QList<TDynArray> Tmp(9, TDynArray(9, 0.0f));
    for (int I = 0; I < 9; ++I) {
        if (Main)
            Tmp[I][I] = 1;
        if (Anti)
            Tmp[I][8 - I] = 1;
    }
    TDyn2DArray K;
    for (const auto& R : Tmp)
        AddKernelRow(K, R);
    return K;
}

// The catalogue being filled, so that twin filters find their second filter in it.
TGPConvolutionFilters* Filling = nullptr;

TGPConvolutionFilterBase* SecondFilter(TConvolutionFilterType Type)
{
    return (Filling ? Filling : ConvolutionFilterCatalogue)->GetFilter(Type);
}

} // namespace

TGPConvolutionFilterBase::TGPConvolutionFilterBase(TConvolutionFilterClass FilterClass,
                                                   TConvolutionFilterType FilterType)
    : FFilterClass(FilterClass), FFilterType(FilterType)
{}

#define FILTER_CTOR(Name, Base, Class, Type, Text, FactorValue)                                                        \
    Name::Name() : Base(Class, Type)                                                                                   \
    {                                                                                                                  \
        FFilterName = QStringLiteral(Text);                                                                            \
        FFactor = float(FactorValue);

FILTER_CTOR(TGPBlur3x3Filter, TGPConvolutionFilterBase, cfcBlur, cftBlur3x3, "3×3 - Filter", 1)
FMatrix = MakeKernel({{0, 0.2f, 0}, {0.2f, 0.2f, 0.2f}, {0, 0.2f, 0}});
}
FILTER_CTOR(TGPBlur5x5Filter, TGPConvolutionFilterBase, cfcBlur, cftBlur5x5, "5×5 - Filter", 1.0 / 13)
FMatrix = MakeKernel({{0, 0, 1, 0, 0}, {0, 1, 1, 1, 0}, {1, 1, 1, 1, 1}, {0, 1, 1, 1, 0}, {0, 0, 1, 0, 0}});
}
FILTER_CTOR(TGPGaussianBlur3x3Filter, TGPConvolutionFilterBase, cfcGaussian, cftGaussian3x3, "3×3 - Filter", 1.0 / 16)
FMatrix = MakeKernel({{1, 2, 1}, {2, 4, 2}, {1, 2, 1}});
}
FILTER_CTOR(TGPGaussianBlur5x5Filter, TGPConvolutionFilterBase, cfcGaussian, cftGaussian5x5, "5×5 - Filter", 1.0 / 159)
FMatrix = MakeKernel({{2, 4, 5, 4, 2}, {4, 9, 12, 9, 4}, {5, 12, 15, 12, 5}, {4, 9, 12, 9, 4}, {2, 4, 5, 4, 2}});
}
// 1/18 for 17 ones: the filter darkens slightly, as users know it.
FILTER_CTOR(TGPMotionBlurFilter, TGPConvolutionFilterBase, cfcMotion, cftMotion, "Standardfilter", 1.0 / 18)
FMatrix = Diagonals(true, true);
}
FILTER_CTOR(TGPMotionBlurLeftToRightFilter, TGPConvolutionFilterBase, cfcMotion, cftMotionLeftToRight,
            "Von Links nach Rechts", 1.0 / 9)
FMatrix = Diagonals(true, false);
}
FILTER_CTOR(TGPMotionBlurRightToLeftFilter, TGPConvolutionFilterBase, cfcMotion, cftMotionRightToLeft,
            "Von Rechts nach Links", 1.0 / 9)
FMatrix = Diagonals(false, true);
}
FILTER_CTOR(TGPEdgeDetectionFilter, TGPConvolutionFilterBase, cfcEdge, cftEdgeDetection, "Einfacher Filter", 1)
FMatrix = MakeKernel({{-1, -1, -1}, {-1, 8, -1}, {-1, -1, -1}});
}
FILTER_CTOR(TGPEdgeDetection45DegreeFilter, TGPConvolutionFilterBase, cfcEdge, cftEdgeDetection45, "45° Filter", 1)
FMatrix = Sparse(5, {{0, 0, -1}, {1, 1, -2}, {2, 2, 6}, {3, 3, -2}, {4, 4, -1}});
}
FILTER_CTOR(TGPHorizontalEdgeDetectionFilter, TGPConvolutionFilterBase, cfcEdge, cftHEdgeDetection,
            "Horizontaler Filter", 1)
FMatrix = Sparse(5, {{2, 0, -1}, {2, 1, -1}, {2, 2, 2}});
}
FILTER_CTOR(TGPVerticalEdgeDetectionFilter, TGPConvolutionFilterBase, cfcEdge, cftVEdgeDetection, "Vertikaler Filter",
            1)
FMatrix = Sparse(5, {{0, 2, -1}, {1, 2, -1}, {2, 2, 4}, {3, 2, -1}, {4, 2, -1}});
}
FILTER_CTOR(TGPEdgeDetectionTopLeftBottomRightFilter, TGPConvolutionFilterBase, cfcEdge, cftEdgeDetectionTLBR,
            "−45° Filter", 1)
FMatrix = MakeKernel({{-5, 0, 0}, {0, 0, 0}, {0, 0, 5}});
}
FILTER_CTOR(TGPLaplacian3x3Filter, TGPConvolutionFilterBase, cfcEdge, cftLaplacian3x3Filter, "Laplace 3×3 - Filter", 1)
FMatrix = KernelLaplacian3x3;
}
FILTER_CTOR(TGPLaplacian3x3FilterGray, TGPConvolutionFilterBase, cfcEdge, cftLaplacian3x3FilterGray,
            "Laplace 3×3 - Filter (Graustufen)", 1)
FMatrix = KernelLaplacian3x3;
FGrayScale = true;
}
FILTER_CTOR(TGPLaplacian5x5Filter, TGPConvolutionFilterBase, cfcEdge, cftLaplacian5x5Filter, "Laplace 5×5 - Filter", 1)
FMatrix = KernelLaplacian5x5;
}
FILTER_CTOR(TGPLaplacian5x5FilterGray, TGPConvolutionFilterBase, cfcEdge, cftLaplacian5x5FilterGray,
            "Laplace 5×5 - Filter (Graustufen)", 1)
FMatrix = KernelLaplacian5x5;
FGrayScale = true;
}
FILTER_CTOR(TGPLaplacianOfGaussianFilter, TGPConvolutionFilterBase, cfcEdge, cftLaplacianOfGaussianFilter,
            "Laplace nach Gauß 5×5", 1)
FMatrix =
    MakeKernel({{0, 0, -1, 0, 0}, {0, -1, -2, -1, 0}, {-1, -2, 16, -2, -1}, {0, -1, -2, -1, 0}, {0, 0, -1, 0, 0}});
FGrayScale = true;
}
FILTER_CTOR(TGPLaplacian3x3OfGaussian3x3Filter, TGPConvolutionTwinFilter, cfcEdge, cftLaplacian3x3OfGaussian3x3Filter,
            "Laplace 3×3 nach Gauß 3×3", 1.0 / 16)
FMatrix = KernelGaussian3x3;
FGrayScale = true;
FFilter2 = SecondFilter(cftLaplacian3x3Filter);
}
FILTER_CTOR(TGPLaplacian3x3OfGaussian5x5Filter1, TGPConvolutionTwinFilter, cfcEdge, cftLaplacian3x3OfGaussian5x5Filter1,
            "Laplace 3×3 nach Gauß 5×5 (Typ 1)", 1.0 / 159)
FMatrix = KernelGaussian5x5;
FGrayScale = true;
FFilter2 = SecondFilter(cftLaplacian3x3Filter);
}
FILTER_CTOR(TGPLaplacian3x3OfGaussian5x5Filter2, TGPConvolutionTwinFilter, cfcEdge, cftLaplacian3x3OfGaussian5x5Filter2,
            "Laplace 3×3 nach Gauß 5×5 (Typ 2)", 1.0 / 256)
FMatrix = KernelGaussian5x5B;
FGrayScale = true;
FFilter2 = SecondFilter(cftLaplacian3x3Filter);
}
FILTER_CTOR(TGPLaplacian5x5OfGaussian3x3Filter, TGPConvolutionTwinFilter, cfcEdge, cftLaplacian5x5OfGaussian3x3Filter,
            "Laplace 5×5 nach Gauß 3×3", 1.0 / 16)
FMatrix = KernelGaussian3x3;
FGrayScale = true;
FFilter2 = SecondFilter(cftLaplacian5x5Filter);
}
FILTER_CTOR(TGPLaplacian5x5OfGaussian5x5Filter1, TGPConvolutionTwinFilter, cfcEdge, cftLaplacian5x5OfGaussian5x5Filter1,
            "Laplace 5×5 nach Gauß 5×5 (Typ 1)", 1.0 / 159)
FMatrix = KernelGaussian5x5;
FGrayScale = true;
FFilter2 = SecondFilter(cftLaplacian5x5Filter);
}
FILTER_CTOR(TGPLaplacian5x5OfGaussian5x5Filter2, TGPConvolutionTwinFilter, cfcEdge, cftLaplacian5x5OfGaussian5x5Filter2,
            "Laplace 5×5 nach Gauß 5×5 (Typ 2)", 1.0 / 256)
FMatrix = KernelGaussian5x5B;
FGrayScale = true;
FFilter2 = SecondFilter(cftLaplacian5x5Filter);
}
FILTER_CTOR(TGPSobel3x3Filter, TGPConvolutionFilter2Matrix, cfcEdge, cftSobel3x3Filter, "Sobel 3×3 - Filter", 1)
FMatrix = KernelSobelX;
FMatrix2 = KernelSobelY;
}
FILTER_CTOR(TGPSobel3x3FilterGray, TGPConvolutionFilter2Matrix, cfcEdge, cftSobel3x3FilterGray,
            "Sobel 3×3 - Filter (Graustufen)", 0)
FMatrix = KernelSobelX;
FMatrix2 = KernelSobelY;
FGrayScale = true;
}
FILTER_CTOR(TGPPrewittFilter, TGPConvolutionFilter2Matrix, cfcEdge, cftPrewittFilter, "Prewitt - Filter", 1)
FMatrix = KernelPrewittX;
FMatrix2 = KernelPrewittY;
}
FILTER_CTOR(TGPPrewittFilterGray, TGPConvolutionFilter2Matrix, cfcEdge, cftPrewittFilterGray,
            "Prewitt - Filter (Graustufen)", 0)
FMatrix = KernelPrewittX;
FMatrix2 = KernelPrewittY;
FGrayScale = true;
}
FILTER_CTOR(TGPKirschFilter, TGPConvolutionFilter2Matrix, cfcEdge, cftKirschFilter, "Kirsch - Filter", 1)
FMatrix = KernelKirschNorth;
FMatrix2 = KernelKirschWest;
}
FILTER_CTOR(TGPKirschFilterGray, TGPConvolutionFilter2Matrix, cfcEdge, cftKirschFilterGray,
            "Kirsch - Filter (Graustufen)", 0)
FMatrix = KernelKirschNorth;
FMatrix2 = KernelKirschWest;
FGrayScale = true;
}
FILTER_CTOR(TGPEmbossFilter, TGPConvolutionFilterBase, cfcEmboss, cftEmboss, "Einfacher Filter", 1)
FMatrix = MakeKernel({{2, 0, 0}, {0, -1, 0}, {0, 0, -1}});
FBias = 128;
}
FILTER_CTOR(TGPEmboss45DegreeFilter, TGPConvolutionFilterBase, cfcEmboss, cftEmboss45, "45° Filter", 1)
FMatrix = MakeKernel({{-1, -1, 0}, {-1, 0, 1}, {0, 1, 1}});
FBias = 128;
}
FILTER_CTOR(TGPEmbossTopLeftBottomRightFilter, TGPConvolutionFilterBase, cfcEmboss, cftEmbossTLBR, "−45° Filter", 1)
FMatrix = MakeKernel({{-1, 0, 0}, {0, 0, 0}, {0, 0, 1}});
FBias = 128;
}
FILTER_CTOR(TGPIntenseEmbossFilter, TGPConvolutionFilterBase, cfcEmboss, cftIntenseEmboss, "Intensiv", 1)
FMatrix = MakeKernel({{-1, -1, -1, -1, 0}, {-1, -1, -1, 0, 1}, {-1, -1, 0, 1, 1}, {-1, 0, 1, 1, 1}, {0, 1, 1, 1, 1}});
FBias = 128;
}
FILTER_CTOR(TGPHighPass3x3Filter, TGPConvolutionFilterBase, cfcHighPass, cftHighPass3x3, "HighPass3×3Filter", 1.0 / 16)
FMatrix = MakeKernel({{-1, -2, -1}, {-2, 12, -2}, {-1, -2, -1}});
FBias = 128;
}
FILTER_CTOR(TGPSharpenFilter, TGPConvolutionFilterBase, cfcSharpen, cftSharpen, "Standardfilter", 1)
FMatrix = MakeKernel({{-1, -1, -1}, {-1, 9, -1}, {-1, -1, -1}});
}
FILTER_CTOR(TGPSharpen3x3Filter, TGPConvolutionFilterBase, cfcSharpen, cftSharpen3x3, "3×3 - Filter A", 1)
FMatrix = MakeKernel({{0, -1, 0}, {-1, 5, -1}, {0, -1, 0}});
}
FILTER_CTOR(TGPSharpen3x3FactorFilter, TGPConvolutionFilterBase, cfcSharpen, cftSharpen3x3Factor, "3×3 - Filter B",
            1.0 / 3)
FMatrix = MakeKernel({{0, -2, 0}, {-2, 11, -2}, {0, -2, 0}});
}
FILTER_CTOR(TGPSharpen5x5Filter, TGPConvolutionFilterBase, cfcSharpen, cftSharpen5x5, "5×5 - Filter", 1.0 / 8)
FMatrix =
    MakeKernel({{-1, -1, -1, -1, -1}, {-1, 2, 2, 2, -1}, {-1, 2, 8, 2, -1}, {-1, 2, 2, 2, -1}, {-1, -1, -1, -1, -1}});
}
FILTER_CTOR(TGPIntenseSharpenFilter, TGPConvolutionFilterBase, cfcSharpen, cftIntenseSharpen, "Intensiv", 1)
FMatrix = MakeKernel({{1, 1, 1}, {1, -7, 1}, {1, 1, 1}});
}
// 1/8 for a kernel summing to 9: the filter brightens slightly, as users know it.
FILTER_CTOR(TGPSoftenFilter, TGPConvolutionFilterBase, cfcSoften, cftSoften, "SoftenFilter", 1.0 / 8)
FMatrix = MakeKernel({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
}

#undef FILTER_CTOR

// ---------------------------------------------------------------- catalogue

TGPConvolutionFilters::TGPConvolutionFilters()
    : FFilters(new TObjPool(
          TObjPool::TListSortCompare([](TObject* A, TObject* B) -> int32_t {
              const int32_t TA = static_cast<TGPConvolutionFilterBase*>(A)->FilterType();
              const int32_t TB = static_cast<TGPConvolutionFilterBase*>(B)->FilterType();
              return TA < TB ? -1 : (TA > TB ? 1 : 0);
          }),
          [](TObject* Obj) { return static_cast<TGPConvolutionFilterBase*>(Obj)->FilterName(); }, true)),
      FKey(new TGPConvolutionFilterBase(cfcBlur, cftNone))
{}

TGPConvolutionFilters::~TGPConvolutionFilters()
{
    delete FFilters;
    delete FKey;
}

int32_t TGPConvolutionFilters::Count() const { return FFilters->Count(); }

void TGPConvolutionFilters::CreateFilters()
{
    TGPConvolutionFilters* Outer = Filling;
    Filling = this;
    FFilters->Add(new TGPBlur3x3Filter);
    FFilters->Add(new TGPBlur5x5Filter);
    FFilters->Add(new TGPGaussianBlur3x3Filter);
    FFilters->Add(new TGPGaussianBlur5x5Filter);
    FFilters->Add(new TGPMotionBlurFilter);
    FFilters->Add(new TGPMotionBlurLeftToRightFilter);
    FFilters->Add(new TGPMotionBlurRightToLeftFilter);
    FFilters->Add(new TGPEdgeDetectionFilter);
    FFilters->Add(new TGPHorizontalEdgeDetectionFilter);
    FFilters->Add(new TGPVerticalEdgeDetectionFilter);
    FFilters->Add(new TGPEdgeDetection45DegreeFilter);
    FFilters->Add(new TGPEdgeDetectionTopLeftBottomRightFilter);
    FFilters->Add(new TGPEmbossFilter);
    FFilters->Add(new TGPEmboss45DegreeFilter);
    FFilters->Add(new TGPEmbossTopLeftBottomRightFilter);
    FFilters->Add(new TGPIntenseEmbossFilter);
    FFilters->Add(new TGPHighPass3x3Filter);
    FFilters->Add(new TGPSharpenFilter);
    FFilters->Add(new TGPSharpen3x3Filter);
    FFilters->Add(new TGPSharpen3x3FactorFilter);
    FFilters->Add(new TGPSharpen5x5Filter);
    FFilters->Add(new TGPIntenseSharpenFilter);
    FFilters->Add(new TGPSoftenFilter);
    FFilters->Add(new TGPLaplacian3x3Filter);
    FFilters->Add(new TGPLaplacian3x3FilterGray);
    FFilters->Add(new TGPLaplacian5x5Filter);
    FFilters->Add(new TGPLaplacian5x5FilterGray);
    FFilters->Add(new TGPLaplacianOfGaussianFilter);
    // The twins look up the plain Laplacian filters added above.
    FFilters->Add(new TGPLaplacian3x3OfGaussian3x3Filter);
    FFilters->Add(new TGPLaplacian3x3OfGaussian5x5Filter1);
    FFilters->Add(new TGPLaplacian3x3OfGaussian5x5Filter2);
    FFilters->Add(new TGPLaplacian5x5OfGaussian3x3Filter);
    FFilters->Add(new TGPLaplacian5x5OfGaussian5x5Filter1);
    FFilters->Add(new TGPLaplacian5x5OfGaussian5x5Filter2);
    FFilters->Add(new TGPSobel3x3Filter);
    FFilters->Add(new TGPSobel3x3FilterGray);
    FFilters->Add(new TGPPrewittFilter);
    FFilters->Add(new TGPPrewittFilterGray);
    FFilters->Add(new TGPKirschFilter);
    FFilters->Add(new TGPKirschFilterGray);
    Filling = Outer;
}

TGPConvolutionFilterBase* TGPConvolutionFilters::GetFilter(TConvolutionFilterType FilterType)
{
    if (FFilters->Count() == 0)
        CreateFilters();
    FKey->SetFilterType(FilterType);
    return static_cast<TGPConvolutionFilterBase*>(FFilters->FindItem(FKey));
}

void TGPConvolutionFilters::FillStrings(TStrings* Strings, TConvolutionFilterClass FClass, const QString& NoneFilter)
{
    if (FFilters->Count() == 0)
        CreateFilters();
    if (!Strings)
        return;
    Strings->Clear();
    if (!NoneFilter.isEmpty())
        Strings->AddObject(NoneFilter, reinterpret_cast<TObject*>(intptr_t(cftNone)));
    for (int32_t I = 0; I < FFilters->Count(); ++I) {
        auto* F = FFilters->ItemAs<TGPConvolutionFilterBase>(I);
        if (F->FilterClass() == FClass)
            Strings->AddObject(F->FilterName(), reinterpret_cast<TObject*>(intptr_t(F->FilterType())));
    }
}

namespace {
std::unique_ptr<TGPConvolutionFilters> CatalogueInstance = std::make_unique<TGPConvolutionFilters>();
}

TGPConvolutionFilters* const ConvolutionFilterCatalogue = CatalogueInstance.get();

std::unique_ptr<TGPBitmap> ApplyConvolutionFilter(std::unique_ptr<TGPBitmap> Bitmap,
                                                  const TGPConvolutionFilterBase* Filter)
{
    if (!Bitmap || !Filter)
        return Bitmap;
    if (Filter->GrayScale())
        BmpGrayScale(Bitmap.get(), 255);
    if (auto* Pair = dynamic_cast<const TGPConvolutionFilter2Matrix*>(Filter))
        return ConvolveKernelPair(std::move(Bitmap), Pair->Matrix(), Pair->Matrix2());
    auto Result = ConvolveKernel(std::move(Bitmap), Filter->Matrix(), Filter->Factor(), Filter->Bias());
    if (auto* Twin = dynamic_cast<const TGPConvolutionTwinFilter*>(Filter); Twin && Twin->Filter2()) {
        const TGPConvolutionFilterBase* F2 = Twin->Filter2();
        Result = ConvolveKernel(std::move(Result), F2->Matrix(), F2->Factor(), F2->Bias());
    }
    return Result;
}
