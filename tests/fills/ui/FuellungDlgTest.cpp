/*
 * Drives the fill dialog through its own widgets and checks what reaches the fill data. In most
 * tests Begin binds a fill, controls are looked up by accessible name or caption and operated as a
 * user would, the working pattern or tile is read to see the edit arrive, and Finish either stores
 * the page shown or drops the edits. The later tests work on the hatch box, the colour popup and
 * the small fill frame directly. The dialog, the popup, the question hooks and the structure
 * library are shared by the whole process, so a test that changes one of them has to put it back
 * for the tests after it.
 */
#include "fills/ui/FuellungDlg.h"

#include "../../common/StreamBytes.h"
#include "../../common/UnitLabel.h"
#include "fills/Fuellungen.h"
#include "fills/PatternFills.h"
#include "fills/patterns/PatternCircles.h"
#include "fills/patterns/PatternFlower.h"
#include "fills/patterns/PatternKonfetti.h"
#include "fills/patterns/PatternQuadrate.h"
#include "fills/patterns/PatternRauten.h"
#include "fills/patterns/PatternRays.h"
#include "fills/patterns/PatternShapes.h"
#include "fills/patterns/PatternThreads.h"
#include "fills/patterns/PatternStar.h"
#include "fills/patterns/PatternStripes.h"
#include "fills/patterns/PatternTartan.h"
#include "fills/patterns/PatternTexture.h"
#include "fills/patterns/PatternTiles.h"
#include "fills/patterns/PatternVichy.h"
#include "fills/patterns/PatternXmasStar.h"
#include "fills/tiles/PatternTile.h"
#include "fills/ui/FillUiHooks.h"
#include "fills/ui/FraFuellung.h"
#include "fills/ui/FarbListe.h"
#include "fills/ui/FraTartan.h"
#include "fills/ui/FraFuellung3.h"
#include "fills/ui/GPHatchStyleBox.h"
#include "fills/ui/PatternFillFrm.h"
#include "fills/ui/StrukturGrid.h"
#include "foundation/settings/Zentral.h"
#include "foundation/styles/GPMusterBox.h"
#include "foundation/styles/Strukturen.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/VclTypes.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/InfoLabel.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/grid/BitmapGrid.h"
#include "ui/controls/panels/ColorCtrls.h"
#include "ui/controls/panels/ColorStuff.h"
#include "ui/controls/panels/KalPanel.h"

#include <QDir>
#include <QFile>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QTabBar>
#include <QTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tuple>

