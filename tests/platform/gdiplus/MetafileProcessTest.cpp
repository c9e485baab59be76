#include "ImageTestUtil.h"
#include "common/Fixtures.h"

#include "platform/gdiplus/Codecs.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/MetafileCheck.h"
#include "platform/gdiplus/MetafileProcess.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace GdipCodecs;
using namespace ImageTestUtil;

namespace {

// The EMF of MakeEmf with one more record before its EOF record.
QByteArray EmfWith(const QByteArray& Record)
{
    QByteArray B = MakeEmf();
    B.insert(B.size() - 20, Record);
    Set32(B, 48, B.size());
    Set32(B, 52, 6);
    return B;
}

QByteArray Record(int Type, std::initializer_list<int64_t> Fields)
{
    QByteArray R;
    Put32(R, Type);
    Put32(R, 8 + 4 * int64_t(Fields.size()));
    for (int64_t F : Fields)
        Put32(R, F);
    return R;
}

// A converter that is any shell command; the command sees "emf" or "wmf" as $1.
TMetafileConverter Shell(const char* Command, int TimeoutMs = 20000)
{
    return {QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QString::fromUtf8(Command), QStringLiteral("sh")},
            TimeoutMs};
}

struct ConverterGuard {
    ~ConverterGuard() { SetMetafileConverter({}); }
};

} // namespace

TEST(MetafileCheck, RefusesRecordsWhoseOffsetsOrSizesLeaveTheirRecord)
{
    ASSERT_TRUE(EmfWellFormed(MakeEmf()));
    ASSERT_TRUE(EmfWellFormed(EmfWith(Record(70, {4, 0x2B464D45})))); // an empty EMF+ comment

    QByteArray BadDescription = MakeEmf();
    Set32(BadDescription, 60, 10); // ten characters …
    Set32(BadDescription, 64, 80); // … starting inside the fixed header

    QByteArray LongDescription = MakeEmf();
    Set32(LongDescription, 60, 1000);
    Set32(LongDescription, 64, 88); // runs past the header record

    QByteArray NoSignature = MakeEmf();
    Set32(NoSignature, 40, 0);

    struct {
        const char* Name;
        QByteArray Data;
    } const Cases[] = {
        {"description inside the fixed header", BadDescription},
        {"description beyond the header", LongDescription},
        {"no EMF signature", NoSignature},
        // EMF+ record claiming more bytes than its comment holds.
        {"EMF+ record past its comment", EmfWith(Record(70, {16, 0x2B464D45, 0x4001, 64, 0}))},
        {"EMF+ data larger than its record", EmfWith(Record(70, {16, 0x2B464D45, 0x4001, 12, 8}))},
        {"comment data past its record", EmfWith(Record(70, {400}))},
        // STRETCHDIBITS whose bits lie beyond the record.
        {"bitmap bits outside the record",
         EmfWith(Record(81, {0, 0, 10, 10, 0, 0, 0, 0, 1, 1, 80, 40, 120, 4, 0, 0xCC0020, 1, 1}))},
        {"bitmap record shorter than its fields", EmfWith(Record(81, {0, 0, 10, 10}))},
        {"text past its record",
         EmfWith(Record(84, {0, 0, 10, 10, 1, 0, 0, 0, 0, 500, 76, 0, 0, 0, 0, 0, 0}))},
        {"polygon with more points than bytes", EmfWith(Record(3, {0, 0, 10, 10, 1000, 0, 0}))},
        {"record not a multiple of four", EmfWith(QByteArray::fromHex("2b00000017000000000000000000000000000000000000"))},
    };
    for (const auto& C : Cases)
        EXPECT_FALSE(EmfWellFormed(C.Data)) << C.Name;

    QByteArray Emf;
    double W = 0, H = 0, DpiX = 0, DpiY = 0;
    EXPECT_FALSE(EmfToSvg(Cases[3].Data, Emf, W, H, DpiX, DpiY)) << "refused before it reaches the converter";
}

TEST(MetafileProcess, ConvertsInTheConverterProgram)
{
    ConverterGuard Restore;
    QByteArray Svg;
    double W = 0, H = 0, DpiX = 0, DpiY = 0;
    ASSERT_TRUE(EmfToSvg(MakeEmf(), Svg, W, H, DpiX, DpiY));
    EXPECT_TRUE(Svg.contains("<svg"));
    EXPECT_NEAR(W, 100, 0.5);
    EXPECT_NEAR(DpiX, 100, 0.01);

    // Proof that the conversion runs in a process of its own: a converter that only answers
    // with a fixed picture is what the program gets.
    SetMetafileConverter(Shell("printf 'TGMF 7 9 96 96\\n<svg xmlns=\"http://www.w3.org/2000/svg\"/>'"));
    ASSERT_TRUE(EmfToSvg(MakeEmf(), Svg, W, H, DpiX, DpiY));
    EXPECT_EQ(W, 7);
    EXPECT_EQ(H, 9);
}

