// The frames of a decorative frame: the line list and the outline form, the inside with its picture,
// and the border pages with their reports, symbol editors and pattern strips.
#include "ui/properties/frames/FraObjRahmen.h"

#include "fields/graphic/FeldRahmen.h"
#include "fields/graphic/frames/RahmenInfos.h"
#include "pictures/ImageInfos.h"
#include "platform/gdi/WinTypes.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/PaintBox.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/grid/InputStuff.h"
#include "ui/controls/panels/KalPanel.h"
#include "ui/properties/frames/FraInnereFuellung.h"
#include "ui/properties/frames/FraPolygon.h"
#include "ui/properties/frames/FraRahmenLinien.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A frame of three lines on a field without a region; Frame is what the test binds.
struct RahmenFrames : ::testing::Test {
    // Parent of the frames that the tests create with new, and it deletes them. It is declared
    // before feld and so destroyed after it, which means a frame must not read its field while
    // being destroyed.
    std::unique_ptr<QWidget> owner = std::make_unique<QWidget>();
    TFeldRahmen feld{nullptr, nullptr, 0.0f, 0.0f};
    int32_t meldungen = 0;
    // The sender of the latest report, which tells a report by an inner frame from one by the
    // frame around it.
    TObject* absender = nullptr;
    TNotifyEvent zaehler = [this](TObject* Sender) {
        ++meldungen;
        absender = Sender;
    };
};

// Paints one line-colour cell on a white ground and returns the picture. Text receives the words
// the cell is to show beside the sample.
QImage Zelle(ARGB Farbe, QString& Text)
{
    QImage img(80, 20, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    Text = DrawLinienFarbe(p, TRect{0, 0, 80, 20}, Farbe);
    return img;
}

} // namespace

// Runs the line list through its buttons and its grid, from an empty list to two lines. The
// reports are counted along the way, and one line's colour is used to follow it when it moves.
TEST_F(RahmenFrames, TheLineListAddsCopiesRemovesAndReportsToAHandlerAssignedAfterCreation)
{
    TRahmenInfos infos(ftRechteck);
    auto* fra = new TFraRahmenLinien(owner.get());
    // Handed on whenever assigned: the line list made with the frame reports too.
    fra->AssignChangeHandler(zaehler);
    fra->SetInfos(&infos);
    TFraLinien* liste = fra->FraLinien;

    // No line, so no row current: the new line is the plain default.
    liste->BtnHinzufuegen->click();
    ASSERT_EQ(infos.Count(), 1);
    const TRLinienInfo* l = infos.GetLinie(0);
    // The defaults are in tenths of a millimetre: thickness 2 is 0.2 mm, distance 4 is 0.4 mm and
    // the third value, 20, is 2 mm.
    EXPECT_EQ(l->Farbe(), 0xFF000000u);
    EXPECT_FLOAT_EQ(l->Dicke(), 2.0f);
    EXPECT_FLOAT_EQ(l->Abstand(), 4.0f);
    EXPECT_FLOAT_EQ(l->Delta(), 20.0f);
    EXPECT_EQ(l->Typ(), rletEckig);
    EXPECT_EQ(meldungen, 1);
    // The sender is the inner list, although the handler was assigned to the frame around it.
    EXPECT_EQ(absender, liste);
    // The last line cannot go.
    EXPECT_FALSE(liste->BtnEntfernen->isEnabled());
    // Qt ignores click() on a disabled button, so the count stays at 1.
    liste->BtnEntfernen->click();
    EXPECT_EQ(infos.Count(), 1);

    // A cell edit writes tenths of a millimetre through the setters; then a new line copies it.
    bool accept = false;
    // Column 0 of row 0 is the thickness. The grid hands over 0.5 mm and the line stores 5.
    liste->IGLinien->DoSetFloat(0, 0, 0.5, accept);
    EXPECT_TRUE(accept);
    EXPECT_FLOAT_EQ(infos.GetLinie(0)->Dicke(), 5.0f);
    // Column 3 is the corner kind, passed as a number; 2 selects rletRund.
    liste->IGLinien->DoSetValue(3, 0, 2, accept);
    EXPECT_EQ(infos.GetLinie(0)->Typ(), rletRund);
    liste->BtnEinfuegen->click();
    ASSERT_EQ(infos.Count(), 2);
    EXPECT_FLOAT_EQ(infos.GetLinie(1)->Dicke(), 5.0f);
    EXPECT_EQ(infos.GetLinie(1)->Typ(), rletRund);
    EXPECT_TRUE(liste->BtnEntfernen->isEnabled());
    // One report each for the added line, the thickness, the corner kind and the inserted line.
    EXPECT_EQ(meldungen, 4);

    // Moving the first line to the end: the buttons follow the current row.
    infos.GetLinie(0)->SetLinienFarbe(0xFF00FF00);
    liste->SetAktZeile(0);
    EXPECT_FALSE(liste->BtnNachOben->isEnabled());
    EXPECT_TRUE(liste->BtnZumEnde->isEnabled());
    liste->BtnZumEnde->Click();
    EXPECT_EQ(infos.GetLinie(1)->Farbe(), 0xFF00FF00u);
    // The current row moves along with the line, and so the buttons for the end and the start swap
    // their states.
    EXPECT_EQ(liste->AktZeile(), 1);
    EXPECT_FALSE(liste->BtnZumEnde->isEnabled());
    EXPECT_TRUE(liste->BtnZumAnfang->isEnabled());
}

