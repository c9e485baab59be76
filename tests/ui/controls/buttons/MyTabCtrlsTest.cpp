/*
 * Drives page controls with check boxes in their tabs, a plain page control and a tab control
 * through synthetic mouse, wheel and help events, then reads back page, check state, scroll offset
 * and hint. Three of the check box tests share a fixture that paints the form once, because a
 * sheet knows where its box lies only after its tab was drawn. The other tests build their own
 * controls and render them where pixels or fonts matter. Handlers are lambdas that count or record
 * into locals, which separates changes by the user from changes by code.
 */
#include "ui/controls/buttons/MyTabCtrls.h"

#include "../MouseSupport.h"
#include "ui/controls/panels/KalPanel.h"

#include <QGroupBox>
#include <QHelpEvent>
#include <QSet>
#include <QToolTip>
#include <QLineEdit>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {
// Three check tabs; the first sheet carries an edit directly, one inside a group box and one
// inside a panel, so that enabling can be checked at different depths. The form must stay the
// first member: the page control is created with it as parent, and the form deletes the whole
// tree.
struct TCheckPages {
    QWidget form;
    TCheckPageControl* pages = new TCheckPageControl(&form);
    TCheckTabSheet* sheet[3];
    QLineEdit* edit;
    QLineEdit* inGroup;
    TKalPanel* panel;
    QLineEdit* inPanel;
    TCheckPages()
    {
        form.resize(400, 300);
        pages->setGeometry(0, 0, 400, 300);
        const char* captions[] = {"Linienfüllung", "Inverse Füllung", "Mehrzeilig"};
        for (int i = 0; i < 3; ++i) {
            sheet[i] = new TCheckTabSheet(pages);
            sheet[i]->SetCaption(QString::fromUtf8(captions[i]));
        }
        // Added while the sheet is still unchecked, which is why these controls start disabled in
        // the test of the enabling.
        edit = new QLineEdit(sheet[0]);
        auto* group = new QGroupBox(sheet[0]);
        inGroup = new QLineEdit(group);
        panel = new TKalPanel(sheet[0]);
        inPanel = new QLineEdit(panel);
        form.show();
        QImage image(form.size(), QImage::Format_ARGB32);
        form.render(&image); // paints every tab and stores its box
    }
    // In tab bar coordinates, so it can be passed straight to a click on the bar. Valid once the
    // constructor has rendered the form.
    QPoint BoxCentre(int I) { return sheet[I]->CheckBoxRect().center(); }
};
} // namespace

