/*
 * Drives the placeholder dialogs without running them modally. The usual path is that Prepare
 * loads a text or parameters into the pages, the test reads or clicks the controls, and Finish
 * turns their state back into a text, accepting on 6 and refusing on 7. A placeholder that is
 * loaded and accepted untouched has to come back character for character. Previews and counters
 * also depend on globals such as AutoTextSchrittweite, AutoTextAktStand, AutoTextZeit and today,
 * so tests that rely on their values set them before calling Prepare.
 */
#include "VariablesTestSupport.h"

#include "ui/controls/edits/NumInput.h"
#include "variables/DQOptionenDlg.h"
#include "variables/ProgFunktionen.h"
#include "variables/ui/AutoTextDlg.h"
#include "variables/ui/AutoTextPages.h"
#include "variables/ui/ProgFuncParamsDlg.h"
#include "variables/ui/TextFuncParamsDlg.h"
#include "variables/ui/VarSeitenFunktion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

using PlaceholderDialogsTest = VariablesTest;

namespace {

// What the AutoText dialog returns on "Übernehmen" for a given text.
QString AutoTextResult(TDlgAutoText& Dlg, const QString& Text, bool Filter = false)
{
    Dlg.Prepare(Text, Filter);
    // The start value is no valid placeholder, so a Finish that returns true without writing its
    // result shows up in the comparison.
    QString result = QStringLiteral("unverändert");
    EXPECT_TRUE(Dlg.Finish(6, result));
    return result;
}

} // namespace

TEST_F(PlaceholderDialogsTest, AutoTextPlaceholdersComeBackUnchanged)
{
    // The texts with $Name refer to this variable, and its value is what the cut in the last
    // preview below is taken from.
    AddVar<TVarKonstateText>(QStringLiteral("Name"))->SetText(QStringLiteral("Musterfrau"));
    TDlgAutoText dlg;
    // One dialog serves the whole list, so a control left over from the previous placeholder would
    // spoil the next round trip.
    for (const char* text : {"{#AS3+12}", "{#C}", "{&TTMMJJ}", "{&JJJJ}", "{%TT.MM.JJJJ}", "{!hh-12:mm}",
                             "{!hh:mm:ss}", "{/WW/JJJJ}", "{\\W-JJ}", "{?05}", "{$Name[<3,-2]}", "{$Name,2}"})
        EXPECT_EQ(AutoTextResult(dlg, QString::fromLatin1(text)), QString::fromLatin1(text));
    // The controls show what was read.
    dlg.Prepare(QStringLiteral("{&TTMMJJ}"), false);
    // Page 1 holds the date. TTMMJJ has nothing between its parts, which both separator boxes must
    // show as "(ohne)".
    EXPECT_EQ(dlg.PageControl1->currentIndex(), 1);
    EXPECT_EQ(dlg.TSDatum->CBDatumTrenner[0]->currentText(), QStringLiteral("(ohne)"));
    EXPECT_EQ(dlg.TSDatum->CBDatumTrenner[1]->currentText(), QStringLiteral("(ohne)"));
    dlg.Prepare(QStringLiteral("{#AS3+12}"), false);
    // The parts of {#AS3+12} land in separate controls: S checks the start value button, 3 goes to
    // the number and 12 to the offset.
    EXPECT_TRUE(dlg.TSZaehler->RBStartwert->isChecked());
    EXPECT_EQ(dlg.TSZaehler->IIZaehler->Value(), 3);
    EXPECT_EQ(dlg.TSZaehler->IIOffset->Value(), 12);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("AutoText-Feld ändern ..."));
    dlg.Prepare(QStringLiteral("{$Name[<3,-2]}"), false);
    EXPECT_TRUE(dlg.TSVariable->Teil->RBVXVonRechts->isChecked());
    EXPECT_TRUE(dlg.TSVariable->Teil->RBVXZchnRechts->isChecked());
    // Counted from the right, the third character of "Musterfrau" is the r before "au"; two
    // characters taken leftwards from there are "fr".
    EXPECT_EQ(dlg.TxtVorschau->text(), QStringLiteral("fr"));
}

TEST_F(PlaceholderDialogsTest, AutoTextEmptyTextsOpenOnTheirFirstPage)
{
    TDlgAutoText dlg;
    EXPECT_EQ(AutoTextResult(dlg, QString()), QStringLiteral("{#A}"));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("AutoText-Feld einfügen ..."));
    // With the filter on, an empty text opens on the date page instead of the counter page, so the
    // bare date placeholder comes back and the counter tab is hidden.
    EXPECT_EQ(AutoTextResult(dlg, QString(), true), QStringLiteral("{&}"));
    EXPECT_FALSE(dlg.PageControl1->isTabVisible(0));
    EXPECT_TRUE(dlg.PageControl1->isTabVisible(3));
    // A reading that stops at a foreign character shows the placeholder rebuilt from what it read.
    EXPECT_EQ(AutoTextResult(dlg, QStringLiteral("{&TT.MMx.JJ}")), QStringLiteral("{&TT.MM}"));
    // The preview follows the rebuilt placeholder: day and month appear, while the year behind the
    // foreign x is gone.
    EXPECT_EQ(dlg.TxtVorschau->text(), QStringLiteral("10.12"));
}

