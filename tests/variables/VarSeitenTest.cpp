/*
 * Exercises the variable editor at two levels: helper classes and free functions on plain strings,
 * and the dialog pages on live variables. The helper tests walk tables of text, caret and expected
 * result. The dialog tests share a fixture that holds the variable list, the dialog, the messages
 * it has raised (shown) and the reply to its questions (answer). New variables are made by
 * dlg.Open() followed by Neu(), which brings up the page for that kind; stored ones come back
 * through Bearbeiten(). Controls are then set, BtnUebernehmenClick() writes the page into the
 * list, and the test reads the stored variable or the page again.
 */
#include "VariablenVerwTestSupport.h"

#include "foundation/settings/Zentral.h"
#include "foundation/stream/ValueStream.h"
#include "platform/rtl/Streams.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/edits/MyEdit.h"
#include "ui/controls/edits/MyExtMaskEdit.h"
#include "ui/controls/edits/NumInput.h"
#include "variables/AutoTextCode.h"
#include "variables/ProgFunktionen.h"
#include "variables/TextFunktionen.h"
#include "variables/VarZaehler.h"
#include "variables/ui/AutoTextPages.h"
#include "variables/ui/VarSeitenAbfrage.h"
#include "variables/ui/VarSeitenAusdruck.h"
#include "variables/ui/VarSeitenFunktion.h"
#include "variables/ui/VarSeitenZaehler.h"
#include "variables/ui/VariablenVerwDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// A value set as the person sets it: the input reports the change.
template <class TInput, class T>
void Setzen(TInput* Input, T Value)
{
    // The value has to be in place before DoChangeValue() runs, because the page's reaction works
    // from the new value. Tests that call SetValue() alone do so where no immediate reaction is
    // needed.
    Input->SetValue(Value);
    Input->DoChangeValue();
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Every kind survives being opened and applied unchanged: the variables record stays byte for byte the same.

TEST_F(VariablenVerwTest, ApplyingAnOpenedVariableKeepsTheRecordByteIdentical)
{
    // One variable of each kind follows, filled with settings that a page could easily lose:
    // offsets in formats, blanks at both ends of a formula, a negative step, a placeholder value.
    // A setting dropped on the way into the controls or back out shows up as a changed record.
    AddVar<TVarKonstateText>("Ktext")->SetText("Text");
    AddVar<TVarKonstateNum>("Knum")->SetWert(2.5);
    auto* fn = AddVar<TVarFunktion>("Fdatum");
    fn->SetProgFunc(pfDruckdatum);
    fn->SetParams("TT.MM.JJJJ+1");
    auto* uhr = AddVar<TVarFunktion>("Fuhr");
    uhr->SetProgFunc(pfUhrzeit);
    uhr->SetParams("hh:mm+30");
    auto* woche = AddVar<TVarFunktion>("Fwoche");
    woche->SetProgFunc(pfKWDruckdatum);
    woche->SetParams("WW/JJJJ");
    auto* zaehlerB = AddVar<TVarFunktion>("Fzaehler");
    zaehlerB->SetProgFunc(pfZaehlerB);
    zaehlerB->SetParams("S3-5");
    auto* zufall = AddVar<TVarFunktion>("Fzufall");
    zufall->SetProgFunc(pfZufall);
    zufall->SetParams("05");
    AddVar<TVarAusdruckText>("Atext")->SetFormel(" $Ktext{<2-3} ");
    AddVar<TVarAusdruckNum>("Awert")->SetFormel("$Knum * 2");
    auto* z = AddVar<TVarZaehler>("Zhex");
    z->SetBasis(zbHexadezimal);
    z->SetAnzahlStellen(3);
    z->SetStartWert("00A");
    z->SetMinWert("001");
    z->SetMaxWert("FFF");
    z->SetKeineNullen(true);
    z->SetFuelleBlanks(true);
    z->SetIntervall(3);
    z->SetSchrittweite(-2);
    z->SetZuruecksetzen(zrAbfrage);
    z->SetAbfragetext("Start?");
    auto* frei = AddVar<TVarZaehler>("Zfrei");
    // The start, minimum and maximum values below fit this pattern place by place: in 1A-05 the 1
    // stands under A, the A under B, the dash stays and 05 fills the zeros. ZaehlerWertTest shows
    // which characters A and B accept.
    frei->SetFormat("AB-00");
    frei->SetBasis(zbFreiesFormat);
    frei->SetStartWert("1A-05");
    frei->SetMinWert("0A-00");
    frei->SetMaxWert("ZZ-99");
    frei->SetZuruecksetzen(zrUeberlauf);
    auto* text = AddVar<TVarAbfrageText>("Ptext");
    text->FAbfrageText = "Name?";
    text->FIntervall = 5;
    text->FTextType = mtZiffern;
    text->FMinZeichen = 3;
    text->FMaxZeichen = 5;
    text->FLeerzeichen = true;
    text->FVorgabe = "123";
    auto* maske = AddVar<TVarAbfrageText>("Pmaske");
    maske->FAbfrageText = "PLZ?";
    maske->FTextType = mtMaske;
    maske->FMaske = "00-00";
    maske->FOhneMaske = true;
    maske->FNeueVorgabe = true;
    auto* wert = AddVar<TVarAbfrageZahl>("Pwert");
    wert->FAbfrageText = "Menge?";
    wert->FIntervall = 1;
    wert->FEingabeNachkomma = 2;
    wert->FInkrement = 10;
    wert->FMinWert = -5;
    wert->FMaxWert = 1000;
    wert->FVorgabe = 12.5;
    wert->FPlatzhalter = 7.25;
    wert->FPflichtFeld = true;
    auto* datum = AddVar<TVarAbfrageDatum>("Pdatum");
    datum->FAbfrageText = "Datum?";
    datum->FVorgabe = abdWieAngegeben;
    datum->FVorgabeDatum = EncodeDate(2026, 12, 24);
    datum->FAusgabeFormat = "TT.MMM.JJJJ+1";
    auto* liste = AddVar<TVarAbfrageListe>("Pliste");
    liste->FAbfrageText = "Farbe?";
    liste->FOptional = true;
    liste->SetVorgaben({"rot", "grün", "blau"});
    liste->SetVorgabe("grün");
    // Taken once, after the last variable is complete. Every round below compares with this same
    // snapshot, so small changes cannot add up unnoticed from one variable to the next.
    const QByteArray before = Record();

    // The names are collected before anything is applied, and each round looks its variable up
    // afresh. The loop therefore does not depend on list positions or object addresses staying the
    // same while variables are being written back.
    QStringList names;
    for (int32_t i = 0; i < Variablen().Count(); ++i)
        names << Variablen().Items(i)->Name();
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        Bearbeiten(Variablen().Find(name));
        // A disabled button would mean that the page judges a stored, valid variable to be
        // incomplete. The test stops there, since applying would then prove nothing about the
        // record.
        ASSERT_TRUE(dlg.BtnUebernehmen->isEnabled());
        dlg.BtnUebernehmenClick();
        EXPECT_FALSE(dlg.Editing());
        EXPECT_EQ(Record(), before);
    }
    // No message may have come up in any round; if one did, its text is printed with the failure.
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('\n')).toStdString();
}