namespace {

// A value entered as the user does it: the input takes it and reports the change.
void Enter(TFloatInput* Input, double Value)
{
    // Value is in the unit the input shows, not the one the model keeps: 2.5 typed into a
    // millimetre input arrives as 25 tenths in the pattern. Input is dereferenced unchecked, so a
    // lookup that may fail has to be asserted before it is passed in.
    Input->SetValue(Value);
    Input->DoChangeValue();
}

// Serialises Object through its own Write, so two objects can be compared by what they would
// store. A field that Write leaves out cannot make a difference here. T needs a const Write that
// takes a TWriter.
template <class T>
QByteArray Bytes(const T* Object)
{
    return WrittenBytes([&](TWriter* w) { Object->Write(w); });
}

// Searches the whole subtree below Within, at any depth, and returns the first match in
// findChildren order. The same name occurs on several pages ("Fugenbreite:", "gleicher Breite:"),
// so start from the page that is meant and not from the dialog. The cast also accepts derived
// classes, so Named<QWidget> finds a control of any kind.
template <class T>
T* Named(QWidget* Within, const QString& Name)
{
    // By dynamic_cast: the controls declare no meta-object of their own, so findChildren<T*> cannot tell them.
    for (QWidget* w : Within->findChildren<QWidget*>())
        if (auto* t = dynamic_cast<T*>(w); t && w->accessibleName() == Name)
            return t;
    // Null is a regular answer: the stripe tests use it to show that a button does not exist.
    return nullptr;
}

// A left click with the mouse, press and release in the middle of Control.
void MouseClick(QWidget* Control)
{
    // The centre is computed in floating point from the control's own rectangle, and mapToGlobal
    // then gives the matching screen position that the event needs as well.
    const QPointF c = QRectF(Control->rect()).center();
    for (const QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // Qt's convention separates the button that caused the event from the buttons held
        // afterwards. The left button is the cause of both events, but on release it is no longer
        // held, hence NoButton there.
        QMouseEvent e(t, c, Control->mapToGlobal(c), Qt::LeftButton,
                      t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers at once, so the control's handlers have run when MouseClick returns.
        // Work that a handler posts for later is still waiting then; tests that need it run the
        // posted events themselves.
        QCoreApplication::sendEvent(Control, &e);
    }
}

// Like Named, but matches the visible caption instead of the accessible name, for check boxes and
// radio buttons that are known by their text. T must offer Caption(). The first match wins, and
// null means there is none.
template <class T>
T* Captioned(QWidget* Within, const QString& Caption)
{
    for (QWidget* w : Within->findChildren<QWidget*>())
        if (auto* t = dynamic_cast<T*>(w); t && t->Caption() == Caption)
            return t;
    return nullptr;
}

// Answers the colour dialog with Color while it lives.
struct TAnswerColor {
    // The parameter is a TColor, with red in the lowest byte: 0x0000FF answers red, which the
    // patterns then hold as ARGB 0xFFFF0000.
    explicit TAnswerColor(TColor Color)
    {
        // The hook captures the colour by value and returns true, which stands for OK. The opacity
        // it reports is fixed at 255, so a test that needs another alpha has to set the hook
        // itself.
        FillAskColor() = [Color](TColor& c, uint8_t& a) {
            c = Color;
            a = 255;
            return true;
        };
    }
    ~TAnswerColor() { FillAskColor() = Saved; }
    // Default member initialisers run before the constructor's body, so Saved takes the previous
    // hook before the body replaces it. Assigning it inside the body after the new hook would save
    // the wrong one.
    std::function<bool(TColor&, uint8_t&)> Saved = FillAskColor();
};

// GoogleTest builds a new fixture for each test, so Fill starts afresh while Dlg is the same
// dialog object every time. Whatever a test leaves in the dialog beyond the bound fill, such as
// being visible, carries over to the next one.
class FuellungDlgTest : public ::testing::Test {
protected:
    TDlgFuellung* Dlg = TDlgFuellung::Instance();
    TFillInfo Fill{true, frtReadFirst};
    // Cancels whatever run is still open, also when a failed ASSERT left the test early, so the
    // dialog does not stay bound to a Fill that is about to be destroyed. After tests that have
    // already finished the dialog, this is a further Finish call, which it has to tolerate.
    void TearDown() override { Dlg->Finish(mrCancel); }
};

// Two runs over the same Fill: the first is cancelled and must leave no trace, the second edits
// two pattern pages and ends with OK. Of the pattern pages only the one shown last is stored,
// while the background fill is stored alongside it.
TEST_F(FuellungDlgTest, CancelLeavesTheFillAndOkStoresTheActivePagesKindWithTheEditsOfEveryPage)
{
    Dlg->Begin(&Fill, nullptr);
    EXPECT_EQ(Dlg->PatternType(), ptNone);
    // Choosing the plain colour changes only the dialog's working state. After the cancel Fill
    // still reports ftNone, and after the OK below the same click has become ftBlending, the type
    // under which a plain colour is kept.
    Dlg->FraBGFuellung->RBFarbe->click();
    Dlg->ShowPatternPage(ptStar);
    EXPECT_FALSE(Dlg->Finish(mrCancel));
    EXPECT_EQ(Fill.FillBG()->FillType(), ftNone);
    EXPECT_EQ(Fill.Pattern()->PatternType(), ptNone);

    Dlg->Begin(&Fill, nullptr);
    Dlg->FraBGFuellung->RBFarbe->click();
    Dlg->ShowPatternPage(ptFlower);
    // The dialog keeps a working pattern for each kind, and this edits it directly rather than
    // through an input. The 11 petals must survive the visit to the star page, yet they are not
    // stored in the end, because the star page is open when OK comes.
    static_cast<TPatternFlower*>(Dlg->WorkingPattern(ptFlower))->SetBlaetter(11);
    Dlg->ShowPatternPage(ptStar);
    static_cast<TPatternStar*>(Dlg->WorkingPattern(ptStar))->SetCorners(7);
    Dlg->ShowPatternPage(ptFlower);
    EXPECT_EQ(static_cast<TPatternFlower*>(Dlg->WorkingPattern(ptFlower))->Blaetter(), 11) << "kept across pages";
    Dlg->ShowPatternPage(ptStar);
    EXPECT_TRUE(Dlg->Finish(mrOk));
    EXPECT_EQ(Fill.FillBG()->FillType(), ftBlending);
    // An ASSERT and not an EXPECT: the static_cast on the next line is only valid if the stored
    // pattern really is a star, so the test has to stop here otherwise. The same guard stands
    // before such casts in the tests below.
    ASSERT_EQ(Fill.Pattern()->PatternType(), ptStar);
    EXPECT_EQ(static_cast<TPatternStar*>(Fill.Pattern())->Corners(), 7);
    EXPECT_TRUE(Fill.DoFill());
}

TEST_F(FuellungDlgTest, NoPatternThenTilesStoresADefaultRectangleTile)
{
    Dlg->Begin(&Fill, nullptr);
    // With no pattern bound there is no tile either, and the rectangle is what the dialog falls
    // back to. That default is what gets stored once the tile page is opened.
    EXPECT_EQ(Dlg->TileType(), pttRechteck);
    Dlg->ShowPatternPage(ptTiles);
    ASSERT_TRUE(Dlg->Finish(mrOk));
    ASSERT_EQ(Fill.Pattern()->PatternType(), ptTiles);
    const TPatternTileBasic* tile = static_cast<TPatternTiles*>(Fill.Pattern())->Tile();
    EXPECT_EQ(tile->TileType(), pttRechteck);
    // The default tile writes what a new one writes.
    const TPatternTiles fresh;
    // Comparing the written bytes covers every stored field at once. Opening the page and leaving
    // with OK must therefore not round, fill in or otherwise alter a value of the default tile.
    EXPECT_EQ(Bytes(Fill.Pattern()), Bytes(&fresh));
}

TEST_F(FuellungDlgTest, TilePagesStoreTheirTileKindWithItsEdits)
{
    Dlg->Begin(&Fill, nullptr);
    Dlg->ShowPatternPage(ptTiles);
    Dlg->ShowTilePage(pttSechseck);
    Enter(Named<TFloatInput>(Dlg->TilePage(pttSechseck), QStringLiteral("Fugenbreite:")), 1.5);
    // This page is edited without being shown, so the hexagon stays the active tile. The 15 mm
    // reach the working rectangle as 150 tenths but are dropped on OK, where only the hexagon with
    // its joint of 1.5 mm, or 15 tenths, is stored.
    Enter(Named<TFloatInput>(Dlg->TilePage(pttRechteck), QStringLiteral("Kachelbreite:")), 15);
    EXPECT_FLOAT_EQ(static_cast<TPatternTileRechteck*>(Dlg->WorkingTile(pttRechteck))->SizeX(), 150);
    ASSERT_TRUE(Dlg->Finish(mrOk));
    const TPatternTileBasic* tile = static_cast<TPatternTiles*>(Fill.Pattern())->Tile();
    ASSERT_EQ(tile->TileType(), pttSechseck) << "the active tile page";
    EXPECT_FLOAT_EQ(tile->GroutWidth(), 15);
}

TEST_F(FuellungDlgTest, ElementFillPageFollowsWhatPrintingGivesTheElements)
{
    Dlg->Begin(&Fill, nullptr);
    // Starts on the background page, so that the loop only changes which pattern is chosen and
    // looks at whether the element tab is offered for it.
    Dlg->PCFuellung->SetActivePage(Dlg->TSBGFuellung);
    // Rhombs take the element fill, tiles do not.
    for (const auto& [type, shown] : {std::pair{ptStar, true}, std::pair{ptRauten, true}, std::pair{ptTiles, false},
                                      std::pair{ptStripes, false}, std::pair{ptNone, false}}) {
        Dlg->ShowPatternPage(type);
        EXPECT_EQ(Dlg->TSMusterFuellung->TabVisible(), shown) << int(type);
    }
    // Now the element page itself is open when a pattern without element fill is chosen. Its tab
    // disappears under the user, so the dialog has to move to the background page instead of
    // staying on a hidden one.
    Dlg->ShowPatternPage(ptStar);
    Dlg->PCFuellung->SetActivePage(Dlg->TSMusterFuellung);
    Dlg->ShowPatternPage(ptVichy);
    EXPECT_EQ(Dlg->PCFuellung->ActivePage(), Dlg->TSBGFuellung);
}

TEST_F(FuellungDlgTest, PageInputsStoreThroughTheirScale)
{
    Dlg->Begin(&Fill, nullptr);
    QWidget* flower = Dlg->PatternPage(ptFlower);
    TFloatInput* radius = Named<TFloatInput>(flower, QStringLiteral("Durchmesser:"));
    // The lower limit of this input is derived from the diameter: half of 20 mm gives a minimum of
    // -10 mm. Entering the diameter has to update it at once, without the page being loaded again.
    TFloatInput* abstand = Named<TFloatInput>(flower, QStringLiteral("Abstand:"));
    ASSERT_TRUE(radius && abstand);
    // A centre of 20 mm across is a radius of 100 tenths; the petals may start 10 mm inside.
    Enter(radius, 20);
    auto* fl = static_cast<TPatternFlower*>(Dlg->WorkingPattern(ptFlower));
    EXPECT_FLOAT_EQ(fl->Radius(), 100);
    EXPECT_DOUBLE_EQ(abstand->Min(), -10);

    TFloatInput* breite = Named<TFloatInput>(Dlg->PatternPage(ptStripes), QStringLiteral("gleicher Breite:"));
    ASSERT_TRUE(breite);
    Enter(breite, 2.5);
    EXPECT_FLOAT_EQ(static_cast<TPatternStripes*>(Dlg->WorkingPattern(ptStripes))->StripeSize(), 25);
    // The name is the same as on the stripe page, so the search starts from the Vichy page. Named
    // returns the first match there, and the check below expects that to be the input for the
    // horizontal stripes: 2.5 mm become 25 tenths in H.
    TFloatInput* h = Named<TFloatInput>(Dlg->PatternPage(ptVichy), QStringLiteral("gleicher Breite:"));
    ASSERT_TRUE(h);
    Enter(h, 2.5);
    EXPECT_FLOAT_EQ(static_cast<TPatternVichy*>(Dlg->WorkingPattern(ptVichy))->H().StripeSize, 25);
}

// The Christmas stars' arrangement is the page shown: "Feste Verteilung" lays stars of the kind whose
// page is open on the grid, with only the maximum inputs in use.
TEST_F(FuellungDlgTest, ChristmasStarArrangementAndKindFollowTheOpenPages)
{
    Dlg->Begin(&Fill, nullptr);
    QWidget* page = Dlg->PatternPage(ptXmasStar);
    auto* xs = static_cast<TPatternXmasStar*>(Dlg->WorkingPattern(ptXmasStar));
    auto* anordnung = Named<TMyPageControl>(page, QStringLiteral("Verteilung der Sterne"));
    auto* typen = Named<TMyPageControl>(page, QStringLiteral("Sternart"));
    ASSERT_TRUE(xs && anordnung && typen);
    // Finds a tab by its caption, so the test does not depend on the order of the tabs. The
    // static_cast relies on each page of these two controls being a TMyTabSheet.
    const auto sheet = [](TMyPageControl* pc, const QString& caption) {
        for (int i = 0; i < pc->count(); ++i)
            if (auto* t = static_cast<TMyTabSheet*>(pc->widget(i)); t->Caption() == caption)
                return t;
        // The cast gives both return statements the same type. A lambda without a declared return
        // type may not return a TMyTabSheet* in one place and a bare nullptr in another.
        return static_cast<TMyTabSheet*>(nullptr);
    };
    // Opening the tab is the whole edit: the repeat flag in the working pattern follows the page,
    // with no further click. Only the maximum counts on a fixed grid, so the minimum size is
    // disabled until the random page is opened again.
    anordnung->SetActivePage(sheet(anordnung, QStringLiteral("Feste Verteilung")));
    EXPECT_TRUE(xs->DoRepeat());
    EXPECT_FALSE(Named<TFloatInput>(page, QStringLiteral("Größe: (min.)"))->isEnabled());
    Enter(Named<TFloatInput>(page, QStringLiteral("Abstand horizontal")), 15);
    EXPECT_EQ(xs->DeltaX(), 150);
    // The second page control works the same way: the star kind is taken from the open page and is
    // independent of the arrangement chosen before.
    typen->SetActivePage(sheet(typen, QStringLiteral("Konkaver Stern")));
    EXPECT_EQ(xs->SternTyp(), pwtKonkav);
    anordnung->SetActivePage(sheet(anordnung, QStringLiteral("Zufällige Verteilung")));
    EXPECT_FALSE(xs->DoRepeat());
    EXPECT_TRUE(Named<TFloatInput>(page, QStringLiteral("Größe: (min.)"))->isEnabled());
}

TEST_F(FuellungDlgTest, TheLastChristmasStarKindCannotBeUnchecked)
{
    Dlg->Begin(&Fill, nullptr);
    QWidget* page = Dlg->PatternPage(ptXmasStar);
    TMyCheckBox *weih = nullptr, *abgr = nullptr, *konk = nullptr;
    // Collects the three boxes in one pass by caption. A box that is missing leaves its pointer
    // null, which the assertion after the loop catches before any click.
    for (QWidget* w : page->findChildren<QWidget*>()) {
        auto* cb = dynamic_cast<TMyCheckBox*>(w);
        if (!cb)
            continue;
        if (cb->Caption() == QStringLiteral("weihnachtliche"))
            weih = cb;
        if (cb->Caption() == QStringLiteral("abgerundete"))
            abgr = cb;
        if (cb->Caption() == QStringLiteral("konkave"))
            konk = cb;
    }
    ASSERT_TRUE(weih && abgr && konk);
    // All three kinds start checked, so two clicks leave only the concave one. The last checked
    // box is disabled rather than ignored on click, which keeps the set of kinds from becoming
    // empty.
    weih->click();
    abgr->click();
    EXPECT_TRUE(konk->isChecked());
    EXPECT_FALSE(konk->isEnabled()) << "the only kind left";
    const auto* xs = static_cast<TPatternXmasStar*>(Dlg->WorkingPattern(ptXmasStar));
    EXPECT_EQ(xs->SternArten(), TPatternWeihSternTypen{pwtKonkav});
    // With a second kind checked again, either of the two may be taken away, so both boxes have to
    // be enabled.
    abgr->click();
    EXPECT_TRUE(konk->isEnabled());
    EXPECT_TRUE(abgr->isEnabled());
}

TEST_F(FuellungDlgTest, StripeRowsOfferOnlyTheMovesThereAreAndKeepTheLastStripe)
{
    Dlg->Begin(&Fill, nullptr);
    QWidget* page = Dlg->PatternPage(ptStripes);
    // Looks the button up anew at each call. Adding a stripe changes which buttons exist, so a
    // pointer kept from before could be out of date.
    const auto button = [page](const QString& name) { return Named<TImgSpeedBtn>(page, name); };
    // On this page a move that is impossible has no button at all, so null is the expected result,
    // whereas the delete button of the only stripe exists and is disabled. The Vichy page differs:
    // there the impossible moves are shown disabled.
    EXPECT_EQ(button(QStringLiteral("Streifen 1 nach oben")), nullptr);
    EXPECT_EQ(button(QStringLiteral("Streifen 1 nach unten")), nullptr);
    ASSERT_TRUE(button(QStringLiteral("Streifen 1 löschen")));
    EXPECT_FALSE(button(QStringLiteral("Streifen 1 löschen"))->isEnabled());
    // The add button is found by its text, since Named compares accessible names. Each button with
    // this text is clicked, and the count of 2 afterwards shows that exactly one stripe was added.
    for (QWidget* w : page->findChildren<QWidget*>())
        if (auto* b = dynamic_cast<TImgButton*>(w); b && b->text() == QStringLiteral("Weiteren Streifen hinzufügen"))
            b->click();
    auto* stripes = static_cast<TPatternStripes*>(Dlg->WorkingPattern(ptStripes));
    ASSERT_EQ(stripes->Count(), 2);
    // With two stripes the first can only go down and the second only up. Both can now be deleted,
    // because one would remain.
    EXPECT_EQ(button(QStringLiteral("Streifen 1 nach oben")), nullptr);
    EXPECT_TRUE(button(QStringLiteral("Streifen 1 nach unten")));
    EXPECT_TRUE(button(QStringLiteral("Streifen 2 nach oben")));
    EXPECT_EQ(button(QStringLiteral("Streifen 2 nach unten")), nullptr);
    EXPECT_TRUE(button(QStringLiteral("Streifen 2 löschen"))->isEnabled());
    // Each button says what it does; a width is 1 mm at least.
    EXPECT_EQ(button(QStringLiteral("Streifen 1 nach unten"))->toolTip(),
              QStringLiteral("Verschiebt den Streifen\neine Position tiefer"));
    EXPECT_EQ(button(QStringLiteral("Streifen 2 nach oben"))->toolTip(),
              QStringLiteral("Verschiebt den Streifen\neine Position höher"));
    EXPECT_EQ(button(QStringLiteral("Streifen 2 löschen"))->toolTip(), QStringLiteral("Entfernt den Streifen"));
    EXPECT_DOUBLE_EQ(Named<TFloatInput>(page, QStringLiteral("Breite des 2. Streifens"))->Min(), 1.0);
    EXPECT_DOUBLE_EQ(Named<TFloatInput>(page, QStringLiteral("Breite des 2. Streifens"))->Value(), 1.0);
}

// Every number of a stripe row reads with its unit: beside it on the stripe page, whose two columns say what they
// hold, and in a line under the columns on the Vichy page, where both directions' stripes stand side by side.
TEST_F(FuellungDlgTest, StripeRowsShowCaptionsAndMillimetresBesideTheirNumbers)
{
    Dlg->Begin(&Fill, nullptr);
    // isVisible is true only when each parent is shown as well, so this test has to show the
    // dialog, unlike those that use isEnabled or isVisibleTo.
    Dlg->show();
    Dlg->PCFuellung->SetActivePage(Dlg->TSBGFuellung);
    Dlg->ShowPatternPage(ptStripes);
    // Lets the pending layout work run, so that the widgets have their real positions before these
    // are compared. The loop below repeats this after each page change for the same reason.
    QApplication::processEvents();
    for (const char* name : {"Breite des 1. Streifens", "Abstand nach dem 1. Streifen"}) {
        auto* input = Named<TFloatInput>(Dlg->PatternPage(ptStripes), QString::fromUtf8(name));
        ASSERT_TRUE(input && input->isVisible()) << name;
        EXPECT_EQ(UnitBeside(input), QStringLiteral("mm")) << name;
    }
    // Above each number column, its caption.
    const std::tuple<TPatternType, const char*, const char*> captions[] = {
        {ptStripes, "Breite des 1. Streifens", "Breite:"},
        {ptStripes, "Abstand nach dem 1. Streifen", "Abstand:"},
        {ptVichy, "Breite: Vertikaler Streifen 1", "Breite:"},
        {ptVichy, "Abstand: Horizontaler Streifen 1", "Abstand:"},
        {ptVichy, "Abstand: Horizontaler Streifen 1", "Breite und Abstand in mm"},
    };
    for (const auto& [type, name, caption] : captions) {
        Dlg->PCFuellung->SetActivePage(Dlg->TSBGFuellung);
        Dlg->ShowPatternPage(type);
        QApplication::processEvents();
        QWidget* page = Dlg->PatternPage(type);
        auto* input = Named<TFloatInput>(page, QString::fromUtf8(name));
        ASSERT_TRUE(input && input->isVisible()) << name;
        // Input and labels may have different parents, so both rectangles are mapped into the
        // page's coordinates before they are compared.
        const QRect box(input->mapTo(page, QPoint(0, 0)), input->size());
        bool above = false;
        for (QLabel* l : page->findChildren<QLabel*>()) {
            const QRect r(l->mapTo(page, QPoint(0, 0)), l->size());
            // Only horizontal overlap is tested: a label from 10 to 60 counts for an input from 50
            // to 120, one from 10 to 40 does not. The height plays no part, which lets the same
            // test accept the caption over the column and the unit line under it.
            const bool near = r.left() < box.right() && r.right() > box.left(); // over or under the column
            // One matching label is enough. Several labels can share a text, for example one per
            // direction on the Vichy page, and those over other columns must not spoil the result.
            above |= l->isVisible() && l->text() == QString::fromUtf8(caption) && near;
        }
        EXPECT_TRUE(above) << caption;
    }
    // The dialog outlives this test, so it is hidden again for the ones that follow.
    Dlg->hide();
}

// The Vichy page edits each stripe of both directions: the weave, a stripe's colour, width and gap, a
// copy of the last stripe added, moves and deletions carried out once the click is over, and the one
// stripe a direction keeps.
TEST_F(FuellungDlgTest, VichyStripeRowsEditEachStripeOfBothDirections)
{
    TAnswerColor green(TColor(0x00FF00));
    Dlg->Begin(&Fill, nullptr);
    QWidget* page = Dlg->PatternPage(ptVichy);
    auto* vi = static_cast<TPatternVichy*>(Dlg->WorkingPattern(ptVichy));
    ASSERT_TRUE(page && vi);
    const auto button = [page](const QString& name) { return Named<TImgSpeedBtn>(page, name); };
    // Delivers the events that are waiting in the queue. A row's button cannot have its own row
    // rebuilt while its click is still running, so moves and deletions are posted and take effect
    // only here.
    const auto settle = [] { QCoreApplication::sendPostedEvents(); };

    MouseClick(button(QStringLiteral("Musterung: Abwärts")));
    EXPECT_EQ(vi->HatchStyle(), HatchStyleDarkDownwardDiagonal);

    // The test counts from the number of stripes a new pattern brings instead of assuming one.
    // With 3 stripes before, the added one has index 3 and is named "Vertikaler Streifen 4".
    const int32_t before = vi->CountV();
    Named<TImgButton>(page, QStringLiteral("Vertikale Streifen: Weiteren Streifen hinzufügen"))->click();
    ASSERT_EQ(vi->CountV(), before + 1);
    // The stripe at index before - 1 was the last one until the click, and the new one must have
    // copied its colour.
    EXPECT_EQ(vi->V().Stripes.back()->Color(), vi->V().Stripes[size_t(before - 1)]->Color());
    const QString last = QStringLiteral("Vertikaler Streifen %1").arg(before + 1);
    Enter(Named<TFloatInput>(page, QStringLiteral("Breite: ") + last), 2.5);
    // Unlike a width, a gap may be 0, so that stripes lie directly side by side.
    Enter(Named<TFloatInput>(page, QStringLiteral("Abstand: ") + last), 0);
    EXPECT_EQ(vi->V().Stripes.back()->Size(), 25);
    EXPECT_EQ(vi->V().Stripes.back()->Gap(), 0);
    EXPECT_FALSE(button(last + QStringLiteral(" nach unten"))->isEnabled());
    EXPECT_FALSE(button(QStringLiteral("Vertikaler Streifen 1 nach oben"))->isEnabled());
    EXPECT_EQ(button(QStringLiteral("Vertikaler Streifen 1 löschen"))->toolTip(), QStringLiteral("Entfernt den Streifen"));

    // Moving up exchanges the stripe with its neighbour: the width of 25 tenths, found at the end
    // until now, must afterwards stand at index before - 1.
    button(last + QStringLiteral(" nach oben"))->Click();
    settle();
    EXPECT_EQ(vi->V().Stripes[size_t(before - 1)]->Size(), 25);
    // Row 1 is always the current first stripe, so deleting it again and again empties the list
    // from the front. The settle in each round is needed for the count to fall before it is tested
    // again; the loop stops at the one stripe that may not go.
    while (vi->CountH() > 1) {
        button(QStringLiteral("Horizontaler Streifen 1 löschen"))->Click();
        settle();
    }
    EXPECT_FALSE(button(QStringLiteral("Horizontaler Streifen 1 löschen"))->isEnabled());
    EXPECT_TRUE(vi->Brush());
}

TEST_F(FuellungDlgTest, RayWidthFollowsTheLineSwitchAndAutomaticLengthGreysTheLength)
{
    // The values differ from each other so that a mix-up shows: 10 tenths read as 1.0 mm, a
    // relative width of 0.75 as 75 %, and a ray end of 1.2 as a length of 120. They have to be set
    // before Begin, which loads the page from Fill.
    TPatternRays rays;
    rays.SetRayAbsWidth(10);
    rays.SetRayRelWidth(0.75f);
    rays.SetRayAutoLen(true);
    rays.SetRayEnd(1.2f);
    Fill.SetPattern(&rays);
    Dlg->Begin(&Fill, nullptr);
    QWidget* page = Dlg->PatternPage(ptRays);
    TFloatInput* width = Named<TFloatInput>(page, QStringLiteral("Breite der Strahlen"));
    TFloatInput* length = Named<TFloatInput>(page, QStringLiteral("Länge*:"));
    ASSERT_TRUE(width && length);
    // Uses isVisibleTo, which tells whether the label would be seen if the page were shown. That
    // way the swap between "Rel. Breite:" and "Breite:" can be checked while the dialog stays
    // hidden.
    const auto label = [page](const QString& text) {
        for (QLabel* l : page->findChildren<QLabel*>())
            if (l->text() == text && l->isVisibleTo(page))
                return true;
        return false;
    };
    // The unit after the width follows it: percent of the ray's share, millimetres for lines.
    const auto unit = [width] {
        // Reads the unit from the layout: finds the grid cell of the width input and takes the
        // label in the next column of the same row. An empty cell, or one without a label, gives
        // an empty string, which fails the comparison instead of crashing.
        auto* grid = qobject_cast<QGridLayout*>(width->parentWidget()->layout());
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(width), &row, &column, &rows, &columns);
        QLayoutItem* next = grid->itemAtPosition(row, column + 1);
        auto* l = next ? qobject_cast<QLabel*>(next->widget()) : nullptr;
        return l ? l->text() : QString();
    };
    EXPECT_TRUE(label(QStringLiteral("Rel. Breite:")));
    EXPECT_EQ(unit(), QStringLiteral("%"));
    EXPECT_DOUBLE_EQ(width->Value(), 75);
    EXPECT_FALSE(length->isEnabled());
    // One input serves two stored values. Switching to lines must show the absolute width and its
    // unit at once, and the 2.5 mm entered afterwards may change only that one; the relative 0.75
    // has to be there still when the switch goes back.
    Captioned<TMyCheckBox>(page, QStringLiteral("Linien"))->click();
    EXPECT_TRUE(label(QStringLiteral("Breite:")));
    EXPECT_EQ(unit(), QStringLiteral("mm"));
    EXPECT_DOUBLE_EQ(width->Value(), 1.0);
    Enter(width, 2.5);
    auto* ra = static_cast<TPatternRays*>(Dlg->WorkingPattern(ptRays));
    EXPECT_FLOAT_EQ(ra->RayAbsWidth(), 25);
    EXPECT_FLOAT_EQ(ra->RayRelWidth(), 0.75f) << "the relative width is kept";
    Captioned<TMyCheckBox>(page, QStringLiteral("Automatisch"))->click();
    EXPECT_TRUE(length->isEnabled());
    EXPECT_DOUBLE_EQ(length->Value(), 120);
    // The centre is shown around the middle of the area.
    Enter(Named<TFloatInput>(page, QStringLiteral("Horiz. Lage: ")), -20);
    // The input counts in percent from the middle, the pattern as a share from the edge: -20 gives
    // 0.5 - 0.2 = 0.3.
    EXPECT_FLOAT_EQ(ra->CenterH(), 0.3f);
    ASSERT_TRUE(Dlg->Finish(mrOk));
    ASSERT_EQ(Fill.Pattern()->PatternType(), ptRays);
    EXPECT_TRUE(static_cast<TPatternRays*>(Fill.Pattern())->RayAsLine());
}

TEST_F(FuellungDlgTest, ThreadColoursAndSpreading)
{
    Dlg->Begin(&Fill, nullptr);
    QWidget* page = Dlg->PatternPage(ptThreads);
    auto* th = static_cast<TPatternThreads*>(Dlg->WorkingPattern(ptThreads));
    auto* list = Named<TFarbListe>(page, QStringLiteral("Fadenfarben"));
    ASSERT_TRUE(list);
    // Brings the list down to one colour, however many a new pattern starts with. The loop relies
    // on each DeleteClick removing one entry as long as more than one is left.
    while (th->FarbenAnzahl() > 1)
        list->DeleteClick();
    EXPECT_FALSE(list->BtnDelete->isEnabled()) << "one colour";
    {
        const TAnswerColor answer(0x0000FF);
        list->AppendClick();
    }
    ASSERT_EQ(th->FarbenAnzahl(), 2);
    // TColor keeps red in its lowest byte, ARGB in the third, so the answer 0x0000FF turns into
    // 0xFF0000 with the full opacity 0xFF on top.
    EXPECT_EQ(th->GetFarbe(1), 0xFFFF0000u) << "opaque red";
    EXPECT_EQ(list->Current(), 1);
    EXPECT_TRUE(list->BtnDelete->isEnabled());
    // The appended colour is the current one, and DropOn moves the current entry to the given
    // position. Dropping on 0 therefore puts red in front.
    list->DropOn(0);
    EXPECT_EQ(th->GetFarbe(0), 0xFFFF0000u);

    TMyCheckBox* zufall = Captioned<TMyCheckBox>(page, QStringLiteral("Spreizung"));
    TIntInput* dicke = Named<TIntInput>(page, QStringLiteral("Fadendicke:"));
    TIntInput* abweichung = Named<TIntInput>(page, QStringLiteral("Abweichung:"));
    ASSERT_TRUE(zufall && dicke && abweichung);
    // The counterpart of Enter for whole numbers: set the value, then report the change as the
    // user's typing would.
    const auto set = [](TIntInput* in, int32_t v) {
        in->SetValue(v);
        in->DoChangeValue();
    };
    set(dicke, 3);
    set(abweichung, 10);
    EXPECT_TRUE(zufall->isEnabled());
    if (!zufall->isChecked())
        zufall->click();
    // Spreading needs threads thicker than 1 px and a deviation other than 0. Each pair breaks
    // just one of the two conditions, while 3 px with 10 degrees, set above, meets both. The box
    // is only greyed; the stored flag must stay set so that it counts again when the values allow
    // it.
    for (const auto& [d, a] : {std::pair{1, 10}, std::pair{3, 0}}) {
        set(dicke, d);
        set(abweichung, a);
        EXPECT_FALSE(zufall->isEnabled()) << d << " px, " << a << "°";
        EXPECT_TRUE(th->Zufall()) << "the stored value stays";
    }
    // The choice between straight and curved threads decides which inputs apply: curved ones use
    // the rounding, and the rotation is disabled for them.
    Captioned<TMyRadioButton>(page, QStringLiteral("Gebogene Fäden"))->click();
    EXPECT_TRUE(th->Bezier());
    EXPECT_FALSE(Named<TIntInput>(page, QStringLiteral("Drehung:"))->isEnabled());
    EXPECT_TRUE(Named<TIntInput>(page, QStringLiteral("Rundung:"))->isEnabled());
}

TEST_F(FuellungDlgTest, ConfettiSizesBoundEachOtherAndTheColourListKeepsOneColour)
{
    TPatternKonfetti konfetti;
    // The colour list is in use only with pkfAuswahl. It is cut to one entry before binding, so
    // the page has to disable the delete button from loading alone, without any edit.
    konfetti.SetFarben(pkfAuswahl);
    while (konfetti.FarbenListe().size() > 1)
        konfetti.FarbeDelete(0);
    Fill.SetPattern(&konfetti);
    Dlg->Begin(&Fill, nullptr);
    QWidget* page = Dlg->PatternPage(ptKonfetti);
    auto* ko = static_cast<TPatternKonfetti*>(Dlg->WorkingPattern(ptKonfetti));
    TFloatInput* minG = Named<TFloatInput>(page, QStringLiteral("Mind.:"));
    TFloatInput* maxG = Named<TFloatInput>(page, QStringLiteral("Max.:"));
    ASSERT_TRUE(minG && maxG);
    // The maximum goes in first, so that the minimum's range reaches up to 5 and the 3 fits into
    // it. Each entry then moves the other input's limit: the minimum ends at 5 and the maximum
    // starts at 3.
    Enter(maxG, 5);
    Enter(minG, 3);
    EXPECT_DOUBLE_EQ(maxG->Min(), 3);
    EXPECT_DOUBLE_EQ(minG->Max(), 5);
    EXPECT_FLOAT_EQ(ko->MinGroesse(), 30);
    const auto groessen = [page] {
        for (QWidget* w : page->findChildren<QWidget*>())
            if (auto* b = dynamic_cast<TImgButton*>(w); b && b->text() == QStringLiteral("Größen ändern"))
                return b;
        return static_cast<TImgButton*>(nullptr);
    };
    EXPECT_TRUE(groessen()->isEnabled());
    // With both sizes at 3 there is no range left to draw new sizes from, so the button for
    // changing them is disabled.
    Enter(maxG, 3);
    EXPECT_FALSE(groessen()->isEnabled()) << "equal sizes";

    auto* list = Named<TFarbListe>(page, QStringLiteral("Farben der Konfetti"));
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->BtnDelete->isEnabled()) << "one colour";
    {
        const TAnswerColor answer(0x00FF00);
        list->AppendClick();
        list->AppendClick();
    }
    EXPECT_TRUE(list->BtnDelete->isEnabled());
    // After two appends the last entry, at index 2, is the current one. Dropping it on 0 has to
    // move both the colour and the selection to the front.
    const ARGB third = ko->FarbenListe()[2];
    list->DropOn(0);
    EXPECT_EQ(ko->FarbenListe()[0], third);
    EXPECT_EQ(list->Current(), 0);
    // Three colours minus two deletions leave one, and at that point the delete button has to go
    // off again.
    list->DeleteClick();
    list->DeleteClick();
    EXPECT_EQ(ko->FarbenListe().size(), 1u);
    EXPECT_FALSE(list->BtnDelete->isEnabled());
    // Single-coloured confetti leave the list off, whatever its length.
    Captioned<TMyRadioButton>(page, QStringLiteral("Einfarbig:"))->click();
    EXPECT_EQ(ko->Farben(), pkfEinfarbig);
    EXPECT_FALSE(list->isEnabled());
}

