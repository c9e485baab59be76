// The text formatting frame of the graphic-text field: the one-line directions, the pages and the
// vertical alignment that follow the direction, the rotation it stores and the order of its reports.
#include "fields/text/ui/FraTextFormatierung.h"

#include "../../../ui/controls/edits/EditTestSupport.h"

#include "text/effects/TextInfo.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/KalPanel.h"

#include <QCoreApplication>
#include <QStackedWidget>

#include <gtest/gtest.h>

namespace {

// info is declared before frame, so it is destroyed after the frame that keeps writing to it. Both
// handlers append to one list, which lets a test check the order of reports as well as their
// number.
struct FraTextFormatierungTest : ::testing::Test {
    TTextInfo info;
    TFraTextFormatierung frame;
    QStringList reports;

    void SetUp() override
    {
        frame.OnChangeFormat = [this](TObject*) { reports << QStringLiteral("format"); };
        frame.OnTextAusrChanged = [this](TObject*) { reports << QStringLiteral("ausrichtung"); };
        frame.SetInfos(&info);
        // isVisible is false for every child of an unshown widget, so the visibility checks mean
        // something only once the frame is shown.
        frame.show();
    }
};

TEST_F(FraTextFormatierungTest, VerticalAndCurvedTextAreOfferedForOneLineOnly)
{
    struct Case {
        const char* Text;
        bool EineZeile;
    };
    // A bare line feed ends a line just as CR LF does, and an empty text counts as one line.
    for (const Case& c : {Case{"ABC", true}, Case{"AB\r\nC", false}, Case{"AB\nC", false}, Case{"", true}}) {
        frame.UpdateTextRichtungen(QString::fromUtf8(c.Text));
        EXPECT_EQ(frame.RBRichtSenkrecht->isEnabled(), c.EineZeile) << c.Text;
        EXPECT_EQ(frame.RBRichtGeschwungen->isEnabled(), c.EineZeile) << c.Text;
        EXPECT_TRUE(frame.RBRichtGedreht->isEnabled());
    }
    EXPECT_FALSE(frame.RBRichtKreisfoermig->isVisible());
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(FraTextFormatierungTest, CurvedTextShowsTheCurvePageAndFreesTheVerticalAlignmentAgainWhenNormal)
{
    EXPECT_EQ(frame.PCTextRichtung->currentWidget(), frame.TSLeer);
    frame.RBRichtGeschwungen->click();
    EXPECT_EQ(info.TextRichtung(), trGeschwungen);
    EXPECT_FALSE(frame.CBVertAusrichtung->isEnabled());
    EXPECT_EQ(frame.PCTextRichtung->currentWidget(), frame.TSKurve);
    // One click gives exactly one report, and switching off the vertical alignment adds no
    // alignment report of its own.
    EXPECT_EQ(reports, QStringList({"format"}));

    frame.RBRichtNormal->click();
    EXPECT_EQ(info.TextRichtung(), trNormal);
    EXPECT_TRUE(frame.CBVertAusrichtung->isEnabled());
    EXPECT_EQ(frame.PCTextRichtung->currentWidget(), frame.TSLeer);

    // An alignment reports itself before the format.
    reports.clear();
    // Setting the index from code does not report, so the test calls the handler itself. Index 2
    // is stored as StringAlignmentFar.
    frame.CBHorzAusrichtung->setCurrentIndex(2);
    frame.CBHorzAusrichtung->OnSelect(frame.CBHorzAusrichtung);
    EXPECT_EQ(info.AlignmentH(), StringAlignmentFar);
    EXPECT_EQ(reports, QStringList({"ausrichtung", "format"}));
}

TEST_F(FraTextFormatierungTest, RotationIsShownFoldedAndStoredAsAPositiveAngle)
{
    frame.RBRichtGedreht->click();
    EXPECT_TRUE(frame.PnGedreht->Enabled());
    ShowActive(&frame);
    frame.FIGedreht->SetFocus();
    frame.FIGedreht->SelectAll();
    TypeText(frame.FIGedreht->Edit(), QStringLiteral("-30"));
    // Tab leaves the input before the angle is read; the typed -30 is stored as -30 + 360 = 330.
    SendKey(frame.FIGedreht->Edit(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_FLOAT_EQ(info.TxtAngle(), 330);

    TTextInfo kreis;
    kreis.SetTextRichtung(trKreisfoermig);
    kreis.SetTxtAngle(300);
    reports.clear();
    frame.SetInfos(&kreis);
    EXPECT_TRUE(reports.isEmpty());
    // 300 is shown as 300 - 360 = -60. The input is loaded for circular text too, although its
    // panel is disabled then.
    EXPECT_DOUBLE_EQ(frame.FIGedreht->Value(), -60);
    // A circular text keeps its page, without the group that would make one.
    EXPECT_EQ(frame.PCTextRichtung->currentWidget(), frame.TSKreis);
    EXPECT_FALSE(frame.GBKreis->isVisible());
    EXPECT_FALSE(frame.PnGedreht->Enabled());
}

} // namespace
