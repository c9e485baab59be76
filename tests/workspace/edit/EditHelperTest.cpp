/*
 * Exercises the editing commands on fields placed in one region: aligning, copying, cloning,
 * deleting, selecting and exchanging through the clipboard. AddSelBuffer with true starts a new
 * selection and makes that field the current one, while false adds to it. EditCopy and EditPaste
 * work on the helper's own copies, whereas ClipboardCopy and ClipboardPaste go through a byte
 * stream that may hold anything. The commands leave their undo text and field IDs in the list
 * undo, which the tests read along with the field list, the layer and LayoutModified.
 */
#include "WorkspaceFixture.h"

#include "foundation/settings/ExtClipboard.h"
#include "platform/rtl/Streams.h"

#include <QClipboard>
#include <QMimeData>
#include <QRandomGenerator>

#include <numbers>

namespace {

using EditHelper = WorkspaceFixture;

// Takes the fields in the order of the call, so the result can be compared whatever order they
// were selected in.
std::vector<float> Lefts(std::initializer_list<TFeldBasis*> Felder)
{
    std::vector<float> out;
    for (TFeldBasis* f : Felder)
        out.push_back(f->AlignLeft());
    return out;
}

// An empty result means that the clipboard does not hold this format. The bytes are copied out
// because the stream ends with the function.
QByteArray ClipboardBytes(uint16_t Format)
{
    TMemoryStream stream;
    if (!ExtClipboard()->GetMemoryStream(Format, &stream))
        return {};
    return QByteArray(static_cast<const char*>(stream.Memory()), int(stream.Size()));
}

TEST_F(EditHelper, EqualHorizontalGapsWhateverTheSelectionOrder)
{
    TFeldBasis* a = Flaeche(0, 0);
    TFeldBasis* b = Flaeche(150, 0);
    TFeldBasis* c = Flaeche(700, 0);
    helper->AddSelBuffer(b, true);
    helper->AddSelBuffer(c, false);
    helper->AddSelBuffer(a, false);
    ASSERT_EQ(AktFeld, b);
    // The outer fields keep their places and the middle one moves. As the fields are equally wide,
    // equal gaps put its left edge halfway between 0 and 700, at 350. The current field b is the
    // one that moves, so being current does not pin it.
    helper->GruppeHSame();
    EXPECT_EQ(Lefts({a, b, c}), (std::vector<float>{0, 350, 700}));
    ASSERT_EQ(undo.size(), 1u);
    EXPECT_EQ(undo[0].Text, "Gleicher horiz. Abstand");
    EXPECT_EQ(undo[0].IDs.size(), 3u);
    EXPECT_TRUE(LayoutModified);
}

TEST_F(EditHelper, AlignmentToTheCurrentFieldAndCentringInTheRegion)
{
    TFeldBasis* a = Flaeche(300, 0);
    TFeldBasis* b = Flaeche(100, 120);
    TFeldBasis* c = Flaeche(500, 240, 200, 50);
    helper->AddSelBuffer(a, true);
    helper->AddSelBuffer(b, false);
    helper->AddSelBuffer(c, false);
    // The left edge of the current field a, 300, becomes the edge of the others.
    helper->GruppeHLeft();
    EXPECT_EQ(Lefts({a, b, c}), (std::vector<float>{300, 300, 300}));
    helper->GruppeHCentered();
    const TGPRectF inner = bereich->InnerRect();
    const float middle = inner.X + inner.Width / 2;
    // The group is centred as one block. All left edges are equal and c is the widest with 200, so
    // the span from a's left edge to c's right edge is the whole width of the block.
    EXPECT_FLOAT_EQ(a->AlignLeft() + (c->AlignRight() - a->AlignLeft()) / 2, middle);
}

TEST_F(EditHelper, CopyPastesAtTheOriginalPlaceAndTwiceGivesNewIDs)
{
    TFeldBasis* a = Flaeche(120, 80);
    helper->AddSelBuffer(a, true);
    helper->EditCopy();
    helper->EditPaste(nullptr);
    TFeldBasis* erste = AktFeld;
    ASSERT_NE(erste, a);
    // Mended: the copy used to lie one tenth of a millimetre up and left of the original.
    EXPECT_FLOAT_EQ(erste->PosX(), 120);
    EXPECT_FLOAT_EQ(erste->PosY(), 80);
    helper->EditPaste(bereich);
    TFeldBasis* zweite = AktFeld;
    // The second paste lands 20 units further right, 120 + 20, so the new copy does not hide the
    // first one.
    EXPECT_FLOAT_EQ(zweite->PosX(), 140);
    EXPECT_NE(erste->ID(), zweite->ID());
    EXPECT_NE(zweite->ID(), a->ID());
    EXPECT_EQ(felder.Count(), 3);
    // Two entries for two pastes: copying changes nothing in the document and records no undo
    // step.
    ASSERT_EQ(undo.size(), 2u);
    EXPECT_EQ(undo[1].Text, "einfügen");
}

TEST_F(EditHelper, DuplicateAndCloneMarkTheDocumentModified)
{
    TFeldBasis* a = Flaeche(0, 0, 200, 100);
    helper->AddSelBuffer(a, true);
    helper->EditDuplicate();
    EXPECT_TRUE(LayoutModified);
    EXPECT_FLOAT_EQ(AktFeld->PosX(), 20);
    // Reset, so that the check after cloning cannot pass on the flag the duplicate has set.
    LayoutModified = false;
    // The duplicate at 20 has become the current field. Selecting a again makes the clones count
    // from 0.
    helper->AddSelBuffer(a, true);
    // The region is 1000 wide: copies at 220 and 440 fit, one at 660 would end at 880 + 220 >= 1000.
    int32_t kopiert = 0;
    EXPECT_TRUE(helper->EditClone(5, 20, true, kopiert));
    // Five copies were asked for and three are made. Width 200 plus gap 20 gives a step of 220, so
    // they stand at 220, 440 and 660, the last ending at 860. A fourth at 880 would end at 1080,
    // beyond the region's 1000.
    EXPECT_EQ(kopiert, 3);
    EXPECT_TRUE(LayoutModified);
    EXPECT_EQ(undo.back().Text, "klonen");
    EXPECT_EQ(undo.back().IDs.size(), 3u);
}

TEST_F(EditHelper, CutAndDeleteRecordBeforeTheyChange)
{
    TFeldBasis* a = Flaeche(0, 0);
    TFeldBasis* b = Flaeche(200, 0);
    // Read while the field is certainly still there, as the pointer is not used again after the
    // cut.
    const int32_t idA = a->ID();
    helper->AddSelBuffer(a, true);
    helper->EditCut();
    EXPECT_EQ(felder.Count(), 1);
    EXPECT_EQ(helper->CopyCount(), 1);
    EXPECT_EQ(AktFeld, nullptr);
    helper->AddSelBuffer(b, true);
    helper->EditDelete();
    EXPECT_EQ(felder.Count(), 0);
    ASSERT_EQ(undo.size(), 2u);
    EXPECT_EQ(undo[0].Text, "ausschneiden");
    // The entry holds the ID of the field that has just left the list, so it must have been taken
    // before the removal.
    EXPECT_EQ(undo[0].IDs, std::vector<int32_t>{idA});
    EXPECT_EQ(undo[1].Text, "löschen");
}

TEST_F(EditHelper, SelectionStaysOnOnePageAndClearingDeselectsAll)
{
    TFeldBasis* a = Flaeche(0, 0);
    TFeldBasis* b = Flaeche(200, 0);
    helper->AddSelBuffer(a, true);
    helper->AddSelBuffer(b, false);
    // Adding a field that is already selected neither removes it nor enters it twice, and the
    // order stays as it was.
    helper->AddSelBuffer(a, false);
    EXPECT_EQ(helper->SelBuffer(), (std::vector<TFeldBasis*>{a, b}));
    EXPECT_EQ(helper->AnzahlObjekte(), "~2~ Objekte");
    helper->ClearSelBuffer();
    EXPECT_EQ(helper->SelCount(), 0);
    EXPECT_FALSE(a->Selected());
    EXPECT_FALSE(b->Selected());
    EXPECT_EQ(AktFeld, nullptr);
}

// ---------------------------------------------------------------- clipboard

TEST_F(EditHelper, ClipboardCarriesTypeCodesAndClosingFalse)
{
    TFeldBasis* a = Flaeche(0, 0);
    helper->AddSelBuffer(a, true);
    helper->ClipboardCopy(TGAFieldClipboardFormat());
    const QByteArray bytes = ClipboardBytes(VXMFieldClipboardFormat());
    ASSERT_GE(bytes.size(), 7);
    // The first byte, 09, is the True that announces a field record, and the last one, 08, is the
    // False that ends the list. A reader goes on taking records until it meets that False.
    EXPECT_EQ(bytes.left(6), QByteArray::fromHex("090404FF0000"));
    EXPECT_EQ(bytes.right(1), QByteArray::fromHex("08"));
    // The copy was asked for under this format but is stored under the other one, so nothing may
    // be found here.
    EXPECT_TRUE(ClipboardBytes(TGAFieldClipboardFormat()).isEmpty());

    a->SetFeldType(ftObjekt);
    helper->ClipboardCopy(TGAFieldClipboardFormat());
    // A field of this type is left out of the copy. What remains is an empty list, the closing
    // False alone.
    EXPECT_EQ(ClipboardBytes(VXMFieldClipboardFormat()), QByteArray::fromHex("08"));
    a->SetFeldType(ftFlaeche);
}

TEST_F(EditHelper, PastingTwiceGivesNewFieldsAtTheStoredPlace)
{
    TFeldBasis* a = Flaeche(250, 60);
    helper->AddSelBuffer(a, true);
    helper->ClipboardCopy(TGAFieldClipboardFormat());
    ASSERT_TRUE(felder.ClipboardPaste(bereich));
    TFeldBasis* erste = AktFeld;
    ASSERT_TRUE(felder.ClipboardPaste(bereich));
    TFeldBasis* zweite = AktFeld;
    EXPECT_NE(erste, a);
    EXPECT_NE(erste->ID(), a->ID());
    EXPECT_NE(zweite->ID(), erste->ID());
    // Unlike EditPaste, the clipboard does not shift its copies: both land on the stored place and
    // differ in their IDs.
    EXPECT_FLOAT_EQ(zweite->PosX(), 250);
    EXPECT_EQ(felder.Count(), 3);
    EXPECT_EQ(undo.back().Text, "aus Zwischenablage einfügen");
}

TEST_F(EditHelper, DamagedClipboardPastesNothingAndNoneIsNoPaste)
{
    ExtClipboard()->Clear();
    // An empty clipboard is reported by the return value. The exception further down is kept for
    // data that are there but cannot be read.
    EXPECT_FALSE(felder.ClipboardPaste(bereich));
    TFeldBasis* a = Flaeche(0, 0);
    helper->AddSelBuffer(a, true);
    helper->ClipboardCopy(TGAFieldClipboardFormat());
    // The first record whole, the second cut short.
    const QByteArray one = ClipboardBytes(VXMFieldClipboardFormat());
    // Leaving out the last byte takes away the closing False, so the reader runs on into the
    // second record and breaks off there after 12 bytes.
    QByteArray damaged = one.left(one.size() - 1) + one.left(12);
    TMemoryStream stream;
    stream.WriteBytes(damaged);
    ExtClipboard()->SetMemoryStream(VXMFieldClipboardFormat(), &stream);
    undo.clear();
    EXPECT_THROW(felder.ClipboardPaste(bereich), EZwischenablageBeschaedigt);
    // The first record was readable, yet neither the list nor the layer keeps its field: a paste
    // succeeds as a whole or changes nothing.
    EXPECT_EQ(felder.Count(), 1);
    EXPECT_EQ(AktLayer()->Count(), 1);
    EXPECT_TRUE(undo.empty());
}

// Random bytes in the program's own field formats are damaged data, not a fault of the program: the paste
// is refused with the plain sentence (no "Schwerer Programm-Fehler", no advice to quit) and pastes nothing,
// whatever the reader stumbled on (a wrong property value, a cut-off record, an unknown kind).
TEST_F(EditHelper, RandomBytesInTheFieldFormatAreRefusedAsDamagedAndPasteNothing)
{
    (void)Flaeche(0, 0);
    // The fixed seed gives the same bytes in each run, so a failing round can be repeated by its
    // number.
    QRandomGenerator random(124);
    for (int runde = 0; runde < 200; ++runde) {
        SCOPED_TRACE(runde);
        // The upper bound is exclusive, so the length lies between 1 and 399 and the first byte
        // can be set without a check.
        QByteArray bytes(random.bounded(1, 400), Qt::Uninitialized);
        for (char& c : bytes)
            c = char(random.bounded(256));
        // A leading True makes the reader take a field record, as the data of a real copy begin.
        bytes[0] = char(0x09);
        TMemoryStream stream;
        stream.WriteBytes(bytes);
        const uint16_t format = runde % 2 ? VXMFieldClipboardFormat() : TGAFieldClipboardFormat();
        ExtClipboard()->Clear();
        ExtClipboard()->SetMemoryStream(format, &stream);
        undo.clear();
        try {
            // Bytes that happen to be a whole record paste it: the document is no longer the one compared.
            if (felder.ClipboardPaste(bereich))
                break;
        } catch (const EZwischenablageBeschaedigt& e) {
            EXPECT_EQ(e.Message(), "Die Daten in der Zwischenablage sind beschädigt und wurden nicht eingefügt.");
        } catch (const std::exception& e) {
            // Reports the failure without leaving the loop, so the remaining rounds still run and
            // show their own results.
            ADD_FAILURE() << "raised other than as damaged data: " << e.what();
        }
        EXPECT_EQ(felder.Count(), 1);
        EXPECT_EQ(AktLayer()->Count(), 1);
        EXPECT_TRUE(undo.empty());
    }
}

TEST_F(EditHelper, PastedGroupTakesCopiesOfItsMembersNeverTheOriginals)
{
    TFeldBasis* a = Flaeche(0, 0);
    TFeldBasis* b = Flaeche(200, 0);
    helper->AddSelBuffer(a, true);
    helper->AddSelBuffer(b, false);
    TFeldGruppe* gruppe = helper->CreateGruppe();
    // CreateGruppe only returns the group. The caller has to enter it in the field list and the
    // layer before it can be selected and copied like any other field.
    felder.Add(gruppe);
    AktLayer()->AddFeld(gruppe);
    helper->AddSelBuffer(gruppe, true);
    helper->ClipboardCopy(TGAFieldClipboardFormat());
    ASSERT_TRUE(felder.ClipboardPaste(bereich));
    auto* kopie = dynamic_cast<TFeldGruppe*>(AktFeld);
    ASSERT_NE(kopie, nullptr);
    ASSERT_EQ(kopie->Count(), 2);
    for (TFeldBasis* member : kopie->Felder()) {
        EXPECT_NE(member, a);
        EXPECT_NE(member, b);
        EXPECT_EQ(member->Gruppe(), kopie);
    }
    // Had the paste resolved the members to the existing fields, a would now belong to the copy.
    EXPECT_EQ(a->Gruppe(), gruppe);
}

} // namespace