// Five outline forms are picked in turn, and each one shows its own sub-frame or grid columns and
// hides those of the others.
TEST_F(RahmenFrames, TheOutlineFormDecidesWhichSubFramesAndColumnsShow)
{
    TRahmenInfos infos(ftRechteck);
    infos.Add(rletEckig, 0xFF000000, 2, 4, 20);
    auto* fra = new TFraRahmenLinien(owner.get());
    // The test fills the box itself with the forms it needs; the entries are later selected by
    // their form value and not by their text.
    for (auto [text, form] : {std::pair{"Rechteck", ftRechteck}, {"Oval", ftOval}, {"Kissen", ftKissen},
                              {"Abgerundet", ftRoundRect}, {"Sechseck", ftSechseckV}})
        fra->CBRahmenTyp->AddData(QString::fromLatin1(text), form);
    fra->AssignChangeHandler(zaehler);
    fra->SetInfos(&infos);
    // isVisible() is true only when the parents are shown as well, so without this line each
    // visibility check would read false.
    owner->show();
    // One row per form. Ecken stands for the grid columns 3 and 4, and the other three flags stand
    // for the sub-frames of rounding, bulge and old form.
    const struct {
        TFormTyp Form;
        bool Ecken, Rundungen, Buchtung, AlteForm;
    } faelle[] = {
        {ftRechteck, true, false, false, false}, {ftOval, false, false, false, false},
        {ftKissen, false, false, true, false},   {ftRoundRect, false, true, false, false},
        {ftSechseckV, false, false, false, true},
    };
    for (const auto& f : faelle) {
        fra->CBRahmenTyp->SelectByData(f.Form);
        // The handler is called by hand to stand in for the user's pick, after the selection has
        // been set.
        fra->CBRahmenTyp->OnClick(fra->CBRahmenTyp);
        EXPECT_EQ(infos.Form()->Form(), f.Form);
        TGridColumns* spalten = fra->FraLinien->IGLinien->Columns();
        EXPECT_EQ(spalten->Items(3)->Visible(), f.Ecken) << f.Form;
        EXPECT_EQ(spalten->Items(4)->Visible(), f.Ecken) << f.Form;
        EXPECT_EQ(fra->FraRundungen->isVisible(), f.Rundungen) << f.Form;
        EXPECT_EQ(fra->FraBuchtung->isVisible(), f.Buchtung) << f.Form;
        EXPECT_EQ(fra->PnAlteForm->isVisible(), f.AlteForm) << f.Form;
    }
    // One report per pick, and that includes ftRechteck, which was already the form before the
    // loop.
    EXPECT_EQ(meldungen, 5);

    // With the show-lines switch: lines off disable the list, ticking the box enables it and reports.
    infos.SetLinienAnz(false);
    fra->SetInfos(&infos, false, false);
    EXPECT_TRUE(fra->PnLinienAnz->isVisible());
    EXPECT_FALSE(fra->FraLinien->isEnabled());
    fra->CBLinienAnz->SetChecked(true);
    EXPECT_TRUE(infos.LinienAnz());
    EXPECT_TRUE(fra->FraLinien->isEnabled());
    // The count rises from 5 to 6 through the ticked box alone, as binding the lines again reports
    // nothing.
    EXPECT_EQ(meldungen, 6);
}

