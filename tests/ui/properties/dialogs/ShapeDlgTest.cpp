// The shape dialog: the picker and alter values of the outer form, the outline page, and the
// dialog protocol around them.
#include "ui/properties/dialogs/ShapeDlg.h"

#include "FieldDialogFixture.h"
#include "common/StreamBytes.h"
#include "workspace/dialogs/DialogTestSupport.h"

#include "document/fields/TGA_Felder.h"
#include "fields/graphic/FeldShape.h"
#include "foundation/settings/Zentral.h"
#include "foundation/styles/LineInfo.h"
#include "shapes/ExtPolygons.h"
#include "shapes/PolygonInfos.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/edits/EditTestSupport.h"
#include "ui/controls/panels/KalPanel.h"
#include "ui/properties/frames/FraRahmen.h"
#include "ui/properties/frames/FraShape.h"
#include "workspace/undo/UndoRedoStuff.h"

#include <QMouseEvent>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// Each test adds its fields through Feld and opens the dialog on them with Vorbereiten. Edits go
// into the field at once, so the tests check the field itself and compare RecordBytes where
// nothing may have changed.
struct ShapeDlgTest : TFieldDialogFixture<TDlgFeldShape> {
    ShapeDlgTest() { RegisterFeldShape(); }
    TFeldShape* Feld(int32_t Form)
    {
        auto* f = new TFeldShape(layout->GetBereich(0, 0, 0), nullptr, 100, 50);
        f->SetWidth(600);
        f->SetHeight(400);
        f->SetOuterForm(Form);
        f->SetIstNeu(false);
        return Add(f);
    }
    // A click on the picker's cell of the id, as the mouse gives it.
    void Pick(int32_t Id)
    {
        TShapePicker* picker = dlg->FraObjShape->BGOuterForm;
        const QRect r = picker->CellRectOf(Id);
        // A failed assertion leaves only Pick, not the calling test, whose own checks on the field
        // then fail as well.
        ASSERT_FALSE(r.isEmpty()) << Id;
        // The cells are drawn by a child widget, so the event goes to the child under the cell's
        // centre, with the position converted to that child's coordinates.
        QWidget* zelle = picker->childAt(r.center());
        ASSERT_NE(zelle, nullptr);
        const QPoint pos = zelle->mapFrom(picker, r.center());
        // Only the press is sent: the picker has to choose on pressing, without waiting for the
        // release.
        QMouseEvent e(QEvent::MouseButtonPress, pos, zelle->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        // sendEvent delivers directly, so the field has its new form when Pick returns.
        QCoreApplication::sendEvent(zelle, &e);
    }
};

} // namespace

