// The nutrient model's rounded texts, the nutrition data's portion texts and record, and the terms.
#include "fields/nutrition/NWKInfos.h"

#include "common/StreamBytes.h"
#include "platform/rtl/Lists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The space between number and unit in the amount texts. It is a string, not a character, because
// Txt puts it in place of each '~'.
const QString N = QString(QChar(0x202F));

// Makes the invisible narrow space readable in the expected texts. fromUtf8 is needed for the µ,
// and a real tilde cannot stand in an expected text.
QString Txt(const char* Utf8) { return QString::fromUtf8(Utf8).replace(QLatin1Char('~'), N); }

} // namespace

TEST(NWKAngaben, ValueTextsFollowTheRoundingClasses)
{
    struct TFall {
        TNWKAngabenArt Art;
        double Menge;
        const char* Text; // '~' is the narrow no-break space
        bool Gering;
    };
    // The cases sit on both sides of each limit. Fat of 0.5 is still "< 0,5", 0.51 is a number.
    // The decimals follow the amount before rounding: 9.96 is below 10 and gives "10,0", while 10
    // gives "10". Halves differ by kind: energy of 10.5 gives 10, fat of 12.5 gives 13. 1000 kJ
    // must give 238 kcal; a factor of 4.184 would give 239.
    const TFall faelle[] = {
        {nwkEnergie, 1000, "1000~kJ / 238~kcal", false},
        {nwkEnergie, 10.5, "10~kJ / 2~kcal", false},
        {nwkEnergie, 0, "0~kJ / 0~kcal", true},
        {nwkFett, 0, "0,0~g", true},
        {nwkFett, 0.5, "< 0,5~g", true},
        {nwkFett, 0.51, "0,5~g", false},
        {nwkFett, 9.96, "10,0~g", false},
        {nwkFett, 10, "10~g", false},
        {nwkFett, 12.5, "13~g", false},
        {nwkFettGesFS, 0.1, "< 0,1~g", true},
        {nwkFettGesFS, 0.11, "0,1~g", false},
        {nwkFettEUGFS, 0.05, "< 0,1~g", false}, // not mandatory, so never negligible
        {nwkSalz, 0, "0,00~g", true},
        {nwkSalz, 0.0125, "< 0,01~g", true},
        {nwkSalz, 0.013, "0,01~g", false},
        {nwkSalz, 0.5, "0,50~g", false},
        {nwkSalz, 1, "1,0~g", false},
        {nwkSalz, 12, "12,0~g", false},
        {nwkVitaminA, 0, "0,000~µg", false},
        {nwkVitaminA, 123.4, "123~µg", false},
        {nwkVitaminC, 0.05, "0,050~mg", false},
        {nwkVitaminC, 12, "12~mg", false},
    };
    TNWKInfos infos;
    for (const TFall& f : faelle) {
        // The pointer is used unchecked, so each kind in the table above must be one that has an
        // entry. FindAngabe gives null for kinds that are mere label terms.
        TNWKAngabeBasis* a = infos.FindAngabe(f.Art);
        a->SetMenge100(f.Menge);
        EXPECT_EQ(a->Angabe100(), Txt(f.Text)) << int(f.Art) << " " << f.Menge;
        EXPECT_EQ(a->GeringeMenge(), f.Gering) << int(f.Art) << " " << f.Menge;
    }
}

TEST(NWKAngaben, PercentTextsFollowTheDecimalsOfTheData)
{
    TNWKInfos infos;
    // 50 g of protein are the whole reference amount, hence 100 %.
    infos.Eiweiss()->SetMenge100(50);
    EXPECT_EQ(infos.Eiweiss()->AngRM100Proz(), Txt("100,0~%"));
    // 8400 kJ are the reference for energy, so this is 0.04 %. That is less than the smallest step
    // one decimal can show and reads "< 0,1".
    infos.Energie()->SetMenge100(8400 * 0.0004);
    EXPECT_EQ(infos.Energie()->AngRM100Proz(), Txt("< 0,1~%"));
    infos.FindAngabe(nwkBallaststoffe)->SetMenge100(3);
    EXPECT_EQ(infos.FindAngabe(nwkBallaststoffe)->AngRM100Proz(), QString()); // no reference amount

    infos.SetRMDezSt(0);
    // Without decimals the smallest step is 1, so 0.4 % reads "< 1". An amount of exactly 0 stays
    // a plain "0", as checked below.
    infos.Energie()->SetMenge100(8400 * 0.004);
    EXPECT_EQ(infos.Energie()->AngRM100Proz(), Txt("< 1~%"));
    infos.Energie()->SetMenge100(0);
    EXPECT_EQ(infos.Energie()->AngRM100Proz(), Txt("0~%"));
}