// ---------------------------------------------------------------------------------------------------------------
// Expression pages

TEST(ParamRefTest, FindsTheReferenceBeforeTheCaret)
{
    // Caret counts the characters to the left of the caret, so 13 in "Summe: $Preis" is the end of
    // the text (7 + 6). Name is compared only when Found is true.
    struct Case {
        const char* Text;
        int Caret;
        TParamRef::TArt Art;
        bool Found;
        const char* Name;
    };
    // Art decides what counts as a hit: with the caret at 12, behind the closing bracket of
    // @CounterA[2], prFunktionAW finds CounterA while prFunktion finds nothing. An open bracket
    // still belongs to its reference, as @Datum[TT with the caret at 9 shows.
    const Case cases[] = {
        {"Summe: $Preis", 13, TParamRef::prVariable, true, "Preis"},
        {"$Preis[2]", 9, TParamRef::prVariable, false, ""},       // after the bracket on the text page
        {"@CounterA[2]", 12, TParamRef::prFunktionAW, true, "CounterA"}, // the formula walks over it
        {"@CounterA[2]", 12, TParamRef::prFunktion, false, ""},
        {"$Name and $X[3]", 3, TParamRef::prVariable, true, "Name"},  // inside the name: the whole name
        {"a b", 3, TParamRef::prVariable, false, ""},
        {"@Datum[TT", 9, TParamRef::prFunktion, true, "Datum"},      // inside the bracket
        {"@Dat1", 5, TParamRef::prFunktion, false, ""},              // function names have letters only
        {"", 0, TParamRef::prVariable, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        TParamRef ref;
        EXPECT_EQ(ref.Find(QString::fromUtf8(c.Text), c.Caret, c.Art), c.Found);
        if (c.Found) {
            EXPECT_EQ(ref.Name, QString::fromUtf8(c.Name));
        }
    }
}

// The last argument of Apply() decides what an empty parameter does: with true the bracket goes
// away altogether, with false an empty pair [] is left for the person to fill in.
TEST(ParamRefTest, AppliesTheBracketAfterTheName)
{
    const QString text = QStringLiteral("$Name and $X[3]");
    TParamRef ref;
    // Caret 3 lies inside $Name, so the bracket of $X[3] further on must not be taken for its
    // parameter; Params() is empty here. Apply() returns a new text and leaves the found reference
    // as it was, which is why two calls can follow a single Find().
    ASSERT_TRUE(ref.Find(text, 3, TParamRef::prVariable));
    EXPECT_EQ(ref.Params(text), QString());
    EXPECT_EQ(ref.Apply(text, QStringLiteral("2"), true), QStringLiteral("$Name[2] and $X[3]"));
    EXPECT_EQ(ref.Apply(text, QString(), false), QStringLiteral("$Name[] and $X[3]"));

    const QString x = QStringLiteral("$X[3] + 1");
    // The next text needs its own Find(): the reference holds what was found in the previous text,
    // and Params() and Apply() have to be given the text that was searched.
    ASSERT_TRUE(ref.Find(x, 2, TParamRef::prVariable));
    EXPECT_EQ(ref.Params(x), QStringLiteral("3"));
    EXPECT_EQ(ref.Apply(x, QString(), true), QStringLiteral("$X + 1"));
    EXPECT_EQ(ref.Apply(x, QStringLiteral("4"), true), QStringLiteral("$X[4] + 1"));
}

TEST(TextFuncSpotTest, FindsTheGroupAtTheCaretAndAppliesTheNewInstruction)
{
    // Stands in for the lookup of existing names. It ignores the sign in front and accepts just
    // "Name", so $Other is turned down although it is well formed.
    const auto known = [](QChar, const QString& Name) { return Name == QLatin1String("Name"); };
    // Func is the reference together with the instructions that run before the edited one; Params
    // is the instruction being edited, empty for a new one. Applied is the whole text after that
    // instruction has been replaced or inserted.
    struct Case {
        const char* Text;
        int Caret;
        TTextFuncSpot::TZustand Zustand;
        const char* Func;
        const char* Params;
        const char* Applied; // with the instruction "X"
    };
    // In $Name{<3-5|#_} the brace is character 5 and the bar character 10, counted from 0. A caret
    // directly before either of them means a new instruction at that place; a caret within an
    // instruction means that one is replaced. So caret 10 gives {<3-5|X|#_} with <3-5 as part of
    // Func, and caret 12 replaces #_ and gives {<3-5|X}. On the name itself, caret 3 picks the
    // first instruction.
    const Case cases[] = {
        {"$Name", 3, TTextFuncSpot::tsNeu, "$Name", "", "$Name{X}"},
        {"$Name[2] a", 3, TTextFuncSpot::tsNeu, "$Name[2]", "", "$Name[2]{X} a"},
        {"$Name{<3-5|#_}", 3, TTextFuncSpot::tsGefunden, "$Name", "<3-5", "$Name{X|#_}"},
        {"$Name{<3-5|#_}", 5, TTextFuncSpot::tsNeu, "$Name", "", "$Name{X|<3-5|#_}"},
        {"$Name{<3-5|#_}", 7, TTextFuncSpot::tsGefunden, "$Name", "<3-5", "$Name{X|#_}"},
        {"$Name{<3-5|#_}", 10, TTextFuncSpot::tsNeu, "$Name{<3-5}", "", "$Name{<3-5|X|#_}"},
        {"$Name{<3-5|#_}", 12, TTextFuncSpot::tsGefunden, "$Name{<3-5}", "#_", "$Name{<3-5|X}"},
        {"$Name{<3-5|#_} x", 16, TTextFuncSpot::tsKeine, "", "", ""},
        {"/$Name", 4, TTextFuncSpot::tsKeine, "", "", ""}, // escaped sign
        {"$Other", 3, TTextFuncSpot::tsKeine, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Text) + " @" + std::to_string(c.Caret));
        TTextFuncSpot spot;
        const QString text = QString::fromUtf8(c.Text);
        ASSERT_EQ(spot.Find(text, c.Caret, known), c.Zustand);
        // Without a spot there is nothing to apply, so the empty Func, Params and Applied columns
        // of these rows are not compared.
        if (c.Zustand == TTextFuncSpot::tsKeine)
            continue;
        EXPECT_EQ(spot.Func, QString::fromUtf8(c.Func));
        EXPECT_EQ(spot.Params, QString::fromUtf8(c.Params));
        EXPECT_EQ(spot.Apply(text, QStringLiteral("X")), QString::fromUtf8(c.Applied));
    }
}

