// The passe-partout frames: the settings page that follows the form, the cross's indentation, the size
// rules with their range message, the edge's lines and the opening's picture, which is reported also
// when the picture dialog is cancelled.
#include "ui/properties/frames/FraPassepartout.h"

#include "common/StreamBytes.h"
#include "workspace/dialogs/DialogTestSupport.h"

#include "fields/graphic/passepartout/FeldPassepartout.h"
#include "fields/graphic/passepartout/PassepartoutFormen.h"
#include "fills/ui/FillUiHooks.h"
#include "foundation/styles/LineStyle.h"
#include "foundation/styles/LineStyleBox.h"
#include "pictures/ImageInfos.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/grid/BitmapGrid.h"
#include "ui/controls/panels/KalPanel.h"
#include "ui/properties/frames/FraPolygon.h"
#include "ui/properties/frames/FraShape.h"

#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Closes the next message of the program; Zeilen gets its lines.
void PPBestaetige(QString* Zeilen)
{
    // The zero timer only fires once an event loop runs, and that is the loop of the modal message
    // itself. So this has to be called before the action that raises the message, and Zeilen must
    // still be alive when the timer fires.
    QTimer::singleShot(0, [Zeilen] {
        auto* w = dynamic_cast<TExtDlgWindow*>(QApplication::activeModalWidget());
        // Without such a window on top, Zeilen keeps its old content, so the caller's checks on
        // the text fail instead of the test crashing.
        if (!w)
            return;
        *Zeilen = w->windowTitle() + QLatin1Char('|') + w->InfoText();
        // Closing ends the modal loop, so the input call that raised the message can return to the
        // test.
        w->close();
    });
}

// Each test gets a fresh field and zeroed counters. The picture dialog hook is shared by all
// frames, so its value is taken before the test body runs and put back in the destructor, even
// when an ASSERT leaves the test early.
struct PPFrames : ::testing::Test {
    TFeldPassepartout feld{nullptr, nullptr, 0.0f, 0.0f};
    int geaendert = 0;
    int bild = 0;
    std::function<bool(TImageInfos*)> dialogVorher = TFraPPFuellung::ChooseImageHook();
    ~PPFrames() override { TFraPPFuellung::ChooseImageHook() = dialogVorher; }
    // The returned handler captures the fixture, so it may only go to frames that die before it,
    // such as the locals of a test body.
    TNotifyEvent Zaehler() { return [this](TObject*) { ++geaendert; }; }
};