TEST(LinienFarbe, TranslucentColoursShowTheirOpacityAndLightOnesLieOnGrey)
{
    QString text;
    // The alpha of 0x80 is 128 of 255, about 50.2 per cent, shown rounded as "50 %". The pixel at
    // (3, 3) lies beside the sample and shows the ground, which stays white under this red.
    const QImage halb = Zelle(0x80FF0000, text);
    EXPECT_EQ(text, QStringLiteral("50 %"));
    EXPECT_EQ(halb.pixel(3, 3), qRgb(255, 255, 255));
    // Nearly white and fully opaque: there is no percentage to show, but on white the sample would
    // be invisible, hence the grey ground.
    const QImage hell = Zelle(0xFFFFFFF0, text);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(hell.pixel(3, 3), qRgb(0x80, 0x80, 0x80));
}

// With a picture border the inside is always filled. The box shows that as ticked and locked,
// while the field keeps its own setting for the time when another border kind is chosen.
TEST_F(RahmenFrames, TheInsideFollowsTheBorderKindAndATickedPictureBoxAlwaysReports)
{
    auto* innen = new TFraInnereFuellung(owner.get());
    innen->OnChanged = zaehler;
    feld.SetRahmenType(rtBild);
    feld.SetFuellungInnen(false);
    innen->SetInfos(&feld);
    EXPECT_TRUE(innen->CBFuellInnen->Checked());
    EXPECT_FALSE(innen->CBFuellInnen->isEnabled());
    EXPECT_FALSE(feld.FuellungInnen()) << "showing writes nothing";

    // No picture yet: ticking the box opens the picture dialog; cancelled, the change still reports.
    int32_t dialoge = 0;
    auto alt = TFraInnereFuellung::BildDialog();
    TFraInnereFuellung::BildDialog() = [&](TImageInfos*) {
        ++dialoge;
        // False means cancelled: no picture was chosen.
        return false;
    };
    innen->CBBildZeigen->SetChecked(true);
    TFraInnereFuellung::BildDialog() = alt;
    EXPECT_EQ(dialoge, 1);
    // The tick stays in the field even though the dialog was cancelled, which is why the change
    // must be reported.
    EXPECT_TRUE(feld.ZeigeBild());
    EXPECT_EQ(meldungen, 1);
    EXPECT_TRUE(innen->CBRahmenAnBild->isEnabled());

    // A symbol border never fits the frame to the picture.
    feld.SetRahmenType(rtSymbol);
    innen->SetInfos(&feld);
    EXPECT_TRUE(innen->CBFuellInnen->isEnabled());
    EXPECT_FALSE(innen->CBRahmenAnBild->isEnabled());
    EXPECT_FALSE(innen->PnBildAusr->Enabled());
}

