/*
 * Drives the colour dialog TDlgColors together with the colour set, the named-colour grid and the
 * colour-space image it relies on. Each dialog test opens a dialog with a starting colour, acts
 * through its controls or synthetic events, and checks its state. Where a dialog is closed,
 * TakeResult or TakeResultARGB turns the dialog's result code into a colour. The set is one shared
 * list reached through ColorSet(): OK changes it and later dialogs show it, so the fixture resets
 * it around each test. TColor keeps red in its low byte and ARGB keeps it above green and blue, so
 * red is 0x0000FF in one and 0xFFFF0000 in the other.
 */
#include "ui/controls/panels/ColorDlg.h"

#include "../MouseSupport.h"
#include "../edits/EditTestSupport.h"
#include "drawing/gdiplus/Makers.h"
#include "foundation/stream/ValueStream.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/buttons/ZoomTrackBar.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/PaintBox.h"
#include "ui/controls/panels/ColorStuff.h"
#include "ui/controls/panels/KalPanel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QSlider>
#include <QTemporaryDir>

namespace {

// Replaces the shared set as a side effect. The inner scope ends the writer before Bytes() is
// read, so nothing is left behind in its 1024-byte buffer.
QByteArray WrittenSet(const QList<ARGB>& Set)
{
    ColorSet() = Set;
    TBytesStream stream;
    {
        TWriter writer(&stream, 1024);
        WriteColorSet(&writer);
    }
    return stream.Bytes();
}

// Exceptions from the reader pass through to the caller, which the tests of bad counts rely on.
void ReadSet(const QByteArray& Bytes)
{
    TBytesStream stream(Bytes);
    TReader reader(&stream, 1024);
    ReadColorSet(&reader);
}

// Sends only the press, and synchronously, so the dialog's state can be checked on the next line.
// Without a focused child the dialog itself gets the key.
void TypeKey(QWidget* Dialog, int Key, const QString& Text = {})
{
    QWidget* target = Dialog->focusWidget() ? Dialog->focusWidget() : Dialog;
    QKeyEvent press(QEvent::KeyPress, Key, Qt::NoModifier, Text);
    QApplication::sendEvent(target, &press);
}

// Restoring in TearDown as well keeps a changed set from leaking into tests outside this fixture.
struct ColorDlgFixture : ::testing::Test {
    void SetUp() override { ColorSet() = DefaultColorSet(); }
    void TearDown() override { ColorSet() = DefaultColorSet(); }
};

} // namespace

TEST_F(ColorDlgFixture, ColorSetRecordIsByteExactAndReadsBack)
{
    const QByteArray bytes = WrittenSet({0xFF000000, 0xFFFFFFFF});
    // The count is 02 02, a one-byte integer 2. Black follows as tag 04 and four bytes, low byte
    // first. White, 0xFFFFFFFF, is -1 as a signed number and so shrinks to 02 ff.
    EXPECT_EQ(bytes.toHex(' '), QByteArray("02 02 04 00 00 00 ff 02 ff"));
    ColorSet().clear();
    ReadSet(bytes);
    EXPECT_EQ(ColorSet(), (QList<ARGB>{0xFF000000, 0xFFFFFFFF}));

    ReadSet(QByteArray::fromHex("0200")); // count 0 empties the set
    EXPECT_TRUE(ColorSet().isEmpty());

    // An entry stored as a 64-bit integer keeps its low 32 bits.
    ReadSet(QByteArray::fromHex("0201") + QByteArray::fromHex("1378563412ffffffff"));
    // After the tag 13 the eight bytes, low byte first, are 0xFFFFFFFF12345678; the upper half is
    // dropped.
    EXPECT_EQ(ColorSet(), QList<ARGB>{0x12345678});
}