TEST(ExpressionInsertTest, ReferencesGetABlankAfterTwoCharactersAndMathFunctionsSelectTheirArgument)
{
    // The two numbers after the text are the start and the length of the selection. One character
    // in front gets no blank, two do, and a blank already there is not doubled. The caret ends
    // behind the reference: 2 characters + 1 blank + 5 for $Name = 8. In "xyz" the selected y is
    // replaced.
    int32_t caret = 0;
    EXPECT_EQ(InsertReference(QStringLiteral("a"), 1, 0, QStringLiteral("$Name"), caret), QStringLiteral("a$Name"));
    EXPECT_EQ(InsertReference(QStringLiteral("ab"), 2, 0, QStringLiteral("$Name"), caret), QStringLiteral("ab $Name"));
    EXPECT_EQ(caret, 8);
    EXPECT_EQ(InsertReference(QStringLiteral("ab "), 3, 0, QStringLiteral("@Zeit"), caret), QStringLiteral("ab @Zeit"));
    EXPECT_EQ(InsertReference(QStringLiteral("xyz"), 1, 1, QStringLiteral("$N"), caret), QStringLiteral("x$Nz"));
    int32_t blank = 0;
    // The call is cut out of the description: the part before the colon is kept and the marked
    // argument |X| becomes a single blank. The position returned is that of the blank, 4 in "Abs(
    // )", so that the caller can select it and the first key typed replaces it.
    EXPECT_EQ(InsertMathFunction(QString(), 0, 0,
                                 QStringLiteral("Abs(|X|):Gibt den ~absoluten Wert~ des Arguments X zurück."), blank),
              QStringLiteral("Abs( )"));
    EXPECT_EQ(blank, 4);
    // This rule concerns typed keys. The power operator, refused here, can still be put into a
    // formula from the operator list, as the test of the expression pages shows.
    EXPECT_FALSE(FormulaKeyAllowed(QLatin1Char('.')));
    EXPECT_FALSE(FormulaKeyAllowed(QLatin1Char('^')));
    EXPECT_TRUE(FormulaKeyAllowed(QLatin1Char('\\')));
    EXPECT_TRUE(FormulaKeyAllowed(QChar(u'ä')));
}