TEST(NWKAngaben, PortionTextsUseThePortionShareWithoutMarkingNegligible)
{
    TNWKInfos infos;
    infos.SetPortion(25);
    // A portion of 25 is a quarter: 4 g give 1,0 g, and the 1.6 g below give 0.4 g, which falls
    // under the 0.5 limit.
    infos.Fett()->SetMenge100(4);
    EXPECT_EQ(infos.Fett()->AngabePortion(), Txt("1,0~g"));
    infos.Fett()->SetMenge100(1.6);
    EXPECT_EQ(infos.Fett()->AngabePortion(), Txt("< 0,5~g"));
    // Whether an amount is negligible is judged by the 1.6 g per 100 g and not by the 0.4 g of the
    // portion, although the portion's text already has the "<".
    EXPECT_FALSE(infos.Fett()->GeringeMenge());
    EXPECT_DOUBLE_EQ(infos.Fett()->MengePortion(), 0.4);
}

TEST(NWKAngaben, VitaminsShowFromTheirThreshold)
{
    TNWKInfos infos;
    TNWKAngabeBasis* c = infos.FindAngabe(nwkVitaminC);
    c->SetMenge100(12);
    EXPECT_TRUE(c->Anzeigen());
    c->SetMenge100(11.9);
    EXPECT_FALSE(c->Anzeigen());
    c->SetImmerAnzeigen(true);
    EXPECT_TRUE(c->Anzeigen());
    // The flag has to go off again, or it would hide the lower threshold for drinks tested next.
    c->SetImmerAnzeigen(false);
    // A drink halves the threshold, from 12 to 6; 5.9 is just below it.
    infos.SetIstGetraenk(true);
    c->SetMenge100(6);
    EXPECT_TRUE(c->Anzeigen());
    c->SetMenge100(5.9);
    EXPECT_FALSE(c->Anzeigen());
    c->SetImmerAnzeigen(true);
    c->SetMenge100(0);
    EXPECT_FALSE(c->Anzeigen()); // an optional amount of 0 is never shown
}

TEST(NWKAngaben, ListHoldsTheEntriesInKindOrderWithTheirGroups)
{
    TNWKInfos infos;
    EXPECT_EQ(infos.Count(), 41);
    // Positions count from 0, so fat is the second entry and 40 the last valid position; 41 gives
    // null.
    EXPECT_EQ(infos.GetAngabe(1)->AngabenArt(), nwkFett);
    // These two kinds exist as terms for labels only and have no entry of their own in the list.
    EXPECT_EQ(infos.FindAngabe(nwkBrennwert), nullptr);
    EXPECT_EQ(infos.FindAngabe(nwkDavon), nullptr);
    EXPECT_EQ(infos.GetAngabe(41), nullptr);

    // A group has no unit, so an amount set on it gives no text, and its percent column carries
    // the heading "%NRV".
    infos.Vitamine()->SetMenge100(5);
    EXPECT_EQ(infos.Vitamine()->Angabe100(), QString());
    EXPECT_EQ(infos.Vitamine()->AngRM100Proz(), QStringLiteral("%NRV"));

    TNWKGrid grid;
    infos.FillStringGrid(grid, true);
    EXPECT_EQ(grid.size(), 42u); // heading row and 41 entries
    // Without the second argument the grid holds the heading and the seven mandatory rows. The
    // size is asserted first because the rows are then accessed by position.
    infos.FillStringGrid(grid);
    ASSERT_EQ(grid.size(), 8u);
    EXPECT_EQ(grid[1].Text, QStringLiteral("Energie"));
    EXPECT_EQ(grid[3].Text, QStringLiteral("  gesättigte Fettsäuren"));
    // One unit of vitamin D is enough for it to be shown, so one row is added at the end.
    infos.FindAngabe(nwkVitaminD)->SetMenge100(1);
    infos.FillStringGrid(grid);
    EXPECT_EQ(grid.size(), 9u); // the vitamin without its group row
    EXPECT_EQ(grid.back().Angabe->AngabenArt(), nwkVitaminD);
}

