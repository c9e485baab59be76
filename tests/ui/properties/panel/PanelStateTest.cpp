// The open states of the panel's groups as layout files carry them.
#include "ui/properties/panel/Eigenschaften.h"

#include "common/StreamBytes.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace {

QByteArray Bytes(const TFieldProps& Props)
{
    return WrittenBytes([&](TWriter* w) { Props.Write(w); });
}

QByteArray ListBytes(const TFieldPropGroups* List)
{
    return WrittenBytes([&](TWriter* w) { List->Write(w); });
}

// A list record naming one group (vaString names only).
QByteArray Record(const QList<std::pair<QByteArray, bool>>& Entries)
{
    QByteArray b;
    for (const auto& [name, open] : Entries) {
        b += char(9);
        b += char(6);
        b += char(name.size());
        b += name;
        b += char(open ? 9 : 8);
    }
    b += char(8);
    return b;
}

TEST(PanelState, ListRecordsAreWrittenByteExact)
{
    TFieldProps props;
    TFieldPropGroups* gruppe = props.List(plGruppe);
    ASSERT_EQ(gruppe->Count(), 2);
    gruppe->Items(0)->PutOpen(true);
    gruppe->Items(1)->PutOpen(true);
    EXPECT_EQ(ListBytes(gruppe), QByteArray("\x09\x06\x0F" "TFraLageGroesse" "\x09" "\x09\x06\x10" "TFraEinrastpunkt"
                                            "\x09" "\x08"));
    EXPECT_EQ(ListBytes(props.List(plObjekt)), QByteArray("\x08"));

    // The one name with a letter outside ASCII goes as UTF-8 with a four-byte length.
    const QByteArray tonne = ListBytes(props.List(plNWKTonne));
    const QByteArray aussen = QByteArray("\x09\x14\x10\x00\x00\x00", 6) + QStringLiteral("TFraNWKTonAußen").toUtf8();
    EXPECT_TRUE(tonne.contains(aussen));
}

TEST(PanelState, ANewModelWritesEveryListInItsInitialStateAndReadsItBackUnchanged)
{
    TFieldProps props;
    const QByteArray bytes = Bytes(props);
    // Twenty end marks: one per list record. The group field list starts with both groups open,
    // the picture list with picture and alignment open and the rest closed.
    int32_t ends = 0;
    TBytesReader r(bytes + "\x07");
    for (int32_t i = 0; i < PropListCount; ++i) {
        while (r->ReadBoolean()) {
            r->ReadString();
            r->ReadBoolean();
        }
        ++ends;
    }
    EXPECT_EQ(ends, 20);
    EXPECT_EQ(int(r->ReadValue()), 7);
    EXPECT_TRUE(bytes.startsWith(Record({{"TFraLageGroesse", true}, {"TFraEinrastpunkt", true}}) +
                                 Record({{"TFraBild", true}, {"TFraBildAusrichtung", true}, {"TFraSchatten", false},
                                         {"TFraLageGroesse", false}, {"TFraEinrastpunkt", false}})));

    // Every state changed, read into a fresh model, written again: the same bytes.
    for (int32_t l = 0; l < PropListCount; ++l)
        for (int32_t g = 0; g < props.List(TPropList(l))->Count(); ++g) {
            TFieldPropGroup* grp = props.List(TPropList(l))->Items(g);
            grp->PutOpen(!grp->Open());
        }
    const QByteArray geaendert = Bytes(props);
    TFieldProps wieder;
    TBytesReader r2(geaendert);
    wieder.Read(r2.get(), CurrentFileVersion, CurrentSubVersion);
    EXPECT_EQ(Bytes(wieder), geaendert);
}

TEST(PanelState, OlderFilesReadTheRecordsTheyHave)
{
    // Sub-version 36 has no passe-partout record; its state stays while text follows list 11.
    {
        TFieldProps props;
        QByteArray b;
        for (int32_t i = 0; i < plPassepartout; ++i)
            b += Record({});
        b += Record({{"TFraSchrift", true}, {"TFraObjText", false}});
        for (int32_t i = plTabelle; i < PropListCount; ++i)
            b += Record({});
        b += "\x07"; // what follows the record in the file
        TBytesReader r(b);
        props.Read(r.get(), 25, 36);
        EXPECT_EQ(int(r->ReadValue()), 7);
        TFieldPropGroups* text = props.List(plText);
        EXPECT_TRUE(text->Items(text->IndexOfName(QStringLiteral("TFraSchrift")))->Open());
        EXPECT_FALSE(text->Items(text->IndexOfName(QStringLiteral("TFraObjText")))->Open());
    }
    // Version 21: a collective-text record after the text record, a variable-text record, no
    // nutrition records; all consumed in that order.
    {
        TFieldProps props;
        QByteArray b;
        for (int32_t i = 0; i <= plPassepartout; ++i)
            b += Record({});
        b += Record({});                            // text
        b += Record({{"TFraSammelText", true}});     // collective text, dropped
        for (int32_t i = plTabelle; i <= pl2DBarcode; ++i)
            b += Record({});
        b += Record({{"TFraSchrift", true}});        // variable text
        b += QByteArray("\x07");                     // what follows the record in the file
        TBytesReader r(b);
        props.Read(r.get(), 21, 37);
        EXPECT_EQ(int(r->ReadValue()), 7);
        TFieldPropGroups* var = props.List(plVarText);
        EXPECT_TRUE(var->Items(var->IndexOfName(QStringLiteral("TFraSchrift")))->Open());
    }
}

TEST(PanelState, UnknownNamesAreSkippedAndDamageIsAReadError)
{
    // 100,000 names the list does not hold: skipped, the list keeps its groups and its size.
    TFieldProps props;
    QByteArray viele;
    for (int32_t i = 0; i < 100000; ++i) {
        const QByteArray name = "TFraUnbekannt" + QByteArray::number(i);
        viele += char(9);
        viele += char(6);
        viele += char(name.size());
        viele += name;
        viele += char(9);
    }
    viele += char(8);
    TBytesReader r(viele);
    props.List(plGruppe)->Read(r.get());
    EXPECT_EQ(props.List(plGruppe)->Count(), 2);
    EXPECT_EQ(Bytes(props), Bytes(TFieldProps()));

    // A value where a boolean belongs: the value stream's read error, in German.
    TBytesReader kaputt(QByteArray("\x09\x06\x03" "abc" "\x02\x05", 8));
    try {
        props.List(plGruppe)->Read(kaputt.get());
        FAIL() << "a damaged record was read";
    } catch (const EReadError& e) {
        EXPECT_FALSE(e.Message().isEmpty());
    }
}

} // namespace