TEST_F(FuellungDlgTest, SquaresCentringGreysItsOwnDistanceAndGradientColoursLoadUnchanged)
{
    TPatternQuadrate quadrate;
    quadrate.SetFarben(pqfVerlaufF);
    quadrate.SetHAlign(raNear);
    quadrate.SetVAlign(raFar);
    // A half-transparent and an opaque colour, so a load that forces the alpha byte to 0xFF or
    // writes one colour over the other shows up in the comparisons below.
    quadrate.SetFarbe1(0x80112233u);
    quadrate.SetFarbe2(0xFF445566u);
    Fill.SetPattern(&quadrate);
    Dlg->Begin(&Fill, nullptr);
    QWidget* page = Dlg->PatternPage(ptQuadrate);
    auto* qu = static_cast<TPatternQuadrate*>(Dlg->WorkingPattern(ptQuadrate));
    auto* pc = Named<TMyPageControl>(page, QStringLiteral("Farben der Quadrate"));
    ASSERT_TRUE(pc);
    EXPECT_EQ(pc->ActivePage()->Caption(), QStringLiteral("Farbverlauf"));
    // The check box tells the two gradient kinds apart: unchecked is pqfVerlaufF, checked is
    // pqfVerlaufQ. Loading must leave the kind as it was, and only the click may change it.
    EXPECT_FALSE(Captioned<TMyCheckBox>(page, QStringLiteral("je Quadrat"))->isChecked());
    EXPECT_EQ(qu->Farben(), pqfVerlaufF);
    EXPECT_EQ(qu->Farbe1(), 0x80112233u);
    EXPECT_EQ(qu->Farbe2(), 0xFF445566u);
    Captioned<TMyCheckBox>(page, QStringLiteral("je Quadrat"))->click();
    EXPECT_EQ(qu->Farben(), pqfVerlaufQ);

    // The alignment boxes are recognised by their content, three entries with "zentriert" in the
    // middle. Both directions may match, so the first one found is kept, and the HAlign check
    // below confirms that it is the horizontal one.
    TDataComboBox* h = nullptr;
    for (QWidget* w : page->findChildren<QWidget*>())
        if (auto* cb = dynamic_cast<TDataComboBox*>(w); cb && cb->count() == 3 && cb->itemText(1) == QStringLiteral("zentriert"))
            if (!h)
                h = cb;
    ASSERT_TRUE(h);
    // The enum value serves as the item index. Setting the index stands for the choice and OnClick
    // is called by hand to report it, as it would be after a click.
    h->SetItemIndex(raCenter);
    h->OnClick(h);
    EXPECT_EQ(qu->HAlign(), raCenter);
    // A centred pattern has no distance from the edge, so that input is disabled, but only for the
    // horizontal direction. The vertical one is still aligned to the far edge and keeps its
    // distance.
    EXPECT_FALSE(Named<TFloatInput>(page, QStringLiteral("Horiz. Ausrichtung: Abstand vom Rand"))->isEnabled());
    EXPECT_TRUE(Named<TFloatInput>(page, QStringLiteral("Vert. Ausrichtung: Abstand vom Rand"))->isEnabled());
    Enter(Named<TFloatInput>(page, QStringLiteral("Größe:")), 2.5);
    EXPECT_FLOAT_EQ(qu->Groesse(), 25);
}