TEST_F(ColorDlgFixture, ColorSetCountIsCheckedAndCapped)
{
    // A count of two billion with two bytes behind it: refused before anything is allocated.
    ColorSet() = {0xFF112233};
    EXPECT_THROW(ReadSet(QByteArray::fromHex("04ffffff7f02ff")), EReadError);
    EXPECT_EQ(ColorSet(), QList<ARGB>{0xFF112233});                 // left as it was
    EXPECT_THROW(ReadSet(QByteArray::fromHex("02ff")), EReadError); // negative

    // 70 entries: the first 60 are kept, and the record is read to its end.
    QByteArray many = QByteArray::fromHex("0246");
    // 0x46 is the count 70. The values 0 to 69 all fit a signed byte, so each entry reads back as
    // its own index.
    for (int i = 0; i < 70; ++i)
        many += QByteArray::fromHex("02") + char(i);
    // A 7 behind the record acts as a marker: the last check reads it only if the ten surplus
    // entries were consumed too.
    many += QByteArray::fromHex("0207");
    TBytesStream stream(many);
    TReader reader(&stream, 1024);
    ReadColorSet(&reader);
    EXPECT_EQ(ColorSet().size(), MaxColorSetCount);
    EXPECT_EQ(ColorSet().last(), ARGB(59));
    EXPECT_EQ(reader.ReadInteger(), 7);
}

TEST_F(ColorDlgFixture, ColorSetFileFallsBackToTheDefaultWhenMissingOrBroken)
{
    const QList<ARGB> def = DefaultColorSet();
    ASSERT_EQ(def.size(), 14);
    EXPECT_EQ(def.first(), 0xFF000000u);
    EXPECT_EQ(def[1], 0xFFFF0000u);
    // Entry 1 is red at hue 0, so four entries on at hue 120 fits steps of 30 degrees.
    EXPECT_EQ(def[5], 0xFF00FF00u); // 120 degrees
    EXPECT_EQ(def.last(), 0xFFFFFFFFu);

    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Tagora.clrs"));
    ColorSet() = {1, 2};
    // A missing file counts as success and a broken one as failure, though both leave the default
    // set behind.
    EXPECT_TRUE(LoadColorSetFile(name)); // missing: the default
    EXPECT_EQ(ColorSet(), def);

    ColorSet() = {0xFF123456, 0x80FFFFFF};
    SaveColorSetFile(name);
    ColorSet().clear();
    EXPECT_TRUE(LoadColorSetFile(name));
    EXPECT_EQ(ColorSet(), (QList<ARGB>{0xFF123456, 0x80FFFFFF}));

    // In turn: a huge count with no entries, a count of 3 whose first entry ends after two of its
    // four bytes, text that is no record, and an empty file.
    for (const QByteArray& broken :
         {QByteArray::fromHex("04ffffff7f"), QByteArray::fromHex("0203040000"), QByteArray("kaputt"), QByteArray()}) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(broken);
        file.close();
        // A set unlike the default shows that the failed load really put the default back.
        ColorSet() = {1};
        EXPECT_FALSE(LoadColorSetFile(name)) << broken.toHex().constData();
        EXPECT_EQ(ColorSet(), def);
    }
}

TEST_F(ColorDlgFixture, GridHoldsEachColourOnce)
{
    // Opening the dialog looks up the cell of a colour, so a colour held twice would make that
    // cell ambiguous.
    QList<TColor> all;
    for (const auto& row : GridColors)
        for (const TColor c : row) {
            EXPECT_FALSE(all.contains(c)) << std::hex << c;
            all.append(c);
        }
    EXPECT_EQ(all.size(), 143);
    // The colour space runs from white through the full colour to black.
    const QImage& space = ColorSpaceBitmap();
    EXPECT_EQ(space.pixel(0, 0), qRgb(255, 255, 255));
    // The upper half of the image raises the saturation and the lower half takes the value down.
    // The ends are not quite reached: row 127 still has 1 in green and blue, and row 255 has 1 in
    // red.
    EXPECT_EQ(space.pixel(0, 127) & 0xFFFFFF, qRgb(255, 1, 1) & 0xFFFFFF);
    EXPECT_EQ(space.pixel(0, 255) & 0xFFFFFF, 0x010000u);
}

TEST_F(ColorDlgFixture, BlackOpensOnStandardWithCellAOfRowMinusFramed)
{
    TDlgColors d;
    d.OpenWith(TColor(0x000000), false);
    EXPECT_EQ(d.PageControl()->ActivePage(), d.SheetStandard());
    EXPECT_EQ(d.IdxX(), 0);
    EXPECT_EQ(d.IdxY(), 10);
    EXPECT_EQ(d.ZusatzPage(), 0);
    EXPECT_EQ(d.ColorNameShown(), QStringLiteral("Schwarz"));
    const QImage grid = d.Grid()->grab().toImage();
    const QRect cell = d.CellRect(0, 10);
    EXPECT_EQ(grid.pixelColor(cell.topLeft()), QColor(Qt::black));
    // On a black cell the black outer line proves nothing by itself; the white line one pixel
    // further in shows the frame.
    EXPECT_EQ(grid.pixelColor(cell.topLeft() + QPoint(1, 1)), QColor(Qt::white));
    EXPECT_EQ(grid.pixelColor(cell.center()), QColor(Qt::black));
    // Another cell has no frame.
    const QRect other = d.CellRect(12, 10); // white
    // White is chosen because a frame would turn its corner black.
    EXPECT_EQ(grid.pixelColor(other.topLeft()), QColor(Qt::white));

    TDlgColors e;
    e.OpenWith(TColor(0x123456), false);
    EXPECT_EQ(e.PageControl()->ActivePage(), e.SheetErweitert());
    EXPECT_EQ(e.IdxX(), -1);
}