// Turning to a border page is itself the choice of that border kind. The page change writes the
// kind, asks for the help topic, reports, and has the inside frame judge its boxes anew.
TEST_F(RahmenFrames, ThePatternPageSetsTheKindReportsHelp180AndReevaluatesTheInside)
{
    auto* innen = new TFraInnereFuellung(owner.get());
    auto* fra = new TFraObjRahmen(owner.get());
    fra->OnRahmenChanged = zaehler;
    int32_t hilfe = 0;
    fra->OnHelpContext = [&](TObject*, int32_t Context) { hilfe = Context; };
    feld.SetRahmenType(rtBild);
    fra->SetInfos(&feld, innen);
    innen->SetInfos(&feld);
    EXPECT_EQ(fra->PCRahmen->currentWidget(), fra->TSRaBild);
    // Binding opens the picture page to match the field. That page change comes from the program
    // and must not count as an edit.
    EXPECT_EQ(meldungen, 0);
    EXPECT_FALSE(innen->CBFuellInnen->isEnabled());

    fra->PCRahmen->setCurrentWidget(fra->TSRaMuster);
    EXPECT_EQ(feld.RahmenType(), rtMuster);
    EXPECT_EQ(hilfe, 180);
    EXPECT_EQ(meldungen, 1);
    // innen was not bound again in between, so its box can only have been unlocked by the frame it
    // was handed to.
    EXPECT_TRUE(innen->CBFuellInnen->isEnabled());
}

// The field stores the smallest size in per cent and the input shows the reduction, 100 less that
// size: 70 is shown as 30. With equal sizes the row is disabled but still shows its value.
TEST_F(RahmenFrames, TheReductionShowsHundredLessTheMinimumSizeAndOnlyForVaryingSizes)
{
    auto* fra = new TFraObjRahmen(owner.get());
    const struct {
        int32_t MinGroesse, VarGroesse, Gezeigt;
        bool An;
    } faelle[] = {{50, rsvIKleiner, 50, true}, {70, rsvGroesser, 30, true}, {70, rsvGleich, 30, false}};
    for (const auto& f : faelle) {
        feld.SetSMinGroesse(f.MinGroesse);
        feld.SetSVarGroesse(f.VarGroesse);
        // The inside frame is optional, so null is passed where a test does not need it.
        fra->SetInfos(&feld, nullptr);
        EXPECT_EQ(fra->IISRMinGroesse->Value(), f.Gezeigt);
        EXPECT_EQ(fra->PnSRMinGroesse->Enabled(), f.An);
    }
    // Assigned only now, so the bindings in the loop are not part of the count.
    fra->OnRahmenChanged = zaehler;
    fra->IISRMinGroesse->SetValue(40);
    fra->IISRMinGroesse->OnChangeValue(fra->IISRMinGroesse);
    // The way back uses the same subtraction: a reduction of 40 is stored as a smallest size of
    // 60.
    EXPECT_EQ(feld.SMinGroesse(), 60);
    EXPECT_EQ(meldungen, 1);
}

TEST_F(RahmenFrames, SymbolEditorsReportOnlyWhatWasTakenOverAndMirroringIsNamedForGraphics)
{
    auto* fra = new TFraObjRahmen(owner.get());
    fra->OnRahmenChanged = zaehler;
    fra->SetInfos(&feld, nullptr);
    EXPECT_EQ(fra->CBSRSpiegeln->text(), QStringLiteral("Symbole drehen"));
    // A copy of the whole set of editor hooks, which is shared by the process and is put back
    // before the page checks.
    const TRahmenEditoren alt = TFraObjRahmen::Editoren();
    bool uebernehmen = false;
    TFraObjRahmen::Editoren().Zeichen = [&](TRSFontChar* Z) {
        // The character is changed in either case, so whether a report comes depends on the
        // returned answer alone.
        Z->SetChar(QLatin1Char('l'));
        return uebernehmen;
    };
    TFraObjRahmen::Editoren().Shape = [&](TShapeInfo*) { return uebernehmen; };
    // Discarded: nothing to record (the editor restores what it showed).
    fra->BtnSRZeichenH->click();
    fra->BtnSRShapeV->click();
    EXPECT_EQ(meldungen, 0);
    uebernehmen = true;
    fra->BtnSRZeichenH->click();
    fra->BtnSRShapeH->click();
    // Two clicks after the switch give two reports; the two discarded ones before it gave none.
    EXPECT_EQ(meldungen, 2);
    TFraObjRahmen::Editoren() = alt;

    // The symbol pages work like the border pages: turning to one writes the symbol kind into the
    // field, and the label of the mirror box follows it.
    fra->PCSymbole->setCurrentWidget(fra->TSGrafik);
    EXPECT_EQ(feld.SymbolArt(), rsaEMFImage);
    EXPECT_EQ(fra->CBSRSpiegeln->text(), QStringLiteral("Symbole spiegeln"));
    fra->PCSymbole->setCurrentWidget(fra->TSShape);
    EXPECT_EQ(feld.SymbolArt(), rsaShape);
    EXPECT_EQ(fra->CBSRSpiegeln->text(), QStringLiteral("Symbole drehen"));
}