TEST_F(FuellungDlgTest, ShapeSizesFollowEachOtherWhileTheSquareButtonIsDown)
{
    TPatternShapes shapes;
    shapes.SetSquare(true);
    shapes.SetWidth(70);
    shapes.SetHeight(70);
    Fill.SetPattern(&shapes);
    Dlg->Begin(&Fill, nullptr);
    QWidget* page = Dlg->PatternPage(ptShapes);
    auto* sh = static_cast<TPatternShapes*>(Dlg->WorkingPattern(ptShapes));
    TFloatInput* breite = Named<TFloatInput>(page, QStringLiteral("Breite:"));
    TFloatInput* hoehe = Named<TFloatInput>(page, QStringLiteral("Höhe:"));
    auto* quadrat = Named<TImgSpeedBtn>(page, QStringLiteral("Gleiche Breite und Höhe"));
    ASSERT_TRUE(breite && hoehe && quadrat);
    EXPECT_TRUE(quadrat->Down());
    // With the square button down, one entry sets both sizes: 15 mm in the width also appear in
    // the height input, and both are stored as 150 tenths.
    Enter(breite, 15);
    EXPECT_DOUBLE_EQ(hoehe->Value(), 15);
    EXPECT_FLOAT_EQ(sh->Width(), 150);
    EXPECT_FLOAT_EQ(sh->Height(), 150);
    MouseClick(quadrat);
    EXPECT_FALSE(sh->Square());
    Enter(hoehe, 4);
    EXPECT_FLOAT_EQ(sh->Width(), 150) << "independent again";
    EXPECT_FLOAT_EQ(sh->Height(), 40);
    // Pressing it again brings the height to the width.
    MouseClick(quadrat);
    // The two sizes were 150 and 40 when the button was pressed again. The width is the one that
    // counts, so the height goes to 150 and not the width to 40.
    EXPECT_TRUE(sh->Square());
    EXPECT_FLOAT_EQ(sh->Height(), 150);

    auto* grid = Named<TBitmapGrid>(page, QStringLiteral("Form"));
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->Value(), sh->ShapeForm()) << "the loaded shape is selected";
    // Steps left from the first shape by keyboard. The selection wraps round to the last entry,
    // and it has to reach the pattern just as a click would.
    grid->setFocus();
    grid->SetItemIndex(0);
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QCoreApplication::sendEvent(grid, &left);
    EXPECT_EQ(grid->ItemIndex(), grid->Count() - 1);
    EXPECT_EQ(sh->ShapeForm(), grid->Value());
    ASSERT_TRUE(Dlg->Finish(mrOk));
    ASSERT_EQ(Fill.Pattern()->PatternType(), ptShapes);
    EXPECT_EQ(static_cast<TPatternShapes*>(Fill.Pattern())->ShapeForm(), grid->Value());
}

