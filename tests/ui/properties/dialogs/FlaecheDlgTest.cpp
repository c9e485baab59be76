// The area dialog: its outline page writes the field at once, cancelling restores, no distance input.
#include "ui/properties/dialogs/FlaecheDlg.h"

#include "FieldDialogFixture.h"
#include "common/StreamBytes.h"

#include "document/fields/FeldFlaeche.h"
#include "ui/controls/panels/KalPanel.h"
#include "ui/properties/frames/FraLageGroesse.h"
#include "ui/properties/frames/FraRahmen.h"

#include <gtest/gtest.h>

namespace {

// Registration sits in the constructor because gtest runs it before SetUp, so the field type is
// known by the time the layout and the dialog are built.
struct FlaecheDlgTest : TFieldDialogFixture<TDlgFeldFlaeche> {
    FlaecheDlgTest() { RegisterFeldFlaeche(); }
};

} // namespace

TEST_F(FlaecheDlgTest, OutlineOffIsLiveAndCancellingANewAreaKeepsNothing)
{
    auto* f = Add(new TFeldFlaeche(layout->GetBereich(0, 0, 0), nullptr, 100, 50));
    f->SetWidth(400);
    f->SetHeight(300);
    f->SetDoOuterFill(true);
    f->SetIstNeu(true);
    // Taken after all setters, so the comparison at the end covers exactly the state handed to the
    // dialog.
    const QByteArray vorher = RecordBytes(f);
    dlg->Vorbereiten(f, nullptr, 2);
    ShowActive(dlg.get());
    EXPECT_FALSE(dlg->FraLageGroesse->PnAbstand->isVisible());
    // Already enabled before any edit, since the field is marked as new.
    EXPECT_TRUE(dlg->FraDlgButtons->BtnZuweisen->isEnabled());
    dlg->FraRahmenFuellung->FraRahmen->CPRahmen->SetChecked(false);
    EXPECT_FALSE(f->DoOuterFill());
    // mrNo has to undo the outline change already written to the field, and must leave no undo
    // step.
    EXPECT_FALSE(dlg->Abschluss(mrNo));
    EXPECT_EQ(RecordBytes(f), vorher);
    EXPECT_EQ(GlobalUndoRedo->UndoCount(), 0);
}
