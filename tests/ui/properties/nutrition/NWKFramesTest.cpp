// The nutrition frames driven as a person drives them: each edit lands in the field at once, showing a
// field writes nothing back, and the rules between the controls hold.
#include "ui/properties/nutrition/NWKTonFrames.h"
#include "ui/properties/nutrition/NWKTabFrames.h"

#include "fields/graphic/frames/RahmenInfos.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/properties/frames/FraRahmenLinien.h"

#include "fields/nutrition/FeldNWKTabelle.h"
#include "fields/nutrition/FeldNWKTonne.h"
#include "fields/nutrition/NWKInfos.h"
#include "fields/nutrition/NWKSprachen.h"
#include "fills/Fuellungen.h"
#include "ui/controls/edits/EditTestSupport.h"
#include "foundation/styles/FontInfo.h"
#include "text/controls/FormatLabel.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/edits/PromptEditing.h"
#include "ui/controls/panels/KalPanel.h"

#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>

#include <gtest/gtest.h>

namespace {

struct NWKFrames : ::testing::Test {
    void SetUp() override
    {
        NWKInfos().Clear();
        FAlt = NWKAskFill();
        NWKAskFill() = [this](TFillInfo*) {
            ++FillDialogs;
            return false;
        };
    }
    void TearDown() override
    {
        NWKInfos().Clear();
        NWKAskFill() = FAlt;
    }
    std::function<bool(TFillInfo*)> FAlt;

    // A pick in a list as the user makes it.
    static void Waehle(TDataComboBox* Box, int Index)
    {
        Box->SetItemIndex(Index);
        emit Box->activated(Index);
    }
    static void WaehleDaten(TDataComboBox* Box, intptr_t Datum)
    {
        for (int i = 0; i < Box->count(); ++i)
            if (Box->Data(i) == Datum)
                return Waehle(Box, i);
        ADD_FAILURE() << "no entry with " << Datum;
    }
    // Types a value into an input and leaves it.
    static void Tippe(TFloatInput* Input, double Value)
    {
        Input->SetValue(Value);
        if (Input->OnChangeValue)
            Input->OnChangeValue(Input);
    }

    int FillDialogs = 0;
    std::vector<std::string> Events;
};

} // namespace

TEST_F(NWKFrames, LanguagesAndSeparators)
{
    TFeldNWKTabelle feld(nullptr, nullptr, 0, 0);
    feld.SetSprache(1, NWKSprachen()->GetSprache(nwkEnglisch));
    feld.SetSprache(2, NWKSprachen()->GetSprache(nwkFranzoesisch));
    feld.TrennerC = QStringLiteral("\n\r");
    TFraNWKSprachen fra;
    int changed = 0;
    QString fettBeimMelden;
    fra.OnChanged = [&](TObject*) {
        ++changed;
        fettBeimMelden = feld.TabZeilen()[1]->Text;
    };
    fra.SetInfos(&feld);
    EXPECT_EQ(changed, 0) << "showing a field reports nothing";
    EXPECT_EQ(fra.CBTrenner[1]->currentText(), QStringLiteral("<Neue Zeile>"));
    // List A offers no "no language"; B to D start with it.
    EXPECT_EQ(fra.CBSprache[0]->Items()->IndexOf(QStringLiteral("(Keine ausgewählt)")), -1);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(fra.CBSprache[i]->itemText(0), QStringLiteral("(Keine ausgewählt)"));

    Waehle(fra.CBTrenner[1], 12);
    EXPECT_EQ(feld.TrennerC, QStringLiteral(" \u2666  "));
    EXPECT_EQ(feld.TrennerC.size(), 4);

    // No language C: its separator box goes off, the separator stays, the labels are rebuilt first.
    Waehle(fra.CBSprache[2], 0);
    EXPECT_EQ(feld.Sprache(2), NWKSpracheKeine());
    EXPECT_FALSE(fra.CBTrenner[1]->isEnabled());
    EXPECT_EQ(feld.TrennerC, QStringLiteral(" \u2666  "));
    EXPECT_EQ(fettBeimMelden, feld.TextInSprachen([](const TNWKSprachenInfo* S) { return S->GetBegriff(nwkFett); }));
    EXPECT_FALSE(fettBeimMelden.contains(QStringLiteral("\u2666")));
    EXPECT_EQ(changed, 2);
}

