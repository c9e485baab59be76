/*
 * Checks how sets of animation effects turn into window animation flags, where a balloon is placed
 * around the point it belongs to, and how balloons and animated forms show, hide and close. The
 * first two tests compare computed values; the others show real windows and drive them with
 * events, timers and the event loop. A frame lent to a balloon is followed from its own parent
 * into the client panel and out again. The last test switches desktop effects for the whole
 * application, so it saves them first and puts them back at its end.
 */
#include "ui/controls/dialogs/ExtendedForms.h"

#include "../edits/EditTestSupport.h"
#include "ui/controls/panels/KalPanel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QLabel>

// A centre effect drops both the directions and the slide flag: left-to-right with Slide still
// gives plain AW_CENTER. Otherwise directions combine and Slide adds AW_SLIDE. Hide adds AW_HIDE,
// which is all that remains for an empty set or aeNone.
TEST(ExtendedForms, AnimationFlagsOfEffectSets)
{
    struct Case {
        const char* Name;
        TAnimatedEffects Set;
        bool Slide, Hide;
        uint32_t Flags;
    };
    const Case cases[] = {
        {"centre wins", Effects({aeCenter, aeLeftToRight}), true, false, AW_CENTER},
        {"roll right", Effects({aeLeftToRight}), false, false, AW_HOR_POSITIVE},
        {"slide up and left", Effects({aeRightToLeft, aeBottomToTop}), true, false,
         AW_HOR_NEGATIVE | AW_VER_NEGATIVE | AW_SLIDE},
        {"empty hide", 0, false, true, AW_HIDE},
        {"none hide", Effects({aeNone}), false, true, AW_HIDE},
        {"hide down", Effects({aeTopToBottom}), false, true, AW_VER_POSITIVE | AW_HIDE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnimationFlags(c.Set, c.Slide, c.Hide), c.Flags) << c.Name;

    // An unconfigured form uses the centre effect both ways.
    TAnimatedForm form;
    EXPECT_EQ(form.ShowFlags(), AW_CENTER);
    EXPECT_EQ(form.HideFlags(), AW_CENTER | AW_HIDE);
    form.ApplyHideAnimation(0);
    EXPECT_FALSE(form.AnimatesHide()); // nothing to animate, whatever the desktop says
}

TEST(ExtendedForms, BalloonKeepsItsDistanceFromTheScreenEdges)
{
    const QSize screen(1000, 800);
    const QSize frame(200, 100);
    // Near the top-left corner: at least 4 pixels from the left and top edges.
    const TBalloonGeometry corner = PlaceBalloonRect(frame, 0, QPoint(2, 2), bsTop, bpNear, 10, 20, 50, screen);
    // The 200 x 100 frame grows by 10 in both directions and by 20 more on the side of the beak,
    // here the height: 210 x 130.
    EXPECT_EQ(corner.Window, QRect(4, 4, 210, 130));
    // The balloon rolls out away from its beak and back towards it, so the hide effect is the
    // reverse of the show effect.
    EXPECT_EQ(corner.Show, Effects({aeTopToBottom}));
    EXPECT_EQ(corner.Hide, Effects({aeBottomToTop}));
    // Near the right edge: ends 8 pixels before it.
    const TBalloonGeometry right = PlaceBalloonRect(frame, 0, QPoint(990, 400), bsRight, bpCenter, 10, 20, 50, screen);
    // QRect::right() is left + width - 1, so the + 1 gives the edge just past the window. Here
    // that edge, 990, is still inside the limit of 992 and nothing is shifted.
    EXPECT_EQ(right.Window.right() + 1, 990); // the beak touches the point
    const TBalloonGeometry far = PlaceBalloonRect(frame, 0, QPoint(990, 400), bsTop, bpNear, 10, 20, 50, screen);
    // A window 210 wide cannot start near x = 990 on a screen of 1000, so it is moved left until
    // it spans 782 to 992.
    EXPECT_EQ(far.Window.right() + 1, 1000 - 8);
    const TBalloonGeometry bottom = PlaceBalloonRect(frame, 30, QPoint(500, 795), bsLeft, bpNear, 10, 20, 50, screen);
    EXPECT_EQ(bottom.Window.bottom() + 1, 800 - 8);
    // The second argument, 30, adds to the height. With the beak on the left, the 20 no longer
    // counts here, unlike in the first case: 140 instead of 130 + 30.
    EXPECT_EQ(bottom.Window.height(), 100 + 10 + 30);
    // Centred along the side.
    const TBalloonGeometry centre = PlaceBalloonRect(frame, 0, QPoint(500, 300), bsTop, bpCenter, 10, 20, 50, screen);
    EXPECT_EQ(centre.Window.left() + centre.Window.width() / 2, 500);
    const TBalloonGeometry farPos = PlaceBalloonRect(frame, 0, QPoint(500, 300), bsBottom, bpFar, 10, 20, 50, screen);
    // Far alignment lets the window reach 50 past the point: it spans 340 to 550 for x = 500. The
    // beak below makes it end at the point's y.
    EXPECT_EQ(farPos.Window.right() + 1, 550);
    EXPECT_EQ(farPos.Window.bottom() + 1, 300);
}

TEST(ExtendedForms, FrameGoesBackToItsParentAfterTheBalloon)
{
    QWidget host;
    host.setGeometry(100, 100, 400, 300);
    auto* frame = new QLabel(QStringLiteral("Optionen"), &host);
    frame->setGeometry(10, 20, 150, 60);
    ShowActive(&host);
    TBalloonDialog dialog(&host);
    dialog.BeakSide = bsTop;
    bool wasInBalloon = false;
    // Execute returns the value given to done(), so the open balloon has to be examined and closed
    // from inside this handler, while the call is still running.
    dialog.OnBalloonShown = [&](TBalloonForm* balloon) {
        wasInBalloon = frame->parentWidget() == balloon->ClientPanel() && frame->isVisible();
        EXPECT_FALSE(balloon->mask().isEmpty()); // shaped to the outline
        EXPECT_TRUE(balloon->mask().contains(balloon->Border().boundingRect().center().toPoint()));
        // With the beak on top, the window's corner lies outside the outline.
        EXPECT_FALSE(balloon->mask().contains(QPoint(0, 0)));
        balloon->done(5);
    };
    EXPECT_EQ(dialog.Execute(frame, frame), 5);
    EXPECT_TRUE(wasInBalloon);
    EXPECT_EQ(frame->parentWidget(), &host);
    // The geometry is relative to the parent, so both have to be restored for the label to
    // reappear in its old place.
    EXPECT_EQ(frame->geometry(), QRect(10, 20, 150, 60));
}

TEST(ExtendedForms, NonModalBalloonClosesByTimerUnlessTheMouseRests)
{
    QWidget other;
    ShowActive(&other);
    // The frame starts without a parent, and the balloon has to give it back that way.
    auto* frame = new QLabel(QStringLiteral("Hinweis"));
    TBalloonForm balloon(nullptr, frame);
    balloon.AutoClose = 3000;
    balloon.ApplyCaption(QStringLiteral("Titel"));
    balloon.ApplyCloseBtn(true);
    EXPECT_TRUE(balloon.CloseBtn());
    balloon.ShowAt(QPoint(300, 300), bsTop, bpCenter);
    ASSERT_NE(balloon.CloseTimer(), nullptr);
    EXPECT_EQ(balloon.CloseTimer()->interval(), 3000);
    EXPECT_TRUE(balloon.CloseTimer()->isActive());
    EXPECT_EQ(balloon.CaptionBar()->Caption(), QStringLiteral("Titel"));
    EXPECT_LT(balloon.CaptionBar()->y(), balloon.ClientPanel()->y());

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(305, 305));
    // sendEvent delivers before it returns, so the timer can be checked at once, with no real
    // mouse involved.
    QApplication::sendEvent(&balloon, &enter);
    EXPECT_FALSE(balloon.CloseTimer()->isActive());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&balloon, &leave);
    EXPECT_TRUE(balloon.CloseTimer()->isActive());

    // Restarting with 1 ms spares the test the full three seconds; the loop below gives up after
    // five seconds if the balloon stays open.
    balloon.CloseTimer()->start(1);
    QElapsedTimer waited;
    waited.start();
    while (balloon.isVisible() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(balloon.isVisible());
    EXPECT_EQ(frame->parentWidget(), nullptr); // taken out when hidden
    // Without a parent, no other widget deletes the frame.
    delete frame;
}

