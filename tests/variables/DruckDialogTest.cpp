/*
 * Checks the print dialog and the dialog for choosing the first label on a sheet, using real key
 * and mouse events. The print dialog works on the fixture's layout object and on shared print and
 * counter variables: tests set these beforehand, type into the inputs, and look at them again
 * after OK or Cancel. Hooks stand in for the counter question and the range message. The start
 * label tests describe a sheet in tenths of a millimetre and compare the label rectangles drawn
 * for it, at one pixel per millimetre.
 */
#include "VariablesTestSupport.h"

#include "common/UnitLabel.h"
#include "ui/controls/edits/EditTestSupport.h"
#include "ui/controls/edits/NumInput.h"
#include "variables/DruckStartDlg.h"
#include "variables/DruckenDlg.h"

#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

// A click as the mouse gives it: press and release at a point of the widget.
void MouseClick(QWidget* W, Qt::MouseButton Button, QPoint At = {})
{
    // No point given means the centre. QPoint(0, 0) counts as null as well, so a click meant for
    // the outer corner has to use a point such as (1, 1).
    if (At.isNull())
        At = W->rect().center();
    const QPointF global = W->mapToGlobal(QPointF(At));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(At), global, Button, Button, Qt::NoModifier);
    QCoreApplication::sendEvent(W, &press);
    // The held buttons are none here because Qt reports the state after the event, whereas the
    // press already includes its button.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(At), global, Button, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(W, &release);
}

// Gives each test a known start: one label wanted, twelve labels to a sheet and a fixed printer
// name in place of an installed printer.
class DruckDialogTest : public VariablesTest {
protected:
    void SetUp() override
    {
        VariablesTest::SetUp();
        PrintLabelsWanted = 1;
        layout.DruckEtiketten = 12;
        layout.PrinterName = [] { return QStringLiteral("PDF-Datei"); };
    }

    // A source of n records whose first field holds 1 … n.
    void Records(int n)
    {
        // The first line is the header, so n = 0 yields a source with a field but no records.
        QStringList lines{"Nr"};
        for (int i = 1; i <= n; ++i)
            lines << QString::number(i);
        SeriendruckInfo().CreateNewFields({"Nr"});
        SeriendruckInfo().ImportDataBuffer(lines);
    }

    // Types a value into an input and leaves it with Tab, as a user does.
    static void Enter(TIntInput* Input, int Value)
    {
        // Leaving with Tab makes the input check and pass on its value. A refused value keeps the
        // focus in the input.
        Input->SetFocus();
        Input->SelectAll();
        TypeText(Input->Edit(), QString::number(Value));
        SendKey(Input->Edit(), Qt::Key_Tab);
    }

    // The dialog refers to this object and does not copy it: one test changes the labels per sheet
    // while the dialog is open, and others read the print kind back after OK. It therefore has to
    // outlive the dialog.
    TDruckLayoutInfo layout;
};

} // namespace

