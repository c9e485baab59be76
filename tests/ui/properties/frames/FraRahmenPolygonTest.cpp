// The outline frames and the polygon, rounding and bulge frames: what they write into the bound
// objects, what binding leaves alone, and when they report.
#include "ui/properties/frames/FraPolygon.h"
#include "ui/properties/frames/FraRahmen.h"

#include "workspace/dialogs/DialogTestSupport.h"

#include "document/fields/FeldFlaeche.h"
#include "fills/FillBasic.h"
#include "fills/Fuellungen.h"
#include "fills/ui/FraFuellung3.h"
#include "fills/ui/FuellungDlg.h"
#include "foundation/styles/GPMusterBox.h"
#include "foundation/styles/GPTextures.h"
#include "foundation/styles/LineInfo.h"
#include "foundation/styles/StyleTypes.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/panels/ColorStuff.h"
#include "ui/controls/panels/KalPanel.h"

#include <QLabel>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// A line with three strokes of different colours.
void DreiLinien(TLineInfo& Line)
{
    // A new line already holds one stroke, which is only recoloured. Together with the two added
    // ones the list then ends in 1, 2, 3, and these last digits identify the strokes after moving
    // and deleting.
    TMultiLineInfos* l = Line.MultiLines();
    l->GetLine(0)->SetColor(0xFF000001);
    l->Add(new TMultiLineInfo(0xFF000002, 0.1f, 0.2f));
    l->Add(new TMultiLineInfo(0xFF000003, 0.5f, 0.3f));
}

} // namespace

TEST(FraRahmen3, BindingWritesNothingAndEditsReachTheLine)
{
    TLineInfo line;
    // The style must not be solid, since the page for the gap fill is hidden for solid lines and
    // is needed further down.
    line.SetDashStyle(edsDash21);
    // The gap fill starts as a blend, so the later click on RBSchraffur is a real change of kind.
    line.FillSpaces()->SetFillType(ftBlending);
    // Kept as a pointer: the check below is for the very same texture object, not for an equal
    // one.
    TGPTexture* vorher = line.FillLine()->FillTexture()->Texture();
    TFraRahmen3 fra;
    int meldungen = 0;
    fra.OnChange = [&](TObject*) { ++meldungen; };
    fra.SetLineInfo(true, &line);
    ShowActive(&fra);
    EXPECT_EQ(meldungen, 0);
    EXPECT_TRUE(fra.DoFill());
    // A texture the library does not list stays in the fill until the user picks one.
    EXPECT_EQ(line.FillLine()->FillTexture()->Texture(), vorher);
    // No entry is selected. Falling back to the first one would suggest a texture the fill does
    // not have.
    EXPECT_EQ(fra.Fuellung.MBMuster->ComboBox()->ItemIndex(), -1);

    Eingeben(fra.FIDicke, QStringLiteral("2,5"));
    // The line stores ten times the displayed width, so 2,5 becomes 25; the limits below are in
    // the displayed unit.
    EXPECT_FLOAT_EQ(line.LineWidth(), 25.0f);
    EXPECT_GT(meldungen, 0);
    EXPECT_DOUBLE_EQ(fra.FIDicke->Min(), 0.1);
    EXPECT_DOUBLE_EQ(fra.FIDicke->Max(), 20.0);

    fra.BtnDashCapTriangle->Click();
    EXPECT_EQ(line.DashCap(), 3);
    fra.BtnLinePosOuter->Click();
    EXPECT_EQ(line.LineAlignment(), laOuter);

    // The gap fill's own controls write the gap fill, whatever kind the dash fill has.
    fra.CPCRahmen->setCurrentWidget(fra.Inverse.Page);
    fra.Inverse.Page->ToggleClickCheck();
    // The tick on the page switches the gap fill on, the radio button sets its kind. Both are
    // checked below, and so is the dash fill, which has to remain a blend.
    fra.Inverse.RBSchraffur->click();
    EXPECT_TRUE(line.FillSpaces()->DoFill());
    EXPECT_EQ(line.FillSpaces()->FillType(), ftHatched);
    EXPECT_EQ(line.FillLine()->FillType(), ftBlending);
    EXPECT_TRUE(fra.Inverse.PnSchraffur->Enabled());
    EXPECT_FALSE(fra.Inverse.CBVerlauf->Enabled());
    fra.Inverse.CBSchraffur->SetData(HatchStyleCross);
    // SetData only selects the entry; the handler is called by hand to stand in for the user's
    // choice and writes the style.
    fra.Inverse.CBSchraffur->OnSelect(fra.Inverse.CBSchraffur);
    EXPECT_EQ(line.FillSpaces()->FillHatch()->HatchInfo().HatchStyle(), HatchStyleCross);
    fra.Inverse.CBVGFarbe->SetGPColor(0xFF112233);
    fra.Inverse.CBVGFarbe->OnChanged(fra.Inverse.CBVGFarbe);
    EXPECT_EQ(line.FillSpaces()->FillHatch()->HatchInfo().ForeColor(), 0xFF112233u);
    fra.Inverse.CBVerlauf->SetColor1(0x0000FF);
    fra.Inverse.CBVerlauf->OnChange(fra.Inverse.CBVerlauf);
    // The control takes red in the lowest byte, the blend stores it in the third, so 0x0000FF
    // arrives as 0xFF0000. The mask leaves the opacity out of the comparison.
    EXPECT_EQ(line.FillSpaces()->FillBlending()->BlendInfo().Color1() & 0xFFFFFF, 0xFF0000u);

    // The solid style hides "Inverse Füllung" and its page gives way; another style shows it again.
    fra.CBDashStyle->SetData(edsSolid);
    // The page about to be hidden is the current one at this moment, so the control has to move on
    // to the page of the dash fill.
    fra.CBDashStyle->OnSelect(fra.CBDashStyle);
    EXPECT_EQ(line.DashStyle(), edsSolid);
    EXPECT_FALSE(fra.CPCRahmen->isTabVisible(fra.CPCRahmen->indexOf(fra.Inverse.Page)));
    EXPECT_EQ(fra.CPCRahmen->currentWidget(), fra.Fuellung.Page);
    fra.CBDashStyle->SetData(edsDot);
    fra.CBDashStyle->OnSelect(fra.CBDashStyle);
    EXPECT_TRUE(fra.CPCRahmen->isTabVisible(fra.CPCRahmen->indexOf(fra.Inverse.Page)));
    // Hiding the page did not switch the gap fill off, so it is in force again as soon as the
    // style has gaps.
    EXPECT_TRUE(line.FillSpaces()->DoFill());
}