TEST(CheckPageControl, TabsShowRoomForTheBox)
{
    TCheckPages p;
    // The caption was set without blanks; the tab text gains five leading ones as room for the
    // box.
    EXPECT_EQ(p.pages->tabText(0), QString::fromUtf8("     Linienfüllung"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(p.sheet[i]->CheckBoxRect().size(), QSize(14, 14)) << i;
        EXPECT_TRUE(p.pages->tabBar()->tabRect(i).contains(p.sheet[i]->CheckBoxRect())) << i;
    }
}

TEST(CheckPageControl, BoxTogglesWithoutChangingThePage)
{
    TCheckPages p;
    int clicks = 0;
    p.sheet[1]->OnClickCheck = [&](TObject*) { ++clicks; };
    QWidget* bar = p.pages->tabBar();
    MouseClick(bar, p.BoxCentre(1));
    EXPECT_TRUE(p.sheet[1]->Checked());
    EXPECT_EQ(p.pages->currentIndex(), 0) << "a click on the box keeps the page";
    EXPECT_EQ(clicks, 1);

    // A click on the caption changes the page.
    const QRect tab = p.pages->tabBar()->tabRect(2);
    // Six pixels in from the right edge hits the caption and misses the box, so the page changes
    // and the check state stays.
    MouseClick(bar, QPoint(tab.right() - 6, tab.center().y()));
    EXPECT_EQ(p.pages->currentIndex(), 2);
    EXPECT_FALSE(p.sheet[2]->Checked());

    // A real change, since the click above had checked the sheet, yet the counter stays at 1.
    p.sheet[1]->SetChecked(false);
    EXPECT_EQ(clicks, 1) << "code fires no click";
}

TEST(CheckPageControl, GrayedCycleAndAutoEnable)
{
    TCheckPages p;
    EXPECT_FALSE(p.edit->isEnabled()) << "controls made on an unchecked page start off";
    EXPECT_FALSE(p.inGroup->isEnabled());
    EXPECT_FALSE(p.inPanel->isEnabled());
    EXPECT_TRUE(p.panel->isEnabled()) << "the panel keeps its window and cascades by itself";

    p.sheet[0]->SetAllowGrayed(true);
    std::vector<TCheckBoxState> states;
    // From unchecked, three toggles walk the full cycle: grayed, checked, and back to unchecked.
    for (int i = 0; i < 3; ++i) {
        p.sheet[0]->ToggleClickCheck();
        states.push_back(p.sheet[0]->CheckBoxState());
        // The second toggle reaches the checked state, where the edits on the page must be usable,
        // including the one inside the panel.
        if (i == 1) {
            EXPECT_TRUE(p.edit->isEnabled());
            EXPECT_TRUE(p.inPanel->isEnabled());
        }
    }
    EXPECT_EQ(states, std::vector<TCheckBoxState>({cbGrayed, cbChecked, cbUnchecked}));
    EXPECT_FALSE(p.edit->isEnabled());
}

TEST(CheckPageControl, HiddenPagesHaveNoTab)
{
    QWidget form;
    auto* pages = new TCheckPageControl(&form);
    TCheckTabSheet* sheets[4];
    for (auto*& s : sheets)
        s = new TCheckTabSheet(pages);
    // With sheets 1 and 2 hidden, two tabs are left: tab 0 is sheet 0 and tab 1 is sheet 3. Tab
    // indices count visible sheets, so index 2 is past the end and gives null.
    sheets[1]->SetTabVisible(false);
    sheets[2]->SetTabVisible(false);
    EXPECT_EQ(pages->GetTabSheet(1), sheets[3]);
    EXPECT_EQ(pages->GetTabSheet(2), nullptr);
}

TEST(PageControl, WheelScrollsAnOverflowingRowByOneTab)
{
    QWidget form;
    auto* pages = new TMyPageControl(&form);
    pages->setGeometry(0, 0, 160, 120);
    for (int i = 0; i < 12; ++i)
        (new TMyTabSheet(pages))->SetCaption(QString("Seite Nummer %1").arg(i));
    form.show();
    // Without overflow there is nothing to scroll, and the wheel check below would say nothing.
    ASSERT_TRUE(pages->TabBar()->Overflows());
    EXPECT_EQ(pages->LeftTab(), 0);
    const QPoint over = pages->TabBar()->tabRect(0).center();
    // An angle delta of -120 is one notch towards the user; it moves the row one tab on.
    QWheelEvent wheel(over, pages->TabBar()->mapToGlobal(over), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(pages->TabBar(), &wheel);
    EXPECT_EQ(pages->LeftTab(), 1);
    EXPECT_EQ(pages->currentIndex(), 0) << "the wheel scrolls, it does not change the page";
    // A negative first tab is clamped to 0, which also undoes the wheel step.
    pages->SetLeftTab(-3);
    EXPECT_EQ(pages->LeftTab(), 0);

    TCustomImageList images(22, 22);
    QImage red(22, 22, QImage::Format_ARGB32);
    red.fill(Qt::red);
    images.Add(red);
    pages->SetImages(&images);
    // The tab height follows the images: 22 pixels plus 8.
    EXPECT_EQ(pages->TabBar()->tabRect(0).height(), 30);
    pages->SetLeftTab(0);
    QImage shown(pages->TabBar()->size(), QImage::Format_ARGB32);
    pages->TabBar()->render(&shown);
    bool redShown = false;
    // Walks along the middle row of the first tab and stops at the first pure red pixel; the tab's
    // own drawing has no such colour to confuse it with.
    for (int x = 0; x < pages->TabBar()->tabRect(0).right() && !redShown; ++x)
        redShown = shown.pixelColor(x, pages->TabBar()->tabRect(0).center().y()) == QColor(Qt::red);
    EXPECT_TRUE(redShown) << "the first tab shows image 0";
    // The list is declared after the form and so destroyed before it; it is taken off while both
    // exist.
    pages->SetImages(nullptr);
    EXPECT_NE(pages->TabBar()->tabRect(0).height(), 30);
}

TEST(KalTabControl, TabFontsHintsAndSwitching)
{
    TKalTabControl tabs;
    tabs.resize(300, 200);
    tabs.SetTabs({"Allgemein", "Schrift", "Farbe"});
    QList<int> fontAsked;
    tabs.OnGetTabFont = [&](TKalTabControl*, int32_t Index, QFont& Font) {
        fontAsked << Index;
        Font.setBold(Index == 1);
    };
    int changes = 0;
    tabs.OnChange = [&](TObject*) { ++changes; };
    tabs.show();
    QImage image(tabs.size(), QImage::Format_ARGB32);
    tabs.render(&image);
    // Every tab is drawn, and sized, in its own font: the bold caption has its room.
    EXPECT_EQ(QSet<int>(fontAsked.begin(), fontAsked.end()), QSet<int>({0, 1, 2}));
    QFont bold = tabs.TabBar()->font();
    bold.setBold(true);
    // The text rectangle is cut with the tab's rectangle, so text reaching beyond the tab does not
    // count as room. What remains must hold the caption measured in bold.
    EXPECT_GE((tabs.TabBar()->TabTextRect(1) & tabs.TabBar()->tabRect(1)).width(),
              QFontMetrics(bold).horizontalAdvance(QStringLiteral("Schrift")));
    MouseClick(tabs.TabBar(), tabs.TabBar()->tabRect(2).center());
    EXPECT_EQ(tabs.TabIndex(), 2);
    EXPECT_EQ(changes, 1);

    // -2 stands for no tab hint. It comes back without a handler, and also with one when the point
    // lies below the tab row.
    EXPECT_EQ(tabs.HintTabAt(tabs.TabBar()->tabRect(1).center()), -2) << "without a handler: own hint";
    tabs.OnGetTabHint = [](TKalTabControl*, int32_t Index, QString& Hint) { Hint = QString("Seite %1").arg(Index); };
    EXPECT_EQ(tabs.HintTabAt(tabs.TabBar()->tabRect(1).center()), 1);
    EXPECT_EQ(tabs.HintTabAt(QPoint(10, 150)), -2) << "below the tabs: the control's hint";
    const QPoint over = tabs.TabBar()->tabRect(1).center();
    QHelpEvent help(QEvent::ToolTip, over, tabs.TabBar()->mapToGlobal(over));
    // Delivered synchronously, so the tool tip text can be read on the next line.
    QCoreApplication::sendEvent(tabs.TabBar(), &help);
    EXPECT_EQ(QToolTip::text(), "Seite 1");
}