TEST_F(DruckDialogTest, CountsLabelsAndSheets)
{
    struct Case {
        int Wanted, PerSheet;
        const char* Line; // the count line as read, one space between words, singular for one
        const char* Note;
    };
    // Sheets are wanted divided by per sheet with two decimals: 10 / 12 gives 0,83 and leaves 12 -
    // 10 = 2 labels blank. Exactly one sheet takes the singular "Blatt", full sheets have no note,
    // and a sheet with 0 labels gives 0 without dividing.
    const Case cases[] = {
        {10, 12, "Es werden 10 Etiketten bedruckt, das entspricht (ca.) 0,83 Blättern.",
         "Auf dem letzten Etikettenblatt bleiben 2 Etiketten unbedruckt!"},
        {11, 12, "Es werden 11 Etiketten bedruckt, das entspricht (ca.) 0,92 Blättern.",
         "Auf dem letzten Etikettenblatt bleibt ein Etikett unbedruckt!"},
        {1, 12, "Es wird 1 Etikett bedruckt, das entspricht (ca.) 0,08 Blättern.",
         "Auf dem letzten Etikettenblatt bleiben 11 Etiketten unbedruckt!"},
        {12, 12, "Es werden 12 Etiketten bedruckt, das entspricht (ca.) 1,00 Blatt.", ""},
        {24, 12, "Es werden 24 Etiketten bedruckt, das entspricht (ca.) 2,00 Blättern.", ""},
        {5, 0, "Es werden 5 Etiketten bedruckt, das entspricht (ca.) 0 Blättern.", ""},
    };
    TDlgDrucken dlg(layout, false);
    ShowActive(&dlg);
    for (const auto& c : cases) {
        // Set before the typing, since the line is worked out again when the input is left.
        layout.DruckEtiketten = c.PerSheet;
        Enter(dlg.IIKopien, c.Wanted);
        EXPECT_EQ(dlg.TxtAnzahlen->text(), QString::fromUtf8(c.Line));
        EXPECT_EQ(dlg.FLHinweis->isVisible(), *c.Note != 0);
        if (*c.Note) {
            EXPECT_EQ(dlg.FLHinweis->text(), QString::fromUtf8(c.Note));
        }
    }
    layout.DruckEtiketten = 12;
    Enter(dlg.IIKopien, 10);
    // Fills up to the next full sheet: 10 becomes 12, and from 12, already full, a whole sheet is
    // added to make 24. With 0 labels per sheet the number stays as it is.
    dlg.BtnAddBlatt->click();
    EXPECT_EQ(dlg.IIKopien->Value(), 12);
    dlg.BtnAddBlatt->click();
    EXPECT_EQ(dlg.IIKopien->Value(), 24);
    EXPECT_EQ(AddDruckBlatt(10, 0), 10);
}

TEST_F(DruckDialogTest, TheCutLineThicknessReadsValueThenUnit)
{
    TDlgDrucken dlg(layout, false);
    ShowActive(&dlg);
    EXPECT_EQ(UnitBeside(dlg.FIDicke), QStringLiteral("mm"));
    // The unit has its own label beside the input, so no caption may carry it as well.
    for (QLabel* l : dlg.findChildren<QLabel*>())
        EXPECT_FALSE(l->text().startsWith(QStringLiteral("Dicke:")) && l->text().contains(QStringLiteral("mm")))
            << l->text().toStdString();
}

TEST_F(DruckDialogTest, RecordRangeOfAMailMerge)
{
    Records(50);
    layout.DruckArt = daSeriendruck;
    TDlgDrucken dlg(layout, true);
    ShowActive(&dlg);
    EXPECT_TRUE(dlg.RBSeriendruck->isChecked());
    EXPECT_EQ(PrintCount, 50);
    MouseClick(dlg.RBSDVonBis, Qt::LeftButton);
    ASSERT_TRUE(dlg.PnSDVonBis->isEnabled());
    Enter(dlg.IISDVonSatz, 10);
    Enter(dlg.IISDBisSatz, 20);
    Enter(dlg.IIAnzKopien, 2);
    // Both ends of the range count: 10 to 20 are 11 records, and with 2 copies of each 22 labels.
    EXPECT_EQ(PrintCount, 11);
    EXPECT_TRUE(dlg.TxtAnzahlen->text().startsWith(QStringLiteral("Es werden 22 Etiketten bedruckt,")));
    EXPECT_EQ(dlg.IISDVonSatz->toolTip(), "Nr : 10");
    // The ends never cross, as the one typed last pulls the other along: a start of 30 lifts the
    // end from 20 to 30, then an end of 5 brings the start down to 5.
    Enter(dlg.IISDVonSatz, 30);
    EXPECT_EQ(dlg.IISDBisSatz->Value(), 30);
    Enter(dlg.IISDBisSatz, 5);
    EXPECT_EQ(dlg.IISDVonSatz->Value(), 5);
    Enter(dlg.IISDVonSatz, 10);
    Enter(dlg.IISDBisSatz, 20);
    dlg.BtnOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // Typed record numbers count from 1, the stored ones from 0, so 10 to 20 becomes 9 to 19.
    EXPECT_EQ(PrintFirstRecord, 9);
    EXPECT_EQ(PrintLastRecord, 19);
    EXPECT_EQ(AutoTextKopien, 2);
    EXPECT_EQ(layout.DruckArt, daSeriendruck);
}