TEST_F(PPFrames, SettingsPageFollowsTheFormKind)
{
    using TSeite = QWidget* TFraPPFormInfo::*;
    // A pointer to member lets the table name a page before any frame exists; fra.*f.Seite
    // resolves it later.
    struct TFall {
        TPassepartoutTyp Typ;
        TSeite Seite; // nullptr: the kind has no settings
        int32_t Hilfe;
    };
    // Only the three crosses have help contexts of their own, and these do not run in the order of
    // the kinds: 28, 29, 27. A kind without a page still has the general 236.
    const TFall faelle[] = {{pptOval, nullptr, 236},
                            {pptRechteck, nullptr, 236},
                            {pptRoundRect, &TFraPPFormInfo::TSRundungen, 236},
                            {pptAchteck, &TFraPPFormInfo::TSRundungen, 236},
                            {pptSternKonkav, &TFraPPFormInfo::TSPolygon, 236},
                            {pptKreuz1, &TFraPPFormInfo::TSKreuz, 28},
                            {pptKreuz2, &TFraPPFormInfo::TSKreuz, 29},
                            {pptKreuz3, &TFraPPFormInfo::TSKreuz, 27},
                            {pptZylinder, &TFraPPFormInfo::TSBuchtungen, 236},
                            {pptRectKoncav, &TFraPPFormInfo::TSShapeInfos, 236},
                            {pptHerz, nullptr, 236}};
    TFraPPFormInfo fra;
    for (const TFall& f : faelle) {
        TPassepartoutInfo info(f.Typ);
        // One frame is rebound for every row, so a page left over from the kind before would be
        // noticed: pptHerz must give no page right after pptRectKoncav showed TSShapeInfos.
        fra.SetInfos(&info);
        // A null member pointer must not be applied to an object, hence the test on f.Seite first.
        EXPECT_EQ(fra.FormPage(), f.Seite ? fra.*f.Seite : nullptr) << int(f.Typ);
        EXPECT_EQ(fra.FormHelpContext(), f.Hilfe) << int(f.Typ);
        // The grid's index is the numeric value of the kind, so the order of its cells and the
        // order of TPassepartoutTyp have to stay in step.
        EXPECT_EQ(fra.BGFormUmriss->ItemIndex(), int32_t(f.Typ)) << int(f.Typ);
    }
    // Roundings for the rounded rectangle, flattenings for the octagon; the star with its sharpness.
    TPassepartoutInfo rund(pptRoundRect);
    fra.SetInfos(&rund);
    EXPECT_EQ(fra.FraRundungen->GBRundungen->Caption(), QStringLiteral(" Rundungen: "));
    TPassepartoutInfo acht(pptAchteck);
    fra.SetInfos(&acht);
    EXPECT_EQ(fra.FraRundungen->GBRundungen->Caption(), QStringLiteral(" Abflachungen: "));
    TPassepartoutInfo stern(pptSternPoly);
    fra.SetInfos(&stern);
    EXPECT_EQ(fra.FraPolygonInfos->LbEckenAnz->text(), QStringLiteral("Anzahl der Spitzen:"));
    EXPECT_EQ(fra.FraPolygonInfos->IIEcken->Max(), 99);
    // This frame is not shown on screen, where isVisible() would be false for every child;
    // isHidden() looks at the panel's own state.
    EXPECT_FALSE(fra.FraPolygonInfos->PnSchaerfe->isHidden());
}

TEST_F(PPFrames, CrossShowsAtMost45AndBindingChangesNothing)
{
    TPassepartoutInfo* aussen = feld.OuterForm();
    aussen->SetPPTyp(pptKreuz2);
    aussen->FormInfos()->SetRelativ(true);
    // 60 lies above the 45 the input can show, so a binding that wrote the displayed value back
    // would alter the record.
    aussen->FormInfos()->SetRelValue(60);
    aussen->Rundungen()->SetRundungA(125);
    // Taken after the set-up and before the binding, so a difference later can only come from the
    // frame.
    const QByteArray vorher = RecordBytes(&feld);
    TFraPPFormInfo fra;
    fra.SetOnChanged(Zaehler());
    fra.SetInfos(aussen);
    ShowActive(&fra);
    // The input shows 45 for the stored 60, while the comparison of the bytes below proves that 60
    // is still in the object.
    EXPECT_EQ(fra.IIKrRelativ->Value(), 45);
    EXPECT_DOUBLE_EQ(fra.FIKrFest->Value(), 12.5);
    EXPECT_TRUE(fra.RBKrRelativ->isChecked());
    EXPECT_TRUE(fra.PnKrRelativ->Enabled());
    EXPECT_FALSE(fra.PnKrFest->Enabled());
    EXPECT_EQ(geaendert, 0);
    EXPECT_EQ(RecordBytes(&feld), vorher);

    Eingeben(fra.IIKrRelativ, QStringLiteral("30"));
    EXPECT_EQ(aussen->FormInfos()->RelValue(), 30);
    // Only growth is checked, because the number of reports during typing is not part of the rule.
    EXPECT_GT(geaendert, 0);
    fra.RBKrFest->click();
    EXPECT_FALSE(aussen->FormInfos()->Relativ());
    EXPECT_TRUE(fra.PnKrFest->Enabled());
    EXPECT_FALSE(fra.PnKrRelativ->Enabled());
    // The click on RBKrFest may already have reported, so the typing is measured from here.
    const int bisher = geaendert;
    // The input takes a decimal comma and shows a tenth of the stored value: 7,5 becomes 75, just
    // as 125 was shown as 12.5. The fixed indentation lives in RundungA, the same value the
    // roundings use.
    Eingeben(fra.FIKrFest, QStringLiteral("7,5"));
    EXPECT_FLOAT_EQ(aussen->Rundungen()->RundungA(), 75.0f);
    EXPECT_GT(geaendert, bisher);
}

