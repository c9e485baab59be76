/*
 * Checks four small displays: a label that shortens its text, a separator line with a caption, a
 * zoom track bar and the check and radio buttons. Most checks set a property from code and read
 * the derived text, rectangle or state. For the track bar and the buttons the tests also tell
 * apart what code does from what the user does, since their events differ. Events are logged or
 * counted in locals captured by the handlers.
 */
#include "ui/controls/buttons/InfoLabel.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/buttons/Separator.h"
#include "ui/controls/buttons/ZoomTrackBar.h"

#include "../MouseSupport.h"

#include <gtest/gtest.h>

TEST(InfoLabel, ShortensPathsInTheMiddleAndOtherTextsAtTheEnd)
{
    TInfoLabel label;
    label.resize(120, 21);
    // The third text begins with a drive letter and colon but has no backslash; it is treated as
    // ordinary text and loses its end.
    struct Case {
        const char* text;
        bool keepsEnd;
    } cases[] = {
        {"\\\\server\\freigabe\\ordner\\unterordner\\datei.lbl", true},
        {"C:\\Programme\\Etiketten\\Vorlagen\\Adressen\\datei.lbl", true},
        {"C:Programme Etiketten Vorlagen Adressen datei.lbl", false},
        {"Ein sehr langer Text, der nicht in das Feld passt", false},
    };
    for (const Case& c : cases) {
        label.SetCaption(QString::fromUtf8(c.text));
        const QString shown = label.DisplayText();
        EXPECT_TRUE(shown.contains(QChar(0x2026))) << c.text;
        EXPECT_EQ(shown.endsWith(QStringLiteral("lbl")), c.keepsEnd) << c.text;
        // Both ways of shortening keep the beginning, so the first two characters must survive.
        EXPECT_TRUE(shown.startsWith(QString::fromUtf8(c.text).left(2))) << c.text;
    }
    label.SetCaption("abc");
    // A caption that is no number reads as 0; setting the value writes it into the caption.
    EXPECT_EQ(label.Value(), 0);
    label.SetValue(-5);
    EXPECT_EQ(label.Caption(), "-5");
    EXPECT_EQ(label.Value(), -5);

    const int before = label.height();
    // Returns the change in height, not the new height. An empty text still takes one line plus 2
    // pixels.
    const int change = label.AutoSizeText(QString());
    EXPECT_EQ(label.height(), QFontMetrics(label.font()).height() + 2);
    EXPECT_EQ(change, label.height() - before);
    EXPECT_TRUE(label.Caption().isEmpty());
}

TEST(Separator, LeavesAGapForTheCaption)
{
    TSeparator separator;
    EXPECT_EQ(separator.size(), QSize(120, 20));
    EXPECT_EQ(separator.Indent(), 10);
    EXPECT_EQ(separator.TextRect().width(), 4) << "an empty caption still leaves four pixels";
    separator.SetCaption("Updateintervall:");
    separator.SetAlignment(taLeftJustify);
    // The gap opens 2 pixels before the indent of 10, so it starts at 8.
    EXPECT_EQ(separator.TextRect().left(), 10 - 2);
    QImage image(separator.size(), QImage::Format_ARGB32);
    separator.render(&image);
}

