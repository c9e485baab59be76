#include "ui/controls/panels/KalPanel.h"

#include "ui/controls/buttons/MyButtonControls.h"

#include <QApplication>
#include <QLineEdit>
#include "../MouseSupport.h"

#include <gtest/gtest.h>

TEST(KalPanel, DisablingCascadesAndReEnablingRestoresEachControlsOwnState)
{
    TKalPanel panel;
    auto* edit = new QLineEdit(&panel);
    auto* offBefore = new QLineEdit(&panel);
    offBefore->setEnabled(false);
    auto* nested = new TKalPanel(&panel);
    auto* deep = new QLineEdit(nested);
    auto* container = new QWidget(&panel);
    auto* inContainer = new QLineEdit(container);
    auto* offInContainer = new QLineEdit(container);
    offInContainer->setEnabled(false);
    int changes = 0;
    panel.OnChange = [&](TObject*) { ++changes; };

    panel.SetEnabled(false);
    EXPECT_FALSE(panel.Enabled());
    EXPECT_TRUE(panel.isEnabled()) << "the panel's own window keeps the mouse";
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(nested->Enabled());
    EXPECT_TRUE(nested->isEnabled());
    EXPECT_FALSE(deep->isEnabled()) << "nested panels cascade themselves";
    EXPECT_FALSE(inContainer->isEnabled());
    EXPECT_EQ(changes, 1);

    panel.SetEnabled(false);
    EXPECT_EQ(changes, 1) << "the same value fires nothing";

    panel.SetEnabled(true);
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(deep->isEnabled());
    EXPECT_TRUE(inContainer->isEnabled());
    EXPECT_FALSE(offBefore->isEnabled()) << "a control switched off on its own stays off";
    EXPECT_FALSE(offInContainer->isEnabled());
    EXPECT_EQ(changes, 2);

    // A nested panel switched off on its own stays off, with its contents.
    nested->SetEnabled(false);
    panel.SetEnabled(false);
    panel.SetEnabled(true);
    EXPECT_FALSE(nested->Enabled());
    EXPECT_FALSE(deep->isEnabled());
}

// A form switches a panel off before it adds the contents; the contents must not stay on.
TEST(KalPanel, PanelStoredDisabledReachesChildrenAddedLater)
{
    TKalPanel panel;
    panel.SetEnabled(false);
    auto* edit = new QLineEdit(&panel);
    auto* group = new TKalGroupBox(&panel);
    auto* inGroup = new QLineEdit(group);
    QCoreApplication::processEvents();
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(group->Enabled());
    EXPECT_FALSE(inGroup->isEnabled());
    panel.SetEnabled(true);
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(inGroup->isEnabled());

    // Also when the panel is shown before events are handled.
    TKalPanel shown;
    shown.SetEnabled(false);
    auto* late = new QLineEdit(&shown);
    shown.show();
    EXPECT_FALSE(late->isEnabled());
}

TEST(KalPanel, CheckPanelSwitchesItsContentsWithTheBox)
{
    TKalCheckPanel panel;
    auto* edit = new QLineEdit(&panel);
    panel.SetCaption("Schatten");
    EXPECT_EQ(panel.CheckBox()->text(), "Schatten");
    EXPECT_EQ(panel.Indent(), 8);
    QCoreApplication::processEvents(); // contents added later are switched once they are whole
    panel.SetEnabled(true);
    EXPECT_FALSE(panel.Enabled()) << "unchecked reads off";
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_TRUE(panel.CheckBox()->isEnabled());

    int checked = 0;
    panel.OnChecked = [&](TObject*) { ++checked; };
    panel.resize(185, 105);
    panel.show();
    MouseClick(panel.CheckBox(), QPoint(5, panel.CheckBox()->height() / 2));
    EXPECT_TRUE(panel.Checked());
    EXPECT_TRUE(panel.Enabled());
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_EQ(checked, 1);

    // Switched off from outside: the box goes off too; checking from code keeps the contents off.
    panel.SetEnabled(false);
    EXPECT_FALSE(panel.CheckBox()->isEnabled());
    panel.SetChecked(false);
    panel.SetChecked(true);
    EXPECT_TRUE(panel.Checked());
    EXPECT_FALSE(edit->isEnabled());
}