TEST_F(ShapeDlgTest, PickerOffersEveryShapeOnceAndLaysTheAlterValuesOut)
{
    TFeldShape* f = Feld(esfRaute);
    dlg->Vorbereiten(f, nullptr, 0);
    ShowActive(dlg.get());
    TShapePicker* picker = dlg->FraObjShape->BGOuterForm;
    // Adding a shape to the picker or removing one means changing this number.
    ASSERT_EQ(picker->Ids().size(), 438u);
    EXPECT_EQ(picker->SelectedId(), int32_t(esfRaute));
    // A shape without alter values: "Anpassungen:" off, its frame hidden.
    EXPECT_FALSE(dlg->FraObjShape->GBOFAnpassungen->Enabled());
    EXPECT_FALSE(dlg->FraObjShape->FraOFShape->isVisible());

    struct Fall {
        int32_t Id;
        std::vector<const char*> Labels;
    };
    // A rounded rectangle has one value per corner and the concave one a value per side, so four
    // inputs are shown first and then two.
    for (const Fall& fall : {Fall{esfRoundRect, {"Oben/links:", "Oben/rechts:", "Unten/rechts:", "Unten/links:"}},
                             Fall{esfRectHKoncav, {"Links:", "Rechts:"}}}) {
        Pick(fall.Id);
        EXPECT_EQ(f->OuterForm(), fall.Id);
        EXPECT_TRUE(dlg->FraObjShape->GBOFAnpassungen->Enabled());
        const std::vector<TFloatInput*> shown = dlg->FraObjShape->FraOFShape->ShownValueInputs();
        ASSERT_EQ(shown.size(), fall.Labels.size()) << fall.Id;
        // Position matters: the first input shown must carry the first label, the corners running
        // clockwise from the upper left.
        for (size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(dlg->FraObjShape->FraOFShape->ValueLabel(shown[i]), QString::fromUtf8(fall.Labels[i]));
    }
    EXPECT_TRUE(dlg->FraDlgButtons->BtnZuweisen->isEnabled());

    // Showing another field only moves the selection.
    const std::vector<int32_t> ids = picker->Ids();
    TFeldShape* zweites = Feld(129);
    dlg->Vorbereiten(zweites, nullptr, 0);
    EXPECT_EQ(picker->Ids(), ids);
    EXPECT_EQ(picker->SelectedId(), 129);
}

TEST_F(ShapeDlgTest, StoredIdsOutsideTheCatalogueChooseNoCell)
{
    for (int32_t id : {440, 1000, 65535}) {
        TFeldShape* f = Feld(esfRoundRect);
        // The id goes straight into the outline, as a stored field may hold it, instead of through
        // SetOuterForm.
        f->OFPolygons()->Clear();
        f->OFPolygons()->Add(id);
        const QByteArray vorher = RecordBytes(f);
        dlg->Vorbereiten(f, nullptr, 0);
        // -1 stands for no selected cell. The record must stay the same too: showing an id the
        // picker cannot offer may not replace it with another.
        EXPECT_EQ(dlg->FraObjShape->BGOuterForm->SelectedId(), -1) << id;
        EXPECT_EQ(RecordBytes(f), vorher) << id;
        // Closes this round without keeping anything before the next field is prepared.
        dlg->Abschluss(mrNo);
    }
}

TEST_F(ShapeDlgTest, SeparateValuesReachTheOutlineAndTheCommonValueStays)
{
    TFeldShape* f = Feld(esfRoundRect);
    TGPExtPolygonInfos* infos = f->OFPolygons()->PolygonInfos();
    infos->SetAltValue(30);
    dlg->Vorbereiten(f, nullptr, 0);
    ShowActive(dlg.get());
    TFraShape* fra = dlg->FraObjShape->FraOFShape;
    EXPECT_TRUE(fra->RBGleicheWerte->isChecked());
    // Switching to separate values only clears the symmetry; the common value of 30 stays where it
    // was.
    fra->RBVerschieden->click();
    EXPECT_FALSE(infos->Symetrisch());
    EXPECT_FLOAT_EQ(infos->AltValue(), 30.0f);
    EXPECT_FALSE(fra->RBGleicheWerte->isChecked());
    // Index 1 is the second input, which ends up in AltValue2.
    Eingeben(fra->FIValue[1], QStringLiteral("45"));
    EXPECT_FLOAT_EQ(infos->AltValue2(), 45.0f);
    // The values survive another shape.
    Pick(esfRectHKoncav);
    // The infos are fetched anew, so the check does not rely on the earlier pointer outliving the
    // change of shape.
    EXPECT_FLOAT_EQ(f->OFPolygons()->PolygonInfos()->AltValue2(), 45.0f);
}

TEST_F(ShapeDlgTest, OutlineEditsAreLiveAndTheProtocolHolds)
{
    TFeldShape* f = Feld(esfRoundRect);
    const QByteArray vorher = RecordBytes(f);
    const float breite = f->OuterFill()->LineWidth();
    dlg->Vorbereiten(f, nullptr, 4);
    ShowActive(dlg.get());
    EXPECT_EQ(RecordBytes(f), vorher);
    EXPECT_FALSE(dlg->FraDlgButtons->BtnZuweisen->isEnabled());
    // The font-effects and outline pages carry no help context of their own.
    EXPECT_EQ(dlg->HelpContext(), 0);
    // Typed 1,5 arrives as 15, ten times the number shown.
    Eingeben(dlg->FraRahmenFuellung->FraRahmen->FIDicke, QStringLiteral("1,5"));
    EXPECT_FLOAT_EQ(f->OuterFill()->LineWidth(), 15.0f);
    EXPECT_TRUE(dlg->FraDlgButtons->BtnZuweisen->isEnabled());

    // Reset puts the whole record back and disables the assign button again, as if nothing had
    // been typed.
    dlg->BtnClick(fdbReset);
    EXPECT_EQ(RecordBytes(f), vorher);
    EXPECT_FALSE(dlg->FraDlgButtons->BtnZuweisen->isEnabled());

    // After the reset the field is unchanged, so a new edit is needed for the confirmation to have
    // something to record.
    Eingeben(dlg->FraRahmenFuellung->FraRahmen->FIDicke, QStringLiteral("2"));
    EXPECT_TRUE(dlg->Abschluss(mrYes));
    // Typing, resetting and typing again still end in a single undo step for the whole session.
    ASSERT_EQ(GlobalUndoRedo->UndoCount(), 1);
    TSelBuffer sel;
    GlobalUndoRedo->UndoStep(sel);
    // The field is looked up again in the list, so the check holds even if undoing put another
    // object in the place of f.
    EXPECT_FLOAT_EQ(static_cast<TFeldShape*>(felder.GetItems(0))->OuterFill()->LineWidth(), breite);
}
