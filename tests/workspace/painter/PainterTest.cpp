/*
 * Checks what the painter puts on screen by grabbing the window, in the view of one region and in
 * the view of a whole label sheet. The region tests select and drag fields through the fixture's
 * helper and mouse, then look at pixels or at which cached images exist. The sheet tests replace
 * the painter's record hooks with recorders, so the order in which records are stored and counters
 * advance can be compared as a list. Flags, hooks and the copy count are globals, so whatever a
 * test changes must be put back before the next one.
 */
#include "../edit/WorkspaceFixture.h"

#include "document/layout/TGA_LayoutBlatt.h"
#include "document/sheets/EtikettenPool.h"
#include "platform/printing/Printer.h"

#include <QTemporaryDir>

namespace {

using Painter = WorkspaceFixture;

// A limit of 80 out of 255 counts black and near-black pixels and leaves out mid greys, such as
// softened edges.
bool Dark(const QColor& C) { return C.lightness() < 80; }

TEST_F(Painter, RegionViewPaintsRulersAndTheMarksOfTheSelection)
{
    TFeldBasis* a = Flaeche(200, 100, 300, 200);
    helper->AddSelBuffer(a, true);
    const QImage image = Grab();
    TPreview* p = window->Preview();
    // The top-left sizing mark lies outside the field's corner, 14 pixels wide, framed in black.
    const TRect& m = a->Marks(mpTopLeft);
    // The mark is in sheet units: the transform gives preview pixels, and the preview's position
    // shifts them into the window, which is what Grab captures.
    const QRect mark =
        p->SheetTransform().mapRect(QRectF(m.Left, m.Top, m.Width(), m.Height())).toRect().translated(p->pos());
    EXPECT_NEAR(mark.width(), 14, 1);
    // Takes the image as a parameter so that the same spot can be counted again in a later frame.
    const auto darkIn = [&](const QImage& Image) {
        int n = 0;
        for (int y = mark.top(); y <= mark.bottom(); ++y)
            for (int x = mark.left(); x <= mark.right(); ++x)
                n += Dark(Image.pixelColor(x, y)) ? 1 : 0;
        return n;
    };
    // The outline of a 14-pixel square has 52 pixels, so more than 20 dark ones show a frame while
    // leaving room for scaling. The white centre shows that it is not filled.
    EXPECT_GT(darkIn(image), 20);
    EXPECT_EQ(image.pixelColor(mark.center()), QColor(Qt::white));
    // The horizontal ruler carries ticks above the preview.
    const TRect r = window->HorzRulerRect();
    int dark = 0;
    // A single row of pixels just above the ruler's lower edge crosses the ticks.
    for (int x = r.Left; x < r.Right; ++x)
        dark += Dark(image.pixelColor(x, r.Bottom - 2)) ? 1 : 0;
    EXPECT_GT(dark, 10);
    // ... and the centimetre numbers above them, whatever the height of the window's font.
    int digits = 0;
    // Leaves out the lowest 8 rows, so that ticks there are not taken for digits.
    for (int y = r.Top; y < r.Bottom - 8; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            digits += Dark(image.pixelColor(x, y)) ? 1 : 0;
    EXPECT_GT(digits, 10);
    // The vertical ruler's numbers fit its width: none is cut at its left edge.
    const TRect v = window->VertRulerRect();
    int cut = 0, vertical = 0;
    for (int y = v.Top; y < v.Bottom; ++y) {
        // A dark pixel in the leftmost column would mean a number reaches the edge and is cut off.
        cut += Dark(image.pixelColor(v.Left, y)) ? 1 : 0;
        for (int x = v.Left; x < v.Right; ++x)
            vertical += Dark(image.pixelColor(x, y)) ? 1 : 0;
    }
    EXPECT_GT(vertical, 10);
    EXPECT_EQ(cut, 0);
    // Deselected, the marks are gone from the next frame.
    helper->ClearSelBuffer();
    EXPECT_EQ(darkIn(Grab()), 0);
}

TEST_F(Painter, MovingFrameIsComposedFromCachedImages)
{
    TFeldBasis* a = Flaeche(200, 100, 300, 200);
    TFeldBasis* oben = Flaeche(600, 100, 100, 100);
    helper->AddSelBuffer(a, true);
    // The press lies inside the selected field, which spans 200 to 500 by 100 to 300, and the move
    // carries it 100 units to the right.
    Send(QEvent::MouseButtonPress, 300, 200, Qt::LeftButton);
    Send(QEvent::MouseMove, 400, 200, Qt::LeftButton);
    ASSERT_TRUE(painter->Moving());
    Grab();
    EXPECT_TRUE(painter->HasBackground());
    EXPECT_TRUE(a->HasMoveBitmap());
    // The second field is not selected, so it does not move and gets no move image of its own.
    EXPECT_FALSE(oben->HasMoveBitmap());
    Send(QEvent::MouseButtonRelease, 400, 200, Qt::NoButton);
    // The cached images last for the drag only; after the release neither may remain, or later
    // frames could show old content.
    EXPECT_FALSE(painter->HasBackground());
    EXPECT_FALSE(a->HasMoveBitmap());
}

TEST_F(Painter, TextEditingFrameWinsOverMovingAndIsRebuiltAfterScrolling)
{
    TFeldBasis* a = Flaeche(200, 100);
    helper->AddSelBuffer(a, true);
    // Both states are set on purpose: with moving and text editing active together, the frame must
    // build the text editing background and not the moving one.
    painter->StartMoving(false);
    WorkspaceFlags.TextRechteckEditieren = true;
    Grab();
    EXPECT_TRUE(painter->HasEditBGBitmap());
    EXPECT_FALSE(painter->HasBackground());
    // Scrolling shifts what lies behind the edited text, so the cached background is dropped and
    // the next frame builds it again.
    TPainter::AfterScrolling(painter.get());
    EXPECT_FALSE(painter->HasEditBGBitmap());
    Grab();
    EXPECT_TRUE(painter->HasEditBGBitmap());
    // The base fixture's TearDown does not reset this global flag, so it would stay set for the
    // next test.
    WorkspaceFlags.TextRechteckEditieren = false;
    painter->EndMoving();
}

// ---------------------------------------------------------------- the sheet view

struct SheetView : Painter {
    QTemporaryDir dir;
    std::unique_ptr<TTGALayout> tga;
    std::unique_ptr<TEtikettenBlatt> blatt;
    std::vector<int32_t> records;
    int32_t advanced = 0;
    void SetUp() override
    {
        Painter::SetUp();
        InitEtikettenModul({dir.path(), dir.path(), dir.path(), dir.path()});
        tga = std::make_unique<TTGALayout>();
        blatt = std::make_unique<TEtikettenBlatt>();
        // Two columns by two rows give the four labels that the expected lists below count on.
        blatt->Etikett1()->SetSpalten(2);
        blatt->Etikett1()->SetReihen(2);
        tga->SetLetzteReihe(false);
        tga->SetEtikettenBlatt(blatt.get());
        tga->SetEtikett(true);
        GlobalLayout = tga.get();
        // With no current region the painter shows the whole sheet instead of the one region.
        AktBereich = nullptr;
        PainterHooks.CountFiltered = [] { return 10; };
        PainterHooks.CurrentFilteredNo = [] { return 4; };
        PainterHooks.StoreFilteredNo = [this](int32_t No) { records.push_back(No); };
        // Writes the marker -100 into the same list as the record numbers, so a test sees where
        // each advance falls between them.
        PainterHooks.AdvanceCounters = [this] {
            ++advanced;
            records.push_back(-100);
        };
        WorkspaceFlags.SeriendruckVorschau = true;
    }
    void TearDown() override
    {
        // The hooks hold this fixture's address and must go before it does. GlobalLayout is
        // cleared before tga is released, and the copy count returns to 1 because a test raises
        // it.
        WorkspaceFlags = {};
        PainterHooks = {};
        KopienProEtikett = 1;
        GlobalLayout = nullptr;
        Painter::TearDown();
        tga.reset();
        DoneEtikettenModul();
    }
};

TEST_F(SheetView, CopiesShareTheirRecordAndCountersAdvancePerGroup)
{
    KopienProEtikett = 3;
    Grab();
    // Start and end restore the record 4; between them 4, 4, 4 for three copies, then 5.
    const std::vector<int32_t> expected{4, 4, -100, 5, 4};
    EXPECT_EQ(records, expected);
    EXPECT_EQ(advanced, 1);
}

TEST_F(SheetView, RecordsPastTheEndShowNone)
{
    PainterHooks.CountFiltered = [] { return 6; };
    Grab();
    // Records count from zero, so 6 records end at number 5. The four labels ask for 4, 5, 6 and
    // 7, and the last two get -1. With one copy per label each label completes its group, hence
    // four advances.
    const std::vector<int32_t> expected{4, 4, -100, 5, -100, -1, -100, -1, -100, 4};
    EXPECT_EQ(records, expected);
}

// A surface field that counts how often it is painted.
class TZaehlFeld : public TFeldFlaeche {
public:
    using TFeldFlaeche::TFeldFlaeche;
    void Paint(TMyGraphics* Graphics) override
    {
        // Counts first and then paints as the base class does, so the picture stays the same.
        ++Malen;
        TFeldFlaeche::Paint(Graphics);
    }
    int Malen = 0;
};

// On a sheet of two label kinds, each kind's labels show the fields of its own page's layers.
TEST_F(SheetView, SecondLabelKindShowsTheFieldsOfItsOwnPage)
{
    blatt->SetEtikettenTyp(etRechteck2);
    blatt->Etikett2()->SetSpalten(1);
    blatt->Etikett2()->SetReihen(3);
    // A top margin of 150 mm places the second kind's labels in the lower part of the sheet.
    blatt->Etikett2()->SetRandOben(1500);
    // Repeated although SetUp already did it, because the sheet had one label kind then; the
    // second label layout is needed below.
    tga->SetEtikett(true);
    ASSERT_NE(tga->LayoutEtikett2(), nullptr);
    auto* seite1 = dynamic_cast<TLayoutSeite*>(tga->Etikett1());
    auto* seite2 = dynamic_cast<TLayoutSeite*>(tga->Etikett2());
    // Separate layers are what the test rests on: with shared ones, each field would appear on
    // both kinds of label.
    ASSERT_TRUE(seite1 && seite2 && seite1->Layers() != seite2->Layers());
    auto* eins = new TZaehlFeld(tga->LayoutEtikett1(), nullptr, 0, 0);
    auto* zwei = new TZaehlFeld(tga->LayoutEtikett2(), nullptr, 0, 0);
    seite1->Layers()->AktLayer()->AddFeld(eins);
    seite2->Layers()->AktLayer()->AddFeld(zwei);
    // A second layer of the second page is shown too.
    TLayer* oben = seite2->Layers()->AddNewLayer();
    auto* drei = new TZaehlFeld(tga->LayoutEtikett2(), nullptr, 0, 0);
    oben->AddFeld(drei);
    WorkspaceFlags.SeriendruckVorschau = false;
    Grab();
    // The counts equal the number of labels of each kind: 2 × 2 = 4 for the first and 1 × 3 = 3
    // for the second. The field on the added layer also reaches 3.
    EXPECT_EQ(eins->Malen, 4);
    EXPECT_EQ(zwei->Malen, 3);
    EXPECT_EQ(drei->Malen, 3);
}

} // namespace

namespace {

TEST_F(Painter, OnlyAMouseDragShowsTheMovingStatusAndOnlyOnce)
{
    TFeldBasis* a = Flaeche(200, 100);
    helper->AddSelBuffer(a, true);
    StatusText.clear();
    // A move started without the mouse, shown by the argument false, leaves the status text alone.
    painter->StartMoving(false);
    EXPECT_TRUE(StatusText.isEmpty());
    // Ends the first move, so that the next call starts a new one and does not count as a repeat.
    painter->EndMoving();
    painter->StartMoving(true);
    EXPECT_TRUE(StatusText.startsWith("~Ein~ Objekt mit der Maus verschieben.")) << StatusText.toStdString();
    // Emptied while the move is still running: if the repeated start wrote its message again, the
    // text would no longer be empty.
    StatusText.clear();
    painter->StartMoving(true);
    EXPECT_TRUE(StatusText.isEmpty());
    painter->EndMoving();
}

} // namespace