TEST_F(DruckDialogTest, NothingToPrintDisablesStart)
{
    Records(0);
    layout.DruckArt = daSeriendruck;
    TDlgDrucken dlg(layout, true);
    ShowActive(&dlg);
    EXPECT_FALSE(dlg.BtnOK->isEnabled());
    // a range over an empty list prints nothing either
    MouseClick(dlg.RBSDVonBis, Qt::LeftButton);
    EXPECT_EQ(PrintCount, 0);
    EXPECT_FALSE(dlg.BtnOK->isEnabled());
}

// No source is loaded here. The dialog replaces the mail merge the layout asks for, and OK writes
// the replacement back to the layout.
TEST_F(DruckDialogTest, MailMergeWithoutSourceFallsBackToIdenticalLabels)
{
    layout.DruckArt = daSeriendruck;
    TDlgDrucken dlg(layout, false);
    ShowActive(&dlg);
    EXPECT_TRUE(dlg.RBGleich->isChecked());
    EXPECT_FALSE(dlg.RBSeriendruck->isEnabled());
    dlg.BtnOK->click();
    EXPECT_EQ(layout.DruckArt, daGleich);
}

TEST_F(DruckDialogTest, CounterThatNeverMovesAsksBeforeAnythingIsStored)
{
    // Arguments are start, end and step. An end equal to the start, or on the side the step leads
    // away from, is never reached, as with 5 to 0 in steps of 1. No end at all, or a step of 0,
    // passes without a question.
    EXPECT_FALSE(ZaehlerBewegtSich(1, 1, 1));
    EXPECT_TRUE(ZaehlerBewegtSich(1, AutoTextKeinEnde, 1));
    EXPECT_TRUE(ZaehlerBewegtSich(1, AutoTextKeinEnde, -1));
    EXPECT_TRUE(ZaehlerBewegtSich(1, 1, 0));
    EXPECT_TRUE(ZaehlerBewegtSich(5, 4, -1)); // 5, 4, 5, 4 …
    EXPECT_TRUE(ZaehlerBewegtSich(1, 2, 1));  // 1, 2, 1, 2 …
    EXPECT_FALSE(ZaehlerBewegtSich(5, 0, 1)); // an end of 0 is an end like any other
    EXPECT_FALSE(ZaehlerBewegtSich(5, 6, -1));

    AutoTextStartWert[0] = 1;
    AutoTextSchrittweite[0] = 1;
    AutoTextEndWert[0] = 1;
    // Differs from the 9 typed below, so a value stored too early would show.
    AutoTextAktStand[0] = 3;
    TDlgDrucken dlg(layout, false);
    QStringList asked;
    // In this test 7 keeps the dialog open with the focus in the end value, and 6 lets the
    // printing go ahead.
    int answer = 7;
    dlg.OnAskZaehler = [&](const QString& Text) {
        asked << Text;
        return answer;
    };
    ShowActive(&dlg);
    Enter(dlg.IIKopien, 7);
    Enter(dlg.IIAktZaehler[0], 9);
    dlg.BtnOK->click();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith(QString::fromUtf8("Bei Zähler A:\nBei einem Startwert von 1 und einer Schrittweite "
                                                      "von 1\nwird der Endwert von 1 nie erreicht")));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(dlg.IIEndwert[0]->Edit()->hasFocus());
    EXPECT_EQ(AutoTextAktStand[0], 3);
    EXPECT_EQ(PrintLabelsWanted, 1);
    answer = 6;
    // The inputs kept what was typed before the refusal, so 9 and 7 are stored now.
    dlg.BtnOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(AutoTextAktStand[0], 9);
    EXPECT_EQ(PrintLabelsWanted, 7);
}

TEST_F(DruckDialogTest, ValuesOutsideTheirRangeAreRefused)
{
    TDlgDrucken dlg(layout, false);
    QStringList told;
    dlg.OnRangeError = [&](const QString& Text) { told << Text; };
    ShowActive(&dlg);
    // 0 lies just below the range of 1 to 1000. The message appears on leaving the input, and the
    // valid 3 that follows adds none.
    Enter(dlg.IIAnzKopien, 0);
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0], "Der eingegebene Wert muss\nzwischen 1 und 1000 liegen!");
    EXPECT_TRUE(dlg.IIAnzKopien->Edit()->hasFocus());
    Enter(dlg.IIAnzKopien, 3);
    EXPECT_EQ(told.size(), 1);
    Enter(dlg.IISchrittweite[1], 5000);
    EXPECT_EQ(told.size(), 2);
}