// Showing a frame whose texture is not installed must not replace the name by one that is.
// Otherwise, opening the page would already alter the document.
TEST_F(RahmenFrames, AMissingTextureIsShownAsMissingAndKeptUntilTheUserChooses)
{
    auto* fra = new TFraObjRahmen(owner.get());
    fra->OnRahmenChanged = zaehler;
    feld.SetRahmenType(rtBild);
    feld.SetRMusterName(QStringLiteral("Gibt es nicht"));
    // Read back from the field before binding, so that the check compares exactly what was stored.
    const QString vorher = feld.BilderRahmenName();
    fra->SetInfos(&feld, nullptr);
    EXPECT_EQ(feld.BilderRahmenName(), vorher);
    EXPECT_EQ(fra->MissingTexture(), vorher);
    EXPECT_EQ(meldungen, 0);
}

// The sequence runs forward and back and repeats along the strip. Neither end colour is doubled,
// so four colours give 2 * 4 - 2 = 6 cells.
TEST(MusterZelle, OscillatingColoursRunForwardAndBackAndShortListsShowOneColour)
{
    TRMusterInfo m;
    m.SetColored(true);
    m.SetOszilated(true);
    m.SetColors({1, 2, 3, 4});
    EXPECT_EQ(MusterZellFarben(&m), (std::vector<ARGB>{1, 2, 3, 4, 3, 2}));
    // Two colours give 2 * 2 - 2 = 2 cells, so there is nothing left to run back through.
    m.SetColors({1, 2});
    EXPECT_EQ(MusterZellFarben(&m), (std::vector<ARGB>{1, 2}));
    // Lists from damaged files: none or one colour draw in one colour, never divide by zero.
    m.SetFarbe(0xFF112233);
    m.SetColors({});
    EXPECT_TRUE(MusterZellFarben(&m).empty());
    // An empty list falls back to the plain colour, while a list with one entry uses that entry
    // instead.
    EXPECT_EQ(MusterEinzelFarbe(&m), 0xFF112233u);
    m.SetColors({0xFF445566});
    EXPECT_TRUE(MusterZellFarben(&m).empty());
    EXPECT_EQ(MusterEinzelFarbe(&m), 0xFF445566u);
    // Six cells in 100 get 16 each, with the remainder dropped. Two cells get 40 and not 50, and
    // no cells give 0 instead of a division by zero.
    EXPECT_EQ(MusterStreifenBreite(6, 100), 16);
    EXPECT_EQ(MusterStreifenBreite(2, 100), 40);
    EXPECT_EQ(MusterStreifenBreite(0, 100), 0);

    QImage img(70, 20, QImage::Format_ARGB32);
    QPainter p(&img);
    // A thousand colours in a cell 70 wide leave less than one pixel for each. For that list and
    // the empty one it is enough that drawing ends normally; only the single colour has its pixel
    // checked.
    for (const std::vector<ARGB>& farben : {std::vector<ARGB>{}, std::vector<ARGB>{0xFF445566},
                                            std::vector<ARGB>(1000, 0xFF00FF00)}) {
        img.fill(Qt::black);
        m.SetColors(farben);
        DrawMusterFarbe(p, TRect{0, 0, 70, 20}, &m);
        if (farben.size() == 1) {
            EXPECT_EQ(img.pixel(35, 10), qRgb(0x44, 0x55, 0x66));
        }
    }
    // One translucent colour lies over the checker board.
    m.SetColored(false);
    m.SetFarbe(0x80FF0000);
    img.fill(Qt::black);
    DrawMusterFarbe(p, TRect{0, 0, 70, 20}, &m);
    // The image was filled with black, so a pixel neither black nor white shows that the ground
    // was painted and the colour laid over it.
    EXPECT_NE(img.pixel(3, 3), qRgb(255, 255, 255));
    EXPECT_NE(img.pixel(3, 3), qRgb(0, 0, 0));
}

