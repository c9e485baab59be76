// Writing and reading a layout of 500 fields that carry only the field base record: the layout
// record with its page and region, then the field stream. Target: 5 ms or less each way.
#include "document/fields/Felder.h"
#include "document/layout/LayoutBasis.h"
#include "foundation/stream/ValueStream.h"
#include "platform/rtl/Streams.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

namespace {

constexpr int32_t FeldCount = 500;

class TBenchSeite : public TLayoutBasisSeite {
public:
    using TLayoutBasisSeite::TLayoutBasisSeite;
    TLayoutBasisSeite* Clone() const override { return nullptr; }
    void DelFelder() override {}
    void EmptyLayer() override {}
    void MoveFelderTo(TLayer*) override {}
    void ReadLayer(TReader*) override {}
    void WriteLayer(TWriter*) override {}
};

class TBenchLayout : public TLayoutBasis {
public:
    TBenchLayout()
    {
        SetDefault();
        SetBreite(2100);
        SetHoehe(2970);
        TLayoutBlatt* blatt = AddBlattArt(0);
        auto* seite = new TBenchSeite(this, blatt, 0, QStringLiteral("Etikett"));
        blatt->AddSeite(seite);
        seite->SetDefaultValues();
        auto* bereich = new TLayoutBereich(0, seite, 0, QString(), QStringLiteral("Etikett"));
        bereich->ChangeSize(700, 370);
        seite->AddBereich(bereich);
        SetDocumentLayout(this);
    }
    TLayoutBasis* Clone() const override { return nullptr; }
    TLayoutBereich* GetBereichAlt(int32_t) const override { return GetBereich(0, 0, 0); }
};

class TBenchFeld : public TFeldBasis {
public:
    TBenchFeld() : TFeldBasis(nullptr, nullptr, 0, 0) { SetFeldType(ftFlaeche); }
    void _Write(TWriter* Writer) override
    {
        WriteFeldKopf(Writer);
        TFeldBasis::_Write(Writer);
    }
};

void RegisterBenchFeld()
{
    RegisterFeldKlasse(ftFlaeche,
                       {[](TLayoutBereich*, TPreview*, float, float) { return new TBenchFeld(); }, {}, {}, {}});
}

void FillLayout(TBenchLayout& Layout, TFelder& Felder)
{
    for (int32_t i = 0; i < FeldCount; ++i) {
        auto* feld = new TBenchFeld();
        feld->SetBereich(Layout.GetBereich(0, 0, 0));
        feld->SetPosX(float(i % 20) * 30);
        feld->SetPosY(float(i / 20) * 12);
        feld->SetWidth(120);
        feld->SetHeight(40);
        Felder.Add(feld);
    }
}

void WriteAll(TBenchLayout& Layout, TFelder& Felder, TMemoryStream& Stream)
{
    TWriter w(&Stream, 1024);
    Layout._Write(&w);
    Felder._Write(&w);
}

void BM_WriteLayout500(benchmark::State& State)
{
    RegisterBenchFeld();
    TBenchLayout layout;
    TFelder felder(nullptr);
    FillLayout(layout, felder);
    int64_t bytes = 0;
    for (auto _ : State) {
        TMemoryStream ms;
        WriteAll(layout, felder, ms);
        bytes = ms.Size();
        benchmark::DoNotOptimize(ms.Memory());
    }
    State.counters["bytes"] = double(bytes);
}

void BM_ReadLayout500(benchmark::State& State)
{
    RegisterBenchFeld();
    TBenchLayout layout;
    TFelder felder(nullptr);
    FillLayout(layout, felder);
    TMemoryStream ms;
    WriteAll(layout, felder, ms);
    for (auto _ : State) {
        ms.SetPosition(0);
        TReader r(&ms, 1024);
        if (!layout._Read(&r))
            State.SkipWithError("layout record refused");
        felder._Read(&r);
        benchmark::DoNotOptimize(felder.Count());
    }
    if (felder.Count() != FeldCount)
        State.SkipWithError("fields lost");
}

} // namespace

BENCHMARK(BM_WriteLayout500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLayout500)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