TEST_F(ColorDlgFixture, TransparentChoiceOpensTickedAndGivesItBack)
{
    TDlgColors d;
    d.OpenWith(clTransparentColor, true);
    // The dialog holds opaque white beneath the ticked box; that is the colour returned once the
    // box is unticked.
    EXPECT_EQ(d.AktColor(), 0xFFFFFFFFu);
    EXPECT_TRUE(d.TransparentBox()->isChecked());
    EXPECT_FALSE(d.SheetErweitert()->TabVisible());
    EXPECT_FALSE(d.SheetFarbkreis()->TabVisible());
    EXPECT_EQ(d.ColorNameShown(), QStringLiteral("Transparent"));
    d.ButtonOK()->click();
    TColor c = 0;
    EXPECT_TRUE(d.TakeResult(d.result(), c));
    EXPECT_EQ(c, clTransparentColor);

    TDlgColors e;
    e.OpenWith(clTransparentColor, true);
    e.TransparentBox()->click();
    EXPECT_TRUE(e.SheetErweitert()->TabVisible());
    e.ButtonOK()->click();
    EXPECT_TRUE(e.TakeResult(e.result(), c));
    EXPECT_EQ(c, TColor(0xFFFFFF));
}

TEST_F(ColorDlgFixture, KeineFarbeAndCancelResults)
{
    TDlgColors d;
    // The type of the second argument selects the mode: a uint8_t is an opacity, while the bool
    // used elsewhere belongs to the transparent choice.
    d.OpenWith(TColor(0x0000FF), uint8_t(200));
    EXPECT_EQ(d.ZusatzPage(), 2);
    EXPECT_EQ(d.ColorA(), 200);
    // Opacity 200 is 0xC8, placed above the red of the TColor 0x0000FF.
    EXPECT_EQ(d.OldColor(), 0xC8FF0000u);
    d.ButtonKeineFarbe()->click();
    // The odd starting values show that TakeResult writes both outputs.
    TColor c = 5;
    uint8_t deckung = 9;
    EXPECT_TRUE(d.TakeResult(d.result(), c, deckung));
    EXPECT_EQ(c, clNone);
    EXPECT_EQ(deckung, 0);

    TDlgColors a;
    a.OpenWithARGB(0x80FF0000);
    a.ButtonKeineFarbe()->click();
    ARGB argb = 1;
    EXPECT_TRUE(a.TakeResultARGB(a.result(), argb));
    EXPECT_EQ(argb, 0u);

    TDlgColors x;
    x.OpenWith(TColor(0x0000FF), false);
    TypeKey(&x, Qt::Key_Escape);
    // After a cancel TakeResult returns false and must leave the caller's colour alone.
    c = 0x42;
    EXPECT_FALSE(x.TakeResult(x.result(), c));
    EXPECT_EQ(c, TColor(0x42));
}

TEST_F(ColorDlgFixture, ArgbZeroShowsNoColourAtZeroOpacity)
{
    TDlgColors d;
    d.OpenWithARGB(0);
    EXPECT_EQ(d.PageControl()->ActivePage(), d.SheetStandard());
    EXPECT_EQ(d.DeckungBar()->Position(), 0);
    EXPECT_EQ(d.ColorNameShown(), QStringLiteral("(keine / ohne Farbe)"));

    TDlgColors h;
    h.OpenWithARGB(0x80FF0000);
    h.ButtonOK()->click();
    ARGB argb = 0;
    EXPECT_TRUE(h.TakeResultARGB(h.result(), argb));
    // 128 of 255 is shown as 50 %, and 50 % of 255 is 127.5, which rounds back to 128.
    EXPECT_EQ(argb, 0x80FF0000u); // 50 % gives alpha 128 back
}