// One control of a page set as the user sets it, and the value OK stores for it.
struct TPageControlCase {
    QString Control;
    double Value; // a number typed; a check box (also that of a check panel) is clicked
    // Reads one field from the stored pattern as a double, so that whole numbers, lengths and
    // flags fit into the same table.
    std::function<double(const TPatternBasic*)> Stored;
    double Expected;
};

// Sets every control of Cases on the page of Type, leaves with OK and checks what was stored.
void ExpectPageStores(TDlgFuellung* Dlg, TFillInfo& Fill, TPatternType Type, const std::vector<TPageControlCase>& Cases)
{
    Dlg->Begin(&Fill, nullptr);
    Dlg->ShowPatternPage(Type);
    QWidget* page = Dlg->PatternPage(Type);
    // The cases run in the order of the table, and that order can matter: the diameter of the
    // inner circle comes before the distance whose limit it sets, and "In Sternform:" before the
    // inputs it enables. The kind of control is found by trying a number input, then a
    // whole-number input, then a check box.
    for (const TPageControlCase& c : Cases) {
        if (auto* f = Named<TFloatInput>(page, c.Control))
            Enter(f, c.Value);
        else if (auto* i = Named<TIntInput>(page, c.Control)) {
            i->SetValue(int32_t(c.Value));
            i->DoChangeValue();
        } else if (auto* cb = Captioned<TMyCheckBox>(page, c.Control))
            cb->click();
        else
            ADD_FAILURE() << "no control " << c.Control.toStdString();
    }
    // A failed ASSERT in a helper leaves only this function, and the calling test goes on. The
    // type check after it protects the casts that the Stored functions make without checking.
    ASSERT_TRUE(Dlg->Finish(mrOk));
    ASSERT_EQ(Fill.Pattern()->PatternType(), Type);
    // A separate loop after OK, so that a control which overwrites the value of an earlier one is
    // noticed too. The tolerance allows for fields that are stored as float.
    for (const TPageControlCase& c : Cases)
        EXPECT_NEAR(c.Stored(Fill.Pattern()), c.Expected, 1e-4) << c.Control.toStdString();
}

// Turns a getter into the function TPageControlCase needs, with class and result type deduced from
// the member pointer. The static_cast is unchecked: the pattern passed in must be of class P or
// derived from it.
template <class P, class T>
std::function<double(const TPatternBasic*)> PageField(T (P::*Get)() const)
{
    return [Get](const TPatternBasic* Pattern) { return double((static_cast<const P*>(Pattern)->*Get)()); };
}

// The distribution group every repeat page has, in tenths of a millimetre.
std::vector<TPageControlCase> RepeatPageCases()
{
    // The offset may be negative, the distances here are positive. For the check box the 1 in the
    // value column is not used, as the box is just clicked; a stored 1 therefore also shows that
    // it starts unchecked.
    return {{QStringLiteral("Offset horizontal"), 2.5, PageField(&TPatternRepeat::OffsetX), 25},
            {QStringLiteral("Offset vertikal"), -3, PageField(&TPatternRepeat::OffsetY), -30},
            {QStringLiteral("Abstand horizontal"), 4, PageField(&TPatternRepeat::DeltaX), 40},
            {QStringLiteral("Abstand vertikal"), 1.5, PageField(&TPatternRepeat::DeltaY), 15},
            {QStringLiteral("Jede 2. Reihe und Spalte versetzt"), 1, PageField(&TPatternRepeat::Stagger), 1}};
}

TEST_F(FuellungDlgTest, StarPageStoresItsShapeAndDistribution)
{
    std::vector<TPageControlCase> cases = {
        {QStringLiteral("Ecken:"), 7, PageField(&TPatternStar::Corners), 7},
        // A size is a diameter: 12 mm across is a radius of 60 tenths.
        {QStringLiteral("Größe:"), 12, PageField(&TPatternStar::Radius), 60},
        {QStringLiteral("Drehung:"), 30, PageField(&TPatternStar::Angle), 30},
        {QStringLiteral("Eindellung:"), -40, PageField(&TPatternStar::Concav), -40}};
    const std::vector<TPageControlCase> repeat = RepeatPageCases();
    cases.insert(cases.end(), repeat.begin(), repeat.end());
    ExpectPageStores(Dlg, Fill, ptStar, cases);
}

TEST_F(FuellungDlgTest, CirclePageStoresItsCirclesAndLetsTheRingStartInsideTheCentre)
{
    Dlg->Begin(&Fill, nullptr);
    QWidget* page = Dlg->PatternPage(ptCircles);
    TFloatInput* distance = Named<TFloatInput>(page, QStringLiteral("Abstand der äußeren Kreise"));
    ASSERT_TRUE(distance);
    // A centre 8 mm across has a radius of 4 mm, so the ring may start at most 4 mm inside it.
    Enter(Named<TFloatInput>(page, QStringLiteral("Durchmesser des inneren Kreises")), 8);
    EXPECT_DOUBLE_EQ(distance->Min(), -4) << "no further in than the centre's radius";
    // Ends this run without storing, so that the following one starts from the untouched fill.
    Dlg->Finish(mrCancel);

    // The distance of -4 lies exactly on the limit and must be accepted. It comes after the
    // diameter, because the limit is only there once the 8 mm have been entered.
    std::vector<TPageControlCase> cases = {
        {QStringLiteral("Durchmesser des inneren Kreises"), 8, PageField(&TPatternCircles::InnerRadius), 40},
        {QStringLiteral("Abstand der äußeren Kreise"), -4, PageField(&TPatternCircles::OuterDistance), -40},
        {QStringLiteral("Durchmesser der äußeren Kreise"), 6, PageField(&TPatternCircles::OuterRadius), 30},
        {QStringLiteral("Startwinkel:"), 45, PageField(&TPatternCircles::OuterAngle), 45},
        {QStringLiteral("Anzahl Kreise:"), 9, PageField(&TPatternCircles::OuterCircles), 9}};
    const std::vector<TPageControlCase> repeat = RepeatPageCases();
    cases.insert(cases.end(), repeat.begin(), repeat.end());
    ExpectPageStores(Dlg, Fill, ptCircles, cases);
    // A loaded pattern sets the limit from its own centre.
    Dlg->Begin(&Fill, nullptr);
    EXPECT_DOUBLE_EQ(Named<TFloatInput>(Dlg->PatternPage(ptCircles), QStringLiteral("Abstand der äußeren Kreise"))->Min(),
                     -4);
}

TEST_F(FuellungDlgTest, RhombPageStoresItsStarsAndEditsTheirArrangementOnlyAsStars)
{
    Dlg->Begin(&Fill, nullptr);
    QWidget* page = Dlg->PatternPage(ptRauten);
    auto* stars = Captioned<TMyCheckBox>(page, QStringLiteral("In Sternform:"));
    ASSERT_TRUE(stars);
    EXPECT_FALSE(stars->isChecked()) << "new rhombs lie as cubes";
    // These names belong to controls of different classes, which is why the loop looks them up as
    // plain QWidget. The size is not among them: it applies to cubes and stars alike.
    const std::vector<QString> starOnly = {QStringLiteral("Anzahl pro Stern:"), QStringLiteral("Drehung der Sterne:"),
                                           QStringLiteral("Offset horizontal"), QStringLiteral("Abstand vertikal")};
    for (const QString& name : starOnly) {
        QWidget* control = Named<QWidget>(page, name);
        ASSERT_TRUE(control) << name.toStdString();
        EXPECT_FALSE(control->isEnabled()) << name.toStdString();
    }
    EXPECT_TRUE(Named<QWidget>(page, QStringLiteral("Größe:"))->isEnabled());
    Dlg->Finish(mrCancel);

    // The star box is first, since the other star inputs are disabled until it is checked.
    std::vector<TPageControlCase> cases = {
        {QStringLiteral("In Sternform:"), 1, PageField(&TPatternRauten::Stars), 1},
        {QStringLiteral("Größe:"), 7.5, PageField(&TPatternRauten::Groesse), 75},
        {QStringLiteral("Anzahl pro Stern:"), 9, PageField(&TPatternRauten::Anzahl), 9},
        {QStringLiteral("Drehung der Sterne:"), 20, PageField(&TPatternRauten::Angle), 20}};
    const std::vector<TPageControlCase> repeat = RepeatPageCases();
    cases.insert(cases.end(), repeat.begin(), repeat.end());
    ExpectPageStores(Dlg, Fill, ptRauten, cases);
    // Here the controls have to be enabled by loading a stored star pattern, without the click
    // that enabled them before.
    Dlg->Begin(&Fill, nullptr);
    for (const QString& name : starOnly)
        EXPECT_TRUE(Named<QWidget>(Dlg->PatternPage(ptRauten), name)->isEnabled()) << name.toStdString();
}

