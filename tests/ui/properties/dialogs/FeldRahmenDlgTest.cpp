// The decorative frame dialog: its pages, help that follows the border kind, a field shown without a
// byte changed, the distance caption, and discarding a change of the border kind.
#include "ui/properties/dialogs/FeldRahmenDlg.h"

#include "FieldDialogFixture.h"
#include "common/StreamBytes.h"
#include "workspace/dialogs/DialogTestSupport.h"

#include "fields/graphic/FeldRahmen.h"
#include "fields/graphic/frames/RahmenInfos.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/properties/frames/FraLageGroesse.h"
#include "ui/properties/frames/FraObjRahmen.h"
#include "workspace/undo/UndoRedoStuff.h"

#include <QLabel>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

struct FeldRahmenDlgTest : TFieldDialogFixture<TDlgFeldRahmen> {
    FeldRahmenDlgTest() { RegisterFeldRahmen(); }
    // Gives a 500 by 350 frame whose border settings are left as the constructor makes them; a
    // test that needs others sets them before it takes its snapshot.
    TFeldRahmen* Feld(bool Neu)
    {
        auto* f = new TFeldRahmen(layout->GetBereich(0, 0, 0), nullptr, 100, 50);
        f->SetWidth(500);
        f->SetHeight(350);
        f->SetIstNeu(Neu);
        return Add(f);
    }
};

} // namespace

TEST_F(FeldRahmenDlgTest, ANewFieldOpensOnItsBorderWithHelpFollowingTheKind)
{
    TFeldRahmen* f = Feld(true);
    // The pattern name, by its own wording, is one the library lacks. Because it is set before the
    // snapshot, the byte comparison also proves that opening the dialog keeps such a name.
    f->SetRMusterName(QStringLiteral("fehlt in der Bibliothek"));
    const QByteArray vorher = RecordBytes(f);
    dlg->Vorbereiten(f, nullptr, -1);
    ShowActive(dlg.get());
    EXPECT_EQ(RecordBytes(f), vorher) << "showing a field writes nothing";
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Eigenschaften des Rahmen-Objektes:"));
    ASSERT_EQ(dlg->PageControl1->PageCount(), 4);
    EXPECT_EQ(dlg->PageControl1->currentWidget(), dlg->TSRahmenInfos);
    EXPECT_TRUE(dlg->FraDlgButtons->BtnUebernehmen->isEnabled());
    QMenu menu;
    menu.addAction(QStringLiteral("Eigenschaften"));
    dlg->FillOwnPageMenu(&menu);
    // One entry was there before and four pages are added, so there are five, and index 2 is the
    // second page.
    ASSERT_EQ(menu.actions().size(), 5);
    EXPECT_EQ(menu.actions()[2]->text(), QStringLiteral("&2 Füllung des inneren Bereiches"));

    // The tabs of the inner page control are themselves the choice of border kind: bringing one to
    // the front writes the kind into the field, and the dialog's help number follows.
    dlg->FraObjRahmen->PCRahmen->setCurrentWidget(dlg->FraObjRahmen->TSRaMuster);
    EXPECT_EQ(f->RahmenType(), rtMuster);
    EXPECT_EQ(dlg->HelpContext(), 180);
    EXPECT_TRUE(dlg->Abschluss(mrYes));
    ASSERT_EQ(GlobalUndoRedo->UndoCount(), 1);
    EXPECT_TRUE(GlobalUndoRedo->GetUndoText().endsWith(QStringLiteral("neu")));
}

TEST_F(FeldRahmenDlgTest, DiscardingAfterSwitchingLinesToSymbolsRestoresTheLineBorder)
{
    TFeldRahmen* f = Feld(false);
    // A line colour is set before the snapshot so that the line border carries data of its own.
    // Discarding must then bring back this colour too, not just the kind.
    f->LinienInfos()->GetLinie(1)->SetLinienFarbe(0xFF00AA00);
    const QByteArray vorher = RecordBytes(f);
    dlg->Vorbereiten(f, nullptr, 0);
    ShowActive(dlg.get());
    EXPECT_FALSE(dlg->FraDlgButtons->BtnZuweisen->isEnabled());
    TFraObjRahmen* fra = dlg->FraObjRahmen;
    // The kind is chosen in two levels, first the symbol tab and then the shape tab inside it.
    // They set RahmenType and SymbolArt, and the checkbox adds a further change on that page.
    fra->PCRahmen->setCurrentWidget(fra->TSSymbol);
    fra->PCSymbole->setCurrentWidget(fra->TSShape);
    fra->CBSRSpiegeln->SetChecked(false);
    EXPECT_EQ(f->RahmenType(), rtSymbol);
    EXPECT_EQ(f->SymbolArt(), rsaShape);
    EXPECT_TRUE(dlg->FraDlgButtons->BtnZuweisen->isEnabled());
    // Nothing was applied in between, so discarding returns to the bytes from before opening and
    // leaves the undo list empty.
    EXPECT_FALSE(dlg->Abschluss(mrNo));
    EXPECT_EQ(RecordBytes(f), vorher);
    EXPECT_EQ(GlobalUndoRedo->UndoCount(), 0);
}

TEST_F(FeldRahmenDlgTest, TheDistanceCarriesTheFrameCaptionAndWritesTheField)
{
    TFeldRahmen* f = Feld(false);
    dlg->Vorbereiten(f, nullptr, 2);
    ShowActive(dlg.get());
    EXPECT_EQ(dlg->PageControl1->currentWidget(), dlg->TSLageGroesse);
    bool caption = false;
    // The caption is searched for among all labels below the frame, at any depth; once one
    // matches, the flag stays true.
    for (QLabel* l : dlg->FraLageGroesse->findChildren<QLabel*>())
        caption = caption || l->text() == QStringLiteral("Abstand des Rahmens zum Rand:");
    EXPECT_TRUE(caption);
    // The handler is called directly with 30, as if the distance had been edited, so this covers
    // the way from the frame to the field and the apply button, not the typing.
    dlg->FraLageGroesse->OnAbstandChanged(dlg->FraLageGroesse, 30.0f);
    EXPECT_FLOAT_EQ(f->Abstand(), 30.0f);
    EXPECT_TRUE(dlg->FraDlgButtons->BtnZuweisen->isEnabled());
}