TEST(MetafileProcess, CrashingHangingOrBabblingConvertersFailTheConversionOnly)
{
    ConverterGuard Restore;
    struct {
        const char* Name;
        TMetafileConverter Converter;
    } const Cases[] = {
        {"killed by a segmentation fault", Shell("cat >/dev/null; kill -SEGV $$")},
        {"runs past its time", Shell("cat >/dev/null; sleep 30", 300)},
        {"answers nonsense", Shell("cat >/dev/null; echo nonsense")},
        {"answers a frame that is not a number", Shell("cat >/dev/null; printf 'TGMF nan 1 96 96\\n<svg/>'")},
        {"exits with failure", Shell("cat >/dev/null; printf 'TGMF 1 1 96 96\\n<svg/>'; exit 3")},
        {"missing program", {QStringLiteral("/nonexistent/tagora-metafile"), {}, 20000}},
    };
    for (const auto& C : Cases) {
        SetMetafileConverter(C.Converter);
        QElapsedTimer Clock;
        Clock.start();
        TGPMetafile Meta(MakeEmf());
        EXPECT_NE(Meta.GetLastStatus(), Ok) << C.Name;
        EXPECT_LT(Clock.elapsed(), 10000) << C.Name << ": the time-out ends a hanging converter";
    }
    // The program is still here and converts again once the converter works.
    SetMetafileConverter({});
    TGPMetafile Meta(MakeEmf());
    EXPECT_EQ(Meta.GetLastStatus(), Ok);
}

TEST(MetafileProcess, ConvertsTheSameBytesOnce)
{
    ConverterGuard Restore;
    QTemporaryDir Dir;
    const QString Runs = Dir.filePath(QStringLiteral("runs"));
    const QString Real = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + QStringLiteral("/tagora-metafile");
    // A converter that notes each start and then runs the real one.
    const QByteArray Command = QStringLiteral("echo run >> '%1'; exec '%2' \"$1\"").arg(Runs, Real).toUtf8();
    SetMetafileConverter(Shell(Command.constData()));
    for (int I = 0; I < 3; ++I) {
        TGPMetafile Meta(MakeEmf());
        EXPECT_EQ(Meta.GetLastStatus(), Ok);
    }
    const TClipRect Clip{0, 0, 50, 50};
    TGPMetafile Other(MakeEmf(&Clip));
    QFile Log(Runs);
    ASSERT_TRUE(Log.open(QIODevice::ReadOnly));
    EXPECT_EQ(Log.readAll().count("run"), 2) << "one start for each different metafile";
}

// The widest pen of a converted drawing.
double WidestPen(const QByteArray& Svg)
{
    static const QRegularExpression Pen(QStringLiteral("stroke-width(:\\s*|=\")([0-9.eE+]+)"));
    double Widest = 0;
    for (auto It = Pen.globalMatch(QString::fromUtf8(Svg)); It.hasNext();)
        Widest = std::max(Widest, It.next().captured(2).toDouble());
    return Widest;
}

TEST(MetafileProcess, PensFarWiderThanTheirPictureAreHeldToEightDiagonals)
{
    ConverterGuard Restore;
    // As found: a WMF of 1 x 19 points whose rectangle lies far above the picture, drawn with a pen of
    // 3,952 points, which took Qt seconds to stroke every time the picture was drawn.
    QFile Fixture(FixturePath(QStringLiteral("fuzz/picturepaths-slow-wmf-pen-of-3952-points.bin")));
    ASSERT_TRUE(Fixture.open(QIODevice::ReadOnly));
    QByteArray Svg;
    double W = 0, H = 0, DpiX = 0, DpiY = 0;
    ASSERT_TRUE(WmfToSvg(Fixture.readAll().mid(1), Svg, W, H, DpiX, DpiY));
    EXPECT_NEAR(WidestPen(Svg), 8 * std::hypot(1.0, 19.0), 0.01);
    // A drawing of ordinary pens keeps them.
    QByteArray Plain;
    ASSERT_TRUE(WmfToSvg(MakeWmf(), Plain, W, H, DpiX, DpiY));
    EXPECT_GT(WidestPen(Plain), 0);
    EXPECT_LT(WidestPen(Plain), 10);
}