TEST_F(VariablenVerwTest, ExpressionPagesDriveTheirButtonsAndShowErrorsInRed)
{
    // One numeric and one text variable are enough to tell the two pages apart: the text page
    // lists both, the formula page must leave Kunde out.
    AddVar<TVarKonstateNum>("Preis")->SetWert(2);
    AddVar<TVarKonstateText>("Kunde")->SetText("Meier");
    dlg.Open();
    Neu(vtAusdruckText, QStringLiteral("Summe"));
    TVarAusdruckSeite* at = dlg.TSAusdruckText;
    EXPECT_EQ(dlg.HelpContext(), 192);
    EXPECT_EQ(at->LBAuswahl->count(), Variablen().Count() + ProgFunktionen().Count());
    at->EdtAusdruck->setText(QStringLiteral("Summe: $Preis"));
    // The caption follows the reference at the caret, which setText() leaves at the end of the
    // text. A numeric variable offers its decimal places; a text variable has no such parameter,
    // so the button is disabled, while the text functions remain available.
    EXPECT_EQ(at->BtnParameter->text(), QStringLiteral("Dez.-stellen ..."));
    EXPECT_TRUE(at->BtnParameter->isEnabled());
    at->EdtAusdruck->setText(QStringLiteral("Summe: $Kunde"));
    EXPECT_EQ(at->BtnParameter->text(), QStringLiteral("Parameter ..."));
    EXPECT_FALSE(at->BtnParameter->isEnabled());
    EXPECT_TRUE(at->BtnTextParams->isEnabled());
    // The text-function dialog's answer becomes a new group after the reference.
    at->OnTextParams = [](const QString& Ident, QString& Params) {
        EXPECT_EQ(Ident, QStringLiteral("$Kunde"));
        Params = QStringLiteral("<3-5");
        return true;
    };
    // The click finds $Kunde at the caret, hands it to the hook above and, because the hook
    // returns true, puts the instruction it filled in behind the reference in braces.
    at->BtnTextParamsClick();
    EXPECT_EQ(at->EdtAusdruck->text(), QStringLiteral("Summe: $Kunde{<3-5}"));
    // The check has to run before the value and the error state are read; otherwise they could
    // still belong to the text before the change.
    at->CheckNow();
    // The expected value comes from the evaluator itself, so this pins that the page shows the
    // evaluator's result, not what that result is.
    EXPECT_EQ(at->AktWert(), ExpandTextFormula(QStringLiteral("Summe: $Kunde{<3-5}")));
    EXPECT_FALSE(at->FehlerAngezeigt());
    at->EdtAusdruck->setText(QStringLiteral("$Unbekannt"));
    at->CheckNow();
    EXPECT_TRUE(at->FehlerAngezeigt());
    const TTextFormulaResult fehler = ExpandTextFormulaEx(QStringLiteral("$Unbekannt"));
    EXPECT_EQ(at->AktWert(), fehler.Error);
    // The edit holds its error mark as a pair, first the position and then the length.
    EXPECT_EQ(at->EdtAusdruck->Errors(), (QList<int32_t>{fehler.ErrorPos, fehler.ErrorLen}));
    // A text expression may be applied with an error (it has no value check); a formula may not.
    EXPECT_TRUE(dlg.BtnUebernehmen->isEnabled());
    // Ends the editing of Summe without storing it, so that the next variable can be started.
    dlg.BtnVerwerfenClick();

    Neu(vtAusdruckNum, QStringLiteral("Doppelt"));
    TVarAusdruckSeite* aw = dlg.TSAusdruckWert;
    EXPECT_EQ(aw->LBAuswahl->findItems(QStringLiteral("Kunde"), Qt::MatchStartsWith).size(), 0); // not numeric
    EXPECT_EQ(aw->LBAuswahl->findItems(QStringLiteral("Preis"), Qt::MatchStartsWith).size(), 1);
    // Typed rather than set, so that the key filter takes part: the dot and the circumflex are
    // dropped and $Preis*2 remains. With Preis = 2 the value is 4.
    Type(aw->EdtAusdruck, QStringLiteral("$Preis.^*2"));
    EXPECT_EQ(aw->EdtAusdruck->text(), QStringLiteral("$Preis*2"));
    aw->CheckNow();
    EXPECT_EQ(aw->AktWert(), QStringLiteral("4"));
    EXPECT_TRUE(dlg.BtnUebernehmen->isEnabled());
    aw->EdtAusdruck->setText(QStringLiteral("$Preis * (2"));
    aw->CheckNow();
    EXPECT_TRUE(aw->FehlerAngezeigt());
    EXPECT_FALSE(aw->EdtAusdruck->Errors().isEmpty());
    EXPECT_FALSE(dlg.BtnUebernehmen->isEnabled());
    // A bracket nesting far beyond the evaluator's bound is an error at a position, not a crash.
    aw->EdtAusdruck->setText(QString(100000, QLatin1Char('(')) + QLatin1Char('1') + QString(100000, QLatin1Char(')')));
    // The opening and closing brackets are equal in number, 100000 each, so the depth alone is
    // what makes this formula fail.
    aw->CheckNow();
    EXPECT_TRUE(aw->FehlerAngezeigt());
    // The size is asserted first because the next line reads element 0 of the list.
    ASSERT_EQ(aw->EdtAusdruck->Errors().size(), 2);
    EXPECT_GT(aw->EdtAusdruck->Errors()[0], 0);
    // Operators go in with blanks around them.
    aw->EdtAusdruck->setText(QStringLiteral("1"));
    aw->EdtAusdruck->setCursorPosition(1);
    // Row 6 of the operator list is the power sign. Inserted behind the 1 it brings a blank on
    // either side, so the next operand can follow directly.
    aw->LBOperatoren->setCurrentRow(6);
    aw->BtnOpEinfuegenClick();
    EXPECT_EQ(aw->EdtAusdruck->text(), QStringLiteral("1 ^ "));
}

// ---------------------------------------------------------------------------------------------------------------
// Program-function page

TEST_F(VariablenVerwTest, ProgramFunctionFormatsAreBuiltAndReadBack)
{
    // The page works without the dialog around it. In its initial state it stands for counter A
    // with an empty format.
    TVarFunktionSeite seite(nullptr);
    EXPECT_EQ(seite.Funktion(), pfZaehlerA);
    EXPECT_EQ(seite.FormatText(), QString());
    // Date: day and month two digits, year four digits with an offset of one, dots between.
    seite.PCFuncTypes->setCurrentIndex(TVarFunktionSeite::tbDatum);
    // The boxes and separators below are read together when the format is built: two-digit day and
    // month give TT and MM, the four-digit year gives JJJJ, and the year offset is added as +1 at
    // the end.
    seite.TSDatum->RBDatumFormat->setChecked(true);
    seite.TSDatum->CBDatumTrenner[0]->setCurrentIndex(AutoTextItems::dtPunkt);
    seite.TSDatum->CBDatumTrenner[1]->setCurrentIndex(AutoTextItems::dtPunkt);
    seite.TSDatum->CBTag2stellig->setChecked(true);
    seite.TSDatum->CBMonat2stellig->setChecked(true);
    seite.TSDatum->CBJahr4stellig->setChecked(true);
    Setzen(seite.TSDatum->IIDatumJahre, 1);
    EXPECT_EQ(seite.FormatText(), QStringLiteral("TT.MM.JJJJ+1"));
    // The preview applies the offset: the year shown, 2027, is one later than the date it starts
    // from.
    EXPECT_EQ(seite.Vorschau(), QStringLiteral("10.12.2027"));
    TVarFunktion f(QStringLiteral("f"));
    // Function and parameter are stored together. The date tab supplies the current date as its
    // source here, since no other source was chosen.
    seite.StoreFunktion(&f);
    EXPECT_EQ(f.ProgFunc(), pfTagesdatum);
    EXPECT_EQ(f.Params(), QStringLiteral("TT.MM.JJJJ+1"));

    struct Case {
        TProgFunc Func;
        const char* Params;
        int Tab;
    };
    // Each row must end on the right tab and give back the very same text. pfDruckdatum and
    // pfTagesdatum share a tab, so there the source has to be read back as well.
    const Case cases[] = {
        {pfDruckdatum, "TT.MM.JJJJ+1", TVarFunktionSeite::tbDatum},
        {pfTagesdatum, "TTMMJJ", TVarFunktionSeite::tbDatum},
        {pfUhrzeit, "hh:mm", TVarFunktionSeite::tbUhrzeit},
        {pfUhrzeit, "h:m", TVarFunktionSeite::tbUhrzeit},
        {pfKWDruckdatum, "WW/JJJJ", TVarFunktionSeite::tbWoche},
        {pfZaehlerC, "S2+15", TVarFunktionSeite::tbZaehler},
        {pfZaehlerA, "-3", TVarFunktionSeite::tbZaehler},
        {pfZufall, "05", TVarFunktionSeite::tbZufall},
    };
    // One page object serves all rows in turn. A box left ticked by an earlier row, for instance
    // the two-digit hours of hh:mm before h:m, would therefore show in the rebuilt format.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Params);
        f.SetProgFunc(c.Func);
        f.SetParams(QString::fromUtf8(c.Params));
        seite.ShowFunktion(&f);
        EXPECT_EQ(seite.PCFuncTypes->currentIndex(), c.Tab);
        EXPECT_EQ(seite.Funktion(), c.Func);
        EXPECT_EQ(seite.FormatText(), QString::fromUtf8(c.Params));
    }
    // The week tab's own source decides, whatever the date tab shows.
    f.SetProgFunc(pfKWDruckdatum);
    f.SetParams(QString());
    seite.ShowFunktion(&f);
    // Resets the date tab after the week function is already on display; the function reported
    // must not follow it.
    seite.TSDatum->SetCode(TDateCode());
    EXPECT_EQ(seite.Funktion(), pfKWDruckdatum);
    // Counter C as start value, two digits, offset 15.
    f.SetProgFunc(pfZaehlerC);
    f.SetParams(QStringLiteral("S2+15"));
    seite.ShowFunktion(&f);
    // The counter buttons are indexed from 0 for counter A, so index 2 is counter C.
    EXPECT_TRUE(seite.RBZaehler[2]->isChecked());
    EXPECT_TRUE(seite.TSZaehler->RBStartwert->isChecked());
    EXPECT_EQ(seite.TSZaehler->IIZaehler->Value(), 2);
    EXPECT_EQ(seite.TSZaehler->IIOffset->Value(), 15);
}