TEST(NWKAngaben, LabelsFollowTheWordingOptions)
{
    TNWKInfos infos;
    const TNWKSprachenInfo* de = NWKSpracheDeutsch();
    // GetBezeichnung gives the label for the table with its "davon " in front, GetAngabe the bare
    // term.
    EXPECT_EQ(infos.Zucker()->GetBezeichnung(de), QStringLiteral("davon Zucker"));
    EXPECT_EQ(infos.Zucker()->GetAngabe(de), QStringLiteral("Zucker"));
    infos.SetDavonSpiegel(true);
    EXPECT_EQ(infos.Zucker()->GetBezeichnung(de), QString(QChar(0x2012)) + QStringLiteral("davon Zucker"));
    EXPECT_EQ(infos.Energie()->Name(), QStringLiteral("Energie"));
    infos.SetBrennwert(true);
    EXPECT_EQ(infos.Energie()->Name(), QStringLiteral("Brennwert"));
    // The option changes the term in other languages as well, not just the German name.
    EXPECT_EQ(infos.Energie()->GetBezeichnung(NWKSprachen()->GetSprache(nwkEnglisch)), QStringLiteral("energy value"));
    infos.Energie()->SetMenge100(1000.5);
    // The text for editing has kilojoules only, an ordinary space and no thousands mark; the half
    // of 1000.5 is rounded down to 1000.
    EXPECT_EQ(infos.Energie()->GetEditAngabe100(), QStringLiteral("1000 kJ"));
}

TEST(NWKInfos, PortionTextsAndPackageNotes)
{
    struct TFall {
        double Packung, Portion;
        int32_t Bez;
        const char* Anzahl;
        const char* Hinweis;
    };
    // Bez 0 counts portions, with a decimal where needed: 100/30 gives "ca. 3,3", while 100/40 is
    // exactly 2,5 and has no "ca.". Bez 1 counts whole pieces: 100/30 is rounded to 3, and the
    // "ca." moves to the weight, since three pieces of 30 g do not make 100 g. 12.5 appears as 13
    // because portions start without decimals.
    const TFall faelle[] = {
        {250, 25, 0, "10", "Packung enthält 10 Portionen à 25 g"},
        {100, 30, 0, "ca. 3,3", "Packung enthält ca. 3,3 Portionen à 30 g"},
        {100, 40, 0, "2,5", "Packung enthält 2,5 Portionen à 40 g"},
        {100, 12.5, 0, "8", "Packung enthält 8 Portionen à 13 g"},
        {100, 100, 0, "1", "Packung enthält 1 Portion à 100"},
        {100, 30, 1, "3", "Packung enthält 3 Stücke à ca. 30 g"},
        {100, 25, 1, "4", "Packung enthält 4 Stücke à 25 g"},
        {120, 100, 1, "1", "Packung enthält 1 Stück à ca. 100 g"}, // singular for one piece
        {100, 0, 0, "0", ""},                                      // no portion: nothing divides by 0
        {100, 0, 1, "0", ""},
        {40, 100, 1, "0", ""}, // the count of pieces rounds to 0
    };
    for (const TFall& f : faelle) {
        // New data for each case, so a note from the case before cannot pass for this one's.
        TNWKInfos infos;
        infos.SetPortBez(NWKPortBezen()->FindPortBez(f.Bez));
        infos.SetPackung(f.Packung);
        infos.SetPortion(f.Portion);
        infos.UpdatePortHinweis(); // 100/100 changes no setting
        EXPECT_EQ(infos.GetPortAnzahl(), QString::fromUtf8(f.Anzahl)) << f.Packung << "/" << f.Portion;
        EXPECT_EQ(infos.PortHinweis(), QString::fromUtf8(f.Hinweis)) << f.Packung << "/" << f.Portion;
    }
}

