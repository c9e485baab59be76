// The shadow and snap-point frames: what they write into the field and when they report.
#include "ui/properties/frames/FraEinrastpunkt.h"
#include "ui/properties/frames/FraSchatten.h"

#include "workspace/TestSeitenLayout.h"
#include "workspace/dialogs/DialogTestSupport.h"

#include "document/fields/FeldFlaeche.h"
#include "fields/graphic/FeldSchatten.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/KalPanel.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Sends press and release straight to the widget, 6 pixels from its left edge at half height. The
// release carries no held button, as Qt reports the state after the event.
void KlickLinks(QWidget* W)
{
    const QPoint pos(6, W->height() / 2);
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(t, pos, W->mapToGlobal(pos), Qt::LeftButton,
                      t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(W, &e);
    }
}

// Answers the next message of the program with its first button; Zeilen gets its lines.
void Bestaetige(QStringList* Zeilen)
{
    // Must be queued before the action that opens the message: that call blocks in the message's
    // own event loop, and the timer fires inside it. The list has to live until then. If no such
    // window is active, it stays empty.
    QTimer::singleShot(0, [Zeilen] {
        auto* w = dynamic_cast<TExtDlgWindow*>(QApplication::activeModalWidget());
        if (!w)
            return;
        *Zeilen << w->InfoText();
        w->close();
    });
}

TEST(FraSchatten, KindEnablesItsGroupAndWidthIsStoredInTenths)
{
    TFeldSchatten schatten;
    TFraSchatten fra;
    int meldungen = 0;
    fra.OnChange = [&](TObject*) { ++meldungen; };
    fra.SetInfos(&schatten);
    ShowActive(&fra);
    EXPECT_EQ(meldungen, 0);
    // No effect: everything but the kind is off.
    EXPECT_FALSE(fra.GBSchattenArt->Enabled());
    EXPECT_TRUE(fra.CBSchattenArt->isEnabled());
    // The kind is set in code and the selection handler then called by hand, in place of a user's
    // choice from the list.
    fra.CBSchattenArt->SetData(saSchatten);
    fra.CBSchattenArt->OnSelect(fra.CBSchattenArt);
    EXPECT_EQ(schatten.Art(), saSchatten);
    EXPECT_TRUE(fra.GBSchattenArt->Enabled());
    EXPECT_TRUE(fra.GBSchatten->Enabled());
    EXPECT_FALSE(fra.GBGluehen->Enabled());
    EXPECT_EQ(meldungen, 1);

    // 2,5 mm is stored as 25 tenths.
    Eingeben(fra.FIBreite, QStringLiteral("2,5"));
    EXPECT_FLOAT_EQ(schatten.Breite(), 25);
    // A lower bound, because the test does not fix how many reports typing and leaving the input
    // make.
    EXPECT_GE(meldungen, 2);
    // Outside 0.2 … 50 mm the range message shows and the value stays.
    QStringList zeilen;
    Bestaetige(&zeilen);
    // 60 mm would be 600 tenths; it is refused, so the 25 from the valid entry remains.
    Eingeben(fra.FIBreite, QStringLiteral("60"));
    EXPECT_FLOAT_EQ(schatten.Breite(), 25);
    EXPECT_TRUE(zeilen.join(u' ').contains(QStringLiteral("zwischen 0,2 und 50,0 liegen!"))) << zeilen.join(u'|').toStdString();

    KlickLinks(fra.BtnSchattenOL);
    EXPECT_EQ(schatten.Richtung(), sdTopLeft);
    EXPECT_TRUE(fra.BtnSchattenOL->Down());
}

TEST(FraEinrastpunkt, ShowsWithoutReportAndStoresTheChosenPoint)
{
    TSeitenLayout layout(1);
    TFeldFlaeche feld(layout.GetBereich(0, 0, 0), nullptr, 0, 0);
    // Set before the frame gets the field, so the checked button below must come from the field
    // and not from a default of the frame.
    feld.SetSnapHPos(shpCenter);
    TFraEinrastpunkt fra;
    int meldungen = 0;
    fra.OnChanged = [&](TObject*) { ++meldungen; };
    fra.SetFeld(&feld);
    ShowActive(&fra);
    // The buttons are indexed from left to right and from top to bottom: 1 is the horizontal
    // centre, 2 is right or bottom.
    EXPECT_TRUE(fra.RBHorz[1]->Checked());
    EXPECT_TRUE(fra.RBVert[0]->Checked());
    EXPECT_EQ(meldungen, 0);
    KlickLinks(fra.RBHorz[2]);
    KlickLinks(fra.RBVert[2]);
    EXPECT_EQ(feld.SnapHPos(), shpRight);
    EXPECT_EQ(feld.SnapVPos(), svpBottom);
    // One report for each of the two clicks.
    EXPECT_EQ(meldungen, 2);
    // The cross sits on the silver rectangle's corner 10 pixels inside the picture.
    EXPECT_EQ(SnapCrossPos(QRect(0, 0, 80, 60), 2, 2), QPoint(70, 50));
    // Column 0 gives x = 10 and the middle row y = 60 / 2 = 30; above, column and row 2 give 80 −
    // 10 = 70 and 60 − 10 = 50.
    EXPECT_EQ(SnapCrossPos(QRect(0, 0, 80, 60), 0, 1), QPoint(10, 30));
}

} // namespace