TEST(ExtendedForms, HidingWaitsForItsAnimationWhereTheDesktopAnimates)
{
    const bool savedGeneral = QApplication::isEffectEnabled(Qt::UI_General);
    const bool saved = QApplication::isEffectEnabled(Qt::UI_AnimateTooltip);
    // Qt reports a single effect as enabled only while the general switch is on too, so both are
    // set.
    QApplication::setEffectEnabled(Qt::UI_General, true);
    QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, true);
    ASSERT_TRUE(QApplication::isEffectEnabled(Qt::UI_AnimateTooltip));
    TAnimatedForm form;
    form.setGeometry(100, 100, 200, 100);
    form.ApplyHideAnimation(Effects({aeRightToLeft}));
    // The hide time makes done() return before the window is gone; the result it was given must
    // survive until then.
    form.HideTime = 30;
    form.show();
    form.done(3);
    EXPECT_TRUE(form.isVisible()); // still rolling in
    QElapsedTimer waited;
    waited.start();
    while (form.isVisible() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), 3);

    form.ApplyHideAnimation(0);
    form.show();
    form.done(4);
    EXPECT_FALSE(form.isVisible()); // nothing to animate: at once
    QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, saved);
    // The general switch is restored last, because enabling a single effect in Qt turns it on
    // again.
    QApplication::setEffectEnabled(Qt::UI_General, savedGeneral);
}
