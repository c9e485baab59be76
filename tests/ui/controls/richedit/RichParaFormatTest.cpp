#include "ui/controls/richedit/RichParaFormat.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

void Mouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), type == QEvent::MouseMove ? Qt::NoButton : button,
                  held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

void Drag(QWidget* w, QPoint from, std::initializer_list<QPoint> path, Qt::MouseButton button = Qt::LeftButton)
{
    Mouse(w, QEvent::MouseButtonPress, from, button);
    QPoint last = from;
    for (const QPoint& p : path) {
        Mouse(w, QEvent::MouseMove, p, button);
        last = p;
    }
    Mouse(w, QEvent::MouseButtonRelease, last, button);
}

// Picks the menu item with the given text once the menu is open (or closes it when text is empty).
void ChooseInMenu(const QString& text)
{
    QTimer::singleShot(0, [text] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->objectName(), "RichParaFormatTabPopup");
        for (QAction* a : menu->actions())
            if (a->text() == text)
                a->trigger();
        menu->close();
    });
}

// A rich edit 380 pixels wide at 96 pixels per inch with its ruler; the scale starts at x = 6 and
// ticks every 2.5 mm (9.45 pixels): 6, 15, 25, 34, 44, 53, 63, ...
struct RulerFixture : ::testing::Test {
    QWidget host;
    TMyRichEdit* edit = new TMyRichEdit(&host);
    TRichParaFormat* ruler = new TRichParaFormat(&host);
    void SetUp() override
    {
        edit->SetScreenLogPixels(96);
        ruler->setGeometry(0, 0, 420, 30);
        edit->move(0, 30);
        host.resize(500, 200);
        host.show();
        ruler->SetAssociate(edit);
        EXPECT_EQ(edit->ChangeClientWidth(100), 378);
        edit->SetFormatedText(R"({\rtf1{\fonttbl{\f0 Arial;}}\f0\fs20 Erste Zeile\par Zweite Zeile})");
        ruler->PaintBuffer();
    }
    int Y() const { return ruler->TabRect().Top + 3; }
    TParaAttributes2* Para() const { return edit->Paragraph(); }
};

TEST_F(RulerFixture, ScaleAndSnapping)
{
    EXPECT_EQ(ruler->TextWidth(), 380 + 12);
    EXPECT_EQ(ruler->RulerRect().Left, 6);
    EXPECT_EQ(ruler->RulerRect().Right, 386);
    EXPECT_EQ(ruler->RulerRect().Bottom - ruler->RulerRect().Top, 16);
    const std::vector<int32_t>& raster = ruler->Raster();
    ASSERT_GT(raster.size(), 10u);
    EXPECT_EQ(std::vector<int32_t>(raster.begin(), raster.begin() + 7), (std::vector<int32_t>{6, 15, 25, 34, 44, 53, 63}));
    EXPECT_LT(raster.back(), 386);
    const struct {
        int x, snapped;
    } cases[] = {{-3, 6}, {0, 6}, {10, 6}, {11, 15}, {20, 25}, {58, 63}, {57, 53}, {1000, raster.back()}};
    for (const auto& c : cases)
        EXPECT_EQ(ruler->Snap(c.x), c.snapped) << c.x;
    // The indents of a fresh paragraph: both left markers at the scale's start, the right one at its end.
    EXPECT_EQ(ruler->PosFirst(), 6);
    EXPECT_EQ(ruler->PosLeft(), 6);
    EXPECT_EQ(ruler->PosRight(), 386);
    EXPECT_EQ(ruler->DefaultTabs().front(), 720);
}

TEST_F(RulerFixture, DraggingIndentMarkers)
{
    // The box moves both left indents and keeps their distance.
    Drag(ruler, QPoint(6, ruler->RulerRect().Bottom + 3), {QPoint(30, 26), QPoint(50, 26)});
    EXPECT_EQ(Para()->FirstIndent(), 47);
    EXPECT_EQ(Para()->LeftIndent(), 0);
    // The first-line marker alone: the following lines stay where they were.
    Drag(ruler, QPoint(53, ruler->RulerRect().Top - 2), {QPoint(100, 5)});
    EXPECT_EQ(Para()->FirstIndent(), 94);
    EXPECT_EQ(Para()->LeftIndent(), -47);
    EXPECT_FALSE(edit->document()->isEmpty());
    // The following lines' marker stops half an inch (48 pixels) left of the right indent.
    const int bottom = ruler->RulerRect().Bottom - 2;
    Drag(ruler, QPoint(53, bottom), {QPoint(330, bottom), QPoint(345, bottom)});
    EXPECT_EQ(ruler->PosLeft(), 327);
    EXPECT_EQ(Para()->LeftIndent(), 327 - 100);
    // The right indent cannot pass the ruler's end, nor come within half an inch of the left indents.
    Drag(ruler, QPoint(386, bottom), {QPoint(450, bottom)});
    EXPECT_EQ(Para()->RightIndent(), 0);
    Drag(ruler, QPoint(386, bottom), {QPoint(360, bottom)});
    EXPECT_EQ(ruler->PosRight(), 386);
    Drag(ruler, QPoint(327, bottom), {QPoint(200, bottom)});
    Drag(ruler, QPoint(386, bottom), {QPoint(300, bottom)});
    EXPECT_EQ(Para()->RightIndent(), 386 - 300 + 1); // 300 snaps to 299
    EXPECT_EQ(ruler->GuideLine()->isVisible(), false);
}

