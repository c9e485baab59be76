/*
 * Exercises the kinds of variables held in the global list: constants, expressions, prompts, data
 * fields and the stream record that stores them. Tests add variables through AddVar, set their
 * inputs and read the results as text or number, in part through other variables that refer to
 * them by $name. What a read returns also depends on shared state, namely the print flag
 * DruckAktiv, the pinned clock and the mail-merge data, which the fixture resets for each test.
 */
#include "VariablesTestSupport.h"

#include "foundation/stream/ValueStream.h"
#include "platform/rtl/Streams.h"
#include "variables/VarZaehler.h"

#include <QTemporaryDir>

using VariablenTest = VariablesTest;

TEST_F(VariablenTest, ConstantsAndTextExpressions)
{
    EXPECT_EQ(AddVar<TVarKonstateNum>("zero")->AktValue(), "0");
    AddVar<TVarKonstateNum>("a")->SetWert(1);
    AddVar<TVarKonstateNum>("b")->SetWert(2);
    AddVar<TVarKonstateNum>("c")->SetWert(3);
    auto* e = AddVar<TVarAusdruckText>("e");
    struct Case {
        const char* Formula;
        const char* Text;
    };
    // A bar ends a name, so $a|x gives 1x, and [2] asks for two decimals. An unknown name stays in
    // the text as written. @CounterA reads 0 because the fixture sets the counters to 0.
    const Case cases[] = {
        {"Nr. $a $b", "Nr. 1 2"}, {"$a|x", "1x"}, {"$c[2]", "3,00"}, {"$zz!", "$zz!"}, {"@CounterA|x", "0x"},
    };
    for (const auto& c : cases) {
        e->SetFormel(c.Formula);
        e->SetAktuell(false);
        EXPECT_EQ(e->AktValue(), QString::fromUtf8(c.Text)) << c.Formula;
    }
}

TEST_F(VariablenTest, CircularReferencesRaise)
{
    AddVar<TVarAusdruckText>("t")->SetFormel("x$t");
    try {
        Variablen().Find("t")->AktValue();
        FAIL() << "no error";
    } catch (const ECalcError& e) {
        EXPECT_EQ(e.Message(), "?t: Zirkulärer Bezug!");
    }
    // Unlike the text expression, which raises on reading, a numeric one keeps the error from
    // UpdateValue in Fehler. AsText then raises it, while AsValue falls back to its argument, here
    // 7.
    auto* n = AddVar<TVarAusdruckNum>("n");
    n->SetFormel("$n+1");
    n->UpdateValue(QString());
    EXPECT_TRUE(n->Fehler().contains("Zirkulärer Bezug!"));
    EXPECT_THROW(n->AsText(-1), ECalcError);
    EXPECT_EQ(n->AsValue(7), 7);
}

TEST_F(VariablenTest, NumericExpressionsUseTheEvaluator)
{
    AddVar<TVarKonstateNum>("p")->SetWert(2.5);
    auto* n = AddVar<TVarAusdruckNum>("n");
    n->SetFormel("$p*4");
    EXPECT_EQ(n->AktValue(), "10");
    EXPECT_EQ(n->AsText(2), "10,00");
    EXPECT_EQ(ExpandAutoText("{$n,1}"), "10,0");
}

TEST_F(VariablenTest, PromptsDependOnPrinting)
{
    auto* t = AddVar<TVarAbfrageText>("Name");
    // Outside printing a text prompt shows its placeholder; while printing it shows the answer,
    // which is empty until one is given.
    EXPECT_EQ(t->AsText(-1), "{$Name}");
    DruckAktiv = true;
    EXPECT_EQ(t->AsText(-1), "");
    t->FAktText = "Eva";
    EXPECT_EQ(t->AsText(-1), "Eva");
    auto* z = AddVar<TVarAbfrageZahl>("Menge");
    z->FAktWert = 2.5;
    EXPECT_EQ(z->AsText(2), "2,50");
    DruckAktiv = false;
    z->FPlatzhalter = 1;
    EXPECT_EQ(z->AsText(-1), "1");
    auto* d = AddVar<TVarAbfrageDatum>("Tag");
    d->FAusgabeFormat = "T. MMMM JJJJ";
    EXPECT_EQ(d->AsText(-1), "10. Dezember 2026");
    auto* l = AddVar<TVarAbfrageListe>("L");
    l->SetVorgaben({"1,5", "2"});
    EXPECT_TRUE(l->IstNum());
    l->SetVorgabe("1,5");
    EXPECT_EQ(l->AsText(2), "1,50");
    EXPECT_EQ(l->AsValue(0), 1.5);
    // prompt order follows the order of adding
    EXPECT_EQ(t->AbfrageIdx(), 1);
    EXPECT_EQ(l->AbfrageIdx(), 4);
}

