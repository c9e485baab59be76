// The field kinds' descriptions: a type's factory and tool land in its description, a cleared dialog
// counts as none, and the picture kinds are found by the pictures they take.
#include "document/fields/FeldFlaeche.h"
#include "document/fields/FeldGrafik.h"
#include "document/fields/FieldKinds.h"

#include <gtest/gtest.h>

TEST(FieldKinds, ATypesFactoryToolAndPictureServicesAreOneDescription)
{
    RegisterFeldGrafik();
    const TFieldKind* kind = FindFieldKind(ftGrafik);
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->Type, ftGrafik);
    EXPECT_EQ(FindFeldKlasse(ftGrafik), &kind->Klasse);
    EXPECT_EQ(FieldKindOfTool(QStringLiteral("AcFelderGrafik")), kind);
    EXPECT_EQ(PictureFieldKind(true), kind) << "graphic fields take the dropped metafiles";
    EXPECT_NE(PictureFieldKind(false), kind);
    EXPECT_EQ(FindFieldKind(TFeldType(FeldTypeCount)), nullptr);
}

TEST(FieldKinds, AClearedDialogIsNoDialog)
{
    RegisterFieldDialog(ftFlaeche, [](TFeldBasis*, TPreview*, int32_t) { return true; });
    ASSERT_NE(FindFieldDialog(ftFlaeche), nullptr);
    // An empty dialog handed out would throw when the field is double-clicked.
    RegisterFieldDialog(ftFlaeche, nullptr);
    EXPECT_EQ(FindFieldDialog(ftFlaeche), nullptr);
    // Types out of range share a description that no lookup hands out.
    DescribeFieldKind(TFeldType(FeldTypeCount)).ToolAction = QStringLiteral("AcAusserhalb");
    EXPECT_EQ(FieldKindOfTool(QStringLiteral("AcAusserhalb")), nullptr);
}