TEST_F(PPFrames, ChoosingAFormInTheGridAndEditingItsSettingsReport)
{
    TPassepartoutInfo* innen = feld.InnerForm();
    innen->SetPPTyp(pptRoundRect);
    TFraPPFormInfo fra;
    fra.SetOnChanged(Zaehler());
    fra.SetInfos(innen);
    ShowActive(&fra);
    // The key only moves the selection when the grid has the focus. One step right leads from
    // pptRoundRect to pptAchteck, so the two must stay neighbours in the grid.
    fra.BGFormUmriss->setFocus();
    SendKey(fra.BGFormUmriss, Qt::Key_Right);
    EXPECT_EQ(innen->PPTyp(), pptAchteck);
    EXPECT_EQ(fra.FormPage(), fra.TSRundungen);
    EXPECT_EQ(geaendert, 1);
    // The settings' own frames reach the host directly.
    fra.FraRundungen->CBEckeOL->click();
    EXPECT_EQ(geaendert, 2);
    // The alter values reach the outline's own shape.
    innen->SetPPTyp(pptRectKoncav);
    // SetPPTyp on the object does not tell the frame, so it is bound again to bring up the other
    // page. That binding is silent: the next edit takes the counter from 2 to 3.
    fra.SetInfos(innen);
    EXPECT_EQ(fra.FormPage(), fra.TSShapeInfos);
    const QByteArray vorher = RecordBytes(&feld);
    fra.FraShapeInfos->RBVerschieden->click();
    EXPECT_EQ(geaendert, 3);
    // Comparing the whole record shows that the choice landed in the field's inner form and not in
    // a copy held by the frame.
    EXPECT_NE(RecordBytes(&feld), vorher);
}

TEST_F(PPFrames, InnerSizeRefusesAMarginOutOfRangeAndSwitchesItsType)
{
    TPPFormSize* groesse = feld.InnerSize();
    TFraPPRahmenInfos fra;
    fra.OnChanged = Zaehler();
    fra.SetInfos(&feld);
    ShowActive(&fra);
    TFraPPInnerSize* s = fra.FraInnerSize;
    // A new field starts with the relative size, and the page on top stands for the size type, so
    // turning the page is what changes the type.
    EXPECT_EQ(s->PCGroessenArt->currentWidget(), s->TSRelativ);
    EXPECT_DOUBLE_EQ(s->FIRelativ->Value(), 90.0);

    s->PCGroessenArt->setCurrentWidget(s->TSRelAbstand);
    EXPECT_EQ(groesse->SizeType(), fstRelAbstand);
    // The inputs run left, top, right, so index 2 is the right margin. Percent are stored as a
    // fraction: 25 becomes 0.25.
    Eingeben(s->FIRelAbstand[2], QStringLiteral("25"));
    EXPECT_FLOAT_EQ(groesse->RelMarginRight(), 0.25f);
    // "Absolute Abstände" chosen without typing a value is a change of its own.
    s->PCGroessenArt->setFocus();
    // The focus leaves the edited input and pending events run first, so a late report from typing
    // 25 cannot slip into the count taken next.
    QCoreApplication::processEvents();
    const int bisher = geaendert;
    s->PCGroessenArt->setCurrentWidget(s->TSAbsAbstand);
    EXPECT_EQ(groesse->SizeType(), fstAbsAbstand);
    EXPECT_EQ(geaendert, bisher + 1);
    Eingeben(s->FIAbsAbstand[0], QStringLiteral("12,5"));
    EXPECT_FLOAT_EQ(groesse->AbsMarginLeft(), 125.0f);

    // 45 typed into a relative margin (0 to 40): the message names that input's limits, the value stays.
    s->PCGroessenArt->setCurrentWidget(s->TSRelAbstand);
    QString meldung;
    // Armed before the typing, because Eingeben does not return while the message is open.
    PPBestaetige(&meldung);
    Eingeben(s->FIRelAbstand[1], QStringLiteral("45"));
    EXPECT_TRUE(meldung.startsWith(QStringLiteral("Fehlerhafter Wert!|Der eingegebene Wert muss"))) << meldung.toStdString();
    EXPECT_TRUE(meldung.contains(QStringLiteral("zwischen 0,0 und 40,0 liegen!"))) << meldung.toStdString();
    // 0.1 was never typed here; it is the top margin from before, so the refused 45 left no trace.
    EXPECT_FLOAT_EQ(groesse->RelMarginTop(), 0.1f);
}