TEST_F(DruckDialogTest, CancelChangesNothingAndCutButtonsExcludeEachOther)
{
    AutoTextAktStand[2] = 4;
    TDlgDrucken dlg(layout, false);
    ShowActive(&dlg);
    EXPECT_FALSE(dlg.GBLinien->isEnabled());
    // Clicking the caption works like clicking its button, and choosing a kind of cut is what
    // enables the line settings.
    MouseClick(dlg.LbSchnittM, Qt::LeftButton);
    EXPECT_TRUE(dlg.BtnSchnittM->isChecked());
    EXPECT_TRUE(dlg.GBLinien->isEnabled());
    dlg.BtnSchnittL->click();
    EXPECT_FALSE(dlg.BtnSchnittM->isChecked());
    EXPECT_TRUE(dlg.BtnSchnittL->isChecked());
    Enter(dlg.IIAktZaehler[2], 50);
    // Replaces the 50 just typed by 0 in the dialog alone. The shared counter still holds 4 after
    // Cancel.
    dlg.BtnAufStart[2]->click();
    EXPECT_EQ(dlg.IIAktZaehler[2]->Value(), 0);
    EXPECT_EQ(dlg.IIEndwert[2]->Edit()->Text(), "");
    dlg.BtnCancel->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(AutoTextAktStand[2], 4);
    EXPECT_FALSE(PrintCutLines);
}

namespace {

// Three columns of seven labels, 70 by 42.3 mm. They fill A4: 3 x 700 = 2100 across, and 4 + 7 x
// 423 = 2965 of 2970 down.
TDruckStartBlatt A4Sheet()
{
    TDruckStartBlatt blatt;
    blatt.Etikett1.Breite = 700;
    blatt.Etikett1.Hoehe = 423;
    blatt.Etikett1.Spalten = 3;
    blatt.Etikett1.Reihen = 7;
    blatt.Etikett1.RandOben = 4;
    return blatt;
}

} // namespace

TEST_F(DruckDialogTest, StartLabelIsTheClickedOne)
{
    const TDruckStartBlatt blatt = A4Sheet();
    TDlgDruckStart dlg(blatt);
    ShowActive(&dlg);
    ASSERT_EQ(dlg.FEtiketten1.size(), 21u);
    EXPECT_EQ(dlg.FEtiketten1[0].Rect.size(), QSize(70, 42));
    EXPECT_EQ(dlg.FEtiketten1[7].Nummer, "8");
    // Index 7 is row 2, column 1 (2 x 3 + 1). Each measure is scaled by itself before adding: a
    // margin of 4 becomes 0 and a height of 423 becomes 42, so the top is 2 x 42 = 84, where
    // scaling the sum of 850 would give 85.
    EXPECT_EQ(dlg.FEtiketten1[7].Rect.topLeft() - dlg.FBlattRect.topLeft(), QPoint(70, 84));
    const QPoint inLabel8 = dlg.FEtiketten1[7].Rect.center();
    MouseClick(dlg.PBBlatt, Qt::RightButton, inLabel8);
    EXPECT_EQ(dlg.FStart, 0);
    MouseClick(dlg.PBBlatt, Qt::LeftButton, inLabel8);
    EXPECT_EQ(dlg.FStart, 7);
    // This point lies outside the labels, so the earlier choice stays.
    MouseClick(dlg.PBBlatt, Qt::LeftButton, QPoint(1, 1));
    EXPECT_EQ(dlg.FStart, 7);

    // labels before the start are silver, the start white with a red number
    QImage shot(dlg.PBBlatt->size(), QImage::Format_ARGB32);
    dlg.PBBlatt->render(&shot);
    EXPECT_EQ(QColor(shot.pixel(dlg.FEtiketten1[0].Rect.topLeft() + QPoint(2, 2))), QColor(192, 192, 192));
    EXPECT_EQ(QColor(shot.pixel(dlg.FEtiketten1[7].Rect.topLeft() + QPoint(2, 2))), QColor(Qt::white));

    int32_t start = 3;
    TDruckStartBlatt single;
    // A sheet left at its defaults is accepted at once with the start unchanged. A dialog waiting
    // for input would block the test here.
    EXPECT_TRUE(TDlgDruckStart::Execute(single, start));
    EXPECT_EQ(start, 3);
}

