/*
 * Exercises three small settings classes that report changes through a notify event. TCounter
 * supplies the handler and records the number of calls and the last sender, so the tests can tell
 * a real change from an equal value, an Assign or a Read. The stream tests write records with
 * WrittenBy and read them with ReadFrom, including records with corner counts that must be
 * refused.
 */
#include "foundation/styles/StyleTypes.h"

#include "PaintFixture.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace {

struct TCounter {
    int Calls = 0;
    TObject* LastSender = nullptr;
    // The handler captures this, so the counter must outlive each object that holds it and must
    // not be moved.
    TNotifyEvent Handler()
    {
        return [this](TObject* Sender) {
            ++Calls;
            LastSender = Sender;
        };
    }
};

TEST(StyleTypes, SettersFireOnlyOnARealChange)
{
    TCounter N;
    TBuchtungenInfos Bu(N.Handler());
    TPolygonInfos Po(N.Handler());
    TRundungenInfos Ru(N.Handler());
    struct Case {
        const char* Name;
        std::function<void()> Same, Other;
        TObject* Sender;
    };
    // Same sets the value the object was constructed with and Other a different one, so Same has
    // to run first. Each case uses its own field, which lets the cases share the three objects.
    const Case Cases[] = {
        {"BuchtungO", [&] { Bu.SetBuchtungO(50); }, [&] { Bu.SetBuchtungO(50.5f); }, &Bu},
        {"BuchtungL", [&] { Bu.SetBuchtungL(0); }, [&] { Bu.SetBuchtungL(-3); }, &Bu},
        {"Ecken", [&] { Po.SetEcken(5); }, [&] { Po.SetEcken(6); }, &Po},
        {"Abrundung", [&] { Po.SetAbrundung(0.2f); }, [&] { Po.SetAbrundung(0.25f); }, &Po},
        {"Relativ", [&] { Po.SetRelativ(true); }, [&] { Po.SetRelativ(false); }, &Po},
        {"EckeUR", [&] { Ru.SetEckeUR(true); }, [&] { Ru.SetEckeUR(false); }, &Ru},
        {"RundungV", [&] { Ru.SetRundungV(100); }, [&] { Ru.SetRundungV(99.9f); }, &Ru},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Reset per case, so the expected counts do not depend on the cases before it.
        N.Calls = 0;
        C.Same();
        EXPECT_EQ(N.Calls, 0);
        C.Other();
        EXPECT_EQ(N.Calls, 1);
        EXPECT_EQ(N.LastSender, C.Sender);
    }
    TBuchtungenInfos Plain; // without a handler nothing is called and nothing breaks
    Plain.SetBuchtungR(7);
    EXPECT_EQ(Plain.BuchtungR(), 7);
}

TEST(StyleTypes, AssignTakesTheHandlerAndFiresItOnce)
{
    TCounter Mine, Theirs;
    TPolygonInfos Source(Theirs.Handler());
    TPolygonInfos Target(Mine.Handler());
    // Assign takes over the handler before it fires, and the sender is the object assigned to, not
    // the source.
    Target.Assign(Source); // equal values: still one call, through Source's handler
    EXPECT_EQ(Theirs.Calls, 1);
    EXPECT_EQ(Theirs.LastSender, &Target);
    EXPECT_EQ(Mine.Calls, 0);
    // The default is 25, so 30 is a real change; the report now goes to Theirs, because Target's
    // own handler was replaced.
    Target.SetRelValue(30);
    EXPECT_EQ(Theirs.Calls, 2);

    TRundungenInfos RSource;
    RSource.SetRundungA(12);
    TRundungenInfos RTarget(Mine.Handler());
    RTarget.Assign(RSource); // Source without a handler: none left, none called
    EXPECT_EQ(Mine.Calls, 0);
    EXPECT_EQ(RTarget.RundungA(), 12);
    // An object built with a handler starts with this corner on, one built without starts with it
    // off. The false therefore shows that Assign copied the flag too.
    EXPECT_FALSE(RTarget.EckeOL());
}

TEST(StyleTypes, RecordsRoundTripWithoutFiring)
{
    TCounter N;
    const TRundungenInfos Defaults(N.Handler());
    const QByteArray Bytes = WrittenBy([&](TWriter& W) { Defaults.Write(&W); });
    // The record starts with five booleans, all true, each stored as a single tag byte 09.
    EXPECT_EQ(Bytes.left(5).toHex(), QByteArray("0909090909"));
    TRundungenInfos Back(N.Handler());
    // Changes two values first, so that Read has something to restore. These setters fire, hence
    // the reset of the counter before reading.
    Back.SetEckeOL(false);
    Back.SetRundungA(1);
    N.Calls = 0;
    ReadFrom(Bytes, [&](TReader& R) { Back.Read(&R); });
    EXPECT_EQ(N.Calls, 0);
    EXPECT_TRUE(Back.EckeOL() && Back.EckeOR() && Back.EckeUL() && Back.EckeUR() && Back.RundungG());
    EXPECT_EQ(Back.RundungA(), 50);
    EXPECT_EQ(Back.RundungH(), 50);
    EXPECT_EQ(Back.RundungV(), 100);

    const TPolygonInfos Poly(N.Handler());
    TPolygonInfos PolyBack;
    ReadFrom(WrittenBy([&](TWriter& W) { Poly.Write(&W); }), [&](TReader& R) {
        PolyBack.Read(&R);
        EXPECT_THROW(R.ReadValue(), EReadError); // all of the record read
    });
    EXPECT_EQ(PolyBack.Ecken(), 5);
    EXPECT_EQ(PolyBack.Schaerfe(), 50);
    EXPECT_EQ(PolyBack.Abrundung(), 0.2f);
    EXPECT_TRUE(PolyBack.Relativ());
    EXPECT_EQ(PolyBack.RelValue(), 25);
    // A corner count of two thousand million (a star loop without end) or below 0 is refused.
    for (const int32_t ecken : {2000000000, MaxStoredEcken + 1, -1}) {
        TPolygonInfos Hostile;
        Hostile.SetEcken(7);
        // Setter and Write accept the excessive count; the limit is enforced on reading, so a bad
        // record can be made with the class itself.
        ReadFrom(WrittenBy([&](TWriter& W) {
                     TPolygonInfos P;
                     P.SetEcken(ecken);
                     P.Write(&W);
                 }),
                 [&](TReader& R) { EXPECT_THROW(Hostile.Read(&R), EReadError) << ecken; });
        // The refused count must not have been stored: the 7 from before the failed read stays.
        EXPECT_EQ(Hostile.Ecken(), 7);
    }

    const TBuchtungenInfos Bu(N.Handler());
    const QByteArray BuBytes = WrittenBy([&](TWriter& W) { Bu.Write(&W); });
    // Each extended float takes one tag byte and ten data bytes, so four of them make 44.
    EXPECT_EQ(BuBytes.size(), 4 * 11); // four extended floats
    TBuchtungenInfos BuBack;
    ReadFrom(BuBytes, [&](TReader& R) { BuBack.Read(&R); });
    EXPECT_EQ(BuBack.BuchtungO(), 50);
    EXPECT_EQ(BuBack.BuchtungU(), 50);
    EXPECT_EQ(BuBack.BuchtungR(), 0);
}

} // namespace