TEST(ZoomTrackBar, PositionFromCodeReportsTheEndOfScrolling)
{
    TZoomTrackBar bar;
    bar.SetMin(100);
    bar.SetMax(400);
    bar.SetFrequency(50);
    // Set before the handler is attached, so this move is not logged.
    bar.SetPosition(100);
    std::vector<std::pair<TScrollCode, int>> log;
    bar.OnScroll = [&](TObject*, TScrollCode Code, int32_t& Pos) { log.emplace_back(Code, Pos); };
    // The first call moves and is reported, the repeat changes nothing and stays silent, and 500
    // is clamped to the maximum and reported as 400: two entries from three calls.
    bar.SetPosition(250);
    bar.SetPosition(250);
    bar.SetPosition(500);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], std::make_pair(scEndScroll, 250));
    EXPECT_EQ(log[1], std::make_pair(scEndScroll, 400));

    // The handler's answer is applied.
    bar.OnScroll = [](TObject*, TScrollCode, int32_t& Pos) { Pos = 150; };
    // The position goes to the handler by reference; it writes 150 over the requested 300, and 150
    // is what the bar keeps.
    bar.SetPosition(300);
    EXPECT_EQ(bar.Position(), 150);

    TZoomTrackBar strength;
    strength.SetMin(-100);
    strength.SetMax(100);
    strength.SetFrequency(50);
    // One label per frequency step from minimum to maximum, both ends included: -100 to 100 in
    // steps of 50 gives five.
    EXPECT_EQ(strength.LabelTexts(), QStringList({"-100", "-50", "0", "50", "100"}));
    strength.SetThumbLength(15);
    // The track bar is 7 pixels higher than the thumb: 15 + 7 = 22.
    EXPECT_EQ(strength.TrackBar()->height(), 22);
    EXPECT_EQ(strength.TrackBar()->y(), strength.InnerRect().Top);
}

TEST(ZoomTrackBar, UserScrollsAreReported)
{
    TZoomTrackBar bar;
    std::vector<TScrollCode> codes;
    bar.OnScroll = [&](TObject*, TScrollCode Code, int32_t&) { codes.push_back(Code); };
    // Takes the path of a user's action on the slider. A step towards larger values is reported as
    // down, one towards smaller values as up.
    bar.TrackBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    bar.TrackBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(codes, std::vector<TScrollCode>({scPageDown, scLineUp}));
}

TEST(CheckBoxes, ClicksFromCodeAndFromTheUser)
{
    QWidget form;
    auto* box = new TMultilineCheckBox(&form);
    box->SetCaption("Ein langer Text, der in zwei Zeilen umbrochen wird");
    box->resize(120, 40);
    int clicks = 0;
    box->OnClick = [&](TObject*) { ++clicks; };
    form.show();
    box->SetChecked(true);
    EXPECT_EQ(clicks, 0) << "no click from code";
    MouseClick(box, QPoint(5, 20));
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(clicks, 1);

    // Now neither mouse nor space bar may change the box. The click count is the real proof: two
    // toggles would also end unchecked, but would raise the count to 3.
    box->SetDontUncheck(true);
    MouseClick(box, QPoint(5, 20));
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QCoreApplication::sendEvent(box, &space);
    QKeyEvent spaceUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
    QCoreApplication::sendEvent(box, &spaceUp);
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(clicks, 1);

    auto* plain = new TMyCheckBox(&form);
    int plainClicks = 0;
    plain->OnClick = [&](TObject*) { ++plainClicks; };
    plain->SetChecked(true);
    EXPECT_EQ(plainClicks, 1) << "the plain check box clicks when set from code, as the platform's does";

    plain->setToolTip("Hinweis");
    // The handler receives the tool tip text and extends it in place.
    plain->OnGetHintStr = [](TObject*, QString& Hint) { Hint += " (erweitert)"; };
    EXPECT_EQ(plain->HintText(), "Hinweis (erweitert)");
}

namespace {
// A form whose show handling checks a radio button, as a dialog's OnShow would.
class TShowForm : public QWidget {
public:
    TMyRadioButton* Radio = new TMyRadioButton(this);
    bool TriedInShow = false;

protected:
    void showEvent(QShowEvent* Event) override
    {
        QWidget::showEvent(Event);
        // Proves that the attempt below was made, so an unchecked radio button means it was
        // ignored and not that the event never came.
        TriedInShow = true;
        Radio->SetChecked(true);
    }
};
} // namespace

TEST(CheckBoxes, RadioIgnoresCheckingWhileItsFormIsShown)
{
    TShowForm form;
    form.show();
    EXPECT_TRUE(form.TriedInShow);
    EXPECT_FALSE(form.Radio->Checked());
    // The same call takes effect once showing is over.
    form.Radio->SetChecked(true);
    EXPECT_TRUE(form.Radio->Checked());
}