TEST(FraRahmen3, StrokeRowsFollowTheList)
{
    TLineInfo line;
    // With the strokes switched on, the buttons of the single row can only be disabled because
    // there is nothing to swap with and the last stroke must remain.
    line.SetDoMultiLines(true);
    TFraRahmen3 fra;
    fra.SetLineInfo(true, &line);
    ShowActive(&fra);
    // An ASSERT, because the lines after it index into the rows.
    ASSERT_EQ(fra.LineFrames().size(), 1u);
    const TFraMultiLine* einzige = fra.LineFrames()[0];
    EXPECT_FALSE(einzige->BtnMoveUp->isEnabled());
    EXPECT_FALSE(einzige->BtnMoveDown->isEnabled());
    EXPECT_FALSE(einzige->BtnDelete->isEnabled());

    DreiLinien(line);
    // The strokes were added directly to the list, which the frame does not notice until it is
    // bound again.
    fra.SetLineInfo(true, &line);
    ASSERT_EQ(fra.LineFrames().size(), 3u);
    EXPECT_FALSE(fra.LineFrames()[0]->BtnMoveUp->isEnabled());
    EXPECT_TRUE(fra.LineFrames()[0]->BtnMoveDown->isEnabled());
    EXPECT_FALSE(fra.LineFrames()[2]->BtnMoveDown->isEnabled());
    // From two strokes on any of them may be deleted, whereas moving still ends at the first and
    // the last row.
    for (TFraMultiLine* f : fra.LineFrames())
        EXPECT_TRUE(f->BtnDelete->isEnabled());

    // Positions and widths in percent: 37 % and 25 % make the band 0.37 to 0.62.
    fra.CPCRahmen->setCurrentWidget(fra.TSMultiLines);
    // The inputs take whole percent and the stroke stores fractions of the line's width, so 37
    // becomes 0.37.
    Eingeben(fra.LineFrames()[0]->IILinePos, QStringLiteral("37"));
    Eingeben(fra.LineFrames()[0]->IILineWidth, QStringLiteral("25"));
    EXPECT_FLOAT_EQ(line.MultiLines()->GetLine(0)->RelPos(), 0.37f);
    EXPECT_FLOAT_EQ(line.MultiLines()->GetLine(0)->RelWidth(), 0.25f);

    // Moving stroke 1 down swaps strokes 1 and 2 in the rows as well.
    fra.LineFrames()[1]->BtnMoveDown->Click();
    // The order is now 1, 3, 2. List and row are checked separately, since a swap in only one of
    // them would make later edits hit the wrong stroke.
    EXPECT_EQ(line.MultiLines()->GetLine(1)->Color(), 0xFF000003u);
    EXPECT_EQ(fra.LineFrames()[1]->CBLineColor->GetGPColor(), 0xFF000003u);

    // Deleting the first leaves rows 0 and 1 with the former second and third strokes.
    fra.LineFrames()[0]->BtnDelete->Click();
    // Both counts are asserted, because a row without its stroke would make the index checks below
    // read past the end.
    ASSERT_EQ(line.MultiLines()->Count(), 2);
    ASSERT_EQ(fra.LineFrames().size(), 2u);
    // The names follow the position and not the stroke, so the remaining rows are numbered from 0
    // again.
    EXPECT_EQ(fra.LineFrames()[0]->objectName(), "TFraMultiLine0");
    EXPECT_EQ(fra.LineFrames()[1]->objectName(), "TFraMultiLine1");
    EXPECT_EQ(fra.LineFrames()[0]->CBLineColor->GetGPColor(), 0xFF000003u);
    EXPECT_EQ(fra.LineFrames()[1]->CBLineColor->GetGPColor(), 0xFF000002u);
    // Adding copies the last stroke into a row of the next index.
    fra.ImgButton1->click();
    ASSERT_EQ(fra.LineFrames().size(), 3u);
    EXPECT_EQ(fra.LineFrames()[2]->objectName(), "TFraMultiLine2");
    // The strokes are now 3, 2, 2: the new one repeats the last and not the first.
    EXPECT_EQ(line.MultiLines()->GetLine(2)->Color(), 0xFF000002u);

    // Switching the strokes off disables every row.
    fra.TSMultiLines->ToggleClickCheck();
    // Three rows are left, so deletion would be allowed by number; only the switch disables the
    // buttons here.
    EXPECT_FALSE(line.DoMultiLines());
    for (TFraMultiLine* f : fra.LineFrames())
        EXPECT_FALSE(f->BtnDelete->isEnabled());
}