TEST_F(PPFrames, EdgeLinesAreWrittenAndTheRaisedEdgeOnlyMirrored)
{
    feld.SetFrameRaised(true);
    feld.SetRaisedWidth(25);
    const QByteArray vorher = RecordBytes(&feld);
    TFraPPRahmenInfos fra;
    fra.OnChanged = Zaehler();
    fra.SetInfos(&feld);
    ShowActive(&fra);
    EXPECT_EQ(RecordBytes(&feld), vorher);
    EXPECT_EQ(geaendert, 0);
    // The panel is hidden, yet its controls are filled all the same: the stored 25 appears as 2.5.
    EXPECT_TRUE(fra.PnErhaben->isHidden());
    EXPECT_TRUE(fra.CBErhaben->Checked());
    EXPECT_DOUBLE_EQ(fra.FIRaisedWidth->Value(), 2.5);
    EXPECT_TRUE(fra.FIRaisedWidth->isEnabled());

    fra.LSBInnerLine->ComboBox()->SetItemIndex(1);
    // The handler is called directly in place of a user's click on the list; the choice and the
    // report are its work.
    fra.LSBInnerLine->ComboBoxClick(nullptr);
    EXPECT_TRUE(feld.InnerLine()->Used());
    EXPECT_EQ(geaendert, 1);
    // The colour button asks for colour and opacity; a cancelled dialog changes nothing.
    const auto farbeVorher = FillAskColor();
    bool nehmen = false;
    FillAskColor() = [&nehmen](TColor& Farbe, uint8_t& Deckung) {
        Farbe = 0x0000FF;
        Deckung = 128;
        return nehmen;
    };
    fra.LSBOuterLine->ColorBtnClick(nullptr);
    EXPECT_EQ(feld.OuterLine()->Color(), 0xFF4682B4u);
    nehmen = true;
    fra.LSBOuterLine->ColorBtnClick(nullptr);
    FillAskColor() = farbeVorher;
    // TColor has red in its lowest byte, the line's colour has it above green and blue with the
    // opacity on top. So 0x0000FF with 128, which is 0x80, gives 0x80FF0000.
    EXPECT_EQ(feld.OuterLine()->Color(), 0x80FF0000u);
    EXPECT_EQ(geaendert, 2);
}