// ---------------------------------------------------------------------------------------------------------------
// Counter page

TEST(ZaehlerWertTest, ChecksCompletesAndResizesValues)
{
    // The result is the position of the first unfit character counted from 1, and 0 means that the
    // value fits. In 00A2 the A gives 3. Under the pattern AB-00 the A takes a digit or a capital
    // letter, while B refuses the digit in Z1x05, hence 2. The x in the place of the dash is not
    // objected to.
    EXPECT_EQ(CheckZaehlerWert(zbDezimal, QString(), QStringLiteral("0012")), 0);
    EXPECT_EQ(CheckZaehlerWert(zbDezimal, QString(), QStringLiteral("00A2")), 3);
    EXPECT_EQ(CheckZaehlerWert(zbHexadezimal, QString(), QStringLiteral("0FG")), 3);
    EXPECT_EQ(CheckZaehlerWert(zbKleinbuchstaben, QString(), QStringLiteral("abC")), 3);
    EXPECT_EQ(CheckZaehlerWert(zbFreiesFormat, QStringLiteral("AB-00"), QStringLiteral("Z1x05")), 2);
    EXPECT_EQ(CheckZaehlerWert(zbFreiesFormat, QStringLiteral("AB-00"), QStringLiteral("9Zx05")), 0);

    // Characters already entered stay and the open places are filled from one end of their range.
    // 1__ is completed upwards to 1FF. __-__ is completed downwards, each place by its own pattern
    // character: 0 for A and 0, a for b, with the dash untouched.
    QString wert = QStringLiteral("1__");
    CompleteZaehlerWert(zbHexadezimal, QString(), 1, wert, QLatin1Char('_'), true);
    EXPECT_EQ(wert, QStringLiteral("1FF"));
    wert = QStringLiteral("__-__");
    CompleteZaehlerWert(zbFreiesFormat, QStringLiteral("Ab-0b"), 0, wert, QLatin1Char('_'), false);
    EXPECT_EQ(wert, QStringLiteral("0a-0a"));

    // Changes in length happen on the left: 0001 cut to two digits is 01, and B widened to three
    // letters is AAB. With true as last argument the new places take the highest digit, so a
    // maximum of 9999 grows to 999999 and not to 009999.
    EXPECT_EQ(ResizeZaehlerWert(zbDezimal, QStringLiteral("0001"), 4, 2, false), QStringLiteral("01"));
    EXPECT_EQ(ResizeZaehlerWert(zbDezimal, QStringLiteral("9999"), 4, 6, true), QStringLiteral("999999"));
    EXPECT_EQ(ResizeZaehlerWert(zbGrossbuchstaben, QStringLiteral("B"), 1, 3, false), QStringLiteral("AAB"));
}