TEST_F(NWKFrames, ColumnTabsFollowInkludeRMAndThePortionColumnsGoTogether)
{
    TFeldNWKTabelle feld(nullptr, nullptr, 0, 0);
    TFraNWKSpalten fra;
    QStringList seen;
    fra.SetOnRangeError([&](TObject*, const QString& Min, const QString& Max, const QString&) { seen = {Min, Max}; });
    fra.SetInfos(&feld);
    EXPECT_EQ(fra.TCSpalten->Tabs().size(), 5);
    fra.CBInkludeRM->click();
    EXPECT_TRUE(feld.TabSpalten()->InkludeRM);
    // A new table shows the per-100 values in the names column, and the first tab says so.
    EXPECT_EQ(fra.TCSpalten->Tabs(), QStringList({"Bezeichnung + 100 g", "100 g + RM", "Portion + RM"}));
    EXPECT_TRUE(fra.CBRMNeueZeile->isEnabled());
    fra.CBInkludeRM->click();
    ASSERT_EQ(fra.TCSpalten->Tabs().size(), 5);

    // Hiding the portion values hides their reference-intake column; showing that one shows both again.
    fra.TCSpalten->SetTabIndex(3);
    ASSERT_EQ(fra.Spalte()->SpaltenArt(), tsaPortG);
    fra.CBAnzeigen->click();
    EXPECT_FALSE(feld.TabSpalten()->GetSpalte(tsaPortG)->Anzeigen);
    EXPECT_FALSE(feld.TabSpalten()->GetSpalte(tsaPortP)->Anzeigen);
    EXPECT_EQ(fra.TCSpalten->TabBar()->tabTextColor(4), QColor(128, 128, 128));
    fra.TCSpalten->SetTabIndex(4);
    fra.CBAnzeigen->click();
    EXPECT_TRUE(feld.TabSpalten()->GetSpalte(tsaPortG)->Anzeigen);
    EXPECT_TRUE(feld.TabSpalten()->GetSpalte(tsaPortP)->Anzeigen);

    // The names column has no width; a width outside 10 to 100 mm goes to the range handler.
    fra.TCSpalten->SetTabIndex(0);
    EXPECT_FALSE(fra.CBAnzeigen->isEnabled());
    EXPECT_FALSE(fra.PnSpaBreite->isVisibleTo(&fra));
    fra.TCSpalten->SetTabIndex(1);
    fra.FIBreite->Edit()->SetText(QStringLiteral("5"));
    EXPECT_FALSE(fra.FIBreite->ValidateValue());
    EXPECT_EQ(seen, QStringList({"10,0", "100,0"}));
    Tippe(fra.FIBreite, 25);
    EXPECT_FLOAT_EQ(feld.TabSpalten()->GetSpalte(tsa100G)->Breite(), 250);
}

TEST_F(NWKFrames, XHeightTextAndWarning)
{
    struct Fall {
        float X;
        const char* Text;
    };
    for (const Fall& f : {Fall{10.0f, "10,0"}, Fall{9.9f, "9,9 mm"}, Fall{1.2f, "1,2 mm"}})
        EXPECT_EQ(NWKXHoeheText(f.X), QString::fromUtf8(f.Text));

    // Under the minimum of 1,2 mm a font of 1,1 mm warns, one of 1,2 mm does not.
    TFontInfo font(QStringLiteral("DejaVu Sans"), 8, 0xFF000000);
    TFraNWKSchrift fra;
    fra.SetInfos(&font);
    EXPECT_EQ(fra.FLbXHoehe->text(), QStringLiteral("Die x-Höhe muss mind. 1,2 mm betragen!"));
    bool warnung11 = false, ruhig12 = false;
    for (float size = 4.0f; size < 12.0f; size += 0.1f) {
        font.SetSize(size);
        fra.ShowXHoehe();
        const float x = font.xHeight();
        if (std::abs(x - 1.1f) < 1e-3f) {
            warnung11 = true;
            EXPECT_FALSE(fra.FLbXHoehe->isHidden());
            EXPECT_EQ(fra.TxtXHoehe->text(), QStringLiteral("1,1 mm"));
        }
        if (std::abs(x - 1.2f) < 1e-3f) {
            ruhig12 = true;
            EXPECT_TRUE(fra.FLbXHoehe->isHidden());
        }
    }
    EXPECT_TRUE(warnung11 && ruhig12);
}

