/*
 * Checks the picture buttons, from the sums behind their look to their behaviour in a form.
 * Layout, optimal size, glyph choice and the values of the kinds are checked by calling functions
 * with plain values and comparing worked results. The other tests set up real buttons, send them
 * mouse events through MouseSupport.h and watch state, counters or a log of callbacks, where the
 * order of entries counts. The last ones tie buttons to their surroundings: a shared action, a
 * dialog to close, a form to be told of a menu.
 */
#include "ui/controls/buttons/ImageButtons.h"

#include "ui/controls/buttons/StdImages.h"

#include "../MouseSupport.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPainter>

#include <gtest/gtest.h>

TEST(ImageButtons, FaceLayoutPlacesGlyphAndCaption)
{
    // In the first row glyph, gap and caption take 22 + 4 + 40 = 66 of 100 pixels, so the glyph
    // starts at 17 and the caption at 43. Spread evenly, the 38 free pixels make three gaps of 12,
    // which gives 12 and 46. On the right, the glyph starts at 100 - 3 - 22 = 75 and the caption
    // at 75 - 4 - 40 = 31.
    struct Case {
        const char* name;
        TButtonLayout layout;
        int margin, spacing;
        QPoint glyph;
        QRect caption;
    } cases[] = {
        // 100 x 30 client, 22 x 22 glyph, 40 x 15 caption.
        {"centred, spacing 4", blGlyphLeft, -1, 4, QPoint(17, 4), QRect(43, 8, 40, 15)},
        {"margin 6, caption centred in the button", blGlyphLeft, 6, -2, QPoint(6, 4), QRect(30, 8, 40, 15)},
        {"spread evenly", blGlyphLeft, -1, -1, QPoint(12, 4), QRect(46, 8, 40, 15)},
        {"glyph right, margin 3", blGlyphRight, 3, 4, QPoint(75, 4), QRect(31, 8, 40, 15)},
        {"glyph on top", blGlyphTop, 0, 2, QPoint(39, 0), QRect(30, 24, 40, 15)},
    };
    for (const Case& c : cases) {
        const TButtonFace face = ButtonFaceLayout(QRect(0, 0, 100, 30), QPoint(), QSize(22, 22), QSize(40, 15),
                                                  c.layout, c.margin, c.spacing);
        EXPECT_EQ(face.GlyphPos, c.glyph) << c.name;
        EXPECT_EQ(face.CaptionRect, c.caption) << c.name;
    }
    // The offset and the client's corner move both.
    const TButtonFace moved =
        ButtonFaceLayout(QRect(5, 5, 100, 30), QPoint(1, 1), QSize(22, 22), QSize(40, 15), blGlyphLeft, 6, -2);
    // Across, corner 5 + offset 1 + margin 6 = 12; down, 5 + 1 + 4 from centring = 10.
    EXPECT_EQ(moved.GlyphPos, QPoint(12, 10));
}

TEST(ImageButtons, OptimalSize)
{
    // A margin of -1 adds 8 pixels each way: 22 + 4 + 40 + 8 = 74 wide, 22 + 8 = 30 high. With the
    // glyph on top the spacing counts in the height instead, 22 + 4 + 15 + 8 = 49.
    EXPECT_EQ(ButtonOptSize(QSize(22, 22), QSize(40, 15), blGlyphLeft, -1, 4), QSize(74, 30));
    EXPECT_EQ(ButtonOptSize(QSize(22, 22), QSize(40, 15), blGlyphTop, -1, 4), QSize(48, 49));
    EXPECT_EQ(ButtonOptSize(QSize(22, 22), QSize(0, 0), blGlyphLeft, 0, 4), QSize(22, 22))
        << "no spacing without caption";

    // The same through a button with a 22-pixel list and a caption 40 x 15 wide.
    TImgSpeedBtn button;
    TCustomImageList list(22, 22);
    QImage cell(22, 22, QImage::Format_ARGB32);
    cell.fill(Qt::red);
    list.Add(cell);
    button.SetEnabledImages(&list);
    button.SetEnabledIndex(0);
    // Measured with the button's own font, as the width of the text differs between machines.
    const QSize caption = QFontMetrics(button.font()).boundingRect(QRect(), Qt::TextSingleLine, "Farbe").size();
    button.SetCaption("Farbe");
    EXPECT_EQ(button.CalcOptSize(), QSize(22 + 4 + caption.width() + 8, qMax(22, caption.height()) + 8));
}