// The tile pages: sizes in millimetres from 5 to 100 stored in tenths, the joint width from 0, one
// button of each group pressed by the user, a rotation preset and the joint colour with its opacity.
TEST_F(FuellungDlgTest, TilePagesStoreWhatTheirControlsSay)
{
    // One tile kind with what is typed and pressed on its page and what should be stored. Stored
    // returns the values in the order of Expected; flags and enum values are converted to double
    // so that one list holds them all.
    struct TTileCase {
        TPatternTileType Type;
        std::vector<std::pair<QString, double>> Sizes; // typed millimetres
        std::vector<QString> Buttons;                  // pressed in turn
        std::function<std::vector<double>(const TPatternTileBasic*)> Stored;
        std::vector<double> Expected;
    };
    const std::vector<TTileCase> cases = {
        {pttRaute,
         {{QStringLiteral("Rautenbreite:"), 6}, {QStringLiteral("Rautenhöhe:"), 12.5}, {QStringLiteral("Fugenbreite:"), 1}},
         {},
         [](const TPatternTileBasic* t) {
             const auto* ra = static_cast<const TPatternTileRaute*>(t);
             return std::vector<double>{ra->RautenBreite(), ra->RautenHoehe(), ra->FugenBreite()};
         },
         {60, 125, 10}},
        {pttAchteck,
         {{QStringLiteral("Achteckgröße:"), 20}, {QStringLiteral("Fugenbreite:"), 0.5}},
         {QStringLiteral("Anordnung: Quadrat")},
         [](const TPatternTileBasic* t) {
             const auto* ac = static_cast<const TPatternTileAchteck*>(t);
             return std::vector<double>{ac->Groesse(), ac->FugenBreite(), double(ac->Gedreht())};
         },
         {200, 5, 1}},
        {pttEllenbogen,
         {{QStringLiteral("Steinlänge:"), 15}, {QStringLiteral("Fugenbreite:"), 2}},
         {QStringLiteral("Anordnung: gespiegelt")},
         [](const TPatternTileBasic* t) {
             const auto* el = static_cast<const TPatternTileEllenbogen*>(t);
             return std::vector<double>{el->Laenge(), el->FugenBreite(), double(el->Gespiegelt())};
         },
         {150, 20, 1}},
        {pttParkett,
         {{QStringLiteral("Steinlänge:"), 8}, {QStringLiteral("Fugenbreite:"), 1.5}},
         {QStringLiteral("Anordnung: HHVV"), QStringLiteral("Versatz: links")},
         [](const TPatternTileBasic* t) {
             const auto* pa = static_cast<const TPatternTileParkett*>(t);
             return std::vector<double>{pa->Laenge(), pa->FugenBreite(), double(pa->Anordnung()),
                                        double(pa->Versatz())};
         },
         {80, 15, tpaHHVV, tpvLinks}},
    };
    const auto saved = FillAskColor();
    // Set by hand because TAnswerColor always reports full opacity, and this test needs the
    // half-transparent 0x80 to see the alpha arrive.
    FillAskColor() = [](TColor& c, uint8_t& a) {
        c = 0x0000FF;
        a = 0x80;
        return true;
    };
    for (const TTileCase& c : cases) {
        // Adds the tile kind to each failure message of this round, since the assertions below are
        // the same for all cases.
        SCOPED_TRACE(int(c.Type));
        // Fill keeps the tile stored by the round before, so each round also shows that another
        // tile kind replaces it on OK.
        Dlg->Begin(&Fill, nullptr);
        Dlg->ShowPatternPage(ptTiles);
        Dlg->ShowTilePage(c.Type);
        QWidget* page = Dlg->TilePage(c.Type);
        for (const auto& [name, mm] : c.Sizes) {
            TFloatInput* input = Named<TFloatInput>(page, name);
            ASSERT_TRUE(input) << name.toStdString();
            EXPECT_DOUBLE_EQ(input->Min(), name == QStringLiteral("Fugenbreite:") ? 0 : 5) << name.toStdString();
            EXPECT_DOUBLE_EQ(input->Max(), 100) << name.toStdString();
            Enter(input, mm);
        }
        for (const QString& name : c.Buttons) {
            ASSERT_TRUE(Named<TImgSpeedBtn>(page, name)) << name.toStdString();
            MouseClick(Named<TImgSpeedBtn>(page, name));
        }
        // The preset button has to write through to the number input as well as to the tile, so
        // that both show the same angle.
        MouseClick(Named<TImgSpeedBtn>(page, QStringLiteral("Drehung: -45°")));
        EXPECT_DOUBLE_EQ(Named<TFloatInput>(page, QStringLiteral("Drehung:"))->Value(), -45);
        Named<TKalColorBox>(page, QStringLiteral("Fugenfarbe:"))->BtnClick();
        ASSERT_TRUE(Dlg->Finish(mrOk));
        ASSERT_EQ(Fill.Pattern()->PatternType(), ptTiles);
        const TPatternTileBasic* tile = static_cast<TPatternTiles*>(Fill.Pattern())->Tile();
        ASSERT_EQ(tile->TileType(), c.Type);
        // Compared exactly, without a tolerance. This works because the typed sizes give whole
        // tenths, such as 12.5 mm for 125.
        EXPECT_EQ(c.Stored(tile), c.Expected);
        EXPECT_FLOAT_EQ(tile->Drehung(), -45);
        // The red of the answer and its opacity 0x80 are put together to 0x80FF0000.
        EXPECT_EQ(tile->FugenFarbe(), 0x80FF0000u) << "the opacity chosen is the alpha byte";
        // Opened again, the page shows what was stored.
        Dlg->Begin(&Fill, nullptr);
        for (const QString& name : c.Buttons)
            EXPECT_TRUE(Named<TImgSpeedBtn>(page, name)->Down()) << name.toStdString();
        EXPECT_DOUBLE_EQ(Named<TFloatInput>(page, c.Sizes[0].first)->Value(), c.Sizes[0].second);
        Dlg->Finish(mrCancel);
    }
    // A cancelled colour changes nothing.
    FillAskColor() = [](TColor&, uint8_t&) { return false; };
    // The parquet tile was the last case stored, so its joint still has the colour set in the
    // loop. The hook now returns false, and the working tile has to keep that colour.
    Dlg->Begin(&Fill, nullptr);
    Named<TKalColorBox>(Dlg->TilePage(pttParkett), QStringLiteral("Fugenfarbe:"))->BtnClick();
    EXPECT_EQ(static_cast<TPatternTileCommon*>(Dlg->WorkingTile(pttParkett))->FugenFarbe(), 0x80FF0000u);
    FillAskColor() = saved;
}

// A rectangle tile's offset that none of the four buttons stands for (a damaged record) shows no button
// pressed, also after a run that pressed one.
TEST_F(FuellungDlgTest, ARectangleOffsetWithoutAButtonPressesNone)
{
    QWidget* page = Dlg->TilePage(pttRechteck);
    // The array is indexed with the offset enum below, so its order has to follow the enum's
    // values, with the quarter at ptrvViertel and the half at ptrvHalbe.
    const std::array<QString, 4> offsets = {QStringLiteral("Versatz: 0"), QStringLiteral("Versatz: 1/4"),
                                            QStringLiteral("Versatz: 1/2"), QStringLiteral("Versatz: 3/4")};
    Dlg->Begin(&Fill, nullptr);
    EXPECT_TRUE(Named<TImgSpeedBtn>(page, offsets[ptrvViertel])->Down()) << "a new tile's quarter offset";
    MouseClick(Named<TImgSpeedBtn>(page, offsets[ptrvHalbe]));
    EXPECT_EQ(static_cast<TPatternTileRechteck*>(Dlg->WorkingTile(pttRechteck))->Versatz(), ptrvHalbe);
    Dlg->Finish(mrCancel);
    TPatternTiles tiles;
    auto* rechteck = new TPatternTileRechteck();
    // The cast brings in a value that no name of the enum covers. The page must not use it to pick
    // one of the four buttons.
    rechteck->SetVersatz(TPatternTileRechteckVersatz(7));
    tiles.SetTile(rechteck);
    Fill.SetPattern(&tiles);
    Dlg->Begin(&Fill, nullptr);
    for (const QString& name : offsets)
        EXPECT_FALSE(Named<TImgSpeedBtn>(page, name)->Down()) << name.toStdString();
}

// "um 90° drehen" turns a stone's texture or hatch; it is greyed for fills that cannot turn, at once
// when the popup changes the fill. Parquet stones laid in columns take their colours column by column.
TEST_F(FuellungDlgTest, StoneFillsThatCannotTurnGreyTheirTiltBox)
{
    Dlg->Begin(&Fill, nullptr);
    QWidget* elbow = Dlg->TilePage(pttEllenbogen);
    auto* tilt = Named<TMyCheckBox>(elbow, QStringLiteral("Stein V um 90° drehen"));
    auto* box = Named<TExpandBox>(elbow, QStringLiteral("Füllung Stein V:"));
    ASSERT_TRUE(tilt && box);
    auto* el = static_cast<TPatternTileEllenbogen*>(Dlg->WorkingTile(pttEllenbogen));
    // Compared with the model instead of a fixed value, so the test holds whatever fill a new
    // stone comes with.
    EXPECT_EQ(tilt->isEnabled(), el->FuellungV()->CanTilt());
    TFrmPatternFill* popup = FrmPatternFill();
    // Calls the handler that the box runs on opening. FrmPatternFill returns one popup shared by
    // these fields, so it has to be hidden again before it is opened for another stone.
    box->OnOpen(box);
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->CheckBox1()->Caption(), QStringLiteral("Reihenweise"));
    // The popup is still open when the tilt box is checked: choosing a hatch must enable it at
    // once and choosing a plain colour must disable it at once, not only when the popup closes.
    popup->FraPatternFill1->RBSchraffur->click();
    EXPECT_TRUE(tilt->isEnabled());
    tilt->click();
    EXPECT_TRUE(el->FuellungV()->Tilt());
    popup->FraPatternFill1->RBFarbe->click();
    EXPECT_FALSE(tilt->isEnabled());
    popup->CheckBox1()->click();
    EXPECT_EQ(el->FuellungV()->LineByLine(), popup->CheckBox1()->isChecked());
    popup->hide();

    QWidget* parquet = Dlg->TilePage(pttParkett);
    // The offset "unten" lays the parquet in columns, so Horizontal turns false. The popup takes
    // the caption of its check box from that when it opens, here "Spaltenweise" instead of
    // "Reihenweise".
    MouseClick(Named<TImgSpeedBtn>(parquet, QStringLiteral("Versatz: unten")));
    auto* pa = static_cast<TPatternTileParkett*>(Dlg->WorkingTile(pttParkett));
    EXPECT_FALSE(pa->Horizontal());
    auto* stone = Named<TExpandBox>(parquet, QStringLiteral("Füllung Stein H1"));
    ASSERT_TRUE(stone);
    stone->OnOpen(stone);
    EXPECT_EQ(popup->CheckBox1()->Caption(), QStringLiteral("Spaltenweise"));
    popup->hide();
}