TEST_F(VariablenVerwTest, CounterPageDefaultsDigitsAndFormatErrors)
{
    dlg.Open();
    Neu(vtZaehler, QStringLiteral("Nummer"));
    TVarZaehlerSeite* z = dlg.TSVarZaehler;
    EXPECT_EQ(dlg.HelpContext(), 194);
    EXPECT_EQ(z->CBVZBasis->currentText(), QStringLiteral("Dezimal (0..9)"));
    EXPECT_EQ(z->IIVZAnzahlStellen->Value(), 4);
    EXPECT_EQ(z->MEVZStartwert->EditText(), QStringLiteral("0001"));
    EXPECT_EQ(z->MEVZMinWert->EditText(), QStringLiteral("0001"));
    EXPECT_EQ(z->MEVZMaxWert->EditText(), QStringLiteral("9999"));
    EXPECT_EQ(z->IIVZSchrittweite->Value(), 1);
    EXPECT_EQ(z->CBVZIntervall->currentIndex(), 0);
    EXPECT_EQ(z->CBVZZuruecksetzen->currentIndex(), 0);
    // The reset items say what the stored values do: 2 restarts at the start value, 3 at the minimum.
    EXPECT_EQ(z->CBVZZuruecksetzen->itemText(zrUeberlaufStart), QStringLiteral("Nein, bei Überlauf auf Startwert setzen"));
    EXPECT_EQ(z->CBVZZuruecksetzen->itemText(zrUeberlauf), QStringLiteral("Nein, bei Überlauf auf Mindestwert setzen"));

    // The change report makes the page cut its values to the new length. Going back to 4
    // afterwards has to give 9999 again, so the maximum is widened with nines and not with zeros.
    Setzen(z->IIVZAnzahlStellen, 2);
    EXPECT_EQ(z->MEVZStartwert->EditText(), QStringLiteral("01"));
    EXPECT_EQ(z->MEVZMaxWert->EditText(), QStringLiteral("99"));
    Setzen(z->IIVZAnzahlStellen, 4);
    EXPECT_EQ(z->MEVZMaxWert->EditText(), QStringLiteral("9999"));

    // Asking at print start needs a prompt text.
    z->CBVZZuruecksetzen->setCurrentIndex(zrAbfrage);
    EXPECT_FALSE(dlg.BtnUebernehmen->isEnabled());
    z->EdtVZAbfragetext->setText(QStringLiteral("Startnummer?"));
    EXPECT_TRUE(dlg.BtnUebernehmen->isEnabled());

    // With both the start value and the maximum unfit only the start value is reported, its character selected.
    z->MEVZStartwert->SetEditText(QStringLiteral("00x1"));
    z->MEVZMaxWert->SetEditText(QStringLiteral("y999"));
    dlg.BtnUebernehmenClick();
    EXPECT_EQ(shown, QStringList{QStringLiteral("Falsches Format!|Startwert")});
    // A refused apply leaves the dialog in editing and the list empty, so the values can be
    // corrected and applied again below.
    EXPECT_TRUE(dlg.Editing());
    EXPECT_EQ(z->MEVZStartwert->selectedText(), QStringLiteral("x"));
    EXPECT_EQ(Variablen().Count(), 0);

    z->MEVZStartwert->SetEditText(QStringLiteral("0005"));
    z->MEVZMaxWert->SetEditText(QStringLiteral("0500"));
    // Entry 2 stands for no leading zeros and no blanks in their place, which is why 0005 is
    // output as plain 5 further down.
    z->CBVZNullen->setCurrentIndex(2);
    z->CBVZIntervall->setCurrentIndex(1);
    // No change report is needed here, since applying reads the input's current value.
    z->IIVZIntervall->SetValue(3);
    dlg.BtnUebernehmenClick();
    auto* nummer = dynamic_cast<TVarZaehler*>(Variablen().Find(QStringLiteral("Nummer")));
    ASSERT_NE(nummer, nullptr);
    EXPECT_EQ(nummer->StartWert(), QStringLiteral("0005"));
    EXPECT_EQ(nummer->MaxWert(), QStringLiteral("0500"));
    EXPECT_TRUE(nummer->KeineNullen());
    EXPECT_FALSE(nummer->FuelleBlanks());
    EXPECT_EQ(nummer->Intervall(), 3);
    EXPECT_EQ(nummer->AsText(-1), QStringLiteral("5"));
    // Opening the stored counter again checks the way back: the two flags must lead to entry 2,
    // and the interval to the entry "Nach" with its number 3.
    Bearbeiten(nummer);
    EXPECT_EQ(z->CBVZNullen->currentIndex(), 2);
    EXPECT_EQ(z->CBVZIntervall->currentText(), QStringLiteral("Nach"));
    EXPECT_EQ(z->IIVZIntervall->Value(), 3);
}

TEST_F(VariablenVerwTest, OwnCounterPatternTakesOnlyPlaceholdersAndKeepsLiteralsFixed)
{
    dlg.Open();
    Neu(vtZaehler, QStringLiteral("Code"));
    TVarZaehlerSeite* z = dlg.TSVarZaehler;
    // The base list is in the order of the enum, so the enum value serves as the index. A pattern
    // of one's own enables the format panel and switches off the treatment of leading zeros.
    z->CBVZBasis->setCurrentIndex(zbFreiesFormat);
    EXPECT_TRUE(z->PnVZFormat->isEnabled());
    EXPECT_FALSE(z->PnVZNullen->isEnabled());
    // Cleared first so that the typed text is all there is. The x is neither a placeholder nor an
    // accepted separator and is dropped, while the dash stays.
    z->EDTVZFormat->clear();
    Type(z->EDTVZFormat, QStringLiteral("ABx-00"));
    EXPECT_EQ(z->EDTVZFormat->text(), QStringLiteral("AB-00"));
    z->ApplyZaehlerMasks();
    // In the edit mask the dash is escaped with a backslash (doubled in the C++ literal), so it is
    // a fixed character that cannot be typed over.
    EXPECT_EQ(z->MEVZStartwert->EditMask(), QStringLiteral("AB\\-00"));
}

// ---------------------------------------------------------------------------------------------------------------
// Prompt pages

TEST(WertInkrementeTest, OnePerDecimalPlaceThenPowersOfTen)
{
    // Three decimal places give three steps below 1, followed by 1, 10, 100 and 1000 up to the
    // maximum, seven in all.
    EXPECT_EQ(WertInkremente(3, 1000, QLatin1Char(',')),
              (QStringList{"0,001", "0,01", "0,1", "1", "10", "100", "1000"}));
    // With the standard maximum of 1e14 the list still ends at 100000000, so the steps have an
    // upper end of their own.
    const QStringList standard = WertInkremente(0, 1e14, QLatin1Char(','));
    EXPECT_EQ(standard.first(), QStringLiteral("1"));
    EXPECT_EQ(standard.last(), QStringLiteral("100000000"));
    // Every decimal place takes one power of ten from the limit: 1e14 / 10^3 = 1e11.
    EXPECT_EQ(WertGrenze(3), 1e11);
}