TEST_F(RahmenFrames, PatternStripsAreAddedRemovedAndMovedWithTheirButtons)
{
    auto* fra = new TFraObjRahmen(owner.get());
    fra->OnRahmenChanged = zaehler;
    fra->SetInfos(&feld, nullptr);
    TRMusterInfos* infos = feld.MusterInfos();
    // A new field already has one strip, and the last strip cannot be removed.
    ASSERT_EQ(infos->Count(), 1);
    EXPECT_FALSE(fra->BtnMREntfernen->isEnabled());
    // Marks the first strip in blue so that it can be followed through the adding, moving and
    // removing below.
    infos->GetInfo(0)->SetFarbe(0xFF0000FF);
    fra->BtnMRHinzufuegen->click();
    ASSERT_EQ(infos->Count(), 2);
    EXPECT_EQ(fra->MusterZeile(), 1);
    // Unlike the line list, which copies the current line on inserting, adding a strip here starts
    // from the defaults.
    EXPECT_EQ(infos->GetInfo(1)->Farbe(), TRMusterInfo().Farbe());
    EXPECT_TRUE(fra->BtnMREntfernen->isEnabled());
    fra->BtnZumAnfang->Click();
    EXPECT_EQ(infos->GetInfo(1)->Farbe(), 0xFF0000FFu);
    EXPECT_EQ(fra->MusterZeile(), 0);
    // A colour edit replaces the colour sequence.
    infos->GetInfo(0)->SetColored(true);
    // Calls the grid's handler directly, as a finished colour edit in column 1 of row 0 would.
    fra->IGMuster->OnChangeColor(fra->IGMuster, 1, 0, infos->GetInfo(0), 0xFF00FF00u);
    EXPECT_FALSE(infos->GetInfo(0)->Colored());
    fra->BtnMREntfernen->click();
    EXPECT_EQ(infos->Count(), 1);
    // The current row 0 held the added strip, so removing it leaves the blue one.
    EXPECT_EQ(infos->GetInfo(0)->Farbe(), 0xFF0000FFu);
    // Adding, moving, recolouring and removing report once each; the direct changes to the strips
    // do not.
    EXPECT_EQ(meldungen, 4);
}

TEST_F(RahmenFrames, PatternStripsStopAtTheMostAFrameHolds)
{
    auto* fra = new TFraObjRahmen(owner.get());
    fra->SetInfos(&feld, nullptr);
    TRMusterInfos* infos = feld.MusterInfos();
    while (infos->Count() < MaxMusterStreifen - 1)
        infos->Add(std::make_unique<TRMusterInfo>());
    // The strips were added behind the frame's back, so it is bound again to set its buttons by
    // the new count.
    fra->SetInfos(&feld, nullptr);
    ASSERT_TRUE(fra->BtnMRHinzufuegen->isEnabled());
    fra->BtnMRHinzufuegen->click();
    EXPECT_EQ(infos->Count(), MaxMusterStreifen);
    // At the most, neither adding nor inserting is offered, nor does a click add one.
    EXPECT_FALSE(fra->BtnMRHinzufuegen->isEnabled());
    EXPECT_FALSE(fra->BtnMREinfuegen->isEnabled());
    // Called directly to get past the disabled button: the method checks the limit itself.
    fra->MusterHinzufuegen(true);
    EXPECT_EQ(infos->Count(), MaxMusterStreifen);
    fra->BtnMREntfernen->click();
    EXPECT_TRUE(fra->BtnMRHinzufuegen->isEnabled());
}