TEST_F(FuellungDlgTest, TartanBandsAreAddedOnlyWithAColourAndDeletedAfterAsking)
{
    TPatternTartan tartan;
    // Fills the tartan up to three bands. An added band copies the first and takes its colour from
    // the count, for example 0xFF000002 as the third, so that it can be recognised by colour after
    // others are moved or deleted.
    while (tartan.Count() < 3)
        tartan.AddBand(new TPatternTartanBand(tartan.GetBand(0), 0xFF000000u + ARGB(tartan.Count())));
    const std::array<ARGB, 3> colours = {tartan.GetBand(0)->Color(), tartan.GetBand(1)->Color(), tartan.GetBand(2)->Color()};
    Fill.SetPattern(&tartan);
    Dlg->Begin(&Fill, nullptr);
    QWidget* page = Dlg->PatternPage(ptTartan);
    auto* ta = static_cast<TPatternTartan*>(Dlg->WorkingPattern(ptTartan));
    auto* bands = Named<TMyPageControl>(page, QStringLiteral("Bänder"));
    ASSERT_TRUE(bands);
    // Three bands and the extra tab at the end that adds a band.
    ASSERT_EQ(bands->count(), 4);
    // Collects the band frames in the order of their index. findChildren goes by the widget tree
    // and not by position, so without the sort an entry need not belong to the band of the same
    // number.
    const auto frames = [page] {
        std::vector<TFraFuellungTartanBand*> f;
        for (QWidget* w : page->findChildren<QWidget*>())
            if (auto* b = dynamic_cast<TFraFuellungTartanBand*>(w))
                f.push_back(b);
        std::sort(f.begin(), f.end(), [](auto* a, auto* b) { return a->Index() < b->Index(); });
        return f;
    };
    bands->resize(600, 300);
    // Clicks the tab bar itself, since adding a band depends on a real click and not on the
    // current index. The resize above gives the bar room for the tab rectangles used here.
    const auto clickTab = [bands](int index) {
        QTabBar* bar = bands->tabBar();
        const QPointF c = QRectF(bar->tabRect(index)).center();
        for (const QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(t, c, bar->mapToGlobal(c), Qt::LeftButton,
                          t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(bar, &e);
        }
    };
    // Band 1 is made current first, so there is a known place to return to. Reaching the add tab
    // from code, as keyboard steps would, must lead back there.
    bands->setCurrentIndex(1);
    bands->setCurrentIndex(3);
    EXPECT_EQ(bands->currentIndex(), 1) << "reaching the last tab without a click adds nothing";
    {
        const auto saved = FillAskColor();
        FillAskColor() = [](TColor&, uint8_t&) { return false; };
        clickTab(3);
        FillAskColor() = saved;
    }
    EXPECT_EQ(ta->Count(), 3) << "a cancelled colour adds nothing";
    EXPECT_EQ(bands->currentIndex(), 1) << "back to the band shown before";
    {
        const TAnswerColor answer(0x0000FF);
        clickTab(3);
    }
    ASSERT_EQ(ta->Count(), 4);
    EXPECT_EQ(ta->GetBand(3)->Color(), 0xFFFF0000u);
    EXPECT_FLOAT_EQ(ta->GetBand(3)->Size(), ta->GetBand(2)->Size()) << "a copy of the last band";
    EXPECT_EQ(bands->currentIndex(), 3);
    EXPECT_EQ(bands->tabText(4), QStringLiteral("Band hinzufügen"));

    // The delete button asks; No keeps the band, Yes deletes it once the click is over.
    QString asked;
    int32_t answer = mrNo;
    // The question opens modally and blocks the click until it is answered, so the answer has to
    // be queued beforehand. The timer fires inside the dialog's own event loop, notes the title
    // and closes it. Both variables are captured by reference, which lets the second round answer
    // Yes through the same lambda.
    const auto answerDialog = [&] {
        QTimer::singleShot(0, [&] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                asked = d->windowTitle();
                d->done(answer);
            }
        });
    };
    answerDialog();
    MouseClick(frames()[1]->BtnDelete);
    // The deletion waits until the click is over. Running the events here also after a No shows
    // that nothing was queued in that case.
    QCoreApplication::processEvents();
    EXPECT_EQ(asked, QStringLiteral("Löschen?"));
    EXPECT_EQ(ta->Count(), 4);
    answer = mrYes;
    answerDialog();
    MouseClick(frames()[1]->BtnDelete);
    QCoreApplication::processEvents();
    ASSERT_EQ(ta->Count(), 3);
    // Fetched again, because a frame has gone. Of the bands first, second, third and red, the
    // second was deleted, so the frames now have to show first, third and red.
    const std::vector<TFraFuellungTartanBand*> left = frames();
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(left[0]->Band()->Color(), colours[0]);
    EXPECT_EQ(left[1]->Band()->Color(), colours[2]) << "bound anew to the band after the deleted one";
    EXPECT_EQ(left[2]->Band()->Color(), 0xFFFF0000u);
    EXPECT_FALSE(left[2]->BtnMoveRight->isEnabled());
    EXPECT_EQ(bands->tabText(2), QStringLiteral("Band 3"));
    // Moves red from index 2 to 1. The frames stay in their places and are bound to other bands,
    // so the same pointer left[1] now shows red.
    MouseClick(left[2]->BtnMoveLeft);
    EXPECT_EQ(ta->GetBand(1)->Color(), 0xFFFF0000u);
    EXPECT_EQ(left[1]->Band()->Color(), 0xFFFF0000u);
}

TEST_F(FuellungDlgTest, BitmapPageLoadsAPictureAndResetsTileAndColours)
{
    TPatternTexture texture;
    texture.SetTextBri(150);
    texture.SetTileSize(2);
    texture.SetAngle(30);
    texture.SetOffsetX(50);
    texture.SetTileFlipY(true);
    Fill.SetPattern(&texture);
    Dlg->Begin(&Fill, nullptr);
    QWidget* page = Dlg->PatternPage(ptTexturen);
    auto* tx = static_cast<TPatternTexture*>(Dlg->WorkingPattern(ptTexturen));
    // A brightness above 100 stays in the model; the sliders' colour takes 100.
    EXPECT_EQ(tx->TextBri(), 150);
    EXPECT_EQ(Named<TIntInput>(page, QStringLiteral("Helligkeit:"))->Value(), 150);
    auto* hueSlider = Named<TColorSlider>(page, QStringLiteral("Farbton: Regler"));
    ASSERT_TRUE(hueSlider);
    EXPECT_EQ(hueSlider->Value(), 100);
    EXPECT_EQ(Named<TIntInput>(page, QStringLiteral("Kachelgröße:"))->Value(), 200);

    QTemporaryDir dir;
    // Width and height differ, so a page that swaps the two labels is caught.
    QImage image(30, 20, QImage::Format_ARGB32);
    image.fill(Qt::red);
    const QString file = dir.filePath(QStringLiteral("kachel.png"));
    ASSERT_TRUE(image.save(file));
    const auto load = [page] {
        for (QWidget* w : page->findChildren<QWidget*>())
            if (auto* b = dynamic_cast<TImgButton*>(w); b && b->text() == QStringLiteral("Bitmap laden ..."))
                b->click();
    };
    const auto saved = FillAskPictureFile();
    QString title;
    // An empty file name stands for cancel. The hook keeps the title it was given, so the wording
    // of the question can be checked as well.
    FillAskPictureFile() = [&](const QString&, const QString& t) {
        title = t;
        return QString();
    };
    const QString before = tx->TextureFile();
    load();
    EXPECT_EQ(title, QStringLiteral("Neues Bitmap auswählen:"));
    EXPECT_EQ(tx->TextureFile(), before) << "cancel changes nothing";
    FillAskPictureFile() = [&](const QString&, const QString&) { return file; };
    load();
    FillAskPictureFile() = saved;
    EXPECT_EQ(tx->TextureFile(), file);
    EXPECT_EQ(Named<QLabel>(page, QStringLiteral("Breite des Bitmaps"))->text(), QStringLiteral("30"));
    EXPECT_EQ(Named<QLabel>(page, QStringLiteral("Höhe des Bitmaps"))->text(), QStringLiteral("20"));

    // Resets the tile only: size 2 goes back to 1, shown as 100 percent, and angle, offset and
    // flip are cleared. The inputs have to follow the model, which is why both are checked.
    Named<TImgButton>(page, QStringLiteral("Füllmuster zurücksetzen"))->click();
    EXPECT_FLOAT_EQ(tx->TileSize(), 1);
    EXPECT_FLOAT_EQ(tx->Angle(), 0);
    EXPECT_FLOAT_EQ(tx->OffsetX(), 0);
    EXPECT_FALSE(tx->TileFlipY());
    EXPECT_EQ(Named<TIntInput>(page, QStringLiteral("Kachelgröße:"))->Value(), 100);
    EXPECT_DOUBLE_EQ(Named<TFloatInput>(page, QStringLiteral("Horiz. Offset:"))->Value(), 0);
    EXPECT_FALSE(Captioned<TMyCheckBox>(page, QStringLiteral("vertikal"))->isChecked());
    // The colouring is edited, and reset, only while "Kachel einfärben:" is checked.
    auto* faerben = Captioned<TMyCheckBox>(page, QStringLiteral("Kachel einfärben:"));
    // The reset button for the colouring is tied to this box, so it is disabled first and usable
    // only after the click. Resetting then brings the brightness down from 150 to 100.
    ASSERT_TRUE(faerben);
    ASSERT_FALSE(faerben->isChecked());
    EXPECT_FALSE(Named<TImgButton>(page, QStringLiteral("Einfärbung zurücksetzen"))->isEnabled());
    faerben->click();
    EXPECT_TRUE(tx->TextFaerben());
    Named<TImgButton>(page, QStringLiteral("Einfärbung zurücksetzen"))->click();
    EXPECT_EQ(tx->TextHue(), 180);
    EXPECT_EQ(tx->TextSat(), 50);
    EXPECT_EQ(tx->TextBri(), 100);
    EXPECT_EQ(Named<TIntInput>(page, QStringLiteral("Farbton:"))->Value(), 180);
    ASSERT_TRUE(Dlg->Finish(mrOk));
    ASSERT_EQ(Fill.Pattern()->PatternType(), ptTexturen);
    EXPECT_EQ(static_cast<TPatternTexture*>(Fill.Pattern())->TextureFile(), file);
}