// A form fills a panel unchecked, which is how the box starts: nothing inside may stay usable, a
// nested check panel's box neither, until the box is checked; a container switched off and on
// again leaves the unchecked panel's contents off and its box usable.
TEST(KalPanel, CheckPanelFilledUncheckedHoldsNothingUsable)
{
    TKalPanel outer;
    auto* panel = new TKalCheckPanel(&outer);
    auto* edit = new QLineEdit(panel);
    auto* nested = new TKalCheckPanel(panel);
    auto* deep = new QLineEdit(nested);
    panel->SetChecked(false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(nested->CheckBox()->isEnabled());
    EXPECT_FALSE(deep->isEnabled());
    EXPECT_TRUE(panel->CheckBox()->isEnabled());

    outer.SetEnabled(false);
    EXPECT_FALSE(panel->CheckBox()->isEnabled()) << "a switched-off container reaches an unchecked panel's box";
    outer.SetEnabled(true);
    EXPECT_TRUE(panel->CheckBox()->isEnabled());
    EXPECT_FALSE(edit->isEnabled());

    panel->SetChecked(true);
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(nested->CheckBox()->isEnabled());
    EXPECT_FALSE(deep->isEnabled());
    nested->SetChecked(true);
    EXPECT_TRUE(deep->isEnabled());
}

TEST(KalPanel, InnerRectFollowsTheFrame)
{
    struct Case {
        const char* name;
        TPanelFrame frame;
        TRect inner;
    } cases[] = {
        {"raised outer, border, lowered inner", {AllBevelEdges, false, bvRaised, bvLowered, 1, 2}, TRect(4, 4, 96, 46)},
        {"flat", {AllBevelEdges, true, bvRaised, bvLowered, 2, 5}, TRect(2, 2, 98, 48)},
        {"bottom only, lowered outer", {beBottom, false, bvLowered, bvNone, 1, 0}, TRect(0, 0, 100, 49)},
        {"left and top, both bevels", {beLeft | beTop, false, bvLowered, bvRaised, 1, 0}, TRect(2, 2, 100, 50)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PanelInnerRect(TRect(0, 0, 100, 50), c.frame), c.inner) << c.name;
}

TEST(KalPanel, ClientIndentKeepsChildrenLaidOutAwayFromTheEdge)
{
    TKalPanel panel;
    panel.SetBevelOuter(bvNone);
    panel.resize(100, 60);
    panel.SetClientIndent(2);
    EXPECT_EQ(panel.contentsMargins(), QMargins(2, 2, 2, 2));
    panel.SetClientIndent(-3);
    EXPECT_EQ(panel.contentsMargins(), QMargins(0, 0, 0, 0));
}

TEST(KalPanel, DropPanelKeepsOnlyAllowedFiles)
{
    TDropFilesPanel panel;
    panel.SetAllowedFileExt({"PNG", "", ".Jpg"});
    ASSERT_EQ(panel.AllowedFileExt()->Count(), 2);
    EXPECT_EQ(panel.AllowedFileExt()->Get(0), ".png");
    EXPECT_EQ(panel.AllowedFileExt()->Get(1), ".jpg");
    int drops = 0;
    panel.OnDropFiles = [&](TObject*) { ++drops; };
    panel.DropFiles({"/tmp/a.gif"});
    EXPECT_EQ(drops, 0);
    EXPECT_EQ(panel.DropedFiles()->Count(), 0);
    panel.DropFiles({"/tmp/A.PNG", "/tmp/a.gif", "/tmp/b.jpg"});
    EXPECT_EQ(drops, 1);
    ASSERT_EQ(panel.DropedFiles()->Count(), 2);
    EXPECT_EQ(panel.DropedFiles()->Get(0), "/tmp/A.PNG");
}

// The caption sits in the box: its letters start below the top edge, not half above it.
TEST(KalGroupBox, CaptionIsDrawnWhollyInsideTheBox)
{
    TKalGroupBox group;
    group.SetCaption(QStringLiteral("Ränder:"));
    group.resize(200, 80);
    QPalette palette = group.palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    group.setPalette(palette);
    const QImage image = group.grab().toImage();
    // The rows with dark ink in the caption's columns.
    const int captionRight = 8 + group.fontMetrics().horizontalAdvance(group.Caption());
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height() / 2; ++y)
        for (int x = 8; x < captionRight && x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 96) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    ASSERT_GE(first, 0) << "no caption drawn";
    EXPECT_GT(first, 0) << "caption cut at the top edge";
    // Capital letters and the umlaut's dots stand about as tall as the font's cap height.
    EXPECT_GE(last - first + 1, group.fontMetrics().capHeight());
}