TEST_F(PlaceholderDialogsTest, AutoTextControlsRebuildThePlaceholder)
{
    TDlgAutoText dlg;
    dlg.Prepare(QString(), false);
    // click() is used rather than setChecked() because it also emits clicked, as a user's click
    // would.
    dlg.TSZaehler->RBEndwert->click();
    EXPECT_EQ(dlg.TxtFormat->text(), QStringLiteral("{#AE}"));
    dlg.TSZaehler->RBZaehler[1]->click();
    dlg.TSZaehler->CBZaehler->click();
    dlg.TSZaehler->IIZaehler->SetValue(4);
    // The handler is called by hand after SetValue, so the rebuild of the format text does not
    // hang on whether setting a value from code raises it.
    dlg.TSZaehler->IIZaehler->OnChangeValue(dlg.TSZaehler->IIZaehler);
    // B comes from the second counter button, E is still set from the first click, and 4 appears
    // because CBZaehler switched the number on.
    EXPECT_EQ(dlg.TxtFormat->text(), QStringLiteral("{#BE4}"));

    // Date: the month forms exclude each other.
    dlg.PageControl1->setCurrentIndex(1);
    // Changing the page is enough to rebuild the format text; no control of the new page has been
    // touched yet.
    EXPECT_EQ(dlg.TxtFormat->text(), QStringLiteral("{&}"));
    dlg.TSDatum->RBDatumFormat->click();
    dlg.TSDatum->CBMonat2stellig->click();
    // The order matters: the two-digit month is checked first, so this click has something to
    // switch off.
    dlg.TSDatum->CBMonatLang->click();
    EXPECT_FALSE(dlg.TSDatum->CBMonat2stellig->isChecked());
    dlg.TSDatum->CBDatumTrenner[0]->setCurrentIndex(AutoTextItems::dtLz);
    dlg.TSDatum->CBDatumTrenner[1]->setCurrentIndex(AutoTextItems::dtPunkt);
    // Separator 0 stands between day and month and separator 1 between month and year, which gives
    // a blank after T and a dot after MMMM.
    EXPECT_EQ(dlg.TxtFormat->text(), QStringLiteral("{&T MMMM.JJ}"));

    // Time: the seconds controls follow "Sekunden anzeigen" inside the format panel.
    dlg.PageControl1->setCurrentIndex(2);
    EXPECT_FALSE(dlg.TSUhrzeit->IISekunden->isEnabled());
    dlg.TSUhrzeit->RBZeitFormat->click();
    EXPECT_TRUE(dlg.TSUhrzeit->IISekunden->isEnabled());
    dlg.TSUhrzeit->CBSekundenAnzeigen->click();
    EXPECT_FALSE(dlg.TSUhrzeit->IISekunden->isEnabled());
    // The test picks no time separator, so the semicolon is the one the page brings along.
    EXPECT_EQ(dlg.TxtFormat->text(), QStringLiteral("{!hh;mm}"));
}

TEST_F(PlaceholderDialogsTest, AutoTextStoresTheStepOnlyOnYesFromTheCounterPage)
{
    // The steps are global and indexed by counter, A being 0 and C being 2. The entry is cleared
    // so that a value from another test cannot decide this one.
    AutoTextSchrittweite[2] = 0;
    TDlgAutoText dlg;
    dlg.Prepare(QStringLiteral("{#C}"), false);
    EXPECT_EQ(dlg.TSZaehler->IISchrittweite->Value(), 0);
    EXPECT_FALSE(dlg.TSZaehler->LbHinweis->isHidden());
    dlg.TSZaehler->IISchrittweite->SetValue(5);
    QString text = QStringLiteral("{#C}");
    // Refusing must leave both the stored step and the caller's text as they were, although the
    // control already shows 5.
    EXPECT_FALSE(dlg.Finish(7, text));
    EXPECT_EQ(AutoTextSchrittweite[2], 0);
    EXPECT_EQ(text, QStringLiteral("{#C}"));
    // Another change on the page reloads the stored step.
    dlg.TSZaehler->RBStartwert->click();
    EXPECT_EQ(dlg.TSZaehler->IISchrittweite->Value(), 0);
    dlg.TSZaehler->IISchrittweite->SetValue(5);
    EXPECT_TRUE(dlg.Finish(6, text));
    EXPECT_EQ(AutoTextSchrittweite[2], 5);
    // The S comes from the click on RBStartwert above; the step itself is not part of the
    // placeholder and goes to the global array.
    EXPECT_EQ(text, QStringLiteral("{#CS}"));
}