TEST(FraRahmenFuellung, OutlineAndFillSwitchesReachTheFieldOnlyOnEdit)
{
    TFeldFlaeche feld(nullptr, nullptr, 0, 0);
    // Outline and inner fill start with opposite states, so a mix-up of the two switches would
    // show.
    feld.SetDoOuterFill(false);
    feld.InnerFill()->SetDoFill(true);
    TFraRahmenFuellung fra;
    int rahmen = 0, fuellung = 0;
    fra.OnChangeRahmen = [&](TObject*) { ++rahmen; };
    fra.OnChangeFuellung = [&](TObject*) { ++fuellung; };
    fra.SetFeld(&feld);
    EXPECT_EQ(rahmen + fuellung, 0);
    // Setting this box from code takes the same path as an edit: it writes to the field and
    // reports once, and only to the outline's handler.
    fra.FraRahmen->CPRahmen->SetChecked(true);
    EXPECT_TRUE(feld.DoOuterFill());
    EXPECT_EQ(rahmen, 1);

    // The fill button edits the field's own fill description.
    EXPECT_EQ(fra.FraFuellung->FillInfo(), feld.InnerFill());
    EXPECT_TRUE(fra.FraFuellung->CPFuellung->Checked());
    fra.FraFuellung->CPFuellung->CheckBox()->click();
    EXPECT_FALSE(feld.InnerFill()->DoFill());
    EXPECT_EQ(fuellung, 1);
    // A fill changed in the fill dialog is reported; a cancelled one is not.
    bool bestaetigt = false;
    TFillInfo* bearbeitet = nullptr;
    TFraFuellung3::FillDialog() = [&](TFillInfo* Fill, TLayoutBereich*) {
        bearbeitet = Fill;
        return bestaetigt;
    };
    fra.FraFuellung->BtnFuellung->Click();
    EXPECT_EQ(fuellung, 1);
    bestaetigt = true;
    fra.FraFuellung->BtnFuellung->Click();
    EXPECT_EQ(fuellung, 2);
    EXPECT_EQ(bearbeitet, feld.InnerFill());
    TFraFuellung3::FillDialog() = [](TFillInfo* F, TLayoutBereich* B) { return TDlgFuellung::Execute(F, B); };

    // Binding another field shows its fill without a report.
    TFeldFlaeche leer(nullptr, nullptr, 0, 0);
    leer.InnerFill()->SetDoFill(false);
    fra.SetFeld(&leer);
    EXPECT_FALSE(fra.FraFuellung->CPFuellung->Checked());
    // The counter still stands at 2, so filling the controls from another field is not taken for
    // an edit.
    EXPECT_EQ(fuellung, 2);
}