TEST_F(ColorDlgFixture, GridColourResetsTheOpacityAndOkPutsItFirstInTheSet)
{
    TDlgColors d;
    d.OpenWith(TColor(0x0000FF), uint8_t(255));
    d.DeckungBar()->TrackBar()->triggerAction(QAbstractSlider::SliderPageStepSub); // 90 %
    // One page step takes the bar from 100 to 90, and 229.5 rounds to 230.
    EXPECT_EQ(d.ColorA(), Round(90 * 255.0 / 100));
    const QRect cell = d.CellRect(2, 4); // C4
    MouseClick(d.Grid(), cell.center());
    EXPECT_EQ(d.AktColor(), RGBToARGB(255, 0x2F6B55));
    EXPECT_EQ(d.ColorA(), 255);
    EXPECT_EQ(d.DeckungBar()->Position(), 100);

    d.ButtonOK()->click();
    EXPECT_EQ(d.result(), 1);
    // The 14 default colours and the new one.
    ASSERT_EQ(ColorSet().size(), 15);
    EXPECT_EQ(ColorSet().first(), RGBToARGB(255, 0x2F6B55));

    // A colour of the set moves to the front without growing it.
    TDlgColors e;
    // White is already the last default colour, so it is moved rather than added.
    e.OpenWithARGB(0xFFFFFFFF);
    e.ButtonOK()->click();
    EXPECT_EQ(ColorSet().size(), 15);
    EXPECT_EQ(ColorSet().first(), 0xFFFFFFFFu);
    EXPECT_EQ(e.ColorSetPanels().size(), 15);

    for (int i = 0; i < 70; ++i) {
        TDlgColors f;
        f.OpenWithARGB(0xFF000000 | ARGB(i + 1));
        f.ButtonOK()->click();
    }
    EXPECT_EQ(ColorSet().size(), MaxColorSetCount);
    // The last pass has i = 69, so the newest colour is 70, or 0x46.
    EXPECT_EQ(ColorSet().first(), 0xFF000046u);
}

TEST_F(ColorDlgFixture, KeysSelectGridCellsOnTheStandardPage)
{
    TDlgColors d;
    d.OpenWith(TColor(0x000080), false); // A0
    ASSERT_EQ(d.IdxX(), 0);
    TypeKey(&d, Qt::Key_C, QStringLiteral("c"));
    TypeKey(&d, Qt::Key_4, QStringLiteral("4"));
    EXPECT_EQ(d.AktColor(), RGBToARGB(255, 0x2F6B55));
    EXPECT_EQ(QPoint(d.IdxX(), d.IdxY()), QPoint(2, 4));

    // A letter changes only the column: from (2, 4) to (0, 4). Left does nothing there, Down gives
    // (0, 5) and Right (1, 5). The minus key then selects row 10 in column 1.
    TypeKey(&d, Qt::Key_A, QStringLiteral("A"));
    const ARGB before = d.AktColor();
    TypeKey(&d, Qt::Key_Left);
    EXPECT_EQ(d.AktColor(), before); // consumed at the edge, nothing changes
    EXPECT_EQ(d.IdxX(), 0);
    TypeKey(&d, Qt::Key_Down);
    TypeKey(&d, Qt::Key_Right);
    EXPECT_EQ(QPoint(d.IdxX(), d.IdxY()), QPoint(1, 5));
    TypeKey(&d, Qt::Key_Minus, QStringLiteral("-"));
    EXPECT_EQ(d.AktColor(), RGBToARGB(255, 0x4F4F2F));
}