TEST_F(VariablenTest, DataFieldsTakeTheCurrentRecord)
{
    TSeriendruckInfo& sd = SeriendruckInfo();
    sd.CreateNewFields({"Name", "Betrag"});
    sd.ImportDataBuffer({"Name\tBetrag", "Müller\t1.234,5"});
    sd.SetEditMode(false);
    auto* f = AddVar<TVarDatenfeld>("f");
    f->FFeldname = "Name";
    f->FNotFound = "?";
    EXPECT_EQ(f->AsText(-1), "Müller");
    // Positions count characters from 1 and include both ends, so 2 to 3 of Müller is ül.
    f->FVonStelle = 2;
    f->FBisStelle = 3;
    EXPECT_EQ(f->AsText(-1), "ül");
    f->FFeldname = "Fehlt";
    EXPECT_EQ(f->AsText(-1), "?");
    f->FFeldname = "Betrag";
    f->FVonStelle = 1;
    // An end position of 0 takes the value up to its last character, so the number is read from
    // the whole of 1.234,5.
    f->FBisStelle = 0;
    f->FDezSep = QLatin1Char(',');
    f->SetIstNum(true);
    EXPECT_EQ(f->AsValue(0), 1234.5);
    EXPECT_EQ(f->AsText(2), "1234,50");
}

TEST_F(VariablenTest, RecordRoundTripsEveryKind)
{
    // The number in each name k1 to k11 is the numeric value of that variable's TVarType; the loop
    // after reading relies on it.
    AddVar<TVarKonstateText>("k1")->SetText("Text");
    AddVar<TVarKonstateNum>("k2")->SetWert(2.5);
    auto* fn = AddVar<TVarFunktion>("k3");
    fn->SetProgFunc(pfTagesdatum);
    fn->SetParams("TT.MM");
    AddVar<TVarAusdruckText>("k4")->SetFormel("$k1!");
    AddVar<TVarAusdruckNum>("k5")->SetFormel("$k2*2");
    auto* z = AddVar<TVarZaehler>("k6");
    z->SetZuruecksetzen(zrAbfrage);
    AddVar<TVarAbfrageText>("k7")->FAktText = "eingegeben";
    AddVar<TVarAbfrageZahl>("k8")->FMaxWert = 99;
    AddVar<TVarAbfrageDatum>("k9")->FAusgabeFormat = "TT";
    AddVar<TVarAbfrageListe>("k10")->SetVorgaben({"a", "b"});
    AddVar<TVarDatenfeld>("k11")->FFeldname = "Feld";
    // a new prompt order: the list prompt first
    std::vector<TVarBasis*> order{Variablen().Find("k10"), Variablen().Find("k6"), Variablen().Find("k7"),
                                  Variablen().Find("k8"), Variablen().Find("k9")};
    Variablen().UpdateAbfrage(order);

    TMemoryStream ms;
    {
        TWriter w(&ms, 4096);
        Variablen().Write(&w);
    }
    const QByteArray first = ms.ToBytes();
    // Emptied first, so that the variables checked below can only come from the record.
    Variablen().Clear();
    {
        TBytesStream in(first);
        TReader r(&in, 4096);
        Variablen().Read(&r);
    }
    ASSERT_EQ(Variablen().Count(), 11);
    for (int i = 1; i <= 11; ++i)
        EXPECT_EQ(Variablen().Find(QStringLiteral("k%1").arg(i))->VarType(), TVarType(i));
    EXPECT_EQ(Variablen().Find("k4")->AktValue(), "Text!");
    EXPECT_EQ(Variablen().Find("k5")->AktValue(), "5");
    EXPECT_EQ(Variablen().Find("k3")->AktValue(), "10.12");
    EXPECT_EQ(Variablen().Abfrage(0)->Name(), "k10");
    TVarBasis* v = nullptr;
    QStringList asked;
    for (bool start = true; Variablen().GetAbfrage(v, start); start = false)
        asked << v->Name();
    EXPECT_EQ(asked, QStringList({"k10", "k6", "k7", "k8", "k9"}));

    // Writing the loaded list again must give the same bytes, which also covers stored fields that
    // are not compared one by one.
    TMemoryStream again;
    {
        TWriter w(&again, 4096);
        Variablen().Write(&w);
    }
    EXPECT_EQ(again.ToBytes(), first);
}

TEST_F(VariablenTest, UnknownKindIsADamagedFile)
{
    TMemoryStream ms;
    {
        TWriter w(&ms, 64);
        w.WriteBoolean(true);
        // The kinds in the round trip above run from 1 to 11, so 12 is the first value past them.
        w.WriteInteger(12);
        w.WriteString("x");
    }
    TBytesStream in(ms.ToBytes());
    TReader r(&in, 64);
    EXPECT_THROW(Variablen().Read(&r), EReadError);
    EXPECT_EQ(Variablen().Count(), 0);
}
