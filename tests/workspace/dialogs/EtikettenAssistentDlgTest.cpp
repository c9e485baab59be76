#include "workspace/dialogs/EtikettenAssistentDlg.h"

#include "DialogTestSupport.h"
#include "platform/vcl/VclTypes.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "workspace/dialogs/BlattVorschau.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEtikettenBlatt* Blatt(int spalten, int reihen, float breite, TEtikettenTyp typ = etRechteck1)
{
    auto* b = new TEtikettenBlatt();
    b->SetEtikettenTyp(typ);
    b->Etikett1()->SetSpalten(spalten);
    b->Etikett1()->SetReihen(reihen);
    b->Etikett1()->SetBreite(breite);
    EtikettenPool()->AddEtikett(b, true);
    return b;
}

// A click of the mouse on a row of the list.
void Klick(TMyListBox* List, int Index)
{
    const QPoint p = List->visualItemRect(List->item(Index)).center();
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(t, p, List->viewport()->mapToGlobal(p), Qt::LeftButton,
                      t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(List->viewport(), &e);
    }
}

} // namespace

struct EtikettenAssistentDlgTest : ::testing::Test {
    TPoolScope pool;
    TDlgEtiAssistent dlg;
    void SetUp() override { ShowActive(&dlg); }
};

TEST_F(EtikettenAssistentDlgTest, AGivenSheetIsFoundAgainThroughAllSteps)
{
    Blatt(2, 7, 1050);
    TEtikettenBlatt* gesucht = Blatt(3, 8, 700);
    Blatt(3, 8, 640);
    dlg.Start(gesucht);
    EXPECT_EQ(dlg.Status(), TDlgEtiAssistent::sFormat);
    EXPECT_TRUE(dlg.RBDINA4->Checked());
    EXPECT_FALSE(dlg.RBFrei->Enabled()); // no free formats in the pool
    EXPECT_FALSE(dlg.BtnZurueck->Enabled());
    for (int i = 0; i < 3; ++i)
        dlg.BtnWeiter->click();
    EXPECT_EQ(dlg.Status(), TDlgEtiAssistent::sEtiMasse);
    EXPECT_EQ(dlg.BtnWeiter->Caption(), "&Verwenden");
    EXPECT_EQ(dlg.LBEtikettenMasse->Count(), 2);
    EXPECT_EQ(dlg.Blatt(), gesucht);
    dlg.BtnWeiter->click();
    EXPECT_EQ(dlg.result(), mrYes);
    EXPECT_EQ(dlg.Ergebnis(dlg.result(), nullptr), gesucht);
}

TEST_F(EtikettenAssistentDlgTest, StepsNarrowThePoolDownAndBack)
{
    Blatt(2, 7, 1050);
    Blatt(3, 8, 700);
    Blatt(3, 10, 700);
    dlg.Start(nullptr);
    dlg.BtnWeiter->click();
    // One shape in the pool: it arrives selected and "Weiter" can be used.
    ASSERT_EQ(dlg.LBEtikettenTypen->Count(), 1);
    EXPECT_EQ(dlg.LBEtikettenTypen->ItemIndex(), 0);
    EXPECT_TRUE(dlg.BtnWeiter->Enabled());
    dlg.BtnWeiter->click();
    EXPECT_EQ(dlg.LBSpalten->Count(), 2);
    EXPECT_FALSE(dlg.BtnWeiter->Enabled());
    Klick(dlg.LBSpalten, 1);
    EXPECT_EQ(dlg.LBReihen->Count(), 2); // 8 and 10 rows fit 3 columns: no row is chosen for the user
    EXPECT_EQ(dlg.LBReihen->ItemIndex(), -1);
    Klick(dlg.LBSpalten, 0);
    EXPECT_EQ(dlg.LBReihen->ItemIndex(), 0); // the one row count of 2 columns
    EXPECT_TRUE(dlg.BtnWeiter->Enabled());
    dlg.BtnZurueck->click();
    EXPECT_EQ(dlg.Status(), TDlgEtiAssistent::sEtiTyp);
}

// "&Neues Layout" builds a new sheet from the choices so far.
TEST_F(EtikettenAssistentDlgTest, NewLayoutBuildsASheetFromTheChoices)
{
    Blatt(2, 7, 1050);
    dlg.Start(nullptr);
    dlg.RBDINA5->click();
    dlg.RBDINA4->click();
    dlg.CBAusrichtung->SetItemIndex(1);
    dlg.CBAusrichtung->OnSelect(dlg.CBAusrichtung);
    EXPECT_EQ(dlg.Preview->UserWidth(), 297);
    EXPECT_EQ(dlg.Preview->UserHeight(), 210);
    dlg.BtnNeuesLayout->click();
    EXPECT_EQ(dlg.result(), mrOk);
    std::unique_ptr<TEtikettenBlatt> neu(dlg.Ergebnis(dlg.result(), nullptr));
    ASSERT_NE(neu, nullptr);
    EXPECT_EQ(neu->BlattFormat(), bfDIN_A4);
    EXPECT_EQ(neu->Ausrichtung(), ba_Quer);
    EXPECT_FALSE(neu->StdEtikett());
    EXPECT_EQ(EtikettenPool()->FindBlatt(neu.get()), nullptr);

    dlg.Start(nullptr);
    ShowActive(&dlg);
    dlg.RBEndlos->click();
    EXPECT_FALSE(dlg.CBAusrichtung->Enabled());
    EXPECT_EQ(dlg.AuswInfo()->Ausrichtung(), ba_Hoch);
}

// Every run has a window of its own: the parent of an earlier run (a sheet dialog lives only for its
// own run) may be gone, and a later run must neither use its window nor lose the choice.
TEST(EtikettenAssistentRunTest, RunsAfterTheFirstParentIsGone)
{
    TPoolScope pool;
    auto* gesucht = new TEtikettenBlatt();
    gesucht->Etikett1()->SetSpalten(3);
    EtikettenPool()->AddEtikett(gesucht, true);
    for (int lauf = 0; lauf < 3; ++lauf) {
        SCOPED_TRACE(lauf);
        auto eltern = std::make_unique<QWidget>();
        ShowActive(eltern.get());
        QTimer::singleShot(0, [] {
            auto* d = dynamic_cast<TDlgEtiAssistent*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            for (int schritt = 0; schritt < 3 && d->Status() != TDlgEtiAssistent::sEtiMasse; ++schritt)
                d->BtnWeiter->click();
            d->BtnWeiter->click(); // "Verwenden"
        });
        TEtikettenBlatt* blatt = lauf == 0 ? nullptr : gesucht;
        EXPECT_EQ(TDlgEtiAssistent::Execute(blatt, eltern.get()), mrYes);
        EXPECT_EQ(blatt, gesucht);
    }
}
