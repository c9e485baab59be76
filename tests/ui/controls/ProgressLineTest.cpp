/*
 * Checks a progress line drawn along the top edge of a widget, both with a maximum and as a
 * running segment, and the form in which a registered progress bar takes the steps. The fixture
 * gives each test a new line, a white host and a repaint counter; the line's length is measured by
 * counting red pixels in a picture of the host. Tests that look at pixels call SetUpHost before
 * InitLine, while the last two leave the host unshown and set the repaint callback themselves.
 */
#include "ui/controls/ProgressLine.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProgressBar>
#include <QWidget>

namespace {

// A shown widget of the given width with a white background, and a progress line of its own.
struct ProgressLineFixture : ::testing::Test {
    QWidget Host;
    // Declared after Host and so destroyed before it, while the widget it may still point to
    // exists.
    TProgressLine Line;
    int Repaints = 0;

    void SetUpHost(int Width)
    {
        Host.resize(Width, 40);
        Host.setAutoFillBackground(true);
        QPalette Pal = Host.palette();
        Pal.setColor(QPalette::Window, Qt::white);
        Host.setPalette(Pal);
        Host.show();
        Line.OnRepaint = [this](TObject*) { ++Repaints; };
    }

    // Pixels of the top row that show the line colour (red).
    int RedPixelsOnTop()
    {
        // A counted pixel equals a widget pixel only at a device pixel ratio of 1.
        const QImage Image = Host.grab().toImage();
        int N = 0;
        for (int X = 0; X < Image.width(); ++X)
            if (Image.pixelColor(X, 0) == QColor(255, 0, 0))
                ++N;
        return N;
    }
};

} // namespace

TEST_F(ProgressLineFixture, BoundedLineRedrawsOncePerPercent)
{
    SetUpHost(200);
    Line.InitLine(1000, &Host, false);
    EXPECT_EQ(Line.Max(), 1000);
    // Repaints made by InitLine itself are left out of the count. The 1000 steps then make 100
    // repaints, one for each ten steps, and the five surplus steps add none.
    const int AfterInit = Repaints;
    for (int I = 0; I < 1005; ++I)
        Line.OneStep();
    EXPECT_EQ(Line.AbsPos(), 1000); // stops at the maximum
    EXPECT_EQ(Line.RelPos(), 100);
    EXPECT_EQ(Repaints - AfterInit, 100);
    EXPECT_EQ(RedPixelsOnTop(), 200);
}

TEST_F(ProgressLineFixture, PaintLineShowsPercentageAndErasesWhenMovingBack)
{
    SetUpHost(200);
    Line.InitLine(0, &Host, false);
    EXPECT_EQ(Line.Max(), 1); // 0 and negative maxima become 1
    Line.InitLine(-5, &Host, false);
    EXPECT_EQ(Line.Max(), 1);

    Line.InitLine(200, &Host, false);
    Line.PaintLine(150);
    EXPECT_EQ(Line.RelPos(), 75);
    EXPECT_EQ(RedPixelsOnTop(), 150);
    Line.PaintLine(50);
    EXPECT_EQ(RedPixelsOnTop(), 50);
    Line.PaintLine(500);
    EXPECT_EQ(Line.RelPos(), 100);
    Line.PaintLine(-3);
    EXPECT_EQ(Line.RelPos(), 0);
    EXPECT_EQ(RedPixelsOnTop(), 0);

    Line.PaintLine(100);
    Line.RemoveLine();
    EXPECT_EQ(Line.Control(), nullptr);
    EXPECT_EQ(RedPixelsOnTop(), 0);
}

TEST_F(ProgressLineFixture, ChangingMaxKeepsTheLineVisible)
{
    SetUpHost(100);
    Line.InitLine(10, &Host, false);
    Line.PaintLine(5);
    ASSERT_EQ(RedPixelsOnTop(), 50);
    // The position stays at 5 while its share falls from 5/10 to 5/20, so half of the line must be
    // erased.
    Line.SetMax(20);
    EXPECT_EQ(Line.RelPos(), 25);
    EXPECT_EQ(RedPixelsOnTop(), 25);
}

TEST_F(ProgressLineFixture, RunningSegmentWrapsAtTheEnd)
{
    SetUpHost(300);
    Line.InitLine(&Host, false);
    ASSERT_TRUE(Line.Infinite());
    struct Expect {
        int Steps, S, E;
    };
    // Step 6 pixels, segment 60 pixels on a 300-pixel line.
    const Expect Table[] = {{1, 0, 6},    {10, 0, 60},   {11, 6, 66}, {50, 240, 300},
                            {51, 246, 6}, {60, 300, 60}, {61, 6, 66}};
    // Runs on from row to row, since Steps counts from InitLine. At step 51 the head passes 300
    // and restarts at 6; the tail follows at step 61.
    int Done = 0;
    for (const Expect& X : Table) {
        for (; Done < X.Steps; ++Done)
            Line.OneStep();
        EXPECT_EQ(Line.PosS(), X.S) << X.Steps;
        EXPECT_EQ(Line.PosE(), X.E) << X.Steps;
    }
    // Wrapped: head at the start, tail at the end.
    Line.InitLine(&Host, false);
    for (int I = 0; I < 55; ++I)
        Line.OneStep();
    ASSERT_LT(Line.PosE(), Line.PosS());
    // After 55 steps the head is at 30 and the tail at 270: 30 + 30 pixels, still the full 60.
    EXPECT_EQ(RedPixelsOnTop(), Line.PosE() + (300 - Line.PosS()));
}

TEST_F(ProgressLineFixture, NothingHappensWithoutControlOrBar)
{
    Line.OnRepaint = [this](TObject*) { ++Repaints; };
    Line.InitLine(10, static_cast<QWidget*>(nullptr), false);
    Line.OneStep();
    EXPECT_EQ(Line.AbsPos(), 0);
    Line.InitLine(static_cast<QWidget*>(nullptr), false);
    Line.OneStep();
    EXPECT_EQ(Line.PosE(), 0);
    EXPECT_EQ(Repaints, 0);
}

TEST_F(ProgressLineFixture, RegisteredBarTakesTheSteps)
{
    QProgressBar Bar;
    ProgressLineBar = &Bar;
    Line.OnRepaint = [this](TObject*) { ++Repaints; };
    Line.InitLine(4, false, false);
    // The bar counts percent, not steps, so one step of four sets it to 25.
    EXPECT_EQ(Bar.maximum(), 100);
    Line.OneStep();
    EXPECT_EQ(Bar.value(), 25);
    Line.OneStep();
    EXPECT_EQ(Bar.value(), 50);
    EXPECT_EQ(Repaints, 2);

    Line.InitLine(false, false); // running mode: the bar runs as a marquee by itself
    EXPECT_EQ(Bar.maximum(), 0);
    Line.OneStep();
    EXPECT_EQ(Line.PosE(), 0);
    Line.RemoveLine();
    EXPECT_EQ(Bar.maximum(), 100);
    EXPECT_EQ(Bar.value(), 0);
    // The global pointer must not outlive the local bar.
    ProgressLineBar = nullptr;
}