TEST_F(ColorDlgFixture, ColourSpacePicksHueSaturationAndValue)
{
    TDlgColors d;
    d.OpenWith(TColor(0x123456), false);
    MousePress(d.ColorSpace(), QPoint(0, 127));
    MouseRelease(d.ColorSpace(), QPoint(0, 127));
    EXPECT_EQ(d.ColorH(), 0);
    EXPECT_EQ(d.ColorV(), 100);
    // The image shows (255, 1, 1) at this point, but the dialog works in whole percent, so the
    // pick is full red.
    EXPECT_EQ(d.AktColor(), HSVToARGB(0, 100, 100));
    MousePress(d.ColorSpace(), QPoint(255, 255));
    MouseRelease(d.ColorSpace(), QPoint(255, 255));
    // The right edge gives 360, not 0, although both are the same red.
    EXPECT_EQ(d.ColorH(), 360);
    EXPECT_EQ(d.ColorS(), 100);
    EXPECT_EQ(d.ColorV(), 0);
    EXPECT_EQ(d.AktColor() & 0xFFFFFF, 0u);
    // Typing a red value on the wheel's page moves the colour.
    d.PageControl()->SetActivePage(d.SheetFarbkreis());
    // The field sits on the wheel's page, so that page must be active and the dialog shown before
    // it can take the focus.
    ShowActive(&d);
    d.InputRed()->SetFocus();
    // The selection lets the typed digits replace the old value instead of joining it. The colour
    // was black, so red 255 alone gives pure red.
    d.InputRed()->SelectAll();
    TypeText(d.InputRed()->Edit(), QStringLiteral("255"));
    SendKey(d.InputRed()->Edit(), Qt::Key_Tab);
    EXPECT_EQ(d.AktColor(), 0xFFFF0000u);
    EXPECT_EQ(d.InputHue()->Value(), 0);
}

TEST_F(ColorDlgFixture, PipetteTakesTheColourUnderTheCursorOnRelease)
{
    TDlgColors d;
    d.OpenWith(TColor(0x123456), false);
    EXPECT_EQ(d.ButtonPipette()->isEnabled(), d.PipetteAvailable()); // off where the screen cannot be read
    // A click on a disabled button does nothing, so the button is forced on; the hook below stands
    // in for the screen.
    d.ButtonPipette()->setEnabled(true);
    QPoint asked;
    d.ReadScreenPixel = [&](QPoint pos) {
        asked = pos;
        return TColor(0x2F6B55);
    };
    ShowActive(&d);
    d.ButtonPipette()->click();
    MouseMove(&d, QPoint(40, 50), Qt::NoButton);
    EXPECT_EQ(asked, d.mapToGlobal(QPoint(40, 50)));
    EXPECT_EQ(d.PipetteColor(), TColor(0x2F6B55));
    EXPECT_NE(d.AktColor(), RGBToARGB(255, 0x2F6B55)); // taken only on release
    MouseRelease(&d, QPoint(40, 50));
    EXPECT_EQ(d.AktColor(), RGBToARGB(255, 0x2F6B55));
    EXPECT_EQ(d.PipetteColor(), clNone);
}

TEST_F(ColorDlgFixture, HelpFollowsThePageShown)
{
    TDlgColors d;
    d.OpenWith(TColor(0x000000), false);
    EXPECT_EQ(d.property("HelpContext").toInt(), 17);
    d.PageControl()->SetActivePage(d.SheetErweitert());
    EXPECT_EQ(d.property("HelpContext").toInt(), 12);
    d.PageControl()->SetActivePage(d.SheetFarbkreis());
    EXPECT_EQ(d.property("HelpContext").toInt(), 206);
    // The dialog is never shown, so isVisible would be false in any case; isVisibleTo asks whether
    // the button would appear with it.
    EXPECT_TRUE(d.ButtonHelp()->isVisibleTo(&d));

    const int32_t saved = HelpCtxColorErweitert;
    // The value matters only while n is constructed and is put back at once for later dialogs.
    HelpCtxColorErweitert = 0;
    TDlgColors n;
    HelpCtxColorErweitert = saved;
    EXPECT_FALSE(n.ButtonHelp()->isVisibleTo(&n));
    EXPECT_EQ(n.ButtonOK()->x(), 141);
    EXPECT_EQ(n.ButtonCancel()->x(), 403);
}

TEST_F(ColorDlgFixture, SwatchOfTheSetBringsItsOpacityAlong)
{
    ColorSet() = {0x80123456, 0xFF000000};
    TDlgColors d;
    d.OpenWith(TColor(0x0000FF), uint8_t(255));
    ASSERT_EQ(d.ColorSetPanels().size(), 2);
    TKalPanel* swatch = d.ColorSetPanels().first();
    EXPECT_EQ(swatch->size(), QSize(53, 24));
    MouseClick(swatch, QPoint(10, 10));
    EXPECT_EQ(d.AktColor(), 0x80123456u);
    EXPECT_EQ(d.ColorA(), 0x80);
    // Opacity 0x80 is 128 of 255, shown as 50 %.
    EXPECT_EQ(d.DeckungBar()->Position(), 50);
    EXPECT_EQ(d.IdxX(), -1); // not a grid colour
}