TEST_F(PPFrames, TickingThePictureWithoutOneOpensTheDialogAndReportsEvenWhenCancelled)
{
    struct TFall {
        const char* Name;
        bool Gewaehlt;
        int Geaendert, Bild;
    };
    // Exactly one of the two events comes per round: a cancelled dialog reports the tick as a
    // plain change, a chosen picture reports through OnImageChanged alone.
    for (const TFall& f : {TFall{"abgebrochen", false, 1, 0}, TFall{"gewählt", true, 0, 1}}) {
        TFeldPassepartout pp(nullptr, nullptr, 0.0f, 0.0f);
        ASSERT_TRUE(pp.InnerBild()->Empty());
        int dialoge = 0;
        // The hook refers to locals of this round; the next round replaces it and the fixture's
        // destructor removes the last one.
        TFraPPFuellung::ChooseImageHook() = [&](TImageInfos*) {
            ++dialoge;
            return f.Gewaehlt;
        };
        TFraPPFuellung fra;
        geaendert = 0;
        bild = 0;
        fra.OnChanged = Zaehler();
        fra.OnImageChanged = [this](TObject*) { ++bild; };
        fra.SetInfos(&pp);
        ShowActive(&fra);
        EXPECT_FALSE(fra.CPBildAnzeigen->Checked()) << f.Name;
        // Binding must not open the dialog by itself; only the click does.
        EXPECT_EQ(dialoge, 0) << f.Name;
        fra.CPBildAnzeigen->CheckBox()->click();
        EXPECT_EQ(dialoge, 1) << f.Name;
        // Cancelling does not take the tick back, which is why that case still has a change to
        // report.
        EXPECT_TRUE(pp.ZeigeBild()) << f.Name;
        EXPECT_EQ(geaendert, f.Geaendert) << f.Name;
        EXPECT_EQ(bild, f.Bild) << f.Name;
        // Cleared again: a plain change, no dialog.
        fra.CPBildAnzeigen->CheckBox()->click();
        EXPECT_FALSE(pp.ZeigeBild()) << f.Name;
        EXPECT_EQ(dialoge, 1) << f.Name;
        // The totals are 2 after a cancelled dialog and 1 after a chosen picture.
        EXPECT_EQ(geaendert, f.Geaendert + 1) << f.Name;
    }
}

TEST_F(PPFrames, PlacementIsOpenOnlyWhenTheOuterFormFollowsThePicture)
{
    feld.SetZeigeBild(true);
    feld.SetBildHAusr(halRight);
    feld.SetBildVAusr(valTop);
    // A fixed answer keeps any picture dialog from opening and blocking the test.
    TFraPPFuellung::ChooseImageHook() = [](TImageInfos*) { return false; };
    TFraPPFuellung fra;
    fra.OnChanged = Zaehler();
    fra.SetInfos(&feld);
    ShowActive(&fra);
    EXPECT_EQ(fra.CBImageAspect->SelectedData(), intptr_t(iarKeine));
    // Both lists follow the enumerations by position: halRight is entry 2, valTop entry 0, and
    // valBottom further down entry 2.
    EXPECT_EQ(fra.CBBildHAusr->ItemIndex(), 2);
    EXPECT_EQ(fra.CBBildVAusr->ItemIndex(), 0);
    EXPECT_FALSE(fra.PnAusrichtung->Enabled());
    EXPECT_EQ(fra.FraImageSize->LbRelativ->text(), QStringLiteral("des Bildes zur inneren Form:"));
    EXPECT_EQ(fra.FraImageSize->PnRelInnereForm->Caption(), QStringLiteral("Bild"));

    const std::pair<TPPImageAspectRatio, bool> faelle[] = {
        {iarÄußere, true}, {iarInnere, false}, {iarImage, false}, {iarÄußere, true}};
    // The outer form comes first and last in the table, so the panel is seen to open, close and
    // open again.
    for (const auto& [aspect, offen] : faelle) {
        fra.CBImageAspect->SelectByData(intptr_t(aspect));
        fra.CBImageAspect->OnSelect(fra.CBImageAspect);
        EXPECT_EQ(feld.BildAspect(), aspect);
        EXPECT_EQ(fra.PnAusrichtung->Enabled(), offen) << int(aspect);
    }
    fra.CBBildVAusr->SetItemIndex(2);
    fra.CBBildVAusr->OnSelect(fra.CBBildVAusr);
    EXPECT_EQ(feld.BildVAusr(), valBottom);
    // The picture switched off closes the placement with it.
    fra.CPBildAnzeigen->CheckBox()->click();
    EXPECT_FALSE(fra.PnAusrichtung->Enabled());
    // Four choices of the aspect, one of the vertical placement and one click on the tick make 6,
    // so each edit reports once and the binding not at all.
    EXPECT_EQ(geaendert, 6);
}

} // namespace