TEST_F(VariablenVerwTest, TextPromptPassesClassLengthsAndMaskToItsEdits)
{
    dlg.Open();
    Neu(vtAbfrageText, QStringLiteral("PLZ"));
    TAbfrTextSeite* t = dlg.TSAbfrText;
    t->CBAbfrTextType->setCurrentIndex(8); // "Nur Ziffern"
    // Both length limits are reported as changes because the page has to pass them on to its
    // edits, where they are checked below.
    Setzen(t->IIAbfrTextMinZchn, 3);
    Setzen(t->IIAbfrTextMaxZchn, 5);
    EXPECT_EQ(t->MEAbfrTextVorgabe->MaskType(), mtZiffern);
    EXPECT_EQ(t->MEAbfrTextAnzeige->MinLength(), 3);
    EXPECT_EQ(t->MEAbfrTextAnzeige->MaxLength(), 5);
    EXPECT_TRUE(t->CBAbfrTextLeerzeichen->isEnabled());
    EXPECT_FALSE(t->PnAbfrTextMaske->isEnabled());

    t->CBAbfrTextType->setCurrentIndex(9); // "Benutzerdefiniert"
    EXPECT_FALSE(t->PnAbfrTextZeichen->isEnabled());
    // InsertMaskChar() adds at the caret, so two calls and the inserted rest make up 00-00. The
    // ticked box then appends ;0 to the mask, and both the default and the placeholder edit must
    // receive the result.
    t->BEAbfrTextMaske->clear();
    t->InsertMaskChar(QStringLiteral("0"));
    t->InsertMaskChar(QStringLiteral("0"));
    t->BEAbfrTextMaske->insert(QStringLiteral("-00"));
    t->CBAbfrTextOhneMaske->setChecked(true);
    t->ApplyAbfrTextMask();
    EXPECT_EQ(t->MEAbfrTextVorgabe->EditMask(), QStringLiteral("00-00;0"));
    EXPECT_EQ(t->MEAbfrTextAnzeige->EditMask(), QStringLiteral("00-00;0"));
    EXPECT_EQ(t->MEAbfrTextVorgabe->MaskType(), mtMaske);
}

TEST_F(VariablenVerwTest, ValuePromptOffersIncrementsAndLimitsItsInputs)
{
    dlg.Open();
    Neu(vtAbfrageZahl, QStringLiteral("Menge"));
    EXPECT_EQ(dlg.HelpContext(), 196);
    TAbfrWertSeite* w = dlg.TSAbfrWert;
    EXPECT_EQ(w->CBAbfrWertInkrement->currentText(), QStringLiteral("1"));
    EXPECT_EQ(w->FIAbfrWertMaxWert->Value(), 1e14);
    Setzen(w->IIAbfrWertDezStellen, 3);
    // The separator comes from the settings, so the expected increments hold for a decimal comma
    // as well as for a point.
    const QString sep = FormatSettings().DecimalSeparator;
    const QStringList inkremente = w->Inkremente();
    ASSERT_GE(inkremente.size(), 4);
    EXPECT_EQ(inkremente.mid(0, 4), (QStringList{"0" + sep + "001", "0" + sep + "01", "0" + sep + "1", "1"}));
    // The range follows the decimal places: with three of them 1e14 shrinks to 1e11 on either side
    // of zero.
    EXPECT_EQ(w->FIAbfrWertMinWert->Max(), 1e11);
    EXPECT_EQ(w->FIAbfrWertMinWert->Min(), -1e11);
    EXPECT_EQ(w->FIAbfrWertMinWert->Precision(), 3);
    // The default and placeholder values are kept within the minimum and maximum.
    w->FIAbfrWertMinWert->SetValue(-2);
    w->FIAbfrWertMaxWert->SetValue(50);
    // The minimum and maximum above are set without a report; this change of the decimal places is
    // what makes the page recompute the ranges of the default and placeholder inputs, now from -2
    // to 50.
    Setzen(w->IIAbfrWertDezStellen, 2);
    EXPECT_EQ(w->FIAbfrWertVorgabe->Min(), -2);
    EXPECT_EQ(w->FIAbfrWertAnzeige->Max(), 50);
}

TEST_F(VariablenVerwTest, DatePromptBuildsReadsBackAndPreviewsItsFormat)
{
    dlg.Open();
    Neu(vtAbfrageDatum, QStringLiteral("Lieferung"));
    EXPECT_EQ(dlg.HelpContext(), 197);
    TAbfrDatumSeite* d = dlg.TSAbfrDatum;
    EXPECT_EQ(d->Format(), QString());
    EXPECT_FALSE(d->DTPAbfrDatumVorgabe->isEnabled());
    // The time of day is cut off, since the prompt deals with whole days.
    EXPECT_EQ(d->Vorschau(), FormatAutoTextDate(std::trunc(today), QString()));
    d->RBAbfrDatumVorgabe->setChecked(true);
    d->DTPAbfrDatumVorgabe->setDate(QDate(2026, 12, 24));
    d->Ausgabe->RBDatumFormat->setChecked(true);
    d->Ausgabe->CBDatumTrenner[0]->setCurrentIndex(AutoTextItems::dtPunkt);
    d->Ausgabe->CBDatumTrenner[1]->setCurrentIndex(AutoTextItems::dtPunkt);
    d->Ausgabe->CBTag2stellig->setChecked(true);
    d->Ausgabe->CBJahr4stellig->setChecked(true);
    Setzen(d->Ausgabe->IIDatumJahre, 1);
    // The month box was left unticked, so the month is a single M. That shortens months below ten
    // only; December still appears as 12. The preview starts from the given default 24.12.2026,
    // not from today, and adds the year.
    EXPECT_EQ(d->Format(), QStringLiteral("TT.M.JJJJ+1"));
    EXPECT_EQ(d->Vorschau(), QStringLiteral("24.12.2027"));
    dlg.EdtAbfragetext->setText(QStringLiteral("Lieferdatum?"));
    dlg.BtnUebernehmenClick();
    auto* lieferung = dynamic_cast<TVarAbfrageDatum*>(Variablen().Find(QStringLiteral("Lieferung")));
    ASSERT_NE(lieferung, nullptr);
    EXPECT_EQ(lieferung->FAusgabeFormat, QStringLiteral("TT.M.JJJJ+1"));
    EXPECT_EQ(lieferung->FVorgabe, abdWieAngegeben);
    // The date is stored as entered. The offset belongs to the output format and must not be
    // worked into the default date.
    EXPECT_EQ(lieferung->FVorgabeDatum, EncodeDate(2026, 12, 24));

    // Another prompt's month name does not stay behind.
    auto* anders = AddVar<TVarAbfrageDatum>("Anders");
    anders->FAbfrageText = "x";
    anders->FAusgabeFormat = "TT.MMM.JJJJ";
    Bearbeiten(anders);
    EXPECT_TRUE(d->Ausgabe->CBMonatKurz->isChecked());
    // Closes the other prompt unchanged before the first one is opened again on the same page,
    // whose controls have just shown the short month name.
    dlg.BtnVerwerfenClick();
    Bearbeiten(lieferung);
    EXPECT_FALSE(d->Ausgabe->CBMonatKurz->isChecked());
    EXPECT_TRUE(d->Ausgabe->CBJahr4stellig->isChecked());
    EXPECT_EQ(d->Ausgabe->IIDatumJahre->Value(), 1);
    EXPECT_EQ(d->DTPAbfrDatumVorgabe->date(), QDate(2026, 12, 24));
}