// Unticking the vertical graphic removes it from the field, but the frame remembers its bytes and
// size, so ticking again brings back the same graphic.
TEST_F(RahmenFrames, TheVerticalGraphicIsFreedAndRecreatedAndABrokenOnePaintsNothing)
{
    auto* fra = new TFraObjRahmen(owner.get());
    fra->OnRahmenChanged = zaehler;
    // Bytes no metafile reader takes, as a damaged file may hold them.
    feld.CreateMetaInfoH(QByteArray("kaputt"), 120, 80);
    feld.CreateMetaInfoV(QByteArray("auch kaputt"), 60, 90);
    fra->SetInfos(&feld, nullptr);
    // The stored width of 60 tenths is shown as 6 mm.
    EXPECT_DOUBLE_EQ(fra->FISRBreiteV->Value(), 6.0);
    EXPECT_TRUE(fra->CPSRGVertikal->Checked());
    QImage bild(60, 60, QImage::Format_ARGB32);
    // Both previews hold unreadable bytes. There is no pixel check, as the point is that painting
    // gets through them.
    fra->PBSRGrafikH->render(&bild);
    fra->PBSRGrafikV->render(&bild);

    fra->CPSRGVertikal->SetChecked(false);
    EXPECT_EQ(feld.SMetaInfoV(), nullptr);
    EXPECT_FALSE(fra->PnSRGrafikV->Enabled());
    fra->CPSRGVertikal->SetChecked(true);
    ASSERT_NE(feld.SMetaInfoV(), nullptr);
    EXPECT_EQ(feld.SMetaInfoV()->EMF(), QByteArray("auch kaputt"));
    EXPECT_EQ(feld.SMetaInfoV()->Width(), 60);
    EXPECT_EQ(feld.SMetaInfoV()->Height(), 90);
    EXPECT_EQ(meldungen, 2);

    // A field that never had a vertical graphic: ticking leaves the sizes off until one is picked.
    TFeldRahmen neu(nullptr, nullptr, 0.0f, 0.0f);
    // The frame still remembers the graphic of the field bound before. It must not pass that on to
    // the new field, which is why the pointer stays null after ticking.
    fra->SetInfos(&neu, nullptr);
    fra->CPSRGVertikal->SetChecked(true);
    EXPECT_EQ(neu.SMetaInfoV(), nullptr);
    // The pick button stays enabled while the size row is off, because it is the only way to get a
    // first graphic.
    EXPECT_TRUE(fra->BtnSRGrafikV->isEnabled());
    EXPECT_FALSE(fra->PnSRGrafikV->Enabled());
}

TEST_F(RahmenFrames, TheCharacterPreviewNamesACharacterItsFontLacksInsteadOfAnEmptyBox)
{
    auto* fra = new TFraObjRahmen(owner.get());
    fra->SetInfos(&feld, nullptr);
    // The red pixels of the message and the dark ones of a drawn character.
    const auto tinte = [fra] {
        QImage bild(fra->PBSRZeichenH->size(), QImage::Format_ARGB32);
        bild.fill(Qt::white);
        fra->PBSRZeichenH->render(&bild);
        int rot = 0, dunkel = 0;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x) {
                const QColor c = bild.pixelColor(x, y);
                // The comparison yields 0 or 1, which is added straight to the count. The limits
                // leave room for smoothed edges.
                rot += c.red() > 120 && c.green() < 80 && c.blue() < 80;
                dunkel += c.red() < 80 && c.green() < 80 && c.blue() < 80;
            }
        return std::pair{rot, dunkel};
    };
    // A new frame repeats "!" of Wingdings, which the installed Wingdings has no glyph for.
    EXPECT_GT(tinte().first, 10) << "the preview says the character is missing";
    EXPECT_FALSE(fra->PBSRZeichenH->toolTip().isEmpty());
    // Set on the field without binding again, so the next rendering has to read the character
    // afresh.
    feld.SFontCharH()->SetChar(QLatin1Char('l'));
    const auto [rot, dunkel] = tinte();
    EXPECT_EQ(rot, 0);
    EXPECT_GT(dunkel, 10) << "a character the font has is drawn";
    // The tool tip that explained the missing character has to go once the character can be drawn.
    EXPECT_TRUE(fra->PBSRZeichenH->toolTip().isEmpty());
}