TEST_F(NWKFrames, ABoldItalicFontMovedToAFamilyWithBoldOnlyStoresBold)
{
    // Tahoma comes in regular and bold only.
    TFontInfo font(QStringLiteral("DejaVu Sans"), 10, 0xFF000000);
    font.SetStyle(TFontStyles(fsBold) | fsItalic);
    TFraNWKSchrift fra;
    int changed = 0;
    fra.OnChanged = [&](TObject*) { ++changed; };
    fra.SetInfos(&font);
    const int tahoma = fra.CBFontName->FindExact(QStringLiteral("Tahoma"));
    ASSERT_GE(tahoma, 0);
    Waehle(fra.CBFontName, tahoma);
    EXPECT_EQ(font.Name(), QStringLiteral("Tahoma"));
    EXPECT_EQ(font.Style(), TFontStyles(fsBold));
    EXPECT_EQ(fra.CBFontStyle->SelectedData(), 1);
    EXPECT_EQ(changed, 1);
}

TEST_F(NWKFrames, SeparateVitaminTableShowsItsPagesAndReportsInOrder)
{
    TFeldNWKTabelle feld(nullptr, nullptr, 0, 0);
    TFraNWKVitUndMin fra;
    std::vector<std::string> events;
    fra.OnResize = [&](TObject*) { events.push_back("resize"); };
    fra.OnChanged = [&](TObject*) { events.push_back("changed"); };
    fra.OnShowTab = [&](TObject*) { events.push_back("showtab"); };
    fra.SetInfos(&feld);
    EXPECT_TRUE(events.empty());
    // In the table without group separators the stars are the table's: the box is off.
    EXPECT_FALSE(fra.CBSternchen->isEnabled());
    fra.CPVMTabExtra->SetChecked(true);
    EXPECT_FALSE(feld.VMInTab);
    EXPECT_EQ(events, (std::vector<std::string>{"resize", "changed", "showtab"}));
    EXPECT_TRUE(fra.CBSternchen->isEnabled());
    EXPECT_FALSE(fra.CBNeueZeile->isEnabled());
    // The form list shows the bulges page for the cushion the separate table starts with.
    EXPECT_EQ(fra.Form.PCRahmenform->currentWidget(), fra.Form.TSBuchtungen);
    WaehleDaten(fra.Form.CBFormType, 2); // flattened rectangle
    EXPECT_EQ(fra.Form.PCRahmenform->currentWidget(), fra.Form.TSRundungen);
}

TEST_F(NWKFrames, CancelledFillDialogSwitchesTheFillOffAgain)
{
    TFeldNWKTabelle feld(nullptr, nullptr, 0, 0);
    feld.TabFuellung->Copy(std::make_unique<TFillInfo>(false, frtReadFirst).get());
    ASSERT_TRUE(feld.TabFuellung->NoFilling());
    TFraNWKTabelle fra;
    fra.SetInfos(&feld);
    fra.CBHintergrund->click();
    EXPECT_EQ(FillDialogs, 1);
    EXPECT_FALSE(feld.TabFuellung->DoFill());
    EXPECT_FALSE(fra.CBHintergrund->Checked());

    // The same for a column's fill.
    TNWKTabSpalte* spalte = feld.TabSpalten()->GetSpalte(tsaText);
    spalte->Fuellung->Copy(std::make_unique<TFillInfo>(false, frtReadFirst).get());
    TFraNWKSpalten spalten;
    spalten.SetInfos(&feld);
    spalten.CPFuellung->SetChecked(true);
    EXPECT_EQ(FillDialogs, 2);
    EXPECT_FALSE(spalte->Fuellung->DoFill());
    EXPECT_FALSE(spalten.CPFuellung->Checked());
}

