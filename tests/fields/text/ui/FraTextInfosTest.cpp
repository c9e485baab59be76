/*
 * Drives the text settings frame through its real controls and checks both directions of the data:
 * what the controls show after SetInfos, and what reaches the TTextInfo after a click or typed
 * keys. Each test fills info first and then calls SetInfos, since that call loads the controls.
 * The change counter tells loading, which must stay silent, from editing, which must report.
 */
#include "fields/text/ui/FraTextInfos.h"

#include "../../../ui/controls/edits/EditTestSupport.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/KalPanel.h"

#include <QStackedWidget>

#include <gtest/gtest.h>

namespace {

// The optional directions a caller can offer. Normal, vertical and turned text are not in the
// mask, yet the tests use them with it.
constexpr TTextRichtungen Alle = TextRichtungBit(trKreisfoermig) | TextRichtungBit(trGeschwungen) |
    TextRichtungBit(trFormFuellung) | TextRichtungBit(trDeformiert);

// A click is a press and a release at the same point near the left edge. On release the set of
// held buttons is empty, as Qt gives the state after the event. sendEvent delivers at once, so the
// handlers have run when this returns.
void Klick(QWidget* W)
{
    const QPoint p(6, W->height() / 2);
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(t, p, W->mapToGlobal(p), Qt::LeftButton, t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(W, &e);
    }
}

// Empties the input before typing, so the old number cannot mix with the new one, and leaves it
// with Tab; callers read the stored value only after that.
void Eintippen(TFloatInput* Input, const QString& Text)
{
    Input->SetFocus();
    Input->SelectAll();
    SendKey(Input->Edit(), Qt::Key_Backspace);
    TypeText(Input->Edit(), Text);
    SendKey(Input->Edit(), Qt::Key_Tab);
}

// info is declared before fra and so outlives it. SetUp loads nothing, because each test passes
// its own info state and mask to SetInfos.
struct FraTextInfosTest : ::testing::Test {
    TTextInfo info;
    TFraTextInfos fra;
    int berichte = 0;
    void SetUp() override
    {
        fra.OnChange = [this](TObject*) { ++berichte; };
        ShowActive(&fra);
    }
};

TEST_F(FraTextInfosTest, RotationAngleIsFoldedForDisplayAndStoredPositive)
{
    struct TFall {
        float Gespeichert;
        double Angezeigt;
    };
    // Shown angles stay within -90 to 90: 300 becomes 300 - 360 = -60, 200 becomes -160 and is
    // held at -90, 120 is held at 90, and 45 stays.
    for (const TFall fall : {TFall{300, -60}, TFall{200, -90}, TFall{120, 90}, TFall{45, 45}}) {
        info.SetTxtAngle(fall.Gespeichert);
        fra.SetInfos(&info, Alle);
        EXPECT_DOUBLE_EQ(fra.FIGedreht->Value(), fall.Angezeigt) << fall.Gespeichert;
    }
    // Holding an angle at the limit is for display only and must not count as a change by the
    // user.
    EXPECT_EQ(berichte, 0);
    info.SetTextRichtung(trGedreht);
    fra.SetInfos(&info, Alle);
    EXPECT_TRUE(fra.PnGedreht->Enabled());
    Eintippen(fra.FIGedreht, QStringLiteral("-30"));
    EXPECT_FLOAT_EQ(info.TxtAngle(), 330);
    // Typing may report more than once, so only a lower bound is checked.
    EXPECT_GE(berichte, 1);
}

TEST_F(FraTextInfosTest, MultiLineTextDisablesVerticalAndCurvedText)
{
    info.SetNeueAusricht(true);
    fra.SetInfos(&info, Alle);
    // The number of lines comes from the text handed over here, and the buttons follow it on each
    // call.
    fra.TextChanged(QStringLiteral("eine Zeile"));
    EXPECT_TRUE(fra.RBRichtSenkrecht->isEnabled());
    EXPECT_TRUE(fra.RBRichtGeschwungen->isEnabled());
    fra.TextChanged(QStringLiteral("zwei\r\nZeilen"));
    EXPECT_FALSE(fra.RBRichtSenkrecht->isEnabled());
    EXPECT_FALSE(fra.RBRichtGeschwungen->isEnabled());
}

TEST_F(FraTextInfosTest, FormFillingForcesTheNewModelAndHidesTheOldTab)
{
    info.SetNeueAusricht(false);
    fra.SetInfos(&info, Alle);
    EXPECT_EQ(fra.PCAusrichtung->ActivePage(), fra.TSAlt);
    Klick(fra.RBRichtFormFuellung);
    EXPECT_EQ(info.TextRichtung(), trFormFuellung);
    EXPECT_TRUE(info.NeueAusricht());
    EXPECT_EQ(fra.PCAusrichtung->ActivePage(), fra.TSNeu);
    EXPECT_FALSE(fra.TSAlt->TabVisible());
    EXPECT_EQ(fra.PCTextRichtung->currentWidget(), fra.TSTextFuellung);
    // Leaving form filling brings the old tab back but does not return to it: the new model's page
    // stays active.
    Klick(fra.RBRichtNormal);
    EXPECT_EQ(info.TextRichtung(), trNormal);
    EXPECT_TRUE(fra.TSAlt->TabVisible());
    EXPECT_EQ(fra.PCAusrichtung->ActivePage(), fra.TSNeu);
}

TEST_F(FraTextInfosTest, OfferedDirectionsAndCurvePointCount)
{
    // The points must be set before SetInfos, because the entry searched for below carries their
    // number in its text.
    TPointFDynArray punkte(5);
    info.SetCurvePts(punkte);
    fra.SetInfos(&info, TextRichtungBit(trKreisfoermig) | TextRichtungBit(trGeschwungen));
    // isHidden reads the button's own state, whereas isVisible would also depend on its parents.
    EXPECT_FALSE(fra.RBRichtKreisfoermig->isHidden());
    EXPECT_TRUE(fra.RBRichtFormFuellung->isHidden());
    EXPECT_TRUE(fra.RBRichtDeformieren->isHidden());
    bool gefunden = false;
    for (int i = 0; i < fra.CBTextPfadTyp->count(); ++i)
        gefunden |= fra.CBTextPfadTyp->itemText(i) == QStringLiteral("Eine Kurve mit 5 Verlaufspunkten");
    EXPECT_TRUE(gefunden);
}

TEST_F(FraTextInfosTest, BlankInTheReplacementIsShownAndStoredAsBlank)
{
    info.SetTextRichtung(trFormFuellung);
    info.SetLFExChars(QStringLiteral("-"));
    fra.SetInfos(&info, Alle);
    EXPECT_EQ(fra.EdtLFChars->Text(), "-");
    fra.EdtLFChars->SetFocus();
    // Puts the cursor behind the existing "-" without selecting it, so the typed characters are
    // appended. The blank appears as a visible mark in the edit, while info receives a plain
    // blank.
    fra.EdtLFChars->end(false);
    TypeText(fra.EdtLFChars, QStringLiteral(" x"));
    EXPECT_EQ(fra.EdtLFChars->Text(), QStringLiteral("-˽x"));
    EXPECT_EQ(info.LFExChars(), QStringLiteral("- x"));
}

TEST_F(FraTextInfosTest, VerticalAlignmentKeepsBothListsInStep)
{
    info.SetNeueAusricht(true);
    fra.SetInfos(&info, Alle);
    int ausrichtung = 0;
    fra.OnTextAusrChanged = [&](TObject*) { ++ausrichtung; };
    fra.CBNVertAusrichtung->setFocus();
    // End picks the last entry of the new model's list. The old model's list must follow, and
    // bringing it into step must not raise a second report, hence the exact count of 1.
    SendKey(fra.CBNVertAusrichtung, Qt::Key_End);
    EXPECT_EQ(info.AlignmentV(), StringAlignmentFar);
    EXPECT_EQ(fra.CBAVertAusrichtung->Data(), StringAlignmentFar);
    EXPECT_EQ(ausrichtung, 1);
}

} // namespace