TEST_F(PlaceholderDialogsTest, TextFunctionInstructionsComeBackUnchanged)
{
    AddVar<TVarKonstateText>(QStringLiteral("Artikel"))->SetText(QStringLiteral("AB-123"));
    TDlgTextFuncParams dlg;
    // The first insert call offers "Teiltext" from 1 to 1.
    dlg.Prepare(QStringLiteral("$Artikel"), QString());
    // An empty instruction stands for a first insertion. From 1 to 1 cuts "AB-123" down to its
    // first character, "A".
    EXPECT_EQ(dlg.Instruction(), QStringLiteral("1-1"));
    EXPECT_EQ(dlg.TxtAktWert->text(), QStringLiteral("AB-123"));
    EXPECT_EQ(dlg.TxtVorschau->text(), QStringLiteral("A"));
    for (const char* instruction : {"~", "-x y", "#_", "<3-5", "2,-4", "A", "b?"}) {
        dlg.Prepare(QStringLiteral("$Artikel"), QString::fromLatin1(instruction));
        QString result;
        EXPECT_TRUE(dlg.Finish(6, result));
        EXPECT_EQ(result, QString::fromLatin1(instruction));
    }
    dlg.Prepare(QStringLiteral("$Artikel"), QStringLiteral("-x y"));
    // The edit shows the blank as U+02FD to make it visible, yet the loop above got "-x y" back
    // with a plain blank, so the mark must be translated back on reading.
    EXPECT_EQ(dlg.EdtAlleAusser->text(), QStringLiteral("x\u02FDy"));
    EXPECT_EQ(dlg.BtnUebernehmen->text(), QStringLiteral("Ändern"));
    // An instruction after those the identifier already carries.
    dlg.Prepare(QStringLiteral("$Artikel{#}"), QStringLiteral("~"));
    // {#} leaves the digits "123" of "AB-123", and ~ then turns them round.
    EXPECT_EQ(dlg.TxtVorschau->text(), QStringLiteral("321"));
    // The edits refuse the characters of the chain syntax and show blanks.
    EXPECT_EQ(FilterTextFuncInput(QStringLiteral("a {b}|c"), true), QStringLiteral("a\u02FDbc"));
}

TEST_F(PlaceholderDialogsTest, ProgramFunctionParametersComeBackUnchanged)
{
    TDlgProgFuncParams dlg;
    const struct {
        TProgFunc Func;
        const char* Params;
        TDlgProgFuncParams::TPage Page;
    } cases[] = {
        {pfZaehlerA, "S3+12", TDlgProgFuncParams::pgZaehler},   {pfZaehlerB, "E-5", TDlgProgFuncParams::pgZaehler},
        {pfZaehlerC, "", TDlgProgFuncParams::pgZaehler},        {pfUhrzeit, "hh:mm+30", TDlgProgFuncParams::pgUhrzeit},
        {pfUhrzeit, "hh-12:mm", TDlgProgFuncParams::pgUhrzeit}, {pfKWTagesdatum, "WW/JJJJ", TDlgProgFuncParams::pgKalWoche},
        {pfZufall, "05", TDlgProgFuncParams::pgZufall},         {pfTagesdatum, "TT.MM.JJJJ+1", TDlgProgFuncParams::pgDatum},
        {pfDruckdatum, "JJ", TDlgProgFuncParams::pgDatum},
    };
    for (const auto& c : cases) {
        TProgFunktion* f = ProgFunktionen().ByFunc(c.Func);
        dlg.Prepare(f, QString::fromLatin1(c.Params));
        EXPECT_EQ(dlg.Page(), c.Page) << c.Params;
        // The start value matters for pfZaehlerC, whose parameters are empty: a result that was
        // not written would otherwise look correct.
        QString result = QStringLiteral("unverändert");
        EXPECT_TRUE(dlg.Finish(6, result));
        EXPECT_EQ(result, QString::fromLatin1(c.Params));
    }
    // A number with neither S nor E before it refers to the current count.
    dlg.Prepare(ProgFunktionen().ByFunc(pfZaehlerA), QStringLiteral("3"));
    EXPECT_TRUE(dlg.TSZaehler->RBAktStand->isChecked());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Parameter für \"@") + ProgFunktionen().ByFunc(pfZaehlerA)->Name() +
                                     QLatin1Char(':'));
    // Set before Prepare, because the preview is read right after it without any further change.
    AutoTextAktStand[0] = 7;
    dlg.Prepare(ProgFunktionen().ByFunc(pfZaehlerA), QString());
    EXPECT_EQ(dlg.TxtVorschau->text(), QStringLiteral("7"));
}

