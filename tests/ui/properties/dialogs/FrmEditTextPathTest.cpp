/*
 * Checks that the first entry of the text path list carries a real point count, the default one
 * before a text is loaded and the curve's own after ShowForm.
 */
#include "ui/properties/dialogs/FrmEditTextPath.h"

#include "text/effects/TextInfo.h"
#include "text/effects/TextPfadCaptions.h"

#include <QComboBox>

#include <gtest/gtest.h>

TEST(FrmEditTextPath, TheFreeCurveEntryNamesItsNumberOfPointsBeforeAndWhileEditing)
{
    TFrmEditTextPath frm;
    QComboBox* typen = frm.CBTextPfadTyp();
    ASSERT_GT(typen->count(), 0);
    for (int i = 0; i < typen->count(); ++i)
        EXPECT_FALSE(typen->itemText(i).contains(u'%')) << typen->itemText(i).toStdString();
    EXPECT_EQ(typen->itemText(0),
              QStringLiteral("Eine Kurve mit %1 Verlaufspunkten").arg(DefaultCurvePointCount()));

    TTextInfo info;
    // Seven points, evenly spaced from x = 0 to x = 1 at half height; the entry must take its
    // number from this array.
    TPointFDynArray punkte(7);
    for (size_t i = 0; i < punkte.size(); ++i)
        punkte[i] = TGPPointF(float(i) / 6, 0.5f);
    info.SetCurvePts(punkte);
    frm.ShowForm(&info, nullptr);
    EXPECT_EQ(typen->itemText(0), QStringLiteral("Eine Kurve mit 7 Verlaufspunkten"));
    frm.hide();
}