TEST(NWKInfos, StartsAsANewDocumentAndFollowsItsSettings)
{
    TNWKInfos infos;
    // No setting has been changed yet, so the portion text is asked for explicitly here; after the
    // setters below it is right without this call.
    infos.UpdatePortAngabe();
    EXPECT_EQ(infos.PortAngabe(), QStringLiteral("100 g"));
    EXPECT_EQ(infos.PortHinweis(), QString());
    EXPECT_EQ(infos.GetPortAnzahl(), QStringLiteral("1"));
    EXPECT_EQ(infos.GetHeader100(), QStringLiteral("100 g"));
    EXPECT_FLOAT_EQ(infos.MinXHoehe(), 1.2f);

    infos.SetPortDezSt(1);
    infos.SetMLiter(true);
    infos.SetPortion(12.5);
    infos.SetPortCirca(true);
    // The "ca." belongs to the portion text alone; the column heading below gives the same 12,5 ml
    // without it.
    EXPECT_EQ(infos.PortAngabe(), QStringLiteral("ca. 12,5 ml"));
    EXPECT_EQ(infos.GetHeaderPortion(), QStringLiteral("12,5 ml"));
    EXPECT_EQ(infos.GetHeader100(), QStringLiteral("100 ml"));
    // The share of a portion is its size divided by 100, the factor that turns amounts per 100
    // into amounts per portion.
    EXPECT_DOUBLE_EQ(infos.PortAnt(), 0.125);
    infos.SetKleinFlaeche(true);
    EXPECT_FLOAT_EQ(infos.MinXHoehe(), 0.9f);
}

TEST(NWKInfos, CancelRestoresEverySettingAndAmount)
{
    TNWKInfos infos;
    // Set before DoEdit, so cancelling must bring back 12.5, shown as 13 g, and neither the later
    // 3 nor an empty amount.
    infos.Fett()->SetMenge100(12.5);
    // DoEdit marks the state that DoCancel returns to; changes made after it are dropped, in the
    // settings and in the single entries.
    infos.DoEdit();
    infos.SetMLiter(true);
    infos.SetPortion(30);
    infos.SetBrennwert(true);
    infos.SetDavonEinr(true);
    infos.SetDavonSpiegel(true);
    infos.Fett()->SetMenge100(3);
    infos.FindAngabe(nwkVitaminC)->SetImmerAnzeigen(true);
    infos.DoCancel();
    EXPECT_FALSE(infos.MLiter());
    EXPECT_EQ(infos.Portion(), 100);
    EXPECT_FALSE(infos.Brennwert() || infos.DavonEinr() || infos.DavonSpiegel());
    EXPECT_EQ(infos.Fett()->Angabe100(), Txt("13~g"));
    EXPECT_FALSE(infos.FindAngabe(nwkVitaminC)->ImmerAnzeigen());
}

TEST(NWKInfos, RecordRoundTripsByteExact)
{
    TNWKInfos infos;
    infos.SetPackung(250);
    infos.SetPortion(25);
    infos.SetPortBez(NWKPortBezen()->FindPortBez(1));
    infos.SetIstGetraenk(true);
    infos.Energie()->SetMenge100(1000);
    infos.FindAngabe(nwkJod)->SetMenge100(1.5);
    infos.FindAngabe(nwkJod)->SetImmerAnzeigen(true);
    const QByteArray bytes = WrittenBytes([&](TWriter* w) { infos.Write(w); });

    TNWKInfos gelesen;
    TBytesReader r(bytes);
    gelesen.Read(r.get(), 25);
    EXPECT_EQ(r->BytesLeft(), 0);
    EXPECT_EQ(WrittenBytes([&](TWriter* w) { gelesen.Write(w); }), bytes);
    // Right after reading, without a call of UpdatePortHinweis: Read has to work out the note from
    // package, portion and portion name.
    EXPECT_EQ(gelesen.PortHinweis(), QStringLiteral("Packung enthält 10 Stücke à 25 g"));
    EXPECT_TRUE(gelesen.FindAngabe(nwkJod)->Anzeigen());

    // 91 values: 13 settings and amount and flag of the 39 entries with a unit
    int32_t werte = 0;
    TBytesReader z(bytes);
    while (z->BytesLeft() > 0) {
        z->SkipValue();
        ++werte;
    }
    // 13 + 2 x 39 = 91. A value added to the record changes this count and moves everything behind
    // it, so older versions then need a case of their own in Read.
    EXPECT_EQ(werte, 91);
}