TEST_F(FuellungDlgTest, StructuresFromAnotherFolderAreCopiedNumberedAndSelected)
{
    QTemporaryDir library, elsewhere;
    // The folder is a process-wide setting, kept here and restored at the end, so that later tests
    // do not look into a temporary directory that has been removed.
    const QString keep = StructureFolder;
    StructureFolder = library.path() + QStringLiteral("/");
    QImage grain(8, 8, QImage::Format_ARGB32);
    grain.fill(QColor(0, 0, 0, 30));
    ASSERT_TRUE(grain.save(library.filePath(QStringLiteral("korn.png"))));
    // The second picture has the same file name but another opacity, so it is a different
    // structure that must not overwrite the first.
    grain.fill(QColor(0, 0, 0, 60));
    const QString other = elsewhere.filePath(QStringLiteral("korn.png"));
    ASSERT_TRUE(grain.save(other));
    GlobalStrukturen->Load(QString(), {});
    Dlg->Begin(&Fill, nullptr);
    // With no structure loaded, the dialog shows the text instead of the grid. Adding the first
    // one has to swap them.
    EXPECT_FALSE(Dlg->SGStruktur->isVisibleTo(Dlg));
    EXPECT_TRUE(Dlg->TxtKeineStrukturen->isVisibleTo(Dlg));
    EXPECT_EQ(Dlg->Structure(), NoStruktur);

    FillAskPictureFile() = [&](const QString& start, const QString&) {
        // Compared as QDir and not as text, so a trailing slash makes no difference.
        EXPECT_EQ(QDir(start), QDir(library.path()));
        return other;
    };
    Dlg->BtnStrukturAddClick();
    FillAskPictureFile() = nullptr;
    EXPECT_TRUE(QFile::exists(library.filePath(QStringLiteral("korn1.png")))) << "numbered beside the taken name";
    ASSERT_NE(Dlg->Structure(), NoStruktur);
    EXPECT_EQ(Dlg->Structure()->Name(), QStringLiteral("korn1.png"));
    EXPECT_TRUE(Dlg->SGStruktur->isVisibleTo(Dlg));
    EXPECT_FALSE(Dlg->TxtKeineStrukturen->isVisibleTo(Dlg));
    Dlg->CPStruktur->SetChecked(true);
    ASSERT_TRUE(Dlg->Finish(mrOk));
    EXPECT_EQ(Fill.Structure(), GlobalStrukturen->ByName(0));
    EXPECT_TRUE(Fill.DrawStructure());
    // Fill points at the library's own structure, as the comparison above shows. It lets go of it
    // before the library is loaded anew.
    Fill.SetStructure(NoStruktur);
    GlobalStrukturen->Load(QString(), {});
    StructureFolder = keep;
}

TEST_F(FuellungDlgTest, ATextureMissingFromTheLibraryOpensAndClosesUnchanged)
{
    // Names a texture that the library does not have. The name still has to survive opening and
    // OK, so that a fill made elsewhere is not lost by looking at it; the byte comparison covers
    // it together with the other stored values.
    TFillInfo fill(QStringLiteral("gibt es nicht"), true, frtReadFirst);
    auto* texture = static_cast<TFillTexture*>(fill.FillBG());
    ASSERT_EQ(texture->FillType(), ftTexture);
    const QByteArray before = Bytes(&fill);
    Dlg->Begin(&fill, nullptr);
    ASSERT_TRUE(Dlg->Finish(mrOk));
    EXPECT_EQ(Bytes(&fill), before);
}

// ---------------------------------------------------------------- frames and controls

TEST(GPHatchStyleBox, ValueRunsOverTheStylesAndEndsAtTheSolidFill)
{
    TGPHatchStyleBox box;
    // The items 0 to 52 are the hatch styles and item 53 is the solid fill. A style's value is its
    // index, so HatchStyleTotal selects the last item and HatchStyleBackwardDiagonal item 3.
    EXPECT_EQ(box.count(), 54);
    box.SetItemIndex(-1);
    EXPECT_EQ(box.Value(), HatchStyleTotal) << "nothing selected reads as solid";
    box.SetValue(HatchStyleTotal);
    EXPECT_EQ(box.ItemIndex(), 53);
    box.SetValue(HatchStyleBackwardDiagonal);
    EXPECT_EQ(box.ItemIndex(), 3);
    box.SetBackground(0xFF102030);
    // The alpha set last replaces only the top byte: 0xFF102030 with 128 becomes 0x80102030.
    box.SetBackAlpha(128);
    EXPECT_EQ(box.GetBackground(), 0x80102030u);
}

TEST(FrmPatternFill, HeightsRightEdgeAndTheDeleteButtonAtTwoColours)
{
    QWidget host;
    host.resize(600, 300);
    auto* box = new TExpandBox(&host);
    box->setGeometry(400, 20, 180, 25);
    host.show();
    QApplication::processEvents();
    TPatternFill fill(0xFFFF0000);
    fill.AddColor(0xFF00FF00);
    TFrmPatternFill* popup = FrmPatternFill();
    // Pretends that the screen ends at 700, so the popup has no room to the right and has to align
    // with the box's right edge, whatever monitor the test runs on.
    popup->ScreenRight = [](const QWidget*) { return 700; };
    popup->ShowAt(box, &fill, nullptr, false, true, {});
    EXPECT_EQ(popup->height(), 148);
    const QPoint boxRight = host.mapToGlobal(QPoint(box->x() + box->width(), 0));
    // QRect::right() is the last pixel inside the rectangle, left + width - 1, hence the added 1
    // to compare it with the box's outer edge.
    EXPECT_EQ(popup->frameGeometry().right() + 1, boxRight.x()) << "right-aligned with its box";
    popup->hide();
    EXPECT_FALSE(box->Opened());

    // Only the fourth argument differs from the call above, and with it the popup grows from 148
    // to 344 pixels.
    popup->ShowAt(box, &fill, nullptr, true, true, {});
    EXPECT_EQ(popup->height(), 344);
    TFraPatternFill* f = popup->FraPatternFill1;
    // Two colours are the least this frame keeps. Appending a third enables the button, and
    // deleting one disables it again.
    EXPECT_FALSE(f->BtnColorDelete->isEnabled()) << "two colours";
    FillAskColor() = [](TColor& c, uint8_t& a) {
        c = 0x0000FF;
        a = 255;
        return true;
    };
    f->BtnColorAppendClick();
    EXPECT_TRUE(f->BtnColorDelete->isEnabled());
    f->BtnColorDeleteClick();
    EXPECT_FALSE(f->BtnColorDelete->isEnabled());
    FillAskColor() = nullptr;
    popup->hide();
    // The popup is shared, so the real screen edge has to be put back for the tests that follow.
    popup->ScreenRight = [](const QWidget* c) { return c->screen()->geometry().right() + 1; };
}

TEST(FrmPatternFill, ClosesWithItsWindowAndWithEscape)
{
    auto host = std::make_unique<QWidget>();
    auto* box = new TExpandBox(host.get());
    host->show();
    TPatternFill fill;
    TFrmPatternFill* popup = FrmPatternFill();
    // Opens the box itself before the popup is placed at it, as a click on the box would.
    box->Toggle();
    popup->ShowAt(box, &fill, nullptr, false, false, {});
    ASSERT_TRUE(popup->isVisible());
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(popup, &esc);
    EXPECT_FALSE(popup->isVisible());
    popup->ShowAt(box, &fill, nullptr, false, false, {});
    // Hiding the window has to close the popup too, although it was not closed by the user.
    host->hide();
    EXPECT_FALSE(popup->isVisible()) << "never outlives its window";
}

TEST(FraFuellung3, BindingUncheckingAndCancellingReportAsTheUserActs)
{
    TFraFuellung3 frame;
    int changes = 0;
    frame.OnChange = [&](TObject*) { ++changes; };
    TFillInfo fill(0xFF00FF00, false, frtReadFirst);
    frame.SetFillInfo(&fill, true, nullptr);
    EXPECT_FALSE(frame.CPFuellung->Checked());
    EXPECT_EQ(changes, 0) << "binding reports nothing";
    // The flag is changed behind the frame's back, so the fill is bound again for the check box to
    // show it. The click that follows then unchecks the box and is the first change reported.
    fill.SetDoFill(true);
    frame.SetFillInfo(&fill, true, nullptr);
    frame.CPFuellung->CheckBox()->click();
    EXPECT_FALSE(fill.DoFill());
    EXPECT_EQ(changes, 1);
    frame.CPFuellung->CheckBox()->click();
    changes = 0;
    bool confirm = false;
    // The hook replaces the real dialog for every frame. Its result stands for OK or Cancel, and
    // confirm is captured by reference so that the test can switch between the two.
    TFraFuellung3::FillDialog() = [&](TFillInfo*, TLayoutBereich*) { return confirm; };
    frame.BtnFuellung->Click();
    EXPECT_EQ(changes, 0) << "cancelled";
    confirm = true;
    frame.BtnFuellung->Click();
    EXPECT_EQ(changes, 1);
    // Nothing bound: checking changes nothing and opens nothing.
    frame.SetFillInfo(nullptr, true, nullptr);
    changes = 0;
    int opened = 0;
    // Counts its calls and returns true, so a dialog opened without a fill would show up in opened
    // as well as in changes.
    TFraFuellung3::FillDialog() = [&](TFillInfo*, TLayoutBereich*) { return ++opened > 0; };
    frame.CPFuellung->CheckBox()->click();
    frame.BtnFuellung->Click();
    EXPECT_FALSE(frame.CPFuellung->Checked());
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(opened, 0);
    // Puts the real dialog back, since the hook is static and the replacement refers to variables
    // of this test.
    TFraFuellung3::FillDialog() = [](TFillInfo* F, TLayoutBereich* B) { return TDlgFuellung::Execute(F, B); };
}

} // namespace