TEST_F(NWKFrames, IconFrames)
{
    TFeldNWKTonne feld(nullptr, nullptr, 0, 0);
    TFraNWKZusTexte texte;
    texte.SetInfos(&feld);
    // A new field: the reference-intake text on, above the barrels, every Use box off.
    EXPECT_TRUE(texte.CPRMText->Checked());
    EXPECT_EQ(texte.CBP100Lage->currentText(), QStringLiteral("Über den Tönnchen"));
    for (auto* t : {&texte.Port, &texte.RM, &texte.P100})
        for (TMyCheckBox* cb : {t->CBSArt, t->CBSStyle, t->CBSFarbe, t->CBSGroesse})
            EXPECT_FALSE(cb->Checked());
    EXPECT_TRUE(texte.Port.PnText->isEnabled());
    texte.Port.PEText->setText(QStringLiteral("je Riegel"));
    EXPECT_EQ(feld.PortText, QStringLiteral("je Riegel"));
    EXPECT_FALSE(texte.Port.PnText->isEnabled());

    TFraNWKTonInhalte inhalte;
    feld.ProzFormSteg = 10;
    inhalte.SetInfos(&feld);
    EXPECT_DOUBLE_EQ(inhalte.FIProzFormSteg->Value(), 1.0);
    Tippe(inhalte.FIProzFormSteg, 2);
    EXPECT_FLOAT_EQ(feld.ProzFormSteg, 20);
    WaehleDaten(inhalte.CBProzForm, tpfKreis);
    EXPECT_EQ(inhalte.LbFormBreite->text(), QStringLiteral("Kreisgröße:"));
    EXPECT_TRUE(inhalte.PnFormHoehe->isHidden());
    WaehleDaten(inhalte.CBProzForm, tpfBereich);
    EXPECT_EQ(inhalte.CBLinie->text(), QStringLiteral("Trennlinie:"));

    TFraNWKTonnen tonnen;
    tonnen.SetInfos(&feld);
    EXPECT_FALSE(tonnen.PCAbstand->isVisibleTo(&tonnen));
    WaehleDaten(tonnen.CBDarstArt, tdaGruppe5);
    EXPECT_EQ(feld.TonDarstArt, tdaGruppe5);
    EXPECT_TRUE(tonnen.PnAbstand->isVisibleTo(&tonnen));
    EXPECT_EQ(tonnen.PCAbstand->currentWidget(), tonnen.TSGruppe5);
    // The tick means per 100 g: the field stores per-portion values as the opposite.
    EXPECT_EQ(tonnen.CBPortAngaben->Checked(), !feld.PortAngaben);
    const bool vorher = feld.PortAngaben;
    tonnen.CBPortAngaben->click();
    EXPECT_EQ(feld.PortAngaben, !vorher);
    EXPECT_EQ(tonnen.CBPortAngaben->Checked(), !feld.PortAngaben);
    WaehleDaten(tonnen.CBDarstArt, tdaEnergiePort);
    EXPECT_FALSE(tonnen.PnAbstand->isVisibleTo(&tonnen));
}

TEST_F(NWKFrames, TheBordersEditTheirLinesInTheFrameLinesFrame)
{
    TFeldNWKTabelle tabelle(nullptr, nullptr, 0, 0);
    TFraNWKUmrahmung umrahmung;
    int32_t meldungen = 0;
    umrahmung.OnChanged = [&](TObject*) { ++meldungen; };
    umrahmung.SetInfos(&tabelle);
    EXPECT_EQ(meldungen, 0);
    // The five outline forms, and the show-lines switch of a border that may hide its lines.
    EXPECT_EQ(umrahmung.FraRahmenLinien->CBRahmenTyp->count(), 5);
    EXPECT_EQ(umrahmung.FraRahmenLinien->Infos(), tabelle.Umrahmung.get());
    EXPECT_FALSE(umrahmung.FraRahmenLinien->PnLinienAnz->isHidden());
    const int32_t linien = tabelle.Umrahmung->Count();
    umrahmung.FraRahmenLinien->FraLinien->BtnHinzufuegen->click();
    EXPECT_EQ(tabelle.Umrahmung->Count(), linien + 1);
    EXPECT_EQ(meldungen, 1);
    // The lines show whole: the page scrolls, the line list has no scroll box of its own.
    ShowActive(&umrahmung);
    for (int i = 0; i < 3; ++i)
        umrahmung.FraRahmenLinien->FraLinien->BtnHinzufuegen->click();
    QCoreApplication::processEvents();
    QScrollArea* liste = umrahmung.FraRahmenLinien->SBLinien;
    EXPECT_GE(liste->viewport()->height(), liste->widget()->sizeHint().height());
    EXPECT_FALSE(liste->verticalScrollBar()->isVisible());
    meldungen = 1;

    TFeldNWKTonne tonne(nullptr, nullptr, 0, 0);
    TFraNWKTonAussen aussen;
    aussen.OnChanged = [&](TObject*) { ++meldungen; };
    aussen.SetInfos(&tonne);
    EXPECT_EQ(aussen.FraRahmenLinien->Infos(), tonne.TonRahmen.get());
    WaehleDaten(aussen.FraRahmenLinien->CBRahmenTyp, ftRoundRect);
    EXPECT_EQ(tonne.TonRahmen->Form()->Form(), ftRoundRect);
    EXPECT_EQ(meldungen, 2);
}