TEST(FraPolygonInfos, ShowsPercentAndAdaptsToTheKind)
{
    TPolygonInfos infos;
    infos.SetEcken(6);
    infos.SetAbrundung(0.2f);
    int gemeldet = 0;
    // The object and the frame have separate events. Binding must trigger neither, which the sum
    // of both counters checks.
    infos.OnChanged = [&](TObject*) { ++gemeldet; };
    TFraPolygonInfos fra;
    int meldungen = 0;
    fra.OnChange = [&](TObject*) { ++meldungen; };
    // The rounded star is the kind with a panel for the rounding, so the input typed into below is
    // visible.
    fra.SetInfos(&infos, ftSternAbger);
    ShowActive(&fra);
    EXPECT_EQ(gemeldet + meldungen, 0);
    EXPECT_DOUBLE_EQ(fra.FIAbrundung->Value(), 20.0);
    Eingeben(fra.FIAbrundung, QStringLiteral("35"));
    // The input shows percent of the stored fraction: 0.2 appears as 20, and 35 is stored as 0.35.
    EXPECT_FLOAT_EQ(infos.Abrundung(), 0.35f);
    EXPECT_GT(meldungen, 0);

    struct Fall {
        TFormTyp Typ;
        const char* Label;
        int32_t Min, Max;
        bool Schaerfe, Abrundung;
    };
    // The order of the rows matters. The polygon comes after the rounded star and has to hide both
    // panels again, and the rectangle must directly follow the polygon, because its expected
    // values are simply those left behind.
    for (const Fall& f : {Fall{ftStern, "Anzahl der Spitzen:", 5, 99, false, false},
                          Fall{ftStern3D, "Anzahl der Spitzen:", 3, 8, true, false},
                          Fall{ftSternAbger, "Anzahl der Spitzen:", 3, 99, true, true},
                          Fall{ftPolygon, "Anzahl der Ecken:", 3, 99, false, false},
                          // Not a polygon: everything stays as the polygon left it.
                          Fall{ftRechteck, "Anzahl der Ecken:", 3, 99, false, false}}) {
        fra.ChangeTyp(f.Typ);
        EXPECT_EQ(fra.LbEckenAnz->text(), QString::fromUtf8(f.Label)) << int(f.Typ);
        EXPECT_EQ(fra.IIEcken->Min(), f.Min) << int(f.Typ);
        EXPECT_EQ(fra.IIEcken->Max(), f.Max) << int(f.Typ);
        // isVisible() also depends on the parents, so it is only meaningful because the frame was
        // shown above.
        EXPECT_EQ(fra.PnSchaerfe->isVisible(), f.Schaerfe) << int(f.Typ);
        EXPECT_EQ(fra.PnAbrundung->isVisible(), f.Abrundung) << int(f.Typ);
    }
}