// Standard glyphs of 22 and 32 pixels need room for 22 and 32 pixels, not for the small set.
TEST(ImageButtons, ButtonsAreSizedForTheGlyphsTheyDraw)
{
    TImgButton button;
    button.SetDefaultImages(true);
    button.SetEnabledIndex(0);
    EXPECT_EQ(button.GetImageWidth(), 22);
    button.SetDefaultSize(dsImages32);
    EXPECT_EQ(button.GetImageWidth(), 32);
    EXPECT_EQ(button.GetImageHeight(), 32);
    button.SetDefaultSize(dsImages18);
    EXPECT_EQ(button.GetImageWidth(), 18);

    TImgSpeedBtn speed;
    speed.SetKind(bkOK);
    speed.SetDefaultSize(dsImages32);
    // 32 + 8 each way: the kind gives a speed button its glyph but no caption that would need
    // room.
    EXPECT_EQ(speed.CalcOptSize(), QSize(40, 40));
}

TEST(ImageButtons, KindTable)
{
    TImgButton button;
    button.SetKind(bkOK);
    EXPECT_EQ(button.Caption(), "OK");
    EXPECT_TRUE(button.Default());
    EXPECT_FALSE(button.Cancel());
    EXPECT_EQ(button.ModalResult(), 1);
    // Any value that departs from the kind's own, here 2 instead of 1, makes the button custom.
    button.SetModalResult(2);
    EXPECT_EQ(button.Kind(), bkCustom) << "leaving the kind's values falls back";

    // Results are not unique: bkDelete and bkErase both give 17, so the kind cannot be found from
    // the result. The "&" and the blank after "Öffnen..." belong to the captions and are compared
    // too.
    struct Row {
        TImgButtonKind kind;
        int result;
        const char* caption;
    } rows[] = {
        {bkCancel, 2, "Abbrechen"},
        {bkYes, 6, "&Ja"},
        {bkClose, 8, "Schließen"},
        {bkAll, 12, "Alle"},
        {bkBack, 15, "&Zurück"},
        {bkDelete, 17, "Entfernen"},
        {bkErase, 17, "Löschen"},
        {bkNew, 18, "Neu"},
        {bkInfo, 20, "Infos"},
        {bkHelpNew, 9, "Hilfe"},
        {bkColor, 21, "Farbe"},
        {bkFileOpen, 38, "Öffnen... "},
        {bkImageAdd, 58, "Bild hinzufügen"},
        {bkSelectAll, 89, "Alles auswählen"},
        {bkArrowUp, 25, ""},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(KindModalResult(r.kind), r.result) << int(r.kind);
        EXPECT_EQ(KindCaption(r.kind), QString::fromUtf8(r.caption)) << int(r.kind);
    }
    button.SetKind(bkCancel);
    EXPECT_TRUE(button.Cancel());
    EXPECT_FALSE(button.Default());
    button.SetKind(bkArrowUp);
    EXPECT_TRUE(button.Caption().isEmpty());
    button.SetEnabledIndex(3);
    EXPECT_EQ(button.Kind(), bkCustom) << "a glyph of its own makes the button custom";
}

TEST(ImageButtons, PushButtonClicksAndOpensItsMenu)
{
    QWidget form;
    auto* button = new TImgButton(&form);
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    form.show();
    MouseClick(button, QPoint(10, 10));
    EXPECT_EQ(clicks, 1);

    QMenu menu;
    menu.addAction("Eins");
    button->SetDropDownMenu(&menu);
    MouseClick(button, QPoint(10, 10));
    // The click has already returned while the menu is still open, so the menu does not hold up
    // the caller.
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(clicks, 1) << "the menu opens instead of a click";
    menu.hide();
}

namespace {
// Three buttons of one group writing to one log. An entry is the event, the button's index and,
// for down and up, the flag: "up01" is button 0 going up with the flag set. The callbacks hold
// this, so the object must stay where it was built.
struct TGroup {
    QWidget parent;
    TImgSpeedBtn* b[3];
    QStringList log;
    TGroup()
    {
        for (int i = 0; i < 3; ++i) {
            b[i] = new TImgSpeedBtn(&parent);
            b[i]->move(40 * i, 0);
            b[i]->SetGroupIndex(1);
            b[i]->OnBtnDown = [this, i](TCustomSpeedBtn*, bool c) { log << QString("down%1%2").arg(i).arg(c); };
            b[i]->OnBtnUp = [this, i](TCustomSpeedBtn*, bool c) { log << QString("up%1%2").arg(i).arg(c); };
            b[i]->OnClick = [this, i](TObject*) { log << QString("click%1").arg(i); };
        }
        parent.show();
    }
};
} // namespace