TEST(NWKInfos, HostileRecordsReadAsDefaultsOrFail)
{
    // A file of version 23 has no always-shown flags: the entries keep theirs.
    const QByteArray v23 = WrittenBytes([](TWriter* w) {
        // The values follow the order of the record: 1 + 3 + 2 + 1 + 1 + 5 = 13 settings, then one
        // amount for each entry with a unit. The first of these is the energy, so its infinity has
        // to read as 0.
        w->WriteBoolean(false);
        w->WriteFloat(std::numeric_limits<double>::quiet_NaN());
        w->WriteFloat(std::numeric_limits<double>::infinity());
        w->WriteFloat(1);
        w->WriteInteger(200);
        w->WriteInteger(7); // no portion name has this number
        w->WriteBoolean(false);
        w->WriteInteger(-5);
        for (int i = 0; i < 5; ++i)
            w->WriteBoolean(false);
        for (int i = 0; i < TNWKInfos::AngabenMitEinheit; ++i)
            w->WriteFloat(i == 0 ? -std::numeric_limits<double>::infinity() : 1.0);
    });
    TNWKInfos infos;
    infos.FindAngabe(nwkVitaminC)->SetImmerAnzeigen(true);
    TBytesReader r(v23);
    infos.Read(r.get(), 23);
    EXPECT_EQ(infos.Packung(), 0);
    EXPECT_EQ(infos.Portion(), 0);
    EXPECT_EQ(infos.PortDezSt(), 0);
    // The numbers 200 and -5 are no counts of decimals; the two counts fall back to their
    // defaults, 0 for portions and 1 for percentages.
    EXPECT_EQ(infos.RMDezSt(), 1);
    EXPECT_EQ(infos.PortBez()->BezEZ(), QStringLiteral("Portion"));
    EXPECT_EQ(infos.Energie()->Menge100(), 0);
    EXPECT_TRUE(infos.FindAngabe(nwkVitaminC)->ImmerAnzeigen());
    // The portion was read as 0, and the count must still come out as "0" without a division.
    EXPECT_EQ(infos.GetPortAnzahl(), QStringLiteral("0"));

    TNWKInfos voll;
    const QByteArray bytes = WrittenBytes([&](TWriter* w) { voll.Write(w); });
    ExpectEveryTruncationRefused(bytes, CurrentSubVersion, [](TReader* reader) {
        // A new target for each length, so a read that broke off leaves nothing behind for the
        // next.
        TNWKInfos ziel;
        ziel.Read(reader, 25);
    });
}