TEST_F(PlaceholderDialogsTest, VariableDecimalsReturnTheBareNumber)
{
    auto* preis = AddVar<TVarKonstateNum>(QStringLiteral("Preis"));
    preis->SetWert(2.5);
    TDlgProgFuncParams dlg;
    dlg.Prepare(preis, QString());
    // -1 stands for "no decimals given" and comes back as an empty text, which has to overwrite
    // the "x" below.
    EXPECT_EQ(dlg.TSDezimalstellen->IIVarKommaStellen->Value(), -1);
    QString result = QStringLiteral("x");
    EXPECT_TRUE(dlg.Finish(6, result));
    EXPECT_TRUE(result.isEmpty());
    dlg.Prepare(preis, QStringLiteral("2"));
    // The brackets belong to the displayed format; Finish hands back the bare "2".
    EXPECT_EQ(dlg.TxtFormat->text(), QStringLiteral("[2]"));
    EXPECT_EQ(dlg.TxtVorschau->text(), QStringLiteral("2,50"));
    EXPECT_TRUE(dlg.Finish(6, result));
    EXPECT_EQ(result, QStringLiteral("2"));
    EXPECT_FALSE(dlg.Finish(7, result));
}

TEST_F(PlaceholderDialogsTest, MailMergeValueButtonReplacesThePlaceholderAtTheCaret)
{
    SeriendruckInfo();
    TDlgDQOptionen dlg;
    QString offered;
    // Takes the place of the AutoText dialog: it records what the button offers, puts in a new
    // placeholder and returns true to accept it.
    dlg.OnAutoText = [&offered](QString& Placeholder) {
        offered = Placeholder;
        Placeholder = QStringLiteral("{&TT.MM.JJJJ}");
        return true;
    };
    QLineEdit* edit = dlg.EdtValue[0];
    edit->setText(QStringLiteral("bis {&} heute"));
    // Position 6 lies between & and }, so the caret is inside the placeholder that runs from 4 to
    // 7.
    edit->setCursorPosition(6);
    edit->setEnabled(true);
    // A disabled QPushButton ignores click(), and the handler would not run.
    dlg.BtnFunc[0]->setEnabled(true);
    dlg.BtnFunc[0]->click();
    EXPECT_EQ(offered, QStringLiteral("{&}"));
    EXPECT_EQ(edit->text(), QStringLiteral("bis {&TT.MM.JJJJ} heute"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("{&TT.MM.JJJJ}"));
    // Without a placeholder at the caret the result goes in at the caret.
    edit->setText(QStringLiteral("ab "));
    edit->setCursorPosition(3);
    dlg.BtnFunc[0]->click();
    EXPECT_TRUE(offered.isEmpty());
    EXPECT_EQ(edit->text(), QStringLiteral("ab {&TT.MM.JJJJ}"));
}

// Before the work area has been painted once the time placeholders have no time of a paint: each preview takes
// the time it is made, in the AutoText dialog, the program function's parameters and the variables manager.
TEST_F(PlaceholderDialogsTest, TimePreviewsShowTheTimeTheyAreMadeBeforeAnyPaint)
{
    AutoTextZeit = 0; // nothing painted yet
    today = EncodeDate(2026, 12, 10) + EncodeTime(14, 5, 33, 0);
    TDlgAutoText autoText;
    autoText.Prepare(QStringLiteral("{!hh:mm:ss}"), false);
    EXPECT_EQ(autoText.TxtVorschau->text(), QStringLiteral("14:05:33"));

    AutoTextZeit = 0;
    // The clock moves on before each further preview, from 14:05:33 to 14:06:33 and then 15:06:33.
    // A preview that reused an earlier time would show the wrong minute or hour.
    today += EncodeTime(0, 1, 0, 0);
    TDlgProgFuncParams params;
    params.Prepare(ProgFunktionen().ByFunc(pfUhrzeit), QStringLiteral("hh:mm"));
    EXPECT_EQ(params.TxtVorschau->text(), QStringLiteral("14:06"));

    AutoTextZeit = 0;
    today += EncodeTime(1, 0, 0, 0);
    TVarFunktionSeite seite(nullptr);
    TVarFunktion uhr(QStringLiteral("Uhr"));
    uhr.SetProgFunc(pfUhrzeit);
    uhr.SetParams(QStringLiteral("hh:mm"));
    seite.ShowFunktion(&uhr);
    EXPECT_EQ(seite.Vorschau(), QStringLiteral("15:06"));
}