TEST_F(RulerFixture, TabStopsByMouse)
{
    // A left click on free strip makes a tab stop and drags it along the scale.
    Drag(ruler, QPoint(60, Y()), {QPoint(80, Y()), QPoint(100, Y())});
    ASSERT_EQ(Para()->TabCount(), 1);
    EXPECT_EQ(Para()->GetTab(0).Pos, 94);
    EXPECT_EQ(Para()->GetTab(0).Justify, tjLeft);
    // The middle button steps the alignment on.
    Drag(ruler, QPoint(100, Y()), {}, Qt::MiddleButton);
    EXPECT_EQ(Para()->GetTab(0).Justify, tjCenter);
    // A right click on free strip adds a stop of the kind chosen in the menu, and keeps that kind.
    ChooseInMenu(QStringLiteral("Tabstopp &rechts"));
    Drag(ruler, QPoint(150, Y()), {}, Qt::RightButton);
    ASSERT_EQ(Para()->TabCount(), 2);
    EXPECT_EQ(Para()->GetTab(1).Justify, tjRight);
    ChooseInMenu(QString()); // dismissed: the last kind
    Drag(ruler, QPoint(40, Y()), {}, Qt::RightButton);
    ASSERT_EQ(Para()->TabCount(), 3);
    EXPECT_EQ(Para()->GetTab(0).Pos, 44 - 6);
    EXPECT_EQ(Para()->GetTab(0).Justify, tjRight);
    // A right click on a stop changes its leader through the menu.
    ChooseInMenu(QStringLiteral("Füllzeichen: &Punkte"));
    Drag(ruler, QPoint(100, Y()), {}, Qt::RightButton);
    EXPECT_EQ(Para()->GetTab(1).Filler, tfDotted);
    EXPECT_EQ(Para()->GetTab(1).Justify, tjCenter);
    // Dragged off the strip, or onto another stop, a stop goes.
    Drag(ruler, QPoint(100, Y()), {QPoint(100, 3)});
    EXPECT_EQ(Para()->TabCount(), 2);
    Drag(ruler, QPoint(44, Y()), {QPoint(150, Y())});
    ASSERT_EQ(Para()->TabCount(), 1);
    EXPECT_EQ(Para()->GetTab(0).Justify, tjRight);
    // The stops reach the RTF.
    EXPECT_TRUE(edit->FormatedText().contains("\\tqr")) << edit->FormatedText().constData();
}

TEST_F(RulerFixture, DefaultTabsGreyedMarkersDisabledAndOffset)
{
    TParaFormat2 format;
    format.dwMask = PFM_TABSTOPS;
    format.cTabCount = 1;
    format.rgxTabs[0] = TabValue(1000, tjLeft, tfNone);
    edit->SetSelStart(0);
    edit->SetParaFormat(format);
    ruler->PaintBuffer();
    EXPECT_EQ(ruler->DefaultTabs().front(), 1440);

    // Two paragraphs of different first-line indents selected: that marker is greyed.
    edit->SetSelStart(0);
    edit->Paragraph()->SetFirstIndent(20);
    edit->selectAll();
    ruler->PaintBuffer();
    EXPECT_TRUE(ruler->FirstGreyed());
    EXPECT_FALSE(ruler->RightGreyed());
    edit->SetSelStart(0);
    ruler->PaintBuffer();
    EXPECT_FALSE(ruler->FirstGreyed());

    // Disabled, the scale is grey and nothing reacts.
    ruler->SetEnabled(false);
    ruler->PaintBuffer();
    EXPECT_EQ(ruler->Buffer().pixelColor(ruler->RulerRect().Left + 2, ruler->RulerRect().Top + 1),
              QColorOf(clGrayText));
    Drag(ruler, QPoint(60, Y()), {QPoint(100, Y())});
    EXPECT_EQ(edit->Paragraph()->TabCount(), 1);
    ruler->SetEnabled(true);

    // Scrolled by Offset, a click hits the scrolled content.
    ruler->resize(200, 30);
    ruler->SetOffset(1000);
    EXPECT_EQ(ruler->Offset(), ruler->TextWidth() - 200);
    ruler->SetOffset(100);
    Drag(ruler, QPoint(0, Y()), {}, Qt::LeftButton);
    edit->SetSelStart(0);
    EXPECT_EQ(edit->Paragraph()->TabCount(), 2);
    EXPECT_EQ(edit->Paragraph()->GetTab(1).Pos, 100 - 6);
}

TEST(RichParaFormat, WithoutRichEditOnlyTheScale)
{
    TRichParaFormat ruler;
    ruler.resize(200, 30);
    ruler.PaintBuffer();
    EXPECT_EQ(ruler.RulerRect().Right - ruler.RulerRect().Left, 200 - 12);
    EXPECT_TRUE(ruler.TabInfos().empty());
    TMyRichEdit* edit = new TMyRichEdit;
    ruler.SetAssociate(edit);
    EXPECT_EQ(edit->RichParaFormat(), &ruler);
    delete edit; // the ruler lets go of it
    EXPECT_EQ(ruler.Associate(), nullptr);
    ruler.PaintBuffer();
}

} // namespace
