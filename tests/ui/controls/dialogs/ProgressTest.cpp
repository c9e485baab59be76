/*
 * Checks the extended progress bar and the status window built on it. The bar's behaviour depends
 * on whether drawing is themed or classic, a setting for the whole program that StyleScope
 * switches for a test or part of it. The status window registers its bar in the global
 * ProgressLineBar while shown, and steps and texts reach it through the global progress line.
 */
#include "ui/controls/dialogs/Progress.h"

#include "platform/rtl/Exceptions.h"
#include "ui/controls/ProgressLine.h"
#include "ui/controls/buttons/InfoLabel.h"
#include "ui/controls/dialogs/Status.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QThread>

#include <memory>

namespace {

// Themed or classic drawing for one test.
struct StyleScope {
    // Initialised before the constructor body runs, so it holds the setting from before the
    // change.
    bool Saved = StyleServicesEnabled();
    explicit StyleScope(bool Themed) { SetStyleServicesEnabled(Themed); }
    ~StyleScope() { SetStyleServicesEnabled(Saved); }
};

} // namespace

TEST(ExtProgressBar, RangeIsCheckedAndALowerMinMovesThePosition)
{
    TExtProgressBar bar;
    bar.SetPosition(30);
    // A rejected range must leave both old limits in place.
    EXPECT_THROW(bar.ApplyRange(50, 10), EInvalidOperation);
    EXPECT_EQ(bar.Min(), 0);
    EXPECT_EQ(bar.Max(), 100);
    bar.ApplyRange(20, 80);
    EXPECT_EQ(bar.Position(), 30); // Min rose: the position stays
    // 30 would still fit into -10 to 80, yet lowering Min takes the position down to the new
    // minimum.
    bar.ApplyRange(-10, 80);
    EXPECT_EQ(bar.Position(), -10);
    EXPECT_EQ(bar.minimum(), -10);
}

TEST(ExtProgressBar, ThemedBlocksJumpThroughMaxToTheNewPosition)
{
    const StyleScope themed(true);
    TExtProgressBar bar;
    QList<int> sent;
    QObject::connect(&bar, &QProgressBar::valueChanged, [&](int v) { sent << v; });
    bar.SetPosition(100);
    // Jumping to Max ends with a step back to 99 and up again.
    EXPECT_EQ(sent, (QList<int>{100, 99, 100}));
    sent.clear();
    bar.SetPosition(40);
    EXPECT_EQ(sent, (QList<int>{40})); // 100 first, which it already shows
    bar.ApplySmooth(true);
    sent.clear();
    bar.SetPosition(60);
    // A smooth bar goes from 40 to 60 directly, without the detour through 100.
    EXPECT_EQ(sent, QList<int>{60});
}

TEST(ExtProgressBar, MarqueeRunsOnTheUiThreadAndStopsWithTheBar)
{
    const StyleScope classic(false);
    auto bar = std::make_unique<TExtProgressBar>();
    bar->resize(102, 17); // 100 pixels inside the frame
    bar->SetMarquee(true);
    ASSERT_TRUE(bar->MarqueeRunning());
    EXPECT_EQ(bar->MarqueeTimer().thread(), QApplication::instance()->thread());
    EXPECT_EQ(bar->MarqueeTimer().interval(), 10);
    EXPECT_EQ(bar->MarqueePos(), 100);
    bar->MarqueeStep();
    // The quarter is 100 / 4 = 25. Each step then moves one pixel, so 30 steps lead from -25 to 5.
    EXPECT_EQ(bar->MarqueePos(), -25); // past the end: starts a quarter width left of the bar
    for (int i = 0; i < 30; ++i)
        bar->MarqueeStep();
    EXPECT_EQ(bar->MarqueePos(), 5);
    bar->ApplyMarqueeInterval(40);
    bar->SetMarquee(false);
    EXPECT_FALSE(bar->MarqueeRunning());
    bar->SetMarquee(true);
    EXPECT_EQ(bar->MarqueeTimer().interval(), 40);
    bar.reset(); // the running marquee goes with the bar
    QCoreApplication::processEvents();

    // Scopes end in reverse order: this one returns to classic drawing, then the first restores
    // the setting from before the test.
    const StyleScope themed(true);
    TExtProgressBar styled;
    styled.SetAnimateMarquee(true);
    styled.SetMarquee(true);
    EXPECT_FALSE(styled.MarqueeRunning());
    // A maximum of 0 puts QProgressBar into its busy state, so the bar's own timer is not needed;
    // switching off must bring back 100.
    EXPECT_EQ(styled.maximum(), 0); // the themed bar's own busy animation
    styled.SetMarquee(false);
    EXPECT_EQ(styled.maximum(), 100);
}

TEST(FrmStatus, RegistersItsBarWhileShownAndStepsIt)
{
    TFrmStatus status;
    status.ShowStatus(QStringLiteral("Layout wird gelesen ..."), 4);
    EXPECT_TRUE(status.isVisible());
    EXPECT_EQ(status.Message()->Caption(), QStringLiteral("Layout wird gelesen ..."));
    EXPECT_EQ(ProgressLineBar.data(), status.ProgressBar());
    status.OneStep();
    // One of four steps is 25 percent, three are 75. A negative value counts as 0.
    EXPECT_EQ(status.ProgressBar()->Position(), 25);
    status.SetValue(3);
    EXPECT_EQ(status.ProgressBar()->Position(), 75);
    status.SetValue(-5);
    EXPECT_EQ(GlobalProgressLine()->AbsPos(), 0);
    EXPECT_EQ(status.ProgressBar()->Position(), 0);

    GlobalProgressLine()->SetText(QStringLiteral("3 von 4"));
    EXPECT_EQ(status.ProgressBar()->Text(), QStringLiteral("3 von 4"));
    status.Hide(true);
    EXPECT_FALSE(status.isVisible());
    EXPECT_TRUE(status.ProgressBar()->Text().isEmpty());
    EXPECT_EQ(ProgressLineBar.data(), nullptr);
    EXPECT_TRUE(GlobalProgressLine()->Text().isEmpty()); // no bar: no text

    const StyleScope classic(false);
    // Without a number of steps there is no percentage to show, so the marquee runs until Hide.
    status.ShowStatus(QStringLiteral("Bitte warten ..."));
    EXPECT_TRUE(status.ProgressBar()->Marquee());
    EXPECT_TRUE(status.ProgressBar()->MarqueeRunning());
    status.Hide();
    EXPECT_FALSE(status.ProgressBar()->Marquee());
    EXPECT_FALSE(status.ProgressBar()->MarqueeRunning());
}