TEST_F(DruckDialogTest, LabelsThePrinterCannotPrintAreShownUnusableAndCannotBeChosen)
{
    TDruckStartBlatt blatt = A4Sheet();
    blatt.Etikett1.Reihen = 8;
    // One flag per label, counted from 0 like the label list: 3 x 8 = 24, of which the bottom row,
    // 21 to 23, cannot be printed.
    blatt.Unbedruckbar.assign(24, false);
    for (int k = 21; k < 24; ++k)
        blatt.Unbedruckbar[size_t(k)] = true;
    TDlgDruckStart dlg(blatt);
    ShowActive(&dlg);
    MouseClick(dlg.PBBlatt, Qt::LeftButton, dlg.FEtiketten1[18].Rect.center());
    EXPECT_EQ(dlg.FStart, 18);
    MouseClick(dlg.PBBlatt, Qt::LeftButton, dlg.FEtiketten1[21].Rect.center());
    EXPECT_EQ(dlg.FStart, 18) << "label 22 lies in the unprintable strip";
    EXPECT_EQ(dlg.PBBlatt->accessibleDescription(), "Start bei Etikett 19; nicht bedruckbar: 22, 23, 24");

    QImage shot(dlg.PBBlatt->size(), QImage::Format_ARGB32);
    dlg.PBBlatt->render(&shot);
    // Counts dark pixels along one line across label 23. More than 4 are asked for so that the
    // label's outline at either side is not taken for hatching.
    int dunkel = 0;
    const QRect r = dlg.FEtiketten1[22].Rect;
    for (int x = r.left(); x <= r.right(); ++x)
        dunkel += QColor(shot.pixel(x, r.top() + 5)).red() < 128;
    EXPECT_GT(dunkel, 4) << "the unusable label is hatched";

    // A sheet whose first labels cannot be printed starts at the first one that can.
    blatt.Unbedruckbar.assign(24, false);
    blatt.Unbedruckbar[0] = blatt.Unbedruckbar[1] = true;
    TDlgDruckStart vorn(blatt);
    // Indexes 0 and 1 are blocked, so the start is 2 from construction, before anything is shown
    // or clicked.
    EXPECT_EQ(vorn.FStart, 2);
}

TEST_F(DruckDialogTest, StaggeredAndLandscapeSheets)
{
    TDruckStartBlatt circles;
    circles.EtikettenTyp = etKreis;
    circles.Etikett1 = {400, 400, 100, 100, 100, 100, 4, 3, etvSpalte, 350, 300, true};
    const auto labels = DruckStartLabels(circles, false);
    ASSERT_EQ(labels.size(), 10u); // two even columns lack their last label
    // The numbers run on without gaps across the missing places.
    EXPECT_EQ(labels.back().Nummer, "10");
    EXPECT_TRUE(labels[0].Elliptic);
    EXPECT_EQ(labels[1].Rect.topLeft(), QPoint(35, 30));

    TDruckStartBlatt rects = circles;
    rects.EtikettenTyp = etRechteck1;
    rects.Etikett1.Versatz = etvReihen;
    // With rectangles staggered by rows no label is dropped, so all 4 x 3 = 12 remain.
    EXPECT_EQ(DruckStartLabels(rects, false).size(), 12u);

    TDruckStartBlatt wide = A4Sheet();
    wide.Ausrichtung = ba_Quer;
    TDlgDruckStart dlg(wide);
    // Landscape swaps the sides of the sheet, 297 by 210 pixels.
    EXPECT_EQ(dlg.FBlattRect.size(), QSize(297, 210));
    EXPECT_EQ(dlg.FEtiketten1[0].Rect.topLeft() - dlg.FBlattRect.topLeft(), QPoint(0, 0));
}