TEST(SpeedButton, GroupKeepsOneButtonDown)
{
    TGroup g;
    g.b[0]->SetDown(true);
    EXPECT_TRUE(g.b[0]->Down());
    // The flag is 0 for a change made by code; the clicks below give 1.
    EXPECT_EQ(g.log, QStringList({"down00"}));
    g.log.clear();

    MouseClick(g.b[1], QPoint(5, 5));
    EXPECT_TRUE(g.b[1]->Down());
    EXPECT_FALSE(g.b[0]->Down());
    // The new button goes down before the old one comes up, and the click is reported last, when
    // the group is settled.
    EXPECT_EQ(g.log, QStringList({"down11", "up01", "click1"}));
    g.log.clear();

    // The down button stays down when pressed again, as all up is not allowed.
    MouseClick(g.b[1], QPoint(5, 5));
    EXPECT_TRUE(g.b[1]->Down());
    EXPECT_EQ(g.log, QStringList({"click1"}));
    g.log.clear();

    // AllowAllUp travels to the whole group; then the down button can go up.
    g.b[2]->SetAllowAllUp(true);
    // Set on button 2 but read from button 0, to show that the setting is shared.
    EXPECT_TRUE(g.b[0]->AllowAllUp());
    MouseClick(g.b[1], QPoint(5, 5));
    EXPECT_FALSE(g.b[1]->Down());
    EXPECT_EQ(g.log, QStringList({"up11", "click1"}));
}

TEST(SpeedButton, UngroupedButtonNeverStaysDownAndReleasingOutsideDoesNotClick)
{
    QWidget parent;
    auto* b = new TImgSpeedBtn(&parent);
    QStringList log;
    b->OnBtnDown = [&](TCustomSpeedBtn*, bool c) { log << QString("down%1").arg(c); };
    b->OnBtnUp = [&](TCustomSpeedBtn*, bool c) { log << QString("up%1").arg(c); };
    b->OnClick = [&](TObject*) { log << "click"; };
    // Without a group index the call has no effect and reports nothing.
    b->SetDown(true);
    EXPECT_FALSE(b->Down());
    EXPECT_TRUE(log.isEmpty());

    parent.show();
    MousePress(b, QPoint(5, 5));
    EXPECT_EQ(b->State(), bsDown);
    // Beyond the button's right edge with the mouse button still held: the button comes up, and
    // the release out there adds no click to the log.
    MouseMove(b, QPoint(50, 5));
    EXPECT_EQ(b->State(), bsUp);
    MouseRelease(b, QPoint(50, 5));
    EXPECT_EQ(log, QStringList({"down1", "up1"}));

    b->SetMargin(-5);
    EXPECT_EQ(b->Margin(), -1) << "margins below -1 are refused";
}

TEST(SpeedButton, GlyphChoiceFollowsKindDefaultsAndLists)
{
    TCustomImageList on(16, 16), off(16, 16);
    // One source is changed step by step, so each check builds on the values set before it.
    TGlyphSource s;
    s.EnabledImages = &on;
    s.EnabledIndex = 3;
    s.DisabledIndex = 4;
    EXPECT_EQ(ChooseGlyph(s).Images, &on);
    s.Disabled = true;
    s.Enabled = false;
    TGlyphChoice g = ChooseGlyph(s);
    EXPECT_EQ(g.Images, &on) << "without a disabled list the enabled glyph is greyed";
    EXPECT_FALSE(g.GlyphEnabled);
    s.DisabledImages = &off;
    g = ChooseGlyph(s);
    EXPECT_EQ(g.Images, &off);
    EXPECT_EQ(g.Index, 4);
    EXPECT_TRUE(g.GlyphEnabled);
    // Same list and same index as the enabled glyph: the picture alone would not look disabled, so
    // GlyphEnabled must be false.
    s.DisabledImages = &on;
    s.DisabledIndex = 3;
    g = ChooseGlyph(s);
    EXPECT_EQ(g.Index, 3);
    EXPECT_FALSE(g.GlyphEnabled) << "a disabled picture that is the enabled one is greyed";
    s.DisabledImages = &off;
    s.DisabledIndex = 4;

    // A kind goes before the button's own lists, which are still set here. The source is still
    // disabled, yet at 32 pixels it takes the standard list; at 18 there is a separate disabled
    // list.
    s.Kind = bkCancel;
    s.DefaultSize = dsImages32;
    g = ChooseGlyph(s);
    EXPECT_EQ(g.Images, DMStdImages()->StdImages32);
    EXPECT_EQ(g.Index, 1);
    s.DefaultSize = dsImages18;
    EXPECT_EQ(ChooseGlyph(s).Images, DefaultDisabledGlyphs());
}