TEST(FraRundungen, MillimetresAndTheModeSwitch)
{
    TRundungenInfos infos;
    infos.SetRundungG(true);
    infos.SetRundungA(150);
    TFraRundungen fra;
    int meldungen = 0;
    // Starts with the opposite of the expected value, so the false found later proves that the
    // handler ran while the panel was still closed.
    bool panelBeiMeldung = true;
    fra.OnChange = [&](TObject*) {
        ++meldungen;
        panelBeiMeldung = fra.PnRundungU->Enabled();
    };
    fra.SetInfos(&infos, false);
    ShowActive(&fra);
    EXPECT_EQ(meldungen, 0);
    // Tenths again: 150 is shown as 15, and 2,5 typed below is stored as 25.
    EXPECT_DOUBLE_EQ(fra.FIRundungA->Value(), 15.0);
    EXPECT_EQ(fra.GBRundungen->Caption(), QStringLiteral(" Abflachungen: "));
    Eingeben(fra.FIRundungA, QStringLiteral("2,5"));
    EXPECT_FLOAT_EQ(infos.RundungA(), 25.0f);
    // The report comes before the panels switch; the common value stays stored.
    fra.RBRundungU->click();
    EXPECT_FALSE(infos.RundungG());
    EXPECT_FALSE(panelBeiMeldung);
    EXPECT_TRUE(fra.PnRundungU->Enabled());
    // Switching to separate corners does not clear the common value, so it is still there when the
    // user switches back.
    EXPECT_FLOAT_EQ(infos.RundungA(), 25.0f);
    fra.CBEckeUR->click();
    EXPECT_TRUE(infos.EckeUR());
}

TEST(FraBuchtung, RangeAndSidesFollowTheHost)
{
    TBuchtungenInfos infos;
    infos.SetBuchtungL(-50);
    TFraBuchtung fra;
    fra.SetInfos(&infos, false, false);
    ShowActive(&fra);
    // The lower limit depends on the flags of the binding: here bulges may be negative down to
    // -30, which is -300 in the object.
    EXPECT_DOUBLE_EQ(fra.FIBuchtungO->Min(), -30.0);
    EXPECT_DOUBLE_EQ(fra.FIBuchtungL->Value(), -5.0);
    Eingeben(fra.FIBuchtungO, QStringLiteral("-12,5"));
    EXPECT_FLOAT_EQ(infos.BuchtungO(), -125.0f);

    // The same object is bound again with both flags set. The range now starts at 0 and the left
    // and right sides disappear.
    fra.SetInfos(&infos, true, true);
    EXPECT_EQ(fra.GBBuchtung->Caption(), QStringLiteral(" Ausbuchtungen: "));
    EXPECT_DOUBLE_EQ(fra.FIBuchtungU->Min(), 0.0);
    EXPECT_DOUBLE_EQ(fra.FIBuchtungU->Max(), 30.0);
    EXPECT_FALSE(fra.PnBuchtungL->isVisible());
    EXPECT_FALSE(fra.PnBuchtungR->isVisible());
    // A hidden side keeps its value, even though -50 lies outside the new range.
    EXPECT_FLOAT_EQ(infos.BuchtungL(), -50.0f);
    // A typed value below the range is refused and reported.
    QString bereich;
    fra.SetOnRangeError([&](TObject*, const QString& mn, const QString& mx, const QString&) { bereich = mn + "|" + mx; });
    // -3 was allowed under the first binding and is now below the minimum of 0.
    Eingeben(fra.FIBuchtungO, QStringLiteral("-3"));
    EXPECT_EQ(bereich, QStringLiteral("0,0|30,0"));
    // Still the -12,5 typed before the second binding: neither the narrower range nor the refused
    // input brought the stored value up to 0.
    EXPECT_FLOAT_EQ(infos.BuchtungO(), -125.0f);
}
