// The graphic-text field's dialog: its character height typed in millimetres, kept in tenths.
#include "ui/properties/dialogs/GrafikTextDlg.h"

#include "FieldDialogFixture.h"
#include "common/StreamBytes.h"
#include "workspace/dialogs/DialogTestSupport.h"

#include "fields/graphictext/FeldGrafikText.h"
#include "ui/properties/dialogs/DlgButtons.h"
#include "ui/properties/frames/FraObjGrafikText.h"

#include <gtest/gtest.h>

namespace {

struct GrafikTextDlgTest : TFieldDialogFixture<TDlgFeldGrafikText> {
    GrafikTextDlgTest() { RegisterFeldGrafikText(); }
};

} // namespace

TEST_F(GrafikTextDlgTest, AHeightTypedInMillimetresIsKeptInTenthsAndTakenBackOnDiscarding)
{
    auto* f = Add(new TFeldGrafikText(layout->GetBereich(0, 0, 0), nullptr, 100, 50));
    f->SetWidth(400);
    f->SetHeight(200);
    f->SetIstNeu(false);
    const float vorher = f->FontSize();
    // Taken before the dialog sees the field, so the comparison after showing catches even a write
    // that alters a single byte.
    const QByteArray bytes = RecordBytes(f);
    dlg->Vorbereiten(f, nullptr, 0);
    ShowActive(dlg.get());
    EXPECT_EQ(RecordBytes(f), bytes);
    EXPECT_FALSE(dlg->FraDlgButtons->BtnZuweisen->isEnabled());

    // The decimal comma is read as such: 12,5 mm times 10 gives the 125 tenths expected below, and
    // the field has them before anything is confirmed.
    Eingeben(dlg->FraObjGrafikText->FIFontSize, QStringLiteral("12,5"));
    EXPECT_FLOAT_EQ(f->FontSize(), 125.0f);
    EXPECT_TRUE(dlg->FraDlgButtons->BtnZuweisen->isEnabled());

    dlg->Abschluss(mrNo);
    EXPECT_FLOAT_EQ(f->FontSize(), vorher);
    // Discarding takes the live edit back directly and must not leave a step that the user could
    // undo.
    EXPECT_EQ(GlobalUndoRedo->UndoCount(), 0);
}