// The pattern page as a person sees it: the two editor columns show "…" on their buttons, not blank
// grey buttons, and the pattern sample stands whole inside its cell.
TEST_F(RahmenFrames, ThePatternPageShowsItsEditorButtonsAndAWholeSample)
{
    auto* fra = new TFraObjRahmen(owner.get());
    feld.SetRahmenType(rtMuster);
    fra->SetInfos(&feld, nullptr);
    fra->resize(620, 480);
    owner->resize(620, 480);
    // Shown and laid out before the grab, since the cell rectangles used below depend on the final
    // size of the grid.
    owner->show();
    fra->PCRahmen->setCurrentWidget(fra->TSRaMuster);
    QApplication::processEvents();
    const QImage grid = fra->IGMuster->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // With the variable set to a folder, the grid and the page are also saved there as pictures
    // for a look by eye.
    if (!qEnvironmentVariable("TAGORA_DIALOG_SHOTS").isEmpty()) {
        grid.save(qEnvironmentVariable("TAGORA_DIALOG_SHOTS") + QStringLiteral("/muster-grid.png"));
        fra->grab().save(qEnvironmentVariable("TAGORA_DIALOG_SHOTS") + QStringLiteral("/muster-page.png"));
    }
    // Counts the pixels in R that are darker than Level. Right and Bottom are exclusive, and
    // points outside the grabbed picture are skipped, as pixel() is not valid there.
    const auto dark = [&grid](const TRect& R, int Level) {
        int n = 0;
        for (int y = R.Top; y < R.Bottom; ++y)
            for (int x = R.Left; x < R.Right; ++x)
                if (grid.rect().contains(x, y) && qGray(grid.pixel(x, y)) < Level)
                    ++n;
        return n;
    };
    for (const int32_t col : {2, 5}) {
        const TRect cell = fra->IGMuster->CellRect(col, 0);
        ASSERT_GT(cell.Width(), 0);
        // The inset of 2 pixels keeps the cell's border out of the count, so the dark pixels must
        // come from the dots on the button.
        EXPECT_GE(dark(TRect(cell.Left + 2, cell.Top + 2, cell.Right - 2, cell.Bottom - 2), 160), 3)
            << "column " << col << ": a blank button";
    }
    // The sample's ink (the strip's colour) keeps off the white box's bottom edge: drawn whole.
    const TRect muster = fra->IGMuster->CellRect(4, 0);
    // Grows to the box around all coloured pixels. The saturation limit leaves out white, grey and
    // black, and so the cell's ground and lines.
    QRect ink;
    for (int y = muster.Top + 2; y < muster.Bottom - 2; ++y)
        for (int x = muster.Left + 2; x < muster.Right - 2; ++x)
            if (const QColor c = grid.pixel(x, y); c.saturation() > 80)
                ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isEmpty()) << "no sample";
    // QRect::bottom() is the last row inside the box. In a cell from 0 to 20 the scan ends at row
    // 17; a cut sample would reach it, while a whole one must end by row 15.
    EXPECT_LT(ink.bottom(), muster.Bottom - 4) << "the sample reaches the box's bottom: cut";
    EXPECT_GT(ink.top(), muster.Top + 2);
}