TEST(NWKSprachen, LanguagesByNumberAndByName)
{
    TNWKSprachen* liste = NWKSprachen();
    // Valid numbers run from 1 to 23. Those next to and far outside this range give the empty
    // language object, not null, so callers can use the result directly.
    for (int32_t nummer : {0, 24, 100, 255})
        EXPECT_EQ(liste->GetSprache(nummer), NWKSpracheKeine()) << nummer;
    EXPECT_EQ(liste->GetSprache(1), NWKSpracheDeutsch());
    EXPECT_EQ(liste->GetSprache(23)->Name(), QStringLiteral("Ungarisch (HU)"));
    // 256 + 4 = 260 has the low byte 4, which is English.
    EXPECT_EQ(liste->GetSprache(256 + 4)->Sprache(), nwkEnglisch); // the low byte counts

    TStringList lines;
    // The old line must be gone after filling: 24 lines are the entry for no language and the 23
    // languages.
    lines.Add(QStringLiteral("alt"));
    liste->FillStrings(&lines, true);
    ASSERT_EQ(lines.Count(), 24);
    EXPECT_EQ(lines[0], QStringLiteral("(Keine ausgewählt)"));
    EXPECT_EQ(lines.Objects(0), NWKSpracheKeine());
    EXPECT_EQ(lines[1], QStringLiteral("Bulgarisch (BG)"));
    EXPECT_EQ(lines[2], QStringLiteral("Deutsch (DE)"));
    // Dänisch comes after Deutsch, so the ä sorts behind the plain letters and not as an a.
    EXPECT_EQ(lines[3], QStringLiteral("Dänisch (DA)"));
    EXPECT_EQ(lines[23], QStringLiteral("Ungarisch (HU)"));
    liste->FillStrings(&lines, false);
    EXPECT_EQ(lines.Count(), 23);
}

TEST(NWKSprachen, EveryLanguageHasEveryTermWithItsOrigin)
{
    for (int32_t s = 1; s <= NWKSprachenAnzahl; ++s) {
        const TNWKSprachenInfo* info = NWKSprachen()->GetSprache(s);
        for (int32_t a = 0; a < NWKBegriffeAnzahl; ++a) {
            const QString term = info->GetBegriff(static_cast<TNWKAngabenArt>(a));
            EXPECT_FALSE(term.isEmpty()) << info->Name().toStdString() << " " << a;
            // Exactly one ellipsis in the nwkGerMenge term and none in the others: a second or a
            // missing one would spoil the place where that term is split or filled.
            const int32_t ellipses = static_cast<int32_t>(term.count(QChar(0x2026)));
            EXPECT_EQ(ellipses, a == nwkGerMenge ? 1 : 0) << info->Name().toStdString() << " " << a;
        }
        // These terms are put directly against their neighbours, as in "davon " and "Zucker", so
        // the spaces are part of the term and trimming them would join the words.
        EXPECT_TRUE(info->GetBegriff(nwkDavon).endsWith(QLatin1Char(' ')));
        EXPECT_TRUE(info->GetBegriff(nwkUnd).startsWith(QLatin1Char(' ')) && info->GetBegriff(nwkUnd).endsWith(QLatin1Char(' ')));
    }
    const TNWKSprachenInfo* de = NWKSpracheDeutsch();
    EXPECT_EQ(de->GetBegriff(nwkDavon), QStringLiteral("davon "));
    EXPECT_EQ(de->GetBegriff(nwkRM).count(QChar(0x202F)), 2);
    EXPECT_FALSE(de->IstVorlaeufig(nwkFett));
    EXPECT_EQ(NWKSprachen()->GetSprache(nwkBulgarisch)->GetBegriff(nwkRM).count(QChar(0x202F)), 0);

    // Irish has no sourced term for saturates: the English one stands in, marked as provisional.
    const TNWKSprachenInfo* ga = NWKSprachen()->GetSprache(nwkIrisch);
    EXPECT_EQ(ga->GetBegriff(nwkFettGesFS), QStringLiteral("saturates"));
    EXPECT_EQ(ga->GetHerkunft(nwkFettGesFS), nbhErsatz);
    EXPECT_TRUE(ga->IstVorlaeufig(nwkFett));
    const TNWKSprachenInfo* ro = NWKSprachen()->GetSprache(nwkRumaenisch);
    EXPECT_EQ(ro->GetHerkunft(nwkNRV), nbhVorschlag);
    EXPECT_EQ(NWKSprachen()->GetSprache(nwkSpanisch)->GetHerkunft(nwkVitaminA), nbhVerordnung);
    // No language gives an empty text for each term, so an unused slot adds no wording.
    for (int32_t a = 0; a < NWKBegriffeAnzahl; ++a)
        EXPECT_EQ(NWKSpracheKeine()->GetBegriff(static_cast<TNWKAngabenArt>(a)), QString());
}