TEST(SpeedButton, PaintsWithoutAScreenError)
{
    QWidget parent;
    auto* b = new TImgSpeedBtn(&parent);
    b->SetKind(bkOK);
    b->SetCaption("OK");
    b->resize(80, 30);
    QImage image(80, 30, QImage::Format_ARGB32);
    image.fill(Qt::white);
    b->render(&image);
    // The glyph sits left of the caption, centred: some pixel of the left half differs from the face.
    bool drawn = false;
    // Searches columns 2 to 39 and rows 4 to 25, the rows a 22-pixel glyph centred in 30 covers,
    // for a pixel unlike the one near the corner.
    for (int x = 2; x < 40 && !drawn; ++x)
        for (int y = 4; y < 26 && !drawn; ++y)
            drawn = image.pixelColor(x, y) != image.pixelColor(1, 1);
    EXPECT_TRUE(drawn);
}

TEST(ImageButtons, ActionDrivesLinkedButtons)
{
    QWidget form;
    auto* speed = new TImgSpeedBtn(&form);
    // The group is needed for the checked state below, as a button without one does not stay down.
    speed->SetGroupIndex(3);
    auto* push = new TImgButton(&form);
    TAction action;
    action.SetCaption("Drucken");
    action.SetImageIndex(26);
    int executed = 0;
    action.OnExecute = [&](TObject*) { ++executed; };
    // Linking takes over the action's present values at once; later changes to the action reach
    // both buttons without a new call.
    speed->SetAction(&action);
    push->SetAction(&action);
    EXPECT_EQ(push->Caption(), "Drucken");
    EXPECT_EQ(speed->EnabledIndex(), 26);
    EXPECT_EQ(speed->DisabledIndex(), 26);
    EXPECT_EQ(push->EnabledIndex(), 26);

    action.SetEnabled(false);
    EXPECT_FALSE(speed->isEnabled());
    EXPECT_FALSE(push->isEnabled());
    action.SetEnabled(true);
    action.SetChecked(true);
    EXPECT_TRUE(speed->Down());
    action.SetImageIndex(4);
    EXPECT_EQ(push->EnabledIndex(), 4);

    form.show();
    MouseClick(push, QPoint(10, 10));
    MouseClick(speed, QPoint(5, 5));
    EXPECT_EQ(executed, 2) << "clicks without OnClick run the action";
}

namespace {
// A form that records the popup notifications it is told.
class TMenuForm : public QWidget {
public:
    // The messages in the order they arrive.
    QList<uint32_t> Told;

protected:
    bool event(QEvent* Event) override
    {
        // The type is checked first because the cast is valid only for this event class. The event
        // then goes on to QWidget as usual.
        if (Event->type() == TPopupMenuEvent::EventType())
            Told << static_cast<TPopupMenuEvent*>(Event)->Msg();
        return QWidget::event(Event);
    }
};
} // namespace

TEST(ImageButtons, KindsCloseDialogsAndFormsAndMenusTellTheForm)
{
    QDialog dialog;
    auto* ok = new TImgButton(&dialog);
    ok->SetKind(bkOK);
    dialog.show();
    MouseClick(ok, QPoint(10, 10));
    // The kind's modal result, 1 for bkOK, becomes the dialog's result, and the click also hides
    // the dialog.
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_FALSE(dialog.isVisible());

    TMenuForm form;
    auto* close = new TImgButton(&form);
    close->SetKind(bkClose);
    auto* menuButton = new TImgButton(&form);
    menuButton->move(0, 40);
    QMenu menu;
    menu.addAction("Eins");
    menuButton->SetDropDownMenu(&menu);
    form.show();
    QApplication::setActiveWindow(&form);
    MouseClick(menuButton, QPoint(10, 10));
    menu.hide();
    // The closing is told before the end of the loop, and both come as soon as the menu is hidden.
    EXPECT_EQ(form.Told, QList<uint32_t>({WM_POPUPENTERLOOP, WM_POPUPCLOSED, WM_POPUPEXITLOOP}));
    // The form is a plain widget and not a dialog, so bkClose has to close the window itself.
    MouseClick(close, QPoint(10, 10));
    EXPECT_FALSE(form.isVisible());
}