TEST_F(VariablenVerwTest, ListPromptEditsItsEntriesInPlaceAndKeepsTheDefault)
{
    dlg.Open();
    Neu(vtAbfrageListe, QStringLiteral("Farbe"));
    TAbfrListeSeite* l = dlg.TSAbfrListe;
    QListWidget* lv = l->LVAbfrListeWerte;
    // A chain of new entries, each closed with a text; an empty one ends it and goes without a question.
    dlg.show();
    // The button starts the chain just once. Each closed entry brings up the next one by itself,
    // and the event loop has to run in between for that to happen. Setting the text and calling
    // EditEnded() takes the place of typing into the item.
    for (const QString& wert : {QStringLiteral("rot"), QStringLiteral("grün"), QStringLiteral("blau")}) {
        if (wert == QStringLiteral("rot"))
            l->BtnAbfrListeNewClick();
        QApplication::processEvents();
        lv->currentItem()->setText(wert);
        l->EditEnded(lv->currentItem());
        QApplication::processEvents();
    }
    // Three filled entries and the empty one that the chain has opened last. Closing it without a
    // text removes it again.
    ASSERT_EQ(lv->count(), 4);
    l->EditEnded(lv->currentItem());
    QApplication::processEvents();
    EXPECT_EQ(l->Werte(), (QStringList{"rot", "grün", "blau"}));
    EXPECT_FALSE(l->FAbfrListeAdd);
    EXPECT_TRUE(shown.isEmpty());

    // Emptying an existing entry asks; "Nein" restores its text.
    answer = 7;
    // Row 1 is grün, and its old text must appear in the question although the item is already
    // empty by then.
    lv->setCurrentRow(1);
    lv->currentItem()->setText(QString());
    l->EditEnded(lv->currentItem());
    QApplication::processEvents();
    EXPECT_EQ(shown, QStringList{QStringLiteral("Eintrag entfernen|grün")});
    EXPECT_EQ(l->Werte(), (QStringList{"rot", "grün", "blau"}));

    // The chosen default follows its entry through sorting and moving.
    l->CBAbfrListeVorgabe->setCurrentIndex(l->CBAbfrListeVorgabe->findText(QStringLiteral("rot")));
    // With false the order is ascending: rot, grün, blau becomes blau, grün, rot. The default is
    // found again by its text, not by its old position.
    l->Sortieren(false);
    EXPECT_EQ(l->Werte(), (QStringList{"blau", "grün", "rot"}));
    EXPECT_EQ(l->CBAbfrListeVorgabe->currentText(), QStringLiteral("rot"));
    lv->setCurrentRow(2);
    // Moves the selected entry by two rows towards the top, so rot goes from row 2 to row 0 and
    // the other two move down. At the top the button for moving up is off, the one for the last
    // place still on.
    l->Verschieben(-2);
    EXPECT_EQ(l->Werte(), (QStringList{"rot", "blau", "grün"}));
    EXPECT_EQ(l->CBAbfrListeVorgabe->currentText(), QStringLiteral("rot"));
    EXPECT_FALSE(l->BtnAbfrListeUp->isEnabled());
    EXPECT_TRUE(l->BtnAbfrListeLast->isEnabled());

    dlg.EdtAbfragetext->setText(QStringLiteral("Welche Farbe?"));
    dlg.BtnUebernehmenClick();
    auto* farbe = dynamic_cast<TVarAbfrageListe*>(Variablen().Find(QStringLiteral("Farbe")));
    ASSERT_NE(farbe, nullptr);
    // The entries are stored in the order shown on the page, not in the order in which they were
    // entered.
    EXPECT_EQ(farbe->Vorgaben(), (QStringList{"rot", "blau", "grün"}));
    EXPECT_EQ(farbe->Vorgabe(), QStringLiteral("rot"));

    // With one entry nothing can be sorted or moved.
    answer = 6;
    Bearbeiten(farbe);
    // The deletion acts on the selected row, so a row is selected before each click. With 6 as the
    // answer both go through and one entry of three is left.
    lv->setCurrentRow(0);
    l->BtnAbfrListeDeleteClick();
    lv->setCurrentRow(0);
    l->BtnAbfrListeDeleteClick();
    // The remaining entry is selected on purpose: the buttons must be off because there is just
    // one entry, not because nothing is selected.
    lv->setCurrentRow(0);
    EXPECT_EQ(lv->count(), 1);
    for (QPushButton* b : {l->BtnAbfrListeSortDown, l->BtnAbfrListeSortUp, l->BtnAbfrListeFirst, l->BtnAbfrListeUp,
                           l->BtnAbfrListeDown, l->BtnAbfrListeLast})
        EXPECT_FALSE(b->isEnabled());
    dlg.hide();
}
