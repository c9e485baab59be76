// Every number a person types has its unit right beside the box, after the value.
#include "common/UnitLabel.h"
#include "app/DialogCatalogue.h"
#include "ui/controls/dialogs/DialogRegistry.h"
#include "ui/properties/dialogs/ShapeInfoDlg.h"
#include "workspace/dialogs/TGA_LayoutBlattDlg.h"
#include "fields/graphic/frames/RahmenForm.h"
#include "foundation/styles/StyleTypes.h"
#include "text/effects/SchriftInfo.h"
#include "ui/controls/edits/EditTestSupport.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/properties/dialogs/GitterDlg.h"
#include "ui/properties/frames/FraPolygon.h"
#include "ui/properties/frames/FraTanzendeZeichen.h"
#include "workspace/Hilfslinien.h"

#include <QApplication>
#include <QStackedWidget>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// Brings forward the tab pages that hold W.
void ShowPagesOf(QWidget* W)
{
    // Climbs from W towards its window. A QTabWidget keeps its pages in an inner QStackedWidget,
    // so when parent and grandparent are these two types, w is the page itself. The climb goes on
    // after a hit, which also brings forward the outer pages of nested tabs.
    for (QWidget* w = W; w && !w->isWindow(); w = w->parentWidget())
        if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget()))
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
                tabs->setCurrentWidget(w);
    // Layout and show events must have run before the caller looks at positions or visibility.
    QApplication::processEvents();
}

} // namespace

TEST(UnitsBesideInputs, GridDialogShowsMillimetresAfterEachPair)
{
    TDlgGitterlinien dlg;
    TGitter gitter(true);
    dlg.Show(&gitter);
    ShowActive(&dlg);
    // These are the second inputs of their pairs, the ones the unit has to follow.
    const TFloatInput* const zweite[] = {dlg.FIGitterY, dlg.FIGVersatzY, dlg.FIFangDeltaY, dlg.FIRasterY,
                                         dlg.FIRVersatzY};
    for (size_t i = 0; i < std::size(zweite); ++i)
        EXPECT_EQ(UnitBeside(zweite[i]), QStringLiteral("mm")) << "row " << i;
}

TEST(UnitsBesideInputs, StarFormShowsDegreesAndPercent)
{
    TPolygonInfos infos;
    TFraPolygonInfos fra;
    fra.SetInfos(&infos, ftSternWeihn);
    ShowActive(&fra);
    // The star form has to bring this input up; without that the percent check further down would
    // say nothing about what a person sees.
    ASSERT_TRUE(fra.FISchaerfe->isVisible());
    EXPECT_EQ(UnitBeside(fra.FIDrehung), QStringLiteral("°"));
    EXPECT_EQ(UnitBeside(fra.FISchaerfe), QStringLiteral("%"));
}

TEST(UnitsBesideInputs, DancingCharactersShowMillimetresAfterTheOffsetsAndDegreesAfterTheRotations)
{
    TSchriftInfo info;
    TFraTanzendeZeichen frame;
    frame.SetInfos(&info);
    ShowActive(&frame);
    EXPECT_EQ(UnitBeside(frame.FIMaxOffsetY), QStringLiteral("mm"));
    EXPECT_EQ(UnitBeside(frame.FIAktOffsetY), QStringLiteral("mm"));
    EXPECT_EQ(UnitBeside(frame.FIMaxRotate), QStringLiteral("°"));
    EXPECT_EQ(UnitBeside(frame.FIAktRotate), QStringLiteral("°"));
}

TEST(UnitsBesideInputs, ShapeRotationShowsDegreesNotTheWord)
{
    TDlgShapeInfo shape;
    ShowActive(&shape);
    EXPECT_EQ(UnitBeside(shape.FIShapeAngle), QStringLiteral("°"));
}

// The sheet dialog as the program opens it: the cut lines' thickness in millimetres, the font size of the
// printed notes in points.
TEST(UnitsBesideInputs, SheetLayoutShowsMillimetresAndPoints)
{
    // FindDialog looks among the registered entries, so registering comes first. Both sheet tests
    // do it themselves and can therefore run alone.
    RegisterProgramDialogs();
    const TDialogEntry* entry = FindDialog(QStringLiteral("DlgLayoutBlatt"));
    ASSERT_NE(entry, nullptr);
    TBuiltDialog built = entry->Create();
    // The cast is unchecked and relies on this entry building a TDlgLayoutBlatt. The pointer is
    // borrowed from built, which must outlive it.
    auto* dlg = static_cast<TDlgLayoutBlatt*>(built.Window.get());
    ShowActive(dlg);
    // The inputs may lie on different pages, so the page of each is brought forward before its
    // unit is looked up.
    for (const auto& [input, unit] : {std::pair{dlg->FIDicke, "mm"}, std::pair{dlg->FIFontSize, "pt"}}) {
        ShowPagesOf(input);
        EXPECT_EQ(UnitBeside(input), QString::fromUtf8(unit));
    }
    dlg->hide();
}

// The favourites page names the sheet's format and its size width first, as every other size reads.
TEST(UnitsBesideInputs, FavouritesPageWritesTheSheetWidthFirst)
{
    RegisterProgramDialogs();
    TBuiltDialog built = FindDialog(QStringLiteral("DlgLayoutBlatt"))->Create();
    auto* dlg = static_cast<TDlgLayoutBlatt*>(built.Window.get());
    ShowActive(dlg);
    ShowPagesOf(dlg->TxtBlattgroesse);
    EXPECT_EQ(dlg->TxtBlattformat->text(), QStringLiteral("DIN-A4-Hochformat"));
    EXPECT_EQ(dlg->TxtBlattgroesse->text(), QStringLiteral("210 mm × 297 mm"));
    for (QLabel* l : {dlg->TxtBlattformat, dlg->TxtBlattgroesse}) {
        EXPECT_TRUE(l->isVisible());
        // A label narrower than the advance width of its text in its own font would cut the text
        // off.
        EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text())) << l->text().toStdString();
    }
    dlg->hide();
}
